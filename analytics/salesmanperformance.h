#ifndef SALESMANPERFORMANCE_H
#define SALESMANPERFORMANCE_H

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// One month of the current year per sales executive: sales against the
// monthly target, 3 % commission, the star of the month and the pay-out.
class SalesmanPerformance : public QWidget
{
    Q_OBJECT

public:
    explicit SalesmanPerformance(QWidget *parent = nullptr);
    ~SalesmanPerformance() override;

public slots:
    void auditExecutivePerformance();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void setupTable();

    QComboBox *cmbMonth = nullptr;
    QPushButton *btnCalculate = nullptr;
    QLabel *lblBestExecutive = nullptr;
    QLabel *lblTotalCommissionOut = nullptr;
    QTableWidget *tablePerformance = nullptr;
};

#endif // SALESMANPERFORMANCE_H
