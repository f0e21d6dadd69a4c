/*
 * Builds the scrolling frame of a page and hands back the layout to which the caller adds its
 * cards from top to bottom.
 */
#include "pagewidgets.h"

#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout *buildScrollPage(QWidget *page, const QString &scrollAreaName, const QMargins &margins, int spacing)
{
    auto *root = new QVBoxLayout(page);
    root->setObjectName(QStringLiteral("rootLayout"));
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(scrollAreaName);
    // Lets the content follow the width of the view instead of keeping its own size.
    scroll->setWidgetResizable(true);
    root->addWidget(scroll);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("scrollContent"));
    // The scroll area takes ownership of the content widget here.
    scroll->setWidget(content);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("contentLayout"));
    contentLayout->setSpacing(spacing);
    contentLayout->setContentsMargins(margins);
    return contentLayout;
}
