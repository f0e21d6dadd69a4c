/*
 * Declares the widget page that lists expense vouchers through an ExpenseRegisterModel and a
 * QTableView. Its label, button, table and model pointers start as null, and its two public slots
 * let other objects open the dialog or load the history by signal.
 */
#ifndef EXPENDITURES_H
#define EXPENDITURES_H

#include <QString>
#include <QWidget>

// Forward declarations are enough here because the class holds these types by pointer alone.
class QLabel;
class QPushButton;
class ExpenseRegisterModel;
class QTableView;

// The expense page: the voucher register with its cards, the new-voucher
// dialog and the CSV export.
class Expenditures : public QWidget
{
    Q_OBJECT

public:
    explicit Expenditures(QWidget *parent = nullptr);
    ~Expenditures() override;

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void openAddExpenseDialog();
    void loadExpensesHistory();

private:
    void buildForm();
    void ensureTables();
    void generateVoucherNo();
    void setupTable();
    void updateSummaryCards(double total, int count, double average);
    void exportCsv();

    QString nextVoucherNo;

    QPushButton *btnAddExpensePopup = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnExport = nullptr;
    QLabel *txtTotalExpense = nullptr;
    QLabel *lblVoucherCount = nullptr;
    QLabel *lblAverageExpense = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblTableHint = nullptr;
    QTableView *tableExpenses = nullptr;
    ExpenseRegisterModel *registerModel = nullptr;
};

#endif // EXPENDITURES_H
