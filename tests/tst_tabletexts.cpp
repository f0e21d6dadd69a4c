/*
 * Fills a small QTableWidget with gaps and makes loose cells, then checks the texts and alignments
 * that the helpers give back. A header or cell that was never set has to come out as an empty
 * string in its own place, so later columns do not shift left. Each test builds its own objects,
 * so the two can run in either order.
 */
#include "core/tabletexts.h"

#include <QTableWidget>
#include <QtTest>

#include <memory>

class TableTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void missingItemsReadAsEmpty();
    void cellAlignedOnlyWhenAsked();
};

void TableTextsTest::missingItemsReadAsEmpty()
{
    QTableWidget table(2, 3);
    table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Date")));
    table.setHorizontalHeaderItem(2, new QTableWidgetItem(QStringLiteral("Amount")));
    table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("01-04-2026")));
    table.setItem(0, 2, new QTableWidgetItem(QStringLiteral("₹ 1,200.50")));
    table.setItem(1, 1, new QTableWidgetItem(QStringLiteral("Cash")));

    QCOMPARE(tableHeaderTexts(&table), QStringList({QStringLiteral("Date"), QString(), QStringLiteral("Amount")}));
    const QList<QStringList> rows = tableRowTexts(&table);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), QStringList({QStringLiteral("01-04-2026"), QString(), QStringLiteral("₹ 1,200.50")}));
    QCOMPARE(rows.at(1), QStringList({QString(), QStringLiteral("Cash"), QString()}));

    // Removing the rows keeps the three columns, so the headers are still read from a table with
    // no rows.
    table.setRowCount(0);
    QVERIFY(tableRowTexts(&table).isEmpty());
    QCOMPARE(tableHeaderTexts(&table).size(), 3);
}

void TableTextsTest::cellAlignedOnlyWhenAsked()
{
    // Without an alignment the cell keeps the view's own (left, centred
    // vertically), never an alignment of 0 that draws at the top.
    std::unique_ptr<QTableWidgetItem> plain(textCell(QStringLiteral("Soap")));
    QCOMPARE(plain->text(), QStringLiteral("Soap"));
    QVERIFY(!plain->data(Qt::TextAlignmentRole).isValid());

    // The cell is never put in a table, which would own it, so the unique_ptr has to delete it.
    std::unique_ptr<QTableWidgetItem> right(textCell(QStringLiteral("1180.00"), Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(right->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

QTEST_MAIN(TableTextsTest)
#include "tst_tabletexts.moc"
