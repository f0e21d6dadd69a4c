#ifndef CUSTOMERREPORT_H
#define CUSTOMERREPORT_H

#include "customers/customeraccount.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QShowEvent;
class QTabWidget;
class QTableView;
class TextRowsModel;
struct ReportTableContent;

namespace Printing {
struct Job;
}

// One customer's account for a period: five cards, sale lines with GST,
// receipts, a dated ledger and a product summary, printed or saved as PDF or
// .xls. Reloads only on its own controls and when the customer page picks a
// customer; the customer list is read when the page is first shown or first
// needed, never by the constructor.
class CustomerReport : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerReport(QWidget *parent = nullptr);
    ~CustomerReport() override;

    // Follows the customer picked on the customer page; never switches pages.
    void selectCustomerById(int customerId);
    int currentCustomerId() const { return selectedCustomerId; }

    // The report as shown now, as one HTML document.
    QString buildReportHtml() const;

    void setVisible(bool visible) override;

signals:
    // After every run that read the books for a customer.
    void reportFetched();

public slots:
    void fetchReport();
    void refreshReport();
    void printReport();
    void exportPdf();
    void exportExcel();

private slots:
    void searchCustomers(const QString &text);
    void customerChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void prepareFirstShow();
    // The picker's list, read once before anything needs it.
    void ensureCustomerList();
    void loadCustomers(const QString &filterText);
    void updateCustomerHeader();
    // One list of the report: its view, the model over the rows it shows,
    // and those rows as the last run read them.
    // The three long lists show the rows the account's pages have read and
    // read more as they are scrolled; the product summary's rows are read
    // when its tab is shown or a document needs them.
    struct AccountList
    {
        QTableView *view = nullptr;
        TextRowsModel *model = nullptr;
        QLabel *count = nullptr; // the card's row count
        QStringList headers;
        AccountRows rows;
        bool paged = false;
        AccountTable table = AccountTable::Sales;
    };
    void setupTable(AccountList *list, const QStringList &headers);
    static void showRows(AccountList *list, AccountRows rows);
    void showPages(AccountList *list, AccountTable table);
    static void showCount(const AccountList *list, qsizetype count);
    // The product summary's count, and its rows once read (read: now).
    void showProductRows(bool read) const;
    // Every row of the lists, for the documents.
    void readWholeLists() const;
    const AccountRows &shownRows(const AccountList &list) const;
    bool guardCustomer(const QString &text);
    Printing::Job reportJob() const;
    QString defaultFileName(const QString &suffix) const;
    ReportTableContent tableContent(const AccountList &list) const;

    int selectedCustomerId = -1;
    bool customerListRead = false;
    bool pickerMeasured = false;
    QLineEdit *txtSearchCustomer = nullptr;
    QComboBox *cmbCustomer = nullptr;
    QLineEdit *txtProductFilter = nullptr;
    QDateEdit *dateFrom = nullptr;
    QDateEdit *dateTo = nullptr;
    QLabel *lblCustomerName = nullptr;
    QLabel *lblCustomerInfo = nullptr;
    QLabel *lblPeriodOpening = nullptr;
    QLabel *lblTotalSales = nullptr;
    QLabel *lblPaymentsReceived = nullptr;
    QLabel *lblSalesReturn = nullptr;
    QLabel *lblOutstanding = nullptr;
    QLabel *lblStatus = nullptr;
    QTabWidget *tabs = nullptr;
    int productTab = -1;
    AccountList salesList;
    AccountList paymentList;
    AccountList ledgerList;
    AccountList productList;
    // The report's statements, kept prepared from one fetch to the next.
    AccountStatements statements;
    // The account of the last run; the lists read from it.
    std::unique_ptr<CustomerAccountPages> pages;
};

#endif // CUSTOMERREPORT_H
