/*
 * Registers staff through the form's widgets and checks what reaches the staff_master table, what
 * the user is told and what the form shows afterwards. A test opens a fresh database, then sets up
 * scripted prompts, then builds the page, because the page's work needs the connection and its
 * boxes need an answer. Input goes in through two helpers that look widgets up by object name;
 * results come back through SQL. Photos are written to the database's temporary folder, chosen
 * through a queued path and decoded again from the stored bytes.
 */
#include "core/clock.h"
#include "payroll/addstaff.h"
#include "payroll/staffattendance.h"
#include "payroll/stafflist.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

namespace {

// A failed QVERIFY2 returns from this helper alone, so the calling test goes on to its next line
// with the failure already recorded. setText replaces the whole text, so a field can be filled
// again without clearing it.
void type(QWidget *page, const char *name, const QString &text)
{
    auto *edit = page->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(edit, name);
    edit->setText(text);
}

// The click runs the page's slot before it returns, so prompts and database can be checked on the
// next line. A disabled button ignores it.
void click(QWidget *page, const char *name)
{
    auto *button = page->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// The format is detected from the bytes. Empty or undecodable bytes leave a null image of size 0 x
// 0, which then fails the caller's size comparison.
QImage imageOf(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

} // namespace

class AddStaffTest : public QObject
{
    Q_OBJECT

private slots:
    // The joining date starts from this clock, which is why the tests can expect 2025-06-10.
    void init() { Clock::setNow(QDateTime(QDate(2025, 6, 10), QTime(10, 0))); }
    // Qt Test calls this after a failed test too, so the fixed time does not leak into the next
    // one.
    void cleanup() { Clock::reset(); }

    void nameOnlyGivesDefaultsOncePerClick();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row with init and cleanup around it.
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void salaryIsReadStrictly_data();
    void salaryIsReadStrictly();
    void formIsClearedAfterRegistration();
    void largePhotoIsStoredSmall();
    void smallPhotoKeepsItsSize();
    void phoneCameraPhotoIsStoredUpright();
    void unreadablePhotoKeepsTheEarlierOne();
};

void AddStaffTest::nameOnlyGivesDefaultsOncePerClick()
{
    // Locals are destroyed in reverse order, so the page goes before the prompts that answer it
    // and the database it reads.
    TestDatabase db;
    ScriptedPrompts prompts;
    AddStaff page;
    page.show();
    type(&page, "txtStaffName", QStringLiteral("  Asha Rani  "));
    click(&page, "btnRegisterStaff");
    QCOMPARE(prompts.last().text, QStringLiteral("Staff profile registered successfully."));
    QCOMPARE(db.count(QStringLiteral("staff_master")), 1);
    QSqlQuery q(db.db());
    // The photo is asked for as IS NULL, which gives 1 when no picture was stored.
    QVERIFY(q.exec(QStringLiteral("SELECT name, phone, aadhar, designation, salary, join_date, "
                                  "status, photo IS NULL FROM staff_master")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Asha Rani"));
    QCOMPARE(q.value(1).toString(), QString());
    QCOMPARE(q.value(2).toString(), QString());
    QCOMPARE(q.value(3).toString(), QStringLiteral("Teacher"));
    QCOMPARE(q.value(4).toDouble(), 0.0);
    QCOMPARE(q.value(5).toString(), QStringLiteral("2025-06-10"));
    QCOMPARE(q.value(6).toString(), QStringLiteral("Active"));
    QCOMPARE(q.value(7).toInt(), 1);

    // The same person again is a second row; an empty form adds nothing.
    type(&page, "txtStaffName", QStringLiteral("Asha Rani"));
    click(&page, "btnRegisterStaff");
    // The click before registered the second row and emptied the form, so this one is refused for
    // its missing name: 1 + 1 + 0 = 2 rows.
    click(&page, "btnRegisterStaff");
    QCOMPARE(prompts.last().text, QStringLiteral("Staff name is required."));
    QCOMPARE(db.count(QStringLiteral("staff_master")), 2);
}

// A row spoils one field and leaves the others empty, which the form accepts, so the expected
// message shows which check refused it.
void AddStaffTest::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("aadhar");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("message");
    const QString phoneDigits = QStringLiteral("Phone number must contain digits only.");
    const QString phoneLength = QStringLiteral("Please enter a valid 10 digit phone number.");
    const QString salary = QStringLiteral("Please enter a valid salary amount.");
    QTest::newRow("phone with a blank") << "91234 5678" << "" << "" << phoneDigits;
    QTest::newRow("phone of nine digits") << "912345678" << "" << "" << phoneLength;
    // Ten characters as typed, nine once the blank at the end is trimmed, hence the length
    // message. A blank inside the number stays and gives the digits message.
    QTest::newRow("nine digits and a blank") << "912345678 " << "" << "" << phoneLength;
    QTest::newRow("phone with a letter") << "91234a5678" << "" << "" << phoneDigits;
    QTest::newRow("aadhaar of 11 digits") << "" << "12345678901" << ""
                                          << "Aadhaar number should contain 12 digits.";
    QTest::newRow("aadhaar with a letter") << "" << "12345678901x" << ""
                                           << "Aadhaar number must contain digits only.";
    for (const char *text : {"-1", "abc", "2,500", "inf", "nan", "1e12", "1e308", "\u20B9500"})
        QTest::newRow(qPrintable(QStringLiteral("salary %1").arg(QString::fromUtf8(text))))
            << "" << "" << QString::fromUtf8(text) << salary;
}

void AddStaffTest::refusalsWriteNothing()
{
    QFETCH(QString, phone);
    QFETCH(QString, aadhar);
    QFETCH(QString, salary);
    QFETCH(QString, message);
    TestDatabase db;
    ScriptedPrompts prompts;
    AddStaff page;
    page.show();
    // A valid name is needed here, or the refusal would be about the name instead of the field
    // under test.
    type(&page, "txtStaffName", QStringLiteral("Ravi"));
    type(&page, "txtStaffPhone", phone);
    type(&page, "txtStaffAadhar", aadhar);
    type(&page, "txtSalary", salary);
    click(&page, "btnRegisterStaff");
    QCOMPARE(prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(prompts.last().title, QStringLiteral("Check Staff Details"));
    QCOMPARE(prompts.last().text, message);
    QCOMPARE(db.count(QStringLiteral("staff_master")), 0);
    // The form keeps what was typed.
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("txtStaffName"))->text(),
             QStringLiteral("Ravi"));
}

void AddStaffTest::salaryIsReadStrictly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // 1234.567 rupees are 123456.7 paise, rounded to 123457, so 1234.57 is stored.
    QTest::newRow("rounded to paise") << "1234.567" << 1234.57;
    QTest::newRow("blanks around") << " 18000 " << 18000.0;
}

void AddStaffTest::salaryIsReadStrictly()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    TestDatabase db;
    ScriptedPrompts prompts;
    AddStaff page;
    page.show();
    type(&page, "txtStaffName", QStringLiteral("Ravi"));
    type(&page, "txtStaffPhone", QStringLiteral("9123456789"));
    type(&page, "txtStaffAadhar", QStringLiteral("123456789012"));
    type(&page, "txtSalary", typed);
    // On a list that cannot be edited, setCurrentText selects a matching entry and does nothing
    // without one; the stored designation below would then differ.
    page.findChild<QComboBox *>(QStringLiteral("cmbDesignation"))->setCurrentText(
        QStringLiteral("Driver"));
    click(&page, "btnRegisterStaff");
    QCOMPARE(prompts.last().text, QStringLiteral("Staff profile registered successfully."));
    QCOMPARE(db.scalar(QStringLiteral("SELECT salary FROM staff_master")).toDouble(), stored);
    // In SQL a NULL in any part makes the whole joined text NULL, so one comparison covers all
    // three columns.
    QCOMPARE(db.scalar(QStringLiteral("SELECT designation || '/' || phone || '/' || aadhar "
                                      "FROM staff_master")).toString(),
             QStringLiteral("Driver/9123456789/123456789012"));
}

void AddStaffTest::formIsClearedAfterRegistration()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    AddStaff page;
    page.show();
    auto *date = page.findChild<QDateEdit *>(QStringLiteral("dateJoining"));
    QCOMPARE(date->date(), QDate(2025, 6, 10));
    // A day other than the clock's, so that both storing it and resetting it afterwards can be
    // seen.
    date->setDate(QDate(2024, 4, 1));
    type(&page, "txtStaffName", QStringLiteral("Kiran"));
    type(&page, "txtSalary", QStringLiteral("9000"));
    page.findChild<QComboBox *>(QStringLiteral("cmbDesignation"))->setCurrentIndex(3);
    click(&page, "btnRegisterStaff");
    QCOMPARE(db.scalar(QStringLiteral("SELECT join_date || designation FROM staff_master")).toString(),
             QStringLiteral("2024-04-01Manager"));
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("txtStaffName"))->text(), QString());
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("txtSalary"))->text(), QString());
    QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("cmbDesignation"))->currentIndex(), 0);
    QCOMPARE(date->date(), QDate(2025, 6, 10));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("lblPhotoPreview"))->text(),
             QStringLiteral("No Photo Selected"));
}

// The longer side is brought to 256: 4000 x 3000 times 0.064 is 256 x 192. The directory's
// thumbnail keeps the same shape at 48 x 36.
void AddStaffTest::largePhotoIsStoredSmall()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    QImage camera(4000, 3000, QImage::Format_RGB32);
    camera.fill(QColor(30, 120, 200));
    const QString path = db.dir() + QStringLiteral("/camera.jpg");
    QVERIFY(camera.save(path, "JPG"));

    AddStaff page;
    page.show();
    // The path has to be queued before the click, because the file dialog is asked for and
    // answered inside it.
    prompts.paths << path;
    click(&page, "btnSelectPhoto");
    QCOMPARE(prompts.last().title, QStringLiteral("Select Staff Photo"));
    // Setting a pixmap on a label clears its text, so an empty text means the preview replaced "No
    // Photo Selected".
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("lblPhotoPreview"))->text().isEmpty());
    type(&page, "txtStaffName", QStringLiteral("Photo Person"));
    click(&page, "btnRegisterStaff");

    const QByteArray stored = db.scalar(QStringLiteral("SELECT photo FROM staff_master")).toByteArray();
    // The source was a JPEG; a PNG signature shows the picture was encoded anew rather than
    // copied.
    QVERIFY(stored.startsWith("\x89PNG"));
    QCOMPARE(imageOf(stored).size(), QSize(256, 192));

    // The directory and the sheet show it.
    StaffList list;
    list.show();
    auto *table = list.findChild<QTableWidget *>(QStringLiteral("tableStaff"));
    QCOMPARE(table->rowCount(), 1);
    // The cast gives null when the cell holds no widget or one of another type, so it is checked
    // before use.
    auto *cell = qobject_cast<QLabel *>(table->cellWidget(0, 1));
    QVERIFY(cell);
    QVERIFY(!cell->pixmap().isNull());
    QCOMPARE(cell->pixmap().size(), QSize(48, 36));

    StaffAttendance sheet;
    sheet.show();
    auto *sheetTable = sheet.findChild<QTableWidget *>(QStringLiteral("tableAttendance"));
    QCOMPARE(sheetTable->rowCount(), 1);
    QVERIFY(!sheetTable->item(0, 1)->icon().isNull());
}

// 120 x 90 already fits within 256 and must not be enlarged to 256 x 192. The BMP still becomes a
// PNG.
void AddStaffTest::smallPhotoKeepsItsSize()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    QImage small(120, 90, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    const QString path = db.dir() + QStringLiteral("/small.bmp");
    QVERIFY(small.save(path, "BMP"));
    AddStaff page;
    page.show();
    prompts.paths << path;
    click(&page, "btnSelectPhoto");
    type(&page, "txtStaffName", QStringLiteral("Small Photo"));
    click(&page, "btnRegisterStaff");
    const QByteArray stored = db.scalar(QStringLiteral("SELECT photo FROM staff_master")).toByteArray();
    QVERIFY(stored.startsWith("\x89PNG"));
    QCOMPARE(imageOf(stored).size(), QSize(120, 90));
}

void AddStaffTest::phoneCameraPhotoIsStoredUpright()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    // A 48-megapixel photo, stored sideways with the camera's orientation:
    // decoded whole it is more than the image reader allows.
    const QString path = db.dir() + QStringLiteral("/phone.jpg");
    {
        // The inner block frees this image of 144 million bytes, and the writer with it, before
        // the page reads the file.
        QImage camera(8000, 6000, QImage::Format_RGB888);
        camera.fill(QColor(200, 90, 40));
        QImageWriter writer(path, "jpeg");
        // The pixels stay 8000 x 6000 and the file only records the turn. A reader that ignores it
        // would end at 256 x 192 instead of 192 x 256.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY2(writer.write(camera), qPrintable(writer.errorString()));
    }
    AddStaff page;
    page.show();
    prompts.paths << path;
    click(&page, "btnSelectPhoto");
    QCOMPARE(prompts.count(Prompts::Kind::Warning), 0);
    type(&page, "txtStaffName", QStringLiteral("Phone Photo"));
    click(&page, "btnRegisterStaff");
    const QImage stored = imageOf(db.scalar(QStringLiteral("SELECT photo FROM staff_master")).toByteArray());
    QCOMPARE(stored.size(), QSize(192, 256)); // upright: the long side up
    // The middle pixel may differ a little from 200, as JPEG compression loses some colour.
    QVERIFY(qAbs(stored.pixelColor(96, 128).red() - 200) < 8);
}

void AddStaffTest::unreadablePhotoKeepsTheEarlierOne()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    QImage first(40, 30, QImage::Format_RGB32);
    first.fill(Qt::red);
    const QString good = db.dir() + QStringLiteral("/first.png");
    QVERIFY(first.save(good, "PNG"));
    const QString bad = db.dir() + QStringLiteral("/broken.jpg");
    {
        // The file is closed at the end of the block, so its bytes are on disk before the page
        // opens it.
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image at all");
    }
    AddStaff page;
    page.show();
    // Two paths for three clicks: the good file, the broken one, then an empty queue, which the
    // prompts answer as a cancelled dialog.
    prompts.paths << good << bad;
    click(&page, "btnSelectPhoto");
    click(&page, "btnSelectPhoto");
    QCOMPARE(prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(prompts.last().title, QStringLiteral("Photo Error"));
    QCOMPARE(prompts.last().text, QStringLiteral("The selected image could not be loaded."));
    // A cancelled dialog changes nothing either.
    click(&page, "btnSelectPhoto");
    type(&page, "txtStaffName", QStringLiteral("Kept Photo"));
    click(&page, "btnRegisterStaff");
    // 40 x 30 is the first picture's size, so neither the broken file nor the cancelled dialog
    // displaced it.
    QCOMPARE(imageOf(db.scalar(QStringLiteral("SELECT photo FROM staff_master")).toByteArray()).size(),
             QSize(40, 30));
}

QTEST_MAIN(AddStaffTest)
#include "tst_addstaff.moc"
