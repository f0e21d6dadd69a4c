#ifndef STAFFLIST_H
#define STAFFLIST_H

#include "payroll/staffphoto.h"

#include "payroll/staffrecords.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The staff directory: the register with photos, its four figures, search,
// status filter and the profile edit.
class StaffList : public QWidget
{
    Q_OBJECT

public:
    explicit StaffList(QWidget *parent = nullptr);
    ~StaffList() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void loadStaffData();
    void handleStaffRowEdit(int row, int column);
    void editSelectedStaff();

private:
    void buildUi();
    void setupTable();
    void updateSummaryCards(int total, int active, int left, qint64 payrollPaise);
    void showVisiblePhotos();

    QLineEdit *m_search = nullptr;
    QComboBox *m_statusFilter = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_active = nullptr;
    QLabel *m_left = nullptr;
    QLabel *m_payroll = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_count = nullptr;
    StaffPhotoCache m_photos{48};
    // The rows shown, with their photo bytes, and whether a row's photo is in
    // its cell yet: photos are decoded as their rows come into view.
    QList<StaffDirectoryRow> m_rows;
    QList<bool> m_photoShown;
};

#endif // STAFFLIST_H
