#ifndef PRODUCTWISEREPORT_H
#define PRODUCTWISEREPORT_H

#include "analytics/productsales.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class ReportTableModel;

// Every saved sales line summed per product: quantity, taxable value, tax and
// gross revenue, split into GST and non-GST. Read each time it is shown or
// refreshed; the filter picks from the rows last read.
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
    // Lists the groups of the summary last read under the current filter.
    void showGroups();

    QComboBox *cmbTaxScope = nullptr;
    QPushButton *btnLoadReport = nullptr;
    QLabel *lblGstRevenue = nullptr;
    QLabel *lblNonGstRevenue = nullptr;
    QTableView *tableProductSales = nullptr;
    ReportTableModel *m_model = nullptr;
    ProductSalesSummary m_summary;
};

#endif // PRODUCTWISEREPORT_H
