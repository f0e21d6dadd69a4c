/*
 * Checks that text holding markup, formula starts or control characters comes out as the
 * characters that were stored. One shared table of values, filled by hostileValues(), drives the
 * tests of labels, message boxes, CSV fields and .xls cells. Further tests pin down how control
 * characters and blanks are handled before a formula is looked for, and compare whole exported
 * files. The last group opens real pages on a prepared database and reads their labels by object
 * name. Every test builds its own fixtures; the pinned clock is the state that could pass from one
 * test to the next, so it is reset after each.
 */
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "customers/customerreport.h"
#include "documents/csvexport.h"
#include "documents/htmlescape.h"
#include "documents/sheetcells.h"
#include "gst/gstr1document.h"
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
// formula text) reaches the screen as written and the spreadsheets as text.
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

    void csvCells_data();
    void csvCells();
    void csvCellsAfterCleaning_data();
    void csvCellsAfterCleaning();
    void csvRowKeepsNumberColumnsAsWritten();
    void csvExportOfATable();
    void csvExportCleansBeforeTheFormulaTest();
    void xlsCells_data();
    void xlsCells();
    void xlsNumberCellsAndExistingStyles();
    void xlsTextOutsideCells();
    void xlsBlockStartsAfterCleaning_data();
    void xlsBlockStartsAfterCleaning();
    void nulDroppedFromDocuments();
    void nulDroppedFromCsv();
    void gstr1SheetKeepsHsnAndPartyAsText();

    void partyLedgerCard();
    void customerReportProfile();
    void gstr1CompanyLine();
    void registerFilterSummary();
    void staffAdvanceLine();
};

namespace {

// One equals sign and 9999 letters make exactly 10,000 characters, and the leading sign makes it a
// formula row in the table below.
const QString kLongName = QStringLiteral("=") + QString(9999, QLatin1Char('A'));

// Fills the data table of the calling _data() slot. The formula column says whether the text must
// be marked in a CSV field; tests where that makes no difference fetch only the value column.
void hostileValues()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("formula");
    QTest::newRow("bold tags") << QStringLiteral("<b>Bold</b> Traders") << false;
    QTest::newRow("image") << QStringLiteral("<img src='/tmp/x.png'>") << false;
    QTest::newRow("heading") << QStringLiteral("<h1>Big</h1>") << false;
    QTest::newRow("hyperlink formula") << QStringLiteral("=HYPERLINK(\"http://x.example\",\"Click\")") << true;
    QTest::newRow("sum formula") << QStringLiteral("=1+1") << true;
    QTest::newRow("tags and arg marker") << QStringLiteral("Ravi <b>Kumar</b> %2") << false;
    // A phone number with its country code starts with a plus, so it counts as a formula although
    // it is ordinary text.
    QTest::newRow("plus") << QStringLiteral("+91 98765 43210") << true;
    QTest::newRow("minus name") << QStringLiteral("-abc") << true;
    // A dash with nothing after it is no formula, while the -abc row above is one.
    QTest::newRow("lone dash") << QStringLiteral("-") << false;
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << true;
    // Tab and carriage return are control characters that stay in the text. The formula behind
    // them must still be found.
    QTest::newRow("tab") << QStringLiteral("\t=1+1") << true;
    QTest::newRow("carriage return") << QStringLiteral("\r=1+1") << true;
    // Only the start of the text decides; an equals sign further in is harmless to a spreadsheet
    // cell.
    QTest::newRow("formula later") << QStringLiteral("Shop =1+1") << false;
    QTest::newRow("10,000 characters") << kLongName << true;
    QTest::newRow("devanagari") << QStringLiteral("रवि कुमार <b>ट्रेडर्स</b>") << false;
}

// QVERIFY and QCOMPARE return from this helper alone. A failure is recorded against the running
// test, but the caller carries on with its next statement.
void checkPlain(const QLabel *label, const QString &expected)
{
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), expected);
}

// The one table cell of a small .xls whose cell holds the value.
QString xlsCellOf(const QString &value)
{
    // The value is escaped before it goes into the table, as a page would do it, so its own tags
    // arrive at sheetHtml() as text and cannot be mistaken for cells.
    const QString html = sheetHtml(QStringLiteral("<table><tr><td>") + htmlEscape(value)
                                   + QStringLiteral("</td></tr></table>"));
    // The cut runs from the first cell tag up to the closing table tag, so the result still ends
    // with the closing cell and row tags. The expected text in xlsCells() includes them for that
    // reason.
    const int start = int(html.indexOf(QStringLiteral("<td")));
    return html.mid(start, html.indexOf(QStringLiteral("</table>")) - start);
}

// The opening tag that a bare cell gets from sheetHtml(). The style attribute is the text format
// as Excel reads it from HTML, and sdnum is the one LibreOffice reads.
const QString kTextCell = QStringLiteral("<td style='mso-number-format:\"\\@\"' sdnum='1033;0;@'>");

} // namespace

void StoredTextTest::cleanup()
{
    // Several page tests pin the time with Clock::setNow(). QtTest calls this slot after every
    // test function and every data row, so a pinned date never reaches the next one.
    Clock::reset();
}

void StoredTextTest::labelBuildersShowTextAsWritten_data()
{
    hostileValues();
}

// Runs each value through the three label builders: a single label, a page header with its badge,
// and a section card. The page is declared first because it is the parent handed to all of them.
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
    // QLabel::setText() leaves the text format alone, so a label fixed to plain text when it was
    // built stays plain. Under Qt's default AutoText the added tag could switch the label to rich
    // text.
    QCOMPARE(card.title->textFormat(), Qt::PlainText);
}

// The opposite case: a label whose bold tags come from the program asks for Qt::RichText
// explicitly, and only the stored name inside it is escaped.
void StoredTextTest::labelOfOwnMarkupKeepsItsFormat()
{
    QWidget page;
    const QString name = QStringLiteral("<img src='x.png'> & Sons");
    QLabel *label = namedLabel(QStringLiteral("lblOwn"),
                               QStringLiteral("For: <b>") + htmlEscape(name) + QStringLiteral("</b>"),
                               &page, QString(), Qt::RichText);
    QCOMPARE(label->textFormat(), Qt::RichText);
    // Parsing the label's HTML back gives what the user sees. Without the escaping, the img part
    // of the name would be read as a tag and its characters would be missing here.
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
        // The box is only built, not shown, so the loop needs no event handling. The unique_ptr
        // destroys it at the end of each round.
        const std::unique_ptr<QMessageBox> box = Prompts::messageBox(
            kind, nullptr, QStringLiteral("Salary Successfully Locked"), value, QMessageBox::Ok);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), value);
        // text() only returns what was set. The child labels are what Qt really draws, so one of
        // them must hold the value and be plain. They are found by content because they belong to
        // Qt's own layout of the box.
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
    // A handler left over from elsewhere would take the place of the program's own box, and the
    // checks below would then say nothing about it.
    QVERIFY(!Prompts::handler());
    const QString text = QStringLiteral("Ravi <b>Kumar</b>\nBase: 10000\nAdvance: 500");
    Qt::TextFormat seenFormat = Qt::AutoText;
    QString seenText;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Closes the box the program shows (any modal window, so a wrong one cannot hang the test).
    const auto answerWith = [&](QMessageBox::StandardButton pressed) {
        // The prompt blocks in its own event loop, so the press is queued beforehand and runs once
        // that loop is active. answerWith() must therefore come directly before each prompt. The
        // button is captured by copy because the parameter is gone by then; the other variables
        // belong to the test function and outlive the prompt.
        QTimer::singleShot(0, this, [&, pressed] {
            QWidget *shown = QApplication::activeModalWidget();
            auto *box = qobject_cast<QMessageBox *>(shown);
            if (!box) {
                // Some other modal window is closed so that its loop ends, and nothing is
                // recorded. The comparisons after the prompt then report the mismatch.
                if (shown)
                    shown->close();
                return;
            }
            // Read before the click, because the click ends the prompt and the box may no longer
            // exist afterwards.
            seenFormat = box->textFormat();
            seenText = box->text();
            defaultButton = box->standardButton(box->defaultButton());
            // NoButton stands for pressing whatever the box has as its default. For any other
            // value, button() gives null if the box lacks that button, and the box is closed
            // instead.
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
    // The text holds two line breaks and a pair of tags, and all of them must arrive unchanged.
    QCOMPARE(seenText, text);

    answerWith(QMessageBox::NoButton); // the default button

    QCOMPARE(Prompts::warning(nullptr, QStringLiteral("Delete"), text,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
             QMessageBox::No);
    // Recorded by the second queued press. It shows that the default passed as the last argument
    // reached the box, and the comparison above shows that pressing it gives the same answer.
    QCOMPARE(defaultButton, QMessageBox::No);
}

void StoredTextTest::pageBuiltBoxTextsMadePlain()
{
    QMessageBox box;
    box.setText(QStringLiteral("<h1>Big</h1>"));
    box.setInformativeText(QStringLiteral("<img src='x.png'>"));
    // Must come after both texts are set: QMessageBox creates the label of the informative text
    // only when that text is given, so an earlier call would find nothing to change.
    Prompts::setPlainTexts(&box);
    QCOMPARE(box.textFormat(), Qt::PlainText);
    const QList<QLabel *> labels = box.findChildren<QLabel *>();
    // Counts the labels that hold text, the main and the informative one. Empty labels, such as
    // the one for the icon, are passed over. Without the count, a box with no such labels would
    // pass the loop unnoticed.
    int texts = 0;
    for (const QLabel *label : labels) {
        if (label->text().isEmpty())
            continue;
        ++texts;
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(texts, 2);
}

void StoredTextTest::csvCells_data()
{
    hostileValues();
}

// Builds the expected field by hand: inner quotes doubled, an apostrophe in front if the value is
// a formula, and quotes around the whole. For example, +91 98765 43210 becomes "'+91 98765 43210",
// while a lone dash is only quoted.
void StoredTextTest::csvCells()
{
    QFETCH(QString, value);
    QFETCH(bool, formula);
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString field = csvField(value);
    // The table's flag is compared with readsAsFormula() on its own, so a wrong decision shows up
    // apart from a wrongly written field.
    QCOMPARE(readsAsFormula(value), formula);
    QCOMPARE(field, QLatin1Char('"') + (formula ? QStringLiteral("'") : QString()) + inner + QLatin1Char('"'));
    // The spreadsheet sees the text start with the apostrophe, never with the formula.
    QVERIFY(!readsAsFormula(field.mid(1, field.size() - 2)));
}

// Control characters go first; then a formula is found after any blanks.
void StoredTextTest::csvCellsAfterCleaning_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    // With the NUL dropped, the equals sign is the first character and the field needs its
    // apostrophe. Testing for a formula before the cleaning would see the NUL first.
    QTest::newRow("NUL before a formula")
        << QChar(0) + QStringLiteral("=HYPERLINK(\"http://x\")")
        << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\")\"");
    QTest::newRow("other controls before a formula")
        << QStringLiteral("\u0001\u007f\u0085@SUM(A1)") << QStringLiteral("\"'@SUM(A1)\"");
    // Blanks are kept, unlike control characters, and the apostrophe goes before the blank rather
    // than before the equals sign. The next rows hold the same rule for a line feed and wider
    // Unicode blanks.
    QTest::newRow("blank before") << QStringLiteral(" =1+1") << QStringLiteral("\"' =1+1\"");
    QTest::newRow("line feed before") << QStringLiteral("\n=1+1") << QStringLiteral("\"'\n=1+1\"");
    QTest::newRow("no-break space before") << QStringLiteral("\u00a0=1+1") << QStringLiteral("\"'\u00a0=1+1\"");
    QTest::newRow("ideographic space and tab before")
        << QStringLiteral("\u3000\t+91 98765") << QStringLiteral("\"'\u3000\t+91 98765\"");
    QTest::newRow("zero-width space before") << QStringLiteral("\u200b-2+3") << QStringLiteral("\"'\u200b-2+3\"");
    // A dropped character leaves no gap: the word split by the NUL closes up to Kumar, and the
    // space already there stays.
    QTest::newRow("controls inside dropped")
        << QStringLiteral("Ravi\u0001 Ku") + QChar(0) + QStringLiteral("mar") << QStringLiteral("\"Ravi Kumar\"");
    QTest::newRow("lone dash between blanks") << QStringLiteral(" - ") << QStringLiteral("\" - \"");
    QTest::newRow("blanks before a name") << QStringLiteral("  Ravi\nKumar") << QStringLiteral("\"  Ravi\nKumar\"");
    // The zero-width joiner affects how the letters around it are drawn, so it must not be swept
    // away with the control characters.
    QTest::newRow("joiner of a conjunct kept")
        << QStringLiteral("\u0915\u094d\u200d\u0937") << QStringLiteral("\"\u0915\u094d\u200d\u0937\"");
}

void StoredTextTest::csvCellsAfterCleaning()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    QCOMPARE(csvField(value), field);
}

void StoredTextTest::csvRowKeepsNumberColumnsAsWritten()
{
    const QStringList cells{QStringLiteral("-abc"), QStringLiteral("-250.00"), QStringLiteral("0902"),
                            QStringLiteral("12")};
    // The second argument lists number columns, counted from 0. Column 1 keeps -250.00 bare there,
    // while the call without a list gives it an apostrophe. The text 0902 is no formula and comes
    // out the same both times.
    QCOMPARE(csvRow(cells, {1, 3}), QStringLiteral("\"'-abc\",\"-250.00\",\"0902\",\"12\""));
    QCOMPARE(csvRow(cells), QStringLiteral("\"'-abc\",\"'-250.00\",\"0902\",\"12\""));
    // The comma of a grouped number stays inside the quotes, so it does not split the field.
    QCOMPARE(csvNumberField(QStringLiteral("-1,250.50")), QStringLiteral("\"-1,250.50\""));
}

void StoredTextTest::csvExportOfATable()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    // Supplies the file name that exportCsv() would otherwise ask the user for; the same path is
    // read back below.
    prompts.paths << dir.filePath(QStringLiteral("out.csv"));
    QTableWidget table(2, 3);
    table.setHorizontalHeaderLabels({QStringLiteral("Party"), QStringLiteral("Amount"), QStringLiteral("Qty")});
    const QStringList row0{QStringLiteral("=1+1"), QStringLiteral("-250.00"), QStringLiteral("-2")};
    const QStringList row1{QStringLiteral("रवि कुमार"), QStringLiteral("100.00"), QStringLiteral("3")};
    for (int c = 0; c < 3; ++c) {
        table.setItem(0, c, new QTableWidgetItem(row0.at(c)));
        table.setItem(1, c, new QTableWidgetItem(row1.at(c)));
    }
    CsvExportSettings settings;
    // Amount and Qty are number columns, so -250.00 and -2 stay numbers, while =1+1 in the Party
    // column gets its apostrophe.
    settings.numberColumns = {1, 2};
    QCOMPARE(exportCsv(nullptr, &table, settings), CsvExportOutcome::Written);
    QCOMPARE(QString::fromUtf8(readFileBytes(dir.filePath(QStringLiteral("out.csv")))),
             QStringLiteral("\"Party\",\"Amount\",\"Qty\"\n\"'=1+1\",\"-250.00\",\"-2\"\n"
                            "\"रवि कुमार\",\"100.00\",\"3\"\n"));
}

// A name holding a NUL and a formula reaches the file with its apostrophe;
// the amount column stays a number.
void StoredTextTest::csvExportCleansBeforeTheFormulaTest()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    prompts.paths << dir.filePath(QStringLiteral("out.csv"));
    QTableWidget table(2, 2);
    table.setHorizontalHeaderLabels({QStringLiteral("Party"), QStringLiteral("Amount")});
    // The first party name begins with a NUL, which is dropped. The second one begins with a
    // no-break space, which is kept behind the apostrophe.
    table.setItem(0, 0, new QTableWidgetItem(QChar(0) + QStringLiteral("=HYPERLINK(\"http://x\",\"Pay\")")));
    table.setItem(0, 1, new QTableWidgetItem(QStringLiteral("-250.00")));
    table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("\u00a0=1+1")));
    table.setItem(1, 1, new QTableWidgetItem(QStringLiteral("1180.00")));
    CsvExportSettings settings;
    settings.numberColumns = {1};
    QCOMPARE(exportCsv(nullptr, &table, settings), CsvExportOutcome::Written);
    QCOMPARE(QString::fromUtf8(readFileBytes(dir.filePath(QStringLiteral("out.csv")))),
             QStringLiteral("\"Party\",\"Amount\"\n\"'=HYPERLINK(\"\"http://x\"\",\"\"Pay\"\")\",\"-250.00\"\n"
                            "\"'\u00a0=1+1\",\"1180.00\"\n"));
}

void StoredTextTest::xlsCells_data()
{
    hostileValues();
}

// No apostrophe is expected here even for formula rows. Inside a table cell the text format does
// that work, so the value itself stays as stored.
void StoredTextTest::xlsCells()
{
    QFETCH(QString, value);
    // Every text cell carries the text format; the value is as escaped.
    QCOMPARE(xlsCellOf(value), kTextCell + htmlEscape(value) + QStringLiteral("</td></tr>"));
}

void StoredTextTest::xlsNumberCellsAndExistingStyles()
{
    const QString html = sheetHtml(
        QStringLiteral("<table><tr><td class='r'") + kSheetNumber + QStringLiteral(">-250.00</td>"
        "<td class='c' style='text-align:right;'>0902</td><td style=\"color:red\">-abc</td>"
        "<th>Party</th><th") + kSheetNumber + QStringLiteral(">12</th></tr></table>"));
    // kSheetNumber marks a number cell: sheetHtml() removes the mark and adds no text format. A
    // cell with a style of its own gets the format appended, with a semicolon added where one was
    // missing. The inner quotes are always of the other kind than those around the style, or the
    // attribute would end too early.
    QCOMPARE(html, QStringLiteral(
        "<table><tr><td class='r'>-250.00</td>"
        "<td class='c' style='text-align:right;mso-number-format:\"\\@\"' sdnum='1033;0;@'>0902</td>"
        "<td style=\"color:red;mso-number-format:'\\@'\" sdnum='1033;0;@'>-abc</td>"
        "<th style='mso-number-format:\"\\@\"' sdnum='1033;0;@'>Party</th><th>12</th></tr></table>"));
    // The mark changes nothing a printed document shows.
    QCOMPARE(QTextDocumentFragment::fromHtml(QStringLiteral("<table><tr><td") + kSheetNumber
                                             + QStringLiteral(">-250.00</td></tr></table>"))
                 .toPlainText()
                 .trimmed(),
             QStringLiteral("-250.00"));
}

// A spreadsheet reads headings and lines outside the table as cells too.
void StoredTextTest::xlsTextOutsideCells()
{
    const QString html = sheetHtml(QStringLiteral(
        "<html><head><style>@page { margin: 0; } td { color: red; }</style></head><body>"
        "<h2>=HYPERLINK(&quot;http://x&quot;)</h2><p>Period: -1</p><div> -abc <b>=1</b></div>"
        "<p><b>Party:</b> =1+1</p><div><span>@x</span></div></body></html>"));
    // Outside cells there is no text format, so an apostrophe goes directly before the formula
    // character, after any blanks. Only the start of a block counts: the =1 and =1+1 that follow
    // other text are left alone, while @x is marked although a span opens before it. The @page
    // rule in the style block is not text and stays as it was.
    QCOMPARE(html, QStringLiteral(
        "<html><head><style>@page { margin: 0; } td { color: red; }</style></head><body>"
        "<h2>'=HYPERLINK(&quot;http://x&quot;)</h2><p>Period: -1</p><div> '-abc <b>=1</b></div>"
        "<p><b>Party:</b> =1+1</p><div><span>'@x</span></div></body></html>"));
}

void StoredTextTest::xlsBlockStartsAfterCleaning_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("control before a formula")
        << QStringLiteral("<p>\u0001=1+1</p>") << QStringLiteral("<p>'=1+1</p>");
    QTest::newRow("NUL and C1 control before")
        << QStringLiteral("<p>") + QChar(0) + QStringLiteral("\u0085@x</p>") << QStringLiteral("<p>'@x</p>");
    QTest::newRow("named no-break space before")
        << QStringLiteral("<h2>&nbsp;=HYPERLINK(1)</h2>") << QStringLiteral("<h2>&nbsp;'=HYPERLINK(1)</h2>");
    // Blanks written as numbered references count as blanks too. They are kept as written and the
    // apostrophe follows the last of them.
    QTest::newRow("numbered blanks before")
        << QStringLiteral("<div>&#160;&#x2003;&#10;+91</div>") << QStringLiteral("<div>&#160;&#x2003;&#10;'+91</div>");
    QTest::newRow("written no-break space before")
        << QStringLiteral("<p>\u00a0 -abc</p>") << QStringLiteral("<p>\u00a0 '-abc</p>");
    // The reference stands for the letter A, so the visible text is A=1, which does not start with
    // a formula.
    QTest::newRow("reference to a letter is no blank")
        << QStringLiteral("<p>&#65;=1</p>") << QStringLiteral("<p>&#65;=1</p>");
    QTest::newRow("lone dash after a blank") << QStringLiteral("<p>&nbsp;-</p>") << QStringLiteral("<p>&nbsp;-</p>");
}

void StoredTextTest::xlsBlockStartsAfterCleaning()
{
    QFETCH(QString, html);
    QFETCH(QString, sheet);
    QCOMPARE(sheetHtml(html), sheet);
}

void StoredTextTest::nulDroppedFromDocuments()
{
    const QString name = QStringLiteral("Ravi") + QChar(0) + QStringLiteral(" <Kumar>");
    QCOMPARE(htmlEscape(name), QStringLiteral("Ravi &lt;Kumar&gt;"));
    QCOMPARE(htmlEscapeWithApostrophe(name + QLatin1Char('\'')), QStringLiteral("Ravi &lt;Kumar&gt;&#39;"));
    // Here the NUL sits in HTML that never went through htmlEscape(), so sheetHtml() has to drop
    // it by itself.
    QCOMPARE(sheetHtml(QStringLiteral("<td>a") + QChar(0) + QStringLiteral("b</td>")),
             kTextCell + QStringLiteral("ab</td>"));

    Gstr1Sheet sheet;
    sheet.headers = QStringList{"Date", "Invoice No", "Party Name", "GSTIN", "Taxable", "Tax", "Value"};
    sheet.rows << QStringList{"01/09/2026", "INV-1", name, "", "1.00", "0.18", "1.18"};
    CompanyHeader header;
    header.companyName = name;
    // The name with the NUL is both a party in the rows and the company in the header, and neither
    // may carry it into the print, PDF or spreadsheet document.
    for (const QString &html : {gstr1PrintHtml(sheet, header), gstr1PdfHtml(sheet, header),
                                sheetHtml(gstr1ExcelHtml(sheet, header))})
        QVERIFY(!html.contains(QChar(0)));
}

void StoredTextTest::nulDroppedFromCsv()
{
    const QString name = QStringLiteral("Ravi") + QChar(0) + QStringLiteral(" Kumar");
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    prompts.paths << dir.filePath(QStringLiteral("out.csv"));
    QTableWidget table(1, 2);
    table.setHorizontalHeaderLabels({QStringLiteral("Party"), QStringLiteral("Amount")});
    table.setItem(0, 0, new QTableWidgetItem(name));
    table.setItem(0, 1, new QTableWidgetItem(QStringLiteral("100.00")));
    CsvExportSettings settings;
    settings.numberColumns = {1};
    // Lines above the table are handed over as ready CSV fields, so the caller runs them through
    // csvField() first. The expected file has this line before the headings.
    settings.linesBefore << csvField(QStringLiteral("Report of ") + name);
    QCOMPARE(exportCsv(nullptr, &table, settings), CsvExportOutcome::Written);
    const QByteArray bytes = readFileBytes(dir.filePath(QStringLiteral("out.csv")));
    // Checked on the raw bytes, before they are decoded into text.
    QVERIFY(!bytes.contains('\0'));
    QCOMPARE(QString::fromUtf8(bytes), QStringLiteral(
        "\"Report of Ravi Kumar\"\n\"Party\",\"Amount\"\n\"Ravi Kumar\",\"100.00\"\n"));
}

// The GSTR-1 .xls: a party and an HSN-like number stay text, amounts stay numbers.
void StoredTextTest::gstr1SheetKeepsHsnAndPartyAsText()
{
    Gstr1Sheet sheet;
    sheet.headers = QStringList{"Date", "Invoice No", "Party Name", "GSTIN", "Taxable", "Tax", "Value"};
    // The invoice number, the party and the GSTIN column hold text that a spreadsheet would
    // otherwise calculate or shorten: =3*3 would show as 9 and 0902 as 902.
    sheet.rows << QStringList{"01/09/2026", "=3*3", "=1+1", "0902", "-250.00", "0.00", "-250.00"};
    sheet.invoiceCount = QStringLiteral("1");
    sheet.taxableTotal = QStringLiteral("-250.00");
    CompanyHeader header;
    header.companyName = QStringLiteral("=HYPERLINK(\"http://x\")");
    const QString html = sheetHtml(gstr1ExcelHtml(sheet, header));
    QVERIFY(html.contains(QStringLiteral("<h2>'=HYPERLINK(&quot;http://x&quot;)</h2>")));
    QVERIFY(html.contains(QStringLiteral("<td class='c' style='mso-number-format:\"\\@\"' "
                                         "sdnum='1033;0;@'>=3*3</td>")));
    QVERIFY(html.contains(kTextCell + QStringLiteral("=1+1</td>")));
    QVERIFY(html.contains(QStringLiteral("<td class='c' style='mso-number-format:\"\\@\"' "
                                         "sdnum='1033;0;@'>0902</td>")));
    // Two matches, the taxable amount and the value of the one row. The total in the last line has
    // the class "r b" and is checked separately.
    QCOMPARE(html.count(QStringLiteral("<td class='r'>-250.00</td>")), 2);
    QVERIFY(html.contains(QStringLiteral("<td class='r b'>-250.00</td>")));
    QVERIFY(!html.contains(kSheetNumber));
}

void StoredTextTest::partyLedgerCard()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 2, 28), QTime(10, 0)));
    // If the name were put into a text with one arg() call and another call followed, the %2 in it
    // would be taken for a place marker.
    const QString name = QStringLiteral("Ravi <b>Kumar</b> %2");
    const QString phone = QStringLiteral("<img src='/tmp/x.png'>");
    ledgerCustomer(db, name, 100.0, phone);
    PartyLedgerStatement page;
    page.show();
    auto *combo = findNamed<QComboBox>(&page, "cmbParty");
    const int index = combo->findText(QStringLiteral("Customer  \u2022  ") + name);
    // findText() gives -1 when the entry is missing, and the first entry is not accepted as a
    // match either.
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
    // Choosing the customer by id is enough to fill the profile; no button has to be pressed.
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
    // The same name is needed in two forms: the label is plain and shows it unescaped, while the
    // tooltip is parsed as HTML below and gives the name back only if it was escaped there.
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
    // The customer id is the item data of the combo box. Changing the selection updates the
    // summary at once, and only its end, the customer's name, is compared.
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
    // Opened after the employee is stored, and no one is selected by hand. If the label were
    // missing, value(0) would give a null pointer, which checkPlain() reports as a failure.
    StaffAdvances page;
    page.show();
    // The employee line is the first of the form's two "infoValue" labels.
    checkPlain(page.findChildren<QLabel *>(QStringLiteral("infoValue")).value(0),
               name + QStringLiteral(" \u2022 Active Employee"));
}

// Supplies a main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(StoredTextTest)
#include "tst_storedtext.moc"
