#include "ledgertotals.h"

#include "documentprefixes.h"
#include "financialyear.h"
#include "keptregistry.h"

#include "core/keptfigures.h"
#include "core/schema.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace {

// One kept table: a row a group of lines, with the group's count, how many
// of its amounts are not whole paise and its sum in paise. Expressions over
// a line are written with %1 before each column: nothing in the fill and the
// check, NEW. or OLD. in the triggers, so a line falls in the same group
// everywhere (a date stored as a BLOB too).
struct KeptKind
{
    int flag;
    QString totals;          // the kept table, and the figure's name
    QString lines;           // the table of lines
    QStringList columns;     // its columns the totals read
    QStringList groups;      // the kept group columns
    QStringList groupOfLine; // each group's expression over a line
    QString amount;          // the amount of a line
    QString counted;         // which lines count (empty: every line)
    QStringList indexes;     // beside the group index and the odd groups' one
    QString groupIndex;      // the group index's name
};

QString ofLine(const QString &expression, const QString &line)
{
    return QString(expression).replace(QStringLiteral("%1"), line);
}

QString paiseOf(const QString &amount)
{
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 100) AS INTEGER)").arg(amount);
}

// An amount more than a millionth of a rupee away from whole paise.
QString oddOf(const QString &amount)
{
    return QStringLiteral("COALESCE(ABS(ROUND(%1, 2) - %1) > 0.000001, 0)").arg(amount);
}

QString listOf(const QStringList &items)
{
    return items.join(QStringLiteral(", "));
}

// The group's columns, then its count, odd lines and paise, from the lines;
// TOTAL keeps an absurd amount from failing the sum.
QString summedLines(const KeptKind &kind)
{
    QStringList groups;
    QStringList places;
    for (const QString &group : kind.groupOfLine) {
        groups << ofLine(group, QString());
        places << QString::number(places.size() + 1);
    }
    const QString amount = ofLine(kind.amount, QString());
    QString sql = QStringLiteral("SELECT %1, COUNT(*), SUM(%2), CAST(TOTAL(%3) AS INTEGER) FROM %4")
                      .arg(listOf(groups), oddOf(amount), paiseOf(amount), kind.lines);
    if (!kind.counted.isEmpty())
        sql += QStringLiteral(" WHERE ") + ofLine(kind.counted, QString());
    return sql + QStringLiteral(" GROUP BY ") + listOf(places);
}

QString groupOrder(const KeptKind &kind)
{
    QStringList places;
    for (int i = 0; i < kind.groups.size(); ++i)
        places << QString::number(i + 1);
    return QStringLiteral(" ORDER BY ") + listOf(places);
}

QString keptColumns(const KeptKind &kind)
{
    return listOf(kind.groups) + QStringLiteral(", lines, odd_lines, paise");
}

// The kept row of the line's group; `line` is NEW or OLD.
QString sameGroup(const KeptKind &kind, const QString &line)
{
    QStringList tests;
    for (int i = 0; i < kind.groups.size(); ++i)
        tests << QStringLiteral("%1 IS %2").arg(kind.groups.at(i), ofLine(kind.groupOfLine.at(i), line));
    return tests.join(QStringLiteral(" AND "));
}

// The line's own count and paise added to its group (its row made when
// there is none) or taken away from it (the row gone with its last line):
// a posting touches one row whatever the age of the book.
QString lineAdded(const KeptKind &kind, const QString &line)
{
    const QString prefix = line + QLatin1Char('.');
    const QString amount = ofLine(kind.amount, prefix);
    const QString counted = kind.counted.isEmpty() ? QString() : ofLine(kind.counted, prefix) + QStringLiteral(" AND ");
    QStringList values;
    for (const QString &group : kind.groupOfLine)
        values << ofLine(group, prefix);
    const QString same = sameGroup(kind, prefix);
    return QStringLiteral("\n  UPDATE %1 SET lines = lines + 1, odd_lines = odd_lines + %2, paise = paise + %3 "
                          "WHERE %4%5;"
                          "\n  INSERT INTO %1 (%6) SELECT %7, 1, %2, %3 WHERE %4NOT EXISTS (SELECT 1 FROM %1 WHERE %5);")
        .arg(kind.totals, oddOf(amount), paiseOf(amount), counted, same, keptColumns(kind), listOf(values));
}

QString lineTakenAway(const KeptKind &kind, const QString &line)
{
    const QString prefix = line + QLatin1Char('.');
    const QString amount = ofLine(kind.amount, prefix);
    const QString counted = kind.counted.isEmpty() ? QString() : ofLine(kind.counted, prefix) + QStringLiteral(" AND ");
    const QString same = sameGroup(kind, prefix);
    return QStringLiteral("\n  UPDATE %1 SET lines = lines - 1, odd_lines = odd_lines - %2, paise = paise - %3 "
                          "WHERE %4%5;"
                          "\n  DELETE FROM %1 WHERE lines <= 0 AND %5;")
        .arg(kind.totals, oddOf(amount), paiseOf(amount), counted, same);
}

KeptFigure figureOf(const KeptKind &kind)
{
    KeptFigure f;
    f.name = kind.totals;
    f.version = 1;
    f.follows = {QStringLiteral("%1(%2)").arg(kind.lines, listOf(kind.columns))};
    // The group columns take no affinity: each holds what its expression gave.
    f.tables = {QStringLiteral("CREATE TABLE %1 (%2, lines INTEGER NOT NULL, odd_lines INTEGER NOT NULL, "
                               "paise INTEGER NOT NULL)")
                    .arg(kind.totals, listOf(kind.groups))};
    f.indexes = QStringList{QStringLiteral("CREATE INDEX %1 ON %2(%3)").arg(kind.groupIndex, kind.totals,
                                                                           listOf(kind.groups)),
                            // Almost always empty: whether a kind holds an odd line is one look.
                            QStringLiteral("CREATE INDEX idx_%1_odd ON %1(odd_lines) WHERE odd_lines > 0")
                                .arg(kind.totals)}
                + kind.indexes;
    f.fill = {QStringLiteral("INSERT INTO %1 (%2) ").arg(kind.totals, keptColumns(kind)) + summedLines(kind)};
    f.triggers = {
        QStringLiteral("CREATE TRIGGER %1_line_added AFTER INSERT ON %2 BEGIN%3\nEND")
            .arg(kind.totals, kind.lines, lineAdded(kind, QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER %1_line_changed AFTER UPDATE OF %2 ON %3 BEGIN%4%5\nEND")
            .arg(kind.totals, listOf(kind.columns), kind.lines, lineTakenAway(kind, QStringLiteral("OLD")),
                 lineAdded(kind, QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER %1_line_removed AFTER DELETE ON %2 BEGIN%3\nEND")
            .arg(kind.totals, kind.lines, lineTakenAway(kind, QStringLiteral("OLD"))),
    };
    f.check = {QStringLiteral("SELECT %1 FROM %2").arg(keptColumns(kind), kind.totals) + groupOrder(kind),
               summedLines(kind) + groupOrder(kind)};
    return f;
}

const QString kMonth = QStringLiteral("month");

// The month totals of the ledgers: month is the first seven characters of
// the date as stored (any form), so text comparisons of dates fall on either
// side of a whole month; gst_invoice is the invoice number's test; a block
// is 256 products by id, its amount their opening stock above 0 at purchase
// price.
QVector<KeptKind> keptKinds()
{
    const QString saleMonth = monthOfSql(QStringLiteral("%1date"));
    return {
        {KeptSales, QStringLiteral("sales_month_totals"), QStringLiteral("sales_ledgers"),
         {QStringLiteral("date"), QStringLiteral("payment_method"), QStringLiteral("invoice_no"),
          QStringLiteral("total_amount")},
         {kMonth, QStringLiteral("payment_method"), QStringLiteral("gst_invoice")},
         {saleMonth, QStringLiteral("%1payment_method"),
          QLatin1Char('(') + invoiceNumberTestSql(QStringLiteral("%1invoice_no")) + QLatin1Char(')')},
         QStringLiteral("%1total_amount"), QString(),
         // The sums by method in method order, without a sort.
         {QStringLiteral("CREATE INDEX idx_sales_month_totals_method ON sales_month_totals(payment_method, paise)")},
         QStringLiteral("idx_sales_month_totals_group")},
        {KeptPurchases, QStringLiteral("purchase_month_totals"), QStringLiteral("purchase_ledgers"),
         {QStringLiteral("date"), QStringLiteral("payment_method"), QStringLiteral("total_amount")},
         {kMonth, QStringLiteral("payment_method")}, {saleMonth, QStringLiteral("%1payment_method")},
         QStringLiteral("%1total_amount"), QString(),
         {QStringLiteral("CREATE INDEX idx_purchase_month_totals_method ON purchase_month_totals(payment_method, "
                         "paise)")},
         QStringLiteral("idx_purchase_month_totals_group")},
        {KeptLogbook, QStringLiteral("logbook_month_totals"), QStringLiteral("business_payments_out"),
         {QStringLiteral("payment_date"), QStringLiteral("category"), QStringLiteral("amount")},
         {kMonth, QStringLiteral("category")},
         {monthOfSql(QStringLiteral("%1payment_date")), QStringLiteral("%1category")}, QStringLiteral("%1amount"),
         QString(), {}, QStringLiteral("idx_logbook_month_totals_group")},
        {KeptExpenseVouchers, QStringLiteral("expense_month_totals"), QStringLiteral("office_expenditures"),
         {QStringLiteral("date"), QStringLiteral("amount")}, {kMonth}, {saleMonth}, QStringLiteral("%1amount"),
         QString(), {}, QStringLiteral("idx_expense_month_totals_group")},
        {KeptStockValue, QStringLiteral("stock_value_blocks"), QStringLiteral("product_master"),
         {QStringLiteral("id"), QStringLiteral("opening_stock"), QStringLiteral("purchase_price")},
         {QStringLiteral("block")}, {QStringLiteral("%1id >> 8")},
         QStringLiteral("CASE WHEN %1opening_stock > 0 THEN %1opening_stock * %1purchase_price END"), QString(), {},
         QStringLiteral("idx_stock_value_blocks_block")},
    };
}

// The cash flow's sums by size (magnitude), one group a month and each
// column the register's count and cards tell apart.
KeptKind flowKind(int flag, const QString &totals, const QString &lines, const QString &date,
                  const QStringList &groups, const QString &amount, const QString &counted = QString())
{
    KeptKind kind{flag, totals, lines, groups, groups, {}, QStringLiteral("ABS(%1") + amount + QLatin1Char(')'),
                  counted, {}, QStringLiteral("idx_") + totals + QStringLiteral("_group")};
    kind.columns << date << amount;
    for (const QString &group : groups)
        kind.groupOfLine << QStringLiteral("%1") + group;
    kind.groups << kMonth;
    kind.groupOfLine << monthOfSql(QStringLiteral("%1") + date);
    return kind;
}

QVector<KeptKind> flowKinds()
{
    return {flowKind(FlowSales, QStringLiteral("sales_flow_totals"), QStringLiteral("sales_ledgers"),
                     QStringLiteral("date"), {QStringLiteral("payment_method")}, QStringLiteral("total_amount")),
            flowKind(FlowPurchases, QStringLiteral("purchase_flow_totals"), QStringLiteral("purchase_ledgers"),
                     QStringLiteral("date"), {QStringLiteral("payment_method")}, QStringLiteral("total_amount")),
            flowKind(FlowLogbook, QStringLiteral("logbook_flow_totals"), QStringLiteral("business_payments_out"),
                     QStringLiteral("payment_date"), {QStringLiteral("payment_mode"), QStringLiteral("category")},
                     QStringLiteral("amount")),
            flowKind(FlowExpenseVouchers, QStringLiteral("expense_flow_totals"),
                     QStringLiteral("office_expenditures"), QStringLiteral("date"),
                     {QStringLiteral("payment_source")}, QStringLiteral("amount")),
            // Only released salaries moved money.
            flowKind(FlowSalaries, QStringLiteral("salary_flow_totals"), QStringLiteral("staff_salary_vouchers"),
                     QStringLiteral("processed_date"), {}, QStringLiteral("net_paid"),
                     QStringLiteral("%1processed_date IS NOT NULL AND TRIM(%1processed_date) != ''"))};
}

// Of the kinds, those compared with their lines in this run and without an
// amount that is not whole paise. Each is asked whether it is ready before
// any of them is read: a figure made anew cannot drop its table under a
// statement still reading.
int readableKinds(const QSqlDatabase &db, const QVector<KeptKind> &kinds, bool oddFree)
{
    int readable = 0;
    for (const KeptKind &kind : kinds) {
        if (KeptFigures::ready(kind.totals))
            readable |= kind.flag;
    }
    if (!oddFree)
        return readable;
    for (const KeptKind &kind : kinds) {
        if (!(readable & kind.flag))
            continue;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE odd_lines > 0)").arg(kind.totals))
            || !q.next() || q.value(0).toBool())
            readable &= ~kind.flag;
    }
    return readable;
}

} // namespace

int keptLedgerTotals(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return 0;
    return readableKinds(db, keptKinds(), false);
}

int ledgerTotalsToRead(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return 0;
    return readableKinds(db, keptKinds(), true);
}

int ledgerTotalsForFigures(const QSqlDatabase &db, int kinds)
{
    return ledgerTotalsForFigureGroups(db, {kinds}).constFirst();
}

QList<int> ledgerTotalsForFigureGroups(const QSqlDatabase &db, const QList<int> &groups)
{
    const int readable = ledgerTotalsToRead(db);
    const QVector<KeptKind> kinds = keptKinds();
    QList<int> masks;
    for (int wanted : groups) {
        for (const KeptKind &kind : kinds) {
            if (!(wanted & kind.flag) || (readable & kind.flag))
                continue;
            if (tableHoldsRows(db, kind.lines)) {
                wanted = 0;
                break;
            }
            wanted &= ~kind.flag;
        }
        masks << wanted;
    }
    return masks;
}

bool cashFlowTotalsToRead(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return false;
    const QVector<KeptKind> kinds = flowKinds();
    const int readable = readableKinds(db, kinds, true);
    for (const KeptKind &kind : kinds) {
        if (!(readable & kind.flag) && tableHoldsRows(db, kind.lines))
            return false;
    }
    return true;
}

bool tableHoldsRows(const QSqlDatabase &db, const QString &table)
{
    if (!tableExists(db, table))
        return false;
    QSqlQuery q(db);
    // A table that cannot be read counts as holding rows: its kept sums are not trusted.
    return !q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table)) || !q.next() || q.value(0).toBool();
}

QString keptOddLinesIndexSql(const QString &keptTable)
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_odd ON %1(odd_lines) WHERE odd_lines > 0").arg(keptTable);
}

QList<KeptFigure> ledgerTotalFigures()
{
    QList<KeptFigure> figures;
    for (const QVector<KeptKind> &kinds : {keptKinds(), flowKinds()}) {
        for (const KeptKind &kind : kinds)
            figures << figureOf(kind);
    }
    return figures;
}
