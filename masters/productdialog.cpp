/*
 * Builds the form for adding or editing one GST product and hands what it shows to the product
 * record functions. The constructor creates the widgets and, for a new product, fills in the
 * defaults. For an existing product the fields are filled only by loadProduct(), which has to be
 * called after construction and returns false when there is nothing to edit. saveProduct() gathers
 * the fields into a ProductRecord, and finishProductSave() then closes the dialog or leaves it
 * open, depending on the result.
 */
#include "productdialog.h"

#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "masters/productrecords.h"
#include "masters/productsuggestions.h"
#include "masters/producttables.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The # selectors match object names set in buildUi() and in addProductButtons(), so renaming a
// widget there silently drops its style. The readOnly selector gives the product code its blue
// text.
const auto kDialogStyle = QLatin1String(R"(
QDialog { background: #ffffff; font-family: 'Segoe UI'; }
QLabel { color: #475569; font-size: 13px; }
QLabel#dialogTitle { font-size: 18px; font-weight: 700; color: #0f172a; }
QLabel#dialogSubtitle { font-size: 12px; color: #64748b; }
QLabel#profileBusinessLabel { background: #eff6ff; color: #1d4ed8; font-weight: 600;
    border: 1px solid #bfdbfe; border-radius: 8px; padding: 8px 12px; }
QLineEdit, QComboBox { min-height: 38px; border: 1px solid #cbd5e1;
    border-radius: 8px; padding: 0 10px; background: #ffffff; color: #0f172a; font-size: 13px; }
QLineEdit:hover, QComboBox:hover { border-color: #94a3b8; }
QLineEdit:focus, QComboBox:focus { border-color: #2563eb; }
QLineEdit[readOnly="true"] { background: #f8fafc; color: #1d4ed8; font-weight: 600; }
QComboBox { padding-right: 36px; }
QComboBox::drop-down { width: 32px; border: none; }
QWidget#dropdownFieldWrapper { background: transparent; min-height: 38px; }
QToolButton#dropdownArrow { background: #f1f5f9; color: #475569; font-size: 11px; font-weight: bold;
    border: none; border-left: 1px solid #cbd5e1; border-top-right-radius: 8px;
    border-bottom-right-radius: 8px; }
QToolButton#dropdownArrow:hover { color: #2563eb; background: #e0ecff; }
QToolButton#dropdownArrow:pressed { color: #ffffff; background: #1d4ed8; }
QPushButton { min-height: 38px; font-size: 13px; font-weight: 600; border-radius: 8px;
    padding: 0 18px; }
QPushButton#saveButton { background: #2563eb; color: #ffffff; border: none; min-width: 125px; }
QPushButton#saveButton:hover { background: #1d4ed8; }
QPushButton#cancelButton { background: #f8fafc; color: #334155; border: 1px solid #cbd5e1;
    min-width: 90px; }
QPushButton#cancelButton:hover { background: #f1f5f9; }
QFrame#buttonFrame { background: #ffffff; border-top: 1px solid #e2e8f0; }
QScrollBar:vertical { width: 8px; background: transparent; }
QScrollBar::handle:vertical { background: #cbd5e1; border-radius: 4px; min-height: 30px; }
)");
} // namespace

// Loading is left out of the constructor because it can fail, and only loadProduct() can report
// that to the caller.
ProductDialog::ProductDialog(int productId, const QString &businessType,
                             const QString &companyName, QWidget *parent)
    : ProductDialogBase(productId, businessType, parent)
{
    setModal(true);
    setWindowTitle(isEditing() ? QStringLiteral("Edit Product") : QStringLiteral("Add New Product"));
    resize(680, 700);
    setMinimumSize(560, 500);
    setMaximumSize(760, 760);
    setStyleSheet(kDialogStyle);
    // Has to come before the connections and setAddDefaults(), which use the widgets it creates.
    buildUi(companyName);

    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &ProductDialog::saveProduct);
    if (!isEditing())
        setAddDefaults();
}

ProductDialog::~ProductDialog() = default;

// Stacks a header, a scrolling form and a button row. Only the form scrolls, so the title and the
// buttons stay in view at the minimum height of 500.
void ProductDialog::buildUi(const QString &companyName)
{
    auto *root = new QVBoxLayout(this);
    // The bottom margin is 0 because the button frame brings its own 18 pixels.
    root->setContentsMargins(24, 20, 24, 0);
    root->setSpacing(0);

    auto *header = new QFrame(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 14);
    headerLayout->setSpacing(5);
    auto *title = new QLabel(isEditing() ? QStringLiteral("Edit Product Details")
                                         : QStringLiteral("Create New Product"), header);
    title->setObjectName(QStringLiteral("dialogTitle"));
    auto *subtitle = new QLabel(isEditing()
                                    ? QStringLiteral("Update the selected product information.")
                                    : QStringLiteral("Enter product details to add it to Product Master."),
                                header);
    subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
    subtitle->setWordWrap(true);
    QLabel *profile = namedLabel(QStringLiteral("profileBusinessLabel"),
                                 productProfileText(m_businessType, companyName), header);
    profile->setWordWrap(true);
    headerLayout->addWidget(title);
    headerLayout->addWidget(subtitle);
    headerLayout->addSpacing(6);
    headerLayout->addWidget(profile);
    root->addWidget(header);

    auto *scroll = new QScrollArea(this);
    // Makes the form follow the width of the view. Without it, fields wider than the view would be
    // cut off, as the horizontal bar is turned off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *formContainer = new QWidget(scroll);
    formContainer->setObjectName(QStringLiteral("formContainer"));
    auto *containerLayout = new QVBoxLayout(formContainer);
    containerLayout->setContentsMargins(0, 4, 8, 10);
    containerLayout->setSpacing(0);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignTop);
    form->setHorizontalSpacing(18);
    form->setVerticalSpacing(12);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    containerLayout->addLayout(form);
    // Takes up spare height, so the rows stay together at the top in a tall window.
    containerLayout->addStretch(1);
    scroll->setWidget(formContainer);
    root->addWidget(scroll, 1);

    const auto combo = [](const char *name) {
        auto *c = new QComboBox;
        c->setObjectName(QLatin1String(name));
        return c;
    };

    // The line edits are created without a parent. Adding them to the form layout gives them one,
    // and with it an owner.
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("txtProductCode"));
    m_code->setPlaceholderText(QStringLiteral("Example: ITM-1001"));
    // Blocks typing only. The code is still set from the program by the defaults, by loading and
    // by saving.
    m_code->setReadOnly(true);

    m_name = combo("cmbProductName");
    m_brand = combo("cmbBrand");
    m_category = combo("cmbCategory");
    // The category list is filled before its change signal is connected below. The connected
    // function uses m_unit, which does not exist yet at this point.
    fillSuggestionCombo(m_name, m_businessType, QStringLiteral("product_name"));
    fillSuggestionCombo(m_brand, m_businessType, QStringLiteral("brand"), {QStringLiteral("Generic")});
    fillSuggestionCombo(m_category, m_businessType, QStringLiteral("category"),
                        {QStringLiteral("General")});

    m_unit = combo("cmbUnit");
    // The connection reports later changes only, so the units for the category shown at the start
    // are filled here.
    reloadUnitSuggestions(m_unit, m_businessType, m_category->currentText());
    // Units follow the category, typed or picked; the unit shown stays.
    connect(m_category, &QComboBox::currentTextChanged, this,
            [this](const QString &category) { reloadUnitSuggestions(m_unit, m_businessType, category); });

    m_hsn = new QLineEdit;
    m_hsn->setObjectName(QStringLiteral("txtHsnCode"));
    m_hsn->setPlaceholderText(QStringLiteral("HSN / SAC code"));

    m_gstRate = combo("cmbGstRate");
    fillGstRates(m_gstRate);
    m_taxType = combo("cmbTaxType");
    m_taxType->addItems({QStringLiteral("Exclusive"), QStringLiteral("Inclusive")});

    // Creates the five amount fields, which addRows() below needs to exist.
    m_numbers.create();

    m_status = combo("cmbStatus");
    m_status->addItems({QStringLiteral("Active"), QStringLiteral("Inactive")});

    form->addRow(QStringLiteral("Product Code *"), m_code);
    form->addRow(QStringLiteral("Product Name *"), wrapWithDropdownArrow(m_name));
    form->addRow(QStringLiteral("Brand"), wrapWithDropdownArrow(m_brand));
    form->addRow(QStringLiteral("Category"), wrapWithDropdownArrow(m_category));
    form->addRow(QStringLiteral("Unit / UOM"), wrapWithDropdownArrow(m_unit));
    form->addRow(QStringLiteral("HSN / SAC"), m_hsn);
    form->addRow(QStringLiteral("GST %"), wrapWithDropdownArrow(m_gstRate));
    form->addRow(QStringLiteral("Tax Type"), wrapWithDropdownArrow(m_taxType));
    m_numbers.addRows(form);
    form->addRow(QStringLiteral("Status"), wrapWithDropdownArrow(m_status));

    // A child of the dialog rather than of the scrolling form, so it stays fixed at the bottom.
    auto *buttonFrame = new QFrame(this);
    buttonFrame->setObjectName(QStringLiteral("buttonFrame"));
    auto *buttons = new QHBoxLayout(buttonFrame);
    buttons->setContentsMargins(0, 14, 0, 18);
    buttons->setSpacing(10);
    addProductButtons(buttons, buttonFrame, isEditing(), &m_cancelButton, &m_saveButton);
    root->addWidget(buttonFrame);
}

// Gives a new product its starting values. The order matters for category and unit: a changed
// category reloads the units, so the unit is set afterwards to end on "Pcs".
void ProductDialog::setAddDefaults()
{
    // This code is a preview. saveProduct() asks for a new one, so the saved code can differ if
    // another product was added while the dialog was open.
    m_code->setText(nextProductCode(kGstProductTable));
    m_code->setToolTip(QStringLiteral("Product Code is generated automatically and kept unique."));
    m_brand->setEditText(QStringLiteral("Generic"));
    m_category->setEditText(QStringLiteral("General"));
    m_unit->setEditText(QStringLiteral("Pcs"));
    // Index 0 is the rate 0 here, and "Exclusive" and "Active" in the two lists below.
    m_gstRate->setCurrentIndex(0);
    m_taxType->setCurrentIndex(0);
    m_status->setCurrentIndex(0);
}

// A failed load returns before any field is touched. For a new product there is nothing to load,
// so it reports success and the defaults stay.
bool ProductDialog::loadProduct()
{
    if (!isEditing())
        return true;
    const ProductLoadResult loaded = loadGstProduct(m_productId, m_businessType);
    if (!loaded.ok) {
        showProductMessage(this, loaded.kind, loaded.title, loaded.text);
        return false;
    }
    const ProductRecord &p = loaded.product;
    m_code->setText(p.code);
    m_name->setEditText(p.name);
    m_brand->setEditText(p.brand);
    m_category->setEditText(p.category);
    // Setting a different category has already reloaded the units through the signal, but without
    // the stored unit. This call passes that unit too, and has to follow the category so that its
    // result is the one that stays.
    reloadUnitSuggestions(m_unit, m_businessType, p.category, p.uom);
    m_hsn->setText(p.hsnCode);
    // A stored rate outside the list gets its own entry: 3 is inserted between 0 and 5 and
    // selected, so saving keeps it.
    selectGstRate(m_gstRate, p.gstRate);
    // A stored text that matches neither entry shows as the first one, "Exclusive", and a later
    // save passes that on. The status below works the same way with "Active".
    selectTextIgnoringCase(m_taxType, p.taxType);
    // Also remembers the stored numbers, so amounts the user leaves alone are saved without
    // rounding.
    m_numbers.load(p);
    selectTextIgnoringCase(m_status, p.status);
    return true;
}

// Collects the fields, saves them and lets the result decide what happens to the dialog. A refused
// amount ends it before anything is written.
void ProductDialog::saveProduct()
{
    ProductRecord p;
    p.businessType = currentBusinessType();
    // A new product takes the code free at the moment of saving.
    if (!isEditing())
        m_code->setText(nextProductCode(kGstProductTable));
    // Copies the code from m_code, so the new code has to be in the field by now. On false the
    // message has already been shown, and the dialog stays open with the entries intact.
    if (!readSharedFields(&p))
        return;
    p.hsnCode = m_hsn->text();
    // Takes the number stored with the selected entry, not its text.
    p.gstRate = selectedGstRate(m_gstRate);
    p.taxType = m_taxType->currentText();

    const ProductSaveResult result = saveGstProduct(p, m_productId);
    // The last argument opens the name list when the save was refused for a missing name.
    finishProductSave(this, result, m_code, m_name, true);
}
