/*
 * Exercises computeGstr3b and monthInputTaxCredit for September 2026 against a database built anew
 * for each test. Tests insert sales, tax lines, purchase bills and debit notes as rows, run the
 * computation, and compare totals, the split into IGST, CGST and SGST, and the net payable with
 * hand-worked sums. The company's GSTIN begins with 27, so parties on 27 give CGST and SGST halves
 * and parties on 29 give IGST. Further tests cover date parsing, failure codes and the SQLite
 * query plan behind the month filter.
 */
#include "books/money.h"
#include "gst/gstcomputation.h"
#include "gst/gstr3bcomputation.h"
#include "purchasefixture.h"
#include "purchases/debitnoteposting.h"
#include "purchases/purchaseregister.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/testsupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace SalesFixture;

namespace {

// Inserts one line of quantity 1, so total is bound twice: as the unit price in the rate column
// and as total_amount. The rate parameter goes into gst_rate instead, so keep the order of the
// value list in step with the column list. The invoice_items_history table has to exist, which
// init sees to.
int addTaxLine(const QString &number, double total, double taxable, double gst, double rate,
               const QString &type = QStringLiteral("Exclusive"))
{
    return insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                    "category, hsn, qty, rate, total_amount, taxable_amount, "
                                    "gst_amount, gst_rate, tax_type) "
                                    "VALUES (?, 'Item', 'General', '1234', 1, ?, ?, ?, ?, ?, ?)"),
                     {number, total, total, taxable, gst, rate, type});
}

// The tolerance is half a paisa, strictly less: wide enough for floating-point noise in sums of
// rupees, yet narrow enough that a bill of 0.01 missing from a total is noticed.
bool near(double a, double b)
{
    return qAbs(a - b) < 0.005;
}

// A macro rather than a function, so that a failure reports the caller's line and the text of the
// expression, and leaves the calling function at once. An argument may be evaluated more than
// once, so pass only expressions without side effects.
#define NEAR(actual, expected)                                                                     \
    QVERIFY2(near(actual, expected),                                                               \
             qPrintable(QStringLiteral(#actual " = %1, expected %2").arg(actual).arg(expected)))

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each run and each data
// row. The two helpers stay outside that section so that they are not run as tests themselves.
class Gstr3bComputationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The _data suffix ties this slot to the test of the same name: Qt Test calls it first and
    // then runs the test once per row.
    void parseStoredDate_data();
    void parseStoredDate();
    void outputOfAMonth();
    void failures_data();
    void failures();

    void creditFromPurchaseEntries();
    void creditFromBillsLessDebitNotes();
    void creditOnlyFromRegisteredSuppliers();
    void creditAboveOutputNetsToZeroInThatHeadOnly();
    void creditCountsBillsOfOlderDateForms();
    void periodRowsComeFromIndexes_data();
    void periodRowsComeFromIndexes();
    void noPurchaseTablesNoCredit();

private:
    void setCompanyGstin(const QString &gstin);
    // Bills and a debit note of September 2026 and one bill of August.
    void postPurchases();

    // Owned by the test object: created in init, deleted in cleanup, and null between runs.
    TestDatabase *m_db = nullptr;
};

// The database comes first because the steps after it write to it. A failed check here keeps the
// test function from running on a half-built setup.
void Gstr3bComputationTest::init()
{
    m_db = new TestDatabase;
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    setCompanyGstin(QStringLiteral("27AAAAA0000A1Z5"));
}

// Also runs after a failed test, so rows left by one test cannot reach the next.
void Gstr3bComputationTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// The profile has to be set before the GSTIN: an UPDATE that matches no row still succeeds in SQL,
// so the second check alone would not show a missing profile row. A failed check returns from this
// helper only, not from its caller.
void Gstr3bComputationTest::setCompanyGstin(const QString &gstin)
{
    QVERIFY(ReturnsFixture::setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    QVERIFY(m_db->exec("UPDATE company_profile SET gstin = ? WHERE id = 1", {gstin}));
}

void Gstr3bComputationTest::parseStoredDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("stored form") << "2025-03-31" << QDate(2025, 3, 31);
    QTest::newRow("slashes, year first") << "2025/03/05" << QDate(2025, 3, 5);
    // Both readings are valid dates here, 5 March and 3 May, and the day-first one must win.
    QTest::newRow("day first before month first") << "05/03/2025" << QDate(2025, 3, 5);
    QTest::newRow("day first with hyphens") << "05-03-2025" << QDate(2025, 3, 5);
    // There is no month 25, so the text falls back to the month-first reading, 25 March.
    QTest::newRow("month first when no day-first reading") << "03/25/2025" << QDate(2025, 3, 25);
    QTest::newRow("date and time") << "2025-03-31 23:10:00" << QDate(2025, 3, 31);
    QTest::newRow("ISO date-time") << " 2025-03-31T23:10:00 " << QDate(2025, 3, 31);
    QTest::newRow("blanks around") << "  2025-03-05  " << QDate(2025, 3, 5);
    // Unreadable text must give a null date, which the equality check in the test matches with
    // QDate().
    QTest::newRow("words") << "March 5" << QDate();
    QTest::newRow("empty") << "   " << QDate();
    // An impossible day is refused, not rolled over to 2 March.
    QTest::newRow("no such day") << "2025-02-30" << QDate();
}

void Gstr3bComputationTest::parseStoredDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The leading :: is needed because the test slot has the same name and would otherwise hide
    // the free function.
    QCOMPARE(::parseStoredDate(text), expected);
}

void Gstr3bComputationTest::outputOfAMonth()
{
    // Small letters, blanks and a hyphen in the GSTIN must not matter: this customer's bills still
    // count as same-state sales.
    const int local = addCustomer(QStringLiteral("Local"), {}, 0.0, QStringLiteral(" 27bbbbb-1111 b1z5 "));
    const int other = addCustomer(QStringLiteral("Other State"), {}, 0.0, QStringLiteral("29CCCCC2222C1Z5"));
    // Without a GSTIN the customer is treated as being in the company's own state, so the bill
    // below adds to CGST and SGST, not IGST.
    const int walkIn = addCustomer(QStringLiteral("Walk-in"));

    QVERIFY(addSale("INV-2026-0001", local, 1180, "2026-09-01") > 0);
    addTaxLine("INV-2026-0001", 1180, 1000, 180, 18);
    // A date in an older form, inter-state.
    QVERIFY(addSale("INV-2026-0002", other, 590, "05/09/2026") > 0);
    addTaxLine("INV-2026-0002", 590, 500, 90, 18);
    // A date with a time; GST derived from the line's own rate.
    QVERIFY(addSale("INV-2026-0003", walkIn, 118, "2026-09-30 23:10:00") > 0);
    // The stored GST is 0, so 18% of the taxable 100 gives 18, which is 9 each for CGST and SGST.
    addTaxLine("INV-2026-0003", 118, 100, 0, 18);
    // Estimates never count, in any letter case.
    QVERIFY(addSale("est-0007", local, 1000, "2026-09-02") > 0);
    addTaxLine("est-0007", 1000, 1000, 180, 18);
    // A bill counts from a paisa, as storedPaise reads it: 0.005 and 0.006
    // are a paisa each, 0.004 none.
    QVERIFY(addSale("INV-2026-0004", local, 0.004, "2026-09-03") > 0);
    QVERIFY(addSale("INV-2026-0005", local, 0.005, "2026-09-03") > 0);
    QVERIFY(addSale("INV-2026-0006", local, 0.006, "2026-09-03") > 0);
    // No lines: the bill is taxable, without GST.
    QVERIFY(addSale("INV-2026-0007", other, 250, "2026-09-04") > 0);
    // Lines above the bill are scaled down to it.
    QVERIFY(addSale("INV-2026-0008", local, 590, "2026-09-05") > 0);
    // The lines add up to 1180 against a bill of 590, a factor of one half: taxable 1000 becomes
    // 500 and GST 180 becomes 90, or 45 per head.
    addTaxLine("INV-2026-0008", 1180, 1000, 180, 18);
    // Two rows of one number: each reads all the lines, capped to its own bill.
    QVERIFY(addSale("INV-2026-0009", other, 590, "2026-09-06") > 0);
    QVERIFY(addSale("INV-2026-0009", other, 590, "2026-09-06") > 0);
    // Each of the two rows is halved on its own, giving 500 taxable and 90 IGST twice. Sharing the
    // lines between the rows, or merging the rows, would change both the count and the totals.
    addTaxLine("INV-2026-0009", 1180, 1000, 180, 18);
    // Other months, and a date nobody can read.
    QVERIFY(addSale("INV-2026-0010", local, 1180, "2026-08-31") > 0);
    addTaxLine("INV-2026-0010", 1180, 1000, 180, 18);
    // Read day first this is 1 October, the first day after the month.
    QVERIFY(addSale("INV-2026-0011", local, 1180, "01/10/2026") > 0);
    addTaxLine("INV-2026-0011", 1180, 1000, 180, 18);
    QVERIFY(addSale("INV-2026-0012", local, 1180, "March 5") > 0);
    addTaxLine("INV-2026-0012", 1180, 1000, 180, 18);

    const Gstr3bResult r = computeGstr3b(9, 2026);
    QVERIFY(r.ok());
    const Gstr3bFigures &f = r.figures;
    // The nine are 0001, 0002, 0003, 0005, 0006, 0007, 0008 and both rows of 0009. The estimate,
    // the 0.004 bill, the two bills of other months and the unreadable date stay out.
    QCOMPARE(f.invoiceCount, 9);
    NEAR(f.taxableTotal, 1000 + 500 + 100 + 0.01 + 0.01 + 250 + 500 + 500 + 500);
    NEAR(f.grossTotal, 1180 + 590 + 118 + 0.01 + 0.01 + 250 + 590 + 590 + 590);
    // IGST comes from 0002 and the two rows of 0009. Bill 0007 is inter-state too but has no
    // lines, so it adds 250 to the taxable total and nothing here.
    NEAR(f.outputIgst, 90 + 90 + 90);
    NEAR(f.outputCgst, 90 + 9 + 45);
    NEAR(f.outputSgst, f.outputCgst);
    // No purchases: no credit, every head payable in full.
    NEAR(f.itcTotal(), 0);
    NEAR(f.netIgst, f.outputIgst);
    NEAR(f.netCgst, f.outputCgst);
    NEAR(f.netSgst, f.outputSgst);
}

void Gstr3bComputationTest::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("failure");
    // The word close is a marker the test looks for, not SQL. Other setups are split at semicolons
    // and run in order, so a statement must not contain one itself.
    QTest::newRow("closed connection") << "close" << int(GstComputation::Failure::NoDatabase);
    QTest::newRow("no sales table") << "DROP TABLE sales_ledgers" << int(GstComputation::Failure::NoSalesTable);
    QTest::newRow("no total column")
        << "DROP TABLE sales_ledgers;CREATE TABLE sales_ledgers (id INTEGER PRIMARY KEY, invoice_no TEXT, date TEXT)"
        << int(GstComputation::Failure::MissingColumns);
}

void Gstr3bComputationTest::failures()
{
    QFETCH(QString, setup);
    QFETCH(int, failure);
    if (setup == QLatin1String("close"))
        m_db->close();
    else
        for (const QString &sql : setup.split(QLatin1Char(';')))
            QVERIFY(m_db->exec(sql));
    const Gstr3bResult r = computeGstr3b(9, 2026);
    QCOMPARE(int(r.failure), failure);
    // A failed computation must leave the figures at zero, not partly filled.
    QCOMPARE(r.figures.invoiceCount, 0);
}

void Gstr3bComputationTest::creditFromPurchaseEntries()
{
    postPurchases(); // not read when the purchase tax table exists
    // The table has no CGST or SGST columns; those heads must then read as 0 while the IGST is
    // still credited.
    QVERIFY(m_db->exec("CREATE TABLE purchase_entries (id INTEGER PRIMARY KEY, voucher_date TEXT, igst REAL)"));
    const QVariantList rows[] = {{"15/09/2026", 50.0}, {"2026-09-02", 20.0}, {"2026-09-30 18:00:00", 5.0},
                                 {"2026-08-30", 999.0}, {"March 5", 999.0},  {"2026-09-12", -7.0}};
    for (const QVariantList &row : rows)
        QVERIFY(m_db->exec("INSERT INTO purchase_entries (voucher_date, igst) VALUES (?, ?)", row));

    const InputTaxCredit credit = monthInputTaxCredit(2026, 9);
    QCOMPARE(credit.source, InputTaxCredit::Source::PurchaseEntries);
    // 50 + 20 + 5 from the three September rows. The negative row is left out, since counting it
    // would give 68, and so are the August row and the unreadable date.
    NEAR(credit.igst, 75);
    NEAR(credit.cgst, 0);
    NEAR(credit.sgst, 0);
}

// Shared by several tests that rely on its sums: September GST is 36 from the local supplier, 90
// from the far one and 10 from the unregistered one. The September note takes 18 off the local 36,
// leaving credit of IGST 90, CGST 9 and SGST 9. Changing an amount here changes what those tests
// expect.
void Gstr3bComputationTest::postPurchases()
{
    QVERIFY(ensurePurchaseTables());
    QVERIFY(ensureDebitNoteTable());
    const int local = addSupplier(*m_db, QStringLiteral("Local Supplier"), QStringLiteral("27sssss-2222 s1z5"));
    const int other = addSupplier(*m_db, QStringLiteral("Far Supplier"), QStringLiteral("29TTTTT3333T1Z5"));
    const int unregistered = addSupplier(*m_db, QStringLiteral("Kirana"));
    addBill(*m_db, "M001", local, "2026-09-03", 236, 236);
    addLine(*m_db, "M001", "Soap", 236, 200, 36, 18, "Inclusive");
    addBill(*m_db, "M002", other, "2026-09-10", 590, 590);
    addLine(*m_db, "M002", "Pen", 500, 500, 90, 18);
    // A line marked IGST makes the whole bill IGST in the register; bought
    // from a supplier without a GSTIN, it carries no credit.
    addBill(*m_db, "M003", unregistered, "2026-09-11", 110, 110);
    addLine(*m_db, "M003", "Tea", 100, 100, 5, 5, "IGST 5%");
    addLine(*m_db, "M003", "Tea", 100, 100, 5, 5);
    // Another month.
    addBill(*m_db, "M004", local, "2026-08-31", 1180, 1180);
    // This bill and its August note are large on purpose: if either leaked into September, the
    // expected credit would be far off.
    addLine(*m_db, "M004", "Soap", 1000, 1000, 180, 18);
    // A debit note of the month against the local bill, one of August.
    QVERIFY(m_db->exec("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, taxable_amount, "
                       "gst_rate, gst_amount, total_amount, remarks) VALUES (?, 'M001', '2026-09-20', 100, 18, 18, "
                       "118, 'Damaged'), (?, 'M004', '2026-08-31', 1000, 18, 180, 1180, 'Old')",
                       {local, local}));
}

void Gstr3bComputationTest::creditFromBillsLessDebitNotes()
{
    postPurchases();
    const InputTaxCredit credit = monthInputTaxCredit(2026, 9);
    QCOMPARE(credit.source, InputTaxCredit::Source::PurchaseBills);

    // The register's split of the month, less the note (same state: halves);
    // the register lists the unregistered supplier's bill, the credit does not.
    const PurchaseRegister reg = loadPurchaseRegister(QDate(2026, 9, 1), QDate(2026, 9, 30), 0);
    QVERIFY(reg.ok);
    NEAR(reg.igst, 90 + 10);
    NEAR(reg.cgst, 18);
    // The 10 is the unregistered supplier's GST on M003; the 9 below is half of the debit note's
    // 18.
    NEAR(credit.igst, reg.igst - 10);
    NEAR(credit.cgst, reg.cgst - 9);
    NEAR(credit.sgst, reg.cgst - 9);
    NEAR(credit.total(), 90 + 18);
}

// Credit only on a GSTIN of the standard shape; a debit note to a supplier
// without one takes nothing off the others' credit; each bill's GST to the
// paisa, its CGST the half rounded and its SGST the rest.
void Gstr3bComputationTest::creditOnlyFromRegisteredSuppliers()
{
    QVERIFY(ensurePurchaseTables());
    QVERIFY(ensureDebitNoteTable());
    const int registered = addSupplier(*m_db, QStringLiteral("Mehta"), QStringLiteral("27SSSSS2222S1Z5"));
    const int noGstin = addSupplier(*m_db, QStringLiteral("Corner Shop"));
    // URD and NA are filled in but do not have the shape of a GSTIN, so a check for an empty field
    // alone would wrongly give these suppliers credit.
    const int urd = addSupplier(*m_db, QStringLiteral("Hawker"), QStringLiteral("URD"));
    const int na = addSupplier(*m_db, QStringLiteral("Stall"), QStringLiteral("NA"));
    addBill(*m_db, "M001", registered, "2026-09-03", 12.095, 12.095);
    addLine(*m_db, "M001", "Pen", 12.095, 10.25, 1.845, 18);
    int n = 2;
    for (const int supplier : {noGstin, urd, na}) {
        // Numbers run from M002 to M004 in the order of the list, so M002 belongs to the supplier
        // without a GSTIN, whom the debit note below names.
        const QString bill = QStringLiteral("M00%1").arg(n++);
        addBill(*m_db, bill, supplier, "2026-09-04", 1180, 1180);
        addLine(*m_db, bill, "Soap", 1000, 1000, 180, 18);
    }
    QVERIFY(m_db->exec("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, gst_amount) "
                       "VALUES (?, 'M002', '2026-09-21', 18)",
                       {noGstin}));

    const InputTaxCredit credit = monthInputTaxCredit(2026, 9);
    // GST of 1.845 rounds to 185 paise; half is 92.5, so CGST is 93 and SGST the remaining 92.
    // Rounding each unrounded half of 0.9225 would give 92 twice and lose a paisa. Had the note of
    // 18 been taken off, both heads would be 0. Whole paise make the comparison exact.
    QCOMPARE(toPaise(credit.igst), 0LL);
    QCOMPARE(toPaise(credit.cgst), 93LL);
    QCOMPARE(toPaise(credit.sgst), 92LL);
}

void Gstr3bComputationTest::creditAboveOutputNetsToZeroInThatHeadOnly()
{
    postPurchases(); // credit IGST 90, CGST 9, SGST 9
    const int local = addCustomer(QStringLiteral("Local"), {}, 0.0, QStringLiteral("27BBBBB1111B1Z5"));
    QVERIFY(addSale("INV-2026-0001", local, 1180, "2026-09-01") > 0);
    addTaxLine("INV-2026-0001", 1180, 1000, 180, 18);

    const Gstr3bFigures f = computeGstr3b(9, 2026).figures;
    NEAR(f.outputIgst, 0);
    NEAR(f.itcIgst, 90);
    NEAR(f.netIgst, 0);
    // The excess IGST credit is not set off against the other heads.
    NEAR(f.netCgst, 90 - 9);
    NEAR(f.netSgst, 90 - 9);
    // 81 for each of CGST and SGST. Setting the spare IGST credit of 90 off against them would
    // give 72 instead.
    NEAR(f.netTotal(), 162);
}

// Bills dated in an older form count in their month and only there.
void Gstr3bComputationTest::creditCountsBillsOfOlderDateForms()
{
    QVERIFY(ensurePurchaseTables());
    const int local = addSupplier(*m_db, QStringLiteral("Local Supplier"), QStringLiteral("27SSSSS2222S1Z5"));
    // Day first this is 12 September; read month first it would be 9 December and drop out of the
    // month.
    addBill(*m_db, "M001", local, "12/09/2026", 118, 118);
    addLine(*m_db, "M001", "Soap", 118, 100, 18, 18);
    // As text this sorts after 2026-09-30, so a filter ending at the bare last day would lose the
    // bill.
    addBill(*m_db, "M002", local, "2026-09-30 18:00:00", 236, 236);
    addLine(*m_db, "M002", "Soap", 236, 200, 36, 18);
    addBill(*m_db, "M003", local, "01/10/2026", 1180, 1180);
    addLine(*m_db, "M003", "Soap", 1180, 1000, 180, 18);
    addBill(*m_db, "M004", local, "2026-08-31", 1180, 1180);
    addLine(*m_db, "M004", "Soap", 1180, 1000, 180, 18);
    const InputTaxCredit credit = monthInputTaxCredit(2026, 9);
    QCOMPARE(toPaise(credit.igst), 0LL);
    // GST of 18 and 36 makes 54, or 27 per head. The October and August bills carry 180 each, so
    // counting either would show plainly.
    QCOMPARE(toPaise(credit.cgst), 2700LL);
    QCOMPARE(toPaise(credit.sgst), 2700LL);
}

// A month of a long book is read from the date index and the small index of
// dates in other forms, never by a pass over every sale or bill.
void Gstr3bComputationTest::periodRowsComeFromIndexes_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("sales") << QStringLiteral("sales_ledgers");
    QTest::newRow("purchase bills") << QStringLiteral("purchase_ledgers");
}

// Checks SQLite's plan rather than timing, so the test needs no large table. The condition under
// test supplies the :from and :until placeholders bound below, the upper one being the first day
// of the next month.
void Gstr3bComputationTest::periodRowsComeFromIndexes()
{
    QFETCH(QString, table);
    QSqlQuery plan(QSqlDatabase::database());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT x.rowid FROM %1 x WHERE ").arg(table)
                         + gstPeriodRowsCondition(table, QStringLiteral("x"), QStringLiteral("date"), true)));
    plan.bindValue(QStringLiteral(":from"), QStringLiteral("2026-09-01"));
    plan.bindValue(QStringLiteral(":until"), QStringLiteral("2026-10-01"));
    QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
    QStringList steps;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable text of a step.
    while (plan.next())
        steps << plan.value(3).toString();
    const QString all = steps.join('\n');
    QVERIFY2(all.contains(QStringLiteral("idx_%1_date").arg(table)), qPrintable(all));
    for (const QString &step : std::as_const(steps)) {
        // SQLite writes SCAN when it walks a whole table or index and SEARCH when it seeks into
        // one. A full walk is accepted only over the index of other date forms; the whole plan is
        // printed on failure.
        if (step.startsWith(QLatin1String("SCAN")))
            QVERIFY2(step.contains(QStringLiteral("idx_%1_other_date_forms").arg(table)), qPrintable(all));
    }
}

// Covers the two ways to end at zero: a month with no purchases entered, and one where debit notes
// outweigh the bills.
void Gstr3bComputationTest::noPurchaseTablesNoCredit()
{
    const InputTaxCredit credit = monthInputTaxCredit(2026, 9);
    NEAR(credit.total(), 0);
    // A debit note larger than the month's bills leaves the head at 0.
    QVERIFY(ensurePurchaseTables());
    QVERIFY(ensureDebitNoteTable());
    const int local = addSupplier(*m_db, QStringLiteral("Local Supplier"), QStringLiteral("27SSSSS2222S1Z5"));
    addBill(*m_db, "M001", local, "2026-09-03", 236, 236);
    addLine(*m_db, "M001", "Soap", 236, 200, 36, 18, "Inclusive");
    QVERIFY(m_db->exec("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, gst_amount) "
                       "VALUES (?, 'M001', '2026-09-21', 50)",
                       {local}));
    const InputTaxCredit netted = monthInputTaxCredit(2026, 9);
    // The bill gives 18 per head and the note takes 25, so each would be -7 without the floor at
    // 0.
    NEAR(netted.cgst, 0);
    NEAR(netted.sgst, 0);
    NEAR(netted.igst, 0);
}

// Supplies main and runs the class. The moc output is included after it because the Q_OBJECT class
// is defined in a source file rather than a header.
QTEST_MAIN(Gstr3bComputationTest)
#include "tst_gstr3bcomputation.moc"
