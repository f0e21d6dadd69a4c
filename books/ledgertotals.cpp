#include "ledgertotals.h"

#include "keptregistry.h"

#include "core/schema.h"
#include "core/transaction.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace {

struct KeptKind
{
    int flag;
    QString lines;          // the table of lines
    QStringList columns;    // its columns the totals read
    QString totals;         // the kept table
    QString tableSql;
    QString indexSql;
    QString fillSql;
    QString regroupSql;     // one group summed again; %1 is NEW or OLD
    QString changedColumns; // an update of any other column leaves the totals
    QString dateIndexSql;   // the lines' date index the triggers go through
    QString methodIndexSql; // the totals by method in method order, for sums grouped by it
    // The whole history's sums by the month totals' other columns, kept from
    // the month totals by triggers of their own (empty: none kept).
    QString allTotals;
    QStringList allGroups;
    QString amount;
};

// The lines of one month as stored, found through the date's own index: a
// range that holds every text beginning with the month, then the month
// itself, which decides. %1 the date column, %2 NEW or OLD, %3 the highest
// character of the book's text encoding.
const QString kSameMonth = QStringLiteral(
    "(l.%1 >= substr(%2.%1,1,7) AND l.%1 < substr(%2.%1,1,7) || char(%3) OR %2.%1 IS NULL AND l.%1 IS NULL) "
    "AND substr(l.%1,1,7) IS substr(%2.%1,1,7)");

QString sameMonth(const QString &column, int highestCharacter)
{
    return kSameMonth.arg(column, QStringLiteral("%1"), QString::number(highestCharacter));
}

// Every kind. Columns of the kept tables take no affinity: each holds what
// the sum gave. A group with no lines left has no row.
QVector<KeptKind> keptKinds(int highestCharacter)
{
    QVector<KeptKind> kinds;
    kinds.append({KeptSales, QStringLiteral("sales_ledgers"),
                  {QStringLiteral("date"), QStringLiteral("payment_method"), QStringLiteral("invoice_no"),
                   QStringLiteral("total_amount")},
                  QStringLiteral("sales_month_totals"),
                  QStringLiteral("CREATE TABLE sales_month_totals (month, payment_method, gst_invoice, lines, "
                                 "odd_lines, total_amount)"),
                  QStringLiteral("CREATE INDEX idx_sales_month_totals_group ON sales_month_totals(month, "
                                 "payment_method, gst_invoice)"),
                  QStringLiteral("INSERT INTO sales_month_totals SELECT substr(date,1,7), payment_method, "
                                 "(invoice_no LIKE 'INV-%'), COUNT(*), SUM(ABS(ROUND(total_amount, 2) - total_amount) > 0.000001), "
                                 "SUM(total_amount) FROM sales_ledgers "
                                 "GROUP BY 1, 2, 3"),
                  QStringLiteral(R"(
  DELETE FROM sales_month_totals WHERE month IS substr(%1.date,1,7) AND payment_method IS %1.payment_method
    AND gst_invoice IS (%1.invoice_no LIKE 'INV-%');
  INSERT INTO sales_month_totals SELECT month, payment_method, gst_invoice, lines, odd_lines, total_amount
  FROM (SELECT substr(%1.date,1,7) AS month, %1.payment_method AS payment_method,
               (%1.invoice_no LIKE 'INV-%') AS gst_invoice, COUNT(*) AS lines,
               SUM(ABS(ROUND(l.total_amount, 2) - l.total_amount) > 0.000001) AS odd_lines, SUM(l.total_amount) AS total_amount
        FROM sales_ledgers l
        WHERE )") + sameMonth(QStringLiteral("date"), highestCharacter) + QStringLiteral(R"(
          AND +l.payment_method IS %1.payment_method AND (l.invoice_no LIKE 'INV-%') IS (%1.invoice_no LIKE 'INV-%'))
  WHERE lines > 0;)"),
                  QStringLiteral("date, payment_method, invoice_no, total_amount"),
                  QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_ledgers_date ON sales_ledgers(date)"),
                  QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_month_totals_method "
                                 "ON sales_month_totals(payment_method, total_amount)"),
                  QStringLiteral("sales_all_totals"),
                  {QStringLiteral("payment_method"), QStringLiteral("gst_invoice")},
                  QStringLiteral("total_amount")});
    kinds.append({KeptPurchases, QStringLiteral("purchase_ledgers"),
                  {QStringLiteral("date"), QStringLiteral("payment_method"), QStringLiteral("total_amount")},
                  QStringLiteral("purchase_month_totals"),
                  QStringLiteral("CREATE TABLE purchase_month_totals (month, payment_method, lines, odd_lines, "
                                 "total_amount)"),
                  QStringLiteral("CREATE INDEX idx_purchase_month_totals_group ON purchase_month_totals(month, "
                                 "payment_method)"),
                  QStringLiteral("INSERT INTO purchase_month_totals SELECT substr(date,1,7), payment_method, "
                                 "COUNT(*), SUM(ABS(ROUND(total_amount, 2) - total_amount) > 0.000001), SUM(total_amount) "
                                 "FROM purchase_ledgers GROUP BY 1, 2"),
                  QStringLiteral(R"(
  DELETE FROM purchase_month_totals WHERE month IS substr(%1.date,1,7) AND payment_method IS %1.payment_method;
  INSERT INTO purchase_month_totals SELECT month, payment_method, lines, odd_lines, total_amount
  FROM (SELECT substr(%1.date,1,7) AS month, %1.payment_method AS payment_method, COUNT(*) AS lines,
               SUM(ABS(ROUND(l.total_amount, 2) - l.total_amount) > 0.000001) AS odd_lines, SUM(l.total_amount) AS total_amount
        FROM purchase_ledgers l
        WHERE )") + sameMonth(QStringLiteral("date"), highestCharacter) + QStringLiteral(R"(
          AND +l.payment_method IS %1.payment_method)
  WHERE lines > 0;)"),
                  QStringLiteral("date, payment_method, total_amount"),
                  QStringLiteral("CREATE INDEX IF NOT EXISTS idx_purchase_ledgers_date ON purchase_ledgers(date)"),
                  QStringLiteral("CREATE INDEX IF NOT EXISTS idx_purchase_month_totals_method "
                                 "ON purchase_month_totals(payment_method, total_amount)"),
                  QStringLiteral("purchase_all_totals"), {QStringLiteral("payment_method")},
                  QStringLiteral("total_amount")});
    kinds.append({KeptLogbook, QStringLiteral("business_payments_out"),
                  {QStringLiteral("payment_date"), QStringLiteral("category"), QStringLiteral("amount")},
                  QStringLiteral("logbook_month_totals"),
                  QStringLiteral("CREATE TABLE logbook_month_totals (month, category, lines, odd_lines, amount)"),
                  QStringLiteral("CREATE INDEX idx_logbook_month_totals_group ON logbook_month_totals(month, "
                                 "category)"),
                  QStringLiteral("INSERT INTO logbook_month_totals SELECT substr(payment_date,1,7), category, "
                                 "COUNT(*), SUM(ABS(ROUND(amount, 2) - amount) > 0.000001), SUM(amount) FROM business_payments_out "
                                 "GROUP BY 1, 2"),
                  QStringLiteral(R"(
  DELETE FROM logbook_month_totals WHERE month IS substr(%1.payment_date,1,7) AND category IS %1.category;
  INSERT INTO logbook_month_totals SELECT month, category, lines, odd_lines, amount
  FROM (SELECT substr(%1.payment_date,1,7) AS month, %1.category AS category, COUNT(*) AS lines,
               SUM(ABS(ROUND(l.amount, 2) - l.amount) > 0.000001) AS odd_lines, SUM(l.amount) AS amount
        FROM business_payments_out l
        WHERE )") + sameMonth(QStringLiteral("payment_date"), highestCharacter) + QStringLiteral(R"(
          AND +l.category IS %1.category)
  WHERE lines > 0;)"),
                  QStringLiteral("payment_date, category, amount"),
                  QStringLiteral("CREATE INDEX IF NOT EXISTS idx_business_payments_out_date "
                                 "ON business_payments_out(payment_date)"),
                  QString(), QStringLiteral("logbook_all_totals"), {QStringLiteral("category")},
                  QStringLiteral("amount")});
    kinds.append({KeptExpenseVouchers, QStringLiteral("office_expenditures"),
                  {QStringLiteral("date"), QStringLiteral("amount")}, QStringLiteral("expense_month_totals"),
                  QStringLiteral("CREATE TABLE expense_month_totals (month, lines, odd_lines, amount)"),
                  QStringLiteral("CREATE INDEX idx_expense_month_totals_group ON expense_month_totals(month)"),
                  QStringLiteral("INSERT INTO expense_month_totals SELECT substr(date,1,7), COUNT(*), "
                                 "SUM(ABS(ROUND(amount, 2) - amount) > 0.000001), SUM(amount) FROM office_expenditures GROUP BY 1"),
                  QStringLiteral(R"(
  DELETE FROM expense_month_totals WHERE month IS substr(%1.date,1,7);
  INSERT INTO expense_month_totals SELECT month, lines, odd_lines, amount
  FROM (SELECT substr(%1.date,1,7) AS month, COUNT(*) AS lines, SUM(ABS(ROUND(l.amount, 2) - l.amount) > 0.000001) AS odd_lines,
               SUM(l.amount) AS amount
        FROM office_expenditures l
        WHERE )") + sameMonth(QStringLiteral("date"), highestCharacter) + QStringLiteral(R"()
  WHERE lines > 0;)"),
                  QStringLiteral("date, amount"),
                  QStringLiteral("CREATE INDEX IF NOT EXISTS idx_office_expenditures_date ON office_expenditures(date)"),
                  QString(), QStringLiteral("expense_all_totals"), {}, QStringLiteral("amount")});
    // Blocks of ids, summed again through the row ids: every sale and
    // purchase moves the stock of a few products.
    kinds.append({KeptStockValue, QStringLiteral("product_master"),
                  {QStringLiteral("id"), QStringLiteral("opening_stock"), QStringLiteral("purchase_price")},
                  QStringLiteral("stock_value_blocks"),
                  QStringLiteral("CREATE TABLE stock_value_blocks (block, lines, odd_lines, stock_value)"),
                  QStringLiteral("CREATE INDEX idx_stock_value_blocks_block ON stock_value_blocks(block)"),
                  QStringLiteral("INSERT INTO stock_value_blocks SELECT id >> 8, COUNT(*), "
                                 "SUM(CASE WHEN opening_stock > 0 THEN ABS(ROUND(opening_stock * purchase_price, 2) "
                                 "- opening_stock * purchase_price) > 0.000001 END), "
                                 "SUM(CASE WHEN opening_stock > 0 THEN opening_stock * purchase_price END) "
                                 "FROM product_master GROUP BY 1"),
                  QStringLiteral(R"(
  DELETE FROM stock_value_blocks WHERE block = %1.id >> 8;
  INSERT INTO stock_value_blocks SELECT block, lines, odd_lines, stock_value
  FROM (SELECT %1.id >> 8 AS block, COUNT(*) AS lines,
               SUM(CASE WHEN l.opening_stock > 0 THEN ABS(ROUND(l.opening_stock * l.purchase_price, 2)
                            - l.opening_stock * l.purchase_price) > 0.000001 END) AS odd_lines,
               SUM(CASE WHEN l.opening_stock > 0 THEN l.opening_stock * l.purchase_price END) AS stock_value
        FROM product_master l
        WHERE l.id >= (%1.id >> 8) << 8 AND l.id < ((%1.id >> 8) << 8) + 256)
  WHERE lines > 0;)"),
                  QStringLiteral("id, opening_stock, purchase_price"), QString()});
    return kinds;
}

// The cash flow's sums by size, one group a month and each column the
// register's count and cards tell apart; `where` (over the lines as l)
// keeps out lines that are no movement.
KeptKind flowKind(int flag, const QString &totals, const QString &lines, const QString &date,
                  const QString &dateIndex, const QStringList &groups, const QString &amount, const QString &where,
                  int highestCharacter)
{
    // Each group column with a comma after it, as kept, from the lines and
    // from the trigger's row (%1 left for NEW or OLD).
    QString kept;
    QString ofLines;
    QString ofRow;
    QString sameGroup;
    QString sameGroupOfLines;
    for (const QString &group : groups) {
        kept += group + QStringLiteral(", ");
        ofLines += QStringLiteral("l.") + group + QStringLiteral(", ");
        ofRow += QStringLiteral("%1.") + group + QStringLiteral(" AS ") + group + QStringLiteral(", ");
        sameGroup += QStringLiteral(" AND ") + group + QStringLiteral(" IS %1.") + group;
        sameGroupOfLines += QStringLiteral(" AND +l.") + group + QStringLiteral(" IS %1.") + group;
    }
    const QString sums = QStringLiteral("COUNT(*) AS lines, SUM(ABS(ROUND(l.%1, 2) - l.%1) > 0.000001) AS odd_lines, "
                                        "SUM(ABS(l.%1)) AS magnitude")
                             .arg(amount);
    QString groupBy = QStringLiteral("1");
    for (int i = 0; i < groups.size(); ++i)
        groupBy += QStringLiteral(", ") + QString::number(i + 2);
    QStringList columns = groups;
    columns << date << amount;
    QString regroup = QStringLiteral("\n  DELETE FROM ") + totals + QStringLiteral(" WHERE month IS substr(%1.")
                      + date + QStringLiteral(",1,7)") + sameGroup + QStringLiteral(";\n  INSERT INTO ") + totals
                      + QStringLiteral(" SELECT month, ") + kept + QStringLiteral("lines, odd_lines, magnitude\n")
                      + QStringLiteral("  FROM (SELECT substr(%1.") + date + QStringLiteral(",1,7) AS month, ") + ofRow
                      + sums + QStringLiteral("\n        FROM ") + lines + QStringLiteral(" l\n        WHERE ")
                      + sameMonth(date, highestCharacter) + sameGroupOfLines + QStringLiteral(" AND ") + where
                      + QStringLiteral(")\n  WHERE lines > 0;");
    return {flag,
            lines,
            columns,
            totals,
            QStringLiteral("CREATE TABLE ") + totals + QStringLiteral(" (month, ") + kept
                + QStringLiteral("lines, odd_lines, magnitude)"),
            QStringLiteral("CREATE INDEX idx_") + totals + QStringLiteral("_group ON ") + totals
                + QStringLiteral("(") + kept + QStringLiteral("month)"),
            QStringLiteral("INSERT INTO ") + totals + QStringLiteral(" SELECT substr(l.") + date
                + QStringLiteral(",1,7), ") + ofLines + sums + QStringLiteral(" FROM ") + lines
                + QStringLiteral(" l WHERE ") + where + QStringLiteral(" GROUP BY ") + groupBy,
            regroup,
            columns.join(QStringLiteral(", ")),
            QStringLiteral("CREATE INDEX IF NOT EXISTS ") + dateIndex + QStringLiteral(" ON ") + lines
                + QStringLiteral("(") + date + QStringLiteral(")")};
}

QVector<KeptKind> flowKinds(int highestCharacter)
{
    const QString every = QStringLiteral("1");
    return {flowKind(FlowSales, QStringLiteral("sales_flow_totals"), QStringLiteral("sales_ledgers"),
                     QStringLiteral("date"), QStringLiteral("idx_sales_ledgers_date"), {QStringLiteral("payment_method")}, QStringLiteral("total_amount"), every,
                     highestCharacter),
            flowKind(FlowPurchases, QStringLiteral("purchase_flow_totals"), QStringLiteral("purchase_ledgers"),
                     QStringLiteral("date"), QStringLiteral("idx_purchase_ledgers_date"), {QStringLiteral("payment_method")}, QStringLiteral("total_amount"), every,
                     highestCharacter),
            flowKind(FlowLogbook, QStringLiteral("logbook_flow_totals"), QStringLiteral("business_payments_out"),
                     QStringLiteral("payment_date"), QStringLiteral("idx_business_payments_out_date"), {QStringLiteral("payment_mode"), QStringLiteral("category")},
                     QStringLiteral("amount"), every, highestCharacter),
            flowKind(FlowExpenseVouchers, QStringLiteral("expense_flow_totals"), QStringLiteral("office_expenditures"),
                     QStringLiteral("date"), QStringLiteral("idx_office_expenditures_date"), {QStringLiteral("payment_source")}, QStringLiteral("amount"), every,
                     highestCharacter),
            // Only released salaries moved money.
            flowKind(FlowSalaries, QStringLiteral("salary_flow_totals"), QStringLiteral("staff_salary_vouchers"),
                     QStringLiteral("processed_date"), QStringLiteral("idx_staff_salary_vouchers_processed_date"), {}, QStringLiteral("net_paid"),
                     QStringLiteral("l.processed_date IS NOT NULL AND TRIM(l.processed_date) != ''"),
                     highestCharacter)};
}

QStringList triggerNames(const KeptKind &kind)
{
    return {kind.totals + QStringLiteral("_line_added"), kind.totals + QStringLiteral("_line_changed"),
            kind.totals + QStringLiteral("_line_removed")};
}

// The whole history's sums, kept from the month totals: a row a group, so a
// figure over the whole book reads a few rows, not one a month. They are
// read only where no month holds an amount that is not whole paise; there
// each month's sum rounds to its exact paise, so the triggers add and take
// away whole paise as integers, exactly, and a posting touches one row of
// them whatever the age of the book. amount is paise / 100.
QStringList allTriggerNames(const KeptKind &kind)
{
    return {kind.allTotals + QStringLiteral("_month_added"), kind.allTotals + QStringLiteral("_month_changed"),
            kind.allTotals + QStringLiteral("_month_removed")};
}

QStringList allTimeStatements(const KeptKind &kind)
{
    QString kept;      // each group column with a comma after it
    QString ofRow;     // the same from the trigger's row (%1 NEW or OLD)
    QString sameGroup; // the kept row of that group
    for (const QString &group : kind.allGroups) {
        kept += group + QStringLiteral(", ");
        ofRow += QStringLiteral("%1.") + group + QStringLiteral(", ");
        sameGroup += QStringLiteral(" AND ") + group + QStringLiteral(" IS %1.") + group;
    }
    const QString paise = QStringLiteral("CAST(ROUND(COALESCE(%1.%2, 0) * 100) AS INTEGER)");
    const QString odd = QStringLiteral("COALESCE(%1.odd_lines, 0)");
    const QString columns = kept + QStringLiteral("lines, odd_lines, paise, ") + kind.amount;
    // One month's row added (+) or taken away (-); %1 is NEW or OLD.
    const QString rowPaise = paise.arg(QStringLiteral("%1"), kind.amount);
    const auto moved = [&](QChar sign) {
        QString sql = QStringLiteral("\n  UPDATE %1 SET lines = lines %2 %3.lines, odd_lines = odd_lines %2 %4, "
                                     "paise = paise %2 %5, %6 = (paise %2 %5) / 100.0 WHERE 1%7;")
                          .arg(kind.allTotals, sign, QStringLiteral("%1"), odd, rowPaise, kind.amount, sameGroup);
        if (sign == QLatin1Char('+'))
            sql += QStringLiteral("\n  INSERT INTO %1 (%2) SELECT %3%4.lines, %5, %6, %6 / 100.0 "
                                  "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE 1%7);")
                       .arg(kind.allTotals, columns, ofRow, QStringLiteral("%1"), odd, rowPaise, sameGroup);
        else
            sql += QStringLiteral("\n  DELETE FROM %1 WHERE lines <= 0%2;").arg(kind.allTotals, sameGroup);
        return sql;
    };
    const auto of = [](const QString &sql, const char *row) {
        return QString(sql).replace(QStringLiteral("%1"), QLatin1String(row));
    };
    const QString fromMonths = paise.arg(QStringLiteral("m"), kind.amount);
    QString fill = QStringLiteral("INSERT INTO %1 SELECT * FROM (SELECT %2SUM(m.lines) AS lines, SUM(%3), SUM(%4), "
                                  "SUM(%4) / 100.0 FROM %5 m")
                       .arg(kind.allTotals, kept, of(odd, "m"), fromMonths, kind.totals);
    if (!kind.allGroups.isEmpty())
        fill += QStringLiteral(" GROUP BY ") + kind.allGroups.join(QStringLiteral(", "));
    fill += QStringLiteral(") WHERE lines > 0");
    const QStringList triggers = allTriggerNames(kind);
    QStringList statements;
    for (const QString &trigger : triggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kind.allTotals)
               << QStringLiteral("CREATE TABLE %1 (%2)").arg(kind.allTotals, columns);
    if (!kind.allGroups.isEmpty())
        statements << QStringLiteral("CREATE INDEX idx_%1_group ON %1(%2)")
                          .arg(kind.allTotals, kind.allGroups.join(QStringLiteral(", ")));
    statements << fill
               << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN%3\nEND")
                      .arg(triggers.at(0), kind.totals, of(moved(QLatin1Char('+')), "NEW"))
               << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 BEGIN%3%4\nEND")
                      .arg(triggers.at(1), kind.totals, of(moved(QLatin1Char('-')), "OLD"),
                           of(moved(QLatin1Char('+')), "NEW"))
               << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN%3\nEND")
                      .arg(triggers.at(2), kind.totals, of(moved(QLatin1Char('-')), "OLD"));
    return statements;
}

// U+10FFFF sorts after every character in UTF-8; in UTF-16 order the
// characters U+E000 to U+FFFF come after the surrogates, so U+FFFF is last.
int highestCharacter(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA encoding")) && q.next()
        && q.value(0).toString().startsWith(QLatin1String("UTF-16")))
        return 0xFFFF;
    return 0x10FFFF;
}

bool runAll(QSqlQuery &q, const QStringList &statements)
{
    for (const QString &sql : statements) {
        if (!q.exec(sql)) {
            qDebug() << "Kept ledger totals error:" << q.lastError().text();
            return false;
        }
    }
    return true;
}

// Table, index, triggers and the first sums go in together or not at all;
// a part found missing (an older program's change) makes them anew. Month
// totals found whole (a book kept by an earlier build) give the whole
// history's sums alone.
void buildKind(QSqlDatabase db, const KeptKind &kind, bool monthsKept)
{
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Kept ledger totals"));
    if (!transaction.begun())
        return;
    QSqlQuery q(db);
    if (monthsKept) {
        if (!runAll(q, allTimeStatements(kind)))
            transaction.rollback();
        else
            transaction.commit();
        return;
    }
    const QStringList triggers = triggerNames(kind);
    QStringList statements;
    if (!kind.dateIndexSql.isEmpty())
        statements << kind.dateIndexSql;
    for (const QString &trigger : triggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kind.totals) << kind.tableSql << kind.indexSql
               << keptOddLinesIndexSql(kind.totals);
    if (!kind.methodIndexSql.isEmpty())
        statements << kind.methodIndexSql;
    statements << kind.fillSql
               << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN%3\nEND")
                      .arg(triggers.at(0), kind.lines, kind.regroupSql.arg(QStringLiteral("NEW")))
               << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN%4%5\nEND")
                      .arg(triggers.at(1), kind.changedColumns, kind.lines, kind.regroupSql.arg(QStringLiteral("OLD")),
                           kind.regroupSql.arg(QStringLiteral("NEW")))
               << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN%3\nEND")
                      .arg(triggers.at(2), kind.lines, kind.regroupSql.arg(QStringLiteral("OLD")));
    // Summed from the month totals once they are filled.
    if (!kind.allTotals.isEmpty())
        statements << allTimeStatements(kind);
    if (!runAll(q, statements)) {
        transaction.rollback();
        return;
    }
    transaction.commit();
}

// The kinds whose parts are all in the schema, each trigger on its table;
// in *months, those whose month totals are, with or without the rest.
int wholeKinds(const QSqlDatabase &db, const QVector<KeptKind> &kinds, int *months = nullptr)
{
    QList<KeptParts> parts;
    for (const KeptKind &kind : kinds)
        parts.append({{kind.totals}, triggerNames(kind), kind.lines, {}});
    // The whole history's sums, after every kind's month totals.
    for (const KeptKind &kind : kinds) {
        if (!kind.allTotals.isEmpty())
            parts.append({{kind.allTotals}, allTriggerNames(kind), kind.totals, {}});
    }
    const SchemaParts schema(db, parts);
    int whole = 0;
    if (months)
        *months = 0;
    qsizetype allTime = kinds.size();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        bool held = schema.holds(i);
        if (held && months)
            *months |= kinds.at(i).flag;
        if (!kinds.at(i).allTotals.isEmpty())
            held = schema.holds(allTime++) && held;
        if (held)
            whole |= kinds.at(i).flag;
    }
    return whole;
}

// Of the kinds in `readable`, those without an amount that is not whole paise.
int oddFree(const QSqlDatabase &db, const QVector<KeptKind> &kinds, int readable)
{
    QSqlQuery q(db);
    for (const KeptKind &kind : kinds) {
        if (!(readable & kind.flag))
            continue;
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
    // Only the names matter here, not the encoding's character.
    return wholeKinds(db, keptKinds(0x10FFFF));
}

int ledgerTotalsToRead(const QSqlDatabase &db)
{
    return oddFree(db, keptKinds(0x10FFFF), keptLedgerTotals(db));
}

int ledgerTotalsForFigures(const QSqlDatabase &db, int kinds)
{
    return ledgerTotalsForFigureGroups(db, {kinds}).constFirst();
}

QList<int> ledgerTotalsForFigureGroups(const QSqlDatabase &db, const QList<int> &groups)
{
    const int readable = ledgerTotalsToRead(db);
    QList<int> masks;
    for (int kinds : groups) {
        for (const KeptKind &kind : keptKinds(0x10FFFF)) {
            if (!(kinds & kind.flag) || (readable & kind.flag))
                continue;
            if (tableHoldsRows(db, kind.lines)) {
                kinds = 0;
                break;
            }
            kinds &= ~kind.flag;
        }
        masks << kinds;
    }
    return masks;
}

bool cashFlowTotalsToRead(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return false;
    const QVector<KeptKind> kinds = flowKinds(0x10FFFF);
    const int readable = oddFree(db, kinds, wholeKinds(db, kinds));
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

void ensureLedgerTotals()
{
    if (!databaseAvailable())
        return;
    QSqlDatabase db = appDatabase();
    const int highest = highestCharacter(db);
    for (const QVector<KeptKind> &kinds : {keptKinds(highest), flowKinds(highest)}) {
        int months = 0;
        const int whole = wholeKinds(db, kinds, &months);
        for (const KeptKind &kind : kinds) {
            if (months & kind.flag) {
                // Totals an older build kept have neither index: what is read
                // through them is the same without, only slower.
                QSqlQuery q(db);
                for (const QString &index : {keptOddLinesIndexSql(kind.totals), kind.methodIndexSql}) {
                    if (!index.isEmpty() && !q.exec(index))
                        qDebug() << "Kept ledger totals index:" << q.lastError().text();
                }
                if (!(whole & kind.flag))
                    buildKind(db, kind, true);
                continue;
            }
            if (!tableExists(db, kind.lines))
                continue;
            bool columns = true;
            for (const QString &column : kind.columns)
                columns = columns && columnExists(kind.lines, column);
            if (columns)
                buildKind(db, kind, false);
        }
    }
}

QString keptOddLinesIndexSql(const QString &keptTable)
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_odd ON %1(odd_lines) WHERE odd_lines > 0").arg(keptTable);
}

QList<KeptFigure> ledgerTotalFigures()
{
    return {};
}
