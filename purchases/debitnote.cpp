#include "debitnote.h"

#include "app/placeholderpage.h"

DebitNote::DebitNote(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Purchase Return (Debit Note)"));
}

DebitNote::~DebitNote() = default;
