#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "customers/customerreport.h"
#include "documents/htmlescape.h"
#include "gst/gstr1report.h"
#include "gst/gstsalesreport.h"
#include "ledgerfixture.h"
#include "payments/partyledgerstatement.h"
#include "payroll/staffadvances.h"
#include "payroll/stafftables.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

// What a user typed or stored (names, numbers, remarks holding markup or
// formula text) reaches the screen as written.
class StoredTextTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void labelBuildersShowTextAsWritten_data();
    void labelBuildersShowTextAsWritten();
    void labelOfOwnMarkupKeepsItsFormat();
    void messageBoxesShowTextAsWritten_data();
    void messageBoxesShowTextAsWritten();
    void shownBoxIsPlainAndKeepsLineBreaks();
    void pageBuiltBoxTextsMadePlain();

    void partyLedgerCard();
    void customerReportProfile();
    void gstr1CompanyLine();
    void registerFilterSummary();
    void staffAdvanceLine();
};

namespace {

const QString kLongName = QStringLiteral("=") + QString(9999, QLatin1Char('A'));

void hostileValues()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("bold tags") << QStringLiteral("<b>Bold</b> Traders");
    QTest::newRow("image") << QStringLiteral("<img src='/tmp/x.png'>");
    QTest::newRow("heading") << QStringLiteral("<h1>Big</h1>");
    QTest::newRow("hyperlink formula") << QStringLiteral("=HYPERLINK(\"http://x.example\",\"Click\")");
    QTest::newRow("sum formula") << QStringLiteral("=1+1");
    QTest::newRow("tags and arg marker") << QStringLiteral("Ravi <b>Kumar</b> %2");
    QTest::newRow("plus") << QStringLiteral("+91 98765 43210");
    QTest::newRow("minus name") << QStringLiteral("-abc");
    QTest::newRow("lone dash") << QStringLiteral("-");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)");
    QTest::newRow("tab") << QStringLiteral("\t=1+1");
    QTest::newRow("carriage return") << QStringLiteral("\r=1+1");
    QTest::newRow("formula later") << QStringLiteral("Shop =1+1");
    QTest::newRow("10,000 characters") << kLongName;
    QTest::newRow("devanagari") << QStringLiteral("रवि कुमार <b>ट्रेडर्स</b>");
}

void checkPlain(const QLabel *label, const QString &expected)
{
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), expected);
}

} // namespace

void StoredTextTest::cleanup()
{
    Clock::reset();
}

void StoredTextTest::labelBuildersShowTextAsWritten_data()
{
    hostileValues();
}

void StoredTextTest::labelBuildersShowTextAsWritten()
{
    QFETCH(QString, value);
    QWidget page;
    checkPlain(namedLabel(QStringLiteral("lblName"), value, &page), value);

    PageHeaderSpec header;
    header.title = value;
    header.subtitle = value;
    header.badgeName = QStringLiteral("badge");
    header.badgeText = value;
    const PageHeader built = buildPageHeader(&page, header);
    checkPlain(built.title, value);
    checkPlain(built.subtitle, value);
    checkPlain(built.badge, value);

    SectionCardSpec section;
    section.cardName = QStringLiteral("card");
    section.title = value;
    section.subtitle = value;
    const SectionCard card = buildSectionCard(&page, section);
    checkPlain(card.title, value);
    checkPlain(card.subtitle, value);

    // A later text stays plain too.
    card.title->setText(QStringLiteral("<i>") + value);
    QCOMPARE(card.title->textFormat(), Qt::PlainText);
}

void StoredTextTest::labelOfOwnMarkupKeepsItsFormat()
{
    QWidget page;
    const QString name = QStringLiteral("<img src='x.png'> & Sons");
    QLabel *label = namedLabel(QStringLiteral("lblOwn"),
                               QStringLiteral("For: <b>") + htmlEscape(name) + QStringLiteral("</b>"),
                               &page, QString(), Qt::RichText);
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(QTextDocumentFragment::fromHtml(label->text()).toPlainText(), QStringLiteral("For: ") + name);
}

void StoredTextTest::messageBoxesShowTextAsWritten_data()
{
    hostileValues();
}

void StoredTextTest::messageBoxesShowTextAsWritten()
{
    QFETCH(QString, value);
    for (const Prompts::Kind kind : {Prompts::Kind::Information, Prompts::Kind::Warning,
                                     Prompts::Kind::Critical, Prompts::Kind::Question}) {
        const std::unique_ptr<QMessageBox> box = Prompts::messageBox(
            kind, nullptr, QStringLiteral("Salary Successfully Locked"), value, QMessageBox::Ok);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), value);
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&value](const QLabel *l) {
            return l->text() == value && l->textFormat() == Qt::PlainText;
        }));
    }
}

// Without a handler the program's own box is shown: plain, every line kept,
// and the pressed button is the answer.
void StoredTextTest::shownBoxIsPlainAndKeepsLineBreaks()
{
    QVERIFY(!Prompts::handler());
    const QString text = QStringLiteral("Ravi <b>Kumar</b>\nBase: 10000\nAdvance: 500");
    Qt::TextFormat seenFormat = Qt::AutoText;
    QString seenText;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Closes the box the program shows (any modal window, so a wrong one cannot hang the test).
    const auto answerWith = [&](QMessageBox::StandardButton pressed) {
        QTimer::singleShot(0, this, [&, pressed] {
            QWidget *shown = QApplication::activeModalWidget();
            auto *box = qobject_cast<QMessageBox *>(shown);
            if (!box) {
                if (shown)
                    shown->close();
                return;
            }
            seenFormat = box->textFormat();
            seenText = box->text();
            defaultButton = box->standardButton(box->defaultButton());
            QAbstractButton *button = pressed == QMessageBox::NoButton
                                          ? static_cast<QAbstractButton *>(box->defaultButton())
                                          : box->button(pressed);
            if (button)
                button->click();
            else
                box->close();
        });
    };
    answerWith(QMessageBox::No);
    const Prompts::Button answer = Prompts::question(nullptr, QStringLiteral("Confirm"), text);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(seenFormat, Qt::PlainText);
    QCOMPARE(seenText, text);

    answerWith(QMessageBox::NoButton); // the default button

    QCOMPARE(Prompts::warning(nullptr, QStringLiteral("Delete"), text,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
             QMessageBox::No);
    QCOMPARE(defaultButton, QMessageBox::No);
}

void StoredTextTest::pageBuiltBoxTextsMadePlain()
{
    QMessageBox box;
    box.setText(QStringLiteral("<h1>Big</h1>"));
    box.setInformativeText(QStringLiteral("<img src='x.png'>"));
    Prompts::setPlainTexts(&box);
    QCOMPARE(box.textFormat(), Qt::PlainText);
    const QList<QLabel *> labels = box.findChildren<QLabel *>();
    int texts = 0;
    for (const QLabel *label : labels) {
        if (label->text().isEmpty())
            continue;
        ++texts;
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(texts, 2);
}

void StoredTextTest::partyLedgerCard()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 2, 28), QTime(10, 0)));
    const QString name = QStringLiteral("Ravi <b>Kumar</b> %2");
    const QString phone = QStringLiteral("<img src='/tmp/x.png'>");
    ledgerCustomer(db, name, 100.0, phone);
    PartyLedgerStatement page;
    page.show();
    auto *combo = findNamed<QComboBox>(&page, "cmbParty");
    const int index = combo->findText(QStringLiteral("Customer  \u2022  ") + name);
    QVERIFY(index > 0);
    combo->setCurrentIndex(index);
    findNamed<QPushButton>(&page, "btnFetchLedger")->click();
    checkPlain(findNamed<QLabel>(&page, "lblPartyName"), name);
    checkPlain(findNamed<QLabel>(&page, "txtPartyPhone"), phone);
}

void StoredTextTest::customerReportProfile()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 1, 7), QTime(14, 5)));
    const QString name = QStringLiteral("<h1>Big</h1> रवि");
    const int id = ledgerCustomer(db, name, 0.0, QStringLiteral("9876543210"));
    CustomerReport page;
    page.show();
    page.selectCustomerById(id);
    checkPlain(findNamed<QLabel>(&page, "customerName"), name);
}

void StoredTextTest::gstr1CompanyLine()
{
    PageSession session(QDateTime(QDate(2026, 9, 20), QTime(15, 5)));
    const QString name = QStringLiteral("<b>Bold</b> Traders");
    QVERIFY(ReturnsFixture::setCompany(name, QStringLiteral("Retail")));
    GSTR1Report page;
    page.show();
    QLabel *line = findNamed<QLabel>(&page, "pageSubtitle");
    checkPlain(line, name + QStringLiteral("  \u2022  GSTIN: URD"));
    // The tooltip shows the stored name as written too.
    QVERIFY(QTextDocumentFragment::fromHtml(line->toolTip()).toPlainText().contains(name));
}

void StoredTextTest::registerFilterSummary()
{
    PageSession session(QDateTime(QDate(2026, 9, 20), QTime(15, 5)));
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    const QString name = QStringLiteral("=HYPERLINK(\"x\") <i>Sons</i>");
    const int id = SalesFixture::addCustomer(name);
    QVERIFY(SalesFixture::addSale("INV-2026-0001", id, 118, "2026-09-01") > 0);
    GstSalesReport page;
    page.show();
    auto *combo = findNamed<QComboBox>(&page, "cmbCustFilter");
    combo->setCurrentIndex(combo->findData(id));
    QLabel *summary = findNamed<QLabel>(&page, "lblFilterSummary");
    QCOMPARE(summary->textFormat(), Qt::PlainText);
    QVERIFY(summary->text().endsWith(QStringLiteral("\u2022  ") + name));
}

void StoredTextTest::staffAdvanceLine()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(0, 30)));
    const QString name = QStringLiteral("Ravi <b>Kumar</b> %2");
    QVERIFY(createStaffMasterTable());
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name, salary, status) VALUES (?, 10000, 'Active')"),
                    {name}));
    StaffAdvances page;
    page.show();
    checkPlain(findNamed<QLabel>(&page, "lblStaffInfo"), name + QStringLiteral(" \u2022 Active Employee"));
}

QTEST_MAIN(StoredTextTest)
#include "tst_storedtext.moc"
