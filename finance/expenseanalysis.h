#ifndef EXPENSEANALYSIS_H
#define EXPENSEANALYSIS_H

#include <QWidget>

class ExpenseAnalysis : public QWidget
{
    Q_OBJECT

public:
    explicit ExpenseAnalysis(QWidget *parent = nullptr);
    ~ExpenseAnalysis() override;
};

#endif // EXPENSEANALYSIS_H
