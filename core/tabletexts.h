#ifndef TABLETEXTS_H
#define TABLETEXTS_H

#include <QList>
#include <QStringList>
#include <qnamespace.h>

class QTableWidget;
class QTableWidgetItem;

// What a table widget shows, for documents copied from the page: a header
// or cell without an item reads as empty text.
QStringList tableHeaderTexts(const QTableWidget *table);
QList<QStringList> tableRowTexts(const QTableWidget *table);

// A plain cell showing text, aligned when an alignment is given (else the
// view's own).
QTableWidgetItem *textCell(const QString &text, Qt::Alignment alignment = {});

#endif // TABLETEXTS_H
