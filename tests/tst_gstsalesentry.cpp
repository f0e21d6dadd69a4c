/*
 * Drives the GST sales page through its own widgets and checks what a sale leaves on the page and
 * in the database. Before each test a session with a fixed time, two customers and two products is
 * set up; showPage then opens the page, and sell queues a handler for the new-sale dialog and
 * clicks the button that opens it. Messages the page raises are read back from the session's
 * prompts, figures from the line edits, rows from the table and stored amounts by SQL. Answers and
 * dialog handlers have to be queued before the click that needs them, and changes to the tables
 * are made before showPage unless a test is about re-reading them.
 */
#include "core/clock.h"
#include "app/companyprofilesave.h"
#include "app/startup.h"
#include "sales/gstsalesentry.h"
#include "salesfixture.h"
#include "support/pagesession.h"
#include "support/startupsupport.h"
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

namespace {

// What a person types or picks for one sale, as text, so that malformed figures can be passed on
// unchanged. The tests fill it by position, so a new field belongs at the end; a field left out
// keeps its default, which makes an entry of four values a cash sale with the slab the product
// chose.
struct Entry
{
    // Customer, product, mode and slab are looked up by the text the combo box shows, so they must
    // match it letter for letter.
    QString customer;
    QString product;
    QString qty;
    QString price; // empty: keep what the product filled in
    QString mode = QStringLiteral("Cash");
    QString slab; // empty: keep what the product chose
};

} // namespace

// Qt Test runs every private slot as a test, apart from init, cleanup and the _data slots, and
// calls init and cleanup around each data row as well. The helpers therefore stand under plain
// private; as slots they would be run as tests of their own.
class GstSalesEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savedSaleJoinsListAndSummary();
    void summaryIsTheInvoicesAsStored();
    void removeTakesRowAndItsAmountsOut();
    void lockClearsOnlyThePage();
    void listAndSummaryStayInStepThroughRemovesAndLock();
    void dialogOffersTheCompanyProducts();
    void dialogFillsPriceAndSlab_data();
    void dialogFillsPriceAndSlab();
    void refusedSaleKeepsPageAndNumber();
    void saleMeetingDamageKeepsNothing();
    void unreadableCountRefusesOnThePage();
    void removeButtonShowsItsWholeText();
    void typedFiguresReadStrictly_data();
    void typedFiguresReadStrictly();
    void subtitleShowsTheCompany();

private:
    void showPage();
    // Opens the new-sale dialog, fills it as a person would and saves.
    void sell(const Entry &entry, QString *shownNumber = nullptr);
    QString cell(int row, int column) const;
    QString field(const char *name) const;

    // Holds the database and the prompts the page works with, so it has to outlive m_page.
    std::unique_ptr<PageSession> m_session;
    // Owned by the test and deleted in cleanup; null until showPage has run.
    GstSalesEntry *m_page = nullptr;
    // A child of m_page, found by name and destroyed with it, so it is not deleted here.
    QTableWidget *m_table = nullptr;
};

void GstSalesEntryTest::init()
{
    // The time is fixed because the year goes into the invoice number (INV-2026-0001) and the day
    // into the dialog's date field.
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 4, 9), QTime(15, 30, 12)));
    // Zeenat goes in before Asha, and Soap before Oil, so that dialogOffersTheCompanyProducts can
    // tell a list sorted by name from one in the order of entry.
    addCustomer(QStringLiteral("Zeenat"), QString(), 500.0);
    addCustomer(QStringLiteral("Asha"), QString(), 500.0);
    // Soap keeps the fixture's defaults, which the tests below rely on: 59.00 with 18 % tax inside
    // it, so 50.00 taxable and 4.50 for each of CGST and SGST, and a stock of 10.
    Product soap;
    addProduct(soap);
    Product oil;
    oil.name = QStringLiteral("Oil");
    // Oil differs from Soap where it matters: its tax comes on top, so one piece at 100 makes
    // 112.00, and without a unit its unit and brand cell shows the brand alone.
    oil.taxType = QStringLiteral("Exclusive");
    oil.gstRate = 12;
    oil.salePrice = 100;
    oil.uom = QString();
    addProduct(oil);
}

void GstSalesEntryTest::cleanup()
{
    // The page goes before the session it works with. Deleting a null pointer does nothing, so a
    // test that never opened the page passes through here too.
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

void GstSalesEntryTest::showPage()
{
    m_page = new GstSalesEntry;
    m_page->show();
    m_table = m_page->findChild<QTableWidget *>(QStringLiteral("tableCart"));
    QVERIFY(m_table);
}

void GstSalesEntryTest::sell(const Entry &e, QString *shownNumber)
{
    // The handler is queued before the click, since the dialog opens and is answered inside
    // click(). The entry is captured by value; shownNumber is a plain pointer, so the caller's
    // string has to live until sell returns.
    m_session->prompts.dialogs.append([e, shownNumber](QDialog *d) {
        auto *customer = d->findChild<QComboBox *>(QStringLiteral("cmbCustomer"));
        auto *product = d->findChild<QComboBox *>(QStringLiteral("cmbProduct"));
        auto *mode = d->findChild<QComboBox *>(QStringLiteral("cmbPaymentMode"));
        auto *slab = d->findChild<QComboBox *>(QStringLiteral("cmbGstSlab"));
        auto *qty = d->findChild<QLineEdit *>(QStringLiteral("txtQuantity"));
        auto *price = d->findChild<QLineEdit *>(QStringLiteral("txtPrice"));
        auto *number = d->findChild<QLineEdit *>(QStringLiteral("txtInvoiceNo"));
        // A missing widget cancels the dialog instead of crashing in it, and the test then fails
        // on the sale that did not happen.
        if (!customer || !product || !mode || !slab || !qty || !price || !number)
            return int(QDialog::Rejected);
        // Read before anything is filled in: this is the number offered on opening, which the
        // tests compare with the one in the saved message.
        if (shownNumber)
            *shownNumber = number->text();
        // findText gives -1 for a text that is not in the list, and that index clears the
        // selection, so a misspelt name reaches the page as nothing chosen.
        customer->setCurrentIndex(customer->findText(e.customer));
        // The product comes before slab and price because choosing it fills in both. Set the other
        // way round, the entry's own slab and price would be overwritten.
        product->setCurrentIndex(product->findText(e.product));
        mode->setCurrentIndex(mode->findText(e.mode));
        if (!e.slab.isEmpty())
            slab->setCurrentIndex(slab->findText(e.slab));
        // Set even when empty, unlike the price, because an empty quantity is one of the inputs
        // under test.
        qty->setText(e.qty);
        if (!e.price.isEmpty())
            price->setText(e.price);
        return int(QDialog::Accepted);
    });
    m_page->findChild<QPushButton *>(QStringLiteral("btnNewSaleTop"))->click();
}

QString GstSalesEntryTest::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    // A cell without an item reads as empty text. The Remove button in column 9 is a cell widget,
    // not an item, so it has to be fetched with cellWidget.
    return item ? item->text() : QString();
}

QString GstSalesEntryTest::field(const char *name) const
{
    auto *edit = m_page->findChild<QLineEdit *>(QLatin1String(name));
    // A visible marker instead of empty text, so that a renamed field cannot pass for a blank one.
    return edit ? edit->text() : QStringLiteral("<missing>");
}

void GstSalesEntryTest::savedSaleJoinsListAndSummary()
{
    showPage();
    QCOMPARE(field("txtGrand"), QStringLiteral("0.00"));
    // The colour of the grand total tells an empty page from one with sales: this one at 0.00,
    // another once there is an amount.
    QVERIFY(m_page->findChild<QLineEdit *>("txtGrand")->styleSheet().contains("#64748b"));

    QString shown;
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("2"), QString(),
          QStringLiteral("Credit (Udhaar)")},
         &shown);
    QCOMPARE(shown, QStringLiteral("INV-2026-0001"));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Information);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Invoice Saved"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("GST invoice saved successfully.\n\nInvoice No: INV-2026-0001"));

    QCOMPARE(m_table->rowCount(), 1);
    // Two Soap at 59.00 make 118.00. The column order, which the other tests use by index, is line
    // number, product, unit and brand, category, HSN, quantity, rate, slab and line total, with
    // the Remove button in column 9.
    const QStringList expected = {"1", "Soap", "PCS / Lux", "Toiletries", "3401", "2", "59.00",
                                  "GST 18%", "118.00"};
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(cell(0, c), expected.at(c));
    auto *remove = qobject_cast<QPushButton *>(m_table->cellWidget(0, 9));
    QVERIFY(remove);
    QCOMPARE(remove->text(), QStringLiteral("Remove"));

    // The tax is taken out of the inclusive price: 118.00 / 1.18 = 100.00, and 9 % of that is 9.00
    // for each head.
    QCOMPARE(field("txtSubTotal"), QStringLiteral("100.00"));
    QCOMPARE(field("txtCGST"), QStringLiteral("9.00"));
    QCOMPARE(field("txtSGST"), QStringLiteral("9.00"));
    QCOMPARE(field("txtIGST"), QStringLiteral("0.00"));
    QCOMPARE(field("txtGrand"), QStringLiteral("118.00"));
    QVERIFY(m_page->findChild<QLineEdit *>("txtGrand")->styleSheet().contains("#1d4ed8"));

    // A sale on credit raises what the customer owes by the whole total: 500 + 118 = 618. The
    // stock falls by the pieces sold, from 10 to 8.
    QCOMPARE(m_session->db.scalar("SELECT opening_balance FROM customers WHERE name = 'Asha'").toDouble(),
             618.0);
    QCOMPARE(m_session->db.scalar("SELECT opening_stock FROM product_master WHERE product_name = 'Soap'")
                 .toDouble(),
             8.0);

    // The next save takes the next number.
    sell({QStringLiteral("Zeenat"), QStringLiteral("Oil"), QStringLiteral("1"), QString()}, &shown);
    QCOMPARE(shown, QStringLiteral("INV-2026-0002"));
    QCOMPARE(cell(1, 0), QStringLiteral("2"));
    QCOMPARE(cell(1, 2), QStringLiteral("Lux"));
    QCOMPARE(cell(1, 7), QStringLiteral("GST 12%"));
    // The summary covers both lines on the page: 118.00 + 112.00.
    QCOMPARE(field("txtGrand"), QStringLiteral("230.00"));
}

void GstSalesEntryTest::summaryIsTheInvoicesAsStored()
{
    showPage();
    // Each sale: 10.00 inclusive of 18 %, stored as taxable 8.48 and GST 1.52,
    // CGST and SGST 0.76 each (9 % of 8.48 to the paisa).
    for (int i = 0; i < 3; ++i)
        sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("1"),
              QStringLiteral("10")});
    // 10.00 / 1.18 rounds to 8.47, yet 8.48 is stored, so that taxable and GST make up 10.00
    // again. The sums tell the two ways of adding apart: three stored lines give 3 x 8.48 = 25.44,
    // while working back from the 30.00 total would give 25.42.
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(field("txtSubTotal"), QStringLiteral("25.44"));
    QCOMPARE(field("txtCGST"), QStringLiteral("2.28"));
    QCOMPARE(field("txtSGST"), QStringLiteral("2.28"));
    QCOMPARE(field("txtGrand"), QStringLiteral("30.00"));
}

void GstSalesEntryTest::removeTakesRowAndItsAmountsOut()
{
    showPage();
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("1"), QStringLiteral("59")});
    sell({QStringLiteral("Asha"), QStringLiteral("Oil"), QStringLiteral("1"), QString()});
    sell({QStringLiteral("Zeenat"), QStringLiteral("Soap"), QStringLiteral("2"), QStringLiteral("59")});
    // 59.00 for the first Soap, 112.00 for the Oil and 118.00 for the two Soap.
    QCOMPARE(field("txtGrand"), QStringLiteral("289.00"));

    // Takes out the Oil in the middle. The line below moves up and is numbered 2 instead of 3, and
    // the taxable total drops to 50.00 + 100.00.
    qobject_cast<QPushButton *>(m_table->cellWidget(1, 9))->click();
    QCOMPARE(m_table->rowCount(), 2);
    QCOMPARE(cell(0, 0), QStringLiteral("1"));
    QCOMPARE(cell(1, 0), QStringLiteral("2"));
    QCOMPARE(cell(0, 1), QStringLiteral("Soap"));
    QCOMPARE(cell(1, 1), QStringLiteral("Soap"));
    QCOMPARE(field("txtSubTotal"), QStringLiteral("150.00"));
    QCOMPARE(field("txtCGST"), QStringLiteral("13.50"));
    QCOMPARE(field("txtSGST"), QStringLiteral("13.50"));
    QCOMPARE(field("txtGrand"), QStringLiteral("177.00"));
    // The removed invoice stays saved.
    QCOMPARE(m_session->db.count("sales_ledgers"), 3);

    // The button is fetched again for the second click: once the first row is gone, the line that
    // was second is row 0 with a button of its own.
    qobject_cast<QPushButton *>(m_table->cellWidget(0, 9))->click();
    qobject_cast<QPushButton *>(m_table->cellWidget(0, 9))->click();
    QCOMPARE(m_table->rowCount(), 0);
    QCOMPARE(field("txtGrand"), QStringLiteral("0.00"));
    QVERIFY(m_page->findChild<QLineEdit *>("txtGrand")->styleSheet().contains("#64748b"));
}

void GstSalesEntryTest::lockClearsOnlyThePage()
{
    showPage();
    QPushButton *lock = m_page->findChild<QPushButton *>(QStringLiteral("btnSubmit"));
    // With no line on the page there is nothing to confirm, so the click brings a message instead
    // of the question.
    lock->click();
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Nothing to Lock"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("There is no current invoice entry to lock."));

    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("2"), QString()});
    // Answers the next question only; the click after it finds the list used up and gets Yes.
    m_session->prompts.buttons = {QMessageBox::No};
    lock->click();
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Question);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Lock Invoice"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Are you sure you want to lock this invoice\n"
                                                    "and clear the current entry form?"));
    QCOMPARE(m_table->rowCount(), 1);
    QCOMPARE(field("txtGrand"), QStringLiteral("118.00"));

    lock->click(); // answered Yes
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Invoice Locked"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("Invoice successfully locked.\n\nThe form is ready for a new entry."));
    QCOMPARE(m_table->rowCount(), 0);
    for (const char *name : {"txtSubTotal", "txtCGST", "txtSGST", "txtIGST", "txtGrand"})
        QCOMPARE(field(name), QStringLiteral("0.00"));
    // Locking empties the page but leaves the stored sale, and the next number follows from it:
    // one sale stored, so 0002.
    QCOMPARE(m_session->db.count("sales_ledgers"), 1);
    QCOMPARE(m_page->currentInvoiceNumber(), QStringLiteral("INV-2026-0002"));
}

void GstSalesEntryTest::listAndSummaryStayInStepThroughRemovesAndLock()
{
    showPage();
    // The cells that show whether a line is the right one: line number, product, quantity and line
    // total.
    const auto rowTexts = [this](int row) {
        return QStringList{cell(row, 0), cell(row, 1), cell(row, 5), cell(row, 8)};
    };
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("1"), QString()});
    sell({QStringLiteral("Asha"), QStringLiteral("Oil"), QStringLiteral("1"), QString()});
    sell({QStringLiteral("Zeenat"), QStringLiteral("Soap"), QStringLiteral("2"), QString()});

    // A middle line out, then a sale after it: the new line joins the end.
    qobject_cast<QPushButton *>(m_table->cellWidget(1, 9))->click();
    sell({QStringLiteral("Zeenat"), QStringLiteral("Oil"), QStringLiteral("1"), QString()});
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(rowTexts(2), QStringList({"3", "Oil", "1", "112.00"}));
    // Soap, two Soap and Oil: 50 + 100 + 100 taxable, with CGST of 4.50 + 9.00 + 6.00 = 19.50.
    QCOMPARE(field("txtSubTotal"), QStringLiteral("250.00"));
    QCOMPARE(field("txtCGST"), QStringLiteral("19.50"));
    QCOMPARE(field("txtGrand"), QStringLiteral("289.00"));

    // The first line out: the summary holds exactly the two lines shown.
    qobject_cast<QPushButton *>(m_table->cellWidget(0, 9))->click();
    QCOMPARE(rowTexts(0), QStringList({"1", "Soap", "2", "118.00"}));
    QCOMPARE(rowTexts(1), QStringList({"2", "Oil", "1", "112.00"}));
    QCOMPARE(field("txtSubTotal"), QStringLiteral("200.00"));
    QCOMPARE(field("txtCGST"), QStringLiteral("15.00"));
    QCOMPARE(field("txtSGST"), QStringLiteral("15.00"));
    QCOMPARE(field("txtGrand"), QStringLiteral("230.00"));

    // After a lock only the next sale counts.
    m_session->prompts.buttons = {QMessageBox::Yes};
    m_page->findChild<QPushButton *>(QStringLiteral("btnSubmit"))->click();
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("1"), QString()});
    QCOMPARE(m_table->rowCount(), 1);
    QCOMPARE(rowTexts(0), QStringList({"1", "Soap", "1", "59.00"}));
    QCOMPARE(field("txtSubTotal"), QStringLiteral("50.00"));
    QCOMPARE(field("txtCGST"), QStringLiteral("4.50"));
    QCOMPARE(field("txtGrand"), QStringLiteral("59.00"));
    // Five sales were made and all five stay stored, although two lines were removed and the rest
    // cleared by the lock.
    QCOMPARE(m_session->db.count("sales_ledgers"), 5);
}

void GstSalesEntryTest::dialogOffersTheCompanyProducts()
{
    // Two products that must not be offered, one for its status and one for its business type.
    // Both names sort before Oil, so either would show at the head of the list.
    Product inactive;
    inactive.name = QStringLiteral("Comb");
    inactive.status = QStringLiteral("Inactive");
    addProduct(inactive);
    Product pharmacy;
    pharmacy.name = QStringLiteral("Balm");
    pharmacy.businessType = QStringLiteral("Pharmacy");
    addProduct(pharmacy);
    showPage();

    QStringList customers, products, modes, slabs;
    QString title, date;
    m_session->prompts.dialogs.append([&](QDialog *d) {
        title = d->windowTitle();
        const auto texts = [d](const char *name) {
            QStringList out;
            auto *combo = d->findChild<QComboBox *>(QLatin1String(name));
            // The check for null inside the loop condition gives an empty list for a missing combo
            // box, which then fails the comparison by name.
            for (int i = 0; combo && i < combo->count(); ++i)
                out << combo->itemText(i);
            return out;
        };
        customers = texts("cmbCustomer");
        products = texts("cmbProduct");
        modes = texts("cmbPaymentMode");
        slabs = texts("cmbGstSlab");
        date = d->findChild<QDateEdit *>(QStringLiteral("dateInvoice"))->date().toString(Qt::ISODate);
        // Rejected stands for Cancel: the lists are read and the dialog closes without a sale.
        return int(QDialog::Rejected);
    });
    m_page->findChild<QPushButton *>(QStringLiteral("btnNewSaleTop"))->click();
    QCOMPARE(title, QStringLiteral("New GST Sales Entry"));
    QCOMPARE(customers, QStringList({"Asha", "Zeenat"}));
    QCOMPARE(products, QStringList({"Oil", "Soap"}));
    QCOMPARE(modes, QStringList({"Cash", "Credit (Udhaar)", "Bank / UPI / Online"}));
    QCOMPARE(slabs, QStringList({"GST 18%", "GST 12%", "GST 5%", "GST 28%", "Exempted (0%)"}));
    QCOMPARE(date, QStringLiteral("2026-04-09"));
    // Cancel writes and shows nothing.
    QCOMPARE(m_session->db.count("sales_ledgers"), 0);
    QCOMPARE(m_session->prompts.seen.size(), 1);
}

void GstSalesEntryTest::dialogFillsPriceAndSlab_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("slab");
    QTest::addColumn<double>("total"); // of two at 12.50: CGST and SGST half the rate each
    // The slab is found by looking for the rate's digits in its text. 12 is in "GST 12%"; 8 is
    // first met in "GST 18%", the head of the list; 7 is in none, so the first slab stays; 0 is
    // only in "Exempted (0%)".
    QTest::newRow("12") << 12.0 << "GST 12%" << 28.0;
    QTest::newRow("8 matches the first slab holding it") << 8.0 << "GST 18%" << 27.0;
    // Half of 7 % on 25.00 is 0.875, rounded to 0.88 for each head, so the total is 25.00 + 1.76 =
    // 26.76.
    QTest::newRow("7 leaves the slab") << 7.0 << "GST 18%" << 26.76;
    QTest::newRow("0") << 0.0 << "Exempted (0%)" << 25.0;
}

void GstSalesEntryTest::dialogFillsPriceAndSlab()
{
    QFETCH(double, rate);
    QFETCH(QString, slab);
    QFETCH(double, total);
    // Takes Soap and Oil off the list, so that Tea is the only product offered and the dialog
    // opens with its price and slab already filled in.
    QVERIFY(m_session->db.exec("UPDATE product_master SET status = 'Inactive'"));
    Product p;
    p.name = QStringLiteral("Tea");
    p.gstRate = rate;
    p.salePrice = 12.5;
    p.taxType = QStringLiteral("Exclusive");
    addProduct(p);
    showPage();
    QString price, chosen;
    m_session->prompts.dialogs.append([&](QDialog *d) {
        price = d->findChild<QLineEdit *>(QStringLiteral("txtPrice"))->text();
        chosen = d->findChild<QComboBox *>(QStringLiteral("cmbGstSlab"))->currentText();
        d->findChild<QLineEdit *>(QStringLiteral("txtQuantity"))->setText(QStringLiteral("2"));
        return int(QDialog::Accepted);
    });
    m_page->findChild<QPushButton *>(QStringLiteral("btnNewSaleTop"))->click();
    QCOMPARE(price, QStringLiteral("12.50"));
    QCOMPARE(chosen, slab);
    // Whatever the slab shows, the tax follows the product's own rate.
    QCOMPARE(m_session->db.scalar("SELECT total_amount FROM sales_ledgers").toDouble(), total);
}

void GstSalesEntryTest::refusedSaleKeepsPageAndNumber()
{
    showPage();
    // One more than the stock of 10, and below it a blank quantity. Neither may use up a number,
    // which the sale of exactly 10 then shows by still getting 0001.
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("11"), QString()});
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Insufficient Stock"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("Available stock is only 10.00.\n\nYou cannot sell 11 units."));
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QString(), QString()});
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Please enter a quantity greater than 0."));
    QCOMPARE(m_table->rowCount(), 0);
    QCOMPARE(field("txtGrand"), QStringLiteral("0.00"));
    QCOMPARE(m_session->db.count("sales_ledgers"), 0);

    QString shown;
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("10"), QString()}, &shown);
    QCOMPARE(shown, QStringLiteral("INV-2026-0001"));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Invoice Saved"));
}

void GstSalesEntryTest::saleMeetingDamageKeepsNothing()
{
    // The customers' directory index, which a sale on credit changes after
    // its ledger row, its line and the stock, scrambled under the running
    // program.
    const QString path = m_session->db.path();
    const int page = rootPage(path, QStringLiteral("idx_customers_directory"));
    // Page 1 of an SQLite file holds the file header and the root of the schema. Scrambling it
    // would keep the file from opening at all, while the test needs a sale that starts and fails
    // late.
    QVERIFY(page > 1);
    // Closed while the file is changed and opened again afterwards, so that no page cached by the
    // old connection hides the damage.
    m_session->db.close();
    QVERIFY(scramblePage(path, page));
    QString error;
    QVERIFY2(openDefaultDatabase(path, &error), qPrintable(error));

    showPage();
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("2"), QString(),
          QStringLiteral("Credit (Udhaar)")});
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    const QString text = m_session->prompts.last().text;
    QVERIFY2(text.startsWith(QStringLiteral("Customer ledger update failed:\n\nThe books' file is damaged, so "
                                            "Orvi-Q stopped here and nothing of this was saved.")),
             qPrintable(text));
    // "malformed" is SQLite's own wording for a damaged file, and the person at the page is to see
    // the plain sentence instead.
    QVERIFY2(!text.contains(QStringLiteral("malformed")), qPrintable(text));

    // The ledger row, the item line and the stock change come before the failing step, so these
    // checks show that all three were rolled back.
    QCOMPARE(m_table->rowCount(), 0);
    QCOMPARE(m_session->db.count("sales_ledgers"), 0);
    QCOMPARE(m_session->db.count("invoice_items_history"), 0);
    QCOMPARE(m_session->db.scalar("SELECT opening_stock FROM product_master WHERE product_name = 'Soap'")
                 .toDouble(),
             10.0);
}

void GstSalesEntryTest::removeButtonShowsItsWholeText()
{
    showPage();
    // A wide window, so that the columns have room to spare and a narrow last column cannot be put
    // down to lack of space.
    m_page->resize(1920, 1080);
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("1"), QString()});
    QCOMPARE(m_table->rowCount(), 1);
    auto *remove = qobject_cast<QPushButton *>(m_table->cellWidget(0, 9));
    QVERIFY(remove);
    QVERIFY(m_table->columnWidth(9) >= remove->sizeHint().width());
    QVERIFY(m_table->rowHeight(0) >= remove->sizeHint().height());
    // The view places its cell widgets when it lays itself out, which may come after the click
    // returns, so this check waits for it.
    QTRY_VERIFY(remove->width() >= remove->sizeHint().width());
    QVERIFY(remove->height() >= remove->sizeHint().height());
}

void GstSalesEntryTest::typedFiguresReadStrictly_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("text");
    const QString qtyText = QStringLiteral("Please enter a quantity greater than 0.");
    const QString rateText = QStringLiteral("Please enter a valid sale rate.");
    // Each row has one bad figure; an empty price leaves the product's valid 59.00 in place, so
    // that the quantity alone is refused. "1,200" must not be read as 1 or 1200, nor "1.5" as 1.
    QTest::newRow("grouped quantity") << "1,200" << QString() << qtyText;
    QTest::newRow("part of a piece") << "1.5" << QString() << qtyText;
    QTest::newRow("endless rate") << "1" << "1e308" << rateText;
    QTest::newRow("grouped rate") << "1" << "1,00" << rateText;
    // 1000000000 is exactly 100 crore, so the limit itself is already refused.
    QTest::newRow("100 crore rate") << "1" << "1000000000" << rateText;
}

void GstSalesEntryTest::typedFiguresReadStrictly()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, text);
    showPage();
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), qty, price});
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_session->prompts.last().text, text);
    QCOMPARE(m_table->rowCount(), 0);
    QCOMPARE(m_session->db.count("sales_ledgers"), 0);
    QCOMPARE(m_session->db.count("invoice_items_history"), 0);
    QCOMPARE(m_session->db.scalar("SELECT opening_stock FROM product_master WHERE product_name = 'Soap'").toDouble(), 10.0);
}

void GstSalesEntryTest::unreadableCountRefusesOnThePage()
{
    // Built again without an id column, the table still takes rows, but the sales cannot be
    // counted by id and no number can be drawn. The page opens with an empty number and refuses
    // only when a sale is tried.
    QVERIFY(m_session->db.exec("DROP TABLE sales_ledgers"));
    QVERIFY(m_session->db.exec("CREATE TABLE sales_ledgers (invoice_no TEXT, customer_id INTEGER, "
                       "total_amount REAL, date TEXT, payment_method TEXT)"));
    showPage();
    QCOMPARE(m_page->currentInvoiceNumber(), QString());
    sell({QStringLiteral("Asha"), QStringLiteral("Soap"), QStringLiteral("1"), QString()});
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Database Error"));
    QCOMPARE(m_session->db.count("sales_ledgers"), 0);
    QCOMPARE(m_table->rowCount(), 0);
    QCOMPARE(m_session->db.scalar("SELECT opening_stock FROM product_master WHERE product_name = 'Soap'")
                 .toDouble(),
             10.0);
}

void GstSalesEntryTest::subtitleShowsTheCompany()
{
    showPage();
    auto *subtitle = m_page->findChild<QLabel *>(QStringLiteral("pageSubtitle"));
    // Without a stored profile the subtitle falls back to fixed words for both the company and the
    // business type.
    QCOMPARE(subtitle->text(), QStringLiteral("Company: Company Profile  |  Business Type: General "
                                              "/ Trading  |  GST Sales & Inventory"));
    ensureCompanyProfileTables();
    // The name is stored with blanks around it and the business type as blanks only: the first is
    // to be trimmed, the second to count as not given.
    QVERIFY(m_session->db.exec("INSERT INTO company_profile (id, company_name, business_type) "
                       "VALUES (1, ' Asha Traders ', '   ')"));
    // Hiding and showing makes the open page read the profile again, so a change reaches it
    // without building a new one.
    m_page->hide();
    m_page->show();
    QCOMPARE(subtitle->text(), QStringLiteral("Company: Asha Traders  |  Business Type: General "
                                              "/ Trading  |  GST Sales & Inventory"));
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(GstSalesEntryTest)
#include "tst_gstsalesentry.moc"
