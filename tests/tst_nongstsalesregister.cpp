/*
 * Checks how the cash memo register and the item lines of one memo are read from the database.
 * Each test stores its own rows in a new TestDatabase, through the helpers or plain SQL, then
 * calls loadNonGstSalesRegister with a period and a customer id, or loadMemoItems with a memo
 * number, and compares the result. A customer id of -1 asks for all customers. Two tests drop a
 * table after filling it, to see how a failed query is handed back.
 */
#include "gst/nongstsalesregister.h"
#include "returnsfixture.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace SalesFixture;

namespace {

// Both ends belong to the period: memos dated 1 and 30 September are expected in the register,
// those of 31 August and 1 October are not.
const QDate kFrom(2026, 9, 1);
const QDate kTo(2026, 9, 30);

int addMemoLine(const QString &memo, const QString &product, const QVariant &qty, double rate,
                const QString &category = QStringLiteral("Grocery"))
{
    return insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                    "category, hsn, qty, rate, total_amount) "
                                    "VALUES (?, ?, ?, 'Non-GST', ?, ?, ?)"),
                     {memo, product, category, qty, rate, qty.toDouble() * rate});
}

QStringList memoNumbers(const NonGstSalesRegister &r)
{
    QStringList out;
    for (const NonGstMemoRow &row : r.rows)
        out << row.memoNo;
    return out;
}

} // namespace

// Qt Test runs init before and cleanup after every test function and every data row, so the same
// memo numbers can be used again without meeting earlier rows.
class NonGstSalesRegisterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void itemsAndQuantities_data();
    void itemsAndQuantities();
    void periodNumbersAndOrder();
    void customersAndAmounts();
    void grossIsTheRowsAsShown();
    void memoItemLines();
    void failureIsReported();

private:
    // Owned by this object from init to cleanup. The insert helpers get no handle to it, so it has
    // to exist before any of them is called.
    TestDatabase *m_db = nullptr;
};

void NonGstSalesRegisterTest::init()
{
    m_db = new TestDatabase;
}

void NonGstSalesRegisterTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void NonGstSalesRegisterTest::itemsAndQuantities_data()
{
    QTest::addColumn<QVariantList>("quantities"); // one line each: Rice, Dal, ...
    QTest::addColumn<QString>("items");
    QTest::addColumn<qint64>("quantity");

    QTest::newRow("whole pieces") << QVariantList{5, 2} << "Rice (5), Dal (2)" << qint64(7);
    // The quantities are added before a fraction is dropped: 2.5 + 2.5 gives 5, where cutting each
    // line first would give 4.
    QTest::newRow("2.5 and 2.5 make 5") << QVariantList{2.5, 2.5} << "Rice (2.5), Dal (2.5)"
                                        << qint64(5);
    QTest::newRow("0.5 adds nothing") << QVariantList{0.5} << "Rice (0.5)" << qint64(0);
    QTest::newRow("a memo without lines") << QVariantList{} << "N/A" << qint64(0);
}

// The memo under test is dated a day before a second one with 3 Sugar, so newest first puts it
// last. The second memo shows that lines stay with their own memo and that the register total
// spans both: 7 + 3 = 10 for the first data row.
void NonGstSalesRegisterTest::itemsAndQuantities()
{
    QFETCH(QVariantList, quantities);
    QFETCH(QString, items);
    QFETCH(qint64, quantity);
    const QStringList names{"Rice", "Dal", "Oil"};
    // An empty list skips the loop and leaves the memo without lines, the case that expects "N/A".
    for (int i = 0; i < quantities.size(); ++i)
        QVERIFY(addMemoLine("MEMO-2026-0001", names.value(i), quantities[i], 10) > 0);
    QVERIFY(addSale("MEMO-2026-0001", 0, 100, "2026-09-10") > 0);
    QVERIFY(addSale("MEMO-2026-0002", 0, 50, "2026-09-11") > 0);
    QVERIFY(addMemoLine("MEMO-2026-0002", "Sugar", 3, 10) > 0);

    const NonGstSalesRegister r = loadNonGstSalesRegister(kFrom, kTo, -1);
    QVERIFY(r.ok);
    QCOMPARE(r.rows.size(), 2);
    const NonGstMemoRow &memo = r.rows.last();
    QCOMPARE(memo.memoNo, QStringLiteral("MEMO-2026-0001"));
    QCOMPARE(memo.items, items);
    QCOMPARE(memo.quantity, quantity);
    QCOMPARE(r.totalQuantity, quantity + 3);
    QCOMPARE(r.rows.first().items, QStringLiteral("Sugar (3)"));
}

void NonGstSalesRegisterTest::periodNumbersAndOrder()
{
    QVERIFY(addSale("MEMO-2026-0001", 0, 10, "2026-09-01") > 0);
    QVERIFY(addSale("memo-2026-0002", 0, 20, "2026-09-30") > 0);
    // A date stored with a time still belongs to the last day. Compared as plain text, "2026-09-30
    // 17:10" is greater than "2026-09-30" and would drop out.
    QVERIFY(addSale("MEMO-2026-0003", 0, 30, "2026-09-30 17:10") > 0);
    QVERIFY(addSale("MEMO-2026-0004", 0, 40, "2026-09-15") > 0);
    QVERIFY(addSale("INV-2026-0005", 0, 50, "2026-09-15") > 0);
    QVERIFY(addSale("EST-2026-0006", 0, 60, "2026-09-15") > 0);
    QVERIFY(addSale("MEMO-2026-0007", 0, 70, "2026-08-31") > 0);
    QVERIFY(addSale("MEMO-2026-0008", 0, 80, "2026-10-01") > 0);

    const NonGstSalesRegister r = loadNonGstSalesRegister(kFrom, kTo, -1);
    QVERIFY(r.ok);
    // Four of the eight sales stay: the INV and EST numbers and the two dates outside the period
    // go, while the lower-case "memo" prefix counts. The gross is 10 + 20 + 30 + 40 = 100.
    QCOMPARE(memoNumbers(r), (QStringList{"MEMO-2026-0003", "memo-2026-0002", "MEMO-2026-0004",
                                          "MEMO-2026-0001"}));
    QCOMPARE(r.memoCount, 4);
    QVERIFY(qAbs(r.grossSales - 100.0) < 0.005);

    // A period of a single day is valid and finds both memos of the 30th, with and without a time.
    QCOMPARE(loadNonGstSalesRegister(kTo, kTo, -1).rows.size(), 2);
    QCOMPARE(loadNonGstSalesRegister(QDate(2026, 7, 1), QDate(2026, 7, 31), -1).rows.size(), 0);
}

void NonGstSalesRegisterTest::customersAndAmounts()
{
    const int mehta = addCustomer(QStringLiteral("  Mehta  "));
    const int twin = addCustomer(QStringLiteral("Mehta")); // same name, own memos
    QVERIFY(insertRow("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                      "payment_method) VALUES ('MEMO-1', ?, 100, '2026-09-02', NULL)",
                      {mehta})
            > 0);
    QVERIFY(addSale("MEMO-2", twin, -20, "2026-09-03", QStringLiteral("Credit (Udhaar)")) > 0);
    QVERIFY(addSale("MEMO-3", 999, 30, "2026-09-04") > 0); // no such customer
    QVERIFY(insertRow("INSERT INTO sales_ledgers (invoice_no, total_amount, date) "
                      "VALUES ('MEMO-4', 40, '2026-09-05')",
                      {})
            > 0);

    // Newest first gives MEMO-4, MEMO-3, MEMO-2, MEMO-1. A missing customer id and an unknown one
    // both read "Cash Customer", the blanks around a name are trimmed, and a NULL payment reads
    // "N/A".
    const NonGstSalesRegister all = loadNonGstSalesRegister(kFrom, kTo, -1);
    QCOMPARE(all.rows.size(), 4);
    QCOMPARE(all.rows[0].customer, QStringLiteral("Cash Customer"));
    QCOMPARE(all.rows[1].customer, QStringLiteral("Cash Customer"));
    QCOMPARE(all.rows[2].customer, QStringLiteral("Mehta"));
    QCOMPARE(all.rows[2].payment, QStringLiteral("Credit (Udhaar)"));
    QCOMPARE(all.rows[2].amount, 0.0); // a negative total shows and adds 0
    QCOMPARE(all.rows[3].customer, QStringLiteral("Mehta"));
    QCOMPARE(all.rows[3].payment, QStringLiteral("N/A"));
    // 100 + 30 + 40; taking the -20 into the sum would give 150.
    QVERIFY(qAbs(all.grossSales - 170.0) < 0.005);

    // The filter goes by id: both customers show as "Mehta", yet each id finds just its own memo.
    const NonGstSalesRegister one = loadNonGstSalesRegister(kFrom, kTo, twin);
    QCOMPARE(memoNumbers(one), QStringList{"MEMO-2"});
    QCOMPARE(one.grossSales, 0.0);
    QCOMPARE(memoNumbers(loadNonGstSalesRegister(kFrom, kTo, mehta)), QStringList{"MEMO-1"});
}

// Memos of an older book stored with half a paisa: each shows 33.34 and the
// gross sales card adds what the rows show.
void NonGstSalesRegisterTest::grossIsTheRowsAsShown()
{
    for (const char *memo : {"MEMO-2026-0001", "MEMO-2026-0002", "MEMO-2026-0003"})
        QVERIFY(addSale(QString::fromLatin1(memo), 0, 33.335, "2026-09-10") > 0);
    const NonGstSalesRegister r = loadNonGstSalesRegister(kFrom, kTo, -1);
    QVERIFY(r.ok);
    QCOMPARE(r.rows.size(), 3);
    for (const NonGstMemoRow &row : r.rows)
        QCOMPARE(QString::number(row.amount, 'f', 2), QStringLiteral("33.34"));
    // Adding the stored values gives 3 x 33.335 = 100.005, which cannot print as 100.02; adding
    // the rounded rows, 3 x 33.34, does.
    QCOMPARE(QString::number(r.grossSales, 'f', 2), QStringLiteral("100.02"));
}

void NonGstSalesRegisterTest::memoItemLines()
{
    QVERIFY(addMemoLine("MEMO-1", "Rice", 2, 60.5, "Grocery") > 0);
    QVERIFY(addMemoLine("MEMO-2", "Other", 1, 1) > 0);
    QVERIFY(addMemoLine("MEMO-1", "Dal & <Co>", 1.5, 1200, "Pulses") > 0);

    QVector<MemoItemLine> lines;
    QString error;
    QVERIFY(loadMemoItems("MEMO-1", &lines, &error));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].productName, QStringLiteral("Rice"));
    QCOMPARE(lines[0].category, QStringLiteral("Grocery"));
    QCOMPARE(lines[0].quantity, 2.0);
    QCOMPARE(lines[0].rate, 60.5);
    QCOMPARE(lines[0].total, 121.0);
    QCOMPARE(lines[1].productName, QStringLiteral("Dal & <Co>"));
    QCOMPARE(lines[1].quantity, 1.5);

    // The vector still holds the two lines of MEMO-1 here, so a memo without lines must empty it
    // and still count as success.
    QVERIFY(loadMemoItems("MEMO-9", &lines, &error));
    QVERIFY(lines.isEmpty());

    QVERIFY(m_db->exec("DROP TABLE invoice_items_history"));
    QVERIFY(!loadMemoItems("MEMO-1", &lines, &error));
    QVERIFY(!error.isEmpty());
}

void NonGstSalesRegisterTest::failureIsReported()
{
    QVERIFY(addSale("MEMO-1", 0, 10, "2026-09-01") > 0);
    // The memo is still stored, so the empty rows below come from the failed query and not from an
    // empty book.
    QVERIFY(m_db->exec("DROP TABLE customers"));
    const NonGstSalesRegister r = loadNonGstSalesRegister(kFrom, kTo, -1);
    QVERIFY(!r.ok);
    QVERIFY(r.driverError.contains("customers"));
    QVERIFY(r.rows.isEmpty());
    QCOMPARE(r.memoCount, 0);
}

QTEST_MAIN(NonGstSalesRegisterTest)
#include "tst_nongstsalesregister.moc"
