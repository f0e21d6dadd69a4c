/*
 * Lets the user record a purchase return against one supplier bill and posts it as a debit note.
 * Showing the page fills the supplier box; picking a supplier fills the bill box and the
 * outstanding figure, picking a bill proposes its taxable amount, and a change of amount or rate
 * redraws the three totals. Saving gathers the fields into one input, hands it to postDebitNote
 * and, on success, clears the form and selects afresh. supplierIdByRow ties combo rows to supplier
 * ids, so it has to change together with the supplier box. Code that fills a box blocks its
 * signals and then calls the matching slot itself.
 */
#include "debitnote.h"

#include "books/postingoutcome.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/pickerwidth.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "masters/partyrecords.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "purchases/debitnoteposting.h"
#include "purchases/purchaseposting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The page's looks.
QString pageStyle()
{
    // The selectors match the object names given in buildForm and to the header's parts. A name
    // changed in one place only raises no error: the widget just loses its look.
    return PageStyle()
        .rule(QStringLiteral("QWidget#DebitNote"),
              QStringLiteral("background:#f4f7fb; color:#172033; font-family:\"Segoe UI\";"))
        .rule(QStringLiteral("QScrollArea"),
              QStringLiteral("border:none; background:transparent;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:#f4f7fb;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("referenceCard"), QStringLiteral("amountCard"),
                QStringLiteral("remarksCard"), QStringLiteral("summaryCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e3e9f2"), 14})
        .labels({QStringLiteral("pageTitle")}, TextLook{26, 700, QStringLiteral("#14213d")})
        .labels({QStringLiteral("pageSubtitle")}, TextLook{13, 0, QStringLiteral("#6b778c")})
        .rule(QStringLiteral("QLabel#debitBadge"),
              QStringLiteral("background:#fff3e8; color:#c45b10; border:1px solid #ffd8bd; border-radius:18px; "
                             "font-size:11px; font-weight:700; padding:8px 16px;"))
        .labels({QStringLiteral("sectionTitle")}, TextLook{17, 700, QStringLiteral("#14213d")})
        .labels({QStringLiteral("sectionSubtitle")}, TextLook{12, 0, QStringLiteral("#7b8798")})
        .labels({QStringLiteral("fieldLabel")}, TextLook{12, 600, QStringLiteral("#465268")})
        .labels({QStringLiteral("balanceTitle"),
                 QStringLiteral("summaryCaption")}, TextLook{12, 600, QStringLiteral("#6b778c")})
        .cards({QStringLiteral("balanceFrame")},
               CardLook{QStringLiteral("#f0fdfa"), QStringLiteral("#b9eee5"), 10})
        .labels({QStringLiteral("lblSupplierBalance")}, TextLook{20, 700, QStringLiteral("#0f766e")})
        .rule(QStringLiteral("QLineEdit, QComboBox, QDateEdit"),
              QStringLiteral("background:#ffffff; border:1px solid #d5deea; border-radius:8px; padding:0 10px; "
                             "selection-background-color:#2563eb;"))
        .rule(QStringLiteral("QLineEdit:focus, QComboBox:focus, QDateEdit:focus"),
              QStringLiteral("border:1px solid #2563eb;"))
        .rule(QStringLiteral("QComboBox::drop-down, QDateEdit::drop-down"),
              QStringLiteral("width:28px; border:none;"))
        .labels({QStringLiteral("lblTaxableDisplay")}, TextLook{20, 700, QStringLiteral("#334155")})
        .labels({QStringLiteral("lblGstDisplay")}, TextLook{20, 700, QStringLiteral("#b45309")})
        .cards({QStringLiteral("totalBox")},
               CardLook{QStringLiteral("#eff6ff"), QStringLiteral("#bfdbfe"), 12})
        .labels({QStringLiteral("totalCaption")}, TextLook{12, 600, QStringLiteral("#64748b")})
        .labels({QStringLiteral("lblTotalDebitAmount")}, TextLook{28, 800, QStringLiteral("#1d4ed8")})
        .rule(QStringLiteral("QPushButton#btnSaveDebitNote"),
              QStringLiteral("background:#2563eb; color:white; font-size:14px; font-weight:700; border:none; "
                             "border-radius:9px;"))
        .rule(QStringLiteral("QPushButton#btnSaveDebitNote:hover"),
              QStringLiteral("background:#1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnSaveDebitNote:pressed"),
              QStringLiteral("background:#1e40af;"))
        .rule(QStringLiteral("QScrollBar:vertical"),
              QStringLiteral("width:10px; background:#eef2f7;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical"),
              QStringLiteral("background:#b9c5d6; min-height:40px; border-radius:5px;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical:hover"),
              QStringLiteral("background:#94a3b8;"))
        .sheet();
}


} // namespace

DebitNote::DebitNote(QWidget *parent)
    : QWidget(parent)
{
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // Every widget pointer used below is set in here, so this has to come before the first
    // setDate, setText and connect.
    buildForm();
    dateDebitNote->setDate(Clock::today());
    // Set while nothing is connected yet, so the text change does not run updateCalculations at
    // this point.
    txtTaxableAmount->setText(QStringLiteral("0.00"));

    // From here on a user's pick runs the slots. Code that changes the supplier or bill box blocks
    // these signals first, or the slots would run on half-filled boxes.
    connect(cmbSupplierList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DebitNote::onSupplierSelected);
    connect(cmbBillNo, qOverload<int>(&QComboBox::currentIndexChanged), this, &DebitNote::onBillSelected);
    connect(txtTaxableAmount, &QLineEdit::textChanged, this, &DebitNote::updateCalculations);
    connect(cmbGstRate, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DebitNote::updateCalculations);
    connect(btnSaveDebitNote, &QPushButton::clicked, this, &DebitNote::saveDebitNoteVoucher);

    // The starting amount was set before the connections, so the totals are worked out once by
    // hand.
    updateCalculations();
}

// The widgets are children of the page, and Qt deletes them along with it.
DebitNote::~DebitNote() = default;

// Builds the cards from top to bottom and sets the member pointers. It reads nothing from the book
// and connects nothing; the supplier and bill boxes stay empty until showEvent fills them.
void DebitNote::buildForm()
{
    // The sheet's QWidget#DebitNote rule finds the page by this name.
    setObjectName(QStringLiteral("DebitNote"));
    setWindowTitle(QStringLiteral("Debit Note"));
    resize(1200, 820);

    // Each card below is made as a child of page.content and stacked in page.layout, so the cards
    // scroll as one column.
    const ScrollPage page
        = buildScrollPage(this, QStringLiteral("debitScrollArea"), QMargins(24, 24, 24, 28), 16);
    QVBoxLayout *contentLayout = page.layout;
    QWidget *content = page.content;

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Debit Note");
    headerSpec.subtitle = QStringLiteral("Record purchase returns, adjust supplier outstanding and maintain a clean debit-note trail");
    // Has to equal the name in the sheet's QLabel#debitBadge rule for the badge to get its
    // colours.
    headerSpec.badgeName = QStringLiteral("debitBadge");
    headerSpec.badgeText = QStringLiteral("PURCHASE RETURN • DEBIT");
    headerSpec.margins = QMargins(22, 18, 22, 18);
    headerSpec.titleSpacing = 4;
    QFrame *header = buildPageHeader(content, headerSpec).card;
    contentLayout->addWidget(header);

    QFrame *reference = namedCard(QStringLiteral("referenceCard"), content);
    auto *referenceLayout = new QVBoxLayout(reference);
    referenceLayout->setSpacing(12);
    referenceLayout->setContentsMargins(20, 18, 20, 18);
    referenceLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Debit Note Reference"), reference));
    referenceLayout->addWidget(namedLabel(
        QStringLiteral("sectionSubtitle"),
        QStringLiteral("Select the supplier and original purchase bill that this debit note refers to."), reference));
    // Captions take row 0, inputs row 1, and the balance frame spans all three columns of row 2.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Supplier"), reference), 0, 0);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Reference Purchase Bill"), reference), 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Debit Note Date"), reference), 0, 2);
    cmbSupplierList = new QComboBox(reference);
    cmbSupplierList->setObjectName(QStringLiteral("cmbSupplierList"));
    cmbSupplierList->setPlaceholderText(QStringLiteral("Select supplier"));
    cmbSupplierList->setMinimumHeight(40);
    grid->addWidget(cmbSupplierList, 1, 0);
    cmbBillNo = new QComboBox(reference);
    cmbBillNo->setObjectName(QStringLiteral("cmbBillNo"));
    cmbBillNo->setPlaceholderText(QStringLiteral("Select purchase bill"));
    cmbBillNo->setMinimumHeight(40);
    grid->addWidget(cmbBillNo, 1, 1);
    dateDebitNote = new QDateEdit(reference);
    dateDebitNote->setObjectName(QStringLiteral("dateDebitNote"));
    // Only the way the date is shown. Saving reads the QDate itself, so this format never reaches
    // the posting.
    dateDebitNote->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dateDebitNote->setCalendarPopup(true);
    dateDebitNote->setMinimumHeight(40);
    grid->addWidget(dateDebitNote, 1, 2);
    auto *balanceFrame = namedCard(QStringLiteral("balanceFrame"), reference);
    auto *balanceLayout = new QHBoxLayout(balanceFrame);
    balanceLayout->setContentsMargins(14, 10, 14, 10);
    balanceLayout->addWidget(namedLabel(QStringLiteral("balanceTitle"),
                                       QStringLiteral("Current Supplier Outstanding"), balanceFrame));
    balanceLayout->addStretch();
    lblSupplierBalance = namedLabel(QStringLiteral("lblSupplierBalance"), QStringLiteral("₹ 0.00"), balanceFrame);
    lblSupplierBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balanceLayout->addWidget(lblSupplierBalance);
    grid->addWidget(balanceFrame, 2, 0, 1, 3);
    // The supplier's name is the longest text of the row.
    grid->setColumnStretch(0, 2);
    // With stretches of 2, 1 and 1 the supplier column takes about half of the row and the other
    // two about a quarter each.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    referenceLayout->addLayout(grid);
    contentLayout->addWidget(reference);

    QFrame *amount = namedCard(QStringLiteral("amountCard"), content);
    auto *amountLayout = new QVBoxLayout(amount);
    amountLayout->setSpacing(12);
    amountLayout->setContentsMargins(20, 18, 20, 20);
    amountLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Return Amount"), amount));
    amountLayout->addWidget(namedLabel(
        QStringLiteral("sectionSubtitle"),
        QStringLiteral("Enter the taxable purchase-return amount and select the applicable GST rate."), amount));
    auto *amountGrid = new QGridLayout;
    amountGrid->setHorizontalSpacing(14);
    amountGrid->setVerticalSpacing(8);
    amountGrid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Taxable Amount"), amount), 0, 0);
    amountGrid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("GST Rate"), amount), 0, 1);
    txtTaxableAmount = new QLineEdit(amount);
    txtTaxableAmount->setObjectName(QStringLiteral("txtTaxableAmount"));
    txtTaxableAmount->setPlaceholderText(QStringLiteral("Enter taxable amount"));
    txtTaxableAmount->setMinimumHeight(42);
    amountGrid->addWidget(txtTaxableAmount, 1, 0);
    cmbGstRate = new QComboBox(amount);
    cmbGstRate->setObjectName(QStringLiteral("cmbGstRate"));
    // The rate can only be picked, so the text passed to parseGstRate is one of the five entries
    // below.
    cmbGstRate->setEditable(false);
    cmbGstRate->setMinimumHeight(42);
    // These texts are the only source of the rate: the preview and the save both parse the
    // selected entry. A new rate has to be a text that gstSlabRate can read.
    cmbGstRate->addItems({QStringLiteral("0%"), QStringLiteral("5%"), QStringLiteral("12%"),
                          QStringLiteral("18%"), QStringLiteral("28%")});
    cmbGstRate->setCurrentIndex(0);
    amountGrid->addWidget(cmbGstRate, 1, 1);
    amountLayout->addLayout(amountGrid);
    contentLayout->addWidget(amount);

    QFrame *remarks = namedCard(QStringLiteral("remarksCard"), content);
    auto *remarksLayout = new QVBoxLayout(remarks);
    remarksLayout->setSpacing(8);
    remarksLayout->setContentsMargins(20, 16, 20, 18);
    remarksLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Remarks / Reason"), remarks));
    txtRemarks = new QLineEdit(remarks);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setPlaceholderText(QStringLiteral("Example: Damaged goods / Purchase return / Rate adjustment"));
    txtRemarks->setMinimumHeight(42);
    remarksLayout->addWidget(txtRemarks);
    contentLayout->addWidget(remarks);

    QFrame *summary = namedCard(QStringLiteral("summaryCard"), content);
    auto *summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setSpacing(20);
    summaryLayout->setContentsMargins(20, 18, 20, 18);
    // Makes one caption-over-figure column. The layout goes back to the caller, who must add it to
    // summaryLayout; the label goes back so that updateCalculations can write to it through a
    // member pointer. The name passed in picks the figure's colour in the sheet.
    auto figure = [summary](const QString &caption, const QString &name) {
        auto *layout = new QVBoxLayout;
        layout->setSpacing(5);
        layout->addWidget(namedLabel(QStringLiteral("summaryCaption"), caption, summary));
        QLabel *value = namedLabel(name, QStringLiteral("₹ 0.00"), summary);
        layout->addWidget(value);
        return std::make_pair(layout, value);
    };
    auto taxable = figure(QStringLiteral("Taxable Value"), QStringLiteral("lblTaxableDisplay"));
    lblTaxableDisplay = taxable.second;
    summaryLayout->addLayout(taxable.first);
    auto gst = figure(QStringLiteral("GST Amount"), QStringLiteral("lblGstDisplay"));
    lblGstDisplay = gst.second;
    summaryLayout->addLayout(gst.first);
    auto *totalBox = namedCard(QStringLiteral("totalBox"), summary);
    auto *totalLayout = new QVBoxLayout(totalBox);
    totalLayout->setContentsMargins(18, 10, 18, 10);
    totalLayout->addWidget(namedLabel(QStringLiteral("totalCaption"), QStringLiteral("Total Debit Note"), totalBox));
    lblTotalDebitAmount = namedLabel(QStringLiteral("lblTotalDebitAmount"), QStringLiteral("₹ 0.00"), totalBox);
    totalLayout->addWidget(lblTotalDebitAmount);
    summaryLayout->addWidget(totalBox);
    summaryLayout->addStretch();
    btnSaveDebitNote = new QPushButton(QStringLiteral("Save Debit Note"), summary);
    btnSaveDebitNote->setObjectName(QStringLiteral("btnSaveDebitNote"));
    btnSaveDebitNote->setMinimumSize(210, 50);
    summaryLayout->addWidget(btnSaveDebitNote);
    contentLayout->addWidget(summary);
    // Takes up the spare height, so the cards stay at the top when the window is taller than they
    // are.
    contentLayout->addStretch();
}

// Runs at each show, not just the first, so suppliers, bills and balance follow what other pages
// wrote meanwhile. It also puts the form back on the first supplier and that supplier's first
// bill; the date, rate and remarks stay as they were.
void DebitNote::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Comes before the supplier list is filled, because that goes on to look up bills and amounts.
    ensureTables();
    populateSupplierDropdown();
    // Needed when no supplier could be listed: that path only sets the amount text, and setting
    // "0.00" over "0.00" emits no textChanged.
    updateCalculations();
}

bool DebitNote::ensureTables()
{
    return ensureDebitNoteTable();
}

// Refills the supplier box and supplierIdByRow together. When the read fails both are left empty
// and the answer is false, so no row can point to an id of the former list.
bool DebitNote::readSupplierList()
{
    // Holds until the function returns, so neither the clearing nor the refill runs
    // onSupplierSelected while rows and ids disagree. The caller has to select a row and call the
    // slot itself.
    const QSignalBlocker blocker(cmbSupplierList);
    cmbSupplierList->clear();
    supplierIdByRow.clear();
    QList<PartyChoice> suppliers;
    QString error;
    if (!listSupplierChoices(&suppliers, &error)) {
        qWarning() << "Unable to load suppliers:" << error;
        return false;
    }
    QList<int> ids;
    QStringList names;
    for (const PartyChoice &supplier : suppliers) {
        const QString name = supplier.name.trimmed();
        // Skipped suppliers take no row. With ids 4, 0 and 9, all named, the box gets two rows and
        // the map holds 0 to 4 and 1 to 9. Dropping ids below 1 also keeps 0 free to mean "no
        // supplier" in currentSupplierId.
        if (supplier.id <= 0 || name.isEmpty())
            continue;
        ids.append(supplier.id);
        names.append(name);
    }
    settleWidthBeforeAdding(cmbSupplierList, names);
    // One change of the list, not one a supplier.
    QList<QStandardItem *> items;
    items.reserve(names.size());
    // ids and names were appended in pairs, so i is the same supplier in both lists and also its
    // row in the box.
    for (qsizetype i = 0; i < names.size(); ++i) {
        supplierIdByRow.insert(int(i), ids.at(i));
        items.append(comboItem(names.at(i), ids.at(i)));
    }
    replaceComboItems(cmbSupplierList, items);
    return true;
}

// Fills the supplier box, or keeps it when the change mark is the same as last time, and then
// selects the first supplier. Bills and balance are read again in either case, since
// onSupplierSelected runs each time.
void DebitNote::populateSupplierDropdown()
{
    // Taken before the read: a write meanwhile has the list read again.
    const QString mark = bookChangeMark();
    // Nothing written to the book since the list was read: its entries are
    // the book's still.
    const bool loaded = (!mark.isEmpty() && mark == m_suppliersMark) || readSupplierList();
    // A failed read stores an empty mark, which the test above never accepts, so the next call
    // reads the list again. A list that was read but came out empty keeps its mark.
    m_suppliersMark = loaded ? mark : QString();

    if (loaded && cmbSupplierList->count() > 0) {
        // Row 0 may already be the current one, and then setCurrentIndex emits nothing. Blocking
        // the signal and calling the slot directly makes it run exactly once in both cases.
        cmbSupplierList->blockSignals(true);
        cmbSupplierList->setCurrentIndex(0);
        cmbSupplierList->blockSignals(false);
        onSupplierSelected(0);
        return;
    }
    // Reached when the list could not be read or holds no supplier. What the last supplier left in
    // the other fields is removed, so it is not taken for current data.
    cmbBillNo->blockSignals(true);
    cmbBillNo->clear();
    cmbBillNo->blockSignals(false);
    lblSupplierBalance->setText(formatRupees(0.0));
    txtTaxableAmount->setText(QStringLiteral("0.00"));
}

// Reloads what depends on the supplier: the bills, the balance and, through the first bill, the
// taxable amount. The index is a row of the box, not a supplier id.
void DebitNote::onSupplierSelected(int index)
{
    // Clearing and filling the box can change its index, which would run onBillSelected before the
    // list is complete.
    cmbBillNo->blockSignals(true);
    cmbBillNo->clear();
    // A box with nothing selected gives -1. That, or a row without an id, resets the dependent
    // fields and looks nothing up.
    if (index < 0 || !supplierIdByRow.contains(index)) {
        cmbBillNo->blockSignals(false);
        lblSupplierBalance->setText(formatRupees(0.0));
        txtTaxableAmount->setText(QStringLiteral("0.00"));
        updateCalculations();
        return;
    }
    const int supplierId = supplierIdByRow.value(index);
    QStringList bills;
    QString error;
    // A failed lookup is logged and leaves the bill box empty. The balance is still loaded, and
    // the amount then goes to 0.00 as for a supplier without bills.
    if (listSupplierBillNumbers(supplierId, &bills, &error))
        cmbBillNo->addItems(bills);
    else
        qWarning() << "Unable to load supplier bills:" << error;
    cmbBillNo->blockSignals(false);
    loadSupplierBalance(supplierId);

    if (cmbBillNo->count() > 0) {
        // The same blocked selection and direct call as for the supplier, so the first bill's
        // amount is loaded once.
        cmbBillNo->blockSignals(true);
        cmbBillNo->setCurrentIndex(0);
        cmbBillNo->blockSignals(false);
        onBillSelected(0);
    } else {
        txtTaxableAmount->setText(QStringLiteral("0.00"));
        // The text may have been "0.00" already and so emit no signal, yet the tax heads depend on
        // the supplier and the figures have to be worked out again.
        updateCalculations();
    }
}

// For display only: the balance is not part of what saveDebitNoteVoucher posts. A failed read is
// logged and shown as zero, so the former supplier's figure does not stay on screen.
void DebitNote::loadSupplierBalance(int supplierId)
{
    if (supplierId < 1) {
        lblSupplierBalance->setText(formatRupees(0.0));
        return;
    }
    SupplierEntryFacts facts;
    if (readSupplierEntryFacts(supplierId, &facts)) {
        lblSupplierBalance->setText(formatRupees(facts.balance));
        return;
    }
    qWarning() << "Unable to read supplier balance for supplier" << supplierId;
    lblSupplierBalance->setText(formatRupees(0.0));
}

// The selected supplier's id, or 0 for none. It looks the current row up in supplierIdByRow, so it
// is right only while the map matches the box.
int DebitNote::currentSupplierId() const
{
    const int row = cmbSupplierList->currentIndex();
    return row >= 0 ? supplierIdByRow.value(row, 0) : 0;
}

// Proposes the chosen bill's amount, replacing whatever was typed. The index is ignored and the
// bill is read from the box's current text, so the box must already stand on the bill when this is
// called directly.
void DebitNote::onBillSelected(int)
{
    const QString bill = cmbBillNo->currentText().trimmed();
    const int supplierId = currentSupplierId();
    if (bill.isEmpty() || supplierId < 1) {
        txtTaxableAmount->setText(QStringLiteral("0.00"));
        updateCalculations();
        return;
    }
    txtTaxableAmount->setText(amountText(debitNoteBillAmount(supplierId, bill)));
    // setText recalculates through textChanged only when the text differs. Two bills of the same
    // amount would emit nothing, hence the direct call; when both run, the second gives the same
    // figures.
    updateCalculations();
}

// The preview and the save both go through here, so one entry of the box gives the same rate in
// both.
double DebitNote::parseGstRate(const QString &text) const
{
    return gstSlabRate(text);
}

// Returns 0 both for a typed zero and for text that cannot be read; only *ok tells them apart. ok
// may be null, and updateCalculations relies on that.
double DebitNote::enteredAmount(bool *ok) const
{
    double amount = 0.0;
    // The posting refuses 0 with its own message.
    const bool valid = readAmount(txtTaxableAmount->text(), &amount, {true, false});
    if (ok)
        *ok = valid;
    return valid ? amount : 0.0;
}

// Redraws the three totals from the amount, the rate and the supplier's tax heads. It changes no
// input field, so it cannot set off textChanged and call itself again.
void DebitNote::updateCalculations()
{
    double amount = enteredAmount();
    // Written as a negated test so that NaN is caught along with negatives: -50 becomes 0, while
    // 250.50 stays as it is.
    if (!(amount > 0.0))
        amount = 0.0;
    // The figures the note will store.
    const LineTax note = roundedLineTax(amount, parseGstRate(cmbGstRate->currentText()), QString(),
                                        supplierTaxHeads(currentSupplierId()));
    // All three labels come from the one LineTax, so they belong to the same calculation.
    lblTaxableDisplay->setText(formatRupees(note.taxable));
    lblGstDisplay->setText(formatRupees(note.gst));
    lblTotalDebitAmount->setText(formatRupees(note.total));
}

// Gathers the fields and leaves the checks to postDebitNote; a missing supplier goes in as id 0
// and a missing bill as an empty text. The totals on screen are not passed on, only the amount and
// the rate.
void DebitNote::saveDebitNoteVoucher()
{
    DebitNoteInput input;
    input.supplierId = currentSupplierId();
    input.billNo = cmbBillNo->currentText().trimmed();
    input.date = dateDebitNote->date();
    bool ok = false;
    input.taxableAmount = enteredAmount(&ok);
    if (!ok)
        input.taxableAmount = 0.0;
    input.gstRate = parseGstRate(cmbGstRate->currentText());
    input.remarks = txtRemarks->text();

    const DebitNoteResult result = postDebitNote(input);
    // Shown for a refusal as well as for a success, and before the form is cleared.
    showPostingOutcome(this, result);
    // After the message the cursor goes to the field that has to be corrected.
    if (result.outcome == DebitNoteResult::InvalidAmount)
        txtTaxableAmount->setFocus();
    // A note that was not posted leaves the form as typed, so the user can correct it and save
    // again.
    if (!result.ok())
        return;
    // Clearing has to come first: populateSupplierDropdown selects the first supplier and bill and
    // fills in that bill's amount, which a later clear would set back to 0.00. It also reads the
    // balance again after the posting.
    clearDebitNoteForm();
    populateSupplierDropdown();
}

// Resets the amount, remarks, rate and date. The supplier and bill boxes are left alone;
// populateSupplierDropdown deals with those.
void DebitNote::clearDebitNoteForm()
{
    txtTaxableAmount->setText(QStringLiteral("0.00"));
    txtRemarks->clear();
    if (cmbGstRate->count() > 0)
        cmbGstRate->setCurrentIndex(0);
    dateDebitNote->setDate(Clock::today());
    // Covers the case where amount and rate already had their starting values, so that neither
    // change emitted a signal.
    updateCalculations();
}
