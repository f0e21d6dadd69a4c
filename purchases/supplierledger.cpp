#include "supplierledger.h"

#include "core/schema.h"
#include "core/transaction.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

const char *const kLogQuery =
    "SELECT s.id, s.name, COALESCE(SUM(pl.total_amount),0), %1, %2 "
    "FROM suppliers s INNER JOIN purchase_ledgers pl ON s.id=pl.supplier_id "
    "WHERE pl.date>=:startDate AND pl.date<=:endDate GROUP BY s.id,s.name "
    "ORDER BY SUM(pl.total_amount) DESC, s.id ASC";

// Every supplier's payments of the year in one pass.
const char *const kPaymentsQuery =
    "SELECT party_id, COALESCE(SUM(amount),0) FROM payment_records "
    "WHERE party_type='Supplier' AND date>=:startDate AND date<=:endDate GROUP BY party_id";

bool hasColumns(const QString &table, std::initializer_list<const char *> columns)
{
    for (const char *c : columns) {
        if (!columnExists(table, QString::fromLatin1(c)))
            return false;
    }
    return true;
}

// The SQL text to read a column that an older file may lack: whenPresent
// when the table has it, otherwise the fixed stand-in.
QString columnOr(const QString &table, const char *column, const char *whenPresent,
                 const char *otherwise)
{
    return QString::fromLatin1(columnExists(table, QString::fromLatin1(column)) ? whenPresent
                                                                                 : otherwise);
}

SupplierLog failed(SupplierLog::Failure failure, const QString &status, const QString &title,
                   const QString &text)
{
    SupplierLog log;
    log.failure = failure;
    log.status = status;
    log.title = title;
    log.text = text;
    return log;
}

// Each supplier's bills of a financial year, summed in whole paise: the year
// is the one whose 1 April .. 31 March holds the stored date text as the
// log's range compares it (dates stored otherwise belong to no year).
const QString kYearSums = QStringLiteral("supplier_year_sums");
const QString kYearSumsTable = QStringLiteral(
    "CREATE TABLE supplier_year_sums (year INTEGER NOT NULL, supplier_id INTEGER NOT NULL, bills INTEGER, "
    "odd_bills INTEGER, purchases INTEGER, paid INTEGER, discount INTEGER, PRIMARY KEY (year, supplier_id)) "
    "WITHOUT ROWID");
const QString kYearSumsOrder = QStringLiteral("idx_supplier_year_sums_order");
const QString kYearSumsOrderSql = QStringLiteral(
    "CREATE INDEX idx_supplier_year_sums_order ON supplier_year_sums(year, purchases DESC, supplier_id)");
const QStringList kYearSumsTriggers{QStringLiteral("supplier_year_sums_bill_added"),
                                    QStringLiteral("supplier_year_sums_bill_changed"),
                                    QStringLiteral("supplier_year_sums_bill_removed")};
const char *const kBillColumns[] = {"supplier_id", "date", "total_amount", "paid_amount", "discount"};

// The financial year of the row's date (R. stands for the row), NULL for none.
QString yearOf(const QString &row)
{
    return QStringLiteral("(CASE WHEN typeof(R.date) = 'text' AND substr(R.date, 1, 4) GLOB '[0-9][0-9][0-9][0-9]' "
                          "THEN CASE WHEN R.date >= substr(R.date, 1, 4) || '-04-01' "
                          "THEN CAST(substr(R.date, 1, 4) AS INTEGER) "
                          "WHEN R.date <= substr(R.date, 1, 4) || '-03-31' "
                          "THEN CAST(substr(R.date, 1, 4) AS INTEGER) - 1 END END)")
        .replace(QStringLiteral("R."), row);
}

QString paise(const QString &amount)
{
    return QStringLiteral("IFNULL(CAST(ROUND((%1) * 100) AS INTEGER), 0)").arg(amount);
}

// 1 when an amount is no number, out of range or off whole paise by more
// than a billionth of a rupee: its sums could then differ from the bills'
// own by the paisa shown.
QString oddAmounts(const QStringList &amounts)
{
    QStringList tests;
    for (const QString &a : amounts)
        tests << QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(a)
              << QStringLiteral("ABS(%1) >= 1e12").arg(a) << QStringLiteral("ABS(ROUND(%1, 2) - %1) > 0.000000001").arg(a);
    return QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(tests.join(QStringLiteral(" OR ")));
}

QString oddBill(const QString &row)
{
    return oddAmounts({row + QStringLiteral("total_amount"), row + QStringLiteral("paid_amount"),
                       row + QStringLiteral("discount")})
        .replace(QStringLiteral("CASE WHEN "),
                 QStringLiteral("CASE WHEN typeof(%1supplier_id) <> 'integer' OR ").arg(row));
}

// The row's bill added to its supplier's year (sign 1) or taken off (-1).
QString moveBill(const QString &row, int sign)
{
    const QString s = sign > 0 ? QString() : QStringLiteral("-");
    return QStringLiteral("\n  INSERT INTO supplier_year_sums (year, supplier_id, bills, odd_bills, purchases, paid, "
                          "discount) SELECT %1, %2supplier_id, %3 1, %3 %4, %3 %5, %3 %6, %3 %7 "
                          "WHERE %2supplier_id IS NOT NULL AND %1 IS NOT NULL "
                          "ON CONFLICT (year, supplier_id) DO UPDATE SET bills = bills + excluded.bills, "
                          "odd_bills = odd_bills + excluded.odd_bills, purchases = purchases + excluded.purchases, "
                          "paid = paid + excluded.paid, discount = discount + excluded.discount;")
        .arg(yearOf(row), row, s, oddBill(row), paise(row + QStringLiteral("total_amount")),
             paise(row + QStringLiteral("paid_amount")), paise(row + QStringLiteral("discount")));
}

QStringList yearSumsTriggerSql()
{
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON purchase_ledgers BEGIN%2\nEND")
                .arg(kYearSumsTriggers.at(0), moveBill(QStringLiteral("NEW."), 1)),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF supplier_id, date, total_amount, paid_amount, discount "
                           "ON purchase_ledgers BEGIN%2%3\nEND")
                .arg(kYearSumsTriggers.at(1), moveBill(QStringLiteral("OLD."), -1), moveBill(QStringLiteral("NEW."), 1)),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON purchase_ledgers BEGIN%2\nEND")
                .arg(kYearSumsTriggers.at(2), moveBill(QStringLiteral("OLD."), -1))};
}

KeptParts yearSumsParts()
{
    return KeptParts{{kYearSums}, kYearSumsTriggers, QStringLiteral("purchase_ledgers"), yearSumsTriggerSql(),
                     {kYearSumsOrder}, {kYearSumsTable}};
}

bool billsHaveKeptColumns(const QSqlDatabase &db)
{
    if (!tableExists(db, QStringLiteral("purchase_ledgers")))
        return false;
    const QStringList columns = columnNames(db, QStringLiteral("purchase_ledgers"));
    for (const char *c : kBillColumns) {
        if (!columns.contains(QString::fromLatin1(c)))
            return false;
    }
    return true;
}

// A listed supplier's id and name as the log shows them, from the first two
// columns of the row.
SupplierLogRow listedSupplier(const QSqlQuery &q)
{
    SupplierLogRow row;
    row.id = q.value(0).toInt();
    row.name = q.value(1).toString().trimmed();
    if (row.name.isEmpty())
        row.name = QStringLiteral("Unnamed Supplier");
    return row;
}

// The year's suppliers as they are listed: those with bills in it and on the
// suppliers' list, by purchase volume, largest first.
const QString kKeptListed = QStringLiteral(
    "FROM supplier_year_sums k JOIN suppliers s ON s.id = k.supplier_id WHERE k.year = :year AND k.bills > 0");

// A supplier's payments of the year in paise.
const QString kKeptPayments = QStringLiteral(
    "(SELECT SUM(%1) FROM payment_records p WHERE p.party_id = k.supplier_id AND p.party_type = 'Supplier' "
    "AND p.date >= :startDate AND p.date <= :endDate)");

QString keptRowsSql(bool payments)
{
    return QStringLiteral("SELECT k.supplier_id, s.name, k.purchases, k.paid, k.discount, %1 ")
               .arg(payments ? QString(kKeptPayments).arg(paise(QStringLiteral("p.amount"))) : QStringLiteral("0"))
           + kKeptListed + QStringLiteral(" ORDER BY k.purchases DESC, k.supplier_id LIMIT :count OFFSET :offset");
}

bool paymentsCounted(const QSqlDatabase &db)
{
    return tableExists(db, QStringLiteral("payment_records"))
           && hasColumns(QStringLiteral("payment_records"), {"party_id", "party_type", "date", "amount"});
}

bool appendKeptRows(const QSqlDatabase &db, int year, const QString &startText, const QString &endText,
                    bool payments, int offset, int count, QList<SupplierLogRow> *rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(keptRowsSql(payments)))
        return false;
    q.bindValue(QStringLiteral(":year"), year);
    if (payments) {
        q.bindValue(QStringLiteral(":startDate"), startText);
        q.bindValue(QStringLiteral(":endDate"), endText);
    }
    q.bindValue(QStringLiteral(":count"), count);
    q.bindValue(QStringLiteral(":offset"), offset);
    if (!q.exec())
        return false;
    while (q.next()) {
        SupplierLogRow row = listedSupplier(q);
        const qint64 purchases = q.value(2).toLongLong();
        const qint64 paid = q.value(3).toLongLong() + q.value(5).toLongLong();
        const qint64 discount = q.value(4).toLongLong();
        row.purchases = purchases / 100.0;
        row.paid = paid / 100.0;
        row.discount = discount / 100.0;
        row.outstanding = std::max<qint64>(purchases - paid - discount, 0) / 100.0;
        rows->append(row);
    }
    return !q.lastError().isValid();
}

// The log from the kept yearly sums; false when they cannot give it exactly
// as the bills do (a part missing or of another make, an amount off whole
// paise, two suppliers of one purchase volume, whose order the bills' own
// sums decide, a payment of no whole paise or to no plain supplier id).
bool keptSupplierLog(const QSqlDatabase &db, const QDate &start, const QDate &end, int firstRows, SupplierLog *log)
{
    if (start.month() != 4 || start.day() != 1 || end != start.addYears(1).addDays(-1)
        || !billsHaveKeptColumns(db) || !keptPartsWhole(db, yearSumsParts()))
        return false;
    const int year = start.year();
    const QString startText = start.toString(QStringLiteral("yyyy-MM-dd"));
    const QString endText = end.toString(QStringLiteral("yyyy-MM-dd"));
    const bool payments = paymentsCounted(db);

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT COUNT(*), TOTAL(k.odd_bills), SUM(k.purchases), SUM(k.paid), "
                                  "SUM(k.discount), EXISTS (SELECT 1 FROM supplier_year_sums WHERE year = :year "
                                  "AND bills > 0 GROUP BY purchases HAVING COUNT(*) > 1) ")
                   + kKeptListed))
        return false;
    q.bindValue(QStringLiteral(":year"), year);
    if (!q.exec() || !q.next() || q.value(1).toDouble() != 0 || q.value(5).toInt() != 0)
        return false;
    const int listed = q.value(0).toInt();
    const qint64 purchases = q.value(2).toLongLong();
    qint64 paid = q.value(3).toLongLong();
    const qint64 discount = q.value(4).toLongLong();
    q.finish();
    if (payments) {
        if (!q.prepare(QStringLiteral("SELECT TOTAL(odd), SUM(CASE WHEN listed THEN paise END) FROM (SELECT %1 AS odd, "
                                      "%2 AS paise, EXISTS (SELECT 1 ")
                           .arg(QString(oddAmounts({QStringLiteral("p.amount")}))
                                    .replace(QStringLiteral("CASE WHEN "),
                                             QStringLiteral("CASE WHEN typeof(p.party_id) <> 'integer' OR ")),
                                paise(QStringLiteral("p.amount")))
                       + QString(kKeptListed).replace(QStringLiteral("WHERE "), QStringLiteral("WHERE k.supplier_id = p.party_id AND "))
                       + QStringLiteral(") AS listed FROM payment_records p WHERE p.party_type = 'Supplier' "
                                        "AND p.date >= :startDate AND p.date <= :endDate)")))
            return false;
        q.bindValue(QStringLiteral(":year"), year);
        q.bindValue(QStringLiteral(":startDate"), startText);
        q.bindValue(QStringLiteral(":endDate"), endText);
        if (!q.exec() || !q.next() || q.value(0).toDouble() != 0)
            return false;
        paid += q.value(1).toLongLong();
        q.finish();
    }

    QList<SupplierLogRow> rows;
    if (!appendKeptRows(db, year, startText, endText, payments, 0, firstRows < 0 ? listed : firstRows, &rows))
        return false;
    log->rows = std::move(rows);
    log->listed = listed;
    log->purchases = purchases / 100.0;
    log->paid = paid / 100.0;
    log->discount = discount / 100.0;
    log->outstanding = std::max<qint64>(purchases - paid - discount, 0) / 100.0;
    return true;
}

QDate readStoredDate(const QString &text)
{
    QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

SupplierLog loadSupplierPurchaseLog(const QDate &start, const QDate &end, int firstRows)
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return failed(SupplierLog::NoConnection, QStringLiteral("Database connection is not available."),
                      QString(), QString());
    const QString suppliers = QStringLiteral("suppliers");
    const QString ledgers = QStringLiteral("purchase_ledgers");
    if (!tableExists(db, suppliers))
        return failed(SupplierLog::NoSuppliersTable, QStringLiteral("Suppliers table not found."),
                      QStringLiteral("Database Error"),
                      QStringLiteral("suppliers table database mein nahi mila."));
    if (!tableExists(db, ledgers))
        return failed(SupplierLog::NoLedgerTable, QStringLiteral("Purchase ledger table not found."),
                      QStringLiteral("Database Error"), QStringLiteral("Data not found."));
    if (!hasColumns(suppliers, {"name", "id"})
        || !hasColumns(ledgers, {"supplier_id", "date", "total_amount"}))
        return failed(SupplierLog::MissingColumns, QStringLiteral("Required database columns are missing."),
                      QStringLiteral("Database Structure Error"),
                      QStringLiteral("Supplier Purchase Log ke liye required columns missing hain."));

    SupplierLog kept;
    if (keptSupplierLog(db, start, end, firstRows, &kept))
        return kept;

    const QString paidExpr = columnOr(ledgers, "paid_amount", "COALESCE(SUM(pl.paid_amount),0)", "0");
    const QString discountExpr = columnOr(ledgers, "discount", "COALESCE(SUM(pl.discount),0)", "0");
    const bool countPayments = tableExists(db, QStringLiteral("payment_records"))
                               && hasColumns(QStringLiteral("payment_records"),
                                             {"party_id", "party_type", "date", "amount"});
    const QString startText = start.toString(QStringLiteral("yyyy-MM-dd"));
    const QString endText = end.toString(QStringLiteral("yyyy-MM-dd"));

    QHash<qint64, double> payments;
    if (countPayments) {
        QSqlQuery p(db);
        p.setForwardOnly(true);
        if (p.prepare(QString::fromLatin1(kPaymentsQuery))) {
            p.bindValue(QStringLiteral(":startDate"), startText);
            p.bindValue(QStringLiteral(":endDate"), endText);
            if (p.exec()) {
                while (p.next())
                    payments.insert(p.value(0).toLongLong(), p.value(1).toDouble());
            }
        }
    }

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(kLogQuery).arg(paidExpr, discountExpr)))
        return failed(SupplierLog::PrepareFailed, QStringLiteral("Failed to prepare supplier query."),
                      QStringLiteral("SQL Error"), q.lastError().text());
    q.bindValue(QStringLiteral(":startDate"), startText);
    q.bindValue(QStringLiteral(":endDate"), endText);
    if (!q.exec())
        return failed(SupplierLog::QueryFailed, QStringLiteral("Supplier logs could not be loaded."),
                      QStringLiteral("Database Error"),
                      QStringLiteral("Supplier logs fetch nahi hua.\n\nError:\n") + q.lastError().text());

    SupplierLog log;
    while (q.next()) {
        SupplierLogRow row = listedSupplier(q);
        row.purchases = q.value(2).toDouble();
        row.discount = q.value(4).toDouble();
        row.paid = q.value(3).toDouble() + payments.value(q.value(0).toLongLong(), 0.0);
        row.outstanding = row.purchases - row.paid - row.discount;
        if (row.outstanding < 0.005)
            row.outstanding = 0.0;
        log.purchases += row.purchases;
        log.paid += row.paid;
        log.discount += row.discount;
        log.rows.append(row);
    }
    log.outstanding = log.purchases - log.paid - log.discount;
    if (log.outstanding < 0.005)
        log.outstanding = 0.0;
    log.listed = int(log.rows.size());
    return log;
}

bool readSupplierLogRows(const QDate &start, int offset, int count, QList<SupplierLogRow> *rows)
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return false;
    const QDate end = start.addYears(1).addDays(-1);
    return appendKeptRows(db, start.year(), start.toString(QStringLiteral("yyyy-MM-dd")),
                          end.toString(QStringLiteral("yyyy-MM-dd")), paymentsCounted(db), offset, count, rows);
}

void ensureSupplierYearSums()
{
    const QSqlDatabase db = appDatabase();
    if (!databaseAvailable() || !billsHaveKeptColumns(db) || keptPartsWhole(db, yearSumsParts()))
        return;
    // Table, index, triggers and the first sums go in together or not at all.
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Supplier year sums"));
    if (!transaction.begun())
        return;
    QStringList statements;
    for (const QString &trigger : kYearSumsTriggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kYearSums) << kYearSumsTable << kYearSumsOrderSql
               << QStringLiteral("INSERT INTO supplier_year_sums (year, supplier_id, bills, odd_bills, purchases, "
                                 "paid, discount) SELECT %1, supplier_id, COUNT(*), SUM(%2), SUM(%3), SUM(%4), SUM(%5) "
                                 "FROM purchase_ledgers WHERE supplier_id IS NOT NULL AND %1 IS NOT NULL GROUP BY 1, 2")
                      .arg(yearOf(QString()), oddBill(QString()), paise(QStringLiteral("total_amount")),
                           paise(QStringLiteral("paid_amount")), paise(QStringLiteral("discount")))
               << yearSumsTriggerSql();
    QSqlQuery q(db);
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            qWarning() << "Supplier year sums error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    transaction.commit();
}

QList<PassbookEntry> supplierPassbookEntries(int supplierId)
{
    QList<PassbookEntry> entries;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return entries;

    const QString ledgers = QStringLiteral("purchase_ledgers");
    if (tableExists(db, ledgers) && hasColumns(ledgers, {"date", "invoice_no", "total_amount"})) {
        const QString paid = columnOr(ledgers, "paid_amount", "COALESCE(paid_amount,0) ", "0 ");
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.prepare(QStringLiteral("SELECT date, invoice_no, total_amount, ") + paid
                      + QStringLiteral("FROM purchase_ledgers WHERE supplier_id=:supplierId "
                                       "ORDER BY date ASC, id ASC"))) {
            q.bindValue(QStringLiteral(":supplierId"), supplierId);
            if (q.exec()) {
                while (q.next()) {
                    const QDate date = readStoredDate(q.value(0).toString());
                    const QString bill = q.value(1).toString();
                    entries.append({date, QStringLiteral("Purchase Bill: ") + bill, 0.0,
                                    q.value(2).toDouble()});
                    const double paidNow = q.value(3).toDouble();
                    if (paidNow > 0.005)
                        entries.append({date, QStringLiteral("Instant Payment: ") + bill, paidNow, 0.0});
                }
            }
        }
    }

    const QString payments = QStringLiteral("payment_records");
    if (tableExists(db, payments) && hasColumns(payments, {"party_id", "party_type", "date", "amount"})) {
        const QString mode = columnOr(payments, "payment_mode", "COALESCE(payment_mode,'')", "''");
        const QString remarks = columnOr(payments, "remarks", "COALESCE(remarks,'')", "''");
        // A day's payments come by amount, then as entered, as they always
        // have; the supplier's own index gives them in that order.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.prepare(QStringLiteral("SELECT date, ") + mode + QStringLiteral(", ") + remarks
                      + QStringLiteral(", amount FROM payment_records WHERE party_id=:partyId "
                                       "AND party_type='Supplier' ORDER BY date ASC, amount ASC, id ASC"))) {
            q.bindValue(QStringLiteral(":partyId"), supplierId);
            if (q.exec()) {
                while (q.next()) {
                    QString text = QStringLiteral("Payment");
                    const QString modeText = q.value(1).toString();
                    const QString remarksText = q.value(2).toString();
                    if (!modeText.isEmpty())
                        text += QStringLiteral(" (") + modeText + QLatin1Char(')');
                    if (!remarksText.isEmpty())
                        text += QStringLiteral(" - ") + remarksText;
                    entries.append({readStoredDate(q.value(0).toString()), text, q.value(3).toDouble(), 0.0});
                }
            }
        }
    }

    std::stable_sort(entries.begin(), entries.end(), [](const PassbookEntry &a, const PassbookEntry &b) {
        if (a.date.isValid() != b.date.isValid())
            return !a.date.isValid();
        if (a.date != b.date)
            return a.date < b.date;
        return a.particulars < b.particulars;
    });
    return entries;
}
