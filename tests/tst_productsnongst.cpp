/*
 * Drives the non-GST product page and its add and edit dialog against a fresh test database, and
 * checks the list, the messages and the stored rows. A test stores products, shows the page,
 * queues handlers in m_prompts->dialogs and then calls openProductDialog or clicks a button; the
 * handler gets the open dialog, fills it and returns its result. Product id 0 opens the dialog for
 * a new product, another id edits that row. Messages are recorded in m_prompts too, so a test can
 * read their kind, title and text afterwards.
 */
#include "masters/nongstproductmaster.h"
#include "masters/producttables.h"
#include "masters/productvocabulary.h"
#include "tst_productsfixture.h"

#include <QLabel>
#include <QSqlQuery>

using namespace productsfixture;

namespace {
const QString kTable = QStringLiteral("product_master_nongst");

// The values are the view's column numbers, so the order here has to follow the order of the
// columns on the page.
enum Column { Id, Code, Name, Category, Brand, Uom, Buy, Sell, Stock, Status };

QTableView *table(NonGstProductMaster &page)
{
    return page.findChild<QTableView *>("tableProduct");
}

// The labels share one object name and are told apart by their place in the list, so a comparison
// also checks their order.
QStringList cards(NonGstProductMaster &page)
{
    QStringList out;
    for (const QLabel *label : page.findChildren<QLabel *>("cardValue"))
        out << label->text();
    return out;
}

QPushButton *button(NonGstProductMaster &page, const char *name)
{
    return page.findChild<QPushButton *>(name);
}

// Ordered by id, so entries come back in the order they were written and can be compared with the
// built-in lists directly.
QStringList catalog(const TestDatabase &db, const QString &entryType)
{
    QStringList out;
    for (const QVariant &v : db.column("SELECT entry_value FROM business_product_catalog "
                                       "WHERE entry_type = ? ORDER BY id",
                                       {entryType}))
        out << v.toString();
    return out;
}
} // namespace

// Qt Test runs init before and cleanup after each test function, and for a function with a _data
// partner around each of its rows. No test sees another's products, catalog or prompts.
class ProductsNonGstTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsScopedSearchesAndColours();
    void oneClickOpensOneDialog();

    void firstOpeningSeedsTheCatalogOnce();
    void addDefaults();
    void addWritesProductAndCatalog();
    void nameSuggestionsAreOfferedOnce();
    void editChangesOnlyWhatWasTouched();
    void openingRefusals_data();
    void openingRefusals();
    void saveRefusals_data();
    void saveRefusals();
    void negativeStockIsRefusedOnAdd();
    void badgeFollowsTheSavedProfile();

private:
    // Both are owned by the test object: created in init and deleted in cleanup.
    TestDatabase *m_db = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
};

void ProductsNonGstTest::init()
{
    m_db = new TestDatabase;
    m_prompts = new ScriptedPrompts;
    // The spaces around the type are deliberate. Tests below expect "Grocery / Retail" in the
    // badge, the messages and the stored rows, so they also check that the page trims it.
    setCompany(*m_db, " Grocery / Retail ");
    QVERIFY(ensureNonGstProductTable());
}

void ProductsNonGstTest::cleanup()
{
    delete m_prompts;
    delete m_db;
}

void ProductsNonGstTest::listsScopedSearchesAndColours()
{
    // Stock equal to the alert level, a status in capitals and a trailing space in the business
    // type: the product must still be listed, count as low and show as active.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Sugar"}, {"uom", "Kgs"},
                               {"opening_stock", 3}, {"min_stock_alert", 3}, {"status", "ACTIVE"},
                               {"business_type", "Grocery / Retail "}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1002"}, {"product_name", "Milk"}, {"uom", "Ltrs"},
                               {"opening_stock", 40}, {"status", "Inactive"}, {"sale_price", 56},
                               {"business_type", "Grocery / Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1003"}, {"product_name", "Salt"}, {"uom", "Kgs"},
                               {"business_type", "Grocery / Retail"}});
    // Neither this product, which has no business type, nor the next one, which has another, may
    // appear in the list or in the counts.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1004"}, {"product_name", "Blank"}, {"uom", "Kgs"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1005"}, {"product_name", "Tablet"}, {"uom", "Kgs"},
                               {"business_type", "Pharmacy / Medical"}});

    NonGstProductMaster page;
    QCOMPARE(page.findChild<QLabel *>("businessProfileLabel")->text(), QString("Business Profile: Loading..."));
    page.show(); // the list is read when the page is shown
    // Newest first: Salt was added after Milk, and Milk after Sugar.
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Salt", "Milk", "Sugar"}));
    QCOMPARE(cards(page), QStringList({"3", "2", "1", "1"}));

    const int sugar = rowOfText(table(page), Name, "Sugar");
    // Sugar has 3 in stock and an alert level of 3, so reaching the level is already enough for
    // the low stock colour.
    QCOMPARE(viewCell(table(page), sugar, Stock).foreground().color().name(), QString("#d97706"));
    QCOMPARE(viewCell(table(page), sugar, Status).foreground().color().name(), QString("#059669"));
    const int milk = rowOfText(table(page), Name, "Milk");
    QCOMPARE(viewCell(table(page), milk, Stock).text(), QString("40"));
    QCOMPARE(viewCell(table(page), milk, Stock).foreground().color().name(), QString("#059669"));
    QVERIFY(viewCell(table(page), milk, Stock).font().bold());
    QCOMPARE(viewCell(table(page), milk, Status).foreground().color().name(), QString("#64748b"));
    QCOMPARE(viewCell(table(page), milk, Sell).text(), QString("₹ 56.00"));
    const int salt = rowOfText(table(page), Name, "Salt");
    // Salt was stored without an opening stock and gets a third colour, apart from the low and the
    // sufficient one.
    QCOMPARE(viewCell(table(page), salt, Stock).foreground().color().name(), QString("#dc2626"));

    auto *search = page.findChild<QLineEdit *>("txtSearchProduct");
    // Matches the unit "Kgs" in another letter case. The list shrinks to two rows while the cards
    // keep their figures, as they count the products of the business and not the search hits.
    QTest::keyClicks(search, "kgs");
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Salt", "Sugar"}));
    QCOMPARE(cards(page), QStringList({"3", "2", "1", "1"}));
    // A search of spaces counts as no search, so the three products are back.
    search->setText("   ");
    QCOMPARE(viewRowCount(table(page)), 3);
}

void ProductsNonGstTest::oneClickOpensOneDialog()
{
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Sugar"},
                               {"business_type", "Grocery / Retail"}});
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    // Nothing is selected yet, so the click must give one message and open no dialog.
    QTest::mouseClick(button(page, "btnEditProduct"), Qt::LeftButton);
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().title, QString("Edit Product"));
    QCOMPARE(m_prompts->last().text, QString("Please select a product first."));

    QStringList titles;
    // The handlers are used up in the order the dialogs open. If one click opened two dialogs, the
    // titles or the count at the end would differ.
    m_prompts->dialogs << [&](QDialog *d) { titles << d->windowTitle(); return int(QDialog::Rejected); }
                       << [&](QDialog *d) { titles << d->windowTitle(); return int(QDialog::Rejected); };
    QTest::mouseClick(button(page, "btnAddProduct"), Qt::LeftButton);
    // Edit works on the row of the current cell, whichever column that cell is in; here it is the
    // unit.
    setViewCurrentCell(table(page), 0, Uom);
    QTest::mouseClick(button(page, "btnEditProduct"), Qt::LeftButton);
    QCOMPARE(titles, QStringList({"Add Non-GST Product", "Edit Non-GST Product"}));
    QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), 2);
}

void ProductsNonGstTest::firstOpeningSeedsTheCatalogOnce()
{
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    page.openProductDialog(0);
    QCOMPARE(catalog(*m_db, "category"), builtInNonGstCategories("Grocery / Retail"));
    QCOMPARE(catalog(*m_db, "brand"), builtInNonGstBrands("Grocery / Retail"));
    // One text checks two things: the count must be 1, so the entries share one business type, and
    // that type must be the trimmed one.
    QCOMPARE(m_db->scalar("SELECT COUNT(DISTINCT business_type) || business_type FROM business_product_catalog"),
             QVariant("1Grocery / Retail"));

    // Entries the user removed stay removed while the catalog holds any.
    QVERIFY(m_db->exec("DELETE FROM business_product_catalog WHERE entry_type = 'category'"));
    page.openProductDialog(0);
    QCOMPARE(catalog(*m_db, "category"), QStringList());
}

void ProductsNonGstTest::addDefaults()
{
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [](QDialog *d) {
        // A failed QCOMPARE leaves its function with a plain return, which a handler that must
        // return an int cannot do. The inner lambda returns nothing and takes that return, and the
        // handler still gives the dialog its result.
        [&] {
            QCOMPARE(d->findChild<QLabel *>("dialogTitle")->text(), QString("Create Non-GST Product"));
            QCOMPARE(d->findChild<QLabel *>("profileBusiness")->text(),
                     QString("Business Profile: Grocery / Retail  •  Sharma Traders"));
            // The table is empty, so numbering starts at ITM-1001.
            QCOMPARE(field<QLineEdit>(d, "txtProductCode")->text(), QString("ITM-1001"));
            QVERIFY(field<QLineEdit>(d, "txtProductCode")->isReadOnly());
            QCOMPARE(field<QComboBox>(d, "cmbProductName")->currentText(), QString());
            QCOMPARE(field<QComboBox>(d, "cmbCategory")->currentText(), QString("General"));
            // Brands in catalog order, letter case ignored: the first one is shown.
            QCOMPARE(field<QComboBox>(d, "cmbBrand")->currentText(), QString("Amul"));
            QCOMPARE(comboItems(field<QComboBox>(d, "cmbUnit")),
                     QStringList({"Pcs", "Kgs", "Ltrs", "Box", "Mtrs", "Nos"}));
            QCOMPARE(field<QComboBox>(d, "cmbUnit")->currentText(), QString("Pcs"));
            QCOMPARE(numberText(d, "txtMinStockAlert"), QString("5.00"));
            QCOMPARE(field<QComboBox>(d, "cmbStatus")->currentText(), QString("Active"));
            QCOMPARE(field<QPushButton>(d, "saveButton")->text(), QString("Save Product"));
        }();
        return int(QDialog::Rejected);
    };
    // A dialog that was closed without saving makes openProductDialog return false.
    QVERIFY(!page.openProductDialog(0));
    QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), 1);
}

void ProductsNonGstTest::addWritesProductAndCatalog()
{
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Sugar"},
                               {"business_type", "Grocery / Retail"}});
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    // ITM-1001 is taken before the dialog opens and ITM-1002 while it is open, so the saved
    // product must get ITM-1003. A code fixed at opening would clash with the second row.
    m_prompts->dialogs << [this](QDialog *d) {
        // The code is drawn when Save is pressed, not when the dialog opened.
        addProduct(*m_db, kTable, {{"product_code", "ITM-1002"}, {"product_name", "Other"},
                                   {"business_type", "Grocery / Retail"}});
        // Name and category are typed with spaces around them, and the stored row below must hold
        // them trimmed.
        setText(d, "cmbProductName", " Jaggery ");
        setText(d, "cmbCategory", " Sweeteners ");
        setText(d, "cmbBrand", "Local Gur Co");
        setText(d, "cmbUnit", "Kgs");
        setNumber(d, "txtPurchasePrice", 40);
        setNumber(d, "txtSalePrice", 55.25);
        setNumber(d, "txtMrp", 60);
        setNumber(d, "txtOpeningStock", 12.5);
        setNumber(d, "txtMinStockAlert", 2);
        return clickSave(d);
    };
    QVERIFY(page.openProductDialog(0));

    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT product_code, product_name, category, brand, uom, purchase_price, sale_price, mrp, "
                   "opening_stock, min_stock_alert, status, business_type FROM product_master_nongst "
                   "WHERE product_name = 'Jaggery'"));
    QVERIFY(q.next());
    const QVariantList expected = {"ITM-1003", "Jaggery", "Sweeteners", "Local Gur Co", "Kgs", 40.0, 55.25,
                                   60.0, 12.5, 2.0, "Active", "Grocery / Retail"};
    // Compared as text, so a price matches whether the driver hands it back as a whole number or
    // as a double.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(q.value(i).toString(), expected.at(i).toString());
    QCOMPARE(m_prompts->last().title, QString("Product Added"));
    QCOMPARE(m_prompts->last().text,
             QString("Non-GST product added successfully.\n\nBusiness Type: Grocery / Retail"));
    // Neither entry was typed before, so saving a product must also add its new category and brand
    // to the catalog for later dialogs.
    QVERIFY(catalog(*m_db, "category").contains("Sweeteners"));
    QVERIFY(catalog(*m_db, "brand").contains("Local Gur Co"));
    // The list was read again after the save, and the newest product stands on top.
    QCOMPARE(columnTexts(table(page), Name).first(), QString("Jaggery"));
}

void ProductsNonGstTest::nameSuggestionsAreOfferedOnce()
{
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "basmati Rice"},
                               {"category", "Grocery"}, {"business_type", "Grocery / Retail"}});
    // The same name and category as the row above but for letter case and a trailing space, so
    // both must collapse into one suggestion.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1002"}, {"product_name", "Basmati rice "},
                               {"category", "grocery"}, {"business_type", "Grocery / Retail"}});
    // Belongs to another business, so its name must not be suggested here.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1003"}, {"product_name", "Atta"},
                               {"business_type", "Pharmacy / Medical"}});
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    QStringList names;
    QStringList categories;
    m_prompts->dialogs << [&](QDialog *d) {
        // The items are copied out while the dialog is open, as the checks run after it has
        // closed.
        names = comboItems(field<QComboBox>(d, "cmbProductName"));
        categories = comboItems(field<QComboBox>(d, "cmbCategory"));
        QTest::keyClicks(field<QComboBox>(d, "cmbProductName")->lineEdit(), "New Dal");
        return int(QDialog::Rejected);
    };
    page.openProductDialog(0);
    QCOMPARE(names.size(), 1);
    // Either spelling of the two rows may be the one that is kept, so letter case is left out of
    // the comparison.
    QVERIFY(names.first().compare("basmati rice", Qt::CaseInsensitive) == 0);
    QCOMPARE(categories.filter("grocery", Qt::CaseInsensitive), QStringList({"Grocery"}));
}

void ProductsNonGstTest::editChangesOnlyWhatWasTouched()
{
    // The row holds values that a new product would not get: negative stock and MRP, three
    // decimals, a unit and a status in small letters. Editing must open it as it is and not turn
    // it down for fields the user left alone.
    const int id = addProduct(*m_db, kTable,
        {{"product_code", "ITM-1001"}, {"product_name", " Sugar "}, {"category", "Grocery "}, {"brand", "Local"},
         {"uom", "kgs"}, {"purchase_price", 38}, {"sale_price", 42}, {"mrp", -5},
         {"opening_stock", -2}, {"min_stock_alert", 1.125}, {"status", "inactive"},
         {"business_type", "Grocery / Retail"}});
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [](QDialog *d) {
        [&] {
            QCOMPARE(field<QComboBox>(d, "cmbStatus")->currentText(), QString("Inactive"));
            QCOMPARE(field<QComboBox>(d, "cmbProductName")->currentText(), QString("Sugar"));
            // The category is shown with its trailing space, though the name is shown trimmed; the
            // space goes when the row is saved.
            QCOMPARE(field<QComboBox>(d, "cmbCategory")->currentText(), QString("Grocery "));
            QCOMPARE(numberText(d, "txtOpeningStock"), QString("-2.00"));
            QCOMPARE(field<QComboBox>(d, "cmbUnit")->currentText(), QString("kgs"));
            QCOMPARE(field<QPushButton>(d, "saveButton")->text(), QString("Update Product"));
        }();
        setNumber(d, "txtSalePrice", 44);
        return clickSave(d);
    };
    QVERIFY(page.openProductDialog(id));
    // The sale price is the one figure that changed, from 42 to 44. The alert level must still be
    // 1.125, which a trip through a field with two decimals would have rounded. The table has one
    // row, so no WHERE is needed, and a null in one of the columns would turn the whole text null.
    QCOMPARE(m_db->scalar("SELECT product_code || '|' || sale_price || '|' || opening_stock || '|' || "
                          "min_stock_alert || '|' || mrp || '|' || LOWER(status) || '|' || category "
                          "|| '|' || uom FROM product_master_nongst"),
             QVariant("ITM-1001|44.0|-2.0|1.125|-5.0|inactive|Grocery|kgs"));
    QCOMPARE(m_prompts->last().title, QString("Product Updated"));
    QCOMPARE(m_prompts->last().text,
             QString("Non-GST product updated successfully.\n\nBusiness Type: Grocery / Retail"));
}

void ProductsNonGstTest::openingRefusals_data()
{
    QTest::addColumn<QString>("companyType");
    QTest::addColumn<QString>("productType");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // A business type of spaces counts as not set, and this is reported although the product
    // itself exists.
    QTest::newRow("no business type") << "  " << "Grocery / Retail" << 1 << "Company Profile Required"
        << "Please set the Business Type in Company Profile first.";
    QTest::newRow("another business") << "Grocery / Retail" << "Pharmacy / Medical" << 1
        << "Product Belongs To Another Business"
        << "This product belongs to:\n\nPharmacy / Medical\n\nCurrent Company Profile:\nGrocery / Retail\n\n"
           "This product cannot be edited here.";
    // The table holds one product, with id 1, so 99 stands for a row that was deleted after the
    // list was read.
    QTest::newRow("deleted meanwhile") << "Grocery / Retail" << "Grocery / Retail" << 99
        << "Product Not Found" << "The selected product no longer exists.";
}

void ProductsNonGstTest::openingRefusals()
{
    QFETCH(QString, companyType);
    QFETCH(QString, productType);
    QFETCH(int, productId);
    QFETCH(QString, title);
    QFETCH(QString, text);

    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Sugar"},
                               {"business_type", productType}});
    // Replaces the profile written by init, and has to come before the page is shown and reads it.
    setCompany(*m_db, companyType);
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    QVERIFY(!page.openProductDialog(productId));
    // The warning is the one prompt recorded, so no dialog was opened before or after it.
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
}

void ProductsNonGstTest::saveRefusals_data()
{
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("otherCode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("blank name") << "Grocery / Retail" << "" << "   " << "Validation"
        << "Product Name is required.";
    // The dialog opens for a type that differs in letter case, but the update does not accept the
    // row. The refusal therefore comes at Save and not at opening.
    QTest::newRow("type differs in case") << "GROCERY / RETAIL" << "" << "Sugar" << "Update Not Completed"
        << "The product could not be updated.\n\nIt may belong to another Business Profile.";
    // The other product's code differs from ITM-1001 in letter case alone and must still count as
    // the same code.
    QTest::newRow("code taken in other case") << "Grocery / Retail" << "itm-1001" << "Sugar"
        << "Duplicate Product Code" << "Product Code / SKU already exists.";
}

void ProductsNonGstTest::saveRefusals()
{
    QFETCH(QString, storedType);
    QFETCH(QString, otherCode);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const int id = addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Sugar"},
                                              {"sale_price", 10}, {"business_type", storedType}});
    // An empty code means the row of test data needs no second product.
    if (!otherCode.isEmpty())
        addProduct(*m_db, kTable, {{"product_code", otherCode}, {"product_name", "Old"},
                                   {"business_type", "Grocery / Retail"}});
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [&](QDialog *d) {
        setText(d, "cmbProductName", name);
        setNumber(d, "txtSalePrice", 99);
        const int result = clickSave(d);
        [&] {
            // The dialog stays open with what was typed.
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(numberText(d, "txtSalePrice"), QString("99.00"));
        }();
        return result;
    };
    QVERIFY(!page.openProductDialog(id));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
    // The product was stored at 10 and 99 was typed, so 10 shows that nothing was written.
    QCOMPARE(m_db->scalar("SELECT sale_price FROM product_master_nongst WHERE id = ?", {id}).toDouble(), 10.0);
}

void ProductsNonGstTest::negativeStockIsRefusedOnAdd()
{
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [this](QDialog *d) {
        setText(d, "cmbProductName", "Sugar");
        // A new product may not start below zero, whereas editing keeps a negative stock that is
        // already stored.
        setNumber(d, "txtOpeningStock", "-5");
        const int result = clickSave(d);
        [&] {
            QCOMPARE(result, int(QDialog::Rejected));
            // Checked inside the handler, while the dialog is still open, so the warning is known
            // to come from pressing Save.
            QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
            QCOMPARE(m_prompts->last().title, QString("Validation"));
            QCOMPARE(m_prompts->last().text, QString("Please enter a valid opening stock (0 to 999999999.999)."));
        }();
        return result;
    };
    QVERIFY(!page.openProductDialog(0));
    QCOMPARE(m_db->count("product_master_nongst"), 0);
}

void ProductsNonGstTest::badgeFollowsTheSavedProfile()
{
    NonGstProductMaster page;
    page.show(); // the list is read when the page is shown
    auto *badge = page.findChild<QLabel *>("businessProfileLabel");
    page.show();
    QCOMPARE(badge->text(), QString("Business Profile: Grocery / Retail  •  Sharma Traders"));
    // The page has to be hidden first: show on a visible widget sends no show event, and the badge
    // would not be read again.
    page.hide();
    // The profile is saved with another business type while the page is away.
    setCompany(*m_db, "Pharmacy / Medical", "  ");
    page.show();
    QCOMPARE(badge->text(), QString("Business Profile: Pharmacy / Medical"));
    page.hide();
    // A null business type must read as "Not set", not leave the former type in the badge.
    setCompany(*m_db, QVariant(), "");
    page.show();
    QCOMPARE(badge->text(), QString("Business Profile: Not set"));
}

QTEST_MAIN(ProductsNonGstTest)
#include "tst_productsnongst.moc"
