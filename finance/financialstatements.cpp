#include "financialstatements.h"

#include "books/documentprefixes.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "core/schema.h"
#include "finance/expensetables.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Tables that only exist once their page has been opened.
const QString kLogbookTable = QStringLiteral("business_payments_out");
const QString kSalaryVoucherTable = QStringLiteral("staff_salary_vouchers");

// A statement's WITH clause naming a table's rows, with the paise of an
// amount as the column p, r. The amount's expression nests about as deep as
// SQLite parses: it stays out of nested selects, and conditions and other
// functions go around its column. Each statement reads p once a row: a
// second use would read the amount again.
QString withPaise(const QString &table, const QString &column)
{
    return QStringLiteral("WITH r AS (SELECT *, %1 AS p FROM %2) ").arg(storedPaiseSql(column), table);
}

QString gstSalesSql()
{
    return QStringLiteral("SELECT %1 FROM sales_ledgers WHERE %2")
        .arg(storedPaiseSumSql(QStringLiteral("total_amount")), invoiceNumberTestSql(QStringLiteral("invoice_no")));
}

QString purchasesSql()
{
    return QStringLiteral("SELECT %1 FROM purchase_ledgers").arg(storedPaiseSumSql(QStringLiteral("total_amount")));
}

// The sales not on credit by the one credit test, over the method/total
// index; a NULL method counts on neither side.
QString nonCreditSalesSql()
{
    return withPaise(QStringLiteral("sales_ledgers"), QStringLiteral("total_amount"))
           + QStringLiteral("SELECT COALESCE(SUM(p), 0) FROM r WHERE payment_method IS NOT NULL AND NOT %1")
                 .arg(creditTestSql(QStringLiteral("payment_method")));
}

// The purchases by method in one pass over the method/total index: whether
// the method is one not on credit (a NULL method counts on neither side)
// and the group's paise.
QString purchasesByMethodSql()
{
    return withPaise(QStringLiteral("purchase_ledgers"), QStringLiteral("total_amount"))
           + QStringLiteral("SELECT COALESCE(payment_method IS NOT NULL AND NOT %1, 0), COALESCE(SUM(p), 0) FROM r "
                            "GROUP BY payment_method")
                 .arg(creditTestSql(QStringLiteral("payment_method")));
}

// The running stock above 0 at purchase price, each product's value in paise.
QString closingStockSql()
{
    return storedStockValueSumSql(QStringLiteral("product_master"), QStringLiteral("opening_stock"),
                                  QStringLiteral("purchase_price"));
}

QString officePaymentsSql()
{
    return QStringLiteral("SELECT %1 FROM business_payments_out WHERE category = 'Office Expense (Outward)'")
        .arg(storedPaiseSumSql(QStringLiteral("amount")));
}

QString officeVouchersSql()
{
    return QStringLiteral("SELECT %1 FROM office_expenditures").arg(storedPaiseSumSql(QStringLiteral("amount")));
}

// The logbook's money in and out and its office expenses in one pass over
// its mode/category index: a group each mode and category, telling whether
// its rows are money in (0), out (1) or office expenses (2), and their
// paise (3).
QString logbookFlowsSql()
{
    return withPaise(QStringLiteral("business_payments_out"), QStringLiteral("amount"))
           + QStringLiteral("SELECT COALESCE(category LIKE '%Inward%' OR category LIKE '%Receipt%', 0), "
                            "COALESCE(category LIKE '%Outward%' OR category NOT LIKE '%Receipt%', 0), "
                            "COALESCE(category = 'Office Expense (Outward)', 0), COALESCE(SUM(p), 0) "
                            "FROM r GROUP BY payment_mode, category");
}

// The balances above 0 of a party table.
QString positiveBalancesSql(const QString &table, const QString &column)
{
    return withPaise(table, column) + QStringLiteral("SELECT COALESCE(SUM(p), 0) FROM r WHERE p > 0");
}

QString outstandingSalarySql()
{
    return QStringLiteral("SELECT %1 FROM staff_salary_vouchers WHERE processed_date IS NULL OR processed_date = ''")
        .arg(storedPaiseSumSql(QStringLiteral("net_paid")));
}

// The period statement: each head summed in SQL, both dates bound. The
// logbook's groups whose category LIKE finds to be money received are left
// out there: isInflowCategory takes each of them for one too, and the
// groups left are still tested by it.
QString periodPaymentsSql()
{
    return QStringLiteral("SELECT party_or_head, category, %1 FROM business_payments_out WHERE payment_date "
                          "BETWEEN ? AND ? AND NOT COALESCE(category LIKE '%receipt%' OR category LIKE '%inward%', 0) "
                          "GROUP BY party_or_head, category")
        .arg(storedPaiseSumSql(QStringLiteral("amount")));
}

QString periodOfficeSql()
{
    return QStringLiteral("SELECT expense_name, category, %1 FROM office_expenditures WHERE date BETWEEN ? AND ? "
                          "GROUP BY expense_name, category")
        .arg(storedPaiseSumSql(QStringLiteral("amount")));
}

QString periodPayrollSql()
{
    return QStringLiteral("SELECT %1 FROM staff_salary_vouchers WHERE processed_date BETWEEN ? AND ?")
        .arg(storedPaiseSumSql(QStringLiteral("net_paid")));
}

// The GST invoices of a period.
QString periodSalesSql()
{
    return QStringLiteral("SELECT %1 FROM sales_ledgers WHERE date BETWEEN ? AND ? AND %2")
        .arg(storedPaiseSumSql(QStringLiteral("total_amount")), invoiceNumberTestSql(QStringLiteral("invoice_no")));
}

// The book's tables listed once for the several figures of one statement:
// listing them costs as much as a figure.
class ListedTables
{
public:
    explicit ListedTables(const QSqlDatabase &db)
        : db(db)
        , m_names(db.tables(QSql::Tables))
    {
    }
    // As tableExists answers.
    bool has(const QString &table) const { return m_names.contains(table, Qt::CaseInsensitive); }

    const QSqlDatabase db;

private:
    const QStringList m_names;
};

// Runs a statement of the book, its failure reported; false then.
bool runStatement(QSqlQuery &q, const QString &sql, const char *context)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql) || !q.exec()) {
        qDebug() << context << q.lastError().text();
        return false;
    }
    return true;
}

// One figure in paise of a table that may be missing: 0 then, and 0 when
// the statement fails.
qint64 paiseOf(const ListedTables &book, const QString &table, const QString &sql)
{
    if (!book.has(table))
        return 0;
    QSqlQuery q(book.db);
    if (!runStatement(q, sql, "Financial Statement Query Error:") || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

} // namespace

QString formatCurrencyAccounting(double amount)
{
    // Compared in the paise formatCurrency shows: what shows as 0.00 is no
    // negative.
    const qint64 paise = toPaise(amount);
    if (paise < 0)
        return QLatin1Char('(') + currencyText(-paise) + QLatin1Char(')');
    return currencyText(paise);
}

bool isInflowCategory(const QString &category)
{
    const QString text = category.trimmed();
    return text.contains(QLatin1String("receipt"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("inward"), Qt::CaseInsensitive);
}

namespace {

// The profit and loss figures of stock and vouchers, which both statements
// read alike.
ProfitLossFigures readStockAndVouchers(const ListedTables &book)
{
    ProfitLossFigures f;
    f.ok = true;
    f.closingStockPaise = paiseOf(book, QStringLiteral("product_master"), closingStockSql());
    f.officeVouchersPaise = paiseOf(book, QString::fromLatin1(kExpenseTable), officeVouchersSql());
    return f;
}

} // namespace

ProfitLossFigures readProfitLoss()
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return ProfitLossFigures();
    const ListedTables book(db);
    ProfitLossFigures f = readStockAndVouchers(book);
    f.salesPaise = paiseOf(book, QStringLiteral("sales_ledgers"), gstSalesSql());
    f.purchasesPaise = paiseOf(book, QStringLiteral("purchase_ledgers"), purchasesSql());
    f.officePaymentsPaise = paiseOf(book, kLogbookTable, officePaymentsSql());
    return f;
}

BalanceSheetFigures readBalanceSheet()
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return BalanceSheetFigures();
    const ListedTables book(db);
    BalanceSheetFigures f;
    f.ok = true;

    ProfitLossFigures pl = readStockAndVouchers(book);
    pl.salesPaise = paiseOf(book, QStringLiteral("sales_ledgers"), gstSalesSql());
    const qint64 salesIn = paiseOf(book, QStringLiteral("sales_ledgers"), nonCreditSalesSql());
    qint64 purchasesOut = 0;
    if (book.has(QStringLiteral("purchase_ledgers"))) {
        QSqlQuery q(db);
        if (runStatement(q, purchasesByMethodSql(), "Financial Statement Query Error:")) {
            while (q.next()) {
                const qint64 paise = q.value(1).toLongLong();
                pl.purchasesPaise += paise;
                purchasesOut += q.value(0).toBool() ? paise : 0;
            }
        }
    }
    // A missing logbook or a failing statement adds nothing to any of the three.
    qint64 logbookIn = 0;
    qint64 logbookOut = 0;
    if (book.has(kLogbookTable)) {
        QSqlQuery q(db);
        if (runStatement(q, logbookFlowsSql(), "Financial Statement Query Error:")) {
            while (q.next()) {
                const qint64 paise = q.value(3).toLongLong();
                logbookIn += q.value(0).toBool() ? paise : 0;
                logbookOut += q.value(1).toBool() ? paise : 0;
                pl.officePaymentsPaise += q.value(2).toBool() ? paise : 0;
            }
        }
    }
    const qint64 inflow = salesIn + logbookIn;
    const qint64 outflow = purchasesOut + logbookOut + pl.officeVouchersPaise;
    // Cash on hand is never shown below nothing; the capital takes the rest.
    f.cashPaise = inflow > outflow ? inflow - outflow : 0;

    f.stockPaise = pl.closingStockPaise;
    f.debtorsPaise = paiseOf(book, QStringLiteral("customers"),
                             positiveBalancesSql(QStringLiteral("customers"), QStringLiteral("opening_balance")));
    f.creditorsPaise = paiseOf(book, QStringLiteral("suppliers"),
                               positiveBalancesSql(QStringLiteral("suppliers"), QStringLiteral("opening_bal")));
    f.salaryPaise = paiseOf(book, kSalaryVoucherTable, outstandingSalarySql());
    f.netProfitPaise = pl.netPaise();
    return f;
}

PeriodStatement readPeriodStatement(const QDate &from, const QDate &to)
{
    PeriodStatement s;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return s;
    s.ok = true;
    const QString fromText = from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString toText = to.toString(QStringLiteral("yyyy-MM-dd"));

    const auto run = [&](QSqlQuery &q, const QString &sql, const char *context) {
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            qDebug() << context << q.lastError().text();
            return false;
        }
        q.addBindValue(fromText);
        q.addBindValue(toText);
        if (!q.exec()) {
            qDebug() << context << q.lastError().text();
            return false;
        }
        return true;
    };

    if (tableExists(db, kLogbookTable)) {
        QSqlQuery q(db);
        if (run(q, periodPaymentsSql(), "Business Payments Query Error:")) {
            while (q.next()) {
                const QString category = q.value(1).toString();
                // Money received is no expense.
                if (isInflowCategory(category))
                    continue;
                const qint64 paise = q.value(2).toLongLong();
                s.heads.append({q.value(0).toString(), category, paise, false});
                s.expensesPaise += paise;
            }
        }
    }

    if (tableExists(db, QString::fromLatin1(kExpenseTable))) {
        QSqlQuery q(db);
        if (run(q, periodOfficeSql(), "Office Expenditure Query Error:")) {
            while (q.next()) {
                QString head = q.value(0).toString().trimmed();
                if (head.isEmpty())
                    head = QStringLiteral("General Office Expense");
                const qint64 paise = q.value(2).toLongLong();
                s.heads.append({head, q.value(1).toString(), paise, false});
                s.expensesPaise += paise;
            }
        }
    }

    if (tableExists(db, kSalaryVoucherTable)) {
        QSqlQuery q(db);
        if (run(q, periodPayrollSql(), "Payroll Query Error:") && q.next()) {
            const qint64 payroll = q.value(0).toLongLong();
            if (payroll > 0) {
                s.heads.append({QStringLiteral("Staff Monthly Distributed Salaries"),
                                QStringLiteral("HR Payroll Pool"), payroll, false});
                s.expensesPaise += payroll;
            }
        }
    }

    QSqlQuery q(db);
    if (!run(q, periodSalesSql(), "Sales Query Error:") || !q.next())
        return s;
    s.revenuePaise = q.value(0).toLongLong();
    s.heads.append({QStringLiteral("Consolidated GST Sales Revenue (Core Inflow)"), QStringLiteral("Revenue Accounts"),
                    s.revenuePaise, true});
    return s;
}
