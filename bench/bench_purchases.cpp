/*
 * Times the purchase side of the program on the ten-year book: the register, the supplier log and
 * passbook, the posting of a bill and the bill page with its pickers. Where a page has a loader of
 * its own, that loader is timed bare first and its time passed along with the page's, so both
 * stand in one row. The cases work on the application database, and the posting case adds a bill
 * to it.
 */
#include "bench.h"
#include "tenyearbook.h"

#include "app/startup.h"
#include "books/paymentmethods.h"
#include "core/schema.h"
#include "purchases/purchaseentry.h"
#include "purchases/purchaseposting.h"
#include "purchases/purchaseregister.h"
#include "purchases/purchasereport.h"
#include "purchases/supplierledger.h"
#include "purchases/supplierpurchaselog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QSqlQuery>

namespace {

// The period starts in the month of the book's last day, not of today's date, so the register has
// the same rows whenever the bench runs.
QDate monthStart()
{
    const QDate last = TenYearBook::lastDay();
    return QDate(last.year(), last.month(), 1);
}

} // namespace

// The purchase register of this month on a book whose purchase lines were
// written before their index existed, as start-up then leaves it.
static BenchRegistrar purchaseRegisterCase(QStringLiteral("purchase-register"), [] {
    // The index has to be dropped before the two create calls, since they stand for the start-up
    // that meets a book without it. Everything timed below then reads the book as they leave it.
    QSqlDatabase db = appDatabase();
    QSqlQuery(db).exec(QStringLiteral("DROP INDEX IF EXISTS idx_purchase_items_history_invoice_no"));
    createCoreTables(db);
    createCoreIndexes(db);

    const double sql = timeMs([] { loadPurchaseRegister(monthStart(), TenYearBook::lastDay(), 0); });
    BenchTable::pageRow(QStringLiteral("Purchase register (this month)"),
                        timePage([] { return new PurchaseReport; }, clickButton("btnFetchReport")), sql);

    RunningProgram program;
    BenchTable::row(QStringLiteral("Purchase register (this month)"),
                    QStringLiteral("first show in the running program"),
                    program.visit(program.page<PurchaseReport>()), sql);
});

static BenchRegistrar supplierLogCase(QStringLiteral("supplier-log"), [] {
    // What a show reads: the year's totals and its first page of suppliers.
    const double sql = timeMs([] {
        loadSupplierPurchaseLog(QDate(2025, 4, 1), TenYearBook::lastDay(), kSupplierLogPageRows);
    });
    BenchTable::pageRow(QStringLiteral("Supplier purchase log"), timePage([] { return new SupplierPurchaseLog; }),
                        sql);
    BenchTable::row(QStringLiteral("Supplier passbook"), QStringLiteral("one supplier's entries"),
                    timeMs([] { supplierPassbookEntries(7); }));
});

static BenchRegistrar purchasePostingCase(QStringLiteral("purchase-posting"), [] {
    BenchTable::row(QStringLiteral("Purchase entry"), QStringLiteral("next voucher number"),
                    timeMs([] { nextPurchaseVoucherNumber(); }));
    // Supplier 7 buys twenty different products on credit. Each line is 10 units at 50.0, which
    // gives its amount of 500.0, and line i names product id i + 1: the first is id 1, Rice Item
    // 00001.
    PurchaseBill bill{QString(), 7, TenYearBook::lastDay(), kPaymentCredit, {}};
    for (int i = 0; i < 20; ++i)
        bill.lines.append({1 + i, QStringLiteral("Rice Item %1").arg(i + 1, 5, 10, QLatin1Char('0')),
                           QStringLiteral("1006"), 10, 50.0, 500.0, 12.0, QStringLiteral("Exclusive")});
    PurchasePostingResult posted;
    const double ms = timeMs([&] { posted = postPurchase(bill); });
    BenchTable::row(QStringLiteral("Purchase entry"),
                    posted.ok() ? QStringLiteral("post a 20-line bill")
                                : QStringLiteral("post a bill FAILED: ") + posted.text,
                    ms);
});

// The purchase bill page with every supplier and product of the book to
// pick: the show, then the pickers' lists read when the user first reaches
// for them.
static BenchRegistrar purchaseEntryCase(QStringLiteral("purchase-entry"), [] {
    BenchTable::pageRow(QStringLiteral("Purchase entry"), timePage([] { return new PurchaseEntry; }));
    // A second page, apart from the one timed above, so that its pickers have not yet been
    // reached. The pending events are handled before the clock starts, which keeps the work of
    // showing out of the picker times.
    PurchaseEntry page;
    page.resize(1400, 900);
    page.show();
    QCoreApplication::processEvents();
    const std::pair<const char *, QString> pickers[] = {{"cmbSupplier", QStringLiteral("supplier")},
                                                         {"cmbProduct", QStringLiteral("product")}};
    for (const auto &[name, what] : pickers) {
        auto *picker = page.findChild<QComboBox *>(QLatin1String(name));
        const double ms = timeMs([picker] {
            QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
            // sendEvent delivers the event before it returns, so what the picker does on gaining
            // focus falls inside the timed call. A posted event would be handled after it.
            QCoreApplication::sendEvent(picker, &focus);
        });
        BenchTable::row(QStringLiteral("Purchase entry"),
                        QStringLiteral("%1 picker reached: its whole list read").arg(what), ms);
    }
});
