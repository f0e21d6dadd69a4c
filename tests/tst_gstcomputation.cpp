/*
 * Checks computeGstSales against sales, invoice lines, products, parties and credit notes that
 * each test stores in a new database. A test stores its bills and their lines, runs the
 * computation for September 2026 or a few days of it, and compares rows, totals, split and failure
 * code with figures worked out by hand. The database is made before each data row and deleted
 * after it, so a test has to store what it needs itself, apart from a few products. Some tests run
 * the options or results of the GST pages as well, to hold them to the same figures, and two read
 * SQLite's query plan to see that the intended indexes are used.
 */
#include "app/startup.h"
#include "books/money.h"
#include "core/schema.h"
#include "gst/gstaudit.h"
#include "gst/gstcompliance.h"
#include "gst/gstcomputation.h"
#include "gst/gstr1report.h"
#include "gst/gstr3bcomputation.h"
#include "gst/gstsalesregister.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/storedvalues.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace SalesFixture;

namespace {

// "product|hsn|total|taxable|gst|rate|type"; taxable, gst, rate and type
// may be left out for a line stored before the tax columns existed.
int addLine(const QString &number, const QString &lineText)
{
    // Positions 0 to 2 are needed. The default given to value() stands in only for a part that is
    // absent, so "Soap|3401|236" is stored with taxable value, GST and rate 0 and type Exclusive.
    const QStringList f = lineText.split(QLatin1Char('|'));
    // The -1 makes the callers' QVERIFY(... > 0) fail, so a mistyped test line stops the test
    // instead of storing half a line.
    if (f.size() < 3)
        return -1;
    // The quantity is fixed at 1, so the line total goes in twice, as rate and as total_amount.
    return insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                    "category, hsn, qty, rate, total_amount, taxable_amount, "
                                    "gst_amount, gst_rate, tax_type) "
                                    "VALUES (?, ?, 'General', ?, 1, ?, ?, ?, ?, ?, ?)"),
                     {number, f.value(0), f.value(1), f.value(2).toDouble(), f.value(2).toDouble(),
                      f.value(3, "0").toDouble(), f.value(4, "0").toDouble(),
                      f.value(5, "0").toDouble(), f.value(6, "Exclusive")});
}

// Compares by a fixed distance of under half a paisa, so amounts one paisa apart differ. QCOMPARE
// compares doubles relatively, and a computed 0.0000001 would then never equal an expected 0.0.
bool near(double a, double b)
{
    return qAbs(a - b) < 0.005;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each table row, with init() before and cleanup()
// after each run.
class GstComputationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineFigures_data();
    void lineFigures();
    void whichRowsCount_data();
    void whichRowsCount();
    void monthIsTheStoredDatePrefix();
    void periodOfDays();
    void billFit_data();
    void billFit();
    void split_data();
    void split();
    void rowsAddUpAsShown_data();
    void rowsAddUpAsShown();
    void creditNotesNetTheOutput();
    void storedAmountsByTheOneRule_data();
    void storedAmountsByTheOneRule();
    void notesOfThePeriodByTheirDates();
    void auditRateOfLinesStoredToThePaisa();
    void partyAndSharedNumbers();
    void oneCustomer();
    void productRateByTrimmedName_data();
    void productRateByTrimmedName();
    void olderFiles_data();
    void olderFiles();
    void failures_data();
    void failures();

private:
    // The month is fixed, so a sale has to carry a stored date beginning "2026-09-" to appear in
    // the result. Other periods call computeGstSales directly.
    static GstComputation month(const GstComputationOptions &options = {})
    {
        return computeGstSales(GstPeriod::month(2026, 9), options);
    }
    // Owned by the test object: made in init() and deleted in cleanup(), so no stored row passes
    // from one data row to the next.
    TestDatabase *m_db = nullptr;
};

void GstComputationTest::init()
{
    // Comes first because the calls below are given no connection and need the test's database to
    // be in place.
    m_db = new TestDatabase;
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    // Soap and Pen share the 18 % rate and differ in tax type, which lets lineFigures show that an
    // old line's total is split the same way for both.
    Product soap;
    soap.name = QStringLiteral("Soap");
    soap.taxType = QStringLiteral("Inclusive");
    soap.gstRate = 18;
    QVERIFY(addProduct(soap) > 0);
    Product pen;
    pen.name = QStringLiteral("Pen");
    pen.taxType = QStringLiteral("Exclusive");
    pen.gstRate = 18;
    QVERIFY(addProduct(pen) > 0);
    // Two products have the same name once trimmed, the older at 5 % and the newer at 12 %. A line
    // named Tea without tax columns has to take 12 %: 112 gives 100 + 12, where 5 % would give
    // 106.67 + 5.33.
    Product older;
    older.name = QStringLiteral("Tea");
    older.gstRate = 5;
    QVERIFY(addProduct(older) > 0);
    Product newer = older;
    newer.name = QStringLiteral(" Tea ");
    newer.gstRate = 12;
    QVERIFY(addProduct(newer) > 0);
}

void GstComputationTest::cleanup()
{
    delete m_db;
    // Keeps the pointer from dangling between two runs; init() sets it again.
    m_db = nullptr;
}

// Each row gives a document number, its bill, its lines in the form addLine reads, and the taxable
// value and GST the sale must show.
void GstComputationTest::lineFigures_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<double>("bill");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("tax");

    const QString inv = QStringLiteral("INV-2026-0001");
    QTest::newRow("stored figures") << inv << 1180.0
                                    << QStringList{"Soap|3401|1180|1000|180|18|Inclusive"}
                                    << 1000.0 << 180.0;
    QTest::newRow("stored figures win over the product's rate")
        << inv << 1120.0 << QStringList{"Tea|0902|1120|1000|120|12|Exclusive"} << 1000.0 << 120.0;
    // Without stored tax figures the line total is taken to include GST at the product's rate: 236
    // / 1.18 = 200, leaving 36.
    QTest::newRow("before the tax columns, inclusive product")
        << inv << 236.0 << QStringList{"Soap|3401|236"} << 200.0 << 36.0;
    // The product's tax type makes no difference here. An exclusive product's stored line total
    // already holds the GST, so 236 is again 200 + 36 and not 236 + 42.48.
    QTest::newRow("before the tax columns, exclusive product")
        << inv << 236.0 << QStringList{"Pen|9608|236"} << 200.0 << 36.0;
    // Soap has an 18 % product, yet the line bears no GST; its HSN text and its document number
    // both rule it out.
    QTest::newRow("memo line named like a GST product")
        << "MEMO-2026-0002" << 236.0 << QStringList{"Soap|Non-GST|236"} << 236.0 << 0.0;
    // The HSN is an ordinary one here, so the MEMO number alone has to keep the product's 18 %
    // away.
    QTest::newRow("memo number, whatever the line says")
        << "MEMO-2026-0002" << 236.0 << QStringList{"Soap|3401|236"} << 236.0 << 0.0;
    // The reverse case: the number is an invoice's, and the HSN text alone rules GST out, whatever
    // its letter case.
    QTest::newRow("Non-GST line on an invoice")
        << inv << 236.0 << QStringList{"Soap|non-gst|236"} << 236.0 << 0.0;
    QTest::newRow("product name with two rows takes the newest")
        << inv << 112.0 << QStringList{"Tea|0902|112"} << 100.0 << 12.0;
    // A stored taxable value with rate 0 is a complete answer. Falling back to Soap's 18 % would
    // turn 500 into 423.73 + 76.27.
    QTest::newRow("0 % line keeps its figures")
        << inv << 500.0 << QStringList{"Soap|3401|500|500|0|0|Inclusive"} << 500.0 << 0.0;
    // The line's own 18 % goes before Tea's 12 % from the product: 100 × 18 % = 18.
    QTest::newRow("rate stored, no GST: from its own rate on the taxable value")
        << inv << 118.0 << QStringList{"Tea|0902|118|100|0|18|Exclusive"} << 100.0 << 18.0;
    // With only a rate to go by, the total is split by it: 118 / 1.18 = 100. Tea's 12 % would give
    // 105.36 + 12.64.
    QTest::newRow("rate stored, nothing else: out of the line total")
        << inv << 118.0 << QStringList{"Tea|0902|118|0|0|18|Exclusive"} << 100.0 << 18.0;
    // The missing taxable value comes out as the total less the stored GST, 118 - 18 = 100.
    QTest::newRow("GST stored without taxable value")
        << inv << 118.0 << QStringList{"Pen|9608|118|0|18|18|Exclusive"} << 100.0 << 18.0;
    // No product of this name exists, so no rate is found and the whole total is taxable without
    // GST.
    QTest::newRow("unknown product before the tax columns")
        << inv << 300.0 << QStringList{"Mystery|-|300"} << 300.0 << 0.0;
    // The lines are worked out one by one: 118 gives 100 + 18 and 50 gives 50 + 0. The rate found
    // for Pen must not carry over to the line after it, and the next case checks the other order.
    QTest::newRow("rated line, then an unmatched one")
        << inv << 168.0 << QStringList{"Pen|9608|118", "Mystery|-|50"} << 150.0 << 18.0;
    QTest::newRow("the same lines reversed")
        << inv << 168.0 << QStringList{"Mystery|-|50", "Pen|9608|118"} << 150.0 << 18.0;
    // Taxable 1000 + 200 + 100 + 52 = 1352 and GST 180 + 36 + 12 + 0 = 228, together the bill of
    // 1580.
    QTest::newRow("several lines of several kinds")
        << inv << 1580.0
        << QStringList{"Soap|3401|1180|1000|180|18|Inclusive", "Soap|3401|236", "Tea|0902|112",
                       "Rice|Non-GST|52"}
        << 1352.0 << 228.0;
    // A sale without lines still has to show its amount, so the bill itself becomes the taxable
    // value.
    QTest::newRow("no lines: the bill, no GST") << inv << 750.0 << QStringList{} << 750.0 << 0.0;
    // Lines that add up to 0 are treated as if there were none; otherwise a bill of 750 would show
    // a taxable value of 0.
    QTest::newRow("lines of nothing: the bill, no GST")
        << inv << 750.0 << QStringList{"Soap|3401|0|0|0|0|Inclusive"} << 750.0 << 0.0;
}

void GstComputationTest::lineFigures()
{
    QFETCH(QString, number);
    QFETCH(double, bill);
    QFETCH(QStringList, lines);
    QFETCH(double, taxable);
    QFETCH(double, tax);
    QVERIFY(addSale(number, 0, bill, "2026-09-10") > 0);
    for (const QString &line : lines)
        QVERIFY(addLine(number, line) > 0);
    // Lines of another number never mix in.
    QVERIFY(addLine(QStringLiteral("INV-2026-0099"), QStringLiteral("Soap|3401|1180|1000|180|18")) > 0);

    const GstComputation r = month();
    QVERIFY(r.ok());
    QCOMPARE(r.rows.size(), 1);
    QVERIFY2(near(r.rows[0].taxable, taxable), qPrintable(QString::number(r.rows[0].taxable)));
    QVERIFY2(near(r.rows[0].tax, tax), qPrintable(QString::number(r.rows[0].tax)));
    QCOMPARE(r.rows[0].bill, bill);
    // The sale is the only one of the month, so the total has to equal its row.
    QVERIFY(near(r.totals.tax, tax));
}

// Each row names the numbers option, whether empty numbers are skipped, and the documents expected
// in date order. Estimates are absent from each list.
void GstComputationTest::whichRowsCount_data()
{
    QTest::addColumn<int>("numbers");
    QTest::addColumn<bool>("skipEmpty");
    QTest::addColumn<QStringList>("listed");

    // A bill counts from a paisa up, as storedPaise reads it: 0.005 is a
    // paisa, 0.004 and an infinity none.
    const int all = int(GstComputationOptions::Numbers::AllButEstimates);
    const int inv = int(GstComputationOptions::Numbers::InvoicesOnly);
    QTest::newRow("all but estimates")
        << all << false
        << QStringList{"INV-1", "MEMO-2", "", "inv-5", "INV-6", "INV-7"};
    QTest::newRow("all but estimates and empty numbers")
        << all << true << QStringList{"INV-1", "MEMO-2", "inv-5", "INV-6", "INV-7"};
    // Leaves out the memo and the empty number even though skipEmpty is off, and keeps inv-5,
    // because the prefix is matched in either case.
    QTest::newRow("invoices only") << inv << false
                                   << QStringList{"INV-1", "inv-5", "INV-6", "INV-7"};
}

void GstComputationTest::whichRowsCount()
{
    QFETCH(int, numbers);
    QFETCH(bool, skipEmpty);
    QFETCH(QStringList, listed);
    QVERIFY(addSale("INV-1", 0, 100, "2026-09-01") > 0);
    QVERIFY(addSale("MEMO-2", 0, 100, "2026-09-02") > 0);
    // Estimates are stored in both cases of the prefix, since neither may be listed under any of
    // the options.
    QVERIFY(addSale("EST-3", 0, 100, "2026-09-03") > 0);
    QVERIFY(addSale("est-4", 0, 100, "2026-09-03") > 0);
    QVERIFY(addSale("", 0, 100, "2026-09-04") > 0);
    QVERIFY(addSale("inv-5", 0, 100, "2026-09-05") > 0);
    QVERIFY(addSale("INV-6", 0, 0.005, "2026-09-06") > 0);
    QVERIFY(addSale("INV-7", 0, 0.006, "2026-09-07") > 0);
    QVERIFY(addSale("INV-8", 0, 0, "2026-09-08") > 0);
    QVERIFY(addSale("INV-9", 0, -50, "2026-09-09") > 0);
    // Leaves total_amount out of the INSERT, so the column takes its default. Such a sale has no
    // amount and must not be listed.
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, date) VALUES ('INV-10', '2026-09-10')"));
    QVERIFY(addSale("INV-11", 0, 0.004, "2026-09-11") > 0);
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, total_amount, date) VALUES ('INV-12', 'inf', '2026-09-12')"));

    GstComputationOptions options;
    // The enum travels through the data table as an int, because the column was declared as int,
    // and is turned back here.
    options.numbers = GstComputationOptions::Numbers(numbers);
    options.skipEmptyNumbers = skipEmpty;
    const GstComputation r = month(options);
    QVERIFY(r.ok());
    QStringList got;
    for (const GstSaleRow &row : r.rows)
        got << row.documentNo;
    // Compares the lists whole, so a wrong order fails as well as a missing or extra row.
    QCOMPARE(got, listed);
    QCOMPARE(r.totals.count, listed.size());
}

void GstComputationTest::monthIsTheStoredDatePrefix()
{
    // The position in this list becomes the number, INV-0 to INV-7. Two entries are cut short:
    // "2026-09" lacks the closing dash and is out, while "2026-09-" has it and is in.
    const QStringList dates{"2026-08-31", "2026-09-01", "2026-09-30 23:10:00", "2026-09",
                            "2026-10-01", "2026-09-15", "2025-09-15", "2026-09-"};
    for (int i = 0; i < dates.size(); ++i)
        QVERIFY(addSale(QStringLiteral("INV-%1").arg(i), 0, 100 + i, dates[i]) > 0);

    // The rows a LIKE 'yyyy-MM-%' keeps, and no others.
    const QVariantList expected = m_db->column(
        "SELECT invoice_no FROM sales_ledgers WHERE date LIKE '2026-09-%' ORDER BY date, id");
    const GstComputation r = month();
    QVERIFY(r.ok());
    QStringList got;
    for (const GstSaleRow &row : r.rows)
        got << row.documentNo;
    QStringList want;
    for (const QVariant &v : expected)
        want << v.toString();
    QCOMPARE(got, want);
    // Names the result outright, so that the query above and the computation cannot agree on a
    // wrong list. INV-7 comes first because "2026-09-" sorts before each longer text that begins
    // with it.
    QCOMPARE(got, (QStringList{"INV-7", "INV-1", "INV-5", "INV-2"}));

    // The bounds are texts, compared as from <= date < until. The full stop is the character right
    // after the dash in ASCII, so the range holds just the texts that begin "2026-12-", times of
    // day included, and December needs no step into the next year.
    const GstPeriod december = GstPeriod::month(2026, 12);
    QCOMPARE(december.from, QStringLiteral("2026-12-"));
    QCOMPARE(december.until, QStringLiteral("2026-12."));
}

// Both end days belong to the period. INV-3 is the case to watch: "2026-09-12 18:00" sorts after
// "2026-09-12", so a plain comparison with the last day as upper bound would lose it.
void GstComputationTest::periodOfDays()
{
    QVERIFY(addSale("INV-1", 0, 100, "2026-09-09") > 0);
    QVERIFY(addSale("INV-2", 0, 100, "2026-09-10") > 0);
    QVERIFY(addSale("INV-3", 0, 100, "2026-09-12 18:00") > 0);
    QVERIFY(addSale("INV-4", 0, 100, "2026-09-13") > 0);
    const GstComputation r =
        computeGstSales(GstPeriod::days(QDate(2026, 9, 10), QDate(2026, 9, 12)), {});
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(r.rows[0].documentNo, QStringLiteral("INV-2"));
    QCOMPARE(r.rows[1].documentNo, QStringLiteral("INV-3"));
}

// Each row stores one bill with one line whose total differs from it, and gives the figures
// expected after the chosen fit.
void GstComputationTest::billFit_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<double>("bill");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("tax");
    const int none = int(GstComputationOptions::BillFit::None);
    const int snap = int(GstComputationOptions::BillFit::Snap);
    const int cap = int(GstComputationOptions::BillFit::Cap);
    // The line is half a paisa above the bill, near enough for Snap to take the bill's 1000.
    QTest::newRow("snap below a paisa") << snap << 1000.0 << "X|1|1000.005|1000.005|0|0" << 1000.0 << 0.0;
    // Two paise are a real difference and not rounding, so Snap leaves the line's figure.
    QTest::newRow("no snap at 0.02 above") << snap << 1000.0 << "X|1|1000.02|1000.02|0|0" << 1000.02 << 0.0;
    // Without a fit the row keeps its own figure, shown to the paisa.
    QTest::newRow("no fit keeps 1000.005") << none << 1000.0 << "X|1|1000.005|1000.005|0|0" << 1000.01 << 0.0;
    // The lines come to 1180 against a bill of 590, so both figures are scaled by 590 / 1180 =
    // 0.5.
    QTest::newRow("cap halves lines of twice the bill")
        << cap << 590.0 << "X|1|1180|1000|180|18" << 500.0 << 90.0;
    // An excess this small is left alone: the row keeps 500.04 + 90 = 590.04 although the bill is
    // 590.
    QTest::newRow("cap leaves 0.04 above the bill")
        << cap << 590.0 << "X|1|590.04|500.04|90|18" << 500.04 << 90.0;
    // The cap works downwards only, so lines of 118 stay as they are under a bill of 590.
    QTest::newRow("cap never raises to the bill")
        << cap << 590.0 << "X|1|118|100|18|18" << 100.0 << 18.0;
}

void GstComputationTest::billFit()
{
    QFETCH(int, fit);
    QFETCH(double, bill);
    QFETCH(QString, line);
    QFETCH(double, taxable);
    QFETCH(double, tax);
    QVERIFY(addSale("INV-1", 0, bill, "2026-09-10") > 0);
    QVERIFY(addLine("INV-1", line) > 0);
    GstComputationOptions options;
    options.billFit = GstComputationOptions::BillFit(fit);
    const GstComputation r = month(options);
    QCOMPARE(r.rows.size(), 1);
    // Uses a much finer tolerance than near(), because the cases turn on half a paisa and an
    // unrounded 1000.005 has to be told from both 1000 and 1000.01.
    QVERIFY2(qAbs(r.rows[0].taxable - taxable) < 1e-6, qPrintable(QString::number(r.rows[0].taxable, 'f', 6)));
    QVERIFY2(qAbs(r.rows[0].tax - tax) < 1e-6, qPrintable(QString::number(r.rows[0].tax, 'f', 6)));
}

// Each case splits the same GST of 180. The cgst column also serves as the expected SGST, because
// 180 halves evenly.
void GstComputationTest::split_data()
{
    QTest::addColumn<int>("split");
    QTest::addColumn<QString>("ownGstin");
    QTest::addColumn<QString>("partyGstin");
    QTest::addColumn<double>("igst");
    QTest::addColumn<double>("cgst");
    const int byState = int(GstComputationOptions::Split::ByState);
    // The first two characters of a GSTIN are the state code: 27 against 29 makes the sale
    // interstate, and the whole 180 is IGST.
    QTest::newRow("other state") << byState << "27AAAAA0000A1Z5" << "29BBBBB1111B1Z5" << 180.0 << 0.0;
    // Spaces, dashes and lower case are ignored before the state is read, so " 2-7bbb..." gives
    // 27.
    QTest::newRow("same state, typed loosely")
        << byState << "27AAAAA0000A1Z5" << " 2-7bbbbb1111b1z5" << 0.0 << 90.0;
    // Where a side's GSTIN is missing its state is unknown, and the sale counts as within the
    // state.
    QTest::newRow("party without GSTIN") << byState << "27AAAAA0000A1Z5" << "" << 0.0 << 90.0;
    QTest::newRow("business without GSTIN") << byState << "" << "29BBBBB1111B1Z5" << 0.0 << 90.0;
    // URD, N/A and NA stand for having no GSTIN. Read as state codes they would differ from the
    // other side's and wrongly give IGST.
    QTest::newRow("business URD") << byState << "URD" << "29BBBBB1111B1Z5" << 0.0 << 90.0;
    QTest::newRow("business N/A") << byState << "N/A" << "29BBBBB1111B1Z5" << 0.0 << 90.0;
    QTest::newRow("party NA") << byState << "27AAAAA0000A1Z5" << "NA" << 0.0 << 90.0;
    QTest::newRow("halves, whatever the states")
        << int(GstComputationOptions::Split::Halves) << "27AAAAA0000A1Z5" << "29BBBBB1111B1Z5"
        << 0.0 << 90.0;
    QTest::newRow("unsplit") << int(GstComputationOptions::Split::None) << "27AAAAA0000A1Z5"
                             << "29BBBBB1111B1Z5" << 0.0 << 0.0;
}

void GstComputationTest::split()
{
    QFETCH(int, split);
    QFETCH(QString, ownGstin);
    QFETCH(QString, partyGstin);
    QFETCH(double, igst);
    QFETCH(double, cgst);
    QVERIFY(ReturnsFixture::setCompany("Co", kBusinessType));
    // setCompany has to run first: an UPDATE that finds no row with id 1 still succeeds, and the
    // GSTIN would not be stored.
    QVERIFY(m_db->exec("UPDATE company_profile SET gstin = ? WHERE id = 1", {ownGstin}));
    const int customer = addCustomer("Party", "", 0.0, partyGstin);
    QVERIFY(addSale("INV-1", customer, 1180, "2026-09-10") > 0);
    QVERIFY(addLine("INV-1", "Soap|3401|1180|1000|180|18|Inclusive") > 0);
    GstComputationOptions options;
    options.split = GstComputationOptions::Split(split);
    const GstComputation r = month(options);
    QCOMPARE(r.rows.size(), 1);
    QVERIFY(near(r.rows[0].igst, igst));
    QVERIFY(near(r.rows[0].cgst, cgst));
    QVERIFY(near(r.rows[0].sgst, cgst));
    // Whatever the split, the heads together give the full GST of 180; left unsplit they stay 0.
    QVERIFY(near(r.totals.igst + r.totals.cgst + r.totals.sgst,
                 split == int(GstComputationOptions::Split::None) ? 0.0 : 180.0));
    // The counters follow the split that was made and not the GSTINs: under Halves and None the
    // party from state 29 still counts as sameState.
    QCOMPARE(r.totals.interState, igst > 0 ? 1 : 0);
    QCOMPARE(r.totals.sameState, igst > 0 ? 0 : 1);
}

// The number is the position in the options array of rowsAddUpAsShown, so the two lists have to
// keep the same order.
void GstComputationTest::rowsAddUpAsShown_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("GST sales register") << 0;
    QTest::newRow("GST compliance") << 1;
    QTest::newRow("GSTR-3B") << 2;
    QTest::newRow("GST audit") << 3;
    QTest::newRow("GSTR-1") << 4;
}

// Three invoices of an older book, each with a GST of half a paisa over
// 1.84 and an odd paisa to halve: each row shows its figures to the paisa,
// CGST the half rounded and SGST the rest, and the totals are the sums of
// the rows as shown.
void GstComputationTest::rowsAddUpAsShown()
{
    QFETCH(int, page);
    const GstComputationOptions options[] = {gstSalesRegisterOptions(-1), complianceOptions(), gstr3bOptions(),
                                             gstAuditOptions(), gstr1Options()};
    // Party and company both have state 27, so pages that split the tax use CGST and SGST, where
    // the odd paisa shows.
    const int customer = addCustomer("Party", "", 0.0, "27BBBBB1111B1Z5");
    QVERIFY(ReturnsFixture::setCompany("Co", kBusinessType));
    QVERIFY(m_db->exec("UPDATE company_profile SET gstin = '27AAAAA0000A1Z5' WHERE id = 1"));
    for (const char *number : {"INV-1", "INV-2", "INV-3"}) {
        QVERIFY(addSale(number, customer, 12.095, "2026-09-10") > 0);
        QVERIFY(addLine(number, "Pen|3401|12.095|10.25|1.845|18|Exclusive") > 0);
    }
    const GstComputation r = computeGstSales(GstPeriod::month(2026, 9), options[page]);
    QVERIFY(r.ok());
    QCOMPARE(r.rows.size(), 3);
    // Sums in whole paise, so that the test adds no floating-point error of its own.
    qint64 taxable = 0, tax = 0, bill = 0, cgst = 0, sgst = 0;
    for (const GstSaleRow &row : r.rows) {
        QCOMPARE(toPaise(row.taxable), 1025LL);
        QCOMPARE(toPaise(row.tax), 185LL);
        QCOMPARE(toPaise(row.bill), 1210LL);
        // Half of 185 paise is 92.5: CGST rounds up to 93 and SGST takes the remaining 92.
        // Rounding both halves would show 186.
        if (page != 3 && page != 4) { // the audit and GSTR-1 show the tax unsplit
            QCOMPARE(toPaise(row.cgst), 93LL);
            QCOMPARE(toPaise(row.sgst), 92LL);
        }
        taxable += toPaise(row.taxable);
        tax += toPaise(row.tax);
        bill += toPaise(row.bill);
        cgst += toPaise(row.cgst);
        sgst += toPaise(row.sgst);
    }
    QCOMPARE(toPaise(r.totals.taxable), taxable);
    QCOMPARE(toPaise(r.totals.tax), tax);
    QCOMPARE(toPaise(r.totals.bill), bill);
    QCOMPARE(toPaise(r.totals.cgst), cgst);
    QCOMPARE(toPaise(r.totals.sgst), sgst);
    // Three rows of 1.85 make 5.55. Adding the stored 1.845 three times and rounding afterwards
    // would give 5.54, which does not match the rows on the page.
    QCOMPARE(tax, 555LL);
}

// The month's credit notes come off the output heads, split by the
// customer's state; a head never goes below 0; the invoices' totals stay.
void GstComputationTest::creditNotesNetTheOutput()
{
    QVERIFY(ReturnsFixture::setCompany("Co", kBusinessType));
    QVERIFY(m_db->exec("UPDATE company_profile SET gstin = '27AAAAA0000A1Z5' WHERE id = 1"));
    // One customer shares the company's state and the other does not, so INV-1 gives CGST 90 and
    // SGST 90, and INV-2 gives IGST 18.
    const int local = addCustomer("Local", "", 0.0, "27BBBBB1111B1Z5");
    const int other = addCustomer("Other", "", 0.0, "29CCCCC2222C1Z5");
    QVERIFY(addSale("INV-1", local, 1180, "2026-09-10") > 0);
    QVERIFY(addLine("INV-1", "Pen|3401|1180|1000|180|18|Exclusive") > 0);
    QVERIFY(addSale("INV-2", other, 118, "2026-09-11") > 0);
    QVERIFY(addLine("INV-2", "Pen|3401|118|100|18|18|Exclusive") > 0);
    // Has no IF NOT EXISTS, so the statement and with it the test fail if the new database already
    // has such a table.
    QVERIFY(m_db->exec("CREATE TABLE customer_credit_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "customer_id INTEGER, invoice_no TEXT, voucher_date TEXT, taxable_amount REAL, "
                       "gst_amount REAL, total_amount REAL, remarks TEXT)"));
    const QVariantList notes[] = {
        {local, "INV-1", "2026-09-20", 50.0, 9.01, 59.01},   // 4.51 + 4.50
        {other, "INV-2", "2026-09-21", 200.0, 36.0, 236.0},  // more IGST than sold
        {local, "INV-1", "2026-10-01", 100.0, 18.0, 118.0},  // next month
        {local, "EST-9", "2026-09-22", 100.0, 18.0, 118.0},  // an estimate is no sale
    };
    for (const QVariantList &n : notes)
        QVERIFY(m_db->exec("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, "
                           "taxable_amount, gst_amount, total_amount, remarks) VALUES (?, ?, ?, ?, ?, ?, 'R')",
                           n));

    const GstComputation r = computeGstSales(GstPeriod::month(2026, 9), gstr3bOptions());
    QVERIFY(r.ok());
    // The invoices' own GST stays 180 + 18 = 198; the notes show in creditNotes and netOutput
    // instead.
    QCOMPARE(toPaise(r.totals.tax), 19800LL);
    QCOMPARE(toPaise(r.creditNotes.cgst), 451LL);
    QCOMPARE(toPaise(r.creditNotes.sgst), 450LL);
    // The note's IGST is reported in full although only 18 was sold. The floor applies to the net
    // figure below, where 18 - 36 becomes 0.
    QCOMPARE(toPaise(r.creditNotes.igst), 3600LL);
    QCOMPARE(toPaise(r.netOutput.cgst), 9000LL - 451);
    QCOMPARE(toPaise(r.netOutput.sgst), 9000LL - 450);
    QCOMPARE(toPaise(r.netOutput.igst), 0LL);

    // Takes the month first, then the year; computeGstAudit below takes them the other way round.
    // Both are ints, so a swap would still compile.
    const Gstr3bFigures f = computeGstr3b(9, 2026).figures;
    QCOMPARE(toPaise(f.outputCgst), 9000LL - 451);
    QCOMPARE(toPaise(f.outputIgst), 0LL);
    const GstAuditStatement audit = computeGstAudit(2026, 9);
    // The audit gives one output figure, the sum of the heads after each is held at 0: 180 - 9.01
    // for the state and 0 for IGST. Netting the total instead would let the surplus IGST of 18
    // reduce CGST and SGST.
    QCOMPARE(toPaise(audit.output), 18000LL - 901);
    // The registers and GSTR-1 stay lists of invoices.
    QCOMPARE(toPaise(computeGstSales(GstPeriod::month(2026, 9), gstr1Options()).totals.tax), 19800LL);
}

void GstComputationTest::storedAmountsByTheOneRule_data()
{
    // Supplies the two columns fetched below: a value as it may stand in the database, and the
    // paise it has to count.
    addStoredValueRows();
}

// A bill, a line's total, taxable value and GST and a credit note's GST
// stored by another program count their paise by the one rule, none below
// 0: an odd value counts 0, and a bill that counts 0 is no sale.
void GstComputationTest::storedAmountsByTheOneRule()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    // Amounts here never count below 0, so a stored value worth negative paise is expected to add
    // nothing.
    const qint64 x = std::max<qint64>(paise, 0);
    QVERIFY(ReturnsFixture::setCompany("Co", kBusinessType));
    QVERIFY(m_db->exec("UPDATE company_profile SET gstin = '27AAAAA0000A1Z5' WHERE id = 1"));
    const int local = addCustomer("Local", "", 0.0, "27BBBBB1111B1Z5");
    // The bill is a fixed 10000, that is 1000000 paise, so any change in the total of the bills
    // comes from INV-2.
    QVERIFY(addSale("INV-1", local, 10000, "2026-09-10") > 0);
    QVERIFY(addLine("INV-1", "Pen|3401|118|100|18|18|Exclusive") > 0);
    // Written as SQL and not through addLine, which turns the amounts into doubles; the stored
    // value has to reach the columns in its own type.
    QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, "
                       "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) "
                       "VALUES ('INV-1', 'Odd', 'General', '3401', 1, ?, ?, ?, ?, 0, 'Exclusive')",
                       {stored, stored, stored, stored}));
    // INV-2 gets no lines, so its bill becomes its taxable value and it adds no GST.
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('INV-2', ?, ?, '2026-09-11', 'Cash')",
                       {local, stored}));
    QVERIFY(m_db->exec("CREATE TABLE customer_credit_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "customer_id INTEGER, invoice_no TEXT, voucher_date TEXT, taxable_amount REAL, "
                       "gst_amount REAL, total_amount REAL, remarks TEXT)"));
    // Only the GST holds the value; taxable amount and total are 0, so the credit note figures
    // below can come from nothing else.
    QVERIFY(m_db->exec("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, "
                       "gst_amount, total_amount, remarks) VALUES (?, 'INV-1', '2026-09-20', 0, ?, 0, 'R')",
                       {local, stored}));

    GstComputationOptions options;
    options.split = GstComputationOptions::Split::ByState;
    options.netOfCreditNotes = true;
    const GstComputation r = month(options);
    QVERIFY(r.ok());
    // Where the value counts 0 paise INV-2 is no sale, and INV-1 is the only row.
    QCOMPARE(r.rows.size(), x > 0 ? 2 : 1);
    const GstSaleRow &bill = r.rows.at(0);
    // The Pen line gives 10000 paise taxable and 1800 GST, and the odd line adds x to each.
    QCOMPARE(toPaise(bill.taxable), 10000 + x);
    QCOMPARE(toPaise(bill.tax), 1800 + x);
    // CGST takes the odd paisa: for x = 1 the GST is 1801, with CGST 901 and SGST 900.
    QCOMPARE(toPaise(bill.cgst), (1800 + x) / 2 + (1800 + x) % 2);
    if (x > 0) {
        QCOMPARE(toPaise(r.rows.at(1).bill), x);
        QCOMPARE(toPaise(r.rows.at(1).taxable), x);
        QCOMPARE(toPaise(r.rows.at(1).tax), 0);
    }
    QCOMPARE(toPaise(r.totals.bill), 1000000 + x);
    // x counts twice, once from the odd line of INV-1 and once as the whole bill of INV-2.
    QCOMPARE(toPaise(r.totals.taxable), 10000 + 2 * x);
    QCOMPARE(toPaise(r.totals.tax), 1800 + x);
    QCOMPARE(toPaise(r.creditNotes.cgst), x / 2 + x % 2);
    QCOMPARE(toPaise(r.creditNotes.sgst), x / 2);
}

// Lines stored to the paisa show their own rate in the audit (10.25 + 1.85
// at 18 % is no 18.05 %); lines whose GST their rate does not give keep
// the rate GST / taxable.
void GstComputationTest::notesOfThePeriodByTheirDates()
{
    // Notes may carry dates in several written forms, and each must count in the month it means.
    // The table is made here, after the database's own setup, so that the first pass below can run
    // without its indexes.
    QVERIFY(m_db->exec("CREATE TABLE customer_credit_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "customer_id INTEGER, invoice_no TEXT, voucher_date TEXT, taxable_amount REAL, "
                       "gst_amount REAL, total_amount REAL, remarks TEXT)"));
    // Gets no rows; it has to exist before createCoreIndexes runs, so that its query plan can be
    // checked at the end.
    QVERIFY(m_db->exec("CREATE TABLE supplier_debit_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "supplier_id INTEGER, bill_no TEXT, voucher_date TEXT, gst_amount REAL)"));
    // Each note's GST a power of two in paise: the sum tells which were taken.
    const QVariantList notes[] = {
        {"2026-09-20", 0.01}, {"20/09/2026", 0.02}, {"2026-09-30 18:00:00", 0.04}, {"09-15-2026", 0.08},
        {"2026-10-01", 0.16}, {"01/10/2026", 0.32}, {"2026-08-31", 0.64}, {"", 1.28}, {"soon", 2.56},
    };
    for (const QVariantList &n : notes)
        QVERIFY(m_db->exec("INSERT INTO customer_credit_notes (invoice_no, voucher_date, gst_amount) "
                           "VALUES ('INV-1', ?, ?)",
                           n));
    QVERIFY(addSale("INV-1", 0, 1180, "2026-09-10") > 0);
    QVERIFY(addLine("INV-1", "Pen|3401|1180|1000|180|18|Exclusive") > 0);

    // Without the notes' date indexes (a table newer than start-up) and with them.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            createCoreIndexes(appDatabase());
        }
        const GstComputation r = computeGstSales(GstPeriod::month(2026, 9), gstr3bOptions());
        QVERIFY(r.ok());
        // 1 + 2 + 4 + 8 = 15 paise: the ISO date, the day-first date, the date with a time and the
        // month-first date. Notes of August and October, the empty date and "soon" are left out.
        // Adding both heads makes it irrelevant which of them takes an odd paisa.
        QCOMPARE(toPaise(r.creditNotes.cgst + r.creditNotes.sgst), 1LL + 2 + 4 + 8);
    }
    // Runs after the passes because the plan can only use indexes that the second pass has made.
    for (const QString table : {"customer_credit_notes", "supplier_debit_notes"}) {
        QSqlQuery plan(appDatabase());
        // The condition comes with the placeholders :from and :until. They are replaced by
        // literals once it has been put into the statement, so the query can run without bound
        // values.
        QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT n.gst_amount FROM %1 n WHERE %2")
                              .arg(table, gstPeriodRowsCondition(table, QStringLiteral("n"),
                                                                 QStringLiteral("voucher_date"), true))
                              .replace(QStringLiteral(":from"), QStringLiteral("'2026-09-'"))
                              .replace(QStringLiteral(":until"), QStringLiteral("'2026-09.'"))));
        QStringList steps;
        // Column 3 of EXPLAIN QUERY PLAN holds the text of the step. A text beginning with SCAN
        // means reading a table or index from end to end, where SEARCH goes straight to the
        // matching rows.
        while (plan.next())
            steps << plan.value(3).toString();
        // The one pass is over the index holding only the other forms.
        for (const QString &step : steps)
            QVERIFY2(!step.startsWith(QLatin1String("SCAN")) || step.contains(QLatin1String("other_date_forms")),
                     qPrintable(steps.join('\n')));
        // Makes sure the ordinary dates are found through the index on voucher_date and not in
        // some other way that happens to avoid a scan.
        QVERIFY2(steps.join('\n').contains(QStringLiteral("idx_%1_voucher_date").arg(table)),
                 qPrintable(steps.join('\n')));
    }
}

void GstComputationTest::auditRateOfLinesStoredToThePaisa()
{
    // 1.85 / 10.25 is 18.05 %, but 18 % of 10.25 is 1.845, which rounds to the stored 1.85. The
    // line therefore agrees with its own rate, and 18 is shown.
    QVERIFY(addSale("INV-1", 0, 12.10, "2026-09-10") > 0);
    QVERIFY(addLine("INV-1", "Pen|3401|12.10|10.25|1.85|18|Exclusive") > 0);
    // Two such lines have to be checked singly: 18 % of their sum 20.50 is 3.69, while the stored
    // GST adds up to 3.70.
    QVERIFY(addSale("INV-2", 0, 24.20, "2026-09-11") > 0);
    QVERIFY(addLine("INV-2", "Pen|3401|12.10|10.25|1.85|18|Exclusive") > 0);
    QVERIFY(addLine("INV-2", "Pen|3401|12.10|10.25|1.85|18|Exclusive") > 0);
    // 18 % of 800 would be 144 and not the stored 100, so the rate comes from the amounts: 100 /
    // 800 = 12.5 %.
    QVERIFY(addSale("INV-3", 0, 900, "2026-09-12") > 0);
    QVERIFY(addLine("INV-3", "Ink|3401|900|800|100|18|Exclusive") > 0);
    // Each line agrees with its own rate, but the rates differ, so the row shows the blend: 150 /
    // 1000 = 15 %.
    QVERIFY(addSale("INV-4", 0, 1180, "2026-09-13") > 0);
    QVERIFY(addLine("INV-4", "Ink|3401|560|500|60|12|Exclusive") > 0);
    QVERIFY(addLine("INV-4", "Ink|3401|590|500|90|18|Exclusive") > 0);
    const GstComputation r = computeGstSales(GstPeriod::month(2026, 9), gstAuditOptions());
    QCOMPARE(r.rows.size(), 4);
    QCOMPARE(r.rows[0].rate, 18.0);
    QCOMPARE(r.rows[1].rate, 18.0);
    QCOMPARE(r.rows[2].rate, 12.5);
    QCOMPARE(r.rows[3].rate, 15.0);
}

void GstComputationTest::partyAndSharedNumbers()
{
    // Name and GSTIN are stored with spaces around them. The row must give both trimmed, with the
    // GSTIN still in lower case.
    const int known = addCustomer("  Mehta & Co  ", "", 0.0, " 27abcde1234f1z5 ");
    QVERIFY(addSale("INV-1", known, 590, "2026-09-10") > 0);
    QVERIFY(addSale("INV-1", 999, 590, "2026-09-11") > 0); // no such customer
    QVERIFY(addLine("INV-1", "Soap|3401|1180|1000|180|18|Inclusive") > 0);
    GstComputationOptions options;
    // Both sales find the same line of 1180, and the cap brings each down to its bill of 590, or
    // 500 + 90. Together they give the line's figures once and not twice.
    options.billFit = GstComputationOptions::BillFit::Cap;
    const GstComputation r = month(options);
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(r.rows[0].partyName, QStringLiteral("Mehta & Co"));
    QCOMPARE(r.rows[0].partyGstin, QStringLiteral("27abcde1234f1z5"));
    // A customer id without a customer is passed on unchanged, and only the name and GSTIN are
    // empty; the sale itself must not drop out.
    QCOMPARE(r.rows[1].customerId, 999);
    QVERIFY(r.rows[1].partyName.isEmpty());
    QVERIFY(r.rows[1].partyGstin.isEmpty());
    // Each row carries all lines of the number, capped to its own bill.
    QVERIFY(near(r.totals.taxable, 1000));
    QVERIFY(near(r.totals.tax, 180));
    QVERIFY(near(r.totals.bill, 1180));

    // Without the cap each row carries the whole number's figures.
    const GstComputation plain = month();
    QVERIFY(near(plain.totals.tax, 360));
}

void GstComputationTest::oneCustomer()
{
    const int a = addCustomer("A");
    const int b = addCustomer("B");
    QVERIFY(addSale("INV-1", a, 100, "2026-09-10") > 0);
    QVERIFY(addSale("INV-2", b, 200, "2026-09-10") > 0);
    GstComputationOptions options;
    // The two sales share their date and differ in customer and number, so only this filter can
    // leave one of them out.
    options.customerId = b;
    const GstComputation r = month(options);
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows[0].documentNo, QStringLiteral("INV-2"));
}

void GstComputationTest::productRateByTrimmedName_data()
{
    // Products as "name SQL|rate", in id order; the line's name; the rate it takes.
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<QString>("lineName");
    QTest::addColumn<double>("rate");
    QTest::newRow("plain name") << QStringList{"'Dal'|5"} << "Dal" << 5.0;
    // Where several products match, the one with the highest id gives the rate, whether its name
    // is stored plain or padded, as the next cases show.
    QTest::newRow("newest of two plain names") << QStringList{"'Dal'|5", "'Dal'|12"} << "Dal" << 12.0;
    QTest::newRow("plain name newer than a padded one")
        << QStringList{"' Dal'|5", "'Dal'|12"} << "Dal" << 12.0;
    QTest::newRow("tab-padded name newer than a plain one")
        << QStringList{"'Dal'|5", "char(9) || 'Dal'|12"} << "Dal" << 12.0;
    // char(8195) is the em space, U+2003. Trimming has to cover Unicode spaces, which SQLite's
    // trim() leaves in place by default.
    QTest::newRow("em space at the end, newest")
        << QStringList{"'Dal'|5", "'Dal' || char(8195)|18"} << "Dal" << 18.0;
    QTest::newRow("no-break space at the end") << QStringList{"'Dal' || char(160)|28"} << "Dal" << 28.0;
    QTest::newRow("the line's name padded") << QStringList{"'Dal'|5"} << "  Dal\t" << 5.0;
    // char(257) is a with a macron, so this is a different name from Dal and each keeps its own
    // rate.
    QTest::newRow("name beyond ASCII") << QStringList{"'Dal'|5", "'D' || char(257) || 'l'|12"}
                                       << "D\u0101l" << 12.0;
    // Letters are not reduced to their ASCII form: no product matches, and the whole 118 stays
    // taxable.
    QTest::newRow("plain line, name beyond ASCII only")
        << QStringList{"'D' || char(257) || 'l'|12"} << "Dal" << 0.0;
    // A name held as a BLOB still counts as the text its bytes spell, and as the newest it gives
    // the rate.
    QTest::newRow("name stored as bytes, newest")
        << QStringList{"'Dal'|5", "CAST('Dal' AS BLOB)|18"} << "Dal" << 18.0;
    QTest::newRow("another case") << QStringList{"'dal'|5"} << "Dal" << 0.0;
    // The text after the NUL belongs to the name, so the product is not Dal, even where a reader
    // that stops at the NUL would show it so.
    QTest::newRow("text after a NUL") << QStringList{"'Dal' || char(0) || 'x'|5"} << "Dal" << 0.0;
    // The product matches, but a rate below 0 is used as 0.
    QTest::newRow("negative rate") << QStringList{"'Dal'|-5"} << "Dal" << 0.0;
}

void GstComputationTest::productRateByTrimmedName()
{
    QFETCH(QStringList, products);
    QFETCH(QString, lineName);
    QFETCH(double, rate);
    for (const QString &product : products) {
        // Cuts at the last bar, because the SQL for a name may itself hold the || operator, as in
        // char(9) || 'Dal'|12.
        const int bar = product.lastIndexOf(QLatin1Char('|'));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES (%1, %2)")
                               .arg(product.left(bar), product.mid(bar + 1))));
    }
    QVERIFY(addSale("INV-1", 0, 118, "2026-09-10") > 0);
    // The line has only name, HSN and total, so its rate has to come from the product.
    QVERIFY(addLine(QStringLiteral("INV-1"), lineName + QStringLiteral("|1001|118")) > 0);
    // Takes the GST out of a total that includes it: at 12 %, 118 - 118 / 1.12 = 12.64. At rate 0
    // it is 0.
    const double tax = 118.0 - 118.0 / (1.0 + rate / 100.0);

    // Without the index of odd names (an older book) and with it.
    QVERIFY(m_db->exec("DROP INDEX IF EXISTS idx_product_master_odd_names"));
    // Both passes expect the same figures: the index may change how the odd names are found, not
    // which product wins.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            createCoreIndexes(appDatabase());
        const GstComputation r = month();
        QVERIFY(r.ok());
        QCOMPARE(r.rows.size(), 1);
        QVERIFY2(near(r.rows[0].tax, tax), qPrintable(QStringLiteral("pass %1: %2").arg(pass).arg(r.rows[0].tax)));
        QVERIFY(near(r.rows[0].taxable, 118.0 - tax));
    }
    QSqlQuery plan(appDatabase());
    // SQLite uses a partial index only if the query's condition implies that of the index, so this
    // text has to stay in step with the index definition. The terms pick names that are not text,
    // hold characters outside printable ASCII, begin or end with a space, or hold a NUL, where
    // length() stops early and differs from the byte count.
    QVERIFY(plan.exec("EXPLAIN QUERY PLAN SELECT id FROM product_master WHERE (typeof(product_name) <> 'text' "
                      "OR product_name GLOB '*[^ -~]*' OR product_name GLOB ' *' OR product_name GLOB '* ' "
                      "OR length(CAST(product_name AS BLOB)) <> length(product_name)) ORDER BY id ASC"));
    QVERIFY(plan.next());
    QVERIFY2(plan.value(3).toString().contains("idx_product_master_odd_names"),
             qPrintable(plan.value(3).toString()));
}

void GstComputationTest::olderFiles_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("tax");
    // Without an item table the sale is treated like one without lines: the bill is taxable and
    // bears no GST.
    QTest::newRow("no item table") << "" << 236.0 << 0.0;
    // The missing columns count as nothing stored, so Pen's 18 % splits the total: 236 / 1.18 =
    // 200.
    QTest::newRow("items without tax columns")
        << "CREATE TABLE invoice_items_history (id INTEGER PRIMARY KEY, invoice_no TEXT, "
           "product_name TEXT, hsn TEXT, qty REAL, rate REAL, total_amount REAL)"
        << 200.0 << 36.0;
    // Lines that name no invoice cannot be tied to a bill, so the result is the same as without
    // the table.
    QTest::newRow("items without invoice_no")
        << "CREATE TABLE invoice_items_history (id INTEGER PRIMARY KEY, product_name TEXT, "
           "total_amount REAL)"
        << 236.0 << 0.0;
}

void GstComputationTest::olderFiles()
{
    QFETCH(QString, items);
    QFETCH(double, taxable);
    QFETCH(double, tax);
    // init() has made the table in its present form, so it has to go before the older form can be
    // created.
    QVERIFY(m_db->dropTableOfOlderFile("invoice_items_history"));
    if (!items.isEmpty())
        QVERIFY(m_db->exec(items));
    // The line can be stored only where the table has invoice_no; the other two cases go on with
    // the bill alone.
    if (m_db->columns("invoice_items_history").contains("invoice_no"))
        QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, "
                           "qty, rate, total_amount) VALUES ('INV-1', 'Pen', '9608', 1, 236, 236)"));
    QVERIFY(addSale("INV-1", 0, 236, "2026-09-10") > 0);
    const GstComputation r = month();
    QVERIFY(r.ok());
    QCOMPARE(r.rows.size(), 1);
    QVERIFY(near(r.rows[0].taxable, taxable));
    QVERIFY(near(r.rows[0].tax, tax));
}

void GstComputationTest::failures_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("failure");
    QTest::newRow("connection closed") << "closed" << int(GstComputation::Failure::NoDatabase);
    QTest::newRow("no sales table") << "no table" << int(GstComputation::Failure::NoSalesTable);
    QTest::newRow("no total column") << "no total" << int(GstComputation::Failure::MissingColumns);
}

void GstComputationTest::failures()
{
    QFETCH(QString, state);
    QFETCH(int, failure);
    if (state == QLatin1String("closed"))
        ReturnsFixture::closeConnection();
    // Both remaining cases begin by dropping the table. "no total" then gets one back without
    // total_amount, which has to be told apart from having no table.
    if (state != QLatin1String("closed"))
        QVERIFY(m_db->exec("DROP TABLE sales_ledgers"));
    if (state == QLatin1String("no total"))
        QVERIFY(m_db->exec("CREATE TABLE sales_ledgers (id INTEGER PRIMARY KEY, invoice_no TEXT, "
                           "date TEXT)"));
    const GstComputation r = month();
    QCOMPARE(int(r.failure), failure);
    // A failed computation hands back no partial result: no rows and a count of 0 along with the
    // reason.
    QVERIFY(r.rows.isEmpty());
    QCOMPARE(r.totals.count, 0);
}

// The class with Q_OBJECT is declared in this .cpp, so the code moc generates for it has to be
// included below, after the class.
QTEST_MAIN(GstComputationTest)
#include "tst_gstcomputation.moc"
