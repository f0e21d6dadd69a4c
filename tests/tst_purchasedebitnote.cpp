/*
 * Tests the supplier debit note from the prefilled form to the stored note and the supplier's
 * lowered balance. A test adds suppliers and bills to a new database, opens the page, fills in
 * widgets by object name and clicks save, then compares the prompt, the labels and the tables. The
 * amount lookup and the posting are also called directly, without the page. Suppliers and bills
 * are written before the page is shown, since showing it loads the lists; the last two tests check
 * when a later show reads the suppliers again.
 */
#include "purchasefixture.h"
#include "purchases/debitnote.h"
#include "purchases/debitnoteposting.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

class DebitNoteTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void prefillComesFromThePurchaseBill_data();
    void prefillComesFromThePurchaseBill();
    void saveLowersBalanceNotStock();
    void taxInTheSuppliersHeads_data();
    void taxInTheSuppliersHeads();
    void listsAndRefusals();
    void badAmountRefused_data();
    void badAmountRefused();
    void noteWithItsGstStaysBelow100Crore();
    void supplierGoneRollsBack();
    void supplierListKeptWhileTheBookIsUnchanged();
    void supplierListReadAgainAfterAWrite_data();
    void supplierListReadAgainAfterAWrite();

private:
    // Returns null when no widget below the page has this type and name. The page must exist, so
    // showPage() comes first.
    template<typename T> T *w(const char *name) { return m_page->findChild<T *>(QLatin1String(name)); }
    void showPage();
    QStringList figures();
    QStringList supplierEntries();
    QStringList entriesFor(const QStringList &names) const;

    // The page is declared last and therefore destroyed first, the same order that cleanup()
    // follows.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<DebitNote> m_page;
};

void DebitNoteTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    // Tests start with an empty GSTIN for the business; taxInTheSuppliersHeads() sets a real state
    // for itself.
    setCompanyGstin(*m_db, QString());
    // The purchase tables are created here because tests write suppliers and bills before a page
    // is opened.
    QVERIFY(ensurePurchaseTables());
}

void DebitNoteTest::cleanup()
{
    m_page.reset();
    m_prompts.reset();
    m_db.reset();
}

// Builds a new page each time and drops the one before, so widget pointers taken from an earlier
// page must not be used after a second call.
void DebitNoteTest::showPage()
{
    m_page = std::make_unique<DebitNote>();
    m_page->show();
}

// Taxable amount, GST and total, in this order; taxInTheSuppliersHeads() skips the first with
// mid(1).
QStringList DebitNoteTest::figures()
{
    return {w<QLabel>("lblTaxableDisplay")->text(), w<QLabel>("lblGstDisplay")->text(),
            w<QLabel>("lblTotalDebitAmount")->text()};
}

// Joins the text and the stored id of each entry as "name=id", so that a right name carrying a
// wrong id is noticed too.
QStringList DebitNoteTest::supplierEntries()
{
    auto *combo = w<QComboBox>("cmbSupplierList");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
    return entries;
}

// The entries a list of these stored suppliers shows, in this order.
QStringList DebitNoteTest::entriesFor(const QStringList &names) const
{
    // Ids are looked up when this is called, so suppliers added by plain SQL need no id in the
    // test. The match is on the trimmed name, as the list shows names without outer spaces.
    QStringList entries;
    for (const QString &name : names)
        entries << name + QLatin1Char('=')
                       + m_db->scalar("SELECT id FROM suppliers WHERE trim(name) = ?", {name}).toString();
    return entries;
}

void DebitNoteTest::prefillComesFromThePurchaseBill_data()
{
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<bool>("withSalesLines");
    QTest::addColumn<QString>("expected");
    // The lines have a taxable value of 500 each, which gives 1000.00; the ledger total of 1180
    // includes the GST.
    QTest::newRow("taxable value of the bill's lines") << true << true << "1000.00";
    QTest::newRow("no lines: the supplier's ledger total, not sales lines") << false << true << "1180.00";
    QTest::newRow("no lines at all: the ledger total") << false << false << "1180.00";
}

void DebitNoteTest::prefillComesFromThePurchaseBill()
{
    QFETCH(bool, withLines);
    QFETCH(bool, withSalesLines);
    QFETCH(QString, expected);
    const int supplier = addSupplier(*m_db, "Mehta", QString(), 5000.0);
    addBill(*m_db, "P-7", supplier, "2025-05-01", 900.0, 0.0);
    // Both rows carry the number P-7 and both stay in the bill list, which is why the count below
    // is 2. The amount must come from the later date: 1180, not 900.
    addBill(*m_db, "P-7", supplier, "2025-05-02", 1180.0, 0.0); // the newest row of that number counts
    if (withLines) {
        // One line has its GST inside the price and one has it on top. Adding up the line amounts
        // would give 590 + 500 = 1090, so the expected 1000 shows that the taxable values are
        // used.
        addLine(*m_db, "P-7", "Oil", 590.0, 500.0, 90.0, 18.0, "Inclusive");
        addLine(*m_db, "P-7", "Ghee", 500.0, 500.0, 90.0, 18.0, "Exclusive");
    }
    // A sales invoice may bear the same number as a purchase bill. Its 777 must not get into the
    // amount.
    if (withSalesLines)
        QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name, total_amount) "
                           "VALUES ('P-7', 'Sold', 777)"));
    // The lookup is checked by itself first, so a failure here points to the lookup and one
    // further down to the page.
    QCOMPARE(debitNoteBillAmount(supplier, "P-7"), expected.toDouble());
    showPage();
    QCOMPARE(w<QComboBox>("cmbBillNo")->count(), 2);
    QCOMPARE(w<QLineEdit>("txtTaxableAmount")->text(), expected);
}

void DebitNoteTest::saveLowersBalanceNotStock()
{
    const int supplier = addSupplier(*m_db, "Mehta", QString(), 5000.0);
    const int product = addProduct(*m_db, "Oil", 18.0, "Exclusive", 100.0, 40.0);
    Q_UNUSED(product);
    addBill(*m_db, "P-1", supplier, "2025-05-01", 2360.0, 0.0, "Credit (Udhaar)");
    showPage();
    QCOMPARE(w<QLabel>("lblSupplierBalance")->text(), QString("₹ 5000.00"));
    // Replaces the prefilled 2360. With 18% the note comes to 1000 + 180 = 1180, and the balance
    // to 5000 - 1180 = 3820.
    w<QLineEdit>("txtTaxableAmount")->setText("1000");
    w<QComboBox>("cmbGstRate")->setCurrentText("18%");
    QCOMPARE(figures(), QStringList({"₹ 1000.00", "₹ 180.00", "₹ 1180.00"}));
    // Remarks made of spaces count as empty and are stored as a standard text, checked below.
    w<QLineEdit>("txtRemarks")->setText("   ");
    w<QPushButton>("btnSaveDebitNote")->click();

    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QString("Debit Note Saved"));
    QCOMPARE(m_prompts->last().text,
             QString("Debit Note voucher successfully saved.\n\nReference Bill: P-1\nDebit Amount: ₹ 1180.00"));
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT supplier_id, bill_no, taxable_amount, gst_rate, gst_amount, total_amount, remarks "
                   "FROM supplier_debit_notes"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), supplier);
    QCOMPARE(q.value(1).toString(), QString("P-1"));
    QCOMPARE(q.value(2).toDouble(), 1000.0);
    QCOMPARE(q.value(3).toDouble(), 18.0);
    QCOMPARE(q.value(4).toDouble(), 180.0);
    QCOMPARE(q.value(5).toDouble(), 1180.0);
    QCOMPARE(q.value(6).toString(), QString("Purchase Return Adjustment"));
    // The running balance is kept in opening_bal itself, so the note is taken off that column. The
    // stock of 40 stays as it was, since a debit note moves money and no goods.
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers").toDouble(), 3820.0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 40.0);

    // Cleared, and the first supplier's newest bill offered again.
    QCOMPARE(w<QComboBox>("cmbGstRate")->currentText(), QString("0%"));
    QCOMPARE(w<QLineEdit>("txtRemarks")->text(), QString());
    QCOMPARE(w<QLabel>("lblSupplierBalance")->text(), QString("₹ 3820.00"));
    // The bill is offered again at its full 2360: a saved note does not reduce the amount proposed
    // for the next one.
    QCOMPARE(w<QLineEdit>("txtTaxableAmount")->text(), QString("2360.00"));
}

void DebitNoteTest::taxInTheSuppliersHeads_data()
{
    QTest::addColumn<QString>("supplierGstin"); // the business is in state 27
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("gst");
    QTest::addColumn<QString>("total");

    // Within the state the GST is two equal heads, each half the rate to the
    // paisa; from another state it is IGST, the whole rate rounded once.
    QTest::newRow("18% of 10.25, heads") << "27BBBBB1111B1Z5" << "10.25" << "18%" << "1.84" << "12.09";
    // The whole rate gives 1.845, rounded once to 1.85. As two heads, 9% is 0.9225, rounded to
    // 0.92, and twice that is 1.84, one paisa less.
    QTest::newRow("18% of 10.25, IGST") << "29CCCCC2222C1Z5" << "10.25" << "18%" << "1.85" << "12.10";
    // Here the heads come out higher: 2.5% of 101 is 2.525, rounded to 2.53, and twice that is
    // 5.06 against 5.05 for the whole rate.
    QTest::newRow("5% of 101, half paisa heads") << "27BBBBB1111B1Z5" << "101" << "5%" << "5.06" << "106.06";
    QTest::newRow("5% of 101, IGST") << "29CCCCC2222C1Z5" << "101" << "5%" << "5.05" << "106.05";
    // A supplier without a GSTIN is taxed as one within the state: 6% is 6.015, rounded to 6.02,
    // twice 12.04. The whole rate would give 12.03.
    QTest::newRow("12% of 100.25, heads") << "" << "100.25" << "12%" << "12.04" << "112.29";
    // 14% is 14.035, rounded to 14.04, so the heads add up to 28.08 while the whole rate is
    // exactly 28.07.
    QTest::newRow("28% of 100.25, heads") << "27BBBBB1111B1Z5" << "100.25" << "28%" << "28.08" << "128.33";
    QTest::newRow("28% of 100.25, IGST") << "29CCCCC2222C1Z5" << "100.25" << "28%" << "28.07" << "128.32";
}

// The page shows what the note stores.
void DebitNoteTest::taxInTheSuppliersHeads()
{
    QFETCH(QString, supplierGstin);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, gst);
    QFETCH(QString, total);

    // The first two digits of a GSTIN are the state, so 27 here against the supplier's 27 or 29
    // decides between heads and IGST. It is set before the page opens.
    setCompanyGstin(*m_db, QStringLiteral("27AAAAA0000A1Z5"));
    addBill(*m_db, "P-1", addSupplier(*m_db, "Mehta", supplierGstin, 5000.0), "2025-05-01", 500.0, 0.0);
    showPage();
    w<QLineEdit>("txtTaxableAmount")->setText(amount);
    w<QComboBox>("cmbGstRate")->setCurrentText(rate);
    QCOMPARE(figures().mid(1), QStringList({"₹ " + gst, "₹ " + total}));
    w<QPushButton>("btnSaveDebitNote")->click();
    QCOMPARE(m_prompts->last().title, QString("Debit Note Saved"));
    QCOMPARE(m_db->scalar("SELECT gst_amount FROM supplier_debit_notes").toDouble(), gst.toDouble());
    QCOMPARE(m_db->scalar("SELECT total_amount FROM supplier_debit_notes").toDouble(), total.toDouble());
}

void DebitNoteTest::listsAndRefusals()
{
    // With no suppliers at all, saving stops at the supplier check, before bill or amount are
    // looked at.
    showPage();
    QCOMPARE(w<QComboBox>("cmbSupplierList")->count(), 0);
    QCOMPARE(figures(), QStringList({"₹ 0.00", "₹ 0.00", "₹ 0.00"}));
    w<QPushButton>("btnSaveDebitNote")->click();
    QCOMPARE(m_prompts->last().title, QString("Supplier Required"));
    QCOMPARE(m_prompts->last().text, QString("Debit Note register karne ke liye Supplier select karein."));

    const int beta = addSupplier(*m_db, "Beta");
    // Listed as "alpha" and ahead of "Beta", so neither the outer spaces nor the small first
    // letter affect the order. The supplier with a blank name below is left out.
    addSupplier(*m_db, "  alpha ");
    addSupplier(*m_db, "   ");
    addBill(*m_db, "B-1", beta, "2025-05-01", 100.0, 0.0);
    // A bill with a blank number cannot be referred to, so Beta shows two bills out of three.
    addBill(*m_db, "  ", beta, "2025-05-02", 100.0, 0.0);
    addBill(*m_db, "B-2", beta, "2025-05-03", 50.0, 0.0);
    showPage();
    auto *suppliers = w<QComboBox>("cmbSupplierList");
    QCOMPARE(suppliers->count(), 2);
    QCOMPARE(suppliers->itemText(0), QString("alpha"));
    // The first supplier is selected on opening and has no bills, which leads to the second
    // refusal.
    QCOMPARE(w<QComboBox>("cmbBillNo")->count(), 0);
    w<QPushButton>("btnSaveDebitNote")->click();
    QCOMPARE(m_prompts->last().title, QString("Bill Missing"));
    QCOMPARE(m_prompts->last().text, QString("Please select a valid reference purchase bill number."));

    suppliers->setCurrentIndex(1);
    auto *bills = w<QComboBox>("cmbBillNo");
    QCOMPARE(bills->count(), 2);
    // Newest first: B-2 of 3 May comes before B-1 of 1 May. Choosing another bill replaces the
    // amount with that bill's own.
    QCOMPARE(bills->itemText(0), QString("B-2"));
    QCOMPARE(w<QLineEdit>("txtTaxableAmount")->text(), QString("50.00"));
    bills->setCurrentIndex(1);
    QCOMPARE(w<QLineEdit>("txtTaxableAmount")->text(), QString("100.00"));
    QCOMPARE(m_db->count("supplier_debit_notes"), 0);
}

void DebitNoteTest::badAmountRefused_data()
{
    QTest::addColumn<QString>("amount");
    // A grouped number is refused as a whole, not read as 1 or as 1000.
    QTest::newRow("grouped") << "1,000";
    QTest::newRow("letters") << "abc";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("beyond any amount") << "1e999";
    QTest::newRow("too large to be an amount") << "1e308";
    // Exactly the limit: an amount has to stay below 100 crore, so this one is refused as well.
    QTest::newRow("100 crore") << "1000000000";
}

void DebitNoteTest::badAmountRefused()
{
    QFETCH(QString, amount);
    const int supplier = addSupplier(*m_db, "Mehta", QString(), 100.0);
    addBill(*m_db, "P-1", supplier, "2025-05-01", 100.0, 0.0);
    showPage();
    w<QComboBox>("cmbGstRate")->setCurrentText("18%");
    w<QLineEdit>("txtTaxableAmount")->setText(amount);
    QCOMPARE(figures(), QStringList({"₹ 0.00", "₹ 0.00", "₹ 0.00"}));
    // A widget has focus only in the active window. Focus is then put on the rate box, so that
    // finding it on the amount afterwards proves that the refusal moved it.
    QApplication::setActiveWindow(m_page.get());
    w<QComboBox>("cmbGstRate")->setFocus();
    w<QPushButton>("btnSaveDebitNote")->click();
    QVERIFY(w<QLineEdit>("txtTaxableAmount")->hasFocus());
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QString("Validation Failed"));
    QCOMPARE(m_prompts->last().text, QString("Taxable purchase return amount fill kijiye."));
    QCOMPARE(m_db->count("supplier_debit_notes"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers").toDouble(), 100.0);
}

// The taxable amount is one below ₹ 100 crore; with its GST the note is one
// line too, and stays below it as well.
void DebitNoteTest::noteWithItsGstStaysBelow100Crore()
{
    const int supplier = addSupplier(*m_db, "Mehta", QString(), 100.0);
    addBill(*m_db, "P-1", supplier, "2025-05-01", 100.0, 0.0);
    showPage();
    w<QComboBox>("cmbGstRate")->setCurrentText("18%");
    // This amount is below the limit by itself, but 18% brings it to 1179999998.82, so the check
    // has to be made on the total.
    w<QLineEdit>("txtTaxableAmount")->setText("999999999");
    w<QPushButton>("btnSaveDebitNote")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QString("Validation Failed"));
    QCOMPARE(m_prompts->last().text,
             QString("The line comes to \u20B9 1,17,99,99,998.82: a line must stay below \u20B9 100 crore."));
    QCOMPARE(m_db->count("supplier_debit_notes"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers").toDouble(), 100.0);

    // Within it once its GST is added.
    w<QLineEdit>("txtTaxableAmount")->setText("847457627.11");
    w<QPushButton>("btnSaveDebitNote")->click();
    QCOMPARE(m_prompts->last().title, QString("Debit Note Saved"));
    // One paisa below the limit: each head of 9% is 76271186.44, and 847457627.11 + 152542372.88 =
    // 999999999.99.
    QCOMPARE(m_db->scalar("SELECT total_amount FROM supplier_debit_notes").toDouble(), 999999999.99);
}

void DebitNoteTest::supplierGoneRollsBack()
{
    const int supplier = addSupplier(*m_db, "Mehta", QString(), 100.0);
    addBill(*m_db, "P-1", supplier, "2025-05-01", 300.0, 0.0);
    showPage();
    // Deleted after the page was shown, so the page still offers a supplier that the database no
    // longer has. Saving must notice this and leave no note behind.
    QVERIFY(m_db->exec("DELETE FROM suppliers"));
    w<QPushButton>("btnSaveDebitNote")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QString("Supplier Error"));
    QCOMPARE(m_prompts->last().text, QString("Selected supplier database mein nahi mila."));
    QCOMPARE(m_db->count("supplier_debit_notes"), 0);

    // The amount may exceed the balance: the balance goes below zero.
    const int other = addSupplier(*m_db, "Kiran", QString(), QVariant());
    // Posted without the page. A NULL balance counts as 0, and 200 plus 5% is 210, hence -210. No
    // bill P-9 was ever added, so the posting itself does not ask for one.
    const DebitNoteResult r = postDebitNote({other, "P-9", QDate(2025, 6, 1), 200.0, 5.0, "Damaged"});
    QVERIFY(r.ok());
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers WHERE id = ?", {other}).toDouble(), -210.0);
}

// A later visit with nothing written since keeps the list as read; the form
// starts again from the first supplier's newest bill, as at any show.
void DebitNoteTest::supplierListKeptWhileTheBookIsUnchanged()
{
    addBill(*m_db, "M-1", addSupplier(*m_db, "Mehta", QString(), 700.0), "2025-05-01", 300.0, 0.0);
    addBill(*m_db, "A-1", addSupplier(*m_db, "Apex", QString(), 200.0), "2025-05-02", 150.0, 0.0);
    showPage();
    auto *suppliers = w<QComboBox>("cmbSupplierList");
    // A list read again would not carry this.
    suppliers->setItemData(1, QStringLiteral("as read"), Qt::ToolTipRole);
    // The second supplier and a typed amount are set before leaving, to show that the next visit
    // resets the form although it keeps the list.
    suppliers->setCurrentIndex(1);
    w<QLineEdit>("txtTaxableAmount")->setText("99");
    // The same page is hidden and shown again. showPage() would build a new one, with no earlier
    // list to keep.
    m_page->hide();
    m_page->show();
    QCOMPARE(suppliers->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("as read"));
    QCOMPARE(supplierEntries(), entriesFor({"Apex", "Mehta"}));
    // Apex comes first by name although Mehta was added first, so the form returns to A-1 with
    // 150.00 and a balance of 200.00.
    QCOMPARE(suppliers->currentIndex(), 0);
    QCOMPARE(w<QComboBox>("cmbBillNo")->currentText(), QStringLiteral("A-1"));
    QCOMPARE(w<QLineEdit>("txtTaxableAmount")->text(), QStringLiteral("150.00"));
    QCOMPARE(w<QLabel>("lblSupplierBalance")->text(), QStringLiteral("₹ 200.00"));
}

void DebitNoteTest::supplierListReadAgainAfterAWrite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("elsewhere"); // through a connection of its own, as another program
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("bill"); // the first supplier's newest bill, shown

    QTest::newRow("supplier added") << "INSERT INTO suppliers (name) VALUES ('Bharat')" << false
                                    << QStringList{"Apex", "Bharat", "Mehta"} << "A-1";
    // The rename moves Apex behind Mehta, so the list has to be sorted afresh and the bill shown
    // becomes M-1.
    QTest::newRow("first supplier renamed last") << "UPDATE suppliers SET name = 'Zeta' WHERE name = 'Apex'"
                                                 << false << QStringList{"Mehta", "Zeta"} << "M-1";
    QTest::newRow("supplier renamed blank") << "UPDATE suppliers SET name = '  ' WHERE name = 'Mehta'" << false
                                            << QStringList{"Apex"} << "A-1";
    // Aarav becomes the first supplier and has no bills, so the bill box is empty.
    QTest::newRow("supplier added elsewhere") << "INSERT INTO suppliers (name) VALUES ('Aarav')" << true
                                              << QStringList{"Aarav", "Apex", "Mehta"} << QString();
    QTest::newRow("first supplier removed elsewhere") << "DELETE FROM suppliers WHERE name = 'Apex'" << true
                                                      << QStringList{"Mehta"} << "M-1";
}

// Any write to the suppliers while the page is away, through its connection
// or another one, shows them as stored at the next visit.
void DebitNoteTest::supplierListReadAgainAfterAWrite()
{
    QFETCH(QString, sql);
    QFETCH(bool, elsewhere);
    QFETCH(QStringList, names);
    QFETCH(QString, bill);

    addBill(*m_db, "M-1", addSupplier(*m_db, "Mehta"), "2025-05-01", 300.0, 0.0);
    addBill(*m_db, "A-1", addSupplier(*m_db, "Apex"), "2025-05-02", 150.0, 0.0);
    showPage();
    QCOMPARE(supplierEntries(), entriesFor({"Apex", "Mehta"}));
    m_page->hide();
    // Written while the page is hidden. In the rows marked elsewhere the change comes through
    // another connection, so a page that watched only its own writes would miss it.
    QVERIFY2(elsewhere ? m_db->execElsewhere(sql) : m_db->exec(sql), qPrintable(sql));
    m_page->show();
    // entriesFor() reads the ids after the write, so an entry that kept an old id under a new name
    // would fail here.
    QCOMPARE(supplierEntries(), entriesFor(names));
    QCOMPARE(w<QComboBox>("cmbSupplierList")->currentIndex(), 0);
    QCOMPARE(w<QComboBox>("cmbBillNo")->currentText(), bill);
}

QTEST_MAIN(DebitNoteTest)
#include "tst_purchasedebitnote.moc"
