#ifndef STAFFADVANCES_H
#define STAFFADVANCES_H

#include <QWidget>

class StaffAdvances : public QWidget
{
    Q_OBJECT

public:
    explicit StaffAdvances(QWidget *parent = nullptr);
    ~StaffAdvances() override;
};

#endif // STAFFADVANCES_H
