#ifndef PURCHASEENTRY_H
#define PURCHASEENTRY_H

#include "masters/productrecords.h"
#include "purchases/purchaseposting.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ReadWhenReached;

// Purchase bill entry: supplier, bill number and date, payment method and a
// cart of products; saving posts the bill as a purchase voucher.
class PurchaseEntry : public QWidget
{
    Q_OBJECT

public:
    explicit PurchaseEntry(QWidget *parent = nullptr);
    ~PurchaseEntry() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void on_btnAddProduct_clicked();
    void on_btnSubmit_clicked();
    void on_cmbSupplier_currentIndexChanged(int index);
    void on_cmbProduct_currentIndexChanged(int index);
    void removeCartItem();
    void calculateTotals();

private:
    void buildForm();
    void showPlaceholders();
    void loadSuppliers();
    void loadProducts();
    void updateSupplierBalance();
    void updateAddButtonState();
    void updateSubmitButtonState();
    void styleTotalFields();
    void setupTable();
    QString generateVoucherNumber();
    int selectedSupplierId() const;
    int selectedProductId() const;
    QList<PurchaseCartLine> cartLines() const;
    void resetEntryFields();

    // The cart as typed lines; the table only shows them.
    QList<PurchaseCartLine> m_cart;
    EntryProduct m_picked; // the product picked, read once
    // The pickers read the book's suppliers and products when reached for.
    ReadWhenReached *m_suppliersReach = nullptr;
    ReadWhenReached *m_productsReach = nullptr;

    QLineEdit *txtInvoiceNo = nullptr;
    QDateEdit *datePurchase = nullptr;
    QComboBox *cmbSupplier = nullptr;
    QComboBox *cmbPayMethod = nullptr;
    QLabel *lblSupplierBalance = nullptr;
    QComboBox *cmbProduct = nullptr;
    QLineEdit *txtBrand = nullptr;
    QLineEdit *txtCategory = nullptr;
    QLineEdit *txtHsnCode = nullptr;
    QLineEdit *txtQty = nullptr;
    QLineEdit *txtRate = nullptr;
    QComboBox *cmbGstType = nullptr;
    QPushButton *btnAddProduct = nullptr;
    QTableWidget *tableCart = nullptr;
    QLineEdit *txtSubTotal = nullptr;
    QLineEdit *txtCGST = nullptr;
    QLineEdit *txtSGST = nullptr;
    QLineEdit *txtIGST = nullptr;
    QLineEdit *txtGrand = nullptr;
    QPushButton *btnSubmit = nullptr;
};

#endif // PURCHASEENTRY_H
