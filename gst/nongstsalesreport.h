#ifndef NONGSTSALESREPORT_H
#define NONGSTSALESREPORT_H

#include "gst/registerfilter.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
struct NonGstSalesSheet;

// The non-GST cash memos ("MEMO-") of a date range, of every customer or of
// one, with their items and quantities, three cards above; a memo's lines on
// a double click; printed, as PDF and as .xls. Only reads.
class NonGstSalesReport : public QWidget
{
    Q_OBJECT

public:
    explicit NonGstSalesReport(QWidget *parent = nullptr);
    ~NonGstSalesReport() override;

    // What the document takes from the page's widgets.
    NonGstSalesSheet sheet() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnFetchReport_clicked();
    void showMemoItemsDetails(int row, int column);
    void printReport();
    void exportPdf();
    void exportExcel();

private:
    void buildUi();
    void setupTable();
    void resetSummaryCards();
    void loadCustomerFilter();
    void showMemoItemsDialog(const QString &memoNo);
    QString buildReportHtml() const;

    RegisterFilter m_filter; // dates, customer, filter text, Refresh
    QLabel *m_lblMemoCount = nullptr;
    QLabel *m_lblItemCount = nullptr;
    QLabel *m_txtGrossGrand = nullptr;
    QTableWidget *m_tableReport = nullptr;
};

#endif // NONGSTSALESREPORT_H
