/*
 * Tests the yearly log of supplier purchases: the bills and payments of a financial year summed
 * for each supplier, and the passbook that opens from a row. Each test starts on a fresh database
 * from init(), adds its suppliers, bills and payments, and in most cases then calls showPageOn(),
 * which pins today's date before it builds the page. The page reads its figures when it is shown,
 * when another year is chosen and on a refresh, so data added later needs one of these to appear.
 * Results are read from the page's model, cards and status line, or directly from
 * loadSupplierPurchaseLog() and supplierPassbookEntries().
 */
#include "core/clock.h"
#include "purchasefixture.h"
#include "purchases/debitnoteposting.h"
#include "purchases/supplierledger.h"
#include "core/schema.h"
#include "purchases/supplierpurchaselog.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class SupplierLogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void yearListOpensOnYearInProgress_data();
    void yearListOpensOnYearInProgress();
    void registerFigures();
    void registerCellLooks_data();
    void registerCellLooks();
    void chosenYearKeptAndEmptyYear();
    void olderBooksWithoutOptionalParts();
    void missingTablesAndColumns_data();
    void missingTablesAndColumns();
    void logFollowsEveryChange_data();
    void logFollowsEveryChange();
    void oddAmountsAndEqualVolumes_data();
    void oddAmountsAndEqualVolumes();
    void longYearReadAsTheViewScrolls();
    void passbook();
    void passbookOrderAndTexts();

private:
    // Finds a part of the page by its object name and gives null if the name or the type does not
    // match. It needs m_page, so showPageOn() has to come first.
    template<typename T> T *w(const char *name) { return m_page->findChild<T *>(QLatin1String(name)); }
    void showPageOn(const QDate &today);
    QStringList row(QTableWidget *table, int r);
    QTableView *registerView() { return w<QTableView>("tableSupplierLogs"); }
    // Counts every supplier of the year, including rows whose contents have not been read yet;
    // longYearReadAsTheViewScrolls() relies on this.
    int registerRows() { return registerView()->model()->rowCount(); }
    QStringList registerRow(int r);
    QVariant registerCell(int r, int c, int role = Qt::DisplayRole)
    {
        return registerView()->model()->index(r, c).data(role);
    }
    QStringList cards();
    QList<QStringList> passbookRows(int row);
    // Every figure of the year's log, as text.
    static QStringList logTexts(const SupplierLog &log);
    // The financial year's log from its 1 April.
    static QStringList yearLog(const QDate &start);

    // Members are destroyed in reverse order, so the page declared last goes before the prompts
    // and the database it works with. cleanup() follows the same order.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<SupplierPurchaseLog> m_page;
};

// Runs before each test function and each data row. The page is not built here, because a test has
// to fill or break the tables first.
void SupplierLogTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    QVERIFY(ensurePurchaseTables());
}

void SupplierLogTest::cleanup()
{
    // The page must go while its database is still open, and the clock is released last so that
    // the pinned date does not reach the next test.
    m_page.reset();
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

void SupplierLogTest::showPageOn(const QDate &today)
{
    // The clock is pinned before the page exists, because the page picks the year in progress from
    // today's date.
    Clock::setNow(QDateTime(today, QTime(11, 0)));
    m_page = std::make_unique<SupplierPurchaseLog>();
    m_page->show();
}

QStringList SupplierLogTest::row(QTableWidget *table, int r)
{
    // A cell without an item gives an empty text, so the later columns keep their positions in the
    // list.
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}

QStringList SupplierLogTest::registerRow(int r)
{
    QStringList out;
    for (int c = 0; c < registerView()->model()->columnCount(); ++c)
        out << registerCell(r, c).toString();
    return out;
}

QStringList SupplierLogTest::cards()
{
    // In this order: number of suppliers, purchases, paid and outstanding. The tests compare all
    // four at once.
    return {w<QLabel>("lblTotalVendors")->text(), w<QLabel>("lblPurchaseVolume")->text(),
            w<QLabel>("lblPaidAmount")->text(), w<QLabel>("lblOutstanding")->text()};
}

// The passbook of a register row, as its table shows it.
QList<QStringList> SupplierLogTest::passbookRows(int r)
{
    // The first entry holds the window title and the heading, and each table row follows as its
    // own entry, so table row 0 is at index 1. The list is filled by the queued function while the
    // dialog is being answered, and it stays empty if no dialog opens.
    QList<QStringList> rows;
    m_prompts->dialogs << [this, &rows](QDialog *dialog) {
        rows << QStringList{dialog->windowTitle(), dialog->findChild<QLabel *>("passbookSub")->text()};
        auto *table = dialog->findChild<QTableWidget *>("tablePassbook");
        for (int i = 0; i < table->rowCount(); ++i) {
            QStringList cells = row(table, i);
            // The balance cell's colour is added as a last text. The single line shown for a
            // supplier without history may have no such item, and then nothing is added.
            if (table->item(i, 4))
                cells << table->item(i, 4)->foreground().color().name();
            rows << cells;
        }
        return int(QDialog::Accepted);
    };
    QTableView *view = registerView();
    // The signal is emitted directly instead of through mouse events, so the row does not have to
    // be visible in the view.
    emit view->doubleClicked(view->model()->index(r, 3));
    return rows;
}

QStringList SupplierLogTest::logTexts(const SupplierLog &log)
{
    // The first six texts are fixed: the failure code, the number of suppliers listed and the four
    // totals. One text for each supplier follows. Callers cut the list at these positions. Two
    // decimals keep tiny floating-point differences out of the comparison.
    QStringList out{QString::number(log.failure), QString::number(log.listed),
                    QString::number(log.purchases, 'f', 2), QString::number(log.paid, 'f', 2),
                    QString::number(log.discount, 'f', 2), QString::number(log.outstanding, 'f', 2)};
    for (const SupplierLogRow &row : log.rows)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(row.id)
                   .arg(row.name)
                   .arg(row.purchases, 0, 'f', 2)
                   .arg(row.paid, 0, 'f', 2)
                   .arg(row.discount, 0, 'f', 2)
                   .arg(row.outstanding, 0, 'f', 2);
    return out;
}

QStringList SupplierLogTest::yearLog(const QDate &start)
{
    // The last day is one year on less a day, so 1 April 2025 gives 31 March 2026. Both days
    // belong to the year.
    return logTexts(loadSupplierPurchaseLog(start, start.addYears(1).addDays(-1)));
}

void SupplierLogTest::yearListOpensOnYearInProgress_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("emptyStatus");
    // The list runs from four years before the calendar year to two years after it: 2026 gives
    // 2022-23 up to 2028-29. The selected entry follows the financial year instead, so February
    // 2026 still selects 2025-26.
    QTest::newRow("February") << QDate(2026, 2, 10) << "FY 2022-23" << "FY 2028-29" << "FY 2025-26"
                              << "No supplier purchases found for 01 Apr 2025 to 31 Mar 2026.";
    QTest::newRow("31 March") << QDate(2026, 3, 31) << "FY 2022-23" << "FY 2028-29" << "FY 2025-26"
                              << "No supplier purchases found for 01 Apr 2025 to 31 Mar 2026.";
    // One day after the row above, the list is the same and only the selected year moves on.
    QTest::newRow("1 April") << QDate(2026, 4, 1) << "FY 2022-23" << "FY 2028-29" << "FY 2026-27"
                             << "No supplier purchases found for 01 Apr 2026 to 31 Mar 2027.";
    // The end of the year is written with two digits, so 2099 to 2100 reads 2099-00, while the
    // status line gives the full dates.
    QTest::newRow("turn of the century") << QDate(2099, 5, 1) << "FY 2095-96" << "FY 2101-02" << "FY 2099-00"
                                         << "No supplier purchases found for 01 Apr 2099 to 31 Mar 2100.";
}

void SupplierLogTest::yearListOpensOnYearInProgress()
{
    QFETCH(QDate, today);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, selected);
    QFETCH(QString, emptyStatus);
    showPageOn(today);
    auto *years = w<QComboBox>("cmbYearScope");
    QCOMPARE(years->count(), 7);
    QCOMPARE(years->itemText(0), first);
    QCOMPARE(years->itemText(6), last);
    QCOMPARE(years->currentText(), selected);
    QCOMPARE(w<QLabel>("lblStatus")->text(), emptyStatus);
    // A year without bills shows zeros on the cards rather than empty texts.
    QCOMPARE(cards(), QStringList({"0", "₹ 0.00", "₹ 0.00", "₹ 0.00"}));
}

void SupplierLogTest::registerFigures()
{
    const int asha = addSupplier(*m_db, "Asha Traders");
    const int bala = addSupplier(*m_db, "Bala Stores");
    const int chetan = addSupplier(*m_db, "Chetan");
    const int blank = addSupplier(*m_db, "   ");
    // The last two amounts are the bill's total and what was paid with it. This bill and the next
    // one lie on the first and the last day of the year, and both must count.
    addBill(*m_db, "A1", asha, "2025-04-01", 1000.0, 1000.0);
    addBill(*m_db, "A2", asha, "2026-03-31", 500.0, 0.0, "Credit (Udhaar)");
    addBill(*m_db, "A3", asha, "2026-04-01", 700.0, 0.0, "Credit (Udhaar)"); // next year
    addBill(*m_db, "A0", asha, "2025-03-31", 900.0, 0.0, "Credit (Udhaar)"); // last year
    addSupplierPayment(*m_db, asha, "2025-10-01", 200.0);
    addSupplierPayment(*m_db, asha, "2026-04-02", 999.0); // next year
    addBill(*m_db, "B1", bala, "2025-06-01", 300.0, 0.0, "Credit (Udhaar)");
    addSupplierPayment(*m_db, bala, "2025-07-01", 450.0); // overpaid by 150
    // His 80 is left out of the paid card as well, which shows 1200 + 450 = 1650.
    addSupplierPayment(*m_db, chetan, "2025-07-01", 80.0); // payments but no bill: not listed
    addBill(*m_db, "X1", blank, "2025-05-05", 50.0, 0.0, "Credit (Udhaar)");
    addBill(*m_db, "Z1", 999, "2025-05-05", 5000.0, 0.0); // no such supplier: left out
    // The register does not subtract the debit note: Asha still owes 1500 - 1200 = 300.
    QVERIFY(postDebitNote({asha, "A2", QDate(2025, 10, 2), 100.0, 0.0, QString()}).ok());

    showPageOn(QDate(2026, 1, 15)); // FY 2025-26 by default
    // Asha, Bala and the unnamed supplier, sorted by purchase volume from the largest down: 1500,
    // 300 and 50.
    QCOMPARE(registerRows(), 3);
    QCOMPARE(registerRow(0), QStringList({QString::number(asha), "Asha Traders", "₹ 1500.00", "₹ 1200.00",
                                         "₹ 0.00", "₹ 300.00"}));
    QCOMPARE(registerCell(0, 5, Qt::ForegroundRole).value<QBrush>().color(), QColor("#dc2626"));
    // Bala paid 450 against 300. The row stops at 0.00 instead of showing -150, but the card below
    // works from the totals, 1850 - 1650 = 200, and not from the rows, whose outstanding amounts
    // add up to 350.
    QCOMPARE(registerRow(1), QStringList({QString::number(bala), "Bala Stores", "₹ 300.00", "₹ 450.00",
                                         "₹ 0.00", "₹ 0.00"}));
    QCOMPARE(registerCell(1, 5, Qt::ForegroundRole).value<QBrush>().color(), QColor("#059669"));
    QCOMPARE(registerRow(2), QStringList({QString::number(blank), "Unnamed Supplier", "₹ 50.00", "₹ 0.00",
                                         "₹ 0.00", "₹ 50.00"}));
    // The total outstanding comes from the totals: Bala's surplus lowers it.
    QCOMPARE(cards(), QStringList({"3", "₹ 1850.00", "₹ 1650.00", "₹ 200.00"}));
    QCOMPARE(w<QLabel>("lblStatus")->text(),
             QString("3 supplier(s) found • Double-click any supplier to open Passbook"));
}

void SupplierLogTest::registerCellLooks_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("alignment"); // 0: the view's own
    QTest::addColumn<bool>("strong");
    QTest::addColumn<QString>("owingColour"); // empty: the view's own
    QTest::addColumn<QString>("settledColour");
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("id") << 0 << int(Qt::AlignCenter) << false << "" << "";
    QTest::newRow("name") << 1 << 0 << true << "" << "";
    QTest::newRow("purchases") << 2 << right << false << "" << "";
    QTest::newRow("paid") << 3 << right << true << "#059669" << "#059669";
    QTest::newRow("discount") << 4 << right << false << "#7c3aed" << "#7c3aed";
    // The one column whose colour depends on the amount: red while something is owed, green once
    // it is settled. The other columns have the same look in both rows.
    QTest::newRow("outstanding") << 5 << right << true << "#dc2626" << "#059669";
}

// Each column's alignment, font and colour, for a supplier still owed and one
// paid up.
void SupplierLogTest::registerCellLooks()
{
    QFETCH(int, column);
    QFETCH(int, alignment);
    QFETCH(bool, strong);
    QFETCH(QString, owingColour);
    QFETCH(QString, settledColour);
    const int owing = addSupplier(*m_db, "Owing");
    const int settled = addSupplier(*m_db, "Settled");
    // The larger bill puts this supplier in row 0 and the settled one in row 1, which the loop
    // below relies on when it picks the expected colour.
    addBill(*m_db, "O1", owing, "2025-05-01", 900.0, 0.0, "Credit (Udhaar)");
    addBill(*m_db, "S1", settled, "2025-05-01", 100.0, 100.0);
    showPageOn(QDate(2025, 8, 1));
    QCOMPARE(registerRows(), 2);
    QCOMPARE(registerCell(0, 1).toString(), QString("Owing"));
    QCOMPARE(registerView()->model()->headerData(column, Qt::Horizontal).toString(),
             QStringList({"Supplier ID", "Supplier / Vendor", "Purchase Volume", "Paid Out", "Discount",
                          "Outstanding"})
                 .at(column));
    for (int r = 0; r < 2; ++r) {
        const QVariant align = registerCell(r, column, Qt::TextAlignmentRole);
        // A role the model does not answer gives an invalid variant, meaning that the view
        // decides. It is turned into 0 here, and into an empty colour name further down, to match
        // the table.
        QCOMPARE(align.isValid() ? int(align.value<Qt::Alignment>()) : 0, alignment);
        const QVariant font = registerCell(r, column, Qt::FontRole);
        QCOMPARE(font.isValid(), strong);
        if (strong) {
            const QFont f = font.value<QFont>();
            QCOMPARE(f.family(), QString("Segoe UI"));
            QCOMPARE(f.pointSize(), 10);
            QCOMPARE(f.weight(), QFont::Bold);
        }
        const QVariant colour = registerCell(r, column, Qt::ForegroundRole);
        const QString expected = r == 0 ? owingColour : settledColour;
        QCOMPARE(colour.isValid() ? colour.value<QBrush>().color().name() : QString(), expected);
    }
}

void SupplierLogTest::chosenYearKeptAndEmptyYear()
{
    const int asha = addSupplier(*m_db, "Asha");
    addBill(*m_db, "A1", asha, "2024-06-01", 100.0, 100.0);
    showPageOn(QDate(2026, 1, 15));
    // The only bill is from June 2024, so the year in progress, 2025-26, lists no one.
    QCOMPARE(registerRows(), 0);
    auto *years = w<QComboBox>("cmbYearScope");
    // Choosing another year reloads the register at once, without a click on refresh.
    years->setCurrentIndex(years->findText("FY 2024-25"));
    QCOMPARE(registerRows(), 1);
    // Showing the page again must read the books afresh and keep the chosen year: the bill added
    // in between raises the volume from 100 to 150.
    m_page->hide();
    addBill(*m_db, "A2", asha, "2024-07-01", 50.0, 0.0, "Credit (Udhaar)");
    m_page->show();
    QCOMPARE(years->currentText(), QString("FY 2024-25"));
    QCOMPARE(cards(), QStringList({"1", "₹ 150.00", "₹ 100.00", "₹ 50.00"}));
    // Refresh keeps the year too.
    w<QPushButton>("btnRefreshLogs")->click();
    QCOMPARE(years->currentText(), QString("FY 2024-25"));

    // Years later the chosen year has left the list: back to the year in progress.
    m_page->hide();
    // In February 2031 the list starts at FY 2027-28, so the chosen 2024-25 can no longer be found
    // and the page falls back to its default.
    Clock::setNow(QDateTime(QDate(2031, 2, 1), QTime(9, 0)));
    m_page->show();
    QCOMPARE(years->currentText(), QString("FY 2030-31"));
}

void SupplierLogTest::olderBooksWithoutOptionalParts()
{
    QVERIFY(m_db->exec("DROP TABLE purchase_ledgers"));
    // A bill table without the paid_amount and discount columns. The log must still load and treat
    // both as nothing.
    QVERIFY(m_db->exec("CREATE TABLE purchase_ledgers (id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_no TEXT, "
                       "supplier_id INTEGER, total_amount REAL, date TEXT, payment_method TEXT)"));
    const int asha = addSupplier(*m_db, "Asha");
    QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, date) "
                       "VALUES ('A1', ?, 400, '2025-06-01')", {asha}));
    // With no paid amount in the bill, this payment alone counts as paid: 400 - 150 = 250.
    addSupplierPayment(*m_db, asha, "2025-06-02", 150.0);
    showPageOn(QDate(2025, 8, 1));
    QCOMPARE(cards(), QStringList({"1", "₹ 400.00", "₹ 150.00", "₹ 250.00"}));

    // Without a payments table the paid amount falls to 0.00, and no message may appear, because
    // the page can do without this table.
    QVERIFY(m_db->exec("DROP TABLE payment_records"));
    w<QPushButton>("btnRefreshLogs")->click();
    QCOMPARE(cards(), QStringList({"1", "₹ 400.00", "₹ 0.00", "₹ 400.00"}));
    QCOMPARE(m_prompts->seen.size(), 0);
    // The passbook of such a book: the bill alone, no instant payment.
    const QList<QStringList> rows = passbookRows(0);
    // The heading entry and one bill. A missing paid amount must not produce an instant payment
    // row.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1), QStringList({"01/06/2025", "Purchase Bill: A1", "-", "₹ 400.00", "₹ 400.00", "#dc2626"}));
}

void SupplierLogTest::missingTablesAndColumns_data()
{
    QTest::addColumn<QString>("breakWith");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Each row damages the tables with one statement and names the text of the status line, then
    // the title and the text of the message. Missing tables and missing columns are reported under
    // different titles.
    QTest::newRow("no ledger") << "DROP TABLE purchase_ledgers" << "Purchase ledger table not found."
                               << "Database Error" << "Data not found.";
    QTest::newRow("no suppliers") << "DROP TABLE suppliers" << "Suppliers table not found." << "Database Error"
                                  << "suppliers table database mein nahi mila.";
    QTest::newRow("no date column") << "ALTER TABLE purchase_ledgers RENAME COLUMN date TO bill_date"
                                    << "Required database columns are missing." << "Database Structure Error"
                                    << "Supplier Purchase Log ke liye required columns missing hain.";
}

void SupplierLogTest::missingTablesAndColumns()
{
    QFETCH(QString, breakWith);
    QFETCH(QString, status);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The damage is done after init() has created the tables and before the page is built, so the
    // page meets it on its first load.
    QVERIFY(m_db->exec(breakWith));
    showPageOn(QDate(2025, 8, 1));
    QCOMPARE(w<QLabel>("lblStatus")->text(), status);
    QCOMPARE(w<QLabel>("lblStatus")->styleSheet(), QString("color:#dc2626; font-weight:700;"));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
    // A failed load leaves zeros on the cards, and the reason stands in the status line.
    QCOMPARE(cards(), QStringList({"0", "₹ 0.00", "₹ 0.00", "₹ 0.00"}));
}

void SupplierLogTest::logFollowsEveryChange_data()
{
    QTest::addColumn<QStringList>("change");
    // Both years are checked after each change, because a bill or payment that moves must leave
    // one year and enter the other.
    QTest::addColumn<QString>("year2025"); // listed, totals; then each row
    QTest::addColumn<QString>("year2024");
    const QString asha2024 = "1 900.00 0.00 0.00 900.00; 1 Asha 900.00 0.00 0.00 900.00";
    const QString none = "0 0.00 0.00 0.00 0.00";
    // The figures when nothing has changed. Outstanding is purchases less paid less discount; for
    // Bala that is 300.10 - 125.00 - 5.50 = 169.60. Suppliers stand in order of volume, largest
    // first.
    const QString plain = "3 1820.35 1325.00 5.50 489.85; 1 Asha 1500.25 1200.00 0.00 300.25; "
                          "2 Bala 300.10 125.00 5.50 169.60; 3 Chetan 20.00 0.00 0.00 20.00";
    QTest::newRow("a bill added") << QStringList{
        "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, date) "
        "VALUES ('N1', 2, 75.5, 10, 1.25, '2025-09-09')"} << "3 1895.85 1335.00 6.75 554.10; 1 Asha 1500.25 1200.00 0.00 300.25; 2 Bala 375.60 135.00 6.75 233.85; 3 Chetan 20.00 0.00 0.00 20.00" << asha2024;
    QTest::newRow("a bill's amounts changed") << QStringList{
        "UPDATE purchase_ledgers SET total_amount = 999.99, paid_amount = 500, discount = 12.5 WHERE invoice_no = 'A2'"} << "3 2320.09 1825.00 18.00 477.09; 1 Asha 1999.99 1700.00 12.50 287.49; 2 Bala 300.10 125.00 5.50 169.60; 3 Chetan 20.00 0.00 0.00 20.00" << asha2024;
    // Asha's payments now exceed her remaining bill, so her row stops at 0.00. The total does the
    // same: 1320.10 - 1325.00 - 5.50 is below zero and shows as 0.00.
    QTest::newRow("a bill moved to another year") << QStringList{
        "UPDATE purchase_ledgers SET date = '2024-12-01' WHERE invoice_no = 'A2'"} << "3 1320.10 1325.00 5.50 0.00; 1 Asha 1000.00 1200.00 0.00 0.00; 2 Bala 300.10 125.00 5.50 169.60; 3 Chetan 20.00 0.00 0.00 20.00" << "1 1400.25 0.00 0.00 1400.25; 1 Asha 1400.25 0.00 0.00 1400.25";
    // With the bill of 1000 Chetan reaches 1020 and moves to the top. The 1000 paid with the bill
    // goes along, while Asha keeps her separate payment of 200.
    QTest::newRow("a bill moved to another supplier") << QStringList{
        "UPDATE purchase_ledgers SET supplier_id = 3 WHERE invoice_no = 'A1'"} << "3 1820.35 1325.00 5.50 489.85; 3 Chetan 1020.00 1000.00 0.00 20.00; 1 Asha 500.25 200.00 0.00 300.25; 2 Bala 300.10 125.00 5.50 169.60" << asha2024;
    // Without a bill in the year Bala is no longer listed, and his payment of 25 leaves the paid
    // total too, which becomes 1200.
    QTest::newRow("a bill removed") << QStringList{"DELETE FROM purchase_ledgers WHERE invoice_no = 'B1'"} << "2 1520.25 1200.00 0.00 320.25; 1 Asha 1500.25 1200.00 0.00 300.25; 3 Chetan 20.00 0.00 0.00 20.00" << asha2024;
    QTest::newRow("every bill of the year removed") << QStringList{
        "DELETE FROM purchase_ledgers WHERE date BETWEEN '2025-04-01' AND '2026-03-31'"} << none << asha2024;
    // Dates are compared as text. 05/06/2025 sorts before the year's start and 2026-03-31 10:00
    // sorts after its last day, so both bills drop out. 2025-04-01 09:00 and the bare 2026 fall
    // between the two limits and count. A bill without a date belongs to no year.
    QTest::newRow("dates of no year and on a year's edge") << QStringList{
        "UPDATE purchase_ledgers SET date = '05/06/2025' WHERE invoice_no = 'A1'",
        "UPDATE purchase_ledgers SET date = '2026-03-31 10:00' WHERE invoice_no = 'B1'",
        "UPDATE purchase_ledgers SET date = '2025-04-01 09:00' WHERE invoice_no = 'C1'",
        "UPDATE purchase_ledgers SET date = '2026' WHERE invoice_no = 'A2'",
        "UPDATE purchase_ledgers SET date = NULL WHERE invoice_no = 'A0'"} << "2 520.25 200.00 0.00 320.25; 1 Asha 500.25 200.00 0.00 300.25; 3 Chetan 20.00 0.00 0.00 20.00" << none;
    // A bill without a supplier counts for nobody, not even in the totals. Empty amounts count as
    // zero, but the bill still keeps Bala on the list with his payment of 25. The total
    // outstanding is 520.25 - 225.00 = 295.25.
    QTest::newRow("no supplier, no amounts") << QStringList{
        "UPDATE purchase_ledgers SET supplier_id = NULL WHERE invoice_no = 'A1'",
        "UPDATE purchase_ledgers SET total_amount = NULL, paid_amount = NULL, discount = NULL "
        "WHERE invoice_no = 'B1'"} << "3 520.25 225.00 0.00 295.25; 1 Asha 500.25 200.00 0.00 300.25; 3 Chetan 20.00 0.00 0.00 20.00; 2 Bala 0.00 25.00 0.00 0.00" << asha2024;
    QTest::newRow("another column written") << QStringList{
        "UPDATE purchase_ledgers SET invoice_no = 'X' || invoice_no, payment_method = 'Cash'"} << plain << asha2024;
    // Rolling back to the savepoint undoes both the insert and the delete, so the log must show
    // the unchanged figures.
    QTest::newRow("a change rolled back") << QStringList{
        "SAVEPOINT s", "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
        "date) VALUES ('N2', 1, 40, 0, 0, '2025-10-10')", "DELETE FROM purchase_ledgers WHERE invoice_no = 'A1'",
        "ROLLBACK TO s", "RELEASE s"} << plain << asha2024;
    // Bala's payment of 25 leaves the year and the new 90 comes in: 100 + 90 = 190. The year 2024
    // stays as it was, because a payment alone does not list a supplier there.
    QTest::newRow("a payment added and moved") << QStringList{
        "INSERT INTO payment_records (date, party_id, party_type, amount) VALUES ('2025-11-11', 2, 'Supplier', 90)",
        "UPDATE payment_records SET date = '2024-11-11' WHERE amount = 25"} << "3 1820.35 1390.00 5.50 424.85; 1 Asha 1500.25 1200.00 0.00 300.25; 2 Bala 300.10 190.00 5.50 104.60; 3 Chetan 20.00 0.00 0.00 20.00" << asha2024;
}

// The log after each kind of change to the bills and payments: a year holds
// the bills whose date text lies in its range.
void SupplierLogTest::logFollowsEveryChange()
{
    QFETCH(QStringList, change);
    QFETCH(QString, year2025);
    QFETCH(QString, year2024);
    const int asha = addSupplier(*m_db, "Asha");
    const int bala = addSupplier(*m_db, "Bala");
    const int chetan = addSupplier(*m_db, "Chetan");
    // The expected texts and the SQL statements name suppliers by id, so the three must really
    // have received 1, 2 and 3.
    QCOMPARE((QList<int>{asha, bala, chetan}), (QList<int>{1, 2, 3}));
    addBill(*m_db, "A1", asha, "2025-04-01", 1000.0, 1000.0);
    addBill(*m_db, "A2", asha, "2026-03-31", 500.25, 0.0, "Credit (Udhaar)");
    addBill(*m_db, "A0", asha, "2025-03-31", 900.0, 0.0, "Credit (Udhaar)");
    addBill(*m_db, "B1", bala, "2025-06-01", 300.1, 100.0, "Credit (Udhaar)");
    addBill(*m_db, "C1", chetan, "2025-07-01", 20.0, 0.0, "Credit (Udhaar)");
    addSupplierPayment(*m_db, asha, "2025-10-01", 200.0);
    addSupplierPayment(*m_db, bala, "2025-07-01", 25.0);
    // The discount is written with SQL after the bill was added. It must be in place before the
    // changes run, since some of them overwrite it.
    QVERIFY(m_db->exec("UPDATE purchase_ledgers SET discount = 5.5 WHERE invoice_no = 'B1'"));

    // The statements run one by one in the given order; the savepoint row depends on that.
    for (const QString &sql : change)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    for (const auto &[year, expected] : {std::pair{2025, year2025}, std::pair{2024, year2024}}) {
        const QStringList log = yearLog(QDate(year, 4, 1));
        QCOMPARE(log.first(), QString("0"));
        // Puts the log into the form used by the table: the number listed and the four totals as
        // one part, then each supplier, separated by semicolons. The failure code was checked just
        // before and is left out.
        QCOMPARE((QStringList{log.mid(1, 5).join(' ')} + log.mid(6)).join("; "), expected);
    }
}

void SupplierLogTest::oddAmountsAndEqualVolumes_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<bool>("billAfter"); // Asha's second bill of 100, made after the change
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("totals");
    // 0.1 + 0.2 is 30 paise, as 0.3 is: one volume, in the order of the ids.
    QTest::newRow("two suppliers of one volume")
        << QStringList{"DELETE FROM purchase_ledgers", "DELETE FROM payment_records",
                       "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                       "date) VALUES ('A', 1, 0.3, 0, 0, '2025-05-01'), ('B', 2, 0.1, 0, 0, '2025-05-01'), "
                       "('C', 2, 0.2, 0, 0, '2025-05-02')"}
        << false << QStringList{"1 Asha ₹ 0.30 ₹ 0.00 ₹ 0.00 ₹ 0.30", "2 Bala ₹ 0.30 ₹ 0.00 ₹ 0.00 ₹ 0.30"}
        << "2 ₹ 0.60 ₹ 0.00 ₹ 0.60";
    // Each amount counts its own paise: parts of a paisa add nothing, however
    // many there are.
    QTest::newRow("bills off whole paise")
        << QStringList{"INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                       "date) VALUES ('B2', 2, 0.004, 0, 0, '2025-05-01'), ('B3', 2, 0.004, 0, 0, '2025-05-02')"}
        << true << QStringList{"1 Asha ₹ 300.00 ₹ 0.00 ₹ 0.00 ₹ 300.00", "2 Bala ₹ 100.00 ₹ 40.00 ₹ 0.00 ₹ 60.00"}
        << "2 ₹ 400.00 ₹ 40.00 ₹ 360.00";
    // Each payment of 20.004 counts as 20.00, which gives 40.00. Adding them first would give
    // 40.008 and show as 40.01.
    QTest::newRow("payments off whole paise")
        << QStringList{"UPDATE payment_records SET amount = 20.004",
                       "INSERT INTO payment_records (date, party_id, party_type, amount) "
                       "VALUES ('2025-07-02', 2, 'Supplier', 20.004)"}
        << true << QStringList{"1 Asha ₹ 300.00 ₹ 0.00 ₹ 0.00 ₹ 300.00", "2 Bala ₹ 100.00 ₹ 40.00 ₹ 0.00 ₹ 60.00"}
        << "2 ₹ 400.00 ₹ 40.00 ₹ 360.00";
    // The text 2x is not the id 2, so the payment belongs to no one and Bala's paid amount is
    // zero. A conversion to a number that stops at the first letter would wrongly credit it to
    // Bala.
    QTest::newRow("a payment to a supplier id in text")
        << QStringList{"UPDATE payment_records SET party_id = '2x'"} << true
        << QStringList{"1 Asha ₹ 300.00 ₹ 0.00 ₹ 0.00 ₹ 300.00", "2 Bala ₹ 100.00 ₹ 0.00 ₹ 0.00 ₹ 100.00"}
        << "2 ₹ 400.00 ₹ 0.00 ₹ 400.00";
}

// Amounts off whole paise and suppliers of one volume show as the paise of
// the bills give them, on the show and on a refresh.
void SupplierLogTest::oddAmountsAndEqualVolumes()
{
    QFETCH(QStringList, change);
    QFETCH(bool, billAfter);
    QFETCH(QStringList, rows);
    QFETCH(QString, totals);
    const int asha = addSupplier(*m_db, "Asha");
    const int bala = addSupplier(*m_db, "Bala");
    QCOMPARE((QList<int>{asha, bala}), (QList<int>{1, 2}));
    addBill(*m_db, "A1", asha, "2025-05-01", 200.0, 0.0, "Credit (Udhaar)");
    addBill(*m_db, "B1", bala, "2025-06-01", 100.0, 0.0, "Credit (Udhaar)");
    addSupplierPayment(*m_db, bala, "2025-07-01", 40.0);
    for (const QString &sql : change)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    // Added after the change on purpose, so that the log also has to take in an ordinary bill that
    // follows the odd amounts. It raises Asha from 200 to 300.
    if (billAfter)
        addBill(*m_db, "A2", asha, "2025-08-01", 100.0, 0.0, "Credit (Udhaar)");

    showPageOn(QDate(2025, 9, 1));
    QStringList shown;
    for (int r = 0; r < registerRows(); ++r)
        shown << registerRow(r).join(' ');
    QCOMPARE(shown, rows);
    const QStringList c = cards();
    QCOMPARE(QStringList({c.at(0), c.at(1), c.at(2), c.at(3)}).join(' '), totals);

    // The refresh reads the same books a second time and must give the same rows in the same
    // order.
    w<QPushButton>("btnRefreshLogs")->click();
    shown.clear();
    for (int r = 0; r < registerRows(); ++r)
        shown << registerRow(r).join(' ');
    QCOMPARE(shown, rows);
}

// A year of more suppliers than a page: every one is a row from the start,
// those past the first page are read when the view reaches them, in the
// order of the bills' sums.
void SupplierLogTest::longYearReadAsTheViewScrolls()
{
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO suppliers (name) SELECT 'Supplier ' || i FROM n"));
    // Volumes 1 .. 300 rupees in a shuffled order of ids, some suppliers with
    // two bills, some paid.
    QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                       "date) SELECT 'P' || id, id, ((id * 7) % 300) + 1 - 0.25, (id % 5), 0.25, '2025-06-01' "
                       "FROM suppliers"));
    // Every third supplier gets back the 0.25 missing from the first bill. Supplier 3 has 21.75 +
    // 0.25 = 22.00. Because 7 and 300 share no factor, each supplier has a volume of his own and
    // the order has no ties.
    QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                       "date) SELECT 'Q' || id, id, 0.25, 0, 0, '2025-07-01' FROM suppliers WHERE id % 3 = 0"));
    QVERIFY(m_db->exec("INSERT INTO payment_records (date, party_id, party_type, amount) "
                       "SELECT '2025-08-01', id, 'Supplier', 0.5 FROM suppliers WHERE id % 4 = 0"));
    // The whole year read in one go, without the page, serves as the reference for the page's
    // rows. The first six texts, the failure code and the totals, are cut off.
    QStringList whole = yearLog(QDate(2025, 4, 1)).mid(6);
    QCOMPARE(whole.size(), 300);

    showPageOn(QDate(2025, 9, 1));
    QCOMPARE(registerRows(), 300);
    QCOMPARE(cards().at(0), QString("300"));
    QCOMPARE(w<QLabel>("lblStatus")->text(), QString("300 supplier(s) found • Double-click any supplier to open Passbook"));
    // Renamed after the show: the first page holds the old name, a row past it
    // is read with the new one.
    const QString first = whole.first().section(' ', 0, 0);
    // Each reference line starts with the supplier's id. The largest volume, 299.75, belongs to
    // supplier 257 and the smallest, 1.00, to supplier 300.
    const QString last = whole.last().section(' ', 0, 0);
    QVERIFY(m_db->exec("UPDATE suppliers SET name = name || ' Renamed' WHERE id IN (?, ?)", {first, last}));
    // Only the last reference line is changed, because the first row was read before the renaming
    // and must keep its old name.
    whole.last().replace(" Supplier " + last + " ", " Supplier " + last + " Renamed ");
    // Brings the view to its end before the cells are read and compared.
    registerView()->scrollToBottom();
    QStringList shown;
    for (int r = 0; r < registerRows(); ++r) {
        // The money cells begin with the currency sign and a blank. Cutting these two characters
        // gives the plain figures that logTexts() writes.
        const QStringList cells = registerRow(r);
        shown << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(cells.at(0), cells.at(1), cells.at(2).mid(2), cells.at(3).mid(2), cells.at(4).mid(2),
                          cells.at(5).mid(2));
    }
    QCOMPARE(shown, whole);
    // The last row opens its own passbook.
    QCOMPARE(passbookRows(299).value(0).value(0), "Supplier Passbook - Supplier " + last + " Renamed");
}

void SupplierLogTest::passbook()
{
    // The markup characters in the name test both ways of showing it. The 5000 passed along does
    // not enter the passbook, whose balance starts with the oldest bill.
    const int asha = addSupplier(*m_db, "Asha & <Sons>", QString(), 5000.0);
    addBill(*m_db, "M001", asha, "2025-05-01", 1000.0, 1000.0);
    addBill(*m_db, "M002", asha, "2025-05-03", 500.0, 0.0, "Credit (Udhaar)");
    addSupplierPayment(*m_db, asha, "2025-05-10", 200.0, "Cash", "Paid to Supplier");
    addBill(*m_db, "M003", asha, "2023-01-05", 80.0, 0.0, "Credit (Udhaar)"); // an older year shows too
    // The debit note gets no row in the passbook and leaves the balance alone.
    QVERIFY(postDebitNote({asha, "M002", QDate(2025, 5, 4), 50.0, 0.0, QString()}).ok());
    showPageOn(QDate(2025, 8, 1));

    const QList<QStringList> rows = passbookRows(0);
    // The window title holds the name as written, while the heading is HTML and needs it escaped.
    QCOMPARE(rows.value(0), QStringList({"Supplier Passbook - Asha & <Sons>",
                                         "Account statement for: <b>Asha &amp; &lt;Sons&gt;</b>"}));
    // The balance grows with bills and falls with payments: 80, then 80 - 1000 = -920, back to 80
    // with the bill itself, then 580 and 380. On one day the instant payment stands before its
    // bill, so the balance can dip below zero for a row and is then green.
    QCOMPARE(rows.mid(1), QList<QStringList>({
        {"05/01/2023", "Purchase Bill: M003", "-", "₹ 80.00", "₹ 80.00", "#dc2626"},
        {"01/05/2025", "Instant Payment: M001", "₹ 1000.00", "-", "₹ -920.00", "#059669"},
        {"01/05/2025", "Purchase Bill: M001", "-", "₹ 1000.00", "₹ 80.00", "#dc2626"},
        {"03/05/2025", "Purchase Bill: M002", "-", "₹ 500.00", "₹ 580.00", "#dc2626"},
        {"10/05/2025", "Payment (Cash) - Paid to Supplier", "₹ 200.00", "-", "₹ 380.00", "#dc2626"},
    }));

    // A supplier without any history.
    const int none = addSupplier(*m_db, "Nobody");
    // A bill of zero is enough to list the supplier, and its volume puts him below Asha in row 1.
    addBill(*m_db, "N1", none, "2025-06-01", 0.0, 0.0);
    w<QPushButton>("btnRefreshLogs")->click();
    // Deleted without another refresh: the register still shows the row to double-click, but the
    // passbook reads the tables anew and finds nothing.
    QVERIFY(m_db->exec("DELETE FROM purchase_ledgers WHERE invoice_no = 'N1'"));
    const QList<QStringList> empty = passbookRows(1);
    QCOMPARE(empty.size(), 2);
    QCOMPARE(empty.at(1).first(), QString("No transaction history found for this supplier."));
}

void SupplierLogTest::passbookOrderAndTexts()
{
    const int asha = addSupplier(*m_db, "Asha");
    addBill(*m_db, "b-2", asha, "2025-04-05", 10.0, 0.0, "Credit (Udhaar)");
    // Written day first, this is the same 5 April as the bill above. The passbook reads both forms
    // of date.
    addBill(*m_db, "B-10", asha, "05/04/2025", 20.0, 0.0, "Credit (Udhaar)");
    // A date that cannot be read does not hide the bill. It gets an invalid date and stands before
    // the dated entries.
    addBill(*m_db, "Z", asha, "someday", 5.0, 0.0, "Credit (Udhaar)");
    // The last two texts are the payment method and the remark. With both empty the entry reads
    // just Payment, and the next two payments have only one of them each.
    addSupplierPayment(*m_db, asha, "2025-04-05", 3.0, "", "");
    addSupplierPayment(*m_db, asha, "2025-04-06", 1.0, "", "cheque 12");
    addSupplierPayment(*m_db, asha, "2025-04-06", 0.0, "UPI", "");
    // A day's payments of one text: by amount, then as entered.
    addSupplierPayment(*m_db, asha, "2025-04-07", 9.0, "Cash", "");
    addSupplierPayment(*m_db, asha, "2025-04-07", 4.0, "Cash", "");
    addSupplierPayment(*m_db, asha, "2025-04-07", 9.0, "Cash", "");
    addSupplierPayment(*m_db, asha, "2025-04-07", 6.5, "Cash", "");
    // Another supplier's payments change nothing.
    addSupplierPayment(*m_db, addSupplier(*m_db, "Other"), "2025-04-07", 5.0, "Cash", "");

    // Read directly, without a page, so the order comes from the function itself and not from the
    // table.
    const QList<PassbookEntry> entries = supplierPassbookEntries(asha);
    QStringList texts;
    QList<double> paid;
    for (const PassbookEntry &e : entries) {
        texts << e.particulars;
        paid << e.debit;
    }
    // Within a day the entries are sorted by their text, character by character: B-10 comes before
    // b-2, and a bracket before a dash. The payment of zero is listed too.
    QCOMPARE(texts, QStringList({"Purchase Bill: Z", "Payment", "Purchase Bill: B-10", "Purchase Bill: b-2",
                                 "Payment (UPI)", "Payment - cheque 12", "Payment (Cash)", "Payment (Cash)",
                                 "Payment (Cash)", "Payment (Cash)"}));
    // The last four entries are the cash payments of 7 April, entered as 9, 4, 9 and 6.5 and now
    // sorted by amount.
    QCOMPARE(paid.mid(6), QList<double>({4.0, 6.5, 9.0, 9.0}));
    QVERIFY(!entries.first().date.isValid());
    QCOMPARE(entries.at(2).date, QDate(2025, 4, 5));
}

QTEST_MAIN(SupplierLogTest)
#include "tst_supplierlog.moc"
