/*
 * Builds the GST product page: header with buttons, search field, four figure cards and the
 * product table. The constructor makes the widgets, readies the product table in the database,
 * joins a ProductListModel to the view and then connects the controls. What is particular to this
 * page is handed to the ProductPage base as a set of texts, while ensureTable(), readRow() and
 * execProductDialog() supply its table, row layout and dialog. The SELECT in pageTexts() and the
 * positions in readRow() form one contract and must change together.
 */
#include "productmaster.h"

#include "books/money.h"
#include "masters/productdialog.h"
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

// The texts are built at the first call and live until the program ends, so the reference handed
// to the base stays good however often pages are opened and closed.
const ProductPageTexts &pageTexts()
{
    // The list statement has two gaps: %2 takes a table name after FROM, and %1 at the end leaves
    // room for a further condition, such as the search clause given next. It carries no ORDER BY,
    // since ProductListModel adds its own order and page limits. The left side of the business
    // type test comes from productListBusinessKey() because an index on an expression serves a
    // query that spells the same expression. The search clause uses :search five times, so one
    // bound pattern is tried on code, name, brand, category and HSN.
    static const ProductPageTexts t{
        kGstProductTable,
        QStringLiteral(
            "SELECT id, product_code, product_name, brand, category, hsn_code, gst_rate, tax_type, "
            "purchase_price, sale_price, opening_stock, min_stock_alert, status FROM %2 WHERE ")
            + productListBusinessKey() + QStringLiteral(" = TRIM(:business_type)%1"),
        QStringLiteral(
            " AND (product_code LIKE :search OR product_name LIKE :search OR brand LIKE :search "
            "OR category LIKE :search OR hsn_code LIKE :search)"),
        QStringLiteral("ProductMaster: Database is not open."),
        QStringLiteral("ProductMaster: No Business Type selected in Company Profile."),
        QStringLiteral("ProductMaster prepare failed:"),
        QStringLiteral("Unable to load products.\n\n"),
        QStringLiteral("ProductMaster summary")};
    return t;
}

// Most rules find their widget by object name, so a name changed in buildUi() or in a newCard()
// call loses its style without any error. The plain QPushButton rule gives all three buttons their
// shape, and the named rules add the colours.
const auto kPageStyle = QLatin1String(R"(
QWidget#ProductMaster { background: #f6f8fc; font-family: 'Segoe UI'; }
QFrame#headerCard, QFrame#searchCard, QFrame#cardTotal, QFrame#cardActive, QFrame#cardOut,
QFrame#cardLow, QFrame#tableCard { background: #ffffff; border: 1px solid #e5e7eb; border-radius: 12px; }
QLabel#lblTitle { color: #111827; font-size: 24px; font-weight: bold; }
QLabel#lblSubtitle { color: #64748b; font-size: 13px; }
QLabel#lblInventoryTitle { color: #111827; font-size: 17px; font-weight: bold; }
QLabel#lblInventorySubtitle { color: #64748b; font-size: 12px; }
QLabel#lblTotalProducts, QLabel#lblActiveProducts, QLabel#lblOutOfStock, QLabel#lblLowStock {
    color: #111827; font-size: 25px; font-weight: bold; }
QLineEdit#txtSearchProduct { background: #f8fafc; border: 1px solid #dbe3ee; border-radius: 9px;
    padding: 0 12px; min-height: 38px; font-size: 13px; }
QLineEdit#txtSearchProduct:focus { border: 1px solid #2563eb; background: #ffffff; }
QPushButton { border-radius: 9px; font-size: 13px; font-weight: 600; padding: 0 14px; }
QPushButton#btnAddProduct { background: #2563eb; color: #ffffff; border: none; }
QPushButton#btnAddProduct:hover { background: #1d4ed8; }
QPushButton#btnEditProduct { background: #ffffff; color: #2563eb; border: 1px solid #2563eb; }
QPushButton#btnRefreshList { background: #ffffff; color: #334155; border: 1px solid #cbd5e1; }
QLabel#lblTotalIcon, QLabel#lblActiveIcon, QLabel#lblOutIcon, QLabel#lblLowIcon {
    border-radius: 21px; font-size: 18px; font-weight: bold; }
QLabel#lblTotalIcon { background: #eff6ff; color: #2563eb; }
QLabel#lblActiveIcon { background: #ecfdf5; color: #059669; }
QLabel#lblOutIcon { background: #fef2f2; color: #dc2626; }
QLabel#lblLowIcon { background: #fffbeb; color: #d97706; }
)");

// Set on the table itself, not on the page, so where the two sheets conflict this one wins.
const auto kTableStyle = QLatin1String(R"(
QTableView { background: #ffffff; border: 1px solid #e2e8f0; border-radius: 10px;
    gridline-color: #edf2f7; font-size: 13px; }
QTableView::item { padding: 8px; }
QTableView::item:selected { background: #eaf2ff; color: #172033; }
QHeaderView::section { background: #f8fafc; color: #475569; font-size: 12px; font-weight: 600;
    padding: 8px; border: none; border-bottom: 1px solid #e2e8f0; }
)");

// Red and amber repeat the icon colours of the out-of-stock and low-stock cards in kPageStyle;
// change both places together to keep cells and cards alike.
const QColor kRed(QStringLiteral("#dc2626"));
const QColor kAmber(QStringLiteral("#d97706"));
const QColor kGreen(QStringLiteral("#15803d"));
const QColor kGrey(QStringLiteral("#64748b"));

// Builds one figure card and hands back two things: the card as the result, and its figure label
// through value, a reference to the caller's pointer. The card belongs to parent and the labels to
// the card, so the caller frees nothing. The char names are read as Latin-1, while the icon and
// caption are QStrings because icons such as "▦" lie outside it.
QFrame *newCard(QWidget *parent, const char *name, const char *layoutName, const char *iconName,
                const QString &icon, QLabel *&value, const char *valueName,
                const char *captionName, const QString &caption)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QLatin1String(name));
    card->setMinimumHeight(105);
    auto *layout = new QHBoxLayout(card);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setContentsMargins(16, 14, 16, 14);
    auto *iconLabel = new QLabel(icon, card);
    iconLabel->setObjectName(QLatin1String(iconName));
    // The fixed 42 by 42 size goes with the 21px border radius in kPageStyle: half the side, which
    // makes the icon's background a circle. Change one and the other must follow.
    iconLabel->setFixedSize(42, 42);
    iconLabel->setAlignment(Qt::AlignCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Shows "0" until a first count is put into the label.
    value = new QLabel(QStringLiteral("0"), card);
    value->setObjectName(QLatin1String(valueName));
    auto *captionLabel = new QLabel(caption, card);
    captionLabel->setObjectName(QLatin1String(captionName));
    // Styled here because kPageStyle has no rule for the caption names.
    captionLabel->setStyleSheet(QStringLiteral("color:#64748b; font-size:12px; font-weight:600;"));
    texts->addWidget(value);
    texts->addWidget(captionLabel);
    layout->addWidget(iconLabel);
    layout->addLayout(texts);
    // Takes up the spare width, so icon and figure stay at the left as the card grows.
    layout->addStretch(1);
    return card;
}

} // namespace

// The order of the calls matters: buildUi() creates m_table, which setupTable() needs, and
// setupTable() creates m_model. The controls are connected last, when widgets and model all exist,
// so no signal from the setup steps arrives through those connections.
ProductMaster::ProductMaster(QWidget *parent)
    : ProductPage(pageTexts(), parent)
{
    buildUi();
    // The result is not looked at here, so the page is built either way; ensureTable() runs the
    // same upkeep and does return the result.
    ensureGstProductTable(this); // upkeep other pages rely on; the list is read when shown
    setupTable();
    connectControls();
}

// Nothing is deleted by hand: the widgets and the model made here have the page, or a card on it,
// as their Qt parent and go with it.
ProductMaster::~ProductMaster() = default;

// Adds the parts from top to bottom and keeps in members just the widgets that are used later: the
// buttons, the search field, the four figure labels and the table. The layouts made without a
// parent get one when they are added to another layout.
void ProductMaster::buildUi()
{
    // A name already given is kept. The page background and font in kPageStyle apply to the name
    // "ProductMaster" alone, so under another name that rule does not match.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProductMaster"));
    setWindowTitle(QStringLiteral("Product Master"));
    resize(1200, 760);
    // A sheet set on the page reaches its child widgets too, including those created further down.
    setStyleSheet(kPageStyle);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(14);
    mainLayout->setContentsMargins(20, 20, 20, 20);

    auto *headerCard = new QFrame(this);
    headerCard->setObjectName(QStringLiteral("headerCard"));
    headerCard->setFrameShape(QFrame::StyledPanel);
    headerCard->setMinimumHeight(86);
    auto *headerLayout = new QHBoxLayout(headerCard);
    headerLayout->setObjectName(QStringLiteral("headerLayout"));
    headerLayout->setContentsMargins(20, 16, 20, 16);
    auto *titleLayout = new QVBoxLayout;
    titleLayout->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Product Master"), headerCard);
    title->setObjectName(QStringLiteral("lblTitle"));
    auto *subtitle = new QLabel(
        QStringLiteral("Manage products, pricing, GST, stock and product status"), headerCard);
    subtitle->setObjectName(QStringLiteral("lblSubtitle"));
    titleLayout->addWidget(title);
    titleLayout->addWidget(subtitle);
    headerLayout->addLayout(titleLayout);
    // Pushes the two buttons to the right edge of the header.
    headerLayout->addStretch(1);
    m_edit = new QPushButton(QStringLiteral("Edit"), headerCard);
    m_edit->setObjectName(QStringLiteral("btnEditProduct"));
    m_edit->setMinimumSize(105, 40);
    m_add = new QPushButton(QStringLiteral("+ Add Product"), headerCard);
    m_add->setObjectName(QStringLiteral("btnAddProduct"));
    m_add->setMinimumSize(135, 40);
    headerLayout->addWidget(m_edit);
    headerLayout->addWidget(m_add);
    mainLayout->addWidget(headerCard);

    auto *searchCard = new QFrame(this);
    searchCard->setObjectName(QStringLiteral("searchCard"));
    searchCard->setMinimumHeight(66);
    auto *searchLayout = new QHBoxLayout(searchCard);
    searchLayout->setObjectName(QStringLiteral("searchLayout"));
    searchLayout->setContentsMargins(14, 12, 14, 12);
    auto *searchIcon = new QLabel(QStringLiteral("\U0001F50E"), searchCard);
    searchIcon->setObjectName(QStringLiteral("searchIcon"));
    searchIcon->setMinimumSize(30, 30);
    searchIcon->setAlignment(Qt::AlignCenter);
    m_search = new QLineEdit(searchCard);
    m_search->setObjectName(QStringLiteral("txtSearchProduct"));
    m_search->setPlaceholderText(
        QStringLiteral("Search by product code, name, brand, category or HSN..."));
    m_refresh = new QPushButton(QStringLiteral("↻ Refresh"), searchCard);
    m_refresh->setObjectName(QStringLiteral("btnRefreshList"));
    m_refresh->setMinimumSize(105, 40);
    searchLayout->addWidget(searchIcon);
    // The stretch of 1 gives the search field the spare width; the icon and the refresh button
    // keep to their own sizes.
    searchLayout->addWidget(m_search, 1);
    searchLayout->addWidget(m_refresh);
    mainLayout->addWidget(searchCard);

    auto *cardsLayout = new QHBoxLayout;
    cardsLayout->setObjectName(QStringLiteral("cardsLayout"));
    cardsLayout->setSpacing(12);
    // Each call also fills the member passed to it, so m_total and its three neighbours are not
    // set before this point. The cards stand in the order in which showProductCounts() expects its
    // labels: total, active, out of stock, low stock.
    cardsLayout->addWidget(newCard(this, "cardTotal", "totalLayout", "lblTotalIcon",
                                   QStringLiteral("▦"), m_total, "lblTotalProducts",
                                   "lblTotalCaption", QStringLiteral("Total Products")));
    cardsLayout->addWidget(newCard(this, "cardActive", "activeLayout", "lblActiveIcon",
                                   QStringLiteral("✓"), m_active, "lblActiveProducts",
                                   "lblActiveCaption", QStringLiteral("Active Products")));
    cardsLayout->addWidget(newCard(this, "cardOut", "outLayout", "lblOutIcon", QStringLiteral("!"),
                                   m_outOfStock, "lblOutOfStock", "lblOutCaption",
                                   QStringLiteral("Out of Stock")));
    cardsLayout->addWidget(newCard(this, "cardLow", "lowLayout", "lblLowIcon", QStringLiteral("⚠"),
                                   m_lowStock, "lblLowStock", "lblLowCaption",
                                   QStringLiteral("Low Stock")));
    mainLayout->addLayout(cardsLayout);

    auto *tableCard = new QFrame(this);
    tableCard->setObjectName(QStringLiteral("tableCard"));
    auto *tableCardLayout = new QVBoxLayout(tableCard);
    tableCardLayout->setObjectName(QStringLiteral("tableCardLayout"));
    tableCardLayout->setSpacing(10);
    tableCardLayout->setContentsMargins(16, 14, 16, 16);
    auto *tableTitleLayout = new QHBoxLayout;
    auto *inventoryTitleLayout = new QVBoxLayout;
    inventoryTitleLayout->setSpacing(1);
    auto *inventoryTitle = new QLabel(QStringLiteral("Product Inventory"), tableCard);
    inventoryTitle->setObjectName(QStringLiteral("lblInventoryTitle"));
    auto *inventorySubtitle =
        new QLabel(QStringLiteral("Double-click a row to edit product details"), tableCard);
    inventorySubtitle->setObjectName(QStringLiteral("lblInventorySubtitle"));
    inventoryTitleLayout->addWidget(inventoryTitle);
    inventoryTitleLayout->addWidget(inventorySubtitle);
    tableTitleLayout->addLayout(inventoryTitleLayout);
    tableTitleLayout->addStretch(1);
    tableCardLayout->addLayout(tableTitleLayout);
    // The view has no model yet; setupTable() gives it one.
    m_table = new QTableView(tableCard);
    m_table->setObjectName(QStringLiteral("tableProduct"));
    m_table->setMinimumHeight(260);
    tableCardLayout->addWidget(m_table);
    // With a stretch of 1 the table card takes the height left over by the parts above it, and the
    // table's least height of 260 keeps some rows in view on a small window.
    mainLayout->addWidget(tableCard, 1);
}

// Defines the columns and colours, then lets setupProductTable() do the setup the product pages
// share. Settings particular to this page come after that call.
void ProductMaster::setupTable()
{
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // Two positions are fixed by setupProductTable(): column 0 is sorted descending at first,
    // which puts the newest ids on top, and column 2 takes the spare width. ID and Product Name
    // must therefore stay first and third. The rest may move, since the model goes by field and
    // not by position: Status is column 11 here but value 12 in readRow().
    const QVector<ProductColumn> columns = {
        {QStringLiteral("ID"), ProductField::Id, Qt::AlignHCenter},
        {QStringLiteral("SKU / Code"), ProductField::Code, left},
        {QStringLiteral("Product Name"), ProductField::Name, left},
        {QStringLiteral("Brand"), ProductField::Brand, left},
        {QStringLiteral("Category"), ProductField::Category, left},
        {QStringLiteral("HSN"), ProductField::Hsn, left},
        {QStringLiteral("GST %"), ProductField::GstRate, right},
        {QStringLiteral("Tax Type"), ProductField::TaxType, left},
        {QStringLiteral("Buy Rate"), ProductField::Buy, right},
        {QStringLiteral("Sell Rate"), ProductField::Sell, right},
        {QStringLiteral("Stock"), ProductField::Stock, right},
        {QStringLiteral("Status"), ProductField::Status, Qt::AlignHCenter}};
    // With both bold flags off, weight marks what stands out: out-of-stock, low and active cells
    // are bold, while sufficient stock and inactive products keep the normal weight.
    ProductListColours colours;
    colours.outOfStock = kRed;
    colours.lowStock = kAmber;
    colours.fineStock = kGreen;
    colours.fineStockBold = false;
    colours.active = kGreen;
    colours.inactive = kGrey;
    colours.inactiveBold = false;
    // The model must have its columns before setupProductTable() runs, which counts them to set
    // the resize modes. No rows are loaded yet, so the first sort made there is just remembered
    // for the first load.
    m_model = new ProductListModel(columns, colours, this);
    setupProductTable(m_table, m_model, kTableStyle);
    // These come after setupProductTable(), which calls WrappedHeader::install() on the table, so
    // they act on the header then in place.
    m_table->setShowGrid(true);
    m_table->horizontalHeader()->setVisible(true);
}

// Names the same table as the first entry of pageTexts(); the two must agree, or one table would
// be prepared and another one read.
bool ProductMaster::ensureTable()
{
    return ensureGstProductTable(this);
}

// Reads by position, so the numbers 0 to 12 must follow the SELECT in pageTexts(). A column
// inserted in the middle of that list shifts all those after it. The statement does not read the
// unit, so row.uom stays empty, and this page has no column for it.
ProductListRow ProductMaster::readRow(const QSqlQuery &q) const
{
    ProductListRow row;
    // A null id becomes 0, which productIdAt() reports as no product.
    row.id = q.value(0).toLongLong();
    row.code = q.value(1).toString();
    row.name = q.value(2).toString();
    row.brand = q.value(3).toString();
    row.category = q.value(4).toString();
    row.hsn = q.value(5).toString();
    row.gstRate = storedNumber(q.value(6));
    row.taxType = q.value(7).toString();
    row.buy = storedNumber(q.value(8));
    row.sell = storedNumber(q.value(9));
    row.stock = storedNumber(q.value(10));
    // Has no column of its own; the model needs it to choose the colour of the stock cell. With an
    // alert of 5, a stock of 5 is low and a stock of 6 is not.
    row.minStockAlert = storedNumber(q.value(11));
    row.status = q.value(12).toString();
    return row;
}

// Settles just which dialog class is opened. The three values go on to execDialogOf() unchanged,
// and its result goes straight back to the caller.
bool ProductMaster::execProductDialog(int productId, const QString &businessType,
                                      const QString &companyName)
{
    return execDialogOf<ProductDialog>(productId, businessType, companyName);
}
