#ifndef GSTSALESREPORT_H
#define GSTSALESREPORT_H

#include "gst/registerfilter.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
struct GstSalesSheet;

// The GST invoices ("INV-") of a date range, of every customer or of one,
// with taxable value, the GST in CGST and SGST halves, and the grand total,
// six cards above; printed, as PDF and as an .xls table. Only reads.
class GstSalesReport : public QWidget
{
    Q_OBJECT

public:
    explicit GstSalesReport(QWidget *parent = nullptr);
    ~GstSalesReport() override;

    // What the documents take from the page's widgets.
    GstSalesSheet sheet() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnFetchReport_clicked();
    void printReport();
    void exportPdf();
    void exportExcel();

private:
    void buildUi();
    void setupTable();
    void buildExportActionBar();
    void loadCustomerFilter();
    void resetSummaryCards();
    int selectedCustomerId() const;

    bool initialLoadDone = false;
    RegisterFilter m_filter; // dates, customer, filter text, Refresh
    QLabel *m_lblInvoiceCount = nullptr;
    QLabel *m_txtTotalSub = nullptr;
    QLabel *m_txtTotalCGST = nullptr;
    QLabel *m_txtTotalSGST = nullptr;
    QLabel *m_txtTotalIGST = nullptr;
    QLabel *m_txtGrossGrand = nullptr;
    QLabel *m_tableSubtitle = nullptr;
    QTableWidget *m_tableReport = nullptr;
};

#endif // GSTSALESREPORT_H
