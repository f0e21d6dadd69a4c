/*
 * Gives a cart table its columns, labels, sizing and read-only row selection in one call, so that
 * pages sharing it look and behave alike.
 */
#include "cartwidgets.h"

#include <QHeaderView>
#include <QTableWidget>

void setupCartTable(QTableWidget *table, const QStringList &headers, int stretchColumn,
                    int minimumHeight, int maximumHeight)
{
    // The columns must exist before the labels and the resize modes below can apply to them.
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    // A stretchColumn outside the header range matches no column, so all of them are then sized to
    // their contents.
    for (int c = 0; c < headers.size(); ++c)
        header->setSectionResizeMode(c, c == stretchColumn ? QHeaderView::Stretch
                                                           : QHeaderView::ResizeToContents);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(true);
    table->setWordWrap(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setMinimumHeight(minimumHeight);
    table->setMaximumHeight(maximumHeight);
}
