#include "salesmanaudit.h"

#include "books/money.h"
#include "core/schema.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kExecutivesSql = QStringLiteral(
    R"(SELECT id, name, COALESCE(sales_target, 50000.00) AS target FROM staff WHERE role = 'Sales Executive' OR role = 'Salesman')");
// One grouped read for every executive instead of one statement each: the
// paise of each one's invoices, every amount read by the one rule. %1 the
// sum.
const QString kMonthSalesSql = QStringLiteral(
    R"(SELECT staff_id, %1 FROM (SELECT staff_id, total_amount FROM gst_invoice WHERE invoice_date LIKE ? UNION ALL SELECT staff_id, total_amount FROM nongst_invoice WHERE invoice_date LIKE ?) WHERE staff_id IS NOT NULL GROUP BY staff_id)")
                                      .arg(storedPaiseSumSql(QStringLiteral("total_amount")));
// The same sums, the month's invoices found on the date index. Binds, for
// each table, the month's first date text, the text just past its last,
// and the month pattern.
const QString kIndexedMonthSalesSql = QStringLiteral(
    R"(SELECT staff_id, %1 FROM (SELECT staff_id, total_amount FROM gst_invoice WHERE rowid IN (SELECT rowid FROM gst_invoice WHERE invoice_date >= ? AND invoice_date < ? AND invoice_date LIKE ?) UNION ALL SELECT staff_id, total_amount FROM nongst_invoice WHERE rowid IN (SELECT rowid FROM nongst_invoice WHERE invoice_date >= ? AND invoice_date < ? AND invoice_date LIKE ?)) WHERE staff_id IS NOT NULL GROUP BY staff_id)")
                                             .arg(storedPaiseSumSql(QStringLiteral("total_amount")));

bool execMonthSales(QSqlQuery &q, const QString &pattern)
{
    if (q.prepare(kIndexedMonthSalesSql)) {
        // "yyyy-MM-%": the texts from "yyyy-MM-" up to "yyyy-MM." start so.
        const QString from = pattern.chopped(1);
        const QString until = pattern.chopped(2) + QLatin1Char('.');
        for (int table = 0; table < 2; ++table) {
            q.addBindValue(from);
            q.addBindValue(until);
            q.addBindValue(pattern);
        }
        return q.exec();
    }
    // Tables without a rowid: scanned.
    if (!q.prepare(kMonthSalesSql))
        return false; // no invoice tables: every executive at 0
    q.addBindValue(pattern);
    q.addBindValue(pattern);
    return q.exec();
}

// Each executive's paise of the month.
QHash<qlonglong, qint64> monthSales(const QString &pattern)
{
    QHash<qlonglong, qint64> sales;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!execMonthSales(q, pattern))
        return sales;
    while (q.next()) {
        bool ok = false;
        const qlonglong id = q.value(0).toLongLong(&ok);
        if (ok)
            sales[id] += q.value(1).toLongLong();
    }
    return sales;
}

} // namespace

QString monthSalesSql()
{
    return kIndexedMonthSalesSql;
}

QString salesMonthPattern(int year, int month)
{
    return QStringLiteral("%1-%2-%").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

ExecutiveAudit auditExecutives(int year, int month)
{
    ExecutiveAudit audit;
    if (!databaseAvailable())
        return audit;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(kExecutivesSql))
        return audit; // no staff table: no executives
    const QHash<qlonglong, qint64> sales = monthSales(salesMonthPattern(year, month));

    qint64 starPaise = 0;
    qint64 payOutPaise = 0; // the rows' commissions as shown
    while (q.next()) {
        ExecutiveRow row;
        row.id = q.value(0).toLongLong();
        row.name = q.value(1).toString();
        row.target = rupeesOf(storedPaise(q.value(2)));
        row.achieved = rupeesOf(sales.value(row.id));
        row.share = row.target > 0 ? row.achieved / row.target * 100.0 : 0.0;
        row.commission = roundToPaise(kCommissionRate * row.achieved);
        payOutPaise += toPaise(row.commission);
        const qint64 paise = toPaise(row.achieved);
        if (paise > starPaise && paise > 0) {
            starPaise = paise;
            audit.star = QStringLiteral("%1 (\u20B9%2)").arg(row.name, wholeRupeesText(paise));
        }
        audit.rows.append(row);
    }
    audit.totalCommission = payOutPaise / 100.0;
    return audit;
}
