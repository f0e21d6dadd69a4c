/*
 * Checks the customer account report: its cards, sales lines, receipts, product summary and
 * running ledger, computed from the stored sales, receipts, credit notes and balance. The report
 * has two readers, loadCustomerAccount for the whole account and CustomerAccountPages for a part
 * at a time, and load() compares the two whenever a test reads an account. Figures are held in
 * whole paise, while rows hold the text shown. Tests write rows through AccountBooks or, for oddly
 * stored data, by plain SQL, and init gives every data row a new database. The last tests also
 * compare the report with the customer communication figures.
 */
#include "books/money.h"
#include "customeraccountfixture.h"
#include "customers/customeraccount.h"
#include "customers/customercommunication.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

// The static helpers hold the comparison that the slots share. A slot that calls load() therefore
// also tests the paged reader, even where its own checks speak of nothing but the whole read.
class CustomerAccountTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void probesInAnyLetterCase();
    void missingTablesReadAsNothing();
    void linesWithoutQuantityOrTotal();
    void creditTest_data();
    void creditTest();
    void displayDate_data();
    void displayDate();
    void salesLines_data();
    void salesLines();
    void salesHistoryListsInvoicesOnce();
    void oddlyStoredSalesAgree_data();
    void oddlyStoredSalesAgree();
    void productFilterNarrowsLinesAndTotalSalesOnly();
    void productSummary();
    void productCountFollowsTheTrimmedNames_data();
    void productCountFollowsTheTrimmedNames();
    void receipts();
    void opening_data();
    void opening();
    void creditMemoOfThePeriodStaysOutstanding();
    void bankSaleChangesNeitherOpeningNorOutstanding();
    void twoNotesOnOneInvoiceBothCount();
    void ledgerSameDayOrder();
    void ledgerWithoutMovements();
    void ledgerFirstPageOfDaysStoredApart();
    void ledgerReadOnAfterAPosting();
    void figuresOfThePart();
    void repeatedNumbersSendTheAccountWhole_data();
    void repeatedNumbersSendTheAccountWhole();
    void cardsOfOddAmountsAgree_data();
    void cardsOfOddAmountsAgree();
    void customerChoicesAndHeader();
    void amountsAsTheRowsReadThem_data();
    void amountsAsTheRowsReadThem();
    void oneStoredAmountReadAlike_data();
    void oneStoredAmountReadAlike();

private:
    // Rupees as the paise the figures hold.
    static qint64 rupees(double amount) { return qRound64(amount * 100); }
    // Keeps the shown text and drops the amount flag, so tests can compare a row with a plain
    // list. The flag needs a check of its own.
    static QStringList texts(const AccountRow &row)
    {
        QStringList out;
        for (const AccountCell &c : row)
            out << c.text;
        return out;
    }
    // A failing check inside pagesAgree leaves that helper and not the calling test: the failure
    // is recorded and the test goes on with the whole read. A page size of 1 puts a page boundary
    // between any two rows, where a paged read is most likely to lose or repeat one.
    static CustomerAccount load(int customer, const QString &from, const QString &to,
                                const QString &filter = QString())
    {
        AccountPeriod p;
        p.customerId = customer;
        p.from = from;
        p.to = to;
        p.productFilter = filter;
        const CustomerAccount whole = loadCustomerAccount(p);
        // Every account a test reads is also read the way the report page
        // reads it, a row at a time, and must agree to the row and paisa.
        pagesAgree(p, whole, 1);
        return whole;
    }
    static void pagesAgree(const AccountPeriod &period, const CustomerAccount &whole, int pageRows);
    static void sameRows(const char *list, const AccountRows &shown, const AccountRows &expected);

    // Declared ahead of m_books, which is built on it. Members are destroyed in reverse order, so
    // the books also go first when the test object itself is destroyed.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<AccountBooks> m_books;
};

// Compares two lists by size, then text, then amount flag. The list name and row number go into
// the message because the same helper serves four lists.
void CustomerAccountTest::sameRows(const char *list, const AccountRows &shown, const AccountRows &expected)
{
    // Has to come first: it returns on a difference, so the loop below cannot index past the end
    // of the shorter list.
    QVERIFY2(shown.size() == expected.size(),
             qPrintable(QStringLiteral("%1: %2 rows, the whole read %3")
                            .arg(QLatin1String(list)).arg(shown.size()).arg(expected.size())));
    for (qsizetype r = 0; r < expected.size(); ++r) {
        const AccountRow a = shown.at(r);
        const AccountRow b = expected.at(r);
        QVERIFY2(texts(a) == texts(b), qPrintable(QStringLiteral("%1 row %2: %3 | %4")
                                                      .arg(QLatin1String(list)).arg(r)
                                                      .arg(texts(a).join(u'|'), texts(b).join(u'|'))));
        // The texts were found equal just above, so both rows have the same number of cells and
        // the index is valid for either.
        for (int c = 0; c < b.size(); ++c)
            QCOMPARE(a.at(c).amount, b.at(c).amount);
    }
}

// Reads the same period through the pages and holds it against the whole read: first the figures
// and counts, which are there before a row is fetched, then the rows of the four tables.
void CustomerAccountTest::pagesAgree(const AccountPeriod &period, const CustomerAccount &whole, int pageRows)
{
    CustomerAccountPages pages(period);
    const CustomerAccount &f = pages.figures();
    QCOMPARE(f.salesPaise, whole.salesPaise);
    QCOMPARE(f.receivedPaise, whole.receivedPaise);
    QCOMPARE(f.returnsPaise, whole.returnsPaise);
    QCOMPARE(f.creditPaise, whole.creditPaise);
    QCOMPARE(f.openingPaise, whole.openingPaise);
    QCOMPARE(f.outstandingPaise, whole.outstandingPaise);
    // The counts are known before the rows are read.
    QCOMPARE(pages.total(AccountTable::Sales), whole.salesHistory.size());
    QCOMPARE(pages.total(AccountTable::Payments), whole.paymentHistory.size());
    QCOMPARE(pages.total(AccountTable::Ledger), whole.ledger.size());
    QCOMPARE(pages.total(AccountTable::Products), whole.productSummary.size());
    for (AccountTable t : {AccountTable::Sales, AccountTable::Payments, AccountTable::Ledger, AccountTable::Products}) {
        // Fetches until the table reports its end. A list whose length is an exact multiple of the
        // page size may need one more read that adds nothing.
        while (!pages.atEnd(t)) {
            // The size before the fetch shows whether it made progress. A fetch that adds nothing
            // short of the end fails the check and leaves the function, so the loop cannot run for
            // ever.
            const qsizetype before = pages.rows(t).size();
            pages.fetch(t, pageRows);
            // Only the read that finds the list's end adds nothing.
            QVERIFY(pages.rows(t).size() > before || pages.atEnd(t));
        }
    }
    // Compared after the four tables are read to the end, so rows fetched for one table cannot
    // have disturbed those of another unnoticed.
    sameRows("sales", pages.rows(AccountTable::Sales), whole.salesHistory);
    sameRows("payments", pages.rows(AccountTable::Payments), AccountRows(whole.paymentHistory));
    sameRows("ledger", pages.rows(AccountTable::Ledger), AccountRows(whole.ledger));
    sameRows("products", pages.rows(AccountTable::Products), AccountRows(whole.productSummary));
}

// Order matters: the books are built on the database object, so it has to exist first.
void CustomerAccountTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_books.reset(new AccountBooks{*m_db});
}

// The reverse of init: the books are dropped while the database they were built on is still there.
void CustomerAccountTest::cleanup()
{
    m_books.reset();
    m_db.reset();
}

// Table and column names are looked up without regard to letter case and from several candidate
// names. The rows written under the other names must come out like those of a current file.
void CustomerAccountTest::probesInAnyLetterCase()
{
    // An older file spelling its tables and columns in capitals, with the
    // second names of the candidate lists.
    m_db->exec("DROP TABLE sales_ledgers");
    m_db->exec("DROP TABLE invoice_items_history");
    m_db->exec("DROP TABLE payment_records");
    // Invoice_Number and Payment_Mode stand in for the invoice_no and payment_method that other
    // tests use in this table.
    QVERIFY(m_db->exec("CREATE TABLE Sales_Ledgers (ID INTEGER PRIMARY KEY, Invoice_Number TEXT, "
                       "Customer_ID INTEGER, Total_Amount REAL, DATE TEXT, Payment_Mode TEXT)"));
    // Here the invoice, product, HSN, quantity, rate and total columns go by their other names,
    // and there are no GST columns.
    QVERIFY(m_db->exec("CREATE TABLE INVOICE_ITEMS_HISTORY (ID INTEGER PRIMARY KEY, INVOICE TEXT, "
                       "Item_Name TEXT, HSN_Code TEXT, Quantity REAL, Price REAL, Line_Total REAL)"));
    // Receipt_Number, Mode and Narration take the place of receipt_no, payment_mode and remarks.
    QVERIFY(m_db->exec("CREATE TABLE Payment_Records (ID INTEGER PRIMARY KEY, DATE TEXT, Customer_ID INTEGER, "
                       "Receipt_Number TEXT, Party_Type TEXT, AMOUNT REAL, Mode TEXT, Narration TEXT)"));
    const int c = m_books->customer("Meena Stores", 0);
    QVERIFY(m_db->exec("INSERT INTO Sales_Ledgers (Invoice_Number, Customer_ID, Total_Amount, DATE, Payment_Mode) "
                       "VALUES ('INV-2025-0001', ?, 300, '2025-05-02', 'Credit (Udhaar)')", {c}));
    QVERIFY(m_db->exec("INSERT INTO INVOICE_ITEMS_HISTORY (INVOICE, Item_Name, HSN_Code, Quantity, Price, "
                       "Line_Total) VALUES ('INV-2025-0001', 'Toor Dal', '0713', 2, 150, 300)"));
    QVERIFY(m_db->exec("INSERT INTO Payment_Records (DATE, Customer_ID, Receipt_Number, Party_Type, AMOUNT, Mode, "
                       "Narration) VALUES ('2025-05-03', ?, 'REC-0001', 'Customer', 100, 'Cash', 'part')", {c}));

    const CustomerAccount a = load(c, "2025-04-01", "2025-05-31");
    QCOMPARE(a.salesHistory.size(), 1);
    // Shows the twelve cells of a sales row, which other tests reach by index: date, number,
    // product, HSN, quantity, rate, taxable value, GST rate, GST, total, tax type, payment method.
    // Without GST columns the rate is a dash, the GST zero, and the taxable value is the stored
    // 300.00.
    QCOMPARE(texts(a.salesHistory.first()),
             QStringList({"02-05-2025", "INV-2025-0001", "Toor Dal", "0713", "2", formatCurrency(150),
                          formatCurrency(300), "-", formatCurrency(0), formatCurrency(300), "Exclusive",
                          "Credit (Udhaar)"}));
    QCOMPARE(a.paymentHistory.size(), 1);
    QCOMPARE(texts(a.paymentHistory.first()),
             QStringList({"03-05-2025", "REC-0001", formatCurrency(100), "Cash", "part"}));
    QCOMPARE(a.productSummary.size(), 1);
    QCOMPARE(a.creditPaise, rupees(300.0));
    // The sale and the receipt. The opening line is written just for a period without movements,
    // so it does not add a third.
    QCOMPARE(a.ledger.size(), 2);
}

// Tables or columns that are not there count as having no rows, and the rest of the account is
// still worked out.
void CustomerAccountTest::missingTablesReadAsNothing()
{
    // A fresh file: payment_records still without customer_id, no credit notes.
    const int c = m_books->customer("Asha", 120);
    m_books->sale(c, "INV-2025-0001", "2025-06-01", 80, "Cash");
    // Declared outside the block so that it outlives the log capture, which ends with the block.
    CustomerAccount a;
    {
        LogCapture log;
        a = load(c, "2025-04-01", "2025-06-30");
        // Reading must be silent: a table that is not there is expected in a new file and must not
        // be logged as a failed query.
        QVERIFY(log.lines.isEmpty());
    }
    QCOMPARE(a.paymentHistory.size(), 0);
    QCOMPARE(a.returnsPaise, rupees(0.0));
    QCOMPARE(a.openingPaise, rupees(120.0));
    // The cash sale of 80.00 does not touch what the customer owes, so the outstanding amount
    // stays at the opening 120.00.
    QCOMPARE(a.outstandingPaise, rupees(120.0));
    QCOMPARE(a.salesHistory.size(), 1); // no item lines: the fallback row
    QCOMPARE(a.salesHistory.first().at(2).text, QStringLiteral("N/A"));

    // Takes away the sales and the customers as well. The id then has no stored balance, which
    // reads as zero.
    m_db->exec("DROP TABLE sales_ledgers");
    m_db->exec("DROP TABLE customers");
    const CustomerAccount none = load(c, "2025-04-01", "2025-06-30");
    QCOMPARE(none.salesHistory.size(), 0);
    QCOMPARE(none.openingPaise, rupees(0.0));
    QCOMPARE(none.ledger.size(), 1); // the opening line alone
    QCOMPARE(none.ledger.first().at(1).text, QStringLiteral("Opening Balance / No transactions"));
}

// An older file whose item lines hold only their number and product: the
// summary lists the products with nothing summed, read whole and in pages.
void CustomerAccountTest::linesWithoutQuantityOrTotal()
{
    m_db->exec("DROP TABLE invoice_items_history");
    QVERIFY(m_db->exec("CREATE TABLE invoice_items_history (id INTEGER PRIMARY KEY, invoice_no TEXT, product_name TEXT)"));
    const int c = m_books->customer("Old File", 0);
    // The sale itself has an amount of 300.00, but it is not spread over the item lines, so the
    // summary's sums stay at zero.
    m_books->sale(c, "INV-2025-0001", "2025-05-02", 300);
    QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name) VALUES ('INV-2025-0001', 'Tea'), "
                       "('INV-2025-0001', 'Salt')"));
    const CustomerAccount a = load(c, "2025-05-01", "2025-05-31");
    QCOMPARE(a.productSummary.size(), 2);
    // Products are listed by name, so Salt comes before Tea although it was written second. The
    // date is that of the sale, as the line has none.
    QCOMPARE(texts(a.productSummary.first()), QStringList({"Salt", "0", formatCurrency(0), "02-05-2025"}));
    QCOMPARE(a.salesHistory.size(), 2);
}

// In the rows marked true the method holds the word credit in some letter case. Udhaar alone, or
// words that speak of a payment due, do not make a credit sale.
void CustomerAccountTest::creditTest_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("credit");
    QTest::newRow("credit udhaar") << "Credit (Udhaar)" << true;
    QTest::newRow("capitals") << "CREDIT" << true;
    QTest::newRow("lower case") << "credit sale" << true;
    QTest::newRow("blank") << "  " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("udhaar alone") << "Udhaar" << false;
    QTest::newRow("payment due") << "Payment Due" << false;
    QTest::newRow("overdue") << "Overdue" << false;
    QTest::newRow("cash") << "Cash" << false;
    QTest::newRow("bank") << "Bank / UPI / Online" << false;
}

void CustomerAccountTest::creditTest()
{
    QFETCH(QString, method);
    QFETCH(bool, credit);
    // The stored balance follows the sale postings: raised only for a credit sale.
    const int c = m_books->customer("Ravi", 100);
    // Written by plain SQL because the books' own sale also moves the stored balance. The test
    // does that itself below, so the expected method decides it and not the fixture.
    m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
               "VALUES ('INV-2025-0007', ?, 500, '2025-07-01', ?)",
               {c, method});
    if (credit)
        m_db->exec("UPDATE customers SET opening_balance = opening_balance + 500 WHERE id = ?", {c});

    // The opening is the stored balance with the period's credit sales taken back: 600 - 500 = 100
    // for a credit sale, and 100 with nothing to take back otherwise. Treating a method wrongly
    // would shift it by 500.
    const CustomerAccount a = load(c, "2025-07-01", "2025-07-31");
    QCOMPARE(a.openingPaise, rupees(100.0));
    QCOMPARE(a.creditPaise, rupees(credit ? 500.0 : 0.0));
    QCOMPARE(a.outstandingPaise, rupees(credit ? 600.0 : 100.0));
    QCOMPARE(a.salesPaise, rupees(500.0)); // every method counts in TOTAL SALES
    // A sale that is not on credit makes no ledger line, so the ledger falls back to its single
    // opening line.
    QCOMPARE(a.ledger.first().at(1).text,
             credit ? QStringLiteral("Sales Invoice INV-2025-0007") : QStringLiteral("Opening Balance / No transactions"));
}

void CustomerAccountTest::displayDate_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    // The 9th of November is used throughout because day and month differ and are both valid
    // months: a swapped reading gives 11-09-2025 and fails.
    QTest::newRow("iso") << QVariant("2025-11-09") << "09-11-2025";
    QTest::newRow("dashes") << QVariant("09-11-2025") << "09-11-2025";
    QTest::newRow("slashes") << QVariant("09/11/2025") << "09-11-2025";
    QTest::newRow("year first slashes") << QVariant("2025/11/09") << "09-11-2025";
    // The time after the day is dropped.
    QTest::newRow("with time") << QVariant("2025-11-09 18:05:00") << "09-11-2025";
    // Text that is no date is shown as it stands, without the blanks around it, rather than being
    // replaced by a dash.
    QTest::newRow("no date") << QVariant(" Nov 2025 ") << "Nov 2025";
    QTest::newRow("blank") << QVariant("   ") << "-";
    QTest::newRow("null") << QVariant() << "-";
}

void CustomerAccountTest::displayDate()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QCOMPARE(accountDisplayDate(value), shown);
}

// An empty line list means a sale without item lines. The sale's own amount is 2625.00 in every
// row, so Total Sales stays the same however the line was stored.
void CustomerAccountTest::salesLines_data()
{
    QTest::addColumn<bool>("gstColumns");
    QTest::addColumn<QVariantList>("line"); // qty, rate, taxable, gst, gst rate, stored total; empty: no line
    QTest::addColumn<QStringList>("shown"); // Qty .. Tax Type
    QTest::addColumn<double>("totalSales");

    const auto f = [](double v) { return formatCurrency(v); };
    // 2 x 1250.00 is 2500.00, and 5 % of it is 125.00, so stored total and recomputed total agree.
    QTest::newRow("2 x 1,250.00 at 5 %")
        << true << QVariantList{2, 1250.0, 2500.0, 125.0, 5.0, 2625.0}
        << QStringList{"2", f(1250), f(2500), "5.00%", f(125), f(2625), "Exclusive"} << 2625.0;
    // The row's total is taxable value plus GST, 1000 + 180 = 1180, and not the stored 1100.
    QTest::newRow("stored total unlike taxable + GST")
        << true << QVariantList{1, 1000.0, 1000.0, 180.0, 18.0, 1100.0}
        << QStringList{"1", f(1000), f(1000), "18.00%", f(180), f(1180), "Exclusive"} << 2625.0;
    // With no taxable column to read, the stored line total of 500.00 serves as both taxable value
    // and total.
    QTest::newRow("no GST columns")
        << false << QVariantList{5, 100.0, 0.0, 0.0, 0.0, 500.0}
        << QStringList{"5", f(100), f(500), "-", f(0), f(500), "Exclusive"} << 2625.0;
    // The columns exist but hold zeros, as in lines written before they were added. A zero taxable
    // value must fall back to the stored 640.00 and not be shown as it is.
    QTest::newRow("saved before the GST columns")
        << true << QVariantList{4, 160.0, 0.0, 0.0, 0.0, 640.0}
        << QStringList{"4", f(160), f(640), "-", f(0), f(640), "Exclusive"} << 2625.0;
    // A quantity or GST rate of zero becomes a dash, while money cells show a zero amount.
    QTest::newRow("nothing stored")
        << true << QVariantList{0, 0.0, 0.0, 0.0, 0.0, 0.0}
        << QStringList{"-", f(0), f(0), "-", f(0), f(0), "Exclusive"} << 2625.0;
    // The fallback row takes the sale's amount for taxable value and total, and dashes where a
    // value would need an item line.
    QTest::newRow("no item lines")
        << true << QVariantList{}
        << QStringList{"-", "-", f(2625), "-", f(0), f(2625), "-"} << 2625.0;
}

void CustomerAccountTest::salesLines()
{
    QFETCH(bool, gstColumns);
    QFETCH(QVariantList, line);
    QFETCH(QStringList, shown);
    QFETCH(double, totalSales);

    const int c = m_books->customer("Rao & Sons", 0);
    m_books->sale(c, "INV-2025-0003", "2025-08-14", 2625.0, "Cash");
    // Runs before the line is written, because gstLine fills the columns this call adds.
    if (gstColumns)
        m_books->addGstColumns();
    if (!line.isEmpty()) {
        if (gstColumns)
            m_books->gstLine("INV-2025-0003", "Basmati Rice", line[0].toDouble(), line[1].toDouble(),
                             line[2].toDouble(), line[3].toDouble(), line[4].toDouble(), line[5].toDouble());
        else
            m_books->plainLine("INV-2025-0003", "Basmati Rice", line[0].toDouble(), line[1].toDouble(),
                               line[5].toDouble());
    }

    const CustomerAccount a = load(c, "2025-08-01", "2025-08-31");
    QCOMPARE(a.salesHistory.size(), 1);
    const QStringList row = texts(a.salesHistory.first());
    QCOMPARE(row.mid(0, 2), QStringList({"14-08-2025", "INV-2025-0003"}));
    QCOMPARE(row.at(2), line.isEmpty() ? QStringLiteral("N/A") : QStringLiteral("Basmati Rice"));
    // Seven cells from index 4 on, quantity to tax type. The HSN cell at index 3 is not compared
    // here.
    QCOMPARE(row.mid(4, 7), shown);
    QCOMPARE(row.at(11), QStringLiteral("Cash"));
    QCOMPARE(a.salesPaise, rupees(totalSales)); // without a filter: the sale's own amount
    // Money cells align right; texts do not.
    QVERIFY(a.salesHistory.first().at(6).amount);
    QVERIFY(a.salesHistory.first().at(9).amount);
    QVERIFY(!a.salesHistory.first().at(2).amount);
}

// The same number stands in two sales rows and has two item lines. Joining them plainly would list
// four lines and count 1300.00; the report has to show two lines and count 400.00.
void CustomerAccountTest::salesHistoryListsInvoicesOnce()
{
    const int c = m_books->customer("Kiran", 0);
    m_books->sale(c, "INV-2025-0011", "2025-09-01", 400, "Cash");
    m_books->sale(c, "INV-2025-0011", "2025-09-02", 900, "Cash"); // a second line row of the same invoice
    m_books->sale(c, "MEMO-2025-0012", "2025-09-03", 150, "Cash");
    m_books->sale(c, "INV-2025-0013", "2025-09-04", 0, "Cash");
    m_books->plainLine("INV-2025-0011", "Soap", 4, 100, 400);
    m_books->plainLine("INV-2025-0011", "Oil", 3, 300, 900);
    m_books->plainLine("MEMO-2025-0012", "Pen", 3, 50, 150);

    const CustomerAccount a = load(c, "2025-09-01", "2025-09-30");
    QCOMPARE(a.salesHistory.size(), 2); // two lines of one invoice; memo and zero sale left out
    QCOMPARE(a.salesHistory.at(0).at(1).text, QStringLiteral("INV-2025-0011"));
    QCOMPARE(a.salesHistory.at(1).at(1).text, QStringLiteral("INV-2025-0011"));
    QCOMPARE(a.salesPaise, rupees(400.0)); // the earlier row's amount, once
    // The product summary takes the memo too.
    QCOMPARE(a.productSummary.size(), 3);
}

// The columns are QVariant so that a row can store NULL, a number in a text column or a text in an
// amount column just as given.
void CustomerAccountTest::oddlyStoredSalesAgree_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QVariant>("method");
    QTest::newRow("no method") << QVariant("INV-2025-0102") << QVariant(300.0) << QVariant();
    QTest::newRow("no number, on credit") << QVariant() << QVariant(300.0) << QVariant("Credit (Udhaar)");
    QTest::newRow("blank number") << QVariant("   ") << QVariant(300.0) << QVariant("Credit (Udhaar)");
    // Together with the next rows this varies the prefix by letter case, leading blanks and one
    // wrong character. Both readers must draw the line between invoices and other numbers at the
    // same place.
    QTest::newRow("lower case prefix") << QVariant("inv-2025-0102") << QVariant(300.0) << QVariant("Cash");
    QTest::newRow("mixed case prefix") << QVariant("Inv-2025-0102") << QVariant(300.0) << QVariant("credit");
    QTest::newRow("spaces before") << QVariant("  INV-2025-0102") << QVariant(300.0) << QVariant("Credit");
    QTest::newRow("near the prefix") << QVariant("INV_2025-0102") << QVariant(300.0) << QVariant("Credit");
    QTest::newRow("memo") << QVariant("MEMO-2025-0102") << QVariant(300.0) << QVariant("Credit");
    // An integer, which both readers must turn into the same text before they compare prefixes or
    // look for item lines.
    QTest::newRow("number as a number") << QVariant(102) << QVariant(300.0) << QVariant("Credit");
    QTest::newRow("amount as text") << QVariant("INV-2025-0102") << QVariant("three hundred")
                                    << QVariant("Credit");
    QTest::newRow("no amount") << QVariant("INV-2025-0102") << QVariant() << QVariant("Credit");
    QTest::newRow("amount below 0") << QVariant("INV-2025-0102") << QVariant(-300.0) << QVariant("Credit");
}

// The expected values are loose on purpose; the exact test is the comparison inside load().
void CustomerAccountTest::oddlyStoredSalesAgree()
{
    QFETCH(QVariant, number);
    QFETCH(QVariant, amount);
    QFETCH(QVariant, method);
    // Beside ordinary sales of every kind, one sale stored as older files or
    // other programs leave it: the pages' cards, counts and rows must be
    // the whole read's (load compares them).
    const int c = m_books->customer("Meena", 250);
    m_books->sale(c, "INV-2025-0100", "2025-10-02", 1180);
    m_books->plainLine("INV-2025-0100", "Rice", 2, 500, 1000);
    m_books->plainLine("INV-2025-0100", "Dal", 1, 180, 180);
    m_books->sale(c, "INV-2025-0101", "2025-10-03", 640, "Cash");
    m_books->sale(c, "MEMO-2025-0001", "2025-10-04", 90);
    m_books->plainLine("MEMO-2025-0001", "Salt", 3, 30, 90);
    // The values are bound as they are, so their stored type is that of the QVariant as far as the
    // column's affinity lets it be. The books' sale takes ordinary values.
    m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
               "VALUES (?, ?, ?, '2025-10-05', ?)",
               {number, c, amount, method});
    const QString stored = number.toString();
    // A missing or blank number gets no item line, since there is nothing to link it by. The
    // number stored as 102 gets a line under the text 102.
    if (!stored.trimmed().isEmpty())
        m_books->plainLine(stored, "Ghee", 1, 300, 300);
    m_books->sale(c, "INV-2025-0103", "2025-11-02", 410); // after the period

    const CustomerAccount a = load(c, "2025-10-01", "2025-10-31");
    // The two lines of the first invoice and the fallback row of the cash sale are there in any
    // case; the odd sale may add one more.
    QVERIFY(a.salesHistory.size() >= 3);
    // The ordinary credit sales, 1180 + 90 for the memo. The cash sale of 640.00 is not among
    // them, and the odd sale can only add to the sum.
    QVERIFY(a.creditPaise >= rupees(1270));
}

// The product filter acts on the sales lines, the product summary and Total Sales. What the
// customer owes comes from whole invoices and must not shrink with the lines shown.
void CustomerAccountTest::productFilterNarrowsLinesAndTotalSalesOnly()
{
    const int c = m_books->customer("Lata", 200);
    m_books->addGstColumns();
    m_books->addReceiptColumns();
    m_books->sale(c, "INV-2025-0020", "2025-10-05", 1180);
    m_books->gstLine("INV-2025-0020", "Basmati RICE 5kg", 1, 700, 700, 35, 5, 735);
    m_books->gstLine("INV-2025-0020", "Toor Dal", 1, 400, 400, 45, 12, 445);
    m_books->sale(c, "INV-2025-0021", "2025-10-06", 300);
    m_books->gstLine("INV-2025-0021", "Sugar", 3, 100, 300, 0, 0, 300);
    m_books->receipt(c, "REC-0001", "2025-10-07", 500);

    const CustomerAccount all = load(c, "2025-10-01", "2025-10-31");
    // The lower-case filter has to find RICE inside a longer product name.
    const CustomerAccount rice = load(c, "2025-10-01", "2025-10-31", "rice");
    QCOMPARE(all.salesHistory.size(), 3);
    QCOMPARE(all.salesPaise, rupees(1480.0));
    QCOMPARE(rice.salesHistory.size(), 1);
    QCOMPARE(rice.salesHistory.first().at(2).text, QStringLiteral("Basmati RICE 5kg"));
    // With a filter, Total Sales is the sum of the matching lines, 735.00, since the invoice's
    // 1180.00 also holds another product.
    QCOMPARE(rice.salesPaise, rupees(735.0));
    QCOMPARE(rice.productSummary.size(), 1);
    // The account itself does not follow the filter.
    QCOMPARE(rice.outstandingPaise, all.outstandingPaise);
    // 200 opening + 1180 + 300 credit sales - 500 received = 1180, the same with the filter as
    // without it.
    QCOMPARE(rice.outstandingPaise, rupees(200.0 + 1480.0 - 500.0));
    QCOMPARE(rice.ledger.size(), all.ledger.size());
    QCOMPARE(rice.receivedPaise, rupees(500.0));

    // A filter that matches nothing empties the lists and Total Sales but leaves the outstanding
    // amount alone.
    const CustomerAccount none = load(c, "2025-10-01", "2025-10-31", "paneer");
    QCOMPARE(none.salesHistory.size(), 0);
    QCOMPARE(none.salesPaise, rupees(0.0));
    QCOMPARE(none.outstandingPaise, all.outstandingPaise);
}

// Lines are grouped by trimmed product name within the customer and the period. A memo counts here
// as well, and the date shown is the latest sale of the group.
void CustomerAccountTest::productSummary()
{
    const int c = m_books->customer("Uma", 0);
    const int other = m_books->customer("Other", 0);
    m_books->sale(c, "INV-2025-0030", "2025-03-05", 100, "Cash");
    m_books->plainLine("INV-2025-0030", "Basmati Rice", 1, 100, 100);
    m_books->sale(c, "MEMO-2025-0031", "2025-03-20", 50, "Cash");
    m_books->plainLine("MEMO-2025-0031", "basmati rice", 1, 50, 50);
    m_books->sale(c, "INV-2025-0032", "2025-03-12", 260);
    // The blanks around the name are dropped, so this line joins the first one: quantity 1 + 2 =
    // 3, amount 100 + 200 = 300, last sold on the 12th.
    m_books->plainLine("INV-2025-0032", " Basmati Rice ", 2, 100, 200);
    // A quantity below zero is shown as 0, while the amount of 60.00 still counts.
    m_books->plainLine("INV-2025-0032", "Jaggery", -1, 60, 60);
    m_books->sale(c, "INV-2025-0001", "2025-02-27", 999); // before the period
    m_books->plainLine("INV-2025-0001", "Ghee", 1, 999, 999);
    m_books->sale(other, "INV-2025-0033", "2025-03-15", 70);
    m_books->plainLine("INV-2025-0033", "Salt", 1, 70, 70);

    const CustomerAccount a = load(c, "2025-03-01", "2025-03-31");
    QList<QStringList> rows;
    for (const AccountRow &r : a.productSummary)
        rows << texts(r);
    // Names that differ in letter case stay two products, yet they are sorted next to each other.
    // A plain byte order would put the lower-case name after Jaggery.
    QCOMPARE(rows, (QList<QStringList>{
                       {"basmati rice", "1", formatCurrency(50), "20-03-2025"},
                       {"Basmati Rice", "3", formatCurrency(300), "12-03-2025"},
                       {"Jaggery", "0", formatCurrency(60), "12-03-2025"},
                   }));
    QVERIFY(a.productSummary.first().at(2).amount);
}

void CustomerAccountTest::productCountFollowsTheTrimmedNames_data()
{
    // Stored names as SQL values, and the products the summary lists.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("products");
    // SQLite's trim() takes off plain spaces alone, while QString::trimmed() also drops no-break
    // spaces, tabs, ideographic spaces and paragraph separators. A count made in SQL has to reach
    // the same single product as the rows.
    QTest::newRow("spaces of every kind") << QStringList{"'Tea'", "char(160) || 'Tea'", "'Tea' || char(9)",
                                                         "char(12288) || 'Tea' || char(8233)", "' Tea '"}
                                          << 1;
    // Empty, blank and NULL names are not products, which leaves one.
    QTest::newRow("blank and missing names") << QStringList{"''", "'   '", "char(160)", "NULL", "'Tea'"} << 1;
    // Trimming works on the ends. Letter case and a doubled space inside the name keep the four
    // apart.
    QTest::newRow("letter case and inner spaces") << QStringList{"'Tea'", "'tea'", "'Green Tea'", "'Green  Tea'"}
                                                  << 4;
    // U+200B is not white space by Unicode's definition, so it stays part of the name.
    QTest::newRow("a zero-width space is kept") << QStringList{"char(8203) || 'Tea'", "'Tea'"} << 2;
    // One name is a blob and the other a text; they count as two products.
    QTest::newRow("a name stored as bytes") << QStringList{"X'436F66666565'", "'Tea'"} << 2;
    // The first two differ by a no-break space and are one product; Tea is the second.
    QTest::newRow("a name in another script") << QStringList{"'चाय'", "char(160) || 'चाय'", "'Tea'"}
                                              << 2;
}

// The page counts the summary's products before reading its rows: the
// count is the rows' own, however the names are stored.
void CustomerAccountTest::productCountFollowsTheTrimmedNames()
{
    QFETCH(QStringList, names);
    QFETCH(int, products);
    const int c = m_books->customer("Names", 0);
    // One line of 100.00 follows for each name, so the sale's amount equals the sum of its lines.
    m_books->sale(c, "INV-2025-0401", "2025-09-02", 100.0 * names.size());
    for (const QString &name : names) {
        // The name is put into the statement as SQL and not bound: binding would store the words
        // char(160) themselves instead of the character they make.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, category, "
                                          "hsn, qty, rate, total_amount) VALUES ('INV-2025-0401', %1, 'General', "
                                          "'1006', 1, 100, 100)")
                               .arg(name)));
    }
    // Read both ways; the counts and rows agree.
    QCOMPARE(load(c, "2025-09-01", "2025-09-30").productSummary.size(), products);
}

// Receipts are listed by date, within the period and above zero. The sum of 2600.00 is 2000 + 100
// + 500; the receipt of the next day, the one of zero and the supplier payment stay out.
void CustomerAccountTest::receipts()
{
    m_books->addReceiptColumns();
    const int c = m_books->customer("Neha", 5000);
    m_books->receipt(c, "REC-0007", "2025-04-10", 2000, "Cash", "first part");
    m_books->receipt(c, "REC-0009", "2025-04-30", 500, "Bank / UPI");
    m_books->receipt(c, "REC-0010", "2025-05-01", 300); // after the period
    m_books->receipt(c, "REC-0008", "2025-04-12", 0);
    // A receipt without number, method or remarks shows dashes in the list.
    m_books->receipt(c, QString(), "2025-04-20", 100, QString());
    // A supplier payment is never a receipt.
    m_db->exec("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
               "VALUES ('2025-04-15', ?, 'Supplier', 900, 'Cash', 'Paid to Supplier')", {c});

    const CustomerAccount a = load(c, "2025-04-01", "2025-04-30");
    QList<QStringList> rows;
    for (const AccountRow &r : a.paymentHistory)
        rows << texts(r);
    // The order follows the date and not the receipt number: the unnumbered receipt of the 20th
    // stands between 0007 and 0009.
    QCOMPARE(rows, (QList<QStringList>{
                       {"10-04-2025", "REC-0007", formatCurrency(2000), "Cash", "first part"},
                       {"20-04-2025", "-", formatCurrency(100), "-", "-"},
                       {"30-04-2025", "REC-0009", formatCurrency(500), "Bank / UPI", "-"},
                   }));
    QCOMPARE(a.receivedPaise, rupees(2600.0));
    QCOMPARE(a.ledger.at(0).at(1).text, QStringLiteral("Payment Received REC-0007"));
    // Without a number the ledger text ends after the words, with no blank left at the end.
    QCOMPARE(a.ledger.at(1).at(1).text, QStringLiteral("Payment Received"));
}

// The opening is found backwards, from the balance stored now. From 1 January both movements are
// undone, 600 - 1000 + 400 = 0; from 1 February just the receipt, 600 + 400 = 1000; from 1 March
// nothing, 600.
void CustomerAccountTest::opening_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<double>("opening");
    QTest::newRow("1 January") << "2026-01-01" << 0.0;
    QTest::newRow("1 February") << "2026-02-01" << 1000.0;
    QTest::newRow("1 March") << "2026-03-01" << 600.0;
    // The first day belongs to the period, so a sale on that day is not yet in the opening; a
    // start one day later has it.
    QTest::newRow("the sale's own day") << "2026-01-10" << 0.0;
    QTest::newRow("the day after the sale") << "2026-01-11" << 1000.0;
}

void CustomerAccountTest::opening()
{
    QFETCH(QString, from);
    QFETCH(double, opening);
    // Stored 600.00 after a credit sale of 1,000.00 and a receipt of 400.00.
    m_books->addReceiptColumns();
    const int c = m_books->customer("Opening", 0);
    m_books->sale(c, "INV-2026-0001", "2026-01-10", 1000);
    m_books->receipt(c, "REC-0001", "2026-02-05", 400);
    // Confirms what the books left stored before the openings worked back from it are checked.
    QCOMPARE(storedCustomerPaise(c), rupees(600));
    QCOMPARE(periodOpeningPaise(c, from), rupees(opening));
    QCOMPARE(load(c, from, "2026-03-31").openingPaise, rupees(opening));
    // Whatever the start, the period to today ends on the stored balance.
    QCOMPARE(load(c, from, "2026-03-31").outstandingPaise, rupees(600));
    // An id that no customer has gives an opening of zero.
    QCOMPARE(periodOpeningPaise(-1, from), rupees(0.0));
}

// A memo on credit raises what the customer owes like any other credit sale, so it belongs in the
// ledger and the product summary. It is no invoice, so sales history and Total Sales leave it out.
void CustomerAccountTest::creditMemoOfThePeriodStaysOutstanding()
{
    const int c = m_books->customer("Memo Customer", 250);
    m_books->sale(c, "MEMO-2025-0040", "2025-11-09", 230); // a credit memo raises the balance to 480
    m_books->plainLine("MEMO-2025-0040", "Notebook", 10, 23, 230);
    QCOMPARE(storedCustomerPaise(c), rupees(480));

    const CustomerAccount a = load(c, "2025-11-01", "2025-11-30");
    // The opening takes the memo back out of the stored balance, 480 - 230 = 250, and the
    // outstanding amount puts it in again.
    QCOMPARE(formatCurrency(rupeesOf(a.openingPaise)), formatCurrency(250));
    QCOMPARE(formatCurrency(rupeesOf(a.outstandingPaise)), formatCurrency(480));
    QCOMPARE(formatCurrency(rupeesOf(a.salesPaise)), formatCurrency(0));
    QCOMPARE(a.salesHistory.size(), 0);
    QCOMPARE(a.ledger.size(), 1);
    QCOMPARE(texts(a.ledger.first()),
             QStringList({"09-11-2025", "Sales Invoice MEMO-2025-0040", formatCurrency(230), "-",
                          formatCurrency(480), "Credit (Udhaar)"}));
    QCOMPARE(a.productSummary.size(), 1);
}

// A sale paid by bank was settled at once. Taking it back from the stored balance would give an
// opening of -200 or lower, so the reading before the sales serves as the reference.
void CustomerAccountTest::bankSaleChangesNeitherOpeningNorOutstanding()
{
    const int c = m_books->customer("Bank", 700);
    const CustomerAccount before = load(c, "2025-12-01", "2025-12-31");
    m_books->sale(c, "INV-2025-0050", "2025-12-10", 900, "Bank / UPI / Online");
    m_books->sale(c, "INV-2025-0051", "2026-01-10", 900, "Bank / UPI / Online"); // after the period
    const CustomerAccount after = load(c, "2025-12-01", "2025-12-31");
    QCOMPARE(after.openingPaise, before.openingPaise);
    QCOMPARE(after.outstandingPaise, before.outstandingPaise);
    QCOMPARE(after.outstandingPaise, rupees(700.0));
    // The sale inside the period still counts in Total Sales; the one in January does not.
    QCOMPARE(after.salesPaise, rupees(900.0));
    QCOMPARE(after.ledger.size(), 1); // only the opening line
}

// Two notes alike in invoice, day and amount are separate returns and must not be merged into one.
// The stored balance ends at 1000 - 200 - 200 - 50 = 550; undoing the last note gives 600, which
// is both the outstanding amount of December and the opening of January.
void CustomerAccountTest::twoNotesOnOneInvoiceBothCount()
{
    m_books->addCreditNoteTable();
    const int c = m_books->customer("Returns", 0);
    m_books->sale(c, "INV-2025-0060", "2025-12-01", 1000);
    m_books->creditNote(c, "INV-2025-0060", "2025-12-05", 200);
    m_books->creditNote(c, "INV-2025-0060", "2025-12-05", 200);
    m_books->creditNote(c, "INV-2025-0060", "2025-12-06", 0);
    m_books->creditNote(c, "INV-2025-0060", "2026-01-01", 50); // after the period

    const CustomerAccount a = load(c, "2025-12-01", "2025-12-31");
    QCOMPARE(a.returnsPaise, rupees(400.0));
    QCOMPARE(a.openingPaise, rupees(0.0));
    QCOMPARE(a.outstandingPaise, rupees(600.0));
    // One sale and two notes. The note of zero moves nothing and gets no line.
    QCOMPARE(a.ledger.size(), 3);
    QCOMPARE(texts(a.ledger.at(1)), QStringList({"05-12-2025", "Sales Return INV-2025-0060", "-",
                                                 formatCurrency(200), formatCurrency(800), "-"}));
    QCOMPARE(a.ledger.at(2).at(4).text, formatCurrency(600));
    // The note after the period is taken back from the opening of a later start.
    QCOMPARE(periodOpeningPaise(c, "2026-01-01"), rupees(600.0));
}

// Within one day the ledger lists sales first, then receipts, then returns, and sales by their
// number. Writing them the other way round shows that the order does not come from the row ids.
void CustomerAccountTest::ledgerSameDayOrder()
{
    m_books->addReceiptColumns();
    m_books->addCreditNoteTable();
    const int c = m_books->customer("Order", 1000);
    // Written in the reverse order on one day.
    m_books->creditNote(c, "INV-2025-0009", "2025-12-15", 100);
    m_books->receipt(c, "REC-0003", "2025-12-15", 300);
    m_books->sale(c, "INV-2025-0010", "2025-12-15", 500);
    m_books->sale(c, "INV-2025-0009", "2025-12-15", 200);
    m_books->receipt(c, "REC-0002", "2025-12-14", 50); // the day before comes first

    const CustomerAccount a = load(c, "2025-12-01", "2025-12-31");
    QList<QStringList> rows;
    // Keeps the particulars, the two amount columns and the balance; the date and the method are
    // left out.
    for (const AccountRow &r : a.ledger)
        rows << texts(r).mid(1, 4);
    const auto f = [](double v) { return formatCurrency(v); };
    // The balance runs from 1000: - 50 = 950, + 200 = 1150, + 500 = 1650, - 300 = 1350, - 100 =
    // 1250. A different order within the day would change the balances in between but not the last
    // one.
    QCOMPARE(rows, (QList<QStringList>{
                       {"Payment Received REC-0002", "-", f(50), f(950)},
                       {"Sales Invoice INV-2025-0009", f(200), "-", f(1150)},
                       {"Sales Invoice INV-2025-0010", f(500), "-", f(1650)},
                       {"Payment Received REC-0003", "-", f(300), f(1350)},
                       {"Sales Return INV-2025-0009", "-", f(100), f(1250)},
                   }));
    QCOMPARE(a.outstandingPaise, rupees(1250.0));
    QVERIFY(a.ledger.first().at(2).amount); // "-" in an amount column still aligns right
}

void CustomerAccountTest::ledgerFirstPageOfDaysStoredApart()
{
    m_books->addReceiptColumns();
    m_books->addCreditNoteTable();
    const int c = m_books->customer("Days", 2000);
    // Days stored with a time, with spaces after them or short sort apart
    // from their plain form once trimmed: "2025-10-02 10:00" comes before
    // "2025-10-02" in the ledger, "2025-10-1" after every other October day.
    m_books->sale(c, "INV-2025-0203", "2025-10-03", 300);
    m_books->sale(c, "INV-2025-0202", "2025-10-02", 200);
    m_books->receipt(c, "REC-0010", "2025-10-02 10:00", 50);
    m_books->creditNote(c, "INV-2025-0202", "2025-10-02 ", 20);
    m_books->sale(c, "INV-2025-0201", "2025-10-02 09:30", 100);
    m_books->sale(c, "INV-2025-0204", "2025-10-04", 400, "Cash");
    m_books->receipt(c, "REC-0011", "2025-10-1", 70);
    m_books->sale(c, "INV-2025-0205", "2025-10-01 ", 500);
    m_books->sale(c, "INV-2025-0206", "2025-11-05", 600);

    AccountPeriod p;
    p.customerId = c;
    p.from = QStringLiteral("2025-10-01");
    p.to = QStringLiteral("2025-10-31");
    const CustomerAccount whole = load(c, p.from, p.to);
    // Four credit sales, two receipts and one return. The cash sale makes no ledger line, and the
    // sale of November lies after the period.
    QCOMPARE(whole.ledger.size(), 7);
    // A first page of any size is the whole ledger's first lines.
    for (int size = 1; size <= whole.ledger.size() + 1; ++size) {
        // A new reader for each size, so that the fetch below is its first page and not a
        // continuation.
        CustomerAccountPages pages(p);
        // Makes sure the rows really come from the paged read. An account sent to the whole read
        // would pass the comparison without testing the page order.
        QVERIFY(pages.paged());
        pages.fetch(AccountTable::Ledger, size);
        const AccountRows &shown = pages.rows(AccountTable::Ledger);
        QCOMPARE(shown.size(), std::min<qsizetype>(size, whole.ledger.size()));
        for (qsizetype r = 0; r < shown.size(); ++r)
            QCOMPARE(texts(shown.at(r)), texts(whole.ledger.at(r)));
    }
}

// The posting column holds whole statements that name customers 1 and 2, and the second column
// says whether the account may still be read in pages after it.
void CustomerAccountTest::repeatedNumbersSendTheAccountWhole_data()
{
    QTest::addColumn<QString>("posting");
    QTest::addColumn<bool>("paged");
    QTest::newRow("a new number") << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                                     "payment_method) VALUES ('INV-2025-0303', 1, 500, '2025-10-09', 'Credit')"
                                  << true;
    QTest::newRow("a number of the customer again")
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-2025-0301', 1, 500, '2025-10-09', 'Credit')"
        << false;
    // Another customer's sale of the number shows its lines in both reads alike.
    QTest::newRow("the number taken by another customer")
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-2025-0302', 2, 500, '2025-10-09', 'Credit')"
        << true;
    // The stored texts differ by a no-break space at the end but are the same number once trimmed,
    // so this counts as a repeat.
    QTest::newRow("a number of the customer again with a blank after it")
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-2025-0301' || char(160), 1, 500, '2025-10-09', 'Credit')"
        << false;
    // The repeat lies outside the period and still matters, so looking at the period's own sales
    // would not be enough.
    QTest::newRow("a number of the period again after it")
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-2025-0302', 1, 500, '2025-12-09', 'Credit')"
        << false;
    // A repeat can come from an UPDATE as well as from a new row.
    QTest::newRow("renumbered onto another sale's number")
        << "UPDATE sales_ledgers SET invoice_no = 'INV-2025-0301' WHERE invoice_no = 'INV-2025-0302'" << false;
    // Sales without a number are not repeats of one another, so two of them leave the account
    // paged.
    QTest::newRow("a blank number twice")
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('', 1, 70, '2025-10-09', 'Credit'), ('', 1, 80, '2025-10-10', 'Credit')"
        << true;
}

// A posting that repeats a number of the customer's sales sends the account
// to the whole read, whose figures the cards then show.
void CustomerAccountTest::repeatedNumbersSendTheAccountWhole()
{
    QFETCH(QString, posting);
    QFETCH(bool, paged);
    // The ids are given outright because the statements above were written with 1 and 2.
    const int c = m_books->customer("Twins", 100, 1);
    m_books->customer("Other", 0, 2);
    m_books->sale(c, "INV-2025-0301", "2025-10-02", 300);
    m_books->plainLine("INV-2025-0301", "Rice", 3, 100, 300);
    m_books->sale(c, "INV-2025-0302", "2025-10-03", 400);
    m_books->plainLine("INV-2025-0302", "Dal", 2, 200, 400);
    QVERIFY(m_db->exec(posting));

    AccountPeriod p;
    p.customerId = c;
    p.from = QStringLiteral("2025-10-01");
    p.to = QStringLiteral("2025-10-31");
    // The result is not needed; the call is made for its comparison of both readers after the
    // posting.
    load(c, p.from, p.to);
    QCOMPARE(CustomerAccountPages(p).paged(), paged);
}

void CustomerAccountTest::cardsOfOddAmountsAgree_data()
{
    // Amounts, each a credit sale on its own day, and the stored opening.
    QTest::addColumn<QVariantList>("amounts");
    QTest::addColumn<double>("opening");
    QVariantList tenths;
    // A hundred groups of 0.1 + 0.2 + 0.7, which is 100.00 exactly on paper. None of the three has
    // an exact binary form, so adding them as doubles gathers an error that whole paise do not
    // have.
    for (int i = 0; i < 300; ++i)
        tenths << (i % 3 == 0 ? 0.1 : i % 3 == 1 ? 0.2 : 0.7);
    QTest::newRow("whole paise that binary cannot hold") << tenths << 0.3;
    // Amounts on the half paisa show whether both readers round at the same point: each amount
    // before adding, or the sum afterwards.
    QTest::newRow("half a paisa") << QVariantList{100.005, 200.005, 0.01} << 0.0;
    QTest::newRow("a thousandth") << QVariantList{1.115, 2.675, 3.333} << 0.0;
    QTest::newRow("opening of a fraction of a paisa") << QVariantList{10.10, 20.20} << 0.005;
    QTest::newRow("whole rupees as integers") << QVariantList{100, 250, 999} << 0.0;
}

// Sums of whole paise are kept exactly; with any amount that is not, the
// cards add the sales as the whole read does: the paisa shown is the same.
void CustomerAccountTest::cardsOfOddAmountsAgree()
{
    QFETCH(QVariantList, amounts);
    QFETCH(double, opening);
    m_books->addReceiptColumns();
    const int c = m_books->customer("Odd", opening);
    QDate day(2025, 4, 1);
    int number = 0;
    for (const QVariant &amount : amounts) {
        // The stored balance is not raised for these sales, so the opening is not a realistic one.
        // That does no harm, as the test compares the two readers and expects no fixed figure.
        m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                   "VALUES (?, ?, ?, ?, 'Credit (Udhaar)')",
                   {QStringLiteral("INV-2025-%1").arg(++number, 4, 10, QLatin1Char('0')), c, amount,
                    day.toString(Qt::ISODate)});
        day = day.addDays(1);
    }
    m_books->receipt(c, "REC-0001", "2025-05-15", 0.35);
    const CustomerAccount whole = load(c, "2025-04-20", day.toString(Qt::ISODate));
    AccountPeriod p;
    p.customerId = c;
    p.from = QStringLiteral("2025-04-20");
    p.to = day.toString(Qt::ISODate);
    const CustomerAccountPages pages(p);
    const CustomerAccount &f = pages.figures();
    // Compares the text of the cards, which is what the user sees, rather than the paise behind
    // it.
    QCOMPARE(QStringList({formatCurrency(rupeesOf(f.openingPaise)), formatCurrency(rupeesOf(f.salesPaise)), formatCurrency(rupeesOf(f.creditPaise)),
                          formatCurrency(rupeesOf(f.outstandingPaise))}),
             QStringList({formatCurrency(rupeesOf(whole.openingPaise)), formatCurrency(rupeesOf(whole.salesPaise)),
                          formatCurrency(rupeesOf(whole.creditPaise)), formatCurrency(rupeesOf(whole.outstandingPaise))}));
}

// A balance below zero means the customer has money to their credit. With no movements the ledger
// holds one line that carries this balance, and the outstanding amount equals it.
void CustomerAccountTest::ledgerWithoutMovements()
{
    const int c = m_books->customer("Quiet", -75.5);
    const CustomerAccount a = load(c, "2025-12-01", "2025-12-31");
    QCOMPARE(a.ledger.size(), 1);
    QCOMPARE(texts(a.ledger.first()), QStringList({"-", "Opening Balance / No transactions", "-", "-",
                                                   formatCurrency(-75.5), "-"}));
    QCOMPARE(a.outstandingPaise, rupees(-75.5));
    // The green used for a balance below zero; figuresOfThePart expects the red for one above it.
    QCOMPARE(outstandingColour(a.outstandingPaise), QStringLiteral("#059669"));
}

// The report reads its ledger a page at a time: a posting made between two
// pages never shows a line twice, and the balance runs on over the lines
// shown.
void CustomerAccountTest::ledgerReadOnAfterAPosting()
{
    m_books->addReceiptColumns();
    const int c = m_books->customer("Meena", 0);
    // One sale of 100.00 a day from the 1st to the 6th, each with its own number so that the
    // account stays paged.
    for (int day = 1; day <= 6; ++day)
        m_books->sale(c, QStringLiteral("INV-2025-%1").arg(day, 4, 10, QLatin1Char('0')),
                      QStringLiteral("2025-06-%1").arg(day, 2, 10, QLatin1Char('0')), 100);
    AccountPeriod p;
    p.customerId = c;
    p.from = QStringLiteral("2025-06-01");
    p.to = QStringLiteral("2025-06-30");
    // The same object has to live through the postings below: its place in the ledger and its
    // running balance are what is being tested.
    CustomerAccountPages pages(p);
    QVERIFY(pages.paged());
    pages.fetch(AccountTable::Ledger, 3);
    QCOMPARE(pages.rows(AccountTable::Ledger).size(), 3);

    // Dated before the last line already shown, so it belongs to a part of the ledger that has
    // been passed and must not turn up later. The sale after it is dated beyond the shown lines
    // and has to appear.
    m_books->receipt(c, "REC-0001", "2025-06-02", 50);
    m_books->sale(c, "INV-2025-0010", "2025-06-10", 100);
    pages.fetchAll(AccountTable::Ledger);
    QStringList particulars;
    QStringList balances;
    const AccountRows &ledger = pages.rows(AccountTable::Ledger);
    for (qsizetype r = 0; r < ledger.size(); ++r) {
        particulars << ledger.cell(r, 1).text;
        balances << ledger.cell(r, 4).text;
    }
    // Seven sales in order, with the third not repeated at the page boundary and the receipt of
    // the 2nd absent.
    QCOMPARE(particulars, QStringList({"Sales Invoice INV-2025-0001", "Sales Invoice INV-2025-0002",
                                       "Sales Invoice INV-2025-0003", "Sales Invoice INV-2025-0004",
                                       "Sales Invoice INV-2025-0005", "Sales Invoice INV-2025-0006",
                                       "Sales Invoice INV-2025-0010"}));
    // The opening taken when the reader was made plus seven sales of 100.00. The receipt of 50.00
    // is not in it, because the balance follows the lines shown.
    QCOMPARE(balances.last(), formatCurrency(rupeesOf(pages.figures().openingPaise + rupees(700))));
}

void CustomerAccountTest::figuresOfThePart()
{
    // Opening 1,000.00; a credit sale of 5,000.00, a receipt of 2,000.00 and a
    // return of 500.00 in the period.
    m_books->addReceiptColumns();
    m_books->addCreditNoteTable();
    const int c = m_books->customer("Figures", 1000);
    m_books->sale(c, "INV-2025-0070", "2025-06-02", 5000);
    m_books->plainLine("INV-2025-0070", "Cement", 10, 500, 5000);
    m_books->receipt(c, "REC-0004", "2025-06-03", 2000);
    m_books->creditNote(c, "INV-2025-0070", "2025-06-04", 500);

    const CustomerAccount a = load(c, "2025-06-01", "2025-06-30");
    QCOMPARE(a.openingPaise, rupees(1000.0));
    QCOMPARE(a.salesPaise, rupees(5000.0));
    QCOMPARE(a.receivedPaise, rupees(2000.0));
    QCOMPARE(a.returnsPaise, rupees(500.0));
    // 1000 + 5000 - 2000 - 500 = 3500: opening and credit sales less receipts and returns.
    QCOMPARE(a.outstandingPaise, rupees(3500.0));
    QCOMPARE(outstandingColour(a.outstandingPaise), QStringLiteral("#dc2626"));
    // The counts are those of the four lists: one sales line, one receipt, three ledger movements
    // and one product.
    QCOMPARE(accountStatusLine(c, "01-06-2025", "30-06-2025", a),
             QStringLiteral("Customer ID %1 \u2022 01-06-2025 to 30-06-2025 \u2022 Sales 1 \u2022 Payments 1 "
                            "\u2022 Ledger 3 \u2022 Products 1").arg(c));
    QCOMPARE(load(0, "2025-06-01", "2025-06-30").ledger.size(), 0); // no customer: nothing read
}

// The customers get the ids 1 to 3 in the order they are written, and the expected texts rely on
// that. The list itself is ordered by name, which turns the order round.
void CustomerAccountTest::customerChoicesAndHeader()
{
    m_books->customer("zeta traders", 0, 0, "9898000001");
    const int rao = m_books->customer("Rao & Sons", 0, 0, "");
    m_books->customer("Alpha 50% Mart", 0, 0, "7000000000");

    QList<CustomerChoice> choices;
    QVERIFY(loadCustomerChoices(QString(), &choices, nullptr));
    QCOMPARE(choices.size(), 3);
    QCOMPARE(choices.at(0).text, QStringLiteral("#3  Alpha 50% Mart  \u2022  7000000000  \u2022  Cuttack"));
    // An empty mobile number is shown as a dash, so the parts of the text keep their places.
    QCOMPARE(choices.at(1).text, QStringLiteral("#2  Rao & Sons  \u2022  -  \u2022  Cuttack"));
    QCOMPARE(choices.at(2).id, 1);

    // Finds one customer by the digits of the mobile number; neither of the other two has 98 in
    // its name or number.
    QVERIFY(loadCustomerChoices(QStringLiteral("98"), &choices, nullptr));
    QCOMPARE(choices.size(), 1);
    QVERIFY(loadCustomerChoices(QStringLiteral("ZETA"), &choices, nullptr));
    QCOMPARE(choices.size(), 1);
    QVERIFY(loadCustomerChoices(QStringLiteral("odisha"), &choices, nullptr)); // the state
    QCOMPARE(choices.size(), 3);
    // Passed on as a LIKE wildcard the sign would match all three customers; as plain text it is
    // found in one name.
    QVERIFY(loadCustomerChoices(QStringLiteral("%"), &choices, nullptr)); // plain text, no wildcard
    QCOMPARE(choices.size(), 1);
    QCOMPARE(choices.first().text.left(3), QStringLiteral("#3 "));

    const CustomerHeader header = loadCustomerHeader(rao);
    QVERIFY(header.found);
    QCOMPARE(header.name, QStringLiteral("Rao & Sons"));
    QCOMPARE(header.info, QStringLiteral("Customer ID: 2    |    Mobile: -    |    Address: Cuttack    |    "
                                         "GSTIN: -    |    State: Odisha    |    Type: B2C"));
    // An unknown id is reported through the found flag.
    QVERIFY(!loadCustomerHeader(99).found);
}

// An amount as a money cell shows it, in paise; "-" is none.
static qint64 shownPaise(const QString &cell)
{
    if (cell == QLatin1String("-"))
        return 0;
    // Undoes the money format so that shown cells can be added up: the rupee sign with its blank
    // and the grouping commas go, and a cell of 1,075.80 gives 107580.
    QString digits = cell;
    digits.remove(QStringLiteral("\u20B9 ")).remove(QLatin1Char(','));
    bool ok = false;
    const double rupees = digits.toDouble(&ok);
    // A cell that is no number gives -1 and not 0, so a broken cell is not taken for an empty one.
    return ok ? qRound64(rupees * 100) : -1;
}

void CustomerAccountTest::oneStoredAmountReadAlike_data()
{
    // A stored amount, and its paise under the one rule.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("paise");
    QTest::newRow("below half a paisa") << QVariant(100.004) << qint64(10000);
    QTest::newRow("on half a paisa") << QVariant(100.005) << qint64(10001);
    // The double nearest 1.005 lies just below it, and 100 times it is 100.49999999999999, which
    // plain rounding makes 100 paise. The rule has to give the 101 that the decimal figure calls
    // for.
    QTest::newRow("a half held a hair below") << QVariant(1.005) << qint64(101);
    QTest::newRow("whole rupees as an integer") << QVariant(75) << qint64(7500);
    // Blanks around a number do not spoil it, and the em space two rows down is treated the same
    // way.
    QTest::newRow("text with spaces around") << QVariant("  250.50 ") << qint64(25050);
    QTest::newRow("text in exponent form") << QVariant("1e3") << qint64(100000);
    QTest::newRow("text after an em space") << QVariant(QStringLiteral("\u2003 50")) << qint64(5000);
    // U+2212 is the typographic minus sign, not the hyphen; it has to make the amount negative.
    QTest::newRow("text with the minus sign") << QVariant(QStringLiteral("\u221220")) << qint64(-2000);
    // The whole text has to be a number. The leading 12 is not picked out, as SQLite's own
    // conversion would do.
    QTest::newRow("text with letters after the number") << QVariant("12abc") << qint64(0);
    // Qt's text conversion accepts this word as infinity, so it needs turning away before it
    // reaches a sum.
    QTest::newRow("text inf") << QVariant("inf") << qint64(0);
    QTest::newRow("infinity") << QVariant(qInf()) << qint64(0);
    QTest::newRow("minus infinity") << QVariant(-qInf()) << qint64(0);
    // SQLite keeps a NaN as NULL, so what is read back is a missing amount.
    QTest::newRow("not a number, stored as no value") << QVariant(qQNaN()) << qint64(0);
    // A blob is not read as text, even if its bytes would spell a number.
    QTest::newRow("bytes") << QVariant(QByteArray("50")) << qint64(0);
    QTest::newRow("a hundred crore") << QVariant(1e11) << qint64(0);
    QTest::newRow("below 0") << QVariant(-20.5) << qint64(-2050);
}

// One amount stored oddly as a credit sale, a receipt and a return, beside
// ordinary rows: the report (read whole and in pages) and the communication
// centre read it alike, every figure is the paisa sum of the rows as shown,
// and every ledger line's balance moves by the amount the line shows.
void CustomerAccountTest::oneStoredAmountReadAlike()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    m_books->addReceiptColumns();
    m_books->addCreditNoteTable();
    // The rows below are written by plain SQL, so the stored balance stays at 500.00 whatever the
    // odd amount is. The opening worked back from it therefore shows exactly what each movement
    // was taken for.
    const int c = m_books->customer("Odd Amounts", 500);
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('INV-2025-0001', ?, ?, '2025-06-02', 'Credit (Udhaar)'), "
                       "('INV-2025-0002', ?, 100.25, '2025-06-03', 'Cash')",
                       {c, stored, c}));
    QVERIFY(m_db->exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode) "
                       "VALUES ('2025-06-04', ?, 'REC-0001', 'Customer', ?, 'Cash'), "
                       "('2025-06-05', ?, 'REC-0002', 'Customer', 40, 'UPI')",
                       {c, stored, c}));
    QVERIFY(m_db->exec("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, total_amount) "
                       "VALUES (?, 'INV-2025-0001', '2025-06-06', ?)",
                       {c, stored}));
    // Fixes the single-amount rule first, on the value as the database gives it back. The figures
    // further down build on it.
    QCOMPARE(storedPaise(m_db->scalar("SELECT total_amount FROM sales_ledgers WHERE invoice_no = 'INV-2025-0001'")),
             paise);
    // A sale, a receipt or a return counts in the report only above 0.
    const qint64 above = std::max<qint64>(paise, 0);

    // For a stored 75 the opening is 50000 - 7500 + 11500 + 7500 = 61500 paise, and the
    // outstanding amount comes back to 50000. For -20.50 the sale and the return do not count, the
    // opening is 50000 + 1950 - 2050 = 49900, and less the receipt of 4000 the outstanding amount
    // is 45900.
    const CustomerAccount a = load(c, "2025-06-01", "2025-06-30");
    QCOMPARE(a.salesPaise, above + 10025);
    QCOMPARE(a.creditPaise, above);
    QCOMPARE(a.receivedPaise, above + 4000);
    QCOMPARE(a.returnsPaise, above);
    // The stored balance with the period's movements taken back: a receipt
    // or a return below 0 raised it.
    QCOMPARE(a.openingPaise, 50000 - above + (paise + 4000) + paise);
    QCOMPARE(a.outstandingPaise, a.openingPaise + a.creditPaise - a.receivedPaise - a.returnsPaise);
    // Replays the ledger from the opening with the amounts as printed. A line whose balance was
    // rounded apart from its amount would break the chain.
    qint64 balance = a.openingPaise;
    for (const AccountRow &line : a.ledger) {
        const qint64 change = shownPaise(line.at(2).text) - shownPaise(line.at(3).text);
        // An amount that reads as 0 must not get a ledger line, so a line without a change is a
        // fault.
        QVERIFY(change != 0);
        balance += change;
        QCOMPARE(shownPaise(line.at(4).text), balance);
    }
    QCOMPARE(balance, a.outstandingPaise);
    qint64 received = 0;
    for (const AccountRow &row : a.paymentHistory)
        received += shownPaise(row.at(2).text);
    // The receipts card must equal the sum of its own rows as shown, with no rounding left over
    // between them.
    QCOMPARE(received, a.receivedPaise);

    // The centre counts every sale and receipt, of any amount.
    const CustomerFigures f = loadCustomerFigures(c);
    QCOMPARE(f.salesPaise, paise + 10025);
    QCOMPARE(f.creditPaise, paise);
    // Here the cash sale of 100.25 counts as received too, next to the two receipts; the report's
    // figure above holds receipts alone.
    QCOMPARE(f.receivedPaise, 10025 + paise + 4000);
    // No period is involved, so this opening is the stored 500.00 itself.
    QCOMPARE(f.openingPaise, 50000);
    qint64 sales = 0;
    for (const InvoiceHistoryRow &r : loadInvoiceHistory(c)) {
        // The printed total and the paise held beside it have to be the same amount, row by row.
        QCOMPARE(shownPaise(r.cell(6)), r.total);
        sales += r.total;
        // The report's line of the invoice shows the same amount.
        if (r.number == QLatin1String("INV-2025-0001") && paise > 0)
            QCOMPARE(shownPaise(a.salesHistory.first().at(9).text), r.total);
    }
    QCOMPARE(sales, f.salesPaise);
    received = 0;
    for (const PaymentHistoryRow &r : loadPaymentHistory(c))
        received += shownPaise(r.cell(3));
    // Compares receipts with receipts: the payment list does not hold the cash sale that the
    // centre's received figure includes.
    QCOMPARE(received, a.receivedPaise);
}

// This can stand ahead of the last slots' bodies because the class above already declares them.
// The .moc include still belongs in this file, below the class.
QTEST_MAIN(CustomerAccountTest)
void CustomerAccountTest::amountsAsTheRowsReadThem_data()
{
    // Stored amounts (numbers, or texts written by another program), the
    // stored balance before them, and the ledger's last balance and the
    // receipts as the report shows them.
    QTest::addColumn<QVariantList>("sales");
    // Receipts and notes lower the balance where sales raise it. An empty text in the received
    // column means that figure is not checked for the row.
    QTest::addColumn<QVariantList>("receipts");
    QTest::addColumn<QVariantList>("notes");
    QTest::addColumn<double>("before");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("received");
    // On paper 1313.025 + 605.005 - 1075.815 - 45.010 = 797.205, which is shown as 797.21. Rounded
    // one by one, the movements are 60501, 107582 and 4502 paise, so the opening becomes 79721 -
    // 60501 + 107582 + 4502 = 131304 and the ledger ends on 79721 again.
    QTest::newRow("fractions of a paisa ending on the half")
        << QVariantList{105.0, 500.005} << QVariantList{135.015, 940.80} << QVariantList{0.005, 45.005} << 1313.025
        << QString("\u20B9 797.21") << QString();
    // The no-break and em spaces keep these amounts stored as text, and they must still count:
    // 1000 + 605 - 1075.80 - 45 = 484.20.
    QTest::newRow("texts that read as numbers")
        << QVariantList{QString("105.00\u00a0"), 500.0} << QVariantList{QString("135.00\u00a0"), QString(" 940.80\u2003")}
        << QVariantList{QString("45.00\u00a0")} << 1000.0 << QString("\u20B9 484.20") << QString("\u20B9 1,075.80");
    // The receipt that is no number takes nothing off, so 300 - 20 = 280.00 remains and 20.00 is
    // received.
    QTest::newRow("a text that is no number reads 0")
        << QVariantList{300.0} << QVariantList{QString("12abc"), 20.0} << QVariantList{} << 0.0
        << QString("\u20B9 280.00") << QString("\u20B9 20.00");
}

// The report reads each stored amount as a number the way its rows are
// read, takes the opening movement by movement, and shows every balance
// rounded by one rule: the pages, the whole read, the last line of the
// ledger and the outstanding card agree to the paisa.
void CustomerAccountTest::amountsAsTheRowsReadThem()
{
    QFETCH(QVariantList, sales);
    QFETCH(QVariantList, receipts);
    QFETCH(QVariantList, notes);
    QFETCH(double, before);
    QFETCH(QString, last);
    QFETCH(QString, received);
    m_books->addReceiptColumns();
    m_books->addCreditNoteTable();
    const int c = m_books->customer("Asha Stores", before);
    QDate day(2025, 4, 1);
    // Each call moves three days on, so the movements get separate, rising days in the order they
    // are written: sales, receipts, then notes. The ledger's order is then beyond doubt.
    const auto next = [&day] {
        day = day.addDays(3);
        return day.toString(Qt::ISODate);
    };
    // Adds sign times the amount to the stored balance, so 1 raises it for a sale and -1 lowers it
    // for a receipt or note. The amount goes through storedNumber, which reads the text amounts as
    // numbers. A failing check leaves the lambda, not the test.
    const auto lower = [this, c](const QVariant &amount, int sign) {
        QVERIFY(m_db->exec("UPDATE customers SET opening_balance = opening_balance + ? WHERE id = ?",
                           {sign * storedNumber(amount), c}));
    };
    // Shared by sales and receipts, so the receipts carry on the numbering. The sales get distinct
    // numbers, without which the account would not be read in pages.
    int n = 0;
    for (const QVariant &amount : sales) {
        QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                           "VALUES (?, ?, ?, ?, 'Credit (Udhaar)')",
                           {QStringLiteral("INV-2025-%1").arg(++n, 4, 10, QLatin1Char('0')), c, amount, next()}));
        lower(amount, 1);
    }
    for (const QVariant &amount : receipts) {
        QVERIFY(m_db->exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                           "payment_mode, remarks) VALUES (?, ?, ?, 'Customer', ?, 'Cash', '')",
                           {next(), c, QStringLiteral("REC-%1").arg(++n, 4, 10, QLatin1Char('0')), amount}));
        lower(amount, -1);
    }
    for (const QVariant &amount : notes) {
        QVERIFY(m_db->exec("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, "
                           "gst_amount, total_amount, remarks) VALUES (?, 'INV-2025-0001', ?, 0, 0, ?, '')",
                           {c, next(), amount}));
        lower(amount, -1);
    }
    // Guards the test data itself. SQLite turns a text that looks like a number into one when the
    // column has a numeric affinity; the amounts given as text must still be text in the table, or
    // the rows above would not test what they name.
    QVERIFY(m_db->scalar("SELECT COUNT(*) FROM payment_records WHERE typeof(amount) = 'text'").toInt()
            == std::count_if(receipts.cbegin(), receipts.cend(),
                             [](const QVariant &v) { return v.typeId() == QMetaType::QString; }));

    AccountPeriod p;
    p.customerId = c;
    p.from = QStringLiteral("2025-04-01");
    p.to = QStringLiteral("2026-03-31");
    const CustomerAccount whole = load(c, p.from, p.to);
    CustomerAccountPages pages(p);
    // Without this the ledger below could come from the whole read, and the comparison would hold
    // it against itself.
    QVERIFY(pages.paged());
    pages.fetchAll(AccountTable::Ledger);
    const AccountRows &ledger = pages.rows(AccountTable::Ledger);
    QVERIFY(!ledger.isEmpty());
    const CustomerAccount &f = pages.figures();
    const QString outstanding = formatCurrency(rupeesOf(f.outstandingPaise));
    // The same amount is expected in four places: the last ledger line and the outstanding card,
    // each in the paged and in the whole read.
    QCOMPARE(ledger.at(ledger.size() - 1).at(4).text, last);
    QCOMPARE(outstanding, last);
    QCOMPARE(whole.ledger.last().at(4).text, last);
    QCOMPARE(formatCurrency(rupeesOf(whole.outstandingPaise)), last);
    // The opening has no expected text in the data; here it matters that both readers take back
    // the movements in the same way.
    QCOMPARE(formatCurrency(rupeesOf(f.openingPaise)), formatCurrency(rupeesOf(whole.openingPaise)));
    QCOMPARE(formatCurrency(rupeesOf(f.receivedPaise)), formatCurrency(rupeesOf(whole.receivedPaise)));
    QCOMPARE(formatCurrency(rupeesOf(f.returnsPaise)), formatCurrency(rupeesOf(whole.returnsPaise)));
    QCOMPARE(formatCurrency(rupeesOf(f.creditPaise)), formatCurrency(rupeesOf(whole.creditPaise)));
    if (!received.isEmpty())
        QCOMPARE(formatCurrency(rupeesOf(f.receivedPaise)), received);
}

#include "tst_customeraccount.moc"
