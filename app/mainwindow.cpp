#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "app/themeengine.h"
#include "analytics/dashboard.h"
#include "analytics/productwisereport.h"
#include "analytics/salesanalytics.h"
#include "analytics/salesmanperformance.h"
#include "analytics/stockstatusreport.h"
#include "app/backuprestore.h"
#include "app/companyprofile.h"
#include "app/themepage.h"
#include "customers/communicationcenter.h"
#include "customers/customerreport.h"
#include "finance/balancesheet.h"
#include "finance/cashflow.h"
#include "finance/expenditures.h"
#include "finance/expenseanalysis.h"
#include "finance/financialreports.h"
#include "finance/profitloss.h"
#include "gst/gstcompliance.h"
#include "gst/gstr1report.h"
#include "gst/gstr3bsearch.h"
#include "gst/gstreports.h"
#include "gst/gstsalesreport.h"
#include "gst/nongstsalesreport.h"
#include "masters/customerpage.h"
#include "masters/nongstproductmaster.h"
#include "masters/productmaster.h"
#include "masters/suppliers.h"
#include "payments/aginganalysis.h"
#include "payments/outstandingreport.h"
#include "payments/partyledgerstatement.h"
#include "payments/paymentrecord.h"
#include "payroll/addstaff.h"
#include "payroll/salaryhistory.h"
#include "payroll/salarystatement.h"
#include "payroll/staffadvances.h"
#include "payroll/staffattendance.h"
#include "payroll/stafflist.h"
#include "purchases/debitnote.h"
#include "purchases/purchaseentry.h"
#include "purchases/purchasereport.h"
#include "purchases/supplierpurchaselog.h"
#include "sales/creditnote.h"
#include "sales/gstsalesentry.h"
#include "sales/invoicelist.h"
#include "sales/nongstsalesentry.h"
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kSectionRole = QStringLiteral("section");
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Orvi-Q"));
    setMinimumSize(1100, 700);

    const QIcon icon(QStringLiteral(":/new/prefix1/logo.ico"));
    if (!icon.isNull()) {
        setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }

    setupBanner();

    m_db = QSqlDatabase::database(QStringLiteral("qt_sql_default_connection"));

    QTreeWidget *tree = ui->sidebarTree;
    tree->setMinimumWidth(292);
    tree->setMaximumWidth(292);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setIndentation(20);
    tree->setUniformRowHeights(true);
    tree->setAnimated(true);
    tree->setExpandsOnDoubleClick(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_stack = new QStackedWidget(ui->contentArea);
    delete ui->contentArea->layout();
    auto *contentLayout = new QVBoxLayout(ui->contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(m_stack);

    buildPages();
    buildSidebar();

    connect(tree, &QTreeWidget::itemClicked, this, &MainWindow::onSidebarItemClicked);
    connect(m_themePage, &ThemePage::themeChanged, this, &MainWindow::applyApplicationTheme);
    connect(m_customerPage, &CustomerPage::customerSelected, m_customerReport,
            [report = m_customerReport](int customerId) { report->selectCustomerById(customerId); });

    applyApplicationTheme(QStringLiteral("light"), QStringLiteral("#2563eb"));

    m_stack->setCurrentIndex(0);
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::setupBanner()
{
    QFrame *panel = ui->brandPanel;
    if (!panel)
        return;

    auto *banner = panel->findChild<QLabel *>(QStringLiteral("orviQBannerLabel"));
    if (!banner) {
        banner = new QLabel(panel);
        banner->setObjectName(QStringLiteral("orviQBannerLabel"));
        banner->setAlignment(Qt::AlignCenter);
        banner->setAttribute(Qt::WA_TransparentForMouseEvents);
        banner->setScaledContents(false);
        banner->setStyleSheet(QStringLiteral("background:transparent;border:none;padding:0;margin:0;"));
    }

    const QPixmap image(QStringLiteral(":/new/prefix1/banner.png"));
    if (!image.isNull()) {
        banner->setPixmap(image.scaled(270, 76, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        banner->setToolTip(QStringLiteral("Orvi-Q"));
    } else {
        banner->clear();
        banner->setText(QStringLiteral("ORVI-Q"));
        banner->setStyleSheet(QStringLiteral(
            "background:transparent;border:none;color:#172033;font-size:20px;font-weight:800;"));
    }
    banner->setGeometry(8, 3, 276, 76);
    banner->show();
    banner->raise();

    if (ui->brandTitle) {
        ui->brandTitle->clear();
        ui->brandTitle->hide();
    }
    if (ui->brandSubtitle) {
        ui->brandSubtitle->clear();
        ui->brandSubtitle->hide();
    }
}

void MainWindow::buildPages()
{
    // Construction order is the stack order, and the order of each page's own
    // table work at start-up.
    m_stack->addWidget(m_dashboard = new Dashboard(this));
    m_stack->addWidget(m_customerPage = new CustomerPage(this));
    m_stack->addWidget(m_suppliers = new Suppliers(this));
    m_stack->addWidget(m_productMaster = new ProductMaster(this));
    m_stack->addWidget(m_nonGstProductMaster = new NonGstProductMaster(this));
    m_stack->addWidget(m_gstSalesEntry = new GstSalesEntry(this));
    m_stack->addWidget(m_nonGstSalesEntry = new NonGstSalesEntry(this));
    m_stack->addWidget(m_expenditures = new Expenditures(this));
    m_stack->addWidget(m_creditNote = new CreditNote(this));
    m_stack->addWidget(m_debitNote = new DebitNote(this));
    m_stack->addWidget(m_paymentRecord = new PaymentRecord(this));
    m_stack->addWidget(m_addStaff = new AddStaff(this));
    m_stack->addWidget(m_staffList = new StaffList(this));
    m_stack->addWidget(m_salaryStatement = new SalaryStatement(this));
    m_stack->addWidget(m_staffAdvances = new StaffAdvances(this));
    m_stack->addWidget(m_salaryHistory = new SalaryHistory(this));
    m_stack->addWidget(m_stockStatusReport = new StockStatusReport(this));
    m_stack->addWidget(m_cashFlow = new CashFlow(this));
    m_stack->addWidget(m_financialReports = new FinancialReports(this));
    m_stack->addWidget(m_gstReports = new GstReports(this));
    m_stack->addWidget(m_gstr3bSearch = new Gstr3bSearch(this));
    m_stack->addWidget(m_partyLedgerStatement = new PartyLedgerStatement(this));
    m_stack->addWidget(m_productWiseReport = new ProductWiseReport(this));
    m_stack->addWidget(m_supplierPurchaseLog = new SupplierPurchaseLog(this));
    m_stack->addWidget(m_salesAnalytics = new SalesAnalytics(this));
    m_stack->addWidget(m_agingAnalysis = new AgingAnalysis(this));
    m_stack->addWidget(m_expenseAnalysis = new ExpenseAnalysis(this));
    m_stack->addWidget(m_salesmanPerformance = new SalesmanPerformance(this));
    m_stack->addWidget(m_staffAttendance = new StaffAttendance(this));
    m_stack->addWidget(m_outstandingReport = new OutstandingReport(this));
    m_stack->addWidget(m_gstSalesReport = new GstSalesReport(this));
    m_stack->addWidget(m_nonGstSalesReport = new NonGstSalesReport(this));
    m_stack->addWidget(m_purchaseEntry = new PurchaseEntry(this));
    m_stack->addWidget(m_profitLoss = new ProfitLoss(this));
    m_stack->addWidget(m_invoiceList = new InvoiceList(this));
    m_stack->addWidget(m_communicationCenter = new CommunicationCenter(this));
    m_stack->addWidget(m_companyProfile = new CompanyProfile(this));
    m_stack->addWidget(m_backupRestore = new BackupRestore(this));
    m_stack->addWidget(m_gstCompliance = new gstcompliance(this));
    m_stack->addWidget(m_gstr1Report = new GSTR1Report(this));
    m_stack->addWidget(m_balanceSheet = new BalanceSheet(this));
    m_stack->addWidget(m_purchaseReport = new PurchaseReport(this));
    m_stack->addWidget(m_themePage = new ThemePage(this));
    m_stack->addWidget(m_customerReport = new CustomerReport(this));}

void MainWindow::buildSidebar()
{
    QTreeWidget *tree = ui->sidebarTree;
    tree->clear();

    createTopLevelPageItem(QStringLiteral("\u2302   Dashboard"), 0);

    struct Entry
    {
        const char *text;
        int index;
    };
    struct Section
    {
        const char *title;
        std::initializer_list<Entry> items;
    };
    const Section sections[] = {
        {"PARTIES & CONTACTS", {{"  Customers", 1}, {"  Suppliers", 2}, {"  Party Ledger Statement", 21}}},
        {"INVENTORY MANAGEMENT",
         {{"  Product Master", 3}, {"  Non-GST Product Master", 4}, {"  Stock Status Report", 16},
          {"  Product Wise Margins", 22}}},
        {"SALES & INVOICES",
         {{"  GST Sales Entry", 5}, {"  Non-GST Sales Entry", 6}, {"  Sales Return (Credit Note)", 8},
          {"  Print / View Invoices", 34}}},
        {"PURCHASES & BILLS", {{"  Purchase Bill Entry", 32}, {"  Purchase Return (Debit Note)", 9}}},
        {"REPORTS & REGISTERS",
         {{"  GST Sales Register", 30}, {"  Non-GST Sales Register", 31}, {"  Purchase Register", 41},
          {"  Supplier Purchase Log", 23}, {"  Customer Sales Report", 43}}},
        {"GST COMPLIANCE",
         {{"  Compliance Dashboard", 38}, {"  GSTR-1 Ready Report", 39}, {"  GSTR-3B Summary", 20},
          {"  GST Core Reports", 19}}},
        {"FINANCIAL ACCOUNTS",
         {{"  Expenditures / Expenses", 7}, {"  Receipts & Payments", 10}, {"  Profit & Loss A/c", 33},
          {"  Balance Sheet", 40}, {"  Cash Flow Statement", 17}, {"  Financial Summary", 18}}},
        {"ANALYTICS & INSIGHTS",
         {{"  Sales Analytics", 24}, {"  Expense Analysis", 26}, {"  Outstanding / Dues Report", 29},
          {"  Aging Analysis", 25}}},
        {"STAFF & PAYROLL",
         {{"  Staff List", 12}, {"  Add Staff", 11}, {"  Staff Attendance", 28}, {"  Staff Advances", 14},
          {"  Salary Statement", 13}, {"  Salary History", 15}}},
    };
    for (const Section &section : sections) {
        QTreeWidgetItem *header = createSectionItem(QString::fromUtf8(section.title));
        for (const Entry &entry : section.items)
            createChildPageItem(header, QString::fromUtf8(entry.text), entry.index);
    }

    createTopLevelPageItem(QStringLiteral("\u260E   Communication Center"), 35);

    QTreeWidgetItem *settings = createSectionItem(QStringLiteral("SETTINGS & ADMIN"));
    createChildPageItem(settings, QStringLiteral("  Company Profile"), 36);
    createChildPageItem(settings, QStringLiteral("  Backup & Restore"), 37);
    createChildPageItem(settings, QStringLiteral("  Theme Settings"), 42);

    tree->collapseAll();
}

QTreeWidgetItem *MainWindow::createSectionItem(const QString &text)
{
    static const struct
    {
        const char *word;
        QStyle::StandardPixmap pixmap;
    } kIcons[] = {
        {"PARTIES", QStyle::SP_DirHomeIcon},
        {"INVENTORY MANAGEMENT", QStyle::SP_DriveHDIcon},
        {"SALES & INVOICES", QStyle::SP_ArrowRight},
        {"PURCHASE", QStyle::SP_DialogOpenButton},
        {"REPORT", QStyle::SP_FileDialogDetailedView},
        {"GST", QStyle::SP_FileDialogInfoView},
        {"FINANCIAL", QStyle::SP_DriveHDIcon},
        {"ANALYTICS & INSIGHTS", QStyle::SP_ComputerIcon},
        {"STAFF", QStyle::SP_DirIcon},
    };
    QStyle::StandardPixmap pixmap = QStyle::SP_DirIcon;
    for (const auto &entry : kIcons) {
        if (text.contains(QLatin1String(entry.word), Qt::CaseInsensitive)) {
            pixmap = entry.pixmap;
            break;
        }
    }

    auto *item = new QTreeWidgetItem(ui->sidebarTree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, kSectionRole);
    item->setFlags(item->flags() | Qt::ItemIsEnabled);
    QFont font = item->font(0);
    font.setWeight(QFont::Bold);
    font.setPointSize(9);
    item->setFont(0, font);
    item->setForeground(0, QColor(QStringLiteral("#64748b")));
    item->setIcon(0, style()->standardIcon(pixmap));
    return item;
}

QTreeWidgetItem *MainWindow::createTopLevelPageItem(const QString &text, int index)
{
    auto *item = new QTreeWidgetItem(ui->sidebarTree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, index);
    item->setToolTip(0, text);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
    return item;
}

QTreeWidgetItem *MainWindow::createChildPageItem(QTreeWidgetItem *section, const QString &text, int index)
{
    auto *item = new QTreeWidgetItem(section);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, index);
    item->setToolTip(0, text);
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    return item;
}

void MainWindow::onSidebarItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (!item)
        return;

    const QVariant data = item->data(0, Qt::UserRole);
    if (data.toString() == kSectionRole) {
        item->setExpanded(!item->isExpanded());
        return;
    }

    bool ok = false;
    const int index = data.toInt(&ok);
    if (!data.isValid() || !ok || index < 0 || index >= m_stack->count())
        return;
    m_stack->setCurrentIndex(index);
    ui->sidebarTree->setCurrentItem(item);
}

void MainWindow::applyApplicationTheme(const QString &themeName, const QString &accentColor)
{
    applyApplicationThemeTo(this, ui->sidebarTree, ui->sidebarFrame, m_stack, themeName, accentColor);
}
