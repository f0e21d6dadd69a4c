#ifndef GSTR1REPORT_H
#define GSTR1REPORT_H

#include "gst/gstcomputation.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
struct CompanyHeader;
struct Gstr1Sheet;

// What GSTR-1 counts: every number but "EST-", any positive bill, the bill
// when the lines carry nothing, a taxable value snapped to the bill below a
// paisa, the tax unsplit.
GstComputationOptions gstr1Options();

// The GSTR-1 register of one month: every sale with its party, GSTIN,
// taxable value, tax and invoice value, the month's totals on four cards,
// and the printed, PDF and .xls forms of what it shows. Only reads.
class GSTR1Report : public QWidget
{
    Q_OBJECT

public:
    explicit GSTR1Report(QWidget *parent = nullptr);
    ~GSTR1Report() override;

    // Fills the table, the cards and the status for the month (1 to 12).
    void loadGstr1Register(int month, int year);

    static QString companyLine(const CompanyHeader &header);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnGenerate_clicked();
    void on_btnExport_clicked();

private:
    void buildUi();
    void setupTable();
    void refreshCompanyLine();
    void updateSummary(double taxable, double tax, double invoice, int rows);
    void printReport();
    Gstr1Sheet sheet() const;
    QString periodText() const;

    bool initialLoadDone = false;
    QLabel *m_subtitle = nullptr;
    QComboBox *m_monthBox = nullptr;
    QComboBox *m_yearBox = nullptr;
    QPushButton *m_btnGenerate = nullptr;
    QPushButton *m_btnExport = nullptr;
    QLabel *m_lblInvoiceCount = nullptr;
    QLabel *m_lblTaxableTotal = nullptr;
    QLabel *m_lblTaxTotal = nullptr;
    QLabel *m_lblInvoiceTotal = nullptr;
    QLabel *m_lblPeriod = nullptr;
    QLabel *m_lblStatus = nullptr;
    QTableWidget *m_table = nullptr;
};

#endif // GSTR1REPORT_H
