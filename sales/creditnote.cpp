#include "creditnote.h"

#include "app/placeholderpage.h"

CreditNote::CreditNote(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Sales Return (Credit Note)"));
}

CreditNote::~CreditNote() = default;
