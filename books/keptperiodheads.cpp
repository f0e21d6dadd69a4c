#include "keptregistry.h"

namespace {

// A table of dated lines summed per head and category over its whole
// history, as the period statement groups them. A line without a date is in
// no period and in no group.
struct HeadLines
{
    QString totals; // the kept table, and the figure's name
    QString lines;
    QString head;
    QString date;
};

// A line's amount in whole paise (nothing counts as none).
QString paiseOf(const QString &row)
{
    return QStringLiteral("COALESCE(CAST(ROUND(%1amount * 100) AS INTEGER), 0)").arg(row);
}

// 1 for an amount more than a millionth of a rupee away from whole paise, or
// too large for its paise to be added up: its group is read from the lines.
QString oddOf(const QString &row)
{
    return QStringLiteral("COALESCE(ABS(ROUND(%1amount, 2) - %1amount) > 0.000001 OR ABS(%1amount) >= 1e13, 0)")
        .arg(row);
}

// The row's count and paise added to its group (sign "+") or taken from it
// ("-"); a group left without a line goes. dated: each statement keeps to a
// row with a date (the trigger itself does not).
QString stepOf(const HeadLines &kind, const QString &row, const QString &sign, bool dated)
{
    const QString dateTest = dated ? QStringLiteral("%1.%2 IS NOT NULL AND ").arg(row, kind.date) : QString();
    const QString sameGroup = QStringLiteral("head IS %1.%2 AND category IS %1.category").arg(row, kind.head);
    const QString group = dateTest + sameGroup;
    const QString of = row + QLatin1Char('.');
    QString sql;
    if (sign == QLatin1String("+"))
        sql += QStringLiteral("INSERT INTO %1 SELECT %2.%3, %2.category, 0, 0, 0 WHERE %4NOT EXISTS "
                              "(SELECT 1 FROM %1 WHERE %5); ")
                   .arg(kind.totals, row, kind.head, dateTest, sameGroup);
    sql += QStringLiteral("UPDATE %1 SET lines = lines %2 1, odd_lines = odd_lines %2 %3, paise = paise %2 %4 "
                          "WHERE %5; ")
               .arg(kind.totals, sign, oddOf(of), paiseOf(of), group);
    if (sign == QLatin1String("-"))
        sql += QStringLiteral("DELETE FROM %1 WHERE %2 AND lines <= 0; ").arg(kind.totals, group);
    return sql;
}

// Each group's count, lines of odd amounts and paise, summed from the lines.
QString sumsOfLines(const HeadLines &kind)
{
    return QStringLiteral("SELECT %1, category, COUNT(*), SUM(%2), SUM(%3) FROM %4 WHERE %5 IS NOT NULL GROUP BY 1, 2")
        .arg(kind.head, oddOf(QString()), paiseOf(QString()), kind.lines, kind.date);
}

KeptFigure headFigure(const HeadLines &kind)
{
    KeptFigure f;
    f.name = kind.totals;
    f.version = 1;
    f.follows = {QStringLiteral("%1(%2, category, amount, %3)").arg(kind.lines, kind.head, kind.date)};
    // Head and category are text as in the lines, so the triggers' lookups
    // by them go through the group index.
    f.tables = {QStringLiteral("CREATE TABLE %1 (head TEXT, category TEXT, lines INTEGER NOT NULL, "
                               "odd_lines INTEGER NOT NULL, paise INTEGER NOT NULL)")
                    .arg(kind.totals)};
    f.indexes = {QStringLiteral("CREATE INDEX idx_%1_group ON %1(head, category)").arg(kind.totals),
                 QStringLiteral("CREATE INDEX idx_%1_odd ON %1(odd_lines) WHERE odd_lines > 0").arg(kind.totals)};
    f.fill = {QStringLiteral("INSERT INTO %1 ").arg(kind.totals) + sumsOfLines(kind)};
    f.triggers = {
        QStringLiteral("CREATE TRIGGER %1_line_added AFTER INSERT ON %2 WHEN NEW.%3 IS NOT NULL BEGIN %4END")
            .arg(kind.totals, kind.lines, kind.date, stepOf(kind, QStringLiteral("NEW"), QStringLiteral("+"), false)),
        QStringLiteral("CREATE TRIGGER %1_line_changed AFTER UPDATE OF %2, category, amount, %3 ON %4 BEGIN %5%6END")
            .arg(kind.totals, kind.head, kind.date, kind.lines,
                 stepOf(kind, QStringLiteral("OLD"), QStringLiteral("-"), true),
                 stepOf(kind, QStringLiteral("NEW"), QStringLiteral("+"), true)),
        QStringLiteral("CREATE TRIGGER %1_line_removed AFTER DELETE ON %2 WHEN OLD.%3 IS NOT NULL BEGIN %4END")
            .arg(kind.totals, kind.lines, kind.date, stepOf(kind, QStringLiteral("OLD"), QStringLiteral("-"), false)),
    };
    f.check = {QStringLiteral("SELECT head, category, lines, odd_lines, paise FROM %1 ORDER BY 1, 2").arg(kind.totals),
               sumsOfLines(kind) + QStringLiteral(" ORDER BY 1, 2")};
    return f;
}

} // namespace

// The period statement's heads over the whole history: the receipts
// logbook's payments by party or head, the expense vouchers by name, each
// with its category.
QList<KeptFigure> periodHeadFigures()
{
    return {headFigure({QStringLiteral("logbook_head_totals"), QStringLiteral("business_payments_out"),
                        QStringLiteral("party_or_head"), QStringLiteral("payment_date")}),
            headFigure({QStringLiteral("expense_head_totals"), QStringLiteral("office_expenditures"),
                        QStringLiteral("expense_name"), QStringLiteral("date")})};
}
