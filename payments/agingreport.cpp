#include "agingreport.h"

#include "core/connectionrows.h"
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
// are needed; the credit sales from an index of those sales alone. LIKE
// matches only texts the credit test also accepts (it ignores the case of
// ASCII letters, the test that of every letter), so its rows are the credit
// sales and their method need not be read. %1 is the date column as read.
const char kCreditSalesSql[] = R"(SELECT customer_id, %1, total_amount, id FROM sales_ledgers
    WHERE customer_id IN (%2)
      AND payment_method LIKE '%credit%'
    ORDER BY customer_id ASC, date ASC, id ASC)";

const char kReceiptsSql[] = R"(SELECT customer_id, %1, amount, id FROM payment_records
    WHERE customer_id IN (%2)
      AND LOWER(COALESCE(party_type, '')) = 'customer'
    ORDER BY customer_id ASC, date ASC, id ASC)";

const char kDueIds[] = "SELECT id FROM customers WHERE COALESCE(opening_balance, 0) > 0";

// Each customer's oldest credit sale not wholly settled (sale_id and its
// stored date; NULL when none is) and what is still unpaid of it. Every
// later credit sale is still wholly unpaid and every earlier one settled.
// unpaid_total is what is unpaid of them all, summed from the oldest as the
// aging sums; a row without it (written by an older build) is walked again.
// A change to what the walk reads of a customer's sales or receipts drops
// the customer's rows in the same transaction; the next aging walks that
// customer's history again and keeps the result.
const QString kOpenCreditTable = QStringLiteral("customer_open_credit");
const char kOpenCreditTableSql[] = R"(CREATE TABLE customer_open_credit (
    customer_id INTEGER PRIMARY KEY, sale_id INTEGER, sale_date, unpaid REAL, unpaid_total REAL))";
// Each of those sales that is unpaid, by its day (the Julian day of its date)
// and id, with the sum of what is unpaid of every earlier one and that sum
// with it added, so the aging reads the sales of its last 90 days alone: the
// first one's earlier sum is what the older ones come to.
const QString kOpenRunsTable = QStringLiteral("customer_open_credit_runs");
const char kOpenRunsTableSql[] = R"(CREATE TABLE customer_open_credit_runs (
    customer_id INTEGER NOT NULL, day INTEGER NOT NULL, sale_id INTEGER NOT NULL, unpaid REAL NOT NULL,
    earlier REAL NOT NULL, running REAL NOT NULL, PRIMARY KEY (customer_id, day, sale_id)) WITHOUT ROWID)";
// Customer receipts the walk takes last that the triggers could not settle
// on (one leaving a later sale's sums to be made anew): the next aging
// settles them from the kept open sales, oldest first, as the walk would.
// Rows of a customer the file keeps no settlement of are not read; a walk
// of the customer drops them.
const QString kPendingTable = QStringLiteral("customer_open_credit_receipts");
const char kPendingTableSql[] = R"(CREATE TABLE customer_open_credit_receipts (
    customer_id INTEGER NOT NULL, receipt_id INTEGER NOT NULL, PRIMARY KEY (customer_id, receipt_id)) WITHOUT ROWID)";
const char *const kSaleTriggers[] = {"customer_open_credit_sale_added", "customer_open_credit_sale_changed",
                                     "customer_open_credit_sale_removed"};
const char *const kReceiptTriggers[] = {"customer_open_credit_receipt_added", "customer_open_credit_receipt_changed",
                                        "customer_open_credit_receipt_removed"};
const char kForgetSql[] = "DELETE FROM customer_open_credit WHERE customer_id";
const char kForgetRunsSql[] = "DELETE FROM customer_open_credit_runs WHERE customer_id";

// The kept rows written many to a statement (%1: the rows of a VALUES
// list, each value bound by its own name).
const char kKeepSql[] = R"(INSERT OR REPLACE INTO customer_open_credit (customer_id, sale_id, sale_date, unpaid, unpaid_total)
    SELECT column1, column2, (SELECT date FROM sales_ledgers WHERE id = column2), column3, column4 FROM (VALUES %1))";
const char kKeepRunSql[] = R"(INSERT INTO customer_open_credit_runs (customer_id, day, sale_id, unpaid, earlier, running)
    SELECT column1, column2, column3, column4, column5, column5 + column4 FROM (VALUES %1))";
const char kForgetRunsOfSql[] = "DELETE FROM customer_open_credit_runs WHERE customer_id IN (%1)";
const char kForgetPendingOfSql[] = "DELETE FROM customer_open_credit_receipts WHERE customer_id IN (%1)";

// The due customers as kDueCustomersSql reads them, in its order, with
// their kept total (NULL when not kept).
const char kDueCustomersKeptSql[] = R"(SELECT c.id, COALESCE(c.name, ''), COALESCE(c.opening_balance, 0), k.unpaid_total
    FROM customers c LEFT JOIN customer_open_credit k ON k.customer_id = c.id AND k.unpaid_total IS NOT NULL
    WHERE COALESCE(c.opening_balance, 0) > 0 ORDER BY c.opening_balance DESC, c.name COLLATE NOCASE ASC)";

// The kept unpaid sales from the day bound on, each customer's in the
// aging's order, from an index of the days: only those sales are read.
const char kRecentRunsSql[] = R"(SELECT customer_id, day, unpaid, earlier, running FROM customer_open_credit_runs
    WHERE day >= ? ORDER BY day ASC, sale_id ASC)";
const QString kRunsDayIndex = QStringLiteral("customer_open_credit_runs_day");
const char kRunsDayIndexSql[] =
    "CREATE INDEX customer_open_credit_runs_day ON customer_open_credit_runs(day, sale_id)";

const char kUnkeptDueIds[] = "SELECT id FROM customers WHERE COALESCE(opening_balance, 0) > 0 "
                             "AND id NOT IN (SELECT customer_id FROM customer_open_credit "
                             "WHERE unpaid_total IS NOT NULL)";
const char kAllIds[] = "SELECT id FROM customers";

// Dates are read as their stored bytes, which spares making UTF-16 text of
// every one; a book kept in UTF-16 stores other bytes and gives its text.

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
QHash<int, QList<Dated>> readByCustomer(const QString &sql)
{
    QHash<int, QList<Dated>> out;
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = bookConnection()) {
        ConnectionRows direct(connection, sql);
        if (direct.prepared()) {
            if (direct.exec())
                readRowsByCustomer(direct, &out);
            return out;
        }
    }
#endif
    QSqlQuery q(appDatabase());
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

bool keepWalks(QSqlDatabase db, const WalksToKeep &walks)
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
    RowsWriter keepRun(db, kKeepRunSql, 5);
    RowsWriter keep(db, kKeepSql, 4);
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
                       open.total}))
            return false;
    }
    return keepRun.finish() && keep.finish();
}

bool receiptsCarryCustomer()
{
    return columnExists(kPaymentRecordsTable, QStringLiteral("customer_id"));
}

QString dateColumn(const char *table)
{
    const QString prefix = table ? QString::fromLatin1(table) + QLatin1Char('.') : QString();
    return booksStoreUtf8() ? QStringLiteral("CAST(%1date AS BLOB)").arg(prefix) : prefix + QStringLiteral("date");
}

// Each walked customer's credit sales and what is unpaid of them; receipts
// are read only where they carry their customer.
struct Walked
{
    QHash<int, QList<Dated>> sales;
    QHash<int, Settlement> settled;
};

Walked walkHistories(const char *customers, bool withReceipts)
{
    const QString date = dateColumn(nullptr);
    const QString ids = QString::fromLatin1(customers);
    Walked w;
    w.sales = readByCustomer(QString::fromLatin1(kCreditSalesSql).arg(date, ids));
    const QHash<int, QList<Dated>> receipts =
        withReceipts ? readByCustomer(QString::fromLatin1(kReceiptsSql).arg(date, ids)) : QHash<int, QList<Dated>>();
    const QList<Dated> none;
    for (auto it = w.sales.cbegin(); it != w.sales.cend(); ++it)
        w.settled.insert(it.key(), settle(it.value(), receipts.value(it.key(), none)));
    return w;
}

// What the walk reads of a table's rows: its credit sales, its customers'
// receipts.
struct WalkedTable
{
    const char *table;
    const char *amount;
    const char *kind;  // the column telling a row the walk reads
    const char *reads; // that test, of the row %1
    const char *const *triggers;
};

const WalkedTable kWalkedSales{"sales_ledgers", "total_amount", "payment_method",
                               "%1.payment_method LIKE '%credit%'", kSaleTriggers};
const WalkedTable kWalkedReceipts{"payment_records", "amount", "party_type",
                                  "LOWER(COALESCE(%1.party_type, '')) = 'customer'", kReceiptTriggers};

QString walkReads(const WalkedTable &t, const QString &row)
{
    return QString::fromLatin1(t.reads).arg(row);
}

// A stored date the walk takes for a day: "yyyy-MM-dd" text of a day that is.
QString dayText(const QString &date)
{
    return QStringLiteral("(typeof(%1) = 'text' AND %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' "
                          "AND %1 >= '0001' AND date(%1, '+0 days') IS %1)")
        .arg(date);
}

// A row the walk reads and then skips: its date is no day (the bytes of a
// blob may be one) or its amount is none or a number not above 0.
QString walkSkips(const WalkedTable &t, const QString &row)
{
    const QString amount = row + QLatin1Char('.') + QLatin1String(t.amount);
    return QStringLiteral("((typeof(%1.date) <> 'blob' AND NOT %2) OR %3 IS NULL "
                          "OR (typeof(%3) IN ('integer', 'real') AND %3 <= 0))")
        .arg(row, dayText(row + QStringLiteral(".date")), amount);
}

// A customer's kept row or runs, as the triggers name them.
const char kKeptRow[] = "customer_open_credit";
const char kKeptRuns[] = "customer_open_credit_runs";

// A new credit sale the walk would take last: dated after every other credit
// sale of its customer (on the same day, with a higher id) and after every
// receipt of the customer (one on its day could settle it), with an amount a
// kept sum can take. The walk then settles what it settled before and adds
// the sale, wholly unpaid, at the end.
QString saleComesLast(bool withReceipts)
{
    QString last = QStringLiteral(
        "(typeof(NEW.customer_id) = 'integer' AND typeof(NEW.id) = 'integer' AND NEW.id > 0 "
        "AND typeof(NEW.total_amount) IN ('integer', 'real') AND NEW.total_amount > 0.000001 "
        "AND NEW.total_amount <= 1e15 AND %1 "
        "AND NOT EXISTS (SELECT 1 FROM sales_ledgers s WHERE s.customer_id = NEW.customer_id "
        "AND s.payment_method LIKE '%credit%' AND s.date >= NEW.date AND (s.date > NEW.date OR s.id > NEW.id))")
                       .arg(dayText(QStringLiteral("NEW.date")));
    if (withReceipts)
        last += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM payment_records p WHERE p.customer_id = NEW.customer_id "
                               "AND LOWER(COALESCE(p.party_type, '')) = 'customer' AND p.date >= NEW.date)");
    return last + QLatin1Char(')');
}

// A sale the walk takes last is added to its customer's kept settlement as
// the walk adds it: the open sale when none is, and a run whose earlier sum
// is the kept total. Any other is forgotten.
QString saleAddedSql(bool withReceipts)
{
    const QString last = saleComesLast(withReceipts);
    const QString kept = QStringLiteral("customer_id = NEW.customer_id AND unpaid_total IS NOT NULL AND ") + last;
    return QStringLiteral(
               "DELETE FROM %1 WHERE customer_id = NEW.customer_id AND NOT %3; "
               "DELETE FROM %2 WHERE customer_id = NEW.customer_id AND NOT %3; "
               "INSERT INTO %2 (customer_id, day, sale_id, unpaid, earlier, running) "
               "SELECT customer_id, CAST(julianday(NEW.date) + 0.5 AS INTEGER), NEW.id, NEW.total_amount, "
               "unpaid_total, unpaid_total + NEW.total_amount FROM %1 WHERE %4; "
               "UPDATE %1 SET sale_date = CASE WHEN sale_id IS NULL THEN NEW.date ELSE sale_date END, "
               "unpaid = CASE WHEN sale_id IS NULL THEN NEW.total_amount ELSE unpaid END, "
               "sale_id = COALESCE(sale_id, NEW.id), unpaid_total = unpaid_total + NEW.total_amount WHERE %4;")
        .arg(QLatin1String(kKeptRow), QLatin1String(kKeptRuns), last, kept);
}

// A new customer receipt the walk would take last: dated after every other
// receipt of its customer (on the same day, with a higher id).
const char kReceiptComesLast[] =
    "(typeof(NEW.customer_id) = 'integer' AND typeof(NEW.id) = 'integer' "
    "AND typeof(NEW.amount) IN ('integer', 'real') AND NEW.amount <= 1e15 AND %1 "
    "AND NOT EXISTS (SELECT 1 FROM payment_records p WHERE p.customer_id = NEW.customer_id "
    "AND LOWER(COALESCE(p.party_type, '')) = 'customer' AND p.date >= NEW.date "
    "AND (p.date > NEW.date OR p.id > NEW.id)))";

// A receipt the walk takes last settles from the kept open sale on, oldest
// first, while it lasts and the sales are not dated after it. Kept as the
// walk keeps it where the walk's steps are known without making them:
// - it settles nothing: no sale is open, it is a crumb (not above 0.000001),
//   or it is dated before the open sale;
// - the open sale is the only one: it is settled (the receipt at least as
//   much) or what is unpaid of it lessened by the receipt, which leaves
//   nothing over;
// - it settles every open sale: none is dated after it, and it exceeds what
//   is unpaid of them (the kept total, and the open sale when too small to
//   be in it) by more than the rounding of the walk's subtractions could
//   take from it (each step then takes the whole sale).
// Any other receipt the walk takes last (one that leaves a later sale's
// sums to be made anew), and every one after it until the next aging, is
// left to that aging; one dated back forgets its customer.
QString receiptAddedSql()
{
    const QString row = QLatin1String(kKeptRow);
    const QString runs = QLatin1String(kKeptRuns);
    const QString last = QString::fromLatin1(kReceiptComesLast).arg(dayText(QStringLiteral("NEW.date")));
    const QString ofCustomer = QStringLiteral("%1 r WHERE r.customer_id = NEW.customer_id").arg(runs);
    const QString onlyOpen =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 AND r.sale_id <> %2.sale_id)").arg(ofCustomer, row);
    const QString settlesAll =
        QStringLiteral("((SELECT COALESCE(MAX(r.day), 0) FROM %1) <= CAST(julianday(NEW.date) + 0.5 AS INTEGER) "
                       "AND NEW.amount - %2 > 0.000002 + ((SELECT COUNT(*) FROM %1) + 2) * (NEW.amount + %2) * 1e-15)")
            .arg(ofCustomer, QStringLiteral("(unpaid_total + CASE WHEN unpaid > 0.000001 THEN 0.0 ELSE unpaid END)"));
    const QString reaches = QStringLiteral("typeof(sale_date) = 'text' AND NEW.date >= sale_date");
    const QString settled = QStringLiteral("((%1 AND NEW.amount >= unpaid) OR %2)").arg(onlyOpen, settlesAll);
    const QString keptRow = QStringLiteral("EXISTS (SELECT 1 FROM %1 k WHERE k.customer_id = NEW.customer_id "
                                           "AND k.unpaid_total IS NOT NULL AND k.sale_id IS NOT NULL)")
                                .arg(row);
    const QString open = QStringLiteral("(SELECT %2 FROM %1 k WHERE k.customer_id = NEW.customer_id)").arg(row);
    const QString pending =
        QStringLiteral("EXISTS (SELECT 1 FROM %1 q WHERE q.customer_id = NEW.customer_id)").arg(kPendingTable);
    return QStringLiteral(
               "INSERT OR IGNORE INTO %11 (customer_id, receipt_id) SELECT NEW.customer_id, NEW.id FROM %1 "
               "WHERE customer_id = NEW.customer_id AND unpaid_total IS NOT NULL AND %3 AND (%12 OR NOT "
               "COALESCE(sale_id IS NULL OR NEW.amount <= 0.000001 "
               "OR (typeof(sale_date) = 'text' AND NEW.date < sale_date) OR (%4 AND (%5 OR %6)), 0)); "
               "DELETE FROM %1 WHERE customer_id = NEW.customer_id AND NOT COALESCE(%3 AND unpaid_total IS NOT NULL, 0); "
               "UPDATE %1 SET unpaid_total = CASE WHEN %7 THEN 0.0 WHEN unpaid - NEW.amount > 0.000001 "
               "THEN unpaid - NEW.amount ELSE 0.0 END, unpaid = CASE WHEN %7 THEN NULL ELSE unpaid - NEW.amount END, "
               "sale_date = CASE WHEN %7 THEN NULL ELSE sale_date END, "
               "sale_id = CASE WHEN %7 THEN NULL ELSE sale_id END "
               "WHERE customer_id = NEW.customer_id AND unpaid_total IS NOT NULL AND sale_id IS NOT NULL "
               "AND NEW.amount > 0.000001 AND %4 AND NOT %12; "
               "DELETE FROM %2 WHERE customer_id = NEW.customer_id AND NOT %8; "
               "DELETE FROM %2 WHERE customer_id = NEW.customer_id AND sale_id = %9 AND %10 <= 0.000001; "
               "UPDATE %2 SET unpaid = %10, running = earlier + %10 WHERE customer_id = NEW.customer_id "
               "AND sale_id = %9 AND unpaid <> %10;")
        .arg(row, runs, last, reaches, onlyOpen, settlesAll, settled, keptRow, open.arg(QStringLiteral("k.sale_id")),
             open.arg(QStringLiteral("k.unpaid")), kPendingTable, pending);
}

// The triggers keeping what the walk made of a table's rows: a row the walk
// does not read, or reads and skips, changes nothing; an update changes
// nothing unless a value the walk reads is changed (compared as stored); a
// new row the walk takes last is settled on (above); any other change
// forgets the customers it touches.
QStringList keptTriggers(const WalkedTable &t, bool withReceipts)
{
    const QString forget = QString::fromLatin1(kForgetSql);
    const QString forgetRuns = QString::fromLatin1(kForgetRunsSql);
    const QString table = QLatin1String(t.table);
    const QStringList read{QStringLiteral("customer_id"), QStringLiteral("date"), QLatin1String(t.amount),
                           QLatin1String(t.kind), QStringLiteral("id")};
    QStringList changed;
    for (const QString &column : read)
        changed << QStringLiteral("OLD.%1 IS NOT NEW.%1 COLLATE BINARY").arg(column);
    const QString added = QStringLiteral("NEW"), removed = QStringLiteral("OLD");
    const bool sales = t.triggers == kSaleTriggers;
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 AND NOT %4 BEGIN %5 END")
                .arg(QLatin1String(t.triggers[0]), table, walkReads(t, added), walkSkips(t, added),
                     sales ? saleAddedSql(withReceipts) : receiptAddedSql()),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN (%4 OR %5) AND (%6) BEGIN "
                           "%7 IN (OLD.customer_id, NEW.customer_id); %8 IN (OLD.customer_id, NEW.customer_id); END")
                .arg(QLatin1String(t.triggers[1]), read.join(QStringLiteral(", ")), table, walkReads(t, removed),
                     walkReads(t, added), changed.join(QStringLiteral(" OR ")), forget, forgetRuns),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 WHEN %3 AND NOT %4 BEGIN %5 = OLD.customer_id; "
                           "%6 = OLD.customer_id; END")
                .arg(QLatin1String(t.triggers[2]), table, walkReads(t, removed), walkSkips(t, removed), forget,
                     forgetRuns)};
}

QStringList keptTriggers(bool withReceipts)
{
    QStringList sql = keptTriggers(kWalkedSales, withReceipts);
    if (withReceipts)
        sql << keptTriggers(kWalkedReceipts, true);
    return sql;
}

// The kept tables, their index and the triggers this file needs (with
// triggerSql, each stored as this build makes it, and the receipts left to
// settle, which an older build's triggers did not make), with the sums'
// columns an older build's tables lack.
bool keptOpenCreditWhole(const QSqlDatabase &db, bool withReceipts, const QStringList &triggerSql = {})
{
    KeptParts parts{{kOpenCreditTable, kOpenRunsTable}, {}, QString(), triggerSql};
    if (!triggerSql.isEmpty())
        parts.tables << kPendingTable;
    parts.indexes = QStringList{kRunsDayIndex};
    for (const char *t : kSaleTriggers)
        parts.triggers << QString::fromLatin1(t);
    if (withReceipts) {
        for (const char *t : kReceiptTriggers)
            parts.triggers << QString::fromLatin1(t);
    }
    return keptPartsWhole(db, parts) && columnExists(kOpenCreditTable, QStringLiteral("unpaid_total"))
           && columnExists(kOpenRunsTable, QStringLiteral("earlier"));
}

// Walks the customers the statement selects and keeps the results; the
// customers given none (no credit sale) are kept as settled.
bool keepCustomers(QSqlDatabase db, bool withReceipts, const char *customers)
{
    const Walked w = walkHistories(customers, withReceipts);
    WalksToKeep walks;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(customers)))
        return false;
    while (q.next()) {
        const int id = q.value(0).toInt();
        KeptOpenSale open;
        const auto sales = w.sales.constFind(id);
        if (sales != w.sales.cend() && !openSaleOf(*sales, w.settled.value(id), &open))
            continue;
        walks.append({id, open});
    }
    return keepWalks(db, walks);
}

// Walks the due customers a change dropped since the last aging and keeps
// them, in a transaction of its own: a book that cannot be written to
// leaves them to the aging.
void keepDroppedCustomers(QSqlDatabase db, bool withReceipts)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT EXISTS (%1)").arg(QLatin1String(kUnkeptDueIds))) || !q.next()
        || !q.value(0).toBool())
        return;
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept open credit"));
    if (transaction.begun() && keepCustomers(db, withReceipts, kUnkeptDueIds))
        transaction.commit();
}

// A kept settlement as sales still open, oldest first, each with what is
// unpaid of it as its amount (the later ones are wholly unpaid): what a
// walk's settling reads from the open sale on. False when the kept rows do
// not hold together (runs out of order, a sum not the one before plus the
// sale, the last sum not the total, the open sale not the first run).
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
    if (row.at(3).isNull() || sum != row.at(3).toDouble())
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
    if (!q.exec(sql.arg(kPendingTable, dateColumn("p"), walkReads(kWalkedReceipts, QStringLiteral("p")))))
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
    if (!row.prepare(QStringLiteral("SELECT sale_id, sale_date, unpaid, unpaid_total FROM customer_open_credit "
                                    "WHERE customer_id = ?"))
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
            for (int i = 0; i < 4; ++i)
                kept << row.value(i);
        }
        QList<OpenRun> open;
        while (runs.next()) {
            open.append({runs.value(0).toLongLong(), runs.value(1).toLongLong(), runs.value(2).toDouble(),
                         runs.value(3).toDouble(), runs.value(4).toDouble()});
        }
        QList<Dated> sales;
        KeptOpenSale walk;
        if (kept.size() == 4 && openSalesOf(kept, open, &sales)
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

void ensureKeptOpenCredit(DroppedCustomers dropped)
{
    if (!databaseAvailable())
        return;
    QSqlDatabase db = appDatabase();
    if (!tableExists(db, QStringLiteral("sales_ledgers")) || !tableExists(db, QStringLiteral("customers"))
        || !columnExists(QStringLiteral("sales_ledgers"), QStringLiteral("customer_id")))
        return;
    const bool withReceipts = tableExists(db, kPaymentRecordsTable) && receiptsCarryCustomer();
    const QStringList triggers = keptTriggers(withReceipts);
    if (keptOpenCreditWhole(db, withReceipts, triggers)) {
        if (dropped == DroppedCustomers::WalkedNow)
            keepDroppedCustomers(db, withReceipts);
        return;
    }
    // Triggers an older build made forget a customer on more changes than
    // these: what they kept stands, and only the triggers are made anew.
    const bool keptStands = keptOpenCreditWhole(db, withReceipts);
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept open credit"));
    if (!transaction.begun())
        return;
    QStringList statements;
    for (const char *t : kSaleTriggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t));
    for (const char *t : kReceiptTriggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t));
    if (!keptStands) {
        statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kOpenCreditTable)
                   << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kOpenRunsTable)
                   << QString::fromLatin1(kOpenCreditTableSql) << QString::fromLatin1(kOpenRunsTableSql)
                   << QString::fromLatin1(kRunsDayIndexSql);
    }
    else {
        // An older build kept a crumb of a sale after the open one, which
        // the receipts' trigger cannot settle on: those customers are
        // walked again.
        const QString crumbs = QStringLiteral(" IN (SELECT customer_id FROM sales_ledgers "
                                              "WHERE total_amount > 0 AND total_amount <= 0.000001)");
        statements << QString::fromLatin1(kForgetSql) + crumbs << QString::fromLatin1(kForgetRunsSql) + crumbs;
        // Receipts left to settle while other triggers ran (an older build
        // keeps its walks without taking them): their customers are walked
        // again.
        if (tableExists(db, kPendingTable)) {
            const QString pending = QStringLiteral(" IN (SELECT customer_id FROM %1)").arg(kPendingTable);
            statements << QString::fromLatin1(kForgetSql) + pending << QString::fromLatin1(kForgetRunsSql) + pending;
        }
    }
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kPendingTable)
               << QString::fromLatin1(kPendingTableSql);
    statements << triggers;
    QSqlQuery q(db);
    for (const QString &sql : statements) {
        if (!q.exec(sql)) {
            qDebug() << "Kept open credit error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    if (!keptStands && !keepCustomers(db, withReceipts, kAllIds)) {
        qDebug() << "Kept open credit error: the customers could not be walked";
        transaction.rollback();
        return;
    }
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
    bool useKept = keptOpenCreditWhole(db, withReceipts, keptTriggers(withReceipts));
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
    if (!walks.isEmpty() || !stale.isEmpty()) {
        DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept open credit"));
        bool kept = transaction.begun() && keepWalks(db, walks);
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
