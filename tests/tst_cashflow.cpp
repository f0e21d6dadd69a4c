/*
 * Checks how sales, purchases, logbook entries, vouchers and salaries turn into cash flow totals,
 * a register of movements and the page that shows both. A typical test posts rows through the
 * fixture helpers, then either calls the readers directly or shows the page and reads its labels
 * and table by object name. The database and the page are the shared state, made anew for each
 * test and each data row. Rows have to be posted before the page is shown, because showing is what
 * reads them; later ones need the refresh button. Expected values are written out by hand, except
 * in the paging test, which works out the whole order itself and compares it with what scrolling
 * loads.
 */
#include "books/money.h"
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

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each data row. A slot ending in _data fills the table for the test of the same name.
// Helpers stay outside the slots section, or they would be run as tests themselves.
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
    void amountsShowAndSortAsTheirPaise_data();
    void amountsShowAndSortAsTheirPaise();
    void logbookRowsSortAsTheirKind_data();
    void logbookRowsSortAsTheirKind();

private:
    void fillBook();
    void showPage();
    // The name must be the object name of a label on the page, since the result of findChild is
    // used without a check. The page must exist as well.
    QString text(const char *name) const { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QTableView *table() const { return m_page->findChild<QTableView *>(QStringLiteral("tableLedger")); }
    // Gives the display text, so amounts come back formatted, with the rupee sign and grouping.
    // Rows count from the top of the current sort order, and only rows already fetched can be
    // read.
    QString cell(int row, int column) const { return table()->model()->index(row, column).data().toString(); }
    QStringList cards() const;
    QStringList rowKeys() const;
    QStringList rowTexts() const;
    void scrollToTheEnd();

    // Declared before the page, so that members destroyed in reverse order also take the page down
    // first.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<CashFlow> m_page;
};

void CashFlowTest::init()
{
    m_db = std::make_unique<TestDatabase>();
}

// The page goes before the database it reads. Qt Test calls this after a failed test too, so the
// next test starts with neither.
void CashFlowTest::cleanup()
{
    m_page.reset();
    m_db.reset();
}

// The page has read its data by the time show() returns, so callers compare at once without
// waiting for events.
void CashFlowTest::showPage()
{
    m_page = std::make_unique<CashFlow>();
    m_page->show();
}

// The order of the names is part of the result: the expected list in pageFiltersKeepTheCards()
// follows it one for one.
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
    // A row has "-" in the column of the direction it did not move, so the inflow is taken unless
    // it is a dash, and the outflow otherwise. A purchase of 300 thus gives "Purchase Bill (Inv:
    // M001) ₹ 300.00". The row count covers just the rows fetched so far.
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

// Scrolling to the bottom makes the view ask its model for more rows, and the events are run so
// that the view can take them in before the next round. The guard ends the loop after 100 rounds
// if the model keeps claiming more; the caller's comparison then fails on the absent rows instead
// of the test hanging.
void CashFlowTest::scrollToTheEnd()
{
    for (int guard = 0; guard < 100 && table()->model()->canFetchMore(QModelIndex()); ++guard) {
        table()->scrollToBottom();
        QCoreApplication::processEvents();
    }
}

// Each text goes through both functions, so a row also checks that a mode is not taken for an
// inflow category, nor a category for a cash mode.
void CashFlowTest::modesAndCategories_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cashMode");
    QTest::addColumn<bool>("inflow");
    QTest::newRow("cash") << "Cash" << true << false;
    // Blanks around the text and words after "Cash" do not matter.
    QTest::newRow("drawer") << " Cash Drawer Account " << true << false;
    QTest::newRow("lower case") << "petty cash" << true << false;
    QTest::newRow("bank") << "Bank / UPI" << false << false;
    // Empty and blank texts are neither cash nor inflow, so on these two checks they fall to the
    // bank and outflow sides.
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("blanks") << "   " << false << false;
    QTest::newRow("receipt") << "Receipt from Customer (Inward)" << false << true;
    // The word counts in any case and without the brackets of the usual category.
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
    QTest::addColumn<qint64>("in"); // paise
    QTest::addColumn<qint64>("out");
    QTest::addColumn<int>("inPercent");
    QTest::addColumn<int>("outPercent");
    // With no movement there is no total to divide by, and both bars have to stay at 0.
    QTest::newRow("nothing moved") << 0LL << 0LL << 0 << 0;
    QTest::newRow("1000 in, 3000 out") << 100000LL << 300000LL << 25 << 75;
    // 100 of 800 paise is 12.5 percent and 700 is 87.5, so both round up and the bars add up to
    // 101. Each share is rounded by itself, not taken as 100 less the other.
    QTest::newRow("halves round away from zero") << 100LL << 700LL << 13 << 88;
    QTest::newRow("all in") << 5000LL << 0LL << 100 << 0;
}

void CashFlowTest::bars()
{
    QFETCH(qint64, in);
    QFETCH(qint64, out);
    QFETCH(int, inPercent);
    QFETCH(int, outPercent);
    // The inflow is put on the cash side and the outflow on the bank side, so the shares come out
    // right only if both are taken over the two modes together. The fields left alone are relied
    // on to be zero.
    CashFlowSummary s;
    s.cashInPaise = in;
    s.bankOutPaise = out;
    QCOMPARE(s.inflowPercent(), inPercent);
    QCOMPARE(s.outflowPercent(), outPercent);
}

// Every kind of movement once; credit sales and purchases, blank methods and
// unreleased salaries never move money.
void CashFlowTest::fillBook()
{
    // Amounts are in rupees and the dates rise in posting order, so the register lists these rows
    // backwards. Of the 17 postings 11 become register rows: two sales, two purchases, the logbook
    // row without a category and the salary without a date stay out.
    TestDatabase &db = *m_db;
    sale(db, "INV-2025-0001", 1000, "Cash", "2025-06-01");
    sale(db, "INV-2025-0002", 2000, "Bank / UPI / Online", "2025-06-02");
    sale(db, "INV-2025-0003", 5000, "Credit (Udhaar)", "2025-06-03");
    sale(db, "INV-2025-0004", 700, "  ", "2025-06-04");
    purchase(db, "M001", 300, "Cash", "2025-06-05");
    purchase(db, "M002", 400, "Bank / UPI", "2025-06-06");
    // Written in lower case to check that credit is recognised whatever its case.
    purchase(db, "M003", 900, "credit (udhaar)", "2025-06-07");
    purchase(db, "M004", 900, "", "2025-06-07");
    logbook(db, "Receipt from Customer (Inward)", "Asha", 250, "Cash", "2025-06-08");
    logbook(db, "Receipt from Customer (Inward)", "Bina", 150, "Bank / UPI", "2025-06-09");
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 100, "Cheque", "2025-06-10");
    logbook(db, "Office Expense (Outward)", "Tea", 50, "Cash", "2025-06-11");
    // No category: the summary adds the 20 to the bank outflow, while the register has no row for
    // it.
    logbook(db, QVariant(), "Unknown", 20, "Card", "2025-06-12");
    voucher(db, "Rent", 70, "Cash Drawer Account", "2025-06-13");
    // A negative voucher. The summary counts it by its size, as 80 more of outflow, but the
    // register hands back the stored sign.
    voucher(db, "Refund", -80, "Bank / UPI / Corporate Card", "2025-06-14");
    salary(db, 900, QStringLiteral("2025-06-30"));
    // A null date stands for a salary not yet released.
    salary(db, 500, QVariant());
}

// Totals are in paise. Cash in is 1000 + 250 and bank in 2000 + 150; what is neither cash nor
// credit, such as the cheque and the card, falls to the bank. The cash balance is 1250 - 420 = 830
// rupees and the bank's 2150 - 1500 = 650, which together make the net flow of 1480.
void CashFlowTest::summary()
{
    fillBook();
    const CashFlowSummary s = readCashFlowSummary();
    QCOMPARE(s.cashInPaise, 125000LL);
    QCOMPARE(s.bankInPaise, 215000LL);
    QCOMPARE(s.cashOutPaise, 42000LL);  // 300 + 50 + 70
    QCOMPARE(s.bankOutPaise, 150000LL); // 400 + 100 + 20 (no category) + 80 (by its size) + 900
    QCOMPARE(s.cashBalancePaise(), 83000LL);
    QCOMPARE(s.bankBalancePaise(), 65000LL);
    QCOMPARE(s.netFlowPaise(), 340000LL - 192000LL);
}

// The two filters split the full list between them: 5 cash rows and 6 bank rows make the 11, with
// none in both.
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
    // Checked before the rows, so that a failed read is reported as such and not as a wrong list.
    QVERIFY(reg.ok);
    QStringList seen;
    for (int i = 0; i < reg.rows.size(); ++i)
        seen << reg.description(i);
    QCOMPARE(seen, descriptions);
    for (int i = 0; i < reg.rows.size(); ++i) {
        if (reg.description(i) == QLatin1String("Expense: Refund"))
            QCOMPARE(reg.outflowPaise(i), -8000LL); // as stored; the page shows it in parentheses
        // A salary is posted without a payment method, yet its row carries the bank's name, which
        // is why it belongs under the bank filter.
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
    // The test means something only while these tables are absent, so that is checked first.
    // Posting a salary or a logbook row here would defeat it.
    QVERIFY(!m_db->db().tables().contains("staff_salary_vouchers"));
    QVERIFY(!m_db->db().tables().contains("business_payments_out"));
    const CashFlowRegister reg = readCashFlowRegister(kCashFlowAllMethods);
    QVERIFY2(reg.ok, qPrintable(reg.error));
    QCOMPARE(reg.rows.size(), 3);
    // The summary has to cope with the same absent tables. Outflow is 300 by bank and 70 by cash,
    // 37000 paise in all.
    const CashFlowSummary s = readCashFlowSummary();
    QCOMPARE(s.cashInPaise, 100000LL);
    QCOMPARE(s.outflowPaise(), 37000LL);
}

// The purchase is dated between the two sales, so it must land between them: the kinds are merged
// by date, not listed one after the other. The dates are also posted out of order, so posting
// order cannot pass for the right one.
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
    // The numbers are changed after posting, once the rows can be found by their names. The
    // falling dates fix which row is which: the null number first, the empty one second, the
    // purchase last.
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("UPDATE sales_ledgers SET invoice_no = NULL WHERE invoice_no = 'S-NULL'"));
    QVERIFY(q.exec("UPDATE sales_ledgers SET invoice_no = '' WHERE invoice_no = 'S-EMPTY'"));
    const CashFlowRegister reg = readCashFlowRegister(kCashFlowAllMethods);
    QCOMPARE(reg.rows.size(), 3);
    // Qt holds a null string equal to an empty one, so this accepts either.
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
    // The cards are remembered under the full list, because changing the filter must leave them as
    // they are.
    const QStringList before = cards();
    // In the order of cards(): cash balance 1250 - 420 and cash paid, bank balance 2150 - 1500 and
    // bank paid, their sum 1480 with the total outflow of 1920, then inflow 3400, outflow 1920 and
    // net flow 1480.
    QCOMPARE(before, (QStringList{"\u20B9 830.00", "Outflow: \u20B9 420.00", "\u20B9 650.00",
                                  "Outflow: \u20B9 1,500.00", "\u20B9 1,480.00", "\u20B9 1,920.00",
                                  "\u20B9 3,400.00", "\u20B9 1,920.00", "\u20B9 1,480.00"}));

    auto *filter = m_page->findChild<QComboBox *>(QStringLiteral("cmbModeFilter"));
    QCOMPARE(filter->itemText(0), QStringLiteral("All Payment Methods"));
    // Index 1 is cash and index 2 the bank. The change reloads the table before the call returns.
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
    // Unlike a sale or purchase with a blank method, a voucher without one still makes a row. Its
    // later date puts it at row 0, above the sale.
    voucher(*m_db, "Refund", -80, "", "2025-06-14");
    showPage();
    auto *model = table()->model();
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Inflow (+)"));
    // The refund: stored negative, shown in parentheses without colour.
    QCOMPARE(cell(0, 1), QStringLiteral("Expense: Refund"));
    QCOMPARE(cell(0, 3), QStringLiteral("-"));
    QCOMPARE(cell(0, 4), QStringLiteral("(\u20B9 80.00)"));
    // An outflow shown in parentheses carries no colour of its own, while the positive inflow of
    // the sale below does.
    QVERIFY(!model->index(0, 4).data(Qt::ForegroundRole).isValid());
    QCOMPARE(cell(0, 5), QStringLiteral("Not Specified"));
    // The mode is coloured by whether it is cash: this colour for the unspecified one, the green
    // further down for the cash sale. The type column is coloured by direction instead.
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
    // Built directly, since showPage() would show it at once and hide the state before the first
    // read.
    m_page = std::make_unique<CashFlow>();
    QCOMPARE(table()->model()->rowCount(), 0);
    QCOMPARE(text("lblInflowAmount"), QStringLiteral("\u20B9 0.00"));
    m_page->show();
    QCOMPARE(table()->model()->rowCount(), 2);
    QCOMPARE(text("lblInflowAmount"), QStringLiteral("\u20B9 1,000.00"));
}

void CashFlowTest::pageOfNothingAndOfOne()
{
    // Shown over an empty database: the page must settle on zeros and its own status text, not on
    // an error.
    showPage();
    QCOMPARE(text("lblLedgerStatus"), QStringLiteral("NO TRANSACTIONS"));
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("0 transactions"));
    QCOMPARE(text("lblNetFlowAmount"), QStringLiteral("\u20B9 0.00"));
    // A net flow of exactly zero has a colour of its own, apart from the one a negative net flow
    // gets in pageBarsAndNetFlow().
    QVERIFY(m_page->findChild<QLabel *>("lblNetFlowAmount")->styleSheet().contains("#2563eb"));
    QCOMPARE(m_page->findChild<QProgressBar *>("progressInflow")->value(), 0);
    QCOMPARE(m_page->findChild<QProgressBar *>("progressOutflow")->value(), 0);

    // Posted while the page is already open, so the button is clicked to read it. One row also
    // tests the singular "transaction".
    sale(*m_db, "INV-2025-0001", 10, "Cash");
    QTest::mouseClick(m_page->findChild<QPushButton *>("btnRefresh"), Qt::LeftButton);
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("1 transaction"));
    QCOMPARE(text("lblLedgerStatus"), QStringLiteral("LIVE DATA"));
}

void CashFlowTest::pageBarsAndNetFlow()
{
    // 1000 in and 3000 out of 4000 moved give 25 and 75 percent, and a net flow of -2000, which is
    // shown in parentheses rather than with a minus sign.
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
    // The amounts are chosen so that sorting by text would fail: as text "1,000.00" comes before
    // "200.00" and "9.00".
    table()->sortByColumn(3, Qt::AscendingOrder);
    QCOMPARE((QStringList{cell(0, 3), cell(1, 3), cell(2, 3)}),
             (QStringList{"\u20B9 9.00", "\u20B9 200.00", "\u20B9 1,000.00"}));
    // A refresh drops the column sort and goes back to newest first, and the header's sort mark
    // must move back to the date column with it.
    QTest::mouseClick(m_page->findChild<QPushButton *>("btnRefresh"), Qt::LeftButton);
    QCOMPARE((QStringList{cell(0, 0), cell(1, 0), cell(2, 0)}),
             (QStringList{"2025-06-03", "2025-06-02", "2025-06-01"}));
    QCOMPARE(table()->horizontalHeader()->sortIndicatorSection(), 0);
}

// The filter index is that of the page's combo box. The 5 cash rows and 7 bank rows together are
// the 12 of the full list, in the same relative order.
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
    // The kinds are posted mixed, with a salary first although salaries come last on their date,
    // so the expected order cannot come from the order of insertion.
    salary(db, 900, day);
    voucher(db, "Old Rent", 70, "Cash Drawer Account", day);
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 100, "Bank / UPI", day);
    sale(db, "INV-2025-0001", 1000, "Cash", day);
    logbook(db, "Receipt from Customer (Inward)", "Asha", 250, "Cash", day);
    purchase(db, "M001", 300, "Bank / UPI", day);
    voucher(db, "New Rent", 80, "Bank / UPI / Corporate Card", day);
    sale(db, "INV-2025-0002", 2000, "Bank / UPI / Online", day);
    logbook(db, "Receipt from Customer (Inward)", "Bina", 150, "Bank / UPI", day);
    // One row a day later and one a day earlier: the date decides before the kind, so the last
    // purchase stands below even the salaries.
    sale(db, "INV-2025-0003", 500, "Cash", "2025-07-02");
    purchase(db, "M002", 400, "Cash", "2025-06-30");
    salary(db, 950, day);

    showPage();
    // Index 0 is already chosen on a new page, so there this changes nothing.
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

// The counts are picked against the page size. The six kinds share them evenly, so 360 rows give
// 60 of each kind, while 2400 give 400, more than the 256 rows of a first page.
void CashFlowTest::pagesAndSortsKeepTheRegistersOrder_data()
{
    // Sorts as the header clicks them: column and 'a'scending or 'd'escending.
    QTest::addColumn<QStringList>("sorts");
    QTest::addColumn<int>("count");
    // Every so many rows has no date (0: none).
    QTest::addColumn<int>("undatedEvery");
    QTest::addColumn<QString>("filter");
    const QString all = kCashFlowAllMethods;
    {
        const QString suffix;
        QTest::newRow(qPrintable(QStringLiteral("register") + suffix)) << QStringList() << 360 << 0 << all;
        // Each kind read over several of its own pages.
        QTest::newRow(qPrintable(QStringLiteral("register, long kinds") + suffix)) << QStringList() << 2400 << 0 << all;
        QTest::newRow(qPrintable(QStringLiteral("register, some undated") + suffix)) << QStringList() << 360 << 25 << all;
        // Each of the six columns is sorted both ways on its own; the rows after the loop combine
        // sorts.
        for (int column = 0; column < 6; ++column) {
            for (const char *way : {"a", "d"}) {
                const QString sort = QString::number(column) + QLatin1String(way);
                QTest::newRow(qPrintable(sort + suffix)) << QStringList{sort} << 360 << 0 << all;
            }
        }
        // The last sort in the list is the leading one. Here the outflow decides, and rows of
        // equal outflow stay in the order of their type.
        QTest::newRow(qPrintable(QStringLiteral("type, then outflow") + suffix)) << QStringList{"2a", "4d"} << 360 << 0 << all;
        // A kind of more rows than the first page.
        QTest::newRow(qPrintable(QStringLiteral("outflow, long kinds") + suffix)) << QStringList{"4d"} << 2400 << 0 << all;
        QTest::newRow(qPrintable(QStringLiteral("description, long kinds") + suffix)) << QStringList{"1d"} << 2400 << 0 << all;
        // More rows than a sort reads at once: the rest in the
        // same order.
        QTest::newRow(qPrintable(QStringLiteral("inflow, past the first sorted rows") + suffix)) << QStringList{"3d"} << 8500 << 0 << all;
        QTest::newRow(qPrintable(QStringLiteral("type, past the first sorted rows") + suffix)) << QStringList{"2a", "4d"} << 8500 << 0 << all;
        QTest::newRow(qPrintable(QStringLiteral("mode, inflow, date") + suffix)) << QStringList{"5d", "3a", "0a"} << 360 << 0 << all;
        // Sorted by the date first, read over several spans of dates.
        QTest::newRow(qPrintable(QStringLiteral("description, then newest first, long kinds") + suffix)) << QStringList{"1a", "0d"} << 2400 << 0 << all;
        QTest::newRow(qPrintable(QStringLiteral("oldest first, long kinds, some undated") + suffix)) << QStringList{"0a"} << 2400 << 40 << all;
        QTest::newRow(qPrintable(QStringLiteral("mode, then newest first, some undated") + suffix)) << QStringList{"5a", "0d"} << 360 << 25 << all;
        QTest::newRow(qPrintable(QStringLiteral("inflow, then oldest first, some undated") + suffix)) << QStringList{"3d", "0a"} << 360 << 25 << all;
        // Under a filter, sorted by the date first and by another column.
        QTest::newRow(qPrintable(QStringLiteral("cash, description, then newest first") + suffix)) << QStringList{"1d", "0d"} << 2400 << 40 << kCashFlowCash;
        // The filter must still leave more than 256 rows, because the test expects a full first
        // page. Of 1200 rows, 600 have one of the two bank modes, and 100 further salaries show
        // the bank whatever mode their turn gave, which makes 700.
        QTest::newRow(qPrintable(QStringLiteral("bank, outflow") + suffix)) << QStringList{"4d"} << 1200 << 0 << kCashFlowBank;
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
    // What the page should show for one posting. The cells are the expected texts by column, while
    // date, kind, serial and the two amounts serve for sorting.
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
    // One transaction round the inserts saves a commit for each of up to 8500 rows.
    QVERIFY(db.exec("BEGIN"));
    for (int i = 0; i < count; ++i) {
        Row r;
        // Successive rows take the kinds 0, 5, 4, 3, 2, 1 and start over, so neighbouring postings
        // differ in kind. The dates go through nine days in steps of 7: row 0 falls on the 1st,
        // row 1 on the 8th, row 2 on the 6th. With undatedEvery at 25, row 25 is a salary and
        // keeps its date, while row 50 is a voucher and has none.
        r.kind = (i * 5) % 6;
        r.serial = i;
        // Salaries without a date are not released: never in the register.
        if (undatedEvery == 0 || i % undatedEvery != 0 || r.kind == 5)
            r.date = QStringLiteral("2025-07-%1").arg(1 + (i * 7) % 9, 2, 10, QLatin1Char('0'));
        // Five amounts from 100 to 300, so that many rows tie and the order among equals is put to
        // the test. Row 1 has 37 % 5 = 2 and so 100 + 2 * 50 = 200.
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
            // Receipts and payments are numbered by one counter, as they go into one table. It
            // rises with every logbook row, so within a kind it still follows the posting order.
            r.serial = logbookSerial++;
            break;
        case 4:
            voucher(db, QStringLiteral("Head %1").arg(i % 4), amount, mode, r.date);
            r.cells[1] = QStringLiteral("Expense: Head %1").arg(i % 4);
            r.cells[2] = QStringLiteral("Office Rent");
            break;
        // Kind 5, the salaries. The mode is not passed on, as the helper takes none, and the mode
        // cell set below is the bank's name for them.
        default:
            salary(db, amount, r.date);
            r.cells[1] = QStringLiteral("Staff Monthly Salary");
            r.cells[2] = QStringLiteral("Payroll");
            break;
        }
        // Sales and receipts bring money in, the other four kinds take it out. The amount not set
        // stays 0, which is what a dash sorts as.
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
        // The dates are ISO texts, so comparing them as text compares them by time, and an undated
        // row's empty text comes last. Serials do not repeat within a kind, so no two rows are
        // equal and the plain sort has just one possible result.
        if (a.date != b.date)
            return a.date > b.date;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.serial > b.serial;
    });
    // The sorts are applied one after another to the same list, as header clicks would be, so an
    // earlier one lives on as the order among ties of the next.
    for (const QString &sort : sorts) {
        const int column = sort.left(1).toInt();
        const bool descending = sort.endsWith(QLatin1Char('d'));
        // Amounts are compared as numbers and the other columns by their shown text.
        const auto key = [column](const Row &r) -> QVariant {
            if (column == 3)
                return r.inflow;
            if (column == 4)
                return r.outflow;
            return r.cells[column];
        };
        // Descending order swaps the two rows before comparing instead of reversing the result.
        // Equal rows then still count as equal and the stable sort leaves them as they were;
        // reversing the finished list would turn the ties round too.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            const QVariant x = key(descending ? b : a);
            const QVariant y = key(descending ? a : b);
            return x.typeId() == QMetaType::Double ? x.toDouble() < y.toDouble() : x.toString() < y.toString();
        });
    }
    // The cash filter has always listed only the modes where SQL's LIKE finds
    // "cash" (ASCII letters in any case).
    rows.removeIf([&](const Row &r) {
        // Rows with the long s fail on both sides: the first condition drops them under the bank
        // filter, the second under the cash filter, so they are listed only when no filter is set.
        // Of 2400 rows the cash filter keeps the 600 whose mode is plain "Cash". Removing rows
        // after the sort does not disturb the order of those left.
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
    // Naming the filter already chosen changes nothing, so the rows for all methods keep the first
    // read.
    m_page->findChild<QComboBox *>(QStringLiteral("cmbModeFilter"))->setCurrentText(filter);
    QCOMPARE(table()->model()->rowCount(), 256);
    // The label counts the whole filtered register, not just the 256 rows loaded.
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("%1 transactions").arg(rows.size()));
    for (const QString &sort : sorts)
        table()->sortByColumn(sort.left(1).toInt(),
                              sort.endsWith(QLatin1Char('d')) ? Qt::DescendingOrder : Qt::AscendingOrder);
    // A sort must leave the table at one page and not pull in the rest. The order of the later
    // pages is then seen only by scrolling.
    QCOMPARE(table()->model()->rowCount(), 256);
    scrollToTheEnd();
    // Comparing the whole list also catches a row skipped or read twice where two pages meet.
    QCOMPARE(rowTexts(), expected);
}

namespace {

// Cash sales of amounts as another program may have stored them, one a day
// from 2025-06-01: the number, the amount as an SQL literal and what the
// register shows.
struct StoredSale
{
    const char *number;
    const char *literal;
    const char *shown;
};

// A number too large for a double, a text with letters in it and a blob are no amounts and show a
// dash. 412.345 rounds to 41235 paise, and 0.004 to none, which shows a dash as well. Text counts
// if a number is left once the blank before it is gone, even a blank outside ASCII. The rows add
// up to 50 + 412.35 + 50 + 100 = 612.35.
const StoredSale kStoredSales[] = {
    {"INV-1", "50", "\u20B9 50.00"},
    {"INV-2", "9e999", "-"},
    {"INV-3", "412.345", "\u20B9 412.35"},
    {"INV-4", "char(8195) || ' 50'", "\u20B9 50.00"},
    {"INV-5", "'12abc'", "-"},
    {"INV-6", "0.004", "-"},
    {"INV-7", "x'3132'", "-"},
    {"INV-8", "100", "\u20B9 100.00"},
};

} // namespace

// Every amount shows, sorts and adds up as its paise under the one rule of
// stored amounts: one that is no number shows "-", sorts as 0 and adds
// nothing, and the cards stay the sum of what the rows show.
void CashFlowTest::amountsShowAndSortAsTheirPaise_data()
{
    QTest::addColumn<QStringList>("sorts");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("newest first") << QStringList()
                                  << QStringList{"INV-8", "INV-7", "INV-6", "INV-5", "INV-4", "INV-3", "INV-2", "INV-1"};
    // Equal amounts keep the register's order, newest first.
    QTest::newRow("inflow, largest first") << QStringList{"3d"}
        << QStringList{"INV-3", "INV-8", "INV-4", "INV-1", "INV-7", "INV-6", "INV-5", "INV-2"};
    // The four rows worth nothing come first, newest first among themselves. The two of 50 follow,
    // INV-4 before the older INV-1.
    QTest::newRow("inflow, smallest first") << QStringList{"3a"}
        << QStringList{"INV-7", "INV-6", "INV-5", "INV-2", "INV-4", "INV-1", "INV-8", "INV-3"};
    // No sale has an outflow, so the first sort finds only ties and must change nothing; the
    // result equals that of the inflow sort alone.
    QTest::newRow("outflow, then inflow") << QStringList{"4d", "3d"}
        << QStringList{"INV-3", "INV-8", "INV-4", "INV-1", "INV-7", "INV-6", "INV-5", "INV-2"};
}

void CashFlowTest::amountsShowAndSortAsTheirPaise()
{
    QFETCH(QStringList, sorts);
    QFETCH(QStringList, numbers);
    QHash<QString, QString> shown;
    int day = 0;
    for (const StoredSale &s : kStoredSales) {
        // The amount is put into the statement as an SQL expression, so that it is stored with the
        // type it is written in. Number and date are bound as usual, and the day moves on with
        // each row.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                                          "payment_method) VALUES (?, 0, %1, ?, 'Cash')")
                               .arg(QLatin1String(s.literal)),
                           {QLatin1String(s.number), QDate(2025, 6, 1).addDays(day++).toString(Qt::ISODate)}));
        // The rupee sign in the table is UTF-8, which a Latin-1 conversion would garble.
        shown.insert(QStringLiteral("Sales Revenue (Inv: %1)").arg(QLatin1String(s.number)), QString::fromUtf8(s.shown));
    }
    // Set up before the page is shown, so that messages from the first read are caught along with
    // those from the sorts.
    LogCapture log;
    showPage();
    for (const QString &sort : sorts)
        table()->sortByColumn(sort.left(1).toInt(),
                              sort.endsWith(QLatin1Char('d')) ? Qt::DescendingOrder : Qt::AscendingOrder);
    QStringList order;
    for (int r = 0; r < table()->model()->rowCount(); ++r) {
        const QString description = cell(r, 1);
        // The text before the number, "Sales Revenue (Inv: ", is 20 characters long, and the last
        // one is the closing bracket.
        order << description.mid(20).chopped(1);
        // A description that is not in the table looks up an empty text, which no cell here shows,
        // so it fails as well.
        QCOMPARE(cell(r, 3), shown.value(description));
        QCOMPARE(cell(r, 4), QStringLiteral("-"));
    }
    QCOMPARE(order, numbers);
    // The total is that of the rounded rows, 612.35, which shows that the amounts without a number
    // add nothing to it.
    QCOMPARE(text("lblInflowAmount"), QStringLiteral("\u20B9 612.35"));
    QCOMPARE(text("lblCashBalance"), QStringLiteral("\u20B9 612.35"));
    QCOMPARE(text("lblLedgerCount"), QStringLiteral("8 transactions"));
    const QStringList errors = log.lines.filter(QStringLiteral("Error"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The logbook's receipts and payments share one table: sorted by any column
// each row keeps its own kind's texts (a receipt or payment without a party
// named as such), ties go receipts before payments and then newest first,
// and a row of neither kind stays out.
void CashFlowTest::logbookRowsSortAsTheirKind_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QStringList>("sorts");
    QTest::addColumn<QStringList>("keys");
    // The names carry the amounts because three rows are all called Asha. The two without a party
    // show the name of their kind.
    const QString br = QStringLiteral("Business Receipt \u20B9 300.00");
    const QString bp = QStringLiteral("Business Payment \u20B9 400.00");
    const QString asha700 = QStringLiteral("Asha \u20B9 700.00");
    const QString asha100 = QStringLiteral("Asha \u20B9 100.00");
    const QString asha200 = QStringLiteral("Asha \u20B9 200.00");
    const QString zed = QStringLiteral("Zed \u20B9 600.00");
    QTest::newRow("newest first") << 0 << QStringList() << QStringList{br, bp, asha700, zed, asha100, asha200};
    QTest::newRow("description") << 0 << QStringList{"1a"} << QStringList{asha700, asha100, asha200, bp, br, zed};
    QTest::newRow("description, last first") << 0 << QStringList{"1d"}
                                             << QStringList{zed, br, bp, asha700, asha100, asha200};
    QTest::newRow("type") << 0 << QStringList{"2a"} << QStringList{zed, bp, asha200, br, asha700, asha100};
    QTest::newRow("type, last first") << 0 << QStringList{"2d"} << QStringList{br, asha700, asha100, bp, asha200, zed};
    // The type decides here, falling. Among the three receipts the earlier sort by description
    // still holds, which puts both Asha rows ahead of the business receipt.
    QTest::newRow("description, then type") << 0 << QStringList{"1a", "2d"}
                                            << QStringList{asha700, asha100, br, asha200, bp, zed};
    QTest::newRow("mode") << 0 << QStringList{"5a"} << QStringList{zed, asha200, br, bp, asha700, asha100};
    // Payments have no inflow and sort as 0 at the end, in the register's order.
    QTest::newRow("inflow, largest first") << 0 << QStringList{"3d"} << QStringList{asha700, zed, br, asha100, bp, asha200};
    QTest::newRow("outflow, largest first") << 0 << QStringList{"4d"} << QStringList{bp, asha200, br, asha700, zed, asha100};
    QTest::newRow("oldest first") << 0 << QStringList{"0a"} << QStringList{asha700, zed, asha100, asha200, br, bp};
    QTest::newRow("cash, description, last first") << 1 << QStringList{"1d"} << QStringList{br, bp, asha700, asha100};
}

void CashFlowTest::logbookRowsSortAsTheirKind()
{
    QFETCH(int, filterIndex);
    QFETCH(QStringList, sorts);
    QFETCH(QStringList, keys);
    TestDatabase &db = *m_db;
    const QString receipt = QStringLiteral("Receipt from Customer (Inward)");
    const QString payment = QStringLiteral("Payment to Supplier (Outward)");
    logbook(db, receipt, QStringLiteral("Asha"), 100, QStringLiteral("Cash"), QStringLiteral("2025-07-01"));
    logbook(db, payment, QStringLiteral("Asha"), 200, QStringLiteral("Bank / UPI"), QStringLiteral("2025-07-01"));
    logbook(db, receipt, QStringLiteral("unnamed"), 300, QStringLiteral("Cash"), QStringLiteral("2025-07-02"));
    logbook(db, payment, QStringLiteral("unnamed"), 400, QStringLiteral("Cash"), QStringLiteral("2025-07-02"));
    // Neither kind, and dated after the others, so it would head the newest first list if it were
    // let in.
    logbook(db, QVariant(), QStringLiteral("Ghost"), 500, QStringLiteral("Cash"), QStringLiteral("2025-07-03"));
    // The party's blanks are trimmed for display. The category makes it a receipt but says nothing
    // of the mode: despite the word "Cash" in it, the row belongs to the bank and is gone under
    // the cash filter.
    logbook(db, QStringLiteral("Cash Inward"), QStringLiteral("  Zed  "), 600, QStringLiteral("Bank / UPI"),
            QStringLiteral("2025-07-01"));
    // Posted last on a date it shares with other receipts, so it must come before them wherever
    // they tie.
    logbook(db, receipt, QStringLiteral("Asha"), 700, QStringLiteral("Cash"), QStringLiteral("2025-07-01"));
    QVERIFY(db.exec("UPDATE business_payments_out SET party_or_head = NULL WHERE party_or_head = 'unnamed'"));

    LogCapture log;
    showPage();
    m_page->findChild<QComboBox *>(QStringLiteral("cmbModeFilter"))->setCurrentIndex(filterIndex);
    for (const QString &sort : sorts)
        table()->sortByColumn(sort.left(1).toInt(),
                              sort.endsWith(QLatin1Char('d')) ? Qt::DescendingOrder : Qt::AscendingOrder);
    // At most six rows are listed, well under one page, so no scrolling is needed before reading
    // them.
    QCOMPARE(rowKeys(), keys);
    const QStringList errors = log.lines.filter(QStringLiteral("Error"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// With widgets in use this macro sets up a QApplication, which the page cannot do without. The moc
// output is included after it because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_MAIN(CashFlowTest)
#include "tst_cashflow.moc"
