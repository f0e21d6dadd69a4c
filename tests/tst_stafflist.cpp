/*
 * Drives the StaffList page through its table, filter, search box and edit questions, and checks
 * the cards, the rows shown and what is stored. An edit is a chain of prompts answered from a list
 * filled beforehand, in the order name, phone, salary, status. The cards describe the whole
 * register, while the table and status line follow the filter and search. The later tests deal
 * with photos: when thumbnails are loaded, how often they are decoded, and that a changed picture
 * replaces the old one here and on the attendance sheet.
 */
#include "payroll/staffattendance.h"
#include "payroll/stafflist.h"
#include "payroll/staffphoto.h"
#include "payroll/stafftables.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

namespace {

// Three members: two active (18000 and 21500.75, one without a phone) and
// one who has left (16000).
void addFixture(const TestDatabase &db)
{
    QVERIFY(createStaffMasterTable());
    // Ids follow the insert order, 1 to 3, and the list shows the newest first, so row 0 is Chetan
    // Rao. The tests that edit row 0 rely on this.
    const QString insert = QStringLiteral(
        "INSERT INTO staff_master (name, phone, designation, salary, join_date, status) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    QVERIFY(db.exec(insert, {"Anil Kumar", "9876543210", "Teacher", 18000.0, "2023-04-01", "Active"}));
    // The phone is an empty string and not NULL; joined with || a NULL would turn the member's
    // whole line in the cancel test into NULL.
    QVERIFY(db.exec(insert, {"Bela Singh", "", "Accountant", 21500.75, "2023-05-01", "Active"}));
    QVERIFY(db.exec(insert, {"Chetan Rao", "9000000001", "Driver", 16000.0, "2022-01-10", "Left"}));
}

// The cards share the label name "metricValue", so the card is found first. A missing widget
// yields "<missing>", which fails the comparison with a readable text where a null pointer would
// stop the program.
QString metric(QWidget *page, const char *card)
{
    auto *frame = page->findChild<QFrame *>(QLatin1String(card));
    auto *value = frame ? frame->findChild<QLabel *>(QStringLiteral("metricValue")) : nullptr;
    return value ? value->text() : QStringLiteral("<missing>");
}

QString label(QWidget *page, const char *name)
{
    auto *l = page->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

// Names in the order shown, so comparing with a list checks the sorting along with the contents.
QStringList names(QTableWidget *table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 2)->text();
    return out;
}

QTableWidget *table(QWidget *page)
{
    return page->findChild<QTableWidget *>(QStringLiteral("tableStaff"));
}

// Lets a test reach a member without fixing the list order; -1 if no name matches exactly.
int rowOf(QTableWidget *t, const QString &name)
{
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, 2)->text() == name)
            return r;
    }
    return -1;
}

} // namespace

// Each test builds its own database and page, so none depends on rows or edits left by another.
class StaffListTest : public QObject
{
    Q_OBJECT

private slots:
    void cardsAndList();
    void emptyRegister();
    void statusFilterKeepsCards();
    void searchIsPlainText_data();
    void searchIsPlainText();
    void editSalaryKeepsEmptyPhone();
    void editAllFourAndLeave();
    void cancelAtEachQuestionWritesNothing_data();
    void cancelAtEachQuestionWritesNothing();
    void badSalaryAnswersAreRefused_data();
    void badSalaryAnswersAreRefused();
    void editSelectedNeedsARow();
    void photosAppearAsRowsComeIntoView();
    void photoCacheDecodesOnce();
    void changedPhotoShowsOnLaterVisit();
};

void StaffListTest::cardsAndList()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addFixture(db);
    StaffList page;
    page.show();
    QCOMPARE(metric(&page, "summaryCard"), QStringLiteral("3"));
    QCOMPARE(metric(&page, "summaryCard2"), QStringLiteral("2"));
    QCOMPARE(metric(&page, "summaryCard3"), QStringLiteral("1"));
    // 18000 + 21500.75 = 39500.75. The 16000 of the member who has left is not part of the salary
    // total.
    QCOMPARE(metric(&page, "summaryCard4"), QStringLiteral("\u20B9 39500.75"));
    QCOMPARE(label(&page, "tableCount"), QStringLiteral("3 Staff Records"));
    QCOMPARE(label(&page, "statusText"),
             QStringLiteral("Showing 3 matching records \u2022 Double-click a row to edit"));
    QTableWidget *t = table(&page);
    // Newest first.
    QCOMPARE(names(t), QStringList({"Chetan Rao", "Bela Singh", "Anil Kumar"}));
    const int bela = rowOf(t, QStringLiteral("Bela Singh"));
    // The dash is for display; editSalaryKeepsEmptyPhone() checks that it doesn't get into the
    // edit question or the table.
    QCOMPARE(t->item(bela, 3)->text(), QStringLiteral("-"));
    QCOMPARE(t->item(bela, 5)->text(), QStringLiteral("21500.75"));
    // The colour of the status text tells Active from Left; row 0 is Chetan, who has left.
    QCOMPARE(t->item(bela, 6)->foreground().color(), QColor(0x17, 0x72, 0x45));
    QCOMPARE(t->item(0, 6)->foreground().color(), QColor(0xc2, 0x41, 0x0c));
    // The photo cell holds a label, which shows this symbol for a member without a picture.
    QCOMPARE(qobject_cast<QLabel *>(t->cellWidget(bela, 1))->text(), QStringLiteral("\U0001F464"));
    QCOMPARE(prompts.seen.size(), 0);
}

void StaffListTest::emptyRegister()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    StaffList page;
    page.show();
    QCOMPARE(table(&page)->rowCount(), 0);
    // A sum over no rows is NULL in SQL, and the card still has to show an amount.
    QCOMPARE(metric(&page, "summaryCard4"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(label(&page, "tableCount"), QStringLiteral("0 Staff Records"));
    // Written behind the page's back, so it appears once Refresh is clicked. One record also
    // switches both texts to the singular.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name, status) VALUES ('One', 'Active')")));
    page.findChild<QPushButton *>(QStringLiteral("btnRefreshList"))->click();
    QCOMPARE(label(&page, "tableCount"), QStringLiteral("1 Staff Record"));
    QCOMPARE(label(&page, "statusText"),
             QStringLiteral("Showing 1 matching record \u2022 Double-click a row to edit"));
}

void StaffListTest::statusFilterKeepsCards()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addFixture(db);
    StaffList page;
    page.show();
    // Changing the selection filters the list by itself, with no button to press.
    page.findChild<QComboBox *>(QStringLiteral("cmbStatusFilter"))->setCurrentText(
        QStringLiteral("Left"));
    QCOMPARE(names(table(&page)), QStringList({"Chetan Rao"}));
    QCOMPARE(metric(&page, "summaryCard"), QStringLiteral("3"));
    QCOMPARE(metric(&page, "summaryCard2"), QStringLiteral("2"));
    QCOMPARE(metric(&page, "summaryCard3"), QStringLiteral("1"));
    QCOMPARE(metric(&page, "summaryCard4"), QStringLiteral("\u20B9 39500.75"));
    // The count label goes with the cards and keeps the whole register's 3; the status line below
    // reports the 1 match.
    QCOMPARE(label(&page, "tableCount"), QStringLiteral("3 Staff Records"));
    QCOMPARE(label(&page, "statusText"),
             QStringLiteral("Showing 1 matching record \u2022 Double-click a row to edit"));
}

void StaffListTest::searchIsPlainText_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    // "%" and "_" are wildcards in SQL's LIKE. Passed through as such they would find all three
    // members, but as plain characters they occur in none.
    QTest::newRow("percent alone") << "%" << QStringList();
    QTest::newRow("underscore") << "_" << QStringList();
    QTest::newRow("part of a name, any case") << "singh" << QStringList({"Bela Singh"});
    QTest::newRow("phone digits") << "98765" << QStringList({"Anil Kumar"});
    QTest::newRow("designation") << "Account" << QStringList({"Bela Singh"});
}

void StaffListTest::searchIsPlainText()
{
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    TestDatabase db;
    ScriptedPrompts prompts;
    addFixture(db);
    StaffList page;
    page.show();
    // setText() signals a change just as typing does, and the list has to follow at once.
    page.findChild<QLineEdit *>(QStringLiteral("txtSearchStaff"))->setText(search);
    QCOMPARE(names(table(&page)), found);
    QCOMPARE(metric(&page, "summaryCard"), QStringLiteral("3"));
    QCOMPARE(prompts.seen.size(), 0);
}

void StaffListTest::editSalaryKeepsEmptyPhone()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addFixture(db);
    StaffList page;
    page.show();
    QTableWidget *t = table(&page);
    const int bela = rowOf(t, QStringLiteral("Bela Singh"));
    // One answer for each question in the order asked. The empty phone is an answer and must not
    // be taken for a cancel.
    prompts.texts << QStringLiteral("Bela Singh") << QString() << QStringLiteral("22000")
                  << QStringLiteral("Active");
    emit t->cellDoubleClicked(bela, 2);
    // Four questions and the closing message.
    QCOMPARE(prompts.seen.size(), 5);
    QCOMPARE(prompts.seen.at(0).value, QStringLiteral("Bela Singh"));
    QCOMPARE(prompts.seen.at(1).text, QStringLiteral("Phone Number:"));
    // The cell shows "-", but the question has to offer the stored empty text; otherwise accepting
    // it unchanged would save a dash as the phone number.
    QCOMPARE(prompts.seen.at(1).value, QString()); // not "-"
    QCOMPARE(prompts.seen.at(2).value, QStringLiteral("21500.75"));
    QCOMPARE(prompts.seen.at(3).kind, Prompts::Kind::Item);
    QCOMPARE(prompts.seen.at(3).value, QStringLiteral("Active"));
    QCOMPARE(prompts.last().text, QStringLiteral("Staff profile updated successfully."));
    QCOMPARE(db.scalar(QStringLiteral("SELECT phone FROM staff_master WHERE name='Bela Singh'"))
                 .toString(),
             QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT salary FROM staff_master WHERE name='Bela Singh'"))
                 .toDouble(),
             22000.0);
    // 18000 + 22000: the cards are read again after an edit.
    QCOMPARE(metric(&page, "summaryCard4"), QStringLiteral("\u20B9 40000.00"));
}

void StaffListTest::editAllFourAndLeave()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    addFixture(db);
    StaffList page;
    page.show();
    // With this filter on, a member set to Left has to drop out of the list as soon as the edit is
    // saved.
    page.findChild<QComboBox *>(QStringLiteral("cmbStatusFilter"))->setCurrentText(
        QStringLiteral("Active"));
    QTableWidget *t = table(&page);
    QCOMPARE(t->rowCount(), 2);
    // The Edit button works on the current row, while the other edit tests go through a
    // double-click.
    t->setCurrentCell(rowOf(t, QStringLiteral("Anil Kumar")), 2);
    // Name and phone are stored without their outer spaces, and "1e3" is a valid number, stored as
    // 1000.
    prompts.texts << QStringLiteral("  Anil K  ") << QStringLiteral(" 9000000002 ")
                  << QStringLiteral("1e3") << QStringLiteral("Left");
    page.findChild<QPushButton *>(QStringLiteral("btnEditStaff"))->click();
    QSqlQuery q(db.db());
    // Looked up by id, since the name itself is being changed.
    QVERIFY(q.exec(QStringLiteral("SELECT name, phone, salary, status FROM staff_master WHERE id=1")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Anil K"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("9000000002"));
    QCOMPARE(q.value(2).toDouble(), 1000.0);
    QCOMPARE(q.value(3).toString(), QStringLiteral("Left"));
    // The member leaves the "Active" list; the cards drop.
    QCOMPARE(names(t), QStringList({"Bela Singh"}));
    QCOMPARE(metric(&page, "summaryCard2"), QStringLiteral("1"));
    QCOMPARE(metric(&page, "summaryCard4"), QStringLiteral("\u20B9 21500.75"));
}

void StaffListTest::cancelAtEachQuestionWritesNothing_data()
{
    // The number of questions answered before the cancel; 3 means that the last one, the status,
    // is cancelled.
    QTest::addColumn<int>("answered");
    QTest::newRow("name") << 0;
    QTest::newRow("phone") << 1;
    QTest::newRow("salary") << 2;
    QTest::newRow("status") << 3;
}

void StaffListTest::cancelAtEachQuestionWritesNothing()
{
    QFETCH(int, answered);
    TestDatabase db;
    ScriptedPrompts prompts;
    addFixture(db);
    StaffList page;
    page.show();
    const QStringList answers = {"Changed", "9999999999", "5", "Left"};
    // With answered = 2 the list is "Changed", "9999999999", then the cancel at the salary
    // question. That makes 3 prompts, answered + 1, so neither another question nor a message may
    // follow.
    prompts.texts = answers.mid(0, answered);
    prompts.texts << ScriptedPrompts::kCancel;
    emit table(&page)->cellDoubleClicked(0, 0);
    QCOMPARE(prompts.seen.size(), answered + 1);
    // Compares all three members, so a write to the wrong row would be noticed too. SQLite writes
    // the real number 18000 as "18000.0".
    QCOMPARE(db.column(QStringLiteral("SELECT name || '/' || phone || '/' || salary || '/' || status "
                                      "FROM staff_master ORDER BY id")),
             QVariantList({"Anil Kumar/9876543210/18000.0/Active", "Bela Singh//21500.75/Active",
                           "Chetan Rao/9000000001/16000.0/Left"}));
}

void StaffListTest::badSalaryAnswersAreRefused_data()
{
    QTest::addColumn<QString>("answer");
    // "inf" and "nan" are words some number parsers accept, and "1e308" fits a double yet is still
    // refused, although "1e3" passes in editAllFourAndLeave(). The empty answer gets a name of its
    // own so that its row can be recognised.
    for (const char *text : {"", "inf", "nan", "1e308", "2,500", "-5", "abc"})
        QTest::newRow(text[0] ? text : "empty") << QString::fromLatin1(text);
}

void StaffListTest::badSalaryAnswersAreRefused()
{
    QFETCH(QString, answer);
    TestDatabase db;
    ScriptedPrompts prompts;
    addFixture(db);
    StaffList page;
    page.show();
    // The status is queued as well, so the test holds whether the salary is checked before or
    // after that question.
    prompts.texts << QStringLiteral("New Name") << QString() << answer << QStringLiteral("Active");
    emit table(&page)->cellDoubleClicked(0, 0);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(prompts.last().title, QStringLiteral("Invalid Salary"));
    QCOMPARE(prompts.last().text, QStringLiteral("Please enter a valid salary amount."));
    // The new name was a good answer, but one refused value has to stop the whole edit.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM staff_master WHERE name='New Name'")).toInt(),
             0);
}

void StaffListTest::editSelectedNeedsARow()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    StaffList page;
    page.show();
    // The list is empty, so there is no current row to edit.
    page.findChild<QPushButton *>(QStringLiteral("btnEditStaff"))->click();
    QCOMPARE(prompts.last().title, QStringLiteral("Select Staff"));
    QCOMPARE(prompts.last().text, QStringLiteral("Please select a staff member first."));
}

void StaffListTest::photosAppearAsRowsComeIntoView()
{
    TestDatabase db;
    ScriptedPrompts prompts;
    QVERIFY(createStaffMasterTable());
    // Scaled to fit 48 by 48 with its proportions kept, 64 x 48 becomes 48 x 36.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(image.save(&buffer, "PNG"));
    // Forty rows are more than a window 700 pixels high can show, which leaves the last row out of
    // view at first.
    for (int i = 0; i < 40; ++i)
        QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name, status, photo) VALUES (?, 'Active', ?)"),
                        {QStringLiteral("Member %1").arg(i), png}));
    StaffList page;
    page.resize(900, 700);
    page.show();
    QTableWidget *t = table(&page);
    auto photoOf = [t](int row) { return qobject_cast<QLabel *>(t->cellWidget(row, 1))->pixmap(); };
    QVERIFY(!photoOf(0).isNull());
    QCOMPARE(photoOf(0).size(), QSize(48, 36));
    // A null pixmap here shows that pictures are loaded for rows in view and not for the whole
    // list; scrolling down then has to fetch this one.
    QVERIFY(photoOf(39).isNull());
    t->scrollToBottom();
    QVERIFY(!photoOf(39).isNull());
}

void StaffListTest::photoCacheDecodesOnce()
{
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(image.save(&buffer, "PNG"));
    StaffPhotoCache cache(48);
    // The longer side sets the scale: 300 x 100 becomes 48 x 16.
    QCOMPARE(cache.thumbnail(7, png).size(), QSize(48, 16));
    cache.thumbnail(7, png);
    QCOMPARE(cache.decodedCount(), 1);
    // Unreadable and empty bytes both give a null picture, and the two calls together raise the
    // decode count by just one, from 1 to 2.
    QVERIFY(cache.thumbnail(8, QByteArray("not a picture")).isNull());
    QVERIFY(cache.thumbnail(9, QByteArray()).isNull());
    QCOMPARE(cache.decodedCount(), 2);
    // Drops the thumbnails but not the count, so the same picture is decoded again and the count
    // goes on to 3.
    cache.clear();
    cache.thumbnail(7, png);
    QCOMPARE(cache.decodedCount(), 3);
}

namespace {

// A picture of one colour, so a test can sample a single pixel without caring how the image was
// scaled.
QByteArray filledPng(const QColor &colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

void StaffListTest::changedPhotoShowsOnLaterVisit()
{
    // Thumbnails are kept between visits only while the stored bytes are the
    // same: a new photo of exactly the same size must not show the old one.
    TestDatabase db;
    ScriptedPrompts prompts;
    QVERIFY(createStaffMasterTable());
    QVERIFY(createStaffAttendanceTable());
    const QByteArray red = filledPng(Qt::red);
    const QByteArray green = filledPng(Qt::green);
    // The test rests on this: with equal sizes, a cache that compared lengths alone would go on
    // showing red.
    QCOMPARE(red.size(), green.size());
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name, status, photo) VALUES ('Asha', 'Active', ?)"),
                    {red}));

    StaffList list;
    list.show();
    StaffAttendance sheet;
    sheet.show();
    auto listPhoto = [&list] {
        return qobject_cast<QLabel *>(table(&list)->cellWidget(0, 1))->pixmap().toImage().pixelColor(10, 10);
    };
    // The attendance sheet shows the photo as the item's icon, not as a label in the cell, so it
    // has to be read in another way.
    auto sheetPhoto = [&sheet] {
        auto *t = sheet.findChild<QTableWidget *>(QStringLiteral("tableAttendance"));
        return t->item(0, 1)->icon().pixmap(QSize(45, 45)).toImage().pixelColor(10, 10);
    };
    QCOMPARE(listPhoto(), QColor(Qt::red));
    QCOMPARE(sheetPhoto(), QColor(Qt::red));

    QVERIFY(db.exec(QStringLiteral("UPDATE staff_master SET photo = ?"), {green}));
    // The pages look for changed photos when they are shown, so each needs a new visit.
    list.hide();
    list.show();
    sheet.hide();
    sheet.show();
    QCOMPARE(listPhoto(), QColor(Qt::green));
    QCOMPARE(sheetPhoto(), QColor(Qt::green));

    // The same bytes again: the thumbnail made on the last visit is shown.
    StaffPhotoCache cache(48);
    // Two arrays with equal contents at different addresses must count as the same picture, so one
    // decode serves both calls.
    cache.thumbnail(1, green);
    cache.thumbnail(1, QByteArray(green.constData(), green.size())); // equal bytes, not shared
    QCOMPARE(cache.decodedCount(), 1);
    // Same id, other bytes: the id alone must not be enough to reuse a thumbnail.
    cache.thumbnail(1, red);
    QCOMPARE(cache.decodedCount(), 2);
}

QTEST_MAIN(StaffListTest)
#include "tst_stafflist.moc"
