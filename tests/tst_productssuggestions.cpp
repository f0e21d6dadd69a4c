/*
 * Checks the suggestion lists behind the product form's fields and the built-in lists they fall
 * back on. The usual path is to store catalog, category unit or product rows in a test database,
 * fill a combo box for one business type, and compare its items, shown text and placeholder with
 * the expected ones. Stored values come ahead of built-in units, and values that differ in letter
 * case alone are merged. init() and cleanup() give every test its own database, so a test that
 * stores nothing sees the built-in or fallback values. The last two tests look at widgets: the
 * drop-down arrow and the inventory page.
 */
#include "masters/builtincatalog.h"
#include "masters/inventory.h"
#include "masters/productmaster.h"
#include "masters/productsuggestions.h"
#include "masters/producttables.h"
#include "masters/productvocabulary.h"
#include "tst_productsfixture.h"

#include <QTableWidget>
#include <QCompleter>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using namespace productsfixture;

namespace {
// Stores the values exactly as given, blanks included, so a test can see what the reading side
// trims. A failed QVERIFY leaves only this helper: the test is marked as failed, but its next
// statement still runs.
void addCatalog(const TestDatabase &db, const QString &businessType, const QString &type,
                const QString &value)
{
    QVERIFY(db.exec("INSERT INTO business_product_catalog (business_type, entry_type, entry_value) "
                    "VALUES (?, ?, ?)",
                    {businessType, type, value}));
}

// A unit is stored under a business type and a category together; the unit test relies on both to
// keep Fertilizer units out of the Seeds list.
void addUnit(const TestDatabase &db, const QString &businessType, const QString &category,
             const QString &unit)
{
    QVERIFY(db.exec("INSERT INTO business_category_units (business_type, category, unit_value) "
                    "VALUES (?, ?, ?)",
                    {businessType, category, unit}));
}
} // namespace

class ProductsSuggestionsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nonGstVocabularyByKeyword_data();
    void nonGstVocabularyByKeyword();
    void agroBrandsFollowTheFertilizerCatalog();

    void suggestionsMergeCatalogAndProducts();
    void fallbackOnlyWhenNothingElse();
    void unitsComeFromEverySourceOnce();
    void unitToKeepStaysShown();
    void typingACategoryRebuildsUnitsAndKeepsTheUnit();
    void arrowOpensTheListWithoutTakingFocus();

    void inventoryIsAStaticLayout();

private:
    // Owned here: made in init() and deleted in cleanup(), which run around each test function and
    // also around each data row.
    TestDatabase *m_db = nullptr;
};

void ProductsSuggestionsTest::init()
{
    // The table function takes no database argument, so the test database has to be in place
    // before the call.
    m_db = new TestDatabase;
    QVERIFY(ensureGstProductTable());
}

void ProductsSuggestionsTest::cleanup()
{
    delete m_db;
}

// A row gives the first entry and the length of both lists. The lengths include the closing
// "Other", so the 2 brands of the restaurant row are "Generic / Local Brand" and "Other" with
// nothing between them.
void ProductsSuggestionsTest::nonGstVocabularyByKeyword_data()
{
    QTest::addColumn<QString>("businessType");
    QTest::addColumn<QString>("firstCategory");
    QTest::addColumn<int>("categories");
    QTest::addColumn<QString>("firstBrand");
    QTest::addColumn<int>("brands");

    QTest::newRow("retailer") << "Retailer" << "Grocery" << 10 << "Hindustan Unilever" << 11;
    // Outer blanks and capitals must not matter: this row expects the same lists as the retailer
    // row.
    QTest::newRow("grocery with blanks and capitals") << "  GROCERY / RETAIL " << "Grocery" << 10
                                                      << "Hindustan Unilever" << 11;
    QTest::newRow("hardware") << "Hardware & Electrical" << "Hardware" << 9 << "Asian Paints" << 10;
    QTest::newRow("pharmacy") << "Pharmacy / Medical" << "Medicine" << 7 << "Sun Pharma" << 8;
    QTest::newRow("electronics") << "Electronics" << "Mobile & Accessories" << 6 << "Samsung" << 10;
    QTest::newRow("garments") << "Garments / Fashion" << "Mens Wear" << 7 << "Raymond" << 7;
    // "Automobile" contains "mobile", yet it must get the auto parts lists and not the "Software"
    // ones of the "Mobile & Computer" row. A change to the keywords or their order can break this.
    QTest::newRow("automobile") << "Automobile / Auto Parts" << "Auto Parts" << 8 << "Bosch" << 10;
    QTest::newRow("stationery") << "Stationery / Books" << "Stationery" << 6 << "Classmate" << 7;
    QTest::newRow("restaurant") << "Restaurant / Food" << "Food" << 6 << "Generic / Local Brand" << 2;
    QTest::newRow("mobile & computer") << "Mobile & Computer" << "Software" << 6 << "Microsoft" << 9;
    QTest::newRow("it as a word") << "IT / Software Services" << "Software" << 6 << "Microsoft" << 9;
    // "Furniture" has the letters "it" inside it. They must count only as a separate word, or this
    // type would get the software lists.
    QTest::newRow("it inside a word") << "Furniture & Home" << "General" << 6 << "Generic" << 3;
    QTest::newRow("footwear") << "Footwear" << "General" << 6 << "Generic" << 3;
    QTest::newRow("bakery") << "Bakery / Confectionery" << "General" << 6 << "Generic" << 3;
    QTest::newRow("beauty") << "Beauty / Cosmetics" << "General" << 6 << "Generic" << 3;
    QTest::newRow("construction") << "Construction / Building" << "General" << 6 << "Generic" << 3;
    // An empty business type gets the same general lists as a type that no keyword matches.
    QTest::newRow("empty") << "" << "General" << 6 << "Generic" << 3;
}

void ProductsSuggestionsTest::nonGstVocabularyByKeyword()
{
    QFETCH(QString, businessType);
    QFETCH(QString, firstCategory);
    QFETCH(int, categories);
    QFETCH(QString, firstBrand);
    QFETCH(int, brands);

    const QStringList c = builtInNonGstCategories(businessType);
    const QStringList b = builtInNonGstBrands(businessType);
    QCOMPARE(c.first(), firstCategory);
    QCOMPARE(c.size(), categories);
    QCOMPARE(b.first(), firstBrand);
    QCOMPARE(b.size(), brands);
    QCOMPARE(b.last(), QString("Other"));
    QCOMPARE(c.last(), QString("Other"));
    // The set drops repeated entries, so equal sizes mean no brand is listed twice. The comparison
    // is exact: two spellings that differ in case would pass as two brands.
    QCOMPARE(QSet<QString>(b.begin(), b.end()).size(), b.size());
}

void ProductsSuggestionsTest::agroBrandsFollowTheFertilizerCatalog()
{
    const BuiltInCatalog fertilizer = builtInCatalog("Fertilizer & Agro");
    for (const QString &type : {"Fertilizer & Agro", "Agriculture / Seeds", "Krishi Kendra"}) {
        QCOMPARE(builtInNonGstCategories(type), fertilizer.categories);
        const QStringList brands = builtInNonGstBrands(type);
        // The 16 brands are 13 taken over unchanged (0 to 12), one turned to capitals (13) and two
        // closing entries (14 and 15). A change to the fertilizer catalog's first 14 brands
        // therefore shows up here too.
        QCOMPARE(brands.size(), 16);
        QCOMPARE(brands.mid(0, 13), fertilizer.brands.mid(0, 13));
        QCOMPARE(brands.at(13), fertilizer.brands.at(13).toUpper());
        QCOMPARE(brands.mid(14), QStringList({"Generic / Local Brand", "Other"}));
    }
}

void ProductsSuggestionsTest::suggestionsMergeCatalogAndProducts()
{
    // The blank after "Agro" is intended: this row and the next must land in one list although
    // their stored business types differ.
    addCatalog(*m_db, "Agro ", "category", "Seeds");
    addCatalog(*m_db, "Agro", "category", "fertilizer");
    addCatalog(*m_db, "Pharmacy", "category", "Tablets");
    addCatalog(*m_db, "Agro", "brand", "IFFCO");
    // " seeds " equals the catalog's "Seeds" once trimmed and compared without case, so it adds no
    // second entry, and the catalog's spelling is the one shown.
    addProduct(*m_db, "product_master", {{"product_name", "Urea"}, {"category", " seeds "}, {"business_type", "Agro"}});
    addProduct(*m_db, "product_master", {{"product_name", "DAP"}, {"category", "Bio Products"}, {"business_type", " Agro"}});
    addProduct(*m_db, "product_master", {{"product_name", "Crocin"}, {"category", "Analgesic"}, {"business_type", "Pharmacy"}});
    // This row tests two things: an empty category is not offered, and "urea" merges with the
    // earlier "Urea" in the name list.
    addProduct(*m_db, "product_master", {{"product_name", "urea"}, {"category", ""}, {"business_type", "Agro"}});

    QComboBox category;
    fillSuggestionCombo(&category, " Agro ", "category", {"General"});
    // Catalog values come first, sorted without regard to case, then the values found only in
    // products. That is why "Bio Products" stands after "Seeds". "General" is absent because the
    // fallback is not needed.
    QCOMPARE(comboItems(&category), QStringList({"fertilizer", "Seeds", "Bio Products"}));
    QCOMPARE(category.currentIndex(), -1);
    QCOMPARE(category.currentText(), QString());
    QVERIFY(category.isEditable());
    QCOMPARE(category.lineEdit()->placeholderText(), QString("Select or type product category"));
    QCOMPARE(category.completer()->filterMode(), Qt::MatchContains);
    QCOMPARE(category.completer()->caseSensitivity(), Qt::CaseInsensitive);

    QComboBox names;
    fillSuggestionCombo(&names, "Agro", "product_name");
    QCOMPARE(comboItems(&names), QStringList({"DAP", "Urea"}));
    QCOMPARE(names.lineEdit()->placeholderText(), QString("Select or type product name"));

    // Typed text is not added to the list.
    QTest::keyClicks(names.lineEdit(), "Potash");
    // Return makes an editable QComboBox insert the typed text under its default insert policy, so
    // the count below holds only if the fill function turned that off.
    QTest::keyClick(names.lineEdit(), Qt::Key_Return);
    QCOMPARE(names.count(), 2);
}

void ProductsSuggestionsTest::fallbackOnlyWhenNothingElse()
{
    QComboBox brand;
    fillSuggestionCombo(&brand, "Retail", "brand", {"Generic"});
    QCOMPARE(comboItems(&brand), QStringList({"Generic"}));
    QCOMPARE(brand.lineEdit()->placeholderText(), QString("Select or type company / brand"));

    addProduct(*m_db, "product_master", {{"product_name", "Soap"}, {"brand", "Lux"}, {"business_type", "Retail"}});
    // Filling the same combo again replaces its list. With one stored brand present, the fallback
    // "Generic" has to disappear, not stand beside "Lux".
    fillSuggestionCombo(&brand, "Retail", "brand", {"Generic"});
    QCOMPARE(comboItems(&brand), QStringList({"Lux"}));

    QComboBox names;
    // With no stored names and no fallback passed, the list stays empty.
    fillSuggestionCombo(&names, "Pharmacy", "product_name");
    QCOMPARE(names.count(), 0);
}

void ProductsSuggestionsTest::unitsComeFromEverySourceOnce()
{
    addUnit(*m_db, "Agro", "Seeds", "Packet");
    addUnit(*m_db, "Agro", "Seeds", "Kgs");
    addUnit(*m_db, "Agro", "Fertilizer", "Tanker");
    addCatalog(*m_db, "Agro", "unit", "Tray");
    addCatalog(*m_db, "Agro", "uom", "bag");
    addProduct(*m_db, "product_master", {{"product_name", "A"}, {"uom", "PCS"}, {"business_type", "Agro"}});
    addProduct(*m_db, "product_master", {{"product_name", "B"}, {"uom", "Gram"}, {"business_type", "Other"}});

    QComboBox unit;
    // Filling a combo box can select its first item and signal a text change. The spy is attached
    // before the first reload to show that the reload stays silent for connected slots.
    QSignalSpy changes(&unit, &QComboBox::currentTextChanged);
    reloadUnitSuggestions(&unit, " Agro ", " Seeds ");
    QCOMPARE(changes.count(), 0);
    const QStringList items = comboItems(&unit);
    // The sources follow one another, each sorted without case: units of the category (Kgs,
    // Packet), catalog entries of type "unit" or "uom" (bag, Tray), then units used by products
    // (PCS). "Tanker" belongs to another category and "Gram" to another business type.
    QStringList expected = {"Kgs", "Packet", "bag", "Tray", "PCS"};
    QCOMPARE(items.mid(0, 5), expected);
    QVERIFY(!items.contains("Tanker"));
    QVERIFY(!items.contains("Gram"));
    // The built-in agro units follow, each once whatever its case.
    QVERIFY(items.contains("Quintal"));
    // filter() matches parts of words, so the exact list also proves that no second spelling such
    // as "Pcs" is left. The stored spelling wins because it is read before the built-in one.
    QCOMPARE(items.filter("pcs", Qt::CaseInsensitive), QStringList({"PCS"}));
    QCOMPARE(items.filter("bag", Qt::CaseInsensitive), QStringList({"bag"}));
    QCOMPARE(unit.lineEdit()->placeholderText(), QString("Select unit for Seeds"));
    QCOMPARE(unit.currentIndex(), -1);

    // A category typed in another case misses the stored units, not the built-in ones.
    reloadUnitSuggestions(&unit, "Agro", "seeds");
    // Without "Kgs" and "Packet" from the category's own units, the first catalog unit moves to
    // the top.
    QCOMPARE(comboItems(&unit).first(), QString("bag"));
    QVERIFY(comboItems(&unit).contains("Quintal"));

    // Nothing is stored for "Trading", so the list is the built-in one, and an empty category
    // gives the general placeholder.
    reloadUnitSuggestions(&unit, "Trading", "");
    QCOMPARE(unit.lineEdit()->placeholderText(), QString("Select or type unit"));
    QCOMPARE(comboItems(&unit), builtInUnits("Trading", ""));
}

void ProductsSuggestionsTest::unitToKeepStaysShown()
{
    // One combo box serves all the calls below; the last check depends on the text left by the
    // call before it.
    QComboBox unit;
    // The unit as stored, letter case included, though the list has "Kgs".
    reloadUnitSuggestions(&unit, "Trading", "General", "kgs");
    QCOMPARE(unit.currentText(), QString("kgs"));
    QVERIFY(comboItems(&unit).contains("Kgs"));
    reloadUnitSuggestions(&unit, "Trading", "General", "Kgs");
    QCOMPARE(unit.currentText(), QString("Kgs"));
    // A unit that matches an item exactly is also selected, while "Bundle" below is shown as text
    // only and not added to the list.
    QCOMPARE(unit.itemText(unit.currentIndex()), QString("Kgs"));

    reloadUnitSuggestions(&unit, "Trading", "General", "Bundle");
    QCOMPARE(unit.currentText(), QString("Bundle"));
    QVERIFY(!comboItems(&unit).contains("Bundle"));

    // No unit given: what the field shows is kept.
    reloadUnitSuggestions(&unit, "Trading", "Paint");
    QCOMPARE(unit.currentText(), QString("Bundle"));
}

void ProductsSuggestionsTest::typingACategoryRebuildsUnitsAndKeepsTheUnit()
{
    // The business type has to be stored before the page and its dialog read it.
    setCompany(*m_db, "Pharmacy / Medical");
    ScriptedPrompts prompts;
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    QStringList before;
    QStringList after;
    QString unitShown;
    // The script runs while openProductDialog() has the dialog open. It copies the lists into the
    // outer variables, because QCOMPARE returns without a value and cannot be used in a lambda
    // that returns int.
    prompts.dialogs << [&](QDialog *d) {
        QComboBox *category = field<QComboBox>(d, "cmbCategory");
        QComboBox *unit = field<QComboBox>(d, "cmbUnit");
        // The category is cleared first so that "before" is the list for no category, whatever the
        // dialog started with.
        category->setEditText(QString());
        unit->setEditText("Jar");
        before = comboItems(unit);
        // Real key events are sent and the list is read straight after the last one, so the
        // rebuild has to happen while typing, not when the field loses focus.
        QTest::keyClicks(category->lineEdit(), "Seed");
        after = comboItems(unit);
        unitShown = unit->currentText();
        return int(QDialog::Rejected);
    };
    page.openProductDialog(0);
    QCOMPARE(before, builtInUnits("Pharmacy / Medical", ""));
    QCOMPARE(after, builtInUnits("Pharmacy / Medical", "Seed"));
    // Guards the two checks above: if both categories gave the same units, they would pass without
    // any rebuild.
    QVERIFY(before != after);
    QCOMPARE(unitShown, QString("Jar"));
}

void ProductsSuggestionsTest::arrowOpensTheListWithoutTakingFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *combo = new QComboBox;
    combo->addItems({"Active", "Inactive"});
    QWidget *wrapper = wrapWithDropdownArrow(combo);
    layout->addWidget(wrapper);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *arrow = wrapper->findChild<QToolButton *>("dropdownArrow");
    QCOMPARE(wrapper->objectName(), QString("dropdownFieldWrapper"));
    QCOMPARE(arrow->text(), QString("▼"));
    // Without a focus policy the button can be clicked while the keyboard focus stays where it
    // was.
    QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
    QCOMPARE(arrow->toolTip(), QString("Open dropdown"));
    // The list must be closed at this point, so that the click alone accounts for its opening.
    QVERIFY(!combo->view()->isVisible());
    arrow->click();
    // The popup may take a few event loop turns to appear, so the check is repeated until it does
    // or times out.
    QTRY_VERIFY(combo->view()->isVisible());
    combo->hidePopup();
}

void ProductsSuggestionsTest::inventoryIsAStaticLayout()
{
    // Creating the page through its meta-object works only with an invokable constructor that fits
    // the arguments; otherwise the result is null.
    QObject *made = Inventory::staticMetaObject.newInstance();
    QVERIFY(made);
    // The page has no parent to delete it, so the scoped pointer owns it.
    QScopedPointer<QWidget> page(qobject_cast<QWidget *>(made));
    QVERIFY(page);
    QVERIFY(!page->parent());

    const QList<QWidget *> widgets = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Children are listed in the order they were added, and the indexes 0 to 3 below rely on that.
    // The count is checked first to keep them in range.
    QCOMPARE(widgets.size(), 4);
    QCOMPARE(qobject_cast<QLabel *>(widgets.at(0))->text(), QString("Inventory Management"));
    auto *search = qobject_cast<QLineEdit *>(widgets.at(1));
    QCOMPARE(search->placeholderText(), QString("Search product by name..."));
    auto *table = qobject_cast<QTableWidget *>(widgets.at(2));
    QCOMPARE(table->rowCount(), 0);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"Product Name", "HSN Code", "Unit Price", "Stock Qty", "Status"}));
    auto *update = qobject_cast<QPushButton *>(widgets.at(3));
    QCOMPARE(update->text(), QString("Update Stock"));

    // Typing a search and pressing the button must leave the table without rows.
    QTest::keyClicks(search, "rice");
    update->click();
    QCOMPARE(table->rowCount(), 0);
}

// Widgets need the QApplication that this macro creates. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(ProductsSuggestionsTest)
#include "tst_productssuggestions.moc"
