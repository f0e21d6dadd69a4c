#ifndef SALARYSTATEMENT_H
#define SALARYSTATEMENT_H

#include <QWidget>

class SalaryStatement : public QWidget
{
    Q_OBJECT

public:
    explicit SalaryStatement(QWidget *parent = nullptr);
    ~SalaryStatement() override;
};

#endif // SALARYSTATEMENT_H
