#ifndef STAFFADVANCES_H
#define STAFFADVANCES_H

#include <QMap>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableWidget;

// Issues salary advances to active employees and keeps the register of the
// unpaid ones, with what is still outstanding; prints it or saves it as PDF
// or .xls.
class StaffAdvances : public QWidget
{
    Q_OBJECT

public:
    explicit StaffAdvances(QWidget *parent = nullptr);
    ~StaffAdvances() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void saveAdvanceEntry();
    void loadAdvanceLedger();
    void updateStaffInfo(int index);
    void clearAdvanceForm();

private:
    void buildUi();
    void loadActiveStaff();
    void refreshSummaryMetrics();
    void setStatusMessage(const QString &text, bool error);
    void exportAdvanceRegister(const QString &mode);

    QComboBox *cmbStaffList = nullptr;
    QLineEdit *txtAmount = nullptr;
    QDateEdit *dateIssue = nullptr;
    QLineEdit *txtRemarks = nullptr;
    QLabel *lblStaffInfo = nullptr;
    QLabel *lblStaffAdvanceTotal = nullptr;
    QLabel *lblActiveStaff = nullptr;
    QLabel *lblPendingEntries = nullptr;
    QLabel *lblOutstanding = nullptr;
    QLabel *lblMonthIssued = nullptr;
    QLabel *lblStatus = nullptr;
    QTableWidget *tableAdvances = nullptr;

    QMap<int, int> staffIdByIndex;
};

#endif // STAFFADVANCES_H
