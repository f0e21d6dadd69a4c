#ifndef PRODUCTWISEREPORT_H
#define PRODUCTWISEREPORT_H

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Every saved sales line summed per product: quantity, taxable value, tax and
// gross revenue, split into GST and non-GST.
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

private:
    void buildUi();
    void setupTable();

    QComboBox *cmbTaxScope = nullptr;
    QPushButton *btnLoadReport = nullptr;
    QLabel *lblGstRevenue = nullptr;
    QLabel *lblNonGstRevenue = nullptr;
    QTableWidget *tableProductSales = nullptr;
};

#endif // PRODUCTWISEREPORT_H
