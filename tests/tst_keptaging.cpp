#include "ledgerfixture.h"
#include "salesfixture.h"
#include "app/bookupkeep.h"
#include "app/startup.h"
#include "books/keptaging.h"
#include "books/paymentmethods.h"
#include "core/clock.h"
#include "core/connectionrows.h"
#include "core/keptfigures.h"
#include "core/schema.h"
#include "payments/agingreport.h"
#include "payments/paymentposting.h"
#include "sales/gstsaleposting.h"

#include <QMainWindow>
#include <QtTest>

#include <memory>

using namespace SalesFixture;

// The aging's kept settlement as a figure of the book: it agrees with the
// rows after the program's postings, and what another program does to the
// book is compared before the aging reads it again.
class KeptAgingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void agreesAfterPostings_data();
    void agreesAfterPostings();
    void damageElsewhereIsNotRead_data();
    void damageElsewhereIsNotRead();
    void postingCostsTheSameWhateverIsUnpaid_data();
    void postingCostsTheSameWhateverIsUnpaid();
    void forgottenRunsClearedAtStartUp();
    void settlementUnlikeItsWalkForgotten();

private:
    void book();
    QString id(const char *customer) const
    {
        return m_db->scalar("SELECT id FROM customers WHERE name = ?", {QString::fromLatin1(customer)}).toString();
    }
    static QString daysAgo(int days) { return kToday.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")); }
    static QString figures(const AgingReport &report);
    // The aging as the rows alone give it: no figure is ready.
    static QString figuresOfTheRows();
    static KeptFigures::Agreement agreement();

    static const QDate kToday;
    std::unique_ptr<TestDatabase> m_db;
    int m_product = 0;
};

const QDate KeptAgingTest::kToday(2026, 6, 30);

void KeptAgingTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    Clock::setNow(QDateTime(kToday, QTime(11, 0)));
    // Receipts gain their customer here, and the figure that follows them is made.
    ensurePaymentTables();
    QVERIFY(KeptFigures::ready(openCreditFigureName()));
}

void KeptAgingTest::cleanup()
{
    Clock::reset();
    m_db.reset();
}

// Three customers with credit sales over a year, receipts that settle part
// of them, a cash sale and a supplier's payment beside them; the aging has
// kept what it walked.
void KeptAgingTest::book()
{
    const int a = ledgerCustomer(*m_db, "Anand", 5000.0);
    ledgerSale(*m_db, a, daysAgo(300), 700.10, kPaymentCredit, "A-1");
    ledgerSale(*m_db, a, daysAgo(120), 600.0, kPaymentCredit, "A-2");
    ledgerSale(*m_db, a, daysAgo(45), 250.25, kPaymentCredit, "A-3");
    ledgerSale(*m_db, a, daysAgo(10), 99.99, kPaymentCredit, "A-4");
    ledgerSale(*m_db, a, daysAgo(40), 80.0, QStringLiteral("Cash"), "A-5");
    ledgerReceipt(*m_db, a, daysAgo(200), 500.0, QStringLiteral("Cash"), "rA1");
    ledgerReceipt(*m_db, a, daysAgo(60), 300.0, QStringLiteral("Cash"), "rA2");
    const int b = ledgerCustomer(*m_db, "Bharat", 900.0);
    ledgerSale(*m_db, b, daysAgo(95), 450.50, kPaymentCredit, "B-1");
    ledgerSale(*m_db, b, daysAgo(20), 449.50, kPaymentCredit, "B-2");
    const int c = ledgerCustomer(*m_db, "Chetan", 120.0);
    ledgerReceipt(*m_db, c, daysAgo(5), 30.0, QStringLiteral("UPI"), "rC1");
    m_db->exec("INSERT INTO suppliers (name, opening_bal) VALUES ('Supplier', 1000)");
    m_db->exec("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode) "
               "VALUES (?, 1, 'Supplier', 250, 'Cash')",
               {daysAgo(3)});
    Product soap;
    soap.stock = 100.0;
    m_product = addProduct(soap);
    loadAgingReport(kToday);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit WHERE unpaid_total IS NOT NULL").toInt(), 3);
}

// Every figure of a report to its last bit.
QString KeptAgingTest::figures(const AgingReport &report)
{
    auto n = [](double v) { return QString::number(v, 'g', 17); };
    QStringList out;
    for (const AgingCustomer &c : report.customers) {
        QStringList line{c.name, n(c.balance)};
        for (double bucket : c.buckets)
            line << n(bucket);
        out << line.join(QLatin1Char(' '));
    }
    out << n(report.total) << n(report.warning) << n(report.critical) << report.priorityName;
    return out.join(QLatin1Char('\n'));
}

QString KeptAgingTest::figuresOfTheRows()
{
    KeptFigures::forgetAll();
    const QString walked = figures(loadAgingReport(kToday));
    KeptFigures::checkAndMark(appDatabase(), openCreditFigureName());
    return walked;
}

KeptFigures::Agreement KeptAgingTest::agreement()
{
    return KeptFigures::compare(appDatabase(), *KeptFigures::find(openCreditFigureName()));
}

void KeptAgingTest::agreesAfterPostings_data()
{
    QTest::addColumn<QStringList>("postings");
    QTest::newRow("credit sale posted") << QStringList{"credit sale"};
    QTest::newRow("cash sale posted") << QStringList{"cash sale"};
    QTest::newRow("customer receipt posted") << QStringList{"receipt"};
    QTest::newRow("supplier payment posted") << QStringList{"supplier payment"};
    QTest::newRow("credit note") << QStringList{"credit note"};
    QTest::newRow("credit sale entered dated back")
        << QStringList{"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "SELECT 'A-0', id, 333.33, '" + daysAgo(400) + "', 'Credit (Udhaar)' FROM customers "
                       "WHERE name = 'Anand'"};
    QTest::newRow("sale dated back")
        << QStringList{"UPDATE sales_ledgers SET date = '2025-01-05' WHERE invoice_no = 'A-3'"};
    QTest::newRow("sale amount edited")
        << QStringList{"UPDATE sales_ledgers SET total_amount = 612.35 WHERE invoice_no = 'A-2'"};
    QTest::newRow("sale made cash")
        << QStringList{"UPDATE sales_ledgers SET payment_method = 'Cash' WHERE invoice_no = 'B-1'"};
    QTest::newRow("cash sale made credit")
        << QStringList{"UPDATE sales_ledgers SET payment_method = 'credit' WHERE invoice_no = 'A-5'"};
    QTest::newRow("sale moved to another customer")
        << QStringList{"UPDATE sales_ledgers SET customer_id = (SELECT id FROM customers WHERE name = 'Chetan') "
                       "WHERE invoice_no = 'A-1'"};
    QTest::newRow("sale removed") << QStringList{"DELETE FROM sales_ledgers WHERE invoice_no = 'B-2'"};
    QTest::newRow("receipt amount edited")
        << QStringList{"UPDATE payment_records SET amount = 450.45 WHERE remarks = 'rA1'"};
    QTest::newRow("receipt made a supplier's")
        << QStringList{"UPDATE payment_records SET party_type = 'Supplier' WHERE remarks = 'rA2'"};
    QTest::newRow("receipt removed") << QStringList{"DELETE FROM payment_records WHERE remarks = 'rC1'"};
    QTest::newRow("customer renamed") << QStringList{"UPDATE customers SET name = 'Anand & Sons' WHERE name = 'Anand'"};
    QTest::newRow("a day's postings") << QStringList{"credit sale", "receipt", "cash sale", "supplier payment",
                                                     "credit sale"};
}

// After each posting the kept counts and sums agree with the rows, and the
// aging read from the kept settlement is the aging of the rows, bit for bit.
void KeptAgingTest::agreesAfterPostings()
{
    QFETCH(QStringList, postings);
    book();
    const int anand = id("Anand").toInt();
    for (const QString &posting : postings) {
        if (posting == QLatin1String("credit sale")) {
            GstSaleRequest sale = soapSale(anand, m_product, kToday);
            sale.paymentMode = kPaymentCredit;
            const GstSaleResult result = postGstSale(sale);
            QVERIFY2(result.ok(), qPrintable(result.text));
        } else if (posting == QLatin1String("cash sale")) {
            const GstSaleResult result = postGstSale(soapSale(anand, m_product, kToday));
            QVERIFY2(result.ok(), qPrintable(result.text));
        } else if (posting == QLatin1String("receipt") || posting == QLatin1String("supplier payment")) {
            const bool receipt = posting == QLatin1String("receipt");
            PaymentInput input;
            input.type = receipt ? PaymentType::CustomerReceipt : PaymentType::SupplierPayment;
            input.hasParty = true;
            input.partyId = receipt ? anand : 1;
            input.partyOrHead = receipt ? QStringLiteral("Anand") : QStringLiteral("Supplier");
            input.amountText = QStringLiteral("150.15");
            input.mode = QStringLiteral("Cash");
            input.date = kToday.addDays(-2);
            const PaymentResult result = postPayment(input);
            QVERIFY2(result.ok(), qPrintable(result.text));
        } else if (posting == QLatin1String("credit note")) {
            ledgerCreditNote(*m_db, anand, QStringLiteral("A-2"), daysAgo(1), 100.0);
        } else {
            QVERIFY2(m_db->exec(posting), qPrintable(posting));
        }
    }
    QCOMPARE(agreement(), KeptFigures::Agreement::Agrees);
    QVERIFY(KeptFigures::ready(openCreditFigureName()));
    const QString kept = figures(loadAgingReport(kToday));
    QCOMPARE(kept, figuresOfTheRows());
    QCOMPARE(agreement(), KeptFigures::Agreement::Agrees);
}

void KeptAgingTest::damageElsewhereIsNotRead_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<bool>("checkFindsIt");
    const QString anand = "(SELECT id FROM customers WHERE name = 'Anand')";
    // A sale or receipt put in another's place by its id, dated after the
    // customer's others: SQLite takes the replaced row away without its
    // triggers, and the new one is settled on as a new last sale or receipt.
    const QString saleReplaced =
        "INSERT OR REPLACE INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, payment_method) "
        "SELECT id, 'A-1', customer_id, 2000, '" + daysAgo(1) + "', payment_method FROM sales_ledgers "
        "WHERE invoice_no = 'A-1'";
    const QString receiptReplaced =
        "INSERT OR REPLACE INTO payment_records (id, date, customer_id, party_type, amount, remarks) "
        "SELECT id, '" + daysAgo(1) + "', customer_id, party_type, 900, remarks FROM payment_records "
        "WHERE remarks = 'rA1'";
    QTest::newRow("a byte of a kept sum")
        << QStringList{"UPDATE customer_open_credit_basis SET sale_paise = sale_paise + 1 WHERE customer_id = " + anand}
        << true;
    QTest::newRow("a row added to the kept sums")
        << QStringList{"INSERT INTO customer_open_credit_basis VALUES (9999, 1, 100, 0, 0)"} << true;
    QTest::newRow("a sale replaced") << QStringList{saleReplaced} << true;
    QTest::newRow("a receipt replaced") << QStringList{receiptReplaced} << true;
    // Caught by the triggers, which forget the customer, and by the aging's
    // own reading of the kept sums.
    QTest::newRow("a date stored as a blob")
        << QStringList{"UPDATE sales_ledgers SET date = CAST(date AS BLOB) WHERE invoice_no = 'A-3'"} << false;
    QTest::newRow("a byte of a kept total")
        << QStringList{"UPDATE customer_open_credit SET unpaid_total = unpaid_total + 0.01 WHERE customer_id = "
                       + anand}
        << false;
}

// Damage another program does to the book: the aging after it gives the
// rows' figures, and the figure agrees with the rows again.
void KeptAgingTest::damageElsewhereIsNotRead()
{
    QFETCH(QStringList, damage);
    QFETCH(bool, checkFindsIt);
    book();
    const QString before = figures(loadAgingReport(kToday));
    for (const QString &sql : damage)
        QVERIFY2(m_db->execElsewhere(sql), qPrintable(sql));
    QCOMPARE(agreement() == KeptFigures::Agreement::Disagrees, checkFindsIt);

    const QString shown = figures(loadAgingReport(kToday));
    const QString rows = figuresOfTheRows();
    QCOMPARE(shown, rows);
    QCOMPARE(agreement(), KeptFigures::Agreement::Agrees);
    if (damage.first().contains(QLatin1String("REPLACE")))
        QVERIFY(rows != before);
    // Kept again, the aging reads it as it reads the rows.
    QCOMPARE(figures(loadAgingReport(kToday)), rows);
}


void KeptAgingTest::postingCostsTheSameWhateverIsUnpaid_data()
{
    // %1 the customer, %2 a day the sales are on, %3 the customer's
    // first credit sale.
    QTest::addColumn<QString>("posting");
    const QString receipt = QStringLiteral(
        "INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode) "
        "VALUES ('%1', %2, 'R-%2', 'Customer', %3, 'Cash')");
    const QString sale = QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                                        "payment_method) VALUES ('N-%1', %1, 40, '%2', 'Credit (Udhaar)')");
    QTest::newRow("credit sale on the last day") << sale.arg(QStringLiteral("%1"), daysAgo(0));
    QTest::newRow("credit sale dated back") << sale.arg(QStringLiteral("%1"), QStringLiteral("%2"));
    QTest::newRow("receipt of part") << receipt.arg(daysAgo(0), QStringLiteral("%1"), QStringLiteral("25"));
    QTest::newRow("receipt of the first sale") << receipt.arg(daysAgo(0), QStringLiteral("%1"), QStringLiteral("150"));
    QTest::newRow("receipt dated back") << receipt.arg(daysAgo(299), QStringLiteral("%1"), QStringLiteral("5"));
    QTest::newRow("old sale changed") << QStringLiteral("UPDATE sales_ledgers SET total_amount = 90 WHERE id = %3");
    QTest::newRow("old sale removed") << QStringLiteral("DELETE FROM sales_ledgers WHERE id = %3");
}

// What a posting's triggers write, and the steps SQLite takes for it, are
// those of its own row: a customer with fifty sales still unpaid costs no
// more than one with three.
void KeptAgingTest::postingCostsTheSameWhateverIsUnpaid()
{
    QFETCH(QString, posting);
    // The first posting makes the rows of its month and kind; the two
    // measured find them made.
    QList<int> customers;
    QStringList firstSales;
    for (int count : {3, 3, 50}) {
        const int c = ledgerCustomer(*m_db, QStringLiteral("Owes %1").arg(count), 100000.0);
        for (int i = 0; i < count; ++i)
            ledgerSale(*m_db, c, daysAgo(250 - i * 4), 100.0 + i, kPaymentCredit, QStringLiteral("S-%1-%2").arg(c).arg(i));
        ledgerReceipt(*m_db, c, daysAgo(260), 60.0);
        customers << c;
        firstSales << m_db->scalar("SELECT MIN(id) FROM sales_ledgers WHERE customer_id = ?", {c}).toString();
    }
    loadAgingReport(kToday);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit WHERE unpaid_total IS NOT NULL").toInt(), 3);

    QList<qint64> written;
    QList<int> steps;
    for (int i = 0; i < customers.size(); ++i) {
        QString sql = posting;
        sql.replace(QLatin1String("%1"), QString::number(customers.at(i)))
            .replace(QLatin1String("%2"), daysAgo(250))
            .replace(QLatin1String("%3"), firstSales.at(i));
        const qint64 before = m_db->scalar("SELECT total_changes()").toLongLong();
#ifdef ORVIQ_SHARED_SQLITE
        sqlite3_stmt *statement = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        QCOMPARE(sqlite3_prepare_v2(bookConnection(), utf8.constData(), -1, &statement, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(statement), SQLITE_DONE);
        steps << sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
        sqlite3_finalize(statement);
#else
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
#endif
        written << m_db->scalar("SELECT total_changes()").toLongLong() - before;
    }
    QCOMPARE(written.at(2), written.at(1));
    // Branches may differ by a few steps; a pass over the 47 more unpaid
    // sales would take several each.
    if (!steps.isEmpty())
        QVERIFY2(steps.at(2) <= steps.at(1) + 20, qPrintable(QStringLiteral("%1 steps for 50 unpaid sales, %2 for 3")
                                                               .arg(steps.at(2)).arg(steps.at(1))));
    // And the aging is still the rows'.
    const QString kept = figures(loadAgingReport(kToday));
    QCOMPARE(kept, figuresOfTheRows());
}

// A forgotten customer's runs are left by the posting; one no longer due is
// not walked again, and start-up clears what it left.
void KeptAgingTest::forgottenRunsClearedAtStartUp()
{
    book();
    const QString anand = id("Anand");
    auto runsOf = [this, &anand] {
        return m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_runs WHERE customer_id = ?", {anand}).toInt();
    };
    QVERIFY(runsOf() > 0);
    QVERIFY(m_db->exec("UPDATE customers SET opening_balance = 0 WHERE id = ?", {anand}));
    ledgerSale(*m_db, anand.toInt(), daysAgo(200), 10.0, kPaymentCredit, "A-6");
    QVERIFY(runsOf() > 0);
    keepSettlementsOfDueCustomers();
    QCOMPARE(runsOf(), 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_runs").toInt() > 0, true);
    QCOMPARE(figures(loadAgingReport(kToday)), figuresOfTheRows());
}

// Another program changes a kept run and the sums after it alike: the kept
// rows still hold together and agree with the rows' counts and sums. The
// upkeep walks the settlements again on a connection of its own and
// forgets the one its walk does not give.
void KeptAgingTest::settlementUnlikeItsWalkForgotten()
{
    book();
    const QString walked = figuresOfTheRows();
    QCOMPARE(customersKeptUnlikeTheirWalks(m_db->db()), QList<int>{});
    const QString anand = id("Anand");
    QVERIFY(m_db->execElsewhere(QStringLiteral(
        "UPDATE customer_open_credit_runs SET unpaid = unpaid + 50, running = running + 50 WHERE customer_id = %1 "
        "AND day = (SELECT MAX(day) FROM customer_open_credit_runs WHERE customer_id = %1)").arg(anand)));
    QVERIFY(m_db->execElsewhere(
        QStringLiteral("UPDATE customer_open_credit SET unpaid_total = unpaid_total + 50 WHERE customer_id = %1")
            .arg(anand)));
    QVERIFY(figures(loadAgingReport(kToday)) != walked); // read as it stands
    QCOMPARE(customersKeptUnlikeTheirWalks(m_db->db()), QList<int>{anand.toInt()});

    QMainWindow window;
    BookUpkeep upkeep(&window, m_db->path());
    upkeep.start();
    QTRY_VERIFY_WITH_TIMEOUT(upkeep.isFinished(), 60000);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit WHERE customer_id = ?", {anand}).toInt(), 0);
    QCOMPARE(figures(loadAgingReport(kToday)), walked);
    QCOMPARE(customersKeptUnlikeTheirWalks(m_db->db()), QList<int>{});
}

QTEST_MAIN(KeptAgingTest)
#include "tst_keptaging.moc"
