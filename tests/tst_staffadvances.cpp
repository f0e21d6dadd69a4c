/*
 * Checks the staff advances page from its form to its outputs, with Qt Test driving real widgets
 * over a test database. The tests that open the page fill the tables first, then construct and
 * show it, then read results back from widgets by object name or from the database by SQL.
 * Scripted prompts and printing record what the user would have seen and supply the answers, so no
 * dialog waits for input. The clock is pinned around each test, because stored dates, the month
 * figure and suggested file names depend on it. Two tests skip the page and pass values straight
 * to the HTML builder, and one asks SQLite for its query plans.
 */
#include "app/startup.h"
#include "core/clock.h"
#include "documents/reportoutput.h"
#include "documents/sheetcells.h"
#include "payroll/advancerecords.h"
#include "payroll/salarycomputation.h"
#include "payroll/payrolldocuments.h"
#include "payroll/staffadvances.h"
#include "payroll/stafftables.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

namespace {

// The first day of a month, so that the day before it already belongs to another month in the
// month figure.
const QDate kToday(2026, 3, 1);

// The value labels are named by their look ("metricBlue", "infoValue" and
// so on); the page's members are found by card, or by place in the form.
QString text(QWidget *page, const char *member)
{
    // Maps a member name to its card's frame and to the label inside that frame. Searching within
    // the frame keeps the lookup to the right card even if another card uses the same label name.
    static const QHash<QString, QPair<QString, QString>> cards = {
        {QStringLiteral("lblActiveStaff"), {QStringLiteral("summaryCard"), QStringLiteral("metricBlue")}},
        {QStringLiteral("lblPendingEntries"), {QStringLiteral("summaryCard2"), QStringLiteral("metricValue")}},
        {QStringLiteral("lblOutstanding"), {QStringLiteral("summaryCard3"), QStringLiteral("metricOrange")}},
        {QStringLiteral("lblMonthIssued"), {QStringLiteral("summaryCard4"), QStringLiteral("metricGreen")}},
    };
    const QString name = QLatin1String(member);
    if (cards.contains(name))
        return page->findChild<QFrame *>(cards.value(name).first)
            ->findChild<QLabel *>(cards.value(name).second)
            ->text();
    // Both info labels share one object name, so only their order tells them apart: the first is
    // the staff info, the second the member's advance total. Reordering them on the page swaps
    // what the tests read.
    const QList<QLabel *> info = page->findChildren<QLabel *>(QStringLiteral("infoValue"));
    if (name == QLatin1String("lblStaffInfo"))
        return info.value(0)->text();
    if (name == QLatin1String("lblStaffAdvanceTotal"))
        return info.value(1)->text();
    // Names found neither among the cards nor among the info labels, such as lblStatus, are real
    // object names and are looked up directly.
    return findNamed<QLabel>(page, member)->text();
}

// Members as the registration page stores them; ids from 1.
void addStaff(const TestDatabase &db, const QStringList &names)
{
    // QVERIFY returns only from the function it stands in. A failure here is recorded and ends
    // this helper, but the calling test carries on with its next line.
    QVERIFY(createStaffMasterTable());
    for (const QString &name : names)
        QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name, salary, status) VALUES (?, "
                                       "10000, 'Active')"),
                        {name}));
}

// The table must exist before this is called. The amount is in rupees, the date is ISO text, and
// paid_recovered is left unset because not every table set up by these tests has that column. Ids
// follow insertion order from 1, which later UPDATE statements rely on.
void addAdvance(const TestDatabase &db, int staffId, double amount, const QString &issued,
                const QString &status = QStringLiteral("Unpaid"))
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_advances (staff_id, amount, issue_date, "
                                   "remarks, status) VALUES (?, ?, ?, 'r', ?)"),
                    {staffId, amount, issued, status}));
}

// Reads the cells from top to bottom as shown, so the result also proves the row order.
QStringList column(QTableWidget *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, c)->text();
    return out;
}

// Leaves the address at its default; documentHeaderAndRows sets one itself.
CompanyDetails company(const QString &owner, const QString &gstin, const QString &phone,
                       const QString &email)
{
    CompanyDetails c;
    c.status = CompanyDetails::Status::Loaded;
    c.companyName = QStringLiteral("Shree Traders");
    c.ownerName = owner;
    c.gstin = gstin;
    c.phone = phone;
    c.email = email;
    return c;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init and cleanup, which it calls around each
// test and each data row. A slot ending in _data supplies the rows for the slot of the same name
// without that ending.
class TestStaffAdvances : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void issuesAnAdvance();
    void refusesInvalidAmounts_data();
    void refusesInvalidAmounts();
    void refusesWithoutEmployee();
    void outstandingCountsWhatSalariesLeft();
    void outstandingWithoutRecoveredColumn();
    void thisMonthIsTheLocalMonth();
    void registerSortsByValue();
    void valueNamesCarryTheirLooks();
    void readsOnlyTheAdvancesShown_data();
    void readsOnlyTheAdvancesShown();

    void documentContactLine_data();
    void documentContactLine();
    void documentHeaderAndRows();
    void outputsOfThePage();
};

void TestStaffAdvances::init()
{
    // Half past midnight local time: in a zone more than thirty minutes ahead of UTC, the UTC date
    // is still 28 February, so code that took its date from UTC would show the wrong day and
    // month.
    Clock::setNow(QDateTime(kToday, QTime(0, 30)));
}

void TestStaffAdvances::cleanup()
{
    // Runs after a failed test too, so the pinned time does not leak into the next one.
    Clock::reset();
}

void TestStaffAdvances::valueNamesCarryTheirLooks()
{
    // Declared before the page, so it is destroyed after it; the other page tests keep the same
    // order.
    TestDatabase db;
    StaffAdvances page;
    // Qt applies style sheets to a widget when it is polished, at the latest on showing, so the
    // fonts are read only after this.
    page.show();
    for (const char *name : {"metricBlue", "metricValue", "metricOrange", "metricGreen"})
        QCOMPARE(findNamed<QLabel>(&page, name)->font().pixelSize(), 21);
    const QList<QLabel *> info = page.findChildren<QLabel *>(QStringLiteral("infoValue"));
    // text() picks these labels by position, so a third one with this name could shift what it
    // returns.
    QCOMPARE(info.size(), 2);
    QCOMPARE(info.at(1)->font().pixelSize(), 14);
    // property() gives an invalid QVariant for a name that was never set, so this holds only while
    // no label carries a "role" property.
    for (const QLabel *label : page.findChildren<QLabel *>())
        QVERIFY2(!label->property("role").isValid(), qPrintable(label->objectName()));
}

void TestStaffAdvances::issuesAnAdvance()
{
    TestDatabase db;
    // The percent signs are deliberate: a message built with chained arg() calls would put the
    // amount into the name's own markers. The expected text below keeps the name unchanged.
    addStaff(db, {QStringLiteral("Asha %2 %1")});
    ScriptedPrompts prompts;
    StaffAdvances page;
    page.show();
    findNamed<QLineEdit>(&page, "txtAmount")->setText(QStringLiteral("7500"));
    // Remarks of spaces only count as empty, and the stored row gets "Advance Salary" in their
    // place.
    findNamed<QLineEdit>(&page, "txtRemarks")->setText(QStringLiteral("   "));
    findNamed<QPushButton>(&page, "actionIssue")->click();

    QCOMPARE(prompts.last().title, QStringLiteral("Orvi-Q Payroll"));
    QCOMPARE(prompts.last().text,
             QStringLiteral("Asha %2 %1 ko \u20B97,500.00 ka advance successfully issue ho gaya hai."));
    QCOMPARE(db.count(QStringLiteral("staff_advances")), 1);
    // Joins the row into one string to compare it at once. A NULL in any column would make the
    // whole result NULL and fail the comparison. The amount reads 7500.0 because it is stored as a
    // floating-point value, and the date is the pinned one.
    QCOMPARE(db.scalar(QStringLiteral("SELECT staff_id || '|' || amount || '|' || issue_date || '|' "
                                      "|| remarks || '|' || status FROM staff_advances"))
                 .toString(),
             QStringLiteral("1|7500.0|2026-03-01|Advance Salary|Unpaid"));
    // The amount field is emptied only after a successful issue; refusesInvalidAmounts checks that
    // a refused text stays for correction.
    QCOMPARE(findNamed<QLineEdit>(&page, "txtAmount")->text(), QString());
    QTableWidget *table = findNamed<QTableWidget>(&page, "tableAdvances");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("\u20B97,500.00"));
    QCOMPARE(text(&page, "lblStaffAdvanceTotal"), QStringLiteral("\u20B97,500.00"));
    // One entry takes the singular wording; outstandingCountsWhatSalariesLeft covers the plural.
    QCOMPARE(text(&page, "lblStatus"),
             QStringLiteral("1 unpaid advance entry \u2022 Total outstanding \u20B97,500.00"));
}

void TestStaffAdvances::refusesInvalidAmounts_data()
{
    // The column name must match the variable named in QFETCH, and the streamed type must match
    // the one given here.
    QTest::addColumn<QString>("amount");
    QTest::newRow("empty") << QString();
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("words") << QStringLiteral("abc");
    // Grouping commas are refused on input even though the page shows amounts with them.
    QTest::newRow("grouped") << QStringLiteral("7,500");
    QTest::newRow("infinity") << QStringLiteral("inf");
    // A finite positive number, so refusing it takes more than a check of sign and finiteness.
    QTest::newRow("absurd") << QStringLiteral("1e12");
    QTest::newRow("negative") << QStringLiteral("-10");
}

void TestStaffAdvances::refusesInvalidAmounts()
{
    QFETCH(QString, amount);
    TestDatabase db;
    addStaff(db, {QStringLiteral("Asha")});
    ScriptedPrompts prompts;
    StaffAdvances page;
    page.show();
    page.activateWindow();
    // hasFocus() is true only in the active window, so without this wait the focus check below
    // could fail for reasons unrelated to the page.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    findNamed<QLineEdit>(&page, "txtAmount")->setText(amount);
    // Focus starts on the button, so the amount field can hold it afterwards only if the page
    // moved it there.
    findNamed<QPushButton>(&page, "actionIssue")->setFocus();
    findNamed<QPushButton>(&page, "actionIssue")->click();
    QCOMPARE(prompts.count(Prompts::Kind::Warning), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Validation Failed"));
    QCOMPARE(prompts.last().text, QStringLiteral("Valid advance amount enter kijiye."));
    QVERIFY(findNamed<QLineEdit>(&page, "txtAmount")->hasFocus());
    QCOMPARE(db.count(QStringLiteral("staff_advances")), 0);
    QCOMPARE(findNamed<QLineEdit>(&page, "txtAmount")->text(), amount);
}

void TestStaffAdvances::refusesWithoutEmployee()
{
    TestDatabase db;
    // The table exists but has no rows, so there is nobody to select.
    QVERIFY(createStaffMasterTable());
    ScriptedPrompts prompts;
    StaffAdvances page;
    page.show();
    QCOMPARE(text(&page, "lblStaffInfo"), QStringLiteral("No active staff selected"));
    // A valid amount, so that the missing employee is the only reason left for the refusal.
    findNamed<QLineEdit>(&page, "txtAmount")->setText(QStringLiteral("100"));
    findNamed<QPushButton>(&page, "actionIssue")->click();
    QCOMPARE(prompts.last().title, QStringLiteral("Staff Required"));
    QCOMPARE(prompts.last().text,
             QStringLiteral("Advance issue karne ke liye active employee select karein."));
    QCOMPARE(db.count(QStringLiteral("staff_advances")), 0);
}

void TestStaffAdvances::outstandingCountsWhatSalariesLeft()
{
    TestDatabase db;
    addStaff(db, {QStringLiteral("Asha")});
    QVERIFY(ensureSalaryStatementTables()); // brings paid_recovered
    // Expected outstanding: 6000 less 2500 recovered leaves 3500, plus 1200 untouched, makes 4700.
    // The 900 marked Paid counts neither in the sum nor in the two pending entries.
    addAdvance(db, 1, 6000, QStringLiteral("2026-01-05"));
    addAdvance(db, 1, 1200, QStringLiteral("2026-02-05"));
    addAdvance(db, 1, 900, QStringLiteral("2026-01-01"), QStringLiteral("Paid"));
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_advances SET paid_recovered = 2500 WHERE id = 1")));
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_advances SET paid_recovered = 900 WHERE id = 3")));

    StaffAdvances page;
    page.show();
    QCOMPARE(text(&page, "lblOutstanding"), QStringLiteral("\u20B94,700.00"));
    QCOMPARE(text(&page, "lblStaffAdvanceTotal"), QStringLiteral("\u20B94,700.00"));
    QCOMPARE(text(&page, "lblPendingEntries"), QStringLiteral("2"));
    QCOMPARE(text(&page, "lblStatus"),
             QStringLiteral("2 unpaid advance entries \u2022 Total outstanding \u20B94,700.00"));
    // The register shows the amount as issued, 6000 and not the remaining 3500, with the newer
    // advance on top, and leaves out the paid one.
    QCOMPARE(column(findNamed<QTableWidget>(&page, "tableAdvances"), 2),
             (QStringList{"\u20B91,200.00", "\u20B96,000.00"}));
}

void TestStaffAdvances::outstandingWithoutRecoveredColumn()
{
    TestDatabase db;
    addStaff(db, {QStringLiteral("Asha")});
    QVERIFY(ensureStaffAdvancesTable()); // the advances page's table, no paid_recovered
    addAdvance(db, 1, 6000, QStringLiteral("2026-01-05"));
    addAdvance(db, 1, 1200, QStringLiteral("2026-02-05"));
    // Nothing in staff_master has id 7. The advance must still count in the total and appear in
    // the register under a substitute name.
    addAdvance(db, 7, 300, QStringLiteral("2026-02-06")); // of no member
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_advances SET status = NULL WHERE id = 2")));

    StaffAdvances page;
    page.show();
    // 6000 + 1200 + 300 = 7500: with no recovered column the full amounts are outstanding, and
    // both the NULL status and the unknown member are included.
    QCOMPARE(text(&page, "lblOutstanding"), QStringLiteral("\u20B97,500.00"));
    // A NULL status is unpaid on the register, not on the member's line.
    QCOMPARE(text(&page, "lblStaffAdvanceTotal"), QStringLiteral("\u20B96,000.00"));
    // Newest first, so the advance of 6 February, the one without a member, leads.
    QCOMPARE(column(findNamed<QTableWidget>(&page, "tableAdvances"), 1),
             (QStringList{"Unknown Staff", "Asha", "Asha"}));
}

void TestStaffAdvances::thisMonthIsTheLocalMonth()
{
    TestDatabase db;
    addStaff(db, {QStringLiteral("Asha")});
    QVERIFY(ensureStaffAdvancesTable());
    // Only 250 and 400 fall in March, giving 650 rupees or 65000 paise. The dates on either side
    // test both ends of the month. The paid advance counts because it was issued, and 31 March
    // counts although it lies after the pinned today.
    addAdvance(db, 1, 100, QStringLiteral("2026-02-28"));
    addAdvance(db, 1, 250, QStringLiteral("2026-03-01"), QStringLiteral("Paid"));
    addAdvance(db, 1, 400, QStringLiteral("2026-03-31"));
    addAdvance(db, 1, 800, QStringLiteral("2026-04-01"));
    // The figure is first read directly in whole paise, then through the page as formatted rupees,
    // which shows whether a failure lies in the query or in the display.
    QCOMPARE(readAdvanceFigures(Clock::today()).monthIssuedPaise, qint64(65000));

    StaffAdvances page;
    page.show();
    QCOMPARE(text(&page, "lblMonthIssued"), QStringLiteral("\u20B9650.00"));
}

void TestStaffAdvances::registerSortsByValue()
{
    TestDatabase db;
    addStaff(db, {QStringLiteral("Asha")});
    QVERIFY(ensureStaffAdvancesTable());
    // Odd ids get 900 times the id and even ids 95.5 times it, so amounts do not follow ids or
    // dates. The two-digit padding turns day 1 into 2026-02-01, a proper ISO date.
    for (int i = 1; i <= 12; ++i)
        addAdvance(db, 1, i % 2 ? 900.0 * i : 95.5 * i, QStringLiteral("2026-02-%1").arg(i, 2, 10, QLatin1Char('0')));
    StaffAdvances page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableWidget *table = findNamed<QTableWidget>(&page, "tableAdvances");
    // Before any click the rows stand newest first, which here is also descending id.
    QCOMPARE(column(table, 0), (QStringList{"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));

    // A click on "Advance Amount" orders the rows by value, not by text.
    QHeaderView *header = table->horizontalHeader();
    // Aims at the middle of the section, since its edges act as resize handles. The event goes to
    // the viewport because that is the widget which receives a header's mouse input.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                             header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), 2);
    QList<double> values;
    // Reads the number kept beside the displayed text, as the text with its currency sign and
    // commas would not convert.
    for (int r = 0; r < table->rowCount(); ++r)
        values << table->item(r, 2)->data(Qt::UserRole + 77).toDouble();
    // Either direction is accepted, so the test does not depend on which one the first click
    // gives.
    QVERIFY(std::is_sorted(values.begin(), values.end())
            || std::is_sorted(values.rbegin(), values.rend()));
    // The smallest amount is 95.5 × 2 = 191 and the largest 900 × 11 = 9900. Sorted as text,
    // 1,146.00 and 955.00 would stand at the ends instead. This also guards the check above, where
    // cells without a stored number would all read as 0 and pass as sorted.
    const QStringList ends = {table->item(0, 2)->text(), table->item(11, 2)->text()};
    QVERIFY(ends.contains(QStringLiteral("\u20B9191.00")));
    QVERIFY(ends.contains(QStringLiteral("\u20B99,900.00")));
}

void TestStaffAdvances::readsOnlyTheAdvancesShown_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("advances page") << QStringList{QStringLiteral("advances")};
    QTest::newRow("salary statement") << QStringList{QStringLiteral("statement")};
    // Both orders are tried because either setup may meet a table the other has already made, and
    // the indexes must serve the queries in each case.
    QTest::newRow("advances page, then statement")
        << QStringList{QStringLiteral("advances"), QStringLiteral("statement")};
    QTest::newRow("statement, then advances page")
        << QStringList{QStringLiteral("statement"), QStringLiteral("advances")};
}

// Years of settled advances are never read to show the open ones: each of
// the pages' statements is served by the index holding just its rows, in
// the order shown.
void TestStaffAdvances::readsOnlyTheAdvancesShown()
{
    QFETCH(QStringList, steps);
    TestDatabase db;
    addStaff(db, {QStringLiteral("Asha")});
    for (const QString &step : steps)
        QVERIFY(step == QLatin1String("advances") ? ensureStaffAdvancesTable() : ensureSalaryStatementTables());
    // Comes after the setup steps, since an index can be created only on a table that exists.
    createCoreIndexes(db.db());

    const QStringList figures = advanceFigureQueries();
    // The queries are taken by position below, so their number is fixed here first.
    QCOMPARE(figures.size(), 3);
    // Pairs each statement with the index it must use. Changing a query's filter or order, or the
    // index definition, can break the match and shows up here.
    QList<QPair<QString, QString>> statements = {
        {advanceRegisterQuery(), QStringLiteral("idx_staff_advances_unpaid")},
        {figures.at(0), QStringLiteral("idx_staff_advances_unpaid")},
        {figures.at(1), QStringLiteral("idx_staff_advances_issue_date")},
        {figures.at(2), QStringLiteral("idx_staff_advances_open")},
    };
    // The statement's own reading needs the column only its step adds.
    if (steps.contains(QStringLiteral("statement")))
        statements.append({pendingAdvanceQuery(), QStringLiteral("idx_staff_advances_open")});
    for (const auto &[sql, index] : statements) {
        QSqlQuery plan(db.db());
        // EXPLAIN QUERY PLAN returns SQLite's chosen steps without running the statement, so the
        // table needs no advances.
        QVERIFY2(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql), qPrintable(plan.lastError().text()));
        // Binds one value for each question mark in the text. As the plan is only explained, 1
        // serves for each; a question mark inside a quoted literal would be counted too.
        for (qsizetype i = sql.count(QLatin1Char('?')); i > 0; --i)
            plan.addBindValue(1);
        QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
        QStringList advanceSteps;
        while (plan.next()) {
            // The fourth column of the plan holds the readable description of the step.
            const QString step = plan.value(3).toString();
            // SQLite names a temporary B-tree when it must sort or group separately, so its
            // absence shows that the rows already arrive in the wanted order.
            QVERIFY2(!step.contains(QStringLiteral("TEMP B-TREE")), qPrintable(sql));
            // "SCAN sa ..." / "SEARCH staff_advances ...": the steps on the advances.
            const QString table = step.section(QLatin1Char(' '), 1, 1);
            if (table == QLatin1String("sa") || table == QLatin1String("staff_advances"))
                advanceSteps << step;
        }
        // Exactly one step may touch the advances; steps on other tables, such as a lookup of the
        // member's name, are not counted.
        QCOMPARE(advanceSteps.size(), 1);
        // The searched text fits both "USING INDEX" and "USING COVERING INDEX".
        QVERIFY2(advanceSteps.first().contains(QStringLiteral("INDEX ") + index),
                 qPrintable(advanceSteps.first() + QStringLiteral(" / ") + sql));
    }
}

void TestStaffAdvances::documentContactLine_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("line");
    QTest::newRow("owner and phone") << "Ramesh" << "" << "98765" << "" << "Ramesh | 98765";
    // Only the GSTIN carries a label. Empty parts vanish together with their separator, so no row
    // expects a leading or doubled bar.
    QTest::newRow("with gstin") << "Ramesh" << "27ABCDE1234F1Z5" << "98765" << ""
                                << "Ramesh | GSTIN: 27ABCDE1234F1Z5 | 98765";
    QTest::newRow("phone and mail only") << "" << "" << "98765" << "a@b.in" << "98765 | a@b.in";
    // The line's div is still written, with nothing in it.
    QTest::newRow("all empty") << "" << "" << "" << "" << "";
}

void TestStaffAdvances::documentContactLine()
{
    QFETCH(QString, owner);
    QFETCH(QString, gstin);
    QFETCH(QString, phone);
    QFETCH(QString, email);
    QFETCH(QString, line);
    const QString html = buildAdvanceRegisterHtml({}, company(owner, gstin, phone, email));
    // Matching from the title to the closing tag fixes the line's place directly under the title
    // and rules out extra text at either end.
    QVERIFY2(html.contains(QStringLiteral("<div class='title'>Staff Advance Register</div><div "
                                          "class='meta'>")
                           + line + QStringLiteral("</div>")),
             qPrintable(html));
}

void TestStaffAdvances::documentHeaderAndRows()
{
    CompanyDetails c = company(QString(), QString(), QString(), QString());
    // Without a company name the heading falls back to "Orvi-Q".
    c.companyName.clear();
    // Line breaks in the address become ", " so that it fits on one line.
    c.address = QStringLiteral("12 Main Road\nNear Temple\nPune");
    AdvanceRegisterInputs empty;
    empty.selectedOutstanding = QStringLiteral("\u20B90.00");
    // No staff name and no rows are given, so this document shows the "All Active Staff" wording
    // and the single notice row spanning all five columns.
    const QString blank = buildAdvanceRegisterHtml(empty, c);
    QVERIFY(blank.contains(QStringLiteral("<div class='company'>Orvi-Q</div>")));
    QVERIFY(blank.contains(QStringLiteral("<div class='meta'>12 Main Road, Near Temple, Pune</div>")));
    QVERIFY(blank.contains(QStringLiteral("<div class='cap'>Selected Staff</div><div class='val'>All Active Staff</div>")));
    QVERIFY(blank.contains(QStringLiteral("<tr><td colspan='5' style='text-align:center;padding:18px;'>No unpaid advance entries found.</td></tr>")));

    AdvanceRegisterInputs in;
    in.selectedStaff = QStringLiteral("Asha %2");
    in.activeStaff = QStringLiteral("3");
    in.pendingEntries = QStringLiteral("1");
    in.selectedOutstanding = QStringLiteral("\u20B9500.00");
    in.monthIssued = QStringLiteral("\u20B90.00");
    // The cells are log id, name, amount, issue date and remarks. The remarks hold characters
    // special to HTML, which must come out escaped.
    in.rows << QStringList{"4", "Asha %2", "\u20B9500.00", "2026-02-03", "<b>&\""};
    // Markers such as %1 here and %2 in the staff name must come through literally, not be
    // replaced by other values while the document is filled.
    c.companyName = QStringLiteral("R&D \"%1\"");
    const QString html = buildAdvanceRegisterHtml(in, c);
    QVERIFY(html.contains(QStringLiteral("<div class='company'>R&amp;D &quot;%1&quot;</div>")));
    QVERIFY(html.contains(QStringLiteral("<div class='val'>Asha %2</div>")));
    // The log id and the amount stay numbers in the .xls.
    QVERIFY(html.contains(QStringLiteral("<tr><td class='center'") + kSheetNumber
                          + QStringLiteral(">4</td><td class=''>Asha %2</td><td class='right'") + kSheetNumber
                          + QStringLiteral(">\u20B9500.00</td><td class='center'>2026-02-03"
                                           "</td><td class=''>&lt;b&gt;&amp;&quot;</td></tr>")));
    // contains() is case-sensitive by default, so only the upper-case word is barred.
    QVERIFY(!html.contains(QStringLiteral("OUTSTANDING")));
    QVERIFY(html.endsWith(QStringLiteral("<div class='footer'>Generated by Orvi-Q | Staff Advance "
                                         "Register</div></body></html>")));
}

void TestStaffAdvances::outputsOfThePage()
{
    TestDatabase db;
    addStaff(db, {QStringLiteral("Asha & Co")});
    QVERIFY(ensureStaffAdvancesTable());
    addAdvance(db, 1, 500, QStringLiteral("2026-02-03"));
    ScriptedPrompts prompts;
    ScriptedPrinting printing;
    StaffAdvances page;
    page.show();

    // Print: the page's values reach the print layer; cancel prints nothing.
    printing.accept = false;
    findNamed<QPushButton>(&page, "actionPrint")->click();
    QCOMPARE(printing.printed.size(), 0);
    QCOMPARE(prompts.seen.size(), 0);
    printing.accept = true;
    findNamed<QPushButton>(&page, "actionPrint")->click();
    QCOMPARE(printing.printed.size(), 1);
    // Keeps a copy, because the Excel check further down compares the exported file with this same
    // HTML.
    const Printing::Job job = printing.printed.first();
    QCOMPARE(job.dialogTitle, QStringLiteral("Print Staff Advance Register"));
    QCOMPARE(job.pageSize, QPageSize::A4);
    QCOMPARE(job.orientation, QPageLayout::Landscape);
    QCOMPARE(job.margins, QMarginsF(10, 10, 10, 10));
    QCOMPARE(job.unit, QPageLayout::Point);
    QVERIFY(job.html.contains(QStringLiteral("Asha &amp; Co")));

    // PDF: a real file, success only once it is there.
    const QString pdf = db.dir() + QStringLiteral("/register.pdf");
    // Queues the answer for the next save dialog; it must be in place before the click.
    prompts.paths << pdf;
    findNamed<QPushButton>(&page, "actionPdf")->click();
    QCOMPARE(prompts.last().title, QStringLiteral("PDF Export"));
    QCOMPARE(prompts.last().text, QStringLiteral("Staff Advance Register PDF successfully exported."));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // PDF files begin with this signature, so an empty or HTML file would not pass.
    QVERIFY(written.readAll().startsWith("%PDF"));
    // The last prompt is the success message and the one before it the save dialog, whose
    // suggested name carries the pinned date.
    QCOMPARE(prompts.seen.at(prompts.seen.size() - 2).directory,
             QStringLiteral("Staff_Advance_Register_20260301.pdf"));

    prompts.clear();
    // The folder does not exist, so writing fails; the page must then report an error and no
    // success.
    prompts.paths << db.dir() + QStringLiteral("/missing/folder/register.pdf");
    findNamed<QPushButton>(&page, "actionPdf")->click();
    QCOMPARE(prompts.count(Prompts::Kind::Information), 0);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("PDF Export"));

    // Excel: the HTML as spreadsheet cells in UTF-8 without a byte-order mark.
    prompts.clear();
    const QString xls = db.dir() + QStringLiteral("/register.xls");
    prompts.paths << xls;
    findNamed<QPushButton>(&page, "actionExcel")->click();
    QCOMPARE(prompts.last().text,
             QStringLiteral("Staff Advance Register Excel file successfully exported."));
    QFile sheet(xls);
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    // Compares the whole file byte for byte, which also ties the Excel export to the document that
    // was printed.
    QCOMPARE(sheet.readAll(), sheetHtml(job.html).toUtf8());

    // A cancelled save dialog writes and shows nothing.
    prompts.clear();
    // With no path queued the save dialog counts as cancelled, so the dialog itself is the only
    // prompt recorded.
    findNamed<QPushButton>(&page, "actionExcel")->click();
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::SaveFile);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestStaffAdvances)
#include "tst_staffadvances.moc"
