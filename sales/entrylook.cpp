#include "entrylook.h"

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
