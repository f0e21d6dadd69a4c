#include "themepage.h"

#include "app/placeholderpage.h"

ThemePage::ThemePage(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Theme Settings"));
}

ThemePage::~ThemePage() = default;
