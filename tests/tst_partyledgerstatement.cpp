/*
 * Runs the party ledger page as a live widget over a database made anew for each test and checks
 * what its labels, party picker, table and message boxes show. A test writes its parties and
 * movements with the fixture's helpers, shows the page, picks a party by its entry text, fetches a
 * period by a click and reads the widgets back by object name. The clock and the first records
 * have to be in place before the page is shown, as the page reads both then. Long ledgers and long
 * party lists are held against the same data read directly in one go. Several tests hide the page,
 * write to the book and show it again, to tell what is read anew from what stays as fetched.
 */
#include "ledgerfixture.h"
#include "core/clock.h"
#include "core/combolistmodel.h"
#include "books/money.h"
#include "payments/partyledger.h"
#include "payments/partyledgerstatement.h"
#include "payments/partyledgertablemodel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

// The party ledger page as the shop owner uses it: pick a party, fetch the
// period, read the table, the figures and the card, and open a reminder.
class PartyLedgerStatementTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these two around each test function, and again for each row of a data-driven
    // one, so no row sees the records, prompts or page of the row before it.
    void init();
    void cleanup();

    void emptyBookShowsThePlaceholderCard();
    void customersThenSuppliersByName();
    void customerLedgerForJanuary();
    void supplierReminderNamesTheLedgerClosing();
    void reshowKeepsPartyAndLedger();
    void removedPartyFallsBackToPlaceholder();
    // Qt Test pairs a slot with the one of the same name ending in _data, and runs it once for
    // each row that one adds. Renaming one of the pair alone breaks the link.
    void cardColours_data();
    void cardColours();
    void defaultPeriod_data();
    void defaultPeriod();
    void fetchRefusals();
    void customerReminderLink();
    void reminderRefusals_data();
    void reminderRefusals();
    void failedOpenWarns();
    void longLedgerReadsItsRowsAsScrolled();
    void hiddenLedgerKeepsTheBookAsFetched();
    void hidingReadsTheRest();
    void editWhileAwayLeavesTheLedgerAsFetched_data();
    void editWhileAwayLeavesTheLedgerAsFetched();
    void pickerAsWideAsItsEntriesMeasured_data();
    void pickerAsWideAsItsEntriesMeasured();
    void pickerMeasuredAgainWhenRestyled();
    void partyListKeptWhileTheBookIsUnchanged();
    void partyListReadAgainAfterAWrite_data();
    void partyListReadAgainAfterAWrite();
    void longPartyListAsTheWholeRead_data();
    void longPartyListAsTheWholeRead();

private:
    // Looks a widget up by its object name on each call. It needs a page, so showPage() comes
    // first, and findChild gives null for an unknown name or another type, which the callers below
    // use without a check. Renaming a widget in the page therefore means renaming it here too.
    template<typename T> T *w(const char *name) const { return m_page->findChild<T *>(QLatin1String(name)); }
    QString text(const char *label) const { return w<QLabel>(label)->text(); }
    // The model is asked of the view each time and not kept, so the helpers below still read the
    // right rows should the page give its table another model.
    QAbstractItemModel *ledger() const { return w<QTableView>("tableLedger")->model(); }
    int rowCount() const { return ledger()->rowCount(); }
    // Columns as the tests read them: 0 date, 1 number, 2 particulars, 3 debit, 4 credit, 5 mode,
    // 6 running balance. Row 0 is the opening balance, so the first movement is row 1.
    QString cell(int row, int column) const { return ledger()->index(row, column).data().toString(); }
    // A cell with no brush of its own gives a default QBrush, whose colour is black, so a match
    // with red or green shows that the model did set one.
    QColor foreground(int row, int column) const
    {
        return ledger()->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    void showPage();
    bool pick(const QString &entryText);
    void fetch(const QDate &from, const QDate &to);
    void scrollToTheEnd();
    QStringList partyEntries() const;

    // Members are destroyed in reverse order, so the page goes before the prompts and the database
    // even when cleanup() has not run. Keep m_page last.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<PartyLedgerStatement> m_page;
};

void PartyLedgerStatementTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    // A fixed today, 28 February 2026, keeps default dates the same on whatever day the tests run.
    // The page is not made here, as tests still have to fill the book or move the clock.
    Clock::setNow(QDateTime(QDate(2026, 2, 28), QTime(10, 0)));
}

void PartyLedgerStatementTest::cleanup()
{
    // The page goes first, while the database and prompts it works with are still there. The
    // database goes last.
    m_page.reset();
    Clock::reset();
    m_prompts.reset();
    m_db.reset();
}

void PartyLedgerStatementTest::showPage()
{
    // Made on the first call only. A later call shows the same page again, with the state it kept.
    if (!m_page)
        m_page = std::make_unique<PartyLedgerStatement>();
    m_page->show();
}

bool PartyLedgerStatementTest::pick(const QString &entryText)
{
    // Finds the entry by its exact, case-sensitive text, prefix and double spaces included. An
    // unknown entry gives false and leaves the picker alone, so callers wrap this in QVERIFY. The
    // page answers the index change within the call, and its labels can be read straight after.
    QComboBox *combo = w<QComboBox>("cmbParty");
    const int index = combo->findText(entryText);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

void PartyLedgerStatementTest::fetch(const QDate &from, const QDate &to)
{
    // Both dates are set before the click, and click() returns only when the slots connected to it
    // have run, so results and warnings are there on return. The order of the dates is not
    // checked, which lets a test ask for a period that ends before it starts.
    w<QDateEdit>("dateFrom")->setDate(from);
    w<QDateEdit>("dateTo")->setDate(to);
    w<QPushButton>("btnFetchLedger")->click();
}

// Scrolled to the end as a person would, the view reading the rows it reaches.
void PartyLedgerStatementTest::scrollToTheEnd()
{
    QTableView *view = w<QTableView>("tableLedger");
    // The limit of 20 passes makes a model that never runs out of rows end in a failed row count
    // later on and not in an endless loop. Events are processed on each pass because the view puts
    // off part of its layout and row fetching until then.
    for (int i = 0; i < 20 && ledger()->canFetchMore(QModelIndex()); ++i) {
        view->scrollToBottom();
        QCoreApplication::processEvents();
    }
}

QStringList PartyLedgerStatementTest::partyEntries() const
{
    QComboBox *combo = w<QComboBox>("cmbParty");
    QStringList entries;
    // Text and key are joined as "text=key", so one list comparison covers the order, the wording
    // and the stored key of each entry.
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
    return entries;
}

void PartyLedgerStatementTest::emptyBookShowsThePlaceholderCard()
{
    // With no parties the picker still has one entry, whose key is none_0, and the page answers -1
    // for the selected id. The table has its seven columns before any fetch.
    showPage();
    QComboBox *combo = w<QComboBox>("cmbParty");
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("Select Customer / Supplier"));
    QCOMPARE(combo->itemData(0).toString(), QStringLiteral("none_0"));
    QCOMPARE(text("lblPartyName"), QStringLiteral("No party selected"));
    QCOMPARE(text("lblPartyType"), QStringLiteral("Select a customer or supplier"));
    QCOMPARE(text("txtPartyPhone"), QString());
    QCOMPARE(text("txtCurrentBalance"), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblPartyBalanceStatus"), QStringLiteral("Waiting for party selection"));
    QCOMPARE(m_page->selectedPartyId(), -1);
    QCOMPARE(ledger()->columnCount(), 7);
}

void PartyLedgerStatementTest::customersThenSuppliersByName()
{
    // The parties are stored out of order and with the two kinds mixed, so the order expected
    // below can't come from the order of insertion.
    ledgerSupplier(*m_db, "zenith supply", 0);
    ledgerCustomer(*m_db, "mohan", 0);
    ledgerSupplier(*m_db, "Apex Mills", 0);
    ledgerCustomer(*m_db, "  ", 0);
    const int anil = ledgerCustomer(*m_db, "Anil", 0);
    showPage();
    QComboBox *combo = w<QComboBox>("cmbParty");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    // The blank name is sorted as stored and not as shown: "Unnamed Customer" would stand after
    // Anil and mohan, yet it comes first.
    QCOMPARE(entries, QStringList({"Select Customer / Supplier", "Customer  •  Unnamed Customer",
                                   "Customer  •  Anil", "Customer  •  mohan", "Supplier  •  Apex Mills",
                                   "Supplier  •  zenith supply"}));
    // Entry 0 is the placeholder and 1 the unnamed customer, so Anil is 2 and the first supplier
    // is 4. The key holds the kind and the row id, which keeps a customer and a supplier with the
    // same id apart.
    QCOMPARE(combo->itemData(2).toString(), QStringLiteral("cust_%1").arg(anil));
    QVERIFY(combo->itemData(4).toString().startsWith("supp_"));
}

void PartyLedgerStatementTest::customerLedgerForJanuary()
{
    // The stored balance is today's, and the opening is worked back from it. January adds 900 in
    // debit and takes off 320 + 120 + 60 = 500 in credit, a net of 400, so 1,650 now means 1,250
    // at the start.
    const int c = ledgerCustomer(*m_db, "Ramesh Traders", 1650.0, "98111 22334");
    ledgerReceipt(*m_db, c, "2026-01-05", 320.0, "Cash");
    ledgerSale(*m_db, c, "2026-01-12", 900.0, "Credit (Udhaar)", "INV-2026-0001");
    ledgerSale(*m_db, c, "2026-01-14", 450.0, "Bank / UPI / Online", "INV-2026-0002");
    ledgerCreditNote(*m_db, c, "INV-2026-0001", "2026-01-20", 120.0);
    ledgerCreditNote(*m_db, c, "INV-2026-0001", "2026-01-25", 60.0);

    showPage();
    QVERIFY(pick("Customer  •  Ramesh Traders"));
    QCOMPARE(text("lblLedgerStatus"), QStringLiteral("Select the date range and click Fetch Ledger."));
    fetch(QDate(2026, 1, 1), QDate(2026, 1, 31));
    QCOMPARE(m_prompts->seen.size(), 0);

    QCOMPARE(rowCount(), 5);
    QCOMPARE(cell(0, 0), QStringLiteral("2026-01-01"));
    QCOMPARE(cell(0, 1), QStringLiteral("OPENING"));
    QCOMPARE(cell(0, 2), QStringLiteral("Opening Balance"));
    QCOMPARE(cell(0, 3), QStringLiteral("-"));
    QCOMPARE(cell(0, 6), QStringLiteral("₹ 1,250.00"));
    const QStringList dates = {cell(1, 0), cell(2, 0), cell(3, 0), cell(4, 0)};
    QCOMPARE(dates, QStringList({"2026-01-05", "2026-01-12", "2026-01-20", "2026-01-25"}));
    const QStringList running = {cell(1, 6), cell(2, 6), cell(3, 6), cell(4, 6)};
    // Each figure is the one before plus debit less credit: 1,250 - 320 = 930, + 900 = 1,830, -
    // 120 = 1,710, - 60 = 1,650. The last must equal the closing balance.
    QCOMPARE(running, QStringList({"₹ 930.00", "₹ 1,830.00", "₹ 1,710.00", "₹ 1,650.00"}));
    // The receipt row: number, particulars, credit, mode; the sale row: debit and its method.
    QCOMPARE(cell(1, 1), QStringLiteral("REC-0001"));
    QCOMPARE(cell(1, 2), QStringLiteral("Payment Received - Received from Customer"));
    QCOMPARE(cell(1, 3), QStringLiteral("-"));
    QCOMPARE(cell(1, 4), QStringLiteral("₹ 320.00"));
    QCOMPARE(cell(2, 3), QStringLiteral("₹ 900.00"));
    QCOMPARE(cell(2, 5), QStringLiteral("Credit (Udhaar)"));
    QCOMPARE(foreground(2, 3), QColor("#dc2626"));
    QCOMPARE(foreground(1, 4), QColor("#059669"));
    QCOMPARE(cell(4, 5), QStringLiteral("Credit Note"));
    // A sale paid by bank leaves the customer owing nothing more, so it is neither a row nor part
    // of the totals. Counted as a debit, its 450 would push the opening down to 800.
    for (int r = 0; r < rowCount(); ++r)
        QVERIFY2(cell(r, 1) != "INV-2026-0002", "the bank sale is not listed");

    QCOMPARE(text("lblOpeningBalance"), QStringLiteral("₹ 1,250.00"));
    QCOMPARE(text("lblTotalDebit"), QStringLiteral("₹ 900.00"));
    QCOMPARE(text("lblTotalCredit"), QStringLiteral("₹ 500.00"));
    QCOMPARE(text("lblClosingBalance"), QStringLiteral("₹ 1,650.00"));
    QCOMPARE(text("lblTransactionCount"), QStringLiteral("4 Transactions"));
    QCOMPARE(text("lblLedgerStatus"),
             QStringLiteral("Customer ledger generated • 4 transactions • 01 Jan 2026 to 31 Jan 2026"));
    QCOMPARE(text("txtCurrentBalance"), QStringLiteral("₹ 1,650.00"));
    QCOMPARE(text("lblPartyBalanceStatus"), QStringLiteral("Outstanding receivable"));
    QVERIFY(w<QLabel>("txtCurrentBalance")->styleSheet().contains("#dc2626"));

    // Another party clears the ledger and its figures.
    QVERIFY(pick("Select Customer / Supplier"));
    // Not even the opening row stays when the party changes, so a ledger never stands under the
    // name of another party picked by the user.
    QCOMPARE(rowCount(), 0);
    QCOMPARE(text("lblTransactionCount"), QStringLiteral("0 Transactions"));
    QCOMPARE(text("lblClosingBalance"), QStringLiteral("₹ 0.00"));
    // The placeholder keeps the avatar letter and the last colour.
    QCOMPARE(text("partyAvatar"), QStringLiteral("C"));
    QVERIFY(w<QLabel>("txtCurrentBalance")->styleSheet().contains("#dc2626"));
}

void PartyLedgerStatementTest::supplierReminderNamesTheLedgerClosing()
{
    // For a supplier, credit raises what is owed. The bills add 2,000, then 800 - 800 = 0, then
    // 1,100 - 350 = 750; the payment and the debit note take off 1,250 and 100. The net is 1,400,
    // so a stored 1,700 gives an opening of 300.
    const int s = ledgerSupplier(*m_db, "Shree Wholesale", 1700.0, "98765-43210");
    ledgerBill(*m_db, s, "M001", "2026-02-03", 2000.0, 0.0, "Credit (Udhaar)");
    ledgerBill(*m_db, s, "M002", "2026-02-06", 800.0, 800.0, "Cash");
    ledgerBill(*m_db, s, "M003", "2026-02-10", 1100.0, 350.0, "Credit (Udhaar)");
    ledgerSupplierPayment(*m_db, s, "2026-02-15", 1250.0);
    ledgerDebitNote(*m_db, s, "M001", "2026-02-20", 100.0);

    showPage();
    QVERIFY(pick("Supplier  •  Shree Wholesale"));
    QCOMPARE(text("lblPartyType"), QStringLiteral("Supplier Ledger"));
    QCOMPARE(text("partyAvatar"), QStringLiteral("S"));
    fetch(QDate(2026, 2, 1), QDate(2026, 2, 28));
    QCOMPARE(text("lblOpeningBalance"), QStringLiteral("₹ 300.00"));
    QCOMPARE(text("lblClosingBalance"), QStringLiteral("₹ 1,700.00"));
    // Five records make five transactions: a bill with money paid on it stays one row, holding
    // both a debit and a credit.
    QCOMPARE(text("lblTransactionCount"), QStringLiteral("5 Transactions"));
    QCOMPARE(text("lblPartyBalanceStatus"), QStringLiteral("Outstanding payable"));
    QCOMPARE(cell(2, 3), QStringLiteral("₹ 800.00")); // paid with the cash bill
    QCOMPARE(cell(2, 4), QStringLiteral("₹ 800.00"));
    // The first bill had nothing paid on it, so its debit cell is a dash and not a zero amount.
    QCOMPARE(cell(1, 3), QStringLiteral("-"));

    // A period ending before today: the card names the ledger's closing.
    fetch(QDate(2026, 2, 1), QDate(2026, 2, 9));
    // Opening 300, plus the bill of 2,000, plus the cash bill that cancels itself, gives 2,300,
    // while the stored balance is still 1,700.
    QCOMPARE(text("txtCurrentBalance"), QStringLiteral("₹ 2,300.00"));

    RecordingDesktop desktop;
    // The full month is fetched again, which brings the closing back to 1,700.00, the amount the
    // message has to name.
    fetch(QDate(2026, 2, 1), QDate(2026, 2, 28));
    w<QPushButton>("btnSendWhatsAppReminder")->click();
    QCOMPARE(desktop.opened.size(), 1);
    // The query value is decoded in full, so line breaks, asterisks and the rupee sign can be
    // compared as plain text. The encoded form is checked in customerReminderLink().
    const QString message = QUrlQuery(desktop.opened.first()).queryItemValue("text", QUrl::FullyDecoded);
    QCOMPARE(message, QStringLiteral("Namaste *Shree Wholesale*,\n\nAapke account ka current payable balance "
                                     "*₹ 1,700.00* hai.\n\nKripya account settlement ke liye sampark karein."
                                     "\n\n_Generated via Orvi-Q Accounting Software_"));
    // The hyphen is dropped and 91 is put before the ten digits: 98765-43210 becomes 919876543210.
    QCOMPARE(desktop.opened.first().path(), QStringLiteral("/919876543210"));
}

void PartyLedgerStatementTest::reshowKeepsPartyAndLedger()
{
    const int c = ledgerCustomer(*m_db, "Keep Me", 400.0);
    ledgerSale(*m_db, c, "2026-02-10", 400.0);
    showPage();
    QVERIFY(pick("Customer  •  Keep Me"));
    // The stored 400 comes wholly from the sale of 10 February. A period ending on the 5th has
    // nothing but its opening row, at 0.00, and the card says settled.
    fetch(QDate(2026, 2, 1), QDate(2026, 2, 5)); // closing 0.00 before the sale
    QCOMPARE(text("lblPartyBalanceStatus"), QStringLiteral("Account settled"));
    QCOMPARE(rowCount(), 1);

    ledgerCustomer(*m_db, "Added Elsewhere", 0);
    m_page->hide();
    m_page->show();
    QCOMPARE(w<QComboBox>("cmbParty")->currentText(), QStringLiteral("Customer  •  Keep Me"));
    // The new customer sorts before "Keep Me" and takes entry 1, moving the picked party from 1 to
    // 2. The choice has to be kept by party, as keeping the index would now select someone else.
    QCOMPARE(w<QComboBox>("cmbParty")->findText("Customer  •  Added Elsewhere"), 1);
    QCOMPARE(rowCount(), 1);
    QCOMPARE(text("lblLedgerStatus").left(25), QStringLiteral("Customer ledger generated"));
    // The card reads the stored balance again.
    QCOMPARE(text("txtCurrentBalance"), QStringLiteral("₹ 400.00"));
    QCOMPARE(text("lblPartyBalanceStatus"), QStringLiteral("Outstanding receivable"));
}

void PartyLedgerStatementTest::removedPartyFallsBackToPlaceholder()
{
    const int c = ledgerCustomer(*m_db, "Gone Soon", 100.0);
    showPage();
    QVERIFY(pick("Customer  •  Gone Soon"));
    fetch(QDate(2026, 2, 1), QDate(2026, 2, 28));
    // Deleted behind the page's back while it is showing; the page finds out when it is next
    // shown. The picker and card then fall back, but the rows already fetched are left alone,
    // unlike when the user picks the placeholder.
    m_db->exec("DELETE FROM customers WHERE id = ?", {c});
    m_page->hide();
    m_page->show();
    QCOMPARE(w<QComboBox>("cmbParty")->currentIndex(), 0);
    QCOMPARE(text("lblPartyName"), QStringLiteral("No party selected"));
    QCOMPARE(rowCount(), 1); // the ledger stays
}

void PartyLedgerStatementTest::cardColours_data()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("status");
    QTest::newRow("0.00008") << true << 0.00008 << "#64748b" << "No opening balance";
    // Under half a paisa the stored balance reads 0.00.
    QTest::newRow("0.0049") << true << 0.0049 << "#64748b" << "No opening balance";
    // Half a paisa rounds up to 0.01 and so counts as owed, while 0.0049 rounds to nothing. The
    // two rows mark both sides of that limit.
    QTest::newRow("0.005") << true << 0.005 << "#dc2626" << "Outstanding receivable";
    QTest::newRow("supplier -12") << false << -12.0 << "#059669" << "Advance balance";
}

void PartyLedgerStatementTest::cardColours()
{
    QFETCH(bool, customer);
    QFETCH(double, balance);
    QFETCH(QString, colour);
    QFETCH(QString, status);
    if (customer)
        ledgerCustomer(*m_db, "Card Party", balance);
    else
        ledgerSupplier(*m_db, "Card Party", balance);
    showPage();
    QVERIFY(pick(customer ? "Customer  •  Card Party" : "Supplier  •  Card Party"));
    // Read before any fetch, so a zero balance says "No opening balance" here. After a fetch that
    // closes at zero the same label says "Account settled", as in reshowKeepsPartyAndLedger().
    QCOMPARE(text("lblPartyBalanceStatus"), status);
    QCOMPARE(w<QLabel>("txtCurrentBalance")->styleSheet(),
             QStringLiteral("color:%1; font-size:20px; font-weight:800;").arg(colour));
    QCOMPARE(text("txtPartyPhone"), QStringLiteral("Not available"));
}

void PartyLedgerStatementTest::defaultPeriod_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    // The period starts on the latest 1 April that is not after today. In February 2026 that is 1
    // April 2025; on 1 April 2026 it is the day itself, giving a period of one day.
    QTest::newRow("10 Feb 2026") << QDate(2026, 2, 10) << QDate(2025, 4, 1);
    QTest::newRow("1 Apr 2026") << QDate(2026, 4, 1) << QDate(2026, 4, 1);
}

void PartyLedgerStatementTest::defaultPeriod()
{
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    // Replaces the time set in init(). It has to come before showPage(), since the dates are
    // filled in from the clock by the time the page is up.
    Clock::setNow(QDateTime(today, QTime(9, 0)));
    showPage();
    QCOMPARE(w<QDateEdit>("dateFrom")->date(), from);
    QCOMPARE(w<QDateEdit>("dateTo")->date(), today);
}

void PartyLedgerStatementTest::fetchRefusals()
{
    const int c = ledgerCustomer(*m_db, "Refused", 50.0);
    ledgerSale(*m_db, c, "2026-02-02", 50.0);
    showPage();
    // One click, one build: exactly one warning for the placeholder.
    w<QPushButton>("btnFetchLedger")->click();
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Party Required"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Please select a Customer or Supplier first."));

    QVERIFY(pick("Customer  •  Refused"));
    fetch(QDate(2026, 2, 1), QDate(2026, 2, 28));
    QCOMPARE(rowCount(), 2);
    // The prompts pile up in seen, so it is emptied before each step that counts them.
    m_prompts->clear();
    fetch(QDate(2026, 2, 11), QDate(2026, 2, 10));
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Invalid Date Range"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("From Date cannot be greater than To Date."));
    QCOMPARE(rowCount(), 2); // nothing changed

    // A one-day period is valid.
    fetch(QDate(2026, 2, 2), QDate(2026, 2, 2));
    // Both ends of the period belong to it: the opening row and the sale of that same day.
    QCOMPARE(rowCount(), 2);
    QCOMPARE(text("lblTransactionCount"), QStringLiteral("1 Transaction"));

    // A database failure: a critical box, the table emptied and no figure
    // or result line of the last build left beside it.
    QCOMPARE(text("lblClosingBalance"), QStringLiteral("₹ 50.00"));
    // Renaming the table makes the next sales query fail to prepare, with the party and dates
    // still valid. The closing of 50.00 checked just before shows there was a figure to clear.
    m_db->exec("ALTER TABLE sales_ledgers RENAME TO sales_gone");
    m_prompts->clear();
    fetch(QDate(2026, 2, 1), QDate(2026, 2, 28));
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Database Error"));
    // Only the page's own words are compared, as the rest of the text comes from the database and
    // its driver.
    QVERIFY(m_prompts->last().text.startsWith("Customer sales query could not be prepared:\n\n"));
    QCOMPARE(rowCount(), 0);
    QCOMPARE(text("lblTransactionCount"), QStringLiteral("0 Transactions"));
    for (const char *figure : {"lblOpeningBalance", "lblTotalDebit", "lblTotalCredit", "lblClosingBalance"})
        QCOMPARE(text(figure), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblLedgerStatus"), QStringLiteral("Select the date range and click Fetch Ledger."));
}

void PartyLedgerStatementTest::customerReminderLink()
{
    // No ledger is fetched in this test, so the amount in the message is the stored balance,
    // 1250.5 written as 1,250.50.
    ledgerCustomer(*m_db, "Asha", 1250.5, "98111-22334");
    RecordingDesktop desktop;
    showPage();
    QVERIFY(pick("Customer  •  Asha"));
    w<QPushButton>("btnSendWhatsAppReminder")->click();
    QCOMPARE(m_prompts->seen.size(), 0);
    QCOMPARE(desktop.opened.size(), 1);
    // Compared in encoded form because the message has to survive as one query value: the line
    // breaks, asterisks and comma are escaped, and the rupee sign goes as its three UTF-8 bytes,
    // E2 82 B9.
    QCOMPARE(desktop.opened.first().toString(QUrl::FullyEncoded),
             QStringLiteral("https://wa.me/919811122334?text=Namaste%20%2AAsha%2A%2C%0A%0AAapka%20hamare%20yahan"
                            "%20current%20outstanding%20balance%20%2A%E2%82%B9%201%2C250.50%2A%20hai.%0A%0AKripya"
                            "%20samay%20par%20payment%20karne%20ka%20kasht%20karein.%0A%0A_Generated%20via%20"
                            "Orvi-Q%20Accounting%20Software_"));
}

void PartyLedgerStatementTest::reminderRefusals_data()
{
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // This row has neither a party nor a phone and expects the warning about the party, so that
    // check has to come before the one on the number.
    QTest::newRow("placeholder") << "" << "" << "Party Required" << "Please select a customer or supplier first.";
    QTest::newRow("no phone") << "Customer  •  Phoneless" << ""
                              << "Mobile Number Missing" << "Selected party profile me mobile number available nahi hai.";
    QTest::newRow("five digits") << "Customer  •  Phoneless" << "98111"
                                 << "Invalid Number" << "Selected party ka valid mobile number nahi hai.";
}

void PartyLedgerStatementTest::reminderRefusals()
{
    QFETCH(QString, party);
    QFETCH(QString, phone);
    QFETCH(QString, title);
    // From here on, text is the expected message and hides the fixture's text() helper inside this
    // function.
    QFETCH(QString, text);
    ledgerCustomer(*m_db, "Phoneless", 10.0, phone);
    RecordingDesktop desktop;
    showPage();
    if (!party.isEmpty())
        QVERIFY(pick(party));
    w<QPushButton>("btnSendWhatsAppReminder")->click();
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
    QVERIFY(desktop.opened.isEmpty());
}

void PartyLedgerStatementTest::failedOpenWarns()
{
    ledgerCustomer(*m_db, "No Browser", 10.0, "9811122334");
    RecordingDesktop desktop;
    // Set before the click. The attempt is still recorded, so one opened link together with one
    // warning shows that the page tried first and then reported the failure.
    desktop.succeed = false;
    showPage();
    QVERIFY(pick("Customer  •  No Browser"));
    w<QPushButton>("btnSendWhatsAppReminder")->click();
    QCOMPARE(desktop.opened.size(), 1);
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().title, QStringLiteral("WhatsApp"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("WhatsApp link open nahi ho saka."));
}

void PartyLedgerStatementTest::longLedgerReadsItsRowsAsScrolled()
{
    // More sales than a page, on few dates, with receipts between them.
    const int c = ledgerCustomer(*m_db, "Busy Buyer", 0.0);
    // Sales fall on 40 days, so many share a date and the order within a day matters as well. i %
    // 7 == 0 holds for 43 values of i, from 0 to 294, giving 300 + 43 = 343 movements. Thirds of a
    // rupee bring rounding to paise into the totals.
    for (int i = 0; i < 300; ++i) {
        const QString date = QDate(2026, 1, 1).addDays(i % 40).toString(Qt::ISODate);
        ledgerSale(*m_db, c, date, 100.0 + i / 3.0);
        if (i % 7 == 0)
            ledgerReceipt(*m_db, c, date, 55.5);
    }
    // The same period read in one go, without the page, is the measure for both the figures and
    // the cells below.
    const PartyLedger whole = buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 1, 1), QDate(2026, 2, 28));
    QCOMPARE(whole.transactionCount(), 343);

    showPage();
    QVERIFY(pick("Customer  •  Busy Buyer"));
    fetch(QDate(2026, 1, 1), QDate(2026, 2, 28));
    // The first page only, with the figures of the whole period.
    QCOMPARE(rowCount(), 257);
    QCOMPARE(text("lblTransactionCount"), QStringLiteral("343 Transactions"));
    QCOMPARE(text("lblOpeningBalance"), formatCurrency(rupeesOf(whole.opening)));
    QCOMPARE(text("lblTotalDebit"), formatCurrency(rupeesOf(whole.totalDebit)));
    QCOMPARE(text("lblTotalCredit"), formatCurrency(rupeesOf(whole.totalCredit)));
    QCOMPARE(text("lblClosingBalance"), formatCurrency(rupeesOf(whole.closing)));
    QCOMPARE(text("txtCurrentBalance"), formatCurrency(rupeesOf(whole.closing)));
    QCOMPARE(text("lblLedgerStatus"),
             ledgerResultLine(LedgerParty::Customer, 343, QDate(2026, 1, 1), QDate(2026, 2, 28)));

    // Scrolled to the end as a person would; each cell as the whole read shows it.
    QTableView *view = w<QTableView>("tableLedger");
    for (int i = 0; i < 5 && rowCount() < 344; ++i) {
        view->scrollToBottom();
        QCoreApplication::processEvents();
    }
    // 343 movements and the opening row. A page read twice or skipped at a boundary would change
    // this count or the cells compared next.
    QCOMPARE(rowCount(), 344);
    PartyLedgerTableModel expected;
    expected.setRows(whole.rows);
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < ledger()->columnCount(); ++column)
            for (const int role : {int(Qt::DisplayRole), int(Qt::ForegroundRole), int(Qt::FontRole),
                                   int(Qt::TextAlignmentRole)})
                QCOMPARE(ledger()->index(row, column).data(role), expected.index(row, column).data(role));
}

void PartyLedgerStatementTest::hiddenLedgerKeepsTheBookAsFetched()
{
    // 300 sales of 10 make up the whole stored 3,000, so the opening is 0 and the last running
    // balance, in row 300, is 3,000.00.
    const int c = ledgerCustomer(*m_db, "Busy Buyer", 3000.0);
    for (int i = 0; i < 300; ++i)
        ledgerSale(*m_db, c, QDate(2026, 1, 1).addDays(i % 40).toString(Qt::ISODate), 10.0);
    showPage();
    QVERIFY(pick("Customer  •  Busy Buyer"));
    fetch(QDate(2026, 1, 1), QDate(2026, 2, 28));
    QCOMPARE(rowCount(), 257);

    // A sale posted while the page is away is not in the ledger shown.
    m_page->hide();
    // Dated inside the fetched period and after the other sales. If the remaining rows were read
    // only after this, it would turn up as a row 301.
    ledgerSale(*m_db, c, "2026-02-20", 999.0);
    m_page->show();
    scrollToTheEnd();
    QCOMPARE(rowCount(), 301);
    QCOMPARE(cell(300, 6), formatCurrency(3000.0));
    QCOMPARE(text("lblTransactionCount"), QStringLiteral("300 Transactions"));
}

void PartyLedgerStatementTest::hidingReadsTheRest()
{
    // Pages left to read after the first are read at once as the page
    // hides, the view told of them once.
    const int c = ledgerCustomer(*m_db, "Busy Buyer", 0.0);
    // One transaction around the inserts spares a commit for each of more than a thousand records.
    QVERIFY(m_db->exec("BEGIN"));
    for (int i = 0; i < 900; ++i) {
        const QString date = QDate(2026, 1, 1).addDays(i % 50).toString(Qt::ISODate);
        ledgerSale(*m_db, c, date, 20.0 + i / 7.0);
        if (i % 5 == 0)
            ledgerReceipt(*m_db, c, date, 33.3);
    }
    QVERIFY(m_db->exec("COMMIT"));
    const PartyLedger whole = buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 1, 1), QDate(2026, 2, 28));
    // 900 sales, a receipt for each fifth one, which is 180, and the opening row.
    QCOMPARE(whole.rows.size(), 1081);
    showPage();
    QVERIFY(pick("Customer  •  Busy Buyer"));
    fetch(QDate(2026, 1, 1), QDate(2026, 2, 28));
    QCOMPARE(rowCount(), 257);

    // The spy is attached after the fetch, so it doesn't count the first page. Hiding then has
    // 1081 - 257 = 824 rows left to add, and they must come in a single insertion.
    QSignalSpy inserted(ledger(), &QAbstractItemModel::rowsInserted);
    m_page->hide();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(rowCount(), 1081);
    QVERIFY(!ledger()->canFetchMore(QModelIndex()));
    m_page->show();
    QCOMPARE(rowCount(), 1081);
    PartyLedgerTableModel expected;
    expected.setRows(whole.rows);
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < ledger()->columnCount(); ++column)
            QCOMPARE(ledger()->index(row, column).data(), expected.index(row, column).data());
}

void PartyLedgerStatementTest::editWhileAwayLeavesTheLedgerAsFetched_data()
{
    QTest::addColumn<QString>("edit");
    // The last sale falls on 19 February, among the final rows of 602, so it is well past the
    // first page when the edit is made.
    QTest::newRow("a sale not shown yet changed")
        << "UPDATE sales_ledgers SET total_amount = 5.0 WHERE id = (SELECT MAX(id) FROM sales_ledgers)";
    // The first sale is dated 1 January and is already in the table. Reading later pages by
    // counting rows from the start would lose one after this.
    QTest::newRow("a sale shown removed")
        << "DELETE FROM sales_ledgers WHERE id = (SELECT MIN(id) FROM sales_ledgers)";
    // Its id of 0 is below that of the receipt already there while its date is later than any
    // sale, so neither a highest id nor the order of ids would tell that it is new.
    QTest::newRow("a receipt saved under an earlier id")
        << "INSERT INTO payment_records (id, date, customer_id, receipt_no, party_type, amount, payment_mode) "
           "VALUES (0, '2026-02-25', 1, 'REC-0', 'Customer', 77.0, 'Cash')";
}

void PartyLedgerStatementTest::editWhileAwayLeavesTheLedgerAsFetched()
{
    // A ledger is the book as it was fetched until it is fetched again:
    // movements edited while the page was away change neither its figures
    // nor its rows, scrolled and selected as the user left it.
    QFETCH(QString, edit);
    const int c = ledgerCustomer(*m_db, "Busy Buyer", 4000.0);
    // The receipt among the edits is written for customer_id 1, so the customer made here has to
    // have that id.
    QCOMPARE(c, 1);
    QVERIFY(m_db->exec("BEGIN"));
    for (int i = 0; i < 600; ++i)
        ledgerSale(*m_db, c, QDate(2026, 1, 1).addDays(i % 50).toString(Qt::ISODate), 10.0 + i % 9);
    ledgerReceipt(*m_db, c, "2026-01-05", 100.0);
    QVERIFY(m_db->exec("COMMIT"));
    const PartyLedger fetched = buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 1, 1), QDate(2026, 2, 28));
    showPage();
    QVERIFY(pick("Customer  •  Busy Buyer"));
    fetch(QDate(2026, 1, 1), QDate(2026, 2, 28));
    QTableView *view = w<QTableView>("tableLedger");
    view->scrollTo(ledger()->index(200, 0));
    view->setCurrentIndex(ledger()->index(150, 0));
    QCoreApplication::processEvents();
    // Read after the selection and the pending events, since making a row current can scroll the
    // view too. Both rows, 200 and 150, are within the first page of 257.
    const int scrolled = view->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    m_page->hide();
    QVERIFY(m_db->exec(edit));
    m_page->show();
    // The same position and current row mean the table was not reset on the way, as a reset would
    // clear the current index.
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    QCOMPARE(view->currentIndex().row(), 150);
    QCOMPARE(text("lblTransactionCount"), ledgerTransactionCountText(fetched.transactionCount()));
    QCOMPARE(text("lblOpeningBalance"), formatCurrency(rupeesOf(fetched.opening)));
    QCOMPARE(text("lblTotalDebit"), formatCurrency(rupeesOf(fetched.totalDebit)));
    QCOMPARE(text("lblTotalCredit"), formatCurrency(rupeesOf(fetched.totalCredit)));
    QCOMPARE(text("lblClosingBalance"), formatCurrency(rupeesOf(fetched.closing)));
    PartyLedgerTableModel expected;
    expected.setRows(fetched.rows);
    QCOMPARE(rowCount(), expected.rowCount());
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < ledger()->columnCount(); ++column)
            QCOMPARE(ledger()->index(row, column).data(), expected.index(row, column).data());
}

// The picker's width as Qt gives it when it measures every entry.
static QSize measuredPickerSize(QWidget *page, QComboBox *combo)
{
    // This leaves the picker on another size policy, so the size the page gave it has to be read
    // before the call. The layout is activated and events processed so that the new size has been
    // applied on return.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    page->layout()->activate();
    QCoreApplication::processEvents();
    return combo->size();
}

void PartyLedgerStatementTest::pickerAsWideAsItsEntriesMeasured_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<bool>("widerThanMinimum");
    QTest::newRow("short names") << "Anil" << "Apex Mills" << false;
    // The number of letters does not give the width: 70 narrow ones stay within the minimum, while
    // 30 wide ones further down go past it. Accents, joined letters and tabs are other cases where
    // adding up plain letter widths can go wrong.
    QTest::newRow("narrow letters") << QString(70, QLatin1Char('i')) << "Apex Mills" << false;
    QTest::newRow("long name") << "Anil"
                               << "Shree Ganesh Wholesale Traders And General Merchants Private Limited" << true;
    QTest::newRow("wide letters") << QString(30, QLatin1Char('W')) << "Apex Mills" << true;
    QTest::newRow("accented letters") << QStringLiteral("Ñàñdéñ Ŵholesale Ŵàrehouse Ŵorks Ŵest Ŵing") << "Apex Mills"
                                      << true;
    QTest::newRow("shaped script") << QStringLiteral("श्री गणेश होलसेल ट्रेडर्स एंड जनरल मर्चेंट्स प्राइवेट लिमिटेड")
                                   << "Apex Mills" << true;
    QTest::newRow("tab inside") << QStringLiteral("Anil\tKumar\tTraders\tand\tSons\tof\tthe\tGreat\tWestern\tMarket") << "Apex Mills" << true;
}

void PartyLedgerStatementTest::pickerAsWideAsItsEntriesMeasured()
{
    QFETCH(QString, customer);
    QFETCH(QString, supplier);
    QFETCH(bool, widerThanMinimum);
    for (int i = 0; i < 40; ++i)
        ledgerCustomer(*m_db, QStringLiteral("Customer %1").arg(i), 0);
    ledgerCustomer(*m_db, customer, 0);
    ledgerSupplier(*m_db, supplier, 0);
    showPage();
    QCoreApplication::processEvents();
    QComboBox *combo = w<QComboBox>("cmbParty");
    // 40 numbered customers, the customer and supplier of the row, and the placeholder.
    QCOMPARE(combo->count(), 43);
    const QSize shown = combo->size();
    const QSize measured = measuredPickerSize(m_page.get(), combo);
    QCOMPARE(shown, measured);
    // Keeps the rows honest: where both names fit the minimum width, equal sizes alone would say
    // nothing about long ones.
    QCOMPARE(measured.width() > combo->minimumWidth(), widerThanMinimum);
}

void PartyLedgerStatementTest::pickerMeasuredAgainWhenRestyled()
{
    ledgerCustomer(*m_db, "Anil", 0);
    showPage();
    QCoreApplication::processEvents();
    QComboBox *combo = w<QComboBox>("cmbParty");
    // Starts at the minimum, so the greater width found at the end must come from the name added
    // later.
    QCOMPARE(combo->width(), combo->minimumWidth());

    // A long name read at a later show, then a new look for the window:
    // the picker is measured again with it.
    ledgerSupplier(*m_db, "Shree Ganesh Wholesale Traders And General Merchants Private Limited", 0);
    m_page->hide();
    m_page->show();
    // The added rule concerns a footer label only. Setting a style sheet still restyles the
    // widgets under the page, and the picker has to take the long name into account when that
    // happens.
    m_page->setStyleSheet(m_page->styleSheet() + QStringLiteral(" QLabel#footerText { color:#94a3b8; }"));
    QCoreApplication::processEvents();
    const QSize shown = combo->size();
    const QSize measured = measuredPickerSize(m_page.get(), combo);
    QVERIFY(measured.width() > combo->minimumWidth());
    QCOMPARE(shown, measured);
}

// A later visit with nothing written since keeps the list as read, and the
// party picked.
void PartyLedgerStatementTest::partyListKeptWhileTheBookIsUnchanged()
{
    const int anil = ledgerCustomer(*m_db, "Anil", 250.0);
    const int apex = ledgerSupplier(*m_db, "Apex Mills", 0);
    showPage();
    QVERIFY(pick("Customer  •  Anil"));
    QComboBox *combo = w<QComboBox>("cmbParty");
    // A list read again would not carry this.
    combo->setItemData(2, QStringLiteral("as read"), Qt::ToolTipRole);
    m_page->hide();
    m_page->show();
    QCOMPARE(combo->itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("as read"));
    QCOMPARE(partyEntries(), QStringList({"Select Customer / Supplier=none_0",
                                          QStringLiteral("Customer  •  Anil=cust_%1").arg(anil),
                                          QStringLiteral("Supplier  •  Apex Mills=supp_%1").arg(apex)}));
    QCOMPARE(combo->currentText(), QStringLiteral("Customer  •  Anil"));
    QCOMPARE(text("txtCurrentBalance"), QStringLiteral("₹ 250.00"));
}

void PartyLedgerStatementTest::partyListReadAgainAfterAWrite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("through"); // "page", "elsewhere", or "reopened" after it elsewhere
    // The entries expected after the placeholder, which is checked by itself.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("picked");

    const QString anil = QStringLiteral("Customer  •  Anil");
    const QString apex = QStringLiteral("Supplier  •  Apex Mills");
    // The names come out trimmed, and the renamed customer stays picked because its key is made
    // from the id and not the name.
    QTest::newRow("customer renamed") << "UPDATE customers SET name = '  Anil Kumar '" << "page"
                                      << QStringList{"Customer  •  Anil Kumar", apex} << "Customer  •  Anil Kumar";
    QTest::newRow("customer added") << "INSERT INTO customers (name, customer_type) VALUES ('Aarav', 'B2C')"
                                    << "page" << QStringList{"Customer  •  Aarav", anil, apex} << anil;
    QTest::newRow("picked customer removed") << "DELETE FROM customers" << "page" << QStringList{apex}
                                             << "Select Customer / Supplier";
    QTest::newRow("supplier renamed blank") << "UPDATE suppliers SET name = ' '" << "page"
                                            << QStringList{anil, "Supplier  •  Unnamed Supplier"} << anil;
    QTest::newRow("supplier added elsewhere") << "INSERT INTO suppliers (name) VALUES ('Bharat')" << "elsewhere"
                                              << QStringList{anil, apex, "Supplier  •  Bharat"} << anil;
    QTest::newRow("supplier removed elsewhere") << "DELETE FROM suppliers" << "elsewhere" << QStringList{anil}
                                                << anil;
    QTest::newRow("book restored") << "UPDATE customers SET name = 'Anil Traders'" << "reopened"
                                   << QStringList{"Customer  •  Anil Traders", apex} << "Customer  •  Anil Traders";
}

// Any write to the parties while the page is away, through the page's
// connection, another one or a book opened anew, reads the list again,
// keeping the party picked while it is there.
void PartyLedgerStatementTest::partyListReadAgainAfterAWrite()
{
    QFETCH(QString, sql);
    QFETCH(QString, through);
    QFETCH(QStringList, entries);
    QFETCH(QString, picked);

    ledgerCustomer(*m_db, "Anil", 0);
    ledgerSupplier(*m_db, "Apex Mills", 0);
    showPage();
    QVERIFY(pick("Customer  •  Anil"));
    m_page->hide();
    if (through == QLatin1String("page")) {
        QVERIFY(m_db->exec(sql));
    } else {
        // QSqlDatabase copies stand for the same connection, so closing this one closes it for the
        // page too. In the "reopened" case the write happens while it is closed, and it must be
        // open again before the page is shown.
        QSqlDatabase db = m_db->db();
        if (through == QLatin1String("reopened"))
            db.close();
        QVERIFY(m_db->execElsewhere(sql));
        if (through == QLatin1String("reopened"))
            QVERIFY(db.open());
    }
    m_page->show();
    QComboBox *combo = w<QComboBox>("cmbParty");
    QStringList shown;
    for (int i = 1; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, entries);
    QCOMPARE(combo->itemText(0), QStringLiteral("Select Customer / Supplier"));
    QCOMPARE(combo->currentText(), picked);
}

void PartyLedgerStatementTest::longPartyListAsTheWholeRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("paged");
    QTest::newRow("from the index in name order") << QString() << true;
    // Without this index the picker has to fall back to reading the list whole, and the user must
    // see no difference.
    QTest::newRow("no index in name order") << "DROP INDEX idx_customers_directory" << false;
}

// Many parties: the picker reads its list a page at a time when the
// database gives the customers' pages in the whole list's order, and holds
// the entries of the whole read either way, in its order; a party far down
// stays picked when the list is read again after a write.
void PartyLedgerStatementTest::longPartyListAsTheWholeRead()
{
    QFETCH(QString, change);
    QFETCH(bool, paged);
    // Names alike but for letter case, blank and missing names, ids out of
    // name order; suppliers alike but for case with different balances.
    m_db->exec("BEGIN");
    // 37 shares no factor with 400, so (i * 37) % 400 + 1 gives each id from 1 to 400 once, in
    // scattered order: 1, 38, 75 and so on. The numbers in the names repeat after 60, so a name
    // occurs up to seven times and can't settle the order by itself.
    for (int i = 0; i < 400; ++i) {
        const QVariant name = i % 97 == 0 ? QVariant() : i % 89 == 0 ? QVariant(" ")
                                                         : QVariant(QString(i % 2 ? "asha %1" : "Asha %1").arg(i % 60));
        m_db->exec("INSERT INTO customers (id, name) VALUES (?, ?)", {(i * 37) % 400 + 1, name});
    }
    // The same scheme with 7 and 150. Numbers repeat after 20 and the capital comes with each
    // third i, so "bharat 1" (i = 1) and "Bharat 1" (i = 21) are both there.
    for (int i = 0; i < 150; ++i)
        m_db->exec("INSERT INTO suppliers (id, name, opening_bal) VALUES (?, ?, ?)",
                   {(i * 7) % 150 + 1, QString(i % 3 ? "bharat %1" : "Bharat %1").arg(i % 20), (i % 4) * 100.0});
    m_db->exec("COMMIT");
    if (!change.isEmpty())
        QVERIFY(m_db->exec(change));
    // Starts as false, so the check below passes only if the read itself reported a complete list.
    // 400 customers and 150 suppliers make the 550.
    bool whole = false;
    const QList<LedgerPartyChoice> choices = loadLedgerPartyChoices(&whole);
    QVERIFY(whole);
    QCOMPARE(choices.size(), 550);
    QStringList expected{"Select Customer / Supplier=none_0"};
    for (const LedgerPartyChoice &c : choices)
        expected << c.text + QLatin1Char('=') + c.key;

    showPage();
    QComboBox *combo = w<QComboBox>("cmbParty");
    // The kind of model tells which way the list was read; the entries must be the same for both.
    QCOMPARE(dynamic_cast<ComboListModel *>(combo->model()) != nullptr, paged);
    QCOMPARE(partyEntries(), expected);

    // A customer far down, then the last supplier, each kept through a
    // write that has the list read again: a customer before both.
    int added = 0;
    // Positions in choices, which was read before these writes: 380 is among the 400 customers,
    // 549 is the last supplier.
    for (const int at : {380, 549}) {
        // One is added for the placeholder and one for each customer inserted so far. For 380 the
        // picker goes from 381 to 382 after the write, for 549 from 551 to 552.
        combo->setCurrentIndex(at + 1 + added);
        QCOMPARE(combo->currentData().toString(), choices.at(at).key);
        m_page->hide();
        QVERIFY(m_db->exec("INSERT INTO customers (name) VALUES ('aaa')"));
        ++added;
        m_page->show();
        QCOMPARE(combo->currentIndex(), at + 1 + added);
        // Text and key are both compared, because several parties share a name and the text alone
        // could match the wrong one.
        QCOMPARE(combo->currentText(), choices.at(at).text);
        QCOMPARE(combo->currentData().toString(), choices.at(at).key);
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(PartyLedgerStatementTest)
#include "tst_partyledgerstatement.moc"
