#ifndef FINANCIALREPORTS_H
#define FINANCIALREPORTS_H

#include <QWidget>

class FittedTableView;
class PeriodHeadsModel;
class QDateEdit;
class QLabel;

// The period statement: for the chosen dates, business payments, office
// expenses and released salaries as debits against GST sales revenue.
class FinancialReports : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialReports(QWidget *parent = nullptr);
    ~FinancialReports() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void generateFinancialStatement();

private:
    void buildUi();
    void setupTable();
    void updateSummaryCards(double revenue, double expenses, double net, int count);

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLabel *m_periodValue = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_revenue = nullptr;
    QLabel *m_expenses = nullptr;
    QLabel *m_net = nullptr;
    QLabel *m_count = nullptr;
    FittedTableView *m_table = nullptr;
    PeriodHeadsModel *m_model = nullptr;
};

#endif // FINANCIALREPORTS_H
