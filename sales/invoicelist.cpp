#include "invoicelist.h"

#include "app/placeholderpage.h"

InvoiceList::InvoiceList(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Print / View Invoices"));
}

InvoiceList::~InvoiceList() = default;
