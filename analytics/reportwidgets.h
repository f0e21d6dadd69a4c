#ifndef ANALYTICS_REPORTWIDGETS_H
#define ANALYTICS_REPORTWIDGETS_H

// Small builders the analytics report pages share.

#include <QFont>
#include <QString>

class QFrame;
class QWidget;

// A named card (see namedCard), at least minimumHeight tall when above 0.
QFrame *reportCard(const QString &objectName, QWidget *parent, int minimumHeight = 0);

// The bold Segoe UI of a list's own font, for its stressed columns.
QFont boldSegoe(const QFont &base);

#endif // ANALYTICS_REPORTWIDGETS_H
