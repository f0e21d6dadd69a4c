#include "outstandingdues.h"

#include "books/keptpageindexes.h"
#include "core/preparedquery.h"
#include "core/schema.h"

#include <algorithm>
#include <cmath>

#include <QDebug>
#include <QHash>
#include <QStringList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr double kDueThreshold = 0.000001;

const char kCustomerDuesSql[] = R"(SELECT id, COALESCE(name, ''), COALESCE(phone, ''), COALESCE(opening_balance, 0)
    FROM customers WHERE COALESCE(opening_balance, 0) > 0 ORDER BY opening_balance DESC, name COLLATE NOCASE ASC)";

const char kSupplierDuesSql[] = R"(SELECT id, COALESCE(name, ''), COALESCE(phone, ''), COALESCE(opening_bal, 0)
    FROM suppliers WHERE COALESCE(opening_bal, 0) > 0 ORDER BY opening_bal DESC, name COLLATE NOCASE ASC)";

struct SideStatements
{
    const char *sql;
    QString table;
    QString balance;
    QString unnamed;
    const char *logText;
    // The index its rows are read from in the report's order, and the one
    // of its dues not of whole paise.
    QString orderIndex;
    QString oddIndex;
    // The index of the phone as the lists sort it. The name's order is the
    // registers' (masters/partylist), whose index serves it.
    QString phoneIndex;
};

SideStatements statementsOf(DuesSide side)
{
    if (side == DuesSide::Customers)
        return {kCustomerDuesSql,
                QStringLiteral("customers"),
                QStringLiteral("opening_balance"),
                QStringLiteral("Unnamed Customer"),
                "Outstanding customer query error:",
                QStringLiteral("idx_customers_due_order"),
                QStringLiteral("idx_customers_due_odd"),
                QStringLiteral("idx_customers_due_phone")};
    return {kSupplierDuesSql,
            QStringLiteral("suppliers"),
            QStringLiteral("opening_bal"),
            QStringLiteral("Unnamed Supplier"),
            "Outstanding supplier query error:",
            QStringLiteral("idx_suppliers_due_order"),
            QStringLiteral("idx_suppliers_due_odd"),
            QStringLiteral("idx_suppliers_due_phone")};
}

// The parties the report's statement reads.
QString withDueCondition(const SideStatements &s)
{
    return QStringLiteral("COALESCE(%1, 0) > 0").arg(s.balance);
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
        return s.balance;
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

// The party of a row, or false when its due is left out.
bool readParty(const QSqlQuery &q, const QString &unnamed, OutstandingParty *p)
{
    p->id = q.value(0).toInt();
    p->name = q.value(1).toString().trimmed();
    if (p->name.isEmpty())
        p->name = unnamed;
    p->phone = q.value(2).toString().trimmed();
    if (p->phone.isEmpty())
        p->phone = QStringLiteral("Not available");
    p->due = q.value(3).toDouble();
    return p->due > kDueThreshold;
}

OutstandingSide readSide(DuesSide which)
{
    const SideStatements s = statementsOf(which);
    OutstandingSide side;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(s.sql)) || !q.exec()) {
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
    return QString::fromLatin1(s.sql) + QStringLiteral(" LIMIT :limit OFFSET :first");
}

// A side's dues as whole paise, and how far their sum added one by one as
// doubles (in any order) can be from it: each addition errs by at most half
// a unit in the last place of the sum, each due by a millionth of a millionth
// of itself from its paise.
struct DuesPaise
{
    bool whole = true;
    qint64 paise = 0;
    double slack = 0.0;
};

double slackOf(qint64 dues, double sum)
{
    return sum * (double(dues) * std::ldexp(1.0, -51) + 1e-13);
}

bool wholePaise(double due)
{
    return due < 1e9 && std::fabs(due * 100 - std::round(due * 100)) <= due * 1e-12;
}

DuesPaise paiseOf(const QList<OutstandingParty> &parties)
{
    DuesPaise out;
    double sum = 0.0;
    for (const OutstandingParty &p : parties) {
        if (!wholePaise(p.due))
            return DuesPaise{false, 0, 0.0};
        out.paise += qint64(std::llround(p.due * 100));
        sum += p.due;
    }
    out.slack = slackOf(parties.size(), sum);
    return out;
}

// The dues the whole read takes (a balance above 0) that the total cannot
// stand for in whole paise: not a number above the threshold and below a
// hundred crore, or not a whole number of paise.
QString oddDuesCondition(const QString &balance)
{
    return oddDuesSql(balance);
}

// Whether every due the report reads is a whole number of paise above the
// threshold and below a hundred crore.
bool noOddDues(const SideStatements &s)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    // The planner would rather read every due from the order index; the
    // odd ones' own index holds none on most books. Without it every due is read.
    const QString odd = QStringLiteral("SELECT 1 FROM %1%2 WHERE %3 LIMIT 1");
    const QString condition = oddDuesCondition(s.balance);
    if (!q.exec(odd.arg(s.table, QStringLiteral(" INDEXED BY ") + s.oddIndex, condition))
        && !q.exec(odd.arg(s.table, QString(), condition)))
        return false;
    return !q.next() && !q.lastError().isValid();
}

// A side's count and paise from one aggregate; false when a due is odd or
// the side cannot be paged. The odd dues are looked for in their own index.
bool readSummary(const SideStatements &s, int *count, DuesPaise *paise)
{
    if (!pagedInWholeOrder(QString::fromLatin1(s.sql), pageSql(s)) || !noOddDues(s))
        return false;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    // Whole paise each: their sum as doubles is exact below 2^53.
    if (!q.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(ROUND(%1 * 100)), 0) FROM %2 WHERE %1 > 0")
                    .arg(s.balance, s.table))
        || !q.next())
        return false;
    const double sum = q.value(1).toDouble();
    if (!(sum >= 0 && sum < std::ldexp(1.0, 53)))
        return false;
    *count = q.value(0).toInt();
    paise->whole = true;
    paise->paise = qint64(sum);
    // Each due within a millionth of a millionth of itself of its paise.
    paise->slack = slackOf(*count, sum / 100.0 * (1 + 1e-9));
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
    return QStringLiteral("SELECT id, COALESCE(name, ''), COALESCE(phone, ''), COALESCE(%1, 0) FROM %2 WHERE %3%4 "
                          "ORDER BY %5 %6 LIMIT :limit")
        .arg(s.balance, s.table, withDueCondition(s),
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
    // its own index, every due a number as the list compares them.
    if (!pagedInWholeOrder(QString::fromLatin1(s.sql), pageSql(s)) || !noOddDues(s))
        return false;
    const QStringList plan = queryPlan(sortedSql(s, column, Qt::AscendingOrder, false), {{QStringLiteral(":limit"), 1}});
    if (plan.isEmpty() || std::any_of(plan.cbegin(), plan.cend(), [](const QString &step) {
            return step.contains(QLatin1String("TEMP B-TREE"));
        }))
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
                       .arg(s.table, withDueCondition(s), sortKey(s, column), s.balance)))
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
    if (!q.prepare(QStringLiteral("SELECT id, COALESCE(name, ''), COALESCE(phone, ''), COALESCE(%1, 0) FROM %2 "
                                  "WHERE %3 AND %4 = :key LIMIT :limit")
                       .arg(s.balance, s.table, withDueCondition(s), sortKey(s, column))))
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
    struct Part
    {
        DuesSide which;
        int limit;
        QList<DuesSortStep> order;
        OutstandingSide *side;
        bool paged = false;
        DuesPaise paise;
    };
    Part parts[] = {{DuesSide::Customers, customers.rows, customers.order, &dues.customers},
                    {DuesSide::Suppliers, suppliers.rows, suppliers.order, &dues.suppliers}};
    bool anyPaged = false;
    for (Part &part : parts) {
        part.paged = part.limit >= 0 && readSummary(statementsOf(part.which), &part.side->count, &part.paise);
        anyPaged = anyPaged || part.paged;
    }
    // The totals and the net shown from whole paise must show as the sums of
    // the dues did: every due of both sides whole paise, and the sums close
    // enough to them to round to the same paise.
    double slack = 0.0;
    for (Part &part : parts) {
        if (!part.paged) {
            *part.side = readSide(part.which);
            if (anyPaged)
                part.paise = paiseOf(part.side->parties);
        }
        slack += part.paise.slack;
        if (!part.paise.whole)
            anyPaged = false;
    }
    const bool exact = anyPaged && slack < 0.004;
    for (Part &part : parts) {
        if (!part.paged)
            continue;
        const SideStatements s = statementsOf(part.which);
        int stepped = 0;
        bool ended = false;
        if (exact && !part.order.isEmpty()
            && readOutstandingSorted(part.which, part.order, nullptr, part.limit, &part.side->parties, &ended)) {
            part.side->sorted = true;
        } else if (!exact || !part.order.isEmpty() || !readPage(s, 0, part.limit, &part.side->parties, &stepped)) {
            *part.side = readSide(part.which);
            continue;
        } else {
            ended = stepped < part.limit;
        }
        part.side->ok = true;
        part.side->total = double(part.paise.paise) / 100.0;
        part.side->ended = ended;
    }
    return dues;
}

bool readOutstandingRows(DuesSide side, int first, int limit, QList<OutstandingParty> *rows)
{
    int stepped = 0;
    return databaseAvailable() && readPage(statementsOf(side), first, limit, rows, &stepped);
}
