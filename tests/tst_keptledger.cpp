/*
 * Checks that the sums kept beside the ledgers stay equal to what the ledger lines give, whoever
 * writes to the book. init() opens a new book and makes the kept figures while its ledgers are
 * empty; fillBook() then writes the lines, and a test either posts more through the program's own
 * connection or damages the book through execElsewhere(). KeptFigures::compare() judges the sums
 * against the lines, and shownFigures() judges what the pages would show. Which sums may be read
 * is state held by KeptFigures, outside the test object, so prepareKeptFigures() has to run for
 * each new book.
 */
#include "analytics/dashboardfigures.h"
#include "app/startup.h"
#include "books/keptregistry.h"
#include "books/ledgertotals.h"
#include "books/money.h"
#include "core/keptfigures.h"
#include "finance/cashflowstatement.h"
#include "finance/expensevouchers.h"
#include "finance/financialstatements.h"
#include "payments/paymentlogbook.h"
#include "salesfixture.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include <QtTest>

#include <memory>

namespace {

// The mask ledgerTotalsToRead() gives when every kind of sum may be read. The tests ask for
// equality with it, so a single kind falling back to its rows fails them.
const int kEveryKind = KeptSales | KeptPurchases | KeptLogbook | KeptExpenseVouchers | KeptStockValue;

QStringList ledgerFigureNames()
{
    QStringList names;
    for (const KeptFigure &figure : ledgerTotalFigures())
        names << figure.name;
    return names;
}

// Every figure the pages show from the ledgers' kept sums, as they show it.
QStringList shownFigures()
{
    const ProfitLossFigures p = readProfitLoss();
    const BalanceSheetFigures b = readBalanceSheet();
    const DashboardFigures d = readDashboardFigures();
    const CashFlowTotals c = CashFlowReader(kCashFlowAllMethods).totals();
    const ExpenseRegisterTotals e = loadExpenseRegisterTotals();
    const LogbookSummary l = loadLogbookSummary();
    QStringList texts;
    // p.sales has to stay first, since damageFromElsewhereShowsTheRows() checks first() against a
    // known total. The line counts follow the amounts because a sum can be right while its number
    // of lines is wrong.
    for (double amount : {p.sales, p.purchases, p.closingStock, p.officePayments, p.officeVouchers, b.cash,
                          d.sales, d.purchases, d.expenses, d.stockValue, c.summary.cashIn, c.summary.cashOut,
                          c.summary.bankIn, c.summary.bankOut, e.total, l.outward, l.supplierPaid,
                          l.customerReceived})
        texts << formatCurrencyAccounting(amount);
    texts << QString::number(c.rows) << QString::number(e.count) << QString::number(l.count);
    return texts;
}

} // namespace

class KeptLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void figuresAgreeAfterPostings_data();
    void figuresAgreeAfterPostings();
    void damageFromElsewhereShowsTheRows_data();
    void damageFromElsewhereShowsTheRows();
    void bookOfAnEarlierBuild();

private:
    void fillBook();
    void post(const QString &posting);
    std::unique_ptr<TestDatabase> m_db;
    int m_customer = 0;
    int m_product = 0;
};

void KeptLedgerTest::init()
{
    // The ledger tables must exist before prepareKeptFigures(), as SQLite puts no trigger on a
    // missing table. The lines come later, in fillBook(), so the sums start from nothing and are
    // carried forward line by line.
    m_db = std::make_unique<TestDatabase>();
    ensureGstProductTable();
    StatementsFixture::createLogbook(*m_db);
    ensureExpenseTables();
    ensureSalaryHistoryTables();
    QString error;
    QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    m_customer = SalesFixture::addCustomer(QStringLiteral("Asha"));
    m_product = SalesFixture::addProduct(SalesFixture::Product());
    QVERIFY(m_customer > 0 && m_product > 0);
}

void KeptLedgerTest::cleanup()
{
    // Assigning in init() would build the new book before letting go of the old one, so the old
    // one is dropped here first.
    m_db.reset();
}

// Sales of 14278.00 in all, two of them on credit, with a purchase, the
// logbook, vouchers and salaries beside them.
void KeptLedgerTest::fillBook()
{
    using namespace StatementsFixture;
    const TestDatabase &db = *m_db;
    sale(db, "INV-1", 10000, "Cash", "2025-04-02");
    sale(db, "INV-2", 4000, "Credit (Udhaar)", "2025-05-10");
    sale(db, "INV-3", 200.5, "Bank / UPI / Online", "2025-05-11");
    sale(db, "INV-4", 77.5, "Credit (Udhaar)", "2025-06-01");
    // This 120 is not part of the 14278.00, which is 10000 + 4000 + 200.50 + 77.50 from the four
    // INV sales.
    sale(db, "MEMO-1", 120, "Cash", "2025-06-02");
    purchase(db, "P1", 3000, "Cash", "2025-04-05");
    logbook(db, "Office Expense (Outward)", "Tea", 45.25, "Cash", "2025-05-03");
    logbook(db, "Receipt from Customer (Inward)", "Asha", 800, "Bank", "2025-05-04");
    voucher(db, "Rent", 1500, "Cash Drawer Account", "2025-05-01");
    salary(db, 9000, QStringLiteral("2025-05-31"));
    salary(db, 9100, QVariant());
}

// Does one posting by its name in the data tables. A failing QVERIFY returns from this helper
// alone: the failure is recorded, but the caller's loop goes on to the next posting.
void KeptLedgerTest::post(const QString &posting)
{
    using namespace StatementsFixture;
    const TestDatabase &db = *m_db;
    if (posting == QLatin1String("sale")) {
        QVERIFY(postGstSale(SalesFixture::soapSale(m_customer, m_product, QDate(2025, 6, 9))).ok());
    } else if (posting == QLatin1String("sale dated back")) {
        QVERIFY(postGstSale(SalesFixture::soapSale(m_customer, m_product, QDate(2019, 1, 5))).ok());
    } else if (posting == QLatin1String("memo")) {
        sale(db, "MEMO-2", 35.75, "Cash", "2025-06-12");
    } else if (posting == QLatin1String("sale dated as a BLOB")) {
        // One line arrives with a BLOB date and INV-3 has its date turned into one, so both adding
        // and changing a line are covered. The bytes are those of the text, yet SQLite holds a
        // BLOB and a text to be unequal.
        QVERIFY(db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                        "VALUES ('INV-5', 0, 300, CAST('2025-06-03' AS BLOB), 'Cash')"));
        QVERIFY(db.exec("UPDATE sales_ledgers SET date = CAST(date AS BLOB) WHERE invoice_no = 'INV-3'"));
    } else if (posting == QLatin1String("sale edited")) {
        // Amount, method and date change in one statement, so the sale leaves April and Cash for
        // July and Card: 10000.00 has to come off one group and 10001.25 go onto another.
        QVERIFY(db.exec("UPDATE sales_ledgers SET total_amount = 10001.25, payment_method = 'Card', "
                        "date = '2025-07-01' WHERE invoice_no = 'INV-1'"));
    } else if (posting == QLatin1String("sale removed")) {
        QVERIFY(db.exec("DELETE FROM sales_ledgers WHERE invoice_no = 'INV-2'"));
    } else if (posting == QLatin1String("purchase")) {
        purchase(db, "P2", 640.4, "Credit", "2025-06-20");
    } else if (posting == QLatin1String("expense voucher")) {
        const ExpenseVoucherResult saved = saveExpenseVoucher(
            {QDate(2025, 7, 3), "Office Rent", "Landlord", "2500.40", "Cash Drawer Account", QString()});
        QCOMPARE(saved.outcome, ExpenseVoucherResult::Saved);
    } else if (posting == QLatin1String("payment")) {
        logbook(db, "Payment to Supplier (Outward)", "Ravi", 1200, "Cheque", "2025-06-15");
    } else if (posting == QLatin1String("salary released")) {
        QVERIFY(db.exec("UPDATE staff_salary_vouchers SET processed_date = '2025-06-30' WHERE processed_date IS NULL"));
    } else if (posting == QLatin1String("stock counted")) {
        QVERIFY(db.exec("UPDATE product_master SET opening_stock = 4, purchase_price = 41.5"));
    } else {
        // A misspelt name in a data row fails here instead of passing as a posting that did
        // nothing.
        QFAIL(qPrintable(posting));
    }
}

void KeptLedgerTest::figuresAgreeAfterPostings_data()
{
    QTest::addColumn<QStringList>("postings");
    QTest::newRow("as kept at start-up") << QStringList();
    QTest::newRow("sales") << QStringList{"sale", "memo", "sale dated back", "sale dated as a BLOB"};
    QTest::newRow("sales edited and removed") << QStringList{"sale edited", "sale removed"};
    QTest::newRow("purchase, voucher, payment, salary")
        << QStringList{"purchase", "expense voucher", "payment", "salary released"};
    QTest::newRow("stock") << QStringList{"stock counted", "sale"};
}

// Whatever the postings, each of the ledgers' figures holds what its lines
// give, and stays ready to be read.
void KeptLedgerTest::figuresAgreeAfterPostings()
{
    QFETCH(QStringList, postings);
    fillBook();
    for (const QString &posting : postings)
        post(posting);
    // Compared before the totals are asked for below, so the sums are judged as the postings left
    // them.
    for (const QString &name : ledgerFigureNames()) {
        const KeptFigure *figure = KeptFigures::find(name);
        QVERIFY2(figure, qPrintable(name));
        QString detail;
        QVERIFY2(KeptFigures::compare(m_db->db(), *figure, &detail) == KeptFigures::Agreement::Agrees,
                 qPrintable(name + QStringLiteral(": ") + detail));
        QVERIFY2(KeptFigures::ready(name), qPrintable(name));
    }
    QCOMPARE(ledgerTotalsToRead(m_db->db()), kEveryKind);
    QVERIFY(cashFlowTotalsToRead(m_db->db()));
}

void KeptLedgerTest::damageFromElsewhereShowsTheRows_data()
{
    QTest::addColumn<QStringList>("damage");
    // The whole history's sales read 14276.00 where the lines hold 14278.00.
    QTest::newRow("a kept sales total two rupees short")
        << QStringList{"UPDATE sales_month_totals SET paise = paise - 200 WHERE month = '2025-04' AND gst_invoice"};
    // The first row claims one sale of 500.00 in September 2025, a month in which fillBook() has
    // none, so a comparison going only by the months of the lines would pass it over.
    QTest::newRow("a row added to the kept tables")
        << QStringList{"INSERT INTO sales_month_totals VALUES ('2025-09', 'Cash', 1, 1, 0, 50000)",
                       "INSERT INTO stock_value_blocks VALUES (7, 1, 0, 99900)",
                       "INSERT INTO sales_flow_totals VALUES ('Cash', '2025-09', 1, 0, 50000)"};
    QTest::newRow("other kinds' sums a paisa off")
        << QStringList{"UPDATE purchase_month_totals SET paise = paise + 1",
                       "UPDATE logbook_month_totals SET lines = lines + 1",
                       "UPDATE expense_month_totals SET paise = paise - 1",
                       "UPDATE salary_flow_totals SET paise = paise + 100",
                       "UPDATE logbook_flow_totals SET paise = paise + 1"};
    // No delete trigger fires for the row replaced: the sale is counted twice
    // where the kept sums are trusted.
    QTest::newRow("a sale replaced as it was")
        << QStringList{"INSERT OR REPLACE INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, "
                       "payment_method) SELECT id, invoice_no, customer_id, total_amount, date, payment_method "
                       "FROM sales_ledgers WHERE invoice_no = 'INV-1'"};
    QTest::newRow("a sale's date stored as a BLOB")
        << QStringList{"UPDATE sales_ledgers SET date = CAST(date AS BLOB) WHERE invoice_no = 'INV-2'"};
}

// Another program's write to the book is compared before the kept sums are
// read again: what the pages show is what their rows give, and the kept
// sums, made anew, are what they read.
void KeptLedgerTest::damageFromElsewhereShowsTheRows()
{
    QFETCH(QStringList, damage);
    fillBook();
    KeptFigures::forgetAll(); // every page reads its rows
    QCOMPARE(ledgerTotalsToRead(m_db->db()), 0);
    const QStringList fromRows = shownFigures();
    // Ties the yardstick to a total worked out by hand, so that two readings which are equal but
    // wrong cannot pass.
    QCOMPARE(fromRows.first(), QStringLiteral("\u20B9 14,278.00"));
    QString error;
    QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    QCOMPARE(ledgerTotalsToRead(m_db->db()), kEveryKind);

    // Triggers belong to the database file, so they fire for this other connection too. For the
    // replaced INV-1 the insert adds 10000.00 again with nothing taken off: 24278.00 kept against
    // 14278.00 in the lines.
    for (const QString &sql : damage)
        QVERIFY2(m_db->execElsewhere(sql), qPrintable(sql));
    // Nothing here prepares the figures again after the damage: the readers have to notice the
    // foreign write themselves. The mask checked next shows that the sums are in use again, not
    // given up for the rows.
    QCOMPARE(shownFigures(), fromRows);
    QCOMPARE(ledgerTotalsToRead(m_db->db()), kEveryKind);
    QVERIFY(cashFlowTotalsToRead(m_db->db()));
}

// A book holding month totals of another shape, summed again by their
// triggers, and whole-history sums kept from them by triggers of their own.
// The next start leaves only the declared figures, and a sale then posts and
// is counted once.
void KeptLedgerTest::bookOfAnEarlierBuild()
{
    fillBook();
    // The first trigger sits on sales_ledgers, so dropping sales_month_totals would not take it
    // along, and its name has to be free for the new one. The two triggers made here form a chain:
    // a sale inserts into sales_month_totals, and that insert updates sales_all_totals.
    const QStringList earlier = {
        "DROP TRIGGER sales_month_totals_line_added",
        "DROP TABLE sales_month_totals",
        "CREATE TABLE sales_month_totals (month, payment_method, gst_invoice, lines, odd_lines, total_amount)",
        "INSERT INTO sales_month_totals VALUES ('2025-04', 'Cash', 1, 1, 0, 10000.0)",
        "CREATE INDEX idx_sales_month_totals_method ON sales_month_totals(payment_method, total_amount)",
        "CREATE TRIGGER sales_month_totals_line_added AFTER INSERT ON sales_ledgers BEGIN "
        "INSERT INTO sales_month_totals VALUES (substr(NEW.date,1,7), NEW.payment_method, 1, 1, 0, "
        "NEW.total_amount); END",
        "CREATE TABLE sales_all_totals (payment_method, gst_invoice, lines, odd_lines, paise, total_amount)",
        "CREATE INDEX idx_sales_all_totals_group ON sales_all_totals(payment_method, gst_invoice)",
        "CREATE TRIGGER sales_all_totals_month_added AFTER INSERT ON sales_month_totals BEGIN "
        "UPDATE sales_all_totals SET lines = lines + NEW.lines, total_amount = total_amount + NEW.total_amount; END",
    };
    for (const QString &sql : earlier)
        QVERIFY2(m_db->execElsewhere(sql), qPrintable(sql));
    QVERIFY(!(ledgerTotalsToRead(m_db->db()) & KeptSales));

    QString error;
    QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'sales_all_totals%' "
                          "OR name = 'idx_sales_all_totals_group'")
                 .toInt(),
             0);
    // A leftover trigger naming a table that is gone would make SQLite refuse the insert, so ok()
    // also shows that the chain is broken.
    QVERIFY(postGstSale(SalesFixture::soapSale(m_customer, m_product, QDate(2025, 6, 9))).ok());
    QCOMPARE(KeptFigures::compare(m_db->db(), *KeptFigures::find(QStringLiteral("sales_month_totals"))),
             KeptFigures::Agreement::Agrees);
    QCOMPARE(ledgerTotalsToRead(m_db->db()), kEveryKind);
    // 14278.00 from fillBook() and 59.00 from this sale; counted twice, the sale would bring it to
    // 14396.00.
    QCOMPARE(readProfitLoss().sales, 14337.0);
}

QTEST_MAIN(KeptLedgerTest)
#include "tst_keptledger.moc"
