#include "debitnote.h"

#include "books/postingoutcome.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "masters/partyrecords.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "purchases/debitnoteposting.h"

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

const char *const kPageStyle = R"(
QWidget#DebitNote { background:#f4f7fb; color:#172033; font-family:"Segoe UI"; }
QScrollArea { border:none; background:transparent; }
QWidget#scrollContent { background:#f4f7fb; }
QFrame#pageHeader, QFrame#referenceCard, QFrame#amountCard, QFrame#remarksCard, QFrame#summaryCard {
    background:#ffffff; border:1px solid #e3e9f2; border-radius:14px; }
QLabel#pageTitle { font-size:26px; font-weight:700; color:#14213d; }
QLabel#pageSubtitle { font-size:13px; color:#6b778c; }
QLabel#debitBadge { background:#fff3e8; color:#c45b10; border:1px solid #ffd8bd; border-radius:18px;
    font-size:11px; font-weight:700; padding:8px 16px; }
QLabel#sectionTitle { font-size:17px; font-weight:700; color:#14213d; }
QLabel#sectionSubtitle { font-size:12px; color:#7b8798; }
QLabel#fieldLabel { font-size:12px; font-weight:600; color:#465268; }
QLabel#balanceTitle, QLabel#summaryCaption { font-size:12px; font-weight:600; color:#6b778c; }
QFrame#balanceFrame { background:#f0fdfa; border:1px solid #b9eee5; border-radius:10px; }
QLabel#lblSupplierBalance { font-size:20px; font-weight:700; color:#0f766e; }
QLineEdit, QComboBox, QDateEdit { background:#ffffff; border:1px solid #d5deea; border-radius:8px;
    padding:0 10px; selection-background-color:#2563eb; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus { border:1px solid #2563eb; }
QComboBox::drop-down, QDateEdit::drop-down { width:28px; border:none; }
QLabel#lblTaxableDisplay { font-size:20px; font-weight:700; color:#334155; }
QLabel#lblGstDisplay { font-size:20px; font-weight:700; color:#b45309; }
QFrame#totalBox { background:#eff6ff; border:1px solid #bfdbfe; border-radius:12px; }
QLabel#totalCaption { font-size:12px; font-weight:600; color:#64748b; }
QLabel#lblTotalDebitAmount { font-size:28px; font-weight:800; color:#1d4ed8; }
QPushButton#btnSaveDebitNote { background:#2563eb; color:white; font-size:14px; font-weight:700;
    border:none; border-radius:9px; }
QPushButton#btnSaveDebitNote:hover { background:#1d4ed8; }
QPushButton#btnSaveDebitNote:pressed { background:#1e40af; }
QScrollBar:vertical { width:10px; background:#eef2f7; }
QScrollBar::handle:vertical { background:#b9c5d6; min-height:40px; border-radius:5px; }
QScrollBar::handle:vertical:hover { background:#94a3b8; }
)";

} // namespace

DebitNote::DebitNote(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    setStyleSheet(QString::fromLatin1(kPageStyle));
    dateDebitNote->setDate(Clock::today());
    txtTaxableAmount->setText(QStringLiteral("0.00"));

    connect(cmbSupplierList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DebitNote::onSupplierSelected);
    connect(cmbBillNo, qOverload<int>(&QComboBox::currentIndexChanged), this, &DebitNote::onBillSelected);
    connect(txtTaxableAmount, &QLineEdit::textChanged, this, &DebitNote::updateCalculations);
    connect(cmbGstRate, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DebitNote::updateCalculations);
    connect(btnSaveDebitNote, &QPushButton::clicked, this, &DebitNote::saveDebitNoteVoucher);

    updateCalculations();
}

DebitNote::~DebitNote() = default;

void DebitNote::buildForm()
{
    setObjectName(QStringLiteral("DebitNote"));
    setWindowTitle(QStringLiteral("Debit Note"));
    resize(1200, 820);

    const ScrollPage page
        = buildScrollPage(this, QStringLiteral("debitScrollArea"), QMargins(24, 24, 24, 28), 16);
    QVBoxLayout *contentLayout = page.layout;
    QWidget *content = page.content;

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Debit Note");
    headerSpec.subtitle = QStringLiteral("Record purchase returns, adjust supplier outstanding and maintain a clean debit-note trail");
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
    cmbGstRate->setEditable(false);
    cmbGstRate->setMinimumHeight(42);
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
    contentLayout->addStretch();
}

void DebitNote::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureTables();
    populateSupplierDropdown();
    updateCalculations();
}

bool DebitNote::ensureTables()
{
    return ensureDebitNoteTable();
}

void DebitNote::populateSupplierDropdown()
{
    cmbSupplierList->blockSignals(true);
    cmbSupplierList->clear();
    supplierIdByRow.clear();
    bool loaded = false;
    QList<PartyChoice> suppliers;
    QString error;
    if (listSupplierChoices(&suppliers, &error)) {
        loaded = true;
        for (const PartyChoice &supplier : suppliers) {
            const QString name = supplier.name.trimmed();
            if (supplier.id <= 0 || name.isEmpty())
                continue;
            supplierIdByRow.insert(cmbSupplierList->count(), supplier.id);
            cmbSupplierList->addItem(name, supplier.id);
        }
    } else {
        qWarning() << "Unable to load suppliers:" << error;
    }
    cmbSupplierList->blockSignals(false);

    if (loaded && cmbSupplierList->count() > 0) {
        cmbSupplierList->blockSignals(true);
        cmbSupplierList->setCurrentIndex(0);
        cmbSupplierList->blockSignals(false);
        onSupplierSelected(0);
        return;
    }
    cmbBillNo->blockSignals(true);
    cmbBillNo->clear();
    cmbBillNo->blockSignals(false);
    lblSupplierBalance->setText(formatRupees(0.0));
    txtTaxableAmount->setText(QStringLiteral("0.00"));
}

void DebitNote::onSupplierSelected(int index)
{
    cmbBillNo->blockSignals(true);
    cmbBillNo->clear();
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
    if (listSupplierBillNumbers(supplierId, &bills, &error))
        cmbBillNo->addItems(bills);
    else
        qWarning() << "Unable to load supplier bills:" << error;
    cmbBillNo->blockSignals(false);
    loadSupplierBalance(supplierId);

    if (cmbBillNo->count() > 0) {
        cmbBillNo->blockSignals(true);
        cmbBillNo->setCurrentIndex(0);
        cmbBillNo->blockSignals(false);
        onBillSelected(0);
    } else {
        txtTaxableAmount->setText(QStringLiteral("0.00"));
        updateCalculations();
    }
}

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

int DebitNote::currentSupplierId() const
{
    const int row = cmbSupplierList->currentIndex();
    return row >= 0 ? supplierIdByRow.value(row, 0) : 0;
}

void DebitNote::onBillSelected(int)
{
    const QString bill = cmbBillNo->currentText().trimmed();
    const int supplierId = currentSupplierId();
    if (bill.isEmpty() || supplierId < 1) {
        txtTaxableAmount->setText(QStringLiteral("0.00"));
        updateCalculations();
        return;
    }
    txtTaxableAmount->setText(QString::number(debitNoteBillAmount(supplierId, bill), 'f', 2));
    updateCalculations();
}

double DebitNote::parseGstRate(const QString &text) const
{
    return gstSlabRate(text);
}

double DebitNote::enteredAmount(bool *ok) const
{
    double amount = 0.0;
    // The posting refuses 0 with its own message.
    const bool valid = readAmount(txtTaxableAmount->text(), &amount, {true, false});
    if (ok)
        *ok = valid;
    return valid ? amount : 0.0;
}

void DebitNote::updateCalculations()
{
    double amount = enteredAmount();
    if (!(amount > 0.0))
        amount = 0.0;
    const double gst = parseGstRate(cmbGstRate->currentText()) * amount / 100.0;
    lblTaxableDisplay->setText(formatRupees(amount));
    lblGstDisplay->setText(formatRupees(gst));
    lblTotalDebitAmount->setText(formatRupees(amount + gst));
}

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
    showPostingOutcome(this, result);
    if (result.outcome == DebitNoteResult::InvalidAmount)
        txtTaxableAmount->setFocus();
    if (!result.ok())
        return;
    clearDebitNoteForm();
    populateSupplierDropdown();
}

void DebitNote::clearDebitNoteForm()
{
    txtTaxableAmount->setText(QStringLiteral("0.00"));
    txtRemarks->clear();
    if (cmbGstRate->count() > 0)
        cmbGstRate->setCurrentIndex(0);
    dateDebitNote->setDate(Clock::today());
    updateCalculations();
}
