/*
 * Keeps derived tables, indexes and triggers in an SQLite book in step with what the program
 * declares. plan() reads the book's schema and the notes in kept_figures and lists what to drop,
 * make or note; carryOut() does that in one transaction. compare() sets the answers of a figure's
 * two check queries side by side, and checkAndMark() has the figure made anew when they differ.
 * The declared figures and the record of those found ready are shared by the whole process;
 * ready() answers from that record and has a figure checked again once another connection has
 * written to the book.
 */
#include "keptfigures.h"

#include "schema.h"
#include "transaction.h"

#include <QCryptographicHash>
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

// One row for each figure: the hash tells whether its declaration has changed since it was made,
// and parts, names parted by blanks, lets plan() find what a figure no longer declared has left.
const char kNotesTableSql[] = "CREATE TABLE kept_figures (name TEXT PRIMARY KEY, version INTEGER NOT NULL, "
                              "hash TEXT NOT NULL, parts TEXT NOT NULL)";
const char kNotesSql[] = "SELECT name, version, hash, parts FROM kept_figures";
const char kNoteSql[] = "INSERT OR REPLACE INTO kept_figures (name, version, hash, parts) VALUES (?, ?, ?, ?)";
const char kForgetNoteSql[] = "DELETE FROM kept_figures WHERE name = ?";
const char kSchemaSql[] = "SELECT type, name, tbl_name, sql FROM sqlite_master "
                          "WHERE type IN ('table', 'index', 'trigger')";

const QString kNotesTable = QStringLiteral("kept_figures");

struct Declared
{
    QList<KeptFigure> figures;
    QStringList former;
    bool dropUndeclaredTriggers = true;
};

Declared &declaredParts()
{
    static Declared d;
    return d;
}

struct ReadyState
{
    qint64 dataVersion = -1;
};

// By figure name. An entry means the kept rows were found right or freshly made at that data
// version; without one, ready() says false.
QHash<QString, ReadyState> &readyFigures()
{
    static QHash<QString, ReadyState> ready;
    return ready;
}

std::function<void(const QString &)> &recheckElsewhere()
{
    static std::function<void(const QString &)> recheck;
    return recheck;
}

enum class PartType { Table, Index, Trigger, Unknown };

struct Part
{
    PartType type = PartType::Unknown;
    QString name;
    QString on; // an index's or trigger's table
};

// The type, name and table of a CREATE statement as the figures write them.
Part partOf(const QString &sql)
{
    // The name must follow the kind at once, in plain word characters: IF NOT EXISTS would give IF
    // as the name. CREATE UNIQUE INDEX by_title ON books(title) gives Index, by_title and books; a
    // statement that does not match gives Unknown and empty names.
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
    if (part.type != PartType::Table)
        part.on = m.captured(3);
    return part;
}

// SQLite stores a CREATE statement without its leading blanks.
QString storedForm(const QString &sql)
{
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

// read turns true only when the whole list came through, so that a broken read is not taken for a
// book without parts. columns stays empty until readColumns() fills it for chosen tables.
struct BookSchema
{
    bool read = false;
    QHash<QString, SchemaRow> objects; // by name, lower case
    QHash<QString, QSet<QString>> columns; // table (lower case) -> columns (lower case)

    bool hasTable(const QString &table) const
    {
        const auto it = objects.constFind(table.toLower());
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
        schema.objects.insert(q.value(1).toString().toLower(),
                              {q.value(0).toString(), q.value(2).toString().toLower(), q.value(3).toString()});
    }
    // next() gives false both at the end and on an error; only lastError() tells them apart.
    if (q.lastError().isValid())
        return schema;
    schema.read = true;
    return schema;
}

// The columns of the tables the figures follow, each table read once.
bool readColumns(const QSqlDatabase &db, BookSchema *schema, const QStringList &tables)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)")))
        return false;
    for (const QString &table : tables) {
        const QString key = table.toLower();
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

struct Follow
{
    QString table;
    QStringList columns;
};

// Splits a text such as books(title, author) into the table books and the columns title and
// author, in lower case as the schema's keys are; books alone names no columns. Texts of another
// form are passed over.
QList<Follow> followsOf(const KeptFigure &figure)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\w+)\\s*(?:\\((.*)\\))?\\s*$"));
    QList<Follow> out;
    for (const QString &text : figure.follows) {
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

// Tells whether the book has each table and column the figure follows. readColumns() must have run
// for these tables: without it, a named column counts as missing.
bool applies(const BookSchema &schema, const KeptFigure &figure)
{
    for (const Follow &f : followsOf(figure)) {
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

QStringList allStatements(const KeptFigure &figure)
{
    return figure.tables + figure.indexes + figure.triggers;
}

// The statements that make a figure. Its indexes come after the fill: built
// over the filled table they are packed full, where rows filled into an index
// leave its pages part empty.
QStringList madeInOrder(const KeptFigure &figure)
{
    return figure.tables + figure.fill + figure.indexes + figure.triggers;
}

// Compares the stored text with the declared one character by character, so even another blank
// inside a statement counts as not held. Whether the rows are right is not looked at.
bool heldIn(const BookSchema &schema, const KeptFigure &figure)
{
    for (const QString &sql : allStatements(figure)) {
        const Part part = partOf(sql);
        const auto it = schema.objects.constFind(part.name.toLower());
        if (it == schema.objects.constEnd() || it->sql != storedForm(sql))
            return false;
    }
    return true;
}

// IF EXISTS is needed because dropping a table takes its indexes and triggers along, so a later
// drop in the same list may find nothing.
QString dropStatement(const QString &type, const QString &name)
{
    return QStringLiteral("DROP %1 IF EXISTS \"%2\"").arg(type.toUpper(), QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
}

// Drops of a figure's parts that the book holds, triggers first. Only a
// part of the kind declared is the figure's: another program's table under
// an index's name is left, and making the index then fails whole.
QStringList dropsOf(const BookSchema &schema, const KeptFigure &figure)
{
    QStringList triggers;
    QStringList tables;
    QStringList indexes;
    for (const QStringList *declared : {&figure.tables, &figure.indexes, &figure.triggers}) {
        for (const QString &sql : *declared) {
            const Part part = partOf(sql);
            const auto it = schema.objects.constFind(part.name.toLower());
            if (it == schema.objects.constEnd())
                continue;
            if (part.type == PartType::Trigger && it->type == QLatin1String("trigger"))
                triggers << dropStatement(it->type, part.name);
            else if (part.type == PartType::Table && it->type == QLatin1String("table"))
                tables << dropStatement(it->type, part.name);
            else if (part.type == PartType::Index && it->type == QLatin1String("index"))
                indexes << dropStatement(it->type, part.name);
        }
    }
    return triggers + tables + indexes;
}

// The columns (or expressions) of a CREATE INDEX, its table and its WHERE.
struct IndexShape
{
    QString table;
    QStringList columns;
    QString where;
};

// CREATE INDEX i ON books(lower(title), year DESC) WHERE year > 0 gives the table books, the
// columns lower(title) and year, and the condition year > 0. Without a match for ON, a table and a
// bracket the shape stays empty, which indexBytes() answers with 0.
IndexShape indexShape(const QString &sql)
{
    IndexShape shape;
    static const QRegularExpression on(QStringLiteral("\\bON\\s+(\\w+)\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = on.match(sql);
    if (!m.hasMatch())
        return shape;
    shape.table = m.captured(1);
    qsizetype i = m.capturedEnd(0);
    // The bracket after the table's name is already read, so depth starts at 1; a comma parts
    // columns only there, not inside a call such as ifnull(a, b).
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
    static const QRegularExpression order(QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
    for (QString &column : shape.columns)
        column.remove(order);
    static const QRegularExpression where(QStringLiteral("\\)\\s*WHERE\\s+(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch w = where.match(sql, i);
    if (w.hasMatch())
        shape.where = w.captured(1);
    return shape;
}

// What an index will take on the disk: its entries, counted, times the size of
// the first rows' keys, with the b-tree's room to spare.
qint64 indexBytes(const QSqlDatabase &db, const QString &sql)
{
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
    // The cast makes LENGTH count bytes and not characters; a null counts as 1, and each column
    // gets one byte more.
    for (const QString &column : shape.columns)
        sizes << QStringLiteral("COALESCE(LENGTH(CAST(%1 AS BLOB)), 1) + 1").arg(column);
    // Given all texts in one call, arg() does not look for place marks inside them, so a percent
    // sign in an index expression stays as it is. If the sample cannot be read, 64 bytes an entry
    // are taken.
    if (!q.exec(QStringLiteral("SELECT AVG(%1) FROM (SELECT %2 FROM %3%4 LIMIT 256)")
                    .arg(QStringLiteral("s"), sizes.join(QStringLiteral(" + ")) + QStringLiteral(" AS s"),
                         shape.table, where))
        || !q.next())
        return entries * 64;
    // Example: 10000 entries with sampled keys of 28 bytes on average make 40 each, and 10000 * 40
    // * 1.5 gives 600000 bytes.
    const double keyBytes = q.value(0).toDouble() + 12; // the row id and the cell's own bytes
    return qint64(double(entries) * keyBytes * 1.5);
}

// Writes the figure's note through q, and does nothing once *ok is false: calls can follow one
// another, and q.lastError() still holds the first failure's reason.
void noteStatement(QSqlQuery &q, const KeptFigure &figure, bool *ok)
{
    if (!*ok)
        return;
    if (!q.prepare(QString::fromLatin1(kNoteSql))) {
        *ok = false;
        return;
    }
    q.addBindValue(figure.name);
    q.addBindValue(figure.version);
    q.addBindValue(figure.hash());
    q.addBindValue(figure.objectNames().join(QLatin1Char(' ')));
    *ok = q.exec();
}

} // namespace

namespace KeptFigures {

// SQLite changes this number when another connection has changed the database, not for writes on
// db itself. It can only be compared with numbers read on the same connection; -1 means it could
// not be read.
qint64 dataVersion(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// The version should come from before the check that found the figure right: a write by another
// connection in between then shows as a difference in ready(). A negative version is passed over.
void markReadyAsOf(const QString &name, qint64 version)
{
    if (version >= 0)
        readyFigures().insert(name, {version});
}

} // namespace KeptFigures

namespace {

void markReady(const QSqlDatabase &db, const QString &name)
{
    readyFigures().insert(name, {KeptFigures::dataVersion(db)});
}

} // namespace

QStringList KeptFigure::objectNames() const
{
    QStringList names;
    for (const QString &sql : allStatements(*this))
        names << partOf(sql).name;
    return names;
}

// Takes in the version, the statements and the check queries, so a changed check query also makes
// plan() build a figure with tables anew. The separators keep the lists ab, c and a, bc apart, and
// tell when a statement has moved from one list to another.
QString KeptFigure::hash() const
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::number(version));
    for (const QStringList *list : {&follows, &tables, &indexes, &fill, &triggers}) {
        h.addData(QByteArrayView("\x1e", 1));
        for (const QString &sql : *list) {
            h.addData(sql.toUtf8());
            h.addData(QByteArrayView("\x1f", 1));
        }
    }
    h.addData(check.kept.toUtf8());
    h.addData(check.rows.toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

namespace KeptFigures {

// Replaces the list, so pointers from find() and the positions in an earlier KeptPlan no longer
// hold; nothing counts as ready until it is checked or made again.
void declare(const QList<KeptFigure> &figures)
{
    declaredParts().figures = figures;
    readyFigures().clear();
}

const QList<KeptFigure> &declared()
{
    return declaredParts().figures;
}

const KeptFigure *find(const QString &name)
{
    for (const KeptFigure &figure : declaredParts().figures) {
        if (figure.name == name)
            return &figure;
    }
    return nullptr;
}

void declareFormerParts(const QStringList &names)
{
    declaredParts().former = names;
}

void setUndeclaredTriggersDropped(bool dropped)
{
    declaredParts().dropUndeclaredTriggers = dropped;
}

// Only reads the book. A failed read of the schema, columns or notes returns a plan whose read is
// false, which carryOut() refuses. whole and make hold positions in declared(); notes holds the
// names whose note must be written or deleted.
KeptPlan plan(const QSqlDatabase &db)
{
    KeptPlan out;
    BookSchema schema = readSchema(db);
    if (!schema.read)
        return out;
    const QList<KeptFigure> &figures = declared();
    QStringList followed;
    for (const KeptFigure &figure : figures) {
        for (const Follow &f : followsOf(figure))
            followed << f.table;
    }
    if (!readColumns(db, &schema, followed))
        return out;

    struct Note
    {
        int version = 0;
        QString hash;
        QStringList parts;
    };
    QHash<QString, Note> notes;
    if (schema.hasTable(kNotesTable)) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QString::fromLatin1(kNotesSql)))
            return out;
        while (q.next()) {
            notes.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toString(),
                                                 q.value(3).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)});
        }
    } else {
        out.notes << kNotesTable; // the notes' table itself is to be made
    }

    QSet<QString> keptNames; // parts of the figures that apply, lower case
    QSet<QString> declaredNames;
    QStringList drops;
    for (int i = 0; i < figures.size(); ++i) {
        const KeptFigure &figure = figures.at(i);
        const QStringList names = figure.objectNames();
        for (const QString &name : names)
            declaredNames.insert(name.toLower());
        if (!applies(schema, figure)) {
            // Triggers of a figure whose rows lack a column would fail every write.
            drops << dropsOf(schema, figure);
            // Named in notes but not in whole, the figure has its note deleted by carryOut(), so
            // it is made anew when the book's tables suit it again.
            if (notes.contains(figure.name))
                out.notes << figure.name;
            continue;
        }
        for (const QString &name : names)
            keptNames.insert(name.toLower());
        const Note note = notes.value(figure.name);
        const bool noted = notes.contains(figure.name) && note.version == figure.version && note.hash == figure.hash();
        // Equal text in the schema does not show that the rows were filled by this declaration, so
        // a figure with tables also needs a matching note. One without tables has no rows to be
        // out of date: it is whole, and only its note is written.
        if (heldIn(schema, figure) && (noted || !figure.hasTables())) {
            out.whole << i;
            if (!noted)
                out.notes << figure.name;
            continue;
        }
        out.make << i;
        for (const QString &sql : figure.indexes)
            out.bytesNeeded += indexBytes(db, sql);
        out.bytesNeeded += qint64(figure.tables.size()) * 256 * 1024;
    }

    // Parts no figure keeps: every trigger, and the tables and indexes named
    // among the former parts.
    QSet<QString> former;
    for (const QString &name : std::as_const(declaredParts().former))
        former.insert(name.toLower());
    for (auto it = notes.constBegin(); it != notes.constEnd(); ++it) {
        if (!find(it.key())) {
            for (const QString &name : it->parts)
                former.insert(name.toLower());
            out.notes << it.key();
        }
    }
    // A trigger left writing to a former table would fail every write of its
    // rows once the table is gone: it goes with the table, kept triggers or not.
    QStringList formerTables;
    for (auto it = schema.objects.constBegin(); it != schema.objects.constEnd(); ++it) {
        if (it->type == QLatin1String("table") && former.contains(it.key()) && !declaredNames.contains(it.key())
            && !keptNames.contains(it.key()))
            formerTables << QRegularExpression::escape(it.key());
    }
    // With no former table the pattern is (?!), which matches nothing; an empty choice between the
    // word bounds would match nearly any trigger and have it dropped.
    const QRegularExpression readsFormer(
        formerTables.isEmpty() ? QStringLiteral("(?!)")
                               : QStringLiteral("\\b(?:%1)\\b").arg(formerTables.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption);
    QStringList triggers;
    QStringList tables;
    QStringList indexes;
    for (auto it = schema.objects.constBegin(); it != schema.objects.constEnd(); ++it) {
        const QString &name = it.key();
        if (keptNames.contains(name))
            continue;
        if (it->type == QLatin1String("trigger")) {
            // With undeclared triggers kept, three kinds still go: those of a declared figure that
            // does not apply, those with a former name and those that mention a former table.
            if (declaredParts().dropUndeclaredTriggers || declaredNames.contains(name) || former.contains(name)
                || readsFormer.match(it->sql).hasMatch())
                triggers << dropStatement(it->type, name);
        } else if (former.contains(name) && !declaredNames.contains(name)) {
            if (it->type == QLatin1String("table"))
                tables << dropStatement(it->type, name);
            else if (it->type == QLatin1String("index"))
                indexes << dropStatement(it->type, name);
        }
    }
    std::sort(triggers.begin(), triggers.end());
    std::sort(tables.begin(), tables.end());
    std::sort(indexes.begin(), indexes.end());
    out.drop = triggers + drops + tables + indexes;
    out.drop.removeDuplicates();
    out.read = true;
    return out;
}

// Does the drops, the making and the notes in one transaction, so a failure at any statement
// leaves nothing committed. The plan must come from the figures declared now, as its positions are
// looked up in that list.
bool carryOut(QSqlDatabase db, const KeptPlan &plan, QString *error,
              const std::function<void(int done, int total)> &step)
{
    if (!plan.read) {
        if (error)
            *error = QStringLiteral("The book's schema could not be read.");
        return false;
    }
    if (plan.nothingToDo())
        return true;
    const QList<KeptFigure> &figures = declared();
    const BookSchema schema = readSchema(db);
    QStringList statements = plan.drop;
    if (!schema.hasTable(kNotesTable))
        statements << QString::fromLatin1(kNotesTableSql);
    for (int index : plan.make) {
        const KeptFigure &figure = figures.at(index);
        statements << dropsOf(schema, figure);
        statements << madeInOrder(figure);
    }
    // Notes count as steps but are not reported singly: with 6 statements, 2 figures made and 1
    // note the reports run from 0 to 5 of 9, then 9 of 9.
    const int total = int(statements.size() + plan.make.size() + plan.notes.size());

    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept figures"));
    if (!transaction.begun()) {
        if (error)
            *error = transaction.beginError();
        return false;
    }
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
    bool ok = true;
    for (int index : plan.make)
        noteStatement(q, figures.at(index), &ok);
    for (const QString &name : plan.notes) {
        if (name == kNotesTable)
            continue;
        if (const KeptFigure *figure = find(name)) {
            // find() points into the same list as figures, so the difference is the figure's
            // position. A figure in whole gets a new note; one that is not in it does not apply to
            // the book, and its note goes.
            if (plan.whole.contains(int(figure - figures.constData())))
                noteStatement(q, *figure, &ok);
            else if (ok && q.prepare(QString::fromLatin1(kForgetNoteSql))) {
                q.addBindValue(name);
                ok = q.exec();
            }
        } else if (ok && q.prepare(QString::fromLatin1(kForgetNoteSql))) {
            q.addBindValue(name);
            ok = q.exec();
        }
    }
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    if (step)
        step(total, total);
    QString commitError;
    if (!transaction.commit(&commitError)) {
        if (error)
            *error = commitError;
        return false;
    }
    // Only after the commit, so nothing counts as ready that was not stored. The rows were just
    // filled by the figure's own statements, so no comparison is run.
    for (int index : plan.make) {
        if (figures.at(index).hasTables())
            markReady(db, figures.at(index).name);
    }
    return true;
}

// Drops and makes one figure whatever state it is in, without asking whether the book has the
// tables and columns it follows. Its note is written in the same transaction, so the note and the
// parts change together.
bool makeAnew(QSqlDatabase db, const KeptFigure &figure, QString *error)
{
    const BookSchema schema = readSchema(db);
    if (!schema.read) {
        if (error)
            *error = QStringLiteral("The book's schema could not be read.");
        return false;
    }
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept figures"));
    if (!transaction.begun()) {
        if (error)
            *error = transaction.beginError();
        return false;
    }
    QStringList statements = dropsOf(schema, figure);
    if (!schema.hasTable(kNotesTable))
        statements << QString::fromLatin1(kNotesTableSql);
    statements << madeInOrder(figure);
    QSqlQuery q(db);
    bool ok = true;
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            ok = false;
            break;
        }
    }
    // After a failed statement this does nothing, which leaves that statement's error in q for the
    // message below.
    noteStatement(q, figure, &ok);
    QString why;
    if (!ok)
        why = q.lastError().text();
    else if (!transaction.commit(&why))
        ok = false;
    if (!ok) {
        if (error)
            *error = why;
        return false;
    }
    if (figure.hasTables())
        markReady(db, figure.name);
    return true;
}

// Runs the figure's two check queries and compares them row by row as texts, so both must give
// their rows in the same order. A missing or failing query gives Unread, which is not a
// disagreement.
Agreement compare(const QSqlDatabase &db, const KeptFigure &figure, QString *detail)
{
    if (figure.check.kept.isEmpty() || figure.check.rows.isEmpty())
        return Agreement::Unread;
    const auto readRows = [&db](const QString &sql, QList<QStringList> *rows) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            return false;
        const int columns = q.record().count();
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                const QVariant v = q.value(c);
                row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            rows->append(row);
        }
        return !q.lastError().isValid();
    };
    QList<QStringList> kept;
    QList<QStringList> rows;
    if (!readRows(figure.check.kept, &kept) || !readRows(figure.check.rows, &rows))
        return Agreement::Unread;
    if (kept == rows)
        return Agreement::Agrees;
    if (detail) {
        for (qsizetype i = 0; i < std::max(kept.size(), rows.size()); ++i) {
            // value() gives an empty row past the end, so a row that one side lacks shows as empty
            // brackets, such as kept (fiction, 3), rows ().
            const QStringList k = kept.value(i);
            const QStringList r = rows.value(i);
            if (k != r) {
                *detail = QStringLiteral("kept (%1), rows (%2)")
                              .arg(k.join(QStringLiteral(", ")), r.join(QStringLiteral(", ")));
                break;
            }
        }
    }
    return Agreement::Disagrees;
}

bool checkAndMark(QSqlDatabase db, const QString &name)
{
    const KeptFigure *figure = find(name);
    if (!figure || !figure->hasTables())
        return false;
    // Taken off first, so each later way out with false leaves the figure unready.
    readyFigures().remove(name);
    if (!held(db, *figure))
        return false;
    QString detail;
    switch (compare(db, *figure, &detail)) {
    case Agreement::Agrees:
        markReady(db, name);
        return true;
    // Not knowing is no reason to rebuild: the figure is left as it is, and not ready.
    case Agreement::Unread:
        return false;
    case Agreement::Disagrees:
        break;
    }
    QString why;
    if (!makeAnew(db, *figure, &why)) {
        qWarning().noquote() << QStringLiteral("Kept figures: %1 disagreed with its rows (%2) and could not be "
                                               "made anew: %3")
                                    .arg(name, detail, why);
        return false;
    }
    qWarning().noquote() << QStringLiteral("Kept figures: %1 disagreed with its rows (%2); made anew from them.")
                                .arg(name, detail);
    return true;
}

bool ready(const QString &name)
{
    const auto it = readyFigures().constFind(name);
    if (it == readyFigures().constEnd())
        return false;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return false;
    const qint64 now = dataVersion(db);
    // The same number means no other connection has changed the book since; writes on this
    // connection leave it unchanged.
    if (now >= 0 && now == it->dataVersion)
        return true;
    // Another connection wrote to the book: what it wrote is compared first,
    // elsewhere where it can be, the rows read meanwhile.
    if (recheckElsewhere()) {
        // Taken off first, so further calls return false at once and do not start the same check
        // again; the figure is ready once something marks it.
        readyFigures().remove(name);
        recheckElsewhere()(name);
        return false;
    }
    return checkAndMark(appDatabase(), name);
}

void setRecheckElsewhere(const std::function<void(const QString &name)> &recheck)
{
    recheckElsewhere() = recheck;
}

void forgetAll()
{
    readyFigures().clear();
}

// Names the figures with tables whose parts are held but whose rows are not marked as found right.
// An empty list can also mean that the schema could not be read.
QStringList unchecked(const QSqlDatabase &db)
{
    QStringList out;
    BookSchema schema = readSchema(db);
    if (!schema.read)
        return out;
    for (const KeptFigure &figure : declared()) {
        if (figure.hasTables() && !readyFigures().contains(figure.name) && heldIn(schema, figure))
            out << figure.name;
    }
    return out;
}

bool held(const QSqlDatabase &db, const KeptFigure &figure)
{
    const BookSchema schema = readSchema(db);
    return schema.read && heldIn(schema, figure);
}

// Makes the missing indexes on one table for figures that have no tables of their own. Only this
// table's columns are read, so a figure that also names columns of another table does not apply
// here. No note is written; plan() can still find the figure whole and ask for its note.
void makeIndexesOn(QSqlDatabase db, const QString &table)
{
    static const QRegularExpression createIndex(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    BookSchema schema = readSchema(db);
    if (!schema.read || !readColumns(db, &schema, {table}))
        return;
    QSqlQuery q(db);
    for (const KeptFigure &figure : declared()) {
        if (figure.hasTables() || !applies(schema, figure))
            continue;
        for (const QString &sql : figure.indexes) {
            const Part part = partOf(sql);
            if (part.on.compare(table, Qt::CaseInsensitive) != 0 || schema.objects.contains(part.name.toLower()))
                continue;
            QString ifMissing = sql;
            // CREATE UNIQUE INDEX a ON t(x) becomes CREATE UNIQUE INDEX IF NOT EXISTS a ON t(x),
            // the captured group carrying UNIQUE over. SQLite stores the statement without the
            // added words, so heldIn() can still find it equal.
            ifMissing.replace(createIndex, QStringLiteral("CREATE \\1INDEX IF NOT EXISTS "));
            if (!q.exec(ifMissing))
                qWarning().noquote() << QStringLiteral("Kept figures: index %1 not made: %2")
                                            .arg(part.name, q.lastError().text());
        }
    }
}

} // namespace KeptFigures
