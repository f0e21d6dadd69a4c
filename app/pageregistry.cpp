/*
 * Holds the table of the application's pages and derives the sidebar from it. Each row joins a
 * page class with its sidebar section, text and place, and with a function that makes the page. A
 * row's position in the registry is its page's stack index, while sidebarPlace orders the sidebar
 * on its own, so the two can differ. The sidebar list is read from the registry without the rows
 * that have no text, then sorted, with each row's stack index kept beside it.
 */
#include "pageregistry.h"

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

#include <algorithm>

namespace {

// Both tables below use these constants, so a row and its section carry exactly the same text.
// They are set during static initialisation, so neither table may be asked for from another file's
// static initialiser, which could run before them.
const QString kParties = QStringLiteral("PARTIES & CONTACTS");
const QString kInventory = QStringLiteral("INVENTORY MANAGEMENT");
const QString kSales = QStringLiteral("SALES & INVOICES");
const QString kPurchases = QStringLiteral("PURCHASES & BILLS");
const QString kRegisters = QStringLiteral("REPORTS & REGISTERS");
const QString kGst = QStringLiteral("GST COMPLIANCE");
const QString kFinance = QStringLiteral("FINANCIAL ACCOUNTS");
const QString kAnalytics = QStringLiteral("ANALYTICS & INSIGHTS");
const QString kStaff = QStringLiteral("STAFF & PAYROLL");
const QString kSettings = QStringLiteral("SETTINGS & ADMIN");

// Makes the row of one page class. Page needs a constructor that takes a parent widget; the parent
// then owns the page and deletes it. No page is built here, but when make is called, so reading
// the registry is cheap.
template <typename Page>
PageRow row(const QString &section, const QString &text, int sidebarPlace)
{
    // The meta-object identifies the class without an instance. A Page that lacks Q_OBJECT would
    // hand over its base class's meta-object, and the row would name the wrong class.
    return {section, text, sidebarPlace, &Page::staticMetaObject,
            [](QWidget *parent) -> QWidget * { return new Page(parent); }};
}

} // namespace

// Builds the table on the first call and returns the same list afterwards, so the reference stays
// valid for the run. Moving a row changes stack indexes; changing sidebarPlace moves just the
// sidebar item. Party Ledger Statement, for example, has stack index 21 but sidebar place 3. The
// places shown run from 0 to 42 without a gap, so an item put in the middle needs the later places
// raised. The row with empty text and place -1 is in the stack but not in the sidebar.
const QList<PageRow> &pageRegistry()
{
    // Construction order is the stack order, and the order of each page's own
    // table work at start-up.
    static const QList<PageRow> rows = {
        row<Dashboard>({}, QStringLiteral("\u2302   Dashboard"), 0),
        row<CustomerPage>(kParties, QStringLiteral("  Customers"), 1),
        row<Suppliers>(kParties, QStringLiteral("  Suppliers"), 2),
        row<ProductMaster>(kInventory, QStringLiteral("  Product Master"), 4),
        row<NonGstProductMaster>(kInventory, QStringLiteral("  Non-GST Product Master"), 5),
        row<GstSalesEntry>(kSales, QStringLiteral("  GST Sales Entry"), 8),
        row<NonGstSalesEntry>(kSales, QStringLiteral("  Non-GST Sales Entry"), 9),
        row<Expenditures>(kFinance, QStringLiteral("  Expenditures / Expenses"), 23),
        row<CreditNote>(kSales, QStringLiteral("  Sales Return (Credit Note)"), 10),
        row<DebitNote>(kPurchases, QStringLiteral("  Purchase Return (Debit Note)"), 13),
        row<PaymentRecord>(kFinance, QStringLiteral("  Receipts & Payments"), 24),
        row<AddStaff>(kStaff, QStringLiteral("  Add Staff"), 34),
        row<StaffList>(kStaff, QStringLiteral("  Staff List"), 33),
        row<SalaryStatement>(kStaff, QStringLiteral("  Salary Statement"), 37),
        row<StaffAdvances>(kStaff, QStringLiteral("  Staff Advances"), 36),
        row<SalaryHistory>(kStaff, QStringLiteral("  Salary History"), 38),
        row<StockStatusReport>(kInventory, QStringLiteral("  Stock Status Report"), 6),
        row<CashFlow>(kFinance, QStringLiteral("  Cash Flow Statement"), 27),
        row<FinancialReports>(kFinance, QStringLiteral("  Financial Summary"), 28),
        row<GstReports>(kGst, QStringLiteral("  GST Core Reports"), 22),
        row<Gstr3bSearch>(kGst, QStringLiteral("  GSTR-3B Summary"), 21),
        row<PartyLedgerStatement>(kParties, QStringLiteral("  Party Ledger Statement"), 3),
        row<ProductWiseReport>(kInventory, QStringLiteral("  Product Wise Margins"), 7),
        row<SupplierPurchaseLog>(kRegisters, QStringLiteral("  Supplier Purchase Log"), 17),
        row<SalesAnalytics>(kAnalytics, QStringLiteral("  Sales Analytics"), 29),
        row<AgingAnalysis>(kAnalytics, QStringLiteral("  Aging Analysis"), 32),
        row<ExpenseAnalysis>(kAnalytics, QStringLiteral("  Expense Analysis"), 30),
        row<SalesmanPerformance>({}, {}, -1),
        row<StaffAttendance>(kStaff, QStringLiteral("  Staff Attendance"), 35),
        row<OutstandingReport>(kAnalytics, QStringLiteral("  Outstanding / Dues Report"), 31),
        row<GstSalesReport>(kRegisters, QStringLiteral("  GST Sales Register"), 14),
        row<NonGstSalesReport>(kRegisters, QStringLiteral("  Non-GST Sales Register"), 15),
        row<PurchaseEntry>(kPurchases, QStringLiteral("  Purchase Bill Entry"), 12),
        row<ProfitLoss>(kFinance, QStringLiteral("  Profit & Loss A/c"), 25),
        row<InvoiceList>(kSales, QStringLiteral("  Print / View Invoices"), 11),
        row<CommunicationCenter>({}, QStringLiteral("\u260E   Communication Center"), 39),
        row<CompanyProfile>(kSettings, QStringLiteral("  Company Profile"), 40),
        row<BackupRestore>(kSettings, QStringLiteral("  Backup & Restore"), 41),
        row<gstcompliance>(kGst, QStringLiteral("  Compliance Dashboard"), 19),
        row<GSTR1Report>(kGst, QStringLiteral("  GSTR-1 Ready Report"), 20),
        row<BalanceSheet>(kFinance, QStringLiteral("  Balance Sheet"), 26),
        row<PurchaseReport>(kRegisters, QStringLiteral("  Purchase Register"), 16),
        row<ThemePage>(kSettings, QStringLiteral("  Theme Settings"), 42),
        row<CustomerReport>(kRegisters, QStringLiteral("  Customer Sales Report"), 18),
    };
    return rows;
}

// The sections stand in the same order as the places of their rows: parties hold places 1 to 3,
// inventory 4 to 7, and so on to settings at 40 to 42. Every section named by a row is listed
// here.
const QList<SidebarSection> &sidebarSections()
{
    static const QList<SidebarSection> sections = {
        {kParties, QStyle::SP_DirHomeIcon},
        {kInventory, QStyle::SP_DriveHDIcon},
        {kSales, QStyle::SP_ArrowRight},
        {kPurchases, QStyle::SP_DialogOpenButton},
        {kRegisters, QStyle::SP_FileDialogDetailedView},
        {kGst, QStyle::SP_FileDialogInfoView},
        {kFinance, QStyle::SP_DriveHDIcon},
        {kAnalytics, QStyle::SP_ComputerIcon},
        {kStaff, QStyle::SP_DirIcon},
        {kSettings, QStyle::SP_DirIcon},
    };
    return sections;
}

QList<QPair<int, PageRow>> sidebarRows()
{
    QList<QPair<int, PageRow>> shown;
    const QList<PageRow> &rows = pageRegistry();
    // The index is stored before the sort, because it is the stack index and would be lost once
    // the rows are reordered.
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).text.isEmpty())
            shown.append({i, rows.at(i)});
    }
    // Stable, so two rows given the same place keep their stack order.
    std::stable_sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) {
        return a.second.sidebarPlace < b.second.sidebarPlace;
    });
    return shown;
}
