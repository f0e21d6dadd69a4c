#include "cashflow.h"

#include "app/placeholderpage.h"

CashFlow::CashFlow(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Cash Flow Statement"));
}

CashFlow::~CashFlow() = default;
