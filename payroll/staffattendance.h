#ifndef STAFFATTENDANCE_H
#define STAFFATTENDANCE_H

#include "payroll/attendancerecords.h"
#include "payroll/staffphoto.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QDateEdit;
class QGridLayout;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

// The daily attendance sheet of every active member, its six counters, the
// history of saved days and the manual entry of one member's day.
class StaffAttendance : public QWidget
{
    Q_OBJECT

public:
    explicit StaffAttendance(QWidget *parent = nullptr);
    ~StaffAttendance() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void loadAttendanceSheet();
    void saveAttendanceSheet();
    void openManualAttendanceDialog();
    void loadPreviousDay();
    void loadNextDay();
    void loadToday();
    void loadHistoryDate(int row, int column);

private:
    bool ensureTables();
    void loadAttendanceHistory();
    void readMoreHistory();
    void appendHistoryRows(const QList<AttendanceHistoryRow> &rows);
    void updateSummaryCounters();
    void buildUi();
    void setupTable();
    void clearButtonGroups();
    void fillSheetRow(int row, const AttendanceSheetRow &data);
    void showVisiblePhotos();

    QDateEdit *m_date = nullptr;
    QTableWidget *m_sheet = nullptr;
    QTableWidget *m_history = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_present = nullptr;
    QLabel *m_absent = nullptr;
    QLabel *m_halfDay = nullptr;
    QLabel *m_paidLeave = nullptr;
    QLabel *m_rate = nullptr;
    QLabel *m_summaryLine = nullptr;
    QLabel *m_statusLine = nullptr;
    QLabel *m_staffCount = nullptr;
    QLabel *m_dayCount = nullptr;
    QList<QButtonGroup *> m_groups;
    // Why the last sheet load failed; empty while the sheet shown was loaded.
    QString m_sheetFailure;
    StaffPhotoCache m_photos{45};
    // The rows shown with their photo bytes, and whether a row's icon is set
    // yet: photos are decoded as their rows come into view.
    QList<AttendanceSheetRow> m_sheetRows;
    QList<bool> m_iconShown;
    // The days the history shows: a reload that reads the same days and
    // counts keeps its rows instead of making them again.
    QList<AttendanceHistoryRow> m_historyRows;
    // Reads the days after those shown.
    AttendanceHistoryReader m_historyReader;
};

#endif // STAFFATTENDANCE_H
