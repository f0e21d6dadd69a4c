#ifndef TABLETEXTS_H
#define TABLETEXTS_H

#include <QList>
#include <QStringList>

class QTableWidget;

// What a table widget shows, for documents copied from the page: a header
// or cell without an item reads as empty text.
QStringList tableHeaderTexts(const QTableWidget *table);
QList<QStringList> tableRowTexts(const QTableWidget *table);

#endif // TABLETEXTS_H
