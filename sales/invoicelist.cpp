/*
 * Shows a scrolling page with a table of sales and turns one sale at a time into a PDF, opened for
 * printing or for sending over WhatsApp. The constructor builds the widgets and then connects
 * them: the refresh button reloads the model, and the delegate's signals carry a sale id to the
 * print and WhatsApp slots. Rows are read when the page is shown and the model calls itself stale.
 * Both slots take the same path: check the id and the database, read the sale's texts, write the
 * PDF through one helper, then open it. A failed query or PDF ends the action with a message.
 */
#include "invoicelist.h"

#include "core/desktop.h"
#include "core/pagewidgets.h"
#include "core/preparedquery.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "sales/invoicedocument.h"
#include "sales/invoiceregistermodel.h"
#include "documents/whatsapp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The number is looked up when the action runs, as the delegate's signal carries the id alone.
const char kInvoiceNoSql[] = "SELECT invoice_no FROM sales_ledgers WHERE id = ?";
// The LEFT JOIN keeps a sale without a customer row: it comes back as 'Cash Customer' with an
// empty phone. An inner join would drop it, and the user would be told that the invoice could not
// be found.
const char kInvoiceCustomerSql[] =
    "SELECT s.invoice_no, IFNULL(c.name, 'Cash Customer'), IFNULL(c.phone, '') "
    "FROM sales_ledgers s LEFT JOIN customers c ON s.customer_id = c.id WHERE s.id = ?";

// The page's looks.
QString pageStyle()
{
    // Selectors with "#" match object names, so a name here and the one set on the widget must
    // change together. A mismatch raises no error; the widget merely loses its look.
    return PageStyle()
        .rule(QStringLiteral("QWidget#InvoiceList"),
              QStringLiteral("background:#f4f7fb;"))
        .rule(QStringLiteral("QScrollArea#invoiceScrollArea"),
              QStringLiteral("background:#f4f7fb; border:none;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:#f4f7fb;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("summaryCard"), QStringLiteral("tableCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#dfe6ef"), 12})
        .rule(QStringLiteral("QLabel"),
              QStringLiteral("background:transparent; font-family:'Segoe UI';"))
        .labels({QStringLiteral("pageTitle")}, TextLook{24, 700, QStringLiteral("#18324a")})
        .labels({QStringLiteral("pageSubtitle")}, TextLook{12, 0, QStringLiteral("#6b7c93")})
        .rule(QStringLiteral("QLabel#invoiceBadge"),
              QStringLiteral("background:#eaf4ff; color:#1769aa; border:1px solid #c7e1f7; border-radius:18px; "
                             "font-size:11px; font-weight:700;"))
        .labels({QStringLiteral("summaryTitle"),
                 QStringLiteral("tableTitle")}, TextLook{16, 700, QStringLiteral("#18324a")})
        .labels({QStringLiteral("summarySubtitle"),
                 QStringLiteral("tableSubtitle")}, TextLook{11, 0, QStringLiteral("#7a8899")})
        .rule(QStringLiteral("QPushButton#btnRefresh"),
              QStringLiteral("background:#2788c9; color:#ffffff; border:none; border-radius:7px; padding:8px 15px; "
                             "font-family:'Segoe UI'; font-size:11px; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnRefresh:hover"),
              QStringLiteral("background:#1976b2;"))
        .rule(QStringLiteral("QPushButton#btnRefresh:pressed"),
              QStringLiteral("background:#126091;"))
        .rule(QStringLiteral("QTableView#tableWidget"),
              QStringLiteral("background:#ffffff; color:#26384d; border:1px solid #d6e0eb; border-radius:8px; "
                             "gridline-color:#e5ebf2; alternate-background-color:#f8fafc; font-family:'Segoe UI'; "
                             "font-size:11px;"))
        .rule(QStringLiteral("QTableView#tableWidget::item"),
              QStringLiteral("padding:7px;"))
        .rule(QStringLiteral("QTableView#tableWidget::item:selected"),
              QStringLiteral("background:#dbeafe; color:#18324a;"))
        .rule(QStringLiteral("QHeaderView::section"),
              QStringLiteral("background:#eef3f8; color:#41556b; border:none; border-bottom:1px solid #d6e0eb; "
                             "padding:9px 7px; font-family:'Segoe UI'; font-size:10px; font-weight:700;"))
        .rule(QStringLiteral("QScrollBar:vertical"),
              QStringLiteral("background:#eef2f7; width:10px; margin:2px;"))
        .rule(QStringLiteral("QScrollBar:horizontal"),
              QStringLiteral("background:#eef2f7; height:10px; margin:2px;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical"),
              QStringLiteral("background:#b7c5d5; min-height:30px; border-radius:5px;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical:hover"),
              QStringLiteral("background:#8fa4ba;"))
        .rule(QStringLiteral("QScrollBar::handle:horizontal"),
              QStringLiteral("background:#b7c5d5; min-width:30px; border-radius:5px;"))
        .rule(QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line"),
              QStringLiteral("width:0; height:0;"))
        .sheet();
}


} // namespace

// The connections come after buildUi() because it creates m_btnRefresh and m_delegate, which are
// null until then. No rows are read here; showEvent() does that, so a page that is built but not
// opened costs no register query.
InvoiceList::InvoiceList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InvoiceList"));
    setWindowTitle(QStringLiteral("Invoice List"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    connect(m_btnRefresh, &QPushButton::clicked, this, &InvoiceList::loadInvoices);
    connect(m_delegate, &InvoiceActionDelegate::printRequested, this, &InvoiceList::printInvoice);
    connect(m_delegate, &InvoiceActionDelegate::whatsAppRequested, this,
            &InvoiceList::sendInvoiceOnWhatsApp);
}

// Nothing is deleted by hand: the model and the delegate are children of the table, and Qt deletes
// the table with the page.
InvoiceList::~InvoiceList() = default;

// Stacks the header, summary and table cards from top to bottom and fills the four member
// pointers. It is meant to run once; a second run would build a second set of widgets and leave
// the members pointing at that one.
void InvoiceList::buildUi()
{
    resize(1200, 760);
    setMinimumSize(760, 520);
    const ScrollPage page = buildScrollPage(this, QStringLiteral("invoiceScrollArea"),
                                            QMargins(18, 18, 18, 18), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;
    // The window may shrink to a height of 520 while the content keeps 700, so a low window has
    // something to scroll instead of squeezing the cards together.
    content->setMinimumHeight(700);
    QVBoxLayout *contentLayout = page.layout;

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Invoice List");
    headerSpec.subtitle = QStringLiteral("View sales invoices, customer details, items sold and print invoices");
    headerSpec.badgeName = QStringLiteral("invoiceBadge");
    headerSpec.badgeText = QStringLiteral("SALES REGISTER");
    headerSpec.margins = QMargins(20, 14, 20, 14);
    headerSpec.minimumHeight = 82;
    headerSpec.titleSpacing = 3;
    const PageHeader titleCard = buildPageHeader(content, headerSpec);
    QFrame *pageHeader = titleCard.card;
    titleCard.subtitle->setWordWrap(true);
    titleCard.badge->setMinimumSize(150, 38);
    contentLayout->addWidget(pageHeader);

    auto *summaryCard = namedCard(QStringLiteral("summaryCard"), content);
    summaryCard->setMinimumHeight(74);
    auto *summaryLayout = new QHBoxLayout(summaryCard);
    summaryLayout->setObjectName(QStringLiteral("summaryLayout"));
    summaryLayout->setContentsMargins(18, 12, 18, 12);
    auto *summaryTextLayout = new QVBoxLayout;
    summaryTextLayout->setObjectName(QStringLiteral("summaryTextLayout"));
    summaryTextLayout->setSpacing(2);
    summaryTextLayout->addWidget(namedLabel(QStringLiteral("summaryTitle"),
                                       QStringLiteral("Invoice Register"), summaryCard));
    summaryTextLayout->addWidget(namedLabel(QStringLiteral("summarySubtitle"),
                                       QStringLiteral("Latest sales transactions are shown below."),
                                       summaryCard));
    summaryLayout->addLayout(summaryTextLayout);
    summaryLayout->addStretch();
    m_btnRefresh = namedButton(QStringLiteral("btnRefresh"), QStringLiteral("\u21BB Refresh"),
                               summaryCard, QSize(110, 38));
    summaryLayout->addWidget(m_btnRefresh);
    contentLayout->addWidget(summaryCard);

    auto *tableCard = namedCard(QStringLiteral("tableCard"), content);
    auto *tableLayout = cardLayout(tableCard, QStringLiteral("tableLayout"), QMargins(16, 16, 16, 16));
    tableLayout->setSpacing(10);
    tableLayout->addWidget(namedLabel(QStringLiteral("tableTitle"), QStringLiteral("Sales Invoices"),
                                 tableCard));
    tableLayout->addWidget(namedLabel(
        QStringLiteral("tableSubtitle"),
        QStringLiteral("Date \u2022 Invoice / Memo No \u2022 Customer \u2022 Items Sold \u2022 "
                       "Total \u2022 Print"),
        tableCard));

    m_table = new QTableView(tableCard);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setMinimumHeight(430);
    // setModel() does not take ownership, so the table is passed as parent to tie the model's life
    // to it.
    m_model = new InvoiceRegisterModel(m_table);
    m_table->setModel(m_model);
    // One delegate serves the whole table; it hands every column but the action column on to the
    // standard drawing. Its constructor already hooks into the table's viewport, so the table must
    // exist first.
    m_delegate = new InvoiceActionDelegate(m_table);
    m_table->setItemDelegate(m_delegate);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(true);
    // Rows have a fixed height, so a long list of items has to stay on one line; wrapped lines
    // would be cut off.
    m_table->setWordWrap(false);
    // Rows arrive page by page in the query's order, newest first. A sort by header click could
    // cover only the rows read so far.
    m_table->setSortingEnabled(false);
    m_table->verticalHeader()->hide();
    // Every row alike: the view never measures rows one by one.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(InvoiceActionDelegate::RowHeight);
    QHeaderView *header = m_table->horizontalHeader();
    // Column widths fit the rows near the view, not all of many years.
    header->setResizeContentsPrecision(kSizedListRows);
    header->setSectionResizeMode(InvoiceRegisterModel::ColDate, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(InvoiceRegisterModel::ColInvoiceNo, QHeaderView::ResizeToContents);
    // The customer and the items share the spare width, so a long name
    // leaves the items their caption and the actions stay in the view.
    header->setSectionResizeMode(InvoiceRegisterModel::ColCustomer, QHeaderView::Stretch);
    header->setSectionResizeMode(InvoiceRegisterModel::ColItems, QHeaderView::Stretch);
    header->setSectionResizeMode(InvoiceRegisterModel::ColTotal, QHeaderView::ResizeToContents);
    // The buttons are painted and the cell has no text to measure, so the width comes from the
    // delegate's constant and the user cannot drag it too narrow for both buttons.
    header->setSectionResizeMode(InvoiceRegisterModel::ColAction, QHeaderView::Fixed);
    header->resizeSection(InvoiceRegisterModel::ColAction, InvoiceActionDelegate::ColumnWidth);
    tableLayout->addWidget(m_table);
    contentLayout->addWidget(tableCard);
}

// Reads the register on the first visit and again when the model's stamp no longer matches the
// database. The check asks the database for a few figures, which is far less work than reading the
// rows again.
void InvoiceList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A later visit with nothing new posted keeps the rows it has.
    if (m_model->isStale())
        loadInvoices();
}

void InvoiceList::loadInvoices()
{
    // Painting is held back while the rows are replaced, so the user sees one change instead of an
    // empty table first. Updates must be switched on again on every way out, or the table stays
    // frozen. A load that fails ends with an empty table.
    m_table->setUpdatesEnabled(false);
    m_model->reload();
    m_table->setUpdatesEnabled(true);
}

bool InvoiceList::databaseReady()
{
    // On false the user has already been told, so callers just return and add no message of their
    // own.
    if (databaseAvailable())
        return true;
    Prompts::critical(this, QStringLiteral("Database Error"),
                      QStringLiteral("Database connection is not available."));
    return false;
}

QString InvoiceList::writeInvoicePdf(int invoiceId, const QString &invoiceNo,
                                     const QString &failureTitle)
{
    const QString path = invoicePdfPath(invoiceNo, invoiceId);
    QString error;
    // An empty path means that no folder could be had. The generator is then not called and error
    // stays empty, which is when the general text below is shown; otherwise the generator's own
    // reason is used.
    if (path.isEmpty() || !generateInvoicePdf(invoiceId, path, error)) {
        Prompts::critical(this, failureTitle,
                          error.isEmpty() ? QStringLiteral("Invoice PDF could not be created.")
                                          : error);
        // The empty string is the sign of failure. Callers test for it and stop quietly, since the
        // message has been shown above.
        return QString();
    }
    return path;
}

void InvoiceList::printInvoice(int invoiceId)
{
    // An id below 1 stands for no sale: the delegate sends 0 when it finds no id for the row. It
    // is tested first, so such a click ends without a message, even with the database closed.
    if (invoiceId < 1 || !databaseReady())
        return;
    QSqlQuery q(appDatabase());
    // A query that fails and a sale that is gone, for instance deleted since the table was loaded,
    // end in the same message.
    if (!runQuery(q, QString::fromLatin1(kInvoiceNoSql), {invoiceId}) || !q.next()) {
        Prompts::warning(this, QStringLiteral("Invoice Error"),
                         QStringLiteral("Invoice record could not be found."));
        return;
    }
    const QString invoiceNo = q.value(0).toString().trimmed();
    // The number is copied out before finish(), which drops the current row. The read is closed
    // here so that it does not stay open while the PDF is written and the viewer started.
    q.finish();

    const QString path = writeInvoicePdf(invoiceId, invoiceNo, QStringLiteral("Print Invoice"));
    if (path.isEmpty())
        return;
    // The file stays on disk when no viewer opens it, so the message gives its path for the user
    // to open by hand.
    if (!Desktop::openFile(path))
        Prompts::warning(this, QStringLiteral("Print Invoice"),
                         QStringLiteral("Invoice PDF was created, but it could not be opened.\n\n")
                             + path);
}

// Gets the PDF and the chat ready side by side; the file is not sent from here. The user attaches
// it in the chat, which is why both have to be open at the end.
void InvoiceList::sendInvoiceOnWhatsApp(int invoiceId)
{
    if (invoiceId < 1 || !databaseReady())
        return;
    QSqlQuery q(appDatabase());
    if (!runQuery(q, QString::fromLatin1(kInvoiceCustomerSql), {invoiceId}) || !q.next()) {
        Prompts::warning(this, QStringLiteral("Invoice Error"),
                         QStringLiteral("Invoice/customer information could not be found."));
        return;
    }
    const QString invoiceNo = q.value(0).toString().trimmed();
    const QString customer = q.value(1).toString().trimmed();
    const QString phone = q.value(2).toString().trimmed();
    q.finish();

    const QString number = whatsAppNumber(phone, WhatsAppDropLeadingZero);
    // Tested before the PDF is written, so a customer without a usable number leaves no file
    // behind.
    if (number.isEmpty()) {
        Prompts::warning(this, QStringLiteral("WhatsApp"),
                         QStringLiteral("Customer mobile number is not available."));
        return;
    }
    const QString path = writeInvoicePdf(invoiceId, invoiceNo, QStringLiteral("PDF Error"));
    if (path.isEmpty())
        return;

    // The two-argument arg() fills both places in one pass. A customer stored as "A %2" is
    // therefore printed as typed; two chained calls would put the invoice number into the name.
    const QString message =
        QStringLiteral("Dear %1,\n\nPlease find your invoice %2.\n\nRegards,\nOrvi-Q")
            .arg(customer, invoiceNo);
    // Both are tried even when the chat fails, so the user still gets the PDF and one message can
    // name both problems.
    const bool chatOpened = openWhatsAppChat(number, message);
    const bool pdfOpened = Desktop::openFile(path);

    // Success is claimed only when the chat and the PDF are both open.
    if (!chatOpened || !pdfOpened) {
        // With only the chat failing, the message is the chat line, a blank line and the path. The
        // path is given in each case because the PDF exists by now.
        QStringList problems;
        if (!chatOpened)
            problems << QStringLiteral("WhatsApp chat could not be opened in the browser.");
        if (!pdfOpened)
            problems << QStringLiteral("Invoice PDF was created, but it could not be opened.");
        Prompts::warning(this, QStringLiteral("WhatsApp PDF"),
                         problems.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + path);
        return;
    }
    // Says "opened", not "sent": the program cannot know whether the user goes on to attach the
    // file.
    Prompts::information(
        this, QStringLiteral("WhatsApp PDF"),
        QStringLiteral("Invoice PDF created successfully.\n\nWhatsApp chat has been opened for "
                       "%1.\nAttach the opened PDF in that chat to send it.")
            .arg(customer));
}
