/*
 * Compares a FittedTableView with a plain QTableView holding the same rows, and takes the plain
 * view's widths as the measure of what is right. The first test applies one change to both lists
 * of a Page and compares the widths in their headers. The second counts, through a style, how many
 * cells are measured when a column is fitted again. The third asks both views for a size hint
 * directly and compares, through a noting model, the rows read as well as the width. Changes are
 * stored in the test tables as functions, so the same function runs on both views.
 */
#include "core/cellsizedelegate.h"
#include "core/fittedtableview.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QHBoxLayout>
#include <QtTest>

#include <functional>

// Columns fitted to their contents are as wide in a fitted view as in a
// plain table view, before and after the list, its cells or its looks
// change, and a column is measured by its distinct cells.
class FittedTableViewTest : public QObject
{
    Q_OBJECT

private slots:
    void widthsAsAPlainView_data();
    void widthsAsAPlainView();
    void distinctCellsMeasuredOnce();
    void sampledRowsAsAPlainView_data();
    void sampledRowsAsAPlainView();
};

namespace {

using Change = std::function<void(QFrame *page, QTableView *table, QStandardItemModel *model)>;

constexpr int kRows = 300;

// The columns differ in how often a text repeats: 300 distinct numbers, 40 customer names and 7
// runs of W. Row 6 is the first with the longest run, 6 % 7 + 1 = 7 letters, and every seventh row
// after it shows the same text.
QStandardItemModel *makeModel(QObject *parent)
{
    auto *model = new QStandardItemModel(kRows, 3, parent);
    for (int r = 0; r < kRows; ++r) {
        model->setItem(r, 0, new QStandardItem(QString::number(r + 1)));
        model->setItem(r, 1, new QStandardItem(QStringLiteral("Customer %1").arg(r % 40 + 1)));
        model->setItem(r, 2, new QStandardItem(QString(r % 7 + 1, QLatin1Char('W'))));
    }
    return model;
}

// A plain and a fitted list of the same rows side by side in one window, so
// both are measured in the same state of it.
struct Page
{
    Page()
    {
        auto *layout = new QHBoxLayout(&frame);
        for (QTableView *table : {plain, fitted}) {
            layout->addWidget(table);
            table->setModel(makeModel(table));
            // setItemDelegate does not take ownership, so the table is made the parent and deletes
            // the delegate.
            table->setItemDelegate(new CellSizeDelegate(table));
            for (int c = 0; c < 3; ++c)
                table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
            table->setStyleSheet(QStringLiteral("QTableView::item { padding: 4px; }"));
        }
        frame.resize(1000, 400);
        frame.show();
    }
    static QStandardItemModel *model(QTableView *table) { return static_cast<QStandardItemModel *>(table->model()); }

    // Declared before the two tables, because their initialisers pass its address as the parent.
    // The tables live on the heap and are deleted with the frame.
    QFrame frame;
    QTableView *plain = new QTableView(&frame);
    QTableView *fitted = new FittedTableView(&frame);
};

QList<int> widths(const QTableView *table)
{
    QList<int> out;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        out << table->horizontalHeader()->sectionSize(c);
    return out;
}

const QString kLong = QStringLiteral("A customer with a much longer name than the rest");

} // namespace

// Lets QtTest store the function in a test table and QFETCH read it back. The macro specialises a
// Qt template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

void FittedTableViewTest::widthsAsAPlainView_data()
{
    QTest::addColumn<Change>("change");
    // True demands that the plain view's widths differ afterwards. False demands nothing beyond
    // both views agreeing.
    QTest::addColumn<bool>("changes");

    QTest::newRow("nothing") << Change([](QFrame *, QTableView *, QStandardItemModel *) {}) << false;
    // No fit is asked for here: the header has to learn of the longer text from the model's change
    // alone.
    QTest::newRow("a longer text in a cell") << Change([](QFrame *, QTableView *, QStandardItemModel *m) {
        m->item(3, 1)->setText(kLong);
    }) << true;
    QTest::newRow("a larger font on a cell like others") << Change([](QFrame *, QTableView *, QStandardItemModel *m) {
        // The text does not tell these cells apart: rows 6, 13, 20 and so on all show seven
        // letters. A width remembered by text alone would miss the bold one in 16 point.
        QFont font;
        font.setBold(true);
        font.setPointSize(16);
        m->item(6, 2)->setFont(font); // one of the longest texts, found in other rows too
    }) << true;
    // Rows added or removed: the header fits the columns again when asked.
    QTest::newRow("a wider row added") << Change([](QFrame *, QTableView *t, QStandardItemModel *m) {
        m->appendRow({new QStandardItem(QStringLiteral("301")), new QStandardItem(kLong), new QStandardItem()});
        t->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    }) << true;
    QTest::newRow("the widest rows removed") << Change([](QFrame *, QTableView *t, QStandardItemModel *m) {
        // Goes from the last row up, so a removal does not shift the rows still to be visited. The
        // 42 rows with r % 7 == 6 go, which leaves six letters as the longest text.
        for (int r = kRows - 1; r >= 0; --r) {
            if (m->item(r, 2)->text().size() == 7)
                m->removeRow(r);
        }
        t->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    }) << true;
    // The fit runs while the old root is still set, and the root changes after it. The widths
    // fitted for the 300 top rows then no longer hold for the single child row.
    QTest::newRow("the rows under another root") << Change([](QFrame *, QTableView *t, QStandardItemModel *m) {
        m->item(0, 0)->appendRow(
            {new QStandardItem(QStringLiteral("1.1")), new QStandardItem(kLong), new QStandardItem()});
        t->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        t->setRootIndex(m->index(0, 0));
    }) << true;
    QTest::newRow("rows sorted") << Change([](QFrame *, QTableView *t, QStandardItemModel *) {
        t->sortByColumn(2, Qt::DescendingOrder);
    }) << false;
    QTest::newRow("the list's sheet") << Change([](QFrame *, QTableView *t, QStandardItemModel *) {
        t->setStyleSheet(QStringLiteral("QTableView::item { padding: 3px 30px; } QTableView { font-size: 17px; }"));
    }) << true;
    // The font stays the same here, unlike in the case before, so a view that watched only its
    // font would keep the old widths.
    QTest::newRow("the padding of the list's sheet alone") << Change([](QFrame *, QTableView *t, QStandardItemModel *) {
        t->setStyleSheet(QStringLiteral("QTableView::item { padding: 3px 30px; }"));
    }) << true;
    QTest::newRow("a sheet above the list") << Change([](QFrame *f, QTableView *, QStandardItemModel *) {
        f->setStyleSheet(QStringLiteral("QTableView { font-weight: 900; letter-spacing: 3px; }"));
    }) << true;
    // QTableView measures only some rows: those shown and around them.
    QTest::newRow("more rows than the precision, a long text far down")
        << Change([](QFrame *, QTableView *t, QStandardItemModel *m) {
               // The long text can widen the column at first, as the precision is still the
               // default. Only the fit after the precision has dropped to 20 leaves row 299 out.
               m->item(kRows - 1, 1)->setText(kLong);
               t->horizontalHeader()->setResizeContentsPrecision(20);
               t->resizeColumnToContents(1);
           })
        << false;
    // The row is hidden after its text has grown, so the column must be fitted again to lose that
    // width.
    QTest::newRow("the longest text in a hidden row") << Change([](QFrame *, QTableView *t, QStandardItemModel *m) {
        m->item(5, 1)->setText(kLong);
        t->setRowHidden(5, true);
        t->resizeColumnToContents(1);
    }) << false;
    QTest::newRow("a check box") << Change([](QFrame *, QTableView *t, QStandardItemModel *m) {
        m->item(6, 2)->setCheckable(true); // one of the longest texts
        m->item(6, 2)->setCheckState(Qt::Checked);
        t->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    }) << true;
}

void FittedTableViewTest::widthsAsAPlainView()
{
    QFETCH(Change, change);
    QFETCH(bool, changes);
    Page page;
    QVERIFY(QTest::qWaitForWindowActive(&page.frame));
    QApplication::processEvents();
    QCOMPARE(widths(page.fitted), widths(page.plain));
    const QList<int> before = widths(page.plain);

    change(&page.frame, page.plain, Page::model(page.plain));
    change(&page.frame, page.fitted, Page::model(page.fitted));
    QApplication::processEvents();

    QCOMPARE(widths(page.fitted), widths(page.plain));
    // Guards against a case that passes only because its change had no effect.
    if (changes)
        QVERIFY2(widths(page.plain) != before, "the change should have changed a width");
}

namespace {

// Counts the cells the style is asked to measure.
class CountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (type == CT_ItemViewItem)
            ++measures;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    mutable int measures = 0;
};

} // namespace

// A column of many rows and few distinct texts, measured by a delegate that
// remembers nothing: once laid out, fitting the column again (resized,
// sorted, asked again, the same rows read again) measures nothing; a changed
// cell measures its new text alone, to the width a plain view gives; a new
// sheet measures each distinct text again.
void FittedTableViewTest::distinctCellsMeasuredOnce()
{
    FittedTableView table;
    auto *style = new CountingStyle;
    // QWidget::setStyle leaves ownership with the caller, so the table is made the parent and
    // deletes the style.
    style->setParent(&table);
    table.setStyle(style);
    QStandardItemModel model(kRows, 1);
    for (int r = 0; r < kRows; ++r)
        model.setItem(r, 0, new QStandardItem(QString(r % 7 + 1, QLatin1Char('W'))));
    table.setModel(&model);
    QHeaderView *header = table.horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table.resize(400, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    header->resizeSections(QHeaderView::ResizeToContents); // measured as an active window

    style->measures = 0;
    table.resize(500, 350);
    QApplication::processEvents();
    header->resizeSections(QHeaderView::ResizeToContents);
    table.sortByColumn(0, Qt::DescendingOrder);
    header->resizeSections(QHeaderView::ResizeToContents);
    QCOMPARE(style->measures, 0);

    // takeRow hands the items to the caller and appendRow gives them back to the model. The view
    // sees a removal and an insertion, but of a text it has already measured.
    QList<QStandardItem *> last = model.takeRow(kRows - 1);
    model.appendRow(last);
    header->resizeSections(QHeaderView::ResizeToContents);
    QCOMPARE(style->measures, 0);

    model.item(kRows - 1, 0)->setText(QString(9, QLatin1Char('W')));
    // The second fit must add nothing: the new text of nine letters is counted once, at the first.
    header->resizeSections(QHeaderView::ResizeToContents);
    header->resizeSections(QHeaderView::ResizeToContents);
    QCOMPARE(style->measures, 1);

    table.setStyleSheet(QStringLiteral("QTableView::item { padding: 3px 30px; }"));
    style->measures = 0;
    header->resizeSections(QHeaderView::ResizeToContents);
    // Seven texts of one to seven letters plus the one of nine. The changed row held a single W
    // after the descending sort, and other rows still show that text, so 7 + 1 = 8.
    QCOMPARE(style->measures, 8);

    QTableView plain;
    plain.setStyleSheet(table.styleSheet());
    plain.setModel(&model);
    plain.horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    plain.resize(500, 350);
    plain.show();
    QApplication::processEvents();
    QCOMPARE(header->sectionSize(0), plain.horizontalHeader()->sectionSize(0));
}

namespace {

// Notes the rows whose shown text is asked for in one column while noting.
class NotingModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Measuring a cell asks for several roles, so the display text alone marks its row as
        // read.
        if (noting && role == Qt::DisplayRole && index.column() == column)
            rows.insert(index.row());
        return QStandardItemModel::data(index, role);
    }
    bool noting = false;
    int column = 1;
    mutable QSet<int> rows;
};

// sizeHintForColumn is protected in QTableView. The probes make it callable, so a column can be
// measured without going through the header.
struct PlainProbe : QTableView
{
    using QTableView::sizeHintForColumn;
};
struct FittedProbe : FittedTableView
{
    using FittedTableView::sizeHintForColumn;
};

using ListState = std::function<void(QTableView *table)>;

// Near the end of the list the row cannot reach the top, and the view stops at its last position.
// A row outside the model gives an invalid index and leaves the view where it is.
void scrollTo(QTableView *table, int row)
{
    table->scrollTo(table->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

} // namespace

Q_DECLARE_METATYPE(ListState)

void FittedTableViewTest::sampledRowsAsAPlainView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<ListState>("state");
    QTest::addColumn<ListState>("then");

    const ListState none = [](QTableView *) {};
    const ListState middle = [](QTableView *t) { scrollTo(t, 150); };
    // Hides the rows before running the given function, so a scroll lands in a list that already
    // has its gaps. The arguments are captured by copy because the returned function runs after
    // this call has ended.
    const auto hide = [](QList<int> rows, ListState then) {
        return ListState([rows, then](QTableView *t) {
            for (int row : rows)
                t->setRowHidden(row, true);
            then(t);
        });
    };
    QTest::newRow("not shown") << 300 << 20 << false << none << none;
    QTest::newRow("not shown, rows hidden") << 300 << 20 << false << hide({0, 3, 19, 20, 21}, none) << none;
    QTest::newRow("scrolled, then not shown") << 300 << 20 << true << ListState([](QTableView *t) {
        scrollTo(t, 150);
        QApplication::processEvents();
        t->window()->hide();
    }) << none;
    QTest::newRow("at the top") << 300 << 20 << true << none << none;
    QTest::newRow("in the middle") << 300 << 40 << true << middle << none;
    QTest::newRow("in the middle, one more") << 300 << 41 << true << middle << none;
    QTest::newRow("in the middle, fewer than shown") << 300 << 5 << true << middle << none;
    QTest::newRow("in the middle, one") << 300 << 1 << true << middle << none;
    // A precision of 0 takes the visible rows alone, while the -1 further down takes all rows.
    QTest::newRow("in the middle, shown alone") << 300 << 0 << true << middle << none;
    QTest::newRow("near the top") << 300 << 40 << true << ListState([](QTableView *t) { scrollTo(t, 4); }) << none;
    QTest::newRow("near the end") << 300 << 60 << true << ListState([](QTableView *t) { scrollTo(t, 275); }) << none;
    QTest::newRow("at the end") << 300 << 20 << true << ListState([](QTableView *t) { t->scrollToBottom(); }) << none;
    QTest::newRow("fewer rows than the view holds, one hidden") << 6 << 20 << true << hide({2}, none) << none;
    QTest::newRow("rows hidden, all measured") << 300 << -1 << true << hide({0, 150, 151, 299}, middle) << none;
    QTest::newRow("rows hidden among those shown and around")
        << 300 << 30 << true << hide({148, 150, 153, 160, 161, 162, 140, 141, 139}, middle) << none;
    QTest::newRow("rows hidden above the top")
        << 300 << 30 << true << hide({0, 1, 2, 3, 4, 5, 6, 7}, ListState([](QTableView *t) { scrollTo(t, 8); })) << none;
    // Row 232 has the longest text, 232 * 37 % 101 + 1 = 101 letters, and starts far outside the
    // 40 rows measured around row 150. The move brings it to position 155 without changing its row
    // number.
    QTest::newRow("in the middle, then the widest row moved in")
        << 300 << 40 << true << middle << ListState([](QTableView *t) { t->verticalHeader()->moveSection(232, 155); });
    // The widest row measured (161) is below those shown.
    QTest::newRow("in the middle, then rows below those shown hidden")
        << 300 << 40 << true << ListState([](QTableView *t) { scrollTo(t, 146); }) << ListState([](QTableView *t) {
               const int below = t->rowAt(t->viewport()->height()) + 1;
               for (int row = below; row < below + 14; ++row)
                   t->setRowHidden(row, true);
           });
    QTest::newRow("in the middle, then sorted") << 300 << 40 << true << middle << ListState([](QTableView *t) {
        t->sortByColumn(1, Qt::DescendingOrder);
    });
    QTest::newRow("rows moved") << 300 << 30 << true << ListState([](QTableView *t) {
        // Sections move by position. The first call puts row 10 at position 152; the second brings
        // row 280 to the top and pushes row 10 on to 153. Row numbers and positions now differ,
        // and a measure that mixed them up would read the wrong rows.
        t->verticalHeader()->moveSection(10, 152);
        t->verticalHeader()->moveSection(280, 0);
        t->setRowHidden(200, true);
        scrollTo(t, 140);
    }) << none;
}

// A list longer than the precision, or with rows hidden, is measured by the
// rows a plain view measures where it stands, to the same width.
void FittedTableViewTest::sampledRowsAsAPlainView()
{
    QFETCH(int, rows);
    QFETCH(int, precision);
    QFETCH(bool, shown);
    QFETCH(ListState, state);
    QFETCH(ListState, then);

    // Declared before the views, so that they are destroyed first and detach themselves. The
    // layout makes the frame their parent, and a frame destroyed earlier would try to delete
    // objects on the stack.
    QFrame frame;
    auto *layout = new QHBoxLayout(&frame);
    PlainProbe plain;
    FittedProbe fitted;
    QList<NotingModel *> models;
    for (QTableView *table : {static_cast<QTableView *>(&plain), static_cast<QTableView *>(&fitted)}) {
        layout->addWidget(table);
        auto *model = new NotingModel(rows, 2, table);
        // Column 1 gets 1, 38, 75 and 11 letters in the first four rows. Lengths do not repeat
        // within 101 consecutive rows, so measuring a wrong row can show in the width. The longest
        // texts are in rows 30, 131 and 232.
        for (int r = 0; r < rows; ++r) {
            model->setItem(r, 0, new QStandardItem(QString::number(r + 1)));
            // Widths that differ from row to row, the widest far from the top.
            model->setItem(r, 1, new QStandardItem(QString((r * 37) % 101 + 1, QLatin1Char('W'))));
        }
        models << model;
        table->setModel(model);
        table->setItemDelegate(new CellSizeDelegate(table));
        table->horizontalHeader()->setResizeContentsPrecision(precision);
    }
    frame.resize(900, 400);
    if (shown) {
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }
    state(&plain);
    state(&fitted);
    QApplication::processEvents();
    // Which rows are measured depends on the scroll position, so the comparisons below need both
    // views at the same place.
    QCOMPARE(fitted.verticalScrollBar()->value(), plain.verticalScrollBar()->value());

    // The rows each view reads to measure the column, and the width it gives.
    const auto measure = [&](int which, QTableView *table, int *width) {
        // Noting is on just around the size hint, so reads made by layout or painting stay out of
        // the result.
        models[which]->rows.clear();
        models[which]->noting = true;
        *width = which == 0 ? static_cast<PlainProbe *>(table)->sizeHintForColumn(1)
                            : static_cast<FittedProbe *>(table)->sizeHintForColumn(1);
        models[which]->noting = false;
        QList<int> read = models[which]->rows.values();
        // A QSet has no fixed order, and the lists of the two views are compared element by
        // element.
        std::sort(read.begin(), read.end());
        return read;
    };
    int plainWidth = 0;
    int fittedWidth = 0;
    const QList<int> plainRows = measure(0, &plain, &plainWidth);
    // Two empty lists would compare equal, so the plain view must be seen to read something.
    QVERIFY(!plainRows.isEmpty());
    QCOMPARE(measure(1, &fitted, &fittedWidth), plainRows);
    QCOMPARE(fittedWidth, plainWidth);

    // Asked again where it stands: the same rows or none, the same width.
    const QList<int> again = measure(1, &fitted, &fittedWidth);
    // Reading nothing means the width was kept from the measure before, which is allowed as long
    // as it is still right.
    QVERIFY(again.isEmpty() || again == plainRows);
    QCOMPARE(fittedWidth, plainWidth);

    // Rows moved or hidden where it stands: measured by the rows now there.
    then(&plain);
    then(&fitted);
    QApplication::processEvents();
    const QList<int> plainNow = measure(0, &plain, &plainWidth);
    const QList<int> fittedNow = measure(1, &fitted, &fittedWidth);
    QCOMPARE(fittedWidth, plainWidth);
    if (!fittedNow.isEmpty())
        QCOMPARE(fittedNow, plainNow);

    // Moved elsewhere: measured by the rows around the new place.
    const int before = fitted.verticalScrollBar()->value();
    scrollTo(&plain, 60);
    scrollTo(&fitted, 60);
    QApplication::processEvents();
    const QList<int> plainThere = measure(0, &plain, &plainWidth);
    const QList<int> fittedThere = measure(1, &fitted, &fittedWidth);
    // A view that has moved must read the rows of the new place. Reading nothing is accepted only
    // where it stayed, as with the list of six rows, in which row 60 does not exist.
    if (fitted.verticalScrollBar()->value() != before || !fittedThere.isEmpty())
        QCOMPARE(fittedThere, plainThere);
    QCOMPARE(fittedWidth, plainWidth);
}

QTEST_MAIN(FittedTableViewTest)
#include "tst_fittedtableview.moc"
