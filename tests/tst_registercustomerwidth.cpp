/*
 * Adds customers, opens one of the two sales registers and checks that its customer filter already
 * has the size Qt gives once told to measure the entries. The customers go in before the page is
 * built, so the page finds them when it fills the filter. The shown size and the policy are read
 * first, because the comparison itself changes the combo.
 */
#include "gst/gstsalesreport.h"
#include "gst/nongstsalesreport.h"
#include "salesfixture.h"
#include "support/pagesession.h"

#include <QComboBox>
#include <QLayout>
#include <QtTest>

#include <memory>

using namespace SalesFixture;

namespace {

// The customer filter's size as Qt gives it when it measures every entry.
QSize measuredFilterSize(QWidget *page, QComboBox *combo)
{
    // Changing the policy makes Qt drop its cached size hint, and the layout must run again before
    // size() reflects it. The combo stays on the new policy afterwards.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    page->layout()->activate();
    QCoreApplication::processEvents();
    return combo->size();
}

// Returns a page without a parent, which the caller must own. A kind other than "gst" gives the
// non-GST register.
QWidget *makeReport(const QString &kind)
{
    if (kind == QLatin1String("gst"))
        return new GstSalesReport;
    return new NonGstSalesReport;
}

} // namespace

// The sales registers' customer filter is as wide and as tall as when Qt
// measured every customer's name at the first show, whether or not a name
// is wider than its minimum width.
class RegisterCustomerWidthTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filterAsWideAsItsNamesMeasured_data();
    void filterAsWideAsItsNamesMeasured();

private:
    // Declared before the page, so the page is also destroyed first when the test object goes.
    std::unique_ptr<PageSession> m_session;
    std::unique_ptr<QWidget> m_page;
};

void RegisterCustomerWidthTest::init()
{
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 20), QTime(9, 30)));
}

void RegisterCustomerWidthTest::cleanup()
{
    m_page.reset();
    m_session.reset();
}

void RegisterCustomerWidthTest::filterAsWideAsItsNamesMeasured_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("widerThanMinimum");
    QTest::addColumn<bool>("measuredByQt"); // the bound from the advances left room for doubt
    const std::pair<QString, QString> kinds[] = {{QStringLiteral("GST"), QStringLiteral("gst")},
                                                 {QStringLiteral("non-GST"), QStringLiteral("nongst")}};
    for (const auto &[caption, kind] : kinds) {
        const auto row = [&caption](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(caption + QStringLiteral(", ") + QLatin1String(what)));
        };
        row("short name") << kind << "Anil" << false << false;
        // Forty thin letters still fit the minimum width, yet their number alone calls for Qt's
        // measuring.
        row("narrow letters") << kind << QString(40, QLatin1Char('i')) << false << true;
        row("long name") << kind << "Shree Ganesh Wholesale Traders And General Merchants Private Limited" << true
                         << true;
        row("wide letters") << kind << QString(30, QLatin1Char('W')) << true << true;
        row("accented letters") << kind << QStringLiteral("Ñàñdéñ Ŵholesale Ŵàrehouse Ŵorks") << true << true;
        row("shaped script") << kind << QStringLiteral("श्री गणेश होलसेल ट्रेडर्स एंड जनरल मर्चेंट्स") << true
                             << true;
    }
}

void RegisterCustomerWidthTest::filterAsWideAsItsNamesMeasured()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, widerThanMinimum);
    QFETCH(bool, measuredByQt);
    // These 40 and the named customer make 41 entries; the count of 42 below includes one that is
    // not added here.
    for (int i = 0; i < 40; ++i)
        QVERIFY(addCustomer(QStringLiteral("Customer %1").arg(i)) > 0);
    QVERIFY(addCustomer(name) > 0);
    m_page.reset(makeReport(kind));
    m_page->resize(1280, 800);
    m_page->show();
    QCoreApplication::processEvents();
    auto *combo = m_page->findChild<QComboBox *>(QStringLiteral("cmbCustFilter"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 42);
    // Checked before measuredFilterSize(), which overwrites the policy.
    QCOMPARE(combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow, measuredByQt);
    const QSize shown = combo->size();
    const QSize measured = measuredFilterSize(m_page.get(), combo);
    QCOMPARE(shown, measured);
    // Confirms that the row's name really falls on the side of the minimum width it was chosen
    // for.
    QCOMPARE(measured.width() > combo->minimumWidth(), widerThanMinimum);
}

QTEST_MAIN(RegisterCustomerWidthTest)
#include "tst_registercustomerwidth.moc"
