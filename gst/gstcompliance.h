#ifndef GSTCOMPLIANCE_H
#define GSTCOMPLIANCE_H

#include "gst/gstcomputation.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

// What the compliance dashboard counts: "INV-" numbers of the current
// month, any positive bill, the lines' figures capped at the bill + 0.05,
// split by the parties' states.
GstComputationOptions complianceOptions();

// The GST compliance dashboard: the business GSTIN and the current month's
// GST invoices in six figures and a CGST/SGST/IGST breakdown, recalculated
// on demand and exported as CSV. Computes on every show.
class gstcompliance : public QWidget
{
    Q_OBJECT

public:
    explicit gstcompliance(QWidget *parent = nullptr);
    ~gstcompliance() override;

    // The CSV lines of what the page shows: five header lines, then one
    // line per table row.
    QStringList csvLines() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnInvoice_clicked();
    void on_btnSummary_clicked();
    void on_btnEwayBill_clicked();
    void on_btnCalculate_clicked();
    void on_btnExport_clicked();

private:
    void buildUi();
    void setupTable();
    void updatePeriodInfo();
    // True when the figures were computed; after a failure the alert
    // status line stands alone.
    bool calculateCompliance();
    void addTaxRow(const QString &name, double taxable, double cgst, double sgst, double igst,
                   double totalTax, bool bold);
    void setStatus(const QString &text, bool alert);

    QScrollArea *m_scroll = nullptr;
    QLabel *m_gstin = nullptr;
    QLabel *m_period = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_invoices = nullptr;
    QLabel *m_local = nullptr;
    QLabel *m_inter = nullptr;
    QLabel *m_taxable = nullptr;
    QLabel *m_gross = nullptr;
    QLabel *m_tax = nullptr;
    QTableWidget *m_table = nullptr;
};

#endif // GSTCOMPLIANCE_H
