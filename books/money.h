#ifndef MONEY_H
#define MONEY_H

#include <QString>
#include <QVariant>
#include <QtGlobal>

// The money texts of the program, every amount rounded to paise by toPaise
// first, so a text shows the paise a sum of paise counts (30.005 shows
// 30.01, as it adds), never "-0.00", "inf" or "nan".

// Paise with two decimals, no symbol, no grouping ("1234.50", "-12.00").
QString paiseText(qint64 paise);
// An amount as paiseText shows its paise.
QString amountText(double amount);
// "₹ " and the paise with Indian digit grouping ("₹ 1,23,456.50",
// "₹ -1,250.00").
QString currencyText(qint64 paise);
// The paise with Indian digit grouping and no symbol ("1,23,456.50").
QString indianPaiseText(qint64 paise);
// Paise to the nearest whole rupee, half a rupee away from zero, no symbol,
// no grouping ("24980"; -13.50 is "-14"): the short figure of a caption.
QString wholeRupeesText(qint64 paise);

// currencyText of an amount's paise.
QString formatCurrency(double amount);

// "₹ " and amountText ("₹ 1234.50").
QString formatRupees(double amount);

// formatRupees(amount) appended to text, without a text of its own.
void appendRupees(QString *text, double amount);

// What an amount adds when only its part above zero counts: 0 for a
// negative amount (and for one that is not a number).
double positivePart(double amount);

// Empty, or (trimmed, upper-cased) of the 15-character GSTIN shape.
bool isValidGstin(const QString &gstin);

// The GSTIN trimmed and upper-cased, "URD" for an unregistered party.
QString displayGstin(const QString &gstin);

// The rules of one amount field for readAmount.
struct AmountRules
{
    bool allowZero = false;     // 0.00 (after rounding) is an amount
    bool allowNegative = false; // never for a price or a quantity
};

// Amounts of this size or more (₹ 100 crore) are refused as typing mistakes.
constexpr double kAmountLimit = 1000000000.0;

// The one reader of every amount a user types. Refuses empty text, anything
// that is not a plain decimal number ("inf", "nan", "1,200", "1,5", "12 50"),
// amounts of ₹ 100 crore or more and, unless the rules allow them, negatives
// and zero; accepts the exponent form within range ("1e3"). What it accepts
// is rounded to paise. False on refusal, leaving *value untouched.
bool readAmount(const QString &text, double *value, const AmountRules &rules = {});

// Quantities and stocks keep this many decimals, as the pages show them.
constexpr int kQuantityDecimals = 3;

// The one reader of every quantity or stock a user types: the rules of
// readAmount without its exponent form, so "5e3" is refused as "inf" and
// "1,000" are, never read as 5,000. What it accepts is kept as typed, to
// kQuantityDecimals decimals; a text with more ("1.0015") is refused,
// never rounded.
bool readQuantity(const QString &text, double *value, const AmountRules &rules = {});

// The decimals a typed number gives after its point, trailing zeros aside
// ("1.0015" 4, "2.50" 1, "12" 0); 0 for a text that is no plain number.
int typedDecimals(const QString &text);

// A typed count of pieces: read by readQuantity (no zero, no negative) and
// refused unless it is a whole number.
bool readWholeQuantity(const QString &text, int *value);

// An amount rounded to paise, half a paisa away from zero, as a whole
// number of paise and back.
qint64 toPaise(double amount);
double roundToPaise(double amount);

// A stored value as the program reads a number: a number as it is, a text
// that reads as one (blanks of any kind around it, "470.40", "+.5", "1e3")
// as that number, anything else (a text that is no number, an infinity, a
// BLOB, no value, a magnitude of kStoredLimit or more) as 0. storedNumber
// reads a query's value; storedNumberSql gives the same as an SQL
// expression over a column, for conditions and sort keys.
constexpr double kStoredLimit = 1e11;
double storedNumber(const QVariant &value);
QString storedNumberSql(const QString &column);

// A stored amount in paise: storedNumber rounded half away from zero to the
// paisa, one rule here and in SQL, so every figure is an integer sum of the
// paise its rows show. storedPaiseSql is an INTEGER expression over a
// column; summed with SUM it never overflows on a book's rows.
qint64 storedPaise(const QVariant &value);
QString storedPaiseSql(const QString &column);
// storedPaiseSql of a stored number (an INTEGER or a REAL) alone, and NULL
// for any other value, whose paise the caller reads apart: short enough for
// an index to hold and to keep up with every write.
QString storedNumberPaiseSql(const QString &column);
// COALESCE(SUM(storedPaiseSql(column)), 0): the paise of a set of rows.
QString storedPaiseSumSql(const QString &column);
// The paise of a stock at a rate, as a row shows its value: each read as
// storedNumber, a stock not above 0 worth nothing, the value rounded as
// storedPaise (0 from kStoredLimit up). storedStockValueSumSql is a
// statement giving the sum of those paise over every row of a table.
qint64 storedStockValuePaise(const QVariant &stock, const QVariant &rate);
QString storedStockValueSumSql(const QString &table, const QString &stock, const QString &rate);
// Paise as rupees, for the money texts.
inline double rupeesOf(qint64 paise) { return double(paise) / 100.0; }

// A cart line's total (rate x quantity, with its tax) stays below
// kAmountLimit, as a typed amount does: empty when it does, else the
// reason to show.
QString lineTotalRefusal(double lineTotal);

// Money compared in paise: equal when they round to the same paisa.
bool samePaise(double a, double b);

// A result that rounds to a negative number of paise is a loss; one within
// half a paisa of zero is not (a residue of -0.001 is no loss).
bool isNetLoss(double net);

#endif // MONEY_H
