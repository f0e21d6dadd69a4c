/*
 * Drives the expense register page over a test database and checks the figures on its cards, the
 * table hint, the row order, the message boxes and the exported CSV. A test stores vouchers, shows
 * the page, clicks a button and then reads back the labels, the table model or the written file.
 * Scripted prompts take the place of message boxes and the save dialog: a path is queued before
 * Export is clicked, and what was asked is read afterwards.
 */
#include "core/clock.h"
#include "expensefixture.h"
#include "finance/expenditures.h"
#include "finance/expenseregistermodel.h"
#include "finance/expensevouchers.h"
#include "support/testsupport.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// QTestLib finds the tests among the private slots, so they depend on Q_OBJECT. A slot ending in
// _data is not a test itself: it fills rows, and the test of that name runs once per row with
// init() and cleanup() around each run.
class ExpenseRegisterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyRegister();
    void cardsHintAndOrder();
    void refreshAndNoConnection();
    void failedQuery();
    void csvLines();
    void longRegisterReadsAPageAndExportsEveryVoucher();
    void cardsArePaiseOfTheRows_data();
    void cardsArePaiseOfTheRows();
    void cardsFollowEveryPosting();
    void csvExtension_data();
    void csvExtension();
    void csvUnwritableTarget();

private:
    // Finds a widget by object name below the current page, or gives null when none matches. The
    // helpers use the result unchecked, so m_page has to be set before they are called.
    template<typename T> T *w(const char *name) { return m_page->findChild<T *>(QLatin1String(name)); }
    void showPage();
    QStringList cards();
    QStringList row(int r);
    int rows() { return w<QTableView>("tableExpenses")->model()->rowCount(); }
    void addThree();

    // The page works with the other two and is declared last, because members are destroyed in
    // reverse order and it has to go first.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Expenditures> m_page;
};

// Sets up database and prompts but no page, so a test can store vouchers or a misfit table before
// the first load. The clock stands at 4 July 2025, the date csvLines() expects in the offered file
// name.
void ExpenseRegisterTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    Clock::setNow(QDateTime(QDate(2025, 7, 4), QTime(9, 30)));
}

// Takes the page down while the prompts and the database it works with still exist. The clock is
// not owned by this object, so it has to be put back separately.
void ExpenseRegisterTest::cleanup()
{
    m_page.reset();
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

// Building the page loads nothing. The show creates the table where it is missing and fills the
// list, so vouchers added later need a refresh.
void ExpenseRegisterTest::showPage()
{
    m_page = std::make_unique<Expenditures>();
    m_page->show();
}

QStringList ExpenseRegisterTest::cards()
{
    QStringList out;
    for (const char *name : {"txtTotalExpense", "lblVoucherCount", "lblAverageExpense", "lblStatus"})
        out << w<QLabel>(name)->text();
    return out;
}

QStringList ExpenseRegisterTest::row(int r)
{
    QStringList out;
    const QAbstractItemModel *model = w<QTableView>("tableExpenses")->model();
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->index(r, c).data().toString();
    return out;
}

// The amounts add up to 600 and average 200. Vouchers 1 and 3 share a date, which shows how a tie
// is ordered. Blank remarks and null remarks must both be listed as a dash, and the quotes in the
// first payee exercise the CSV escaping.
void ExpenseRegisterTest::addThree()
{
    addVoucher(*m_db, "EXP-2025-0001", "2025-06-02", "Office Rent", 100.0, "Landlord \"Sharma\"", "June rent");
    addVoucher(*m_db, "EXP-2025-0002", "2025-06-20", "Pantry / Chai-Nashta Expenses", 200.0, "Chaiwala", "  ");
    addVoucher(*m_db, "EXP-2025-0003", "2025-06-02", "Electricity / Utility Bill", 300.0, QVariant(), QVariant(),
               "Bank / UPI / Corporate Card");
}

// With nothing to export, the click must stop at one warning and never reach the save dialog, so
// exactly one prompt is recorded.
void ExpenseRegisterTest::emptyRegister()
{
    showPage();
    QCOMPARE(m_db->count("office_expenditures"), 0); // created on show
    QCOMPARE(cards(), QStringList({"₹ 0.00", "0", "₹ 0.00", "No expenditure vouchers found"}));
    QCOMPARE(w<QLabel>("lblTableHint")->text(), QString("Add a new outward expenditure voucher to start the register."));
    w<QPushButton>("btnExport")->click();
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QString("Empty Register"));
    QCOMPARE(m_prompts->last().text, QString("There is no expenditure data to export."));
}

void ExpenseRegisterTest::cardsHintAndOrder()
{
    addThree();
    auto page = std::make_unique<Expenditures>();
    QCOMPARE(page->findChild<QLabel *>("lblStatus")->text(), QString("Ready")); // nothing before the show
    m_page = std::move(page);
    m_page->show();
    QCOMPARE(cards(), QStringList({"₹ 600.00", "3", "₹ 200.00", "Expense register loaded"}));
    QCOMPARE(w<QLabel>("lblTableHint")->text(), QString("3 expenditure voucher(s) • Latest vouchers shown first"));
    const QAbstractItemModel *model = w<QTableView>("tableExpenses")->model();
    QCOMPARE(model->headerData(6, Qt::Horizontal).toString(), QString("Amount (₹)"));
    QCOMPARE(rows(), 3);
    // Latest date first; on one date the later-saved voucher first.
    QCOMPARE(row(0), QStringList({"EXP-2025-0002", "2025-06-20", "Pantry / Chai-Nashta Expenses", "Chaiwala",
                                  "Cash Drawer Account", "-", "200.00"}));
    QCOMPARE(row(1), QStringList({"EXP-2025-0003", "2025-06-02", "Electricity / Utility Bill", "-",
                                  "Bank / UPI / Corporate Card", "-", "300.00"}));
    QCOMPARE(row(2), QStringList({"EXP-2025-0001", "2025-06-02", "Office Rent", "Landlord \"Sharma\"",
                                  "Cash Drawer Account", "June rent", "100.00"}));
    QCOMPARE(model->index(0, 6).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(model->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

// The page does not watch the table: a voucher stored directly stays unseen until Refresh. When
// the connection is closed, Refresh clears the old rows and figures and reports the reason in the
// hint, without a message box.
void ExpenseRegisterTest::refreshAndNoConnection()
{
    showPage();
    addVoucher(*m_db, "EXP-2025-0001", "2025-07-01", "Office Rent", 1234.5);
    QCOMPARE(rows(), 0);
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(cards(), QStringList({"₹ 1234.50", "1", "₹ 1234.50", "Expense register loaded"}));

    m_db->close();
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(rows(), 0);
    QCOMPARE(cards(), QStringList({"₹ 0.00", "0", "₹ 0.00", "No expenditure vouchers found"}));
    QCOMPARE(w<QLabel>("lblTableHint")->text(), QString("Database connection is not available."));
    QVERIFY(m_prompts->seen.isEmpty());
}

// The name is taken, so the page cannot make its own table, and the view lacks the voucher
// columns. Unlike a closed connection, this failure brings up a message box and a log line.
void ExpenseRegisterTest::failedQuery()
{
    // A table of that name that is not the voucher table (a view cannot be altered).
    m_db->exec("CREATE VIEW office_expenditures AS SELECT 1 AS id");
    // Capturing has to start before the page is shown, because the load that logs the error runs
    // during the show.
    LogCapture log;
    showPage();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QString("Database Error"));
    QVERIFY(m_prompts->last().text.startsWith("Unable to load expenditure history.\n\n"));
    QCOMPARE(cards(), QStringList({"₹ 0.00", "0", "₹ 0.00", "No expenditure vouchers found"}));
    QCOMPARE(rows(), 0);
    QVERIFY(log.lines.join('\n').contains("Load expenditure history error:"));
}

// Compares the whole file, so a change of order or quoting shows. Quotes inside a field are
// doubled: Landlord "Sharma" is written as "Landlord ""Sharma""".
void ExpenseRegisterTest::csvLines()
{
    addThree();
    showPage();
    QTemporaryDir dir;
    // This path answers the save dialog. With none queued the dialog counts as cancelled, as
    // csvUnwritableTarget() relies on.
    m_prompts->paths << dir.filePath("register.csv");
    w<QPushButton>("btnExport")->click();
    QCOMPARE(m_prompts->seen.at(0).kind, Prompts::Kind::SaveFile);
    QCOMPARE(m_prompts->seen.at(0).title, QString("Export Expenditure Register"));
    QCOMPARE(m_prompts->seen.at(0).directory, QString("Expenditure_Register_20250704.csv"));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QString("Export Complete"));
    QCOMPARE(m_prompts->last().text, QString("Expenditure Register exported successfully."));

    QFile file(dir.filePath("register.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The byte-order mark, as every CSV starts: the rupee signs read right in a spreadsheet.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "EXPENDITURE REGISTER\n"));
    // Skips the three bytes of the mark. The file ends with a line break, so the split leaves an
    // empty last string, which the expected list holds too.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split('\n');
    QCOMPARE(lines, QStringList({
                        "EXPENDITURE REGISTER",
                        "Total Expense,\"₹ 600.00\"",
                        "Voucher Count,\"3\"",
                        "Average Expense,\"₹ 200.00\"",
                        "",
                        "\"Voucher No\",\"Date\",\"Category\",\"Expense Name / Paid To\",\"Payment Source\","
                        "\"Remarks\",\"Amount (₹)\"",
                        "\"EXP-2025-0002\",\"2025-06-20\",\"Pantry / Chai-Nashta Expenses\",\"Chaiwala\","
                        "\"Cash Drawer Account\",\"-\",\"200.00\"",
                        "\"EXP-2025-0003\",\"2025-06-02\",\"Electricity / Utility Bill\",\"-\","
                        "\"Bank / UPI / Corporate Card\",\"-\",\"300.00\"",
                        "\"EXP-2025-0001\",\"2025-06-02\",\"Office Rent\",\"Landlord \"\"Sharma\"\"\","
                        "\"Cash Drawer Account\",\"June rent\",\"100.00\"",
                        "",
                    }));
}

// Ten years of vouchers: the list reads its first page, the cards count
// every voucher, the list reads on as it is scrolled, and the export writes
// every voucher whatever the list has read.
void ExpenseRegisterTest::longRegisterReadsAPageAndExportsEveryVoucher()
{
    QVERIFY(m_db->exec("BEGIN"));
    // The day is 1 + i % 30, which puts 20 vouchers on each of 30 days. With i as the amount, the
    // total is 600 * 601 / 2 = 180300 and the average 300.50.
    for (int i = 1; i <= 600; ++i)
        addVoucher(*m_db, QStringLiteral("EXP-2025-%1").arg(i, 4, 10, QLatin1Char('0')),
                   QStringLiteral("2025-06-%1").arg(1 + i % 30, 2, 10, QLatin1Char('0')), "Office Rent", i);
    QVERIFY(m_db->exec("COMMIT"));
    showPage();
    QTableView *view = w<QTableView>("tableExpenses");
    QCOMPARE(rows(), ExpenseRegisterModel::kPageRows);
    // The list has read one page at this point, so the cards cannot be summed from the rows it
    // holds.
    QCOMPARE(cards(), QStringList({"₹ 180300.00", "600", "₹ 300.50", "Expense register loaded"}));
    QCOMPARE(w<QLabel>("lblTableHint")->text(), QString("600 expenditure voucher(s) • Latest vouchers shown first"));
    // Latest date first, on one date the later voucher first, page after page.
    QCOMPARE(row(0).at(0), QString("EXP-2025-0599"));
    // Reaching the end makes the view ask the model for more rows. Pending events are handled
    // before the rows are counted again.
    view->scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(rows(), 2 * ExpenseRegisterModel::kPageRows);
    // Days 30 to 19 fill rows 0 to 239, so row 256 is the 17th voucher of day 18. That day runs
    // from voucher 587 down in steps of 30, and 587 - 16 * 30 is 107.
    QCOMPARE(row(256).at(0), QString("EXP-2025-0107"));
    QCOMPARE(row(256).at(1), QString("2025-06-18"));

    QTemporaryDir dir;
    m_prompts->paths << dir.filePath("register.csv");
    w<QPushButton>("btnExport")->click();
    QCOMPARE(m_prompts->last().title, QString("Export Complete"));
    QFile file(dir.filePath("register.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // The title, three cards and the column heads make five lines; the split drops the blank ones.
    QCOMPARE(lines.size(), 5 + 600);
    QVERIFY(lines.last().startsWith("\"EXP-2025-0030\",\"2025-06-01\""));
    QCOMPARE(rows(), 600);
}

// The total card is the paise of the vouchers as the register lists them,
// the average the total over the count to the paisa.
void ExpenseRegisterTest::cardsArePaiseOfTheRows_data()
{
    // A string among the amounts is an SQL expression that goes into the update as it stands; the
    // other amounts are plain doubles.
    QTest::addColumn<QVariantList>("amounts");
    QTest::addColumn<QStringList>("expected"); // total, count, average, first row's amount

    // 600.25 over 3 is 200.0833, shown as 200.08. The first and third vouchers carry the later
    // date, and of those the third was saved last, so its 300.25 leads the list.
    QTest::newRow("whole paise") << QVariantList{100.0, 200.0, 300.25}
                                 << QStringList{"₹ 600.25", "3", "₹ 200.08", "300.25"};
    // 200.005 lists as 200.01: the total is 300.01, not 300.005 shown as 300.00.
    QTest::newRow("a fraction of a paisa") << QVariantList{100.0, 200.005}
                                           << QStringList{"₹ 300.01", "2", "₹ 150.01", "100.00"};
    // 1.01 over two is 0.505: half a paisa goes up.
    QTest::newRow("average on the half paisa") << QVariantList{0.01, 1.0}
                                               << QStringList{"₹ 1.01", "2", "₹ 0.51", "0.01"};
    // One amount that is no number lists as 0.00 and adds nothing.
    QTest::newRow("an infinity") << QVariantList{50.0, 100.0, QStringLiteral("9e999")}
                                 << QStringList{"₹ 150.00", "3", "₹ 50.00", "0.00"};
    QTest::newRow("a text of blanks and digits") << QVariantList{QStringLiteral("char(8195) || ' 50'"), 100.0}
                                                 << QStringList{"₹ 150.00", "2", "₹ 75.00", "50.00"};
}

void ExpenseRegisterTest::cardsArePaiseOfTheRows()
{
    QFETCH(QVariantList, amounts);
    QFETCH(QStringList, expected);
    for (int i = 0; i < amounts.size(); ++i) {
        const QString number = QStringLiteral("EXP-2025-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        addVoucher(*m_db, number, i % 2 ? "2025-05-20" : "2025-06-02", "Office Rent", 1.0);
        // An amount as another program may have stored it.
        const QVariant amount = amounts.at(i);
        // Seventeen significant digits carry a double through SQL text unchanged, so the fraction
        // in 200.005 reaches the table as given.
        const QString literal = amount.typeId() == QMetaType::QString ? amount.toString()
                                                                      : QString::number(amount.toDouble(), 'g', 17);
        QVERIFY(m_db->exec(QStringLiteral("UPDATE office_expenditures SET amount = %1 WHERE voucher_no = ?")
                               .arg(literal),
                           {number}));
    }
    showPage();
    QCOMPARE(cards().mid(0, 3), expected.mid(0, 3));
    QCOMPARE(rows(), amounts.size());
    // The last voucher saved of the latest date lists first.
    QCOMPARE(row(0).at(ExpenseRegisterModel::ColAmount), expected.at(3));
}

// Saving, changing and removing vouchers (and another program's writes)
// show on the cards at the next refresh.
void ExpenseRegisterTest::cardsFollowEveryPosting()
{
    addVoucher(*m_db, "EXP-2025-0001", "2025-06-02", "Office Rent", 100.0);
    // Works out the same three figures in SQL, independently of the page. TOTAL gives 0.0 on an
    // empty table where SUM would give NULL, and the check on count avoids dividing by zero.
    const auto fromVouchers = [this] {
        const qint64 count = m_db->count("office_expenditures");
        const double total = m_db->scalar("SELECT TOTAL(amount) FROM office_expenditures").toDouble();
        return QStringList{QStringLiteral("₹ %1").arg(total, 0, 'f', 2), QString::number(count),
                           QStringLiteral("₹ %1").arg(count ? total / count : 0.0, 0, 'f', 2)};
    };
    showPage();
    QCOMPARE(cards().mid(0, 3), fromVouchers());

    const ExpenseVoucherResult saved = saveExpenseVoucher(
        {QDate(2025, 7, 3), "Office Rent", "Landlord", "2500.40", "Cash Drawer Account", QString()});
    QCOMPARE(saved.outcome, ExpenseVoucherResult::Saved);
    // The steps build on each other. The new date must leave the figures alone, and a voucher
    // without a date still counts: 80.50 + 2500.40 + 19.10 is 2600.00, which over 3 shows as
    // 866.67. The last step empties the table.
    const QStringList steps = {
        "UPDATE office_expenditures SET amount = 80.5 WHERE voucher_no = 'EXP-2025-0001'",
        "UPDATE office_expenditures SET date = '2024-12-31' WHERE voucher_no = 'EXP-2025-0001'",
        "INSERT INTO office_expenditures (voucher_no, date, amount) VALUES ('OLD-1', NULL, 19.1)",
        "DELETE FROM office_expenditures WHERE voucher_no = 'EXP-2025-0001'",
        "DELETE FROM office_expenditures",
    };
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(cards().mid(0, 3), fromVouchers());
    QCOMPARE(cards().at(1), QString("2"));
    for (const QString &sql : steps) {
        QVERIFY2(m_db->execElsewhere(sql), qPrintable(sql));
        w<QPushButton>("btnRefresh")->click();
        QCOMPARE(cards().mid(0, 3), fromVouchers());
    }
    QCOMPARE(cards().at(1), QString("0"));
}

// The extension is recognised in either case, and a missing one is appended, not swapped in:
// june.txt keeps its own ending.
void ExpenseRegisterTest::csvExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("bare name") << "expenses" << "expenses.csv";
    QTest::newRow("upper-case extension") << "Report.CSV" << "Report.CSV";
    QTest::newRow("other extension") << "june.txt" << "june.txt.csv";
}

void ExpenseRegisterTest::csvExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    addVoucher(*m_db, "EXP-2025-0001", "2025-06-02", "Office Rent", 100.0);
    showPage();
    QTemporaryDir dir;
    m_prompts->paths << dir.filePath(typed);
    w<QPushButton>("btnExport")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({written}));
}

// After a cancelled dialog, two targets that cannot be opened are tried: a path whose folders do
// not exist and a name held by a directory. Neither attempt may leave anything behind.
void ExpenseRegisterTest::csvUnwritableTarget()
{
    addVoucher(*m_db, "EXP-2025-0001", "2025-06-02", "Office Rent", 100.0);
    showPage();
    m_prompts->clear();
    w<QPushButton>("btnExport")->click(); // cancelled: nothing more
    QCOMPARE(m_prompts->seen.size(), 1);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("taken.csv"));
    for (const QString &path : {dir.filePath("missing/folder/r.csv"), dir.filePath("taken.csv")}) {
        m_prompts->clear();
        m_prompts->paths << path;
        w<QPushButton>("btnExport")->click();
        QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
        QCOMPARE(m_prompts->last().title, QString("Export Error"));
        QVERIFY(m_prompts->last().text.startsWith("Could not create the CSV file.\n\n"));
        QVERIFY(m_prompts->last().text.size() > QString("Could not create the CSV file.\n\n").size());
        QVERIFY(!m_prompts->sawTitle("Export Complete"));
    }
    QVERIFY(!QFile::exists(dir.filePath("missing/folder/r.csv")));
    QVERIFY(QFileInfo(dir.filePath("taken.csv")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"taken.csv"}));
}

// Supplies main() with an application object for the widgets. The moc output is included below
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(ExpenseRegisterTest)
#include "tst_expenseregister.moc"
