#include "expensetables.h"

#include "core/schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const kCreateExpenseTable = R"(CREATE TABLE IF NOT EXISTS office_expenditures (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT UNIQUE, date TEXT, category TEXT, payment_source TEXT, remarks TEXT, amount REAL, expense_name TEXT))";

} // namespace

void ensureExpenseTables()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        qDebug() << "Expenditures: database is not open.";
        return;
    }
    if (schemaStepsClosed())
        return;
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kCreateExpenseTable))) {
        qDebug() << "Create office_expenditures error:" << q.lastError().text();
        return;
    }
    // A table made before vouchers had names gains the column at its end,
    // where a new table has it.
    ensureColumn(QString::fromLatin1(kExpenseTable), QStringLiteral("expense_name"),
                 QStringLiteral("TEXT"), QStringLiteral("Expenditures:"));
}
