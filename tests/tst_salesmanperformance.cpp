/*
 * Checks the salesman performance page: each executive's sales in one month, the share of the
 * target reached, the commission, the best seller and the total pay-out. The clock is fixed in
 * June 2025, so the page opens on that month. A test writes the staff and invoice tables it needs,
 * builds the page and then calls show(), which brings the first audit; choosing another month or
 * clicking btnCalculate asks for a new one. Further tests cover missing tables, oddly stored
 * amounts and dates, and the query's use of the date indexes.
 */
#include "app/startup.h"
#include "analytics/salesmanaudit.h"
#include "analytics/salesmanperformance.h"
#include "core/clock.h"
#include "core/schema.h"
#include "books/money.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// The invoices' date indexes, as the book declares them.
static void makeInvoiceIndexes()
{
    // Call this after the invoice tables are made, since an index can only be created on a table
    // that exists.
    createCoreIndexes(appDatabase());
}

class SalesmanPerformanceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtWithoutAudit();
    void auditsTheMonth();
    void otherMonthOfThisYear();
    void payOutIsTheRowsAsShown();
    void missingTables_data();
    void missingTables();
    void monthByDateText_data();
    void monthByDateText();
    void monthReadFromTheDateIndex();
    void storedAmountsByTheOneRule_data();
    void storedAmountsByTheOneRule();

private:
    void makeStaff();
    void makeInvoices();
    // Building the page is left to the test, because construction and showing are separate steps:
    // the table stays empty until the page is shown.
    void show()
    {
        m_page->show();
        QCoreApplication::processEvents();
    }
    QString label(const char *name) { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QTableWidget *table() { return m_page->findChild<QTableWidget *>(QStringLiteral("tablePerformance")); }
    // Reads each cell through its item, so the page has to set an item in every column, including
    // those that show zero.
    QStringList row(int r)
    {
        QStringList texts;
        for (int c = 0; c < table()->columnCount(); ++c)
            texts << table()->item(r, c)->text();
        return texts;
    }

    // Declared before the page, so that the page is destroyed first if both are still set when the
    // test object goes.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SalesmanPerformance> m_page;
};

void SalesmanPerformanceTest::init()
{
    // The expected month and year come from this date: it makes June the preselected month and
    // 2025 the year that the month list refers to.
    Clock::setNow(QDateTime(QDate(2025, 6, 15), QTime(11, 0)));
    m_db = std::make_unique<TestDatabase>();
}

void SalesmanPerformanceTest::cleanup()
{
    m_page.reset();
    m_db.reset();
    // The clock is set through static calls and outlives the test's own objects, so it has to be
    // put back here.
    Clock::reset();
}

void SalesmanPerformanceTest::makeStaff()
{
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE staff (id INTEGER PRIMARY KEY, name TEXT, role TEXT, sales_target REAL)")));
    // Chand is a manager and must not appear, which leaves five rows. Bala's NULL and Dev's 0 are
    // different cases: the first takes the default target, the second stays a target of zero.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO staff (id, name, role, sales_target) VALUES "
        "(1, 'Asha', 'Sales Executive', 10000), (2, 'Bala', 'Salesman', NULL), (3, 'Chand', 'Manager', 1000), "
        "(4, 'Dev', 'Sales Executive', 0), (5, 'Esha', 'Salesman', 20000), (6, 'Farah', 'Salesman', 100000)")));
}

void SalesmanPerformanceTest::makeInvoices()
{
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE gst_invoice (id INTEGER PRIMARY KEY, staff_id INTEGER, invoice_date TEXT, total_amount REAL)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE nongst_invoice (id INTEGER PRIMARY KEY, staff_id INTEGER, invoice_date TEXT, total_amount REAL)")));
    // Asha's May invoice and the one of June 2024 catch a wrong month and a wrong year. Bala's is
    // dated 20 June, after the clock's 15th, and still counts: the whole month is taken, not the
    // days up to today.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO gst_invoice (staff_id, invoice_date, total_amount) VALUES "
        "(1, '2025-06-02', 6000), (1, '2025-05-30', 700), (1, '2024-06-10', 9999), (2, '2025-06-20', 24980), "
        "(3, '2025-06-03', 5000), (4, '2025-06-04', 500), (5, '2025-06-05', 19992), (6, '2025-06-06', 24980)")));
    // Asha's June sales are complete only with this table: 6000 + 4000 = 10000, exactly the
    // target.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO nongst_invoice (staff_id, invoice_date, total_amount) VALUES (1, '2025-06-28', 4000)")));
}

void SalesmanPerformanceTest::builtWithoutAudit()
{
    makeStaff();
    makeInvoices();
    m_page = std::make_unique<SalesmanPerformance>();
    // The list counts months from 0, so June is 5. The tables are already filled here, so the
    // empty result below shows that the constructor reads no sales.
    QCOMPARE(m_page->findChild<QComboBox *>(QStringLiteral("cmbMonth"))->currentIndex(), 5);
    QCOMPARE(label("lblBestExecutive"), QStringLiteral("Evaluating Data..."));
    QCOMPARE(label("lblTotalCommissionOut"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(table()->rowCount(), 0);
}

void SalesmanPerformanceTest::auditsTheMonth()
{
    makeStaff();
    makeInvoices();
    m_page = std::make_unique<SalesmanPerformance>();
    show();
    QCOMPARE(table()->rowCount(), 5);
    // The commission is 3% of the sales: 10000 x 0.03 = 300.00. It does not depend on the target,
    // as Dev's 15.00 on 500.00 shows.
    QCOMPARE(row(0), (QStringList{"1", "Asha", "10000.00", "10000.00", "100.0%", "300.00"}));
    // No target given: 50,000.
    QCOMPARE(row(1), (QStringList{"2", "Bala", "50000.00", "24980.00", "50.0%", "749.40"}));
    // With a target of 0 there is nothing to divide by, so the share is given as 0.0% while sales
    // and commission count as usual.
    QCOMPARE(row(2), (QStringList{"4", "Dev", "0.00", "500.00", "0.0%", "15.00"}));
    // 19992 / 20000 is 99.96%, which one decimal shows as 100.0%. The colour checks below rely on
    // this gap between the text and the value.
    QCOMPARE(row(3), (QStringList{"5", "Esha", "20000.00", "19992.00", "100.0%", "599.76"}));
    QCOMPARE(row(4), (QStringList{"6", "Farah", "100000.00", "24980.00", "25.0%", "749.40"}));

    // The look follows the share itself: 100 green and bold, 99.96 plain, 49.96 and no target red.
    const QColor green(QStringLiteral("#10b981"));
    const QColor red(QStringLiteral("#ef4444"));
    QCOMPARE(table()->item(0, 4)->foreground().color(), green);
    QVERIFY(table()->item(0, 4)->font().bold());
    QVERIFY(table()->item(3, 4)->foreground().color() != green);
    QVERIFY(table()->item(3, 4)->foreground().color() != red);
    QVERIFY(!table()->item(3, 4)->font().bold());
    QCOMPARE(table()->item(1, 4)->foreground().color(), red);
    QCOMPARE(table()->item(2, 4)->foreground().color(), red);
    QCOMPARE(table()->item(0, 5)->foreground().color(), QColor(QStringLiteral("#6366f1")));

    // Equal highest sales: the first executive keeps the star.
    QCOMPARE(label("lblBestExecutive"), QStringLiteral("Bala (\u20B924980)"));
    // 300.00 + 749.40 + 15.00 + 599.76 + 749.40; Chand's 5000 earns nothing here.
    QCOMPARE(label("lblTotalCommissionOut"), QStringLiteral("\u20B9 2413.56"));
}

// Three commissions of 3.0135 each show 3.01, and the pay-out is 9.03.
void SalesmanPerformanceTest::payOutIsTheRowsAsShown()
{
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE staff (id INTEGER PRIMARY KEY, name TEXT, role TEXT, sales_target REAL)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO staff (id, name, role, sales_target) VALUES "
                                      "(1, 'Asha', 'Salesman', 1000), (2, 'Bala', 'Salesman', 1000), "
                                      "(3, 'Chand', 'Salesman', 1000)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE gst_invoice (id INTEGER PRIMARY KEY, staff_id INTEGER, invoice_date TEXT, total_amount REAL)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE nongst_invoice (id INTEGER PRIMARY KEY, staff_id INTEGER, invoice_date TEXT, total_amount REAL)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO gst_invoice (staff_id, invoice_date, total_amount) VALUES "
                                      "(1, '2025-06-02', 100.45), (2, '2025-06-03', 100.45), "
                                      "(3, '2025-06-04', 100.45)")));
    m_page = std::make_unique<SalesmanPerformance>();
    show();
    QCOMPARE(table()->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(table()->item(r, 5)->text(), QStringLiteral("3.01"));
    // The exact sum is 3 x 3.0135 = 9.0405, which would show as 9.04 and disagree with the rows
    // above it. Each commission is rounded before it is added.
    QCOMPARE(label("lblTotalCommissionOut"), QStringLiteral("\u20B9 9.03"));
}

void SalesmanPerformanceTest::otherMonthOfThisYear()
{
    makeStaff();
    makeInvoices();
    m_page = std::make_unique<SalesmanPerformance>();
    show();
    // Index 4 is May. The change of month alone has to bring the new figures, as no button is
    // clicked: 700 of 10000 is 7.0%, and 3% of 700 is 21.00.
    m_page->findChild<QComboBox *>(QStringLiteral("cmbMonth"))->setCurrentIndex(4);
    QCOMPARE(row(0), (QStringList{"1", "Asha", "10000.00", "700.00", "7.0%", "21.00"}));
    QCOMPARE(label("lblBestExecutive"), QStringLiteral("Asha (\u20B9700)"));
    QCOMPARE(label("lblTotalCommissionOut"), QStringLiteral("\u20B9 21.00"));
    // A month still to come: nothing sold, no star, the pay-out over every row.
    m_page->findChild<QComboBox *>(QStringLiteral("cmbMonth"))->setCurrentIndex(11);
    QCOMPARE(table()->rowCount(), 5);
    QCOMPARE(table()->item(0, 3)->text(), QStringLiteral("0.00"));
    // Five rows with zero sales are a tie too, but nobody gets the star without a sale.
    QCOMPARE(label("lblBestExecutive"), QStringLiteral("None"));
    QCOMPARE(label("lblTotalCommissionOut"), QStringLiteral("\u20B9 0.00"));
}

void SalesmanPerformanceTest::missingTables_data()
{
    QTest::addColumn<bool>("staff");
    QTest::addColumn<int>("rows");
    QTest::newRow("no staff table (the program's own book)") << false << 0;
    QTest::newRow("no invoice tables") << true << 5;
}

void SalesmanPerformanceTest::missingTables()
{
    QFETCH(bool, staff);
    QFETCH(int, rows);
    if (staff)
        makeStaff();
    m_page = std::make_unique<SalesmanPerformance>();
    show();
    // Set up after show(), so the check for an empty log covers the click and not the first audit.
    // A missing table is an expected state here and must not be logged as an error.
    LogCapture log;
    m_page->findChild<QPushButton *>(QStringLiteral("btnCalculate"))->click();
    QCOMPARE(table()->rowCount(), rows);
    // Without invoice tables the executives are still listed, each with zero sales.
    for (int r = 0; r < rows; ++r)
        QCOMPARE(table()->item(r, 3)->text(), QStringLiteral("0.00"));
    QCOMPARE(label("lblBestExecutive"), QStringLiteral("None"));
    QCOMPARE(label("lblTotalCommissionOut"), QStringLiteral("\u20B9 0.00"));
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
}

void SalesmanPerformanceTest::monthByDateText_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("counted");
    QTest::newRow("first day") << "2025-06-01" << true;
    QTest::newRow("last day with a time") << "2025-06-30 23:59" << true;
    // The test is on the text's beginning and not on a valid date, so the bare prefix 2025-06-
    // counts as well.
    QTest::newRow("month and dash only") << "2025-06-" << true;
    QTest::newRow("month without its dash") << "2025-06" << false;
    QTest::newRow("month and a dot") << "2025-06.5" << false;
    QTest::newRow("month and a digit") << "2025-060" << false;
    QTest::newRow("next month") << "2025-07-01" << false;
    QTest::newRow("day before") << "2025-05-31" << false;
    QTest::newRow("other way round") << "01-06-2025" << false;
}

// The month's invoices are those whose date text starts with it, found on
// the date index as by the pattern.
void SalesmanPerformanceTest::monthByDateText()
{
    QFETCH(QString, date);
    QFETCH(bool, counted);
    makeStaff();
    makeInvoices();
    makeInvoiceIndexes();
    QSqlQuery q(m_db->db());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO nongst_invoice (staff_id, invoice_date, total_amount) VALUES (4, ?, 1000)")));
    // Bound as text, so the date reaches the column exactly as the case writes it.
    q.addBindValue(date);
    QVERIFY(q.exec());
    m_page = std::make_unique<SalesmanPerformance>();
    show();
    // Row 2 is Dev, who has 500 from makeInvoices(); the added invoice makes it 1500 when its date
    // is in the month.
    QCOMPARE(row(2).at(3), counted ? QStringLiteral("1500.00") : QStringLiteral("500.00"));
}

// Years of invoices: the month's are found on the dates' index, not by
// reading every invoice.
void SalesmanPerformanceTest::monthReadFromTheDateIndex()
{
    // No staff table is made, so the statement has to prepare from the two invoice tables alone.
    makeInvoices();
    makeInvoiceIndexes();
    QSqlQuery q(m_db->db());
    QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + monthSalesSql()));
    // One round for each invoice table. In ASCII the dot comes directly after the dash, so every
    // text that begins with 2025-06- sorts from the first value up to, but not including, the
    // second. A range like this can be looked up in an index; the third value is the pattern
    // itself.
    for (int i = 0; i < 2; ++i) {
        q.addBindValue(QStringLiteral("2025-06-"));
        q.addBindValue(QStringLiteral("2025-06."));
        q.addBindValue(QStringLiteral("2025-06-%"));
    }
    QVERIFY(q.exec());
    QStringList plan;
    // Column 3 of SQLite's query plan rows holds the readable description of the step.
    while (q.next())
        plan << q.value(3).toString();
    const QString text = plan.join(QLatin1Char('\n'));
    QVERIFY2(text.contains(QStringLiteral("INDEX idx_gst_invoice_invoice_date")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("INDEX idx_nongst_invoice_invoice_date")), qPrintable(text));
    // The index name alone is not enough, because a plan can also scan a whole table by way of an
    // index. Both tables are tested since the text for one is not contained in the text for the
    // other.
    QVERIFY2(!text.contains(QStringLiteral("SCAN gst_invoice")) && !text.contains(QStringLiteral("SCAN nongst_invoice")),
             qPrintable(text));
}

void SalesmanPerformanceTest::storedAmountsByTheOneRule_data()
{
    // The value as SQL writes it into columns of no type, so it is stored
    // as written; the paise it reads as, and the target it gives (no target
    // stored is the 50,000 of every executive without one).
    QTest::addColumn<QString>("literal");
    QTest::addColumn<qint64>("paise");
    QTest::addColumn<qint64>("target");
    QTest::newRow("sub-paisa half") << "135.015" << qint64(13502) << qint64(13502);
    QTest::newRow("half a paisa") << "30.005" << qint64(3001) << qint64(3001);
    QTest::newRow("text with blanks") << "' 470.40 '" << qint64(47040) << qint64(47040);
    QTest::newRow("text number") << "'150'" << qint64(15000) << qint64(15000);
    // An infinity is stored as a value, so as a target it reads as 0 and not as the default.
    QTest::newRow("infinity") << "9e999" << qint64(0) << qint64(0);
    QTest::newRow("negative infinity") << "-9e999" << qint64(0) << qint64(0);
    // SQLite turns NaN into NULL. As an amount that is 0, but as a target it means none was given,
    // hence 50,000.00 or 5000000 paise.
    QTest::newRow("NaN is stored as nothing") << "(0.0 * 9e999)" << qint64(0) << qint64(5000000);
    QTest::newRow("blob") << "x'3132'" << qint64(0) << qint64(0);
    QTest::newRow("text inf") << "'inf'" << qint64(0) << qint64(0);
    QTest::newRow("text no number") << "'12abc'" << qint64(0) << qint64(0);
}

// Every invoice of the month counts its stored amount by the one rule: an
// odd row counts 0 and the others count, the executive's sales being the
// paise of the rows; a target reads by the same rule.
void SalesmanPerformanceTest::storedAmountsByTheOneRule()
{
    QFETCH(QString, literal);
    QFETCH(qint64, paise);
    QFETCH(qint64, target);
    // sales_target has no declared type, so SQLite applies no conversion: '150' stays a text here,
    // where a REAL column would turn it into a number.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE staff (id INTEGER PRIMARY KEY, name TEXT, role TEXT, sales_target)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO staff (id, name, role, sales_target) VALUES (1, 'Asha', 'Salesman', %1)")
                           .arg(literal)));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE gst_invoice (id INTEGER PRIMARY KEY, staff_id INTEGER, invoice_date TEXT, total_amount)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE nongst_invoice (id INTEGER PRIMARY KEY, staff_id INTEGER, invoice_date TEXT, total_amount)")));
    makeInvoiceIndexes();
    // The tested value stands between two ordinary amounts, which shows that an odd row neither
    // ends the sum nor spoils it.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO gst_invoice (staff_id, invoice_date, total_amount) VALUES "
                                      "(1, '2025-06-02', 100.45), (1, '2025-06-03', %1), (1, '2025-06-04', 135.015)")
                           .arg(literal)));
    // The second use of the value checks the other table by the same rule, next to a text amount
    // with blanks that rounds from 20.005 to 20.01.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO nongst_invoice (staff_id, invoice_date, total_amount) VALUES "
                                      "(1, '2025-06-05', %1), (1, '2025-06-06', ' 20.005 ')")
                           .arg(literal)));
    m_page = std::make_unique<SalesmanPerformance>();
    show();
    // 100.45 + 135.02 + 20.01, and the stored value twice.
    const qint64 sales = 10045 + 13502 + 2001 + 2 * paise;
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(row(0).at(2), paiseText(target));
    QCOMPARE(row(0).at(3), paiseText(sales));
    // The star shows whole rupees with halves rounded up. For a value of 0 the sales are 25548
    // paise, and (25548 + 50) / 100 gives 255.
    QCOMPARE(label("lblBestExecutive"), QStringLiteral("Asha (\u20B9%1)").arg((sales + 50) / 100));
    // Asha is the only executive, so the pay-out has to equal the commission shown in her row.
    QCOMPARE(label("lblTotalCommissionOut"), QStringLiteral("\u20B9 ") + row(0).at(5));
}

QTEST_MAIN(SalesmanPerformanceTest)
#include "tst_salesmanperformance.moc"
