// A book another program made, its stock and money columns declared TEXT:
// the postings and the stock pages read those columns as numbers, by the one
// rule of a stored number, and never compare them as texts.

#include "analytics/stockstatement.h"
#include "app/startup.h"
#include "books/money.h"
#include "core/clock.h"
#include "masters/productlist.h"
#include "masters/producttables.h"
#include "purchases/debitnoteposting.h"
#include "purchases/purchaseposting.h"
#include "returnsfixture.h"
#include "sales/creditnoteposting.h"
#include "sales/gstsaleposting.h"
#include "sales/memoposting.h"
#include "sales/salesposting.h"
#include "support/testsupport.h"

#include <QtTest>

#include <memory>

using namespace SalesFixture;
using namespace ReturnsFixture;

namespace {

// The tables as the other program declared them, before the program adds
// its own.
const char *const kTextTables[] = {
    "CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, customer_type TEXT, "
    "phone TEXT, gstin TEXT, state TEXT, address TEXT, opening_balance TEXT)",
    "CREATE TABLE suppliers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, phone TEXT, gstin TEXT, "
    "email TEXT, opening_bal TEXT, address TEXT)",
    "CREATE TABLE product_master (id INTEGER PRIMARY KEY AUTOINCREMENT, product_code TEXT UNIQUE, "
    "product_name TEXT NOT NULL, brand TEXT, category TEXT, uom TEXT, hsn_code TEXT, gst_rate TEXT, "
    "tax_type TEXT, purchase_price TEXT, sale_price TEXT, mrp TEXT, opening_stock TEXT, "
    "min_stock_alert TEXT, status TEXT, business_type TEXT)",
    "CREATE TABLE product_master_nongst (id INTEGER PRIMARY KEY AUTOINCREMENT, product_code TEXT UNIQUE, "
    "product_name TEXT NOT NULL, category TEXT, brand TEXT, uom TEXT, purchase_price TEXT, sale_price TEXT, "
    "mrp TEXT, opening_stock TEXT, min_stock_alert TEXT, status TEXT, business_type TEXT)",
};

} // namespace

// Each test, and each data row of a test, gets its own database from init(), with one customer and
// one supplier. A test adds products through textProduct(), runs one posting or reading, and
// checks the stored result through storedOf(). Since nothing is carried over, the queries can read
// a whole table without a WHERE clause.
class TextColumnBookTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gstSaleReadsTheStockAsANumber_data();
    void gstSaleReadsTheStockAsANumber();
    void memoReadsTheStockAsANumber_data();
    void memoReadsTheStockAsANumber();
    void additionsStartFromTheNumber_data();
    void additionsStartFromTheNumber();
    void productCardsCountByNumber();
    void stockStatementFiltersByNumber_data();
    void stockStatementFiltersByNumber();

private:
    // Adds one active product and returns its id, or 0 if the insert fails. A null stock or alert
    // is stored as NULL, not as an empty text.
    int textProduct(const QString &table, const QVariant &stock, const QVariant &minAlert = QVariant());
    // The stored value, the column's text, as the program reads it.
    double storedOf(const QString &sql, const QVariantList &values = {}) const;

    // Made anew by init() and dropped by cleanup(), so the two ids below are good for one data row
    // only.
    std::unique_ptr<TestDatabase> m_db;
    int m_customer = 0;
    int m_supplier = 0;
};

// The TEXT tables must exist before the program's own table setup runs. Created after it, they
// would clash with the tables already there, and the columns under test would not be the texts
// declared above.
void TextColumnBookTest::init()
{
    m_db = std::make_unique<TestDatabase>(false);
    for (const char *sql : kTextTables)
        QVERIFY(m_db->exec(QLatin1String(sql)));
    QVERIFY(createCoreTables(m_db->db()).isEmpty());
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
    QVERIFY(setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    QVERIFY(m_db->exec("INSERT INTO customers (name, customer_type, opening_balance) VALUES ('Asha', 'B2C', '\u00a01500.50')"));
    m_customer = m_db->scalar("SELECT MAX(id) FROM customers").toInt();
    QVERIFY(m_db->exec("INSERT INTO suppliers (name, opening_bal) VALUES ('Mehta', '2000')"));
    m_supplier = m_db->scalar("SELECT MAX(id) FROM suppliers").toInt();
    // The clock stands on the same day as the dates in the requests below, so results do not
    // depend on the day the tests run.
    Clock::setNow(QDateTime(QDate(2026, 4, 9), QTime(10, 0)));
}

void TextColumnBookTest::cleanup()
{
    // The clock is set through static calls and is not part of the database, so its fixed time has
    // to be undone separately.
    m_db.reset();
    Clock::reset();
}

int TextColumnBookTest::textProduct(const QString &table, const QVariant &stock, const QVariant &minAlert)
{
    // product_code is UNIQUE, so each product needs a new code. The counter runs on across tests
    // and the first code is ITM-1001.
    static int code = 1000;
    const bool gst = table == QLatin1String("product_master");
    // Both statements take the same five bound values in the same order, so one list serves either
    // table. The rates and prices are quoted, which makes them texts like the stock.
    const QString sql = gst ? QStringLiteral("INSERT INTO product_master (product_code, product_name, gst_rate, "
                                             "tax_type, purchase_price, sale_price, opening_stock, min_stock_alert, "
                                             "status, business_type) VALUES (?, ?, '18', 'Exclusive', '40', '59', "
                                             "?, ?, 'Active', ?)")
                            : QStringLiteral("INSERT INTO product_master_nongst (product_code, product_name, "
                                             "purchase_price, sale_price, opening_stock, min_stock_alert, status, "
                                             "business_type) VALUES (?, ?, '40', '60', ?, ?, 'Active', ?)");
    ++code;
    if (!m_db->exec(sql, {QStringLiteral("ITM-%1").arg(code), QStringLiteral("P%1").arg(code), stock, minAlert,
                          kBusinessType}))
        return 0;
    // AUTOINCREMENT ids only rise, so the highest id is that of the row just inserted.
    return m_db->scalar(QStringLiteral("SELECT MAX(id) FROM %1").arg(table)).toInt();
}

// Reads through storedNumber, so a check compares the value and not its spelling: 9 and 9.0 are
// equal here.
double TextColumnBookTest::storedOf(const QString &sql, const QVariantList &values) const
{
    return storedNumber(m_db->scalar(sql, values));
}

// Compared as texts, "10" sorts before "9" and a good sale would be refused, while "9.5" sorts
// after "10" and a short one would pass. The large stock needs all its digits: 1000031 cut to six
// significant digits would read 1000030. For the short row -1 is only a marker, as the real
// difference is -0.5.
void TextColumnBookTest::gstSaleReadsTheStockAsANumber_data()
{
    QTest::addColumn<QString>("stock"); // as the other program stored it
    QTest::addColumn<QString>("qty");
    QTest::addColumn<double>("left");   // negative: refused as short
    QTest::newRow("a million and more, written with a point") << "1000033.0" << "2" << 1000031.0;
    QTest::newRow("ten against nine") << "10" << "9" << 1.0;
    QTest::newRow("blanks of any kind around") << " 12\u00a0" << "3" << 9.0;
    QTest::newRow("exactly the stock") << "2.000" << "2" << 0.0;
    QTest::newRow("short by a half") << "9.5" << "10" << -1.0;
}

void TextColumnBookTest::gstSaleReadsTheStockAsANumber()
{
    QFETCH(QString, stock);
    QFETCH(QString, qty);
    QFETCH(double, left);
    const int product = textProduct(QStringLiteral("product_master"), stock);
    // Guards the test itself: had the table setup turned the column into a number, the rows below
    // would prove nothing about texts.
    QCOMPARE(m_db->scalar("SELECT typeof(opening_stock) FROM product_master").toString(), QString("text"));
    GstSaleRequest r = soapSale(m_customer, product, QDate(2026, 4, 9));
    r.quantityText = qty;
    // A credit sale is what adds the total to the customer's balance, which the last check relies
    // on.
    r.paymentMode = QStringLiteral("Credit (Udhaar)");
    const GstSaleResult sale = postGstSale(r);
    // A refused sale must leave no trace: no ledger row, and the stock text unchanged character by
    // character.
    if (left < 0) {
        QCOMPARE(sale.title, QStringLiteral("Insufficient Stock"));
        QCOMPARE(m_db->count("sales_ledgers"), 0);
        QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toString(), stock);
        return;
    }
    QVERIFY2(sale.ok(), qPrintable(sale.text));
    // The product's own rate and tax type, stored as texts, decide the line.
    QCOMPARE(sale.gstRate, 18.0);
    QCOMPARE(storedOf("SELECT opening_stock FROM product_master"), left);
    // The expected balance is the opening 1500.50 plus the total the posting itself reports, so
    // this checks that the two agree and not how the tax was worked out.
    QCOMPARE(toPaise(storedOf("SELECT opening_balance FROM customers")), toPaise(1500.50 + sale.tax.total));
}

// Uses the same stock texts as the GST sale where comparing as texts or losing digits would show.
void TextColumnBookTest::memoReadsTheStockAsANumber_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<double>("left");
    QTest::newRow("a million and more, written with a point") << "1000033.0" << "2" << 1000031.0;
    QTest::newRow("ten against nine") << "10" << "9" << 1.0;
    QTest::newRow("short by a half") << "9.5" << "10" << -1.0;
}

void TextColumnBookTest::memoReadsTheStockAsANumber()
{
    QFETCH(QString, stock);
    QFETCH(QString, qty);
    QFETCH(double, left);
    const int product = textProduct(QStringLiteral("product_master_nongst"), stock);
    MemoRequest r;
    // The number is drawn before posting because the request carries it into postMemo().
    r.memoNo = drawSalesDocumentNumber(QStringLiteral("MEMO-")).number;
    r.customerId = m_customer;
    r.productId = product;
    r.quantityText = qty;
    r.rateText = QStringLiteral("60");
    r.memoDate = QDate(2026, 4, 9);
    r.paymentMode = QStringLiteral("Credit (Udhaar)");
    r.businessType = kBusinessType;
    const MemoResult memo = postMemo(r);
    // The stock is 9.5 and the memo asks for 10, so the posting has to stop before it writes a
    // ledger row.
    if (left < 0) {
        QCOMPARE(memo.title, QStringLiteral("Insufficient Stock"));
        QCOMPARE(m_db->count("sales_ledgers"), 0);
        return;
    }
    QVERIFY2(memo.ok(), qPrintable(memo.text));
    QCOMPARE(storedOf("SELECT opening_stock FROM product_master_nongst"), left);
    QCOMPARE(toPaise(storedOf("SELECT opening_balance FROM customers")), toPaise(1500.50 + memo.total));
}

// The returned 3 go onto 12 and give 15. The bought 4 go onto "12 pcs", which counts as 0, and
// give 4, not 16. The debit note takes 40 from 2040 and leaves 2000.
void TextColumnBookTest::additionsStartFromTheNumber_data()
{
    QTest::addColumn<QString>("posting");
    QTest::addColumn<QString>("stored"); // the stock, or the balance the posting moves
    QTest::addColumn<double>("after");
    QTest::newRow("return to a stock behind a no-break space") << "credit note" << "\u00a012" << 15.0;
    QTest::newRow("purchase to a stock that is no number") << "purchase" << "12 pcs" << 4.0;
    QTest::newRow("debit note from a balance between blanks") << "debit note" << "\u00a02040.00 " << 2000.0;
}

// A return and a purchase add to the stock as the list reads it (a text
// that is no plain number reads 0), and a debit note moves the balance from
// its number.
void TextColumnBookTest::additionsStartFromTheNumber()
{
    QFETCH(QString, posting);
    QFETCH(QString, stored);
    QFETCH(double, after);
    if (posting == QLatin1String("credit note")) {
        const int product = textProduct(QStringLiteral("product_master"), stored);
        // The invoice is written straight into the ledger, because posting a real sale would first
        // move the stock and rewrite the text under test.
        QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                           "VALUES ('INV-2026-0001', ?, 118, '2026-04-01', 'Credit (Udhaar)')",
                           {m_customer}));
        CreditNoteLine line;
        line.productId = product;
        line.quantity = 3;
        line.amount = 100;
        // The tax comes on top of the amount, so 100 at 18 percent gives 118, the total of the
        // invoice. The balance then falls from 1500.50 to 1382.50.
        line.gstPercent = 18;
        line.taxType = QStringLiteral("Exclusive");
        CreditNoteRequest note;
        note.customerId = m_customer;
        note.invoiceNo = QStringLiteral("INV-2026-0001");
        note.date = QDate(2026, 4, 9);
        note.lines = {line};
        const CreditNoteResult credited = postCreditNote(note);
        QVERIFY2(credited.ok(), qPrintable(credited.text));
        QCOMPARE(storedOf("SELECT opening_stock FROM product_master"), after);
        QCOMPARE(toPaise(storedOf("SELECT opening_balance FROM customers")), toPaise(1500.50 - 118.0));
    } else if (posting == QLatin1String("purchase")) {
        const int product = textProduct(QStringLiteral("product_master"), stored);
        // Bought on credit, so the supplier's balance of 2000 grows by the 40 of the line, 4 at
        // 10, to 2040.
        PurchaseBill bill{QStringLiteral("B-1"), m_supplier, QDate(2026, 4, 9), QStringLiteral("Credit (Udhaar)"), {}};
        bill.lines.append({product, QStringLiteral("P"), QString(), 4, 10.0, 40.0, 0.0, QStringLiteral("Exclusive")});
        const PurchasePostingResult purchase = postPurchase(bill);
        QVERIFY2(purchase.ok(), qPrintable(purchase.text));
        QCOMPARE(storedOf("SELECT opening_stock FROM product_master"), after);
        QCOMPARE(storedOf("SELECT opening_bal FROM suppliers"), 2040.0);
    } else {
        // Replaces the plain 2000 from init() with the text of this data row, so the debit note
        // starts from a balance with blanks around it.
        QVERIFY(m_db->exec("UPDATE suppliers SET opening_bal = ?", {stored}));
        DebitNoteInput debit;
        debit.supplierId = m_supplier;
        debit.billNo = QStringLiteral("B-1");
        debit.date = QDate(2026, 4, 9);
        debit.taxableAmount = 40;
        const DebitNoteResult debited = postDebitNote(debit);
        QVERIFY2(debited.ok(), qPrintable(debited.text));
        QCOMPARE(storedOf("SELECT opening_bal FROM suppliers"), after);
    }
}

// The cards count as the rows are coloured: out of stock at 0 or below, low
// at or under a positive alert.
void TextColumnBookTest::productCardsCountByNumber()
{
    // Both tables are filled in the same database, so a total of 6 each time also shows that the
    // counts of one do not take in the other.
    for (const QString &table : {QStringLiteral("product_master"), QStringLiteral("product_master_nongst")}) {
        // The first two rows are out of stock, and the first is not counted as low as well,
        // although 0 is under its alert of 5. The next two are low, the second because 5 equals
        // 5.0. The last two are neither, but as texts "40" sorts before "5" and "100" before "25",
        // which would make them low.
        textProduct(table, QStringLiteral("0"), QStringLiteral("5"));
        textProduct(table, QStringLiteral("-2"));
        textProduct(table, QStringLiteral("3"), QStringLiteral("10"));
        textProduct(table, QStringLiteral(" 5 "), QStringLiteral("5.0"));
        textProduct(table, QStringLiteral("40"), QStringLiteral("5"));
        textProduct(table, QStringLiteral("100"), QStringLiteral("25"));
        const ProductCounts counts = productCounts(table, kBusinessType);
        QCOMPARE(counts.failure, ProductCounts::None);
        QCOMPARE(counts.total, 6);
        QCOMPARE(counts.outOfStock, 2);
        QCOMPARE(counts.lowStock, 2);
    }
}

// The stocks are expected in the order the products were added, since the statement is read by
// rising id. No product here has an alert of its own, yet 5 is low and 12.5 is not, while 0 and -2
// count as out of stock and not as low.
void TextColumnBookTest::stockStatementFiltersByNumber_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("stocks");
    QTest::newRow("in stock") << int(InStock) << QStringList{"5", "100", "12.5"};
    QTest::newRow("out of stock") << int(OutOfStock) << QStringList{"0", "-2"};
    QTest::newRow("low stock") << int(LowStock) << QStringList{"5"};
}

void TextColumnBookTest::stockStatementFiltersByNumber()
{
    QFETCH(int, filter);
    QFETCH(QStringList, stocks);
    const QStringList all{"0", "-2", " 5", "100", "12.5"};
    for (const QString &stock : all)
        textProduct(QStringLiteral("product_master"), stock);
    textProduct(QStringLiteral("product_master"), QVariant()); // listed under no filter
    const StockStatement statement = readStockStatement(filter, ByIdAscending);
    QCOMPARE(statement.state, StockStatement::Loaded);
    QStringList listed;
    // QString::number writes the value in its short form, so the stored " 5" is listed as "5" and
    // matches the expected list.
    for (const StockStatusRow &row : statement.rows)
        listed << QString::number(row.stock);
    QCOMPARE(listed, stocks);
    QCOMPARE(statement.count, int(stocks.size()));
    // Valued at the buy rate stored as text.
    double total = 0;
    // Stock below zero must not lower the value: in stock gives 117.5 at 40, or 4700, low stock
    // gives 200, and out of stock gives 0 where -2 would otherwise take off 80.
    for (const StockStatusRow &row : statement.rows)
        total += row.stock > 0 ? row.stock * 40.0 : 0.0;
    QCOMPARE(toPaise(statement.total), toPaise(total));
}

QTEST_MAIN(TextColumnBookTest)
#include "tst_textcolumnbook.moc"
