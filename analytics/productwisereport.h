#ifndef PRODUCTWISEREPORT_H
#define PRODUCTWISEREPORT_H

#include "analytics/productsales.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class ProductRowsModel;

// Every saved sales line summed per product: quantity, taxable value, tax and
// gross revenue, split into GST and non-GST. Read from the lines each time it
// is shown or refreshed; the list holds every row and sorts them itself.
class ProductWiseReport : public QWidget
{
    Q_OBJECT

public:
    explicit ProductWiseReport(QWidget *parent = nullptr);
    ~ProductWiseReport() override;

public slots:
    void fetchProductWiseSalesLog();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildUi();
    void setupTable();
    // Lists the rows in the current scope, in the header's order.
    void showGroups();

    QComboBox *cmbTaxScope = nullptr;
    QPushButton *btnLoadReport = nullptr;
    QLabel *lblGstRevenue = nullptr;
    QLabel *lblNonGstRevenue = nullptr;
    QTableView *tableProductSales = nullptr;
    ProductRowsModel *m_model = nullptr;
    // The last read: its rows and cards, which a change of scope picks from.
    ProductSalesSummary m_summary;
};

#endif // PRODUCTWISEREPORT_H
