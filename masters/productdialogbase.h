#ifndef PRODUCTDIALOGBASE_H
#define PRODUCTDIALOGBASE_H

#include "masters/productfields.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
struct ProductRecord;

// What the GST and the non-GST product dialogs have in common: the product
// (0: a new one), the business type, and the fields both show.
class ProductDialogBase : public QDialog
{
    Q_OBJECT

public:
    ~ProductDialogBase() override;

    bool isEditing() const { return m_productId > 0; }

    // Edit mode: fills the fields from the stored product. False, after the
    // message has been shown, when it cannot be edited here.
    virtual bool loadProduct() = 0;

public slots:
    // Writes the product; closes the dialog only when it was saved.
    virtual void saveProduct() = 0;

protected:
    ProductDialogBase(int productId, const QString &businessType, QWidget *parent);

    // Code, name, category, brand, unit, prices, stock and status as shown.
    // False, after its message with the focus on the field, when a price or
    // stock figure is no valid amount.
    bool readSharedFields(ProductRecord *product);

    int m_productId = 0;
    QString m_businessType;

    QLineEdit *m_code = nullptr;
    QComboBox *m_name = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_brand = nullptr;
    QComboBox *m_unit = nullptr;
    ProductNumberFields m_numbers;
    QComboBox *m_status = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

#endif // PRODUCTDIALOGBASE_H
