/*
 * Posts Non-GST memos with postMemo() and reads the ledger, item, stock and customer tables back
 * with SQL to see what the posting left behind. init() sets up a new database, a fixed clock and
 * the company, on which the fixture helpers and request() then build. A successful memo is
 * compared column by column. Refused and failed ones go through verifyNothingWritten(), since a
 * posting has to write everything or nothing. The remaining tests cover the number, which memos
 * share with GST invoices and which a request may leave empty, and a connection that is already
 * closed.
 */
#include "core/clock.h"
#include "returnsfixture.h"
#include "sales/gstsaleposting.h"
#include "sales/memoposting.h"
#include "sales/salesposting.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace SalesFixture;
using namespace ReturnsFixture;

// Qt Test runs init() and cleanup() around each data row, and calls a _data() slot once, before
// init(), to fill the rows. A _data() function therefore has no database and can hold only plain
// values. request() and verifyNothingWritten() are no slots, so they are not run as tests.
class MemoPostingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void postsOneMemo_data();
    void postsOneMemo();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void failureInsideThePostingLeavesNothing_data();
    void failureInsideThePostingLeavesNothing();
    void numberSharedWithGstInvoices();
    void missingNumberIsDrawnAtSave();
    void closedConnectionIsReportedAndStaysClosed();

private:
    MemoRequest request(int customerId, int productId, const QString &qty, const QString &rate,
                        const QString &mode = QStringLiteral("Cash")) const;
    void verifyNothingWritten(int productId, double stock, int customerId, double balance);
    TestDatabase *m_db = nullptr;
};

void MemoPostingTest::init()
{
    m_db = new TestDatabase;
    // Document numbers take their year from this clock, so the expected MEMO-2026 texts hold
    // whatever the day of the run.
    Clock::setNow(QDateTime(QDate(2026, 4, 9), QTime(10, 0)));
    QVERIFY(setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
}

// Also runs when a test has returned early from a failed check, so neither the database nor the
// fixed clock reaches the next row.
void MemoPostingTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
    Clock::reset();
}

// Draws the number from the database, so it needs an open connection. Drawing reserves nothing:
// two calls without a posting in between return the same number, which the retry after a failed
// posting depends on.
MemoRequest MemoPostingTest::request(int customerId, int productId, const QString &qty,
                                     const QString &rate, const QString &mode) const
{
    MemoRequest r;
    r.memoNo = drawSalesDocumentNumber(QStringLiteral("MEMO-")).number;
    r.customerId = customerId;
    r.productId = productId;
    r.quantityText = qty;
    r.rateText = rate;
    // Lies in another year than the clock: a number built from the memo date would start with
    // MEMO-2025 and fail the comparison.
    r.memoDate = QDate(2025, 12, 30);
    r.paymentMode = mode;
    r.businessType = kBusinessType;
    return r;
}

// Checks that neither table has a row and that stock and balance still have the values passed in.
// The counts cover the whole tables, so it suits only tests that store no sale beforehand. A
// failed QCOMPARE leaves this helper but not its caller, whose remaining steps still run.
void MemoPostingTest::verifyNothingWritten(int productId, double stock, int customerId,
                                           double balance)
{
    QCOMPARE(m_db->count("sales_ledgers"), qint64(0));
    QCOMPARE(m_db->count("invoice_items_history"), qint64(0));
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master_nongst WHERE id = ?",
                          {productId}).toDouble(),
             stock);
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers WHERE id = ?", {customerId})
                 .toDouble(),
             balance);
}

void MemoPostingTest::postsOneMemo_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QVariant>("startBalance");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("balance");

    // Stock starts at 10; the master's sale price is 60.
    QTest::newRow("cash") << "Cash" << "2" << "60.00" << QVariant(500.0) << 120.0 << 500.0;
    QTest::newRow("bank") << "Bank / UPI / Online" << "1" << "60" << QVariant(500.0) << 60.0
                          << 500.0;
    // Credit moves the balance: 3 x 60 = 180 on top of 500 gives 680, while the cash and bank rows
    // keep their 500.
    QTest::newRow("credit raises the balance") << "Credit (Udhaar)" << "3" << "60"
                                               << QVariant(500.0) << 180.0 << 680.0;
    // NULL has to count as 0 here. In SQL, NULL + 60 is NULL again, and the balance would read
    // back as 0 instead of 60.
    QTest::newRow("credit on a NULL balance") << "Credit (Udhaar)" << "1" << "60" << QVariant()
                                              << 60.0 << 60.0;
    // The typed rate wins over the master's 60, and the blanks around it do no harm: 3 x 12.5 =
    // 37.5.
    QTest::newRow("price retyped") << "Cash" << "3" << " 12.5 " << QVariant(0.0) << 37.5 << 0.0;
    QTest::newRow("quantity equal to the stock") << "Cash" << "10" << "60" << QVariant(0.0)
                                                 << 600.0 << 0.0;
    // The other spelling is no error: the memo is saved with the mode as typed, but the balance
    // stays at 100 because it is not the exact credit text.
    QTest::newRow("credit text is exact") << "credit (udhaar)" << "1" << "60" << QVariant(100.0)
                                          << 60.0 << 100.0;
}

void MemoPostingTest::postsOneMemo()
{
    QFETCH(QString, mode);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QVariant, startBalance);
    QFETCH(double, total);
    QFETCH(double, balance);

    const int customer = addCustomer(QStringLiteral("Ravi"), QString(), startBalance);
    const int product = addNonGstProduct({});
    // A GST posting has already added its tax columns to the item table.
    QVERIFY(ensureInvoiceItemsTable(nullptr));

    const MemoResult r = postMemo(request(customer, product, qty, rate, mode));
    QVERIFY2(r.ok(), qPrintable(r.title + ": " + r.text));
    QCOMPARE(r.title, QStringLiteral("Memo Saved"));
    QCOMPARE(r.text, QStringLiteral("Non-GST sales memo saved successfully.\n\nMemo No: MEMO-2026-0001"));
    QCOMPARE(r.total, total);

    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT invoice_no, customer_id, total_amount, date, payment_method "
                   "FROM sales_ledgers"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("MEMO-2026-0001"));
    QCOMPARE(q.value(1).toInt(), customer);
    QCOMPARE(q.value(2).toDouble(), total);
    // The memo keeps its own date; its number carries the year it was drawn.
    QCOMPARE(q.value(3).toString(), QStringLiteral("2025-12-30"));
    QCOMPARE(q.value(4).toString(), mode);
    QVERIFY(!q.next());

    QVERIFY(q.exec("SELECT invoice_no, product_name, category, hsn, qty, rate, total_amount, "
                   "taxable_amount, gst_amount, gst_rate, tax_type FROM invoice_items_history"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("MEMO-2026-0001"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("Rice 1kg"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("Grocery"));
    // The HSN field holds the words Non-GST in place of a code. The tax fields below stay at zero,
    // the taxable amount too, although the line has a total.
    QCOMPARE(q.value(3).toString(), QStringLiteral("Non-GST"));
    QCOMPARE(q.value(4).toInt(), qty.toInt());
    QCOMPARE(q.value(5).toDouble(), rate.trimmed().toDouble());
    QCOMPARE(q.value(6).toDouble(), total);
    QCOMPARE(q.value(7).toDouble(), 0.0);
    QCOMPARE(q.value(8).toDouble(), 0.0);
    QCOMPARE(q.value(9).toDouble(), 0.0);
    QCOMPARE(q.value(10).toString(), QStringLiteral("Exclusive"));
    QVERIFY(!q.next());

    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master_nongst WHERE id = ?", {product})
                 .toDouble(),
             10.0 - qty.toInt());
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers WHERE id = ?", {customer})
                 .toDouble(),
             balance);
}

void MemoPostingTest::refusalsWriteNothing_data()
{
    QTest::addColumn<bool>("withCustomer");
    QTest::addColumn<bool>("withProduct");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("businessType");
    // SQL run after the product is added and before the posting. It needs no WHERE, as the test
    // has a single product; left empty, it changes nothing.
    QTest::addColumn<QString>("productChange");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const int warning = MemoResult::Warning;
    const QString validation = QStringLiteral("Validation Error");
    const QString notAvailable =
        QStringLiteral("Selected product is not available for the current business type.");

    QTest::newRow("no customer") << false << true << "1" << "60" << kBusinessType << ""
                                 << warning << validation << "Please select a valid customer.";
    QTest::newRow("no product") << true << false << "1" << "60" << kBusinessType << "" << warning
                                << validation << "Please select a valid Non-GST product.";
    QTest::newRow("empty quantity") << true << true << "" << "60" << kBusinessType << "" << warning
                                    << validation << "Please enter a quantity greater than 0.";
    QTest::newRow("quantity 0") << true << true << "0" << "60" << kBusinessType << "" << warning
                                << validation << "Please enter a quantity greater than 0.";
    // 99999999999 is past the int limit of 2147483647. It gets the same refusal as an unusable
    // quantity instead of being wrapped or cut to a number that could be sold.
    QTest::newRow("quantity beyond the integers")
        << true << true << "99999999999" << "60" << kBusinessType << "" << warning << validation
        << "Please enter a quantity greater than 0.";
    QTest::newRow("empty price") << true << true << "1" << "" << kBusinessType << "" << warning
                                 << validation << "Please enter a valid sale rate.";
    QTest::newRow("price 0") << true << true << "1" << "0.00" << kBusinessType << "" << warning
                             << validation << "Please enter a valid sale rate.";
    QTest::newRow("price not a number") << true << true << "1" << "abc" << kBusinessType << ""
                                        << warning << validation
                                        << "Please enter a valid sale rate.";
    QTest::newRow("product made inactive") << true << true << "1" << "60" << kBusinessType
                                           << "UPDATE product_master_nongst SET status = 'Inactive'"
                                           << warning << "Product Error" << notAvailable;
    QTest::newRow("product of another business")
        << true << true << "1" << "60" << kBusinessType
        << "UPDATE product_master_nongst SET business_type = 'Pharmacy'" << warning
        << "Product Error" << notAvailable;
    // Two missing business types are no match: the product must not become sellable just because
    // the company has none either.
    QTest::newRow("company without a business type")
        << true << true << "1" << "60" << kBusinessTypeNotSet
        << "UPDATE product_master_nongst SET business_type = ''" << warning << "Product Error"
        << notAvailable;
    QTest::newRow("quantity above the stock")
        << true << true << "3" << "60" << kBusinessType
        << "UPDATE product_master_nongst SET opening_stock = 2.5" << warning
        << "Insufficient Stock" << "Available Stock: 2.50\nRequested Quantity: 3";
    // 2 x 500000000 is exactly 100 crore, the first total that is too large. The stock of 5 covers
    // the quantity, so the stock check cannot be what refuses it.
    QTest::newRow("line of 100 crore")
        << true << true << "2" << "500000000" << kBusinessType
        << "UPDATE product_master_nongst SET opening_stock = 5" << warning << validation
        << QStringLiteral("The line comes to \u20B9 1,00,00,00,000.00: a line must stay below \u20B9 100 crore.");
    // With two decimals 2.999 would read 3.00, and the message would refuse 3 out of 3.00; here
    // the third decimal is shown.
    QTest::newRow("quantity above a stock of thousandths")
        << true << true << "3" << "60" << kBusinessType
        << "UPDATE product_master_nongst SET opening_stock = 2.999" << warning
        << "Insufficient Stock" << "Available Stock: 2.999\nRequested Quantity: 3";
    QTest::newRow("NULL stock counts as 0")
        << true << true << "1" << "60" << kBusinessType
        << "UPDATE product_master_nongst SET opening_stock = NULL" << warning
        << "Insufficient Stock" << "Available Stock: 0.00\nRequested Quantity: 1";
}

void MemoPostingTest::refusalsWriteNothing()
{
    QFETCH(bool, withCustomer);
    QFETCH(bool, withProduct);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, businessType);
    QFETCH(QString, productChange);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // Both are stored even where the request leaves one out, so that verifyNothingWritten() has a
    // stock and a balance to look at.
    const int customer = addCustomer(QStringLiteral("Ravi"), QString(), 100.0);
    const int product = addNonGstProduct({});
    if (!productChange.isEmpty())
        QVERIFY(m_db->exec(productChange));
    // Read after productChange, whose new stock is what has to survive: 2.5 before the posting and
    // 2.5 after it.
    const double stockBefore =
        m_db->scalar("SELECT opening_stock FROM product_master_nongst WHERE id = ?", {product})
            .toDouble();

    // Credit, so that a posting that got past its checks would also move the balance of 100 and be
    // seen.
    MemoRequest r = request(withCustomer ? customer : 0, withProduct ? product : 0, qty, rate,
                            QStringLiteral("Credit (Udhaar)"));
    r.businessType = businessType;
    const MemoResult result = postMemo(r);
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(result.title, title);
    QCOMPARE(result.text, text);
    verifyNothingWritten(product, stockBefore, customer, 100.0);
}

void MemoPostingTest::failureInsideThePostingLeavesNothing_data()
{
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("customerRemoved");
    QTest::addColumn<QString>("text"); // the driver's own words follow a trigger's message

    QTest::newRow("ledger row") << "sales_ledgers" << "INSERT" << false
                                << "Failed to save sales ledger:\ndisk I/O error";
    QTest::newRow("item line") << "invoice_items_history" << "INSERT" << false
                               << "Failed to save item history:\ndisk I/O error";
    QTest::newRow("stock") << "product_master_nongst" << "UPDATE" << false
                           << "Failed to update product stock.\n"
                              "Stock may have changed by another transaction.";
    QTest::newRow("balance") << "customers" << "UPDATE" << false
                             << "Failed to update customer outstanding balance:\ndisk I/O error";
    // An UPDATE that finds no customer is no SQL error, yet the posting has to fail. The driver
    // has nothing to say, so the text ends at the line break.
    QTest::newRow("customer gone") << "" << "" << true
                                   << "Failed to update customer outstanding balance:\n";
}

void MemoPostingTest::failureInsideThePostingLeavesNothing()
{
    QFETCH(QString, failingTable);
    QFETCH(QString, event);
    QFETCH(bool, customerRemoved);
    QFETCH(QString, text);

    const int customer = addCustomer(QStringLiteral("Ravi"), QString(), 100.0);
    const int product = addNonGstProduct({});
    // The trigger goes by the name fail_TABLE_EVENT, which is dropped again before the retry. For
    // the missing customer there is none, and IF EXISTS turns that DROP into a no-op.
    if (!failingTable.isEmpty())
        QVERIFY(failWritesTo(failingTable, event));
    int customerId = customer;
    if (customerRemoved)
        customerId = customer + 100;

    const MemoResult r =
        postMemo(request(customerId, product, QStringLiteral("4"), QStringLiteral("60"),
                         QStringLiteral("Credit (Udhaar)")));
    QCOMPARE(r.kind, MemoResult::Critical);
    QCOMPARE(r.title, QStringLiteral("Transaction Failed"));
    if (failingTable.isEmpty() || (event == QLatin1String("UPDATE") && failingTable.contains("product")))
        QCOMPARE(r.text, text);
    else
        QVERIFY2(r.text.startsWith(text), qPrintable(r.text));
    verifyNothingWritten(product, 10.0, customer, 100.0);

    // The transaction is closed: the next memo goes through under the same number.
    QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_%1_%2").arg(failingTable, event)));
    const MemoResult retry = postMemo(request(customer, product, QStringLiteral("4"),
                                              QStringLiteral("60"), QStringLiteral("Credit (Udhaar)")));
    QVERIFY2(retry.ok(), qPrintable(retry.text));
    QCOMPARE(retry.memoNo, QStringLiteral("MEMO-2026-0001"));
    // 100 + 4 x 60 = 340. Had the failed posting left its balance behind, this would be 580.
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers WHERE id = ?", {customer})
                 .toDouble(),
             340.0);
}

// One counter serves both prefixes: two invoices take 0001 and 0002, the memo 0003, the next
// invoice 0004.
void MemoPostingTest::numberSharedWithGstInvoices()
{
    const int customer = addCustomer(QStringLiteral("Ravi"));
    Product gst;
    const int gstProduct = addProduct(gst);
    for (int i = 0; i < 2; ++i) {
        GstSaleRequest sale;
        // Drawn inside the loop, after the previous sale is posted; two draws in advance would
        // both return 0001.
        sale.invoiceNo = drawSalesDocumentNumber(QStringLiteral("INV-")).number;
        sale.customerId = customer;
        sale.productId = gstProduct;
        sale.quantityText = QStringLiteral("1");
        sale.rateText = QStringLiteral("59");
        sale.invoiceDate = QDate(2026, 4, 1);
        sale.paymentMode = QStringLiteral("Cash");
        sale.slabText = QStringLiteral("GST 18%");
        sale.businessType = kBusinessType;
        QVERIFY(postGstSale(sale).ok());
    }
    const int product = addNonGstProduct({});
    const MemoResult memo = postMemo(request(customer, product, QStringLiteral("1"),
                                             QStringLiteral("60")));
    QVERIFY2(memo.ok(), qPrintable(memo.text));
    QCOMPARE(memo.memoNo, QStringLiteral("MEMO-2026-0003"));

    // And the next GST invoice follows the memo.
    QCOMPARE(drawSalesDocumentNumber(QStringLiteral("INV-")).number, QStringLiteral("INV-2026-0004"));
}

void MemoPostingTest::missingNumberIsDrawnAtSave()
{
    const int customer = addCustomer(QStringLiteral("Ravi"));
    const int product = addNonGstProduct({});
    // Puts 0001 in use, so the number drawn during the save has to be 0002.
    addSale(QStringLiteral("INV-2026-0001"), customer, 10.0, QStringLiteral("2026-04-01"));
    MemoRequest r = request(customer, product, QStringLiteral("1"), QStringLiteral("60"));
    r.memoNo.clear();
    const MemoResult memo = postMemo(r);
    QVERIFY2(memo.ok(), qPrintable(memo.text));
    QCOMPARE(memo.memoNo, QStringLiteral("MEMO-2026-0002"));
    QCOMPARE(m_db->scalar("SELECT invoice_no FROM invoice_items_history").toString(),
             QStringLiteral("MEMO-2026-0002"));
}

void MemoPostingTest::closedConnectionIsReportedAndStaysClosed()
{
    const int customer = addCustomer(QStringLiteral("Ravi"));
    const int product = addNonGstProduct({});
    // Built while the connection is open, because request() draws its number from the database.
    const MemoRequest r = request(customer, product, QStringLiteral("1"), QStringLiteral("60"));
    closeConnection();
    const MemoResult result = postMemo(r);
    QCOMPARE(result.kind, MemoResult::Critical);
    QCOMPARE(result.title, QStringLiteral("Database Error"));
    QCOMPARE(result.text, QStringLiteral("Database connection is not available."));
    // QSqlDatabase::database() opens a closed connection by default, so a posting could bring it
    // back unnoticed; this rules that out.
    QVERIFY(!connectionOpen());
}

QTEST_MAIN(MemoPostingTest)
#include "tst_memoposting.moc"
