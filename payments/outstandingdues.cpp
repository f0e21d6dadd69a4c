#include "outstandingdues.h"

#include "core/preparedquery.h"
#include "core/schema.h"

#include <cmath>

#include <QDebug>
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
                QStringLiteral("idx_customers_due_odd")};
    return {kSupplierDuesSql,
            QStringLiteral("suppliers"),
            QStringLiteral("opening_bal"),
            QStringLiteral("Unnamed Supplier"),
            "Outstanding supplier query error:",
            QStringLiteral("idx_suppliers_due_order"),
            QStringLiteral("idx_suppliers_due_odd")};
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
    return QStringLiteral("%1 > 0 AND NOT (%1 > 0.000001 AND %1 < 1e9 AND ABS(%1 * 100 - ROUND(%1 * 100)) <= %1 * 1e-12)")
        .arg(balance);
}

// A side's count and paise from one aggregate; false when a due is odd or
// the side cannot be paged. The odd dues are looked for in their own index.
bool readSummary(const SideStatements &s, int *count, DuesPaise *paise)
{
    if (!pagedInWholeOrder(QString::fromLatin1(s.sql), pageSql(s)))
        return false;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    // The planner would rather read every due from the order index; the
    // odd ones' own index holds none on most books. Without it every due is read.
    const QString odd = QStringLiteral("SELECT 1 FROM %1%2 WHERE %3 LIMIT 1");
    const QString condition = oddDuesCondition(s.balance);
    if (!q.exec(odd.arg(s.table, QStringLiteral(" INDEXED BY ") + s.oddIndex, condition))
        && !q.exec(odd.arg(s.table, QString(), condition)))
        return false;
    if (q.next() || q.lastError().isValid())
        return false;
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

} // namespace

void ensureDuesIndexes()
{
    if (!databaseAvailable())
        return;
    const QSqlDatabase db = appDatabase();
    QSqlQuery q(db);
    for (DuesSide side : {DuesSide::Customers, DuesSide::Suppliers}) {
        const SideStatements s = statementsOf(side);
        if (!tableExists(db, s.table) || !columnExists(s.table, s.balance))
            continue;
        const QString statements[] = {
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3 DESC, name COLLATE NOCASE)")
                .arg(s.orderIndex, s.table, s.balance),
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(id) WHERE %3")
                .arg(s.oddIndex, s.table, oddDuesCondition(s.balance)),
        };
        for (const QString &sql : statements) {
            if (!q.exec(sql))
                qWarning() << "Dues index error:" << q.lastError().text();
        }
    }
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
    OutstandingDues dues;
    if (!databaseAvailable())
        return dues;
    dues.connected = true;
    struct Part
    {
        DuesSide which;
        int limit;
        OutstandingSide *side;
        bool paged = false;
        DuesPaise paise;
    };
    Part parts[] = {{DuesSide::Customers, customerRows, &dues.customers},
                    {DuesSide::Suppliers, supplierRows, &dues.suppliers}};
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
        if (!exact || !readPage(s, 0, part.limit, &part.side->parties, &stepped)) {
            *part.side = readSide(part.which);
            continue;
        }
        part.side->ok = true;
        part.side->total = double(part.paise.paise) / 100.0;
        part.side->ended = stepped < part.limit;
    }
    return dues;
}

bool readOutstandingRows(DuesSide side, int first, int limit, QList<OutstandingParty> *rows)
{
    int stepped = 0;
    return databaseAvailable() && readPage(statementsOf(side), first, limit, rows, &stepped);
}
