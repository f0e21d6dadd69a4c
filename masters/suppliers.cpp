#include "suppliers.h"

#include "app/placeholderpage.h"

Suppliers::Suppliers(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Suppliers"));
}

Suppliers::~Suppliers() = default;
