/*
 * Checks how the GST and non-GST product tables are created, brought up to date, numbered and
 * linked to the company's business type. Tests start from a database without product tables, set
 * up an old, empty or unusual state, call one of the table functions, and read the result back by
 * SQL. Captured log lines and recorded prompts show what was reported, so both must be in place
 * before the call under test. Table functions that take a name are run for both tables where their
 * results could differ. The final test reads SQLite's query plans to see that finding the next
 * product code uses its indexes.
 */
#include "app/startup.h"
#include "core/numberedcodes.h"
#include "core/schema.h"
#include "masters/productlist.h"
#include "masters/producttables.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// The order matters, since a new table is compared with it position by position, and the old-table
// test takes the first 14 names from it.
const QStringList kGstColumns = {"id", "product_code", "product_name", "brand", "category", "uom",
                                 "hsn_code", "gst_rate", "tax_type", "purchase_price", "sale_price",
                                 "mrp", "opening_stock", "min_stock_alert", "status", "business_type"};
// Three fewer columns than the GST list (no hsn_code, gst_rate or tax_type), and category stands
// before brand here.
const QStringList kNonGstColumns = {"id", "product_code", "product_name", "category", "brand", "uom",
                                    "purchase_price", "sale_price", "mrp", "opening_stock",
                                    "min_stock_alert", "status", "business_type"};

// Writes the profile under id 1, so a second call replaces the first. The parameter is a QVariant
// so that a test can store NULL, and the company name carries blanks for the trimming test.
void setBusinessType(TestDatabase &db, const QVariant &businessType)
{
    QVERIFY(db.exec("CREATE TABLE IF NOT EXISTS company_profile (id INTEGER PRIMARY KEY, "
                    "company_name TEXT, business_type TEXT)"));
    QVERIFY(db.exec("INSERT OR REPLACE INTO company_profile (id, company_name, business_type) "
                    "VALUES (1, ?, ?)",
                    {QStringLiteral("  Sharma Traders "), businessType}));
}

// Any name other than the GST table's leads to the non-GST function, so pass one of the two
// product tables.
bool ensureTable(const QString &table)
{
    return table == kGstProductTable ? ensureGstProductTable() : ensureNonGstProductTable();
}
} // namespace

class ProductTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newFileGetsEveryColumnInOrder();
    void oldTableGainsMissingColumnsAtTheEnd_data();
    void oldTableGainsMissingColumnsAtTheEnd();
    void columnInOtherCaseIsNotAddedTwice();
    void secondRunChangesNothing();
    void tableThatCannotBeCreatedShowsDatabaseError();
    void closedDatabaseIsRefusedQuietly();

    void nextProductCode_data();
    void nextProductCode();
    void nextProductCodeOfUnknownTable();
    void codeNumbersComeFromTheirIndexes_data();
    void codeNumbersComeFromTheirIndexes();

    void businessTypeAndNameAreTrimmed();
    void noProfileGivesEmptyTexts();
    void linkingActsOnlyOnATableWithoutAnyType_data();
    void linkingActsOnlyOnATableWithoutAnyType();
    void linkingNeedsABusinessType();

private:
    TestDatabase *m_db = nullptr;
};

void ProductTablesTest::init()
{
    // No product table is created here, because several tests first need to build an old or
    // differently spelled one.
    m_db = new TestDatabase;
}

void ProductTablesTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void ProductTablesTest::newFileGetsEveryColumnInOrder()
{
    // Capturing starts before the first call so that messages from creating either table are seen.
    LogCapture log;
    ScriptedPrompts prompts;
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
    QCOMPARE(m_db->columns("product_master"), kGstColumns);
    QCOMPARE(m_db->columns("product_master_nongst"), kNonGstColumns);
    QVERIFY(prompts.seen.isEmpty());
    QVERIFY(!log.lines.join('\n').contains("migration failed"));

    // The GST table also brings the catalog tables.
    QVERIFY(tableExists(m_db->db(), "business_product_catalog"));
    QVERIFY(tableExists(m_db->db(), "business_category_units"));

    createCoreIndexes(m_db->db());
    // The lists' order indexes are checked by the product pages' plans;
    // every other index the book declares on the tables comes with them.
    const QVariantList indexes = m_db->column(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE 'product_master%' "
        "AND sql IS NOT NULL AND name NOT LIKE '%\\_list\\_%' ESCAPE '\\' ORDER BY name");
    // The query skips indexes whose sql is NULL, which are those SQLite makes itself for UNIQUE
    // and similar constraints. The pattern 'product_master%' covers both tables. Names are sorted,
    // so a new index belongs at its alphabetical place in this list.
    QCOMPARE(indexes, QVariantList({"idx_product_master_name_rate",
                                    "idx_product_master_nongst_product_code_number",
                                    "idx_product_master_nongst_product_code_other",
                                    "idx_product_master_nongst_sale_picker",
                                    "idx_product_master_nongst_sale_picker_widths",
                                    "idx_product_master_odd_names",
                                    "idx_product_master_product_code_number",
                                    "idx_product_master_product_code_other",
                                    "idx_product_master_purchase_picker",
                                    "idx_product_master_return_picker",
                                    "idx_product_master_sale_picker",
                                    "idx_product_master_sale_picker_widths",
                                    "idx_product_master_stock_figures",
                                    "idx_product_master_stock_name",
                                    "idx_product_master_stock_name_newest",
                                    "idx_product_master_stock_quantity",
                                    "idx_product_master_stock_quantity_newest",
                                    "idx_product_master_stock_rate",
                                    "idx_product_master_stock_rate_newest"}));

    // A new table keeps its constraints: the code is unique.
    QVERIFY(m_db->exec("INSERT INTO product_master (product_code, product_name) VALUES ('ITM-1001', 'A')"));
    // The product name differs, so only the repeated code can be the reason for the refusal.
    QVERIFY(!m_db->exec("INSERT INTO product_master (product_code, product_name) VALUES ('ITM-1001', 'B')"));
}

// The GST table lacks just its last two columns, so its final order equals that of a new table.
// The non-GST table starts with 5 columns and gains 8, giving the usual 13 in a different order.
// Code reading these tables must not rely on column positions.
void ProductTablesTest::oldTableGainsMissingColumnsAtTheEnd_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("oldColumns");
    QTest::addColumn<QStringList>("expected");

    QStringList gst = kGstColumns.mid(0, 14);
    gst << "status" << "business_type";
    QTest::newRow("gst") << "product_master"
                         << "id INTEGER PRIMARY KEY AUTOINCREMENT, product_code TEXT, product_name TEXT, "
                            "brand TEXT, category TEXT, uom TEXT, hsn_code TEXT, gst_rate REAL, "
                            "tax_type TEXT, purchase_price REAL, sale_price REAL, mrp REAL, "
                            "opening_stock REAL, min_stock_alert REAL"
                         << gst;
    // Columns missing in the middle are appended after the old ones.
    QTest::newRow("non-gst") << "product_master_nongst"
                             << "id INTEGER PRIMARY KEY AUTOINCREMENT, product_code TEXT, "
                                "product_name TEXT, sale_price REAL, opening_stock REAL"
                             << QStringList{"id", "product_code", "product_name", "sale_price",
                                            "opening_stock", "category", "brand", "uom",
                                            "purchase_price", "mrp", "min_stock_alert", "status",
                                            "business_type"};
}

void ProductTablesTest::oldTableGainsMissingColumnsAtTheEnd()
{
    QFETCH(QString, table);
    QFETCH(QString, oldColumns);
    QFETCH(QStringList, expected);

    QVERIFY(m_db->exec(QString("CREATE TABLE %1 (%2)").arg(table, oldColumns)));
    // Rows are stored before the upgrade, because the test is also about what existing products
    // get in the added columns.
    QVERIFY(m_db->exec(QString("INSERT INTO %1 (product_code, product_name) VALUES ('ITM-1001', 'Urea')").arg(table)));
    QVERIFY(m_db->exec(QString("INSERT INTO %1 (product_code, product_name) VALUES ('ITM-1002', 'DAP')").arg(table)));

    QVERIFY(ensureTable(table));
    QCOMPARE(m_db->columns(table), expected);
    // Old products become "Active" as the status column is added.
    QCOMPARE(m_db->column(QString("SELECT status FROM %1 ORDER BY id").arg(table)),
             QVariantList({"Active", "Active"}));
    // No company profile exists in this test, so there is no business type to link and the new
    // column stays NULL.
    QCOMPARE(m_db->scalar(QString("SELECT COUNT(*) FROM %1 WHERE business_type IS NULL").arg(table)).toInt(), 2);
}

void ProductTablesTest::columnInOtherCaseIsNotAddedTwice()
{
    // SQLite compares column names without case, so adding "status" beside "Status" would fail as
    // a duplicate. The upgrade has to compare names the same way.
    QVERIFY(m_db->exec("CREATE TABLE product_master (id INTEGER PRIMARY KEY, product_code TEXT, "
                       "Product_Name TEXT, Status TEXT, BUSINESS_TYPE TEXT)"));
    LogCapture log;
    QVERIFY(ensureGstProductTable());
    const QStringList cols = m_db->columns("product_master");
    QCOMPARE(cols.filter("status", Qt::CaseInsensitive), QStringList{"Status"});
    QCOMPARE(cols.filter("business_type", Qt::CaseInsensitive), QStringList{"BUSINESS_TYPE"});
    QCOMPARE(cols.filter("product_name", Qt::CaseInsensitive), QStringList{"Product_Name"});
    // The 5 columns present at the start plus 11 added ones make 16, and the old spellings are
    // kept.
    QCOMPARE(cols.size(), 16);
    QVERIFY2(!log.lines.join('\n').contains("failed"), qPrintable(log.lines.join('\n')));
}

void ProductTablesTest::secondRunChangesNothing()
{
    // With a business type stored, the linking step has a value to work with, and it must stay
    // silent on empty tables.
    setBusinessType(*m_db, "Retail");
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
    // All CREATE statements joined into one text: any table, column or index added by the second
    // run would change it.
    const QVariant schema = m_db->scalar("SELECT group_concat(sql, ';') FROM sqlite_master");
    // Started after the first run, whose messages do not count; the second run must log nothing at
    // all.
    LogCapture log;
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
    QCOMPARE(m_db->scalar("SELECT group_concat(sql, ';') FROM sqlite_master"), schema);
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
}

void ProductTablesTest::tableThatCannotBeCreatedShowsDatabaseError()
{
    // A file opened read-only refuses the create.
    QSqlDatabase db = m_db->db();
    // Connect options take effect only on opening, hence close, set and open again. Copies of a
    // QSqlDatabase share one connection, so the functions under test meet the read-only state as
    // well.
    db.close();
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    QVERIFY(db.open());

    ScriptedPrompts prompts;
    QWidget parent;
    QVERIFY(!ensureGstProductTable(&parent));
    QVERIFY(!ensureNonGstProductTable(&parent));
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 2);
    QCOMPARE(prompts.seen[0].title, QString("Database Error"));
    QVERIFY(prompts.seen[0].text.startsWith("Unable to create Product Master table.\n\n"));
    // The text has to be longer than its fixed opening, which means that details of the error
    // follow it.
    QVERIFY(prompts.seen[0].text.size() > QString("Unable to create Product Master table.\n\n").size());
    QVERIFY(prompts.seen[1].text.startsWith("Unable to create Non-GST Product Master table.\n\n"));
}

void ProductTablesTest::closedDatabaseIsRefusedQuietly()
{
    // A closed connection differs from a failed create: the functions return false or their
    // default value and show no message.
    m_db->db().close();
    ScriptedPrompts prompts;
    QVERIFY(!ensureGstProductTable());
    QVERIFY(!ensureBusinessTypeColumn(kGstProductTable));
    QCOMPARE(currentBusinessType(), QString());
    // The leading :: is needed because the test method of the same name hides the free function
    // inside this class.
    QCOMPARE(::nextProductCode(kGstProductTable), QString("ITM-1001"));
    QVERIFY(prompts.seen.isEmpty());
}

void ProductTablesTest::nextProductCode_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantList>("codes");
    QTest::addColumn<QString>("expected");

    // Each case has one expected code per table, as the two tables do not read unusual codes
    // alike.
    struct Case
    {
        const char *name;
        QVariantList codes;
        const char *gst;
        const char *nonGst;
    };
    // The result is one above the highest number found, but not below ITM-1001: 7 and 999 still
    // give 1001. The tables differ when a blank or plus sign follows the prefix: for "ITM- 1200"
    // and "ITM-1100" the GST table counts both and gives 1201, while the non-GST table skips the
    // first and gives 1101. The largest 64-bit number has no successor, so it is passed over, and
    // ITM-1010 beside it leads to ITM-1011.
    const QList<Case> cases = {
        {"empty table", {}, "ITM-1001", "ITM-1001"},
        {"mixed case and letters", {"ITM-1001", "itm-1005", "ITM-ABC"}, "ITM-1006", "ITM-1006"},
        {"numbers below the start", {"ITM-0007", "ITM-999"}, "ITM-1001", "ITM-1001"},
        {"blanks and null", {"", "   ", QVariant(QMetaType::fromType<QString>())}, "ITM-1001", "ITM-1001"},
        {"blanks around the code", {" itm-1004 ", "ITM-1002"}, "ITM-1005", "ITM-1005"},
        {"not item codes", {"SKU-5000", "ITM-12AB", "ITM-", "XITM-3000"}, "ITM-1001", "ITM-1001"},
        {"blank after the prefix", {"ITM- 1200", "ITM-1100"}, "ITM-1201", "ITM-1101"},
        {"sign after the prefix", {"ITM-+1300"}, "ITM-1301", "ITM-1001"},
        {"negative number", {"ITM--5000"}, "ITM-1001", "ITM-1001"},
        {"beyond 32 bits", {"ITM-1999999999", "ITM-2147483647"}, "ITM-2147483648", "ITM-2147483648"},
        {"very large", {"ITM-1001", "ITM-9223372036854775806"}, "ITM-9223372036854775807",
         "ITM-9223372036854775807"},
        {"largest 64-bit number cannot be followed", {"ITM-1010", "ITM-9223372036854775807"},
         "ITM-1011", "ITM-1011"},
        {"beyond 64 bits", {"ITM-1003", "ITM-99999999999999999999"}, "ITM-1004", "ITM-1004"},
        {"eighteen plain digits", {"itm-1200", "ITM-999999999999999999"}, "ITM-1000000000000000000",
         "ITM-1000000000000000000"},
        {"long run of leading zeros", {"ITM-1100", "ITM-0000000000000000001999"}, "ITM-2000", "ITM-2000"},
        {"other code above the plain ones", {"ITM-1300", "ITM-1200", " ITM-1400"}, "ITM-1401", "ITM-1401"},
        {"plain code above the other ones", {"ITM-1500", "itm-1400", "ITM- 1450"}, "ITM-1501", "ITM-1501"},
    };
    // Every case becomes two rows, one for each table. addRow() builds the row name from a format,
    // which newRow() does not.
    for (const Case &c : cases) {
        QTest::addRow("gst: %s", c.name) << "product_master" << c.codes << QString(c.gst);
        QTest::addRow("non-gst: %s", c.name) << "product_master_nongst" << c.codes << QString(c.nonGst);
    }
}

void ProductTablesTest::nextProductCode()
{
    QFETCH(QString, table);
    QFETCH(QVariantList, codes);
    QFETCH(QString, expected);

    QVERIFY(ensureTable(table));
    // Codes are bound as values, so a null is stored as SQL NULL and blanks stay as they are.
    for (const QVariant &code : codes)
        QVERIFY(m_db->exec(QString("INSERT INTO %1 (product_code, product_name) VALUES (?, 'P')").arg(table),
                           {code}));
    QCOMPARE(::nextProductCode(table), expected);
}

void ProductTablesTest::nextProductCodeOfUnknownTable()
{
    QVERIFY(ensureGstProductTable());
    QVERIFY(m_db->exec("INSERT INTO product_master (product_code, product_name) VALUES ('ITM-5000', 'P')"));
    // A table name cannot be bound like a value, so it has to be one of the known names. Getting
    // ITM-1001 and not ITM-5001 shows that product_master was not read, and the count at the end
    // shows that it still exists with its row.
    QCOMPARE(::nextProductCode("product_master; DROP TABLE product_master"), QString("ITM-1001"));
    QVERIFY(!ensureBusinessTypeColumn("customers"));
    QVERIFY(!columnExists("customers", "business_type"));
    QCOMPARE(m_db->count("product_master"), 1);
}

void ProductTablesTest::businessTypeAndNameAreTrimmed()
{
    setBusinessType(*m_db, "  Retail  ");
    QCOMPARE(currentBusinessType(), QString("Retail"));
    QCOMPARE(currentCompanyName(), QString("Sharma Traders"));
    // A NULL business type reads as an empty text, the same as a missing profile.
    setBusinessType(*m_db, QVariant(QMetaType::fromType<QString>()));
    QCOMPARE(currentBusinessType(), QString());
}

void ProductTablesTest::noProfileGivesEmptyTexts()
{
    // The texts are empty both without a profile table and, further down, with a table that has no
    // row with id 1.
    QCOMPARE(currentBusinessType(), QString());
    QCOMPARE(currentCompanyName(), QString());
    QVERIFY(m_db->exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY, company_name TEXT, "
                       "business_type TEXT)"));
    // The profile is the row with id 1, so a business type stored under id 2 must be ignored.
    QVERIFY(m_db->exec("INSERT INTO company_profile (id, company_name, business_type) VALUES (2, 'X', 'Retail')"));
    QCOMPARE(currentBusinessType(), QString());
}

void ProductTablesTest::linkingActsOnlyOnATableWithoutAnyType_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantList>("types");
    QTest::addColumn<QVariantList>("expected");

    // A null of type QString is bound as SQL NULL, which differs from the empty and blank texts
    // used beside it.
    const QVariant null(QMetaType::fromType<QString>());
    for (const QString &table : {kGstProductTable, kNonGstProductTable}) {
        QTest::addRow("%s: all blank", qPrintable(table))
            << table << QVariantList{null, "", "  "} << QVariantList{"Retail", "Retail", "Retail"};
        // One product with a type is enough to stop the linking: the NULL and the blank entry keep
        // their values and are not set to "Retail".
        QTest::addRow("%s: one assigned", qPrintable(table))
            << table << QVariantList{null, "Pharmacy", "  "} << QVariantList{null, "Pharmacy", "  "};
        QTest::addRow("%s: empty table", qPrintable(table)) << table << QVariantList{} << QVariantList{};
    }
}

void ProductTablesTest::linkingActsOnlyOnATableWithoutAnyType()
{
    QFETCH(QString, table);
    QFETCH(QVariantList, types);
    QFETCH(QVariantList, expected);

    // The table is made before the profile and the products are stored, so this call cannot link
    // anything ahead of the call under test.
    QVERIFY(ensureTable(table));
    setBusinessType(*m_db, " Retail ");
    for (const QVariant &type : types)
        QVERIFY(m_db->exec(QString("INSERT INTO %1 (product_name, business_type) VALUES ('P', ?)").arg(table),
                           {type}));
    // Captures only the linking itself, not the setup above.
    LogCapture log;
    linkUnassignedProducts(table);
    QCOMPARE(m_db->column(QString("SELECT business_type FROM %1 ORDER BY id").arg(table)), expected);
    // The expected values decide whether a message is due: "Retail" appears in them only when rows
    // were linked. The empty table therefore expects no message.
    const bool linked = expected.contains(QVariant("Retail"));
    QCOMPARE(log.lines.filter("linked to").size(), linked ? 1 : 0);
    // The message must give the number of products linked, and the one case that links has three
    // rows.
    if (linked)
        QVERIFY2(log.lines.join('\n').contains(" 3 "), qPrintable(log.lines.join('\n')));

    // The page upkeep links the same way.
    QVERIFY(ensureTable(table));
    // Where everything was linked above, this run finds nothing left to do. It matters for the row
    // with one assigned type, which must come through the regular table check unchanged too.
    QCOMPARE(m_db->column(QString("SELECT business_type FROM %1 ORDER BY id").arg(table)), expected);
}

void ProductTablesTest::linkingNeedsABusinessType()
{
    QVERIFY(ensureGstProductTable());
    QVERIFY(m_db->exec("INSERT INTO product_master (product_name) VALUES ('Urea')"));
    // Without a profile table the call must return and leave the product alone.
    linkUnassignedProducts(kGstProductTable); // no profile table
    // A business type of blanks counts as empty after trimming, so products are not linked to it.
    setBusinessType(*m_db, "   ");
    LogCapture log;
    linkUnassignedProducts(kGstProductTable);
    // contains() on a string list compares whole entries, so the log line has to match this text
    // exactly.
    QVERIFY(log.lines.contains("ProductMaster: Company Profile business type is empty."));
    QVERIFY(m_db->scalar("SELECT business_type FROM product_master").isNull());
}

// Test methods defined below this point still run, because moc takes the slots from the class
// declaration. The macro creates a QApplication, which the parent widget in the read-only test
// needs.
QTEST_MAIN(ProductTablesTest)
#include "tst_producttables.moc"

void ProductTablesTest::codeNumbersComeFromTheirIndexes_data()
{
    // The table name is part of the index names checked, so both tables get their own row.
    QTest::addColumn<QString>("table");
    QTest::newRow("gst") << "product_master";
    QTest::newRow("non-gst") << "product_master_nongst";
}

// The next code reads one index step for the plain codes and only the other
// codes one by one, never every product.
void ProductTablesTest::codeNumbersComeFromTheirIndexes()
{
    QFETCH(QString, table);
    QVERIFY(ensureTable(table));
    // Codes with i = 0, 50, 100 and 150 become " itm-2000" to " itm-2150"; their blank and small
    // letters keep them out of the plain group. The other 196 are plain codes from ITM-1002 to
    // ITM-1200.
    for (int i = 0; i < 200; ++i)
        QVERIFY(m_db->exec(QString("INSERT INTO %1 (product_code, product_name) VALUES (?, 'P')").arg(table),
                           {i % 50 == 0 ? QString(" itm-%1").arg(2000 + i) : QString("ITM-%1").arg(1001 + i)}));
    // Kept in a local variable so that the characters behind constData() stay valid while the
    // codes are used.
    const QByteArray name = table.toLatin1();
    const NumberedCodes codes{name.constData(), "product_code", "ITM-", 18};
    // Column 3 of EXPLAIN QUERY PLAN holds the readable step. If the statement fails, the text is
    // empty and the checks below fail with it.
    const auto plan = [this](const QString &sql) {
        QSqlQuery q(m_db->db());
        QStringList steps;
        if (q.exec("EXPLAIN QUERY PLAN " + sql))
            while (q.next())
                steps << q.value(3).toString();
        return steps.join('\n');
    };
    // The indexes have to exist before the plans are read, since SQLite plans with what is there
    // at that moment.
    createCoreIndexes(m_db->db());
    const QString highest = plan(highestPlainCodeSql(codes));
    QVERIFY2(highest.contains(QString("USING INDEX idx_%1_product_code_number").arg(table)), qPrintable(highest));
    const QString others =
        plan(QString("SELECT product_code FROM %1 WHERE %2").arg(table, otherCodeCondition(codes)));
    // A covering index answers the query alone, so the odd codes are listed without a look into
    // the table rows.
    QVERIFY2(others.contains(QString("USING COVERING INDEX idx_%1_product_code_other").arg(table)),
             qPrintable(others));
    // The highest plain code is 1200 and the highest odd one 2150, so the answer is right only
    // when both groups are compared.
    QCOMPARE(::nextProductCode(table), QString("ITM-2151"));
}
