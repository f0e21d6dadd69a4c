#ifndef DEBITNOTE_H
#define DEBITNOTE_H

#include <QMap>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Purchase return: a debit note against one bill of one supplier, lowering
// the supplier's balance by the returned value plus GST. Stock is not changed.
class DebitNote : public QWidget
{
    Q_OBJECT

public:
    explicit DebitNote(QWidget *parent = nullptr);
    ~DebitNote() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void populateSupplierDropdown();
    void onSupplierSelected(int index);
    void onBillSelected(int index);
    void updateCalculations();
    void saveDebitNoteVoucher();

private:
    void buildForm();
    bool ensureTables();
    // The suppliers read into the list; false (the list left empty, the
    // failure logged) when they cannot be read.
    bool readSupplierList();
    void loadSupplierBalance(int supplierId);
    double parseGstRate(const QString &text) const;
    void clearDebitNoteForm();
    int currentSupplierId() const;
    double enteredAmount(bool *ok = nullptr) const;

    QMap<int, int> supplierIdByRow;
    // The book's mark when the supplier list was last read; empty: read it
    // at the next show.
    QString m_suppliersMark;

    QComboBox *cmbSupplierList = nullptr;
    QComboBox *cmbBillNo = nullptr;
    QDateEdit *dateDebitNote = nullptr;
    QLabel *lblSupplierBalance = nullptr;
    QLineEdit *txtTaxableAmount = nullptr;
    QComboBox *cmbGstRate = nullptr;
    QLineEdit *txtRemarks = nullptr;
    QLabel *lblTaxableDisplay = nullptr;
    QLabel *lblGstDisplay = nullptr;
    QLabel *lblTotalDebitAmount = nullptr;
    QPushButton *btnSaveDebitNote = nullptr;
};

#endif // DEBITNOTE_H
