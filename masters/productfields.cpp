/*
 * Supplies the pieces product dialogs are built from: amount fields, the GST rate list, the button
 * row and the handling of a save's result. Amounts go from a record into the fields with load()
 * and back with store(), and each field remembers the number it was given so that an unedited one
 * returns it exactly. create() has to run before the other ProductNumberFields methods, as it
 * makes the edits they use.
 */
#include "productfields.h"

#include "books/money.h"
#include "books/quantitytext.h"
#include "masters/productrecords.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtMath>

#include <utility>

namespace {
// What a product's price or stock field takes.
constexpr AmountRules kProductAmountRules{true, false};
} // namespace

// Keeps both the number and the text shown for it. read() compares against that text to tell
// whether the user changed the field.
void ProductAmountField::load(double stored)
{
    m_stored = stored;
    m_shown = quantity ? stockFigureText(stored) : amountText(stored);
    edit->setText(m_shown);
    m_loaded = true;
}

bool ProductAmountField::read(double *value) const
{
    const QString text = edit->text().trimmed();
    // Unchanged text skips the range check and the rounding of the display. A stored stock of -2
    // is therefore accepted here, though typing -2 into a field that showed something else goes to
    // the strict reader.
    if (m_loaded && text == m_shown) {
        *value = m_stored;
        return true;
    }
    return quantity ? readQuantity(text, value, kProductAmountRules)
                    : readAmount(text, value, kProductAmountRules);
}

QLineEdit *newAmountEdit(const QString &objectName, bool rupees, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setText(QStringLiteral("0.00"));
    edit->setMaxLength(24);
    if (rupees) {
        auto *sign = new QLabel(QStringLiteral("₹"), edit);
        sign->setObjectName(QStringLiteral("rupeeSign"));
        // Lets a click on the sign reach the edit beneath it, which then takes the focus.
        sign->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *row = new QHBoxLayout(edit);
        row->setContentsMargins(11, 0, 0, 0);
        row->addWidget(sign);
        row->addStretch(1);
        // Moves the text to the right so that it does not run under the sign.
        edit->setTextMargins(12, 0, 0, 0);
    }
    return edit;
}

void ProductNumberFields::create(QWidget *parent)
{
    const auto make = [parent](ProductAmountField &f, const char *objectName, const char *name,
                               bool rupees) {
        f.edit = newAmountEdit(QLatin1String(objectName), rupees, parent);
        f.name = QLatin1String(name);
    };
    make(purchasePrice, "txtPurchasePrice", "purchase price", true);
    make(salePrice, "txtSalePrice", "sale price", true);
    make(mrp, "txtMrp", "MRP", true);
    make(openingStock, "txtOpeningStock", "opening stock", false);
    make(minStockAlert, "txtMinStockAlert", "minimum stock alert", false);
    // Has to be set before load() and store(), which choose the stock format and reader by it. The
    // three prices keep the default, false.
    openingStock.quantity = true;
    minStockAlert.quantity = true;
}

void ProductNumberFields::addRows(QFormLayout *form) const
{
    form->addRow(QStringLiteral("Purchase Price"), purchasePrice.edit);
    form->addRow(QStringLiteral("Sale Price"), salePrice.edit);
    form->addRow(QStringLiteral("MRP"), mrp.edit);
    form->addRow(QStringLiteral("Opening Stock"), openingStock.edit);
    form->addRow(QStringLiteral("Min. Stock Alert"), minStockAlert.edit);
}

void ProductNumberFields::load(const ProductRecord &product)
{
    purchasePrice.load(product.purchasePrice);
    salePrice.load(product.salePrice);
    mrp.load(product.mrp);
    openingStock.load(product.openingStock);
    minStockAlert.load(product.minStockAlert);
}

// Goes through the fields in form order and stops at the first refused one, so the message
// concerns the topmost. Amounts before it are already written to the product when this returns
// false.
bool ProductNumberFields::store(ProductRecord *product, QString *refusal,
                                QLineEdit **refusedField) const
{
    const std::pair<const ProductAmountField *, double *> fields[] = {
        {&purchasePrice, &product->purchasePrice}, {&salePrice, &product->salePrice},
        {&mrp, &product->mrp},                     {&openingStock, &product->openingStock},
        {&minStockAlert, &product->minStockAlert},
    };
    for (const auto &[field, target] : fields) {
        if (!field->read(target)) {
            // Too many decimals in a stock figure gets its own message, because the general one
            // names only the range and the number may well lie within it.
            if (refusal && field->quantity
                && typedDecimals(field->edit->text()) > kQuantityDecimals)
                *refusal = QStringLiteral("The %1 can have at most %2 decimals.")
                               .arg(field->name)
                               .arg(kQuantityDecimals);
            else if (refusal)
                *refusal = QStringLiteral("Please enter a valid %1 (0 to %2).")
                               .arg(field->name, field->quantity ? QStringLiteral("999999999.999")
                                                                 : QStringLiteral("999999999.99"));
            if (refusedField)
                *refusedField = field->edit;
            return false;
        }
    }
    return true;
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

// Looks for the stored rate and, on the way, notes where it would belong. With 0, 5, 12, 18, 28
// listed, a stored 3 gets position 1, before 5, while 40 exceeds them all and goes to the end.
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
        // qFuzzyCompare() works with a relative tolerance, which is of no use around 0. Adding 1
        // to both sides makes the rate 0 comparable too.
        if (qFuzzyCompare(1.0 + listed, 1.0 + stored)) {
            combo->setCurrentIndex(i);
            return;
        }
        // The second condition keeps the first larger rate. Without it, the position would move on
        // to the last one.
        if (listed > stored && at == combo->count())
            at = i;
    }
    combo->insertItem(at, QString::number(stored), stored);
    combo->setCurrentIndex(at);
}

double selectedGstRate(const QComboBox *combo)
{
    const QVariant data = combo->currentData();
    // An entry without a number falls back to its text, and text that is no number gives 0.
    return data.isValid() ? data.toDouble() : combo->currentText().toDouble();
}

void selectTextIgnoringCase(QComboBox *combo, const QString &text)
{
    // MatchFixedString compares the whole text and ignores case unless told otherwise.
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
    // Kinds without a case of their own are shown as a warning.
    default:
        Prompts::warning(parent, title, text);
        break;
    }
}

void finishProductSave(QDialog *dialog, const ProductSaveResult &result, QLineEdit *code,
                       QComboBox *name, bool openNameList)
{
    // Done for every outcome and before the message, so the user sees the code the message is
    // about.
    code->setText(result.code);
    // Shown while the dialog is still open, as it serves as the message's parent. Closing or
    // moving the focus comes afterwards.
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
    // No field is to blame here, so the focus stays where it was and the entries remain for
    // another try.
    case ProductSaveResult::NotSaved:
        break;
    }
}
