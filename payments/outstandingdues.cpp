#include "outstandingdues.h"

#include "books/pageindexes.h"
#include "books/money.h"
#include "core/preparedquery.h"
#include "core/schema.h"

#include <algorithm>

#include <QDebug>
#include <QHash>
#include <QStringList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

struct SideStatements
{
    QString parties; // the parties' table
    QString balance; // its stored balance
    QString sql; // the report's statement
    // The parties with their due in paise by the one rule, as a table the
    // statements read: the reading stands once in each statement, which
    // SQLite takes long to prepare.
    QString table;
    QString due;
    QString unnamed;
    const char *logText;
};

// The parties with a due, highest first, names ignoring letter case, equal
// ones by id: the order of the index of the dues (books/pageindexes.cpp),
// whose entries end with the id.
SideStatements statementsOf(DuesSide side)
{
    const bool customers = side == DuesSide::Customers;
    SideStatements s;
    s.parties = customers ? QStringLiteral("customers") : QStringLiteral("suppliers");
    s.balance = customers ? QStringLiteral("opening_balance") : QStringLiteral("opening_bal");
    s.table = QStringLiteral("(SELECT id, name, phone, %1 AS due FROM %2)").arg(storedPaiseSql(s.balance), s.parties);
    s.due = QStringLiteral("due");
    s.sql = QStringLiteral("SELECT id, COALESCE(name, ''), COALESCE(phone, ''), due FROM %1 WHERE due > 0 "
                           "ORDER BY due DESC, name COLLATE NOCASE ASC, id ASC")
                .arg(s.table);
    s.unnamed = customers ? QStringLiteral("Unnamed Customer") : QStringLiteral("Unnamed Supplier");
    s.logText = customers ? "Outstanding customer query error:" : "Outstanding supplier query error:";
    return s;
}

// The parties the report's statement reads.
QString withDueCondition(const SideStatements &s)
{
    return QStringLiteral("%1 > 0").arg(s.due);
}

// A column's value as the list compares its cells: the id, the due, or the
// text trimmed, a blank one as its placeholder. NULL where the database could
// order the text otherwise than the list does (other than printable ASCII,
// which the list trims and compares by its UTF-16 letters; a real or a blob,
// which it writes otherwise).
QString sortKey(const SideStatements &s, DuesColumn column)
{
    QString text;
    QString placeholder;
    switch (column) {
    case DuesColumn::Id:
        return QStringLiteral("id");
    case DuesColumn::Due:
        return s.due;
    case DuesColumn::Name:
        text = QStringLiteral("name");
        placeholder = s.unnamed;
        break;
    case DuesColumn::Phone:
        text = QStringLiteral("phone");
        placeholder = QStringLiteral("Not available");
        break;
    }
    return plainTextKeySql(text, placeholder);
}

// The party of a row, or false when it has no due.
bool readParty(const QSqlQuery &q, const QString &unnamed, OutstandingParty *p)
{
    p->id = q.value(0).toInt();
    p->name = q.value(1).toString().trimmed();
    if (p->name.isEmpty())
        p->name = unnamed;
    p->phone = q.value(2).toString().trimmed();
    if (p->phone.isEmpty())
        p->phone = QStringLiteral("Not available");
    p->due = q.value(3).toLongLong();
    return p->due > 0;
}

OutstandingSide readSide(DuesSide which)
{
    const SideStatements s = statementsOf(which);
    OutstandingSide side;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(s.sql) || !q.exec()) {
        qWarning() << s.logText << q.lastError().text();
        return side;
    }
    side.ok = true;
    OutstandingParty p;
    while (q.next()) {
        if (!readParty(q, s.unnamed, &p))
            continue;
        side.total += p.due;
        side.parties.append(p);
    }
    side.count = int(side.parties.size());
    return side;
}

QString pageSql(const SideStatements &s)
{
    return s.sql + QStringLiteral(" LIMIT :limit OFFSET :first");
}

// Whether the side's pages are read from the index of the dues in the
// report's order: else each page would sort every party, and the side is
// read whole.
bool pagedInOrder(const SideStatements &s)
{
    return bookHoldsIndexLeading(s.parties,
                                 QStringLiteral("%1 DESC, name COLLATE NOCASE").arg(storedPaiseSql(s.balance)));
}

// A side's count and total from one aggregate; false when the side cannot
// be read a page at a time in the report's order.
bool readSummary(const SideStatements &s, int *count, qint64 *total)
{
    if (!pagedInOrder(s))
        return false;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1), 0) FROM %2 WHERE %3")
                    .arg(s.due, s.table, withDueCondition(s)))
        || !q.next())
        return false;
    *count = q.value(0).toInt();
    *total = q.value(1).toLongLong();
    return true;
}

// Up to limit parties from first on; *stepped: the statement's rows read.
bool readPage(const SideStatements &s, int first, int limit, QList<OutstandingParty> *rows, int *stepped)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(pageSql(s))) {
        qWarning() << s.logText << q.lastError().text();
        return false;
    }
    q.bindValue(QStringLiteral(":limit"), limit);
    q.bindValue(QStringLiteral(":first"), first);
    if (!q.exec()) {
        qWarning() << s.logText << q.lastError().text();
        return false;
    }
    *stepped = 0;
    OutstandingParty p;
    while (q.next()) {
        ++*stepped;
        if (readParty(q, s.unnamed, &p))
            rows->append(p);
    }
    return !q.lastError().isValid();
}

// The parties with a due sorted by a column, those past :key when after,
// :limit of them.
QString sortedSql(const SideStatements &s, DuesColumn column, Qt::SortOrder order, bool after)
{
    const bool ascending = order == Qt::AscendingOrder;
    const QString key = sortKey(s, column);
    return QStringLiteral("SELECT id, COALESCE(name, ''), COALESCE(phone, ''), %1 FROM %2 WHERE %3%4 "
                          "ORDER BY %5 %6 LIMIT :limit")
        .arg(s.due, s.table, withDueCondition(s),
             after ? QStringLiteral(" AND %1 %2 :key").arg(key, ascending ? QStringLiteral(">") : QStringLiteral("<"))
                   : QString(),
             key, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

// A party's value under a column, as sortKey gives it.
QVariant keyOf(const OutstandingParty &p, DuesColumn column)
{
    switch (column) {
    case DuesColumn::Id:
        return p.id;
    case DuesColumn::Name:
        return p.name;
    case DuesColumn::Phone:
        return p.phone;
    case DuesColumn::Due:
        break;
    }
    return p.due;
}

bool alike(const OutstandingParty &x, const OutstandingParty &y, DuesColumn column)
{
    return !duesLess(x, y, column) && !duesLess(y, x, column);
}

// Whether the database can give the parties with a due in a column's order
// as the list compares them, from an index.
bool sortableByDatabase(const SideStatements &s, DuesColumn column)
{
    // Rows alike under the column are put in the report's order read from
    // its own index.
    if (!pagedInOrder(s))
        return false;
    // The ids in the order of the rows; the other keys from their indexes,
    // the due's from the dues' own.
    const QString key = column == DuesColumn::Due ? storedPaiseSql(s.balance) : sortKey(s, column);
    if (column != DuesColumn::Id && !bookHoldsIndexLeading(s.parties, key))
        return false;
    if (column != DuesColumn::Name && column != DuesColumn::Phone)
        return true;
    // Found from the column's index.
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    return q.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 IS NULL LIMIT 1")
                      .arg(s.table, withDueCondition(s), sortKey(s, column)))
        && !q.next() && !q.lastError().isValid();
}

// The places in the report's order of the parties with a due alike to p
// under a column.
bool reportPlaces(const SideStatements &s, DuesColumn column, const OutstandingParty &p, QHash<int, int> *places)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT id FROM %1 WHERE %2 AND %3 = :key ORDER BY %4 DESC, name COLLATE NOCASE, id")
                       .arg(s.table, withDueCondition(s), sortKey(s, column), s.due)))
        return false;
    q.bindValue(QStringLiteral(":key"), keyOf(p, column));
    if (!q.exec())
        return false;
    while (q.next())
        places->insert(q.value(0).toInt(), int(places->size()));
    return !q.lastError().isValid();
}

// Puts parties alike under the first step's column in the order of the
// next steps, then the report's.
bool orderAlike(const SideStatements &s, const QList<DuesSortStep> &steps, QList<OutstandingParty>::iterator first,
                QList<OutstandingParty>::iterator last)
{
    const auto byTies = [&steps](const OutstandingParty &x, const OutstandingParty &y) {
        for (qsizetype i = 1; i < steps.size(); ++i) {
            if (duesLess(x, y, steps.at(i).column))
                return steps.at(i).order == Qt::AscendingOrder;
            if (duesLess(y, x, steps.at(i).column))
                return steps.at(i).order == Qt::DescendingOrder;
        }
        return false;
    };
    std::stable_sort(first, last, byTies);
    bool tied = false;
    for (auto row = first; row + 1 != last && !tied; ++row)
        tied = !byTies(*row, *(row + 1));
    if (!tied)
        return true;
    QHash<int, int> places;
    if (!reportPlaces(s, steps.constFirst().column, *first, &places))
        return false;
    for (auto row = first; row != last; ++row) {
        if (!places.contains(row->id))
            return false;
    }
    std::sort(first, last, [&](const OutstandingParty &x, const OutstandingParty &y) {
        if (byTies(x, y))
            return true;
        if (byTies(y, x))
            return false;
        return places.value(x.id) < places.value(y.id);
    });
    return true;
}

// Up to limit parties sorted by a column, past after's value when given.
bool readSortedRows(const SideStatements &s, DuesColumn column, Qt::SortOrder order, const OutstandingParty *after,
                    int limit, QList<OutstandingParty> *rows)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(sortedSql(s, column, order, after != nullptr))) {
        qWarning() << s.logText << q.lastError().text();
        return false;
    }
    if (after)
        q.bindValue(QStringLiteral(":key"), keyOf(*after, column));
    q.bindValue(QStringLiteral(":limit"), limit);
    if (!q.exec()) {
        qWarning() << s.logText << q.lastError().text();
        return false;
    }
    OutstandingParty p;
    while (q.next()) {
        if (readParty(q, s.unnamed, &p))
            rows->append(p);
    }
    return !q.lastError().isValid();
}

// The parties alike to p under a column, up to limit of them.
bool readAlikeRows(const SideStatements &s, DuesColumn column, const OutstandingParty &p, int limit,
                   QList<OutstandingParty> *rows)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT id, COALESCE(name, ''), COALESCE(phone, ''), %1 FROM %2 "
                                  "WHERE %3 AND %4 = :key LIMIT :limit")
                       .arg(s.due, s.table, withDueCondition(s), sortKey(s, column))))
        return false;
    q.bindValue(QStringLiteral(":key"), keyOf(p, column));
    q.bindValue(QStringLiteral(":limit"), limit);
    if (!q.exec())
        return false;
    OutstandingParty row;
    while (q.next()) {
        if (readParty(q, s.unnamed, &row))
            rows->append(row);
    }
    return !q.lastError().isValid();
}

} // namespace

bool duesLess(const OutstandingParty &x, const OutstandingParty &y, DuesColumn column)
{
    switch (column) {
    case DuesColumn::Id:
        return double(x.id) < double(y.id);
    case DuesColumn::Name:
        return x.name < y.name;
    case DuesColumn::Phone:
        return x.phone < y.phone;
    case DuesColumn::Due:
        break;
    }
    return x.due < y.due;
}

bool readOutstandingSorted(DuesSide side, const QList<DuesSortStep> &steps, const OutstandingParty *after, int limit,
                           QList<OutstandingParty> *rows, bool *ended)
{
    if (!databaseAvailable() || steps.isEmpty() || limit == 0)
        return false;
    const SideStatements s = statementsOf(side);
    const DuesColumn column = steps.constFirst().column;
    if (!after && !sortableByDatabase(s, column))
        return false;
    QList<OutstandingParty> read;
    if (!readSortedRows(s, column, steps.constFirst().order, after, limit < 0 ? -1 : limit + 1, &read))
        return false;
    *ended = limit < 0 || read.size() <= limit;
    if (!*ended) {
        const OutstandingParty last = read.at(limit - 1);
        if (!alike(last, read.at(limit), column)) {
            read.removeLast();
        } else {
            // The whole of the last value's parties, read apart. A first
            // page whose value runs on past another page is not read so: a
            // value that common makes the list no cheaper by pages.
            qsizetype kept = limit;
            while (kept > 0 && alike(last, read.at(kept - 1), column))
                --kept;
            const int onPage = int(read.size() - kept);
            read.resize(kept);
            QList<OutstandingParty> same;
            if (!readAlikeRows(s, column, last, after ? -1 : onPage + limit + 1, &same)
                || (!after && same.size() > onPage + limit))
                return false;
            read += same;
        }
    }
    for (qsizetype first = 0; first < read.size();) {
        qsizetype end = first + 1;
        while (end < read.size() && alike(read.at(first), read.at(end), column))
            ++end;
        if (end - first > 1 && !orderAlike(s, steps, read.begin() + first, read.begin() + end))
            return false;
        first = end;
    }
    *rows += read;
    return true;
}

OutstandingDues loadOutstandingDues()
{
    OutstandingDues dues;
    if (!databaseAvailable())
        return dues;
    dues.connected = true;
    dues.customers = readSide(DuesSide::Customers);
    dues.suppliers = readSide(DuesSide::Suppliers);
    return dues;
}

OutstandingDues loadOutstandingDuesFirstRows(int customerRows, int supplierRows)
{
    return loadOutstandingDuesFirstRows(DuesFirstRows{customerRows, {}}, DuesFirstRows{supplierRows, {}});
}

OutstandingDues loadOutstandingDuesFirstRows(const DuesFirstRows &customers, const DuesFirstRows &suppliers)
{
    OutstandingDues dues;
    if (!databaseAvailable())
        return dues;
    dues.connected = true;
    const std::pair<DuesSide, const DuesFirstRows *> sides[] = {{DuesSide::Customers, &customers},
                                                                 {DuesSide::Suppliers, &suppliers}};
    for (const auto &[which, first] : sides) {
        OutstandingSide &side = which == DuesSide::Customers ? dues.customers : dues.suppliers;
        const SideStatements s = statementsOf(which);
        int count = 0;
        qint64 total = 0;
        bool ended = false;
        int stepped = 0;
        QList<OutstandingParty> parties;
        if (first->rows < 0 || !readSummary(s, &count, &total)) {
            side = readSide(which);
            continue;
        }
        if (!first->order.isEmpty()
            && readOutstandingSorted(which, first->order, nullptr, first->rows, &parties, &ended)) {
            side.sorted = true;
        } else if (!first->order.isEmpty() || !readPage(s, 0, first->rows, &parties, &stepped)) {
            side = readSide(which);
            continue;
        } else {
            ended = stepped < first->rows;
        }
        side.ok = true;
        side.parties = parties;
        side.count = count;
        side.total = total;
        side.ended = ended;
    }
    return dues;
}

bool readOutstandingRows(DuesSide side, int first, int limit, QList<OutstandingParty> *rows)
{
    int stepped = 0;
    return databaseAvailable() && readPage(statementsOf(side), first, limit, rows, &stepped);
}
