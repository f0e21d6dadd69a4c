#ifndef PRODUCTDIALOG_H
#define PRODUCTDIALOG_H

#include "masters/productfields.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Adds a GST product (id 0) or edits one of the company's business type.
class ProductDialog : public QDialog
{
    Q_OBJECT

public:
    ProductDialog(int productId, const QString &businessType, const QString &companyName,
                  QWidget *parent = nullptr);
    ~ProductDialog() override;

    bool isEditing() const { return m_productId > 0; }

    // Edit mode: fills the fields from the stored product. False, after the
    // message has been shown, when it cannot be edited here.
    bool loadProduct();

public slots:
    // Writes the product; closes the dialog only when it was saved.
    void saveProduct();

private:
    void buildUi(const QString &companyName);
    void setAddDefaults();

    int m_productId = 0;
    QString m_businessType;

    QLineEdit *m_code = nullptr;
    QComboBox *m_name = nullptr;
    QComboBox *m_brand = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_hsn = nullptr;
    QComboBox *m_gstRate = nullptr;
    QComboBox *m_taxType = nullptr;
    ProductNumberFields m_numbers;
    QComboBox *m_status = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

#endif // PRODUCTDIALOG_H
