/*
 * Declares a Qt page that takes one employee and one month, turns attendance totals and typed
 * amounts into a pay breakdown, and can release it as a voucher. Choosing staff, calculating,
 * releasing, clearing and refreshing are separate slots on one object, so they share its input
 * widgets and the cached salary, advance and attendance cut.
 */
#ifndef SALARYSTATEMENT_H
#define SALARYSTATEMENT_H

#include "payroll/salarycomputation.h"

#include <QMap>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QShowEvent;
struct SalaryVoucher;

// The monthly salary of one active employee from the month's attendance,
// with bonus, other deductions and advance recovery, released once into a
// locked voucher; a released month shows its voucher read-only.
class SalaryStatement : public QWidget
{
    Q_OBJECT

public:
    explicit SalaryStatement(QWidget *parent = nullptr);
    ~SalaryStatement() override;

protected:
    // Qt calls this each time the page is shown, not just the first time, so work done here must
    // tolerate repetition.
    void showEvent(QShowEvent *event) override;

private slots:
    void onStaffSelectionChanged();
    void calculateNetSalary();
    void releaseAndLockSalary();
    void clearSalaryInputs();
    void refreshStaff();

private:
    void buildUi();
    void applyPageStyle();
    void setupPeriodCombos();
    void resetSalaryView();
    void loadActiveStaff();
    bool loadSavedVoucher(int staffId, const QString &month, const QString &year);
    void showAttendanceSummary(const AttendanceTotals &totals);
    // The first parameter has the same name as the attendanceCut field and hides it inside the
    // method; writing the field there needs this->attendanceCut.
    void showPayrollSummary(double attendanceCut, double bonus, double otherDeductions,
                            const SalaryBreakdown &breakdown);
    // All three arguments are text of the same type, so the compiler cannot catch a swapped order:
    // bonus, other deductions, recovery.
    void setInputs(const QString &bonus, const QString &other, const QString &recovery);
    void setInputsEditable(bool editable);
    int currentStaffId() const; // 0 when none
    QDate currentMonthDate() const;

    QComboBox *cmbEmployee = nullptr;
    QComboBox *cmbSalaryMonth = nullptr;
    QComboBox *cmbSalaryYear = nullptr;
    QLineEdit *txtPresentDays = nullptr;
    QLineEdit *txtAbsentDays = nullptr;
    QLineEdit *txtHalfDays = nullptr;
    QLineEdit *txtPaidLeaveDays = nullptr;
    QLineEdit *txtBonus = nullptr;
    QLineEdit *txtOtherDeductions = nullptr;
    QLineEdit *txtAdvanceRecovery = nullptr;
    // Valid indexes are 0 to 3.
    QLabel *metricValue[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel *rateValue = nullptr;
    QProgressBar *progressAttendance = nullptr;
    QLabel *lblAttendanceCounts = nullptr;
    QLabel *lblPayableDays = nullptr;
    QLabel *lblPerDaySalary = nullptr;
    QLabel *lblAttendanceDeduction = nullptr;
    QLabel *lblSummaryBaseSalary = nullptr;
    QLabel *lblSummaryAttendanceCut = nullptr;
    QLabel *lblSummaryBonus = nullptr;
    QLabel *lblSummaryOtherDeduction = nullptr;
    QLabel *lblSummaryAdvanceRecovery = nullptr;
    QLabel *lblSummaryNet = nullptr;
    QLabel *lblAdvanceBalanceAfter = nullptr;
    QLabel *warningLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QDateEdit *dateProcess = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnProcessSalary = nullptr;

    // QMap::value returns 0 for a missing key, matching currentStaffId's "none", so 0 cannot serve
    // as a real staff id.
    QMap<int, int> staffIdByIndex;
    double baseSalary = 0;
    double pendingAdvance = 0;
    // Paise are hundredths, so a cut of 333.333 is held as 333.33.
    double attendanceCut = 0; // the live view's deduction, rounded to paise
};

#endif // SALARYSTATEMENT_H
