#include "books/money.h"
#include "support/storedvalues.h"
#include "core/clock.h"
#include "gst/gstr3bcomputation.h"
#include "purchasefixture.h"
#include "purchases/debitnoteposting.h"
#include "purchases/purchaseregister.h"
#include "purchases/purchasereport.h"
#include "purchases/supplierledger.h"
#include "purchases/supplierpurchaselog.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// One table of stored amounts, each read into paise by the one rule, put in
// a supplier's bills, their lines, payments and debit notes, and read
// through the purchase register and its bill details, the supplier purchase
// log and passbook, the debit note's bill amount and GSTR-3B's credit: every
// figure is the paisa sum of the rows, an odd row counting 0.
class StoredPurchaseAmountsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void purchaseRegister_data() { storedAmounts(); }
    void purchaseRegister();
    void billDetails_data() { storedAmounts(); }
    void billDetails();
    void supplierLog_data() { storedAmounts(); }
    void supplierLog();
    void supplierPassbook_data() { storedAmounts(); }
    void supplierPassbook();
    void debitNoteBillAmount_data() { storedAmounts(); }
    void debitNoteBillAmount();
    void gstr3bCredit_data() { storedAmounts(); }
    void gstr3bCredit();
    void gstr3bCreditOfPurchaseEntries_data() { storedAmounts(); }
    void gstr3bCreditOfPurchaseEntries();

private:
    static void storedAmounts();
    // The book below with stored in every odd place; the supplier's id.
    int book(const QVariant &stored);
    void showReport();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<PurchaseReport> m_report;
};

namespace {

const QDate kToday(2026, 2, 28);

QStringList cellsOf(const QTableWidget *table, int r)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}

// The CGST of a GST in paise: the half, its odd paisa away from zero.
qint64 cgstOf(qint64 gst)
{
    return gst / 2 + gst % 2;
}

// A money cell of the passbook: the amount when above 0, else "-".
QString passbookCell(qint64 paise)
{
    return paise > 0 ? formatRupees(rupeesOf(paise)) : QStringLiteral("-");
}

void addStoredLine(const TestDatabase &db, const QString &bill, const QString &product, const QVariant &rate,
                   const QVariant &total, const QVariant &taxable, const QVariant &gst)
{
    QVERIFY(db.exec("INSERT INTO purchase_items_history (invoice_no, product_id, product_name, hsn, qty, rate, "
                    "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) "
                    "VALUES (?, 1, ?, '-', 1, ?, ?, ?, ?, 5, 'Exclusive')",
                    {bill, product, rate, total, taxable, gst}));
}

} // namespace

void StoredPurchaseAmountsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
    QVERIFY(ensurePurchaseTables());
    QVERIFY(ensureDebitNoteTable());
    setCompanyGstin(*m_db, QStringLiteral("27AAAAA0000A1Z5"));
}

void StoredPurchaseAmountsTest::cleanup()
{
    m_report.reset();
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

// Stored values as another program may leave them, and their paise.
void StoredPurchaseAmountsTest::storedAmounts()
{
    addStoredValueRows();
}

// Mumbai Wholesale, of the company's state, in February 2026:
// - M007 on the 2nd: 1,180.00 (a line of 1,000.00 + GST 180.00), of which
//   the stored amount was paid with the bill;
// - a payment of the stored amount on the 5th;
// - M009 on the 10th: a total and a discount of the stored amount, a line
//   of 100.00 + GST 50.00 and a line whose rate, total, taxable value and
//   GST are the stored amount;
// - a payment of 200.00 on the 12th;
// - a debit note against M009 on the 15th, its GST and total the stored
//   amount.
// Pune Traders, of the same state: P-1 of 500.00 on the 20th, unpaid.
int StoredPurchaseAmountsTest::book(const QVariant &stored)
{
    const int s = addSupplier(*m_db, QStringLiteral("Mumbai Wholesale"), QStringLiteral("27BBBBB1111B1Z5"));
    const char bill[] = "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                        "date, payment_method) VALUES (?, ?, ?, ?, ?, ?, ?)";
    m_db->exec(bill, {"M007", s, 1180.0, stored, 0.0, "2026-02-02", "Cash"});
    addStoredLine(*m_db, "M007", "Oil", 1180.0, 1180.0, 1000.0, 180.0);
    m_db->exec("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
               "VALUES ('2026-02-05', ?, 'Supplier', ?, 'Cash', 'Paid to Supplier')",
               {s, stored});
    m_db->exec(bill, {"M009", s, stored, 0.0, stored, "2026-02-10", "Credit (Udhaar)"});
    addStoredLine(*m_db, "M009", "Rice", 150.0, 150.0, 100.0, 50.0);
    addStoredLine(*m_db, "M009", "Odd", stored, stored, stored, stored);
    addSupplierPayment(*m_db, s, "2026-02-12", 200.0);
    m_db->exec("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, taxable_amount, gst_rate, "
               "gst_amount, total_amount, remarks) VALUES (?, 'M009', '2026-02-15', 0, 5, ?, ?, '')",
               {s, stored, stored});
    const int pune = addSupplier(*m_db, QStringLiteral("Pune Traders"), QStringLiteral("27CCCCC2222C1Z5"));
    addBill(*m_db, "P-1", pune, "2026-02-20", 500.0, 0.0, "Credit (Udhaar)");
    addLine(*m_db, "P-1", "Tea", 500.0, 500.0, 0.0, 0.0);
    return s;
}

void StoredPurchaseAmountsTest::showReport()
{
    m_report = std::make_unique<PurchaseReport>();
    m_report->findChild<QDateEdit *>("dateFrom")->setDate(QDate(2026, 2, 1));
    m_report->findChild<QDateEdit *>("dateTo")->setDate(kToday);
    m_report->show();
}

// Each bill's taxable value and GST are the paise of its lines, its total
// the paise of its own amount; the cards are the sums of the rows.
void StoredPurchaseAmountsTest::purchaseRegister()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    book(stored);
    const qint64 taxable = 10000 + paise;
    const qint64 gst = 5000 + paise;

    const PurchaseRegister reg = loadPurchaseRegister(QDate(2026, 2, 1), kToday, -1);
    QVERIFY(reg.ok);
    QCOMPARE(reg.rows.size(), 3);
    const PurchaseRegisterRow &m009 = reg.rows.at(1);
    QCOMPARE(m009.invoiceNo, QStringLiteral("M009"));
    QCOMPARE(toPaise(m009.taxable), taxable);
    QCOMPARE(toPaise(m009.gst), gst);
    QCOMPARE(toPaise(m009.cgst), cgstOf(gst));
    QCOMPARE(toPaise(m009.sgst), gst - cgstOf(gst));
    QCOMPARE(toPaise(m009.grandTotal), paise);
    QCOMPARE(toPaise(reg.taxable), 150000 + taxable);
    QCOMPARE(toPaise(reg.gst), 18000 + gst);
    QCOMPARE(toPaise(reg.cgst), 9000 + cgstOf(gst));
    QCOMPARE(toPaise(reg.grandTotal), 118000 + paise + 50000);

    showReport();
    auto *table = m_report->findChild<QTableWidget *>("tableReport");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(cellsOf(table, 1).mid(4),
             QStringList({paiseText(taxable), paiseText(cgstOf(gst)), paiseText(gst - cgstOf(gst)), "0.00",
                          paiseText(gst), paiseText(paise)}));
    QStringList cards;
    for (const char *name : {"txtTotalTaxable", "txtTotalCGST", "txtTotalSGST", "txtTotalIGST", "txtTotalTax",
                             "txtGrossGrand"})
        cards << m_report->findChild<QLabel *>(name)->text();
    QCOMPARE(cards, QStringList({paiseText(150000 + taxable), paiseText(9000 + cgstOf(gst)),
                                 paiseText(9000 + gst - cgstOf(gst)), "0.00", paiseText(18000 + gst),
                                 paiseText(168000 + paise)}));
}

// The details show each line's amounts as they count, and the items total
// their sum.
void StoredPurchaseAmountsTest::billDetails()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    book(stored);
    showReport();
    auto *table = m_report->findChild<QTableWidget *>("tableReport");
    table->selectRow(1);
    QStringList seen;
    m_prompts->dialogs << [&seen](QDialog *dialog) {
        auto *items = dialog->findChild<QTableWidget *>("tableBillItems");
        for (int r = 0; r < items->rowCount(); ++r)
            seen << cellsOf(items, r).join('|');
        seen << dialog->findChild<QLabel *>("lblItemsTotal")->text();
        return int(QDialog::Accepted);
    };
    m_report->findChild<QPushButton *>("btnViewDetails")->click();
    const QString x = paiseText(paise);
    QCOMPARE(seen, QStringList({"1|Rice|-|1|150.00|100.00|5.00%|50.00|Exclusive|150.00",
                                QStringLiteral("2|Odd|-|1|%1|%1|5.00%|%1|Exclusive|%1").arg(x),
                                QStringLiteral("Items Total: ₹ %1").arg(paiseText(15000 + paise))}));
}

// The log sums each supplier's bills, paid amounts, discounts and payments
// in paise; the outstanding is what they leave, not below 0.
void StoredPurchaseAmountsTest::supplierLog()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    book(stored);
    const qint64 purchases = 118000 + paise;
    const qint64 paid = 2 * paise + 20000;
    const qint64 outstanding = std::max<qint64>(purchases - paid - paise, 0);

    const SupplierLog log = loadSupplierPurchaseLog(QDate(2025, 4, 1), QDate(2026, 3, 31));
    QVERIFY(log.ok());
    QCOMPARE(log.rows.size(), 2);
    const SupplierLogRow &row = log.rows.at(0);
    QCOMPARE(row.name, QStringLiteral("Mumbai Wholesale"));
    QCOMPARE(toPaise(row.purchases), purchases);
    QCOMPARE(toPaise(row.paid), paid);
    QCOMPARE(toPaise(row.discount), paise);
    QCOMPARE(toPaise(row.outstanding), outstanding);
    QCOMPARE(toPaise(log.purchases), purchases + 50000);
    QCOMPARE(toPaise(log.paid), paid);
    QCOMPARE(toPaise(log.outstanding), std::max<qint64>(purchases + 50000 - paid - paise, 0));

    SupplierPurchaseLog page;
    page.show();
    const QAbstractItemModel *rows = page.findChild<QTableView *>("tableSupplierLogs")->model();
    QCOMPARE(rows->rowCount(), 2);
    QStringList cells;
    for (int c = 2; c < 6; ++c)
        cells << rows->index(0, c).data().toString();
    QCOMPARE(cells, QStringList({formatRupees(rupeesOf(purchases)), formatRupees(rupeesOf(paid)),
                                 formatRupees(rupeesOf(paise)), formatRupees(rupeesOf(outstanding))}));
    QCOMPARE(page.findChild<QLabel *>("lblPurchaseVolume")->text(), formatRupees(rupeesOf(purchases + 50000)));
    QCOMPARE(page.findChild<QLabel *>("lblPaidAmount")->text(), formatRupees(rupeesOf(paid)));
}

// Every passbook row shows what it counts, and the running balance moves by
// the amounts of the rows: an odd payment leaves it where it was.
void StoredPurchaseAmountsTest::supplierPassbook()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    book(stored);

    struct Row
    {
        QString date, particulars;
        qint64 debit, credit;
    };
    QList<Row> expected;
    if (paise > 0)
        expected << Row{"02/02/2026", "Instant Payment: M007", paise, 0};
    expected << Row{"02/02/2026", "Purchase Bill: M007", 0, 118000}
             << Row{"05/02/2026", "Payment (Cash) - Paid to Supplier", paise, 0}
             << Row{"10/02/2026", "Purchase Bill: M009", 0, paise}
             << Row{"12/02/2026", "Payment (Cash) - Paid to Supplier", 20000, 0};
    QList<QStringList> rows;
    qint64 balance = 0;
    for (const Row &r : expected) {
        balance += r.credit - r.debit;
        rows << QStringList{r.date, r.particulars, passbookCell(r.debit), passbookCell(r.credit),
                            formatRupees(rupeesOf(balance))};
    }

    SupplierPurchaseLog page;
    page.show();
    QList<QStringList> shown;
    m_prompts->dialogs << [&shown](QDialog *dialog) {
        auto *table = dialog->findChild<QTableWidget *>("tablePassbook");
        for (int r = 0; r < table->rowCount(); ++r)
            shown << cellsOf(table, r);
        return int(QDialog::Accepted);
    };
    QTableView *view = page.findChild<QTableView *>("tableSupplierLogs");
    emit view->doubleClicked(view->model()->index(0, 1));
    QCOMPARE(shown, rows);
}

// A debit note starts from the paise of the bill's lines (a line without a
// taxable value counts its total), else from the bill's own total.
void StoredPurchaseAmountsTest::debitNoteBillAmount()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    const int s = addSupplier(*m_db, QStringLiteral("Mumbai Wholesale"), QStringLiteral("27BBBBB1111B1Z5"));
    addBill(*m_db, "M009", s, "2026-02-10", 500.0, 0.0);
    addStoredLine(*m_db, "M009", "Rice", 150.0, 150.0, 100.0, 50.0);
    addStoredLine(*m_db, "M009", "Odd", stored, stored, stored, 0.0);
    addStoredLine(*m_db, "M009", "Old", stored, stored, QVariant(), 0.0);
    QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                       "date, payment_method) VALUES ('M010', ?, ?, 0, 0, '2026-02-11', 'Cash')",
                       {s, stored}));

    const qint64 lines = 10000 + 2 * paise;
    QCOMPARE(toPaise(::debitNoteBillAmount(s, QStringLiteral("M009"))), lines > 0 ? lines : qint64(50000));
    QCOMPARE(toPaise(::debitNoteBillAmount(s, QStringLiteral("M010"))), std::max<qint64>(paise, 0));
}

// The credit of the month: each bill's GST the paise of its lines, less the
// GST of the month's debit notes, split in halves for a supplier of the
// company's state.
void StoredPurchaseAmountsTest::gstr3bCredit()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    book(stored);
    const qint64 bills = 9000 + cgstOf(std::max<qint64>(5000 + paise, 0));
    const qint64 billsSgst = 9000 + std::max<qint64>(5000 + paise, 0) - cgstOf(std::max<qint64>(5000 + paise, 0));
    const qint64 note = std::max<qint64>(paise, 0);

    const InputTaxCredit credit = monthInputTaxCredit(2026, 2);
    QCOMPARE(credit.source, InputTaxCredit::Source::PurchaseBills);
    QCOMPARE(toPaise(credit.cgst), std::max<qint64>(bills - cgstOf(note), 0));
    QCOMPARE(toPaise(credit.sgst), std::max<qint64>(billsSgst - (note - cgstOf(note)), 0));
    QCOMPARE(toPaise(credit.igst), 0);
    const Gstr3bResult r = computeGstr3b(2, 2026);
    QVERIFY(r.ok());
    QCOMPARE(r.figures.itcCgst, credit.cgst);
    QCOMPARE(r.figures.itcSgst, credit.sgst);
}

// A book with a purchase tax table: its rows of the month, each head as
// storedPaise reads it, none below 0.
void StoredPurchaseAmountsTest::gstr3bCreditOfPurchaseEntries()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    QVERIFY(m_db->exec("CREATE TABLE purchase_entries (id INTEGER PRIMARY KEY, voucher_date TEXT, igst REAL, "
                       "cgst REAL, sgst REAL)"));
    const char row[] = "INSERT INTO purchase_entries (voucher_date, igst, cgst, sgst) VALUES (?, ?, ?, ?)";
    QVERIFY(m_db->exec(row, {"2026-02-03", stored, 12.5, stored}));
    QVERIFY(m_db->exec(row, {"2026-02-04", 40.0, stored, 7.25}));

    const InputTaxCredit credit = monthInputTaxCredit(2026, 2);
    QCOMPARE(credit.source, InputTaxCredit::Source::PurchaseEntries);
    const qint64 x = std::max<qint64>(paise, 0);
    QCOMPARE(toPaise(credit.igst), x + 4000);
    QCOMPARE(toPaise(credit.cgst), 1250 + x);
    QCOMPARE(toPaise(credit.sgst), x + 725);
}

QTEST_MAIN(StoredPurchaseAmountsTest)
#include "tst_storedpurchaseamounts.moc"
