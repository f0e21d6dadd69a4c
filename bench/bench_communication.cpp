/*
 * Times the communication centre as a whole, its search box, and then picking and leaving one
 * customer. timeCustomer measures a customer first through the loading functions without widgets,
 * then on a page of its own, so the widgets' share can be told apart. It runs for the customer
 * with the most sales and again for customer 1 once sales and receipts have been moved there; the
 * move comes last because it can change which customer is busiest.
 */
#include "bench.h"
#include "tenyearbook.h"

#include "core/pagewidgets.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "customers/communicationcenter.h"
#include "customers/customercommunication.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QApplication>
#include <QTableView>
#include <QTimer>

namespace {

// A book without sales gives customer 1.
int busiestCustomer()
{
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("SELECT customer_id FROM sales_ledgers GROUP BY customer_id "
                          "ORDER BY COUNT(*) DESC LIMIT 1"));
    return q.next() ? q.value(0).toInt() : 1;
}

// Serves only the label of the timed rows; a failed query shows as 0 sales and does not stop the
// run.
qint64 salesOf(int customerId)
{
    QSqlQuery q(appDatabase());
    return runQuery(q, QStringLiteral("SELECT COUNT(*) FROM sales_ledgers WHERE customer_id = ?"), {customerId})
                   && q.next()
               ? q.value(0).toLongLong()
               : 0;
}

// The customer's row, with the rows before it read as a scroll would.
int rowOf(QTableView *table, int customerId)
{
    QAbstractItemModel *model = table->model();
    // Going on while the model can fetch more takes the loop past the rows loaded so far: with 100
    // loaded, row 100 equals rowCount and triggers a fetch before it is compared.
    for (int row = 0; row < model->rowCount() || model->canFetchMore(QModelIndex()); ++row) {
        if (row == model->rowCount())
            model->fetchMore(QModelIndex());
        // Checked again because a fetch may add no rows.
        if (row < model->rowCount() && model->index(row, 0).data().toString() == QString::number(customerId))
            return row;
    }
    return -1;
}

// One customer's figures, histories and message without widgets, then the
// same customer selected on the page.
void timeCustomer(const QString &who, int customerId)
{
    const QString what = QStringLiteral("%1 (%2 sales)").arg(who).arg(salesOf(customerId));
    int rows = 0;
    // Timed into a variable first because the label below needs rows, which this work sets; within
    // one call the order of evaluating arguments is not fixed.
    const double readMs = timeMs([&] {
        CustomerMessage m;
        m.name = who;
        m.figures = loadCustomerFigures(customerId);
        m.invoices = loadInvoiceHistory(customerId);
        m.payments = loadPaymentHistory(customerId);
        m.company = greetingCompanyName();
        rows = int(m.invoices.size() + m.payments.size());
        composeCustomerMessage(m);
    });
    BenchTable::row(QStringLiteral("Communication centre"),
                    what + QStringLiteral(": figures, histories (%1 rows) and message").arg(rows), readMs);
    // The same read a step at a time: where its time goes.
    {
        CustomerMessage m;
        m.name = who;
        m.company = greetingCompanyName();
        BenchTable::row(QStringLiteral("Communication centre"), what + QStringLiteral(": figures alone"),
                        timeMs([&] { m.figures = loadCustomerFigures(customerId); }));
        BenchTable::row(QStringLiteral("Communication centre"), what + QStringLiteral(": sales history alone"),
                        timeMs([&] { m.invoices = loadInvoiceHistory(customerId); }));
        BenchTable::row(QStringLiteral("Communication centre"), what + QStringLiteral(": payment history alone"),
                        timeMs([&] { m.payments = loadPaymentHistory(customerId); }));
        // Composes from the figures and histories the three steps above left in m, so it has to
        // come after them.
        BenchTable::row(QStringLiteral("Communication centre"), what + QStringLiteral(": message alone"),
                        timeMs([&] { composeCustomerMessage(m); }));
    }

    CommunicationCenter page;
    page.resize(1400, 900);
    page.show();
    auto *table = page.findChild<QTableView *>(QStringLiteral("customerTable"));
    // Found before the timing starts, so fetching rows down to the customer is not counted in the
    // selection.
    const int row = rowOf(table, customerId);
    BenchTable::row(QStringLiteral("Communication centre"), what + QStringLiteral(": selected on the page"),
                    timeMs([&] { table->selectRow(row); }));
    // A long message reaches the preview in parts after the page has answered.
    auto *previewTimer = page.findChild<QTimer *>(QStringLiteral("previewTimer"));
    // Selecting a row that is already selected changes nothing, so the selection is cleared and
    // pending events handled before the next timed pick.
    table->clearSelection();
    QApplication::processEvents();
    BenchTable::row(QStringLiteral("Communication centre"),
                    what + QStringLiteral(": selected, until the whole message is in the preview"), timeMs([&] {
                        table->selectRow(row);
                        // The timer can fire only while events are processed; if the page has no
                        // such timer the wait ends at once.
                        while (previewTimer && previewTimer->isActive())
                            QApplication::processEvents();
                    }));
    // Leaving lets the customer's rows and message go: once with the whole
    // message in the preview, once right after the pick with its first part.
    BenchTable::row(QStringLiteral("Communication centre"),
                    what + QStringLiteral(": left with the whole message in the preview"),
                    timeMs([&] { page.hide(); }));
    page.show();
    QApplication::processEvents();
    // Looked up afresh so the pick does not rely on the rows loaded before the hide. No events are
    // processed between this pick and the next hide, so the preview timer cannot add further
    // parts.
    table->selectRow(rowOf(table, customerId));
    BenchTable::row(QStringLiteral("Communication centre"), what + QStringLiteral(": left right after the pick"),
                    timeMs([&] { page.hide(); }));
}

} // namespace

static BenchRegistrar communicationCentreCase(QStringLiteral("communication-centre"), [] {
    BenchTable::pageRow(QStringLiteral("Communication centre"),
                        timePage([] { return new CommunicationCenter; }, clickButton("btnRefresh")),
                        timeSql(customerDirectoryPageStatement(), {kSizedListRows, 0}));
    {
        CommunicationCenter page;
        page.resize(1400, 900);
        page.show();
        auto *search = page.findChild<QLineEdit *>(QStringLiteral("searchCustomer"));
        BenchTable::row(QStringLiteral("Communication centre"), QStringLiteral("search: first keystroke"),
                        timeMs([&] { search->setText(QStringLiteral("1")); }));
        BenchTable::row(QStringLiteral("Communication centre"), QStringLiteral("search: second keystroke"),
                        timeMs([&] { search->setText(QStringLiteral("12")); }));
        BenchTable::row(QStringLiteral("Communication centre"), QStringLiteral("search cleared (all rows)"),
                        timeMs([&] { search->clear(); }));
    }
    timeCustomer(QStringLiteral("busiest customer"), busiestCustomer());

    // A far busier customer than the book's own, holding a fifth of all
    // sales: every fifth sale and every fifth receipt moved to customer 1.
    QSqlQuery q(appDatabase());
    // Takes ids 1, 6, 11 and so on; customer 1 also keeps the sales it already had, so its share
    // can exceed a fifth.
    q.exec(QStringLiteral("UPDATE sales_ledgers SET customer_id = 1 WHERE id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE payment_records SET customer_id = 1 WHERE customer_id IS NOT NULL AND id % 5 = 1"));
    timeCustomer(QStringLiteral("customer with a fifth of the book"), 1);
});
