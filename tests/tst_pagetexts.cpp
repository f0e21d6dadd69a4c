// The texts every page shows as given: the marks in front of titles and
// buttons, and every "&" of a button, box, tab or action shown as an "&"
// rather than taken for a shortcut mark (the program sets no shortcuts).

#include "analytics/lowstockreport.h"
#include "app/mainwindow.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QtTest>

class PageTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test and cleanupTestCase once after the last, so all
    // tests read the same window and report and must not change them.
    void initTestCase();
    void cleanupTestCase();
    // QtTest pairs this with marksAsGiven by the _data ending and runs that test once for each row
    // added here.
    void marksAsGiven_data();
    void marksAsGiven();
    void noAmpersandTakenForAShortcut();

private:
    QList<QWidget *> pages() const;

    // These four are owned by the fixture and deleted by hand in cleanupTestCase; none has a
    // parent.
    TestDatabase *m_db = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    MainWindow *m_window = nullptr;
    LowStockReport *m_lowStock = nullptr;
};

namespace {

// The text a button, box, tab or menu draws: "&&" as "&", a single "&"
// taken out as the mark of the letter after it.
QString shownText(const QString &text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // In "A && B" the first mark sees another behind it, steps onto it and adds it, giving
            // "A & B". "&Save" gives "Save", and a mark at the very end has nothing after it and
            // is dropped.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                shown += text.at(++i);
            continue;
        }
        shown += text.at(i);
    }
    return shown;
}

// Every text of the widget that the toolkit reads for shortcut marks.
QStringList markedTexts(const QWidget *w)
{
    QStringList texts;
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        texts << button->text();
    else if (auto *box = qobject_cast<const QGroupBox *>(w))
        texts << box->title();
    else if (auto *tabs = qobject_cast<const QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    } else if (auto *menu = qobject_cast<const QMenu *>(w))
        texts << menu->title();
    else if (auto *label = qobject_cast<const QLabel *>(w)) {
        // A label reads marks only when it names a buddy.
        if (label->buddy())
            texts << label->text();
    }
    // Actions are read from every kind of widget, beside its own text, so a menu gives its title
    // and then its entries. An action put on two widgets is read twice.
    const QList<QAction *> actions = w->actions();
    for (const QAction *action : actions)
        texts << action->text();
    return texts;
}

} // namespace

void PageTextsTest::initTestCase()
{
    m_db = new TestDatabase;
    m_prompts = new ScriptedPrompts;
    m_window = new MainWindow;
    // The main window builds every page but this one.
    m_lowStock = new LowStockReport;
}

void PageTextsTest::cleanupTestCase()
{
    // The reverse of the order of making, so the database is still there while the pages go.
    // Deleting a pointer left null does nothing.
    delete m_lowStock;
    delete m_window;
    delete m_prompts;
    delete m_db;
}

QList<QWidget *> PageTextsTest::pages() const
{
    QList<QWidget *> found;
    auto *stack = m_window->findChild<QStackedWidget *>();
    // Without a stack the loop does not run and the list holds the low stock report alone.
    for (int i = 0; stack && i < stack->count(); ++i)
        found << stack->widget(i);
    found << m_lowStock;
    return found;
}

void PageTextsTest::marksAsGiven_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shown");

    // Each row names the page's class, the widget's object name and the text as the user sees it,
    // so a button's "&" stands single here even though its own text has it doubled.
    QTest::newRow("company profile") << "CompanyProfile" << "lblHeaderIcon" << QStringLiteral("\U0001F3E2");
    QTest::newRow("product search") << "ProductMaster" << "searchIcon" << QStringLiteral("\U0001F50E");
    QTest::newRow("add customer") << "CustomerPage" << "btnAddCustomer" << QStringLiteral("\uFF0B  Add Customer");
    QTest::newRow("add supplier") << "Suppliers" << "btnAddSupplierPopup" << QStringLiteral("\uFF0B  Add Supplier");
    QTest::newRow("manual attendance") << "StaffAttendance" << "btnManual"
                                       << QStringLiteral("\uFF0B Manual Entry");
    QTest::newRow("salesman title") << "SalesmanPerformance" << "lblTitle"
                                    << QStringLiteral("\U0001F465 Sales Executive Performance & Commission Auditor");
    QTest::newRow("salesman audit") << "SalesmanPerformance" << "btnCalculate"
                                    << QStringLiteral("\U0001F4CA Audit Performance");
    QTest::newRow("stock scan") << "LowStockReport" << "btnRefresh" << QStringLiteral("\U0001F6A8 Scan Stock");
    QTest::newRow("salary lock") << "SalaryStatement" << "btnProcessSalary"
                                 << QStringLiteral("\u2713  Process & Lock Salary");
}

void PageTextsTest::marksAsGiven()
{
    QFETCH(QString, page);
    QFETCH(QString, widget);
    QFETCH(QString, shown);
    QWidget *found = nullptr;
    for (QWidget *p : pages()) {
        // The class name must match in full. The loop goes on after a hit, so with two pages of
        // one class the later one decides.
        if (QString::fromLatin1(p->metaObject()->className()) == page)
            found = p->findChild<QWidget *>(widget);
    }
    QVERIFY2(found, qPrintable(page + QStringLiteral(" has no ") + widget));
    // A label's text is compared as it stands, a button's only after its marks are resolved:
    // "Process && Lock" on the button passes as "Process & Lock".
    if (auto *label = qobject_cast<QLabel *>(found))
        QCOMPARE(label->text(), shown);
    else if (auto *button = qobject_cast<QAbstractButton *>(found))
        QCOMPARE(shownText(button->text()), shown);
    else
        QFAIL("neither a label nor a button");
}

void PageTextsTest::noAmpersandTakenForAShortcut()
{
    QStringList faults;
    int checked = 0;
    for (QWidget *page : pages()) {
        QList<QWidget *> widgets = page->findChildren<QWidget *>();
        // findChildren gives only what lies below the page, so the page is added to have its own
        // actions read too.
        widgets.prepend(page);
        for (const QWidget *w : std::as_const(widgets)) {
            for (const QString &text : markedTexts(w)) {
                // Taking out the pairs leaves only unpaired marks: "A && B" leaves none, "A & B"
                // leaves one and so does "&&&". The removal works on a copy, as the text itself
                // goes into the message.
                ++checked;
                // Every "&" written doubled: none of them marks a letter.
                if (QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&')))
                    faults << QStringLiteral("%1 %2: \"%3\" shows as \"%4\"")
                                  .arg(QString::fromLatin1(page->metaObject()->className()),
                                       w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                 : w->objectName(),
                                       text, shownText(text));
            }
        }
    }
    // With no pages or no texts found the list of faults would be empty as well; this floor keeps
    // such a run from passing.
    QVERIFY(checked > 100);
    // Faults are gathered first and reported together, one to a line, so a single run shows them
    // all.
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join('\n')));
}

QTEST_MAIN(PageTextsTest)
#include "tst_pagetexts.moc"
