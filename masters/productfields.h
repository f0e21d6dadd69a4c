#ifndef PRODUCTFIELDS_H
#define PRODUCTFIELDS_H

#include "core/prompts.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
struct ProductRecord;
struct ProductSaveResult;

// A number field of a product dialog: the text as typed, read by the strict
// amount reader when the product is saved. While the user has not changed
// what it shows it gives back the stored value to the last digit (a stock of
// 2.375, or of -2 after selling short, stays as stored when only the price is
// edited).
class ProductAmountField
{
public:
    QLineEdit *edit = nullptr;
    QString name; // in its message: "opening stock"
    bool quantity = false; // a stock, read by the quantity reader

    void load(double stored);
    // False when the typed text is no amount from 0 to 999999999.99.
    bool read(double *value) const;

private:
    double m_stored = 0;
    QString m_shown;
    bool m_loaded = false;
};

// A field for one amount, showing "0.00"; a price field carries "₹" at its
// left.
QLineEdit *newAmountEdit(const QString &objectName, bool rupees, QWidget *parent = nullptr);

// The price and stock fields of both product dialogs, in their order on the
// form: purchase price, sale price, MRP, opening stock, minimum stock alert.
struct ProductNumberFields
{
    ProductAmountField purchasePrice;
    ProductAmountField salePrice;
    ProductAmountField mrp;
    ProductAmountField openingStock;
    ProductAmountField minStockAlert;

    void create(QWidget *parent = nullptr);
    void addRows(QFormLayout *form) const;
    void load(const ProductRecord &product);
    // Reads the five amounts into the product. On the first refused one:
    // false, with its message and its field.
    bool store(ProductRecord *product, QString *refusal, QLineEdit **refusedField) const;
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
