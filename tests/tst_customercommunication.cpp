/*
 * Checks the customer figures, sales and receipt histories, directory search and composed message
 * by running them on small books written row by row into a test database. init() opens a fresh
 * book before each test and cleanup() lets it go, so m_db and m_books hold the book of the running
 * test alone. Many expectations come from a second, plainer reading: CustomerHistory is held
 * against loadInvoiceHistory() and loadPaymentHistory(), CustomerDirectoryPages against the
 * directory read whole and filtered row by row. Some tests also ask SQLite for its query plan, so
 * that an index no longer used fails here and not only as a slow page.
 */
#include "app/startup.h"
#include "books/companyprofilestore.h"
#include "books/money.h"
#include "customeraccountfixture.h"
#include "core/schema.h"
#include "core/searchpattern.h"
#include "customers/customeraccount.h"
#include "customers/customercommunication.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

// The communication centre's figures, histories and message on small books.
class CustomerCommunicationTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and, for a test with a _data
    // function, around each of its rows. No row can therefore rely on what an earlier one stored.
    void init();
    void cleanup();

    // A slot ending in _data fills the table that QFETCH reads in the slot of the same name; Qt
    // Test pairs the two by name, so they must be renamed together.
    void salesByMethod_data();
    void salesByMethod();
    void salesOfManyMethods();
    void receiptsByPartyType_data();
    void receiptsByPartyType();
    void dueIsTheStoredBalance();
    void figuresAreThePaiseOfTheRows();
    void figuresOfAnOlderFile();
    void figuresFromTheHistoryAgree_data();
    void figuresFromTheHistoryAgree();

    void invoiceHistoryItemsAndSums();
    void invoiceHistoryWithoutGstColumns();
    void invoiceHistoryOfANumberWithATab();
    void invoiceHistoryOfLinesSavedApart_data();
    void invoiceHistoryOfLinesSavedApart();
    void invoiceHistoryOfOddlyStoredTexts_data();
    void invoiceHistoryOfOddlyStoredTexts();
    void historyReadInParts_data();
    void historyReadInParts();
    void paymentHistory();
    void paymentHistoryOfOddlyStoredTexts_data();
    void paymentHistoryOfOddlyStoredTexts();

    void directoryEntries();
    void directoryOfNamesEqualButForCase_data();
    void directoryOfNamesEqualButForCase();
    void directoryPagesFindAsTheFilter_data();
    void directoryPagesFindAsTheFilter();
    void directoryOfOddValuesReadWhole_data();
    void directoryOfOddValuesReadWhole();
    void directoryFirstPageWithoutTheRest_data();
    void directoryFirstPageWithoutTheRest();
    void directoryPagesFromTheIndex_data();
    void directoryPagesFromTheIndex();
    void searchFollowsEveryWrite_data();
    void searchFollowsEveryWrite();

    void messageOfASmallBook();
    void messageOfMixedMethods();
    void closingSentence_data();
    void closingSentence();
    void signature();

private:
    // Customers whose names, phones and ids a search can find in many ways.
    void directoryBook();
    // The cells of every row the pages hold after reading them to the end
    // two at a time, and their count; the cells the directory read whole
    // shows for the same search.
    static QList<QStringList> pagedCells(CustomerDirectoryPages *pages, const QString &filter, int *count);
    // The reference answer for pagedCells(): same cells, same order, found without any search in
    // SQL.
    static QList<QStringList> filteredCells(const QString &filter);
    // Every history row's cells and figures to the last bit.
    static QStringList historyRows(const QList<InvoiceHistoryRow> &invoices);
    // Paise are appended as whole numbers, so two receipts compare equal only if their amounts do,
    // whatever the cell text shows.
    static QStringList paymentRows(const QList<PaymentHistoryRow> &payments);
    static QString figureTexts(const CustomerFigures &f);
    // The figures as read by their own statements; the sales figure is the
    // sum of the paise of the history's rows as read one by one.
    static CustomerFigures figures(int customerId);
    // Takes an amount in rupees and gives paise, rounded half away from zero: 255.5 becomes 25550.
    // Expected values can then be written as they appear on the page.
    static qint64 rupees(double amount) { return qRound64(amount * 100); }
    // A new file as the receipts page has not yet seen it.
    void reopenWithoutReceiptColumns();

    // Declared before m_books, which is built from it: members are destroyed in reverse order, so
    // the books go before the database, as in cleanup().
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<AccountBooks> m_books;
};

// Most figure tests read through this helper, so each of them also checks that three ways of
// counting agree: the figures' own statements, the sum of the history's rows, and the count
// CustomerHistory makes while loading. The caller gets the first of them to compare with its own
// numbers.
CustomerFigures CustomerCommunicationTest::figures(int customerId)
{
    const CustomerFigures read = loadCustomerFigures(customerId);
    qint64 shown = 0;
    for (const InvoiceHistoryRow &r : loadInvoiceHistory(customerId))
        shown += r.total;
    // The page's history counts them in its own pass over the sales.
    CustomerHistory history;
    // Only one receipt is asked for at first. The figures must be complete all the same and not
    // cover just the rows loaded so far.
    history.load(customerId, 1);
    const CustomerFigures &counted = history.figures();
    const QByteArray texts = QStringLiteral("sales %1, the history's rows %2; counted %3 %4 %5 %6")
                                 .arg(figureTexts(read))
                                 .arg(shown)
                                 .arg(counted.salesPaise)
                                 .arg(counted.creditPaise)
                                 .arg(counted.receivedPaise)
                                 .arg(counted.openingPaise)
                                 .toUtf8();
    // Called directly because the QVERIFY macro holds a bare return, which does not compile in a
    // function that returns a value. The texts carry all the numbers, so a failure shows which
    // figure differs.
    QTest::qVerify(read.salesPaise == shown && figureTexts(read) == figureTexts(counted), "agree", texts.constData(),
                   __FILE__, __LINE__);
    // Reached after a mismatch too: the failure is recorded, but only the calling test can end
    // itself.
    return read;
}

// Sales, credit and received are each the integer sum of the paise of the
// customer's rows, each stored amount rounded half away from zero on its
// own: amounts off whole paise add up as the rows show them.
void CustomerCommunicationTest::figuresAreThePaiseOfTheRows()
{
    const int id = m_books->customer("Asha Stores", 0);
    // Taken in turn by i % 3, so of the 240 sales 80 are on credit, 80 in cash and 80 by bank.
    static const char *const methods[] = {"Credit (Udhaar)", "Cash", "Bank / UPI / Online"};
    for (int i = 0; i < 240; ++i) {
        // Three of the four base amounts end in half a paisa and i % 7 adds 0 to 6 whole rupees.
        // Rounding each row moves a turn of four by up to 1.5 paise, so over 60 turns the sum of
        // the rounded rows drifts well away from the rounded sum, and a statement that rounds only
        // once is caught.
        const double amount = (i % 4 == 0 ? 0.105 : i % 4 == 1 ? 10.005 : i % 4 == 2 ? 0.7 : 1.115) + i % 7;
        // Dates fall while ids rise: the first sale saved is dated 239 days after the last, so
        // reading by id and reading by date give opposite orders.
        QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                           "VALUES (?, ?, ?, ?, ?)",
                           {QStringLiteral("INV-2025-%1").arg(i + 1, 4, 10, QLatin1Char('0')), id, amount,
                            QDate(2025, 4, 1).addDays(239 - i).toString(Qt::ISODate), methods[i % 3]}));
    }
    // The receipts are off whole paise as well, so the rounding of each row is tested on the
    // payment side too.
    m_books->receipt(id, "REC-0001", "2025-06-01", 100.005);
    m_books->receipt(id, "REC-0002", "2025-06-02", 0.115);
    // Each row's paise as the one rule reads it.
    const auto paise = [this, id](const char *sql) {
        QSqlQuery q(m_db->db());
        q.prepare(QString::fromLatin1(sql));
        q.addBindValue(id);
        q.exec();
        qint64 sum = 0;
        while (q.next())
            sum += storedPaise(q.value(0));
        return sum;
    };
    const qint64 sales = paise("SELECT total_amount FROM sales_ledgers WHERE customer_id=?");
    // SQLite's LIKE ignores ASCII letter case, so '%credit%' also matches "Credit (Udhaar)".
    const qint64 credit =
        paise("SELECT total_amount FROM sales_ledgers WHERE customer_id=? AND payment_method LIKE '%credit%'");
    // Received is cash sales plus receipts. Bank sales are in neither this sum nor the credit one.
    // Comparing with 'Cash' exactly is enough here because the book holds no other spelling.
    const qint64 received =
        paise("SELECT total_amount FROM sales_ledgers WHERE customer_id=? AND payment_method = 'Cash'")
        + paise("SELECT amount FROM payment_records WHERE customer_id=?");
    // 0.11 + 10.01 + 0.70 + 1.12 a turn, plus the whole rupees.
    QVERIFY(sales != qRound64(m_db->scalar("SELECT SUM(total_amount) FROM sales_ledgers").toDouble() * 100));
    CustomerHistory history;
    // Five is more than the two receipts on the book, so nothing is left to fetch later.
    history.load(id, 5);
    qint64 shown = 0;
    qint64 cash = 0;
    for (const InvoiceHistoryRow &r : loadInvoiceHistory(id)) {
        shown += r.total;
        // Cash is added up from the method each row shows, to be held against the cash total the
        // history keeps by itself.
        cash += r.method == QLatin1String("Cash") ? r.total : 0;
    }
    QCOMPARE(shown, sales);
    QCOMPARE(history.cashTotal(), cash);
    // Both readings go through the same checks, so a difference between the separate statements
    // and the counted figures shows up against the same expected sums.
    for (const CustomerFigures &f : {loadCustomerFigures(id), history.figures()}) {
        QCOMPARE(f.salesPaise, sales);
        QCOMPARE(f.creditPaise, credit);
        QCOMPARE(f.receivedPaise, received);
        QCOMPARE(customerSummaryLine(f), customerSummaryLine(loadCustomerFigures(id)));
    }
}

// Starts each test on an empty book. The receipt columns, customer_id among them, are added at
// once because most tests store receipts; a test of an older file undoes this with
// reopenWithoutReceiptColumns().
void CustomerCommunicationTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_books = std::make_unique<AccountBooks>(AccountBooks{*m_db});
    m_books->addReceiptColumns();
}

// Both objects are let go, books first, before new ones are made, so two test databases are not
// open side by side. Ids and references taken from the old book are void afterwards: call this
// before storing anything the test needs.
void CustomerCommunicationTest::reopenWithoutReceiptColumns()
{
    m_books.reset();
    m_db.reset();
    m_db = std::make_unique<TestDatabase>();
    m_books = std::make_unique<AccountBooks>(AccountBooks{*m_db});
}

// Runs after a failed check as well, since a failing QVERIFY only returns from the test function.
// The next test thus never meets a half-filled book.
void CustomerCommunicationTest::cleanup()
{
    m_books.reset();
    m_db.reset();
}

// The customer's two sales come to 60 + 40 = 100, so each method either puts the whole 100 into a
// figure or leaves it at 0.
void CustomerCommunicationTest::salesByMethod_data()
{
    QTest::addColumn<QVariant>("method");
    QTest::addColumn<double>("credit");
    QTest::addColumn<double>("received");
    QTest::newRow("credit") << QVariant("Credit (Udhaar)") << 100.0 << 0.0;
    QTest::newRow("cash") << QVariant("Cash") << 0.0 << 100.0;
    // Blanks around the method and its letter case do not matter; after that the whole text has to
    // be the word cash.
    QTest::newRow("cash with blanks, upper case") << QVariant(" CASH ") << 0.0 << 100.0;
    // Bank sales raise the total only.
    QTest::newRow("bank") << QVariant("Bank / UPI / Online") << 0.0 << 0.0;
    // Credit anywhere wins, even beside cash; only the word cash is cash.
    QTest::newRow("cash / credit") << QVariant("Cash / credit") << 100.0 << 0.0;
    // Begins with the word but is not equal to it, so the sale raises the total alone.
    QTest::newRow("cash memo") << QVariant("Cash memo") << 0.0 << 0.0;
    // A QVariant made from a type without a value is null and is stored as SQL NULL, which is not
    // the same as an empty text.
    QTest::newRow("no method") << QVariant(QMetaType(QMetaType::QString)) << 0.0 << 0.0;
}

void CustomerCommunicationTest::salesByMethod()
{
    QFETCH(QVariant, method);
    QFETCH(double, credit);
    QFETCH(double, received);
    const int id = m_books->customer("Asha", 0);
    const int other = m_books->customer("Bina", 0);
    // The cash sale of 999 belongs to the other customer. Were it counted, both the total and the
    // received figure would be far off 100.
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('INV-2026-0001', ?, 60, '2026-04-01', ?), ('INV-2026-0002', ?, 40, '2026-04-02', ?),"
                       " ('INV-2026-0003', ?, 999, '2026-04-02', 'Cash')",
                       {id, method, id, method, other}));
    const CustomerFigures f = figures(id);
    QCOMPARE(f.salesPaise, rupees(100));
    QCOMPARE(f.creditPaise, rupees(credit));
    QCOMPARE(f.receivedPaise, rupees(received));
}

// Sales of methods apart only by case or blanks, with and without a method,
// beside another customer's; the sums are read from the customer's sales in
// the index by customer and date alone.
void CustomerCommunicationTest::salesOfManyMethods()
{
    const int id = m_books->customer("Asha", 0);
    const int other = m_books->customer("Bina", 0);
    // Worked sums: all ten amounts give 222.05. Credit is 100.25 + 50 + 0.20 = 150.45 and cash is
    // 30.50 + 20 + 10 + 0.10 = 60.60. The bank sale of 7, the one without a method of 3 and the
    // cash memo of 1 are in the total only.
    const QList<QPair<QVariant, double>> sales = {
        {"Credit (Udhaar)", 100.25}, {"Cash", 30.5}, {"credit", 50}, {" CASH ", 20},
        {"Bank / UPI / Online", 7},  {"cash", 10},  {QVariant(QMetaType(QMetaType::QString)), 3},
        {"Cash memo", 1},            {"Cash", 0.1}, {"Credit (Udhaar)", 0.2}};
    int n = 0;
    for (const auto &[method, amount] : sales) {
        const QString number = QStringLiteral("INV-2026-%1").arg(++n, 4, 10, QLatin1Char('0'));
        // Each sale is saved together with one of 999 by the other customer under the same method,
        // so grouping by method without keeping to the customer would show at once.
        QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                           "VALUES (?, ?, ?, '2026-04-01', ?), (?, ?, 999, '2026-04-01', ?)",
                           {number, id, amount, method, number + "-B", other, method}));
    }
    const CustomerFigures f = figures(id);
    QCOMPARE(f.salesPaise, 22205);
    QCOMPARE(f.creditPaise, 15045);
    QCOMPARE(f.receivedPaise, 6060);

    // EXPLAIN QUERY PLAN returns SQLite's steps instead of the result; the text of a step is in
    // column 3.
    QSqlQuery plan(m_db->db());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + customerSalesFiguresStatement()));
    plan.addBindValue(id);
    QVERIFY(plan.exec());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    // QStringList::contains() compares whole entries, so the step must read exactly like this.
    // COVERING means that the index alone answers the query and the table's rows are not visited.
    QVERIFY2(steps.contains("SEARCH sales_ledgers USING COVERING INDEX idx_sales_ledgers_customer_date "
                            "(customer_id=?)"),
             qPrintable(steps.join('\n')));
}

// A receipt counts when its party type, trimmed and in any letter case, is "customer". Having the
// customer's id is not enough: NULL, empty and Supplier all give 0.
void CustomerCommunicationTest::receiptsByPartyType_data()
{
    QTest::addColumn<QVariant>("partyType");
    QTest::addColumn<double>("received");
    QTest::newRow("Customer") << QVariant("Customer") << 150.0;
    QTest::newRow("blanks around, lower case") << QVariant(" customer ") << 150.0;
    QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::QString)) << 0.0;
    QTest::newRow("empty") << QVariant("") << 0.0;
    QTest::newRow("Supplier") << QVariant("Supplier") << 0.0;
}

void CustomerCommunicationTest::receiptsByPartyType()
{
    QFETCH(QVariant, partyType);
    QFETCH(double, received);
    const int id = m_books->customer("Asha", 0);
    // customer_id is filled in for every data row, which leaves the party type as the one thing
    // that decides.
    QVERIFY(m_db->exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                       "payment_mode) VALUES ('2026-04-03', ?, 'REC-0001', ?, 150, 'Cash')",
                       {id, partyType}));
    QCOMPARE(figures(id).receivedPaise, rupees(received));
}

void CustomerCommunicationTest::dueIsTheStoredBalance()
{
    // Entered at 250, a credit sale of 400, a receipt of 150, a cash sale of
    // 120: the stored balance is 500, and that is the due.
    const int id = m_books->customer("Asha", 250);
    m_books->sale(id, "INV-2026-0001", "2026-04-01", 400, "Credit (Udhaar)");
    m_books->receipt(id, "REC-0001", "2026-04-03", 150);
    m_books->sale(id, "INV-2026-0002", "2026-04-04", 120, "Cash");
    const CustomerFigures f = figures(id);
    // openingPaise is the running balance and not what was first entered: 250 + 400 - 150 = 500,
    // with the cash sale leaving it alone. In the line below, sales are 400 + 120 = 520 and
    // received is 150 + 120 = 270.
    QCOMPARE(f.openingPaise, rupees(500));
    QCOMPARE(customerSummaryLine(f),
             QString::fromUtf8("Sales: ₹ 520.00   |   Credit: ₹ 400.00   |   Received: ₹ 270.00   |   Due: ₹ 500.00"));

    // An advance is no due.
    const int advance = m_books->customer("Bina", -80);
    // The balance stays at -80 in the figures; duePaise() turns anything below 0 into 0, and the
    // summary line shows that.
    QCOMPARE(figures(advance).duePaise(), 0);
    QVERIFY(customerSummaryLine(figures(advance)).endsWith(QString::fromUtf8("Due: ₹ 0.00")));

    // No customer: every figure 0.
    const CustomerFigures none = figures(0);
    QCOMPARE(none.salesPaise + none.creditPaise + none.receivedPaise + none.openingPaise, 0);
}

void CustomerCommunicationTest::figuresOfAnOlderFile()
{
    // Before the receipts page has run, payment_records has no customer_id:
    // the receipts read 0, the cash sales still count.
    reopenWithoutReceiptColumns();
    // Taken only after the reopening, which replaces the object m_db points to.
    TestDatabase &older = *m_db;
    const int id = m_books->customer("Asha", 0);
    m_books->sale(id, "INV-2026-0001", "2026-04-01", 120, "Cash");
    m_books->sale(id, "INV-2026-0002", "2026-04-02", 80, "Credit (Udhaar)");
    CustomerFigures f = figures(id);
    // With no receipts to read, the 120 received is the cash sale. The credit sale of 80 is on the
    // stored balance, as the next two checks show.
    QCOMPARE(f.receivedPaise, rupees(120));
    QCOMPARE(f.creditPaise, rupees(80));
    QCOMPARE(f.openingPaise, rupees(80));

    // Without any method column every sale is on credit and none in cash.
    QVERIFY(older.exec("CREATE TABLE sales_old AS SELECT id, invoice_no, customer_id, total_amount, date "
                       "FROM sales_ledgers"));
    // The copy holds just the columns named in its SELECT, so once it takes the table's name the
    // same two sales stand there without a payment_method.
    QVERIFY(older.dropTableOfOlderFile("sales_ledgers"));
    QVERIFY(older.exec("ALTER TABLE sales_old RENAME TO sales_ledgers"));
    f = figures(id);
    // Both sales, 120 + 80, now count as credit. The 120 that was received above is no longer seen
    // as cash.
    QCOMPARE(f.salesPaise, rupees(200));
    QCOMPARE(f.creditPaise, rupees(200));
    QCOMPARE(f.receivedPaise, 0);

    // Without the customers' balance column the due is 0.
    QVERIFY(older.exec("CREATE TABLE customers_old AS SELECT id, name, phone FROM customers"));
    QVERIFY(older.exec("DROP TABLE customers"));
    QVERIFY(older.exec("ALTER TABLE customers_old RENAME TO customers"));
    // The customer is still there but has no opening_balance column to read, so the missing column
    // has to give 0 and not an error.
    QCOMPARE(figures(id).duePaise(), 0);
}

// No expected figure is given, because the point is agreement: however a stored amount is read,
// each way of counting must read it alike.
void CustomerCommunicationTest::figuresFromTheHistoryAgree_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("number");
    QTest::newRow("whole rupees") << QVariant(500) << "INV-2026-0009";
    QTest::newRow("paise") << QVariant(333.33) << "INV-2026-0009";
    QTest::newRow("below 0") << QVariant(-40.5) << "INV-2026-0009";
    // A null double is stored as SQL NULL.
    QTest::newRow("no amount") << QVariant(QMetaType(QMetaType::Double)) << "INV-2026-0009";
    QTest::newRow("text with a number first") << QVariant("125.50 rupees") << "INV-2026-0009";
    QTest::newRow("text") << QVariant("five hundred") << "INV-2026-0009";
    // Read by the history's older statements.
    QTest::newRow("number with a tab") << QVariant(210.25) << "INV-2026-0009\t";
}

void CustomerCommunicationTest::figuresFromTheHistoryAgree()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, number);
    // Beside sales of every method, one with lines and one without, a sale
    // whose amount is stored oddly: the counted figures are the read ones.
    m_books->addGstColumns();
    const int id = m_books->customer("Asha", 120);
    m_books->sale(id, "INV-2026-0001", "2026-04-01", 400, "Credit (Udhaar)");
    m_books->gstLine("INV-2026-0001", "Rice", 2, 100, 200, 10, 5, 210);
    m_books->gstLine("INV-2026-0001", "Dal", 1, 180, 180, 10, 5, 190);
    m_books->sale(id, "INV-2026-0002", "2026-04-02", 120.75, "Cash");
    m_books->sale(id, "INV-2026-0003", "2026-04-03", 99.99, "Bank / UPI / Online");
    m_books->receipt(id, "REC-0001", "2026-04-04", 150);
    // The odd amount is stored twice under one number, in cash and on credit, so it passes through
    // the received figure, the credit figure and the total.
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES (?, ?, ?, '2026-04-05', 'Cash'), (?, ?, ?, '2026-04-06', 'Credit (Udhaar)')",
                       {number, id, amount, number, id, amount}));
    // The line belongs to both sales of the number. If joining lines to sales counted a sale once
    // for each line, the figures would drift here and for INV-2026-0001 with its two lines.
    m_books->gstLine(number, "Ghee", 1, 100, 100, 5, 5, 105);

    // The result is not needed: the comparing is done inside figures().
    figures(id);
}

void CustomerCommunicationTest::invoiceHistoryItemsAndSums()
{
    // Comes before the first gstLine(), since a book has no tax columns on its item lines to begin
    // with.
    m_books->addGstColumns();
    const int id = m_books->customer("Asha", 0);
    const int other = m_books->customer("Bina", 0);
    // One number on two sales rows: each row shows all lines of the number.
    m_books->sale(id, "INV-2026-0001", "2026-04-01", 118, "Cash");
    m_books->sale(id, "INV-2026-0001", "2026-04-01", 59, "Cash");
    m_books->gstLine("INV-2026-0001", "Rice", 2, 50, 100, 18, 18, 118);
    // A product name of blanks only is to be listed as "Item".
    m_books->gstLine("INV-2026-0001", "  ", 1, 50, 50, 9, 18, 59);
    // GST without a taxable value: taxable is the row's total less GST.
    m_books->sale(id, "INV-2026-0002", "2026-05-01", 112, " Credit (Udhaar) ");
    // Taxable is stored as 0 and GST as 12 on a row of 112, so the history has to show 112 - 12 =
    // 100 as taxable.
    m_books->gstLine("INV-2026-0002", "Oil", 1.5, 100, 0, 12, 12, 112);
    // A memo line without GST, and a row without a number.
    m_books->sale(id, "MEMO-2026-0003", "2026-05-02", 40, "");
    m_books->plainLine("MEMO-2026-0003", "Salt", 4, 10, 40);
    // The line stored under the empty number must not be taken for this sale's: the row shows no
    // items and a quantity of 0.
    m_books->sale(id, "", "2026-03-01", 25, "Cash");
    m_books->plainLine("", "Stray", 1, 25, 25);
    // Another customer's line under a number of its own.
    m_books->sale(other, "INV-2026-0004", "2026-05-03", 10, "Cash");
    m_books->plainLine("INV-2026-0004", "Soap", 1, 10, 10);

    const QList<InvoiceHistoryRow> rows = loadInvoiceHistory(id);
    QList<QStringList> cells;
    for (const InvoiceHistoryRow &r : rows)
        cells << r.cells();
    // Newest date first. Both rows of INV-2026-0001 carry the sums of its two lines: quantity 2 +
    // 1 = 3, taxable 100 + 50 = 150, GST 18 + 9 = 27. The totals of 59 and 118 stay each row's
    // own. The memo has neither GST nor taxable, so no taxable value is worked out from its total.
    const QList<QStringList> expected = {
        {"02-05-2026", "MEMO-2026-0003", "Salt (4)", "4", QString::fromUtf8("₹ 0.00"),
         QString::fromUtf8("₹ 0.00"), QString::fromUtf8("₹ 40.00"), "-"},
        {"01-05-2026", "INV-2026-0002", "Oil (1.5)", "1.5", QString::fromUtf8("₹ 100.00"),
         QString::fromUtf8("₹ 12.00"), QString::fromUtf8("₹ 112.00"), "Credit (Udhaar)"},
        // Same date: the later row first.
        {"01-04-2026", "INV-2026-0001", "Rice (2), Item (1)", "3", QString::fromUtf8("₹ 150.00"),
         QString::fromUtf8("₹ 27.00"), QString::fromUtf8("₹ 59.00"), "Cash"},
        {"01-04-2026", "INV-2026-0001", "Rice (2), Item (1)", "3", QString::fromUtf8("₹ 150.00"),
         QString::fromUtf8("₹ 27.00"), QString::fromUtf8("₹ 118.00"), "Cash"},
        {"01-03-2026", "-", "-", "0", QString::fromUtf8("₹ 0.00"), QString::fromUtf8("₹ 0.00"),
         QString::fromUtf8("₹ 25.00"), "Cash"},
    };
    QCOMPARE(cells, expected);
    // Id 0 stands for no customer, and the result is an empty list.
    QVERIFY(loadInvoiceHistory(0).isEmpty());
}

void CustomerCommunicationTest::invoiceHistoryWithoutGstColumns()
{
    // Before the first GST sale the item lines have no tax columns.
    const int id = m_books->customer("Asha", 0);
    // Stored with a time of day, which the history drops when it shows the date.
    m_books->sale(id, "INV-2026-0001", "2026-04-01 10:30:00", 200, "Cash");
    m_books->plainLine("INV-2026-0001", "Rice", 2, 100, 200);
    const QList<InvoiceHistoryRow> rows = loadInvoiceHistory(id);
    // QCOMPARE leaves the test on a mismatch, so first() below is not called on an empty list.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().cells(),
             QStringList({"01-04-2026", "INV-2026-0001", "Rice (2)", "2", QString::fromUtf8("₹ 0.00"),
                          QString::fromUtf8("₹ 0.00"), QString::fromUtf8("₹ 200.00"), "Cash"}));

    // Without the sales table nothing is listed.
    QVERIFY(m_db->exec("DROP TABLE sales_ledgers"));
    QVERIFY(loadInvoiceHistory(id).isEmpty());
}

// A number stored with a tab after it is listed trimmed; its lines, stored
// under the number with the tab, are not the trimmed number's.
void CustomerCommunicationTest::invoiceHistoryOfANumberWithATab()
{
    const int id = m_books->customer("Asha", 0);
    m_books->sale(id, "INV-2026-0001", "2026-04-02", 100, "Cash");
    m_books->plainLine("INV-2026-0001", "Rice", 2, 50, 100);
    // SQLite's trim() takes off spaces only, while QString::trimmed() takes off tabs too. A number
    // ending in a tab is therefore where work done in SQL and work done in C++ can come to
    // different texts.
    m_books->sale(id, "INV-2026-0002\t", "2026-04-01", 30, "Cash");
    m_books->plainLine("INV-2026-0002\t", "Tea", 1, 30, 30);
    const QList<InvoiceHistoryRow> rows = loadInvoiceHistory(id);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).items, QStringLiteral("Rice (2)"));
    QCOMPARE(rows.at(1).number, QStringLiteral("INV-2026-0002"));
    QCOMPARE(rows.at(1).items, QStringLiteral("-"));
}

// Texts stored as bytes that are not plain UTF-8, or as a number where the
// column has no type, are listed as the driver reads each column by itself.
void CustomerCommunicationTest::invoiceHistoryOfLinesSavedApart_data()
{
    QTest::addColumn<bool>("indexed");
    QTest::newRow("book as start-up leaves it") << true;
    QTest::newRow("older book without the lines index") << false;
}

// Lines of two sales saved between each other: each sale shows its own in the
// order saved, read from the lines index alone when the book has it.
void CustomerCommunicationTest::invoiceHistoryOfLinesSavedApart()
{
    QFETCH(bool, indexed);
    m_books->addGstColumns();
    // Comes after addGstColumns(): an index can hold only columns its table already has, and the
    // plan checked below needs the tax columns in the index as well.
    createCoreIndexes(m_db->db());
    if (!indexed)
        QVERIFY(m_db->exec("DROP INDEX idx_invoice_items_history_lines"));
    const int id = m_books->customer("Asha", 0);
    m_books->sale(id, "INV-2026-0001", "2026-04-01", 236, "Cash");
    m_books->sale(id, "INV-2026-0002", "2026-04-02", 118, "Credit (Udhaar)");
    // Lines are saved in turn for the first and the second sale, so neither sale's lines lie next
    // to each other by id. A reader that takes neighbouring lines as one sale would mix them up.
    m_books->gstLine("INV-2026-0001", "Rice", 1, 100, 100, 18, 18, 118);
    m_books->gstLine("INV-2026-0002", "Oil", 1, 50, 50, 9, 18, 59);
    m_books->gstLine("INV-2026-0001", "Dal", 3, 100 / 3.0, 100, 18, 18, 118);
    m_books->gstLine("INV-2026-0002", "  ", 2, 25, 50, 9, 18, 59);

    QList<QStringList> cells;
    for (const InvoiceHistoryRow &r : loadInvoiceHistory(id))
        cells << r.cells();
    // Lines keep the order saved within a sale while the sales run newest first. INV-2026-0002
    // adds up to 1 + 2 = 3 pieces, taxable 50 + 50 and GST 9 + 9; INV-2026-0001 to 1 + 3 = 4
    // pieces, 100 + 100 and 18 + 18.
    const QList<QStringList> expected = {
        {"02-04-2026", "INV-2026-0002", "Oil (1), Item (2)", "3", QString::fromUtf8("₹ 100.00"),
         QString::fromUtf8("₹ 18.00"), QString::fromUtf8("₹ 118.00"), "Credit (Udhaar)"},
        {"01-04-2026", "INV-2026-0001", "Rice (1), Dal (3)", "4", QString::fromUtf8("₹ 200.00"),
         QString::fromUtf8("₹ 36.00"), QString::fromUtf8("₹ 236.00"), "Cash"},
    };
    QCOMPARE(cells, expected);

    QSqlQuery plan(m_db->db());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + invoiceHistoryStatement()));
    plan.addBindValue(id);
    QVERIFY(plan.exec());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    // SQLite names a TEMP B-TREE when it has to sort rows itself. None may appear, with or without
    // the lines index.
    QVERIFY2(!steps.join(' ').contains("TEMP B-TREE"), qPrintable(steps.join('\n')));
    // Joined into one text because only part of a step is looked for, not a whole step as in
    // salesOfManyMethods().
    if (indexed)
        QVERIFY2(steps.join(' ').contains("COVERING INDEX idx_invoice_items_history_lines"),
                 qPrintable(steps.join('\n')));

}

void CustomerCommunicationTest::invoiceHistoryOfOddlyStoredTexts_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("typeless");
    // Casting a blob to TEXT keeps its bytes and marks them as text without checking the encoding,
    // which is how a text that is not valid UTF-8 gets into the table.
    const auto text = [](const char *hex) { return QStringLiteral("CAST(X'%1' AS TEXT)").arg(QLatin1String(hex)); };
    QTest::newRow("name in Hindi") << "product_name" << text("E0A49AE0A4BEE0A4AF") << false;
    QTest::newRow("name after a byte order mark") << "product_name" << text("EFBBBF546561") << false;
    QTest::newRow("name with a non-character") << "product_name" << text("546561EFBFBE") << false;
    QTest::newRow("name cut inside a character") << "product_name" << text("5465C3") << false;
    QTest::newRow("name with a surrogate") << "product_name" << text("EDA080546561") << false;
    QTest::newRow("name stored as a blob") << "product_name" << "X'546561'" << false;
    QTest::newRow("method with a Latin-1 byte") << "payment_method" << text("43617368E9") << false;
    // Needs a column declared without a type: a TEXT column would turn the number into text on
    // storing, a typeless one keeps it a number.
    QTest::newRow("method as a number, no type") << "payment_method" << "5.0" << true;
    QTest::newRow("number with an overlong slash") << "invoice_no" << text("494E562DC0AF31") << false;
    QTest::newRow("number with a four-byte character") << "invoice_no" << text("494E562DF09D92AF") << false;
    QTest::newRow("number as a number, no type") << "invoice_no" << "7.0" << true;
    QTest::newRow("day with a Latin-1 byte") << "date" << text("323032362D30342D3031E9") << false;
    QTest::newRow("day as a number, no type") << "date" << "20260401.0" << true;
}

void CustomerCommunicationTest::invoiceHistoryOfOddlyStoredTexts()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(bool, typeless);
    // The table is replaced before any sale is saved. The number, date and method columns have no
    // type here; the others keep theirs.
    if (typeless) {
        QVERIFY(m_db->exec("DROP TABLE sales_ledgers"));
        QVERIFY(m_db->exec("CREATE TABLE sales_ledgers (id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_no, "
                           "customer_id INTEGER, total_amount REAL, date, payment_method)"));
    }
    const int id = m_books->customer("Asha", 0);
    m_books->sale(id, "INV-2026-0001", "2026-04-01", 100, "Cash");
    m_books->plainLine("INV-2026-0001", "Rice", 2, 50, 100);
    const QString table = column == "product_name" ? "invoice_items_history" : "sales_ledgers";
    // No WHERE is needed, since the book holds one sale and one line.
    QVERIFY(m_db->exec(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, stored)));
    // The line gets the same odd number as its sale. Otherwise the two would no longer belong
    // together and the items would be listed as "-".
    if (column == "invoice_no")
        QVERIFY(m_db->exec(QStringLiteral("UPDATE invoice_items_history SET invoice_no = %1").arg(stored)));

    // Each column as the driver reads it alone.
    QSqlQuery q(appDatabase());
    // A join without a condition, which gives exactly one row because each table holds one.
    QVERIFY(q.exec("SELECT s.date, s.invoice_no, s.payment_method, i.product_name FROM sales_ledgers s, "
                   "invoice_items_history i"));
    QVERIFY(q.next());
    const QString name = q.value(3).toString().trimmed();
    const QString method = q.value(2).toString().trimmed();
    // The expected texts are built from what the driver returned, with the same trimming and
    // fallbacks the history uses, so the test does not fix how odd bytes are decoded. It only asks
    // that both readings decode them alike.
    const QStringList expected = {accountDisplayDate(q.value(0).toString()), q.value(1).toString().trimmed(),
                                  (name.isEmpty() ? QStringLiteral("Item") : name) + QStringLiteral(" (2)"),
                                  method.isEmpty() ? QStringLiteral("-") : method};

    const QList<InvoiceHistoryRow> rows = loadInvoiceHistory(id);
    QCOMPARE(rows.size(), 1);
    const InvoiceHistoryRow &r = rows.first();
    QCOMPARE(QStringList({r.date, r.number, r.items, r.method}), expected);
}

QStringList CustomerCommunicationTest::historyRows(const QList<InvoiceHistoryRow> &invoices)
{
    QStringList rows;
    for (const InvoiceHistoryRow &r : invoices) {
        // Seventeen significant digits tell any two doubles apart, so equal texts mean equal
        // quantities even where the cells round them. The other figures are whole paise.
        rows << r.cells().join('|')
                    + QString::asprintf("|%.17g|%lld|%lld|%lld", r.qty, r.taxable, r.gst, r.total);
    }
    return rows;
}

QStringList CustomerCommunicationTest::paymentRows(const QList<PaymentHistoryRow> &payments)
{
    QStringList rows;
    for (const PaymentHistoryRow &r : payments)
        rows << r.cells().join('|') + QString::asprintf("|%lld", r.amount);
    return rows;
}

// All four figures in one text, so a failed comparison prints them side by side.
QString CustomerCommunicationTest::figureTexts(const CustomerFigures &f)
{
    return QString::asprintf("%lld|%lld|%lld|%lld", f.salesPaise, f.creditPaise, f.receivedPaise, f.openingPaise);
}

void CustomerCommunicationTest::historyReadInParts_data()
{
    QTest::addColumn<int>("firstRows");
    QTest::addColumn<QString>("odd");
    // Whether the sales' one pass reads them (else they are read whole by
    // the history's own statements, receipts too).
    QTest::addColumn<bool>("onePass");
    // Of the first row counts, only 1 is below the five receipts the history lists. That row alone
    // leaves receipts to be fetched later; 7 and 500 take them all at once.
    QTest::newRow("one row first") << 1 << "" << true;
    QTest::newRow("seven rows first") << 7 << "" << true;
    QTest::newRow("every row first") << 500 << "" << true;
    // The oldest sale or receipt, read last, holds what the pass or the
    // receipts' parts cannot read.
    QTest::newRow("a number with a tab") << 7 << "number" << false;
    QTest::newRow("a product not plain UTF-8") << 7 << "product" << false;
    QTest::newRow("a receipt not plain UTF-8") << 7 << "receipt" << true;
    QTest::newRow("a method not plain UTF-8") << 7 << "method" << false;
    QTest::newRow("an amount stored as text") << 7 << "amount" << true;
    QTest::newRow("an amount stored with blanks") << 7 << "amount blanks" << true;
    QTest::newRow("a line without GST") << 7 << "gst" << true;
    QTest::newRow("a line's GST stored as text") << 7 << "gst text" << true;
}

// Its sales read in one pass and its receipts in parts, a history gives the
// rows, figures and message of the whole read: sales of many methods, of
// one line, of several and of none, amounts in part paise, days shared by
// several sales, receipts of 0.
void CustomerCommunicationTest::historyReadInParts()
{
    QFETCH(int, firstRows);
    QFETCH(QString, odd);
    QFETCH(bool, onePass);
    m_books->addGstColumns();
    const int id = m_books->customer("Asha", 120);
    const int bina = m_books->customer("Bina", 0);
    // Picked by i % 5: cash in two spellings, credit, bank and none.
    const QStringList methods = {"Cash", "Credit (Udhaar)", "Bank / UPI / Online", "", " cash "};
    for (int i = 1; i <= 30; ++i) {
        const QString number = QStringLiteral("INV-%1").arg(i, 3, 10, QChar(u'0'));
        // Thirty sales fall on twelve days, so each day has two or three, and their order within a
        // day rests on the id.
        const QString day = QStringLiteral("2026-04-%1").arg(1 + i % 12, 2, 10, QChar(u'0'));
        // A third of 100 times i is mostly not a whole number of paise, so rounding at a different
        // step shows up in the figures.
        m_books->sale(id, number, day, 100.0 / 3 * i, methods.at(i % methods.size()));
        // A number divisible by 3 gets two lines, one with a remainder of 1 gets one line, the
        // rest get none. The GST amounts are off whole paise too.
        if (i % 3 == 0) {
            m_books->gstLine(number, "Rice", 2, 50, 100, 18.01 / 3, 18, 118);
            m_books->gstLine(number, "Dal", 1, 80, 80, 4, 5, 84);
        } else if (i % 3 == 1) {
            m_books->gstLine(number, "Oil", 1.5, 100 / 3.0, 50, 9.005 * i, 18, 59);
        }
        // Seven receipts, for i = 4, 8, ... 28. The three where i divides by 8 are of 0 and are
        // not listed.
        if (i % 4 == 0)
            m_books->receipt(id, QStringLiteral("REC-%1").arg(i), day, i % 8 == 0 ? 0 : 10.5 * i, "UPI");
    }
    // Another customer's sale under a number Asha also has. It must neither be listed for her nor
    // change her row.
    m_books->sale(bina, "INV-003", "2026-04-30", 10, "Cash");
    // Dated before all the others, so it is read last. The "Cashx" method exists only to give the
    // update below a value that no other row has.
    m_books->sale(id, "INV-900", "2025-01-01", 75.5,
                  odd == "method" ? "Cashx" : "Cash");
    m_books->gstLine("INV-900", "Tea", 1, 75.5, 64, 11.5, 18, 75.5);
    // Gum is sold on this line alone, so the updates that look for it change one line and leave
    // the other line of the sale as it was.
    m_books->gstLine("INV-900", "Gum", 1, 75.5, 64, 11.5, 18, 75.5);
    m_books->receipt(id, "REC-900", "2025-01-01", 20, "Cash");
    if (odd == "number")
        QVERIFY(m_db->exec("UPDATE sales_ledgers SET invoice_no = 'INV-900' || char(9) WHERE invoice_no = 'INV-900'"));
    if (odd == "product")
        QVERIFY(m_db->exec("UPDATE invoice_items_history SET product_name = CAST(X'5465C3' AS TEXT) "
                           "WHERE product_name = 'Gum'"));
    if (odd == "receipt")
        QVERIFY(m_db->exec("UPDATE payment_records SET payment_mode = CAST(X'43617368E9' AS TEXT) "
                           "WHERE receipt_no = 'REC-900'"));
    if (odd == "method")
        QVERIFY(m_db->exec("UPDATE sales_ledgers SET payment_method = CAST(X'43617368E9' AS TEXT) "
                           "WHERE payment_method = 'Cashx'"));
    if (odd == "amount")
        QVERIFY(m_db->exec("UPDATE sales_ledgers SET total_amount = '75.50 rupees' WHERE invoice_no = 'INV-900'"));
    // The blank put in front lies beyond ASCII: SQLite does not skip it when it reads a text as a
    // number, while Qt trims it.
    if (odd == "amount blanks")
        QVERIFY(m_db->exec("UPDATE sales_ledgers SET total_amount = char(8195) || ' 75.50' WHERE invoice_no = 'INV-900'"));
    if (odd == "gst")
        QVERIFY(m_db->exec("UPDATE invoice_items_history SET gst_amount = NULL WHERE product_name = 'Gum'"));
    if (odd == "gst text")
        QVERIFY(m_db->exec("UPDATE invoice_items_history SET gst_amount = '11.25 rs' WHERE product_name = 'Gum'"));

    // The whole read, as the page made it before.
    const QList<InvoiceHistoryRow> invoices = loadInvoiceHistory(id);
    const QList<PaymentHistoryRow> payments = loadPaymentHistory(id);
    // Thirty sales from the loop and INV-900.
    QCOMPARE(invoices.size(), 31);
    // Four receipts above 0 from the loop and REC-900.
    QCOMPARE(payments.size(), 5);
    CustomerMessage whole;
    whole.name = QStringLiteral("Asha");
    whole.figures = loadCustomerFigures(id);
    whole.invoices = invoices;
    whole.payments = payments;
    whole.company = QStringLiteral("Sharma Kirana");
    const QString message = composeCustomerMessage(whole);

    // As the tables read it: every sale and the first receipts, then two
    // receipts at a time.
    CustomerHistory history;
    history.load(id, firstRows);
#ifndef ORVIQ_SHARED_SQLITE
    // Without the book's own connection a history is read whole.
    onePass = false;
#endif
    // Receipts come in parts only if the sales could be read in one pass and the first part is
    // smaller than the list. In any other case the list must be complete straight after load().
    const bool receiptParts = onePass && firstRows < payments.size();
    QCOMPARE(!history.paymentsAtEnd(), receiptParts);
    QCOMPARE(history.payments().size(), receiptParts ? firstRows : payments.size());
    QCOMPARE(historyRows(history.invoices()), historyRows(invoices));
    QCOMPARE(figureTexts(history.figures()), figureTexts(whole.figures));
    // Before the rest is fetched, what is there must be the beginning of the whole list, in the
    // same order.
    QCOMPARE(paymentRows(history.payments()), paymentRows(payments).mid(0, history.payments().size()));
    // Starting with one receipt, the list grows from 1 to 3 to 5.
    while (!history.paymentsAtEnd())
        history.fetchPayments(2);
    // Checked again because fetching receipts must leave the sales and the figures as load() made
    // them.
    QCOMPARE(historyRows(history.invoices()), historyRows(invoices));
    QCOMPARE(paymentRows(history.payments()), paymentRows(payments));
    QCOMPARE(figureTexts(history.figures()), figureTexts(whole.figures));

    // As the message reads it, a few characters at a time.
    history.load(id, firstRows);
    CustomerMessageWriter writer(whole.name, whole.company, &history);
    QString text;
    // Pieces this small end in the middle of entries. The parts appended to the text must still
    // join up to the message composed in one go.
    while (!writer.atEnd())
        writer.write(&text, 40);
    QCOMPARE(text, message);
    // Nothing but the writer has asked for receipts since the second load(), so it must have
    // fetched the rest by itself.
    QVERIFY(history.paymentsAtEnd());
}

void CustomerCommunicationTest::paymentHistory()
{
    const int id = m_books->customer("Asha", 1000);
    m_books->receipt(id, "REC-0001", "2026-04-01", 150, "Cash");
    // A receipt of 0 is not listed.
    m_books->receipt(id, "REC-0002", "2026-04-05", 0, "Cash");
    // A number of blanks is shown as "-" and an empty mode as "Payment".
    m_books->receipt(id, " ", "2026-04-09", 75.5, "");
    m_books->receipt(id, "REC-0004", "05/04/2026", 20, "Cheque");
    // Stored for a supplier by party_id, without a customer_id, so it belongs in neither the list
    // nor the received figure.
    QVERIFY(m_db->exec("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode) "
                       "VALUES ('2026-04-07', ?, 'Supplier', 300, 'Cash')", {id}));
    // Counted by the received figure but, as stored with blanks, not listed.
    QVERIFY(m_db->exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                       "payment_mode) VALUES ('2026-04-08', ?, 'REC-0005', ' Customer ', 10, 'Cash')",
                       {id}));

    QList<QStringList> cells;
    for (const PaymentHistoryRow &r : loadPaymentHistory(id))
        cells << r.cells();
    // Newest first by the stored text, so a date stored as 05/04/2026 sorts
    // after the yyyy-MM-dd ones.
    const QList<QStringList> expected = {
        {"09-04-2026", "-", "Payment", QString::fromUtf8("₹ 75.50")},
        {"01-04-2026", "REC-0001", "Cash", QString::fromUtf8("₹ 150.00")},
        {"05-04-2026", "REC-0004", "Cheque", QString::fromUtf8("₹ 20.00")},
    };
    QCOMPARE(cells, expected);
    // 150 + 0 + 75.50 + 20 + 10 = 255.50. The 10 is the receipt stored with blanks around its
    // party type, so the figure is larger than the sum of the rows listed.
    QCOMPARE(loadCustomerFigures(id).receivedPaise, rupees(255.5));

    // Before the receipts page has added customer_id nothing is listed.
    reopenWithoutReceiptColumns();
    // The reopening emptied the book, so the customer has to be made again before the history is
    // asked for.
    QVERIFY(loadPaymentHistory(m_books->customer("Asha", 0)).isEmpty());
}

void CustomerCommunicationTest::paymentHistoryOfOddlyStoredTexts_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    // As in the invoice rows, the cast stores the bytes as text without checking them.
    const auto text = [](const char *hex) { return QStringLiteral("CAST(X'%1' AS TEXT)").arg(QLatin1String(hex)); };
    QTest::newRow("mode in Hindi") << "payment_mode" << text("E0A4A8E0A495E0A4A6");
    QTest::newRow("mode after a byte order mark") << "payment_mode" << text("EFBBBF43617368");
    QTest::newRow("mode with a non-character") << "payment_mode" << text("43617368EFBFBF");
    QTest::newRow("mode cut inside a character") << "payment_mode" << text("436173C3");
    QTest::newRow("mode stored as a blob") << "payment_mode" << "X'43617368'";
    QTest::newRow("number with a Latin-1 byte") << "receipt_no" << text("5245432DE9");
    QTest::newRow("number with a surrogate") << "receipt_no" << text("5245432DEDA080");
    QTest::newRow("day with a Latin-1 byte") << "date" << text("323032362D30342D3031E9");
    QTest::newRow("day stored as a number") << "date" << "20260401";
}

// Receipts whose texts are stored as bytes that are not plain UTF-8, or not
// as text, are listed as the driver reads each column by itself.
void CustomerCommunicationTest::paymentHistoryOfOddlyStoredTexts()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    const int id = m_books->customer("Asha", 0);
    m_books->receipt(id, "REC-0001", "2026-04-02", 150, "Cash");
    m_books->receipt(id, "REC-0002", "2026-04-01", 75, "Cheque");
    // Only one of the two receipts is changed, so odd and plain texts are read in the same list.
    QVERIFY(m_db->exec(QStringLiteral("UPDATE payment_records SET %1 = %2 WHERE receipt_no = 'REC-0001'")
                           .arg(column, stored)));

    QSqlQuery q(appDatabase());
    // The order comes from the database as well, because an odd date can move the changed receipt
    // within the list.
    QVERIFY(q.exec("SELECT date, receipt_no, payment_mode FROM payment_records ORDER BY date DESC, id DESC"));
    QList<QStringList> expected;
    while (q.next()) {
        const QString number = q.value(1).toString().trimmed();
        const QString mode = q.value(2).toString().trimmed();
        expected << QStringList{accountDisplayDate(q.value(0).toString()),
                                number.isEmpty() ? QStringLiteral("-") : number,
                                mode.isEmpty() ? QStringLiteral("Payment") : mode};
    }
    QList<QStringList> shown;
    for (const PaymentHistoryRow &r : loadPaymentHistory(id))
        shown << QStringList{r.date, r.number, r.mode};
    QCOMPARE(shown, expected);
}

void CustomerCommunicationTest::directoryEntries()
{
    m_books->customer("  zed  ", 12.5, 0, " 98450-12345 ");
    m_books->customer("", -80, 0, "");
    m_books->customer("Asha", 0, 0, "700");
    // A balance of NULL is to be shown as 0.00, like a balance of 0.
    QVERIFY(m_db->exec("UPDATE customers SET opening_balance = NULL WHERE name = 'Asha'"));

    QList<DirectoryEntry> entries;
    QCOMPARE(loadCustomerDirectory(&entries), DirectoryStatus::Loaded);
    QList<QStringList> cells;
    for (const DirectoryEntry &e : entries)
        cells << e.cells();
    // Ordered by the stored name: the blanks before "zed" sort first.
    const QList<QStringList> expected = {
        {"2", "Unnamed Customer", "-", "-", QString::fromUtf8("₹ -80.00")},
        {"1", "zed", "98450-12345", "-", QString::fromUtf8("₹ 12.50")},
        {"3", "Asha", "700", "-", QString::fromUtf8("₹ 0.00")},
    };
    QCOMPARE(cells, expected);

    // The search runs on the stored values, not on the fallbacks, and on the
    // id's digits.
    QCOMPARE(directoryFilter("   "), QString());
    // The entry is shown as "Unnamed Customer", but its stored name is empty.
    QVERIFY(!directoryEntryMatches(entries.at(0), directoryFilter("Unnamed")));
    QVERIFY(directoryEntryMatches(entries.at(1), directoryFilter(" ZED ")));
    QVERIFY(directoryEntryMatches(entries.at(1), directoryFilter("450-1")));
    // Id, name and phone are searched as one text with a space between them, each trimmed and in
    // lower case. "zed 9845" therefore runs from the end of the name into the phone.
    QVERIFY(directoryEntryMatches(entries.at(1), directoryFilter("Zed 9845")));
    QVERIFY(directoryEntryMatches(entries.at(2), directoryFilter("3")));
    QVERIFY(!directoryEntryMatches(entries.at(0), directoryFilter("3")));

    QCOMPARE(customerCountText(1), QStringLiteral("1 customer"));
    QCOMPARE(customerCountText(0), QStringLiteral("0 customers"));
    QCOMPARE(customerCountText(2000), QStringLiteral("2000 customers"));

    QVERIFY(m_db->exec("DROP TABLE customers"));
    // The list still holds three entries from the first reading, so this also shows that a failed
    // reading empties it instead of leaving old rows.
    QCOMPARE(loadCustomerDirectory(&entries), DirectoryStatus::NoTable);
    QVERIFY(entries.isEmpty());
    // With the connection closed the status has to tell a missing database from a missing table.
    m_db->close();
    QCOMPARE(loadCustomerDirectory(&entries), DirectoryStatus::NoDatabase);
}

void CustomerCommunicationTest::directoryOfNamesEqualButForCase_data()
{
    QTest::addColumn<bool>("indexed");
    QTest::newRow("book as start-up leaves it") << true;
    QTest::newRow("older book without the index") << false;
}

// The directory lists names without regard to case and names equal but for
// case by their ids, read from the index without sorting every customer.
void CustomerCommunicationTest::directoryOfNamesEqualButForCase()
{
    QFETCH(bool, indexed);
    // Phones falling as ids rise: an order by anything but the id shows.
    const char *names[] = {"bina", "ASHA", "Chandra", "asha", "Bina", "asha", "Asha"};
    int phone = 90;
    for (const char *name : names)
        m_books->customer(name, 0, 0, QString::number(phone--));
    // A later change of name puts the customer among the equal names by id.
    QVERIFY(m_db->exec("UPDATE customers SET name = 'aSHA' WHERE id = 1"));
    // Without the index the order must be the same; only the plan may differ, so the plan is
    // checked for the indexed row alone.
    if (!indexed)
        QVERIFY(m_db->exec("DROP INDEX idx_customers_directory"));

    QList<DirectoryEntry> entries;
    QCOMPARE(loadCustomerDirectory(&entries), DirectoryStatus::Loaded);
    QStringList listed;
    for (const DirectoryEntry &e : entries)
        listed << QStringLiteral("%1 %2").arg(e.id).arg(e.name);
    QCOMPARE(listed, QStringList({"1 aSHA", "2 ASHA", "4 asha", "6 asha", "7 Asha", "5 Bina", "3 Chandra"}));

    QSqlQuery plan(m_db->db());
    QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + customerDirectoryStatement()));
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    if (indexed) {
        QVERIFY2(steps.join(' ').contains("idx_customers_directory"), qPrintable(steps.join('\n')));
        // The index already delivers the rows by name and then id, so no sorting step may be left.
        QVERIFY2(!steps.join(' ').contains("TEMP B-TREE"), qPrintable(steps.join('\n')));
    }
}

// The values are chosen so that searches can go wrong: ids containing other ids' digits (12 and
// 120), the LIKE signs % and _, a backslash, blanks around texts, and empty, blank and NULL
// fields. A customer added or changed here moves the expected counts of several data rows.
void CustomerCommunicationTest::directoryBook()
{
    m_books->customer("  Zed Traders  ", 12.5, 1, " 98450-12345 ");
    m_books->customer("", -80, 2, "");
    m_books->customer("Asha", 0, 3, "700");
    m_books->customer("ASHA Stores", 5, 12, "9845012345");
    m_books->customer("50% Off_Mart", 0, 21, "70_1");
    m_books->customer("back\\slash", 0, 23, "");
    m_books->customer("bina", 0, 120, "  ");
    QVERIFY(m_db->exec("UPDATE customers SET name = NULL WHERE id = 2"));
    QVERIFY(m_db->exec("UPDATE customers SET phone = NULL WHERE id = 23"));
}

// Returns an empty list and leaves *count alone if loading fails. Callers start their count at -1,
// so a failure cannot pass for a search without a match.
QList<QStringList> CustomerCommunicationTest::pagedCells(CustomerDirectoryPages *pages, const QString &filter,
                                                         int *count)
{
    QList<QStringList> cells;
    if (pages->load(filter, 2) != DirectoryStatus::Loaded)
        return cells;
    while (!pages->atEnd()) {
        // Stops when a fetch fails or brings no new row. A faulty reader then gives a list that is
        // too short instead of looping for ever.
        const int before = pages->rowsRead();
        if (!pages->fetch(2) || pages->rowsRead() == before)
            break;
    }
    for (int row = 0; row < pages->rowsRead(); ++row)
        cells << pages->entry(row)->cells();
    *count = pages->count();
    return cells;
}

// Expects a filter already prepared by directoryFilter(), the same one the pages are given.
QList<QStringList> CustomerCommunicationTest::filteredCells(const QString &filter)
{
    QList<DirectoryEntry> entries;
    loadCustomerDirectory(&entries);
    QList<QStringList> cells;
    for (const DirectoryEntry &e : entries) {
        if (directoryEntryMatches(e, filter))
            cells << e.cells();
    }
    return cells;
}

void CustomerCommunicationTest::directoryPagesFindAsTheFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    QTest::newRow("nothing typed") << "" << 7;
    QTest::newRow("blanks only") << "   " << 7;
    QTest::newRow("any letter case") << " aSHA " << 2;
    QTest::newRow("across name and phone") << "traders 9845" << 1;
    QTest::newRow("across id and name") << "3 asha" << 1;
    // Blanks inside the typed text are kept as typed; only those at its ends are dropped.
    QTest::newRow("two spaces where the row has one") << "traders  9845" << 0;
    QTest::newRow("blanks at the ends dropped") << "traders " << 1;
    QTest::newRow("part of a phone") << "450-1" << 1;
    // Finds ids 12 and 120, and customer 1 through the digits in the phone 98450-12345.
    QTest::newRow("digits of ids and phones") << "12" << 3;
    QTest::newRow("percent as itself") << "%" << 1;
    QTest::newRow("underscore as itself") << "_" << 1;
    QTest::newRow("backslash as itself") << "\\" << 1;
    QTest::newRow("the fallback texts are not searched") << "unnamed" << 0;
    QTest::newRow("no match") << "xyz" << 0;
    QTest::newRow("a letter beyond ASCII") << QString::fromUtf8("ä") << 0;
}

// The database's search finds what the directory read whole and filtered
// here finds, in the same order, with the same cells and count.
void CustomerCommunicationTest::directoryPagesFindAsTheFilter()
{
    QFETCH(QString, typed);
    QFETCH(int, found);
    directoryBook();
    const QString filter = directoryFilter(typed);
    CustomerDirectoryPages pages;
    int count = -1;
    const QList<QStringList> cells = pagedCells(&pages, filter, &count);
    // Makes sure the rows came from the search in the database. Had the pages fallen back to
    // reading whole, the comparison below would hold the filter against itself.
    QVERIFY(pages.paged());
    QCOMPARE(cells, filteredCells(filter));
    QCOMPARE(count, found);
    QCOMPARE(cells.size(), found);
}

void CustomerCommunicationTest::directoryOfOddValuesReadWhole_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    // SQLite folds the case of ASCII letters only, while Qt lowers this one too, so a search in
    // SQL would miss it.
    QTest::newRow("a capital beyond ASCII")
        << QString::fromUtf8("UPDATE customers SET name = 'ÄSHA' WHERE id = 3") << QString::fromUtf8("äsha") << 1;
    QTest::newRow("the Kelvin sign, lowered to k")
        << QStringLiteral(u"UPDATE customers SET name = '\u212AASHA' WHERE id = 3") << "kasha" << 1;
    QTest::newRow("a tab trimmed off a phone")
        << "UPDATE customers SET phone = char(9) || '700' WHERE id = 3" << "asha 700" << 1;
    // SQLite's trim() leaves a no-break space in place and Qt's trimming removes it, which decides
    // whether one blank or more stands between id and name.
    QTest::newRow("a no-break space trimmed off a name")
        << "UPDATE customers SET name = char(160) || 'Asha' WHERE id = 3" << "3 asha" << 1;
    QTest::newRow("a name stored as bytes")
        << "UPDATE customers SET name = CAST('Asha' AS BLOB) WHERE id = 3" << "asha" << 2;
    // 3000000000 is above 2147483647, the highest 32-bit int. The whole read does not find this
    // customer by the digits 3000, while the database, comparing the stored id, would.
    QTest::newRow("an id beyond an int")
        << "UPDATE customers SET id = 3000000000 WHERE id = 3" << "3000" << 0;
}

// A book holding a value the database would compare otherwise is read
// whole and searched here, as before.
void CustomerCommunicationTest::directoryOfOddValuesReadWhole()
{
    QFETCH(QString, change);
    QFETCH(QString, typed);
    QFETCH(int, found);
    directoryBook();
    QVERIFY(m_db->exec(change));
    const QString filter = directoryFilter(typed);
    CustomerDirectoryPages pages;
    int count = -1;
    const QList<QStringList> cells = pagedCells(&pages, filter, &count);
    QCOMPARE(cells, filteredCells(filter));
    QCOMPARE(count, found);
    // The reason for the test: one such value anywhere in the table must turn paging off, even for
    // a search that does not concern it.
    QVERIFY(!pages.paged());

    // The same directory searched again keeps to its whole read.
    QCOMPARE(pages.search(QString(), 2), DirectoryStatus::Loaded);
    QVERIFY(!pages.paged());
    // Two rows were asked for, but a directory read whole has all seven at hand, and atEnd() is
    // true from the start.
    QCOMPARE(pages.rowsRead(), 7);
    QVERIFY(pages.atEnd());
}

void CustomerCommunicationTest::directoryFirstPageWithoutTheRest_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    QTest::newRow("every customer") << "" << 450;
    // Finds Customer 1, 10 to 19 and 100 to 199: 1 + 10 + 100 = 111.
    QTest::newRow("a search finding many") << "customer 1" << 111;
}

// A long directory reads the rows asked for, counts the rest without
// reading it, and reads on a page at a time in the same order.
void CustomerCommunicationTest::directoryFirstPageWithoutTheRest()
{
    QFETCH(QString, typed);
    QFETCH(int, found);
    // The numbers in the names fall as ids rise, from Customer 450 down to Customer 1, so pages
    // that came by id would not match the directory's order by name.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                       "INSERT INTO customers (name, phone, opening_balance) "
                       "SELECT 'Customer ' || (451 - i), '94' || i, i FROM n"));
    const QString filter = directoryFilter(typed);
    CustomerDirectoryPages pages;
    QCOMPARE(pages.load(filter, 100), DirectoryStatus::Loaded);
    QVERIFY(pages.paged());
    // The count covers all that was found although only 100 rows have been read.
    QCOMPARE(pages.count(), found);
    QCOMPARE(pages.rowsRead(), 100);
    QVERIFY(!pages.atEnd());
    // Row 100 is the first one not read yet, and asking for it gives a null entry.
    QVERIFY(!pages.entry(100));

    QVERIFY(pages.fetch(100));
    // The search has only 11 rows left after the first page, so its second page is a short one:
    // 111 instead of 200.
    QCOMPARE(pages.rowsRead(), qMin(200, found));
    // Asks for more than is left, and for the search comes when all is read. Both must still count
    // as success.
    QVERIFY(pages.fetch(1000));
    QCOMPARE(pages.rowsRead(), found);
    QVERIFY(pages.atEnd());
    QList<QStringList> cells;
    for (int row = 0; row < pages.rowsRead(); ++row)
        cells << pages.entry(row)->cells();
    QCOMPARE(cells, filteredCells(filter));
}

void CustomerCommunicationTest::directoryPagesFromTheIndex_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("index");
    QTest::newRow("every customer") << QString() << "idx_customers_directory";
    QTest::newRow("a search") << "3 asha" << "idx_customers_directory";
    QTest::newRow("a search within one value") << "asha" << "idx_customers_directory";
}

// The pages come in the directory's order from its index, without sorting
// every customer found; whether to read whole is asked of its own index.
void CustomerCommunicationTest::directoryPagesFromTheIndex()
{
    QFETCH(QString, filter);
    QFETCH(QString, index);
    directoryBook();
    // Gives an empty text if the statement cannot be prepared or run, so a broken statement fails
    // the check for the index name below.
    const auto plan = [this](const QString &sql, const QVariantList &values) {
        QSqlQuery q(m_db->db());
        QStringList steps;
        if (q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values.at(i));
            if (q.exec()) {
                while (q.next())
                    steps << q.value(3).toString();
            }
        }
        return steps.join('\n');
    };
    const QString sql = customerDirectoryPageStatement(filter);
    // The last two placeholders take the page size and the starting row; every one before them
    // takes the same search pattern. Counting them keeps this right for a filter with no search
    // condition as well as for one with several.
    QVariantList values(sql.count('?') - 2, likeContainsPattern(filter));
    values << 200 << 0;
    const QString pages = plan(sql, values);
    QVERIFY2(pages.contains(index), qPrintable(pages));
    QVERIFY2(!pages.contains("TEMP B-TREE"), qPrintable(pages));
    // This statement asks whether the book holds a value that calls for reading it whole. It takes
    // no values and has to be answered from an index of its own.
    const QString odd = plan(customerDirectoryOddStatement(), {});
    QVERIFY2(odd.contains("idx_customers_directory_odd"), qPrintable(odd));
}

void CustomerCommunicationTest::searchFollowsEveryWrite_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("typed");
    QTest::newRow("a new customer") << "INSERT INTO customers (name, phone) VALUES (' Ravi ', '99')" << "ravi 99";
    QTest::newRow("a new name") << "UPDATE customers SET name = 'Zara' WHERE id = 3" << "zara";
    // With the name gone, the blank before it and the blank after it stand side by side, hence the
    // two spaces between id and phone.
    QTest::newRow("no name") << "UPDATE customers SET name = NULL WHERE id = 3" << "3  700";
    QTest::newRow("a new phone") << "UPDATE customers SET phone = '12 34' WHERE id = 3" << "12 34";
    QTest::newRow("a new id") << "UPDATE customers SET id = 99 WHERE id = 3" << "99 asha";
    // The same customers are found before and after. Only the balance cell differs, so this row
    // shows that cells are read anew.
    QTest::newRow("the balance alone") << "UPDATE customers SET opening_balance = 5 WHERE id = 3" << "asha";
    QTest::newRow("a customer removed") << "DELETE FROM customers WHERE id = 3" << "asha";
    // A replace removes the old row and inserts another under the same id, without an UPDATE
    // taking place.
    QTest::newRow("written over by a replace")
        << "INSERT OR REPLACE INTO customers (id, name, phone) VALUES (3, 'Neha', '55')" << "neha";
    QTest::newRow("every customer removed") << "DELETE FROM customers" << "a";
    // Adding a column with a default gives every customer an e-mail address without any row being
    // written. The search has to take it in as a fourth part, trimmed and in lower case.
    QTest::newRow("an e-mail column added")
        << "ALTER TABLE customers ADD COLUMN email TEXT DEFAULT ' A@B.in '" << "3 asha 700 a@b";
}

// A search after any write of a customer finds what the directory read
// whole and filtered here finds.
void CustomerCommunicationTest::searchFollowsEveryWrite()
{
    QFETCH(QString, write);
    QFETCH(QString, typed);
    directoryBook();
    CustomerDirectoryPages pages;
    int count = -1;
    const QString filter = directoryFilter(typed);
    const QList<QStringList> before = pagedCells(&pages, filter, &count);
    QVERIFY(m_db->exec(write));
    // The same pages object is loaded again, so anything it kept from before the write must not
    // reach the new result.
    const QList<QStringList> cells = pagedCells(&pages, filter, &count);
    QVERIFY(pages.paged());
    QCOMPARE(cells, filteredCells(filter));
    QCOMPARE(count, int(cells.size()));
    // Guards the test itself: if a write left the answer as it was, the row would prove nothing.
    QVERIFY(cells != before);
}

void CustomerCommunicationTest::messageOfASmallBook()
{
    m_books->addGstColumns();
    const int id = m_books->customer("Asha Traders", 100);
    m_books->sale(id, "INV-2026-0001", "2026-04-02", 236, "Cash");
    m_books->gstLine("INV-2026-0001", "Rice 5kg", 2, 100, 200, 36, 18, 236);
    m_books->sale(id, "INV-2026-0002", "2026-04-05", 118, "Credit (Udhaar)");
    m_books->gstLine("INV-2026-0002", "Sugar", 1, 100, 100, 18, 18, 118);
    m_books->receipt(id, "REC-0001", "2026-04-10", 50, "Bank / UPI");

    CustomerMessage m;
    m.name = "Asha Traders";
    // Sales are 236 + 118 = 354, and the balance is 100 + 118 - 50 = 168. The message's cash
    // figure is the cash sale of 236 alone, without the receipt of 50, and its GST is 36 + 18 =
    // 54.
    m.figures = loadCustomerFigures(id);
    m.invoices = loadInvoiceHistory(id);
    m.payments = loadPaymentHistory(id);
    m.company = "Sharma Kirana";
    const QString expected = QString::fromUtf8(
        "Dear Asha Traders,\n\n"
        "Total Sales: ₹ 354.00\n"
        "Credit Sales: ₹ 118.00\n"
        "Cash Payment Received: ₹ 236.00\n"
        "GST Included / Paid: ₹ 54.00\n"
        "Current Outstanding: ₹ 168.00\n"
        "\nProducts / Sales History\n"
        "\nDate: 05-04-2026\n"
        "Product: Sugar (1)\n"
        "Invoice No: INV-2026-0002\n"
        "Payment Mode: Credit (Udhaar)\n"
        "GST: ₹ 18.00\n"
        "\nDate: 02-04-2026\n"
        "Product: Rice 5kg (2)\n"
        "Invoice No: INV-2026-0001\n"
        "Payment Mode: Cash\n"
        "Payment Received: ₹ 236.00\n"
        "GST Paid: ₹ 36.00\n"
        "\nPayment History\n"
        "\nDate: 10-04-2026\n"
        "Receipt No: REC-0001\n"
        "Payment Mode: Bank / UPI\n"
        "Payment Received: ₹ 50.00\n"
        "\nThank you, your payment has been received. The remaining outstanding amount is ₹ 168.00."
        "\n\nRegards,\nSharma Kirana");
    QCOMPARE(composeCustomerMessage(m), expected);

    // A sale without item lines is left out of the history, but its GST and
    // its cash total still count.
    m_books->sale(id, "INV-2026-0003", "2026-04-11", 50, "cash");
    // Figures and invoices are read again after the new sale. The payments need no second reading,
    // as no receipt was added.
    m.figures = loadCustomerFigures(id);
    m.invoices = loadInvoiceHistory(id);
    // A reference, so that setting the GST below changes the message's own row. The newest sale
    // comes first, which makes this INV-2026-0003.
    InvoiceHistoryRow &bare = m.invoices.first();
    QCOMPARE(bare.items, QStringLiteral("-"));
    // 400 paise, set by hand because the sale has no lines to take GST from. The header goes from
    // 54 to 58 rupees, and its cash total from 236 to 286.
    bare.gst = 400;
    const QString withBare = composeCustomerMessage(m);
    QVERIFY(withBare.contains(QString::fromUtf8("Cash Payment Received: ₹ 286.00\n")));
    QVERIFY(withBare.contains(QString::fromUtf8("GST Included / Paid: ₹ 58.00\n")));
    QVERIFY(!withBare.contains("INV-2026-0003"));
}

// Sales whose methods change from row to row, some apart only by case or
// blanks, two of them as long as "Cash": each row lists its own method, and
// only the cash ones are written as cash, in the entries and in the header.
void CustomerCommunicationTest::messageOfMixedMethods()
{
    const int id = m_books->customer("Asha", 0);
    // Rows 1, 4, 6 and 9 are cash once trimmed and compared without case. With amounts of ten
    // times the row number that gives 10 + 40 + 60 + 90 = 200. "Card" has as many letters as
    // "Cash" and follows it or its variants, so a method recognised by length or carried over from
    // the row before would be noticed.
    const QStringList methods = {"Cash", "Credit (Udhaar)", "Card", "Cash ", "Bank / UPI / Online",
                                 "cash", "Card", "", "Cash"};
    for (int i = 0; i < methods.size(); ++i) {
        const QString number = QStringLiteral("INV-2026-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        const double amount = 10 * (i + 1);
        // The first is the newest.
        m_books->sale(id, number, QStringLiteral("2026-04-%1").arg(28 - i), amount, methods.at(i));
        m_books->plainLine(number, "Tea", 1, amount, amount);
    }
    CustomerMessage m;
    m.name = "Asha";
    m.invoices = loadInvoiceHistory(id);
    m.figures = figures(id);
    m.company = "Sharma Kirana";
    QStringList shown;
    for (const InvoiceHistoryRow &r : std::as_const(m.invoices))
        shown << r.method;
    // The extra parentheses keep the commas inside the braces from being taken as separate
    // arguments of the macro.
    QCOMPARE(shown, (QStringList{"Cash", "Credit (Udhaar)", "Card", "Cash", "Bank / UPI / Online", "cash", "Card",
                                 "-", "Cash"}));
    const QString text = composeCustomerMessage(m);
    // The line break at the start of each pattern leaves out the header's "Cash Payment Received"
    // line, so only the entries are counted: four in cash, the other five with a plain GST line.
    QCOMPARE(text.count("\nPayment Received: "), 4);
    QCOMPARE(text.count("\nGST: "), 5);
    QVERIFY(text.contains(QString::fromUtf8("Cash Payment Received: ₹ 200.00\n")));
    for (const char *cash : {"₹ 10.00\nGST Paid", "₹ 40.00\nGST Paid", "₹ 60.00\nGST Paid", "₹ 90.00\nGST Paid"})
        QVERIFY2(text.contains(QString::fromUtf8(cash)), cash);
}

void CustomerCommunicationTest::closingSentence_data()
{
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<QString>("cashMethod");
    QTest::addColumn<QString>("closing");
    // The amount is the due of 1 paisa that both rows using this text set.
    const QString paidDue = QString::fromUtf8(
        "\nThank you, your payment has been received. The remaining outstanding amount is ₹ 0.01.");
    const QString kindly = "\nKindly clear the outstanding amount at your convenience.";
    const QString paidClear = "\nThank you. Your payment has been received and your account is clear.";
    const QString clear = "\nThank you. Your account is clear.";
    QTest::newRow("nothing due") << qint64(0) << qint64(0) << "Credit (Udhaar)" << clear;
    QTest::newRow("a paisa due is outstanding") << qint64(1) << qint64(0) << "Credit (Udhaar)" << kindly;
    QTest::newRow("due and received") << qint64(1) << qint64(1) << "Credit (Udhaar)" << paidDue;
    // A cash sale counts as a payment received even when the received figure is 0.
    QTest::newRow("due and a cash sale") << qint64(1) << qint64(0) << " cash " << paidDue;
    QTest::newRow("clear and received") << qint64(0) << qint64(1) << "Bank / UPI / Online" << paidClear;
    // An advance, here 50 rupees, leaves the account clear and is not mentioned.
    QTest::newRow("clear and a cash sale") << qint64(-5000) << qint64(0) << "Cash" << paidClear;
}

void CustomerCommunicationTest::closingSentence()
{
    QFETCH(qint64, due);
    QFETCH(qint64, received);
    QFETCH(QString, cashMethod);
    QFETCH(QString, closing);
    CustomerMessage m;
    m.name = "Asha";
    // Filled in by hand without touching the database, so that due, received and the method can be
    // combined freely.
    m.figures.openingPaise = due;
    m.figures.receivedPaise = received;
    InvoiceHistoryRow sale;
    sale.items = "Rice (1.00)";
    sale.total = 1000;
    sale.method = cashMethod;
    m.invoices << sale;
    m.company = "Orvi-Q";
    // Only the end of the message is compared: the closing sentence with the signature right after
    // it.
    QVERIFY2(composeCustomerMessage(m).endsWith(closing + "\n\nRegards,\nOrvi-Q"),
             qPrintable(composeCustomerMessage(m)));
}

void CustomerCommunicationTest::signature()
{
    // No profile table, then a profile without a name: the product's name.
    QVERIFY(m_db->exec("DROP TABLE IF EXISTS company_profile"));
    QCOMPARE(greetingCompanyName(), QStringLiteral("Orvi-Q"));
    // Makes an empty table, so this step tests a profile that has a table but no row; a name of
    // blanks follows below.
    QVERIFY(ensureCompanyProfileTable());
    QCOMPARE(greetingCompanyName(), QStringLiteral("Orvi-Q"));
    QVERIFY(m_db->exec("INSERT INTO company_profile (id, company_name) VALUES (1, '   ')"));
    QCOMPARE(greetingCompanyName(), QStringLiteral("Orvi-Q"));
    QVERIFY(m_db->exec("UPDATE company_profile SET company_name = ' Sharma Kirana '"));
    QCOMPARE(greetingCompanyName(), QStringLiteral("Sharma Kirana"));

    // An older file names the company differently.
    QVERIFY(m_db->exec("DROP TABLE company_profile"));
    QVERIFY(m_db->exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY, store_name TEXT)"));
    QVERIFY(m_db->exec("INSERT INTO company_profile (id, store_name) VALUES (7, 'Gupta Stores')"));
    // Found under store_name and under id 7, so neither the column company_name nor the id 1 may
    // be taken for granted.
    QCOMPARE(greetingCompanyName(), QStringLiteral("Gupta Stores"));

    // A customer with nothing on the books.
    CustomerMessage m;
    m.name = "Unnamed Customer";
    m.company = "Orvi-Q";
    // Without sales and receipts the message leaves out the cash and GST lines and both history
    // headings, and goes from the outstanding amount straight to the closing.
    QCOMPARE(composeCustomerMessage(m),
             QString::fromUtf8("Dear Unnamed Customer,\n\nTotal Sales: ₹ 0.00\nCredit Sales: ₹ 0.00\n"
                               "Current Outstanding: ₹ 0.00\n\nThank you. Your account is clear."
                               "\n\nRegards,\nOrvi-Q"));
}

// Supplies main() and runs the slots. The .moc file has to be included after the class, because a
// Q_OBJECT class defined in a source file has no header from which its meta-object code could be
// built separately.
QTEST_MAIN(CustomerCommunicationTest)
#include "tst_customercommunication.moc"
