#include "core/reporttablemodel.h"

#include <QPersistentModelIndex>
#include <QtTest>

// A report list sorts as table cells of their own did: numbers by value,
// other values as text, cells without a value by their shown text, and rows
// with equal keys in the order they were given, in both directions.
class ReportTableModelTest : public QObject
{
    Q_OBJECT

private slots:
    void sorts_data();
    void sorts();
    void keepsSelectionThroughSort();
};

using KeyCells = QList<QPair<QString, QVariant>>;

namespace {

// One column; each cell's text, and its value unless the value is invalid.
QVector<ReportRow> rowsOf(const KeyCells &cells)
{
    QVector<ReportRow> rows;
    for (int i = 0; i < cells.size(); ++i)
        rows.append({ReportCell{cells.at(i).first, cells.at(i).second, {}}, ReportCell{QString::number(i), {}, {}}});
    return rows;
}

QStringList order(const ReportTableModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, 1).data().toString();
    return out;
}

} // namespace

void ReportTableModelTest::sorts_data()
{
    QTest::addColumn<KeyCells>("cells");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("rowsAfter"); // the rows' given positions

    using Cells = KeyCells;
    const Cells money{{"\u20B9 1,000.00", 1000.0}, {"\u20B9 95.00", 95.0}, {"\u20B9 450.00", 450.0}};
    QTest::newRow("amounts by value") << money << int(Qt::AscendingOrder) << QStringList{"1", "2", "0"};
    QTest::newRow("amounts by value, descending") << money << int(Qt::DescendingOrder) << QStringList{"0", "2", "1"};
    const Cells ids{{"10", 10}, {"9", 9}, {"100", qlonglong(100)}, {"9", 9.0}};
    QTest::newRow("whole and real numbers") << ids << int(Qt::AscendingOrder) << QStringList{"1", "3", "0", "2"};
    // Equal keys keep their given order, both ways.
    const Cells ties{{"b", 2}, {"a1", 1}, {"a2", 1}, {"c", 3}, {"a3", 1}};
    QTest::newRow("ties ascending") << ties << int(Qt::AscendingOrder) << QStringList{"1", "2", "4", "0", "3"};
    QTest::newRow("ties descending") << ties << int(Qt::DescendingOrder) << QStringList{"3", "0", "1", "2", "4"};
    // No values: the shown texts, as text ("10" before "9").
    const Cells texts{{"9", {}}, {"10", {}}, {"Non-GST", {}}, {"GST (12%)", {}}};
    QTest::newRow("texts") << texts << int(Qt::DescendingOrder) << QStringList{"2", "3", "0", "1"};
    // A text value among numbers: that pair compares as text ("10" before
    // "9"), two numbers by value.
    const Cells mixed{{"x", 10}, {"y", QStringLiteral("9")}, {"z", 2}};
    QTest::newRow("text and number values") << mixed << int(Qt::AscendingOrder) << QStringList{"2", "0", "1"};
    // A cell without a value against one with: both by shown text.
    const Cells partly{{"b", 1}, {"a", {}}, {"c", 0}};
    QTest::newRow("value against none") << partly << int(Qt::AscendingOrder) << QStringList{"1", "2", "0"};
}

void ReportTableModelTest::sorts()
{
    QFETCH(KeyCells, cells);
    QFETCH(int, order);
    QFETCH(QStringList, rowsAfter);
    ReportTableModel model({QStringLiteral("Key"), QStringLiteral("Given")});
    model.setRows(rowsOf(cells));
    model.sort(0, Qt::SortOrder(order));
    QCOMPARE(::order(model), rowsAfter);
}

void ReportTableModelTest::keepsSelectionThroughSort()
{
    ReportTableModel model({QStringLiteral("Key"), QStringLiteral("Given")});
    model.setRows(rowsOf({{"3", 3}, {"1", 1}, {"2", 2}}));
    const QPersistentModelIndex picked(model.index(0, 1));
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(picked.row(), 2);
    QCOMPARE(picked.data().toString(), QStringLiteral("0"));
    QCOMPARE(model.index(0, 0).data(ReportTableModel::SortRole).toInt(), 1);
}

QTEST_MAIN(ReportTableModelTest)
#include "tst_reporttablemodel.moc"
