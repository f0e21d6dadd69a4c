#include "agingreport.h"

#include "books/coretables.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "core/connectionrows.h"
#include "core/schema.h"

#include <QDebug>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// The customers with a due in paise, highest first, names ignoring letter
// case, and equal ones as they were stored; read from the index of the dues
// (books/pageindexes.cpp), which the outstanding report shares. The
// amount's reading stands once: SQLite takes long to prepare it.
QString dueCustomersSql()
{
    return QStringLiteral("SELECT id, COALESCE(name, ''), due FROM (SELECT id, name, %1 AS due FROM customers) "
                          "WHERE due > 0 ORDER BY due DESC, name COLLATE NOCASE ASC")
        .arg(storedPaiseSql(QStringLiteral("opening_balance")));
}

// The credit sales and the receipts of the customers with a due, each in
// one statement, by customer, date and id. Both are read in that order from
// indexes that hold every column read, so neither the tables' rows nor a
// sort are needed; the credit sales from the index of a customer's sales by
// date, which holds the method the credit test (%2) reads. %1 is the date
// column as read. The customers with a due are named before the statement: SQLite's
// parser takes the amount's reading no deeper than that.
QString dueCustomersFirst()
{
    return QStringLiteral("WITH due(id) AS (SELECT id FROM customers WHERE %1 > 0) ")
        .arg(storedPaiseSql(QStringLiteral("opening_balance")));
}

const char kCreditSalesSql[] = R"(SELECT customer_id, %1, total_amount FROM sales_ledgers
    WHERE customer_id IN due
      AND %2
    ORDER BY customer_id ASC, date ASC, id ASC)";

const char kReceiptsSql[] = R"(SELECT customer_id, %1, amount FROM payment_records
    WHERE customer_id IN due
      AND LOWER(COALESCE(party_type, '')) = 'customer'
    ORDER BY customer_id ASC, date ASC, id ASC)";

// Dates are read as their stored bytes, which spares making UTF-16 text of
// every one; a book kept in UTF-16 stores other bytes and gives its text.
QString dateColumn(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    const bool utf8 = q.exec(QStringLiteral("PRAGMA encoding")) && q.next()
                      && q.value(0).toString().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    return utf8 ? QStringLiteral("CAST(date AS BLOB)") : QStringLiteral("date");
}

struct Dated
{
    QDate date;
    qint64 paise = 0;
};

int code(QChar c)
{
    return c.unicode();
}

int code(char c)
{
    return uchar(c);
}

// A stored "yyyy-MM-dd" (text or its bytes) as a date without the format
// parser, which would cost more than the rest of the walk on years of sales.
template<typename Text>
QDate storedDate(const Text &text)
{
    if (text.size() != 10 || code(text.at(4)) != '-' || code(text.at(7)) != '-')
        return QDate();
    auto digits = [&text](int from, int count, int *value) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const int c = code(text.at(i));
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        *value = v;
        return true;
    };
    int y = 0, m = 0, d = 0;
    if (!digits(0, 4, &y) || !digits(5, 2, &m) || !digits(8, 2, &d))
        return QDate();
    return QDate(y, m, d); // invalid for a day that does not exist
}

QDate storedDate(const QVariant &value)
{
    return value.userType() == QMetaType::QByteArray ? storedDate(value.toByteArray())
                                                     : storedDate(value.toString());
}

// A row's customer, date and amount, read from a QSqlQuery or, where the
// book allows it, straight from its connection.
int customerAt(const QSqlQuery &q)
{
    return q.value(0).toInt();
}

QDate dateAt(const QSqlQuery &q)
{
    return storedDate(q.value(1));
}

qint64 paiseAt(const QSqlQuery &q)
{
    return storedPaise(q.value(2));
}

#ifdef ORVIQ_SHARED_SQLITE
int customerAt(const ConnectionRows &q)
{
    return int(q.integer(0));
}

QDate dateAt(const ConnectionRows &q)
{
    QByteArrayView bytes;
    return q.bytes(1, &bytes) ? storedDate(bytes) : storedDate(q.value(1));
}

qint64 paiseAt(const ConnectionRows &q)
{
    // A number is taken as it is; any other value as the driver gives it.
    switch (const int type = q.type(2)) {
    case SQLITE_INTEGER:
        return storedPaise(QVariant(q.integer(2)));
    case SQLITE_FLOAT:
        return storedPaise(QVariant(q.real(2, type)));
    default:
        return storedPaise(q.value(2));
    }
}
#endif

template<typename Rows>
void readRowsByCustomer(Rows &q, QHash<int, QList<Dated>> *out)
{
    // Rows come by customer: the customer's list is looked up once per run.
    int customer = 0;
    QList<Dated> *rows = nullptr;
    while (q.next()) {
        const QDate date = dateAt(q);
        const qint64 paise = paiseAt(q);
        if (!date.isValid() || paise <= 0)
            continue;
        const int id = customerAt(q);
        if (!rows || id != customer) {
            customer = id;
            rows = &(*out)[id];
        }
        rows->append({date, paise});
    }
}

// Rows of one statement grouped by customer; a row with an invalid date or
// an amount not above 0 paise is ignored. A failed statement gives no rows.
QHash<int, QList<Dated>> readByCustomer(const QString &sql, const QSqlDatabase &db)
{
    QHash<int, QList<Dated>> out;
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = connectionOf(db)) {
        ConnectionRows direct(connection, sql);
        if (direct.prepared()) {
            if (direct.exec())
                readRowsByCustomer(direct, &out);
            return out;
        }
    }
#endif
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        qWarning() << "Aging rows query error:" << q.lastError().text();
        return out;
    }
    readRowsByCustomer(q, &out);
    return out;
}

// The paise of each bucket still unpaid once the receipts settle the oldest
// sales first (a receipt never settles a later sale; its leftover is dropped).
void bucketUnpaid(const QList<Dated> &sales, const QList<Dated> &receipts, const QDate &today,
                  qint64 buckets[AgingBucketCount])
{
    QList<qint64> unpaid;
    unpaid.reserve(sales.size());
    for (const Dated &sale : sales)
        unpaid.append(sale.paise);
    // Sales before `first` are wholly settled: each receipt starts there.
    qsizetype first = 0;
    for (const Dated &r : receipts) {
        qint64 left = r.paise;
        for (qsizetype i = first; i < sales.size() && left > 0 && !(r.date < sales.at(i).date); ++i) {
            const qint64 take = std::min(unpaid.at(i), left);
            unpaid[i] -= take;
            left -= take;
        }
        while (first < sales.size() && unpaid.at(first) <= 0)
            ++first;
    }
    for (qsizetype i = first; i < sales.size(); ++i) {
        if (unpaid.at(i) > 0)
            buckets[agingBucketOf(int(sales.at(i).date.daysTo(today)))] += unpaid.at(i);
    }
}

// The buckets scaled to the balance in whole paise: each running sum of the
// buckets, oldest last, scaled and rounded, so that every bucket is within
// a paisa of its share and the four add up to the balance. With nothing
// unpaid the balance came from elsewhere and is current.
void scaleToBalance(AgingCustomer *c)
{
    qint64 sum = 0;
    for (qint64 b : c->buckets)
        sum += b;
    if (sum <= 0) {
        std::fill(std::begin(c->buckets), std::end(c->buckets), qint64(0));
        c->buckets[Aging0To30] = c->balance;
        return;
    }
    if (sum == c->balance)
        return;
    qint64 running = 0;
    qint64 scaledBefore = 0;
    for (qint64 &b : c->buckets) {
        running += b;
        const qint64 scaled = running == sum
                                  ? c->balance
                                  : std::llround(double(c->balance) * (double(running) / double(sum)));
        b = scaled - scaledBefore;
        scaledBefore = scaled;
    }
}

} // namespace

AgingBucket agingBucketOf(int days)
{
    if (days <= 30)
        return Aging0To30;
    if (days <= 60)
        return Aging31To60;
    if (days <= 90)
        return Aging61To90;
    return AgingOver90;
}

AgingReport loadAgingReport(const QDate &today)
{
    AgingReport report;
    if (!databaseAvailable())
        return report;
    const QSqlDatabase db = appDatabase();

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(dueCustomersSql())) {
        report.status = AgingReport::QueryFailed;
        return report;
    }
    QList<AgingCustomer> due;
    while (q.next()) {
        AgingCustomer c;
        c.id = q.value(0).toInt();
        c.name = q.value(1).toString().trimmed();
        if (c.name.isEmpty())
            c.name = QStringLiteral("Unnamed Customer");
        c.balance = q.value(2).toLongLong();
        due.append(c);
    }
    report.status = AgingReport::Loaded;
    if (due.isEmpty())
        return report;

    // Receipts carry their customer once the receipts page has added the
    // column; before that none is settled.
    const QString date = dateColumn(db);
    const QHash<int, QList<Dated>> sales = readByCustomer(
        dueCustomersFirst()
            + QString::fromLatin1(kCreditSalesSql).arg(date, creditTestSql(QStringLiteral("payment_method"))),
        db);
    const QHash<int, QList<Dated>> receipts =
        columnExists(kPaymentRecordsTable, QStringLiteral("customer_id"))
            ? readByCustomer(dueCustomersFirst() + QString::fromLatin1(kReceiptsSql).arg(date), db)
            : QHash<int, QList<Dated>>();

    const QList<Dated> none;
    for (AgingCustomer &c : due) {
        const auto found = sales.constFind(c.id);
        if (found != sales.cend())
            bucketUnpaid(*found, receipts.value(c.id, none), today, c.buckets);
        scaleToBalance(&c);
        report.total += c.balance;
        report.warning += c.buckets[Aging31To60] + c.buckets[Aging61To90];
        report.critical += c.buckets[AgingOver90];
        if (c.buckets[AgingOver90] > report.priorityAmount) {
            report.priorityAmount = c.buckets[AgingOver90];
            report.priorityName = c.name;
        }
    }
    report.customers = due;
    return report;
}
