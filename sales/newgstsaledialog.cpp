/*
 * Builds the modal entry form for one GST sale and hands back what was entered. The constructor
 * lays out the fields, fills the customer and product pickers, fixes their widths and only then
 * connects the product picker, so that defaults are applied to a complete form. Choosing a product
 * looks up its price and GST rate under the business type given at construction, which also
 * selects the products listed. Nothing is stored here: Save just accepts the dialog, and request()
 * collects the fields for the posting.
 */
#include "newgstsaledialog.h"

#include "books/money.h"
#include "books/paymentmethods.h"
#include "core/clock.h"
#include "core/combolistmodel.h"
#include "core/pagewidgets.h"
#include "core/pickerwidth.h"
#include "masters/pickersources.h"
#include "masters/productrecords.h"
#include "masters/producttables.h"
#include "sales/entrylook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The first entry is the slab shown until a product's rate selects another. applyProductDefaults
// searches these labels for the rate's digits, so each label has to contain its number, the
// exempted one included.
const char *const kSlabs[] = {"GST 18%", "GST 12%", "GST 5%", "GST 28%", "Exempted (0%)"};

// The # selectors depend on the object names set in the constructor, and the button rules on the
// button's text. Renaming a widget or relabelling a button drops its styling without any error.
const char kDialogStyle[] = R"(
QDialog { background: #f8fafc; }
QFrame#dialogHeader { background: #ffffff; border: 1px solid #e2e8f0; border-radius: 12px; }
QLabel#dialogTitle { color: #0f172a; font-family: 'Segoe UI'; font-size: 17px; font-weight: 700; background: transparent; }
QLabel#dialogSubtitle { color: #64748b; font-family: 'Segoe UI'; font-size: 11px; background: transparent; }
QLabel { color: #334155; font-family: 'Segoe UI'; font-size: 11px; font-weight: 600; }
QLineEdit, QComboBox, QDateEdit { background: #ffffff; border: 1px solid #cbd5e1; border-radius: 8px; padding: 7px 9px; font-family: 'Segoe UI'; font-size: 12px; min-height: 20px; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus { border: 1px solid #2563eb; }
QLineEdit[readOnly="true"] { background: #f1f5f9; color: #1d4ed8; font-weight: 700; }
QComboBox QAbstractItemView { background: #ffffff; selection-background-color: #dbeafe; selection-color: #1e3a8a; }
QDialogButtonBox QPushButton { min-width: 95px; min-height: 34px; border-radius: 7px; font-family: 'Segoe UI'; font-size: 11px; font-weight: 600; }
QDialogButtonBox QPushButton[text="Save"] { background: #2563eb; color: #ffffff; border: 1px solid #2563eb; }
QDialogButtonBox QPushButton[text="Save"]:hover { background: #1d4ed8; }
QDialogButtonBox QPushButton[text="Cancel"] { background: #ffffff; color: #475569; border: 1px solid #cbd5e1; }
QScrollBar:vertical { width: 9px; background: transparent; margin: 0; }
QScrollBar::handle:vertical { background: #cbd5e1; border-radius: 4px; min-height: 30px; }
QScrollBar::handle:vertical:hover { background: #94a3b8; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
)";

// A whole rate is written without decimals (18, not 18.0), 5.5 as 5.5.
QString rateText(double rate)
{
    // The 'g' format drops trailing zeros, which lets the text be found within a slab label; 0
    // becomes "0".
    return QString::number(rate, 'g', 10);
}

} // namespace

NewGstSaleDialog::NewGstSaleDialog(const QString &invoiceNo, const QString &companyName,
                                   const QString &businessType, QWidget *parent)
    : QDialog(parent)
    , m_invoiceNo(invoiceNo)
    , m_businessType(businessType)
{
    setObjectName(QStringLiteral("NewGstSaleDialog"));
    setWindowTitle(QStringLiteral("New GST Sales Entry"));
    setModal(true);
    setMinimumSize(650, 620);
    resize(760, 700);
    // Decoded as Latin-1, so the sheet has to stay within that character set.
    setStyleSheet(QString::fromLatin1(kDialogStyle));

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(14, 14, 14, 14);
    mainLayout->setSpacing(10);

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("dialogHeader"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(15, 11, 15, 11);
    auto *headerText = new QVBoxLayout;
    headerText->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Create New GST Invoice"), header);
    title->setObjectName(QStringLiteral("dialogTitle"));
    QLabel *subtitle = namedLabel(QStringLiteral("dialogSubtitle"),
                                  QStringLiteral("Company: ") + companyName
                                      + QStringLiteral("  |  Business Type: ") + businessType,
                                  header);
    headerText->addWidget(title);
    headerText->addWidget(subtitle);
    headerLayout->addLayout(headerText);
    headerLayout->addStretch();
    mainLayout->addWidget(header);

    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the scroll area. With the horizontal bar switched off,
    // content that kept its own width could be cut off at the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(4, 4, 4, 4);
    contentLayout->setSpacing(12);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignTop);
    form->setHorizontalSpacing(15);
    form->setVerticalSpacing(10);

    m_invoiceNoEdit = new QLineEdit(invoiceNo, content);
    m_invoiceNoEdit->setObjectName(QStringLiteral("txtInvoiceNo"));
    // The number is for display only. request() returns the one passed to the constructor, not
    // this field's text.
    m_invoiceNoEdit->setReadOnly(true);

    m_customer = new QComboBox(content);
    m_customer->setObjectName(QStringLiteral("cmbCustomer"));

    // Clock supplies the starting date; the user can pick another one from the popup. The display
    // format does not affect the posting, since request() passes a QDate.
    m_date = new QDateEdit(Clock::today(), content);
    m_date->setObjectName(QStringLiteral("dateInvoice"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    m_payment = new QComboBox(content);
    m_payment->setObjectName(QStringLiteral("cmbPaymentMode"));
    m_payment->addItems(salePaymentMethods());

    m_product = new QComboBox(content);
    m_product->setObjectName(QStringLiteral("cmbProduct"));

    m_quantity = new QLineEdit(content);
    m_quantity->setObjectName(QStringLiteral("txtQuantity"));
    m_quantity->setPlaceholderText(QStringLiteral("Enter quantity"));
    // A validator limits typing but does not block Save: an empty field, or a 0 below the minimum,
    // can stay and reaches request() as text. The edit owns its validator.
    m_quantity->setValidator(new QIntValidator(1, 100000000, m_quantity));

    m_price = new QLineEdit(content);
    m_price->setObjectName(QStringLiteral("txtPrice"));
    m_price->setPlaceholderText(QStringLiteral("Auto-filled from Product Master"));
    auto *priceValidator = new QDoubleValidator(0.0, 999999999.99, 2, m_price);
    // Without this the default notation would also accept exponents such as 1e5.
    priceValidator->setNotation(QDoubleValidator::StandardNotation);
    m_price->setValidator(priceValidator);

    m_slab = new QComboBox(content);
    m_slab->setObjectName(QStringLiteral("cmbGstSlab"));
    for (const char *slab : kSlabs)
        m_slab->addItem(QString::fromUtf8(slab));

    form->addRow(QStringLiteral("Invoice No:"), m_invoiceNoEdit);
    form->addRow(QStringLiteral("Select Customer:"), m_customer);
    form->addRow(QStringLiteral("Invoice Date:"), m_date);
    form->addRow(QStringLiteral("Payment Mode:"), m_payment);
    form->addRow(QStringLiteral("Select Product:"), m_product);
    form->addRow(QStringLiteral("Sale Quantity:"), m_quantity);
    form->addRow(QStringLiteral("Price Per Unit (\u20B9):"), m_price);
    form->addRow(QStringLiteral("GST Slab:"), m_slab);
    contentLayout->addLayout(form);

    auto *info = new QFrame(content);
    info->setStyleSheet(
        QStringLiteral("QFrame {background:#eff6ff;border:1px solid #bfdbfe;border-radius:8px;}"));
    auto *infoLayout = new QHBoxLayout(info);
    infoLayout->setContentsMargins(10, 8, 10, 8);
    auto *infoLabel = new QLabel(
        QStringLiteral("Products are loaded only for the current Company Profile business type. "
                       "Sale price and GST rate come from Product Master."),
        info);
    infoLabel->setWordWrap(true);
    infoLabel->setStyleSheet(QStringLiteral(
        "background:transparent;color:#1d4ed8;font-size:10px;font-weight:600;"));
    infoLayout->addWidget(infoLabel);
    contentLayout->addWidget(info);
    contentLayout->addStretch();

    scroll->setWidget(content);
    // The stretch of 1 gives spare height to the scrolling form, while the header and the buttons
    // stay in view outside it.
    mainLayout->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // The style sheet colours the button whose text is "Save", so the standard Ok button needs
    // this label to get the primary look.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Save"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    // Accepting closes the dialog without looking at the fields. Their texts go out as typed, and
    // parsing them is left to the code that takes the request.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    mainLayout->addWidget(buttons);

    // The pickers are filled before the product signal is connected, so replacing their contents
    // does not run applyProductDefaults.
    loadCustomers();
    loadProducts();
    // Takes the form with its rows already added and the pickers already filled, so it has to stay
    // after both.
    keepPickerWidths(formFieldLeastWidth(this, scroll, form));
    // The slot ignores the new index and reads the picker's current entry instead, which is why it
    // can also be called directly.
    connect(m_product, &QComboBox::currentIndexChanged, this,
            &NewGstSaleDialog::applyProductDefaults);
    // The first product was chosen before the connection existed, so its price and slab are filled
    // in by hand here. Without products the price stays empty and shows its placeholder.
    if (m_product->count() > 0)
        applyProductDefaults();
}

void NewGstSaleDialog::loadCustomers()
{
    // Read a page at a time as the picker asks; the first customer chosen.
    auto *items = new ComboListModel(m_customer);
    QString error;
    // A failed read is only logged. The model is still installed, and a picker left without
    // entries yields customer id 0 in request().
    if (!items->appendSource(pickerSource(PickerList::EveryCustomer), &error))
        qDebug() << "Customer query error:" << error;
    replaceComboItems(m_customer, items);
}

void NewGstSaleDialog::loadProducts()
{
    // Read a page at a time as the picker asks; the first product chosen.
    auto *items = new ComboListModel(m_product);
    QString error;
    // The business type narrows the list in the query itself, so the picker does not have to
    // filter. The model belongs to the combo box and goes with it.
    if (!items->appendSource(pickerSource(PickerList::GstSaleProducts, m_businessType), &error))
        qDebug() << "Product query error:" << error;
    replaceComboItems(m_product, items);
}

void NewGstSaleDialog::keepPickerWidths(int leastWidth)
{
    // Each picker is paired with the list it was loaded from, as the texts checked for width must
    // come from the same source as the entries. A change to a load function's list has to be made
    // here too.
    const std::pair<QComboBox *, PickerList> pickers[] = {{m_customer, PickerList::EveryCustomer},
                                                           {m_product, PickerList::GstSaleProducts}};
    for (const auto &[combo, list] : pickers) {
        // The callback fetches the texts of the list that go beyond the given number of
        // characters, so only those need a closer look. It returns false when the query failed,
        // which keeps a failed read apart from a list with no long texts. The list is captured by
        // an explicit copy, since plain capture of a structured binding is not portable before
        // C++20.
        keepUnmeasuredWithin(combo, leastWidth, [this, list = list](int chars, QStringList *texts) {
            QString error;
            if (readPickerTextsBeyond(list, m_businessType, chars, texts, &error))
                return true;
            qDebug() << "Picker width query error:" << error;
            return false;
        });
    }
}

void NewGstSaleDialog::applyProductDefaults()
{
    // An empty picker has no current data, which converts to 0, so it is handled like an entry
    // without a product id and the price is cleared.
    const int id = m_product->currentData().toInt();
    if (id < 1) {
        m_price->clear();
        return;
    }
    SaleProductDefaults defaults;
    if (!readSaleProductDefaults(kGstProductTable, id, m_businessType, &defaults))
        return;
    // Replaces whatever is in the field, so a price typed by hand lasts only until another product
    // is chosen.
    m_price->setText(amountText(defaults.salePrice));

    // The slab only shows the product's rate; the posting takes the rate
    // from the product master itself.
    const double rate = defaults.gstRate;
    // Finds the first label containing the rate's digits: 18 gives "GST 18%", 5 gives "GST 5%",
    // and 0 gives "Exempted (0%)", the only label with a 0 in it. The result is -1 when no label
    // matches, and the slab then stays as it was.
    int slab = m_slab->findText(rateText(rate), Qt::MatchContains);
    if (slab < 0)
        slab = m_slab->findText(QStringLiteral("GST %1%").arg(rateText(rate)), Qt::MatchContains);
    if (slab >= 0)
        m_slab->setCurrentIndex(slab);
}

GstSaleRequest NewGstSaleDialog::request() const
{
    // Quantity and rate are passed as text, without conversion. Customer and product ids are 0
    // when nothing can be chosen, so 0 must not be taken for a real record.
    GstSaleRequest r;
    r.invoiceNo = m_invoiceNo;
    r.customerId = m_customer->count() > 0 ? m_customer->currentData().toInt() : 0;
    r.productId = m_product->count() > 0 ? m_product->currentData().toInt() : 0;
    r.productText = m_product->currentText();
    r.quantityText = m_quantity->text();
    r.rateText = m_price->text();
    r.invoiceDate = m_date->date();
    r.paymentMode = m_payment->currentText();
    r.slabText = m_slab->currentText();
    r.businessType = m_businessType;
    return r;
}

QString NewGstSaleDialog::slabText() const
{
    // The same text that request() puts into slabText, for callers that need just the slab.
    return m_slab->currentText();
}
