/*
 * Checks how a customer's return becomes a credit note: creditNoteAmounts for the arithmetic
 * alone, then postCreditNote for the note row, the stock and the customer's balance together.
 * QtTest runs init before and cleanup after each data row, so a row starts from a new database
 * with one customer at 1000.00 and two products holding 10 in stock. Tests build their input with
 * line() and request(), spoil or vary one thing, post it, and read the tables back directly. A
 * refused posting has to leave the tables as init made them.
 */
#include "app/startup.h"
#include "returnsfixture.h"
#include "sales/creditnoteposting.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace SalesFixture;
using namespace ReturnsFixture;

namespace {

// The amount goes through two-decimal text and back, so it is the double nearest the printed
// value: 3 x 0.14 becomes exactly what 0.42 parses to, whatever the multiplication left in the
// last bits. The line's complete flag keeps its default, which one refusal row later switches off.
CreditNoteLine line(int productId, int quantity, double rate, double gstPercent,
                    const QString &taxType = QStringLiteral("Exclusive"))
{
    CreditNoteLine l;
    l.productId = productId;
    l.quantity = quantity;
    l.amount = QString::number(quantity * rate, 'f', 2).toDouble();
    l.gstPercent = gstPercent;
    l.taxType = taxType;
    return l;
}

} // namespace

// The slots ending in _data fill the table for the slot of the same name without the ending;
// QtTest pairs them by that name, so the two must be renamed together.
class CreditNotePostingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void amounts_data();
    void amounts();
    void postsOneNote_data();
    void postsOneNote();
    void refusalsLeaveNothingWritten_data();
    void refusalsLeaveNothingWritten();
    void balanceColumnIsProbed_data();
    void balanceColumnIsProbed();
    void closedConnectionIsReportedAndStaysClosed();
    void sameReturnTwiceIsTwoNotes();
    void tableHasItsIndexes();

private:
    CreditNoteRequest request(const QList<CreditNoteLine> &lines,
                              const QString &invoiceNo = QStringLiteral("INV-2026-0001")) const;
    // Owned here: made in init, deleted in cleanup. The ids below belong to this database and mean
    // nothing after it is gone.
    TestDatabase *m_db = nullptr;
    int m_customer = 0;
    int m_exclusive = 0;
    int m_inclusive = 0;
};

void CreditNotePostingTest::init()
{
    // The database has to come first, because the fixture calls below take no database argument
    // and work on the connection that is open.
    m_db = new TestDatabase;
    QVERIFY(setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    m_customer = addCustomer(QStringLiteral("Ravi"), QString(), 1000.0);
    // No opening stock is set for either product, so the 10 that later checks start from is the
    // fixture's own figure. Changing it there breaks the stock checks here.
    Product exclusive;
    exclusive.name = QStringLiteral("Kettle");
    exclusive.taxType = QStringLiteral("Exclusive");
    exclusive.salePrice = 100;
    m_exclusive = addProduct(exclusive);
    Product inclusive; // Soap at 59.00 including 18 %
    m_inclusive = addProduct(inclusive);
    // Refusal rows count customer_credit_notes even when the posting was turned down, so the table
    // has to exist before a test starts.
    ensureCreditNoteTable();
}

void CreditNotePostingTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// Uses the ids that init stored, so it touches no database and still works after the connection is
// closed. The date is fixed because postsOneNote compares the stored text with 2026-04-12.
CreditNoteRequest CreditNotePostingTest::request(const QList<CreditNoteLine> &lines,
                                                 const QString &invoiceNo) const
{
    CreditNoteRequest r;
    r.customerId = m_customer;
    r.invoiceNo = invoiceNo;
    r.date = QDate(2026, 4, 12);
    r.lines = lines;
    return r;
}

// Product ids 1 to 3 merely tell the lines apart here: creditNoteAmounts gets the lines and the
// invoice number, and the expected sums come from those.
void CreditNotePostingTest::amounts_data()
{
    QTest::addColumn<QList<CreditNoteLine>>("lines");
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("gst");
    QTest::addColumn<double>("total");

    // 3 x 100.00 gives 300.00 taxable, 18 % of it is 54.00, and the customer is credited 354.00.
    QTest::newRow("exclusive adds GST on top")
        << QList<CreditNoteLine>{line(1, 3, 100, 18)} << "INV-2026-0001" << 300.0 << 54.0 << 354.0;
    // Sold at 59.00 including 18 %: credited 59.00, never 69.62.
    QTest::newRow("inclusive holds its GST")
        << QList<CreditNoteLine>{line(1, 1, 59, 18, "Inclusive")} << "INV-2026-0001" << 50.0
        << 9.0 << 59.0;
    // The tax type is matched without regard to letter case: 118.00 / 1.18 leaves 100.00 taxable
    // and 18.00 GST. Read as exclusive, the same line would come to 139.24.
    QTest::newRow("inclusive in capitals")
        << QList<CreditNoteLine>{line(1, 2, 59, 18, "INCLUSIVE")} << "INV-2026-0001" << 100.0
        << 18.0 << 118.0;
    // At 0 % the divisor is 1, so the whole 100.00 is taxable and nothing is split off.
    QTest::newRow("inclusive at 0 %")
        << QList<CreditNoteLine>{line(1, 2, 50, 0, "Inclusive")} << "INV-2026-0001" << 100.0 << 0.0
        << 100.0;
    // An empty tax type takes the exclusive path, so 5 % goes on top of 100.00 instead of being
    // taken out of it.
    QTest::newRow("unknown tax type is exclusive")
        << QList<CreditNoteLine>{line(1, 1, 100, 5, "")} << "INV-2026-0001" << 100.0 << 5.0
        << 105.0;
    // GST is worked out line by line with the line's own rate: 54.00 on 300.00 and nothing on
    // 200.00, not one rate over 500.00.
    QTest::newRow("mixed lines")
        << QList<CreditNoteLine>{line(1, 3, 100, 18), line(2, 2, 100, 0)} << "INV-2026-0001"
        << 500.0 << 54.0 << 554.0;
    // The number carries blanks on both sides and still counts as a memo. The inclusive line is
    // not split either: 120.00 + 59.00 stays 179.00 taxable with no GST, although both lines name
    // 18 %.
    QTest::newRow("no GST against a memo")
        << QList<CreditNoteLine>{line(1, 2, 60, 18), line(2, 1, 59, 18, "Inclusive")}
        << " MEMO-2026-0002 " << 179.0 << 0.0 << 179.0;
    // Each line to the paisa, as a sale stores it: two equal heads, each half
    // the rate to the paisa; the note is their sum.
    QTest::newRow("two decimals")
        << QList<CreditNoteLine>{line(1, 1, 10.01, 5)} << "INV-2026-0001" << 10.01 << 0.5 << 10.51;
    // Half the rate on 10.25 is 0.9225, so a head is 0.92 and a line's GST 1.84; three lines give
    // 5.52. Taxing the sum 30.75 in one go would give two heads of 2.77, which is 5.54.
    QTest::newRow("heads below half a paisa, three lines")
        << QList<CreditNoteLine>{line(1, 1, 10.25, 18), line(2, 1, 10.25, 18), line(3, 1, 10.25, 18)}
        << "INV-2026-0001" << 30.75 << 5.52 << 36.27;
    // 2.5 % of 101.00 is 2.525, rounded up to 2.53 per head and 5.06 in all. A single 5 % step
    // would give 5.05.
    QTest::newRow("5%, heads of a half paisa")
        << QList<CreditNoteLine>{line(1, 4, 25.25, 5)} << "INV-2026-0001" << 101.0 << 5.06 << 106.06;
    // 14 % of 0.25 is 0.035, rounded up to 0.04 per head, so the GST is 0.08 where 28 % in one
    // step gives 0.07.
    QTest::newRow("28%, heads of a half paisa")
        << QList<CreditNoteLine>{line(1, 1, 0.25, 28)} << "INV-2026-0001" << 0.25 << 0.08 << 0.33;
    // 0.42 / 1.12 is 0.375, which goes up to 0.38. The GST is then 0.04, so taxable value and tax
    // still add up to the 0.42 that was paid.
    QTest::newRow("inclusive, half paisa of taxable value")
        << QList<CreditNoteLine>{line(1, 3, 0.14, 12, "Inclusive")} << "INV-2026-0001" << 0.38 << 0.04
        << 0.42;
}

// QCOMPARE on doubles allows a tiny relative difference, enough for binary noise but far less than
// a paisa, so a wrong rounding step still fails.
void CreditNotePostingTest::amounts()
{
    QFETCH(QList<CreditNoteLine>, lines);
    QFETCH(QString, invoiceNo);
    QFETCH(double, taxable);
    QFETCH(double, gst);
    QFETCH(double, total);
    const CreditNoteAmounts a = creditNoteAmounts(lines, invoiceNo);
    QCOMPARE(a.taxable, taxable);
    QCOMPARE(a.gst, gst);
    QCOMPARE(a.total, total);
}

void CreditNotePostingTest::postsOneNote_data()
{
    QTest::addColumn<bool>("inclusiveProduct");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("gst");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("storedRemarks");

    // Empty remarks are replaced by the standard text before the row is stored.
    QTest::newRow("exclusive GST line") << false << 3 << 100.0 << "INV-2026-0001" << "" << 300.0
                                        << 54.0 << 354.0 << "Sales Return Adjustment";
    // Remarks are stored without the blanks around them. The amount of 2 x 59.00 already holds its
    // GST, so the balance falls by 118.00.
    QTest::newRow("inclusive GST line") << true << 2 << 59.0 << "INV-2026-0001"
                                        << "  damaged seal " << 100.0 << 18.0 << 118.0
                                        << "damaged seal";
    // Remarks of blanks alone count as empty and get the standard text. The line is still built
    // with 18 %, so the zero GST comes from the memo number.
    QTest::newRow("memo") << false << 2 << 60.0 << "MEMO-2026-0002" << "   " << 120.0 << 0.0
                          << 120.0 << "Sales Return Adjustment";
}

// Follows one posting through everything it writes: the message, the note row, the stock of the
// returned product and the customer's balance. The first data row ends with stock 13 and a balance
// of 1000 - 354 = 646.
void CreditNotePostingTest::postsOneNote()
{
    QFETCH(bool, inclusiveProduct);
    QFETCH(int, quantity);
    QFETCH(double, rate);
    QFETCH(QString, invoiceNo);
    QFETCH(QString, remarks);
    QFETCH(double, taxable);
    QFETCH(double, gst);
    QFETCH(double, total);
    QFETCH(QString, storedRemarks);

    const int product = inclusiveProduct ? m_inclusive : m_exclusive;
    CreditNoteRequest r = request({line(product, quantity, rate, 18,
                                        inclusiveProduct ? "Inclusive" : "Exclusive")},
                                  invoiceNo);
    r.remarks = remarks;
    const CreditNoteResult result = postCreditNote(r);
    QVERIFY2(result.ok(), qPrintable(result.title + ": " + result.text));
    QCOMPARE(result.title, QStringLiteral("Credit Note Saved"));
    QCOMPARE(result.text, QStringLiteral("Credit Note generated successfully.\n\nReference Invoice: ")
                              + invoiceNo + QStringLiteral("\nTotal Credit Amount: ₹ ")
                              + QString::number(total, 'f', 2)
                              + QStringLiteral("\n\nStock has been increased and customer "
                                               "balance adjusted."));

    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT id, customer_id, invoice_no, voucher_date, taxable_amount, gst_amount, "
                   "total_amount, remarks FROM customer_credit_notes"));
    QVERIFY(q.next());
    // The id handed back must be that of the stored row, as callers have nothing else to find the
    // note by.
    QCOMPARE(q.value(0).toLongLong(), result.noteId);
    QCOMPARE(q.value(1).toInt(), m_customer);
    QCOMPARE(q.value(2).toString(), invoiceNo);
    QCOMPARE(q.value(3).toString(), QStringLiteral("2026-04-12"));
    QCOMPARE(q.value(4).toDouble(), taxable);
    QCOMPARE(q.value(5).toDouble(), gst);
    QCOMPARE(q.value(6).toDouble(), total);
    QCOMPARE(q.value(7).toString(), storedRemarks);
    QVERIFY(!q.next());

    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master WHERE id = ?", {product})
                 .toDouble(),
             10.0 + quantity);
    // The product that was not returned must keep its 10; an update that reached too many rows
    // would show here.
    const int other = inclusiveProduct ? m_exclusive : m_inclusive;
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master WHERE id = ?", {other})
                 .toDouble(),
             10.0);
    // Lowered by exactly the stored total.
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers WHERE id = ?", {m_customer})
                 .toDouble(),
             1000.0 - total);
}

// The change column is a small command language that the test below takes apart: a fixed phrase,
// or a word followed by its arguments. A new phrase needs a branch there, or the request is posted
// unspoiled.
void CreditNotePostingTest::refusalsLeaveNothingWritten_data()
{
    QTest::addColumn<QString>("change");  // what goes wrong
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");      // else the driver's words follow the text

    const int warning = CreditNoteResult::Warning;
    const int critical = CreditNoteResult::Critical;
    QTest::newRow("no customer") << "no customer" << warning << "Customer Missing"
                                 << "Please select a customer." << true;
    QTest::newRow("empty list") << "no lines" << warning << "Items Missing"
                                << "Please add at least one returned product." << true;
    // The blank at the end matters: the test takes what follows it as the invoice number, here an
    // empty text.
    QTest::newRow("no invoice") << "invoice " << warning << "Invoice Missing"
                                << "Please select a valid reference invoice number." << true;
    QTest::newRow("invoice placeholder") << "invoice -- Select Invoice --" << warning
                                         << "Invoice Missing"
                                         << "Please select a valid reference invoice number."
                                         << true;
    QTest::newRow("nothing to credit") << "zero amount" << warning << "Invalid Amount"
                                       << "Credit note total must be greater than zero." << true;
    // 999999999 at 18 % has two heads of 89999999.91, so the line comes to 1179999998.82, shown
    // with Indian digit grouping.
    QTest::newRow("line of 100 crore with its GST")
        << "huge line" << warning << "Amount Too Large"
        << QStringLiteral("The line comes to \u20B9 1,17,99,99,998.82: a line must stay below \u20B9 100 crore.")
        << true;
    QTest::newRow("no balance column") << "customers without balance" << critical
                                       << "Customer Schema Error"
                                       << "Customer balance column was not found.\n"
                                          "Expected opening_balance or opening_bal."
                                       << true;
    QTest::newRow("note row not written") << "fail customer_credit_notes INSERT" << critical
                                          << "Save Error" << "Credit note entry failed:\n" << false;
    QTest::newRow("row without its cells") << "incomplete line" << critical << "Item Error"
                                           << "Invalid product data found in the return list."
                                           << true;
    // The line keeps its amount of 59.00, so the note's total is above zero and the refusal comes
    // from the quantity, not from the amount check.
    QTest::newRow("quantity 0") << "quantity 0" << critical << "Item Error"
                                << "Invalid product or return quantity." << true;
    // The text ends at the line break and is compared whole: no driver error follows, since an
    // update that matches no row is not an SQL error.
    QTest::newRow("product gone") << "product gone" << critical << "Stock Update Error"
                                  << "Inventory could not be returned to stock:\n" << true;
    QTest::newRow("stock not written") << "fail product_master UPDATE" << critical
                                       << "Stock Update Error"
                                       << "Inventory could not be returned to stock:\ndisk I/O error"
                                       << false;
    // After the stock of the first line went back: the rollback takes it away again.
    QTest::newRow("customer gone") << "customer gone" << critical << "Ledger Error"
                                   << "Customer balance could not be adjusted:\n" << true;
    QTest::newRow("balance not written") << "fail customers UPDATE" << critical << "Ledger Error"
                                         << "Customer balance could not be adjusted:\ndisk I/O error"
                                         << false;
}

void CreditNotePostingTest::refusalsLeaveNothingWritten()
{
    QFETCH(QString, change);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, exact);

    // Two good lines to begin with. Faults in a line go into the second one, so a valid line
    // stands ahead of the bad one and its effects must not remain.
    CreditNoteRequest r = request({line(m_exclusive, 2, 100, 18), line(m_inclusive, 1, 59, 18,
                                                                         "Inclusive")});
    // Only the first matching branch runs. The 8 skipped for the invoice cases is the length of
    // the word and its blank. The writes are made to fail here, after init, because the fixture's
    // own inserts have to succeed.
    if (change == QLatin1String("no customer"))
        r.customerId = 0;
    else if (change == QLatin1String("no lines"))
        r.lines.clear();
    else if (change.startsWith(QLatin1String("invoice ")))
        r.invoiceNo = change.mid(8);
    else if (change == QLatin1String("zero amount"))
        r.lines = {line(m_exclusive, 2, 0, 18)};
    else if (change == QLatin1String("huge line"))
        r.lines[1] = line(m_exclusive, 1, 999999999, 18);
    else if (change == QLatin1String("customers without balance")) {
        // The new table keeps the customer's id and the 1000, but under a column name the posting
        // does not accept, so the balance can still be checked at the end.
        QVERIFY(m_db->exec("DROP TABLE customers"));
        QVERIFY(m_db->exec("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, balance REAL)"));
        QVERIFY(m_db->exec("INSERT INTO customers VALUES (?, 'Ravi', 1000)", {m_customer}));
    } else if (change.startsWith(QLatin1String("fail "))) {
        const QStringList parts = change.split(QLatin1Char(' '));
        QVERIFY(failWritesTo(parts.at(1), parts.at(2)));
    } else if (change == QLatin1String("incomplete line"))
        r.lines[1].complete = false;
    else if (change == QLatin1String("quantity 0"))
        r.lines[1].quantity = 0;
    else if (change == QLatin1String("product gone"))
        r.lines[1].productId = m_inclusive + 100;
    else if (change == QLatin1String("customer gone"))
        r.customerId = m_customer + 100;

    const CreditNoteResult result = postCreditNote(r);
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(result.title, title);
    if (exact)
        QCOMPARE(result.text, text);
    else
        QVERIFY2(result.text.startsWith(text), qPrintable(result.text));

    // The same three checks close each refusal, whichever step stopped it: no note, both products
    // at 10, the balance at 1000.
    QCOMPARE(m_db->count("customer_credit_notes"), qint64(0));
    QCOMPARE(m_db->column("SELECT opening_stock FROM product_master ORDER BY id"),
             QVariantList({10.0, 10.0}));
    const QString balance = change == QLatin1String("customers without balance")
                                ? QStringLiteral("balance")
                                : QStringLiteral("opening_balance");
    // Reads by the id from init, not by the one in the request, so the case with an unknown
    // customer still looks at the real one.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT %1 FROM customers WHERE id = ?").arg(balance),
                          {m_customer}).toDouble(),
             1000.0);
}

void CreditNotePostingTest::balanceColumnIsProbed_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("lowered");
    QTest::newRow("opening_bal only") << "opening_bal REAL" << "opening_bal";
    // The accepted name stands second and in capitals, so neither the column order nor the letter
    // case may decide which balance is lowered.
    QTest::newRow("both: opening_balance wins") << "opening_bal REAL, OPENING_BALANCE REAL"
                                                << "OPENING_BALANCE";
}

void CreditNotePostingTest::balanceColumnIsProbed()
{
    QFETCH(QString, columns);
    QFETCH(QString, lowered);
    QVERIFY(m_db->exec("DROP TABLE customers"));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, %1)")
                           .arg(columns)));
    // Naming just id and name leaves the balance columns NULL, which is the value the posting has
    // to lower by 100.00 + 18.00.
    QVERIFY(m_db->exec("INSERT INTO customers (id, name) VALUES (?, 'Ravi')", {m_customer}));

    const CreditNoteResult result = postCreditNote(request({line(m_exclusive, 1, 100, 18)}));
    QVERIFY2(result.ok(), qPrintable(result.text));
    // A NULL balance counts as 0: the customer now holds a credit.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT %1 FROM customers").arg(lowered)).toDouble(),
             -118.0);
}

// The posting has to report a closed connection and must not open one on its own, which the last
// check proves.
void CreditNotePostingTest::closedConnectionIsReportedAndStaysClosed()
{
    closeConnection();
    const CreditNoteResult result = postCreditNote(request({line(m_exclusive, 1, 100, 18)}));
    QCOMPARE(result.kind, CreditNoteResult::Critical);
    QCOMPARE(result.title, QStringLiteral("Database Error"));
    QCOMPARE(result.text, QStringLiteral("Database connection is not available."));
    QVERIFY(!connectionOpen());
}

// Nothing recognises a repeated return: both postings go through. Stock starts as NULL, counts as
// 0 and ends at 2 + 2 = 4; the balance falls twice by 200.00, from 1000 to 600.
void CreditNotePostingTest::sameReturnTwiceIsTwoNotes()
{
    QVERIFY(m_db->exec("UPDATE product_master SET opening_stock = NULL WHERE id = ?", {m_exclusive}));
    for (int i = 0; i < 2; ++i)
        QVERIFY(postCreditNote(request({line(m_exclusive, 2, 100, 0)})).ok());
    QCOMPARE(m_db->count("customer_credit_notes"), qint64(2));
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master WHERE id = ?", {m_exclusive})
                 .toDouble(),
             4.0);
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers").toDouble(), 600.0);
}

void CreditNotePostingTest::tableHasItsIndexes()
{
    QCOMPARE(m_db->columns("customer_credit_notes"),
             QStringList({"id", "customer_id", "invoice_no", "voucher_date", "taxable_amount",
                          "gst_amount", "total_amount", "remarks"}));
    createCoreIndexes(m_db->db());
    // Joins the table's indexes to the columns inside them. DISTINCT is needed because
    // voucher_date belongs to two indexes and would otherwise be listed twice.
    const QVariantList indexed = m_db->column(
        "SELECT DISTINCT ii.name FROM sqlite_master m, pragma_index_info(m.name) ii "
        "WHERE m.type = 'index' AND m.tbl_name = 'customer_credit_notes' ORDER BY ii.name");
    // By customer and date, and by date; no statement reads the notes by
    // their sale's number.
    QCOMPARE(indexed, QVariantList({"customer_id", "voucher_date"}));
}

// The .moc include has to stay in this .cpp, below the class, because the class with Q_OBJECT is
// declared here and not in a header.
QTEST_MAIN(CreditNotePostingTest)
#include "tst_creditnoteposting.moc"
