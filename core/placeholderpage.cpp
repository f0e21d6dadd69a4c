/*
 * Fills a bare page widget with a title label and a fixed notice, stacked at its top.
 */
#include "placeholderpage.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void buildPlaceholderPage(QWidget *page, const QString &title)
{
    // The page's sheet reaches its child labels too; their own sheets set no family, so this font
    // still applies to them.
    page->setStyleSheet(QStringLiteral("QWidget { font-family: 'Segoe UI'; }"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);

    auto *titleLabel = new QLabel(title, page);
    titleLabel->setObjectName(QStringLiteral("lblPlaceholderTitle"));
    titleLabel->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 800; color: #172033;"));

    auto *notice = new QLabel(QStringLiteral("This page is being built."), page);
    notice->setObjectName(QStringLiteral("lblPlaceholderNotice"));
    notice->setStyleSheet(QStringLiteral("color: #64748b;"));

    layout->addWidget(titleLabel);
    layout->addWidget(notice);
    // The stretch takes the spare height, keeping both labels at the top.
    layout->addStretch(1);
}
