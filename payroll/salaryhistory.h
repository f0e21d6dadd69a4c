/*
 * Declares the page widget that shows released salaries; it reads them again on each show and on
 * each filter change, and its methods share the widgets below.
 */
#ifndef SALARYHISTORY_H
#define SALARYHISTORY_H

#include <QWidget>

class QComboBox;
class QLabel;
class QShowEvent;
class QTableWidget;

// The read-only register of released salaries by month and year, with its
// totals and its print.
class SalaryHistory : public QWidget
{
    Q_OBJECT

public:
    explicit SalaryHistory(QWidget *parent = nullptr);
    ~SalaryHistory() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void loadSalaryHistoryLogs();
    void printSalaryHistory();

private:
    void buildUi();
    void setupTable();
    // Errors are shown in red, other messages in blue.
    void setStatusMessage(const QString &text, bool error);
    // The figures in paise.
    void updateSummary(int count, qint64 basePay, qint64 attendanceCut, qint64 advanceDeduction,
                       qint64 bonus, qint64 netPaid);
    // Does not load by itself; the caller does that next.
    void selectCurrentYear();

    // Set in buildUi and owned by their Qt parents, so never deleted here; null only until that
    // call.
    QComboBox *cmbFilterMonth = nullptr;
    QComboBox *cmbFilterYear = nullptr;
    QLabel *lblFilterSummary = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblVouchersValue = nullptr;
    QLabel *lblBasePayValue = nullptr;
    QLabel *lblAttendanceCutValue = nullptr;
    QLabel *lblAdvanceDedValue = nullptr;
    QLabel *lblBonusValue = nullptr;
    QLabel *lblNetPaidValue = nullptr;
    QTableWidget *tableSalaryHistory = nullptr;
};

#endif // SALARYHISTORY_H
