/*
 * Shows one customer's account for a chosen period: a picker and filters on top, five money cards,
 * and four tabbed lists for sales, payments, ledger and products. Choosing a customer sets
 * selectedCustomerId, where anything below 1 means none, and fetchReport then builds a
 * CustomerAccountPages for the period, from which the cards and lists are filled. The list models
 * read their cells through raw pointers into that object or into the lists' own rows, so a model
 * has to be cleared before either is replaced. Printing and both exports first read the remaining
 * rows and then build one HTML document from the same lists and labels. The picker is filled with
 * its signals blocked, so a fetch follows from a choice or an explicit call and not from reloading
 * the entries.
 */
#include "customerreport.h"

#include "books/financialyear.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/combolistmodel.h"
#include "core/pagewidgets.h"
#include "core/printing.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "customers/customeraccount.h"
#include "customers/customerreportdocument.h"
#include "customers/textrowsmodel.h"
#include "documents/reportoutput.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSize>
#include <QSignalBlocker>
#include <QStandardItem>
#include <QTabWidget>
#include <QTableView>
#include <QStyledItemDelegate>
#include <QHash>
#include <QVBoxLayout>

namespace {

// Characters of the longest customer name a shop types.
constexpr int kNameLength = 50;

// The #names here are the object names that buildUi gives the widgets, so a renamed widget
// silently loses its look. metricValue has no colour in this sheet because each card sets its own
// on the label.
const char kStyleSheet[] = R"(
QWidget#CustomerReport { background: #f3f6fa; color: #172033; }
QFrame#heroCard, QFrame#filterCard, QFrame#profileCard, QFrame#metricCard, QFrame#tableCard {
    background: #ffffff; border: 1px solid #dfe6ee; border-radius: 14px; }
QFrame#exportCard { background: #ffffff; border: 1px solid #dfe6ee; border-radius: 12px; }
QLabel#pageTitle { font-size: 25px; font-weight: 800; color: #152238; }
QLabel#customerName { font-size: 19px; font-weight: 800; color: #152238; }
QLabel#pageSubtitle { font-size: 12px; color: #6b7a90; }
QLabel#customerInfo { font-size: 11px; color: #64748b; }
QLabel#status { font-size: 10px; color: #64748b; }
QLabel#fieldLabel { font-size: 10px; font-weight: 800; color: #526174; }
QLabel#metricLabel { font-size: 9px; font-weight: 800; color: #718096; letter-spacing: 0.4px; }
QLabel#metricValue { font-size: 17px; font-weight: 800; }
QLabel#sectionTitle { font-size: 14px; font-weight: 800; color: #172033; }
QLabel#sectionCount { font-size: 10px; font-weight: 700; color: #64748b; }
QLabel#heroBadge { background: #eaf2ff; color: #2563eb; font-weight: 800; border-radius: 10px;
    padding: 8px 12px; font-size: 10px; }
QLabel#avatar { background: #eaf2ff; color: #2563eb; font-weight: 800; border-radius: 13px;
    font-size: 20px; }
QLineEdit, QComboBox, QDateEdit { background: #f8fafc; border: 1px solid #d5deea; border-radius: 8px;
    padding: 7px 9px; min-height: 22px; font-size: 12px; }
QLineEdit:hover, QComboBox:hover, QDateEdit:hover { border: 1px solid #a9b9cd; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus { background: #ffffff; border: 2px solid #2563eb; }
QPushButton#btnFetch { background: #2563eb; color: #ffffff; border: none; border-radius: 8px;
    min-height: 37px; font-weight: 800; padding: 0 14px; }
QPushButton#btnFetch:hover { background: #1d4ed8; }
QPushButton#btnRefresh { background: #f1f5f9; color: #334155; border: 1px solid #d8e1eb;
    border-radius: 8px; min-height: 37px; font-weight: 800; padding: 0 14px; }
QPushButton#btnRefresh:hover { background: #e7edf5; }
QPushButton#btnPrint, QPushButton#btnPdf, QPushButton#btnExcel { background: #f8fafc;
    border: 1px solid #d5deea; border-radius: 8px; min-height: 35px; font-size: 11px;
    font-weight: 800; color: #172033; padding: 0 14px; }
QPushButton#btnPdf { color: #b91c1c; }
QPushButton#btnExcel { color: #047857; }
QPushButton#btnPrint:hover, QPushButton#btnPdf:hover, QPushButton#btnExcel:hover { background: #eaf2ff; }
QTabWidget::pane { background: #ffffff; border: 1px solid #dfe6ee; border-radius: 12px; }
QTabBar::tab { background: #e9eef5; color: #526174; border-top-left-radius: 8px;
    border-top-right-radius: 8px; font-size: 11px; font-weight: 800; padding: 8px 14px; }
QTabBar::tab:selected { background: #2563eb; color: #ffffff; }
QTabBar::tab:hover:!selected { background: #dfe7f1; }
QTableView { background: #ffffff; color: #172033; border: none; alternate-background-color: #f8fafc;
    selection-background-color: #dbeafe; selection-color: #172033; font-size: 11px; }
QTableView::item { padding: 7px 8px; border-bottom: 1px solid #edf1f6; }
QHeaderView::section { background: #172033; color: #ffffff; font-size: 10px; font-weight: 800;
    padding: 6px; border: none; }
QScrollBar:vertical { width: 9px; background: #edf2f7; }
QScrollBar::handle:vertical { background: #b8c5d5; border-radius: 4px; }
QScrollBar::handle:vertical:hover { background: #94a3b8; }
)";

// Measures a cell once per text and alignment: a list sized to its
// contents measures up to a thousand rows per column, and dates, modes and
// "-" repeat down them. What is measured depends only on those two while
// the list keeps its style and font, so the cache is dropped when either
// changes and when the list gets new rows.
class MeasuredTextDelegate : public QStyledItemDelegate
{
public:
    // The view must already have its model: the reset signal is connected to whatever
    // view->model() returns at this moment, and a model set later would not clear the cache. The
    // view is also the parent, so it deletes the delegate.
    explicit MeasuredTextDelegate(QTableView *view)
        : QStyledItemDelegate(view)
    {
        view->installEventFilter(this);
        connect(view->model(), &QAbstractItemModel::modelReset, this, [this] { m_sizes.clear(); });
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The key is the text, a separator and the alignment number. An amount aligned right and
        // centred vertically has 2 + 128 = 130, a cell without an alignment 0. Without the
        // separator "-" with 130 and "-13" with 0 would both become "-130" and share one size.
        const QString key = index.data(Qt::DisplayRole).toString() + QChar(0x1f)
                            + QString::number(index.data(Qt::TextAlignmentRole).toInt());
        const auto found = m_sizes.constFind(key);
        if (found != m_sizes.cend())
            return found.value();
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        m_sizes.insert(key, size);
        return size;
    }

protected:
    // Sees the events of the view itself, on which the constructor installed it. These four can
    // change the font or style a text is measured with, so the sizes kept so far no longer hold.
    // Rows added without a model reset need no clearing, as their texts are looked up or measured
    // like the others.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::Polish:
            m_sizes.clear();
            break;
        default:
            break;
        }
        // The list is no editor: its own events go on untouched.
        return QObject::eventFilter(watched, event);
    }

private:
    // Mutable because sizeHint is const yet fills it. It grows by one entry per distinct text and
    // alignment until one of the events above or a model reset empties it.
    mutable QHash<QString, QSize> m_sizes;
};

} // namespace

CustomerReport::CustomerReport(QWidget *parent)
    : QWidget(parent)
{
    // Comes first, since the picker passed to ReadWhenReached and the labels and lists fetchReport
    // writes to are created in it.
    buildUi();
    // The empty report reads nothing; the customer list waits for the picker
    // to be reached (or the list needed), so neither start-up nor the page's
    // first show reads it.
    new ReadWhenReached({cmbCustomer}, [this] { ensureCustomerList(); }, this);
    // With no customer chosen this stops early, after emptying the lists and writing the hints and
    // zero amounts.
    fetchReport();
}

// The members, among them the rows and pages the models point into, are destroyed right after this
// body, while the child views live on until the QWidget base destructor deletes them. Emptying the
// models here leaves the views nothing to ask for in between.
CustomerReport::~CustomerReport()
{
    // The rows go before the views do, and a view still laying itself out
    // must not read them.
    for (AccountList *list : {&salesList, &paymentList, &ledgerList, &productList})
        list->model->clear();
}

void CustomerReport::setVisible(bool visible)
{
    // Before the page is laid out for its first show, so it is laid out once,
    // with the picker's entry in it.
    if (visible)
        prepareFirstShow();
    QWidget::setVisible(visible);
}

void CustomerReport::showEvent(QShowEvent *event)
{
    // Shown through a parent that became visible: setVisible was not called.
    prepareFirstShow();
    QWidget::showEvent(event);
}

// Reached from both setVisible and showEvent, whichever comes first; pickerMeasured makes the
// later calls return at once.
void CustomerReport::prepareFirstShow()
{
    if (pickerMeasured)
        return;
    pickerMeasured = true;
    if (!customerListRead) {
        // What the picker shows until it is reached.
        const QSignalBlocker blocker(cmbCustomer);
        // The -1 stands for no customer, as selectedCustomerId below 1 does everywhere on the
        // page. The blocker keeps the new entry from reaching customerChanged, which would start a
        // fetch.
        replaceComboItems(cmbCustomer, {comboItem(QStringLiteral("Select Customer"), -1)});
    }
    // The picker keeps the sizes it measured while empty until its style
    // changes: it is measured again with its entry, as it would have been
    // with the list there from the start (its width is that of a name,
    // whatever the list holds).
    QEvent restyled(QEvent::StyleChange);
    // sendEvent delivers the event before it returns, so the picker has dropped its old sizes by
    // the time the page is laid out. It does not take ownership either, which is why the event can
    // live on the stack.
    QCoreApplication::sendEvent(cmbCustomer, &restyled);
}

// Reads the unfiltered list at most once through this path; loadCustomers sets the flag. Code that
// needs the entries before the picker was reached, such as selectCustomerById, calls this first.
void CustomerReport::ensureCustomerList()
{
    if (!customerListRead)
        loadCustomers(QString());
}

// Creates the widgets from top to bottom and connects their signals at the end. Adding tabs and
// setting dates emit signals too, and connected earlier they could call slots while labels or
// lists are still missing.
void CustomerReport::buildUi()
{
    setObjectName(QStringLiteral("CustomerReport"));
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    const ScrollPage page = buildScrollPage(this, QStringLiteral("customerReportScroll"),
                                            QMargins(18, 18, 18, 18), 11);
    page.scroll->setFrameShape(QFrame::NoFrame);
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *content = page.content;
    content->setObjectName(QStringLiteral("CustomerReportPage"));
    QVBoxLayout *layout = page.layout;

    // Hero card.
    QFrame *hero = namedCard(QStringLiteral("heroCard"), content);
    auto *heroLayout = new QHBoxLayout(hero);
    heroLayout->setContentsMargins(20, 16, 20, 16);
    auto *titles = new QVBoxLayout;
    titles->addWidget(namedLabel(QStringLiteral("pageTitle"), QStringLiteral("Customer Account Report"), hero));
    titles->addWidget(namedLabel(QStringLiteral("pageSubtitle"),
                            QStringLiteral("Sales, payment receipts, returns, GST details and customer "
                                           "outstanding in one place."),
                            hero));
    heroLayout->addLayout(titles);
    heroLayout->addStretch();
    heroLayout->addWidget(namedLabel(QStringLiteral("heroBadge"), QStringLiteral("CUSTOMER ACCOUNT"), hero));
    layout->addWidget(hero);

    // Filter card.
    QFrame *filter = namedCard(QStringLiteral("filterCard"), content);
    auto *grid = new QGridLayout(filter);
    grid->setContentsMargins(15, 12, 15, 12);
    grid->setHorizontalSpacing(9);
    grid->setVerticalSpacing(4);
    // Two lines: the customer's search and picker above, the product filter,
    // the period and the buttons below; in one line a customer's whole entry
    // would push the period and the buttons off a laptop screen.
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Search Customer"), filter), 0, 0);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Customer"), filter), 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Product Filter"), filter), 2, 0);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("From Date"), filter), 2, 1);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("To Date"), filter), 2, 2);

    txtSearchCustomer = new QLineEdit(filter);
    txtSearchCustomer->setObjectName(QStringLiteral("txtSearchCustomer"));
    txtSearchCustomer->setPlaceholderText(QStringLiteral("Name / Mobile / Address / ID..."));
    cmbCustomer = new QComboBox(filter);
    cmbCustomer->setObjectName(QStringLiteral("cmbCustomer"));
    // Sized to a name, not to the longest entry with its phone and address.
    cmbCustomer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbCustomer->setMinimumContentsLength(kNameLength);
    cmbCustomer->setSizePolicy(QSizePolicy::Expanding, cmbCustomer->sizePolicy().verticalPolicy());
    txtProductFilter = new QLineEdit(filter);
    txtProductFilter->setObjectName(QStringLiteral("txtProductFilter"));
    txtProductFilter->setPlaceholderText(QStringLiteral("Optional product..."));
    // Read once for both ends of the period, so that a page built around midnight does not take
    // its two dates from different days.
    const QDate today = Clock::today();
    dateFrom = new QDateEdit(filter);
    dateFrom->setObjectName(QStringLiteral("dateFrom"));
    dateFrom->setCalendarPopup(true);
    dateFrom->setDate(financialYearStart(today));
    dateTo = new QDateEdit(filter);
    dateTo->setObjectName(QStringLiteral("dateTo"));
    dateTo->setCalendarPopup(true);
    dateTo->setDate(today);
    QPushButton *btnFetch = namedButton(QStringLiteral("btnFetch"), QStringLiteral("Fetch Report"), filter, QSize(0, 0));
    QPushButton *btnRefresh = namedButton(QStringLiteral("btnRefresh"), QStringLiteral("Refresh"), filter, QSize(0, 0));
    grid->addWidget(txtSearchCustomer, 1, 0);
    // Spans the four columns that the dates and buttons use in the line below, which gives a long
    // entry room without widening the grid.
    grid->addWidget(cmbCustomer, 1, 1, 1, 4);
    grid->addWidget(txtProductFilter, 3, 0);
    grid->addWidget(dateFrom, 3, 1);
    grid->addWidget(dateTo, 3, 2);
    grid->addWidget(btnFetch, 3, 3);
    grid->addWidget(btnRefresh, 3, 4);
    grid->setColumnStretch(0, 1);
    layout->addWidget(filter);

    // Actions card.
    QFrame *actions = namedCard(QStringLiteral("exportCard"), content);
    auto *actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(13, 9, 13, 9);
    actionsLayout->setSpacing(8);
    actionsLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Report Actions"), actions));
    actionsLayout->addStretch();
    QPushButton *btnPrint = namedButton(QStringLiteral("btnPrint"), QStringLiteral("Print"), actions, QSize(0, 0));
    btnPrint->setToolTip(QStringLiteral("Print customer report"));
    QPushButton *btnPdf = namedButton(QStringLiteral("btnPdf"), QStringLiteral("Export PDF"), actions, QSize(0, 0));
    btnPdf->setToolTip(QStringLiteral("Export customer report as PDF"));
    QPushButton *btnExcel = namedButton(QStringLiteral("btnExcel"), QStringLiteral("Export Excel"), actions, QSize(0, 0));
    btnExcel->setToolTip(QStringLiteral("Export customer report to Excel-compatible .xls"));
    actionsLayout->addWidget(btnPrint);
    actionsLayout->addWidget(btnPdf);
    actionsLayout->addWidget(btnExcel);
    layout->addWidget(actions);

    // Profile card.
    QFrame *profile = namedCard(QStringLiteral("profileCard"), content);
    auto *profileLayout = new QHBoxLayout(profile);
    profileLayout->setContentsMargins(16, 11, 16, 11);
    QLabel *avatar = namedLabel(QStringLiteral("avatar"), QStringLiteral("C"), profile);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(46, 46);
    profileLayout->addWidget(avatar);
    auto *names = new QVBoxLayout;
    lblCustomerName = namedLabel(QStringLiteral("customerName"), QStringLiteral("No customer selected"), profile);
    lblCustomerInfo = namedLabel(QStringLiteral("customerInfo"),
                            QStringLiteral("Select a customer to view the complete account."), profile);
    names->addWidget(lblCustomerName);
    names->addWidget(lblCustomerInfo);
    profileLayout->addLayout(names);
    profileLayout->addStretch();
    layout->addWidget(profile);

    // Metric cards.
    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(9);
    // Each entry holds the address of a label member, so the loop both creates the label and
    // stores it where fetchReport later writes the amount. The colours are the starting ones; that
    // of OUTSTANDING is set again from the amount on each completed fetch.
    const struct
    {
        const char *title;
        const char *colour;
        QLabel **value;
    } cards[] = {
        {"PERIOD OPENING", "#7c3aed", &lblPeriodOpening},
        {"TOTAL SALES", "#dc2626", &lblTotalSales},
        {"PAYMENTS RECEIVED", "#059669", &lblPaymentsReceived},
        {"SALES RETURN", "#d97706", &lblSalesReturn},
        {"OUTSTANDING", "#2563eb", &lblOutstanding},
    };
    for (const auto &c : cards) {
        QFrame *metric = namedCard(QStringLiteral("metricCard"), content);
        auto *metricLayout = new QVBoxLayout(metric);
        metricLayout->setContentsMargins(13, 9, 13, 9);
        metricLayout->addWidget(namedLabel(QStringLiteral("metricLabel"), QString::fromLatin1(c.title), metric));
        *c.value = namedLabel(QStringLiteral("metricValue"), formatCurrency(0), metric);
        (*c.value)->setStyleSheet(QStringLiteral("color:%1;").arg(QLatin1String(c.colour)));
        metricLayout->addWidget(*c.value);
        metrics->addWidget(metric);
    }
    layout->addLayout(metrics);

    // Tabs.
    tabs = new QTabWidget(content);
    tabs->setDocumentMode(true);
    tabs->setUsesScrollButtons(true);
    // One entry per tab, with the address of the AccountList member it fills. The loop creates the
    // count label and the view and leaves the model to setupTable. A new list also has to be added
    // to the loops in the destructor, fetchReport and readWholeLists.
    const struct
    {
        const char *tab;
        const char *title;
        const char *name;
        AccountList *list;
        QStringList headers;
        int minimumHeight;
    } tabList[] = {
        {"Sales History", "Sales / Invoice History", "tableSalesHistory", &salesList,
         salesHistoryHeaders(), 340},
        {"Payment History", "Customer Payment / Receipt History", "tablePaymentHistory", &paymentList,
         paymentHistoryHeaders(), 340},
        {"Account Ledger", "Customer Account Ledger", "tableAccountLedger", &ledgerList,
         ledgerHeaders(), 340},
        {"Product Summary", "Product-wise Sales Summary", "tableProductSummary", &productList,
         productSummaryHeaders(), 300},
    };
    for (const auto &t : tabList) {
        auto *tabPage = new QWidget(tabs);
        auto *tabLayout = new QVBoxLayout(tabPage);
        tabLayout->setContentsMargins(10, 10, 10, 10);
        QFrame *tableCard = namedCard(QStringLiteral("tableCard"), tabPage);
        auto *cardLayout = new QVBoxLayout(tableCard);
        cardLayout->setContentsMargins(11, 10, 11, 10);
        auto *head = new QHBoxLayout;
        head->addWidget(namedLabel(QStringLiteral("sectionTitle"), QString::fromLatin1(t.title), tableCard));
        head->addStretch();
        t.list->count = namedLabel(QStringLiteral("sectionCount"), QStringLiteral("0 rows"), tableCard);
        head->addWidget(t.list->count);
        cardLayout->addLayout(head);
        t.list->view = new QTableView(tableCard);
        t.list->view->setObjectName(QString::fromLatin1(t.name));
        // Needs list->view, created just above, because the model and the delegate are attached to
        // it.
        setupTable(t.list, t.headers);
        t.list->view->setMinimumHeight(t.minimumHeight);
        cardLayout->addWidget(t.list->view);
        tabLayout->addWidget(tableCard);
        // The product tab is recognised by its list and not by a fixed number, so the tabs can be
        // reordered in the table above without breaking the late reading of the products.
        const int index = tabs->addTab(tabPage, QString::fromLatin1(t.tab));
        if (t.list == &productList)
            productTab = index;
    }
    layout->addWidget(tabs, 1);

    lblStatus = namedLabel(QStringLiteral("status"), QStringLiteral("Ready"), content);
    layout->addWidget(lblStatus);

    // The product summary is read when its tab is first shown.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == productTab)
            showProductRows(true);
    });
    connect(txtSearchCustomer, &QLineEdit::textChanged, this, &CustomerReport::searchCustomers);
    // currentIndexChanged is emitted for changes made by code as well as by the user. That is why
    // the places that refill the picker or set its entry hold a QSignalBlocker.
    connect(cmbCustomer, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CustomerReport::customerChanged);
    connect(txtProductFilter, &QLineEdit::returnPressed, this, &CustomerReport::fetchReport);
    connect(btnFetch, &QPushButton::clicked, this, &CustomerReport::fetchReport);
    connect(btnRefresh, &QPushButton::clicked, this, &CustomerReport::refreshReport);
    connect(btnPrint, &QPushButton::clicked, this, &CustomerReport::printReport);
    connect(btnPdf, &QPushButton::clicked, this, &CustomerReport::exportPdf);
    connect(btnExcel, &QPushButton::clicked, this, &CustomerReport::exportExcel);
}

// The order of the calls matters: the model goes in first, because the delegate connects to it in
// its constructor and because the header has no sections to set a resize mode on until the model
// provides the columns.
void CustomerReport::setupTable(AccountList *list, const QStringList &headers)
{
    // Ten years of lines: the cells are made only when the view paints or
    // measures them.
    list->headers = headers;
    list->model = new TextRowsModel(headers, {}, this);
    QTableView *table = list->view;
    table->setModel(list->model);
    // setItemDelegate does not take ownership; the delegate is deleted with the table, which is
    // its parent.
    table->setItemDelegate(new MeasuredTextDelegate(table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setSortingEnabled(false);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(34);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(false);
    // Fitted columns ask the delegate for the size of many cells, which is the work its cache
    // saves.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns with free text share the width the fitted ones leave over. They are found by their
    // header text, so a reworded header turns its column back into a fitted one.
    for (int c = 0; c < headers.size(); ++c) {
        const QString &h = headers.at(c);
        if (h == QLatin1String("Product") || h == QLatin1String("Remarks") || h == QLatin1String("Particular"))
            header->setSectionResizeMode(c, QHeaderView::Stretch);
    }
}

// Replaces the picker's entries with the customers a search finds, or with the whole list when the
// text is blank, and selects the current customer again if it is among them. The report is not
// touched: selectedCustomerId keeps its value even when the search leaves that customer out and
// the picker falls back to "Select Customer".
void CustomerReport::loadCustomers(const QString &filterText)
{
    // Set before the reading and so also after one that failed: ensureCustomerList will not try
    // again, but typing a search, Refresh or selectCustomerById can.
    customerListRead = true;
    const int remembered = selectedCustomerId;
    // Lasts to the end of the function, on each way out, so neither the swapped entries nor the
    // restored index reaches customerChanged.
    const QSignalBlocker blocker(cmbCustomer);
    // Every customer: read a page at a time as the list is looked at.
    if (filterText.trimmed().isEmpty()) {
        // Without a source, or when its first read fails, the code goes on below and loads the
        // choices in one go, and an error there is the one that reaches the status line.
        if (std::unique_ptr<ComboListSource> source = customerChoicesSource()) {
            auto *list = new ComboListModel(cmbCustomer);
            list->append(QStringLiteral("Select Customer"), -1);
            QString error;
            if (list->appendSource(std::move(source), &error)) {
                replaceComboItems(cmbCustomer, list);
                const int index = cmbCustomer->findData(remembered);
                cmbCustomer->setCurrentIndex(index < 0 ? 0 : index);
                return;
            }
            // The picker has not been given this model yet, so it is deleted here before the other
            // way is tried.
            delete list;
        }
    }
    QList<QStandardItem *> items{comboItem(QStringLiteral("Select Customer"), -1)};

    QList<CustomerChoice> choices;
    QString error;
    // On an error the picker is left with "Select Customer" alone, so entries from an earlier
    // search do not look like the result of this one.
    if (!loadCustomerChoices(filterText, &choices, &error)) {
        replaceComboItems(cmbCustomer, items);
        lblStatus->setText(Prompts::statusLineText(QStringLiteral("Customer query error: ") + error));
        return;
    }
    items.reserve(choices.size() + 1);
    for (const CustomerChoice &c : choices)
        items << comboItem(c.text, c.id);
    replaceComboItems(cmbCustomer, items);
    const int index = cmbCustomer->findData(remembered);
    cmbCustomer->setCurrentIndex(index < 0 ? 0 : index);
}

// Runs on each change of the search text, also when it is cleared, which brings back the whole
// list. It changes what the picker offers and starts no fetch.
void CustomerReport::searchCustomers(const QString &text)
{
    loadCustomers(text);
}

// Fills the profile card for selectedCustomerId. The callers run it before fetchReport, which may
// stop at an invalid date range before its own call, so the name on the card still follows the
// choice.
void CustomerReport::updateCustomerHeader()
{
    if (selectedCustomerId < 1) {
        lblCustomerName->setText(QStringLiteral("No customer selected"));
        lblCustomerInfo->setText(QStringLiteral("Select a customer to view the complete account."));
        return;
    }
    const CustomerHeader header = loadCustomerHeader(selectedCustomerId);
    if (!header.found)
        return;
    lblCustomerName->setText(header.name);
    lblCustomerInfo->setText(header.info);
}

// An index of -1 means the picker has no current entry and is ignored. The first entry is
// different: its data is -1, so choosing "Select Customer" sets selectedCustomerId to -1 and the
// fetch empties the report.
void CustomerReport::customerChanged(int index)
{
    if (index < 0)
        return;
    selectedCustomerId = cmbCustomer->itemData(index).toInt();
    updateCustomerHeader();
    fetchReport();
}

// Reloads with the text still in the search field, so the picker stays filtered. Since
// loadCustomers sends no signal, the header and the report have to be refreshed explicitly.
void CustomerReport::refreshReport()
{
    loadCustomers(txtSearchCustomer->text());
    updateCustomerHeader();
    fetchReport();
}

// Opens the report on a given customer for code outside the page. An id of 0 or less changes
// nothing. The report is fetched for the id even if the picker has no entry for it.
void CustomerReport::selectCustomerById(int customerId)
{
    if (customerId <= 0)
        return;
    // Set before the list is read, because loadCustomers selects the entry of selectedCustomerId.
    selectedCustomerId = customerId;
    // Tells whether the list is about to be read by the next line. If it had been read earlier, it
    // may be narrowed by a search or be older than the customer, so a failed lookup reads it once
    // more without a filter; a list read just now would give the same answer again.
    const bool readNow = !customerListRead;
    ensureCustomerList();
    int index = cmbCustomer->findData(customerId);
    if (index < 0 && !readNow) {
        loadCustomers(QString());
        index = cmbCustomer->findData(customerId);
    }
    if (index >= 0) {
        // The fetch follows below; without the blocker customerChanged would run a second one.
        const QSignalBlocker blocker(cmbCustomer);
        cmbCustomer->setCurrentIndex(index);
    }
    updateCustomerHeader();
    fetchReport();
}

// Rebuilds the report from the picker, the dates and the product filter. The lists are emptied
// first, so each early return leaves no rows of the previous customer or period behind.
// reportFetched is emitted at the end and not on those returns.
void CustomerReport::fetchReport()
{
    for (AccountList *list : {&salesList, &paymentList, &ledgerList, &productList})
        showRows(list, {});
    // Must come after the loop above: until then the models still hold functions with a raw
    // pointer to this object.
    pages.reset();

    QLabel *const cardLabels[] = {lblPeriodOpening, lblTotalSales, lblPaymentsReceived, lblSalesReturn,
                                  lblOutstanding};
    if (selectedCustomerId < 1) {
        lblCustomerName->setText(QStringLiteral("No customer selected"));
        lblCustomerInfo->setText(QStringLiteral("Select a customer to view the complete account."));
        for (QLabel *l : cardLabels)
            l->setText(formatCurrency(0));
        lblStatus->setText(QStringLiteral("Select a customer."));
        return;
    }
    // The same date in both fields passes and gives a period of a single day.
    if (dateTo->date() < dateFrom->date()) {
        Prompts::warning(this, QStringLiteral("Invalid Date Range"),
                         QStringLiteral("From Date cannot be greater than To Date."));
        return;
    }
    if (!databaseAvailable()) {
        lblStatus->setText(QStringLiteral("Database is not open."));
        return;
    }
    updateCustomerHeader();

    AccountPeriod period;
    period.customerId = selectedCustomerId;
    // In this form the text order is the date order: 1 April 2024 becomes "2024-04-01" and sorts
    // before "2024-12-31". The forms with the day first, used further down, are for display.
    period.from = dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"));
    period.to = dateTo->date().toString(QStringLiteral("yyyy-MM-dd"));
    period.productFilter = txtProductFilter->text().trimmed();
    // Made anew for each fetch, as one object answers for one customer, period and product filter.
    // The reference taken from it below is good until the next reset.
    pages = std::make_unique<CustomerAccountPages>(period, &statements);
    const CustomerAccount &account = pages->figures();

    showPages(&salesList, AccountTable::Sales);
    showPages(&paymentList, AccountTable::Payments);
    // Marks the list as read from pages without reading it, so that shownRows looks in the right
    // place even if the tab is never opened. showPages is not used here because it would fetch
    // product rows at once.
    productList.paged = true;
    productList.table = AccountTable::Products;
    // Reads the products now if their tab is in front, since no tab change will follow to do it.
    // Otherwise just the count label is written.
    showProductRows(tabs->currentIndex() == productTab);
    lblPeriodOpening->setText(formatCurrency(rupeesOf(account.openingPaise)));
    lblTotalSales->setText(formatCurrency(rupeesOf(account.salesPaise)));
    lblPaymentsReceived->setText(formatCurrency(rupeesOf(account.receivedPaise)));
    lblSalesReturn->setText(formatCurrency(rupeesOf(account.returnsPaise)));
    lblOutstanding->setText(formatCurrency(rupeesOf(account.outstandingPaise)));
    lblOutstanding->setStyleSheet(QStringLiteral("color:%1;").arg(outstandingColour(account.outstandingPaise)));
    showPages(&ledgerList, AccountTable::Ledger);

    // Takes the totals and not the rows read so far, so the line is right before anybody scrolls.
    lblStatus->setText(accountStatusLine(selectedCustomerId,
                                         dateFrom->date().toString(QStringLiteral("dd-MM-yyyy")),
                                         dateTo->date().toString(QStringLiteral("dd-MM-yyyy")),
                                         pages->total(AccountTable::Sales), pages->total(AccountTable::Payments),
                                         pages->total(AccountTable::Ledger), pages->total(AccountTable::Products)));
    emit reportFetched();
}

void CustomerReport::showCount(const AccountList *list, qsizetype count)
{
    list->count->setText(count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count));
}

// Shows rows the list holds itself; fetchReport uses it with none to empty a list. The model is
// cleared before list->rows is replaced, because its functions read from there.
void CustomerReport::showRows(AccountList *list, AccountRows rows)
{
    list->model->clear();
    list->paged = false;
    list->rows = std::move(rows);
    // Points at the member, not at the argument, which is gone after the call. The AccountList
    // must therefore stay where it is while the model has these functions.
    const AccountRows *shown = &list->rows;
    list->model->setRows(
        int(shown->size()), [shown](int row, int column) { return shown->cell(row, column).text; },
        [shown](int row, int column) {
            return shown->isAmount(row, column) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        });
    showCount(list, shown->size());
}

// Shows a table whose rows stay in pages and are read further as the view scrolls. The list's own
// rows are emptied, so the rows exist in one place.
void CustomerReport::showPages(AccountList *list, AccountTable table)
{
    list->model->clear();
    list->rows = AccountRows();
    list->paged = true;
    list->table = table;
    // A raw pointer kept by the functions below. It is valid until fetchReport replaces pages,
    // which happens after the models were cleared.
    CustomerAccountPages *read = pages.get();
    // The rows near the view, as many as a fitted column is measured on.
    read->fetch(table, kSizedListRows);
    // The last two functions drive the scrolling: one tells whether rows are left, the other reads
    // a further part and returns how many rows are there in all, not how many were added.
    list->model->setRows(
        int(read->rows(table).size()),
        [read, table](int row, int column) { return read->rows(table).cell(row, column).text; },
        [read, table](int row, int column) {
            return read->rows(table).isAmount(row, column) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                           : QVariant();
        },
        TextRowsModel::MoreRows{[read, table] { return !read->atEnd(table); },
                                [read, table] {
                                    read->fetch(table, kSizedListRows);
                                    return int(read->rows(table).size());
                                }});
    // Shows the full number of rows from the start, although the model may hold just the first
    // part of them.
    showCount(list, read->total(table));
}

// With read set, fetches all product rows and shows them; without it, shows those already read,
// which after a new fetch may be none, and the total in the count label. It is const because
// building the document calls it, and it changes the list through its pointers.
void CustomerReport::showProductRows(bool read) const
{
    if (!pages)
        return;
    CustomerAccountPages *account = pages.get();
    if (read)
        account->fetchAll(AccountTable::Products);
    const AccountList *list = &productList;
    showCount(list, account->total(AccountTable::Products));
    // Rows shown once stay as they are (and where they were scrolled to).
    const qsizetype count = account->rows(AccountTable::Products).size();
    // Within one fetch the number of rows read can grow but their content stays, so an equal count
    // means the model is up to date. After a new fetch the model is empty and is filled again.
    if (list->model->rowCount() == count)
        return;
    list->model->clear();
    list->model->setRows(
        int(count),
        [account](int row, int column) { return account->rows(AccountTable::Products).cell(row, column).text; },
        [account](int row, int column) {
            return account->rows(AccountTable::Products).isAmount(row, column)
                       ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                       : QVariant();
        });
}

// The one place that decides where a list's rows are: in pages when it is paged, otherwise in the
// list itself. The check of pages covers the time before the first complete fetch.
const AccountRows &CustomerReport::shownRows(const AccountList &list) const
{
    return list.paged && pages ? pages->rows(list.table) : list.rows;
}

// Reads what scrolling has not reached yet, for a document that needs all rows. Without pages
// there is nothing to read, and the document gets the lists' own rows.
void CustomerReport::readWholeLists() const
{
    if (!pages)
        return;
    showProductRows(true);
    for (const AccountList *list : {&salesList, &paymentList, &ledgerList}) {
        if (!list->paged)
            continue;
        pages->fetchAll(list->table);
        // The rows were read past the model here, not through its own function for more, so it has
        // to be told the new number; the view keeps its rows and place.
        list->model->extendTo(int(pages->rows(list->table).size()));
    }
}

// Takes the rows as far as they have been read, so readWholeLists has to run before it.
ReportTableContent CustomerReport::tableContent(const AccountList &list) const
{
    // The texts and alignments the list shows, as the document prints them.
    ReportTableContent out;
    out.headers = list.headers;
    out.rows = shownRows(list);
    return out;
}

QString CustomerReport::buildReportHtml() const
{
    // The document holds every row, also those not yet scrolled to.
    readWholeLists();
    CustomerReportContent content;
    content.customerName = lblCustomerName->text();
    content.customerInfo = lblCustomerInfo->text();
    content.fromDate = dateFrom->date().toString(QStringLiteral("dd-MM-yyyy"));
    content.toDate = dateTo->date().toString(QStringLiteral("dd-MM-yyyy"));
    // Taken from the labels, so the document prints the amounts exactly as the cards show them,
    // already formatted.
    content.cardValues = {lblPeriodOpening->text(), lblTotalSales->text(), lblPaymentsReceived->text(),
                          lblSalesReturn->text(), lblOutstanding->text()};
    content.sales = tableContent(salesList);
    content.payments = tableContent(paymentList);
    content.ledger = tableContent(ledgerList);
    content.products = tableContent(productList);
    content.generatedAt = Clock::now();
    return customerReportHtml(content);
}

// Returns whether a customer is chosen and shows the given text if not. Printing and the exports
// ask it first, before any rows are read or a file name is made.
bool CustomerReport::guardCustomer(const QString &text)
{
    if (selectedCustomerId >= 1)
        return true;
    Prompts::information(this, QStringLiteral("Customer Report"), text);
    return false;
}

// Building the job reads all remaining rows, so on a long account the time is spent here, before
// the printing or export function is entered.
Printing::Job CustomerReport::reportJob() const
{
    return customerReportJob(buildReportHtml());
}

// For customer 12 on 5 March 2024 and ".pdf" this gives "Customer_Report_12_20240305.pdf". The
// date is the day of the export, not one of the period.
QString CustomerReport::defaultFileName(const QString &suffix) const
{
    return QStringLiteral("Customer_Report_%1_%2")
               .arg(QString::number(selectedCustomerId), Clock::today().toString(QStringLiteral("yyyyMMdd")))
           + suffix;
}

void CustomerReport::printReport()
{
    // The call below needs its leading "::", since inside the class the plain name finds this
    // member, which takes no arguments. The same holds for the two exports.
    if (!guardCustomer(QStringLiteral("Please select a customer before printing.")))
        return;
    ::printReport(this, reportJob());
}

void CustomerReport::exportPdf()
{
    if (!guardCustomer(QStringLiteral("Please select a customer before exporting.")))
        return;
    FileOutput out;
    out.caption = QStringLiteral("Export Customer Report as PDF");
    out.defaultName = defaultFileName(QStringLiteral(".pdf"));
    out.filter = QStringLiteral("PDF Files (*.pdf)");
    out.suffixRule = SuffixRule::Unchanged;
    out.successTitle = QStringLiteral("PDF Export");
    out.successText = QStringLiteral("Customer report exported successfully.");
    ::exportPdf(this, reportJob(), out);
}

// Writes the report's HTML under an .xls name, which spreadsheet programs open as a table. It
// therefore passes the HTML itself and not a print job as the PDF export does.
void CustomerReport::exportExcel()
{
    if (!guardCustomer(QStringLiteral("Please select a customer before exporting.")))
        return;
    FileOutput out;
    out.caption = QStringLiteral("Export Customer Report to Excel");
    out.defaultName = defaultFileName(QStringLiteral(".xls"));
    out.filter = QStringLiteral("Excel Files (*.xls)");
    out.suffixRule = SuffixRule::Unchanged;
    out.successTitle = QStringLiteral("Excel Export");
    out.successText = QStringLiteral("Excel-compatible report exported successfully.\n"
                                     "Open the .xls file with Microsoft Excel or LibreOffice.");
    out.failureTitle = QStringLiteral("Excel Export");
    out.failureText = QStringLiteral("Unable to create the Excel file:\n%1");
    ::exportExcel(this, buildReportHtml(), out);
}
