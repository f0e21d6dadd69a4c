/*
 * Lets the user enter a supplier's bill: pick a supplier, add products to a cart, watch the totals
 * and save. The cart is held twice, as m_cart, which is totalled and posted, and as the rows of
 * tableCart, which are shown; the two must stay in the same order. Each change runs through
 * calculateTotals, which writes the total fields, and then updateSubmitButtonState, which reads
 * the grand total back from its field. Supplier and product lists are read when the user reaches
 * for them and dropped when the page is shown or hidden. Posting itself is left to postPurchase,
 * whose outcome decides what the form does next.
 */
#include "purchaseentry.h"

#include "core/clock.h"
#include "core/cartlines.h"
#include "core/combolistmodel.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "masters/partyrecords.h"
#include "masters/pickersources.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Both placeholders carry the id 0 in their item data, which is how the rest of the page
// recognises that nothing is chosen.
const QString kSupplierPlaceholder = QStringLiteral("-- Select Supplier --");
const QString kProductPlaceholder = QStringLiteral("-- Select Product --");

// The page's looks.
QString pageStyle()
{
    // The selectors find widgets by the object names given in buildForm, so a widget renamed there
    // silently loses its look here. The total fields are the exception: styleTotalFields gives
    // them sheets of their own.
    return PageStyle()
        .rule(QStringLiteral("QWidget#PurchaseEntry"),
              QStringLiteral("background:#f4f7fb; color:#172033; font-family:\"Segoe UI\"; font-size:10pt;"))
        .rule(QStringLiteral("QScrollArea#purchaseScrollArea"),
              QStringLiteral("border:none; background:transparent;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:#f4f7fb;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("profileCard"), QStringLiteral("productCard"),
                QStringLiteral("cartCard"), QStringLiteral("summaryCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e5eaf2"), 14})
        .rule(QStringLiteral("QLabel#pageTitle"),
              QStringLiteral("color:#14213d; font-size:22pt; font-weight:700;"))
        .labels({QStringLiteral("pageSubtitle")}, TextLook{0, 0, QStringLiteral("#7b8799")})
        .rule(QStringLiteral("QLabel#purchaseBadge"),
              QStringLiteral("background:#eaf2ff; color:#1769d1; border:1px solid #cfe1ff; border-radius:12px; "
                             "padding:6px 14px; font-weight:700;"))
        .rule(QStringLiteral("QLabel#sectionTitle"),
              QStringLiteral("color:#172033; font-size:13pt; font-weight:700;"))
        .rule(QStringLiteral("QLabel#sectionSubtitle"),
              QStringLiteral("color:#7b8799; font-size:9pt;"))
        .labels({QStringLiteral("fieldLabel")}, TextLook{0, 600, QStringLiteral("#465268")})
        .rule(QStringLiteral("QLineEdit, QComboBox, QDateEdit"),
              QStringLiteral("min-height:40px; background:#ffffff; border:1px solid #d9e0ea; border-radius:8px; "
                             "padding:0 10px;"))
        .rule(QStringLiteral("QLineEdit:focus, QComboBox:focus, QDateEdit:focus"),
              QStringLiteral("border:1px solid #3b82f6;"))
        .cards({QStringLiteral("balanceFrame")},
               CardLook{QStringLiteral("#f0fdfa"), QStringLiteral("#ccefe9"), 10})
        .rule(QStringLiteral("QLabel#lblSupplierBalance"),
              QStringLiteral("color:#0f766e; font-size:16pt; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnAddProduct"),
              QStringLiteral("background:#0f766e; color:white; font-weight:700; border:none; border-radius:8px; "
                             "padding:8px 16px;"))
        .rule(QStringLiteral("QPushButton#btnAddProduct:hover"),
              QStringLiteral("background:#0d9488;"))
        .rule(QStringLiteral("QPushButton#btnSubmit"),
              QStringLiteral("background:#1769d1; color:white; font-weight:700; font-size:11pt; border:none; "
                             "border-radius:10px; padding:10px 18px;"))
        .rule(QStringLiteral("QPushButton#btnSubmit:hover"),
              QStringLiteral("background:#155bb4;"))
        .rule(QStringLiteral("QPushButton#btnAddProduct:disabled, QPushButton#btnSubmit:disabled"),
              QStringLiteral("background:#cbd5e1; color:#64748b;"))
        .rule(QStringLiteral("QTableWidget#tableCart"),
              QStringLiteral("background:#ffffff; alternate-background-color:#f8fafc; border:1px solid #e5eaf2;"))
        .rule(QStringLiteral("QTableWidget#tableCart QHeaderView::section"),
              QStringLiteral("background:#f3f6fa; font-weight:700; border:none; padding:6px;"))
        .cards({QStringLiteral("grandBox")},
               CardLook{QStringLiteral("#eef5ff"), QStringLiteral("#cfe1ff"), 12})
        .labels({QStringLiteral("grandCaption")}, TextLook{0, 700, QStringLiteral("#1769d1")})
        .sheet();
}


QLineEdit *makeEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    return edit;
}

// Reduces a stored rate such as "GST 12 %" to "12", so that it can be looked for in the slab
// captions. Signs and separators other than the point are dropped, and text without digits or
// points gives an empty string.
QString digitsAndPoints(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('.'))
            out += c;
    }
    return out;
}

// Fills a blank cell of the cart. The HSN code goes into the posted line in this form too, so a
// product without one is posted with "-".
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// An empty alignment leaves the table's default in place. The caller passes the item to setItem,
// which makes the table its owner.
QTableWidgetItem *makeItem(const QString &text, Qt::Alignment alignment = Qt::Alignment())
{
    auto *item = new QTableWidgetItem(text);
    if (alignment)
        item->setTextAlignment(alignment);
    return item;
}

} // namespace

PurchaseEntry::PurchaseEntry(QWidget *parent)
    : QWidget(parent)
{
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // The widget pointers are set in buildForm, so it has to run before setupTable and before any
    // connect. The signals are connected only after the fixed choices are filled in, which keeps
    // the slots from running on a half-built page.
    buildForm();
    setupTable();

    cmbProduct->setEditable(false);
    cmbProduct->setInsertPolicy(QComboBox::NoInsert);
    cmbProduct->setMaxVisibleItems(15);
    cmbProduct->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbProduct->setMinimumContentsLength(18);
    // The date is set once, when the page is made. Showing the page again or saving a bill leaves
    // the chosen date alone, which suits entering several bills of one day.
    datePurchase->setDate(Clock::today());
    datePurchase->setCalendarPopup(true);

    connect(cmbSupplier, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PurchaseEntry::on_cmbSupplier_currentIndexChanged);
    connect(cmbProduct, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PurchaseEntry::on_cmbProduct_currentIndexChanged);
    // Qt calls slots in the order they were connected, so the product's details and rate are
    // filled in before this one decides whether the line can be added.
    connect(cmbProduct, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PurchaseEntry::updateAddButtonState);
    connect(txtQty, &QLineEdit::textChanged, this, &PurchaseEntry::updateAddButtonState);
    connect(txtRate, &QLineEdit::textChanged, this, &PurchaseEntry::updateAddButtonState);
    connect(btnAddProduct, &QPushButton::clicked, this, &PurchaseEntry::on_btnAddProduct_clicked);
    connect(btnSubmit, &QPushButton::clicked, this, &PurchaseEntry::on_btnSubmit_clicked);
    // The pickers read their thousands of entries when the user reaches for them.
    m_suppliersReach = new ReadWhenReached({cmbSupplier}, [this] { loadSuppliers(); }, this);
    // Both readers must exist before the first show, because showPlaceholders calls them without a
    // null check.
    m_productsReach = new ReadWhenReached({cmbProduct}, [this] { loadProducts(); }, this);

    // Brings the totals and both buttons to their empty state. The pickers have no items yet, so
    // the selected ids are 0.
    calculateTotals();
    updateAddButtonState();
    updateSubmitButtonState();
}

// The widgets belong to the page through their Qt parents, so nothing is deleted by hand.
PurchaseEntry::~PurchaseEntry() = default;

// Creates the widgets and places them in five cards, top to bottom. Object names matter as much as
// positions, since the style sheet selects by them. Nothing is read from the suppliers or products
// here.
void PurchaseEntry::buildForm()
{
    setObjectName(QStringLiteral("PurchaseEntry"));
    setWindowTitle(QStringLiteral("Purchase Entry"));

    // The cards are children of page.content, the widget that scrolls, and not of the page itself.
    const ScrollPage page
        = buildScrollPage(this, QStringLiteral("purchaseScrollArea"), QMargins(24, 24, 24, 28), 16);
    QVBoxLayout *contentLayout = page.layout;
    QWidget *content = page.content;

    // 1. Header.
    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Purchase Entry");
    headerSpec.subtitle = QStringLiteral("Record supplier purchases, update inventory and manage payment details");
    headerSpec.badgeName = QStringLiteral("purchaseBadge");
    headerSpec.badgeText = QStringLiteral("PURCHASE • STOCK IN");
    headerSpec.margins = QMargins(22, 18, 22, 18);
    QFrame *header = buildPageHeader(content, headerSpec).card;
    contentLayout->addWidget(header);

    // 2. Purchase information.
    QFrame *profile = namedCard(QStringLiteral("profileCard"), content);
    auto *grid = new QGridLayout(profile);
    grid->setObjectName(QStringLiteral("profileGrid"));
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Purchase Information"), profile), 0, 0, 1, 2);
    grid->addWidget(namedLabel(QStringLiteral("sectionSubtitle"),
                              QStringLiteral("Enter supplier, invoice and payment information"), profile), 1, 0, 1, 2);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Invoice / Bill No."), profile), 2, 0);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Purchase Date"), profile), 2, 1);
    txtInvoiceNo = makeEdit(QStringLiteral("txtInvoiceNo"), profile);
    txtInvoiceNo->setPlaceholderText(QStringLiteral("Enter invoice / bill number"));
    grid->addWidget(txtInvoiceNo, 3, 0);
    datePurchase = new QDateEdit(profile);
    datePurchase->setObjectName(QStringLiteral("datePurchase"));
    datePurchase->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datePurchase->setCalendarPopup(true);
    grid->addWidget(datePurchase, 3, 1);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Supplier"), profile), 4, 0);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Payment Method"), profile), 4, 1);
    cmbSupplier = new QComboBox(profile);
    cmbSupplier->setObjectName(QStringLiteral("cmbSupplier"));
    cmbSupplier->setEditable(false);
    cmbSupplier->setMinimumHeight(40);
    grid->addWidget(cmbSupplier, 5, 0);
    cmbPayMethod = new QComboBox(profile);
    cmbPayMethod->setObjectName(QStringLiteral("cmbPayMethod"));
    // The list of methods comes from one shared place, and the chosen text is what goes into the
    // bill, so the wording here is the wording that is posted.
    cmbPayMethod->addItems(purchasePaymentMethods());
    cmbPayMethod->setCurrentIndex(0);
    grid->addWidget(cmbPayMethod, 5, 1);
    auto *balanceFrame = new QFrame(profile);
    balanceFrame->setObjectName(QStringLiteral("balanceFrame"));
    auto *balanceLayout = new QHBoxLayout(balanceFrame);
    balanceLayout->setContentsMargins(14, 10, 14, 10);
    balanceLayout->addWidget(namedLabel(QStringLiteral("balanceCaption"),
                                       QStringLiteral("Current Supplier Balance"), balanceFrame));
    balanceLayout->addStretch();
    lblSupplierBalance = namedLabel(QStringLiteral("lblSupplierBalance"), QStringLiteral("₹ 0.00"), balanceFrame);
    lblSupplierBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balanceLayout->addWidget(lblSupplierBalance);
    // The balance strip spans both columns of the grid, below the supplier picker it belongs to.
    grid->addWidget(balanceFrame, 6, 0, 1, 2);
    contentLayout->addWidget(profile);

    // 3. Products.
    QFrame *productCard = namedCard(QStringLiteral("productCard"), content);
    auto *productLayout = new QVBoxLayout(productCard);
    productLayout->setSpacing(12);
    productLayout->setContentsMargins(20, 16, 20, 18);
    productLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Add Products"), productCard));
    productLayout->addWidget(namedLabel(
        QStringLiteral("sectionSubtitle"),
        QStringLiteral("Select a product from Product Master. Details and purchase rate are filled automatically."), productCard));
    auto *productGrid = new QGridLayout;
    productGrid->setObjectName(QStringLiteral("productGrid"));
    productGrid->setHorizontalSpacing(12);
    productGrid->setVerticalSpacing(8);
    // The position of a caption is its grid column, so the fields placed in the row below must
    // keep the same order.
    const QStringList captions1 = {QStringLiteral("Product"), QStringLiteral("Brand"),
                                   QStringLiteral("Category"), QStringLiteral("HSN Code")};
    for (int c = 0; c < captions1.size(); ++c)
        productGrid->addWidget(namedLabel(QStringLiteral("fieldLabel"), captions1.at(c), productCard), 0, c);
    cmbProduct = new QComboBox(productCard);
    cmbProduct->setObjectName(QStringLiteral("cmbProduct"));
    cmbProduct->setPlaceholderText(QStringLiteral("Search product"));
    productGrid->addWidget(cmbProduct, 1, 0);
    txtBrand = makeEdit(QStringLiteral("txtBrand"), productCard);
    txtCategory = makeEdit(QStringLiteral("txtCategory"), productCard);
    txtHsnCode = makeEdit(QStringLiteral("txtHsnCode"), productCard);
    // Column 0 holds the product picker, so the three fields take columns 1 to 3. They are
    // read-only because their text comes from the chosen product.
    int column = 1;
    for (QLineEdit *edit : {txtBrand, txtCategory, txtHsnCode}) {
        edit->setReadOnly(true);
        edit->setPlaceholderText(QStringLiteral("Auto"));
        productGrid->addWidget(edit, 1, column++);
    }
    const QStringList captions2 = {QStringLiteral("Quantity"), QStringLiteral("Purchase Rate (₹)"),
                                   QStringLiteral("GST Slab / Tax Type")};
    for (int c = 0; c < captions2.size(); ++c)
        productGrid->addWidget(namedLabel(QStringLiteral("fieldLabel"), captions2.at(c), productCard), 2, c);
    txtQty = makeEdit(QStringLiteral("txtQty"), productCard);
    txtQty->setPlaceholderText(QStringLiteral("Enter quantity"));
    productGrid->addWidget(txtQty, 3, 0);
    txtRate = makeEdit(QStringLiteral("txtRate"), productCard);
    txtRate->setPlaceholderText(QStringLiteral("Purchase rate"));
    productGrid->addWidget(txtRate, 3, 1);
    cmbGstType = new QComboBox(productCard);
    cmbGstType->setObjectName(QStringLiteral("cmbGstType"));
    // gstSlabRate reads the rate from these captions, and choosing a product searches them for its
    // rate. "0%" has to stay first, since index 0 is what the page goes back to when no product is
    // chosen.
    cmbGstType->addItems({QStringLiteral("0%"), QStringLiteral("5%"), QStringLiteral("12%"),
                          QStringLiteral("18%"), QStringLiteral("28%")});
    cmbGstType->setCurrentIndex(0);
    productGrid->addWidget(cmbGstType, 3, 2);
    btnAddProduct = new QPushButton(QStringLiteral("+  Add Product"), productCard);
    btnAddProduct->setObjectName(QStringLiteral("btnAddProduct"));
    productGrid->addWidget(btnAddProduct, 3, 3);
    productLayout->addLayout(productGrid);
    contentLayout->addWidget(productCard);

    // 4. Cart.
    QFrame *cartCard = namedCard(QStringLiteral("cartCard"), content);
    auto *cartLayout = new QVBoxLayout(cartCard);
    cartLayout->setSpacing(10);
    cartLayout->setContentsMargins(20, 16, 20, 20);
    cartLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Purchase Cart"), cartCard));
    cartLayout->addWidget(namedLabel(QStringLiteral("sectionSubtitle"),
                                    QStringLiteral("Review all items before saving the purchase voucher."), cartCard));
    // The table gets its columns in setupTable, which the constructor calls after this method.
    tableCart = new QTableWidget(cartCard);
    tableCart->setObjectName(QStringLiteral("tableCart"));
    cartLayout->addWidget(tableCart);
    contentLayout->addWidget(cartCard);

    // 5. Totals.
    QFrame *summary = namedCard(QStringLiteral("summaryCard"), content);
    auto *summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setSpacing(22);
    summaryLayout->setContentsMargins(20, 16, 20, 16);
    // Each total starts as "0.00" and is read-only, since calculateTotals overwrites it from the
    // cart.
    auto totalField = [summary](const QString &name) {
        QLineEdit *edit = makeEdit(name, summary);
        edit->setReadOnly(true);
        edit->setText(QStringLiteral("0.00"));
        return edit;
    };
    txtSubTotal = totalField(QStringLiteral("txtSubTotal"));
    txtCGST = totalField(QStringLiteral("txtCGST"));
    txtSGST = totalField(QStringLiteral("txtSGST"));
    txtIGST = totalField(QStringLiteral("txtIGST"));
    txtGrand = totalField(QStringLiteral("txtGrand"));
    auto *col1 = new QVBoxLayout;
    col1->setSpacing(7);
    col1->addWidget(namedLabel(QStringLiteral("subCaption"), QStringLiteral("Sub Total"), summary));
    col1->addWidget(txtSubTotal);
    col1->addWidget(namedLabel(QStringLiteral("cgstCaption"), QStringLiteral("CGST"), summary));
    col1->addWidget(txtCGST);
    summaryLayout->addLayout(col1);
    auto *col2 = new QVBoxLayout;
    col2->setSpacing(7);
    col2->addWidget(namedLabel(QStringLiteral("sgstCaption"), QStringLiteral("SGST"), summary));
    col2->addWidget(txtSGST);
    col2->addWidget(namedLabel(QStringLiteral("igstCaption"), QStringLiteral("IGST"), summary));
    col2->addWidget(txtIGST);
    summaryLayout->addLayout(col2);
    auto *grandBox = new QFrame(summary);
    grandBox->setObjectName(QStringLiteral("grandBox"));
    auto *grandLayout = new QVBoxLayout(grandBox);
    grandLayout->setContentsMargins(18, 12, 18, 12);
    grandLayout->addWidget(namedLabel(QStringLiteral("grandCaption"), QStringLiteral("Grand Total"), grandBox));
    grandLayout->addWidget(txtGrand);
    summaryLayout->addWidget(grandBox);
    summaryLayout->addStretch();
    btnSubmit = new QPushButton(QStringLiteral("Save Purchase Voucher"), summary);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    btnSubmit->setMinimumSize(190, 48);
    summaryLayout->addWidget(btnSubmit);
    contentLayout->addWidget(summary);
    contentLayout->addStretch();
}

// The column numbers set here are used as plain numbers elsewhere: the add step fills columns 0 to
// 10, and removal names 10 for the button and 0 for the serial number. Moving a column means
// changing all three places.
void PurchaseEntry::setupTable()
{
    // The count comes first, because labels are applied only to columns that exist.
    tableCart->setColumnCount(11);
    tableCart->setHorizontalHeaderLabels(
        {QStringLiteral("S.No"), QStringLiteral("Product Name"), QStringLiteral("Brand"),
         QStringLiteral("Category"), QStringLiteral("UOM"), QStringLiteral("HSN Code"),
         QStringLiteral("Qty"), QStringLiteral("Buy Rate (₹)"), QStringLiteral("GST Slab"),
         QStringLiteral("Total (₹)"), QStringLiteral("Action")});
    QHeaderView *header = tableCart->horizontalHeader();
    // The product name takes the width left over, and the other columns shrink to their contents.
    for (int c = 0; c < 11; ++c)
        header->setSectionResizeMode(c, c == 1 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // Cells are for display only. Posting reads m_cart, so an edited cell would show a value that
    // is not the one saved.
    tableCart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableCart->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableCart->setSelectionMode(QAbstractItemView::SingleSelection);
    tableCart->setAlternatingRowColors(true);
    tableCart->setWordWrap(false);
    tableCart->setShowGrid(false);
    tableCart->verticalHeader()->setVisible(false);
    tableCart->setMinimumHeight(300);
}

// Prepares the page each time it appears. The cart, the date and a typed invoice number survive
// hiding and showing, while the supplier and product choices do not.
void PurchaseEntry::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensurePurchaseLedgerTable();
    ensurePurchaseItemsTable();
    // Only a blank field is filled, so a number typed before the page was hidden is kept.
    if (txtInvoiceNo->text().trimmed().isEmpty())
        txtInvoiceNo->setText(generateVoucherNumber());
    // The supplier and product are asked for anew; their lists are read when
    // the user first reaches for them, not for a screen showing neither.
    showPlaceholders();
    // showPlaceholders blocks the pickers' signals, so both slots are called by hand to clear the
    // balance, the product fields and m_picked. The argument is unused; they read the pickers
    // themselves.
    on_cmbSupplier_currentIndexChanged(0);
    on_cmbProduct_currentIndexChanged(0);
    updateAddButtonState();
    calculateTotals();
    updateSubmitButtonState();
}

void PurchaseEntry::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden page holds only the placeholders.
    showPlaceholders();
}

// Puts both pickers back to their single placeholder and makes the readers forget that they have
// read, so the next reach loads fresh lists. Callers that need the dependent fields updated must
// do it themselves, because no change signal gets out.
void PurchaseEntry::showPlaceholders()
{
    // The blockers last until the method returns. Without them, replacing the items would run the
    // supplier and product slots, which read the database, even while the page is being hidden.
    const QSignalBlocker suppliers(cmbSupplier);
    replaceComboItems(cmbSupplier, {comboItem(kSupplierPlaceholder, 0)});
    const QSignalBlocker products(cmbProduct);
    replaceComboItems(cmbProduct, {comboItem(kProductPlaceholder, 0)});
    m_suppliersReach->forget();
    m_productsReach->forget();
}

QString PurchaseEntry::generateVoucherNumber()
{
    return nextPurchaseVoucherNumber();
}

// Gives 0 both for an empty picker, whose index is -1, and for the placeholder. Callers therefore
// test for an id above 0.
int PurchaseEntry::selectedSupplierId() const
{
    return cmbSupplier->currentIndex() < 0 ? 0 : cmbSupplier->currentData().toInt();
}

// Follows the same rule as selectedSupplierId: 0 means that no product is chosen.
int PurchaseEntry::selectedProductId() const
{
    return cmbProduct->currentIndex() < 0 ? 0 : cmbProduct->currentData().toInt();
}

// Called by m_suppliersReach when the user goes to the picker. The whole list is built in a
// separate model and swapped in once, rather than added to the picker item by item.
void PurchaseEntry::loadSuppliers()
{
    cmbSupplier->blockSignals(true);
    auto *items = new ComboListModel(cmbSupplier);
    items->append(kSupplierPlaceholder, 0);
    QString error;
    // A failed read is logged and not shown to the user. The picker still receives its
    // placeholder, so the page stays usable.
    if (databaseAvailable() && !items->appendSource(pickerSource(PickerList::Suppliers), &error))
        qWarning() << "Unable to load suppliers:" << error;
    // The placeholder stays chosen, as the show left it.
    replaceComboItems(cmbSupplier, items);
    // Signals are still blocked here. The choice is the placeholder before and after, so the
    // balance and totals need no new calculation.
    cmbSupplier->setCurrentIndex(0);
    cmbSupplier->blockSignals(false);
}

// Reads the balance afresh on each call, which is why saving a bill calls it again for the same
// supplier.
void PurchaseEntry::updateSupplierBalance()
{
    SupplierEntryFacts supplier;
    readSupplierEntryFacts(selectedSupplierId(), &supplier);
    lblSupplierBalance->setText(formatRupees(supplier.balance));
}

// The totals are worked out again because the supplier decides how GST is split: the same tax goes
// to CGST and SGST for one supplier and to IGST for another.
void PurchaseEntry::on_cmbSupplier_currentIndexChanged(int)
{
    updateSupplierBalance();
    calculateTotals();
    updateSubmitButtonState();
}

// Called by m_productsReach. It works as loadSuppliers does, but the list holds only the products
// that pickerSource offers for purchase.
void PurchaseEntry::loadProducts()
{
    cmbProduct->blockSignals(true);
    cmbProduct->clear();
    cmbProduct->setEditable(false);
    cmbProduct->setInsertPolicy(QComboBox::NoInsert);
    cmbProduct->setMaxVisibleItems(15);
    cmbProduct->setCurrentIndex(-1);
    auto *items = new ComboListModel(cmbProduct);
    items->append(kProductPlaceholder, 0);
    QString error;
    if (databaseAvailable() && !items->appendSource(pickerSource(PickerList::PurchasableProducts), &error))
        qWarning() << "Unable to load products:" << error;
    // The placeholder stays chosen, as the show left it with its fields.
    replaceComboItems(cmbProduct, items);
    cmbProduct->setCurrentIndex(0);
    // Unblocked only after the placeholder is chosen, so loading the list does not clear a
    // quantity or rate already on the form.
    cmbProduct->blockSignals(false);
}

// Copies the chosen product's details into the form and keeps the record in m_picked, so that
// adding the line needs no second read. The rate remains editable, while brand, category and HSN
// code do not.
void PurchaseEntry::on_cmbProduct_currentIndexChanged(int)
{
    const int productId = selectedProductId();
    // Emptied first, so neither the placeholder nor a failed read can leave the previous product's
    // tax details behind for the next line.
    m_picked = EntryProduct();
    if (productId < 1) {
        txtBrand->clear();
        txtCategory->clear();
        txtHsnCode->clear();
        txtRate->clear();
        cmbGstType->setCurrentIndex(0);
        return;
    }
    EntryProduct product;
    QString error;
    if (!readEntryProduct(productId, &product, &error)) {
        qWarning() << "Unable to fetch product:" << error;
        return;
    }
    m_picked = product;
    txtBrand->setText(product.brand);
    txtCategory->setText(product.category);
    txtHsnCode->setText(product.hsnCode);
    // Setting the text fires textChanged, which checks the add button again with the new rate.
    txtRate->setText(amountText(product.purchasePrice));

    const double rate = product.gstRate;
    const QString taxType = product.taxType;
    int chosen = -1;
    for (int i = 0; i < cmbGstType->count() && chosen < 0; ++i) {
        // Rates are doubles, so they are compared with a small tolerance. A product at 18 matches
        // "18%", index 3, and the loop stops at the first match.
        if (std::fabs(gstSlabRate(cmbGstType->itemText(i)) - rate) < 0.001)
            chosen = i;
    }
    // Second attempt, for a rate whose number matches no slab: the digits of its stored text are
    // looked for within the captions.
    if (chosen < 0) {
        const QString rateText = digitsAndPoints(product.gstRateText);
        if (!rateText.isEmpty()) {
            for (int i = 0; i < cmbGstType->count() && chosen < 0; ++i) {
                if (cmbGstType->itemText(i).contains(rateText, Qt::CaseInsensitive))
                    chosen = i;
            }
        }
    }
    // With no match the slab box keeps its choice. The cart line still takes the product's own
    // rate when that is above 0, so the box matters only for a product without one.
    if (chosen >= 0) {
        cmbGstType->setCurrentIndex(chosen);
        // The tax type travels as the data of the chosen slab, where adding the line reads it back
        // through currentData.
        cmbGstType->setItemData(chosen, taxType);
    }
}

// A line can be added only with a product, a quantity that reads as a whole number and a rate that
// reads as an amount. The same two readers are used when the button is clicked, so both places
// agree on what counts as valid.
void PurchaseEntry::updateAddButtonState()
{
    int qty = 0;
    double rate = 0.0;
    const bool ready = selectedProductId() > 0 && readWholeQuantity(txtQty->text(), &qty)
                       && readAmount(txtRate->text(), &rate);
    btnAddProduct->setEnabled(ready);
    btnAddProduct->setToolTip(ready ? QStringLiteral("Add selected product to the purchase cart")
                                    : QStringLiteral("Select a product and enter Quantity and Purchase Rate"));
}

// Turns the form into one cart line. Everything that can refuse the line comes before m_cart and
// the table are touched, so a refusal leaves both as they were and the entry still on the form.
void PurchaseEntry::on_btnAddProduct_clicked()
{
    const int productId = selectedProductId();
    const QString name = cmbProduct->currentText().trimmed();
    const QString brand = txtBrand->text().trimmed();
    const QString category = txtCategory->text().trimmed();
    const QString hsn = txtHsnCode->text().trimmed();
    int qty = 0;
    double rate = 0.0;
    // The text is read again here because the line needs the parsed numbers, not just the fact
    // that they were valid.
    if (!readWholeQuantity(txtQty->text(), &qty) || !readAmount(txtRate->text(), &rate)) {
        updateAddButtonState();
        return;
    }
    const QString slab = cmbGstType->currentText().trimmed();
    QString taxType = cmbGstType->currentData().toString().trimmed();

    // The line's rate and tax type are fixed here and saved exactly so: the
    // product's own rate, or the slab the user chose when the product has none.
    // The product was read once, when it was picked.
    const bool picked = m_picked.id == productId && productId > 0;
    double gstRate = 0.0;
    if (picked) {
        taxType = m_picked.taxType;
        gstRate = m_picked.gstRate;
    }
    // A product that states no tax type is treated as priced without GST.
    if (taxType.isEmpty())
        taxType = QStringLiteral("Exclusive");
    // The slab box is used only when the product brings no rate above 0. A product at 18 stays at
    // 18 whatever the box shows; one at 0 with "5%" chosen gets 5.
    if (gstRate <= 0.0)
        gstRate = gstSlabRate(slab);

    if (productId < 1 || name.isEmpty()) {
        updateAddButtonState();
        return;
    }

    const QString uom = picked && !m_picked.uom.isEmpty() ? m_picked.uom : QStringLiteral("-");
    PurchaseCartLine line;
    line.productId = productId;
    line.productName = name;
    line.hsn = orDash(hsn);
    line.qty = qty;
    line.rate = rate;
    // Quantity times rate, rounded to the paisa: 3 at 12.50 give 37.50. GST is not added here; the
    // line carries its rate and tax type for the totals to use.
    line.lineTotal = roundToPaise(qty * rate);
    line.gstRate = gstRate;
    line.taxType = taxType;
    // An empty text means the line is acceptable. Otherwise the text says why, and the focus goes
    // to the quantity so that it can be corrected.
    const QString tooLarge = purchaseLineRefusal(line);
    if (!tooLarge.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Amount Too Large"), tooLarge);
        txtQty->setFocus();
        return;
    }
    // The line goes to the end of m_cart and its row to the end of the table, which keeps the row
    // number equal to the list index.
    m_cart.append(line);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const int row = tableCart->rowCount();
    tableCart->insertRow(row);
    // Serial numbers start at 1 while rows start at 0.
    tableCart->setItem(row, 0, makeItem(QString::number(row + 1), Qt::AlignCenter));
    QTableWidgetItem *nameItem = makeItem(name);
    nameItem->setData(Qt::UserRole, productId);
    tableCart->setItem(row, 1, nameItem);
    tableCart->setItem(row, 2, makeItem(orDash(brand)));
    tableCart->setItem(row, 3, makeItem(orDash(category)));
    tableCart->setItem(row, 4, makeItem(uom));
    tableCart->setItem(row, 5, makeItem(orDash(hsn)));
    tableCart->setItem(row, 6, makeItem(QString::number(qty), Qt::AlignCenter));
    tableCart->setItem(row, 7, makeItem(amountText(rate), right));
    QTableWidgetItem *slabItem = makeItem(QStringLiteral("%1 • %2").arg(slab, taxType), Qt::AlignCenter);
    // The cell's text is for reading, while the exact rate and tax type are kept beside it as item
    // data.
    slabItem->setData(Qt::UserRole, gstRate);
    slabItem->setData(Qt::UserRole + 1, taxType);
    tableCart->setItem(row, 8, slabItem);
    tableCart->setItem(row, 9, makeItem(amountText(line.lineTotal), right));
    auto *remove = addCartRemoveButton(
        tableCart, row, 10,
        QStringLiteral("QPushButton{background:#ef4444;color:white;border:none;border-radius:6px;padding:5px 10px;"
                       "font-weight:600;}QPushButton:hover{background:#dc2626;}"),
        30);
    remove->setCursor(Qt::ArrowCursor);
    // Every row's button goes to the same slot, which finds out from sender() which one was
    // clicked.
    connect(remove, &QPushButton::clicked, this, &PurchaseEntry::removeCartItem);

    // The form is emptied only after the line is stored, since the values above came from its
    // fields. The focus then returns to the product picker for the next item.
    resetEntryFields();
    calculateTotals();
    updateSubmitButtonState();
    cmbProduct->setFocus();
}

void PurchaseEntry::resetEntryFields()
{
    // Moving to the placeholder normally runs the product slot, which clears most fields and the
    // slab. When the placeholder is already chosen no signal comes, so the fields are cleared
    // again explicitly below.
    cmbProduct->setCurrentIndex(0);
    txtQty->clear();
    txtRate->clear();
    txtBrand->clear();
    txtCategory->clear();
    txtHsnCode->clear();
    updateAddButtonState();
}

// Must run as the slot of a remove button, because sender() is null in a direct call. The shared
// helper takes the table and the cart together so that they stay in step; 10 is the button's
// column and 0 the serial number's.
void PurchaseEntry::removeCartItem()
{
    // When no line was removed there is nothing to recalculate.
    if (!removeCartLineOf(tableCart, &m_cart, sender(), 10, 0))
        return;
    calculateTotals();
    updateSubmitButtonState();
}

// The one source of lines for both the totals and the posted bill, so what is shown and what is
// saved come from the same data.
QList<PurchaseCartLine> PurchaseEntry::cartLines() const
{
    return m_cart;
}

// Works out all totals from the cart, never from the table's text. It has to run after any change
// to the cart or the supplier.
void PurchaseEntry::calculateTotals()
{
    // Integrated heads put the GST into IGST; otherwise it is shared between CGST and SGST. With
    // no supplier chosen the heads are asked for id 0.
    const bool interState = supplierTaxHeads(selectedSupplierId()) == TaxHeads::Integrated;
    const PurchaseTotals t = purchaseTotals(cartLines(), interState);
    txtSubTotal->setText(amountText(t.subTotal));
    txtCGST->setText(amountText(t.cgst));
    txtSGST->setText(amountText(t.sgst));
    txtIGST->setText(amountText(t.igst));
    txtGrand->setText(amountText(t.grandTotal));
    styleTotalFields();
    // Must follow the setText calls, because the button's state depends on the text of txtGrand.
    updateSubmitButtonState();
}

// A sheet set on the widget itself takes precedence over the page's, so these rules replace the
// general QLineEdit look for the five totals.
void PurchaseEntry::styleTotalFields()
{
    const QString plain = QStringLiteral(
        "QLineEdit{background:#ffffff;border:1px solid #e5eaf2;border-radius:8px;padding:0 10px;"
        "color:#172033;font-weight:700;}");
    for (QLineEdit *edit : {txtSubTotal, txtCGST, txtSGST, txtIGST})
        edit->setStyleSheet(plain);
    txtGrand->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#eef5ff;border:1px solid #cfe1ff;border-radius:8px;padding:0 10px;"
        "color:#1769d1;font-size:20pt;font-weight:800;}"));
}

// Saving needs a supplier, at least one row, a total above 0 and an invoice number. This only
// guides the user; postPurchase reports its own refusals for the same conditions.
void PurchaseEntry::updateSubmitButtonState()
{
    const bool hasRows = tableCart->rowCount() > 0;
    const bool hasSupplier = selectedSupplierId() > 0;
    // The total is read back from its field and compared in paise, so "0.00" keeps the button off
    // even when the cart has rows.
    const bool ready = hasSupplier && hasRows && storedPaise(txtGrand->text()) > 0
                       && !txtInvoiceNo->text().trimmed().isEmpty();
    btnSubmit->setEnabled(ready);
    if (ready)
        btnSubmit->setToolTip(QStringLiteral("Save this purchase voucher"));
    else if (!hasRows)
        btnSubmit->setToolTip(QStringLiteral("Add at least one product to the purchase cart before saving"));
    else if (!hasSupplier)
        btnSubmit->setToolTip(QStringLiteral("Select a supplier before saving"));
    else
        btnSubmit->setToolTip(QStringLiteral("Complete the purchase details before saving"));
}

// Gathers the form into a bill, posts it and acts on the outcome. The form is cleared only after
// Saved; every other outcome keeps the cart, so the user can correct the entry and save again.
void PurchaseEntry::on_btnSubmit_clicked()
{
    // A number the user has erased is replaced before the bill is built, so the posting does not
    // receive a blank one.
    if (txtInvoiceNo->text().trimmed().isEmpty())
        txtInvoiceNo->setText(generateVoucherNumber());

    PurchaseBill bill;
    bill.invoiceNo = txtInvoiceNo->text().trimmed();
    bill.supplierId = selectedSupplierId();
    bill.date = datePurchase->date();
    bill.paymentMethod = cmbPayMethod->currentText().trimmed();
    bill.lines = cartLines();

    const PurchasePostingResult result = postPurchase(bill);
    // The message is shown before the form changes, so the user reads it with the entry still in
    // view.
    showPostingOutcome(this, result);
    switch (result.outcome) {
    case PurchasePostingResult::DuplicateNumber:
        // The taken number is replaced by a new one, but nothing is posted again until the user
        // presses the button.
        txtInvoiceNo->setText(generateVoucherNumber());
        return;
    case PurchasePostingResult::NoSupplier:
        cmbSupplier->setFocus();
        return;
    case PurchasePostingResult::EmptyCart:
        updateSubmitButtonState();
        return;
    // These outcomes need no change to the form; the message already shown tells the user what
    // happened.
    case PurchasePostingResult::ZeroTotal:
    case PurchasePostingResult::InvalidLine:
    case PurchasePostingResult::Failed:
        return;
    case PurchasePostingResult::Saved:
        break;
    }

    // The rows and m_cart are emptied together, since a line left in either would break the match
    // between them.
    tableCart->setRowCount(0);
    m_cart.clear();
    // Asked for after the posting, so the bill just saved is taken into account when the next
    // number is chosen.
    txtInvoiceNo->setText(generateVoucherNumber());
    for (QLineEdit *edit : {txtSubTotal, txtCGST, txtSGST, txtIGST, txtGrand})
        edit->setText(QStringLiteral("0.00"));
    styleTotalFields();
    // The supplier stays chosen after a save, so the balance is read again to show it as it stands
    // after the posting.
    updateSupplierBalance();
    resetEntryFields();
    // Runs last, when the cart is empty and the total is "0.00", and so switches the save button
    // off until the next bill has lines.
    updateSubmitButtonState();
}
