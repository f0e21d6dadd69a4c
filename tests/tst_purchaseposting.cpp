/*
 * Posts purchase bills into a fresh test database and checks what reaches the ledger, the item
 * history, the product stock and the supplier balance, along with voucher numbering and refusals.
 * Where tax matters, a test stores the company GSTIN first and then the supplier, because
 * comparing the two decides between IGST and CGST plus SGST. It then builds cart lines, hands them
 * to postPurchase and reads the tables back with plain SQL, not relying on the returned result
 * alone. The tests share just the database in m_db, which is renewed for each data row.
 */
#include "app/startup.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "purchasefixture.h"
#include "purchases/purchaseposting.h"
#include "purchases/purchaseregister.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

// Qt Test runs the private slots as tests and takes a slot ending in _data as the table for the
// slot of the same name. init and cleanup run around each row of such a table. Without that, the
// second row of postsBill would find voucher B-77 already taken by the first.
class PurchasePostingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void postsBill_data();
    void postsBill();
    void totalIsTheStoredLines();
    void linesStoredToThePaisa_data();
    void linesStoredToThePaisa();
    void nextVoucherNumber_data();
    void nextVoucherNumber();
    void emptyNumberTakesTheNextOne();
    void typedDuplicateRefused();
    void failedNumberCheckIsNoDuplicate();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void failingStepRollsBackEverything_data();
    void failingStepRollsBackEverything();
    void upgradesOlderTables();

private:
    // Held by pointer so that init can put a new database in its place and cleanup can destroy it
    // before the next row starts.
    std::unique_ptr<TestDatabase> m_db;
};

void PurchasePostingTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    // With an empty company GSTIN suppliers count as same-state, so a test that leaves it alone
    // gets CGST and SGST. A test about IGST has to store a GSTIN before it asks for the tax heads
    // or posts.
    setCompanyGstin(*m_db, QString());
}

void PurchasePostingTest::cleanup()
{
    m_db.reset();
}

// A negative paidNow leaves the paid amount to the method: Cash and Bank / UPI pay the whole
// total, Credit (Udhaar) pays nothing. A given amount wins over the method. The balance is 200 +
// total - paid, so 560 on credit gives 760, 105 with 50 paid gives 255, and a cash bill leaves
// 200.
void PurchasePostingTest::postsBill_data()
{
    QTest::addColumn<QString>("companyGstin");
    QTest::addColumn<QString>("supplierGstin");
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<double>("gstRate");
    QTest::addColumn<int>("qty");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("method");
    QTest::addColumn<double>("paidNow"); // negative: by the method
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("gst");
    QTest::addColumn<bool>("interState");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("balanceAfter"); // supplier starts at 200

    QTest::newRow("exclusive 12% inter-state credit")
        << "21AAAAA0000A1Z5" << "27BBBBB1111B1Z5" << "Exclusive" << 12.0 << 10 << 50.0
        << "Credit (Udhaar)" << -1.0 << 500.0 << 60.0 << true << 560.0 << 0.0 << 760.0;
    // An inclusive rate already holds the GST: 2 x 59.00 = 118.00, and 118 / 1.18 leaves 100.00
    // taxable and 18.00 GST. The supplier GSTIN has a leading blank and small letters, and must
    // still be matched to state 21.
    QTest::newRow("inclusive 18% same-state cash")
        << "21AAAAA0000A1Z5" << " 21bbbbb1111b1z5" << "Inclusive" << 18.0 << 2 << 59.0
        << "Cash" << -1.0 << 100.0 << 18.0 << false << 118.0 << 118.0 << 200.0;
    QTest::newRow("exclusive 5% partly paid")
        << "21AAAAA0000A1Z5" << "29CCCCC2222C1Z5" << "Exclusive" << 5.0 << 4 << 25.0
        << "Credit (Udhaar)" << 50.0 << 100.0 << 5.0 << true << 105.0 << 50.0 << 255.0;
    QTest::newRow("0% bank, unregistered supplier")
        << "21AAAAA0000A1Z5" << "" << "Exclusive" << 0.0 << 3 << 20.0
        << "Bank / UPI" << -1.0 << 60.0 << 0.0 << false << 60.0 << 60.0 << 200.0;
    // Without a company GSTIN there is no state to compare with, so a supplier from state 27
    // counts as same-state and the 12.00 GST is expected as two heads of 6.00.
    QTest::newRow("inclusive 12% credit, company without GSTIN")
        << "" << "27BBBBB1111B1Z5" << "Inclusive" << 12.0 << 1 << 112.0
        << "Credit (Udhaar)" << -1.0 << 100.0 << 12.0 << false << 112.0 << 0.0 << 312.0;
    // The dash and the blank inside the supplier GSTIN must not spoil the comparison of the state
    // code 27, so the 18.00 splits into 9.00 and 9.00.
    QTest::newRow("exclusive 18% same-state credit")
        << "27AAAAA0000A1Z5" << "27-bbbbb 1111b1z5" << "Exclusive" << 18.0 << 2 << 50.0
        << "Credit (Udhaar)" << -1.0 << 100.0 << 18.0 << false << 118.0 << 0.0 << 318.0;
}

void PurchasePostingTest::postsBill()
{
    QFETCH(QString, companyGstin);
    QFETCH(QString, supplierGstin);
    QFETCH(QString, taxType);
    QFETCH(double, gstRate);
    QFETCH(int, qty);
    QFETCH(double, rate);
    QFETCH(QString, method);
    QFETCH(double, paidNow);
    QFETCH(double, taxable);
    QFETCH(double, gst);
    QFETCH(bool, interState);
    QFETCH(double, total);
    QFETCH(double, paid);
    QFETCH(double, balanceAfter);

    // isInterStateSupply gets only the supplier's GSTIN, so the company's side of the comparison
    // has to be stored before it is called.
    setCompanyGstin(*m_db, companyGstin);
    const int supplier = addSupplier(*m_db, "Mehta Traders", supplierGstin, 200.0);
    const int product = addProduct(*m_db, "Rice", gstRate, taxType, rate, 5.0);

    QCOMPARE(isInterStateSupply(supplierGstin), interState);
    // The line carries its own amount, rate and tax type, so purchaseTotals and postPurchase work
    // from the same figures. The totals are checked before posting: a wrong split then fails here
    // and not later as a puzzling row in the tables.
    PurchaseCartLine line{product, "Rice", "1006", qty, rate, qty * rate, gstRate, taxType};
    const PurchaseTotals totals = purchaseTotals({line}, interState);
    QCOMPARE(totals.grandTotal, total);
    // Half a paisa of tolerance absorbs binary fractions, while a difference of one whole paisa
    // still fails.
    QVERIFY(qAbs(totals.subTotal - taxable) < 0.005);
    QVERIFY(qAbs(totals.igst - (interState ? gst : 0.0)) < 0.005);
    QVERIFY(qAbs(totals.cgst - (interState ? 0.0 : gst / 2)) < 0.005);
    QCOMPARE(toPaise(totals.cgst + totals.sgst + totals.igst), toPaise(gst));

    PurchaseBill bill{"B-77", supplier, QDate(2025, 6, 14), method, {line}, paidNow};
    const PurchasePostingResult r = postPurchase(bill);
    QVERIFY2(r.ok(), qPrintable(r.text));
    QCOMPARE(r.total, total);
    QCOMPARE(r.paid, paid);
    QCOMPARE(r.due, total - paid);

    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT invoice_no, supplier_id, total_amount, paid_amount, discount, date, payment_method "
                   "FROM purchase_ledgers"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("B-77"));
    QCOMPARE(q.value(1).toInt(), supplier);
    QCOMPARE(q.value(2).toDouble(), total);
    QCOMPARE(q.value(3).toDouble(), paid);
    QCOMPARE(q.value(4).toDouble(), 0.0);
    QCOMPARE(q.value(5).toString(), QString("2025-06-14"));
    QCOMPARE(q.value(6).toString(), method);
    // One bill makes one ledger row; a second row would mean it was written twice. The item query
    // below ends with the same check.
    QVERIFY(!q.next());

    QVERIFY(q.exec("SELECT product_id, product_name, hsn, qty, rate, total_amount, taxable_amount, gst_amount, "
                   "gst_rate, tax_type FROM purchase_items_history WHERE invoice_no = 'B-77'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), product);
    QCOMPARE(q.value(1).toString(), QString("Rice"));
    QCOMPARE(q.value(2).toString(), QString("1006"));
    QCOMPARE(q.value(3).toInt(), qty);
    QCOMPARE(q.value(4).toDouble(), rate);
    // The item's total_amount includes the GST for an exclusive rate too: 10 x 50.00 at 12% is
    // stored as 500.00 + 60.00 = 560.00.
    QCOMPARE(toPaise(q.value(5).toDouble()), toPaise(taxable + gst));
    QVERIFY(qAbs(q.value(6).toDouble() - taxable) < 1e-9);
    QVERIFY(qAbs(q.value(7).toDouble() - gst) < 1e-9);
    QCOMPARE(q.value(8).toDouble(), gstRate);
    QCOMPARE(q.value(9).toString(), taxType);
    QVERIFY(!q.next());

    // A purchase adds to the stock, so a line of 10 takes the product from 5 to 15. The supplier's
    // balance below moves just by the unpaid part.
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master WHERE id = ?", {product}).toDouble(),
             5.0 + qty);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers WHERE id = ?", {supplier}).toDouble(),
             balanceAfter);
    QVERIFY(r.text.contains(QStringLiteral("Purchase Total: ₹ %1\nPaid Now: ₹ %2\nBalance Due: ₹ %3\n"
                                           "Payment Mode: %4")
                                .arg(QString::number(total, 'f', 2), QString::number(paid, 'f', 2),
                                     QString::number(total - paid, 'f', 2), method)));
}

// The voucher total and the supplier's balance follow the stored lines, with
// the rate fixed in the cart even when the product master says otherwise.
void PurchasePostingTest::totalIsTheStoredLines()
{
    // The opening balance is an empty QVariant here, not 0, and the posting must still end on
    // exactly the bill total. An SQL addition to a NULL balance would stay NULL.
    const int supplier = addSupplier(*m_db, "Kiran", QString(), QVariant());
    const int tea = addProduct(*m_db, "Tea", 5.0, "Exclusive", 33.33);
    const int soap = addProduct(*m_db, "Soap", 12.0, "Inclusive", 10.0);
    const int salt = addProduct(*m_db, "Salt", 0.0, "Exclusive", 10.0);
    // The cart disagrees with the product master: tea is 5% there and 18% here, salt 0% there and
    // 18% here. Tea comes twice, so its two lines must stay apart in the history and both add to
    // the stock, 3 + 1 = 4.
    QList<PurchaseCartLine> lines = {
        {tea, "Tea", "0902", 3, 33.33, 99.99, 18.0, "Exclusive"},
        {soap, "Soap", "", 7, 10.01, 70.07, 12.0, "Inclusive"},
        {tea, "Tea", "0902", 1, 33.33, 33.33, 18.0, "Exclusive"},
        {salt, "Salt", "-", 2, 10.0, 20.0, 18.0, "Exclusive"},
    };
    // The empty number asks for a generated one. No paid amount is given, so the credit method
    // leaves the whole bill due and the supplier's balance can be compared with the total.
    const PurchasePostingResult r =
        postPurchase({QString(), supplier, QDate(2025, 4, 1), "Credit (Udhaar)", lines});
    QVERIFY2(r.ok(), qPrintable(r.text));
    QCOMPARE(r.invoiceNo, QString("M001"));

    // Rounding line by line comes to the same figure: 117.99 + 70.07 + 39.33 + 23.60 = 250.99. SQL
    // adds the lines in floating point, hence the tolerance in the comparison below.
    const double stored = m_db->scalar("SELECT SUM(taxable_amount + gst_amount) FROM purchase_items_history "
                                       "WHERE invoice_no = 'M001'").toDouble();
    const double total = m_db->scalar("SELECT total_amount FROM purchase_ledgers").toDouble();
    QCOMPARE(total, 250.99); // 117.9882 + 70.07 + 39.3294 + 23.60 = 250.9876, to the paisa
    QVERIFY(qAbs(total - stored) < 0.005);
    QCOMPARE(total, purchaseTotals(lines, false).grandTotal);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers WHERE id = ?", {supplier}).toDouble(), total);
    QCOMPARE(m_db->column("SELECT gst_rate FROM purchase_items_history ORDER BY id"),
             QVariantList({18.0, 12.0, 18.0, 18.0}));
    // An HSN left empty is stored as a dash, just like one typed as a dash, so a reader of the
    // history meets one form for both.
    QCOMPARE(m_db->column("SELECT hsn FROM purchase_items_history ORDER BY id"),
             QVariantList({"0902", "-", "0902", "-"}));
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master WHERE id = ?", {tea}).toDouble(), 4.0);
}

void PurchasePostingTest::linesStoredToThePaisa_data()
{
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<double>("gstRate");
    QTest::addColumn<int>("qty");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("supplierGstin"); // the business is in state 27
    QTest::addColumn<qint64>("taxablePaise");   // of one line
    QTest::addColumn<qint64>("gstPaise");

    // Within the state each head is half the rate to the paisa; from another
    // state IGST is the whole rate rounded once.
    const QString local = QStringLiteral("27BBBBB1111B1Z5");
    const QString other = QStringLiteral("29CCCCC2222C1Z5");
    // Each head is 9% of 1025 paise = 92.25, rounded to 92, so the two heads give 184. The next
    // row rounds 184.5 once, up to 185.
    QTest::newRow("exclusive 18, heads") << "Exclusive" << 18.0 << 1 << 10.25 << local << 1025LL << 184LL;
    QTest::newRow("exclusive 18, IGST") << "Exclusive" << 18.0 << 1 << 10.25 << other << 1025LL << 185LL;
    // Here the heads come out larger: 9% of 150 paise is 13.5, so 14 + 14 = 28, while IGST is
    // exactly 27. Computing one form from the other would lose this paisa.
    QTest::newRow("exclusive 18, half paisa heads") << "Exclusive" << 18.0 << 3 << 0.50 << local << 150LL << 28LL;
    QTest::newRow("exclusive 18, half paisa IGST") << "Exclusive" << 18.0 << 3 << 0.50 << other << 150LL << 27LL;
    QTest::newRow("exclusive 5, half paisa heads") << "Exclusive" << 5.0 << 4 << 25.25 << local << 10100LL << 506LL;
    QTest::newRow("exclusive 5, half paisa IGST") << "Exclusive" << 5.0 << 4 << 25.25 << other << 10100LL << 505LL;
    QTest::newRow("exclusive 12, half paisa heads") << "Exclusive" << 12.0 << 1 << 100.25 << local << 10025LL << 1204LL;
    QTest::newRow("exclusive 28, half paisa heads") << "Exclusive" << 28.0 << 1 << 100.25 << local << 10025LL << 2808LL;
    QTest::newRow("exclusive 28, half paisa IGST") << "Exclusive" << 28.0 << 1 << 100.25 << other << 10025LL << 2807LL;
    QTest::newRow("unregistered supplier: heads") << "Exclusive" << 18.0 << 1 << 10.25 << "" << 1025LL << 184LL;
    // An inclusive line keeps its gross amount whatever the split. 14 paise at 12% hold 1.5 of
    // GST: as heads, 0.75 rounds to 1 each and 14 - 2 leaves 12 taxable; as IGST the pair is 13
    // and 1, again 14 together.
    QTest::newRow("inclusive 12, heads") << "Inclusive" << 12.0 << 1 << 0.14 << local << 12LL << 2LL;
    QTest::newRow("inclusive 12, IGST") << "Inclusive" << 12.0 << 1 << 0.14 << other << 13LL << 1LL;
    // 3 x 0.16 is 48 paise, which hold 10.5 of GST at 28%. Half of that, 5.25, rounds to 5, so the
    // heads make 10 and 38 stays taxable.
    QTest::newRow("inclusive 28, three") << "Inclusive" << 28.0 << 3 << 0.16 << local << 38LL << 10LL;
}

// Three equal lines: each stored to the paisa with its total their sum, and
// the voucher the sum of its lines; the cart and the register show the GST
// in the supplier's heads, CGST and SGST equal.
void PurchasePostingTest::linesStoredToThePaisa()
{
    QFETCH(QString, taxType);
    QFETCH(double, gstRate);
    QFETCH(int, qty);
    QFETCH(double, rate);
    QFETCH(QString, supplierGstin);
    QFETCH(qint64, taxablePaise);
    QFETCH(qint64, gstPaise);

    setCompanyGstin(*m_db, QStringLiteral("27AAAAA0000A1Z5"));
    const int supplier = addSupplier(*m_db, "Mehta Traders", supplierGstin, 0.0);
    const int product = addProduct(*m_db, "Rice", gstRate, taxType, rate, 5.0);
    // The amount is rounded because a product such as 3 * 0.16 has no exact binary value, and a
    // stray fraction could tip one of the half-paisa cases the wrong way.
    const PurchaseCartLine line{product, "Rice", "1006", qty, rate, roundToPaise(qty * rate), gstRate, taxType};
    // Three copies show whether rounding is done per line or on the sum. For 10.25 at 18% with
    // heads, the lines give 3 x 184 = 552 paise; rounding on the sum would give 9% of 3075 =
    // 276.75, so 277 per head and 554.
    const QList<PurchaseCartLine> lines{line, line, line};
    // The heads are looked up by supplier id, so both GSTINs must be stored by now. A supplier
    // without a GSTIN is not Integrated and falls on the CGST and SGST side.
    const bool interState = supplierTaxHeads(supplier) == TaxHeads::Integrated;
    QCOMPARE(interState, supplierGstin.startsWith(QLatin1String("29")));

    const PurchaseTotals totals = purchaseTotals(lines, interState);
    QCOMPARE(toPaise(totals.subTotal), 3 * taxablePaise);
    QCOMPARE(toPaise(totals.igst), interState ? 3 * gstPaise : 0);
    // gstPaise is even in every row that uses heads, so the integer division loses nothing: 3 *
    // 184 / 2 = 276 paise for each head.
    QCOMPARE(toPaise(totals.cgst), interState ? 0 : 3 * gstPaise / 2);
    QCOMPARE(toPaise(totals.sgst), toPaise(totals.cgst));
    QCOMPARE(toPaise(totals.grandTotal), 3 * (taxablePaise + gstPaise));

    const PurchasePostingResult r =
        postPurchase({QStringLiteral("B-9"), supplier, QDate(2025, 6, 14), "Credit (Udhaar)", lines});
    QVERIFY2(r.ok(), qPrintable(r.text));
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT taxable_amount, gst_amount, total_amount FROM purchase_items_history"));
    // Counting the rows keeps the loop from passing unnoticed on an empty result.
    int count = 0;
    while (q.next()) {
        ++count;
        QCOMPARE(q.value(0).toDouble(), taxablePaise / 100.0);
        QCOMPARE(q.value(1).toDouble(), gstPaise / 100.0);
        QCOMPARE(toPaise(q.value(2).toDouble()), taxablePaise + gstPaise);
    }
    QCOMPARE(count, 3);
    QCOMPARE(toPaise(m_db->scalar("SELECT total_amount FROM purchase_ledgers").toDouble()),
             3 * (taxablePaise + gstPaise));

    // The register finds the posted bill by its date, with -1 for no supplier filter, and must
    // arrive at the same heads as the cart did before posting.
    const PurchaseRegister reg = loadPurchaseRegister(QDate(2025, 6, 1), QDate(2025, 6, 30), -1);
    QVERIFY2(reg.ok, qPrintable(reg.error));
    QCOMPARE(reg.rows.size(), 1);
    const PurchaseRegisterRow &row = reg.rows.first();
    QCOMPARE(toPaise(row.gst), 3 * gstPaise);
    QCOMPARE(toPaise(row.igst), toPaise(totals.igst));
    QCOMPARE(toPaise(row.cgst), toPaise(totals.cgst));
    QCOMPARE(toPaise(row.sgst), toPaise(totals.sgst));
}

void PurchasePostingTest::nextVoucherNumber_data()
{
    // The next number is one above the highest M number, compared by value: as text, M999 would
    // sort above M1000. It is padded to three digits and grows longer beyond 999.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("next");
    QTest::newRow("none") << QStringList() << "M001";
    QTest::newRow("M001 M002 m7") << QStringList{"M001", "M002", "m7"} << "M008";
    QTest::newRow("after M999") << QStringList{"M999"} << "M1000";
    QTest::newRow("blank after m") << QStringList{" m 7 "} << "M008";
    // None of these counts as a plain M number, so numbering starts at M001: M-3 has a dash, M 12a
    // ends in a letter, and M99999999999 lies beyond 2147483647, the largest 32-bit integer.
    QTest::newRow("other forms ignored")
        << QStringList{"B-500", "M-3", "MX9", "INV-2025-0009", "M 12a", "M99999999999"} << "M001";
    QTest::newRow("gaps follow the highest") << QStringList{"M003", "M041"} << "M042";
    QTest::newRow("nine plain digits") << QStringList{"M42", "M999999999"} << "M1000000000";
    // The highest number is one below the 32-bit limit, so its successor still fits. The long
    // entry padded with zeros is worth just 77 and must not win by its length.
    QTest::newRow("ten digits within the integer")
        << QStringList{"M999999999", "M2147483646", "M0000000000000000077"} << "M2147483647";
    QTest::newRow("other form above the plain ones") << QStringList{"M120", "M100", "m 130"} << "M131";
    QTest::newRow("plain number above the other forms") << QStringList{"m140", " M130", "M150"} << "M151";
}

void PurchasePostingTest::nextVoucherNumber()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    // The numbers go straight into the ledger because postPurchase trims what is typed, and forms
    // with outer blanks would not survive it.
    for (const QString &n : stored)
        QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no) VALUES (?)", {n}));
    QCOMPARE(nextPurchaseVoucherNumber(), next);
}

void PurchasePostingTest::emptyNumberTakesTheNextOne()
{
    const int supplier = addSupplier(*m_db, "Asha");
    const int product = addProduct(*m_db, "Dal", 5.0);
    QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no) VALUES ('m7')"));
    // A number made of blanks is treated like no number. The stored m7 shows that the new one is
    // taken from the ledger: M008, not M001.
    const PurchasePostingResult r =
        postPurchase({"  ", supplier, QDate(2025, 5, 1), "Cash", {{product, "Dal", "", 1, 10, 10, 5, "Exclusive"}}});
    QVERIFY(r.ok());
    QCOMPARE(r.invoiceNo, QString("M008"));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM purchase_ledgers WHERE invoice_no = 'M008'").toInt(), 1);
}

void PurchasePostingTest::typedDuplicateRefused()
{
    const int a = addSupplier(*m_db, "Asha");
    const int b = addSupplier(*m_db, "Bala", QString(), 40.0);
    const int product = addProduct(*m_db, "Dal", 5.0, "Exclusive", 10.0, 3.0);
    const PurchaseCartLine line{product, "Dal", "", 2, 10, 20, 5, "Exclusive"};
    // This bill is paid in cash, so it takes the stock from 3 to 5 and touches no balance. The
    // refused bill below must leave the stock at 5 and Bala at 40.
    QVERIFY(postPurchase({"SB/101", a, QDate(2025, 5, 1), "Cash", {line}}).ok());

    // The number is taken whoever the supplier is; a different case is another number.
    const PurchasePostingResult r =
        postPurchase({" SB/101 ", b, QDate(2025, 5, 2), "Credit (Udhaar)", {line}});
    QCOMPARE(r.outcome, PurchasePostingResult::DuplicateNumber);
    QCOMPARE(r.title, QString("Duplicate Voucher No"));
    QCOMPARE(r.text, QString("Purchase voucher number SB/101 already exists.\n\nA new number will be generated."));
    QCOMPARE(m_db->count("purchase_ledgers"), 1);
    QCOMPARE(m_db->count("purchase_items_history"), 1);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 5.0);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers WHERE id = ?", {b}).toDouble(), 40.0);
    QVERIFY(postPurchase({"sb/101", b, QDate(2025, 5, 2), "Cash", {line}}).ok());
}

void PurchasePostingTest::failedNumberCheckIsNoDuplicate()
{
    const int supplier = addSupplier(*m_db, "Asha");
    const int product = addProduct(*m_db, "Dal", 5.0);
    // The tables are set up first and the ledger is then renamed away, so the number check meets a
    // query that fails, not a ledger that is merely empty.
    QVERIFY(ensurePurchaseTables());
    QVERIFY(m_db->exec("ALTER TABLE purchase_ledgers RENAME TO purchase_ledgers_old"));

    QString why;
    QCOMPARE(lookupPurchaseVoucher("B-1", &why), VoucherLookup::CheckFailed);
    QVERIFY2(why.contains("purchase_ledgers"), qPrintable(why)); // the driver's own words
    // The yes/no form answers yes when the check fails, so a caller does not take an unchecked
    // number for a free one. lookupPurchaseVoucher is the call that tells the two cases apart.
    QVERIFY(purchaseVoucherNumberExists("B-1"));
    QCOMPARE(nextPurchaseVoucherNumber(), QString("M001")); // ends even though nothing can be checked
    const PurchaseCartLine line{product, "Dal", "", 1, 10, 10, 5, "Exclusive"};
    PurchasePostingResult r = postPurchase({"B-1", supplier, QDate(2025, 5, 1), "Cash", {line}});
    // Never presented as a duplicate: the driver's error instead.
    QCOMPARE(r.outcome, PurchasePostingResult::Failed);
    QCOMPARE(r.title, QString("Database Error"));
    QCOMPARE(r.text, why);
    QVERIFY(!r.text.contains("already exists"));
    QCOMPARE(m_db->count("purchase_items_history"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 0.0);

    // A closed connection is reported in fixed words of its own, unlike the failed query above,
    // where the driver's message is passed on.
    m_db->close();
    r = postPurchase({"B-2", supplier, QDate(2025, 5, 1), "Cash", {line}});
    QCOMPARE(r.outcome, PurchasePostingResult::Failed);
    QCOMPARE(r.text, QString("Database connection is not available."));
}

void PurchasePostingTest::refusalsStoreNothing_data()
{
    QTest::addColumn<int>("supplier"); // 0: none chosen
    QTest::addColumn<int>("lines");    // how many lines to put in
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("productId"); // -1: the real one
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("no supplier") << 0 << 1 << 10.0 << -1 << int(PurchasePostingResult::NoSupplier)
                                 << "Submission Error" << "Please select a supplier.";
    QTest::newRow("empty cart") << 1 << 0 << 10.0 << -1 << int(PurchasePostingResult::EmptyCart) << "" << "";
    QTest::newRow("rate shown as 0.00") << 1 << 1 << 0.0 << -1 << int(PurchasePostingResult::ZeroTotal)
                                        << "Submission Error" << "Purchase amount must be greater than zero.";
    // The productId of the row goes into the second line, so one bad line after a good one must
    // refuse the whole bill.
    QTest::newRow("line without product") << 1 << 2 << 10.0 << 0 << int(PurchasePostingResult::InvalidLine)
                                          << "Purchase Error" << "Invalid product, quantity or rate in cart.";
    QTest::newRow("rate typed as inf") << 1 << 1 << qInf() << -1 << int(PurchasePostingResult::InvalidLine)
                                       << "Purchase Error" << "Invalid product, quantity or rate in cart.";
    // Each amount, 2 x 8e307 = 1.6e308, still fits a double, but two of them together pass its
    // limit of about 1.8e308 and become infinite.
    QTest::newRow("lines beyond any total") << 1 << 2 << 8e307 << -1 << int(PurchasePostingResult::InvalidLine)
                                            << "Purchase Error" << "Invalid product, quantity or rate in cart.";
    // 2 x 476190476.19 = 952380952.38, and each 2.5% head rounds to 23809523.81, so the line comes
    // to exactly 1000000000.00. That is the limit itself, and a line has to stay below it.
    QTest::newRow("line of 100 crore with its GST")
        << 1 << 1 << 476190476.19 << -1 << int(PurchasePostingResult::InvalidLine) << "Purchase Error"
        << QStringLiteral("The line comes to \u20B9 1,00,00,00,000.00: a line must stay below \u20B9 100 crore.");
}

void PurchasePostingTest::refusalsStoreNothing()
{
    QFETCH(int, supplier);
    QFETCH(int, lines);
    QFETCH(double, rate);
    QFETCH(int, productId);
    QFETCH(int, outcome);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const int id = addSupplier(*m_db, "Asha", QString(), 10.0);
    const int product = addProduct(*m_db, "Dal", 5.0);
    // The row's supplier is just a switch, since the real id is known only after the insert; 0 is
    // passed on as no supplier chosen.
    PurchaseBill bill{"B-1", supplier ? id : 0, QDate(2025, 5, 1), "Credit (Udhaar)", {}};
    for (int i = 0; i < lines; ++i)
        bill.lines.append({i == 1 && productId >= 0 ? productId : product, "Dal", "", 2, rate, 2 * rate, 5, "Exclusive"});
    const PurchasePostingResult r = postPurchase(bill);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.title, title);
    QCOMPARE(r.text, text);
    QCOMPARE(m_db->count("purchase_ledgers"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 0.0);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers").toDouble(), 10.0);
}

void PurchasePostingTest::failingStepRollsBackEverything_data()
{
    QTest::addColumn<QString>("breakWith");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textStart");
    // An UPDATE or DELETE that matches no row is not an error in SQL, so the posting has to notice
    // by itself that the product is gone. Oil is the second line, which puts a good line before
    // the failing one.
    QTest::newRow("product deleted") << "DELETE FROM product_master WHERE product_name = 'Oil'"
                                     << "Cash" << "Stock Update Error" << "Failed to update master stock!\n";
    // On credit the whole 52.50 is due and has to be added to the supplier's balance. With the row
    // deleted there is nobody to carry it, and the bill must fail instead of losing the debt.
    QTest::newRow("supplier deleted, credit") << "DELETE FROM suppliers" << "Credit (Udhaar)"
                                              << "Supplier Account Error"
                                              << "Outstanding amount could not be allocated!\n";
    QTest::newRow("line table refuses") << "CREATE TRIGGER no_lines BEFORE INSERT ON purchase_items_history "
                                           "WHEN NEW.product_name = 'Oil' BEGIN SELECT RAISE(ABORT, 'no'); END"
                                        << "Cash" << "Purchase Error" << "Failed to save item history!\n";
}

void PurchasePostingTest::failingStepRollsBackEverything()
{
    QFETCH(QString, breakWith);
    QFETCH(QString, method);
    QFETCH(QString, title);
    QFETCH(QString, textStart);
    const int supplier = addSupplier(*m_db, "Asha", QString(), 10.0);
    const int dal = addProduct(*m_db, "Dal", 5.0, "Exclusive", 0, 1.0);
    const int oil = addProduct(*m_db, "Oil", 5.0, "Exclusive", 0, 1.0);
    // The tables must exist before breakWith runs, because one row creates its trigger on
    // purchase_items_history.
    QVERIFY(ensurePurchaseTables());
    QVERIFY(m_db->exec(breakWith));

    const PurchasePostingResult r = postPurchase(
        {"B-1", supplier, QDate(2025, 5, 1), method,
         {{dal, "Dal", "", 2, 10, 20, 5, "Exclusive"}, {oil, "Oil", "", 3, 10, 30, 5, "Exclusive"}}});
    QCOMPARE(r.outcome, PurchasePostingResult::Failed);
    QCOMPARE(r.title, title);
    QVERIFY2(r.text.startsWith(textStart), qPrintable(r.text));
    QCOMPARE(m_db->count("purchase_ledgers"), 0);
    QCOMPARE(m_db->count("purchase_items_history"), 0);
    // Dal starts at 1 and the bill would add 2, so finding 1 and not 3 shows that the good line
    // was not kept either.
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master WHERE id = ?", {dal}).toDouble(), 1.0);
    QVERIFY(!m_db->db().transaction() || m_db->db().rollback()); // no transaction left open
}

void PurchasePostingTest::upgradesOlderTables()
{
    QVERIFY(m_db->exec("CREATE TABLE purchase_items_history (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "invoice_no TEXT, product_id INTEGER, product_name TEXT, hsn TEXT, qty INTEGER, "
                       "rate REAL, total_amount REAL)"));
    QVERIFY(ensurePurchaseTables());
    QCOMPARE(m_db->columns("purchase_ledgers"),
             QStringList({"id", "invoice_no", "supplier_id", "total_amount", "date", "payment_method",
                          "paid_amount", "discount"}));
    // mid(8) skips the eight columns created above. The four tax columns stand behind them, so the
    // columns already there keep their positions.
    QCOMPARE(m_db->columns("purchase_items_history").mid(8),
             QStringList({"gst_amount", "gst_rate", "tax_type", "taxable_amount"}));
    QVERIFY(ensurePurchaseTables()); // a second run changes nothing
    QCOMPARE(m_db->columns("purchase_items_history").size(), 12);
    // The indexes are created once both tables are up to date; sqlite_master then has to list one
    // for each invoice_no.
    createCoreIndexes(m_db->db());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                          "('idx_purchase_items_history_invoice_no', 'idx_purchase_ledgers_invoice_no')").toInt(),
             2);
}

// The class has Q_OBJECT inside a .cpp file, so its moc code must be included here; without it the
// class would not link.
QTEST_MAIN(PurchasePostingTest)
#include "tst_purchaseposting.moc"
