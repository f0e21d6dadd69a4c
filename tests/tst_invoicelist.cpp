/*
 * Drives the sales register page through its real widgets over a test database, and checks the
 * rows it shows, when it reads them again, and what its Print and WhatsApp buttons do. Each test
 * runs between init() and cleanup(), which give it its own database, recorded prompts, recorded
 * desktop opens, temporary folder and fixed clock. A test calls showPage() to build the page;
 * click(), text() and scrollToTheEnd() work on the view it finds, so they need that call first.
 * What the user would see is then read from the table's model, from m_prompts and from m_desktop.
 */
#include "core/clock.h"
#include "books/money.h"
#include "sales/gstsaleposting.h"
#include "sales/invoicedocument.h"
#include "sales/invoicelist.h"
#include "sales/invoiceregistermodel.h"
#include "documents/whatsapp.h"
#include "salesfixture.h"
#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace SalesFixture;

// Qt Test runs the private slots as tests, apart from init(), cleanup() and the _data slot. The
// helpers stand under plain private so that they are not run as tests.
class InvoiceListTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registerListsEverySaleNewestFirst();
    void emptyOrBrokenRegisterIsEmpty();
    void storedTotalsByTheOneRule();
    void refreshAndShowReload();
    void showsASalePostedAfterItsFirstLoad();
    void laterVisitWithNothingPostedKeepsItsRows();
    void itemsOfEveryBlockOfRows();
    void pagesFollowTheWholeRegistersOrder();
    void actionCellsShowOnlyTheirButtons();
    void printOpensThePdf();
    void printWarnsWhenTheViewerFails();
    void printOfAVanishedSale();
    void whatsAppOpensChatThenPdf();
    void whatsAppRefusesAMissingNumber();
    void whatsAppNeverClaimsSuccessWhenNothingOpened_data();
    void whatsAppNeverClaimsSuccessWhenNothingOpened();

private:
    void showPage();
    // Scrolls the list to its end until it has read every page.
    void scrollToTheEnd();
    void click(int row, InvoiceActionDelegate::Action action);
    QString text(int row, int column) const;
    QStringList pdfFiles() const;

    TestDatabase *m_db = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    RecordingDesktop *m_desktop = nullptr;
    QTemporaryDir *m_tmp = nullptr;
    // TMPDIR as it was before the test, kept so that cleanup() can put it back.
    QByteArray m_oldTmp;
    InvoiceList *m_page = nullptr;
    // Belongs to m_page and is deleted with it, so it is valid only from showPage() to cleanup().
    QTableView *m_view = nullptr;
};

void InvoiceListTest::init()
{
    m_db = new TestDatabase;
    m_prompts = new ScriptedPrompts;
    m_desktop = new RecordingDesktop;
    m_tmp = new QTemporaryDir;
    m_oldTmp = qgetenv("TMPDIR");
    // On Unix Qt takes its temporary folder from TMPDIR, so files written there land in this
    // test's own folder and go when m_tmp is deleted. The old value has to be read before this.
    qputenv("TMPDIR", m_tmp->path().toLocal8Bit());
    // The time is fixed to the second because it is part of the PDF names the print tests expect:
    // 15:30:12 on 9 April 2026 gives 20260409_153012.
    Clock::setNow(QDateTime(QDate(2026, 4, 9), QTime(15, 30, 12)));
}

void InvoiceListTest::cleanup()
{
    // The page goes first, while the database, prompts and desktop it works with still exist. The
    // pointer is then cleared, so a test that ends before showPage() deletes only null here.
    delete m_page;
    m_page = nullptr;
    delete m_desktop;
    delete m_prompts;
    delete m_db;
    // The environment is put back before the folder is removed, so TMPDIR does not name a folder
    // that is gone.
    qputenv("TMPDIR", m_oldTmp);
    delete m_tmp;
    Clock::reset();
}

void InvoiceListTest::showPage()
{
    m_page = new InvoiceList;
    m_page->resize(1200, 900);
    m_page->show();
    // Cell rectangles, mouse clicks and the grabbed picture all depend on a page that has been
    // laid out and is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    m_view = m_page->findChild<QTableView *>(QStringLiteral("tableWidget"));
    QVERIFY(m_view);
}

// Scrolling to the bottom makes the view ask its model for the next page, which puts the bottom
// further down, so this repeats until the model has no more to fetch. The limit of 100 rounds ends
// the loop if the model never runs out.
void InvoiceListTest::scrollToTheEnd()
{
    for (int guard = 0; guard < 100 && m_view->model()->canFetchMore(QModelIndex()); ++guard) {
        m_view->scrollToBottom();
        // Lets the view take in the new rows and move the end of its scroll range before the next
        // round.
        QCoreApplication::processEvents();
    }
}

// The buttons are painted by the delegate and are no widgets, so there is nothing to call click()
// on. The delegate is asked where it draws the button within the cell, and a real mouse click goes
// to its centre.
void InvoiceListTest::click(int row, InvoiceActionDelegate::Action action)
{
    const QModelIndex index = m_view->model()->index(row, InvoiceRegisterModel::ColAction);
    // A cell's rectangle is in the coordinates of the visible area, so the row has to be scrolled
    // into view before its place is read.
    m_view->scrollTo(index);
    const QRect button = InvoiceActionDelegate::buttonRect(m_view->visualRect(index), action);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, button.center());
}

// Gives the display text of a cell; a cell without a value reads as an empty string, as a sale
// without a date does.
QString InvoiceListTest::text(int row, int column) const
{
    return m_view->model()->index(row, column).data().toString();
}

// A folder that was never made lists as empty, so this also works when no PDF was ever written.
QStringList InvoiceListTest::pdfFiles() const
{
    return QDir(invoicePdfFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

void InvoiceListTest::registerListsEverySaleNewestFirst()
{
    const int asha = addCustomer(QStringLiteral("Asha"), QStringLiteral("9876543210"));
    // Two sales share 1 April, and INV-2026-0003 is entered after this one, so it has to stand
    // above it. It gets no items either, which makes its item cell read N/A.
    addSale(QStringLiteral("INV-2026-0001"), asha, 118, QStringLiteral("2026-04-01"));
    // Customer 0 stands for no customer; the row then shows Cash Customer.
    addSale(QStringLiteral("MEMO-2026-0002"), 0, 1234567.5, QStringLiteral("2026-04-03"));
    addSale(QStringLiteral("INV-2026-0003"), asha, 20, QStringLiteral("2026-04-01"));
    // A second ledger row under the same number shows every line of that number.
    addSale(QStringLiteral("INV-2026-0001"), asha, 5, QStringLiteral("2026-03-31"));
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("Soap"), QStringLiteral("1"), 2, 59, 118);
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("Oil"), QStringLiteral("1"), 1, 5, 5);
    addItem(QStringLiteral("MEMO-2026-0002"), QStringLiteral("Rice"), QStringLiteral("Non-GST"), 3, 1, 3);
    showPage();

    QCOMPARE(m_view->model()->rowCount(), 4);
    QCOMPARE(m_view->model()->columnCount(), 6);
    const QStringList headers = {"Date", "Invoice / Memo No", "Customer Name", "Items Sold (Qty)",
                                 "Total Amount", "Action"};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(m_view->model()->headerData(c, Qt::Horizontal).toString(), headers.at(c));

    const QList<QStringList> rows = {
        {"2026-04-03", "MEMO-2026-0002", "Cash Customer", "Rice (3)", formatCurrency(1234567.5)},
        {"2026-04-01", "INV-2026-0003", "Asha", "N/A", formatCurrency(20)},
        {"2026-04-01", "INV-2026-0001", "Asha", "Soap (2),Oil (1)", formatCurrency(118)},
        {"2026-03-31", "INV-2026-0001", "Asha", "Soap (2),Oil (1)", formatCurrency(5)},
    };
    for (int r = 0; r < rows.size(); ++r) {
        // Stops before column 5, the actions, which is checked below by its width and its lack of
        // widgets.
        for (int c = 0; c < 5; ++c)
            QCOMPARE(text(r, c), rows.at(r).at(c));
    }
    // The rows above expect whatever formatCurrency() gives, so this pins the text itself: three
    // digits in the last group and two in those before it, 1234567.5 becoming 12,34,567.50.
    QCOMPARE(text(0, 4), QString::fromUtf8("\u20B9 12,34,567.50"));
    QCOMPARE(m_view->model()->index(0, 4).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(m_view->horizontalHeader()->sectionSize(5), 255);
    QCOMPARE(m_view->rowHeight(0), 44);
    // The actions are painted, not built as a widget per row.
    QVERIFY(m_view->findChildren<QPushButton *>().isEmpty());
    QVERIFY(!m_view->indexWidget(m_view->model()->index(0, 5)));
}

// Each sale's stored total reads by the one rule: an odd one shows 0.00,
// never "inf", and the others the paise every other page counts.
void InvoiceListTest::storedTotalsByTheOneRule()
{
    // The first of each pair is an SQL expression, the second the paise it must count as. A half
    // paisa goes up, 135.015 to 13502, and text that is a number counts even with blanks around
    // it. In SQLite 9e999 is infinity and zero times infinity gives NULL; these, the blob and text
    // that is no plain number count as 0.
    const QList<QPair<QString, qint64>> stored = {
        {"135.015", 13502}, {"30.005", 3001},     {"' 470.40 '", 47040}, {"'150'", 15000}, {"9e999", 0},
        {"-9e999", 0},      {"(0.0 * 9e999)", 0}, {"x'3132'", 0},        {"'inf'", 0},     {"'12abc'", 0},
    };
    // One sale a day, the first the newest.
    for (int i = 0; i < stored.size(); ++i) {
        // The value is put into the statement and not bound, so that SQLite reads it as an
        // expression. The days run from 28 down to 19, all of two digits, so row r of the page is
        // entry r of the list.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                                          "payment_method) VALUES ('INV-%1', 0, %2, '2026-04-%3', 'Cash')")
                               .arg(i + 1)
                               .arg(stored.at(i).first)
                               .arg(28 - i)));
    }
    showPage();
    QCOMPARE(m_view->model()->rowCount(), int(stored.size()));
    for (int r = 0; r < stored.size(); ++r)
        QCOMPARE(text(r, 4), currencyText(stored.at(r).second));
}

void InvoiceListTest::emptyOrBrokenRegisterIsEmpty()
{
    showPage();
    QCOMPARE(m_view->model()->rowCount(), 0);
    addSale(QStringLiteral("INV-2026-0001"), 0, 118, QStringLiteral("2026-04-01"));
    // The sale is still in the ledger, but its items can no longer be read. The page is expected
    // to show no rows at all, and to do so without a prompt.
    QVERIFY(m_db->exec("DROP TABLE invoice_items_history"));
    m_page->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    QCOMPARE(m_view->model()->rowCount(), 0);
    QVERIFY(m_prompts->seen.isEmpty());
}

void InvoiceListTest::refreshAndShowReload()
{
    showPage();
    addSale(QStringLiteral("INV-2026-0001"), 0, 118, QStringLiteral("2026-04-01"));
    // The model holds what it read when the page was shown, so the new sale is not there until
    // Refresh.
    QCOMPARE(m_view->model()->rowCount(), 0);
    m_page->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    QCOMPARE(m_view->model()->rowCount(), 1);
    addSale(QStringLiteral("INV-2026-0002"), 0, 20, QStringLiteral("2026-04-05"));
    // Showing the page again is the second way to a fresh read, here without Refresh, because a
    // sale was added since the last one.
    m_page->hide();
    m_page->show();
    QCOMPARE(m_view->model()->rowCount(), 2);
    QCOMPARE(text(0, 1), QStringLiteral("INV-2026-0002"));
}

void InvoiceListTest::showsASalePostedAfterItsFirstLoad()
{
    const int asha = addCustomer(QStringLiteral("Asha"));
    Product soap;
    const int product = addProduct(soap);
    addSale(QStringLiteral("INV-2026-0001"), asha, 118, QStringLiteral("2026-04-01"));
    showPage();
    QCOMPARE(m_view->model()->rowCount(), 1);
    m_page->hide();

    // Posts through the program's own GST sale and not through the fixture's addSale(), so the
    // test covers the path by which a real posting makes the hidden page out of date.
    GstSaleRequest r;
    r.invoiceNo = drawSalesDocumentNumber(QStringLiteral("INV-")).number;
    r.customerId = asha;
    r.productId = product;
    r.productText = soap.name;
    r.quantityText = QStringLiteral("2");
    r.rateText = QStringLiteral("59");
    // A week after the first sale, so the posted one must come out as row 0.
    r.invoiceDate = QDate(2026, 4, 8);
    r.paymentMode = QStringLiteral("Cash");
    r.slabText = QStringLiteral("GST 18%");
    r.businessType = kBusinessType;
    const GstSaleResult saved = postGstSale(r);
    QVERIFY2(saved.ok(), qPrintable(saved.text));

    m_page->show();
    QCOMPARE(m_view->model()->rowCount(), 2);
    QCOMPARE(text(0, 0), QStringLiteral("2026-04-08"));
    // Compared with the number the posting reports, not with the one drawn for the request.
    QCOMPARE(text(0, 1), saved.invoiceNo);
    QCOMPARE(text(0, 2), QStringLiteral("Asha"));
    QCOMPARE(text(0, 3), QStringLiteral("Soap (2)"));
}

// A later visit shows what it read before unless a posting came in between;
// Refresh always reads again.
void InvoiceListTest::laterVisitWithNothingPostedKeepsItsRows()
{
    addSale(QStringLiteral("INV-2026-0001"), 0, 118, QStringLiteral("2026-04-01"));
    showPage();
    // Written straight to the table, so it does not count as a posting. That 118 still shows after
    // the next visit proves nothing was read again, and 200 after Refresh proves the update had
    // gone in.
    QVERIFY(m_db->exec("UPDATE sales_ledgers SET total_amount = 200"));
    m_page->hide();
    m_page->show();
    QCOMPARE(text(0, 4), formatCurrency(118));
    m_page->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    QCOMPARE(text(0, 4), formatCurrency(200));
}

// The register shows its first page without reading the rest; the next
// pages come as the list is scrolled to its end, and the item text of rows
// far down is read when they are shown.
void InvoiceListTest::itemsOfEveryBlockOfRows()
{
    // One transaction for all the sales, so that SQLite does not commit each insert on its own.
    QVERIFY(m_db->exec("BEGIN"));
    for (int i = 1; i <= 700; ++i) {
        const QString number = QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0'));
        addSale(number, 0, i, QStringLiteral("2026-04-01"));
        // Each third sale stays without items and must read N/A; the others get a quantity from 1
        // to 5 that follows from their number, so text put on the wrong row is noticed.
        if (i % 3 != 0)
            addItem(number, QStringLiteral("Item %1").arg(i), QStringLiteral("1"), i % 5 + 1, 1, 1);
    }
    QVERIFY(m_db->exec("COMMIT"));
    showPage();
    QCOMPARE(m_view->model()->rowCount(), InvoiceRegisterModel::kPageRows);
    QVERIFY(m_view->model()->canFetchMore(QModelIndex()));
    scrollToTheEnd();
    QCOMPARE(m_view->model()->rowCount(), 700);
    QVERIFY(!m_view->model()->canFetchMore(QModelIndex()));
    // The first and last rows, some between, and neighbours on both sides of row 256. Row 255 is
    // sale 445 and reads Item 445 (1); row 256 is sale 444, which divides by three, and reads N/A.
    for (int row : {0, 255, 256, 511, 600, 699}) {
        const int i = 700 - row; // newest first within the day
        QCOMPARE(text(row, 1), QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0')));
        QCOMPARE(text(row, 3), i % 3 == 0 ? QStringLiteral("N/A")
                                          : QStringLiteral("Item %1 (%2)").arg(i).arg(i % 5 + 1));
    }
}

// Page after page, the rows come in the order of the whole register: latest
// date first, on one date the later sale first, sales without a date last.
void InvoiceListTest::pagesFollowTheWholeRegistersOrder()
{
    QVERIFY(m_db->exec("BEGIN"));
    // The days come out as 1, 8, 15 and 22 only, sale 1 on the 8th, sale 2 on the 15th, sale 4 on
    // the 1st, so about 150 sales share a date and their order rests on the id. Six sales, 97 to
    // 582, have no date.
    for (int i = 1; i <= 600; ++i) {
        // Dates out of posting order, many sales a day, a few without a date.
        const QString date = i % 97 == 0 ? QString() : QStringLiteral("2026-03-%1").arg(1 + (i * 7) % 28, 2, 10,
                                                                                         QLatin1Char('0'));
        addSale(QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0')), 0, i, date);
    }
    // Turns the empty dates into real NULLs, which SQLite sorts below every value and so puts last
    // in descending order.
    QVERIFY(m_db->exec("UPDATE sales_ledgers SET date = NULL WHERE date = ''"));
    QVERIFY(m_db->exec("COMMIT"));
    QStringList expected;
    QSqlQuery q(m_db->db());
    // The whole order in one query, with the id to settle equal dates, so there is just one right
    // answer to compare the pages with.
    QVERIFY(q.exec("SELECT invoice_no FROM sales_ledgers ORDER BY date DESC, id DESC"));
    while (q.next())
        expected << q.value(0).toString();

    showPage();
    QCOMPARE(m_view->model()->rowCount(), InvoiceRegisterModel::kPageRows);
    scrollToTheEnd();
    QStringList shown;
    for (int row = 0; row < m_view->model()->rowCount(); ++row)
        shown << text(row, 1);
    // Comparing the full lists also finds a row skipped or shown twice where one page meets the
    // next.
    QCOMPARE(shown, expected);
    QCOMPARE(text(599, 0), QString());
}

void InvoiceListTest::actionCellsShowOnlyTheirButtons()
{
    const int asha = addCustomer(QStringLiteral("Asha"), QStringLiteral("9876543210"));
    addSale(QStringLiteral("INV-2026-0001"), asha, 118, QStringLiteral("2026-04-01"));
    addSale(QStringLiteral("MEMO-2026-0002"), 0, 1234567.5, QStringLiteral("2026-04-03"));
    addSale(QStringLiteral("INV-2026-0003"), asha, 20.47, QStringLiteral("2026-04-02"));
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("Soap"), QStringLiteral("1"), 2, 59, 118);
    showPage();
    QCOMPARE(m_view->model()->rowCount(), 3);

    // The picture is read with the viewport's own coordinates, the same ones visualRect() gives.
    const QImage shot = m_view->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        const QRect cell = m_view->visualRect(m_view->model()->index(row, InvoiceRegisterModel::ColAction));
        // One rectangle around both buttons, a pixel wider on each side for their edges. The gap
        // between the buttons falls inside it and is not checked.
        QRect buttons = InvoiceActionDelegate::buttonRect(cell, InvoiceActionDelegate::PrintAction)
                            .united(InvoiceActionDelegate::buttonRect(cell, InvoiceActionDelegate::WhatsAppAction))
                            .adjusted(-1, -1, 1, 1);
        // Inside the grid lines, everything around the buttons is the row's
        // background: no text of another cell shows through.
        const QRect inner = cell.adjusted(1, 1, -2, -2).intersected(shot.rect());
        // The colour is taken from the cell's own corner, so the test does not depend on the
        // style's colours or on rows having the same one.
        const QRgb background = shot.pixel(inner.topLeft());
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                if (buttons.contains(x, y))
                    continue;
                QVERIFY2(shot.pixel(x, y) == background,
                         qPrintable(QStringLiteral("row %1: stray ink at %2,%3").arg(row).arg(x).arg(y)));
            }
        }
    }
}

void InvoiceListTest::printOpensThePdf()
{
    const int asha = addCustomer(QStringLiteral("Asha"));
    addSale(QStringLiteral("INV-2026-0001"), asha, 118, QStringLiteral("2026-04-01"));
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("Soap"), QStringLiteral("1"), 2, 59, 118);
    showPage();
    click(0, InvoiceActionDelegate::PrintAction);

    QVERIFY2(m_prompts->seen.isEmpty(), qPrintable(m_prompts->last().text));
    QCOMPARE(m_desktop->opened.size(), 1);
    const QUrl url = m_desktop->opened.first();
    QVERIFY(url.isLocalFile());
    const QFileInfo pdf(url.toLocalFile());
    // The name is made of the invoice number and the fixed clock of init().
    QCOMPARE(pdf.fileName(), QStringLiteral("OrviQ_Invoice_INV-2026-0001_20260409_153012.pdf"));
    QCOMPARE(pdf.absolutePath(), QFileInfo(invoicePdfFolder()).absoluteFilePath());
    QVERIFY(pdf.size() > 0);

    // A click beside the buttons does nothing.
    const QRect cell = m_view->visualRect(m_view->model()->index(0, 2));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_desktop->opened.size(), 1);
}

void InvoiceListTest::printWarnsWhenTheViewerFails()
{
    // A number of blanks only cannot name a file; the name expected below has 1 in its place.
    addSale(QStringLiteral("  "), 0, 50, QStringLiteral("2026-04-01"));
    showPage();
    // The desktop now reports failure but still records the address, which is how the test learns
    // the path the warning must name.
    m_desktop->succeed = false;
    click(0, InvoiceActionDelegate::PrintAction);
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Print Invoice"));
    const QString path = m_desktop->opened.first().toLocalFile();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("OrviQ_Invoice_1_20260409_153012.pdf"));
    QCOMPARE(m_prompts->last().text,
             QStringLiteral("Invoice PDF was created, but it could not be opened.\n\n") + path);
}

void InvoiceListTest::printOfAVanishedSale()
{
    addSale(QStringLiteral("INV-2026-0001"), 0, 50, QStringLiteral("2026-04-01"));
    showPage();
    // Deleted after the page has read its rows, so the row still stands there and can be clicked.
    // Both actions have to look the sale up again and find it gone, each with its own message.
    QVERIFY(m_db->exec("DELETE FROM sales_ledgers"));
    click(0, InvoiceActionDelegate::PrintAction);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Invoice Error"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Invoice record could not be found."));
    click(0, InvoiceActionDelegate::WhatsAppAction);
    QCOMPARE(m_prompts->last().text,
             QStringLiteral("Invoice/customer information could not be found."));

    // Without a connection the message must be a critical one about the database, and not the one
    // for a missing sale.
    m_db->close();
    click(0, InvoiceActionDelegate::PrintAction);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Database Error"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Database connection is not available."));
    QVERIFY(m_desktop->opened.isEmpty());
}

void InvoiceListTest::whatsAppOpensChatThenPdf()
{
    // The blanks around the name must be gone in both the chat text and the prompt. The phone
    // loses its dash and leading zero and gains the country code: 09876-543210 becomes
    // 919876543210.
    const int rk = addCustomer(QStringLiteral(" R&K Stores "), QStringLiteral("09876-543210"));
    addSale(QStringLiteral("INV-2026-0001"), rk, 118, QStringLiteral("2026-04-01"));
    showPage();
    click(0, InvoiceActionDelegate::WhatsAppAction);

    QCOMPARE(m_desktop->opened.size(), 2);
    // Compared in fully encoded form, because the & of the name has to travel as %26; a bare &
    // would end the text parameter after the R. The chat comes first and the PDF second.
    QCOMPARE(m_desktop->opened.at(0).toString(QUrl::FullyEncoded),
             whatsAppChatAddress()
                 + QStringLiteral("/919876543210?text=Dear%20R%26K%20Stores%2C%0A%0APlease%20find"
                                  "%20your%20invoice%20INV-2026-0001.%0A%0ARegards%2C%0AOrvi-Q"));
    QVERIFY(m_desktop->opened.at(1).isLocalFile());
    QVERIFY(QFileInfo(m_desktop->opened.at(1).toLocalFile()).size() > 0);
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QStringLiteral("WhatsApp PDF"));
    QCOMPARE(m_prompts->last().text,
             QStringLiteral("Invoice PDF created successfully.\n\nWhatsApp chat has been opened "
                            "for R&K Stores.\nAttach the opened PDF in that chat to send it."));
}

void InvoiceListTest::whatsAppRefusesAMissingNumber()
{
    // Ten digits, but the first is a zero; without it only nine are left, so it counts as no
    // mobile number.
    const int shortPhone = addCustomer(QStringLiteral("Asha"), QStringLiteral("0987654321"));
    addSale(QStringLiteral("INV-2026-0001"), 0, 118, QStringLiteral("2026-04-02"));
    addSale(QStringLiteral("INV-2026-0002"), shortPhone, 118, QStringLiteral("2026-04-01"));
    showPage();
    for (int row = 0; row < 2; ++row) {
        // Forgets the prompt of the row before, so that the count of one belongs to this click.
        m_prompts->clear();
        click(row, InvoiceActionDelegate::WhatsAppAction);
        QCOMPARE(m_prompts->seen.size(), 1);
        QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
        QCOMPARE(m_prompts->last().title, QStringLiteral("WhatsApp"));
        QCOMPARE(m_prompts->last().text, QStringLiteral("Customer mobile number is not available."));
    }
    QVERIFY(m_desktop->opened.isEmpty());
    // The number is checked before any PDF is made, so a refusal leaves no file behind.
    QVERIFY(pdfFiles().isEmpty());
    // The cash sale still prints.
    click(0, InvoiceActionDelegate::PrintAction);
    QCOMPARE(m_desktop->opened.size(), 1);
}

// Each row says which of the two opens succeed and the problem text to expect. When both fail, the
// two sentences stand on lines of their own, the browser's first.
void InvoiceListTest::whatsAppNeverClaimsSuccessWhenNothingOpened_data()
{
    QTest::addColumn<bool>("browserOpens");
    QTest::addColumn<bool>("viewerOpens");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no browser") << false << true
                                << "WhatsApp chat could not be opened in the browser.";
    QTest::newRow("no viewer") << true << false
                               << "Invoice PDF was created, but it could not be opened.";
    QTest::newRow("neither") << false << false
                             << "WhatsApp chat could not be opened in the browser.\n"
                                "Invoice PDF was created, but it could not be opened.";
}

void InvoiceListTest::whatsAppNeverClaimsSuccessWhenNothingOpened()
{
    QFETCH(bool, browserOpens);
    QFETCH(bool, viewerOpens);
    QFETCH(QString, problem);
    // Answers by the kind of address, so the chat and the PDF can fail apart from each other. Each
    // address is recorded before the answer, so failed tries count too.
    struct Picky : Desktop::Handler
    {
        bool browser = true;
        bool viewer = true;
        QList<QUrl> opened;
        bool openUrl(const QUrl &url) override
        {
            opened << url;
            return url.isLocalFile() ? viewer : browser;
        }
    } desktop;
    desktop.browser = browserOpens;
    desktop.viewer = viewerOpens;
    // Takes the place of m_desktop for this test, whose opened list therefore stays empty.
    Desktop::setHandler(&desktop);

    const int asha = addCustomer(QStringLiteral("Asha"), QStringLiteral("9876543210"));
    addSale(QStringLiteral("INV-2026-0001"), asha, 118, QStringLiteral("2026-04-01"));
    showPage();
    click(0, InvoiceActionDelegate::WhatsAppAction);
    // Put back straight after the click and before the checks: a failed check returns at once, and
    // the handler must not be left pointing at a local object that is gone.
    Desktop::setHandler(m_desktop);

    // Two tries in each case: a chat that does not open must not keep the PDF from being opened.
    QCOMPARE(desktop.opened.size(), 2);
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QStringLiteral("WhatsApp PDF"));
    // The warning ends with the path of the PDF, the second address, so the user can find the file
    // when no viewer shows it.
    QCOMPARE(m_prompts->last().text,
             problem + QStringLiteral("\n\n") + desktop.opened.at(1).toLocalFile());
}

// Makes a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(InvoiceListTest)
#include "tst_invoicelist.moc"
