#include "cashflowstatement.h"

#include "books/money.h"
#include "books/paymentmethods.h"
#include "core/newestfirst.h"
#include "core/schema.h"
#include "finance/financialstatements.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QHash>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The register, one statement a kind of movement, each giving: date,
// description (for sales and purchases the document number), type, amount
// as stored (read into paise by storedPaise) and mode. Sales and purchases
// on credit moved no money.
struct RegisterBranch
{
    const char *table;
    const char *date;       // the date column, which the table's date index holds
    const char *columns[5]; // date, description or number, type, amount, mode
    const char *where;      // the kind's rows
    const char *modeColumn; // as stored; null when the mode is fixed
    CashFlowKind kind;
    bool document;          // the description is "… (Inv: number)"
    const char *fixedMode;  // null when read
};

// In the order of the register: rows of one date follow this order, the
// newest record of each kind first.
const RegisterBranch kRegisterBranches[] = {
    {"sales_ledgers", "date",
     {"date", "invoice_no", "'Sales'", "total_amount", "COALESCE(payment_method, '')"},
     "(payment_method IS NOT NULL AND TRIM(payment_method) != '' AND NOT " CREDIT_TEST_SQL("payment_method") ")",
     "payment_method", CashFlowKind::Sale, true, nullptr},
    {"purchase_ledgers", "date",
     {"date", "invoice_no", "'Purchases'", "total_amount", "COALESCE(payment_method, '')"},
     "(payment_method IS NOT NULL AND TRIM(payment_method) != '' AND NOT " CREDIT_TEST_SQL("payment_method") ")",
     "payment_method", CashFlowKind::Purchase, true, nullptr},
    {"business_payments_out", "payment_date",
     {"payment_date", "COALESCE(party_or_head, 'Business Receipt')", "COALESCE(category, 'Receipt')",
      "amount", "COALESCE(payment_mode, '')"},
     "(category LIKE '%Receipt%' OR category LIKE '%Inward%')", "payment_mode", CashFlowKind::Receipt, false,
     nullptr},
    {"business_payments_out", "payment_date",
     {"payment_date", "COALESCE(party_or_head, 'Business Payment')", "COALESCE(category, 'Payment')",
      "amount", "COALESCE(payment_mode, '')"},
     "(category NOT LIKE '%Receipt%' AND category NOT LIKE '%Inward%')", "payment_mode", CashFlowKind::Payment,
     false, nullptr},
    {"office_expenditures", "date",
     {"date", "'Expense: ' || COALESCE(expense_name, 'Office Expense')", "COALESCE(category, 'Expense')",
      "amount", "COALESCE(payment_source, '')"},
     "1", "payment_source", CashFlowKind::Expense, false, nullptr},
    {"staff_salary_vouchers", "processed_date",
     {"processed_date", "'Staff Monthly Salary'", "'Payroll'", "net_paid",
      "'Bank Current Account / UPI'"},
     "(processed_date IS NOT NULL AND TRIM(processed_date) != '')", nullptr, CashFlowKind::Salary, false,
     "Bank Current Account / UPI"},
};

// The kind's columns as its statements select them.
QStringList branchColumns(const RegisterBranch &b)
{
    QStringList columns;
    for (const char *c : b.columns)
        columns << QString::fromLatin1(c);
    return columns;
}

// One page of a kind in the register's order, below the last row read.
const char *const kBranchPage = "SELECT %1, rowid FROM %2 WHERE %3%4 AND %5 ORDER BY %6 DESC, rowid DESC LIMIT %7";
// The register sorted by columns: every kind's rows, ordered by the sort
// values, then in the register's order. Each kind's rows are named in the
// statement's WITH clause (k0, k1, ...) and read from there: the reading of
// an amount nests about as deep as SQLite parses, so it stays out of the
// nested selects.
const char *const kBranchSorted = "SELECT %1, rowid AS c5, %2 AS c6, %3 AS c7 FROM %4 WHERE %5%6";
const char *const kSortedPage = "SELECT c6, c5 FROM (%1) ORDER BY %2c6 ASC, c5 DESC LIMIT %3";
// A kind's own top rows (the logbook's two kinds together), from which the
// top of the order is sorted. The database keeps only rows that beat the
// worst kept so far, so the cost falls when the winners come early: a kind's
// rows in table order for the description from A (document numbers grow as
// they are posted), newest first for the description from Z and for a
// column of many equal values whose ties go newest first.
const char *const kBranchTop = "SELECT * FROM (SELECT * FROM %1 ORDER BY %2c6 ASC, c5 DESC LIMIT %3)";
const char *const kNewestFirst = " ORDER BY c5 DESC LIMIT -1";
// Sorted by the date first: the rows of a span of whole dates, sorted.
const char *const kSortedSpan = "SELECT c0, c1, c2, c3, c4, c5, c6 FROM (%1) ORDER BY %2c6 ASC, c5 DESC";
// The date a kind reaches after so many more rows beyond the last span,
// from its date index; the nearest of the kinds' ends the next span.
const char *const kSpanEnd = "SELECT (SELECT %1 FROM %2 WHERE %3%4 AND %5 ORDER BY %1 %6 LIMIT 1 OFFSET %7) AS e";
const char *const kNearestSpanEnd = "SELECT %1(e) FROM (%2)";
// The whole sorted order, as each row's kind and rowid.
const char *const kSortedOrder = "SELECT c6, c5 FROM (%1) ORDER BY %2c6 ASC, c5 DESC";
// Rows of a kind by their rowids.
const char *const kBranchRows = "SELECT %1, rowid FROM %2 WHERE %3%4 AND rowid IN (%5)";
constexpr int kRowsByIdAtOnce = 500;
// Rows of a sorted order read at a sort: as far down as a list is commonly
// scrolled, in one statement. The database keeps only the top rows, so this
// costs little more than the first page alone and much less than the first
// page and then the rows below it; past them the whole order is read.
constexpr int kSortedRowsAtFirst = 8192;
// A kind's mode column as the cash test reads it: an empty mode is no cash.
// The cash and the bank filter are narrowed so in SQL first; the rows read
// are then checked by cashFlowRowShown.
QString modeText(const char *column)
{
    return QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(column));
}

// The sorted statement's columns: 0 date, 1 description or number, 2 type,
// 3 amount as stored, 4 mode, 5 rowid, 6 kind, 7 the amount's paise where
// an amount column is sorted by; a column's sort value from them, as the
// page compares its cells.
QString sortValue(int column)
{
    switch (column) {
    case CashFlowDate:
        return QStringLiteral("c0");
    case CashFlowDescription:
        return QStringLiteral("CASE c6 WHEN 0 THEN CASE WHEN c1 IS NULL THEN '' ELSE 'Sales Revenue (Inv: ' || c1 "
                              "|| ')' END WHEN 1 THEN CASE WHEN c1 IS NULL THEN '' ELSE 'Purchase Bill (Inv: ' || "
                              "c1 || ')' END ELSE TRIM(c1) END");
    case CashFlowType:
        return QStringLiteral("TRIM(c2)");
    case CashFlowInflow:
        return QStringLiteral("CASE WHEN c6 IN (0, 2) THEN c7 ELSE 0 END");
    case CashFlowOutflow:
        return QStringLiteral("CASE WHEN c6 IN (0, 2) THEN 0 ELSE c7 END");
    default:
        return QStringLiteral("CASE WHEN TRIM(c4) = '' THEN 'Not Specified' ELSE TRIM(c4) END");
    }
}

// The cards and the register's count under a filter, read together: one
// grouped statement a table, each group giving its mode as stored (0), its
// rows (1), the paise of its amounts by their size (2), whether its mode
// holds "cash" as the filter's narrowing tests it (3), and whether its rows
// are of the table's first (4) or second (5) kind of movement as the
// register's statements test it; the logbook's groups also give their
// category (6). %1 stands for the table's rows with each amount's paise as
// p, %2 for the cash test of the mode, %3 for the credit test.
struct TotalsStatement
{
    const char *table;
    const char *mode; // its mode column, none for salaries
    const char *amount;
    const char *sql;
    CashFlowKind first;
    CashFlowKind second; // the logbook only
};

const TotalsStatement kTotalsStatements[] = {
    {"sales_ledgers", "payment_method", "total_amount",
     R"(SELECT payment_method, COUNT(*), COALESCE(SUM(ABS(p)), 0), %2, NOT %3 FROM %1 WHERE payment_method IS NOT NULL GROUP BY payment_method HAVING TRIM(payment_method) != '')",
     CashFlowKind::Sale, CashFlowKind::Sale},
    {"purchase_ledgers", "payment_method", "total_amount",
     R"(SELECT payment_method, COUNT(*), COALESCE(SUM(ABS(p)), 0), %2, NOT %3 FROM %1 WHERE payment_method IS NOT NULL GROUP BY payment_method HAVING TRIM(payment_method) != '')",
     CashFlowKind::Purchase, CashFlowKind::Purchase},
    {"business_payments_out", "payment_mode", "amount",
     R"(SELECT payment_mode, COUNT(*), COALESCE(SUM(ABS(p)), 0), %2, category LIKE '%Receipt%' OR category LIKE '%Inward%', category NOT LIKE '%Receipt%' AND category NOT LIKE '%Inward%', category FROM %1 GROUP BY payment_mode, category)",
     CashFlowKind::Receipt, CashFlowKind::Payment},
    {"office_expenditures", "payment_source", "amount",
     R"(SELECT payment_source, COUNT(*), COALESCE(SUM(ABS(p)), 0), %2, 1 FROM %1 GROUP BY payment_source)",
     CashFlowKind::Expense, CashFlowKind::Expense},
    {"staff_salary_vouchers", nullptr, "net_paid",
     R"(SELECT NULL, COUNT(*), COALESCE(SUM(ABS(p)), 0), 0, 1 FROM %1 WHERE processed_date IS NOT NULL AND TRIM(processed_date) != '')",
     CashFlowKind::Salary, CashFlowKind::Salary},
};

QString totalsSql(const TotalsStatement &statement)
{
    // The amount's reading nests about as deep as SQLite parses: it is
    // named in the WITH clause, and ABS goes around its column.
    const QString sql = QString::fromLatin1(statement.sql);
    const QString with = QStringLiteral("WITH r AS (SELECT *, %1 AS p FROM %2) ")
                             .arg(storedPaiseSql(QLatin1String(statement.amount)), QLatin1String(statement.table));
    const QString rows = QStringLiteral("r");
    if (!statement.mode)
        return with + sql.arg(rows);
    const QString mode = QLatin1String(statement.mode);
    const QString cash = QLatin1Char('(') + cashTestSql(modeText(statement.mode)) + QLatin1Char(')');
    if (!sql.contains(QLatin1String("%3")))
        return with + sql.arg(rows, cash);
    return with + sql.arg(rows, cash, QLatin1Char('(') + creditTestSql(mode) + QLatin1Char(')'));
}

bool inflowKind(CashFlowKind kind)
{
    return kind == CashFlowKind::Sale || kind == CashFlowKind::Receipt;
}

// The kind's narrowing under the filter; false when the filter leaves out
// every row of it.
bool narrowing(const RegisterBranch &b, const QString &filter, QString *sql)
{
    sql->clear();
    if (!b.modeColumn)
        return cashFlowRowShown(filter, QString::fromLatin1(b.fixedMode));
    if (filter == kCashFlowCash)
        *sql = QStringLiteral(" AND ") + cashTestSql(modeText(b.modeColumn));
    else if (filter == kCashFlowBank)
        *sql = QStringLiteral(" AND NOT ") + cashTestSql(modeText(b.modeColumn));
    return true;
}

// Dates of the register's order: latest text first, none last.
bool laterDate(const QVariant &a, const QVariant &b)
{
    if (b.isNull())
        return !a.isNull();
    return !a.isNull() && b.toString() < a.toString();
}

} // namespace

int flowPercent(double part, double whole)
{
    if (!(whole > 0))
        return 0;
    const double percent = std::round(part / whole * 100.0);
    if (!(percent > 0))
        return 0;
    return percent >= 100 ? 100 : int(percent);
}

int CashFlowSummary::inflowPercent() const
{
    return flowPercent(double(inflowPaise()), double(inflowPaise() + outflowPaise()));
}

int CashFlowSummary::outflowPercent() const
{
    return flowPercent(double(outflowPaise()), double(inflowPaise() + outflowPaise()));
}

CashFlowSummary readCashFlowSummary()
{
    return CashFlowReader(kCashFlowAllMethods).totals().summary;
}

bool cashFlowRowShown(const QString &filterText, const QString &mode)
{
    if (filterText == kCashFlowAllMethods)
        return true;
    const bool cashRow = isCashMode(mode);
    if (filterText.contains(QLatin1String("cash"), Qt::CaseInsensitive))
        return cashRow;
    if (cashRow)
        return false;
    return filterText.contains(kCashFlowBank, Qt::CaseInsensitive)
           || mode.contains(filterText, Qt::CaseInsensitive)
           || filterText.contains(mode, Qt::CaseInsensitive);
}

QString CashFlowRegister::description(int row) const
{
    const CashFlowRow &r = rows.at(row);
    const bool sale = r.kind == CashFlowKind::Sale;
    if (!sale && r.kind != CashFlowKind::Purchase)
        return r.text;
    // As SQL would join them: no number, no description.
    if (r.unnumbered)
        return QString();
    const QLatin1String label = sale ? QLatin1String("Sales Revenue (Inv: ") : QLatin1String("Purchase Bill (Inv: ");
    QString text;
    text.reserve(label.size() + r.text.size() + 1);
    return text.append(label).append(r.text).append(QLatin1Char(')'));
}

qint64 CashFlowRegister::inflowPaise(int row) const
{
    const CashFlowRow &r = rows.at(row);
    return inflowKind(r.kind) ? r.paise : 0;
}

qint64 CashFlowRegister::outflowPaise(int row) const
{
    const CashFlowRow &r = rows.at(row);
    return inflowKind(r.kind) ? 0 : r.paise;
}

int CashFlowTexts::number(const QString &text)
{
    // Rows read one after another mostly repeat the last text.
    if (m_last >= 0 && m_texts.at(m_last) == text)
        return m_last;
    const auto found = m_numbers.constFind(text);
    if (found != m_numbers.constEnd())
        return m_last = found.value();
    m_last = int(m_texts.size());
    m_numbers.insert(text, m_last);
    m_texts.append(text);
    return m_last;
}

namespace {

// Rows a kind gives at a time while the register is read in its order; its
// first page is smaller, the kinds sharing the register's first screen.
constexpr int kBranchPageRows = 256;
constexpr int kFirstBranchPageRows = 64;

// A row as a statement gave it (columns as the branches select them), before
// it is known whether the filter shows it.
struct ReadRow
{
    QVariant date; // as stored, for ordering and the next page
    qint64 rowid = 0;
    CashFlowRow row;
    bool shown = true;
};

// One kind of movement being read in the register's order.
struct BranchReader
{
    const RegisterBranch *branch = nullptr;
    QString narrowing;
    NewestFirstCursor cursor{QString(), QStringLiteral("rowid")};
    QVector<ReadRow> pending;
    qsizetype next = 0; // first row of pending not yet taken
    bool started = false; // a page was read since the newest row

    bool hasPending() const { return next < pending.size(); }
};

} // namespace

struct CashFlowReader::Private
{
    QSqlDatabase db;
    QString filter;
    bool all = true;
    bool failed = false;
    QVector<BranchReader> branches; // those of existing tables the filter leaves rows in
    QList<CashFlowSortKey> keys;    // none: the register's order
    qint64 sortedOffset = 0;        // rows of the sorted order read so far
    bool sortedAtEnd = false;
    // Sorted by another column: the order is read as each row's kind and
    // rowid, for the first page the top of the database's sort, for more the
    // whole order once; each page reads its rows by rowid.
    bool wholeOrderRead = false;
    QVector<qint64> listedIds;
    QVector<quint8> listedKinds;
    // Sorted by the date first: spans of whole dates, each sorted by the
    // database, one after another in the date's direction; the rows
    // without a date are a span of their own.
    enum class Span { Dated, Undated, Done };
    Span span = Span::Dated;
    bool hasSpanEdge = false;
    QVariant spanEdge;             // the last span's far date
    QVector<CashFlowRow> spanRows; // its shown rows not taken yet
    qsizetype spanNext = 0;
    QHash<QString, bool> modeShown; // by trimmed mode

    bool shown(const QString &mode)
    {
        if (all)
            return true;
        const auto found = modeShown.constFind(mode);
        if (found != modeShown.constEnd())
            return found.value();
        const bool show = cashFlowRowShown(filter, mode);
        modeShown.insert(mode, show);
        return show;
    }
    bool registerOrder() const
    {
        return keys.isEmpty() || (keys.size() == 1 && keys.first().column == CashFlowDate
                                  && keys.first().order == Qt::DescendingOrder);
    }
    bool dateFirst() const { return !registerOrder() && keys.first().column == CashFlowDate; }
    // The statement's row (columns 0-4 as the branches select them, the
    // rowid at 5) in the register's numbers.
    ReadRow take(const QSqlQuery &q, CashFlowKind kind, bool document, CashFlowRegister *reg);
    // A row of a sorted statement, its kind at 6.
    ReadRow takeSorted(const QSqlQuery &q, CashFlowRegister *reg);
    bool fill(BranchReader &b, CashFlowRegister *reg);
    bool readInOrder(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows);
    QStringList sortedParts(const QString &condition, bool keysOnly) const;
    QString sortedWith(const QString &condition, bool keysOnly, const QStringList &readOrders = {}) const;
    bool sortsAsRegister(const BranchReader &b) const;
    QVector<QVector<int>> sortedGroups() const;
    QString sortedRows() const;
    QString sortKeys() const;
    QString sortedStatement(int rows) const;
    bool readSorted(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows);
    bool readTop(CashFlowRegister *reg, int rows);
    bool readWholeOrder(CashFlowRegister *reg);
    bool readListed(CashFlowRegister *reg, qint64 from, qint64 to, QVector<QHash<qint64, ReadRow>> *byKind);
    bool takeListed(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows, int *taken);
    bool readSpan(CashFlowRegister *reg, int rows);
    bool readSpans(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows);
    bool fail(CashFlowRegister *reg, const QSqlQuery &q)
    {
        failed = true;
        reg->ok = false;
        reg->error = q.lastError().text();
        qDebug() << "CashFlow Query Error:" << reg->error;
        return false;
    }
};

ReadRow CashFlowReader::Private::take(const QSqlQuery &q, CashFlowKind kind, bool document, CashFlowRegister *reg)
{
    ReadRow read;
    read.date = q.value(0);
    read.rowid = q.value(5).toLongLong();
    CashFlowRow &row = read.row;
    row.kind = kind;
    row.date = reg->dates.number(read.date.toString().trimmed());
    if (document) {
        const QVariant number = q.value(1);
        row.unnumbered = number.isNull();
        if (!row.unnumbered)
            row.text = number.toString();
    } else {
        row.text = q.value(1).toString().trimmed();
    }
    row.type = reg->types.number(q.value(2).toString().trimmed());
    row.paise = storedPaise(q.value(3));
    const QString mode = q.value(4).toString().trimmed();
    row.mode = reg->modes.number(mode);
    read.shown = shown(mode);
    return read;
}

// Reads the kind's next page into its pending rows.
bool CashFlowReader::Private::fill(BranchReader &b, CashFlowRegister *reg)
{
    b.pending.clear();
    b.next = 0;
    const QStringList columns = branchColumns(*b.branch);
    while (b.pending.isEmpty() && !b.cursor.atEnd()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const int limit = b.started ? kBranchPageRows : kFirstBranchPageRows;
        b.started = true;
        const QString sql = QString::fromLatin1(kBranchPage)
                                .arg(columns.join(QStringLiteral(", ")), QLatin1String(b.branch->table),
                                     QLatin1String(b.branch->where), b.narrowing, b.cursor.condition(),
                                     QLatin1String(b.branch->date))
                                .arg(limit);
        if (!q.prepare(sql))
            return fail(reg, q);
        b.cursor.bind(q);
        if (!q.exec())
            return fail(reg, q);
        int count = 0;
        QVariant lastDate;
        qint64 lastId = 0;
        while (q.next()) {
            ReadRow read = take(q, b.branch->kind, b.branch->document, reg);
            ++count;
            lastDate = read.date;
            lastId = read.rowid;
            if (read.shown)
                b.pending.append(std::move(read));
        }
        b.cursor.advance(count, limit, lastDate, lastId);
    }
    return true;
}

// The kinds merged: the latest date first, on one date the kinds in their
// order, each kind newest record first as its statement gives it.
bool CashFlowReader::Private::readInOrder(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows)
{
    for (int taken = 0; taken < rows;) {
        BranchReader *latest = nullptr;
        for (BranchReader &b : branches) {
            if (!b.hasPending() && !b.cursor.atEnd() && !fill(b, reg))
                return false;
            if (!b.hasPending())
                continue;
            if (!latest || laterDate(b.pending.at(b.next).date, latest->pending.at(latest->next).date))
                latest = &b;
        }
        if (!latest)
            break;
        out->append(std::move(latest->pending[latest->next++].row));
        ++taken;
    }
    return true;
}

// The kinds as the sorted statements read them, as numbers into branches:
// each kind apart, but the logbook's receipts and payments, which split one
// table's rows between them, in one reading of the table.
QVector<QVector<int>> CashFlowReader::Private::sortedGroups() const
{
    QVector<QVector<int>> groups;
    for (int i = 0; i < branches.size(); ++i) {
        const BranchReader &b = branches.at(i);
        if (!groups.isEmpty() && groups.constLast().size() == 1) {
            const BranchReader &last = branches.at(groups.constLast().constFirst());
            // A kind the keys leave in the register's order is read apart,
            // from its date index.
            if (last.branch->kind == CashFlowKind::Receipt && b.branch->kind == CashFlowKind::Payment
                && last.narrowing == b.narrowing && !sortsAsRegister(last) && !sortsAsRegister(b)) {
                groups.last().append(i);
                continue;
            }
        }
        groups.append(QVector<int>{i});
    }
    return groups;
}

// Every kind's rows as the sorted statements select them, one part a group
// of sortedGroups, those of each kind under `condition` (its %1 the kind's
// date column) when given. With keysOnly the columns no sort key reads are
// left empty: an order read as kinds and ids reads the rows' texts only for
// the rows it shows.
QStringList CashFlowReader::Private::sortedParts(const QString &condition, bool keysOnly) const
{
    const auto sortedBy = [this](int column) {
        return std::any_of(keys.cbegin(), keys.cend(), [column](const CashFlowSortKey &k) { return k.column == column; });
    };
    const bool read[] = {true, !keysOnly || sortedBy(CashFlowDescription), !keysOnly || sortedBy(CashFlowType),
                         !keysOnly, !keysOnly || sortedBy(CashFlowMode)};
    QStringList parts;
    for (const QVector<int> &group : sortedGroups()) {
        const RegisterBranch &first = *branches.at(group.constFirst()).branch;
        // Two kinds of one table: each row's values are its own kind's.
        const RegisterBranch *second = group.size() > 1 ? branches.at(group.at(1)).branch : nullptr;
        const QString firstWhere = QLatin1String(first.where);
        const auto either = [&](const QString &ofFirst, const QString &ofSecond) {
            return !second || ofFirst == ofSecond ? ofFirst
                                                  : QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                                                        .arg(firstWhere, ofFirst, ofSecond);
        };
        QStringList columns = branchColumns(first);
        const QStringList secondColumns = second ? branchColumns(*second) : QStringList();
        for (int i = 0; i < columns.size(); ++i)
            columns[i] = (read[i] ? either(columns.at(i), secondColumns.value(i)) : QStringLiteral("NULL"))
                         + QStringLiteral(" AS c") + QString::number(i);
        QString narrowed = branches.at(group.constFirst()).narrowing;
        if (!condition.isEmpty())
            narrowed += QStringLiteral(" AND ") + condition.arg(QLatin1String(first.date));
        // The paise only where they decide the order: the other side of a
        // movement sorts as 0 (sortValue leaves out the other side's paise).
        bool paiseRead = false;
        for (int b : group)
            paiseRead = paiseRead || sortedBy(inflowKind(branches.at(b).branch->kind) ? CashFlowInflow : CashFlowOutflow);
        const QString paise = paiseRead ? storedPaiseSql(QLatin1String(first.columns[3])) : QStringLiteral("0");
        const QString where = second ? QStringLiteral("(%1 OR %2)").arg(firstWhere, QLatin1String(second->where))
                                     : firstWhere;
        parts << QString::fromLatin1(kBranchSorted)
                     .arg(columns.join(QStringLiteral(", ")),
                          either(QString::number(int(first.kind)), second ? QString::number(int(second->kind)) : QString()),
                          paise, QLatin1String(first.table), where, narrowed);
    }
    return parts;
}

// The WITH clause naming each kind's rows k0, k1, ..., each read in its
// order of readOrders when given.
QString CashFlowReader::Private::sortedWith(const QString &condition, bool keysOnly,
                                            const QStringList &readOrders) const
{
    const QStringList parts = sortedParts(condition, keysOnly);
    QStringList named;
    for (int i = 0; i < parts.size(); ++i)
        named << QLatin1Char('k') + QString::number(i) + QStringLiteral(" AS (") + parts.at(i) + readOrders.value(i)
                     + QLatin1Char(')');
    return QStringLiteral("WITH ") + named.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

// Whether the sort keys leave the kind's rows in the register's order, latest
// date first: each is the amount of the other side (0 for the whole kind) or
// the date, latest first.
bool CashFlowReader::Private::sortsAsRegister(const BranchReader &b) const
{
    const int otherSide = inflowKind(b.branch->kind) ? CashFlowOutflow : CashFlowInflow;
    return std::all_of(keys.cbegin(), keys.cend(), [otherSide](const CashFlowSortKey &k) {
        return k.column == otherSide || (k.column == CashFlowDate && k.order == Qt::DescendingOrder);
    });
}

// Every kind's rows named by sortedWith.
QString CashFlowReader::Private::sortedRows() const
{
    QStringList rows;
    for (int i = 0; i < sortedGroups().size(); ++i)
        rows << QStringLiteral("SELECT * FROM k") + QString::number(i);
    return rows.join(QStringLiteral(" UNION ALL "));
}

// The sort values, then the date latest first where no key sorts by it.
QString CashFlowReader::Private::sortKeys() const
{
    QString order;
    bool byDate = false;
    for (const CashFlowSortKey &key : keys) {
        order += sortValue(key.column) + (key.order == Qt::DescendingOrder ? QStringLiteral(" DESC, ")
                                                                           : QStringLiteral(" ASC, "));
        byDate = byDate || key.column == CashFlowDate;
    }
    return byDate ? order : order + QStringLiteral("c0 DESC, ");
}

QString CashFlowReader::Private::sortedStatement(int rows) const
{
    const QString order = sortKeys();
    const bool byDescription = keys.first().column == CashFlowDescription;
    const bool tiesNewestFirst = keys.size() == 1
                                 || (keys.at(1).column == CashFlowDate && keys.at(1).order == Qt::DescendingOrder);
    // Other orders gave no gain from the kinds' own top rows.
    if (!byDescription && !tiesNewestFirst)
        return sortedWith(QString(), true) + QString::fromLatin1(kSortedPage).arg(sortedRows(), order).arg(rows);
    // A kind the keys leave in the register's order gives its top rows
    // from its date index.
    const bool tableOrder = byDescription && keys.first().order == Qt::AscendingOrder;
    QStringList readOrders;
    QStringList tops;
    const QVector<QVector<int>> groups = sortedGroups();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).size() == 1 && sortsAsRegister(branches.at(groups.at(i).constFirst())))
            readOrders << QStringLiteral(" ORDER BY c0 DESC, c5 DESC LIMIT %1").arg(rows);
        else
            readOrders << (tableOrder ? QString() : QString::fromLatin1(kNewestFirst));
        tops << QString::fromLatin1(kBranchTop).arg(QLatin1Char('k') + QString::number(i), order).arg(rows);
    }
    return sortedWith(QString(), true, readOrders)
           + QString::fromLatin1(kSortedPage).arg(tops.join(QStringLiteral(" UNION ALL ")), order).arg(rows);
}

ReadRow CashFlowReader::Private::takeSorted(const QSqlQuery &q, CashFlowRegister *reg)
{
    ReadRow read = take(q, CashFlowKind(q.value(6).toInt()), false, reg);
    const CashFlowKind kind = read.row.kind;
    if (kind == CashFlowKind::Sale || kind == CashFlowKind::Purchase) {
        const QVariant number = q.value(1);
        read.row.unnumbered = number.isNull();
        read.row.text = read.row.unnumbered ? QString() : number.toString();
    }
    return read;
}

bool CashFlowReader::Private::readSorted(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows)
{
    if (branches.isEmpty()) {
        sortedAtEnd = true;
        return true;
    }
    int taken = 0;
    while (taken < rows) {
        if (sortedOffset >= listedIds.size()) {
            // The top of the order as far as a list is commonly scrolled,
            // then the whole order.
            const int wanted = std::max(rows - taken, 1);
            const bool more = !wholeOrderRead
                              && (listedIds.size() < kSortedRowsAtFirst
                                      ? readTop(reg, std::max(kSortedRowsAtFirst, int(sortedOffset) + wanted))
                                      : readWholeOrder(reg));
            if (!more)
                break;
            continue;
        }
        if (!takeListed(reg, out, rows, &taken))
            return false;
    }
    if (failed)
        return false;
    sortedAtEnd = wholeOrderRead && sortedOffset >= listedIds.size();
    return true;
}

// The top `rows` of the order as kinds and ids, in place of those listed
// (its beginning); fewer are the whole order.
bool CashFlowReader::Private::readTop(CashFlowRegister *reg, int rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sortedStatement(rows)) || !q.exec())
        return fail(reg, q);
    listedIds.clear();
    listedKinds.clear();
    while (q.next()) {
        listedKinds.append(quint8(q.value(0).toInt()));
        listedIds.append(q.value(1).toLongLong());
    }
    wholeOrderRead = listedIds.size() < rows;
    return true;
}

bool CashFlowReader::Private::readWholeOrder(CashFlowRegister *reg)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sortedWith(QString(), true) + QString::fromLatin1(kSortedOrder).arg(sortedRows(), sortKeys())))
        return fail(reg, q);
    if (!q.exec())
        return fail(reg, q);
    listedIds.clear();
    listedKinds.clear();
    while (q.next()) {
        listedKinds.append(quint8(q.value(0).toInt()));
        listedIds.append(q.value(1).toLongLong());
    }
    wholeOrderRead = true;
    return true;
}

// The next listed rows, up to `rows` taken in all, read by their ids.
bool CashFlowReader::Private::takeListed(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows, int *taken)
{
    QVector<QHash<qint64, ReadRow>> byKind(int(CashFlowKind::Salary) + 1);
    const qint64 to = std::min<qint64>(listedIds.size(), sortedOffset + std::max(rows - *taken, 1));
    if (!readListed(reg, sortedOffset, to, &byKind))
        return false;
    for (; sortedOffset < to && *taken < rows; ++sortedOffset) {
        // A row deleted or changed out of the register since it was listed is left out.
        auto found = byKind[listedKinds.at(sortedOffset)].find(listedIds.at(sortedOffset));
        if (found == byKind[listedKinds.at(sortedOffset)].end() || !found->shown)
            continue;
        out->append(std::move(found->row));
        ++*taken;
    }
    return true;
}

// The listed order's rows from `from` to `to`, read by rowid a kind at a time.
bool CashFlowReader::Private::readListed(CashFlowRegister *reg, qint64 from, qint64 to,
                                       QVector<QHash<qint64, ReadRow>> *byKind)
{
    for (QHash<qint64, ReadRow> &rows : *byKind)
        rows.clear();
    for (const BranchReader &b : branches) {
        const int kind = int(b.branch->kind);
        QVector<qint64> ids;
        for (qint64 i = from; i < to; ++i) {
            if (listedKinds.at(i) == kind)
                ids.append(listedIds.at(i));
        }
        const QStringList columns = branchColumns(*b.branch);
        for (qsizetype first = 0; first < ids.size(); first += kRowsByIdAtOnce) {
            const qsizetype count = std::min<qsizetype>(kRowsByIdAtOnce, ids.size() - first);
            QStringList marks(count, QStringLiteral("?"));
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(QString::fromLatin1(kBranchRows)
                               .arg(columns.join(QStringLiteral(", ")), QLatin1String(b.branch->table),
                                    QLatin1String(b.branch->where), b.narrowing,
                                    marks.join(QStringLiteral(", ")))))
                return fail(reg, q);
            for (qsizetype i = first; i < first + count; ++i)
                q.addBindValue(ids.at(i));
            if (!q.exec())
                return fail(reg, q);
            while (q.next()) {
                ReadRow read = take(q, b.branch->kind, b.branch->document, reg);
                (*byKind)[kind].insert(read.rowid, std::move(read));
            }
        }
    }
    return true;
}

// The next span of whole dates holding at least `rows` rows of some kind
// (or the rest), sorted, into spanRows.
bool CashFlowReader::Private::readSpan(CashFlowRegister *reg, int rows)
{
    spanRows.clear();
    spanNext = 0;
    if (branches.isEmpty()) {
        span = Span::Done;
        return true;
    }
    const bool latestFirst = keys.first().order == Qt::DescendingOrder;
    QString condition;
    QVariantList binds;
    if (span == Span::Undated) {
        condition = QStringLiteral("%1 IS NULL");
        span = latestFirst ? Span::Done : Span::Dated;
    } else {
        if (hasSpanEdge) {
            condition = latestFirst ? QStringLiteral("%1 < ?") : QStringLiteral("%1 > ?");
            binds << spanEdge;
        } else {
            condition = QStringLiteral("%1 IS NOT NULL");
        }
        QStringList ends;
        for (const BranchReader &b : branches)
            ends << QString::fromLatin1(kSpanEnd)
                        .arg(QLatin1String(b.branch->date), QLatin1String(b.branch->table),
                             QLatin1String(b.branch->where), b.narrowing,
                             condition.arg(QLatin1String(b.branch->date)),
                             latestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                             QString::number(std::max(rows, 1) - 1));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(QString::fromLatin1(kNearestSpanEnd)
                           .arg(latestFirst ? QStringLiteral("MAX") : QStringLiteral("MIN"),
                                ends.join(QStringLiteral(" UNION ALL ")))))
            return fail(reg, q);
        for (int i = 0; i < branches.size(); ++i) {
            for (const QVariant &v : std::as_const(binds))
                q.addBindValue(v);
        }
        if (!q.exec() || !q.next())
            return fail(reg, q);
        const QVariant end = q.value(0);
        if (end.isNull()) {
            // No kind has that many rows left: the rest of the dated rows.
            span = latestFirst ? Span::Undated : Span::Done;
        } else {
            condition += latestFirst ? QStringLiteral(" AND %1 >= ?") : QStringLiteral(" AND %1 <= ?");
            binds << end;
            hasSpanEdge = true;
            spanEdge = end;
        }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sortedWith(condition, false) + QString::fromLatin1(kSortedSpan).arg(sortedRows(), sortKeys())))
        return fail(reg, q);
    // The condition's values once a part of the statement.
    for (qsizetype i = 0; i < sortedGroups().size(); ++i) {
        for (const QVariant &v : std::as_const(binds))
            q.addBindValue(v);
    }
    if (!q.exec())
        return fail(reg, q);
    while (q.next()) {
        ReadRow read = takeSorted(q, reg);
        if (read.shown)
            spanRows.append(std::move(read.row));
    }
    return true;
}

bool CashFlowReader::Private::readSpans(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows)
{
    for (int taken = 0; taken < rows;) {
        if (spanNext < spanRows.size()) {
            out->append(std::move(spanRows[spanNext++]));
            ++taken;
        } else if (span == Span::Done) {
            break;
        } else if (!readSpan(reg, rows - taken)) {
            return false;
        }
    }
    return true;
}

CashFlowReader::CashFlowReader(const QString &filterText)
    : d(std::make_unique<Private>())
{
    d->db = appDatabase();
    d->filter = filterText.trimmed();
    d->all = d->filter == kCashFlowAllMethods;
    if (!d->db.isValid() || !d->db.isOpen()) {
        d->failed = true;
        return;
    }
    for (const RegisterBranch &b : kRegisterBranches) {
        // A book whose payroll or logbook pages were never opened still
        // lists the other movements.
        if (!tableExists(d->db, QString::fromLatin1(b.table)))
            continue;
        BranchReader reader;
        reader.branch = &b;
        reader.cursor = NewestFirstCursor(QString::fromLatin1(b.date), QStringLiteral("rowid"));
        if (narrowing(b, d->filter, &reader.narrowing))
            d->branches.append(std::move(reader));
    }
}

CashFlowReader::~CashFlowReader() = default;

void CashFlowReader::setSortKeys(const QList<CashFlowSortKey> &keys)
{
    d->keys = keys;
    d->sortedOffset = 0;
    d->sortedAtEnd = false;
    d->wholeOrderRead = false;
    d->listedIds.clear();
    d->listedKinds.clear();
    d->span = d->dateFirst() && keys.first().order == Qt::AscendingOrder ? Private::Span::Undated
                                                                        : Private::Span::Dated;
    d->hasSpanEdge = false;
    d->spanEdge = QVariant();
    d->spanRows.clear();
    d->spanNext = 0;
    for (BranchReader &b : d->branches) {
        b.cursor.restart();
        b.pending.clear();
        b.next = 0;
        b.started = false;
    }
}

bool CashFlowReader::atEnd() const
{
    if (d->failed)
        return true;
    if (d->dateFirst())
        return d->span == Private::Span::Done && d->spanNext >= d->spanRows.size();
    if (!d->registerOrder())
        return d->sortedAtEnd;
    for (const BranchReader &b : d->branches) {
        if (b.hasPending() || !b.cursor.atEnd())
            return false;
    }
    return true;
}

bool CashFlowReader::readMore(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows)
{
    if (d->failed) {
        if (reg->error.isEmpty())
            reg->error = QStringLiteral("Database is not available.");
        reg->ok = false;
        return false;
    }
    // The sorted rows come from one statement over every kind, which then
    // decides whether a row's mode is shown as it does in the register.
    const bool ok = d->registerOrder() ? d->readInOrder(reg, out, rows)
                    : d->dateFirst()   ? d->readSpans(reg, out, rows)
                                       : d->readSorted(reg, out, rows);
    reg->ok = ok;
    return ok;
}

CashFlowTotals CashFlowReader::totals() const
{
    CashFlowTotals t;
    if (d->failed) {
        t.error = QStringLiteral("Database is not available.");
        return t;
    }
    t.ok = true;
    const auto active = [this](CashFlowKind kind) {
        return std::any_of(d->branches.cbegin(), d->branches.cend(),
                           [kind](const BranchReader &b) { return b.branch->kind == kind; });
    };
    const bool cashOnly = d->filter == kCashFlowCash;
    const bool bankOnly = d->filter == kCashFlowBank;
    CashFlowSummary &s = t.summary;
    for (const TotalsStatement &statement : kTotalsStatements) {
        // A table its page never created adds nothing; a failing statement
        // leaves the count unknown but the other tables still make the cards.
        if (!tableExists(d->db, QString::fromLatin1(statement.table)))
            continue;
        QSqlQuery q(d->db);
        q.setForwardOnly(true);
        if (!q.prepare(totalsSql(statement)) || !q.exec()) {
            if (t.ok)
                t.error = q.lastError().text();
            t.ok = false;
            qDebug() << "CashFlow Query Error:" << q.lastError().text();
            continue;
        }
        const bool first = active(statement.first);
        const bool second = statement.second != statement.first && active(statement.second);
        while (q.next()) {
            const QString mode = q.value(0).toString();
            const qint64 rows = q.value(1).toLongLong();
            const qint64 paise = q.value(2).toLongLong();
            const bool cashLike = q.value(3).toBool();
            // The register's count: rows of a kind the filter leaves in.
            if ((first && q.value(4).toBool()) || (second && q.value(5).toBool())) {
                if (statement.first == CashFlowKind::Salary)
                    t.rows += rows;
                else if (!(cashOnly && !cashLike) && !(bankOnly && cashLike) && d->shown(mode.trimmed()))
                    t.rows += rows;
            }
            // The cards, whatever the filter.
            switch (statement.first) {
            case CashFlowKind::Sale:
                if (!isCreditMethod(mode))
                    (isCashMode(mode) ? s.cashInPaise : s.bankInPaise) += paise;
                break;
            case CashFlowKind::Purchase:
                if (!isCreditMethod(mode))
                    (isCashMode(mode) ? s.cashOutPaise : s.bankOutPaise) += paise;
                break;
            case CashFlowKind::Receipt:
                if (isInflowCategory(q.value(6).toString()))
                    (isCashMode(mode) ? s.cashInPaise : s.bankInPaise) += paise;
                else
                    (isCashMode(mode) ? s.cashOutPaise : s.bankOutPaise) += paise;
                break;
            case CashFlowKind::Expense:
                (isCashMode(mode) ? s.cashOutPaise : s.bankOutPaise) += paise;
                break;
            default:
                // Salaries go out through the bank.
                s.bankOutPaise += paise;
                break;
            }
        }
    }
    if (!t.ok)
        t.rows = -1;
    return t;
}

CashFlowRegister readCashFlowRegister(const QString &filterText)
{
    CashFlowRegister reg;
    CashFlowReader reader(filterText);
    if (!reader.readMore(&reg, &reg.rows, 1)) {
        if (reg.error.isEmpty())
            reg.error = QStringLiteral("Database is not available.");
        return reg;
    }
    while (!reader.atEnd()) {
        if (!reader.readMore(&reg, &reg.rows, 4096))
            return reg;
    }
    reg.ok = true;
    return reg;
}

QStringList cashFlowRegisterQueries(const QString &filterText)
{
    const QSqlDatabase db = appDatabase();
    const QString filter = filterText.trimmed();
    QStringList statements;
    for (const RegisterBranch &b : kRegisterBranches) {
        QString narrowed;
        if (!tableExists(db, QString::fromLatin1(b.table)) || !narrowing(b, filter, &narrowed))
            continue;
        const QStringList columns = branchColumns(b);
        statements << QString::fromLatin1(kBranchPage)
                          .arg(columns.join(QStringLiteral(", ")), QLatin1String(b.table), QLatin1String(b.where),
                               narrowed, QLatin1String(b.date) + QStringLiteral(" IS NOT NULL"),
                               QLatin1String(b.date))
                          .arg(kBranchPageRows);
    }
    return statements;
}
