// Every figure the program keeps beside the rows, taken together: after any
// posting each one equals what its fill makes from the rows, and after damage
// done by another program the next start makes it good.
#include "app/startup.h"
#include "core/schema.h"
#include "books/keptregistry.h"
#include "core/connectionrows.h"
#include "core/keptfigures.h"
#include "finance/expensetables.h"
#include "masters/producttables.h"
#include "payments/agingreport.h"
#include "payments/paymenttables.h"
#include "payroll/stafftables.h"
#include "purchases/debitnoteposting.h"
#include "purchases/purchaseposting.h"
#include "sales/creditnoteposting.h"
#include "sales/salesposting.h"
#include "support/testsupport.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Every table a figure may follow, made as the pages make them.
void makeEveryTable()
{
    // Runs in init before the book is filled and again in everyIndexDeclared after start-up, so
    // each call here has to bear being repeated on tables that already exist and hold rows.
    ensurePaymentTables();
    ensureCreditNoteTable();
    ensurePurchaseTables();
    ensureDebitNoteTable();
    ensureExpenseTables();
    ensureGstProductTable();
    ensureNonGstProductTable();
    ensureStaffAdvancesTable();
    ensureSalaryHistoryTables();
    ensureSalaryStatementTables();
    createStaffAttendanceTable();
    QString error;
    ensureInvoiceItemsTable(&error);
    // Another program's invoices, which the salesman audit reads.
    QSqlQuery q(appDatabase());
    // A table name cannot be bound as a value, so it is put into the text. IF NOT EXISTS lets the
    // second run pass over tables made by the first.
    for (const char *table : {"gst_invoice", "nongst_invoice"})
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, staff_id INTEGER, "
                              "invoice_date TEXT, total_amount REAL)")
                   .arg(QLatin1String(table)));
}

// A few movements of every kind over two years, credit and cash, GST and
// memo, with an amount off whole paise among them.
const char *const kBook[] = {
    "INSERT INTO customers (name, customer_type, opening_balance) VALUES ('Asha Stores', 'B2C', 1200)",
    "INSERT INTO customers (name, customer_type, opening_balance) VALUES ('Ravi Traders', 'B2B', 0)",
    "INSERT INTO suppliers (name, opening_bal) VALUES ('Gupta Wholesale', 500)",
    "INSERT INTO product_master (product_code, product_name, opening_stock, purchase_price, gst_rate, status) "
    "VALUES ('ITM-1', 'Soap', 40, 30, 18, 'Active')",
    "INSERT INTO product_master_nongst (product_code, product_name, category, opening_stock, purchase_price, "
    "status) VALUES ('ITM-2', 'Rice 1kg', 'Grocery', 25, 40, 'Active')",
    "INSERT INTO inventory_stocks (product_name, category, purchase_price, selling_price, current_stock) "
    "VALUES ('Soap', 'Toiletries', 30, 59, 40)",
    "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
    "VALUES ('INV-2025-0001', 1, 1180, '2025-04-02', 'Credit (Udhaar)')",
    "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
    "VALUES ('INV-2025-0002', 2, 590.5, '2025-05-11', 'Cash')",
    "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
    "VALUES ('MEMO-2025-0001', 1, 80.004, '2025-05-12', 'UPI')",
    "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, rate, total_amount, taxable_amount, "
    "gst_amount, gst_rate) VALUES ('INV-2025-0001', 'Soap', '3401', 20, 50, 1180, 1000, 180, 18)",
    "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, rate, total_amount, taxable_amount, "
    "gst_amount, gst_rate) VALUES ('INV-2025-0002', 'Soap', '3401', 10, 50.05, 590.5, 500.42, 90.08, 18)",
    "INSERT INTO invoice_items_history (invoice_no, product_name, qty, rate, total_amount) "
    "VALUES ('MEMO-2025-0001', 'Rice 1kg', 2, 40.002, 80.004)",
    "INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode, remarks) "
    "VALUES ('2025-04-20', 1, 'REC-0001', 'Customer', 700, 'Cash', 'Received from Customer')",
    "INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
    "VALUES ('2025-04-21', 1, 'Supplier', 300, 'Bank / UPI', 'Paid to Supplier')",
    "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, date, "
    "payment_method) VALUES ('PB-1', 1, 2000, 500, 0, '2025-04-01', 'Credit')",
    "INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, gst_amount, "
    "total_amount, remarks) VALUES (1, 'INV-2025-0001', '2025-04-25', 100, 18, 118, '')",
    "INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, taxable_amount, gst_rate, gst_amount, "
    "total_amount, remarks) VALUES (1, 'PB-1', '2025-04-26', 200, 0, 0, 200, '')",
    "INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, payment_date, remarks) "
    "VALUES ('Electricity', 'MSEB', 1450, 'Cash', '2025-05-01', '')",
    "INSERT INTO office_expenditures (voucher_no, date, category, payment_source, remarks, amount) "
    "VALUES ('EXP-1', '2025-05-03', 'Office Rent', 'Cash Drawer Account', '', 8000)",
    "INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, net_paid, processed_date) "
    "VALUES (1, '4', '2025', 12000, '2025-05-01')",
    "INSERT INTO staff_advances (staff_id, amount, issue_date, remarks) VALUES (1, 2000, '2025-04-15', '')",
};

// Postings and edits as the pages and other programs write them.
const char *const kSaleDatedBack =
    "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
    "VALUES ('INV-2025-0003', 2, 236, '2024-12-31', 'Credit (Udhaar)')";

// Names of the declared figures that keep tables. The others have no kept rows to compare with a
// fill, so the tests ask of them only whether they are held.
QStringList figuresWithTables()
{
    QStringList names;
    for (const KeptFigure &figure : KeptFigures::declared()) {
        if (figure.hasTables())
            names << figure.name;
    }
    return names;
}

} // namespace

// Each test starts on the whole book of kBook with the figures already made. Some tests then
// change the rows and compare; the rest check the declarations themselves against one another and
// against sqlite_master.
class KeptRegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyFigureMadeOnAWholeBook();
    void figuresFollowEveryPosting_data();
    void figuresFollowEveryPosting();
    void postingCostsTheSameOnALongHistory_data();
    void postingCostsTheSameOnALongHistory();
    void damageMadeGood_data();
    void damageMadeGood();
    void everyTriggerIsOfACheckedFigure();
    void namesAreUnique();
    void noIndexBeginsAnother();
    void everyIndexDeclared();

private:
    void expectAgreement();
    // Owned by the test: made in init and deleted in cleanup, so it is valid only between the two.
    TestDatabase *m_db = nullptr;
};

void KeptRegistryTest::init()
{
    // The steps depend on each other: the tables must exist before kBook fills them, and the rows
    // must be there before the figures are made, so that the first fill works on a book with
    // history.
    m_db = new TestDatabase;
    makeEveryTable();
    // Order matters, since later rows name earlier ones by id: Asha Stores is customer 1, Ravi
    // Traders customer 2, and invoice INV-2025-0001 is sale 1. The postings further down rely on
    // the same ids.
    for (const char *sql : kBook)
        QVERIFY2(m_db->exec(QLatin1String(sql)), sql);
    QString error;
    // Clears what is remembered about figures, so that nothing learnt from the book of an earlier
    // test counts for this one.
    KeptFigures::forgetAll();
    QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
}

void KeptRegistryTest::cleanup()
{
    // Forgotten while the book is still open, then the book goes. The pointer is cleared so that a
    // stale one is not left for the next init.
    KeptFigures::forgetAll();
    delete m_db;
    m_db = nullptr;
}

// Compares each figure that keeps tables with what its rows give. The first one that differs ends
// the function, so a failure names that figure and its detail and says nothing of those after it.
void KeptRegistryTest::expectAgreement()
{
    for (const QString &name : figuresWithTables()) {
        QString detail;
        const KeptFigures::Agreement agreement =
            KeptFigures::compare(m_db->db(), *KeptFigures::find(name), &detail);
        QVERIFY2(agreement == KeptFigures::Agreement::Agrees,
                 qPrintable(QStringLiteral("%1: %2").arg(name, detail)));
    }
}

// Asks every declared figure whether the book holds it as declared, and only those with tables
// whether they are ready to read, then compares the contents. It is the starting point the other
// tests build on: a failure here explains failures there.
void KeptRegistryTest::everyFigureMadeOnAWholeBook()
{
    for (const KeptFigure &figure : KeptFigures::declared()) {
        QVERIFY2(KeptFigures::held(m_db->db(), figure), qPrintable(figure.name));
        if (figure.hasTables())
            QVERIFY2(KeptFigures::ready(figure.name), qPrintable(figure.name));
    }
    expectAgreement();
}

// Postings of every kind, each named, as the pages and other programs write
// them; some pass over a whole table of their own (marked).
struct Posting
{
    const char *name;
    QStringList statements;
    // Set for statements without a WHERE. Their own work grows with the number of rows, so the
    // step count leaves them out, while the agreement test runs them like the others.
    bool wholeTable = false;
};

// Serves two tests, one checking the figures after each posting and one counting its steps. A new
// kind of posting added here is covered by both, and needs wholeTable set if it goes over a whole
// table.
QList<Posting> everyPosting()
{
    QList<Posting> out;
    // The name is kept as a bare pointer, which holds because the callers pass string literals,
    // and those last as long as the program.
    const auto row = [&out](const char *name, std::initializer_list<const char *> sql, bool wholeTable = false) {
        QStringList list;
        for (const char *s : sql)
            list << QLatin1String(s);
        out.append({name, list, wholeTable});
    };
    // Eight at 50 make 400, 18% of it is 72, and the total is 472. Sale and line are two
    // statements, and the figures are compared only after both.
    row("GST credit sale with its line",
        {"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
         "VALUES ('INV-2026-0004', 1, 472, '2026-01-05', 'Credit (Udhaar)')",
         "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, rate, total_amount, "
         "taxable_amount, gst_amount, gst_rate) VALUES ('INV-2026-0004', 'Soap', '3401', 8, 50, 472, 400, 72, 18)"});
    // Three at 40 make 120. The line names neither HSN nor split, so those columns keep their
    // defaults, as for the memo in kBook.
    row("memo", {"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                 "VALUES ('MEMO-2026-0002', 2, 120, '2026-01-06', 'Cash')",
                 "INSERT INTO invoice_items_history (invoice_no, product_name, qty, rate, total_amount) "
                 "VALUES ('MEMO-2026-0002', 'Rice 1kg', 3, 40, 120)"});
    // The note is dated 2026 while the invoice it names is from May 2025, so the two belong to
    // different months and years.
    row("credit note", {"INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, "
                        "gst_amount, total_amount, remarks) VALUES (2, 'INV-2025-0002', '2026-01-07', 50, 9, 59, '')"});
    // Paid in full on the day, unlike the bill in kBook, which has 500 paid of 2000.
    row("purchase", {"INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                     "date, payment_method) VALUES ('PB-2', 1, 990.75, 990.75, 0, '2026-01-08', 'Cash')"});
    // Each row runs on a book of its own, so the bill PB-2 from the purchase row is not there and
    // the note stands without it.
    row("debit note", {"INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, taxable_amount, "
                       "gst_rate, gst_amount, total_amount, remarks) VALUES (1, 'PB-2', '2026-01-09', 90, 0, 0, 90, '')"});
    // Receipts and supplier payments share one table. A receipt names its party in customer_id,
    // the payment below in party_id, and party_type tells them apart.
    row("receipt", {"INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode, "
                    "remarks) VALUES ('2026-01-10', 1, 'REC-0002', 'Customer', 480, 'Bank / UPI', "
                    "'Received from Customer')"});
    row("supplier payment", {"INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
                             "VALUES ('2026-01-11', 1, 'Supplier', 1000, 'Cash', 'Paid to Supplier')"});
    row("expense voucher", {"INSERT INTO office_expenditures (voucher_no, date, category, payment_source, remarks, "
                            "amount) VALUES ('EXP-2', '2026-01-12', 'Stationery', 'Bank Account', '', 345.5)"});
    row("logbook entry", {"INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                          "payment_date, remarks) VALUES ('Rent', 'Owner', 9000, 'Bank', '2026-01-13', '')"});
    // Salary for December 2025 processed on 1 January 2026: the month it is for and the day it was
    // processed fall in different years.
    row("salary", {"INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, net_paid, "
                   "processed_date) VALUES (1, '12', '2025', 12500, '2026-01-01')"});
    row("advance", {"INSERT INTO staff_advances (staff_id, amount, issue_date, remarks) "
                    "VALUES (1, 1000, '2026-01-14', '')"});
    // Dated 2024-12-31, before the first movement of kBook, so it lands ahead of everything the
    // figures have already counted.
    row("sale dated back", {kSaleDatedBack});
    // No amount changes here; only a figure that holds or orders by the customer's name has
    // anything to follow.
    row("customer renamed", {"UPDATE customers SET name = 'Asha General Stores' WHERE id = 1"});
    // Month, method and amount change in one write: 1180 on credit in April becomes 1200 in cash
    // in September. The old values have to come off where they were counted and the new ones go on
    // elsewhere.
    row("sale moved to another month and method",
        {"UPDATE sales_ledgers SET date = '2025-09-30', payment_method = 'Cash', total_amount = 1200 WHERE id = 1"});
    row("line changed", {"UPDATE invoice_items_history SET qty = 12, total_amount = 708, taxable_amount = 600, "
                         "gst_amount = 108 WHERE id = 2"});
    // The lines go first, so for one statement the sale stands without any.
    row("sale and its lines deleted",
        {"DELETE FROM invoice_items_history WHERE invoice_no = 'INV-2025-0002'",
         "DELETE FROM sales_ledgers WHERE invoice_no = 'INV-2025-0002'"});
    // Takes out the customer's 700 and the supplier's 300 in one statement, so the trigger work
    // runs once for each row removed.
    row("receipt and payment deleted", {"DELETE FROM payment_records"}, true);
    row("purchase paid later", {"UPDATE purchase_ledgers SET paid_amount = 2000, payment_method = 'Cash'"}, true);
    // The same 1180 the sale already has, but written as text, so the amount must count as it did
    // before.
    row("amount stored as text", {"UPDATE sales_ledgers SET total_amount = '1180.00' WHERE id = 1"});
    // A cast to BLOB stays bytes whatever the column's type. Such a date never equals the same
    // date as text, so the fill and the triggers must treat it alike.
    row("date stored as bytes",
        {"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
         "VALUES ('INV-2026-0005', 2, 500, CAST('2026-01-15' AS BLOB), 'Cash')"});
    return out;
}

void KeptRegistryTest::figuresFollowEveryPosting_data()
{
    QTest::addColumn<QStringList>("statements");
    for (const Posting &posting : everyPosting())
        QTest::newRow(posting.name) << posting.statements;
}

// Statements run one by one on the program's own connection with no restart and no call to ready
// in between, so agreement here is the work of the writes themselves.
void KeptRegistryTest::figuresFollowEveryPosting()
{
    QFETCH(QStringList, statements);
    for (const QString &sql : statements)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    expectAgreement();
}

// The same postings as for the agreement test, without those that pass over a whole table.
void KeptRegistryTest::postingCostsTheSameOnALongHistory_data()
{
    QTest::addColumn<QStringList>("statements");
    for (const Posting &posting : everyPosting()) {
        if (!posting.wholeTable)
            QTest::newRow(posting.name) << posting.statements;
    }
}

// No trigger's work grows with the history of a customer, a supplier, a
// product, a day or a month: each posting takes SQLite as many steps beside
// one more movement of each kind on the postings' days as beside sixty more
// (a branch may differ by a few; a pass over the sixty takes several each).
void KeptRegistryTest::postingCostsTheSameOnALongHistory()
{
#ifndef ORVIQ_SHARED_SQLITE
    // The counter is read from a raw SQLite handle, which the test can use only in a build where
    // it shares the library with the book's connection.
    QSKIP("steps are counted on the book's own SQLite connection");
#else
    QFETCH(QStringList, statements);
    // Runs on across both calls of history, so the second one goes from 1 to 60 and does not
    // repeat the document number with 0.
    int added = 0;
    // Each round writes one movement of each kind, thirteen statements, on the very days,
    // customers and supplier the postings use. A trigger that walks the rows of one such day or
    // party would therefore meet all the added ones.
    const auto history = [this, &added](int count) {
        for (int i = 0; i < count; ++i, ++added) {
            const QString n = QString::number(added);
            for (const QString &sql : {
                     QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                                    "payment_method) VALUES ('INV-2026-H%1', 1, 59, '2026-01-05', 'Credit (Udhaar)')"),
                     QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, rate, "
                                    "total_amount, taxable_amount, gst_amount, gst_rate) "
                                    "VALUES ('INV-2026-H%1', 'Soap', '3401', 1, 50, 59, 50, 9, 18)"),
                     QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                                    "payment_method) VALUES ('MEMO-2026-H%1', 2, 40, '2026-01-06', 'Cash')"),
                     QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, qty, rate, "
                                    "total_amount) VALUES ('MEMO-2026-H%1', 'Rice 1kg', 1, 40, 40)"),
                     QStringLiteral("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, "
                                    "taxable_amount, gst_amount, total_amount, remarks) "
                                    "VALUES (2, 'INV-2025-0002', '2026-01-07', 5, 0.9, 5.9, '')"),
                     QStringLiteral("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, "
                                    "discount, date, payment_method) VALUES ('PB-H%1', 1, 99, 0, 0, '2026-01-08', "
                                    "'Credit')"),
                     QStringLiteral("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, "
                                    "taxable_amount, gst_rate, gst_amount, total_amount, remarks) "
                                    "VALUES (1, 'PB-H%1', '2026-01-09', 9, 0, 0, 9, '')"),
                     QStringLiteral("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                                    "payment_mode, remarks) VALUES ('2026-01-10', 1, 'REC-H%1', 'Customer', 1, "
                                    "'Cash', 'Received from Customer')"),
                     QStringLiteral("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, "
                                    "remarks) VALUES ('2026-01-11', 1, 'Supplier', 10, 'Cash', 'Paid to Supplier')"),
                     QStringLiteral("INSERT INTO office_expenditures (voucher_no, date, category, payment_source, "
                                    "remarks, amount) VALUES ('EXP-H%1', '2026-01-12', 'Stationery', 'Bank Account', "
                                    "'', 5)"),
                     QStringLiteral("INSERT INTO business_payments_out (category, party_or_head, amount, "
                                    "payment_mode, payment_date, remarks) VALUES ('Rent', 'Owner', 9, 'Bank', "
                                    "'2026-01-13', '')"),
                     QStringLiteral("INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, "
                                    "net_paid, processed_date) VALUES (1, '12', '2025', 100, '2026-01-01')"),
                     QStringLiteral("INSERT INTO staff_advances (staff_id, amount, issue_date, remarks) "
                                    "VALUES (1, 10, '2026-01-14', '')")}) {
                // Replaced and not filled in with arg, because some of these statements have no
                // marker and arg would warn about them.
                QVERIFY2(m_db->exec(QString(sql).replace(QLatin1String("%1"), n)), qPrintable(sql));
            }
        }
        // The aging keeps what it walks of the customers with a due.
        keepSettlementsOfDueCustomers();
    };
    // The counts go out through a pointer because QCOMPARE returns without a value on failure,
    // which a lambda returning the list could not allow.
    const auto steps = [&statements](QList<int> *out) {
        sqlite3 *book = bookConnection();
        // The postings are measured inside a savepoint and undone, so the long history is measured
        // without the rows the short measurement wrote.
        QCOMPARE(sqlite3_exec(book, "SAVEPOINT measured", nullptr, nullptr, nullptr), SQLITE_OK);
        for (const QString &sql : statements) {
            sqlite3_stmt *statement = nullptr;
            const QByteArray utf8 = sql.toUtf8();
            QCOMPARE(sqlite3_prepare_v2(book, utf8.constData(), -1, &statement, nullptr), SQLITE_OK);
            // An insert, update or delete without RETURNING finishes in one step. Trigger programs
            // run inside that statement, so the counter includes their work.
            const int step = sqlite3_step(statement);
            // Read before the statement is finalized, as the counter goes with it. The step's
            // result is checked only afterwards, so that a failure still frees the statement.
            out->append(sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0));
            sqlite3_finalize(statement);
            QCOMPARE(step, SQLITE_DONE);
        }
        // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE closes it, so the
        // second measurement starts outside any savepoint of the first.
        QCOMPARE(sqlite3_exec(book, "ROLLBACK TO measured; RELEASE measured", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    // One movement of each kind comes first, so that the short side already finds rows for these
    // days. Measured on empty days, it might take a first-row path and the comparison would be of
    // two different branches.
    history(1);
    QList<int> shortHistory;
    steps(&shortHistory);
    history(60);
    QList<int> longHistory;
    steps(&longHistory);
    // Counts are compared statement by statement. A pass over the sixty at only three steps a row
    // would add 180, far over the 20 allowed, while a branch taken differently stays below it.
    for (int i = 0; i < statements.size(); ++i)
        QVERIFY2(longHistory.at(i) <= shortHistory.at(i) + 20,
                 qPrintable(QStringLiteral("%1 steps beside sixty more, %2 beside one: %3")
                                .arg(longHistory.at(i)).arg(shortHistory.at(i)).arg(statements.at(i))));
#endif
}

void KeptRegistryTest::damageMadeGood_data()
{
    QTest::addColumn<QString>("damage");
    // When true, a new start is played through before a figure is asked for; when false, ready
    // alone has to notice the damage.
    QTest::addColumn<bool>("restart");
    // Core rows replaced by another program: SQLite fires no delete trigger
    // for a row INSERT OR REPLACE takes out.
    QTest::newRow("sale replaced elsewhere")
        << QStringLiteral("INSERT OR REPLACE INTO sales_ledgers SELECT * FROM sales_ledgers") << false;
    // The rows come back with the same values, so the right figures do not change. A trigger that
    // only adds on insert would count each line twice, since nothing took the replaced one off.
    QTest::newRow("line replaced elsewhere")
        << QStringLiteral("INSERT OR REPLACE INTO invoice_items_history SELECT * FROM invoice_items_history") << false;
    QTest::newRow("receipt replaced elsewhere")
        << QStringLiteral("INSERT OR REPLACE INTO payment_records SELECT * FROM payment_records") << false;
    // With the single bill of 2000 in kBook, an insert counted without its removal would make
    // 4000.
    QTest::newRow("bill replaced elsewhere")
        << QStringLiteral("INSERT OR REPLACE INTO purchase_ledgers SELECT * FROM purchase_ledgers") << false;
    // The damage text is a marker and not SQL: the test sees it and drops the triggers itself.
    QTest::newRow("sale written elsewhere, triggers dropped first")
        << QStringLiteral("DROP_TRIGGERS") << true;
    // A trigger no figure declares that writes into a kept table: gone at the
    // next start, so the sales after it keep true.
    QTest::newRow("foreign trigger on the sales")
        << QStringLiteral("CREATE TRIGGER sales_month_totals_sale_posted AFTER INSERT ON sales_ledgers BEGIN "
                          "UPDATE sales_month_totals SET paise = paise - 100000; END")
        << true;
    // Lowers the version noted for each figure below the declared one while the kept rows stay
    // right, so only the note tells the start that something is off.
    QTest::newRow("older version noted") << QStringLiteral("UPDATE kept_figures SET version = version - 1") << true;
    QTest::newRow("foreign hash noted") << QStringLiteral("UPDATE kept_figures SET hash = 'x'") << true;
}

void KeptRegistryTest::damageMadeGood()
{
    QFETCH(QString, damage);
    QFETCH(bool, restart);
    if (damage == QLatin1String("DROP_TRIGGERS")) {
        // The names are read in full before the first drop, since each drop changes the table they
        // come from.
        const QVariantList triggers =
            m_db->column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
        for (const QVariant &name : triggers)
            QVERIFY(m_db->execElsewhere(QStringLiteral("DROP TRIGGER \"%1\"").arg(name.toString())));
        // With no trigger left, this sale of 236 reaches none of the kept tables, and its early
        // date puts it before what they already count.
        QVERIFY(m_db->execElsewhere(QLatin1String(kSaleDatedBack)));
    } else {
        QVERIFY(m_db->execElsewhere(damage));
    }
    // A start is played as in init: what is remembered goes first, then the figures are prepared
    // on the book as it now stands.
    if (restart) {
        KeptFigures::forgetAll();
        QString error;
        QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    }
    // A reader asks first; what another connection wrote is compared and
    // made good before any figure is read.
    for (const QString &name : figuresWithTables())
        QVERIFY2(KeptFigures::ready(name), qPrintable(name));
    // Looks at the declared objects and not only at the rows, so that dropped triggers must be
    // back and not just the totals put right.
    for (const KeptFigure &figure : KeptFigures::declared())
        QVERIFY2(KeptFigures::held(m_db->db(), figure), qPrintable(figure.name));
    expectAgreement();
    // And the program's own sale after it is followed as any other.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                                      "payment_method) VALUES ('INV-2026-0009', 1, 350, '2026-02-01', 'Cash')")));
    // The second comparison shows that following works again, and not merely that the figures were
    // filled once.
    expectAgreement();
}

// Every trigger the book holds after start-up belongs to a figure of the
// registry that keeps tables, with a version, the columns it follows and a
// check against the rows.
void KeptRegistryTest::everyTriggerIsOfACheckedFigure()
{
    // Maps each declared trigger to its figure by name. Names are lowered on both sides because
    // SQLite does not tell case apart in them.
    QHash<QString, const KeptFigure *> owner;
    for (const KeptFigure &figure : KeptFigures::declared()) {
        for (const QString &trigger : figure.triggers) {
            QVERIFY2(figure.hasTables() && figure.version >= 1 && !figure.follows.isEmpty()
                         && !figure.check.kept.isEmpty() && !figure.check.rows.isEmpty(),
                     qPrintable(figure.name));
            // The name is the third word, as in "CREATE TRIGGER sales_month_totals_sale_posted
            // AFTER". A declaration with IF NOT EXISTS would give "if" here, so declared triggers
            // have to do without it.
            owner.insert(trigger.section(QLatin1Char(' '), 2, 2).toLower(), &figure);
        }
    }
    const QVariantList triggers =
        m_db->column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
    // Without this, a book that held no triggers would pass the loop below with nothing looked at.
    QVERIFY(!triggers.isEmpty());
    for (const QVariant &name : triggers)
        QVERIFY2(owner.contains(name.toString().toLower()), qPrintable(name.toString()));
}

// Goes through the registry itself. A second figure of the same name would make a lookup by name
// unclear, and two figures claiming one object would each make and drop what the other relies on.
void KeptRegistryTest::namesAreUnique()
{
    QStringList names;
    // One list for the parts of all figures, lowered, so a clash between figures is found as well
    // as one within a figure.
    QStringList parts;
    for (const KeptFigure &figure : keptRegistry()) {
        QVERIFY2(!names.contains(figure.name), qPrintable(figure.name));
        names << figure.name;
        for (const QString &part : figure.objectNames()) {
            QVERIFY2(!parts.contains(part.toLower()), qPrintable(part));
            parts << part.toLower();
        }
    }
    // A name once given up may not be used again for a current part, or the old object and the new
    // one could not be told apart by name.
    for (const QString &former : formerKeptParts())
        QVERIFY2(!parts.contains(former.toLower()), qPrintable(former));
}

// An index whose keys begin a wider one of the same table costs its bytes and
// every write's upkeep for lookups the wider one serves. Unique and partial
// indexes say more than their keys and are left out.
void KeptRegistryTest::noIndexBeginsAnother()
{
    // The core indexes are made here as well, so that they are weighed against those of the
    // figures.
    createCoreIndexes(m_db->db());
    struct Index
    {
        QString name;
        // One text for each key in index order, holding column, direction and collation, so that
        // the same column sorted the other way is a different key.
        QStringList keys;
    };
    QHash<QString, QList<Index>> byTable;
    // The helper returns a single column, so name and table are joined with a tab and split again
    // below. Indexes SQLite makes for its own constraints have no SQL text and are left out.
    const QVariantList rows = m_db->column(QStringLiteral(
        "SELECT name || char(9) || tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    for (const QVariant &row : rows) {
        const QStringList parts = row.toString().split(QLatin1Char('\t'));
        const QString name = parts.at(0);
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("SELECT \"unique\", partial FROM pragma_index_list('%1') WHERE name = '%2'")
                           .arg(parts.at(1), name)));
        QVERIFY(q.next());
        if (q.value(0).toInt() || q.value(1).toInt())
            continue;
        // Asking for key = 1 drops the columns SQLite adds at the end to find the row, such as the
        // rowid. Left in, they would make a narrow index look unlike the start of a wide one.
        QVERIFY(q.exec(QStringLiteral("SELECT cid, name, desc, coll FROM pragma_index_xinfo('%1') WHERE key = 1 "
                                      "ORDER BY seqno")
                           .arg(name)));
        Index index{name, {}};
        bool expression = false;
        while (q.next()) {
            // A cid of -2 marks an expression, which has no column name. Two different expressions
            // would look the same here, so an index with one is not compared at all.
            expression = expression || q.value(0).toInt() == -2;
            index.keys << QStringLiteral("%1 %2 %3").arg(q.value(1).toString(), q.value(2).toString(),
                                                        q.value(3).toString());
        }
        if (!expression)
            byTable[parts.at(1)].append(index);
    }
    QStringList found;
    for (const QList<Index> &indexes : std::as_const(byTable)) {
        for (const Index &narrow : indexes) {
            for (const Index &wide : indexes) {
                // Keys (customer_id) begin (customer_id, date) and are reported; (date) does not,
                // as only the leading keys count. Two indexes with equal keys begin each other,
                // and the comparison of names reports that pair once.
                if (narrow.name != wide.name && narrow.keys.size() <= wide.keys.size()
                    && wide.keys.mid(0, narrow.keys.size()) == narrow.keys
                    && (narrow.keys.size() < wide.keys.size() || narrow.name < wide.name))
                    found << QStringLiteral("%1 begins %2").arg(narrow.name, wide.name);
            }
        }
    }
    // The pairs are gathered first and shown together, so one run names each index that could go.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

// Every index the book holds is a declared figure's, made by start-up or by
// a page making its table: the pages make none of their own, so none is
// kept that the registry does not version, check and drop.
void KeptRegistryTest::everyIndexDeclared()
{
    // The pages prepare their tables again after start-up, as at each show.
    makeEveryTable();
    QSet<QString> declared;
    for (const KeptFigure &figure : KeptFigures::declared()) {
        // Figures without tables are asked again here, after the pages have prepared their tables,
        // to show that the second run left their indexes as declared.
        if (!figure.hasTables())
            QVERIFY2(KeptFigures::held(m_db->db(), figure), qPrintable(figure.name));
        for (const QString &name : figure.objectNames())
            declared.insert(name.toLower());
    }
    QStringList undeclared;
    // Only indexes with an SQL text are looked at; those SQLite makes for a UNIQUE or PRIMARY KEY
    // constraint have none and belong to their table.
    for (const QVariant &name :
         m_db->column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))) {
        if (!declared.contains(name.toString().toLower()))
            undeclared << name.toString();
    }
    QVERIFY2(undeclared.isEmpty(), qPrintable(undeclared.join(QLatin1Char(' '))));
}

QTEST_MAIN(KeptRegistryTest)
#include "tst_keptregistry.moc"
