#include "financialstatements.h"

#include "books/documentprefixes.h"
#include "books/ledgertotals.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "core/keptfigures.h"
#include "core/schema.h"
#include "finance/expensetables.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// Tables that only exist once their page has been opened.
const QString kLogbookTable = QStringLiteral("business_payments_out");
const QString kSalaryVoucherTable = QStringLiteral("staff_salary_vouchers");

const char *gstSalesSql()
{
    static const QByteArray sql = QStringLiteral("SELECT COALESCE(SUM(total_amount), 0) FROM sales_ledgers WHERE %1")
                                      .arg(invoiceNumberTestSql(QStringLiteral("invoice_no")))
                                      .toLatin1();
    return sql.constData();
}
const char *const kPurchasesSql = R"(SELECT COALESCE(SUM(total_amount), 0) FROM purchase_ledgers)";
const char *const kClosingStockSql
    = R"(SELECT COALESCE(SUM(opening_stock * purchase_price), 0) FROM product_master WHERE opening_stock > 0)";
const char *const kOfficePaymentsSql
    = R"(SELECT COALESCE(SUM(amount), 0) FROM business_payments_out WHERE category = 'Office Expense (Outward)')";
const char *const kOfficeVouchersSql = R"(SELECT COALESCE(SUM(amount), 0) FROM office_expenditures)";

// Cash and bank of the balance sheet. Sales and purchases come grouped by
// their method so that the one credit test decides what was on credit; a
// NULL method counts on neither side.
const char *const kSalesByMethodSql
    = R"(SELECT payment_method, SUM(total_amount) FROM sales_ledgers WHERE payment_method IS NOT NULL GROUP BY payment_method)";
const char *const kPurchasesByMethodSql
    = R"(SELECT payment_method, SUM(total_amount) FROM purchase_ledgers WHERE payment_method IS NOT NULL GROUP BY payment_method)";
// The logbook's money in and out and its office expenses in one pass over
// its mode/category index, each summed in the order its own statement would
// sum it.
const char *const kLogbookFlowsSql
    = R"(SELECT COALESCE(SUM(CASE WHEN category LIKE '%Inward%' OR category LIKE '%Receipt%' THEN amount END), 0), )"
      R"(COALESCE(SUM(CASE WHEN category LIKE '%Outward%' OR category NOT LIKE '%Receipt%' THEN amount END), 0), )"
      R"(COALESCE(SUM(CASE WHEN category = 'Office Expense (Outward)' THEN amount END), 0) FROM business_payments_out)";
const char *const kDebtorsSql
    = R"(SELECT COALESCE(SUM(opening_balance), 0) FROM customers WHERE opening_balance > 0)";
const char *const kCreditorsSql
    = R"(SELECT COALESCE(SUM(opening_bal), 0) FROM suppliers WHERE opening_bal > 0)";
const char *const kOutstandingSalarySql
    = R"(SELECT COALESCE(SUM(net_paid), 0) FROM staff_salary_vouchers WHERE processed_date IS NULL OR processed_date = '')";

// The same figures from the month totals the book keeps, when it keeps
// them: the whole history is the sum of a few hundred months, in paise.
const char *const kKeptGstSalesSql
    = R"(SELECT COALESCE(SUM(paise), 0) / 100.0 FROM sales_month_totals WHERE gst_invoice)";
const char *const kKeptPurchasesSql = R"(SELECT COALESCE(SUM(paise), 0) / 100.0 FROM purchase_month_totals)";
const char *const kKeptClosingStockSql = R"(SELECT COALESCE(SUM(paise), 0) / 100.0 FROM stock_value_blocks)";
const char *const kKeptOfficePaymentsSql
    = R"(SELECT COALESCE(SUM(paise), 0) / 100.0 FROM logbook_month_totals WHERE category = 'Office Expense (Outward)')";
const char *const kKeptOfficeVouchersSql = R"(SELECT COALESCE(SUM(paise), 0) / 100.0 FROM expense_month_totals)";
const char *const kKeptSalesByMethodSql
    = R"(SELECT payment_method, SUM(paise) / 100.0 FROM sales_month_totals WHERE payment_method IS NOT NULL GROUP BY payment_method)";
const char *const kKeptPurchasesByMethodSql
    = R"(SELECT payment_method, SUM(paise) / 100.0 FROM purchase_month_totals WHERE payment_method IS NOT NULL GROUP BY payment_method)";
const char *const kKeptLogbookFlowsSql
    = R"(SELECT COALESCE(SUM(CASE WHEN category LIKE '%Inward%' OR category LIKE '%Receipt%' THEN paise END), 0) / 100.0, )"
      R"(COALESCE(SUM(CASE WHEN category LIKE '%Outward%' OR category NOT LIKE '%Receipt%' THEN paise END), 0) / 100.0, )"
      R"(COALESCE(SUM(CASE WHEN category = 'Office Expense (Outward)' THEN paise END), 0) / 100.0 FROM logbook_month_totals)";

const int kStatementKinds = KeptSales | KeptPurchases | KeptStockValue | KeptLogbook | KeptExpenseVouchers;

// Within a millionth of a rupee of whole paise: added to kept sums, it
// stays clear of the half paisa.
bool nearWholePaise(double amount)
{
    const double paise = amount * 100;
    return std::abs(paise - std::round(paise)) <= 0.0001;
}

// The statement of the kept totals when that kind is read from them, else
// the one that sums the lines.
const char *keptOr(int kept, int kind, const char *keptSql, const char *linesSql)
{
    return (kept & kind) ? keptSql : linesSql;
}

// The period statement: each head summed in SQL, both dates bound. The
// logbook's groups whose category LIKE finds to be money received are left
// out there: isInflowCategory takes each of them for one too, and the
// groups left are still tested by it.
#define LOGBOOK_NOT_RECEIVED "NOT COALESCE(category LIKE '%receipt%' OR category LIKE '%inward%', 0)"
const char *const kPeriodPaymentsSql
    = "SELECT party_or_head, category, SUM(amount) FROM business_payments_out WHERE payment_date BETWEEN ? AND ? "
      "AND " LOGBOOK_NOT_RECEIVED " GROUP BY party_or_head, category";
const char *const kPeriodOfficeSql
    = R"(SELECT expense_name, category, SUM(amount) FROM office_expenditures WHERE date BETWEEN ? AND ? GROUP BY expense_name, category)";
const char *const kPeriodPayrollSql
    = R"(SELECT COALESCE(SUM(net_paid), 0) FROM staff_salary_vouchers WHERE processed_date BETWEEN ? AND ?)";
// The GST invoices of a period.
QString periodSalesSql()
{
    return QStringLiteral("SELECT COALESCE(SUM(total_amount), 0) FROM sales_ledgers WHERE date BETWEEN ? AND ? AND ")
           + invoiceNumberTestSql(QStringLiteral("invoice_no"));
}
const char *const kKeptPeriodSalesSql
    = R"(SELECT COALESCE(SUM(paise), 0) / 100.0 FROM sales_month_totals WHERE gst_invoice AND month IS NOT NULL)";
// A longer period: its whole months from the kept totals, the days of its
// first and last month from the lines. A month's lines are those whose date
// text begins with it, and for a text date and bounds of seven characters
// the date and its month fall on the same side of either bound; a date
// stored as a number sorts before every text but its month is text, so a
// book holding one sums its lines.
const char *const kKeptMonthsSalesSql
    = R"(SELECT COALESCE(SUM(paise), 0) / 100.0 FROM sales_month_totals WHERE gst_invoice AND month >= ? AND month < ?)";
QString edgeDaysSalesSql()
{
    const QString invoice = invoiceNumberTestSql(QStringLiteral("invoice_no"));
    return QStringLiteral("SELECT COALESCE(SUM(total_amount), 0) FROM (SELECT total_amount FROM sales_ledgers "
                          "WHERE date >= ? AND date < ? AND %1 UNION ALL SELECT total_amount FROM sales_ledgers "
                          "WHERE date >= ? AND date <= ? AND %1)")
        .arg(invoice);
}
const char *const kNumberDatedSaleSql = R"(SELECT EXISTS (SELECT 1 FROM sales_ledgers WHERE date < ''))";

// The whole history of a head: the logbook's and the expense vouchers'
// dated lines summed per head and category as the period statement groups
// them, in whole paise, by the book's kept figures of those names. A period
// holding every dated line reads them; odd_lines counts the amounts that are
// not whole paise, which send the statement back to its lines.
struct KeptHeads
{
    QString lines;
    QString date;
    QString totals; // the kept figure and its table
    QString shown;  // the kept groups the statement reads
};

const QVector<KeptHeads> &keptHeadKinds()
{
    static const QVector<KeptHeads> kinds = {
        {kLogbookTable, QStringLiteral("payment_date"), QStringLiteral("logbook_head_totals"),
         QStringLiteral(LOGBOOK_NOT_RECEIVED)},
        {QString::fromLatin1(kExpenseTable), QStringLiteral("date"), QStringLiteral("expense_head_totals"),
         QStringLiteral("1")}};
    return kinds;
}

// Whether the period holds every dated line of the table: none before it
// and none after it, each found through the date index.
bool holdsEveryLine(const QSqlDatabase &db, const QString &table, const QString &date, const QString &fromText,
                    const QString &toText)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 < ?) OR EXISTS (SELECT 1 FROM %1 WHERE %2 > ?)")
                       .arg(table, date)))
        return false;
    q.addBindValue(fromText);
    q.addBindValue(toText);
    return q.exec() && q.next() && !q.value(0).toBool();
}

// The statement of a period's heads from the kept sums, when the period
// holds every dated line, the sums agree with the lines and none holds a
// fraction of a paisa; otherwise empty and the heads are summed from the
// lines.
QString keptHeadsSql(const QSqlDatabase &db, const KeptHeads &kind, const QString &fromText, const QString &toText)
{
    if (!holdsEveryLine(db, kind.lines, kind.date, fromText, toText) || !KeptFigures::ready(kind.totals))
        return QString();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE odd_lines > 0)").arg(kind.totals)) || !q.next()
        || q.value(0).toBool())
        return QString();
    return QStringLiteral("SELECT head, category, paise / 100.0 FROM %1 WHERE %2 ORDER BY head, category")
        .arg(kind.totals, kind.shown);
}

// The GST invoices' revenue of a period holding a whole month past its first
// month and before its last: false when it holds none, the book holds a
// sale dated by a number or a statement fails.
bool revenueByMonths(const QSqlDatabase &db, const QDate &from, const QDate &to, double *revenue)
{
    const QDate firstWhole = from.addMonths(1);
    const auto months = [](const QDate &d) { return d.year() * 12 + d.month(); };
    if (from.year() < 1000 || to.year() > 9999 || months(firstWhole) >= months(to))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(kNumberDatedSaleSql)) || !q.next() || q.value(0).toBool())
        return false;
    const QString month = QStringLiteral("yyyy-MM");
    const QString wholeFrom = firstWhole.toString(month);
    const QString lastMonth = to.toString(month);
    if (!q.prepare(QString::fromLatin1(kKeptMonthsSalesSql)))
        return false;
    q.addBindValue(wholeFrom);
    q.addBindValue(lastMonth);
    if (!q.exec() || !q.next())
        return false;
    const double wholeMonths = q.value(0).toDouble();
    if (!q.prepare(edgeDaysSalesSql()))
        return false;
    const QString day = QStringLiteral("yyyy-MM-dd");
    q.addBindValue(from.toString(day));
    q.addBindValue(wholeFrom);
    q.addBindValue(lastMonth);
    q.addBindValue(to.toString(day));
    if (!q.exec() || !q.next())
        return false;
    *revenue = wholeMonths + q.value(0).toDouble();
    return true;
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

// One figure of a table that may be missing: 0 then, and 0 when the
// statement fails.
double sumOf(const ListedTables &book, const QString &table, const char *sql)
{
    if (!book.has(table))
        return 0;
    QSqlQuery q(book.db);
    if (!q.exec(QString::fromLatin1(sql)) || !q.next())
        return 0;
    return q.value(0).toDouble();
}

// The non-credit part of a method-grouped sum.
double nonCreditSum(const ListedTables &book, const QString &table, const char *sql)
{
    if (!book.has(table))
        return 0;
    QSqlQuery q(book.db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(sql)))
        return 0;
    double sum = 0;
    while (q.next()) {
        if (!isCreditMethod(q.value(0).toString()))
            sum += q.value(1).toDouble();
    }
    return sum;
}

} // namespace

QString formatCurrencyAccounting(double amount)
{
    // The same line as formatCurrency's: what shows as 0.00 is no negative.
    if (amount <= -0.005)
        return QLatin1Char('(') + formatCurrency(-amount) + QLatin1Char(')');
    return formatCurrency(amount);
}

bool isInflowCategory(const QString &category)
{
    const QString text = category.trimmed();
    return text.contains(QLatin1String("receipt"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("inward"), Qt::CaseInsensitive);
}

namespace {

// The profit and loss figures but the logbook's office expenses, which the
// balance sheet reads with the logbook's other sums.
ProfitLossFigures readProfitLossBesidesLogbook(const ListedTables &book, int kept)
{
    ProfitLossFigures f;
    f.ok = true;
    f.sales = sumOf(book, QStringLiteral("sales_ledgers"), keptOr(kept, KeptSales, kKeptGstSalesSql, gstSalesSql()));
    f.purchases = sumOf(book, QStringLiteral("purchase_ledgers"),
                        keptOr(kept, KeptPurchases, kKeptPurchasesSql, kPurchasesSql));
    f.closingStock = sumOf(book, QStringLiteral("product_master"),
                           keptOr(kept, KeptStockValue, kKeptClosingStockSql, kClosingStockSql));
    f.officeVouchers = sumOf(book, QString::fromLatin1(kExpenseTable),
                             keptOr(kept, KeptExpenseVouchers, kKeptOfficeVouchersSql, kOfficeVouchersSql));
    return f;
}

} // namespace

ProfitLossFigures readProfitLoss()
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return ProfitLossFigures();
    const int kept = ledgerTotalsForFigures(db, kStatementKinds);
    const ListedTables book(db);
    ProfitLossFigures f = readProfitLossBesidesLogbook(book, kept);
    f.officePayments = sumOf(book, kLogbookTable, keptOr(kept, KeptLogbook, kKeptOfficePaymentsSql, kOfficePaymentsSql));
    return f;
}

bool BalanceSheetFigures::balanced() const
{
    const double difference = totalAssets() - totalLiabilitiesAndEquity();
    return difference < 0.01 && difference > -0.01;
}

namespace {

BalanceSheetFigures readBalanceSheetFigures(const ListedTables &book, int kept)
{
    BalanceSheetFigures f;
    f.ok = true;

    // A missing logbook or a failing statement adds nothing to any of the three.
    double logbookIn = 0;
    double logbookOut = 0;
    ProfitLossFigures pl = readProfitLossBesidesLogbook(book, kept);
    if (book.has(kLogbookTable)) {
        QSqlQuery q(book.db);
        if (q.exec(QString::fromLatin1(keptOr(kept, KeptLogbook, kKeptLogbookFlowsSql, kLogbookFlowsSql)))
            && q.next()) {
            logbookIn = q.value(0).toDouble();
            logbookOut = q.value(1).toDouble();
            pl.officePayments = q.value(2).toDouble();
        }
    }
    const double inflow = nonCreditSum(book, QStringLiteral("sales_ledgers"),
                                       keptOr(kept, KeptSales, kKeptSalesByMethodSql, kSalesByMethodSql))
                          + logbookIn;
    const double outflow = nonCreditSum(book, QStringLiteral("purchase_ledgers"),
                                        keptOr(kept, KeptPurchases, kKeptPurchasesByMethodSql, kPurchasesByMethodSql))
                           + logbookOut + pl.officeVouchers;
    // Cash on hand is never shown below nothing; the capital takes the rest.
    f.cash = inflow - outflow > 0 ? inflow - outflow : 0;

    f.stock = pl.closingStock;
    f.debtors = sumOf(book, QStringLiteral("customers"), kDebtorsSql);
    f.creditors = sumOf(book, QStringLiteral("suppliers"), kCreditorsSql);
    f.salary = sumOf(book, kSalaryVoucherTable, kOutstandingSalarySql);
    f.netProfit = pl.net();
    return f;
}

} // namespace

BalanceSheetFigures readBalanceSheet()
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return BalanceSheetFigures();
    const int kept = ledgerTotalsForFigures(db, kStatementKinds);
    const ListedTables book(db);
    const BalanceSheetFigures f = readBalanceSheetFigures(book, kept);
    // The parties' and the salaries' sums are always read whole; one of a
    // fraction of a paisa takes every other figure from the lines too.
    if (kept && !(nearWholePaise(f.debtors) && nearWholePaise(f.creditors) && nearWholePaise(f.salary)))
        return readBalanceSheetFigures(book, 0);
    return f;
}

PeriodStatement readPeriodStatement(const QDate &from, const QDate &to)
{
    return readPeriodStatementFrom(from, to, true);
}

PeriodStatement readPeriodStatementFrom(const QDate &from, const QDate &to, bool keptSums)
{
    PeriodStatement s;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return s;
    s.ok = true;
    const QString fromText = from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString toText = to.toString(QStringLiteral("yyyy-MM-dd"));

    // A kept statement binds nothing.
    const auto run = [&](QSqlQuery &q, const QString &keptSql, const QString &sql, const char *context) {
        q.setForwardOnly(true);
        if (!q.prepare(keptSql.isEmpty() ? sql : keptSql)) {
            qDebug() << context << q.lastError().text();
            return false;
        }
        if (keptSql.isEmpty()) {
            q.addBindValue(fromText);
            q.addBindValue(toText);
        }
        if (!q.exec()) {
            qDebug() << context << q.lastError().text();
            return false;
        }
        return true;
    };
    const auto keptHeads = [&](int kind) {
        return keptSums ? keptHeadsSql(db, keptHeadKinds().at(kind), fromText, toText) : QString();
    };

    if (tableExists(db, kLogbookTable)) {
        QSqlQuery q(db);
        if (run(q, keptHeads(0), QString::fromLatin1(kPeriodPaymentsSql), "Business Payments Query Error:")) {
            while (q.next()) {
                const QString category = q.value(1).toString();
                // Money received is no expense.
                if (isInflowCategory(category))
                    continue;
                const double amount = q.value(2).toDouble();
                s.heads.append({q.value(0).toString(), category, amount, false});
                s.expenses += amount;
            }
        }
    }

    if (tableExists(db, QString::fromLatin1(kExpenseTable))) {
        QSqlQuery q(db);
        if (run(q, keptHeads(1), QString::fromLatin1(kPeriodOfficeSql), "Office Expenditure Query Error:")) {
            while (q.next()) {
                QString head = q.value(0).toString().trimmed();
                if (head.isEmpty())
                    head = QStringLiteral("General Office Expense");
                const double amount = q.value(2).toDouble();
                s.heads.append({head, q.value(1).toString(), amount, false});
                s.expenses += amount;
            }
        }
    }

    if (tableExists(db, kSalaryVoucherTable)) {
        QSqlQuery q(db);
        if (run(q, QString(), QString::fromLatin1(kPeriodPayrollSql), "Payroll Query Error:") && q.next()) {
            const double payroll = q.value(0).toDouble();
            if (payroll > 0) {
                s.heads.append({QStringLiteral("Staff Monthly Distributed Salaries"),
                                QStringLiteral("HR Payroll Pool"), payroll, false});
                s.expenses += payroll;
            }
        }
    }

    // A period holding every dated sale takes the kept month totals of the
    // GST invoices; one holding whole months takes theirs.
    const bool salesKept = keptSums && (ledgerTotalsToRead(db) & KeptSales);
    const bool keptRevenue = salesKept
                             && holdsEveryLine(db, QStringLiteral("sales_ledgers"), QStringLiteral("date"), fromText,
                                               toText);
    double byMonths = 0;
    if (!keptRevenue && salesKept && revenueByMonths(db, from, to, &byMonths)) {
        s.revenue = byMonths;
    } else {
        QSqlQuery q(db);
        if (!run(q, keptRevenue ? QString::fromLatin1(kKeptPeriodSalesSql) : QString(), periodSalesSql(),
                 "Sales Query Error:")
            || !q.next())
            return s;
        s.revenue = q.value(0).toDouble();
    }
    s.heads.append({QStringLiteral("Consolidated GST Sales Revenue (Core Inflow)"), QStringLiteral("Revenue Accounts"),
                    s.revenue, true});
    return s;
}
