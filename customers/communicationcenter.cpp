#include "communicationcenter.h"
#include "ui_communicationcenter.h"

#include "textrowsmodel.h"

#include "core/cellsizedelegate.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "documents/whatsapp.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QHideEvent>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cstring>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const char kPageStyle[] = R"(
QWidget#CommunicationCenter { background: #f5f6f8; color: #20242b; }
QLabel#pageTitle { color: #20242b; font-size: 22px; font-weight: 700; }
QLabel#pageSubtitle, QLabel#statusLabel, QLabel#customerCount, QLabel#sectionHint {
    color: #69717d; font-size: 11px; }
QFrame#mainFrame, QFrame#detailsFrame, QFrame#historyFrame, QFrame#messageFrame {
    background: white; border: 1px solid #cfd6df; border-radius: 8px; }
QFrame#historyFrame { background: white; border: 1px solid #c7ced8; }
QLabel#sectionTitle { color: #252a31; font-size: 14px; font-weight: 700; }
QLabel#selectedCustomer { color: #20242b; font-size: 17px; font-weight: 700; }
QLabel#selectedContact { color: #69717d; font-size: 11px; }
QLineEdit#searchCustomer { background: white; border: 1px solid #cfd5dc; border-radius: 6px;
    padding: 7px 9px; font-size: 11px; }
QLineEdit#searchCustomer:focus { border: 1px solid #7b8794; }
QPushButton#btnRefresh { background: white; color: #30363d; border: 1px solid #cfd5dc;
    border-radius: 6px; padding: 7px 14px; font-size: 11px; font-weight: 600; }
QPushButton#btnRefresh:hover { background: #f1f3f5; }
QPushButton#btnSendWhatsApp { background: #30363d; color: white; border: none; border-radius: 6px;
    padding: 9px 18px; font-size: 11px; font-weight: 600; }
QPushButton#btnSendWhatsApp:hover { background: #20242b; }
QPushButton#btnSendWhatsApp:disabled { background: #c7ccd2; color: white; }
QTableView { background: white; alternate-background-color: #f7f9fb; border: 1px solid #cbd3dd;
    border-radius: 6px; gridline-color: #dfe4ea; color: #30363d; font-size: 10px;
    selection-background-color: #e5ebf2; selection-color: #20242b; }
QTableView::item { padding: 6px 5px; }
QHeaderView::section { background: #f1f3f5; color: #4d5661; border: none;
    border-bottom: 1px solid #dfe3e8; padding: 7px 6px; font-size: 10px; font-weight: 700; }
QPlainTextEdit#whatsAppPreview { background: #fafbfc; border: 1px solid #dfe3e8; border-radius: 6px;
    padding: 9px; color: #30363d; font-size: 11px; }
)";

const QString kNoCustomerName = QStringLiteral("Select a customer");
const QString kWhatsAppTitle = QStringLiteral("WhatsApp");

constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kRowHeight = 32;
// About this many characters of a message go into the preview first, and
// then at a time: the preview measures its scroll range again after each
// part, so the parts after the first are larger.
constexpr int kPreviewFirstPart = 32 * 1024;
constexpr int kPreviewPart = 256 * 1024;

// Four line breaks side by side, as a text's characters lie in memory.
constexpr quint64 kFourLineBreaks = 0x000A000A000A000AULL;

// Lines of a message that the preview holds in one paragraph at most.
constexpr int kParagraphLines = 16;

// Sales and receipts a shown customer must have held for a hidden page to
// give the freed memory back to the system.
constexpr qsizetype kLongHistoryRows = 2000;

// History rows freed at one turn of the event loop, once the page is left.
constexpr qsizetype kReleasedRowsPerPart = 1000;

// The allocator keeps memory freed in large blocks for later; a hidden page
// that let go of years of rows and their message hands it back.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Frees up to budget rows of the last lists let go of; what is left of the
// budget.
template<typename Row>
qsizetype releaseRows(QList<QList<Row>> *lists, qsizetype budget)
{
    while (budget > 0 && !lists->isEmpty()) {
        QList<Row> &rows = lists->last();
        if (rows.size() > budget) {
            rows.resize(rows.size() - budget);
            return 0;
        }
        budget -= rows.size();
        lists->removeLast();
    }
    return budget;
}

// The preview holds a message's lines as paragraphs of many lines, kept
// apart by line separators and ending at a blank line: it shows and copies
// the same lines, and a message of years of sales goes in without the cost
// of a paragraph for each of its lines.
QString previewText(QString text)
{
    QChar *c = text.data();
    const qsizetype last = text.size() - 1;
    int lines = 0;
    qsizetype i = 0;
    while (i < last) {
        // Four characters are passed over at once while none of them is a
        // line break (a zero among the four after the exclusive or).
        if (i + 4 <= last) {
            quint64 four;
            std::memcpy(&four, c + i, sizeof four);
            const quint64 x = four ^ kFourLineBreaks;
            if (((x - 0x0001000100010001ULL) & ~x & 0x8000800080008000ULL) == 0) {
                i += 4;
                continue;
            }
        }
        if (c[i] == u'\n') {
            if (c[i + 1] == u'\n' && lines >= kParagraphLines) {
                lines = 0;
            } else {
                c[i] = QChar::LineSeparator;
                ++lines;
            }
        }
        ++i;
    }
    return text;
}

} // namespace

CommunicationCenter::CommunicationCenter(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CommunicationCenter)
{
    ui->setupUi(this);
    m_previewTimer = new QTimer(this);
    m_previewTimer->setObjectName(QStringLiteral("previewTimer"));
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(0);
    connect(m_previewTimer, &QTimer::timeout, this, &CommunicationCenter::appendPreviewPart);
    m_releaseTimer = new QTimer(this);
    m_releaseTimer->setSingleShot(true);
    m_releaseTimer->setInterval(0);
    connect(m_releaseTimer, &QTimer::timeout, this, &CommunicationCenter::releaseHistoryPart);
    // The directory and the histories can hold thousands of rows: their
    // cells are made only when the view paints or measures them.
    m_directoryModel = new TextRowsModel(
        {QStringLiteral("ID"), QStringLiteral("Customer Name"), QStringLiteral("Mobile"), QStringLiteral("Email"),
         QStringLiteral("Opening Balance")},
        {kCentred, kLeft, kCentred, kLeft, kRight}, this);
    m_invoiceModel = new TextRowsModel(
        {QStringLiteral("Date"), QStringLiteral("Invoice No"), QStringLiteral("Items Sold"), QStringLiteral("Qty"),
         QStringLiteral("Taxable"), QStringLiteral("GST"), QStringLiteral("Total"), QStringLiteral("Payment Mode")},
        {kLeft, kCentred, kLeft, kRight, kRight, kRight, kRight, kCentred}, this);
    m_paymentModel = new TextRowsModel(
        {QStringLiteral("Date"), QStringLiteral("Receipt No"), QStringLiteral("Payment Mode"), QStringLiteral("Amount")},
        {kLeft, kCentred, kCentred, kRight}, this);
    ui->customerTable->setModel(m_directoryModel);
    ui->invoiceTable->setModel(m_invoiceModel);
    ui->paymentTable->setModel(m_paymentModel);
    applyPageStyle();

    for (QTableView *table : {ui->customerTable, ui->invoiceTable, ui->paymentTable}) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSortingEnabled(false);
        table->verticalHeader()->setVisible(false);
        table->verticalHeader()->setDefaultSectionSize(kRowHeight);
        // Fitted columns are measured on the rows near the view only, and
        // each cell once while it stays the same: a list is fitted again
        // each time its scroll bar comes or goes.
        table->horizontalHeader()->setResizeContentsPrecision(kSizedListRows);
        table->setItemDelegate(new CellSizeDelegate(table));
    }
    for (QTableView *table : {ui->invoiceTable, ui->paymentTable}) {
        table->setMinimumHeight(220);
        table->setMaximumHeight(320);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    connect(ui->searchCustomer, &QLineEdit::textChanged, this, &CommunicationCenter::filterCustomers);
    connect(ui->customerTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CommunicationCenter::customerSelectionChanged);
    connect(ui->btnRefresh, &QPushButton::clicked, this, &CommunicationCenter::loadCustomers);
    connect(ui->btnSendWhatsApp, &QPushButton::clicked, this, &CommunicationCenter::sendWhatsApp);

    clearCustomerDetails();
}

CommunicationCenter::~CommunicationCenter()
{
    // The views outlive the rows their models read: a view still on screen
    // measures its cells as it is hidden while the page is taken down.
    m_directoryModel->clear();
    m_invoiceModel->clear();
    m_paymentModel->clear();
    delete ui;
}

void CommunicationCenter::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadCustomers();
}

void CommunicationCenter::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every show reads the directory again and starts with no customer
    // selected: a hidden page keeps neither the directory nor a customer's
    // histories and message.
    m_directoryModel->clear();
    m_directory.clear();
    releaseHistoriesLater();
    clearCustomerDetails();
}

void CommunicationCenter::releaseHistoriesLater()
{
    if (m_history.invoices().size() + m_history.payments().size() < kLongHistoryRows)
        return;
    // The tables and the message read the rows: they let go of them first.
    m_invoiceModel->clear();
    m_paymentModel->clear();
    showPreview(QString());
    m_releasedInvoices.append(m_history.takeInvoices());
    m_releasedPayments.append(m_history.takePayments());
    m_releaseTimer->start();
}

void CommunicationCenter::releaseHistoryPart()
{
    const qsizetype left = releaseRows(&m_releasedPayments, releaseRows(&m_releasedInvoices, kReleasedRowsPerPart));
    if (left == 0) {
        m_releaseTimer->start();
        return;
    }
    // Years of rows and their message gone: the memory goes back too.
    m_releasedInvoices = {};
    m_releasedPayments = {};
    releaseFreedMemory();
}

void CommunicationCenter::applyPageStyle()
{
    setStyleSheet(QString::fromUtf8(kPageStyle));
    QHeaderView *customers = ui->customerTable->horizontalHeader();
    for (int c : {0, 2, 4})
        customers->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    for (int c : {1, 3})
        customers->setSectionResizeMode(c, QHeaderView::Stretch);
    QHeaderView *invoices = ui->invoiceTable->horizontalHeader();
    for (int c = 0; c < m_invoiceModel->columnCount(); ++c)
        invoices->setSectionResizeMode(c, c == 2 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    ui->paymentTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void CommunicationCenter::loadCustomers()
{
    // The rows near the view, as many as a fitted column is measured on.
    m_directoryStatus = m_directory.load(directoryFilter(ui->searchCustomer->text()), kSizedListRows);
    showDirectory();
}

void CommunicationCenter::filterCustomers(const QString &text)
{
    if (m_directoryStatus == DirectoryStatus::Loaded)
        m_directoryStatus = m_directory.search(directoryFilter(text), kSizedListRows);
    showDirectory();
}

void CommunicationCenter::showDirectory()
{
    m_directoryModel->clear();
    switch (m_directoryStatus) {
    case DirectoryStatus::NoDatabase:
        ui->customerCount->setText(QStringLiteral("Database unavailable"));
        ui->statusLabel->setText(QStringLiteral("Database connection is not available."));
        clearCustomerDetails();
        return;
    case DirectoryStatus::NoTable:
        ui->customerCount->setText(customerCountText(0));
        ui->statusLabel->setText(QStringLiteral("customers table was not found."));
        clearCustomerDetails();
        return;
    case DirectoryStatus::Failed:
        ui->customerCount->setText(customerCountText(0));
        ui->statusLabel->setText(QStringLiteral("Customer data could not be loaded."));
        clearCustomerDetails();
        return;
    case DirectoryStatus::Loaded:
        break;
    }

    CustomerDirectoryPages *directory = &m_directory;
    m_directoryModel->setRows(
        directory->rowsRead(), [directory](int row, int column) { return directory->entry(row)->cell(column); },
        {},
        TextRowsModel::MoreRows{[directory] { return !directory->atEnd(); },
                                [directory] {
                                    directory->fetch(kSizedListRows);
                                    return directory->rowsRead();
                                }});

    ui->customerCount->setText(customerCountText(directory->count()));
    ui->statusLabel->setText(directory->count() == 0 ? QStringLiteral("No matching customer found.")
                                                     : QStringLiteral("Customer list loaded from Orvi-Q database."));
    // After every load no customer is selected.
    ui->customerTable->clearSelection();
    ui->customerTable->setCurrentIndex(QModelIndex());
    clearCustomerDetails();
}

void CommunicationCenter::clearCustomerDetails()
{
    ui->selectedCustomer->setText(kNoCustomerName);
    ui->selectedContact->setText(QStringLiteral("Customer contact details will appear here."));
    m_invoiceModel->clear();
    m_paymentModel->clear();
    // The message reads the rows: it goes first.
    showPreview(QStringLiteral("Select a customer to view sales, invoice and payment details."));
    m_history.clear();
    ui->btnSendWhatsApp->setEnabled(false);
}

const DirectoryEntry *CommunicationCenter::shownEntry(int row) const
{
    return m_directory.entry(row);
}

int CommunicationCenter::selectedCustomerId() const
{
    // The selected row: the current row can lag behind a keyboard move when
    // the selection signal arrives.
    const QModelIndexList rows = ui->customerTable->selectionModel()->selectedRows();
    const DirectoryEntry *entry = rows.isEmpty() ? nullptr : shownEntry(rows.first().row());
    return entry ? entry->id : -1;
}

QString CommunicationCenter::selectedCustomerPhone() const
{
    const QModelIndexList rows = ui->customerTable->selectionModel()->selectedRows();
    const DirectoryEntry *entry = rows.isEmpty() ? nullptr : shownEntry(rows.first().row());
    const QString phone = entry ? entry->cell(2).trimmed() : QString();
    // "-" is the directory's mark for a customer without a phone.
    return phone == QLatin1String("-") ? QString() : phone;
}

void CommunicationCenter::customerSelectionChanged()
{
    const int id = selectedCustomerId();
    if (id < 0) {
        clearCustomerDetails();
        return;
    }
    showCustomerDetails(id);
}

void CommunicationCenter::showCustomerDetails(int customerId)
{
    const CustomerContact contact = loadCustomerContact(customerId);
    if (!contact.found) {
        clearCustomerDetails();
        return;
    }
    m_invoiceModel->clear();
    m_paymentModel->clear();
    showPreview(QString());
    // As many rows as a fitted column is measured on; the rest as the
    // tables are scrolled and the message is written.
    m_history.load(customerId, kSizedListRows);
    ui->selectedCustomer->setText(customerDisplayName(contact.name));
    ui->selectedContact->setText(customerContactLine(contact));
    showHistory();
    ui->btnSendWhatsApp->setEnabled(!contact.phone.isEmpty());
}

void CommunicationCenter::showHistory()
{
    ui->statusLabel->setText(customerSummaryLine(m_history.figures()));
    // The models show the rows the history keeps until the next clearing, a
    // page at a time as the views reach their last rows; receipts not yet
    // read are read on then.
    const int sales = int(m_history.invoices().size());
    m_invoiceModel->setRows(
        std::min(sales, kSizedListRows),
        [this](int row, int column) { return m_history.invoices().at(row).cell(column); }, {},
        TextRowsModel::MoreRows{[this] { return m_invoiceModel->rowCount() < m_history.invoices().size(); },
                                [this] {
                                    return int(std::min<qsizetype>(m_invoiceModel->rowCount() + kSizedListRows,
                                                                   m_history.invoices().size()));
                                }});
    m_paymentModel->setRows(
        int(std::min<qsizetype>(m_history.payments().size(), kSizedListRows)),
        [this](int row, int column) { return m_history.payments().at(row).cell(column); }, {},
        TextRowsModel::MoreRows{[this] {
                                    return m_paymentModel->rowCount() < m_history.payments().size()
                                           || !m_history.paymentsAtEnd();
                                },
                                [this] {
                                    if (m_paymentModel->rowCount() >= m_history.payments().size())
                                        m_history.fetchPayments(kSizedListRows);
                                    return int(std::min<qsizetype>(m_paymentModel->rowCount() + kSizedListRows,
                                                                   m_history.payments().size()));
                                }});
    showMessagePreview();
}

void CommunicationCenter::showPreview(const QString &text)
{
    // A part still pending belongs to the message shown before.
    m_previewTimer->stop();
    m_previewWriter.reset();
    ui->whatsAppPreview->setPlainText(text);
}

void CommunicationCenter::showMessagePreview()
{
    QString name;
    if (!messageName(&name)) {
        showPreview(QString());
        return;
    }
    auto writer = std::make_unique<CustomerMessageWriter>(name, greetingCompanyName(), &m_history);
    QString first;
    writer->write(&first, kPreviewFirstPart);
    showPreview(previewText(std::move(first)));
    if (!writer->atEnd()) {
        m_previewWriter = std::move(writer);
        m_previewTimer->start();
    }
}

void CommunicationCenter::appendPreviewPart()
{
    if (!m_previewWriter)
        return;
    QString part;
    m_previewWriter->write(&part, kPreviewPart);
    QTextDocument *document = ui->whatsAppPreview->document();
    // As the whole text set at once: nothing to undo, the view stays where
    // the user has it.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(previewText(std::move(part)));
    document->setUndoRedoEnabled(undo);
    if (m_previewWriter->atEnd()) {
        document->setModified(false);
        m_previewWriter.reset();
    } else {
        m_previewTimer->start();
    }
}

bool CommunicationCenter::messageName(QString *name) const
{
    if (selectedCustomerId() < 0)
        return false;
    *name = ui->selectedCustomer->text().trimmed();
    return !name->isEmpty() && *name != kNoCustomerName;
}

bool CommunicationCenter::whatsAppMessage(const CustomerFigures &figures, CustomerMessage *message) const
{
    if (!messageName(&message->name))
        return false;
    message->figures = figures;
    message->invoices = m_history.invoices();
    message->payments = m_history.payments();
    message->company = greetingCompanyName();
    return true;
}

QString CommunicationCenter::composeWhatsAppMessage(const CustomerFigures &figures) const
{
    CustomerMessage message;
    return whatsAppMessage(figures, &message) ? composeCustomerMessage(message) : QString();
}

void CommunicationCenter::sendWhatsApp()
{
    const QString phone = selectedCustomerPhone();
    if (phone.isEmpty()) {
        Prompts::warning(this, kWhatsAppTitle, QStringLiteral("Selected customer does not have a mobile number."));
        return;
    }
    // Digits of any script are written as ASCII; a leading 0 stays.
    const QString number = whatsAppNumber(phone, WhatsAppAnyDecimalDigit);
    if (number.isEmpty()) {
        Prompts::warning(this, kWhatsAppTitle, QStringLiteral("The selected customer's mobile number is invalid."));
        return;
    }
    // Composed again at the moment of sending, with fresh figures, from
    // every row of the histories.
    m_history.fetchAll();
    const QString message = composeWhatsAppMessage(loadCustomerFigures(selectedCustomerId()));
    if (message.trimmed().isEmpty())
        return;
    if (!openWhatsAppChat(number, message)) {
        Prompts::warning(this, kWhatsAppTitle, QStringLiteral("Unable to open WhatsApp in the default browser."));
        return;
    }
    ui->statusLabel->setText(QStringLiteral("WhatsApp message opened for the selected customer."));
}
