/*
 * Fills the book with ten years of office expense vouchers and times two pages over them. Both
 * registered cases call addTenYearsOfVouchers() first, which adds rows only when the table holds
 * none, so they can run in either order or alone. Each then times the page's bare reads and hands
 * that figure to the page row, where it stands beside the time of the page itself.
 */
#include "bench.h"
#include "expensebook.h"
#include "tenyearbook.h"

#include "app/startup.h"
#include "core/schema.h"
#include "finance/expenditures.h"
#include "finance/expenseanalysis.h"
#include "finance/expensebreakup.h"
#include "finance/expenseregistermodel.h"
#include "finance/expensetables.h"
#include "finance/expensevouchers.h"

#include <QComboBox>
#include <QSqlQuery>

namespace {
constexpr int kVouchersTenYears = 36500; // ten a day
} // namespace

// Heads, payees and sources are picked by remainders of the voucher's number, so the same scale
// and lists give the same vouchers on each run.
void addTenYearsOfVouchers()
{
    ensureExpenseTables();
    QSqlDatabase db = appDatabase();
    QSqlQuery q(db);
    // Vouchers already in the table end the fill here, so a second call does not double the book.
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM office_expenditures")) && q.next() && q.value(0).toInt() > 0)
        return;
    const QStringList &heads = expenseHeads();
    const QStringList &sources = expensePaymentSources();
    const QDate first = TenYearBook::firstDay();
    // Both end days count, hence the 1 added.
    const qint64 days = first.daysTo(TenYearBook::lastDay()) + 1;
    const int kVouchers = TenYearBook::scaled(kVouchersTenYears);
    db.transaction();
    prepareOrStop(q, QStringLiteral("INSERT INTO office_expenditures (voucher_no, date, category, expense_name, "
                                    "payment_source, remarks, amount) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kVouchers; ++i) {
        // Spreads the vouchers evenly: with 3,650 days and 36,500 vouchers, 1 to 10 fall on the
        // first day and 11 on the next (10 * 3650 / 36500 = 1).
        const QDate date = first.addDays(qint64(i - 1) * days / kVouchers);
        q.addBindValue(QStringLiteral("EXP-%1-%2").arg(date.year()).arg(i, 4, 10, QLatin1Char('0')));
        q.addBindValue(date.toString(QStringLiteral("yyyy-MM-dd")));
        q.addBindValue(heads.at(i % heads.size()));
        q.addBindValue(QStringLiteral("Payee %1").arg(i % 150));
        q.addBindValue(sources.at(i % sources.size()));
        // Two vouchers in three get a null string, which is bound as NULL.
        q.addBindValue(i % 3 ? QString() : QStringLiteral("Bill %1").arg(i));
        q.addBindValue(50.0 + (i % 900));
        q.exec();
    }
    db.commit();
}

static BenchRegistrar expenseRegisterCase(QStringLiteral("expense-register"), [] {
    addTenYearsOfVouchers();
    // As the next start leaves the book: the vouchers' indexes made.
    QString error;
    prepareBookIndexes(appDatabase(), &error);
    // What the page reads: the cards' sums and the first page of vouchers.
    const double sql = timeMs([] {
        loadExpenseRegisterTotals();
        NewestFirstCursor cursor = expenseRegisterCursor();
        QVector<ExpenseRegisterRow> rows;
        QString error;
        readExpenseRegisterPage(&cursor, ExpenseRegisterModel::kPageRows, &rows, &error);
    });
    BenchTable::pageRow(QStringLiteral("Expense register (36,500 vouchers)"),
                        timePage([] { return new Expenditures; }, clickButton("btnRefresh")), sql);
});

static BenchRegistrar expenseAnalysisCase(QStringLiteral("expense-analysis"), [] {
    addTenYearsOfVouchers();
    const QDate today = TenYearBook::lastDay();
    const double sql = timeMs([&] { loadExpenseBreakup(today.year(), today.month()); });
    BenchTable::pageRow(QStringLiteral("Expense analysis (this month)"),
                        timePage([] { return new ExpenseAnalysis; }, clickButton("btnRunAnalysis")), sql);
    ExpenseAnalysis page;
    page.show();
    auto *month = page.findChild<QComboBox *>(QStringLiteral("cmbMonth"));
    // The remainder keeps the index within 0 to 11: a book ending in March picks index 3, one
    // ending in December picks 0.
    BenchTable::row(QStringLiteral("Expense analysis"), QStringLiteral("choose another month"),
                    timeMs([&] { month->setCurrentIndex(today.month() % 12); }));
});
