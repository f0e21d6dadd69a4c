/*
 * Drives a real purchase page against a test database, with scripted prompts standing in for
 * message boxes, and checks what the page shows, asks and stores. A test usually seeds suppliers
 * and products first, then shows the page, works its widgets by object name and reads back
 * widgets, prompts and tables. The database, the prompts and the page are members shared by the
 * helpers and renewed for each run. The page must be shown before any helper looks up a widget.
 * Picking an entry sends the picker a focus event first, because the page fills its lists only
 * when a picker is reached.
 */
#include "purchasefixture.h"
#include "purchases/purchaseentry.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Qt Test runs each private slot as a test, apart from init and cleanup, which go around every
// run, and the _data slots, which supply rows to the slot of the same name. The helpers stand
// under plain private so that they are not run as tests.
class PurchaseEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void totalsFollowTheSupplierState_data();
    void totalsFollowTheSupplierState();
    void saveCreditPurchase();
    void typedDuplicateGetsNewNumber();
    void failedVoucherCheckIsNoDuplicate();
    void removeButtonShowsItsWholeText();
    void typedFiguresReadStrictly_data();
    void typedFiguresReadStrictly();
    void lineStaysBelow100Crore_data();
    void lineStaysBelow100Crore();
    void slabChosenForRatelessProductIsStored();
    void slabFollowsProductRate_data();
    void slabFollowsProductRate();
    void removeRenumbersAndRecomputes();
    void listsAndAddButton();
    void reachingAPickerReadsItsList_data();
    void reachingAPickerReadsItsList();

private:
    // Finds a child of the page by object name and type. It returns null when either does not
    // match, and callers use the result unchecked, so a renamed widget crashes the test instead of
    // failing it.
    template<typename T> T *w(const char *name) { return m_page->findChild<T *>(QLatin1String(name)); }
    void showPage();
    // Focus on a picker, which reads its list, and an entry picked.
    QComboBox *reach(const char *picker);
    void pick(const char *picker, int id);
    void selectSupplier(int id);
    void addToCart(int productId, const QString &qty, const QString &rate = QString());
    QStringList totals();

    // Members are destroyed in reverse order, so the page, declared last, goes before the prompts
    // and the database even without cleanup.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<PurchaseEntry> m_page;
};

// Runs before each data row as well as before each plain test, so no row sees another's records.
// The page is not made here because tests add their own records before showing it. The company
// GSTIN starts with 21, the state that supplier GSTINs are compared with.
void PurchaseEntryTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    setCompanyGstin(*m_db, "21AAAAA0000A1Z5");
}

// The page goes first, while the database and prompts it was working with still exist.
void PurchaseEntryTest::cleanup()
{
    m_page.reset();
    m_prompts.reset();
    m_db.reset();
}

void PurchaseEntryTest::showPage()
{
    m_page = std::make_unique<PurchaseEntry>();
    m_page->show();
}

// Sends the focus event straight to the combo box, so the result does not depend on the window
// being active on the desktop. The event is handled before sendEvent returns, so the list is
// filled when the caller gets the combo.
QComboBox *PurchaseEntryTest::reach(const char *picker)
{
    auto *combo = w<QComboBox>(picker);
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(combo, &focus);
    return combo;
}

// Chooses by the stored id and not by row, so it does not depend on how the list is sorted.
void PurchaseEntryTest::pick(const char *picker, int id)
{
    QComboBox *combo = reach(picker);
    const int index = combo->findData(id);
    // Index 0 is the placeholder and -1 means not found, so a real entry lies above 0. A failure
    // here leaves only this helper: the calling test is marked as failed but runs on.
    QVERIFY(index > 0);
    combo->setCurrentIndex(index);
}

void PurchaseEntryTest::selectSupplier(int id)
{
    pick("cmbSupplier", id);
}

// The product is picked first because picking fills in its own rate, which would overwrite one
// typed earlier. An empty rate therefore means the product's purchase rate is used.
void PurchaseEntryTest::addToCart(int productId, const QString &qty, const QString &rate)
{
    pick("cmbProduct", productId);
    w<QLineEdit>("txtQty")->setText(qty);
    if (!rate.isEmpty())
        w<QLineEdit>("txtRate")->setText(rate);
    // click() does nothing on a disabled button, so this check makes refused input show up here
    // and not later as a missing cart row.
    QVERIFY(w<QPushButton>("btnAddProduct")->isEnabled());
    w<QPushButton>("btnAddProduct")->click();
}

// Returns the displayed texts in a fixed order: subtotal, CGST, SGST, IGST, grand total. Callers
// compare whole lists or slice by position, so the order must stay.
QStringList PurchaseEntryTest::totals()
{
    QStringList out;
    for (const char *name : {"txtSubTotal", "txtCGST", "txtSGST", "txtIGST", "txtGrand"})
        out << w<QLineEdit>(name)->text();
    return out;
}

// Each row buys 2 pieces at 50.00 with 18% GST. Only the supplier's state and the tax type vary,
// so the tax is either split into CGST and SGST or charged whole as IGST.
void PurchaseEntryTest::totalsFollowTheSupplierState_data()
{
    QTest::addColumn<QString>("supplierGstin");
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("same state") << "21ABCDE1234F1Z5" << "Exclusive"
                                << QStringList{"100.00", "9.00", "9.00", "0.00", "118.00"};
    // Leading blanks and lower case must not hide the state code 21.
    QTest::newRow("same state, blanks and lower case") << "  21abcde1234f1z5" << "Exclusive"
                                                       << QStringList{"100.00", "9.00", "9.00", "0.00", "118.00"};
    // A supplier without a GSTIN is taxed as one from the company's own state.
    QTest::newRow("unregistered") << "" << "Exclusive" << QStringList{"100.00", "9.00", "9.00", "0.00", "118.00"};
    QTest::newRow("inter-state") << "27ABCDE1234F1Z5" << "Exclusive"
                                 << QStringList{"100.00", "0.00", "0.00", "18.00", "118.00"};
    // 100 / 1.18 is 84.7458, and 9% of that rounds to 7.63 for each head. The subtotal is what
    // remains, 100.00 - 15.26 = 84.74, so the parts add up to the price paid.
    QTest::newRow("same state inclusive") << "21ABCDE1234F1Z5" << "Inclusive"
                                          << QStringList{"84.74", "7.63", "7.63", "0.00", "100.00"};
    // With a single head only one amount is rounded: 84.7458 gives 84.75 and leaves 15.25. That is
    // why the subtotal is a paisa higher than in the same-state row.
    QTest::newRow("inter-state inclusive") << "27ABCDE1234F1Z5" << "Inclusive"
                                           << QStringList{"84.75", "0.00", "0.00", "15.25", "100.00"};
}

void PurchaseEntryTest::totalsFollowTheSupplierState()
{
    QFETCH(QString, supplierGstin);
    QFETCH(QString, taxType);
    QFETCH(QStringList, expected);
    const int supplier = addSupplier(*m_db, "Mehta", supplierGstin);
    const int product = addProduct(*m_db, "Rice", 18.0, taxType, 50.0);
    showPage();
    addToCart(product, "2");

    auto *cart = w<QTableWidget>("tableCart");
    QCOMPARE(cart->rowCount(), 1);
    QCOMPARE(cart->item(0, 7)->text(), QString("50.00"));
    QCOMPARE(cart->item(0, 8)->text(), QString("18% • %1").arg(taxType));
    QCOMPARE(cart->item(0, 9)->text(), QString("100.00"));
    // Within the state each head is half the rate on the taxable value (84.74
    // of the inclusive 100.00), to the paisa.
    const bool exclusive = taxType == "Exclusive";
    QCOMPARE(totals().mid(1, 3),
             QStringList({exclusive ? "9.00" : "7.63", exclusive ? "9.00" : "7.63", "0.00"}));
    // No supplier chosen counts as same-state; choosing one applies its state.
    selectSupplier(supplier);
    QCOMPARE(totals(), expected);
}

// Follows one credit bill from entry to storage. Ten pieces at 50.00 make 500.00, and 12% adds
// 60.00, all of it IGST because the supplier's GSTIN starts with 27.
void PurchaseEntryTest::saveCreditPurchase()
{
    setCompanyGstin(*m_db, "21AAAAA0000A1Z5");
    const int supplier = addSupplier(*m_db, "Mehta", "27BBBBB1111B1Z5", 200.0);
    const int product = addProduct(*m_db, "Rice", 12.0, "Exclusive", 50.0, 4.0);
    // The next number follows the highest in the series, whatever the case of its letter or its
    // padding: m7 counts as 7, so the page offers M008.
    QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no) VALUES ('M001'), ('M002'), ('m7')"));
    showPage();
    QCOMPARE(w<QLineEdit>("txtInvoiceNo")->text(), QString("M008"));
    selectSupplier(supplier);
    QCOMPARE(w<QLabel>("lblSupplierBalance")->text(), QString("₹ 200.00"));
    w<QComboBox>("cmbPayMethod")->setCurrentText("Credit (Udhaar)");
    addToCart(product, "10");
    QCOMPARE(totals(), QStringList({"500.00", "0.00", "0.00", "60.00", "560.00"}));
    QVERIFY(w<QPushButton>("btnSubmit")->isEnabled());
    w<QPushButton>("btnSubmit")->click();

    QCOMPARE(m_prompts->last().title, QString("Purchase Saved"));
    // On credit nothing is paid now, so the whole 560.00 is due.
    QCOMPARE(m_prompts->last().text,
             QString("Purchase Voucher Saved Successfully!\n\nPurchase Total: ₹ 560.00\nPaid Now: ₹ 0.00\n"
                     "Balance Due: ₹ 560.00\nPayment Mode: Credit (Udhaar)\n\nInventory stock has been increased."));
    QCOMPARE(m_db->scalar("SELECT total_amount FROM purchase_ledgers WHERE invoice_no = 'M008'").toDouble(), 560.0);
    QCOMPARE(m_db->scalar("SELECT gst_amount FROM purchase_items_history WHERE invoice_no = 'M008'").toDouble(), 60.0);
    // The stock rises from 4 to 14 by the ten pieces bought, and the supplier's balance from
    // 200.00 to 760.00 by the unpaid total.
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 14.0);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers").toDouble(), 760.0);

    // Ready for the next bill; supplier and method stay.
    QCOMPARE(w<QTableWidget>("tableCart")->rowCount(), 0);
    QCOMPARE(w<QLineEdit>("txtInvoiceNo")->text(), QString("M009"));
    QCOMPARE(totals(), QStringList({"0.00", "0.00", "0.00", "0.00", "0.00"}));
    QCOMPARE(w<QLabel>("lblSupplierBalance")->text(), QString("₹ 760.00"));
    QCOMPARE(w<QComboBox>("cmbSupplier")->currentData().toInt(), supplier);
    QCOMPARE(w<QComboBox>("cmbPayMethod")->currentText(), QString("Credit (Udhaar)"));
    // An empty cart cannot be submitted, even with a supplier and a payment method still chosen.
    QVERIFY(!w<QPushButton>("btnSubmit")->isEnabled());
}

// A number typed by the user that is already taken is replaced, but the bill is not saved under
// the new number until the user submits again.
void PurchaseEntryTest::typedDuplicateGetsNewNumber()
{
    const int supplier = addSupplier(*m_db, "Mehta");
    const int product = addProduct(*m_db, "Rice", 5.0, "Exclusive", 10.0);
    addBill(*m_db, "SB-9", supplier, "2025-05-01", 10, 10);
    addBill(*m_db, "M004", supplier, "2025-05-01", 10, 10);
    showPage();
    selectSupplier(supplier);
    w<QLineEdit>("txtInvoiceNo")->setText("SB-9");
    addToCart(product, "1");
    w<QPushButton>("btnSubmit")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QString("Duplicate Voucher No"));
    QCOMPARE(m_prompts->last().text,
             QString("Purchase voucher number SB-9 already exists.\n\nA new number will be generated."));
    // The new number continues from M004. SB-9 lies outside the M series and does not push it to
    // 10.
    QCOMPARE(w<QLineEdit>("txtInvoiceNo")->text(), QString("M005"));
    QCOMPARE(m_db->count("purchase_ledgers"), 2);
    // The cart survives the refusal, so the second click saves the same line: 10.00 plus 5% is
    // 10.50.
    QCOMPARE(w<QTableWidget>("tableCart")->rowCount(), 1);

    w<QPushButton>("btnSubmit")->click();
    QCOMPARE(m_prompts->last().title, QString("Purchase Saved"));
    QCOMPARE(m_db->scalar("SELECT total_amount FROM purchase_ledgers WHERE invoice_no = 'M005'").toDouble(), 10.5);
}

void PurchaseEntryTest::failedVoucherCheckIsNoDuplicate()
{
    const int supplier = addSupplier(*m_db, "Mehta");
    const int product = addProduct(*m_db, "Rice", 5.0, "Exclusive", 10.0, 5.0);
    showPage();
    selectSupplier(supplier);
    w<QLineEdit>("txtInvoiceNo")->setText("SB-9");
    addToCart(product, "1");
    // Done only after the page has opened and the line is in the cart, so the submit is the step
    // that meets the missing table.
    QVERIFY(m_db->exec("ALTER TABLE purchase_ledgers RENAME TO purchase_ledgers_old"));
    w<QPushButton>("btnSubmit")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QString("Database Error"));
    QVERIFY2(m_prompts->last().text.contains("no such table"), qPrintable(m_prompts->last().text));
    QVERIFY(!m_prompts->sawTitle("Duplicate Voucher No"));
    // The typed number stays; nothing was written.
    QCOMPARE(w<QLineEdit>("txtInvoiceNo")->text(), QString("SB-9"));
    QCOMPARE(w<QTableWidget>("tableCart")->rowCount(), 1);
    // Counted under the table's new name, since the old one no longer exists.
    QCOMPARE(m_db->count("purchase_ledgers_old"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 5.0);
}

void PurchaseEntryTest::removeButtonShowsItsWholeText()
{
    const int product = addProduct(*m_db, "Rice", 5.0, "Exclusive", 10.0, 5.0);
    showPage();
    m_page->resize(1366, 768);
    addToCart(product, "1");
    auto *table = w<QTableWidget>("tableCart");
    // Column 10 holds a button as a cell widget and not as an item, so it is reached through
    // cellWidget.
    auto *remove = qobject_cast<QPushButton *>(table->cellWidget(0, 10));
    QVERIFY(remove);
    QCOMPARE(remove->text(), QString("Remove"));
    QVERIFY(table->columnWidth(10) >= remove->sizeHint().width());
    QVERIFY(table->rowHeight(0) >= remove->sizeHint().height());
    // The table lays out its cell widgets while events are processed, so the button may not have
    // its final width yet. QTRY_VERIFY keeps the event loop running until it does or time runs
    // out.
    QTRY_VERIFY(remove->width() >= remove->sizeHint().width());
    QVERIFY(remove->height() >= remove->sizeHint().height());
}

void PurchaseEntryTest::typedFiguresReadStrictly_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    // 1e308 is still a finite double, so a check for infinity alone would let it through.
    QTest::newRow("endless rate") << "1" << "1e308";
    // A grouped figure is refused outright, and read neither as 1200 nor as 1.
    QTest::newRow("grouped rate") << "1" << "1,200";
    // The limit itself is already too much: a rate must stay below 1,000,000,000.
    QTest::newRow("100 crore rate") << "1" << "1000000000";
    // Rounded to the paisa this is 0.00, which does not count as a rate.
    QTest::newRow("rate below a paisa") << "1" << "0.004";
    QTest::newRow("grouped quantity") << "1,200" << "10";
    QTest::newRow("part of a piece") << "2.5" << "10";
}

void PurchaseEntryTest::typedFiguresReadStrictly()
{
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    const int supplier = addSupplier(*m_db, "Mehta");
    const int product = addProduct(*m_db, "Rice", 5.0, "Exclusive", 10.0, 5.0);
    showPage();
    selectSupplier(supplier);
    pick("cmbProduct", product);
    w<QLineEdit>("txtQty")->setText(qty);
    w<QLineEdit>("txtRate")->setText(rate);
    auto *add = w<QPushButton>("btnAddProduct");
    QVERIFY(!add->isEnabled());
    QCOMPARE(add->toolTip(), QString("Select a product and enter Quantity and Purchase Rate"));
    // Clicking a disabled button has no effect, so this and the submit below confirm that nothing
    // reaches the cart, the tables or the prompts.
    add->click();
    QCOMPARE(w<QTableWidget>("tableCart")->rowCount(), 0);
    QVERIFY(!w<QPushButton>("btnSubmit")->isEnabled());
    w<QPushButton>("btnSubmit")->click();
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM purchase_ledgers").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 5.0);
    QVERIFY(m_prompts->seen.isEmpty());
}

void PurchaseEntryTest::lineStaysBelow100Crore_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("shown"); // the refused line's total; empty: put in the cart
    // 2 x 476190476.19 is 952380952.38. Each 2.5% head rounds to 23809523.81, and the sum is
    // exactly 1000000000.00, which is refused because the limit is exclusive.
    QTest::newRow("two at half with GST") << "2" << "476190476.19" << "1,00,00,00,000.00";
    QTest::newRow("one whose GST reaches it") << "1" << "952380952.38" << "1,00,00,00,000.00";
    // Each 2.5% head of 99,99,99,999 comes to 2,49,99,999.975, rounded to .98.
    QTest::newRow("rate of 99 crore with GST") << "1" << "999999999" << "1,04,99,99,998.96";
    // The heads still round to 23809523.81 each, so the line comes to 999999999.99, the largest
    // total accepted.
    QTest::newRow("a paisa below with GST") << "1" << "952380952.37" << "";
}

// A line of the cart, its GST included, stays below ₹ 100 crore as a typed
// amount does: a larger one is refused with its total and never listed.
void PurchaseEntryTest::lineStaysBelow100Crore()
{
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, shown);
    const int supplier = addSupplier(*m_db, "Mehta");
    const int product = addProduct(*m_db, "Rice", 5.0, "Exclusive", 10.0, 5.0);
    showPage();
    selectSupplier(supplier);
    // The rate alone is within its limit, so the button is enabled. The line is refused only after
    // the click, once its GST has been added.
    addToCart(product, qty, rate);
    if (shown.isEmpty()) {
        QCOMPARE(w<QTableWidget>("tableCart")->rowCount(), 1);
        // The total field shows plain digits, while the prompt groups them in lakhs and crores.
        QCOMPARE(w<QLineEdit>("txtGrand")->text(), QString("999999999.99"));
        QVERIFY(m_prompts->seen.isEmpty());
        return;
    }
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    QCOMPARE(m_prompts->last().title, QString("Amount Too Large"));
    QCOMPARE(m_prompts->last().text,
             QString("The line comes to \u20B9 %1: a line must stay below \u20B9 100 crore.").arg(shown));
    QCOMPARE(w<QTableWidget>("tableCart")->rowCount(), 0);
    QCOMPARE(w<QLineEdit>("txtGrand")->text(), QString("0.00"));
    QVERIFY(!w<QPushButton>("btnSubmit")->isEnabled());
}

// A product without a rate of its own takes the slab the user picked, and the
// voucher stores exactly what the page showed.
void PurchaseEntryTest::slabChosenForRatelessProductIsStored()
{
    const int supplier = addSupplier(*m_db, "Mehta", QString(), 0.0);
    const int product = addProduct(*m_db, "Salt", 0.0, "Exclusive", 50.0);
    showPage();
    selectSupplier(supplier);
    w<QComboBox>("cmbPayMethod")->setCurrentText("Credit (Udhaar)");
    // The steps of addToCart are written out here because the slab must be changed between picking
    // the product, which sets it to 0%, and adding the line.
    pick("cmbProduct", product);
    QCOMPARE(w<QComboBox>("cmbGstType")->currentText(), QString("0%"));
    w<QComboBox>("cmbGstType")->setCurrentText("18%");
    w<QLineEdit>("txtQty")->setText("2");
    w<QPushButton>("btnAddProduct")->click();
    QCOMPARE(w<QTableWidget>("tableCart")->item(0, 8)->text(), QString("18% • Exclusive"));
    QCOMPARE(totals(), QStringList({"100.00", "9.00", "9.00", "0.00", "118.00"}));

    // Changing the master after the line was added changes nothing of the line.
    QVERIFY(m_db->exec("UPDATE product_master SET gst_rate = 5, tax_type = 'Inclusive'"));
    w<QPushButton>("btnSubmit")->click();
    QCOMPARE(m_prompts->last().title, QString("Purchase Saved"));
    QCOMPARE(m_db->scalar("SELECT total_amount FROM purchase_ledgers").toDouble(), 118.0);
    QCOMPARE(m_db->scalar("SELECT gst_rate FROM purchase_items_history").toDouble(), 18.0);
    QCOMPARE(m_db->scalar("SELECT tax_type FROM purchase_items_history").toString(), QString("Exclusive"));
    // 100.00 taxable plus 18.00 GST. The stored parts must add up to the total in the ledger and
    // in the supplier's balance.
    QCOMPARE(m_db->scalar("SELECT taxable_amount + gst_amount FROM purchase_items_history").toDouble(), 118.0);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers").toDouble(), 118.0);
}

void PurchaseEntryTest::slabFollowsProductRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("slab");
    QTest::newRow("18") << 18.0 << "18%";
    QTest::newRow("2 reads as 12%") << 2.0 << "12%";
    QTest::newRow("3 leaves the slab") << 3.0 << "28%";
}

void PurchaseEntryTest::slabFollowsProductRate()
{
    QFETCH(double, rate);
    QFETCH(QString, slab);
    const int product = addProduct(*m_db, "Item", rate, "Exclusive", 12.5);
    showPage();
    // Starting from 28% makes each outcome telling: 18% and 12% can only come from the pick, while
    // a remaining 28% shows that the pick left the slab alone.
    w<QComboBox>("cmbGstType")->setCurrentText("28%");
    pick("cmbProduct", product);
    QCOMPARE(w<QComboBox>("cmbGstType")->currentText(), slab);
    QCOMPARE(w<QLineEdit>("txtRate")->text(), QString("12.50"));
    // The test passes neither brand nor HSN code, so both values come from the fixture's product
    // record.
    QCOMPARE(w<QLineEdit>("txtBrand")->text(), QString("Brand"));
    QCOMPARE(w<QLineEdit>("txtHsnCode")->text(), QString("1234"));
}

void PurchaseEntryTest::removeRenumbersAndRecomputes()
{
    const int a = addProduct(*m_db, "A", 0.0, "Exclusive", 10.0);
    const int b = addProduct(*m_db, "B", 0.0, "Exclusive", 20.0);
    const int c = addProduct(*m_db, "C", 0.0, "Exclusive", 30.0);
    showPage();
    addToCart(a, "1");
    addToCart(b, "1");
    addToCart(c, "1");
    QCOMPARE(w<QLineEdit>("txtGrand")->text(), QString("60.00"));
    auto *cart = w<QTableWidget>("tableCart");
    // Removing the middle row tests both effects: C must move up and become number 2, and the
    // total must drop by B's 20.00.
    qobject_cast<QPushButton *>(cart->cellWidget(1, 10))->click();
    QCOMPARE(cart->rowCount(), 2);
    QCOMPARE(cart->item(0, 0)->text(), QString("1"));
    QCOMPARE(cart->item(1, 0)->text(), QString("2"));
    QCOMPARE(cart->item(1, 1)->text(), QString("C"));
    QCOMPARE(w<QLineEdit>("txtGrand")->text(), QString("40.00"));
}

void PurchaseEntryTest::listsAndAddButton()
{
    addProduct(*m_db, "Active one", 5.0);
    addProduct(*m_db, "Inactive one", 5.0, "Exclusive", 0, 0, "Inactive");
    // A null QVariant stores no status at all. Such a product is still offered, unlike one marked
    // Inactive.
    const int nullStatus = addProduct(*m_db, "No status", 5.0, "Exclusive", 0, 0, QVariant());
    // A different business type must not keep a product off the list.
    QVERIFY(m_db->exec("UPDATE product_master SET business_type = 'Pharmacy' WHERE product_name = 'Active one'"));
    addSupplier(*m_db, "beta");
    addSupplier(*m_db, "Alpha");
    showPage();
    // The show reads neither list: the first screen shows neither.
    auto *products = w<QComboBox>("cmbProduct");
    auto *suppliers = w<QComboBox>("cmbSupplier");
    QCOMPARE(products->count(), 1);
    QCOMPARE(suppliers->count(), 1);
    reach("cmbProduct");
    reach("cmbSupplier");
    QStringList names;
    for (int i = 0; i < products->count(); ++i)
        names << products->itemText(i);
    QCOMPARE(names, QStringList({"-- Select Product --", "Active one", "No status"}));
    // beta was added first, so this order shows that the list is sorted by name and not by entry.
    QCOMPARE(suppliers->itemText(1), QString("Alpha"));
    QCOMPARE(suppliers->itemText(2), QString("beta"));

    products->setCurrentIndex(products->findData(nullStatus));
    auto *add = w<QPushButton>("btnAddProduct");
    // The quantity must be a whole number above zero for this product.
    for (const QString &qty : {"2.5", "abc", "0", ""}) {
        w<QLineEdit>("txtQty")->setText(qty);
        QVERIFY2(!add->isEnabled(), qPrintable(qty));
    }
    w<QLineEdit>("txtQty")->setText("3");
    // QString's number parsing accepts the words inf and nan, and 1e999 overflows a double, so the
    // page has to turn these down itself.
    for (const QString &rate : {"inf", "nan", "1e999"}) {
        w<QLineEdit>("txtRate")->setText(rate);
        QVERIFY2(!add->isEnabled(), qPrintable(rate));
        add->click();
        QCOMPARE(w<QTableWidget>("tableCart")->rowCount(), 0);
    }
    // A rate is read to the paisa: 0.004 is no rate at all.
    w<QLineEdit>("txtRate")->setText("0.004");
    QVERIFY(!add->isEnabled());
    // Half a paisa rounds up to 0.01, the smallest rate that can be added.
    w<QLineEdit>("txtRate")->setText("0.005");
    QVERIFY(add->isEnabled());
    add->click();
    QCOMPARE(w<QTableWidget>("tableCart")->item(0, 7)->text(), QString("0.01"));

    // A hidden page holds only the placeholders; after a show, reaching
    // reads the lists again; the supplier and product are asked for anew and
    // the cart stays.
    m_page->hide();
    QCOMPARE(products->count(), 1);
    QCOMPARE(suppliers->count(), 1);
    addSupplier(*m_db, "Gamma");
    m_page->show();
    QCOMPARE(products->count(), 1);
    QCOMPARE(suppliers->count(), 1);
    reach("cmbProduct");
    reach("cmbSupplier");
    // The placeholder and the two products that are not inactive. The supplier list has four
    // entries because Gamma, added while the page was hidden, is now read as well.
    QCOMPARE(products->count(), 3);
    QCOMPARE(products->currentIndex(), 0);
    QCOMPARE(suppliers->count(), 4);
    QCOMPARE(suppliers->currentIndex(), 0);
    QCOMPARE(w<QTableWidget>("tableCart")->rowCount(), 1);
}

// Each picker is reached by focus, click, key and wheel. A key or wheel step can land on index 1
// only if the list was filled before the combo handled the event, since an unread list has nothing
// below its placeholder.
void PurchaseEntryTest::reachingAPickerReadsItsList_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index"); // where the picker stands once the event is handled

    QTest::newRow("supplier: focus") << "cmbSupplier" << int(QEvent::FocusIn) << 0;
    QTest::newRow("supplier: click") << "cmbSupplier" << int(QEvent::MouseButtonPress) << 0;
    QTest::newRow("supplier: key down") << "cmbSupplier" << int(QEvent::KeyPress) << 1;
    QTest::newRow("supplier: wheel down") << "cmbSupplier" << int(QEvent::Wheel) << 1;
    QTest::newRow("product: focus") << "cmbProduct" << int(QEvent::FocusIn) << 0;
    QTest::newRow("product: click") << "cmbProduct" << int(QEvent::MouseButtonPress) << 0;
    QTest::newRow("product: key down") << "cmbProduct" << int(QEvent::KeyPress) << 1;
    QTest::newRow("product: wheel down") << "cmbProduct" << int(QEvent::Wheel) << 1;
}

void PurchaseEntryTest::reachingAPickerReadsItsList()
{
    QFETCH(QString, picker);
    QFETCH(int, kind);
    QFETCH(int, index);
    addSupplier(*m_db, "Alpha", QString(), 250.0);
    addSupplier(*m_db, "Beta");
    addProduct(*m_db, "Dal", 5.0, "Exclusive", 40.0);
    addProduct(*m_db, "Rice", 5.0, "Exclusive", 30.0);
    showPage();
    // Typed before the product list is read, and kept while nothing is picked.
    w<QLineEdit>("txtRate")->setText("7.50");
    QComboBox *c = w<QComboBox>(qPrintable(picker));
    // The picker left alone, which must still hold only its placeholder at the end.
    QComboBox *other = w<QComboBox>(picker == QLatin1String("cmbProduct") ? "cmbSupplier" : "cmbProduct");
    const QPointF at(5, 5);
    switch (QEvent::Type(kind)) {
    case QEvent::FocusIn:
        reach(qPrintable(picker));
        break;
    case QEvent::MouseButtonPress: {
        QMouseEvent press(QEvent::MouseButtonPress, at, c->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(c, &press);
        // A press opens the combo's popup, which would otherwise stay open over the page for the
        // rest of the test.
        c->hidePopup();
        break;
    }
    case QEvent::KeyPress:
        QTest::keyClick(c, Qt::Key_Down);
        break;
    default: {
        // An angle delta of -120 is one notch of a common mouse wheel turned down, which moves the
        // combo by one entry.
        QWheelEvent wheel(at, c->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(c, &wheel);
        break;
    }
    }
    // The event acted on the whole list; the other picker was not read.
    QCOMPARE(c->count(), 3);
    QCOMPARE(c->currentIndex(), index);
    QCOMPARE(other->count(), 1);
    const bool product = picker == QLatin1String("cmbProduct");
    // Index 1 is Dal at 40.00 among the products and Alpha with 250.00 among the suppliers.
    // Picking a product replaces the typed rate, while reaching the list or picking a supplier
    // leaves it at 7.50.
    QCOMPARE(w<QLineEdit>("txtRate")->text(), QString(product && index == 1 ? "40.00" : "7.50"));
    QCOMPARE(w<QLabel>("lblSupplierBalance")->text(), QString(!product && index == 1 ? "₹ 250.00" : "₹ 0.00"));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PurchaseEntryTest)
#include "tst_purchaseentry.moc"
