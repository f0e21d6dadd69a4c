#include "bench.h"
#include "tenyearbook.h"

#include "core/pagewidgets.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "customers/customeraccount.h"
#include "customers/customerreport.h"

#include <QDateEdit>
#include <QSqlQuery>

#include <memory>

namespace {

int busiestCustomer()
{
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("SELECT customer_id FROM sales_ledgers GROUP BY customer_id "
                          "ORDER BY COUNT(*) DESC LIMIT 1"));
    return q.next() ? q.value(0).toInt() : 1;
}

qint64 salesOf(int customerId)
{
    QSqlQuery q(appDatabase());
    return runQuery(q, QStringLiteral("SELECT COUNT(*) FROM sales_ledgers WHERE customer_id = ?"), {customerId})
                   && q.next()
               ? q.value(0).toLongLong()
               : 0;
}

// The whole ten years of one customer: read, then shown on the page.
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
                    QStringLiteral("%1 (%2 sales), ten years read: %3 lines, %4 receipts, %5 ledger lines")
                        .arg(who)
                        .arg(salesOf(customerId))
                        .arg(pages->total(AccountTable::Sales))
                        .arg(pages->total(AccountTable::Payments))
                        .arg(pages->total(AccountTable::Ledger)),
                    readMs);
    pages.reset();
    // The whole account at once, as the documents' rows are read.
    BenchTable::row(QStringLiteral("Customer report"), who + QStringLiteral(", ten years read whole"),
                    timeMs([&] { loadCustomerAccount(period); }));

    CustomerReport page;
    page.resize(1400, 900);
    page.show();
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(TenYearBook::firstDay());
    page.findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(TenYearBook::lastDay());
    BenchTable::row(QStringLiteral("Customer report"), who + QStringLiteral(", ten years picked and shown"),
                    timeMs([&] { page.selectCustomerById(customerId); }));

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

} // namespace

static BenchRegistrar customerReportCase(QStringLiteral("customer-report"), [] {
    BenchTable::pageRow(QStringLiteral("Customer report"),
                        timePage([] { return new CustomerReport; }, clickButton("btnRefresh")));
    timeAccount(QStringLiteral("busiest customer"), busiestCustomer());

    // A far busier customer than the book's own: every fifth sale and every
    // fifth receipt moved to customer 1.
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("UPDATE sales_ledgers SET customer_id = 1 WHERE id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE payment_records SET customer_id = 1 WHERE customer_id IS NOT NULL AND id % 5 = 1"));
    timeAccount(QStringLiteral("customer with a fifth of the book"), 1);
});
