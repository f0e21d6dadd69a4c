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

// The lines summed by their stored columns (name, HSN, line rate) and by
// whether they store their split, in the order of the lines' index, which
// also holds each line's amounts in paise: nothing is sorted, and no amount
// is worked out line by line. Each row comes with its kind (0 memo lines, 1
// a stored split, 2 older lines) and the rate that kind goes by: the line
// rate, or for older lines the rate of the latest product of the name,
// looked up once a row. %1 split test, %2 line rate, %3 product rate of a
// row, %4 total, %5 taxable, %6 GST, %7 the grouping beyond name and HSN.
const QString kProductSalesSql = QStringLiteral(R"(
SELECT i.product_name, CASE WHEN i.hsn = 'Non-GST' THEN 0 WHEN %1 THEN 1 ELSE 2 END,
       CASE WHEN i.hsn = 'Non-GST' THEN NULL WHEN %1 THEN %2 ELSE %3 END,
       SUM(i.qty), SUM(%4), SUM(%5), SUM(%6)
FROM invoice_items_history i
GROUP BY i.product_name, i.hsn%7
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

// The rows of the groups q reads (the summary's statement, in its order),
// with their gross added per kind.
void groupSales(QSqlQuery &q, ProductSalesSummary *summary)
{
    // The rows come a product at a time, so a name is looked up only where
    // it changes; each name's first partial group and first row.
    QVector<QString> names;
    QVector<int> firstPartial;
    QVector<int> firstRow;
    QHash<QString, int> nameIndex;
    QVector<PartialGroup> partials;
    int name = -1;
    while (q.next()) {
        const QString rowName = q.value(0).toString();
        if (name < 0 || rowName != names.at(name)) {
            auto found = nameIndex.constFind(rowName);
            if (found == nameIndex.constEnd()) {
                found = nameIndex.insert(rowName, int(names.size()));
                names.append(rowName);
                firstPartial.append(-1);
                firstRow.append(-1);
            }
            name = *found;
        }
        const int kind = q.value(1).toInt();
        int rateType = 0;
        quint64 rateBits = 0;
        QString rateText;
        const QVariant rate = q.value(2);
        if (!rate.isNull()) {
            if (rate.typeId() == QMetaType::QString) {
                rateType = 2;
                rateText = rate.toString();
            } else {
                rateType = 1;
                const double value = rate.toDouble();
                std::memcpy(&rateBits, &value, sizeof value);
            }
        }
        int *link = &firstPartial[name];
        while (*link >= 0) {
            const PartialGroup &p = partials.at(*link);
            if (p.kind == kind && p.rateType == rateType && p.rateBits == rateBits && p.rateText == rateText)
                break;
            link = &partials[*link].nextOfName;
        }
        // The link may lie in the list that grows below: its index is kept first.
        int at = *link;
        if (at < 0) {
            at = int(partials.size());
            *link = at;
            PartialGroup added;
            added.name = name;
            added.kind = kind;
            added.rateType = rateType;
            added.rateBits = rateBits;
            added.rateText = rateText;
            partials.append(added);
        }
        PartialGroup &p = partials[at];
        p.qty += q.value(3).toDouble();
        p.total += q.value(4).toLongLong();
        if (kind == 1) {
            p.taxable += q.value(5).toLongLong();
            p.gst += q.value(6).toLongLong();
        }
    }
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
}

} // namespace

QString productSalesSql()
{
    const bool split = hasStoredSplit();
    const bool products = tableExists(appDatabase(), QStringLiteral("product_master"));
    const QString none = QStringLiteral("0");
    const QString splitTest = lineSplitTestSql(QStringLiteral("i."));
    return kProductSalesSql.arg(split ? splitTest : none, split ? QStringLiteral("i.gst_rate") : QStringLiteral("NULL"),
                                products ? kProductRate : QStringLiteral("NULL"),
                                storedPaiseSql(QStringLiteral("i.total_amount")),
                                split ? storedPaiseSql(QStringLiteral("i.taxable_amount")) : none,
                                split ? storedPaiseSql(QStringLiteral("i.gst_amount")) : none,
                                split ? QStringLiteral(", i.gst_rate, ") + splitTest : QString());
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
    if (!q.exec(productSalesSql())) {
        qWarning() << "ProductWiseReport SQL Error:" << q.lastError().text();
        return summary;
    }
    groupSales(q, &summary);
    if (q.lastError().isValid()) {
        qWarning() << "ProductWiseReport SQL Error:" << q.lastError().text();
        return ProductSalesSummary();
    }
    summary.ok = true;
    return summary;
}

bool refreshKeptProductRows()
{
    return false;
}
