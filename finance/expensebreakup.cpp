/*
 * Adds up one month's expenses by category from up to two tables and rates how heavy each category
 * is. loadExpenseBreakup builds a query from the tables that exist, sums whole paise while
 * reading, and only then works out shares and risks, which need the final total. Status starts as
 * Failed and becomes Ok on the last step, so an early return after a query error reports failure
 * by itself.
 */
#include "expensebreakup.h"

#include "books/money.h"
#include "core/schema.h"
#include "finance/expensetables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char *const kLogbookTable = "business_payments_out";

// A month is the text range ["yyyy-MM-", "yyyy-MM.") of the stored dates: the
// same rows as LIKE 'yyyy-MM-%', but able to use the date index.
const char *const kVoucherBranch
    = R"(SELECT category, amount FROM office_expenditures WHERE date >= ? AND date < ?)";
const char *const kLogbookBranch
    = R"(SELECT category, amount FROM business_payments_out WHERE category = 'General Business Expense' AND payment_date >= ? AND payment_date < ?)";
// Each head's paise, the amounts read by the one rule of stored amounts.
QString headTotalsSql(const QString &branches)
{
    return QStringLiteral("SELECT category, %1 AS head_total FROM (%2) GROUP BY category ORDER BY head_total DESC")
        .arg(storedPaiseSumSql(QStringLiteral("amount")), branches);
}

} // namespace

// Whole numbers keep the limits exact. In a month of ₹1000.00, a head of ₹400.00 gives 40000 * 100
// = 100000 * 40 and is Critical, while ₹399.99 falls just below and is Warning. A total of zero or
// less is Stable.
ExpenseRisk expenseRisk(double amount, double total)
{
    const qint64 part = toPaise(amount);
    const qint64 whole = toPaise(total);
    if (whole <= 0)
        return ExpenseRisk::Stable;
    if (part * 100 >= whole * 40)
        return ExpenseRisk::Critical;
    if (part * 100 >= whole * 15)
        return ExpenseRisk::Warning;
    return ExpenseRisk::Stable;
}

QString expenseRiskText(ExpenseRisk risk)
{
    switch (risk) {
    case ExpenseRisk::Critical:
        return QStringLiteral("CRITICAL • Heavy Consumption");
    case ExpenseRisk::Warning:
        return QStringLiteral("WARNING • Moderate Flow");
    case ExpenseRisk::Stable:
        break;
    }
    return QStringLiteral("STABLE • Controlled Zone");
}

ExpenseBreakup loadExpenseBreakup(int year, int month)
{
    ExpenseBreakup result;
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        result.status = ExpenseBreakup::NoDatabase;
        return result;
    }

    // Zero padding makes text order match date order. March 2024 gives "2024-03-" and "2024-03.";
    // the dot directly follows the hyphen in ASCII, so each date of that month falls between them.
    const QString prefix = QStringLiteral("%1-%2-").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    const QString pastEnd = prefix.left(prefix.size() - 1) + QLatin1Char('.');

    // The page creates neither table; a missing one holds no expense.
    QStringList branches;
    if (tableExists(db, QString::fromLatin1(kExpenseTable)))
        branches << QString::fromLatin1(kVoucherBranch);
    if (tableExists(db, QString::fromLatin1(kLogbookTable)))
        branches << QString::fromLatin1(kLogbookBranch);

    if (!branches.isEmpty()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // UNION ALL keeps equal rows: two payments of 500 in one category count as 1000, where
        // UNION would merge them.
        bool ok = q.prepare(headTotalsSql(branches.join(QStringLiteral(" UNION ALL "))));
        if (ok) {
            // Each branch has two placeholders filled by position, so the pair is bound once per
            // branch.
            for (int b = 0; b < branches.size(); ++b) {
                q.addBindValue(prefix);
                q.addBindValue(pastEnd);
            }
            ok = q.exec();
        }
        if (!ok) {
            result.error = q.lastError().text();
            return result;
        }
        qint64 totalPaise = 0;
        while (q.next()) {
            ExpenseHeadShare head;
            head.name = q.value(0).toString().trimmed();
            if (head.name.isEmpty())
                head.name = QStringLiteral("Miscellaneous");
            const qint64 paise = q.value(1).toLongLong();
            head.amount = rupeesOf(paise);
            totalPaise += paise;
            // Strictly greater, so the first of two equal heads stays the major one.
            if (head.amount > result.largest) {
                result.largest = head.amount;
                result.majorHead = QStringLiteral("%1 (₹%2)").arg(head.name, wholeRupeesText(paise));
            }
            result.heads.append(head);
        }
        result.total = rupeesOf(totalPaise);
    }

    for (ExpenseHeadShare &head : result.heads) {
        // The check avoids dividing by zero; 600 of 1000 gives 60.0.
        head.share = result.total > 0 ? head.amount / result.total * 100.0 : 0.0;
        head.risk = expenseRisk(head.amount, result.total);
    }
    if (!result.heads.isEmpty())
        result.average = result.total / result.heads.size();
    result.status = ExpenseBreakup::Ok;
    return result;
}
