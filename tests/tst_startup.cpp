/*
 * Runs the program's start-up on real SQLite files in temporary folders and checks the boxes
 * shown, the exit code, the schema and the files left on disk. The smaller tests call the schema
 * steps straight on a TestDatabase: tables first, then missing columns, then indexes. The larger
 * ones write a book, alter it with plain SQL or by overwriting bytes, start the program on it
 * while ScriptedPrompts records the boxes, and read the file again afterwards. Functions ending in
 * _data supply the rows that QFETCH reads in the test of the same name. The default database
 * connection, the clock, the free-space figure and the environment are shared by the whole
 * process, so a test must put back what it changed before the next one runs.
 */
#include "core/clock.h"
#include "core/diskspace.h"
#include "core/preparedquery.h"
#include "bookfile/booklog.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "bookfile/booklock.h"
#include "app/bookboxes.h"
#include "app/bookupkeep.h"
#include "bookfile/databasefiles.h"
#include "app/startup.h"
#include "analytics/dashboardfigures.h"
#include "finance/financialstatements.h"
#include "sales/gstsaleposting.h"
#include "salesfixture.h"
#include "masters/producttables.h"
#include "payroll/stafftables.h"
#include "payments/paymentposting.h"
#include "purchases/purchaseposting.h"
#include "sales/salesposting.h"
#include "support/startupsupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Qt Test finds the tests through the private slots, so a new test has to be declared here as well
// as written below. A slot named like a test with _data added is not run as a test; it is called
// first to fill the table of rows, and the test then runs once per row.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesCoreTables();
    void secondStartChangesNothing();
    void bookKeptInWriteAheadMode();
    void unchangedBookKeepsItsBytes();
    void notEnoughSpaceChangesNothing();
    void fullDiskAtTheOpenNamedNothingLeft_data();
    void fullDiskAtTheOpenNamedNothingLeft();
    void bookWithoutReceiptsTakesOneAfterStart();
    void lastBuildsBookReadsItsRows();
    void saveDuringALongReadCompletes();
    void existingTableKeepsItsShape();
    void coreIndexesExist();
    void earlierBuildsKeptPartsDropped();
    void purchaseLineIndexAtStartup();
    void productSalesIndexAtStartup();
    void anotherProgramsTablesOfFormerNamesStay();
    void formerNotesDropNothingOfTheProgram();
    void formerKeptFiguresLeaveAnOlderBook_data();
    void formerKeptFiguresLeaveAnOlderBook();
    void unopenableFileFails();
    void damagedFileFailsUntouched_data();
    void damagedFileFailsUntouched();
    void secondCopyRefused_data();
    void secondCopyRefused();
    void lockOfAKilledCopyGoesWithIt();
    void noPlainFileNoStart();
    void restoreAndDeleteKeepTheBookLocked_data();
    void restoreAndDeleteKeepTheBookLocked();
    void bookFromElsewhereTakesTheColumnsItLacks_data();
    void bookFromElsewhereTakesTheColumnsItLacks();
    void failedStartupStepIsToldOnce_data();
    void failedStartupStepIsToldOnce();
    void abandonedCopiesGoAtStart();
    void killedMendsSecondNamesGoAtStart();
    void damagedOrForeignBookIsRefusedUntouched_data();
    void damagedOrForeignBookIsRefusedUntouched();
    void damagedSchemaTexts_data();
    void damagedSchemaTexts();
    void bookThatLostAColumnIsRefusedUntouched_data();
    void bookThatLostAColumnIsRefusedUntouched();
    void startsDespiteLeftovers_data();
    void startsDespiteLeftovers();
    void healthyFileOpensAndReadsItsSchema();
    void schemaHelpers();
    void segoeUiPrintsTheRupeeSign();
    void windowOpensWithinTheScreen_data();
    void windowOpensWithinTheScreen();
};

// Passing false gives a database without the core tables, so what is compared here was made by
// createCoreTables alone. The comparison is exact both ways: an extra table fails as surely as a
// missing one.
void StartupTest::firstStartCreatesCoreTables()
{
    TestDatabase db(false);
    {
        // The captured lines double as the failure message, so an SQL error logged during creation
        // shows up in the test output. The block ends the capture before the later checks run.
        LogCapture log;
        createCoreTables(db.db());
        QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
    }
    QVERIFY(QFile::exists(db.path()));

    // The column lists are compared in order, so a column put in the middle of a definition fails
    // here. purchase_ledgers has six columns at this stage; paid_amount and discount are added by
    // a later step, as existingTableKeepsItsShape shows.
    const QMap<QString, QStringList> expected = {
        {"suppliers", {"id", "name", "phone", "gstin", "email", "opening_bal", "address"}},
        {"customers", {"id", "name", "customer_type", "phone", "gstin", "state", "address", "opening_balance"}},
        {"purchase_ledgers", {"id", "invoice_no", "supplier_id", "total_amount", "date", "payment_method"}},
        {"inventory_stocks", {"id", "product_name", "brand_name", "category", "sku", "hsn", "tax_rate",
                              "purchase_price", "selling_price", "current_stock"}},
        {"company_settings", {"id", "company_name", "gstin", "address", "logo_path", "signature_path"}},
        {"sales_ledgers", {"id", "invoice_no", "customer_id", "total_amount", "date", "payment_method"}},
        {"payment_records", {"id", "date", "party_id", "party_type", "amount", "payment_mode", "remarks"}},
        {"invoice_items_history", {"id", "invoice_no", "product_name", "category", "hsn", "qty", "rate",
                                   "total_amount"}},
    };
    QStringList tables = db.db().tables();
    // SQLite makes sqlite_sequence by itself as soon as a table uses AUTOINCREMENT. It is not one
    // of the program's tables, so it is taken out before the names are compared.
    tables.removeAll(QStringLiteral("sqlite_sequence"));
    // Both name lists are sorted so that the comparison does not depend on the order in which the
    // driver reports the tables.
    tables.sort();
    QStringList names = expected.keys();
    names.sort();
    QCOMPARE(tables, names);
    // A failed comparison leaves the test at once, so the first table that differs, in
    // alphabetical order, is the one reported.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(db.columns(it.key()), it.value());

    // The declarations matter to later readers: typed columns and the unique name.
    const QString sql = db.scalar("SELECT sql FROM sqlite_master WHERE name = 'inventory_stocks'").toString();
    // SQLite keeps the text of a definition as it was written, so this search depends on the
    // spacing too: a second blank before UNIQUE would fail it.
    QVERIFY(sql.contains("product_name TEXT UNIQUE"));
    const QString settings = db.scalar("SELECT sql FROM sqlite_master WHERE name = 'company_settings'").toString();
    // The comma right after KEY matters: it shows that company_settings is declared without
    // AUTOINCREMENT, since that word would stand between KEY and the comma.
    QVERIFY(settings.contains("id INTEGER PRIMARY KEY,"));
}

// Runs the table and index steps again on a database that already went through them, with one
// customer in it. The definitions, the row and the log must show no trace of the second run.
void StartupTest::secondStartChangesNothing()
{
    TestDatabase db;
    QVERIFY(db.exec("INSERT INTO customers (name, opening_balance) VALUES ('Asha', 10)"));
    // The joined definitions act as a fingerprint of the schema: the string changes when an object
    // is added or dropped, and also when one keeps its name but gets another definition.
    const QString before = db.column("SELECT sql FROM sqlite_master ORDER BY name").isEmpty() ? QString()
        : QVariant(db.column("SELECT sql FROM sqlite_master ORDER BY name")).toStringList().join('|');
    {
        LogCapture log;
        createCoreTables(db.db());
        // The index step is repeated too, because it also removes parts that earlier builds left.
        // On a current book it must find nothing to remove and nothing to add.
        createCoreIndexes(db.db());
        QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
    }
    const QString after = QVariant(db.column("SELECT sql FROM sqlite_master ORDER BY name")).toStringList().join('|');
    QCOMPARE(after, before);
    QCOMPARE(db.count("customers"), 1);
}

// A customers table with two columns is there before the program's own step runs. createCoreTables
// has to accept it as it stands and still make the other tables around it.
void StartupTest::existingTableKeepsItsShape()
{
    TestDatabase db(false);
    QVERIFY(db.exec("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
    createCoreTables(db.db());
    QCOMPARE(db.columns("customers"), (QStringList{"id", "name"}));
    // Only the columns later versions of the book gained are added; one
    // every book has had is never put in empty.
    QVERIFY(addAllMissingCoreColumns(db.db()).isEmpty());
    QCOMPARE(db.columns("customers"), (QStringList{"id", "name"}));
    // The new purchase_ledgers starts with its six columns and gains two. ALTER TABLE appends, so
    // paid_amount and discount stand last, in the order they were added.
    QCOMPARE(db.columns("purchase_ledgers"), (QStringList{"id", "invoice_no", "supplier_id", "total_amount", "date",
                                                          "payment_method", "paid_amount", "discount"}));
}

// Follows the indexes through three stages: those a fresh database has, the one that needs the
// receipts' customer column, and those that need the columns added to old tables. An index whose
// column is absent is passed over without failing the step, and made once the column is there.
void StartupTest::coreIndexesExist()
{
    TestDatabase db;
    // Indexes SQLite makes itself for UNIQUE or a primary key have NULL in the sql column; leaving
    // them out keeps the list to those made by a CREATE INDEX. One entry reads like
    // sales_ledgers(idx_sales_ledgers_date).
    const QStringList indexed = QVariant(db.column(
        "SELECT tbl_name || '(' || name || ')' FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
                                    .toStringList();
    const QString all = indexed.join(' ');
    // Table and index name are searched for together, so an index of the right name on the wrong
    // table does not pass. The closing bracket is left off, which makes this a match on the start
    // of the name.
    for (const char *table : {"sales_ledgers(idx_sales_ledgers_date",
                              "purchase_ledgers(idx_purchase_ledgers_date",
                              "payment_records(idx_payment_records_party_type_date",
                              "sales_ledgers(idx_sales_ledgers_customer_date"})
        QVERIFY2(all.contains(QLatin1String(table)), table);
    // The receipts column arrives later; its index comes with it on the next start.
    QVERIFY(!all.contains("idx_payment_records_customer_date"));
    // Adding the column by hand brings the book to the state in which the index can be made, and
    // the next call must make it exactly once.
    QVERIFY(ensureColumn("payment_records", "customer_id", "INTEGER"));
    createCoreIndexes(db.db());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_payment_records_customer_date'").toInt(), 1);
    // So do the item lines' tax columns and the bills' paid part, and the
    // indexes over them.
    QVERIFY(createCoreTables(db.db()).isEmpty());
    // The columns have to come before the index step that follows: with the order turned round,
    // the two indexes checked below would find their columns missing and be passed over.
    QVERIFY(addAllMissingCoreColumns(db.db()).isEmpty());
    createCoreIndexes(db.db());
    for (const char *index : {"idx_invoice_items_history_lines", "idx_purchase_ledgers_supplier_date"})
        QVERIFY2(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = ?", {QLatin1String(index)}).toInt() == 1,
                 index);
}

// Counts and cards an earlier build kept beside the rows go at the next
// start, and with them the triggers that wrote into them: a sale still posts.
void StartupTest::earlierBuildsKeptPartsDropped()
{
    // The leftovers are made by hand in the shape an earlier build gave them: two small tables and
    // two triggers that write into them on each new sale or customer.
    TestDatabase db;
    QVERIFY(db.exec("CREATE TABLE sales_ledger_count (lines, numbered)"));
    QVERIFY(db.exec("INSERT INTO sales_ledger_count VALUES (0, 0)"));
    QVERIFY(db.exec("CREATE TABLE picker_counts (picker TEXT PRIMARY KEY, entries INTEGER NOT NULL)"));
    QVERIFY(db.exec("CREATE TRIGGER sales_ledger_count_added AFTER INSERT ON sales_ledgers BEGIN "
                    "UPDATE sales_ledger_count SET lines = lines + 1; END"));
    QVERIFY(db.exec("CREATE TRIGGER customers_picker_counts_added AFTER INSERT ON customers BEGIN "
                    "UPDATE picker_counts SET entries = entries + 1; END"));
    // The clearing of former parts happens inside the index step, so this one call has to remove
    // both tables and both triggers.
    createCoreIndexes(db.db());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('sales_ledger_count', 'picker_counts', "
                       "'sales_ledger_count_added', 'customers_picker_counts_added')")
                 .toInt(),
             0);
    // These two inserts hit the tables that carried the triggers. Had a table been dropped and its
    // trigger left, SQLite would refuse the insert because the trigger's target no longer exists.
    QVERIFY(db.exec("INSERT INTO customers (name) VALUES ('Asha Stores')"));
    QVERIFY(db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, date, total_amount) "
                    "VALUES ('INV-1', 1, '2026-04-01', 100)"));
}

// Tables under the names of parts an earlier build kept, defined another
// way, are another program's: they stay with their rows and their trigger,
// and the rows of the books are written as before.
void StartupTest::anotherProgramsTablesOfFormerNamesStay()
{
    // The counterpart of earlierBuildsKeptPartsDropped: the same names with other columns. It
    // guards against dropping by name alone, which would delete rows that belong to somebody else.
    TestDatabase db;
    // product_master is not among the core tables, and the trigger below needs it to exist before
    // it can be created.
    QVERIFY(ensureGstProductTable());
    // The definitions decide. Here sales_ledger_count has day and sales, where the program's
    // former one had lines and numbered; stock_status_totals has class and items instead of
    // stock_class, products and paise.
    const QStringList theirs{
        "CREATE TABLE sales_ledger_count (day TEXT, sales INTEGER)",
        "INSERT INTO sales_ledger_count VALUES ('2026-04-01', 3)",
        "CREATE TABLE stock_status_totals (class TEXT PRIMARY KEY, items INTEGER)",
        "INSERT INTO stock_status_totals VALUES ('all', 0)",
        "CREATE TRIGGER stock_status_totals_product_added AFTER INSERT ON product_master BEGIN "
        "UPDATE stock_status_totals SET items = items + 1; END",
    };
    for (const QString &sql : theirs)
        QVERIFY2(db.exec(sql), qPrintable(sql));
    createCoreIndexes(db.db());
    // Three objects are expected to remain: two tables and one trigger.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('sales_ledger_count', "
                       "'stock_status_totals', 'stock_status_totals_product_added')")
                 .toInt(),
             3);
    QCOMPARE(db.scalar("SELECT sales FROM sales_ledger_count").toInt(), 3);
    QVERIFY(db.exec("INSERT INTO product_master (product_code, product_name, status, opening_stock, purchase_price) "
                    "VALUES ('ITM-1001', 'Rice', 'Active', 5, 40)"));
    // The count started at 0 and reads 1 after one product, which shows that the foreign trigger
    // is still attached and still fires.
    QCOMPARE(db.scalar("SELECT items FROM stock_status_totals").toInt(), 1);
}

// A file whose purchase lines were written before their index existed gets it
// on the next start, not only at the next purchase.
// An earlier build's notes name only the parts it derived from the rows: a
// note naming a table or index the program makes drops nothing of it.
void StartupTest::formerNotesDropNothingOfTheProgram()
{
    // The worst case of a misleading note: a kept_figures row that lists every table and index
    // found in the book. If the clearing trusted the notes alone, it would empty the whole book.
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0); // every table and index of the program made
    // Gives the names of one type as a single string with blanks between, sorted by the inner
    // query. That is also the form of the parts column, so the result can be put into a note as it
    // is.
    const auto names = [&path](const char *type) {
        return scalarOf(path, QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                             "WHERE type = '%1' AND name NOT LIKE 'sqlite_%' ORDER BY name)")
                                  .arg(QLatin1String(type)))
            .toString();
    };
    const QString tables = names("table");
    const QString indexes = names("index");
    // Guards the test itself: with a short or empty list, the note would name next to nothing and
    // the comparisons below would prove little.
    QVERIFY2(tables.split(' ').size() > 20, qPrintable(tables));
    QVERIFY(runOn(path, {"CREATE TABLE kept_figures (name TEXT PRIMARY KEY, version INTEGER NOT NULL, "
                         "hash TEXT NOT NULL, parts TEXT NOT NULL)",
                         QStringLiteral("INSERT INTO kept_figures VALUES ('all', 1, 'x', '%1 %2')").arg(tables, indexes)}));
    QCOMPARE(startAndClose(path), 0);
    QVERIFY2(prompts.seen.isEmpty(), qPrintable(prompts.last().title + ": " + prompts.last().text));
    // The list was read before kept_figures was created, so equality shows two things: no table of
    // the program was dropped, and the notes table itself is gone.
    QCOMPARE(names("table"), tables);
    QCOMPARE(names("index"), indexes);
    // bookWithSales writes 400 sales; the rows must have survived along with the tables.
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 400);
}

// Shows the state before and after the index step. The first count has to be 0, or the second
// check would say nothing about who made the indexes.
void StartupTest::purchaseLineIndexAtStartup()
{
    TestDatabase db;
    // The lines' table comes from the purchase code and not from createCoreTables, so it has to be
    // made here before the index step can find it.
    QVERIFY(ensurePurchaseTables());
    // The purchase pages make their lines' table without an index.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                       "AND tbl_name = 'purchase_items_history' AND sql IS NOT NULL").toInt(),
             0);
    createCoreIndexes(db.db());
    // One index is on the purchase lines and the other on the bills. The name serves as the
    // failure message, so the output tells which of the two is missing.
    for (const char *index : {"idx_purchase_items_history_invoice_no", "idx_purchase_ledgers_invoice_no"})
        QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                               .arg(QLatin1String(index))).toInt() == 1, index);
}

// TestDatabase has already run the index step once, when the line table still lacked the tax
// columns. The index therefore starts out absent and must appear after the columns do.
void StartupTest::productSalesIndexAtStartup()
{
    TestDatabase db;
    const QString count = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                         "AND name = 'idx_invoice_items_history_product_sales'");
    // A line table without the stored tax split gets no index.
    QCOMPARE(db.scalar(count).toInt(), 0);
    QString error;
    // This call brings the line table to the shape the index needs. The error text is passed on to
    // the test output if it cannot.
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    createCoreIndexes(db.db());
    QCOMPARE(db.scalar(count).toInt(), 1);
}

// Each row gives a table of the books, the statements that put an earlier build's parts on or
// beside it, and one ordinary insert into that table. Several triggers are written so that they
// would fail the insert if they were still there, which makes the insert itself a check.
void StartupTest::formerKeptFiguresLeaveAnOlderBook_data()
{
    QTest::addColumn<QString>("rowsTable");
    QTest::addColumn<QStringList>("kept");  // as an earlier build made them
    QTest::addColumn<QString>("write");
    // The trigger gives three values to a table of seven columns. SQLite accepts that when the
    // trigger is created but refuses it when it fires, so a trigger left behind would stop the
    // purchase from being written.
    QTest::newRow("supplier year sums")
        << "purchase_ledgers"
        << QStringList{"CREATE TABLE supplier_year_sums (year INTEGER NOT NULL, supplier_id INTEGER NOT NULL, bills INTEGER, odd_bills INTEGER, purchases INTEGER, paid INTEGER, discount INTEGER, PRIMARY KEY (year, supplier_id)) WITHOUT ROWID",
                       "CREATE INDEX idx_supplier_year_sums_order ON supplier_year_sums(year, purchases DESC, supplier_id)",
                       "CREATE TRIGGER supplier_year_sums_bill_added AFTER INSERT ON purchase_ledgers BEGIN "
                       "INSERT INTO supplier_year_sums VALUES (2025, NEW.supplier_id, 1); END"}
        << "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, date) VALUES ('B1', 1, 10, '2025-05-01')";
    // This trigger would run without an error while its table is there, so what matters is that
    // both go together: a trigger left without its table would refuse the new product.
    QTest::newRow("stock status totals")
        << "product_master"
        << QStringList{"CREATE TABLE stock_status_totals (stock_class PRIMARY KEY, products, paise)",
                       "CREATE TRIGGER stock_status_totals_product_added AFTER INSERT ON product_master BEGIN "
                       "UPDATE stock_status_totals SET products = products + 1; END"}
        << "INSERT INTO product_master (product_code, product_name, status, opening_stock, purchase_price) "
           "VALUES ('ITM-1001', 'Rice', 'Active', 5, 40)";
    // Two values for six columns, so a surviving trigger would fail the attendance insert.
    QTest::newRow("attendance days")
        << "staff_attendance"
        << QStringList{"CREATE TABLE staff_attendance_days (attendance_date PRIMARY KEY, total INTEGER NOT NULL, present INTEGER NOT NULL, absent INTEGER NOT NULL, half_day INTEGER NOT NULL, paid_leave INTEGER NOT NULL) WITHOUT ROWID",
                       "CREATE TRIGGER staff_attendance_days_added AFTER INSERT ON staff_attendance BEGIN "
                       "INSERT INTO staff_attendance_days VALUES (NEW.attendance_date, 1); END"}
        << "INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES ('2025-06-09', 1, 'Present')";
    // Three former tables share one row table here, with two insert triggers and one update
    // trigger. The insert reaches the first two; the UPDATE at the end of the test reaches the
    // third.
    QTest::newRow("party ledger months, edits and twins")
        << "sales_ledgers"
        << QStringList{"CREATE TABLE party_ledger_months (side INTEGER, party_id INTEGER, month TEXT, rank INTEGER, lines INTEGER, odd_lines INTEGER, debit INTEGER, credit INTEGER, PRIMARY KEY (side, party_id, month, rank)) WITHOUT ROWID",
                       "CREATE TABLE party_ledger_edits (key, edits)",
                       "CREATE TABLE sales_number_twins (customer_id INTEGER PRIMARY KEY)",
                       "CREATE TRIGGER party_ledger_months_sales_added AFTER INSERT ON sales_ledgers BEGIN "
                       "INSERT INTO party_ledger_months VALUES (0, NEW.customer_id, substr(NEW.date, 1, 7), 0, 1); END",
                       "CREATE TRIGGER sales_ledgers_ledger_edit_changed AFTER UPDATE ON sales_ledgers BEGIN "
                       "UPDATE party_ledger_edits SET edits = edits + 1; END",
                       "CREATE TRIGGER sales_number_twins_added AFTER INSERT ON sales_ledgers BEGIN "
                       "INSERT OR IGNORE INTO sales_number_twins VALUES (NEW.customer_id); END"}
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-1', 1, 10, '2025-06-09', 'Cash')";
    // Covers triggers for insert, change of name, and delete. The insert fires only the first
    // kind, so for the other two the proof is the lookup by name in sqlite_master.
    QTest::newRow("customer directory search texts")
        << "customers"
        << QStringList{"CREATE TABLE customer_directory_words (customer INTEGER PRIMARY KEY, name, id, words)",
                       "CREATE INDEX idx_customer_directory_words ON customer_directory_words(name COLLATE NOCASE, id, customer, words)",
                       "CREATE TRIGGER customer_directory_words_added AFTER INSERT ON customers BEGIN "
                       "INSERT INTO customer_directory_words VALUES (NEW.rowid, NEW.name, NEW.id, NEW.name); END",
                       "CREATE TRIGGER customer_directory_words_changed AFTER UPDATE OF name ON customers BEGIN "
                       "UPDATE customer_directory_words SET words = NEW.name WHERE customer = OLD.rowid; END",
                       "CREATE TRIGGER customer_directory_words_removed AFTER DELETE ON customers BEGIN "
                       "DELETE FROM customer_directory_words WHERE customer = OLD.rowid; END"}
        << "INSERT INTO customers (name, phone) VALUES ('Asha Stores', '98450')";
    // The triggers sit on two different tables, the sales and their lines, and the indexes include
    // a partial one. All of them have to be found, not just those on the table being written.
    QTest::newRow("customer sale history")
        << "sales_ledgers"
        << QStringList{"CREATE TABLE customer_sale_history (id INTEGER PRIMARY KEY, customer_id, date, invoice_no, total_amount, payment_method, number, lines, product, qty, taxable, gst)",
                       "CREATE INDEX idx_customer_sale_history ON customer_sale_history(customer_id, date, id, invoice_no, total_amount, payment_method, lines, product, qty, taxable, gst, number)",
                       "CREATE INDEX idx_customer_sale_history_number ON customer_sale_history(number) WHERE number IS NOT NULL",
                       "CREATE TRIGGER customer_sale_history_sale_added AFTER INSERT ON sales_ledgers BEGIN "
                       "INSERT INTO customer_sale_history VALUES (NEW.id, NEW.customer_id, NEW.date, NEW.invoice_no, 0); "
                       "END",
                       "CREATE TRIGGER customer_sale_history_line_added AFTER INSERT ON invoice_items_history BEGIN "
                       "UPDATE customer_sale_history SET lines = lines + 1 WHERE number = NEW.invoice_no; END"}
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-1', 1, 10, '2025-06-09', 'Cash')";
    // The triggers are valid and use INSERT OR IGNORE, so they would run quietly as long as their
    // table exists. Here the lookup by name is the check that tells.
    QTest::newRow("repeated sale numbers")
        << "sales_ledgers"
        << QStringList{"CREATE TABLE sales_number_repeats (invoice_no PRIMARY KEY)",
                       "CREATE TRIGGER sales_number_repeats_added AFTER INSERT ON sales_ledgers BEGIN "
                       "INSERT OR IGNORE INTO sales_number_repeats VALUES (NEW.invoice_no); END",
                       "CREATE TRIGGER sales_number_repeats_changed AFTER UPDATE OF invoice_no ON sales_ledgers BEGIN "
                       "INSERT OR IGNORE INTO sales_number_repeats VALUES (NEW.invoice_no); END"}
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-1', 1, 10, '2025-06-09', 'Cash')";
    // This trigger fills all six columns correctly: a sale of 10 on 2025-06-09 would give month
    // 2025-06 and 1000 paise. The set also has the notes table and a second trigger whose WHERE 0
    // changes no row.
    QTest::newRow("the last build's month totals and their notes")
        << "sales_ledgers"
        << QStringList{"CREATE TABLE sales_month_totals (month, payment_method, gst_invoice, lines INTEGER NOT NULL, odd_lines INTEGER NOT NULL, paise INTEGER NOT NULL)",
                       "CREATE INDEX idx_sales_month_totals_group ON sales_month_totals(month, payment_method, gst_invoice)",
                       "CREATE TRIGGER sales_month_totals_line_added AFTER INSERT ON sales_ledgers BEGIN "
                       "INSERT INTO sales_month_totals VALUES (substr(NEW.date, 1, 7), NEW.payment_method, 1, 1, 0, "
                       "CAST(ROUND(NEW.total_amount * 100) AS INTEGER)); END",
                       "CREATE TABLE kept_figures (name TEXT PRIMARY KEY, version INTEGER NOT NULL, hash TEXT NOT NULL, "
                       "parts TEXT NOT NULL)",
                       "CREATE TRIGGER kept_sale_rows AFTER INSERT ON sales_ledgers BEGIN "
                       "UPDATE kept_figures SET version = version WHERE 0; END"}
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-1', 1, 10, '2025-06-09', 'Cash')";
    // The definitions carry line breaks after the opening bracket. The name is still the third
    // word, so the test can pick it out in the same way as for the others.
    QTest::newRow("the last build's aging settlement and cash flow rows")
        << "payment_records"
        << QStringList{"CREATE TABLE customer_open_credit (\n    customer_id INTEGER PRIMARY KEY, sale_id INTEGER, sale_date, unpaid REAL, unpaid_total REAL,\n    open_sales INTEGER)",
                       "CREATE TABLE customer_open_credit_runs (\n    customer_id INTEGER NOT NULL, day INTEGER NOT NULL, sale_id INTEGER NOT NULL, unpaid REAL NOT NULL,\n    running REAL NOT NULL, PRIMARY KEY (customer_id, day, sale_id)) WITHOUT ROWID",
                       "CREATE INDEX customer_open_credit_runs_day ON customer_open_credit_runs(day, sale_id)",
                       "CREATE TRIGGER customer_open_credit_receipt_added AFTER INSERT ON payment_records BEGIN "
                       "DELETE FROM customer_open_credit WHERE customer_id = NEW.customer_id; END",
                       "CREATE TABLE cash_flow_rows (kind, src, date, description, type, inflow, outflow, mode, cash, PRIMARY KEY (kind, src)) WITHOUT ROWID",
                       "CREATE TRIGGER cash_flow_rows_sales_ledgers_removed AFTER DELETE ON sales_ledgers BEGIN "
                       "DELETE FROM cash_flow_rows WHERE src = OLD.id; END"}
        << "INSERT INTO payment_records (party_type, party_id, amount, date) VALUES ('Customer', 1, 10, '2025-06-09')";
    // Three values for seven columns again, so the sale below could not be written while the
    // trigger remains.
    QTest::newRow("customer product first and last months")
        << "sales_ledgers"
        << QStringList{"CREATE TABLE customer_product_firsts (customer_id INTEGER NOT NULL,\n    month NOT NULL, products, first_products, first_plain, first_blank, listed_rows,\n    PRIMARY KEY (customer_id, month)) WITHOUT ROWID",
                       "CREATE TRIGGER customer_product_firsts_added AFTER INSERT ON sales_ledgers BEGIN "
                       "INSERT INTO customer_product_firsts VALUES (NEW.customer_id, substr(NEW.date, 1, 7), 1); END"}
        << "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
           "VALUES ('INV-1', 1, 10, '2025-06-09', 'Cash')";
}

// Figures an earlier build kept beside the rows leave the book at the next
// start with the triggers that kept them, so the rows are still written.
void StartupTest::formerKeptFiguresLeaveAnOlderBook()
{
    // The same path for each row: lay down the former parts, run the index step, look for each
    // part by name, then write to the table they were attached to.
    QFETCH(QString, rowsTable);
    QFETCH(QStringList, kept);
    QFETCH(QString, write);
    TestDatabase db;
    // The products and the attendance are not core tables. Two of the rows need them, so both are
    // made for each run, before the statements that put triggers on them.
    QVERIFY(ensureGstProductTable());
    QVERIFY(createStaffAttendanceTable());
    // A mistyped table name in a row fails here with a clear line, and not later as a puzzling SQL
    // error.
    QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(rowsTable)).toInt() == 1);
    for (const QString &sql : std::as_const(kept))
        QVERIFY2(db.exec(sql), qPrintable(sql));
    createCoreIndexes(db.db());
    for (const QString &sql : std::as_const(kept)) {
        // Takes the third word of the statement: in CREATE TRIGGER
        // stock_status_totals_product_added AFTER, the words count from 0, so word 2 is the name.
        // Each entry must therefore begin with CREATE, the kind and the name, parted by single
        // blanks.
        const QString name = sql.section(' ', 2, 2);
        QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(name)).toInt() == 0,
                 qPrintable(name));
    }
    QVERIFY2(db.exec(write), qPrintable(write));
    // Sets the row's key to itself, which changes no data but fires triggers that follow an UPDATE
    // of the table. A former one still attached would fail on its dropped table.
    QVERIFY2(db.exec(QStringLiteral("UPDATE %1 SET rowid = rowid").arg(rowsTable)), qPrintable(rowsTable));
    // Exactly one row shows that the insert took effect once and that nothing else wrote into the
    // table.
    QCOMPARE(db.count(rowsTable), qint64(1));
}

// A folder at the book's path can be opened by nobody as a database, which gives a failure that
// does not depend on file rights. The box must give the path and a reason, and the exit code must
// be -1.
void StartupTest::unopenableFileFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(QDir().mkpath(path)); // a folder where the file should be

    ScriptedPrompts prompts;
    int argc = 0;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QVERIFY(app);
    // runApplication can be called directly here because it returns before any event loop starts
    // when the book does not open.
    const int code = runApplication(*app, path);
    QCOMPARE(code, -1);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Connection Error"));
    const QString text = prompts.last().text;
    QVERIFY(text.startsWith("Database file open nahi ho payi.\n\nPath:\n" + QDir::toNativeSeparators(path)
                            + "\n\nError:\n"));
    // Adds up the fixed words and the path, so a longer text means that something stands after the
    // Error heading. The reason itself is the driver's and is not compared word for word.
    QVERIFY(text.size() > QString("Database file open nahi ho payi.\n\nPath:\n\n\nError:\n").size() + path.size());
    Q_UNUSED(argc);
    // The failed start leaves the default connection registered. Removing it frees the name, so
    // the next test does not meet a connection to this folder.
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// Starts a book written with a rollback journal and reads the mode from the raw header bytes,
// without opening the file through SQLite.
void StartupTest::bookKeptInWriteAheadMode()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    // Byte 18 of an SQLite file is its write format and byte 19 its read format: 1 stands for a
    // rollback journal, 2 for a write-ahead log. The value before the start is checked so that the
    // change can be put down to the start.
    QCOMPARE(fileBytes(path).at(18), char(1)); // a rollback journal, as written
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0);
    // The file's header keeps the mode; closed, nothing is left beside it.
    const QByteArray header = fileBytes(path).left(20);
    QCOMPARE(header.at(18), char(2));
    QCOMPARE(header.at(19), char(2));
    // When the last connection closes, SQLite writes the log back and removes its two side files.
    // A name ending in -wal or -shm in this list would mean that a connection was still open or
    // that the log was not written back.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});
}

// Uses a second connection in the same process as the long reader. In rollback mode its read lock
// would keep the commit waiting; with the write-ahead log both can go on.
void StartupTest::saveDuringALongReadCompletes()
{
    // Another connection in the middle of a long read (the file's check)
    // holds no save back.
    TestDatabase db;
    QVERIFY(useWriteAheadLog(db.db()));
    const QString name = QStringLiteral("tst_long_read");
    {
        // The block makes sure that the connection object and its queries are destroyed before
        // removeDatabase is called, which Qt requires for a connection to be removed cleanly.
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        reader.setDatabaseName(db.path());
        QVERIFY(reader.open());
        QVERIFY(reader.transaction());
        QSqlQuery reading(reader);
        // SQLite starts a read at the first SELECT and not at BEGIN, so the query has to run and
        // fetch a row here. Without it the reader would not yet hold its view of the book when the
        // save begins.
        QVERIFY(reading.exec("SELECT COUNT(*) FROM customers") && reading.next());

        QElapsedTimer timer;
        timer.start();
        // An immediate transaction asks for the write lock at its start, so a conflict would
        // already show in begun() and not first at the commit.
        DbTransaction save(db.db(), DbTransaction::Immediate, QStringLiteral("Test"));
        QVERIFY(save.begun());
        QVERIFY(db.exec("INSERT INTO customers (name, opening_balance) VALUES ('Asha', 10)"));
        QString error;
        QVERIFY2(save.commit(&error), qPrintable(error));
        // Five seconds is the time Qt's SQLite driver waits by default on a busy file. A save that
        // had to wait for the reader would use it up; one that is free to go takes a small part of
        // it.
        QVERIFY(timer.elapsed() < 5000);
        // The reader still sees the book as its read began.
        QSqlQuery again(reader);
        QVERIFY(again.exec("SELECT COUNT(*) FROM customers") && again.next());
        QCOMPARE(again.value(0).toInt(), 0);
        // Both statements are finished before the rollback, because a SELECT still open would keep
        // the read going on this connection.
        reading.finish();
        again.finish();
        reader.rollback();
        reader.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Seen through the first connection the customer is there, so the 0 read above was the
    // reader's older view and not a lost save.
    QCOMPARE(db.count("customers"), 1);
}

// The first start may change the book: the journal mode, columns and indexes. Its result is the
// reference, and two more starts, one of them with the pages shown, must leave the same bytes.
void StartupTest::unchangedBookKeepsItsBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0);
    const QByteArray first = fileBytes(path);
    // A later start of the same book, every page shown once, writes nothing.
    QCOMPARE(startAndClose(path, true), 0);
    QCOMPARE(startAndClose(path), 0);
    // Comparing bytes catches what a comparison of rows would miss, such as a table made and
    // dropped again or a schema counter raised.
    QVERIFY(fileBytes(path) == first);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});
}

// Half a megabyte is reported free, so preparing the book has to be declined before it begins. The
// program still opens and ends with 0, after one warning.
void StartupTest::notEnoughSpaceChangesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    // Lists the type and name of each object in the schema, in name order, so one table or index
    // made in spite of the warning shows up as a difference.
    const auto schema = [&path] { return rowsOf(path, "SELECT type, name FROM sqlite_master ORDER BY name"); };
    const QStringList before = schema();
    const qint64 size = QFileInfo(path).size();
    ScriptedPrompts prompts;
    setFreeBytesForTest(512 * 1024);
    // Every page shown: none makes a table or index of its own.
    const int code = startAndClose(path, true);
    // The override is taken back before the checks begin, because a failed check leaves the test
    // at once and would otherwise pass the false figure on to the next test.
    setFreeBytesForTest(-1);
    QCOMPARE(code, 0);
    QCOMPARE(prompts.count(Prompts::Kind::Warning), 1);
    QCOMPARE(prompts.seen.first().title, QStringLiteral("Not Enough Disk Space"));
    QVERIFY(prompts.seen.first().text.contains(QStringLiteral("Nothing was changed.")));
    QCOMPARE(schema(), before);
    // Same schema and same size together show that neither definitions nor new pages were written.
    QCOMPARE(QFileInfo(path).size(), size);
}

// Two values are set apart from each other: what the disk is said to have free, and how far a file
// can really grow. The third row needs them to differ, as the title of the box must follow the
// first while the failure comes from the second.
void StartupTest::fullDiskAtTheOpenNamedNothingLeft_data()
{
    QTest::addColumn<qint64>("free");     // the bytes the disk tells free in the book's folder
    QTest::addColumn<qint64>("grows");    // the size a file may grow to before the system refuses
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("freeText"); // the free megabytes the box names, empty for none
    // With nothing free and no growth allowed, the box has to name the disk and give 0 as the
    // megabytes left.
    QTest::newRow("no room") << qint64(0) << qint64(0) << "Disk Full" << "0";
    // 16 KB rounded up would tell of a megabyte, as much as the open needs.
    QTest::newRow("16 KB") << qint64(16 * 1024) << qint64(16 * 1024) << "Disk Full" << "0";
    // With room in the folder the failed open is not the disk's.
    QTest::newRow("room, the open refused all the same")
        << qint64(64 * 1024 * 1024) << qint64(16 * 1024) << "Database Connection Error" << "";
}

// A prepared book (its log written back, nothing beside it) started on a
// disk with no room: the open needs room for the log's index, which the
// system refuses. The box names the disk full and keeps SQLite's words;
// nothing the open made is left beside the book, whose bytes stay as they
// were, and with room again it opens.
void StartupTest::fullDiskAtTheOpenNamedNothingLeft()
{
    // The first start prepares the book while there is still room, so that the start under the
    // limit has no schema work left and fails at the open itself.
    QFETCH(qint64, free);
    QFETCH(qint64, grows);
    QFETCH(QString, title);
    QFETCH(QString, freeText);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0);
    // The log mode has to be on already: it is what makes the open need a side file, whose growth
    // the limit then refuses.
    QCOMPARE(scalarOf(path, "PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});
    const QByteArray before = fileBytes(path);

    prompts.clear();
    int code = 0;
    {
        // A small disk counts only what SQLite writes through its files, not
        // the growth of the log's index it maps: a limit on a file's size
        // refuses that growth as a full disk does.
        FileSizeLimit limit(grows);
        // Without a working limit the open would succeed and the test would report a fault that is
        // not there, so it is skipped on such systems.
        if (!limit.active())
            QSKIP("the system sets no limit on a file's size here");
        setFreeBytesForTest(free, dir.path());
        code = startAndClose(path);
    }
    // The file limit has gone with its block, and now the folder's free figure is put back too.
    // Both come before the first check, so a failure cannot carry them into other tests.
    setFreeBytesForTest(-1, dir.path());
    QCOMPARE(code, -1);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, title);
    // SQLite's own words close the box.
    const QString text = prompts.last().text;
    const QString errorHeading = QStringLiteral("\n\nError:\n");
    const qsizetype error = text.indexOf(errorHeading);
    // The search is for the text right after the Error heading, so SQLite's message must stand
    // there unaltered, even when the box opens with an explanation of its own.
    QVERIFY2(error > 0 && text.mid(error + errorHeading.size()).startsWith(QStringLiteral("disk I/O error")),
             qPrintable(text));
    // The row with room in the folder has no free text. It is held only to the title and SQLite's
    // words, since advice to free some room would be wrong there.
    if (!freeText.isEmpty()) {
        QVERIFY2(text.startsWith(QStringLiteral("The disk is full, so Orvi-Q could not open the books:\n")
                                 + QDir::toNativeSeparators(path) + QStringLiteral("\n\nFree some room on that disk")),
                 qPrintable(text));
        // 16 KB is 16384 of 1048576 bytes, so the figure has to be rounded down to 0 MB. The path
        // in the same sentence shows that the folder of the book was measured.
        QVERIFY2(text.contains(QStringLiteral("; %1 MB are free in the folder %2)")
                                   .arg(freeText, QDir::toNativeSeparators(dir.path()))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("then start Orvi-Q again: it opens the books with nothing lost.")),
                 qPrintable(text));
    }
    // The open had begun to make side files before it was refused. They must be gone, and the next
    // line checks that the book itself was not written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});
    QVERIFY(fileBytes(path) == before);

    // Room again: the book opens.
    prompts.clear();
    // The same path and the same bytes open without a box as soon as the limits are gone, which is
    // what the text of the box promised.
    QCOMPARE(startAndClose(path), 0);
    QCOMPARE(prompts.seen.size(), 0);
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 400);
}

// Covers the order of two start-up steps: a table that is missing altogether must be created
// before columns are added to it. Otherwise the receipt columns would fail on a table that is not
// there.
void StartupTest::bookWithoutReceiptsTakesOneAfterStart()
{
    // A book whose receipts table another program dropped: the table is
    // made first, then the receipt columns it lacks.
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    QVERIFY(runOn(path, {"DROP TABLE payment_records"}));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0);
    QVERIFY2(prompts.seen.isEmpty(), qPrintable(prompts.last().title + ": " + prompts.last().text));
    QString failure;
    QVERIFY(openDefaultDatabase(path, &failure));
    const QStringList columns = columnNames(appDatabase(), "payment_records");
    // These two columns are not in the definition createCoreTables uses, so their presence shows
    // that the column step ran on the newly made table.
    QVERIFY2(columns.contains("customer_id") && columns.contains("receipt_no"), qPrintable(columns.join(',')));
    QSqlQuery owed(appDatabase());
    QVERIFY(owed.exec("INSERT INTO customers (name, opening_balance) VALUES ('Deepak', 500)"));
    // The row's own id is read back, because the customer's number depends on what bookWithSales
    // already holds.
    const int customer = owed.lastInsertId().toInt();
    PaymentInput in;
    in.type = PaymentType::CustomerReceipt;
    in.hasParty = true;
    in.partyId = customer;
    in.partyOrHead = QStringLiteral("Deepak");
    in.amountText = QStringLiteral("200");
    in.mode = QStringLiteral("Cash");
    in.date = QDate(2026, 4, 9);
    // Posting a receipt of 200 against a balance of 500 goes through the same code as the payments
    // page, so it shows that the rebuilt table can be used and not just that it has the right
    // columns.
    const PaymentResult receipt = postPayment(in);
    QVERIFY2(receipt.ok(), qPrintable(receipt.title + ": " + receipt.text));
    owed.finish();
    appDatabase().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

namespace {

// The figures a user reads of the whole book, in paise.
QList<qint64> wholeBookFigures(const QString &path)
{
    // Returns an empty list when the book cannot be opened. Two empty lists compare equal, so a
    // caller has to check the size before it trusts a comparison.
    QString failure;
    if (!openDefaultDatabase(path, &failure))
        return {};
    const DashboardFigures d = readDashboardFigures();
    const ProfitLossFigures p = readProfitLoss();
    const BalanceSheetFigures b = readBalanceSheet();
    // Eight figures in a fixed order: three from the dashboard, two from profit and loss, three
    // from the balance sheet. The dashboard's amounts are turned into paise here. The sales must
    // stay first, since lastBuildsBookReadsItsRows takes them from the front.
    const QList<qint64> out{toPaise(d.sales), toPaise(d.purchases), toPaise(d.net), p.salesPaise, p.netPaise(),
                            b.cashPaise, b.debtorsPaise, b.totalAssetsPaise()};
    // Closes and removes the default connection, so that the next call can open another file under
    // the same name.
    appDatabase().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return out;
}

} // namespace

// A book the last build kept figures in (tables filled from the rows, their
// triggers and notes, here holding figures that disagree with the rows)
// opens with all of them gone, every figure read from the rows as on the
// same book without them, and a sale written after it counts.
void StartupTest::lastBuildsBookReadsItsRows()
{
    // Two books with the same rows, of which only one also holds former figures. Comparing them
    // needs no expected amounts written down here; the plain book supplies them.
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.db");
    const QString kept = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(plain, bookWithSales()));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(plain), 0);
    // A bill of 1250.75 and an opening balance of 410.35 are put in before the copy is made, so
    // both books have purchases and debts with odd paise to add up.
    QVERIFY(runOn(plain, {"INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, date, "
                          "payment_method) VALUES ('M1', 1, 1250.75, '2026-04-02', 'Cash')",
                          "INSERT INTO customers (name, opening_balance) VALUES ('Asha', 410.35)"}));
    // The copy is made after the start has closed the book, when the log is written back and the
    // one file holds all the data.
    QVERIFY(QFile::copy(plain, kept));
    // The planted figures are far from the truth: 99999900 paise is 999999.00 of cash sales in one
    // month. If a page still read them, its total could not agree with the plain book.
    QVERIFY(runOn(kept, {
        "CREATE TABLE kept_figures (name TEXT PRIMARY KEY, version INTEGER NOT NULL, hash TEXT NOT NULL, "
        "parts TEXT NOT NULL)",
        "INSERT INTO kept_figures VALUES ('sales_month_totals', 3, 'x', 'sales_month_totals')",
        "CREATE TABLE sales_month_totals (month, payment_method, gst_invoice, lines INTEGER NOT NULL, odd_lines INTEGER NOT NULL, paise INTEGER NOT NULL)",
        "INSERT INTO sales_month_totals VALUES ('2026-04', 'Cash', 1, 1, 0, 99999900)",
        "CREATE INDEX idx_sales_month_totals_group ON sales_month_totals(month, payment_method, gst_invoice)",
        "CREATE TRIGGER sales_month_totals_line_added AFTER INSERT ON sales_ledgers BEGIN "
        "INSERT INTO sales_month_totals VALUES (substr(NEW.date, 1, 7), NEW.payment_method, 1, 1, 0, 1); END",
        "CREATE TABLE cash_flow_rows (kind, src, date, description, type, inflow, outflow, mode, cash, PRIMARY KEY (kind, src)) WITHOUT ROWID",
        "INSERT INTO cash_flow_rows (kind, src, inflow) VALUES ('sale', 1, 123456)",
        "CREATE TRIGGER cash_flow_rows_purchase_ledgers_added AFTER INSERT ON purchase_ledgers BEGIN "
        "INSERT INTO cash_flow_rows (kind, src, inflow) VALUES ('bill', NEW.id, 0); END",
        "CREATE TABLE customer_open_credit (\n    customer_id INTEGER PRIMARY KEY, sale_id INTEGER, sale_date, unpaid REAL, unpaid_total REAL,\n    open_sales INTEGER)",
        "INSERT INTO customer_open_credit (customer_id, open_sales) VALUES (1, 7)"}));

    QCOMPARE(startAndClose(kept), 0);
    QVERIFY2(prompts.seen.isEmpty(), qPrintable(prompts.last().title + ": " + prompts.last().text));
    {
        const QString name = QStringLiteral("tst_lastbuild_schema");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(kept);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Asks for triggers of whatever name as well as for the former tables and index. The
            // names found become the failure message.
            QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type = 'trigger' OR name IN ('kept_figures', "
                           "'sales_month_totals', 'idx_sales_month_totals_group', 'cash_flow_rows', "
                           "'customer_open_credit')"));
            QStringList left;
            while (q.next())
                left << q.value(0).toString();
            QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QList<qint64> figures = wholeBookFigures(kept);
    // Makes sure that figures were read at all; after a failed open both sides of the next
    // comparison would be empty and would agree.
    QCOMPARE(figures.size(), 8);
    QCOMPARE(figures, wholeBookFigures(plain));

    // Rows written after the start are read as they are.
    const QString sale = "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                         "VALUES ('INV-2026-9999', 1, 1000.25, '2026-04-03', 'Cash')";
    // The same sale goes into both books by plain SQL, past the program's own code. A trigger left
    // in the kept book would act on it, and a stored total would fail to notice it.
    QVERIFY(runOn(kept, {sale}));
    QVERIFY(runOn(plain, {sale}));
    QCOMPARE(wholeBookFigures(kept), wholeBookFigures(plain));
    // 1000.25 is 100025 paise, so the first figure has to grow by exactly that. This catches the
    // case in which both books agree but neither counts the new sale.
    QCOMPARE(wholeBookFigures(kept).first(), figures.first() + 100025);
}

// Three kinds of file that are no database: pure noise, a short text, and one that starts like a
// database but has nothing usable after it.
void StartupTest::damagedFileFailsUntouched_data()
{
    QTest::addColumn<QByteArray>("data");
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char &c : noise) { // xorshift: the same "random" bytes on every run
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x & 0xff);
    }
    QTest::newRow("random bytes") << noise;
    QTest::newRow("text file") << QByteArray("Customer list, not a database\n");
    // The length 16 is given so that the zero byte closing the signature is kept; without it the
    // constructor would stop at that byte. With 4096 bytes of x behind it the file has 4112 bytes
    // and passes a check of the signature alone.
    QTest::newRow("header and junk") << (QByteArray("SQLite format 3\0", 16) + QByteArray(4096, 'x'));
}

// The file might be the user's only copy of something, so a refused start must leave it byte for
// byte as it was and put nothing beside it.
void StartupTest::damagedFileFailsUntouched()
{
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, data));

    ScriptedPrompts prompts;
    QVERIFY(application());
    QCOMPARE(runApplication(*application(), path), -1);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Connection Error"));
    QVERIFY(prompts.last().text.startsWith("Database file open nahi ho payi.\n\nPath:\n"
                                           + QDir::toNativeSeparators(path) + "\n\nError:\n"));
    // The refused file must not stay open in the program, because later code asks the connection
    // whether there is a book to work on.
    QVERIFY(!appDatabase().isOpen());
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));

    QCOMPARE(fileBytes(path), data);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});
}

// The second column picks the temporary folder the second copy sees. It must make no difference,
// which rules out a lock that depends on that folder.
void StartupTest::secondCopyRefused_data()
{
    // How the second copy reaches the book, and the temporary folder it has.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("temp");
    QTest::newRow("same path") << "same" << "";
    QTest::newRow("symbolic link") << "symbolic link" << "";
    QTest::newRow("hard link") << "hard link" << "";
    QTest::newRow("another temporary folder") << "same" << "other";
    QTest::newRow("a temporary folder that is gone") << "same" << "gone";
    QTest::newRow("a full temporary folder, an earlier build's lock cleaned") << "symbolic link" << "unwritable";
}

// Two copies on one book have to be recognised by the file itself. A path, a link or the temporary
// folder can differ between them while the book is the same.
void StartupTest::secondCopyRefused()
{
    QFETCH(QString, how);
    QFETCH(QString, temp);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
    QString other = path;
    if (how == "symbolic link") {
        other = dir.filePath("elsewhere/orviq_core.db");
        QVERIFY(QFile::link(path, other));
    } else if (how == "hard link") {
#ifdef Q_OS_UNIX
        other = dir.filePath("elsewhere/orviq_core.db");
        // A hard link has no target to follow: both names are equal and lead to one file, so
        // comparing resolved paths would not show that it is the same book.
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
#else
        QSKIP("hard links are made here with the POSIX call");
#endif
    }

    // The first copy of the program holds its book.
    BookLock running;
    // The lock is held in this same process, so the start below is refused only because a second
    // BookLock conflicts with the first, whoever owns it.
    QCOMPARE(running.take(path), BookLock::Outcome::Taken);
    const QByteArray before = fileBytes(path);

    // The variable is read first so that it can be put back after the start. The choices are
    // another folder, a path that does not exist, and /proc, where no file can be made.
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    QTemporaryDir otherTemp;
    if (temp == "other")
        qputenv("TMPDIR", QFile::encodeName(otherTemp.path()));
    else if (temp == "gone")
        qputenv("TMPDIR", QFile::encodeName(dir.filePath("no such folder")));
    else if (temp == "unwritable")
        qputenv("TMPDIR", "/proc");
    ScriptedPrompts prompts;
    const int code = runApplication(*application(), other);
    // Put back before the checks, for a failed one would leave the test with the changed folder
    // still set.
    qputenv("TMPDIR", tmpBefore);
    QCOMPARE(code, -1);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Orvi-Q Already Running"));
    // The box names the path the second copy was started with, not the one the first copy uses, so
    // the user recognises the file just chosen.
    QCOMPARE(prompts.last().text, "Orvi-Q is already running with this database.\n\nDatabase file:\n"
                                      + QDir::toNativeSeparators(other));
    // The refusal has to come before a connection is made; even opening the file could change it
    // or leave side files next to a running copy.
    QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});

    // Once the first copy has ended, the book opens through that path.
    running.release();
    // The same link or path opens after the release, so the refusal was due to the lock and not to
    // the way the file was reached. The box count stays at 1.
    QCOMPARE(startAndClose(other), 0);
    QCOMPARE(prompts.seen.size(), 1);
}

// A lock that lives in a file of its own would outlast a killed program and shut the user out.
// This one has to end with the process that holds it.
void StartupTest::lockOfAKilledCopyGoesWithIt()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    // Another process (another user's copy) holds the book, then is killed.
    QProcess holder;
    // The -o option closes the lock's handle in the command that flock runs, so sleep does not
    // inherit it. The flock process alone holds the lock, and killing that one process is enough
    // to let it go.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-x"), QStringLiteral("-o"), path, QStringLiteral("sleep"), QStringLiteral("60")});
    if (!holder.waitForStarted())
        QSKIP("flock(1) is not installed");
    // Uses a new BookLock for each try that ends with the call, so a try that finds the book free
    // does not keep it from the other process.
    const auto heldElsewhere = [&path] {
        BookLock probe;
        return probe.take(path) == BookLock::Outcome::HeldElsewhere;
    };
    // A started process has not necessarily taken its lock yet, so the state is polled until it
    // shows. Going on at once would let the start below succeed now and then.
    QTRY_VERIFY(heldElsewhere());
    ScriptedPrompts prompts;
    QCOMPARE(runApplication(*application(), path), -1);
    QCOMPARE(prompts.last().title, QStringLiteral("Orvi-Q Already Running"));
    holder.kill();
    QVERIFY(holder.waitForFinished());
    // Nothing is cleaned up between the kill and this start. It must work straight away, and the
    // count stays at the one box from before.
    QCOMPARE(startAndClose(path), 0);
    QCOMPARE(prompts.seen.size(), 1);
#else
    QSKIP("flock(1) is a POSIX tool");
#endif
}

// Opening a FIFO normally blocks until the other end is opened, so the kind of file has to be
// looked at before the open. A mistake here would hang the program without a word.
void StartupTest::noPlainFileNoStart()
{
#ifdef Q_OS_UNIX
    // A FIFO where the book should be: the program says so at once rather
    // than wait for a writer that never comes.
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    ScriptedPrompts prompts;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runApplication(*application(), path), -1);
    // The limit is generous for slow machines; it is there to tell an answer from a wait that
    // somehow ended.
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Connection Error"));
    QCOMPARE(prompts.last().text, databaseOpenFailureText(path, QStringLiteral("It is not a plain file.")));
    // No connection was registered, so the refusal came from the look at the file and not from
    // SQLite failing on it.
    QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
#else
    QSKIP("FIFOs are made here with the POSIX call");
#endif
}

// The two actions that put something else in the place of the running book: a backup, or nothing
// at all.
void StartupTest::restoreAndDeleteKeepTheBookLocked_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restore") << true;
    QTest::newRow("delete all") << false;
}

// A lock belongs to a file, not to its name. If the action puts another file at the path, the old
// lock no longer covers it, so the running program's lock has to be carried over.
void StartupTest::restoreAndDeleteKeepTheBookLocked()
{
    QFETCH(bool, restore);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    const QString backup = dir.filePath("backup.db");
    QVERIFY(writeFile(path, bookWithSales()));
    QVERIFY(writeFile(backup, bookWithSales()));
    BookLock running;
    QCOMPARE(running.take(path), BookLock::Outcome::Taken);
    // Makes the lock known to the code behind restore and delete, which is given no lock as an
    // argument. The pointer must not outlive the lock it points to.
    BookLock::setCurrent(&running);
    QString failure;
    QVERIFY2(openDefaultDatabase(path, &failure), qPrintable(failure));
    QString reason;
    QVERIFY2(restore ? restoreDatabaseFrom(backup, &reason) : deleteActiveDatabase(&reason), qPrintable(reason));
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    // Until the program ends, the book in the file's place is still its own.
    BookLock second;
    QCOMPARE(second.take(path), BookLock::Outcome::HeldElsewhere);
    // After a restore the file has contents; after deleting, the size is 0, which Qt also reports
    // for a file that is not there.
    QCOMPARE(QFileInfo(path).size() > 0, restore);
    // Cleared before the release, because the lock is a local object and later tests must not find
    // a pointer to it.
    BookLock::setCurrent(nullptr);
    running.release();
    // The same object that was refused before now succeeds, so nothing held on to the book after
    // the running program let it go.
    QCOMPARE(second.take(path), BookLock::Outcome::Taken);
}

// The columns are listed in the order they must have after the start: those of the backup's table
// first, then the added ones.
void StartupTest::bookFromElsewhereTakesTheColumnsItLacks_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("change"); // the backup's table, made anew
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("sale lines without the columns later versions gained")
        << "invoice_items_history"
        << "CREATE TABLE invoice_items_history (id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_no TEXT, "
           "product_name TEXT, category TEXT, hsn TEXT, qty INTEGER, rate REAL, total_amount REAL)"
        << QStringList{"id", "invoice_no", "product_name", "category", "hsn", "qty", "rate", "total_amount",
                       "gst_amount", "gst_rate", "tax_type", "taxable_amount"};
    // The salesman column stays where it was, between date and payment_method, and nothing is
    // added, since this table lacks none of the program's columns.
    QTest::newRow("with a column of its own")
        << "sales_ledgers"
        << "CREATE TABLE sales_ledgers (id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_no TEXT, "
           "customer_id INTEGER, total_amount REAL, date TEXT, salesman TEXT, payment_method TEXT)"
        << QStringList{"id", "invoice_no", "customer_id", "total_amount", "date", "salesman", "payment_method"};
}

// A backup is brought to the wanted shape, restored over a running book, and started. A sale is
// then posted to show that the adapted tables really serve the program.
void StartupTest::bookFromElsewhereTakesTheColumnsItLacks()
{
    QFETCH(QString, table);
    QFETCH(QString, change);
    QFETCH(QStringList, columns);
    QTemporaryDir dir;
    const QString backup = dir.filePath("backup.db");
    int customer = 0;
    int product = 0;
    {
        TestDatabase db;
        // Dropping and making the table anew gives it exactly the columns of the row; altering it
        // would leave traces of the current shape.
        QVERIFY(db.exec("DROP TABLE " + table));
        QVERIFY(db.exec(change));
        customer = SalesFixture::addCustomer(QStringLiteral("Asha Stores"));
        SalesFixture::Product soap;
        product = SalesFixture::addProduct(soap);
        QVERIFY(customer > 0 && product > 0);
        // The database is closed before the copy, so nothing is still held back in a journal or
        // log and the single file is complete.
        db.close();
        QVERIFY(QFile::copy(db.path(), backup));
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));

    // The running book is replaced by the backup, and the program started
    // again on it.
    const QString path = dir.filePath("orviq_core.db");
    QString failure;
    QVERIFY(openDefaultDatabase(path, &failure));
    // The running book is given its tables first, so the restore replaces a working book and not
    // an empty file.
    createCoreTables(appDatabase());
    QVERIFY2(restoreDatabaseFrom(backup, &failure), qPrintable(failure));
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    {
        ScriptedPrompts prompts;
        QCOMPARE(startAndClose(path), 0);
        QVERIFY2(prompts.seen.isEmpty(), qPrintable(prompts.last().title + ": " + prompts.last().text));
    }

    QVERIFY(openDefaultDatabase(path, &failure));
    QStringList present;
    for (const QString &column : columnNames(appDatabase(), table))
        present << column;
    // The comparison includes the order, so it also shows that existing columns were left in place
    // and not rebuilt.
    QCOMPARE(present, columns);
    // The clock is fixed at 9 April 2026, because the expected number INV-2026-0001 contains a
    // year. It is reset right after the sale, before a check can end the test.
    Clock::setNow(QDateTime(QDate(2026, 4, 9), QTime(10, 0)));
    const GstSaleResult sale = postGstSale(SalesFixture::soapSale(customer, product, QDate(2026, 4, 9)));
    Clock::reset();
    QVERIFY2(sale.ok(), qPrintable(sale.text));
    QSqlQuery q(appDatabase());
    QVERIFY(q.exec("SELECT invoice_no, payment_method FROM sales_ledgers") && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("INV-2026-0001"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("Cash"));
    QVERIFY(q.exec("SELECT gst_rate FROM invoice_items_history WHERE invoice_no = 'INV-2026-0001'") && q.next());
    // gst_rate is one of the columns the first backup lacked, so reading 18 shows that the added
    // column is filled by a sale.
    QCOMPARE(q.value(0).toDouble(), 18.0);
    q.finish();
    appDatabase().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// Each row blocks one start-up step with an object of the same name and another kind, which makes
// SQLite itself refuse the step.
void StartupTest::failedStartupStepIsToldOnce_data()
{
    QTest::addColumn<QStringList>("book"); // statements that make the step fail
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("title");
    const QString incomplete = QStringLiteral("Start-up Incomplete");
    // Tables and indexes share one set of names in SQLite, so an index called company_settings on
    // another table keeps the table from being created.
    QTest::newRow("a table that cannot be made")
        << QStringList{"DROP TABLE company_settings",
                       "CREATE INDEX company_settings ON customers(name)"}
        << "The table company_settings could not be created: there is already an index named company_settings"
        << incomplete;
    // The view offers the six columns a purchase ledger has from the beginning, so the book is not
    // taken for a damaged one. The step that adds paid_amount is the first to fail, as a view
    // cannot be given a column.
    QTest::newRow("a column that cannot be added")
        << QStringList{"DROP TABLE purchase_ledgers",
                       "CREATE VIEW purchase_ledgers AS SELECT id, name AS invoice_no, id AS supplier_id, "
                       "opening_bal AS total_amount, '' AS date, '' AS payment_method FROM suppliers"}
        << "The column paid_amount could not be added to purchase_ledgers: Cannot add a column to a view"
        << incomplete;
    // Every index is the registry's: one that cannot be made leaves the
    // books unprepared, as a step of the registry.
    QTest::newRow("an index that cannot be made")
        << QStringList{"DROP INDEX IF EXISTS idx_invoice_items_history_lines",
                       "CREATE VIEW idx_invoice_items_history_lines AS SELECT 1"}
        << "there is already a table named idx_invoice_items_history_lines" << QStringLiteral("Books Not Prepared");
}

// One failing step can make later ones fail too, or be met again by a page. The user must still
// see a single warning, and the program starts all the same.
void StartupTest::failedStartupStepIsToldOnce()
{
    QFETCH(QStringList, book);
    QFETCH(QString, reason);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    QVERIFY(runOn(path, book));

    ScriptedPrompts prompts;
    QCOMPARE(startAndWaitForUpkeep(path), 0);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(prompts.last().title, title);
    // Only a part of the text is compared: the reason SQLite gave has to be passed on, whatever
    // words are put around it.
    QVERIFY2(prompts.last().text.contains(reason), qPrintable(prompts.last().text));
}

// Start-up may delete a leftover only when its name has the program's own form and its writer is
// gone. Leftovers and look-alikes are put in three folders, and afterwards the listings show just
// the look-alikes.
void StartupTest::abandonedCopiesGoAtStart()
{
    QTemporaryDir dir;
    QTemporaryDir home;
    const QByteArray homeBefore = qgetenv("HOME");
    // The home folder is redirected, so that the search for abandoned backups finds the files of
    // this test and stays away from those of the person running it.
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    // A restore and a backup killed midway, each beside its writer's lock,
    // and the user's own files of like names.
    const QString restore = dir.filePath(".orviq_core.db.orviq-0k3j2h1g0f9e8.part");
    const QString backup = home.filePath(".orvi_backup_20260409_100000.db.orviq-1a2b3c4d5e6f7.part");
    for (const QString &killed : {restore, backup}) {
        QVERIFY(writeFile(killed, QByteArray(4096, 'x')));
        // The lock names a process that has already ended, as after a kill. A lock of a living
        // process would mean that the copy is still being written.
        const QByteArray lock = lockOfAnEndedProcess(killed + ".lock");
        QVERIFY(!lock.isEmpty());
        QVERIFY(writeFile(killed + ".lock", lock));
    }
    // A backup to a pen drive killed midway: its folder was noted beside the
    // books while it wrote, SQLite's journal lies beside its temporary.
    QTemporaryDir drive;
    // This folder is neither the book's nor the home folder, so start-up can learn of it only
    // through the note written below.
    const QString pen = drive.filePath(".orvi_backup_20260409_100500.db.orviq-2b3c4d5e6f7a8.part");
    QVERIFY(writeFile(pen, QByteArray(4096, 'x')));
    QVERIFY(writeFile(pen + "-journal", QByteArray(512, 'j')));
    QVERIFY(writeFile(pen + ".lock", lockOfAnEndedProcess(pen + ".lock")));
    QVERIFY(writeFile(drive.filePath("photos.zip"), "mine"));
    // The note holds the folder in the file system's encoding, closed by a line break. It lies
    // beside the book and has to be gone as well, as the listing of that folder shows.
    QVERIFY(writeFile(writesNotePath(path), QFile::encodeName(drive.path()) + '\n'));
    const QStringList users{".notes.txt.20240101.part", ".thesis.draft2024.part", ".bash_history.12345678.part"};
    for (const QString &name : users)
        QVERIFY(writeFile(home.filePath(name), "mine"));
    QVERIFY(writeFile(dir.filePath(".orviq_core.db.part"), "mine"));
    // The closest look-alike: the random part is the same as in the abandoned restore, but without
    // .orviq- before it, so it stays.
    QVERIFY(writeFile(dir.filePath(".orviq_core.db.0k3j2h1g0f9e8.part"), "mine"));

    ScriptedPrompts prompts;
    const int code = startAndClose(path);
    qputenv("HOME", homeBefore);
    QCOMPARE(code, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{".orviq_core.db.0k3j2h1g0f9e8.part", ".orviq_core.db.part", "orviq_core.db"}));
    QStringList kept = users;
    // entryList returns the names sorted, so the expected ones are sorted as well.
    kept.sort();
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), kept);
    QCOMPARE(QDir(drive.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"photos.zip"});
}

// A mend killed twice left two second names of the book itself beside it:
// start-up removes them, never a copy of its own bytes nor a name the user
// gave the book.
void StartupTest::killedMendsSecondNamesGoAtStart()
{
#ifdef Q_OS_UNIX
    // The four extra names differ in two ways, by form and by what they point to. A name goes only
    // when it has the mend's form and is a second name of the very same file.
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    const QByteArray book = fileBytes(path);
    // A hard link is needed here: it makes a second name for the same data, whereas a copy, as
    // made further down, is a separate file.
    const auto secondName = [&path](const QString &name) {
        return ::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0;
    };
    const QString first = dir.filePath("orviq_core.db.before_mend_20260409_101500.db");
    const QString second = dir.filePath("orviq_core.db.before_mend_20260409_101730.db");
    const QString copy = dir.filePath("orviq_core.db.before_mend_20260408_180000.db");
    const QString users = dir.filePath("orviq_core (kept by me).db");
    QVERIFY(secondName(first));
    QVERIFY(secondName(second));
    QVERIFY(secondName(users));
    // This one has the mend's form but its own data. It may be the only record of an older state,
    // so the form of the name alone must not be enough to remove it.
    QVERIFY(QFile::copy(path, copy));

    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0);
    QCOMPARE(prompts.seen.size(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"orviq_core (kept by me).db", "orviq_core.db",
                          "orviq_core.db.before_mend_20260408_180000.db"}));
    QVERIFY(fileBytes(copy) == book);
    struct stat kept;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &kept), 0);
    // Four names led to the book before the start: its own, the two from the mend and the user's.
    // Two of them are left.
    QCOMPARE(kept.st_nlink, nlink_t(2));
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 400);
#else
    QSKIP("a second name of a file is made here with the POSIX call");
#endif
}

// Both books open in SQLite without complaint, at least at first. They are told apart from a good
// one only by looking into their contents.
void StartupTest::damagedOrForeignBookIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("a page of the sales scrambled") << "damaged" << "Database Damaged";
    QTest::newRow("another program's tables") << "foreign" << "Database Connection Error";
}

void StartupTest::damagedOrForeignBookIsRefusedUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QByteArray data;
    if (kind == "damaged") {
        // The whole file is kept in memory, altered there and written again, so the same bytes can
        // be compared with the file after the start.
        data = bookWithSales();
        QVERIFY(writeFile(path, data));
        const int page = rootPage(path, "sales_ledgers");
        // Page 1 holds the file header and the root of the schema. Scrambling it would give a file
        // that is no database at all, which damagedFileFailsUntouched already covers.
        QVERIFY(page > 1);
        // Pages are counted from 1 and are 4096 bytes long here, so page 5 covers the bytes 16384
        // to 20479. The table's root page is overwritten completely, and its rows can no longer be
        // reached.
        for (int i = 0; i < 4096; ++i)
            data[(page - 1) * 4096 + i] = char(0x5a);
    } else {
        const QString name = QStringLiteral("tst_foreign");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath("other.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // AUTOINCREMENT gives the foreign file an sqlite_sequence table too, so having that
            // table must not make it pass for a book of the program.
            QVERIFY(q.exec("CREATE TABLE photos (id INTEGER PRIMARY KEY AUTOINCREMENT, file TEXT)"));
            QVERIFY(q.exec("INSERT INTO photos (file) VALUES ('wedding.jpg')"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        data = fileBytes(dir.filePath("other.db"));
        // Removed so that the folder's listing at the end shows the book and nothing this test
        // left itself.
        QVERIFY(QFile::remove(dir.filePath("other.db")));
    }
    QVERIFY(writeFile(path, data));

    ScriptedPrompts prompts;
    QTimer wrongStart; // a window wrongly opened closes again at once
    wrongStart.setSingleShot(true);
    // If the book were accepted by mistake, the program would enter its event loop and the test
    // would hang. The timer fires only once such a loop runs and ends it, so the mistake shows as
    // a wrong exit code.
    connect(&wrongStart, &QTimer::timeout, application(), &QCoreApplication::quit);
    wrongStart.start(0);
    QCOMPARE(runApplication(*application(), path), -1);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, title);
    QVERIFY(prompts.last().text.contains(QDir::toNativeSeparators(path)));
    // Restore advice fits a damaged book only. For a file of another program it would mislead, so
    // that case gets the plain message about a failed open.
    if (kind == "damaged")
        QVERIFY(prompts.last().text.contains("Restore the latest backup"));
    else
        QVERIFY(prompts.last().text.startsWith("Database file open nahi ho payi.\n\nPath:\n"));
    QVERIFY(!appDatabase().isOpen());
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));

    QCOMPARE(fileBytes(path), data);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});
}

// Each row alters the stored text of one definition and tells what must follow. An empty list of
// names means that the books open; otherwise the refusal has to name those parts.
void StartupTest::damagedSchemaTexts_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("notes");     // the parts an earlier build's notes list
    QTest::addColumn<QStringList>("named"); // what the refusal names; none where the books open
    QTest::addColumn<bool>("search");       // an earlier build's search tables of the products there
    QTest::newRow("a letter changed in another program's trigger")
        << "sales_ledgers_audit" << "BEGIN" << "BEGN" << "" << QStringList{"trigger sales_ledgers_audit"} << false;
    QTest::newRow("another program's trigger cut short")
        << "sales_ledgers_audit" << "; END" << "" << "" << QStringList{"trigger sales_ledgers_audit"} << false;
    // SQLite takes nearly any word as a column type, so TEKST alone would still be valid. The open
    // bracket is what makes the definition unreadable.
    QTest::newRow("a letter changed in the sales table")
        << "sales_ledgers" << "TEXT" << "TEKST(" << "" << QStringList{"table sales_ledgers"} << false;
    // The note claims the sales table as a former part. It must not turn a damaged table of the
    // books into something that can be left out.
    QTest::newRow("a letter changed in the sales table, named in the notes")
        << "sales_ledgers" << "TEXT" << "TEKST(" << "sales_ledgers sales_ledgers_audit"
        << QStringList{"table sales_ledgers"} << false;
    // Cut short, the definition no longer equals the one an earlier build wrote, and no note
    // speaks for it either. It is therefore treated as damage; with the note, two rows further
    // down, the same text is let go.
    QTest::newRow("an earlier build's count cut short, without its notes")
        << "sales_ledger_count" << "numbered)" << "numbered" << "" << QStringList{"table sales_ledger_count"} << false;
    QTest::newRow("a letter changed in an earlier build's trigger")
        << "sales_ledger_count_added" << "BEGIN" << "BEGN" << "" << QStringList{} << false;
    QTest::newRow("an earlier build's count cut short, named in its notes")
        << "sales_ledger_count" << "numbered)" << "numbered" << "sales_ledger_count sales_ledger_count_added"
        << QStringList{} << false;
    QTest::newRow("another program's trigger damaged beside the search tables")
        << "sales_ledgers_audit" << "BEGIN" << "BEGN" << "" << QStringList{"trigger sales_ledgers_audit"} << true;
    QTest::newRow("an earlier build's count damaged beside the search tables")
        << "sales_ledger_count" << "numbered)" << "numbered" << "sales_ledger_count sales_ledger_count_added"
        << QStringList{} << true;
}

// A damaged definition of the program's own former parts (defined as an
// earlier build defined them, or named in its notes) is not a damaged book:
// the books open without them, another program's trigger kept. Any other
// damaged definition, whatever its name or the notes say, is named as
// damage, with the restore advice, and the file is left as it was.
void StartupTest::damagedSchemaTexts()
{
    // Order matters in the set-up: the search tables, the former parts and the notes are made
    // while the schema can still be read, and the damage comes last, since after it ordinary
    // statements would fail.
    QFETCH(QString, part);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, notes);
    QFETCH(QStringList, named);
    QFETCH(bool, search);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    // A virtual table makes tables of its own beside it, which a check of
    // the definitions one by one must not take for damage.
    if (search)
        QVERIFY(runOn(path, {"CREATE VIRTUAL TABLE product_master_search_words USING fts5(words, tokenize = 'trigram')",
                             "CREATE TABLE product_master_search_words_replaced (id)",
                             "INSERT INTO product_master_search_words (words) VALUES ('basmati rice'), ('toor dal')"}));
    // The audit trigger stands for another program's. It only selects the new id, so it changes
    // nothing when a sale is written and can stay without effect on the rows.
    QStringList book{
        "CREATE TRIGGER sales_ledgers_audit AFTER INSERT ON sales_ledgers BEGIN SELECT NEW.id; END",
        // An earlier build's count of the sales, kept by its trigger.
        "CREATE TABLE sales_ledger_count (lines, numbered)",
        "INSERT INTO sales_ledger_count SELECT COUNT(*), COUNT(id) FROM sales_ledgers",
        "CREATE TRIGGER sales_ledger_count_added AFTER INSERT ON sales_ledgers BEGIN UPDATE sales_ledger_count "
        "SET lines = lines + 1, numbered = numbered + (NEW.id IS NOT NULL); END"};
    if (!notes.isEmpty())
        book << "CREATE TABLE kept_figures (name TEXT PRIMARY KEY, version INTEGER NOT NULL, hash TEXT NOT NULL, "
                "parts TEXT NOT NULL)"
             << QStringLiteral("INSERT INTO kept_figures VALUES ('sales_count', 1, 'x', '%1')").arg(notes);
    QVERIFY(runOn(path, book));
    QVERIFY(damageDefinition(path, part, from, to));
    // Read after the damage was done, so the comparison at the end covers what the start did and
    // not what the test did.
    const QByteArray damaged = fileBytes(path);

    ScriptedPrompts prompts;
    if (named.isEmpty()) {
        const int code = startAndClose(path);
        QVERIFY2(prompts.seen.isEmpty(), qPrintable(prompts.last().title + QLatin1Char(' ') + prompts.last().text));
        QCOMPARE(code, 0);
        QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 400);
        // The result has to be this single name: the three former parts are gone, and the foreign
        // trigger was not swept out with them.
        QCOMPARE(scalarOf(path, "SELECT group_concat(name, ' ') FROM sqlite_master WHERE name IN "
                                "('sales_ledgers_audit', 'sales_ledger_count', 'sales_ledger_count_added', "
                                "'kept_figures')")
                     .toString(),
                 QStringLiteral("sales_ledgers_audit"));
        // Removing a definition that cannot be read may leave its pages without an owner, which
        // this check of the whole file would report.
        QCOMPARE(scalarOf(path, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        // The former search tables go with the other former parts.
        QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'product_master_search%'").toInt(),
                 0);
        // Writing a sale fires what is left of the triggers on that table, so one that pointed to
        // a dropped table would show up here.
        QVERIFY(runOn(path, {"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                             "payment_method) VALUES ('INV-2026-401', 1, 10, '2026-04-02', 'Cash')"}));
    } else {
        QTimer wrongStart; // a window wrongly opened closes again
        // The timer repeats, so it also ends an event loop that begins later than its first tick.
        // A wrongly opened window then closes, and the exit code gives the mistake away.
        connect(&wrongStart, &QTimer::timeout, application(), &QCoreApplication::quit);
        wrongStart.start(10);
        QCOMPARE(runApplication(*application(), path), -1);
        QCOMPARE(prompts.seen.size(), 1);
        QCOMPARE(prompts.last().title, QStringLiteral("Database Damaged"));
        QVERIFY(prompts.last().text.contains("Restore the latest backup"));
        for (const QString &name : std::as_const(named))
            QVERIFY2(prompts.last().text.contains(QStringLiteral("The definition of the %1 is damaged.").arg(name)),
                     qPrintable(prompts.last().text));
        // The side tables of a virtual table cannot be judged like ordinary ones. They must not be
        // blamed when the real damage is in another definition.
        QVERIFY2(!prompts.last().text.contains(QStringLiteral("product_master_search_words")),
                 qPrintable(prompts.last().text));
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        QCOMPARE(fileBytes(path), damaged);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});
    }
}

// Three ways to lose a column: one that makes the schema unusable, one that SQLite does not notice
// at all, and a valid table that simply came without it.
void StartupTest::bookThatLostAColumnIsRefusedUntouched_data()
{
    QTest::addColumn<QStringList>("change"); // made to the book, its schema writable
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Indexes read the sales total: SQLite cannot take the schema.
    QTest::newRow("a letter of the sales total changed")
        << QStringList{"UPDATE sqlite_master SET sql = replace(sql, 'total_amount', 'total_amounx') "
                       "WHERE name = 'sales_ledgers'"}
        << "sales_ledgers" << "total_amount";
    // SQLite opens this book without an error, and only a query for email would fail. The loss has
    // to be found by comparing the columns themselves.
    QTest::newRow("a letter of a supplier column changed, which no index reads")
        << QStringList{"UPDATE sqlite_master SET sql = replace(sql, 'email', 'emial') WHERE name = 'suppliers'"}
        << "suppliers" << "email";
    // Dropping the table takes its indexes along, so the new one is fully valid for SQLite. What
    // it lacks is the id, by which other code finds a sale.
    QTest::newRow("a sales table from elsewhere without its key")
        << QStringList{"DROP TABLE sales_ledgers",
                       "CREATE TABLE sales_ledgers (invoice_no TEXT, customer_id INTEGER, total_amount REAL, "
                       "date TEXT, payment_method TEXT)"}
        << "sales_ledgers" << "id";
}

// A core table without a column every book of the program has had is
// damaged: refused before anything is written, never given an empty column
// that every figure would read as nothing.
void StartupTest::bookThatLostAColumnIsRefusedUntouched()
{
    // Unlike the cases in bookFromElsewhereTakesTheColumnsItLacks, the missing column is one from
    // the first definition. There is no harmless value to fill it with, so the start is refused.
    QFETCH(QStringList, change);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    QVERIFY(runOn(path, QStringList{"PRAGMA writable_schema = ON"} + change));
    const QByteArray damaged = fileBytes(path);

    ScriptedPrompts prompts;
    QTimer wrongStart; // a window wrongly opened closes again
    connect(&wrongStart, &QTimer::timeout, application(), &QCoreApplication::quit);
    wrongStart.start(10);
    QCOMPARE(runApplication(*application(), path), -1);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Damaged"));
    // Table and column are both named in the message, which gives whoever repairs the book the
    // exact place.
    QVERIFY2(prompts.last().text.contains(QStringLiteral("The table %1 lacks the column %2,").arg(table, column)),
             qPrintable(prompts.last().text));
    QVERIFY(prompts.last().text.contains("Restore the latest backup"));
    QVERIFY(!appDatabase().isOpen());
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    QCOMPARE(fileBytes(path), damaged);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orviq_core.db"});
}

// The value none in the second row creates no file at all, so the start has to make a new book
// although a lock file already lies beside it.
void StartupTest::startsDespiteLeftovers_data()
{
    QTest::addColumn<QString>("book"); // "empty" file or a "book" with sales
    QTest::addColumn<QString>("lock"); // what an earlier build's lock file beside it holds
    QTest::newRow("empty database file") << "empty" << "";
    QTest::newRow("new book, empty lock file") << "none" << "empty";
    QTest::newRow("empty lock file") << "book" << "empty";
    QTest::newRow("lock file of garbage") << "book" << "garbage";
}

// The lock now lies on the book itself, so what an old lock file contains, or whether it can be
// read, must not decide whether the program starts.
void StartupTest::startsDespiteLeftovers()
{
    QFETCH(QString, book);
    QFETCH(QString, lock);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    if (book == "empty")
        QVERIFY(writeFile(path, QByteArray()));
    else if (book == "book")
        QVERIFY(writeFile(path, bookWithSales()));

    const QString lockPath = path + ".lock";
    if (lock == "empty")
        QVERIFY(writeFile(lockPath, QByteArray()));
    else if (lock == "garbage")
        QVERIFY(writeFile(lockPath, "\x01\x02 not a lock\n"));

    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0);
    QCOMPARE(prompts.seen.size(), 0);
    // Started on the book: the core tables are there, the sales kept.
    const QString name = QStringLiteral("tst_after");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(tableExists(db, "invoice_items_history"));
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT COUNT(*) FROM sales_ledgers") && q.next());
        // The 400 sales have to be found again when there was a book, while the empty file and the
        // missing one both become a book without sales.
        QCOMPARE(q.value(0).toInt(), book == "book" ? 400 : 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The first open makes the file, and the second one reads back what createCoreTables wrote.
// Closing and removing the connection in between ensures that the answer comes from the disk.
void StartupTest::healthyFileOpensAndReadsItsSchema()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QString failure;
    QVERIFY(openDefaultDatabase(path, &failure)); // a new file is a new book
    QVERIFY(failure.isEmpty());
    createCoreTables(appDatabase());
    appDatabase().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));

    QVERIFY(openDefaultDatabase(path, &failure));
    QVERIFY(tableExists(appDatabase(), "customers"));
    appDatabase().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// The program asks for Segoe UI, which is not found on every system, so another font is registered
// to stand in. The test needs DejaVu Sans installed.
void StartupTest::segoeUiPrintsTheRupeeSign()
{
    substituteFonts();
    substituteFonts(); // a second start-up adds nothing twice
    // The substitute is stored in lower case, hence the spelling here. A list with exactly one
    // entry shows that the second call added no duplicate.
    QCOMPARE(QFont::substitutes(QStringLiteral("Segoe UI")), QStringList({QStringLiteral("dejavu sans")}));
    const QFont segoe(QStringLiteral("Segoe UI"));
    QCOMPARE(QFontInfo(segoe).family(), QStringLiteral("DejaVu Sans"));
    // U+20B9 is the rupee sign. Asking the metrics of the font really used shows that amounts are
    // not printed with an empty box.
    QVERIFY(QFontMetrics(segoe).inFont(QChar(0x20B9)));
}

// Covers the helpers the start-up steps rely on: names are compared without regard to case, as
// SQLite does, and a failure comes back as false.
void StartupTest::schemaHelpers()
{
    TestDatabase db;
    QVERIFY(tableExists(db.db(), "CUSTOMERS"));
    QVERIFY(!tableExists(db.db(), "nothing_here"));
    QVERIFY(columnExists("customers", "Opening_Balance"));
    QVERIFY(!columnExists("nothing_here", "id"));

    {
        LogCapture log;
        // NAME and name are the same column to SQLite, and adding it again would be an error. The
        // helper has to see this beforehand, report success and log nothing.
        QVERIFY(ensureColumn("customers", "NAME", "TEXT"));
        QVERIFY(log.lines.isEmpty());
    }
    QCOMPARE(db.columns("customers").size(), 8);

    // A row from before the change is needed to see what the added column holds for existing
    // sales.
    QVERIFY(db.exec("INSERT INTO sales_ledgers (invoice_no) VALUES ('INV-2026-0001')"));
    {
        LogCapture log;
        QVERIFY(ensureColumn("sales_ledgers", "discount", "REAL DEFAULT 0", "Sales:"));
        QCOMPARE(log.lines.size(), 1);
        QVERIFY(log.lines.first().startsWith("Sales: Added column"));
    }
    QCOMPARE(db.columns("sales_ledgers").last(), QStringLiteral("discount"));
    // The default given with the column applies to old rows as well, so the sale reads 0 and not
    // NULL.
    QCOMPARE(db.scalar("SELECT discount FROM sales_ledgers").toDouble(), 0.0);

    {
        LogCapture log;
        // A missing table makes the helper return false and log a single line with the caller's
        // prefix, so the log shows which part of the program had asked.
        QVERIFY(!ensureColumn("missing_table", "x", "TEXT", "Sales:"));
        QCOMPARE(log.lines.size(), 1);
        QVERIFY(log.lines.first().startsWith("Sales: Failed to add column"));
    }

    // With the connection closed the helper must fail without touching a file, which is the state
    // after a refused start.
    db.close();
    QVERIFY(!databaseAvailable());
    QVERIFY(!ensureColumn("customers", "x", "TEXT"));
}

// The wished size is 1280 x 800 and the smallest 1100 x 700. The rows run through the three
// outcomes for the height: cut down, left as wished, and held at the minimum.
void StartupTest::windowOpensWithinTheScreen_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("opened");
    // A 1366 x 768 laptop less its taskbar: as low as the window may be.
    QTest::newRow("laptop") << QSize(1366, 728) << QSize(1280, 700);
    // 740 less the 30 passed by the test leaves 710, which lies between the minimum of 700 and the
    // wished 800 and is therefore used. With 728 the rest would be 698, so the minimum applies.
    QTest::newRow("laptop, short taskbar") << QSize(1366, 740) << QSize(1280, 710);
    QTest::newRow("full HD") << QSize(1920, 1040) << QSize(1280, 800);
    // The minimum wins over the screen in both directions: the window is larger than the 1024 x
    // 600 available, as a smaller one is not allowed.
    QTest::newRow("screen under the minimum") << QSize(1024, 600) << QSize(1100, 700);
}

void StartupTest::windowOpensWithinTheScreen()
{
    QFETCH(QSize, available);
    QFETCH(QSize, opened);
    // The size is worked out from plain numbers, without a real screen, so the result does not
    // depend on the display the tests run on.
    QCOMPARE(windowSizeWithin(QSize(1280, 800), QSize(1100, 700), available, 30), opened);
}

// Supplies main() with the QApplication that the tests start the program on. The include after it
// has to stay below the class, because it holds the code generated for Q_OBJECT, which needs the
// full declaration.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
