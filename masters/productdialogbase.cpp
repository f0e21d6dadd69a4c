/*
 * Holds the product id and business type for the product dialogs and copies the fields they share
 * into a record. The derived dialog must have created those fields before readSharedFields() runs.
 */
#include "productdialogbase.h"

#include "masters/productrecords.h"

#include <QComboBox>
#include <QLineEdit>

ProductDialogBase::ProductDialogBase(int productId, const QString &businessType, QWidget *parent)
    : QDialog(parent)
    , m_productId(productId)
    , m_businessType(businessType)
{
}

ProductDialogBase::~ProductDialogBase() = default;

bool ProductDialogBase::readSharedFields(ProductRecord *product)
{
    product->code = m_code->text();
    product->name = m_name->currentText();
    product->category = m_category->currentText();
    product->brand = m_brand->currentText();
    product->uom = m_unit->currentText();
    product->status = m_status->currentText();
    QString refusal;
    QLineEdit *refused = nullptr;
    // The texts above are already copied when an amount is refused, so after false the record is
    // incomplete and must not be saved.
    if (!m_numbers.store(product, &refusal, &refused)) {
        showProductMessage(this, Prompts::Kind::Warning, QStringLiteral("Validation"), refusal);
        if (refused) {
            refused->setFocus();
            refused->selectAll();
        }
        return false;
    }
    return true;
}
