#include "productsearch.h"

#include "core/schema.h"
#include "core/transaction.h"
#include "masters/producttables.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The columns each table's page searches.
QStringList searchedColumns(const QString &table)
{
    if (table == kNonGstProductTable)
        return {QStringLiteral("product_code"), QStringLiteral("product_name"), QStringLiteral("category"),
                QStringLiteral("brand"), QStringLiteral("uom")};
    return {QStringLiteral("product_code"), QStringLiteral("product_name"), QStringLiteral("brand"),
            QStringLiteral("category"), QStringLiteral("hsn_code")};
}

// The table name goes into the statement text: only the product tables.
QString productTable(const QString &table)
{
    return table == kNonGstProductTable ? kNonGstProductTable : kGstProductTable;
}

QString wordsTable(const QString &table)
{
    return productTable(table) + QStringLiteral("_search_words");
}

// The products a write takes the code of, noted before it.
QString notedTable(const QString &table)
{
    return wordsTable(table) + QStringLiteral("_replaced");
}

// Added, changed and removed, then the notes before an insert and a change.
QStringList wordsTriggers(const QString &table)
{
    const QString words = wordsTable(table);
    return {words + QStringLiteral("_added"), words + QStringLiteral("_changed"),
            words + QStringLiteral("_removed"), words + QStringLiteral("_adding"),
            words + QStringLiteral("_changing")};
}

// A product's words: each searched column's text as a LIKE reads it, one a
// line. row is "NEW.", "OLD." or empty for the table's own row.
QString wordsOf(const QString &table, const QString &row)
{
    QStringList texts;
    for (const QString &column : searchedColumns(table))
        texts << QStringLiteral("COALESCE(CAST(%1%2 AS TEXT), '')").arg(row, column);
    return texts.join(QStringLiteral(" || char(10) || "));
}

// Table, triggers and the first words go in together or not at all; a part
// found missing makes them anew. A product written over by a REPLACE fires
// no delete trigger: a row id is cleared before its words go in, and the
// products holding the code a write takes are noted before it and their
// words cleared after it when they are gone (a write that fails or is
// ignored leaves its note for the next write to clear).
void buildWords(const QSqlDatabase &db, const QString &table)
{
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Product search words"));
    if (!transaction.begun())
        return;
    const QString words = wordsTable(table);
    const QString noted = notedTable(table);
    const QStringList triggers = wordsTriggers(table);
    const QString columns = searchedColumns(table).join(QStringLiteral(", "));
    const QString note = QStringLiteral("\n  DELETE FROM %1;\n"
                                        "  INSERT INTO %1 SELECT id FROM %2 WHERE product_code = NEW.product_code "
                                        "AND id IS NOT NEW.id%3;")
                             .arg(noted, table);
    const QString clearGone = QStringLiteral("\n  DELETE FROM %1 WHERE rowid IN (SELECT id FROM %2 WHERE id NOT IN "
                                             "(SELECT id FROM %3));\n  DELETE FROM %2;")
                                  .arg(words, noted, table);
    QStringList statements;
    for (const QString &trigger : triggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(words)
               << QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(words, tokenize = 'trigram')").arg(words)
               << QStringLiteral("INSERT INTO %1 (rowid, words) SELECT id, %2 FROM %3")
                      .arg(words, wordsOf(table, QString()), table)
               << QStringLiteral("DROP TABLE IF EXISTS %1").arg(noted)
               << QStringLiteral("CREATE TABLE %1 (id)").arg(noted)
               << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN%3\n"
                                 "  DELETE FROM %4 WHERE rowid = NEW.id;\n"
                                 "  INSERT INTO %4 (rowid, words) VALUES (NEW.id, %5);\nEND")
                      .arg(triggers.at(0), table, clearGone, words, wordsOf(table, QStringLiteral("NEW.")))
               << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF id, %2 ON %3 BEGIN%4\n"
                                 "  DELETE FROM %5 WHERE rowid IN (OLD.id, NEW.id);\n"
                                 "  INSERT INTO %5 (rowid, words) VALUES (NEW.id, %6);\nEND")
                      .arg(triggers.at(1), columns, table, clearGone, words, wordsOf(table, QStringLiteral("NEW.")))
               << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN\n"
                                 "  DELETE FROM %3 WHERE rowid = OLD.id;\nEND")
                      .arg(triggers.at(2), table, words)
               << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN%3\nEND")
                      .arg(triggers.at(3), table, note.arg(QString()))
               << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF id, %2 ON %3 BEGIN%4\nEND")
                      .arg(triggers.at(4), columns, table, note.arg(QStringLiteral(" AND id <> OLD.id")));
    QSqlQuery q(db);
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            qWarning() << "Product search words error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    transaction.commit();
}

} // namespace

void ensureProductSearchWords()
{
    if (!databaseAvailable())
        return;
    const QSqlDatabase db = appDatabase();
    for (const QString &table : {kGstProductTable, kNonGstProductTable}) {
        if (tableExists(db, table) && !productSearchWordsWhole(db, table))
            buildWords(db, table);
    }
}

bool productSearchWordsWhole(const QSqlDatabase &db, const QString &table)
{
    return keptPartsWhole(db, {{wordsTable(table), notedTable(table)}, wordsTriggers(table), productTable(table), {}});
}

QString productSearchWordsQuery(const QString &search)
{
    QStringList phrases;
    QString run;
    const auto endRun = [&phrases, &run] {
        // Three characters make the index's shortest word.
        if (run.toUcs4().size() >= 3)
            phrases << QLatin1Char('"') + QString(run).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                           + QLatin1Char('"');
        run.clear();
    };
    for (const QChar c : search) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            endRun();
        else
            run += c;
    }
    endRun();
    return phrases.join(QStringLiteral(" AND "));
}

QString productSearchWordsSource(const QString &table)
{
    // The words on the left, so the list's order by id is theirs: read a
    // page at a time, never sorted.
    return QStringLiteral("(SELECT rowid AS id FROM %1 WHERE %1 MATCH :search_words) JOIN %2 NOT INDEXED USING (id)")
        .arg(wordsTable(table), productTable(table));
}
