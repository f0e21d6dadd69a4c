/*
 * Shows the supplier page: a searchable list, summary cards and a dialog for adding a supplier.
 * Showing the page, typing in the search box, refreshing and saving a new supplier all lead to
 * loadSuppliersData, which reads the search text from the box itself. It first tries to load the
 * list in pages and, if that does not work, reads the whole list with one query. Either way it
 * ends with one set of card figures that feeds the cards and the record count.
 */
#include "suppliers.h"
#include "ui_suppliers.h"

#include "core/prompts.h"
#include "core/schema.h"
#include "books/money.h"
#include "masters/partylist.h"
#include "masters/partylistmodel.h"
#include "masters/partyrecords.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QSqlQuery>
#include <QTableView>

namespace {

// The list read whole: by name without regard to case, names alike by id,
// the order a list read a page at a time keeps for rows alike under the
// column it is sorted by (loadPartyPages).
const char *const kSupplierListSql = R"(
SELECT id, name, phone, gstin, opening_bal
FROM suppliers
%1
ORDER BY name COLLATE NOCASE ASC, id ASC
)";

// Positions in the table view; they must follow the order of the headings and fields given to the
// model in setupTable.
enum Column { ColId, ColName, ColPhone, ColGstin, ColBalance };

// The selectors go by object name, so renaming a widget in the form makes its rule stop applying
// without an error.
const char *const kPageStyle = R"(
QWidget#Suppliers, QWidget#scrollContent { background: #f5f7fb; color: #172033; }
QScrollArea#supplierScroll { background: #f5f7fb; border: none; }
QFrame#headerCard, QFrame#controlCard, QFrame#statusCard, QFrame#tableCard {
    background: #ffffff; border: 1px solid #e1e7ef; border-radius: 17px; }
QLabel#headerIcon { background: #fff4e8; color: #ea580c; font-weight: 800; font-size: 22px; border-radius: 15px; }
QLabel#supplierBadge { background: #fff4e8; color: #c2410c; font-weight: 800; font-size: 10px;
    border-radius: 10px; padding: 8px 13px; }
QLabel#pageTitle { color: #172033; font-size: 27px; font-weight: 800; }
QLabel#pageSubtitle { color: #718096; font-size: 12px; }
QFrame#summaryCardTotal, QFrame#summaryCardPayable, QFrame#summaryCardAdvance {
    background: #ffffff; border: 1px solid #e1e7ef; border-radius: 14px; }
QLabel#summaryTotalLabel, QLabel#summaryPayableLabel, QLabel#summaryAdvanceLabel {
    color: #718096; font-size: 10px; font-weight: 800; }
QLabel#lblTotalSuppliers { color: #172033; font-size: 24px; font-weight: 800; }
QLabel#lblTotalPayable { color: #dc2626; font-size: 18px; font-weight: 800; }
QLabel#lblTotalAdvance { color: #059669; font-size: 18px; font-weight: 800; }
QLabel#summaryTotalHint, QLabel#summaryPayableHint, QLabel#summaryAdvanceHint { color: #94a3b8; font-size: 10px; }
QLabel#searchIcon { color: #64748b; font-size: 21px; }
QLineEdit#txtSearchSupplier { background: #f8fafc; border: 1px solid #d8e0ea; border-radius: 9px;
    padding: 8px 12px; }
QLineEdit#txtSearchSupplier:focus { background: #ffffff; border: 2px solid #2563eb; }
QPushButton#btnRefreshSuppliers { background: #eef2f7; color: #334155; border: 1px solid #d9e0e8;
    border-radius: 9px; font-size: 11px; font-weight: 800; }
QPushButton#btnRefreshSuppliers:hover { background: #e2e8f0; }
QPushButton#btnAddSupplierPopup { background: #2563eb; color: #ffffff; border: none; border-radius: 9px;
    font-size: 11px; font-weight: 800; }
QPushButton#btnAddSupplierPopup:hover { background: #1d4ed8; }
QLabel#statusDot { color: #16a34a; }
QLabel#lblSupplierStatus { color: #334155; font-size: 11px; font-weight: 700; }
QLabel#lblPayableStatus { color: #64748b; font-size: 11px; }
QLabel#tableTitle { color: #172033; font-size: 16px; font-weight: 800; }
QLabel#tableSubtitle, QLabel#footerText, QLabel#lblTableStatus { color: #94a3b8; font-size: 10px; }
QLabel#lblRecordCount { background: #f1f5f9; color: #526174; border-radius: 8px; padding: 6px 10px;
    font-size: 10px; font-weight: 700; }
)";

// Used for errors of the whole-list read; the noun also goes into the status line under the table.
const PartyListTexts kListTexts{QStringLiteral("supplier"),
                               QStringLiteral("Supplier query prepare failed:\n\n"),
                               QStringLiteral("Supplier data could not be loaded.\n\nActual Error:\n"),
                               "Supplier Load Error:"};

// Turns one result row into a list row, reading by position: id, name, phone, gstin, opening_bal.
// Both kSupplierListSql and the column text in kSource must keep that order, because this function
// serves them both.
PartyListRow supplierRow(const QSqlQuery &query)
{
    PartyListRow row;
    row.id = query.value(0).toLongLong();
    row.name = textOrPlaceholder(query.value(1), QStringLiteral("Unnamed Supplier"));
    row.phone = textOrPlaceholder(query.value(2), QStringLiteral("-"));
    row.gstin = displayGstin(query.value(3).toString());
    row.balance = storedNumber(query.value(4));
    return row;
}

// Shared by the paged and the whole read, so a search looks at the same columns in both. It must
// stay above kSource, which copies from it while the file's constants are being initialised.
const QStringList kSearchColumns{QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("gstin")};

const PartyListSource kSource{supplierCardColumns(), QStringLiteral("id, name, phone, gstin, opening_bal"),
                              kSearchColumns, supplierRow, supplierSortColumns()};

} // namespace

// Built from the same source loadSuppliersData pages through, so a change to kSource reaches both.
QString supplierListQuery()
{
    return partyFirstPageSql(kSource);
}

Suppliers::Suppliers(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Suppliers)
{
    // The sheet first: set after the widgets exist, it would restyle them all.
    setStyleSheet(QString::fromUtf8(kPageStyle));
    // Creates the widgets, so setupTable and the connections below have to come after it.
    ui->setupUi(this);
    setupTable();

    connect(ui->btnAddSupplierPopup, &QPushButton::clicked, this, &Suppliers::openAddSupplierDialog);
    connect(ui->btnRefreshSuppliers, &QPushButton::clicked, this, &Suppliers::refreshSuppliers);
    connect(ui->txtSearchSupplier, &QLineEdit::textChanged, this, &Suppliers::filterSuppliers);
    // The list is read when the page is shown.
}

// Frees the generated form object; the widgets themselves are children of the page and go with it.
Suppliers::~Suppliers()
{
    delete ui;
}

// Reads the list each time the page is shown, so changes made elsewhere in the meantime appear.
// The search text is kept and applied again.
void Suppliers::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadSuppliersData();
}

void Suppliers::setupTable()
{
    // Headings and fields are paired by position: the fifth heading, for example, belongs to
    // PartyField::Balance. A new column needs an entry in both lists.
    m_model = new PartyListModel(
        {QStringLiteral("ID"), QStringLiteral("Supplier / Firm Name"), QStringLiteral("Phone No."),
         QStringLiteral("GSTIN"), QStringLiteral("Opening Balance (\u20B9)")},
        {PartyField::Id, PartyField::Name, PartyField::Phone, PartyField::Gstin, PartyField::Balance},
        this);
    setupPartyTable(ui->tableSuppliers, m_model, {ColName});
}

void Suppliers::loadSuppliersData()
{
    // Trimmed, so a box holding just blanks counts as no search.
    const QString search = ui->txtSearchSupplier->text().trimmed();
    // Enough rows for the list to stay scrolled where it is.
    QTableView *table = ui->tableSuppliers;
    // Taken before loading, since the load can change the rows the scroll position refers to.
    const int scrolledTo = table->verticalScrollBar()->value();
    PartyListCards cards;
    // With 120 rows above the visible part, at least 120 plus one page of rows is asked for, so
    // the old position still exists after the load.
    const int minRows = rowsAboveScroll(table, scrolledTo) + PartyListModel::kPageRows;
    // A false result leads to the whole read below, which has its own error texts.
    if (!loadPartyPages(m_model, kSource, search, minRows, &cards)) {
        QSqlQuery query(appDatabase());
        // Has to be set before the query runs; the rows are read once from first to last, so the
        // driver need not keep them for going back.
        query.setForwardOnly(true);
        // Leaves before the cards and status are touched, so they keep what they showed before.
        if (!startPartyList(this, m_model, query, kSupplierListSql, kSearchColumns, search, kListTexts))
            return;
        QVector<PartyListRow> rows;
        while (query.next())
            rows.append(supplierRow(query));
        // The rows are moved into the model and must not be used afterwards. The cards are asked
        // for after this, as they describe the rows the model now holds.
        m_model->setRows(std::move(rows));
        cards = m_model->cards();
    }

    refreshSummaryCards(cards);
    showPartyListStatus(ui->lblRecordCount, ui->lblTableStatus, cards.rows, !search.isEmpty(),
                        kListTexts.noun);
}

// Fills the cards and the status line from figures already worked out, without another query. The
// due total is what the business owes its suppliers, in line with the dialog's rule that a
// positive balance is payable.
void Suppliers::refreshSummaryCards(const PartyListCards &cards)
{
    const int rows = cards.rows;
    const BalanceTotals &totals = cards.totals;
    const qint64 payable = totals.due;

    ui->lblTotalSuppliers->setText(QString::number(rows));
    ui->lblTotalPayable->setText(currencyText(payable));
    ui->lblTotalAdvance->setText(currencyText(totals.advance));
    ui->lblSupplierStatus->setText(rows > 0 ? QStringLiteral("Supplier database is active")
                                            : QStringLiteral("No suppliers found"));
    ui->lblPayableStatus->setText(payable > 0
                                      ? QStringLiteral("Payable balance: %1").arg(currencyText(payable))
                                      : QStringLiteral("No supplier payable pending"));
}

// The text carried by the signal is ignored because the load reads the box. It runs on each change
// of the text, not just when typing ends.
void Suppliers::filterSuppliers(const QString &)
{
    loadSuppliersData();
}

void Suppliers::refreshSuppliers()
{
    // Clearing the box reloads once through its text signal; the explicit
    // load below makes sure the list is fresh when the box was already empty.
    {
        // With signals blocked, clearing the box does not call filterSuppliers, so the load below
        // is the one read of the list. The braces end the block before that load, and later typing
        // searches again.
        const QSignalBlocker block(ui->txtSearchSupplier);
        ui->txtSearchSupplier->clear();
    }
    loadSuppliersData();
    // Comes after the load, which writes its own text to this label and would replace this one.
    ui->lblTableStatus->setText(QStringLiteral("Supplier list refreshed successfully."));
}

void Suppliers::openAddSupplierDialog()
{
    // Lives on the stack and owns the fields created below, so their texts must be copied before
    // this function returns.
    QDialog dialog(this);
    QFormLayout *form = startPartyDialog(
        &dialog, {QStringLiteral("Add New Supplier"), QSize(610, 565), true,
                  QStringLiteral("Supplier Profile"),
                  QStringLiteral("Create a supplier/vendor master record with contact, GST and opening balance details.")});

    auto *txtName = new QLineEdit(&dialog);
    txtName->setObjectName(QStringLiteral("txtSupplierName"));
    txtName->setPlaceholderText(QStringLiteral("Supplier / firm name"));
    form->addRow(QStringLiteral("Supplier / Firm Name *"), txtName);
    const PartyContactFields fields = addPartyContactFields(
        &dialog, form, QStringLiteral("Phone Number *"), QStringLiteral("Supplier full address"));

    // Nothing is saved when this returns false. The hint gives the sign rule: an opening balance
    // of 500 is owed to the supplier, -500 is an advance already paid.
    if (!execPartyDialog(
            &dialog, QStringLiteral("Positive balance = Payable to supplier  \u2022  Negative balance = Advance paid"),
            txtName))
        return;

    NewSupplier input;
    // The fields are passed on as typed, the balance included; no number is parsed here.
    input.name = txtName->text();
    input.phone = fields.phone->text();
    input.gstin = fields.gstin->text();
    input.state = fields.state->text();
    input.address = fields.address->text();
    input.openingBalance = fields.balance->text();
    // A save that does not succeed ends here, before the reload and the success message.
    if (!reportPartySave(this, saveNewSupplier(input)))
        return;

    // The search text still applies, so a new supplier that does not match it is saved but does
    // not appear until the box is cleared.
    loadSuppliersData();
    Prompts::information(this, QStringLiteral("Supplier Added"),
                         QStringLiteral("Supplier profile created successfully."));
}
