/*
 * Drives the CompanyProfile page as a user would: widgets are looked up by object name, filled and
 * clicked, and the outcome is read from the widgets, the recorded prompts and the database.
 * Building a page already creates its table, loads the stored row and seeds the product catalog of
 * the selected business type, so many tests prepare the database before that step and others rely
 * on it having happened. Saving writes the single row with id 1 and then links products that carry
 * no business type yet. The catalog tests build on the thirteen entries seeded for "Trading".
 */
#include "app/companyprofile.h"
#include "core/schema.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Written as an escape, so the value does not depend on how the source file's encoding is read.
const QString kRupee = QStringLiteral("\u20B9");
} // namespace

class CompanyProfileTest : public QObject
{
    Q_OBJECT

private slots:
    // The database has to exist before a test builds its page, since the page creates and reads
    // its tables while it is constructed.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup()
    {
        // Reverse order of init(). The pages are locals of the test functions, so they are gone by
        // now.
        m_prompts.reset();
        m_db.reset();
    }

    void newDatabaseShowsDefaults();
    void blankNameIsRefused();
    void savesOneTrimmedRow();
    void emptyCurrencyBecomesRupee();
    void failedWriteShowsSaveFailed();
    void linksProductsOnlyWhileNoneIsStamped_data();
    void linksProductsOnlyWhileNoneIsStamped();
    void failedLinkIsLoggedAsTheProfiles();
    void storedTypeIsSelectedOrAppended_data();
    void storedTypeIsSelectedOrAppended();
    void showingAgainReloadsStoredValues();
    void olderTableGetsItsLaterColumns();
    void catalogAddTrimsAndRefusesExactDuplicates();
    void catalogRemoveTakesOnlyTheSelectedCell();
    void catalogRemoveOfBuiltInEntryComesBack();
    void pickingAnotherTypeSeedsItAtOnce();

private:
    // Ends the whole run when the widget is missing, so the result is never null and callers can
    // chain on it. QVERIFY would not do here: on failure it returns without a value, which a
    // function returning a pointer cannot.
    template<typename T> static T *find(QWidget &page, const char *name)
    {
        T *w = page.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("widget %s not found", name);
        return w;
    }
    // Yields one text per table row, with an empty string where there is no item. Expected lists
    // therefore need padding up to the row count.
    static QStringList column(QTableWidget *table, int col)
    {
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << (table->item(r, col) ? table->item(r, col)->text() : QString());
        return out;
    }
    // First row whose text matches exactly, letter case included, or -1. The tests use -1 to prove
    // that an entry is gone.
    static int cellOf(QTableWidget *table, int col, const QString &text)
    {
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, col) && table->item(r, col)->text() == text)
                return r;
        }
        return -1;
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void CompanyProfileTest::newDatabaseShowsDefaults()
{
    CompanyProfile page;
    QCOMPARE(page.objectName(), QStringLiteral("CompanyProfile"));
    QVERIFY(find<QLineEdit>(page, "txtCompanyName")->text().isEmpty());
    QCOMPARE(find<QLineEdit>(page, "txtCompanyName")->placeholderText(),
             QStringLiteral("Enter company or business name"));
    QCOMPARE(find<QComboBox>(page, "cmbBusinessType")->currentText(), QStringLiteral("Trading"));
    // The size of the built-in list; storedTypeIsSelectedOrAppended() counts from this number.
    QCOMPARE(find<QComboBox>(page, "cmbBusinessType")->count(), 27);
    QCOMPARE(find<QComboBox>(page, "cmbTaxSystem")->currentText(), QStringLiteral("GST"));
    QCOMPARE(find<QLineEdit>(page, "txtCurrencySymbol")->text(), kRupee);
    QCOMPARE(find<QLineEdit>(page, "txtGSTIN")->maxLength(), 15);

    QVERIFY(tableExists(m_db->db(), "company_profile"));
    // Opening the page creates the table but stores no profile.
    QCOMPARE(m_db->count("company_profile"), qint64(0));

    // The catalog of "Trading" is ready at once: nine categories beside four
    // brands, each list sorted without regard to case.
    QCOMPARE(m_db->count("business_product_catalog"), qint64(13));
    auto *table = find<QTableWidget>(page, "businessCatalogTable");
    QCOMPARE(column(table, 0),
             (QStringList{"Beverage", "Consumer Goods", "Electrical", "Food", "General", "Hardware",
                          "Industrial Goods", "Office Supplies", "Other"}));
    // The longer list sets the number of rows: nine categories against four brands leave five
    // empty cells in this column.
    QCOMPARE(column(table, 1),
             (QStringList{"Generic", "Local Brand", "National Brand", "Other", "", "", "", "", ""}));
    QCOMPARE(find<QLabel>(page, "catalogActiveBusiness")->text(),
             QStringLiteral("Active Product Catalog: Trading"));
    // Seeding and loading on a new database must not bother the user with a prompt.
    QCOMPARE(m_prompts->seen.size(), 0);
}

void CompanyProfileTest::blankNameIsRefused()
{
    CompanyProfile page;
    // Three blanks count as no name, so the check works on the trimmed text.
    find<QLineEdit>(page, "txtCompanyName")->setText("   ");
    find<QLineEdit>(page, "txtOwnerName")->setText("Ramesh");
    // Emptied to show that the refusal comes before the currency default is filled in. Otherwise
    // the field would hold the rupee sign afterwards, as in emptyCurrencyBecomesRupee().
    find<QLineEdit>(page, "txtCurrencySymbol")->clear();
    find<QPushButton>(page, "btnSaveProfile")->click();

    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Required Field"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Please enter Company / Business Name."));
    QCOMPARE(m_db->count("company_profile"), qint64(0));
    QVERIFY(find<QLineEdit>(page, "txtCurrencySymbol")->text().isEmpty());
}

void CompanyProfileTest::savesOneTrimmedRow()
{
    CompanyProfile page;
    find<QLineEdit>(page, "txtCompanyName")->setText("  Sharma Traders  ");
    find<QLineEdit>(page, "txtOwnerName")->setText(" Ramesh Sharma ");
    find<QLineEdit>(page, "txtGSTIN")->setText("21abcde1234f1z5");
    find<QLineEdit>(page, "txtPhone")->setText(" 98765 43210 ");
    find<QLineEdit>(page, "txtEmail")->setText(" shop@example.in ");
    // The address loses its outer line breaks and blanks but keeps the one between its two lines.
    find<QTextEdit>(page, "txtAddress")->setPlainText("\n  Main Road,\nCuttack  \n");
    find<QComboBox>(page, "cmbBusinessType")->setCurrentText("Footwear");
    find<QComboBox>(page, "cmbTaxSystem")->setCurrentText("GST + Non-GST");
    find<QLineEdit>(page, "txtCurrencySymbol")->setText(" Rs ");
    find<QPushButton>(page, "btnSaveProfile")->click();

    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Profile Saved"));
    QCOMPARE(m_prompts->last().text,
             QStringLiteral("Company profile saved successfully.\n\nBusiness Type: Footwear\n"
                            "Tax System: GST + Non-GST\nCurrency: Rs\n\n"
                            "Business-specific product catalog is ready. to this business type."));
    // The field keeps what was typed until the page is shown again.
    QCOMPARE(find<QLineEdit>(page, "txtGSTIN")->text(), QStringLiteral("21abcde1234f1z5"));

    // A second save with a changed name must overwrite the row with id 1. A plain insert would
    // leave two rows or fail on the key.
    find<QLineEdit>(page, "txtCompanyName")->setText("Sharma & Sons ");
    find<QPushButton>(page, "btnSaveProfile")->click();
    QCOMPARE(m_prompts->count(Prompts::Kind::Information), 2);

    QCOMPARE(m_db->count("company_profile"), qint64(1));
    QCOMPARE(m_db->scalar("SELECT id FROM company_profile").toInt(), 1);
    // In SQL, joining with || gives NULL as soon as one part is NULL, so this single comparison
    // also proves that all nine columns hold a value. The GSTIN arrives in upper case although the
    // field showed it in lower case.
    QCOMPARE(m_db->column("SELECT company_name || '|' || owner_name || '|' || gstin || '|' || phone "
                          "|| '|' || email || '|' || address || '|' || business_type || '|' || "
                          "tax_system || '|' || currency_symbol FROM company_profile"),
             QVariantList{QStringLiteral("Sharma & Sons|Ramesh Sharma|21ABCDE1234F1Z5|98765 43210|"
                                         "shop@example.in|Main Road,\nCuttack|Footwear|"
                                         "GST + Non-GST|Rs")});
}

void CompanyProfileTest::emptyCurrencyBecomesRupee()
{
    CompanyProfile page;
    find<QLineEdit>(page, "txtCompanyName")->setText("Asha Stores");
    find<QLineEdit>(page, "txtCurrencySymbol")->setText("   ");
    find<QPushButton>(page, "btnSaveProfile")->click();

    // Blanks alone count as no currency: the rupee sign is what gets stored, not an empty text.
    QCOMPARE(m_db->scalar("SELECT currency_symbol FROM company_profile WHERE id = 1").toString(),
             kRupee);
    // Unlike the GSTIN, whose field keeps the typed text, the default is written back into the
    // field at once.
    QCOMPARE(find<QLineEdit>(page, "txtCurrencySymbol")->text(), kRupee);
    QVERIFY(m_prompts->last().text.contains(QStringLiteral("\nCurrency: ") + kRupee + "\n"));
}

void CompanyProfileTest::failedWriteShowsSaveFailed()
{
    // Must come first, because the trigger below can only be attached to a company_profile table
    // that exists.
    CompanyProfile page;
    QVERIFY(m_db->exec("CREATE TABLE product_master (id INTEGER PRIMARY KEY, business_type TEXT)"));
    // A product without a business type, which a successful save would have linked. It shows below
    // whether linking ran in spite of the failure.
    QVERIFY(m_db->exec("INSERT INTO product_master (business_type) VALUES (NULL)"));
    // RAISE(ABORT) makes the insert fail with this text, which must turn up in the message shown
    // to the user.
    QVERIFY(m_db->exec("CREATE TRIGGER block_profile BEFORE INSERT ON company_profile "
                       "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    find<QLineEdit>(page, "txtCompanyName")->setText("Asha Stores");
    find<QPushButton>(page, "btnSaveProfile")->click();

    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Save Failed"));
    QVERIFY(m_prompts->last().text.startsWith(
        QStringLiteral("Company profile could not be saved.\n\n")));
    QVERIFY(m_prompts->last().text.contains(QStringLiteral("disk says no")));
    QCOMPARE(m_db->count("company_profile"), qint64(0));
    // Nothing is linked when the profile was not saved, and no transaction is left open.
    QVERIFY(m_db->scalar("SELECT business_type FROM product_master").isNull());
    // SQLite refuses to begin a transaction inside another one, so success here proves that the
    // failed save closed its own. The rollback ends the one opened for this check.
    QVERIFY(m_db->db().transaction());
    QVERIFY(m_db->db().rollback());
}

void CompanyProfileTest::linksProductsOnlyWhileNoneIsStamped_data()
{
    // The first column holds the statements run before the page is built; the other two hold the
    // types expected after saving as "Footwear", in id order, for product_master and
    // product_master_nongst.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QVariantList>("gstTypes");
    QTest::addColumn<QVariantList>("nonGstTypes");

    const QString gst = "CREATE TABLE product_master (id INTEGER PRIMARY KEY, product_name TEXT, "
                        "business_type TEXT)";
    const QString nonGst = "CREATE TABLE product_master_nongst (id INTEGER PRIMARY KEY, "
                           "product_name TEXT, business_type TEXT)";
    // Covers the three ways of being blank: NULL, an empty text and nothing but spaces. %1 takes
    // the table name.
    const QString blanks = "INSERT INTO %1 (product_name, business_type) "
                           "VALUES ('a', NULL), ('b', ''), ('c', '   ')";

    QTest::newRow("no product table") << QStringList{} << QVariantList{} << QVariantList{};
    QTest::newRow("all blank in both tables")
        << QStringList{gst, nonGst, blanks.arg("product_master"), blanks.arg("product_master_nongst")}
        << QVariantList{"Footwear", "Footwear", "Footwear"}
        << QVariantList{"Footwear", "Footwear", "Footwear"};
    // A single "Retailer" is enough to leave the whole table alone: the blank rows are not filled
    // in beside it, and each keeps its own kind of blank.
    QTest::newRow("one stamped: none changed")
        << QStringList{gst, blanks.arg("product_master"),
                       "INSERT INTO product_master (product_name, business_type) VALUES ('d', 'Retailer')"}
        << QVariantList{"<null>", "", "   ", "Retailer"} << QVariantList{};
    // The stamp in the second table holds back only that table; the first is still filled. "
    // Trading " counts as a stamp in spite of its outer blanks and is not trimmed.
    QTest::newRow("tables judged apart")
        << QStringList{gst, nonGst, blanks.arg("product_master"), blanks.arg("product_master_nongst"),
                       "INSERT INTO product_master_nongst (product_name, business_type) "
                       "VALUES ('d', ' Trading ')"}
        << QVariantList{"Footwear", "Footwear", "Footwear"}
        << QVariantList{"<null>", "", "   ", " Trading "};
    // Here saving has to add the missing column before it can fill it, so both products end up as
    // "Footwear".
    QTest::newRow("older table without the column")
        << QStringList{"CREATE TABLE product_master (id INTEGER PRIMARY KEY, product_name TEXT)",
                       "INSERT INTO product_master (product_name) VALUES ('a'), ('b')"}
        << QVariantList{"Footwear", "Footwear"} << QVariantList{};
    // With no rows there is nothing to stamp, and the table must simply stay empty.
    QTest::newRow("empty table") << QStringList{gst} << QVariantList{} << QVariantList{};
}

void CompanyProfileTest::linksProductsOnlyWhileNoneIsStamped()
{
    QFETCH(QStringList, setup);
    QFETCH(QVariantList, gstTypes);
    QFETCH(QVariantList, nonGstTypes);

    // Runs before the page is built, so the page meets these tables from its first moment, as it
    // would in an existing database.
    for (const QString &sql : setup)
        QVERIFY(m_db->exec(sql));

    CompanyProfile page;
    find<QLineEdit>(page, "txtCompanyName")->setText("Asha Stores");
    find<QComboBox>(page, "cmbBusinessType")->setCurrentText("Footwear");
    {
        // The block limits the capture to the first save. Neither a missing table nor a missing
        // column may be logged as a failure.
        LogCapture log;
        find<QPushButton>(page, "btnSaveProfile")->click();
        for (const QString &line : log.lines)
            QVERIFY2(!line.contains("Failed"), qPrintable(line));
    }
    QCOMPARE(m_prompts->last().title, QStringLiteral("Profile Saved"));

    // COALESCE turns NULL into a visible word, so the comparison can tell an untouched NULL from
    // an empty text. A missing table yields an empty list, the same as a table without rows, which
    // is why existence is checked separately below.
    const auto typesOf = [this](const QString &table) {
        return tableExists(m_db->db(), table)
                   ? m_db->column(QStringLiteral("SELECT COALESCE(business_type, '<null>') FROM %1 ORDER BY id").arg(table))
                   : QVariantList{};
    };
    QCOMPARE(typesOf("product_master"), gstTypes);
    QCOMPARE(typesOf("product_master_nongst"), nonGstTypes);
    // The profile never creates the product tables.
    QCOMPARE(tableExists(m_db->db(), "product_master"), !setup.isEmpty());

    // Once stamped, a later save with another type moves nothing.
    find<QComboBox>(page, "cmbBusinessType")->setCurrentText("Electronics");
    // The expected lists are the same as before: "Footwear" is not replaced by "Electronics", and
    // rows that stayed blank beside a stamp are still blank.
    find<QPushButton>(page, "btnSaveProfile")->click();
    QCOMPARE(typesOf("product_master"), gstTypes);
    QCOMPARE(typesOf("product_master_nongst"), nonGstTypes);
}

void CompanyProfileTest::failedLinkIsLoggedAsTheProfiles()
{
    QVERIFY(m_db->exec("CREATE TABLE product_master (id INTEGER PRIMARY KEY, product_name TEXT, business_type TEXT)"));
    QVERIFY(m_db->exec("INSERT INTO product_master (product_name) VALUES ('a')"));
    // Blocks only updates, so the product can still be read and the failure falls exactly on the
    // linking step.
    QVERIFY(m_db->exec("CREATE TRIGGER keep_products BEFORE UPDATE ON product_master "
                       "BEGIN SELECT RAISE(ABORT, 'products locked'); END"));

    CompanyProfile page;
    find<QLineEdit>(page, "txtCompanyName")->setText("Asha Stores");
    find<QComboBox>(page, "cmbBusinessType")->setCurrentText("Footwear");
    // Started after the page is built, to keep lines logged during construction out of the count.
    LogCapture log;
    find<QPushButton>(page, "btnSaveProfile")->click();

    const QStringList failures = log.lines.filter("Failed to link");
    // One failure and not two: product_master_nongst does not exist here, and a missing table is
    // passed over without a log line.
    QCOMPARE(failures.size(), 1);
    // The prefix has to name the page, so that whoever reads the log can see which part of the
    // program tried to link.
    QVERIFY2(failures.first().startsWith("CompanyProfile: Failed to link GST products:"), qPrintable(failures.first()));
    QVERIFY(failures.first().contains("products locked"));
    // The profile itself was saved; only the linking failed.
    QCOMPARE(m_prompts->last().title, QStringLiteral("Profile Saved"));
    // The blocked update leaves the product unstamped.
    QCOMPARE(m_db->scalar("SELECT COALESCE(business_type, '') FROM product_master").toString(), QString());
}

void CompanyProfileTest::storedTypeIsSelectedOrAppended_data()
{
    // The columns are the text in the database, the type the page must select for it, and the
    // number of entries in the combo box afterwards.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("items");

    QTest::newRow("in the list") << "Electronics" << "Electronics" << 27;
    // Compared after trimming and without regard to case. The list's own spelling is then
    // selected, so no second entry appears.
    QTest::newRow("other letter case") << " grocery / retail " << "Grocery / Retail" << 27;
    // Not among the 27 built-in types, so it is appended as entry 28 instead of being replaced by
    // a default, which the next save would write over the stored type.
    QTest::newRow("from an older version") << "Jewellery" << "Jewellery" << 28;
    // An empty text is not appended as an entry of its own; the page falls back to "Trading".
    QTest::newRow("empty") << "" << "Trading" << 27;
}

void CompanyProfileTest::storedTypeIsSelectedOrAppended()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(int, items);

    CompanyProfile first; // creates the table
    // Inserted directly, so the text reaches the table untrimmed. The NULL currency checks on the
    // side that the page shows the rupee sign for it.
    QVERIFY(m_db->exec("INSERT INTO company_profile (id, company_name, business_type, tax_system, "
                       "currency_symbol) VALUES (1, 'Asha', ?, 'Composition', NULL)",
                       {stored}));
    // A second page is needed, as the first one loaded its values before the row existed.
    CompanyProfile page;
    QCOMPARE(find<QComboBox>(page, "cmbBusinessType")->currentText(), shown);
    QCOMPARE(find<QComboBox>(page, "cmbBusinessType")->count(), items);
    QCOMPARE(find<QComboBox>(page, "cmbTaxSystem")->currentText(), QStringLiteral("Composition"));
    QCOMPARE(find<QLineEdit>(page, "txtCurrencySymbol")->text(), kRupee);
    QCOMPARE(find<QLabel>(page, "catalogActiveBusiness")->text(),
             QStringLiteral("Active Product Catalog: ") + shown);
    // The loaded type's catalog is seeded as well.
    QVERIFY(m_db->scalar("SELECT COUNT(*) FROM business_product_catalog WHERE business_type = ?",
                         {shown})
                .toInt()
            > 0);
}

void CompanyProfileTest::showingAgainReloadsStoredValues()
{
    CompanyProfile page;
    auto *name = find<QLineEdit>(page, "txtCompanyName");
    auto *type = find<QComboBox>(page, "cmbBusinessType");
    auto *currency = find<QLineEdit>(page, "txtCurrencySymbol");

    // Nothing stored yet: typed texts stay, the three settings return.
    name->setText("Typed");
    type->setCurrentText("Footwear");
    currency->setText("$");
    // Showing the page triggers the reload. With no row to load, the name is left alone while type
    // and currency go back to their defaults.
    page.show();
    QCOMPARE(name->text(), QStringLiteral("Typed"));
    QCOMPARE(type->currentText(), QStringLiteral("Trading"));
    QCOMPARE(currency->text(), kRupee);
    // Calling show() on a visible widget does nothing, so the page must be hidden for the later
    // call to reload.
    page.hide();

    name->setText("  Asha Stores ");
    find<QLineEdit>(page, "txtGSTIN")->setText("21abcde1234f1z5");
    type->setCurrentText("Footwear");
    find<QPushButton>(page, "btnSaveProfile")->click();
    // These edits come after the save, so the next show() has to drop them in favour of the stored
    // row.
    name->setText("Not saved");
    type->setCurrentText("Electronics");
    page.show();
    QCOMPARE(name->text(), QStringLiteral("Asha Stores"));
    // Now the field shows the stored upper-case form; right after saving it would still show what
    // was typed.
    QCOMPARE(find<QLineEdit>(page, "txtGSTIN")->text(), QStringLiteral("21ABCDE1234F1Z5"));
    QCOMPARE(type->currentText(), QStringLiteral("Footwear"));
    QCOMPARE(find<QLabel>(page, "catalogActiveBusiness")->text(),
             QStringLiteral("Active Product Catalog: Footwear"));
}

void CompanyProfileTest::olderTableGetsItsLaterColumns()
{
    // A table without the three later columns, holding one row, so that the upgrade has existing
    // data to preserve.
    QVERIFY(m_db->exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "company_name TEXT, owner_name TEXT, gstin TEXT, phone TEXT, email TEXT, "
                       "address TEXT)"));
    QVERIFY(m_db->exec("INSERT INTO company_profile (id, company_name) VALUES (1, 'Old Shop')"));
    {
        LogCapture log;
        // Construction alone upgrades the table and then loads the row; no save is involved.
        CompanyProfile page;
        QCOMPARE(find<QLineEdit>(page, "txtCompanyName")->text(), QStringLiteral("Old Shop"));
        QCOMPARE(find<QComboBox>(page, "cmbBusinessType")->currentText(), QStringLiteral("Trading"));
        QVERIFY(log.lines.join('\n').contains("CompanyProfile: Added column \"currency_symbol\""));
    }
    // Added columns go to the end, so the old ones keep their order and position.
    QCOMPARE(m_db->columns("company_profile"),
             (QStringList{"id", "company_name", "owner_name", "gstin", "phone", "email", "address",
                          "business_type", "tax_system", "currency_symbol"}));
    // "Trading" on the page is only a default for display. The upgrade leaves the old row without
    // a type until the user saves one.
    QVERIFY(m_db->scalar("SELECT business_type FROM company_profile").isNull());
}

void CompanyProfileTest::catalogAddTrimsAndRefusesExactDuplicates()
{
    CompanyProfile page;
    auto *entryType = find<QComboBox>(page, "catalogEntryType");
    auto *input = find<QLineEdit>(page, "catalogEntryInput");
    auto *add = find<QPushButton>(page, "catalogAddButton");
    auto *table = find<QTableWidget>(page, "businessCatalogTable");

    // Blanks alone are refused with a prompt, which remains the only one in this test.
    input->setText("   ");
    add->click();
    QCOMPARE(m_prompts->last().title, QStringLiteral("Entry Required"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Please type a category or company / brand."));

    // Index 1 stands for brands, as the query on entry_type below confirms. Without this step the
    // texts would be added as categories.
    entryType->setCurrentIndex(1);
    // The first text is stored as "asha traders" once trimmed, the second repeats it exactly and
    // is dropped, and the third differs in case and counts as new: two rows from three clicks. The
    // input is cleared each time, even for the duplicate.
    for (const char *text : {"  asha traders ", "asha traders", "Asha Traders"}) {
        input->setText(text);
        add->click();
        QVERIFY(input->text().isEmpty());
    }
    // LIKE ignores the case of ASCII letters in SQLite, so this pattern finds both spellings.
    // Ordering by id gives them in the order they were added.
    QCOMPARE(m_db->column("SELECT entry_value FROM business_product_catalog WHERE "
                          "business_type = 'Trading' AND entry_type = 'brand' AND "
                          "entry_value LIKE 'asha%' ORDER BY id"),
             (QVariantList{"asha traders", "Asha Traders"}));
    QVERIFY(cellOf(table, 1, "asha traders") >= 0);
    QVERIFY(cellOf(table, 1, "Asha Traders") >= 0);
    // Four seeded brands and two new ones make six, still fewer than the nine categories, so the
    // table does not grow.
    QCOMPARE(table->rowCount(), 9);
    // Only the blank input was answered with a prompt; the duplicate was dropped silently.
    QCOMPARE(m_prompts->seen.size(), 1);
}

void CompanyProfileTest::catalogRemoveTakesOnlyTheSelectedCell()
{
    CompanyProfile page;
    auto *input = find<QLineEdit>(page, "catalogEntryInput");
    auto *table = find<QTableWidget>(page, "businessCatalogTable");
    auto *remove = find<QPushButton>(page, "catalogRemoveButton");

    // No cell has been chosen yet, so the page answers with a hint instead of removing something.
    remove->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Remove Entry"));
    QCOMPARE(m_prompts->last().text,
             QStringLiteral("Please select a category or company entry first."));

    // Added as a category, since the entry type has not been changed yet. "Aaa" sorts before every
    // seeded entry in both columns, which puts the two new texts side by side in row 0.
    input->setText("Aaa Spices");
    find<QPushButton>(page, "catalogAddButton")->click();
    find<QComboBox>(page, "catalogEntryType")->setCurrentIndex(1);
    input->setText("Aaa Brand");
    find<QPushButton>(page, "catalogAddButton")->click();
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Aaa Spices"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Aaa Brand"));

    // The brand's cell is chosen: the category on the same row stays.
    table->setCurrentCell(0, 1);
    remove->click();
    QCOMPARE(cellOf(table, 1, "Aaa Brand"), -1);
    QCOMPARE(cellOf(table, 0, "Aaa Spices"), 0);
    // Thirteen seeded entries plus two added, less the brand just removed, make fourteen.
    QCOMPARE(m_db->count("business_product_catalog"), qint64(14));

    table->setCurrentCell(0, 0);
    remove->click();
    QCOMPARE(cellOf(table, 0, "Aaa Spices"), -1);
    QCOMPARE(m_db->count("business_product_catalog"), qint64(13));

    // An empty cell removes nothing.
    table->setCurrentCell(8, 1);
    QVERIFY(table->item(8, 1)->text().isEmpty());
    remove->click();
    QCOMPARE(m_prompts->last().title, QStringLiteral("Remove Entry"));
    QCOMPARE(m_db->count("business_product_catalog"), qint64(13));
}

void CompanyProfileTest::catalogRemoveOfBuiltInEntryComesBack()
{
    CompanyProfile page;
    auto *table = find<QTableWidget>(page, "businessCatalogTable");
    const QStringList before = column(table, 0);
    // "Hardware" is one of the seeded categories, unlike the entries removed in the previous test.
    table->setCurrentCell(cellOf(table, 0, "Hardware"), 0);
    find<QPushButton>(page, "catalogRemoveButton")->click();
    // The built-in entry is back, in its old place, by the time click() returns. Removal lasts
    // only for entries the user added.
    QCOMPARE(column(table, 0), before);
    QCOMPARE(m_db->count("business_product_catalog"), qint64(13));
}

void CompanyProfileTest::pickingAnotherTypeSeedsItAtOnce()
{
    CompanyProfile page;
    // Changing the selection is enough to seed and show the other catalog; the save button is
    // never pressed.
    find<QComboBox>(page, "cmbBusinessType")->setCurrentText("Service Provider");
    auto *table = find<QTableWidget>(page, "businessCatalogTable");
    // Eight categories against three brands: eight rows, with five cells padded in the brand
    // column.
    QCOMPARE(table->rowCount(), 8);
    QCOMPARE(column(table, 1), (QStringList{"Authorized Service", "Local Service", "Other", "", "", "",
                                            "", ""}));
    QCOMPARE(find<QLabel>(page, "catalogActiveBusiness")->text(),
             QStringLiteral("Active Product Catalog: Service Provider"));
    // Not saved, and the first type's rows stay.
    QCOMPARE(m_db->count("company_profile"), qint64(0));
    // The 13 entries of "Trading" stay, and 8 categories plus 3 brands come on top, 24 in all.
    // Catalogs of different types share one table and are kept apart by business_type.
    QCOMPARE(m_db->count("business_product_catalog"), qint64(13 + 11));
}

// The page is a widget and needs a running application object, which this macro creates before it
// runs the tests. The .moc include below is needed because a class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_MAIN(CompanyProfileTest)
#include "tst_companyprofile.moc"
