#ifndef STOCKSTATUSREPORT_H
#define STOCKSTATUSREPORT_H

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class StockStatusModel;

// The active GST products with stock, unit, buy rate and valuation, marked out
// of stock, low or available; filtered by stock.
class StockStatusReport : public QWidget
{
    Q_OBJECT

public:
    explicit StockStatusReport(QWidget *parent = nullptr);
    ~StockStatusReport() override;

public slots:
    void loadStockStatusStatement();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildUi();
    void setupTable();

    QComboBox *cmbStockFilter = nullptr;
    QLabel *lblCurrentFilter = nullptr;
    QPushButton *btnRefresh = nullptr;
    QLabel *lblTotalUniqueProducts = nullptr;
    QLabel *lblTotalStockValuation = nullptr;
    QTableView *tableStock = nullptr;
    StockStatusModel *m_model = nullptr;
};

#endif // STOCKSTATUSREPORT_H
