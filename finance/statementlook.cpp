/*
 * Builds the style rules that statement pages have in common. A page calls statementPageStyle with
 * its object names, then may pass the result to addStatementButtons, which extends that same style
 * and returns it for further chaining. Rules match widgets by object name, so a name that differs
 * from the widget's leaves it unstyled.
 */
#include "statementlook.h"

namespace {

// The state is added to every name because a selector list does not share it: names a and b with
// ":hover" give "QPushButton#a:hover, QPushButton#b:hover".
QString selectors(const QStringList &buttonNames, const QString &state)
{
    QStringList out;
    for (const QString &name : buttonNames)
        out << QStringLiteral("QPushButton#") + name + state;
    return out.join(QStringLiteral(", "));
}

} // namespace

PageStyle statementPageStyle(const QString &pageName, const QStringList &cardNames,
                             const QStringList &mutedLabelNames)
{
    PageStyle style;
    style.rule(QStringLiteral("QWidget#") + pageName,
               QStringLiteral("background: #f5f7fb; color: #172033; font-family: \"Segoe UI\";"))
        .cards(cardNames, CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e5eaf2"), 14})
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 800, QStringLiteral("#102a43")})
        .labels(mutedLabelNames, TextLook{0, 0, QStringLiteral("#667085")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background: #eef4ff; color: #175cd3; font-weight: 700; border-radius: 10px; "
                             "padding: 6px 12px;"));
    return style;
}

PageStyle &addStatementButtons(PageStyle &style, const QStringList &buttonNames)
{
    return style
        .rule(selectors(buttonNames, QString()),
              QStringLiteral("background: #2563eb; color: #ffffff; font-weight: 700; border-radius: 9px; "
                             "padding: 8px 14px;"))
        .rule(selectors(buttonNames, QStringLiteral(":hover")), QStringLiteral("background: #1d4ed8;"));
}
