/*
 * Builds the form for adding or editing a product without GST and carries its values to and from a
 * ProductRecord. The constructor lays out the fields, connects the buttons and presets a new
 * product; when editing, the fields wait for loadProduct. Suggestions for name, category and brand
 * are gathered while the form is built, with one set of seen texts per list. saveProduct reads the
 * fields into a record, passes it to saveNonGstProduct and leaves the outcome to
 * finishProductSave.
 */
#include "nongstproductdialog.h"

#include "core/pagewidgets.h"
#include "masters/businesscatalog.h"
#include "masters/productrecords.h"
#include "masters/producttables.h"
#include "masters/productvocabulary.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const auto kDialogStyle = QLatin1String(R"(
QDialog { background: #ffffff; font-family: 'Segoe UI'; }
QLabel { color: #334155; font-size: 13px; }
QLabel#dialogTitle { color: #0f172a; font-size: 18px; font-weight: 700; }
QLabel#dialogSubtitle { color: #64748b; font-size: 12px; }
QLabel#profileBusiness { background: #eff6ff; color: #1d4ed8; border: 1px solid #bfdbfe;
    border-radius: 8px; padding: 9px 12px; font-weight: 600; }
QLineEdit, QComboBox { min-height: 38px; border: 1px solid #cbd5e1;
    border-radius: 8px; padding: 0 10px; background: #ffffff; color: #0f172a; font-size: 13px; }
QLineEdit:focus, QComboBox:focus { border-color: #2563eb; }
QComboBox::drop-down { border: none; width: 28px; }
QPushButton { min-height: 38px; border-radius: 8px; padding: 0 18px; font-weight: 600; }
QPushButton#saveButton { background: #2563eb; color: #ffffff; border: none; min-width: 125px; }
QPushButton#saveButton:hover { background: #1d4ed8; }
QPushButton#cancelButton { background: #f8fafc; color: #334155; border: 1px solid #cbd5e1;
    min-width: 90px; }
QPushButton#cancelButton:hover { background: #f1f5f9; }
)");

// Category and brand: editable, offering the catalog's values anywhere in
// an entry.
void setupCatalogCombo(QComboBox *combo)
{
    if (!combo)
        return;
    // Has to come first: a combo box has a line edit and a completer only once it is editable, and
    // both are used below.
    combo->setEditable(true);
    // Typed text stays in the edit field and is not added to the list on Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(14);
    combo->lineEdit()->setPlaceholderText(QStringLiteral("Select existing value or type manually"));
    // The default completer matches beginnings only. With these settings "rice" also finds
    // "Basmati Rice", and a popup is needed because a match in the middle of an entry cannot be
    // completed behind the cursor.
    if (QCompleter *completer = combo->completer()) {
        completer->setFilterMode(Qt::MatchContains);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
    }
}
} // namespace

NonGstProductDialog::NonGstProductDialog(int productId, const QString &businessType,
                                         const QString &companyName, QWidget *parent)
    : ProductDialogBase(productId, businessType, parent)
{
    setModal(true);
    setWindowTitle(isEditing() ? QStringLiteral("Edit Non-GST Product")
                               : QStringLiteral("Add Non-GST Product"));
    resize(720, 720);
    setMinimumSize(600, 520);
    setStyleSheet(kDialogStyle);
    buildUi(companyName);
    // The button pointers are set inside buildUi, so the connections can only follow it.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &NonGstProductDialog::saveProduct);

    // Presets are for a new product only; an existing one gets its values from loadProduct.
    if (!isEditing()) {
        // A preview of the code: saveProduct asks for it again just before saving, so the saved
        // code can differ from the one shown here.
        m_code->setText(nextProductCode(kNonGstProductTable));
        m_code->setStyleSheet(QStringLiteral("background:#f8fafc;color:#1d4ed8;font-weight:600;"));
        // Leaves the name blank whatever fillSuggestions has listed, so a new product does not
        // start out with the name of an existing one.
        m_name->setCurrentIndex(-1);
        m_name->clearEditText();
        // Sets the text only, so "General" need not be among the listed categories.
        m_category->setEditText(QStringLiteral("General"));
        // Starts on the first listed brand, or on no selection (-1) when the list is empty. Which
        // brand comes first follows from the order in fillSuggestions.
        m_brand->setCurrentIndex(m_brand->count() > 0 ? 0 : -1);
        m_unit->setCurrentIndex(0);
        m_numbers.minStockAlert.edit->setText(QStringLiteral("5.00"));
        m_status->setCurrentIndex(0);
    }
}

NonGstProductDialog::~NonGstProductDialog() = default;

void NonGstProductDialog::buildUi(const QString &companyName)
{
    // The outer layout holds two things: the scroll area with the whole form, and below it the
    // buttons, which therefore stay in view while the form scrolls.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 22, 24, 20);
    outer->setSpacing(12);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the view. Without it the content would keep its own
    // size, and with the horizontal bar switched off a wider form could be cut off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 6, 4);
    contentLayout->setSpacing(14);

    auto *title = new QLabel(isEditing() ? QStringLiteral("Edit Non-GST Product")
                                         : QStringLiteral("Create Non-GST Product"), content);
    title->setObjectName(QStringLiteral("dialogTitle"));
    auto *subtitle = new QLabel(isEditing()
                                    ? QStringLiteral("Update product information and stock settings.")
                                    : QStringLiteral("Add a product that does not use GST taxation."),
                                content);
    subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
    subtitle->setWordWrap(true);
    QLabel *profile = namedLabel(QStringLiteral("profileBusiness"),
                                 productProfileText(m_businessType, companyName), content);
    profile->setWordWrap(true);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(18);
    form->setVerticalSpacing(12);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    contentLayout->addWidget(title);
    contentLayout->addWidget(subtitle);
    contentLayout->addWidget(profile);
    contentLayout->addLayout(form);
    // Takes up spare height below the form, so the rows stay together at the top.
    contentLayout->addStretch(1);
    // The scroll area takes ownership of content here. The layout is already in place, as
    // QScrollArea needs it to be to size and show the widget properly.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    m_code = new QLineEdit(content);
    m_code->setObjectName(QStringLiteral("txtProductCode"));
    m_code->setPlaceholderText(QStringLiteral("Example: ITM-1001"));
    // The user never types the code: it comes from nextProductCode or from the loaded record.
    m_code->setReadOnly(true);

    m_name = new QComboBox(content);
    m_name->setObjectName(QStringLiteral("cmbProductName"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setPlaceholderText(QStringLiteral("Select existing product or type new product"));
    // While the box is editable it is the line edit that shows a hint, so the same text is set
    // there. This needs setEditable above, without which lineEdit() is null.
    m_name->lineEdit()->setPlaceholderText(m_name->placeholderText());
    m_name->setMaxVisibleItems(12);

    m_category = new QComboBox(content);
    m_category->setObjectName(QStringLiteral("cmbCategory"));
    m_brand = new QComboBox(content);
    m_brand->setObjectName(QStringLiteral("cmbBrand"));
    // Adds to the name, category and brand boxes alike, so all three must exist by now.
    fillSuggestions();
    setupCatalogCombo(m_category);
    setupCatalogCombo(m_brand);

    m_unit = new QComboBox(content);
    m_unit->setObjectName(QStringLiteral("cmbUnit"));
    // Editable, so that a stored unit outside these six, say "Dozen", can still be shown and kept.
    m_unit->setEditable(true);
    m_unit->addItems({QStringLiteral("Pcs"), QStringLiteral("Kgs"), QStringLiteral("Ltrs"),
                      QStringLiteral("Box"), QStringLiteral("Mtrs"), QStringLiteral("Nos")});

    // The number fields must be created before addRows places them in the form further down.
    m_numbers.create(content);

    m_status = new QComboBox(content);
    m_status->setObjectName(QStringLiteral("cmbStatus"));
    m_status->addItems({QStringLiteral("Active"), QStringLiteral("Inactive")});

    form->addRow(QStringLiteral("Product Code *"), m_code);
    form->addRow(QStringLiteral("Product Name *"), m_name);
    form->addRow(QStringLiteral("Category"), m_category);
    form->addRow(QStringLiteral("Company / Brand"), m_brand);
    form->addRow(QStringLiteral("Unit / UOM"), m_unit);
    m_numbers.addRows(form);
    form->addRow(QStringLiteral("Status"), m_status);

    auto *buttons = new QHBoxLayout;
    // Hands back the two buttons through the pointers passed in; the constructor connects them
    // afterwards.
    addProductButtons(buttons, this, isEditing(), &m_cancelButton, &m_saveButton);
    outer->addLayout(buttons);
}

// Fills the lists from three sources in turn: the catalog, the texts of products already stored,
// and built-in values if a list is still empty. The order matters, since the constructor
// preselects the first brand for a new product.
void NonGstProductDialog::fillSuggestions()
{
    // Seeding comes before the reads, so that entries it adds for this business type are already
    // among those listed below.
    seedNonGstCatalog(m_businessType);
    for (const QString &value : catalogEntries(m_businessType, CatalogEntryType::Category))
        addComboItemUnique(m_seenCategories, m_category, value);
    for (const QString &value : catalogEntries(m_businessType, CatalogEntryType::Brand))
        addComboItemUnique(m_seenBrands, m_brand, value);

    const ProductTexts used = nonGstProductTexts(m_businessType);
    // The three lists run in parallel, one entry per product. The loop is bounded by names alone,
    // so categories and brands must be at least as long.
    for (int i = 0; i < used.names.size(); ++i) {
        addComboItemUnique(m_seenNames, m_name, used.names.at(i));
        addComboItemUnique(m_seenCategories, m_category, used.categories.at(i));
        addComboItemUnique(m_seenBrands, m_brand, used.brands.at(i));
    }

    // Built-in categories are a last resort: a single category from the catalog or a product is
    // enough to keep them out. Brands are judged separately below, so one list can fall back while
    // the other does not.
    if (m_category->count() == 0) {
        for (const QString &value : builtInNonGstCategories(m_businessType))
            addComboItemUnique(m_seenCategories, m_category, value);
    }
    if (m_brand->count() == 0) {
        for (const QString &value : builtInNonGstBrands(m_businessType))
            addComboItemUnique(m_seenBrands, m_brand, value);
    }
}

bool NonGstProductDialog::loadProduct()
{
    // A new product has nothing to read, which counts as success.
    if (!isEditing())
        return true;
    const ProductLoadResult loaded = loadNonGstProduct(m_productId, m_businessType);
    // On failure the message is shown here and the fields are left untouched; the caller learns of
    // it from the false result.
    if (!loaded.ok) {
        showProductMessage(this, loaded.kind, loaded.title, loaded.text);
        return false;
    }
    const ProductRecord &p = loaded.product;
    m_code->setText(p.code);
    m_code->setStyleSheet(QStringLiteral("background:#f1f5f9;color:#64748b;"));
    // The stored name joins the suggestions first; the edit text is then set separately, trimmed,
    // so it shows whatever entry is selected.
    addComboItemUnique(m_seenNames, m_name, p.name);
    m_name->setEditText(p.name.trimmed());
    // Category, brand and unit are set as text, not picked by index, so a stored value missing
    // from the lists still appears as it was saved.
    m_category->setEditText(p.category);
    m_brand->setEditText(p.brand);
    m_unit->setEditText(p.uom);
    m_numbers.load(p);
    // The status box is not editable, so the stored text has to be matched to one of its entries.
    selectTextIgnoringCase(m_status, p.status);
    return true;
}

void NonGstProductDialog::saveProduct()
{
    ProductRecord p;
    // Read afresh at the time of saving, not taken from the m_businessType the dialog was opened
    // with.
    p.businessType = productBusinessType(kNonGstProductTable);
    // A new product takes the code free at the moment of saving.
    if (!isEditing() && !p.businessType.isEmpty())
        m_code->setText(nextProductCode(kNonGstProductTable));
    // Comes after the code is renewed, so the form is read with the new code in place. When it
    // returns false nothing is saved.
    if (!readSharedFields(&p))
        return;

    // The id tells the two cases apart: 0 for a new product, otherwise the product being edited.
    const ProductSaveResult result = saveNonGstProduct(p, m_productId);
    finishProductSave(this, result, m_code, m_name, false);
}
