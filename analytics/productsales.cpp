#include "productsales.h"

#include "core/schema.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// %1 split test, %2 line rate, %3 taxable, %4 gst, %5 product rates.
const QString kProductSalesSql = QStringLiteral(R"(
SELECT i.product_name,
       CASE WHEN i.hsn = 'Non-GST' THEN 0 WHEN %1 THEN 1 ELSE 2 END AS kind,
       CASE WHEN i.hsn = 'Non-GST' THEN NULL WHEN %1 THEN %2 ELSE %5 END AS rate,
       SUM(i.qty), SUM(i.total_amount), SUM(%3), SUM(%4)
FROM invoice_items_history i
GROUP BY 1, 2, 3
ORDER BY SUM(i.total_amount) DESC
)");
const QString kSplitTest = QStringLiteral(
    R"((COALESCE(i.taxable_amount,0) <> 0 OR COALESCE(i.gst_amount,0) <> 0))");
// One product per name (the latest), so a name held twice never counts twice.
const QString kProductRates = QStringLiteral(
    R"((SELECT p.gst_rate FROM product_master p WHERE p.product_name = i.product_name ORDER BY p.id DESC LIMIT 1))");
const QString kNoProducts = QStringLiteral(R"(NULL)");

QString productSalesSql()
{
    const QString table = QStringLiteral("invoice_items_history");
    const bool split = columnExists(table, QStringLiteral("taxable_amount"))
                       && columnExists(table, QStringLiteral("gst_amount"))
                       && columnExists(table, QStringLiteral("gst_rate"));
    const bool products = tableExists(appDatabase(), QStringLiteral("product_master"));
    return kProductSalesSql.arg(split ? kSplitTest : QStringLiteral("0"),
                                split ? QStringLiteral("i.gst_rate") : QStringLiteral("NULL"),
                                split ? QStringLiteral("i.taxable_amount") : QStringLiteral("0"),
                                split ? QStringLiteral("i.gst_amount") : QStringLiteral("0"),
                                products ? kProductRates : kNoProducts);
}

// An older line: the product's rate read from its text, tax added on top.
void classByRateText(ProductSalesGroup *group, const QString &rateText)
{
    static const QRegularExpression number(QStringLiteral("([0-9]*\\.?[0-9]+)"));
    const QRegularExpressionMatch match = number.match(rateText);
    group->rate = match.hasMatch() ? match.captured(1).toDouble() : 0.0;
    group->tax = group->rate > 0 ? group->rate / 100.0 * group->net : 0.0;
    group->gst = group->rate > 0 && !rateText.contains(QLatin1String("Exempted"), Qt::CaseInsensitive)
                 && !rateText.contains(QLatin1String("Non-GST"), Qt::CaseInsensitive);
}

} // namespace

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
    summary.ok = true;
    // Stored and older lines of one product and rate end in one row.
    QHash<QString, int> index;
    while (q.next()) {
        ProductSalesGroup g;
        g.name = q.value(0).toString();
        const int kind = q.value(1).toInt();
        g.qty = q.value(3).toDouble();
        const double total = q.value(4).toDouble();
        if (kind == 0) { // memo line: no tax
            g.net = total;
        } else if (kind == 1) { // stored split
            g.rate = q.value(2).toDouble();
            g.net = q.value(5).toDouble();
            g.tax = q.value(6).toDouble();
            g.gst = g.rate > 0;
        } else {
            g.net = total;
            classByRateText(&g, q.value(2).toString());
        }
        g.gross = g.net + g.tax;
        (g.gst ? summary.gstTotal : summary.nonGstTotal) += g.gross;

        const QString key = g.name + QChar(0) + g.label();
        const auto found = index.constFind(key);
        if (found == index.constEnd()) {
            index.insert(key, summary.groups.size());
            summary.groups.append(g);
        } else {
            ProductSalesGroup &into = summary.groups[*found];
            into.qty += g.qty;
            into.net += g.net;
            into.tax += g.tax;
            into.gross += g.gross;
        }
    }
    return summary;
}
