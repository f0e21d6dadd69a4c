#include "core/clock.h"
#include "returnsfixture.h"
#include "sales/creditnote.h"
#include "support/pagesession.h"
#include "books/money.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QCompleter>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace SalesFixture;
using namespace ReturnsFixture;

class CreditNotePageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsReadWhenReachedFor();
    void reachingAPickerReadsItsList_data();
    void reachingAPickerReadsItsList();
    void pickingAProductFillsTheFields_data();
    void pickingAProductFillsTheFields();
    void pickedPriceReadsBack_data();
    void pickedPriceReadsBack();
    void addMergeRemoveAndTotals();
    void lineRefusals_data();
    void lineRefusals();
    void mergedLineStaysBelow100Crore();
    void typedTextMustBeThePickedProduct();
    void savesWhatTheLabelsShow_data();
    void savesWhatTheLabelsShow();
    void refusedSaveKeepsTheInputs();
    void closedConnectionIsNeverReopened();

private:
    template<typename T>
    T *child(const char *name) const
    {
        return m_page->findChild<T *>(QLatin1String(name));
    }
    QComboBox *combo(const char *name) const { return child<QComboBox>(name); }
    QString text(const char *name) const { return child<QLabel>(name)->text(); }
    QStringList items(const char *name) const;
    // Focus arriving in a picker, as a click or Tab gives it.
    void reach(const char *comboName);
    void pick(const char *comboName, const QString &itemText);
    void addLine(const QString &product, const QString &qty, const QString &rate = QString());
    QStringList row(int r) const;

    std::unique_ptr<PageSession> m_session;
    CreditNote *m_page = nullptr;
    int m_ravi = 0;
    int m_kettle = 0;
    int m_soap = 0;
};

void CreditNotePageTest::init()
{
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 4, 12), QTime(11, 0)));
    QVERIFY(setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    m_ravi = addCustomer(QStringLiteral("Ravi"), QString(), 1000.0);
    addCustomer(QStringLiteral("  "), QString(), 0.0); // a nameless row is not offered
    addCustomer(QStringLiteral("Asha"), QString(), 0.0);
    Product kettle;
    kettle.name = QStringLiteral("Kettle");
    kettle.taxType = QStringLiteral("Exclusive");
    kettle.salePrice = 100;
    kettle.hsn = QStringLiteral("8516");
    kettle.businessType = QStringLiteral("Electricals"); // every business's products are offered
    m_kettle = addProduct(kettle);
    Product soap; // 59.00 including 18 %
    m_soap = addProduct(soap);
    Product old;
    old.name = QStringLiteral("Old Soap");
    old.status = QStringLiteral("Inactive");
    addProduct(old);
    addSale(QStringLiteral("INV-2026-0001"), m_ravi, 118.0, QStringLiteral("2026-04-01"));
    addSale(QStringLiteral("MEMO-2026-0002"), m_ravi, 120.0, QStringLiteral("2026-04-02"));
    addSale(QStringLiteral("INV-2026-0001"), m_ravi, 118.0, QStringLiteral("2026-04-03"));
    m_page = new CreditNote;
    m_page->show();
}

void CreditNotePageTest::cleanup()
{
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

QStringList CreditNotePageTest::items(const char *name) const
{
    QStringList out;
    const QComboBox *c = combo(name);
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

void CreditNotePageTest::reach(const char *comboName)
{
    QComboBox *c = combo(comboName);
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(c->isEditable() ? static_cast<QWidget *>(c->lineEdit()) : c, &focus);
}

void CreditNotePageTest::pick(const char *comboName, const QString &itemText)
{
    reach(comboName);
    QComboBox *c = combo(comboName);
    const int index = c->findText(itemText);
    QVERIFY2(index >= 0, qPrintable(itemText));
    c->setCurrentIndex(index);
}

void CreditNotePageTest::addLine(const QString &product, const QString &qty, const QString &rate)
{
    pick("cmbProduct", product);
    child<QLineEdit>("txtQty")->setText(qty);
    if (!rate.isNull())
        child<QLineEdit>("txtRate")->setText(rate);
    child<QPushButton>("btnAddProduct")->click();
}

QStringList CreditNotePageTest::row(int r) const
{
    QStringList out;
    const auto *t = child<QTableWidget>("tableCart");
    for (int c = 0; c < 7; ++c)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

void CreditNotePageTest::listsReadWhenReachedFor()
{
    // The show reads neither picker's list: the first screen shows neither.
    QCOMPARE(items("cmbCustomerList"), QStringList({"-- Select Customer --"}));
    QCOMPARE(items("cmbInvoiceNo"), QStringList({"-- Select Invoice --"}));
    QCOMPARE(items("cmbProduct"), QStringList({"-- Select / Type Product --"}));
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 0.00"));
    QCOMPARE(child<QDateEdit>("dateCreditNote")->date(), QDate(2026, 4, 12));
    reach("cmbCustomerList");
    reach("cmbProduct");
    QCOMPARE(items("cmbCustomerList"), QStringList({"-- Select Customer --", "Asha", "Ravi"}));
    QCOMPARE(items("cmbProduct"), QStringList({"-- Select / Type Product --", "Kettle", "Soap"}));
    QCOMPARE(combo("cmbProduct")->completer()->model()->rowCount(), 2);

    pick("cmbCustomerList", "Ravi");
    // One entry per sale row, newest first, memos alike.
    QCOMPARE(items("cmbInvoiceNo"), QStringList({"-- Select Invoice --", "INV-2026-0001",
                                                 "MEMO-2026-0002", "INV-2026-0001"}));
    QCOMPARE(combo("cmbInvoiceNo")->currentIndex(), 0);
    pick("cmbCustomerList", "Asha");
    QCOMPARE(items("cmbInvoiceNo"), QStringList({"-- Select Invoice --"}));

    // A re-show keeps the return list but asks for the customer and invoice again.
    pick("cmbCustomerList", "Ravi");
    pick("cmbInvoiceNo", "INV-2026-0001");
    addLine(QStringLiteral("Kettle"), QStringLiteral("1"));
    m_page->hide();
    // A hidden page holds only the placeholders; reaching again reads the lists again.
    QCOMPARE(items("cmbCustomerList"), QStringList({"-- Select Customer --"}));
    QCOMPARE(items("cmbProduct"), QStringList({"-- Select / Type Product --"}));
    QVERIFY(m_session->db.exec("INSERT INTO customers (name, opening_balance) VALUES ('Bela', 0)"));
    m_page->show();
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 1);
    QCOMPARE(items("cmbInvoiceNo"), QStringList({"-- Select Invoice --"}));
    reach("cmbCustomerList");
    reach("cmbProduct");
    QCOMPARE(items("cmbCustomerList"), QStringList({"-- Select Customer --", "Asha", "Bela", "Ravi"}));
    QCOMPARE(combo("cmbCustomerList")->currentIndex(), 0);
    QCOMPARE(items("cmbProduct"), QStringList({"-- Select / Type Product --", "Kettle", "Soap"}));
    QCOMPARE(combo("cmbProduct")->currentIndex(), 0);
    QCOMPARE(combo("cmbProduct")->completer()->model()->rowCount(), 2);
}

void CreditNotePageTest::reachingAPickerReadsItsList_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index"); // where the picker stands once the event is handled

    QTest::newRow("customer: focus") << "cmbCustomerList" << int(QEvent::FocusIn) << 0;
    QTest::newRow("customer: click") << "cmbCustomerList" << int(QEvent::MouseButtonPress) << 0;
    QTest::newRow("customer: key down") << "cmbCustomerList" << int(QEvent::KeyPress) << 1;
    QTest::newRow("customer: wheel down") << "cmbCustomerList" << int(QEvent::Wheel) << 1;
    QTest::newRow("product: focus") << "cmbProduct" << int(QEvent::FocusIn) << 0;
    QTest::newRow("product: click") << "cmbProduct" << int(QEvent::MouseButtonPress) << 0;
    QTest::newRow("product: wheel down") << "cmbProduct" << int(QEvent::Wheel) << 1;
}

void CreditNotePageTest::reachingAPickerReadsItsList()
{
    QFETCH(QString, picker);
    QFETCH(int, kind);
    QFETCH(int, index);
    QComboBox *c = combo(qPrintable(picker));
    QComboBox *other = combo(picker == QLatin1String("cmbProduct") ? "cmbCustomerList" : "cmbProduct");
    const QPointF at(5, 5);
    switch (QEvent::Type(kind)) {
    case QEvent::FocusIn:
        reach(qPrintable(picker));
        break;
    case QEvent::MouseButtonPress: {
        QMouseEvent press(QEvent::MouseButtonPress, at, c->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(c, &press);
        c->hidePopup();
        break;
    }
    case QEvent::KeyPress:
        QTest::keyClick(c, Qt::Key_Down);
        break;
    default: {
        QWheelEvent wheel(at, c->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(c, &wheel);
        break;
    }
    }
    // The event acted on the whole list, which holds the book's entries; the
    // other picker was not read.
    QCOMPARE(c->count(), 3);
    QCOMPARE(c->currentIndex(), index);
    QCOMPARE(other->count(), 1);
}

void CreditNotePageTest::pickingAProductFillsTheFields_data()
{
    QTest::addColumn<QVariant>("gstRate");
    QTest::addColumn<QString>("slab");
    QTest::newRow("12") << QVariant(12.0) << "12%";
    QTest::newRow("0") << QVariant(0.0) << "0%";
    QTest::newRow("no slab matches 3: slab stays") << QVariant(3.0) << "28%";
}

void CreditNotePageTest::pickingAProductFillsTheFields()
{
    QFETCH(QVariant, gstRate);
    QFETCH(QString, slab);
    QVERIFY(m_session->db.exec("UPDATE product_master SET gst_rate = ? WHERE id = ?", {gstRate, m_kettle}));
    combo("cmbGstType")->setCurrentIndex(4);
    pick("cmbProduct", "Kettle");
    QCOMPARE(child<QLineEdit>("txtHsn")->text(), QStringLiteral("8516"));
    QCOMPARE(child<QLineEdit>("txtRate")->text(), QStringLiteral("100.00"));
    QCOMPARE(combo("cmbGstType")->currentText(), slab);

    // Made inactive after the list was loaded: the fields are emptied.
    QVERIFY(m_session->db.exec("UPDATE product_master SET status = 'Inactive' WHERE id = ?", {m_soap}));
    pick("cmbProduct", "Soap");
    QVERIFY(child<QLineEdit>("txtHsn")->text().isEmpty());
    QVERIFY(child<QLineEdit>("txtRate")->text().isEmpty());
    QCOMPARE(combo("cmbGstType")->currentText(), QStringLiteral("0%"));
}

void CreditNotePageTest::pickedPriceReadsBack_data()
{
    QTest::addColumn<QString>("price"); // as SQL writes it
    QTest::addColumn<QString>("shown");
    QTest::newRow("half a paisa") << "30.005" << "30.01";
    QTest::newRow("half a paisa held a hair below") << "1.005" << "1.01";
    QTest::newRow("an infinity") << "9e999" << "0.00";
}

// The product's price goes into the rate box as the money text shows it,
// and a line added at it shows the rate read back from the box.
void CreditNotePageTest::pickedPriceReadsBack()
{
    QFETCH(QString, price);
    QFETCH(QString, shown);
    QVERIFY(m_session->db.exec(QStringLiteral("UPDATE product_master SET sale_price = %1, gst_rate = 0 WHERE id = ?")
                                   .arg(price),
                               {m_kettle}));
    pick("cmbCustomerList", "Ravi");
    pick("cmbInvoiceNo", "INV-2026-0001");
    pick("cmbProduct", "Kettle");
    QCOMPARE(child<QLineEdit>("txtRate")->text(), shown);
    combo("cmbGstType")->setCurrentIndex(0);
    child<QLineEdit>("txtQty")->setText(QStringLiteral("3"));
    child<QPushButton>("btnAddProduct")->click();
    if (shown == QLatin1String("0.00")) {
        QCOMPARE(m_session->prompts.last().title, QStringLiteral("Rate Missing"));
        QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 0);
        return;
    }
    QVERIFY(m_session->prompts.seen.isEmpty());
    QCOMPARE(row(0).mid(4, 3), (QStringList{shown, "0%", amountText(3 * shown.toDouble())}));
}

void CreditNotePageTest::addMergeRemoveAndTotals()
{
    pick("cmbCustomerList", "Ravi");
    pick("cmbInvoiceNo", "INV-2026-0001");
    addLine(QStringLiteral("Kettle"), QStringLiteral("3"));
    QVERIFY(m_session->prompts.seen.isEmpty());
    QCOMPARE(row(0), QStringList({"1", "Kettle", "8516", "3", "100.00", "18%", "300.00"}));
    QCOMPARE(text("lblTaxableDisplay"), QStringLiteral("₹ 300.00"));
    QCOMPARE(text("lblGstDisplay"), QStringLiteral("₹ 54.00"));
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 354.00"));
    // The fields are ready for the next line.
    QCOMPARE(combo("cmbProduct")->currentIndex(), 0);
    QVERIFY(child<QLineEdit>("txtQty")->text().isEmpty());
    QVERIFY(child<QLineEdit>("txtRate")->text().isEmpty());

    pick("cmbProduct", "Kettle");
    combo("cmbGstType")->setCurrentIndex(0);
    child<QLineEdit>("txtQty")->setText(QStringLiteral("2"));
    child<QLineEdit>("txtRate")->setText(QStringLiteral("90"));
    child<QPushButton>("btnAddProduct")->click();
    // Merged: quantity added, rate replaced, HSN and slab as first entered.
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 1);
    QCOMPARE(row(0), QStringList({"1", "Kettle", "8516", "5", "90.00", "18%", "450.00"}));
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 531.00"));

    // A 0 % line adds no GST; the inclusive soap holds its own.
    addLine(QStringLiteral("Soap"), QStringLiteral("2"), QStringLiteral("50"));
    QCOMPARE(row(1), QStringList({"2", "Soap", "3401", "2", "50.00", "18%", "100.00"}));
    QCOMPARE(text("lblTaxableDisplay"), QStringLiteral("₹ 534.74"));
    QCOMPARE(text("lblGstDisplay"), QStringLiteral("₹ 96.26"));
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 631.00"));

    QVERIFY(m_session->db.exec("INSERT INTO product_master (product_code, product_name, status, gst_rate) "
                       "VALUES ('ITM-9', 'Tray', 'Active', 0)"));
    m_page->hide();
    m_page->show();
    addLine(QStringLiteral("Tray"), QStringLiteral("1"), QStringLiteral("20"));
    auto *t = child<QTableWidget>("tableCart");
    QCOMPARE(t->rowCount(), 3);
    qobject_cast<QPushButton *>(t->cellWidget(1, 7))->click();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(row(0).first(), QStringLiteral("1"));
    QCOMPARE(row(1).mid(0, 2), QStringList({"2", "Tray"}));
    QCOMPARE(text("lblTaxableDisplay"), QStringLiteral("₹ 470.00"));
    QCOMPARE(text("lblGstDisplay"), QStringLiteral("₹ 81.00"));
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 551.00"));

    for (int i = 0; i < 2; ++i)
        qobject_cast<QPushButton *>(t->cellWidget(0, 7))->click();
    QCOMPARE(text("lblTaxableDisplay"), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblGstDisplay"), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 0.00"));
}

void CreditNotePageTest::lineRefusals_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString qtyMissing = QStringLiteral("Please enter a valid return quantity.");
    const QString rateMissing = QStringLiteral("Please enter a valid return rate.");
    QTest::newRow("placeholder") << "-- Select / Type Product --" << "1" << "10" << "Product Missing"
                                 << "Please select a valid product.";
    QTest::newRow("qty 2.5") << "Kettle" << "2.5" << "" << "Quantity Missing" << qtyMissing;
    QTest::newRow("qty 0") << "Kettle" << "0" << "" << "Quantity Missing" << qtyMissing;
    QTest::newRow("qty -3") << "Kettle" << "-3" << "" << "Quantity Missing" << qtyMissing;
    QTest::newRow("qty empty") << "Kettle" << "" << "" << "Quantity Missing" << qtyMissing;
    QTest::newRow("rate 0") << "Kettle" << "1" << "0" << "Rate Missing" << rateMissing;
    QTest::newRow("rate abc") << "Kettle" << "1" << "abc" << "Rate Missing" << rateMissing;
    QTest::newRow("rate empty") << "Kettle" << "1" << " " << "Rate Missing" << rateMissing;
    QTest::newRow("line of 100 crore with its GST")
        << "Kettle" << "1" << "999999999" << "Amount Too Large"
        << QStringLiteral("The line comes to \u20B9 1,17,99,99,998.82: a line must stay below \u20B9 100 crore.");
    QTest::newRow("line of 100 crore within its rate")
        << "Soap" << "2" << "500000000" << "Amount Too Large"
        << QStringLiteral("The line comes to \u20B9 1,00,00,00,000.00: a line must stay below \u20B9 100 crore.");
}

void CreditNotePageTest::lineRefusals()
{
    QFETCH(QString, product);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, title);
    QFETCH(QString, text);
    addLine(product, qty, rate.isEmpty() ? QString() : rate);
    QCOMPARE(m_session->prompts.seen.size(), 1);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_session->prompts.last().title, title);
    QCOMPARE(m_session->prompts.last().text, text);
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 0);
}

// The same product again makes one larger line: refused as a whole, the
// line listed stays as it was.
void CreditNotePageTest::mergedLineStaysBelow100Crore()
{
    addLine(QStringLiteral("Kettle"), QStringLiteral("1"), QStringLiteral("500000000"));
    QVERIFY(m_session->prompts.seen.isEmpty());
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 590000000.00"));
    addLine(QStringLiteral("Kettle"), QStringLiteral("1"), QStringLiteral("500000000"));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Amount Too Large"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("The line comes to \u20B9 1,18,00,00,000.00: a line must stay below \u20B9 100 crore."));
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 1);
    QCOMPARE(row(0), QStringList({"1", "Kettle", "8516", "1", "500000000.00", "18%", "500000000.00"}));
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 590000000.00"));
}

void CreditNotePageTest::typedTextMustBeThePickedProduct()
{
    pick("cmbCustomerList", "Ravi");
    pick("cmbInvoiceNo", "INV-2026-0001");
    pick("cmbProduct", "Kettle");
    // The user typed another name over the picked product without picking it.
    combo("cmbProduct")->setEditText(QStringLiteral("Soap"));
    QCOMPARE(combo("cmbProduct")->currentData().toInt(), m_kettle);
    child<QLineEdit>("txtQty")->setText(QStringLiteral("1"));
    child<QPushButton>("btnAddProduct")->click();
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Product Missing"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Please select a valid product."));
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 0);

    // The name typed with surrounding blanks is still the picked product.
    combo("cmbProduct")->setEditText(QStringLiteral(" Kettle "));
    child<QPushButton>("btnAddProduct")->click();
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 1);
    child<QPushButton>("btnSaveCreditNote")->click();
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Credit Note Saved"));
    QCOMPARE(m_session->db.column("SELECT opening_stock FROM product_master WHERE id IN (?, ?) ORDER BY id",
                          {m_kettle, m_soap}),
             QVariantList({11.0, 10.0}));
}

void CreditNotePageTest::savesWhatTheLabelsShow_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("taxable");
    QTest::addColumn<QString>("gst");
    QTest::addColumn<QString>("total");

    QTest::newRow("exclusive GST line") << "Kettle" << "3" << "INV-2026-0001" << "300.00"
                                        << "54.00" << "354.00";
    QTest::newRow("inclusive GST line") << "Soap" << "1" << "INV-2026-0001" << "50.00" << "9.00"
                                        << "59.00";
    QTest::newRow("against a memo") << "Kettle" << "2" << "MEMO-2026-0002" << "200.00" << "0.00"
                                    << "200.00";
}

void CreditNotePageTest::savesWhatTheLabelsShow()
{
    QFETCH(QString, product);
    QFETCH(QString, qty);
    QFETCH(QString, invoice);
    QFETCH(QString, taxable);
    QFETCH(QString, gst);
    QFETCH(QString, total);

    child<QDateEdit>("dateCreditNote")->setDate(QDate(2026, 4, 10));
    pick("cmbCustomerList", "Ravi");
    addLine(product, qty);
    pick("cmbInvoiceNo", invoice); // the totals follow the invoice picked after the lines
    QCOMPARE(text("lblTaxableDisplay"), QStringLiteral("₹ ") + taxable);
    QCOMPARE(text("lblGstDisplay"), QStringLiteral("₹ ") + gst);
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ ") + total);
    child<QTextEdit>("txtRemarks")->setPlainText(QStringLiteral(" seal broken "));
    child<QPushButton>("btnSaveCreditNote")->click();

    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Information);
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("Credit Note generated successfully.\n\nReference Invoice: ") + invoice
                 + QStringLiteral("\nTotal Credit Amount: ₹ ") + total
                 + QStringLiteral("\n\nStock has been increased and customer balance adjusted."));

    QSqlQuery q(m_session->db.db());
    QVERIFY(q.exec("SELECT customer_id, invoice_no, voucher_date, taxable_amount, gst_amount, "
                   "total_amount, remarks FROM customer_credit_notes"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), m_ravi);
    QCOMPARE(q.value(1).toString(), invoice);
    QCOMPARE(q.value(2).toString(), QStringLiteral("2026-04-10"));
    QCOMPARE(q.value(3).toDouble(), taxable.toDouble());
    QCOMPARE(q.value(4).toDouble(), gst.toDouble());
    QCOMPARE(q.value(5).toDouble(), total.toDouble());
    QCOMPARE(q.value(6).toString(), QStringLiteral("seal broken"));
    QVERIFY(!q.next());
    const int productId = product == QLatin1String("Soap") ? m_soap : m_kettle;
    QCOMPARE(m_session->db.scalar("SELECT opening_stock FROM product_master WHERE id = ?", {productId})
                 .toDouble(),
             10.0 + qty.toInt());
    QCOMPARE(m_session->db.scalar("SELECT opening_balance FROM customers WHERE id = ?", {m_ravi}).toDouble(),
             1000.0 - total.toDouble());

    // The page is reset for the next note; the date stays.
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 0);
    QVERIFY(child<QTextEdit>("txtRemarks")->toPlainText().isEmpty());
    QCOMPARE(combo("cmbCustomerList")->currentIndex(), 0);
    QCOMPARE(items("cmbInvoiceNo"), QStringList({"-- Select Invoice --"}));
    QCOMPARE(combo("cmbProduct")->currentIndex(), 0);
    QVERIFY(child<QLineEdit>("txtQty")->text().isEmpty());
    QVERIFY(child<QLineEdit>("txtRate")->text().isEmpty());
    QVERIFY(child<QLineEdit>("txtHsn")->text().isEmpty());
    QCOMPARE(combo("cmbGstType")->currentText(), QStringLiteral("0%"));
    QCOMPARE(text("lblTotalCreditAmount"), QStringLiteral("₹ 0.00"));
    QCOMPARE(child<QDateEdit>("dateCreditNote")->date(), QDate(2026, 4, 10));
}

void CreditNotePageTest::refusedSaveKeepsTheInputs()
{
    auto *save = child<QPushButton>("btnSaveCreditNote");
    save->click();
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Customer Missing"));
    pick("cmbCustomerList", "Ravi");
    save->click();
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Items Missing"));
    addLine(QStringLiteral("Kettle"), QStringLiteral("1"));
    save->click();
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Invoice Missing"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Please select a valid reference invoice number."));

    // A failure inside the posting keeps everything for another try.
    pick("cmbInvoiceNo", "INV-2026-0001");
    QVERIFY(failWritesTo(QStringLiteral("customers"), QStringLiteral("UPDATE")));
    save->click();
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Ledger Error"));
    QCOMPARE(m_session->db.count("customer_credit_notes"), qint64(0));
    QCOMPARE(m_session->db.scalar("SELECT opening_stock FROM product_master WHERE id = ?", {m_kettle})
                 .toDouble(),
             10.0);
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 1);
    QCOMPARE(combo("cmbCustomerList")->currentText(), QStringLiteral("Ravi"));
    QCOMPARE(combo("cmbInvoiceNo")->currentText(), QStringLiteral("INV-2026-0001"));

    QVERIFY(m_session->db.exec("DROP TRIGGER fail_customers_UPDATE"));
    save->click();
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Credit Note Saved"));
    QCOMPARE(m_session->db.count("customer_credit_notes"), qint64(1));
}

void CreditNotePageTest::closedConnectionIsNeverReopened()
{
    pick("cmbCustomerList", "Ravi");
    pick("cmbInvoiceNo", "INV-2026-0001");
    addLine(QStringLiteral("Kettle"), QStringLiteral("1"));
    closeConnection();

    child<QPushButton>("btnSaveCreditNote")->click();
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Database Error"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Database connection is not available."));
    QVERIFY(!connectionOpen());

    // Showing and picking with the connection closed read nothing and open nothing.
    m_page->hide();
    m_page->show();
    pick("cmbProduct", "-- Select / Type Product --");
    QVERIFY(!connectionOpen());
    QCOMPARE(items("cmbCustomerList"), QStringList({"-- Select Customer --"}));
    QCOMPARE(child<QTableWidget>("tableCart")->rowCount(), 1);
}

QTEST_MAIN(CreditNotePageTest)
#include "tst_creditnotepage.moc"
