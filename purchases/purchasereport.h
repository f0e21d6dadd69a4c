/*
 * Declares a page widget with its filter inputs, three buttons, total labels and result table as
 * pointer members, and private slots for the button clicks and for a table cell given by row and
 * column; the Qt classes are only forward declared, which is enough for pointers.
 */
#ifndef PURCHASEREPORT_H
#define PURCHASEREPORT_H

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// The purchase register: bills of a period for all suppliers or one, with
// their GST split and totals; bill items on demand and CSV export.
class PurchaseReport : public QWidget
{
    Q_OBJECT

public:
    explicit PurchaseReport(QWidget *parent = nullptr);
    ~PurchaseReport() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnFetchReport_clicked();
    void on_btnExport_clicked();
    void showBillItemsDetails(int row, int column);
    void on_btnViewDetails_clicked();

private:
    void buildForm();
    void setupTable();
    void loadSupplierFilter();
    void openBillItemsDialog(const QString &billNo);
    void resetFigures();

    // False in every new widget; it belongs to the instance, so a second report starts with its
    // own.
    bool initialLoadDone = false;

    // These are null until assigned, so no method may use them before the widgets exist.
    QDateEdit *dateFrom = nullptr;
    QDateEdit *dateTo = nullptr;
    QComboBox *cmbSuppFilter = nullptr;
    QPushButton *btnFetchReport = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnViewDetails = nullptr;
    QLabel *lblFilterSummary = nullptr;
    QLabel *lblBillCount = nullptr;
    QLabel *txtTotalTaxable = nullptr;
    QLabel *txtTotalCGST = nullptr;
    QLabel *txtTotalSGST = nullptr;
    QLabel *txtTotalIGST = nullptr;
    QLabel *txtTotalTax = nullptr;
    QLabel *txtGrossGrand = nullptr;
    QTableWidget *tableReport = nullptr;
};

#endif // PURCHASEREPORT_H
