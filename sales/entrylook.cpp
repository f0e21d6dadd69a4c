/*
 * Gives entry pages their thin scroll bars and works out how wide a form's fields are when its
 * window is at its narrowest. The width is found by subtraction: window margins, scroll frame and
 * bar, the margins of the layouts around the form, then the label column. A result of 0 means the
 * layout does not fit this reckoning or leaves no room.
 */
#include "entrylook.h"

#include <QFormLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

PageStyle &addThinScrollBars(PageStyle &style, const QString &trackBackground)
{
    return style
        .rule(QStringLiteral("QScrollBar:vertical, QScrollBar:horizontal"),
              QStringLiteral("background:%1; width:9px; height:9px; margin:0;").arg(trackBackground))
        .rule(QStringLiteral("QScrollBar::handle:vertical, QScrollBar::handle:horizontal"),
              QStringLiteral("background:#cbd5e1; border-radius:4px;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover"),
              QStringLiteral("background:#94a3b8;"))
        .rule(QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line"), QStringLiteral("width:0; height:0;"));
}

int formFieldLeastWidth(QWidget *window, const QScrollArea *scroll, const QFormLayout *form)
{
    if (!window->layout() || !scroll->widget() || !scroll->widgetResizable()
        || form->fieldGrowthPolicy() != QFormLayout::AllNonFixedFieldsGrow
        || form->rowWrapPolicy() != QFormLayout::DontWrapRows || form->horizontalSpacing() < 0)
        return 0;
    // The sheet's fonts, paddings and scroll bar are those of the first show.
    window->ensurePolished();
    const auto across = [](const QLayout *layout) {
        const QMargins m = layout->contentsMargins();
        return m.left() + m.right();
    };
    int width = window->minimumWidth() - across(window->layout()) - 2 * scroll->frameWidth();
    // Counted as shown: it takes from the width when the form is too tall.
    if (scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width -= scroll->verticalScrollBar()->sizeHint().width();
    // Climbs from the form to the scroll widget, taking off the side margins of each layout
    // passed. A widget in between gives 0, and so does a form outside the scroll area.
    const QObject *o = form;
    for (; o && o != scroll->widget(); o = o->parent()) {
        const auto *layout = qobject_cast<const QLayout *>(o);
        if (!layout)
            return 0;
        width -= across(layout);
    }
    if (!o)
        return 0;
    int labels = 0;
    for (int row = 0; row < form->rowCount(); ++row) {
        if (const QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole))
            labels = std::max(labels, label->sizeHint().width());
    }
    // With a minimum width of 420, a 1 pixel frame, a 9 pixel bar, form margins of 20 a side,
    // labels of 110 and a spacing of 10, the fields get 420 - 2 - 9 - 40 - 110 - 10 = 249.
    return std::max(0, width - labels - form->horizontalSpacing());
}
