#include "productsales.h"

#include "books/pageindexes.h"
#include "books/money.h"
#include "core/schema.h"

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>

namespace {

// A line's name, the kind of its group (0 memo lines, 1 a stored split, 2
// older lines) and the rate that kind goes by: the line rate, or for older
// lines the rate of the latest product of the name. %1 split test, %2 line
// rate, %3 product rate.
const QString kLineGroup = QStringLiteral(R"(i.product_name, CASE WHEN i.hsn = 'Non-GST' THEN 0 WHEN %1 THEN 1 ELSE 2 END,
       CASE WHEN i.hsn = 'Non-GST' THEN NULL WHEN %1 THEN %2 ELSE %3 END)");
// The lines summed by their stored columns (name, HSN, line rate) and by
// whether they store their split, in the order of the lines' index, which
// holds the paise of each amount stored as a number: nothing is sorted, no
// amount worked out line by line, and a row's rate is looked up once. %1
// the line's group, %2 total, %3 taxable, %4 GST, %5 the grouping beyond name
// and HSN.
const QString kProductSalesSql = QStringLiteral(R"(
SELECT %1, SUM(i.qty), SUM(%2), SUM(%3), SUM(%4)
FROM invoice_items_history i
GROUP BY i.product_name, i.hsn%5
)");
// The few lines holding an amount stored as a text or as bytes, with their
// group and amounts as stored. %1 the line's group, %2 the test.
const QString kOddLinesSql = QStringLiteral(R"(
SELECT %1, i.total_amount, %2, %3 FROM invoice_items_history i WHERE %4
)");
// One product per name (the latest), so a name held twice never counts twice.
const QString kProductRate = QStringLiteral(
    R"((SELECT p.gst_rate FROM product_master p WHERE p.product_name = i.product_name ORDER BY p.id DESC LIMIT 1))");

bool hasStoredSplit()
{
    const QString table = QStringLiteral("invoice_items_history");
    return columnExists(table, QStringLiteral("taxable_amount")) && columnExists(table, QStringLiteral("gst_amount"))
           && columnExists(table, QStringLiteral("gst_rate"));
}

// A product's rate as its text gives it: the number in it, and whether it
// makes a GST row.
struct RateReading
{
    double rate = 0;
    bool gst = false;
};

RateReading readRateText(const QString &rateText)
{
    static const QRegularExpression number(QStringLiteral("([0-9]*\\.?[0-9]+)"));
    const QRegularExpressionMatch match = number.match(rateText);
    RateReading reading;
    reading.rate = match.hasMatch() ? match.captured(1).toDouble() : 0.0;
    reading.gst = reading.rate > 0 && !rateText.contains(QLatin1String("Exempted"), Qt::CaseInsensitive)
                  && !rateText.contains(QLatin1String("Non-GST"), Qt::CaseInsensitive);
    return reading;
}

// A group's rate as SQL groups it (12 and 12.0 are one rate; text rates
// are kept apart from numbers). A number is kept by its bits: two rates
// are one exactly when their shortest round-trip texts are one; nought
// has one sign, as SQL holds 0 and -0 one rate.
struct RateKey
{
    int type = 0; // 0 none, 1 number, 2 text
    quint64 bits = 0;
    QString text;

    bool operator==(const RateKey &other) const
    {
        return type == other.type && bits == other.bits && text == other.text;
    }
};

RateKey numberRate(double value)
{
    RateKey key;
    key.type = 1;
    if (value == 0)
        value = 0; // no -0
    std::memcpy(&key.bits, &value, sizeof value);
    return key;
}

// The rate as the driver gives a stored one.
RateKey rateKeyOf(const QVariant &rate)
{
    if (rate.isNull())
        return RateKey();
    if (rate.typeId() == QMetaType::QString) {
        RateKey key;
        key.type = 2;
        key.text = rate.toString();
        return key;
    }
    return numberRate(rate.toDouble());
}

// One product's lines of one kind and rate, as the summary groups them
// before rows of the same name and label are joined. A product's partial
// groups are chained, so finding one compares only that product's.
struct PartialGroup
{
    int name = 0; // in the names read
    int kind = 0; // 0 memo, 1 stored split, 2 older
    RateKey rate;
    double qty = 0;
    qint64 total = 0; // the lines' totals: the order of the rows
    qint64 taxable = 0;
    qint64 gst = 0;
    int nextOfName = -1;

    // The rate as the program reads a stored one.
    QVariant rateValue() const
    {
        if (rate.type == 2)
            return rate.text;
        if (rate.type == 0)
            return QVariant();
        double value = 0;
        std::memcpy(&value, &rate.bits, sizeof value);
        return value;
    }
};

// The partial groups of the lines read, found by name, kind and rate.
class PartialGroups
{
public:
    QVector<QString> names;
    QVector<int> firstRow; // each name's first row, once rows are made
    QVector<PartialGroup> partials;

    // The place of a name among those read, given one where it is new.
    int nameOf(const QString &name)
    {
        // Names read as distinct are found by name from the first one that
        // may not be.
        for (; m_hashed < names.size(); ++m_hashed)
            m_nameIndex.insert(names.at(m_hashed), int(m_hashed));
        auto found = m_nameIndex.constFind(name);
        if (found != m_nameIndex.constEnd())
            return *found;
        m_nameIndex.insert(name, int(names.size()));
        ++m_hashed;
        return append(name);
    }

    // A name that no name read before equals unless a name was looked up.
    int distinctName(const QString &name)
    {
        return m_hashed > 0 ? nameOf(name) : append(name);
    }

    // The group of a name's lines of a kind and rate, made where there is
    // none.
    int of(int name, int kind, const RateKey &rate)
    {
        int *link = &m_firstPartial[name];
        while (*link >= 0) {
            const PartialGroup &p = partials.at(*link);
            if (p.kind == kind && p.rate == rate)
                return *link;
            link = &partials[*link].nextOfName;
        }
        const int made = int(partials.size());
        *link = made; // before the list grows
        PartialGroup key;
        key.name = name;
        key.kind = kind;
        key.rate = rate;
        partials.append(std::move(key));
        return made;
    }

    // The group of the line q is on (name, kind and rate in its first three
    // columns).
    PartialGroup &of(const QSqlQuery &q)
    {
        // The summary's rows come a product at a time, so a name is looked
        // up only where it changes.
        const QString rowName = q.value(0).toString();
        if (m_name < 0 || rowName != names.at(m_name))
            m_name = nameOf(rowName);
        return partials[of(m_name, q.value(1).toInt(), rateKeyOf(q.value(2)))];
    }

private:
    int append(const QString &name)
    {
        names.append(name);
        m_firstPartial.append(-1);
        firstRow.append(-1);
        return int(names.size()) - 1;
    }

    QHash<QString, int> m_nameIndex;
    qsizetype m_hashed = 0; // the names found by name, from the first
    QVector<int> m_firstPartial;
    int m_name = -1;
};

} // namespace

// Moved as bytes when the lists grow: years of groups are not copied one by
// one into fresh memory.
Q_DECLARE_TYPEINFO(RateKey, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(PartialGroup, Q_RELOCATABLE_TYPE);

namespace {

// The paise of a value stored as a text or as bytes, by the one rule; the
// index gives those of numbers.
qint64 oddPaise(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray ? storedPaise(value) : 0;
}

// The odd lines' amounts added to their groups.
bool addOddLines(QSqlQuery &odd, PartialGroups *partialGroups)
{
    while (odd.next()) {
        PartialGroup &p = partialGroups->of(odd);
        p.total += oddPaise(odd.value(3));
        if (p.kind == 1) {
            p.taxable += oddPaise(odd.value(4));
            p.gst += oddPaise(odd.value(5));
        }
    }
    return !odd.lastError().isValid();
}

// The rows of the groups the summary's statement reads (in its order).
bool groupSales(QSqlQuery &q, PartialGroups *partialGroups)
{
    while (q.next()) {
        PartialGroup &p = partialGroups->of(q);
        p.qty += q.value(3).toDouble();
        p.total += q.value(4).toLongLong();
        if (p.kind == 1) {
            p.taxable += q.value(5).toLongLong();
            p.gst += q.value(6).toLongLong();
        }
    }
    return !q.lastError().isValid();
}

// The summary's rows from the partial groups, with their gross added per
// kind.
void makeRows(PartialGroups &partialGroups, ProductSalesSummary *summary)
{
    const QVector<QString> &names = partialGroups.names;
    QVector<int> &firstRow = partialGroups.firstRow;
    const QVector<PartialGroup> &partials = partialGroups.partials;
    // Highest line total first, as the rows are listed until the user sorts.
    QVector<int> order(partials.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&partials](int a, int b) { return partials.at(a).total > partials.at(b).total; });

    // Stored and older lines of one product and rate end in one row: one
    // row per name and label, the label being its rate as written ("GST
    // (%1%)" with six digits).
    QVector<ProductSalesGroup> &groups = summary->groups;
    groups.reserve(partials.size());
    QVector<int> rowNext; // the next row of the same name
    QVector<int> rowWritten; // the written rate's index, -1 for Non-GST
    // The few rates of a book, each read once.
    QHash<quint64, RateReading> numberReadings;
    QHash<QString, RateReading> textReadings;
    QHash<double, int> writtenOfRate; // the few rates of a book, each written once
    QHash<QString, int> writtenIndex;
    for (const int at : std::as_const(order)) {
        const PartialGroup &p = partials.at(at);
        ProductSalesGroup g;
        g.name = names.at(p.name);
        g.qty = p.qty;
        if (p.kind == 0) {
            g.net = p.total;
        } else if (p.kind == 1) {
            g.rate = p.rateValue().toDouble();
            g.net = p.taxable;
            g.tax = p.gst;
            g.gst = g.rate > 0;
        } else {
            // An older line: the product's rate, tax added on top.
            RateReading reading;
            if (p.rate.type == 1) {
                auto found = numberReadings.constFind(p.rate.bits);
                if (found == numberReadings.constEnd())
                    found = numberReadings.insert(p.rate.bits, readRateText(p.rateValue().toString()));
                reading = *found;
            } else {
                auto found = textReadings.constFind(p.rate.text);
                if (found == textReadings.constEnd())
                    found = textReadings.insert(p.rate.text, readRateText(p.rate.text));
                reading = *found;
            }
            g.rate = reading.rate;
            g.gst = reading.gst;
            g.net = p.total;
            g.tax = g.rate > 0 ? toPaise(g.rate / 100.0 * rupeesOf(g.net)) : 0;
        }

        int written = -1;
        if (g.gst) {
            auto found = writtenOfRate.constFind(g.rate);
            if (found == writtenOfRate.constEnd()) {
                const QString text = QString::number(g.rate, 'g', 6);
                auto same = writtenIndex.constFind(text);
                if (same == writtenIndex.constEnd())
                    same = writtenIndex.insert(text, int(writtenIndex.size()));
                found = writtenOfRate.insert(g.rate, *same);
            }
            written = *found;
        }
        int *link = &firstRow[p.name];
        while (*link >= 0 && rowWritten.at(*link) != written)
            link = &rowNext[*link];
        if (*link < 0) {
            *link = int(groups.size()); // before rowNext grows
            groups.append(g);
            rowNext.append(-1);
            rowWritten.append(written);
        } else {
            ProductSalesGroup &into = groups[*link];
            into.qty += g.qty;
            into.net += g.net;
            into.tax += g.tax;
        }
    }
    for (const ProductSalesGroup &g : std::as_const(groups))
        (g.gst ? summary->gstTotal : summary->nonGstTotal) += g.gross();
}

} // namespace

namespace {

// Every line in the order of the lines' index, which holds the paise of
// each amount stored as a number: nothing sorted and nothing worked out line
// by line; the lines are added to their groups as they come, a product at a
// time. %1 the line's kind (0 memo, 1 stored split, 2 older), %2 the line
// rate, %3 total, %4 taxable, %5 GST, %6 the order beyond name and HSN.
const QString kLinesSql = QStringLiteral(R"(
SELECT i.product_name, %1, %2, i.qty, %3, %4, %5
FROM invoice_items_history i
ORDER BY i.product_name, i.hsn%6
)");
// The line's kind; %1 the split test.
const QString kLineKind = QStringLiteral("CASE WHEN i.hsn = 'Non-GST' THEN 0 WHEN %1 THEN 1 ELSE 2 END");
// Each product's rate in name order, the latest of a name last.
const QString kProductRatesSql = QStringLiteral(
    R"(SELECT p.product_name, p.gst_rate FROM product_master p ORDER BY p.product_name, p.id)");

// The line's group as this file's lines give it.
QString lineGroupSql(bool split)
{
    const bool products = tableExists(appDatabase(), QStringLiteral("product_master"));
    return kLineGroup.arg(split ? lineSplitTestSql(QStringLiteral("i.")) : QStringLiteral("0"),
                          split ? QStringLiteral("i.gst_rate") : QStringLiteral("NULL"),
                          products ? kProductRate : QStringLiteral("NULL"));
}

} // namespace

QString productSalesSql()
{
    const bool split = hasStoredSplit();
    const QString none = QStringLiteral("0");
    return kProductSalesSql.arg(lineGroupSql(split), storedNumberPaiseSql(QStringLiteral("i.total_amount")),
                                split ? storedNumberPaiseSql(QStringLiteral("i.taxable_amount")) : none,
                                split ? storedNumberPaiseSql(QStringLiteral("i.gst_amount")) : none,
                                split ? QStringLiteral(", i.gst_rate, ") + lineSplitTestSql(QStringLiteral("i."))
                                      : QString());
}

QString productOddLinesSql()
{
    const bool split = hasStoredSplit();
    return kOddLinesSql.arg(lineGroupSql(split), split ? QStringLiteral("i.taxable_amount") : QStringLiteral("NULL"),
                            split ? QStringLiteral("i.gst_amount") : QStringLiteral("NULL"),
                            split ? lineOddAmountsSql(QStringLiteral("i."))
                                  : QStringLiteral("typeof(i.total_amount) IN ('text', 'blob')"));
}

QString productLinesSql()
{
    const bool split = hasStoredSplit();
    const QString none = QStringLiteral("NULL");
    const QString splitTest = split ? lineSplitTestSql(QStringLiteral("i.")) : QStringLiteral("0");
    return kLinesSql.arg(kLineKind.arg(splitTest), split ? QStringLiteral("i.gst_rate") : none,
                         storedNumberPaiseSql(QStringLiteral("i.total_amount")),
                         split ? storedNumberPaiseSql(QStringLiteral("i.taxable_amount")) : none,
                         split ? storedNumberPaiseSql(QStringLiteral("i.gst_amount")) : none,
                         split ? QStringLiteral(", i.gst_rate, ") + splitTest : QString());
}

QString productRatesSql()
{
    return kProductRatesSql;
}

QString ProductSalesGroup::label() const
{
    return gst ? QStringLiteral("GST (%1%)").arg(QString::number(rate, 'g', 6)) : QStringLiteral("Non-GST");
}

bool groupInScope(const ProductSalesGroup &group, int scope)
{
    return scope == AllScopes || (scope == GstScope) == group.gst;
}

namespace {

#ifdef ORVIQ_SHARED_SQLITE

// One statement on the book's connection, finalized when done.
class Statement
{
public:
    Statement(sqlite3 *connection, const QString &sql)
        : m_connection(connection)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
            qWarning() << "ProductWiseReport SQL Error:" << sqlite3_errmsg(connection);
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }
    // The next row; false at the end or on an error, which is reported.
    bool next()
    {
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        if (step != SQLITE_DONE) {
            m_failed = true;
            qWarning() << "ProductWiseReport SQL Error:" << sqlite3_errmsg(m_connection);
        }
        return false;
    }
    bool failed() const { return m_failed; }

private:
    sqlite3 *m_connection;
    sqlite3_stmt *m_statement = nullptr;
    bool m_failed = false;
};

RateKey rateAt(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
        return RateKey();
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return numberRate(sqlite3_column_double(s, i));
    default:
        return rateKeyOf(driverValue(s, i));
    }
}

// A name as SQL orders and matches it: its kind (nothing, a number, a
// text, bytes) and then its value, texts and bytes byte by byte as stored
// (a book in UTF-8, where a text's bytes order as its index orders it).
struct NameKey
{
    int kind = 0;
    double number = 0;
    QByteArray bytes;
};

int storageKind(int type)
{
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

// A text's or bytes' stored bytes: a text read as bytes would be read as
// bytes from then on, so it is read as the book's own text (UTF-8).
const void *nameBytes(sqlite3_stmt *s, int i, int kind)
{
    return kind == 2 ? static_cast<const void *>(sqlite3_column_text(s, i)) : sqlite3_column_blob(s, i);
}

// The column's name against a key: below nought where it comes first.
int compareName(sqlite3_stmt *s, int i, const NameKey &key)
{
    const int kind = storageKind(sqlite3_column_type(s, i));
    if (kind != key.kind)
        return kind < key.kind ? -1 : 1;
    if (kind == 0)
        return 0;
    if (kind == 1) {
        const double number = sqlite3_column_double(s, i);
        return number < key.number ? -1 : number > key.number ? 1 : 0;
    }
    const void *bytes = nameBytes(s, i, kind);
    const int size = sqlite3_column_bytes(s, i);
    const int common = std::min(size, int(key.bytes.size()));
    const int order = common > 0 ? std::memcmp(bytes, key.bytes.constData(), size_t(common)) : 0;
    if (order != 0)
        return order;
    return size < key.bytes.size() ? -1 : size > key.bytes.size() ? 1 : 0;
}

void readName(sqlite3_stmt *s, int i, NameKey *key)
{
    key->kind = storageKind(sqlite3_column_type(s, i));
    if (key->kind == 1) {
        key->number = sqlite3_column_double(s, i);
    } else if (key->kind > 1) {
        const char *bytes = static_cast<const char *>(nameBytes(s, i, key->kind));
        const int size = sqlite3_column_bytes(s, i);
        key->bytes.resize(size);
        if (size > 0)
            std::memcpy(key->bytes.data(), bytes, size_t(size));
    }
}

// A name in plain UTF-8 (no mark of order before it), which reads as the
// driver reads it and as no other such name reads: the lines come in name
// order, each such name once.
bool plainText(const NameKey &name)
{
    return name.kind == 2 && !name.bytes.startsWith("\xEF\xBB\xBF") && QByteArrayView(name.bytes).isValidUtf8();
}

// The products' rates read alongside the lines, both in name order: the
// rate of the latest product of a name, as the line's name equals it.
class LatestRates
{
public:
    explicit LatestRates(Statement *products)
        : m_products(products)
    {
        step();
    }

    RateKey of(const NameKey &name)
    {
        RateKey rate;
        if (name.kind == 0)
            return rate; // nothing equals a missing name
        while (m_row && compareName(m_products->get(), 0, name) < 0)
            step();
        while (m_row && compareName(m_products->get(), 0, name) == 0) {
            rate = rateAt(m_products->get(), 1);
            step();
        }
        return rate;
    }

private:
    void step() { m_row = m_products && m_products->get() && m_products->next(); }

    Statement *m_products;
    bool m_row = false;
};

// The lines read one by one into their groups; false when a statement
// fails (reported). Nothing is read when a statement cannot be prepared.
bool readLines(sqlite3 *connection, bool products, PartialGroups *groups, bool *prepared)
{
    Statement lines(connection, productLinesSql());
    // Names are compared as UTF-8 bytes: a book in another encoding is read
    // the other way.
    Statement encoding(connection, QStringLiteral("PRAGMA encoding"));
    if (!encoding.get() || !encoding.next()
        || qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(encoding.get(), 0)), "UTF-8") != 0) {
        *prepared = false;
        return false;
    }
    std::unique_ptr<Statement> productRows;
    if (products)
        productRows = std::make_unique<Statement>(connection, productRatesSql());
    *prepared = lines.get() && (!productRows || productRows->get());
    if (!*prepared)
        return false;
    LatestRates latest(productRows.get());

    sqlite3_stmt *s = lines.get();
    NameKey name;
    int nameAt = -1;
    RateKey productRate;
    bool productRateRead = false;
    int partial = -1;
    int partialKind = 0;
    RateKey partialRate;
    while (lines.next()) {
        if (nameAt < 0 || compareName(s, 0, name) != 0) {
            readName(s, 0, &name);
            nameAt = plainText(name) ? groups->distinctName(QString::fromUtf8(name.bytes))
                                     : groups->nameOf(driverValue(s, 0).toString());
            productRateRead = false;
            partial = -1;
        }
        const int kind = sqlite3_column_int(s, 1);
        RateKey rate;
        if (kind == 1) {
            rate = rateAt(s, 2);
        } else if (kind == 2) {
            if (!productRateRead) {
                productRate = latest.of(name);
                productRateRead = true;
            }
            rate = productRate;
        }
        if (partial < 0 || kind != partialKind || !(rate == partialRate)) {
            partial = groups->of(nameAt, kind, rate);
            partialKind = kind;
            partialRate = rate;
        }
        // The index's paise are whole numbers, or nothing for an amount
        // stored otherwise (read as 0).
        PartialGroup &p = groups->partials[partial];
        p.qty += sqlite3_column_double(s, 3);
        p.total += sqlite3_column_int64(s, 4);
        if (kind == 1) {
            p.taxable += sqlite3_column_int64(s, 5);
            p.gst += sqlite3_column_int64(s, 6);
        }
    }
    return !lines.failed() && !(productRows && productRows->failed());
}

#endif // ORVIQ_SHARED_SQLITE

} // namespace

ProductSalesSummary readProductSales()
{
    ProductSalesSummary summary;
    PartialGroups groups;
    QSqlQuery odd(appDatabase());
    odd.setForwardOnly(true);
    bool read = false;
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = bookConnection()) {
        bool prepared = false;
        const bool ok = readLines(connection, tableExists(appDatabase(), QStringLiteral("product_master")), &groups,
                                  &prepared);
        if (prepared && !ok)
            return ProductSalesSummary();
        read = prepared;
    }
#endif
    if (!read) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!q.exec(productSalesSql()) || !groupSales(q, &groups)) {
            qWarning() << "ProductWiseReport SQL Error:" << q.lastError().text();
            return ProductSalesSummary();
        }
    }
    if (!odd.exec(productOddLinesSql()) || !addOddLines(odd, &groups)) {
        qWarning() << "ProductWiseReport SQL Error:" << odd.lastError().text();
        return ProductSalesSummary();
    }
    makeRows(groups, &summary);
    summary.ok = true;
    return summary;
}
