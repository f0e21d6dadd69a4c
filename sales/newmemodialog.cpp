/*
 * Builds the modal entry form for one non-GST memo and hands back what was entered. The
 * constructor creates the widgets, stores those needed later in members, fills the pickers, fixes
 * their widths and then connects the product picker. Choosing a product fills in its category and
 * sale price, looked up under the same business type binding that the product list uses. The
 * dialog writes nothing itself: Save accepts it, and request() returns the fields in the form that
 * postMemo checks and stores.
 */
#include "newmemodialog.h"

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
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The # selectors depend on the object names set in the constructor, and the button colours on the
// button's text, so a renamed widget or a relabelled button loses its look without any error. The
// text is held as Latin-1 and must stay within that character set.
const auto kDialogStyle = QLatin1String(R"(
QDialog { background:#f8fafc; }
QFrame#dialogHeader { background:white; border:1px solid #e2e8f0; border-radius:12px; }
QLabel#dialogTitle { font-family:'Segoe UI'; font-size:17px; font-weight:700; color:#0f172a; }
QLabel#dialogSubtitle { font-family:'Segoe UI'; font-size:11px; color:#64748b; }
QLabel { font-family:'Segoe UI'; font-size:11px; font-weight:600; color:#334155;
    background:transparent; }
QLineEdit, QComboBox, QDateEdit { background:white; border:1px solid #cbd5e1; border-radius:8px;
    padding:9px 10px; min-height:20px; font-family:'Segoe UI'; font-size:12px; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus { border:1px solid #2563eb; }
QLineEdit[readOnly="true"] { background:#f1f5f9; color:#1d4ed8; font-weight:700; }
QComboBox QAbstractItemView { background:white; selection-background-color:#dbeafe;
    selection-color:#1e3a8a; }
QDialogButtonBox QPushButton { min-width:100px; min-height:36px; border-radius:7px;
    font-family:'Segoe UI'; font-size:11px; font-weight:600; }
QDialogButtonBox QPushButton[text="Save"] { background:#2563eb; color:white; border:none; }
QDialogButtonBox QPushButton[text="Save"]:hover { background:#1d4ed8; }
QDialogButtonBox QPushButton[text="Cancel"] { background:white; color:#475569;
    border:1px solid #cbd5e1; }
QScrollBar:vertical { background:transparent; width:9px; margin:0; }
QScrollBar::handle:vertical { background:#cbd5e1; border-radius:4px; }
QScrollBar::handle:vertical:hover { background:#94a3b8; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height:0; }
)");

} // namespace

NewMemoDialog::NewMemoDialog(const QString &memoNo, const QString &companyName,
                             const QString &businessType, QWidget *parent)
    : QDialog(parent)
    , m_memoNo(memoNo)
    , m_businessType(businessType)
{
    setObjectName(QStringLiteral("memoDialog"));
    setWindowTitle(QStringLiteral("New Non-GST Sales Memo"));
    setMinimumSize(620, 600);
    resize(760, 720);
    setModal(true);
    setStyleSheet(kDialogStyle);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(14, 14, 14, 14);
    mainLayout->setSpacing(10);

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("dialogHeader"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(15, 11, 15, 11);
    auto *headerText = new QVBoxLayout;
    headerText->setSpacing(2);
    // The object name given here is what the title rule of the style sheet selects; the subtitle
    // below works the same way.
    headerText->addWidget(namedLabel(QStringLiteral("dialogTitle"),
                                     QStringLiteral("Create New Non-GST Sales Memo"), header));
    headerText->addWidget(namedLabel(QStringLiteral("dialogSubtitle"),
                                     QStringLiteral("Enter customer, product, quantity and payment details."),
                                     header));
    headerLayout->addLayout(headerText);
    headerLayout->addStretch(1);
    mainLayout->addWidget(header);

    auto *companyFrame = new QFrame(this);
    companyFrame->setStyleSheet(
        QStringLiteral("QFrame {background:#ecfeff;border:1px solid #a5f3fc;border-radius:8px;}"));
    auto *companyLayout = new QHBoxLayout(companyFrame);
    companyLayout->setContentsMargins(10, 8, 10, 8);
    auto *companyCaption = new QLabel(QStringLiteral("Company:"), companyFrame);
    companyCaption->setStyleSheet(
        QStringLiteral("background:transparent;color:#0f766e;font-weight:700;"));
    // Shows the business type as it was passed in, which can be the page's placeholder text. For
    // the product queries memoBusinessTypeBinding turns that placeholder into NULL.
    QLabel *companyValue = namedLabel(QStringLiteral("lblDialogCompany"),
                                      companyName + QStringLiteral("  •  ") + businessType, companyFrame);
    companyValue->setWordWrap(true);
    companyValue->setStyleSheet(
        QStringLiteral("background:transparent;color:#155e75;font-weight:600;"));
    companyLayout->addWidget(companyCaption);
    companyLayout->addWidget(companyValue, 1);
    mainLayout->addWidget(companyFrame);

    auto *scroll = new QScrollArea(this);
    // Makes the content as wide as the scroll area. The horizontal bar is off, so content that
    // kept its own width could be cut off at the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *scrollWidget = new QWidget(scroll);
    scrollWidget->setObjectName(QStringLiteral("scrollWidget"));
    auto *scrollLayout = new QVBoxLayout(scrollWidget);
    scrollLayout->setContentsMargins(4, 4, 4, 4);
    scrollLayout->setSpacing(12);
    scroll->setWidget(scrollWidget);
    // The stretch of 1 gives spare height to the form, while the header, the company line and the
    // buttons stay in view outside the scroll area.
    mainLayout->addWidget(scroll, 1);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignTop);
    form->setHorizontalSpacing(15);
    form->setVerticalSpacing(10);

    // For display only. postMemo draws a new number when it writes, so the saved memo can carry a
    // different one from the one shown here.
    auto *txtMemoNo = new QLineEdit(m_memoNo, scrollWidget);
    txtMemoNo->setObjectName(QStringLiteral("txtMemoNo"));
    txtMemoNo->setReadOnly(true);
    auto *cmbCustomer = new QComboBox(scrollWidget);
    cmbCustomer->setObjectName(QStringLiteral("cmbCustomer"));
    auto *dateMemo = new QDateEdit(Clock::today(), scrollWidget);
    dateMemo->setObjectName(QStringLiteral("dateMemo"));
    dateMemo->setCalendarPopup(true);
    dateMemo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto *cmbPaymentMode = new QComboBox(scrollWidget);
    cmbPaymentMode->setObjectName(QStringLiteral("cmbPaymentMode"));
    auto *cmbProduct = new QComboBox(scrollWidget);
    cmbProduct->setObjectName(QStringLiteral("cmbProduct"));
    auto *txtCategory = new QLineEdit(scrollWidget);
    txtCategory->setObjectName(QStringLiteral("txtCategory"));
    // Filled by applyProductDefaults and not part of the request; postMemo reads the category from
    // the product table itself.
    txtCategory->setReadOnly(true);
    txtCategory->setPlaceholderText(QStringLiteral("Auto-filled from Product Master"));
    auto *txtQuantity = new QLineEdit(scrollWidget);
    txtQuantity->setObjectName(QStringLiteral("txtQuantity"));
    txtQuantity->setPlaceholderText(QStringLiteral("Enter quantity"));
    // A validator limits typing but does not block Save. An empty field or a 0 can remain, and
    // postMemo then refuses it as a quantity below 1.
    txtQuantity->setValidator(new QIntValidator(1, 100000000, txtQuantity));
    auto *txtPrice = new QLineEdit(scrollWidget);
    txtPrice->setObjectName(QStringLiteral("txtPrice"));
    txtPrice->setPlaceholderText(QStringLiteral("Auto-filled from Product Master"));
    // Two decimals at most, and standard notation keeps out exponents such as 1e5. A price of 0
    // can be entered here but is refused by postMemo.
    auto *priceValidator = new QDoubleValidator(0.0, 999999999.99, 2, txtPrice);
    priceValidator->setNotation(QDoubleValidator::StandardNotation);
    txtPrice->setValidator(priceValidator);

    form->addRow(QStringLiteral("Memo No:"), txtMemoNo);
    form->addRow(QStringLiteral("Select Customer:"), cmbCustomer);
    form->addRow(QStringLiteral("Memo Date:"), dateMemo);
    form->addRow(QStringLiteral("Payment Mode:"), cmbPaymentMode);
    form->addRow(QStringLiteral("Select Product:"), cmbProduct);
    form->addRow(QStringLiteral("Category:"), txtCategory);
    form->addRow(QStringLiteral("Sale Quantity:"), txtQuantity);
    // The rupee sign stands in the source as a plain character, so the source has to be saved and
    // compiled as UTF-8 for the label to come out right.
    form->addRow(QStringLiteral("Price Per Unit (₹):"), txtPrice);
    scrollLayout->addLayout(form);

    auto *hintFrame = new QFrame(scrollWidget);
    hintFrame->setObjectName(QStringLiteral("hintFrame"));
    // The rule names this one frame. A bare QFrame selector would match the label inside as well,
    // because QLabel derives from QFrame, and would give it a border of its own.
    hintFrame->setStyleSheet(QStringLiteral(
        "QFrame#hintFrame {background:#eff6ff;border:1px solid #bfdbfe;border-radius:8px;}"));
    auto *hintLayout = new QHBoxLayout(hintFrame);
    hintLayout->setContentsMargins(10, 8, 10, 8);
    auto *hint = new QLabel(QStringLiteral("Product sale price and category are automatically loaded "
                                           "from Non-GST Product Master."),
                            hintFrame);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral(
        "background:transparent;color:#1d4ed8;font-size:10px;font-weight:600;"));
    hintLayout->addWidget(hint);
    scrollLayout->addWidget(hintFrame);
    scrollLayout->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel,
                                         Qt::Horizontal, this);
    // Accepting closes the dialog without looking at the fields; the checks and their messages
    // come from postMemo.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    mainLayout->addWidget(buttons);

    // The members have to be set before the calls below, since loadLists, keepPickerWidths and
    // applyProductDefaults work through them and they hold no widgets until now.
    m_customer = cmbCustomer;
    m_date = dateMemo;
    m_payment = cmbPaymentMode;
    m_product = cmbProduct;
    m_category = txtCategory;
    m_quantity = txtQuantity;
    m_price = txtPrice;

    // The sheet's fonts in place before the lists: a picker given its font
    // lays out every entry of its popup list again.
    for (QComboBox *picker : {m_customer, m_product})
        picker->ensurePolished();
    // Runs before the product signal is connected, so filling the pickers does not trigger a
    // lookup for each change of the current entry.
    loadLists();
    // Needs the finished form and the filled pickers, so it has to stay after the rows are added
    // and the lists are loaded.
    keepPickerWidths(formFieldLeastWidth(this, scroll, form));
    // The slot takes no index and reads the picker's current entry, so the constructor can call it
    // directly as well.
    connect(m_product, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &NewMemoDialog::applyProductDefaults);
    // The first product was chosen before the signal was connected, so its category and price are
    // filled in here. Without products both fields stay empty and show their placeholders.
    if (m_product->count() > 0)
        applyProductDefaults();
}

void NewMemoDialog::loadLists()
{
    // Read a page at a time as the picker asks; the first customer chosen.
    auto *items = new ComboListModel(m_customer);
    QString error;
    // A failed read is logged and the model is installed all the same. A picker left without
    // entries gives id 0, which postMemo refuses with a request to select a valid customer.
    if (!items->appendSource(pickerSource(PickerList::EveryCustomer), &error))
        qDebug() << "Customer query error:" << error;
    replaceComboItems(m_customer, items);
    // The binding is NULL for a company without a business type, so the list is then empty instead
    // of showing products that could not be posted. The model belongs to the combo box and goes
    // with it.
    auto *products = new ComboListModel(m_product);
    if (!products->appendSource(
            pickerSource(PickerList::NonGstSaleProducts, memoBusinessTypeBinding(m_businessType)), &error))
        qDebug() << "Non-GST product query error:" << error;
    replaceComboItems(m_product, products);
    m_payment->addItems(salePaymentMethods());
    // Makes the first payment method the default. The chosen text matters later: postMemo raises
    // the customer's balance only when it equals the credit text exactly.
    m_payment->setCurrentIndex(0);
}

void NewMemoDialog::keepPickerWidths(int leastWidth)
{
    // Each picker is paired with the list that loadLists gave it, because the texts checked for
    // width must come from the same source as the entries. If one changes, the other has to
    // follow.
    const std::pair<QComboBox *, PickerList> pickers[] = {{m_customer, PickerList::EveryCustomer},
                                                           {m_product, PickerList::NonGstSaleProducts}};
    // Worked out once for both pickers. The callback below holds it by reference, so the callback
    // must not be kept beyond this function.
    const QVariant businessType = memoBusinessTypeBinding(m_businessType);
    for (const auto &[combo, list] : pickers) {
        // The callback fetches only the texts that go beyond the given number of characters, which
        // spares measuring the whole list. Returning false tells a failed query apart from a list
        // without long texts. The list is copied into the callback by name, since plain capture of
        // a structured binding is not portable before C++20.
        keepUnmeasuredWithin(combo, leastWidth, [&businessType, list = list](int chars, QStringList *texts) {
            QString error;
            if (readPickerTextsBeyond(list, businessType, chars, texts, &error))
                return true;
            qDebug() << "Picker width query error:" << error;
            return false;
        });
    }
}

void NewMemoDialog::applyProductDefaults()
{
    // An empty picker has no current data, which converts to 0. The id is tested first below, so
    // no query runs in that case.
    const int id = m_product->currentData().toInt();
    SaleProductDefaults defaults;
    if (id < 1
        || !readSaleProductDefaults(kNonGstProductTable, id, memoBusinessTypeBinding(m_businessType),
                                    &defaults)) {
        // Both fields are emptied when no product is chosen or its record cannot be read.
        // Otherwise the category and price of the product chosen before would remain and could be
        // saved with the new one.
        m_price->clear();
        m_category->clear();
        return;
    }
    m_category->setText(defaults.category);
    // Overwrites a price typed by hand when another product is chosen. The field stays editable,
    // and its text at Save is the rate that gets posted.
    m_price->setText(amountText(defaults.salePrice));
}

MemoRequest NewMemoDialog::request() const
{
    // Gathers the fields without checking them. Quantity and price stay text, for postMemo to
    // parse, and an id of 0 stands for nothing chosen.
    MemoRequest request;
    request.memoNo = m_memoNo;
    request.customerId = m_customer->currentData().toInt();
    request.productId = m_product->currentData().toInt();
    request.quantityText = m_quantity->text();
    request.rateText = m_price->text();
    request.memoDate = m_date->date();
    request.paymentMode = m_payment->currentText();
    // The business type goes out as it was given to the dialog, not as the binding, because
    // postMemo derives the binding from it again for its own queries.
    request.businessType = m_businessType;
    return request;
}
