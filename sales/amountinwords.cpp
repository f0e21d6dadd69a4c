/*
 * Words a whole number by splitting off crores, lakhs, thousands and hundreds from the top, the
 * function calling itself for the count of each. The rupee function rounds a double to a whole
 * number first and adds the suffix.
 */
#include "amountinwords.h"

#include <cmath>

namespace {

// Indexed by the value itself, 0 to 19. The blank entries here and in kTens are never read, as
// zero digits are skipped.
const char *const kUnits[20] = {"",        "One",     "Two",       "Three",    "Four",
                                "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char *const kTens[10] = {"",      "",      "Twenty",  "Thirty", "Forty",
                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

} // namespace

QString amountInWords(qint64 n)
{
    if (n == 0)
        return QStringLiteral("Zero");
    if (n < 0)
        return QString();

    QString words;
    if (n > 9999999) {
        // 12345678 gives "One Crore" and leaves 2345678, which goes on as "Twenty Three Lakh Forty
        // Five Thousand Six Hundred Seventy Eight".
        words += amountInWords(n / 10000000) + QStringLiteral(" Crore ");
        n %= 10000000;
    }
    if (n > 99999) {
        words += amountInWords(n / 100000) + QStringLiteral(" Lakh ");
        n %= 100000;
    }
    if (n > 999) {
        words += amountInWords(n / 1000) + QStringLiteral(" Thousand ");
        n %= 1000;
    }
    if (n > 99) {
        words += amountInWords(n / 100) + QStringLiteral(" Hundred ");
        n %= 100;
    }
    if (n > 19) {
        words += QLatin1String(kTens[n / 10]) + QLatin1Char(' ');
        if (n % 10 != 0)
            words += QLatin1String(kUnits[n % 10]) + QLatin1Char(' ');
    } else if (n > 0) {
        words += QLatin1String(kUnits[n]) + QLatin1Char(' ');
    }
    return words.trimmed();
}

QString rupeesInWords(double amount)
{
    const QString suffix = QStringLiteral(" Rupees Only");
    // 9.2e18 is the edge of the 64-bit range; no bill comes near it.
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e18)
        return suffix.trimmed();
    return amountInWords(std::llround(amount)) + suffix;
}
