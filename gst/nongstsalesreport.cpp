/*
 * Shows the cash memo register of a period and customer, opens the item lines of a memo in a
 * dialog, and sends the page to the printer, a PDF or an .xls file. The constructor builds the
 * widgets once; each show refills the customer list and then runs the same slot as the refresh
 * button. No copy of the loaded register is kept: the table, cards and filter widgets are the only
 * state. The dialog takes its memo number from the table, and the three outputs read the widgets
 * back through sheet() without querying the memos again.
 */
#include "nongstsalesreport.h"

#include "books/money.h"
#include "books/quantitytext.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/pickerwidth.h"
#include "core/prompts.h"
#include "core/tabletexts.h"
#include "documents/companyheader.h"
#include "documents/reportoutput.h"
#include "gst/nongstsalesdocument.h"
#include "gst/nongstsalesregister.h"
#include "gst/registerfilter.h"
#include "gst/salesregistercommon.h"
#include "masters/partyrecords.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // Most rules pick widgets by object name, so a name changed in the constructor, buildUi or
    // metricCard has to be changed here as well, or the widget loses its look without any error.
    PageStyle style;
    style.rule(QStringLiteral("QWidget#NonGstSalesReport"),
               QStringLiteral("background: #f4f7fb; color: #172033; font-family: \"Segoe UI\";"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("summaryCard"),
                QStringLiteral("tableCard"), QStringLiteral("exportActionBar")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e2e8f0"), 14})
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 800, QStringLiteral("#14213d")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("sectionSubtitle")},
                TextLook{0, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background: #fff7ed; color: #c2410c; font-weight: 700; border-radius: 10px; "
                             "padding: 6px 12px;"))
        .labels({QStringLiteral("sectionTitle")}, TextLook{15, 700, QString()})
        .labels({QStringLiteral("exportLabel")}, TextLook{0, 700, QStringLiteral("#334155")})
        .labels({QStringLiteral("fieldLabel"), QStringLiteral("metricCaption")},
                TextLook{11, 700, QStringLiteral("#64748b")})
        .labels({QStringLiteral("metricValueBlue")}, TextLook{19, 700, QStringLiteral("#2563eb")})
        .labels({QStringLiteral("metricValueGreen")}, TextLook{19, 700, QStringLiteral("#047857")})
        .labels({QStringLiteral("metricValueOrange")}, TextLook{19, 700, QStringLiteral("#c2410c")})
        .labels({QStringLiteral("metricValue")}, TextLook{19, 700, QStringLiteral("#172033")})
        // No border rules: the buttons keep the style's own frame, as they always had.
        .rule(QStringLiteral("QPushButton#btnFetchReport"),
              QStringLiteral("background: #2563eb; color: #ffffff; font-weight: bold; border-radius: 9px; "
                             "padding: 8px 16px;"))
        .rule(QStringLiteral("QPushButton#btnFetchReport:hover"), QStringLiteral("background: #1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnFetchReport:pressed"), QStringLiteral("background: #1e40af;"));
    // The three output buttons differ only in background colour, so one rule text is filled in for
    // each pair of name and colour.
    const QList<QPair<const char *, const char *>> actions{
        {"btnPrint", "#475569"}, {"btnPdf", "#e11d48"}, {"btnExcel", "#15803d"}};
    for (const auto &action : actions)
        style.rule(QStringLiteral("QPushButton#") + QLatin1String(action.first),
                   QStringLiteral("background: %1; color: #ffffff; font-weight: 700; border-radius: 8px; "
                                  "padding: 7px 14px;")
                       .arg(QLatin1String(action.second)));
    return style.sheet();
}

// Set on the memo dialog itself. popupTitle and popupSubtitle are the names showMemoItemsDialog
// gives its two labels.
const auto kDialogStyle = QLatin1String(R"(
QDialog { background: #f4f7fb; }
QLabel#popupTitle { font-size: 18px; font-weight: bold; color: #14213d; }
QLabel#popupSubtitle { font-size: 12px; color: #64748b; }
QTableWidget { background: #ffffff; alternate-background-color: #f8fafc; }
QHeaderView::section { background: #0f172a; color: #ffffff; font-weight: bold; padding: 6px; }
QPushButton { background: #2563eb; color: #ffffff; font-weight: bold; border-radius: 8px; padding: 7px 14px; }
QPushButton:hover { background: #1d4ed8; }
)");

// The order is the column order of the register. The cell indexes in on_btnFetchReport_clicked,
// the pair in setupTable and kAmountColumn all count along this list and must move with it.
const QStringList kHeaders{QStringLiteral("Memo No"),         QStringLiteral("Date"),
                           QStringLiteral("Customer Name"),   QStringLiteral("Items Sold (Qty)"),
                           QStringLiteral("Payment Mode"),    QStringLiteral("Total Amount (\u20B9)")};

// Tells sheet() which cells are amounts. It has to stay the column into which the fetch slot puts
// the formatted total.
constexpr int kAmountColumn = 5;

// Same order as the cells set in showMemoItemsDialog, where column 1, the product name, takes the
// spare width.
const QStringList kItemHeaders{QStringLiteral("S.No"),     QStringLiteral("Product Name"),
                               QStringLiteral("Category"), QStringLiteral("Quantity"),
                               QStringLiteral("Rate (\u20B9)"), QStringLiteral("Total (\u20B9)")};

// Serves as the text of entry 0 in the filter, as the mark by which loadCustomerFilter recognises
// that entry, and as what sheet() reports when no single customer is chosen.
const QString kAllCustomers = QStringLiteral("All Customers");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const Qt::Alignment kCentred = Qt::AlignCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The caller makes the value label and passes it in, so it can keep the pointer and change the
// text later.
QFrame *metricCard(const QString &caption, QLabel *value, QWidget *parent)
{
    return registerMetricCard(QStringLiteral("metricCard"), QStringLiteral("metricCaption"), caption, value,
                              parent);
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(kDateFormat) : QStringLiteral("-");
}

} // namespace

NonGstSalesReport::NonGstSalesReport(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NonGstSalesReport"));
    setWindowTitle(QStringLiteral("Non-GST Sales Report"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // Has to run before everything below: it creates the table that setupTable works on and the
    // filter widgets that get dates and connections.
    buildUi();
    setupTable();

    // The first period runs from the first of the current month to today; on the 17th that is 17
    // days, on the 1st a single day. Later shows leave the dates alone, so a period chosen by the
    // user survives switching pages.
    const QDate today = Clock::today();
    m_filter.dateFrom->setDate(QDate(today.year(), today.month(), 1));
    m_filter.dateTo->setDate(today);

    connect(m_filter.refresh, &QPushButton::clicked, this, &NonGstSalesReport::on_btnFetchReport_clicked);
    connect(m_tableReport, &QTableWidget::cellDoubleClicked, this,
            &NonGstSalesReport::showMemoItemsDetails);
    // The register is read when the page is shown (every show), never while
    // the main window builds its pages.
}

NonGstSalesReport::~NonGstSalesReport() = default;

// The blocks are created in the order they have on the page: header, filter card, output buttons,
// cards, table. Each pointer needed later is stored in a member; the rest belong to their parent
// widgets.
void NonGstSalesReport::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("reportScrollArea"),
                                      QMargins(24, 24, 24, 30), 16);
    // There is no sideways scrolling, so the blocks have to fit the width of the page.
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *content = page.content;

    addSalesRegisterHeader(content, page.layout, QStringLiteral("Non-GST Sales Report"),
                           QStringLiteral("Cash memo register, customer-wise sales and non-GST revenue overview"),
                           QStringLiteral("NON-GST \u2022 CASH MEMO"));

    RegisterFilterLook look;
    // One name per caption of the filter card. All four are the same, so the single fieldLabel
    // rule of the page style covers them.
    look.captionNames = QStringList(4, QStringLiteral("fieldLabel"));
    look.summaryText = QStringLiteral("No report loaded");
    look.fieldHeight = 40;
    look.refreshSize = QSize(145, 40);
    // Everything that touches dates, customer, summary text or the refresh button goes through
    // m_filter, which is unset until this line.
    m_filter = addSalesRegisterFilterCard(
        content, page.layout,
        QStringLiteral("Select date range and customer to generate the Non-GST cash memo register."), look);

    QFrame *bar = namedCard(QStringLiteral("exportActionBar"), content);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 16, 10);
    barRow->setSpacing(8);
    const ReportActionButtons actions = addReportActionButtons(bar, barRow, QStringLiteral("exportLabel"));
    connect(actions.print, &QPushButton::clicked, this, &NonGstSalesReport::printReport);
    connect(actions.pdf, &QPushButton::clicked, this, &NonGstSalesReport::exportPdf);
    connect(actions.excel, &QPushButton::clicked, this, &NonGstSalesReport::exportExcel);
    page.layout->addWidget(bar);

    // buildSummaryStrip returns the strip and hands its row back through this pointer, so the
    // cards can be added only after the call.
    QHBoxLayout *cards = nullptr;
    QFrame *summary = buildSummaryStrip(content, &cards);
    // The starting texts of these three labels are the same as those resetSummaryCards writes.
    m_lblMemoCount = namedLabel(QStringLiteral("metricValueBlue"), QStringLiteral("0"), summary);
    m_lblItemCount = namedLabel(QStringLiteral("metricValueGreen"), QStringLiteral("0"), summary);
    m_txtGrossGrand = namedLabel(QStringLiteral("metricValueOrange"), formatCurrency(0), summary);
    // This card's text never changes, so a local pointer is enough; the three labels above are
    // members because each fetch rewrites them.
    QLabel *reportType = namedLabel(QStringLiteral("metricValue"), QStringLiteral("MEMO"), summary);
    cards->addWidget(metricCard(QStringLiteral("Cash Memos"), m_lblMemoCount, summary));
    cards->addWidget(metricCard(QStringLiteral("Total Items / Qty"), m_lblItemCount, summary));
    cards->addWidget(metricCard(QStringLiteral("Gross Sales"), m_txtGrossGrand, summary));
    cards->addWidget(metricCard(QStringLiteral("Report Type"), reportType, summary));
    page.layout->addWidget(summary);

    SectionCardSpec tableSpec;
    tableSpec.title = QStringLiteral("Non-GST Cash Memo Register");
    tableSpec.subtitle = QStringLiteral("Only MEMO- records are included. Double-click any memo row to view complete "
                                        "item details.");
    const SalesRegisterTableCard registerCard = buildSalesRegisterTableCard(content, tableSpec);
    m_tableReport = registerCard.table;
    page.layout->addWidget(registerCard.card);
}

void NonGstSalesReport::setupTable()
{
    // Columns 2 and 3 are the customer name and the items text, the two with the longest free
    // text.
    setupRegisterTable(m_tableReport, kHeaders, {2, 3});
    m_tableReport->setMinimumHeight(390);
}

// Called after the old rows are gone and before the new ones are read. If the read then fails, the
// cards show zeros and not the totals of the previous report.
void NonGstSalesReport::resetSummaryCards()
{
    m_lblMemoCount->setText(QStringLiteral("0"));
    m_lblItemCount->setText(QStringLiteral("0"));
    m_txtGrossGrand->setText(formatCurrency(0));
    m_filter.summary->setText(QStringLiteral("No report loaded"));
}

// The customer list comes before the fetch, because the fetch takes its customer from that list.
// As loading the list also selects entry 0, each show starts with all customers, whatever was
// chosen before.
void NonGstSalesReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadCustomerFilter();
    m_filter.customerWidth->firstShown();
    on_btnFetchReport_clicked();
}

void NonGstSalesReport::loadCustomerFilter()
{
    // Clearing, filling and selecting would each emit index changes. They are held back until the
    // function returns, by the early return too, so no listener sees a half-filled list.
    const QSignalBlocker blocker(m_filter.customer);
    QList<PartyChoice> customers;
    QString error;
    // When the customers can't be read, the filter shrinks to the entry for everyone. The register
    // can still be fetched, so the error goes to the log and not into a message box.
    if (!listCustomerChoices(&customers, &error, ChoiceOrder::ByNameIgnoringCase)) {
        m_filter.customer->clear();
        m_filter.customer->addItem(kAllCustomers, -1);
        qWarning().noquote() << "Customer filter error:" << error;
        return;
    }
    // Every show reads the customers again; a list that already holds them
    // as read stands.
    if (m_filter.customer->count() < 1 || m_filter.customer->itemData(0) != QVariant(-1)
        || m_filter.customer->itemText(0) != kAllCustomers || !customerFilterLists(m_filter.customer, customers)) {
        // The entry for everyone must go in first: the check above looks for it at index 0, and
        // sheet() takes only index 1 and up for a customer. Its -1 is the negative id by which the
        // loader leaves the customer out of the statement.
        m_filter.customer->clear();
        m_filter.customer->addItem(kAllCustomers, -1);
        fillCustomerFilter(m_filter.customer, customers);
    }
    // Runs for a list that was left standing as well, so an earlier choice is dropped either way.
    m_filter.customer->setCurrentIndex(0);
}

// Works in a fixed order: check the dates, empty the page, read, fill the table, then set the
// cards and the summary line. Each early return leaves the page in a state that fits how far it
// got.
void NonGstSalesReport::on_btnFetchReport_clicked()
{
    const QDate from = m_filter.dateFrom->date();
    const QDate to = m_filter.dateTo->date();
    // Returns before anything is cleared, so the previous report stays on the page. Equal dates
    // pass and give a report of one day.
    if (from > to) {
        Prompts::warning(this, QStringLiteral("Invalid Date Range"),
                         QStringLiteral("From Date, To Date se pehle nahi ho sakti."));
        return;
    }
    // With sorting on, QTableWidget may move a row as soon as its sort column is set, and the
    // remaining cells for index r would land in another memo's row. The slot doesn't turn sorting
    // on again, so the rows keep the loader's order.
    m_tableReport->setSortingEnabled(false);
    m_tableReport->setRowCount(0);
    resetSummaryCards();

    // Without a current entry currentData() is invalid and toInt() would give 0, which the loader
    // takes for a real customer id. Hence the explicit -1.
    const int customerId = m_filter.customer->currentIndex() < 0 ? -1 : m_filter.customer->currentData().toInt();
    const NonGstSalesRegister result = loadNonGstSalesRegister(from, to, customerId);
    // By now the table is empty and the cards are reset, so the page shows no figures beside the
    // error.
    if (!result.ok) {
        Prompts::critical(this, QStringLiteral("Report Error"),
                          QStringLiteral("Non-GST Sales Report not found.\n\n") + result.driverError);
        return;
    }

    // Holds back repainting while the cells are set. Nothing between here and the matching call
    // may return early, or the table would stay frozen.
    m_tableReport->setUpdatesEnabled(false);
    // The rows must exist first, because setItem() ignores a cell outside the table's current
    // size.
    m_tableReport->setRowCount(int(result.rows.size()));
    int r = 0;
    for (const NonGstMemoRow &row : result.rows) {
        m_tableReport->setItem(r, 0, textCell(row.memoNo, kCentred));
        m_tableReport->setItem(r, 1, textCell(row.date, kCentred));
        m_tableReport->setItem(r, 2, textCell(row.customer));
        m_tableReport->setItem(r, 3, textCell(row.items));
        m_tableReport->setItem(r, 4, textCell(row.payment, kCentred));
        QTableWidgetItem *amount = textCell(formatCurrency(row.amount), kRight);
        // Keeps the plain number beside the formatted text, so it can be had without parsing the
        // currency format.
        amount->setData(Qt::UserRole, row.amount);
        m_tableReport->setItem(r, 5, amount);
        ++r;
    }
    m_tableReport->setUpdatesEnabled(true);

    // The figures come from the loader's totals and are not added up again from the cells, whose
    // amounts are formatted text by now.
    m_lblMemoCount->setText(QString::number(result.memoCount));
    m_lblItemCount->setText(QString::number(result.totalQuantity));
    m_txtGrossGrand->setText(formatCurrency(result.grossSales));
    // Gets the same dates, customer id and count as the query, so the line describes the rows just
    // loaded.
    m_filter.summary->setText(registerFilterSummary(from, to, result.memoCount, QStringLiteral("memo(s)"),
                                                      m_filter.customer, customerId));
}

// The column does not matter, since a whole row stands for one memo. A row without a cell or a
// number in column 0 opens nothing.
void NonGstSalesReport::showMemoItemsDetails(int row, int column)
{
    Q_UNUSED(column);
    if (row < 0)
        return;
    const QTableWidgetItem *item = m_tableReport->item(row, 0);
    if (!item)
        return;
    const QString memoNo = item->text().trimmed();
    if (!memoNo.isEmpty())
        showMemoItemsDialog(memoNo);
}

void NonGstSalesReport::showMemoItemsDialog(const QString &memoNo)
{
    // The dialog lives on the stack, and the widgets and layouts created below become its
    // children. They go with it when the function ends, so nothing is deleted by hand.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("memoItemsDialog"));
    dialog.setWindowTitle(QStringLiteral("Cash Memo Items - ") + memoNo);
    dialog.resize(820, 500);
    dialog.setStyleSheet(kDialogStyle);

    QVector<MemoItemLine> lines;
    QString error;
    // The lines are read before any widget is built. On failure only the message appears and the
    // dialog itself is never shown.
    if (!loadMemoItems(memoNo, &lines, &error)) {
        Prompts::warning(&dialog, QStringLiteral("Item Details"),
                         QStringLiteral("Memo items load nahi ho sake.\n\n") + error);
        return;
    }

    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(namedLabel(QStringLiteral("popupTitle"), QStringLiteral("Items in Cash Memo: ") + memoNo, &dialog));
    layout->addWidget(namedLabel(QStringLiteral("popupSubtitle"),
                                 QStringLiteral("Double-clicked memo ke complete item details"), &dialog));
    auto *table = new QTableWidget(&dialog);
    table->setObjectName(QStringLiteral("memoItemsTable"));
    table->setColumnCount(int(kItemHeaders.size()));
    table->setHorizontalHeaderLabels(kItemHeaders);
    // Only the product name stretches; the other columns are as wide as their contents.
    for (int c = 0; c < kItemHeaders.size(); ++c)
        table->horizontalHeader()->setSectionResizeMode(c, c == 1 ? QHeaderView::Stretch
                                                                  : QHeaderView::ResizeToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->setMinimumHeight(320);

    // A memo without lines is not an error: the table then shows its headings and no row.
    table->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const MemoItemLine &line = lines[r];
        // The serial number is the position in the list, counted from 1, and not a stored value.
        table->setItem(r, 0, textCell(QString::number(r + 1), kCentred));
        table->setItem(r, 1, textCell(line.productName));
        table->setItem(r, 2, textCell(line.category));
        table->setItem(r, 3, textCell(quantityText(line.quantity), kCentred));
        // The text is made from whole paise, so a rate of 12.5 is handed over as 1250.
        table->setItem(r, 4, textCell(indianPaiseText(toPaise(line.rate)), kRight));
        table->setItem(r, 5, textCell(indianPaiseText(toPaise(line.total)), kRight));
    }
    layout->addWidget(table);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *close = namedButton(QStringLiteral("btnClose"), QStringLiteral("Close"), &dialog, QSize(110, 34));
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Comes last because the dialog must be complete before it runs. The lines are not read again
    // while it is open.
    Prompts::execDialog(&dialog);
}

// Copies texts, not numbers: amounts keep the format they have in the cells and cards, and nothing
// is recalculated. The period and the customer are taken from the filter widgets as they stand at
// the call.
NonGstSalesSheet NonGstSalesReport::sheet() const
{
    NonGstSalesSheet s;
    s.headers = tableHeaderTexts(m_tableReport);
    for (int r = 0; r < m_tableReport->rowCount(); ++r) {
        QVector<NonGstSalesCell> cells;
        for (int c = 0; c < m_tableReport->columnCount(); ++c) {
            // item() is null where no cell was ever set. An empty, left-aligned cell takes its
            // place, so each row keeps one cell per column.
            const QTableWidgetItem *item = m_tableReport->item(r, c);
            cells.append(item ? NonGstSalesCell{item->text(), Qt::Alignment(item->textAlignment()),
                                                c == kAmountColumn}
                              : NonGstSalesCell{QString(), Qt::AlignLeft});
        }
        s.rows.append(cells);
    }
    s.memoCount = m_lblMemoCount->text();
    s.itemCount = m_lblItemCount->text();
    s.grossSales = m_txtGrossGrand->text();
    s.filterSummary = m_filter.summary->text();
    s.fromText = dateText(m_filter.dateFrom->date());
    s.toText = dateText(m_filter.dateTo->date());
    // Index 0 is the entry for everyone and -1 means nothing selected; both give the same fixed
    // text. From 1 on it is the chosen customer's entry.
    s.customerText = m_filter.customer->currentIndex() >= 1 ? m_filter.customer->currentText().trimmed()
                                                         : kAllCustomers;
    return s;
}

// The one source of all three outputs. Company details and time are fetched at each call, so a
// changed address shows up in the next output without reopening the page.
QString NonGstSalesReport::buildReportHtml() const
{
    return nonGstSalesReportHtml(sheet(), loadCompanyDetails(), Clock::now());
}

// The leading :: picks the free function; without it the name would mean this member, which takes
// no arguments. The same holds for the two exports below.
void NonGstSalesReport::printReport()
{
    ::printReport(this, nonGstSalesJob(buildReportHtml(), QStringLiteral("Print Non-GST Sales Report")));
}

void NonGstSalesReport::exportPdf()
{
    // The suggested name carries the day of the export, not the report's period, written year
    // first so that files sort by date.
    const FileOutput output = registerPdfOutput(
        QStringLiteral("Export Non-GST Sales Report as PDF"),
        QStringLiteral("NonGST_Sales_Report_%1.pdf").arg(Clock::today().toString(QStringLiteral("yyyyMMdd"))),
        SuffixRule::Unchanged, QStringLiteral("PDF successfully exported."));
    ::exportPdf(this, nonGstSalesJob(buildReportHtml(), QString()), output);
}

void NonGstSalesReport::exportExcel()
{
    // The .xls file gets the same HTML as print and PDF, which is why the report marks its amount
    // cells for a spreadsheet. The %1 in the last text is still unfilled when it is passed on.
    const FileOutput output = registerExcelOutput(
        QStringLiteral("Export Non-GST Sales Report to Excel"),
        QStringLiteral("NonGST_Sales_Report_%1.xls").arg(Clock::today().toString(QStringLiteral("yyyyMMdd"))),
        SuffixRule::Unchanged, QStringLiteral("Excel-compatible report successfully exported."),
        QStringLiteral("File create nahi ho saki.\n\n%1"));
    ::exportExcel(this, buildReportHtml(), output);
}
