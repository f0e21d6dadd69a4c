#ifndef GSTR3BSEARCH_H
#define GSTR3BSEARCH_H

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
struct Gstr3bSheet;

// The GSTR-3B summary of a month of the current year: output tax, input tax
// credit and net payable per head on a three-row table and four cards, with
// print, PDF and .xls of what it shows. Computes on every show, month change
// and "Audit Tax"; only reads.
class Gstr3bSearch : public QWidget
{
    Q_OBJECT

public:
    explicit Gstr3bSearch(QWidget *parent = nullptr);
    ~Gstr3bSearch() override;

    // The document of what the table shows now.
    QString buildReportHtml() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void processGstr3bReport();
    void exportPdfReport();
    void exportExcelReport();
    void printGstr3bReport();

private:
    void buildUi();
    void setupTable();
    bool refuseWithoutReport();
    QString periodLabel() const;
    Gstr3bSheet sheet() const;

    QLabel *m_subtitle = nullptr;
    QComboBox *m_month = nullptr;
    QPushButton *m_audit = nullptr;
    QLabel *m_outputTax = nullptr;
    QLabel *m_inputTax = nullptr;
    QLabel *m_netTax = nullptr;
    QLabel *m_lineCount = nullptr;
    QLabel *m_period = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_table = nullptr;
};

#endif // GSTR3BSEARCH_H
