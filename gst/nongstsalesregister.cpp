/*
 * Reads cash memos and their item lines from the database into plain structs. One function runs a
 * single statement for a period and customer and sums count, quantity and gross while it walks the
 * rows; the other fetches the lines of one memo by its number. They share no state and can be
 * called in any order. Failures come back with the driver's text, and showing them is left to the
 * caller.
 */
#include "nongstsalesregister.h"

#include "books/money.h"
#include "core/schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {

// Each memo's items text and quantity by two look-ups on the indexed
// invoice_items_history(invoice_no), inside the register statement. The
// range on the stored date text is served by the index on
// sales_ledgers(date). %1 the customer filter.
const auto kRegisterSql = QLatin1String(R"(SELECT s.id, COALESCE(s.invoice_no,''), COALESCE(s.date,''),
       COALESCE(c.name,'Cash Customer'),
       COALESCE((SELECT GROUP_CONCAT(h.product_name || ' (' || h.qty || ')', ', ')
                 FROM invoice_items_history h WHERE h.invoice_no = s.invoice_no), 'N/A'),
       COALESCE(s.payment_method,'N/A'), COALESCE(s.total_amount,0),
       (SELECT COALESCE(SUM(h.qty),0) FROM invoice_items_history h WHERE h.invoice_no = s.invoice_no)
FROM sales_ledgers s LEFT JOIN customers c ON s.customer_id = c.id
WHERE s.date >= :from AND s.date < :until AND s.invoice_no LIKE 'MEMO-%' %1
ORDER BY s.date DESC, s.id DESC)");

// Takes the place of %1 in the register statement. The percent sign in 'MEMO-%' is followed by a
// quote, not a digit, so arg() leaves it alone.
const auto kCustomerFilter = QLatin1String("AND s.customer_id = :customer");

const auto kMemoItemsSql = QLatin1String(
    "SELECT product_name, category, qty, rate, total_amount FROM invoice_items_history "
    "WHERE invoice_no = :invoice_no ORDER BY rowid ASC");

// COALESCE in the statement replaces NULL only. This catches what is empty after trimming: a
// customer name of two spaces becomes "Cash Customer".
QString orText(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

NonGstSalesRegister loadNonGstSalesRegister(const QDate &from, const QDate &to, int customerId)
{
    NonGstSalesRegister out;
    // Zero counts as a customer id; only negative values mean everyone.
    const bool byCustomer = customerId >= 0;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QString(kRegisterSql).arg(byCustomer ? QString(kCustomerFilter) : QString()))) {
        out.driverError = q.lastError().text();
        return out;
    }
    // The last day whole, a stored time of day included.
    q.bindValue(QStringLiteral(":from"), from.toString(Qt::ISODate));
    // The bound is the day after, and is itself excluded. For a period ending on the 31st it is
    // the 1st of the next month, and a memo stamped 18:45 on the 31st still sorts before it as
    // text.
    q.bindValue(QStringLiteral(":until"), to.addDays(1).toString(Qt::ISODate));
    // The :customer placeholder exists only when the filter was put into the statement, so it is
    // bound under the same condition.
    if (byCustomer)
        q.bindValue(QStringLiteral(":customer"), customerId);
    if (!q.exec()) {
        out.driverError = q.lastError().text();
        return out;
    }
    qint64 grossPaise = 0; // the memos' amounts as shown
    while (q.next()) {
        NonGstMemoRow row;
        row.memoNo = q.value(1).toString().trimmed();
        row.date = q.value(2).toString().trimmed();
        row.customer = orText(q.value(3).toString().trimmed(), QStringLiteral("Cash Customer"));
        row.items = orText(q.value(4).toString().trimmed(), QStringLiteral("N/A"));
        row.payment = orText(q.value(5).toString().trimmed(), QStringLiteral("N/A"));
        // A negative stored total is raised to 0 here, before it reaches the gross sum.
        row.amount = rupeesOf(std::max<qint64>(storedPaise(q.value(6)), 0));
        // The finite check guards the cast, since converting an infinite double to an integer is
        // undefined. NaN already fails the comparison with 0.
        const double quantity = storedNumber(q.value(7));
        // Whole pieces only: 2.5 and 2.5 make 5, a lone 0.5 adds nothing.
        row.quantity = quantity > 0 && std::isfinite(quantity) ? qint64(std::trunc(quantity)) : 0;
        ++out.memoCount;
        // Fractions are cut per memo before adding: two memos of 2.5 each count 2 + 2 = 4.
        out.totalQuantity += row.quantity;
        // Adding whole paise avoids the drift of binary fractions: 0.10 and 0.20 are 10 + 20 = 30,
        // shown as 0.30.
        grossPaise += toPaise(row.amount);
        out.rows.append(row);
    }
    out.grossSales = grossPaise / 100.0;
    // A period without memos ends here too, with no rows and zero totals, which lets the caller
    // tell it from a failed statement.
    out.ok = true;
    return out;
}

// The list is cleared first, so a failure leaves it empty and not with the lines of an earlier
// memo. driverError may be null, out may not.
bool loadMemoItems(const QString &memoNo, QVector<MemoItemLine> *out, QString *driverError)
{
    out->clear();
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(kMemoItemsSql)) {
        if (driverError)
            *driverError = q.lastError().text();
        return false;
    }
    q.bindValue(QStringLiteral(":invoice_no"), memoNo);
    if (!q.exec()) {
        if (driverError)
            *driverError = q.lastError().text();
        return false;
    }
    while (q.next()) {
        MemoItemLine line;
        line.productName = q.value(0).toString();
        line.category = q.value(1).toString();
        line.quantity = storedNumber(q.value(2));
        line.rate = rupeesOf(storedPaise(q.value(3)));
        line.total = rupeesOf(storedPaise(q.value(4)));
        out->append(line);
    }
    return true;
}
