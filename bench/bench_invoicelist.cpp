/*
 * Fills a book with customers and sales, then times the invoice list over it: its first show, a
 * refresh and a run of long jumps. The rows go straight into the tables through SQL, so no posting
 * code takes part. The fill must come before the page is shown, because the show is what loads the
 * register.
 */
#include "bench.h"

#include "sales/invoicelist.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

namespace {

// Ten years of a busy shop: 100,000 sales of 2,000 customers, one item line each.
void fillSales(int sales)
{
    QSqlDatabase db = QSqlDatabase::database();
    QSqlQuery q(db);
    // One transaction holds all the inserts; without it SQLite would commit each row by itself,
    // and the fill would take far longer.
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO customers (name, customer_type, phone, opening_balance) "
                             "VALUES (?, 'B2C', ?, 0)"));
    for (int c = 1; c <= 2000; ++c) {
        q.addBindValue(QStringLiteral("Customer %1").arg(c));
        q.addBindValue(QStringLiteral("98%1").arg(c, 8, 10, QLatin1Char('0')));
        q.exec();
    }
    QSqlQuery ledger(db);
    ledger.prepare(QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, "
                                  "date, payment_method) VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery item(db);
    item.prepare(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                "category, hsn, qty, rate, total_amount) VALUES (?, ?, 'General', "
                                "'3401', ?, ?, ?)"));
    const QDate first(2016, 4, 1);
    for (int i = 1; i <= sales; ++i) {
        // Every fifth sale is a MEMO, and the year moves on with each tenth of the sales: of
        // 100,000, sale 10,000 becomes MEMO-2017-10000.
        const QString number = QStringLiteral("%1-%2-%3")
                                   .arg(i % 5 == 0 ? QStringLiteral("MEMO") : QStringLiteral("INV"))
                                   .arg(2016 + i * 10 / sales)
                                   .arg(i, 4, 10, QLatin1Char('0'));
        const int qty = 1 + i % 7;
        const double rate = 10.0 + (i % 300);
        ledger.addBindValue(number);
        // Every eleventh sale carries customer id 0. The others count on the customers above
        // having ids 1 to 2000: sale 1999 goes to 2000, sale 2000 to 1.
        ledger.addBindValue(i % 11 == 0 ? 0 : 1 + i % 2000);
        ledger.addBindValue(qty * rate);
        // The product is an int: 100,000 sales reach 365,000,000, but more than 588,351 would
        // overflow it.
        ledger.addBindValue(first.addDays(i * 3650 / sales).toString(QStringLiteral("yyyy-MM-dd")));
        ledger.addBindValue(i % 3 == 0 ? QStringLiteral("Credit (Udhaar)") : QStringLiteral("Cash"));
        ledger.exec();
        item.addBindValue(number);
        item.addBindValue(QStringLiteral("Product %1").arg(i % 400));
        item.addBindValue(qty);
        item.addBindValue(rate);
        item.addBindValue(qty * rate);
        item.exec();
    }
    db.commit();
}

} // namespace

static BenchRegistrar invoiceListCase(QStringLiteral("invoice-list"), [] {
    fillSales(100000);

    InvoiceList page;
    page.resize(1400, 900);
    QElapsedTimer timer;
    timer.start();
    page.show(); // the show loads the register
    // The events queued by the show are handled before the clock is read, so their work is in the
    // figure.
    QApplication::processEvents();
    reportTiming(QStringLiteral("register of 100,000 sales shown"), timer.elapsed());

    auto *view = page.findChild<QTableView *>(QStringLiteral("tableWidget"));
    timer.restart();
    page.findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    QApplication::processEvents();
    reportTiming(QStringLiteral("refresh of 100,000 sales"), timer.elapsed());

    timer.restart();
    for (int step = 0; step < 50; ++step) {
        view->scrollTo(view->model()->index(step * 2000, 0));
        // repaint() draws at once; update() would let the 50 jumps merge into fewer paintings.
        view->viewport()->repaint();
    }
    reportTiming(QStringLiteral("50 jumps through the register, each repainted"), timer.elapsed());
});
