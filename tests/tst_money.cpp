/*
 * Pins down the helpers that turn amounts, quantities and tax numbers into text and typed text
 * back into numbers, all without a database. Every test but rupeesShowTheirPaise() feeds a short
 * body from its _data() table. toPaise() ties the money tests together: the texts have to show the
 * paise it returns, and accepted amounts are compared through it. The readers are also held to
 * leaving their output alone when they refuse a text. Many rows sit at the edges of rounding, sign
 * and the limit of 100 crore, where the helpers have to agree with one another.
 */
#include "books/money.h"
#include "books/rupeetext.h"
#include "books/paymentmethods.h"
#include "books/quantitytext.h"

#include <QtTest>

#include <limits>

#include <cmath>

class MoneyTest : public QObject
{
    Q_OBJECT

private slots:
    void currency_data();
    void currency();
    void rupees_data();
    void rupees();
    void rupeesShowTheirPaise();
    void gstinCheck_data();
    void gstinCheck();
    void gstinDisplay_data();
    void gstinDisplay();
    void amountReader_data();
    void amountReader();
    void quantityReader_data();
    void quantityReader();
    void wholeQuantity_data();
    void wholeQuantity();
    void creditTest_data();
    void creditTest();
    void paiseHalves_data();
    void paiseHalves();
    void quantities_data();
    void quantities();
    void lineTotalLimit_data();
    void lineTotalLimit();
    void wholeRupees_data();
    void wholeRupees();
};

// The rupee sign and one blank. Its length of two is relied on below, where remove(1, 1) takes out
// the blank and mid(2) cuts off both.
static const QString R = QStringLiteral("\u20B9 ");

// Grouping is Indian: the last three digits, then pairs, so 12345678.9 becomes 1,23,45,678.90.
void MoneyTest::currency_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << R + "0.00";
    QTest::newRow("small") << 7.5 << R + "7.50";
    QTest::newRow("whole") << 5.0 << R + "5.00";
    QTest::newRow("thousands") << 1234.5 << R + "1,234.50";
    QTest::newRow("lakh") << 123456.5 << R + "1,23,456.50";
    QTest::newRow("crore") << 12345678.9 << R + "1,23,45,678.90";
    // Rounding comes before grouping: 999.999 turns into 1000.00 first and only then needs its
    // comma.
    QTest::newRow("rounds into thousand") << 999.999 << R + "1,000.00";
    QTest::newRow("rounds into lakh") << 99999.999 << R + "1,00,000.00";
    QTest::newRow("negative") << -1250.0 << R + "-1,250.00";
    QTest::newRow("negative lakh") << -123456.5 << R + "-1,23,456.50";
    QTest::newRow("negative small") << -0.5 << R + "-0.50";
    // The minus depends on the rounded amount. -0.001 is 0 paise, so it loses its sign.
    QTest::newRow("tiny negative shows zero") << -0.001 << R + "0.00";
    QTest::newRow("stored below the half") << 30.005 << R + "30.01";
    QTest::newRow("infinite") << qInf() << R + "0.00";
}

void MoneyTest::currency()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(formatCurrency(amount), text);
    // The advance pages' form differs only by the blank after the symbol.
    QCOMPARE(formatCurrencyUnspaced(amount), QString(text).remove(1, 1));
    // For the infinite row this also requires toPaise() to return 0, as currencyText() sees only
    // the paise.
    QCOMPARE(currencyText(toPaise(amount)), text);
}

void MoneyTest::rupees_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << R + "0.00";
    QTest::newRow("whole") << 5.0 << R + "5.00";
    QTest::newRow("no grouping") << 1234.5 << R + "1234.50";
    QTest::newRow("rounded") << 1234567.891 << R + "1234567.89";
    QTest::newRow("negative") << -20.0 << R + "-20.00";
    QTest::newRow("tiny negative shows zero") << -0.001 << R + "0.00";
    // -0.0 equals 0 but keeps its sign bit, which printf-style formatting would show as -0.00.
    QTest::newRow("negative zero") << -0.0 << R + "0.00";
    // Halves of a paisa go away from zero, also where the stored double lies
    // a hair below the half: the text shows the paise a sum counts.
    QTest::newRow("exact half up") << 0.125 << R + "0.13";
    // 2.675 is held as roughly 2.6749999999999998, and plain rounding to two places would give
    // 2.67.
    QTest::newRow("stored below the half") << 2.675 << R + "2.68";
    QTest::newRow("stored below the half, small") << 1.005 << R + "1.01";
    QTest::newRow("a purchase price's half paisa") << 30.005 << R + "30.01";
    QTest::newRow("a sale price's half paisa") << 45.005 << R + "45.01";
    QTest::newRow("stored above the half") << 0.135 << R + "0.14";
    QTest::newRow("negative half paisa") << -0.005 << R + "-0.01";
    QTest::newRow("negative below the half") << -1.005 << R + "-1.01";
    QTest::newRow("crore and a half paisa") << 123456789.125 << R + "123456789.13";
    // Still written, although readAmount() refuses to take it in. The 1e17 further down would be
    // 1e19 paise, more than the 9.22e18 a qint64 can hold.
    QTest::newRow("a hundred crore") << 1e9 << R + "1000000000.00";
    // No amount of a book: never a 19-digit number, "inf" or "nan".
    QTest::newRow("beyond any book") << 1e17 << R + "0.00";
    QTest::newRow("not a number") << qQNaN() << R + "0.00";
    QTest::newRow("infinite") << qInf() << R + "0.00";
    QTest::newRow("negative infinite") << -qInf() << R + "0.00";
}

void MoneyTest::rupees()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(formatRupees(amount), text);
    // Appended to a message, the same text after what is there.
    QString message = QStringLiteral("Due: ");
    appendRupees(&message, amount);
    QCOMPARE(message, QStringLiteral("Due: ") + text);
    // Every money text shows the same paise.
    QCOMPARE(amountText(amount), text.mid(2));
    QCOMPARE(paiseText(toPaise(amount)), text.mid(2));
}

// Lists and messages write thousands of amounts: every one shows its
// paise, also next to a half paisa.
void MoneyTest::rupeesShowTheirPaise()
{
    // A fixed seed gives the same amounts on each run, so a failure can be repeated. It must not
    // be 0: the shifts and XORs below would then return 0 forever.
    quint64 state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        // Whole thousandths from -1000000.000 to 1000000.000: the remainder runs from 0 to
        // 2000000000.
        const double unit = double(next() % 2000000001) / 1000.0 - 1000000.0;
        double amount = 0;
        switch (i % 5) {
        case 0: // paise
            amount = std::round(unit * 100) / 100;
            break;
        case 1: // a rate times a quantity
            amount = std::round(unit) * 0.18 * 1.05;
            break;
        case 2: // a tenth of a paisa either side of a half
            // i % 3 - 1 is -1, 0 or 1, so the fraction of a paisa is 0.499, 0.5 or 0.501: just
            // below, on and just above the half. The cycles of 5 and 3 share no factor, so this
            // case meets all three.
            amount = (std::round(unit * 100) + 0.5 + (i % 3 - 1) * 0.001) / 100;
            break;
        case 3: // small amounts
            amount = unit / 1e6;
            break;
        default:
            amount = unit * 997.0;
            break;
        }
        // The expected text is built from toPaise() with integers alone. This shows that the two
        // agree; which way a half goes is settled in paiseHalves().
        const qint64 paise = toPaise(amount);
        // The sign is split off first: -50 / 100 is 0 in integers, and -0.50 would lose its minus.
        const qint64 magnitude = paise < 0 ? -paise : paise;
        const QString expected = R + (paise < 0 ? QStringLiteral("-") : QString())
                                 + QString::number(magnitude / 100) + QLatin1Char('.')
                                 + QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
        if (formatRupees(amount) != expected)
            QFAIL(qPrintable(QStringLiteral("%1 written as %2, not %3")
                                 .arg(amount, 0, 'g', 17)
                                 .arg(formatRupees(amount), expected)));
    }
}

void MoneyTest::gstinCheck_data()
{
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<bool>("valid");
    // An empty number passes, and so do blanks, since those at the ends do not count;
    // displayGstin() shows both as URD.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("blanks only") << "   " << true;
    QTest::newRow("valid") << "21ABCDE1234F1Z5" << true;
    QTest::newRow("lower case with blanks") << "  21abcde1234f1z5 " << true;
    // Shares its first fourteen characters with the valid rows above, so the last one is checked
    // for its form and not as a checksum.
    QTest::newRow("letter in 13th place") << "21ABCDE1234F1ZZ" << true;
    QTest::newRow("zero in 13th place") << "21ABCDE1234F0Z5" << false;
    QTest::newRow("no Z in 14th place") << "21ABCDE1234F1Y5" << false;
    QTest::newRow("14 characters") << "21ABCDE1234F1Z" << false;
    QTest::newRow("16 characters") << "21ABCDE1234F1Z55" << false;
    QTest::newRow("inner blank") << "21ABCDE 1234F1Z5" << false;
    QTest::newRow("hyphen") << "21-ABCDE1234F1Z5" << false;
    QTest::newRow("letter state code") << "A1ABCDE1234F1Z5" << false;
}

void MoneyTest::gstinCheck()
{
    QFETCH(QString, gstin);
    QFETCH(bool, valid);
    QCOMPARE(isValidGstin(gstin), valid);
}

void MoneyTest::gstinDisplay_data()
{
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << "URD";
    QTest::newRow("blanks") << "   " << "URD";
    QTest::newRow("lower case") << " 21abcde1234f1z5" << "21ABCDE1234F1Z5";
    QTest::newRow("kept as is") << "21ABCDE1234F1Z5" << "21ABCDE1234F1Z5";
}

void MoneyTest::gstinDisplay()
{
    QFETCH(QString, gstin);
    QFETCH(QString, text);
    QCOMPARE(displayGstin(gstin), text);
}

// The rows refused for their form allow both zero and negatives, so nothing but the text can be
// the reason.
void MoneyTest::amountReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowZero");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1250" << false << false << true << 1250.0;
    QTest::newRow("blanks around") << " 1250.50 " << false << false << true << 1250.5;
    QTest::newRow("rounds to paise") << "99.999" << false << false << true << 100.0;
    QTest::newRow("half paisa up") << "0.125" << false << false << true << 0.13;
    QTest::newRow("exponent") << "1e3" << false << false << true << 1000.0;
    QTest::newRow("leading point") << ".5" << false << false << true << 0.5;
    QTest::newRow("trailing point") << "5." << false << false << true << 5.0;
    QTest::newRow("just below limit") << "999999999.99" << false << false << true << 999999999.99;
    QTest::newRow("empty") << "" << true << true << false << 0.0;
    QTest::newRow("blank") << "   " << true << true << false << 0.0;
    QTest::newRow("word") << "abc" << true << true << false << 0.0;
    QTest::newRow("inf") << "inf" << true << true << false << 0.0;
    QTest::newRow("infinity") << "-Infinity" << true << true << false << 0.0;
    QTest::newRow("nan") << "nan" << true << true << false << 0.0;
    QTest::newRow("grouped") << "1,200" << true << true << false << 0.0;
    QTest::newRow("decimal comma") << "1,5" << true << true << false << 0.0;
    QTest::newRow("inner blank") << "12 50" << true << true << false << 0.0;
    QTest::newRow("hex") << "0x10" << true << true << false << 0.0;
    QTest::newRow("devanagari digits") << QString::fromUtf8("\u0967\u0968") << true << true << false << 0.0;
    QTest::newRow("100 crore") << "1000000000" << true << true << false << 0.0;
    QTest::newRow("huge exponent") << "1e308" << true << true << false << 0.0;
    // The limit applies after rounding: 999999999.999 becomes 1000000000.00, which is no longer
    // below 100 crore.
    QTest::newRow("rounds up to limit") << "999999999.999" << true << true << false << 0.0;
    QTest::newRow("zero refused") << "0" << false << false << false << 0.0;
    // Zero is judged after rounding too: 0.004 is 0.00.
    QTest::newRow("rounds to zero refused") << "0.004" << false << false << false << 0.0;
    QTest::newRow("zero allowed") << "0" << true << false << true << 0.0;
    QTest::newRow("negative refused") << "-5" << true << false << false << 0.0;
    QTest::newRow("negative allowed") << "-5.255" << false << true << true << -5.26;
    // Counts as 0 and not as a negative once it is rounded, so allowZero is enough.
    QTest::newRow("negative zero is zero") << "-0.001" << true << false << true << 0.0;
}

void MoneyTest::amountReader()
{
    QFETCH(QString, text);
    QFETCH(bool, allowZero);
    QFETCH(bool, allowNegative);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    AmountRules rules;
    rules.allowZero = allowZero;
    rules.allowNegative = allowNegative;
    // A value no row expects: if it is still there after a refusal, the reader has not touched its
    // output.
    double read = -42.0;
    QCOMPARE(readAmount(text, &read, rules), accepted);
    if (accepted)
        QCOMPARE(toPaise(read), toPaise(value));
    else
        QCOMPARE(read, -42.0);
}

void MoneyTest::quantityReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::newRow("fraction") << "2.5" << true << 2.5;
    QTest::newRow("blanks around") << " 12 " << true << 12.0;
    // Amounts accept 1e3, quantities accept no exponent at all.
    QTest::newRow("exponent") << "5e3" << false << 0.0;
    QTest::newRow("upper-case exponent") << "1E2" << false << 0.0;
    QTest::newRow("exponent after a point") << "2.5e1" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("grouped") << "1,000" << false << 0.0;
    QTest::newRow("decimal comma") << "2,5" << false << 0.0;
    QTest::newRow("100 crore") << "1000000000" << false << 0.0;
    // Kept as typed to three decimals, never rounded to paise.
    QTest::newRow("an eighth") << "0.125" << true << 0.125;
    QTest::newRow("three decimals") << "2.555" << true << 2.555;
    QTest::newRow("five thousandths") << "0.005" << true << 0.005;
    QTest::newRow("a thousandth over one") << "1.001" << true << 1.001;
    // Zeros at the end are not counted: 1.00100 is 1.001 and stays within three decimals.
    QTest::newRow("trailing zeros beyond three") << "1.00100" << true << 1.001;
    // Valid here although readAmount() refuses the same text, because three decimals are kept and
    // nothing is rounded up to the limit.
    QTest::newRow("largest") << "999999999.999" << true << 999999999.999;
    QTest::newRow("four decimals") << "1.0015" << false << 0.0;
    QTest::newRow("below a thousandth") << "0.0005" << false << 0.0;
    QTest::newRow("four decimals at the top") << "999999999.9999" << false << 0.0;
}

void MoneyTest::quantityReader()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    double read = -42.0;
    QCOMPARE(readQuantity(text, &read), accepted);
    QCOMPARE(read, accepted ? value : -42.0);
    // Beside the amount reader: the same answer, but for the exponent form.
    const bool exponent = text.contains(QLatin1Char('e'), Qt::CaseInsensitive) && text != QLatin1String("inf")
                          && text != QLatin1String("nan");
    // With up to two decimals both readers must give one answer. Beyond that they part:
    // readAmount() rounds 1.0015 to paise where a quantity is refused, and takes 999999999.999 up
    // to its limit. The null pointer asks for the answer alone.
    if (!exponent && typedDecimals(text) <= 2)
        QCOMPARE(readAmount(text, nullptr), accepted);
    // The rows refused for their decimals have exactly four; one with five would need this number
    // changed.
    if (!accepted && typedDecimals(text) > kQuantityDecimals)
        QCOMPARE(typedDecimals(text), 4);
}

void MoneyTest::wholeQuantity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("blanks around") << " 3 " << true << 3;
    QTest::newRow("exponent") << "1e3" << false << 0;
    // Judged by value, not by form: the decimals are zero, so it is a whole 2.
    QTest::newRow("point zero") << "2.00" << true << 2;
    QTest::newRow("grouping comma") << "1,200" << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
    // Rounded to paise this would be 1.00 and pass; the test for a whole number has to come before
    // any such rounding.
    QTest::newRow("fraction below a paisa") << "1.001" << false << 0;
    QTest::newRow("zero") << "0" << false << 0;
    QTest::newRow("negative") << "-2" << false << 0;
    QTest::newRow("too large") << "1e308" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("word") << "ten" << false << 0;
}

void MoneyTest::wholeQuantity()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    int read = -7;
    QCOMPARE(readWholeQuantity(text, &read), accepted);
    QCOMPARE(read, accepted ? value : -7);
}

// The word credit counts in lower case and without its addition, while Udhaar by itself does not.
// Memo posting is stricter and raises the balance only for the exact text.
void MoneyTest::creditTest_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("credit");
    QTest::newRow("credit udhaar") << "Credit (Udhaar)" << true;
    QTest::newRow("lower case") << "credit" << true;
    QTest::newRow("cash") << "Cash" << false;
    QTest::newRow("bank") << "Bank / UPI / Online" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("udhaar alone") << "Udhaar" << false;
    QTest::newRow("due") << "Due" << false;
}

void MoneyTest::creditTest()
{
    QFETCH(QString, method);
    QFETCH(bool, credit);
    QCOMPARE(isCreditMethod(method), credit);
}

void MoneyTest::paiseHalves_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("paise");
    // Each held a hair below its half in binary.
    QTest::newRow("1.005") << 1.005 << 101LL;
    QTest::newRow("1.015") << 1.015 << 102LL;
    QTest::newRow("0.285") << 0.285 << 29LL;
    QTest::newRow("negative -1.005") << -1.005 << -101LL;
    // 100.49 paise is a true value below the half, so the allowance for binary error must stay too
    // small to lift it to 101.
    QTest::newRow("below half stays down") << 1.0049 << 100LL;
    // Doubles near this size are about 1.5e-8 apart, against 2.2e-16 just above 1, so an allowance
    // fitted to 1.005 alone could miss this half.
    QTest::newRow("large amount") << 98765432.105 << 9876543211LL;
}

void MoneyTest::paiseHalves()
{
    QFETCH(double, amount);
    QFETCH(qint64, paise);
    QCOMPARE(toPaise(amount), paise);
}

void MoneyTest::quantities_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3.0 << "3";
    // Written out in full: QString::number() with its default six digits would give 1.25e+06.
    QTest::newRow("a million and a quarter") << 1250000.0 << "1250000";
    QTest::newRow("sold in millions") << 1234567.0 << "1234567";
    QTest::newRow("one decimal") << 2.5 << "2.5";
    QTest::newRow("three decimals") << 0.125 << "0.125";
    // Held as roughly 2.6749999999999998. Cutting that as it stands would give 2.674, so binary
    // error has to be taken out before the digits beyond the third are dropped.
    QTest::newRow("held below its decimals") << 2.675 << "2.675";
    // Digits beyond the third are cut, not rounded: a 10 here would promise a stock that cannot
    // cover ten.
    QTest::newRow("just under a whole stays under") << 9.9999999 << "9.999";
    QTest::newRow("beyond three decimals") << 1.23456 << "1.234";
    QTest::newRow("negative") << -4.5 << "-4.5";
    QTest::newRow("negative residue") << -0.0004 << "0";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("not a number") << std::nan("") << "0";
    // The true digits at any size.
    QTest::newRow("999,999,999") << 999999999.0 << "999999999";
    QTest::newRow("999,999,999.99") << 999999999.99 << "999999999.99";
    QTest::newRow("999,999,999.999") << 999999999.999 << "999999999.999";
    QTest::newRow("a crore and a thousandth") << 10000000.001 << "10000000.001";
    QTest::newRow("99,999,999,999.5") << 99999999999.5 << "99999999999.5";
    QTest::newRow("residue of a sale") << 10.0 - 7.001 << "2.999";
    QTest::newRow("residue of large stock") << 1000000.125 - 0.1 << "1000000.025";
    QTest::newRow("sum residue") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative large") << -999999999.99 << "-999999999.99";
    QTest::newRow("far below a thousandth") << 1e-300 << "0";
    QTest::newRow("far beyond any stock") << 1e20 << "100000000000000000000";
}

void MoneyTest::quantities()
{
    QFETCH(double, quantity);
    QFETCH(QString, text);
    QCOMPARE(quantityText(quantity), text);
}

void MoneyTest::lineTotalLimit_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("ordinary") << 1180.0 << QString();
    QTest::newRow("just below 100 crore") << 999999999.99 << QString();
    QTest::newRow("rounds below") << 999999999.994 << QString();
    // The limit looks at the rounded paise: 999999999.994 stays at .99, while .995 reaches
    // 1000000000.00.
    QTest::newRow("rounds up to 100 crore")
        << 999999999.995 << QStringLiteral("The line comes to ₹ 1,00,00,00,000.00: a line must stay below ₹ 100 crore.");
    // 999999999 x 1.18 = 1179999998.82: a rate that is itself below the limit can pass it once tax
    // is added.
    QTest::newRow("rate of 99 crore with its tax")
        << 1179999998.82
        << QStringLiteral("The line comes to ₹ 1,17,99,99,998.82: a line must stay below ₹ 100 crore.");
    QTest::newRow("endless") << qInf()
        << QStringLiteral("The line comes to ₹ 100 crore or more: a line must stay below ₹ 100 crore.");
    // NaN is neither above nor below a limit, so a bare total >= limit would let it through. Like
    // infinity it has no figure to print, and the text says 100 crore or more.
    QTest::newRow("not a number") << std::nan("")
        << QStringLiteral("The line comes to ₹ 100 crore or more: a line must stay below ₹ 100 crore.");
}

void MoneyTest::lineTotalLimit()
{
    QFETCH(double, total);
    QFETCH(QString, refusal);
    QCOMPARE(lineTotalRefusal(total), refusal);
}

void MoneyTest::wholeRupees_data()
{
    QTest::addColumn<qint64>("paise");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0";
    QTest::newRow("whole") << qint64(2498000) << "24980";
    QTest::newRow("below half a rupee") << qint64(60049) << "600";
    QTest::newRow("half a rupee") << qint64(60050) << "601";
    // Halves go away from zero: -13.50 becomes -14, just as 600.50 becomes 601.
    QTest::newRow("negative half") << qint64(-1350) << "-14";
    QTest::newRow("negative below half: no minus on nought") << qint64(-49) << "0";
    // This is 92233720368547758.07 rupees. Adding 50 paise to round before the division would
    // overflow a qint64 here.
    QTest::newRow("the largest paise") << std::numeric_limits<qint64>::max() << "92233720368547758";
    // The smallest qint64 has no positive counterpart, so its sign cannot be flipped in the same
    // type.
    QTest::newRow("the smallest paise") << std::numeric_limits<qint64>::min() << "-92233720368547758";
}

void MoneyTest::wholeRupees()
{
    QFETCH(qint64, paise);
    QFETCH(QString, text);
    QCOMPARE(wholeRupeesText(paise), text);
}

// No application object is made, so these tests must stay clear of anything that needs one, such
// as an event loop or the SQL drivers.
QTEST_APPLESS_MAIN(MoneyTest)
#include "tst_money.moc"
