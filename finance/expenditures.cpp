#include "expenditures.h"

#include "core/placeholderpage.h"

Expenditures::Expenditures(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Expenditures / Expenses"));
}

Expenditures::~Expenditures() = default;
