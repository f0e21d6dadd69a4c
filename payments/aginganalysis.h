#ifndef AGINGANALYSIS_H
#define AGINGANALYSIS_H

#include <QPoint>
#include <QWidget>

class AgingRowsModel;

namespace Ui {
class AgingAnalysis;
}

// Receivables aging: each customer's due split by the age of its unpaid
// credit sales, the four cards, the customer to chase first and a sortable
// register. Recomputed on every show and on Refresh; writes nothing.
class AgingAnalysis : public QWidget
{
    Q_OBJECT

public:
    explicit AgingAnalysis(QWidget *parent = nullptr);
    ~AgingAnalysis() override;

public slots:
    void loadAgingReport();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setupTable();
    void showFailure(const QString &status);

    Ui::AgingAnalysis *ui;
    AgingRowsModel *m_rows = nullptr;
    QPoint m_hiddenAt; // where the list was scrolled when the page was left
};

#endif // AGINGANALYSIS_H
