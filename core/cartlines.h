#ifndef CARTLINES_H
#define CARTLINES_H

#include "core/pagewidgets.h"

#include <QList>
#include <QTableWidget>

// The row whose actionColumn cell holds widget (a row's Remove button), or
// -1 when no row holds it.
int cartRowOf(const QTableWidget *table, const QObject *widget, int actionColumn);

// An entry page keeps its cart as typed lines, one per table row in the same
// order; the table only shows them. Takes out the row whose Remove button is
// widget together with its line, and numbers the rows left from 1 in
// serialColumn. False when no row holds the widget.
template <typename Line>
bool removeCartLineOf(QTableWidget *table, QList<Line> *lines, const QObject *widget,
                      int actionColumn, int serialColumn)
{
    const int row = cartRowOf(table, widget, actionColumn);
    if (row < 0 || !removeCartRowOf(table, widget, actionColumn, serialColumn))
        return false;
    if (row < lines->size())
        lines->removeAt(row);
    return true;
}

#endif // CARTLINES_H
