#include "suppliers.h"
#include "ui_suppliers.h"

#include "app/prompts.h"
#include "app/schema.h"
#include "masters/money.h"
#include "masters/partylist.h"
#include "masters/partyrecords.h"
#include "masters/searchpattern.h"

#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

const char *const kSupplierListSql = R"(
SELECT id, name, phone, gstin, opening_bal
FROM suppliers
%1
ORDER BY name COLLATE NOCASE ASC
)";

enum Column { ColId, ColName, ColPhone, ColGstin, ColBalance };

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

QString orPlaceholder(const QVariant &value, const QString &placeholder)
{
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? placeholder : text;
}

} // namespace

Suppliers::Suppliers(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Suppliers)
{
    ui->setupUi(this);
    setStyleSheet(QString::fromUtf8(kPageStyle));
    setupTable();

    connect(ui->btnAddSupplierPopup, &QPushButton::clicked, this, &Suppliers::openAddSupplierDialog);
    connect(ui->btnRefreshSuppliers, &QPushButton::clicked, this, &Suppliers::refreshSuppliers);
    connect(ui->txtSearchSupplier, &QLineEdit::textChanged, this, &Suppliers::filterSuppliers);

    loadSuppliersData();
}

Suppliers::~Suppliers()
{
    delete ui;
}

void Suppliers::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadSuppliersData();
}

void Suppliers::setupTable()
{
    setupPartyTable(ui->tableSuppliers,
                    {QStringLiteral("ID"), QStringLiteral("Supplier / Firm Name"), QStringLiteral("Phone No."),
                     QStringLiteral("GSTIN"), QStringLiteral("Opening Balance (\u20B9)")},
                    {ColName});
}

void Suppliers::loadSuppliersData()
{
    const QString search = ui->txtSearchSupplier->text().trimmed();
    QTableWidget *table = ui->tableSuppliers;
    table->setSortingEnabled(false);
    table->setRowCount(0);

    // The typed text is matched as plain text: "%" or "_" find only themselves.
    const QString like = QStringLiteral(" LIKE :p%1") + likeEscapeClause();
    const QString where = search.isEmpty()
        ? QString()
        : QStringLiteral("WHERE name") + like.arg(1) + QStringLiteral(" OR phone") + like.arg(2)
              + QStringLiteral(" OR gstin") + like.arg(3);

    QSqlQuery query(appDatabase());
    if (!query.prepare(QString::fromLatin1(kSupplierListSql).arg(where))) {
        table->setSortingEnabled(true);
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Supplier query prepare failed:\n\n") + query.lastError().text());
        return;
    }
    if (!search.isEmpty()) {
        const QString pattern = likeContainsPattern(search);
        for (int i = 1; i <= 3; ++i)
            query.bindValue(QStringLiteral(":p%1").arg(i), pattern);
    }
    if (!query.exec()) {
        const QString error = query.lastError().text();
        table->setSortingEnabled(true);
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Supplier data could not be loaded.\n\nActual Error:\n") + error);
        qDebug() << "Supplier Load Error:" << error;
        return;
    }

    table->setUpdatesEnabled(false);
    while (query.next()) {
        const int row = table->rowCount();
        table->insertRow(row);

        table->setItem(row, ColId, partyIdItem(query.value(0).toLongLong()));

        QTableWidgetItem *name = partyTextItem(orPlaceholder(query.value(1), QStringLiteral("Unnamed Supplier")), false);
        QFont nameFont(QStringLiteral("Segoe UI"), 10);
        nameFont.setWeight(QFont::DemiBold);
        name->setFont(nameFont);
        table->setItem(row, ColName, name);

        table->setItem(row, ColPhone, partyTextItem(orPlaceholder(query.value(2), QStringLiteral("-")), true));
        table->setItem(row, ColGstin, partyGstinItem(displayGstin(query.value(3).toString())));
        table->setItem(row, ColBalance, partyBalanceItem(query.value(4).toDouble()));
    }
    table->setUpdatesEnabled(true);
    table->setSortingEnabled(true);

    refreshSummaryCards();

    const int count = table->rowCount();
    ui->lblRecordCount->setText(QStringLiteral("%1 supplier%2").arg(count).arg(pluralSuffix(count)));
    if (!search.isEmpty())
        ui->lblTableStatus->setText(
            QStringLiteral("Showing %1 matching supplier%2.").arg(count).arg(pluralSuffix(count)));
    else if (count > 0)
        ui->lblTableStatus->setText(QStringLiteral("Supplier master is up to date."));
    else
        ui->lblTableStatus->setText(QStringLiteral("No supplier records available."));
}

void Suppliers::refreshSummaryCards()
{
    const QTableWidget *table = ui->tableSuppliers;
    const int rows = table->rowCount();
    double payable = 0.0;
    double advances = 0.0;
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem *balanceItem = table->item(row, ColBalance);
        const double balance = balanceItem ? amountFromCurrencyText(balanceItem->text()) : 0.0;
        if (balance > 0.0001)
            payable += balance;
        else if (balance < -0.0001)
            advances += -balance;
    }

    ui->lblTotalSuppliers->setText(QString::number(rows));
    ui->lblTotalPayable->setText(formatCurrency(payable));
    ui->lblTotalAdvance->setText(formatCurrency(advances));
    ui->lblSupplierStatus->setText(rows > 0 ? QStringLiteral("Supplier database is active")
                                            : QStringLiteral("No suppliers found"));
    ui->lblPayableStatus->setText(payable > 0.0001
                                      ? QStringLiteral("Payable balance: %1").arg(formatCurrency(payable))
                                      : QStringLiteral("No supplier payable pending"));
}

void Suppliers::filterSuppliers(const QString &)
{
    loadSuppliersData();
}

void Suppliers::refreshSuppliers()
{
    // Clearing the box reloads once through its text signal; the explicit
    // load below makes sure the list is fresh when the box was already empty.
    {
        const QSignalBlocker block(ui->txtSearchSupplier);
        ui->txtSearchSupplier->clear();
    }
    loadSuppliersData();
    ui->lblTableStatus->setText(QStringLiteral("Supplier list refreshed successfully."));
}

void Suppliers::openAddSupplierDialog()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Add New Supplier"));
    dialog.setModal(true);
    dialog.resize(610, 565);
    dialog.setStyleSheet(partyDialogStyleSheet(true));

    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(10);

    auto *title = new QLabel(QStringLiteral("Supplier Profile"), &dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(title);
    auto *subtitle = new QLabel(
        QStringLiteral("Create a supplier/vendor master record with contact, GST and opening balance details."),
        &dialog);
    subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignTop);
    form->setHorizontalSpacing(18);
    form->setVerticalSpacing(11);

    auto *txtName = new QLineEdit(&dialog);
    txtName->setObjectName(QStringLiteral("txtSupplierName"));
    txtName->setPlaceholderText(QStringLiteral("Supplier / firm name"));
    auto *txtPhone = new QLineEdit(&dialog);
    txtPhone->setObjectName(QStringLiteral("txtPhone"));
    txtPhone->setPlaceholderText(QStringLiteral("Mobile / phone number"));
    txtPhone->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9+()\\- ]{0,20}$")), txtPhone));
    auto *txtGstin = new QLineEdit(&dialog);
    txtGstin->setObjectName(QStringLiteral("txtGstin"));
    txtGstin->setMaxLength(15);
    txtGstin->setPlaceholderText(QStringLiteral("Example: 21ABCDE1234F1Z5"));
    auto *txtState = new QLineEdit(&dialog);
    txtState->setObjectName(QStringLiteral("txtState"));
    txtState->setPlaceholderText(QStringLiteral("Example: Odisha"));
    auto *txtAddress = new QLineEdit(&dialog);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtAddress->setPlaceholderText(QStringLiteral("Supplier full address"));
    auto *txtBalance = new QLineEdit(&dialog);
    txtBalance->setObjectName(QStringLiteral("txtOpeningBalance"));
    txtBalance->setText(QStringLiteral("0.00"));
    auto *balanceValidator = new QDoubleValidator(-999999999.99, 999999999.99, 2, txtBalance);
    balanceValidator->setNotation(QDoubleValidator::StandardNotation);
    txtBalance->setValidator(balanceValidator);

    form->addRow(QStringLiteral("Supplier / Firm Name *"), txtName);
    form->addRow(QStringLiteral("Phone Number *"), txtPhone);
    form->addRow(QStringLiteral("GSTIN"), txtGstin);
    form->addRow(QStringLiteral("State"), txtState);
    form->addRow(QStringLiteral("Address"), txtAddress);
    form->addRow(QStringLiteral("Opening Balance \u20B9"), txtBalance);
    layout->addLayout(form);

    auto *info = new QLabel(
        QStringLiteral("Positive balance = Payable to supplier  \u2022  Negative balance = Advance paid"), &dialog);
    info->setObjectName(QStringLiteral("dialogInfo"));
    info->setWordWrap(true);
    layout->addWidget(info);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel,
                                         Qt::Horizontal, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    txtName->setFocus();

    // The dialog closes on Save; the entry is checked afterwards.
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;

    NewSupplier input;
    input.name = txtName->text();
    input.phone = txtPhone->text();
    input.gstin = txtGstin->text();
    input.state = txtState->text();
    input.address = txtAddress->text();
    input.openingBalance = txtBalance->text();

    const PartySaveResult result = saveNewSupplier(input);
    if (!result.ok) {
        if (result.databaseError)
            Prompts::critical(this, result.title, result.text);
        else
            Prompts::warning(this, result.title, result.text);
        return;
    }

    loadSuppliersData();
    Prompts::information(this, QStringLiteral("Supplier Added"),
                         QStringLiteral("Supplier profile created successfully."));
}
