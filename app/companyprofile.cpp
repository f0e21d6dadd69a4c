/*
 * Builds the page on which the business's own details are edited, together with the list of
 * product categories and brands for its type. The constructor makes the widgets, fills the two
 * combo boxes and only then loads the stored profile, since loading picks entries in those boxes.
 * The selected business type is the state both halves share: when it changes, refreshCatalog()
 * reads the lists again. Saving collects the fields into one record and shows what the save
 * reports, while adding or removing a catalog entry writes at once, without the save button.
 */
#include "companyprofile.h"

#include "masters/businesscatalog.h"
#include "app/companyprofilesave.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/schema.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A maxLength of 0 leaves Qt's own limit in place. A limit also cuts text set by code, so a longer
// stored value is shown shortened.
QLineEdit *makeLineEdit(const QString &name, const QString &placeholder, int maxLength,
                        QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// A label above its field, as one column of a form row.
QVBoxLayout *fieldPair(QLabel *label, QWidget *field)
{
    // The layout has no parent yet. It gets its owner when the caller adds it to another layout,
    // which every caller must therefore do.
    auto *pair = new QVBoxLayout;
    pair->setSpacing(6);
    pair->addWidget(label);
    pair->addWidget(field);
    return pair;
}

// Both halves get the stretch 1, so they share the row's width equally and the fields of all such
// rows line up.
QHBoxLayout *formRow(const QString &name, QVBoxLayout *left, QVBoxLayout *right)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(name);
    row->setSpacing(20);
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    return row;
}

// Selects the entry equal to `text` without regard to case, appending it
// when the list lacks it (a value kept from an older file).
void selectOrAppend(QComboBox *combo, const QString &text)
{
    // The list's own spelling wins: a stored "retail" selects a listed "Retail" and adds nothing.
    // An appended text stays in the list until the box is cleared, so loading the same profile
    // again finds it and does not add it twice.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->addItem(text);
    combo->setCurrentIndex(combo->count() - 1);
}

} // namespace

CompanyProfile::CompanyProfile(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CompanyProfile"));
    setWindowTitle(QStringLiteral("Company Profile"));
    resize(1100, 760);

    // The page's sheet goes on before its widgets are built, so building
    // them does not restyle the widgets already made.
    applyPageStyle();
    // The order counts from here on. buildForm() makes the widgets the later calls write to, and
    // the boxes are filled before loadProfile(), because clearing them afterwards would lose both
    // its selection and an entry it had appended.
    buildForm();
    ensureCompanyProfileTables();
    loadBusinessTypes();
    loadTaxSystems();
    ensureProductBusinessTypeColumns();
    loadProfile();

    // The catalog's tables must be there before refreshCatalog() seeds and reads them. This call
    // also gives the list its first content, as the combo box is not connected yet.
    ensureCatalogTables();
    refreshCatalog();

    // Connected after the first load, so filling the box above does not rebuild the list for each
    // change of selection. From here on a change made by code counts too: when loadProfile()
    // selects another type, the list follows.
    connect(m_cmbBusinessType, &QComboBox::currentTextChanged, this,
            [this](const QString &) { refreshCatalog(); });
    connect(m_catalogAddButton, &QPushButton::clicked, this, [this] { addCatalogEntryClicked(); });
    connect(m_catalogRemoveButton, &QPushButton::clicked, this,
            [this] { removeCatalogEntryClicked(); });
    connect(m_btnSaveProfile, &QPushButton::clicked, this, &CompanyProfile::onSaveProfile);
}

CompanyProfile::~CompanyProfile() = default;

// Builds the page from top to bottom: a header card, then one card with the form rows, the info
// box, the save button and the catalog editor. Widgets belong to their parent widget, so nothing
// here is deleted by hand. Members are kept only for the widgets that other methods read, fill or
// connect.
void CompanyProfile::buildForm()
{
    const ScrollPage page
        = buildScrollPage(this, QStringLiteral("profileScrollArea"), QMargins(32, 28, 32, 35), 16);
    page.root->setObjectName(QStringLiteral("mainLayout"));
    // With no horizontal bar the form has to fit the width of the page; what does not fit in
    // height is reached with the vertical bar.
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QWidget *content = page.content;
    QVBoxLayout *contentLayout = page.layout;

    // Header card.
    auto *header = new QFrame(content);
    // The object names are what the selectors in applyPageStyle() match, here "QFrame#pageHeader".
    // A name changed on one side only loses its styling without any error.
    header->setObjectName(QStringLiteral("pageHeader"));
    header->setFrameShape(QFrame::StyledPanel);
    header->setFrameShadow(QFrame::Raised);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setObjectName(QStringLiteral("headerLayout"));
    headerLayout->setContentsMargins(20, 18, 20, 18);
    auto *icon = namedLabel(QStringLiteral("lblHeaderIcon"), QStringLiteral("\U0001F3E2"), header);
    icon->setFixedSize(45, 45);
    icon->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(icon);
    auto *headerText = new QVBoxLayout;
    headerText->setObjectName(QStringLiteral("headerTextLayout"));
    headerText->setSpacing(3);
    headerText->addWidget(
        namedLabel(QStringLiteral("lblTitle"), QStringLiteral("Company Profile"), header));
    headerText->addWidget(namedLabel(
        QStringLiteral("lblSubtitle"),
        QStringLiteral("Manage your business identity, tax settings and product business linkage"),
        header));
    headerLayout->addLayout(headerText);
    // The stretch takes the spare width, which keeps the icon and the titles at the left.
    headerLayout->addStretch(1);
    contentLayout->addWidget(header);

    // Business card.
    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("businessCard"));
    card->setFrameShape(QFrame::StyledPanel);
    card->setFrameShadow(QFrame::Raised);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setObjectName(QStringLiteral("businessCardLayout"));
    cardLayout->setSpacing(16);
    cardLayout->setContentsMargins(24, 22, 24, 22);

    auto *sectionTitle = new QVBoxLayout;
    sectionTitle->setObjectName(QStringLiteral("sectionTitleLayout"));
    sectionTitle->setSpacing(3);
    sectionTitle->addWidget(namedLabel(QStringLiteral("lblSectionTitle"),
                                       QStringLiteral("Business Information"), card));
    sectionTitle->addWidget(namedLabel(
        QStringLiteral("lblSectionSubtitle"),
        QStringLiteral("Enter your business details and select the type of business you operate."),
        card));
    cardLayout->addLayout(sectionTitle);

    // Parented to the card at once, like the other fields, so it has an owner even before its row
    // is added to the layout.
    m_txtCompanyName = makeLineEdit(QStringLiteral("txtCompanyName"),
                                    QStringLiteral("Enter company or business name"), 0, card);
    m_txtOwnerName = makeLineEdit(QStringLiteral("txtOwnerName"),
                                  QStringLiteral("Enter owner / proprietor name"), 0, card);
    cardLayout->addLayout(
        formRow(QStringLiteral("row1"),
                fieldPair(namedLabel(QStringLiteral("lblCompanyName"),
                                     QStringLiteral("Company / Business Name *"), card),
                          m_txtCompanyName),
                fieldPair(namedLabel(QStringLiteral("lblOwnerName"),
                                     QStringLiteral("Owner / Proprietor"), card),
                          m_txtOwnerName)));

    m_cmbBusinessType = new QComboBox(card);
    m_cmbBusinessType->setObjectName(QStringLiteral("cmbBusinessType"));
    m_cmbBusinessType->setMinimumHeight(40);
    // Not editable, so the current text is always one of the entries. That is why a stored type
    // missing from the list has to be appended before it can be shown.
    m_cmbBusinessType->setEditable(false);
    m_cmbTaxSystem = new QComboBox(card);
    m_cmbTaxSystem->setObjectName(QStringLiteral("cmbTaxSystem"));
    m_cmbTaxSystem->setMinimumHeight(40);
    m_cmbTaxSystem->setEditable(false);
    cardLayout->addLayout(formRow(
        QStringLiteral("row2"),
        fieldPair(
            namedLabel(QStringLiteral("lblBusinessType"), QStringLiteral("Business Type *"), card),
            m_cmbBusinessType),
        fieldPair(namedLabel(QStringLiteral("lblTaxSystem"), QStringLiteral("Tax System"), card),
                  m_cmbTaxSystem)));

    // A GSTIN has 15 characters, so the field takes no more than that. Shorter text is passed to
    // the save as typed.
    m_txtGSTIN = makeLineEdit(QStringLiteral("txtGSTIN"), QStringLiteral("Enter GSTIN"), 15, card);
    m_txtPhone = makeLineEdit(QStringLiteral("txtPhone"), QStringLiteral("Enter phone number"), 20,
                              card);
    cardLayout->addLayout(
        formRow(QStringLiteral("row3"),
                fieldPair(namedLabel(QStringLiteral("lblGSTIN"), QStringLiteral("GSTIN"), card),
                          m_txtGSTIN),
                fieldPair(namedLabel(QStringLiteral("lblPhone"), QStringLiteral("Phone"), card),
                          m_txtPhone)));

    m_txtEmail = makeLineEdit(QStringLiteral("txtEmail"), QStringLiteral("Enter email address"), 0,
                              card);
    m_txtCurrencySymbol = makeLineEdit(QStringLiteral("txtCurrencySymbol"), QString(), 10, card);
    // Filled in already here, because loadProfile() leaves every field as it is when the read
    // fails.
    m_txtCurrencySymbol->setText(defaultCurrencySymbol());
    cardLayout->addLayout(
        formRow(QStringLiteral("row4"),
                fieldPair(namedLabel(QStringLiteral("lblEmail"), QStringLiteral("Email"), card),
                          m_txtEmail),
                fieldPair(namedLabel(QStringLiteral("lblCurrencySymbol"),
                                     QStringLiteral("Currency Symbol"), card),
                          m_txtCurrencySymbol)));

    m_txtAddress = new QTextEdit(card);
    m_txtAddress->setObjectName(QStringLiteral("txtAddress"));
    m_txtAddress->setMinimumHeight(120);
    // Pasted text loses its formatting on entry. The address is loaded with setPlainText() and
    // saved with toPlainText(), so formatting would be seen on the page but never stored.
    m_txtAddress->setAcceptRichText(false);
    m_txtAddress->setPlaceholderText(QStringLiteral("Enter complete business address"));
    auto *addressLayout = fieldPair(
        namedLabel(QStringLiteral("lblAddress"), QStringLiteral("Business Address"), card),
        m_txtAddress);
    addressLayout->setObjectName(QStringLiteral("addressLayout"));
    cardLayout->addLayout(addressLayout);

    auto *infoBox = new QFrame(card);
    infoBox->setObjectName(QStringLiteral("infoBox"));
    infoBox->setFrameShape(QFrame::StyledPanel);
    auto *infoLayout = new QHBoxLayout(infoBox);
    infoLayout->setObjectName(QStringLiteral("infoLayout"));
    infoLayout->setContentsMargins(14, 10, 14, 10);
    auto *infoIcon = namedLabel(QStringLiteral("lblInfoIcon"), QStringLiteral("i"), infoBox);
    infoIcon->setFixedSize(25, 25);
    infoIcon->setAlignment(Qt::AlignCenter);
    auto *info = namedLabel(
        QStringLiteral("lblInfo"),
        QStringLiteral("Products are linked with the selected Business Type. Product Master, "
                       "Non-GST Product Master and Sales Entry can use this business link to show "
                       "the relevant products."),
        infoBox);
    // Without word wrap this long text would ask for its full width on one line, and the page has
    // no horizontal bar to reach the rest.
    info->setWordWrap(true);
    infoLayout->addWidget(infoIcon);
    infoLayout->addWidget(info, 1);
    cardLayout->addWidget(infoBox);

    auto *saveLayout = new QHBoxLayout;
    saveLayout->setObjectName(QStringLiteral("saveLayout"));
    saveLayout->addStretch(1);
    m_btnSaveProfile = new QPushButton(QStringLiteral("Save Company Profile"), card);
    m_btnSaveProfile->setObjectName(QStringLiteral("btnSaveProfile"));
    m_btnSaveProfile->setMinimumSize(190, 46);
    saveLayout->addWidget(m_btnSaveProfile);
    cardLayout->addLayout(saveLayout);

    // Called when the card already has its layout, since the editor adds itself to the end of it.
    // The stretch that follows keeps spare height below the editor instead of between the rows.
    buildCatalogEditor(card);
    cardLayout->addStretch(1);

    contentLayout->addWidget(card);
    contentLayout->addStretch(1);
}

// Builds the group with the hint, the label for the active type, the entry row, the table and the
// remove button. The label and the table stay empty here; refreshCatalog() fills both, and the
// constructor connects the buttons.
void CompanyProfile::buildCatalogEditor(QWidget *card)
{
    // In a group box title a single & marks a shortcut letter, so the doubled one is needed to
    // show one ampersand.
    auto *box = new QGroupBox(QStringLiteral("Business Product Catalog && Units"), card);
    box->setObjectName(QStringLiteral("businessProductCatalogBox"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 18, 14, 14);
    layout->setSpacing(8);

    auto *hint = namedLabel(
        QStringLiteral("catalogHint"),
        QStringLiteral("Categories, companies/brands and category-wise units are automatically "
                       "prepared for the selected Business Type. Product Master uses this catalog; "
                       "existing custom entries are preserved."),
        box);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_catalogActiveBusiness = namedLabel(QStringLiteral("catalogActiveBusiness"), QString(), box);
    // A sheet set on the label itself wins over the page's sheet, which would otherwise make
    // labels inside the card transparent and without a border.
    m_catalogActiveBusiness->setStyleSheet(QStringLiteral(
        "color: #1d4ed8; font-weight: bold; background: #eff6ff; border: 1px solid #bfdbfe; "
        "border-radius: 7px; padding: 7px 9px;"));
    layout->addWidget(m_catalogActiveBusiness);

    auto *entryRow = new QHBoxLayout;
    entryRow->setSpacing(8);
    m_catalogEntryType = new QComboBox(box);
    m_catalogEntryType->setObjectName(QStringLiteral("catalogEntryType"));
    // The order is a rule for other methods: addCatalogEntryClicked() takes index 0 as a category
    // and any other as a brand. The table's columns follow the same order, and
    // removeCatalogEntryClicked() relies on it.
    m_catalogEntryType->addItems({QStringLiteral("Product Category"),
                                  QStringLiteral("Company / Brand")});
    m_catalogEntryType->setMinimumWidth(150);
    m_catalogEntryInput = makeLineEdit(QStringLiteral("catalogEntryInput"),
                                       QStringLiteral("Type category or company / brand"), 0, box);
    m_catalogAddButton = new QPushButton(QStringLiteral("+ Add"), box);
    m_catalogAddButton->setObjectName(QStringLiteral("catalogAddButton"));
    m_catalogAddButton->setMinimumWidth(95);
    entryRow->addWidget(m_catalogEntryType);
    entryRow->addWidget(m_catalogEntryInput, 1);
    entryRow->addWidget(m_catalogAddButton);
    layout->addLayout(entryRow);

    m_catalogTable = new QTableWidget(0, 2, box);
    m_catalogTable->setObjectName(QStringLiteral("businessCatalogTable"));
    m_catalogTable->setHorizontalHeaderLabels({QStringLiteral("Product Category"),
                                               QStringLiteral("Company / Brand")});
    m_catalogTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_catalogTable->verticalHeader()->setVisible(false);
    // A row pairs an unrelated category and brand, so the user picks one cell.
    m_catalogTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_catalogTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing into a cell would change only the view and not the stored entry, so changes go
    // through the add and remove buttons.
    m_catalogTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Between these two heights the table follows the layout; a longer list scrolls inside the
    // table and does not stretch the page.
    m_catalogTable->setMinimumHeight(170);
    m_catalogTable->setMaximumHeight(250);
    layout->addWidget(m_catalogTable);

    auto *removeRow = new QHBoxLayout;
    removeRow->addStretch(1);
    m_catalogRemoveButton = new QPushButton(QStringLiteral("Remove Selected Entry"), box);
    m_catalogRemoveButton->setObjectName(QStringLiteral("catalogRemoveButton"));
    m_catalogRemoveButton->setMinimumWidth(170);
    removeRow->addWidget(m_catalogRemoveButton);
    layout->addLayout(removeRow);

    // Set on the group box, this sheet is nearer to its widgets than the page's and wins where
    // both set the same property, such as the weight of the hint's text. The names in its
    // selectors must match the object names given above.
    box->setStyleSheet(QStringLiteral(
        "QGroupBox#businessProductCatalogBox { background: white; border: 1px solid #e3e8ef; "
        "border-radius: 12px; margin-top: 12px; padding: 12px; font-size: 12pt; "
        "font-weight: bold; color: #111827; }"
        "QGroupBox#businessProductCatalogBox::title { subcontrol-origin: margin; left: 14px; "
        "padding: 0 4px; color: #111827; background: white; }"
        "QLabel#catalogHint { color: #64748b; font-size: 9pt; font-weight: normal; }"
        "QTableWidget#businessCatalogTable { background: white; border: 1px solid #dbe3ee; "
        "border-radius: 8px; gridline-color: #edf2f7; selection-background-color: #eaf2ff; "
        "selection-color: #172033; font-weight: normal; }"
        "QHeaderView::section { background: #f8fafc; color: #475569; border: none; "
        "border-bottom: 1px solid #e2e8f0; padding: 8px; font-weight: 600; }"
        "QPushButton#catalogAddButton { background: #16a34a; color: white; border: none; "
        "border-radius: 7px; padding: 8px 14px; font-weight: 600; }"
        "QPushButton#catalogRemoveButton { background: #f8fafc; color: #b91c1c; "
        "border: 1px solid #fecaca; border-radius: 7px; padding: 8px 14px; font-weight: 600; }"));

    // The cast is not checked at run time: it holds because buildForm() gives the card a
    // QVBoxLayout before calling this method. If the card ever gets another kind of layout, this
    // line has to change with it.
    static_cast<QVBoxLayout *>(card->layout())->addWidget(box);
}

// One sheet for the whole page, matched by widget class and object name. Its first rule gives
// every widget the grey page background, so labels within the two cards are set transparent again;
// otherwise each would stand as a grey box on white.
void CompanyProfile::applyPageStyle()
{
    setStyleSheet(QStringLiteral(
        "QWidget { font-family: 'Segoe UI'; font-size: 10pt; color: #1f2937; "
        "background: #f5f7fb; }"
        "QFrame#pageHeader, QFrame#businessCard { background: white; border: 1px solid #e3e8ef; "
        "border-radius: 12px; }"
        "QFrame#pageHeader QLabel, QFrame#businessCard QLabel { background: transparent; "
        "border: none; }"
        "QLabel#lblTitle { font-size: 19pt; font-weight: bold; color: #111827; }"
        "QLabel#lblSubtitle { color: #6b7280; font-size: 9.5pt; }"
        "QLabel#lblSectionTitle { font-size: 12pt; font-weight: bold; }"
        "QLabel#lblSectionSubtitle { color: #6b7280; font-size: 9pt; }"
        "QPushButton#btnSaveProfile { background: #2563eb; color: white; font-weight: bold; "
        "border: none; border-radius: 8px; }"
        "QPushButton#btnSaveProfile:hover { background: #1d4ed8; }"
        "QPushButton#btnSaveProfile:pressed { background: #1e40af; }"
        "QFrame#infoBox { background: #eff6ff; border: 1px solid #bfdbfe; border-radius: 8px; }"
        "QLabel#lblInfo { color: #1e40af; font-size: 9pt; }"
        "QLineEdit, QTextEdit, QComboBox { background: white; border: 1px solid #cfd6df; "
        "border-radius: 7px; padding: 6px; selection-background-color: #2563eb; "
        "selection-color: white; }"
        "QLineEdit:hover, QTextEdit:hover, QComboBox:hover { border: 1px solid #93b4e6; }"
        "QLineEdit:focus, QTextEdit:focus, QComboBox:focus { border: 1px solid #2563eb; }"));
}

// Adding to the cleared box selects the first entry, and setCurrentText() then moves to the
// default if the list has it. As the box is not editable, a default that is not listed changes
// nothing here; loadProfile() appends it where it is needed.
void CompanyProfile::loadBusinessTypes()
{
    m_cmbBusinessType->clear();
    m_cmbBusinessType->addItems(companyBusinessTypes());
    m_cmbBusinessType->setCurrentText(defaultBusinessType());
}

// Works like loadBusinessTypes(). Clearing also drops an entry appended for an older profile, so a
// later call would need loadProfile() after it.
void CompanyProfile::loadTaxSystems()
{
    m_cmbTaxSystem->clear();
    m_cmbTaxSystem->addItems(companyTaxSystems());
    m_cmbTaxSystem->setCurrentText(defaultTaxSystem());
}

// The stored profile is read again whenever the page is shown, so a change saved elsewhere
// appears. Text typed but not saved gives way to the stored values. The tables and columns are
// ensured before the read, in the same order as in the constructor.
void CompanyProfile::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureCompanyProfileTables();
    ensureProductBusinessTypeColumns();
    loadProfile();
}

// Copies the stored profile into the fields. After a failed read the page stays as it was. Where
// no profile is stored, only the type, the tax system and the currency get their defaults, and the
// other fields are not touched.
void CompanyProfile::loadProfile()
{
    CompanyProfileRecord record;
    switch (loadCompanyProfile(&record)) {
    case ProfileLoad::Failed:
        return;
    case ProfileLoad::Missing:
        selectOrAppend(m_cmbBusinessType, defaultBusinessType());
        selectOrAppend(m_cmbTaxSystem, defaultTaxSystem());
        m_txtCurrencySymbol->setText(defaultCurrencySymbol());
        return;
    case ProfileLoad::Loaded:
        break;
    }
    m_txtCompanyName->setText(record.companyName);
    m_txtOwnerName->setText(record.ownerName);
    m_txtGSTIN->setText(record.gstin);
    m_txtPhone->setText(record.phone);
    m_txtEmail->setText(record.email);
    m_txtAddress->setPlainText(record.address);

    // A type of blanks alone counts as none and gives the default, while " Retail " is looked up
    // as "Retail". The tax system and the currency below are treated the same way. Selecting a
    // different type here also refreshes the catalog once the constructor has connected the box.
    const QString type = record.businessType.trimmed();
    selectOrAppend(m_cmbBusinessType, type.isEmpty() ? defaultBusinessType() : type);
    const QString tax = record.taxSystem.trimmed();
    selectOrAppend(m_cmbTaxSystem, tax.isEmpty() ? defaultTaxSystem() : tax);
    const QString currency = record.currencySymbol.trimmed();
    m_txtCurrencySymbol->setText(currency.isEmpty() ? defaultCurrencySymbol() : currency);
}

// The key under which catalog entries are read, added and removed. It is empty when nothing is
// selected, and callers test for that before they seed or add.
QString CompanyProfile::selectedBusinessType() const
{
    return m_cmbBusinessType->currentText().trimmed();
}

// Hands the fields over just as they are and makes no check of its own. The result decides the
// rest: which kind of box is shown, with what title and text, and which field gets the focus.
void CompanyProfile::onSaveProfile()
{
    CompanyProfileRecord input;
    input.companyName = m_txtCompanyName->text();
    input.ownerName = m_txtOwnerName->text();
    input.gstin = m_txtGSTIN->text();
    input.phone = m_txtPhone->text();
    input.email = m_txtEmail->text();
    input.address = m_txtAddress->toPlainText();
    input.businessType = m_cmbBusinessType->currentText();
    input.taxSystem = m_cmbTaxSystem->currentText();
    input.currencySymbol = m_txtCurrencySymbol->text();

    const ProfileSaveResult result = saveCompanyProfile(input);
    // An empty currency is saved as the rupee sign and shown so at once.
    if (input.currencySymbol.trimmed().isEmpty() && !result.saved.currencySymbol.isEmpty())
        m_txtCurrencySymbol->setText(result.saved.currencySymbol);
    switch (result.kind) {
    case ProfileSaveResult::Kind::Information:
        Prompts::information(this, result.title, result.text);
        break;
    case ProfileSaveResult::Kind::Warning:
        Prompts::warning(this, result.title, result.text);
        break;
    case ProfileSaveResult::Kind::Critical:
        Prompts::critical(this, result.title, result.text);
        break;
    }
    // Only these two fields are ever given the focus; with any other value it stays where it is.
    if (result.focus == ProfileSaveResult::Field::CompanyName)
        m_txtCompanyName->setFocus();
    else if (result.focus == ProfileSaveResult::Field::BusinessType)
        m_cmbBusinessType->setFocus();
}

// Rebuilds the label and the table for the selected type from what is stored. It runs after each
// change of type and after each entry added or removed. With no type selected the table is left
// empty and nothing is seeded.
void CompanyProfile::refreshCatalog()
{
    const QString type = selectedBusinessType();
    m_catalogActiveBusiness->setText(
        QStringLiteral("Active Product Catalog: ")
        + (type.isEmpty() ? QStringLiteral("No Business Type Selected") : type));

    // Painting is held back while the rows are replaced, so the table does not flicker. No path
    // may leave the method before updates are switched on again at the end, or the table would
    // stay frozen.
    m_catalogTable->setUpdatesEnabled(false);
    // This deletes the old items, so a pointer to a cell taken before the call must not be used
    // after it.
    m_catalogTable->setRowCount(0);
    if (!type.isEmpty()) {
        // Seeded before the two reads, so that entries it adds are already among those shown.
        seedBusinessCatalog(type);
        const QStringList categories = catalogEntries(type, CatalogEntryType::Category);
        const QStringList brands = catalogEntries(type, CatalogEntryType::Brand);
        // The longer list sets the number of rows, and value(i) gives an empty text past the end
        // of the shorter one. With 5 categories and 3 brands there are 5 rows, and the brand cells
        // of the last two are blank.
        const int rows = qMax(categories.size(), brands.size());
        m_catalogTable->setRowCount(rows);
        for (int i = 0; i < rows; ++i) {
            m_catalogTable->setItem(i, 0, new QTableWidgetItem(categories.value(i)));
            m_catalogTable->setItem(i, 1, new QTableWidgetItem(brands.value(i)));
        }
    }
    m_catalogTable->setUpdatesEnabled(true);
}

// Checks the type, then the text, then the database, and stops at the first that is missing.
// Nothing is written before all three are there.
void CompanyProfile::addCatalogEntryClicked()
{
    const QString type = selectedBusinessType();
    const QString value = m_catalogEntryInput->text().trimmed();
    if (type.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Business Type Required"),
                         QStringLiteral("Please select a Business Type first."));
        return;
    }
    if (value.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Entry Required"),
                         QStringLiteral("Please type a category or company / brand."));
        m_catalogEntryInput->setFocus();
        return;
    }
    if (!databaseAvailable())
        return;

    const CatalogEntryType entryType = m_catalogEntryType->currentIndex() == 0
                                           ? CatalogEntryType::Category
                                           : CatalogEntryType::Brand;
    QString error;
    // On an error the typed text stays in the field, so the user can correct it or try again.
    if (!addCatalogEntry(type, entryType, value, &error)) {
        Prompts::warning(this, QStringLiteral("Catalog Error"),
                         QStringLiteral("Entry could not be saved.\n\n") + error);
        return;
    }
    // Cleared only after a successful save; the focus then returns to the field, so several
    // entries can be typed one after another.
    m_catalogEntryInput->clear();
    refreshCatalog();
    m_catalogEntryInput->setFocus();
}

void CompanyProfile::removeCatalogEntryClicked()
{
    // Only the entry in the chosen cell: the other cell of its row is an
    // unrelated entry of the other list.
    const QTableWidgetItem *item = m_catalogTable->currentItem();
    // A cell that only fills up the shorter list has an item with empty text, so it is answered in
    // the same way as no selection.
    const QString value = item ? item->text().trimmed() : QString();
    if (!item || value.isEmpty()) {
        Prompts::information(this, QStringLiteral("Remove Entry"),
                             QStringLiteral("Please select a category or company entry first."));
        return;
    }
    if (!databaseAvailable())
        return;
    // The column tells which list the entry belongs to, 0 for categories and 1 for brands. The
    // item is last used here, before the refresh deletes it.
    removeCatalogEntry(selectedBusinessType(),
                       item->column() == 0 ? CatalogEntryType::Category : CatalogEntryType::Brand,
                       value);
    // Read again instead of blanking the cell, because the entries below move up: brands A, B, C
    // without B put C in B's row.
    refreshCatalog();
}
