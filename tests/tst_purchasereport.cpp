/*
 * Drives the purchase report page and its CSV export over seven fixed bills and checks the
 * figures, messages and bytes that come out. init stores the bills; showPage sets the clock,
 * builds the page and shows it, and that first show loads the register. Later loads need the fetch
 * button. Message boxes, file choices and dialogs go through m_prompts, so an answer must be
 * queued there before the click that asks for it. Some tests leave the page aside and check the
 * CSV functions or the register's query plan directly.
 */
#include "core/clock.h"
#include "purchasefixture.h"
#include "documents/csvexport.h"
#include "purchases/purchaseregister.h"
#include "purchases/purchasereport.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class PurchaseReportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registerFiguresAndSplit();
    void supplierFilterAndLoadOnce();
    void invalidRangeAndFailedQuery();
    void billItemsDialog();
    void csvField_data();
    void csvField();
    void csvExactBytes();
    void csvNamesStayTextAmountsStayNumbers();
    void csvRefusalsAndFailure();
    void csvFailureLeavesOldFileWhole();
    void periodReadFromTheDateIndex();

private:
    // Widgets are found by object name and type, so renaming one in the page breaks the tests
    // here. showPage must have run first, as m_page is empty until then.
    template<typename T> T *w(const char *name) { return m_page->findChild<T *>(QLatin1String(name)); }
    void showPage(const QDate &from, const QDate &to);
    QStringList row(int r);
    QStringList cards();

    std::unique_ptr<TestDatabase> m_db;
    // Answers the page's prompts from queued paths and dialog functions and records each prompt in
    // seen, so no test waits for a user.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<PurchaseReport> m_page;
    // Supplier ids as the database hands them out, filled by init: m_same is in the company's
    // state 21, m_inter in state 27.
    int m_same = 0;
    int m_inter = 0;
};

void PurchaseReportTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    setCompanyGstin(*m_db, "21AAAAA0000A1Z5");
    QVERIFY(ensurePurchaseTables());
    // The quotes and the comma in this name are there for the CSV tests, which need a field that
    // has to be escaped.
    m_same = addSupplier(*m_db, "Odisha \"Best\" Traders, Cuttack", "21BBBBB1111B1Z5");
    m_inter = addSupplier(*m_db, "Mumbai Mart", "27CCCCC2222C1Z5");
    // NULL and the empty string are separate cases: the register shows URD for the first and an
    // empty GSTIN for the second.
    const int noGstin = addSupplier(*m_db, "Local Kirana", QVariant());
    const int emptyGstin = addSupplier(*m_db, "Hawker", "");

    // P-4 to P-6 are entered after P-3 but dated before it, and several bills share a date, so
    // sorting by date and sorting by entry give different orders.
    addBill(*m_db, "P-1", m_same, "2025-06-01", 1180.0, 1180.0);
    addLine(*m_db, "P-1", "Oil", 1000.0, 1000.0, 180.0, 18.0);
    addBill(*m_db, "P-2", m_inter, "2025-06-03", 560.0, 0.0, "Credit (Udhaar)");
    addLine(*m_db, "P-2", "Rice", 300.0, 300.0, 36.0, 12.0);
    addLine(*m_db, "P-2", "Dal", 224.0, 200.0, 24.0, 12.0, "Inclusive");
    addBill(*m_db, "P-3", noGstin, "2025-06-03", 250.0, 250.0); // no lines
    addBill(*m_db, "P-4", m_same, "2025-06-02", 105.0, 105.0);
    addLine(*m_db, "P-4", "Tea", 100.0, 100.0, 5.0, 5.0, "Exclusive IGST"); // marked IGST
    addBill(*m_db, "P-5", 999, "2025-06-02", -40.0, 0.0);                   // supplier gone, no lines
    addBill(*m_db, "P-6", emptyGstin, "2025-06-02", 10.0, 10.0);
    addLine(*m_db, "P-6", "Refund", -10.0, -10.0, -1.0, 10.0);
    addBill(*m_db, "P-7", m_same, "2025-07-01", 99.0, 99.0); // outside the period
}

void PurchaseReportTest::cleanup()
{
    // The page goes first because it works with the prompts and the database. The clock is shared
    // by the whole program, and without the reset its fixed time would carry over into the next
    // test.
    m_page.reset();
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

void PurchaseReportTest::showPage(const QDate &from, const QDate &to)
{
    // The page takes its starting dates from the clock, so the clock is set before the page is
    // built: 30 June gives a range from 1 June. The from date is then changed before show, because
    // the first show loads the table with whatever is set.
    Clock::setNow(QDateTime(to, QTime(10, 0)));
    m_page = std::make_unique<PurchaseReport>();
    QCOMPARE(w<QDateEdit>("dateFrom")->date(), QDate(to.year(), to.month(), 1));
    w<QDateEdit>("dateFrom")->setDate(from);
    m_page->show();
}

QStringList PurchaseReportTest::row(int r)
{
    QStringList out;
    auto *table = w<QTableWidget>("tableReport");
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->item(r, c)->text();
    return out;
}

QStringList PurchaseReportTest::cards()
{
    QStringList out;
    for (const char *name : {"lblBillCount", "txtTotalTaxable", "txtTotalCGST", "txtTotalSGST", "txtTotalIGST",
                             "txtTotalTax", "txtGrossGrand"})
        out << w<QLabel>(name)->text();
    return out;
}

void PurchaseReportTest::registerFiguresAndSplit()
{
    showPage(QDate(2025, 6, 1), QDate(2025, 6, 30));
    auto *table = w<QTableWidget>("tableReport");
    QCOMPARE(table->rowCount(), 6);
    // Newest first; on one date the later-entered bill first.
    QCOMPARE(row(0), QStringList({"P-3", "03/06/2025", "Local Kirana", "URD", "250.00", "0.00", "0.00", "0.00",
                                  "0.00", "250.00"}));
    // Inter-state supplier: the whole GST as IGST.
    QCOMPARE(row(1), QStringList({"P-2", "03/06/2025", "Mumbai Mart", "27CCCCC2222C1Z5", "500.00", "0.00", "0.00",
                                  "60.00", "60.00", "560.00"}));
    // The line of P-6 adds up to -10.00 with -1.00 GST, and the register shows 0.00 for both while
    // the total stays 10.00. P-5 below has no lines at all, so its taxable value is the bill
    // total, negative as it is.
    QCOMPARE(row(2), QStringList({"P-6", "02/06/2025", "Hawker", "", "0.00", "0.00", "0.00", "0.00", "0.00",
                                  "10.00"}));
    QCOMPARE(row(3), QStringList({"P-5", "02/06/2025", "Direct Cash Vendor", "URD", "-40.00", "0.00", "0.00",
                                  "0.00", "0.00", "-40.00"}));
    // A line marked IGST keeps the bill IGST even from a same-state supplier.
    QCOMPARE(row(4), QStringList({"P-4", "02/06/2025", "Odisha \"Best\" Traders, Cuttack", "21BBBBB1111B1Z5",
                                  "100.00", "0.00", "0.00", "5.00", "5.00", "105.00"}));
    QCOMPARE(row(5), QStringList({"P-1", "01/06/2025", "Odisha \"Best\" Traders, Cuttack", "21BBBBB1111B1Z5",
                                  "1000.00", "90.00", "90.00", "0.00", "180.00", "1180.00"}));
    // The cards add up the rows shown, the negative bill included: taxable 250 + 500 + 0 - 40 +
    // 100 + 1000 = 1810, grand total 250 + 560 + 10 - 40 + 105 + 1180 = 2065.
    QCOMPARE(cards(), QStringList({"6", "1810.00", "90.00", "90.00", "65.00", "245.00", "2065.00"}));
    QCOMPARE(w<QLabel>("lblFilterSummary")->text(),
             QString("Showing purchases from 01 Jun 2025 to 30 Jun 2025  •  All Suppliers"));
    QCOMPARE(table->currentRow(), 0);

    // Without a company GSTIN every supplier counts as same-state.
    QVERIFY(m_db->exec("UPDATE company_profile SET gstin = ''"));
    w<QPushButton>("btnFetchReport")->click();
    // The split is worked out at each fetch and not stored with the bill: the same 60.00 of P-2
    // moves from IGST to 30.00 and 30.00.
    QCOMPARE(row(1).mid(5, 3), QStringList({"30.00", "30.00", "0.00"}));
}

void PurchaseReportTest::supplierFilterAndLoadOnce()
{
    showPage(QDate(2025, 6, 1), QDate(2025, 7, 31));
    QCOMPARE(w<QTableWidget>("tableReport")->rowCount(), 7);
    auto *filter = w<QComboBox>("cmbSuppFilter");
    QCOMPARE(filter->itemText(0), QString("All Suppliers"));
    // The combo box keeps the supplier id as item data, so the choice does not depend on the name
    // or its position. After the fetch P-1, P-4 and P-7 remain.
    filter->setCurrentIndex(filter->findData(m_same));
    QCOMPARE(w<QTableWidget>("tableReport")->rowCount(), 7); // nothing reloads by itself
    w<QPushButton>("btnFetchReport")->click();
    QCOMPARE(w<QTableWidget>("tableReport")->rowCount(), 3);
    QCOMPARE(w<QLabel>("lblFilterSummary")->text(),
             QString("Showing purchases from 01 Jun 2025 to 31 Jul 2025  •  Odisha \"Best\" Traders, Cuttack"));

    // A later show does not reload, and a new supplier is not offered.
    addSupplier(*m_db, "Newcomer");
    addBill(*m_db, "P-8", m_same, "2025-07-02", 1.0, 1.0);
    // Hiding and showing again must keep the three rows although P-8 now exists; the fetch below
    // brings it in as the fourth.
    m_page->hide();
    m_page->show();
    QCOMPARE(w<QTableWidget>("tableReport")->rowCount(), 3);
    QCOMPARE(filter->findText("Newcomer"), -1);
    w<QPushButton>("btnFetchReport")->click();
    QCOMPARE(w<QTableWidget>("tableReport")->rowCount(), 4);
}

void PurchaseReportTest::invalidRangeAndFailedQuery()
{
    showPage(QDate(2025, 6, 1), QDate(2025, 6, 30));
    const QString summary = w<QLabel>("lblFilterSummary")->text();
    // A reversed range empties the table and the cards, so no old figures stand under the new
    // dates. The summary line still names the last range that was loaded.
    w<QDateEdit>("dateFrom")->setDate(QDate(2025, 7, 1));
    w<QPushButton>("btnFetchReport")->click();
    QCOMPARE(m_prompts->last().title, QString("Invalid Date Range"));
    QCOMPARE(m_prompts->last().text, QString("From Date cannot be greater than To Date."));
    QCOMPARE(w<QTableWidget>("tableReport")->rowCount(), 0);
    QCOMPARE(cards(), QStringList({"0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    QCOMPARE(w<QLabel>("lblFilterSummary")->text(), summary);

    w<QDateEdit>("dateFrom")->setDate(QDate(2025, 6, 1));
    // Dropping the item table makes the register query itself fail. That has to give an error
    // message and an empty table, not a report that looks like a month without purchases.
    QVERIFY(m_db->exec("DROP TABLE purchase_items_history"));
    w<QPushButton>("btnFetchReport")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QString("Report Error"));
    QVERIFY(m_prompts->last().text.startsWith("Purchase report load nahi ho payi.\n\n"));
    QCOMPARE(w<QTableWidget>("tableReport")->rowCount(), 0);

    w<QPushButton>("btnViewDetails")->click();
    QCOMPARE(m_prompts->last().title, QString("Selection Required"));
    QCOMPARE(m_prompts->last().text, QString("Please select a purchase bill from the list first."));
}

void PurchaseReportTest::billItemsDialog()
{
    showPage(QDate(2025, 6, 1), QDate(2025, 6, 30));
    QStringList seen;
    // The function runs when the page opens the dialog, in place of a user, and its return value
    // serves as the dialog's result. It collects all texts into seen for one comparison
    // afterwards.
    m_prompts->dialogs << [&seen](QDialog *dialog) {
        seen << dialog->windowTitle();
        auto *items = dialog->findChild<QTableWidget *>("tableBillItems");
        for (int r = 0; r < items->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < items->columnCount(); ++c)
                cells << items->item(r, c)->text();
            seen << cells.join('|');
        }
        seen << dialog->findChild<QLabel *>("lblItemCount")->text()
             << dialog->findChild<QLabel *>("lblItemsTotal")->text();
        return int(QDialog::Accepted);
    };
    // The signal is emitted directly, so the click arrives without moving the current row. That is
    // why the button further down still opens row 0, P-3.
    w<QTableWidget>("tableReport")->cellDoubleClicked(1, 7); // any cell of the P-2 row
    // The items total adds the stored line totals, 300.00 + 224.00 = 524.00. The bill comes to
    // 560.00 because the exclusive Rice line has its 36.00 GST on top.
    QCOMPARE(seen, QStringList({"Purchase Bill Details - P-2",
                                "1|Rice|-|1|300.00|300.00|12.00%|36.00|Exclusive|300.00",
                                "2|Dal|-|1|224.00|200.00|12.00%|24.00|Inclusive|224.00", "Items: 2",
                                "Items Total: ₹ 524.00"}));

    // The button opens the current row: the newest bill after a load.
    m_prompts->dialogs << [&seen](QDialog *dialog) {
        seen = {dialog->windowTitle(), dialog->findChild<QLabel *>("lblItemCount")->text()};
        return int(QDialog::Accepted);
    };
    w<QPushButton>("btnViewDetails")->click();
    QCOMPARE(seen, QStringList({"Purchase Bill Details - P-3", "Items: 0"}));
}

void PurchaseReportTest::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("empty") << "" << "\"\"";
    QTest::newRow("number") << "1180.00" << "\"1180.00\"";
    QTest::newRow("inner quotes doubled") << "Say \"hi\"" << "\"Say \"\"hi\"\"\"";
    QTest::newRow("comma, line break, blanks kept") << " a,b\nc " << "\" a,b\nc \"";
}

void PurchaseReportTest::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    // The leading :: is needed because this slot has the same name and would hide the function
    // under test.
    QCOMPARE(::csvField(text), field);
}

void PurchaseReportTest::csvExactBytes()
{
    // Two bills are enough for an exact comparison: P-1 has quotes and a comma in its name, P-6 an
    // empty GSTIN.
    QVERIFY(m_db->exec("DELETE FROM purchase_ledgers WHERE invoice_no NOT IN ('P-1', 'P-6')"));
    showPage(QDate(2025, 6, 1), QDate(2025, 6, 30));
    QTemporaryDir dir;
    const QString path = dir.filePath("register"); // no extension added
    // The path is queued before the click, as the save dialog asks for it during the click.
    m_prompts->paths << path;
    w<QPushButton>("btnExport")->click();
    QCOMPARE(m_prompts->seen.at(0).kind, Prompts::Kind::SaveFile);
    QCOMPARE(m_prompts->seen.at(0).title, QString("Export Purchase Report"));
    QCOMPARE(m_prompts->seen.at(0).directory, QString("Purchase_Report.csv"));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QString("Export Complete"));
    QCOMPARE(m_prompts->last().text, QString("Purchase Report successfully exported to CSV."));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is compared, so the byte order mark, the quotes around each field and the
    // bare \n line ends are all part of the format. The rupee sign is written as its UTF-8 bytes.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "\"Bill No\",\"Date\",\"Supplier Name\",\"GSTIN\",\"Taxable Value (\xE2\x82\xB9)\",\"CGST (\xE2\x82\xB9)\","
        "\"SGST (\xE2\x82\xB9)\",\"IGST (\xE2\x82\xB9)\",\"GST Tax (\xE2\x82\xB9)\",\"Grand Total (\xE2\x82\xB9)\"\n"
        "\"P-6\",\"02/06/2025\",\"Hawker\",\"\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"10.00\"\n"
        "\"P-1\",\"01/06/2025\",\"Odisha \"\"Best\"\" Traders, Cuttack\",\"21BBBBB1111B1Z5\",\"1000.00\","
        "\"90.00\",\"90.00\",\"0.00\",\"180.00\",\"1180.00\"\n";
    QCOMPARE(file.readAll(), expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"register"})); // no temporary left
}

// A typed name or bill number that begins like a formula is written so the
// spreadsheet keeps it as text; a negative amount stays a number.
void PurchaseReportTest::csvNamesStayTextAmountsStayNumbers()
{
    QVERIFY(m_db->exec("DELETE FROM purchase_ledgers"));
    // Bill number, supplier name and GSTIN are all typed text, and each begins here with a
    // character that a spreadsheet reads as a formula.
    const int hostile = addSupplier(*m_db, "=HYPERLINK(\"http://x.example\",\"Click\")", "@SUM(A1)");
    addBill(*m_db, "=3*3", hostile, "2025-06-05", -250.0, 0.0);
    addLine(*m_db, "=3*3", "Oil", -250.0, -250.0, 0.0, 0.0);
    showPage(QDate(2025, 6, 1), QDate(2025, 6, 30));
    QTemporaryDir dir;
    const QString path = dir.filePath("register.csv");
    m_prompts->paths << path;
    w<QPushButton>("btnExport")->click();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // An apostrophe is put before such text inside the quotes, and inner quotes are still doubled.
    // The amount -250.00 begins with a minus but gets no apostrophe, or it could no longer be
    // summed.
    QCOMPARE(lines.value(1),
             QByteArray("\"'=3*3\",\"05/06/2025\",\"'=HYPERLINK(\"\"http://x.example\"\",\"\"Click\"\")\","
                        "\"'@SUM(A1)\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"-250.00\""));
}

void PurchaseReportTest::csvRefusalsAndFailure()
{
    showPage(QDate(2025, 1, 1), QDate(2025, 1, 31));
    QCOMPARE(w<QTableWidget>("tableReport")->rowCount(), 0);
    // The empty table is noticed before any file is asked for, so the warning is the one prompt
    // seen.
    w<QPushButton>("btnExport")->click();
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QString("Empty Report"));
    QCOMPARE(m_prompts->last().text, QString("There is no purchase data available to export."));

    w<QDateEdit>("dateTo")->setDate(QDate(2025, 6, 30));
    w<QPushButton>("btnFetchReport")->click();
    m_prompts->clear();
    w<QPushButton>("btnExport")->click(); // cancelled dialog: nothing more
    QCOMPARE(m_prompts->seen.size(), 1);

    QTemporaryDir dir;
    // Two ways for a file not to open: a folder that does not exist, and a path that is itself a
    // folder. Both must give the same message, and the export must not create the missing folder.
    for (const QString &path : {dir.filePath("missing/folder/r.csv"), dir.path()}) {
        m_prompts->clear();
        m_prompts->paths << path;
        w<QPushButton>("btnExport")->click();
        QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
        QCOMPARE(m_prompts->last().title, QString("Export Error"));
        QCOMPARE(m_prompts->last().text, QString("File create nahi ho payi.\n\nPlease check file permissions."));
    }
    QVERIFY(!QFile::exists(dir.filePath("missing/folder/r.csv")));
}

void PurchaseReportTest::csvFailureLeavesOldFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.csv");
    QVERIFY(writeCsvFile(path, {csvRow({"old", "data"})}));
    // The folder is made read-only while the old file keeps its own permissions. A writer that
    // opened the file in place could still empty it; one that needs a new file in the folder fails
    // and leaves it alone.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(dir.path()).isWritable(); // root may write anyway
    QString error;
    const bool written = writeCsvFile(path, {csvRow({"new"})}, &error);
    // Write permission comes back before any check can end the test, otherwise the temporary
    // folder could not be removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (writable)
        QSKIP("the folder stays writable for this user");
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\"old\",\"data\"\n"));
}

// A month's bills are read from the date index in the order shown: the
// statement passes over no other bill of the book and sorts nothing.
void PurchaseReportTest::periodReadFromTheDateIndex()
{
    QSqlQuery plan(m_db->db());
    // SQLite returns the plan of the statement without running it, one step per row, with the
    // description in column 3. The statement is the register's own, so a change to it is tested
    // here too.
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + purchaseRegisterSql(false)));
    plan.bindValue(QStringLiteral(":fromDate"), QStringLiteral("2025-06-01"));
    plan.bindValue(QStringLiteral(":toDate"), QStringLiteral("2025-06-30"));
    QVERIFY(plan.exec());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QString text = steps.join(QLatin1Char('\n'));
    // SEARCH means that SQLite jumps to the dates through the index, where SCAN would read on
    // through all entries. A TEMP B-TREE step would appear if the rows had to be sorted
    // afterwards.
    QVERIFY2(steps.value(0).startsWith(QLatin1String("SEARCH p USING INDEX idx_purchase_ledgers_date")),
             qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
}

// The page is made of widgets, so the main function made here has to provide a QApplication, which
// QTEST_MAIN does when Qt Widgets is in use.
QTEST_MAIN(PurchaseReportTest)
#include "tst_purchasereport.moc"
