#include "cashflowstatement.h"

#include "books/paymentmethods.h"
#include "core/schema.h"
#include "finance/expensetables.h"
#include "finance/financialstatements.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace {

const QString kSalesTable = QStringLiteral("sales_ledgers");
const QString kPurchaseTable = QStringLiteral("purchase_ledgers");
const QString kLogbookTable = QStringLiteral("business_payments_out");
const QString kSalaryVoucherTable = QStringLiteral("staff_salary_vouchers");

// "NOT LIKE '%Credit%'" is the credit test of the payment methods in SQL: a
// method holding "Credit" in any letter case was on credit.
const char *const kSalesBranch = R"(SELECT date AS txn_date, 'Sales Revenue (Inv: ' || invoice_no || ')' AS description, 'Sales' AS txn_type, COALESCE(total_amount, 0) AS inflow, 0.00 AS outflow, COALESCE(payment_method, '') AS payment_mode FROM sales_ledgers WHERE payment_method IS NOT NULL AND TRIM(payment_method) != '' AND payment_method NOT LIKE '%Credit%')";
const char *const kPurchaseBranch = R"(SELECT date AS txn_date, 'Purchase Bill (Inv: ' || invoice_no || ')' AS description, 'Purchases' AS txn_type, 0.00 AS inflow, COALESCE(total_amount, 0) AS outflow, COALESCE(payment_method, '') AS payment_mode FROM purchase_ledgers WHERE payment_method IS NOT NULL AND TRIM(payment_method) != '' AND payment_method NOT LIKE '%Credit%')";
const char *const kReceiptBranch = R"(SELECT payment_date AS txn_date, COALESCE(party_or_head, 'Business Receipt') AS description, COALESCE(category, 'Receipt') AS txn_type, COALESCE(amount, 0) AS inflow, 0.00 AS outflow, COALESCE(payment_mode, '') AS payment_mode FROM business_payments_out WHERE category LIKE '%Receipt%' OR category LIKE '%Inward%')";
const char *const kPaymentBranch = R"(SELECT payment_date AS txn_date, COALESCE(party_or_head, 'Business Payment') AS description, COALESCE(category, 'Payment') AS txn_type, 0.00 AS inflow, COALESCE(amount, 0) AS outflow, COALESCE(payment_mode, '') AS payment_mode FROM business_payments_out WHERE category NOT LIKE '%Receipt%' AND category NOT LIKE '%Inward%')";
const char *const kExpenseBranch = R"(SELECT date AS txn_date, 'Expense: ' || COALESCE(expense_name, 'Office Expense') AS description, COALESCE(category, 'Expense') AS txn_type, 0.00 AS inflow, COALESCE(amount, 0) AS outflow, COALESCE(payment_source, '') AS payment_mode FROM office_expenditures)";
const char *const kSalaryBranch = R"(SELECT processed_date AS txn_date, 'Staff Monthly Salary' AS description, 'Payroll' AS txn_type, 0.00 AS inflow, COALESCE(net_paid, 0) AS outflow, 'Bank Current Account / UPI' AS payment_mode FROM staff_salary_vouchers WHERE processed_date IS NOT NULL AND TRIM(processed_date) != '')";
const char *const kRegisterFrame
    = R"(SELECT txn_date, description, txn_type, inflow, outflow, payment_mode FROM (%1)%2 ORDER BY txn_date DESC)";
// The cash and the bank filter narrowed in SQL first (LIKE ignores the case
// of ASCII letters); the rows read are then checked by cashFlowRowShown.
const char *const kCashRowsOnly = R"( WHERE payment_mode LIKE '%cash%')";
const char *const kNonCashRowsOnly = R"( WHERE payment_mode NOT LIKE '%cash%')";

// The cards, grouped: one row per method, mode and category or source.
const char *const kSalesByMethod = R"(SELECT payment_method, SUM(ABS(COALESCE(total_amount, 0))) FROM sales_ledgers WHERE payment_method IS NOT NULL AND TRIM(payment_method) != '' GROUP BY payment_method)";
const char *const kPurchasesByMethod = R"(SELECT payment_method, SUM(ABS(COALESCE(total_amount, 0))) FROM purchase_ledgers WHERE payment_method IS NOT NULL AND TRIM(payment_method) != '' GROUP BY payment_method)";
const char *const kLogbookByModeAndCategory = R"(SELECT payment_mode, category, SUM(ABS(COALESCE(amount, 0))) FROM business_payments_out GROUP BY payment_mode, category)";
const char *const kExpensesBySource = R"(SELECT payment_source, SUM(ABS(COALESCE(amount, 0))) FROM office_expenditures GROUP BY payment_source)";
const char *const kReleasedSalaries = R"(SELECT SUM(ABS(COALESCE(net_paid, 0))) FROM staff_salary_vouchers WHERE processed_date IS NOT NULL AND TRIM(processed_date) != '')";

struct Branch
{
    QString table;
    const char *sql;
};

QStringList presentBranches(const QSqlDatabase &db)
{
    const Branch branches[] = {
        {kSalesTable, kSalesBranch},
        {kPurchaseTable, kPurchaseBranch},
        {kLogbookTable, kReceiptBranch},
        {kLogbookTable, kPaymentBranch},
        {QString::fromLatin1(kExpenseTable), kExpenseBranch},
        {kSalaryVoucherTable, kSalaryBranch},
    };
    QStringList present;
    for (const Branch &b : branches) {
        // A book whose payroll or logbook pages were never opened still
        // lists the other movements.
        if (tableExists(db, b.table))
            present.append(QString::fromLatin1(b.sql));
    }
    return present;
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

QString cashFlowRegisterQuery(const QString &filterText)
{
    const QStringList branches = presentBranches(appDatabase());
    if (branches.isEmpty())
        return QString();
    const QString filter = filterText.trimmed();
    QString narrowing;
    if (filter == kCashFlowCash)
        narrowing = QString::fromLatin1(kCashRowsOnly);
    else if (filter == kCashFlowBank)
        narrowing = QString::fromLatin1(kNonCashRowsOnly);
    return QString::fromLatin1(kRegisterFrame).arg(branches.join(QStringLiteral(" UNION ALL ")), narrowing);
}

CashFlowRegister readCashFlowRegister(const QString &filterText)
{
    CashFlowRegister reg;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        reg.error = QStringLiteral("Database is not available.");
        return reg;
    }
    const QString sql = cashFlowRegisterQuery(filterText);
    if (sql.isEmpty()) {
        reg.ok = true;
        return reg;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        reg.error = q.lastError().text();
        qDebug() << "CashFlow Query Error:" << reg.error;
        return reg;
    }
    const QString filter = filterText.trimmed();
    const bool all = filter == kCashFlowAllMethods;
    while (q.next()) {
        QString mode = q.value(5).toString().trimmed();
        if (!all && !cashFlowRowShown(filter, mode))
            continue;
        CashFlowRow row;
        row.date = q.value(0).toString().trimmed();
        row.description = q.value(1).toString().trimmed();
        row.type = q.value(2).toString().trimmed();
        row.inflow = q.value(3).toDouble();
        row.outflow = q.value(4).toDouble();
        row.mode = std::move(mode);
        reg.rows.append(std::move(row));
    }
    reg.ok = true;
    return reg;
}
