#include "books/gsthelpers.h"

#include <QtTest>

class GstHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void formatAmountText_data();
    void formatAmountText();
    void normalizedGstin_data();
    void normalizedGstin();
    void lineTax_data();
    void lineTax();
};

void GstHelpersTest::formatAmountText_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << 1234.5 << "1234.50";
    QTest::newRow("negative") << -250.0 << "-250.00";
    QTest::newRow("no grouping") << 1234567.891 << "1234567.89";
    QTest::newRow("below half a paisa") << 0.004 << "0.00";
    QTest::newRow("below half a paisa, negative") << -0.004 << "0.00";
    QTest::newRow("just under half a paisa, negative") << -0.0049 << "0.00";
    QTest::newRow("half a paisa and more") << 0.006 << "0.01";
    QTest::newRow("a paisa below zero") << -0.01 << "-0.01";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("not a number") << std::nan("") << "0.00";
}

void GstHelpersTest::formatAmountText()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(formatAmount(amount), text);
    QCOMPARE(formatTaxRupees(amount), QStringLiteral("\u20B9 ") + text);
}

void GstHelpersTest::normalizedGstin_data()
{
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("normal");
    QTest::newRow("inner blanks and hyphens") << "  27xy-pq 1z  " << "27XYPQ1Z";
    QTest::newRow("already normal") << "27ABCDE1234F1Z5" << "27ABCDE1234F1Z5";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks only") << "    " << "";
    QTest::newRow("hyphens only") << "--" << "";
    QTest::newRow("other marks stay") << "27/ab.c" << "27/AB.C";
}

void GstHelpersTest::normalizedGstin()
{
    QFETCH(QString, gstin);
    QFETCH(QString, normal);
    QCOMPARE(normalizeGstin(gstin), normal);
}

void GstHelpersTest::lineTax_data()
{
    QTest::addColumn<bool>("outOfAmount");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("gst");
    QTest::newRow("out of 236 at 18") << true << 236.0 << 18.0 << 200.0 << 36.0;
    QTest::newRow("out of 1180 at 18") << true << 1180.0 << 18.0 << 1000.0 << 180.0;
    QTest::newRow("out of, rate 0") << true << 500.0 << 0.0 << 500.0 << 0.0;
    QTest::newRow("out of a negative amount") << true << -100.0 << 18.0 << 0.0 << 0.0;
    QTest::newRow("on 200 at 18") << false << 200.0 << 18.0 << 200.0 << 36.0;
    QTest::newRow("on, rate 0") << false << 200.0 << 0.0 << 200.0 << 0.0;
    QTest::newRow("on a negative amount") << false << -200.0 << 18.0 << 0.0 << 0.0;
}

void GstHelpersTest::lineTax()
{
    QFETCH(bool, outOfAmount);
    QFETCH(double, amount);
    QFETCH(double, rate);
    QFETCH(double, taxable);
    QFETCH(double, gst);
    const LineTax t = ::lineTax(amount, rate, outOfAmount ? QStringLiteral("Inclusive") : QStringLiteral("Exclusive"));
    QVERIFY2(qAbs(t.taxable - taxable) < 1e-9, qPrintable(QString::number(t.taxable)));
    QVERIFY2(qAbs(t.gst - gst) < 1e-9, qPrintable(QString::number(t.gst)));
}

QTEST_GUILESS_MAIN(GstHelpersTest)
#include "tst_gsthelpers.moc"
