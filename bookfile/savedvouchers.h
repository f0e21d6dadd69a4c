#ifndef SAVEDVOUCHERS_H
#define SAVEDVOUCHERS_H

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The last row of each voucher table as start-up found it: what is saved
// later in the run lies above it.
struct VoucherMarks
{
    QHash<QString, qint64> lastRow; // table -> its highest rowid (0 when empty)
};

VoucherMarks noteVoucherMarks(const QSqlDatabase &db);

// The vouchers saved since the marks were noted, one line each ("Sale
// INV-2026-0012 ₹ 1,180.00"), kind by kind in the order saved; rows a damaged
// table cannot give are left out. *unread counts the tables that could
// not be read.
QStringList vouchersSavedSince(const QSqlDatabase &db, const VoucherMarks &marks, int *unread = nullptr);

// Rows of any table of the books named as its pages name them, one line each
// ("Sale INV-2026-0012 of 2026-04-09 ₹ 1,180.00", "Customer Asha Stores"),
// read from the table's own rows as they are stored; a row that cannot be
// read is named by its number.
QStringList entriesOf(const QSqlDatabase &db, const QString &table, const QList<qint64> &rowIds);

#endif // SAVEDVOUCHERS_H
