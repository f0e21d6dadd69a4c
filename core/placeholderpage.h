#ifndef PLACEHOLDERPAGE_H
#define PLACEHOLDERPAGE_H

#include <QString>

class QWidget;

// Lays out a page that is not built yet: its title and a short notice.
void buildPlaceholderPage(QWidget *page, const QString &title);

#endif // PLACEHOLDERPAGE_H
