/*
 * Drives a CommunicationCenter page through its widgets, found by object name, on a database made
 * afresh for each test run. A test writes its rows first and then shows the page, since showing it
 * reads the directory; picking a customer fills the histories, the figures and the message
 * preview. Long lists and messages arrive in parts, so tests scroll the tables and wait for the
 * preview to be complete. Warnings and opened links are kept by ScriptedPrompts and
 * RecordingDesktop, where the send tests look for them. Expected values are either written out or
 * composed from a whole read with the program's own functions.
 */
#include "books/companyprofilestore.h"
#include "customeraccountfixture.h"
#include "customers/communicationcenter.h"
#include "customers/customercommunication.h"
#include "customers/customerreport.h"
#include "support/testsupport.h"
#include "support/viewcells.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QItemSelectionModel>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

// The communication centre driven as a person would: the directory, a
// selection and the WhatsApp button.
class CommunicationCenterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void directoryColumns();
    void directorySearch_data();
    void directorySearch();
    void directoryFailures();
    void directoryReadAsItScrolls();
    void selectionFillsTheDetails();
    void oddAmountsReadAsTheRowsShowThem_data();
    void oddAmountsReadAsTheRowsShowThem();
    void refreshClearsTheDetails();
    void hiddenPageKeepsNoCustomer();
    void longHistoryLeftAndPickedAgain();
    void longMessageReachesThePreviewWhole();
    void historyReadAsItScrolls_data();
    void historyReadAsItScrolls();
    void sendNumbers_data();
    void sendNumbers();
    void sendWithoutPhone();
    void sendLinkAndOutcome();

private:
    // Asha Traders (id 1): a cash sale, a credit sale and a receipt; Bina
    // (id 2) without phone and state; a blank name (id 3).
    void smallBook();
    // This and the helpers below look inside m_page, so they can be used once a test has built the
    // page.
    QTableView *view(const char *name) const { return m_page->findChild<QTableView *>(name); }
    int rows(const char *name) const { return viewRowCount(view(name)); }
    bool noneSelected(const char *name) const { return view(name)->selectionModel()->selectedIndexes().isEmpty(); }
    QLabel *label(const char *name) const { return m_page->findChild<QLabel *>(name); }
    QPushButton *sendButton() const { return m_page->findChild<QPushButton *>("btnSendWhatsApp"); }
    QString preview() const { return m_page->findChild<QPlainTextEdit *>("whatsAppPreview")->toPlainText(); }
    QStringList columnTexts(const char *tableName, int column) const;
    void showPage();
    void selectCustomer(int id);

    // Declared in the order they are created, so the members are also destroyed from the page back
    // to the database.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<AccountBooks> m_books;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<CommunicationCenter> m_page;
};

// Runs before each test and each data row. The page is left out on purpose: tests write their rows
// before they build it.
void CommunicationCenterTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_books = std::make_unique<AccountBooks>(AccountBooks{*m_db});
    m_books->addReceiptColumns();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_desktop = std::make_unique<RecordingDesktop>();
}

void CommunicationCenterTest::cleanup()
{
    // The page goes first, while the database, the prompts and the desktop it may use still exist;
    // the books go before the database they were given.
    m_page.reset();
    m_desktop.reset();
    m_prompts.reset();
    m_books.reset();
    m_db.reset();
}

void CommunicationCenterTest::smallBook()
{
    m_books->addGstColumns();
    // Inserted into an empty table in this order, the customers get the ids 1, 2 and 3, which the
    // tests write as plain numbers.
    const int asha = m_books->customer("Asha Traders", 100, 0, "98450-12345");
    m_books->sale(asha, "INV-2026-0001", "2026-04-02", 236, "Cash");
    m_books->gstLine("INV-2026-0001", "Rice 5kg", 2, 100, 200, 36, 18, 236);
    m_books->sale(asha, "INV-2026-0002", "2026-04-05", 118, "Credit (Udhaar)");
    m_books->gstLine("INV-2026-0002", "Sugar", 1, 100, 100, 18, 18, 118);
    m_books->receipt(asha, "REC-0001", "2026-04-10", 50, "Bank / UPI");
    m_books->customer("Bina", -80, 0, "");
    // A customer given no state still has one, as Asha's contact line with "Odisha" shows, so
    // Bina's must be blanked to have none.
    QVERIFY(m_db->exec("UPDATE customers SET state = '' WHERE name = 'Bina'"));
    m_books->customer("   ", 0, 0, "70000 11111");
}

QStringList CommunicationCenterTest::columnTexts(const char *tableName, int column) const
{
    return viewColumnTexts(view(tableName), column);
}

// Showing the page is what reads the directory, so rows a test wants listed must be written before
// this call.
void CommunicationCenterTest::showPage()
{
    m_page = std::make_unique<CommunicationCenter>();
    m_page->show();
}

void CommunicationCenterTest::selectCustomer(int id)
{
    // Goes by the id in column 0 and through the rows the table holds so far; in a long directory,
    // a customer further down must be scrolled to first. Selecting the row is what fills the
    // details.
    QTableView *t = view("customerTable");
    for (int row = 0; row < viewRowCount(t); ++row) {
        if (viewCell(t, row, 0).text() == QString::number(id)) {
            t->selectRow(row);
            return;
        }
    }
    // Leaves this helper, not the test that called it: the test is marked as failed and runs on.
    QFAIL("customer not listed");
}

void CommunicationCenterTest::directoryColumns()
{
    smallBook();
    m_page = std::make_unique<CommunicationCenter>();
    // Nothing is read before the page is shown.
    QCOMPARE(rows("customerTable"), 0);
    m_page->show();

    QCOMPARE(rows("customerTable"), 3);
    // The order follows the stored names: the blank one comes first, although it is shown as
    // "Unnamed Customer".
    QCOMPARE(columnTexts("customerTable", 0), QStringList({"3", "1", "2"}));
    QCOMPARE(columnTexts("customerTable", 1), QStringList({"Unnamed Customer", "Asha Traders", "Bina"}));
    QCOMPARE(columnTexts("customerTable", 2), QStringList({"70000 11111", "98450-12345", "-"}));
    // The core schema has no e-mail column.
    QCOMPARE(columnTexts("customerTable", 3), QStringList({"-", "-", "-"}));
    // Asha's 168 is her 100 plus 118 sold on credit less 50 received. Bina's advance keeps its
    // minus sign here, while the details show a due of 0 for her.
    QCOMPARE(columnTexts("customerTable", 4),
             QStringList({QString::fromUtf8("₹ 0.00"), QString::fromUtf8("₹ 168.00"),
                          QString::fromUtf8("₹ -80.00")}));
    const QList<int> align = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                              Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter};
    for (int c = 0; c < align.size(); ++c)
        QCOMPARE(viewCell(view("customerTable"), 0, c).textAlignment(), align.at(c));
    QCOMPARE(label("customerCount")->text(), QStringLiteral("3 customers"));
    QCOMPARE(label("statusLabel")->text(), QStringLiteral("Customer list loaded from Orvi-Q database."));
}

void CommunicationCenterTest::directorySearch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("ids");
    // The ids stand in directory order, so a row checks the order as well as the matches.
    QTest::newRow("blanks only are no filter") << "   " << QStringList({"3", "1", "2"});
    QTest::newRow("any letter case") << " aSHA " << QStringList({"1"});
    // Customer 2 matches by id and Asha by the 2 in 98450-12345; customer 3 has no 2 in id or
    // phone.
    QTest::newRow("the id's digits") << "2" << QStringList({"1"}) + QStringList({"2"});
    QTest::newRow("mobile digits") << "11111" << QStringList({"3"});
    // The name shown for a blank one is not what is stored, and the search goes by what is stored.
    QTest::newRow("unnamed finds nothing") << "unnamed" << QStringList();
    // Asha's number holds a dash of its own; Bina's dash is shown because she has no phone, and
    // does not match.
    QTest::newRow("the dash fallback finds nothing") << "-" << QStringList({"1"});
    QTest::newRow("across name and phone") << "traders 98450" << QStringList({"1"});
    QTest::newRow("no match") << "zzz" << QStringList();
}

void CommunicationCenterTest::directorySearch()
{
    QFETCH(QString, search);
    QFETCH(QStringList, ids);
    smallBook();
    showPage();
    // Setting the text runs the search at once, so the table can be read on the next line without
    // a wait.
    m_page->findChild<QLineEdit *>("searchCustomer")->setText(search);
    QCOMPARE(columnTexts("customerTable", 0), ids);
    // One customer is told in the singular; none reads "0 customers".
    const QString count = ids.size() == 1 ? QStringLiteral("1 customer")
                                          : QStringLiteral("%1 customers").arg(ids.size());
    QCOMPARE(label("customerCount")->text(), count);
    QCOMPARE(label("statusLabel")->text(), ids.isEmpty() ? QStringLiteral("No matching customer found.")
                                                         : QStringLiteral("Customer list loaded from Orvi-Q database."));
}

// Three failures on one page, in an order that matters: each step takes away what the one before
// still needed, first the customers table and last the connection.
void CommunicationCenterTest::directoryFailures()
{
    // An empty table.
    showPage();
    QCOMPARE(label("customerCount")->text(), QStringLiteral("0 customers"));
    QCOMPARE(label("statusLabel")->text(), QStringLiteral("No matching customer found."));

    // No customers table.
    QVERIFY(m_db->exec("DROP TABLE customers"));
    m_page->findChild<QPushButton *>("btnRefresh")->click();
    QCOMPARE(label("customerCount")->text(), QStringLiteral("0 customers"));
    QCOMPARE(label("statusLabel")->text(), QStringLiteral("customers table was not found."));

    // A closed connection.
    m_db->close();
    m_page->findChild<QPushButton *>("btnRefresh")->click();
    QCOMPARE(rows("customerTable"), 0);
    QCOMPARE(label("customerCount")->text(), QStringLiteral("Database unavailable"));
    QCOMPARE(label("statusLabel")->text(), QStringLiteral("Database connection is not available."));
    // The three failures are told in the labels alone; no prompt was raised for them.
    QCOMPARE(m_prompts->seen.size(), 0);
}

// A long directory shows the rows near the view and the count of all, reads
// on as the list is scrolled, and a customer read late is selected as any.
void CommunicationCenterTest::directoryReadAsItScrolls()
{
    // Names run against the ids: id 1 is "Customer 450" and id 450 is "Customer 001". Padding to
    // three digits makes the order of the names that of the numbers, so the first customer
    // inserted is listed last.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                       "INSERT INTO customers (name, phone, opening_balance) "
                       "SELECT 'Customer ' || printf('%03d', 451 - i), '94' || i, i FROM n"));
    showPage();
    // Rows come 200 at a time: 200, then 400, then the last 50 to make 450. The count label tells
    // 450 from the start.
    QCOMPARE(rows("customerTable"), 200);
    QCOMPARE(viewCell(view("customerTable"), 0, 1).text(), QStringLiteral("Customer 001"));
    QCOMPARE(label("customerCount")->text(), QStringLiteral("450 customers"));

    QTableView *t = view("customerTable");
    t->scrollToBottom();
    QCOMPARE(rows("customerTable"), 400);
    t->scrollToBottom();
    QCOMPARE(rows("customerTable"), 450);
    QCOMPARE(viewCell(t, 449, 1).text(), QStringLiteral("Customer 450"));
    // Id 1 stands on the last row, so it can be picked only now that the third read is done.
    selectCustomer(1);
    QCOMPARE(label("selectedCustomer")->text(), QStringLiteral("Customer 450"));

    // A search starts again from its first rows, with nothing selected.
    m_page->findChild<QLineEdit *>("searchCustomer")->setText("customer 1");
    // These are Customer 100 to Customer 199; thanks to the padding, "Customer 001" does not hold
    // "customer 1".
    QCOMPARE(rows("customerTable"), 100);
    QCOMPARE(label("customerCount")->text(), QStringLiteral("100 customers"));
    QVERIFY(noneSelected("customerTable"));
    QCOMPARE(label("selectedCustomer")->text(), QStringLiteral("Select a customer"));
}

void CommunicationCenterTest::selectionFillsTheDetails()
{
    smallBook();
    // The insert below needs the table to exist. Its company name closes the message; in tests
    // without this row the message ends with "Orvi-Q".
    QVERIFY(ensureCompanyProfileTable());
    QVERIFY(m_db->exec("INSERT INTO company_profile (id, company_name) VALUES (1, 'Sharma Kirana')"));
    showPage();
    selectCustomer(1);

    QCOMPARE(label("selectedCustomer")->text(), QStringLiteral("Asha Traders"));
    QCOMPARE(label("selectedContact")->text(), QStringLiteral("Mobile: 98450-12345   |   State: Odisha"));
    // Sales are 236 + 118 = 354, of which 118 on credit. Received is the cash sale of 236 plus the
    // receipt of 50, so 286. Due is 100 + 118 - 50 = 168.
    QCOMPARE(label("statusLabel")->text(),
             QString::fromUtf8("Sales: ₹ 354.00   |   Credit: ₹ 118.00   |   Received: ₹ 286.00   |   Due: ₹ 168.00"));
    // The later sale, of 5 April, stands above the one of 2 April.
    QCOMPARE(columnTexts("invoiceTable", 1), QStringList({"INV-2026-0002", "INV-2026-0001"}));
    QCOMPARE(columnTexts("invoiceTable", 2), QStringList({"Sugar (1)", "Rice 5kg (2)"}));
    QCOMPARE(columnTexts("paymentTable", 3), QStringList({QString::fromUtf8("₹ 50.00")}));
    const int centred = Qt::AlignCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const QList<int> invoiceAlign = {left, centred, left, right, right, right, right, centred};
    for (int c = 0; c < invoiceAlign.size(); ++c)
        QCOMPARE(viewCell(view("invoiceTable"), 0, c).textAlignment(), invoiceAlign.at(c));
    const QList<int> paymentAlign = {left, centred, centred, right};
    for (int c = 0; c < paymentAlign.size(); ++c)
        QCOMPARE(viewCell(view("paymentTable"), 0, c).textAlignment(), paymentAlign.at(c));
    // The start, a part of the middle and the end are compared, not the whole text. The receipt's
    // date is stored as 2026-04-10 and must read 10-04-2026.
    QVERIFY(preview().startsWith(QString::fromUtf8("Dear Asha Traders,\n\nTotal Sales: ₹ 354.00\n")));
    QVERIFY(preview().contains("\nPayment History\n\nDate: 10-04-2026\nReceipt No: REC-0001\n"));
    QVERIFY(preview().endsWith(QString::fromUtf8("The remaining outstanding amount is ₹ 168.00."
                                                 "\n\nRegards,\nSharma Kirana")));
    QVERIFY(sendButton()->isEnabled());

    // No phone and no state; an advance shows a due of 0.
    selectCustomer(2);
    QCOMPARE(label("selectedContact")->text(), QStringLiteral("No phone or email available."));
    QVERIFY(label("statusLabel")->text().endsWith(QString::fromUtf8("Due: ₹ 0.00")));
    QCOMPARE(rows("invoiceTable"), 0);
    QVERIFY(!sendButton()->isEnabled());

    // A blank name.
    selectCustomer(3);
    QCOMPARE(label("selectedCustomer")->text(), QStringLiteral("Unnamed Customer"));
    QVERIFY(preview().startsWith("Dear Unnamed Customer,\n\n"));
}

void CommunicationCenterTest::oddAmountsReadAsTheRowsShowThem_data()
{
    // Sales (each with its method) and receipts of one customer owing
    // nothing, as another program may have stored them.
    QTest::addColumn<QVariantList>("sales");
    // One method for each sale, matched by position, so the two lists must be equally long.
    QTest::addColumn<QStringList>("methods");
    QTest::addColumn<QVariantList>("receipts");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("message"); // lines the message holds
    QTest::addColumn<QStringList>("cards");   // the report's total sales and payments received
    // The infinity counts as nothing: sales are 50 + 100 = 150, and received is the cash sale of
    // 50. The report's payments card is 0 because it counts receipts and leaves cash sales out.
    QTest::newRow("an infinity beside two sales")
        << QVariantList{50.0, 100.0, qInf()} << QStringList{"Cash", "Credit (Udhaar)", "Cash"} << QVariantList{}
        << QString::fromUtf8("Sales: ₹ 150.00   |   Credit: ₹ 100.00   |   Received: ₹ 50.00   |   Due: ₹ 0.00")
        << QStringList{QString::fromUtf8("Total Sales: ₹ 150.00"), QString::fromUtf8("Cash Payment Received: ₹ 50.00")}
        << QStringList{QString::fromUtf8("₹ 150.00"), QString::fromUtf8("₹ 0.00")};
    // "12abc" counts as 0, and the 50 behind an em space as 50. Sales are 1000 + 0 + 50 = 1050.
    // Receipts are 0 + 50 + 25 = 75, and the cash sale of 50 makes received 125. The report's card
    // shows the 75 alone, and the report groups thousands with a comma.
    QTest::newRow("letters after a number, a number after an em space")
        << QVariantList{1000.0, QStringLiteral("12abc"), QStringLiteral("\u2003 50")}
        << QStringList{"Credit (Udhaar)", "Cash", "Cash"}
        << QVariantList{QStringLiteral("12abc"), QStringLiteral("\u2003 50"), 25.0}
        << QString::fromUtf8("Sales: ₹ 1050.00   |   Credit: ₹ 1000.00   |   Received: ₹ 125.00   |   Due: ₹ 0.00")
        << QStringList{QString::fromUtf8("Total Sales: ₹ 1050.00"), QString::fromUtf8("Cash Payment Received: ₹ 50.00")}
        << QStringList{QString::fromUtf8("₹ 1,050.00"), QString::fromUtf8("₹ 75.00")};
}

// Every figure and every line of the message is the paisa sum of the rows
// as their tables show them, each amount read by the one rule; the
// customer report reads the same rows alike.
void CommunicationCenterTest::oddAmountsReadAsTheRowsShowThem()
{
    QFETCH(QVariantList, sales);
    QFETCH(QStringList, methods);
    QFETCH(QVariantList, receipts);
    QFETCH(QString, summary);
    QFETCH(QStringList, message);
    QFETCH(QStringList, cards);
    // The rows below are inserted directly, so the amounts go in as the data gives them. The due
    // stays 0 even with a sale on credit: it does not follow from these rows.
    const int id = m_books->customer("Asha Traders", 0);
    for (int i = 0; i < sales.size(); ++i) {
        // Sale 0 becomes INV-2026-0001 of 1 April, sale 1 INV-2026-0002 of 2 April. With the
        // receipts of 20 April they fall within the dates the report is given below.
        QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                           "VALUES (?, ?, ?, ?, ?)",
                           {QStringLiteral("INV-2026-%1").arg(i + 1, 4, 10, QLatin1Char('0')), id, sales.at(i),
                            QStringLiteral("2026-04-%1").arg(i + 1, 2, 10, QLatin1Char('0')), methods.at(i)}));
    }
    for (int i = 0; i < receipts.size(); ++i) {
        QVERIFY(m_db->exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                           "payment_mode) VALUES ('2026-04-20', ?, ?, 'Customer', ?, 'Cash')",
                           {id, QStringLiteral("REC-%1").arg(i + 1), receipts.at(i)}));
    }
    showPage();
    selectCustomer(id);
    QCOMPARE(label("statusLabel")->text(), summary);
    // The line break is part of the match, so an amount with further digits behind it would not
    // pass.
    for (const QString &line : message)
        QVERIFY2(preview().contains(line + QLatin1Char('\n')), qPrintable(preview()));

    CustomerReport report;
    report.show();
    report.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(QDate(2026, 4, 1));
    report.findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(QDate(2026, 4, 30));
    report.selectCustomerById(id);
    // The cards share one object name and are told apart by position: index 1 is total sales,
    // index 2 payments received.
    const QList<QLabel *> shown = report.findChildren<QLabel *>(QStringLiteral("metricValue"));
    QCOMPARE(QStringList({shown.at(1)->text(), shown.at(2)->text()}), cards);
}

void CommunicationCenterTest::refreshClearsTheDetails()
{
    smallBook();
    showPage();
    selectCustomer(1);
    // The details must be filled first, or empty tables after the refresh would prove nothing.
    QCOMPARE(rows("invoiceTable"), 2);
    QVERIFY(sendButton()->isEnabled());

    m_page->findChild<QPushButton *>("btnRefresh")->click();
    QCOMPARE(rows("customerTable"), 3);
    QVERIFY(noneSelected("customerTable"));
    QCOMPARE(rows("invoiceTable"), 0);
    QCOMPARE(rows("paymentTable"), 0);
    QVERIFY(!sendButton()->isEnabled());
    QCOMPARE(label("selectedCustomer")->text(), QStringLiteral("Select a customer"));
    QCOMPARE(label("selectedContact")->text(), QStringLiteral("Customer contact details will appear here."));
    QCOMPARE(preview(), QStringLiteral("Select a customer to view sales, invoice and payment details."));

    // A keystroke in the search clears them too.
    selectCustomer(1);
    // Asha still matches and stays listed, yet her details go: the new search clears them, not her
    // leaving the list.
    m_page->findChild<QLineEdit *>("searchCustomer")->setText("asha");
    QCOMPARE(rows("invoiceTable"), 0);
    QVERIFY(!sendButton()->isEnabled());
}

// Every show lists the directory afresh with no customer selected, so a
// hidden page lets go of the directory, the histories and the message.
void CommunicationCenterTest::hiddenPageKeepsNoCustomer()
{
    smallBook();
    showPage();
    // "a" finds Asha and Bina and leaves out the blank name. The text stays in the field while the
    // page is hidden, so the next show must list the same two.
    m_page->findChild<QLineEdit *>("searchCustomer")->setText("a");
    const QStringList listed = columnTexts("customerTable", 1);
    QCOMPARE(listed.size(), 2);
    selectCustomer(1);
    QVERIFY(preview().startsWith("Dear Asha Traders,"));

    m_page->hide();
    QCOMPARE(rows("customerTable"), 0);
    QCOMPARE(rows("invoiceTable"), 0);
    QCOMPARE(rows("paymentTable"), 0);
    QCOMPARE(preview(), QStringLiteral("Select a customer to view sales, invoice and payment details."));

    m_page->show();
    QCOMPARE(columnTexts("customerTable", 1), listed);
    QVERIFY(noneSelected("customerTable"));
    QCOMPARE(label("selectedCustomer")->text(), QStringLiteral("Select a customer"));
    QCOMPARE(preview(), QStringLiteral("Select a customer to view sales, invoice and payment details."));
    QVERIFY(!sendButton()->isEnabled());
    selectCustomer(1);
    QCOMPARE(rows("invoiceTable"), 2);
    QVERIFY(preview().startsWith("Dear Asha Traders,"));
}

// A page left with years of a customer's history frees them after it is
// hidden; shown again and the customer picked before that ends, or after,
// it shows the same rows and message.
void CommunicationCenterTest::longHistoryLeftAndPickedAgain()
{
    smallBook();
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                       "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "SELECT printf('INV-2025-%04d', i), 1, 100, '2025-05-01', 'Credit (Udhaar)' FROM n"));
    showPage();
    selectCustomer(1);
    // The first rows; the rest are read as the table scrolls.
    const QStringList numbers = columnTexts("invoiceTable", 1);
    QCOMPARE(numbers.size(), 200);
    // The closing lines come with the last part, so once they are there the message is whole and
    // can be kept for comparison.
    QTRY_VERIFY(preview().endsWith("\n\nRegards,\nOrvi-Q"));
    const QString message = preview();

    // Milliseconds between leaving and coming back. With 0 the customer is picked again almost at
    // once, with 200 the freeing has had time to run; both must lead to the same rows and message.
    for (int wait : {0, 200}) {
        // Left while the message is still coming in parts.
        m_page->hide();
        m_page->show();
        selectCustomer(1);
        m_page->hide();
        QCOMPARE(rows("invoiceTable"), 0);
        QCOMPARE(rows("paymentTable"), 0);
        QCOMPARE(preview(), QStringLiteral("Select a customer to view sales, invoice and payment details."));
        QTest::qWait(wait);
        m_page->show();
        // Showing the page brings no history back by itself; a customer has to be picked first.
        QCOMPARE(rows("invoiceTable"), 0);
        selectCustomer(1);
        QCOMPARE(columnTexts("invoiceTable", 1), numbers);
        QCOMPARE(columnTexts("paymentTable", 1), QStringList{QStringLiteral("REC-0001")});
        QTRY_COMPARE(preview(), message);
    }
}

// Years of sales make a message the preview takes in parts: it ends up whole,
// line for line, and a customer picked while parts are pending shows only
// that customer's message.
void CommunicationCenterTest::longMessageReachesThePreviewWhole()
{
    smallBook();
    // A thousand sales, and an item line for each from the next insert, all for customer 1.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                       "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "SELECT printf('INV-2025-%04d', i), 1, 100, '2025-05-01', 'Credit (Udhaar)' FROM n"));
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                       "INSERT INTO invoice_items_history (invoice_no, product_name, qty, rate, total_amount) "
                       "SELECT printf('INV-2025-%04d', i), 'Tea ' || i, 1, 100, 100 FROM n"));
    // The expected text is composed from a whole read with the program's own functions, so the
    // test asks whether the parts add up to it, not how a message is worded.
    CustomerMessage m;
    m.name = QStringLiteral("Asha Traders");
    m.figures = loadCustomerFigures(1);
    m.invoices = loadInvoiceHistory(1);
    m.payments = loadPaymentHistory(1);
    m.company = greetingCompanyName();
    const QString whole = composeCustomerMessage(m);

    showPage();
    selectCustomer(1);
    // Read straight after the pick. A preview that was already whole would leave the joining of
    // parts untested.
    QVERIFY2(preview().size() < whole.size(), "the message should be long enough to come in parts");
    QTRY_COMPARE(preview(), whole);
    const QTextDocument *document = m_page->findChild<QPlainTextEdit *>("whatsAppPreview")->document();
    // Parts added to the document must not be kept as undo steps.
    QVERIFY(!document->isUndoAvailable());
    // Copied from the preview, the message comes out line for line.
    QTextCursor all(const_cast<QTextDocument *>(document));
    all.select(QTextCursor::Document);
    QCOMPARE(all.selection().toPlainText(), whole);
    // It shows its lines as the message's own text shows them.
    auto *shown = m_page->findChild<QPlainTextEdit *>("whatsAppPreview");
    QPlainTextEdit plain;
    // This editor is not a child of the page, so it is given the page's sheet, and the object name
    // in case a selector goes by it. The size must match too, or the two images could not be
    // equal.
    plain.setObjectName(shown->objectName());
    plain.setStyleSheet(m_page->styleSheet());
    plain.setReadOnly(true);
    plain.resize(shown->size());
    plain.setPlainText(whole);
    plain.show();
    QApplication::processEvents();
    QCOMPARE(shown->viewport()->grab().toImage(), plain.viewport()->grab().toImage());

    // Picked one after another without a wait, so parts of customer 1's message can still be
    // pending when customer 3 is chosen.
    selectCustomer(2);
    selectCustomer(1);
    selectCustomer(3);
    // Gives a late part time to arrive, so that the checks below would see it.
    QTest::qWait(200);
    QVERIFY(preview().startsWith("Dear Unnamed Customer,\n\n"));
    QVERIFY(!preview().contains("INV-2025-"));
    QVERIFY(preview().endsWith("\n\nRegards,\nOrvi-Q"));
}

void CommunicationCenterTest::historyReadAsItScrolls_data()
{
    QTest::addColumn<bool>("oddNumber");
    QTest::newRow("years of sales") << false;
    // The oldest sale's number holds a tab: the history is read by its own
    // statements, whole.
    QTest::newRow("a number the parts cannot read") << true;
}

// Years of sales: the tables show their first rows and the rest as they
// are scrolled, and the figures and the message are those of the whole
// read.
void CommunicationCenterTest::historyReadAsItScrolls()
{
#ifndef ORVIQ_SHARED_SQLITE
    QSKIP("Without the book's own connection a history is read whole.");
#endif
    QFETCH(bool, oddNumber);
    smallBook();
    // Sale 100, for example, is dated 2025-05-01 (1 + 100 % 12 = 5), is on credit (100 % 3 = 1)
    // and comes to 133.33 and a fraction. Thirds leave more than two decimals, so the figures also
    // test the rounding.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                       "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "SELECT printf('INV-2025-%04d', i), 1, 100 + i / 3.0, printf('2025-%02d-01', 1 + i % 12), "
                       "CASE i % 3 WHEN 0 THEN 'Cash' WHEN 1 THEN 'Credit (Udhaar)' ELSE 'UPI' END FROM n"));
    // One "Tea" line for each sale and a "Gum" line more for each fourth: sale 100 has two items,
    // sale 101 has one. The items column must join them as the whole read does.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                       "INSERT INTO invoice_items_history (invoice_no, product_name, qty, rate, total_amount, "
                       "gst_amount) SELECT printf('INV-2025-%04d', i), 'Tea ' || i, 1, 100, 100, i / 7.0 FROM n "
                       "UNION ALL SELECT printf('INV-2025-%04d', i), 'Gum', 2, 5, 10, 0.9 FROM n WHERE i % 4 = 0"));
    // The party type in lower case counts as well: these 300 and smallBook's receipt make the 301
    // checked below.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode) "
                       "SELECT printf('2025-%02d-02', 1 + i % 12), 1, 'REC-' || i, 'customer', i, 'Cash' FROM n"));
    // Dated before the others, the changed sale stands last in the list, far beyond the first 200
    // rows.
    if (oddNumber)
        QVERIFY(m_db->exec("UPDATE sales_ledgers SET invoice_no = invoice_no || char(9), date = '2024-01-01' "
                           "WHERE invoice_no = 'INV-2025-0100'"));

    CustomerMessage m;
    m.name = QStringLiteral("Asha Traders");
    // The whole read, which the tables and the message must match however they were filled.
    m.invoices = loadInvoiceHistory(1);
    m.payments = loadPaymentHistory(1);
    m.figures = loadCustomerFigures(1);
    m.company = greetingCompanyName();
    // The 2500 inserted above and the two sales of smallBook.
    QCOMPARE(m.invoices.size(), 2502);
    QCOMPARE(m.payments.size(), 301);
    QStringList numbers;
    QStringList items;
    for (const InvoiceHistoryRow &r : std::as_const(m.invoices)) {
        numbers << r.cell(1);
        items << r.cell(2);
    }
    QStringList receipts;
    for (const PaymentHistoryRow &r : std::as_const(m.payments))
        receipts << r.cell(1);

    showPage();
    selectCustomer(1);
    QCOMPARE(rows("invoiceTable"), 200);
    QCOMPARE(rows("paymentTable"), 200);
    // The first 200 rows are the two sales of 2026 and 198 of the 208 dated 2025-12-01. The first
    // read thus ends among sales of one day, and their order must be that of the whole read, or
    // rows would be repeated or lost at the join.
    QCOMPARE(columnTexts("invoiceTable", 1), numbers.mid(0, 200));
    QCOMPARE(label("statusLabel")->text(), customerSummaryLine(m.figures));
    // More is still to come, but what the preview holds at once must already be the true
    // beginning.
    QVERIFY(preview().startsWith(composeCustomerMessage(m).left(2000)));
    QTableView *sales = view("invoiceTable");
    sales->scrollToBottom();
    // How many rows one scroll adds is left open; they must be the next ones in order.
    QVERIFY(rows("invoiceTable") > 200);
    QCOMPARE(columnTexts("invoiceTable", 1), numbers.mid(0, rows("invoiceTable")));

    QTRY_COMPARE(preview(), composeCustomerMessage(m));
    QCOMPARE(label("statusLabel")->text(), customerSummaryLine(m.figures));
    // The limit ends the loop even if the model went on offering rows; the comparison below would
    // then fail. At 200 rows a read, 2502 rows take 12 reads after the first, well within 20.
    for (int scrolls = 0; scrolls < 20 && sales->model()->canFetchMore(QModelIndex()); ++scrolls)
        sales->scrollToBottom();
    QCOMPARE(columnTexts("invoiceTable", 1), numbers);
    QCOMPARE(columnTexts("invoiceTable", 2), items);
    QTableView *paid = view("paymentTable");
    for (int scrolls = 0; scrolls < 20 && paid->model()->canFetchMore(QModelIndex()); ++scrolls)
        paid->scrollToBottom();
    QCOMPARE(columnTexts("paymentTable", 1), receipts);

    // Left with every row read, and again while the message still comes in
    // parts; picked again, the same first rows and message.
    for (int left = 0; left < 2; ++left) {
        m_page->hide();
        QCOMPARE(rows("invoiceTable"), 0);
        m_page->show();
        selectCustomer(1);
        QCOMPARE(rows("invoiceTable"), 200);
    }
    QCOMPARE(columnTexts("invoiceTable", 1), numbers.mid(0, 200));
    QTRY_COMPARE(preview(), composeCustomerMessage(m));

    // Sent right after the pick, the whole message goes, with fresh figures.
    m_page->hide();
    m_page->show();
    selectCustomer(1);
    // Clicked without waiting for the preview, so the link has to carry more than the preview may
    // show at this moment.
    sendButton()->click();
    QCOMPARE(m_desktop->opened.size(), 1);
    m.figures = loadCustomerFigures(1);
    QCOMPARE(QUrlQuery(m_desktop->opened.last()).queryItemValue("text", QUrl::FullyDecoded),
             composeCustomerMessage(m));
}

void CommunicationCenterTest::sendNumbers_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("number"); // empty: refused as invalid
    // The digits are 9845012345, ten of them, so 91 is put in front.
    QTest::newRow("ten digits with a dash") << "98450-12345" << "919845012345";
    // Twelve digits that already begin with 91: the plus and the blanks go, and nothing is added.
    QTest::newRow("plus and country code") << "+91 98450 12345" << "919845012345";
    // Eleven digits: they are not taken for a bare ten-digit number, so no 91 is added and the 0
    // is kept.
    QTest::newRow("a leading 0 stays") << "098450 12345" << "09845012345";
    // The same number as in the first row; its digits must be turned into 0 to 9 before the link
    // is made.
    QTest::newRow("Devanagari digits") << QString::fromUtf8("९८४५०-१२३४५") << "919845012345";
    QTest::newRow("five digits") << "12345" << "";
    QTest::newRow("letters only") << "not given" << "";
}

void CommunicationCenterTest::sendNumbers()
{
    QFETCH(QString, phone);
    QFETCH(QString, number);
    const int id = m_books->customer("Asha", 0, 0, phone);
    showPage();
    selectCustomer(id);
    // A phone without digits still enables the button; sending refuses it.
    QVERIFY(sendButton()->isEnabled());
    sendButton()->click();
    // A refusal is one warning and no link. A row with a number must show the opposite: no prompt
    // and one link.
    if (number.isEmpty()) {
        QVERIFY(m_desktop->opened.isEmpty());
        QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
        QCOMPARE(m_prompts->last().title, QStringLiteral("WhatsApp"));
        QCOMPARE(m_prompts->last().text, QStringLiteral("The selected customer's mobile number is invalid."));
        return;
    }
    QCOMPARE(m_prompts->seen.size(), 0);
    QCOMPARE(m_desktop->opened.size(), 1);
    QCOMPARE(m_desktop->opened.first().path(), QLatin1Char('/') + number);
}

void CommunicationCenterTest::sendWithoutPhone()
{
    // Blanks alone count as no phone and disable the button, while text without digits leaves it
    // enabled.
    const int id = m_books->customer("Asha", 0, 0, "   ");
    showPage();
    selectCustomer(id);
    QVERIFY(!sendButton()->isEnabled());
    // Clicked anyway (the slot alone): the page says why and opens nothing.
    QMetaObject::invokeMethod(m_page.get(), "sendWhatsApp");
    QCOMPARE(m_prompts->last().text, QStringLiteral("Selected customer does not have a mobile number."));
    QVERIFY(m_desktop->opened.isEmpty());
}

void CommunicationCenterTest::sendLinkAndOutcome()
{
    // The ampersand is there for the link: left as it is, it would end the text parameter and cut
    // the message off after "Dear R".
    const int id = m_books->customer("R&K Stores", 0, 0, "98450 12345");
    showPage();
    selectCustomer(id);

    // A browser that does not open: a warning, and the status stays.
    m_desktop->succeed = false;
    const QString before = label("statusLabel")->text();
    sendButton()->click();
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    QCOMPARE(m_prompts->last().text, QStringLiteral("Unable to open WhatsApp in the default browser."));
    QCOMPARE(label("statusLabel")->text(), before);

    m_desktop->succeed = true;
    sendButton()->click();
    // Two, because the attempt that failed was recorded as well.
    QCOMPARE(m_desktop->opened.size(), 2);
    const QString link = m_desktop->opened.last().toString(QUrl::FullyEncoded);
    // Fully encoded, a blank is %20, a line break %0A and the ampersand %26. The ten digits of the
    // phone have 91 in front.
    QVERIFY2(link.contains("/919845012345?text=Dear%20R%26K%20Stores%2C%0A%0ATotal%20Sales%3A%20"), qPrintable(link));
    // The whole message travels, decoded as composed.
    QCOMPARE(QUrlQuery(m_desktop->opened.last()).queryItemValue("text", QUrl::FullyDecoded), preview());
    QCOMPARE(label("statusLabel")->text(), QStringLiteral("WhatsApp message opened for the selected customer."));
    // Still the warning of the failed attempt; the one that succeeded adds none.
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
}

QTEST_MAIN(CommunicationCenterTest)
#include "tst_communicationcenter.moc"
