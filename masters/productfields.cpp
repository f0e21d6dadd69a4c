#include "productfields.h"

#include "masters/productrecords.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtMath>

namespace {
constexpr double kLargestAmount = 999999999.99;

QDoubleSpinBox *newNumberField(const QString &objectName, double minimum, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(objectName);
    box->setDecimals(2);
    box->setRange(minimum, kLargestAmount);
    return box;
}
} // namespace

void KeptNumber::load(double stored)
{
    m_stored = stored;
    box->setValue(stored);
    m_shown = box->value();
    m_loaded = true;
}

double KeptNumber::value() const
{
    return m_loaded && box->value() == m_shown ? m_stored : box->value();
}

QDoubleSpinBox *newPriceField(const QString &objectName, QWidget *parent)
{
    QDoubleSpinBox *box = newNumberField(objectName, 0, parent);
    box->setPrefix(QStringLiteral("₹ "));
    return box;
}

QDoubleSpinBox *newStockField(const QString &objectName, QWidget *parent)
{
    return newNumberField(objectName, -kLargestAmount, parent);
}

void ProductNumberFields::create(QWidget *parent)
{
    purchasePrice.box = newPriceField(QStringLiteral("spnPurchasePrice"), parent);
    salePrice.box = newPriceField(QStringLiteral("spnSalePrice"), parent);
    mrp.box = newPriceField(QStringLiteral("spnMrp"), parent);
    openingStock.box = newStockField(QStringLiteral("spnOpeningStock"), parent);
    minStockAlert.box = newStockField(QStringLiteral("spnMinStockAlert"), parent);
}

void ProductNumberFields::addRows(QFormLayout *form) const
{
    form->addRow(QStringLiteral("Purchase Price"), purchasePrice.box);
    form->addRow(QStringLiteral("Sale Price"), salePrice.box);
    form->addRow(QStringLiteral("MRP"), mrp.box);
    form->addRow(QStringLiteral("Opening Stock"), openingStock.box);
    form->addRow(QStringLiteral("Min. Stock Alert"), minStockAlert.box);
}

void ProductNumberFields::load(const ProductRecord &product)
{
    purchasePrice.load(product.purchasePrice);
    salePrice.load(product.salePrice);
    mrp.load(product.mrp);
    openingStock.load(product.openingStock);
    minStockAlert.load(product.minStockAlert);
}

void ProductNumberFields::store(ProductRecord *product) const
{
    product->purchasePrice = purchasePrice.value();
    product->salePrice = salePrice.value();
    product->mrp = mrp.value();
    product->openingStock = openingStock.value();
    product->minStockAlert = minStockAlert.value();
}

QString productProfileText(const QString &businessType, const QString &companyName)
{
    QString text = QStringLiteral("Business Profile: ") + businessType;
    if (!companyName.isEmpty())
        text += QStringLiteral("  •  ") + companyName;
    return text;
}

void addProductButtons(QHBoxLayout *row, QWidget *parent, bool editing, QPushButton **cancel,
                       QPushButton **save)
{
    row->addStretch(1);
    *cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    (*cancel)->setObjectName(QStringLiteral("cancelButton"));
    *save = new QPushButton(editing ? QStringLiteral("Update Product") : QStringLiteral("Save Product"),
                            parent);
    (*save)->setObjectName(QStringLiteral("saveButton"));
    (*save)->setDefault(true);
    row->addWidget(*cancel);
    row->addWidget(*save);
}

void fillGstRates(QComboBox *combo)
{
    combo->clear();
    for (int rate : {0, 5, 12, 18, 28})
        combo->addItem(QString::number(rate), double(rate));
}

void selectGstRate(QComboBox *combo, const QVariant &rate)
{
    if (rate.isNull()) {
        combo->setCurrentIndex(0);
        return;
    }
    const double stored = rate.toDouble();
    int at = combo->count();
    for (int i = 0; i < combo->count(); ++i) {
        const double listed = combo->itemData(i).toDouble();
        if (qFuzzyCompare(1.0 + listed, 1.0 + stored)) {
            combo->setCurrentIndex(i);
            return;
        }
        if (listed > stored && at == combo->count())
            at = i;
    }
    combo->insertItem(at, QString::number(stored), stored);
    combo->setCurrentIndex(at);
}

double selectedGstRate(const QComboBox *combo)
{
    const QVariant data = combo->currentData();
    return data.isValid() ? data.toDouble() : combo->currentText().toDouble();
}

void selectTextIgnoringCase(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

void showProductMessage(QWidget *parent, Prompts::Kind kind, const QString &title,
                        const QString &text)
{
    switch (kind) {
    case Prompts::Kind::Information:
        Prompts::information(parent, title, text);
        break;
    case Prompts::Kind::Critical:
        Prompts::critical(parent, title, text);
        break;
    default:
        Prompts::warning(parent, title, text);
        break;
    }
}

void finishProductSave(QDialog *dialog, const ProductSaveResult &result, QLineEdit *code,
                       QComboBox *name, bool openNameList)
{
    code->setText(result.code);
    showProductMessage(dialog, result.kind, result.title, result.text);
    switch (result.outcome) {
    case ProductSaveResult::Saved:
        dialog->accept();
        break;
    case ProductSaveResult::CodeRequired:
    case ProductSaveResult::DuplicateCode:
        code->setFocus();
        break;
    case ProductSaveResult::NameRequired:
        name->setFocus();
        if (openNameList)
            name->showPopup();
        break;
    case ProductSaveResult::NotSaved:
        break;
    }
}
