/*
 * Tests the Non-GST memo page through its own buttons, with the modal memo dialog filled in by a
 * queued callback. A test shows the page, queues a fillMemo() callback, clicks the button that
 * opens the dialog, and then checks the recorded prompts, the table, the total and the stored
 * rows. Saved memos live both in the database and in the list on screen; several tests check that
 * Remove and Submit touch the list alone. The callback must be queued before the click, since the
 * click runs the dialog to its end. Each test has its own PageSession, which supplies the prompts
 * and the database.
 */
#include "core/clock.h"
#include "returnsfixture.h"
#include "sales/nongstsalesentry.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace SalesFixture;
using namespace ReturnsFixture;

namespace {

// What the user does in the memo dialog; empty fields are left as the
// dialog filled them.
struct MemoEntry
{
    QString customer;
    QString product;
    // Written to the dialog even when empty, so a memo without a quantity tests the refusal of an
    // empty field.
    QString quantity;
    // A null string keeps the price the dialog filled in; any other string, even an empty one,
    // replaces it.
    QString price;
    QString mode;
    // False ends the dialog as rejected, after the fields have been filled in.
    bool save = true;
};

// Snapshot taken in fillMemo() once customer and product are chosen but before mode, quantity and
// price are entered, so price holds what the dialog proposed.
struct DialogSeen
{
    QString memoNo;
    QStringList customers;
    QStringList products;
    QString category;
    QString price;
    QString company;
};

QStringList itemTexts(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Builds the callback that stands in for the user; its return value is the dialog's result code.
// The entry is copied into it, but seen is kept as a bare pointer and must outlive the dialog.
// beforeSave runs after the last field is set and before the result is returned, which lets a test
// change the surroundings while the dialog is open.
std::function<int(QDialog *)> fillMemo(const MemoEntry &entry, DialogSeen *seen = nullptr,
                                       std::function<void()> beforeSave = {})
{
    return [entry, seen, beforeSave](QDialog *d) {
        auto *customer = d->findChild<QComboBox *>(QStringLiteral("cmbCustomer"));
        auto *product = d->findChild<QComboBox *>(QStringLiteral("cmbProduct"));
        auto *mode = d->findChild<QComboBox *>(QStringLiteral("cmbPaymentMode"));
        auto *quantity = d->findChild<QLineEdit *>(QStringLiteral("txtQuantity"));
        auto *price = d->findChild<QLineEdit *>(QStringLiteral("txtPrice"));
        // With a widget missing the dialog is rejected, so the test fails on its later checks
        // instead of crashing on a null pointer.
        if (!customer || !product || !mode || !quantity || !price)
            return int(QDialog::Rejected);
        // An unknown name makes findText() return -1, which leaves the box without a selection.
        if (!entry.customer.isEmpty())
            customer->setCurrentIndex(customer->findText(entry.customer));
        if (!entry.product.isEmpty())
            product->setCurrentIndex(product->findText(entry.product));
        // Must come after the product is chosen, since category and price follow from it, and
        // before a typed price overwrites the proposed one.
        if (seen) {
            seen->memoNo = d->findChild<QLineEdit *>(QStringLiteral("txtMemoNo"))->text();
            seen->customers = itemTexts(customer);
            seen->products = itemTexts(product);
            seen->category = d->findChild<QLineEdit *>(QStringLiteral("txtCategory"))->text();
            seen->price = price->text();
            seen->company = d->findChild<QLabel *>(QStringLiteral("lblDialogCompany"))->text();
        }
        if (!entry.mode.isEmpty())
            mode->setCurrentIndex(mode->findText(entry.mode));
        quantity->setText(entry.quantity);
        if (!entry.price.isNull())
            price->setText(entry.price);
        if (beforeSave)
            beforeSave();
        return int(entry.save ? QDialog::Accepted : QDialog::Rejected);
    };
}

} // namespace

class MemoPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showDrawsNumberAndCompanyContext_data();
    void showDrawsNumberAndCompanyContext();
    void memosSavedThroughTheDialog();
    void cancelAndRefusalChangeNothing();
    void removeKeepsTheStoredMemo();
    void listAndTotalStayInStepAfterARemove();
    void submitClearsOnlyTheScreen();
    void showAddsTheBusinessTypeColumnOnce();
    void closedConnectionIsNeverReopened();

private:
    void newMemo(const MemoEntry &entry, DialogSeen *seen = nullptr);
    // The widgets are looked up by object name at each call instead of being stored, because
    // showAddsTheBusinessTypeColumnOnce() replaces m_page.
    QTableWidget *table() const { return m_page->findChild<QTableWidget *>(QStringLiteral("tableCart")); }
    QString grand() const { return m_page->findChild<QLabel *>(QStringLiteral("txtGrand"))->text(); }
    QString grandStyle() const
    {
        return m_page->findChild<QLabel *>(QStringLiteral("txtGrand"))->styleSheet();
    }
    QString label(const char *name) const
    {
        return m_page->findChild<QLabel *>(QLatin1String(name))->text();
    }

    // Must outlive m_page; cleanup() therefore deletes the page first and resets the session after
    // it.
    std::unique_ptr<PageSession> m_session;
    NonGstSalesEntry *m_page = nullptr;
    // Row ids of the customers and the product added in init(), used in the SQL checks.
    int m_ravi = 0;
    int m_asha = 0;
    int m_rice = 0;
};

void MemoPageTest::init()
{
    // The session is given 9 April 2026, which agrees with the year in the expected memo numbers.
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 4, 9), QTime(10, 0)));
    QVERIFY(setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    // Ravi starts with a balance of 100 and Asha with 0, so a credit sale and a cash sale can be
    // told apart by what they add.
    m_ravi = addCustomer(QStringLiteral("Ravi"), QString(), 100.0);
    m_asha = addCustomer(QStringLiteral("Asha"), QString(), 0.0);
    // The default product is the "Rice 1kg" of the tests: category Grocery, price 60.00, stock 10.
    m_rice = addNonGstProduct({});
    NonGstProduct sugar;
    sugar.name = QStringLiteral("Sugar 1kg");
    sugar.category = QStringLiteral("Sweeteners");
    sugar.salePrice = 45.5;
    addNonGstProduct(sugar);
    // This product and the Pharmacy one below are there to be left out: the dialog must offer
    // neither the inactive product nor the one of another business type.
    NonGstProduct inactive;
    inactive.name = QStringLiteral("Old Dal");
    inactive.status = QStringLiteral("Inactive");
    addNonGstProduct(inactive);
    NonGstProduct otherShop;
    otherShop.name = QStringLiteral("Bandage");
    otherShop.businessType = QStringLiteral("Pharmacy");
    addNonGstProduct(otherShop);
    // Created but not shown. Each test calls show() itself, after any changes it makes to the
    // company, the sales or the table.
    m_page = new NonGstSalesEntry;
}

void MemoPageTest::cleanup()
{
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

void MemoPageTest::newMemo(const MemoEntry &entry, DialogSeen *seen)
{
    // The click returns once the dialog and the messages after it are done, so callers can check
    // the outcome at once.
    m_session->prompts.dialogs << fillMemo(entry, seen);
    m_page->findChild<QPushButton *>(QStringLiteral("btnNewMemoTop"))->click();
}

void MemoPageTest::showDrawsNumberAndCompanyContext_data()
{
    // Name and type are QVariants so that a row can pass a null value, which a QString column
    // could not tell from an SQL NULL as clearly.
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("businessType");
    QTest::addColumn<int>("savedSales");
    QTest::addColumn<QString>("memoNo");
    QTest::addColumn<QString>("profileText");
    QTest::addColumn<QString>("profileBusiness");
    QTest::addColumn<QString>("subtitle");

    // The memo number follows on from sales with another prefix too: after INV-2026-0001 to
    // INV-2026-0041 the next memo is MEMO-2026-0042.
    QTest::newRow("41 sales before") << QVariant("Sharma Traders") << QVariant(kBusinessType) << 41
                                     << "MEMO-2026-0042" << "Sharma Traders"
                                     << "Business Type: General / Trading"
                                     << "Create and manage Non-GST sales memos • Sharma Traders • "
                                        "General / Trading";
    // A null name and a type of blanks both count as not set and give the fallback texts.
    QTest::newRow("no name, no type") << QVariant() << QVariant("  ") << 0 << "MEMO-2026-0001"
                                      << "Company Profile"
                                      << "Business Type: Business Type Not Set"
                                      << "Create and manage Non-GST sales memos • Company Profile • "
                                         "Business Type Not Set";
}

void MemoPageTest::showDrawsNumberAndCompanyContext()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, businessType);
    QFETCH(int, savedSales);
    QFETCH(QString, memoNo);
    QFETCH(QString, profileText);
    QFETCH(QString, profileBusiness);
    QFETCH(QString, subtitle);

    QVERIFY(setCompany(name, businessType));
    // One transaction around the loop, so 41 sales are written with a single commit. With 0 sales
    // it commits nothing.
    QVERIFY(m_session->db.db().transaction());
    for (int i = 1; i <= savedSales; ++i)
        addSale(QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0')), m_ravi, 10.0,
                QStringLiteral("2026-04-01"));
    QVERIFY(m_session->db.db().commit());

    QVERIFY(m_page->memoNumber().isEmpty()); // nothing is read before the first show
    m_page->show();
    QCOMPARE(m_page->memoNumber(), memoNo);
    QCOMPARE(label("profileText"), profileText);
    QCOMPARE(label("profileBusiness"), profileBusiness);
    QCOMPARE(label("pageSubtitle"), subtitle);
    QCOMPARE(grand(), QStringLiteral("0.00"));
    // The total's colour shows whether the list is empty: #64748b with no rows, #047857 as soon as
    // there are some.
    QVERIFY(grandStyle().contains(QLatin1String("#64748b")));
}

void MemoPageTest::memosSavedThroughTheDialog()
{
    m_page->show();

    DialogSeen seen;
    // 3 x 60.00 at the proposed price gives a credit sale of 180.00.
    newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QStringLiteral("3"), QString(),
             QStringLiteral("Credit (Udhaar)")},
            &seen);
    QCOMPARE(seen.memoNo, QStringLiteral("MEMO-2026-0001"));
    // Sorted by name, as Ravi was added before Asha.
    QCOMPARE(seen.customers, QStringList({"Asha", "Ravi"}));
    // Only active products of the company's business type are offered.
    QCOMPARE(seen.products, QStringList({"Rice 1kg", "Sugar 1kg"}));
    QCOMPARE(seen.category, QStringLiteral("Grocery"));
    QCOMPARE(seen.price, QStringLiteral("60.00"));
    QCOMPARE(seen.company, QStringLiteral("Sharma Traders  •  General / Trading"));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Information);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Memo Saved"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("Non-GST sales memo saved successfully.\n\nMemo No: MEMO-2026-0001"));
    // The page moves on to the next number after a save, and the next dialog opens with it.
    QCOMPARE(m_page->memoNumber(), QStringLiteral("MEMO-2026-0002"));

    // The price typed over the master's is the memo's rate.
    newMemo({QStringLiteral("Asha"), QStringLiteral("Sugar 1kg"), QStringLiteral("3"),
             QStringLiteral("12.5"), QStringLiteral("Cash")},
            &seen);
    QCOMPARE(seen.memoNo, QStringLiteral("MEMO-2026-0002"));
    // The dialog proposed 45.50; the 12.5 was typed after this value was read.
    QCOMPARE(seen.price, QStringLiteral("45.50"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("Non-GST sales memo saved successfully.\n\nMemo No: MEMO-2026-0002"));

    QTableWidget *t = table();
    QCOMPARE(t->rowCount(), 2);
    const QStringList first = {"1", "Rice 1kg", "Grocery", "3", "60.00", "180.00"};
    const QStringList second = {"2", "Sugar 1kg", "Sweeteners", "3", "12.50", "37.50"};
    // Columns 0 to 5 hold text items; column 6 holds the Remove button as a cell widget, so it is
    // read through cellWidget().
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(t->item(0, c)->text(), first.at(c));
        QCOMPARE(t->item(1, c)->text(), second.at(c));
    }
    QCOMPARE(qobject_cast<QPushButton *>(t->cellWidget(1, 6))->text(), QStringLiteral("Remove"));
    // 180.00 + 37.50.
    QCOMPARE(grand(), QStringLiteral("217.50"));
    QVERIFY(grandStyle().contains(QLatin1String("#047857")));

    QCOMPARE(m_session->db.column("SELECT invoice_no FROM sales_ledgers ORDER BY id"),
             QVariantList({"MEMO-2026-0001", "MEMO-2026-0002"}));
    // The stored total uses the typed rate, 3 x 12.50 = 37.50; the master's price would have given
    // 136.50.
    QCOMPARE(m_session->db.scalar("SELECT total_amount FROM invoice_items_history WHERE invoice_no = ?",
                          {"MEMO-2026-0002"}).toDouble(),
             37.5);
    // A credit memo is added to the customer's balance: 100 + 180 = 280. Asha's cash memo below
    // leaves hers at 0.
    QCOMPARE(m_session->db.scalar("SELECT opening_balance FROM customers WHERE id = ?", {m_ravi}).toDouble(),
             280.0);
    QCOMPARE(m_session->db.scalar("SELECT opening_balance FROM customers WHERE id = ?", {m_asha}).toDouble(),
             0.0);
    // The sale takes its quantity out of the product's stock: 10 - 3 = 7.
    QCOMPARE(m_session->db.scalar("SELECT opening_stock FROM product_master_nongst WHERE id = ?", {m_rice})
                 .toDouble(),
             7.0);
}

void MemoPageTest::cancelAndRefusalChangeNothing()
{
    m_page->show();
    // One saved memo as the starting point. It leaves 9 in stock, and all the checks at the end
    // must still show just this memo.
    newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QStringLiteral("1"), QString(),
             QString()});
    m_session->prompts.clear();

    MemoEntry cancelled{QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QStringLiteral("1"),
                        QString(), QString()};
    cancelled.save = false;
    newMemo(cancelled);
    QCOMPARE(m_session->prompts.seen.size(), 1); // the dialog only

    // One more than the 9 left, so the sale is refused with a warning that names both figures.
    newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QStringLiteral("10"), QString(),
             QString()});
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Insufficient Stock"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Available Stock: 9.00\nRequested Quantity: 10"));

    newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QString(), QString(), QString()});
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Please enter a quantity greater than 0."));

    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(grand(), QStringLiteral("60.00"));
    // Neither the cancelled dialog nor the two refusals use up a number.
    QCOMPARE(m_page->memoNumber(), QStringLiteral("MEMO-2026-0002"));
    QCOMPARE(m_session->db.count("sales_ledgers"), qint64(1));
    QCOMPARE(m_session->db.count("invoice_items_history"), qint64(1));
}

void MemoPageTest::removeKeepsTheStoredMemo()
{
    m_page->show();
    // Amounts of 60, 120 and 180 make 360; the stock falls by 6 to 4.
    for (const char *qty : {"1", "2", "3"})
        newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QLatin1String(qty), QString(),
                 QString()});
    QCOMPARE(grand(), QStringLiteral("360.00"));

    QTableWidget *t = table();
    // Takes out the middle memo, quantity 2. The memo with quantity 3 moves up to row 1 and is
    // renumbered from 3 to 2, and the total drops by 120 to 240.
    qobject_cast<QPushButton *>(t->cellWidget(1, 6))->click();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(t->item(1, 0)->text(), QStringLiteral("2"));
    QCOMPARE(t->item(1, 3)->text(), QStringLiteral("3"));
    QCOMPARE(grand(), QStringLiteral("240.00"));
    // Removing a row gives nothing back: the three sales stay stored and the stock stays at 4.
    QCOMPARE(m_session->db.count("sales_ledgers"), qint64(3));
    QCOMPARE(m_session->db.scalar("SELECT opening_stock FROM product_master_nongst WHERE id = ?", {m_rice})
                 .toDouble(),
             4.0);

    // Row 0 is clicked twice because the remaining row moves up. The button is fetched again each
    // time, as it belongs to the row that goes away.
    qobject_cast<QPushButton *>(t->cellWidget(0, 6))->click();
    qobject_cast<QPushButton *>(t->cellWidget(0, 6))->click();
    QCOMPARE(t->rowCount(), 0);
    QCOMPARE(grand(), QStringLiteral("0.00"));
    QVERIFY(grandStyle().contains(QLatin1String("#64748b")));
}

void MemoPageTest::listAndTotalStayInStepAfterARemove()
{
    m_page->show();
    // Prices are chosen so that the sums are not exact in binary floating point: 0.10 + 3 x 0.70 +
    // 0.20 = 2.40, and 0.1 + 0.2 differs slightly from 0.3 as doubles.
    newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QStringLiteral("1"),
             QStringLiteral("0.1"), QString()});
    newMemo({QStringLiteral("Asha"), QStringLiteral("Sugar 1kg"), QStringLiteral("3"),
             QStringLiteral("0.7"), QString()});
    newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QStringLiteral("1"),
             QStringLiteral("0.2"), QString()});
    QCOMPARE(grand(), QStringLiteral("2.40"));

    // A middle memo out, then one more: it joins the end and the total is
    // the sum of the rows shown, to the paisa.
    QTableWidget *t = table();
    qobject_cast<QPushButton *>(t->cellWidget(1, 6))->click();
    QCOMPARE(grand(), QStringLiteral("0.30"));
    newMemo({QStringLiteral("Asha"), QStringLiteral("Sugar 1kg"), QStringLiteral("1"), QString(),
             QString()});
    QCOMPARE(t->rowCount(), 3);
    const QStringList names = {"Rice 1kg", "Rice 1kg", "Sugar 1kg"};
    const QStringList totals = {"0.10", "0.20", "45.50"};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(t->item(row, 0)->text(), QString::number(row + 1));
        QCOMPARE(t->item(row, 1)->text(), names.at(row));
        QCOMPARE(t->item(row, 5)->text(), totals.at(row));
    }
    QCOMPARE(grand(), QStringLiteral("45.80"));

    // The last row goes first, so that row 0 is still the 0.10 memo when its turn comes; what
    // remains is the 0.20 one.
    qobject_cast<QPushButton *>(t->cellWidget(2, 6))->click();
    qobject_cast<QPushButton *>(t->cellWidget(0, 6))->click();
    QCOMPARE(t->item(0, 5)->text(), QStringLiteral("0.20"));
    QCOMPARE(grand(), QStringLiteral("0.20"));
    QVERIFY(grandStyle().contains(QLatin1String("#047857")));
    // Four memos were saved and three rows removed, yet all four sales remain.
    QCOMPARE(m_session->db.count("sales_ledgers"), qint64(4));
}

void MemoPageTest::submitClearsOnlyTheScreen()
{
    m_page->show();
    auto *submit = m_page->findChild<QPushButton *>(QStringLiteral("btnSubmit"));
    // With an empty list Submit gives a message of its own; the page has just been shown and
    // nothing saved yet.
    submit->click();
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("No Items"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("There are no items in the current memo."));

    newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QStringLiteral("2"), QString(),
             QString()});
    m_session->prompts.clear();
    submit->click();
    QCOMPARE(m_session->prompts.seen.size(), 1);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Memo Status"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("Current memo has already been saved.\n\n"
                            "The Submit button is used to clear the current screen."));
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(grand(), QStringLiteral("0.00"));
    QVERIFY(grandStyle().contains(QLatin1String("#64748b")));
    // Submit stores no sale, so the number stays where the last save left it.
    QCOMPARE(m_page->memoNumber(), QStringLiteral("MEMO-2026-0002"));
    QCOMPARE(m_session->db.count("sales_ledgers"), qint64(1));

    // A sale saved elsewhere while the page was hidden moves the number on;
    // hiding and showing keeps the list.
    newMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"), QStringLiteral("1"), QString(),
             QString()});
    m_page->hide();
    addSale(QStringLiteral("INV-2026-0003"), m_ravi, 10.0, QStringLiteral("2026-04-09"));
    m_page->show();
    // Number 0002 went to the memo just saved and 0003 to the sale added behind the page's back,
    // so showing the page again must read the number afresh and give 0004.
    QCOMPARE(m_page->memoNumber(), QStringLiteral("MEMO-2026-0004"));
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(grand(), QStringLiteral("60.00"));
}

void MemoPageTest::showAddsTheBusinessTypeColumnOnce()
{
    // The table is replaced by one without business_type before a new page is built, so that page
    // meets the older layout from its start.
    delete m_page;
    m_page = nullptr;
    QVERIFY(m_session->db.exec("DROP TABLE product_master_nongst"));
    QVERIFY(m_session->db.exec("CREATE TABLE product_master_nongst (id INTEGER PRIMARY KEY, "
                       "product_name TEXT, category TEXT, sale_price REAL, opening_stock REAL, "
                       "status TEXT)"));
    m_page = new NonGstSalesEntry;
    m_page->show();
    // Six columns from the CREATE TABLE plus the added one, which comes last.
    QCOMPARE(m_session->db.columns("product_master_nongst").count(), 7);
    QCOMPARE(m_session->db.columns("product_master_nongst").last(), QStringLiteral("business_type"));
    QVERIFY(m_session->db.exec("INSERT INTO product_master_nongst (product_name) VALUES ('Salt')"));
    QCOMPARE(m_session->db.scalar("SELECT business_type FROM product_master_nongst").toString(), QString(""));
    // Showing the page again must find the column present and leave the table at 7 columns.
    m_page->hide();
    m_page->show();
    QCOMPARE(m_session->db.columns("product_master_nongst").count(), 7);

    QVERIFY(m_session->db.exec("DROP TABLE product_master_nongst"));
    // SQL column names ignore case, so BUSINESS_TYPE counts as present. A check that respects case
    // would try to add the column a second time.
    QVERIFY(m_session->db.exec("CREATE TABLE product_master_nongst (id INTEGER PRIMARY KEY, "
                       "BUSINESS_TYPE TEXT)"));
    m_page->hide();
    m_page->show();
    QCOMPARE(m_session->db.columns("product_master_nongst"), QStringList({"id", "BUSINESS_TYPE"}));
}

void MemoPageTest::closedConnectionIsNeverReopened()
{
    m_page->show();
    // The connection is closed while the dialog is open (a restore elsewhere).
    m_session->prompts.dialogs << fillMemo({QStringLiteral("Ravi"), QStringLiteral("Rice 1kg"),
                                    QStringLiteral("1"), QString(), QString()},
                                   nullptr, closeConnection);
    m_page->findChild<QPushButton *>(QStringLiteral("btnNewMemoTop"))->click();
    // The save finds the connection closed and must report it; opening it again here would go on
    // working with a database that another part of the program has closed.
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Database Error"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Database connection is not available."));
    QVERIFY(!connectionOpen());

    // Showing the page would normally read the company and the number. With the connection closed
    // it falls back to the default heading and must leave the connection closed too.
    m_page->hide();
    m_page->show();
    QVERIFY(!connectionOpen());
    QCOMPARE(label("profileText"), QStringLiteral("Company Profile"));
    QCOMPARE(table()->rowCount(), 0);
}

QTEST_MAIN(MemoPageTest)
#include "tst_memopage.moc"
