/*
 * Lets the user save GST sales one at a time and keeps a running list of them with their tax
 * totals. Each accepted dialog is posted at once through postGstSale; only a saved sale becomes a
 * cart line, a table row and part of the summary. The cart list and the table must hold the same
 * lines in the same order, and totals are worked out from the cart, not from the cells. Removing a
 * line or locking the form changes only what the page shows, because the invoices are already
 * stored by then.
 */
#include "gstsalesentry.h"

#include "books/documentprefixes.h"
#include "books/postingoutcome.h"
#include "books/money.h"
#include "core/cartlines.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "masters/producttables.h"
#include "sales/gstsaleposting.h"
#include "sales/newgstsaledialog.h"
#include "sales/salesposting.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>


namespace {

// Positions of the cart table's columns. Their order has to match the header texts in setupTable:
// cells are placed by these numbers, so moving one without the other puts values under the wrong
// heading. ColSlab, for example, is 7 and lies under the eighth text, GST Slab.
enum CartColumn {
    ColSerial,
    ColProduct,
    ColUnitBrand,
    ColCategory,
    ColHsn,
    ColQty,
    ColRate,
    ColSlab,
    ColTotal,
    ColAction,
    CartColumnCount
};

// Stand in when the company profile yields an empty text. The business type is more than a
// caption: it is also handed to the new-sale dialog, so a change here reaches beyond the subtitle.
const char kFallbackCompany[] = "Company Profile";
const char kFallbackBusinessType[] = "General / Trading";

// The page's looks.
QString pageStyle()
{
    // The selectors with a # match the object names given in buildUi. Renaming a widget there
    // without its rule here raises no error; the widget just loses its look.
    return PageStyle()
        .rule(QStringLiteral("QWidget#GstSalesEntry"),
              QStringLiteral("background: #f8fafc;"))
        .rule(QStringLiteral("QScrollArea#salesScrollArea"),
              QStringLiteral("background: transparent; border: none;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background: #f8fafc;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("invoiceCard"), QStringLiteral("cartCard"), QStringLiteral("summaryCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e2e8f0"), 14})
        .rule(QStringLiteral("QLabel"),
              QStringLiteral("font-family: 'Segoe UI'; background: transparent;"))
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 700, QStringLiteral("#0f172a")})
        .labels({QStringLiteral("pageSubtitle")}, TextLook{12, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QLabel#invoiceBadge"),
              QStringLiteral("background: #eff6ff; color: #1d4ed8; border: 1px solid #bfdbfe; border-radius: 8px; font-size: 11px; font-weight: 700; padding: 6px 12px;"))
        .rule(QStringLiteral("QPushButton"),
              QStringLiteral("font-family: 'Segoe UI';"))
        .rule(QStringLiteral("QPushButton#btnNewSaleTop"),
              QStringLiteral("background: #2563eb; color: #ffffff; border: none; border-radius: 8px; font-size: 12px; font-weight: 700; padding: 8px 14px;"))
        .rule(QStringLiteral("QPushButton#btnNewSaleTop:hover"),
              QStringLiteral("background: #1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnNewSaleTop:pressed"),
              QStringLiteral("background: #1e40af;"))
        .rule(QStringLiteral("QPushButton#btnSubmit"),
              QStringLiteral("background: #0f766e; color: #ffffff; border: none; border-radius: 8px; font-size: 12px; font-weight: 700; padding: 8px 14px;"))
        .rule(QStringLiteral("QPushButton#btnSubmit:hover"),
              QStringLiteral("background: #115e59;"))
        .rule(QStringLiteral("QPushButton#btnSubmit:pressed"),
              QStringLiteral("background: #134e4a;"))
        .rule(QStringLiteral("QTableWidget#tableCart"),
              QStringLiteral("background: #ffffff; color: #334155; gridline-color: #eef2f7; alternate-background-color: #f8fafc; selection-background-color: #dbeafe; selection-color: #0f172a; font-family: 'Segoe UI'; font-size: 11px; border: 1px solid #e2e8f0; border-radius: 8px;"))
        .rule(QStringLiteral("QHeaderView::section"),
              QStringLiteral("background: #f1f5f9; color: #334155; font-family: 'Segoe UI'; font-size: 10px; font-weight: 700; border: none; border-bottom: 1px solid #e2e8f0; padding: 6px;"))
        .rule(QStringLiteral("QLineEdit#txtSubTotal, QLineEdit#txtCGST, QLineEdit#txtSGST, QLineEdit#txtIGST"),
              QStringLiteral("background: #f8fafc; color: #0f172a; border: 1px solid #e2e8f0; border-radius: 8px; padding: 7px 10px; font-family: 'Segoe UI'; font-size: 12px; font-weight: 600;"))
        .rule(QStringLiteral("QLineEdit#txtGrand"),
              QStringLiteral("background: #eff6ff; color: #1d4ed8; border: 1px solid #bfdbfe; border-radius: 8px; padding: 9px 10px; font-family: 'Segoe UI'; font-size: 16px; font-weight: 700;"))
        .rule(QStringLiteral("QScrollBar:vertical"),
              QStringLiteral("width: 9px; background: transparent; margin: 0;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical"),
              QStringLiteral("background: #cbd5e1; border-radius: 4px; min-height: 30px;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical:hover"),
              QStringLiteral("background: #94a3b8;"))
        .rule(QStringLiteral("QScrollBar:horizontal"),
              QStringLiteral("height: 9px; background: transparent; margin: 0;"))
        .rule(QStringLiteral("QScrollBar::handle:horizontal"),
              QStringLiteral("background: #cbd5e1; border-radius: 4px; min-width: 30px;"))
        .rule(QStringLiteral("QScrollBar::handle:horizontal:hover"),
              QStringLiteral("background: #94a3b8;"))
        .rule(QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line"),
              QStringLiteral("width: 0; height: 0;"))
        .sheet();
}

// The two looks of the grand total field, set on the field itself, where they win over the page
// sheet's txtGrand rule. Both use the same padding, border width and font size, so switching
// between them changes the colours without moving the layout.
const char kGrandActiveStyle[] =
    "background:#eff6ff;color:#1d4ed8;border:1px solid #bfdbfe;border-radius:8px;padding:9px "
    "10px;font-family:'Segoe UI';font-size:16px;font-weight:700;";
const char kGrandIdleStyle[] =
    "background:#f8fafc;color:#64748b;border:1px solid #e2e8f0;border-radius:8px;padding:9px "
    "10px;font-family:'Segoe UI';font-size:16px;font-weight:700;";

// Written with selectors instead of bare declarations because the hover look needs one of its own.
const char kRemoveButtonStyle[] =
    "QPushButton {background:#fff1f2;color:#be123c;border:1px solid #fecdd3;border-radius:6px;"
    "padding:5px 10px;font-family:'Segoe UI';font-size:10px;font-weight:600;}"
    "QPushButton:hover {background:#ffe4e6;}";

// Makes one figure box of the summary, owned by the parent. It is read-only because its text is
// set from the cart totals, and it starts at 0.00 to match an empty cart.
QLineEdit *summaryField(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(QStringLiteral("0.00"), parent);
    e->setObjectName(objectName);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

} // namespace

// The order matters: buildUi creates the table and buttons that setupTable and the connections
// then use. The invoice number and company data are not read here but when the page is shown, so
// building the page draws no number.
GstSalesEntry::GstSalesEntry(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GstSalesEntry"));
    setWindowTitle(QStringLiteral("GST Sales Entry"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    setupTable();
    connect(m_btnNewSaleTop, &QPushButton::clicked, this, &GstSalesEntry::openNewSaleDialog);
    connect(m_btnSubmit, &QPushButton::clicked, this, &GstSalesEntry::clearMainForm);
    // The cart is still empty, so this puts the grand total in its grey idle look; the page sheet
    // alone would show it in blue.
    updateTotalBadgeStyle();
}

GstSalesEntry::~GstSalesEntry() = default;

// Builds the page from top to bottom as four cards: header, current invoice, items and summary.
// Only the widgets that other methods touch are kept in members. The rest belong to their parents
// and can be found by object name.
void GstSalesEntry::buildUi()
{
    resize(1200, 780);
    const ScrollPage page = buildScrollPage(this, QStringLiteral("salesScrollArea"),
                                            QMargins(20, 18, 20, 20), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    // Without a horizontal bar, content wider than the view is cut off with no bar to reach it by,
    // so texts of unknown length must wrap.
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QWidget *content = page.content;
    QVBoxLayout *contentLayout = page.layout;

    const QString sectionTitle = QStringLiteral("font-size:15px;font-weight:700;color:#0f172a;");
    const QString sectionSubtitle = QStringLiteral("font-size:11px;color:#64748b;");
    const QString infoItem = QStringLiteral("QFrame {background:#f8fafc;border-radius:9px;}");
    const QString infoLabel = QStringLiteral("font-size:10px;color:#64748b;");
    const QString infoValue = QStringLiteral("font-size:13px;font-weight:700;color:#0f172a;");
    const QString summaryLabel = QStringLiteral("font-size:11px;font-weight:600;color:#475569;");

    // Header
    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("GST Sales Entry");
    headerSpec.subtitle = QStringLiteral("Create GST invoices, manage products and maintain sales records.");
    headerSpec.badgeName = QStringLiteral("invoiceBadge");
    headerSpec.badgeText = QStringLiteral("Invoice Ready");
    headerSpec.margins = QMargins(18, 12, 18, 12);
    headerSpec.minimumHeight = 82;
    headerSpec.titleSpacing = 2;
    const PageHeader header = buildPageHeader(content, headerSpec);
    QFrame *pageHeader = header.card;
    QHBoxLayout *headerLayout = header.row;
    m_pageSubtitle = header.subtitle;
    // The company's own name goes in here: a long one wraps rather than
    // widening the page past a laptop screen.
    m_pageSubtitle->setWordWrap(true);
    auto *headerIcon = namedLabel(QStringLiteral("headerIcon"), QStringLiteral("\u20B9"), pageHeader,
                                  QStringLiteral("background:#eff6ff;color:#1d4ed8;border-radius:12px;"
                                                 "font-size:20px;font-weight:700;"));
    headerIcon->setFixedSize(48, 48);
    headerIcon->setAlignment(Qt::AlignCenter);
    // Index 0 puts the icon in front of what buildPageHeader has already placed, while the button
    // added below goes to the end of the row.
    headerLayout->insertWidget(0, headerIcon);
    m_btnNewSaleTop = namedButton(QStringLiteral("btnNewSaleTop"), QStringLiteral("+  New Sale"),
                                  pageHeader, QSize(125, 38));
    headerLayout->addWidget(m_btnNewSaleTop);
    contentLayout->addWidget(pageHeader);

    // Current invoice
    auto *invoiceCard = namedCard(QStringLiteral("invoiceCard"), content);
    auto *invoiceCardLayout = cardLayout(invoiceCard, QStringLiteral("invoiceCardLayout"), QMargins(16, 14, 16, 14));
    invoiceCardLayout->addWidget(namedLabel(QStringLiteral("invoiceSectionTitle"),
                                       QStringLiteral("Current Invoice"), invoiceCard,
                                       sectionTitle));
    invoiceCardLayout->addWidget(
        namedLabel(QStringLiteral("invoiceSectionSubtitle"),
              QStringLiteral("Add products using New Sale. Saved invoice items appear below."),
              invoiceCard, sectionSubtitle));
    auto *invoiceInfoLayout = new QHBoxLayout;
    invoiceInfoLayout->setObjectName(QStringLiteral("invoiceInfoLayout"));
    invoiceInfoLayout->setSpacing(12);
    // Adds one box with a caption above its value; boxes stand from left to right in the order of
    // the calls. The lambda holds the local styles, card and layout by reference, so it must not
    // be kept beyond buildUi.
    const auto infoBox = [&](const QString &name, const QString &labelName, const QString &labelText,
                             const QString &valueName, const QString &valueText,
                             const QString &valueStyle) {
        auto *item = new QFrame(invoiceCard);
        item->setObjectName(name);
        item->setStyleSheet(infoItem);
        auto *l = new QVBoxLayout(item);
        l->setContentsMargins(11, 8, 11, 8);
        l->addWidget(namedLabel(labelName, labelText, item, infoLabel));
        l->addWidget(namedLabel(valueName, valueText, item, valueStyle));
        invoiceInfoLayout->addWidget(item);
    };
    // This text stays as it is: the drawn number goes to the new-sale dialog and into the saved
    // message, not into this box.
    infoBox(QStringLiteral("invoiceInfoItem"), QStringLiteral("invoiceNoLabel"),
            QStringLiteral("Invoice Number"), QStringLiteral("invoiceNoValue"),
            QStringLiteral("Auto Generated"),
            QStringLiteral("font-size:13px;font-weight:700;color:#1d4ed8;"));
    infoBox(QStringLiteral("workflowInfoItem"), QStringLiteral("workflowLabel"),
            QStringLiteral("Workflow"), QStringLiteral("workflowValue"),
            QStringLiteral("New Sale \u2192 Save \u2192 Lock"), infoValue);
    // Takes up the spare width, so the two boxes stay together on the left.
    invoiceInfoLayout->addStretch();
    invoiceCardLayout->addLayout(invoiceInfoLayout);
    contentLayout->addWidget(invoiceCard);

    // Items
    auto *cartCard = namedCard(QStringLiteral("cartCard"), content);
    auto *cartCardLayout = cardLayout(cartCard, QStringLiteral("cartCardLayout"), QMargins(16, 14, 16, 16));
    auto *cartTitleLayout = new QHBoxLayout;
    cartTitleLayout->setObjectName(QStringLiteral("cartTitleLayout"));
    auto *cartTitleTextLayout = new QVBoxLayout;
    cartTitleTextLayout->setObjectName(QStringLiteral("cartTitleTextLayout"));
    cartTitleTextLayout->setSpacing(2);
    cartTitleTextLayout->addWidget(
        namedLabel(QStringLiteral("cartTitle"), QStringLiteral("Invoice Items"), cartCard, sectionTitle));
    cartTitleTextLayout->addWidget(
        namedLabel(QStringLiteral("cartSubtitle"),
              QStringLiteral("Products included in the current sales entry"), cartCard,
              sectionSubtitle));
    cartTitleLayout->addLayout(cartTitleTextLayout);
    cartTitleLayout->addStretch();
    cartTitleLayout->addWidget(
        namedLabel(QStringLiteral("cartHint"), QStringLiteral("Scroll when required"), cartCard,
              QStringLiteral("background:#f1f5f9;color:#64748b;border-radius:8px;"
                             "padding:3px 8px;font-size:10px;")));
    cartCardLayout->addLayout(cartTitleLayout);
    m_tableCart = new QTableWidget(cartCard);
    m_tableCart->setObjectName(QStringLiteral("tableCart"));
    cartCardLayout->addWidget(m_tableCart);
    contentLayout->addWidget(cartCard);

    // Summary
    auto *summaryCard = namedCard(QStringLiteral("summaryCard"), content);
    auto *summaryCardLayout = cardLayout(summaryCard, QStringLiteral("summaryCardLayout"), QMargins(16, 14, 16, 14));
    summaryCardLayout->addWidget(namedLabel(QStringLiteral("summaryTitle"),
                                       QStringLiteral("Invoice Summary"), summaryCard,
                                       sectionTitle));
    summaryCardLayout->addWidget(namedLabel(QStringLiteral("summarySubtitle"),
                                       QStringLiteral("Tax split and final payable amount"),
                                       summaryCard, sectionSubtitle));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("summaryGrid"));
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    m_txtSubTotal = summaryField(QStringLiteral("txtSubTotal"), summaryCard);
    m_txtCGST = summaryField(QStringLiteral("txtCGST"), summaryCard);
    m_txtSGST = summaryField(QStringLiteral("txtSGST"), summaryCard);
    m_txtIGST = summaryField(QStringLiteral("txtIGST"), summaryCard);
    m_txtGrand = summaryField(QStringLiteral("txtGrand"), summaryCard);
    // Captions stand in columns 0 and 2 and their figures in columns 1 and 3, two pairs to a row.
    grid->addWidget(namedLabel(QStringLiteral("subTotalLabel"), QStringLiteral("Subtotal"), summaryCard,
                          summaryLabel), 0, 0);
    grid->addWidget(m_txtSubTotal, 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("cgstLabel"), QStringLiteral("CGST"), summaryCard,
                          summaryLabel), 0, 2);
    grid->addWidget(m_txtCGST, 0, 3);
    grid->addWidget(namedLabel(QStringLiteral("sgstLabel"), QStringLiteral("SGST"), summaryCard,
                          summaryLabel), 1, 0);
    grid->addWidget(m_txtSGST, 1, 1);
    grid->addWidget(namedLabel(QStringLiteral("igstLabel"), QStringLiteral("IGST"), summaryCard,
                          summaryLabel), 1, 2);
    grid->addWidget(m_txtIGST, 1, 3);
    grid->addWidget(namedLabel(QStringLiteral("grandTotalLabel"), QStringLiteral("Grand Total"),
                          summaryCard,
                          QStringLiteral("font-size:12px;font-weight:700;color:#1d4ed8;")),
                    2, 0);
    // Row 2, column 1, one row high and three columns wide: the grand total fills the space under
    // both figure columns.
    grid->addWidget(m_txtGrand, 2, 1, 1, 3);
    summaryCardLayout->addLayout(grid);
    auto *actionLayout = new QHBoxLayout;
    actionLayout->setObjectName(QStringLiteral("actionLayout"));
    actionLayout->addWidget(namedLabel(QStringLiteral("lockHint"),
                                  QStringLiteral("Complete the entry, then lock the invoice."),
                                  summaryCard, sectionSubtitle));
    actionLayout->addStretch();
    m_btnSubmit = namedButton(QStringLiteral("btnSubmit"), QStringLiteral("\u2713  Lock Invoice"),
                              summaryCard, QSize(150, 40));
    actionLayout->addWidget(m_btnSubmit);
    summaryCardLayout->addLayout(actionLayout);
    contentLayout->addWidget(summaryCard);

    // Takes the spare height of a tall window, so the cards keep to the top and are not spread
    // apart.
    contentLayout->addStretch();
}

void GstSalesEntry::setupTable()
{
    setupCartTable(m_tableCart,
                   {QStringLiteral("S.No"), QStringLiteral("Product Name"),
                    QStringLiteral("UOM / Brand"), QStringLiteral("Category"),
                    QStringLiteral("HSN Code"), QStringLiteral("Qty"),
                    QStringLiteral("Rate (\u20B9)"), QStringLiteral("GST Slab"),
                    QStringLiteral("Total (\u20B9)"), QStringLiteral("Action")},
                   ColProduct, 220, 430);
}

// Runs at every show, not just the first, so a company profile edited or a number used elsewhere
// is picked up when the user comes back. The company data has to be read before the subtitle is
// put together from it. The cart is left alone, so an entry in progress survives hiding the page.
void GstSalesEntry::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshCompanyContext();
    m_pageSubtitle->setText(QStringLiteral("Company: ") + m_companyName
                            + QStringLiteral("  |  Business Type: ") + m_businessType
                            + QStringLiteral("  |  GST Sales & Inventory"));
    generateInvoiceNumber();
    updateTotalBadgeStyle();
}

// The column is seen to first because the product query of a sale filters on business_type and
// would fail without it. Both texts are never empty afterwards, so the subtitle and the dialog can
// use them as they are.
void GstSalesEntry::refreshCompanyContext()
{
    ensureColumnLogged(kGstProductTable, QStringLiteral("business_type"), QStringLiteral("TEXT"),
                       {QStringLiteral("Product Master schema check failed:"),
                        QStringLiteral("Added product_master.business_type column."),
                        QStringLiteral("Could not add product_master.business_type:")});
    m_companyName = currentCompanyName(QStringLiteral("Company profile company name query error:"));
    if (m_companyName.isEmpty())
        m_companyName = QString::fromLatin1(kFallbackCompany);
    m_businessType = currentBusinessType(QStringLiteral("Company profile business type query error:"));
    if (m_businessType.isEmpty())
        m_businessType = QString::fromLatin1(kFallbackBusinessType);
}

// The number is a preview for the dialog; postGstSale draws again when it writes. A failed draw
// leaves the number empty and keeps the reason. The empty text is the signal: openNewSaleDialog
// then tries again, and postGstSale refuses to save and shows the reason.
void GstSalesEntry::generateInvoiceNumber()
{
    const SalesDocumentNumber drawn = drawSalesDocumentNumber(kInvoicePrefix);
    currentInvoiceNo = drawn.ok ? drawn.number : QString();
    m_invoiceNoError = drawn.errorText;
}

// Chooses the look from the cart and not from the field's text, so it must be called after the
// cart has changed. The total is compared in whole paise: 353.97 is 35397 and gives the active
// look, an empty cart gives 0 and the idle one.
void GstSalesEntry::updateTotalBadgeStyle()
{
    const bool owed = toPaise(gstCartTotals(m_cart).total) > 0;
    m_txtGrand->setStyleSheet(QString::fromLatin1(owed ? kGrandActiveStyle : kGrandIdleStyle));
}

// Takes one sale from the dialog to the table. The context is read again first because the profile
// may have changed since the page was shown. A cancelled dialog returns before anything is posted,
// and a refused sale returns before the cart is touched.
void GstSalesEntry::openNewSaleDialog()
{
    refreshCompanyContext();
    // A number that could not be drawn earlier is tried once more.
    if (currentInvoiceNo.isEmpty())
        generateInvoiceNumber();

    NewGstSaleDialog dialog(currentInvoiceNo, m_companyName, m_businessType, this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;

    GstSaleRequest request = dialog.request();
    // The dialog is given the number but not the reason for a missing one, so the page adds it
    // here. It is shown only when the number is empty.
    request.invoiceNoError = m_invoiceNoError;
    const QString slab = dialog.slabText();
    const GstSaleResult result = postGstSale(request);
    if (!result.ok()) {
        showPostingOutcome(this, result);
        return;
    }

    // Made from the result and not from the request: the product name and the GST rate may have
    // come from the product master, and the line should show what was stored. The slab text is the
    // one picked in the dialog.
    const GstCartLine line = gstCartLine(result, slab);
    // The cart and the table grow together, so row n keeps showing entry n. The summary and the
    // badge read the cart and therefore follow it.
    m_cart.append(line);
    appendCartRow(line);
    recalculateSummary();
    updateTotalBadgeStyle();
    // The saved sale has used up its number, so the next one is drawn at once. The message comes
    // last, when the rows, totals and number behind it are already up to date.
    generateInvoiceNumber();
    showPostingOutcome(this, result);
}

// The caller gives only the horizontal alignment; vertical centring is added here for every cell.
void GstSalesEntry::setCartCell(int row, int column, const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    // The table takes ownership of the item and deletes one that was already in the cell.
    m_tableCart->setItem(row, column, item);
}

// Shows a line that is already in the cart; it changes neither the cart nor the totals, which the
// caller brings up to date.
void GstSalesEntry::appendCartRow(const GstCartLine &line)
{
    // The count before the insert is the index of the new last row. With two rows present the new
    // one gets index 2 and serial number 3.
    const int row = m_tableCart->rowCount();
    m_tableCart->insertRow(row);
    setCartCell(row, ColSerial, QString::number(row + 1), Qt::AlignHCenter);
    setCartCell(row, ColProduct, line.productName, Qt::AlignLeft);
    setCartCell(row, ColUnitBrand, line.unitBrand, Qt::AlignLeft);
    setCartCell(row, ColCategory, line.category, Qt::AlignLeft);
    setCartCell(row, ColHsn, line.hsn, Qt::AlignHCenter);
    setCartCell(row, ColQty, QString::number(line.quantity), Qt::AlignHCenter);
    setCartCell(row, ColRate, amountText(line.rate), Qt::AlignRight);
    setCartCell(row, ColSlab, line.slabText, Qt::AlignHCenter);
    setCartCell(row, ColTotal, amountText(line.tax.total), Qt::AlignRight);

    // The button is connected without its row number, because rows move up when one above them
    // goes. After the first of three rows is removed, the button made for index 2 stands in row 1,
    // so removeCartItem finds the row through the sender.
    auto *remove = addCartRemoveButton(m_tableCart, row, ColAction, QString::fromLatin1(kRemoveButtonStyle));
    connect(remove, &QPushButton::clicked, this, &GstSalesEntry::removeCartItem);
}

void GstSalesEntry::recalculateSummary()
{
    const GstCartTotals totals = gstCartTotals(m_cart);
    m_txtSubTotal->setText(amountText(totals.taxable));
    m_txtCGST->setText(amountText(totals.cgst));
    m_txtSGST->setText(amountText(totals.sgst));
    // postGstSale taxes a sale as central and state heads, so there is no integrated GST to add
    // up.
    m_txtIGST->setText(QStringLiteral("0.00"));
    m_txtGrand->setText(amountText(totals.total));
}

// Must be reached through a button's clicked signal: called directly, sender() would be null and
// there would be no button to find the row by.
void GstSalesEntry::removeCartItem()
{
    if (!removeCartLineOf(m_tableCart, &m_cart, sender(), ColAction, ColSerial))
        return;
    // The removed invoice stays saved; only the summary lets go of it.
    recalculateSummary();
    updateTotalBadgeStyle();
}

// Locking writes nothing to the sales tables, since each sale was stored when its dialog was
// accepted. It empties the page for the next entry, and an empty table is answered with a message
// instead of a question.
void GstSalesEntry::clearMainForm()
{
    if (m_tableCart->rowCount() == 0) {
        Prompts::information(this, QStringLiteral("Nothing to Lock"),
                             QStringLiteral("There is no current invoice entry to lock."));
        return;
    }
    // No is the default button, so pressing Enter by reflex keeps the entry. Closing the box
    // without a Yes leaves the page unchanged too.
    if (Prompts::question(this, QStringLiteral("Lock Invoice"),
                          QStringLiteral("Are you sure you want to lock this invoice\nand clear "
                                         "the current entry form?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The cart and the rows are emptied together so that they stay in step. This has to come
    // before updateTotalBadgeStyle, which reads the cart and would otherwise leave the grand total
    // in its active look over 0.00.
    m_cart.clear();
    m_tableCart->setRowCount(0);
    for (QLineEdit *field : {m_txtSubTotal, m_txtCGST, m_txtSGST, m_txtIGST, m_txtGrand})
        field->setText(QStringLiteral("0.00"));
    generateInvoiceNumber();
    updateTotalBadgeStyle();
    Prompts::information(this, QStringLiteral("Invoice Locked"),
                         QStringLiteral("Invoice successfully locked.\n\nThe form is ready for a "
                                        "new entry."));
}
