/*
 * Declares a page widget that picks a financial year in a combo box, shows the suppliers in a
 * table with summary labels, and opens one supplier's passbook from a row.
 */
#ifndef SUPPLIERPURCHASELOG_H
#define SUPPLIERPURCHASELOG_H

#include <QDate>
#include <QWidget>

// Forward declarations are enough while this header uses these types only through pointers and
// references; code that calls their members must include the full headers.
class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
class SupplierLogModel;

// Suppliers' purchases, payments and outstanding for one financial year; a
// double-click opens the supplier's passbook over the whole history.
class SupplierPurchaseLog : public QWidget
{
    Q_OBJECT

public:
    explicit SupplierPurchaseLog(QWidget *parent = nullptr);
    ~SupplierPurchaseLog() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void compileSupplierLogs();
    void onSupplierDoubleClicked(const QModelIndex &index);

private:
    void buildForm();
    void setupTable();
    void loadFinancialYears();
    QDate financialYearStart() const;
    QDate financialYearEnd() const;
    void setStatusMessage(const QString &text, bool isError);
    void openSupplierPassbook(int supplierId, const QString &supplierName);

    // These pointers are null until assigned, so slots and helpers that use them must run after
    // the widgets exist.
    QComboBox *cmbYearScope = nullptr;
    QPushButton *btnRefreshLogs = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblTotalVendors = nullptr;
    QLabel *lblPurchaseVolume = nullptr;
    QLabel *lblPaidAmount = nullptr;
    QLabel *lblOutstanding = nullptr;
    QTableView *tableSupplierLogs = nullptr;
    SupplierLogModel *m_model = nullptr;
};

#endif // SUPPLIERPURCHASELOG_H
