#include "partyledgerstatement.h"

#include "app/placeholderpage.h"

PartyLedgerStatement::PartyLedgerStatement(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Party Ledger Statement"));
}

PartyLedgerStatement::~PartyLedgerStatement() = default;
