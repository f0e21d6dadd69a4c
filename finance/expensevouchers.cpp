/*
 * Stores office expense vouchers and reads them back for the register. A save checks the typed
 * entry, opens an immediate transaction, draws the voucher number inside it and inserts the row;
 * the checks come first, so a refused entry never takes the write lock. The register is read two
 * ways: its totals from one aggregate statement, its rows page by page behind a cursor that the
 * caller keeps between calls. Sums and averages stay in whole paise until the last step.
 */
#include "expensevouchers.h"

#include "books/documentprefixes.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QVariant>

namespace {

// An empty table has a NULL maximum, which COALESCE turns into 0, so the first serial is 1.
const char *const kNextVoucherSerial = R"(SELECT COALESCE(MAX(id), 0) + 1 FROM office_expenditures)";

const char *const kInsertVoucher = R"(INSERT INTO office_expenditures (voucher_no, date, category, expense_name, payment_source, remarks, amount) VALUES (:voucher, :date, :category, :expense_name, :source, :remarks, :amount))";

QString registerTotalsSql()
{
    return QStringLiteral("SELECT COUNT(*), %1 FROM office_expenditures")
        .arg(storedPaiseSumSql(QStringLiteral("amount")));
}

// The paise of an average, half a paisa away from zero; 0 of no voucher.
qint64 averagePaise(qint64 paise, qint64 count)
{
    if (count <= 0)
        return 0;
    // Integer division cuts toward zero, so half the divisor is added first on the side of the
    // sum's sign: 5 paise over 2 vouchers give (10 + 2) / 4 = 3, and -5 paise give (-10 - 2) / 4 =
    // -3.
    return (2 * paise + (paise < 0 ? -count : count)) / (2 * count);
}

// One page below the last voucher read, in the order of the date index.
const char *const kRegisterPage = R"(SELECT voucher_no, date, category, expense_name, payment_source, remarks, amount, id FROM office_expenditures WHERE %1 ORDER BY date DESC, id DESC LIMIT %2)";

QString orDash(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

// Heads, sources, dates and payees repeat thousands of times in ten years of
// vouchers: the register keeps one copy of each text.
class TextPool
{
public:
    // The returned QString shares its character data with the pooled one, so equal texts in many
    // rows cost one buffer.
    QString take(const QString &text)
    {
        auto it = m_texts.constFind(text);
        if (it == m_texts.cend())
            it = m_texts.insert(text);
        return *it;
    }

private:
    QSet<QString> m_texts;
};

} // namespace

const QStringList &expenseHeads()
{
    static const QStringList heads = {
        QStringLiteral("Office Rent"),
        QStringLiteral("Electricity / Utility Bill"),
        QStringLiteral("Salary / Staff Incentive"),
        QStringLiteral("Marketing & Ads Manager"),
        QStringLiteral("Printing, Stationeries & Hoodies"),
        QStringLiteral("Pantry / Chai-Nashta Expenses"),
        QStringLiteral("Travel & Logistics Transport"),
        QStringLiteral("Miscellaneous / Others"),
    };
    return heads;
}

const QStringList &expensePaymentSources()
{
    static const QStringList sources = {QStringLiteral("Cash Drawer Account"),
                                        QStringLiteral("Bank / UPI / Corporate Card")};
    return sources;
}

// Serial 7 in 2026 ends in 2026-0007, while 12345 keeps its five digits. The serial stays 1 when
// the maximum cannot be read. Outside a write lock the number is a proposal, which is why
// saveExpenseVoucher draws it again.
QString nextExpenseVoucherNo()
{
    if (!databaseAvailable())
        return QString();
    qint64 serial = 1;
    QSqlQuery q(appDatabase());
    if (q.prepare(QString::fromLatin1(kNextVoucherSerial)) && q.exec() && q.next()) {
        const qint64 read = q.value(0).toLongLong();
        if (read > 0)
            serial = read;
    }
    return QStringLiteral("%1%2-%3")
        .arg(kExpensePrefix)
        .arg(Clock::today().year())
        .arg(serial, 4, 10, QLatin1Char('0'));
}

// The outcome starts as Failed and turns to Saved after the commit alone. The amount and voucher
// number may be filled in on a failure too, so callers must go by the outcome.
ExpenseVoucherResult saveExpenseVoucher(const ExpenseVoucherEntry &entry)
{
    ExpenseVoucherResult result;
    const QString name = entry.name.trimmed();
    if (name.isEmpty()) {
        result.outcome = ExpenseVoucherResult::MissingName;
        return result;
    }
    // One absurd amount would make every later total endless or meaningless.
    if (!readAmount(entry.amountText, &result.amount, AmountRules{false, false})) {
        result.outcome = ExpenseVoucherResult::InvalidAmount;
        return result;
    }
    if (!databaseAvailable()) {
        result.outcome = ExpenseVoucherResult::NoDatabase;
        return result;
    }

    // The number the dialog showed may have been stored since by another
    // writer; drawn again under the write lock, none can store it now.
    DbTransaction transaction(appDatabase(), DbTransaction::Immediate,
                              QStringLiteral("Expenditures"));
    if (!transaction.begun()) {
        result.outcome = ExpenseVoucherResult::Failed;
        result.error = transaction.beginError();
        return result;
    }
    result.voucherNo = nextExpenseVoucherNo();

    QSqlQuery q(appDatabase());
    // The date is written as yyyy-MM-dd so that text order is date order, which the register's
    // ORDER BY and the period statement's BETWEEN depend on.
    if (!runNamedQuery(q, QString::fromLatin1(kInsertVoucher),
                  {{QStringLiteral(":voucher"), result.voucherNo},
                   {QStringLiteral(":date"), entry.date.toString(QStringLiteral("yyyy-MM-dd"))},
                   {QStringLiteral(":category"), entry.category},
                   {QStringLiteral(":expense_name"), name},
                   {QStringLiteral(":source"), entry.paymentSource},
                   {QStringLiteral(":remarks"), entry.remarks.trimmed()},
                   {QStringLiteral(":amount"), result.amount}},
                  &result.error)) {
        transaction.rollback();
        result.outcome = ExpenseVoucherResult::Failed;
        return result;
    }
    if (!transaction.commit(&result.error)) {
        result.outcome = ExpenseVoucherResult::Failed;
        return result;
    }
    result.outcome = ExpenseVoucherResult::Saved;
    return result;
}

ExpenseRegisterTotals loadExpenseRegisterTotals()
{
    ExpenseRegisterTotals totals;
    if (!databaseAvailable()) {
        totals.error = QStringLiteral("Database connection is not available.");
        return totals;
    }
    QSqlQuery q(appDatabase());
    if (!q.prepare(registerTotalsSql()) || !q.exec() || !q.next()) {
        totals.error = q.lastError().text();
        return totals;
    }
    totals.count = q.value(0).toLongLong();
    const qint64 paise = q.value(1).toLongLong();
    totals.total = rupeesOf(paise);
    totals.average = rupeesOf(averagePaise(paise, totals.count));
    totals.ok = true;
    return totals;
}

// These must stay the columns of kRegisterPage's ORDER BY, date before id: the id settles the
// order of vouchers that share a date.
NewestFirstCursor expenseRegisterCursor()
{
    return NewestFirstCursor(QStringLiteral("date"), QStringLiteral("id"));
}

// Appends to out and moves the cursor on, so the next call continues below this page. When a later
// statement of one call fails, the rows appended before it stay in out.
bool readExpenseRegisterPage(NewestFirstCursor *cursor, int rows, QVector<ExpenseRegisterRow> *out, QString *error)
{
    if (!databaseAvailable()) {
        *error = QStringLiteral("Database connection is not available.");
        return false;
    }
    TextPool pool;
    // A statement may bring fewer rows than asked without ending the page: with 256 wanted and 200
    // read, the next one asks for 56. The loop ends on a full page or at the cursor's end.
    for (int read = 0; read < rows && !cursor->atEnd();) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        const int asked = rows - read;
        if (!q.prepare(QString::fromLatin1(kRegisterPage).arg(cursor->condition()).arg(asked))) {
            *error = q.lastError().text();
            return false;
        }
        cursor->bind(q);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        int count = 0;
        // Kept as the raw column value, so the cursor is given what the table holds and not the
        // text made from it.
        QVariant lastDate;
        qint64 lastId = 0;
        while (q.next()) {
            ExpenseRegisterRow row;
            row.voucherNo = q.value(0).toString();
            lastDate = q.value(1);
            row.date = pool.take(lastDate.toString());
            row.category = pool.take(q.value(2).toString());
            row.name = pool.take(orDash(q.value(3).toString()));
            row.paymentSource = pool.take(q.value(4).toString());
            row.remarks = orDash(q.value(5).toString());
            row.amount = rupeesOf(storedPaise(q.value(6)));
            lastId = q.value(7).toLongLong();
            out->append(std::move(row));
            ++count;
        }
        cursor->advance(count, asked, lastDate, lastId);
        read += count;
    }
    return true;
}
