#ifndef PRODUCTFIELDS_H
#define PRODUCTFIELDS_H

#include "core/prompts.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
struct ProductRecord;
struct ProductSaveResult;

// A number field of a product dialog that gives back the stored value, to
// the last digit, while the user has not changed what it shows (a stock of
// 2.375 stays 2.375 when only the price is edited).
class KeptNumber
{
public:
    QDoubleSpinBox *box = nullptr;

    void load(double stored);
    double value() const;

private:
    double m_stored = 0;
    double m_shown = 0;
    bool m_loaded = false;
};

// Prices: 0 to 999999999.99 with "₹ ". Stock figures may also run below 0
// (stock sold before it was bought in).
QDoubleSpinBox *newPriceField(const QString &objectName, QWidget *parent = nullptr);
QDoubleSpinBox *newStockField(const QString &objectName, QWidget *parent = nullptr);

// The price and stock fields of both product dialogs, in their order on the
// form: purchase price, sale price, MRP, opening stock, minimum stock alert.
struct ProductNumberFields
{
    KeptNumber purchasePrice;
    KeptNumber salePrice;
    KeptNumber mrp;
    KeptNumber openingStock;
    KeptNumber minStockAlert;

    void create(QWidget *parent = nullptr);
    void addRows(QFormLayout *form) const;
    void load(const ProductRecord &product);
    void store(ProductRecord *product) const;
};

// "Business Profile: type", followed by "  •  company" when there is one.
QString productProfileText(const QString &businessType, const QString &companyName);

// Cancel and "Save Product" / "Update Product" (the default) at the right
// of a product dialog's button row.
void addProductButtons(QHBoxLayout *row, QWidget *parent, bool editing, QPushButton **cancel,
                       QPushButton **save);

// GST rates 0, 5, 12, 18 and 28, each carrying its number.
void fillGstRates(QComboBox *combo);
// Selects the stored rate; a rate that is not in the list (3 %) joins it in
// its place, so that it is kept. A null rate selects the first item.
void selectGstRate(QComboBox *combo, const QVariant &rate);
double selectedGstRate(const QComboBox *combo);

// Selects the item equal to the text without regard to case, else the first.
void selectTextIgnoringCase(QComboBox *combo, const QString &text);

// Shows a product dialog's message in the box of its kind.
void showProductMessage(QWidget *parent, Prompts::Kind kind, const QString &title,
                        const QString &text);

// After a save: shows its message, closes the dialog when the product was
// written, else leaves it open with the focus where the user must act (the
// name's list opened when asked). The code field shows the code of the save.
void finishProductSave(QDialog *dialog, const ProductSaveResult &result, QLineEdit *code,
                       QComboBox *name, bool openNameList);

#endif // PRODUCTFIELDS_H
