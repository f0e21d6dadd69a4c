#include "bench.h"

#include "core/clock.h"
#include "finance/expenditures.h"
#include "finance/expenseanalysis.h"
#include "finance/expensetables.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

constexpr int kVouchers = 36500; // ten a day for ten years
constexpr int kLogbookRows = 28000;

// Ten years of expense vouchers (and a logbook beside them) unless the book
// already has vouchers.
void addTenYearsOfVouchers()
{
    ensureExpenseTables();
    QSqlDatabase db = QSqlDatabase::database();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM office_expenditures")) && q.next() && q.value(0).toInt() > 0)
        return;
    static const QStringList heads = {"Office Rent", "Electricity / Utility Bill", "Salary / Staff Incentive",
                                      "Marketing & Ads Manager", "Printing, Stationeries & Hoodies",
                                      "Pantry / Chai-Nashta Expenses", "Travel & Logistics Transport",
                                      "Miscellaneous / Others"};
    const QDate first(2016, 4, 1);
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO office_expenditures (voucher_no, date, category, expense_name, "
                             "payment_source, remarks, amount) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kVouchers; ++i) {
        const QDate date = first.addDays(qint64(i) * 3650 / kVouchers);
        q.addBindValue(QStringLiteral("EXP-%1-%2").arg(date.year()).arg(i, 4, 10, QLatin1Char('0')));
        q.addBindValue(date.toString(QStringLiteral("yyyy-MM-dd")));
        q.addBindValue(heads.at(i % heads.size()));
        q.addBindValue(QStringLiteral("Payee %1").arg(i % 150));
        q.addBindValue(i % 2 ? QStringLiteral("Cash Drawer Account") : QStringLiteral("Bank / UPI / Corporate Card"));
        q.addBindValue(i % 3 ? QString() : QStringLiteral("Bill %1").arg(i));
        q.addBindValue(50.0 + (i % 900));
        q.exec();
    }
    QSqlQuery log(db);
    log.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS business_payments_out (id INTEGER PRIMARY KEY "
                            "AUTOINCREMENT, category TEXT, party_or_head TEXT, amount REAL, payment_mode TEXT, "
                            "payment_date TEXT, remarks TEXT)"));
    log.prepare(QStringLiteral("INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                               "payment_date, remarks) VALUES (?, 'Head', 100, 'Cash', ?, '')"));
    static const QStringList categories = {"Payment to Supplier (Outward)", "Receipt from Customer (Inward)",
                                           "Office Expense (Outward)", "General Business Expense"};
    for (int i = 0; i < kLogbookRows; ++i) {
        log.addBindValue(categories.at(i % categories.size()));
        log.addBindValue(first.addDays(qint64(i) * 3650 / kLogbookRows).toString(QStringLiteral("yyyy-MM-dd")));
        log.exec();
    }
    db.commit();
}

qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    return timer.elapsed();
}

} // namespace

static BenchRegistrar expenseRegisterCase(QStringLiteral("expense-register"), [] {
    addTenYearsOfVouchers();
    Clock::setNow(QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
    Expenditures page;
    page.resize(1400, 900);
    reportTiming(QStringLiteral("first show, 36,500 vouchers"), timed([&] { page.show(); }));
    auto *refresh = page.findChild<QPushButton *>(QStringLiteral("btnRefresh"));
    reportTiming(QStringLiteral("refresh"), timed([&] { refresh->click(); }));
    page.hide();
    reportTiming(QStringLiteral("later visit"), timed([&] { page.show(); }));
    Clock::reset();
});

static BenchRegistrar expenseAnalysisCase(QStringLiteral("expense-analysis"), [] {
    addTenYearsOfVouchers();
    Clock::setNow(QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
    ExpenseAnalysis page;
    page.resize(1400, 900);
    reportTiming(QStringLiteral("first show (March)"), timed([&] { page.show(); }));
    auto *run = page.findChild<QPushButton *>(QStringLiteral("btnRunAnalysis"));
    reportTiming(QStringLiteral("run analysis"), timed([&] { run->click(); }));
    auto *month = page.findChild<QComboBox *>(QStringLiteral("cmbMonth"));
    reportTiming(QStringLiteral("choose January"), timed([&] { month->setCurrentIndex(0); }));
    Clock::reset();
});
