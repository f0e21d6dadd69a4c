/*
 * Copies a table widget's captions and cells into string lists, by logical index and with hidden
 * rows and columns included, and makes text items to fill such a table.
 */
#include "tabletexts.h"

#include <QTableWidget>

QStringList tableHeaderTexts(const QTableWidget *table)
{
    QStringList headers;
    const int columns = table->columnCount();
    headers.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(c);
        headers << (header ? header->text() : QString());
    }
    return headers;
}

QList<QStringList> tableRowTexts(const QTableWidget *table)
{
    QList<QStringList> rows;
    const int columns = table->columnCount();
    rows.reserve(table->rowCount());
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            // An empty text holds the place of a missing item, so later cells keep their column.
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

QTableWidgetItem *textCell(const QString &text, Qt::Alignment alignment)
{
    // The item belongs to the caller until a table takes it.
    auto *item = new QTableWidgetItem(text);
    if (alignment)
        item->setTextAlignment(alignment);
    return item;
}
