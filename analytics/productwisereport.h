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
// gross revenue, split into GST and non-GST. Read each time it is shown or
// refreshed, from the rows the file keeps a page at a time as the list is
// scrolled (or the whole summary on a file that keeps none).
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
    // The last read: its cards, and its rows where the file keeps none.
    ProductSalesSummary m_summary;
    bool m_kept = false; // the rows are the file's kept rows

};

#endif // PRODUCTWISEREPORT_H
