#include "books/gsthelpers.h"
#include "books/money.h"

#include <QtTest>

// The one tax step of a line, as the GST sale, the purchase and the invoice
// document use it.
class LineTaxTest : public QObject
{
    Q_OBJECT

private slots:
    void lineTaxInPaise_data();
    void lineTaxInPaise();
    void negativeFiguresBecomeZero();
    void roundedLine_data();
    void roundedLine();
    void slabRate_data();
    void slabRate();
};

void LineTaxTest::lineTaxInPaise_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<qint64>("taxablePaise");
    QTest::addColumn<qint64>("gstPaise");
    QTest::addColumn<qint64>("totalPaise");

    // Exclusive: the tax comes on top.
    QTest::newRow("exclusive 0") << 100.0 << 0.0 << "Exclusive" << 10000LL << 0LL << 10000LL;
    QTest::newRow("exclusive 5") << 100.0 << 5.0 << "Exclusive" << 10000LL << 500LL << 10500LL;
    QTest::newRow("exclusive 12") << 250.0 << 12.0 << "Exclusive" << 25000LL << 3000LL << 28000LL;
    QTest::newRow("exclusive 18") << 118.0 << 18.0 << "Exclusive" << 11800LL << 2124LL << 13924LL;
    QTest::newRow("exclusive 28") << 300.0 << 28.0 << "Exclusive" << 30000LL << 8400LL << 38400LL;
    // Inclusive: the tax is taken out of the amount.
    QTest::newRow("inclusive 0 adds nothing") << 100.0 << 0.0 << "Inclusive" << 10000LL << 0LL << 10000LL;
    QTest::newRow("inclusive 5") << 105.0 << 5.0 << "Inclusive" << 10000LL << 500LL << 10500LL;
    QTest::newRow("inclusive 12") << 112.0 << 12.0 << "Inclusive" << 10000LL << 1200LL << 11200LL;
    QTest::newRow("inclusive 18") << 118.0 << 18.0 << "Inclusive" << 10000LL << 1800LL << 11800LL;
    QTest::newRow("inclusive 28") << 128.0 << 28.0 << "Inclusive" << 10000LL << 2800LL << 12800LL;
    QTest::newRow("inclusive 18 of 100") << 100.0 << 18.0 << "Inclusive" << 8475LL << 1525LL << 10000LL;
    // The letter case and blanks of the type do not matter; any other text is exclusive.
    QTest::newRow("INCLUSIVE") << 118.0 << 18.0 << " INCLUSIVE " << 10000LL << 1800LL << 11800LL;
    QTest::newRow("blank type") << 118.0 << 18.0 << "" << 11800LL << 2124LL << 13924LL;
    // Half a paisa rounds up, also where the binary figure lies just below it.
    QTest::newRow("exclusive 18 half paisa") << 0.25 << 18.0 << "Exclusive" << 25LL << 5LL << 30LL;
    QTest::newRow("exclusive 5 half paisa") << 0.10 << 5.0 << "Exclusive" << 10LL << 1LL << 11LL;
    QTest::newRow("exclusive 28 half paisa") << 1.125 << 28.0 << "Exclusive" << 113LL << 32LL << 144LL;
    QTest::newRow("exclusive 12 half paisa") << 2.125 << 12.0 << "Exclusive" << 213LL << 26LL << 238LL;
    QTest::newRow("inclusive 5 half paisa") << 1.05 << 5.0 << "Inclusive" << 100LL << 5LL << 105LL;
}

void LineTaxTest::lineTaxInPaise()
{
    QFETCH(double, amount);
    QFETCH(double, rate);
    QFETCH(QString, taxType);
    QFETCH(qint64, taxablePaise);
    QFETCH(qint64, gstPaise);
    QFETCH(qint64, totalPaise);

    const LineTax tax = lineTax(amount, rate, taxType);
    QCOMPARE(toPaise(tax.taxable), taxablePaise);
    QCOMPARE(toPaise(tax.gst), gstPaise);
    QCOMPARE(toPaise(tax.total), totalPaise);
    // Taxable and tax always make up the total.
    QVERIFY(std::fabs(tax.taxable + tax.gst - tax.total) < 1e-9);
}

void LineTaxTest::negativeFiguresBecomeZero()
{
    const LineTax exclusive = lineTax(-100.0, 18.0, QStringLiteral("Exclusive"));
    QCOMPARE(exclusive.taxable, 0.0);
    QCOMPARE(exclusive.gst, 0.0);
    QCOMPARE(exclusive.total, 0.0);
    const LineTax negativeRate = lineTax(100.0, -5.0, QStringLiteral("Exclusive"));
    QCOMPARE(negativeRate.gst, 0.0);
    QCOMPARE(negativeRate.taxable, 100.0);
}

void LineTaxTest::roundedLine_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<bool>("interState");
    QTest::addColumn<qint64>("taxablePaise");
    QTest::addColumn<qint64>("gstPaise");

    // Within the state each head is half the rate on the taxable value, to
    // the paisa, and the GST their sum; IGST is the whole rate rounded once.
    // These values give each head a half paisa.
    QTest::newRow("5% of 1.00, heads") << 1.00 << 5.0 << "Exclusive" << false << 100LL << 6LL;
    QTest::newRow("5% of 1.00, IGST") << 1.00 << 5.0 << "Exclusive" << true << 100LL << 5LL;
    QTest::newRow("5% of 101.00, heads") << 101.00 << 5.0 << "Exclusive" << false << 10100LL << 506LL;
    QTest::newRow("5% of 101.00, IGST") << 101.00 << 5.0 << "Exclusive" << true << 10100LL << 505LL;
    QTest::newRow("12% of 0.25, heads") << 0.25 << 12.0 << "Exclusive" << false << 25LL << 4LL;
    QTest::newRow("12% of 0.25, IGST") << 0.25 << 12.0 << "Exclusive" << true << 25LL << 3LL;
    QTest::newRow("12% of 100.25, heads") << 100.25 << 12.0 << "Exclusive" << false << 10025LL << 1204LL;
    QTest::newRow("12% of 100.25, IGST") << 100.25 << 12.0 << "Exclusive" << true << 10025LL << 1203LL;
    QTest::newRow("18% of 1.50, heads") << 1.50 << 18.0 << "Exclusive" << false << 150LL << 28LL;
    QTest::newRow("18% of 1.50, IGST") << 1.50 << 18.0 << "Exclusive" << true << 150LL << 27LL;
    QTest::newRow("18% of 100.50, heads") << 100.50 << 18.0 << "Exclusive" << false << 10050LL << 1810LL;
    QTest::newRow("18% of 100.50, IGST") << 100.50 << 18.0 << "Exclusive" << true << 10050LL << 1809LL;
    QTest::newRow("28% of 0.25, heads") << 0.25 << 28.0 << "Exclusive" << false << 25LL << 8LL;
    QTest::newRow("28% of 0.25, IGST") << 0.25 << 28.0 << "Exclusive" << true << 25LL << 7LL;
    QTest::newRow("28% of 100.25, heads") << 100.25 << 28.0 << "Exclusive" << false << 10025LL << 2808LL;
    QTest::newRow("28% of 100.25, IGST") << 100.25 << 28.0 << "Exclusive" << true << 10025LL << 2807LL;
    // Heads below a half round down where the whole rate rounds up.
    QTest::newRow("18% of 10.25, heads") << 10.25 << 18.0 << "Exclusive" << false << 1025LL << 184LL;
    QTest::newRow("18% of 10.25, IGST") << 10.25 << 18.0 << "Exclusive" << true << 1025LL << 185LL;
    QTest::newRow("5% of 10.09, heads") << 10.09 << 5.0 << "Exclusive" << false << 1009LL << 50LL;
    // The amount is taken to the paisa first.
    QTest::newRow("28% of 1.125, heads") << 1.125 << 28.0 << "Exclusive" << false << 113LL << 32LL;
    QTest::newRow("0%") << 99.99 << 0.0 << "Exclusive" << false << 9999LL << 0LL;
    // Inclusive: the amount stays the total, its heads equal within the state.
    QTest::newRow("inclusive 18% of 100, heads") << 100.0 << 18.0 << "Inclusive" << false << 8474LL << 1526LL;
    QTest::newRow("inclusive 18% of 100, IGST") << 100.0 << 18.0 << "Inclusive" << true << 8475LL << 1525LL;
    QTest::newRow("inclusive 12% of 10, heads") << 10.0 << 12.0 << "Inclusive" << false << 892LL << 108LL;
    QTest::newRow("inclusive 12% of 10, IGST") << 10.0 << 12.0 << "Inclusive" << true << 893LL << 107LL;
    QTest::newRow("inclusive 28% of 1") << 1.0 << 28.0 << "Inclusive" << false << 78LL << 22LL;
    QTest::newRow("inclusive 5% of 0.01") << 0.01 << 5.0 << "Inclusive" << false << 1LL << 0LL;
    // No taxable value has heads making up 1.05: the exact tax's half, 2.5
    // paise, rounds up.
    QTest::newRow("inclusive 5% of 1.05, heads") << 1.05 << 5.0 << "Inclusive" << false << 99LL << 6LL;
    QTest::newRow("inclusive 5% of 1.05, IGST") << 1.05 << 5.0 << "Inclusive" << true << 100LL << 5LL;
    QTest::newRow("negative amount") << -10.0 << 18.0 << "Exclusive" << false << 0LL << 0LL;
    QTest::newRow("negative amount, IGST") << -10.0 << 18.0 << "Exclusive" << true << 0LL << 0LL;
}

void LineTaxTest::roundedLine()
{
    QFETCH(double, amount);
    QFETCH(double, rate);
    QFETCH(QString, taxType);
    QFETCH(bool, interState);
    QFETCH(qint64, taxablePaise);
    QFETCH(qint64, gstPaise);

    const LineTax tax = roundedLineTax(amount, rate, taxType,
                                       interState ? TaxHeads::Integrated : TaxHeads::CentralAndState);
    // Figures held exactly as paise: a page adding them never meets a half.
    QCOMPARE(tax.taxable, taxablePaise / 100.0);
    QCOMPARE(tax.gst, gstPaise / 100.0);
    QCOMPARE(toPaise(tax.total), taxablePaise + gstPaise);
    if (!interState) {
        // The display split gives the two heads back equal.
        const TaxHalves halves = taxHalves(tax.gst);
        QCOMPARE(toPaise(halves.cgst), toPaise(halves.sgst));
    }
}

void LineTaxTest::slabRate_data()
{
    QTest::addColumn<QString>("slab");
    QTest::addColumn<double>("rate");
    QTest::newRow("GST 5%") << "GST 5%" << 5.0;
    QTest::newRow("18%") << "18%" << 18.0;
    QTest::newRow("GST 28% (Inclusive)") << "GST 28% (Inclusive)" << 28.0;
    QTest::newRow("Exempted (0%)") << "Exempted (0%)" << 0.0;
    QTest::newRow("GST 5.5%") << "GST 5.5%" << 5.5;
    QTest::newRow("none") << "none" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void LineTaxTest::slabRate()
{
    QFETCH(QString, slab);
    QFETCH(double, rate);
    QCOMPARE(gstSlabRate(slab), rate);
}

QTEST_APPLESS_MAIN(LineTaxTest)
#include "tst_linetax.moc"
