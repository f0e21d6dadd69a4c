#include "agingreport.h"

#include "core/schema.h"
#include "payments/paymenttables.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

constexpr double kAgingThreshold = 0.000001;

const char kDueCustomersSql[] = R"(SELECT id, COALESCE(name, ''), COALESCE(opening_balance, 0) FROM customers
    WHERE COALESCE(opening_balance, 0) > 0 ORDER BY opening_balance DESC, name COLLATE NOCASE ASC)";

// The credit sales and the receipts of every customer with a due, each in one
// statement, by customer, date and id. Both are read in that order from
// indexes that hold every column read, so neither the tables' rows nor a sort
// are needed; the credit sales from an index of those sales alone. LIKE
// matches only texts the credit test also accepts (it ignores the case of
// ASCII letters, the test that of every letter), so its rows are the credit
// sales and their method need not be read. %1 is the date column as read.
const char kCreditSalesSql[] = R"(SELECT customer_id, %1, total_amount FROM sales_ledgers
    WHERE customer_id IN (SELECT id FROM customers WHERE COALESCE(opening_balance, 0) > 0)
      AND payment_method LIKE '%credit%'
    ORDER BY customer_id ASC, date ASC, id ASC)";

const char kReceiptsSql[] = R"(SELECT customer_id, %1, amount FROM payment_records
    WHERE customer_id IN (SELECT id FROM customers WHERE COALESCE(opening_balance, 0) > 0)
      AND LOWER(COALESCE(party_type, '')) = 'customer'
    ORDER BY customer_id ASC, date ASC, id ASC)";

// Dates are read as their stored bytes, which spares making UTF-16 text of
// every one; a book kept in UTF-16 stores other bytes and gives its text.
const char kDateAsBytes[] = "CAST(date AS BLOB)";
const char kDateAsText[] = "date";

bool booksStoreUtf8()
{
    QSqlQuery q(appDatabase());
    return q.exec(QStringLiteral("PRAGMA encoding")) && q.next()
           && q.value(0).toString().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

struct Dated
{
    QDate date;
    double amount = 0.0;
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

// Rows of one statement grouped by customer; a row with an invalid date or
// an amount not above 0 is ignored. A failed statement gives no rows.
QHash<int, QList<Dated>> readByCustomer(const QString &sql)
{
    QHash<int, QList<Dated>> out;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return out;
    // Rows come by customer: the customer's list is looked up once per run.
    int customer = 0;
    QList<Dated> *rows = nullptr;
    while (q.next()) {
        const QDate date = storedDate(q.value(1));
        const double amount = q.value(2).toDouble();
        if (!date.isValid() || !(amount > 0.0))
            continue;
        const int id = int(q.value(0).toLongLong());
        if (!rows || id != customer) {
            customer = id;
            rows = &out[id];
        }
        rows->append({date, amount});
    }
    return out;
}

void ageCustomer(AgingCustomer *c, const QList<Dated> &sales, const QList<Dated> &receipts, const QDate &today)
{
    QList<double> unpaid;
    unpaid.reserve(sales.size());
    for (const Dated &s : sales)
        unpaid.append(s.amount);

    // First in, first out. Sales before `first` are fully settled (exactly 0),
    // so starting there gives what a walk from the first sale gives.
    int first = 0;
    for (const Dated &r : receipts) {
        double left = r.amount;
        for (int i = first; i < sales.size(); ++i) {
            if (!(left > kAgingThreshold) || r.date < sales.at(i).date)
                break;
            const double take = std::min(unpaid.at(i), left);
            unpaid[i] -= take;
            left -= take;
        }
        while (first < sales.size() && unpaid.at(first) <= 0.0)
            ++first;
    }

    double sum = 0.0;
    for (int i = 0; i < sales.size(); ++i) {
        if (!(unpaid.at(i) > kAgingThreshold))
            continue;
        c->buckets[agingBucketOf(int(sales.at(i).date.daysTo(today)))] += unpaid.at(i);
        sum += unpaid.at(i);
    }
    if (sum > kAgingThreshold) {
        const double scale = c->balance / sum;
        for (double &b : c->buckets)
            b *= scale;
    } else {
        // No unpaid credit sale: the balance came from elsewhere and is current.
        std::fill(std::begin(c->buckets), std::end(c->buckets), 0.0);
        c->buckets[Aging0To30] = c->balance;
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

    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(kDueCustomersSql))) {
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
        c.balance = q.value(2).toDouble();
        if (c.balance > kAgingThreshold)
            due.append(c);
    }
    report.status = AgingReport::Loaded;
    if (due.isEmpty())
        return report;

    const QString date = QLatin1String(booksStoreUtf8() ? kDateAsBytes : kDateAsText);
    const QHash<int, QList<Dated>> sales = readByCustomer(QString::fromLatin1(kCreditSalesSql).arg(date));
    // Receipts carry their customer only once the receipts page has added the
    // column; before that nothing is settled.
    const QHash<int, QList<Dated>> receipts =
        columnExists(kPaymentRecordsTable, QStringLiteral("customer_id"))
            ? readByCustomer(QString::fromLatin1(kReceiptsSql).arg(date))
            : QHash<int, QList<Dated>>();

    const QList<Dated> none;
    for (AgingCustomer &c : due) {
        ageCustomer(&c, sales.value(c.id, none), receipts.value(c.id, none), today);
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
