#ifndef BALANCESHEET_H
#define BALANCESHEET_H

#include <QWidget>

class QLabel;
class QTableWidget;

// The financial position over every record: cash and bank, stock and
// debtors against creditors, outstanding salary, the net profit and the
// owner's capital that balances the sheet.
class BalanceSheet : public QWidget
{
    Q_OBJECT

public:
    explicit BalanceSheet(QWidget *parent = nullptr);
    ~BalanceSheet() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void generateReport();

private:
    void buildUi();
    void setupTable();
    void addStatementRow(QTableWidget *table, const QString &label, double amount, bool total);

    QLabel *m_status = nullptr;
    QLabel *m_period = nullptr;
    QLabel *m_cash = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_debtors = nullptr;
    QLabel *m_creditors = nullptr;
    QLabel *m_salary = nullptr;
    QLabel *m_profit = nullptr;
    QLabel *m_assets = nullptr;
    QLabel *m_liabilities = nullptr;
    QTableWidget *m_assetsTable = nullptr;
    QTableWidget *m_liabilitiesTable = nullptr;
};

#endif // BALANCESHEET_H
