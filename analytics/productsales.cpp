#include "productsales.h"

#include "books/keptpageindexes.h"
#include "books/money.h"
#include "core/schema.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstring>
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

// One product's lines of one kind and rate, as the summary groups them
// before rows of the same name and label are joined. A product's partial
// groups are chained, so finding one compares only that product's.
struct PartialGroup
{
    int name = 0; // in the names read
    int kind = 0; // 0 memo, 1 stored split, 2 older
    // The stored rate as SQL groups it (12 and 12.0 are one rate; text
    // rates are kept apart from numbers). A number is kept by its bits: two
    // rates are one exactly when their shortest round-trip texts are one.
    int rateType = 0; // 0 none, 1 number, 2 text
    quint64 rateBits = 0;
    QString rateText;
    double qty = 0;
    qint64 total = 0; // the lines' totals: the order of the rows
    qint64 taxable = 0;
    qint64 gst = 0;
    int nextOfName = -1;

    // The rate as the program reads a stored one.
    QVariant rate() const
    {
        if (rateType == 2)
            return rateText;
        if (rateType == 0)
            return QVariant();
        double value = 0;
        std::memcpy(&value, &rateBits, sizeof value);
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

    // The group of the line q is on (name, kind and rate in its first three
    // columns), made where there is none.
    PartialGroup &of(const QSqlQuery &q)
    {
        // The summary's rows come a product at a time, so a name is looked
        // up only where it changes.
        const QString rowName = q.value(0).toString();
        if (m_name < 0 || rowName != names.at(m_name)) {
            auto found = m_nameIndex.constFind(rowName);
            if (found == m_nameIndex.constEnd()) {
                found = m_nameIndex.insert(rowName, int(names.size()));
                names.append(rowName);
                m_firstPartial.append(-1);
                firstRow.append(-1);
            }
            m_name = *found;
        }
        PartialGroup key;
        key.name = m_name;
        key.kind = q.value(1).toInt();
        const QVariant rate = q.value(2);
        if (!rate.isNull()) {
            if (rate.typeId() == QMetaType::QString) {
                key.rateType = 2;
                key.rateText = rate.toString();
            } else {
                key.rateType = 1;
                const double value = rate.toDouble();
                std::memcpy(&key.rateBits, &value, sizeof value);
            }
        }
        int *link = &m_firstPartial[m_name];
        while (*link >= 0) {
            const PartialGroup &p = partials.at(*link);
            if (p.kind == key.kind && p.rateType == key.rateType && p.rateBits == key.rateBits
                && p.rateText == key.rateText)
                return partials[*link];
            link = &partials[*link].nextOfName;
        }
        *link = int(partials.size()); // before the list grows
        partials.append(key);
        return partials.last();
    }

private:
    QHash<QString, int> m_nameIndex;
    QVector<int> m_firstPartial;
    int m_name = -1;
};

// The paise of a value stored as a text or as bytes, by the one rule; the
// index gives those of numbers.
qint64 oddPaise(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray ? storedPaise(value) : 0;
}

// The rows of the groups the summary's statement reads (in its order) and of
// the odd lines it reads apart, with their gross added per kind.
bool groupSales(QSqlQuery &q, QSqlQuery &odd, ProductSalesSummary *summary)
{
    PartialGroups partialGroups;
    while (q.next()) {
        PartialGroup &p = partialGroups.of(q);
        p.qty += q.value(3).toDouble();
        p.total += q.value(4).toLongLong();
        if (p.kind == 1) {
            p.taxable += q.value(5).toLongLong();
            p.gst += q.value(6).toLongLong();
        }
    }
    if (q.lastError().isValid())
        return false;
    while (odd.next()) {
        PartialGroup &p = partialGroups.of(odd);
        p.total += oddPaise(odd.value(3));
        if (p.kind == 1) {
            p.taxable += oddPaise(odd.value(4));
            p.gst += oddPaise(odd.value(5));
        }
    }
    if (odd.lastError().isValid())
        return false;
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
            g.rate = p.rate().toDouble();
            g.net = p.taxable;
            g.tax = p.gst;
            g.gst = g.rate > 0;
        } else {
            // An older line: the product's rate, tax added on top.
            RateReading reading;
            if (p.rateType == 1) {
                auto found = numberReadings.constFind(p.rateBits);
                if (found == numberReadings.constEnd())
                    found = numberReadings.insert(p.rateBits, readRateText(p.rate().toString()));
                reading = *found;
            } else {
                auto found = textReadings.constFind(p.rateText);
                if (found == textReadings.constEnd())
                    found = textReadings.insert(p.rateText, readRateText(p.rateText));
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
    return true;
}

} // namespace

namespace {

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

QString ProductSalesGroup::label() const
{
    return gst ? QStringLiteral("GST (%1%)").arg(QString::number(rate, 'g', 6)) : QStringLiteral("Non-GST");
}

bool groupInScope(const ProductSalesGroup &group, int scope)
{
    return scope == AllScopes || (scope == GstScope) == group.gst;
}

ProductSalesSummary readProductSales()
{
    ProductSalesSummary summary;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    QSqlQuery odd(appDatabase());
    odd.setForwardOnly(true);
    if (!q.exec(productSalesSql()) || !odd.exec(productOddLinesSql()) || !groupSales(q, odd, &summary)) {
        qWarning() << "ProductWiseReport SQL Error:"
                   << (q.lastError().isValid() ? q.lastError() : odd.lastError()).text();
        return ProductSalesSummary();
    }
    summary.ok = true;
    return summary;
}
