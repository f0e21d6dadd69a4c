#include "keptcashflow.h"
#include "keptregistry.h"

#include "books/paymentmethods.h"
#include "core/schema.h"

namespace {

// A kind of movement as the register lists it: its rows and the raw values
// the register reads (c0 date, c1 description or document number, c2 type,
// c3 amount, c4 mode), with the columns the kind reads.
struct KeptSource
{
    int kind;
    const char *table;
    const char *follows;
    const char *columns[5];
    const char *where; // %1: the credit test of the method, where it has one
    const char *modeColumn; // null when the mode is fixed
};

// In the register's order of kinds.
const KeptSource kSources[] = {
    {0, "sales_ledgers", "sales_ledgers(date, invoice_no, total_amount, payment_method)",
     {"date", "invoice_no", "'Sales'", "COALESCE(total_amount, 0)", "COALESCE(payment_method, '')"},
     "payment_method IS NOT NULL AND TRIM(payment_method) != '' AND NOT %1", "payment_method"},
    {1, "purchase_ledgers", "purchase_ledgers(date, invoice_no, total_amount, payment_method)",
     {"date", "invoice_no", "'Purchases'", "COALESCE(total_amount, 0)", "COALESCE(payment_method, '')"},
     "payment_method IS NOT NULL AND TRIM(payment_method) != '' AND NOT %1", "payment_method"},
    {2, "business_payments_out", "business_payments_out(payment_date, party_or_head, category, amount, payment_mode)",
     {"payment_date", "COALESCE(party_or_head, 'Business Receipt')", "COALESCE(category, 'Receipt')",
      "COALESCE(amount, 0)", "COALESCE(payment_mode, '')"},
     "category LIKE '%Receipt%' OR category LIKE '%Inward%'", "payment_mode"},
    {3, "business_payments_out", "business_payments_out(payment_date, party_or_head, category, amount, payment_mode)",
     {"payment_date", "COALESCE(party_or_head, 'Business Payment')", "COALESCE(category, 'Payment')",
      "COALESCE(amount, 0)", "COALESCE(payment_mode, '')"},
     "category NOT LIKE '%Receipt%' AND category NOT LIKE '%Inward%'", "payment_mode"},
    {4, "office_expenditures", "office_expenditures(date, expense_name, category, amount, payment_source)",
     {"date", "'Expense: ' || COALESCE(expense_name, 'Office Expense')", "COALESCE(category, 'Expense')",
      "COALESCE(amount, 0)", "COALESCE(payment_source, '')"},
     "1", "payment_source"},
    {5, "staff_salary_vouchers", "staff_salary_vouchers(processed_date, net_paid)",
     {"processed_date", "'Staff Monthly Salary'", "'Payroll'", "COALESCE(net_paid, 0)",
      "'Bank Current Account / UPI'"},
     "processed_date IS NOT NULL AND TRIM(processed_date) != ''", nullptr},
};

const char kTable[] = "CREATE TABLE cash_flow_rows (kind, src, date, description, type, inflow, outflow, mode, "
                      "cash, PRIMARY KEY (kind, src)) WITHOUT ROWID";

// The amount as a sort key in whole paise; an amount that is not whole
// paise keeps its fraction (still in paise), and one that is not a number
// stays as stored, above every number as the rows sort it.
QString flowKey(const QString &amount)
{
    return QStringLiteral("CASE WHEN typeof(%1) NOT IN ('integer', 'real') THEN %1 "
                          "WHEN ABS(ROUND(%1, 2) - %1) > 0.000001 THEN %1 * 100 "
                          "ELSE CAST(ROUND(%1 * 100) AS INTEGER) END")
        .arg(amount);
}

QString whereOf(const KeptSource &s)
{
    const QString where = QString::fromLatin1(s.where);
    return s.modeColumn && where.contains(QLatin1String("%1"))
               ? where.arg(QLatin1Char('(') + creditTestSql(QLatin1String(s.modeColumn)) + QLatin1Char(')'))
               : where;
}

// The kind's cash test of its mode.
QString cashOf(const KeptSource &s)
{
    return s.modeColumn ? cashTestSql(QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(s.modeColumn)))
                        : QStringLiteral("0");
}

// The kind's rows as the register selects them, under `condition`.
QString rowsOf(const KeptSource &s, const QString &condition)
{
    QStringList columns;
    int i = 0;
    for (const char *c : s.columns)
        columns << QString::fromLatin1(c) + QStringLiteral(" AS c") + QString::number(i++);
    return QStringLiteral("SELECT %1, rowid AS src, %2 AS cash FROM %3 WHERE (%4)%5")
        .arg(columns.join(QStringLiteral(", ")), cashOf(s), QLatin1String(s.table), whereOf(s), condition);
}

// The description's sort value over a kind's raw description, as the page
// compares its cells.
QString descriptionOf(int kind, const QString &raw)
{
    if (kind == 0)
        return QStringLiteral("CASE WHEN %1 IS NULL THEN '' ELSE 'Sales Revenue (Inv: ' || %1 || ')' END").arg(raw);
    if (kind == 1)
        return QStringLiteral("CASE WHEN %1 IS NULL THEN '' ELSE 'Purchase Bill (Inv: ' || %1 || ')' END").arg(raw);
    return QStringLiteral("TRIM(%1)").arg(raw);
}

// The kept columns date, description, type, inflow, outflow and mode over
// the kind's raw values (raw.at(0) the date, and so on).
QStringList keptValueList(const KeptSource &s, const QStringList &raw)
{
    // The other side of the movement is 0, stored in no bytes.
    const QString amount = flowKey(raw.at(3));
    const bool in = s.kind == 0 || s.kind == 2;
    return {raw.at(0), descriptionOf(s.kind, raw.at(1)), QStringLiteral("TRIM(%1)").arg(raw.at(2)),
            in ? amount : QStringLiteral("0"), in ? QStringLiteral("0") : amount,
            QStringLiteral("CASE WHEN TRIM(%1) = '' THEN 'Not Specified' ELSE TRIM(%1) END").arg(raw.at(4))};
}

const char *const kValueColumns[] = {"date", "description", "type", "inflow", "outflow", "mode"};

// The kind's kept rows as its movements give them, in the table's columns.
QString keptValuesOf(const KeptSource &s, const QString &condition)
{
    const QStringList values = keptValueList(s, {QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2"),
                                                 QStringLiteral("c3"), QStringLiteral("c4")});
    QString sql = QStringLiteral("SELECT %1 AS kind, src").arg(s.kind);
    for (int i = 0; i < values.size(); ++i)
        sql += QStringLiteral(", %1 AS %2").arg(values.at(i), QLatin1String(kValueColumns[i]));
    return sql + QStringLiteral(", cash FROM (%1)").arg(rowsOf(s, condition));
}

QString keptRowsOf(const KeptSource &s, const QString &condition)
{
    return QStringLiteral("INSERT OR REPLACE INTO cash_flow_rows ") + keptValuesOf(s, condition);
}

// 1 where the kept row k of the kind is not the row its movement gives: its
// date, sort values or cash test changed, or its movement gone or not of
// the kind. One look by rowid a kept row, the values read from the
// movement's own columns.
QString keptRowApart(const KeptSource &s)
{
    QStringList raw;
    for (const char *c : s.columns)
        raw << QLatin1Char('(') + QString::fromLatin1(c) + QLatin1Char(')');
    const QStringList values = keptValueList(s, raw);
    QString same = QStringLiteral("(%1) IS k.cash").arg(cashOf(s));
    for (int i = 0; i < values.size(); ++i)
        same += QStringLiteral(" AND %1 IS k.%2").arg(values.at(i), QLatin1String(kValueColumns[i]));
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE rowid = k.src AND (%2) AND %3)")
        .arg(QLatin1String(s.table), whereOf(s), same);
}

// The tables of movements the open book has (all of them while none is open).
QStringList sourceTables()
{
    const QSqlDatabase db = appDatabase();
    const bool read = db.isValid() && db.isOpen();
    QStringList tables;
    for (const KeptSource &s : kSources) {
        const QString table = QString::fromLatin1(s.table);
        if (!tables.contains(table) && (!read || tableExists(db, table)))
            tables << table;
    }
    return tables;
}

} // namespace

QString cashFlowKeptSortSql(int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("date");
    case 1:
        return QStringLiteral("description");
    case 2:
        return QStringLiteral("type");
    case 3:
        return QStringLiteral("inflow");
    case 4:
        return QStringLiteral("outflow");
    default:
        return QStringLiteral("mode");
    }
}

QStringList cashFlowKeptSources()
{
    QStringList tables;
    if (const KeptFigure *figure = KeptFigures::find(kCashFlowRowsFigure)) {
        for (const QString &follow : figure->follows)
            tables << follow.section(QLatin1Char('('), 0, 0);
    }
    return tables;
}

QList<KeptFigure> cashFlowFigures()
{
    KeptFigure f;
    f.name = kCashFlowRowsFigure;
    f.version = 2;
    f.tables << QString::fromLatin1(kTable);
    // A column's index in the order a first sort by it reads: its value,
    // then the register's order (latest date, kind, newest record). Each
    // serves both ways: the description and the amounts, a few rows to a
    // value (but for the other side's nothing, read as a whole once far
    // down the list), sorted value by value; the type and the mode, a few
    // values each, read value by value.
    const QString ties = QStringLiteral(", date DESC, kind, src DESC)");
    const struct
    {
        const char *name;
        QString key;
    } indexes[] = {
        {"description", QStringLiteral("description")},
        {"type", QStringLiteral("type")},
        {"inflow", QStringLiteral("inflow")},
        {"outflow", QStringLiteral("outflow")},
        {"mode", QStringLiteral("mode")},
    };
    for (const auto &index : indexes)
        f.indexes << QStringLiteral("CREATE INDEX idx_cash_flow_rows_%1 ON cash_flow_rows(%2%3")
                         .arg(QLatin1String(index.name), index.key, ties);

    // Only the tables of movements the book has: a page makes its table at
    // its first visit, and the next start keeps its rows too.
    const QStringList tables = sourceTables();
    QStringList apart;
    QStringList rowArms;
    for (const KeptSource &s : kSources) {
        const QString table = QString::fromLatin1(s.table);
        if (!tables.contains(table))
            continue;
        if (!f.follows.contains(QString::fromLatin1(s.follows)))
            f.follows << QString::fromLatin1(s.follows);
        f.fill << keptRowsOf(s, QString());
        apart << QStringLiteral(" WHEN %1 THEN %2").arg(QString::number(s.kind), keptRowApart(s));
        const QString paise = QStringLiteral("SUM(CAST(ROUND(%1) AS INTEGER))").arg(flowKey(QStringLiteral("c3")));
        const bool in = s.kind == 0 || s.kind == 2;
        rowArms << QStringLiteral("SELECT %1, typeof(c0), COUNT(*), %2, %3 FROM (%4) GROUP BY typeof(c0)")
                       .arg(QString::number(s.kind), in ? paise : QStringLiteral("0"), in ? QStringLiteral("0") : paise,
                            rowsOf(s, QString()));
    }
    // Each table's rows kept by its own triggers, inside the writer's
    // transaction: a row's own kinds found by its key, never a sum.
    for (const QString &table : tables) {
        QStringList kinds;
        QString added;
        for (const KeptSource &s : kSources) {
            if (table != QLatin1String(s.table))
                continue;
            kinds << QString::number(s.kind);
            added += QStringLiteral("\n  ") + keptRowsOf(s, QStringLiteral(" AND rowid = NEW.rowid")) + QLatin1Char(';');
        }
        // `+` leaves the rowid without the integer affinity that would stop
        // the key's second column being used.
        const QString removed = QStringLiteral("\n  DELETE FROM cash_flow_rows WHERE kind IN (%1) AND src = +OLD.rowid;")
                                    .arg(kinds.join(QStringLiteral(", ")));
        const QString base = QStringLiteral("cash_flow_rows_") + table;
        f.triggers << QStringLiteral("CREATE TRIGGER %1_added AFTER INSERT ON %2 BEGIN%3\nEND").arg(base, table, added)
                   << QStringLiteral("CREATE TRIGGER %1_changed AFTER UPDATE ON %2 BEGIN%3%4\nEND")
                          .arg(base, table, removed, added)
                   << QStringLiteral("CREATE TRIGGER %1_removed AFTER DELETE ON %2 BEGIN%3\nEND").arg(base, table, removed);
    }
    // Per kind and kind of date value: the rows and their sum in paise,
    // and on the kept side the rows not as their movements give them (none
    // as the movements see it): the register shows every column's order,
    // the cash filter and the movement a row stands for.
    f.check.kept = QStringLiteral("SELECT kind, typeof(date), COUNT(*), SUM(CAST(ROUND(inflow) AS INTEGER)), "
                                  "SUM(CAST(ROUND(outflow) AS INTEGER)), SUM(CASE kind%1 ELSE 1 END) "
                                  "FROM cash_flow_rows k GROUP BY kind, typeof(date) ORDER BY 1, 2")
                       .arg(apart.join(QString()));
    f.check.rows = QStringLiteral("SELECT *, 0 FROM (%1) ORDER BY 1, 2").arg(rowArms.join(QStringLiteral(" UNION ALL ")));
    return {f};
}
