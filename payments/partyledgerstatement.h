#ifndef PARTYLEDGERSTATEMENT_H
#define PARTYLEDGERSTATEMENT_H

#include "payments/partyledger.h"

#include <QDate>
#include <QWidget>

class PartyLedgerTableModel;
class PickerWidth;

namespace Ui {
class PartyLedgerStatement;
}

// The party ledger statement: pick a customer or supplier, see its card,
// fetch a period's ledger with its running balance, and open a WhatsApp
// reminder of the balance on the card. The ledger itself is built by
// buildPartyLedger; the slots are reached by the form's connection by name.
class PartyLedgerStatement : public QWidget
{
    Q_OBJECT

public:
    explicit PartyLedgerStatement(QWidget *parent = nullptr);
    ~PartyLedgerStatement() override;

    // "cust", "supp" or empty, from the selected party key.
    QString selectedPartyKind() const;
    // The id of the selected party key; 0 for a key without a valid number,
    // -1 for the placeholder.
    int selectedPartyId() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void on_cmbParty_currentIndexChanged(int index);
    void on_btnFetchLedger_clicked();
    void on_btnSendWhatsAppReminder_clicked();

private:
    void setupTable();
    void loadParties();
    void updatePartyHeader();
    void clearLedgerSummary();
    void updateLedgerSummary(const PartyLedger &ledger);
    PartyLedger readLedger(LedgerParty party, int id, const QDate &from, const QDate &to);

    Ui::PartyLedgerStatement *ui;
    PartyLedgerTableModel *m_ledgerModel = nullptr;
    PickerWidth *m_pickerWidth = nullptr;
    // The book's mark when the party list was last read whole; empty: read
    // it at the next show.
    QString m_partiesMark;
};

#endif // PARTYLEDGERSTATEMENT_H
