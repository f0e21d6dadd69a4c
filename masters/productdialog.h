#ifndef PRODUCTDIALOG_H
#define PRODUCTDIALOG_H

#include "masters/productdialogbase.h"

class QComboBox;
class QLineEdit;

// Adds a GST product (id 0) or edits one of the company's business type.
class ProductDialog : public ProductDialogBase
{
    Q_OBJECT

public:
    ProductDialog(int productId, const QString &businessType, const QString &companyName,
                  QWidget *parent = nullptr);
    ~ProductDialog() override;

    bool loadProduct() override;

public slots:
    void saveProduct() override;

private:
    void buildUi(const QString &companyName);
    void setAddDefaults();

    QLineEdit *m_hsn = nullptr;
    QComboBox *m_gstRate = nullptr;
    QComboBox *m_taxType = nullptr;
};

#endif // PRODUCTDIALOG_H
