#include "bookmend.h"

#include "bookfile/bookcheck.h"
#include "bookfile/booklog.h"
#include "bookfile/bookpages.h"
#include "bookfile/databasefiles.h"
#include "bookfile/savedvouchers.h"
#include "books/indexregistry.h"
#include "core/bookindexes.h"
#include "core/diskspace.h"
#include "core/filewriter.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

std::atomic<int> g_failingStep{int(BookMend::Step::None)};

bool failsForTest(BookMend::Step step)
{
    return step != BookMend::Step::None && g_failingStep.load() == int(step);
}

const QString kTestFailure = QStringLiteral("the step was made to fail");

bool withoutRowId(const QString &sql)
{
    static const QRegularExpression pattern(QStringLiteral("\\bWITHOUT\\s+ROWID\\s*;?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(sql).hasMatch();
}

bool isVirtual(const SchemaPart &entry)
{
    return entry.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
}

// SQLite's own tables: made by SQLite, never from their text.
bool sqlitesOwn(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// SQLite's own tables of the planner's figures: never rows of the books.
bool plannersTable(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_stat"), Qt::CaseInsensitive);
}

// The page a finding of the check lies on ("On tree page 12 cell 3: ...",
// "Page 40 is never used", "Fragmentation ... on page 7"); 0 where it names
// none.
quint32 pageOfFinding(const QString &line)
{
    static const QRegularExpression page(QStringLiteral("\\bpage (\\d+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = page.match(line);
    return m.hasMatch() ? m.captured(1).toUInt() : 0;
}

// A finding about the list of free pages, which holds no rows.
bool onFreeList(const QString &line)
{
    return line.startsWith(QLatin1String("Main freelist:"));
}

// The memory each file's pages are cached in while the book is made
// again: the rows are read for the copy, for each index made and for the
// checks, so a cache that holds them spares reading them again.
qint64 cacheKilobytes(qint64 bookBytes)
{
    return std::clamp<qint64>(bookBytes / 1024, 8 * 1024, 64 * 1024);
}

// The mend of one book into a new file, step by step; each step either
// does its work or ends the mend with the step and SQLite's words.
class MendRun
{
public:
    MendRun(const QString &source, const QString &target, BookMend *mend)
        : m_source(source)
        , m_target(target)
        , m_mend(mend)
    {
    }

    bool run()
    {
        return readHeader() && openNewFile() && readLayout() && checkBook() && placeDamage() && makeTables()
               && copyAndProveRows() && copySequence() && makeIndexes() && keepPlannersFigures()
               && writeSettings() && checkNewFile();
    }

private:
    bool failed(BookMend::Step step, const QString &error, const QString &table = QString())
    {
        m_mend->outcome = BookMend::Outcome::Failed;
        m_mend->cause = BookMend::Cause::StepFailed;
        m_mend->step = step;
        m_mend->error = error;
        if (!table.isEmpty())
            m_mend->table = table;
        return false;
    }
    bool failed(BookMend::Step step, const QSqlQuery &q, const QString &table = QString())
    {
        return failed(step, SqliteCode::words(q.lastError()), table);
    }
    bool refused(BookMend::Cause cause)
    {
        m_mend->outcome = BookMend::Outcome::RowsDamaged;
        m_mend->cause = cause;
        return false;
    }
    // A statement of the step, run; false ends the mend naming the step.
    bool exec(BookMend::Step step, QSqlQuery &q, const QString &sql, const QString &table = QString())
    {
        if (failsForTest(step))
            return failed(step, kTestFailure, table);
        return q.exec(sql) || failed(step, q, table);
    }
    QSqlDatabase db() const { return m_new->db(); }

    bool readHeader()
    {
        if (failsForTest(BookMend::Step::ReadHeader))
            return failed(BookMend::Step::ReadHeader, kTestFailure);
        m_header = readBookHeader(m_source);
        return m_header.whole() || failed(BookMend::Step::ReadHeader, m_header.problem);
    }

    bool openNewFile()
    {
        const auto step = BookMend::Step::OpenNewFile;
        m_new.emplace(m_target);
        if (!m_new->isOpen())
            return failed(step, SqliteCode::words(m_new->openError()));
        QSqlQuery q(db());
        static const char *const encodings[] = {"UTF-8", "UTF-8", "UTF-16le", "UTF-16be"};
        const QString cache = QString::number(-cacheKilobytes(m_header.fileSize));
        // The new file is only a temporary until it is whole: no journal
        // of its own to leave behind, and its bytes synced once at the end.
        if (!exec(step, q, QStringLiteral("PRAGMA journal_mode = OFF"))
            || !exec(step, q, QStringLiteral("PRAGMA synchronous = OFF"))
            || !exec(step, q, QStringLiteral("PRAGMA encoding = '%1'").arg(QLatin1String(encodings[m_header.encoding])))
            || !exec(step, q, QStringLiteral("PRAGMA main.cache_size = ") + cache))
            return false;
        if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS old")))
            return failed(step, q);
        q.addBindValue(m_source);
        if (!q.exec())
            return failed(step, q);
        if (!exec(step, q, QStringLiteral("PRAGMA old.cache_size = ") + cache))
            return false;
        QVariant pageSize, autoVacuum;
        if (!value(step, QStringLiteral("PRAGMA old.page_size"), &pageSize)
            || !value(step, QStringLiteral("PRAGMA old.auto_vacuum"), &autoVacuum)
            || !value(step, QStringLiteral("PRAGMA old.user_version"), &m_userVersion)
            || !value(step, QStringLiteral("PRAGMA old.application_id"), &m_applicationId))
            return false;
        return exec(step, q, QStringLiteral("PRAGMA main.page_size = %1").arg(pageSize.toInt()))
               && exec(step, q, QStringLiteral("PRAGMA main.auto_vacuum = %1").arg(autoVacuum.toInt()));
    }

    bool value(BookMend::Step step, const QString &sql, QVariant *out)
    {
        QSqlQuery q(db());
        if (!exec(step, q, sql))
            return false;
        if (!q.next())
            return failed(step, q.lastError().isValid() ? SqliteCode::words(q.lastError()) : QStringLiteral("no answer"));
        *out = q.value(0);
        return true;
    }

    // The book's parts in their order, and which of them the mend leaves
    // out: the program's recorded former parts, the tables a former virtual
    // table made with itself, and what belongs to a part left out.
    bool readLayout()
    {
        const auto step = BookMend::Step::ReadLayout;
        QSqlQuery q(db());
        if (!exec(step, q, QStringLiteral("SELECT type, name, tbl_name, sql FROM old.sqlite_master WHERE sql IS NOT "
                                          "NULL ORDER BY rowid")))
            return false;
        while (q.next())
            m_entries.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString()});
        if (q.lastError().isValid())
            return failed(step, q);
        q.finish();
        if (!exec(step, q, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'old' AND type = 'shadow'")))
            return false;
        QStringList shadows;
        while (q.next())
            shadows << q.value(0).toString();
        if (q.lastError().isValid())
            return failed(step, q);
        q.finish();
        // The former parts as the book records them, read on a connection
        // of its own to the book, where they are the only tables.
        declareBookParts();
        QSet<QString> former;
        {
            OwnConnection book(m_source, QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!book.isOpen())
                return failed(step, SqliteCode::words(book.openError()));
            if (!BookIndexes::formerParts(book.db(), m_entries, &former))
                return failed(step, QStringLiteral("the book's record of its former parts could not be read"));
        }
        for (const QString &name : std::as_const(former))
            m_leftOut.insert(name);
        for (const SchemaPart &entry : std::as_const(m_entries)) {
            if (isVirtual(entry) && m_leftOut.contains(entry.name.toLower())) {
                for (const QString &shadow : std::as_const(shadows)) {
                    if (shadow.startsWith(entry.name + QLatin1Char('_'), Qt::CaseInsensitive))
                        m_leftOut.insert(shadow.toLower());
                }
            }
        }
        for (const SchemaPart &entry : std::as_const(m_entries)) {
            if (entry.type != QLatin1String("table") && m_leftOut.contains(entry.table.toLower()))
                m_leftOut.insert(entry.name.toLower());
        }
        return true;
    }

    bool leftOut(const QString &name) const { return m_leftOut.contains(name.toLower()); }

    // SQLite's check of the book, every finding read: a check that stopped
    // at its most findings proves nothing of those beyond.
    bool checkBook()
    {
        const auto step = BookMend::Step::CheckBook;
        if (failsForTest(step))
            return failed(step, kTestFailure);
        const BookCheck check = ::checkBook(db(), CheckDepth::Quick, QStringLiteral("old"));
        if (check.outcome == BookCheck::Outcome::NotRun || check.outcome == BookCheck::Outcome::Stopped)
            return failed(step, SqliteCode::words(check.error));
        m_mend->findings = check.findings;
        if (!check.allRead) {
            m_mend->count = check.findings.size();
            m_mend->error = SqliteCode::words(check.error);
            return refused(BookMend::Cause::FindingsNotAllRead);
        }
        return true;
    }

    // Where the check's findings lie: on a page of a table's rows, or on a
    // page no tree reaches that holds rows some table lacks, they are damage
    // no mend makes good. The indexes whose pages hold a finding are made
    // again from the rows.
    bool placeDamage()
    {
        if (m_mend->findings.isEmpty())
            return true;
        const auto step = BookMend::Step::ReadPages;
        QHash<QString, quint32> roots{{QStringLiteral("sqlite_master"), 1}};
        QSqlQuery q(db());
        if (!exec(step, q, QStringLiteral("SELECT type, name, rootpage FROM old.sqlite_master WHERE rootpage > 0")))
            return false;
        while (q.next()) {
            roots.insert(q.value(1).toString(), q.value(2).toUInt());
            m_typeOf.insert(q.value(1).toString(), q.value(0).toString());
            m_rootOf.insert(q.value(1).toString(), q.value(2).toUInt());
        }
        if (q.lastError().isValid())
            return failed(step, q);
        q.finish();
        if (failsForTest(step) || !m_pages.open(m_source))
            return failed(step, QStringLiteral("the file's pages could not be read"));
        m_pages.readTrees(roots);
        QSet<quint32> looked;
        for (const QString &finding : std::as_const(m_mend->findings)) {
            if (onFreeList(finding)) {
                m_mend->freeListDamaged = true;
                continue;
            }
            const quint32 page = pageOfFinding(finding);
            if (page == 0 || looked.contains(page))
                continue;
            looked.insert(page);
            const QString owner = m_pages.ownerOf(page);
            if (!owner.isEmpty()) {
                if (m_typeOf.value(owner) == QLatin1String("index")) {
                    if (!m_mend->damagedIndexes.contains(owner))
                        m_mend->damagedIndexes << owner;
                    continue;
                }
                if (plannersTable(owner) || leftOut(owner))
                    continue;
                m_mend->table = owner;
                m_mend->page = page;
                m_mend->finding = finding;
                return refused(BookMend::Cause::DamageOnRows);
            }
            const BookPages::Kind kind = m_pages.kindOf(page);
            // A page the file does not give may hold rows: nothing is known.
            if (kind == BookPages::Kind::Unreadable)
                return failed(step, QStringLiteral("page %1 could not be read").arg(page));
            if (kind != BookPages::Kind::TableLeaf && kind != BookPages::Kind::TableInterior)
                continue;
            bool hides = false;
            QString whose;
            if (!rowsOfUnreachedPage(page, &hides, &whose))
                return false;
            if (!hides)
                continue;
            m_mend->page = page;
            m_mend->finding = finding;
            m_mend->table = whose;
            return refused(whose.isEmpty() ? BookMend::Cause::HiddenRowsUnowned : BookMend::Cause::HiddenRows);
        }
        return true;
    }

    struct TableShape
    {
        int columns = 0;
        bool read = false;
        bool interiorRoot = false;
        qint64 first = 0;
        qint64 last = 0;
    };

    // A table's columns, the kind of its first page and its first and last
    // row ids, read once.
    bool shapeOf(const SchemaPart &entry, TableShape *shape)
    {
        const auto found = m_shapes.constFind(entry.name);
        if (found != m_shapes.constEnd()) {
            *shape = *found;
            return true;
        }
        const auto step = BookMend::Step::LookUpRows;
        QSqlQuery q(db());
        if (failsForTest(step))
            return failed(step, kTestFailure, entry.name);
        if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?, 'old')")))
            return failed(step, q, entry.name);
        q.addBindValue(entry.name);
        if (!q.exec() || !q.next())
            return failed(step, q, entry.name);
        shape->columns = q.value(0).toInt();
        q.finish();
        if (!exec(step, q, QStringLiteral("SELECT MIN(rowid), MAX(rowid) FROM old.%1 NOT INDEXED").arg(quotedIdentifier(entry.name)),
                  entry.name))
            return false;
        if (!q.next())
            return failed(step, q, entry.name);
        shape->first = q.value(0).toLongLong();
        shape->last = q.value(1).toLongLong();
        shape->interiorRoot = m_pages.kindOf(m_rootOf.value(entry.name)) == BookPages::Kind::TableInterior;
        shape->read = true;
        m_shapes.insert(entry.name, *shape);
        return true;
    }

    // Whether the rows of a page no tree reaches are missing from a table,
    // and whose they are where one table alone can have lost them: one with
    // as many columns, lacking every row of the page, whose first page
    // reaches further pages and whose rows lie either side of them.
    bool rowsOfUnreachedPage(quint32 page, bool *hides, QString *whose)
    {
        bool whole = false;
        const QList<qint64> ids = m_pages.rowIdsOn(page, 64, &whole);
        // Rows that cannot be read cannot be found in any table.
        if (!whole) {
            *hides = true;
            return true;
        }
        if (ids.isEmpty())
            return true;
        const int columns = m_pages.columnsOfFirstRow(page);
        const auto [lowest, highest] = std::minmax_element(ids.cbegin(), ids.cend());
        QStringList marks;
        for (int i = 0; i < ids.size(); ++i)
            marks << QStringLiteral("?");
        QStringList owners;
        const auto step = BookMend::Step::LookUpRows;
        QSqlQuery lookup(db());
        for (const SchemaPart &entry : std::as_const(m_entries)) {
            if (entry.type != QLatin1String("table") || plannersTable(entry.name) || withoutRowId(entry.sql)
                || isVirtual(entry) || leftOut(entry.name))
                continue;
            TableShape shape;
            if (!shapeOf(entry, &shape))
                return false;
            // A row never has more columns than its table.
            if (columns > 0 && columns > shape.columns)
                continue;
            if (failsForTest(step))
                return failed(step, kTestFailure, entry.name);
            if (!lookup.prepare(QStringLiteral("SELECT COUNT(*) FROM old.%1 NOT INDEXED WHERE rowid IN (%2)")
                                    .arg(quotedIdentifier(entry.name), marks.join(QStringLiteral(", ")))))
                return failed(step, lookup, entry.name);
            for (const qint64 id : ids)
                lookup.addBindValue(id);
            if (!lookup.exec() || !lookup.next())
                return failed(step, lookup, entry.name);
            const qint64 held = lookup.value(0).toLongLong();
            lookup.finish();
            if (held == ids.size())
                continue;
            *hides = true;
            if (held == 0 && !sqlitesOwn(entry.name) && columns == shape.columns && shape.interiorRoot
                && shape.first < *lowest && *highest < shape.last)
                owners << entry.name;
        }
        if (owners.size() == 1)
            *whose = owners.first();
        return true;
    }

    bool makeTables()
    {
        const auto step = BookMend::Step::MakeTables;
        QSqlQuery q(db());
        if (!exec(step, q, QStringLiteral("BEGIN")))
            return false;
        for (const SchemaPart &entry : std::as_const(m_entries)) {
            if (entry.type != QLatin1String("table") || leftOut(entry.name))
                continue;
            if (isVirtual(entry)) {
                m_mend->outcome = BookMend::Outcome::Failed;
                m_mend->cause = BookMend::Cause::ForeignVirtualTable;
                m_mend->table = entry.name;
                return false;
            }
            if (sqlitesOwn(entry.name)) {
                // SQLite makes its own tables; the planner's figures are
                // kept once the rows are there.
                if (plannersTable(entry.name))
                    m_statTables << entry.name;
                continue;
            }
            if (!exec(step, q, entry.sql, entry.name))
                return false;
            m_tables << entry;
        }
        return exec(step, q, QStringLiteral("COMMIT"));
    }

    // The rows of each table copied from the book's own pages, each under
    // its own rowid, then every entry of each sound index found among them.
    bool copyAndProveRows()
    {
        for (const SchemaPart &table : std::as_const(m_tables)) {
            if (!copyRows(table) || !proveIndexes(table))
                return false;
        }
        return true;
    }

    bool copyRows(const SchemaPart &table)
    {
        const auto step = BookMend::Step::CopyRows;
        QSqlQuery q(db());
        if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?, 'old') WHERE hidden = 0")))
            return failed(step, q, table.name);
        q.addBindValue(table.name);
        if (!q.exec())
            return failed(step, q, table.name);
        QStringList columns;
        QSet<QString> lower;
        while (q.next()) {
            columns << quotedIdentifier(q.value(0).toString());
            lower.insert(q.value(0).toString().toLower());
        }
        if (q.lastError().isValid())
            return failed(step, q, table.name);
        q.finish();
        if (columns.isEmpty())
            return failed(step, QStringLiteral("its columns could not be read"), table.name);
        if (!withoutRowId(table.sql)) {
            for (const char *alias : {"rowid", "_rowid_", "oid"}) {
                if (!lower.contains(QLatin1String(alias))) {
                    columns.prepend(QLatin1String(alias));
                    break;
                }
            }
        }
        const QString list = columns.join(QStringLiteral(", "));
        if (failsForTest(step))
            return failed(step, kTestFailure, table.name);
        // Each table in a transaction of its own: a read that fails ends
        // only its own.
        if (!exec(step, q, QStringLiteral("BEGIN")))
            return false;
        if (!q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 NOT INDEXED")
                        .arg(quotedIdentifier(table.name), list))) {
            const QSqlError error = q.lastError();
            q.exec(QStringLiteral("ROLLBACK"));
            if (SqliteCode::isDamage(error)) {
                m_mend->table = table.name;
                m_mend->error = SqliteCode::words(error);
                return refused(BookMend::Cause::RowsUnreadable);
            }
            return failed(step, SqliteCode::words(error), table.name);
        }
        return exec(step, q, QStringLiteral("COMMIT"), table.name);
    }

    // The entries an index of the book holds that are not among its table's
    // rows copied: rows the damage hides. An index SQLite finds damaged as
    // it reads is damaged, whatever the check named.
    bool proveIndexes(const SchemaPart &table)
    {
        auto step = BookMend::Step::ReadIndexList;
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("SELECT name FROM pragma_index_list(?, 'old') WHERE partial = 0")))
            return failed(step, q, table.name);
        q.addBindValue(table.name);
        if (failsForTest(step) || !q.exec())
            return failsForTest(step) ? failed(step, kTestFailure, table.name) : failed(step, q, table.name);
        QStringList indexes;
        while (q.next())
            indexes << q.value(0).toString();
        if (q.lastError().isValid())
            return failed(step, q, table.name);
        q.finish();
        step = BookMend::Step::ProveIndex;
        const bool rowIds = !withoutRowId(table.sql);
        for (const QString &index : std::as_const(indexes)) {
            if (m_mend->damagedIndexes.contains(index))
                continue;
            const QString sql
                = rowIds ? QStringLiteral("SELECT COUNT(*) FROM old.%1 AS o INDEXED BY %2 WHERE NOT EXISTS "
                                          "(SELECT 1 FROM main.%1 AS n WHERE n.rowid = o.rowid)")
                               .arg(quotedIdentifier(table.name), quotedIdentifier(index))
                         : QStringLiteral("SELECT (SELECT COUNT(*) FROM old.%1 INDEXED BY %2) - (SELECT COUNT(*) "
                                          "FROM main.%1)")
                               .arg(quotedIdentifier(table.name), quotedIdentifier(index));
            if (failsForTest(step)) {
                m_mend->index = index;
                return failed(step, kTestFailure, table.name);
            }
            if (!q.exec(sql) || !q.next()) {
                const QSqlError error = q.lastError();
                q.finish();
                if (SqliteCode::isDamage(error)) {
                    m_mend->damagedIndexes << index;
                    continue;
                }
                m_mend->index = index;
                return failed(step, SqliteCode::words(error), table.name);
            }
            const qint64 hidden = q.value(0).toLongLong();
            q.finish();
            if (hidden > 0) {
                m_mend->table = table.name;
                m_mend->index = index;
                m_mend->count = hidden;
                return refused(BookMend::Cause::IndexHoldsMore);
            }
        }
        return true;
    }

    // The numbering of rows, for the tables made again.
    bool copySequence()
    {
        const auto step = BookMend::Step::CopySequence;
        QSqlQuery q(db());
        if (!exec(step, q, QStringLiteral("SELECT (SELECT COUNT(*) FROM old.sqlite_master WHERE name = "
                                          "'sqlite_sequence'), (SELECT COUNT(*) FROM main.sqlite_master WHERE name "
                                          "= 'sqlite_sequence')")))
            return false;
        if (!q.next())
            return failed(step, q);
        const bool inOld = q.value(0).toInt() > 0;
        const bool inNew = q.value(1).toInt() > 0;
        q.finish();
        if (!inOld || !inNew)
            return true;
        if (!exec(step, q, QStringLiteral("DELETE FROM main.sqlite_sequence")))
            return false;
        if (q.exec(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT name, seq FROM "
                                  "old.sqlite_sequence WHERE name IN (SELECT name FROM main.sqlite_master WHERE "
                                  "type = 'table')")))
            return true;
        if (SqliteCode::isDamage(q.lastError())) {
            m_mend->table = QStringLiteral("sqlite_sequence");
            m_mend->error = SqliteCode::words(q.lastError());
            return refused(BookMend::Cause::RowsUnreadable);
        }
        return failed(step, q);
    }

    bool makeIndexes()
    {
        const auto step = BookMend::Step::MakeIndexes;
        QSqlQuery q(db());
        if (!exec(step, q, QStringLiteral("BEGIN")))
            return false;
        for (const SchemaPart &entry : std::as_const(m_entries)) {
            if (entry.type != QLatin1String("table") && !leftOut(entry.name) && !exec(step, q, entry.sql, entry.name))
                return false;
        }
        return exec(step, q, QStringLiteral("COMMIT"));
    }

    // The planner's figures of the book, kept as they were; made again from
    // the rows where they cannot be read.
    bool keepPlannersFigures()
    {
        if (m_statTables.isEmpty())
            return true;
        const auto step = BookMend::Step::KeepFigures;
        QSqlQuery q(db());
        // SQLite makes its own tables: an ANALYZE of a table of nothing makes
        // them, and dropping that table takes its figures.
        if (!exec(step, q, QStringLiteral("CREATE TABLE main.orviq_figures_seed(x)"))
            || !exec(step, q, QStringLiteral("ANALYZE main.orviq_figures_seed"))
            || !exec(step, q, QStringLiteral("DROP TABLE main.orviq_figures_seed")))
            return false;
        bool kept = true;
        for (const QString &table : std::as_const(m_statTables)) {
            if (!q.prepare(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = ?")))
                return failed(step, q, table);
            q.addBindValue(table);
            if (!q.exec())
                return failed(step, q, table);
            const bool here = q.next();
            q.finish();
            if (!here)
                continue; // figures this SQLite does not keep
            kept = kept && q.exec(QStringLiteral("DELETE FROM main.%1").arg(quotedIdentifier(table)))
                   && q.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM old.%1 WHERE tbl IN (SELECT name FROM "
                                            "main.sqlite_master)")
                                 .arg(quotedIdentifier(table)));
        }
        if (kept)
            return true;
        for (const QString &table : std::as_const(m_statTables))
            q.exec(QStringLiteral("DELETE FROM main.%1").arg(quotedIdentifier(table)));
        return exec(step, q, QStringLiteral("ANALYZE main"));
    }

    bool writeSettings()
    {
        const auto step = BookMend::Step::WriteSettings;
        QSqlQuery q(db());
        return exec(step, q, QStringLiteral("PRAGMA main.user_version = %1").arg(m_userVersion.toLongLong()))
               && exec(step, q, QStringLiteral("PRAGMA main.application_id = %1").arg(m_applicationId.toLongLong()))
               && exec(step, q, QStringLiteral("DETACH DATABASE old"));
    }

    bool checkNewFile()
    {
        const auto step = BookMend::Step::CheckNewFile;
        if (failsForTest(step))
            return failed(step, kTestFailure);
        const BookCheck check = ::checkBook(db(), CheckDepth::Full);
        if (check.outcome == BookCheck::Outcome::NotRun)
            return failed(step, SqliteCode::words(check.error));
        if (check.outcome != BookCheck::Outcome::Whole)
            return failed(step, check.findings.value(0));
        // The book's own mode of journal, kept in its header.
        QSqlQuery q(db());
        return !m_header.writeAheadLog || exec(step, q, QStringLiteral("PRAGMA journal_mode = WAL"));
    }

    QString m_source;
    QString m_target;
    BookMend *m_mend;
    BookHeader m_header;
    std::optional<OwnConnection> m_new;
    QVariant m_userVersion;
    QVariant m_applicationId;
    QList<SchemaPart> m_entries;
    QSet<QString> m_leftOut;
    QList<SchemaPart> m_tables;
    QStringList m_statTables;
    QHash<QString, QString> m_typeOf;
    QHash<QString, quint32> m_rootOf;
    QHash<QString, TableShape> m_shapes;
    BookPages m_pages;
};

QString uniquePath(const QString &wanted)
{
    QString path = wanted;
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = wanted.chopped(3) + QStringLiteral("_%1.db").arg(i);
    return path;
}

// A mend not done keeps nothing beside the book; a kept file that cannot
// be removed stays named.
void removeKept(BookMend *mend)
{
    if (mend->keptFile.isEmpty())
        return;
    if (QFile::remove(mend->keptFile) || !QFileInfo::exists(mend->keptFile))
        mend->keptFile.clear();
}

} // namespace

void failMendStepForTest(BookMend::Step step)
{
    g_failingStep.store(int(step));
}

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
    mend->cause = BookMend::Cause::NoRoom;
    mend->folder = QFileInfo(database).absolutePath();
    mend->roomNeeded = needed;
    mend->roomFree = free;
    return false;
}

bool keepBookBeforeMend(const QString &database, BookMend *mend, bool mendedInPlace)
{
    const auto step = BookMend::Step::KeepBook;
    const QString kept = beforeMendPath(database);
    QString why;
    if (failsForTest(step)) {
        mend->outcome = BookMend::Outcome::Failed;
        mend->cause = BookMend::Cause::StepFailed;
        mend->step = step;
        mend->error = kTestFailure;
        return false;
    }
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
        mend->cause = BookMend::Cause::StepFailed;
        mend->step = step;
        mend->error = why;
        return false;
    }
    mend->keptFile = kept;
    return true;
}

bool mendIntoFile(const QString &source, const QString &target, BookMend *mend)
{
    MendRun run(source, target, mend);
    if (!run.run())
        return false;
    mend->outcome = BookMend::Outcome::Mended;
    mend->cause = BookMend::Cause::None;
    return true;
}

BookMend mendBookFromRows(const QString &database)
{
    BookMend mend;
    if (!QFileInfo(database).isFile()) {
        mend.cause = BookMend::Cause::StepFailed;
        mend.step = BookMend::Step::ReadHeader;
        mend.error = QStringLiteral("the file is not there");
        return mend;
    }
    // The new file beside the book takes about as much room as the book.
    if (!roomBesideBook(database, QFileInfo(database).size() + 4 * 1024 * 1024, &mend))
        return mend;
    QString why;
    if (failsForTest(BookMend::Step::CloseBooks) || !closeTheBooks(database, &why)) {
        mend.cause = BookMend::Cause::StepFailed;
        mend.step = BookMend::Step::CloseBooks;
        mend.error = why.isEmpty() ? kTestFailure : why;
        if (why.isEmpty())
            reopenDefaultConnection();
        return mend;
    }
    removeSideFiles(database);
    if (!keepBookBeforeMend(database, &mend, false)) {
        reopenDefaultConnection();
        return mend;
    }
    const auto produce = [&database, &mend](const QString &temporary, QString *error) {
        const bool made = mendIntoFile(database, temporary, &mend);
        if (!made)
            *error = mend.error;
        return made;
    };
    const auto putInPlace = [](const QString &path, QString *error) {
        if (failsForTest(BookMend::Step::PutInPlace)) {
            *error = kTestFailure;
            return false;
        }
        return lockNewBook(path, error);
    };
    if (!FileWriter::produceFile(database, produce, &why, putInPlace)) {
        // Nothing changed: the book is the file it was.
        if (mend.cause == BookMend::Cause::None || mend.outcome == BookMend::Outcome::Mended) {
            mend.outcome = BookMend::Outcome::Failed;
            mend.cause = BookMend::Cause::StepFailed;
            mend.step = BookMend::Step::PutInPlace;
            mend.error = why;
        }
        removeKept(&mend);
        reopenDefaultConnection();
        return mend;
    }
    return mend;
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
// holds plain columns (an expression's rows the check's own lines name).
bool rowsDisagreeing(QSqlDatabase db, const QString &table, const QString &index, QList<qint64> *rows, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT cid, name FROM pragma_index_xinfo(?) WHERE key = 1"))) {
        *error = SqliteCode::words(q.lastError());
        return false;
    }
    q.addBindValue(index);
    if (!q.exec()) {
        *error = SqliteCode::words(q.lastError());
        return false;
    }
    QStringList columns;
    bool expression = false;
    while (q.next()) {
        expression = expression || q.value(0).toInt() < 0;
        columns << quotedIdentifier(q.value(1).toString());
    }
    if (q.lastError().isValid()) {
        *error = SqliteCode::words(q.lastError());
        return false;
    }
    q.finish();
    if (expression || columns.isEmpty())
        return true;
    const QString list = columns.join(QStringLiteral(", "));
    if (!q.exec(QStringLiteral("SELECT rowid FROM (SELECT %1, rowid FROM %2 NOT INDEXED EXCEPT SELECT %1, rowid "
                               "FROM %2 INDEXED BY %3) LIMIT 100")
                    .arg(list, quotedIdentifier(table), quotedIdentifier(index)))) {
        *error = SqliteCode::words(q.lastError());
        return false;
    }
    while (q.next())
        *rows << q.value(0).toLongLong();
    if (q.lastError().isValid()) {
        *error = SqliteCode::words(q.lastError());
        return false;
    }
    return true;
}

} // namespace

BookMend mendDisagreeingIndexes(QSqlDatabase db, const QString &path, const QStringList &indexes,
                                const QStringList &problems)
{
    BookMend mend;
    const auto failed = [&mend](BookMend::Step step, const QString &error) {
        mend.outcome = BookMend::Outcome::Failed;
        mend.cause = BookMend::Cause::StepFailed;
        mend.step = step;
        mend.error = error;
        return mend;
    };
    QHash<QString, QString> tableOf;
    QSqlQuery q(db);
    for (const QString &index : indexes) {
        mend.index = index;
        if (!q.prepare(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?")))
            return failed(BookMend::Step::ReadLayout, SqliteCode::words(q.lastError()));
        q.addBindValue(index);
        if (!q.exec())
            return failed(BookMend::Step::ReadLayout, SqliteCode::words(q.lastError()));
        if (!q.next())
            return failed(BookMend::Step::ReadLayout,
                          q.lastError().isValid() ? SqliteCode::words(q.lastError()) : QStringLiteral("the index is not in the books"));
        tableOf.insert(index, q.value(0).toString());
        q.finish();
    }
    mend.index.clear();
    // An entry of the index without its row means rows the damage hides:
    // making the index again would drop the only trace of them.
    QList<QPair<QString, QList<qint64>>> disagreeing;
    for (const QString &index : indexes) {
        const QString table = tableOf.value(index);
        mend.table = table;
        mend.index = index;
        if (failsForTest(BookMend::Step::ProveIndex))
            return failed(BookMend::Step::ProveIndex, kTestFailure);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM main.%1 AS o INDEXED BY %2 WHERE NOT EXISTS (SELECT 1 FROM "
                                   "main.%1 AS n NOT INDEXED WHERE n.rowid = o.rowid)")
                        .arg(quotedIdentifier(table), quotedIdentifier(index)))
            || !q.next())
            return failed(BookMend::Step::ProveIndex, SqliteCode::words(q.lastError()));
        const qint64 hidden = q.value(0).toLongLong();
        q.finish();
        if (hidden > 0) {
            mend.outcome = BookMend::Outcome::RowsDamaged;
            mend.cause = BookMend::Cause::IndexHoldsMore;
            mend.count = hidden;
            return mend;
        }
        QList<qint64> rows = rowsNamedFor(index, problems);
        QString error;
        if (failsForTest(BookMend::Step::ReadEntries) || !rowsDisagreeing(db, table, index, &rows, &error))
            return failed(BookMend::Step::ReadEntries, error.isEmpty() ? kTestFailure : error);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        disagreeing.append({table, rows});
    }
    mend.table.clear();
    mend.index.clear();
    // The book as it is kept first: the file alone holds every save once
    // its log is written back.
    if (failsForTest(BookMend::Step::WriteBackLog) || !writeBackLog(db))
        return failed(BookMend::Step::WriteBackLog, QStringLiteral("the books' log could not be written into their file"));
    if (!keepBookBeforeMend(path, &mend, true))
        return mend;
    // Nothing mended: nothing kept beside the book.
    const auto unkept = [&mend, &failed](const QString &why) {
        failed(BookMend::Step::MakeIndexAgain, why);
        removeKept(&mend);
        return mend;
    };
    QString why;
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Index mend"));
    if (!transaction.begun())
        return unkept(transaction.beginError());
    for (const QString &index : indexes) {
        // An index is only a copy of its table's columns: made again from
        // the rows, it loses nothing.
        if (failsForTest(BookMend::Step::MakeIndexAgain))
            return unkept(kTestFailure);
        if (!q.exec(QStringLiteral("REINDEX %1").arg(quotedIdentifier(index))))
            return unkept(SqliteCode::words(q.lastError()));
    }
    if (!transaction.commit(&why))
        return unkept(why);
    mend.outcome = BookMend::Outcome::Mended;
    mend.cause = BookMend::Cause::None;
    for (const auto &[table, rows] : std::as_const(disagreeing)) {
        if (!mend.tables.contains(table))
            mend.tables << table;
        mend.entries += entriesOf(db, table, rows);
    }
    mend.entries.removeDuplicates();
    mend.damagedIndexes = indexes;
    return mend;
}
