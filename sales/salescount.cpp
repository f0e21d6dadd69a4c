#include "salescount.h"

#include "core/schema.h"
#include "core/transaction.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QStringList kTriggers = {QStringLiteral("sales_ledger_count_added"),
                               QStringLiteral("sales_ledger_count_changed"),
                               QStringLiteral("sales_ledger_count_removed")};

bool countWhole(const QSqlDatabase &db)
{
    return keptPartsWhole(db, {{QStringLiteral("sales_ledger_count")}, kTriggers, QStringLiteral("sales_ledgers"), {}});
}

} // namespace

SalesCount countSales()
{
    SalesCount out;
    if (!databaseAvailable())
        return out;
    const QSqlDatabase db = appDatabase();
    QSqlQuery q(db);
    if (countWhole(db) && q.exec(QStringLiteral("SELECT lines, numbered FROM sales_ledger_count")) && q.next()) {
        out.lines = q.value(0).toLongLong(&out.ok);
        bool numbered = false;
        out.numbered = q.value(1).toLongLong(&numbered);
        out.ok = out.ok && numbered && !q.next(); // one row, or count the sales
        if (out.ok)
            return out;
    }
    out = SalesCount();
    if (!q.exec(QStringLiteral("SELECT COUNT(*), COUNT(id) FROM sales_ledgers")) || !q.next()) {
        out.error = q.lastError().text();
        return out;
    }
    bool lines = false;
    bool numbered = false;
    out.lines = q.value(0).toLongLong(&lines);
    out.numbered = q.value(1).toLongLong(&numbered);
    out.ok = lines && numbered;
    return out;
}

void ensureSalesCount()
{
    const QSqlDatabase db = appDatabase();
    // A file whose sales have no id cannot be counted by it: its sales are
    // left without triggers, which would fail every insert.
    if (!databaseAvailable() || !tableExists(db, QStringLiteral("sales_ledgers"))
        || !columnExists(QStringLiteral("sales_ledgers"), QStringLiteral("id")) || countWhole(db))
        return;
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Sales count"));
    if (!transaction.begun())
        return;
    QStringList statements;
    for (const QString &trigger : kTriggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS sales_ledger_count")
               << QStringLiteral("CREATE TABLE sales_ledger_count (lines, numbered)")
               << QStringLiteral("INSERT INTO sales_ledger_count SELECT COUNT(*), COUNT(id) FROM sales_ledgers")
               << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON sales_ledgers BEGIN UPDATE sales_ledger_count "
                                 "SET lines = lines + 1, numbered = numbered + (NEW.id IS NOT NULL); END")
                      .arg(kTriggers.at(0))
               << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF id ON sales_ledgers BEGIN UPDATE "
                                 "sales_ledger_count SET numbered = numbered + (NEW.id IS NOT NULL) - "
                                 "(OLD.id IS NOT NULL); END")
                      .arg(kTriggers.at(1))
               << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON sales_ledgers BEGIN UPDATE sales_ledger_count "
                                 "SET lines = lines - 1, numbered = numbered - (OLD.id IS NOT NULL); END")
                      .arg(kTriggers.at(2));
    QSqlQuery q(db);
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            qWarning() << "Sales count error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    transaction.commit();
}
