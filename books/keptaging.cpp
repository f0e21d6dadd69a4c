#include "keptaging.h"

#include "keptregistry.h"
#include "paymentmethods.h"

// The aging settles each customer's receipts against its credit sales,
// oldest first, a walk the rows cannot give in one statement. The book keeps
// what the aging's walks made of each customer (the open sale, the later
// unpaid sales with their running sums, and the receipts left to settle),
// which the aging writes as it walks; the triggers carry a settlement on
// where a new row comes last and otherwise forget the customer, who is
// walked again. Each trigger's work is the row's own: forgetting drops the
// customer's one kept row, and the runs it leaves are cleared by the walk. Beside it each customer's credit sales and receipts, counted
// and summed in paise, which a check compares with the rows.

QString openCreditFigureName()
{
    return QStringLiteral("customer_open_credit");
}

QString customerReceiptTestSql(const QString &column)
{
    return QStringLiteral("LOWER(COALESCE(%1, '')) = 'customer'").arg(column);
}

namespace {

// Each customer's oldest credit sale not wholly settled (sale_id and its
// stored date; NULL when none is) and what is still unpaid of it. Every
// later credit sale is still wholly unpaid and every earlier one settled.
// unpaid_total is what is unpaid of them all, summed from the oldest as the
// aging sums, and open_sales how many runs below hold them; a customer
// without a row is walked again.
const char kOpenCreditTableSql[] = R"(CREATE TABLE customer_open_credit (
    customer_id INTEGER PRIMARY KEY, sale_id INTEGER, sale_date, unpaid REAL, unpaid_total REAL,
    open_sales INTEGER))";
// Each of those sales that is unpaid, by its day (the Julian day of its date)
// and id, with the sum of what is unpaid of every earlier one and that sum
// with it added, so the aging reads the sales of its last 90 days alone: the
// first one's earlier sum is what the older ones come to.
const char kOpenRunsTableSql[] = R"(CREATE TABLE customer_open_credit_runs (
    customer_id INTEGER NOT NULL, day INTEGER NOT NULL, sale_id INTEGER NOT NULL, unpaid REAL NOT NULL,
    earlier REAL NOT NULL, running REAL NOT NULL, PRIMARY KEY (customer_id, day, sale_id)) WITHOUT ROWID)";
// Customer receipts the walk takes last that the triggers could not settle
// on (one leaving a later sale's sums to be made anew): the next aging
// settles them from the kept open sales, oldest first, as the walk would.
const char kPendingTableSql[] = R"(CREATE TABLE customer_open_credit_receipts (
    customer_id INTEGER NOT NULL, receipt_id INTEGER NOT NULL, PRIMARY KEY (customer_id, receipt_id)) WITHOUT ROWID)";
const QString kPendingTable = QStringLiteral("customer_open_credit_receipts");
const char kRunsDayIndexSql[] =
    "CREATE INDEX customer_open_credit_runs_day ON customer_open_credit_runs(day, sale_id)";
// What the settlements were walked from: each customer's credit sales and
// receipts, counted and summed in paise, whatever their dates.
const char kBasisTableSql[] = R"(CREATE TABLE customer_open_credit_basis (
    customer_id INTEGER PRIMARY KEY, sales INTEGER NOT NULL, sale_paise INTEGER NOT NULL,
    receipts INTEGER NOT NULL, receipt_paise INTEGER NOT NULL))";

const char *const kSaleTriggers[] = {"customer_open_credit_sale_added", "customer_open_credit_sale_changed",
                                     "customer_open_credit_sale_removed"};
const char *const kReceiptTriggers[] = {"customer_open_credit_receipt_added", "customer_open_credit_receipt_changed",
                                        "customer_open_credit_receipt_removed"};
const char kForgetSql[] = "DELETE FROM customer_open_credit WHERE customer_id";

// What the walk reads of a table's rows: its credit sales, its customers'
// receipts.
struct WalkedTable
{
    const char *table;
    const char *amount;
    const char *kind;                     // the column telling a row the walk reads
    QString (*reads)(const QString &row); // that test, of the row
    const char *const *triggers;
};

QString saleReads(const QString &row)
{
    return creditTestSql(row + QStringLiteral(".payment_method"));
}

QString receiptReads(const QString &row)
{
    return customerReceiptTestSql(row + QStringLiteral(".party_type"));
}

const WalkedTable kWalkedSales{"sales_ledgers", "total_amount", "payment_method", saleReads, kSaleTriggers};
const WalkedTable kWalkedReceipts{"payment_records", "amount", "party_type", receiptReads, kReceiptTriggers};

QString walkReads(const WalkedTable &t, const QString &row)
{
    return t.reads(row);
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
QString saleComesLast()
{
    QString last = QStringLiteral(
        "(typeof(NEW.customer_id) = 'integer' AND typeof(NEW.id) = 'integer' AND NEW.id > 0 "
        "AND typeof(NEW.total_amount) IN ('integer', 'real') AND NEW.total_amount > 0.000001 "
        "AND NEW.total_amount <= 1e15 AND %1 "
        "AND NOT EXISTS (SELECT 1 FROM sales_ledgers s WHERE s.customer_id = NEW.customer_id AND %2 "
        "AND s.date > NEW.date) AND NOT EXISTS (SELECT 1 FROM sales_ledgers s WHERE s.customer_id = NEW.customer_id "
        "AND %2 AND s.date = NEW.date AND s.id > NEW.id)")
                       .arg(dayText(QStringLiteral("NEW.date")), creditTestSql(QStringLiteral("s.payment_method")));
    last += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM payment_records p WHERE p.customer_id = NEW.customer_id "
                               "AND %1 AND p.date >= NEW.date)").arg(customerReceiptTestSql(QStringLiteral("p.party_type")));
    return last + QLatin1Char(')');
}

// A sale the walk takes last is added to its customer's kept settlement as
// the walk adds it: the open sale when none is, and a run whose earlier sum
// is the kept total. Any other forgets its customer.
QString saleAddedSql()
{
    const QString last = saleComesLast();
    const QString kept = QStringLiteral("customer_id = NEW.customer_id AND unpaid_total IS NOT NULL AND ") + last;
    return QStringLiteral(
               "DELETE FROM %1 WHERE customer_id = NEW.customer_id AND NOT %3; "
               "INSERT INTO %2 (customer_id, day, sale_id, unpaid, earlier, running) "
               "SELECT customer_id, CAST(julianday(NEW.date) + 0.5 AS INTEGER), NEW.id, NEW.total_amount, "
               "unpaid_total, unpaid_total + NEW.total_amount FROM %1 WHERE %4; "
               "UPDATE %1 SET sale_date = CASE WHEN sale_id IS NULL THEN NEW.date ELSE sale_date END, "
               "unpaid = CASE WHEN sale_id IS NULL THEN NEW.total_amount ELSE unpaid END, "
               "sale_id = COALESCE(sale_id, NEW.id), unpaid_total = unpaid_total + NEW.total_amount, "
               "open_sales = open_sales + 1 WHERE %4;")
        .arg(QLatin1String(kKeptRow), QLatin1String(kKeptRuns), last, kept);
}

// A new customer receipt the walk would take last: dated after every other
// receipt of its customer (on the same day, with a higher id). Each test
// is a seek: a day of many rows is not passed over.
const char kReceiptComesLast[] =
    "(typeof(NEW.customer_id) = 'integer' AND typeof(NEW.id) = 'integer' "
    "AND typeof(NEW.amount) IN ('integer', 'real') AND NEW.amount <= 1e15 AND %1 "
    "AND NOT EXISTS (SELECT 1 FROM payment_records p WHERE p.customer_id = NEW.customer_id "
    "AND %2 AND p.date > NEW.date) "
    "AND NOT EXISTS (SELECT 1 FROM payment_records p WHERE p.customer_id = NEW.customer_id "
    "AND %2 AND p.date = NEW.date AND p.id > NEW.id))";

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
//   take from it (each step then takes the whole sale), the open sales
//   counted as kept.
// Any other receipt the walk takes last (one that leaves a later sale's
// sums to be made anew), and every one after it until the next aging, is
// left to that aging; one dated back forgets its customer. Runs go with
// the sales a receipt settles, and no others.
QString receiptAddedSql()
{
    const QString row = QLatin1String(kKeptRow);
    const QString runs = QLatin1String(kKeptRuns);
    const QString last = QString::fromLatin1(kReceiptComesLast)
                             .arg(dayText(QStringLiteral("NEW.date")), customerReceiptTestSql(QStringLiteral("p.party_type")));
    const QString ofCustomer = QStringLiteral("%1 r WHERE r.customer_id = NEW.customer_id").arg(runs);
    const QString onlyOpen =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 AND r.sale_id <> %2.sale_id)").arg(ofCustomer, row);
    const QString settlesAll =
        QStringLiteral("((SELECT COALESCE(MAX(r.day), 0) FROM %1) <= CAST(julianday(NEW.date) + 0.5 AS INTEGER) "
                       "AND NEW.amount - %2 > 0.000002 + (open_sales + 2) * (NEW.amount + %2) * 1e-15)")
            .arg(ofCustomer, QStringLiteral("(unpaid_total + CASE WHEN unpaid > 0.000001 THEN 0.0 ELSE unpaid END)"));
    const QString reaches = QStringLiteral("typeof(sale_date) = 'text' AND NEW.date >= sale_date");
    const QString settled = QStringLiteral("((%1 AND NEW.amount >= unpaid) OR %2)").arg(onlyOpen, settlesAll);
    // The customer whose open sales are all settled, NULL for any other:
    // its runs are found by their key.
    const QString settledAll = QStringLiteral("(SELECT k.customer_id FROM %1 k WHERE k.customer_id = NEW.customer_id "
                                              "AND k.unpaid_total IS NOT NULL AND k.sale_id IS NULL)")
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
               "sale_id = CASE WHEN %7 THEN NULL ELSE sale_id END, "
               "open_sales = CASE WHEN %7 OR unpaid - NEW.amount <= 0.000001 THEN 0 ELSE open_sales END "
               "WHERE customer_id = NEW.customer_id AND unpaid_total IS NOT NULL AND sale_id IS NOT NULL "
               "AND NEW.amount > 0.000001 AND %4 AND NOT %12; "
               "DELETE FROM %2 WHERE customer_id = %8; "
               "DELETE FROM %2 WHERE customer_id = NEW.customer_id AND day = %13 AND sale_id = %9 AND %10 <= 0.000001; "
               "UPDATE %2 SET unpaid = %10, running = earlier + %10 WHERE customer_id = NEW.customer_id "
               "AND day = %13 AND sale_id = %9 AND unpaid <> %10;")
        .arg(row, runs, last, reaches, onlyOpen, settlesAll, settled, settledAll, open.arg(QStringLiteral("k.sale_id")),
             open.arg(QStringLiteral("k.unpaid")), kPendingTable, pending,
             open.arg(QStringLiteral("CAST(julianday(k.sale_date) + 0.5 AS INTEGER)")));
}

// The triggers keeping what the walk made of a table's rows: a row the walk
// does not read, or reads and skips, changes nothing; an update changes
// nothing unless a value the walk reads is changed (compared as stored); a
// new row the walk takes last is settled on (above); any other change
// forgets the customers it touches.
QStringList keptTriggers(const WalkedTable &t)
{
    const QString forget = QString::fromLatin1(kForgetSql);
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
                     sales ? saleAddedSql() : receiptAddedSql()),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN (%4 OR %5) AND (%6) BEGIN "
                           "%7 IN (OLD.customer_id, NEW.customer_id); END")
                .arg(QLatin1String(t.triggers[1]), read.join(QStringLiteral(", ")), table, walkReads(t, removed),
                     walkReads(t, added), changed.join(QStringLiteral(" OR ")), forget),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 WHEN %3 AND NOT %4 BEGIN %5 = OLD.customer_id; END")
                .arg(QLatin1String(t.triggers[2]), table, walkReads(t, removed), walkSkips(t, removed), forget)};
}


// An amount in paise, as the basis, its triggers and its check count it.
QString paise(const QString &amount)
{
    return QStringLiteral("COALESCE(CAST(ROUND(%1 * 100) AS INTEGER), 0)").arg(amount);
}

// A row the basis counts: one the walk reads, of a customer given by id.
QString counted(const WalkedTable &t, const QString &row)
{
    return QStringLiteral("(typeof(%1.customer_id) = 'integer' AND %2)").arg(row, walkReads(t, row));
}

// The basis of each customer from the rows, in the order of the customers.
QString basisOfRowsSql()
{
    return QStringLiteral("SELECT customer_id, SUM(sales), SUM(sale_paise), SUM(receipts), SUM(receipt_paise) FROM ("
                          "SELECT customer_id, COUNT(*) AS sales, SUM(%1) AS sale_paise, 0 AS receipts, "
                          "0 AS receipt_paise FROM sales_ledgers WHERE typeof(customer_id) = 'integer' AND %2 "
                          "GROUP BY customer_id UNION ALL "
                          "SELECT customer_id, 0, 0, COUNT(*), SUM(%3) FROM payment_records "
                          "WHERE typeof(customer_id) = 'integer' AND %4 GROUP BY customer_id) "
                          "GROUP BY customer_id ORDER BY customer_id")
        .arg(paise(QStringLiteral("total_amount")), creditTestSql(QStringLiteral("payment_method")),
             paise(QStringLiteral("amount")), customerReceiptTestSql(QStringLiteral("party_type")));
}

// The basis follows each row it counts by the row's own count and paise: a
// customer's row is added to, taken from, and gone when it counts nothing.
QStringList basisTriggers(const WalkedTable &t, const char *kind)
{
    const QString table = QLatin1String(t.table);
    const QString count = QLatin1String(kind);
    const QString sum =
        count == QLatin1String("sales") ? QStringLiteral("sale_paise") : QStringLiteral("receipt_paise");
    const QString name = QStringLiteral("customer_open_credit_basis_%1_").arg(count);
    const QString values = count == QLatin1String("sales") ? QStringLiteral("NEW.customer_id, 1, %1, 0, 0")
                                                           : QStringLiteral("NEW.customer_id, 0, 0, 1, %1");
    const QString add =
        QStringLiteral("INSERT INTO customer_open_credit_basis (customer_id, sales, sale_paise, receipts, "
                       "receipt_paise) SELECT %1 WHERE %2 ON CONFLICT (customer_id) DO UPDATE SET %3 = %3 + 1, "
                       "%4 = %4 + excluded.%4;")
            .arg(values.arg(paise(QStringLiteral("NEW.") + QLatin1String(t.amount))), counted(t, QStringLiteral("NEW")),
                 count, sum);
    const QString take =
        QStringLiteral("UPDATE customer_open_credit_basis SET %1 = %1 - 1, %2 = %2 - %3 "
                       "WHERE customer_id = OLD.customer_id AND %4; "
                       "DELETE FROM customer_open_credit_basis WHERE customer_id = OLD.customer_id AND %4 "
                       "AND sales <= 0 AND receipts <= 0;")
            .arg(count, sum, paise(QStringLiteral("OLD.") + QLatin1String(t.amount)),
                 counted(t, QStringLiteral("OLD")));
    return {QStringLiteral("CREATE TRIGGER %1added AFTER INSERT ON %2 WHEN %3 BEGIN %4 END")
                .arg(name, table, counted(t, QStringLiteral("NEW")), add),
            QStringLiteral("CREATE TRIGGER %1changed AFTER UPDATE OF customer_id, %2, %3 ON %4 WHEN %5 OR %6 "
                           "BEGIN %7 %8 END")
                .arg(name, QLatin1String(t.amount), QLatin1String(t.kind), table, counted(t, QStringLiteral("OLD")),
                     counted(t, QStringLiteral("NEW")), take, add),
            QStringLiteral("CREATE TRIGGER %1removed AFTER DELETE ON %2 WHEN %3 BEGIN %4 END")
                .arg(name, table, counted(t, QStringLiteral("OLD")), take)};
}

KeptFigure openCreditFigure()
{
    KeptFigure f;
    f.name = openCreditFigureName();
    f.version = 2;
    f.follows = {QStringLiteral("sales_ledgers(id, customer_id, date, total_amount, payment_method)"),
                 QStringLiteral("payment_records(id, customer_id, date, amount, party_type)"),
                 QStringLiteral("customers(id, opening_balance)")};
    f.tables = {QString::fromLatin1(kOpenCreditTableSql), QString::fromLatin1(kOpenRunsTableSql),
                QString::fromLatin1(kPendingTableSql), QString::fromLatin1(kBasisTableSql)};
    f.indexes = {QString::fromLatin1(kRunsDayIndexSql)};
    // The settlements are the aging's walks, written as it walks (and at
    // start-up for the customers with a due); the basis comes from the rows.
    f.fill = {QStringLiteral("INSERT INTO customer_open_credit_basis (customer_id, sales, sale_paise, receipts, "
                             "receipt_paise) ")
              + basisOfRowsSql()};
    f.triggers = keptTriggers(kWalkedSales) + keptTriggers(kWalkedReceipts) + basisTriggers(kWalkedSales, "sales")
                 + basisTriggers(kWalkedReceipts, "receipts");
    f.check = {QStringLiteral("SELECT customer_id, sales, sale_paise, receipts, receipt_paise "
                              "FROM customer_open_credit_basis ORDER BY customer_id"),
               basisOfRowsSql()};
    return f;
}

} // namespace

QList<KeptFigure> agingFigures()
{
    return {openCreditFigure()};
}
