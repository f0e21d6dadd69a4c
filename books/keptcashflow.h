#ifndef KEPTCASHFLOW_H
#define KEPTCASHFLOW_H

#include <QString>
#include <QStringList>

// The cash flow register's rows kept as sort keys beside the movements:
// each movement's kind and rowid with the value the register sorts each
// column by, so a sort reads its first rows from an index. The register's
// texts are read from the movements themselves.
inline const QString kCashFlowRowsFigure = QStringLiteral("cash_flow_rows");

// The kept table's sort value of a register column (0 date, 1 description,
// 2 type, 3 inflow, 4 outflow, 5 mode), in the form its index holds.
QString cashFlowKeptSortSql(int column);

// The tables of movements whose rows the declared figure keeps.
QStringList cashFlowKeptSources();

#endif // KEPTCASHFLOW_H
