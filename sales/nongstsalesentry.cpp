/*
 * Shows the Non-GST memos saved from this page, one row per memo, with a running grand total.
 * openNewMemoDialog() is the one path that adds a line: the dialog gives a request, postMemo()
 * stores it, and the typed line made from the result goes into m_cart and then into the table.
 * Totals are worked out from m_cart and not from cell text, so the list and the table rows must
 * keep the same order and count. Company, business type and memo number are loaded when the page
 * is shown, and each new dialog is built from them.
 */
#include "nongstsalesentry.h"

#include "core/cartlines.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "masters/producttables.h"
#include "books/documentprefixes.h"
#include "books/money.h"
#include "books/postingoutcome.h"
#include "sales/entrylook.h"
#include "sales/memoposting.h"
#include "sales/newmemodialog.h"
#include "sales/salesposting.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Takes the place of the company name when currentCompanyName() returns an empty string. buildUi()
// puts the same words on the label until the first show.
const auto kNoCompanyName = QLatin1String("Company Profile");


// The values are the table's column indexes. ColumnCount stands last and so equals the number of
// columns, 7, which buildUi() passes to the table. A new column goes before it and also needs a
// heading in setupTable() and a cell in appendMemoRow().
enum CartColumn { ColSerial, ColProduct, ColCategory, ColQty, ColRate, ColTotal, ColAction,
                  ColumnCount };

// Badge look for a total above zero. It is set on the label itself, and Qt lets a widget's own
// sheet win over the page sheet's QLabel#txtGrand rule.
const auto kGreenTotalStyle = QLatin1String(
    "background:#ecfdf5;color:#047857;border:1px solid #a7f3d0;border-radius:8px;"
    "padding:9px 14px;font-family:'Segoe UI';font-size:20px;font-weight:700;");
// Differs from the green look in its colours only, so the badge keeps its size when the total
// passes between zero and more.
const auto kGreyTotalStyle = QLatin1String(
    "background:#f8fafc;color:#64748b;border:1px solid #e2e8f0;border-radius:8px;"
    "padding:9px 14px;font-family:'Segoe UI';font-size:20px;font-weight:700;");

const auto kRemoveButtonStyle = QLatin1String(
    "QPushButton {background:#fff1f2;color:#be123c;border:1px solid #fecdd3;border-radius:6px;"
    "padding:5px 10px;font-family:'Segoe UI';font-size:10px;font-weight:600;}"
    "QPushButton:hover {background:#ffe4e6;}");

// The page's looks.
QString pageStyle()
{
    // Rules with a # find their widget by object name. A widget renamed in buildUi() but not here
    // loses its look without any error.
    PageStyle style;
    style.rule(QStringLiteral("QWidget#NonGstSalesEntry"),
               QStringLiteral("background:#f8fafc; font-family:'Segoe UI';"))
        .rule(QStringLiteral("QScrollArea#salesScrollArea"),
              QStringLiteral("background:transparent; border:none;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:#f8fafc;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("profileCard"), QStringLiteral("cartCard"), QStringLiteral("summaryCard")},
               CardLook{QStringLiteral("white"), QStringLiteral("#e2e8f0"), 14})
        .rule(QStringLiteral("QLabel"),
              QStringLiteral("font-family:'Segoe UI'; background:transparent;"))
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 700, QStringLiteral("#0f172a")})
        .labels({QStringLiteral("pageSubtitle")}, TextLook{12, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QLabel#memoBadge"),
              QStringLiteral("background:#ecfeff; color:#0f766e; border:1px solid #a5f3fc; border-radius:8px; padding:6px 12px; font-size:11px; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnNewMemoTop"),
              QStringLiteral("background:#2563eb; color:white; border:none; border-radius:8px; font-family:'Segoe UI'; font-size:12px; font-weight:700; padding:8px 14px;"))
        .rule(QStringLiteral("QPushButton#btnNewMemoTop:hover"),
              QStringLiteral("background:#1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnNewMemoTop:pressed"),
              QStringLiteral("background:#1e40af;"))
        .labels({QStringLiteral("profileText")}, TextLook{14, 700, QStringLiteral("#0f172a")})
        .labels({QStringLiteral("profileDescription"), QStringLiteral("profileBusiness")}, TextLook{11, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QLabel#profileStatus"),
              QStringLiteral("background:#ecfdf5; color:#047857; border:1px solid #a7f3d0; border-radius:8px; padding:5px 10px; font-size:10px; font-weight:700;"))
        .labels({QStringLiteral("sectionTitle")}, TextLook{15, 700, QStringLiteral("#0f172a")})
        .labels({QStringLiteral("sectionSubtitle")}, TextLook{11, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QTableWidget#tableCart"),
              QStringLiteral("background:white; color:#334155; gridline-color:#eef2f7; alternate-background-color:#f8fafc; selection-background-color:#dbeafe; selection-color:#0f172a; font-size:11px; border:1px solid #e2e8f0; border-radius:8px;"))
        .rule(QStringLiteral("QTableWidget#tableCart::item"),
              QStringLiteral("padding:7px;"))
        .rule(QStringLiteral("QHeaderView::section"),
              QStringLiteral("background:#f1f5f9; color:#334155; font-size:10px; font-weight:700; border:none; border-bottom:1px solid #e2e8f0; padding:7px;"))
        .labels({QStringLiteral("totalCaption"), QStringLiteral("totalDescription")}, TextLook{11, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QLabel#txtGrand"),
              QStringLiteral("background:#ecfdf5; color:#047857; border:1px solid #a7f3d0; border-radius:8px; font-size:20px; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnSubmit"),
              QStringLiteral("background:#0f766e; color:white; border:none; border-radius:8px; font-family:'Segoe UI'; font-size:12px; font-weight:700; padding:8px 14px;"))
        .rule(QStringLiteral("QPushButton#btnSubmit:hover"),
              QStringLiteral("background:#115e59;"))
        .rule(QStringLiteral("QPushButton#btnSubmit:pressed"),
              QStringLiteral("background:#134e4a;"))
        .rule(QStringLiteral("QPushButton#btnSubmit:disabled"),
              QStringLiteral("background:#94a3b8; color:#e2e8f0;"));
    return addThinScrollBars(style, QStringLiteral("#f1f5f9")).sheet();
}

// Makes a read-only cell. The edit flag is cleared because the cell is a copy of a cart line: a
// figure typed over it would never reach m_cart or the total. The item has no owner until the
// caller hands it to setItem().
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// buildUi() has to run before the table setup, the connections and the badge style, as they all
// use widgets it creates. Company details and the memo number are not loaded here but in
// showEvent().
NonGstSalesEntry::NonGstSalesEntry(QWidget *parent)
    : QWidget(parent)
{
    // The first rule in pageStyle() selects the page by this name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NonGstSalesEntry"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    setupTable();
    connect(btnNewMemoTop, &QPushButton::clicked, this, &NonGstSalesEntry::openNewMemoDialog);
    // The slot's name has the form QMetaObject::connectSlotsByName() looks for. Calling that as
    // well would connect the button twice, and each click would run the slot twice.
    connect(btnSubmit, &QPushButton::clicked, this, &NonGstSalesEntry::on_btnSubmit_clicked);
    updateTotalBadgeStyle();
}

// The widgets are children of the page, so Qt deletes them along with it.
NonGstSalesEntry::~NonGstSalesEntry() = default;

// Builds the cards from top to bottom: header, company, memo list, total. Only widgets that later
// code reads or changes are kept in members; the others are reached through their parents alone.
// The company texts set here are placeholders until updateProfileLabels() runs.
void NonGstSalesEntry::buildUi()
{
    setWindowTitle(QStringLiteral("Non-GST Sales Entry"));
    setMinimumSize(700, 500);
    resize(1100, 760);

    const ScrollPage page = buildScrollPage(this, QStringLiteral("salesScrollArea"),
                                            QMargins(16, 16, 16, 16), 12);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;
    QVBoxLayout *contentLayout = page.layout;

    // Header: title, badge and the new-memo button.
    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Non-GST Sales Entry");
    headerSpec.subtitle = QStringLiteral("Create and manage Non-GST sales memos");
    headerSpec.badgeName = QStringLiteral("memoBadge");
    headerSpec.badgeText = QStringLiteral("NON-GST MEMO");
    headerSpec.margins = QMargins(18, 12, 18, 12);
    headerSpec.minimumHeight = 72;
    headerSpec.titleSpacing = 2;
    const PageHeader pageHeader = buildPageHeader(content, headerSpec);
    QFrame *header = pageHeader.card;
    QHBoxLayout *headerLayout = pageHeader.row;
    pageSubtitle = pageHeader.subtitle;
    // The company name and business type are added to this line later, so it can outgrow the
    // header's width.
    pageSubtitle->setWordWrap(true);
    btnNewMemoTop = new QPushButton(QStringLiteral("+ New Memo"), header);
    btnNewMemoTop->setObjectName(QStringLiteral("btnNewMemoTop"));
    btnNewMemoTop->setMinimumSize(125, 38);
    headerLayout->addWidget(btnNewMemoTop);
    contentLayout->addWidget(header);

    // Company context.
    QFrame *profile = namedCard(QStringLiteral("profileCard"), content);
    profile->setMinimumHeight(70);
    auto *profileLayout = new QHBoxLayout(profile);
    profileLayout->setContentsMargins(16, 12, 16, 12);
    auto *profileTextLayout = new QVBoxLayout;
    profileTextLayout->setSpacing(2);
    profileText = namedLabel(QStringLiteral("profileText"), QStringLiteral("Company Profile"), profile);
    profileTextLayout->addWidget(profileText);
    profileTextLayout->addWidget(namedLabel(QStringLiteral("profileDescription"),
                                            QStringLiteral("Active company context"), profile));
    profileBusiness = namedLabel(QStringLiteral("profileBusiness"),
                                 QStringLiteral("Business Type: —"), profile);
    profileTextLayout->addWidget(profileBusiness);
    profileLayout->addLayout(profileTextLayout);
    // Takes the spare width, which keeps the status badge at the right edge.
    profileLayout->addStretch(1);
    QLabel *status = namedLabel(QStringLiteral("profileStatus"), QStringLiteral("● ACTIVE PROFILE"),
                                profile);
    status->setAlignment(Qt::AlignCenter);
    profileLayout->addWidget(status);
    contentLayout->addWidget(profile);

    // The memos saved on this screen.
    QFrame *cart = namedCard(QStringLiteral("cartCard"), content);
    auto *cartLayout = new QVBoxLayout(cart);
    cartLayout->setContentsMargins(14, 14, 14, 14);
    cartLayout->setSpacing(8);
    cartLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"),
                                     QStringLiteral("Sales Memo Items"), cart));
    cartLayout->addWidget(namedLabel(QStringLiteral("sectionSubtitle"),
                                     QStringLiteral("Saved Non-GST sales items for the current screen"),
                                     cart));
    // Starts without rows; appendMemoRow() adds them one at a time.
    tableCart = new QTableWidget(0, ColumnCount, cart);
    tableCart->setObjectName(QStringLiteral("tableCart"));
    cartLayout->addWidget(tableCart);
    contentLayout->addWidget(cart);

    // Grand total and the clear button.
    QFrame *summary = namedCard(QStringLiteral("summaryCard"), content);
    summary->setMinimumHeight(80);
    auto *summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setContentsMargins(16, 12, 16, 12);
    auto *totalLayout = new QVBoxLayout;
    totalLayout->setSpacing(2);
    totalLayout->addWidget(namedLabel(QStringLiteral("totalCaption"), QStringLiteral("Grand Total"),
                                      summary));
    totalLayout->addWidget(namedLabel(QStringLiteral("totalDescription"),
                                      QStringLiteral("Non-GST sale • GST not applied"), summary));
    summaryLayout->addLayout(totalLayout);
    summaryLayout->addStretch(1);
    txtGrand = namedLabel(QStringLiteral("txtGrand"), QStringLiteral("0.00"), summary);
    txtGrand->setAlignment(Qt::AlignCenter);
    txtGrand->setMinimumSize(140, 42);
    summaryLayout->addWidget(txtGrand);
    btnSubmit = new QPushButton(QStringLiteral("Submit / Clear"), summary);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    btnSubmit->setMinimumSize(130, 40);
    summaryLayout->addWidget(btnSubmit);
    contentLayout->addWidget(summary);

    // Takes the spare height in a tall window, so the cards stay together at the top.
    contentLayout->addStretch(1);
}

// The headings follow the order of CartColumn. Cells are placed by that enum, so a heading moved
// on its own would stand over another column's values.
void NonGstSalesEntry::setupTable()
{
    setupCartTable(tableCart,
                   {QStringLiteral("S.No"), QStringLiteral("Product Name"), QStringLiteral("Category"),
                    QStringLiteral("Qty"), QStringLiteral("Rate (₹)"), QStringLiteral("Total (₹)"),
                    QStringLiteral("Action")},
                   ColProduct, 250, 450);
}

// Runs on every show, not just the first, so a company change or sales saved elsewhere are picked
// up when the user comes back. The context must be loaded before the labels, which read its
// members. m_cart is left alone, so memos listed earlier stay on screen.
void NonGstSalesEntry::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureSchema();
    loadCompanyContext();
    generateMemoNumber();
    updateProfileLabels();
    updateTotalBadgeStyle();
}

// Has the business_type column added to the non-GST product table where it is missing, with empty
// text as its default. It returns nothing, so showEvent() carries on whether or not the column
// could be added.
void NonGstSalesEntry::ensureSchema()
{
    // Only start-up opens the database; a closed connection skips the step.
    if (!databaseAvailable())
        return;
    ensureColumnLogged(kNonGstProductTable, QStringLiteral("business_type"), QStringLiteral("TEXT DEFAULT ''"),
                       {QStringLiteral("Unable to inspect product_master_nongst:"), QString(),
                        QStringLiteral("Unable to add business_type:")});
}

// Replaces empty values with fixed texts. These are not just for display: openNewMemoDialog()
// passes the same two members to the dialog, which then receives the replacement texts.
void NonGstSalesEntry::loadCompanyContext()
{
    companyName = currentCompanyName();
    if (companyName.isEmpty())
        companyName = kNoCompanyName;
    businessType = currentBusinessType();
    if (businessType.isEmpty())
        businessType = kBusinessTypeNotSet;
}

// Draws the next number without reserving it, so drawing again before another sale is saved gives
// the same one. If the draw fails, the member becomes empty instead of keeping an outdated number,
// and no message is shown here.
void NonGstSalesEntry::generateMemoNumber()
{
    const SalesDocumentNumber drawn = drawSalesDocumentNumber(kMemoPrefix);
    currentMemoNo = drawn.ok ? drawn.number : QString();
}

// The subtitle is rebuilt from its fixed text each time and not appended to, so it does not grow
// with every show.
void NonGstSalesEntry::updateProfileLabels()
{
    profileText->setText(companyName);
    profileBusiness->setText(QStringLiteral("Business Type: ") + businessType);
    pageSubtitle->setText(QStringLiteral("Create and manage Non-GST sales memos • ") + companyName
                          + QStringLiteral(" • ") + businessType);
}

// Call this after m_cart has changed, since both the figure and the badge colour are taken from
// it.
void NonGstSalesEntry::recalculateTotal()
{
    txtGrand->setText(amountText(memoCartTotal(m_cart)));
    updateTotalBadgeStyle();
}

// Compares whole paise, so the colour does not depend on a floating-point remainder. A total of
// 0.01 is 1 paisa and turns the badge green; an empty cart gives 0 and grey.
void NonGstSalesEntry::updateTotalBadgeStyle()
{
    txtGrand->setStyleSheet(toPaise(memoCartTotal(m_cart)) > 0 ? kGreenTotalStyle : kGreyTotalStyle);
}

// Must run as the slot of a row's remove button: sender() is what tells removeCartLineOf() which
// button was clicked. The total is refreshed only if that call reports success.
void NonGstSalesEntry::removeCartItem()
{
    // Only the screen list changes: the memo stays stored.
    if (removeCartLineOf(tableCart, &m_cart, sender(), ColAction, ColSerial))
        recalculateTotal();
}

// Posts nothing, because each memo was stored when its dialog was accepted. With no rows it only
// says so; otherwise it explains this to the user and then empties the screen.
void NonGstSalesEntry::on_btnSubmit_clicked()
{
    if (tableCart->rowCount() == 0) {
        Prompts::information(this, QStringLiteral("No Items"),
                             QStringLiteral("There are no items in the current memo."));
        return;
    }
    Prompts::information(this, QStringLiteral("Memo Status"),
                         QStringLiteral("Current memo has already been saved.\n\n"
                                        "The Submit button is used to clear the current screen."));
    // The list and the rows are cleared together. A line left in m_cart would still count towards
    // the next total with no row to show for it.
    m_cart.clear();
    tableCart->setRowCount(0);
    txtGrand->setText(QStringLiteral("0.00"));
    generateMemoNumber();
    // Has to follow m_cart.clear(), since the colour is chosen from the cart and not from the text
    // just set.
    updateTotalBadgeStyle();
}

// Adds one row at the end of the table. The caller appends the same line to m_cart, so that row n
// of the table stays line n of the list.
void NonGstSalesEntry::appendMemoRow(const MemoCartLine &line)
{
    // Holds back repainting until the row has all its cells and its button.
    tableCart->setUpdatesEnabled(false);
    // The count before the insert is the index of the new last row. With 2 rows present, row is 2
    // and the serial number shown is 3.
    const int row = tableCart->rowCount();
    tableCart->insertRow(row);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    tableCart->setItem(row, ColSerial, cell(QString::number(row + 1), Qt::AlignCenter));
    tableCart->setItem(row, ColProduct, cell(line.productName, Qt::AlignLeft | Qt::AlignVCenter));
    tableCart->setItem(row, ColCategory, cell(line.category, Qt::AlignLeft | Qt::AlignVCenter));
    tableCart->setItem(row, ColQty, cell(QString::number(line.quantity), Qt::AlignCenter));
    tableCart->setItem(row, ColRate, cell(amountText(line.rate), right));
    tableCart->setItem(row, ColTotal, cell(amountText(line.total), right));
    auto *remove = addCartRemoveButton(tableCart, row, ColAction, kRemoveButtonStyle);
    // All the remove buttons share one slot, which works out the row at the time of the click. A
    // row index bound here would be wrong once an earlier row is removed.
    connect(remove, &QPushButton::clicked, this, &NonGstSalesEntry::removeCartItem);
    tableCart->setUpdatesEnabled(true);
}

// Takes one memo from entry to screen. Cancelling the dialog or a failed posting returns early,
// leaving the cart, the table, the total and the memo number as they were.
void NonGstSalesEntry::openNewMemoDialog()
{
    // Read again here because the company details may have changed since the page was shown.
    loadCompanyContext();
    NewMemoDialog dialog(currentMemoNo, companyName, businessType, this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;

    const MemoRequest request = dialog.request();
    const MemoResult result = postMemo(request);
    if (!result.ok()) {
        showPostingOutcome(this, result);
        return;
    }

    // Built from the posting's result and not from the request, so the row shows the figures the
    // posting reports.
    const MemoCartLine line = memoCartLine(result);
    m_cart.append(line);
    appendMemoRow(line);
    recalculateTotal();
    // Drawn after the posting, so that the count behind the number takes in the memo just saved.
    generateMemoNumber();
    // Comes last, so the page already holds the new row and total when the outcome is reported.
    showPostingOutcome(this, result);
}
