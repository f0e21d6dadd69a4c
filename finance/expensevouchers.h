#ifndef EXPENSEVOUCHERS_H
#define EXPENSEVOUCHERS_H

#include "core/newestfirst.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// The eight expense heads, in the order the voucher dialog offers them.
const QStringList &expenseHeads();

// Where the money came from: cash drawer or bank.
const QStringList &expensePaymentSources();

// "EXP-", today's year, "-" and the highest voucher row id plus one in at
// least four digits: one running sequence that never restarts with a year.
// Empty when the database is not available.
QString nextExpenseVoucherNo();

// What the voucher dialog holds, as typed.
struct ExpenseVoucherEntry
{
    QDate date;
    QString category;
    QString name;
    QString amountText;
    QString paymentSource;
    QString remarks;
};

struct ExpenseVoucherResult
{
    enum Outcome { Saved, MissingName, InvalidAmount, NoDatabase, Failed };
    Outcome outcome = Failed;
    double amount = 0.0; // the stored amount, rounded to paise
    QString voucherNo;   // the number it was stored under
    QString error;       // the driver's text on Failed
};

// Checks the name first, then the amount, and inserts one voucher under the
// number drawn when it is written. Nothing is written unless the outcome is
// Saved.
ExpenseVoucherResult saveExpenseVoucher(const ExpenseVoucherEntry &entry);

// One register line as stored; name and remarks trimmed, "-" when empty; the
// amount read by the one rule of stored amounts.
struct ExpenseRegisterRow
{
    QString voucherNo;
    QString date;
    QString category;
    QString name;
    QString paymentSource;
    QString remarks;
    double amount = 0.0;
};
Q_DECLARE_TYPEINFO(ExpenseRegisterRow, Q_RELOCATABLE_TYPE);

// The register's cards: how many vouchers there are, their total (the
// paise of every voucher as the register shows it) and the average voucher
// to the paisa, from one aggregate statement over the vouchers.
struct ExpenseRegisterTotals
{
    bool ok = false;
    QString error;
    qint64 count = 0;
    double total = 0.0;
    double average = 0.0;
};
ExpenseRegisterTotals loadExpenseRegisterTotals();

// The next page of the register where the cursor stands (latest expense
// date first, then latest saved), at most `rows` of them. False with the
// driver's text when a statement failed.
bool readExpenseRegisterPage(NewestFirstCursor *cursor, int rows, QVector<ExpenseRegisterRow> *out,
                             QString *error);

// A cursor over the register from its latest voucher.
NewestFirstCursor expenseRegisterCursor();

#endif // EXPENSEVOUCHERS_H
