/*
 * Generates a staff of 200 with photos, attendance, advances and salary vouchers, then times the
 * payroll pages on them. Each case first builds its own data: the staff books come first, and the
 * payroll books refer to the same member ids, 1 to 200. Most rows set a page's time beside that of
 * the bare query it rests on. The data follows from loop counters and seeded noise, so a run
 * repeats the same rows, and the spans of time grow through TenYearBook::scaled.
 */
#include "bench.h"
#include "tenyearbook.h"

#include "core/schema.h"
#include "payroll/attendancerecords.h"
#include "payroll/advancerecords.h"
#include "payroll/salaryhistory.h"
#include "payroll/salaryhistoryrecords.h"
#include "payroll/salarystatement.h"
#include "payroll/staffadvances.h"
#include "payroll/staffattendance.h"
#include "payroll/stafflist.h"
#include "payroll/staffphoto.h"
#include "payroll/staffrecords.h"
#include "payroll/stafftables.h"
#include "core/pagewidgets.h"
#include "core/searchpattern.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace {

// A photo as registration stores it: a 256 x 192 PNG with camera-like noise
// (about the size a real photo takes).
QByteArray staffPhoto(int seed)
{
    // Format_RGB32 keeps each pixel in 32 bits, which is what allows a scan line to be written as
    // an array of QRgb below.
    QImage image(256, 192, QImage::Format_RGB32);
    // Seeding by member gives each one the same photo in every run. The noise goes into the blue
    // channel, from 96 to 159, and keeps the PNG from shrinking as a smooth gradient would.
    QRandomGenerator random(quint32(seed + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + seed * 7) % 256, (y * 3 + seed) % 256,
                           int(random.bounded(64)) + 96);
    }
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array must be declared before it and outlive
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// 200 members with photos (20 of them left) and five years of daily
// attendance for every member, on the tables as the staff pages make them.
void generateStaffBooks()
{
    QSqlDatabase db = appDatabase();
    // The tables have to exist before the inserts are prepared, since SQLite checks a statement
    // against the schema when it prepares it.
    createStaffMasterTable();
    createStaffAttendanceTable();
    ensureSalaryStatementTables();

    // One transaction covers members and attendance alike. At the base size that is 365,000
    // attendance rows, which would otherwise each be committed alone.
    db.transaction();
    QSqlQuery staff(db);
    prepareOrStop(staff, QStringLiteral(
        "INSERT INTO staff_master (name, phone, aadhar, designation, salary, join_date, status, "
        "photo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QStringList designations = {"Teacher", "Accountant", "Clerk", "Manager", "Peon"};
    for (int i = 0; i < 200; ++i) {
        staff.addBindValue(QStringLiteral("Staff Member %1").arg(i, 3, 10, QLatin1Char('0')));
        staff.addBindValue(QStringLiteral("98%1").arg(10000000 + i));
        staff.addBindValue(QStringLiteral("%1").arg(100000000000LL + i));
        staff.addBindValue(designations.at(i % designations.size()));
        staff.addBindValue(12000.0 + i * 50);
        staff.addBindValue(QStringLiteral("2020-04-01"));
        // Members 9, 19, 29 and so on have left: 20 of the 200. As the designations repeat every
        // five members, all 20 are Peons.
        staff.addBindValue(i % 10 == 9 ? QStringLiteral("Left") : QStringLiteral("Active"));
        staff.addBindValue(staffPhoto(i));
        staff.exec();
    }
    QSqlQuery day(db);
    prepareOrStop(day, QStringLiteral(
        "INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES (?, ?, ?)"));
    // Present stands three times among the six words, so about half of all entries are Present and
    // a sixth each are Absent, Half Day and Paid Leave.
    const QStringList words = {kAttendancePresent, kAttendancePresent, kAttendancePresent,
                               kAttendanceAbsent, kAttendanceHalfDay, kAttendancePaidLeave};
    // Five years ending in March 2025; ten on the twenty-year book.
    const int days = TenYearBook::scaled(5 * 365);
    // A longer span moves the start back and leaves the end alone. With 1,825 days the first is 1
    // April 2020 and the last 30 March 2025; with 3,650 the start is 1,825 days earlier and the
    // last day the same.
    const QDate first = QDate(2020, 4, 1).addDays(5 * 365 - days);
    for (int d = 0; d < days; ++d) {
        const QString text = first.addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
        // The ids are assumed, not read back, so the members must have received 1 to 200, as they
        // do in a table that was empty before.
        for (int s = 1; s <= 200; ++s) {
            day.addBindValue(text);
            day.addBindValue(s);
            // The sum shifts the pattern by one word per day and per member: on day 0 member 1
            // gets word 1, Present, and member 3 word 3, Absent; on day 1 member 2 gets that
            // Absent.
            day.addBindValue(words.at((d + s) % words.size()));
            day.exec();
        }
    }
    db.commit();
}

} // namespace

// The staff directory and the attendance sheet on 200 members with photos
// and five years of daily attendance.
static BenchRegistrar staffCase(
    QStringLiteral("staff"),
    [] {
        generateStaffBooks();

        BenchTable::pageRow(QStringLiteral("Staff directory"),
                            timePage([] { return new StaffList; }, clickButton("btnRefreshList")),
                            timeSql(staffDirectoryQuery(false, false)));
        {
            StaffList page;
            page.show();
            // Member numbers are padded to three digits, so the text searched below, Member 1, is
            // found in the names from 100 to 199 and not in Staff Member 001: 100 of the 200. The
            // bare query is given the same text as its pattern.
            auto *search = page.findChild<QLineEdit *>(QStringLiteral("txtSearchStaff"));
            BenchTable::row(QStringLiteral("Staff directory"), QStringLiteral("search keystroke"),
                            timeMs([search] { search->setText(QStringLiteral("Member 1")); }),
                            timeSql(staffDirectoryQuery(true, false),
                                    {likeContainsPattern(QStringLiteral("Member 1"))}));
        }
        BenchTable::row(QStringLiteral("Staff photos"), QStringLiteral("200 decoded into thumbnails"),
                        timeMs([] {
                            QList<StaffDirectoryRow> rows;
                            loadStaffDirectory(QString(), QString(), &rows, nullptr);
                            // The cache is made inside the timed call and starts empty, so no
                            // thumbnail can come from an earlier run. The loading of the directory
                            // is counted as well.
                            StaffPhotoCache cache(48);
                            for (const StaffDirectoryRow &row : rows)
                                cache.thumbnail(row.id, row.photo);
                        }));

        // The values are bound by position, first the date and then the status. The date is the
        // one the day change further down moves to, so that row's page and query deal with the
        // same day.
        const QVariantList day = {QStringLiteral("2024-01-16"), kStaffActive};
        BenchTable::pageRow(QStringLiteral("Staff attendance"),
                            timePage([] { return new StaffAttendance; }, clickButton("btnSecondary")),
                            timeSql(attendanceSheetQuery(), day));
        const int historyDays = TenYearBook::scaled(1825);
        BenchTable::row(QStringLiteral("Staff attendance"),
                        QStringLiteral("history (%1 days): day count and first page").arg(historyDays),
                        timeMs([] {
                            qint64 days = 0;
                            countAttendanceDays(&days, nullptr);
                            // A new reader starts at the beginning of the history, so this takes
                            // the count and one page of days, whatever the length of the book.
                            AttendanceHistoryReader reader;
                            QList<AttendanceHistoryRow> rows;
                            reader.readDays(kSizedListRows, &rows, nullptr);
                        }),
                        timeSql(attendanceDayCountQuery()));
        BenchTable::row(QStringLiteral("Staff attendance"),
                        QStringLiteral("history (%1 days): read a page at a time to the end").arg(historyDays),
                        timeMs([] {
                            AttendanceHistoryReader reader;
                            QList<AttendanceHistoryRow> rows;
                            // The work is all in the condition. A false return from readDays ends
                            // the loop as well, so a read that fails cannot keep it running short
                            // of the end.
                            while (!reader.atEnd() && reader.readDays(kSizedListRows, &rows, nullptr)) {
                            }
                        }),
                        timeSql(attendanceHistoryQuery()));
        {
            StaffAttendance page;
            page.show();
            auto *date = page.findChild<QDateEdit *>(QStringLiteral("dateAttendance"));
            // Set before the clock starts, so that the timed step is a real change of one day. A
            // date edit signals nothing when it is given the date it already has.
            date->setDate(QDate(2024, 1, 15));
            BenchTable::row(QStringLiteral("Staff attendance"), QStringLiteral("day change"),
                            timeMs([date] { date->setDate(QDate(2024, 1, 16)); }),
                            timeSql(attendanceSheetQuery(), day));
        }
    },
    true);

// The salary statement on the same 200 members and five years of attendance:
// showing the page and changing employee, month or year (each a handful of
// indexed statements for one member, never a query per row).
static BenchRegistrar salaryStatementCase(
    QStringLiteral("salary-statement"),
    [] {
        generateStaffBooks();
        BenchTable::pageRow(QStringLiteral("Salary statement"),
                            timePage([] { return new SalaryStatement; }, clickButton("btnRefresh")));
        SalaryStatement page;
        page.show();
        auto *employee = page.findChild<QComboBox *>(QStringLiteral("cmbEmployee"));
        auto *month = page.findChild<QComboBox *>(QStringLiteral("cmbSalaryMonth"));
        auto *year = page.findChild<QComboBox *>(QStringLiteral("cmbSalaryYear"));
        // Year and month are settled before anything is timed. The three changes then build on
        // each other: employee 120 in the first month of 2024, the same employee in the seventh
        // month, and that month in 2023. Each must differ from what is selected, as a combo box
        // does not signal a change to its current index.
        year->setCurrentText(QStringLiteral("2024"));
        month->setCurrentIndex(0);
        BenchTable::row(QStringLiteral("Salary statement"), QStringLiteral("employee change"),
                        timeMs([employee] { employee->setCurrentIndex(120); }));
        BenchTable::row(QStringLiteral("Salary statement"), QStringLiteral("month change"),
                        timeMs([month] { month->setCurrentIndex(6); }));
        BenchTable::row(QStringLiteral("Salary statement"), QStringLiteral("year change"),
                        timeMs([year] { year->setCurrentText(QStringLiteral("2023")); }));
    },
    true);

namespace {

// About 12,000 advances and 12,000 vouchers: one advance and one voucher per
// member and month over five years; advances of earlier months recovered.
void generatePayrollBooks()
{
    QSqlDatabase db = appDatabase();
    ensureSalaryHistoryTables();
    ensureSalaryStatementTables();
    db.transaction();
    QSqlQuery advance(db);
    prepareOrStop(advance, QStringLiteral(
        "INSERT INTO staff_advances (staff_id, amount, issue_date, remarks, status, "
        "paid_recovered) VALUES (?, ?, ?, 'Advance Salary', ?, ?)"));
    QSqlQuery voucher(db);
    // Five values are bound per voucher: member, month, year, processing date and name. The rest
    // is the same in each row and adds up: 400 a day for 30 days is 12000 gross, and less 400 for
    // attendance and 1000 of advance it leaves 10600 net.
    prepareOrStop(voucher, QStringLiteral(
        "INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, base_salary, "
        "attendance_deductions, bonus, other_deductions, advance_deduction, net_paid, "
        "processed_date, present_days, absent_days, half_days, paid_leave_days, payable_days, "
        "per_day_salary, gross_salary, advance_balance_before, advance_balance_after, staff_name, "
        "designation) VALUES (?, ?, ?, 12000, 400, 0, 0, 1000, 10600, ?, 24, 2, 2, 2, 30, 400, "
        "12000, 1000, 0, ?, 'Teacher')"));
    const int months = TenYearBook::scaled(60);
    // As with the attendance, more months move the start back and keep the end: 60 months run from
    // April 2020 to March 2025, 120 from April 2015 to the same March.
    const QDate first = QDate(2020, 4, 1).addMonths(60 - months);
    for (int m = 0; m < months; ++m) {
        const QDate month = first.addMonths(m);
        // The advances of the last two months stay open. Of 60 months these are m = 58 and 59,
        // February and March 2025, which makes 400 unpaid advances against 11,600 recovered in
        // full.
        const bool recent = m >= months - 2;
        for (int s = 1; s <= 200; ++s) {
            advance.addBindValue(s);
            advance.addBindValue(1000.0 + s);
            // The remainder is 0 to 26, so the date falls between the 1st and the 27th and stays
            // within its month, even in February.
            advance.addBindValue(month.addDays(s % 27).toString(QStringLiteral("yyyy-MM-dd")));
            advance.addBindValue(recent ? QStringLiteral("Unpaid") : QStringLiteral("Paid"));
            advance.addBindValue(recent ? 0.0 : 1000.0 + s);
            advance.exec();
            voucher.addBindValue(s);
            // The C locale gives English month names whatever the machine is set to, so the stored
            // text does not vary between computers.
            voucher.addBindValue(QLocale::c().standaloneMonthName(month.month()));
            voucher.addBindValue(QString::number(month.year()));
            // A salary is processed on the first of the next month. The voucher for December 2022
            // is dated 2023-01-01 but keeps 2022 as its salary year, so a filter by salary year
            // finds twelve months of 200 vouchers.
            voucher.addBindValue(month.addMonths(1).toString(QStringLiteral("yyyy-MM-dd")));
            voucher.addBindValue(QStringLiteral("Staff Member %1").arg(s, 3, 10, QLatin1Char('0')));
            voucher.exec();
        }
    }
    db.commit();
}

} // namespace

// The advances page and the salary history on 200 members over five years.
static BenchRegistrar payrollRegistersCase(
    QStringLiteral("payroll-registers"),
    [] {
        // The staff books must come first: the advances and vouchers carry member ids 1 to 200 and
        // names in the same padded form, and neither is looked up.
        generateStaffBooks();
        generatePayrollBooks();
        BenchTable::pageRow(QStringLiteral("Staff advances"),
                            timePage([] { return new StaffAdvances; }, clickButton("actionRefresh")),
                            timeSql(advanceRegisterQuery()));
        BenchTable::pageRow(QStringLiteral("Salary history"),
                            timePage([] { return new SalaryHistory; }, clickButton("btnRefreshLogs")),
                            timeSql(salaryHistoryQuery(false, true), {QStringLiteral("2024")}));
        SalaryHistory page;
        page.show();
        auto *year = page.findChild<QComboBox *>(QStringLiteral("cmbFilterYear"));
        BenchTable::row(QStringLiteral("Salary history"), QStringLiteral("year 2023 (2,400 vouchers)"),
                        timeMs([year] { year->setCurrentText(QStringLiteral("2023")); }),
                        timeSql(salaryHistoryQuery(false, true), {QStringLiteral("2023")}));
        // The statement sums the member's advances at every change: one
        // member's 60 (120) among all members' years of them.
        SalaryStatement statement;
        statement.show();
        // Chosen before the clock starts, so the timed step is the change of employee alone.
        statement.findChild<QComboBox *>(QStringLiteral("cmbSalaryYear"))->setCurrentText(QStringLiteral("2024"));
        auto *employee = statement.findChild<QComboBox *>(QStringLiteral("cmbEmployee"));
        // The label gives the advances of all members, 60 times 200 or 12,000 at the base size,
        // while the member selected has 60 of them.
        BenchTable::row(QStringLiteral("Salary statement"),
                        QStringLiteral("employee change (%1 advances)").arg(TenYearBook::scaled(60) * 200),
                        timeMs([employee] { employee->setCurrentIndex(120); }));
    },
    true);
