#ifndef NEWGSTSALEDIALOG_H
#define NEWGSTSALEDIALOG_H

#include "sales/gstsaleposting.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

// "New GST Sales Entry": one customer, one product line, date, payment mode
// and GST slab. Lists only active products of the given business type.
class NewGstSaleDialog : public QDialog
{
    Q_OBJECT

public:
    NewGstSaleDialog(const QString &invoiceNo, const QString &companyName,
                     const QString &businessType, QWidget *parent = nullptr);

    // What was entered, as the posting takes it.
    GstSaleRequest request() const;
    QString slabText() const;

private slots:
    void applyProductDefaults();

private:
    void loadCustomers();
    void loadProducts();
    // The pickers keep the width the form gives them, without Qt measuring
    // every entry, when no entry can be wider than `leastWidth`.
    void keepPickerWidths(int leastWidth);

    QString m_invoiceNo;
    QString m_businessType;
    QLineEdit *m_invoiceNoEdit = nullptr;
    QComboBox *m_customer = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_payment = nullptr;
    QComboBox *m_product = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_price = nullptr;
    QComboBox *m_slab = nullptr;
};

#endif // NEWGSTSALEDIALOG_H
