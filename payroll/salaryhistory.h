#ifndef SALARYHISTORY_H
#define SALARYHISTORY_H

#include <QWidget>

class SalaryHistory : public QWidget
{
    Q_OBJECT

public:
    explicit SalaryHistory(QWidget *parent = nullptr);
    ~SalaryHistory() override;
};

#endif // SALARYHISTORY_H
