#include "analytics/dashboardfigures.h"
#include "app/databasefiles.h"
#include "app/startup.h"
#include "books/ledgertotals.h"
#include "books/money.h"
#include "core/keptfigures.h"
#include "core/schema.h"
#include "finance/financialstatements.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace StatementsFixture;

namespace {

const int kEveryKind = KeptSales | KeptPurchases | KeptLogbook | KeptExpenseVouchers | KeptStockValue;

const QStringList kKeptTables = {"sales_month_totals", "purchase_month_totals", "logbook_month_totals",
                                 "expense_month_totals", "stock_value_blocks"};

// Each kept table beside the same groups summed from the lines, each line
// in whole paise.
const QStringList kKeptAgainstLines = {
    "SELECT month, payment_method, gst_invoice, lines, odd_lines, paise FROM sales_month_totals",
    "SELECT substr(date,1,7), payment_method, (invoice_no LIKE 'INV-%'), COUNT(*), "
    "SUM(total_amount IN (0.005, 100.005, 12.345)), SUM(CAST(ROUND(total_amount * 100) AS INTEGER)) "
    "FROM sales_ledgers GROUP BY 1, 2, 3",
    "SELECT month, payment_method, lines, odd_lines, paise FROM purchase_month_totals",
    "SELECT substr(date,1,7), payment_method, COUNT(*), SUM(total_amount IN (0.005, 0.015)), "
    "SUM(CAST(ROUND(total_amount * 100) AS INTEGER)) FROM purchase_ledgers GROUP BY 1, 2",
    "SELECT month, category, lines, odd_lines, paise FROM logbook_month_totals",
    "SELECT substr(payment_date,1,7), category, COUNT(*), SUM(amount IN (250.255, 33.333)), "
    "SUM(CAST(ROUND(amount * 100) AS INTEGER)) FROM business_payments_out GROUP BY 1, 2",
    "SELECT month, lines, odd_lines, paise FROM expense_month_totals",
    "SELECT substr(date,1,7), COUNT(*), SUM(amount IN (30.005, 1.115)), SUM(CAST(ROUND(amount * 100) AS INTEGER)) "
    "FROM office_expenditures GROUP BY 1",
    "SELECT block, lines, odd_lines, paise FROM stock_value_blocks",
    "SELECT id >> 8, COUNT(*), COALESCE(SUM(CASE WHEN opening_stock > 0 THEN purchase_price = 0.333 END), 0), "
    "CAST(TOTAL(CASE WHEN opening_stock > 0 THEN ROUND(opening_stock * purchase_price * 100) END) AS INTEGER) "
    "FROM product_master GROUP BY 1",
};

// As the next start of the program leaves the book: every figure made
// where missing and compared with its rows.
void nextStart(const TestDatabase &db)
{
    QString error;
    QVERIFY2(prepareKeptFigures(db.db(), &error), qPrintable(error));
}

// Every figure the balance sheet, the profit and loss account and the
// dashboard show, as they show it.
QStringList shownFigures()
{
    const BalanceSheetFigures b = readBalanceSheet();
    const ProfitLossFigures p = readProfitLoss();
    const DashboardFigures d = readDashboardFigures();
    QStringList texts;
    for (double amount : {b.cash, b.stock, b.debtors, b.creditors, b.salary, b.netProfit, b.totalAssets(),
                          b.capital(), b.totalLiabilitiesAndEquity(), p.sales, p.purchases, p.closingStock,
                          p.officePayments, p.officeVouchers, p.expenses(), p.gross(), p.net(), d.sales,
                          d.purchases, d.expenses, d.net, d.stockValue})
        texts << formatCurrencyAccounting(amount);
    texts << (b.balanced() ? "balanced" : "not balanced") << (isNetLoss(d.net) ? "loss" : "profit");
    return texts;
}

} // namespace

class LedgerTotalsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keptTotalsFollowTheLines_data();
    void keptTotalsFollowTheLines();
    void partyBalanceOnTheHalfPaisa();
    void olderBackupRestored();
    void methodSumsInMethodOrder_data();
    void methodSumsInMethodOrder();
    void oddLinesFoundAtOnce_data();
    void oddLinesFoundAtOnce();

private:
    void dropKeptTotals();
    void addOlderLines(bool fractions);
    void addLaterLines();
    std::unique_ptr<TestDatabase> m_db;
};

void LedgerTotalsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    ensureGstProductTable();
    createLogbook(*m_db);
    ensureExpenseTables();
    nextStart(*m_db); // the pages' tables made, as at the next start
}

void LedgerTotalsTest::cleanup()
{
    m_db.reset();
}

// As an older program leaves a book: none of the kept parts.
void LedgerTotalsTest::dropKeptTotals()
{
    for (const QString &table : kKeptTables) {
        for (const char *trigger : {"_line_added", "_line_changed", "_line_removed"})
            QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(table, QLatin1String(trigger))));
        QVERIFY(m_db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)));
    }
    KeptFigures::forgetAll(); // as the older program's run knows none
    QCOMPARE(keptLedgerTotals(m_db->db()), 0);
}

// Dates in several stored forms, sums that hang on their order, methods in
// other letter case, blank and missing; with fractions, older amounts that
// are not whole paise.
void LedgerTotalsTest::addOlderLines(bool fractions)
{
    TestDatabase &db = *m_db;
    sale(db, "INV-1", 0.1, "Cash", "2025-06-10");
    sale(db, "INV-2", 0.2, "cash", "2025-06-30 18:45:00");
    sale(db, "inv-3", 0.3, "Credit (Udhaar)", "10/06/2025");
    sale(db, "MEMO-4", fractions ? 100.005 : 100.05, "credit (udhaar)", "2025-07-01");
    sale(db, "INV-5", fractions ? 12.345 : 12.35, "", "");
    sale(db, "INV-6", 7.5, QVariant(), "2025-6-5");
    sale(db, "INV-7", 1000.13, "Bank / UPI / Online", "2025-07-31");
    purchase(db, "P1", 40.4, "Cash", "2025-06-01");
    purchase(db, "P2", fractions ? 0.015 : 0.02, "CREDIT", "01-06-2025");
    purchase(db, "P3", 200, QVariant(), "2025-07-15");
    purchase(db, "P4", 19.99, "", "2025-07");
    logbook(db, "Receipt from Customer (Inward)", "Asha", fractions ? 250.255 : 250.25, "Cash", "2025-06-10");
    logbook(db, "Office Expense (Outward)", "Tea", 0.1, "Cash", "2025-06-11");
    logbook(db, "Office Expense (Outward)", "Tea", 0.2, "Card", "11/06/2025");
    logbook(db, "General Business Expense", "Fan", fractions ? 33.333 : 33.33, "Cash", "2025-07-02");
    logbook(db, QVariant(), "Unsorted", 5, "Cash", "2025-07-03");
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 75.5, "Cheque", "2025-07-03");
    voucher(db, "Rent", fractions ? 30.005 : 30.01, "Cash Drawer Account", "2025-06-10");
    voucher(db, "Bulb", 0.7, "Cash Drawer Account", "2025-6-10");
    voucher(db, QVariant(), 12, "Bank", "");
    product(db, "Soap", 10, 20.13);
    product(db, "Gone", -5, 20.0);
    product(db, "Free", 3, QVariant());
    product(db, "Dust", 0.5, fractions ? 0.333 : 0.34);
    customer(db, "Asha", 600);
    supplier(db, "Ravi", 700);
    salary(db, 900, QVariant());
}

void LedgerTotalsTest::addLaterLines()
{
    TestDatabase &db = *m_db;
    sale(db, "INV-8", 0.3, "Cash", "2025-06-10");
    sale(db, "INV-9", 55.55, "Credit (Udhaar)", "2025-08-01");
    purchase(db, "P5", 0.1, "Cash", "2025-06-02");
    logbook(db, "Office Expense (Outward)", "Tea", 0.3, "Cash", "2025-06-12");
    voucher(db, "Rent", 0.1, "Cash Drawer Account", "2025-06-11");
    product(db, "Pen", 100, 2.5);
    // Thousands of ids apart: the stock is kept in blocks of ids.
    QVERIFY(m_db->exec("INSERT INTO product_master (id, product_code, product_name, opening_stock, purchase_price) "
                       "VALUES (5000, 'ITM-Ink', 'Ink', 4, 9.99)"));
}

void LedgerTotalsTest::keptTotalsFollowTheLines_data()
{
    QTest::addColumn<bool>("fractions");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("keptAfter");
    QTest::addColumn<int>("readAfter");
    QTest::addColumn<bool>("startAgain");
    QTest::addColumn<bool>("elsewhere"); // the changes written by another program
    QTest::newRow("postings") << false << QStringList() << kEveryKind << kEveryKind << false << false;
    // On the half paisa the last bits decide the paisa shown: such kinds are
    // summed from their lines until no fraction is left.
    QTest::newRow("fractions of a paisa") << true << QStringList() << kEveryKind << 0 << false << false;
    QTest::newRow("fractions edited away")
        << true
        << QStringList{"UPDATE sales_ledgers SET total_amount = ROUND(total_amount, 2)",
                       "UPDATE purchase_ledgers SET total_amount = 0.02 WHERE invoice_no = 'P2'",
                       "UPDATE business_payments_out SET amount = 250.25 WHERE party_or_head = 'Asha'",
                       "DELETE FROM business_payments_out WHERE party_or_head = 'Fan'",
                       "UPDATE office_expenditures SET amount = 30.01 WHERE amount = 30.005",
                       "UPDATE product_master SET opening_stock = 0 WHERE product_name = 'Dust'"}
        << kEveryKind << kEveryKind << false << false;
    QTest::newRow("amounts edited")
        << false << QStringList{"UPDATE sales_ledgers SET total_amount = total_amount + 0.7 WHERE invoice_no = 'INV-1'",
                       "UPDATE purchase_ledgers SET total_amount = 0.005 WHERE invoice_no = 'P1'",
                       "UPDATE business_payments_out SET amount = amount * 3 WHERE party_or_head = 'Tea'",
                       "UPDATE office_expenditures SET amount = 1.115 WHERE expense_name = 'Rent'",
                       "UPDATE product_master SET opening_stock = opening_stock - 12 WHERE product_name = 'Soap'",
                       "UPDATE product_master SET purchase_price = 7.77 WHERE product_name = 'Ink'"}
        << kEveryKind << (kEveryKind & ~(KeptPurchases | KeptExpenseVouchers)) << false << false;
    QTest::newRow("moved to another month, method, category, kind")
        << false << QStringList{"UPDATE sales_ledgers SET date = '2025-08-02', payment_method = 'Credit' "
                       "WHERE invoice_no = 'INV-2'",
                       "UPDATE sales_ledgers SET invoice_no = 'MEMO-5' WHERE invoice_no = 'INV-5'",
                       "UPDATE sales_ledgers SET invoice_no = 'INV-4', date = NULL WHERE invoice_no = 'MEMO-4'",
                       "UPDATE purchase_ledgers SET date = '2025-06-30', payment_method = NULL "
                       "WHERE invoice_no = 'P3'",
                       "UPDATE business_payments_out SET category = 'Receipt from Customer (Inward)', "
                       "payment_date = '2025-08' WHERE party_or_head = 'Fan'",
                       "UPDATE office_expenditures SET date = '2025-07-09' WHERE expense_name = 'Bulb'",
                       "UPDATE product_master SET id = 700 WHERE product_name = 'Soap'"}
        << kEveryKind << kEveryKind << false << false;
    QTest::newRow("lines removed")
        << false << QStringList{"DELETE FROM sales_ledgers WHERE invoice_no IN ('INV-1', 'INV-6')",
                       "DELETE FROM purchase_ledgers WHERE invoice_no = 'P4'",
                       "DELETE FROM business_payments_out WHERE category IS NULL",
                       "DELETE FROM office_expenditures WHERE expense_name IS NULL",
                       "DELETE FROM product_master WHERE product_name IN ('Ink', 'Dust')"}
        << kEveryKind << kEveryKind << false << false;
    QTest::newRow("every line removed")
        << false << QStringList{"DELETE FROM sales_ledgers", "DELETE FROM purchase_ledgers",
                       "DELETE FROM business_payments_out", "DELETE FROM office_expenditures",
                       "DELETE FROM product_master"}
        << kEveryKind << kEveryKind << false << false;
    QTest::newRow("posting rolled back")
        << false << QStringList{"BEGIN",
                       "INSERT INTO sales_ledgers (invoice_no, total_amount, date, payment_method) "
                       "VALUES ('INV-99', 5000, '2025-06-10', 'Cash')",
                       "UPDATE product_master SET opening_stock = 0 WHERE product_name = 'Soap'",
                       "INSERT INTO purchase_ledgers (invoice_no, total_amount, date, payment_method) "
                       "VALUES ('P99', 70, '2025-06-10', 'Cash')",
                       "DELETE FROM business_payments_out", "DELETE FROM office_expenditures", "ROLLBACK"}
        << kEveryKind << kEveryKind << false << false;
    // An older program's change drops a part: its figures are summed from
    // the lines until the next start makes the parts anew.
    QTest::newRow("part lost")
        << false << QStringList{"DROP TRIGGER sales_month_totals_line_added",
                       "INSERT INTO sales_ledgers (invoice_no, total_amount, date, payment_method) "
                       "VALUES ('INV-10', 99.99, '2025-06-10', 'Cash')",
                       "DROP TRIGGER stock_value_blocks_line_changed",
                       "UPDATE product_master SET opening_stock = 1 WHERE product_name = 'Pen'"}
        << (kEveryKind & ~(KeptSales | KeptStockValue)) << (kEveryKind & ~(KeptSales | KeptStockValue)) << false << true;
    QTest::newRow("part lost, next start")
        << false << QStringList{"DROP TRIGGER sales_month_totals_line_added",
                       "INSERT INTO sales_ledgers (invoice_no, total_amount, date, payment_method) "
                       "VALUES ('INV-10', 99.99, '2025-06-10', 'Cash')"}
        << kEveryKind << kEveryKind << true << false;
    // Another program's change to a kept table: the figure is compared with
    // its lines again before it is read, and made anew from them.
    QTest::newRow("kept total changed elsewhere")
        << false << QStringList{"UPDATE expense_month_totals SET paise = paise + 100000",
                       "UPDATE sales_month_totals SET lines = lines + 1 WHERE month = '2025-06'"}
        << kEveryKind << kEveryKind << false << true;
    QTest::newRow("kept table lost elsewhere")
        << false << QStringList{"DROP TABLE logbook_month_totals"}
        << (kEveryKind & ~KeptLogbook) << (kEveryKind & ~KeptLogbook) << false << true;
    QTest::newRow("totals lost, next start")
        << false << QStringList{"DROP TABLE logbook_month_totals", "DROP TABLE expense_month_totals"} << kEveryKind
        << kEveryKind << true << false;
}

// Whatever writes, edits or removes lines, each kept group holds what
// summing its lines gives, and every figure the statements and the
// dashboard show from the kept totals is the one they show summing every
// line.
void LedgerTotalsTest::keptTotalsFollowTheLines()
{
    QFETCH(bool, fractions);
    QFETCH(QStringList, changes);
    QFETCH(int, keptAfter);
    QFETCH(int, readAfter);
    QFETCH(bool, startAgain);
    QFETCH(bool, elsewhere);
    dropKeptTotals();
    addOlderLines(fractions);
    nextStart(*m_db); // the first start after the update sums them
    QCOMPARE(keptLedgerTotals(m_db->db()), kEveryKind);
    addLaterLines();
    for (const QString &change : changes)
        QVERIFY2(elsewhere ? m_db->execElsewhere(change) : m_db->exec(change), qPrintable(change));
    if (startAgain)
        nextStart(*m_db);
    QCOMPARE(keptLedgerTotals(m_db->db()), keptAfter);
    QCOMPARE(ledgerTotalsToRead(m_db->db()), readAfter);

    for (int i = 0; i < kKeptAgainstLines.size(); i += 2) {
        if (!(keptAfter & (1 << (i / 2))))
            continue;
        const QString kept = kKeptAgainstLines.at(i);
        const QString lines = kKeptAgainstLines.at(i + 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(kept, lines)).toInt(), 0);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(lines, kept)).toInt(), 0);
    }
    const QStringList fromKept = shownFigures();
    dropKeptTotals();
    QCOMPARE(fromKept, shownFigures());
}

// Summed month by month the cash sales are 3.6, summed by amount as the
// whole read does 3.5999999999999996; a debtor's 1.005 puts the total
// assets on the half paisa, where that decides the paisa shown. Always
// summed whole, such a balance takes the sheet's other figures from the
// lines too.
void LedgerTotalsTest::partyBalanceOnTheHalfPaisa()
{
    sale(*m_db, "INV-1", 0.1, "Cash", "2025-06-10");
    sale(*m_db, "INV-2", 0.3, "Cash", "2025-06-10");
    sale(*m_db, "INV-3", 0.7, "Cash", "2025-09-01");
    sale(*m_db, "INV-4", 0.2, "Cash", "2025-10-01");
    sale(*m_db, "INV-5", 2.3, "Cash", "2025-09-02");
    customer(*m_db, "Asha", 1.005);
    QCOMPARE(ledgerTotalsToRead(m_db->db()), kEveryKind);
    const QStringList fromKept = shownFigures();
    QCOMPARE(fromKept.at(6), QStringLiteral("\u20B9 4.60"));
    dropKeptTotals();
    QCOMPARE(fromKept, shownFigures());
}

// A backup from before the kept totals, restored over a book that keeps
// them: its own figures until the restart, and after it.
void LedgerTotalsTest::olderBackupRestored()
{
    dropKeptTotals();
    sale(*m_db, "INV-1", 1000.25, "Cash");
    purchase(*m_db, "P1", 400, "Credit (Udhaar)");
    logbook(*m_db, "Office Expense (Outward)", "Tea", 50);
    product(*m_db, "Soap", 10, 2.5);
    const QString backup = QDir(m_db->dir()).filePath(QStringLiteral("older.db"));
    QVERIFY(m_db->exec(QStringLiteral("VACUUM INTO '%1'").arg(backup)));

    nextStart(*m_db);
    sale(*m_db, "INV-2", 70000, "Cash");
    product(*m_db, "Oil", 100, 90);
    QCOMPARE(readProfitLoss().sales, 71000.25);

    QVERIFY(restoreDatabaseFrom(backup));
    QVERIFY(appDatabase().open()); // the restart
    QCOMPARE(keptLedgerTotals(m_db->db()), 0);
    const QStringList beforeStart = shownFigures();
    const ProfitLossFigures p = readProfitLoss();
    QCOMPARE(p.sales, 1000.25);
    QCOMPARE(p.closingStock, 25.0);
    QCOMPARE(readBalanceSheet().cash, 950.25);
    nextStart(*m_db);
    QCOMPARE(keptLedgerTotals(m_db->db()), kEveryKind);
    QCOMPARE(shownFigures(), beforeStart);
    QCOMPARE(readDashboardFigures().expenses, 50.0);
}

void LedgerTotalsTest::methodSumsInMethodOrder_data()
{
    QTest::addColumn<bool>("olderBuild");
    QTest::newRow("totals made by this build") << false;
    QTest::newRow("totals an older build kept") << true;
}

// The balance sheet's sums by method read the kept totals in method order
// from an index, with no sort of their own, and show what they showed.
void LedgerTotalsTest::methodSumsInMethodOrder()
{
    QFETCH(bool, olderBuild);
    addOlderLines(false);
    nextStart(*m_db);
    const QStringList withIndex = shownFigures();
    if (olderBuild) {
        QVERIFY(m_db->exec("DROP INDEX idx_sales_month_totals_method"));
        QVERIFY(m_db->exec("DROP INDEX idx_purchase_month_totals_method"));
        QCOMPARE(shownFigures(), withIndex);
        nextStart(*m_db);
    }
    for (const char *totals : {"sales_month_totals", "purchase_month_totals"}) {
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT payment_method, SUM(paise) FROM %1 "
                                      "WHERE payment_method IS NOT NULL GROUP BY payment_method")
                           .arg(QLatin1String(totals))));
        QStringList plan;
        while (q.next())
            plan << q.value(3).toString();
        QVERIFY2(plan.filter(QStringLiteral("TEMP B-TREE")).isEmpty(), qPrintable(plan.join(QLatin1Char('\n'))));
        QVERIFY2(plan.filter(QStringLiteral("COVERING INDEX")).size() == 1, qPrintable(plan.join(QLatin1Char('\n'))));
    }
    QCOMPARE(shownFigures(), withIndex);
}

void LedgerTotalsTest::oddLinesFoundAtOnce_data()
{
    methodSumsInMethodOrder_data();
}

// Whether a kept table holds an amount that is not whole paise is read from
// the index of those groups alone, in totals kept by an older build too.
void LedgerTotalsTest::oddLinesFoundAtOnce()
{
    QFETCH(bool, olderBuild);
    addOlderLines(false);
    nextStart(*m_db);
    const QStringList kept = kKeptTables
                             + QStringList{"sales_flow_totals", "purchase_flow_totals", "logbook_flow_totals",
                                           "expense_flow_totals"};
    if (olderBuild) {
        for (const QString &table : kept)
            QVERIFY(m_db->exec(QStringLiteral("DROP INDEX idx_%1_odd").arg(table)));
        nextStart(*m_db);
    }
    for (const QString &table : kept) {
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT EXISTS (SELECT 1 FROM %1 WHERE odd_lines > 0)")
                           .arg(table)));
        QStringList plan;
        while (q.next())
            plan << q.value(3).toString();
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(QStringLiteral("INDEX idx_%1_odd").arg(table)),
                 qPrintable(table + QLatin1Char('\n') + plan.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(LedgerTotalsTest)
#include "tst_ledgertotals.moc"
