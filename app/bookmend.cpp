#include "bookmend.h"

#include "app/databasefiles.h"
#include "app/savedvouchers.h"
#include "app/startup.h"
#include "core/booklog.h"
#include "core/bookindexes.h"
#include "core/bookpages.h"
#include "core/diskspace.h"
#include "core/filewriter.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace {

// The text encodings of SQLite's header (bytes 56 to 59, a number from 1
// to 3), by number.
QString encodingOf(const QByteArray &header)
{
    switch (header.size() >= 60 ? header.at(59) : 1) {
    case 2:
        return QStringLiteral("UTF-16le");
    case 3:
        return QStringLiteral("UTF-16be");
    default:
        return QStringLiteral("UTF-8");
    }
}

bool withoutRowId(const QString &sql)
{
    static const QRegularExpression pattern(QStringLiteral("\\bWITHOUT\\s+ROWID\\s*;?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(sql).hasMatch();
}

// SQLite's own tables of the planner's figures: made again, never rows of
// the books.
bool plannersTable(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_stat"), Qt::CaseInsensitive);
}

// The rows of a table copied from the book "old" into the new file, read
// from the table's own pages only, each row under its own rowid.
QString copyRowsSql(QSqlDatabase db, const QString &table, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?, 'old') WHERE hidden = 0"))) {
        *error = q.lastError().text();
        return QString();
    }
    q.addBindValue(table);
    if (!q.exec()) {
        *error = q.lastError().text();
        return QString();
    }
    QStringList columns;
    QSet<QString> lower;
    while (q.next()) {
        columns << quotedIdentifier(q.value(0).toString());
        lower.insert(q.value(0).toString().toLower());
    }
    if (columns.isEmpty()) {
        *error = QStringLiteral("The columns of the table %1 could not be read.").arg(table);
        return QString();
    }
    if (!withoutRowId(sql)) {
        for (const char *alias : {"rowid", "_rowid_", "oid"}) {
            if (!lower.contains(QLatin1String(alias))) {
                columns.prepend(QLatin1String(alias));
                break;
            }
        }
    }
    const QString list = columns.join(QStringLiteral(", "));
    return QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 NOT INDEXED").arg(quotedIdentifier(table), list);
}

// The lines of SQLite's check, one finding each, without its heading;
// false with the reason where it cannot run.
bool checkLines(QSqlQuery &q, const QString &sql, QStringList *lines, QString *error)
{
    if (!q.exec(sql)) {
        *error = QStringLiteral("The books' file could not be checked: ") + q.lastError().text();
        return false;
    }
    while (q.next()) {
        for (const QString &line : q.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String("*** in database")) && line != QLatin1String("ok"))
                *lines << line;
        }
    }
    q.finish();
    return true;
}

// The page a finding of the check lies on ("On tree page 12 cell 3: ...",
// "Page 40 is never used", "Fragmentation ... on page 7"); 0 where it names
// none or lies in the list of free pages, which holds no rows.
quint32 pageOfFinding(const QString &line)
{
    if (line.startsWith(QLatin1String("Main freelist:")))
        return 0;
    static const QRegularExpression page(QStringLiteral("\\bpage (\\d+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = page.match(line);
    return m.hasMatch() ? m.captured(1).toUInt() : 0;
}

// The tables whose rows a page no tree reaches may be: those that lack some
// of the row ids it holds, those whose rows have as many columns first. A
// table that holds a row id has that row where it can be read, so where no
// table lacks one, the page is a stale copy of rows that are all there.
QStringList tablesLacking(QSqlDatabase db, const BookPages &pages, quint32 page,
                          const QList<SchemaPart> &entries)
{
    const QList<qint64> ids = pages.rowIdsOn(page);
    if (ids.isEmpty())
        return {};
    const int columns = pages.columnsOfFirstRow(page);
    QStringList placeholders;
    for (int i = 0; i < ids.size(); ++i)
        placeholders << QStringLiteral("?");
    const QString marks = placeholders.join(QStringLiteral(", "));
    QStringList exact;
    QStringList others;
    QStringList sqlites; // SQLite's own, of a page or two: named last
    QSqlQuery count(db);
    QSqlQuery lookup(db);
    for (const SchemaPart &entry : entries) {
        if (entry.type != QLatin1String("table") || plannersTable(entry.name) || withoutRowId(entry.sql)
            || entry.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            continue;
        int tableColumns = 0;
        if (count.prepare(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?, 'old')"))) {
            count.addBindValue(entry.name);
            if (count.exec() && count.next())
                tableColumns = count.value(0).toInt();
            count.finish();
        }
        // A row never has more columns than its table.
        if (columns > 0 && tableColumns > 0 && columns > tableColumns)
            continue;
        // The table's own rows of those ids, looked up by their ids.
        if (!lookup.prepare(QStringLiteral("SELECT COUNT(*) FROM old.%1 NOT INDEXED WHERE rowid IN (%2)")
                                .arg(quotedIdentifier(entry.name), marks)))
            continue;
        for (const qint64 id : ids)
            lookup.addBindValue(id);
        const bool lacks = lookup.exec() && lookup.next() && lookup.value(0).toLongLong() < ids.size();
        lookup.finish();
        if (!lacks)
            continue;
        if (entry.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            sqlites << entry.name;
        else
            (columns == tableColumns ? exact : others) << entry.name;
    }
    return !exact.isEmpty() ? exact : !others.isEmpty() ? others : sqlites;
}

// Where the check's findings lie on pages of a table's own rows, or on a
// page no tree reaches that holds rows some table lacks: what the rows lost
// are. Empty where every finding lies outside the rows. damagedIndexes
// gets the indexes whose pages hold a finding.
QString damageToRows(QSqlDatabase db, const QString &source, const QStringList &findings,
                     const QList<SchemaPart> &entries, QSet<QString> *damagedIndexes)
{
    QHash<QString, quint32> roots{{QStringLiteral("sqlite_master"), 1}};
    QHash<QString, QString> typeOf{{QStringLiteral("sqlite_master"), QStringLiteral("table")}};
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT type, name, rootpage FROM old.sqlite_master WHERE rootpage > 0"))) {
        while (q.next()) {
            roots.insert(q.value(1).toString(), q.value(2).toUInt());
            typeOf.insert(q.value(1).toString(), q.value(0).toString());
        }
    }
    q.finish();
    BookPages pages;
    bool read = false;
    for (const QString &finding : findings) {
        const quint32 page = pageOfFinding(finding);
        if (page == 0)
            continue;
        if (!read) {
            if (!pages.open(source))
                return QStringLiteral("The file's pages cannot be read: %1").arg(finding);
            pages.readTrees(roots);
            read = true;
        }
        const QString owner = pages.ownerOf(page);
        if (!owner.isEmpty()) {
            if (typeOf.value(owner) == QLatin1String("index")) {
                damagedIndexes->insert(owner);
                continue;
            }
            if (plannersTable(owner))
                continue;
            return QStringLiteral("The damage lies on page %1, a page of the entries of the table %2 (%3).")
                .arg(page)
                .arg(owner, finding);
        }
        const BookPages::Kind kind = pages.kindOf(page);
        if (kind != BookPages::Kind::TableLeaf && kind != BookPages::Kind::TableInterior)
            continue;
        const QStringList tables = tablesLacking(db, pages, page, entries);
        // Every row the page holds is read from its table: nothing hidden.
        if (tables.isEmpty())
            continue;
        return QStringLiteral("Page %1 holds entries that no table reaches any more (%2): entries of the table %3 "
                              "are hidden by the damage.")
            .arg(page)
            .arg(finding, tables.join(QStringLiteral(" or ")));
    }
    return QString();
}

// The entries an index holds that are not among its table's rows as read
// from the table's own pages: rows the damage hides. -1 where the index
// cannot be read whole (its own damage).
qint64 hiddenRows(QSqlDatabase db, const QString &indexSchema, const QString &table, const QString &index,
                  const QString &rowsSchema, bool rowIds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql
        = rowIds ? QStringLiteral("SELECT COUNT(*) FROM %1.%2 AS o INDEXED BY %3 WHERE NOT EXISTS "
                                  "(SELECT 1 FROM %4.%2 AS n NOT INDEXED WHERE n.rowid = o.rowid)")
                       .arg(indexSchema, quotedIdentifier(table), quotedIdentifier(index), rowsSchema)
                 : QStringLiteral("SELECT (SELECT COUNT(*) FROM %1.%2 INDEXED BY %3) - (SELECT COUNT(*) FROM %4.%2)")
                       .arg(indexSchema, quotedIdentifier(table), quotedIdentifier(index), rowsSchema);
    if (!q.exec(sql) || !q.next())
        return -1;
    return std::max<qint64>(0, q.value(0).toLongLong());
}

// Every entry of each sound index of the table is among the rows copied;
// the reason where one is not.
QString rowsMissingFromCopy(QSqlDatabase db, const QString &table, bool rowIds, const QSet<QString> &damagedIndexes)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT name FROM pragma_index_list(?, 'old') WHERE partial = 0")))
        return QString();
    q.addBindValue(table);
    if (!q.exec())
        return QString();
    QStringList indexes;
    while (q.next())
        indexes << q.value(0).toString();
    q.finish();
    for (const QString &index : std::as_const(indexes)) {
        if (damagedIndexes.contains(index))
            continue;
        const qint64 hidden = hiddenRows(db, QStringLiteral("old"), table, index, QStringLiteral("main"), rowIds);
        if (hidden > 0) {
            return QStringLiteral("The table %1 gives fewer entries than its index %2 holds: %3 of them cannot be "
                                  "read from the table's own pages, which the damage hides.")
                .arg(table, index)
                .arg(hidden);
        }
    }
    return QString();
}

// The planner's figures of the book, kept as they were; made again from
// the rows where they cannot be read.
bool keepPlannersFigures(QSqlQuery &q, const QStringList &statTables, QString *error)
{
    // SQLite makes its own tables: an ANALYZE of a table of nothing makes
    // them, and dropping that table takes its figures.
    if (!q.exec(QStringLiteral("CREATE TABLE main.orviq_figures_seed(x)"))
        || !q.exec(QStringLiteral("ANALYZE main.orviq_figures_seed"))
        || !q.exec(QStringLiteral("DROP TABLE main.orviq_figures_seed"))) {
        *error = q.lastError().text();
        return false;
    }
    bool kept = true;
    for (const QString &table : statTables) {
        if (!q.prepare(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = ?")))
            return false;
        q.addBindValue(table);
        if (!q.exec() || !q.next())
            continue; // figures this SQLite does not keep
        q.finish();
        kept = kept && q.exec(QStringLiteral("DELETE FROM main.%1").arg(quotedIdentifier(table)))
               && q.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM old.%1").arg(quotedIdentifier(table)));
    }
    if (kept)
        return true;
    for (const QString &table : statTables)
        q.exec(QStringLiteral("DELETE FROM main.%1").arg(quotedIdentifier(table)));
    if (!q.exec(QStringLiteral("ANALYZE main"))) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

QString uniquePath(const QString &wanted)
{
    QString path = wanted;
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = wanted.chopped(3) + QStringLiteral("_%1.db").arg(i);
    return path;
}

} // namespace

QString beforeMendPath(const QString &database)
{
    return uniquePath(database + QStringLiteral(".before_mend_") + backupTimestamp() + QStringLiteral(".db"));
}

bool roomBesideBook(const QString &database, qint64 needed, BookMend *mend)
{
    const qint64 free = freeBytesAt(database);
    if (free < 0 || free >= needed)
        return true;
    mend->outcome = BookMend::Outcome::NoRoom;
    mend->folder = QFileInfo(database).absolutePath();
    mend->roomNeeded = needed;
    mend->roomFree = free;
    return false;
}

bool keepBookBeforeMend(const QString &database, BookMend *mend, bool mendedInPlace)
{
    const QString kept = beforeMendPath(database);
    QString why;
    if (!mendedInPlace && FileWriter::linkFile(database, kept, &why)) {
        mend->keptFile = kept;
        return true;
    }
    // A whole copy, where the disk has room: the damaged file as it is, no
    // check of it as books.
    if (!roomBesideBook(database, QFileInfo(database).size() + 1024 * 1024, mend))
        return false;
    if (!FileWriter::copyFile(database, kept, &why)) {
        mend->outcome = BookMend::Outcome::Failed;
        mend->reason = QStringLiteral("The books could not be kept as they were before the mend: %1").arg(why);
        return false;
    }
    mend->keptFile = kept;
    return true;
}

bool makeBookAgainFromRows(const QString &source, const QString &target, BookMend *mend)
{
    QByteArray header;
    {
        QFile file(source);
        if (file.open(QIODevice::ReadOnly))
            header = file.read(100);
    }
    QString *error = &mend->reason;
    const auto rowsDamaged = [mend](const QString &why) {
        mend->outcome = BookMend::Outcome::RowsDamaged;
        mend->reason = why;
        return false;
    };
    const QString name = QStringLiteral("orviq_rebuild_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(target);
        QSqlQuery q(db);
        const auto run = [&q, error](const QString &sql) {
            if (q.exec(sql))
                return true;
            *error = q.lastError().text();
            return false;
        };
        const auto value = [&q, error](const QString &sql, QVariant *out) {
            if (q.exec(sql) && q.next()) {
                *out = q.value(0);
                q.finish();
                return true;
            }
            *error = q.lastError().text();
            return false;
        };
        QVariant pageSize, autoVacuum, userVersion, applicationId;
        QList<SchemaPart> entries;
        // The new file is only a temporary until it is whole: no journal
        // of its own to leave behind, and its bytes synced once at the end.
        ok = db.open() && run(QStringLiteral("PRAGMA journal_mode = OFF"))
             && run(QStringLiteral("PRAGMA synchronous = OFF"))
             && run(QStringLiteral("PRAGMA encoding = '%1'").arg(encodingOf(header)));
        if (ok) {
            ok = q.prepare(QStringLiteral("ATTACH DATABASE ? AS old"));
            q.addBindValue(source);
            ok = ok && q.exec();
            if (!ok)
                *error = q.lastError().text();
        }
        ok = ok && value(QStringLiteral("PRAGMA old.page_size"), &pageSize)
             && value(QStringLiteral("PRAGMA old.auto_vacuum"), &autoVacuum)
             && value(QStringLiteral("PRAGMA old.user_version"), &userVersion)
             && value(QStringLiteral("PRAGMA old.application_id"), &applicationId)
             && run(QStringLiteral("PRAGMA main.page_size = %1").arg(pageSize.toInt()))
             && run(QStringLiteral("PRAGMA main.auto_vacuum = %1").arg(autoVacuum.toInt()));
        if (ok && run(QStringLiteral("SELECT type, name, tbl_name, sql FROM old.sqlite_master WHERE sql IS NOT NULL "
                                     "ORDER BY rowid"))) {
            while (q.next())
                entries.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString()});
            ok = !q.lastError().isValid();
            if (!ok)
                *error = q.lastError().text();
            q.finish();
        }
        // Where the damage lies, before anything is read for the new file:
        // on a page of a table's rows it is damage no mend makes good.
        QSet<QString> damagedIndexes;
        if (ok) {
            QStringList findings;
            ok = checkLines(q, QStringLiteral("PRAGMA old.quick_check(1000)"), &findings, error);
            const QString rows = ok ? damageToRows(db, source, findings, entries, &damagedIndexes) : QString();
            if (!rows.isEmpty())
                ok = rowsDamaged(rows);
        }
        ok = ok && db.transaction();
        // The tables, then their rows, then what is made from the rows.
        QStringList tables;
        QStringList statTables;
        for (const SchemaPart &entry : std::as_const(entries)) {
            if (!ok || entry.type != QLatin1String("table"))
                continue;
            if (entry.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
                *error = QStringLiteral("The table %1 is a virtual table, which Orvi-Q cannot make again.").arg(entry.name);
                ok = false;
                break;
            }
            if (entry.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
                // SQLite makes its own tables; the planner's figures are
                // kept once the rows are there.
                if (plannersTable(entry.name))
                    statTables << entry.name;
                continue;
            }
            ok = run(entry.sql);
            tables << entry.name;
        }
        for (const QString &table : std::as_const(tables)) {
            if (!ok)
                break;
            const auto definition = std::find_if(entries.cbegin(), entries.cend(),
                                                 [&table](const SchemaPart &e) { return e.name == table; });
            const QString copy = copyRowsSql(db, table, definition->sql, error);
            if (copy.isEmpty() || !q.exec(copy)) {
                if (!copy.isEmpty()) {
                    const QString code = q.lastError().nativeErrorCode();
                    const QString why = QStringLiteral("The rows of the table %1 cannot be read whole:\n%2")
                                            .arg(table, q.lastError().text());
                    // SQLITE_CORRUPT and SQLITE_NOTADB: the table's pages.
                    if (code == QLatin1String("11") || code == QLatin1String("26"))
                        rowsDamaged(why);
                    else
                        *error = why;
                }
                ok = false;
                break;
            }
            // Every entry of each sound index is among the rows read.
            const QString missing = rowsMissingFromCopy(db, table, !withoutRowId(definition->sql), damagedIndexes);
            if (!missing.isEmpty())
                ok = rowsDamaged(missing);
        }
        if (ok && std::any_of(entries.cbegin(), entries.cend(), [](const SchemaPart &e) {
                return e.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0;
            })) {
            ok = run(QStringLiteral("DELETE FROM main.sqlite_sequence"))
                 && run(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT name, seq FROM "
                                       "old.sqlite_sequence"));
            if (!ok) {
                if (q.lastError().nativeErrorCode() == QLatin1String("11"))
                    rowsDamaged(QStringLiteral("The rows of the table sqlite_sequence cannot be read whole:\n")
                                + q.lastError().text());
                else
                    *error = QStringLiteral("The rows of the table sqlite_sequence cannot be read whole:\n") + *error;
            }
        }
        for (const SchemaPart &entry : std::as_const(entries)) {
            if (ok && entry.type != QLatin1String("table"))
                ok = run(entry.sql);
        }
        if (ok && !statTables.isEmpty())
            ok = keepPlannersFigures(q, statTables, error);
        ok = ok && run(QStringLiteral("PRAGMA main.user_version = %1").arg(userVersion.toLongLong()))
             && run(QStringLiteral("PRAGMA main.application_id = %1").arg(applicationId.toLongLong()));
        if (ok && !db.commit()) {
            *error = db.lastError().text();
            ok = false;
        }
        if (!ok && db.isOpen())
            db.rollback();
        q.finish();
        if (db.isOpen())
            q.exec(QStringLiteral("DETACH DATABASE old"));
        if (ok) {
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == QLatin1String("ok")) {
                q.finish();
            } else {
                q.finish();
                *error = QStringLiteral("The books made again from their rows failed their check.");
                ok = false;
            }
        }
        // The book's own mode of journal, kept in its header.
        if (ok && header.size() > 18 && header.at(18) == 2)
            ok = run(QStringLiteral("PRAGMA journal_mode = WAL"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (ok)
        mend->outcome = BookMend::Outcome::Mended;
    else if (mend->outcome == BookMend::Outcome::Mended)
        mend->outcome = BookMend::Outcome::Failed;
    return ok;
}

namespace {

// The row numbers a problem line names for the index ("row 12 missing
// from index idx_x").
QList<qint64> rowsNamedFor(const QString &index, const QStringList &problems)
{
    QList<qint64> rows;
    static const QRegularExpression missing(QStringLiteral("^row (\\d+) missing from index (\\S+)$"));
    for (const QString &problem : problems) {
        const QRegularExpressionMatch m = missing.match(problem.trimmed());
        if (m.hasMatch() && m.captured(2) == index)
            rows << m.captured(1).toLongLong();
    }
    return rows;
}

// The rows whose stored values the index holds otherwise: the table's rows
// read from its own pages against the index's entries, where the index
// holds plain columns.
QList<qint64> rowsDisagreeing(QSqlDatabase db, const QString &table, const QString &index)
{
    QList<qint64> rows;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT cid, name FROM pragma_index_xinfo(?) WHERE key = 1")))
        return rows;
    q.addBindValue(index);
    if (!q.exec())
        return rows;
    QStringList columns;
    while (q.next()) {
        if (q.value(0).toInt() < 0)
            return rows; // an expression: the check's own lines name the rows
        columns << quotedIdentifier(q.value(1).toString());
    }
    q.finish();
    if (columns.isEmpty())
        return rows;
    const QString list = columns.join(QStringLiteral(", "));
    if (!q.exec(QStringLiteral("SELECT rowid FROM (SELECT %1, rowid FROM %2 NOT INDEXED EXCEPT SELECT %1, rowid "
                               "FROM %2 INDEXED BY %3) LIMIT 100")
                    .arg(list, quotedIdentifier(table), quotedIdentifier(index))))
        return rows;
    while (q.next())
        rows << q.value(0).toLongLong();
    return rows;
}

} // namespace

BookMend rebuildDisagreeingIndexes(QSqlDatabase db, const QString &path, const QStringList &indexes,
                                   const QStringList &problems)
{
    BookMend mend;
    QHash<QString, QString> tableOf;
    QSqlQuery q(db);
    for (const QString &index : indexes) {
        if (!q.prepare(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?")))
            return mend;
        q.addBindValue(index);
        if (!q.exec() || !q.next()) {
            mend.reason = QStringLiteral("The index %1 is not in the books.").arg(index);
            return mend;
        }
        tableOf.insert(index, q.value(0).toString());
        q.finish();
    }
    // An entry of the index without its row means rows the damage hides:
    // making the index again would drop the only trace of them.
    QList<QPair<QString, QList<qint64>>> disagreeing;
    for (const QString &index : indexes) {
        const QString table = tableOf.value(index);
        const qint64 hidden = hiddenRows(db, QStringLiteral("main"), table, index, QStringLiteral("main"), true);
        if (hidden > 0) {
            mend.outcome = BookMend::Outcome::RowsDamaged;
            mend.reason = QStringLiteral("The index %1 holds %2 entries that the table %3 does not give: the damage "
                                         "hides entries of the table.")
                              .arg(index)
                              .arg(hidden)
                              .arg(table);
            return mend;
        }
        QList<qint64> rows = rowsNamedFor(index, problems) + rowsDisagreeing(db, table, index);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        disagreeing.append({table, rows});
    }
    // The book as it is kept first: the file alone holds every save once
    // its log is written back.
    if (!writeBackLog(db)) {
        mend.reason = QStringLiteral("The books' log could not be written into their file.");
        return mend;
    }
    if (!keepBookBeforeMend(path, &mend, true))
        return mend;
    // Nothing mended: nothing kept beside the book.
    const auto unkept = [&mend](const QString &why) {
        mend.reason = why;
        QFile::remove(mend.keptFile);
        mend.keptFile.clear();
        return mend;
    };
    QString why;
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Index mend"));
    for (const QString &index : indexes) {
        // An index is only a copy of its table's columns: made again from
        // the rows, it loses nothing.
        if (!transaction.begun() || !q.exec(QStringLiteral("REINDEX %1").arg(quotedIdentifier(index))))
            return unkept(transaction.begun() ? q.lastError().text() : transaction.beginError());
    }
    if (!transaction.commit(&why))
        return unkept(why);
    mend.outcome = BookMend::Outcome::Mended;
    for (const auto &[table, rows] : std::as_const(disagreeing)) {
        if (!mend.tables.contains(table))
            mend.tables << table;
        mend.entries += entriesOf(db, table, rows);
    }
    mend.entries.removeDuplicates();
    return mend;
}

QString booksMendedText(const BookMend &mend, bool closing)
{
    QString text = QStringLiteral("Part of the books' file outside their entries (an index) was damaged. Orvi-Q made "
                                  "the books again from their entries and checked each against the books' indexes: "
                                  "nothing saved was lost.\n\nThe file as it was is kept beside the books:\n")
                   + QDir::toNativeSeparators(mend.keptFile);
    if (closing)
        text += QStringLiteral("\n\nOrvi-Q closes now: start it again to go on working.");
    return text + QStringLiteral("\n\nA damaged file can be the first sign of a failing disk: take a backup to "
                                 "another disk soon.");
}

QString indexesMendedText(const BookMend &mend)
{
    QString text = QStringLiteral("An index of the books disagreed with entries of the table %1: the entries as "
                                  "stored differ from what the index held of them.\n\n")
                       .arg(mend.tables.join(QStringLiteral(", ")));
    if (!mend.entries.isEmpty())
        text += QStringLiteral("The entries:\n") + mend.entries.mid(0, 20).join(QLatin1Char('\n'))
                + (mend.entries.size() > 20 ? QStringLiteral("\n... and %1 more").arg(mend.entries.size() - 20)
                                            : QString())
                + QStringLiteral("\n\n");
    return text
           + QStringLiteral("The entries were kept as they are stored, and the index was made again from them. "
                            "Compare them with your papers: a failing disk can change a stored figure.\n\nThe "
                            "file as it was is kept beside the books:\n")
           + QDir::toNativeSeparators(mend.keptFile)
           + QStringLiteral("\n\nA damaged file can be the first sign of a failing disk: take a backup to another "
                            "disk soon.");
}

QString notMendedText(const QString &path, const QString &problems, const BookMend &mend)
{
    switch (mend.outcome) {
    case BookMend::Outcome::NoRoom:
        return QStringLiteral("Part of the books' file outside their entries is damaged. Orvi-Q can mend the books "
                              "with nothing lost once there is room: it needs about %1 MB of free space in the "
                              "books' folder, and %2 MB are free there:\n%3\n\nFree that room (move other files "
                              "off that disk), then start Orvi-Q again. Nothing was changed.\n\nDatabase file:\n%4"
                              "\n\nProblem found:\n%5")
            .arg(megabytesText(mend.roomNeeded), megabytesText(mend.roomFree),
                 QDir::toNativeSeparators(mend.folder), QDir::toNativeSeparators(path), problems);
    case BookMend::Outcome::RowsDamaged:
        return damagedBookText(path, problems)
               + QStringLiteral("\n\nOrvi-Q did not mend it, as it cannot prove that every entry would be kept; "
                                "nothing was changed:\n")
               + mend.reason;
    default:
        return damagedBookText(path, problems)
               + QStringLiteral("\n\nOrvi-Q could not make the books again from their rows (nothing was changed):\n")
               + mend.reason;
    }
}
