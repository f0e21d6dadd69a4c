/*
 * Checks that the totals kept for each head of the logbook and of the expense vouchers give the
 * same period statement as the lines themselves. fillBook() makes both tables, posts a few lines
 * through the program and only then prepares the figures, so they are first summed from lines
 * already there and afterwards follow further writes. The tests then post more, write through
 * another connection or drive the reports page, and compare readPeriodStatement() with
 * readPeriodStatementFrom(..., false), which reads the lines. The last tests look at the schema:
 * the index on odd groups, a later start and old indexes. The clock is held at kLastDay until
 * cleanup().
 */
#include "app/startup.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/keptfigures.h"
#include "finance/expensevouchers.h"
#include "finance/financialreports.h"
#include "finance/financialstatements.h"
#include "payments/paymentposting.h"
#include "payments/paymenttables.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace StatementsFixture;

namespace {

const QString kLogbookHeads = QStringLiteral("logbook_head_totals");
const QString kExpenseHeads = QStringLiteral("expense_head_totals");
// The period takes in every date the tests give a line. The voucher dated back falls on kFirstDay
// and the "Printer ink" voucher on kLastDay, so both ends have to be included.
const QDate kFirstDay(2019, 4, 1);
const QDate kLastDay(2025, 6, 15);

// Amounts go in as text, as the program's own posting takes them. An office expense passes party
// id 0 and has just a name, though hasParty is set for it too.
bool postLogbook(PaymentType type, int partyId, const QString &party, const QString &amount, const QDate &date)
{
    PaymentInput input;
    input.type = type;
    input.hasParty = true;
    input.partyId = partyId;
    input.partyOrHead = party;
    input.amountText = amount;
    input.mode = QStringLiteral("Cash");
    input.date = date;
    return postPayment(input).ok();
}

bool saveVoucher(const QString &name, const QString &category, const QString &amount, const QDate &date)
{
    ExpenseVoucherEntry entry;
    entry.date = date;
    entry.category = category;
    entry.name = name;
    entry.amountText = amount;
    entry.paymentSource = QStringLiteral("Cash Drawer Account");
    return saveExpenseVoucher(entry).outcome == ExpenseVoucherResult::Saved;
}

// The statement's heads as shown, with the totals in paise.
QStringList shown(const PeriodStatement &s)
{
    // Whole paise make the comparison exact: sums of doubles added in another order can differ in
    // their last bits, while 1234.56 is 123456 either way. The order of the heads counts as well,
    // since the lists are compared entry by entry.
    QStringList out;
    for (const PeriodHead &h : s.heads)
        out << QStringLiteral("%1|%2|%3").arg(h.head, h.category, QString::number(toPaise(h.amount)));
    out << QStringLiteral("expenses %1, revenue %2").arg(toPaise(s.expenses)).arg(toPaise(s.revenue));
    return out;
}

} // namespace

class KeptPeriodHeadsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void agreesAfterPostings_data();
    void agreesAfterPostings();
    void damageFromElsewhereReadAsTheRows_data();
    void damageFromElsewhereReadAsTheRows();
    void oddGroupsFoundThroughTheirIndex();
    void laterStartFindsThemAsDeclared();
    void olderBooksHeadIndexesDropped();

private:
    // Both tables as their pages make them, a few lines in each over years,
    // and the figures made as the next start makes them.
    void fillBook();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    int m_supplier = 0;
    int m_customer = 0;
};

void KeptPeriodHeadsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    // The clock is shared by the whole program, so the day set here would stay for later tests if
    // cleanup() did not reset it.
    Clock::setNow(QDateTime(kLastDay, QTime(11, 0)));
}

void KeptPeriodHeadsTest::cleanup()
{
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

void KeptPeriodHeadsTest::fillBook()
{
    ensurePaymentTables();
    ensureExpenseTables();
    m_supplier = [&] {
        // The helper's row is the newest one in the table, so the highest id is taken as its id
        // straight after.
        supplier(*m_db, QStringLiteral("Ravi Traders"), 50000);
        return m_db->scalar("SELECT MAX(id) FROM suppliers").toInt();
    }();
    m_customer = [&] {
        customer(*m_db, QStringLiteral("Asha"), 30000);
        return m_db->scalar("SELECT MAX(id) FROM customers").toInt();
    }();
    QVERIFY(postLogbook(PaymentType::SupplierPayment, m_supplier, QStringLiteral("Ravi Traders"), "700.10",
                        QDate(2023, 4, 2)));
    QVERIFY(postLogbook(PaymentType::CustomerReceipt, m_customer, QStringLiteral("Asha"), "900", QDate(2024, 6, 16)));
    QVERIFY(postLogbook(PaymentType::OfficeExpense, 0, QStringLiteral("Tea"), "500", QDate(2024, 6, 15)));
    QVERIFY(saveVoucher(QStringLiteral("Landlord"), QStringLiteral("Office Rent"), "9200", QDate(2023, 5, 6)));
    QVERIFY(saveVoucher(QStringLiteral("Power"), QStringLiteral("Electricity"), "1234.56", QDate(2024, 5, 5)));
    sale(*m_db, QStringLiteral("INV-2023-0001"), 6000.40, "Cash", QStringLiteral("2023-04-01"));
    QString error;
    QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    // Without these two checks a figure that was never made ready could go unnoticed: both sides
    // of a later comparison would then read the lines and agree.
    QVERIFY(KeptFigures::ready(kLogbookHeads));
    QVERIFY(KeptFigures::ready(kExpenseHeads));
}

// Whatever the program writes, and what another program may write to the
// lines, the kept heads stay those of the lines, and the statement of
// every line reads as it does from the lines.
void KeptPeriodHeadsTest::agreesAfterPostings_data()
{
    QTest::addColumn<QStringList>("postings");
    QTest::addColumn<QStringList>("elsewhere");
    QTest::newRow("as made") << QStringList{} << QStringList{};
    QTest::newRow("supplier payment, receipt and office expense")
        << QStringList{"supplier payment", "receipt", "office expense"} << QStringList{};
    QTest::newRow("vouchers, one dated back")
        << QStringList{"voucher", "voucher dated back", "voucher of an existing head"} << QStringList{};
    // Two lines stand under Ravi Traders by then, 700.10 and 300.25. Only the first is renamed, so
    // its head has to be split, while deleting Power takes away the one line of that head.
    QTest::newRow("lines renamed, moved and removed elsewhere")
        << QStringList{"supplier payment"}
        << QStringList{"UPDATE business_payments_out SET party_or_head = 'Ravi & Sons' WHERE amount = 700.10",
                       "UPDATE office_expenditures SET category = 'Rent' WHERE expense_name = 'Landlord'",
                       "UPDATE business_payments_out SET amount = amount + 1 WHERE party_or_head = 'Tea'",
                       "DELETE FROM office_expenditures WHERE expense_name = 'Power'"};
    // Landlord's voucher loses its date and then gets another, so it passes through both states.
    // The added Tea line names no payment_date at all.
    QTest::newRow("dates cleared and given elsewhere")
        << QStringList{}
        << QStringList{"UPDATE business_payments_out SET payment_date = NULL WHERE party_or_head = 'Tea'",
                       "UPDATE office_expenditures SET date = NULL WHERE expense_name = 'Landlord'",
                       "UPDATE office_expenditures SET date = '2020-01-01' WHERE expense_name = 'Landlord'",
                       "INSERT INTO business_payments_out (category, party_or_head, amount) "
                       "VALUES ('Office Expense (Outward)', 'Tea', 77)"};
    // Three amounts that are not whole paise: NULL, a text SQLite cannot turn into a number and
    // therefore stores as text, and 1234.565, which is 123456.5 paise.
    QTest::newRow("no amount, a text amount and a fraction of a paisa")
        << QStringList{}
        << QStringList{"UPDATE business_payments_out SET amount = NULL WHERE party_or_head = 'Tea'",
                       "UPDATE office_expenditures SET amount = 'twelve' WHERE expense_name = 'Landlord'",
                       "UPDATE office_expenditures SET amount = 1234.565 WHERE expense_name = 'Power'"};
}

void KeptPeriodHeadsTest::agreesAfterPostings()
{
    QFETCH(QStringList, postings);
    QFETCH(QStringList, elsewhere);
    fillBook();
    for (const QString &posting : std::as_const(postings)) {
        // Stays false for a name none of the branches knows, so a misspelt posting fails below.
        bool posted = false;
        if (posting == QLatin1String("supplier payment"))
            posted = postLogbook(PaymentType::SupplierPayment, m_supplier, QStringLiteral("Ravi Traders"), "300.25",
                                 QDate(2025, 5, 20));
        else if (posting == QLatin1String("receipt"))
            posted = postLogbook(PaymentType::CustomerReceipt, m_customer, QStringLiteral("Asha"), "250",
                                 QDate(2025, 5, 2));
        else if (posting == QLatin1String("office expense"))
            posted = postLogbook(PaymentType::OfficeExpense, 0, QStringLiteral("Tea"), "60.50", QDate(2025, 1, 2));
        else if (posting == QLatin1String("voucher"))
            posted = saveVoucher(QStringLiteral("Printer ink"), QStringLiteral("Stationery"), "845", kLastDay);
        else if (posting == QLatin1String("voucher dated back"))
            posted = saveVoucher(QStringLiteral("Landlord"), QStringLiteral("Office Rent"), "8800", kFirstDay);
        else if (posting == QLatin1String("voucher of an existing head"))
            posted = saveVoucher(QStringLiteral("Power"), QStringLiteral("Electricity"), "410.20", QDate(2025, 2, 3));
        QVERIFY2(posted, qPrintable(posting));
    }
    for (const QString &sql : std::as_const(elsewhere))
        QVERIFY2(m_db->execElsewhere(sql), qPrintable(sql));
    // Compared before a statement is read, so the heads are judged as the writes left them.
    for (const QString &name : {kLogbookHeads, kExpenseHeads}) {
        QString detail;
        QVERIFY2(KeptFigures::compare(m_db->db(), *KeptFigures::find(name), &detail)
                     == KeptFigures::Agreement::Agrees,
                 qPrintable(name + QLatin1Char(' ') + detail));
    }
    QCOMPARE(shown(readPeriodStatement(kFirstDay, kLastDay)), shown(readPeriodStatementFrom(kFirstDay, kLastDay, false)));
}

// Damage another program does to the kept heads or to their lines: the
// page shows the lines' figures, and the kept heads agree with them again.
void KeptPeriodHeadsTest::damageFromElsewhereReadAsTheRows_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("a paisa of a kept head") << "UPDATE logbook_head_totals SET paise = paise + 1 WHERE head = 'Tea'";
    // Claims one line of 5000.00 for a head that no voucher has, so going through the heads of the
    // lines alone would not find it.
    QTest::newRow("a row added to the kept heads")
        << "INSERT INTO expense_head_totals VALUES ('Ghost', 'Office Rent', 1, 0, 500000)";
    // The new row has the id of the old one. SQLite runs delete triggers for a replaced row only
    // when recursive triggers are on; without them Tea would be kept as 500 + 600 = 1100 where the
    // line holds 600.
    QTest::newRow("INSERT OR REPLACE of a logbook line")
        << "INSERT OR REPLACE INTO business_payments_out (id, category, party_or_head, amount, payment_mode, "
           "payment_date, remarks) SELECT id, category, party_or_head, amount + 100, payment_mode, payment_date, "
           "remarks FROM business_payments_out WHERE party_or_head = 'Tea'";
    // No id is given here, so the old row is met through its voucher_no. Counting both would keep
    // 1234.56 + 2000 = 3234.56 for Power where the line holds 2000.
    QTest::newRow("INSERT OR REPLACE of a voucher by its number")
        << "INSERT OR REPLACE INTO office_expenditures (voucher_no, date, category, expense_name, payment_source, "
           "remarks, amount) SELECT voucher_no, date, category, expense_name, payment_source, remarks, 2000 "
           "FROM office_expenditures WHERE expense_name = 'Power'";
    QTest::newRow("a date stored as a BLOB")
        << "UPDATE business_payments_out SET payment_date = CAST(payment_date AS BLOB) WHERE party_or_head = 'Tea'";
}

void KeptPeriodHeadsTest::damageFromElsewhereReadAsTheRows()
{
    QFETCH(QString, elsewhere);
    fillBook();
    FinancialReports page;
    page.show();
    // The widgets are found by object name and used unchecked, so renaming one on the page breaks
    // this test. Only the first day is set; the statements it is compared with end on kLastDay,
    // the day the clock is held at.
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(kFirstDay);
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("btnGenerateReport")), Qt::LeftButton);
    const auto expenses = [&page] { return page.findChild<QLabel *>(QStringLiteral("lblTotalExpenses"))->text(); };
    // Looks the model up again at each call, as a new report may bring a new one. Column 0 is
    // matched with the head and column 2 with its amount.
    const auto rowsOf = [&page] {
        QStringList out;
        const QAbstractItemModel *model = page.findChild<QTableView *>(QStringLiteral("tableFinancials"))->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << QStringLiteral("%1|%2").arg(model->index(r, 0).data().toString(), model->index(r, 2).data().toString());
        return out;
    };
    // The report is made once from the intact book, so the second click also shows that the page
    // does not stay with what it read before the damage. The sum is 11634.66; the receipt of 900
    // and the sale are no expenses.
    QCOMPARE(expenses(), formatCurrencyAccounting(700.10 + 500 + 9200 + 1234.56));

    QVERIFY(m_db->execElsewhere(elsewhere));
    const PeriodStatement rows = readPeriodStatementFrom(kFirstDay, kLastDay, false);
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("btnGenerateReport")), Qt::LeftButton);
    QCOMPARE(expenses(), formatCurrencyAccounting(rows.expenses));
    QCOMPARE(shown(readPeriodStatement(kFirstDay, kLastDay)), shown(rows));
    const QStringList onPage = rowsOf();
    // Credit heads are part of this count, though the loop below looks up only the others by their
    // amount in column 2.
    QCOMPARE(onPage.size(), rows.heads.size());
    for (const PeriodHead &head : rows.heads) {
        if (!head.credit)
            QVERIFY2(onPage.contains(QStringLiteral("%1|%2").arg(head.head, formatCurrency(head.amount))),
                     qPrintable(head.head + QLatin1Char('\n') + onPage.join(QLatin1Char('\n'))));
    }
    // Comes after the page and the statement were read, as it is this reading that has to bring
    // the kept heads back in line.
    for (const QString &name : {kLogbookHeads, kExpenseHeads})
        QCOMPARE(KeptFigures::compare(m_db->db(), *KeptFigures::find(name)), KeptFigures::Agreement::Agrees);
}

// Whether any group holds an amount that is not whole paise is one look
// through the index of those groups, not a pass over every group.
void KeptPeriodHeadsTest::oddGroupsFoundThroughTheirIndex()
{
    fillBook();
    for (const QString &table : {kLogbookHeads, kExpenseHeads}) {
        QSqlQuery q(m_db->db());
        // EXPLAIN QUERY PLAN describes the search without running it, and its fourth column holds
        // the text. Looking for "INDEX idx_..." accepts a plain and a covering index alike.
        QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT EXISTS (SELECT 1 FROM %1 WHERE odd_lines > 0)")
                           .arg(table)));
        QStringList plan;
        while (q.next())
            plan << q.value(3).toString();
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(QStringLiteral("INDEX idx_%1_odd").arg(table)),
                 qPrintable(table + QLatin1Char('\n') + plan.join(QLatin1Char('\n'))));
    }
}

// The book stores each part as declared: a later start makes nothing anew.
void KeptPeriodHeadsTest::laterStartFindsThemAsDeclared()
{
    fillBook();
    const KeptPlan plan = KeptFigures::plan(m_db->db());
    QVERIFY(plan.read);
    for (const QString &name : {kLogbookHeads, kExpenseHeads}) {
        // Turns the figure into its position in the declared list, which is how the plan names it.
        // This works only as long as find() points into the same list that declared() gives.
        const int index = int(KeptFigures::find(name) - KeptFigures::declared().constData());
        QVERIFY2(plan.whole.contains(index), qPrintable(name));
        QVERIFY(KeptFigures::held(m_db->db(), *KeptFigures::find(name)));
    }
}

// The lines' head indexes an older book holds serve no reader: the next
// start takes them out of the file.
void KeptPeriodHeadsTest::olderBooksHeadIndexesDropped()
{
    fillBook();
    // Made after fillBook() has prepared the figures, so the book is otherwise as declared and the
    // next preparation has only these indexes to take out.
    QVERIFY(m_db->exec("CREATE INDEX idx_business_payments_out_head_category "
                       "ON business_payments_out(party_or_head, category)"));
    QVERIFY(m_db->exec("CREATE INDEX idx_office_expenditures_head_category "
                       "ON office_expenditures(expense_name, category)"));
    QVERIFY(prepareKeptFigures(m_db->db()));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'idx_%_head_category'").toInt(), 0);
    QVERIFY(KeptFigures::ready(kLogbookHeads));
}

// The reports page is a widget and needs a QApplication, which this macro sets up when Qt Widgets
// is linked. The moc file has to follow the class, as Q_OBJECT is used in a source file.
QTEST_MAIN(KeptPeriodHeadsTest)
#include "tst_keptperiodheads.moc"
