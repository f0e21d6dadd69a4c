#include "money.h"
#include "rupeetext.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
const QString kRupeeSymbol = QStringLiteral("\u20B9 ");

// The paise as "1234.50" put before end; the start of the text. Lists and
// messages write thousands of amounts.
char *paiseDigitsBefore(char *end, qint64 paise)
{
    const bool negative = paise < 0;
    quint64 magnitude = negative ? 0 - quint64(paise) : quint64(paise);
    char *p = end;
    const int cents = int(magnitude % 100);
    *--p = char('0' + cents % 10);
    *--p = char('0' + cents / 10);
    *--p = '.';
    magnitude /= 100;
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    return p;
}

// "1,23,456.50": the rupees grouped as the shop reads them.
QString groupedPaiseText(qint64 paise)
{
    static const QLocale india(QLocale::English, QLocale::India);
    const bool negative = paise < 0;
    const quint64 magnitude = negative ? 0 - quint64(paise) : quint64(paise);
    QString text = india.toString(qulonglong(magnitude / 100));
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + magnitude % 100 / 10));
    text += QLatin1Char(char('0' + magnitude % 10));
    return negative ? QLatin1Char('-') + text : text;
}
} // namespace

QString paiseText(qint64 paise)
{
    char digits[32];
    char *const end = digits + sizeof digits;
    const char *start = paiseDigitsBefore(end, paise);
    return QString::fromLatin1(start, end - start);
}

QString amountText(double amount)
{
    return paiseText(toPaise(amount));
}

QString currencyText(qint64 paise)
{
    return kRupeeSymbol + groupedPaiseText(paise);
}

QString indianPaiseText(qint64 paise)
{
    return groupedPaiseText(paise);
}

QString wholeRupeesText(qint64 paise)
{
    const bool negative = paise < 0;
    const quint64 magnitude = negative ? 0 - quint64(paise) : quint64(paise);
    const quint64 rupees = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    return rupees != 0 && negative ? QLatin1Char('-') + QString::number(rupees) : QString::number(rupees);
}

QString formatCurrency(double amount)
{
    return currencyText(toPaise(amount));
}

QString formatCurrencyUnspaced(double amount)
{
    return QStringLiteral("\u20B9") + groupedPaiseText(toPaise(amount));
}

QString formatRupees(double amount)
{
    QString text;
    appendRupees(&text, amount);
    return text;
}

void appendRupees(QString *text, double amount)
{
    char digits[32];
    char *const end = digits + sizeof digits;
    const char *start = paiseDigitsBefore(end, toPaise(amount));
    // The symbol and the digits go on in one append.
    char16_t written[2 + sizeof digits];
    written[0] = u'\u20B9';
    written[1] = u' ';
    qsizetype n = 2;
    for (const char *c = start; c != end; ++c)
        written[n++] = char16_t(*c);
    text->append(reinterpret_cast<const QChar *>(written), n);
}

double positivePart(double amount)
{
    return amount > 0 ? amount : 0.0;
}

bool isValidGstin(const QString &gstin)
{
    const QString text = gstin.trimmed().toUpper();
    if (text.isEmpty())
        return true;
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z]Z[0-9A-Z]$"));
    return pattern.match(text).hasMatch();
}

QString displayGstin(const QString &gstin)
{
    const QString text = gstin.trimmed().toUpper();
    return text.isEmpty() ? QStringLiteral("URD") : text;
}

bool readWholeQuantity(const QString &text, int *value)
{
    double amount = 0.0;
    if (!readQuantity(text, &amount) || amount != std::floor(amount))
        return false;
    // "1.001" is no whole number, though it rounds to one.
    if (text.trimmed().toDouble() != amount)
        return false;
    if (value)
        *value = static_cast<int>(amount);
    return true;
}

qint64 toPaise(double amount)
{
    // Half a paisa goes away from zero, also where the binary figure of a
    // half lies a hair below it (1.005 is held as 1.00499999...). Rounded as
    // SQLite's ROUND() rounds, so storedPaiseSql gives the same paise.
    // The nudge stays far below half a paisa on the largest amounts.
    const double scaled = amount * 100.0;
    const double nudged = scaled + std::copysign(std::min(std::fabs(scaled) * 1e-13, 1e-3), scaled);
    if (!(std::fabs(nudged) < 4503599627370496.0))
        return std::fabs(nudged) < 9e18 ? static_cast<qint64>(nudged) : 0; // no infinity, no overflow
    return static_cast<qint64>(nudged + (nudged < 0 ? -0.5 : 0.5));
}

double roundToPaise(double amount)
{
    const double rounded = static_cast<double>(toPaise(amount)) / 100.0;
    return rounded == 0.0 ? 0.0 : rounded; // never -0.00
}

namespace {

// The blanks a stored number may carry around it: those storedNumberSql trims.
bool isStoredBlank(QChar c)
{
    switch (c.unicode()) {
    case 9: case 10: case 11: case 12: case 13: case 32: case 133: case 160: case 5760:
    case 8192: case 8193: case 8194: case 8195: case 8196: case 8197: case 8198: case 8199:
    case 8200: case 8201: case 8202: case 8232: case 8233: case 8239: case 8287: case 12288:
        return true;
    default:
        return false;
    }
}

double withinStoredLimit(double v)
{
    return std::isfinite(v) && std::fabs(v) < kStoredLimit ? v : 0.0;
}

} // namespace

double storedNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return withinStoredLimit(value.toDouble());
    case QMetaType::QString: {
        // The shape storedNumberSql accepts: a sign, digits with at most one
        // point, at least one digit, and an exponent.
        static const QRegularExpression shape(
            QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
        QString text = value.toString();
        text.replace(QChar(0x2212), QLatin1Char('-'));
        qsizetype from = 0;
        qsizetype to = text.size();
        while (from < to && isStoredBlank(text.at(from)))
            ++from;
        while (to > from && isStoredBlank(text.at(to - 1)))
            --to;
        text = text.mid(from, to - from);
        if (!shape.match(text).hasMatch())
            return 0.0;
        bool ok = false;
        const double v = QLocale::c().toDouble(text, &ok);
        return ok ? withinStoredLimit(v) : 0.0;
    }
    default:
        return 0.0; // no value, a BLOB, anything else
    }
}

qint64 storedPaise(const QVariant &value)
{
    return toPaise(storedNumber(value));
}

namespace {

// The text a stored number is read from: blanks of any kind around it
// trimmed, and the minus sign read as '-'.
QString storedTextSql(const QString &column)
{
    return QStringLiteral(
               "TRIM(REPLACE(%1, char(8722), '-'), char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, "
               "8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))")
        .arg(column);
}

// Whether the trimmed text is one plain number, whole: compared with a REAL,
// SQLite converts a text only where all of it is a number (sign, digits,
// point, exponent), and leaves any other text a text, which no number
// equals.
QString plainNumberTextSql(const QString &text)
{
    return QStringLiteral("CAST(%1 AS REAL) = %1").arg(text);
}

} // namespace

QString storedNumberSql(const QString &column)
{
    const QString text = storedTextSql(column);
    return QStringLiteral("(CASE typeof(%1) WHEN 'integer' THEN (CASE WHEN ABS(%1) < 1e11 THEN %1 ELSE 0 END) "
                          "WHEN 'real' THEN (CASE WHEN ABS(%1) < 1e11 THEN %1 ELSE 0 END) WHEN 'text' THEN "
                          "(CASE WHEN %2 AND ABS(CAST(%3 AS REAL)) < 1e11 THEN CAST(%3 AS REAL) ELSE 0 END) "
                          "ELSE 0 END)")
        .arg(column, plainNumberTextSql(text), text);
}

namespace {

// A number's paise as toPaise rounds them: SQLite's ROUND() takes half away
// from zero by the same steps, on the same doubles.
QString paiseOfNumberSql(const QString &number)
{
    return QStringLiteral("CAST(ROUND(%1 * 100.0 + (CASE WHEN %1 < 0 THEN -1 ELSE 1 END) "
                          "* MIN(ABS(%1 * 100.0) * 1e-13, 0.001)) AS INTEGER)")
        .arg(number);
}

// The cases of a column's typeof() that are a stored number's, with their
// paise. A REAL amount is the common case: tested first.
QString numberPaiseCasesSql(const QString &column)
{
    return QStringLiteral("WHEN 'real' THEN (CASE WHEN ABS(%1) < 1e11 THEN %2 ELSE 0 END) "
                          "WHEN 'integer' THEN (CASE WHEN ABS(%1) < 1e11 THEN %1 * 100 ELSE 0 END)")
        .arg(column, paiseOfNumberSql(column));
}

} // namespace

QString storedPaiseSql(const QString &column)
{
    // The text's reading is left to the rare row that needs it.
    const QString text = storedTextSql(column);
    const QString number = QStringLiteral("CAST(%1 AS REAL)").arg(text);
    return QStringLiteral("(CASE typeof(%1) %2 "
                          "WHEN 'text' THEN (CASE WHEN %3 AND ABS(%4) < 1e11 THEN %5 ELSE 0 END) ELSE 0 END)")
        .arg(column, numberPaiseCasesSql(column), plainNumberTextSql(text), number, paiseOfNumberSql(number));
}

QString storedNumberPaiseSql(const QString &column)
{
    return QStringLiteral("(CASE typeof(%1) %2 END)").arg(column, numberPaiseCasesSql(column));
}

QString storedPaiseSumSql(const QString &column)
{
    return QStringLiteral("COALESCE(SUM(%1), 0)").arg(storedPaiseSql(column));
}

qint64 storedStockValuePaise(const QVariant &stock, const QVariant &rate)
{
    const double quantity = storedNumber(stock);
    if (!(quantity > 0))
        return 0;
    return toPaise(withinStoredLimit(quantity * storedNumber(rate)));
}

namespace {

// A stock's value in paise over two numbers, as storedStockValuePaise gives it.
QString stockValueOfNumbersSql(const QString &stock, const QString &rate)
{
    const QString value = QStringLiteral("(%1 * %2)").arg(stock, rate);
    return QStringLiteral("(CASE WHEN %1 > 0 AND ABS(%1) < 1e11 AND ABS(%2) < 1e11 AND ABS(%3) < 1e11 THEN %4 "
                          "ELSE 0 END)")
        .arg(stock, rate, value, paiseOfNumberSql(value));
}

} // namespace

QString storedStockValueSumSql(const QString &table, const QString &stock, const QString &rate)
{
    // Rows of two stored numbers, the common case, are valued as they are;
    // the others have their numbers read first, in the WITH clause, as the
    // reading of a text nests about as deep as SQLite parses.
    const QString numbers = QStringLiteral("typeof(%1) IN ('integer', 'real') AND typeof(%2) IN ('integer', 'real')")
                                .arg(stock, rate);
    return QStringLiteral("WITH n AS (SELECT %1 AS s, %2 AS r FROM %3 WHERE NOT (%4)) "
                          "SELECT (SELECT COALESCE(SUM(%5), 0) FROM %3 WHERE %4) "
                          "+ (SELECT COALESCE(SUM(%6), 0) FROM n)")
        .arg(storedNumberSql(stock), storedNumberSql(rate), table, numbers, stockValueOfNumbersSql(stock, rate),
             stockValueOfNumbersSql(QStringLiteral("s"), QStringLiteral("r")));
}

bool samePaise(double a, double b)
{
    return toPaise(a) == toPaise(b);
}

bool isNetLoss(double net)
{
    return toPaise(net) < 0;
}

namespace {

const QRegularExpression &plainWithoutExponent()
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return plain;
}

// Digits with at most one decimal point and, where allowed, an exponent: no
// grouping, no blanks inside, no words the C library would also take. An
// amount is rounded to paise; a quantity is kept as typed.
bool readNumber(const QString &text, double *value, const AmountRules &rules, bool exponent)
{
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]{1,3})?$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !(exponent ? plain : plainWithoutExponent()).match(trimmed).hasMatch())
        return false;
    if (!exponent && typedDecimals(trimmed) > kQuantityDecimals)
        return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(parsed) || std::fabs(parsed) >= kAmountLimit)
        return false;
    double amount = exponent ? roundToPaise(parsed) : parsed;
    if (amount == 0.0)
        amount = 0.0; // never -0
    if (std::fabs(amount) >= kAmountLimit)
        return false;
    if (amount < 0 && !rules.allowNegative)
        return false;
    if (amount == 0.0 && !rules.allowZero)
        return false;
    if (value)
        *value = amount;
    return true;
}

} // namespace

bool readAmount(const QString &text, double *value, const AmountRules &rules)
{
    return readNumber(text, value, rules, true);
}

bool readQuantity(const QString &text, double *value, const AmountRules &rules)
{
    return readNumber(text, value, rules, false);
}

int typedDecimals(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!plainWithoutExponent().match(trimmed).hasMatch())
        return 0;
    const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    qsizetype end = trimmed.size();
    while (end > point + 1 && trimmed.at(end - 1) == QLatin1Char('0'))
        --end;
    return int(end - point - 1);
}

QString lineTotalRefusal(double lineTotal)
{
    // Compared in paise, as the line is stored.
    const bool shown = std::isfinite(lineTotal) && std::fabs(lineTotal) < kStoredLimit;
    if (shown && qAbs(toPaise(lineTotal)) < toPaise(kAmountLimit))
        return QString();
    return QStringLiteral("The line comes to %1: a line must stay below \u20B9 100 crore.")
        .arg(shown ? formatCurrency(lineTotal) : QStringLiteral("\u20B9 100 crore or more"));
}

