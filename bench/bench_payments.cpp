#include "bench.h"
#include "tenyearbook.h"

#include "core/prompts.h"
#include "core/schema.h"
#include "payments/aginganalysis.h"
#include "payments/agingreport.h"
#include "payments/outstandingdues.h"
#include "payments/outstandingreport.h"
#include "payments/partyledger.h"
#include "payments/partyledgerstatement.h"
#include "payments/partyledgertablemodel.h"
#include "payments/paymentlogbook.h"
#include "payments/paymentrecord.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

// Closes every box with OK, as a person would after a posting.
class OkPrompts : public Prompts::Handler
{
public:
    int answer(const Prompts::Request &) override { return QMessageBox::Ok; }
    QString answerPath(const Prompts::Request &) override { return QString(); }
};

} // namespace

// The receipts and payments page on 28,000 logbook rows: show, Refresh, and a
// customer receipt posted through the page with the reload that follows.
static BenchRegistrar paymentRecordCase(QStringLiteral("receipts-payments"), [] {
    // What the page reads: the first page of the logbook and the cards.
    const double sql = timeMs([] {
        NewestFirstCursor cursor = paymentLogbookCursor();
        QList<LogbookRow> rows;
        QString error;
        readPaymentLogbookPage(&cursor, PaymentLogbookModel::kPageRows, &rows, &error);
        loadLogbookSummary();
    });
    BenchTable::pageRow(QStringLiteral("Receipts & payments"),
                        timePage([] { return new PaymentRecord; }, clickButton("btnRefresh")), sql);

    OkPrompts prompts;
    Prompts::setHandler(&prompts);
    {
        PaymentRecord page;
        page.show();
        page.findChild<QComboBox *>(QStringLiteral("cmbPaymentType"))->setCurrentIndex(1);
        QComboBox *parties = page.findChild<QComboBox *>(QStringLiteral("cmbPartyOrExpense"));
        // The first customer with a due, so the receipt is accepted.
        for (int i = 0; i < parties->count(); ++i) {
            if (parties->itemText(i).contains(QStringLiteral("(Due:"))) {
                parties->setCurrentIndex(i);
                break;
            }
        }
        page.findChild<QLineEdit *>(QStringLiteral("txtAmount"))->setText(QStringLiteral("1.00"));
        const QLabel *count = page.findChild<QLabel *>(QStringLiteral("lblTransactionCount"));
        const int before = count->text().toInt();
        const double ms = timeMs([&] { page.findChild<QPushButton *>(QStringLiteral("btnSavePayment"))->click(); });
        BenchTable::row(QStringLiteral("Receipts & payments"),
                        count->text().toInt() == before + 1 ? QStringLiteral("post a receipt and reload")
                                                            : QStringLiteral("post a receipt FAILED"),
                        ms);
    }
    Prompts::setHandler(nullptr);
});

namespace {

int busiestParty(const char *sql)
{
    QSqlQuery q(appDatabase());
    q.exec(QString::fromLatin1(sql));
    return q.next() ? q.value(0).toInt() : 1;
}

// The ten-year ledger of one party: built alone, then fetched on the page.
void timeLedger(const QString &who, LedgerParty party, int id)
{
    const QDate from = TenYearBook::firstDay();
    const QDate to = TenYearBook::lastDay();
    // What the page reads: the figures and the first page of rows.
    PartyLedger ledger;
    LedgerPageCursor cursor;
    const double buildMs = timeMs(
        [&] { ledger = openPartyLedger(party, id, from, to, PartyLedgerTableModel::kPageRows, &cursor); });
    BenchTable::row(QStringLiteral("Party ledger"),
                    QStringLiteral("%1, ten years, %2 rows: build").arg(who).arg(ledger.transactionCount()),
                    buildMs);

    PartyLedgerStatement page;
    page.show();
    QComboBox *combo = page.findChild<QComboBox *>(QStringLiteral("cmbParty"));
    const QString key = (party == LedgerParty::Customer ? QStringLiteral("cust_") : QStringLiteral("supp_"))
                        + QString::number(id);
    combo->setCurrentIndex(combo->findData(key));
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(from);
    page.findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(to);
    // The page laid out and painted as the user sees it before the click: its
    // first layout belongs to the show row, not to the fetch.
    QApplication::processEvents();
    const double pageMs =
        timeMs([&] { page.findChild<QPushButton *>(QStringLiteral("btnFetchLedger"))->click(); });
    BenchTable::row(QStringLiteral("Party ledger"), QStringLiteral("%1: Fetch Ledger on the page").arg(who), pageMs);
    // Leaving the page reads the rows not read yet: the ledger shown stays
    // the book as it was fetched.
    BenchTable::row(QStringLiteral("Party ledger"), QStringLiteral("%1: page left, the rest read").arg(who),
                    timeMs([&] { page.hide(); }));
}

} // namespace

// The party ledger page: shown with every party listed, and the ten-year
// ledger of the busiest customer and the busiest supplier.
static BenchRegistrar partyLedgerCase(QStringLiteral("party-ledger"), [] {
    BenchTable::pageRow(QStringLiteral("Party ledger"), timePage([] { return new PartyLedgerStatement; }));
    timeLedger(QStringLiteral("busiest customer"), LedgerParty::Customer,
               busiestParty("SELECT customer_id FROM sales_ledgers GROUP BY customer_id ORDER BY COUNT(*) DESC LIMIT 1"));
    timeLedger(QStringLiteral("busiest supplier"), LedgerParty::Supplier,
               busiestParty("SELECT supplier_id FROM purchase_ledgers GROUP BY supplier_id ORDER BY COUNT(*) DESC LIMIT 1"));

    // Far busier parties than the book's own: a fifth of every sale, receipt
    // and credit note on customer 1, a fifth of every bill, supplier payment
    // and debit note on supplier 1.
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("UPDATE sales_ledgers SET customer_id = 1 WHERE id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE payment_records SET customer_id = 1 WHERE customer_id IS NOT NULL AND id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE customer_credit_notes SET customer_id = 1 WHERE id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE purchase_ledgers SET supplier_id = 1 WHERE id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE payment_records SET party_id = 1 WHERE party_type = 'Supplier' AND id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE supplier_debit_notes SET supplier_id = 1 WHERE id % 5 = 1"));
    timeLedger(QStringLiteral("customer with a fifth of the book"), LedgerParty::Customer, 1);
    timeLedger(QStringLiteral("supplier with a fifth of the book"), LedgerParty::Supplier, 1);
});

// The outstanding report and the aging of receivables on the ten-year book:
// every customer and supplier with a due, and every credit sale and receipt
// of the customers with a due walked from the rows at each show.
static BenchRegistrar duesCase(QStringLiteral("outstanding-aging"), [] {
    // Dues on most parties, as a busy shop's books carry them.
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("UPDATE customers SET opening_balance = 1000 + id WHERE COALESCE(opening_balance, 0) <= 0"));
    q.exec(QStringLiteral("UPDATE suppliers SET opening_bal = 500 + id WHERE COALESCE(opening_bal, 0) <= 0"));
    // The page's own reads at a show: the counts, totals and first rows of each list.
    BenchTable::pageRow(QStringLiteral("Outstanding report"), timePage([] { return new OutstandingReport; }),
                        timeMs([] { loadOutstandingDuesFirstRows(256, 256); }));
    BenchTable::row(QStringLiteral("Outstanding report"), QStringLiteral("every due read whole (a sort the database cannot serve)"),
                    timeMs([] { loadOutstandingDues(); }));
    AgingReport report;
    const double sqlMs = timeMs([&] { report = loadAgingReport(TenYearBook::lastDay()); });
    BenchTable::pageRow(QStringLiteral("Aging analysis"),
                        timePage([] { return new AgingAnalysis; }, clickButton("btnRefresh")), sqlMs);
    BenchTable::row(QStringLiteral("Aging analysis"),
                    QStringLiteral("computation, %1 customers with a due").arg(report.customers.size()), sqlMs);
    // The whole register sorted by a header click, by the name and by amounts.
    {
        AgingAnalysis page;
        page.resize(1200, 800);
        page.show();
        QApplication::processEvents();
        auto *table = page.findChild<QTableView *>(QStringLiteral("tableAging"));
        const struct
        {
            int column;
            Qt::SortOrder order;
            const char *what;
        } sorts[] = {{0, Qt::AscendingOrder, "register sorted by name"},
                     {1, Qt::AscendingOrder, "then by the balance, smallest first"},
                     {5, Qt::DescendingOrder, "then by 90+ days, largest first"}};
        for (const auto &sort : sorts)
            BenchTable::row(QStringLiteral("Aging analysis"), QLatin1String(sort.what),
                            timeMs([&] { table->sortByColumn(sort.column, sort.order); }));
    }

    // A fifth of every sale and receipt moved to customer 1, as the all-pages
    // case has it: one customer's walk holds a fifth of the book.
    q.exec(QStringLiteral("UPDATE sales_ledgers SET customer_id = 1 WHERE id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE payment_records SET customer_id = 1 WHERE customer_id IS NOT NULL AND id % 5 = 1"));
    const double movedMs = timeMs([] { loadAgingReport(TenYearBook::lastDay()); });
    BenchTable::pageRow(QStringLiteral("Aging analysis"), QStringLiteral("a fifth of the book on one customer"),
                        timePage([] { return new AgingAnalysis; }, clickButton("btnRefresh")));
    BenchTable::row(QStringLiteral("Aging analysis"), QStringLiteral("computation, a fifth of the book on one customer"),
                    movedMs);
});

namespace {

// Every row of both dues lists read, then one line a list with the ids'
// order and every cell's look as checksums, and the cards, to compare builds.
void printDuesOrders(QWidget *page, const QString &what)
{
    QStringList cards;
    for (const char *label : {"lblTotalReceivables", "lblTotalPayables", "lblNetOutstanding", "lblCustomerCount",
                              "lblSupplierCount", "lblStatus"})
        cards << page->findChild<QLabel *>(QLatin1String(label))->text();
    for (const char *table : {"tableCustomers", "tableSuppliers"}) {
        QAbstractItemModel *model = page->findChild<QTableView *>(QLatin1String(table))->model();
        const ListDigest digest = readListDigest(model);
        std::printf("dues %s %s rows %d ids %s cells %s cards %s\n", table, qPrintable(what), digest.rows,
                    digest.ids.constData(), digest.cells.constData(),
                    QCryptographicHash::hash(cards.join('|').toUtf8(), QCryptographicHash::Sha1)
                        .toHex()
                        .left(12)
                        .constData());
    }
}

} // namespace

// The outstanding report's lists after a header click, with dues on most
// parties as the outstanding-aging case has them: timed from the first rows,
// from another column's order, and when shown again while sorted.
static BenchRegistrar duesHeaderClickCase(QStringLiteral("outstanding-header-click"), [] {
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("UPDATE customers SET opening_balance = 1000 + id WHERE COALESCE(opening_balance, 0) <= 0"));
    q.exec(QStringLiteral("UPDATE suppliers SET opening_bal = 500 + id WHERE COALESCE(opening_bal, 0) <= 0"));
    OutstandingReport page;
    page.resize(1180, 820);
    page.show();
    QApplication::processEvents();
    auto *customers = page.findChild<QTableView *>(QStringLiteral("tableCustomers"));
    auto *suppliers = page.findChild<QTableView *>(QStringLiteral("tableSuppliers"));
    // No party picked, as when the page is opened from the menu: a sort
    // keeps a picked party on its row, reading on until it is read.
    for (QTableView *view : {customers, suppliers})
        view->selectionModel()->clearCurrentIndex();
    BenchTable::row(QStringLiteral("Outstanding report"), QStringLiteral("customers sorted by name from the first rows"),
                    timeMs([customers] { customers->sortByColumn(1, Qt::AscendingOrder); }));
    BenchTable::row(QStringLiteral("Outstanding report"), QStringLiteral("then by due, smallest first"),
                    timeMs([customers] { customers->sortByColumn(3, Qt::AscendingOrder); }));
    BenchTable::row(QStringLiteral("Outstanding report"), QStringLiteral("suppliers sorted by id, last first"),
                    timeMs([suppliers] { suppliers->sortByColumn(0, Qt::DescendingOrder); }));
    BenchTable::row(QStringLiteral("Outstanding report"), QStringLiteral("later visit while sorted"),
                    timeMs([&page] {
                        page.hide();
                        page.show();
                        QApplication::processEvents();
                    }));
    // The top party picked, then a sort that puts it last: read on to it.
    customers->selectRow(0);
    BenchTable::row(QStringLiteral("Outstanding report"), QStringLiteral("top customer picked, then by due the other way (read on to it)"),
                    timeMs([customers] { customers->sortByColumn(3, Qt::DescendingOrder); }));
});

// The order of both dues lists after a click on every column either way,
// from the order read, from another column's order, and from a sort shown
// again after a hide; on the book's own dues and with dues on most parties,
// many alike.
static BenchRegistrar duesSortOrdersCase(QStringLiteral("outstanding-sort-orders"), [] {
    struct Start
    {
        int column; // -1: as read
        Qt::SortOrder order;
        bool showAgain;
    };
    const QList<Start> starts = {{-1, Qt::AscendingOrder, false}, {1, Qt::AscendingOrder, false},
                                 {3, Qt::DescendingOrder, false}, {2, Qt::DescendingOrder, false},
                                 {0, Qt::AscendingOrder, false},  {1, Qt::DescendingOrder, true},
                                 {3, Qt::AscendingOrder, true}};
    for (const char *dues : {"own", "alike"}) {
        if (QByteArray(dues) == "alike") {
            // Dues on most parties, a few hundred amounts over thousands;
            // names alike (in both letter cases), phones alike, some blank.
            QSqlQuery q(appDatabase());
            q.exec(QStringLiteral("UPDATE customers SET opening_balance = 100 + (id % 300) * 2.5 "
                                  "WHERE COALESCE(opening_balance, 0) <= 0"));
            q.exec(QStringLiteral("UPDATE suppliers SET opening_bal = 50 + (id % 40) WHERE COALESCE(opening_bal, 0) <= 0"));
            q.exec(QStringLiteral("UPDATE customers SET name = (CASE id % 3 WHEN 0 THEN 'kirana ' ELSE 'Kirana ' END) "
                                  "|| (id % 97), phone = (CASE WHEN id % 11 = 0 THEN NULL ELSE '98' || (id % 13) END)"));
            q.exec(QStringLiteral("UPDATE suppliers SET name = 'Mill ' || (id % 37), phone = "
                                  "(CASE WHEN id % 7 = 0 THEN ' ' ELSE '70' || (id % 5) END)"));
        }
        for (const Start &start : starts) {
            for (int column = 0; column < 4; ++column) {
                for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                    OutstandingReport page;
                    page.resize(1180, 820);
                    page.show();
                    QApplication::processEvents();
                    QList<QTableView *> views = {page.findChild<QTableView *>(QStringLiteral("tableCustomers")),
                                                 page.findChild<QTableView *>(QStringLiteral("tableSuppliers"))};
                    for (QTableView *view : views) {
                        if (start.column >= 0)
                            view->sortByColumn(start.column, start.order);
                    }
                    if (start.showAgain) {
                        page.hide();
                        page.show();
                        QApplication::processEvents();
                    }
                    for (QTableView *view : views)
                        view->sortByColumn(column, order);
                    printDuesOrders(&page, QStringLiteral("%1 from %2%3%4 by %5%6")
                                               .arg(QLatin1String(dues))
                                               .arg(start.column)
                                               .arg(QLatin1Char(start.order == Qt::AscendingOrder ? 'a' : 'd'))
                                               .arg(start.showAgain ? QStringLiteral("v") : QString())
                                               .arg(column)
                                               .arg(QLatin1Char(order == Qt::AscendingOrder ? 'a' : 'd')));
                }
            }
        }
    }
});
