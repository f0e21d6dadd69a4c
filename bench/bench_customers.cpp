#include "bench.h"
#include "tenyearbook.h"

#include "core/pagewidgets.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "customers/customeraccount.h"
#include "customers/customerreport.h"

#include <QDateEdit>
#include <QSqlQuery>
#include <QTabWidget>

#include <algorithm>
#include <memory>

namespace {

// The customers of the most sales, busiest first.
QList<int> busiestCustomers(int count)
{
    QSqlQuery q(appDatabase());
    QList<int> ids;
    if (!runQuery(q, QStringLiteral("SELECT customer_id FROM sales_ledgers WHERE customer_id IS NOT NULL "
                                    "GROUP BY customer_id ORDER BY COUNT(*) DESC LIMIT ?"),
                  {count}))
        return ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

int busiestCustomer()
{
    const QList<int> ids = busiestCustomers(1);
    return ids.isEmpty() ? 1 : ids.first();
}

qint64 salesOf(int customerId)
{
    QSqlQuery q(appDatabase());
    return runQuery(q, QStringLiteral("SELECT COUNT(*) FROM sales_ledgers WHERE customer_id = ?"), {customerId})
                   && q.next()
               ? q.value(0).toLongLong()
               : 0;
}

// The whole book of one customer: read, then shown on the page.
void timeAccount(const QString &who, int customerId)
{
    AccountPeriod period;
    period.customerId = customerId;
    period.from = TenYearBook::firstDay().toString(QStringLiteral("yyyy-MM-dd"));
    period.to = TenYearBook::lastDay().toString(QStringLiteral("yyyy-MM-dd"));
    // What the page reads: the cards, the counts, the product summary and
    // the first page of each list.
    std::unique_ptr<CustomerAccountPages> pages;
    const double readMs = timeMs([&] {
        pages = std::make_unique<CustomerAccountPages>(period);
        for (AccountTable t : {AccountTable::Sales, AccountTable::Payments, AccountTable::Ledger})
            pages->fetch(t, kSizedListRows);
    });
    BenchTable::row(QStringLiteral("Customer report"),
                    QStringLiteral("%1 (%2 sales), whole book read: %3 lines, %4 receipts, %5 ledger lines")
                        .arg(who)
                        .arg(salesOf(customerId))
                        .arg(pages->total(AccountTable::Sales))
                        .arg(pages->total(AccountTable::Payments))
                        .arg(pages->total(AccountTable::Ledger)),
                    readMs);
    pages.reset();
    // The whole account at once, as the documents' rows are read.
    BenchTable::row(QStringLiteral("Customer report"), who + QStringLiteral(", whole book read whole"),
                    timeMs([&] { loadCustomerAccount(period); }));

    CustomerReport page;
    page.resize(1400, 900);
    page.show();
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(TenYearBook::firstDay());
    page.findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(TenYearBook::lastDay());
    BenchTable::row(QStringLiteral("Customer report"), who + QStringLiteral(", whole book picked and shown"),
                    timeMs([&] { page.selectCustomerById(customerId); }));

    // The product summary's rows are read when its tab is first shown.
    auto *tabs = page.findChild<QTabWidget *>();
    BenchTable::row(QStringLiteral("Customer report"), who + QStringLiteral(", whole book's product summary shown"),
                    timeMs([&] { tabs->setCurrentIndex(tabs->count() - 1); }));
    tabs->setCurrentIndex(0);

    // The period changed and shown again: the last year, then every month
    // but the first and last of the book.
    const auto refresh = clickButton("btnRefresh");
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(TenYearBook::lastDay().addYears(-1).addDays(1));
    BenchTable::row(QStringLiteral("Customer report"), who + QStringLiteral(", last year refreshed"),
                    timeMs([&] { refresh(&page); }));
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(TenYearBook::firstDay().addDays(20));
    page.findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(TenYearBook::lastDay().addDays(-20));
    BenchTable::row(QStringLiteral("Customer report"),
                    who + QStringLiteral(", all but twenty days at each end refreshed"),
                    timeMs([&] { refresh(&page); }));
}

// Fetch after fetch on one page, as a shop looks through its customers: the
// mean and the slowest of the busiest customers' whole books.
void timeFetches(int customers)
{
    CustomerReport page;
    page.resize(1400, 900);
    page.show();
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(TenYearBook::firstDay());
    page.findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(TenYearBook::lastDay());
    const QList<int> ids = busiestCustomers(customers);
    // The page's first fetch makes its statements ready.
    page.selectCustomerById(ids.value(ids.size() - 1, 1));
    double total = 0;
    double slowest = 0;
    for (int id : ids) {
        const double ms = timeMs([&] { page.selectCustomerById(id); });
        total += ms;
        slowest = std::max(slowest, ms);
    }
    const QString what = QStringLiteral("%1 busiest customers picked one after another, whole book").arg(ids.size());
    BenchTable::row(QStringLiteral("Customer report"), what + QStringLiteral(": mean fetch"),
                    ids.isEmpty() ? -1 : total / ids.size());
    BenchTable::row(QStringLiteral("Customer report"), what + QStringLiteral(": slowest fetch"), slowest);
}

} // namespace

static BenchRegistrar customerReportCase(QStringLiteral("customer-report"), [] {
    BenchTable::pageRow(QStringLiteral("Customer report"),
                        timePage([] { return new CustomerReport; }, clickButton("btnRefresh")));
    timeAccount(QStringLiteral("busiest customer"), busiestCustomer());
    timeFetches(200);

    // A far busier customer than the book's own, holding a fifth of all
    // sales: every fifth sale and every fifth receipt moved to customer 1.
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("UPDATE sales_ledgers SET customer_id = 1 WHERE id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE payment_records SET customer_id = 1 WHERE customer_id IS NOT NULL AND id % 5 = 1"));
    timeAccount(QStringLiteral("customer with a fifth of the book"), 1);
});
