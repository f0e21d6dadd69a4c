/*
 * Checks the GST text, tax and state-code helpers against tables of values, without a database or
 * widgets. QtTest runs a slot ending in _data first, then runs the slot of the same base name once
 * per row, which fetches the columns by name, so column names and types must match in both. The
 * rows share no state, so their order doesn't matter.
 */
#include "books/gsthelpers.h"
#include "books/money.h"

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
    void stateCode_data();
    void stateCode();
    void interState_data();
    void interState();
    void halves_data();
    void halves();
};

void GstHelpersTest::formatAmountText_data()
{
    // The sign must go when the amount rounds to zero: -0.004 gives "0.00", while -0.01 keeps its
    // minus. NaN is shown as zero too.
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
    QCOMPARE(amountText(amount), text);
    // The same rows pin the card form, which must be the rupee sign, a blank and exactly what
    // amountText gives.
    QCOMPARE(formatRupees(amount), QStringLiteral("\u20B9 ") + text);
}

void GstHelpersTest::normalizedGstin_data()
{
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("normal");
    // Blanks and hyphens go wherever they stand and letters become capitals. Length isn't judged
    // here: eight characters come back as they are.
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
    // Out of an inclusive price the taxable value is 236 / 1.18 = 200 and the GST is the remaining
    // 36.
    QTest::newRow("out of 236 at 18") << true << 236.0 << 18.0 << 200.0 << 36.0;
    QTest::newRow("out of 1180 at 18") << true << 1180.0 << 18.0 << 1000.0 << 180.0;
    QTest::newRow("out of, rate 0") << true << 500.0 << 0.0 << 500.0 << 0.0;
    // A negative amount gives zero for both figures in either mode, not a negative tax.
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
    // The leading :: is needed because the test slot has the same name and would hide the helper
    // inside this class.
    const LineTax t = ::lineTax(amount, rate, outOfAmount ? QStringLiteral("Inclusive") : QStringLiteral("Exclusive"));
    // An absolute tolerance takes up the binary error of a division such as 236 / 1.18 and also
    // works where 0 is expected.
    QVERIFY2(qAbs(t.taxable - taxable) < 1e-9, qPrintable(QString::number(t.taxable)));
    QVERIFY2(qAbs(t.gst - gst) < 1e-9, qPrintable(QString::number(t.gst)));
}

void GstHelpersTest::stateCode_data()
{
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("code");
    QTest::newRow("standard") << "27AAACS1234F1Z5" << "27";
    // The text is normalised before it is measured: without its blanks and hyphen this one has the
    // 15 characters a GSTIN needs.
    QTest::newRow("lower case, blanks and hyphens") << " 29aaacs-1234 f1z5 " << "29";
    QTest::newRow("first state") << "01AAACS1234F1Z5" << "01";
    QTest::newRow("last state") << "38AAACS1234F1Z5" << "38";
    QTest::newRow("other territory") << "97AAACS1234F1Z5" << "97";
    QTest::newRow("centre jurisdiction") << "99AAACS1234F1Z5" << "99";
    QTest::newRow("unregistered") << "URD" << "";
    QTest::newRow("not applicable") << "N/A" << "";
    QTest::newRow("NA") << "NA" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one digit") << "2" << "";
    // A valid code isn't enough; the rest of the number must be there as well.
    QTest::newRow("state code and little else") << "99XYZ" << "";
    QTest::newRow("no such state") << "39AAACS1234F1Z5" << "";
    QTest::newRow("state 00") << "00AAACS1234F1Z5" << "";
    QTest::newRow("one character too many") << "27AAACS1234F1Z55" << "";
    // This has the full 15 characters, so it is the slash, which normalising keeps, that makes it
    // fail.
    QTest::newRow("a mark inside") << "27AAACS1234F/Z5" << "";
}

void GstHelpersTest::stateCode()
{
    QFETCH(QString, gstin);
    QFETCH(QString, code);
    QCOMPARE(gstinStateCode(gstin), code);
}

void GstHelpersTest::interState_data()
{
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("own");
    QTest::addColumn<bool>("interState");
    QTest::newRow("other state") << "29AAACS1234F1Z5" << "27BBBBB1111B1Z5" << true;
    QTest::newRow("same state") << "27AAACS1234F1Z5" << "27BBBBB1111B1Z5" << false;
    // Without a usable state code on both sides the supply counts as within the state, so the tax
    // is split into CGST and SGST.
    QTest::newRow("company URD") << "29AAACS1234F1Z5" << "URD" << false;
    QTest::newRow("company N/A") << "29AAACS1234F1Z5" << "N/A" << false;
    QTest::newRow("customer NA") << "NA" << "27BBBBB1111B1Z5" << false;
    QTest::newRow("customer without GSTIN") << "" << "27BBBBB1111B1Z5" << false;
    QTest::newRow("company without GSTIN") << "29AAACS1234F1Z5" << "" << false;
}

void GstHelpersTest::interState()
{
    QFETCH(QString, party);
    QFETCH(QString, own);
    QFETCH(bool, interState);
    QCOMPARE(isInterStateSupply(party, own), interState);
}

void GstHelpersTest::halves_data()
{
    QTest::addColumn<double>("gst");
    QTest::addColumn<double>("cgst");
    QTest::addColumn<double>("sgst");
    QTest::newRow("even paise") << 180.0 << 90.0 << 90.0;
    // 21875 paise can't be halved evenly: CGST takes 10938 and SGST 10937, so the halves still add
    // up to the tax.
    QTest::newRow("odd paisa to CGST") << 218.75 << 109.38 << 109.37;
    QTest::newRow("one paisa") << 0.01 << 0.01 << 0.0;
    // 12.095 becomes 1210 paise before the split, giving 605 each.
    QTest::newRow("unrounded tax rounds first") << 12.095 << 6.05 << 6.05;
    QTest::newRow("just below half a paisa") << 1.8449 << 0.92 << 0.92;
    QTest::newRow("zero") << 0.0 << 0.0 << 0.0;
    // For -3 paise the extra paisa again goes to CGST: -2 and -1.
    QTest::newRow("negative, away from zero") << -0.03 << -0.02 << -0.01;
}

void GstHelpersTest::halves()
{
    QFETCH(double, gst);
    QFETCH(double, cgst);
    QFETCH(double, sgst);
    const TaxHalves h = taxHalves(gst);
    // Compared in whole paise, so binary fractions in the halves can't fail the test.
    QCOMPARE(qRound64(h.cgst * 100), qRound64(cgst * 100));
    QCOMPARE(qRound64(h.sgst * 100), qRound64(sgst * 100));
}

QTEST_GUILESS_MAIN(GstHelpersTest)
#include "tst_gsthelpers.moc"
