/*
 * Shows the products sold without GST as a page with a header, four summary cards, a toolbar and a
 * table. ProductPage supplies the shared behaviour; this class gives it the texts and query from
 * pageTexts, the widgets and the model, and overrides for the table check, the row reading and the
 * dialog. The constructor creates the widgets first, then the model, then connects the controls,
 * as each step uses what the one before made. Rows are read by position, so the query and readRow
 * must agree on the column order.
 */
#include "nongstproductmaster.h"

#include "books/money.h"
#include "core/pagewidgets.h"
#include "masters/nongstproductdialog.h"
#include "masters/productfields.h"
#include "masters/productlist.h"
#include "masters/productlistmodel.h"
#include "masters/producttables.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Gives the base class its query, search clause and messages. As a local static the object is
// built once, on first use, and lives until the program ends, so a reference to it stays valid as
// long as the page does.
const ProductPageTexts &pageTexts()
{
    // The values are matched to the members of ProductPageTexts by position, so their order here
    // must follow its declaration. In the query %2 is the place of the table name and %1, at the
    // very end, that of the search clause, which is why that clause opens with a blank and AND.
    // The five comparisons share the one name :search. The eleven selected columns are read by
    // number in readRow: adding or moving one means changing both.
    static const ProductPageTexts t{
        kNonGstProductTable,
        QStringLiteral(
            "SELECT id, product_code, product_name, category, brand, uom, purchase_price, sale_price, "
            "opening_stock, min_stock_alert, status FROM %2 WHERE ")
            + productListBusinessKey() + QStringLiteral(" = TRIM(:business_type)%1"),
        QStringLiteral(
            " AND (product_code LIKE :search OR product_name LIKE :search OR category LIKE :search "
            "OR brand LIKE :search OR uom LIKE :search)"),
        QStringLiteral("NonGstProductMaster: Database not open."),
        QStringLiteral("NonGstProductMaster: No Business Type configured in Company Profile."),
        QStringLiteral("Non-GST prepare failed:"),
        QStringLiteral("Unable to load Non-GST products.\n\n"),
        QStringLiteral("Non-GST summary")};
    return t;
}

// The rules find their widgets by object name, so these names and those set in buildUi and newCard
// have to change together. A widget whose name no longer matches silently loses its look.
const auto kPageStyle = QLatin1String(R"(
QWidget#NonGstProductMaster { background: #f8fafc; font-family: 'Segoe UI'; }
QLabel#pageTitle { color: #0f172a; font-size: 24px; font-weight: 700; }
QLabel#pageSubtitle { color: #64748b; font-size: 13px; }
QLabel#businessProfileLabel { background: #eff6ff; color: #1d4ed8; border: 1px solid #bfdbfe;
    border-radius: 9px; padding: 8px 12px; font-weight: 600; }
QFrame#cardFrameTotal, QFrame#cardFrameActive, QFrame#cardFrameOut, QFrame#cardFrameLow {
    background: #ffffff; border: 1px solid #e2e8f0; border-radius: 12px; }
QLabel#cardCaption { color: #64748b; font-size: 12px; }
QLabel#cardValue { color: #0f172a; font-size: 21px; font-weight: 700; }
QLineEdit#txtSearchProduct { background: #ffffff; border: 1px solid #cbd5e1; border-radius: 9px;
    padding: 0 12px; min-height: 40px; }
QLineEdit#txtSearchProduct:focus { border-color: #2563eb; }
QPushButton { min-height: 40px; border-radius: 9px; padding: 0 16px; font-weight: 600; }
QPushButton#btnAddProduct { background: #2563eb; color: #ffffff; border: none; }
QPushButton#btnAddProduct:hover { background: #1d4ed8; }
QPushButton#btnEditProduct { background: #0f766e; color: #ffffff; border: none; }
QPushButton#btnEditProduct:hover { background: #115e59; }
QPushButton#btnRefreshList { background: #ffffff; color: #334155; border: 1px solid #cbd5e1; }
QPushButton#btnRefreshList:hover { background: #f1f5f9; }
QTableView#tableProduct { background: #ffffff; border: 1px solid #e2e8f0; border-radius: 10px;
    gridline-color: #eef2f7; selection-background-color: #eaf2ff; selection-color: #172033; }
)");

// Set on the table itself through setupProductTable, apart from the page's sheet. Where the two
// conflict, Qt lets the widget's own sheet win over its ancestor's.
const auto kTableStyle = QLatin1String(R"(
QTableView { font-size: 13px; }
QTableView::item { padding: 8px; border-bottom: 1px solid #f1f5f9; }
QTableView::item:selected { background: #eaf2ff; color: #172033; }
QHeaderView::section { background: #f8fafc; color: #475569; border: none;
    border-bottom: 1px solid #e2e8f0; padding: 11px 8px; font-size: 12px; font-weight: 600; }
)");

const QColor kRed(QStringLiteral("#dc2626"));
const QColor kAmber(QStringLiteral("#d97706"));
const QColor kGreen(QStringLiteral("#059669"));
const QColor kGrey(QStringLiteral("#64748b"));

// Builds one summary card, a caption above a figure. The frame is returned for the caller's
// layout, while the figure's label comes back through value, a reference to the caller's pointer.
// That pointer is what tells the four figures apart later, since their labels all end up with the
// same object name.
QFrame *newCard(QWidget *parent, const char *frameName, const char *layoutName,
                const char *captionName, const QString &caption, QLabel *&value,
                const char *valueName)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QLatin1String(frameName));
    card->setFrameShape(QFrame::StyledPanel);
    card->setFrameShadow(QFrame::Raised);
    card->setMinimumSize(180, 78);
    auto *layout = new QVBoxLayout(card);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setContentsMargins(14, 11, 14, 10);
    auto *captionLabel = new QLabel(caption, card);
    captionLabel->setObjectName(QLatin1String(captionName));
    // Shows 0 until a real count is set through the pointer.
    value = new QLabel(QStringLiteral("0"), card);
    value->setObjectName(QLatin1String(valueName));
    layout->addWidget(captionLabel);
    layout->addWidget(value);
    // The page's style sheet addresses every caption and value by one name.
    captionLabel->setObjectName(QStringLiteral("cardCaption"));
    value->setObjectName(QStringLiteral("cardValue"));
    return card;
}

} // namespace

NonGstProductMaster::NonGstProductMaster(QWidget *parent)
    : ProductPage(pageTexts(), parent)
{
    buildUi();
    ensureNonGstProductTable(this); // upkeep other pages rely on; the list is read when shown
    // Needs m_table from buildUi and creates m_model; the controls are connected only after both
    // exist.
    setupTable();
    connectControls();
}

NonGstProductMaster::~NonGstProductMaster() = default;

void NonGstProductMaster::buildUi()
{
    // The page's background rule in kPageStyle is tied to this name.
    setObjectName(QStringLiteral("NonGstProductMaster"));
    setWindowTitle(QStringLiteral("Non-GST Product Master"));
    resize(1200, 760);
    setStyleSheet(kPageStyle);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(14);
    mainLayout->setContentsMargins(22, 20, 22, 20);

    auto *headerLayout = new QHBoxLayout;
    headerLayout->setObjectName(QStringLiteral("headerLayout"));
    headerLayout->setSpacing(12);
    auto *titleLayout = new QVBoxLayout;
    titleLayout->setObjectName(QStringLiteral("titleLayout"));
    titleLayout->setSpacing(3);
    auto *title = new QLabel(QStringLiteral("Non-GST Product Master"), this);
    title->setObjectName(QStringLiteral("pageTitle"));
    auto *subtitle = new QLabel(QStringLiteral("Manage products without GST and keep the product "
                                               "catalog linked to the active Company Profile."),
                                this);
    subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    subtitle->setWordWrap(true);
    titleLayout->addWidget(title);
    titleLayout->addWidget(subtitle);
    headerLayout->addLayout(titleLayout);
    headerLayout->addStretch(1);
    m_businessProfile = namedLabel(QStringLiteral("businessProfileLabel"),
                                   QStringLiteral("Business Profile: Loading..."), this);
    m_businessProfile->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(m_businessProfile);
    mainLayout->addLayout(headerLayout);

    auto *summaryLayout = new QHBoxLayout;
    summaryLayout->setObjectName(QStringLiteral("summaryLayout"));
    summaryLayout->setSpacing(12);
    // m_total and the three pointers below are filled by newCard through its reference parameter.
    // Like the search box, buttons and table, they are inherited from ProductPage, not declared in
    // this class.
    summaryLayout->addWidget(newCard(this, "cardFrameTotal", "cardLayoutTotal", "cardCaptionTotal",
                                     QStringLiteral("Total Products"), m_total, "lblTotalProducts"));
    summaryLayout->addWidget(newCard(this, "cardFrameActive", "cardLayoutActive",
                                     "cardCaptionActive", QStringLiteral("Active Products"),
                                     m_active, "lblActiveProducts"));
    summaryLayout->addWidget(newCard(this, "cardFrameOut", "cardLayoutOut", "cardCaptionOut",
                                     QStringLiteral("Out of Stock"), m_outOfStock, "lblOutOfStock"));
    summaryLayout->addWidget(newCard(this, "cardFrameLow", "cardLayoutLow", "cardCaptionLow",
                                     QStringLiteral("Low Stock"), m_lowStock, "lblLowStock"));
    // Collects spare width at the right, so the cards stay side by side at the left.
    summaryLayout->addStretch(1);
    mainLayout->addLayout(summaryLayout);

    auto *toolbarLayout = new QHBoxLayout;
    toolbarLayout->setObjectName(QStringLiteral("toolbarLayout"));
    toolbarLayout->setSpacing(10);
    // The toolbar widgets are only created here; nothing in buildUi reacts to them, and
    // connectControls runs later in the constructor.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearchProduct"));
    m_search->setPlaceholderText(QStringLiteral("Search by code, product, category, brand or UOM..."));
    m_search->setMinimumSize(360, 40);
    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    m_refresh->setObjectName(QStringLiteral("btnRefreshList"));
    m_edit = new QPushButton(QStringLiteral("Edit Product"), this);
    m_edit->setObjectName(QStringLiteral("btnEditProduct"));
    m_add = new QPushButton(QStringLiteral("+ Add Product"), this);
    m_add->setObjectName(QStringLiteral("btnAddProduct"));
    toolbarLayout->addWidget(m_search);
    toolbarLayout->addStretch(1);
    toolbarLayout->addWidget(m_refresh);
    toolbarLayout->addWidget(m_edit);
    toolbarLayout->addWidget(m_add);
    mainLayout->addLayout(toolbarLayout);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableProduct"));
    m_table->setMinimumSize(700, 350);
    // The stretch factor of 1 gives the table the height left over by the header, cards and
    // toolbar.
    mainLayout->addWidget(m_table, 1);
}

// Describes the columns and colours, creates the model from them and attaches it to the table.
void NonGstProductMaster::setupTable()
{
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // Each entry is a heading, the field shown under it and its alignment, listed from left to
    // right. There are ten columns for the eleven values of a row: the minimum stock alert is read
    // but gets no column of its own.
    const QVector<ProductColumn> columns = {
        {QStringLiteral("ID"), ProductField::Id, Qt::AlignHCenter},
        {QStringLiteral("SKU / Code"), ProductField::Code, left},
        {QStringLiteral("Product Name"), ProductField::Name, left},
        {QStringLiteral("Category"), ProductField::Category, left},
        {QStringLiteral("Company / Brand"), ProductField::Brand, left},
        {QStringLiteral("UOM"), ProductField::Uom, Qt::AlignHCenter},
        {QStringLiteral("Buy Rate"), ProductField::Buy, right},
        {QStringLiteral("Sell Rate"), ProductField::Sell, right},
        {QStringLiteral("Stock"), ProductField::Stock, right},
        {QStringLiteral("Status"), ProductField::Status, Qt::AlignHCenter}};
    // Stock is coloured by three states, red, amber and green, and the status by two, green and
    // grey. Bold is switched on here for fine stock and for inactive products.
    ProductListColours colours;
    colours.outOfStock = kRed;
    colours.lowStock = kAmber;
    colours.fineStock = kGreen;
    colours.fineStockBold = true;
    colours.active = kGreen;
    colours.inactive = kGrey;
    colours.inactiveBold = true;
    // Owned by the page: a Qt view does not take ownership of the model it shows.
    m_model = new ProductListModel(columns, colours, this);
    setupProductTable(m_table, m_model, kTableStyle);
    // Focus policy and row height are set after setupProductTable, so they hold whatever that call
    // has set.
    m_table->setFocusPolicy(Qt::StrongFocus);
    m_table->verticalHeader()->setDefaultSectionSize(44);
}

// The base class handles the event first, then the header's profile label is renewed, on each
// showing and not just the first.
void NonGstProductMaster::showEvent(QShowEvent *event)
{
    ProductPage::showEvent(event);
    // A profile saved since the last visit shows here too.
    const QString businessType = productBusinessType(kNonGstProductTable);
    // An empty business type means none is configured, and the label says so instead of showing a
    // profile text with a gap in it.
    m_businessProfile->setText(businessType.isEmpty()
                                   ? QStringLiteral("Business Profile: Not set")
                                   : productProfileText(businessType, currentCompanyName()));
}

// The same upkeep as in the constructor, but here the result matters: it is passed on to the
// caller.
bool NonGstProductMaster::ensureTable()
{
    return ensureNonGstProductTable(this);
}

// Turns the query's current record into a list row, without moving the query. The numbers 0 to 10
// are the positions in the SELECT of pageTexts: 0 is id, 6 purchase_price, 10 status. A NULL text
// becomes an empty string and a NULL id 0, as QVariant converts them.
ProductListRow NonGstProductMaster::readRow(const QSqlQuery &q) const
{
    ProductListRow row;
    row.id = q.value(0).toLongLong();
    row.code = q.value(1).toString();
    row.name = q.value(2).toString();
    row.category = q.value(3).toString();
    row.brand = q.value(4).toString();
    row.uom = q.value(5).toString();
    row.buy = storedNumber(q.value(6));
    row.sell = storedNumber(q.value(7));
    // The stock shown is the opening_stock column, position 8; position 9 is min_stock_alert.
    row.stock = storedNumber(q.value(8));
    row.minStockAlert = storedNumber(q.value(9));
    row.status = q.value(10).toString();
    return row;
}

// Names the dialog class for the shared add and edit handling. The three arguments have to fit the
// constructor of NonGstProductDialog, where id 0 stands for a new product.
bool NonGstProductMaster::execProductDialog(int productId, const QString &businessType,
                                            const QString &companyName)
{
    return execDialogOf<NonGstProductDialog>(productId, businessType, companyName);
}
