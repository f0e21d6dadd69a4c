#ifndef STAFFATTENDANCE_H
#define STAFFATTENDANCE_H

#include <QWidget>

class StaffAttendance : public QWidget
{
    Q_OBJECT

public:
    explicit StaffAttendance(QWidget *parent = nullptr);
    ~StaffAttendance() override;
};

#endif // STAFFATTENDANCE_H
