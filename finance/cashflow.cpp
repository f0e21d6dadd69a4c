#include "cashflow.h"

#include "core/placeholderpage.h"

CashFlow::CashFlow(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Cash Flow Statement"));
}

CashFlow::~CashFlow() = default;
