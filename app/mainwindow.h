#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QSqlDatabase>

class QStackedWidget;
class QTreeWidgetItem;

class AddStaff;
class AgingAnalysis;
class BackupRestore;
class BalanceSheet;
class CashFlow;
class CommunicationCenter;
class CompanyProfile;
class CreditNote;
class CustomerPage;
class CustomerReport;
class Dashboard;
class DebitNote;
class Expenditures;
class ExpenseAnalysis;
class FinancialReports;
class GSTR1Report;
class GstReports;
class GstSalesEntry;
class GstSalesReport;
class Gstr3bSearch;
class InvoiceList;
class NonGstProductMaster;
class NonGstSalesEntry;
class NonGstSalesReport;
class OutstandingReport;
class PartyLedgerStatement;
class PaymentRecord;
class ProductMaster;
class ProductWiseReport;
class ProfitLoss;
class PurchaseEntry;
class PurchaseReport;
class SalaryHistory;
class SalaryStatement;
class SalesAnalytics;
class SalesmanPerformance;
class StaffAdvances;
class StaffAttendance;
class StaffList;
class StockStatusReport;
class SupplierPurchaseLog;
class Suppliers;
class ThemePage;
class gstcompliance;

QT_BEGIN_NAMESPACE
namespace Ui {
class MainWindow;
}
QT_END_NAMESPACE

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private slots:
    void onSidebarItemClicked(QTreeWidgetItem *item, int column);
    void applyApplicationTheme(const QString &themeName, const QString &accentColor);

private:
    void setupBanner();
    void buildPages();
    void buildSidebar();
    QTreeWidgetItem *createSectionItem(const QString &text);
    QTreeWidgetItem *createTopLevelPageItem(const QString &text, int index);
    QTreeWidgetItem *createChildPageItem(QTreeWidgetItem *section, const QString &text, int index);

    Ui::MainWindow *ui;
    QStackedWidget *m_stack = nullptr;
    QSqlDatabase m_db;

    Dashboard *m_dashboard = nullptr;
    CustomerPage *m_customerPage = nullptr;
    Suppliers *m_suppliers = nullptr;
    ProductMaster *m_productMaster = nullptr;
    NonGstProductMaster *m_nonGstProductMaster = nullptr;
    GstSalesEntry *m_gstSalesEntry = nullptr;
    NonGstSalesEntry *m_nonGstSalesEntry = nullptr;
    Expenditures *m_expenditures = nullptr;
    CreditNote *m_creditNote = nullptr;
    DebitNote *m_debitNote = nullptr;
    PaymentRecord *m_paymentRecord = nullptr;
    AddStaff *m_addStaff = nullptr;
    StaffList *m_staffList = nullptr;
    SalaryStatement *m_salaryStatement = nullptr;
    StaffAdvances *m_staffAdvances = nullptr;
    SalaryHistory *m_salaryHistory = nullptr;
    StockStatusReport *m_stockStatusReport = nullptr;
    CashFlow *m_cashFlow = nullptr;
    FinancialReports *m_financialReports = nullptr;
    GstReports *m_gstReports = nullptr;
    Gstr3bSearch *m_gstr3bSearch = nullptr;
    PartyLedgerStatement *m_partyLedgerStatement = nullptr;
    ProductWiseReport *m_productWiseReport = nullptr;
    SupplierPurchaseLog *m_supplierPurchaseLog = nullptr;
    SalesAnalytics *m_salesAnalytics = nullptr;
    AgingAnalysis *m_agingAnalysis = nullptr;
    ExpenseAnalysis *m_expenseAnalysis = nullptr;
    SalesmanPerformance *m_salesmanPerformance = nullptr;
    StaffAttendance *m_staffAttendance = nullptr;
    OutstandingReport *m_outstandingReport = nullptr;
    GstSalesReport *m_gstSalesReport = nullptr;
    NonGstSalesReport *m_nonGstSalesReport = nullptr;
    PurchaseEntry *m_purchaseEntry = nullptr;
    ProfitLoss *m_profitLoss = nullptr;
    InvoiceList *m_invoiceList = nullptr;
    CommunicationCenter *m_communicationCenter = nullptr;
    CompanyProfile *m_companyProfile = nullptr;
    BackupRestore *m_backupRestore = nullptr;
    gstcompliance *m_gstCompliance = nullptr;
    GSTR1Report *m_gstr1Report = nullptr;
    BalanceSheet *m_balanceSheet = nullptr;
    PurchaseReport *m_purchaseReport = nullptr;
    ThemePage *m_themePage = nullptr;
    CustomerReport *m_customerReport = nullptr;
};

#endif // MAINWINDOW_H
