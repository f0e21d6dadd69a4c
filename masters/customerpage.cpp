/*
 * Shows the customers as a searchable table with summary cards and adds new ones through a dialog.
 * Showing the page, typing in the search box, refreshing and saving a customer all lead to
 * loadCustomers, which reads rows as far as the scroll position needs and then updates cards and
 * status. If the paged read does not succeed, it reads the whole list with one query. Hiding the
 * page remembers the scroll position and empties the model, and the next show reads the rows
 * again.
 */
#include "customerpage.h"
#include "ui_customerpage.h"

#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "books/money.h"
#include "masters/partylist.h"
#include "masters/partylistmodel.h"
#include "masters/partyrecords.h"

#include <QComboBox>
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
const char *const kCustomerListSql = R"(
SELECT id, name, customer_type, phone, gstin, state, address, opening_balance
FROM customers
%1
ORDER BY name COLLATE NOCASE ASC, id ASC
)";

// Positions of the table columns, counted from 0. They have to follow the order of headings and
// fields in setupTable, where ColName and ColAddress pick columns by number.
enum Column { ColId, ColName, ColType, ColPhone, ColGstin, ColState, ColAddress, ColBalance };

// Selectors with # match object names from the form, so a widget renamed there loses its look
// without any build error.
const char *const kPageStyle = R"(
QWidget#CustomerPage, QWidget#scrollContent { background: #f5f7fb; color: #172033; }
QScrollArea#customerScroll { background: #f5f7fb; border: none; }
QFrame#headerCard, QFrame#controlCard, QFrame#statusCard, QFrame#tableCard {
    background: #ffffff; border: 1px solid #e1e7ef; border-radius: 17px; }
QLabel#headerIcon { background: #eaf2ff; color: #2563eb; font-weight: 800; font-size: 22px; border-radius: 15px; }
QLabel#customerBadge { background: #eaf2ff; color: #2563eb; font-weight: 800; font-size: 10px;
    border-radius: 10px; padding: 8px 13px; }
QLabel#pageTitle { color: #172033; font-size: 27px; font-weight: 800; }
QLabel#pageSubtitle { color: #718096; font-size: 12px; }
QFrame#summaryCardTotal, QFrame#summaryCardB2B, QFrame#summaryCardB2C, QFrame#summaryCardReceivable,
QFrame#summaryCardAdvance { background: #ffffff; border: 1px solid #e1e7ef; border-radius: 14px; }
QLabel#summaryTotalLabel, QLabel#summaryB2BLabel, QLabel#summaryB2CLabel, QLabel#summaryReceivableLabel,
QLabel#summaryAdvanceLabel { color: #718096; font-size: 10px; font-weight: 800; }
QLabel#lblTotalCustomers, QLabel#lblB2BCustomers, QLabel#lblB2CCustomers {
    color: #172033; font-size: 23px; font-weight: 800; }
QLabel#lblReceivableValue { color: #dc2626; font-size: 17px; font-weight: 800; }
QLabel#lblAdvanceValue { color: #059669; font-size: 17px; font-weight: 800; }
QLabel#summaryTotalHint, QLabel#summaryB2BHint, QLabel#summaryB2CHint, QLabel#summaryReceivableHint,
QLabel#summaryAdvanceHint { color: #94a3b8; font-size: 10px; }
QLabel#searchIcon { color: #64748b; font-size: 22px; }
QLineEdit#txtSearchCustomer { background: #f8fafc; border: 1px solid #d8e0ea; border-radius: 9px;
    padding: 8px 12px; }
QLineEdit#txtSearchCustomer:focus { background: #ffffff; border: 2px solid #2563eb; }
QPushButton#btnRefreshCustomers { background: #eef2f7; color: #334155; border: 1px solid #d9e0e8;
    border-radius: 9px; font-size: 11px; font-weight: 800; }
QPushButton#btnRefreshCustomers:hover { background: #e2e8f0; }
QPushButton#btnAddCustomer { background: #2563eb; color: #ffffff; border: none; border-radius: 9px;
    font-size: 11px; font-weight: 800; }
QPushButton#btnAddCustomer:hover { background: #1d4ed8; }
QLabel#statusDot { color: #16a34a; }
QLabel#lblCustomerStatus { color: #334155; font-size: 11px; font-weight: 700; }
QLabel#lblBalanceStatus { color: #64748b; font-size: 11px; }
QLabel#tableTitle { color: #172033; font-size: 16px; font-weight: 800; }
QLabel#tableSubtitle, QLabel#footerText { color: #94a3b8; font-size: 10px; }
QLabel#lblTableStatus { color: #94a3b8; font-size: 10px; padding-top: 2px; }
QLabel#lblRecordCount { background: #f1f5f9; color: #526174; border-radius: 8px; padding: 6px 10px;
    font-size: 10px; font-weight: 700; }
)";

const PartyListTexts kListTexts{QStringLiteral("customer"),
                               QStringLiteral("Customer query prepare failed:\n\n"),
                               QStringLiteral("Customer data could not be loaded.\n\nActual Error:\n"),
                               "Customer Query Error:"};

// Reads by position: 0 to 7 must keep the column order of both kCustomerListSql and the list in
// kSource, because this function serves the whole read and the paged one. A column inserted in the
// middle would shift every later field.
PartyListRow customerRow(const QSqlQuery &query)
{
    PartyListRow row;
    row.id = query.value(0).toLongLong();
    row.name = textOrPlaceholder(query.value(1), QStringLiteral("Unnamed Customer"));
    // B2C as the placeholder agrees with refreshSummaryCards, where a customer not counted as
    // business falls under B2C.
    row.type = textOrPlaceholder(query.value(2), QStringLiteral("B2C"));
    row.phone = textOrPlaceholder(query.value(3), QStringLiteral("-"));
    row.gstin = textOrPlaceholder(query.value(4), QStringLiteral("URD"));
    row.state = textOrPlaceholder(query.value(5), QStringLiteral("-"));
    row.address = textOrPlaceholder(query.value(6), QStringLiteral("-"));
    row.balance = storedNumber(query.value(7));
    return row;
}

// Handed to the paged read and to the fallback alike, so a search covers the same columns either
// way.
const QStringList kSearchColumns{QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("gstin"),
                                 QStringLiteral("state")};

// Must stay below kSearchColumns: globals of one file are initialised in the order of their
// definition, and this one uses that list while it is being built.
const PartyListSource kSource{
    customerCardColumns(), QStringLiteral("id, name, customer_type, phone, gstin, state, address, opening_balance"),
    kSearchColumns, customerRow, customerSortColumns()};

} // namespace

// Built from the kSource the page itself loads with, so a change to its columns reaches both.
QString customerListQuery()
{
    return partyFirstPageSql(kSource);
}

CustomerPage::CustomerPage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CustomerPage)
{
    // The sheet first: set after the widgets exist, it would restyle them all.
    setStyleSheet(QString::fromUtf8(kPageStyle));
    // Creates the widgets that setupTable and the connections below refer to, so it has to precede
    // them.
    ui->setupUi(this);
    setupTable();

    connect(ui->btnAddCustomer, &QPushButton::clicked, this, &CustomerPage::openAddCustomerDialog);
    connect(ui->btnRefreshCustomers, &QPushButton::clicked, this, &CustomerPage::refreshCustomers);
    // Each change of the text starts a new read of the database.
    connect(ui->txtSearchCustomer, &QLineEdit::textChanged, this, &CustomerPage::filterCustomers);
    connect(ui->tableCustomers, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // An id of 0 means there is no customer to open, and no signal goes out.
        if (const qint64 id = m_model->partyIdAt(index.row()))
            emit customerSelected(int(id));
    });
    // The list is read when the page is shown.
}

CustomerPage::~CustomerPage()
{
    // The Ui object has no Qt parent and is deleted by hand; the widgets it points to are children
    // of the page and go with it.
    delete ui;
}

void CustomerPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The saved position is passed in because hiding emptied the table, so its scroll bar no
    // longer knows it. Rows come first and the position second, as an empty list cannot be
    // scrolled down. At the first show m_hiddenAt is (0, 0), the top.
    loadCustomers(m_hiddenAt.y());
    restoreViewScrollPosition(ui->tableCustomers, m_hiddenAt);
}

void CustomerPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every show reads the customers again: a hidden page holds no rows.
    m_hiddenAt = viewScrollPosition(ui->tableCustomers);
    // Has to follow the saving of the position: emptying the model shrinks the scroll range and
    // would lose it.
    m_model->setRows({});
}

void CustomerPage::setupTable()
{
    // Headings and fields pair up by index, eight of each, so a new column needs an entry in both
    // lists and in Column.
    m_model = new PartyListModel(
        {QStringLiteral("ID"), QStringLiteral("Customer Name"), QStringLiteral("Type"),
         QStringLiteral("Phone No."), QStringLiteral("GSTIN"), QStringLiteral("State"),
         QStringLiteral("Address"), QStringLiteral("Opening Balance (\u20B9)")},
        {PartyField::Id, PartyField::Name, PartyField::Type, PartyField::Phone, PartyField::Gstin,
         PartyField::State, PartyField::Address, PartyField::Balance},
        this);
    setupPartyTable(ui->tableCustomers, m_model, {ColName, ColAddress});
}

void CustomerPage::loadCustomersData()
{
    // Passing the current scroll value lets a reload fetch enough rows for the list to stay where
    // the user left it.
    loadCustomers(ui->tableCustomers->verticalScrollBar()->value());
}

void CustomerPage::loadCustomers(int scrolledTo)
{
    // Trimmed, so a box holding only spaces counts as no search.
    const QString search = ui->txtSearchCustomer->text().trimmed();
    // Enough rows for the list to stay scrolled where it is (or was left).
    QTableView *table = ui->tableCustomers;
    PartyListCards cards;
    // With 40 rows above the scroll position, 40 + kPageRows are asked for: those already scrolled
    // past and one page to show.
    const int minRows = rowsAboveScroll(table, scrolledTo) + PartyListModel::kPageRows;
    // Either branch has to fill cards, since the labels below are set from them alone.
    if (!loadPartyPages(m_model, kSource, search, minRows, &cards)) {
        QSqlQuery query(appDatabase());
        // The rows are walked once with next(), so the query need not keep those already passed.
        query.setForwardOnly(true);
        // On failure the function ends here, without setting the cards and the status from an
        // unread list.
        if (!startPartyList(this, m_model, query, kCustomerListSql, kSearchColumns, search, kListTexts))
            return;
        QVector<PartyListRow> rows;
        while (query.next())
            rows.append(customerRow(query));
        m_model->setRows(std::move(rows));
        // Asked after setRows, so that the totals belong to the new rows.
        cards = m_model->cards();
    }

    refreshSummaryCards(cards);
    showPartyListStatus(ui->lblRecordCount, ui->lblTableStatus, cards.rows, !search.isEmpty(),
                        kListTexts.noun);
}

void CustomerPage::refreshSummaryCards(const PartyListCards &cards)
{
    const int rows = cards.rows;
    const int b2b = cards.business;
    const BalanceTotals &totals = cards.totals;
    const qint64 receivables = totals.due;

    ui->lblTotalCustomers->setText(QString::number(rows));
    ui->lblB2BCustomers->setText(QString::number(b2b));
    // B2C is the remainder, not a count of its own: 12 customers with 5 business ones give 7. The
    // two cards therefore add up to the total, whatever type text a customer has.
    ui->lblB2CCustomers->setText(QString::number(rows - b2b));
    ui->lblReceivableValue->setText(currencyText(receivables));
    ui->lblAdvanceValue->setText(currencyText(totals.advance));
    ui->lblCustomerStatus->setText(rows > 0 ? QStringLiteral("Customer database is active")
                                            : QStringLiteral("No customer records found"));
    ui->lblBalanceStatus->setText(receivables > 0
                                      ? QStringLiteral("Receivables: %1").arg(currencyText(receivables))
                                      : QStringLiteral("No customer receivables pending"));
}

// The signal's text is ignored because loadCustomers reads the search box itself, which gives
// every reload the same search.
void CustomerPage::filterCustomers(const QString &)
{
    loadCustomersData();
}

void CustomerPage::refreshCustomers()
{
    const QString search = ui->txtSearchCustomer->text().trimmed();
    loadCustomersData();
    // Set after the load, which hands the same label to showPartyListStatus; set earlier, this
    // message could be overwritten.
    ui->lblTableStatus->setText(search.isEmpty() ? QStringLiteral("Customer list refreshed successfully.")
                                                 : QStringLiteral("Customer search refreshed successfully."));
}

// The dialog lives on the stack and owns the input widgets, so they can still be read after it has
// closed, until this function returns.
void CustomerPage::openAddCustomerDialog()
{
    QDialog dialog(this);
    QFormLayout *form = startPartyDialog(
        &dialog, {QStringLiteral("Add New Customer"), QSize(600, 610), false,
                  QStringLiteral("Customer Profile"),
                  QStringLiteral("Create a customer master record with contact, GST and opening balance details.")});

    auto *txtName = new QLineEdit(&dialog);
    txtName->setObjectName(QStringLiteral("txtCustomerName"));
    txtName->setPlaceholderText(QStringLiteral("Enter customer name"));
    auto *cmbType = new QComboBox(&dialog);
    cmbType->setObjectName(QStringLiteral("cmbCustomerType"));
    cmbType->addItems({QStringLiteral("B2B"), QStringLiteral("B2C")});
    cmbType->setCurrentIndex(0);
    form->addRow(QStringLiteral("Customer Name *"), txtName);
    form->addRow(QStringLiteral("Customer Type"), cmbType);
    const PartyContactFields fields = addPartyContactFields(
        &dialog, form, QStringLiteral("Phone Number"), QStringLiteral("Customer full address"));

    // A false result leaves before anything is stored or reloaded.
    if (!execPartyDialog(
            &dialog, QStringLiteral("Opening Balance: Positive = Customer Due  \u2022  Negative = Customer Advance"),
            txtName))
        return;

    // Texts go over as typed, the opening balance too; nothing is converted to a number here. By
    // the dialog's note, 500 is an amount the customer owes and -500 an advance.
    NewCustomer input;
    input.name = txtName->text();
    input.customerType = cmbType->currentText();
    input.phone = fields.phone->text();
    input.gstin = fields.gstin->text();
    input.state = fields.state->text();
    input.address = fields.address->text();
    input.openingBalance = fields.balance->text();
    if (!reportPartySave(this, saveNewCustomer(input)))
        return;

    // List and cards are renewed before the message appears. A search still in the box stays in
    // force, so a new customer who does not match it is not listed.
    loadCustomersData();
    Prompts::information(this, QStringLiteral("Customer Added"),
                         QStringLiteral("Customer profile created successfully."));
}
