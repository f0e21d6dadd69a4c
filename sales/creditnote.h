#ifndef CREDITNOTE_H
#define CREDITNOTE_H

#include "sales/creditnoteposting.h"

#include <QList>
#include <QWidget>

class QAbstractItemModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class ReadWhenReached;

// Sales returns: the customer, the invoice the return refers to, a return
// list of GST products and the credit it gives; "Save Credit Note" posts it.
class CreditNote : public QWidget
{
    Q_OBJECT

public:
    explicit CreditNote(QWidget *parent = nullptr);
    ~CreditNote() override;

public slots:
    void onCustomerSelected(int index);
    void onProductSelected(int index);
    void on_btnAddProduct_clicked();
    void removeCartItem();
    void calculateTotals();
    void saveCreditNoteVoucher();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildUi();
    void setupTable();
    void showPlaceholders();
    void loadCustomerList();
    void clearInvoiceList();
    void loadProductList();
    // No names: an empty list.
    void setProductCompleter(QAbstractItemModel *names);
    void loadCustomerInvoices(int customerId);
    void clearProductFields();
    // False, with the reason shown, when the line is too large for a note.
    bool acceptReturnLine(const CreditNoteLine &line);
    QList<CreditNoteLine> returnLines() const;

    // The return list as typed lines; the table only shows them.
    QList<CreditNoteLine> m_lines;
    // The pickers read the book's customers and products when reached for.
    ReadWhenReached *m_customersReach = nullptr;
    ReadWhenReached *m_productsReach = nullptr;

    QComboBox *cmbCustomerList = nullptr;
    QComboBox *cmbInvoiceNo = nullptr;
    QDateEdit *dateCreditNote = nullptr;
    QComboBox *cmbProduct = nullptr;
    QLineEdit *txtHsn = nullptr;
    QLineEdit *txtQty = nullptr;
    QLineEdit *txtRate = nullptr;
    QComboBox *cmbGstType = nullptr;
    QPushButton *btnAddProduct = nullptr;
    QTableWidget *tableCart = nullptr;
    QTextEdit *txtRemarks = nullptr;
    QLabel *lblTaxableDisplay = nullptr;
    QLabel *lblGstDisplay = nullptr;
    QLabel *lblTotalCreditAmount = nullptr;
    QPushButton *btnSaveCreditNote = nullptr;
};

#endif // CREDITNOTE_H
