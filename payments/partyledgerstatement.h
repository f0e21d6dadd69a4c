#ifndef PARTYLEDGERSTATEMENT_H
#define PARTYLEDGERSTATEMENT_H

#include <QWidget>

class PartyLedgerStatement : public QWidget
{
    Q_OBJECT

public:
    explicit PartyLedgerStatement(QWidget *parent = nullptr);
    ~PartyLedgerStatement() override;
};

#endif // PARTYLEDGERSTATEMENT_H
