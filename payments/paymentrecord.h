#ifndef PAYMENTRECORD_H
#define PAYMENTRECORD_H

#include "payments/paymentposting.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class PaymentLogbookModel;

// Receipts and payments: records a supplier payment, a customer receipt or an
// office expense, shows the selected party's due, and lists and exports the
// transaction logbook with its four summary cards.
class PaymentRecord : public QWidget
{
    Q_OBJECT

public:
    explicit PaymentRecord(QWidget *parent = nullptr);
    ~PaymentRecord() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onPaymentTypeChanged();
    void onPartySelectionChanged(int index);
    void saveTransaction();
    void loadPaymentLogbook();

private:
    void buildForm();
    void setupTable();
    // The four cards; gives the number of logbook rows.
    qint64 updateLogbookSummary();
    void exportCsv();
    void showBalanceCard(const PaymentBalanceCard &card);
    void showPostedParty(PaymentType type, int index);
    PaymentType currentType() const;

    // Each list position's party, with the id and clean name a posting stores.
    QList<PaymentParty> m_parties;

    QComboBox *cmbPaymentType = nullptr;
    QComboBox *cmbPartyOrExpense = nullptr;
    QComboBox *cmbPaymentMode = nullptr;
    QDateEdit *datePayment = nullptr;
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtRemarks = nullptr;
    QPushButton *btnSavePayment = nullptr;
    QLabel *lblTitleOut = nullptr;
    QLabel *lblOutstandingBal = nullptr;
    QLabel *lblTotalPaidHistory = nullptr;
    QLabel *lblTotalOutward = nullptr;
    QLabel *lblSupplierPaid = nullptr;
    QLabel *lblCustomerReceived = nullptr;
    QLabel *lblTransactionCount = nullptr;
    QLabel *lblTableHint = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnExport = nullptr;
    QTableView *tablePayments = nullptr;
    PaymentLogbookModel *m_logbook = nullptr;
};

#endif // PAYMENTRECORD_H
