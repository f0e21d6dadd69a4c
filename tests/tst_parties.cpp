/*
 * Drives the customer and supplier registers as a user would and checks what they show, store and
 * ask, with some tests working directly on the list model beneath them. A test puts rows in by SQL
 * or types them through a scripted add dialog, shows the page, finds its widgets by object name,
 * and compares cells, card labels, prompts and stored values. Each run gets its own database and
 * prompt recorder, made before it and deleted after it. The long-list tests check paged,
 * database-ordered reading against a reference: a second model that read the whole table, or a
 * plain stable sort of known rows. Rows and indexes have to be in place before a page is shown or
 * refreshed, and a dialog's script has to be queued before the click that opens it.
 */
#include "books/money.h"
#include "core/bookindexes.h"
#include "core/schema.h"
#include "masters/customerpage.h"
#include "masters/partylist.h"
#include "masters/partylistmodel.h"
#include "masters/partyrecords.h"
#include "masters/suppliers.h"
#include "support/testsupport.h"
#include "support/viewcells.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The registers' sort indexes, as the book declares them; the other
// indexes of the tables stay as a row's change left them.
void makeRegisterIndexes()
{
    // The checks here are QVERIFY macros, which on failure record it and return from this helper
    // alone; the calling test goes on, so a failed index can be followed by further failures about
    // paging.
    QSqlQuery q(appDatabase());
    for (const BookIndex &figure : BookIndexes::declared()) {
        // Keeps the indexes whose names start with one of the two register prefixes and skips the
        // rest, so an index that a test dropped or redefined on purpose is not put back here.
        if (!figure.name.startsWith(QLatin1String("idx_customers_list_"))
            && !figure.name.startsWith(QLatin1String("idx_suppliers_list_")))
            continue;
        // QString::replace changes its string in place and the declared entry is const, so the
        // statement is copied first.
        QString sql = figure.sql;
        // IF NOT EXISTS lets the helper run on a book that still has some of these indexes: those
        // are left as they are and the absent ones are created. The replacement depends on the
        // declared text saying "CREATE INDEX " in just this case and spacing.
        QVERIFY2(q.exec(sql.replace(QLatin1String("CREATE INDEX "), QLatin1String("CREATE INDEX IF NOT EXISTS "))),
                 qPrintable(q.lastError().text()));
    }
}

// The rupee sign and an ordinary space, which the expected texts put before an amount, as in R +
// "1,500.50". The minus sign of an advance comes after it: R + "-300.00".
const QString R = QStringLiteral("\u20B9 ");

// What a test types into the add dialog, as raw text, so that spaces, letter case and malformed
// numbers reach the page's own checks unchanged.
struct Entry
{
    QString name;
    // Left empty, the combo box is not touched and the dialog's preselected type is what gets
    // saved.
    QString type; // customers only
    QString phone;
    QString gstin;
    QString state;
    QString address;
    // Starts as a valid amount because fill() writes this field in each run; an empty balance is
    // itself refused, which would hide the check a test is after.
    QString balance = QStringLiteral("0.00");
};

// A void helper of its own because QVERIFY2 returns without a value on failure, which the
// int-returning lambda in fill() could not do. A missing field is recorded as a failure under its
// object name, and the rest of the dialog is still filled in.
void setText(QDialog *d, const char *name, const QString &text)
{
    auto *edit = d->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(edit, name);
    edit->setText(text);
}

// Fills the add dialog as a person would and presses Save.
std::function<int(QDialog *)> fill(const Entry &e, bool customer)
{
    // The entry and the flag are captured by value, since the lambda runs later, when the page
    // opens its dialog and this function has long returned. Changing the Entry after queueing the
    // script therefore has no effect.
    return [e, customer](QDialog *d) {
        setText(d, customer ? "txtCustomerName" : "txtSupplierName", e.name);
        // The type box belongs to the customer dialog, so it is looked up only there.
        if (customer && !e.type.isEmpty())
            d->findChild<QComboBox *>(QStringLiteral("cmbCustomerType"))->setCurrentText(e.type);
        setText(d, "txtPhone", e.phone);
        setText(d, "txtGstin", e.gstin);
        setText(d, "txtState", e.state);
        setText(d, "txtAddress", e.address);
        setText(d, "txtOpeningBalance", e.balance);
        // Clicking the real Save button sends the typed text through whatever the dialog has
        // connected to it. The result read afterwards is the dialog's own accept or reject code.
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
        return d->result();
    };
}

// A label that is not found gives a text naming it rather than a null pointer dereference, so a
// renamed widget shows up in the QCOMPARE message as "<missing lblRecordCount>".
QString label(QWidget *page, const char *name)
{
    auto *l = page->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// Texts as displayed, placeholders and money formatting included, not the stored values.
QStringList columnTexts(QTableView *t, int column)
{
    return viewColumnTexts(t, column);
}

// Finds the first row whose displayed text equals the given one exactly, letter case included, and
// gives -1 when there is none. Rows move with the sort order, so tests look a row up by name
// instead of assuming its place.
int rowOf(QTableView *t, int column, const QString &text)
{
    return int(viewColumnTexts(t, column).indexOf(text));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot with a partner ending in _data
// runs once per row of that partner's table, and init() and cleanup() surround each such run, so
// no rows or prompts carry over from one data row to the next.
class PartiesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void customerEmptyRegister();
    void customerAddedThroughDialog();
    void customerRefused_data();
    void customerRefused();
    void customerCancelWritesNothing();
    void customerListAndCards();
    void customerSearchIsPlainText_data();
    void customerSearchIsPlainText();
    void customerRefreshKeepsSearch();
    void customerDoubleClickEmitsOnce();
    void customerLoadFailureShowsCritical();
    void sortingByNumberColumnsUsesValue();
    void listsAreReadWhenShownNotWhenBuilt();

    void supplierEmptyRegister();
    void supplierAddedThroughDialog();
    void supplierAddressFromState_data();
    void supplierAddressFromState();
    void supplierRefused_data();
    void supplierRefused();
    void supplierListAndSearch();
    void supplierRefreshClearsSearch();

    void longListReadAPageAtATime_data();
    void longListReadAPageAtATime();
    void sortingAPartlyReadListSortsEveryRow();
    void sortedByTheDatabaseAsInMemory_data();
    void sortedByTheDatabaseAsInMemory();
    void sortedPagesComeFromIndexes();
    void readWhileSortedAsTheWholeRead_data();
    void readWhileSortedAsTheWholeRead();
    void suppliersReadWhileSortedAsTheWholeRead_data();
    void suppliersReadWhileSortedAsTheWholeRead();
    void aListHeldWholeIsSortedWithoutReadingIt_data();
    void aListHeldWholeIsSortedWithoutReadingIt();
    void aValueRunningOnIsToldBeforeItsPageIsRead_data();
    void aValueRunningOnIsToldBeforeItsPageIsRead();
    void laterVisitShowsTheRowsWhereTheListWasLeft();
    void cardsCountEveryRowAsShown_data();
    void cardsCountEveryRowAsShown();

private:
    // These helpers write straight to the tables, past the dialogs' checks, so tests can hold
    // names, types and balances that the dialogs would refuse or tidy up.
    void addCustomerRow(const QString &name, const QString &type, const QString &phone,
                        const QString &gstin, const QString &state, double balance);
    void addSupplierRow(const QString &name, const QString &phone, const QString &gstin,
                        double balance);
    // count parties numbered 1..count: named by the number modulo 97 (names
    // repeat), every third customer B2B, balances the number less 300
    // rupees, plus 25 paise.
    void addManyParties(bool customers, int count);

    // Both pointers are valid only between init() and cleanup(). Pages are locals of the test
    // functions, so they are destroyed before the database they read from.
    TestDatabase *m_db = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
};

// The database comes first and the prompt recorder second; with both in place, a page built by the
// test finds a book to read and its prompts are answered by script instead of waiting for a
// person.
void PartiesTest::init()
{
    m_db = new TestDatabase;
    m_prompts = new ScriptedPrompts;
}

// Deletes in the reverse order of init(), so the database outlives the prompt recorder.
void PartiesTest::cleanup()
{
    delete m_prompts;
    delete m_db;
}

// The address is stored as an empty text, not as NULL. A failing insert ends this helper and marks
// the test failed, but the test itself runs on.
void PartiesTest::addCustomerRow(const QString &name, const QString &type, const QString &phone,
                                 const QString &gstin, const QString &state, double balance)
{
    QVERIFY(m_db->exec("INSERT INTO customers (name, customer_type, phone, gstin, state, address, "
                       "opening_balance) VALUES (?, ?, ?, ?, ?, '', ?)",
                       {name, type, phone, gstin, state, balance}));
}

// Names no address, so that column is left to the table's default. The balance column of suppliers
// is opening_bal, while that of customers is opening_balance.
void PartiesTest::addSupplierRow(const QString &name, const QString &phone, const QString &gstin,
                                 double balance)
{
    QVERIFY(m_db->exec("INSERT INTO suppliers (name, phone, gstin, opening_bal) VALUES (?, ?, ?, ?)",
                       {name, phone, gstin, balance}));
}

void PartiesTest::addManyParties(bool customers, int count)
{
    // The recursive query yields 1, 2, ... up to the bound count: a row is followed by i + 1 as
    // long as i is below it. The first row comes without a condition, so a count of 0 would still
    // insert one party.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i < ?) ");
    // Tests count on ids equal to i, which holds when the table is empty beforehand. Row 300 gets
    // 300 - 300 + 0.25 = 0.25 due and row 299 gets -0.75, an advance. Names run from "Party 0" to
    // "Party 96", so "Party 5" belongs to ids 5, 102, 199 and so on. The quarter is exact in
    // binary, which keeps the sums of the balances exact.
    QVERIFY(m_db->exec(numbers
                           + (customers
                                  ? QStringLiteral("INSERT INTO customers (name, customer_type, phone, gstin, "
                                                   "state, address, opening_balance) SELECT 'Party ' || (i % 97), "
                                                   "CASE WHEN i % 3 = 0 THEN 'B2B' ELSE 'B2C' END, '', '', "
                                                   "'Odisha', '', i - 300 + 0.25 FROM n")
                                  : QStringLiteral("INSERT INTO suppliers (name, phone, gstin, opening_bal) "
                                                   "SELECT 'Party ' || (i % 97), '', '', i - 300 + 0.25 FROM n")),
                       {count}));
}

// ---- customers -----------------------------------------------------------

void PartiesTest::customerEmptyRegister()
{
    // With no rows the labels fall back to their own wording for an empty register instead of
    // staying blank, and both money cards read zero.
    CustomerPage page;
    page.show(); // the list is read when the page is shown
    QCOMPARE(label(&page, "lblRecordCount"), QStringLiteral("0 customers"));
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("No customer records available."));
    QCOMPARE(label(&page, "lblCustomerStatus"), QStringLiteral("No customer records found"));
    QCOMPARE(label(&page, "lblReceivableValue"), R + "0.00");
    QCOMPARE(label(&page, "lblAdvanceValue"), R + "0.00");
    QCOMPARE(label(&page, "lblBalanceStatus"), QStringLiteral("No customer receivables pending"));
    // An empty table is an ordinary state and not a failure, so no message box may appear.
    QCOMPARE(m_prompts->seen.size(), 0);
}

void PartiesTest::customerAddedThroughDialog()
{
    CustomerPage page;
    page.show(); // the list is read when the page is shown
    Entry e;
    // The typed values carry outer spaces and a lower-case GSTIN. The stored values below show
    // both put right on saving, while the space inside the phone number stays.
    e.name = "  Ramesh Traders  ";
    e.type = "B2C";
    e.phone = " 98765 43210 ";
    e.gstin = "21abcde1234f1z5";
    e.state = " Odisha ";
    e.address = " Cuttack ";
    e.balance = "-1250.50";
    m_prompts->dialogs << fill(e, true);
    // The dialog is answered within this click, so the lines below already see its outcome: the
    // stored row, the message and the list.
    page.findChild<QPushButton *>("btnAddCustomer")->click();

    QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), 1);
    // The recorder keeps prompts in order of appearance: the dialog is the first one seen, and the
    // success message the last.
    QCOMPARE(m_prompts->seen.first().title, QStringLiteral("Add New Customer"));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Customer Added"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Customer profile created successfully."));

    QCOMPARE(m_db->count("customers"), 1);
    QCOMPARE(m_db->scalar("SELECT name FROM customers").toString(), QStringLiteral("Ramesh Traders"));
    QCOMPARE(m_db->scalar("SELECT customer_type FROM customers").toString(), QStringLiteral("B2C"));
    QCOMPARE(m_db->scalar("SELECT phone FROM customers").toString(), QStringLiteral("98765 43210"));
    QCOMPARE(m_db->scalar("SELECT gstin FROM customers").toString(), QStringLiteral("21ABCDE1234F1Z5"));
    QCOMPARE(m_db->scalar("SELECT state FROM customers").toString(), QStringLiteral("Odisha"));
    QCOMPARE(m_db->scalar("SELECT address FROM customers").toString(), QStringLiteral("Cuttack"));
    // Read from the table as a number, so this checks the sign and paise of the stored value apart
    // from how the list formats it.
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers").toDouble(), -1250.5);

    // Listed at once, an advance in green, counted on the advance card.
    auto *table = page.findChild<QTableView *>("tableCustomers");
    // No refresh is clicked here: saving must bring the new row into the list and the cards by
    // itself.
    QCOMPARE(viewRowCount(table), 1);
    QCOMPARE(viewCell(table, 0, 1).text(), QStringLiteral("Ramesh Traders"));
    QCOMPARE(viewCell(table, 0, 4).text(), QStringLiteral("21ABCDE1234F1Z5"));
    QCOMPARE(viewCell(table, 0, 7).text(), R + "-1,250.50");
    QCOMPARE(viewCell(table, 0, 7).foreground().color(), QColor("#059669"));
    // The advance card shows the size of the advance without its sign, while the cell keeps the
    // minus.
    QCOMPARE(label(&page, "lblAdvanceValue"), R + "1,250.50");
    QCOMPARE(label(&page, "lblReceivableValue"), R + "0.00");
    QCOMPARE(label(&page, "lblB2CCustomers"), QStringLiteral("1"));
    QCOMPARE(label(&page, "lblRecordCount"), QStringLiteral("1 customer"));

    // A second one with a due: red, on the receivable card and status.
    Entry due;
    due.name = "Sita Stores";
    // No type, phone or GSTIN is given, so this entry also shows what the dialog and the list put
    // in their place.
    due.balance = "2500";
    m_prompts->dialogs << fill(due, true);
    page.findChild<QPushButton *>("btnAddCustomer")->click();
    QCOMPARE(m_db->count("customers"), 2);
    QCOMPARE(m_db->scalar("SELECT customer_type FROM customers WHERE name = 'Sita Stores'").toString(),
             QStringLiteral("B2B")); // the type preselected in the dialog
    // The new row's place depends on the list's order, so it is looked up. The check for a
    // negative result matters because the row number is used for cell access right after.
    const int row = rowOf(table, 1, "Sita Stores");
    QVERIFY(row >= 0);
    QCOMPARE(viewCell(table, row, 7).foreground().color(), QColor("#dc2626"));
    QCOMPARE(viewCell(table, row, 4).text(), QStringLiteral("URD"));
    // Only the due of the second customer is counted here; the first one's advance of 1,250.50 is
    // not set off against it.
    QCOMPARE(label(&page, "lblReceivableValue"), R + "2,500.00");
    QCOMPARE(label(&page, "lblBalanceStatus"), QStringLiteral("Receivables: ") + R + "2,500.00");
    QCOMPARE(label(&page, "lblRecordCount"), QStringLiteral("2 customers"));
}

// Each data row has one field at fault and valid values in the others, so the title and text
// expected can come from that one check.
void PartiesTest::customerRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty name") << "   " << "" << "0.00" << "Validation Error"
                                << "Customer Name cannot be empty.";
    // An empty balance is refused and not read as zero, so a user who wants no balance has to
    // leave the 0.00 in place.
    QTest::newRow("balance empty") << "New Party" << "" << "" << "Validation Error"
                                   << "Please enter a valid opening balance.";
    QTest::newRow("balance lone minus") << "New Party" << "" << "-" << "Validation Error"
                                        << "Please enter a valid opening balance.";
    // Amounts are shown with grouping commas but are not accepted with them.
    QTest::newRow("balance grouped") << "New Party" << "" << "1,000.00" << "Validation Error"
                                     << "Please enter a valid opening balance.";
    QTest::newRow("balance not a number") << "New Party" << "" << "nan" << "Validation Error"
                                          << "Please enter a valid opening balance.";
    // 1e308 is a finite number that a double can hold, so a test for infinity alone would let it
    // through; it has to fail on the range of amounts.
    QTest::newRow("balance endless") << "New Party" << "" << "1e308" << "Validation Error"
                                     << "Please enter a valid opening balance.";
    // The limit holds for advances too: 1000000000 is 100 crore, and here it is refused with a
    // minus sign.
    QTest::newRow("balance 100 crore") << "New Party" << "" << "-1000000000" << "Validation Error"
                                       << "Please enter a valid opening balance.";
    QTest::newRow("balance minus infinity") << "New Party" << "" << "-inf" << "Validation Error"
                                            << "Please enter a valid opening balance.";
    QTest::newRow("gstin 14 characters") << "New Party" << "21ABCDE1234F1Z" << "0.00" << "Invalid GSTIN"
                                         << "Please enter a valid 15-character GSTIN.";
    // This GSTIN has the full 15 characters and differs from the accepted 21ABCDE1234F1Z5 only in
    // its 13th, so checking the length alone would not catch it.
    QTest::newRow("gstin zero in 13th") << "New Party" << "21ABCDE1234F0Z5" << "0.00" << "Invalid GSTIN"
                                        << "Please enter a valid 15-character GSTIN.";
    // The name matches the stored "Ramesh Traders" only after the outer spaces are dropped and
    // letter case is ignored, so the duplicate check has to do both.
    QTest::newRow("duplicate other case") << " ramesh TRADERS " << "" << "0.00" << "Duplicate Customer"
                                          << "A customer with this name already exists.";
}

void PartiesTest::customerRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, gstin);
    QFETCH(QString, balance);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // The row that the duplicate case collides with. It is present in the other cases as well,
    // which is why the count expected at the end is 1 and not 0.
    addCustomerRow("Ramesh Traders", "B2B", "", "", "", 10);
    CustomerPage page;
    page.show(); // the list is read when the page is shown
    Entry e;
    e.name = name;
    e.gstin = gstin;
    e.balance = balance;
    m_prompts->dialogs << fill(e, true);
    page.findChild<QPushButton *>("btnAddCustomer")->click();

    // The warning has to be the last prompt: had the entry been saved, the success message would
    // have followed.
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
    QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), 1); // the dialog does not come back
    // The count shows that the refusal came before the insert, not merely beside it.
    QCOMPARE(m_db->count("customers"), 1);
}

void PartiesTest::customerCancelWritesNothing()
{
    CustomerPage page;
    page.show(); // the list is read when the page is shown
    // A name is typed before Cancel, so the dialog holds an entry that could be saved, and an
    // empty table afterwards is due to the cancel.
    m_prompts->dialogs << [](QDialog *d) {
        d->findChild<QLineEdit *>("txtCustomerName")->setText("Someone");
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        return d->result();
    };
    page.findChild<QPushButton *>("btnAddCustomer")->click();
    // One prompt, the dialog itself: cancelling brings neither a warning nor a success message.
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_db->count("customers"), 0);
}

void PartiesTest::customerListAndCards()
{
    // The four rows cover a due, an advance, a balance that rounds to zero, both spellings of B2B,
    // and a customer with no details at all.
    addCustomerRow("Zeta Corp", "B2B", "111", "27ABCDE1234F1Z5", "Maharashtra", 1000.0);
    addCustomerRow("alpha shop", "b2b", "", "", "", -200.0);
    addCustomerRow("", "", "", "", "", 0.003); // 0 paise: shown and counted as 0.00
    addCustomerRow("Retail Guy", "B2C", "222", "", "Odisha", 500.5);

    CustomerPage page;
    page.show(); // the list is read when the page is shown
    auto *table = page.findChild<QTableView *>("tableCustomers");
    QCOMPARE(viewRowCount(table), 4);

    // The blank row is found by its placeholder, which also proves that an empty name is replaced
    // in the list.
    const int unnamed = rowOf(table, 1, "Unnamed Customer");
    QVERIFY(unnamed >= 0);
    // An empty type is shown as B2C, and the cards below count it as such.
    QCOMPARE(viewCell(table, unnamed, 2).text(), QStringLiteral("B2C"));
    QCOMPARE(viewCell(table, unnamed, 3).text(), QStringLiteral("-"));
    QCOMPARE(viewCell(table, unnamed, 4).text(), QStringLiteral("URD"));
    QCOMPARE(viewCell(table, unnamed, 4).foreground().color(), QColor("#64748b"));
    QCOMPARE(viewCell(table, unnamed, 5).text(), QStringLiteral("-"));
    QCOMPARE(viewCell(table, unnamed, 6).text(), QStringLiteral("-"));
    QCOMPARE(viewCell(table, unnamed, 7).text(), R + "0.00");
    // A balance of 0.003 gets neither the red of a due nor the green of an advance: the colour
    // follows the amount in paise, as the text does.
    QCOMPARE(viewCell(table, unnamed, 7).foreground().color(), QColor("#64748b"));

    const int alpha = rowOf(table, 1, "alpha shop");
    // The type is shown as stored, in lower case, though the B2B card counts it without regard to
    // case.
    QCOMPARE(viewCell(table, alpha, 2).text(), QStringLiteral("b2b"));
    QCOMPARE(viewCell(table, alpha, 2).foreground().color(), QColor("#0369a1"));
    const int zeta = rowOf(table, 1, "Zeta Corp");
    QCOMPARE(viewCell(table, zeta, 4).foreground().color(), QColor("#0f766e"));

    QCOMPARE(label(&page, "lblTotalCustomers"), QStringLiteral("4"));
    // Zeta Corp and alpha shop are B2B; Retail Guy and the unnamed customer are B2C.
    QCOMPARE(label(&page, "lblB2BCustomers"), QStringLiteral("2"));
    QCOMPARE(label(&page, "lblB2CCustomers"), QStringLiteral("2"));
    // 1000.00 + 500.50 = 1500.50; the 0.003 adds nothing and the -200 goes to the advance card
    // alone.
    QCOMPARE(label(&page, "lblReceivableValue"), R + "1,500.50");
    QCOMPARE(label(&page, "lblAdvanceValue"), R + "200.00");
    QCOMPARE(label(&page, "lblCustomerStatus"), QStringLiteral("Customer database is active"));
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("Customer master is up to date."));

    // A search narrows the cards to the matching customers.
    page.findChild<QLineEdit *>("txtSearchCustomer")->setText("odisha");
    // "odisha" finds Retail Guy by its state, whatever the letter case, and leaves that customer's
    // 500.50 as the whole receivable.
    QCOMPARE(viewRowCount(table), 1);
    QCOMPARE(label(&page, "lblReceivableValue"), R + "500.50");
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("Showing 1 matching customer."));
    page.findChild<QLineEdit *>("txtSearchCustomer")->setText("nobody");
    QCOMPARE(viewRowCount(table), 0);
    // A search without matches has its own wording, different from that of an empty register, as
    // customers do exist.
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("Showing 0 matching customers."));
    QCOMPARE(label(&page, "lblRecordCount"), QStringLiteral("0 customers"));
}

// Percent and underscore are wildcards in SQL LIKE and a quote ends an SQL text, so these searches
// fail or find too much unless they are taken literally. "%" as a wildcard would list all four
// customers instead of one.
void PartiesTest::customerSearchIsPlainText_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("percent") << "%" << QStringList{"100% Pure Ghee"};
    QTest::newRow("underscore") << "_" << QStringList{"A_B Agency"};
    QTest::newRow("quote") << "D'Souza" << QStringList{"D'Souza & Sons"};
    QTest::newRow("lone quote") << "'" << QStringList{"D'Souza & Sons"};
    // The C++ literal is a single backslash. No name holds one, so the list must be empty, and the
    // query must not fail over it.
    QTest::newRow("backslash") << "\\" << QStringList{};
    QTest::newRow("percent in middle") << "0%" << QStringList{"100% Pure Ghee"};
    QTest::newRow("ordinary") << "agency" << QStringList{"A_B Agency"};
}

void PartiesTest::customerSearchIsPlainText()
{
    QFETCH(QString, search);
    QFETCH(QStringList, names);
    addCustomerRow("100% Pure Ghee", "B2C", "", "", "", 0);
    addCustomerRow("A_B Agency", "B2C", "", "", "", 0);
    addCustomerRow("D'Souza & Sons", "B2C", "", "", "", 0);
    addCustomerRow("Plain Name", "B2C", "", "", "", 0);

    CustomerPage page;
    page.show(); // the list is read when the page is shown
    page.findChild<QLineEdit *>("txtSearchCustomer")->setText(search);
    QCOMPARE(m_prompts->seen.size(), 0); // the query never breaks
    auto *table = page.findChild<QTableView *>("tableCustomers");
    QStringList shown = columnTexts(table, 1);
    // This test is about which rows are found, so the names are sorted to make it independent of
    // the list's order.
    shown.sort();
    QCOMPARE(shown, names);
}

void PartiesTest::customerRefreshKeepsSearch()
{
    addCustomerRow("Ramesh", "B2B", "", "", "", 0);
    addCustomerRow("Suresh", "B2B", "", "", "", 0);
    CustomerPage page;
    page.show(); // the list is read when the page is shown
    auto *search = page.findChild<QLineEdit *>("txtSearchCustomer");
    auto *table = page.findChild<QTableView *>("tableCustomers");
    // Refreshing without a search has its own message; the second refresh below, with text in the
    // box, expects a different one.
    page.findChild<QPushButton *>("btnRefreshCustomers")->click();
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("Customer list refreshed successfully."));

    search->setText("ram");
    // Written behind the page's back, so the row can appear only if the refresh reads the table
    // again.
    addCustomerRow("Ramu", "B2B", "", "", "", 0);
    page.findChild<QPushButton *>("btnRefreshCustomers")->click();
    QCOMPARE(search->text(), QStringLiteral("ram"));
    // Ramesh and Ramu contain "ram" and Suresh does not: the new row is found and the filter still
    // applies.
    QCOMPARE(viewRowCount(table), 2);
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("Customer search refreshed successfully."));
}

void PartiesTest::customerDoubleClickEmitsOnce()
{
    addCustomerRow("First", "B2B", "", "", "", 0);
    addCustomerRow("Second", "B2B", "", "", "", 0);
    CustomerPage page;
    page.show(); // the list is read when the page is shown
    // The click needs real geometry: a fixed size and an exposed window make sure that the table
    // is laid out before a cell's position is asked for.
    page.resize(1180, 820);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy spy(&page, &CustomerPage::customerSelected);
    auto *table = page.findChild<QTableView *>("tableCustomers");
    const int row = rowOf(table, 1, "Second");
    const int id = m_db->scalar("SELECT id FROM customers WHERE name = 'Second'").toInt();

    // Any cell of the row would do; a column other than the id or name shows that the id sent does
    // not depend on the cell clicked.
    const QModelIndex cell = table->model()->index(row, 3);
    table->scrollTo(cell);
    // visualRect() gives viewport coordinates, which is why the mouse events go to the viewport
    // and not to the table. Scrolling first makes sure the rectangle lies in the visible part.
    const QPoint pos = table->visualRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pos);
    // A single click comes before the double click. One signal in total shows that the first click
    // did not select and that the double click did not report twice.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(spy.count(), 1);
    // The signal carries the customer's database id and not the row number, which would change
    // with sorting.
    QCOMPARE(spy.first().first().toInt(), id);
}

void PartiesTest::customerLoadFailureShowsCritical()
{
    CustomerPage page;
    page.show(); // the list is read when the page is shown
    // Dropped after the first read went well, so the failure comes from the refresh. SQLite checks
    // table names when it compiles a statement, hence the error at prepare and not at execution.
    QVERIFY(m_db->exec("DROP TABLE customers"));
    page.findChild<QPushButton *>("btnRefreshCustomers")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Database Error"));
    QVERIFY(m_prompts->last().text.startsWith("Customer query prepare failed:\n\n"));

    // Adding then reports the failing duplicate check and writes nothing.
    Entry e;
    e.name = "Anyone";
    m_prompts->dialogs << fill(e, true);
    // The name check runs before the insert and needs the same table, so its error message is the
    // one expected, in place of a failed save.
    page.findChild<QPushButton *>("btnAddCustomer")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QVERIFY(m_prompts->last().text.startsWith("Unable to validate customer:\n\n"));
}

void PartiesTest::sortingByNumberColumnsUsesValue()
{
    // Ten customers so that ids 9 and 10 both exist; balances whose texts sort
    // differently from their values.
    const QList<double> balances = {999.0, 1000.0, -50.0, 25.0, 100000.0, 9.5, -1000.0, 0.0, 12.0, 2.0};
    // The names run from "Customer A" to "Customer J" and belong to ids 1 to 10 in that order.
    for (int i = 0; i < balances.size(); ++i)
        addCustomerRow(QStringLiteral("Customer %1").arg(QChar('A' + i)), "B2C", "", "", "", balances[i]);
    CustomerPage page;
    page.show(); // the list is read when the page is shown
    auto *table = page.findChild<QTableView *>("tableCustomers");

    // The header starts on the id column, descending.
    QStringList ids = columnTexts(table, 0);
    QCOMPARE(ids.first(), QStringLiteral("10"));
    QCOMPARE(ids.last(), QStringLiteral("1"));

    table->sortByColumn(7, Qt::AscendingOrder);
    QList<double> shown;
    // Each shown id is turned back into its stored balance, so the order is checked on values
    // without parsing the formatted money texts.
    for (int r = 0; r < viewRowCount(table); ++r)
        shown << m_db->scalar("SELECT opening_balance FROM customers WHERE id = ?",
                              {viewCell(table, r, 0).text().toInt()}).toDouble();
    QList<double> sorted = balances;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(shown, sorted);

    // Text columns still sort by their text.
    table->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(viewCell(table, 0, 1).text(), QStringLiteral("Customer A"));

    // Suppliers sort the same way.
    addSupplierRow("S1", "1", "", 999.0);
    addSupplierRow("S2", "1", "", 1000.0);
    addSupplierRow("S3", "1", "", -5.0);
    Suppliers suppliers;
    suppliers.show(); // the list is read when the page is shown
    auto *stable = suppliers.findChild<QTableView *>("tableSuppliers");
    // By value the order is 1000, 999, -5. By text "1,000.00" would fall behind "999.00", so S1
    // would come first.
    stable->sortByColumn(4, Qt::DescendingOrder);
    QCOMPARE(columnTexts(stable, 1), (QStringList{"S2", "S1", "S3"}));
}

// ---- suppliers -----------------------------------------------------------

void PartiesTest::supplierEmptyRegister()
{
    // The supplier page words its empty state in terms of payables where the customer page speaks
    // of receivables.
    Suppliers page;
    page.show(); // the list is read when the page is shown
    QCOMPARE(label(&page, "lblRecordCount"), QStringLiteral("0 suppliers"));
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("No supplier records available."));
    QCOMPARE(label(&page, "lblSupplierStatus"), QStringLiteral("No suppliers found"));
    QCOMPARE(label(&page, "lblTotalPayable"), R + "0.00");
    QCOMPARE(label(&page, "lblTotalAdvance"), R + "0.00");
    QCOMPARE(label(&page, "lblPayableStatus"), QStringLiteral("No supplier payable pending"));
    QCOMPARE(m_prompts->seen.size(), 0);
}

void PartiesTest::supplierAddedThroughDialog()
{
    Suppliers page;
    page.show(); // the list is read when the page is shown
    Entry e;
    // As for customers, outer spaces go and the GSTIN is put in capitals on the way to the table.
    e.name = "  Kalinga Wholesale ";
    e.phone = " 0674-255555 ";
    e.gstin = "21abcde1234f1z5  ";
    e.balance = "15000.75";
    m_prompts->dialogs << fill(e, false);
    page.findChild<QPushButton *>("btnAddSupplierPopup")->click();

    QCOMPARE(m_prompts->seen.first().title, QStringLiteral("Add New Supplier"));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Supplier Added"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Supplier profile created successfully."));

    QCOMPARE(m_db->count("suppliers"), 1);
    QCOMPARE(m_db->scalar("SELECT name FROM suppliers").toString(), QStringLiteral("Kalinga Wholesale"));
    QCOMPARE(m_db->scalar("SELECT phone FROM suppliers").toString(), QStringLiteral("0674-255555"));
    QCOMPARE(m_db->scalar("SELECT gstin FROM suppliers").toString(), QStringLiteral("21ABCDE1234F1Z5"));
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers").toDouble(), 15000.75);
    // The test types no e-mail, and the column is expected to hold NULL and not an empty text.
    QVERIFY(m_db->scalar("SELECT email FROM suppliers").isNull());

    auto *table = page.findChild<QTableView *>("tableSuppliers");
    QCOMPARE(viewRowCount(table), 1);
    QCOMPARE(viewCell(table, 0, 4).text(), R + "15,000.75");
    // A positive balance is money owed to the supplier; it gets the same red as a customer's due,
    // and an advance the same green.
    QCOMPARE(viewCell(table, 0, 4).foreground().color(), QColor("#dc2626"));
    QCOMPARE(label(&page, "lblTotalPayable"), R + "15,000.75");
    QCOMPARE(label(&page, "lblPayableStatus"), QStringLiteral("Payable balance: ") + R + "15,000.75");
    QCOMPARE(label(&page, "lblRecordCount"), QStringLiteral("1 supplier"));

    Entry advance;
    advance.name = "Advance Co";
    // Suppliers need a phone number, unlike customers, so without this the entry would be refused.
    advance.phone = "999";
    advance.balance = "-300";
    m_prompts->dialogs << fill(advance, false);
    page.findChild<QPushButton *>("btnAddSupplierPopup")->click();
    const int row = rowOf(table, 1, "Advance Co");
    QCOMPARE(viewCell(table, row, 4).text(), R + "-300.00");
    QCOMPARE(viewCell(table, row, 4).foreground().color(), QColor("#059669"));
    QCOMPARE(label(&page, "lblTotalAdvance"), R + "300.00");
    QCOMPARE(label(&page, "lblRecordCount"), QStringLiteral("2 suppliers"));
}

// The state typed is kept at the end of the address behind the label "State: ". The comma comes in
// only when there is an address before it, and both parts are trimmed first, so a state of two
// spaces adds nothing.
void PartiesTest::supplierAddressFromState_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("stored");
    QTest::newRow("both") << " Main Road " << " Odisha " << "Main Road, State: Odisha";
    QTest::newRow("state only") << "" << "Odisha" << "State: Odisha";
    QTest::newRow("address only") << "Main Road" << "  " << "Main Road";
    // With neither part typed there must be no lone label or comma in the stored text.
    QTest::newRow("neither") << "" << "" << "";
}

void PartiesTest::supplierAddressFromState()
{
    QFETCH(QString, address);
    QFETCH(QString, state);
    QFETCH(QString, stored);
    Suppliers page;
    page.show(); // the list is read when the page is shown
    Entry e;
    e.name = "Firm";
    // Name and phone are the fields a supplier cannot do without; the rest keep the defaults of
    // Entry, so only the address and state vary.
    e.phone = "123";
    e.address = address;
    e.state = state;
    m_prompts->dialogs << fill(e, false);
    page.findChild<QPushButton *>("btnAddSupplierPopup")->click();
    QCOMPARE(m_db->scalar("SELECT address FROM suppliers").toString(), stored);
}

void PartiesTest::supplierRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty name") << "" << "123" << "" << "0.00" << "Validation Error"
                                << "Supplier / Firm Name cannot be empty.";
    // A phone of spaces counts as missing. The GSTIN in this row is valid, so the phone is the one
    // thing left to refuse.
    QTest::newRow("no phone") << "New Firm" << "  " << "21ABCDE1234F1Z5" << "0.00" << "Validation Error"
                              << "Phone Number is required.";
    QTest::newRow("bad balance") << "New Firm" << "123" << "" << "-" << "Validation Error"
                                 << "Please enter a valid opening balance.";
    QTest::newRow("endless balance") << "New Firm" << "123" << "" << "1e308" << "Validation Error"
                                     << "Please enter a valid opening balance.";
    // A comma is refused wherever it stands, so "1,5" is taken neither as 15 nor as 1.5.
    QTest::newRow("grouped balance") << "New Firm" << "123" << "" << "1,5" << "Validation Error"
                                     << "Please enter a valid opening balance.";
    // Fifteen characters again, with Y in 14th place where the accepted number has Z.
    QTest::newRow("bad gstin") << "New Firm" << "123" << "21ABCDE1234F1Y5" << "0.00" << "Invalid GSTIN"
                               << "Please enter a valid 15-character GSTIN.";
    QTest::newRow("duplicate other case") << "KALINGA wholesale" << "123" << "" << "0.00"
                                          << "Duplicate Supplier" << "A supplier with this name already exists.";
}

void PartiesTest::supplierRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, gstin);
    QFETCH(QString, balance);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // Gives the duplicate case something to collide with; the table must hold just this row after
    // each refusal.
    addSupplierRow("Kalinga Wholesale", "1", "", 0);
    Suppliers page;
    page.show(); // the list is read when the page is shown
    Entry e;
    e.name = name;
    e.phone = phone;
    e.gstin = gstin;
    e.balance = balance;
    m_prompts->dialogs << fill(e, false);
    page.findChild<QPushButton *>("btnAddSupplierPopup")->click();

    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
    QCOMPARE(m_db->count("suppliers"), 1);
}

void PartiesTest::supplierListAndSearch()
{
    addSupplierRow("Bharat Steel", "111", "21abcde1234f1z5", 100.0); // stored lower case elsewhere
    addSupplierRow("", "", "", 0.0);
    // Written by hand because addSupplierRow() sets no address, and this supplier needs its state
    // inside the address.
    QVERIFY(m_db->exec("INSERT INTO suppliers (name, phone, address, opening_bal) "
                       "VALUES ('Odia Mart', '222', 'State: Odisha', 50)"));
    // Names no balance, so the list has to cope with a supplier that was stored without one.
    QVERIFY(m_db->exec("INSERT INTO suppliers (name, phone) VALUES ('50% Off Depot', '333')"));

    Suppliers page;
    page.show(); // the list is read when the page is shown
    auto *table = page.findChild<QTableView *>("tableSuppliers");
    QCOMPARE(viewRowCount(table), 4);
    const int bharat = rowOf(table, 1, "Bharat Steel");
    // The list capitalises the GSTIN for display; the stored text stays in lower case.
    QCOMPARE(viewCell(table, bharat, 3).text(), QStringLiteral("21ABCDE1234F1Z5"));
    const int unnamed = rowOf(table, 1, "Unnamed Supplier");
    QVERIFY(unnamed >= 0);
    QCOMPARE(viewCell(table, unnamed, 2).text(), QStringLiteral("-"));
    QCOMPARE(viewCell(table, unnamed, 3).text(), QStringLiteral("URD"));
    QCOMPARE(viewCell(table, rowOf(table, 1, "50% Off Depot"), 4).text(), R + "0.00"); // NULL balance
    QCOMPARE(label(&page, "lblSupplierStatus"), QStringLiteral("Supplier database is active"));
    // 100 + 50 = 150; the supplier with no balance and the one with zero add nothing.
    QCOMPARE(label(&page, "lblTotalPayable"), R + "150.00");

    auto *search = page.findChild<QLineEdit *>("txtSearchSupplier");
    search->setText("odisha"); // the state lives in the address, which is not searched
    QCOMPARE(viewRowCount(table), 0);
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("Showing 0 matching suppliers."));
    // Finds the lower-case stored GSTIN by its middle part, so the search matches inside a value
    // and not only at its start.
    search->setText("abcde"); // GSTIN
    QCOMPARE(columnTexts(table, 1), QStringList{"Bharat Steel"});
    search->setText("%");
    QCOMPARE(columnTexts(table, 1), QStringList{"50% Off Depot"});
    // No supplier name holds a quote, so nothing is listed; the check after it shows that the
    // quote did not break the query either.
    search->setText("'");
    QCOMPARE(viewRowCount(table), 0);
    QCOMPARE(m_prompts->seen.size(), 0);
}

void PartiesTest::supplierRefreshClearsSearch()
{
    addSupplierRow("Alpha", "1", "", 0);
    addSupplierRow("Beta", "2", "", 0);
    Suppliers page;
    page.show(); // the list is read when the page is shown
    auto *search = page.findChild<QLineEdit *>("txtSearchSupplier");
    auto *table = page.findChild<QTableView *>("tableSuppliers");
    search->setText("alp");
    QCOMPARE(viewRowCount(table), 1);
    page.findChild<QPushButton *>("btnRefreshSuppliers")->click();
    // Differs from the customer page, where a refresh keeps the search text. Here the box is
    // emptied and both suppliers come back.
    QVERIFY(search->text().isEmpty());
    QCOMPARE(viewRowCount(table), 2);
    QCOMPARE(label(&page, "lblTableStatus"), QStringLiteral("Supplier list refreshed successfully."));
}

// ---- long lists ----------------------------------------------------------

void PartiesTest::longListReadAPageAtATime_data()
{
    QTest::addColumn<bool>("customers");
    QTest::newRow("customers") << true;
    QTest::newRow("suppliers") << false;
}

// A list of many parties holds a page of rows until the view scrolls on,
// while its count and cards are those of every row.
void PartiesTest::longListReadAPageAtATime()
{
    QFETCH(bool, customers);
    const int count = 600;
    addManyParties(customers, count);
    // The two pages share no base class beyond QWidget that this test relies on; the widgets are
    // reached by object name, and the unique_ptr deletes the page at the end.
    std::unique_ptr<QWidget> page(customers ? static_cast<QWidget *>(new CustomerPage)
                                            : static_cast<QWidget *>(new Suppliers));
    page->resize(1180, 820);
    page->show();
    auto *table = page->findChild<QTableView *>(customers ? "tableCustomers" : "tableSuppliers");
    // Before any scrolling the view must hold fewer rows than the table, or the checks of the
    // cards below would say nothing about rows not yet read.
    QVERIFY(viewRowCount(table) < count);

    // Called with part of the list read and again with all of it, so the figures must not depend
    // on how far the user has scrolled.
    const auto checkCards = [&] {
        QCOMPARE(label(page.get(), "lblRecordCount"), customers ? QStringLiteral("600 customers")
                                                                : QStringLiteral("600 suppliers"));
        // 0.25 + 1.25 + ... + 300.25 due; 0.75 + ... + 298.75 in advance.
        QCOMPARE(label(page.get(), customers ? "lblReceivableValue" : "lblTotalPayable"), R + "45,225.25");
        // Rows 300 to 600 are due: 0 + 1 + ... + 300 = 45,150, plus 301 quarters = 75.25, gives
        // 45,225.25. Rows 1 to 299 are in advance: 1 + ... + 299 = 44,850, less 299 quarters =
        // 74.75, gives 44,775.25.
        QCOMPARE(label(page.get(), customers ? "lblAdvanceValue" : "lblTotalAdvance"), R + "44,775.25");
        if (customers) {
            QCOMPARE(label(page.get(), "lblTotalCustomers"), QStringLiteral("600"));
            // Every third number up to 600 is B2B, which makes 200 and leaves 400.
            QCOMPARE(label(page.get(), "lblB2BCustomers"), QStringLiteral("200"));
            QCOMPARE(label(page.get(), "lblB2CCustomers"), QStringLiteral("400"));
        }
    };
    checkCards();

    QScrollBar *bar = table->verticalScrollBar();
    // Moving the bar to its end makes the view ask for more rows, and processing events lets it do
    // so. The limit of ten turns means that a list which stops growing fails the comparison below
    // instead of looping for ever.
    for (int i = 0; i < 10 && viewRowCount(table) < count; ++i) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    QStringList newestFirst;
    for (int id = count; id >= 1; --id)
        newestFirst << QString::number(id);
    // Comparing the full id column shows that the pages join without a gap, a repeat or a change
    // of order.
    QCOMPARE(columnTexts(table, 0), newestFirst);
    checkCards();

    // A search counts its matches over the whole list.
    page->findChild<QLineEdit *>(customers ? "txtSearchCustomer" : "txtSearchSupplier")->setText("Party 5");
    // The expected number comes from the database. "Party 5" also matches "Party 50" to "Party
    // 59", so it is larger than the count of that one name.
    const int matches = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE name LIKE '%Party 5%'")
                                         .arg(customers ? "customers" : "suppliers"))
                            .toInt();
    QCOMPARE(label(page.get(), "lblTableStatus"), QStringLiteral("Showing %1 matching %2s.")
                                                      .arg(matches)
                                                      .arg(customers ? "customer" : "supplier"));
    // The number in the message is of all matches, and here the view holds them all too, as they
    // fit into one page.
    QCOMPARE(viewRowCount(table), matches);
}

// A sort orders every row, as the table's stable sort of the whole list
// newest first would, though only a page of it was read.
void PartiesTest::sortingAPartlyReadListSortsEveryRow()
{
    const int count = 600;
    addManyParties(true, count);
    CustomerPage page;
    page.show();
    auto *table = page.findChild<QTableView *>("tableCustomers");
    QVERIFY(viewRowCount(table) < count);

    // The click comes while part of the table is unread. Sorting just the rows held would leave
    // out names that are still in the database.
    table->sortByColumn(1, Qt::AscendingOrder);
    QVector<QPair<int, QString>> rows;
    for (int id = count; id >= 1; --id)
        rows.append({id, QStringLiteral("Party %1").arg(id % 97)});
    // The rows start newest first and the sort is stable, so equal names stay with the highest id
    // first. Names compare as text, which puts "Party 10" before "Party 2".
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    QStringList ids;
    for (const auto &row : rows)
        ids << QString::number(row.first);
    // Asks the model for its pages directly, without scrolling; the bound on the loop again turns
    // a stuck list into a failed comparison.
    for (int i = 0; i < 10 && table->model()->canFetchMore({}); ++i)
        table->model()->fetchMore({});
    QCOMPARE(columnTexts(table, 0), ids);
    QCOMPARE(label(&page, "lblRecordCount"), QStringLiteral("600 customers"));

    // Read again while sorted by name: in that order, the rest as the view scrolls.
    page.findChild<QPushButton *>("btnRefreshCustomers")->click();
    // The refresh must go back to a first page and not read the whole table because a sort is set.
    QVERIFY(viewRowCount(table) < count);
    for (int i = 0; i < 10 && table->model()->canFetchMore({}); ++i)
        table->model()->fetchMore({});
    QCOMPARE(viewRowCount(table), count);
    QStringList names = columnTexts(table, 1);
    // Only the names are checked here, since after a refresh equal names follow another rule than
    // after a click; readWhileSortedAsTheWholeRead() checks their order.
    QVERIFY(std::is_sorted(names.begin(), names.end()));
}

namespace {

// Names alike and in two letter cases, blanks and spaces about texts, a
// typed dash beside blank phones, nothing for a balance.
const char *const kCustomersAlike =
    "UPDATE customers SET "
    "name = CASE id % 6 WHEN 0 THEN lower(name) WHEN 1 THEN ' ' || name || '  ' WHEN 2 THEN NULL "
    "WHEN 3 THEN '   ' ELSE name END, "
    "customer_type = CASE id % 4 WHEN 0 THEN NULL WHEN 1 THEN ' b2b' ELSE customer_type END, "
    "phone = CASE id % 5 WHEN 0 THEN NULL WHEN 1 THEN '-' WHEN 2 THEN ' ' ELSE '98' || (id * 7 % 100) END, "
    "gstin = CASE WHEN id % 3 = 0 THEN '21AB' || (id % 11) ELSE '' END, "
    "address = CASE id % 7 WHEN 0 THEN 'Lane ' || (id % 13) WHEN 1 THEN 'lane ' || (id % 5) ELSE NULL END, "
    "opening_balance = CASE id % 8 WHEN 0 THEN NULL WHEN 1 THEN 0 WHEN 2 THEN -0.0 ELSE opening_balance END";

// The place in this list is the column number used in the click codes of the data tables: 1 is the
// name, 7 the balance.
const QStringList kCustomerHeaders{"ID", "Name", "Type", "Phone", "GSTIN", "State", "Address", "Balance"};
// Runs parallel to the headers: entry n tells the model which field column n shows and sorts by. A
// change in one list has to be made in the other, and in the page's own columns that they are
// compared with.
const QVector<PartyField> kCustomerFields{PartyField::Id,    PartyField::Name,    PartyField::Type,
                                          PartyField::Phone, PartyField::Gstin,   PartyField::State,
                                          PartyField::Address, PartyField::Balance};

// The customers a search finds (all without one) as the whole read by name
// lists them, names alike by id.
void readWholeByName(PartyListModel *model, const QString &search)
{
    QSqlQuery q(appDatabase());
    // An unbound search is NULL, which makes the first condition true for every row. The order is
    // spelled out down to the id, so that names alike under NOCASE, which ignores the case of
    // ASCII letters only, cannot come in whatever order an index happens to give.
    QVERIFY(q.prepare("SELECT id, name, customer_type, phone, gstin, state, address, opening_balance FROM customers "
                      "WHERE :p IS NULL OR name LIKE :p OR phone LIKE :p OR gstin LIKE :p OR state LIKE :p "
                      "ORDER BY name COLLATE NOCASE ASC, id ASC"));
    // The search goes into the pattern unescaped, so this reference is right only for texts
    // without % or _; the tests search for "1".
    q.bindValue(":p", search.isEmpty() ? QString() : "%" + search + "%");
    QVERIFY(q.exec());
    QVector<PartyListRow> rows;
    while (q.next()) {
        PartyListRow row;
        row.id = q.value(0).toLongLong();
        // Blank cells get the same placeholders that the page shows, because the reference is
        // compared with the view text by text, and because a placeholder also takes part in the
        // sort.
        row.name = textOrPlaceholder(q.value(1), QStringLiteral("Unnamed Customer"));
        row.type = textOrPlaceholder(q.value(2), QStringLiteral("B2C"));
        row.phone = textOrPlaceholder(q.value(3), QStringLiteral("-"));
        row.gstin = textOrPlaceholder(q.value(4), QStringLiteral("URD"));
        row.state = textOrPlaceholder(q.value(5), QStringLiteral("-"));
        row.address = textOrPlaceholder(q.value(6), QStringLiteral("-"));
        row.balance = storedNumber(q.value(7));
        rows << row;
    }
    // Hands the model the complete list, which makes it the in-memory reference: there is nothing
    // left for it to fetch.
    model->setRows(std::move(rows));
}

// The customers as a list read whole newest first shows them, each cell as
// the page shows it; sorts on it are made in memory.
void readWholeNewestFirst(PartyListModel *model)
{
    // Differs from the read by name in its starting order. Rows alike in a sorted column keep the
    // order they had before, so a test of clicks needs the order the register itself starts from.
    QSqlQuery q(appDatabase());
    QVERIFY(q.exec("SELECT id, name, customer_type, phone, gstin, state, address, opening_balance FROM customers "
                   "ORDER BY id DESC"));
    QVector<PartyListRow> rows;
    while (q.next()) {
        PartyListRow row;
        row.id = q.value(0).toLongLong();
        row.name = textOrPlaceholder(q.value(1), QStringLiteral("Unnamed Customer"));
        row.type = textOrPlaceholder(q.value(2), QStringLiteral("B2C"));
        row.phone = textOrPlaceholder(q.value(3), QStringLiteral("-"));
        row.gstin = textOrPlaceholder(q.value(4), QStringLiteral("URD"));
        row.state = textOrPlaceholder(q.value(5), QStringLiteral("-"));
        row.address = textOrPlaceholder(q.value(6), QStringLiteral("-"));
        row.balance = storedNumber(q.value(7));
        rows << row;
    }
    model->setRows(std::move(rows));
}

} // namespace

// Header clicks from the first page give the order stable sorts of every
// row would: read from the database a page at a time where it orders the
// column as the list compares its cells (rows alike in the id order shown),
// else sorted in memory. Clicks: column and a or d.
void PartiesTest::sortedByTheDatabaseAsInMemory_data()
{
    // Rows alike in the clicked column fall back on the id order the list started with, so both
    // directions are tried.
    QTest::addColumn<int>("idOrder"); // Qt::SortOrder of the list as read
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("change"); // made to the customers first
    QTest::addColumn<bool>("inPages");   // rows left to read after the last click
    const QString none;
    QTest::newRow("by name") << int(Qt::DescendingOrder) << QStringList{"1a"} << none << true;
    QTest::newRow("by name turned, oldest first") << int(Qt::AscendingOrder) << QStringList{"1d"} << none << true;
    // Turning a sort is not the same as reversing the list: the values turn round, but rows alike
    // keep their order among themselves.
    QTest::newRow("by name both ways") << int(Qt::DescendingOrder) << QStringList{"1a", "1d"} << none << true;
    // Blank types have to sort among the B2C ones that they are shown as, not at the start where
    // NULL would put them.
    QTest::newRow("by type, blanks as B2C") << int(Qt::DescendingOrder) << QStringList{"2a"} << none << true;
    // Some phones hold a typed dash, which looks just like the placeholder of a missing one. The
    // two must mix as equals, in id order.
    QTest::newRow("by phone, blanks as a dash") << int(Qt::AscendingOrder) << QStringList{"3d"} << none << true;
    QTest::newRow("by GSTIN") << int(Qt::DescendingOrder) << QStringList{"4a"} << none << true;
    // All 600 rows have the same state, so the column decides nothing and the id order has to
    // carry the pages.
    QTest::newRow("by state, all alike") << int(Qt::DescendingOrder) << QStringList{"5a"} << none << true;
    QTest::newRow("by address") << int(Qt::AscendingOrder) << QStringList{"6a"} << none << true;
    // NULL, 0 and -0.0 are one value in this column. The second click turns the order while these
    // stay alike.
    QTest::newRow("by balance, nothing as 0") << int(Qt::DescendingOrder) << QStringList{"7a", "7d"} << none << true;
    QTest::newRow("by name, then ids") << int(Qt::DescendingOrder) << QStringList{"1a", "0a"} << none << true;
    QTest::newRow("by name, then balance") << int(Qt::DescendingOrder) << QStringList{"1d", "7a"} << none << true;
    // The last column clicked twice leaves the balance order, the click before it, to decide among
    // rows alike in type.
    QTest::newRow("by balance, then type turned")
        << int(Qt::AscendingOrder) << QStringList{"7d", "2a", "2d"} << none << true;
    QTest::newRow("by balance, name, then phone turned (every row read by then)")
        << int(Qt::DescendingOrder) << QStringList{"7d", "1a", "3d"} << none << false;
    // The state is the same in all rows, so the earlier order by name decides everything. The
    // first page by state cannot be put right without the rest of its run, which is the whole
    // table, so nothing is left to read.
    QTest::newRow("by name, then state: a value runs on past a page")
        << int(Qt::DescendingOrder) << QStringList{"1a", "5a"} << none << false;
    QTest::newRow("by type, address, then type again")
        << int(Qt::AscendingOrder) << QStringList{"2d", "6a", "2a"} << none << true;
    QTest::newRow("by phone, GSTIN, balance, then name")
        << int(Qt::DescendingOrder) << QStringList{"3a", "4d", "7a", "1d"} << none << true;
    QTest::newRow("by address, then ids, then type")
        << int(Qt::DescendingOrder) << QStringList{"6a", "0d", "2a"} << none << true;
    QTest::newRow("by address, then ids, then balance")
        << int(Qt::AscendingOrder) << QStringList{"6a", "0d", "7a"} << none << true;
    // NOCASE in SQLite folds ASCII letters alone, so one accented name is enough for the sort by
    // name to be done in memory, even as a second click.
    QTest::newRow("by type, then a name not plain ASCII")
        << int(Qt::DescendingOrder) << QStringList{"2a", "1a"}
        << "UPDATE customers SET name = 'Party \u00e9' WHERE id = 3" << false;
    QTest::newRow("ids turned, then type") << int(Qt::DescendingOrder) << QStringList{"0a", "2d"} << none << true;
    QTest::newRow("a name not plain ASCII")
        << int(Qt::DescendingOrder) << QStringList{"1a"}
        << "UPDATE customers SET name = 'Party \u00e9' WHERE id = 3" << false;
    // A tab before the digits is a single odd value in the column sorted by; it is enough to make
    // the list be read whole.
    QTest::newRow("a tab in a phone") << int(Qt::DescendingOrder) << QStringList{"3a"}
                                      << "UPDATE customers SET phone = char(9) || '12' WHERE id = 3" << false;
    // SQLite places blobs after all texts whatever their bytes say, while the list compares the
    // cell as it shows it, so a stored blob rules out the database's order for this column.
    QTest::newRow("a blob address") << int(Qt::DescendingOrder) << QStringList{"6a"}
                                    << "UPDATE customers SET address = X'41' WHERE id = 3" << false;
    // The same odd phone and address do no harm when the sort is by name: the choice between pages
    // and memory goes by the columns clicked.
    QTest::newRow("an odd row only under another column")
        << int(Qt::DescendingOrder) << QStringList{"1a"}
        << "UPDATE customers SET phone = char(9) || '12', address = X'41' WHERE id = 3" << true;
}

void PartiesTest::sortedByTheDatabaseAsInMemory()
{
    QFETCH(int, idOrder);
    QFETCH(QStringList, clicks);
    QFETCH(QString, change);
    QFETCH(bool, inPages);
    const int count = 600;
    addManyParties(true, count);
    // Names alike and in two letter cases, blanks and spaces about texts,
    // a typed dash beside blank phones, nothing for a balance.
    QVERIFY(m_db->exec(kCustomersAlike));
    if (!change.isEmpty())
        QVERIFY2(m_db->exec(change), qPrintable(change));
    // Called once all rows have their final values and after the test's own change.
    makeRegisterIndexes();

    CustomerPage page;
    page.resize(1180, 820);
    auto *table = page.findChild<QTableView *>("tableCustomers");
    // Set before the page is shown, so the first read already comes in the wanted id order and no
    // click on a partly read list is needed for it.
    table->sortByColumn(0, Qt::SortOrder(idOrder));
    page.show();
    QVERIFY(viewRowCount(table) < count);

    PartyListModel whole(kCustomerHeaders, kCustomerFields);
    readWholeNewestFirst(&whole);
    // Brings the reference into the same starting order as the register, whichever way the ids
    // run.
    whole.sort(0, Qt::SortOrder(idOrder));
    for (const QString &click : clicks) {
        // One digit for the column and one letter for the direction, so "7d" is the balance,
        // largest first. A register with more than ten columns would need another code.
        const int column = click.left(1).toInt();
        const Qt::SortOrder order = click.endsWith(QLatin1Char('a')) ? Qt::AscendingOrder : Qt::DescendingOrder;
        // The two lists get the same clicks in the same sequence; each click is a stable sort over
        // the result of the one before, so the sequence is part of what is compared.
        whole.sort(column, order);
        table->sortByColumn(column, order);
    }
    // Has to be checked before the scrolling below, which would read the remaining rows and make
    // the answer no in every case.
    QCOMPARE(table->model()->canFetchMore({}), inPages);
    for (int i = 0; i < 10 && table->model()->canFetchMore({}); ++i) {
        table->scrollToBottom();
        QCoreApplication::processEvents();
    }
    QCOMPARE(viewRowCount(table), count);
    // All columns are compared and not just the one sorted by, so a row whose cells were mixed up,
    // or two alike rows in the wrong order, would be noticed.
    for (int column = 0; column < whole.columnCount(); ++column) {
        QStringList expected;
        for (int r = 0; r < count; ++r)
            expected << whole.index(r, column).data().toString();
        QCOMPARE(columnTexts(table, column), expected);
    }
}

// Sorted by any column the database orders, either way, rows alike in
// either id order, a page is read from an index without sorting the rows.
void PartiesTest::sortedPagesComeFromIndexes()
{
    // The tables are empty in this test. The plan for reading a page depends on the statement and
    // the indexes, so no parties are needed.
    makeRegisterIndexes();
    for (const bool customers : {true, false}) {
        PartyListSource source;
        source.party = customers ? customerCardColumns() : supplierCardColumns();
        source.columns = QStringLiteral("id");
        source.sortColumns = customers ? customerSortColumns() : supplierSortColumns();
        // Seven is each customer column but the id. The suppliers have fewer: a sort by their
        // GSTIN is expected to read the list whole in suppliersReadWhileSortedAsTheWholeRead().
        // Fixing the sizes keeps the loop from passing because a list came out empty.
        QCOMPARE(source.sortColumns.size(), customers ? 7 : 3);
        for (const PartySortColumn &column : std::as_const(source.sortColumns)) {
            // The loops cover ten columns in eight variants: two directions, two id orders, and
            // first page or later page, which makes 80 statements.
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                for (const bool idAscending : {false, true}) {
                    for (const bool after : {false, true}) {
                        // With "after" set, the statement continues behind a given key and id
                        // instead of starting at the top; both forms have to be served by an
                        // index.
                        const QString sql = partySortedSql(source, column, order, idAscending, after);
                        QSqlQuery q(appDatabase());
                        QVERIFY2(q.prepare("EXPLAIN QUERY PLAN " + sql), qPrintable(sql));
                        q.bindValue(QStringLiteral(":page_rows"), 256);
                        if (after) {
                            // The key takes the type of its column, a number for the balance and a
                            // text for the rest, as SQLite orders numbers before texts.
                            q.bindValue(QStringLiteral(":key"), column.field == PartyField::Balance ? QVariant(1.5)
                                                                                                   : QVariant("M"));
                            q.bindValue(QStringLiteral(":after_id"), 10);
                        }
                        QVERIFY2(q.exec(), qPrintable(sql));
                        QStringList steps;
                        // The fourth column of EXPLAIN QUERY PLAN holds the readable description
                        // of each step.
                        while (q.next())
                            steps << q.value(3).toString();
                        const QString plan = steps.join(QStringLiteral("; "));
                        // SQLite reports a separate sorting step as USE TEMP B-TREE. If it
                        // appeared, each page would cost a sort of all rows. The match is on
                        // SQLite's own wording, so a plan worded USING COVERING INDEX would not
                        // pass.
                        QVERIFY2(plan.contains(QStringLiteral("USING INDEX")) && !plan.contains("TEMP B-TREE"),
                                 qPrintable(sql + " -> " + plan));
                    }
                }
            }
        }
    }
}

// A refresh, a search or a later visit while the list is sorted by a column
// shows what the whole read by name, sorted by the column, showed: the
// rows by the column, rows alike by name without regard to case and then
// by id, read a page at a time where the database orders the column as the
// list does and the read by name comes from its index; later clicks too.
void PartiesTest::readWhileSortedAsTheWholeRead_data()
{
    // Uses the same click codes as the earlier sorting test: a column digit, then a or d.
    QTest::addColumn<QString>("sortedBy");
    QTest::addColumn<QString>("action"); // refresh, search or visit
    QTest::addColumn<QString>("change"); // made to the customers first
    QTest::addColumn<bool>("inPages");   // rows left to read after the action
    QTest::addColumn<QStringList>("clicksAfter");
    QTest::addColumn<bool>("inPagesAfter"); // and after the clicks
    const QString none;
    QTest::newRow("by name, refreshed, then turned") << "1a" << "refresh" << none << true << QStringList{"1d"}
                                                     << true;
    QTest::newRow("by type turned, refreshed, then by name")
        << "2d" << "refresh" << none << true << QStringList{"1a"} << true;
    QTest::newRow("by balance, a later visit") << "7a" << "visit" << none << true << QStringList{} << true;
    // One state for all rows means that the first page ends in a value going on to the end of the
    // list, so the read takes everything, and the clicks after it have nothing left to fetch.
    QTest::newRow("by state, all alike, searched") << "5a" << "search" << none << false << QStringList{} << false;
    QTest::newRow("by name turned, searched, then by balance and name")
        << "1d" << "search" << none << true << QStringList{"7d", "1a"} << true;
    QTest::newRow("by phone, searched: a value holds the rest")
        << "3d" << "search" << none << false << QStringList{"2a"} << false;
    QTest::newRow("by address, refreshed, then by name")
        << "6a" << "refresh" << none << true << QStringList{"1d"} << true;
    QTest::newRow("by balance, refreshed, then by ids") << "7d" << "refresh" << none << true << QStringList{"0a"}
                                                        << true;
    QTest::newRow("by balance, refreshed, then by ids and by name")
        << "7d" << "refresh" << none << true << QStringList{"0a", "1d"} << true;
    // Ids 4, 14, ... 594 get the accented name, 60 rows in all. Sorted by type and then by
    // balance, the list can still be read in pages, as the names only order rows that are alike.
    QTest::newRow("a name beyond ASCII under another column")
        << "2a" << "refresh" << "UPDATE customers SET name = '\u00c9va' WHERE id % 10 = 4" << true
        << QStringList{"7a"} << true;
    // The same rows, but the last click sorts by the name itself, and with that the list must be
    // read whole.
    QTest::newRow("a name beyond ASCII, then sorted by name")
        << "2a" << "refresh" << "UPDATE customers SET name = '\u00c9va' WHERE id % 10 = 4" << true
        << QStringList{"7a", "1d"} << false;
    // A single such name is enough when the name is the sorted column. Once the rows are all held,
    // the later click on the balance stays in memory, hence false twice.
    QTest::newRow("a name beyond ASCII sorted by") << "1a" << "refresh"
                                                   << "UPDATE customers SET name = '\u00c9va' WHERE id = 4" << false
                                                   << QStringList{"7a"} << false;
    // The whole read says its order: no index of names changes it.
    QTest::newRow("no index of names") << "2a" << "visit" << "DROP INDEX idx_customers_directory" << true
                                       << QStringList{"1a"} << true;
    // In this index equal names come in phone order. A read that relied on the index instead of
    // naming the id as its last key would show such rows in the wrong sequence.
    QTest::newRow("an index of names and phones")
        << "2a" << "refresh"
        << "DROP INDEX idx_customers_directory; CREATE INDEX idx_customers_directory ON customers(name COLLATE "
           "NOCASE, phone)"
        << true << QStringList{} << true;
}

namespace {

// A register sorted by sortedBy, then refreshed, searched for "1" or shown
// again, and clicked after: whether the view holds only its first rows each
// time, and every cell, scrolled to the end, against the whole list read by
// readWhole and sorted alike.
struct SortedRegister
{
    // The struct owns nothing: the page, its table and the reference model belong to the test that
    // fills it in and must live through the check.
    QWidget *page;
    QTableView *table;
    const char *refreshButton;
    const char *searchBox;
    // Carries the sort clicked so far across the whole read, as the register under test does.
    PartyListModel *whole;
    // Fills the model with the rows that the search finds, or all rows for an empty search,
    // ordered by name and then id.
    void (*readWhole)(PartyListModel *, const QString &);
};

// Goes through sort, action and later clicks on the register and on the reference side by side,
// and looks at the number of rows held after each stage. Only then does it scroll to the end,
// since the scrolling would spoil those counts.
void checkReadWhileSorted(const SortedRegister &r, const QString &sortedBy, const QString &action, bool inPages,
                          const QStringList &clicksAfter, bool inPagesAfter)
{
    const auto click = [](const QString &c) {
        return qMakePair(c.left(1).toInt(), c.endsWith(QLatin1Char('a')) ? Qt::AscendingOrder : Qt::DescendingOrder);
    };
    QTableView *table = r.table;
    table->sortByColumn(click(sortedBy).first, click(sortedBy).second);
    // Empty for a refresh or a visit, which makes the reference read all rows; for a search it is
    // the same text that goes into the page's box.
    const QString search = action == QLatin1String("search") ? QStringLiteral("1") : QString();
    if (action == QLatin1String("refresh")) {
        r.page->findChild<QPushButton *>(QLatin1String(r.refreshButton))->click();
    } else if (action == QLatin1String("search")) {
        r.page->findChild<QLineEdit *>(QLatin1String(r.searchBox))->setText(search);
    } else {
        // Hiding and showing the page is how a later visit looks to it, and showing makes it read
        // the list again.
        r.page->hide();
        r.page->show();
    }

    // The reference is sorted first and read afterwards, the sequence the register has just gone
    // through. Rows alike in the column then keep the name and id order of the read, and not that
    // of an earlier click.
    r.whole->sort(click(sortedBy).first, click(sortedBy).second);
    r.readWhole(r.whole, search);
    const int rows = r.whole->rowCount();
    // Needs more than one page of rows; with fewer, the view would hold them all in any case and
    // the expected "in pages" could not be told from a whole read.
    QVERIFY(rows > PartyListModel::kPageRows);
    // Compares a yes or no: fewer rows in the view than in the reference means that some are still
    // to be read.
    QCOMPARE(viewRowCount(table) < rows, inPages);
    for (const QString &c : clicksAfter) {
        r.whole->sort(click(c).first, click(c).second);
        // The register may have only its first page here, while the reference sorts the full list;
        // they have to agree all the same once the rest is read.
        table->sortByColumn(click(c).first, click(c).second);
    }
    // Taken after the last click and before the scrolling, so it shows what the clicks themselves
    // caused to be read.
    QCOMPARE(viewRowCount(table) < rows, inPagesAfter);
    for (int i = 0; i < 10 && table->model()->canFetchMore({}); ++i) {
        table->scrollToBottom();
        QCoreApplication::processEvents();
    }
    QCOMPARE(viewRowCount(table), rows);
    for (int column = 0; column < r.whole->columnCount(); ++column) {
        QStringList expected;
        for (int row = 0; row < rows; ++row)
            expected << r.whole->index(row, column).data().toString();
        QCOMPARE(columnTexts(table, column), expected);
    }
}

} // namespace

void PartiesTest::readWhileSortedAsTheWholeRead()
{
    QFETCH(QString, sortedBy);
    QFETCH(QString, action);
    QFETCH(QString, change);
    QFETCH(bool, inPages);
    QFETCH(QStringList, clicksAfter);
    QFETCH(bool, inPagesAfter);
    const int count = 600;
    addManyParties(true, count);
    // Traced for id 6, inserted as "Party 6", B2B, -293.75: the name becomes "party 6", the type
    // stays B2B as 6 % 4 is 2, the phone is a typed dash, the GSTIN "21AB6", the address NULL, and
    // the balance stays as 6 % 8 is 6.
    QVERIFY(m_db->exec(kCustomersAlike));
    // Qt's SQLite driver runs one statement per call, so a change of several is cut at "; ". A
    // value containing that sequence would be cut as well. An empty change gives no parts and
    // nothing runs.
    for (const QString &sql : change.split(QLatin1String("; "), Qt::SkipEmptyParts))
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    // Comes after the test's change, which may have dropped an index; only the register's sort
    // indexes are filled in again, so a directory index that was dropped stays away.
    makeRegisterIndexes();

    CustomerPage page;
    page.resize(1180, 820);
    // The first read takes place here, in the page's starting order. The sort and the action that
    // are tested follow in checkReadWhileSorted().
    page.show();
    PartyListModel whole(kCustomerHeaders, kCustomerFields);
    checkReadWhileSorted({&page, page.findChild<QTableView *>("tableCustomers"), "btnRefreshCustomers",
                          "txtSearchCustomer", &whole, readWholeByName},
                         sortedBy, action, inPages, clicksAfter, inPagesAfter);
}

namespace {

// Supplier names unlike each other without regard to case, in both letter
// cases, some with spaces about them, one missing and one blank; phones
// and balances that repeat, blanks and nothing among them.
const char *const kSuppliersUnlike =
    "UPDATE suppliers SET "
    "name = CASE WHEN id = 2 THEN NULL WHEN id = 3 THEN '   ' WHEN id % 5 = 0 THEN 'party ' || id "
    "WHEN id % 5 = 1 THEN ' Party ' || id || '  ' WHEN id % 5 = 2 THEN 'PARTY ' || id ELSE 'Party ' || id END, "
    "phone = CASE id % 4 WHEN 0 THEN NULL WHEN 1 THEN ' ' ELSE '98' || (id * 7 % 50) END, "
    "gstin = CASE WHEN id % 3 = 0 THEN '21AB' || (id % 11) ELSE '' END, "
    "opening_bal = CASE id % 6 WHEN 0 THEN NULL WHEN 1 THEN 0 ELSE id % 40 - 20 + 0.5 END";

// Suppliers have no type, state or address column, so the digits differ from those of customers: 2
// is the phone, 3 the GSTIN and 4 the balance.
const QStringList kSupplierHeaders{"ID", "Name", "Phone", "GSTIN", "Balance"};
// Parallel to the supplier headers, entry by entry.
const QVector<PartyField> kSupplierFields{PartyField::Id, PartyField::Name, PartyField::Phone, PartyField::Gstin,
                                          PartyField::Balance};

// The suppliers a search finds (all without one) as the whole read by name
// lists them, names alike by id.
void readWholeSuppliersByName(PartyListModel *model, const QString &search)
{
    QSqlQuery q(appDatabase());
    // Searches name, phone and GSTIN and leaves the address out, as supplierListAndSearch()
    // expects of the page. The id as last key settles names that NOCASE holds equal.
    QVERIFY(q.prepare("SELECT id, name, phone, gstin, opening_bal FROM suppliers "
                      "WHERE :p IS NULL OR name LIKE :p OR phone LIKE :p OR gstin LIKE :p "
                      "ORDER BY name COLLATE NOCASE ASC, id ASC"));
    // As with customers, a null text turns the filter off and the search text is not escaped.
    q.bindValue(":p", search.isEmpty() ? QString() : "%" + search + "%");
    QVERIFY(q.exec());
    QVector<PartyListRow> rows;
    while (q.next()) {
        PartyListRow row;
        row.id = q.value(0).toLongLong();
        row.name = textOrPlaceholder(q.value(1), QStringLiteral("Unnamed Supplier"));
        row.phone = textOrPlaceholder(q.value(2), QStringLiteral("-"));
        // Goes through the display form of a GSTIN and not just a placeholder, since the supplier
        // list shows it in capitals.
        row.gstin = displayGstin(q.value(3).toString());
        row.balance = storedNumber(q.value(4));
        rows << row;
    }
    model->setRows(std::move(rows));
}

} // namespace

// The supplier register read again while sorted by a column shows what its
// whole read by name, sorted by the column, showed, read a page at a time:
// names alike without regard to case come by id, in the whole read too.
void PartiesTest::suppliersReadWhileSortedAsTheWholeRead_data()
{
    // Click digits here are those of the supplier columns.
    QTest::addColumn<QString>("sortedBy");
    QTest::addColumn<QString>("action"); // refresh, search or visit
    QTest::addColumn<QString>("change"); // made to the suppliers first
    QTest::addColumn<bool>("inPages");   // rows left to read after the action
    QTest::addColumn<QStringList>("clicksAfter");
    QTest::addColumn<bool>("inPagesAfter"); // and after the clicks
    const QString none;
    QTest::newRow("by phone, refreshed, then by name") << "2a" << "refresh" << none << true << QStringList{"1d"}
                                                       << true;
    QTest::newRow("by balance turned, a later visit, then by phone")
        << "4d" << "visit" << none << true << QStringList{"2a"} << true;
    QTest::newRow("by name, searched, then by balance")
        << "1a" << "search" << none << true << QStringList{"4a"} << true;
    // The one column here that the register does not read in pages. After the refresh it holds all
    // rows, so the following click on the phone finds nothing left to read.
    QTest::newRow("by GSTIN, read whole as the list shows it")
        << "3a" << "refresh" << none << false << QStringList{"2d"} << false;
    // "Party 8" of id 8, "Party 8 " of id 9 and "Party 08" of id 10 are three different names to
    // the database, close as they look; the order by name must keep them apart as the whole read
    // does.
    QTest::newRow("names alike but for spaces and a leading zero, by name")
        << "1d" << "refresh" << "UPDATE suppliers SET name = 'Party 8 ' WHERE id = 9; "
                                "UPDATE suppliers SET name = 'Party 08' WHERE id = 10"
        << true << QStringList{"2a"} << true;
    // NOCASE leaves accented letters alone, so the two spellings are different names to it and are
    // ordered by their bytes, not by id.
    QTest::newRow("names alike but for the case of accented letters")
        << "2d" << "refresh" << "UPDATE suppliers SET name = '\u00c9va' WHERE id = 8; "
                                "UPDATE suppliers SET name = '\u00e9va' WHERE id = 9"
        << true << QStringList{"4d"} << true;
    QTest::newRow("without the pickers' index of names")
        << "4a" << "refresh" << "DROP INDEX IF EXISTS idx_suppliers_picker" << true << QStringList{} << true;
    // Id 8 is "Party 8" and id 9 becomes "party 8": equal under NOCASE, so where the phone does
    // not decide, the lower id comes first.
    QTest::newRow("names alike but for case") << "2a" << "refresh" << "UPDATE suppliers SET name = 'party 8' WHERE id = 9"
                                              << true << QStringList{"4a"} << true;
    QTest::newRow("a name twice") << "4d" << "visit" << "UPDATE suppliers SET name = 'Party 8' WHERE id = 9"
                                  << true << QStringList{} << true;
    // Id 2 has no name already; with id 41 there are two rows that the name cannot tell apart, and
    // the id has to.
    QTest::newRow("two names missing") << "2d" << "refresh" << "UPDATE suppliers SET name = NULL WHERE id = 41"
                                       << true << QStringList{"1a"} << true;
}

void PartiesTest::suppliersReadWhileSortedAsTheWholeRead()
{
    QFETCH(QString, sortedBy);
    QFETCH(QString, action);
    QFETCH(QString, change);
    QFETCH(bool, inPages);
    QFETCH(QStringList, clicksAfter);
    QFETCH(bool, inPagesAfter);
    const int count = 600;
    addManyParties(false, count);
    // Traced for id 9: the name stays "Party 9" as 9 % 5 is 4, the phone becomes a space, the
    // GSTIN "21AB9", and the balance 9 - 20 + 0.5 = -10.5. Names keep their id inside, so they are
    // unlike until a test's own change makes two of them meet.
    QVERIFY(m_db->exec(kSuppliersUnlike));
    for (const QString &sql : change.split(QLatin1String("; "), Qt::SkipEmptyParts))
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    makeRegisterIndexes();

    Suppliers page;
    page.resize(1180, 820);
    page.show();
    PartyListModel whole(kSupplierHeaders, kSupplierFields);
    // The same check as for customers, with the supplier page's object names and its own whole
    // read.
    checkReadWhileSorted({&page, page.findChild<QTableView *>("tableSuppliers"), "btnRefreshSuppliers",
                          "txtSearchSupplier", &whole, readWholeSuppliersByName},
                         sortedBy, action, inPages, clicksAfter, inPagesAfter);
}

// Clicks on a list whose every row is held sort the rows held, as a stable
// sort does, without reading them again.
void PartiesTest::aListHeldWholeIsSortedWithoutReadingIt_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("ids"); // as shown after them
    // The list starts as 4, 3, 2, 1. Both Anands come first and keep that order, 4 before 2, then
    // Bina (3) and Chetan (1).
    QTest::newRow("by name") << QStringList{"1a"} << QStringList{"4", "2", "3", "1"};
    // By type the list is 3, 2 (B2B), then 4, 1 (B2C). By name from the end it becomes Chetan 1,
    // Bina 3, and the Anands as the first click left them, 2 before 4.
    QTest::newRow("by type, then name turned") << QStringList{"2a", "1d"} << QStringList{"1", "3", "2", "4"};
    // The ids are unlike, so the last click decides everything and no trace of the balance order
    // remains.
    QTest::newRow("by balance, then ids") << QStringList{"7d", "0a"} << QStringList{"1", "2", "3", "4"};
}

void PartiesTest::aListHeldWholeIsSortedWithoutReadingIt()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, ids);
    const auto row = [](qint64 id, const QString &name, const QString &type, double balance) {
        PartyListRow r;
        r.id = id;
        r.name = name;
        r.type = type;
        r.balance = balance;
        return r;
    };
    PartyListModel model(kCustomerHeaders, kCustomerFields);
    // Tells the model the order in which the rows below are given, newest first, before it gets
    // them.
    model.sort(0, Qt::DescendingOrder);
    int reads = 0;
    // The flag after the rows says that they are the whole list. The two readers are there only to
    // be counted: they report success without adding a row, so a wrong call shows in the counter.
    model.setFirstRows({row(4, "Anand", "B2C", 5), row(3, "Bina", "B2B", 5), row(2, "Anand", "B2B", 9),
                        row(1, "Chetan", "B2C", -1)},
                       true,
                       [&reads](const PartyListRow *, int, QVector<PartyListRow> *) {
                           ++reads;
                           return true;
                       },
                       [&reads](PartyField, Qt::SortOrder, bool, const PartyListRow *, int, QVector<PartyListRow> *) {
                           ++reads;
                           return true;
                       });
    for (const QString &click : clicks)
        model.sort(click.left(1).toInt(), click.endsWith(QLatin1Char('a')) ? Qt::AscendingOrder : Qt::DescendingOrder);
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << model.index(r, 0).data().toString();
    QCOMPARE(shown, ids);
    // The right order alone would not show where it came from; a count of zero proves that the
    // rows held were enough.
    QCOMPARE(reads, 0);
}

// A click from a column's order whose first page ends in a value that runs
// on past another page reads the list whole and sorts it in memory, as a
// stable sort shows it; whether the value runs on is told before that other
// page is read. Readers over 600 rows held in the test, counting rows read.
void PartiesTest::aValueRunningOnIsToldBeforeItsPageIsRead_data()
{
    QTest::addColumn<int>("business"); // rows of type B2B, the lowest ids; the rest B2C
    QTest::addColumn<bool>("inPages"); // rows left to read after the click
    QTest::addColumn<int>("rowsRead"); // by the click
    // The first page by type ends 100 rows into the B2C run: it runs on.
    QTest::newRow("a value runs on") << 100 << false << 257 + (600 - 256);
    // It ends at place 300, within the next page: read by pages.
    QTest::newRow("a value ends within another page") << 300 << true << 257 + 256;
}

void PartiesTest::aValueRunningOnIsToldBeforeItsPageIsRead()
{
    QFETCH(int, business);
    QFETCH(bool, inPages);
    QFETCH(int, rowsRead);
    QVector<PartyListRow> table;
    for (int id = 1; id <= 600; ++id) {
        PartyListRow r;
        r.id = id;
        // Seven names over 600 rows, from "P0" to "P6", so the order by name from the first click
        // has many rows alike and still matters within a type.
        r.name = QStringLiteral("P%1").arg(id % 7);
        r.type = id <= business ? QStringLiteral("B2B") : QStringLiteral("B2C");
        table << r;
    }
    // Fields other than name and type give an empty text, the same for all rows, which leaves the
    // ordering to the id.
    const auto key = [](const PartyListRow &r, PartyField field) {
        return field == PartyField::Name ? r.name : field == PartyField::Type ? r.type : QString();
    };
    // The table by field (the id for none) and id, either way.
    const auto ordered = [table, key](PartyField field, Qt::SortOrder order, bool idAscending) {
        QVector<PartyListRow> rows = table;
        // Ids are unique, so two different rows never compare as equal and a plain sort has just
        // one possible result.
        std::sort(rows.begin(), rows.end(), [&](const PartyListRow &x, const PartyListRow &y) {
            const QString a = key(x, field), b = key(y, field);
            if (a != b)
                return order == Qt::AscendingOrder ? a < b : b < a;
            return idAscending ? x.id < y.id : x.id > y.id;
        });
        return rows;
    };
    int read = 0;
    // Stands in for a database read by column: it orders the whole table afresh and copies out the
    // part asked for. Appending to rows, instead of replacing them, lets the model collect pages
    // in one vector.
    const PartySortedReader sorted = [&](PartyField field, Qt::SortOrder order, bool idAscending,
                                         const PartyListRow *after, int count, QVector<PartyListRow> *rows) {
        // Declines the id column, whose order is served by the plain reader given to
        // setFirstRows().
        if (field == PartyField::Id)
            return false;
        const QVector<PartyListRow> all = ordered(field, order, idAscending);
        qsizetype from = 0;
        // Without a row to continue from, the page starts at the top.
        if (after) {
            // Past the row of after's key and id: the first row that comes later.
            const QString k = key(*after, field);
            while (from < all.size()) {
                const QString a = key(all.at(from), field);
                // A row is passed over if its key comes earlier in the chosen direction, or if the
                // key is the same and its id is not yet beyond the one of "after". The equal sign
                // drops that row itself. With B2B ascending, ids ascending and after = id 256, the
                // page starts at id 257.
                const bool before = a != k ? (order == Qt::AscendingOrder ? a < k : k < a)
                                           : (idAscending ? all.at(from).id <= after->id
                                                          : all.at(from).id >= after->id);
                if (!before)
                    break;
                ++from;
            }
        }
        // A negative count asks for everything that is left, which mid() does for a length of -1.
        const QVector<PartyListRow> page = all.mid(from, count < 0 ? -1 : count);
        // Counts rows handed out and not calls, so one large read and several small ones weigh the
        // same.
        read += int(page.size());
        *rows += page;
        return true;
    };
    // Answers whether at least count rows with the same value lie behind the given one, without
    // handing out rows, so it adds nothing to the counter.
    const PartyRunProbe runs = [&](PartyField field, const PartyListRow &row, int count, bool *runsOn) {
        // Counts greater ids with the same value. For id 256 and 100 B2B rows, ids 257 to 600 are
        // all B2C: 344 are alike, which is over a page. With 300 B2B rows, ids 257 to 300 give 44.
        const auto alike = std::count_if(table.cbegin(), table.cend(), [&](const PartyListRow &r) {
            return r.id > row.id && key(r, field) == key(row, field);
        });
        *runsOn = alike >= count;
        return true;
    };
    const QVector<PartyListRow> newest = ordered(PartyField::Id, Qt::DescendingOrder, false);
    PartyListModel model(kCustomerHeaders, kCustomerFields);
    // States the order of the first page before it is given, as newest first.
    model.sort(0, Qt::DescendingOrder);
    // The flag is false here: these are the first rows and more can be read.
    model.setFirstRows(newest.mid(0, PartyListModel::kPageRows), false,
                       [&](const PartyListRow *after, int count, QVector<PartyListRow> *rows) {
                           // Ids run from 600 down, so id k stands at index 600 - k and the next
                           // row at 600 - k + 1. The first page ends with id 345 at index 255, and
                           // the following read starts at 600 - 345 + 1 = 256.
                           const qsizetype from = after ? newest.size() - after->id + 1 : 0;
                           const QVector<PartyListRow> page = newest.mid(from, count < 0 ? -1 : count);
                           read += int(page.size());
                           *rows += page;
                           return true;
                       },
                       sorted, {}, runs);
    // The click on the name only sets the scene: it gives the click on the type an earlier order
    // to keep among rows alike.
    model.sort(1, Qt::AscendingOrder);
    // Set back so that the number checked is that of the second click alone.
    read = 0;
    model.sort(2, Qt::AscendingOrder);
    QCOMPARE(model.canFetchMore({}), inPages);
    // Checked before the rest is fetched, as the loop below would add to the counter.
    QCOMPARE(read, rowsRead);
    while (model.canFetchMore({}))
        model.fetchMore({});
    // As stable sorts of every row newest first show them: by type, then name, then id from the newest.
    QVector<PartyListRow> expected = newest;
    // The less important key is sorted first: the sort by type that follows is stable and keeps
    // the names in order within a type.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const PartyListRow &x, const PartyListRow &y) { return x.name < y.name; });
    std::stable_sort(expected.begin(), expected.end(),
                     [](const PartyListRow &x, const PartyListRow &y) { return x.type < y.type; });
    QStringList ids;
    for (const PartyListRow &r : expected)
        ids << QString::number(r.id);
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << model.index(r, 0).data().toString();
    QCOMPARE(shown, ids);
}

// A page left scrolled far down shows the same rows on the next visit.
void PartiesTest::laterVisitShowsTheRowsWhereTheListWasLeft()
{
    const int count = 600;
    addManyParties(true, count);
    CustomerPage page;
    page.resize(1180, 820);
    page.show();
    auto *table = page.findChild<QTableView *>("tableCustomers");
    QScrollBar *bar = table->verticalScrollBar();
    for (int i = 0; i < 10 && viewRowCount(table) < count; ++i) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    // The whole list has to be read before the bar is placed, so that its range covers the
    // position wanted.
    QCOMPARE(viewRowCount(table), count);
    const int scrolled = 450;
    // QScrollBar clamps a value beyond its maximum, and a clamped position would make the
    // comparison after the second visit say less.
    QVERIFY(bar->maximum() >= scrolled);
    bar->setValue(scrolled);
    // The row at the top edge of the viewport is remembered by its texts, because an equal bar
    // value alone could stand over other rows.
    const QStringList top = viewRowTexts(table, table->rowAt(0));

    page.hide();
    page.show();
    // Showing the page reads the list again, and the old position can be reached only if enough
    // rows are back in the view to let the bar go that far.
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(viewRowTexts(table, table->rowAt(0)), top);
}

void PartiesTest::cardsCountEveryRowAsShown_data()
{
    // One more customer beside a B2C one due 100.50 and a B2B one 20.00 in advance.
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QVariant>("balance");
    QTest::addColumn<int>("business");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("advance");
    // A no-break space is not removed by SQLite's plain trim(), which strips ordinary spaces only,
    // yet this customer has to count as B2B. The due grows from 100.50 to 110.50.
    QTest::newRow("B2B between blanks") << QVariant(" B2B\u00A0") << QVariant(10.0) << 2 << "110.50" << "20.00";
    QTest::newRow("b2b after a wide blank") << QVariant("\u3000b2b") << QVariant(-1.0) << 2 << "100.50" << "21.00";
    // "B2B" has to be the whole type: a match on a part of the text would count this one too.
    QTest::newRow("B2B within a longer type") << QVariant("B2B2C") << QVariant(0.0) << 1 << "100.50" << "20.00";
    QTest::newRow("no type") << QVariant() << QVariant(0.0) << 1 << "100.50" << "20.00";
    // Bound as a blob and not as text. The card is expected to go by the characters it shows, so
    // the B2B count becomes 2.
    QTest::newRow("B2B stored as bytes") << QVariant(QByteArray("B2B")) << QVariant(10.0) << 2 << "110.50" << "20.00";
    // The double nearest to 1.005 lies slightly below it, so rounding its exact value would give
    // 1.00. The cards must count 1.01, hence 100.50 + 1.01 = 101.51.
    QTest::newRow("half a paisa held below it") << QVariant("B2C") << QVariant(1.005) << 1 << "101.51" << "20.00";
    // Rounding goes away from zero, the same for advances as for dues: 20.00 + 1.01 = 21.01.
    QTest::newRow("half a paisa in advance") << QVariant("B2C") << QVariant(-1.005) << 1 << "100.50" << "21.01";
    QTest::newRow("a third of a paisa") << QVariant("B2C") << QVariant(0.003) << 1 << "100.50" << "20.00";
    // SQLite would read the leading digits and count 12, while here the text as a whole is no
    // number and counts as nothing.
    QTest::newRow("text starting with digits") << QVariant("B2C") << QVariant("12abc") << 1 << "100.50"
                                               << "20.00";
    // The counterpart of the row above: a trailing blank, even a no-break one, does not spoil the
    // number, so 10.00 is added.
    QTest::newRow("a number with a no-break space after it")
        << QVariant("B2C") << QVariant(QStringLiteral("10.00\u00a0")) << 1 << "110.50" << "20.00";
    QTest::newRow("no balance") << QVariant("B2C") << QVariant() << 1 << "100.50" << "20.00";
}

void PartiesTest::cardsCountEveryRowAsShown()
{
    QFETCH(QVariant, type);
    QFETCH(QVariant, balance);
    QFETCH(int, business);
    QFETCH(QString, due);
    QFETCH(QString, advance);
    addCustomerRow("Plain Party", "B2C", "", "", "", 100.5);
    addCustomerRow("Ahead Party", "B2B", "", "", "", -20.0);
    // Inserted with bound variants of any type, which addCustomerRow() with its text and double
    // parameters could not pass on.
    QVERIFY(m_db->exec("INSERT INTO customers (name, customer_type, opening_balance) VALUES ('Other Party', ?, ?)",
                       {type, balance}));

    CustomerPage page;
    page.show();
    // The whole list, then a search that finds every row.
    for (const QString &search : {QString(), QStringLiteral("Party")}) {
        page.findChild<QLineEdit *>("txtSearchCustomer")->setText(search);
        QCOMPARE(label(&page, "lblTotalCustomers"), QStringLiteral("3"));
        QCOMPARE(label(&page, "lblB2BCustomers"), QString::number(business));
        // Whatever is not B2B counts as B2C, so the two cards add up to the three customers.
        QCOMPARE(label(&page, "lblB2CCustomers"), QString::number(3 - business));
        QCOMPARE(label(&page, "lblReceivableValue"), R + due);
        QCOMPARE(label(&page, "lblAdvanceValue"), R + advance);
    }
}

// Expands to the program's main(), which makes the application object that widgets need and runs
// the slots of the test class.
QTEST_MAIN(PartiesTest)
// The main window builds every page at start-up: a page nobody opened reads
// nothing, and a page reads its list when it is shown.
void PartiesTest::listsAreReadWhenShownNotWhenBuilt()
{
    // The rows are stored before the pages are built, so an empty table below means that building
    // a page did not read, and not that there was nothing to read.
    addCustomerRow("Asha", "B2C", "111", "", "Odisha", 10.0);
    addSupplierRow("Ravi Traders", "222", "", 20.0);
    CustomerPage customers;
    Suppliers suppliers;
    auto *customerTable = customers.findChild<QTableView *>("tableCustomers");
    auto *supplierTable = suppliers.findChild<QTableView *>("tableSuppliers");
    QCOMPARE(viewRowCount(customerTable), 0);
    QCOMPARE(viewRowCount(supplierTable), 0);
    // Showing alone fills the lists, with no refresh or search in between.
    customers.show();
    suppliers.show();
    QCOMPARE(viewRowCount(customerTable), 1);
    QCOMPARE(viewRowCount(supplierTable), 1);
}

#include "tst_parties.moc"
