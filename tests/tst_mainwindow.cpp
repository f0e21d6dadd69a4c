/*
 * Drives a real MainWindow with simulated mouse and key events and checks that the sidebar tree
 * and the page stack stay in step. A sidebar page item carries its stack index in Qt::UserRole,
 * while a section header carries the text "section" there. The tests therefore first pin the page
 * order and the sidebar table, then use the same indexes to check what a click shows. The last
 * test closes the database from the backup page and checks that clicks on other items leave that
 * page in place. Message boxes are answered by ScriptedPrompts, which also records what was shown.
 */
#include "bookfile/databasefiles.h"
#include "app/mainwindow.h"
#include "core/schema.h"
#include "customers/customerreport.h"
#include "masters/customerpage.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each data
    // row, so every run starts with a new window on the Dashboard.
    void init();
    void cleanup();

    void pagesInRegistryOrder();
    void sidebarSectionsAndItems();
    void clickingHeaderTogglesAndKeepsPage();
    void clickingItemShowsPage();
    void keyboardMovesSwitchNothing();
    void customerSelectionReachesReport();
    void bannerReplacesBrandLabels();
    void closedBooksOpenNoOtherPage_data();
    void closedBooksOpenNoOtherPage();

private:
    QTreeWidgetItem *findItem(const QString &text) const;
    // The delay is in milliseconds before the click; -1 leaves it to Qt Test's default.
    void click(QTreeWidgetItem *item, int delay = -1);

    TestDatabase *m_db = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    MainWindow *m_window = nullptr;
    // Tree and stack are children of m_window, looked up again in each init() and deleted with the
    // window, so cleanup() must not delete them itself.
    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_stack = nullptr;
};

void MainWindowTest::init()
{
    // Database and prompts are created before the window and deleted after it, so they exist for
    // as long as any page does.
    m_db = new TestDatabase;
    m_prompts = new ScriptedPrompts;
    m_window = new MainWindow;
    m_window->resize(1280, 800);
    m_window->show();
    // Clicks are aimed at item rectangles, which need a window that is on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_tree = m_window->findChild<QTreeWidget *>(QStringLiteral("sidebarTree"));
    m_stack = m_window->findChild<QStackedWidget *>();
    QVERIFY(m_tree);
    QVERIFY(m_stack);
    // Expanding animations would move the rows under the simulated mouse.
    m_tree->setAnimated(false);
}

void MainWindowTest::cleanup()
{
    delete m_window;
    delete m_prompts;
    delete m_db;
}

QTreeWidgetItem *MainWindowTest::findItem(const QString &text) const
{
    // The text must match in full, including the two leading spaces of child items. The recursive
    // flag also finds children of collapsed sections. With no match the result is null, which
    // click() turns into a test failure.
    const auto found = m_tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void MainWindowTest::click(QTreeWidgetItem *item, int delay)
{
    QVERIFY(item);
    // Brings the row into the viewport first, because visualItemRect() answers in viewport
    // coordinates and the click is sent to the viewport, not to the tree itself.
    m_tree->scrollToItem(item);
    const QRect rect = m_tree->visualItemRect(item);
    QVERIFY(rect.isValid());
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, rect.center(), delay);
}

void MainWindowTest::pagesInRegistryOrder()
{
    // The position in this list is the page's stack index, which sidebarSectionsAndItems() and the
    // click tests use as a plain number: CustomerPage is 1, ThemePage 42, CustomerReport 43.
    // Inserting a page in the middle shifts all the numbers after it.
    const QStringList expected = {
        "Dashboard", "CustomerPage", "Suppliers", "ProductMaster", "NonGstProductMaster", "GstSalesEntry",
        "NonGstSalesEntry", "Expenditures", "CreditNote", "DebitNote", "PaymentRecord", "AddStaff", "StaffList",
        "SalaryStatement", "StaffAdvances", "SalaryHistory", "StockStatusReport", "CashFlow", "FinancialReports",
        "GstReports", "Gstr3bSearch", "PartyLedgerStatement", "ProductWiseReport", "SupplierPurchaseLog",
        "SalesAnalytics", "AgingAnalysis", "ExpenseAnalysis", "SalesmanPerformance", "StaffAttendance",
        "OutstandingReport", "GstSalesReport", "NonGstSalesReport", "PurchaseEntry", "ProfitLoss", "InvoiceList",
        "CommunicationCenter", "CompanyProfile", "BackupRestore", "gstcompliance", "GSTR1Report", "BalanceSheet",
        "PurchaseReport", "ThemePage", "CustomerReport"};
    // Checked before the loop, as widget(i) returns null beyond the last page.
    QCOMPARE(m_stack->count(), 44);
    for (int i = 0; i < expected.size(); ++i) {
        // The class name comes from the meta object, so a page class without Q_OBJECT would report
        // its base class here.
        QCOMPARE(QString::fromLatin1(m_stack->widget(i)->metaObject()->className()), expected.at(i));
        QCOMPARE(m_stack->widget(i)->parentWidget(), m_stack); // re-parented by the stack
    }
    QCOMPARE(m_stack->currentIndex(), 0);
    QCOMPARE(m_tree->currentItem()->text(0), QStringLiteral("\u2302   Dashboard"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvi-Q"));
}

void MainWindowTest::sidebarSectionsAndItems()
{
    // One expected top-level row. An index of 0 or more marks a page item, -1 marks a section
    // whose children pair a text with a stack index.
    struct Expected
    {
        QString text;
        QList<QPair<QString, int>> children; // empty for a top-level page item
        int index;
    };
    // The rows cover 43 of the 44 pages; index 27, SalesmanPerformance, has no sidebar item. The
    // order within a section is that of the sidebar, not of the stack: Staff List (12) comes
    // before Add Staff (11).
    const QList<Expected> expected = {
        {"\u2302   Dashboard", {}, 0},
        {"PARTIES & CONTACTS", {{"  Customers", 1}, {"  Suppliers", 2}, {"  Party Ledger Statement", 21}}, -1},
        {"INVENTORY MANAGEMENT",
         {{"  Product Master", 3}, {"  Non-GST Product Master", 4}, {"  Stock Status Report", 16},
          {"  Product Wise Margins", 22}},
         -1},
        {"SALES & INVOICES",
         {{"  GST Sales Entry", 5}, {"  Non-GST Sales Entry", 6}, {"  Sales Return (Credit Note)", 8},
          {"  Print / View Invoices", 34}},
         -1},
        {"PURCHASES & BILLS", {{"  Purchase Bill Entry", 32}, {"  Purchase Return (Debit Note)", 9}}, -1},
        {"REPORTS & REGISTERS",
         {{"  GST Sales Register", 30}, {"  Non-GST Sales Register", 31}, {"  Purchase Register", 41},
          {"  Supplier Purchase Log", 23}, {"  Customer Sales Report", 43}},
         -1},
        {"GST COMPLIANCE",
         {{"  Compliance Dashboard", 38}, {"  GSTR-1 Ready Report", 39}, {"  GSTR-3B Summary", 20},
          {"  GST Core Reports", 19}},
         -1},
        {"FINANCIAL ACCOUNTS",
         {{"  Expenditures / Expenses", 7}, {"  Receipts & Payments", 10}, {"  Profit & Loss A/c", 33},
          {"  Balance Sheet", 40}, {"  Cash Flow Statement", 17}, {"  Financial Summary", 18}},
         -1},
        {"ANALYTICS & INSIGHTS",
         {{"  Sales Analytics", 24}, {"  Expense Analysis", 26}, {"  Outstanding / Dues Report", 29},
          {"  Aging Analysis", 25}},
         -1},
        {"STAFF & PAYROLL",
         {{"  Staff List", 12}, {"  Add Staff", 11}, {"  Staff Attendance", 28}, {"  Staff Advances", 14},
          {"  Salary Statement", 13}, {"  Salary History", 15}},
         -1},
        {"\u260E   Communication Center", {}, 35},
        {"SETTINGS & ADMIN", {{"  Company Profile", 36}, {"  Backup & Restore", 37}, {"  Theme Settings", 42}}, -1},
    };

    QCOMPARE(m_tree->topLevelItemCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Expected &e = expected.at(i);
        QTreeWidgetItem *item = m_tree->topLevelItem(i);
        QCOMPARE(item->text(0), e.text);
        if (e.index >= 0) {
            QCOMPARE(item->data(0, Qt::UserRole).toInt(), e.index);
            QCOMPARE(item->toolTip(0), e.text);
            QCOMPARE(item->childCount(), 0);
            continue;
        }
        // Compared as text, because toInt() on "section" gives 0, which is the index of the
        // Dashboard.
        QCOMPARE(item->data(0, Qt::UserRole).toString(), QStringLiteral("section"));
        QVERIFY(!item->isExpanded());
        QCOMPARE(item->font(0).weight(), QFont::Bold);
        QCOMPARE(item->foreground(0).color(), QColor("#64748b"));
        QCOMPARE(item->childCount(), e.children.size());
        for (int c = 0; c < e.children.size(); ++c) {
            QCOMPARE(item->child(c)->text(0), e.children.at(c).first);
            QCOMPARE(item->child(c)->data(0, Qt::UserRole).toInt(), e.children.at(c).second);
            QCOMPARE(item->child(c)->toolTip(0), e.children.at(c).first);
        }
    }
}

void MainWindowTest::clickingHeaderTogglesAndKeepsPage()
{
    QTreeWidgetItem *header = findItem("SALES & INVOICES");
    QVERIFY(header);
    click(header);
    QVERIFY(header->isExpanded());
    QCOMPARE(m_stack->currentIndex(), 0);
    // The header becomes the current row although the page stays, so the current row and the shown
    // page may differ.
    QCOMPARE(m_tree->currentItem(), header);
    // A second click, not a double click.
    click(header, QApplication::doubleClickInterval() + 50);
    QVERIFY(!header->isExpanded());
    QCOMPARE(m_stack->currentIndex(), 0);
}

void MainWindowTest::clickingItemShowsPage()
{
    // Opens the section so that its child row can be clicked; sections start collapsed.
    click(findItem("SETTINGS & ADMIN"));
    QTreeWidgetItem *theme = findItem("  Theme Settings");
    click(theme);
    QCOMPARE(m_stack->currentIndex(), 42);
    QCOMPARE(m_tree->currentItem(), theme);

    click(findItem("\u260E   Communication Center"));
    QCOMPARE(m_stack->currentIndex(), 35);

    click(findItem("\u2302   Dashboard"));
    QCOMPARE(m_stack->currentIndex(), 0);
}

void MainWindowTest::keyboardMovesSwitchNothing()
{
    // This click expands the section and makes its header current, so the first Down lands on
    // Customers and the second on Suppliers.
    click(findItem("PARTIES & CONTACTS"));
    m_tree->setFocus();
    QTest::keyClick(m_tree, Qt::Key_Down);
    QCOMPARE(m_tree->currentItem()->text(0), QStringLiteral("  Customers"));
    QTest::keyClick(m_tree, Qt::Key_Down);
    QCOMPARE(m_tree->currentItem()->text(0), QStringLiteral("  Suppliers"));
    // The current row has passed the items for pages 1 and 2, yet the stack stays on 0: moving the
    // current row is not enough to switch pages.
    QCOMPARE(m_stack->currentIndex(), 0);
}

void MainWindowTest::customerSelectionReachesReport()
{
    auto *customers = qobject_cast<CustomerPage *>(m_stack->widget(1));
    auto *report = qobject_cast<CustomerReport *>(m_stack->widget(43));
    QVERIFY(customers);
    QVERIFY(report);
    click(findItem("PARTIES & CONTACTS"));
    click(findItem("  Customers"));
    QCOMPARE(m_stack->currentIndex(), 1);

    // The signal is emitted directly, so no customer has to exist in the database. The report
    // takes the id while it is hidden, and the customer page stays in front.
    emit customers->customerSelected(7);
    QCOMPARE(report->currentCustomerId(), 7);
    QCOMPARE(m_stack->currentIndex(), 1);

    emit customers->customerSelected(0); // ignored
    QCOMPARE(report->currentCustomerId(), 7);
}

void MainWindowTest::bannerReplacesBrandLabels()
{
    auto *banner = m_window->findChild<QLabel *>(QStringLiteral("orviQBannerLabel"));
    QVERIFY(banner);
    QVERIFY(!banner->pixmap().isNull());
    QCOMPARE(banner->toolTip(), QStringLiteral("Orvi-Q"));
    QCOMPARE(banner->geometry(), QRect(8, 3, 276, 76));
    // The two brand labels must still exist under these names, since the result of findChild() is
    // used unchecked; they are hidden, not removed.
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("brandTitle"))->isVisible());
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("brandSubtitle"))->isVisible());
    QVERIFY(!QApplication::windowIcon().isNull());
}

void MainWindowTest::closedBooksOpenNoOtherPage_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("after delete all") << "delete";
    QTest::newRow("after restore") << "restore";
}

// Until the restart no page may take the closed books for empty ones ("no
// sales found", "available stock is only 0.00").
void MainWindowTest::closedBooksOpenNoOtherPage()
{
    QFETCH(QString, action);
    QTemporaryDir dir;
    const QString backup = dir.filePath("backup.db");
    // The copy is taken while the database is still open. It is the file that the "restore" row
    // picks.
    QVERIFY(copyDatabaseTo(backup));
    click(findItem("SETTINGS & ADMIN"));
    QTreeWidgetItem *backupItem = findItem("  Backup & Restore");
    click(backupItem);
    QWidget *backupPage = m_stack->currentWidget();
    QCOMPARE(QString::fromLatin1(backupPage->metaObject()->className()), QStringLiteral("BackupRestore"));

    // Answers must be queued before the button is clicked, because click() returns after the whole
    // delete or restore has run, prompts included.
    m_prompts->paths << backup;
    m_prompts->buttons = {QMessageBox::Yes, QMessageBox::Yes};
    backupPage->findChild<QPushButton *>(action == "delete" ? "btnDeleteAll" : "btnRestore")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QVERIFY(!appDatabase().isOpen());

    for (const char *text : {"\u2302   Dashboard", "  Theme Settings"}) {
        // Cleared on each pass, so a count of 1 means that this click alone brought up exactly one
        // message.
        m_prompts->clear();
        click(findItem(QString::fromUtf8(text)));
        QCOMPARE(m_stack->currentWidget(), backupPage);
        // The refused click must also put the current row back, or the sidebar would mark a page
        // that is not shown.
        QCOMPARE(m_tree->currentItem(), backupItem);
        QCOMPARE(m_prompts->seen.size(), 1);
        QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
        QCOMPARE(m_prompts->last().title, QStringLiteral("Database Not Available"));
        QVERIFY(m_prompts->last().text.contains("restart Orvi-Q"));
    }
    click(findItem("PARTIES & CONTACTS"));
    click(findItem("  Customers"));
    QCOMPARE(m_stack->currentWidget(), backupPage);

    // The page that tells to restart stays at hand.
    m_prompts->clear();
    // The wait keeps this click from being joined with an earlier one into a double click.
    click(backupItem, QApplication::doubleClickInterval() + 50);
    QCOMPARE(m_stack->currentWidget(), backupPage);
    QVERIFY(m_prompts->seen.isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
