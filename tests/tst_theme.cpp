/*
 * Checks the theme functions and the theme page against live Qt widgets by comparing palettes,
 * style sheet text, rendered pixels and emitted signals with fixed expectations. Engine tests fill
 * a small stacked widget, pass it to applyApplicationThemeTo and read the result back; page tests
 * drive ThemePage through its combos and buttons, and one test joins both inside a MainWindow.
 * Many expected sheets are rebuilt from the engine's own rule functions and the properties it
 * leaves on widgets, so the literal strings in the other tests are what pin the rule text. The
 * application palette is shared state, set anew before each test.
 */
#include "app/mainwindow.h"
#include "app/themeengine.h"
#include "app/themepage.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionFrame>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// QColor::name() gives lower-case #rrggbb, so expected colours must be written in lower case or
// lowered first.
QString colorOf(QPalette::ColorRole role)
{
    return QApplication::palette().color(QPalette::Active, role).name();
}

// Every widget that the theme reaches through the page stack, with its sheet.
QHash<QWidget *, QString> pageSheets(QStackedWidget *stack)
{
    // The keys are widget pointers, so two snapshots compare equal only while exactly the same
    // widgets exist. A widget created or deleted between them makes the hashes differ even if no
    // sheet changed.
    QHash<QWidget *, QString> sheets;
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *page = stack->widget(i);
        sheets.insert(page, page->styleSheet());
        // The search is recursive and also returns the widgets Qt builds itself, such as scroll
        // bars, viewports and headers.
        const QList<QWidget *> children = page->findChildren<QWidget *>();
        for (QWidget *w : children)
            sheets.insert(w, w->styleSheet());
    }
    return sheets;
}

// The sheet each widget must carry after a call with these colours: its own
// remembered sheet plus exactly one copy of today's rules.
void verifySheets(QStackedWidget *stack, const ThemeColors &c)
{
    // A failing QVERIFY or QCOMPARE returns from this helper only, so callers have to ask
    // QTest::currentTestFailed() before they go on.
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *page = stack->widget(i);
        // The flag is separate from the remembered sheet because a missing property also reads as
        // an empty string. It tells a widget whose own sheet was empty from one the theme never
        // reached.
        QVERIFY(page->property("_orviOriginalStyleStored").toBool());
        const QList<QWidget *> children = page->findChildren<QWidget *>();
        // Scroll bars that take their rules from the page keep their own sheet.
        const bool barsOnPage = std::any_of(children.cbegin(), children.cend(), takesPageScrollBarRules);
        // One descendant that takes its rules from the page is enough to add the scroll bar block,
        // and it is added once however many bars the page has.
        const QString rules = barsOnPage ? pageRules(c) + QLatin1Char('\n') + pageScrollBarRules(c) : pageRules(c);
        QCOMPARE(page->styleSheet(), ownSheetWithRules(page->property("_orviOriginalStyle").toString(), rules));
        for (QWidget *w : children) {
            QVERIFY2(w->property("_orviOriginalStyleStored").toBool(), qPrintable(w->objectName()));
            const QString own = w->property("_orviOriginalStyle").toString();
            // This inner name hides the page's rules above; from here to the end of the loop body
            // it means the rules of this one widget.
            const QString rules = widgetRules(w, c);
            // Widgets without rules keep whatever sheet their page gives them.
            if (takesPageScrollBarRules(w))
                QCOMPARE(w->styleSheet(), own);
            else if (!rules.isEmpty())
                QCOMPARE(w->styleSheet(), ownSheetWithRules(own, rules));
            // The palette is checked on each child, including those without rules, because the
            // palette is the only way the theme colours them.
            QCOMPARE(w->palette().color(QPalette::Window).name(), c.window);
        }
    }
}

// Setting the index that is already current makes the combo emit nothing, so a caller that wants a
// theme change has to pick a different index.
void pick(QComboBox *combo, int index)
{
    // As a person would: the combo's current item changes once.
    combo->setCurrentIndex(index);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a _data partner runs once for each row
// of that table.
class ThemeTest : public QObject
{
    Q_OBJECT

private slots:
    // The palette belongs to the application and outlives the widgets of a test. Qt Test calls
    // init before each test function and each data row, so no row starts from the palette its
    // predecessor applied.
    void init() { QApplication::setPalette(QPalette()); }

    void paletteAndHover_data();
    void paletteAndHover();
    void rulesByWidgetClass();
    void editorsInsideInputsShowWholeText_data();
    void editorsInsideInputsShowWholeText();
    void switchingThemesLeavesOwnSheets();
    void scrollBarsLookAsWithTheirOwnSheet_data();
    void scrollBarsLookAsWithTheirOwnSheet();

    void pageStartsAtLightBlue();
    void pickEmitsOnce();
    void applyAndResetEmitOnce();
};

void ThemeTest::paletteAndHover_data()
{
    // Column names and types must match the QFETCH lines of the test. Theme and accent are the
    // inputs; usedAccent is the text that has to come out in the rules, which may differ from the
    // accent passed in.
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("accent");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("usedAccent");
    QTest::addColumn<QString>("hover");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("selectionText");

    // The hover colour is the accent with each channel cut to about 87 percent: for #2563eb, blue
    // 0xeb = 235 becomes 0xcc = 204 and green 0x63 = 99 becomes 0x56 = 86.
    QTest::newRow("light blue") << "light" << "#2563eb" << "#f4f7fb" << "#ffffff" << "#172033"
                                << "#2563eb" << "#2056cc" << "#e8f0fe" << "#2563eb";
    // An empty accent is replaced by the default blue before the rules are built, unlike a
    // non-empty text that is no colour, which is kept.
    QTest::newRow("light empty accent is blue") << "light" << "" << "#f4f7fb" << "#ffffff" << "#172033"
                                                << "#2563eb" << "#2056cc" << "#e8f0fe" << "#2563eb";
    QTest::newRow("soft green") << "soft" << "#16a34a" << "#eef3f8" << "#f8fafc" << "#172033"
                                << "#16a34a" << "#138e40" << "#e8f0fe" << "#16a34a";
    // Dark marks a selected row with the accent itself and white text. Light and soft use the pale
    // #e8f0fe with the accent as text colour, so the last two columns swap their roles here.
    QTest::newRow("dark purple") << "dark" << "#7c3aed" << "#0f172a" << "#1f2937" << "#f8fafc"
                                 << "#7c3aed" << "#6c32ce" << "#7c3aed" << "#ffffff";
    // Theme names are matched with case: "Dark" falls to the light colours, yet the accent passed
    // with it is still used.
    QTest::newRow("capital Dark is light") << "Dark" << "#ea580c" << "#f4f7fb" << "#ffffff" << "#172033"
                                           << "#ea580c" << "#cb4d0a" << "#e8f0fe" << "#ea580c";
    QTest::newRow("unknown name is light") << "midnight" << "#0f9d8f" << "#f4f7fb" << "#ffffff"
                                           << "#172033" << "#0f9d8f" << "#0d897c" << "#e8f0fe" << "#0f9d8f";
    // The accent goes into the rules letter for letter, while the hover is computed from a colour
    // and therefore comes out in lower case.
    QTest::newRow("upper-case accent, lower-case hover") << "dark" << "#16A34A" << "#0f172a" << "#1f2937"
                                                         << "#f8fafc" << "#16A34A" << "#138e40" << "#16A34A"
                                                         << "#ffffff";
    // A text that is not a colour stays in the rules; only the hover falls back.
    QTest::newRow("bad accent") << "soft" << "notacolour" << "#eef3f8" << "#f8fafc" << "#172033"
                                << "notacolour" << "#2056cc" << "#e8f0fe" << "notacolour";
}

void ThemeTest::paletteAndHover()
{
    QFETCH(QString, theme);
    QFETCH(QString, accent);
    QFETCH(QString, window);
    QFETCH(QString, base);
    QFETCH(QString, text);
    QFETCH(QString, usedAccent);
    QFETCH(QString, hover);
    QFETCH(QString, selection);
    QFETCH(QString, selectionText);

    QStackedWidget stack;
    auto *page = new QWidget;
    auto *save = new QPushButton(QStringLiteral("Save"), page);
    save->setObjectName(QStringLiteral("btnSaveProfile"));
    // Adding the page makes the stack its parent, so the page and its button are deleted with the
    // stack at the end of the row.
    stack.addWidget(page);
    QTreeWidget sidebar;

    // Null stands for a part of the window that the test does without; here only the sidebar and
    // the page stack are themed.
    applyApplicationThemeTo(nullptr, &sidebar, nullptr, &stack, theme, accent);

    QCOMPARE(colorOf(QPalette::Window), window);
    QCOMPARE(colorOf(QPalette::AlternateBase), window);
    QCOMPARE(colorOf(QPalette::Base), base);
    QCOMPARE(colorOf(QPalette::Text), text);
    QCOMPARE(colorOf(QPalette::WindowText), text);
    QCOMPARE(colorOf(QPalette::ButtonText), QStringLiteral("#ffffff"));
    QCOMPARE(colorOf(QPalette::HighlightedText), QStringLiteral("#ffffff"));
    QCOMPARE(colorOf(QPalette::ToolTipText), text);
    // "notacolour" has no palette colour to compare with, so that row skips these two checks. The
    // others compare in lower case, since "#16A34A" reads back from the palette as "#16a34a".
    if (QColor(usedAccent).isValid()) {
        QCOMPARE(colorOf(QPalette::Button), usedAccent.toLower());
        QCOMPARE(colorOf(QPalette::Highlight), usedAccent.toLower());
    }

    const ThemeColors c = themeColors(theme, accent);
    QCOMPARE(c.accent, usedAccent);
    QCOMPARE(c.accentHover, hover);
    QCOMPARE(c.selection, selection);
    QCOMPARE(c.selectionText, selectionText);

    // The sheet is checked as text, so the row with the bad accent passes as well: its rule has to
    // read "background: notacolour". arg() fills both %1 marks with the same value.
    const QString sheet = save->styleSheet();
    QVERIFY2(sheet.contains(QStringLiteral("QPushButton#btnSaveProfile { background: %1; color: #ffffff; "
                                           "border: 1px solid %1;").arg(usedAccent)),
             qPrintable(sheet));
    QVERIFY2(sheet.contains(QStringLiteral("QPushButton#btnSaveProfile:hover { background: %1; border-color: %1; }")
                                .arg(hover)),
             qPrintable(sheet));
    QVERIFY(sidebar.styleSheet().contains(
        QStringLiteral("QTreeWidget::item:selected { background: %1; color: %2; font-weight: 700; }")
            .arg(selection, selectionText)));
}

// Puts one widget of each kind on a page and checks which rules the kind receives, then renders
// the buttons to see which sheet wins in practice.
void ThemeTest::rulesByWidgetClass()
{
    QStackedWidget stack;
    auto *page = new QWidget;
    // The red background competes with the theme's button rule, so a button drawn in red would
    // show that the page's sheet had won.
    page->setStyleSheet(QStringLiteral("QPushButton { background: red; }"));
    auto *layout = new QVBoxLayout(page);
    auto *named = new QPushButton(page);
    named->setObjectName(QStringLiteral("btnSaveProfile"));
    // These are bare declarations without a selector. Qt cannot parse a sheet that mixes them with
    // selector blocks, so they have to be wrapped in "* { }" before the theme's rules can follow.
    named->setStyleSheet(QStringLiteral("font-size: 15px;"));
    auto *unnamed = new QPushButton(page);
    auto *tree = new QTreeWidget(page);
    auto *table = new QTableWidget(2, 2, page);
    auto *label = new QLabel(page);
    label->setStyleSheet(QStringLiteral("color: #123456;"));
    auto *edit = new QLineEdit(page);
    for (QWidget *w : {static_cast<QWidget *>(named), static_cast<QWidget *>(unnamed),
                       static_cast<QWidget *>(tree), static_cast<QWidget *>(table),
                       static_cast<QWidget *>(label), static_cast<QWidget *>(edit)})
        layout->addWidget(w);
    stack.addWidget(page);

    applyApplicationThemeTo(nullptr, nullptr, nullptr, &stack, QStringLiteral("dark"), QStringLiteral("#16a34a"));

    // A button with an object name gets rules tied to that name; the unnamed one below gets the
    // plain QPushButton selector.
    QVERIFY(named->styleSheet().startsWith(QStringLiteral("* { font-size: 15px; }\nQPushButton#btnSaveProfile {")));
    // The line break between own sheet and rules is there even when the own sheet is empty, which
    // is why the text starts with it.
    QVERIFY(unnamed->styleSheet().startsWith(QStringLiteral("\nQPushButton { background: #16a34a;")));
    QVERIFY(tree->styleSheet().contains(QStringLiteral("QTableWidget, QTableView, QTreeView, QListWidget, QListView {")));
    QVERIFY(table->styleSheet().contains(QStringLiteral("QHeaderView::section { background: #1f2937;")));
    // The header is coloured through the QHeaderView::section rule in the table's sheet, so it
    // carries no sheet itself.
    QCOMPARE(table->horizontalHeader()->styleSheet(), QString());
    // A label gets no rules: its sheet stays as set and the text colour reaches it through the
    // palette only.
    QCOMPARE(label->styleSheet(), QStringLiteral("color: #123456;"));
    QCOMPARE(label->palette().color(QPalette::WindowText).name(), QStringLiteral("#f8fafc"));
    QVERIFY(edit->styleSheet().contains(QStringLiteral(":focus, QDateEdit:focus, QTimeEdit:focus, "
                                                       "QDateTimeEdit:focus { border: 1px solid #16a34a; }")));
    // The scroll bar block is expected here because the tree and the table bring their own scroll
    // bars, which take their rules from this page.
    QCOMPARE(page->styleSheet(), QStringLiteral("QPushButton { background: red; }\n"
                                                "QWidget { background: #0f172a; color: #f8fafc; }\n"
                                                "QFrame { background: #111827; color: #f8fafc; }\n")
                                     + pageScrollBarRules(themeColors(QStringLiteral("dark"), QStringLiteral("#16a34a"))));

    // The page's own sheet loses to the rules on the button itself.
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    // The rules on the button itself beat the page's sheet, and the button's
    // own bare declarations still hold beside them.
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    for (QPushButton *button : {named, unnamed}) {
        // Neither button has a text, so the centre pixel shows the bare background and no glyph
        // can cover it.
        const QImage shot = button->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2).name(), QStringLiteral("#16a34a"));
        QVERIFY(button->height() >= 32);
    }
    QCOMPARE(named->font().pixelSize(), 15);
}

// Each row names an input that holds a QLineEdit of its own. The test treats any kind other than
// "date" and "amount" as the combo.
void ThemeTest::editorsInsideInputsShowWholeText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("date box") << "date";
    QTest::newRow("amount box") << "amount";
    QTest::newRow("editable combo") << "combo";
}

// A page's input sheet ("padding: 7px 9px") and the theme's input rules both
// match the line edit inside a date box or combo: drawn inside its owner's
// frame, it must keep a text area a line of its font high and wide enough
// for its whole text.
void ThemeTest::editorsInsideInputsShowWholeText()
{
    QFETCH(QString, kind);
    QStackedWidget stack;
    auto *page = new QWidget;
    // If this rule took hold on the inner editor, padding and border would cost it 7 + 7 + 1 + 1 =
    // 16 pixels of height and 9 + 9 + 1 + 1 = 20 of width inside a frame that has already spent
    // them.
    page->setStyleSheet(QStringLiteral("QLineEdit, QComboBox, QDateEdit, QDoubleSpinBox { padding: 7px 9px; "
                                       "border: 1px solid #d5deea; font-size: 12px; }"));
    auto *layout = new QVBoxLayout(page);
    QWidget *input = nullptr;
    QString text;
    if (kind == QLatin1String("date")) {
        auto *date = new QDateEdit(QDate(2026, 4, 1), page);
        date->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
        date->setCalendarPopup(true);
        input = date;
        // The text is read back from the widget instead of written out, because the month name
        // depends on the locale.
        text = date->text();
    } else if (kind == QLatin1String("amount")) {
        auto *amount = new QDoubleSpinBox(page);
        // The range has to come before the value: setValue clamps to the current range, and the
        // default maximum of 99.99 would cut the long number this row needs.
        amount->setRange(0, 999999999.99);
        amount->setValue(123456789.55);
        input = amount;
        text = amount->text();
    } else {
        auto *combo = new QComboBox(page);
        // Only an editable combo has a line edit; without this the lookup of the editor below
        // would return null.
        combo->setEditable(true);
        combo->addItem(QStringLiteral("Premium Basmati Rice 25 Kg"));
        input = combo;
        text = combo->currentText();
    }
    // At its own size, as a box in a row of fields gets it.
    auto *row = new QHBoxLayout;
    row->addWidget(input);
    // The stretch takes the spare width. Without it the layout could widen the input towards the
    // 600 pixels of the stack and hide a size hint too small for the text.
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    stack.addWidget(page);
    applyApplicationThemeTo(nullptr, nullptr, nullptr, &stack, QStringLiteral("light"), QStringLiteral("#2563eb"));
    stack.resize(600, 200);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));

    auto *editor = input->findChild<QLineEdit *>();
    QVERIFY(editor);
    // QLineEdit's own initStyleOption is protected, so the option is filled by hand with what the
    // style needs to work out the text area.
    QStyleOptionFrame opt;
    opt.initFrom(editor);
    opt.rect = editor->rect();
    // A line edit inside another input may have its frame switched off, and its line width then
    // has to be zero or the computed area would come out too small.
    opt.lineWidth = editor->hasFrame() ? editor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, editor) : 0;
    // The style returns the rectangle inside border and padding. The editor's text margins narrow
    // it further and have to be taken off separately.
    const QRect area = editor->style()->subElementRect(QStyle::SE_LineEditContents, &opt, editor)
                           .marginsRemoved(editor->textMargins());
    const QFontMetrics fm = editor->fontMetrics();
    QVERIFY2(area.height() >= fm.height(), qPrintable(QStringLiteral("%1 < %2").arg(area.height()).arg(fm.height())));
    QVERIFY2(fm.horizontalAdvance(text) <= area.width(),
             qPrintable(QStringLiteral("%1 > %2").arg(fm.horizontalAdvance(text)).arg(area.width())));
}

// Walks a complete main window from light blue through dark purple and soft green back to light,
// and checks at each stop that rules replace the previous ones and do not pile up.
void ThemeTest::switchingThemesLeavesOwnSheets()
{
    // These helpers are declared before the window, so they exist while it is built and are
    // destroyed after it.
    TestDatabase db;
    ScriptedPrompts prompts;
    RecordingDesktop desktop;
    MainWindow window;

    auto *themePage = window.findChild<ThemePage *>();
    QVERIFY(themePage);
    // A page in a QStackedWidget has the stack as its parent, so the theme page leads to the stack
    // without a lookup by name.
    auto *stack = qobject_cast<QStackedWidget *>(themePage->parentWidget());
    QVERIFY(stack);
    // The count is fixed on purpose of the comparison: adding or removing a page of the window
    // means changing this number.
    QCOMPARE(stack->count(), 44);
    auto *sidebar = window.findChild<QTreeWidget *>(QStringLiteral("sidebarTree"));
    auto *central = window.findChild<QWidget *>(QStringLiteral("centralwidget"));
    QVERIFY(sidebar && central);
    const QString centralSheet = central->styleSheet();

    const ThemeColors light = themeColors(QStringLiteral("light"), QStringLiteral("#2563eb"));
    // Nothing has been picked yet, so this checks the theme the window has applied by the end of
    // its constructor.
    verifySheets(stack, light);
    if (QTest::currentTestFailed())
        return;
    // The window's sheet consists of the rules alone, while the sidebar keeps its own sheet in
    // front of them.
    QCOMPARE(window.styleSheet(), mainWindowRules(light));
    QCOMPARE(sidebar->styleSheet(),
             ownSheetWithRules(sidebar->property("_orviOriginalStyle").toString(), sidebarTreeRules(light)));
    const QHash<QWidget *, QString> firstLight = pageSheets(stack);
    const QString firstSidebar = sidebar->styleSheet();

    // Sheets a page sets after start-up: a label keeps it, a button gets its own back.
    auto *currentLabel = themePage->findChild<QLabel *>(QStringLiteral("lblCurrentTheme"));
    auto *applyButton = themePage->findChild<QPushButton *>(QStringLiteral("btnApplyTheme"));
    const QString labelOwn = currentLabel->styleSheet();
    currentLabel->setStyleSheet(QStringLiteral("color: #ff0000;"));
    // The remembered sheet, not the one found on the button, is what the next theme call builds
    // on, so this red background has to vanish.
    applyButton->setStyleSheet(QStringLiteral("background: #ff0000;"));

    // The way the user does it: through the theme page's combos.
    auto *themes = themePage->findChild<QComboBox *>(QStringLiteral("cmbThemeSelector"));
    auto *accents = themePage->findChild<QComboBox *>(QStringLiteral("cmbAccentSelector"));
    // The indexes stand for the item order checked in pageStartsAtLightBlue: theme 2 is "dark" and
    // accent 2 is "#7c3aed". Each pick is applied at once, so the window passes through dark with
    // blue in between.
    pick(themes, 2);
    pick(accents, 2);
    const ThemeColors dark = themeColors(QStringLiteral("dark"), QStringLiteral("#7c3aed"));
    QCOMPARE(window.styleSheet(), mainWindowRules(dark));
    QCOMPARE(colorOf(QPalette::Window), QStringLiteral("#0f172a"));
    QCOMPARE(currentLabel->styleSheet(), QStringLiteral("color: #ff0000;"));
    // The theme does not restore a label's sheet, so it is put back by hand; otherwise the final
    // comparison with the first snapshot would find the red one.
    currentLabel->setStyleSheet(labelOwn);
    verifySheets(stack, dark);
    if (QTest::currentTestFailed())
        return;
    // The leading line break shows that the remembered own sheet of this button was empty.
    QVERIFY(applyButton->styleSheet().startsWith(QStringLiteral("\nQPushButton#btnApplyTheme { background: #7c3aed;")));

    // Theme 1 is "soft" and accent 4 is "#16a34a".
    pick(themes, 1);
    pick(accents, 4);
    verifySheets(stack, themeColors(QStringLiteral("soft"), QStringLiteral("#16a34a")));
    if (QTest::currentTestFailed())
        return;

    // Back to light by the reset button: every sheet as the first call left it.
    themePage->findChild<QPushButton *>(QStringLiteral("btnResetTheme"))->click();
    // Comparing with the snapshot is stricter than verifySheets: it also covers widgets without
    // rules and fails if a widget has been added or removed.
    QCOMPARE(pageSheets(stack), firstLight);
    QCOMPARE(sidebar->styleSheet(), firstSidebar);
    QCOMPARE(window.styleSheet(), mainWindowRules(light));
    QCOMPARE(central->styleSheet(), centralSheet);
    QCOMPARE(colorOf(QPalette::Window), QStringLiteral("#f4f7fb"));
}

// The rows move a competing rule along the chain from page to card to table. rulesOnPage is the
// decision expected of the engine for the vertical bar.
void ThemeTest::scrollBarsLookAsWithTheirOwnSheet_data()
{
    QTest::addColumn<QString>("pageSheet");
    QTest::addColumn<QString>("frameSheet");
    QTest::addColumn<QString>("tableSheet");
    QTest::addColumn<bool>("rulesOnPage");

    QTest::newRow("page without scroll bar rules") << "" << "" << "" << true;
    QTest::newRow("page's lighter scroll bar rules")
        << "QScrollBar:vertical { width: 20px; background: #ff0000; border-radius: 4px; }\n"
           "QScrollBar::handle:vertical { background: #00ff00; min-height: 60px; }\n"
           "QScrollBar::handle:vertical:hover { background: #ffff00; }\n"
           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        << "" << "" << true;
    // Within one sheet the more specific selector wins whatever the order, and this one has three
    // pseudo-states. A sheet on the bar itself would beat the page's at any weight, so the two
    // ways would look different and the bar needs its own.
    QTest::newRow("page rule heavier than the theme's")
        << "QScrollBar:vertical:!disabled:!pressed { width: 20px; background: #ff0000; }" << "" << "" << false;
    // Declarations without a selector also reach the widgets inside the card, and a sheet nearer
    // to the bar beats the page's, so the red would cover rules left on the page.
    QTest::newRow("card with bare declarations between")
        << "" << "background: #ff0000; border: 3px solid #00ff00;" << "" << false;
    // A type selector also matches subclasses, so QWidget in the table's sheet hits the scroll
    // bar.
    QTest::newRow("table rule for every widget inside")
        << "" << "" << "QWidget { background: #ff0000; }" << false;
    // A scroll bar is no QTableWidget, so this nearer sheet does not touch it and the page's rules
    // still decide.
    QTest::newRow("table rules for its own class only")
        << "" << "" << "QTableWidget { background: #ff0000; }" << true;
}

// Scroll bars take the theme's rules from their page's sheet only where they
// look exactly as with the rules in a sheet of their own.
void ThemeTest::scrollBarsLookAsWithTheirOwnSheet()
{
    QFETCH(QString, pageSheet);
    QFETCH(QString, frameSheet);
    QFETCH(QString, tableSheet);
    QFETCH(bool, rulesOnPage);

    const ThemeColors c = themeColors(QStringLiteral("dark"), QStringLiteral("#16a34a"));
    // The same page twice; on the second its scroll bar gets the rules in a
    // sheet of its own, as the theme once gave every scroll bar.
    QImage looks[2];
    QSize hints[2];
    QRect places[2];
    // Pass 0 keeps the engine's decision and pass 1 forces the other way. The widgets die with
    // each pass; only the size, geometry and image are kept for comparison.
    for (int i = 0; i < 2; ++i) {
        QStackedWidget stack;
        auto *page = new QWidget;
        page->setStyleSheet(pageSheet);
        auto *layout = new QVBoxLayout(page);
        auto *card = new QFrame(page);
        card->setStyleSheet(frameSheet);
        auto *cardLayout = new QVBoxLayout(card);
        // Sixty rows do not fit in a stack 300 pixels high, so the vertical bar is shown and has a
        // handle to draw.
        auto *table = new QTableWidget(60, 2, card);
        table->setStyleSheet(tableSheet);
        cardLayout->addWidget(table);
        layout->addWidget(card);
        stack.addWidget(page);
        applyApplicationThemeTo(nullptr, nullptr, nullptr, &stack, QStringLiteral("dark"), QStringLiteral("#16a34a"));
        QScrollBar *bar = table->verticalScrollBar();
        if (i == 0) {
            QCOMPARE(takesPageScrollBarRules(bar), rulesOnPage);
        } else {
            // The property holds the decision for this bar and has to be cleared before
            // themeWidget runs, which then puts the rules on the bar. The next check confirms that
            // it did.
            bar->setProperty("_orviPageScrollBar", false);
            themeWidget(bar, c);
            QCOMPARE(bar->styleSheet(), ownSheetWithRules(QString(), widgetRules(bar, c)));
        }
        stack.resize(400, 300);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        // The measurements wait until the window is exposed, when the layout has placed the bar.
        hints[i] = bar->sizeHint();
        places[i] = bar->geometry();
        looks[i] = bar->grab().toImage();
    }
    // Size and position are compared before the pixels, so a difference in layout is reported as
    // such and not merely as two unequal images.
    QCOMPARE(hints[0], hints[1]);
    QCOMPARE(places[0], places[1]);
    QCOMPARE(looks[0], looks[1]);
}

// Pins the order and values of both combos, which the other tests address by index, and the state
// of a page nobody has touched.
void ThemeTest::pageStartsAtLightBlue()
{
    ThemePage page;
    auto *themes = page.findChild<QComboBox *>(QStringLiteral("cmbThemeSelector"));
    auto *accents = page.findChild<QComboBox *>(QStringLiteral("cmbAccentSelector"));
    QVERIFY(themes && accents);

    // The item text is what the user reads; the item data is the value that themeChanged carries.
    QStringList themeItems, themeValues, accentItems, accentValues;
    for (int i = 0; i < themes->count(); ++i) {
        themeItems << themes->itemText(i);
        themeValues << themes->itemData(i).toString();
    }
    for (int i = 0; i < accents->count(); ++i) {
        accentItems << accents->itemText(i);
        accentValues << accents->itemData(i).toString();
    }
    QCOMPARE(themeItems, QStringList({"Light", "Soft Light", "Dark"}));
    QCOMPARE(themeValues, QStringList({"light", "soft", "dark"}));
    QCOMPARE(accentItems, QStringList({"Blue", "Teal", "Purple", "Orange", "Green"}));
    QCOMPARE(accentValues, QStringList({"#2563eb", "#0f9d8f", "#7c3aed", "#ea580c", "#16a34a"}));
    QCOMPARE(themes->currentIndex(), 0);
    QCOMPARE(accents->currentIndex(), 0);

    // Filling the combos applied nothing on its own.
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblThemeStatus"))->text(),
             QStringLiteral("Ready. Select a theme and accent, then click Apply Theme."));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblCurrentTheme"))->text(),
             QStringLiteral("Selected: Light  •  Accent: Blue"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblPreviewName"))->text(), QStringLiteral("Light Theme"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblPreviewAccent"))->text(), QStringLiteral("Blue Accent"));
    QCOMPARE(page.objectName(), QStringLiteral("ThemePage"));
    QCOMPARE(page.windowTitle(), QStringLiteral("Theme Settings"));
    QVERIFY(page.findChild<QFrame *>(QStringLiteral("previewCard"))->styleSheet().startsWith(
        QStringLiteral("QFrame#previewCard { background: #ffffff; border: 1px solid #dbe3ee;")));
}

void ThemeTest::pickEmitsOnce()
{
    ThemePage page;
    // The spy is attached after construction, so it cannot count signals sent while the combos
    // were filled. pageStartsAtLightBlue covers that moment through the status text.
    QSignalSpy spy(&page, &ThemePage::themeChanged);
    auto *themes = page.findChild<QComboBox *>(QStringLiteral("cmbThemeSelector"));
    auto *accents = page.findChild<QComboBox *>(QStringLiteral("cmbAccentSelector"));
    auto *status = page.findChild<QLabel *>(QStringLiteral("lblThemeStatus"));
    auto *card = page.findChild<QFrame *>(QStringLiteral("previewCard"));

    pick(themes, 2);
    QCOMPARE(spy.count(), 1);
    // Each signal carries both values, theme first, so changing only the theme sends the unchanged
    // blue along with it.
    QCOMPARE(spy.at(0), QVariantList({"dark", "#2563eb"}));
    QCOMPARE(status->text(), QStringLiteral("✓ Theme applied automatically: Dark  •  Accent: Blue"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblPreviewName"))->text(), QStringLiteral("Dark Theme"));
    QVERIFY(card->styleSheet().contains(QStringLiteral("QFrame#previewCard { background: #111827;")));
    QVERIFY(card->styleSheet().contains(QStringLiteral("QLabel#previewTitle { color: #f8fafc;")));
    QVERIFY(card->styleSheet().contains(QStringLiteral("QFrame#previewAccent { background: #2563eb;")));

    // The current item again changes nothing.
    pick(themes, 2);
    QCOMPARE(spy.count(), 1);

    pick(accents, 1);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1), QVariantList({"dark", "#0f9d8f"}));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblCurrentTheme"))->text(),
             QStringLiteral("Selected: Dark  •  Accent: Teal"));

    pick(themes, 1);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2), QVariantList({"soft", "#0f9d8f"}));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblPreviewName"))->text(), QStringLiteral("Soft Light Theme"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblPreviewAccent"))->text(), QStringLiteral("Teal Accent"));
    QVERIFY(card->styleSheet().contains(QStringLiteral("QFrame#previewMiniPanel { background: #eef4fb;")));
    // The title inside the card reads "Light Theme" for soft as well, whereas lblPreviewName above
    // names the soft theme.
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("previewTitle"))->text(), QStringLiteral("Light Theme"));
}

void ThemeTest::applyAndResetEmitOnce()
{
    ThemePage page;
    // The buttons are pressed with simulated mouse events here, so the page is shown and exposed
    // first.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy spy(&page, &ThemePage::themeChanged);
    auto *status = page.findChild<QLabel *>(QStringLiteral("lblThemeStatus"));
    auto *apply = page.findChild<QPushButton *>(QStringLiteral("btnApplyTheme"));
    auto *reset = page.findChild<QPushButton *>(QStringLiteral("btnResetTheme"));
    auto *themes = page.findChild<QComboBox *>(QStringLiteral("cmbThemeSelector"));
    auto *accents = page.findChild<QComboBox *>(QStringLiteral("cmbAccentSelector"));

    QTest::mouseClick(apply, Qt::LeftButton);
    // Apply emits even though neither combo has changed, and its status text lacks the
    // "automatically" that a pick writes.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), QVariantList({"light", "#2563eb"}));
    QCOMPARE(status->text(), QStringLiteral("✓ Theme applied: Light  •  Accent: Blue"));

    pick(themes, 2);
    pick(accents, 2);
    // The two picks have emitted twice. Clearing the spy lets the count after the reset start from
    // zero.
    spy.clear();

    QTest::mouseClick(reset, Qt::LeftButton);
    // Both combos go from index 2 back to 0, and each change alone would emit, as pickEmitsOnce
    // shows. The reset has to merge them into one signal with the final pair.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), QVariantList({"light", "#2563eb"}));
    QCOMPARE(themes->currentIndex(), 0);
    QCOMPARE(accents->currentIndex(), 0);
    QCOMPARE(status->text(), QStringLiteral("✓ Theme reset to Light with Blue accent."));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblCurrentTheme"))->text(),
             QStringLiteral("Selected: Light  •  Accent: Blue"));
    const QString card = page.findChild<QFrame *>(QStringLiteral("previewCard"))->styleSheet();
    QVERIFY(card.contains(QStringLiteral("QFrame#previewCard { background: #ffffff;")));
    QVERIFY(card.contains(QStringLiteral("QFrame#previewAccent { background: #2563eb;")));

    // Already at the defaults, Reset still sends them once.
    QTest::mouseClick(reset, Qt::LeftButton);
    // The spy was not cleared in between, so the second reset raises the count from 1 to 2.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1), QVariantList({"light", "#2563eb"}));
}

// The class is declared in a source file, so the moc output has to be included after it. With the
// widgets module the macro creates a QApplication, which the widgets above need.
QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
