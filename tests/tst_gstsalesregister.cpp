/*
 * Checks the GST sales register that loadGstSalesRegister builds for a date range and a customer.
 * Each test writes products, invoice lines and ledger rows through the fixture helpers, loads the
 * register, then compares its rows and totals with figures worked out by hand. Ledger rows decide
 * what is listed, while the lines, and for older lines the products, decide how a bill splits into
 * taxable value and tax. Every test starts on a newly created TestDatabase, so invoice numbers can
 * be reused between cases.
 */
#include "gst/gstsalesregister.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace SalesFixture;

namespace {

// "name|tax type|rate", in the order the products were added.
int addProductSpec(const QString &fields)
{
    // QStringList::value() gives an empty string for a missing field, so a short spec yields a
    // rate of 0 instead of an out-of-range access.
    const QStringList f = fields.split(QLatin1Char('|'));
    Product p;
    p.name = f.value(0);
    p.taxType = f.value(1);
    p.gstRate = f.value(2).toDouble();
    return addProduct(p);
}

// "product|total|taxable|gst|rate": a line with its stored tax figures; a
// line stored before the tax columns existed leaves the last three at 0.
int addLineSpec(const QString &number, const QString &fields)
{
    const QStringList f = fields.split(QLatin1Char('|'));
    // The quantity is fixed at 1, so the same field fills both rate and total_amount. The stored
    // tax_type is 'Exclusive' on every line, even where the case's product is Inclusive.
    return insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                    "category, hsn, qty, rate, total_amount, taxable_amount, "
                                    "gst_amount, gst_rate, tax_type) "
                                    "VALUES (?, ?, 'General', '3401', 1, ?, ?, ?, ?, ?, 'Exclusive')"),
                     {number, f.value(0), f.value(1).toDouble(), f.value(1).toDouble(),
                      f.value(2, "0").toDouble(), f.value(3, "0").toDouble(),
                      f.value(4, "0").toDouble()});
}

// An absolute tolerance, because QCOMPARE's relative comparison of doubles gets ever stricter
// towards 0. A difference of 0.004 passes, 0.005 or more does not.
bool near(double a, double b)
{
    return qAbs(a - b) < 0.005;
}

// Both ends belong to the period: periodNumbersAndOrder expects bills of the 1st and the 30th to
// be listed.
const QDate kFrom(2026, 9, 1);
const QDate kTo(2026, 9, 30);

} // namespace

// Qt Test calls the private slots by itself. It runs init() and cleanup() around each test
// function and around each data row of figures(), and pairs figures_data() with figures() by name.
class GstSalesRegisterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void figures_data();
    void figures();
    void periodNumbersAndOrder();
    void oneCustomer();
    void failureIsReported();

private:
    // Owned by the fixture: created in init(), deleted in cleanup().
    TestDatabase *m_db = nullptr;
};

void GstSalesRegisterTest::init()
{
    // The database has to exist before the table is ensured, and addLineSpec() needs that table
    // for its inserts.
    m_db = new TestDatabase;
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
}

void GstSalesRegisterTest::cleanup()
{
    // Runs even when a QVERIFY has returned early from the test, so a failed case leaves no
    // database behind for the next one.
    delete m_db;
    m_db = nullptr;
}

void GstSalesRegisterTest::figures_data()
{
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<QStringList>("lines"); // of INV-2026-0001
    QTest::addColumn<QVariantList>("bills"); // ledger rows numbered INV-2026-0001
    QTest::addColumn<int>("listed");
    QTest::addColumn<double>("taxable"); // per listed row
    QTest::addColumn<double>("half");

    // The product's 5% differs from the line's 18% on purpose: the expected halves are 180 / 2 =
    // 90, taken from the line.
    QTest::newRow("saved taxable and GST, in halves")
        << QStringList{"Soap|Inclusive|5"} << QStringList{"Soap|1180|1000|180|18"}
        << QVariantList{1180.0} << 1 << 1000.0 << 90.0;
    // Applying the product's 18% here would give 1000 / 1.18 = 847.46 instead of 1000.
    QTest::newRow("saved taxable with GST 0: the product's rate is not read")
        << QStringList{"Soap|Inclusive|18"} << QStringList{"Soap|1000|1000|0|0"}
        << QVariantList{1000.0} << 1 << 1000.0 << 0.0;
    // 236 / 1.18 = 200 taxable, which leaves 36 of GST, or 18 per half.
    QTest::newRow("line before the tax columns, Inclusive product")
        << QStringList{"Soap|Inclusive|18"} << QStringList{"Soap|236"}
        << QVariantList{236.0} << 1 << 200.0 << 18.0;
    // The line total includes the GST whatever the tax type: never taxed again on top.
    QTest::newRow("line before the tax columns, Exclusive product")
        << QStringList{"Soap|Exclusive|18"} << QStringList{"Soap|236"}
        << QVariantList{236.0} << 1 << 200.0 << 18.0;
    // Counted once, at the rate of the newest row of the name.
    QTest::newRow("product name with two rows")
        << QStringList{"Soap|Inclusive|5", "Soap|Exclusive|18"} << QStringList{"Soap|236"}
        << QVariantList{236.0} << 1 << 200.0 << 18.0;
    // With no product there is no rate to take out, so the whole 236 stays taxable.
    QTest::newRow("product name matching nothing: all taxable")
        << QStringList{"Soap|Inclusive|18"} << QStringList{"Shampoo|236"}
        << QVariantList{236.0} << 1 << 236.0 << 0.0;
    QTest::newRow("no lines: the bill is taxable")
        << QStringList{} << QStringList{} << QVariantList{500.0} << 1 << 500.0 << 0.0;
    // Lines exist but add up to 0, so the ledger total of 500 is used just as if there were none.
    QTest::newRow("lines of 0: the bill is taxable")
        << QStringList{} << QStringList{"Soap|0"} << QVariantList{500.0} << 1 << 500.0 << 0.0;
    // The lines carry real figures, yet the ledger totals of 0, -5 and an empty QVariant keep all
    // three rows out, and the register's totals stay 0.
    QTest::newRow("a total of 0 or less is not listed")
        << QStringList{} << QStringList{"Soap|1180|1000|180|18"}
        << QVariantList{0.0, -5.0, QVariant()} << 0 << 0.0 << 0.0;
    // Each row shows the figures of every line of the number.
    QTest::newRow("two rows of one number")
        << QStringList{} << QStringList{"Soap|118|100|18|18", "Oil|59|50|9|18"}
        << QVariantList{177.0, 177.0} << 2 << 150.0 << 13.5;
}

void GstSalesRegisterTest::figures()
{
    QFETCH(QStringList, products);
    QFETCH(QStringList, lines);
    QFETCH(QVariantList, bills);
    QFETCH(int, listed);
    QFETCH(double, taxable);
    QFETCH(double, half);

    // Insertion order matters: when a name occurs twice, the product added last supplies the rate.
    for (const QString &p : products)
        QVERIFY(addProductSpec(p) > 0);
    for (const QString &l : lines)
        QVERIFY(addLineSpec(QStringLiteral("INV-2026-0001"), l) > 0);
    for (const QVariant &bill : bills)
        QVERIFY(insertRow(QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, "
                                         "total_amount, date) VALUES ('INV-2026-0001', 0, ?, "
                                         "'2026-09-10')"),
                          {bill})
                > 0);

    // A customer id of -1 selects all customers, including the walk-in sales stored with id 0.
    const GstComputation r = loadGstSalesRegister(kFrom, kTo, -1);
    QVERIFY(r.ok());
    QCOMPARE(r.rows.size(), listed);
    QCOMPARE(r.totals.count, listed);
    double bills_ = 0.0;
    for (const GstSaleRow &row : r.rows) {
        QVERIFY2(near(row.taxable, taxable), qPrintable(QString::number(row.taxable)));
        QVERIFY2(near(row.cgst, half), qPrintable(QString::number(row.cgst)));
        QCOMPARE(row.sgst, row.cgst);
        // Comparing with 0.0 through QCOMPARE passes only for an exact zero, so not even a
        // rounding remainder may land in IGST.
        QCOMPARE(row.igst, 0.0);
        QVERIFY(!row.interState);
        bills_ += row.bill;
    }
    // Totals add up the listed rows, so two rows of one number count its lines twice: 150 * 2 =
    // 300 taxable and 13.5 * 2 = 27 per half.
    QVERIFY(near(r.totals.taxable, taxable * listed));
    QVERIFY(near(r.totals.cgst, half * listed));
    QVERIFY(near(r.totals.sgst, half * listed));
    QCOMPARE(r.totals.igst, 0.0);
    QVERIFY(near(r.totals.bill, bills_));
}

void GstSalesRegisterTest::periodNumbersAndOrder()
{
    // A GSTIN of another state changes nothing: always halves.
    QVERIFY(ReturnsFixture::setCompany(QStringLiteral("Sharma"), kBusinessType));
    // The company's GSTIN starts with 27 and the customer's with 29, the state codes that would
    // otherwise point to an inter-state sale.
    QVERIFY(m_db->exec("UPDATE company_profile SET gstin = '27AAAAA0000A1Z5' WHERE id = 1"));
    const int other = addCustomer(QStringLiteral("Other State"), "", 0.0, "29CCCCC2222C1Z5");
    QVERIFY(addSale("INV-2026-0001", other, 118, "2026-09-01") > 0);
    QVERIFY(addLineSpec("INV-2026-0001", "Soap|118|100|18|18") > 0);
    QVERIFY(addSale("inv-2026-0002", 0, 200, "2026-09-30") > 0);
    // Compared as plain text, this value sorts after "2026-09-30", so a simple upper bound would
    // drop the sale from the last day.
    QVERIFY(addSale("INV-2026-0003", 0, 300, "2026-09-30 18:45") > 0); // a time of day
    QVERIFY(addSale("INV-2026-0004", 0, 400, "2026-09-15") > 0);
    QVERIFY(addSale("MEMO-2026-0005", 0, 500, "2026-09-15") > 0);
    QVERIFY(addSale("EST-2026-0006", 0, 600, "2026-09-15") > 0);
    // Contains "INV-" but does not start with it, so a match anywhere in the number would wrongly
    // list it.
    QVERIFY(addSale("XINV-2026-0007", 0, 650, "2026-09-15") > 0);
    QVERIFY(addSale("INV-2026-0008", 0, 700, "2026-08-31") > 0);
    QVERIFY(addSale("INV-2026-0009", 0, 800, "2026-10-01") > 0);

    const GstComputation r = loadGstSalesRegister(kFrom, kTo, -1);
    QVERIFY(r.ok());
    QStringList numbers;
    for (const GstSaleRow &row : r.rows)
        numbers << row.documentNo;
    // Latest date first. The lower-case number is listed, while the MEMO, EST and XINV numbers and
    // the days just outside the period are not.
    QCOMPARE(numbers, (QStringList{"INV-2026-0003", "inv-2026-0002", "INV-2026-0004",
                                   "INV-2026-0001"}));
    QCOMPARE(r.rows.last().partyName, QStringLiteral("Other State"));
    QVERIFY(near(r.rows.last().cgst, 9.0));
    QCOMPARE(r.rows.last().igst, 0.0);
    // 118 + 200 + 300 + 400 = 1018, the four listed bills.
    QVERIFY(near(r.totals.bill, 1018.0));

    // One day: both ends are that day.
    const GstComputation day = loadGstSalesRegister(QDate(2026, 9, 30), QDate(2026, 9, 30), -1);
    QCOMPARE(day.rows.size(), 2);
}

void GstSalesRegisterTest::oneCustomer()
{
    const int mehta = addCustomer(QStringLiteral("Mehta"));
    const int gupta = addCustomer(QStringLiteral("Gupta"));
    QVERIFY(addSale("INV-1", mehta, 100, "2026-09-02") > 0);
    QVERIFY(addSale("INV-2", gupta, 200, "2026-09-03") > 0);
    // The latest date of the three, which puts this walk-in sale first in the unfiltered register
    // read at the end.
    QVERIFY(addSale("INV-3", 0, 300, "2026-09-04") > 0);

    QCOMPARE(loadGstSalesRegister(kFrom, kTo, -1).rows.size(), 3);
    const GstComputation r = loadGstSalesRegister(kFrom, kTo, gupta);
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows.first().documentNo, QStringLiteral("INV-2"));
    QCOMPARE(r.rows.first().partyName, QStringLiteral("Gupta"));
    // The walk-in row has no name: the page shows "Cash Customer".
    QCOMPARE(loadGstSalesRegister(kFrom, kTo, -1).rows.first().partyName, QString());
}

void GstSalesRegisterTest::failureIsReported()
{
    // Removing the ledger table makes the load itself fail, as opposed to finding no sales.
    QVERIFY(m_db->exec("DROP TABLE sales_ledgers"));
    const GstComputation r = loadGstSalesRegister(kFrom, kTo, -1);
    QVERIFY(!r.ok());
    // An empty period also gives no rows, so callers need ok() and the failure value to tell the
    // two apart.
    QCOMPARE(r.failure, GstComputation::Failure::NoSalesTable);
    QVERIFY(r.rows.isEmpty());
}

// Supplies main(). The .moc include has to follow because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(GstSalesRegisterTest)
#include "tst_gstsalesregister.moc"
