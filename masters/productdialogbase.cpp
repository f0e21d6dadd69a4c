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

void ProductDialogBase::readSharedFields(ProductRecord *product) const
{
    product->code = m_code->text();
    product->name = m_name->currentText();
    product->category = m_category->currentText();
    product->brand = m_brand->currentText();
    product->uom = m_unit->currentText();
    m_numbers.store(product);
    product->status = m_status->currentText();
}
