#ifndef NONGSTPRODUCTDIALOG_H
#define NONGSTPRODUCTDIALOG_H

#include "masters/productdialogbase.h"
#include "masters/productsuggestions.h"

// Adds a product sold without GST (id 0) or edits one of the company's
// business type.
class NonGstProductDialog : public ProductDialogBase
{
    Q_OBJECT

public:
    NonGstProductDialog(int productId, const QString &businessType, const QString &companyName,
                        QWidget *parent = nullptr);
    ~NonGstProductDialog() override;

    bool loadProduct() override;

public slots:
    void saveProduct() override;

private:
    void buildUi(const QString &companyName);
    void fillSuggestions();

    SeenTexts m_seenNames;
    SeenTexts m_seenCategories;
    SeenTexts m_seenBrands;
};

#endif // NONGSTPRODUCTDIALOG_H
