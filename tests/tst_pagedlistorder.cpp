#include "analytics/lowstock.h"
#include "analytics/lowstockreport.h"
#include "books/money.h"
#include "core/combolistmodel.h"
#include "core/schema.h"
#include "customers/customeraccount.h"
#include "ledgerfixture.h"
#include "masters/customerpage.h"
#include "masters/suppliers.h"
#include "payments/partyledger.h"
#include "payments/partyledgerstatement.h"
#include "payments/outstandingreport.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

#include <memory>

// The long lists read a page at a time (the registers sorted by a column,
// the outstanding report, the low stock list, the ledger's party picker)
// read the rows of their whole read in its order, and choose how to read
// from what the program knows of the book (its statements' own order, the
// indexes it declares), never from the wording of SQLite's query plans,
// which a release of SQLite may change.
class PagedListOrderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registersSortedByAColumn_data();
    void registersSortedByAColumn();
    void outstandingReport();
    void lowStockList();
    void ledgerPartyPicker();
    void customerReportPicker();

private:
    // The statements the book's connection has run since the last call.
    QStringList statementsRun();
    void checkNoPlanAsked();
    static QStringList ids(const QAbstractItemModel *model)
    {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 0).data().toString();
        return out;
    }
    static void readToEnd(QAbstractItemModel *model)
    {
        for (int i = 0; i < 100 && model->canFetchMore({}); ++i)
            model->fetchMore({});
    }
    QStringList column(const QString &sql) const
    {
        QStringList out;
        for (const QVariant &v : m_db->column(sql))
            out << v.toString();
        return out;
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    QStringList m_statements;
};

namespace {

#ifdef ORVIQ_SHARED_SQLITE
// Each statement as it ends: SQLite reports an EXPLAIN so too, though not as
// it starts.
int noteStatement(unsigned type, void *context, void *statement, void *)
{
    if (type == SQLITE_TRACE_PROFILE)
        static_cast<QStringList *>(context)->append(
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))));
    return 0;
}
#endif

} // namespace

void PagedListOrderTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_statements.clear();
#ifdef ORVIQ_SHARED_SQLITE
    sqlite3_trace_v2(connectionOf(m_db->db()), SQLITE_TRACE_PROFILE, noteStatement, &m_statements);
#endif
}

void PagedListOrderTest::cleanup()
{
#ifdef ORVIQ_SHARED_SQLITE
    sqlite3_trace_v2(connectionOf(m_db->db()), 0, nullptr, nullptr);
#endif
    m_prompts.reset();
    m_db.reset();
}

QStringList PagedListOrderTest::statementsRun()
{
    QStringList out;
    out.swap(m_statements);
    return out;
}

void PagedListOrderTest::checkNoPlanAsked()
{
#ifdef ORVIQ_SHARED_SQLITE
    const QStringList run = statementsRun();
    QVERIFY(!run.isEmpty());
    for (const QString &sql : run)
        QVERIFY2(!sql.trimmed().startsWith(QLatin1String("EXPLAIN"), Qt::CaseInsensitive), qPrintable(sql));
#endif
}

void PagedListOrderTest::registersSortedByAColumn_data()
{
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("change"); // made to the book first
    QTest::newRow("customers") << true << QString();
    QTest::newRow("customers without the index of names") << true << "DROP INDEX idx_customers_directory";
    QTest::newRow("suppliers") << false << QString();
}

// A register of names alike but for letter case, sorted by its balance and
// refreshed: read a page at a time, the rows by balance, rows alike by
// name without regard to case and then by id, as the whole read sorted.
void PagedListOrderTest::registersSortedByAColumn()
{
    QFETCH(bool, customers);
    QFETCH(QString, change);
    m_db->exec("BEGIN");
    for (int i = 0; i < 600; ++i) {
        const QString name = QString(i % 2 ? "asha %1" : "Asha %1").arg(i % 40);
        if (customers)
            ledgerCustomer(*m_db, name, (i * 7) % 25 * 10.0);
        else
            ledgerSupplier(*m_db, name, (i * 7) % 25 * 10.0);
    }
    m_db->exec("COMMIT");
    if (!change.isEmpty())
        QVERIFY(m_db->exec(change));

    std::unique_ptr<QWidget> page;
    if (customers)
        page = std::make_unique<CustomerPage>();
    else
        page = std::make_unique<Suppliers>();
    page->resize(1180, 820);
    page->show();
    auto *table = page->findChild<QTableView *>(customers ? "tableCustomers" : "tableSuppliers");
    const int balance = table->model()->columnCount() - 1;
    table->sortByColumn(balance, Qt::AscendingOrder);
    statementsRun();
    page->findChild<QPushButton *>(customers ? "btnRefreshCustomers" : "btnRefreshSuppliers")->click();
    checkNoPlanAsked();
    QVERIFY(table->model()->canFetchMore({}));
    readToEnd(table->model());
    QCOMPARE(ids(table->model()),
             column(customers ? "SELECT id FROM customers ORDER BY opening_balance, name COLLATE NOCASE, id"
                              : "SELECT id FROM suppliers ORDER BY opening_bal, name COLLATE NOCASE, id"));
}

// The dues, highest first, names alike by id; then sorted by name.
void PagedListOrderTest::outstandingReport()
{
    m_db->exec("BEGIN");
    for (int i = 0; i < 600; ++i)
        ledgerCustomer(*m_db, QString(i % 2 ? "ravi %1" : "Ravi %1").arg(i % 30), (i % 9) * 100.0 + 0.5);
    m_db->exec("COMMIT");
    statementsRun();
    OutstandingReport page;
    page.show();
    auto *table = page.findChild<QTableView *>("tableCustomers");
    QVERIFY(table->model()->canFetchMore({}));
    table->sortByColumn(1, Qt::AscendingOrder);
    checkNoPlanAsked();
    QVERIFY(table->model()->canFetchMore({}));
    readToEnd(table->model());
    // By the name shown (letter case counting), alike ones in the report's order.
    QCOMPARE(ids(table->model()),
             column("SELECT id FROM customers ORDER BY TRIM(name) COLLATE BINARY, opening_balance DESC, "
                    "name COLLATE NOCASE, id"));
}

// GST products, then non-GST ones, each in the order of their rows.
void PagedListOrderTest::lowStockList()
{
    QVERIFY(m_db->exec("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, stock, unit TEXT)"));
    QVERIFY(m_db->exec("CREATE TABLE nongst_products (id INTEGER PRIMARY KEY, name TEXT, stock, unit TEXT)"));
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                       "INSERT INTO products (id, name, stock, unit) SELECT (i * 379) % 701 + 1, printf('G%03d', i), "
                       "i % 15, 'Pcs' FROM n"));
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO nongst_products (name, stock, unit) SELECT printf('N%03d', i), i % 12, 'Kg' FROM n"));
    // An index the database may read the list from, by name.
    QVERIFY(m_db->exec("CREATE INDEX products_listed ON products (name, stock, unit)"));
    statementsRun();
    LowStockReport page;
    page.show();
    auto *table = page.findChild<QTableView *>("tableLowStock");
    checkNoPlanAsked();
    QVERIFY(table->model()->canFetchMore({}));
    readToEnd(table->model());
    QStringList names;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        names << table->model()->index(r, 1).data().toString();
    QCOMPARE(names, column("SELECT name FROM (SELECT 0 AS t, id, name FROM products WHERE stock < 10 UNION ALL "
                           "SELECT 1, id, name FROM nongst_products WHERE stock < 10) ORDER BY t, id"));
}

// The customers by name, names alike by id, then the suppliers.
void PagedListOrderTest::ledgerPartyPicker()
{
    m_db->exec("BEGIN");
    for (int i = 0; i < 400; ++i)
        m_db->exec("INSERT INTO customers (id, name) VALUES (?, ?)",
                   {(i * 37) % 400 + 1, QString(i % 2 ? "asha %1" : "Asha %1").arg(i % 60)});
    m_db->exec("COMMIT");
    ledgerSupplier(*m_db, QStringLiteral("Bharat"), 0.0);
    statementsRun();
    PartyLedgerStatement page;
    page.show();
    checkNoPlanAsked();
    auto *combo = page.findChild<QComboBox *>("cmbParty");
    QVERIFY(dynamic_cast<ComboListModel *>(combo->model()));
    QStringList expected;
    for (const QString &id : column("SELECT id FROM customers ORDER BY name COLLATE NOCASE, id"))
        expected << QStringLiteral("cust_") + id;
    expected << QStringLiteral("supp_%1").arg(m_db->scalar("SELECT id FROM suppliers").toInt());
    QStringList shown;
    for (int i = 1; i < combo->count(); ++i)
        shown << combo->itemData(i).toString();
    QCOMPARE(shown, expected);
}

// The customer report's picker reads its pages in the order of the whole
// list, names alike by id, where the book holds the directory's index, and
// reads it whole where it does not.
void PagedListOrderTest::customerReportPicker()
{
    m_db->exec("BEGIN");
    for (int i = 0; i < 400; ++i)
        m_db->exec("INSERT INTO customers (id, name) VALUES (?, ?)",
                   {(i * 37) % 400 + 1, QString(i % 2 ? "asha %1" : "Asha %1").arg(i % 60)});
    m_db->exec("COMMIT");
    statementsRun();
    std::unique_ptr<ComboListSource> source = customerChoicesSource();
    QVERIFY(source);
    int entries = 0;
    QString error;
    QVERIFY2(source->count(&entries, &error), qPrintable(error));
    QCOMPARE(entries, 400);
    QStringList read;
    for (int first = 0; first < entries; first += 64) {
        QList<ComboEntry> page;
        QVERIFY2(source->read(first, 64, QVariant(), &page, &error), qPrintable(error));
        for (const ComboEntry &entry : page)
            read << QString::number(entry.data.toInt());
    }
    QCOMPARE(read, column("SELECT id FROM customers ORDER BY name COLLATE NOCASE, id"));
    checkNoPlanAsked();
    QVERIFY(m_db->exec("DROP INDEX idx_customers_directory"));
    QVERIFY(!customerChoicesSource());
}

QTEST_MAIN(PagedListOrderTest)
#include "tst_pagedlistorder.moc"
