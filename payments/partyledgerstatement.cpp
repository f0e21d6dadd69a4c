#include "partyledgerstatement.h"

#include "core/placeholderpage.h"

PartyLedgerStatement::PartyLedgerStatement(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Party Ledger Statement"));
}

PartyLedgerStatement::~PartyLedgerStatement() = default;
