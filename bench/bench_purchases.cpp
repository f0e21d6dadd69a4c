#include "bench.h"

#include "core/clock.h"
#include "masters/producttables.h"
#include "purchases/purchaseposting.h"
#include "purchases/purchaseregister.h"
#include "purchases/supplierledger.h"
#include "purchases/purchasereport.h"
#include "purchases/supplierpurchaselog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>

namespace {

const int kSuppliers = 300;
const int kBills = 20000;
const int kLinesPerBill = 5;
const int kPayments = 100000;
const QDate kYearStart(2025, 4, 1);

// A busy shop's year: 300 suppliers (a third in another state), 20,000
// bills of five lines each, and supplier payments.
void fillBook(int payments)
{
    QSqlDatabase db = QSqlDatabase::database();
    ensurePurchaseTables();
    ensureGstProductTable();
    db.transaction();
    QSqlQuery q(db);
    q.exec("CREATE TABLE IF NOT EXISTS company_profile (id INTEGER PRIMARY KEY AUTOINCREMENT, company_name TEXT, "
           "owner_name TEXT, gstin TEXT, phone TEXT, email TEXT, address TEXT, business_type TEXT, "
           "tax_system TEXT, currency_symbol TEXT)");
    q.exec("INSERT INTO company_profile (id, company_name, gstin) VALUES (1, 'Bench Traders', '21AAAAA0000A1Z5')");
    q.prepare("INSERT INTO suppliers (name, gstin, opening_bal) VALUES (?, ?, 0)");
    for (int s = 1; s <= kSuppliers; ++s) {
        q.addBindValue(QStringLiteral("Supplier %1").arg(s, 3, 10, QLatin1Char('0')));
        q.addBindValue(s % 3 == 0 ? QStringLiteral("27BBBBB%1B1Z5").arg(s, 4, 10, QLatin1Char('0'))
                                  : QStringLiteral("21BBBBB%1B1Z5").arg(s, 4, 10, QLatin1Char('0')));
        q.exec();
    }
    QSqlQuery bill(db);
    bill.prepare("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                 "date, payment_method) VALUES (?, ?, ?, ?, 0, ?, ?)");
    QSqlQuery line(db);
    line.prepare("INSERT INTO purchase_items_history (invoice_no, product_id, product_name, hsn, qty, rate, "
                 "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) VALUES (?, 1, ?, '1006', 2, 50, "
                 "100, 100, 18, 18, 'Exclusive')");
    for (int b = 1; b <= kBills; ++b) {
        const QString number = QStringLiteral("M%1").arg(b, 3, 10, QLatin1Char('0'));
        const bool credit = b % 2 == 0;
        bill.addBindValue(number);
        bill.addBindValue(1 + b % kSuppliers);
        bill.addBindValue(590.0);
        bill.addBindValue(credit ? 0.0 : 590.0);
        bill.addBindValue(kYearStart.addDays(b % 365).toString("yyyy-MM-dd"));
        bill.addBindValue(credit ? QStringLiteral("Credit (Udhaar)") : QStringLiteral("Cash"));
        bill.exec();
        for (int l = 0; l < kLinesPerBill; ++l) {
            line.addBindValue(number);
            line.addBindValue(QStringLiteral("Product %1").arg(l));
            line.exec();
        }
    }
    QSqlQuery pay(db);
    pay.prepare("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
                "VALUES (?, ?, 'Supplier', 25, 'Cash', 'Paid to Supplier')");
    for (int p = 0; p < payments; ++p) {
        pay.addBindValue(kYearStart.addDays(p % 365).toString("yyyy-MM-dd"));
        pay.addBindValue(1 + p % kSuppliers);
        pay.exec();
    }
    db.commit();
    Clock::setNow(QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
}

} // namespace

static BenchRegistrar purchaseRegisterCase(QStringLiteral("purchase-register"), [] {
    fillBook(0);
    QElapsedTimer timer;
    timer.start();
    const PurchaseRegister reg = loadPurchaseRegister(kYearStart, QDate(2026, 3, 31), 0);
    reportTiming(QStringLiteral("register query, %1 bills / %2 lines").arg(reg.rows.size()).arg(kBills * kLinesPerBill),
                 timer.elapsed());

    {
        PurchaseReport page;
        page.findChild<QDateEdit *>("dateFrom")->setDate(kYearStart);
        timer.restart();
        page.show(); // first show loads the supplier list and the register
        QApplication::processEvents();
        reportTiming(QStringLiteral("register page first show, %1 rows")
                         .arg(page.findChild<QTableWidget *>("tableReport")->rowCount()),
                     timer.elapsed());
        timer.restart();
        page.findChild<QPushButton *>("btnFetchReport")->click();
        QApplication::processEvents();
        reportTiming(QStringLiteral("register Generate Report"), timer.elapsed());
    }

    timer.restart();
    const QString next = nextPurchaseVoucherNumber();
    reportTiming(QStringLiteral("next voucher number (%1)").arg(next), timer.elapsed());
    timer.restart();
    PurchaseBill billToPost{QString(), 7, QDate(2026, 3, 31), QStringLiteral("Credit (Udhaar)"), {}};
    ensureGstProductTable();
    QSqlQuery(QSqlDatabase::database())
        .exec("INSERT INTO product_master (product_code, product_name, gst_rate, tax_type) "
              "VALUES ('ITM-1001', 'Rice', 12, 'Exclusive')");
    for (int i = 0; i < 20; ++i)
        billToPost.lines.append({1, QStringLiteral("Rice"), QStringLiteral("1006"), 10, 50.0, 500.0, 12.0,
                                 QStringLiteral("Exclusive")});
    timer.restart();
    const PurchasePostingResult posted = postPurchase(billToPost);
    reportTiming(QStringLiteral("post a 20-line bill on the full book (%1)").arg(posted.ok() ? posted.invoiceNo
                                                                                            : posted.text),
                 timer.elapsed());
});

static BenchRegistrar supplierLogCase(QStringLiteral("supplier-log"), [] {
    fillBook(kPayments);
    QElapsedTimer timer;
    timer.start();
    const SupplierLog log = loadSupplierPurchaseLog(kYearStart, QDate(2026, 3, 31));
    reportTiming(QStringLiteral("log query, %1 suppliers / %2 payments").arg(log.rows.size()).arg(kPayments),
                 timer.elapsed());
    {
        SupplierPurchaseLog page;
        timer.restart();
        page.show();
        QApplication::processEvents();
        reportTiming(QStringLiteral("log page show, %1 rows")
                         .arg(page.findChild<QTableWidget *>("tableSupplierLogs")->rowCount()),
                     timer.elapsed());
    }
    timer.restart();
    const QList<PassbookEntry> entries = supplierPassbookEntries(7);
    reportTiming(QStringLiteral("passbook of one supplier, %1 lines").arg(entries.size()), timer.elapsed());
});
