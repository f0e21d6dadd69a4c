// The book's declared indexes, taken together, on a book with every table of
// the program, as start-up prepares it.
#include "app/bookpreparation.h"
#include "app/startup.h"
#include "books/indexregistry.h"
#include "core/bookindexes.h"
#include "core/schema.h"
#include "support/testsupport.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>

class IndexRegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesAreUnique();
    void noIndexBeginsAnother();
    void everyIndexDeclared();
    void nothingDerivedKept();

private:
    TestDatabase *m_db = nullptr;
};

void IndexRegistryTest::init()
{
    m_db = new TestDatabase(false);
    const BookPreparation prepared = prepareBooks(m_db->db(), m_db->path());
    QVERIFY2(prepared.outcome == BookPreparation::Outcome::Prepared, qPrintable(prepared.text));
    QVERIFY2(prepared.failures.isEmpty(), qPrintable(prepared.failures.join('\n')));
}

void IndexRegistryTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void IndexRegistryTest::namesAreUnique()
{
    QStringList names;
    for (const BookIndex &index : indexRegistry()) {
        QVERIFY2(!names.contains(index.name.toLower()), qPrintable(index.name));
        QVERIFY2(index.sql.section(QLatin1Char(' '), 2, 2) == index.name, qPrintable(index.sql));
        names << index.name.toLower();
    }
    for (const QString &former : formerDerivedParts().keys())
        QVERIFY2(!names.contains(former.toLower()), qPrintable(former));
}

// An index whose keys begin a wider one of the same table costs its bytes and
// every write's upkeep for lookups the wider one serves. Unique and partial
// indexes say more than their keys and are left out.
void IndexRegistryTest::noIndexBeginsAnother()
{
    struct Index
    {
        QString name;
        QStringList keys;
    };
    QHash<QString, QList<Index>> byTable;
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
        QVERIFY(q.exec(QStringLiteral("SELECT cid, name, desc, coll FROM pragma_index_xinfo('%1') WHERE key = 1 "
                                      "ORDER BY seqno")
                           .arg(name)));
        Index index{name, {}};
        bool expression = false;
        while (q.next()) {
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
                if (narrow.name != wide.name && narrow.keys.size() <= wide.keys.size()
                    && wide.keys.mid(0, narrow.keys.size()) == narrow.keys
                    && (narrow.keys.size() < wide.keys.size() || narrow.name < wide.name))
                    found << QStringLiteral("%1 begins %2").arg(narrow.name, wide.name);
            }
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

// Every index the book holds is a declared one, each as declared: the pages
// make none of their own.
void IndexRegistryTest::everyIndexDeclared()
{
    // Nothing is left to make on a book with every table.
    QVERIFY(BookIndexes::plan(m_db->db()).nothingToDo());
    QSet<QString> declared;
    for (const BookIndex &index : BookIndexes::declared())
        declared.insert(index.name.toLower());
    QStringList undeclared;
    for (const QVariant &name :
         m_db->column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))) {
        if (!declared.contains(name.toString().toLower()))
            undeclared << name.toString();
    }
    QVERIFY2(undeclared.isEmpty(), qPrintable(undeclared.join(QLatin1Char(' '))));
}

// The book holds its rows and indexes on them: no trigger, and no table
// but the program's own.
void IndexRegistryTest::nothingDerivedKept()
{
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")).toInt(), 0);
    QStringList derived;
    for (const QString &name : formerDerivedParts().keys()) {
        if (m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"), {name}).toInt() > 0)
            derived << name;
    }
    QVERIFY2(derived.isEmpty(), qPrintable(derived.join(QLatin1Char(' '))));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'kept_figures'")).toInt(), 0);
}

QTEST_MAIN(IndexRegistryTest)
#include "tst_indexregistry.moc"
