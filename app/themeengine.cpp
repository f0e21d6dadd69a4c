/*
 * Colours the whole application from a theme name and an accent. themeColors turns these into a
 * palette of named colours, the rule builders turn that into style sheet text, and
 * applyApplicationThemeTo sets it on the window, the sidebar, each page and the widgets within. A
 * widget's original sheet is kept in a dynamic property before the first change, and each later
 * theme is built on that original, so themes do not pile up. Scroll bars are marked where possible
 * to share rules in their page's sheet. Much of the order here exists because setting a sheet
 * restyles everything below the widget.
 */
#include "themeengine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QColor>
#include <QFrame>
#include <QMainWindow>
#include <QPalette>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QScrollBar>
#include <QWidget>

namespace {

const QString kDefaultAccent = QStringLiteral("#2563eb");
// Names of dynamic properties set on the widgets themselves. The flag is kept apart from the sheet
// because an empty original sheet is a valid one and must not look like a sheet not yet stored.
const char kStoredProperty[] = "_orviOriginalStyleStored";
const char kStyleProperty[] = "_orviOriginalStyle";
// This name also appears in the selector text built by pageBarMark(), so property and selector
// stay in step through this constant.
const char kPageBarProperty[] = "_orviPageScrollBar";

QString rule(const QString &selector, const QString &body)
{
    return selector + QStringLiteral(" { ") + body + QStringLiteral(" }");
}

// Button rules addressed to the button's own name, so they beat the page's sheet.
QString buttonRules(const QString &selector, const QString &shape, const ThemeColors &c)
{
    // The order of the rules matters. A pressed button is usually under the pointer too, so it
    // matches :hover and :pressed with equal weight, and the later rule wins. Disabled stands last
    // for the same reason.
    return QStringList{
        rule(selector, QStringLiteral("background: %1; color: #ffffff; border: 1px solid %1; %2")
                           .arg(c.accent, shape)),
        rule(selector + QStringLiteral(":hover"),
             QStringLiteral("background: %1; border-color: %1;").arg(c.accentHover)),
        rule(selector + QStringLiteral(":pressed"), QStringLiteral("background: %1;").arg(c.accent)),
        rule(selector + QStringLiteral(":disabled"),
             QStringLiteral("background: %1; color: %2; border-color: %1;").arg(c.border, c.muted)),
    }.join(QLatin1Char('\n'));
}

// Every selector of the list, each followed by the suffix.
QString selectorList(const QStringList &classes, const QString &suffix = QString())
{
    // A pseudo state belongs to one selector of a comma list, not to the whole list, so it is
    // repeated: QLineEdit and QSpinBox with ":focus" give "QLineEdit:focus, QSpinBox:focus".
    QStringList out;
    for (const QString &cls : classes)
        out << cls + suffix;
    return out.join(QStringLiteral(", "));
}

// Compares by class name along the inheritance chain, so a subclass of a listed class matches as
// well.
bool inheritsAny(const QWidget *widget, std::initializer_list<const char *> classes)
{
    for (const char *cls : classes) {
        if (widget->inherits(cls))
            return true;
    }
    return false;
}

// The scroll bar rules; the mark narrows them to the scroll bars that carry it.
QString scrollBarRules(const ThemeColors &c, const QString &mark)
{
    // The mark has to stand directly after the class name, ahead of the part and the state, as in
    // QScrollBar[...]::handle:vertical. With an empty mark the rules address every scroll bar the
    // sheet reaches.
    const QString bar = QStringLiteral("QScrollBar") + mark;
    return QStringList{
        rule(bar + QStringLiteral(":vertical"),
             QStringLiteral("background: %1; width: 10px; margin: 0; border: none;").arg(c.window)),
        rule(bar + QStringLiteral("::handle:vertical"),
             QStringLiteral("background: %1; min-height: 24px; border-radius: 5px;").arg(c.border)),
        rule(bar + QStringLiteral("::handle:vertical:hover"), QStringLiteral("background: %1;").arg(c.accent)),
        rule(bar + QStringLiteral(":horizontal"),
             QStringLiteral("background: %1; height: 10px; margin: 0; border: none;").arg(c.window)),
        rule(bar + QStringLiteral("::handle:horizontal"),
             QStringLiteral("background: %1; min-width: 24px; border-radius: 5px;").arg(c.border)),
        rule(bar + QStringLiteral("::handle:horizontal:hover"), QStringLiteral("background: %1;").arg(c.accent)),
    }.join(QLatin1Char('\n'));
}

// Scroll bars that take their rules from the page's sheet carry this mark, so
// the rules reach no scroll bar added later (a dialog opened on the page).
QString pageBarMark()
{
    // An attribute selector compares the property as text, and a bool property set to true reads
    // as "true".
    return QStringLiteral("[%1=\"true\"]").arg(QLatin1String(kPageBarProperty));
}

// One selector found to reach a widget, with its weight packed in hexadecimal steps: 0x100 for
// each id, 0x10 for each attribute, pseudo state or part, 1 for each class name. Weights can then
// be compared as plain numbers as long as no lower count reaches 16.
struct ReachingSelector
{
    int weight = 0; // as the toolkit counts it: ids, then attributes and pseudo states, then class names
    bool part = false; // names a part ("::handle"), not the widget itself
};

// Selectors of a sheet that may reach the widget or one of its parts. Bare
// declarations count as "* { }".
QList<ReachingSelector> selectorsReaching(const QString &sheet, const QWidget *widget)
{
    // Comments are cut out first, since a brace or comma inside one would mislead the splitting
    // below. One that is not closed is cut to the end of the text.
    QString text = sheet;
    for (int open = text.indexOf(QLatin1String("/*")); open >= 0; open = text.indexOf(QLatin1String("/*"))) {
        const int close = text.indexOf(QLatin1String("*/"), open + 2);
        text.remove(open, close < 0 ? text.size() - open : close + 2 - open);
    }
    QList<ReachingSelector> reaching;
    // Without a brace the text is a list of declarations, which weighs as much as a lone "*", that
    // is 1.
    if (!text.trimmed().isEmpty() && !text.contains(QLatin1Char('{')))
        return {ReachingSelector{1, false}};
    // Splitting at the closing brace leaves "selectors { declarations" in each piece; the rest
    // after the last brace has no opening one and is skipped.
    const QStringList parts = text.split(QLatin1Char('}'));
    for (const QString &part : parts) {
        const int brace = part.indexOf(QLatin1Char('{'));
        if (brace < 0)
            continue;
        for (const QString &selector : part.left(brace).split(QLatin1Char(','))) {
            const QStringList compounds = selector.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (compounds.isEmpty())
                continue;
            // The weight is summed over the whole selector. "QFrame#card
            // QScrollBar::handle:vertical" gives 1 + 0x100 for the first compound and 1 + 0x20 for
            // the second, 0x122 in all.
            int weight = 0;
            for (const QString &compound : compounds) {
                if (compound == QLatin1String(">") || compound == QLatin1String("+") || compound == QLatin1String("~"))
                    continue;
                const QChar first = compound.at(0);
                if (first.isLetter() || first == QLatin1Char('.') || first == QLatin1Char('*'))
                    weight += 1;
                weight += 0x100 * int(compound.count(QLatin1Char('#')));
                weight += 0x10 * int(compound.count(QLatin1Char('[')));
                // The double colon is folded into one first, so "::handle" counts once and not
                // twice.
                weight += 0x10 * int(QString(compound).replace(QLatin1String("::"), QLatin1String(":"))
                                         .count(QLatin1Char(':')));
            }
            // Which widgets the last compound names: a class, an id.
            const QString last = compounds.last();
            // Just the last compound is matched against the widget; the ancestors named before it
            // are not checked. The result can therefore hold a selector that does not really
            // apply, which at worst leaves a scroll bar with a sheet of its own.
            int end = 0;
            while (end < last.size() && !QStringLiteral("#[:").contains(last.at(end)))
                ++end;
            QString className = last.left(end);
            // A leading dot limits a selector to the exact class, but it is dropped here and
            // subclasses match too, which again errs towards reaching.
            if (className.startsWith(QLatin1Char('.')))
                className.remove(0, 1);
            // A compound without a class name, such as "#name" or ":hover", fits any class.
            // Otherwise the name is looked for in the widget's class and its base classes.
            bool reaches = className.isEmpty() || className == QLatin1String("*");
            for (const QMetaObject *meta = widget->metaObject(); meta && !reaches; meta = meta->superClass())
                reaches = className == QLatin1String(meta->className());
            const int hash = last.indexOf(QLatin1Char('#'));
            // The id ends at the next mark: "QFrame#topBar:hover" is compared by "topBar". It can
            // only narrow a match already made by class.
            if (reaches && hash >= 0) {
                int idEnd = hash + 1;
                while (idEnd < last.size() && !QStringLiteral("#[:.").contains(last.at(idEnd)))
                    ++idEnd;
                reaches = last.mid(hash + 1, idEnd - hash - 1) == widget->objectName();
            }
            if (reaches)
                reaching << ReachingSelector{weight, last.contains(QLatin1String("::"))};
        }
    }
    return reaching;
}

// The sheet a widget carries once themed: its own and its class rules.
QString themedSheet(QWidget *widget, const ThemeColors &c)
{
    // Works out the sheet that themeWidget() will set, because the scroll bars are judged before
    // the widgets around them are themed. Reading styleSheet() alone could still give the sheet of
    // the previous theme.
    rememberOriginalStyle(widget);
    const QString rules = widgetRules(widget, c);
    return rules.isEmpty() ? widget->styleSheet() : ownSheetWithRules(rememberedStyle(widget), rules);
}

// Whether the scroll bar looks the same with the theme's rules in its page's
// sheet as with them in its own: it has no sheet of its own, no widget
// between it and the page has a rule that reaches it (those would now win
// over the theme's), and the page's own rules that reach it weigh less than
// the marked theme rules, which they lose to now as they lost to its own
// sheet before.
bool scrollBarMayTakePageRules(QScrollBar *bar, const QWidget *page, const ThemeColors &c)
{
    rememberOriginalStyle(bar);
    // A bar that came with its own sheet keeps it, joined with the theme's rules by themeWidget().
    if (!rememberedStyle(bar).isEmpty())
        return false;
    // Any reaching rule on the way up rules the bar out, whatever its weight, since a sheet nearer
    // to the bar beats the page's. A scroll area whose sheet is just "border: none;" is enough: it
    // counts as "*" and reaches the bar inside.
    for (QWidget *w = bar->parentWidget(); w && w != page; w = w->parentWidget()) {
        if (!selectorsReaching(themedSheet(w, c), bar).isEmpty())
            return false;
    }
    // The lightest marked theme rules: class, mark and orientation; for a
    // part, the part too.
    const int lightestOnBar = 1 + 0x10 + 0x10;
    // The sums are 0x21 for the bar and 0x31 for a part. A page rule for
    // "QScrollBar::handle:vertical" weighs 0x21 and loses to the marked one; one that adds an id
    // weighs at least 0x100 more and wins, so the bar keeps its own sheet. An equal weight is
    // allowed because the theme's rules follow the page's own in the sheet, and the later rule
    // wins.
    const int lightestOnPart = lightestOnBar + 0x10;
    for (const ReachingSelector &selector : selectorsReaching(rememberedStyle(page), bar)) {
        if (selector.weight > (selector.part ? lightestOnPart : lightestOnBar))
            return false;
    }
    return true;
}

// A polished scroll bar reads its rules again, as after a sheet change.
void restyleMarkedScrollBar(QScrollBar *bar)
{
    // A bar not yet polished reads its rules when it is first polished, with the mark already in
    // place.
    if (!bar->testAttribute(Qt::WA_WState_Polished))
        return;
    // Changing a property does not make the style look at attribute selectors again; unpolish and
    // polish do. The event then lets the bar adjust to its new look.
    bar->style()->unpolish(bar);
    bar->style()->polish(bar);
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(bar, &change);
}

// Changes just these roles and leaves the others as the caller's palette had them. The All group
// covers active, inactive and disabled, so a disabled look has to come from the :disabled rules in
// the sheets.
void setThemePalette(QPalette &palette, const ThemeColors &c)
{
    const QBrush white(QColor(QStringLiteral("#ffffff")));
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(c.window)));
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(c.input)));
    palette.setBrush(QPalette::All, QPalette::AlternateBase, QBrush(QColor(c.window)));
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(QColor(c.text)));
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(QColor(c.text)));
    palette.setBrush(QPalette::All, QPalette::Button, QBrush(QColor(c.accent)));
    palette.setBrush(QPalette::All, QPalette::ButtonText, white);
    palette.setBrush(QPalette::All, QPalette::Highlight, QBrush(QColor(c.accent)));
    palette.setBrush(QPalette::All, QPalette::HighlightedText, white);
}

// Setting a sheet restyles the widget and everything inside it, so a sheet
// that is already in place is left alone.
void setSheet(QWidget *widget, const QString &sheet)
{
    // The comparison is by text, so the rule builders have to give the same string for the same
    // colours, or each call would restyle the whole subtree.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// Whether Qt restyles the page when a sheet in it or above it changes: only
// once some widget in it has been polished.
bool hasPolishedWidget(const QWidget *page)
{
    if (page->testAttribute(Qt::WA_WState_Polished))
        return true;
    const QList<QWidget *> children = page->findChildren<QWidget *>();
    for (const QWidget *child : children) {
        if (child->testAttribute(Qt::WA_WState_Polished))
            return true;
    }
    return false;
}

// What a new window sheet does to every widget below it, parents first:
// restyled with the sheets in place, then told of the change (a combo makes
// its popup list on the first one), and the same again.
void restyleAsNewWindowSheet(QWidget *page)
{
    // A lambda cannot name itself, so it is handed to itself as self in order to recurse.
    const auto restyle = [](const auto &self, QWidget *widget) -> void {
        widget->style()->polish(widget);
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(widget, &change);
        // A copy of the list, because handling the change event can add children while the loop
        // runs. Those that come too late for this pass are met in the second one.
        const QObjectList children = widget->children();
        for (QObject *child : children) {
            if (auto *childWidget = qobject_cast<QWidget *>(child))
                self(self, childWidget);
        }
    };
    restyle(restyle, page);
    restyle(restyle, page);
}

} // namespace

// Any name other than "dark" or "soft" gives the light colours. An empty accent stands for the
// default one.
ThemeColors themeColors(const QString &themeName, const QString &accentColor)
{
    const QString accent = accentColor.isEmpty() ? kDefaultAccent : accentColor;

    ThemeColors c;
    if (themeName == QLatin1String("dark")) {
        // The values fill the struct in the order of its fields, so the three lists must follow
        // that order. The empty QString() keeps the place of accentHover, which is worked out at
        // the end. The dark theme selects with the accent and white text, the other two with a
        // pale fill and accent text.
        c = {"#0f172a", "#111827", "#1f2937", "#f8fafc", "#cbd5e1", "#334155",
             "#020617", "#cbd5e1", "#1e293b", accent, QString(), accent, "#ffffff"};
    } else if (themeName == QLatin1String("soft")) {
        c = {"#eef3f8", "#ffffff", "#f8fafc", "#172033", "#64748b", "#d7e1ec",
             "#ffffff", "#334155", "#f1f5f9", accent, QString(), "#e8f0fe", accent};
    } else {
        c = {"#f4f7fb", "#ffffff", "#ffffff", "#172033", "#64748b", "#e2e8f0",
             "#ffffff", "#334155", "#f1f5f9", accent, QString(), "#e8f0fe", accent};
    }

    QColor base(accent);
    if (!base.isValid())
        base = QColor(kDefaultAccent);
    // darker(115) divides the brightness by 1.15 and keeps the hue: for the default accent the
    // strongest channel drops from 235 to about 204.
    c.accentHover = base.darker(115).name(QColor::HexRgb).toLower();
    return c;
}

// The window's sheet is inherited by every widget in it, so apart from QMainWindow the rules are
// tied to object names and leave the pages alone. Renaming one of those objects takes its rule
// away without any error. The text also serves as a test of whether this theme is already in
// place, so it may depend on nothing but the colours.
QString mainWindowRules(const ThemeColors &c)
{
    return QStringList{
        rule("QMainWindow", QStringLiteral("background: %1;").arg(c.window)),
        rule("QFrame#contentBackground", QStringLiteral("background: %1;").arg(c.window)),
        rule("QFrame#topBar", QStringLiteral("background: %1; border-bottom: 1px solid %2;").arg(c.card, c.border)),
        rule("QFrame#footerBar", QStringLiteral("background: %1; border-top: 1px solid %2;").arg(c.card, c.border)),
        rule("QFrame#sidebarFrame",
             QStringLiteral("background: %1; border-right: 1px solid %2;").arg(c.sidebar, c.border)),
        rule("QFrame#brandPanel", QStringLiteral("background: %1;").arg(c.sidebar)),
        rule("QLabel#brandTitle", QStringLiteral("color: %1; font-size: 20px; font-weight: 800;").arg(c.text)),
        rule("QLabel#brandSubtitle", QStringLiteral("color: %1; font-size: 9px; font-weight: 700;").arg(c.muted)),
        rule("QTreeWidget#sidebarTree",
             QStringLiteral("background: %1; color: %2; border: none; outline: none; padding: 8px;")
                 .arg(c.sidebar, c.sidebarText)),
        rule("QTreeWidget#sidebarTree::item",
             QStringLiteral("height: 38px; padding: 3px 8px; border-radius: 8px; margin: 2px 3px;")),
        rule("QTreeWidget#sidebarTree::item:hover",
             QStringLiteral("background: %1; color: %2;").arg(c.sidebarHover, c.text)),
        rule("QTreeWidget#sidebarTree::item:selected",
             QStringLiteral("background: %1; color: %2; font-weight: 700;").arg(c.selection, c.selectionText)),
        rule("QTreeWidget#sidebarTree::item:selected:hover",
             QStringLiteral("background: %1; color: %2;").arg(c.selection, c.selectionText)),
        rule("QLabel#pageTitle", QStringLiteral("color: %1;").arg(c.text)),
        rule("QLabel#pageSubtitle", QStringLiteral("color: %1;").arg(c.muted)),
        rule("QLineEdit#searchBox",
             QStringLiteral("background: %1; color: %2; border: 1px solid %3;").arg(c.input, c.text, c.border)),
        rule("QPushButton#userButton",
             QStringLiteral("background: %1; color: %2; border: 1px solid %3;").arg(c.input, c.text, c.border)),
        rule("QLabel#offlineStatus", QStringLiteral("color: %1; font-weight: 700;").arg(c.accent)),
        rule("QLabel#offlineText", QStringLiteral("color: %1;").arg(c.muted)),
        rule("QLabel#footerLabel", QStringLiteral("color: %1;").arg(c.muted)),
        rule("QLabel#readyLabel", QStringLiteral("color: %1; font-weight: 700;").arg(c.selection)),
    }.join(QLatin1Char('\n'));
}

// Rules for the sheet of the tree itself, which win over those it inherits from the window and the
// sidebar frame. ":selected" follows ":hover" at equal weight, so a selected item keeps its
// selection colours under the pointer.
QString sidebarTreeRules(const ThemeColors &c)
{
    return QStringList{
        rule("QTreeWidget", QStringLiteral("background: %1; color: %2; border: none; outline: none; padding: 8px;")
                                .arg(c.sidebar, c.sidebarText)),
        rule("QTreeWidget::item",
             QStringLiteral("height: 38px; padding: 3px 8px; border-radius: 8px; margin: 2px 3px;")),
        rule("QTreeWidget::item:hover", QStringLiteral("background: %1; color: %2;").arg(c.sidebarHover, c.text)),
        rule("QTreeWidget::item:selected",
             QStringLiteral("background: %1; color: %2; font-weight: 700;").arg(c.selection, c.selectionText)),
        rule("QTreeWidget::branch", QStringLiteral("background: transparent;")),
        rule("QScrollBar:vertical",
             QStringLiteral("background: %1; width: 8px; border: none; margin: 2px;").arg(c.sidebar)),
        rule("QScrollBar::handle:vertical",
             QStringLiteral("background: %1; min-height: 30px; border-radius: 4px;").arg(c.border)),
        rule("QScrollBar::handle:vertical:hover", QStringLiteral("background: %1;").arg(c.selection)),
        rule("QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical", QStringLiteral("height: 0px;")),
    }.join(QLatin1Char('\n'));
}

// The QFrame selector matches derived classes inside the frame as well. A tree widget is a QFrame
// too; the "border: none" in its own sheet keeps this right border off it.
QString sidebarFrameRules(const ThemeColors &c)
{
    return rule("QFrame", QStringLiteral("background: %1; border-right: 1px solid %2;").arg(c.sidebar, c.border));
}

// A frame is also a QWidget and matches both rules with equal weight, so the QFrame rule has to
// come second for frames to take the card colour rather than the window colour.
QString pageRules(const ThemeColors &c)
{
    return rule("QWidget", QStringLiteral("background: %1; color: %2;").arg(c.window, c.text))
        + QLatin1Char('\n')
        + rule("QFrame", QStringLiteral("background: %1; color: %2;").arg(c.card, c.text));
}

// Chooses rules by class; the first branch that matches decides, so a narrower case has to stand
// before a wider one. The editor inside a spin box, for example, is caught before the general
// branch for input fields. An empty result means that the class has no rules, and the caller then
// leaves the widget's sheet alone.
QString widgetRules(const QWidget *widget, const ThemeColors &c)
{
    if (!widget)
        return QString();

    const QString name = widget->objectName();
    if (widget->inherits("QPushButton")) {
        // The name raises the weight by an id: a button called save gets "QPushButton#save", which
        // a page rule for plain QPushButton cannot outweigh. Without a name, a bare "#" would make
        // the selector invalid, so the class stands alone.
        const QString s = name.isEmpty() ? QStringLiteral("QPushButton") : QStringLiteral("QPushButton#") + name;
        return buttonRules(s, QStringLiteral("border-radius: 8px; padding: 6px 14px; min-height: 32px; font-weight: 600;"),
                           c);
    }
    if (widget->inherits("QToolButton")) {
        const QString s = name.isEmpty() ? QStringLiteral("QToolButton") : QStringLiteral("QToolButton#") + name;
        return buttonRules(s, QStringLiteral("border-radius: 7px; padding: 5px 10px; font-weight: 600;"), c);
    }
    if (widget->inherits("QComboBox")) {
        return QStringList{
            rule("QComboBox", QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 7px; "
                                             "min-height: 32px; padding: 0 10px;")
                                  .arg(c.input, c.text, c.border)),
            rule("QComboBox:hover", QStringLiteral("border-color: %1;").arg(c.accent)),
            rule("QComboBox:focus", QStringLiteral("border: 1px solid %1;").arg(c.accent)),
            rule("QComboBox QAbstractItemView",
                 QStringLiteral("background: %1; color: %2; border: 1px solid %3; "
                                "selection-background-color: %4; selection-color: #ffffff;")
                     .arg(c.input, c.text, c.border, c.accent)),
        }.join(QLatin1Char('\n'));
    }
    // The editor inside a date box, a spin box or an editable combo is drawn
    // within its owner's frame: a frame and padding of its own would cut its
    // letters and its date.
    const QWidget *owner = widget->parentWidget();
    if (widget->inherits("QLineEdit") && owner && (owner->inherits("QAbstractSpinBox") || owner->inherits("QComboBox")))
        return rule("QLineEdit", QStringLiteral("background: transparent; border: none; padding: 0; margin: 0;"));
    if (inheritsAny(widget, {"QLineEdit", "QTextEdit", "QPlainTextEdit", "QSpinBox", "QDoubleSpinBox",
                             "QDateEdit", "QTimeEdit", "QDateTimeEdit"})) {
        // This list has to agree with the one tested above; a class found there but absent here
        // would be given a sheet in which no rule fits it.
        const QStringList inputs{"QLineEdit", "QTextEdit", "QPlainTextEdit", "QSpinBox", "QDoubleSpinBox",
                                 "QDateEdit", "QTimeEdit", "QDateTimeEdit"};
        return QStringList{
            rule(selectorList(inputs), QStringLiteral("background: %1; color: %2; border: 1px solid %3; "
                                                      "border-radius: 7px; padding: 5px 9px;")
                                           .arg(c.input, c.text, c.border)),
            rule(selectorList(inputs, ":focus"), QStringLiteral("border: 1px solid %1;").arg(c.accent)),
            rule(selectorList(inputs, ":disabled"), QStringLiteral("background: %1; color: %2;").arg(c.window, c.muted)),
        }.join(QLatin1Char('\n'));
    }
    if (inheritsAny(widget, {"QTableWidget", "QTableView", "QTreeView", "QListWidget", "QListView"})) {
        // The header is a child of the view, so its section rule works from the view's sheet. A
        // QHeaderView derives from none of the classes listed here and gets no rules of its own.
        const QStringList views{"QTableWidget", "QTableView", "QTreeView", "QListWidget", "QListView"};
        return QStringList{
            rule(selectorList(views), QStringLiteral("background: %1; color: %2; border: 1px solid %3; "
                                                     "gridline-color: %3; alternate-background-color: %4;")
                                          .arg(c.card, c.text, c.border, c.window)),
            rule(selectorList(views, "::item"), QStringLiteral("padding: 4px;")),
            rule(selectorList(views, "::item:selected"), QStringLiteral("background: %1; color: #ffffff;").arg(c.accent)),
            rule("QHeaderView::section",
                 QStringLiteral("background: %1; color: %2; border: 0; border-right: 1px solid %3; "
                                "border-bottom: 1px solid %3; padding: 6px; font-weight: 700;")
                     .arg(c.input, c.text, c.border)),
        }.join(QLatin1Char('\n'));
    }
    if (widget->inherits("QGroupBox")) {
        return QStringList{
            rule("QGroupBox", QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                                             "margin-top: 10px; padding-top: 12px;")
                                  .arg(c.card, c.text, c.border)),
            rule("QGroupBox::title",
                 QStringLiteral("color: %1; subcontrol-origin: margin; left: 10px; padding: 0 5px;").arg(c.text)),
        }.join(QLatin1Char('\n'));
    }
    if (inheritsAny(widget, {"QCheckBox", "QRadioButton"})) {
        return QStringList{
            rule("QCheckBox, QRadioButton", QStringLiteral("color: %1;").arg(c.text)),
            rule("QCheckBox::indicator:checked, QRadioButton::indicator:checked",
                 QStringLiteral("background: %1; border: 1px solid %1;").arg(c.accent)),
        }.join(QLatin1Char('\n'));
    }
    if (widget->inherits("QSlider")) {
        // The negative margin lets the handle stand out of the groove by 5px above and below: 5 +
        // 5 + 5 makes it 15px high and 14px wide, which the 7px radius turns nearly round.
        return QStringList{
            rule("QSlider::groove:horizontal",
                 QStringLiteral("background: %1; height: 5px; border-radius: 2px;").arg(c.border)),
            rule("QSlider::handle:horizontal",
                 QStringLiteral("background: %1; width: 14px; margin: -5px 0; border-radius: 7px;").arg(c.accent)),
        }.join(QLatin1Char('\n'));
    }
    if (widget->inherits("QProgressBar")) {
        return QStringList{
            rule("QProgressBar", QStringLiteral("background: %1; color: %2; border: 1px solid %3; "
                                                "border-radius: 6px; text-align: center;")
                                     .arg(c.input, c.text, c.border)),
            rule("QProgressBar::chunk", QStringLiteral("background: %1; border-radius: 5px;").arg(c.accent)),
        }.join(QLatin1Char('\n'));
    }
    // These unmarked rules are for a bar with a sheet of its own; themeWidget() passes them over
    // for a marked bar.
    if (widget->inherits("QScrollBar"))
        return scrollBarRules(c, QString());
    return QString();
}

// Joins a widget's original sheet with theme rules. The rules come second, so they win where the
// weights are equal, while a heavier selector in the original still holds.
QString ownSheetWithRules(const QString &own, const QString &rules)
{
    const QString trimmed = own.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('{')))
        return own + QLatin1Char('\n') + rules;
    // Bare declarations cannot be followed by rules in one sheet, so they are wrapped: "color:
    // red;" becomes "* { color: red; }" before the rules are added.
    return QStringLiteral("* { ") + own + QStringLiteral(" }\n") + rules;
}

// Stores the sheet on the first call and does nothing on later ones, so it has to run before the
// theme sets anything on the widget. A sheet that other code sets afterwards is not remembered,
// and for a widget with theme rules the next theming replaces it.
void rememberOriginalStyle(QWidget *widget)
{
    if (!widget || widget->property(kStoredProperty).toBool())
        return;
    widget->setProperty(kStyleProperty, widget->styleSheet());
    widget->setProperty(kStoredProperty, true);
}

// Empty for a null widget, for one whose sheet was not stored yet and for one that had no sheet,
// so callers store the sheet first.
QString rememberedStyle(const QWidget *widget)
{
    return widget ? widget->property(kStyleProperty).toString() : QString();
}

void themeWidget(QWidget *widget, const ThemeColors &c)
{
    if (!widget)
        return;
    rememberOriginalStyle(widget);

    const QString rules = widgetRules(widget, c);
    // A marked bar goes back to its original sheet, which is empty by the conditions for the mark.
    // This also clears the rules an earlier theme may have put on the bar itself, which would
    // otherwise hide those of the page.
    if (takesPageScrollBarRules(widget))
        setSheet(widget, rememberedStyle(widget));
    else if (!rules.isEmpty())
        setSheet(widget, ownSheetWithRules(rememberedStyle(widget), rules));

    // Set for widgets without rules as well, so that what they paint from the palette follows the
    // theme. It starts from the widget's own palette to keep the roles that the theme does not
    // touch.
    QPalette palette = widget->palette();
    setThemePalette(palette, c);
    widget->setPalette(palette);
}

QString pageScrollBarRules(const ThemeColors &c)
{
    return scrollBarRules(c, pageBarMark());
}

// A property that was not set reads as false, so a bar that was not judged yet counts as unmarked.
bool takesPageScrollBarRules(const QWidget *widget)
{
    return widget && widget->property(kPageBarProperty).toBool();
}

// Themes everything outside the pages. Each pointer may be null, and its part is then skipped; the
// application palette is set in any case, with tool tip colours that the palettes of single
// widgets do not get.
void applyWindowTheme(QMainWindow *window, QTreeWidget *sidebarTree, QFrame *sidebarFrame, const ThemeColors &c)
{
    QPalette appPalette = QApplication::palette();
    setThemePalette(appPalette, c);
    appPalette.setBrush(QPalette::All, QPalette::ToolTipBase, QBrush(QColor(c.card)));
    appPalette.setBrush(QPalette::All, QPalette::ToolTipText, QBrush(QColor(c.text)));
    QApplication::setPalette(appPalette);

    if (window)
        setSheet(window, mainWindowRules(c));

    if (sidebarTree) {
        // Stored before the new sheet is set, so the next theme starts from the designed sheet and
        // not from this one.
        rememberOriginalStyle(sidebarTree);
        setSheet(sidebarTree, ownSheetWithRules(rememberedStyle(sidebarTree), sidebarTreeRules(c)));
    }
    if (sidebarFrame) {
        rememberOriginalStyle(sidebarFrame);
        setSheet(sidebarFrame, ownSheetWithRules(rememberedStyle(sidebarFrame), sidebarFrameRules(c)));
    }
}

// Themes the window first and then page after page: judge the scroll bars, mark them, set the
// page's sheet, then theme each widget inside. With a null stack it stops after the window. It can
// be called again with the same theme, in which case the sheets that already match are not set
// again.
void applyApplicationThemeTo(QMainWindow *window, QTreeWidget *sidebarTree, QFrame *sidebarFrame,
                             QStackedWidget *stack, const QString &themeName, const QString &accentColor)
{
    const ThemeColors c = themeColors(themeName, accentColor);
    // Has to be read before applyWindowTheme(), after which the sheets would match for any window.
    const bool windowSheetInPlace = window && window->styleSheet() == mainWindowRules(c);
    applyWindowTheme(window, sidebarTree, sidebarFrame, c);

    if (!stack)
        return;
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *page = stack->widget(i);
        if (!page)
            continue;
        // The window's sheet is set before its pages are built, so the first
        // call does not restyle every page through it; a page that the page
        // sheet below will not restyle (nothing in it polished yet) is
        // restyled here as the window's sheet would have done.
        if (windowSheetInPlace && !hasPolishedWidget(page))
            restyleAsNewWindowSheet(page);
        // Needed before the bars are judged, since that reads the page's remembered sheet, and
        // before the page's sheet is replaced.
        rememberOriginalStyle(page);
        // Hundreds of scroll bars with a sheet each cost megabytes; their
        // rules stand once in the page's sheet wherever they look the same
        // there. A scroll bar is marked before the sheet is set, which
        // restyles it; one found while the sheet stays as it is keeps its own.
        const QList<QScrollBar *> bars = page->findChildren<QScrollBar *>();
        // The bars that may share the page's rules. The others get a sheet of their own when the
        // children are themed below.
        QList<QScrollBar *> onPage;
        for (QScrollBar *bar : bars) {
            if (scrollBarMayTakePageRules(bar, page, c))
                onPage << bar;
        }
        QString rules = pageRules(c);
        // Added for the sake of marked bars alone; a page without any keeps the shorter sheet.
        if (!onPage.isEmpty())
            rules += QLatin1Char('\n') + pageScrollBarRules(c);
        const QString sheet = ownSheetWithRules(rememberedStyle(page), rules);
        // Worked out before the marks are set, because it decides who restyles the bars: a changed
        // sheet does so by itself, an unchanged one leaves it to restyleMarkedScrollBar().
        const bool sheetChanges = page->styleSheet() != sheet;
        QList<QScrollBar *> markedLate;
        for (QScrollBar *bar : bars) {
            const bool marked = onPage.contains(bar);
            // Writes the mark just where it changes. A bar that loses its mark needs no place in
            // the list, as themeWidget() gives it its own sheet afterwards.
            if (marked != takesPageScrollBarRules(bar)) {
                bar->setProperty(kPageBarProperty, marked);
                if (marked && !sheetChanges)
                    markedLate << bar;
            }
        }
        setSheet(page, sheet);
        // Scroll bars made while the sheet was set (a combo makes its list
        // then) are marked now, and restyled like those marked while the
        // sheet stayed as it was.
        if (!onPage.isEmpty()) {
            // Searched again because the first list is a snapshot from before the sheet was set.
            // This is skipped when no bar was marked, since the page's sheet then holds no rules
            // for marked bars.
            const QList<QScrollBar *> after = page->findChildren<QScrollBar *>();
            for (QScrollBar *bar : after) {
                if (!bars.contains(bar) && scrollBarMayTakePageRules(bar, page, c)) {
                    bar->setProperty(kPageBarProperty, true);
                    markedLate << bar;
                }
            }
        }
        for (QScrollBar *bar : std::as_const(markedLate))
            restyleMarkedScrollBar(bar);
        // A fresh list once more, so widgets made while the sheets were set are themed too. The
        // page itself is not in it and keeps the sheet set above.
        const QList<QWidget *> children = page->findChildren<QWidget *>();
        for (QWidget *child : children)
            themeWidget(child, c);
    }

    // update() just queues a repaint, so the pages are drawn once control is back in the event
    // loop, not one by one here.
    stack->update();
    for (int i = 0; i < stack->count(); ++i) {
        if (QWidget *page = stack->widget(i))
            page->update();
    }
}
