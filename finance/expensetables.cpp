#include "expensetables.h"

#include "core/schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const kCreateExpenseTable = R"(CREATE TABLE IF NOT EXISTS office_expenditures (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT UNIQUE, date TEXT, category TEXT, payment_source TEXT, remarks TEXT, amount REAL))";

// The month analysis reads one month of ten years of vouchers.
const char *const kCreateExpenseDateIndex
    = R"(CREATE INDEX IF NOT EXISTS idx_office_expenditures_date ON office_expenditures(date))";
// The cash flow cards sum the vouchers by source from this alone.
const char *const kCreateExpenseSourceIndex
    = R"(CREATE INDEX IF NOT EXISTS idx_office_expenditures_source_amount ON office_expenditures(payment_source, amount))";

} // namespace

void ensureExpenseTables()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        qDebug() << "Expenditures: database is not open.";
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kCreateExpenseTable))) {
        qDebug() << "Create office_expenditures error:" << q.lastError().text();
        return;
    }
    ensureColumn(QString::fromLatin1(kExpenseTable), QStringLiteral("expense_name"),
                 QStringLiteral("TEXT"), QStringLiteral("Expenditures:"));
    if (!q.exec(QString::fromLatin1(kCreateExpenseDateIndex)))
        qDebug() << "Create office_expenditures date index error:" << q.lastError().text();
    if (!q.exec(QString::fromLatin1(kCreateExpenseSourceIndex)))
        qDebug() << "Create office_expenditures source index error:" << q.lastError().text();
}
