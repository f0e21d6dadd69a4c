#ifndef OUTSTANDINGREPORT_H
#define OUTSTANDINGREPORT_H

#include <QPoint>
#include <QWidget>

class OutstandingRowsModel;

namespace Ui {
class OutstandingReport;
}

// Every customer who owes money and every supplier the shop owes, with the
// two totals, the net position and the counts. Reads the stored running
// balances each time it is shown; writes nothing.
class OutstandingReport : public QWidget
{
    Q_OBJECT

public:
    explicit OutstandingReport(QWidget *parent = nullptr);
    ~OutstandingReport() override;

public slots:
    void loadOutstandingBalances();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setupTable();
    // The lists' first rows enough for them to be scrolled so far.
    void loadBalances(int customersScrolledTo, int suppliersScrolledTo);
    // The totals in paise.
    void updateSummaryCards(qint64 totalReceivables, qint64 totalPayables, int customerCount, int supplierCount);

    Ui::OutstandingReport *ui;
    OutstandingRowsModel *m_customers = nullptr;
    OutstandingRowsModel *m_suppliers = nullptr;
    // Where the lists were scrolled when the page was left.
    QPoint m_customersHiddenAt;
    QPoint m_suppliersHiddenAt;
};

#endif // OUTSTANDINGREPORT_H
