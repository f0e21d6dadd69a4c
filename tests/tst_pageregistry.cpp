/*
 * Checks that the page registry, the window's page stack and the sidebar tree agree. One test
 * builds a real main window and compares its stack and tree with the registry row by row; the
 * other needs no window and looks through the registry's own tables for repeated classes, repeated
 * places, unknown sections and sections split in two. The index of a registry row ties them
 * together: it is the page's position in the stack and the number kept in its sidebar item.
 */
#include "app/mainwindow.h"
#include "app/pageregistry.h"
#include "support/testsupport.h"

#include <QSet>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

class PageRegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void stackAndSidebarFollowTheRows();
    void everyPageHasOneRowAndOnePlace();
};

void PageRegistryTest::stackAndSidebarFollowTheRows()
{
    // Made before the window, so it outlives it: locals go in reverse order, the window first,
    // then the prompts, then the database.
    TestDatabase db;
    ScriptedPrompts prompts;
    MainWindow window;
    auto *stack = window.findChild<QStackedWidget *>();
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("sidebarTree"));
    QVERIFY(stack);
    QVERIFY(tree);

    const QList<PageRow> &rows = pageRegistry();
    QCOMPARE(stack->count(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(stack->widget(i)->metaObject(), rows.at(i).pageClass);

    // Walk the sidebar top to bottom: each page item is the row it points at.
    QList<int> walked;
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        QTreeWidgetItem *item = tree->topLevelItem(top);
        // A top-level item carries either the word "section" or a row index. An index reads here
        // as digits, so it cannot be mistaken for the word.
        if (item->data(0, Qt::UserRole).toString() == QStringLiteral("section")) {
            QVERIFY(item->childCount() > 0);
            for (int c = 0; c < item->childCount(); ++c) {
                const int index = item->child(c)->data(0, Qt::UserRole).toInt();
                QCOMPARE(rows.at(index).section, item->text(0));
                QCOMPARE(rows.at(index).text, item->child(c)->text(0));
                walked.append(index);
            }
        } else {
            const int index = item->data(0, Qt::UserRole).toInt();
            QVERIFY(rows.at(index).section.isEmpty());
            QCOMPARE(rows.at(index).text, item->text(0));
            walked.append(index);
        }
    }
    QList<int> expected;
    for (const auto &shown : sidebarRows())
        expected.append(shown.first);
    QCOMPARE(walked, expected);
}

void PageRegistryTest::everyPageHasOneRowAndOnePlace()
{
    QSet<const QMetaObject *> classes;
    QSet<int> places;
    QSet<QString> sections;
    for (const SidebarSection &section : sidebarSections())
        sections.insert(section.title);
    for (const PageRow &row : pageRegistry()) {
        QVERIFY2(!classes.contains(row.pageClass), row.pageClass->className());
        classes.insert(row.pageClass);
        // A row without text is let off the place and section checks, but its class is already
        // noted, so it may not repeat one.
        if (row.text.isEmpty())
            continue;
        QVERIFY2(!places.contains(row.sidebarPlace), qPrintable(row.text));
        places.insert(row.sidebarPlace);
        QVERIFY2(row.section.isEmpty() || sections.contains(row.section), qPrintable(row.section));
    }
    // A section's items stand together in the sidebar.
    QStringList seen;
    QString previous;
    for (const auto &shown : sidebarRows()) {
        const QString section = shown.second.section;
        if (!section.isEmpty() && section != previous) {
            // A run starts where the title differs from the row before. Sections A, A, B, A fail
            // at the fourth row, as A is already in seen.
            QVERIFY2(!seen.contains(section), qPrintable(section));
            seen.append(section);
        }
        previous = section;
    }
}

QTEST_MAIN(PageRegistryTest)
#include "tst_pageregistry.moc"
