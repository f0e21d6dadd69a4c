#ifndef CARTWIDGETS_H
#define CARTWIDGETS_H

#include <QStringList>

class QTableWidget;

// The screen list of the memo and sales return pages: read-only whole rows,
// the given headers, one stretching column and the others sized to their
// contents, no row numbers, alternating colours.
void setupCartTable(QTableWidget *table, const QStringList &headers, int stretchColumn,
                    int minimumHeight, int maximumHeight);

#endif // CARTWIDGETS_H
