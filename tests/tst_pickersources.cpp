/*
 * Holds the picker lists to plain SQL reads of the same tables: the same entries, order and
 * counts. A fresh database is set up before each test run; a test writes its rows through m_db,
 * then compares what pickerSource gives, shown through a ComboListModel or only counted, with
 * wholeList or saleListRows. wholeList and the query plans read the default connection, so they
 * see those rows only while m_db's database is the one behind it. Plans are checked as well, so an
 * answer that is right but was sorted or looked up without the list's index still fails.
 */
#include "app/startup.h"
#include "core/combolistmodel.h"
#include "masters/partyrecords.h"
#include "masters/pickersources.h"
#include "masters/productrecords.h"
#include "masters/producttables.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

// Lets QTest carry a PickerList in a data column and QFETCH take it out again. The macro has to
// stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(PickerList)

namespace {

// The id sits at Qt::UserRole, so the extra value takes the next role. The model is constructed
// with this same role, and shownList reads it back; the two have to agree.
constexpr int kExtraRole = Qt::UserRole + 1;

// One entry as a picker shows it.
struct Shown
{
    QString text;
    QVariant id;
    // Stays an invalid QVariant for a list without a third column, so a model that gives any value
    // there compares unequal.
    QVariant extra;

    bool operator==(const Shown &other) const
    {
        return text == other.text && id == other.id && extra == other.extra;
    }
};

// Gives QCOMPARE one line per entry to print when two lists differ, such as "Tea|13|Exclusive";
// the lists themselves are compared with operator==.
QString describe(const QList<Shown> &entries)
{
    QStringList out;
    for (const Shown &entry : entries)
        out << QStringLiteral("%1|%2|%3").arg(entry.text, entry.id.toString(), entry.extra.toString());
    return out.join(QLatin1Char('\n'));
}

// How the pages read a list whole before.
struct WholeList
{
    QString sql;
    bool named; // ids below 1 and blank names left out, names trimmed
    bool extra; // the third column, trimmed
};

// COALESCE keeps a product with no status, but "active" in small letters does not match. NOCASE
// sorts "basmati rice" and "Basmati Rice" as equals.
const WholeList kWholePurchasable{
    QStringLiteral("SELECT id, product_name FROM product_master WHERE COALESCE(status, 'Active') = 'Active' "
                   "ORDER BY product_name COLLATE NOCASE ASC"),
    true, false};
// Stricter than the purchase list: a product with no status is left out, as NULL = 'Active' is not
// true.
const WholeList kWholeReturnable{
    QStringLiteral("SELECT id, product_name, tax_type FROM product_master WHERE status = 'Active' "
                   "ORDER BY product_name ASC"),
    true, true};
const WholeList kWholeCustomers{QStringLiteral("SELECT id, name FROM customers ORDER BY name ASC"), true, false};
// Same SQL as the list above; only the filter in wholeList differs, so ids below 1 and blank names
// stay in and names keep the blanks around them.
const WholeList kWholeEveryCustomer{QStringLiteral("SELECT id, name FROM customers ORDER BY name ASC"), false,
                                    false};
const WholeList kWholeSuppliers{QStringLiteral("SELECT id, name FROM suppliers ORDER BY name COLLATE NOCASE ASC"),
                                false, false};

// Runs the SQL and applies the named and extra rules row by row in C++. A statement that fails
// gives an empty list, the same as an empty table, so a caller that needs rows has to check the
// size.
QList<Shown> wholeList(const WholeList &list)
{
    QList<Shown> out;
    QSqlQuery q(QSqlDatabase::database());
    if (!q.exec(list.sql))
        return out;
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString name = q.value(1).toString();
        // Filtering and trimming come after the SQL has sorted, so the order is that of the stored
        // name: " Zebra Soap" is placed by its leading space though it is listed as "Zebra Soap".
        if (list.named && (id < 1 || name.trimmed().isEmpty()))
            continue;
        out.append({list.named ? name.trimmed() : name, id,
                    list.extra ? QVariant(q.value(2).toString().trimmed()) : QVariant()});
    }
    return out;
}

// The entries of a model after its placeholder, in the order the rows are
// asked for.
QList<Shown> shownList(const QAbstractItemModel *model, const QList<int> &rows)
{
    // Takes the placeholder for granted: the model needs at least one row, and rows must hold each
    // entry number from 0 to rowCount() - 2 for the result to be full.
    QList<Shown> out(model->rowCount() - 1);
    for (int row : rows) {
        const QModelIndex index = model->index(row + 1, 0);
        // Stored at the entry's own place, not appended, so lists asked for in different orders
        // compare equal when the entries are the same. The order of rows only decides when the
        // model has to fetch what.
        out[row] = {index.data().toString(), index.data(Qt::UserRole), index.data(kExtraRole)};
    }
    return out;
}

// A count that fails comes back as -1, which no real count can equal, so a failure is not taken
// for an empty list.
int sourceCount(PickerList list, const QVariant &businessType = QVariant())
{
    int entries = -1;
    QString error;
    return pickerSource(list, businessType)->count(&entries, &error) ? entries : -1;
}

// How many entries a sale dialog's list of the business type holds, counted
// from its rows as the dialogs counted them.
int saleListRows(const TestDatabase &db, const QString &table, const QString &businessType)
{
    // Customers have no business type to choose by, so each type asked for expects every customer,
    // blank names included.
    if (table == QLatin1String("customers"))
        return db.scalar("SELECT COUNT(*) FROM customers").toInt();
    // SQL's TRIM strips spaces only, on both sides: " Grocery / Retail " matches "Grocery /
    // Retail", but a type ending in a tab does not. TRIM also gives text for a number or bytes, so
    // a stored 42 counts under "42". Names and ids are not looked at.
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE status = 'Active' AND "
                               "TRIM(COALESCE(business_type, '')) = TRIM(?)")
                    .arg(table),
                {businessType})
        .toInt();
}

// The business types a test asks the sale lists for.
const QStringList kSaleTypes = {QStringLiteral("Grocery / Retail"), QStringLiteral(" Grocery / Retail\t"),
                                QStringLiteral("Hardware & Electrical"), QString(""), QStringLiteral("42"),
                                QStringLiteral("Toys")};

} // namespace

// QTest runs init and cleanup around each data row, so rows of one test don't see each other's
// changes. The _data functions run outside that pair, while m_db is null, and can only name lists,
// tables and SQL.
class PickerSourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsAsReadWhole_data();
    void listsAsReadWhole();
    void readFromTheirIndexes_data();
    void readFromTheirIndexes();
    void widthsReadFromTheirIndexes_data();
    void widthsReadFromTheirIndexes();
    void countsFollowTheRows();
    void countWithoutTheListsIndex_data();
    void countWithoutTheListsIndex();
    void saleCountsFollowTheRows_data();
    void saleCountsFollowTheRows();

private:
    // Owned here: made by init, deleted by cleanup, null in between.
    TestDatabase *m_db = nullptr;
};

void PickerSourcesTest::init()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY, company_name TEXT, "
                       "business_type TEXT)"));
    QVERIFY(m_db->exec("INSERT INTO company_profile VALUES (1, 'Sharma Traders', 'Grocery / Retail')"));
    // Both product tables have to exist before createCoreIndexes below, since an index can only be
    // made on a table that is there.
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
    // As start-up leaves a book with products: every index of theirs made,
    // the stock statement's of the active products too.
    createCoreIndexes(m_db->db());
}

void PickerSourcesTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// The "whole" column is a key that listsAsReadWhole turns into a WholeList. A key it doesn't know
// falls through to the suppliers, so a new row here needs a branch there too.
void PickerSourcesTest::listsAsReadWhole_data()
{
    QTest::addColumn<PickerList>("list");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("whole");
    QTest::newRow("purchase products") << PickerList::PurchasableProducts << "product_master" << "purchase";
    QTest::newRow("return products") << PickerList::ReturnProducts << "product_master" << "return";
    QTest::newRow("customers") << PickerList::Customers << "customers" << "customers";
    QTest::newRow("every customer") << PickerList::EveryCustomer << "customers" << "every customer";
    QTest::newRow("suppliers") << PickerList::Suppliers << "suppliers" << "suppliers";
}

// Names tied in letter case (ids out of order), blanks around and for a
// whole name, every kind of blank QString trims and characters it keeps, a
// missing name, other letter cases of a status, and pages' worth more: the
// pickers list the same entries in the same order as the whole list read
// before, read from the top, from the end back, or skipping pages.
void PickerSourcesTest::listsAsReadWhole()
{
    QFETCH(PickerList, list);
    QFETCH(QString, table);
    QFETCH(QString, whole);
    const bool products = table == QLatin1String("product_master");
    // Both statements take five values in the same order, so one helper fills either table. For
    // customers and suppliers the status lands in phone, the tax type in gstin and the code in
    // address, where these lists don't look.
    const QString insert = products
        ? QStringLiteral("INSERT INTO product_master (id, product_name, status, tax_type, product_code) "
                         "VALUES (?, ?, ?, ?, ?)")
        : QStringLiteral("INSERT INTO %1 (id, name, phone, gstin, address) VALUES (?, ?, ?, ?, ?)").arg(table);
    const auto add = [&](const QVariant &id, const QVariant &name, const QVariant &status, const QVariant &tax) {
        return m_db->exec(insert, {id, name, status, tax, QStringLiteral("C%1").arg(id.toInt())});
    };
    const QVariant none;
    // One transaction for the many rows: a quick fixture.
    QVERIFY(m_db->exec("BEGIN"));
    // Ids are given, not left to SQLite, so that names that tie are not in id order: 5, 2, 9 for
    // the three spellings of basmati rice. Ids 0 and -1 and the blank names 6 to 8 test the named
    // filter; row 8 holds blanks that QString trims but SQL's TRIM keeps.
    const QList<QVariantList> rows = {
        {5, "basmati rice", "Active", "Exclusive"},
        {2, "Basmati Rice", "Active", " Inclusive "},
        {9, "BASMATI RICE", none, "Exclusive"},
        {3, " Zebra Soap", "Active", none},
        {16, "zebra soap", "Active", "Exclusive"},
        {4, "Apple\t", "Active", "Inclusive"},
        {6, "", "Active", "Exclusive"},
        {7, "   ", "Active", "Exclusive"},
        {8, QStringLiteral("\u00a0\u3000\u2028"), "Active", "Exclusive"},
        {11, QStringLiteral("\u00c9clair"), "Active", "Exclusive"},
        {12, QStringLiteral("\u00e9clair"), "Active", "Exclusive"},
        {13, "Tea", "active", "Exclusive"},
        {14, "Sugar", "Inactive", "Exclusive"},
        {15, "Salt", none, "Exclusive"},
        {0, "Zero", "Active", "Exclusive"},
        {-1, "Below", "Active", "Exclusive"},
        {17, 42, "Active", "Exclusive"},
    };
    for (const QVariantList &r : rows)
        QVERIFY(add(r[0], r[1], r[2], r[3]));
    // Left out of the Customers list as blank, but kept by the every customer and supplier lists.
    if (!products) // product names are required
        QVERIFY(add(18, none, none, none));
    // Each character QString trims, alone, and some it keeps.
    int id = 100;
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xffff to 0 and the
    // loop would not end.
    for (char32_t c = 0; c <= 0xffff; ++c) {
        if (QChar::isSpace(c) || c == 0x200b || c == 0xfeff || c == 0x180e || c == 0x2060 || c == 0x1c)
            QVERIFY(add(id++, QString(QChar(c)), "Active", none));
    }
    // Several pages of names tied in letter case, the later id first.
    id = 1000;
    // i % 150 brings the first 50 names round again, so "bulk 000" to "bulk 049" have four rows
    // each and the others two.
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("Bulk %1").arg(i % 150, 3, 10, QLatin1Char('0'));
        for (const QString &spelling : {name.toLower(), name}) {
            // Every seventh i has no status: 29 of 200, or 58 of the 400 rows. That leaves 342 for
            // the return list, still above the 300 checked below.
            QVERIFY(add(id, spelling, i % 7 ? QVariant("Active") : none, "Exclusive"));
            id -= 1;
        }
        // The two rows took id and id - 1, so this steps to three above where the round began:
        // 1000 and 999, then 1003 and 1002. No id is used twice.
        id += 5;
    }
    QVERIFY(m_db->exec("COMMIT"));

    const WholeList &wholeRead = whole == QLatin1String("purchase") ? kWholePurchasable
        : whole == QLatin1String("return")                          ? kWholeReturnable
        : whole == QLatin1String("customers")                       ? kWholeCustomers
        : whole == QLatin1String("every customer")                  ? kWholeEveryCustomer
                                                                    : kWholeSuppliers;
    const QList<Shown> expected = wholeList(wholeRead);
    // Catches a whole read that failed and came back empty, and makes sure of at least three
    // blocks of 128 rows for the skipping order.
    QVERIFY(expected.size() > 300);
    QList<int> top;
    for (int row = 0; row < expected.size(); ++row)
        top << row;
    const QList<int> back(top.crbegin(), top.crend());
    // Every other page first, then the rest.
    QList<int> skipping;
    // Rows 0-127 and 256-383 come in the first pass, 128-255 and 384 onwards in the second, so the
    // gaps are filled between blocks already read.
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < expected.size(); ++row)
            if ((row / 128) % 2 == pass)
                skipping << row;
    for (const QList<int> &order : {top, back, skipping}) {
        // A new model for each order, so entries fetched for one order can't answer for the next.
        ComboListModel model(nullptr, kExtraRole);
        // Has to go in before the source: shownList takes row 0 to be the placeholder and starts
        // the entries at row 1.
        model.append(QStringLiteral("-- Select --"), 0);
        QString error;
        QVERIFY2(model.appendSource(pickerSource(list), &error), qPrintable(error));
        // The full count has to be known before a single entry has been asked for.
        QCOMPARE(model.rowCount(), expected.size() + 1);
        const QList<Shown> shown = shownList(&model, order);
        if (shown != expected)
            QCOMPARE(describe(shown), describe(expected));
    }
}

// The count and each page are read from the list's index alone, in its
// order: no sort, and a page after an entry starts at that entry.
void PickerSourcesTest::readFromTheirIndexes_data()
{
    QTest::addColumn<PickerList>("list");
    QTest::addColumn<QString>("index");
    QTest::newRow("purchase products") << PickerList::PurchasableProducts << "idx_product_master_purchase_picker";
    QTest::newRow("return products") << PickerList::ReturnProducts << "idx_product_master_return_picker";
    QTest::newRow("customers") << PickerList::Customers << "idx_customers_picker";
    QTest::newRow("every customer") << PickerList::EveryCustomer << "idx_customers_every_picker";
    QTest::newRow("suppliers") << PickerList::Suppliers << "idx_suppliers_picker";
    QTest::newRow("GST sale products") << PickerList::GstSaleProducts << "idx_product_master_sale_picker";
    QTest::newRow("non-GST sale products") << PickerList::NonGstSaleProducts
                                           << "idx_product_master_nongst_sale_picker";
}

// Asks SQLite how it would run each of the list's statements, without running them on any rows.
// The tables hold no rows of the test's own, as only the plan's wording matters.
void PickerSourcesTest::readFromTheirIndexes()
{
    QFETCH(PickerList, list);
    QFETCH(QString, index);
    const auto plan = [](const QString &sql) {
        QSqlQuery q(QSqlDatabase::database());
        QStringList steps;
        // The fourth column of EXPLAIN QUERY PLAN is the text of the step. A statement that can't
        // be prepared or run gives an empty plan, which then fails the index check.
        if (q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql) && q.exec()) {
            while (q.next())
                steps << q.value(3).toString();
        }
        return steps.join(QLatin1Char('\n'));
    };
    const QStringList statements = pickerStatements(list);
    // The suppliers and every customer lists have no third statement, so the SEARCH check below
    // doesn't touch them.
    QCOMPARE(statements.size(), list == PickerList::Suppliers || list == PickerList::EveryCustomer ? 2 : 3);
    for (int i = 0; i < statements.size(); ++i) {
        const QString steps = plan(statements.at(i));
        QVERIFY2(steps.contains(QStringLiteral("USING INDEX ") + index)
                     || steps.contains(QStringLiteral("USING COVERING INDEX ") + index),
                 qPrintable(steps));
        // SQLite names a temporary B-tree in the plan when it has to sort rows itself; its absence
        // shows that the index already gives the order.
        QVERIFY2(!steps.contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps));
        // SEARCH means SQLite goes straight to a place in the index, where SCAN would walk it from
        // one end and make later pages cost more than early ones.
        if (i == 2)
            QVERIFY2(steps.contains(QStringLiteral("SEARCH")), qPrintable(steps));
    }
}

void PickerSourcesTest::widthsReadFromTheirIndexes_data()
{
    QTest::addColumn<PickerList>("list");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::newRow("every customer") << PickerList::EveryCustomer << "customers"
                                    << "idx_customers_every_picker_widths";
    QTest::newRow("GST sale products") << PickerList::GstSaleProducts << "product_master"
                                       << "idx_product_master_sale_picker_widths";
    QTest::newRow("non-GST sale products") << PickerList::NonGstSaleProducts << "product_master_nongst"
                                           << "idx_product_master_nongst_sale_picker_widths";
}

// The entries that could be wider than a plain one of some characters are
// those of more characters and those with anything but printable ASCII
// (accents, other scripts, a tab, a NUL with more after it, a number),
// each as the list shows it, of the list's rows alone; they are searched
// for in the list's own index, not found by testing every row.
void PickerSourcesTest::widthsReadFromTheirIndexes()
{
    QFETCH(PickerList, list);
    QFETCH(QString, table);
    QFETCH(QString, index);
    const bool customers = table == QLatin1String("customers");
    const QString insert = customers
        ? QStringLiteral("INSERT INTO customers (id, name, address) VALUES (?, ?, ?)")
        : QStringLiteral("INSERT INTO %1 (id, product_code, product_name, status, business_type) "
                         "VALUES (?, ?, ?, 'Active', ?)")
              .arg(table);
    // Customers have no business type, so theirs goes into address and doesn't narrow the list:
    // row 9 is expected for customers and not for products.
    const auto add = [&](int id, const QVariant &name, const QString &businessType) {
        return customers ? m_db->exec(insert, {id, name, businessType})
                         : m_db->exec(insert, {id, QStringLiteral("C%1").arg(id), name, businessType});
    };
    const QString type = QStringLiteral("Grocery / Retail");
    // 17 characters, but SQLite's LENGTH stops at the first NUL and gives 2, so a test of length
    // alone would miss this name.
    const QString nul = QStringLiteral("Ab") + QChar(0) + QStringLiteral("cdefghijklmnop");
    // The limit asked for is 10, and only more than that counts as beyond: "Ten chars!" has
    // exactly 10 and stays out, "Exactly ten" has 11 and is in. " padded " has 8 with its blanks
    // and stays out.
    const QList<QVariantList> rows = {
        {1, "Short", type},
        {2, "Exactly ten", type}, // 11
        {3, "Ten chars!", type},
        {4, "Twelve chars", type},
        {5, QStringLiteral("\u00c9clair"), type},
        {6, QStringLiteral("\u0936\u094d\u0930\u0940"), type},
        {7, "A\tB", type},
        {8, nul, type},
        {9, "Other type and long", "Hardware & Electrical"},
        {10, " padded ", type},
    };
    for (const QVariantList &r : rows)
        QVERIFY(add(r[0].toInt(), r[1], r[2].toString()));
    if (customers) {
        // Not expected below: as text it is two printable characters, well within the limit.
        QVERIFY(add(11, 42, type)); // kept as text
        QVERIFY(add(12, QVariant(), type));
        QVERIFY(add(13, QByteArray("Blob"), type));
    }
    QStringList texts;
    QString error;
    QVERIFY2(readPickerTextsBeyond(list, type, 10, &texts, &error), qPrintable(error));
    // Both sides are sorted, as the order of the texts is not part of what is checked.
    texts.sort();
    QStringList expected{QStringLiteral("Exactly ten"), QStringLiteral("Twelve chars"),
                         QStringLiteral("\u00c9clair"), QStringLiteral("\u0936\u094d\u0930\u0940"),
                         QStringLiteral("A\tB"), nul};
    // A missing name comes back as an empty text, and the bytes are reported although "Blob" is
    // only four plain letters.
    if (customers)
        expected << QStringLiteral("Other type and long") << QString() << QStringLiteral("Blob");
    expected.sort();
    if (texts != expected)
        QCOMPARE(texts.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));

    QSqlQuery q(QSqlDatabase::database());
    QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + pickerTextsBeyondStatement(list)));
    QVERIFY(q.exec());
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    // Two searches of the index are required and no scan, so a plan that seeks for one condition
    // and tests every row for the other fails. The match is on SQLite's own wording, and a step
    // that says COVERING INDEX would not count.
    QCOMPARE(steps.filter(QStringLiteral("SEARCH ") + table + QStringLiteral(" USING INDEX ") + index).size(), 2);
    QVERIFY2(steps.filter(QStringLiteral("SCAN")).isEmpty(), qPrintable(steps.join(QLatin1Char('\n'))));
}

// The sources' counts are those of the lists read whole, after rows are
// added by the program's own pages and otherwise, renamed, given another
// status or id, and removed.
void PickerSourcesTest::countsFollowTheRows()
{
    const QVariant none;
    // After one batch the counts should be 6 customers (two names are blank), 4 products to
    // purchase (Soap, Salt, Rice, Oil) and 2 to return (Soap, Rice).
    const QList<QVariantList> rows = {
        {"Soap", "Active"},   {"  ", "Active"},   {"Salt", none},        {"Tea", "active"},
        {"Sugar", "Inactive"}, {"Rice", "Active"}, {QStringLiteral("\u3000"), none}, {"Oil", none},
    };
    // The prefix keeps product codes of later batches apart, A0 to A7 and then B0 to B7. Ids are
    // left to SQLite.
    const auto addRows = [&](const QString &prefix) {
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(m_db->exec("INSERT INTO product_master (product_code, product_name, status) VALUES (?, ?, ?)",
                               {prefix + QString::number(i), rows[i][0], rows[i][1]}));
            QVERIFY(m_db->exec("INSERT INTO customers (name, phone) VALUES (?, ?)", {rows[i][0], rows[i][1]}));
        }
    };
    // Counts the three lists afresh after each step and names the step on a mismatch. QVERIFY2
    // returns from the lambda only, so later steps still run after a failure, though the test is
    // marked failed.
    const auto same = [this](const char *step) {
        const QList<int> lists{int(wholeList(kWholeCustomers).size()), int(wholeList(kWholePurchasable).size()),
                               int(wholeList(kWholeReturnable).size())};
        const QList<int> counted{sourceCount(PickerList::Customers), sourceCount(PickerList::PurchasableProducts),
                                 sourceCount(PickerList::ReturnProducts)};
        QVERIFY2(counted == lists, step);
    };
    addRows(QStringLiteral("A"));
    same("rows there");

    ProductRecord kettle;
    kettle.code = QStringLiteral("ITM-2001");
    kettle.name = QStringLiteral("Kettle");
    kettle.businessType = QStringLiteral("Grocery / Retail");
    QVERIFY(saveGstProduct(kettle, 0).ok());
    same("saved on the product page");
    addRows(QStringLiteral("B"));
    same("rows added");
    for (const char *sql : {"UPDATE product_master SET product_name = ' ' WHERE product_name = 'Soap'",
                            "UPDATE customers SET name = ' ' WHERE name = 'Soap'"})
        QVERIFY(m_db->exec(sql));
    same("a name made blank");
    // SQL's TRIM leaves U+3000 alone, so the names made of it are not filled here and must still
    // be left out, while those of plain spaces come back into the lists.
    for (const char *sql : {"UPDATE product_master SET product_name = 'Soap' || id WHERE TRIM(product_name) = ''",
                            "UPDATE customers SET name = 'Soap' || id WHERE TRIM(name) = ''",
                            "UPDATE customers SET name = NULL WHERE id = 3"})
        QVERIFY(m_db->exec(sql));
    same("blank names filled, one left out");
    // Splits the products in thirds: inactive, no status, active. The purchase list takes the last
    // two, the return list only the last.
    QVERIFY(m_db->exec("UPDATE product_master SET status = CASE WHEN id % 3 = 0 THEN 'Inactive' "
                       "WHEN id % 3 = 1 THEN NULL ELSE 'Active' END"));
    same("statuses changed");
    // Turning the sign can't clash with another row, as no id is negative yet. These rows leave
    // all three lists but stay in the tables.
    for (const char *sql : {"UPDATE product_master SET id = -id WHERE id % 4 = 0",
                            "UPDATE customers SET id = -id WHERE id % 4 = 0"})
        QVERIFY(m_db->exec(sql));
    same("ids below 1");
    for (const char *sql : {"UPDATE product_master SET brand = 'Tata'", "UPDATE customers SET phone = '98'"})
        QVERIFY(m_db->exec(sql));
    same("another column changed");
    for (const char *sql : {"DELETE FROM product_master WHERE id % 2 = 1", "DELETE FROM customers WHERE id % 2 = 1"})
        QVERIFY(m_db->exec(sql));
    same("rows removed");
    // The counts have to be 0 here; a source that fails on an empty table gives -1 and is caught.
    for (const char *sql : {"DELETE FROM product_master", "DELETE FROM customers"})
        QVERIFY(m_db->exec(sql));
    same("every row removed");
}

// A book whose list index is missing, or is of another make that cannot
// serve the count: the rows are counted all the same.
void PickerSourcesTest::countWithoutTheListsIndex_data()
{
    QTest::addColumn<PickerList>("list");
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("return products, index gone")
        << PickerList::ReturnProducts << QStringList{"DROP INDEX idx_product_master_return_picker"};
    // The index has the right name but holds only inactive products. Counting its entries would
    // give 1, for Salt, where 2 is expected. The old index has to be dropped first, as the name is
    // taken.
    QTest::newRow("return products, index of another make")
        << PickerList::ReturnProducts
        << QStringList{"DROP INDEX idx_product_master_return_picker",
                       "CREATE INDEX idx_product_master_return_picker ON product_master(product_name, id) "
                       "WHERE status = 'Inactive'"};
    QTest::newRow("customers, index gone") << PickerList::Customers
                                           << QStringList{"DROP INDEX idx_customers_picker"};
    QTest::newRow("GST sale products, index of another make")
        << PickerList::GstSaleProducts
        << QStringList{"DROP INDEX idx_product_master_sale_picker",
                       "CREATE INDEX idx_product_master_sale_picker ON product_master(product_name)"
                       " WHERE status = 'Inactive'"};
}

void PickerSourcesTest::countWithoutTheListsIndex()
{
    QFETCH(PickerList, list);
    QFETCH(QStringList, changes);
    for (const char *name : {"Soap", "Salt", "Rice"}) {
        // No status is given, so the 2 expected below relies on the table making new products
        // 'Active'.
        QVERIFY(m_db->exec("INSERT INTO product_master (product_code, product_name, business_type) "
                           "VALUES (?, ?, 'Grocery / Retail')",
                           {QString::fromLatin1(name), QString::fromLatin1(name)}));
        QVERIFY(m_db->exec("INSERT INTO customers (name) VALUES (?)", {QString::fromLatin1(name)}));
    }
    QVERIFY(m_db->exec("UPDATE product_master SET status = 'Inactive' WHERE product_name = 'Salt'"));
    QVERIFY(m_db->exec("INSERT INTO customers (name) VALUES ('  ')"));
    for (const QString &sql : std::as_const(changes))
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    // Customers: three names, with the blank one left out. Products: Soap and Rice, with Salt
    // inactive.
    QCOMPARE(sourceCount(list, QStringLiteral("Grocery / Retail")), list == PickerList::Customers ? 3 : 2);
}

void PickerSourcesTest::saleCountsFollowTheRows_data()
{
    QTest::addColumn<PickerList>("list");
    QTest::addColumn<QString>("table");
    QTest::newRow("every customer") << PickerList::EveryCustomer << "customers";
    QTest::newRow("GST sale products") << PickerList::GstSaleProducts << "product_master";
    QTest::newRow("non-GST sale products") << PickerList::NonGstSaleProducts << "product_master_nongst";
}

// The sale dialogs' lists hold as many entries for each business type as
// their rows (blanks around a type, a type missing, blank, a number or bytes,
// a status of another letter case or none) after rows are added by the
// program's own pages and otherwise, given another type, status or id, and
// removed.
void PickerSourcesTest::saleCountsFollowTheRows()
{
    QFETCH(PickerList, list);
    QFETCH(QString, table);
    const bool customers = table == QLatin1String("customers");
    const QVariant none;
    // One batch of products gives 3 for "Grocery / Retail": Soap, Salt and the blank name, which
    // sale lists do count. Tea, Oil and Rice fail on status. "Hardware & Electrical", "42" and
    // "Toys" get 1 each, the last from bytes.
    const QList<QVariantList> rows = {
        {"Soap", "Active", "Grocery / Retail"},
        {"Salt", "Active", " Grocery / Retail "},
        {"Tea", "active", "Grocery / Retail"},
        {"Oil", none, "Grocery / Retail"},
        {"Rice", "Inactive", "Grocery / Retail"},
        {"Wire", "Active", "Hardware & Electrical"},
        {"Bulb", "Active", none},
        {"Fan", "Active", "  "},
        {"Lamp", "Active", 42},
        {"Kite", "Active", QByteArray("Toys")},
        {"  ", "Active", "Grocery / Retail"},
    };
    const auto addRows = [&](const QString &prefix) {
        for (int i = 0; i < rows.size(); ++i) {
            const QList<QVariantList>::value_type &r = rows.at(i);
            QVERIFY(customers
                        ? m_db->exec("INSERT INTO customers (name, phone) VALUES (?, ?)", {r[0], r[1]})
                        : m_db->exec(QStringLiteral("INSERT INTO %1 (product_code, product_name, status, "
                                                    "business_type) VALUES (?, ?, ?, ?)")
                                         .arg(table),
                                     {prefix + QString::number(i), r[0], r[1], r[2]}));
        }
    };
    // Checks every type after each step, not only the one changed, so a row that moves between
    // types has to leave one count and enter the other.
    const auto same = [&](const char *step) {
        for (const QString &type : kSaleTypes) {
            const int rowsOfType = saleListRows(*m_db, table, type);
            QVERIFY2(sourceCount(list, type) == rowsOfType,
                     qPrintable(QStringLiteral("%1, '%2': counted %3, rows %4")
                                    .arg(QLatin1String(step), type)
                                    .arg(sourceCount(list, type))
                                    .arg(rowsOfType)));
        }
    };
    addRows(QStringLiteral("A"));
    same("rows there");

    if (customers) {
        NewCustomer customer;
        customer.name = QStringLiteral("Meena Stores");
        customer.customerType = QStringLiteral("B2C");
        customer.openingBalance = QStringLiteral("0");
        const PartySaveResult saved = saveNewCustomer(customer);
        QVERIFY2(saved.ok, qPrintable(saved.text));
    } else {
        ProductRecord kettle;
        kettle.code = QStringLiteral("ITM-2001");
        kettle.name = QStringLiteral("Kettle");
        kettle.businessType = QStringLiteral("Grocery / Retail");
        // Each product table has its own save function, so the one that writes to the table under
        // test is chosen.
        QVERIFY(table == kGstProductTable ? saveGstProduct(kettle, 0).ok() : saveNonGstProduct(kettle, 0).ok());
    }
    same("saved on the page");
    addRows(QStringLiteral("B"));
    same("rows added");
    if (!customers) {
        // By id % 4: 0 becomes hardware, 1 loses its type, 2 becomes ' Toys', whose leading blank
        // must not keep it from counting under "Toys", and 3 is left as it was.
        QVERIFY(m_db->exec(QStringLiteral("UPDATE %1 SET business_type = CASE id % 4 WHEN 0 THEN "
                                          "'Hardware & Electrical' WHEN 1 THEN NULL WHEN 2 THEN ' Toys' "
                                          "ELSE business_type END")
                               .arg(table)));
        same("types changed");
        QVERIFY(m_db->exec(QStringLiteral("UPDATE %1 SET status = CASE WHEN id % 3 = 0 THEN 'Inactive' "
                                          "WHEN id % 3 = 1 THEN NULL ELSE 'Active' END")
                               .arg(table)));
        same("statuses changed");
        // Names business_type in the UPDATE without changing its value, so no count may move.
        QVERIFY(m_db->exec(QStringLiteral("UPDATE %1 SET brand = 'Tata', business_type = business_type")
                               .arg(table)));
        same("another column and the same type written");
    }
    // Unlike the purchase and return lists, the sale lists keep ids below 1, so the counts stay as
    // they were.
    QVERIFY(m_db->exec(QStringLiteral("UPDATE %1 SET id = -id WHERE id % 4 = 0").arg(table)));
    same("ids changed");
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM %1 WHERE id % 2 = 1").arg(table)));
    same("rows removed");
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM %1").arg(table)));
    same("every row removed");
    // Starts again from empty tables, so anything left over from the removed rows would show as a
    // count too high or too low.
    addRows(QStringLiteral("C"));
    same("rows added again");
}

// Supplies main and runs the class's slots. The class is declared in a .cpp file, so its moc
// output has to be included here, after the declaration.
QTEST_MAIN(PickerSourcesTest)
#include "tst_pickersources.moc"
