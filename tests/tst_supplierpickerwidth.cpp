/*
 * Compares the supplier combo boxes of two purchase pages with what Qt itself works out when it
 * measures every entry. Suppliers go into the session's database before a page is built and shown,
 * since the shown list is what gets checked. The width test notes the sizes as shown, then has Qt
 * measure all entries and expects nothing to move. The other test shows one page twice, so the
 * list must be filled again while the size hint stays as it was.
 */
#include "purchasefixture.h"
#include "purchases/debitnote.h"
#include "purchases/purchasereport.h"
#include "support/pagesession.h"

#include <QComboBox>
#include <QLayout>
#include <QtTest>

#include <memory>

namespace {

// Any kind other than "register" gives the debit note. The caller owns the page.
QWidget *makePage(const QString &kind)
{
    if (kind == QLatin1String("register"))
        return new PurchaseReport;
    return new DebitNote;
}

QStringList entries(const QComboBox *combo)
{
    // Joins text and data so that one comparison covers both: a supplier with id 7 reads "Supplier
    // B|7".
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i) + QLatin1Char('|') + combo->itemData(i).toString());
    return texts;
}

} // namespace

// The supplier pickers of the purchase register and the debit note are as
// wide as when Qt measured every supplier's name at the first show, and so
// is the page's least size.
class SupplierPickerWidthTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row too, so no row sees another's suppliers
    // or page.
    void init();
    void cleanup();

    void pickerAsWideAsItsNamesMeasured_data();
    void pickerAsWideAsItsNamesMeasured();
    void debitNoteRefillsItsPickerAtLaterShows();

private:
    std::unique_ptr<PageSession> m_session;
    std::unique_ptr<QWidget> m_page;
};

void SupplierPickerWidthTest::init()
{
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 20), QTime(9, 30)));
    QVERIFY(ensurePurchaseTables());
}

void SupplierPickerWidthTest::cleanup()
{
    // The page goes first, so that it never outlives the session it was built under.
    m_page.reset();
    m_session.reset();
}

void SupplierPickerWidthTest::pickerAsWideAsItsNamesMeasured_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QStringList>("extra"); // besides "Supplier 001 Distributors" .. "Supplier 060 Distributors"
    const std::pair<QString, QString> pages[] = {{QStringLiteral("register"), QStringLiteral("cmbSuppFilter")},
                                                 {QStringLiteral("debit note"), QStringLiteral("cmbSupplierList")}};
    for (const auto &[kind, picker] : pages) {
        const auto row = [&kind](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(kind + QStringLiteral(", ") + QLatin1String(what)));
        };
        row("numbered names alike") << kind << picker << QStringList();
        row("a longer name") << kind << picker
                             << QStringList{"Shree Ganesh Wholesale Traders And General Merchants Private Limited"};
        row("a number wider") << kind << picker << QStringList{"Supplier 8888 Distributors"};
        row("a digit at the end") << kind << picker << QStringList{"Supplier Distributors 0", "Supplier Distributors 1"};
        // Thirty letters against the 25 of "Supplier 001 Distributors", and each of them wide.
        row("wide letters") << kind << picker << QStringList{QString(30, QLatin1Char('W'))};
        // Shaped text can be wider or narrower than its characters added up one by one.
        row("accented and shaped") << kind << picker
                                   << QStringList{QStringLiteral("Ñàñdéñ Ŵholesale Ŵàrehouse Ŵorks Ŵorldwide"),
                                                  QStringLiteral("श्री गणेश होलसेल ट्रेडर्स एंड जनरल मर्चेंट्स 12")};
    }
}

void SupplierPickerWidthTest::pickerAsWideAsItsNamesMeasured()
{
    QFETCH(QString, kind);
    QFETCH(QString, picker);
    QFETCH(QStringList, extra);
    // The number is padded to three digits, so 7 gives "Supplier 007 Distributors".
    for (int i = 1; i <= 60; ++i)
        addSupplier(m_session->db, QStringLiteral("Supplier %1 Distributors").arg(i, 3, 10, QLatin1Char('0')));
    for (const QString &name : extra)
        addSupplier(m_session->db, name);
    m_page.reset(makePage(kind));
    m_page->resize(1280, 800);
    m_page->show();
    QCoreApplication::processEvents();
    auto *combo = m_page->findChild<QComboBox *>(picker);
    QVERIFY(combo);
    // The register's list has one entry that is no supplier: with one extra name it holds 62, the
    // debit note's 61.
    QCOMPARE(combo->count(), 60 + extra.size() + (kind == QLatin1String("register") ? 1 : 0));
    QCOMPARE(combo->currentIndex(), 0);
    const QSize shown = combo->size();
    const QSize shownHint = combo->sizeHint();
    const QSize shownLeast = m_page->minimumSizeHint();

    // Qt measuring every entry, as it did at the first show before.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The page must be laid out again under the new policy, or the old sizes would be compared
    // with themselves.
    m_page->layout()->activate();
    QCoreApplication::processEvents();
    QCOMPARE(combo->sizeHint(), shownHint);
    QCOMPARE(combo->size(), shown);
    QCOMPARE(m_page->minimumSizeHint(), shownLeast);
}

void SupplierPickerWidthTest::debitNoteRefillsItsPickerAtLaterShows()
{
    const int b = addSupplier(m_session->db, QStringLiteral("Supplier B"));
    m_page.reset(new DebitNote);
    m_page->resize(1280, 800);
    m_page->show();
    QCoreApplication::processEvents();
    auto *combo = m_page->findChild<QComboBox *>(QStringLiteral("cmbSupplierList"));
    QVERIFY(combo);
    QCOMPARE(entries(combo), QStringList{QStringLiteral("Supplier B|%1").arg(b)});
    // Taken while Supplier B is the only entry; the name added next is longer, so measuring again
    // would change the hint.
    const QSize firstShown = combo->sizeHint();

    const int a = addSupplier(m_session->db, QStringLiteral("Supplier A of a name longer than any before it"));
    // Hiding and showing the same page gives it a second show, and `combo` stays valid.
    m_page->hide();
    m_page->show();
    QCoreApplication::processEvents();
    QCOMPARE(entries(combo), (QStringList{QStringLiteral("Supplier A of a name longer than any before it|%1").arg(a),
                                          QStringLiteral("Supplier B|%1").arg(b)}));
    QCOMPARE(combo->currentIndex(), 0);
    // Qt keeps the width of the picker's first show.
    QCOMPARE(combo->sizeHint(), firstShown);
    // A was added last but is listed first, so the second entry must still carry B's id.
    combo->setCurrentIndex(1);
    QCOMPARE(combo->currentData().toInt(), b);
}

QTEST_MAIN(SupplierPickerWidthTest)
#include "tst_supplierpickerwidth.moc"
