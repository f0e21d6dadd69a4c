/*
 * Drives the customer report page against a fresh test database and checks what a user would see,
 * print or export. A test posts customers, sales, receipts or credit notes through the books
 * helper, opens the page, picks a customer, and then reads labels, tables, signals or recorded
 * prompts. Posting comes before picking because the figures stay as they were until the next
 * fetch. The clock is pinned before each test, so default dates, proposed file names and the
 * document footer have known values. Expected figures are either worked out by hand or taken from
 * a separate read of the whole account.
 */
#include "books/financialyear.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/combolistmodel.h"
#include "customers/customeraccount.h"
#include "core/pagewidgets.h"
#include "customeraccountfixture.h"
#include "customers/customerreport.h"
#include "customers/customerreportdocument.h"
#include "documents/sheetcells.h"
#include "support/testsupport.h"
#include "support/viewcells.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

// Qt Test runs each private slot as a test, with init before and cleanup after every data row. A
// slot ending in _data supplies the rows for the test of the same name and is not a test itself.
class CustomerReportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshPageShowsTheEmptyReport();
    void customerListWaitsForFirstNeed_data();
    void customerListWaitsForFirstNeed();
    void customerPickedBeforeFirstShow();
    void pickingACustomerFillsTheReport();
    void longHistoriesShowTheirFirstRows();
    void productSummaryReadWhenItsTabIsShown();
    void halfPaisaBalancesRoundAlike();
    void fetchReadsTheBookAsItIsNow();
    void outstandingColours_data();
    void outstandingColours();
    void toBeforeFromWarnsAndKeepsTheCards();
    void selectWhileSearchHidesTheCustomer();
    void searchNeverChangesTheReport();
    void longPickerListsEveryCustomerAsTheWholeRead_data();
    void longPickerListsEveryCustomerAsTheWholeRead();

    void documentEscapesAndMarksAmounts();
    void documentWithoutDetailLine();
    void documentCopiesTheScreen();

    void outputsProposeTheirNames();
    void excelIsTheDocumentReplacingAnOlderFile();
    void pdfWritten();
    void unwritablePathFails();
    void cancelWritesNothing();
    void printReachesThePrintLayer();
    void guardWithoutCustomer();

private:
    // Searches all descendants of the page by object name, so m_page has to be set first. An
    // unknown name gives a null pointer, which the callers use without checking.
    template<typename T> T *w(const QString &name) { return m_page->findChild<T *>(name); }
    QStringList cards();
    void openPage();
    void pick(int customerId);
    // The count above each table, in tab order.
    QStringList tabCounts()
    {
        // The four count labels share one object name, so each is looked up from the parent of its
        // own table. A search from the page could not tell which table a label belongs to.
        QStringList out;
        for (const char *list : {"tableSalesHistory", "tablePaymentHistory", "tableAccountLedger",
                                 "tableProductSummary"})
            out << w<QTableView>(list)->parentWidget()->findChild<QLabel *>("sectionCount")->text();
        return out;
    }

    // The members are declared in the order they depend on each other: the books need the
    // database, and the page comes last. Implicit destruction would run in reverse, the same order
    // cleanup uses.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<AccountBooks> m_books;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<CustomerReport> m_page;
};

// Gives each test its own database, so ids start afresh and no posting leaks from one test into
// the next. The page is left out because some tests need to post data, or change the schema,
// before it is built.
void CustomerReportTest::init()
{
    // With this date the default period runs from 1 April 2025, the start of the financial year,
    // to 7 January 2026. The time of day shows up in the document footer as 14:05:09.
    Clock::setNow(QDateTime(QDate(2026, 1, 7), QTime(14, 5, 9)));
    m_db = std::make_unique<TestDatabase>();
    m_books.reset(new AccountBooks{*m_db});
    m_prompts = std::make_unique<ScriptedPrompts>();
}

void CustomerReportTest::cleanup()
{
    // The page goes first, while the database and the prompt recorder it may use still exist. The
    // database goes last of the objects, after the books built on it.
    m_page.reset();
    m_prompts.reset();
    m_books.reset();
    m_db.reset();
    // The pinned time is global state, so it is released here rather than left for whatever runs
    // next.
    Clock::reset();
}

// The page as the user meets it: built at start-up, then shown.
void CustomerReportTest::openPage()
{
    // Building and showing are separate steps for the page: the picker has no entries at all until
    // it is shown or needed. Tests of that stage build the page themselves instead of calling
    // this.
    m_page = std::make_unique<CustomerReport>();
    m_page->show();
}

// Selects a customer through the combo box, so the page reacts to the index change as it would to
// a user. A failed check here returns only from this helper; the calling test carries on.
void CustomerReportTest::pick(int customerId)
{
    auto *combo = w<QComboBox>("cmbCustomer");
    // The picker reached first, as a person picking does.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    // Focus is what makes the page read the customers. Without this event a newly shown picker
    // holds only its placeholder, and the lookup below would return -1.
    QCoreApplication::sendEvent(combo, &focus);
    const int index = combo->findData(customerId);
    // Rules out both -1, for a customer not listed, and 0, the placeholder.
    QVERIFY(index > 0);
    combo->setCurrentIndex(index);
}

// Collects the five summary figures in the order the labels were added: opening, sales, received,
// returns, outstanding. Tests rely on these positions, for example at(1) for sales and last() for
// outstanding.
QStringList CustomerReportTest::cards()
{
    QStringList out;
    for (QLabel *l : m_page->findChildren<QLabel *>("metricValue"))
        out << l->text();
    return out;
}

void CustomerReportTest::freshPageShowsTheEmptyReport()
{
    m_books->customer("Asha", 100);
    openPage();
    QCOMPARE(w<QLabel>("customerName")->text(), QStringLiteral("No customer selected"));
    QCOMPARE(w<QLabel>("customerInfo")->text(), QStringLiteral("Select a customer to view the complete account."));
    // This list constructor repeats the value, so five cards are expected, each showing zero.
    QCOMPARE(cards(), QStringList(5, formatCurrency(0)));
    QCOMPARE(w<QLabel>("status")->text(), QStringLiteral("Select a customer."));
    // Follows from the pinned clock: 7 January 2026 falls in the financial year that began on 1
    // April 2025.
    QCOMPARE(w<QDateEdit>("dateFrom")->date(), QDate(2025, 4, 1));
    QCOMPARE(w<QDateEdit>("dateTo")->date(), QDate(2026, 1, 7));
    for (const char *list : {"tableSalesHistory", "tablePaymentHistory", "tableAccountLedger", "tableProductSummary"})
        QCOMPARE(viewRowCount(w<QTableView>(list)), 0);
    auto *combo = w<QComboBox>("cmbCustomer");
    QCOMPARE(combo->count(), 1); // the customers are read when the picker is reached
    QCOMPARE(combo->itemText(0), QStringLiteral("Select Customer"));
    // The page uses -1 to mean that no customer is chosen.
    QCOMPARE(m_page->currentCustomerId(), -1);
    QCOMPARE(m_page->findChildren<QLabel *>("sectionCount").size(), 4);
    QCOMPARE(tabCounts(), QStringList(4, QStringLiteral("0 rows")));
}

void CustomerReportTest::customerListWaitsForFirstNeed_data()
{
    QTest::addColumn<QString>("need");
    // With two customers posted, a full list has 3 items. The search row expects 2, the
    // placeholder and the single match.
    QTest::addColumn<int>("listed"); // items after the need, placeholder included
    // Shown: the picker holds only its entry until it is reached.
    QTest::newRow("page shown") << "show" << 1;
    QTest::newRow("shown through its parent") << "parent" << 1;
    QTest::newRow("picker focused") << "focus" << 3;
    QTest::newRow("picker clicked") << "click" << 3;
    QTest::newRow("key on the picker") << "key" << 3;
    QTest::newRow("wheel on the picker") << "wheel" << 3;
    QTest::newRow("search typed") << "search" << 2;
    QTest::newRow("refresh") << "refresh" << 3;
}

// Builds the page under a parent widget, applies one kind of need, and checks how much the picker
// has read. The page is a local here and m_page stays null, so widgets are found through page and
// not through w().
void CustomerReportTest::customerListWaitsForFirstNeed()
{
    QFETCH(QString, need);
    QFETCH(int, listed);
    m_books->customer("Asha", 10);
    m_books->customer("Bharat", 20);
    QWidget parent;
    // The parent owns the page and deletes it when the test returns, on a failed check as well.
    auto *page = new CustomerReport(&parent);
    auto *combo = page->findChild<QComboBox *>(QStringLiteral("cmbCustomer"));
    // Built and never shown: the picker has read nothing, the report is the empty one.
    QCOMPARE(combo->count(), 0);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("status"))->text(), QStringLiteral("Select a customer."));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("customerName"))->text(),
             QStringLiteral("No customer selected"));

    const QPointF at(5, 5);
    if (need == QLatin1String("show")) {
        // Only the page is asked to show; its parent stays hidden. The placeholder has to be there
        // all the same.
        page->show();
    } else if (need == QLatin1String("parent")) {
        // A child that was not explicitly hidden is shown along with its parent, so the page gets
        // no show() call of its own in this row.
        parent.show();
    } else if (need == QLatin1String("focus")) {
        parent.show();
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(combo, &focus);
    } else if (need == QLatin1String("click")) {
        parent.show();
        QMouseEvent press(QEvent::MouseButtonPress, at, combo->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(combo, &press);
        // The press opens the popup, which would otherwise stay open over the checks that follow.
        combo->hidePopup();
    } else if (need == QLatin1String("key")) {
        parent.show();
        // The key acts on the whole list: Home stays on the first entry.
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QCoreApplication::sendEvent(combo, &home);
    } else if (need == QLatin1String("wheel")) {
        parent.show();
        // An angle delta of 120 is one notch upwards, towards earlier entries. The index is
        // already 0, so the list is read without the selection moving.
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(combo, &wheel);
    } else if (need == QLatin1String("search")) {
        // The page is not shown in this row or in the refresh row. Typing or refreshing has to
        // fill the picker without a show.
        page->findChild<QLineEdit *>(QStringLiteral("txtSearchCustomer"))->setText(QStringLiteral("Bha"));
    } else {
        page->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    }
    QCOMPARE(combo->count(), listed);
    QCOMPARE(combo->itemText(0), QStringLiteral("Select Customer"));
    // Whatever caused the read, loading the list must not select a customer or start a report.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(page->currentCustomerId(), -1);
    // The last entry is Bharat whether the list is complete or filtered by "Bha". A count of 1
    // means the placeholder alone, so there is no customer to check.
    if (listed > 1)
        QVERIFY(combo->itemText(listed - 1).contains(QStringLiteral("Bharat")));

    // A later show reads the list no second time: a customer added since is
    // listed after a refresh, as before.
    const int chitra = m_books->customer("Chitra", 30);
    parent.show();
    page->show();
    QCOMPARE(combo->count(), listed);
    QCOMPARE(combo->findData(chitra), -1);
}

void CustomerReportTest::customerPickedBeforeFirstShow()
{
    // The customer page picks a customer while this page was never shown.
    const int asha = m_books->customer("Asha", 1000);
    const int bharat = m_books->customer("Bharat", 0);
    m_books->sale(bharat, "INV-2025-0040", "2025-07-01", 1500);
    m_books->plainLine("INV-2025-0040", "Tea", 3, 500, 1500);
    m_page = std::make_unique<CustomerReport>();
    // The spy is attached before the selection, so a fetch started by the call itself is counted,
    // and so is a second one caused by the picker moving to the same customer.
    QSignalSpy runs(m_page.get(), &CustomerReport::reportFetched);
    m_page->selectCustomerById(bharat);
    QCOMPARE(runs.count(), 1);
    auto *combo = w<QComboBox>("cmbCustomer");
    // Selecting by id has to load the whole list first, the placeholder and two customers, or
    // there would be no entry for Bharat to move to.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentData().toInt(), bharat);
    QCOMPARE(m_page->currentCustomerId(), bharat);
    QCOMPARE(w<QLabel>("customerName")->text(), QStringLiteral("Bharat"));
    QCOMPARE(viewRowCount(w<QTableView>("tableSalesHistory")), 1);
    QCOMPARE(cards().at(1), formatCurrency(1500));

    // Shown afterwards: the same picker, the same report, nothing read again.
    m_books->customer("Chitra", 0);
    m_page->show();
    QCOMPARE(runs.count(), 1);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentData().toInt(), bharat);
    QCOMPARE(cards().at(1), formatCurrency(1500));
    // Picking by hand still works after the late show and gives exactly one more fetch.
    pick(asha);
    QCOMPARE(runs.count(), 2);
    QCOMPARE(w<QLabel>("customerName")->text(), QStringLiteral("Asha"));
}

// Follows one customer through the cards, status line, table counts and cell alignment, then back
// to the empty report.
void CustomerReportTest::pickingACustomerFillsTheReport()
{
    m_books->addReceiptColumns();
    const int c = m_books->customer("Meena", 300);
    m_books->sale(c, "INV-2025-0001", "2025-05-02", 1000);
    // Two lines on one invoice, 600 + 400 = 1000. The sales table lists lines, so this single sale
    // gives 2 rows there, but one entry in the ledger.
    m_books->plainLine("INV-2025-0001", "Rice", 2, 300, 600);
    m_books->plainLine("INV-2025-0001", "Dal", 4, 100, 400);
    m_books->receipt(c, "REC-0001", "2025-06-01", 250);
    openPage();
    QSignalSpy runs(m_page.get(), &CustomerReport::reportFetched);
    pick(c);
    QCOMPARE(runs.count(), 1);
    QCOMPARE(m_page->currentCustomerId(), c);
    QCOMPARE(w<QLabel>("customerName")->text(), QStringLiteral("Meena"));
    QVERIFY(w<QLabel>("customerInfo")->text().startsWith(QStringLiteral("Customer ID: 1    |    Mobile: 9876543210")));
    // Opening 300 plus sales 1000, less receipts 250 and returns 0, leaves 1050 outstanding.
    QCOMPARE(cards(), QStringList({formatCurrency(300), formatCurrency(1000), formatCurrency(250),
                                   formatCurrency(0), formatCurrency(1050)}));
    QCOMPARE(w<QLabel>("status")->text(),
             QStringLiteral("Customer ID 1 \u2022 01-04-2025 to 07-01-2026 \u2022 Sales 2 \u2022 Payments 1 "
                            "\u2022 Ledger 2 \u2022 Products 2"));
    auto *ledger = w<QTableView>("tableAccountLedger");
    // One row for the sale and one for the receipt. The running balance goes 300 + 1000 = 1300,
    // then 1300 - 250 = 1050 on the second row.
    QCOMPARE(viewRowCount(ledger), 2);
    QCOMPARE(viewCell(ledger, 1, 4).text(), formatCurrency(1050));
    // Alignment is a set of flags, so the right-hand bit is tested by itself; comparing the whole
    // value would also depend on the vertical alignment.
    QVERIFY(viewCell(ledger, 1, 4).textAlignment() & Qt::AlignRight);
    // Text cells keep the view's own alignment.
    QVERIFY(!(viewCell(ledger, 1, 1).textAlignment() & Qt::AlignRight));
    // Each card counts the rows of its own table.
    QCOMPARE(tabCounts(), (QStringList{"2 rows", "1 row", "2 rows", "2 rows"}));

    // Picking "Select Customer" empties the report again.
    w<QComboBox>("cmbCustomer")->setCurrentIndex(0);
    // Choosing the placeholder by hand clears the customer. This differs from the picker falling
    // back to it during a search, which leaves the report alone.
    QCOMPARE(m_page->currentCustomerId(), -1);
    QCOMPARE(w<QLabel>("status")->text(), QStringLiteral("Select a customer."));
    QCOMPARE(viewRowCount(ledger), 0);
    QCOMPARE(tabCounts(), QStringList(4, QStringLiteral("0 rows")));
}

// Years of sales, receipts and returns: each list shows its first rows at
// once and the rest as it is scrolled, in the whole account's order, with
// the whole counts above it; the document still holds every row.
void CustomerReportTest::longHistoriesShowTheirFirstRows()
{
    m_books->addReceiptColumns();
    m_books->addCreditNoteTable();
    const int c = m_books->customer("Bulk Buyer", 5000);
    // Three sales a day, some days' numbers out of date order; every third
    // paid in cash; every fourth with two lines, every fifth with none.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                       "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "SELECT printf('INV-2025-%04d', 601 - i), ?, 100 + i, date('2025-04-01', '+' || (i / 3) "
                       "|| ' days'), CASE WHEN i % 3 = 0 THEN 'Cash' ELSE 'Credit (Udhaar)' END FROM n",
                       {c}));
    // The remainder by 37 spreads the lines over 'Item 0' to 'Item 36', so the product summary has
    // to group many sales under each name.
    QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, "
                       "total_amount) SELECT invoice_no, 'Item ' || (id % 37), 'General', '1006', 1, "
                       "total_amount, total_amount FROM sales_ledgers WHERE id % 5 <> 0"));
    // A sale whose id divides by 20 was skipped by the insert above, so 'Extra' is its only line.
    // One whose id divides by 4 but not by 5 ends up with two lines.
    QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, "
                       "total_amount) SELECT invoice_no, 'Extra', 'General', '1006', 2, 5, 10 "
                       "FROM sales_ledgers WHERE id % 4 = 0"));
    // Integer division puts two receipts on most dates: i = 2 and i = 3 both fall on 2 April. The
    // last, i = 300, falls 150 days after 1 April, well inside the period.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                       "payment_mode, remarks) SELECT date('2025-04-01', '+' || (i / 2) || ' days'), ?, "
                       "printf('REC-%04d', i), 'Customer', 50, 'Cash', '' FROM n",
                       {c}));
    // Thirty notes of 20 each, five days apart from 6 April 2025, against invoice numbers 0001 to
    // 0030, which the sales above include.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                       "INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, total_amount) "
                       "SELECT ?, printf('INV-2025-%04d', i), date('2025-04-01', '+' || (i * 5) || ' days'), 20 "
                       "FROM n",
                       {c}));
    // The same dates the page starts with under the pinned clock, so this read and the page cover
    // the same period.
    AccountPeriod period;
    period.customerId = c;
    period.from = QStringLiteral("2025-04-01");
    period.to = QStringLiteral("2026-01-07");
    // Reads the complete account without the page. It serves as the expected result for counts,
    // cards, status, row order and cell contents below.
    const CustomerAccount whole = loadCustomerAccount(period);
    // Each list has to be longer than the first batch of rows. With a shorter one, the check for a
    // partly filled table could not hold.
    QVERIFY(whole.salesHistory.size() > kSizedListRows);
    QVERIFY(whole.paymentHistory.size() > kSizedListRows);
    QVERIFY(whole.ledger.size() > kSizedListRows);

    openPage();
    pick(c);
    // Pairs each table with its expected rows. Wrapping the plain lists as AccountRows lets one
    // loop read cells from all four through rows.cell().
    const struct
    {
        const char *view;
        AccountRows rows;
    } lists[] = {
        {"tableSalesHistory", whole.salesHistory},
        {"tablePaymentHistory", AccountRows(whole.paymentHistory)},
        {"tableAccountLedger", AccountRows(whole.ledger)},
        {"tableProductSummary", AccountRows(whole.productSummary)},
    };
    // The labels give the full sizes even though the tables have only their first rows at this
    // point, so the count cannot come from the number of rows a view holds.
    QCOMPARE(tabCounts(), QStringList({QStringLiteral("%1 rows").arg(whole.salesHistory.size()),
                                       QStringLiteral("%1 rows").arg(whole.paymentHistory.size()),
                                       QStringLiteral("%1 rows").arg(whole.ledger.size()),
                                       QStringLiteral("%1 rows").arg(whole.productSummary.size())}));
    QCOMPARE(cards(), QStringList({formatCurrency(rupeesOf(whole.openingPaise)),
                                   formatCurrency(rupeesOf(whole.salesPaise)),
                                   formatCurrency(rupeesOf(whole.receivedPaise)),
                                   formatCurrency(rupeesOf(whole.returnsPaise)),
                                   formatCurrency(rupeesOf(whole.outstandingPaise))}));
    QCOMPARE(w<QLabel>("status")->text(), accountStatusLine(c, "01-04-2025", "07-01-2026", whole));
    // Stops before the product summary, which is filled only when its tab is opened and whose
    // length was not checked above.
    for (int l = 0; l < 3; ++l) {
        // At least one full batch must be there, and fewer rows than the account has, which shows
        // that the rest was left for later.
        const int shown = viewRowCount(w<QTableView>(lists[l].view));
        QVERIFY2(shown >= kSizedListRows && shown < lists[l].rows.size(), lists[l].view);
    }

    // Scrolled to the end, the ledger reads on.
    auto *ledger = w<QTableView>("tableAccountLedger");
    // The ledger's tab is not the open one, so an ancestor is shown by hand after the window gets
    // a realistic size. The view needs a real height before scrolling to the bottom means
    // anything.
    ledger->window()->resize(1366, 768);
    ledger->parentWidget()->parentWidget()->show();
    ledger->scrollToBottom();
    // Further rows may arrive through the event loop, so the check is repeated until it holds or
    // times out. It asks only for more than the first batch, not for the complete ledger.
    QTRY_VERIFY(viewRowCount(ledger) > kSizedListRows);

    // The document holds every row, and the lists then show them all, in
    // the whole account's order.
    const QString html = m_page->buildReportHtml();
    const qsizetype rows = whole.salesHistory.size() + whole.paymentHistory.size() + whole.ledger.size()
                           + whole.productSummary.size();
    // Four header rows, one for each table, one more row outside those tables, and then one for
    // every data row. A list cut off at its first batch would make the count too small.
    QCOMPARE(html.count(QStringLiteral("<tr>")), 1 + 4 + rows);
    for (const auto &list : lists) {
        auto *view = w<QTableView>(list.view);
        QCOMPARE(viewRowCount(view), list.rows.size());
        for (int r = 0; r < list.rows.size(); ++r) {
            for (int col = 0; col < view->model()->columnCount(); ++col) {
                // The amount flag of the cell decides alignment: flagged cells must be
                // right-aligned and the others must not be.
                const AccountCell cell = list.rows.cell(r, col);
                QCOMPARE(viewCell(view, r, col).text(), cell.text);
                QCOMPARE(bool(viewCell(view, r, col).textAlignment() & Qt::AlignRight), cell.amount);
            }
        }
    }
}

// Movements off whole paise that end on half a paisa: each reads as its
// paise rounded half away from zero, the opening is the stored balance's
// paise with those of the movements taken back, and every line's balance
// moves by the amount it shows, so the ledger's last line, the outstanding
// card, the document and the whole read show one figure.
void CustomerReportTest::halfPaisaBalancesRoundAlike()
{
    m_books->addReceiptColumns();
    m_books->addCreditNoteTable();
    // 1313.025 - 105 - 500.005 + 135.015 + 940.80 - 0.005 - 45.005 = 1738.825,
    // posted in this order.
    const int c = m_books->customer("Asha Stores", 1313.025);
    m_books->receipt(c, "REC-0001", "2025-04-10", 105);
    m_books->receipt(c, "REC-0002", "2025-05-12", 500.005);
    m_books->sale(c, "INV-2025-0001", "2025-06-03", 135.015);
    m_books->sale(c, "INV-2025-0002", "2025-07-15", 940.80);
    m_books->creditNote(c, "INV-2025-0001", "2025-08-01", 0.005);
    m_books->creditNote(c, "INV-2025-0002", "2025-09-20", 45.005);
    const QString last = QStringLiteral("\u20B9 1,738.83");

    openPage();
    // Moves the end date before the customer is picked, so the single fetch made by pick() already
    // covers the period used for the whole read below.
    w<QDateEdit>("dateTo")->setDate(QDate(2026, 3, 31));
    pick(c);
    const QStringList shown = cards();
    // 1,738.83 - 135.02 - 940.80 + 105.00 + 500.01 + 0.01 + 45.01.
    QCOMPARE(shown.first(), QStringLiteral("\u20B9 1,313.04"));
    QCOMPARE(shown.last(), last);
    auto *ledger = w<QTableView>("tableAccountLedger");
    QCOMPARE(viewRowCount(ledger), 6);
    QCOMPARE(viewCell(ledger, 5, 4).text(), last);
    // Column 2 holds what raises the balance and column 3 what lowers it; the unused side shows a
    // dash. 135.015 reads as 135.02, and 940.80 is unchanged.
    QCOMPARE(viewColumnTexts(ledger, 2), QStringList({"-", "-", formatCurrency(135.02), formatCurrency(940.80), "-", "-"}));
    // 500.005 becomes 500.01, 0.005 becomes 0.01 and 45.005 becomes 45.01, so even half a paisa
    // moves the balance by a whole one.
    QCOMPARE(viewColumnTexts(ledger, 3), QStringList({formatCurrency(105), formatCurrency(500.01), "-", "-",
                                                      formatCurrency(0.01), formatCurrency(45.01)}));
    // Each balance follows from the one above and the amount shown: 1313.04 - 105.00 = 1208.04,
    // then - 500.01 = 708.03, + 135.02 = 843.05, + 940.80 = 1783.85, - 0.01 = 1783.84, and - 45.01
    // = 1738.83.
    QCOMPARE(viewColumnTexts(ledger, 4),
             QStringList({formatCurrency(1208.04), formatCurrency(708.03), formatCurrency(843.05),
                          formatCurrency(1783.85), formatCurrency(1783.84), last}));
    const QString html = m_page->buildReportHtml();
    QVERIFY(html.contains(last));
    // 1,738.82 is what 1738.825 gives when the half is rounded down, so finding it would mean that
    // one place rounds differently from the others.
    QVERIFY(!html.contains(QStringLiteral("1,738.82")));

    AccountPeriod period;
    period.customerId = c;
    period.from = QStringLiteral("2025-04-01");
    period.to = QStringLiteral("2026-03-31");
    // Checks the direct read as well as the page, so both routes must agree on the closing and the
    // opening figure.
    const CustomerAccount whole = loadCustomerAccount(period);
    QCOMPARE(whole.ledger.last().at(4).text, last);
    QCOMPARE(formatCurrency(rupeesOf(whole.outstandingPaise)), last);
    QCOMPARE(formatCurrency(rupeesOf(whole.openingPaise)), shown.first());
}

// The report keeps its statements from one fetch to the next: a book
// changed meanwhile (a column added, a posting by another connection) is
// read as it is now.
void CustomerReportTest::fetchReadsTheBookAsItIsNow()
{
    const int c = m_books->customer("Asha", 0);
    m_books->sale(c, "INV-2025-0001", "2025-05-02", 1000);
    openPage();
    pick(c);
    // This first fetch runs before the receipt columns are added, so the next one meets a changed
    // table as well as new rows.
    QCOMPARE(tabCounts().at(1), QStringLiteral("0 rows"));
    QCOMPARE(cards().at(1), formatCurrency(1000));

    // The receipts page adds its columns and posts a receipt.
    m_books->addReceiptColumns();
    // Written with a literal customer id of 1, which is Asha, the first customer in a fresh
    // database.
    QVERIFY(m_db->execElsewhere("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                                "payment_mode) VALUES ('2025-05-03', 1, 'REC-0001', 'Customer', 400, 'Cash')"));
    // The button fetches again for the customer already chosen, so the picker does not have to
    // change for new postings to appear.
    w<QPushButton>("btnFetch")->click();
    QCOMPARE(tabCounts().at(1), QStringLiteral("1 row"));
    QCOMPARE(cards().at(2), formatCurrency(400));

    QVERIFY(m_db->execElsewhere("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                                "payment_method) VALUES ('INV-2025-0002', 1, 500, '2025-05-04', 'Cash')"));
    w<QPushButton>("btnFetch")->click();
    // 1000 + 500. The second sale was paid in cash and still counts towards total sales.
    QCOMPARE(cards().at(1), formatCurrency(1500));
    // Neither sale has product lines here, yet each gets a row in the sales table.
    QCOMPARE(tabCounts().at(0), QStringLiteral("2 rows"));
}

// The product summary is counted with the cards and read when its tab is
// shown; a customer picked while the tab is open shows its rows at once.
void CustomerReportTest::productSummaryReadWhenItsTabIsShown()
{
    const int meena = m_books->customer("Meena", 0);
    m_books->sale(meena, "INV-2025-0001", "2025-05-02", 1000);
    m_books->plainLine("INV-2025-0001", "Rice", 2, 300, 600);
    // The leading blank is deliberate: the summary must show the name trimmed, as "Dal".
    m_books->plainLine("INV-2025-0001", " Dal", 4, 100, 400);
    const int ravi = m_books->customer("Ravi", 0);
    m_books->sale(ravi, "INV-2025-0002", "2025-06-03", 70);
    m_books->plainLine("INV-2025-0002", "Salt", 1, 70, 70);
    openPage();
    pick(meena);
    auto *products = w<QTableView>("tableProductSummary");
    // The count is already right although the product tab has not been opened, so it does not
    // depend on the table's rows.
    QCOMPARE(tabCounts().last(), QStringLiteral("2 rows"));
    QVERIFY(w<QLabel>("status")->text().endsWith(QStringLiteral("Products 2")));

    auto *tabs = m_page->findChild<QTabWidget *>();
    // Index 3 is the product summary, the last of the four tabs. Opening it is what fills the
    // table.
    tabs->setCurrentIndex(3);
    QCOMPARE(viewColumnTexts(products, 0), QStringList({"Dal", "Rice"}));
    QCOMPARE(viewCell(products, 1, 2).text(), formatCurrency(600));
    QVERIFY(viewCell(products, 1, 2).textAlignment() & Qt::AlignRight);
    QCOMPARE(tabCounts().last(), QStringLiteral("2 rows"));
    // The current row acts as a marker: reading the table again on return would normally reset it,
    // so finding row 1 still current shows that the rows were kept.
    products->selectRow(1);
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(3);
    QCOMPARE(products->currentIndex().row(), 1);

    // The product tab is still open here, so no tab change occurs to trigger the read; the pick
    // itself has to fill the table.
    pick(ravi);
    QCOMPARE(viewColumnTexts(products, 0), QStringList({"Salt"}));
    QCOMPARE(tabCounts().last(), QStringLiteral("1 row"));
}

void CustomerReportTest::outstandingColours_data()
{
    // The rows sit on either side of zero. 0.00005 is far below half a paisa, rounds to zero, and
    // so gets the settled colour and not the one for an amount due.
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("colour");
    QTest::newRow("due") << 0.01 << "#dc2626";
    QTest::newRow("settled") << 0.0 << "#2563eb";
    QTest::newRow("a speck") << 0.00005 << "#2563eb";
    QTest::newRow("advance") << -0.01 << "#059669";
}

void CustomerReportTest::outstandingColours()
{
    QFETCH(double, balance);
    QFETCH(QString, colour);
    const int c = m_books->customer("Colour", balance);
    openPage();
    pick(c);
    // Outstanding is the last of the five cards, the same order that cards() relies on.
    auto *outstanding = m_page->findChildren<QLabel *>("metricValue").last();
    QCOMPARE(outstanding->styleSheet(), QStringLiteral("color:%1;").arg(colour));
    QCOMPARE(outstanding->text(), formatCurrency(balance));
}

// A reversed period gives one warning and no fetch. The cards and the status line keep their old
// values, while all four tables are emptied.
void CustomerReportTest::toBeforeFromWarnsAndKeepsTheCards()
{
    const int c = m_books->customer("Dates", 400);
    m_books->sale(c, "INV-2025-0002", "2025-05-02", 100);
    openPage();
    pick(c);
    const QStringList before = cards();
    const QString status = w<QLabel>("status")->text();
    // Attached after the pick, so only fetches from the date changes and the button are counted.
    QSignalSpy runs(m_page.get(), &CustomerReport::reportFetched);

    w<QDateEdit>("dateFrom")->setDate(QDate(2025, 6, 2));
    // One day before the start date, the smallest range that is the wrong way round.
    w<QDateEdit>("dateTo")->setDate(QDate(2025, 6, 1));
    w<QPushButton>("btnFetch")->click();
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Invalid Date Range"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("From Date cannot be greater than To Date."));
    QCOMPARE(runs.count(), 0);
    QCOMPARE(cards(), before);
    QCOMPARE(w<QLabel>("status")->text(), status);
    for (const char *list : {"tableSalesHistory", "tablePaymentHistory", "tableAccountLedger", "tableProductSummary"})
        QCOMPARE(viewRowCount(w<QTableView>(list)), 0);

    // One day is a valid period.
    w<QDateEdit>("dateFrom")->setDate(QDate(2025, 5, 2));
    w<QDateEdit>("dateTo")->setDate(QDate(2025, 5, 2));
    w<QPushButton>("btnFetch")->click();
    // A count of one also shows that changing the dates starts no fetch; only the button does.
    QCOMPARE(runs.count(), 1);
    // The sale is dated 2 May, the first and last day of the period, so both ends are included.
    QCOMPARE(viewRowCount(w<QTableView>("tableSalesHistory")), 1);
}

// Selecting by id has to work even when the search has filtered the customer out of the picker. It
// also covers ids that match no customer.
void CustomerReportTest::selectWhileSearchHidesTheCustomer()
{
    const int asha = m_books->customer("Asha", 10);
    m_books->customer("Bharat", 20);
    openPage();
    auto *search = w<QLineEdit>("txtSearchCustomer");
    auto *combo = w<QComboBox>("cmbCustomer");
    search->setText(QStringLiteral("Bharat"));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->findData(asha), -1);

    QSignalSpy runs(m_page.get(), &CustomerReport::reportFetched);
    m_page->selectCustomerById(asha);
    QCOMPARE(runs.count(), 1); // no second run from the picker
    QCOMPARE(combo->count(), 3);  // listed again, unfiltered
    QCOMPARE(combo->currentData().toInt(), asha);
    // The list is now complete while the search text stays, so the box and the list no longer
    // correspond until the next search.
    QCOMPARE(search->text(), QStringLiteral("Bharat"));
    QCOMPARE(m_page->currentCustomerId(), asha);
    QCOMPARE(w<QLabel>("customerName")->text(), QStringLiteral("Asha"));

    // An id without a customer row: the picker shows item 0, the report runs.
    m_page->selectCustomerById(77);
    // The picker moves to its placeholder without clearing the report, unlike when a user picks
    // that entry. The current id is therefore kept by the page and not read from the picker.
    QCOMPARE(runs.count(), 2);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(m_page->currentCustomerId(), 77);
    // An id of 0 is ignored: no fetch runs and the previous customer stays current.
    m_page->selectCustomerById(0);
    QCOMPARE(runs.count(), 2);
    QCOMPARE(m_page->currentCustomerId(), 77);
}

void CustomerReportTest::searchNeverChangesTheReport()
{
    const int asha = m_books->customer("Asha", 10);
    m_books->customer("Bharat", 20);
    openPage();
    pick(asha);
    QSignalSpy runs(m_page.get(), &CustomerReport::reportFetched);
    w<QLineEdit>("txtSearchCustomer")->setText(QStringLiteral("Bhar"));
    QCOMPARE(runs.count(), 0);
    // Asha does not match "Bhar", so the picker drops to its placeholder. The report must not take
    // this for the user choosing no customer.
    QCOMPARE(w<QComboBox>("cmbCustomer")->currentIndex(), 0);
    QCOMPARE(m_page->currentCustomerId(), asha);
    // Refresh keeps the report on the customer that the picker no longer shows.
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(runs.count(), 1);
    QCOMPARE(w<QLabel>("customerName")->text(), QStringLiteral("Asha"));
    // The trailing blank keeps the prefix from matching a longer id such as 10.
    QVERIFY(w<QLabel>("status")->text().startsWith(QStringLiteral("Customer ID 1 ")));
}

// Many customers: the picker's list for no search is read a page at a time
// when the database gives the pages in the whole list's order, and holds
// the entries the whole read gives either way, in its order.
void CustomerReportTest::longPickerListsEveryCustomerAsTheWholeRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("paged");
    QTest::newRow("from the index in name order") << QString() << true;
    // The index is dropped before the page opens. Without it the page has to fall back to reading
    // the whole list, and the entries must come out the same.
    QTest::newRow("no index in name order") << "DROP INDEX idx_customers_directory" << false;
}

void CustomerReportTest::longPickerListsEveryCustomerAsTheWholeRead()
{
    QFETCH(QString, change);
    QFETCH(bool, paged);
    // Names alike but for letter case, blanks and missing names, ids out of name order.
    m_db->exec("BEGIN");
    // Names repeat every 60 rows, so 1 and 61 both give "asha 1", and the order among equal names
    // has to match too. Rows 0, 97, 194, 291 and 388 have no name, and every fifth has no address.
    for (int i = 0; i < 400; ++i) {
        const QVariant name = i % 97 == 0 ? QVariant() : QVariant(QString(i % 2 ? "asha %1" : "Asha %1").arg(i % 60));
        // 37 and 400 share no factor, so the ids cover 1 to 400 once each in scattered order: i =
        // 0 gives 1, i = 1 gives 38, i = 11 gives 8.
        m_db->exec("INSERT INTO customers (id, name, phone, address) VALUES (?, ?, ?, ?)",
                   {(i * 37) % 400 + 1, name, QStringLiteral("98%1").arg(i), i % 5 ? QVariant("Cuttack") : QVariant()});
    }
    m_db->exec("COMMIT");
    if (!change.isEmpty())
        QVERIFY(m_db->exec(change));
    QList<CustomerChoice> whole;
    // The empty search text asks for every customer. The result is the expected order for both
    // data rows.
    QVERIFY(loadCustomerChoices(QString(), &whole, nullptr));
    QCOMPARE(whole.size(), 400);

    openPage();
    auto *combo = w<QComboBox>("cmbCustomer");
    // A page that has only been shown holds just the placeholder, so the refresh is what fills the
    // list here.
    w<QPushButton>("btnRefresh")->click();
    // The model's type reveals which route was taken, since the entries themselves are meant to be
    // identical.
    QCOMPARE(dynamic_cast<ComboListModel *>(combo->model()) != nullptr, paged);
    // 400 customers and the placeholder; the count has to cover them all even when the list is
    // read in pages.
    QCOMPARE(combo->count(), 401);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->itemText(0), QStringLiteral("Select Customer"));
    // Entry 0 is the placeholder, so customer i sits at i + 1.
    for (int i = 0; i < whole.size(); ++i) {
        QCOMPARE(combo->itemText(i + 1), whole.at(i).text);
        QCOMPARE(combo->itemData(i + 1), QVariant(whole.at(i).id));
    }

    // A customer far down picked by the customer page, then a refresh keeps it.
    const CustomerChoice &far = whole.at(350);
    m_page->selectCustomerById(far.id);
    QCOMPARE(combo->currentText(), far.text);
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(combo->currentText(), far.text);
    QCOMPARE(m_page->currentCustomerId(), far.id);
}

// Uses names containing &, <, > and quotes to check that they are escaped, then checks the number
// marking and the fixed outline of the document.
void CustomerReportTest::documentEscapesAndMarksAmounts()
{
    m_books->addGstColumns();
    const int c = m_books->customer("Rao & Sons <Retail>", 0);
    m_books->sale(c, "INV-2025-0005", "2025-08-14", 2625, "Cash");
    // 2 x 1250 = 2500, and 5% tax of 125 brings the line to 2625, the same as the invoice total.
    m_books->gstLine("INV-2025-0005", "Tea \"Gold\"", 2, 1250, 2500, 125, 5, 2625);
    openPage();
    pick(c);
    const QString html = m_page->buildReportHtml();
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{")));
    QVERIFY(html.contains(QStringLiteral("<b>Customer:</b> Rao &amp; Sons &lt;Retail&gt;</div>")));
    QVERIFY(!html.contains(QStringLiteral("<Retail>")));
    QVERIFY(html.contains(QStringLiteral("<td>Tea &quot;Gold&quot;</td>")));
    // Amount cells carry the num class and the spreadsheet number attribute; the 5.00% cell below
    // has neither.
    QVERIFY(html.contains(QStringLiteral("<td class=\"num\"") + kSheetNumber + QLatin1Char('>')
                          + formatCurrency(2625) + QStringLiteral("</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>5.00%</td>")));
    QVERIFY(html.contains(QStringLiteral("<b>Period:</b> 01-04-2025 to 07-01-2026</div>")));
    QVERIFY(html.contains(summaryCellHtml(QStringLiteral("Total Sales"), formatCurrency(2625))));
    // Date and time come from the pinned clock, which is why the exact ending can be compared.
    QVERIFY(html.endsWith(QStringLiteral("<div class=\"footer\">Generated by Orvi-Q Customer Report \u2022 "
                                         "07-01-2026 14:05:09</div></body></html>")));
    QVERIFY(!html.contains(QLatin1Char('\n')));
    QCOMPARE(html.count(QStringLiteral("<table class=\"reportTable\">")), 4);
    // The header cells of the four tables, 27 in all. Adding or removing a column changes this
    // sum.
    QCOMPARE(html.count(QStringLiteral("<th>")), 12 + 5 + 6 + 4);
}

// Fills the content structure by hand and calls the HTML builder directly, with neither page nor
// customer involved, to reach cases that the screen does not easily produce.
void CustomerReportTest::documentWithoutDetailLine()
{
    CustomerReportContent content;
    content.customerName = QStringLiteral("Walk-in");
    content.fromDate = QStringLiteral("01-04-2025");
    // The percent sign checks that text is inserted literally and is not mistaken for a
    // placeholder.
    content.toDate = QStringLiteral("100% 31-03-2026");
    content.cardValues = QStringList(5, formatCurrency(0));
    content.sales.headers = QStringList{QStringLiteral(" Date "), QStringLiteral("Amount")};
    // The flag decides the marking, not the text: "12.50" is unflagged and prints as a plain cell,
    // while "x" is flagged and gets the number class. Both are trimmed, unlike the headers.
    content.sales.rows = {AccountRow{{QStringLiteral("  12.50 "), false}, {QStringLiteral(" x "), true}}};
    // Marks the payments table as missing. The ledger and product tables are left at their
    // defaults, which makes them the empty ones checked below.
    content.payments.present = false;
    content.generatedAt = QDateTime(QDate(2026, 1, 7), QTime(9, 3, 0));
    const QString html = customerReportHtml(content);
    QVERIFY(!html.contains(QStringLiteral("<div class=\"meta\"></div>")));
    // No customer details were set, so their line has to be left out altogether and not printed
    // empty.
    QCOMPARE(html.count(QStringLiteral("<div class=\"meta\">")), 1); // only the period
    QVERIFY(html.contains(QStringLiteral("<b>Period:</b> 01-04-2025 to 100% 31-03-2026</div>")));
    QVERIFY(html.contains(QStringLiteral("<th> Date </th><th>Amount</th>"))); // headers untrimmed
    QVERIFY(html.contains(QStringLiteral("<tr><td>12.50</td><td class=\"num\"") + kSheetNumber
                          + QStringLiteral(">x</td></tr>")));
    // A missing table prints nothing; an empty one keeps its header and an empty body.
    QVERIFY(html.contains(QStringLiteral("Customer Payment / Receipt History</div><div class=\"section\">")));
    QVERIFY(html.contains(QStringLiteral("<thead><tr></tr></thead><tbody></tbody>")));
    // Hours and minutes are padded to two digits.
    QVERIFY(html.contains(QStringLiteral("07-01-2026 09:03:00")));
}

void CustomerReportTest::documentCopiesTheScreen()
{
    const int c = m_books->customer("Screen", 0);
    openPage();
    pick(c);
    // New dates without fetching: the period line follows the date edits,
    // the figures stay those of the screen.
    w<QDateEdit>("dateFrom")->setDate(QDate(2024, 4, 1));
    const QString html = m_page->buildReportHtml();
    QVERIFY(html.contains(QStringLiteral("<b>Period:</b> 01-04-2024 to 07-01-2026")));
    // A customer without movements still gets one explanatory row in the document's ledger.
    QVERIFY(html.contains(QStringLiteral("<td>Opening Balance / No transactions</td>")));
    QVERIFY(html.contains(QStringLiteral("<div class=\"meta\">Customer ID: 1    |")));
}

void CustomerReportTest::outputsProposeTheirNames()
{
    // The third argument sets the id, so the proposed file names can be recognised by the 23 in
    // them.
    const int c = m_books->customer("Twenty Three", 0, 23);
    QCOMPARE(c, 23);
    openPage();
    pick(c);
    w<QPushButton>("btnPdf")->click();
    // No path has been queued, so both save dialogs end as cancelled and are the only prompts
    // recorded, at positions 0 and 1.
    w<QPushButton>("btnExcel")->click();
    QCOMPARE(m_prompts->count(Prompts::Kind::SaveFile), 2);
    QCOMPARE(m_prompts->seen.at(0).title, QStringLiteral("Export Customer Report as PDF"));
    // Made of the customer id and the pinned date as yyyyMMdd. The prompt records the proposed
    // name in its directory field.
    QCOMPARE(m_prompts->seen.at(0).directory, QStringLiteral("Customer_Report_23_20260107.pdf"));
    QCOMPARE(m_prompts->seen.at(1).title, QStringLiteral("Export Customer Report to Excel"));
    QCOMPARE(m_prompts->seen.at(1).directory, QStringLiteral("Customer_Report_23_20260107.xls"));
}

void CustomerReportTest::excelIsTheDocumentReplacingAnOlderFile()
{
    const int c = m_books->customer("Excel \u20B9 Traders", 1250);
    openPage();
    pick(c);
    const QString path = m_db->dir() + QStringLiteral("/report"); // no suffix is added
    {
        // The inner block closes this file before the export starts, so the old bytes are on disk
        // by then.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A long filler: an export that overwrote without truncating could leave x bytes after the
        // document, and the comparison of the full contents would then fail.
        old.write(QByteArray(20000, 'x'));
    }
    // The path has to be queued before the click, because the save prompt takes its answer from
    // this list.
    m_prompts->paths << path;
    w<QPushButton>("btnExcel")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Building the document a second time gives the same text only because the clock stands still;
    // otherwise the footer could differ by a second.
    QCOMPARE(bytes, sheetHtml(m_page->buildReportHtml()).toUtf8());
    QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
    QVERIFY(bytes.contains("\xE2\x82\xB9 1,250.00")); // the rupee sign as UTF-8
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Excel Export"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Excel-compatible report exported successfully.\n"
                                                    "Open the .xls file with Microsoft Excel or LibreOffice."));
}

void CustomerReportTest::pdfWritten()
{
    const int c = m_books->customer("PDF", 1250);
    openPage();
    pick(c);
    // No suffix here either; the file must appear under exactly the chosen name.
    const QString path = m_db->dir() + QStringLiteral("/customer");
    m_prompts->paths << path;
    w<QPushButton>("btnPdf")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checks the signature that opens a PDF file and not its contents, which would be harder to
    // compare byte for byte.
    QVERIFY(file.readAll().startsWith("%PDF"));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QStringLiteral("PDF Export"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Customer report exported successfully."));
}

void CustomerReportTest::unwritablePathFails()
{
    const int c = m_books->customer("Fails", 0);
    openPage();
    pick(c);
    // Queued in the order of the clicks below, the PDF path first and then the Excel one. The
    // folder does not exist, so neither file can be created.
    m_prompts->paths << m_db->dir() + QStringLiteral("/missing/folder/r.pdf")
                     << m_db->dir() + QStringLiteral("/missing/folder/r.xls");
    w<QPushButton>("btnPdf")->click();
    w<QPushButton>("btnExcel")->click();
    QCOMPARE(m_prompts->count(Prompts::Kind::Information), 0);
    QCOMPARE(m_prompts->count(Prompts::Kind::Critical), 2);
    // Each export records its save dialog and then its error, so the errors are at positions 1 and
    // 3.
    QCOMPARE(m_prompts->seen.at(1).title, QStringLiteral("PDF Export"));
    QVERIFY(m_prompts->seen.at(1).text.startsWith(QStringLiteral("Unable to create the PDF file:\n")));
    QCOMPARE(m_prompts->seen.at(3).title, QStringLiteral("Excel Export"));
    QVERIFY(m_prompts->seen.at(3).text.startsWith(QStringLiteral("Unable to create the Excel file:\n")));
    // A failed export must not create the missing folder along the way.
    QVERIFY(!QDir(m_db->dir() + QStringLiteral("/missing")).exists());
}

void CustomerReportTest::cancelWritesNothing()
{
    const int c = m_books->customer("Cancel", 0);
    openPage();
    pick(c);
    // Hidden files are included so that a leftover temporary file would also be noticed.
    const QStringList before = QDir(m_db->dir()).entryList(QDir::Files | QDir::Hidden);
    w<QPushButton>("btnPdf")->click();
    w<QPushButton>("btnExcel")->click();
    // An empty path queue stands for the user cancelling, so each click gets as far as the save
    // dialog and stops there.
    QCOMPARE(m_prompts->count(Prompts::Kind::SaveFile), 2);
    QCOMPARE(m_prompts->seen.size(), 2); // no box after a cancel
    QCOMPARE(QDir(m_db->dir()).entryList(QDir::Files | QDir::Hidden), before);
}

void CustomerReportTest::printReachesThePrintLayer()
{
    const int c = m_books->customer("Printer", 0);
    openPage();
    pick(c);
    // Has to exist before the click, so that the print request is recorded here and no real dialog
    // opens.
    ScriptedPrinting printing;
    w<QPushButton>("btnPrint")->click();
    QCOMPARE(printing.printed.size(), 1);
    const Printing::Job &job = printing.printed.first();
    // Printing uses the same HTML as the export; the pinned clock keeps the two footers equal.
    QCOMPARE(job.html, m_page->buildReportHtml());
    QCOMPARE(job.pageSize, QPageSize::A4);
    QCOMPARE(job.orientation, QPageLayout::Landscape);
    QVERIFY(job.setMargins);
    QCOMPARE(job.margins, QMarginsF(8, 8, 8, 8));
    QCOMPARE(job.unit, QPageLayout::Millimeter);
    // The paper margins are 8 mm on each side, so the document must add none of its own.
    QCOMPARE(job.documentMargin, 0.0);
    QCOMPARE(job.dialogTitle, QStringLiteral("Print Customer Account Report"));

    // Acts as the user declining the dialog: the request is counted in asked, which reaches 2,
    // while printed stays at 1.
    printing.accept = false;
    w<QPushButton>("btnPrint")->click();
    QCOMPARE(printing.asked.size(), 2);
    QCOMPARE(printing.printed.size(), 1);
    QVERIFY(m_prompts->seen.isEmpty()); // printing shows no box
}

// With no customer chosen, each of the three outputs stops at one information box, before any
// print or save dialog is opened.
void CustomerReportTest::guardWithoutCustomer()
{
    openPage();
    ScriptedPrinting printing;
    w<QPushButton>("btnPrint")->click();
    w<QPushButton>("btnPdf")->click();
    w<QPushButton>("btnExcel")->click();
    QCOMPARE(printing.asked.size(), 0);
    QCOMPARE(m_prompts->count(Prompts::Kind::SaveFile), 0);
    // One box for each click, recorded in click order: print, PDF, Excel. The texts below depend
    // on that order.
    QCOMPARE(m_prompts->seen.size(), 3);
    for (const ScriptedPrompts::Seen &s : m_prompts->seen) {
        QCOMPARE(s.kind, Prompts::Kind::Information);
        QCOMPARE(s.title, QStringLiteral("Customer Report"));
    }
    QCOMPARE(m_prompts->seen.at(0).text, QStringLiteral("Please select a customer before printing."));
    QCOMPARE(m_prompts->seen.at(1).text, QStringLiteral("Please select a customer before exporting."));
    QCOMPARE(m_prompts->seen.at(2).text, QStringLiteral("Please select a customer before exporting."));
}

// Supplies main() with a full GUI application, which the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(CustomerReportTest)
#include "tst_customerreport.moc"
