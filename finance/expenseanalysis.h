/*
 * Declares the widget page for a month's expense breakup. Showing the page or calling its public
 * slot starts a load, which ends either in filled cards and table or in showFailure.
 */
#ifndef EXPENSEANALYSIS_H
#define EXPENSEANALYSIS_H

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// One month's spending of the current year by expense head, with shares,
// risk bands and the largest head.
class ExpenseAnalysis : public QWidget
{
    Q_OBJECT

public:
    explicit ExpenseAnalysis(QWidget *parent = nullptr);
    ~ExpenseAnalysis() override;

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    // Has no parameters, so signals with different arguments can drive it; it reads the month from
    // cmbMonth itself.
    void parseExpenseBreakup();

private:
    void buildForm();
    void setupTable();
    void updateSummaryCards(int heads, double total, double average, double largest);
    void showFailure(const QString &status);

    // These pointers are null until buildForm, called by the constructor, creates the widgets.
    QComboBox *cmbMonth = nullptr;
    QPushButton *btnRunAnalysis = nullptr;
    QLabel *lblTotalExpenseAmt = nullptr;
    QLabel *lblCategoryCount = nullptr;
    QLabel *lblAverageExpense = nullptr;
    QLabel *lblTopExpenseAmount = nullptr;
    QLabel *lblMajorExpenseHead = nullptr;
    QLabel *lblPeriodInfo = nullptr;
    QLabel *lblStatus = nullptr;
    QTableWidget *tableExpenses = nullptr;
};

#endif // EXPENSEANALYSIS_H
