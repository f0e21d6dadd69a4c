/*
 * Posts sales and memos into a fresh book and checks that the customer report, which can draw on
 * kept month sums, gives the same figures as a whole read of the period. The first test compares
 * after postings made through the program itself, the second after SQL run past it. Both end in
 * one helper that loads a period by both routes and compares money and row counts. Each data row
 * starts from init(), whose book, fixed clock, customer and products the postings rely on, so no
 * row sees the sales of another.
 */
#include "books/keptcustomermonths.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/keptfigures.h"
#include "customers/customeraccount.h"
#include "returnsfixture.h"
#include "sales/gstsaleposting.h"
#include "sales/memoposting.h"
#include "sales/salesposting.h"
#include "salesfixture.h"
#include "support/testsupport.h"

#include <QtTest>

#include <memory>

using namespace SalesFixture;
using namespace ReturnsFixture;

// The customer report's kept months against the sales and lines they are
// made from: after the postings they follow, and after another program
// changed the book behind them.
class KeptCustomerMonthsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void monthsAgreeWithTheRowsAfterPostings_data();
    void monthsAgreeWithTheRowsAfterPostings();
    void reportReadsTheRowsOfABookChangedElsewhere_data();
    void reportReadsTheRowsOfABookChangedElsewhere();

private:
    // Both helpers post for m_customer and return false on a refusal instead of failing the test,
    // so a caller has to wrap them in QVERIFY.
    bool gstSale(const QDate &date, const QString &mode, const QString &qty = QStringLiteral("2"));
    bool memo(const QDate &date, const QString &mode);
    // The cards, counts and product count of the report against the whole
    // read of the same period, a text each, so a failure shows which.
    static void reportAgreesWithTheWholeRead(int customer, const QString &from, const QString &to);

    std::unique_ptr<TestDatabase> m_db;
    int m_customer = 0;
    int m_product = 0;
    int m_nonGstProduct = 0;
};

void KeptCustomerMonthsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    // A fixed today keeps the results the same on any day of running; every date posted below lies
    // before it, the latest being 2026-01-15.
    Clock::setNow(QDateTime(QDate(2026, 1, 20), QTime(11, 0)));
    QVERIFY(setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    // Has to be the first customer added: some SQL of the second test writes customer id 1 into
    // the kept tables.
    m_customer = addCustomer(QStringLiteral("Meena Stores"), QStringLiteral("9876543210"));
    addCustomer(QStringLiteral("Other"), QStringLiteral("9876500000"));
    Product soap;
    soap.stock = 500.0;
    m_product = addProduct(soap);
    NonGstProduct rice;
    rice.stock = 500.0;
    m_nonGstProduct = addNonGstProduct(rice);
    QVERIFY(m_customer > 0 && m_product > 0 && m_nonGstProduct > 0);
}

void KeptCustomerMonthsTest::cleanup()
{
    m_db.reset();
    Clock::reset();
}

bool KeptCustomerMonthsTest::gstSale(const QDate &date, const QString &mode, const QString &qty)
{
    GstSaleRequest r = soapSale(m_customer, m_product, date);
    r.paymentMode = mode;
    r.quantityText = qty;
    const GstSaleResult result = postGstSale(r);
    if (!result.ok())
        qWarning() << "GST sale refused:" << result.text;
    return result.ok();
}

bool KeptCustomerMonthsTest::memo(const QDate &date, const QString &mode)
{
    MemoRequest r;
    r.memoNo = drawSalesDocumentNumber(QStringLiteral("MEMO-")).number;
    r.customerId = m_customer;
    r.productId = m_nonGstProduct;
    // 3 at 60.35 make 181.05, an amount with paise in it, where a slip in rounding can show.
    r.quantityText = QStringLiteral("3");
    r.rateText = QStringLiteral("60.35");
    r.memoDate = date;
    r.paymentMode = mode;
    r.businessType = kBusinessType;
    const MemoResult result = postMemo(r);
    if (!result.ok())
        qWarning() << "Memo refused:" << result.text;
    return result.ok();
}

// A QVERIFY or QCOMPARE that fails here returns from this helper only: the test is marked failed,
// but its caller runs on.
void KeptCustomerMonthsTest::reportAgreesWithTheWholeRead(int customer, const QString &from, const QString &to)
{
    AccountPeriod p;
    p.customerId = customer;
    p.from = from;
    p.to = to;
    const CustomerAccount whole = loadCustomerAccount(p);
    const CustomerAccountPages pages(p);
    // Without paging, the comparison might set the whole read against itself and prove nothing.
    QVERIFY(pages.paged());
    const CustomerAccount &f = pages.figures();
    QCOMPARE(QStringList({formatCurrency(f.opening), formatCurrency(f.totalSales), formatCurrency(f.creditSales),
                          formatCurrency(f.outstanding)}),
             QStringList({formatCurrency(whole.opening), formatCurrency(whole.totalSales),
                          formatCurrency(whole.creditSales), formatCurrency(whole.outstanding)}));
    // The counts catch what equal sums hide, such as a kept product with no line behind it.
    QCOMPARE(pages.total(AccountTable::Sales), whole.salesHistory.size());
    QCOMPARE(pages.total(AccountTable::Ledger), qsizetype(whole.ledger.size()));
    QCOMPARE(pages.total(AccountTable::Products), qsizetype(whole.productSummary.size()));
}

void KeptCustomerMonthsTest::monthsAgreeWithTheRowsAfterPostings_data()
{
    // Postings as "kind|yyyy-MM-dd|mode", in order.
    QTest::addColumn<QStringList>("postings");
    QTest::newRow("a GST sale on credit") << QStringList{"gst|2026-01-10|Credit (Udhaar)"};
    QTest::newRow("a GST sale in cash") << QStringList{"gst|2026-01-10|Cash"};
    QTest::newRow("a cash memo") << QStringList{"memo|2026-01-12|Cash"};
    QTest::newRow("a credit memo") << QStringList{"memo|2026-01-12|Credit (Udhaar)"};
    QTest::newRow("sales of several months")
        << QStringList{"gst|2025-10-03|Credit (Udhaar)", "memo|2025-11-15|Cash", "gst|2025-12-31|Bank / UPI / Online",
                       "gst|2026-01-02|Credit (Udhaar)"};
    QTest::newRow("a sale dated back into an earlier month")
        << QStringList{"gst|2026-01-15|Credit (Udhaar)", "gst|2025-09-30|Credit (Udhaar)"};
    QTest::newRow("a sale dated back into an earlier year")
        << QStringList{"memo|2026-01-15|Credit (Udhaar)", "memo|2024-12-01|Credit (Udhaar)"};
    // Renaming changes no sale, so the months before and after it must still add up under one
    // customer.
    QTest::newRow("a customer renamed between sales")
        << QStringList{"gst|2025-11-03|Credit (Udhaar)", "rename", "gst|2025-12-03|Credit (Udhaar)"};
}

// Each posting leaves both kept figures as their rows give them, and the
// report's figures over months as the whole read gives them.
void KeptCustomerMonthsTest::monthsAgreeWithTheRowsAfterPostings()
{
    QFETCH(QStringList, postings);
    for (const QString &posting : postings) {
        const QStringList parts = posting.split(u'|');
        // Handled before parts.at(1) is read, since "rename" splits into one part only.
        if (parts.first() == QLatin1String("rename")) {
            QVERIFY(m_db->exec("UPDATE customers SET name = 'Meena General Stores' WHERE id = ?", {m_customer}));
            continue;
        }
        const QDate date = QDate::fromString(parts.at(1), Qt::ISODate);
        QVERIFY(parts.first() == QLatin1String("gst") ? gstSale(date, parts.at(2)) : memo(date, parts.at(2)));
    }
    // A rename writes no sale, so three entries with one rename among them need two ledger rows.
    QVERIFY(m_db->count(QStringLiteral("sales_ledgers")) >= postings.size() - 1);
    for (const QString &name : {kCustomerSaleMonths, kCustomerProductMonths}) {
        const KeptFigure *figure = KeptFigures::find(name);
        QVERIFY2(figure, qPrintable(name));
        QString detail;
        // Compared before ready() is called, because ready() may itself put a figure right and so
        // hide that a posting left it wrong.
        QVERIFY2(KeptFigures::compare(m_db->db(), *figure, &detail) == KeptFigures::Agreement::Agrees,
                 qPrintable(name + QStringLiteral(": ") + detail));
        QVERIFY(KeptFigures::ready(name));
    }
    // Starts in mid-November 2024, so the sale of 2024-12-01 falls on the first day of the first
    // whole month.
    reportAgreesWithTheWholeRead(m_customer, QStringLiteral("2024-11-15"), QStringLiteral("2026-01-20"));
    // Both ends cut a month: a sale of 2026-01-10 falls inside, one of 2026-01-12 just outside,
    // and one of 2025-09-30 before the start.
    reportAgreesWithTheWholeRead(m_customer, QStringLiteral("2025-10-02"), QStringLiteral("2026-01-11"));
}

void KeptCustomerMonthsTest::reportReadsTheRowsOfABookChangedElsewhere_data()
{
    QTest::addColumn<QString>("damage");
    // November 2025 is the month damaged because the report period covers it whole, so the report
    // could take it from the kept table.
    QTest::newRow("a kept credit sum a paisa more")
        << "UPDATE customer_sale_months SET credit_paise = credit_paise + 1 WHERE month = '2025-11'";
    QTest::newRow("a kept listed sum a byte other")
        << "UPDATE customer_sale_months SET listed_paise = listed_paise + 256 WHERE month = '2025-11'";
    QTest::newRow("a kept month added")
        << "INSERT INTO customer_sale_months VALUES (1, '2025-09', 1, 0, 1, 100000, 1, 100000)";
    QTest::newRow("a kept product added") << "INSERT INTO customer_product_months VALUES (1, 'Ghee', '2025-11', 2, 2)";
    QTest::newRow("a kept product's rows one more")
        << "UPDATE customer_product_months SET listed_rows = listed_rows + 1 WHERE month = '2025-11'";
    // Writing the same id again takes the old row away without a delete trigger, so sums led by
    // triggers alone would hold the old amount and the new one together.
    QTest::newRow("a sale replaced by another")
        << "INSERT OR REPLACE INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, payment_method) "
           "SELECT id, invoice_no, customer_id, total_amount + 1000, date, payment_method FROM sales_ledgers "
           "WHERE date LIKE '2025-11%'";
    QTest::newRow("a line replaced by another")
        << "INSERT OR REPLACE INTO invoice_items_history (id, invoice_no, product_name, category, hsn, qty, rate, "
           "total_amount) SELECT id, invoice_no, 'Ghee', category, hsn, qty, rate, total_amount "
           "FROM invoice_items_history "
           "WHERE invoice_no IN (SELECT invoice_no FROM sales_ledgers WHERE date LIKE '2025-11%')";
    // SQLite sorts a blob after every text, so such a date no longer falls between two text dates;
    // both ways of reading must treat it alike.
    QTest::newRow("a date stored as bytes")
        << "UPDATE sales_ledgers SET date = CAST(date AS BLOB) WHERE date LIKE '2025-11%'";
    // Stays text in its column (the blank after it), and reads as its number.
    QTest::newRow("an amount stored as text")
        << "UPDATE sales_ledgers SET total_amount = CAST(total_amount AS TEXT) || char(160) "
           "WHERE date LIKE '2025-11%'";
}

// Whatever another program changed, the report shows what the rows give:
// the kept months are compared again before they are read.
void KeptCustomerMonthsTest::reportReadsTheRowsOfABookChangedElsewhere()
{
    QFETCH(QString, damage);
    // Some of the damage texts write customer 1; with another id they would not touch this report.
    QCOMPARE(m_customer, 1);
    QVERIFY(gstSale(QDate(2025, 10, 20), QStringLiteral("Credit (Udhaar)")));
    QVERIFY(gstSale(QDate(2025, 11, 5), QStringLiteral("Credit (Udhaar)"), QStringLiteral("3")));
    QVERIFY(memo(QDate(2025, 11, 25), QStringLiteral("Credit (Udhaar)")));
    QVERIFY(gstSale(QDate(2025, 12, 9), QStringLiteral("Cash")));
    // August and December are cut, September to November are whole: the October and November sales
    // fall in whole months, the cash sale of 9 December in a cut one.
    const QString from = QStringLiteral("2025-08-10");
    const QString to = QStringLiteral("2025-12-20");
    // This first reading uses the kept months while they are good, so the damage after it has to
    // be noticed anew.
    reportAgreesWithTheWholeRead(m_customer, from, to);

    QVERIFY2(m_db->execElsewhere(damage), qPrintable(damage));
    reportAgreesWithTheWholeRead(m_customer, from, to);
    for (const QString &name : {kCustomerSaleMonths, kCustomerProductMonths}) {
        // The damage was put right, not just passed over: the kept months are usable and equal to
        // their rows once more.
        QVERIFY(KeptFigures::ready(name));
        QVERIFY(KeptFigures::compare(m_db->db(), *KeptFigures::find(name)) == KeptFigures::Agreement::Agrees);
    }
}

QTEST_MAIN(KeptCustomerMonthsTest)
#include "tst_keptcustomermonths.moc"
