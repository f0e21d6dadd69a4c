/*
 * Declares the page widget that shows the profit and loss account in labels and a table and puts
 * it out on paper, as PDF or for Excel. The class has no numeric member: the figures are kept only
 * as text in its widgets, which is why sheet() gathers that text for the outputs.
 */
#ifndef PROFITLOSS_H
#define PROFITLOSS_H

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
// A forward declaration is enough to declare sheet(), though it returns by value; code that
// defines or calls it must include profitlossdocument.h.
struct ProfitLossSheet;

// The trading and profit and loss account over every record of the book,
// with the company card and the A4 statement (print, PDF, .xls).
class ProfitLoss : public QWidget
{
    Q_OBJECT

public:
    explicit ProfitLoss(QWidget *parent = nullptr);
    ~ProfitLoss() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void loadData();
    void printReport();
    void exportPdf();
    void exportExcel();

private:
    void buildUi();
    void setupTable();
    void loadCompanyProfileCard();
    void updateSummaryCards(double sales, double purchases, double stock, double expenses,
                            double gross, double net);
    void addStatementRow(int &row, const QString &label, double amount, bool header, bool total);
    ProfitLossSheet sheet() const;
    QString buildProfitLossHtml() const;

    QLabel *m_profileCompanyName = nullptr;
    QLabel *m_profileMeta = nullptr;
    QLabel *m_profileAddress = nullptr;
    QLabel *m_phone = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_gstin = nullptr;
    QLabel *m_business = nullptr;
    QLabel *m_periodValue = nullptr;
    QLabel *m_statusPill = nullptr;
    QLabel *m_sales = nullptr;
    QLabel *m_purchases = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_expenses = nullptr;
    QLabel *m_trading = nullptr;
    QLabel *m_gross = nullptr;
    QLabel *m_net = nullptr;
    QLabel *m_statementHint = nullptr;
    QTableWidget *m_table = nullptr;
};

#endif // PROFITLOSS_H
