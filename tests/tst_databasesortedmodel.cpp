/*
 * Checks that a list read a page at a time and re-sorted through showResorted keeps its selected
 * and current rows on the records they stood on. RecordSource stands for the database and serves
 * the numbers 1 to n in either order; RecordsModel keeps the rows read so far and hands
 * showResorted the callbacks that read, compare and replace them. The tests read some pages, hold
 * rows in a QItemSelectionModel, sort, and then compare record numbers, since row numbers change
 * with the order.
 */
#include "core/databasesortedmodel.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QtTest>

#include <algorithm>

namespace {

// Records 1..n as a database would serve them: a page of either order.
struct RecordSource
{
    int records = 0;
    // While set, read() returns false before it touches the caller's rows or end flag.
    bool failing = false;
    int pagesRead = 0;

    // Appends to `rows`, so what the caller gathered earlier stays. With 10 records, descending,
    // offset 4 and count 4, it adds 6, 5, 4, 3 and leaves *ended false.
    bool read(bool ascending, int offset, int count, QVector<int> *rows, bool *ended)
    {
        if (failing)
            return false;
        ++pagesRead;
        // Cuts the last page short: offset 8 and count 4 of 10 records end at 10. An offset past
        // the last record adds no row and still reports the end.
        const int end = std::min(records, offset + count);
        for (int i = offset; i < end; ++i)
            rows->append(ascending ? i + 1 : records - i);
        *ended = end == records;
        return true;
    }
};

// A list of those records read a page at a time, sorted by the source.
class RecordsModel : public DatabaseSortedModel<QAbstractTableModel>
{
public:
    static constexpr int kPage = 4;

    explicit RecordsModel(RecordSource *source)
        : m_source(source)
    {
        // The first page needs no insert signals, as nothing can be connected to the model while
        // it is being built.
        m_source->read(true, 0, kPage, &m_rows, &m_ended);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole && index.isValid() ? QVariant(m_rows.at(index.row())) : QVariant();
    }
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && !m_ended; }
    void fetchMore(const QModelIndex &) override
    {
        QVector<int> rows;
        // A failed read changes nothing. An empty page adds no rows either, but the read has
        // already set m_ended, so canFetchMore stops offering more.
        if (!m_source->read(m_ascending, int(m_rows.size()), kPage, &rows, &m_ended) || rows.isEmpty())
            return;
        // The last row is inclusive, hence the - 1: four more rows after the first four are rows 4
        // to 7. The signal has to go out before m_rows grows.
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
        m_rows += rows;
        endInsertRows();
    }
    void sort(int, Qt::SortOrder order) override
    {
        const bool ascending = order == Qt::AscendingOrder;
        // The callbacks capture `this` and the new order, while m_ascending keeps the old order
        // until take runs. After a failed sort, fetchMore therefore still reads on in the order
        // shown.
        Resort<int, int> resort;
        resort.pageRows = kPage;
        resort.shownKey = [this](int row) { return m_rows.at(row); };
        resort.keyOf = [](int record) { return record; };
        // The number of rows gathered so far is the offset of the next page, so repeated calls
        // with the same vector read straight on.
        resort.readOn = [this, ascending](QVector<int> *rows, int count, bool *ended) {
            return m_source->read(ascending, int(rows->size()), count, rows, ended);
        };
        resort.append = [this](QVector<int> tail) { m_rows += tail; };
        // Rows, end flag and order change together, because the next fetchMore derives its offset
        // and direction from them.
        resort.take = [this, ascending](QVector<int> rows, bool ended) {
            m_rows = std::move(rows);
            m_ended = ended;
            m_ascending = ascending;
        };
        // sort() returns nothing, so the result is kept for the tests to ask with sorted().
        m_sorted = showResorted(resort);
    }

    bool sorted() const { return m_sorted; }
    QVector<int> rows() const { return m_rows; }

private:
    RecordSource *m_source;
    QVector<int> m_rows;
    bool m_ended = true;
    bool m_ascending = true;
    bool m_sorted = false;
};

// Sorted, so that two selections compare equal whatever order their rows stand in.
QList<int> recordsOf(const QModelIndexList &indexes)
{
    QList<int> records;
    for (const QModelIndex &index : indexes)
        records << index.data().toInt();
    std::sort(records.begin(), records.end());
    return records;
}

} // namespace

class DatabaseSortedModelTest : public QObject
{
    Q_OBJECT

private slots:
    void heldRowsStayOnTheirRecords_data();
    void heldRowsStayOnTheirRecords();
    void recordsGoneSinceRead();
    void failedReadLeavesTheRows();
};

void DatabaseSortedModelTest::heldRowsStayOnTheirRecords_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("fetches");   // pages scrolled to before the sort
    QTest::addColumn<QList<int>>("selected"); // view rows
    QTest::addColumn<int>("current");   // view row, -1 none
    QTest::addColumn<bool>("cleared");  // the selection cleared before sorting
    QTest::addColumn<QList<int>>("orders"); // Qt::SortOrder of each sort in turn
    QTest::addColumn<QVector<int>>("rows"); // shown at the end

    // Records 1..10, pages of four.
    QTest::newRow("nothing held: as many rows as shown")
        << 10 << 1 << QList<int>{} << -1 << false << QList<int>{Qt::DescendingOrder}
        << QVector<int>{10, 9, 8, 7, 6, 5, 4, 3};
    // Clearing the selection model drops the current index as well, so nothing is held and one
    // page is enough.
    QTest::newRow("selection cleared: as many rows as shown")
        << 10 << 0 << QList<int>{0} << 0 << true << QList<int>{Qt::DescendingOrder} << QVector<int>{10, 9, 8, 7};
    // Row 1 is record 2, which stands at row 8 in descending order. That is on the third page, so
    // all ten records are read.
    QTest::newRow("held row beyond the first page: read on to it")
        << 10 << 0 << QList<int>{1} << 0 << false << QList<int>{Qt::DescendingOrder}
        << QVector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Rows 6 and 7 are records 7 and 8, which move to rows 3 and 2, within the eight rows already
    // shown.
    QTest::newRow("held rows within the rows shown")
        << 10 << 1 << QList<int>{6, 7} << 7 << false << QList<int>{Qt::DescendingOrder}
        << QVector<int>{10, 9, 8, 7, 6, 5, 4, 3};
    // Record 1 comes last in descending order, so the first sort reads all ten rows and the second
    // keeps that many.
    QTest::newRow("both ways and back")
        << 10 << 0 << QList<int>{0, 2} << 2 << false << QList<int>{Qt::DescendingOrder, Qt::AscendingOrder}
        << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("fewer records than a page")
        << 3 << 0 << QList<int>{2} << 1 << false << QList<int>{Qt::DescendingOrder} << QVector<int>{3, 2, 1};
}

void DatabaseSortedModelTest::heldRowsStayOnTheirRecords()
{
    QFETCH(int, records);
    QFETCH(int, fetches);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    QFETCH(bool, cleared);
    QFETCH(QList<int>, orders);
    QFETCH(QVector<int>, rows);

    RecordSource source{records};
    RecordsModel model(&source);
    for (int i = 0; i < fetches; ++i)
        model.fetchMore(QModelIndex());
    QItemSelectionModel selection(&model);
    for (const int row : selected)
        selection.select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Column 1, while the selection is read back from column 0, lets the test see that the current
    // index keeps its column too.
    if (current >= 0)
        selection.setCurrentIndex(model.index(current, 1), QItemSelectionModel::NoUpdate);
    if (cleared)
        selection.clear();
    const QList<int> selectedRecords = recordsOf(selection.selectedRows());
    // Without a current index this is 0, which is no record's number.
    const int currentRecord = selection.currentIndex().data().toInt();

    for (const int order : orders) {
        model.sort(0, Qt::SortOrder(order));
        QVERIFY(model.sorted());
    }
    QCOMPARE(model.rows(), rows);
    QCOMPARE(recordsOf(selection.selectedRows()), selectedRecords);
    QCOMPARE(selection.selectedRows().size(), cleared ? 0 : selected.size());
    QCOMPARE(selection.currentIndex().data().toInt(), currentRecord);
    QCOMPARE(selection.currentIndex().isValid(), current >= 0 && !cleared);
    if (selection.currentIndex().isValid())
        QCOMPARE(selection.currentIndex().column(), 1);
}

// Records removed since the rows were read: the list shows what is left
// and holds nothing.
void DatabaseSortedModelTest::recordsGoneSinceRead()
{
    RecordSource source{10};
    RecordsModel model(&source);
    model.fetchMore(QModelIndex());
    QItemSelectionModel selection(&model);
    selection.select(model.index(6, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Row 6 held record 7, which is gone once only five records are left.
    source.records = 5;
    model.sort(0, Qt::DescendingOrder);
    QVERIFY(model.sorted());
    QCOMPARE(resets.size(), 1);
    QCOMPARE(model.rows(), (QVector<int>{5, 4, 3, 2, 1}));
    QVERIFY(selection.selectedRows().isEmpty());
}

void DatabaseSortedModelTest::failedReadLeavesTheRows()
{
    RecordSource source{10};
    RecordsModel model(&source);
    QItemSelectionModel selection(&model);
    selection.select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    source.failing = true;
    // The source fails during the sort, so rows, selection and layout have to be as they were
    // before it.
    model.sort(0, Qt::DescendingOrder);
    QVERIFY(!model.sorted());
    QCOMPARE(model.rows(), (QVector<int>{1, 2, 3, 4}));
    QCOMPARE(recordsOf(selection.selectedRows()), QList<int>{3});
    QCOMPARE(layouts.size(), 0);
}

QTEST_MAIN(DatabaseSortedModelTest)
#include "tst_databasesortedmodel.moc"
