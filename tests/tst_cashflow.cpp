#include "app/startup.h"
#include "books/keptcashflow.h"
#include "books/ledgertotals.h"
#include "books/money.h"
#include "core/keptfigures.h"
#include "finance/cashflow.h"
#include "finance/cashflowstatement.h"
#include "finance/financialstatements.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace StatementsFixture;

class CashFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modesAndCategories_data();
    void modesAndCategories();
    void bars_data();
    void bars();
    void summary();
    void registerFilters_data();
    void registerFilters();
    void registerWithoutPayrollOrLogbook();
    void registerNewestFirst();
    void registerDocumentNumbers();
    void pageFiltersKeepTheCards();
    void pageCells();
    void pageReadsNothingUntilShown();
    void pageOfNothingAndOfOne();
    void pageBarsAndNetFlow();
    void pageSortsByValueAndReloadsNewestFirst();
    void sameDateRowsInFixedOrder_data();
    void sameDateRowsInFixedOrder();
    void pagesAndSortsKeepTheRegistersOrder_data();
    void pagesAndSortsKeepTheRegistersOrder();
    void keptFiguresFollowTheLines_data();
    void keptFiguresFollowTheLines();
    void tableMadeAfterStartUp_data();
    void tableMadeAfterStartUp();
    void keptRowsAgreeAfterPostings_data();
    void keptRowsAgreeAfterPostings();
    void keptRowsMendedAfterAnotherWriter_data();
    void keptRowsMendedAfterAnotherWriter();

private:
    void fillBook();
    void showPage();
    QString text(const char *name) const { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QTableView *table() const { return m_page->findChild<QTableView *>(QStringLiteral("tableLedger")); }
    QString cell(int row, int column) const { return table()->model()->index(row, column).data().toString(); }
    QStringList cards() const;
    QStringList rowKeys() const;
    QStringList rowTexts() const;
    void scrollToTheEnd();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<CashFlow> m_page;
};

void CashFlowTest::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void CashFlowTest::cleanup()
{
    m_page.reset();
    m_db.reset();
}

void CashFlowTest::showPage()
{
    m_page = std::make_unique<CashFlow>();
    m_page->show();
}

QStringList CashFlowTest::cards() const
{
    QStringList out;
    for (const char *name : {"lblCashBalance", "lblCashPaid", "lblBankBalance", "lblBankPaid", "lblNetBalance",
                             "lblOutflowBalance", "lblInflowAmount", "lblOutflowAmount", "lblNetFlowAmount"})
        out << text(name);
    return out;
}

// Each row as its description and the amount it moved.
QStringList CashFlowTest::rowKeys() const
{
    QStringList keys;
    for (int r = 0; r < table()->model()->rowCount(); ++r)
        keys << cell(r, 1) + QLatin1Char(' ') + (cell(r, 3) != QLatin1String("-") ? cell(r, 3) : cell(r, 4));
    return keys;
}

// Each row as its cells.
QStringList CashFlowTest::rowTexts() const
{
    QStringList rows;
    for (int r = 0; r < table()->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << cell(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void CashFlowTest::scrollToTheEnd()
{
    for (int guard = 0; guard < 100 && table()->model()->canFetchMore(QModelIndex()); ++guard) {
        table()->scrollToBottom();
        QCoreApplication::processEvents();
    }
}

void CashFlowTest::modesAndCategories_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cashMode");
    QTest::addColumn<bool>("inflow");
    QTest::newRow("cash") << "Cash" << true << false;
    QTest::newRow("drawer") << " Cash Drawer Account " << true << false;
    QTest::newRow("lower case") << "petty cash" << true << false;
    QTest::newRow("bank") << "Bank / UPI" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("blanks") << "   " << false << false;
    QTest::newRow("receipt") << "Receipt from Customer (Inward)" << false << true;
    QTest::newRow("inward only") << "misc INWARD" << false << true;
    QTest::newRow("outward") << "Payment to Supplier (Outward)" << false << false;
}

void CashFlowTest::modesAndCategories()
{
    QFETCH(QString, text);
    QFETCH(bool, cashMode);
    QFETCH(bool, inflow);
    QCOMPARE(isCashMode(text), cashMode);
    QCOMPARE(isInflowCategory(text), inflow);
}

void CashFlowTest::bars_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::addColumn<int>("inPercent");
    QTest::addColumn<int>("outPercent");
    QTest::newRow("nothing moved") << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("1000 in, 3000 out") << 1000.0 << 3000.0 << 25 << 75;
    QTest::newRow("halves round away from zero") << 1.0 << 7.0 << 13 << 88;
    QTest::newRow("all in") << 50.0 << 0.0 << 100 << 0;
}

void CashFlowTest::bars()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QFETCH(int, inPercent);
    QFETCH(int, outPercent);
    CashFlowSummary s;
    s.cashIn = in;
    s.bankOut = out;
    QCOMPARE(s.inflowPercent(), inPercent);
    QCOMPARE(s.outflowPercent(), outPercent);
}

// Every kind of movement once; credit sales and purchases, blank methods and
// unreleased salaries never move money.
void CashFlowTest::fillBook()
{
    TestDatabase &db = *m_db;
    sale(db, "INV-2025-0001", 1000, "Cash", "2025-06-01");
    sale(db, "INV-2025-0002", 2000, "Bank / UPI / Online", "2025-06-02");
    sale(db, "INV-2025-0003", 5000, "Credit (Udhaar)", "2025-06-03");
    sale(db, "INV-2025-0004", 700, "  ", "2025-06-04");
    purchase(db, "M001", 300, "Cash", "2025-06-05");
    purchase(db, "M002", 400, "Bank / UPI", "2025-06-06");
    purchase(db, "M003", 900, "credit (udhaar)", "2025-06-07");
    purchase(db, "M004", 900, "", "2025-06-07");
    logbook(db, "Receipt from Customer (Inward)", "Asha", 250, "Cash", "2025-06-08");
    logbook(db, "Receipt from Customer (Inward)", "Bina", 150, "Bank / UPI", "2025-06-09");
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 100, "Cheque", "2025-06-10");
    logbook(db, "Office Expense (Outward)", "Tea", 50, "Cash", "2025-06-11");
    logbook(db, QVariant(), "Unknown", 20, "Card", "2025-06-12");
    voucher(db, "Rent", 70, "Cash Drawer Account", "2025-06-13");
    voucher(db, "Refund", -80, "Bank / UPI / Corporate Card", "2025-06-14");
    salary(db, 900, QStringLiteral("2025-06-30"));
    salary(db, 500, QVariant());
}

void CashFlowTest::summary()
{
    fillBook();
    const CashFlowSummary s = readCashFlowSummary();
    QCOMPARE(s.cashIn, 1250.0);
    QCOMPARE(s.bankIn, 2150.0);
    QCOMPARE(s.cashOut, 420.0);  // 300 + 50 + 70
    QCOMPARE(s.bankOut, 1500.0); // 400 + 100 + 20 (no category) + 80 (by its size) + 900
    QCOMPARE(s.cashBalance(), 830.0);
    QCOMPARE(s.bankBalance(), 650.0);
    QCOMPARE(s.netFlow(), 3400.0 - 1920.0);
}

void CashFlowTest::registerFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("all") << kCashFlowAllMethods
                         << QStringList{"Staff Monthly Salary", "Expense: Refund", "Expense: Rent",
                                        "Tea", "Ravi", "Bina", "Asha", "Purchase Bill (Inv: M002)",
                                        "Purchase Bill (Inv: M001)", "Sales Revenue (Inv: INV-2025-0002)",
                                        "Sales Revenue (Inv: INV-2025-0001)"};
    QTest::newRow("cash") << kCashFlowCash
                          << QStringList{"Expense: Rent", "Tea", "Asha", "Purchase Bill (Inv: M001)",
                                         "Sales Revenue (Inv: INV-2025-0001)"};
    QTest::newRow("bank") << kCashFlowBank
                          << QStringList{"Staff Monthly Salary", "Expense: Refund", "Ravi", "Bina",
                                         "Purchase Bill (Inv: M002)",
                                         "Sales Revenue (Inv: INV-2025-0002)"};
}

void CashFlowTest::registerFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, descriptions);
    fillBook();
    const CashFlowRegister reg = readCashFlowRegister(filter);
    QVERIFY(reg.ok);
    QStringList seen;
    for (int i = 0; i < reg.rows.size(); ++i)
        seen << reg.description(i);
    QCOMPARE(seen, descriptions);
    for (int i = 0; i < reg.rows.size(); ++i) {
        if (reg.description(i) == QLatin1String("Expense: Refund"))
            QCOMPARE(reg.outflow(i), -80.0); // as stored; the page shows it in parentheses
        if (reg.description(i) == QLatin1String("Staff Monthly Salary"))
            QCOMPARE(reg.mode(i), kCashFlowBank);
    }
}

void CashFlowTest::registerWithoutPayrollOrLogbook()
{
    // Only the start-up tables and the vouchers: the other branches are
    // simply not there.
    sale(*m_db, "INV-2025-0001", 1000, "Cash", "2025-06-01");
    purchase(*m_db, "M001", 300, "Bank / UPI", "2025-06-05");
    voucher(*m_db, "Rent", 70, "Cash Drawer Account", "2025-06-13");
    QVERIFY(!m_db->db().tables().contains("staff_salary_vouchers"));
    QVERIFY(!m_db->db().tables().contains("business_payments_out"));
    const CashFlowRegister reg = readCashFlowRegister(kCashFlowAllMethods);
    QVERIFY2(reg.ok, qPrintable(reg.error));
    QCOMPARE(reg.rows.size(), 3);
    const CashFlowSummary s = readCashFlowSummary();
    QCOMPARE(s.cashIn, 1000.0);
    QCOMPARE(s.outflow(), 370.0);
}

void CashFlowTest::registerNewestFirst()
{
    sale(*m_db, "INV-2025-0001", 10, "Cash", "2024-01-05");
    sale(*m_db, "INV-2025-0002", 20, "Cash", "2026-02-01");
    purchase(*m_db, "M001", 5, "Cash", "2025-03-03");
    const CashFlowRegister reg = readCashFlowRegister(kCashFlowAllMethods);
    QCOMPARE(reg.rows.size(), 3);
    QCOMPARE(reg.date(0), QStringLiteral("2026-02-01"));
    QCOMPARE(reg.date(1), QStringLiteral("2025-03-03"));
    QCOMPARE(reg.date(2), QStringLiteral("2024-01-05"));
}

void CashFlowTest::registerDocumentNumbers()
{
    // No number gives no description, as SQL's joining did; an empty one
    // still names the kind.
    sale(*m_db, "S-NULL", 10, "Cash", "2024-01-05");
    sale(*m_db, "S-EMPTY", 20, "Cash", "2024-01-04");
    purchase(*m_db, "P1", 5, "Cash", "2024-01-03");
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("UPDATE sales_ledgers SET invoice_no = NULL WHERE invoice_no = 'S-NULL'"));
    QVERIFY(q.exec("UPDATE sales_ledgers SET invoice_no = '' WHERE invoice_no = 'S-EMPTY'"));
    const CashFlowRegister reg = readCashFlowRegister(kCashFlowAllMethods);
    QCOMPARE(reg.rows.size(), 3);
    QCOMPARE(reg.description(0), QString());
    QCOMPARE(reg.description(1), QStringLiteral("Sales Revenue (Inv: )"));
    QCOMPARE(reg.description(2), QStringLiteral("Purchase Bill (Inv: P1)"));
}

void CashFlowTest::pageFiltersKeepTheCards()
{
    fillBook();
    showPage();
    QCOMPARE(table()->model()->rowCount(), 11);
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("11 transactions"));
    QCOMPARE(text("lblLedgerStatus"), QStringLiteral("LIVE DATA"));
    const QStringList before = cards();
    QCOMPARE(before, (QStringList{"\u20B9 830.00", "Outflow: \u20B9 420.00", "\u20B9 650.00",
                                  "Outflow: \u20B9 1,500.00", "\u20B9 1,480.00", "\u20B9 1,920.00",
                                  "\u20B9 3,400.00", "\u20B9 1,920.00", "\u20B9 1,480.00"}));

    auto *filter = m_page->findChild<QComboBox *>(QStringLiteral("cmbModeFilter"));
    QCOMPARE(filter->itemText(0), QStringLiteral("All Payment Methods"));
    filter->setCurrentIndex(1);
    QCOMPARE(table()->model()->rowCount(), 5);
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("5 transactions"));
    QCOMPARE(cards(), before);
    filter->setCurrentIndex(2);
    QCOMPARE(table()->model()->rowCount(), 6);
    QCOMPARE(cell(0, 1), QStringLiteral("Staff Monthly Salary")); // hidden under Cash, always in the cards
    QCOMPARE(cards(), before);
}

void CashFlowTest::pageCells()
{
    sale(*m_db, "INV-2025-0001", 1000, "Cash", "2025-06-01");
    voucher(*m_db, "Refund", -80, "", "2025-06-14");
    showPage();
    auto *model = table()->model();
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Inflow (+)"));
    // The refund: stored negative, shown in parentheses without colour.
    QCOMPARE(cell(0, 1), QStringLiteral("Expense: Refund"));
    QCOMPARE(cell(0, 3), QStringLiteral("-"));
    QCOMPARE(cell(0, 4), QStringLiteral("(\u20B9 80.00)"));
    QVERIFY(!model->index(0, 4).data(Qt::ForegroundRole).isValid());
    QCOMPARE(cell(0, 5), QStringLiteral("Not Specified"));
    QCOMPARE(model->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), QColor("#4f46e5"));
    QCOMPARE(model->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor("#be123c"));
    // The sale.
    QCOMPARE(cell(1, 0), QStringLiteral("2025-06-01"));
    QCOMPARE(cell(1, 1), QStringLiteral("Sales Revenue (Inv: INV-2025-0001)"));
    QCOMPARE(cell(1, 3), QStringLiteral("\u20B9 1,000.00"));
    QCOMPARE(model->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor("#059669"));
    QCOMPARE(model->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor("#047857"));
    QCOMPARE(model->index(1, 5).data(Qt::ForegroundRole).value<QColor>(), QColor("#059669"));
    QCOMPARE(cell(1, 4), QStringLiteral("-"));
}

// The main window builds every page at start-up: the register is read when
// the page is shown, not when it is built.
void CashFlowTest::pageReadsNothingUntilShown()
{
    sale(*m_db, "INV-2025-0001", 1000, "Cash", "2025-06-01");
    voucher(*m_db, "Refund", -80, "", "2025-06-14");
    m_page = std::make_unique<CashFlow>();
    QCOMPARE(table()->model()->rowCount(), 0);
    QCOMPARE(text("lblInflowAmount"), QStringLiteral("\u20B9 0.00"));
    m_page->show();
    QCOMPARE(table()->model()->rowCount(), 2);
    QCOMPARE(text("lblInflowAmount"), QStringLiteral("\u20B9 1,000.00"));
}

void CashFlowTest::pageOfNothingAndOfOne()
{
    showPage();
    QCOMPARE(text("lblLedgerStatus"), QStringLiteral("NO TRANSACTIONS"));
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("0 transactions"));
    QCOMPARE(text("lblNetFlowAmount"), QStringLiteral("\u20B9 0.00"));
    QVERIFY(m_page->findChild<QLabel *>("lblNetFlowAmount")->styleSheet().contains("#2563eb"));
    QCOMPARE(m_page->findChild<QProgressBar *>("progressInflow")->value(), 0);
    QCOMPARE(m_page->findChild<QProgressBar *>("progressOutflow")->value(), 0);

    sale(*m_db, "INV-2025-0001", 10, "Cash");
    QTest::mouseClick(m_page->findChild<QPushButton *>("btnRefresh"), Qt::LeftButton);
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("1 transaction"));
    QCOMPARE(text("lblLedgerStatus"), QStringLiteral("LIVE DATA"));
}

void CashFlowTest::pageBarsAndNetFlow()
{
    sale(*m_db, "INV-2025-0001", 1000, "Cash");
    purchase(*m_db, "M001", 3000, "Bank / UPI");
    showPage();
    QCOMPARE(m_page->findChild<QProgressBar *>("progressInflow")->value(), 25);
    QCOMPARE(m_page->findChild<QProgressBar *>("progressOutflow")->value(), 75);
    QCOMPARE(text("lblNetFlowAmount"), QStringLiteral("(\u20B9 2,000.00)"));
    QVERIFY(m_page->findChild<QLabel *>("lblNetFlowAmount")->styleSheet().contains("#e11d48"));
}

void CashFlowTest::pageSortsByValueAndReloadsNewestFirst()
{
    sale(*m_db, "INV-2025-0001", 9, "Cash", "2025-06-01");
    sale(*m_db, "INV-2025-0002", 1000, "Cash", "2025-06-02");
    sale(*m_db, "INV-2025-0003", 200, "Cash", "2025-06-03");
    showPage();
    QCOMPARE(cell(0, 0), QStringLiteral("2025-06-03"));
    table()->sortByColumn(3, Qt::AscendingOrder);
    QCOMPARE((QStringList{cell(0, 3), cell(1, 3), cell(2, 3)}),
             (QStringList{"\u20B9 9.00", "\u20B9 200.00", "\u20B9 1,000.00"}));
    QTest::mouseClick(m_page->findChild<QPushButton *>("btnRefresh"), Qt::LeftButton);
    QCOMPARE((QStringList{cell(0, 0), cell(1, 0), cell(2, 0)}),
             (QStringList{"2025-06-03", "2025-06-02", "2025-06-01"}));
    QCOMPARE(table()->horizontalHeader()->sortIndicatorSection(), 0);
}

void CashFlowTest::sameDateRowsInFixedOrder_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("all") << 0
                         << QStringList{"Sales Revenue (Inv: INV-2025-0003) \u20B9 500.00",
                                        "Sales Revenue (Inv: INV-2025-0002) \u20B9 2,000.00",
                                        "Sales Revenue (Inv: INV-2025-0001) \u20B9 1,000.00",
                                        "Purchase Bill (Inv: M001) \u20B9 300.00",
                                        "Bina \u20B9 150.00",
                                        "Asha \u20B9 250.00",
                                        "Ravi \u20B9 100.00",
                                        "Expense: New Rent \u20B9 80.00",
                                        "Expense: Old Rent \u20B9 70.00",
                                        "Staff Monthly Salary \u20B9 950.00",
                                        "Staff Monthly Salary \u20B9 900.00",
                                        "Purchase Bill (Inv: M002) \u20B9 400.00"};
    QTest::newRow("cash") << 1
                          << QStringList{"Sales Revenue (Inv: INV-2025-0003) \u20B9 500.00",
                                         "Sales Revenue (Inv: INV-2025-0001) \u20B9 1,000.00",
                                         "Asha \u20B9 250.00",
                                         "Expense: Old Rent \u20B9 70.00",
                                         "Purchase Bill (Inv: M002) \u20B9 400.00"};
    QTest::newRow("bank") << 2
                          << QStringList{"Sales Revenue (Inv: INV-2025-0002) \u20B9 2,000.00",
                                         "Purchase Bill (Inv: M001) \u20B9 300.00",
                                         "Bina \u20B9 150.00",
                                         "Ravi \u20B9 100.00",
                                         "Expense: New Rent \u20B9 80.00",
                                         "Staff Monthly Salary \u20B9 950.00",
                                         "Staff Monthly Salary \u20B9 900.00"};
}

// Rows of one date follow the kinds in a fixed order (sales, purchases,
// receipts, payments, expenses, salaries), the newest record of a kind
// first, whatever order they were posted in, and keep it on every reload.
void CashFlowTest::sameDateRowsInFixedOrder()
{
    QFETCH(int, filterIndex);
    QFETCH(QStringList, keys);
    const QString day = QStringLiteral("2025-07-01");
    TestDatabase &db = *m_db;
    salary(db, 900, day);
    voucher(db, "Old Rent", 70, "Cash Drawer Account", day);
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 100, "Bank / UPI", day);
    sale(db, "INV-2025-0001", 1000, "Cash", day);
    logbook(db, "Receipt from Customer (Inward)", "Asha", 250, "Cash", day);
    purchase(db, "M001", 300, "Bank / UPI", day);
    voucher(db, "New Rent", 80, "Bank / UPI / Corporate Card", day);
    sale(db, "INV-2025-0002", 2000, "Bank / UPI / Online", day);
    logbook(db, "Receipt from Customer (Inward)", "Bina", 150, "Bank / UPI", day);
    sale(db, "INV-2025-0003", 500, "Cash", "2025-07-02");
    purchase(db, "M002", 400, "Cash", "2025-06-30");
    salary(db, 950, day);

    showPage();
    m_page->findChild<QComboBox *>(QStringLiteral("cmbModeFilter"))->setCurrentIndex(filterIndex);
    QCOMPARE(rowKeys(), keys);
    QTest::mouseClick(m_page->findChild<QPushButton *>("btnRefresh"), Qt::LeftButton);
    QCOMPARE(rowKeys(), keys);
    // Sorted by another column, then reloaded: newest first again, same ties.
    table()->sortByColumn(3, Qt::AscendingOrder);
    QTest::mouseClick(m_page->findChild<QPushButton *>("btnRefresh"), Qt::LeftButton);
    QCOMPARE(rowKeys(), keys);
    m_page->hide();
    m_page->show();
    QCOMPARE(rowKeys(), keys);
}

void CashFlowTest::pagesAndSortsKeepTheRegistersOrder_data()
{
    // Sorts as the header clicks them: column and 'a'scending or 'd'escending.
    QTest::addColumn<QStringList>("sorts");
    QTest::addColumn<int>("count");
    // Every so many rows has no date (0: none).
    QTest::addColumn<int>("undatedEvery");
    QTest::addColumn<QString>("filter");
    // Sorted from the rows the book keeps, filled by its triggers as the
    // movements are written.
    QTest::addColumn<bool>("kept");
    const QString all = kCashFlowAllMethods;
    for (const bool kept : {false, true}) {
        const QString suffix = kept ? QStringLiteral(", kept rows") : QString();
        QTest::newRow(qPrintable(QStringLiteral("register") + suffix)) << QStringList() << 360 << 0 << all << kept;
        // Each kind read over several of its own pages.
        QTest::newRow(qPrintable(QStringLiteral("register, long kinds") + suffix)) << QStringList() << 2400 << 0 << all << kept;
        QTest::newRow(qPrintable(QStringLiteral("register, some undated") + suffix)) << QStringList() << 360 << 25 << all << kept;
        for (int column = 0; column < 6; ++column) {
            for (const char *way : {"a", "d"}) {
                const QString sort = QString::number(column) + QLatin1String(way);
                QTest::newRow(qPrintable(sort + suffix)) << QStringList{sort} << 360 << 0 << all << kept;
            }
        }
        QTest::newRow(qPrintable(QStringLiteral("type, then outflow") + suffix)) << QStringList{"2a", "4d"} << 360 << 0 << all << kept;
        // A kind of more rows than the first page.
        QTest::newRow(qPrintable(QStringLiteral("outflow, long kinds") + suffix)) << QStringList{"4d"} << 2400 << 0 << all << kept;
        QTest::newRow(qPrintable(QStringLiteral("description, long kinds") + suffix)) << QStringList{"1d"} << 2400 << 0 << all << kept;
        QTest::newRow(qPrintable(QStringLiteral("mode, inflow, date") + suffix)) << QStringList{"5d", "3a", "0a"} << 360 << 0 << all << kept;
        // Sorted by the date first, read over several spans of dates.
        QTest::newRow(qPrintable(QStringLiteral("description, then newest first, long kinds") + suffix)) << QStringList{"1a", "0d"} << 2400 << 0 << all << kept;
        QTest::newRow(qPrintable(QStringLiteral("oldest first, long kinds, some undated") + suffix)) << QStringList{"0a"} << 2400 << 40 << all << kept;
        QTest::newRow(qPrintable(QStringLiteral("mode, then newest first, some undated") + suffix)) << QStringList{"5a", "0d"} << 360 << 25 << all << kept;
        QTest::newRow(qPrintable(QStringLiteral("inflow, then oldest first, some undated") + suffix)) << QStringList{"3d", "0a"} << 360 << 25 << all << kept;
        // Under a filter, sorted by the date first and by another column.
        QTest::newRow(qPrintable(QStringLiteral("cash, description, then newest first") + suffix)) << QStringList{"1d", "0d"} << 2400 << 40 << kCashFlowCash << kept;
        QTest::newRow(qPrintable(QStringLiteral("bank, outflow") + suffix)) << QStringList{"4d"} << 1200 << 0 << kCashFlowBank << kept;
    }
}

// A register of more rows than a page shows its first page and reads the
// rest as the list is scrolled. Page after page the rows keep the whole
// register's order, and a sort by a column gives the order the page gave
// when it sorted every row in place: that column decides, rows it leaves
// equal keep the order they had.
void CashFlowTest::pagesAndSortsKeepTheRegistersOrder()
{
    QFETCH(QStringList, sorts);
    QFETCH(int, count);
    QFETCH(int, undatedEvery);
    QFETCH(QString, filter);
    QFETCH(bool, kept);
    struct Row
    {
        QString date;
        int kind = 0;
        int serial = 0; // posting order within its table
        QString cells[6];
        double inflow = 0;
        double outflow = 0;
    };
    // The long s is cash to the filter but not to SQL's LIKE, so the bank
    // filter reads rows it does not show.
    const QStringList modes = {QStringLiteral("Cash"), QStringLiteral("Bank / UPI"), QStringLiteral("Cheque"),
                               QStringLiteral(u"Petty Ca\u017Fh")};
    QList<Row> rows;
    int logbookSerial = 0;
    TestDatabase &db = *m_db;
    if (kept) {
        createLogbook(db);
        ensureExpenseTables();
        ensureSalaryHistoryTables();
        QVERIFY(prepareKeptFigures(db.db()));
    }
    QVERIFY(db.exec("BEGIN"));
    for (int i = 0; i < count; ++i) {
        Row r;
        r.kind = (i * 5) % 6;
        r.serial = i;
        // Salaries without a date are not released: never in the register.
        if (undatedEvery == 0 || i % undatedEvery != 0 || r.kind == 5)
            r.date = QStringLiteral("2025-07-%1").arg(1 + (i * 7) % 9, 2, 10, QLatin1Char('0'));
        const double amount = 100 + (i * 37) % 5 * 50;
        const QString mode = modes.at(i % 4);
        switch (r.kind) {
        case 0:
            sale(db, QStringLiteral("S%1").arg(i), amount, mode, r.date);
            r.cells[1] = QStringLiteral("Sales Revenue (Inv: S%1)").arg(i);
            r.cells[2] = QStringLiteral("Sales");
            break;
        case 1:
            purchase(db, QStringLiteral("P%1").arg(i), amount, mode, r.date);
            r.cells[1] = QStringLiteral("Purchase Bill (Inv: P%1)").arg(i);
            r.cells[2] = QStringLiteral("Purchases");
            break;
        case 2:
        case 3:
            r.cells[2] = r.kind == 2 ? QStringLiteral("Receipt from Customer (Inward)")
                                     : QStringLiteral("Payment to Supplier (Outward)");
            logbook(db, r.cells[2], QStringLiteral("Party %1").arg(i % 7), amount, mode, r.date);
            r.cells[1] = QStringLiteral("Party %1").arg(i % 7);
            r.serial = logbookSerial++;
            break;
        case 4:
            voucher(db, QStringLiteral("Head %1").arg(i % 4), amount, mode, r.date);
            r.cells[1] = QStringLiteral("Expense: Head %1").arg(i % 4);
            r.cells[2] = QStringLiteral("Office Rent");
            break;
        default:
            salary(db, amount, r.date);
            r.cells[1] = QStringLiteral("Staff Monthly Salary");
            r.cells[2] = QStringLiteral("Payroll");
            break;
        }
        const bool in = r.kind == 0 || r.kind == 2;
        (in ? r.inflow : r.outflow) = amount;
        r.cells[0] = r.date;
        r.cells[3] = in ? formatCurrencyAccounting(amount) : QStringLiteral("-");
        r.cells[4] = in ? QStringLiteral("-") : formatCurrencyAccounting(amount);
        r.cells[5] = r.kind == 5 ? QStringLiteral("Bank Current Account / UPI") : mode;
        rows << r;
    }
    QVERIFY(db.exec("COMMIT"));
    if (logbookSerial == 0)
        QFAIL("no logbook rows");
    // Logbook rows of both kinds share one table; the serial within a kind
    // is the posting order all the same.

    // The register: latest date first, on one date the kinds in order, the
    // newest record of a kind first.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.date != b.date)
            return a.date > b.date;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.serial > b.serial;
    });
    for (const QString &sort : sorts) {
        const int column = sort.left(1).toInt();
        const bool descending = sort.endsWith(QLatin1Char('d'));
        const auto key = [column](const Row &r) -> QVariant {
            if (column == 3)
                return r.inflow;
            if (column == 4)
                return r.outflow;
            return r.cells[column];
        };
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            const QVariant x = key(descending ? b : a);
            const QVariant y = key(descending ? a : b);
            return x.typeId() == QMetaType::Double ? x.toDouble() < y.toDouble() : x.toString() < y.toString();
        });
    }
    // Without the kept rows' triggers on the tables made after start-up, the
    // sorts read the tables of movements.
    if (kept)
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM cash_flow_rows").toInt(), rows.size());
    // The cash filter has always listed only the modes where SQL's LIKE finds
    // "cash" (ASCII letters in any case).
    rows.removeIf([&](const Row &r) {
        return !cashFlowRowShown(filter, r.cells[5])
               || (filter == kCashFlowCash && !r.cells[5].toLower().contains(QLatin1String("cash")));
    });
    QStringList expected;
    for (const Row &r : rows) {
        QStringList cells;
        for (const QString &c : r.cells)
            cells << c;
        expected << cells.join(QLatin1Char('|'));
    }

    showPage();
    m_page->findChild<QComboBox *>(QStringLiteral("cmbModeFilter"))->setCurrentText(filter);
    QCOMPARE(table()->model()->rowCount(), 256);
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("%1 transactions").arg(rows.size()));
    for (const QString &sort : sorts)
        table()->sortByColumn(sort.left(1).toInt(),
                              sort.endsWith(QLatin1Char('d')) ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(table()->model()->rowCount(), 256);
    scrollToTheEnd();
    QCOMPARE(rowTexts(), expected);
}

namespace {

const QStringList kFlowTotals = {"sales_flow_totals", "purchase_flow_totals", "logbook_flow_totals",
                                 "expense_flow_totals", "salary_flow_totals"};

// The register's count and every card figure under each filter, as shown.
QStringList countsAndCards()
{
    QStringList out;
    for (const QString &filter : {kCashFlowAllMethods, kCashFlowCash, kCashFlowBank}) {
        const CashFlowTotals t = CashFlowReader(filter).totals();
        const CashFlowSummary &s = t.summary;
        out << QStringLiteral("%1 %2 rows").arg(filter).arg(t.rows);
        for (double amount : {s.cashIn, s.cashOut, s.bankIn, s.bankOut, s.netBalance(), s.netFlow()})
            out << formatCurrencyAccounting(amount);
        out << QString::number(s.inflowPercent()) << QString::number(s.outflowPercent())
            << (isNetLoss(s.netFlow()) ? "loss" : "gain");
    }
    return out;
}

} // namespace

void CashFlowTest::keptFiguresFollowTheLines_data()
{
    QTest::addColumn<bool>("elsewhere"); // the changes written by another program
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("kept");
    QTest::newRow("as kept at start-up") << false << QStringList() << true;
    QTest::newRow("posted later") << false
        << QStringList{"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('INV-9', 0, 120.5, '2025-06-20', 'cash ')",
                       "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, date, payment_method) "
                       "VALUES ('M9', 1, 33, '2025-08-01', 'UPI')",
                       "INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                       "payment_date) VALUES ('Receipt (Inward)', 'Chand', 75, NULL, '2025-06-21')",
                       "INSERT INTO office_expenditures (voucher_no, date, expense_name, payment_source, amount) "
                       "VALUES ('EXP-9', '2025-06-22', 'Ink', 'CASH', 12)",
                       "INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, net_paid, "
                       "processed_date) VALUES (2, '7', '2025', 640, '2025-07-31')"}
        << true;
    QTest::newRow("moved to another month, mode, category, release") << false
        << QStringList{"UPDATE sales_ledgers SET payment_method = 'Cash', date = '2025-07-03' "
                       "WHERE invoice_no = 'INV-2025-0003'",
                       "UPDATE sales_ledgers SET date = NULL WHERE invoice_no = 'INV-2025-0002'",
                       "UPDATE purchase_ledgers SET payment_method = 'Credit' WHERE invoice_no = 'M001'",
                       "UPDATE business_payments_out SET category = 'Payment (Outward)', payment_mode = 'Cash' "
                       "WHERE party_or_head = 'Bina'",
                       "UPDATE business_payments_out SET category = 'Receipt (Inward)' WHERE category IS NULL",
                       "UPDATE office_expenditures SET payment_source = NULL, date = '2025-05-31' "
                       "WHERE expense_name = 'Rent'",
                       "UPDATE staff_salary_vouchers SET processed_date = '2025-07-31' WHERE processed_date IS NULL",
                       "UPDATE staff_salary_vouchers SET processed_date = '  ' WHERE net_paid = 900"}
        << true;
    QTest::newRow("amounts edited") << false
        << QStringList{"UPDATE sales_ledgers SET total_amount = -total_amount WHERE invoice_no = 'INV-2025-0001'",
                       "UPDATE purchase_ledgers SET total_amount = NULL WHERE invoice_no = 'M002'",
                       "UPDATE business_payments_out SET amount = amount * 3 WHERE party_or_head = 'Tea'",
                       "UPDATE office_expenditures SET amount = 0.1 WHERE expense_name = 'Refund'",
                       "UPDATE staff_salary_vouchers SET net_paid = 0.2"}
        << true;
    QTest::newRow("removed") << false
        << QStringList{"DELETE FROM sales_ledgers WHERE invoice_no = 'INV-2025-0001'",
                       "DELETE FROM purchase_ledgers WHERE payment_method = ''",
                       "DELETE FROM business_payments_out WHERE party_or_head IN ('Asha', 'Ravi')",
                       "DELETE FROM office_expenditures WHERE expense_name = 'Rent'",
                       "DELETE FROM staff_salary_vouchers WHERE processed_date IS NOT NULL"}
        << true;
    QTest::newRow("every line removed") << false
        << QStringList{"DELETE FROM sales_ledgers", "DELETE FROM purchase_ledgers", "DELETE FROM business_payments_out",
                       "DELETE FROM office_expenditures", "DELETE FROM staff_salary_vouchers"}
        << true;
    QTest::newRow("posting rolled back") << false
        << QStringList{"BEGIN",
                       "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('INV-9', 0, 5000, '2025-06-10', 'Cash')",
                       "DELETE FROM business_payments_out", "UPDATE staff_salary_vouchers SET net_paid = 1",
                       "ROLLBACK"}
        << true;
    // On the half paisa the last bits decide the paisa shown: such a book
    // is summed from its lines.
    QTest::newRow("a fraction of a paisa") << false
        << QStringList{"UPDATE office_expenditures SET amount = 30.005 WHERE expense_name = 'Rent'"} << false;
    QTest::newRow("a part lost") << true
        << QStringList{"DROP TRIGGER logbook_flow_totals_line_added",
                       "INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                       "payment_date) VALUES ('Receipt (Inward)', 'Chand', 75, 'Cash', '2025-06-21')"}
        << false;
}

// Whatever writes, edits or removes movements, the count and the cards read
// from the kept sums are those the lines give, under every filter, and the
// register's kept rows are those the lines give.
void CashFlowTest::keptFiguresFollowTheLines()
{
    QFETCH(bool, elsewhere);
    QFETCH(QStringList, changes);
    QFETCH(bool, kept);
    fillBook();
    // Modes blank, missing and in other letter case, dates in other forms
    // and missing, amounts missing.
    sale(*m_db, "INV-2025-0005", 45, QVariant(), "2025-06-15");
    sale(*m_db, "INV-2025-0006", 55, "CASH ", "15/06/2025");
    purchase(*m_db, "M005", 65, "Cheque", "");
    QVERIFY(m_db->exec("INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                       "payment_date) VALUES ('Receipt (Inward)', 'Dev', NULL, NULL, NULL)"));
    voucher(*m_db, "Lamp", 35, " cash", "2025-07-01");
    salary(*m_db, 300, QStringLiteral("   "));
    QString error;
    QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    QVERIFY(cashFlowTotalsToRead(m_db->db()));
    for (const QString &change : changes)
        QVERIFY2(elsewhere ? m_db->execElsewhere(change) : m_db->exec(change), qPrintable(change));
    QCOMPARE(cashFlowTotalsToRead(m_db->db()), kept);

    // The rows the triggers kept are those a fresh build gives, values
    // stored as the same kinds of value.
    const auto keptRows = [this] {
        QSqlQuery q(m_db->db());
        QStringList rows;
        if (!q.exec("SELECT kind, src, quote(date), quote(description), quote(type), quote(inflow), "
                    "quote(outflow), quote(mode), cash FROM cash_flow_rows ORDER BY kind, src"))
            return QStringList{q.lastError().text()};
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < 9; ++i)
                values << q.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    };
    const QStringList rows = keptRows();
    QVERIFY(m_db->exec("DROP TABLE cash_flow_rows"));
    QVERIFY(prepareKeptFigures(m_db->db()));
    QCOMPARE(rows, keptRows());

    const QStringList figures = countsAndCards();
    for (const QString &table : kFlowTotals) {
        for (const char *trigger : {"_line_added", "_line_changed", "_line_removed"})
            QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(table, QLatin1String(trigger))));
        QVERIFY(m_db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)));
    }
    KeptFigures::forgetAll(); // as a run that never made them
    // Without their kept sums the tables are summed from their lines; a book
    // left without a line has nothing to sum.
    bool anyLine = false;
    for (const char *lines : {"sales_ledgers", "purchase_ledgers", "business_payments_out", "office_expenditures",
                              "staff_salary_vouchers"})
        anyLine = anyLine || tableHoldsRows(m_db->db(), QLatin1String(lines));
    QCOMPARE(cashFlowTotalsToRead(m_db->db()), !anyLine);
    QCOMPARE(figures, countsAndCards());
}

// A table a page makes after start-up lists and adds nothing while it has
// no line: the cards and the sorted register still come from what the book
// keeps (altered here only to tell which was read). Its first line, with no
// kept sums or rows of its own, sends them back to the lines.
void CashFlowTest::tableMadeAfterStartUp_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("expense vouchers") << QStringLiteral("office_expenditures");
    QTest::newRow("salary vouchers") << QStringLiteral("staff_salary_vouchers");
    QTest::newRow("logbook") << QStringLiteral("business_payments_out");
}

void CashFlowTest::tableMadeAfterStartUp()
{
    QFETCH(QString, table);
    TestDatabase &db = *m_db;
    sale(db, "INV-2025-0001", 1000, "Cash", "2025-06-01");
    sale(db, "INV-2025-0002", 2000, "Bank / UPI / Online", "2025-06-02");
    purchase(db, "M001", 300, "Cash", "2025-06-05");
    QString error;
    QVERIFY2(prepareKeptFigures(db.db(), &error), qPrintable(error));
    QVERIFY(db.exec("UPDATE sales_flow_totals SET paise = paise + 300 WHERE payment_method = 'Cash'"));
    QVERIFY(db.exec("DELETE FROM cash_flow_rows WHERE kind = 0 AND src = "
                    "(SELECT rowid FROM sales_ledgers WHERE invoice_no = 'INV-2025-0001')"));
    // The cash in, then the descriptions sorted A to Z.
    const auto read = [] {
        CashFlowReader reader(kCashFlowAllMethods);
        reader.setSortKeys({{CashFlowDescription, Qt::AscendingOrder}});
        CashFlowRegister reg;
        QVector<CashFlowRow> rows;
        QStringList out{formatCurrencyAccounting(reader.totals().summary.cashIn)};
        if (!reader.readMore(&reg, &rows, 100))
            return QStringList{reg.error};
        for (const CashFlowRow &row : std::as_const(rows))
            out << row.text;
        return out;
    };

    if (table == QLatin1String("office_expenditures"))
        ensureExpenseTables();
    else if (table == QLatin1String("staff_salary_vouchers"))
        ensureSalaryHistoryTables();
    else
        createLogbook(db);
    QCOMPARE(read(), (QStringList{QStringLiteral("\u20B9 1,003.00"), "M001", "INV-2025-0002"}));

    if (table == QLatin1String("office_expenditures"))
        voucher(db, "Rent", 70, "Cash Drawer Account", "2025-06-13");
    else if (table == QLatin1String("staff_salary_vouchers"))
        salary(db, 900, QStringLiteral("2025-06-30"));
    else
        logbook(db, "Office Expense (Outward)", "Tea", 50, "Cash", "2025-06-11");
    const QStringList lines = read();
    QCOMPARE(lines.first(), QStringLiteral("\u20B9 1,000.00"));
    QVERIFY(lines.contains(QStringLiteral("INV-2025-0001")));
    QCOMPARE(lines.size(), 5);
}

namespace {

// Every table of movements with a few rows, its kept rows made with them.
void keptBook(TestDatabase &db)
{
    sale(db, "INV-1", 1000, "Cash", "2025-06-01");
    sale(db, "INV-2", 2000.5, "Bank / UPI / Online", "2025-06-02");
    sale(db, "INV-3", 500, "Credit (Udhaar)", "2025-06-02");
    purchase(db, "M1", 300, "Cash", "2025-06-03");
    purchase(db, "M2", 400.25, "Bank / UPI", "2025-06-02");
    logbook(db, "Receipt from Customer (Inward)", "Asha", 250, "Cash", "2025-06-04");
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 100, "Cheque", "2025-06-02");
    voucher(db, "Rent", 70, "Cash Drawer Account", "2025-06-05");
    salary(db, 900, QStringLiteral("2025-06-30"));
    salary(db, 500, QVariant());
    prepareKeptFigures(db.db());
}

// The first rows of the register sorted by each column the kept rows keep
// a value of, and of the cash rows: each row's cells as the register gives
// them.
QStringList sortedRegister()
{
    using Keys = QList<CashFlowSortKey>;
    const struct
    {
        QString filter;
        Keys keys;
    } views[] = {
        {kCashFlowAllMethods, Keys{{CashFlowType, Qt::AscendingOrder}}},
        {kCashFlowAllMethods, Keys{{CashFlowInflow, Qt::DescendingOrder}}},
        {kCashFlowAllMethods, Keys{{CashFlowOutflow, Qt::DescendingOrder}}},
        {kCashFlowAllMethods, Keys{{CashFlowDescription, Qt::AscendingOrder}}},
        {kCashFlowAllMethods, Keys{{CashFlowMode, Qt::DescendingOrder}}},
        {kCashFlowAllMethods, Keys{{CashFlowDate, Qt::AscendingOrder}}},
        {kCashFlowCash, Keys{{CashFlowInflow, Qt::DescendingOrder}}},
    };
    QStringList out;
    for (const auto &view : views) {
        CashFlowReader reader(view.filter);
        reader.setSortKeys(view.keys);
        CashFlowRegister reg;
        if (!reader.readMore(&reg, &reg.rows, 100))
            return {reg.error};
        for (int i = 0; i < reg.rows.size(); ++i)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(reg.date(i), reg.description(i), reg.type(i))
                       .arg(reg.inflow(i)).arg(reg.outflow(i)).arg(reg.mode(i));
        out << QStringLiteral("--");
    }
    return out;
}

} // namespace

void CashFlowTest::keptRowsAgreeAfterPostings_data()
{
    QTest::addColumn<QStringList>("postings");
    QTest::newRow("as made") << QStringList();
    QTest::newRow("a sale, a purchase, a receipt, a payment, an expense, a salary")
        << QStringList{"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('INV-9', 0, 120.5, '2025-07-01', 'Cash')",
                       "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, date, payment_method) "
                       "VALUES ('M9', 1, 33, '2025-07-01', 'UPI')",
                       "INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                       "payment_date) VALUES ('Receipt (Inward)', 'Chand', 75, 'Cash', '2025-07-02')",
                       "INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                       "payment_date) VALUES ('Payment (Outward)', 'Dev', 25, 'Card', '2025-07-02')",
                       "INSERT INTO office_expenditures (voucher_no, date, expense_name, payment_source, amount) "
                       "VALUES ('EXP-9', '2025-07-03', 'Ink', 'CASH', 12)",
                       "INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, net_paid, "
                       "processed_date) VALUES (2, '7', '2025', 640, '2025-07-31')"};
    QTest::newRow("a sale dated back, a credit sale paid, a salary released")
        << QStringList{"UPDATE sales_ledgers SET date = '2019-01-01' WHERE invoice_no = 'INV-1'",
                       "UPDATE sales_ledgers SET payment_method = 'Cash' WHERE invoice_no = 'INV-3'",
                       "UPDATE staff_salary_vouchers SET processed_date = '2025-07-31' WHERE processed_date IS NULL"};
    QTest::newRow("a receipt turned payment, a purchase on credit")
        << QStringList{"UPDATE business_payments_out SET category = 'Payment (Outward)' WHERE party_or_head = 'Asha'",
                       "UPDATE purchase_ledgers SET payment_method = 'Credit' WHERE invoice_no = 'M1'"};
    QTest::newRow("amounts of a fraction of a paisa, as text, missing")
        << QStringList{"UPDATE office_expenditures SET amount = 30.005", "UPDATE sales_ledgers SET total_amount = "
                       "' 470.40' WHERE invoice_no = 'INV-2'",
                       "UPDATE purchase_ledgers SET total_amount = NULL WHERE invoice_no = 'M2'"};
    QTest::newRow("removed")
        << QStringList{"DELETE FROM sales_ledgers WHERE invoice_no = 'INV-1'", "DELETE FROM business_payments_out",
                       "DELETE FROM staff_salary_vouchers"};
    QTest::newRow("a sale written over by its id")
        << QStringList{"INSERT OR REPLACE INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, "
                       "payment_method) SELECT id, 'INV-1B', 0, 99, '2025-06-01', 'Cash' FROM sales_ledgers "
                       "WHERE invoice_no = 'INV-1'"};
}

// Whatever the program writes, edits or removes, the kept rows agree with
// the movements by the registry's own check.
void CashFlowTest::keptRowsAgreeAfterPostings()
{
    QFETCH(QStringList, postings);
    keptBook(*m_db);
    for (const QString &posting : postings)
        QVERIFY2(m_db->exec(posting), qPrintable(posting));
    const KeptFigure *figure = KeptFigures::find(kCashFlowRowsFigure);
    QVERIFY(figure);
    QString detail;
    QCOMPARE(KeptFigures::compare(m_db->db(), *figure, &detail), KeptFigures::Agreement::Agrees);
}

void CashFlowTest::keptRowsMendedAfterAnotherWriter_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("a byte of a kept amount")
        << "UPDATE cash_flow_rows SET inflow = inflow + 16777216 WHERE kind = 0 AND inflow = 100000";
    QTest::newRow("a row added to the kept rows")
        << "INSERT INTO cash_flow_rows (kind, src, date, description, type, inflow, outflow, mode, cash) "
           "SELECT 0, src + 1000, date, description, type, inflow, outflow, mode, cash FROM cash_flow_rows WHERE kind = 2";
    QTest::newRow("a sale written over by its id, on credit")
        << "INSERT OR REPLACE INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, payment_method) "
           "SELECT id, 'INV-1B', 0, 99, '2025-06-01', 'Credit' FROM sales_ledgers WHERE invoice_no = 'INV-1'";
    QTest::newRow("a kept date stored as a blob")
        << "UPDATE cash_flow_rows SET date = CAST(date AS BLOB) WHERE kind = 3";
    // Each kept value the register orders or filters by, one byte of one row.
    QTest::newRow("a byte of a kept date")
        << "UPDATE cash_flow_rows SET date = '2025-06-09' WHERE kind = 1 AND date = '2025-06-03'";
    QTest::newRow("a byte of a kept description")
        << "UPDATE cash_flow_rows SET description = 'Sales Revenue (Inv: INV-0)' WHERE kind = 0 "
           "AND description = 'Sales Revenue (Inv: INV-2)'";
    QTest::newRow("a byte of a kept type")
        << "UPDATE cash_flow_rows SET type = 'Rayroll' WHERE kind = 5 AND date IS NOT NULL";
    QTest::newRow("a byte of a kept mode")
        << "UPDATE cash_flow_rows SET mode = 'Dash' WHERE kind = 1 AND mode = 'Cash'";
    QTest::newRow("a kept row's cash test")
        << "UPDATE cash_flow_rows SET cash = 1 - cash WHERE kind = 2";
    QTest::newRow("a byte of a kept row's movement")
        << "UPDATE cash_flow_rows SET src = src + 1 WHERE kind = 0 AND src = (SELECT MAX(src) FROM cash_flow_rows "
           "WHERE kind = 0)";
}

// Another program's write is compared before the kept rows are read again:
// where it left them apart from the movements they are made anew, and the
// sorted register is the one the movements give.
void CashFlowTest::keptRowsMendedAfterAnotherWriter()
{
    QFETCH(QString, damage);
    keptBook(*m_db);
    QVERIFY(KeptFigures::ready(kCashFlowRowsFigure));
    QVERIFY2(m_db->execElsewhere(damage), qPrintable(damage));
    const QStringList read = sortedRegister();
    const KeptFigure *figure = KeptFigures::find(kCashFlowRowsFigure);
    QVERIFY(figure);
    QCOMPARE(KeptFigures::compare(m_db->db(), *figure), KeptFigures::Agreement::Agrees);
    // The same register read from the movements alone.
    KeptFigures::forgetAll();
    QCOMPARE(read, sortedRegister());
}

QTEST_MAIN(CashFlowTest)
#include "tst_cashflow.moc"
