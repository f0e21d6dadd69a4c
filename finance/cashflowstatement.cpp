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
    bool inflow;            // the amount is money in, else money out
    const char *type;       // fixed type; null when read
    const char *description; // fixed description; null when read
    const char *documentLabel; // the description is this, the document number and ")"
    const char *mode;       // fixed mode; null when read
};

// In the order of the register: rows of one date follow this order, the
// newest record of each kind first.
const RegisterBranch kRegisterBranches[] = {
    {"sales_ledgers", kSalesRows, "COALESCE(payment_method, '')", true, "Sales", nullptr, "Sales Revenue (Inv: ",
     nullptr},
    {"purchase_ledgers", kPurchaseRows, "COALESCE(payment_method, '')", false, "Purchases", nullptr,
     "Purchase Bill (Inv: ", nullptr},
    {"business_payments_out", kReceiptRows, "COALESCE(payment_mode, '')", true, nullptr, nullptr, nullptr, nullptr},
    {"business_payments_out", kPaymentRows, "COALESCE(payment_mode, '')", false, nullptr, nullptr, nullptr, nullptr},
    {kExpenseTable, kExpenseRows, "COALESCE(payment_source, '')", false, nullptr, nullptr, nullptr, nullptr},
    {"staff_salary_vouchers", kSalaryRows, nullptr, false, "Payroll", "Staff Monthly Salary", nullptr,
     "Bank Current Account / UPI"},
};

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
// dateOf holds each row's number in dates (distinct texts).
void orderByDate(QVector<CashFlowRow> &rows, const QVector<int> &dateOf, const QVector<QString> &dates)
{
    QVector<int> byDate(dates.size());
    std::iota(byDate.begin(), byDate.end(), 0);
    std::sort(byDate.begin(), byDate.end(), [&](int a, int b) { return dates.at(b) < dates.at(a); });
    QVector<int> rankOf(dates.size());
    for (int rank = 0; rank < byDate.size(); ++rank)
        rankOf[byDate.at(rank)] = rank;
    // Where each date's rows begin, then each row's place.
    QVector<int> next(dates.size() + 1, 0);
    for (const int d : dateOf)
        ++next[rankOf.at(d) + 1];
    for (int rank = 0; rank < byDate.size(); ++rank)
        next[rank + 1] += next.at(rank);
    QVector<int> to(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        to[i] = next[rankOf.at(dateOf.at(i))]++;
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
    // within each; every row keeps the number of its date text.
    QVector<CashFlowRow> read;
    QVector<int> dateOf;
    QVector<QString> dates;
    QHash<QString, int> dateNumbers;
    int lastDate = -1;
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
            reg.error = q.lastError().text();
            qDebug() << "CashFlow Query Error:" << reg.error;
            return reg;
        }
        const QString fixedType = QString::fromLatin1(b.type);
        const QString fixedDescription = QString::fromLatin1(b.description);
        const QString documentLabel = QString::fromLatin1(b.documentLabel);
        const QString fixedMode = QString::fromLatin1(b.mode);
        QString lastType = fixedType;
        QString lastMode = fixedMode;
        while (q.next()) {
            int column = 0;
            QString date = q.value(column++).toString().trimmed();
            QString description;
            if (b.description) {
                description = fixedDescription;
            } else if (b.documentLabel) {
                // As SQL would join them: no number, no description.
                const QVariant number = q.value(column++);
                if (!number.isNull()) {
                    const QString text = number.toString();
                    description.reserve(documentLabel.size() + text.size() + 1);
                    description.append(documentLabel).append(text).append(QLatin1Char(')'));
                }
            } else {
                description = q.value(column++).toString().trimmed();
            }
            QString type;
            if (!b.type) {
                type = q.value(column++).toString().trimmed();
                // Rows of one kind mostly share a few types and modes: one copy each.
                if (type == lastType)
                    type = lastType;
                else
                    lastType = type;
            } else {
                type = fixedType;
            }
            const double amount = q.value(column++).toDouble();
            QString mode;
            if (b.modeColumn) {
                mode = q.value(column++).toString().trimmed();
                if (mode == lastMode)
                    mode = lastMode;
                else
                    lastMode = mode;
                if (!all && !cashFlowRowShown(filter, mode))
                    continue;
            } else {
                mode = fixedMode;
            }
            if (lastDate < 0 || date != dates.at(lastDate)) {
                const auto found = dateNumbers.constFind(date);
                if (found == dateNumbers.constEnd()) {
                    lastDate = int(dates.size());
                    dateNumbers.insert(date, lastDate);
                    dates.append(date);
                } else {
                    lastDate = found.value();
                }
            }
            CashFlowRow row;
            row.date = dates.at(lastDate);
            row.description = std::move(description);
            row.type = std::move(type);
            row.mode = std::move(mode);
            (b.inflow ? row.inflow : row.outflow) = amount;
            read.append(std::move(row));
            dateOf.append(lastDate);
        }
    }

    orderByDate(read, dateOf, dates);
    reg.rows = std::move(read);
    reg.ok = true;
    return reg;
}
