/*
 * Writes the SQL that finds the highest number among codes made of a prefix and digits. The index
 * statements and the query take their expression and condition from the same functions, because
 * SQLite uses an index on an expression only where the query repeats that expression.
 */
#include "numberedcodes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString column(const NumberedCodes &c)
{
    return QLatin1String(c.column);
}

// The digits after the prefix, read as a whole number.
QString numberExpression(const NumberedCodes &c)
{
    // SUBSTR counts from 1: with the prefix "ITM-" of 4 characters the digits start at 5, so
    // "ITM-1001" gives 1001.
    return QStringLiteral("CAST(SUBSTR(%1, %2) AS INTEGER)").arg(column(c)).arg(qstrlen(c.prefix) + 1);
}

} // namespace

QString plainCodeCondition(const NumberedCodes &c)
{
    // No GLOB on the column itself: a prefix GLOB would be read as a range of
    // the code's own index instead of the number's.
    const int prefixLength = int(qstrlen(c.prefix));
    return QStringLiteral("typeof(%1) = 'text' AND LENGTH(%1) BETWEEN %2 AND %3 AND SUBSTR(%1, 1, %4) = '%5' "
                          "AND SUBSTR(%1, %2) NOT GLOB '*[^0-9]*'")
        .arg(column(c))
        .arg(prefixLength + 1)
        .arg(prefixLength + c.maxDigits)
        .arg(prefixLength)
        .arg(QLatin1String(c.prefix));
}

QString otherCodeCondition(const NumberedCodes &c)
{
    // A NULL code fails the typeof test, which makes the whole AND false rather than NULL, so NOT
    // holds and the row lands here.
    return QStringLiteral("NOT (%1)").arg(plainCodeCondition(c));
}

QStringList numberedCodeIndexSql(const NumberedCodes &c)
{
    const QString stem = QStringLiteral("idx_%1_%2").arg(QLatin1String(c.table), column(c));
    return {QStringLiteral("CREATE INDEX %1_number ON %2(%3) WHERE %4")
                .arg(stem, QLatin1String(c.table), numberExpression(c), plainCodeCondition(c)),
            QStringLiteral("CREATE INDEX %1_other ON %2(%3) WHERE %4")
                .arg(stem, QLatin1String(c.table), column(c), otherCodeCondition(c))};
}

QString highestPlainCodeSql(const NumberedCodes &c)
{
    return QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3")
        .arg(numberExpression(c), QLatin1String(c.table), plainCodeCondition(c));
}

bool highestPlainCode(const QSqlDatabase &db, const NumberedCodes &c, qint64 *highest, bool *found)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // MAX without any matching row still gives one row, holding NULL; that is a successful read
    // with nothing found. On failure both outputs stay as the caller left them.
    if (!q.exec(highestPlainCodeSql(c)) || !q.next())
        return false;
    *found = !q.value(0).isNull();
    *highest = *found ? q.value(0).toLongLong() : 0;
    return true;
}
