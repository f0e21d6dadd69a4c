/*
 * Checks what the user is told when SQLite finds damage in the books' file while the program runs,
 * or in a backup picked for restoring. init() gives a test a fresh book and a ScriptedPrompts;
 * damage() then spoils one page of the file, and a page widget built afterwards is driven through
 * its child widgets. Boxes raised on the way are read back from m_prompts, while the salary
 * history page is judged by its status label. Answers to dialogs and file choices have to be
 * queued before the click that asks for them. boxTexts() needs no page widget: it hands ready
 * texts straight to Prompts.
 */
#include "app/backuprestore.h"
#include "bookfile/databasefiles.h"
#include "app/bookboxes.h"
#include "app/startup.h"
#include "core/schema.h"
#include "masters/customerpage.h"
#include "masters/suppliers.h"
#include "payroll/salaryhistory.h"
#include "payroll/stafftables.h"
#include "support/startupsupport.h"
#include "support/testsupport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// SQLite's words for a damaged file and the driver's after them.
const QStringList kSqliteWords{QStringLiteral("malformed"), QStringLiteral("not a database"),
                               QStringLiteral("Unable to")};

// A box of damage met while running: what could not be done first, then the
// books' file damaged, nothing saved and what to do, in the program's words.
void verifyDamageTold(const QString &shown, const QString &lead)
{
    // The damage sentence must open the box, or follow the lead after exactly one blank line. With
    // the lead "Customer could not be saved." the text has to begin "Customer could not be
    // saved.\n\nThe books' file is damaged", so a label such as "Actual Error:" left in between
    // fails here.
    const QString told = QStringLiteral("The books' file is damaged, so Orvi-Q stopped here and nothing of this "
                                        "was saved.");
    QVERIFY2(shown.startsWith(lead.isEmpty() ? told : lead + QStringLiteral("\n\n") + told), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Close Orvi-Q and start it again: it checks the file and mends")),
             qPrintable(shown));
    // A failed check in this helper returns from the helper only, so a caller that goes on to
    // further steps must ask QTest::currentTestFailed() itself.
    for (const QString &words : kSqliteWords)
        QVERIFY2(!shown.contains(words), qPrintable(shown));
}

// Fills the add dialog's name and phone as a person would and presses Save.
std::function<int(QDialog *)> named(const QString &field, const QString &name)
{
    // The strings are captured by value because the function runs later, when the page opens its
    // dialog and named() has long returned.
    return [field, name](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>(field);
        // A dialog without the expected name field is turned down instead of being filled in
        // through a null pointer.
        if (!edit)
            return int(QDialog::Rejected);
        edit->setText(name);
        d->findChild<QLineEdit *>(QStringLiteral("txtPhone"))->setText(QStringLiteral("94370 22222"));
        d->findChild<QLineEdit *>(QStringLiteral("txtOpeningBalance"))->setText(QStringLiteral("0"));
        // click() runs the save before it returns, so result() below already reflects what the
        // dialog did with it.
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
        return d->result();
    };
}

// Any name other than "customers" gives the suppliers page, so the data rows must keep to the two
// table names.
std::unique_ptr<QWidget> partyPage(const QString &table)
{
    if (table == QLatin1String("customers"))
        return std::make_unique<CustomerPage>();
    return std::make_unique<Suppliers>();
}

} // namespace

// QtTest runs init() and cleanup() around each data row as well as each plain test, so a file
// damaged for one row never reaches the next.
class DamageMetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveMeetingDamage_data();
    void saveMeetingDamage();
    void loadMeetingDamage_data();
    void loadMeetingDamage();
    void boxTexts_data();
    void boxTexts();
    void aDamagedBackupKeepsItsOwnWords();
    void statusLineMeetingDamage();

private:
    // Scrambles a page of the book under the program, which reads the file
    // again.
    void damage(int page);

    // Both objects are made in init() and deleted in cleanup(); the tests only borrow them.
    TestDatabase *m_db = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
};

void DamageMetTest::init()
{
    // The book as start-up leaves it, with a party of each kind.
    m_db = new TestDatabase;
    QString error;
    QVERIFY2(prepareBookIndexes(m_db->db(), &error), qPrintable(error));
    // One party in each table gives the lists something to read, and lets a later count of 1 show
    // that a failed save or a refused restore changed nothing.
    QVERIFY(m_db->exec("INSERT INTO customers (name, customer_type, phone, state, opening_balance) "
                       "VALUES ('Bala Traders', 'B2C', '94370 11111', 'Odisha', 0)"));
    QVERIFY(m_db->exec("INSERT INTO suppliers (name, phone, opening_bal) VALUES ('Kalinga Wholesale', '0674', 0)"));
    // The tests queue replies in its dialogs and paths and read the raised boxes from seen and
    // last().
    m_prompts = new ScriptedPrompts;
}

void DamageMetTest::cleanup()
{
    // Taken down in the reverse of the order in init().
    delete m_prompts;
    delete m_db;
}

void DamageMetTest::damage(int page)
{
    // In SQLite page 1 carries the file header and the schema's root, so damage there would be met
    // on opening the file and not later by the page under test. This also stops a page number of 0
    // or less.
    QVERIFY(page > 1);
    // The connection is closed before the file is changed and opened again after, because an open
    // one could go on answering from pages it had already cached.
    m_db->close();
    QVERIFY(scramblePage(m_db->path(), page));
    QString error;
    // Opening has to succeed in spite of the damage; otherwise the page widget would meet a closed
    // database and not a damaged one.
    QVERIFY2(openDefaultDatabase(m_db->path(), &error), qPrintable(error));
}

void DamageMetTest::saveMeetingDamage_data()
{
    QTest::addColumn<QString>("table");
    // An index the new row goes into that neither the list nor the check
    // for a party of that name reads.
    QTest::addColumn<QString>("index");
    // This and the button are object names looked up with findChild(), so they must match the
    // names the pages give their widgets.
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("lead");
    QTest::newRow("customer") << "customers" << "idx_customers_list_state" << "txtCustomerName"
                              << "btnAddCustomer" << "Customer could not be saved.";
    QTest::newRow("supplier") << "suppliers" << "idx_suppliers_list_phone" << "txtSupplierName"
                              << "btnAddSupplierPopup" << "Supplier could not be saved.";
}

void DamageMetTest::saveMeetingDamage()
{
    QFETCH(QString, table);
    QFETCH(QString, index);
    QFETCH(QString, nameField);
    QFETCH(QString, button);
    QFETCH(QString, lead);

    // The root page is looked up as the argument, before damage() closes and scrambles the file.
    damage(rootPage(m_db->path(), index));
    const std::unique_ptr<QWidget> page = partyPage(table);
    page->show(); // the list is read when the page is shown
    // No box so far shows that loading the list did not touch the damaged index, so the box
    // checked below comes from the save.
    QVERIFY2(m_prompts->seen.isEmpty(), qPrintable(m_prompts->last().text));

    // Queued first, because the click opens the dialog, saves and raises the box before it
    // returns.
    m_prompts->dialogs << named(nameField, QStringLiteral("Asha Stores"));
    page->findChild<QPushButton *>(button)->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Database Error"));
    verifyDamageTold(m_prompts->last().text, lead);

    // The table's own rows, read past the damaged index.
    QCOMPARE(m_db->column(QStringLiteral("SELECT name FROM %1 NOT INDEXED").arg(table)).size(), 1);
    // The count of one row above does not say which row it is; this shows that it is not the new
    // one. NOT INDEXED matters here too, since SQLite may otherwise answer from an index.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 NOT INDEXED WHERE name = 'Asha Stores'").arg(table))
                 .toInt(),
             0);
}

void DamageMetTest::loadMeetingDamage_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("lead");
    QTest::newRow("customers") << "customers" << "Customer data could not be loaded.";
    QTest::newRow("suppliers") << "suppliers" << "Supplier data could not be loaded.";
}

void DamageMetTest::loadMeetingDamage()
{
    QFETCH(QString, table);
    QFETCH(QString, lead);

    // Here the table's own root page is spoiled, not an index, so reading the rows fails as soon
    // as the list is loaded.
    damage(rootPage(m_db->path(), table));
    const std::unique_ptr<QWidget> page = partyPage(table);
    page->show(); // the list is read when the page is shown
    QVERIFY(!m_prompts->seen.isEmpty());
    // Loading may raise more than one box, and each must carry the same title and words.
    for (const ScriptedPrompts::Seen &box : std::as_const(m_prompts->seen)) {
        QCOMPARE(box.kind, Prompts::Kind::Critical);
        QCOMPARE(box.title, QStringLiteral("Database Error"));
        verifyDamageTold(box.text, lead);
        // Without this the loop would go on after verifyDamageTold() had failed, as its checks
        // return only from the helper.
        if (QTest::currentTestFailed())
            return;
    }
}

void DamageMetTest::boxTexts_data()
{
    // The kind travels as an int and is cast back to Prompts::Kind in boxTexts().
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("booksOpen");
    // What could not be done, kept before the program's words; null where
    // the box keeps its own words.
    QTest::addColumn<QString>("lead");

    const int critical = int(Prompts::Kind::Critical);
    const QString book = QStringLiteral("/home/shop/orviq_core.db");
    QTest::newRow("the driver's words under their label")
        << critical << "Customer could not be saved.\n\nActual Error:\ndatabase disk image is malformed Unable to fetch row"
        << true << "Customer could not be saved.";
    // The lead and the driver's words share a line here, so the cut falls after the colon:
    // "Advance save nahi ho saka:" stays and the rest gives way to the damage text.
    QTest::newRow("on the lead's own line")
        << int(Prompts::Kind::Warning)
        << "Advance save nahi ho saka: malformed database schema (idx_staff_advances_date) - invalid rootpage "
           "Unable to execute statement"
        << true << "Advance save nahi ho saka:";
    // Blank lines alone do not end the lead: both paragraphs stay, and only the part from
    // "Reason:" on is replaced.
    QTest::newRow("after more than one paragraph")
        << critical
        << "Backup could not be created.\n\nPlease check the selected folder permissions.\n\nReason:\n"
           "database disk image is malformed"
        << true << "Backup could not be created.\n\nPlease check the selected folder permissions.";
    QTest::newRow("the words alone") << int(Prompts::Kind::Information)
                                     << "file is encrypted or is not a database Unable to fetch row" << true << "";

    QTest::newRow("a refusal") << int(Prompts::Kind::Warning) << "A customer with this name already exists."
                               << true << QString();
    // The same "Actual Error:" label as in the first row, but a broken constraint is not damage,
    // so the label alone must not set off the change.
    QTest::newRow("another failure of the database")
        << critical << "Customer could not be saved.\n\nActual Error:\nUNIQUE constraint failed: customers.name "
                       "Unable to fetch row"
        << true << QString();
    // This text carries the driver's words too, yet must come through as damagedBookText() wrote
    // it.
    QTest::newRow("start-up's damaged books")
        << critical << damagedBookText(book, QStringLiteral("database disk image is malformed")) << true << QString();
    // The one row with the connection closed: the words name a bad file, but there are no open
    // books for the damage text to speak of.
    QTest::newRow("start-up's refusal, no books open")
        << critical << databaseOpenFailureText(book, QStringLiteral("file is not a database Unable to execute statement"))
        << false << QString();
    // A question keeps its words even when they name damage, since the user has to answer what was
    // asked.
    QTest::newRow("a question") << int(Prompts::Kind::Question)
                                << "The sale could not be saved: database disk image is malformed\n\nTry again?"
                                << true << QString();
}

void DamageMetTest::boxTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, booksOpen);
    QFETCH(QString, lead);

    // Closed before the box is raised, so that Prompts finds no open books.
    if (!booksOpen)
        m_db->close();
    const QString title = QStringLiteral("Database Error");
    switch (Prompts::Kind(kind)) {
    case Prompts::Kind::Information:
        Prompts::information(nullptr, title, text);
        break;
    case Prompts::Kind::Warning:
        Prompts::warning(nullptr, title, text);
        break;
    case Prompts::Kind::Question:
        Prompts::question(nullptr, title, text);
        break;
    default:
        Prompts::critical(nullptr, title, text);
        break;
    }
    // Changing the words must not add or swallow a box, nor alter its kind or title.
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(int(m_prompts->last().kind), kind);
    QCOMPARE(m_prompts->last().title, title);
    // isNull() and not isEmpty(): an empty lead still expects the damage text, with nothing before
    // it, which verifyDamageTold() allows for.
    if (lead.isNull())
        QCOMPARE(m_prompts->last().text, text);
    else
        verifyDamageTold(m_prompts->last().text, lead);
}

void DamageMetTest::aDamagedBackupKeepsItsOwnWords()
{
    // A backup whose schema page a failing disk scrambled: the header reads
    // as a database's, SQLite finds the damage.
    const QString backup = QDir(m_db->dir()).filePath(QStringLiteral("orvi_backup.db"));
    QString reason;
    // The copy is taken while the book is sound, and only the copy is scrambled afterwards.
    QVERIFY2(copyDatabaseTo(backup, &reason), qPrintable(reason));
    // SQLite's file header fills the first 100 bytes, so the scrambling starts after it.
    QVERIFY(scramblePage(backup, 1, 100));

    m_prompts->paths << backup;
    BackupRestore page;
    page.findChild<QPushButton *>(QStringLiteral("btnRestore"))->click();
    QCOMPARE(m_prompts->last().title, QStringLiteral("Invalid Backup"));
    const QString text = m_prompts->last().text;
    QVERIFY2(text.startsWith(QStringLiteral("The selected file is not a valid Orvi-Q database backup.")),
             qPrintable(text));
    // SQLite may put the damage either way, so both wordings pass. Unlike the boxes about the
    // running book, this one is meant to keep them.
    QVERIFY2(text.contains(QStringLiteral("database disk image is malformed"))
                 || text.contains(QStringLiteral("file is not a database")),
             qPrintable(text));
    // The file at fault is the backup, so the box must not say that the books themselves are
    // damaged.
    QVERIFY2(!text.contains(QStringLiteral("books' file")), qPrintable(text));
    // The open book still has its one customer after the refused restore.
    QCOMPARE(m_db->count(QStringLiteral("customers")), 1);
}

// A page that tells a failed read on its status line says there too that
// the books are damaged and what to do, never SQLite's words.
void DamageMetTest::statusLineMeetingDamage()
{
    // The staff and salary tables must exist before the rows below go in.
    QVERIFY(createStaffMasterTable() && ensureSalaryHistoryTables());
    // The voucher that follows names this first row as staff_id 1.
    QVERIFY(m_db->exec("INSERT INTO staff_master (name, designation, status) VALUES ('Meena', 'Teacher', 'Active')"));
    QVERIFY(m_db->exec("INSERT INTO staff_salary_vouchers (staff_id, staff_name, salary_month, salary_year, "
                       "base_salary, net_paid, processed_date) VALUES (1, 'Meena', 'March', ?, 20000, 20000, ?)",
                       {QString::number(QDate::currentDate().year()), QDate::currentDate().toString(Qt::ISODate)}));
    damage(rootPage(m_db->path(), QStringLiteral("staff_salary_vouchers")));
    SalaryHistory page;
    page.show();
    auto *status = page.findChild<QLabel *>(QStringLiteral("lblStatus"));
    QVERIFY(status);
    const QString shown = status->text();
    const QString lead = QStringLiteral("Unable to load salary history: ");
    // On the status line the damage text follows the lead directly, in lower case, without the
    // blank line used in the boxes.
    QVERIFY2(shown.startsWith(lead + QStringLiteral("the books' file is damaged. Close Orvi-Q and start it again")),
             qPrintable(shown));
    // Only the part after the lead is searched, because the lead's own "Unable to" is one of
    // kSqliteWords and would fail the check.
    for (const QString &words : kSqliteWords)
        QVERIFY2(!shown.mid(lead.size()).contains(words), qPrintable(shown));
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(DamageMetTest)
#include "tst_damagemet.moc"
