#include "agingreport.h"

#include "books/keptaging.h"
#include "books/paymentmethods.h"
#include "core/connectionrows.h"
#include "core/keptfigures.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "payments/paymenttables.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr double kAgingThreshold = 0.000001;

const char kDueCustomersSql[] = R"(SELECT id, COALESCE(name, ''), COALESCE(opening_balance, 0) FROM customers
    WHERE COALESCE(opening_balance, 0) > 0 ORDER BY opening_balance DESC, name COLLATE NOCASE ASC)";

// The credit sales and the receipts of the customers %2 selects, each in
// one statement, by customer, date and id. Both are read in that order from
// indexes that hold every column read, so neither the tables' rows nor a sort
// are needed; the credit sales from an index of those sales alone (%3, the
// credit test, is that index's own condition). %1 is the date column as read.
const char kCreditSalesSql[] = R"(SELECT customer_id, %1, total_amount, id FROM sales_ledgers
    WHERE customer_id IN (%2)
      AND %3
    ORDER BY customer_id ASC, date ASC, id ASC)";

const char kReceiptsSql[] = R"(SELECT customer_id, %1, amount, id FROM payment_records
    WHERE customer_id IN (%2)
      AND %3
    ORDER BY customer_id ASC, date ASC, id ASC)";

const char kDueIds[] = "SELECT id FROM customers WHERE COALESCE(opening_balance, 0) > 0";

// The kept settlement (books/keptaging.cpp): each customer's open sale and
// the total unpaid, the later unpaid sales with their sums, and the receipts
// left to settle. A customer without a kept total is walked again.
const QString kPendingTable = QStringLiteral("customer_open_credit_receipts");
const char kForgetSql[] = "DELETE FROM customer_open_credit WHERE customer_id";
const char kForgetRunsSql[] = "DELETE FROM customer_open_credit_runs WHERE customer_id";

// The kept rows written many to a statement (%1: the rows of a VALUES
// list, each value bound by its own name).
const char kKeepSql[] = R"(INSERT OR REPLACE INTO customer_open_credit (customer_id, sale_id, sale_date, unpaid, unpaid_total,
    open_sales) SELECT column1, column2, (SELECT date FROM sales_ledgers WHERE id = column2), column3, column4, column5
    FROM (VALUES %1))";
const char kKeepRunSql[] = R"(INSERT INTO customer_open_credit_runs (customer_id, day, sale_id, unpaid, earlier, running)
    SELECT column1, column2, column3, column4, column5, column5 + column4 FROM (VALUES %1))";
const char kForgetRunsOfSql[] = "DELETE FROM customer_open_credit_runs WHERE customer_id IN (%1)";
const char kForgetPendingOfSql[] = "DELETE FROM customer_open_credit_receipts WHERE customer_id IN (%1)";
// Runs a forgotten customer left, which no walk has cleared (a customer no
// longer due is not walked).
const char kLooseRunsSql[] = "FROM customer_open_credit_runs WHERE customer_id NOT IN "
                             "(SELECT customer_id FROM customer_open_credit WHERE unpaid_total IS NOT NULL)";

// The due customers as kDueCustomersSql reads them, in its order, with
// their kept total (NULL when not kept).
const char kDueCustomersKeptSql[] = R"(SELECT c.id, COALESCE(c.name, ''), COALESCE(c.opening_balance, 0), k.unpaid_total
    FROM customers c LEFT JOIN customer_open_credit k ON k.customer_id = c.id AND k.unpaid_total IS NOT NULL
    WHERE COALESCE(c.opening_balance, 0) > 0 ORDER BY c.opening_balance DESC, c.name COLLATE NOCASE ASC)";

// The kept unpaid sales from the day bound on, each customer's in the
// aging's order, from an index of the days: only those sales are read.
const char kRecentRunsSql[] = R"(SELECT customer_id, day, unpaid, earlier, running FROM customer_open_credit_runs
    WHERE day >= ? ORDER BY day ASC, sale_id ASC)";

const char kUnkeptDueIds[] = "SELECT id FROM customers WHERE COALESCE(opening_balance, 0) > 0 "
                             "AND id NOT IN (SELECT customer_id FROM customer_open_credit "
                             "WHERE unpaid_total IS NOT NULL)";
const char kAllIds[] = "SELECT id FROM customers";

// Dates are read as their stored bytes, which spares making UTF-16 text of
// every one; a book kept in UTF-16 stores other bytes and gives its text.

bool booksStoreUtf8(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA encoding")) && q.next()
           && q.value(0).toString().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

struct Dated
{
    QDate date;
    double amount = 0.0;
    qint64 id = 0;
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

// A row's customer, date, amount and id, read from a QSqlQuery or, where
// the book allows it, straight from its connection.
qint64 integerAt(const QSqlQuery &q, int i)
{
    return q.value(i).toLongLong();
}

QDate dateAt(const QSqlQuery &q, int i)
{
    return storedDate(q.value(i));
}

double amountAt(const QSqlQuery &q, int i)
{
    return q.value(i).toDouble();
}

#ifdef ORVIQ_SHARED_SQLITE
qint64 integerAt(const ConnectionRows &q, int i)
{
    return q.integer(i);
}

QDate dateAt(const ConnectionRows &q, int i)
{
    QByteArrayView bytes;
    return q.bytes(i, &bytes) ? storedDate(bytes) : storedDate(q.value(i));
}

double amountAt(const ConnectionRows &q, int i)
{
    return q.real(i, q.type(i));
}
#endif

template<typename Rows>
void readRowsByCustomer(Rows &q, QHash<int, QList<Dated>> *out)
{
    // Rows come by customer: the customer's list is looked up once per run.
    int customer = 0;
    QList<Dated> *rows = nullptr;
    while (q.next()) {
        const QDate date = dateAt(q, 1);
        const double amount = amountAt(q, 2);
        if (!date.isValid() || !(amount > 0.0))
            continue;
        const int id = int(integerAt(q, 0));
        if (!rows || id != customer) {
            customer = id;
            rows = &(*out)[id];
        }
        rows->append({date, amount, integerAt(q, 3)});
    }
}

// Rows of one statement grouped by customer; a row with an invalid date or
// an amount not above 0 is ignored. A failed statement gives no rows.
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
    if (!q.exec(sql))
        return out;
    readRowsByCustomer(q, &out);
    return out;
}

// What is still unpaid of each sale once the receipts settle the oldest
// first (a receipt never settles a later sale; its leftover is dropped).
struct Settlement
{
    QList<double> unpaid;
    int first = 0; // every sale before it is settled to 0
};

Settlement settle(const QList<Dated> &sales, const QList<Dated> &receipts)
{
    Settlement s;
    s.unpaid.reserve(sales.size());
    for (const Dated &sale : sales)
        s.unpaid.append(sale.amount);

    // First in, first out. Sales before `first` are fully settled (exactly 0),
    // so starting there gives what a walk from the first sale gives.
    for (const Dated &r : receipts) {
        double left = r.amount;
        for (int i = s.first; i < sales.size(); ++i) {
            if (!(left > kAgingThreshold) || r.date < sales.at(i).date)
                break;
            const double take = std::min(s.unpaid.at(i), left);
            s.unpaid[i] -= take;
            left -= take;
        }
        while (s.first < sales.size() && s.unpaid.at(s.first) <= 0.0)
            ++s.first;
    }
    return s;
}

// The buckets scaled so that they add up to the balance; sum is what is
// unpaid of every sale, summed from the oldest.
void scaleToBalance(AgingCustomer *c, double sum)
{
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

// The buckets of the unpaid sales, scaled to the balance.
void bucketUnpaid(AgingCustomer *c, const QList<Dated> &sales, const QList<double> &unpaid, const QDate &today)
{
    double sum = 0.0;
    for (int i = 0; i < sales.size(); ++i) {
        if (!(unpaid.at(i) > kAgingThreshold))
            continue;
        c->buckets[agingBucketOf(int(sales.at(i).date.daysTo(today)))] += unpaid.at(i);
        sum += unpaid.at(i);
    }
    scaleToBalance(c, sum);
}

// An unpaid sale as the file keeps it, with the sum of what is unpaid of
// every earlier one, and that sum with it added.
struct OpenRun
{
    qint64 day = 0; // the Julian day of its date
    qint64 saleId = 0;
    double unpaid = 0.0;
    double earlier = 0.0;
    double running = 0.0;
};

struct KeptOpenSale
{
    qint64 saleId = 0;
    double unpaid = 0.0;
    QList<OpenRun> runs;
    double total = 0.0; // the last run's sum; 0 when none
};

// A settlement as the file keeps it: the open sale's id (0 when every sale
// is settled), what is unpaid of it, and the unpaid sales summed in the
// order and with the additions bucketUnpaid makes. False when the settlement
// is not of that shape (a figure that cannot be stored as it is, or a later
// sale too small to be summed, which the triggers could not settle on): it
// is not kept.
bool openSaleOf(const QList<Dated> &sales, const Settlement &s, KeptOpenSale *kept)
{
    *kept = KeptOpenSale();
    for (int i = 0; i < sales.size(); ++i) {
        if (i < s.first ? s.unpaid.at(i) > kAgingThreshold
                        : i > s.first && (s.unpaid.at(i) != sales.at(i).amount || !(s.unpaid.at(i) > kAgingThreshold)))
            return false;
    }
    if (s.first >= sales.size())
        return true;
    kept->saleId = sales.at(s.first).id;
    kept->unpaid = s.unpaid.at(s.first);
    double sum = 0.0;
    for (int i = s.first; i < sales.size(); ++i) {
        if (!(s.unpaid.at(i) > kAgingThreshold))
            continue;
        const double earlier = sum;
        sum += s.unpaid.at(i);
        kept->runs.append({sales.at(i).date.toJulianDay(), sales.at(i).id, s.unpaid.at(i), earlier, sum});
    }
    kept->total = sum;
    return kept->saleId > 0 && std::isfinite(kept->unpaid) && std::isfinite(sum);
}

// The customers' walks to be kept; a customer whose walk has no kept form is
// left out and walked again next time.
using WalksToKeep = QList<std::pair<int, KeptOpenSale>>;

// Rows of a statement's VALUES list (or IN list) written many at a time:
// one statement of many rows costs little more than one of a single row.
// Where the book allows it the values are bound straight on its connection;
// else through Qt, which binds a named value for half of what a positional
// one costs.
class RowsWriter
{
public:
    RowsWriter(QSqlDatabase db, const char *sql, int columns)
        : m_db(db), m_sql(QString::fromLatin1(sql)), m_columns(columns)
    {
        m_values.reserve(kRows * columns);
    }

    bool add(std::initializer_list<QVariant> row)
    {
        for (const QVariant &value : row)
            m_values.append(value);
        return m_values.size() < kRows * m_columns || write();
    }

    bool finish() { return m_values.isEmpty() || write(); }

private:
    static constexpr int kRows = 32;

    static const QStringList &names()
    {
        static const QStringList all = [] {
            QStringList out;
            for (int i = 0; i < kRows * 8; ++i)
                out << QStringLiteral(":v%1").arg(i);
            return out;
        }();
        return all;
    }

    QString statement(int rows) const
    {
        QStringList list;
        for (int r = 0; r < rows; ++r)
            list << QLatin1Char('(') + names().mid(r * m_columns, m_columns).join(QStringLiteral(", "))
                        + QLatin1Char(')');
        return m_sql.arg(list.join(QStringLiteral(", ")));
    }

    bool write()
    {
        const int rows = int(m_values.size()) / m_columns;
#ifdef ORVIQ_SHARED_SQLITE
        // Straight on the connection the values are bound by their place,
        // the names' order.
        if (sqlite3 *connection = connectionOf(m_db)) {
            std::unique_ptr<ConnectionRows> &direct = rows == kRows ? m_fullDirect : m_partDirect;
            if (rows != kRows || !direct)
                direct = std::make_unique<ConnectionRows>(connection, statement(rows));
            bool written = direct->prepared();
            for (int i = 0; written && i < m_values.size(); ++i)
                written = direct->bind(i + 1, m_values.at(i));
            written = written && direct->exec();
            direct->reset();
            m_values.clear();
            return written;
        }
#endif
        QSqlQuery &q = rows == kRows ? m_full : m_part;
        if (rows != kRows || !m_fullReady) {
            q = QSqlQuery(m_db);
            if (!q.prepare(statement(rows)))
                return false;
            m_fullReady = m_fullReady || rows == kRows;
        }
        for (int i = 0; i < m_values.size(); ++i)
            q.bindValue(names().at(i), m_values.at(i));
        m_values.clear();
        return q.exec();
    }

    QSqlDatabase m_db;
    QString m_sql;
    int m_columns;
    QVariantList m_values;
    QSqlQuery m_full;
    QSqlQuery m_part;
    bool m_fullReady = false;
#ifdef ORVIQ_SHARED_SQLITE
    std::unique_ptr<ConnectionRows> m_fullDirect;
    std::unique_ptr<ConnectionRows> m_partDirect;
#endif
};

// Whether any receipt is left to settle (true when that cannot be read).
bool receiptsLeft(QSqlDatabase db)
{
    QSqlQuery q(db);
    return !q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(kPendingTable)) || !q.next()
           || q.value(0).toInt() != 0;
}

// unkept: customers walked whose walk has no kept form.
bool keepWalks(QSqlDatabase db, const WalksToKeep &walks, const QList<int> &unkept = {})
{
    // Runs a walked customer may have left go first, and the receipts left
    // to settle, which the walk has taken (looked for only where some are).
    RowsWriter forgetRuns(db, kForgetRunsOfSql, 1);
    RowsWriter forgetPending(db, kForgetPendingOfSql, 1);
    const bool anyPending = receiptsLeft(db);
    for (const auto &walk : walks) {
        if (!forgetRuns.add({walk.first}) || (anyPending && !forgetPending.add({walk.first})))
            return false;
    }
    for (int customer : unkept) {
        if (!forgetRuns.add({customer}))
            return false;
    }
    RowsWriter keepRun(db, kKeepRunSql, 5);
    RowsWriter keep(db, kKeepSql, 5);
    if (!forgetRuns.finish() || !forgetPending.finish())
        return false;
    for (const auto &walk : walks) {
        const KeptOpenSale &open = walk.second;
        for (const OpenRun &run : open.runs) {
            if (!keepRun.add({walk.first, run.day, run.saleId, run.unpaid, run.earlier}))
                return false;
        }
        const bool none = open.saleId <= 0;
        if (!keep.add({walk.first, none ? QVariant() : QVariant(open.saleId), none ? QVariant() : QVariant(open.unpaid),
                       open.total, qint64(open.runs.size())}))
            return false;
    }
    return keepRun.finish() && keep.finish();
}

bool receiptsCarryCustomer()
{
    return columnExists(kPaymentRecordsTable, QStringLiteral("customer_id"));
}

QString dateColumn(const char *table, const QSqlDatabase &db = appDatabase())
{
    const QString prefix = table ? QString::fromLatin1(table) + QLatin1Char('.') : QString();
    return booksStoreUtf8(db) ? QStringLiteral("CAST(%1date AS BLOB)").arg(prefix) : prefix + QStringLiteral("date");
}

// Each walked customer's credit sales and what is unpaid of them; receipts
// are read only where they carry their customer.
struct Walked
{
    QHash<int, QList<Dated>> sales;
    QHash<int, Settlement> settled;
};

Walked walkHistories(const char *customers, bool withReceipts, const QSqlDatabase &db = appDatabase())
{
    const QString date = dateColumn(nullptr, db);
    const QString ids = QString::fromLatin1(customers);
    Walked w;
    w.sales = readByCustomer(
        QString::fromLatin1(kCreditSalesSql).arg(date, ids, creditTestSql(QStringLiteral("payment_method"))), db);
    const QHash<int, QList<Dated>> receipts =
        withReceipts ? readByCustomer(QString::fromLatin1(kReceiptsSql)
                                           .arg(date, ids, customerReceiptTestSql(QStringLiteral("party_type"))),
                                       db)
                     : QHash<int, QList<Dated>>();
    const QList<Dated> none;
    for (auto it = w.sales.cbegin(); it != w.sales.cend(); ++it)
        w.settled.insert(it.key(), settle(it.value(), receipts.value(it.key(), none)));
    return w;
}

// Walks the customers the statement selects and keeps the results; the
// customers given none (no credit sale) are kept as settled.
bool keepCustomers(QSqlDatabase db, bool withReceipts, const char *customers)
{
    const Walked w = walkHistories(customers, withReceipts);
    WalksToKeep walks;
    QList<int> unkept;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(customers)))
        return false;
    while (q.next()) {
        const int id = q.value(0).toInt();
        KeptOpenSale open;
        const auto sales = w.sales.constFind(id);
        if (sales != w.sales.cend() && !openSaleOf(*sales, w.settled.value(id), &open))
            unkept.append(id);
        else
            walks.append({id, open});
    }
    return keepWalks(db, walks, unkept);
}

// A kept settlement as sales still open, oldest first, each with what is
// unpaid of it as its amount (the later ones are wholly unpaid): what a
// walk's settling reads from the open sale on. False when the kept rows do
// not hold together (runs out of order, a sum not the one before plus the
// sale, the last sum not the total, the open sale not the first run, runs
// not as many as counted).
bool openSalesOf(const QVariantList &row, const QList<OpenRun> &runs, QList<Dated> *sales)
{
    sales->clear();
    double sum = 0.0;
    qint64 day = 0, id = 0;
    for (const OpenRun &run : runs) {
        if (run.day < day || (run.day == day && run.saleId <= id) || !(run.unpaid > kAgingThreshold)
            || run.earlier != sum)
            return false;
        sum += run.unpaid;
        if (run.running != sum)
            return false;
        day = run.day;
        id = run.saleId;
        sales->append({QDate::fromJulianDay(run.day), run.unpaid, run.saleId});
    }
    if (row.at(3).isNull() || sum != row.at(3).toDouble() || row.at(4).isNull()
        || row.at(4).toLongLong() != runs.size())
        return false;
    if (row.at(0).isNull())
        return runs.isEmpty();
    const qint64 saleId = row.at(0).toLongLong();
    const double unpaid = row.at(2).toDouble();
    if (unpaid > kAgingThreshold)
        return !runs.isEmpty() && runs.first().saleId == saleId && runs.first().unpaid == unpaid;
    // A crumb of the open sale, too small to be summed: before every run.
    const QDate date = storedDate(row.at(1));
    if (!(unpaid > 0.0) || !date.isValid() || row.at(2).isNull()
        || (!runs.isEmpty() && (date.toJulianDay() > runs.first().day
                                || (date.toJulianDay() == runs.first().day && saleId >= runs.first().saleId))))
        return false;
    sales->prepend({date, unpaid, saleId});
    return true;
}

// Settles the receipts the triggers left to the aging from the kept open
// sales of their customers, oldest first, with the walk's own steps, and
// keeps the result as a walk's; a customer whose kept rows or receipts do
// not hold together is forgotten (walked next). False when that could not
// be written: the kept figures then do not stand.
bool settleLeftReceipts(QSqlDatabase db)
{
    if (!receiptsLeft(db))
        return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral(
        "SELECT q.customer_id, %2, p.amount, p.id IS NOT NULL AND p.customer_id IS q.customer_id AND %3 "
        "FROM %1 q JOIN customer_open_credit k ON k.customer_id = q.customer_id AND k.unpaid_total IS NOT NULL "
        "LEFT JOIN payment_records p ON p.id = q.receipt_id ORDER BY q.customer_id, p.date, p.id");
    if (!q.exec(sql.arg(kPendingTable, dateColumn("p"), customerReceiptTestSql(QStringLiteral("p.party_type")))))
        return false;
    QList<int> customers;
    QHash<int, QList<Dated>> receipts;
    QList<int> broken;
    while (q.next()) {
        const int customer = q.value(0).toInt();
        if (customers.isEmpty() || customers.last() != customer)
            customers.append(customer);
        if (!q.value(3).toBool()) {
            if (broken.isEmpty() || broken.last() != customer)
                broken.append(customer);
            continue;
        }
        // Rows the walk skips, skipped as it skips them.
        const QDate date = storedDate(q.value(1));
        const double amount = q.value(2).toDouble();
        if (date.isValid() && amount > 0.0)
            receipts[customer].append({date, amount, 0});
    }
    if (customers.isEmpty())
        return true;

    QSqlQuery row(db);
    QSqlQuery runs(db);
    row.setForwardOnly(true);
    runs.setForwardOnly(true);
    if (!row.prepare(QStringLiteral("SELECT sale_id, sale_date, unpaid, unpaid_total, open_sales "
                                    "FROM customer_open_credit WHERE customer_id = ?"))
        || !runs.prepare(QStringLiteral("SELECT day, sale_id, unpaid, earlier, running FROM customer_open_credit_runs "
                                        "WHERE customer_id = ? ORDER BY day, sale_id")))
        return false;
    WalksToKeep walks;
    const QList<Dated> none;
    for (int customer : std::as_const(customers)) {
        if (broken.contains(customer))
            continue;
        row.addBindValue(customer);
        runs.addBindValue(customer);
        if (!row.exec() || !runs.exec())
            return false;
        QVariantList kept;
        if (row.next()) {
            for (int i = 0; i < 5; ++i)
                kept << row.value(i);
        }
        QList<OpenRun> open;
        while (runs.next()) {
            open.append({runs.value(0).toLongLong(), runs.value(1).toLongLong(), runs.value(2).toDouble(),
                         runs.value(3).toDouble(), runs.value(4).toDouble()});
        }
        QList<Dated> sales;
        KeptOpenSale walk;
        if (kept.size() == 5 && openSalesOf(kept, open, &sales)
            && openSaleOf(sales, settle(sales, receipts.value(customer, none)), &walk))
            walks.append({customer, walk});
        else
            broken.append(customer);
    }

    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept open credit"));
    if (!transaction.begun() || !keepWalks(db, walks))
        return false;
    for (const QString &sql : {QString::fromLatin1(kForgetSql) + QStringLiteral(" = ?"),
                               QString::fromLatin1(kForgetRunsSql) + QStringLiteral(" = ?"),
                               QString::fromLatin1(kForgetPendingOfSql).arg(QLatin1Char('?'))}) {
        QSqlQuery forget(db);
        if (!broken.isEmpty() && !forget.prepare(sql))
            return false;
        for (int customer : std::as_const(broken)) {
            forget.addBindValue(customer);
            if (!forget.exec())
                return false;
        }
    }
    return transaction.commit();
}

} // namespace

QList<int> customersKeptUnlikeTheirWalks(const QSqlDatabase &db)
{
    static const char kKeptIds[] = "SELECT customer_id FROM customer_open_credit WHERE unpaid_total IS NOT NULL";
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QHash<int, QList<OpenRun>> runs;
    if (!q.exec(QStringLiteral("SELECT customer_id, day, sale_id, unpaid, earlier, running "
                               "FROM customer_open_credit_runs ORDER BY customer_id, day, sale_id")))
        return {};
    while (q.next()) {
        runs[q.value(0).toInt()].append({q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toDouble(),
                                         q.value(4).toDouble(), q.value(5).toDouble()});
    }
    const Walked w = walkHistories(kKeptIds, true, db);
    if (!q.exec(QStringLiteral("SELECT k.customer_id, k.sale_id, k.unpaid, k.unpaid_total, k.open_sales, "
                               "k.sale_date IS (SELECT s.date FROM sales_ledgers s WHERE s.id = k.sale_id) "
                               "FROM customer_open_credit k WHERE k.unpaid_total IS NOT NULL ORDER BY k.customer_id")))
        return {};
    const QList<Dated> none;
    const Settlement nothing;
    const QList<OpenRun> noRuns;
    QList<int> unlike;
    while (q.next()) {
        const int id = q.value(0).toInt();
        const auto sales = w.sales.constFind(id);
        KeptOpenSale walk;
        bool same = sales == w.sales.cend() || openSaleOf(*sales, w.settled.value(id, nothing), &walk);
        const bool none = walk.saleId <= 0;
        same = same && q.value(1).isNull() == none && q.value(2).isNull() == none
               && (none || (q.value(1).toLongLong() == walk.saleId && q.value(2).toDouble() == walk.unpaid))
               && q.value(3).toDouble() == walk.total && !q.value(4).isNull()
               && q.value(4).toLongLong() == walk.runs.size() && (none || q.value(5).toBool());
        const auto found = runs.constFind(id);
        const QList<OpenRun> &kept = found != runs.cend() ? *found : noRuns;
        same = same && kept.size() == walk.runs.size();
        for (qsizetype i = 0; same && i < kept.size(); ++i) {
            const OpenRun &a = kept.at(i);
            const OpenRun &b = walk.runs.at(i);
            same = a.day == b.day && a.saleId == b.saleId && a.unpaid == b.unpaid && a.earlier == b.earlier
                   && a.running == b.running;
        }
        if (!same)
            unlike.append(id);
    }
    return unlike;
}

bool forgetKeptSettlements(const QList<int> &customers)
{
    if (customers.isEmpty() || !databaseAvailable())
        return true;
    QSqlDatabase db = appDatabase();
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept open credit"));
    QSqlQuery forget(db);
    if (!transaction.begun() || !forget.prepare(QString::fromLatin1(kForgetSql) + QStringLiteral(" = ?")))
        return false;
    for (int customer : customers) {
        forget.addBindValue(customer);
        if (!forget.exec())
            return false;
    }
    return transaction.commit();
}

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

void keepSettlementsOfDueCustomers()
{
    if (!databaseAvailable())
        return;
    QSqlDatabase db = appDatabase();
    const KeptFigure *figure = KeptFigures::find(openCreditFigureName());
    if (!figure || !KeptFigures::held(db, *figure))
        return;
    // A settlement just made anew keeps every customer, as the aging would
    // after a due is entered; after that only those a change dropped.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM customer_open_credit), EXISTS (%1), EXISTS (SELECT 1 %2)")
                    .arg(QLatin1String(kUnkeptDueIds), QLatin1String(kLooseRunsSql)))
        || !q.next())
        return;
    const char *customers = q.value(0).toBool() ? kUnkeptDueIds : kAllIds;
    const bool walk = customers == kAllIds || q.value(1).toBool();
    const bool loose = q.value(2).toBool();
    if (!walk && !loose)
        return;
    q.finish();
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept open credit"));
    if (!transaction.begun() || (loose && !q.exec(QStringLiteral("DELETE %1").arg(QLatin1String(kLooseRunsSql))))
        || (walk && !keepCustomers(db, true, customers)))
        return;
    transaction.commit();
}

AgingReport loadAgingReport(const QDate &today)
{
    AgingReport report;
    if (!databaseAvailable())
        return report;

    const bool withReceipts = receiptsCarryCustomer();
    QSqlDatabase db = appDatabase();
    const qint64 agedBefore = today.toJulianDay() - 90;
    bool useKept = withReceipts && KeptFigures::ready(openCreditFigureName());
    useKept = useKept && (!withReceipts || settleLeftReceipts(db));
    // The kept sales of the last 90 days, by customer, oldest first.
    QHash<int, QList<OpenRun>> recent;
    if (useKept) {
        QSqlQuery r(db);
        r.setForwardOnly(true);
        useKept = r.prepare(QString::fromLatin1(kRecentRunsSql));
        r.addBindValue(agedBefore);
        useKept = useKept && r.exec();
        while (useKept && r.next()) {
            recent[r.value(0).toInt()].append(
                {r.value(1).toLongLong(), 0, r.value(2).toDouble(), r.value(3).toDouble(), r.value(4).toDouble()});
        }
    }
    // With the kept figures whole, the due customers come with their totals.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (useKept)
        useKept = q.prepare(QString::fromLatin1(kDueCustomersKeptSql)) && q.exec();
    if (!useKept && !q.exec(QString::fromLatin1(kDueCustomersSql))) {
        report.status = AgingReport::QueryFailed;
        return report;
    }
    QList<AgingCustomer> due;
    // Each due customer's kept total, beside it; not kept when NULL.
    struct KeptTotal
    {
        bool kept = false;
        double total = 0.0;
    };
    QList<KeptTotal> totals;
    while (q.next()) {
        AgingCustomer c;
        c.id = q.value(0).toInt();
        c.name = q.value(1).toString().trimmed();
        if (c.name.isEmpty())
            c.name = QStringLiteral("Unnamed Customer");
        c.balance = q.value(2).toDouble();
        if (!(c.balance > kAgingThreshold))
            continue;
        due.append(c);
        const QVariant total = useKept ? q.value(3) : QVariant();
        totals.append({!total.isNull(), total.toDouble()});
    }
    report.status = AgingReport::Loaded;
    if (due.isEmpty())
        return report;

    const QList<OpenRun> noRuns;
    // What the sales more than 90 days old come to, summed as a walk sums
    // them: the sum before the first later sale, or all of it.
    auto aged = [](const QList<OpenRun> &runs, double total) { return runs.isEmpty() ? total : runs.first().earlier; };
    Walked walked;
    QList<int> stale;
    if (useKept) {
        // Each later sale's sum is the one before it plus the sale, and the
        // last is the kept total; where not (a change the file did not
        // follow), every history is walked and that customer's rows dropped.
        bool allKept = true;
        for (int i = 0; i < due.size(); ++i) {
            if (!totals.at(i).kept) {
                allKept = false;
                continue;
            }
            const auto found = recent.constFind(due.at(i).id);
            const QList<OpenRun> &runs = found != recent.cend() ? *found : noRuns;
            double sum = aged(runs, totals.at(i).total);
            bool chained = true;
            for (const OpenRun &run : runs) {
                sum += run.unpaid;
                chained = chained && sum == run.running;
            }
            if (!chained || sum != totals.at(i).total)
                stale.append(due.at(i).id);
        }
        useKept = stale.isEmpty();
        if (useKept && !allKept)
            walked = walkHistories(kUnkeptDueIds, withReceipts);
    }
    if (!useKept)
        walked = walkHistories(kDueIds, withReceipts);

    const QList<Dated> none;
    const Settlement nothing;
    WalksToKeep walks;
    QList<int> unkept;
    for (int i = 0; i < due.size(); ++i) {
        AgingCustomer &c = due[i];
        if (useKept && totals.at(i).kept) {
            // The same additions a walk makes: the older sales' sum, then
            // each later sale into its bucket, oldest first.
            const auto found = recent.constFind(c.id);
            const QList<OpenRun> &runs = found != recent.cend() ? *found : noRuns;
            c.buckets[AgingOver90] = aged(runs, totals.at(i).total);
            for (const OpenRun &run : runs)
                c.buckets[agingBucketOf(int(today.toJulianDay() - run.day))] += run.unpaid;
            scaleToBalance(&c, totals.at(i).total);
        } else {
            const auto found = walked.sales.constFind(c.id);
            const QList<Dated> &sales = found != walked.sales.cend() ? *found : none;
            const Settlement s = walked.settled.value(c.id, nothing);
            bucketUnpaid(&c, sales, s.unpaid, today);
            KeptOpenSale walk;
            if (useKept && openSaleOf(sales, s, &walk))
                walks.append({c.id, walk});
            else if (useKept)
                unkept.append(c.id);
        }
        report.total += c.balance;
        report.warning += c.buckets[Aging31To60] + c.buckets[Aging61To90];
        report.critical += c.buckets[AgingOver90];
        if (c.buckets[AgingOver90] > report.priorityAmount) {
            report.priorityAmount = c.buckets[AgingOver90];
            report.priorityName = c.name;
        }
    }
    report.customers = due;

    // The walks just made are kept for the next aging; a book that cannot be
    // written to walks them again then.
    if (!walks.isEmpty() || !unkept.isEmpty() || !stale.isEmpty()) {
        DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept open credit"));
        bool kept = transaction.begun() && keepWalks(db, walks, unkept);
        QSqlQuery drop(db);
        QSqlQuery dropRuns(db);
        if (kept && !stale.isEmpty() && drop.prepare(QString::fromLatin1(kForgetSql) + QStringLiteral(" = ?"))
            && dropRuns.prepare(QString::fromLatin1(kForgetRunsSql) + QStringLiteral(" = ?"))) {
            for (int id : std::as_const(stale)) {
                drop.addBindValue(id);
                dropRuns.addBindValue(id);
                kept = kept && drop.exec() && dropRuns.exec();
            }
        }
        if (kept)
            transaction.commit();
    }
    return report;
}
