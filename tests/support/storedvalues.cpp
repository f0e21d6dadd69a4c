/*
 * Fills a QtTest data table with stored values and the paise each must be read as, for a test
 * function to fetch by column name. Amounts are in rupees, so 75 becomes 7500; what cannot be read
 * as a plain amount is expected to be 0.
 */
#include "storedvalues.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtTest>

#include <limits>

void addStoredValueRows()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("paise");
    QTest::newRow("a whole number of paise") << QVariant(1234.5) << qint64(123450);
    // Half a paisa goes up: 3000.5 becomes 3001, and 13501.5 below becomes 13502.
    QTest::newRow("REAL off whole paise, 30.005") << QVariant(30.005) << qint64(3001);
    QTest::newRow("REAL off whole paise, 135.015") << QVariant(135.015) << qint64(13502);
    QTest::newRow("REAL under half a paisa") << QVariant(0.004) << qint64(0);
    QTest::newRow("REAL below 0") << QVariant(-20.5) << qint64(-2050);
    QTest::newRow("INTEGER") << QVariant(qint64(75)) << qint64(7500);
    QTest::newRow("text between blanks") << QVariant(QStringLiteral(" 470.40 ")) << qint64(47040);
    QTest::newRow("text with a no-break space") << QVariant(QStringLiteral("12.50\u00a0")) << qint64(1250);
    QTest::newRow("text of an exponent") << QVariant(QStringLiteral("1e3")) << qint64(100000);
    QTest::newRow("text 'inf'") << QVariant(QStringLiteral("inf")) << qint64(0);
    // A number at the start is not enough: the whole text must be one.
    QTest::newRow("text '12abc'") << QVariant(QStringLiteral("12abc")) << qint64(0);
    QTest::newRow("text '9e999'") << QVariant(QStringLiteral("9e999")) << qint64(0);
    QTest::newRow("REAL 9e999") << QVariant(std::numeric_limits<double>::infinity()) << qint64(0);
    QTest::newRow("REAL -9e999") << QVariant(-std::numeric_limits<double>::infinity()) << qint64(0);
    QTest::newRow("NaN, stored as NULL") << QVariant(std::numeric_limits<double>::quiet_NaN()) << qint64(0);
    QTest::newRow("BLOB") << QVariant(QByteArray("12")) << qint64(0);
    // 1e13 paise would still fit a qint64, so the 0 asks for a limit on the amount, not an
    // overflow check.
    QTest::newRow("a hundred crore and more") << QVariant(1e11) << qint64(0);
}
