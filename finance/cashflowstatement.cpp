#include "cashflowstatement.h"

#include "books/keptcashflow.h"
#include "books/ledgertotals.h"
#include "books/paymentmethods.h"
#include "core/keptfigures.h"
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
// and mode. Sales and purchases on credit moved no money.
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
     {"date", "invoice_no", "'Sales'", "COALESCE(total_amount, 0)", "COALESCE(payment_method, '')"},
     "(payment_method IS NOT NULL AND TRIM(payment_method) != '' AND NOT " CREDIT_TEST_SQL("payment_method") ")",
     "payment_method", CashFlowKind::Sale, true, nullptr},
    {"purchase_ledgers", "date",
     {"date", "invoice_no", "'Purchases'", "COALESCE(total_amount, 0)", "COALESCE(payment_method, '')"},
     "(payment_method IS NOT NULL AND TRIM(payment_method) != '' AND NOT " CREDIT_TEST_SQL("payment_method") ")",
     "payment_method", CashFlowKind::Purchase, true, nullptr},
    {"business_payments_out", "payment_date",
     {"payment_date", "COALESCE(party_or_head, 'Business Receipt')", "COALESCE(category, 'Receipt')",
      "COALESCE(amount, 0)", "COALESCE(payment_mode, '')"},
     "(category LIKE '%Receipt%' OR category LIKE '%Inward%')", "payment_mode", CashFlowKind::Receipt, false,
     nullptr},
    {"business_payments_out", "payment_date",
     {"payment_date", "COALESCE(party_or_head, 'Business Payment')", "COALESCE(category, 'Payment')",
      "COALESCE(amount, 0)", "COALESCE(payment_mode, '')"},
     "(category NOT LIKE '%Receipt%' AND category NOT LIKE '%Inward%')", "payment_mode", CashFlowKind::Payment,
     false, nullptr},
    {"office_expenditures", "date",
     {"date", "'Expense: ' || COALESCE(expense_name, 'Office Expense')", "COALESCE(category, 'Expense')",
      "COALESCE(amount, 0)", "COALESCE(payment_source, '')"},
     "1", "payment_source", CashFlowKind::Expense, false, nullptr},
    {"staff_salary_vouchers", "processed_date",
     {"processed_date", "'Staff Monthly Salary'", "'Payroll'", "COALESCE(net_paid, 0)",
      "'Bank Current Account / UPI'"},
     "(processed_date IS NOT NULL AND TRIM(processed_date) != '')", nullptr, CashFlowKind::Salary, false,
     "Bank Current Account / UPI"},
};

// One page of a kind in the register's order, below the last row read.
const char *const kBranchPage = "SELECT %1, rowid FROM %2 WHERE %3%4 AND %5 ORDER BY %6 DESC, rowid DESC LIMIT %7";
// The register sorted by columns: every kind's rows, ordered by the sort
// values, then in the register's order.
const char *const kBranchSorted = "SELECT %1, rowid AS c5, %2 AS c6 FROM %3 WHERE %4%5";
const char *const kSortedPage = "SELECT c0, c1, c2, c3, c4, c5, c6 FROM (%1) ORDER BY %2c0 DESC, c6 ASC, c5 DESC LIMIT %3";
// A kind's own top rows, from which the first page is sorted. The database
// keeps only rows that beat the worst kept so far, so the cost falls when
// the winners come early: a kind's rows in table order for the description
// (document numbers grow as they are posted), newest first for a column of
// many equal values whose ties go newest first.
const char *const kBranchTop = "SELECT * FROM (SELECT * FROM (%1%2) ORDER BY %3c0 DESC, c5 DESC LIMIT %4)";
const char *const kNewestFirst = " ORDER BY rowid DESC LIMIT -1";
// Sorted by the date first: the rows of a span of whole dates, sorted.
const char *const kSortedSpan = "SELECT c0, c1, c2, c3, c4, c5, c6 FROM (%1) ORDER BY %2c0 DESC, c6 ASC, c5 DESC";
// The date a kind reaches after so many more rows beyond the last span,
// from its date index; the nearest of the kinds' ends the next span.
const char *const kSpanEnd = "SELECT (SELECT %1 FROM %2 WHERE %3%4 AND %5 ORDER BY %1 %6 LIMIT 1 OFFSET %7) AS e";
const char *const kNearestSpanEnd = "SELECT %1(e) FROM (%2)";
// The whole sorted order, as each row's kind and rowid.
const char *const kSortedOrder = "SELECT c6, c5 FROM (%1) ORDER BY %2c0 DESC, c6 ASC, c5 DESC";
// Rows of a kind by their rowids.
const char *const kBranchRows = "SELECT %1, rowid FROM %2 WHERE %3%4 AND rowid IN (%5)";
constexpr int kRowsByIdAtOnce = 500;
// Rows a sort reads page by page from its index before it reads the whole
// order once.
constexpr qint64 kPagedRowsAtMost = 8192;
// Values of a column read the other way by merging each value's rows.
constexpr int kMergedValuesAtMost = 200;
// A kind's mode column as the cash test reads it: an empty mode is no cash.
// The cash and the bank filter are narrowed so in SQL first; the rows read
// are then checked by cashFlowRowShown.
QString modeText(const char *column)
{
    return QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(column));
}

// The sorted statement's columns: 0 date, 1 description or number, 2 type,
// 3 amount, 4 mode, 5 rowid, 6 kind; a column's sort value from them, as
// the page compares its cells.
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
        return QStringLiteral("CASE WHEN c6 IN (0, 2) THEN c3 ELSE 0.0 END");
    case CashFlowOutflow:
        return QStringLiteral("CASE WHEN c6 IN (0, 2) THEN 0.0 ELSE c3 END");
    default:
        return QStringLiteral("CASE WHEN TRIM(c4) = '' THEN 'Not Specified' ELSE TRIM(c4) END");
    }
}

// The register's rows kept by the book as sort keys, when they may be
// read: compared with the movements in this run, and no table of movements
// that holds rows left out of them (a page made it after start-up).
bool keptRowsReady(const QSqlDatabase &db)
{
    if (!KeptFigures::ready(kCashFlowRowsFigure))
        return false;
    const QStringList kept = cashFlowKeptSources();
    for (const RegisterBranch &b : kRegisterBranches) {
        const QString table = QString::fromLatin1(b.table);
        if (!kept.contains(table) && tableHoldsRows(db, table))
            return false;
    }
    return true;
}

// The cards and the register's count under a filter, read together: one
// grouped statement a table, each group giving its mode as stored (0), its
// rows (1), the sum of its amounts by their size (2), whether its mode holds
// "cash" as the filter's narrowing tests it (3), and whether its rows are of
// the table's first (4) or second (5) kind of movement as the register's
// statements test it; the logbook's groups also give their category (6).
// SUM leaves out amounts not stored, as if they were 0.
struct TotalsStatement
{
    const char *table;
    const char *mode; // its mode column, none for salaries
    const char *sql;
    const char *keptSql; // the same groups from the sums the book keeps by month
    CashFlowKind first;
    CashFlowKind second; // the logbook only
};

// %1 stands for the cash test of its mode, %2 for the credit test.
const TotalsStatement kTotalsStatements[] = {
    {"sales_ledgers", "payment_method",
     R"(SELECT payment_method, COUNT(*), SUM(ABS(total_amount)), %1, NOT %2 FROM sales_ledgers WHERE payment_method IS NOT NULL GROUP BY payment_method HAVING TRIM(payment_method) != '')",
     R"(SELECT payment_method, SUM(lines), SUM(paise) / 100.0, %1, NOT %2 FROM sales_flow_totals WHERE payment_method IS NOT NULL GROUP BY payment_method HAVING TRIM(payment_method) != '')",
     CashFlowKind::Sale, CashFlowKind::Sale},
    {"purchase_ledgers", "payment_method",
     R"(SELECT payment_method, COUNT(*), SUM(ABS(total_amount)), %1, NOT %2 FROM purchase_ledgers WHERE payment_method IS NOT NULL GROUP BY payment_method HAVING TRIM(payment_method) != '')",
     R"(SELECT payment_method, SUM(lines), SUM(paise) / 100.0, %1, NOT %2 FROM purchase_flow_totals WHERE payment_method IS NOT NULL GROUP BY payment_method HAVING TRIM(payment_method) != '')",
     CashFlowKind::Purchase, CashFlowKind::Purchase},
    {"business_payments_out", "payment_mode",
     R"(SELECT payment_mode, COUNT(*), SUM(ABS(amount)), %1, category LIKE '%Receipt%' OR category LIKE '%Inward%', category NOT LIKE '%Receipt%' AND category NOT LIKE '%Inward%', category FROM business_payments_out GROUP BY payment_mode, category)",
     R"(SELECT payment_mode, SUM(lines), SUM(paise) / 100.0, %1, category LIKE '%Receipt%' OR category LIKE '%Inward%', category NOT LIKE '%Receipt%' AND category NOT LIKE '%Inward%', category FROM logbook_flow_totals GROUP BY payment_mode, category)",
     CashFlowKind::Receipt, CashFlowKind::Payment},
    {"office_expenditures", "payment_source",
     R"(SELECT payment_source, COUNT(*), SUM(ABS(amount)), %1, 1 FROM office_expenditures GROUP BY payment_source)",
     R"(SELECT payment_source, SUM(lines), SUM(paise) / 100.0, %1, 1 FROM expense_flow_totals GROUP BY payment_source)",
     CashFlowKind::Expense, CashFlowKind::Expense},
    {"staff_salary_vouchers", nullptr,
     R"(SELECT NULL, COUNT(*), SUM(ABS(net_paid)), 0, 1 FROM staff_salary_vouchers WHERE processed_date IS NOT NULL AND TRIM(processed_date) != '')",
     R"(SELECT NULL, SUM(lines), SUM(paise) / 100.0, 0, 1 FROM salary_flow_totals)",
     CashFlowKind::Salary, CashFlowKind::Salary},
};

QString totalsSql(const TotalsStatement &statement, bool kept)
{
    QString sql = QString::fromLatin1(kept ? statement.keptSql : statement.sql);
    if (!statement.mode)
        return sql;
    const QString mode = QLatin1String(statement.mode);
    sql = sql.arg(QLatin1Char('(') + cashTestSql(modeText(statement.mode)) + QLatin1Char(')'));
    return sql.contains(QLatin1String("%2")) ? sql.arg(QLatin1Char('(') + creditTestSql(mode) + QLatin1Char(')')) : sql;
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
    return flowPercent(inflow(), inflow() + outflow());
}

int CashFlowSummary::outflowPercent() const
{
    return flowPercent(outflow(), inflow() + outflow());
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

double CashFlowRegister::inflow(int row) const
{
    const CashFlowRow &r = rows.at(row);
    return inflowKind(r.kind) ? r.amount : 0.0;
}

double CashFlowRegister::outflow(int row) const
{
    const CashFlowRow &r = rows.at(row);
    return inflowKind(r.kind) ? 0.0 : r.amount;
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
    // Sorted by another column: the first page is the top of the database's
    // sort; for more, the whole order is sorted once and kept (each row's
    // kind and rowid), and each page reads its rows by rowid.
    bool orderKept = false;
    QVector<qint64> keptIds;
    QVector<quint8> keptKinds;
    // With the book's kept rows, the sorted order's ids are read a page at
    // a time from the column's index; when the index gives only the first
    // column's order and its ties are many, the whole order is kept.
    bool keptRows = false;
    bool idsAtEnd = false;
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
    QStringList sortedParts(const QString &condition) const;
    QString sortedRows(const QString &condition) const;
    QString sortKeys() const;
    QString sortedStatement(int rows) const;
    bool readSorted(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows);
    bool keepOrder(CashFlowRegister *reg);
    QString keptRowsStatement(QVariantList *binds) const;
    QVariantList keptValues(int column) const;
    bool pagedByIndex() const;
    bool readKeptIds(CashFlowRegister *reg, int rows);
    bool readSortedKept(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows);
    bool readKept(CashFlowRegister *reg, qint64 from, qint64 to, QVector<QHash<qint64, ReadRow>> *byKind);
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
    row.amount = q.value(3).toDouble();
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
    QStringList columns;
    for (const char *c : b.branch->columns)
        columns << QString::fromLatin1(c);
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

// Every kind's rows as the sorted statements select them, those of each
// kind under `condition` (its %1 the kind's date column) when given.
QStringList CashFlowReader::Private::sortedParts(const QString &condition) const
{
    QStringList parts;
    for (const BranchReader &b : branches) {
        QStringList columns;
        int i = 0;
        for (const char *c : b.branch->columns)
            columns << QString::fromLatin1(c) + QStringLiteral(" AS c") + QString::number(i++);
        QString narrowed = b.narrowing;
        if (!condition.isEmpty())
            narrowed += QStringLiteral(" AND ") + condition.arg(QLatin1String(b.branch->date));
        parts << QString::fromLatin1(kBranchSorted)
                     .arg(columns.join(QStringLiteral(", ")), QString::number(int(b.branch->kind)),
                          QLatin1String(b.branch->table), QLatin1String(b.branch->where), narrowed);
    }
    return parts;
}

QString CashFlowReader::Private::sortedRows(const QString &condition) const
{
    return sortedParts(condition).join(QStringLiteral(" UNION ALL "));
}

QString CashFlowReader::Private::sortKeys() const
{
    QString order;
    for (const CashFlowSortKey &key : keys)
        order += sortValue(key.column) + (key.order == Qt::DescendingOrder ? QStringLiteral(" DESC, ")
                                                                           : QStringLiteral(" ASC, "));
    return order;
}

QString CashFlowReader::Private::sortedStatement(int rows) const
{
    const QString order = sortKeys();
    const bool byDescription = keys.first().column == CashFlowDescription;
    const bool tiesNewestFirst = keys.size() == 1
                                 || (keys.at(1).column == CashFlowDate && keys.at(1).order == Qt::DescendingOrder);
    // Other orders gave no gain from the kinds' own top rows.
    if (!byDescription && !tiesNewestFirst)
        return QString::fromLatin1(kSortedPage).arg(sortedRows(QString()), order).arg(rows);
    const QString readOrder = byDescription ? QString() : QString::fromLatin1(kNewestFirst);
    QStringList tops;
    for (const QString &part : sortedParts(QString()))
        tops << QString::fromLatin1(kBranchTop).arg(part, readOrder, order).arg(rows);
    return QString::fromLatin1(kSortedPage).arg(tops.join(QStringLiteral(" UNION ALL ")), order).arg(rows);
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
    int taken = 0;
    if (!orderKept && sortedOffset == 0) {
        // The first page: the database keeps only the top rows while sorting.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const int asked = std::max(rows, kBranchPageRows);
        if (!q.exec(sortedStatement(asked)))
            return fail(reg, q);
        int count = 0;
        while (taken < rows && q.next()) {
            ++count;
            ReadRow read = takeSorted(q, reg);
            if (!read.shown)
                continue;
            out->append(std::move(read.row));
            ++taken;
        }
        sortedOffset = count;
        if (count < asked)
            sortedAtEnd = true;
    }
    if (taken == rows || sortedAtEnd)
        return true;
    if (!orderKept && !keepOrder(reg))
        return false;
    while (taken < rows && sortedOffset < keptIds.size()) {
        if (!takeListed(reg, out, rows, &taken))
            return false;
    }
    if (sortedOffset >= keptIds.size())
        sortedAtEnd = true;
    return true;
}

bool CashFlowReader::Private::keepOrder(CashFlowRegister *reg)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVariantList binds;
    if (!q.prepare(keptRows ? keptRowsStatement(&binds)
                            : QString::fromLatin1(kSortedOrder).arg(sortedRows(QString()), sortKeys())))
        return fail(reg, q);
    for (const QVariant &value : std::as_const(binds))
        q.addBindValue(value);
    if (!q.exec())
        return fail(reg, q);
    keptIds.clear();
    keptKinds.clear();
    while (q.next()) {
        keptKinds.append(quint8(q.value(0).toInt()));
        keptIds.append(q.value(1).toLongLong());
    }
    orderKept = true;
    return true;
}

// The sorted order's kinds and ids from the kept rows, under the filter's
// narrowing; the values it binds, in their order, into binds.
QString CashFlowReader::Private::keptRowsStatement(QVariantList *binds) const
{
    QStringList kinds;
    for (const BranchReader &b : branches)
        kinds << QString::number(int(b.branch->kind));
    // Not by the kinds' own key: the column's index gives the order.
    QString where = QStringLiteral("+kind IN (") + kinds.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (filter == kCashFlowCash)
        where += QStringLiteral(" AND cash");
    else if (filter == kCashFlowBank)
        where += QStringLiteral(" AND NOT cash");
    const CashFlowSortKey &first = keys.first();
    // A column of a few values read the other way: each value's rows in
    // the register's order from the column's one index, merged value by
    // value, the last value first.
    if ((first.column == CashFlowType || first.column == CashFlowMode) && first.order == Qt::DescendingOrder
        && (keys.size() == 1
            || (keys.size() == 2 && keys.at(1).column == CashFlowDate && keys.at(1).order == Qt::DescendingOrder))) {
        const QVariantList values = keptValues(first.column);
        if (!values.isEmpty() && values.size() <= kMergedValuesAtMost) {
            const QString column = cashFlowKeptSortSql(first.column);
            QStringList arms;
            for (const QVariant &value : values) {
                arms << QStringLiteral("SELECT kind, src, %1 AS k, date AS d FROM cash_flow_rows WHERE %2 AND %1 = ?")
                            .arg(column, where);
                binds->append(value);
            }
            return arms.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY k DESC, d DESC, kind ASC, src DESC");
        }
    }
    QString order;
    for (const CashFlowSortKey &key : keys)
        order += cashFlowKeptSortSql(key.column)
                 + (key.order == Qt::DescendingOrder ? QStringLiteral(" DESC, ") : QStringLiteral(" ASC, "));
    return QStringLiteral("SELECT kind, src FROM cash_flow_rows WHERE ") + where + QStringLiteral(" ORDER BY ") + order
           + QStringLiteral("date DESC, kind ASC, src DESC");
}

// The column's values in the kept rows, each once, found value by value in
// its index; none when they cannot be read or are too many to merge.
QVariantList CashFlowReader::Private::keptValues(int column) const
{
    const QString key = cashFlowKeptSortSql(column);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVariantList values;
    if (!q.prepare(QStringLiteral("WITH RECURSIVE v(x) AS (SELECT MIN(%1) FROM cash_flow_rows UNION ALL "
                                  "SELECT (SELECT MIN(%1) FROM cash_flow_rows WHERE %1 > v.x) FROM v "
                                  "WHERE v.x IS NOT NULL LIMIT ?) SELECT x FROM v WHERE x IS NOT NULL")
                       .arg(key)))
        return values;
    q.addBindValue(kMergedValuesAtMost + 2);
    if (!q.exec())
        return values;
    while (q.next())
        values << q.value(0);
    return values;
}

// Whether each page can be read by its place in the order: the index holds
// the whole order, or the first column's ties are a few rows each.
bool CashFlowReader::Private::pagedByIndex() const
{
    return keys.size() == 1 || keys.first().column == CashFlowDescription
           || (keys.size() == 2 && keys.at(1).column == CashFlowDate && keys.at(1).order == Qt::DescendingOrder);
}

// Appends the order's next `rows` kinds and ids to those read.
bool CashFlowReader::Private::readKeptIds(CashFlowRegister *reg, int rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVariantList binds;
    if (!q.prepare(keptRowsStatement(&binds) + QStringLiteral(" LIMIT ? OFFSET ?")))
        return fail(reg, q);
    for (const QVariant &value : std::as_const(binds))
        q.addBindValue(value);
    q.addBindValue(rows);
    q.addBindValue(keptIds.size());
    if (!q.exec())
        return fail(reg, q);
    int count = 0;
    while (q.next()) {
        keptKinds.append(quint8(q.value(0).toInt()));
        keptIds.append(q.value(1).toLongLong());
        ++count;
    }
    if (count < rows)
        idsAtEnd = true;
    return true;
}

bool CashFlowReader::Private::readSortedKept(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows)
{
    int taken = 0;
    while (taken < rows) {
        if (sortedOffset >= keptIds.size()) {
            if (idsAtEnd)
                break;
            // Far down the list each page would walk the index past every
            // row above it: the rest of the order is then read once.
            const bool whole = sortedOffset > 0 && (!pagedByIndex() || sortedOffset >= kPagedRowsAtMost);
            const bool ok = whole ? keepOrder(reg) : readKeptIds(reg, std::max(rows - taken, kBranchPageRows));
            if (!ok)
                return false;
            if (orderKept)
                idsAtEnd = true;
            continue;
        }
        if (!takeListed(reg, out, rows, &taken))
            return false;
    }
    sortedAtEnd = idsAtEnd && sortedOffset >= keptIds.size();
    return true;
}

// The next listed rows, up to `rows` taken in all, read by their ids.
bool CashFlowReader::Private::takeListed(CashFlowRegister *reg, QVector<CashFlowRow> *out, int rows, int *taken)
{
    QVector<QHash<qint64, ReadRow>> byKind(int(CashFlowKind::Salary) + 1);
    const qint64 to = std::min<qint64>(keptIds.size(), sortedOffset + std::max(rows - *taken, 1));
    if (!readKept(reg, sortedOffset, to, &byKind))
        return false;
    for (; sortedOffset < to && *taken < rows; ++sortedOffset) {
        // A row deleted or changed out of the register since it was listed is left out.
        auto found = byKind[keptKinds.at(sortedOffset)].find(keptIds.at(sortedOffset));
        if (found == byKind[keptKinds.at(sortedOffset)].end() || !found->shown)
            continue;
        out->append(std::move(found->row));
        ++*taken;
    }
    return true;
}

// The kept order's rows from `from` to `to`, read by rowid a kind at a time.
bool CashFlowReader::Private::readKept(CashFlowRegister *reg, qint64 from, qint64 to,
                                       QVector<QHash<qint64, ReadRow>> *byKind)
{
    for (QHash<qint64, ReadRow> &rows : *byKind)
        rows.clear();
    for (const BranchReader &b : branches) {
        const int kind = int(b.branch->kind);
        QVector<qint64> ids;
        for (qint64 i = from; i < to; ++i) {
            if (keptKinds.at(i) == kind)
                ids.append(keptIds.at(i));
        }
        QStringList columns;
        for (const char *c : b.branch->columns)
            columns << QString::fromLatin1(c);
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
    if (!q.prepare(QString::fromLatin1(kSortedSpan).arg(sortedRows(condition), sortKeys())))
        return fail(reg, q);
    for (int i = 0; i < branches.size(); ++i) {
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
    d->keptRows = keptRowsReady(d->db);
}

CashFlowReader::~CashFlowReader() = default;

void CashFlowReader::setSortKeys(const QList<CashFlowSortKey> &keys)
{
    d->keys = keys;
    d->sortedOffset = 0;
    d->sortedAtEnd = false;
    d->orderKept = false;
    d->keptIds.clear();
    d->keptKinds.clear();
    d->idsAtEnd = false;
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
                    : d->keptRows      ? d->readSortedKept(reg, out, rows)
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
    // Kept by month, the sums cost the same whatever the years of books.
    const bool kept = cashFlowTotalsToRead(d->db);
    for (const TotalsStatement &statement : kTotalsStatements) {
        // A table its page never created adds nothing; a failing statement
        // leaves the count unknown but the other tables still make the cards.
        if (!tableExists(d->db, QString::fromLatin1(statement.table)))
            continue;
        // Nor does one without a line, whose page may have made it after
        // start-up, before its sums were kept.
        if (kept && !tableHoldsRows(d->db, QString::fromLatin1(statement.table)))
            continue;
        QSqlQuery q(d->db);
        q.setForwardOnly(true);
        if (!q.exec(totalsSql(statement, kept))) {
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
            const double amount = q.value(2).toDouble();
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
                    (isCashMode(mode) ? s.cashIn : s.bankIn) += amount;
                break;
            case CashFlowKind::Purchase:
                if (!isCreditMethod(mode))
                    (isCashMode(mode) ? s.cashOut : s.bankOut) += amount;
                break;
            case CashFlowKind::Receipt:
                if (isInflowCategory(q.value(6).toString()))
                    (isCashMode(mode) ? s.cashIn : s.bankIn) += amount;
                else
                    (isCashMode(mode) ? s.cashOut : s.bankOut) += amount;
                break;
            case CashFlowKind::Expense:
                (isCashMode(mode) ? s.cashOut : s.bankOut) += amount;
                break;
            default:
                // Salaries go out through the bank.
                s.bankOut += amount;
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
        QStringList columns;
        for (const char *c : b.columns)
            columns << QString::fromLatin1(c);
        statements << QString::fromLatin1(kBranchPage)
                          .arg(columns.join(QStringLiteral(", ")), QLatin1String(b.table), QLatin1String(b.where),
                               narrowed, QLatin1String(b.date) + QStringLiteral(" IS NOT NULL"),
                               QLatin1String(b.date))
                          .arg(kBranchPageRows);
    }
    return statements;
}
