/*
 * Drives the report page the way a user does, by showing it, choosing dates and a customer,
 * clicking buttons and double-clicking rows, then checks the table, the cards, the prompts, the
 * printed HTML and the exported files. A PageSession supplies the date and time, the database and
 * the record of prompts and print jobs. Showing the page loads the register, so rows have to be
 * stored before showPage for the first load to find them. Replies to file and item dialogs are
 * queued in the session's prompts before the action that opens them.
 */
#include "books/money.h"
#include "core/clock.h"
#include "documents/sheetcells.h"
#include "gst/nongstsalesdocument.h"
#include "gst/nongstsalesreport.h"
#include "returnsfixture.h"
#include "support/pagesession.h"
#include "support/storedvalues.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace SalesFixture;

namespace {

// Writes one item line with its total derived from quantity and rate: 2.5 at 49800.2 stores
// 124500.5. The sale's own total is given separately to addSale and need not agree with the lines.
int addMemoLine(const QString &memo, const QString &product, double qty, double rate,
                const QString &category = QStringLiteral("Grocery"))
{
    return insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                    "category, hsn, qty, rate, total_amount) "
                                    "VALUES (?, ?, ?, 'Non-GST', ?, ?, ?)"),
                     {memo, product, category, qty, rate, qty * rate});
}

} // namespace

// One object serves all tests, so its members outlive a single test. init and cleanup renew the
// session and the page around each test and data row, while m_mehta keeps its value until it is
// set again.
class NonGstSalesReportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registerOnASmallBook();
    void everyShowReloadsAndResetsTheCustomer();
    void laterShowListsTheCustomersAsStored_data();
    void laterShowListsTheCustomersAsStored();
    void invalidRangeLeavesTheTable();
    void failureResetsTheCards();
    void memoDialogShowsItsLines();
    void memoDialogFailure();
    void storedAmountsByTheOneRule_data();
    void storedAmountsByTheOneRule();

    void emptyRegisterDocument();
    void documentHeader_data();
    void documentHeader();
    void pdfAndExcelUseTheNameAsTyped();
    void unwritablePlacesReportFailure();

private:
    // Returns nothing because QVERIFY needs a void function; the customer's id is handed over in
    // m_mehta instead.
    void bookSeptember();
    NonGstSalesReport *showPage();
    // Finds a child widget by its object name and gives null when there is none. text, table and
    // click rely on the result, so the names used here must match those set by the page.
    template<typename T> T *find(const QString &name) { return m_page->findChild<T *>(name); }
    QString text(const QString &label) { return find<QLabel>(label)->text(); }
    QTableWidget *table() { return find<QTableWidget>(QStringLiteral("tableReport")); }
    // The click is delivered before this returns, so a test can check its effect on the next line.
    void click(const QString &button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    std::unique_ptr<PageSession> m_session;
    NonGstSalesReport *m_page = nullptr;
    // Id of the customer added by the running test; use it only after bookSeptember, or the test
    // itself, has set it.
    int m_mehta = 0;
};

void NonGstSalesReportTest::init()
{
    // The expected texts depend on this moment: the period runs from 01/09/2026 to 20/09/2026, the
    // footer reads 09:30 AM, and the suggested file names end in 20260920.
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 20), QTime(9, 30)));
}

void NonGstSalesReportTest::cleanup()
{
    // The page goes first, while the session's database and prompts still exist. It has no parent
    // that would delete it.
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

NonGstSalesReport *NonGstSalesReportTest::showPage()
{
    m_page = new NonGstSalesReport;
    m_page->show();
    return m_page;
}

// Five sales, of which the default period shows three: INV-2026-0004 is not a memo and
// MEMO-2026-0005 is dated one day after the session's today. The three add up to 125000.50 + 60 +
// 40 = 125100.50.
void NonGstSalesReportTest::bookSeptember()
{
    m_mehta = addCustomer(QStringLiteral("Mehta & <Sons>"));
    // The two lines of this memo add up to 124750.50, not 125000.50, so the table can be seen to
    // show the total stored with the sale.
    QVERIFY(addSale("MEMO-2026-0001", m_mehta, 125000.5, "2026-09-01") > 0);
    QVERIFY(addMemoLine("MEMO-2026-0001", "Rice", 2.5, 100) > 0);
    QVERIFY(addMemoLine("MEMO-2026-0001", "Dal", 2.5, 49800.2) > 0);
    QVERIFY(addSale("MEMO-2026-0002", 0, 60, "2026-09-20", QStringLiteral("Credit (Udhaar)")) > 0);
    QVERIFY(addMemoLine("MEMO-2026-0002", "Salt", 0.5, 120) > 0);
    QVERIFY(addSale("MEMO-2026-0003", 0, 40, "2026-09-05") > 0); // without lines
    QVERIFY(addSale("INV-2026-0004", m_mehta, 999, "2026-09-06") > 0);
    QVERIFY(addSale("MEMO-2026-0005", m_mehta, 999, "2026-09-21") > 0);
}

void NonGstSalesReportTest::registerOnASmallBook()
{
    bookSeptember();
    showPage();
    QCOMPARE(table()->rowCount(), 3);
    // Newest first, which makes row 2 the memo of 1 September. Other tests count on this order
    // when they pick a row.
    const QList<QStringList> expected{
        {"MEMO-2026-0002", "2026-09-20", "Cash Customer", "Salt (0.5)", "Credit (Udhaar)", "\u20B9 60.00"},
        {"MEMO-2026-0003", "2026-09-05", "Cash Customer", "N/A", "Cash", "\u20B9 40.00"},
        {"MEMO-2026-0001", "2026-09-01", "Mehta & <Sons>", "Rice (2.5), Dal (2.5)", "Cash",
         "\u20B9 1,25,000.50"},
    };
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 0; c < 6; ++c)
            QCOMPARE(table()->item(r, c)->text(), expected[r][c]);
    // The cell keeps the plain number beside its text, which carries a currency sign and Indian
    // grouping (1,25,000.50).
    QCOMPARE(table()->item(2, 5)->data(Qt::UserRole).toDouble(), 125000.5);
    QCOMPARE(table()->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table()->item(0, 4)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table()->item(0, 5)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    QCOMPARE(text("metricValueBlue"), QStringLiteral("3"));
    QCOMPARE(text("metricValueGreen"), QStringLiteral("5")); // 2.5 + 2.5; 0.5 adds nothing
    QCOMPARE(text("metricValueOrange"), QStringLiteral("\u20B9 1,25,100.50"));
    QCOMPARE(text("metricValue"), QStringLiteral("MEMO"));
    QCOMPARE(text("lblFilterSummary"),
             QStringLiteral("01/09/2026 to 20/09/2026  \u2022  3 memo(s)  \u2022  All Customers"));

    auto *combo = find<QComboBox>("cmbCustFilter");
    // Entries are chosen by the customer id kept as item data, so the test does not depend on
    // where the name is sorted.
    combo->setCurrentIndex(combo->findData(m_mehta));
    QCOMPARE(table()->rowCount(), 3); // a choice alone fetches nothing
    click("btnFetchReport");
    // One row, not two: the customer's other memo, dated the 21st, is still outside the period.
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(text("lblFilterSummary"),
             QStringLiteral("01/09/2026 to 20/09/2026  \u2022  1 memo(s)  \u2022  Mehta & <Sons>"));
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

void NonGstSalesReportTest::everyShowReloadsAndResetsTheCustomer()
{
    bookSeptember();
    m_page = new NonGstSalesReport;
    // Building the page loads nothing; the first load comes with show.
    QCOMPARE(text("lblFilterSummary"), QStringLiteral("No report loaded"));
    m_page->show();
    auto *combo = find<QComboBox>("cmbCustFilter");
    combo->setCurrentIndex(combo->findData(m_mehta));
    find<QDateEdit>("dateTo")->setDate(QDate(2026, 9, 30));
    click("btnFetchReport");
    // The longer period now takes in the customer's memo of the 21st beside the one of the 1st.
    QCOMPARE(table()->rowCount(), 2);

    QVERIFY(addSale("MEMO-2026-0006", 0, 10, "2026-09-25") > 0);
    const int arora = addCustomer(QStringLiteral("arora"));
    m_page->hide();
    m_page->show();
    QCOMPARE(combo->currentIndex(), 0);
    // The new name comes right after the entry for all customers and before "Mehta & <Sons>". By
    // plain character codes a small "a" would sort after a capital "M", so the order ignores case.
    QCOMPARE(combo->itemData(1).toInt(), arora); // the list is read again
    QCOMPARE(find<QDateEdit>("dateTo")->date(), QDate(2026, 9, 30)); // the period stays
    // Five rows prove that both the reload and the reset took place: the four memos of
    // bookSeptember plus the one of the 25th, over all customers and up to the kept end date.
    QCOMPARE(table()->rowCount(), 5);
}

// Whatever changed among the customers while the page was hidden, the next
// show lists them as a first show would.
void NonGstSalesReportTest::laterShowListsTheCustomersAsStored_data()
{
    QTest::addColumn<QString>("change");
    // Each value is an SQL statement run while the page is hidden; the empty one runs nothing and
    // covers a list that did not change.
    QTest::newRow("nothing") << QString();
    QTest::newRow("renamed") << QStringLiteral("UPDATE customers SET name = 'Mehta Bros' WHERE name = 'Mehta & <Sons>'");
    // A comparison of the old and new names that ignores case would take this list for unchanged.
    QTest::newRow("renamed in case only") << QStringLiteral("UPDATE customers SET name = 'GUPTA' WHERE name = 'Gupta'");
    QTest::newRow("name cleared") << QStringLiteral("UPDATE customers SET name = '  ' WHERE name = 'Gupta'");
    QTest::newRow("removed") << QStringLiteral("DELETE FROM customers WHERE name = 'Gupta'");
    // The shown names stay the same and only the id behind one of them differs, so an entry kept
    // from before would filter by an id that no longer exists.
    QTest::newRow("id changed") << QStringLiteral("UPDATE customers SET id = id + 100 WHERE name = 'Gupta'");
    QTest::newRow("added last") << QStringLiteral("INSERT INTO customers (name) VALUES ('Zaveri')");
}

void NonGstSalesReportTest::laterShowListsTheCustomersAsStored()
{
    QFETCH(QString, change);
    m_mehta = addCustomer(QStringLiteral("Mehta & <Sons>"));
    addCustomer(QStringLiteral("Gupta"));
    showPage();
    auto *combo = find<QComboBox>("cmbCustFilter");
    // Index 2 is "Mehta & <Sons>", after the entry for all customers and "Gupta". Starting away
    // from 0 gives the final check of the index something to prove.
    combo->setCurrentIndex(2);
    m_page->hide();
    if (!change.isEmpty())
        QVERIFY2(m_session->db.exec(change), qPrintable(change));
    m_page->show();
    // Joins the text and the id of each entry, so that a list with the right names but old ids
    // still differs.
    auto entries = [](const QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
        return out;
    };
    // A page shown for the first time on the same database is the yardstick, so no data row has to
    // spell out its expected list. Being a local, it is gone before cleanup ends the session.
    NonGstSalesReport fresh;
    fresh.show();
    QCOMPARE(entries(combo), entries(fresh.findChild<QComboBox *>(QStringLiteral("cmbCustFilter"))));
    QCOMPARE(combo->currentIndex(), 0);
}

void NonGstSalesReportTest::invalidRangeLeavesTheTable()
{
    bookSeptember();
    showPage();
    // One day after the end date of 20 September, the smallest step that makes the range invalid.
    find<QDateEdit>("dateFrom")->setDate(QDate(2026, 9, 21));
    click("btnFetchReport");
    QCOMPARE(m_session->prompts.seen.size(), 1);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Invalid Date Range"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("From Date, To Date se pehle nahi ho sakti."));
    // The check comes before any loading: rows and cards still belong to the last valid period.
    QCOMPARE(table()->rowCount(), 3);
    QCOMPARE(text("metricValueBlue"), QStringLiteral("3"));

    // Equal dates are a valid range of one day, here with only MEMO-2026-0002 in it.
    find<QDateEdit>("dateFrom")->setDate(QDate(2026, 9, 20));
    click("btnFetchReport");
    QCOMPARE(table()->rowCount(), 1);
}

void NonGstSalesReportTest::failureResetsTheCards()
{
    bookSeptember();
    showPage();
    QVERIFY(m_session->db.exec("DROP TABLE customers"));
    // Set up before the click and alive until the end, so it also catches what the later show
    // writes to the log.
    LogCapture log;
    click("btnFetchReport");
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Report Error"));
    QVERIFY(m_session->prompts.last().text.startsWith(QStringLiteral("Non-GST Sales Report not found.\n\n")));
    // The three rows shown before must go too, or the table would contradict the zeros on the
    // cards.
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(text("metricValueBlue"), QStringLiteral("0"));
    QCOMPARE(text("metricValueGreen"), QStringLiteral("0"));
    QCOMPARE(text("metricValueOrange"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblFilterSummary"), QStringLiteral("No report loaded"));

    // The next show: the customer list only logs its failure.
    m_page->hide();
    m_page->show();
    // Only the entry for all customers is left when the names cannot be read.
    QCOMPARE(find<QComboBox>("cmbCustFilter")->count(), 1);
    QVERIFY(log.lines.join('\n').contains(QStringLiteral("Customer filter error:")));
}

void NonGstSalesReportTest::memoDialogShowsItsLines()
{
    bookSeptember();
    // Changes the rate but not the stored total. The dialog must then show 250.00 as stored, not
    // 2.5 x 123456.50 = 308641.25.
    QVERIFY(m_session->db.exec("UPDATE invoice_items_history SET rate = 123456.5 WHERE product_name = 'Rice'"));
    showPage();
    QStringList seen;
    // Stands in for the user when the item dialog opens: it reads the title, the heading and each
    // row joined by "|", and returns the dialog's result. It writes to a local by reference, which
    // works because it runs before the emit below returns.
    m_session->prompts.dialogs << [&seen](QDialog *dialog) {
        seen << dialog->windowTitle();
        seen << dialog->findChild<QLabel *>(QStringLiteral("popupTitle"))->text();
        auto *t = dialog->findChild<QTableWidget *>(QStringLiteral("memoItemsTable"));
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c)
                cells << t->item(r, c)->text();
            seen << cells.join(QLatin1Char('|'));
        }
        return int(QDialog::Accepted);
    };
    // Anywhere on the row opens its memo.
    emit table()->cellDoubleClicked(2, 4);
    QCOMPARE(seen, (QStringList{"Cash Memo Items - MEMO-2026-0001", "Items in Cash Memo: MEMO-2026-0001",
                                "1|Rice|Grocery|2.5|1,23,456.50|250.00",
                                "2|Dal|Grocery|2.5|49,800.20|1,24,500.50"}));

    // A memo without lines: an empty table.
    seen.clear();
    // Each queued function serves one dialog, so the second one needs its own.
    m_session->prompts.dialogs << [&seen](QDialog *dialog) {
        seen << QString::number(dialog->findChild<QTableWidget *>(QStringLiteral("memoItemsTable"))->rowCount());
        return int(QDialog::Accepted);
    };
    // Row 1 is MEMO-2026-0003, stored without lines. It still opens a dialog, which the count of
    // two below confirms.
    emit table()->cellDoubleClicked(1, 0);
    QCOMPARE(seen, QStringList{"0"});
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Dialog), 2);
}

void NonGstSalesReportTest::storedAmountsByTheOneRule_data()
{
    // The shared rows and the one added here fill the two columns fetched by the test: the value
    // as stored and the paise it must count as.
    addStoredValueRows();
    QTest::newRow("a lakh and more, grouped") << QVariant(123456.5) << qint64(12345650);
}

// A memo's total and its lines' rate and total stored by another program
// show and add their paise by the one rule: an odd value counts 0, a memo
// not above 0 adds nothing.
void NonGstSalesReportTest::storedAmountsByTheOneRule()
{
    // The same value is stored as a sale's total and as a line's rate and total. Plain SQL binds
    // it as it is, whereas addMemoLine would take a double and work out the total itself.
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    QVERIFY(addSale("MEMO-2026-0002", 0, 60, "2026-09-20") > 0);
    QVERIFY(m_session->db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                               "payment_method) VALUES ('MEMO-2026-0001', 0, ?, '2026-09-01', 'Cash')",
                               {stored}));
    QVERIFY(m_session->db.exec("INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, "
                               "rate, total_amount) VALUES ('MEMO-2026-0001', 'Odd', 'Grocery', 'Non-GST', 1, ?, ?)",
                               {stored, stored}));
    showPage();
    QCOMPARE(table()->rowCount(), 2);
    // Only the memo's amount is held at 0 or above. For 123456.5 it is 12345650 paise, and with
    // the 6000 of the other memo the card shows 12351650.
    const qint64 amount = std::max<qint64>(paise, 0);
    QCOMPARE(table()->item(1, 5)->text(), currencyText(amount));
    QCOMPARE(text("metricValueOrange"), currencyText(6000 + amount));

    QStringList seen;
    m_session->prompts.dialogs << [&seen](QDialog *dialog) {
        auto *t = dialog->findChild<QTableWidget *>(QStringLiteral("memoItemsTable"));
        for (int c = 0; c < t->columnCount(); ++c)
            seen << t->item(0, c)->text();
        return int(QDialog::Accepted);
    };
    emit table()->cellDoubleClicked(1, 0);
    // The line's rate and total use the paise without that lower limit, so a negative value stays
    // negative in the dialog.
    QCOMPARE(seen, (QStringList{"1", "Odd", "Grocery", "1", indianPaiseText(paise), indianPaiseText(paise)}));
}

void NonGstSalesReportTest::memoDialogFailure()
{
    bookSeptember();
    showPage();
    // Renamed after the page has loaded, so the table still has a row to double-click while
    // reading the memo's items fails.
    QVERIFY(m_session->db.exec("ALTER TABLE invoice_items_history RENAME COLUMN category TO kind"));
    emit table()->cellDoubleClicked(0, 1);
    // The failure is found before a dialog opens: the user gets the warning alone and no empty
    // item table.
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Dialog), 0);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Item Details"));
    QVERIFY(m_session->prompts.last().text.startsWith(QStringLiteral("Memo items load nahi ho sake.\n\n")));
}

void NonGstSalesReportTest::emptyRegisterDocument()
{
    showPage();
    QCOMPARE(table()->rowCount(), 0);
    click("btnPrint");
    // The session records the print job, so its page setup and HTML can be checked without a
    // printer.
    QCOMPARE(m_session->printing.printed.size(), 1);
    const Printing::Job job = m_session->printing.printed.first();
    QCOMPARE(job.dialogTitle, QStringLiteral("Print Non-GST Sales Report"));
    QCOMPARE(job.orientation, QPageLayout::Landscape);
    QCOMPARE(job.margins, QMarginsF(8, 8, 8, 8));
    QCOMPARE(job.unit, QPageLayout::Millimeter);
    QCOMPARE(job.documentMargin, 0.0);

    const QString &html = job.html;
    QVERIFY(html.startsWith("<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><style>"));
    QVERIFY(html.contains("<body><div class=\"header\"><div class=\"company\">Orvi-Q</div>"
                          "<div class=\"title\">Non-GST Sales Report</div><div class=\"meta\">Cash Memo "
                          "Register \u2022 Period: 01/09/2026 to 20/09/2026 \u2022 Customer: All "
                          "Customers</div></div><table class=\"summary\">"));
    QVERIFY(html.contains("<td class=\"label\">Cash Memos</td><td class=\"value\">0</td><td "
                          "class=\"label\">Total Items / Qty</td><td class=\"value\">0</td><td "
                          "class=\"label\">Gross Sales</td><td class=\"value\">\u20B9 0.00</td>"));
    // The same line as the page's summary label, with its double blanks around the bullet.
    QVERIFY(html.contains("<div class=\"meta\">01/09/2026 to 20/09/2026  \u2022  0 memo(s)  \u2022  "
                          "All Customers</div>"));
    // An empty register still prints the table, with one cell across all six columns in place of
    // the rows.
    QVERIFY(html.contains("<th>Memo No</th><th>Date</th><th>Customer Name</th><th>Items Sold (Qty)</th>"
                          "<th>Payment Mode</th><th>Total Amount (\u20B9)</th></tr></thead><tbody>"
                          "<tr><td colspan=\"6\" class=\"empty\">No records found</td></tr></tbody>"));
    QVERIFY(html.endsWith("<div class=\"footer\">Generated by Orvi-Q \u2022 20/09/2026 09:30 AM</div>"
                          "</body></html>"));
    // No company details are stored in this test, so the block for them is left out altogether,
    // not printed empty.
    QVERIFY(!html.contains("class=\"profile\""));

    // The exports run on an empty register too.
    const QString path = m_session->db.dir() + QStringLiteral("/empty.pdf");
    m_session->prompts.paths << path;
    click("btnPdf");
    QVERIFY(readFileBytes(path).startsWith("%PDF"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("PDF successfully exported."));
}

void NonGstSalesReportTest::documentHeader_data()
{
    // The first column is the SET part of an UPDATE on the company row; the other two list pieces
    // of HTML that must and must not appear.
    QTest::addColumn<QString>("update");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The address is escaped before its line break becomes <br>; the other way round the tag
    // itself would print as text. Phone, email and GSTIN are empty, which leaves the first row
    // without cells.
    QTest::newRow("address only: an empty first row")
        << "business_type = NULL, address = 'Shop <4>\nMain Rd'"
        << QStringList{"<table class=\"profile\"><tr></tr><tr><td class=\"label\">Address</td>"
                       "<td colspan=\"5\">Shop &lt;4&gt;<br>Main Rd</td></tr></table>"}
        << QStringList{"Owner:", "Business:"};
    // Blanks around the owner and the GSTIN are trimmed, but the GSTIN keeps its small letters.
    // The NULL address drops its whole row, label included.
    QTest::newRow("every detail")
        << "owner_name = ' R. Sharma ', tax_system = 'Regular', gstin = ' 27aaaaa0000a1z5 ', "
           "phone = '98765', email = 'a@b.in', address = NULL"
        << QStringList{"<div class=\"meta\">Owner: R. Sharma \u2022 Business: General / Trading "
                       "\u2022 Tax System: Regular</div></div>",
                       "<table class=\"profile\"><tr><td class=\"label\">Phone</td><td>98765</td>"
                       "<td class=\"label\">Email</td><td>a@b.in</td><td class=\"label\">GSTIN</td>"
                       "<td>27aaaaa0000a1z5</td></tr></table>"}
        << QStringList{"Address"};
}

void NonGstSalesReportTest::documentHeader()
{
    QFETCH(QString, update);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QVERIFY(ReturnsFixture::setCompany(QStringLiteral("Sharma \"Best\" & Sons"), kBusinessType));
    // Needs the row written by setCompany just before; an UPDATE that matches no row changes
    // nothing and reports no error.
    QVERIFY(m_session->db.exec(QStringLiteral("UPDATE company_profile SET %1 WHERE id = 1").arg(update)));
    bookSeptember();
    showPage();
    auto *combo = find<QComboBox>("cmbCustFilter");
    combo->setCurrentIndex(combo->findData(m_mehta));
    click("btnFetchReport");
    click("btnPrint");
    const QString html = m_session->printing.printed.first().html;
    // Quotes, ampersands and angle brackets in the names must arrive escaped, or they would be
    // read as markup. The checks cover the company heading, the customer in the period line and
    // the customer's table cell.
    QVERIFY(html.contains("<div class=\"company\">Sharma &quot;Best&quot; &amp; Sons</div>"));
    QVERIFY(html.contains("Customer: Mehta &amp; &lt;Sons&gt;</div>"));
    QVERIFY(html.contains("<tr><td style=\"text-align:center;\">MEMO-2026-0001</td><td style=\"text-align:"
                          "center;\">2026-09-01</td><td style=\"text-align:left;\">Mehta &amp; &lt;Sons&gt;"
                          "</td><td style=\"text-align:left;\">Rice (2.5), Dal (2.5)</td><td style=\""
                          "text-align:center;\">Cash</td><td style=\"text-align:right;\"" + kSheetNumber
                          + ">\u20B9 1,25,000.50</td></tr>"));
    // QVERIFY2 prints the piece that is missing, since the check alone would not tell which entry
    // of the list failed.
    for (const QString &p : present)
        QVERIFY2(html.contains(p), qPrintable(p));
    for (const QString &a : absent)
        QVERIFY2(!html.contains(a), qPrintable(a));
}

void NonGstSalesReportTest::pdfAndExcelUseTheNameAsTyped()
{
    bookSeptember();
    showPage();
    // Typed without an extension on purpose: the file must appear under exactly this name.
    const QString pdf = m_session->db.dir() + QStringLiteral("/memos");
    m_session->prompts.paths << pdf;
    click("btnPdf");
    // The first prompt is the file dialog, whose suggested name carries the session's date; the
    // last is the message after the export.
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export Non-GST Sales Report as PDF"));
    QCOMPARE(m_session->prompts.seen[0].directory, QStringLiteral("NonGST_Sales_Report_20260920.pdf"));
    QVERIFY(readFileBytes(pdf).startsWith("%PDF"));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("PDF successfully exported."));

    // Empties the record so that seen[0] below is the file dialog of the Excel export and not that
    // of the PDF.
    m_session->prompts.clear();
    const QString xls = m_session->db.dir() + QStringLiteral("/memos sheet");
    m_session->prompts.paths << xls;
    click("btnExcel");
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export Non-GST Sales Report to Excel"));
    QCOMPARE(m_session->prompts.seen[0].directory, QStringLiteral("NonGST_Sales_Report_20260920.xls"));
    const QByteArray bytes = readFileBytes(xls);
    // The sheet is an HTML document; a byte-order mark would put three bytes before the doctype
    // and fail this check.
    QVERIFY(bytes.startsWith("<!DOCTYPE html>")); // no byte-order mark
    QVERIFY(QString::fromUtf8(bytes).contains("Rice (2.5), Dal (2.5)"));
    QVERIFY(!QFile::exists(xls + QStringLiteral(".xls")));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Excel-compatible report successfully exported."));
}

void NonGstSalesReportTest::unwritablePlacesReportFailure()
{
    showPage();
    // The folder does not exist, so the file cannot be created whatever rights the test runs with.
    m_session->prompts.paths << m_session->db.dir() + QStringLiteral("/no such folder/x.pdf");
    click("btnPdf");
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export"));
    QVERIFY(m_session->prompts.last().text.startsWith(QStringLiteral("Unable to create the PDF file:\n")));

    m_session->prompts.paths << m_session->db.dir() + QStringLiteral("/no such folder/x.xls");
    click("btnExcel");
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export"));
    QVERIFY(m_session->prompts.last().text.startsWith(QStringLiteral("File create nahi ho saki.\n\n")));
    // Counted over both exports: neither may announce success after it failed.
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 0);
}

// Creates the application object before the tests run, which widgets need. The moc include after
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(NonGstSalesReportTest)
#include "tst_nongstsalesreport.moc"
