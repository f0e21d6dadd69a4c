#ifndef NONGSTPRODUCTDIALOG_H
#define NONGSTPRODUCTDIALOG_H

#include "masters/productfields.h"
#include "masters/productsuggestions.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Adds a product sold without GST (id 0) or edits one of the company's
// business type.
class NonGstProductDialog : public QDialog
{
    Q_OBJECT

public:
    NonGstProductDialog(int productId, const QString &businessType, const QString &companyName,
                        QWidget *parent = nullptr);
    ~NonGstProductDialog() override;

    bool isEditing() const { return m_productId > 0; }

    // Edit mode: fills the fields from the stored product. False, after the
    // message has been shown, when it cannot be edited here.
    bool loadProduct();

public slots:
    // Writes the product; closes the dialog only when it was saved.
    void saveProduct();

private:
    void buildUi(const QString &companyName);
    void fillSuggestions();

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

    SeenTexts m_seenNames;
    SeenTexts m_seenCategories;
    SeenTexts m_seenBrands;
};

#endif // NONGSTPRODUCTDIALOG_H
