#include "bench.h"

#include "core/schema.h"
#include "payroll/attendancerecords.h"
#include "payroll/staffattendance.h"
#include "payroll/staffphoto.h"
#include "payroll/staffrecords.h"
#include "payroll/stafflist.h"
#include "payroll/stafftables.h"

#include <QBuffer>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace {

// A photo as registration stores it: a 256 x 192 PNG with camera-like noise.
QByteArray staffPhoto(int seed)
{
    QImage image(256, 192, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + seed * 7) % 256, (y * 3 + seed) % 256,
                           int(random.bounded(64)) + 96);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// 200 members with photos (20 of them left) and five years of daily
// attendance for every member.
void generateStaffBooks()
{
    QSqlDatabase db = appDatabase();
    createStaffMasterTable();
    createStaffAttendanceTable();
    ensureSalaryStatementTables();

    db.transaction();
    QSqlQuery staff(db);
    staff.prepare(QStringLiteral(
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
        staff.addBindValue(i % 10 == 9 ? QStringLiteral("Left") : QStringLiteral("Active"));
        staff.addBindValue(staffPhoto(i));
        staff.exec();
    }
    QSqlQuery day(db);
    day.prepare(QStringLiteral(
        "INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES (?, ?, ?)"));
    const QStringList words = {kAttendancePresent, kAttendancePresent, kAttendancePresent,
                               kAttendanceAbsent, kAttendanceHalfDay, kAttendancePaidLeave};
    const QDate first(2020, 4, 1);
    for (int d = 0; d < 5 * 365; ++d) {
        const QString text = first.addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
        for (int s = 1; s <= 200; ++s) {
            day.addBindValue(text);
            day.addBindValue(s);
            day.addBindValue(words.at((d + s) % words.size()));
            day.exec();
        }
    }
    db.commit();
}

} // namespace

static BenchRegistrar staffCase(QStringLiteral("staff"), [] {
    generateStaffBooks();

    QElapsedTimer timer;
    timer.start();
    QList<StaffDirectoryRow> rows;
    loadStaffDirectory(QString(), QString(), &rows, nullptr);
    reportTiming(QStringLiteral("directory query alone"), timer.elapsed());
    timer.restart();
    StaffPhotoCache cache(48);
    for (const StaffDirectoryRow &row : rows)
        cache.thumbnail(row.id, row.photo);
    reportTiming(QStringLiteral("200 photos decoded into thumbnails"), timer.elapsed());
    timer.restart();
    QList<AttendanceHistoryRow> days;
    loadAttendanceHistoryRows(&days, nullptr);
    reportTiming(QStringLiteral("history query alone (%1 days)").arg(days.size()), timer.elapsed());
    {
        StaffList page;
        page.resize(1200, 800);
        timer.restart();
        page.show();
        reportTiming(QStringLiteral("directory show, 200 members with photos"), timer.elapsed());
        auto *search = page.findChild<QLineEdit *>(QStringLiteral("txtSearchStaff"));
        timer.restart();
        search->setText(QStringLiteral("Member 1"));
        reportTiming(QStringLiteral("directory search keystroke"), timer.elapsed());
        timer.restart();
        search->clear();
        reportTiming(QStringLiteral("directory search cleared (all rows again)"), timer.elapsed());
    }
    {
        StaffAttendance page;
        page.resize(1200, 800);
        timer.restart();
        page.show();
        reportTiming(QStringLiteral("attendance show, 180 active, five years of history"),
                     timer.elapsed());
        auto *date = page.findChild<QDateEdit *>(QStringLiteral("dateAttendance"));
        date->setDate(QDate(2024, 1, 15));
        timer.restart();
        date->setDate(QDate(2024, 1, 16));
        reportTiming(QStringLiteral("attendance day change"), timer.elapsed());
    }
});
