#include "customerpage.h"
#include "ui_customerpage.h"

#include "app/prompts.h"
#include "app/schema.h"
#include "masters/money.h"
#include "masters/partylist.h"
#include "masters/partyrecords.h"
#include "masters/searchpattern.h"

#include <QComboBox>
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

const char *const kCustomerListSql = R"(
SELECT id, name, customer_type, phone, gstin, state, address, opening_balance
FROM customers
%1
ORDER BY name COLLATE NOCASE ASC
)";

enum Column { ColId, ColName, ColType, ColPhone, ColGstin, ColState, ColAddress, ColBalance };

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

QString orPlaceholder(const QVariant &value, const QString &placeholder)
{
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? placeholder : text;
}

} // namespace

CustomerPage::CustomerPage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CustomerPage)
{
    ui->setupUi(this);
    setStyleSheet(QString::fromUtf8(kPageStyle));
    setupTable();

    connect(ui->btnAddCustomer, &QPushButton::clicked, this, &CustomerPage::openAddCustomerDialog);
    connect(ui->btnRefreshCustomers, &QPushButton::clicked, this, &CustomerPage::refreshCustomers);
    connect(ui->txtSearchCustomer, &QLineEdit::textChanged, this, &CustomerPage::filterCustomers);
    connect(ui->tableCustomers, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const QTableWidgetItem *idItem = ui->tableCustomers->item(row, ColId);
        if (!idItem)
            return;
        bool ok = false;
        const int id = idItem->text().toInt(&ok);
        if (ok && id > 0)
            emit customerSelected(id);
    });

    loadCustomersData();
}

CustomerPage::~CustomerPage()
{
    delete ui;
}

void CustomerPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadCustomersData();
}

void CustomerPage::setupTable()
{
    setupPartyTable(ui->tableCustomers,
                    {QStringLiteral("ID"), QStringLiteral("Customer Name"), QStringLiteral("Type"),
                     QStringLiteral("Phone No."), QStringLiteral("GSTIN"), QStringLiteral("State"),
                     QStringLiteral("Address"), QStringLiteral("Opening Balance (\u20B9)")},
                    {ColName, ColAddress});
}

void CustomerPage::loadCustomersData()
{
    const QString search = ui->txtSearchCustomer->text().trimmed();
    QTableWidget *table = ui->tableCustomers;
    table->setSortingEnabled(false);
    table->setRowCount(0);

    // The typed text is matched as plain text: "%" or "_" find only themselves.
    const QString like = QStringLiteral(" LIKE :p%1") + likeEscapeClause();
    const QString where = search.isEmpty()
        ? QString()
        : QStringLiteral("WHERE name") + like.arg(1) + QStringLiteral(" OR phone") + like.arg(2)
              + QStringLiteral(" OR gstin") + like.arg(3) + QStringLiteral(" OR state") + like.arg(4);

    QSqlQuery query(appDatabase());
    if (!query.prepare(QString::fromLatin1(kCustomerListSql).arg(where))) {
        table->setSortingEnabled(true);
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Customer query prepare failed:\n\n") + query.lastError().text());
        return;
    }
    if (!search.isEmpty()) {
        const QString pattern = likeContainsPattern(search);
        for (int i = 1; i <= 4; ++i)
            query.bindValue(QStringLiteral(":p%1").arg(i), pattern);
    }
    if (!query.exec()) {
        const QString error = query.lastError().text();
        table->setSortingEnabled(true);
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Customer data could not be loaded.\n\nActual Error:\n") + error);
        qDebug() << "Customer Query Error:" << error;
        return;
    }

    table->setUpdatesEnabled(false);
    while (query.next()) {
        const int row = table->rowCount();
        table->insertRow(row);

        table->setItem(row, ColId, partyIdItem(query.value(0).toLongLong()));

        QTableWidgetItem *name = partyTextItem(orPlaceholder(query.value(1), QStringLiteral("Unnamed Customer")), false);
        QFont nameFont(QStringLiteral("Segoe UI"), 10);
        nameFont.setWeight(QFont::DemiBold);
        name->setFont(nameFont);
        table->setItem(row, ColName, name);

        const QString type = orPlaceholder(query.value(2), QStringLiteral("B2C"));
        QTableWidgetItem *typeItem = partyTextItem(type, true);
        if (type.compare(QLatin1String("B2B"), Qt::CaseInsensitive) == 0) {
            typeItem->setForeground(QColor(QStringLiteral("#0369a1")));
            QFont typeFont(QStringLiteral("Segoe UI"), 9);
            typeFont.setWeight(QFont::DemiBold);
            typeItem->setFont(typeFont);
        } else {
            typeItem->setForeground(QColor(QStringLiteral("#64748b")));
        }
        table->setItem(row, ColType, typeItem);

        table->setItem(row, ColPhone, partyTextItem(orPlaceholder(query.value(3), QStringLiteral("-")), true));
        table->setItem(row, ColGstin, partyGstinItem(orPlaceholder(query.value(4), QStringLiteral("URD"))));
        table->setItem(row, ColState, partyTextItem(orPlaceholder(query.value(5), QStringLiteral("-")), true));
        table->setItem(row, ColAddress, partyTextItem(orPlaceholder(query.value(6), QStringLiteral("-")), false));
        table->setItem(row, ColBalance, partyBalanceItem(query.value(7).toDouble()));
    }
    table->setUpdatesEnabled(true);
    table->setSortingEnabled(true);

    refreshSummaryCards();

    const int count = table->rowCount();
    ui->lblRecordCount->setText(QStringLiteral("%1 customer%2").arg(count).arg(pluralSuffix(count)));
    if (!search.isEmpty())
        ui->lblTableStatus->setText(
            QStringLiteral("Showing %1 matching customer%2.").arg(count).arg(pluralSuffix(count)));
    else if (count > 0)
        ui->lblTableStatus->setText(QStringLiteral("Customer master is up to date."));
    else
        ui->lblTableStatus->setText(QStringLiteral("No customer records available."));
}

void CustomerPage::refreshSummaryCards()
{
    const QTableWidget *table = ui->tableCustomers;
    const int rows = table->rowCount();
    int b2b = 0;
    int b2c = 0;
    double receivables = 0.0;
    double advances = 0.0;
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem *type = table->item(row, ColType);
        if (type && type->text().trimmed().compare(QLatin1String("B2B"), Qt::CaseInsensitive) == 0)
            ++b2b;
        else
            ++b2c;
        const QTableWidgetItem *balanceItem = table->item(row, ColBalance);
        const double balance = balanceItem ? amountFromCurrencyText(balanceItem->text()) : 0.0;
        if (balance > 0.0001)
            receivables += balance;
        else if (balance < -0.0001)
            advances += -balance;
    }

    ui->lblTotalCustomers->setText(QString::number(rows));
    ui->lblB2BCustomers->setText(QString::number(b2b));
    ui->lblB2CCustomers->setText(QString::number(b2c));
    ui->lblReceivableValue->setText(formatCurrency(receivables));
    ui->lblAdvanceValue->setText(formatCurrency(advances));
    ui->lblCustomerStatus->setText(rows > 0 ? QStringLiteral("Customer database is active")
                                            : QStringLiteral("No customer records found"));
    ui->lblBalanceStatus->setText(receivables > 0.0001
                                      ? QStringLiteral("Receivables: %1").arg(formatCurrency(receivables))
                                      : QStringLiteral("No customer receivables pending"));
}

void CustomerPage::filterCustomers(const QString &)
{
    loadCustomersData();
}

void CustomerPage::refreshCustomers()
{
    const QString search = ui->txtSearchCustomer->text().trimmed();
    loadCustomersData();
    ui->lblTableStatus->setText(search.isEmpty() ? QStringLiteral("Customer list refreshed successfully.")
                                                 : QStringLiteral("Customer search refreshed successfully."));
}

void CustomerPage::openAddCustomerDialog()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Add New Customer"));
    dialog.setModal(true);
    dialog.resize(600, 610);
    dialog.setStyleSheet(partyDialogStyleSheet(false));

    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(10);

    auto *title = new QLabel(QStringLiteral("Customer Profile"), &dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(title);
    auto *subtitle = new QLabel(
        QStringLiteral("Create a customer master record with contact, GST and opening balance details."), &dialog);
    subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignTop);
    form->setHorizontalSpacing(18);
    form->setVerticalSpacing(11);

    auto *txtName = new QLineEdit(&dialog);
    txtName->setObjectName(QStringLiteral("txtCustomerName"));
    txtName->setPlaceholderText(QStringLiteral("Enter customer name"));
    auto *cmbType = new QComboBox(&dialog);
    cmbType->setObjectName(QStringLiteral("cmbCustomerType"));
    cmbType->addItems({QStringLiteral("B2B"), QStringLiteral("B2C")});
    cmbType->setCurrentIndex(0);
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
    txtAddress->setPlaceholderText(QStringLiteral("Customer full address"));
    auto *txtBalance = new QLineEdit(&dialog);
    txtBalance->setObjectName(QStringLiteral("txtOpeningBalance"));
    txtBalance->setText(QStringLiteral("0.00"));
    auto *balanceValidator = new QDoubleValidator(-999999999.99, 999999999.99, 2, txtBalance);
    balanceValidator->setNotation(QDoubleValidator::StandardNotation);
    txtBalance->setValidator(balanceValidator);

    form->addRow(QStringLiteral("Customer Name *"), txtName);
    form->addRow(QStringLiteral("Customer Type"), cmbType);
    form->addRow(QStringLiteral("Phone Number"), txtPhone);
    form->addRow(QStringLiteral("GSTIN"), txtGstin);
    form->addRow(QStringLiteral("State"), txtState);
    form->addRow(QStringLiteral("Address"), txtAddress);
    form->addRow(QStringLiteral("Opening Balance \u20B9"), txtBalance);
    layout->addLayout(form);

    auto *info = new QLabel(
        QStringLiteral("Opening Balance: Positive = Customer Due  \u2022  Negative = Customer Advance"), &dialog);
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

    NewCustomer input;
    input.name = txtName->text();
    input.customerType = cmbType->currentText();
    input.phone = txtPhone->text();
    input.gstin = txtGstin->text();
    input.state = txtState->text();
    input.address = txtAddress->text();
    input.openingBalance = txtBalance->text();

    const PartySaveResult result = saveNewCustomer(input);
    if (!result.ok) {
        if (result.databaseError)
            Prompts::critical(this, result.title, result.text);
        else
            Prompts::warning(this, result.title, result.text);
        return;
    }

    loadCustomersData();
    Prompts::information(this, QStringLiteral("Customer Added"),
                         QStringLiteral("Customer profile created successfully."));
}
