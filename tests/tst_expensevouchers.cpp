/*
 * Enters expense vouchers through the page's dialog and checks what is refused, what is stored,
 * how vouchers are numbered and how an existing table is adapted. A test queues a function that
 * fills in the dialog and returns accepted or rejected; the click on the add button runs it in
 * place of a user. The message boxes that follow are recorded by the scripted prompts, and the
 * outcome is read from the database and the table model. Numbers depend on the clock's year and
 * the rows already stored, so the page is shown under a fixed date wherever they matter.
 */
#include "core/clock.h"
#include "expensefixture.h"
#include "finance/expenditures.h"
#include "finance/expensevouchers.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

class ExpenseVouchersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedAmounts_data();
    void refusedAmounts();
    void acceptedAmounts_data();
    void acceptedAmounts();
    void blankNameWarnsBeforeAmount();
    void cancelWritesNothing();
    void savedVoucherFields();
    void numberingWithClock();
    void takenNumber_data();
    void takenNumber();
    void olderTableGainsExpenseName();
    void expenseNameInAnyCaseIsLeftAlone();
    void closedConnection();

private:
    // The defaults form an entry that can be saved, so a test changes just the field it is about.
    // A date left unset is invalid and keeps the one the dialog starts with; category and source
    // are positions in their combo boxes.
    struct Typed
    {
        QString name = QStringLiteral("Sharma Electricals");
        QString amount = QStringLiteral("100");
        QDate date;
        int category = 0;
        int source = 0;
        QString remarks;
    };
    // Opens the voucher dialog on the page, types the entry and presses
    // Save (or Cancel); returns the voucher number the dialog showed.
    QString enter(const Typed &typed, bool save = true);
    void showPage(const QDate &today);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Expenditures> m_page;
};

// Leaves the page and the clock to showPage(), since the tests need different dates and some need
// an older table in place first.
void ExpenseVouchersTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
}

// The page goes before the prompts and the database it works with. Resetting the clock keeps one
// test's date out of the next.
void ExpenseVouchersTest::cleanup()
{
    m_page.reset();
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

// The clock is set before the page is built, so the page and its dialogs see the given day from
// the start.
void ExpenseVouchersTest::showPage(const QDate &today)
{
    Clock::setNow(QDateTime(today, QTime(11, 0)));
    m_page = std::make_unique<Expenditures>();
    m_page->show();
}

// Shows a page dated 15 June 2025 if the test has not shown one. The queued function captures
// locals by reference, so it has to run during the click, before this method returns. The number
// returned is the one displayed, which need not be the one stored.
QString ExpenseVouchersTest::enter(const Typed &typed, bool save)
{
    if (!m_page)
        showPage(QDate(2025, 6, 15));
    QString shown;
    m_prompts->dialogs << [&](QDialog *dialog) {
        shown = dialog->findChild<QLineEdit *>("txtVoucherNo")->text();
        if (typed.date.isValid())
            dialog->findChild<QDateEdit *>("dateExpense")->setDate(typed.date);
        dialog->findChild<QComboBox *>("cmbCategory")->setCurrentIndex(typed.category);
        dialog->findChild<QLineEdit *>("txtExpenseName")->setText(typed.name);
        dialog->findChild<QLineEdit *>("txtAmount")->setText(typed.amount);
        dialog->findChild<QComboBox *>("cmbPaymentSource")->setCurrentIndex(typed.source);
        dialog->findChild<QPlainTextEdit *>("txtRemarks")->setPlainText(typed.remarks);
        return save ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    // Forgets earlier prompts so the test sees those of this entry alone. It comes after the
    // dialog is queued, so clear() has to leave queued dialogs in place.
    m_prompts->clear();
    m_page->findChild<QPushButton *>("btnAddExpensePopup")->click();
    return shown;
}

void ExpenseVouchersTest::refusedAmounts_data()
{
    QTest::addColumn<QString>("amount");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    QTest::newRow("word") << "abc";
    QTest::newRow("inf") << "inf";
    QTest::newRow("nan") << "nan";
    // Must be refused whole, not read as 1 up to the comma.
    QTest::newRow("grouping comma") << "1,250";
    QTest::newRow("absurd") << "1e308";
    // The smallest amount over the limit here: acceptedAmounts() takes 999999999.99, one paisa
    // less.
    QTest::newRow("100 crore") << "1000000000";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-20";
    // Greater than zero as typed, but it rounds to 0.00, so the check has to look at the rounded
    // amount. 0.005 rounds up to 0.01 and is accepted.
    QTest::newRow("below a paisa") << "0.004";
}

void ExpenseVouchersTest::refusedAmounts()
{
    QFETCH(QString, amount);
    Typed typed;
    typed.amount = amount;
    enter(typed);
    // One warning means the save stopped at the first problem. The counts below confirm that
    // neither the table nor the list gained a row.
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    QCOMPARE(m_prompts->last().title, QString("Invalid Amount"));
    QCOMPARE(m_prompts->last().text, QString("Please enter a valid expense amount greater than zero."));
    QCOMPARE(m_db->count("office_expenditures"), 0);
    QCOMPARE(m_page->findChild<QTableView *>("tableExpenses")->model()->rowCount(), 0);
}

void ExpenseVouchersTest::acceptedAmounts_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("blanks around") << " 1250.50 " << 1250.5 << "1250.50";
    // Amounts are rounded to the paisa before they are stored, so the table holds 100.0 and not
    // 99.999.
    QTest::newRow("rounded up to paise") << "99.999" << 100.0 << "100.00";
    QTest::newRow("half paisa") << "0.005" << 0.01 << "0.01";
    QTest::newRow("just under the limit") << "999999999.99" << 999999999.99 << "999999999.99";
}

void ExpenseVouchersTest::acceptedAmounts()
{
    QFETCH(QString, amount);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    Typed typed;
    typed.amount = amount;
    enter(typed);
    QCOMPARE(m_prompts->last().title, QString("Saved Successfully"));
    QCOMPARE(m_prompts->last().text, QString("Expenditure Outward Voucher successfully logged."));
    // QCOMPARE allows doubles a tiny relative difference; the listed text further down checks the
    // paise exactly.
    QCOMPARE(m_db->scalar("SELECT amount FROM office_expenditures").toDouble(), stored);
    const QAbstractItemModel *model = m_page->findChild<QTableView *>("tableExpenses")->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 6).data().toString(), shown);
}

// Both fields are wrong, yet there is one warning and it is about the name: the name is checked
// first and ends the save. A name of blanks counts as empty.
void ExpenseVouchersTest::blankNameWarnsBeforeAmount()
{
    Typed typed;
    typed.name = "   ";
    typed.amount = "abc";
    enter(typed);
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    QCOMPARE(m_prompts->last().title, QString("Validation"));
    QCOMPARE(m_prompts->last().text, QString("Expense Name / Paid To field fill karna zaroori hai!"));
    QCOMPARE(m_db->count("office_expenditures"), 0);

    // A refused entry is gone: the next dialog starts empty.
    QString nameShown = "unset";
    // Queued by hand because enter() would fill in the name. The variable starts as "unset", so
    // the test also fails if the dialog never opens.
    m_prompts->dialogs << [&](QDialog *dialog) {
        nameShown = dialog->findChild<QLineEdit *>("txtExpenseName")->text();
        return int(QDialog::Rejected);
    };
    m_page->findChild<QPushButton *>("btnAddExpensePopup")->click();
    QCOMPARE(nameShown, QString());
}

// The default entry would be accepted, so cancelling is the one thing that keeps it out of the
// table.
void ExpenseVouchersTest::cancelWritesNothing()
{
    enter(Typed(), false);
    QCOMPARE(m_prompts->seen.size(), 1); // the dialog, no box
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Dialog);
    QCOMPARE(m_prompts->last().title, QString("New Outward Expenditure Voucher"));
    QCOMPARE(m_db->count("office_expenditures"), 0);
}

void ExpenseVouchersTest::savedVoucherFields()
{
    showPage(QDate(2025, 6, 15));
    // The dialog's starting state.
    QStringList state;
    // Reads the untouched dialog and then cancels, so no number is used up and the entry below
    // still gets 0001.
    m_prompts->dialogs << [&](QDialog *dialog) {
        auto *category = dialog->findChild<QComboBox *>("cmbCategory");
        auto *source = dialog->findChild<QComboBox *>("cmbPaymentSource");
        // The read-only flag is turned into the text "1" so that the whole state can be compared
        // as one list.
        state << QString::number(dialog->findChild<QLineEdit *>("txtVoucherNo")->isReadOnly())
              << dialog->findChild<QDateEdit *>("dateExpense")->date().toString(Qt::ISODate)
              << QString::number(category->count()) << category->currentText() << category->itemText(7)
              << QString::number(source->count()) << source->currentText()
              << dialog->findChild<QLineEdit *>("txtAmount")->placeholderText();
        return int(QDialog::Rejected);
    };
    m_page->findChild<QPushButton *>("btnAddExpensePopup")->click();
    QCOMPARE(state, QStringList({"1", "2025-06-15", "8", "Office Rent", "Miscellaneous / Others", "2",
                                 "Cash Drawer Account", "Enter expense amount"}));

    Typed typed;
    typed.name = "  Gupta Stationers  ";
    typed.amount = "1500";
    typed.date = QDate(2025, 6, 10);
    typed.category = 4;
    typed.source = 1;
    typed.remarks = "  A4 paper, \"bulk\"  \n";
    // The blanks and the line break around name and remarks must be gone from the stored row,
    // while the quotes and comma inside the remarks stay.
    QCOMPARE(enter(typed), QString("EXP-2025-0001"));
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT voucher_no, date, category, expense_name, payment_source, remarks, amount "
                   "FROM office_expenditures"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("EXP-2025-0001"));
    QCOMPARE(q.value(1).toString(), QString("2025-06-10"));
    QCOMPARE(q.value(2).toString(), QString("Printing, Stationeries & Hoodies"));
    QCOMPARE(q.value(3).toString(), QString("Gupta Stationers"));
    QCOMPARE(q.value(4).toString(), QString("Bank / UPI / Corporate Card"));
    QCOMPARE(q.value(5).toString(), QString("A4 paper, \"bulk\""));
    QCOMPARE(q.value(6).toDouble(), 1500.0);

    // Empty remarks are listed as "-".
    typed.remarks.clear();
    // Same date as the first voucher, so the later one is listed on top and row 0 is the new
    // entry.
    enter(typed);
    const QAbstractItemModel *model = m_page->findChild<QTableView *>("tableExpenses")->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), QString("EXP-2025-0002"));
    QCOMPARE(model->index(0, 5).data().toString(), QString("-"));
}

void ExpenseVouchersTest::numberingWithClock()
{
    // A fresh file starts at 0001, and the dialog after a save shows the next.
    showPage(QDate(2025, 12, 30));
    // Each accepted entry adds a row, and the next number is worked out from the rows, so two
    // saves lead to 0003.
    QCOMPARE(enter(Typed()), QString("EXP-2025-0001"));
    QCOMPARE(enter(Typed()), QString("EXP-2025-0002"));
    QCOMPARE(nextExpenseVoucherNo(), QString("EXP-2025-0003"));

    // In January the sequence goes on; a December expense gets this year's number.
    m_page.reset();
    // The year in the number comes from the clock, not from the voucher's date, and the count does
    // not restart: two rows from 2025 are followed by EXP-2026-0003.
    showPage(QDate(2026, 1, 2));
    Typed december;
    december.date = QDate(2025, 12, 31);
    QCOMPARE(enter(december), QString("EXP-2026-0003"));
    QCOMPARE(m_db->scalar("SELECT date FROM office_expenditures WHERE voucher_no = 'EXP-2026-0003'").toString(),
             QString("2025-12-31"));

    // The sequence follows the highest row, and grows past four digits.
    m_db->exec("INSERT INTO office_expenditures (id, voucher_no, date, amount) VALUES (57, 'EXP-2025-0057', "
               "'2025-12-01', 10)");
    // The gap is not filled: after row 57 comes 58, even though 4 to 56 were never used.
    QCOMPARE(nextExpenseVoucherNo(), QString("EXP-2026-0058"));
    m_db->exec("INSERT INTO office_expenditures (id, voucher_no, date, amount) VALUES (12344, 'EXP-2026-12344', "
               "'2026-01-01', 10)");
    // Four digits are a minimum width, so 12345 is written out in full.
    QCOMPARE(enter(Typed()), QString("EXP-2026-12345"));
}

void ExpenseVouchersTest::takenNumber_data()
{
    QTest::addColumn<QString>("takenBefore");   // a row stored before the dialog opens
    QTest::addColumn<bool>("takenWhileOpen");   // another writer stores the shown number
    QTest::addColumn<QString>("shownNumber");
    QTest::addColumn<QString>("storedNumber");  // empty: nothing saved
    // The other writer's row takes 0001 during the entry. Drawing again at the save gives 0002, so
    // both vouchers are kept.
    QTest::newRow("taken while the dialog is open")
        << QString() << true << "EXP-2025-0001" << "EXP-2025-0002";
    QTest::newRow("stored out of turn under the next number")
        << "EXP-2025-0006" << false << "EXP-2025-0006" << QString();
}

// The number is drawn again when the voucher is written: one the dialog
// showed and another writer stored since is not stored twice, the voucher
// takes the next. A number that is taken all the same fails the save whole.
void ExpenseVouchersTest::takenNumber()
{
    QFETCH(QString, takenBefore);
    QFETCH(bool, takenWhileOpen);
    QFETCH(QString, shownNumber);
    QFETCH(QString, storedNumber);
    showPage(QDate(2025, 6, 15));
    // The row has id 5 but carries number 0006. The next number follows the id, 5 + 1, so the
    // dialog shows 0006, and drawing again at the save gives 0006 once more. The duplicate cannot
    // be stored.
    if (!takenBefore.isEmpty())
        m_db->exec("INSERT INTO office_expenditures (id, voucher_no, date, amount) VALUES (5, ?, '2025-06-01', 5)",
                   {takenBefore});
    QString shown;
    m_prompts->dialogs << [&](QDialog *dialog) {
        shown = dialog->findChild<QLineEdit *>("txtVoucherNo")->text();
        // Runs while the dialog is open, after its number was read and before the save, which is
        // the gap the second drawing has to cover.
        if (takenWhileOpen)
            m_db->exec("INSERT INTO office_expenditures (voucher_no, date, amount) VALUES (?, '2025-06-01', 5)",
                       {shown});
        dialog->findChild<QLineEdit *>("txtExpenseName")->setText("Raju");
        dialog->findChild<QLineEdit *>("txtAmount")->setText("50");
        return int(QDialog::Accepted);
    };
    m_page->findChild<QPushButton *>("btnAddExpensePopup")->click();
    QCOMPARE(shown, shownNumber);
    // The single row left is the one stored beforehand: the failed save added nothing.
    if (storedNumber.isEmpty()) {
        QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
        QCOMPARE(m_prompts->last().title, QString("Database Error"));
        QVERIFY(m_prompts->last().text.startsWith("Failed to save expenditure voucher.\n\n"));
        QCOMPARE(m_db->count("office_expenditures"), 1);
        return;
    }
    QCOMPARE(m_prompts->last().title, QString("Saved Successfully"));
    QCOMPARE(m_db->count("office_expenditures"), 2);
    QCOMPARE(m_db->scalar("SELECT expense_name FROM office_expenditures WHERE voucher_no = ?", {storedNumber})
                 .toString(),
             QString("Raju"));
}

// A table without the expense_name column gets it on the first show, placed last, and keeps its
// rows. The old voucher has no name there, so it is listed with a dash like its null remarks.
void ExpenseVouchersTest::olderTableGainsExpenseName()
{
    m_db->exec("CREATE TABLE office_expenditures (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT UNIQUE, "
               "date TEXT, category TEXT, payment_source TEXT, remarks TEXT, amount REAL)");
    m_db->exec("INSERT INTO office_expenditures (voucher_no, date, category, payment_source, remarks, amount) "
               "VALUES ('EXP-2024-0001', '2024-03-01', 'Office Rent', 'Cash Drawer Account', NULL, 800)");
    Expenditures page;
    QVERIFY(!m_db->columns("office_expenditures").contains("expense_name")); // not in the constructor
    page.show();
    QCOMPARE(m_db->columns("office_expenditures"),
             QStringList({"id", "voucher_no", "date", "category", "payment_source", "remarks", "amount",
                          "expense_name"}));
    const QAbstractItemModel *model = page.findChild<QTableView *>("tableExpenses")->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 3).data().toString(), QString("-"));
    QCOMPARE(model->index(0, 5).data().toString(), QString("-"));
    // Later shows find it there.
    page.hide();
    // The show runs the column check again, which must not add the column a second time or fail
    // because it exists.
    page.show();
    QCOMPARE(m_db->columns("office_expenditures").size(), 8);
}

// SQLite compares column names without regard to case, so adding expense_name beside EXPENSE_NAME
// would fail as a duplicate. The check has to recognise the existing column, and reading has to
// work through it.
void ExpenseVouchersTest::expenseNameInAnyCaseIsLeftAlone()
{
    const QString create = "CREATE TABLE office_expenditures (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT "
                           "UNIQUE, date TEXT, category TEXT, payment_source TEXT, remarks TEXT, amount REAL, "
                           "EXPENSE_NAME TEXT)";
    m_db->exec(create);
    m_db->exec("INSERT INTO office_expenditures (voucher_no, date, amount, EXPENSE_NAME) "
               "VALUES ('EXP-2024-0001', '2024-03-01', 800, '  Landlord ')");
    LogCapture log;
    Expenditures page;
    page.show();
    QCOMPARE(m_db->columns("office_expenditures").size(), 8);
    // The blanks around the stored name are trimmed for display.
    QCOMPARE(page.findChild<QTableView *>("tableExpenses")->model()->index(0, 3).data().toString(), QString("Landlord"));
    // An attempt to add the column would leave the count at 8 when it failed, so the log is
    // searched for a trace of it.
    for (const QString &line : log.lines)
        QVERIFY2(!line.contains("expense_name", Qt::CaseInsensitive), qPrintable(line));
}

// The connection is lost after the page has loaded. The next number is then an empty string, and
// trying to enter a voucher ends in an error box about the connection.
void ExpenseVouchersTest::closedConnection()
{
    showPage(QDate(2025, 6, 15));
    m_db->close();
    QCOMPARE(nextExpenseVoucherNo(), QString());
    enter(Typed());
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QString("Database Error"));
    QCOMPARE(m_prompts->last().text, QString("Database connection is not available."));
}

// Gives the widgets an application object and runs the slots. The moc output follows because the
// test class is declared in this source file.
QTEST_MAIN(ExpenseVouchersTest)
#include "tst_expensevouchers.moc"
