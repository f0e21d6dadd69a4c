/*
 * Registers four benchmark cases that time financial statement pages beside the reads or SQL
 * behind them. Each static registrar stores its lambda before main starts; main later runs the
 * chosen ones, each on a database file of its own that is removed afterwards. That is why every
 * case first fills in the expense and salary tables itself, outside any timer. The rows a case
 * emits must come in the same number and order at each scale, because the scaled table pairs them
 * by their place in the case.
 */
#include "bench.h"
#include "expensebook.h"
#include "tenyearbook.h"

#include "app/startup.h"
#include "core/schema.h"
#include "finance/balancesheet.h"
#include "finance/cashflow.h"
#include "finance/cashflowstatement.h"
#include "finance/financialreports.h"
#include "finance/financialstatements.h"
#include "finance/profitloss.h"
#include "payroll/stafftables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QDateEdit>
#include <QSqlQuery>

namespace {

constexpr int kStaff = 25;

// Ten years of monthly salaries for a small staff, all released.
void addTenYearsOfSalaries()
{
    ensureSalaryHistoryTables();
    QSqlDatabase db = appDatabase();
    QSqlQuery q(db);
    // One existing row is enough to skip the whole fill, so a book that already has salaries does
    // not get them twice.
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM staff_salary_vouchers")) && q.next() && q.value(0).toInt() > 0)
        return;
    // One transaction around the loop spares a separate commit for each insert.
    db.transaction();
    prepareOrStop(q, QStringLiteral("INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, "
                                    "net_paid, processed_date) VALUES (?, ?, ?, ?, ?)"));
    for (QDate month(TenYearBook::firstDay()); month <= TenYearBook::lastDay(); month = month.addMonths(1)) {
        for (int staff = 1; staff <= kStaff; ++staff) {
            // Values bind by position, so these calls must keep the column order of the INSERT.
            // Month and year go in as text, without a leading zero.
            q.addBindValue(staff);
            q.addBindValue(QString::number(month.month()));
            q.addBindValue(QString::number(month.year()));
            // Pay depends only on the staff number: 9100 for staff 1, 11500 for staff 25, the same
            // in each month.
            q.addBindValue(9000.0 + staff * 100);
            // For a month that starts on the 1st this is its last day: 1 April goes to 1 May, then
            // back to 30 April.
            q.addBindValue(month.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
            q.exec();
        }
    }
    db.commit();
}

// The register's statements run directly, one after another.
double cashFlowRegisterSql()
{
    double total = 0;
    // timeSql gives the best of three runs, so the total is a sum of best times and not the length
    // of one pass.
    for (const QString &sql : cashFlowRegisterQueries())
        total += timeSql(sql);
    return total;
}

void addStatementTables()
{
    addTenYearsOfVouchers();
    addTenYearsOfSalaries();
    // As the next start leaves the book: the indexes of the tables made here.
    QString error;
    prepareBookIndexes(appDatabase(), &error);
}

} // namespace

static BenchRegistrar profitLossCase(QStringLiteral("statement-profit-loss"), [] {
    addStatementTables();
    // timePage builds, shows, refreshes, hides and shows the page again, then deletes it. The last
    // argument fills the SQL column with a single run of the whole read function.
    BenchTable::pageRow(QStringLiteral("Profit & loss"),
                        timePage([] { return new ProfitLoss; }, clickButton("btnRefresh")),
                        timeMs([] { readProfitLoss(); }));
});

static BenchRegistrar balanceSheetCase(QStringLiteral("statement-balance-sheet"), [] {
    addStatementTables();
    BenchTable::pageRow(QStringLiteral("Balance sheet"),
                        timePage([] { return new BalanceSheet; }, clickButton("btnGenerate")),
                        timeMs([] { readBalanceSheet(); }));
});

static BenchRegistrar cashFlowCase(QStringLiteral("statement-cash-flow"), [] {
    addStatementTables();
    // Here the SQL column holds the bare register statements, so the ratio sets the page against
    // SQL alone.
    BenchTable::pageRow(QStringLiteral("Cash flow (every movement)"),
                        timePage([] { return new CashFlow; }, clickButton("btnRefresh")),
                        cashFlowRegisterSql());
    // The cards before the whole register: freeing that many rows leaves the
    // heap's clean-up to whatever allocates next.
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("cards (grouped sums)"),
                    timeMs([] { readCashFlowSummary(); }));
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("register read, all methods"),
                    timeMs([] { readCashFlowRegister(kCashFlowAllMethods); }));
    CashFlow page;
    page.resize(1400, 900);
    page.show();
    // Found by object name, as are the filter and the button below; a rename in the page has to be
    // repeated here.
    auto *view = page.findChild<QTableView *>(QStringLiteral("tableLedger"));
    // timeMs processes pending events before it stops the clock, so the repaint after a sort
    // counts too. Each sort up to the filters starts from the order the previous one left.
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("sorted by inflow, largest first"),
                    timeMs([view] { view->sortByColumn(3, Qt::DescendingOrder); }));
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("sorted by description"),
                    timeMs([view] { view->sortByColumn(1, Qt::AscendingOrder); }));
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("newest first again"),
                    timeMs([view] { view->sortByColumn(0, Qt::DescendingOrder); }));
    const auto scrollTwenty = [view] {
        for (int step = 0; step < 20; ++step) {
            // Handling events between the jumps lets the view catch up; if the model loads its
            // rows in batches, the next jump has a new end to reach.
            view->scrollToBottom();
            QApplication::processEvents();
        }
    };
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("scrolled to the end 20 times"), timeMs(scrollTwenty));
    auto *filter = page.findChild<QComboBox *>(QStringLiteral("cmbModeFilter"));
    // A combo box signals a change only when its index really changes, so each step picks another
    // entry than the one before, and All comes last.
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("filter: Cash"),
                    timeMs([&] { filter->setCurrentIndex(1); }));
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("filter: Bank / UPI"),
                    timeMs([&] { filter->setCurrentIndex(2); }));
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("filter: All"),
                    timeMs([&] { filter->setCurrentIndex(0); }));
    // Sorted outside the timer, so that the next row is about scrolling in this order.
    view->sortByColumn(1, Qt::AscendingOrder);
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("sorted by description, scrolled to the end 20 times"),
                    timeMs(scrollTwenty));
    BenchTable::row(QStringLiteral("Cash flow"), QStringLiteral("sorted by type"),
                    timeMs([view] { view->sortByColumn(2, Qt::AscendingOrder); }));
    // Each column both ways from the register as loaded, as one click on
    // its header sorts it, and the whole list read to its end.
    auto *refresh = page.findChild<QAbstractButton *>(QStringLiteral("btnRefresh"));
    // Eleven sorts with two rows each, 22 rows in all. Newest first is absent because it was timed
    // above.
    const struct
    {
        int column;
        Qt::SortOrder order;
        const char *what;
    } sorts[] = {
        {0, Qt::AscendingOrder, "oldest first"},
        {1, Qt::AscendingOrder, "sorted by description, from the register"},
        {1, Qt::DescendingOrder, "sorted by description, last first"},
        {2, Qt::AscendingOrder, "sorted by type, from the register"},
        {2, Qt::DescendingOrder, "sorted by type, last first"},
        {3, Qt::AscendingOrder, "sorted by inflow, smallest first"},
        {3, Qt::DescendingOrder, "sorted by inflow, largest first, from the register"},
        {4, Qt::AscendingOrder, "sorted by outflow, smallest first"},
        {4, Qt::DescendingOrder, "sorted by outflow, largest first"},
        {5, Qt::AscendingOrder, "sorted by mode"},
        {5, Qt::DescendingOrder, "sorted by mode, last first"},
    };
    for (const auto &sort : sorts) {
        // Reloading and draining its events happen before the clock starts; otherwise work left
        // queued by the click would be charged to the sort.
        refresh->click();
        QApplication::processEvents();
        BenchTable::row(QStringLiteral("Cash flow"), QLatin1String(sort.what),
                        timeMs([view, &sort] { view->sortByColumn(sort.column, sort.order); }));
        BenchTable::row(QStringLiteral("Cash flow"), QLatin1String(sort.what) + QStringLiteral(", scrolled to the end 20 times"),
                        timeMs(scrollTwenty));
    }
});

static BenchRegistrar periodStatementCase(QStringLiteral("statement-period"), [] {
    addStatementTables();
    // The same day runCase sets the program's clock to, so the period does not depend on the real
    // date.
    const QDate today = TenYearBook::lastDay();
    BenchTable::pageRow(QStringLiteral("Period statement (this year)"),
                        timePage([] { return new FinancialReports; }, clickButton("btnGenerateReport")),
                        timeMs([&] { readPeriodStatement(QDate(today.year() - 1, 4, 1), today); }));
    FinancialReports page;
    page.show();
    // Only the start moves, and before the timer, so the next row measures generating the longer
    // statement.
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(TenYearBook::firstDay());
    BenchTable::row(QStringLiteral("Period statement"), QStringLiteral("every year of the book"),
                    timeMs([&] { QMetaObject::invokeMethod(&page, "generateFinancialStatement"); }));
});
