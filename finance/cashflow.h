#ifndef CASHFLOW_H
#define CASHFLOW_H

#include <QWidget>

class CashFlowModel;
struct CashFlowSummary;
class QComboBox;
class QLabel;
class QProgressBar;
class QTableView;

// Every non-credit money movement of the book in one register, newest
// first, with a cash or bank filter, and the cash and bank cards over all of
// them whatever the filter.
class CashFlow : public QWidget
{
    Q_OBJECT

public:
    explicit CashFlow(QWidget *parent = nullptr);
    ~CashFlow() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void loadCashFlowStatement();

private:
    void buildUi();
    void setupTable();
    void updateSummary(const CashFlowSummary &s);

    QComboBox *m_filter = nullptr;
    QLabel *m_ledgerStatus = nullptr;
    QLabel *m_ledgerCount = nullptr;
    QLabel *m_cashBalance = nullptr;
    QLabel *m_cashPaid = nullptr;
    QLabel *m_bankBalance = nullptr;
    QLabel *m_bankPaid = nullptr;
    QLabel *m_netBalance = nullptr;
    QLabel *m_netStatus = nullptr;
    QLabel *m_outflowBalance = nullptr;
    QLabel *m_inflowAmount = nullptr;
    QLabel *m_outflowAmount = nullptr;
    QLabel *m_netFlowAmount = nullptr;
    QLabel *m_periodValue = nullptr;
    QProgressBar *m_inflowBar = nullptr;
    QProgressBar *m_outflowBar = nullptr;
    QTableView *m_table = nullptr;
    CashFlowModel *m_model = nullptr;
};

#endif // CASHFLOW_H
