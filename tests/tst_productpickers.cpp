/*
 * Checks that the purchase and return product pickers, which read their lists in pages and keep
 * their counts in a table, show what reading the whole list would show. wholeList is the
 * yardstick: it runs the full statement and drops unusable ids and blank names in code. One test
 * reads the model in several orders, one asks SQLite for its query plans, and two follow the kept
 * counts through changes and damage. The counts stay right only while their table and its three
 * triggers are whole, and ensureProductPickerCounts makes them.
 */
#include "core/combolistmodel.h"
#include "masters/productpickers.h"
#include "masters/productrecords.h"
#include "masters/producttables.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Qt::UserRole already holds the entry's id, so the tax type takes the next role.
constexpr int kTaxTypeRole = Qt::UserRole + 1;

// One entry as a picker shows it.
struct Shown
{
    QString text;
    QVariant id;
    // Stays an invalid QVariant for the purchase picker, which has no tax type to show.
    QVariant taxType;

    bool operator==(const Shown &other) const
    {
        return text == other.text && id == other.id && taxType == other.taxType;
    }
};

// One line for each entry, so a failing comparison of two lists can be read.
QString describe(const QList<Shown> &entries)
{
    QStringList out;
    for (const Shown &entry : entries)
        out << QStringLiteral("%1|%2|%3").arg(entry.text, entry.id.toString(), entry.taxType.toString());
    return out.join(QLatin1Char('\n'));
}

// The list as the pickers read it whole before: every row of the
// statement, then ids below 1 and names that trim to nothing left out.
QList<Shown> wholeList(const QString &sql, bool taxType)
{
    QList<Shown> out;
    QSqlQuery q(QSqlDatabase::database());
    // A statement that fails gives an empty list, which the size check in listsAsReadWhole then
    // refuses.
    if (!q.exec(sql))
        return out;
    while (q.next()) {
        const int id = q.value(0).toInt();
        // QString::trimmed removes Unicode blanks as well, where SQLite's TRIM with one argument
        // removes only spaces. A name made of U+3000 is therefore blank here.
        const QString name = q.value(1).toString().trimmed();
        if (id > 0 && !name.isEmpty())
            out.append({name, id, taxType ? QVariant(q.value(2).toString().trimmed()) : QVariant()});
    }
    return out;
}

// The entries of a model after its placeholder, in the order the rows are
// asked for.
QList<Shown> shownList(const QAbstractItemModel *model, const QList<int> &rows)
{
    // The model must already hold its placeholder in row 0: the list is one shorter than the
    // model, and entry n is read from model row n + 1. Results are stored by entry, so the reading
    // order does not show in them.
    QList<Shown> out(model->rowCount() - 1);
    for (int row : rows) {
        const QModelIndex index = model->index(row + 1, 0);
        out[row] = {index.data().toString(), index.data(Qt::UserRole), index.data(kTaxTypeRole)};
    }
    return out;
}

// The two lists differ in more than columns. A missing status counts as active for purchases only,
// and purchases ignore letter case when ordering while returns do not. Both want the status
// spelled exactly 'Active'.
const QString kWholePurchasable = QStringLiteral(
    "SELECT id, product_name FROM product_master WHERE COALESCE(status, 'Active') = 'Active' "
    "ORDER BY product_name COLLATE NOCASE ASC");
const QString kWholeReturnable = QStringLiteral(
    "SELECT id, product_name, tax_type FROM product_master WHERE status = 'Active' ORDER BY product_name ASC");

// Takes over the source and frees it on return. A failed count gives -1, which no real list can
// have.
int sourceCount(std::unique_ptr<ComboListSource> source)
{
    int entries = -1;
    QString error;
    return source->count(&entries, &error) ? entries : -1;
}

} // namespace

class ProductPickersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsAsReadWhole_data();
    void listsAsReadWhole();
    void readFromTheirIndexes();
    void keptCountsFollowTheProducts();
    void countWithoutWholeKeptCounts_data();
    void countWithoutWholeKeptCounts();

private:
    TestDatabase *m_db = nullptr;
};

void ProductPickersTest::init()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY, company_name TEXT, "
                       "business_type TEXT)"));
    // The business type here is the same text that keptCountsFollowTheProducts gives its saved
    // product.
    QVERIFY(m_db->exec("INSERT INTO company_profile VALUES (1, 'Sharma Traders', 'Grocery / Retail')"));
    QVERIFY(ensureGstProductTable());
}

void ProductPickersTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void ProductPickersTest::listsAsReadWhole_data()
{
    // Chooses the source to test and whether tax types take part in the comparison.
    QTest::addColumn<bool>("returns");
    QTest::addColumn<QString>("wholeSql");
    QTest::newRow("purchase") << false
                              << "SELECT id, product_name FROM product_master WHERE COALESCE(status, 'Active') = "
                                 "'Active' ORDER BY product_name COLLATE NOCASE ASC";
    QTest::newRow("return") << true
                            << "SELECT id, product_name, tax_type FROM product_master WHERE status = 'Active' "
                               "ORDER BY product_name ASC";
}

// Names tied in letter case (ids out of order), blanks around and for a
// whole name, every kind of blank QString trims and characters it keeps,
// other letter cases of a status, and pages' worth more: the pickers list
// the same entries in the same order as the whole list read before, read
// from the top or from the end back.
void ProductPickersTest::listsAsReadWhole()
{
    QFETCH(bool, returns);
    QFETCH(QString, wholeSql);
    const QString insert = QStringLiteral(
        "INSERT INTO product_master (id, product_code, product_name, status, tax_type) VALUES (?, ?, ?, ?, ?)");
    const QVariant none;
    // Each row is id, name, status and tax type. Ids 5, 2 and 9 share one name in three spellings,
    // and 9 has no status, so only the purchase list holds it.
    const QList<QVariantList> products = {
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
    // Codes are built from the ids, which keeps them distinct.
    for (const QVariantList &p : products)
        QVERIFY(m_db->exec(insert, {p[0], QStringLiteral("C%1").arg(p[0].toInt()), p[1], p[2], p[3]}));
    // Each character QString trims, alone, and some it keeps.
    int id = 100;
    // The counter is 32 bits wide because a 16-bit one would wrap at 0xffff and never end the
    // loop. The characters named by number are tested besides those QChar::isSpace accepts.
    for (char32_t c = 0; c <= 0xffff; ++c) {
        if (QChar::isSpace(c) || c == 0x200b || c == 0xfeff || c == 0x180e || c == 0x2060 || c == 0x1c) {
            QVERIFY(m_db->exec(insert, {id, QStringLiteral("C%1").arg(id), QString(QChar(c)), "Active", none}));
            ++id;
        }
    }
    // Several pages of names tied in letter case, the later id first.
    id = 1000;
    // Numbers repeat after 150, so "Bulk 000" to "Bulk 049" occur in four rows and the others in
    // two. The capitalised spelling takes the lower id of each pair: 1000 and 999, then 1003 and
    // 1002.
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("Bulk %1").arg(i % 150, 3, 10, QLatin1Char('0'));
        for (const QString &spelling : {name.toLower(), name}) {
            // Every seventh number has no status, which is 29 numbers or 58 rows that only the
            // purchase picker lists.
            QVERIFY(m_db->exec(insert, {id, QStringLiteral("C%1").arg(id), spelling, i % 7 ? "Active" : none,
                                        "Exclusive"}));
            id -= 1;
        }
        // Two ids were used going down, so adding 5 moves on by 3 in all and no id is used twice.
        id += 5;
    }

    const QList<Shown> expected = wholeList(wholeSql, returns);
    // Even the return list keeps 342 of the 400 bulk rows, so both lists are long enough for
    // reading by pages to matter.
    QVERIFY(expected.size() > 300);
    QList<int> top;
    for (int row = 0; row < expected.size(); ++row)
        top << row;
    QList<int> back(top.crbegin(), top.crend());
    // Every other page first, then the rest.
    QList<int> skipping;
    // Works in blocks of 128 rows: the first pass takes rows 0 to 127, 256 to 383 and so on, the
    // second takes the blocks between. Entries are thus asked for before the ones ahead of them
    // have been read.
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < expected.size(); ++row)
            if ((row / 128) % 2 == pass)
                skipping << row;
    for (const QList<int> &order : {top, back, skipping}) {
        // Each order gets a new model, so rows already read for one order cannot answer for the
        // next.
        ComboListModel model(nullptr, kTaxTypeRole);
        model.append(QStringLiteral("-- Select Product --"), 0);
        QString error;
        QVERIFY2(model.appendSource(returns ? returnProductSource() : purchasableProductSource(), &error),
                 qPrintable(error));
        // The full count must be known as soon as the source is added, before any entry is asked
        // for.
        QCOMPARE(model.rowCount(), expected.size() + 1);
        const QList<Shown> shown = shownList(&model, order);
        if (shown != expected)
            QCOMPARE(describe(shown), describe(expected));
    }
}

// The count and each page are read from the picker's index alone, in its
// order: no sort, and a page after an entry starts at that entry.
void ProductPickersTest::readFromTheirIndexes()
{
    // Column 3 of EXPLAIN QUERY PLAN is the text of the step. A statement that fails to prepare
    // gives no steps, and the search for the index name then fails the test.
    const auto plan = [](const QString &sql) {
        QSqlQuery q(QSqlDatabase::database());
        QStringList steps;
        if (q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql) && q.exec()) {
            while (q.next())
                steps << q.value(3).toString();
        }
        return steps.join(QLatin1Char('\n'));
    };
    const struct
    {
        QStringList statements;
        QString index;
    } pickers[] = {{purchasablePickerStatements(), QStringLiteral("idx_product_master_purchase_picker")},
                   {returnPickerStatements(), QStringLiteral("idx_product_master_return_picker")}};
    for (const auto &picker : pickers) {
        QCOMPARE(picker.statements.size(), 3);
        for (int i = 0; i < picker.statements.size(); ++i) {
            const QString steps = plan(picker.statements.at(i));
            QVERIFY2(steps.contains(QStringLiteral("USING INDEX ") + picker.index), qPrintable(steps));
            // SQLite names a temporary B-tree when it has to sort the rows itself.
            QVERIFY2(!steps.contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps));
            // The third statement reads the page after an entry. SEARCH means SQLite goes straight
            // to that place, where SCAN would walk there from the beginning.
            if (i == 2)
                QVERIFY2(steps.contains(QStringLiteral("SEARCH")), qPrintable(steps));
        }
    }
}

// The counts the file keeps are those of the lists read whole, after
// products are added by the product page and otherwise, renamed, given
// another status or id, and removed; the sources answer with them.
void ProductPickersTest::keptCountsFollowTheProducts()
{
    const QString insert = QStringLiteral(
        "INSERT INTO product_master (product_code, product_name, status) VALUES (?, ?, ?)");
    const QVariant none;
    // Name and status pairs, mixing ordinary products with blank names, a missing status, a
    // lower-case status and an inactive one, so the two counts differ from the start.
    const QList<QVariantList> products = {
        {"Soap", "Active"},   {"  ", "Active"},   {"Salt", none},        {"Tea", "active"},
        {"Sugar", "Inactive"}, {"Rice", "Active"}, {QStringLiteral("\u3000"), none}, {"Oil", none},
    };
    for (int i = 0; i < products.size(); ++i)
        QVERIFY(m_db->exec(insert, {QStringLiteral("C%1").arg(i), products[i][0], products[i][1]}));
    // Works out both counts anew from the products and compares them with the kept rows and with
    // the sources. Ordered by picker, the purchase count comes first and the return count second.
    // value(0) and value(1) give an empty value where a row is missing, so the message can still
    // be built.
    const auto same = [this](const char *step) {
        const int purchasable = int(wholeList(kWholePurchasable, false).size());
        const int returnable = int(wholeList(kWholeReturnable, true).size());
        const QVariantList kept = m_db->column("SELECT entries FROM product_picker_counts ORDER BY picker");
        QVERIFY2(kept == QVariantList({purchasable, returnable}),
                 qPrintable(QStringLiteral("%1: kept %2 %3, lists %4 %5")
                                .arg(QLatin1String(step), kept.value(0).toString(), kept.value(1).toString())
                                .arg(purchasable)
                                .arg(returnable)));
        QCOMPARE(sourceCount(purchasableProductSource()), purchasable);
        QCOMPARE(sourceCount(returnProductSource()), returnable);
    };
    // Called when products already exist, so the first counts come from the rows there; from then
    // on the triggers have to follow each change.
    ensureProductPickerCounts();
    // One trigger each for products added, changed and removed.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                          "'product_master_picker_counts_%'").toInt(),
             3);
    same("made from the products");

    ProductRecord kettle;
    kettle.code = QStringLiteral("ITM-2001");
    kettle.name = QStringLiteral("Kettle");
    kettle.businessType = QStringLiteral("Grocery / Retail");
    QVERIFY(saveGstProduct(kettle, 0).ok());
    same("saved on the product page");
    for (int i = 0; i < products.size(); ++i)
        QVERIFY(m_db->exec(insert, {QStringLiteral("D%1").arg(i), products[i][0], products[i][1]}));
    same("products added");
    // Both products named Soap turn blank, so a change of name alone must take them off the lists.
    QVERIFY(m_db->exec("UPDATE product_master SET product_name = ' ' WHERE product_name = 'Soap'"));
    same("a name made blank");
    // SQLite's TRIM leaves U+3000 alone, so the products with that name stay blank and uncounted
    // while those made of spaces come back. The id is appended to tell the new names apart.
    QVERIFY(m_db->exec("UPDATE product_master SET product_name = 'Soap' || id WHERE TRIM(product_name) = ''"));
    same("blank names filled");
    // Moves products between the lists in one statement: a remainder of 0 leaves both lists, 1
    // stays on the purchase list only, and 2 is on both.
    QVERIFY(m_db->exec("UPDATE product_master SET status = CASE WHEN id % 3 = 0 THEN 'Inactive' "
                       "WHEN id % 3 = 1 THEN NULL ELSE 'Active' END"));
    same("statuses changed");
    // Ids divisible by 4 become negative, which takes those products off both lists without
    // touching name or status.
    QVERIFY(m_db->exec("UPDATE product_master SET id = -id WHERE id % 4 = 0"));
    same("ids below 1");
    // No list reads the brand, so the counts must stay as they are.
    QVERIFY(m_db->exec("UPDATE product_master SET brand = 'Tata'"));
    same("another column changed");
    // Only odd ids go. The negative ids are even and remain, uncounted as before.
    QVERIFY(m_db->exec("DELETE FROM product_master WHERE id % 2 = 1"));
    same("products removed");
    // Both rows must still be there, each holding 0.
    QVERIFY(m_db->exec("DELETE FROM product_master"));
    same("every product removed");
}

// A book of an older build has no kept counts, and a part may go missing
// or hold no count: the sources count the products themselves, and the
// next start-up makes the parts anew from the products.
void ProductPickersTest::countWithoutWholeKeptCounts_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("older book") << "DROP TABLE product_picker_counts";
    QTest::newRow("a trigger gone") << "DROP TRIGGER product_master_picker_counts_added";
    // The table is still there, but one picker has no row in it.
    QTest::newRow("a count gone") << "DELETE FROM product_picker_counts WHERE picker = 'return'";
    QTest::newRow("counts below nothing") << "UPDATE product_picker_counts SET entries = -4";
}

void ProductPickersTest::countWithoutWholeKeptCounts()
{
    QFETCH(QString, damage);
    ensureProductPickerCounts();
    for (const char *name : {"Soap", "Salt", "Rice"})
        QVERIFY(m_db->exec("INSERT INTO product_master (product_code, product_name) VALUES (?, ?)",
                           {QString::fromLatin1(name), QString::fromLatin1(name)}));
    // Without a status Salt is left to the purchase list only, so the expected counts differ by
    // one: 3 and 2 at this point.
    QVERIFY(m_db->exec("UPDATE product_master SET status = NULL WHERE product_name = 'Salt'"));
    // The triggers write to the counts table, so they go first; left in place without it, they
    // would make the next insert fail.
    if (damage.startsWith(QLatin1String("DROP TABLE"))) {
        for (const char *trigger : {"added", "changed", "removed"})
            QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER product_master_picker_counts_%1").arg(trigger)));
    }
    QVERIFY(m_db->exec(damage));
    // Added after the damage so that a stale count shows. Without its trigger the purchase count
    // would stay at 3 where 4 is right, and -4 would only rise to -3, still no possible count.
    QVERIFY(m_db->exec("INSERT INTO product_master (product_code, product_name) VALUES ('Oil', 'Oil')"));
    QCOMPARE(sourceCount(purchasableProductSource()), 4);
    QCOMPARE(sourceCount(returnProductSource()), 3);

    ensureProductPickerCounts();
    QCOMPARE(m_db->column("SELECT entries FROM product_picker_counts ORDER BY picker"), QVariantList({4, 3}));
    // Another insert shows that the triggers were made again and not only the numbers: 4 and 3
    // become 5 and 4.
    QVERIFY(m_db->exec("INSERT INTO product_master (product_code, product_name) VALUES ('Tea', 'Tea')"));
    QCOMPARE(m_db->column("SELECT entries FROM product_picker_counts ORDER BY picker"), QVariantList({5, 4}));
    QCOMPARE(sourceCount(purchasableProductSource()), 5);
    QCOMPARE(sourceCount(returnProductSource()), 4);
}

QTEST_MAIN(ProductPickersTest)
#include "tst_productpickers.moc"
