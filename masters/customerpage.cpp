#include "customerpage.h"

#include "app/placeholderpage.h"

CustomerPage::CustomerPage(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Customers"));
}

CustomerPage::~CustomerPage() = default;
