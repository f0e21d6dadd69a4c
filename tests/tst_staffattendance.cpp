/*
 * Drives the StaffAttendance page through its own widgets and compares cells, labels, prompts and
 * stored rows. A page test sets up a database, puts a prompt recorder in place, adds rows and only
 * then shows the page, because showing it reads the tables; hide() followed by show() stands for a
 * later visit. The clock is held at one fixed day, so the sheet opens on a known date. Two tests
 * need no page: they check the history reader and its SQL directly, against a plain grouped query
 * and against the plan SQLite chooses.
 */
#include "app/startup.h"
#include "core/clock.h"
#include "payroll/attendancerecords.h"
#include "payroll/staffattendance.h"
#include "payroll/stafftables.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

namespace {

// The day init() sets the clock to. Literals such as "2025-06-10" and "10 Jun 2025" in the tests
// mean this same day, so they must change together with it.
const QDate kToday(2025, 6, 10);

// Three active members and one who has left; ids 1..4.
void addStaff(const TestDatabase &db)
{
    // A QVERIFY that fails in here returns from this helper alone: the failure is recorded, yet
    // the calling test carries on.
    QVERIFY(createStaffMasterTable());
    QVERIFY(createStaffAttendanceTable());
    // Ids follow the insert order: Chitra 1, anand 2, Bharat 3, Dinesh 4. The sheet sorts by name
    // instead, so row 0 is id 2, row 1 is id 3 and row 2 is id 1. Moving or adding an insert
    // shifts the ids the tests spell out.
    const QString insert = QStringLiteral(
        "INSERT INTO staff_master (name, designation, salary, status) VALUES (?, ?, ?, ?)");
    QVERIFY(db.exec(insert, {"Chitra", "Clerk", 12000.0, "Active"}));
    // The lower-case name comes first only when case is ignored, and the empty designation
    // exercises the places where one is displayed.
    QVERIFY(db.exec(insert, {"anand", "", 15000.0, "Active"}));
    QVERIFY(db.exec(insert, {"Bharat", "Peon", 9000.0, "Active"}));
    QVERIFY(db.exec(insert, {"Dinesh", "Driver", 11000.0, "Left"}));
}

// The object name is the link to the page: findChild() gives null when no child has it, so a table
// renamed there must be renamed here too.
QTableWidget *sheet(QWidget *page)
{
    return page->findChild<QTableWidget *>(QStringLiteral("tableAttendance"));
}

QTableWidget *history(QWidget *page)
{
    return page->findChild<QTableWidget *>(QStringLiteral("tableHistory"));
}

// Clicks a member's radio button, so the page reacts as it would to a user. The id is 1-based: 1
// Present, 2 Absent, 3 Half-Day, 4 Paid Leave.
void mark(QWidget *page, int row, int id)
{
    QWidget *box = sheet(page)->cellWidget(row, 4);
    QVERIFY(box);
    // The buttons come back in the order they were added to the cell, which is what lets position
    // id - 1 stand for a status. The size check keeps at() within the list.
    const auto radios = box->findChildren<QRadioButton *>();
    QCOMPARE(radios.size(), 4);
    radios.at(id - 1)->click();
}

// Counterpart of mark() with the same 1-based ids; 0 means that no button in the row is checked.
int checkedId(QWidget *page, int row)
{
    const auto radios = sheet(page)->cellWidget(row, 4)->findChildren<QRadioButton *>();
    for (int i = 0; i < radios.size(); ++i) {
        if (radios.at(i)->isChecked())
            return i + 1;
    }
    return 0;
}

// The whole text must match, including leading symbols such as the tick or the arrows. Gives null
// when no button has it.
QPushButton *button(QWidget *page, const QString &text)
{
    const auto buttons = page->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Returns the cards as total, present, absent, half-day, paid leave, rate, so at(3) is the
// half-day count. Every card names its number label "metricValue", hence the card's frame is
// looked up first and the label inside it.
QStringList counters(QWidget *page)
{
    QStringList out;
    for (const char *name : {"metricTotal", "metricPresent", "metricAbsent", "metricHalfDay",
                             "metricPaidLeave", "metricRate"})
        out << page->findChild<QFrame *>(QLatin1String(name))
                   ->findChild<QLabel *>(QStringLiteral("metricValue"))
                   ->text();
    return out;
}

// Several labels may share this name, so the tests ask whether a line is among them and don't rely
// on its position.
QStringList statusLines(QWidget *page)
{
    QStringList out;
    const auto labels = page->findChildren<QLabel *>(QStringLiteral("statusText"));
    for (QLabel *l : labels)
        out << l->text();
    return out;
}

// Gives one "id:status" entry per stored row, such as "3:Absent". Sorting by staff id makes the
// result independent of the order in which the page wrote the rows.
QVariantList storedDay(const TestDatabase &db, const QString &day)
{
    return db.column(QStringLiteral("SELECT staff_id || ':' || status FROM staff_attendance "
                                    "WHERE attendance_date = ? ORDER BY staff_id"),
                     {day});
}

// click() runs the connected slots before it returns, so the prompt and the stored rows can be
// checked on the next line.
void save(QWidget *page)
{
    button(page, QStringLiteral("\u2713 Save Attendance"))->click();
}

QDateEdit *picker(QWidget *page)
{
    return page->findChild<QDateEdit *>(QStringLiteral("dateAttendance"));
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data fills the
// table for the test of the same name, which then runs once per table row with init() and
// cleanup() around each run.
class StaffAttendanceTest : public QObject
{
    Q_OBJECT

private slots:
    // Has to come before a page is built, since the page takes its opening day from the clock.
    void init() { Clock::setNow(QDateTime(kToday, QTime(9, 0))); }
    // Runs after a failed test as well, so the fixed time doesn't leak into whatever runs next.
    void cleanup() { Clock::reset(); }

    void sheetCountsBeforeAnyWrite();
    void saveWritesOneRowPerMember();
    void savedStatusesReopen();
    void failingRowLeavesNone();
    void failingSheetQueryChangesNoStoredDay();
    void historyCountsLeftMembers();
    void historyMatchesPerDayCounts_data();
    void historyMatchesPerDayCounts();
    void longHistoryShowsItsFirstDays();
    void historyIsReadInTheIndexOrder_data();
    void historyIsReadInTheIndexOrder();
    void laterVisitShowsChangedStatusesInHistory();
    void dayNavigation();
    void manualEntryMovesToItsDay();
    void manualEntryCancelKeepsEverything();
    void manualEntryWithoutActiveStaff();
};

// Marks change the state column, the cards and the status line at once, while the table stays
// empty until Save.
void StaffAttendanceTest::sheetCountsBeforeAnyWrite()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    StaffAttendance page;
    page.show();
    QTableWidget *t = sheet(&page);
    QCOMPARE(t->rowCount(), 3);
    // By name, without regard to case; the left member is not listed.
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("anand"));
    // An empty designation is shown as a dash.
    QCOMPARE(t->item(0, 3)->text(), QStringLiteral("\u2014"));
    QCOMPARE(t->item(1, 2)->text(), QStringLiteral("Bharat"));
    QCOMPARE(t->item(2, 2)->text(), QStringLiteral("Chitra"));
    // A member without a stored row starts with Present checked, but the state column still says
    // "Not Saved"; the two checks together keep that default distinct from a saved Present.
    QCOMPARE(t->item(0, 5)->text(), QStringLiteral("Not Saved"));
    QCOMPARE(checkedId(&page, 0), 1);
    // Both tables on the page have a label of this name: at(0) belongs to the sheet and at(1) to
    // the history.
    QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("tableCount")).at(0)->text(),
             QStringLiteral("3 Staff"));

    mark(&page, 1, 2);
    mark(&page, 2, 4);
    QCOMPARE(t->item(1, 5)->text(), QStringLiteral("Absent"));
    QCOMPARE(t->item(2, 5)->text(), QStringLiteral("Paid Leave"));
    // anand was not touched and counts as Present by default, Bharat is absent and Chitra on paid
    // leave. The rate is 1 present of 3, or 33.3%; paid leave adds nothing to it.
    QCOMPARE(counters(&page), QStringList({"3", "1", "1", "0", "1", "33.3%"}));
    QVERIFY(statusLines(&page).contains(
        QStringLiteral("1 Present \u2022 1 Absent \u2022 0 Half-Day \u2022 1 Paid Leave")));
    QCOMPARE(db.count(QStringLiteral("staff_attendance")), 0);
    QCOMPARE(prompts.seen.size(), 0);
}

void StaffAttendanceTest::saveWritesOneRowPerMember()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    StaffAttendance page;
    page.show();
    // Row 1 on the sheet is staff id 3, which is why the stored list ends in "3:Absent".
    mark(&page, 1, 2); // Bharat absent
    save(&page);
    QCOMPARE(prompts.last().title, QStringLiteral("Attendance Saved"));
    QCOMPARE(prompts.last().text, QStringLiteral("Attendance saved successfully for 10 Jun 2025."));
    QCOMPARE(storedDay(db, QStringLiteral("2025-06-10")),
             QVariantList({"1:Present", "2:Present", "3:Absent"}));
    QVERIFY(statusLines(&page).contains(QStringLiteral("Attendance saved for 10 Jun 2025")));

    // The second save of the same day has to replace its rows: 3 rows remain, not 6, and only
    // anand's status differs.
    mark(&page, 0, 3); // anand half-day
    save(&page);
    QCOMPARE(db.count(QStringLiteral("staff_attendance")), 3);
    QCOMPARE(storedDay(db, QStringLiteral("2025-06-10")),
             QVariantList({"1:Present", "2:Half-Day", "3:Absent"}));
    // The history follows a save straight away, without the page being shown again.
    QCOMPARE(history(&page)->rowCount(), 1);
    QCOMPARE(history(&page)->item(0, 0)->text(), QStringLiteral("10 Jun 2025"));
    // One present, one half-day and one absent give 1 of 3. A half-day adds nothing to the rate;
    // counted as half a day it would make 50.0%.
    QCOMPARE(history(&page)->item(0, 6)->text(), QStringLiteral("33.3%"));
}

void StaffAttendanceTest::savedStatusesReopen()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    const QString insert = QStringLiteral(
        "INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES (?, ?, ?)");
    // Chitra is id 1 and sits in row 2. The spaces around the stored word must be ignored both
    // when choosing the button and in the text shown.
    QVERIFY(db.exec(insert, {"2025-06-10", 1, " Half-Day "}));
    QVERIFY(db.exec(insert, {"2025-06-10", 2, "absent"}));
    StaffAttendance page;
    page.show();
    QTableWidget *t = sheet(&page);
    QCOMPARE(checkedId(&page, 2), 3); // Chitra, trimmed
    QCOMPARE(t->item(2, 5)->text(), QStringLiteral("Half-Day"));
    QCOMPARE(checkedId(&page, 0), 1); // lower-case word selects P, shown as stored
    QCOMPARE(t->item(0, 5)->text(), QStringLiteral("absent"));
    // Bharat has no row for this day, so members with and without a stored status appear side by
    // side on one sheet.
    QCOMPARE(t->item(1, 5)->text(), QStringLiteral("Not Saved"));
}

void StaffAttendanceTest::failingRowLeavesNone()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    // Chitra (id 1) is the sheet's last row.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse_last BEFORE INSERT ON staff_attendance "
                                   "WHEN NEW.staff_id = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    StaffAttendance page;
    page.show();
    // Absent differs from the default Present, so the last check can tell a mark that was kept
    // from a sheet that was loaded afresh.
    mark(&page, 0, 2);
    save(&page);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Save Failed"));
    QVERIFY(prompts.last().text.startsWith(QStringLiteral("Attendance could not be saved.\n\n")));
    QVERIFY(prompts.last().text.contains(QStringLiteral("refused")));
    // SQLite's ABORT undoes just the statement that failed. A save that writes row by row
    // therefore reaches 0 only by rolling back the rows already accepted for the other members.
    QCOMPARE(db.count(QStringLiteral("staff_attendance")), 0);
    // The marks stay on screen.
    QCOMPARE(checkedId(&page, 0), 2);
}

void StaffAttendanceTest::failingSheetQueryChangesNoStoredDay()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    const QString insert = QStringLiteral(
        "INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES (?, ?, ?)");
    // Neither stored status is the default Present, so a save that wrote defaults over them would
    // show in the final comparison.
    QVERIFY(db.exec(insert, {"2025-06-10", 1, "Absent"}));
    QVERIFY(db.exec(insert, {"2025-06-10", 2, "Paid Leave"}));
    // The day's statuses cannot be read: the staff list itself is whole.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE staff_attendance RENAME COLUMN status TO state")));

    StaffAttendance page;
    page.show();
    // Showing the page is enough to raise this prompt, because that is when the sheet is read.
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Error"));
    // Kept because the refused save must repeat this whole message after its own first line.
    const QString loadFailure = prompts.last().text;
    QVERIFY2(loadFailure.startsWith(QStringLiteral("Unable to prepare staff list.\n\n"))
                 && loadFailure.contains(QStringLiteral("no such column")),
             qPrintable(loadFailure));
    QCOMPARE(sheet(&page)->rowCount(), 0);

    // An empty sheet that failed to load is not saved as a day without staff.
    const int before = prompts.seen.size();
    save(&page);
    // Exactly one new prompt: the refusal itself, with no second database error and no success
    // message beside it.
    QCOMPARE(prompts.seen.size(), before + 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Save Failed"));
    QCOMPARE(prompts.last().text, QStringLiteral("Attendance could not be saved.\n\n") + loadFailure);
    QVERIFY(!statusLines(&page).contains(QStringLiteral("Attendance saved for 10 Jun 2025")));
    // Read through the renamed column; storedDay() selects "status" and would fail at this point.
    QCOMPARE(db.column(QStringLiteral("SELECT staff_id || ':' || state FROM staff_attendance "
                                      "ORDER BY staff_id")),
             QVariantList({"1:Absent", "2:Paid Leave"}));

    // Once the sheet loads again, saving works as before.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE staff_attendance RENAME COLUMN state TO status")));
    // A successful reload has to lift the refusal as well as fill the sheet, otherwise the save
    // below would still fail.
    button(&page, QStringLiteral("\u21bb Reload"))->click();
    QCOMPARE(sheet(&page)->rowCount(), 3);
    save(&page);
    QCOMPARE(prompts.last().title, QStringLiteral("Attendance Saved"));
}

void StaffAttendanceTest::historyCountsLeftMembers()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    // Dinesh is active just long enough to be saved with the others on 9 June, then leaves again.
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_master SET status='Active' WHERE id=4")));
    StaffAttendance page;
    page.show();
    picker(&page)->setDate(QDate(2025, 6, 9));
    QCOMPARE(sheet(&page)->rowCount(), 4);
    save(&page);
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_master SET status='Left' WHERE id=4")));
    // The status was changed behind the page, so it takes a new visit to read it.
    page.hide();
    page.show();
    QCOMPARE(sheet(&page)->rowCount(), 3);
    QTableWidget *h = history(&page);
    QCOMPARE(h->rowCount(), 1);
    // History columns used in these tests: 0 the day, 1 the total, 2 present, 4 half-day, 6 the
    // rate.
    QCOMPARE(h->item(0, 1)->text(), QStringLiteral("4"));
    QCOMPARE(h->item(0, 2)->text(), QStringLiteral("4"));
    // The rate is 4 present of the 4 rows stored that day. Divided by the 3 members active now it
    // would come to 133.3%.
    QCOMPARE(h->item(0, 6)->text(), QStringLiteral("100.0%"));
    QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("tableCount")).at(1)->text(),
             QStringLiteral("1 Days"));
}

// The data leaves 8 days, which the sizes cut differently: 1 gives eight pages, 2 gives four full
// ones, 3 gives 3 + 3 + 2, and 100 takes them in one read. Full last pages and a short one both
// have to end properly.
void StaffAttendanceTest::historyMatchesPerDayCounts_data()
{
    QTest::addColumn<int>("pageDays");
    QTest::newRow("a day at a time") << 1;
    QTest::newRow("two days") << 2;
    QTest::newRow("three days") << 3;
    QTest::newRow("every day at once") << 100;
}

void StaffAttendanceTest::historyMatchesPerDayCounts()
{
    // Stored days and statuses as other programs may leave them: each day's
    // counts must be those of one CASE count per status over that day, in
    // the whole history's order however many days are read at a time, after
    // inserts, status and date changes and removals.
    QFETCH(int, pageDays);
    TestDatabase db;
    // The date and status columns have no declared type, so SQLite stores values as given: the
    // number 5, the text '5' and a blob remain different days. The UNIQUE rule lets several rows
    // have a NULL date, because NULLs don't equal one another.
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE staff_attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "attendance_date, staff_id INTEGER, status, "
                                   "UNIQUE(attendance_date, staff_id))")));
    QVERIFY(db.exec(QStringLiteral(
        "INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES "
        "('2025-06-08', 1, 'Present'), ('2025-06-08', 2, 'Absent'), ('2025-06-08', 3, 'absent'), "
        "('2025-06-08', 4, ' Present'), ('2025-06-08', 5, NULL), ('2025-06-08', 6, 'Paid Leave'), "
        "('2025-06-09', 1, 'Half-Day'), ('2025-06-09', 2, 'Half-Day'), ('2025-06-09', 3, CAST('Present' AS BLOB)), "
        "(5, 1, 'Present')")));
    // Called on a table that already holds rows. Some rows were written before this call and
    // others come after it, and the counts must cover both.
    QVERIFY(createStaffAttendanceTable());
    // 5.0 equals the integer 5, so this row joins the existing day 5, while the text '5' opens a
    // day of its own. The blob '2025-06-08' is likewise a separate day from the text with the same
    // characters.
    QVERIFY(db.exec(QStringLiteral(
        "INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES "
        "(5.0, 2, 'Absent'), ('5', 3, 'Present'), (NULL, 1, 'Present'), (NULL, 2, 'PL'), "
        "(4, 1, 'Absent'), (CAST('2025-06-08' AS BLOB), 1, 'Present'), ('not a day', 1, 'Present'), "
        "('2025-06-07', 1, 'Absent')")));
    // Hits the text day 2025-06-08 and not the blob one. That day ends as 6 rows with 0 present, 1
    // absent, 1 half-day and 1 paid leave: 'absent', ' Present' and NULL match no status exactly
    // and count in the total alone.
    QVERIFY(db.exec(QStringLiteral(
        "INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES ('2025-06-08', 1, 'Half-Day') "
        "ON CONFLICT(attendance_date, staff_id) DO UPDATE SET status = excluded.status")));
    // Moves one row out of a day that keeps others: 2025-06-09 falls from 3 rows to 2 and
    // 2025-06-10 comes into being.
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_attendance SET attendance_date = '2025-06-10' "
                                   "WHERE attendance_date = '2025-06-09' AND staff_id = 2")));
    // This and the next statement remove the sole row of a day; such a day must disappear and not
    // stay with a count of zero.
    QVERIFY(db.exec(QStringLiteral("DELETE FROM staff_attendance WHERE attendance_date = 'not a day'")));
    QVERIFY(db.exec(QStringLiteral("DELETE FROM staff_attendance WHERE attendance_date = '2025-06-07'")));
    // Moves the day 4 into the NULL day, which then loses its 'PL' row to 2025-06-06 and ends with
    // two rows.
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_attendance SET attendance_date = NULL WHERE attendance_date = 4")));
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_attendance SET attendance_date = '2025-06-06' "
                                   "WHERE attendance_date IS NULL AND staff_id = 2")));

    QList<AttendanceHistoryRow> rows;
    AttendanceHistoryReader reader;
    QString error;
    // readDays() appends, so growth of the list is the size of the page just read. Eight days at
    // one per call need about eight calls; the limit of 20 ends the loop if atEnd() stays false,
    // and the check after it then fails.
    for (int guard = 0; guard < 20 && !reader.atEnd(); ++guard) {
        const qsizetype before = rows.size();
        QVERIFY2(reader.readDays(pageDays, &rows, &error), qPrintable(error));
        QVERIFY(rows.size() - before <= pageDays);
    }
    QVERIFY(reader.atEnd());

    QSqlQuery plain(QSqlDatabase::database());
    // In descending order SQLite puts blobs first, then text, numbers and NULL. The list thus
    // starts with the blob date, goes on with '5' and 2025-06-10, and ends with the number 5 and
    // the NULL day.
    QVERIFY(plain.exec(QStringLiteral(
        "SELECT attendance_date, COUNT(*), SUM(CASE WHEN status='Present' THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN status='Absent' THEN 1 ELSE 0 END), SUM(CASE WHEN status='Half-Day' THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN status='Paid Leave' THEN 1 ELSE 0 END) FROM staff_attendance "
        "GROUP BY attendance_date ORDER BY attendance_date DESC")));
    QStringList expected;
    while (plain.next())
        expected << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(plain.value(0).toString()).arg(plain.value(1).toInt())
                        .arg(plain.value(2).toInt()).arg(plain.value(3).toInt()).arg(plain.value(4).toInt())
                        .arg(plain.value(5).toInt());
    QStringList read;
    for (const AttendanceHistoryRow &r : rows)
        read << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(r.date).arg(r.total).arg(r.present).arg(r.absent)
                    .arg(r.halfDay).arg(r.paidLeave);
    QCOMPARE(read, expected);
    // The days left are the blob 2025-06-08, the texts '5' and 2025-06-10, -09, -08 and -06, the
    // number 5, and NULL.
    QCOMPARE(read.size(), 8);
    qint64 days = 0;
    // The NULL day has to be counted too: a COUNT(DISTINCT attendance_date) would skip it and give
    // 7.
    QVERIFY2(countAttendanceDays(&days, &error), qPrintable(error));
    QCOMPARE(days, qint64(expected.size()));
}

void StaffAttendanceTest::longHistoryShowsItsFirstDays()
{
    // 450 saved days: the history shows a page of the newest, reads on as it
    // is scrolled to its end, and a later visit keeps the days read.
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    // One row per day for i = 0 to 449, starting at 1 January 2024. Days where i is divisible by 4
    // are absent, so a day's rate is either 0.0% or 100.0%.
    QVERIFY(db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 449) "
        "INSERT INTO staff_attendance (attendance_date, staff_id, status) "
        "SELECT date('2024-01-01', '+' || i || ' days'), 1 + i % 3, "
        "CASE i % 4 WHEN 0 THEN 'Absent' ELSE 'Present' END FROM n")));
    QStringList expected;
    for (int i = 449; i >= 0; --i)
        expected << QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("dd MMM yyyy"));
    auto shownDays = [](QTableWidget *h) {
        QStringList out;
        for (int r = 0; r < h->rowCount(); ++r)
            out << h->item(r, 0)->text();
        return out;
    };
    StaffAttendance page;
    page.resize(1280, 760);
    page.show();
    // The table needs its real size on screen before its scroll bar has a usable range.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableWidget *h = history(&page);
    QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("tableCount")).at(1)->text(),
             QStringLiteral("450 Days"));
    // The size of the first page is left open; it just has to be less than the whole and match the
    // newest days in order.
    QVERIFY(h->rowCount() < expected.size());
    QCOMPARE(shownDays(h), expected.mid(0, h->rowCount()));
    // Row r shows day i = 449 - r. Row 0 is i = 449, which 4 does not divide, so present; row 1 is
    // i = 448, which it does, so absent.
    QCOMPARE(h->item(0, 6)->text(), QStringLiteral("100.0%"));
    QCOMPARE(h->item(1, 6)->text(), QStringLiteral("0.0%"));
    for (int guard = 0; guard < 10 && h->rowCount() < expected.size(); ++guard) {
        const int before = h->rowCount();
        QCoreApplication::processEvents(); // the view takes in its new rows
        // setValue() signals nothing if the value stays the same. The events handled above let the
        // range grow with the rows just added, so the new maximum is a real move and makes the
        // page read on.
        h->verticalScrollBar()->setValue(h->verticalScrollBar()->maximum());
        QVERIFY(h->rowCount() > before);
    }
    QCOMPARE(shownDays(h), expected);

    const int scrolled = h->verticalScrollBar()->value();
    page.hide();
    page.show();
    QCOMPARE(shownDays(h), expected);
    QCOMPARE(h->verticalScrollBar()->value(), scrolled);

    // A day deep in the history changed: the days are made again in order.
    QCOMPARE(h->item(447, 6)->text(), QStringLiteral("100.0%"));
    // Row 447 is i = 449 - 447 = 2, or 3 January 2024. It is a present day whose rate has to fall
    // from 100.0% to 0.0%.
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_attendance SET status = 'Absent' "
                                   "WHERE attendance_date = '2024-01-03'")));
    page.hide();
    page.show();
    QCOMPARE(shownDays(h), expected);
    QCOMPARE(h->item(447, 6)->text(), QStringLiteral("0.0%"));
    // Emitting the signal directly avoids having to scroll to the row and work out a mouse
    // position. Row 449 is i = 0, the oldest day.
    emit h->cellDoubleClicked(449, 0);
    QCOMPARE(picker(&page)->date(), QDate(2024, 1, 1));
}

// The first page and the pages read on use different SQL, so each form's plan is checked.
void StaffAttendanceTest::historyIsReadInTheIndexOrder_data()
{
    QTest::addColumn<bool>("readOn");
    QTest::newRow("first days") << false;
    QTest::newRow("days read on") << true;
}

void StaffAttendanceTest::historyIsReadInTheIndexOrder()
{
    // Years of days: each page is read in the shown order from the date and
    // status index alone, never gathered and sorted first, and the days are
    // counted by searching that index a day at a time.
    QFETCH(bool, readOn);
    TestDatabase db;
    QVERIFY(createStaffMasterTable());
    QVERIFY(createStaffAttendanceTable());
    // Comes after the tables, since an index can be made only on a table that exists.
    createCoreIndexes(db.db());
    // Returns SQLite's plan as one line per step. An error is returned as text too, since QVERIFY
    // can't be used in a function that returns a value; for the history query the index check
    // below then fails and prints it.
    auto planOf = [](const QString &sql, bool bindAfter) {
        QSqlQuery plan(QSqlDatabase::database());
        if (!plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            return QStringLiteral("not prepared: ") + plan.lastError().text();
        // A value for :after goes with the read-on form of the query alone.
        if (bindAfter)
            plan.bindValue(QStringLiteral(":after"), QStringLiteral("2025-06-10"));
        if (!plan.exec())
            return QStringLiteral("not run: ") + plan.lastError().text();
        QStringList steps;
        // Column 3 of EXPLAIN QUERY PLAN holds the readable description of the step.
        while (plan.next())
            steps << plan.value(3).toString();
        return steps.join(QLatin1Char('\n'));
    };
    const QString text = planOf(attendanceHistoryQuery(readOn), readOn);
    // "TEMP B-TREE" is how SQLite reports that rows are collected for sorting or grouping;
    // "COVERING INDEX" below means that the table's own rows aren't visited.
    QVERIFY2(!text.contains(QStringLiteral("TEMP B-TREE")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("COVERING INDEX idx_staff_attendance_date_status")), qPrintable(text));
    const QString count = planOf(attendanceDayCountQuery(), false);
    // A step starting with SCAN walks the whole table or index, whereas a SEARCH jumps to a key.
    // The steps are checked one by one because the test looks at how each begins.
    for (const QString &step : count.split(QLatin1Char('\n')))
        QVERIFY2(!step.startsWith(QStringLiteral("SCAN staff_attendance")), qPrintable(count));
}

void StaffAttendanceTest::laterVisitShowsChangedStatusesInHistory()
{
    // A status changed in place keeps each day's row count: the history of a
    // later visit must still show the new counts, and no day stays selected.
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES "
                                   "('2025-06-08', 1, 'Present'), ('2025-06-08', 2, 'Present'), "
                                   "('2025-06-09', 1, 'Absent')")));
    StaffAttendance page;
    page.show();
    QTableWidget *h = history(&page);
    QCOMPARE(h->rowCount(), 2);
    QCOMPARE(h->item(1, 2)->text(), QStringLiteral("2"));
    // 8 June is the older day and so row 1. Selecting it also makes a current item, which the next
    // line confirms; without that the later checks for no selection would prove nothing.
    h->selectRow(1);
    QVERIFY(h->currentItem());

    page.hide();
    page.show();
    // Nothing in the database changed before this visit, and the selection is dropped all the
    // same.
    QVERIFY(!h->currentItem());
    QVERIFY(h->selectedItems().isEmpty());
    QCOMPARE(h->item(1, 6)->text(), QStringLiteral("100.0%"));

    // The day still has 2 rows, but present goes from 2 to 1 and the rate from 100.0% to 1 of 2,
    // or 50.0%. A refresh decided by row counts would miss it.
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_attendance SET status = 'Half-Day' "
                                   "WHERE attendance_date = '2025-06-08' AND staff_id = 2")));
    h->selectRow(0);
    page.hide();
    page.show();
    QCOMPARE(h->rowCount(), 2);
    QVERIFY(h->selectedItems().isEmpty());
    QCOMPARE(h->item(1, 1)->text(), QStringLiteral("2"));
    QCOMPARE(h->item(1, 2)->text(), QStringLiteral("1"));
    QCOMPARE(h->item(1, 4)->text(), QStringLiteral("1"));
    QCOMPARE(h->item(1, 6)->text(), QStringLiteral("50.0%"));
}

void StaffAttendanceTest::dayNavigation()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    // The second date can't be parsed. As text it sorts above those that start with a digit, so it
    // leads the newest-first history.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, status) "
                                   "VALUES ('2025-06-08', 3, 'Absent'), ('not a day', 3, 'Absent')")));
    StaffAttendance page;
    page.show();
    mark(&page, 0, 3); // not saved: a change of day drops it
    button(&page, QStringLiteral("\u2039 Previous"))->click();
    QCOMPARE(checkedId(&page, 0), 1);
    QCOMPARE(sheet(&page)->item(0, 5)->text(), QStringLiteral("Not Saved"));
    // Index 3 is the half-day card: the dropped mark must leave the counters as well as the row.
    QCOMPARE(counters(&page).at(3), QStringLiteral("0"));
    QCOMPARE(picker(&page)->date(), QDate(2025, 6, 9));
    button(&page, QStringLiteral("Next \u203A"))->click();
    button(&page, QStringLiteral("Next \u203A"))->click();
    QCOMPARE(picker(&page)->date(), QDate(2025, 6, 11)); // tomorrow can be marked
    button(&page, QStringLiteral("Today"))->click();
    QCOMPARE(picker(&page)->date(), kToday);

    QTableWidget *h = history(&page);
    QCOMPARE(h->rowCount(), 2);
    QCOMPARE(h->item(0, 0)->text(), QStringLiteral("not a day"));
    // Double-clicking the day that is no date has to leave the picker where it was.
    emit h->cellDoubleClicked(0, 3);
    QCOMPARE(picker(&page)->date(), kToday);
    QCOMPARE(h->item(1, 0)->text(), QStringLiteral("08 Jun 2025"));
    emit h->cellDoubleClicked(1, 3);
    QCOMPARE(picker(&page)->date(), QDate(2025, 6, 8));
    // Row 1 is Bharat, id 3, whose stored Absent selects button 2.
    QCOMPARE(checkedId(&page, 1), 2);
    QVERIFY(statusLines(&page).contains(QStringLiteral("Sheet loaded for 08 Jun 2025")));
}

void StaffAttendanceTest::manualEntryMovesToItsDay()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    // Bharat already has a status on the chosen day, so the manual entry has to replace a row and
    // not add one.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, status) "
                                   "VALUES ('2025-06-03', 3, 'Present')")));
    StaffAttendance page;
    page.show();
    QStringList offered;
    // Queued before the button is clicked, because the dialog opens and is answered within that
    // click. The function plays the user and returns the dialog's result.
    prompts.dialogs << [&offered](QDialog *d) {
        auto *staff = d->findChild<QComboBox *>(QStringLiteral("cmbManualStaff"));
        for (int i = 0; i < staff->count(); ++i)
            offered << staff->itemText(i);
        // The member is picked by the id kept as item data, so the choice doesn't depend on the
        // order of the list.
        staff->setCurrentIndex(staff->findData(3));
        d->findChild<QComboBox *>(QStringLiteral("cmbManualStatus"))->setCurrentText(
            QStringLiteral("Absent"));
        d->findChild<QDateEdit *>(QStringLiteral("dateManualAttendance"))->setDate(QDate(2025, 6, 3));
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
        return d->result();
    };
    button(&page, QStringLiteral("\uFF0B Manual Entry"))->click();
    // Same order as the sheet, without Dinesh, who has left. anand's entry stops after the name
    // because he has no designation.
    QCOMPARE(offered, QStringList({"2  \u2022  anand", "3  \u2022  Bharat  \u2022  Peon",
                                   "1  \u2022  Chitra  \u2022  Clerk"}));
    QCOMPARE(storedDay(db, QStringLiteral("2025-06-03")), QVariantList({"3:Absent"}));
    // Saving for another day takes the page there, so the sheet checked next is that of 3 June and
    // no longer today's.
    QCOMPARE(picker(&page)->date(), QDate(2025, 6, 3));
    QCOMPARE(checkedId(&page, 1), 2);
    QCOMPARE(sheet(&page)->item(1, 5)->text(), QStringLiteral("Absent"));
    QVERIFY(statusLines(&page).contains(QStringLiteral("Manual attendance saved for 03 Jun 2025")));
    QCOMPARE(history(&page)->rowCount(), 1);
}

void StaffAttendanceTest::manualEntryCancelKeepsEverything()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addStaff(db);
    StaffAttendance page;
    page.show();
    // An unsaved mark that differs from the default: had cancelling reloaded the sheet, button 1
    // would be checked at the end.
    mark(&page, 0, 4);
    prompts.dialogs << [](QDialog *d) {
        // The date is changed before cancelling to show that it does not reach the page's own
        // picker.
        d->findChild<QDateEdit *>(QStringLiteral("dateManualAttendance"))->setDate(QDate(2025, 6, 1));
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        return d->result();
    };
    button(&page, QStringLiteral("\uFF0B Manual Entry"))->click();
    // Proves the dialog did open; otherwise the unchanged state below would say nothing about
    // cancelling.
    QCOMPARE(prompts.count(Prompts::Kind::Dialog), 1);
    QCOMPARE(db.count(QStringLiteral("staff_attendance")), 0);
    QCOMPARE(picker(&page)->date(), kToday);
    QCOMPARE(checkedId(&page, 0), 4);
}

void StaffAttendanceTest::manualEntryWithoutActiveStaff()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    StaffAttendance page;
    page.show();
    // With no staff the rate has nothing to divide by and must read "0.0%".
    QCOMPARE(counters(&page), QStringList({"0", "0", "0", "0", "0", "0.0%"}));
    button(&page, QStringLiteral("\uFF0B Manual Entry"))->click();
    // The check for active staff comes before the dialog, so a warning is all the user gets.
    QCOMPARE(prompts.count(Prompts::Kind::Dialog), 0);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(prompts.last().title, QStringLiteral("No Staff"));
    QCOMPARE(prompts.last().text, QStringLiteral("No active staff member is available."));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(StaffAttendanceTest)
#include "tst_staffattendance.moc"
