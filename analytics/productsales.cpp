#include "productsales.h"

#include "books/money.h"
#include "core/keptfigures.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// The lines summed by their stored columns (name, HSN, line rate) and by
// whether they store their split, in the order of the index below, so
// nothing is sorted. Each row comes with its kind (0 memo lines, 1 a stored
// split, 2 older lines) and the rate that kind goes by: the line rate, or for
// older lines one product rate per row: never one lookup per line. %1 split
// test, %2 line rate, %3 taxable, %4 gst, %5 product rate of a row, %6 the
// grouping beyond name and HSN.
const QString kProductSalesSql = QStringLiteral(R"(
SELECT g.product_name, g.kind, CASE g.kind WHEN 1 THEN g.line_rate WHEN 2 THEN %5 END AS rate,
       g.qty, g.total, g.taxable, g.gst
FROM (SELECT i.product_name, CASE WHEN i.hsn = 'Non-GST' THEN 0 WHEN %1 THEN 1 ELSE 2 END AS kind,
             %2 AS line_rate, SUM(i.qty) AS qty, SUM(i.total_amount) AS total, SUM(%3) AS taxable,
             SUM(%4) AS gst
      FROM invoice_items_history i
      GROUP BY i.product_name, i.hsn%6) g
)");
const QString kSplitTest = QStringLiteral(
    R"((COALESCE(i.taxable_amount,0) <> 0 OR COALESCE(i.gst_amount,0) <> 0))");
// One product per name (the latest), so a name held twice never counts twice.
const QString kProductRates = QStringLiteral(
    R"((SELECT p.gst_rate FROM product_master p WHERE p.product_name = g.product_name ORDER BY p.id DESC LIMIT 1))");
const QString kNoProducts = QStringLiteral(R"(NULL)");

// The same rows from the kept totals: one row per group of the statement
// above, in its order, from the totals' own index. A group holding a line of
// a fraction of a paisa or of a unit has its lines summed as above. %1
// product rate of a row, %2 a condition.
const QString kKeptTotalsSql = QStringLiteral(R"(
SELECT g.product_name, CASE WHEN g.hsn = 'Non-GST' THEN 0 WHEN g.split THEN 1 ELSE 2 END AS kind,
       CASE WHEN g.hsn = 'Non-GST' THEN NULL WHEN g.split THEN g.gst_rate ELSE %1 END AS rate,
       CASE WHEN g.odd_qty = 0 THEN g.qty ELSE (SELECT SUM(i.qty) FROM invoice_items_history i WHERE %3) END,
       CASE WHEN g.odd_lines = 0 THEN g.total_paise / 100.0
            ELSE (SELECT SUM(i.total_amount) FROM invoice_items_history i WHERE %3) END,
       CASE WHEN g.odd_lines = 0 THEN g.taxable_paise / 100.0
            ELSE (SELECT SUM(i.taxable_amount) FROM invoice_items_history i WHERE %3) END,
       CASE WHEN g.odd_lines = 0 THEN g.gst_paise / 100.0
            ELSE (SELECT SUM(i.gst_amount) FROM invoice_items_history i WHERE %3) END
FROM product_sales_totals g%2
ORDER BY g.product_name, g.hsn, g.gst_rate, g.split
)");
// The lines of the group g.
const QString kLinesOfGroup = QStringLiteral(
    R"(i.product_name IS g.product_name AND i.hsn IS g.hsn AND i.gst_rate IS g.gst_rate AND (COALESCE(i.taxable_amount,0) <> 0 OR COALESCE(i.gst_amount,0) <> 0) = g.split)");

// The kept totals' figure: the summary's groups of sales lines, kept by the
// file itself whatever writes a line.
const QString kTotalsFigure = QStringLiteral("product_sales_totals");

bool hasStoredSplit()
{
    const QString table = QStringLiteral("invoice_items_history");
    return columnExists(table, QStringLiteral("taxable_amount")) && columnExists(table, QStringLiteral("gst_amount"))
           && columnExists(table, QStringLiteral("gst_rate"));
}

// Whether the summary may read the kept totals: compared with the lines in
// this run and nothing written elsewhere since.
bool totalsReady()
{
    return hasStoredSplit() && KeptFigures::ready(kTotalsFigure);
}

bool runAll(QSqlQuery &q, const QStringList &statements)
{
    for (const QString &sql : statements) {
        if (!q.exec(sql)) {
            qDebug() << "Product sales rows error:" << q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

QString productSalesSql()
{
    const bool split = hasStoredSplit();
    const bool products = tableExists(appDatabase(), QStringLiteral("product_master"));
    if (split && totalsReady())
        return kKeptTotalsSql.arg(products ? kProductRates : kNoProducts, QString(), kLinesOfGroup);
    return kProductSalesSql.arg(split ? kSplitTest : QStringLiteral("0"),
                                split ? QStringLiteral("i.gst_rate") : QStringLiteral("NULL"),
                                split ? QStringLiteral("i.taxable_amount") : QStringLiteral("0"),
                                split ? QStringLiteral("i.gst_amount") : QStringLiteral("0"),
                                products ? kProductRates : kNoProducts,
                                split ? QStringLiteral(", i.gst_rate, ") + kSplitTest : QString());
}

QByteArray nameOrderBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size() * 2);
    for (const QChar c : name) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xff));
    }
    return bytes;
}

bool productSalesTotalsKept()
{
    return databaseAvailable() && totalsReady();
}

QString keptQuantitiesSql()
{
    const QSqlDatabase db = appDatabase();
    if (!totalsReady())
        return QString();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM product_sales_totals WHERE odd_qty <> 0)"))
        || !q.next() || q.value(0).toBool())
        return QString();
    return QStringLiteral("SELECT product_name, COALESCE(SUM(qty),0) FROM product_sales_totals "
                          "WHERE product_name IS NOT NULL GROUP BY product_name");
}

namespace {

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

// An older line: the product's rate, tax added on top. The few rate texts of
// a book are each read once.
void classByRateText(ProductSalesGroup *group, const QString &rateText, QHash<QString, RateReading> *readings)
{
    auto found = readings->constFind(rateText);
    if (found == readings->constEnd())
        found = readings->insert(rateText, readRateText(rateText));
    group->rate = found->rate;
    group->tax = group->rate > 0 ? group->rate / 100.0 * group->net : 0.0;
    group->gst = found->gst;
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

namespace {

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
    QVariant rate;
    double qty = 0;
    double total = 0; // the lines' stored totals: the order of the rows
    double taxable = 0;
    double gst = 0;
    int nextOfName = -1;
    QVariant key; // the name as first stored
    int sub = 0;  // its place among its name's partial groups
};

// A product's first partial group and first row, by the index of its name.
struct NameChains
{
    int firstPartial = -1;
    int firstRow = -1;
};

} // namespace

namespace {

// Where a listed row first stood: the lead group's total and its first
// stored name and place among its name's groups. Rows listed by these, the
// highest total first, stand as the summary lists them.
struct RowLead
{
    double total = 0;
    QVariant key;
    int sub = 0;
};

// The rows of the groups q reads (the summary's statement, in its order),
// each to the paisa, with their paise added per kind. leads, when given,
// gets each row's lead.
void groupSales(QSqlQuery &q, QVector<ProductSalesGroup> *groups, QVector<RowLead> *leads, qint64 *gstPaise,
                qint64 *nonGstPaise)
{
    // The rows come a product at a time, so a name is looked up only where
    // it changes.
    QVector<QString> names;
    QVector<NameChains> chains;
    QHash<QString, int> nameIndex;
    QVector<PartialGroup> partials;
    QVector<int> partialsOfName;
    int name = -1;
    while (q.next()) {
        const QVariant rowKey = q.value(0);
        const QString rowName = rowKey.toString();
        if (name < 0 || rowName != names.at(name)) {
            auto found = nameIndex.constFind(rowName);
            if (found == nameIndex.constEnd()) {
                found = nameIndex.insert(rowName, int(names.size()));
                names.append(rowName);
                chains.append(NameChains());
                partialsOfName.append(0);
            }
            name = *found;
        }
        const int kind = q.value(1).toInt();
        int rateType = 0;
        quint64 rateBits = 0;
        QString rateText;
        QVariant rate;
        if (kind != 0) { // memo lines: no tax, whatever they store
            rate = q.value(2);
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
        }
        int *link = &chains[name].firstPartial;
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
            added.rate = rate;
            added.key = rowKey;
            added.sub = partialsOfName[name]++;
            partials.append(added);
        }
        PartialGroup &p = partials[at];
        p.qty += q.value(3).toDouble();
        p.total += q.value(4).toDouble();
        if (kind == 1) {
            p.taxable += q.value(5).toDouble();
            p.gst += q.value(6).toDouble();
        }
    }
    // Highest line total first, as the rows are listed until the user sorts;
    // totals are compared in paise, so a sum's last bits never reorder rows
    // of one total.
    QVector<qint64> totalPaise(partials.size());
    for (qsizetype i = 0; i < partials.size(); ++i)
        totalPaise[i] = toPaise(partials.at(i).total);
    QVector<int> order(partials.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&totalPaise](int a, int b) { return totalPaise.at(a) > totalPaise.at(b); });

    // Stored and older lines of one product and rate end in one row: one
    // row per name and label, the label being its rate as written ("GST
    // (%1%)" with six digits).
    QVector<int> rowNext; // the next row of the same name
    QVector<int> rowWritten; // the written rate's index, -1 for Non-GST
    QHash<QString, RateReading> readings;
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
            g.rate = p.rate.toDouble();
            g.net = p.taxable;
            g.tax = p.gst;
            g.gst = g.rate > 0;
        } else {
            g.net = p.total;
            classByRateText(&g, p.rate.toString(), &readings);
        }
        g.gross = g.net + g.tax;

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
        int *link = &chains[p.name].firstRow;
        while (*link >= 0 && rowWritten.at(*link) != written)
            link = &rowNext[*link];
        if (*link < 0) {
            *link = int(groups->size()); // before rowNext grows
            groups->append(g);
            rowNext.append(-1);
            rowWritten.append(written);
            if (leads)
                leads->append({totalPaise.at(at) / 100.0, p.key, p.sub});
        } else {
            ProductSalesGroup &into = (*groups)[*link];
            into.qty += g.qty;
            into.net += g.net;
            into.tax += g.tax;
            into.gross += g.gross;
        }
    }
    // Each row as shown, to the paisa: its gross is its net and tax, and
    // the two totals are the rows' gross added in paise.
    for (ProductSalesGroup &g : *groups) {
        const qint64 net = toPaise(g.net);
        const qint64 tax = toPaise(g.tax);
        g.net = net / 100.0;
        g.tax = tax / 100.0;
        g.gross = (net + tax) / 100.0;
        (g.gst ? *gstPaise : *nonGstPaise) += net + tax;
    }
}

} // namespace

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
    qint64 gstPaise = 0;
    qint64 nonGstPaise = 0;
    groupSales(q, &summary.groups, nullptr, &gstPaise, &nonGstPaise);
    summary.gstTotal = gstPaise / 100.0;
    summary.nonGstTotal = nonGstPaise / 100.0;
    return summary;
}

namespace {

// The rows the page lists and their cards, kept by the file (the figure
// product_sales_rows of the book's kept figures): a name whose lines or
// product change is noted as stale, and its rows are made again from its
// kept totals at the next visit.
const QString kRowsFigure = QStringLiteral("product_sales_rows");
const QString kInsertRowSql = QStringLiteral(
    R"(INSERT INTO product_sales_rows (name, name_order, gst, label, rate, qty, net, tax, gross, gross_paise, lead_total, lead_key, lead_sub) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))");
// A stale list this long has every row made again (a fresh figure notes
// every name).
constexpr int kWholeRemake = 2048;

// The kept totals' statement, this file's way.
QString keptTotalsSql(const QString &condition)
{
    const bool products = tableExists(appDatabase(), QStringLiteral("product_master"));
    return kKeptTotalsSql.arg(products ? kProductRates : kNoProducts, condition, kLinesOfGroup);
}

// Groups read by q made into rows and written to the kept rows.
bool writeRows(QSqlQuery &read, QSqlQuery &insert)
{
    QVector<ProductSalesGroup> groups;
    QVector<RowLead> leads;
    qint64 gstPaise = 0;
    qint64 nonGstPaise = 0;
    groupSales(read, &groups, &leads, &gstPaise, &nonGstPaise);
    if (read.lastError().isValid())
        return false;
    for (int i = 0; i < groups.size(); ++i) {
        const ProductSalesGroup &g = groups.at(i);
        const RowLead &lead = leads.at(i);
        insert.addBindValue(g.name);
        insert.addBindValue(nameOrderBytes(g.name));
        insert.addBindValue(g.gst ? 1 : 0);
        insert.addBindValue(g.label());
        insert.addBindValue(g.rate);
        insert.addBindValue(g.qty);
        insert.addBindValue(g.net);
        insert.addBindValue(g.tax);
        insert.addBindValue(g.gross);
        insert.addBindValue(toPaise(g.net) + toPaise(g.tax));
        insert.addBindValue(lead.total);
        insert.addBindValue(lead.key);
        insert.addBindValue(lead.sub);
        if (!insert.exec()) {
            qDebug() << "Product sales rows error:" << insert.lastError().text();
            return false;
        }
    }
    return true;
}

// Every row made again from the whole kept totals, in the caller's
// transaction.
bool remakeAllRows(QSqlDatabase db)
{
    QSqlQuery q(db);
    QSqlQuery read(db);
    read.setForwardOnly(true);
    QSqlQuery insert(db);
    return runAll(q, {QStringLiteral("DELETE FROM product_sales_rows")}) && read.exec(keptTotalsSql(QString()))
           && insert.prepare(kInsertRowSql) && writeRows(read, insert);
}

// The rows of each stale name made again from its totals, in the caller's
// transaction.
bool remakeRowsOf(QSqlDatabase db, const QSet<QString> &names)
{
    QSqlQuery remove(db);
    QSqlQuery named(db);
    named.setForwardOnly(true);
    // The summary reads a name kept as nothing as an empty one.
    QSqlQuery unnamed(db);
    unnamed.setForwardOnly(true);
    QSqlQuery insert(db);
    if (!remove.prepare(QStringLiteral("DELETE FROM product_sales_rows WHERE name = ?"))
        || !named.prepare(keptTotalsSql(QStringLiteral("\nWHERE g.product_name = ?")))
        || !unnamed.prepare(keptTotalsSql(QStringLiteral("\nWHERE g.product_name IS NULL OR g.product_name = ''")))
        || !insert.prepare(kInsertRowSql))
        return false;
    for (const QString &name : names) {
        QSqlQuery &read = name.isEmpty() ? unnamed : named;
        remove.addBindValue(name);
        if (!name.isEmpty())
            read.addBindValue(name);
        if (!remove.exec() || !read.exec() || !writeRows(read, insert))
            return false;
        read.finish();
    }
    return true;
}

const char *sortColumn(ProductSalesField field)
{
    switch (field) {
    case ProductSalesField::Scope:
        return "label";
    case ProductSalesField::Name:
        return "name_order";
    case ProductSalesField::Qty:
        return "qty";
    case ProductSalesField::Net:
        return "net";
    case ProductSalesField::Tax:
        return "tax";
    case ProductSalesField::Gross:
        return "gross";
    }
    return "label";
}

} // namespace

bool refreshKeptProductRows()
{
    QSqlDatabase db = appDatabase();
    if (!databaseAvailable() || !totalsReady() || !KeptFigures::ready(kRowsFigure))
        return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM product_sales_rows_stale)")) || !q.next())
        return false;
    if (!q.value(0).toBool())
        return true;
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Product sales rows"));
    if (!transaction.begun())
        return false;
    if (!q.exec(QStringLiteral("SELECT DISTINCT product_name, typeof(product_name) FROM product_sales_rows_stale")))
        return false;
    QSet<QString> names;
    while (q.next()) {
        const QString type = q.value(1).toString();
        // Rows of a name kept other than as text cannot be found by its
        // text: the summary lists the rows while such a name is stale.
        if (type != QLatin1String("text") && type != QLatin1String("null"))
            return false;
        names.insert(q.value(0).toString());
    }
    if (q.lastError().isValid())
        return false;
    if (names.size() > kWholeRemake) {
        if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM product_sales_totals "
                                   "WHERE typeof(product_name) NOT IN ('text', 'null'))"))
            || !q.next() || q.value(0).toBool())
            return false;
        if (!remakeAllRows(db))
            return false;
    } else if (!remakeRowsOf(db, names)) {
        return false;
    }
    if (!q.exec(QStringLiteral("DELETE FROM product_sales_rows_stale")))
        return false;
    return transaction.commit();
}

QString keptProductRowsSql(const QList<ProductSalesSortKey> &keys, int scope)
{
    QStringList order;
    for (const ProductSalesSortKey &key : keys)
        order << QLatin1String(sortColumn(key.field)) + (key.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    // Rows equal under every sorted column stand as the summary lists them.
    order << QStringLiteral("lead_total DESC, lead_key, lead_sub");
    const QString where = scope == AllScopes ? QString()
                          : scope == GstScope ? QStringLiteral(" WHERE gst = 1")
                                              : QStringLiteral(" WHERE gst = 0");
    return QStringLiteral("SELECT name, gst, rate, qty, net, tax, gross FROM product_sales_rows%1 ORDER BY %2 "
                          "LIMIT ? OFFSET ?")
        .arg(where, order.join(QStringLiteral(", ")));
}

bool readKeptProductRows(const QList<ProductSalesSortKey> &keys, int scope, int offset, int count,
                         QVector<ProductSalesGroup> *rows)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(keptProductRowsSql(keys, scope))) {
        qWarning() << "ProductWiseReport SQL Error:" << q.lastError().text();
        return false;
    }
    q.addBindValue(count);
    q.addBindValue(offset);
    if (!q.exec()) {
        qWarning() << "ProductWiseReport SQL Error:" << q.lastError().text();
        return false;
    }
    while (q.next()) {
        ProductSalesGroup g;
        g.name = q.value(0).toString();
        g.gst = q.value(1).toInt() != 0;
        g.rate = q.value(2).toDouble();
        g.qty = q.value(3).toDouble();
        g.net = q.value(4).toDouble();
        g.tax = q.value(5).toDouble();
        g.gross = q.value(6).toDouble();
        rows->append(g);
    }
    return !q.lastError().isValid();
}

bool readKeptProductCards(double *gstTotal, double *nonGstTotal)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT gst, gross_paise FROM product_sales_cards WHERE rows > 0 ORDER BY gst")))
        return false;
    qint64 paise[2] = {0, 0};
    while (q.next())
        paise[q.value(0).toInt() != 0 ? 1 : 0] = q.value(1).toLongLong();
    *gstTotal = paise[1] / 100.0;
    *nonGstTotal = paise[0] / 100.0;
    return !q.lastError().isValid();
}
