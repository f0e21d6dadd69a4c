#ifndef GSTREPORTS_H
#define GSTREPORTS_H

#include <QPoint>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
struct GstAuditSheet;

// The GST audit statement of a month: every sales voucher with its taxable
// value, rate, tax and flow, the output GST, the month's input tax credit
// and the net payable, printed or saved as PDF, .xls and CSV from what the
// page shows. Computes on every show and on "Run GST Audit".
class GstReports : public QWidget
{
    Q_OBJECT

public:
    explicit GstReports(QWidget *parent = nullptr);
    ~GstReports() override;

    QString buildReportHtml() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void computeGstAuditStatement();
    void printReport();
    void exportPdf();
    void exportExcel();
    void exportCsv();

private:
    void buildUi();
    void setupTable();
    void updateSummaryCards(double output, double input, int voucherCount);
    bool refuseEmpty(const QString &title, const QString &text);
    GstAuditSheet sheet() const;
    QString fileName(const QString &extension) const;

    QComboBox *m_month = nullptr;
    QComboBox *m_year = nullptr;
    QLabel *m_period = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_output = nullptr;
    QLabel *m_input = nullptr;
    QLabel *m_net = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_hint = nullptr;
    QTableWidget *m_table = nullptr;
    QPoint m_hiddenAt; // where the list was scrolled when the page was left
};

#endif // GSTREPORTS_H
