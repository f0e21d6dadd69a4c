/*
 * Checks how the built-in categories, brands and units are written to two tables for a business
 * type, and how single entries are added, listed and removed. Each test, and each row of a
 * data-driven one, starts on a fresh database without these tables. Seeding makes the tables
 * itself, while tests that add or insert entries by hand must call ensureCatalogTables() first.
 * The choice of units is also checked on its own through builtInUnits(), where the order of the
 * rules decides.
 */
#include "masters/builtincatalog.h"
#include "masters/businesscatalog.h"
#include "core/schema.h"
#include "support/testsupport.h"

#include <QtTest>

#include <memory>

namespace {
// These lists are compared item by item, so their order matters as much as their contents.
const QStringList kAgroUnits = {"Bag", "Pkd", "Bottle", "Quintal", "Kgs", "Ltrs", "Box",
                                "Pcs", "Nos", "Ton", "Packet", "Sack", "Drum", "Can"};
const QStringList kGarmentUnits = {"Pcs", "Pair", "Box", "Set", "Dozen", "Nos"};
const QStringList kElectronicUnits = {"Pcs", "Box", "Set", "Pair", "Nos", "Meter", "Roll"};
const QStringList kAutoUnits = {"Pcs", "Set", "Pair", "Box", "Ltrs", "Kgs", "Nos"};
const QStringList kHardwareUnits = {"Pcs", "Box", "Packet", "Bag", "Kgs", "Ltrs",
                                    "Mtrs", "Meter", "Roll", "Nos", "Ton", "Quintal"};
const QStringList kServiceUnits = {"Pcs", "License", "User", "Seat", "Subscription", "Month",
                                   "Year", "Hour", "Day", "Job", "Project", "Nos"};
const QStringList kDefaultUnits = {"Pcs", "Box", "Packet", "Bag", "Kgs", "Ltrs",
                                   "Mtrs", "Meter", "Set", "Pair", "Bottle", "Drum",
                                   "Can", "Quintal", "Ton", "Nos"};
} // namespace

class BusinessCatalogTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before each data row too, so the row counts below start from nothing every
    // time.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    void seedsRowsPerBusinessType_data();
    void seedsRowsPerBusinessType();
    void seedingAgainAddsOnlyWhatIsMissing();
    void blankTypeCreatesNothing();
    void closedConnectionStaysClosed();
    void unitsFollowTheFirstMatchingRule_data();
    void unitsFollowTheFirstMatchingRule();
    void addTrimsAndKeepsCaseDistinct();
    void entriesAreListedByTrimmedTypeWithoutCase();
    void removeTakesOnlyTheNamedEntry();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void BusinessCatalogTest::seedsRowsPerBusinessType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("catalogRows");
    QTest::addColumn<int>("unitRows");

    // Counted from the built-in lists: categories + brands, and the units of
    // each category by the first rule that matches it.
    QTest::newRow("Trading") << "Trading" << 13 << 126;
    QTest::newRow("Retailer") << "Retailer" << 13 << 126;
    QTest::newRow("Wholesaler") << "Wholesaler" << 13 << 126;
    QTest::newRow("Distributor") << "Distributor" << 13 << 126;
    QTest::newRow("Software Reseller") << "Software Reseller" << 17 << 103;
    QTest::newRow("Software Manufacturer") << "Software Manufacturer" << 17 << 103;
    QTest::newRow("IT / Software Services") << "IT / Software Services" << 17 << 103;
    QTest::newRow("Service Provider") << "Service Provider" << 11 << 96;
    QTest::newRow("Product Manufacturer") << "Product Manufacturer" << 11 << 112;
    QTest::newRow("Manufacturing") << "Manufacturing" << 11 << 112;
    QTest::newRow("Fertilizer & Agro") << "Fertilizer & Agro" << 29 << 206;
    QTest::newRow("Agriculture / Seeds") << "Agriculture / Seeds" << 16 << 118;
    QTest::newRow("Grocery / Retail") << "Grocery / Retail" << 23 << 121;
    QTest::newRow("Hardware & Electrical") << "Hardware & Electrical" << 22 << 132;
    QTest::newRow("Pharmacy / Medical") << "Pharmacy / Medical" << 17 << 72;
    QTest::newRow("Electronics") << "Electronics" << 21 << 70;
    QTest::newRow("Mobile & Computer") << "Mobile & Computer" << 27 << 91;
    QTest::newRow("Garments / Fashion") << "Garments / Fashion" << 18 << 54;
    QTest::newRow("Footwear") << "Footwear" << 19 << 60;
    QTest::newRow("Furniture & Home") << "Furniture & Home" << 17 << 45;
    QTest::newRow("Automobile / Auto Parts") << "Automobile / Auto Parts" << 20 << 70;
    QTest::newRow("Stationery / Books") << "Stationery / Books" << 17 << 63;
    QTest::newRow("Restaurant / Food") << "Restaurant / Food" << 16 << 88;
    QTest::newRow("Bakery / Confectionery") << "Bakery / Confectionery" << 16 << 99;
    QTest::newRow("Beauty / Cosmetics") << "Beauty / Cosmetics" << 16 << 128;
    QTest::newRow("Construction / Building") << "Construction / Building" << 19 << 120;
    QTest::newRow("Other") << "Other" << 9 << 83;
    // Blanks around the type and its case don't matter for the lookup: the counts are those of
    // "Grocery / Retail".
    QTest::newRow("blanks and capitals") << "  GROCERY / RETAIL  " << 23 << 121;
    // Blanks inside the type do matter: without those around the slash it is an unknown type and
    // gets the 9 and 83 rows of "Other".
    QTest::newRow("slash without blanks") << "Grocery/Retail" << 9 << 83;
    QTest::newRow("unknown type") << "Jewellery" << 9 << 83;
}

void BusinessCatalogTest::seedsRowsPerBusinessType()
{
    QFETCH(QString, type);
    QFETCH(int, catalogRows);
    QFETCH(int, unitRows);

    seedBusinessCatalog(type);
    QCOMPARE(m_db->count("business_product_catalog"), qint64(catalogRows));
    QCOMPARE(m_db->count("business_category_units"), qint64(unitRows));

    // Rows carry the type exactly as passed; values are never blank.
    QCOMPARE(m_db->column("SELECT DISTINCT business_type FROM business_product_catalog"),
             QVariantList{type});
    QCOMPARE(m_db->column("SELECT DISTINCT business_type FROM business_category_units"),
             QVariantList{type});
    // Counts the rows that break the rule, so 0 means that each is a category or a brand with some
    // text in it.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM business_product_catalog "
                          "WHERE entry_type NOT IN ('category', 'brand') OR TRIM(entry_value) = ''")
                 .toInt(),
             0);
    // Brands have no units: every unit row belongs to a seeded category.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM business_category_units u WHERE NOT EXISTS "
                          "(SELECT 1 FROM business_product_catalog c WHERE c.entry_type = 'category' "
                          "AND c.entry_value = u.category AND c.business_type = u.business_type)")
                 .toInt(),
             0);
}

void BusinessCatalogTest::seedingAgainAddsOnlyWhatIsMissing()
{
    seedBusinessCatalog("Trading");
    QVERIFY(addCatalogEntry("Trading", CatalogEntryType::Brand, "Asha Traders"));
    // The three columns are joined into one text and sorted, so a single list comparison covers
    // the whole table whatever order the rows were stored in. It holds 14 entries: the 13 of
    // Trading and the user's brand.
    const QVariantList before = m_db->column(
        "SELECT business_type || '|' || entry_type || '|' || entry_value FROM business_product_catalog "
        "ORDER BY 1");
    const qint64 units = m_db->count("business_category_units");

    seedBusinessCatalog("Trading");
    QCOMPARE(m_db->column("SELECT business_type || '|' || entry_type || '|' || entry_value "
                          "FROM business_product_catalog ORDER BY 1"),
             before);
    QCOMPARE(m_db->count("business_category_units"), units);

    // A removed built-in entry comes back with the next seeding; the user's
    // own entry is kept throughout.
    removeCatalogEntry("Trading", CatalogEntryType::Category, "Hardware");
    // 13 are left, which shows that the removal took exactly one row before the seeding puts it
    // back.
    QCOMPARE(m_db->count("business_product_catalog"), qint64(before.size() - 1));
    seedBusinessCatalog("Trading");
    QCOMPARE(m_db->count("business_product_catalog"), qint64(before.size()));

    // Another type adds its own rows beside the first.
    seedBusinessCatalog("Footwear");
    // 14 + 19 = 33: Footwear's full count is added, so entries that two types share are stored
    // once for each type.
    QCOMPARE(m_db->count("business_product_catalog"), qint64(before.size() + 19));
}

void BusinessCatalogTest::blankTypeCreatesNothing()
{
    // Both a text of blanks and a null one count as blank. The check is for the tables and not for
    // rows, since even empty tables would be a change to the file.
    seedBusinessCatalog("   ");
    seedBusinessCatalog(QString());
    QVERIFY(!tableExists(m_db->db(), "business_product_catalog"));
    QVERIFY(!tableExists(m_db->db(), "business_category_units"));
}

void BusinessCatalogTest::closedConnectionStaysClosed()
{
    // After a restore or delete-all the connection is closed on purpose;
    // seeding must not open (and so create) the database file again.
    const QString path = m_db->path();
    {
        // Copies of a QSqlDatabase share one connection, so closing this one closes it for the
        // whole program. The block lets the copy go before the file is removed.
        QSqlDatabase db = appDatabase();
        db.close();
    }
    // SQLite makes a missing file when it opens one, so with the file gone any opening by the
    // seeding would show as a new file.
    QVERIFY(QFile::remove(path));
    seedBusinessCatalog("Trading");
    QVERIFY(!appDatabase().isOpen());
    QVERIFY(!QFile::exists(path));
}

void BusinessCatalogTest::unitsFollowTheFirstMatchingRule_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("units");

    QTest::newRow("agro keyword in compound name")
        << "Fertilizer & Agro" << "Insecticide / Pesticide" << kAgroUnits;
    QTest::newRow("agro keyword 'agro'") << "Fertilizer & Agro" << "Other Agro Input" << kAgroUnits;
    // The type's own name holds "Agro", yet the default units come out: the agro rule looks at the
    // category, not at the type.
    QTest::newRow("agro type without keyword")
        << "Fertilizer & Agro" << "Micro Nutrient" << kDefaultUnits;
    QTest::newRow("seed under any type") << "Trading" << "Seeds" << kAgroUnits;
    // The auto type has a list of its own, as the next row shows, but the category "Accessories"
    // is matched before the type is looked at.
    QTest::newRow("auto accessories take rule 5 first")
        << "Automobile / Auto Parts" << "Accessories" << kElectronicUnits;
    // No rule matches this category, so the type decides.
    QTest::newRow("auto batteries by type") << "Automobile / Auto Parts" << "Batteries" << kAutoUnits;
    // Under the same type three categories give three different lists, so here too the category
    // goes before the type.
    QTest::newRow("software IT hardware") << "Software Reseller" << "IT Hardware" << kHardwareUnits;
    QTest::newRow("software accessories") << "Software Reseller" << "Accessories" << kElectronicUnits;
    QTest::newRow("software license") << "Software Reseller" << "License" << kServiceUnits;
    // The opposite of the auto row: the garment type is matched before the accessories rule, so
    // the same category gives the garment list. Moving either rule would break one of the two
    // rows.
    QTest::newRow("garment accessories by type")
        << "Garments / Fashion" << "Accessories" << kGarmentUnits;
    QTest::newRow("fallback service") << "Other" << "Service" << kServiceUnits;
    QTest::newRow("fallback accessories") << "Other" << "Accessories" << kElectronicUnits;
    QTest::newRow("fallback general") << "Other" << "General" << kDefaultUnits;
    QTest::newRow("beauty") << "Beauty / Cosmetics" << "Personal Care" << kDefaultUnits;
    QTest::newRow("type in capitals with blanks")
        << "  HARDWARE & ELECTRICAL " << "Safety Items" << kHardwareUnits;
    // Null texts match no rule and fall through to the default list.
    QTest::newRow("empty texts") << QString() << QString() << kDefaultUnits;
}

void BusinessCatalogTest::unitsFollowTheFirstMatchingRule()
{
    QFETCH(QString, type);
    QFETCH(QString, category);
    QFETCH(QStringList, units);
    QCOMPARE(builtInUnits(type, category), units);
}

void BusinessCatalogTest::addTrimsAndKeepsCaseDistinct()
{
    ensureCatalogTables();
    QVERIFY(addCatalogEntry("Trading", CatalogEntryType::Category, "Spices"));
    // Adding an entry that is there already is a success and not an error, but the count below
    // stays at one row.
    QVERIFY(addCatalogEntry("Trading", CatalogEntryType::Category, "Spices"));
    QCOMPARE(m_db->count("business_product_catalog"), qint64(1));
    // Differs in case alone and is kept as a second entry.
    QVERIFY(addCatalogEntry("Trading", CatalogEntryType::Category, "SPICES"));
    QCOMPARE(catalogEntries("Trading", CatalogEntryType::Category),
             (QStringList{"Spices", "SPICES"}));
    QCOMPARE(catalogEntries("Trading", CatalogEntryType::Brand), QStringList());

    // Without the tables the insert fails with the driver's text.
    QVERIFY(m_db->exec("DROP TABLE business_product_catalog"));
    QString error;
    QVERIFY(!addCatalogEntry("Trading", CatalogEntryType::Brand, "X", &error));
    QVERIFY(!error.isEmpty());
}

void BusinessCatalogTest::entriesAreListedByTrimmedTypeWithoutCase()
{
    ensureCatalogTables();
    // Inserted directly, so that the blanks around ' Trading ' and 'zeta ' reach the table as they
    // are. Bata has another type and General another kind, and neither may be listed.
    QVERIFY(m_db->exec("INSERT INTO business_product_catalog (business_type, entry_type, entry_value) "
                       "VALUES (' Trading ', 'brand', 'zeta '), ('Trading', 'brand', 'Alpha'), "
                       "('Trading', 'brand', 'beta'), ('Footwear', 'brand', 'Bata'), "
                       "('Trading', 'category', 'General')"));
    // "zeta" was inserted first and comes last, so the list is sorted by value; its trailing blank
    // is gone as well.
    QCOMPARE(catalogEntries("Trading", CatalogEntryType::Brand),
             (QStringList{"Alpha", "beta", "zeta"}));
}

void BusinessCatalogTest::removeTakesOnlyTheNamedEntry()
{
    ensureCatalogTables();
    // One row to remove and three that each differ from it in a single respect: the kind, the type
    // or the value.
    QVERIFY(m_db->exec("INSERT INTO business_product_catalog (business_type, entry_type, entry_value) "
                       "VALUES ('Trading', 'brand', ' Tata '), ('Trading', 'category', 'Tata'), "
                       "('Footwear', 'brand', 'Tata'), ('Trading', 'brand', 'Other')"));
    // The blank before the type is in the argument and those around ' Tata ' are in the table, so
    // the match has to trim both sides.
    removeCatalogEntry(" Trading", CatalogEntryType::Brand, "Tata");
    // Ordered by id, so the rows left over come in the order they were inserted above.
    QCOMPARE(m_db->column("SELECT business_type || '|' || entry_type || '|' || entry_value "
                          "FROM business_product_catalog ORDER BY id"),
             (QVariantList{"Trading|category|Tata", "Footwear|brand|Tata", "Trading|brand|Other"}));
}

QTEST_MAIN(BusinessCatalogTest)
#include "tst_businesscatalog.moc"
