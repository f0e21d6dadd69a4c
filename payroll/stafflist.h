#ifndef STAFFLIST_H
#define STAFFLIST_H

#include <QWidget>

class StaffList : public QWidget
{
    Q_OBJECT

public:
    explicit StaffList(QWidget *parent = nullptr);
    ~StaffList() override;
};

#endif // STAFFLIST_H
