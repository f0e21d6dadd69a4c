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

const char kCustomerDuesOrderIndexSql[] = "CREATE INDEX IF NOT EXISTS idx_customers_due_order "
                                          "ON customers(opening_balance DESC, name COLLATE NOCASE)";

const char kSupplierDuesSql[] = R"(SELECT id, COALESCE(name, ''), COALESCE(phone, ''), COALESCE(opening_bal, 0)
    FROM suppliers WHERE COALESCE(opening_bal, 0) > 0 ORDER BY opening_bal DESC, name COLLATE NOCASE ASC)";

struct SideStatements
{
    const char *sql;
    QString table;
    QString balance;
    QString unnamed;
    const char *logText;
};

SideStatements statementsOf(DuesSide side)
{
    if (side == DuesSide::Customers)
        return {kCustomerDuesSql, QStringLiteral("customers"), QStringLiteral("opening_balance"),
                QStringLiteral("Unnamed Customer"), "Outstanding customer query error:"};
    return {kSupplierDuesSql, QStringLiteral("suppliers"), QStringLiteral("opening_bal"),
            QStringLiteral("Unnamed Supplier"), "Outstanding supplier query error:"};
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

// A side's count and paise from one aggregate; false when a due is not a
// whole number of paise (or not a number), or the side cannot be paged.
bool readSummary(const SideStatements &s, int *count, DuesPaise *paise)
{
    if (!pagedInWholeOrder(QString::fromLatin1(s.sql), pageSql(s)))
        return false;
    // Rows as the whole read takes them (a balance above 0); those it
    // leaves out (not above the threshold, or not a number) count as odd.
    const QString sql =
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CAST(ROUND(%1 * 100) AS INTEGER)), 0), "
                       "COALESCE(SUM(ABS(%1)), 0), "
                       "COALESCE(SUM(CASE WHEN typeof(%1) IN ('integer', 'real') AND %1 > 0.000001 AND %1 < 1e9 "
                       "AND ABS(%1 * 100 - ROUND(%1 * 100)) <= %1 * 1e-12 THEN 0 ELSE 1 END), 0) "
                       "FROM %2 WHERE %1 > 0")
            .arg(s.balance, s.table);
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(sql) || !q.exec() || !q.next() || q.value(3).toLongLong() != 0)
        return false;
    *count = q.value(0).toInt();
    paise->whole = true;
    paise->paise = q.value(1).toLongLong();
    paise->slack = slackOf(*count, q.value(2).toDouble());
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

void ensureCustomerDuesOrderIndex()
{
    if (!databaseAvailable())
        return;
    QSqlQuery q(appDatabase());
    if (!q.exec(QString::fromLatin1(kCustomerDuesOrderIndexSql)))
        qWarning() << "Customer dues index error:" << q.lastError().text();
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
