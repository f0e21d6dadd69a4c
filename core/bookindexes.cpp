/*
 * Compares the book's SQLite schema with the declared indexes and brings the book in line with
 * them. The declarations sit in one process-wide store, to be filled before anything else is
 * called. plan reads the schema and its columns and picks what to make and what to drop; carryOut
 * then runs those statements in a transaction. A plan names indexes by their place in the declared
 * list, so that list must stay the same between the two calls. Definitions are compared as text,
 * so even a changed space within a declaration has its index made anew.
 */
#include "bookindexes.h"

#include "schema.h"
#include "transaction.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace {

// SQLite's automatic indexes for UNIQUE and PRIMARY KEY come back too, with a NULL sql that reads
// as an empty text. They cannot be dropped by a statement, so plan passes over indexes without a
// definition.
const char kSchemaSql[] = "SELECT type, name, tbl_name, sql FROM sqlite_master "
                          "WHERE type IN ('table', 'index', 'trigger')";

// The program's former notes of the parts it kept: each row's "parts"
// names them.
const QString kNotesTable = QStringLiteral("kept_figures");
const char kNotesSql[] = "SELECT parts FROM kept_figures";

struct Declared
{
    QList<BookIndex> indexes;
    QHash<QString, QStringList> former; // name (lower case) -> definitions
};

Declared &declaredParts()
{
    // Made at the first call, so it is ready whatever order the program's other statics are set up
    // in.
    static Declared d;
    return d;
}

enum class PartType { Table, Index, Trigger, Unknown };

// A statement the pattern does not match leaves the type Unknown and the name empty.
struct Part
{
    PartType type = PartType::Unknown;
    QString name;
    QString on; // an index's or trigger's table
};

// The type, name and table of a CREATE statement as the indexes write them.
Part partOf(const QString &sql)
{
    // The name is the first word after the kind: an IF NOT EXISTS would be read as a part named
    // "IF", so declarations leave it out. For "CREATE INDEX a ON sales(day)" the captures are
    // INDEX, a and sales.
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(TABLE|INDEX|TRIGGER|VIRTUAL\\s+TABLE)\\s+(\\w+)"
                       "(?:.*?\\bON\\s+(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = create.match(sql);
    Part part;
    if (!m.hasMatch())
        return part;
    const QString kind = m.captured(1).toUpper();
    part.type = kind == QLatin1String("INDEX")     ? PartType::Index
                : kind == QLatin1String("TRIGGER") ? PartType::Trigger
                                                   : PartType::Table;
    part.name = m.captured(2);
    // A table's definition can hold ON as well, as in "ON DELETE CASCADE", and DELETE would then
    // pass for a table's name.
    if (part.type != PartType::Table)
        part.on = m.captured(3);
    return part;
}

// SQLite stores a CREATE statement without its leading blanks.
QString storedForm(const QString &sql)
{
    // Only the front is trimmed; the rest must match the stored text to the letter, case and inner
    // blanks included.
    qsizetype start = 0;
    while (start < sql.size() && sql.at(start).isSpace())
        ++start;
    return sql.mid(start);
}

struct SchemaRow
{
    QString type;
    QString on;
    QString sql;
};

struct BookSchema
{
    // Stays false on any failure, so that a schema that could not be read is not taken for a book
    // without tables.
    bool read = false;
    QList<SchemaPart> parts;
    QHash<QString, SchemaRow> objects; // by name, lower case
    QHash<QString, QSet<QString>> columns; // table (lower case) -> columns (lower case)

    bool hasTable(const QString &table) const
    {
        const auto it = objects.constFind(table.toLower());
        // Indexes and triggers share this map with the tables, so finding the name is not enough.
        return it != objects.constEnd() && it->type == QLatin1String("table");
    }
};

BookSchema readSchema(const QSqlDatabase &db)
{
    BookSchema schema;
    if (!db.isValid() || !db.isOpen())
        return schema;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(kSchemaSql)))
        return schema;
    while (q.next()) {
        const SchemaPart part{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString()};
        schema.parts << part;
        schema.objects.insert(part.name.toLower(), {part.type, part.table.toLower(), part.sql});
    }
    // next() also returns false on an error. Without this check a half-read schema would pass for
    // a whole one, and its unread indexes for missing ones.
    if (q.lastError().isValid())
        return schema;
    schema.read = true;
    return schema;
}

// The columns of the tables the indexes follow, each table read once.
bool readColumns(const QSqlDatabase &db, BookSchema *schema, const QStringList &tables)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)")))
        return false;
    for (const QString &table : tables) {
        const QString key = table.toLower();
        // Several indexes may follow one table, so the list can repeat names. A table the book
        // lacks gets no entry; applies tests for the table before it looks at columns.
        if (schema->columns.contains(key) || !schema->hasTable(key))
            continue;
        q.addBindValue(table);
        if (!q.exec())
            return false;
        QSet<QString> names;
        while (q.next())
            names.insert(q.value(0).toString().trimmed().toLower());
        schema->columns.insert(key, names);
    }
    return true;
}

// Names are held in lower case, as BookSchema keys them.
struct Follow
{
    QString table;
    QStringList columns;
};

QList<Follow> followsOf(const BookIndex &index)
{
    // "sales(id, day)" asks for the table and both columns; "sales" alone asks for the table only.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\w+)\\s*(?:\\((.*)\\))?\\s*$"));
    QList<Follow> out;
    for (const QString &text : index.follows) {
        const QRegularExpressionMatch m = pattern.match(text);
        if (!m.hasMatch())
            continue;
        Follow f;
        f.table = m.captured(1).toLower();
        for (const QString &column : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            f.columns << column.trimmed().toLower();
        out << f;
    }
    return out;
}

// An index is left out where the book lacks something it follows: its CREATE would fail there and
// stop the whole plan. An index that follows nothing applies to any book.
bool applies(const BookSchema &schema, const BookIndex &index)
{
    for (const Follow &f : followsOf(index)) {
        if (!schema.hasTable(f.table))
            return false;
        const QSet<QString> columns = schema.columns.value(f.table);
        for (const QString &column : f.columns) {
            if (!columns.contains(column))
                return false;
        }
    }
    return true;
}

// The name is matched in any letter case, the definition exactly; a difference in the definition
// makes plan list the index again.
bool heldIn(const BookSchema &schema, const BookIndex &index)
{
    const auto it = schema.objects.constFind(partOf(index.sql).name.toLower());
    return it != schema.objects.constEnd() && it->sql == storedForm(index.sql);
}

QString dropStatement(const QString &type, const QString &name)
{
    // IF EXISTS matters for the order of the drops: SQLite removes a table's indexes and triggers
    // with it, so a later drop of one of them finds nothing and must not fail.
    return QStringLiteral("DROP %1 IF EXISTS %2").arg(type.toUpper(), quotedIdentifier(name));
}

// Drops of a index's indexes that the book holds in another form. Only an
// index is dropped: another program's table under an index's name is left,
// and making the index then fails whole.
QStringList dropsOf(const BookSchema &schema, const BookIndex &index)
{
    const Part part = partOf(index.sql);
    const auto it = schema.objects.constFind(part.name.toLower());
    if (it != schema.objects.constEnd() && it->type == QLatin1String("index"))
        return {dropStatement(it->type, part.name)};
    return {};
}

// The columns (or expressions) of a CREATE INDEX, its table and its WHERE.
struct IndexShape
{
    QString table;
    QStringList columns;
    QString where;
};

// Splits the key list by counting parentheses, since an expression may hold commas of its own. "ON
// sales(day, COALESCE(a, b) DESC)" gives "day" and "COALESCE(a, b)": the inner comma stands at
// depth 2 and is kept.
IndexShape indexShape(const QString &sql)
{
    IndexShape shape;
    static const QRegularExpression on(QStringLiteral("\\bON\\s+(\\w+)\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = on.match(sql);
    if (!m.hasMatch())
        return shape;
    shape.table = m.captured(1);
    // Starts just past the opening parenthesis, hence a depth of 1. The closing one that brings it
    // to 0 ends the loop.
    qsizetype i = m.capturedEnd(0);
    int depth = 1;
    QString current;
    for (; i < sql.size() && depth > 0; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            break;
        if (c == QLatin1Char(',') && depth == 1) {
            shape.columns << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        shape.columns << current.trimmed();
    // A sort direction belongs to the index only; inside the CAST that indexBytes builds it would
    // be a syntax error.
    static const QRegularExpression order(QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
    for (QString &column : shape.columns)
        column.remove(order);
    static const QRegularExpression where(QStringLiteral("\\)\\s*WHERE\\s+(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    // The loop stopped on the closing parenthesis, which the pattern needs first; searching from
    // there passes over the parentheses within the keys.
    const QRegularExpressionMatch w = where.match(sql, i);
    if (w.hasMatch())
        shape.where = w.captured(1);
    return shape;
}

// What an index will take on the disk: its entries, counted, times the size of
// the first rows' keys, with the b-tree's room to spare.
qint64 indexBytes(const QSqlDatabase &db, const QString &sql)
{
    // A result of 0 means no estimate as well as no entries. Either way plan still lists the index
    // to be made.
    const IndexShape shape = indexShape(sql);
    if (shape.table.isEmpty() || shape.columns.isEmpty())
        return 0;
    const QString where = shape.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + shape.where;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(shape.table, where)) || !q.next())
        return 0;
    const qint64 entries = q.value(0).toLongLong();
    if (entries == 0)
        return 0;
    QStringList sizes;
    // The cast makes LENGTH count bytes, not characters. A NULL counts as 1, and each column adds
    // 1 more: the number 1250 is measured by its text, 4 bytes, and so gives 5.
    for (const QString &column : shape.columns)
        sizes << QStringLiteral("COALESCE(LENGTH(CAST(%1 AS BLOB)), 1) + 1").arg(column);
    // The limit stands in the inner query, so the average covers at most 256 rows and not the
    // whole table. If sampling fails, each entry is taken as 64 bytes.
    if (!q.exec(QStringLiteral("SELECT AVG(%1) FROM (SELECT %2 FROM %3%4 LIMIT 256)")
                    .arg(QStringLiteral("s"), sizes.join(QStringLiteral(" + ")) + QStringLiteral(" AS s"),
                         shape.table, where))
        || !q.next())
        return entries * 64;
    // With 10000 entries averaging 18 bytes, a key comes to 30 and the index to 10000 * 30 * 1.15
    // = 345000 bytes.
    const double keyBytes = q.value(0).toDouble() + 12; // the row id and the cell's own bytes
    // The pages hold the keys with room to spare: on books of ten and twenty
    // years about 1.13 times the keys' bytes.
    return qint64(double(entries) * keyBytes * 1.15);
}

} // namespace

namespace BookIndexes {

void declare(const QList<BookIndex> &indexes)
{
    declaredParts().indexes = indexes;
}

const QList<BookIndex> &declared()
{
    return declaredParts().indexes;
}

void declareFormerParts(const QHash<QString, QStringList> &definitions)
{
    declaredParts().former = definitions;
}

// Works in three passes: the notes, then tables and indexes, then triggers, which need the full
// list of tables found. The result is cleared first and filled only after the notes are read, so
// it is empty when false is returned.
bool formerParts(const QSqlDatabase &db, const QList<SchemaPart> &parts, QSet<QString> *former)
{
    former->clear();
    const QHash<QString, QStringList> &definitions = declaredParts().former;
    // Both later passes skip these names, so an index that is declared again under a former name
    // is kept.
    QSet<QString> declaredNames;
    for (const BookIndex &index : declared())
        declaredNames.insert(partOf(index.sql).name.toLower());
    QSet<QString> named; // by the notes
    for (const SchemaPart &part : parts) {
        const QString name = part.name.toLower();
        // The notes are believed only when their own table has a definition the program gave it;
        // another program's table of that name is not read.
        if (name == kNotesTable && part.type == QLatin1String("table")
            && definitions.value(name).contains(part.sql)) {
            QSqlQuery notes(db);
            notes.setForwardOnly(true);
            if (!notes.exec(QString::fromLatin1(kNotesSql)))
                return false;
            while (notes.next()) {
                for (const QString &note : notes.value(0).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    named.insert(note.toLower());
            }
            if (notes.lastError().isValid())
                return false;
        }
    }
    // The program derived its tables under these names alone.
    const auto formerTableName = [&definitions](const QString &name) {
        const QStringList sqls = definitions.value(name);
        return std::any_of(sqls.cbegin(), sqls.cend(),
                           [](const QString &sql) { return partOf(sql).type == PartType::Table; });
    };
    QStringList tables;
    for (const SchemaPart &part : parts) {
        const QString name = part.name.toLower();
        const bool isTable = part.type == QLatin1String("table");
        if (declaredNames.contains(name) || (!isTable && part.type != QLatin1String("index")))
            continue;
        if (definitions.value(name).contains(part.sql)
            || (named.contains(name) && (!isTable || formerTableName(name)))) {
            former->insert(name);
            // Names from the book are put into a pattern below, where a special character in one
            // would change its meaning.
            if (isTable)
                tables << QRegularExpression::escape(name);
        }
    }
    // A trigger that writes to or reads a former table would fail every
    // write of its rows once the table is gone: it goes with the table.
    const QRegularExpression readsFormer(
        tables.isEmpty() ? QStringLiteral("(?!)") : QStringLiteral("\\b(?:%1)\\b").arg(tables.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption);
    // With no former table the pattern is "(?!)", which matches nothing; an empty list of names
    // would match nearly any trigger. The word boundaries keep "stock_sum" from being found in
    // "stock_summary".
    for (const SchemaPart &part : parts) {
        const QString name = part.name.toLower();
        if (part.type == QLatin1String("trigger") && !declaredNames.contains(name)
            && (named.contains(name) || readsFormer.match(part.sql).hasMatch()))
            former->insert(name);
    }
    return true;
}

bool storedAsDeclared(const SchemaPart &part)
{
    if (part.type != QLatin1String("index"))
        return false;
    for (const BookIndex &index : declared()) {
        // The first declared index of that name decides; a different definition under it gives
        // false.
        if (partOf(index.sql).name.compare(part.name, Qt::CaseInsensitive) == 0)
            return part.sql == storedForm(index.sql);
    }
    return false;
}

IndexPlan plan(const QSqlDatabase &db)
{
    // read turns true only at the very end, so each early return hands back a plan that carryOut
    // refuses.
    IndexPlan out;
    BookSchema schema = readSchema(db);
    if (!schema.read)
        return out;
    const QList<BookIndex> &indexes = declared();
    QStringList followed;
    for (const BookIndex &index : indexes) {
        for (const Follow &f : followsOf(index))
            followed << f.table;
    }
    // Has to come before applies, which would otherwise find no columns and leave out each index
    // that names one.
    if (!readColumns(db, &schema, followed))
        return out;

    // The former parts derived from the rows, where the book records them
    // as the program's own.
    QSet<QString> derived;
    if (!formerParts(db, schema.parts, &derived))
        return out;
    // The place in the list goes into the plan, not the index itself. Sizes are added up and the
    // largest kept: 3 MB and 5 MB give 8 MB needed and 5 MB for the largest.
    for (int i = 0; i < indexes.size(); ++i) {
        const BookIndex &index = indexes.at(i);
        if (!applies(schema, index) || heldIn(schema, index))
            continue;
        out.make << i;
        const qint64 bytes = indexBytes(db, index.sql);
        out.bytesNeeded += bytes;
        out.largestIndexBytes = std::max(out.largestIndexBytes, bytes);
    }

    QStringList triggers;
    QStringList tables;
    QStringList oldIndexes;
    for (auto it = schema.objects.constBegin(); it != schema.objects.constEnd(); ++it) {
        const QString &name = it.key();
        if (!derived.contains(name))
            continue;
        if (it->type == QLatin1String("trigger"))
            triggers << dropStatement(it->type, name);
        else if (it->type == QLatin1String("table"))
            tables << dropStatement(it->type, name);
        else if (it->type == QLatin1String("index") && !it->sql.isEmpty())
            oldIndexes << dropStatement(it->type, name);
    }
    // The hash gives its entries in no fixed order; sorting makes the same book yield the same
    // plan.
    std::sort(triggers.begin(), triggers.end());
    std::sort(tables.begin(), tables.end());
    std::sort(oldIndexes.begin(), oldIndexes.end());
    // Triggers go first, so that none is left naming a table already dropped.
    out.drop = triggers + tables + oldIndexes;
    out.read = true;
    return out;
}

// Neither begins nor ends a transaction. On failure the statements already run stay in the
// caller's transaction, which the caller has to roll back.
bool carryOutWithin(QSqlDatabase db, const IndexPlan &plan, QString *error,
                    const std::function<void(int done, int total)> &step)
{
    if (!plan.read) {
        if (error)
            *error = QStringLiteral("The book's schema could not be read.");
        return false;
    }
    const QList<BookIndex> &indexes = declared();
    const BookSchema schema = readSchema(db);
    QStringList statements = plan.drop;
    // An index held in another form is dropped right before it is made, since its name must be
    // free for the CREATE.
    for (int i : plan.make) {
        const BookIndex &index = indexes.at(i);
        statements << dropsOf(schema, index);
        statements << index.sql;
    }
    // Two planned drops and one index to replace make 4 statements: step gets 0 to 3 of 4 before
    // each, then 4 of 4 at the end.
    const int total = int(statements.size());
    QSqlQuery q(db);
    int done = 0;
    for (const QString &sql : std::as_const(statements)) {
        if (step)
            step(done, total);
        if (!q.exec(sql)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        ++done;
    }
    if (step)
        step(total, total);
    return true;
}

bool carryOut(QSqlDatabase db, const IndexPlan &plan, QString *error,
              const std::function<void(int done, int total)> &step)
{
    // Tested before nothingToDo, because a plan that was not read has empty lists too and would
    // pass for a finished one.
    if (!plan.read) {
        if (error)
            *error = QStringLiteral("The book's schema could not be read.");
        return false;
    }
    // A book already in line returns here without taking a write lock and without a call to step.
    if (plan.nothingToDo())
        return true;
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Book indexes"));
    if (!transaction.begun()) {
        if (error)
            *error = transaction.beginError();
        return false;
    }
    // Leaving without a commit lets the transaction object undo the statements run so far.
    if (!carryOutWithin(db, plan, error, step))
        return false;
    QString commitError;
    if (!transaction.commit(&commitError)) {
        if (error)
            *error = commitError;
        return false;
    }
    return true;
}

} // namespace BookIndexes
