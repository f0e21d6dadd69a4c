#ifndef ADDSTAFF_H
#define ADDSTAFF_H

#include <QWidget>

class AddStaff : public QWidget
{
    Q_OBJECT

public:
    explicit AddStaff(QWidget *parent = nullptr);
    ~AddStaff() override;
};

#endif // ADDSTAFF_H
