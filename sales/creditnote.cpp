/*
 * Runs the page on which a sales return is entered and saved as a credit note. Picking a customer
 * fills the invoice list, and picking a product fills its HSN code, rate and GST slab. Adding a
 * product checks the entry and puts it into both m_lines and the table, which must stay in step
 * row for row. The totals are worked out from m_lines and the invoice text, and saving sends the
 * same lines to postCreditNote. The form is emptied only when posting succeeds. The customer and
 * product lists are read late and dropped again when the page is hidden.
 */
#include "creditnote.h"

#include "books/postingoutcome.h"
#include "core/clock.h"
#include "core/cartlines.h"
#include "core/combolistmodel.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/tabletexts.h"
#include "masters/partyrecords.h"
#include "masters/pickersources.h"
#include "masters/productrecords.h"
#include "books/money.h"
#include "sales/creditnoteposting.h"
#include "sales/entrylook.h"
#include "books/gsthelpers.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QStandardItem>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The customer and product placeholders carry the id 0, which the code treats as nothing picked.
// The invoice placeholder carries no id: while no invoice is picked, this text itself is passed on
// as the invoice number.
const auto kCustomerPlaceholder = QLatin1String("-- Select Customer --");
const auto kInvoicePlaceholder = QLatin1String("-- Select Invoice --");
const auto kProductPlaceholder = QLatin1String("-- Select / Type Product --");

// The product's tax type, kept on its list item and on its return-list row.
constexpr int kTaxTypeRole = Qt::UserRole + 1;

// These values are used as column numbers, so their order must match the header texts in
// setupTable. ColumnCount must stay last, where it equals the number of columns, 8.
enum CartColumn { ColSerial, ColProduct, ColHsn, ColQty, ColRate, ColSlab, ColTotal, ColAction,
                  ColumnCount };

const auto kRemoveButtonStyle = QLatin1String(
    "QPushButton {background:#fff1f2;color:#be123c;border:1px solid #fecdd3;border-radius:6px;"
    "padding:5px 10px;font-size:10px;font-weight:700;}"
    "QPushButton:hover {background:#ffe4e6;}");

// The page's looks.
QString pageStyle()
{
    // Many rules select a widget by its object name, so the names here must match those set in
    // buildUi. A name changed on one side only gives no error; the widget just loses its look.
    PageStyle style;
    style.rule(QStringLiteral("QWidget#CreditNote"),
               QStringLiteral("background:#f8fafc; color:#0f172a; font-family:'Segoe UI';"))
        .rule(QStringLiteral("QScrollArea#creditScrollArea"),
              QStringLiteral("background:transparent; border:none;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:#f8fafc;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("referenceCard"), QStringLiteral("itemCard"),
                QStringLiteral("remarksCard"), QStringLiteral("summaryCard")},
               CardLook{QStringLiteral("white"), QStringLiteral("#e2e8f0"), 14})
        .rule(QStringLiteral("QLabel"),
              QStringLiteral("background:transparent;"))
        .labels({QStringLiteral("pageTitle")}, TextLook{23, 700, QString()})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("referenceSubtitle"),
                 QStringLiteral("itemSubtitle")}, TextLook{12, 0, QStringLiteral("#64748b")})
        .labels({QStringLiteral("referenceTitle"), QStringLiteral("itemTitle"),
                 QStringLiteral("remarksTitle")}, TextLook{15, 700, QString()})
        .rule(QStringLiteral("QLabel#creditBadge"),
              QStringLiteral("background:#fff7ed; color:#c2410c; border:1px solid #fed7aa; border-radius:8px; "
                             "font-size:11px; font-weight:700;"))
        .rule(QStringLiteral("QComboBox, QLineEdit, QDateEdit"),
              QStringLiteral("background:white; border:1px solid #cbd5e1; border-radius:8px; padding:6px 10px; "
                             "font-size:12px;"))
        .rule(QStringLiteral("QComboBox:focus, QLineEdit:focus, QDateEdit:focus"),
              QStringLiteral("border:1px solid #2563eb;"))
        .rule(QStringLiteral("QLineEdit[readOnly=\"true\"]"),
              QStringLiteral("background:#f1f5f9; color:#1e3a8a;"))
        .rule(QStringLiteral("QComboBox QAbstractItemView"),
              QStringLiteral("background:white; selection-background-color:#dbeafe; selection-color:#0f172a;"))
        .rule(QStringLiteral("QPushButton#btnAddProduct"),
              QStringLiteral("background:#2563eb; color:white; border:none; border-radius:8px; font-size:12px; "
                             "font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnAddProduct:hover"),
              QStringLiteral("background:#1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnAddProduct:pressed"),
              QStringLiteral("background:#1e40af;"))
        .rule(QStringLiteral("QTableWidget#tableCart"),
              QStringLiteral("background:white; gridline-color:#eef2f7; alternate-background-color:#f8fafc; "
                             "selection-background-color:#dbeafe; selection-color:#0f172a; font-size:11px; "
                             "border:1px solid #e2e8f0; border-radius:8px;"))
        .rule(QStringLiteral("QHeaderView::section"),
              QStringLiteral("background:#f1f5f9; font-size:10px; font-weight:700; border:none; "
                             "border-bottom:1px solid #e2e8f0; padding:6px;"))
        .labels({QStringLiteral("lblTaxableTitle"), QStringLiteral("lblGstTitle"),
                 QStringLiteral("lblTotalTitle")}, TextLook{11, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QLabel#lblTaxableDisplay, QLabel#lblGstDisplay"),
              QStringLiteral("font-size:15px; font-weight:700; background:#f8fafc; border:1px solid #e2e8f0; "
                             "border-radius:8px;"))
        .rule(QStringLiteral("QLabel#lblTotalCreditAmount"),
              QStringLiteral("font-size:20px; font-weight:700; color:#9a3412; background:#fff7ed; "
                             "border:1px solid #fed7aa; border-radius:8px;"))
        .rule(QStringLiteral("QPushButton#btnSaveCreditNote"),
              QStringLiteral("background:#0f766e; color:white; border:none; border-radius:9px; font-size:12px; "
                             "font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnSaveCreditNote:hover"),
              QStringLiteral("background:#115e59;"))
        .rule(QStringLiteral("QPushButton#btnSaveCreditNote:pressed"),
              QStringLiteral("background:#134e4a;"))
        .rule(QStringLiteral("QTextEdit#txtRemarks"),
              QStringLiteral("background:white; border:1px solid #cbd5e1; border-radius:8px;"));
    return addThinScrollBars(style, QStringLiteral("transparent")).sheet();
}


// Digits and the decimal point of a text ("18%" gives "18").
QString digitsAndPoint(const QString &text)
{
    // The result stays text and is compared as text, so "5" and "5.0" count as different. A text
    // without digits or points gives an empty string.
    QString out;
    for (const QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('.'))
            out.append(c);
    }
    return out;
}

} // namespace

// The order of the steps matters. buildUi makes the widgets that setupTable, the connections and
// the two late readers use, and the connections come after the widgets have been filled, so
// building the page runs none of the slots.
CreditNote::CreditNote(QWidget *parent)
    : QWidget(parent)
{
    // The page's background rule selects QWidget#CreditNote, so it applies only under this name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CreditNote"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    setupTable();

    dateCreditNote->setDate(Clock::today());
    dateCreditNote->setCalendarPopup(true);
    dateCreditNote->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    // qOverload picks the int form of the signal, which is needed where Qt offers more than one
    // currentIndexChanged.
    connect(cmbCustomerList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CreditNote::onCustomerSelected);
    connect(cmbProduct, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CreditNote::onProductSelected);
    connect(btnAddProduct, &QPushButton::clicked, this, &CreditNote::on_btnAddProduct_clicked);
    connect(btnSaveCreditNote, &QPushButton::clicked, this, &CreditNote::saveCreditNoteVoucher);
    // Whether GST is credited depends on the invoice (none against a memo).
    connect(cmbInvoiceNo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CreditNote::calculateTotals);
    // The pickers read their thousands of entries when the user reaches for them.
    m_customersReach = new ReadWhenReached({cmbCustomerList}, [this] { loadCustomerList(); }, this);
    // The product box is editable, so clicks and typing land in its line edit, a widget of its
    // own; that is why both are handed over. lineEdit() would be null had buildUi not made the box
    // editable first.
    m_productsReach = new ReadWhenReached({cmbProduct, cmbProduct->lineEdit()},
                                          [this] { loadProductList(); }, this);

    calculateTotals();
}

CreditNote::~CreditNote() = default;

// Builds the cards from top to bottom: header, return reference, returned product with the return
// list, remarks, and the summary with the save button. Only the widgets that other methods need
// are kept in members; the rest are reached through their parents and layouts.
void CreditNote::buildUi()
{
    setWindowTitle(QStringLiteral("Credit Note"));
    resize(1150, 780);
    setMinimumSize(720, 520);

    const ScrollPage page = buildScrollPage(this, QStringLiteral("creditScrollArea"),
                                            QMargins(18, 18, 18, 18), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;
    // This is more than the 780 the window starts with, so the page scrolls instead of squeezing
    // its cards.
    content->setMinimumHeight(980);
    QVBoxLayout *contentLayout = page.layout;

    // Header.
    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Credit Note");
    headerSpec.subtitle = QStringLiteral("Process sales returns, restore stock and adjust customer balance");
    headerSpec.badgeName = QStringLiteral("creditBadge");
    headerSpec.badgeText = QStringLiteral("SALES RETURN / CREDIT");
    headerSpec.margins = QMargins(20, 14, 20, 14);
    headerSpec.minimumHeight = 82;
    headerSpec.titleSpacing = 3;
    const PageHeader pageHeader = buildPageHeader(content, headerSpec);
    QFrame *header = pageHeader.card;
    pageHeader.subtitle->setWordWrap(true);
    pageHeader.badge->setMinimumSize(170, 38);
    contentLayout->addWidget(header);

    // Return reference.
    QFrame *reference = namedCard(QStringLiteral("referenceCard"), content);
    auto *referenceLayout = new QVBoxLayout(reference);
    referenceLayout->setSpacing(10);
    referenceLayout->setContentsMargins(18, 16, 18, 16);
    referenceLayout->addWidget(namedLabel(QStringLiteral("referenceTitle"),
                                          QStringLiteral("Return Reference"), reference));
    referenceLayout->addWidget(namedLabel(
        QStringLiteral("referenceSubtitle"),
        QStringLiteral("Select the customer and original sales invoice for this return."), reference));
    auto *referenceGrid = new QGridLayout;
    referenceGrid->setObjectName(QStringLiteral("referenceGrid"));
    referenceGrid->setHorizontalSpacing(14);
    referenceGrid->setVerticalSpacing(10);
    cmbCustomerList = new QComboBox(reference);
    cmbCustomerList->setObjectName(QStringLiteral("cmbCustomerList"));
    cmbCustomerList->setMinimumHeight(40);
    cmbInvoiceNo = new QComboBox(reference);
    cmbInvoiceNo->setObjectName(QStringLiteral("cmbInvoiceNo"));
    cmbInvoiceNo->setMinimumHeight(40);
    // The text of this box is used directly as the invoice number for the totals and for saving,
    // so it has to come from the list and not from typing.
    cmbInvoiceNo->setEditable(false);
    dateCreditNote = new QDateEdit(reference);
    dateCreditNote->setObjectName(QStringLiteral("dateCreditNote"));
    dateCreditNote->setMinimumHeight(40);
    referenceGrid->addWidget(namedLabel(QStringLiteral("customerLabel"), QStringLiteral("Customer"),
                                        reference), 0, 0);
    referenceGrid->addWidget(cmbCustomerList, 0, 1);
    referenceGrid->addWidget(namedLabel(QStringLiteral("invoiceLabel"),
                                        QStringLiteral("Reference Invoice"), reference), 0, 2);
    referenceGrid->addWidget(cmbInvoiceNo, 0, 3);
    referenceGrid->addWidget(namedLabel(QStringLiteral("dateLabel"), QStringLiteral("Credit Note Date"),
                                        reference), 1, 0);
    referenceGrid->addWidget(dateCreditNote, 1, 1);
    referenceGrid->setColumnStretch(1, 1);
    referenceGrid->setColumnStretch(3, 1);
    referenceLayout->addLayout(referenceGrid);
    contentLayout->addWidget(reference);

    // Returned product and the return list.
    QFrame *itemCard = namedCard(QStringLiteral("itemCard"), content);
    auto *itemLayout = new QVBoxLayout(itemCard);
    itemLayout->setSpacing(10);
    itemLayout->setContentsMargins(18, 16, 18, 16);
    itemLayout->addWidget(namedLabel(QStringLiteral("itemTitle"), QStringLiteral("Returned Product"),
                                     itemCard));
    itemLayout->addWidget(namedLabel(
        QStringLiteral("itemSubtitle"),
        QStringLiteral("Select product, verify return rate and GST slab, then add it to the return list."),
        itemCard));
    auto *productGrid = new QGridLayout;
    productGrid->setObjectName(QStringLiteral("productGrid"));
    productGrid->setHorizontalSpacing(14);
    productGrid->setVerticalSpacing(10);
    cmbProduct = new QComboBox(itemCard);
    cmbProduct->setObjectName(QStringLiteral("cmbProduct"));
    // Editing lets the user type part of a name and choose from the completer. NoInsert keeps the
    // typed text from becoming a list entry of its own, which would have no product id.
    cmbProduct->setEditable(true);
    cmbProduct->setInsertPolicy(QComboBox::NoInsert);
    cmbProduct->setMinimumHeight(40);
    txtHsn = new QLineEdit(itemCard);
    txtHsn->setObjectName(QStringLiteral("txtHsn"));
    // The HSN code comes from the product's record in onProductSelected and is not typed by the
    // user.
    txtHsn->setReadOnly(true);
    txtQty = new QLineEdit(itemCard);
    txtQty->setObjectName(QStringLiteral("txtQty"));
    txtQty->setPlaceholderText(QStringLiteral("0"));
    txtQty->setMinimumHeight(40);
    txtRate = new QLineEdit(itemCard);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    txtRate->setPlaceholderText(QStringLiteral("0.00"));
    txtRate->setMinimumHeight(40);
    cmbGstType = new QComboBox(itemCard);
    cmbGstType->setObjectName(QStringLiteral("cmbGstType"));
    // onProductSelected searches these entries from the top for the product's rate. 0% must stay
    // first, because clearProductFields goes back to index 0.
    cmbGstType->addItems({QStringLiteral("0%"), QStringLiteral("5%"), QStringLiteral("12%"),
                          QStringLiteral("18%"), QStringLiteral("28%")});
    cmbGstType->setMinimumHeight(40);
    btnAddProduct = new QPushButton(QStringLiteral("+ Add Return Item"), itemCard);
    btnAddProduct->setObjectName(QStringLiteral("btnAddProduct"));
    btnAddProduct->setMinimumSize(160, 42);

    productGrid->addWidget(namedLabel(QStringLiteral("productLabel"), QStringLiteral("Product"),
                                      itemCard), 0, 0);
    productGrid->addWidget(cmbProduct, 0, 1, 1, 3);
    productGrid->addWidget(namedLabel(QStringLiteral("hsnLabel"), QStringLiteral("HSN Code"), itemCard),
                           1, 0);
    productGrid->addWidget(txtHsn, 1, 1);
    productGrid->addWidget(namedLabel(QStringLiteral("qtyLabel"), QStringLiteral("Return Qty"), itemCard),
                           1, 2);
    productGrid->addWidget(txtQty, 1, 3);
    productGrid->addWidget(namedLabel(QStringLiteral("rateLabel"), QStringLiteral("Return Rate (₹)"),
                                      itemCard), 2, 0);
    productGrid->addWidget(txtRate, 2, 1);
    productGrid->addWidget(namedLabel(QStringLiteral("gstLabel"), QStringLiteral("GST Slab"), itemCard),
                           2, 2);
    productGrid->addWidget(cmbGstType, 2, 3);
    productGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0, 1, 3);
    productGrid->addWidget(btnAddProduct, 3, 3);
    productGrid->setColumnStretch(1, 1);
    productGrid->setColumnStretch(3, 1);
    itemLayout->addLayout(productGrid);

    tableCart = new QTableWidget(0, ColumnCount, itemCard);
    tableCart->setObjectName(QStringLiteral("tableCart"));
    itemLayout->addWidget(tableCart);
    contentLayout->addWidget(itemCard);

    // Remarks.
    QFrame *remarks = namedCard(QStringLiteral("remarksCard"), content);
    auto *remarksLayout = new QVBoxLayout(remarks);
    remarksLayout->setContentsMargins(18, 16, 18, 16);
    remarksLayout->addWidget(namedLabel(QStringLiteral("remarksTitle"), QStringLiteral("Remarks"), remarks));
    txtRemarks = new QTextEdit(remarks);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    // Saving reads the remarks with toPlainText, so formatting pasted in would be lost there
    // anyway.
    txtRemarks->setAcceptRichText(false);
    txtRemarks->setPlaceholderText(QStringLiteral("Optional return / adjustment remarks..."));
    txtRemarks->setMinimumHeight(78);
    remarksLayout->addWidget(txtRemarks);
    contentLayout->addWidget(remarks);

    // Summary and save.
    QFrame *summary = namedCard(QStringLiteral("summaryCard"), content);
    summary->setMinimumHeight(112);
    auto *summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setSpacing(16);
    summaryLayout->setContentsMargins(18, 14, 18, 14);
    // Adds a title with its amount label below it to the summary row and returns the amount label,
    // which calculateTotals fills later. The pairs appear in the order of the calls.
    auto addPair = [summary, summaryLayout](const QString &titleName, const QString &title,
                                            const QString &displayName, QSize minimum) {
        auto *pair = new QVBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(namedLabel(titleName, title, summary));
        QLabel *display = namedLabel(displayName, QStringLiteral("₹ 0.00"), summary);
        display->setMinimumSize(minimum);
        display->setAlignment(Qt::AlignCenter);
        pair->addWidget(display);
        summaryLayout->addLayout(pair);
        return display;
    };
    lblTaxableDisplay = addPair(QStringLiteral("lblTaxableTitle"), QStringLiteral("Taxable / Return Value"),
                                QStringLiteral("lblTaxableDisplay"), QSize(170, 44));
    lblGstDisplay = addPair(QStringLiteral("lblGstTitle"), QStringLiteral("GST Amount"),
                            QStringLiteral("lblGstDisplay"), QSize(170, 44));
    // Takes the spare width, so the first two amounts stay on the left while the total and the
    // save button sit on the right.
    summaryLayout->addStretch(1);
    lblTotalCreditAmount = addPair(QStringLiteral("lblTotalTitle"), QStringLiteral("Total Credit Amount"),
                                   QStringLiteral("lblTotalCreditAmount"), QSize(210, 48));
    btnSaveCreditNote = new QPushButton(QStringLiteral("Save Credit Note"), summary);
    btnSaveCreditNote->setObjectName(QStringLiteral("btnSaveCreditNote"));
    btnSaveCreditNote->setMinimumSize(180, 46);
    summaryLayout->addWidget(btnSaveCreditNote);
    contentLayout->addWidget(summary);

    contentLayout->addStretch(1);
}

void CreditNote::setupTable()
{
    // The header texts follow the order of CartColumn. The product name takes the spare width, and
    // the table's height stays between 260 and 460.
    setupCartTable(tableCart,
                   {QStringLiteral("S.No"), QStringLiteral("Product Name"), QStringLiteral("HSN Code"),
                    QStringLiteral("Return Qty"), QStringLiteral("Rate (₹)"), QStringLiteral("GST Slab"),
                    QStringLiteral("Total (₹)"), QStringLiteral("Action")},
                   ColProduct, 260, 460);
}

// Runs each time the page is shown, not just the first time. It resets the customer, product and
// invoice choices but leaves m_lines, the table and the remarks alone, so return lines already
// entered are still there when the user comes back.
void CreditNote::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureCreditNoteTable();
    // The customer and product are asked for anew; their lists are read
    // when the user first reaches for them, not for a screen showing neither.
    showPlaceholders();
    clearInvoiceList();
    // The resets above change the boxes with their signals blocked, so no slot has brought the
    // totals up to date with the cleared invoice.
    calculateTotals();
}

// The invoice list is left as it is here; the next showEvent clears it.
void CreditNote::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden page holds only the placeholders.
    showPlaceholders();
}

// Leaves one entry with id 0 in each of the two pickers and no names in the completer. The
// blockers last until the method ends, so neither onCustomerSelected nor onProductSelected runs
// and the HSN, rate and slab fields keep their values. The forget() calls belong to the swap: with
// the lists gone, they have to be read again at the next reach.
void CreditNote::showPlaceholders()
{
    const QSignalBlocker customers(cmbCustomerList);
    replaceComboItems(cmbCustomerList, {comboItem(kCustomerPlaceholder, 0)});
    const QSignalBlocker products(cmbProduct);
    replaceComboItems(cmbProduct, {comboItem(kProductPlaceholder, 0)});
    setProductCompleter(nullptr);
    m_customersReach->forget();
    m_productsReach->forget();
}

// Fills a new model first and then gives it to the box in one step. The placeholder goes in before
// the customers, so the box has that entry even when the read fails; a failure is only logged.
void CreditNote::loadCustomerList()
{
    cmbCustomerList->blockSignals(true);
    auto *items = new ComboListModel(cmbCustomerList);
    items->append(kCustomerPlaceholder, 0);
    QString error;
    const bool loaded = items->appendSource(pickerSource(PickerList::Customers), &error);
    if (!loaded)
        qDebug() << "Customer query error:" << error;
    replaceComboItems(cmbCustomerList, items);
    cmbCustomerList->blockSignals(false);
    // Signals are on again here, so if the swap left another entry current, this runs
    // onCustomerSelected and the invoices follow.
    cmbCustomerList->setCurrentIndex(0);
    // The invoices listed belong to the customer picked before, while the choice is now back at
    // the placeholder.
    if (loaded)
        clearInvoiceList();
}

// Leaves the placeholder as the only entry and so the current one. As the signals are blocked,
// calculateTotals does not run from here; showEvent and saveCreditNoteVoucher call it themselves
// afterwards.
void CreditNote::clearInvoiceList()
{
    const QSignalBlocker invoices(cmbInvoiceNo);
    cmbInvoiceNo->clear();
    cmbInvoiceNo->addItem(kInvoicePlaceholder);
}

// No current entry (index -1), the placeholder's id 0 and data that is not a number all become
// customer 0, for which loadCustomerInvoices reads nothing and shows the placeholder alone.
void CreditNote::onCustomerSelected(int index)
{
    int customerId = 0;
    if (index >= 0) {
        bool ok = false;
        const int id = cmbCustomerList->itemData(index).toInt(&ok);
        if (ok && id > 0)
            customerId = id;
    }
    loadCustomerInvoices(customerId);
}

void CreditNote::loadCustomerInvoices(int customerId)
{
    // Clearing the box and adding the first entry both change the current index, and each change
    // would run calculateTotals. Blocking the signals leaves the one call at the end, made when
    // the list is complete.
    cmbInvoiceNo->blockSignals(true);
    cmbInvoiceNo->clear();
    cmbInvoiceNo->addItem(kInvoicePlaceholder);
    if (customerId >= 1) {
        QStringList invoices;
        QString error;
        // A failed read is only logged, and the box then looks the same as for a customer without
        // invoices.
        if (listCustomerInvoiceNumbers(customerId, &invoices, &error))
            cmbInvoiceNo->addItems(invoices);
        else
            qDebug() << "Invoice query error:" << error;
    }
    cmbInvoiceNo->blockSignals(false);
    calculateTotals();
}

// The model is given kTaxTypeRole, the role under which on_btnAddProduct_clicked later finds the
// tax type of the picked product. Signals stay blocked until the completer is in place, so
// swapping the list does not run onProductSelected and overwrite the fields.
void CreditNote::loadProductList()
{
    cmbProduct->blockSignals(true);
    auto *items = new ComboListModel(cmbProduct, kTaxTypeRole);
    items->append(kProductPlaceholder, 0);
    QString error;
    if (!items->appendSource(pickerSource(PickerList::ReturnProducts), &error))
        qDebug() << "Product query error:" << error;
    replaceComboItems(cmbProduct, items);
    cmbProduct->setEditable(true);
    // The completer offers the names the list holds, without its placeholder.
    setProductCompleter(new ComboTextsModel(items, 1));
    cmbProduct->blockSignals(false);
}

void CreditNote::setProductCompleter(QAbstractItemModel *names)
{
    // Kept by the combo's line edit, which deletes the previous one when it
    // is replaced on the next load.
    auto *completer = new QCompleter(cmbProduct->lineEdit());
    // Null means there are no names to offer. An empty list owned by the completer is used then,
    // so typing brings up no suggestions.
    completer->setModel(names ? names : new QStringListModel(completer));
    // The typed text may stand anywhere in the name and in any case: "oil" finds "Coconut Oil".
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    cmbProduct->setCompleter(completer);
}

void CreditNote::onProductSelected(int)
{
    const int id = cmbProduct->currentData().toInt();
    ReturnProductDetails details;
    // Without details the fields are emptied, so that the HSN code and rate of the product picked
    // before are not added under this one.
    if (!readReturnProductDetails(id, &details)) {
        clearProductFields();
        return;
    }
    txtHsn->setText(details.hsnCode);
    txtRate->setText(amountText(details.salePrice));

    const QString rateText = details.gstRateText;
    int slab = -1;
    // Takes the first entry that contains the rate text: "18" and "18%" both give index 3. An
    // empty rate text is contained in every entry and so gives index 0, the 0% slab.
    for (int i = 0; i < cmbGstType->count() && slab < 0; ++i) {
        if (cmbGstType->itemText(i).contains(rateText, Qt::CaseInsensitive))
            slab = i;
    }
    // Covers rates written with other words around the number. "GST 18%" is not contained in
    // "18%", but both reduce to "18", which again gives index 3. A text without digits skips this
    // search.
    const QString bareRate = digitsAndPoint(rateText);
    for (int i = 0; i < cmbGstType->count() && slab < 0 && !bareRate.isEmpty(); ++i) {
        if (digitsAndPoint(cmbGstType->itemText(i)) == bareRate)
            slab = i;
    }
    if (slab >= 0)
        cmbGstType->setCurrentIndex(slab);
}

// The quantity is left alone, so one typed before the product was picked is not lost.
void CreditNote::clearProductFields()
{
    txtRate->clear();
    txtHsn->clear();
    cmbGstType->setCurrentIndex(0);
}

// Checks the entry, stopping with a message at the first thing wrong, then either adds to the
// product's existing line or appends a new one. m_lines and the table change only after
// acceptReturnLine has agreed, so a refused entry leaves both as they were.
void CreditNote::on_btnAddProduct_clicked()
{
    // Typing in the box does not by itself change the current entry: the text may read "Sug" while
    // the index and id are still those of "Salt". Text, index and id are therefore all read here
    // and compared below.
    const int index = cmbProduct->currentIndex();
    const int productId = cmbProduct->currentData().toInt();
    const QString name = cmbProduct->currentText().trimmed();
    const QString hsn = txtHsn->text().trimmed();
    int quantity = 0;
    // Text that cannot be read counts as 0, so it meets the same message as a missing quantity.
    // The rate below is treated alike.
    if (!readWholeQuantity(txtQty->text(), &quantity))
        quantity = 0;
    double rate = 0.0;
    if (!readAmount(txtRate->text(), &rate))
        rate = 0.0;
    const QString slab = cmbGstType->currentText().trimmed();

    // The typed text must be the picked product's name: stock goes back only
    // to the product the user sees.
    if (productId <= 0 || name.isEmpty() || index < 0
        || name != cmbProduct->itemText(index).trimmed()) {
        Prompts::warning(this, QStringLiteral("Product Missing"),
                         QStringLiteral("Please select a valid product."));
        return;
    }
    if (quantity < 1) {
        Prompts::warning(this, QStringLiteral("Quantity Missing"),
                         QStringLiteral("Please enter a valid return quantity."));
        txtQty->setFocus();
        return;
    }
    // Written as a negated test so that a NaN, for which rate > 0.0 is false, is refused too.
    if (!(rate > 0.0)) {
        Prompts::warning(this, QStringLiteral("Rate Missing"),
                         QStringLiteral("Please enter a valid return rate."));
        txtRate->setFocus();
        return;
    }

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // One index serves both m_lines and the table, which works only while their rows match. A
    // product has at most one line, because a repeat is merged here, so the first match ends the
    // search.
    for (int row = 0; row < m_lines.size(); ++row) {
        CreditNoteLine &line = m_lines[row];
        if (line.productId != productId)
            continue;
        // The same product again adds to its line, at the rate typed last.
        CreditNoteLine merged = line;
        merged.quantity += quantity;
        // The amount is worked out afresh for the whole quantity: 2 at 100.00 followed by 3 at
        // 90.00 gives 5 and 450.00, not 470.00. The GST slab and tax type stay those of the first
        // entry.
        merged.amount = roundToPaise(merged.quantity * rate);
        // The check sees the whole merged line, not just the part being added. It works on a copy,
        // so a refusal leaves the stored line unchanged.
        if (!acceptReturnLine(merged))
            return;
        line = merged;
        tableCart->setItem(row, ColQty, textCell(QString::number(line.quantity), Qt::AlignCenter));
        tableCart->setItem(row, ColRate, textCell(amountText(rate), right));
        tableCart->setItem(row, ColTotal, textCell(amountText(line.amount), right));
        calculateTotals();
        txtQty->clear();
        cmbProduct->setCurrentIndex(0);
        cmbProduct->setFocus();
        return;
    }

    CreditNoteLine line;
    line.productId = productId;
    line.quantity = quantity;
    // The rate itself is not put on the line; it enters through the amount, and the table cell
    // shows it.
    line.amount = roundToPaise(quantity * rate);
    line.gstPercent = gstSlabRate(slab);
    line.taxType = cmbProduct->itemData(index, kTaxTypeRole).toString();
    if (!acceptReturnLine(line))
        return;
    m_lines.append(line);

    // The row count before inserting is the index of the new last row, the same index the line has
    // just taken in m_lines. The first line gets row 0 and is shown as number 1.
    const int row = tableCart->rowCount();
    tableCart->insertRow(row);
    tableCart->setItem(row, ColSerial, textCell(QString::number(row + 1), Qt::AlignCenter));
    QTableWidgetItem *product = textCell(name);
    // The totals and saving read m_lines, so a change to these cells alone would not reach the
    // credit note.
    product->setData(Qt::UserRole, productId);
    product->setData(kTaxTypeRole, cmbProduct->itemData(index, kTaxTypeRole));
    tableCart->setItem(row, ColProduct, product);
    tableCart->setItem(row, ColHsn, textCell(hsn.isEmpty() ? QStringLiteral("-") : hsn));
    tableCart->setItem(row, ColQty, textCell(QString::number(quantity), Qt::AlignCenter));
    tableCart->setItem(row, ColRate, textCell(amountText(rate), right));
    tableCart->setItem(row, ColSlab, textCell(slab.isEmpty() ? QStringLiteral("0%") : slab, Qt::AlignCenter));
    tableCart->setItem(row, ColTotal, textCell(amountText(line.amount), right));
    auto *remove = addCartRemoveButton(tableCart, row, ColAction, kRemoveButtonStyle);
    // The remove buttons of all rows share this slot, which tells them apart by the sender of the
    // signal.
    connect(remove, &QPushButton::clicked, this, &CreditNote::removeCartItem);

    cmbProduct->setCurrentIndex(0);
    txtQty->clear();
    txtQty->setFocus();
    calculateTotals();
}

// creditNoteLineRefusal gives the reason for a refusal as text, and an empty text means the line
// is accepted. After the message the focus goes to the quantity so the user can lower it.
bool CreditNote::acceptReturnLine(const CreditNoteLine &line)
{
    const QString tooLarge = creditNoteLineRefusal(line, cmbInvoiceNo->currentText());
    if (tooLarge.isEmpty())
        return true;
    Prompts::warning(this, QStringLiteral("Amount Too Large"), tooLarge);
    txtQty->setFocus();
    return false;
}

// sender() names the clicked button only while the slot runs for a signal, so a direct call would
// not tell which row is meant. The table and m_lines are handed over together because both must
// lose the same row.
void CreditNote::removeCartItem()
{
    if (!removeCartLineOf(tableCart, &m_lines, sender(), ColAction, ColSerial))
        return;
    calculateTotals();
}

// The returned QList shares its data with m_lines until one of them changes, so the copy costs
// little and later edits to m_lines do not reach it.
QList<CreditNoteLine> CreditNote::returnLines() const
{
    return m_lines;
}

// Works everything out anew from the lines and the chosen invoice and keeps no running sum. It can
// therefore be called at any time once the labels exist, and has to be called after every change
// to the lines.
void CreditNote::calculateTotals()
{
    const CreditNoteAmounts amounts = creditNoteAmounts(returnLines(), cmbInvoiceNo->currentText());
    lblTaxableDisplay->setText(formatRupees(amounts.taxable));
    lblGstDisplay->setText(formatRupees(amounts.gst));
    lblTotalCreditAmount->setText(formatRupees(amounts.total));
}

void CreditNote::saveCreditNoteVoucher()
{
    // An unpicked customer goes in as id 0 and an unpicked invoice as its placeholder text. This
    // page leaves judging the request to postCreditNote, whose result decides what follows.
    CreditNoteRequest request;
    request.customerId = cmbCustomerList->currentData().toInt();
    request.invoiceNo = cmbInvoiceNo->currentText();
    request.date = dateCreditNote->date();
    request.remarks = txtRemarks->toPlainText();
    request.lines = returnLines();

    const CreditNoteResult result = postCreditNote(request);
    showPostingOutcome(this, result);
    // After a failure the whole form stays filled, so the user can correct it and save again
    // without retyping the lines.
    if (!result.ok())
        return;

    // The table and m_lines must be emptied together, or later rows would no longer match their
    // lines. The credit note date is kept for the next entry.
    tableCart->setRowCount(0);
    m_lines.clear();
    txtRemarks->clear();
    cmbCustomerList->setCurrentIndex(0);
    // Setting index 0 signals nothing if the box is already there, so the invoices are cleared
    // explicitly. The same holds for the product box and clearProductFields below.
    clearInvoiceList();
    cmbProduct->setCurrentIndex(0);
    txtQty->clear();
    clearProductFields();
    calculateTotals();
}
