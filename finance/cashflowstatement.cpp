#include "cashflowstatement.h"

#include "books/paymentmethods.h"
#include "core/schema.h"
#include "finance/expensetables.h"
#include "finance/financialstatements.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QHash>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

const QString kSalesTable = QStringLiteral("sales_ledgers");
const QString kPurchaseTable = QStringLiteral("purchase_ledgers");
const QString kLogbookTable = QStringLiteral("business_payments_out");
const QString kSalaryVoucherTable = QStringLiteral("staff_salary_vouchers");

// The register, one statement a movement kind, each read newest record
// first in the table's own order (no sort by date in SQL); the dates are
// ordered afterwards. "NOT LIKE '%Credit%'" is the credit test of the payment
// methods in SQL: a method holding "Credit" in any letter case was on credit.
// Each reads: date, description or document number, [type,] amount, [mode].
const char *const kSalesRows = R"(SELECT date, invoice_no, COALESCE(total_amount, 0), COALESCE(payment_method, '') FROM sales_ledgers NOT INDEXED WHERE (payment_method IS NOT NULL AND TRIM(payment_method) != '' AND payment_method NOT LIKE '%Credit%')%1 ORDER BY rowid DESC)";
const char *const kPurchaseRows = R"(SELECT date, invoice_no, COALESCE(total_amount, 0), COALESCE(payment_method, '') FROM purchase_ledgers NOT INDEXED WHERE (payment_method IS NOT NULL AND TRIM(payment_method) != '' AND payment_method NOT LIKE '%Credit%')%1 ORDER BY rowid DESC)";
const char *const kReceiptRows = R"(SELECT payment_date, COALESCE(party_or_head, 'Business Receipt'), COALESCE(category, 'Receipt'), COALESCE(amount, 0), COALESCE(payment_mode, '') FROM business_payments_out NOT INDEXED WHERE (category LIKE '%Receipt%' OR category LIKE '%Inward%')%1 ORDER BY rowid DESC)";
const char *const kPaymentRows = R"(SELECT payment_date, COALESCE(party_or_head, 'Business Payment'), COALESCE(category, 'Payment'), COALESCE(amount, 0), COALESCE(payment_mode, '') FROM business_payments_out NOT INDEXED WHERE (category NOT LIKE '%Receipt%' AND category NOT LIKE '%Inward%')%1 ORDER BY rowid DESC)";
const char *const kExpenseRows = R"(SELECT date, 'Expense: ' || COALESCE(expense_name, 'Office Expense'), COALESCE(category, 'Expense'), COALESCE(amount, 0), COALESCE(payment_source, '') FROM office_expenditures NOT INDEXED WHERE 1%1 ORDER BY rowid DESC)";
const char *const kSalaryRows = R"(SELECT processed_date, COALESCE(net_paid, 0) FROM staff_salary_vouchers NOT INDEXED WHERE (processed_date IS NOT NULL AND TRIM(processed_date) != '') ORDER BY rowid DESC)";
// The cash and the bank filter narrowed in SQL first (LIKE ignores the case
// of ASCII letters); the rows read are then checked by cashFlowRowShown.
const char *const kCashRowsOnly = R"( AND %1 LIKE '%cash%')";
const char *const kNonCashRowsOnly = R"( AND %1 NOT LIKE '%cash%')";

// The cards, grouped: one row per method, mode and category or source.
const char *const kSalesByMethod = R"(SELECT payment_method, SUM(ABS(COALESCE(total_amount, 0))) FROM sales_ledgers WHERE payment_method IS NOT NULL AND TRIM(payment_method) != '' GROUP BY payment_method)";
const char *const kPurchasesByMethod = R"(SELECT payment_method, SUM(ABS(COALESCE(total_amount, 0))) FROM purchase_ledgers WHERE payment_method IS NOT NULL AND TRIM(payment_method) != '' GROUP BY payment_method)";
const char *const kLogbookByModeAndCategory = R"(SELECT payment_mode, category, SUM(ABS(COALESCE(amount, 0))) FROM business_payments_out GROUP BY payment_mode, category)";
const char *const kExpensesBySource = R"(SELECT payment_source, SUM(ABS(COALESCE(amount, 0))) FROM office_expenditures GROUP BY payment_source)";
const char *const kReleasedSalaries = R"(SELECT SUM(ABS(COALESCE(net_paid, 0))) FROM staff_salary_vouchers WHERE processed_date IS NOT NULL AND TRIM(processed_date) != '')";

// One kind of movement in the register: its table, its statement, and what
// every row of it shares.
struct RegisterBranch
{
    const char *table;
    const char *sql;
    const char *modeColumn; // as the statement reads it; null when the mode is fixed
    CashFlowKind kind;
    const char *type;        // fixed type; null when read
    const char *description; // fixed description; null when read
    bool document;           // the statement reads the document number in place of a description
    const char *mode;        // fixed mode; null when read
};

// In the order of the register: rows of one date follow this order, the
// newest record of each kind first.
const RegisterBranch kRegisterBranches[] = {
    {"sales_ledgers", kSalesRows, "COALESCE(payment_method, '')", CashFlowKind::Sale, "Sales", nullptr, true,
     nullptr},
    {"purchase_ledgers", kPurchaseRows, "COALESCE(payment_method, '')", CashFlowKind::Purchase, "Purchases", nullptr,
     true, nullptr},
    {"business_payments_out", kReceiptRows, "COALESCE(payment_mode, '')", CashFlowKind::Receipt, nullptr, nullptr,
     false, nullptr},
    {"business_payments_out", kPaymentRows, "COALESCE(payment_mode, '')", CashFlowKind::Payment, nullptr, nullptr,
     false, nullptr},
    {kExpenseTable, kExpenseRows, "COALESCE(payment_source, '')", CashFlowKind::Expense, nullptr, nullptr, false,
     nullptr},
    {"staff_salary_vouchers", kSalaryRows, nullptr, CashFlowKind::Salary, "Payroll", "Staff Monthly Salary", false,
     "Bank Current Account / UPI"},
};

bool inflowKind(CashFlowKind kind)
{
    return kind == CashFlowKind::Sale || kind == CashFlowKind::Receipt;
}

// Texts shared by many rows, each kept once and known by its number.
class TextTable
{
public:
    explicit TextTable(QVector<QString> &texts) : m_texts(texts) {}
    int number(const QString &text)
    {
        // Rows read one after another mostly repeat the last text.
        if (m_last >= 0 && m_texts.at(m_last) == text)
            return m_last;
        const auto found = m_numbers.constFind(text);
        if (found != m_numbers.constEnd())
            return m_last = found.value();
        m_last = int(m_texts.size());
        m_numbers.insert(text, m_last);
        m_texts.append(text);
        return m_last;
    }

private:
    QVector<QString> &m_texts;
    QHash<QString, int> m_numbers;
    int m_last = -1;
};

// The most rows the register's tables can give (their highest rowid), to
// make room once; 0 when it cannot be told or is beyond reason.
qsizetype rowsAtMost(const QSqlDatabase &db)
{
    constexpr qint64 kReasonable = 4000000;
    qint64 total = 0;
    QStringList seen;
    for (const RegisterBranch &b : kRegisterBranches) {
        const QString table = QString::fromLatin1(b.table);
        if (seen.contains(table) || !tableExists(db, table))
            continue;
        seen.append(table);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT MAX(rowid) FROM ") + table) || !q.next())
            return 0;
        total += q.value(0).toLongLong();
    }
    return total > 0 && total <= kReasonable ? qsizetype(total) : 0;
}

// A kind's statement under the filter; empty when the filter leaves out all
// of its rows.
QString branchStatement(const RegisterBranch &b, const QString &filter)
{
    const QString sql = QString::fromLatin1(b.sql);
    if (!b.modeColumn)
        return cashFlowRowShown(filter, QString::fromLatin1(b.mode)) ? sql : QString();
    QString narrowing;
    if (filter == kCashFlowCash)
        narrowing = QString::fromLatin1(kCashRowsOnly).arg(QLatin1String(b.modeColumn));
    else if (filter == kCashFlowBank)
        narrowing = QString::fromLatin1(kNonCashRowsOnly).arg(QLatin1String(b.modeColumn));
    return sql.arg(narrowing);
}

// Puts the rows latest date text first; rows of one date keep their order.
void orderByDate(QVector<CashFlowRow> &rows, const QVector<QString> &dates)
{
    QVector<int> byDate(dates.size());
    std::iota(byDate.begin(), byDate.end(), 0);
    std::sort(byDate.begin(), byDate.end(), [&](int a, int b) { return dates.at(b) < dates.at(a); });
    QVector<int> rankOf(dates.size());
    for (int rank = 0; rank < byDate.size(); ++rank)
        rankOf[byDate.at(rank)] = rank;
    // Where each date's rows begin, then each row's place.
    QVector<int> next(dates.size() + 1, 0);
    for (const CashFlowRow &row : rows)
        ++next[rankOf.at(row.date) + 1];
    for (int rank = 0; rank < byDate.size(); ++rank)
        next[rank + 1] += next.at(rank);
    QVector<int> to(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        to[i] = next[rankOf.at(rows.at(i).date)]++;
    // Moved there in place: a second copy of years of rows costs more.
    for (int i = 0; i < rows.size(); ++i) {
        while (to.at(i) != i) {
            const int j = to.at(i);
            std::swap(rows[i], rows[j]);
            std::swap(to[i], to[j]);
        }
    }
}

// Runs a grouped statement of a table that may be missing; false (and a log
// line under its context) when it failed.
bool runGrouped(QSqlQuery &q, const QSqlDatabase &db, const QString &table, const char *sql,
                const char *context)
{
    if (!tableExists(db, table))
        return false;
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(sql))) {
        qDebug() << context << q.lastError().text();
        return false;
    }
    return true;
}

} // namespace

int flowPercent(double part, double whole)
{
    if (!(whole > 0))
        return 0;
    const double percent = std::round(part / whole * 100.0);
    if (!(percent > 0))
        return 0;
    return percent >= 100 ? 100 : int(percent);
}

int CashFlowSummary::inflowPercent() const
{
    return flowPercent(inflow(), inflow() + outflow());
}

int CashFlowSummary::outflowPercent() const
{
    return flowPercent(outflow(), inflow() + outflow());
}

CashFlowSummary readCashFlowSummary()
{
    CashFlowSummary s;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return s;
    {
        QSqlQuery q(db);
        if (runGrouped(q, db, kSalesTable, kSalesByMethod, "CashFlow Sales Error:")) {
            while (q.next()) {
                const QString method = q.value(0).toString();
                if (isCreditMethod(method))
                    continue;
                (isCashMode(method) ? s.cashIn : s.bankIn) += q.value(1).toDouble();
            }
        }
    }
    {
        QSqlQuery q(db);
        if (runGrouped(q, db, kPurchaseTable, kPurchasesByMethod, "CashFlow Purchase Error:")) {
            while (q.next()) {
                const QString method = q.value(0).toString();
                if (isCreditMethod(method))
                    continue;
                (isCashMode(method) ? s.cashOut : s.bankOut) += q.value(1).toDouble();
            }
        }
    }
    {
        QSqlQuery q(db);
        if (runGrouped(q, db, kLogbookTable, kLogbookByModeAndCategory,
                       "CashFlow Business Payment Error:")) {
            while (q.next()) {
                const bool cash = isCashMode(q.value(0).toString());
                const double amount = q.value(2).toDouble();
                if (isInflowCategory(q.value(1).toString()))
                    (cash ? s.cashIn : s.bankIn) += amount;
                else
                    (cash ? s.cashOut : s.bankOut) += amount;
            }
        }
    }
    {
        QSqlQuery q(db);
        if (runGrouped(q, db, QString::fromLatin1(kExpenseTable), kExpensesBySource,
                       "CashFlow Expense Error:")) {
            while (q.next())
                (isCashMode(q.value(0).toString()) ? s.cashOut : s.bankOut) += q.value(1).toDouble();
        }
    }
    {
        // Salaries go out through the bank.
        QSqlQuery q(db);
        if (runGrouped(q, db, kSalaryVoucherTable, kReleasedSalaries, "CashFlow Salary Error:")
            && q.next())
            s.bankOut += q.value(0).toDouble();
    }
    return s;
}

bool cashFlowRowShown(const QString &filterText, const QString &mode)
{
    if (filterText == kCashFlowAllMethods)
        return true;
    const bool cashRow = isCashMode(mode);
    if (filterText.contains(QLatin1String("cash"), Qt::CaseInsensitive))
        return cashRow;
    if (cashRow)
        return false;
    return filterText.contains(kCashFlowBank, Qt::CaseInsensitive)
           || mode.contains(filterText, Qt::CaseInsensitive)
           || filterText.contains(mode, Qt::CaseInsensitive);
}

QStringList cashFlowRegisterQueries(const QString &filterText)
{
    const QSqlDatabase db = appDatabase();
    const QString filter = filterText.trimmed();
    QStringList statements;
    for (const RegisterBranch &b : kRegisterBranches) {
        if (!tableExists(db, QString::fromLatin1(b.table)))
            continue;
        const QString sql = branchStatement(b, filter);
        if (!sql.isEmpty())
            statements.append(sql);
    }
    return statements;
}

QString CashFlowRegister::description(int row) const
{
    const CashFlowRow &r = rows.at(row);
    const bool sale = r.kind == CashFlowKind::Sale;
    if (!sale && r.kind != CashFlowKind::Purchase)
        return r.text;
    // As SQL would join them: no number, no description.
    if (r.unnumbered)
        return QString();
    const QLatin1String label = sale ? QLatin1String("Sales Revenue (Inv: ") : QLatin1String("Purchase Bill (Inv: ");
    QString text;
    text.reserve(label.size() + r.text.size() + 1);
    return text.append(label).append(r.text).append(QLatin1Char(')'));
}

double CashFlowRegister::inflow(int row) const
{
    const CashFlowRow &r = rows.at(row);
    return inflowKind(r.kind) ? r.amount : 0.0;
}

double CashFlowRegister::outflow(int row) const
{
    const CashFlowRow &r = rows.at(row);
    return inflowKind(r.kind) ? 0.0 : r.amount;
}

CashFlowRegister readCashFlowRegister(const QString &filterText)
{
    CashFlowRegister reg;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        reg.error = QStringLiteral("Database is not available.");
        return reg;
    }
    const QString filter = filterText.trimmed();
    const bool all = filter == kCashFlowAllMethods;

    // The rows as read: kinds in the register's order, newest record first
    // within each. Room for them is made once, not grown through years of rows.
    QVector<CashFlowRow> &read = reg.rows;
    read.reserve(rowsAtMost(db));
    TextTable dates(reg.dates);
    TextTable types(reg.types);
    TextTable modes(reg.modes);
    QVector<char> modeShown; // by mode number: 1 shown under the filter, 0 not
    for (const RegisterBranch &b : kRegisterBranches) {
        // A book whose payroll or logbook pages were never opened still
        // lists the other movements.
        if (!tableExists(db, QString::fromLatin1(b.table)))
            continue;
        const QString sql = branchStatement(b, filter);
        if (sql.isEmpty())
            continue;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            CashFlowRegister failed;
            failed.error = q.lastError().text();
            qDebug() << "CashFlow Query Error:" << failed.error;
            return failed;
        }
        const QString fixedDescription = QString::fromLatin1(b.description);
        const int fixedType = b.type ? types.number(QString::fromLatin1(b.type)) : -1;
        const int fixedMode = b.mode ? modes.number(QString::fromLatin1(b.mode)) : -1;
        while (q.next()) {
            int column = 0;
            const int date = dates.number(q.value(column++).toString().trimmed());
            QString text;
            bool unnumbered = false;
            if (b.description) {
                text = fixedDescription;
            } else if (b.document) {
                const QVariant number = q.value(column++);
                unnumbered = number.isNull();
                if (!unnumbered)
                    text = number.toString();
            } else {
                text = q.value(column++).toString().trimmed();
            }
            const int type = b.type ? fixedType : types.number(q.value(column++).toString().trimmed());
            const double amount = q.value(column++).toDouble();
            int mode = fixedMode;
            if (b.modeColumn) {
                mode = modes.number(q.value(column++).toString().trimmed());
                if (!all) {
                    while (modeShown.size() <= mode)
                        modeShown.append(char(cashFlowRowShown(filter, reg.modes.at(modeShown.size()))));
                    if (!modeShown.at(mode))
                        continue;
                }
            }
            CashFlowRow row;
            row.text = std::move(text);
            row.amount = amount;
            row.date = date;
            row.type = type;
            row.mode = mode;
            row.kind = b.kind;
            row.unnumbered = unnumbered;
            read.append(std::move(row));
        }
    }

    orderByDate(read, reg.dates);
    reg.ok = true;
    return reg;
}
