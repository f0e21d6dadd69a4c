#include "derivedparts.h"

#include "bookfile/bookcheck.h"
#include "books/coretables.h"
#include "core/bookindexes.h"
#include "core/schema.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// SQLite's words for a module it lacks: the definition may be whole.
bool lacksModule(const QSqlError &error)
{
    return error.databaseText().startsWith(QLatin1String("no such module"));
}

// The schema's statements that SQLite cannot take again, found by making
// each in an empty database of its own: tables first, then the rest. A
// table a virtual table made with itself (its shadow tables) is the
// virtual table's, not damage.
QSet<QString> unreadableEntries(const QList<SchemaPart> &entries)
{
    QSet<QString> damaged;
    OwnConnection scratch(QStringLiteral(":memory:"));
    if (!scratch.isOpen())
        return damaged;
    QSqlQuery q(scratch.db());
    QSqlQuery made(scratch.db());
    for (const bool tables : {true, false}) {
        for (const SchemaPart &entry : entries) {
            // SQLite's own tables are made by SQLite, not by their text.
            if ((entry.type == QLatin1String("table")) != tables || entry.sql.isEmpty()
                || entry.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue;
            if (q.exec(entry.sql) || lacksModule(q.lastError()))
                continue;
            // Already there: made by a virtual table before it.
            if (made.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE"))) {
                made.addBindValue(entry.name);
                if (made.exec() && made.next()) {
                    made.finish();
                    continue;
                }
                made.finish();
            }
            damaged.insert(entry.name);
        }
    }
    return damaged;
}

} // namespace

bool setAsideDamagedDerivedParts(const QString &path, QStringList *what, QStringList *refusal)
{
    if (refusal)
        refusal->clear();
    const auto refuse = [refusal](const QStringList &lines) {
        if (refusal)
            *refusal = lines;
        return false;
    };

    QList<SchemaPart> entries;
    QStringList dropLater;
    {
        OwnConnection book(path);
        if (!book.isOpen())
            return false;
        QSqlQuery q(book.db());
        // Lets the schema be read and written while a part of it cannot be
        // parsed.
        if (!q.exec(QStringLiteral("PRAGMA writable_schema = ON"))
            || !q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master")))
            return false;
        while (q.next())
            entries.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()});
        const QSet<QString> damaged = unreadableEntries(entries);
        if (damaged.isEmpty())
            return false;
        // A core table that lost a column is damage no part taken out mends
        // (an index of the lost column is what SQLite cannot read).
        const QStringList lost = lostCoreColumns(book.db());
        if (!lost.isEmpty())
            return refuse(lost);
        QSet<QString> former;
        if (!BookIndexes::formerParts(book.db(), entries, &former))
            return false;
        const auto ours = [&former](const SchemaPart &entry) {
            return former.contains(entry.name.toLower()) || BookIndexes::storedAsDeclared(entry);
        };
        QStringList others;
        QSet<QString> tablesOut;
        for (const SchemaPart &entry : std::as_const(entries)) {
            if (!damaged.contains(entry.name))
                continue;
            if (!ours(entry))
                others << QStringLiteral("The definition of the %1 %2 is damaged.").arg(entry.type, entry.name);
            else if (entry.type == QLatin1String("table"))
                tablesOut.insert(entry.name.toLower());
        }
        if (!others.isEmpty())
            return refuse(others);

        QStringList takeOut;
        QList<QPair<QString, QString>> redefine; // name, plain definition
        for (const SchemaPart &entry : std::as_const(entries)) {
            const bool program = ours(entry);
            if (entry.type == QLatin1String("trigger") && program) {
                // The program's former triggers go with the parts they kept.
                takeOut << entry.name;
            } else if (!damaged.contains(entry.name)) {
                continue;
            } else if (entry.type == QLatin1String("table")) {
                redefine.append({entry.name, QStringLiteral("CREATE TABLE %1(x)").arg(quotedIdentifier(entry.name))});
                dropLater << QStringLiteral("DROP TABLE IF EXISTS %1").arg(quotedIdentifier(entry.name));
            } else if (entry.type == QLatin1String("index")) {
                // Any column of its table will do: the index is dropped next,
                // or with its table.
                QString column = QStringLiteral("x");
                if (!tablesOut.contains(entry.table.toLower())) {
                    QSqlQuery columns(book.db());
                    if (!columns.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)")))
                        return false;
                    columns.addBindValue(entry.table);
                    if (!columns.exec() || !columns.next())
                        return false;
                    column = columns.value(0).toString();
                }
                redefine.append({entry.name, QStringLiteral("CREATE INDEX %1 ON %2(%3)")
                                                 .arg(quotedIdentifier(entry.name), quotedIdentifier(entry.table), quotedIdentifier(column))});
                dropLater << QStringLiteral("DROP INDEX IF EXISTS %1").arg(quotedIdentifier(entry.name));
            } else {
                return false;
            }
        }
        if (!book.db().transaction())
            return false;
        bool ok = true;
        for (const QString &name : std::as_const(takeOut)) {
            ok = ok && q.prepare(QStringLiteral("DELETE FROM sqlite_master WHERE type = 'trigger' AND name = ?"));
            q.addBindValue(name);
            ok = ok && q.exec();
        }
        for (const auto &[name, sql] : std::as_const(redefine)) {
            ok = ok && q.prepare(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = ?"));
            q.addBindValue(sql);
            q.addBindValue(name);
            ok = ok && q.exec();
        }
        if (!ok || !book.db().commit()) {
            book.db().rollback();
            return false;
        }
        if (what)
            *what = takeOut + [&redefine] {
                QStringList names;
                for (const auto &entry : redefine)
                    names << entry.first;
                return names;
            }();
    }
    OwnConnection book(path);
    if (!book.isOpen())
        return false;
    QSqlQuery q(book.db());
    for (const QString &sql : std::as_const(dropLater)) {
        if (!q.exec(sql))
            return false;
    }
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && q.next();
}
