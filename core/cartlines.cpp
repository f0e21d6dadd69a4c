/*
 * Finds a cart row by comparing each row's cell widget with the given one.
 */
#include "cartlines.h"

int cartRowOf(const QTableWidget *table, const QObject *widget, int actionColumn)
{
    // A cell without a widget answers null, so a null widget would match the first such row.
    if (!widget)
        return -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->cellWidget(row, actionColumn) == widget)
            return row;
    }
    return -1;
}
