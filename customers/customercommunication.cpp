#include "customercommunication.h"

#include "customeraccount.h"
#include "salecolumns.h"

#include "books/companyprofilestore.h"
#include "books/coretables.h"
#include "books/pageindexes.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "books/paymentmethods.h"
#include "core/connectionrows.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/searchpattern.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

// Statements of the centre. Column names come only from the probes below;
// "%n" marks where a probed name (or a constant for a missing one) goes.

// The five columns the directory shows, NULL for one the table lacks; %6
// the search, %7 the order's last part.
const char kDirectorySql[] = "SELECT %1, %2, %3, %4, %5 FROM customers%6 ORDER BY name COLLATE NOCASE ASC%7";

const char kDirectoryCountSql[] = "SELECT COUNT(*) FROM customers%1";

// Whether any customer's value makes the directory read whole; %1 is
// directoryOddRows(), which the book's index of them holds.
const char kDirectoryOddSql[] = "SELECT EXISTS (SELECT 1 FROM customers WHERE %1)";

const char kContactSql[] = "SELECT * FROM customers WHERE id=? LIMIT 1";

// The paise of the customer's sales, of those on credit and of those in
// cash, in one pass over them: each amount's paise (%1) worked out once,
// in a subquery not merged into the sums; %2 and %3 the method's tests, %4
// the method column.
const char kSalesFiguresSql[] = R"(SELECT COALESCE(SUM(paise), 0), COALESCE(SUM(CASE WHEN %2 THEN paise END), 0),
    COALESCE(SUM(CASE WHEN %3 THEN paise END), 0)
  FROM (SELECT %1 AS paise, %4 AS method FROM sales_ledgers WHERE customer_id=? LIMIT -1 OFFSET 0))";

const char kReceiptsTotalSql[] = "SELECT %1 FROM payment_records WHERE customer_id=?%2";

// The same receipts' amounts, summed as they are read.
const char kReceiptAmountsSql[] = "SELECT amount FROM payment_records WHERE customer_id=?%1";

const char kCustomerPartyTrimmed[] = " AND LOWER(TRIM(COALESCE(party_type,'')))='customer'";

const char kSalesHistorySql[] = R"(SELECT %1, %2, total_amount, %3
    FROM sales_ledgers WHERE customer_id=?%4)";

// The item lines of every number the customer's sales carry, in one indexed
// statement instead of one per sales row.
const char kHistoryItemsSql[] = R"(SELECT %1, %2, %3, %4, %5 FROM invoice_items_history
    WHERE %1 IN (SELECT TRIM(%6) FROM sales_ledgers WHERE customer_id=? AND TRIM(COALESCE(%6,''))<>''))";

// Every sale of the customer, newest first, each with the item lines of its
// number in one indexed join (no sort: the indexes give the order); the
// last two columns tell whether the sale counts as on credit and as paid in
// cash, by the tests of the figures' own statement.
const char kJoinedHistorySql[] = R"(SELECT s.id, %9, %10, s.total_amount, %3,
    i.%4 IS NOT NULL, %5, %6, %7, %8, @methods
  FROM sales_ledgers AS s LEFT JOIN invoice_items_history AS i
    ON i.%4 = TRIM(s.%2) AND TRIM(COALESCE(s.%2,'')) <> ''
  WHERE s.customer_id=? ORDER BY s.%1 DESC, s.id DESC, i.id ASC)";

const char kPaymentHistorySql[] = R"(SELECT %1, %2, amount, %3
    FROM payment_records WHERE customer_id=?%4%5)";

const char kCustomerParty[] = " AND LOWER(COALESCE(party_type,''))='customer'";

const QString kCustomers = QStringLiteral("customers");
const QString kSales = QStringLiteral("sales_ledgers");
const QString kItems = QStringLiteral("invoice_items_history");


// The message's invoice number of a sale stored without one.
constexpr QStringView kNoNumber = u"-";

// Stored method texts the history read keeps made into text at most.
constexpr qsizetype kKnownMethods = 16;

// A read to the end of the statement.
constexpr qsizetype kWhole = std::numeric_limits<qsizetype>::max();

bool hasTableWith(const QString &table, const QStringList &columns)
{
    if (!tableExists(appDatabase(), table))
        return false;
    for (const QString &c : columns) {
        if (!columnExists(table, c))
            return false;
    }
    return true;
}

QString orConstant(const QString &column, const char *constant = "''")
{
    return column.isEmpty() ? QString::fromLatin1(constant) : column;
}

// ", id DESC" keeps rows of one date newest first, when the table has an id.
QString newestFirst(const QString &table, const QString &dateColumn)
{
    if (dateColumn.isEmpty())
        return QString();
    QString order = QStringLiteral(" ORDER BY %1 DESC").arg(dateColumn);
    const QString id = firstExistingColumn(table, {QStringLiteral("id")});
    if (!id.isEmpty())
        order += QStringLiteral(", %1 DESC").arg(id);
    return order;
}

// A sum of paise a statement gives; 0 when it cannot run.
qint64 paiseOf(QSqlQuery &q)
{
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

// As QString::toLower: letters of plain ASCII, the most names and numbers,
// are lowered without the case tables.
void lowerInPlace(QString *text)
{
    for (const QChar c : std::as_const(*text)) {
        if (c.unicode() >= 0x80) {
            *text = text->toLower();
            return;
        }
    }
    for (QChar &c : *text) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
}

QString textOr(const QString &text, const QString &fallback)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? fallback : t;
}

QString textOr(const QVariant &value, const QString &fallback)
{
    return textOr(value.toString(), fallback);
}

QString fieldText(const QSqlRecord &row, const QString &column)
{
    const int i = row.indexOf(column);
    return i < 0 ? QString() : row.value(i).toString().trimmed();
}

// isCashMethod of row after row: the history's rows share one text for each
// method, mixed from row to row, and each shared text is tested once.
class CashMethodTest
{
public:
    bool operator()(const QString &method)
    {
        for (const Tested &t : std::as_const(m_tested)) {
            if (method.constData() == t.text.constData() && method.size() == t.text.size())
                return t.cash;
        }
        const bool cash = isCashMethod(method);
        if (m_tested.size() < kKnownMethods)
            m_tested.append({method, cash});
        return cash;
    }

private:
    struct Tested
    {
        QString text; // held, so its characters stay where they are
        bool cash = false;
    };
    QList<Tested> m_tested;
};

} // namespace

// ----- directory -------------------------------------------------------------

QString DirectoryEntry::cell(int column) const
{
    switch (column) {
    case 0:
        return QString::number(id);
    case 1:
        return customerDisplayName(name);
    case 2:
        return phone.isEmpty() ? QStringLiteral("-") : phone;
    case 3:
        return email.isEmpty() ? QStringLiteral("-") : email;
    case 4:
        return formatRupees(rupeesOf(balancePaise));
    default:
        return QString();
    }
}

QStringList DirectoryEntry::cells() const
{
    QStringList out;
    for (int c = 0; c < kColumns; ++c)
        out << cell(c);
    return out;
}

namespace {

// The directory's columns as the open book has them, "NULL" for one it lacks.
struct DirectoryColumns
{
    QString id, name, phone, email, balance;

    explicit DirectoryColumns(const QSqlDatabase &db)
    {
        const QStringList present = columnNames(db, kCustomers);
        const auto column = [&present](const char *name) {
            const QString c = QString::fromLatin1(name);
            return present.contains(c) ? c : QStringLiteral("NULL");
        };
        id = column("id");
        name = column("name");
        phone = column("phone");
        email = column("email");
        balance = column("opening_balance");
    }

    QStringList texts() const { return {name, phone, email}; }
};

// "id name phone email" of a customer's trimmed values, NULL as empty, as SQL.
QString joinedValues(const DirectoryColumns &c)
{
    QString joined = QStringLiteral("COALESCE(%1, 0)").arg(c.id);
    for (const QString &column : c.texts())
        joined += QStringLiteral(" || ' ' || COALESCE(TRIM(%1), '')").arg(column);
    return joined;
}

QString directoryStatement(const DirectoryColumns &c, const QString &where, const QString &end)
{
    // Names equal but for case in the order of their ids, as the index holds them.
    QString order = c.id == QLatin1String("NULL") ? QString() : QStringLiteral(", %1 ASC").arg(c.id);
    order += end;
    return QString::fromLatin1(kDirectorySql).arg(c.id, c.name, c.phone, c.email, c.balance, where, order);
}

// The customers holding a value the database does not compare as the
// directory's search: the search lowers and trims with Qt's rules for every
// script, the database's LIKE and TRIM know ASCII letters and the space.
// Plain are no value, a whole number (an id one that fits an int) and a text
// of printable ASCII alone.
QString directoryOddRows(const DirectoryColumns &c)
{
    return directoryOddRowsSql(c.id, c.texts());
}

// The directory's search of plain values: filter (lower-cased, no blanks at
// its ends) within "id name phone email" of the trimmed values. Without a
// space the filter lies within one of them; the LIKE of ASCII letters in
// any case is the search's lower-casing. Each "?" takes the pattern.
QString directorySearch(const DirectoryColumns &c, const QString &filter, int *placeholders)
{
    const QString like = QStringLiteral(" LIKE ?") + likeEscapeClause();
    const QString id = QStringLiteral("COALESCE(%1, 0)").arg(c.id);
    if (filter.contains(QLatin1Char(' '))) {
        *placeholders = 1;
        return QStringLiteral(" WHERE (%1)").arg(joinedValues(c)) + like;
    }
    QStringList any = {id + like};
    for (const QString &column : c.texts()) {
        if (column != QLatin1String("NULL"))
            any << column + like;
    }
    *placeholders = int(any.size());
    return QStringLiteral(" WHERE ") + any.join(QStringLiteral(" OR "));
}

DirectoryEntry directoryEntryOf(const QSqlQuery &q)
{
    const auto text = [&q](int at) { return q.value(at).toString().trimmed(); };
    DirectoryEntry e;
    e.id = q.value(0).toInt();
    e.name = text(1);
    e.phone = text(2);
    e.email = text(3);
    e.balancePaise = storedPaise(q.value(4));
    return e;
}

} // namespace

DirectoryStatus loadCustomerDirectory(QList<DirectoryEntry> *entries)
{
    entries->clear();
    if (!databaseAvailable())
        return DirectoryStatus::NoDatabase;
    if (!tableExists(appDatabase(), kCustomers))
        return DirectoryStatus::NoTable;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(customerDirectoryStatement()))
        return DirectoryStatus::Failed;
    while (q.next()) {
        DirectoryEntry e = directoryEntryOf(q);
        // The stored values, not the "Unnamed Customer" and "-" fallbacks.
        const QString id = QString::number(e.id);
        e.searchText.reserve(id.size() + e.name.size() + e.phone.size() + e.email.size() + 3);
        e.searchText.append(id).append(QLatin1Char(' ')).append(e.name).append(QLatin1Char(' '));
        e.searchText.append(e.phone).append(QLatin1Char(' ')).append(e.email);
        lowerInPlace(&e.searchText);
        entries->append(std::move(e));
    }
    return DirectoryStatus::Loaded;
}

QString customerDirectoryStatement()
{
    return directoryStatement(DirectoryColumns(appDatabase()), QString(), QString());
}

QString customerDirectoryPageStatement(const QString &filter)
{
    const DirectoryColumns columns(appDatabase());
    int placeholders = 0;
    const QString where = filter.isEmpty() ? QString() : directorySearch(columns, filter, &placeholders);
    return directoryStatement(columns, where, QStringLiteral(" LIMIT ? OFFSET ?"));
}

QString customerDirectoryOddStatement()
{
    return QString::fromLatin1(kDirectoryOddSql).arg(directoryOddRows(DirectoryColumns(appDatabase())));
}

DirectoryStatus CustomerDirectoryPages::load(const QString &filter, int firstRows)
{
    clear();
    if (!databaseAvailable())
        return DirectoryStatus::NoDatabase;
    if (!tableExists(appDatabase(), kCustomers))
        return DirectoryStatus::NoTable;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    m_paged = q.exec(customerDirectoryOddStatement()) && q.next() && q.value(0).toInt() == 0;
    return m_paged ? search(filter, firstRows) : readWhole(filter);
}

DirectoryStatus CustomerDirectoryPages::search(const QString &filter, int firstRows)
{
    m_count = 0;
    m_rows = QList<DirectoryEntry>();
    if (!m_paged) {
        m_found.clear();
        for (int i = 0; i < m_whole.size(); ++i) {
            if (directoryEntryMatches(m_whole.at(i), filter))
                m_found << i;
        }
        m_count = int(m_found.size());
        return DirectoryStatus::Loaded;
    }
    const DirectoryColumns columns(appDatabase());
    QString where;
    int placeholders = 0;
    if (!filter.isEmpty())
        where = directorySearch(columns, filter, &placeholders);
    m_pageSql = directoryStatement(columns, where, QStringLiteral(" LIMIT ? OFFSET ?"));
    m_searchValues = QVariantList(placeholders, likeContainsPattern(filter));
    const QString countSql = QString::fromLatin1(kDirectoryCountSql).arg(where);
    // The first rows are read before the count, which a search finding
    // fewer than them makes needless: a search tests every customer once.
    m_count = std::numeric_limits<int>::max();
    bool read = fetch(std::max(firstRows, 1));
    if (read && m_count == std::numeric_limits<int>::max()) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        read = runQuery(q, countSql, m_searchValues) && q.next();
        m_count = read ? std::max(q.value(0).toInt(), int(m_rows.size())) : 0;
    }
    if (!read) {
        // Read whole.
        clear();
        return readWhole(filter);
    }
    return DirectoryStatus::Loaded;
}

bool CustomerDirectoryPages::fetch(int rows)
{
    if (!m_paged || atEnd() || rows <= 0)
        return true;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!runQuery(q, m_pageSql, m_searchValues + QVariantList{rows, int(m_rows.size())})) {
        m_count = int(m_rows.size());
        return false;
    }
    int read = 0;
    for (; q.next(); ++read)
        m_rows.append(directoryEntryOf(q));
    // Customers gone since the count end the list at the last one read.
    if (read < rows)
        m_count = int(m_rows.size());
    return true;
}

const DirectoryEntry *CustomerDirectoryPages::entry(int row) const
{
    if (row < 0 || row >= rowsRead())
        return nullptr;
    return m_paged ? &m_rows.at(row) : &m_whole.at(m_found.at(row));
}

void CustomerDirectoryPages::clear()
{
    m_paged = false;
    m_count = 0;
    m_pageSql.clear();
    m_searchValues.clear();
    m_rows = QList<DirectoryEntry>();
    m_whole = QList<DirectoryEntry>();
    m_found = QList<int>();
}

DirectoryStatus CustomerDirectoryPages::readWhole(const QString &filter)
{
    const DirectoryStatus status = loadCustomerDirectory(&m_whole);
    if (status == DirectoryStatus::Loaded)
        search(filter, 0);
    return status;
}

QString directoryFilter(const QString &typed)
{
    return typed.trimmed().toLower();
}

bool directoryEntryMatches(const DirectoryEntry &entry, const QString &filter)
{
    return filter.isEmpty() || entry.searchText.contains(filter);
}

QString customerCountText(int shown)
{
    return QStringLiteral("%1 customer%2").arg(shown).arg(shown == 1 ? QString() : QStringLiteral("s"));
}

// ----- figures -----------------------------------------------------------------

qint64 CustomerFigures::duePaise() const
{
    return std::max<qint64>(openingPaise, 0);
}

namespace {

qint64 receiptsPaise(int customerId)
{
    if (!hasTableWith(kPaymentRecordsTable, {kReceiptCustomerColumn, QStringLiteral("amount")}))
        return 0;
    const bool typed = columnExists(kPaymentRecordsTable, QStringLiteral("party_type"));
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(kReceiptsTotalSql)
                       .arg(storedPaiseSumSql(QStringLiteral("amount")),
                            typed ? QString::fromLatin1(kCustomerPartyTrimmed) : QString()))) {
        qDebug() << "Customer receipts error:" << q.lastError().text();
        return 0;
    }
    q.addBindValue(customerId);
    return paiseOf(q);
}

} // namespace

CustomerFigures loadCustomerFigures(int customerId)
{
    CustomerFigures f;
    if (customerId < 1 || !databaseAvailable())
        return f;
    f.openingPaise = storedCustomerPaise(customerId);

    // Each figure is the integer sum of the paise of the customer's rows.
    qint64 cashSales = 0;
    if (hasTableWith(kSales, {QStringLiteral("customer_id"), QStringLiteral("total_amount")})) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (q.prepare(customerSalesFiguresStatement())) {
            q.addBindValue(customerId);
            if (q.exec() && q.next()) {
                f.salesPaise = q.value(0).toLongLong();
                f.creditPaise = q.value(1).toLongLong();
                cashSales = q.value(2).toLongLong();
            }
        } else {
            qDebug() << "Customer sales figures error:" << q.lastError().text();
        }
    }

    f.receivedPaise = cashSales + receiptsPaise(customerId);
    return f;
}

QString customerSalesFiguresStatement()
{
    const QString method = firstExistingColumn(kSales, kSaleMethodColumns);
    // Without a method every sale counts as credit and none as cash. Tested
    // on COALESCE: the sums stay on the index of a customer's sales by date.
    if (method.isEmpty())
        return QString::fromLatin1(kSalesFiguresSql)
            .arg(storedPaiseSql(QStringLiteral("total_amount")), QStringLiteral("1"), QStringLiteral("0"),
                 QStringLiteral("NULL"));
    return QString::fromLatin1(kSalesFiguresSql)
        .arg(storedPaiseSql(QStringLiteral("total_amount")), creditTestSql(QStringLiteral("method")),
             cashMethodTestSql(QStringLiteral("method")), QStringLiteral("COALESCE(%1, '')").arg(method));
}

QString customerSummaryLine(const CustomerFigures &f)
{
    return QStringLiteral("Sales: %1   |   Credit: %2   |   Received: %3   |   Due: %4")
        .arg(formatRupees(rupeesOf(f.salesPaise)), formatRupees(rupeesOf(f.creditPaise)),
             formatRupees(rupeesOf(f.receivedPaise)), formatRupees(rupeesOf(f.duePaise())));
}

// ----- contact ---------------------------------------------------------------

CustomerContact loadCustomerContact(int customerId)
{
    CustomerContact c;
    if (customerId < 1 || !databaseAvailable() || !tableExists(appDatabase(), kCustomers))
        return c;
    QSqlQuery q(appDatabase());
    if (!q.prepare(QString::fromLatin1(kContactSql))) {
        qDebug() << "Customer contact error:" << q.lastError().text();
        return c;
    }
    q.addBindValue(customerId);
    if (!q.exec() || !q.next())
        return c;
    const QSqlRecord row = q.record();
    c.found = true;
    c.name = fieldText(row, QStringLiteral("name"));
    c.phone = fieldText(row, QStringLiteral("phone"));
    c.email = fieldText(row, QStringLiteral("email"));
    c.state = fieldText(row, QStringLiteral("state"));
    return c;
}

QString customerDisplayName(const QString &name)
{
    const QString t = name.trimmed();
    return t.isEmpty() ? QStringLiteral("Unnamed Customer") : t;
}

QString customerContactLine(const CustomerContact &c)
{
    QStringList parts;
    if (!c.phone.isEmpty())
        parts << QStringLiteral("Mobile: ") + c.phone;
    if (!c.email.isEmpty())
        parts << QStringLiteral("Email: ") + c.email;
    if (!c.state.isEmpty())
        parts << QStringLiteral("State: ") + c.state;
    return parts.isEmpty() ? QStringLiteral("No phone or email available.")
                           : parts.join(QStringLiteral("   |   "));
}

// ----- histories ---------------------------------------------------------------

QString InvoiceHistoryRow::cell(int column) const
{
    switch (column) {
    case 0:
        return date;
    case 1:
        return number.isEmpty() ? QStringLiteral("-") : number;
    case 2:
        return items;
    case 3:
        return quantityText(qty);
    case 4:
        return formatRupees(rupeesOf(taxable));
    case 5:
        return formatRupees(rupeesOf(gst));
    case 6:
        return formatRupees(rupeesOf(total));
    case 7:
        return method;
    default:
        return QString();
    }
}

QStringList InvoiceHistoryRow::cells() const
{
    QStringList out;
    for (int c = 0; c < kColumns; ++c)
        out << cell(c);
    return out;
}

QString PaymentHistoryRow::cell(int column) const
{
    switch (column) {
    case 0:
        return date;
    case 1:
        return number;
    case 2:
        return mode;
    case 3:
        return formatRupees(rupeesOf(amount));
    default:
        return QString();
    }
}

QStringList PaymentHistoryRow::cells() const
{
    QStringList out;
    for (int c = 0; c < kColumns; ++c)
        out << cell(c);
    return out;
}

namespace {

struct ItemSums
{
    QStringList names;
    double qty = 0;
    qint64 taxable = 0;
    qint64 gst = 0;
};

// The item line columns the history reads; empty when the table lacks one.
struct HistoryItemColumns
{
    QString number; // none: no item line is read
    QString product;
    QString qty;
    QString taxable;
    QString gst;
};

HistoryItemColumns historyItemColumns()
{
    HistoryItemColumns c;
    if (!tableExists(appDatabase(), kItems))
        return c;
    c.number = firstExistingColumn(kItems, kInvoiceNumberColumns);
    c.product = firstExistingColumn(
        kItems, {QStringLiteral("product_name"), QStringLiteral("product"), QStringLiteral("item_name")});
    c.qty = firstExistingColumn(kItems, {QStringLiteral("qty"), QStringLiteral("quantity")});
    c.taxable = firstExistingColumn(kItems, {QStringLiteral("taxable_amount"), QStringLiteral("taxable")});
    c.gst = firstExistingColumn(kItems, {QStringLiteral("gst_amount"), QStringLiteral("gst")});
    return c;
}

// Item lines by their stored number, in the order read.
QHash<QString, ItemSums> readHistoryItems(int customerId, const QString &salesNumber)
{
    QHash<QString, ItemSums> byNumber;
    const HistoryItemColumns item = historyItemColumns();
    if (salesNumber.isEmpty() || item.number.isEmpty())
        return byNumber;

    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    const QString sql = QString::fromLatin1(kHistoryItemsSql)
                            .arg(item.number, orConstant(item.product), orConstant(item.qty, "0"),
                                 orConstant(item.taxable, "0"), orConstant(item.gst, "0"), salesNumber);
    if (!q.prepare(sql)) {
        qDebug() << "Customer history items error:" << q.lastError().text();
        return byNumber;
    }
    q.addBindValue(customerId);
    if (!q.exec())
        return byNumber;
    while (q.next()) {
        ItemSums &sums = byNumber[q.value(0).toString()];
        const double lineQty = storedNumber(q.value(2));
        sums.names << QStringLiteral("%1 (%2)").arg(textOr(q.value(1), QStringLiteral("Item")),
                                                    quantityText(lineQty));
        sums.qty += lineQty;
        sums.taxable += storedPaise(q.value(3));
        sums.gst += storedPaise(q.value(4));
    }
    return byNumber;
}

} // namespace

namespace {

QString spacesTrimmed(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

// True when the column's declared type gives it text affinity: it then
// holds text, blobs or NULL, never a number.
bool hasTextAffinity(const QString &table, const QString &column)
{
    QSqlQuery q(appDatabase());
    if (!q.prepare(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"))) {
        qDebug() << "Column type error:" << q.lastError().text();
        return false;
    }
    q.addBindValue(table);
    q.addBindValue(column);
    if (!q.exec() || !q.next())
        return false;
    const QString type = q.value(0).toString().toUpper();
    return !type.contains(QLatin1String("INT"))
           && (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
               || type.contains(QLatin1String("TEXT")));
}

// True for UTF-8 that SQLite and Qt turn into the same UTF-16: well formed,
// without a byte order mark and without the two non-characters SQLite
// replaces.
bool isPlainUtf8(QByteArrayView bytes)
{
    const auto *c = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar lead = c[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((c[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c[i + k] & 0x3F);
        }
        const char32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFEFF
            || code == 0xFFFE || code == 0xFFFF)
            return false;
        i += more + 1;
    }
    return true;
}

// A text column read as its stored UTF-8 bytes: Qt makes UTF-16 of them
// faster than SQLite's own conversion does.
// False when the bytes are not plain UTF-8; any other value gives its text.
bool storedText(const QVariant &value, QString *text)
{
    if (value.typeId() != QMetaType::QByteArray) {
        *text = value.toString();
        return true;
    }
    const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
    if (!isPlainUtf8(bytes))
        return false;
    *text = QString::fromUtf8(bytes);
    return true;
}

enum class JoinedRead { Read, NotJoinable, NotPlainText };

// The history in one joined statement. NotJoinable (nothing read) when the
// books lack a column it needs or a number holds blanks other than spaces
// around it, which the two statements below read as they always did. With
// asBytes the text columns of text affinity are read as their bytes;
// NotPlainText when one of them is not plain UTF-8.
// The joined statement; empty when the books lack a column it needs.
QString joinedHistorySql(bool asBytes)
{
    const QString date = firstExistingColumn(kSales, {QStringLiteral("date"), QStringLiteral("invoice_date")});
    const QString number = firstExistingColumn(kSales, kInvoiceNumberColumns);
    const QString method = firstExistingColumn(kSales, kSaleMethodColumns);
    const HistoryItemColumns item = historyItemColumns();
    if (date.isEmpty() || number.isEmpty() || !columnExists(kSales, QStringLiteral("id")) || item.number.isEmpty()
        || !columnExists(kItems, QStringLiteral("id")))
        return QString();
    const auto from = [](const char *table, const QString &column, const char *constant) {
        return column.isEmpty() ? QString::fromLatin1(constant) : QString::fromLatin1(table) + column;
    };
    // A text column of text affinity holds no numbers, so its bytes read
    // as the same text the driver would give.
    const auto textFrom = [asBytes](const char *table, const QString &tableName, const QString &column) {
        if (column.isEmpty())
            return QStringLiteral("''");
        const QString name = QString::fromLatin1(table) + column;
        return asBytes && hasTextAffinity(tableName, column) ? QStringLiteral("CAST(%1 AS BLOB)").arg(name) : name;
    };
    // Without a method every sale counts as credit and none as cash.
    const QString stored = QStringLiteral("COALESCE(s.%1, '')").arg(method);
    const QString methods = method.isEmpty()
                                ? QStringLiteral("1, 0")
                                : QStringLiteral("%1, %2").arg(creditTestSql(stored), cashMethodTestSql(stored));
    return QString::fromLatin1(kJoinedHistorySql)
        .arg(date, number, textFrom("s.", kSales, method), item.number, textFrom("i.", kItems, item.product),
             from("i.", item.qty, "0"), from("i.", item.taxable, "0"), from("i.", item.gst, "0"),
             textFrom("s.", kSales, date), textFrom("s.", kSales, number))
        .replace(QStringLiteral("@methods"), methods);
}



#ifdef ORVIQ_SHARED_SQLITE
// The stored bytes of a text column read as bytes are made into text
// without a copy of them; a number is taken as it is.
bool rowText(const ConnectionRows &q, int i, QString *text)
{
    QByteArrayView bytes;
    if (!q.bytes(i, &bytes))
        return storedText(q.value(i), text);
    if (!isPlainUtf8(bytes))
        return false;
    *text = QString::fromUtf8(bytes);
    return true;
}

bool rowBytes(const ConnectionRows &q, int i, QVariant *, QByteArrayView *bytes)
{
    return q.bytes(i, bytes);
}

// A stored amount's paise as storedPaise reads them, the column's type
// already asked for: a number is taken without a value made of it.
qint64 rowPaise(const ConnectionRows &q, int i, int type)
{
    switch (type) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
        return storedPaise(QVariant(q.real(i, type)));
    default:
        return storedPaise(q.value(i));
    }
}

qint64 rowPaise(const ConnectionRows &q, int i)
{
    return rowPaise(q, i, q.type(i));
}

// A stored quantity as storedNumber reads it.
double rowNumber(const ConnectionRows &q, int i)
{
    const int type = q.type(i);
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
        return storedNumber(QVariant(q.real(i, type)));
    return storedNumber(q.value(i));
}

qint64 rowInteger(const ConnectionRows &q, int i)
{
    return q.integer(i);
}
#endif

bool rowText(const QSqlQuery &q, int i, QString *text)
{
    return storedText(q.value(i), text);
}

// A column stored as bytes, seen in its value kept in held; false for any
// other kind.
bool rowBytes(const QSqlQuery &q, int i, QVariant *held, QByteArrayView *bytes)
{
    *held = q.value(i);
    if (held->typeId() != QMetaType::QByteArray)
        return false;
    *bytes = *static_cast<const QByteArray *>(held->constData());
    return true;
}

qint64 rowPaise(const QSqlQuery &q, int i)
{
    return storedPaise(q.value(i));
}

double rowNumber(const QSqlQuery &q, int i)
{
    return storedNumber(q.value(i));
}

qint64 rowInteger(const QSqlQuery &q, int i)
{
    return q.value(i).toLongLong();
}

// The joined statement's rows made into history rows, a sale at a time;
// what repeats from row to row is made once.
class JoinedHistoryRows
{
public:
    // Reads every sale onto rows. NotJoinable or NotPlainText (rows
    // emptied) as the history reads them apart.
    template<typename Rows>
    JoinedRead read(Rows &q, QList<InvoiceHistoryRow> *rows);

    // The paise of the sales read, of those on credit and of those in cash,
    // each sale counted by the figures' own tests of its method.
    qint64 salesPaise() const { return m_salesPaise; }
    qint64 creditPaise() const { return m_creditPaise; }
    qint64 cashSalesPaise() const { return m_cashSalesPaise; }

private:
    // The sale read last takes its lines' list.
    void finish(QList<InvoiceHistoryRow> *rows);

    qint64 m_saleId = 0;
    bool m_started = false;
    // "name (qty), …" of the sale's lines, as they are read.
    QString m_names;
    // Days, methods and quantities repeat from row to row: each is made
    // into its text once, and equal texts share one copy.
    // The day of the row before as its stored bytes, when it was stored so.
    QByteArray m_storedDayBytes;
    bool m_storedDayIsBytes = false;
    QString m_storedDay;
    QString m_shownDay;
    // A book holds a few method texts, mixed from sale to sale: each
    // stored one is made into its text once.
    QList<std::pair<QByteArray, QString>> m_methods;
    QString m_lastMethod;
    QHash<double, QString> m_quantities;
    qint64 m_salesPaise = 0;
    qint64 m_creditPaise = 0;
    qint64 m_cashSalesPaise = 0;
    QString m_text;
    QVariant m_held;
    QByteArrayView m_bytes;
};

JoinedRead loadJoinedHistory(int customerId, bool asBytes, QList<InvoiceHistoryRow> *rows)
{
    rows->clear();
    const QString sql = joinedHistorySql(asBytes);
    if (sql.isEmpty())
        return JoinedRead::NotJoinable;
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = bookConnection()) {
        ConnectionRows direct(connection, sql, customerId);
        if (direct.prepared())
            return direct.exec() ? JoinedHistoryRows().read(direct, rows) : JoinedRead::NotJoinable;
    }
#endif
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        qDebug() << "Customer history error:" << q.lastError().text();
        return JoinedRead::NotJoinable;
    }
    q.addBindValue(customerId);
    if (!q.exec())
        return JoinedRead::NotJoinable;
    return JoinedHistoryRows().read(q, rows);
}

template<typename Rows>
JoinedRead JoinedHistoryRows::read(Rows &q, QList<InvoiceHistoryRow> *rows)
{
    const auto notPlain = [rows] {
        rows->clear();
        return JoinedRead::NotPlainText;
    };
    while (q.next()) {
        const qint64 id = rowInteger(q, 0);
        if (!m_started || id != m_saleId) {
            finish(rows);
            // Bytes equal to the day before read as the same text.
            const bool dayIsBytes = rowBytes(q, 1, &m_held, &m_bytes);
            if (!m_started || !dayIsBytes || !m_storedDayIsBytes || m_bytes != QByteArrayView(m_storedDayBytes)) {
                if (!rowText(q, 1, &m_text))
                    return notPlain();
                if (!m_started || m_text != m_storedDay) {
                    m_storedDay = m_text;
                    m_shownDay = accountDisplayDate(m_storedDay);
                }
                m_storedDayIsBytes = dayIsBytes;
                if (dayIsBytes)
                    m_storedDayBytes = m_bytes.toByteArray();
            }
            m_started = true;
            m_saleId = id;
            InvoiceHistoryRow r;
            r.date = m_shownDay;
            if (!rowText(q, 2, &m_text))
                return notPlain();
            // A number without blanks at its ends, the most, is kept as read.
            const bool bare = m_text.isEmpty() || (!m_text.front().isSpace() && !m_text.back().isSpace());
            r.number = bare ? m_text : m_text.trimmed();
            if (!bare && r.number != spacesTrimmed(m_text)) {
                rows->clear();
                return JoinedRead::NotJoinable;
            }
            r.total = rowPaise(q, 3);
            m_salesPaise += r.total;
            if (rowInteger(q, 10) == 1)
                m_creditPaise += r.total;
            if (rowInteger(q, 11) == 1)
                m_cashSalesPaise += r.total;
            const bool methodIsBytes = rowBytes(q, 4, &m_held, &m_bytes);
            const QByteArrayView bytes = m_bytes;
            const auto known = methodIsBytes ? std::find_if(m_methods.cbegin(), m_methods.cend(),
                                                            [bytes](const std::pair<QByteArray, QString> &m) {
                                                                return QByteArrayView(m.first) == bytes;
                                                            })
                                             : m_methods.cend();
            if (known != m_methods.cend()) {
                r.method = known->second;
            } else {
                if (!rowText(q, 4, &m_text))
                    return notPlain();
                r.method = textOr(m_text, QStringLiteral("-"));
                if (r.method == m_lastMethod)
                    r.method = m_lastMethod;
                else
                    m_lastMethod = r.method;
                if (methodIsBytes && m_methods.size() < kKnownMethods)
                    m_methods.append({bytes.toByteArray(), r.method});
            }
            r.items = QStringLiteral("-");
            rows->append(std::move(r));
        }
        // 1 when the row holds one of the sale's lines.
        if (rowInteger(q, 5) != 1)
            continue;
        InvoiceHistoryRow &r = rows->last();
        const double lineQty = rowNumber(q, 7);
        auto qty = m_quantities.constFind(lineQty);
        if (qty == m_quantities.cend())
            qty = m_quantities.insert(lineQty, quantityText(lineQty));
        if (!rowText(q, 6, &m_text))
            return notPlain();
        // A sale's first line makes its list in one piece of the list's
        // length; further lines are added to it.
        const QString product = textOr(m_text, QStringLiteral("Item"));
        if (m_names.isEmpty())
            m_names = product % u" (" % *qty % u')';
        else
            m_names += u", " % product % u" (" % *qty % u')';
        r.qty += lineQty;
        r.taxable += rowPaise(q, 8);
        r.gst += rowPaise(q, 9);
    }
    finish(rows);
    return JoinedRead::Read;
}

void JoinedHistoryRows::finish(QList<InvoiceHistoryRow> *rows)
{
    if (!m_started || m_names.isEmpty())
        return;
    InvoiceHistoryRow &r = rows->last();
    r.items = std::move(m_names);
    r.items.squeeze();
    m_names = QString();
    // Lines stored with GST but without their taxable value.
    if (r.taxable <= 0 && r.gst > 0)
        r.taxable = std::max<qint64>(r.total - r.gst, 0);
}

} // namespace

QString invoiceHistoryStatement()
{
    return joinedHistorySql(true);
}

QList<InvoiceHistoryRow> loadInvoiceHistory(int customerId)
{
    QList<InvoiceHistoryRow> rows;
    if (customerId < 1 || !databaseAvailable()
        || !hasTableWith(kSales, {QStringLiteral("customer_id"), QStringLiteral("total_amount")}))
        return rows;
    // Texts that SQLite and Qt would read apart are read again as text.
    JoinedRead read = loadJoinedHistory(customerId, true, &rows);
    if (read == JoinedRead::NotPlainText)
        read = loadJoinedHistory(customerId, false, &rows);
    if (read == JoinedRead::Read)
        return rows;
    const QString date = firstExistingColumn(kSales, {QStringLiteral("date"), QStringLiteral("invoice_date")});
    const QString number = firstExistingColumn(kSales, kInvoiceNumberColumns);
    const QString method = firstExistingColumn(kSales, kSaleMethodColumns);

    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(kSalesHistorySql)
                       .arg(orConstant(date), orConstant(number), orConstant(method),
                            newestFirst(kSales, date)))) {
        qDebug() << "Customer history error:" << q.lastError().text();
        return rows;
    }
    q.addBindValue(customerId);
    if (!q.exec())
        return rows;

    const QHash<QString, ItemSums> items = readHistoryItems(customerId, number);
    while (q.next()) {
        InvoiceHistoryRow r;
        r.date = accountDisplayDate(q.value(0));
        r.number = q.value(1).toString().trimmed();
        r.total = storedPaise(q.value(2));
        r.method = textOr(q.value(3), QStringLiteral("-"));
        r.items = QStringLiteral("-");
        // Rows sharing one number each show all lines of that number.
        const auto found = r.number.isEmpty() ? items.cend() : items.constFind(r.number);
        if (found != items.cend()) {
            if (!found->names.isEmpty())
                r.items = found->names.join(QStringLiteral(", "));
            r.qty = found->qty;
            r.taxable = found->taxable;
            r.gst = found->gst;
            // Lines stored with GST but without their taxable value.
            if (r.taxable <= 0 && r.gst > 0)
                r.taxable = std::max<qint64>(r.total - r.gst, 0);
        }
        rows << r;
    }
    return rows;
}

namespace {

// The receipts above 0 of a statement's rows, until the statement ends
// (atEnd then true) or rows holds until of them; false (nothing kept) when
// a text read as bytes is not plain UTF-8.
template<typename Rows>
bool readPaymentRows(Rows &q, QList<PaymentHistoryRow> *rows, qsizetype until, bool *atEnd)
{
    QString text;
    while (rows->size() < until) {
        if (!q.next()) {
            *atEnd = true;
            return true;
        }
        PaymentHistoryRow r;
        r.amount = rowPaise(q, 2);
        if (r.amount <= 0)
            continue;
        if (!rowText(q, 0, &text))
            return false;
        r.date = accountDisplayDate(text);
        if (!rowText(q, 1, &text))
            return false;
        r.number = textOr(text, QStringLiteral("-"));
        if (!rowText(q, 3, &text))
            return false;
        r.mode = textOr(text, QStringLiteral("Payment"));
        rows->append(std::move(r));
    }
    *atEnd = false;
    return true;
}

// The statement of the receipts as in loadPaymentHistory. With asBytes the
// text columns of text affinity are read as their stored bytes.
QString paymentHistorySql(bool asBytes)
{
    const QString date =
        firstExistingColumn(kPaymentRecordsTable, {QStringLiteral("date"), QStringLiteral("payment_date")});
    const QString number = firstExistingColumn(
        kPaymentRecordsTable, {kReceiptNumberColumn, QStringLiteral("receipt_number"), QStringLiteral("receipt"),
                               QStringLiteral("payment_no"), QStringLiteral("payment_number")});
    const QString mode =
        firstExistingColumn(kPaymentRecordsTable, {QStringLiteral("payment_mode"), QStringLiteral("mode")});
    const bool typed = columnExists(kPaymentRecordsTable, QStringLiteral("party_type"));
    // A text column of text affinity holds no numbers, so its bytes read
    // as the same text the driver would give.
    const auto textFrom = [asBytes](const QString &column) {
        return asBytes && !column.isEmpty() && hasTextAffinity(kPaymentRecordsTable, column)
                   ? QStringLiteral("CAST(%1 AS BLOB)").arg(column)
                   : orConstant(column);
    };
    return QString::fromLatin1(kPaymentHistorySql)
        .arg(textFrom(date), textFrom(number), textFrom(mode), typed ? QString::fromLatin1(kCustomerParty) : QString(),
             newestFirst(kPaymentRecordsTable, date));
}

// The receipts as in loadPaymentHistory; false (nothing kept) when a text
// read as bytes is not plain UTF-8.
bool readPaymentHistory(int customerId, bool asBytes, QList<PaymentHistoryRow> *rows)
{
    rows->clear();
    const QString sql = paymentHistorySql(asBytes);
    bool atEnd = true;
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = bookConnection()) {
        ConnectionRows direct(connection, sql, customerId);
        if (direct.prepared())
            return !direct.exec() || readPaymentRows(direct, rows, kWhole, &atEnd);
    }
#endif
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        qDebug() << "Customer payment history error:" << q.lastError().text();
        return true;
    }
    q.addBindValue(customerId);
    if (!q.exec())
        return true;
    return readPaymentRows(q, rows, kWhole, &atEnd);
}

} // namespace

QList<PaymentHistoryRow> loadPaymentHistory(int customerId)
{
    QList<PaymentHistoryRow> rows;
    if (customerId < 1 || !databaseAvailable()
        || !hasTableWith(kPaymentRecordsTable, {kReceiptCustomerColumn, QStringLiteral("amount")}))
        return rows;
    // Texts that SQLite and Qt would read apart are read again as text.
    if (!readPaymentHistory(customerId, true, &rows)) {
        rows.clear();
        readPaymentHistory(customerId, false, &rows);
    }
    return rows;
}

// ----- message ---------------------------------------------------------------

QString greetingCompanyName()
{
    QSqlRecord row;
    if (readFirstCompanyProfileRow(&row)) {
        for (const char *column : {"company_name", "business_name", "store_name"}) {
            const QString name = fieldText(row, QString::fromLatin1(column));
            if (!name.isEmpty())
                return name;
        }
    }
    return QStringLiteral("Orvi-Q");
}

namespace {

// The message's sums of the history's rows: the paise the table shows.
void addMessageSums(const QList<InvoiceHistoryRow> &invoices, qint64 *gstSum, qint64 *cashTotal)
{
    CashMethodTest isCash;
    for (const InvoiceHistoryRow &r : invoices) {
        *gstSum += r.gst;
        if (isCash(r.method))
            *cashTotal += r.total;
    }
}

// History rows the message reads on at a time.
constexpr int kMessageRows = 512;

// The pieces appended one after another. Appended one at a time, a text
// grows only once it is full (a whole concatenation appended at once
// makes it grow whenever it is more than half full).
void appendAll(QString *text, std::initializer_list<QStringView> pieces)
{
    for (const QStringView piece : pieces)
        text->append(piece);
}

// A message's characters at most: its rows' texts and, for each row, the
// words around them and two amounts of the longest form.
qsizetype messageSizeAtMost(const CustomerMessage &m)
{
    constexpr qsizetype kRowWords = 128;
    constexpr qsizetype kAmount = 32;
    constexpr qsizetype kFiguresAndClosing = 1024;
    qsizetype size = kFiguresAndClosing + m.name.size() + m.company.size() + 6 * kAmount;
    for (const InvoiceHistoryRow &r : m.invoices)
        size += kRowWords + 2 * kAmount + r.date.size() + r.items.size() + r.number.size() + r.method.size();
    for (const PaymentHistoryRow &r : m.payments)
        size += kRowWords + kAmount + r.date.size() + r.number.size() + r.mode.size();
    return size;
}

} // namespace

CustomerMessageWriter::CustomerMessageWriter(CustomerMessage message)
    : m_message(std::move(message))
{
    addMessageSums(m_message.invoices, &m_gstSum, &m_cashTotal);
}

CustomerMessageWriter::CustomerMessageWriter(const QString &name, const QString &company, CustomerHistory *history)
    : m_history(history)
{
    m_message.name = name;
    m_message.company = company;
    m_message.figures = history->figures();
    m_gstSum = history->gstSum();
    m_cashTotal = history->cashTotal();
}

const QList<InvoiceHistoryRow> &CustomerMessageWriter::invoices() const
{
    return m_history ? m_history->invoices() : m_message.invoices;
}

const QList<PaymentHistoryRow> &CustomerMessageWriter::payments() const
{
    return m_history ? m_history->payments() : m_message.payments;
}

void CustomerMessageWriter::write(QString *text, int minimum)
{
    const CustomerMessage &m = m_message;
    const CustomerFigures &f = m.figures;
    const qint64 due = f.duePaise();
    const qsizetype start = text->size();
    const auto enough = [&] { return text->size() - start >= minimum; };

    if (m_stage == Stage::Figures) {
        *text += QStringLiteral("Dear %1,\n\n").arg(m.name);
        *text += QStringLiteral("Total Sales: %1\n").arg(formatRupees(rupeesOf(f.salesPaise)));
        *text += QStringLiteral("Credit Sales: %1\n").arg(formatRupees(rupeesOf(f.creditPaise)));
        if (m_cashTotal > 0)
            *text += QStringLiteral("Cash Payment Received: %1\n").arg(formatRupees(rupeesOf(m_cashTotal)));
        if (m_gstSum > 0)
            *text += QStringLiteral("GST Included / Paid: %1\n").arg(formatRupees(rupeesOf(m_gstSum)));
        *text += QStringLiteral("Current Outstanding: %1\n").arg(formatRupees(rupeesOf(due)));
        if (!invoices().isEmpty())
            *text += QStringLiteral("\nProducts / Sales History\n");
        m_stage = Stage::Sales;
        m_next = 0;
    }
    // Each entry's pieces are appended directly, each cell as the history
    // table shows it.
    CashMethodTest isCash;
    while (m_stage == Stage::Sales && !enough()) {
        if (m_next >= invoices().size()) {
            if (!payments().isEmpty())
                *text += QStringLiteral("\nPayment History\n");
            m_stage = Stage::Payments;
            m_next = 0;
            break;
        }
        const InvoiceHistoryRow &r = invoices().at(m_next++);
        if (r.items.isEmpty() || r.items == QLatin1String("-"))
            continue;
        // Each piece is appended as it is: years of entries make no
        // temporary texts, and the text grows only when it is full.
        appendAll(text, {u"\nDate: ", r.date, u"\nProduct: ", r.items, u"\nInvoice No: ",
                         r.number.isEmpty() ? kNoNumber : QStringView(r.number), u"\nPayment Mode: ", r.method,
                         u"\n"});
        if (isCash(r.method)) {
            *text += QStringView(u"Payment Received: ");
            appendRupees(text, rupeesOf(r.total));
            *text += QStringView(u"\nGST Paid: ");
        } else {
            *text += QStringView(u"GST: ");
        }
        appendRupees(text, rupeesOf(r.gst));
        *text += u'\n';
    }
    while (m_stage == Stage::Payments && !enough()) {
        if (m_next >= payments().size() && m_history && !m_history->paymentsAtEnd()) {
            m_history->fetchPayments(kMessageRows);
            if (m_next < payments().size())
                continue;
        }
        if (m_next >= payments().size()) {
            m_stage = Stage::Closing;
            break;
        }
        const PaymentHistoryRow &r = payments().at(m_next++);
        appendAll(text, {u"\nDate: ", r.date, u"\nReceipt No: ", r.number, u"\nPayment Mode: ", r.mode,
                         u"\nPayment Received: "});
        appendRupees(text, rupeesOf(r.amount));
        *text += u'\n';
    }
    if (m_stage == Stage::Closing && !enough()) {
        const bool paid = m_cashTotal > 0 || f.receivedPaise > 0;
        if (due > 0) {
            *text += paid ? QStringLiteral("\nThank you, your payment has been received. The remaining "
                                           "outstanding amount is %1.")
                                .arg(formatRupees(rupeesOf(due)))
                          : QStringLiteral("\nKindly clear the outstanding amount at your convenience.");
        } else {
            *text += paid ? QStringLiteral("\nThank you. Your payment has been received and your account is clear.")
                          : QStringLiteral("\nThank you. Your account is clear.");
        }
        *text += QStringLiteral("\n\nRegards,\n%1").arg(m.company);
        m_stage = Stage::Done;
    }
}

QString composeCustomerMessage(const CustomerMessage &m)
{
    CustomerMessageWriter writer(m);
    // Room for the whole message at once: the pages past its end are
    // never touched.
    QString text;
    text.reserve(messageSizeAtMost(m));
    while (!writer.atEnd())
        writer.write(&text, std::numeric_limits<int>::max());
    return text;
}

// ----- history in parts ----------------------------------------------------------

// The statement of the receipts read in parts.
class CustomerHistory::Parts
{
public:
#ifdef ORVIQ_SHARED_SQLITE
    // Null once read to its end.
    std::unique_ptr<ConnectionRows> receipts;
#endif
    bool receiptsOpen() const;
};

#ifdef ORVIQ_SHARED_SQLITE
bool CustomerHistory::Parts::receiptsOpen() const
{
    return receipts != nullptr;
}

namespace {

// The customer's receipts summed as receiptsPaise sums them, each amount's
// paise read as the rows come: a pick prepares no statement of the rule.
qint64 receiptsPaise(sqlite3 *connection, int customerId)
{
    if (!hasTableWith(kPaymentRecordsTable, {kReceiptCustomerColumn, QStringLiteral("amount")}))
        return 0;
    const bool typed = columnExists(kPaymentRecordsTable, QStringLiteral("party_type"));
    ConnectionRows q(connection,
                     QString::fromLatin1(kReceiptAmountsSql)
                         .arg(typed ? QString::fromLatin1(kCustomerPartyTrimmed) : QString()),
                     customerId);
    if (!q.prepared() || !q.exec())
        return receiptsPaise(customerId);
    qint64 sum = 0;
    while (q.next())
        sum += rowPaise(q, 0);
    return sum;
}

} // namespace
#else
bool CustomerHistory::Parts::receiptsOpen() const
{
    return false;
}
#endif

CustomerHistory::CustomerHistory() = default;

CustomerHistory::~CustomerHistory() = default;

void CustomerHistory::clear()
{
    // The statements end before the rows go.
    m_parts.reset();
    m_customerId = 0;
    m_figures = CustomerFigures();
    m_gstSum = 0;
    m_cashTotal = 0;
    // Emptied with their storage: years of rows are not kept for the next.
    m_invoices = QList<InvoiceHistoryRow>();
    m_payments = QList<PaymentHistoryRow>();
}

void CustomerHistory::readWhole()
{
    m_parts.reset();
    m_invoices = loadInvoiceHistory(m_customerId);
    m_figures = loadCustomerFigures(m_customerId);
    m_gstSum = 0;
    m_cashTotal = 0;
    addMessageSums(m_invoices, &m_gstSum, &m_cashTotal);
    m_payments = loadPaymentHistory(m_customerId);
}

void CustomerHistory::load(int customerId, int firstRows)
{
    clear();
    m_customerId = customerId;
#ifdef ORVIQ_SHARED_SQLITE
    sqlite3 *connection = customerId > 0 && databaseAvailable() ? bookConnection() : nullptr;
    const QString joined = connection ? joinedHistorySql(true) : QString();
    if (joined.isEmpty()) {
        readWhole();
        return;
    }
    // Every sale in one pass, with the sums of the figures: the message
    // begins with them.
    JoinedHistoryRows sales;
    {
        ConnectionRows q(connection, joined, customerId);
        if (!q.prepared() || !q.exec() || sales.read(q, &m_invoices) != JoinedRead::Read) {
            readWhole();
            return;
        }
    }
    auto parts = std::make_unique<Parts>();
    if (hasTableWith(kPaymentRecordsTable, {kReceiptCustomerColumn, QStringLiteral("amount")})) {
        parts->receipts = std::make_unique<ConnectionRows>(connection, paymentHistorySql(true), customerId);
        bool receiptsAtEnd = true;
        if (!parts->receipts->prepared()) {
            parts->receipts.reset();
            m_payments = loadPaymentHistory(customerId);
        } else if (!parts->receipts->exec()) {
            parts->receipts.reset();
        } else if (!readPaymentRows(*parts->receipts, &m_payments, std::max(firstRows, 1), &receiptsAtEnd)) {
            // A receipt whose texts are not plain UTF-8: read whole.
            parts->receipts.reset();
            m_payments = loadPaymentHistory(customerId);
        } else if (receiptsAtEnd) {
            parts->receipts.reset();
        }
    }
    m_figures.salesPaise = sales.salesPaise();
    m_figures.creditPaise = sales.creditPaise();
    m_figures.openingPaise = storedCustomerPaise(customerId);
    m_figures.receivedPaise = sales.cashSalesPaise() + receiptsPaise(connection, customerId);
    addMessageSums(m_invoices, &m_gstSum, &m_cashTotal);
    m_parts = std::move(parts);
#else
    Q_UNUSED(firstRows);
    readWhole();
#endif
}

bool CustomerHistory::paymentsAtEnd() const
{
    return !m_parts || !m_parts->receiptsOpen();
}

void CustomerHistory::fetchPayments(int rows)
{
#ifdef ORVIQ_SHARED_SQLITE
    if (paymentsAtEnd())
        return;
    bool atEnd = true;
    if (!readPaymentRows(*m_parts->receipts, &m_payments, m_payments.size() + std::max(rows, 1), &atEnd)) {
        // Read whole as text: the receipts read before come out the same.
        m_parts->receipts.reset();
        m_payments = loadPaymentHistory(m_customerId);
        return;
    }
    if (atEnd)
        m_parts->receipts.reset();
#else
    Q_UNUSED(rows);
#endif
}

void CustomerHistory::fetchAll()
{
    while (!paymentsAtEnd())
        fetchPayments(kMessageRows);
}

QList<InvoiceHistoryRow> CustomerHistory::takeInvoices()
{
    m_parts.reset();
    return std::exchange(m_invoices, QList<InvoiceHistoryRow>());
}

QList<PaymentHistoryRow> CustomerHistory::takePayments()
{
    m_parts.reset();
    return std::exchange(m_payments, QList<PaymentHistoryRow>());
}
