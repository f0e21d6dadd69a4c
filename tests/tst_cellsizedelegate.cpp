/*
 * Checks CellSizeDelegate, which keeps sizes it has measured, against delegates that measure
 * afresh. One test builds two like pages, one with the delegate and one without, makes the same
 * change to both and compares the column widths. The other two call sizeHint directly beside a
 * plain QStyledItemDelegate, and one of them also counts the measures that reach the style. The
 * changes come from the data functions as callables, so one test body serves all its rows.
 */
#include "core/cellsizedelegate.h"

#include <QApplication>
#include <QFrame>
#include <QProxyStyle>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

// A list whose columns fit their contents keeps the widths it would have
// without remembered sizes: after its cells, its sheet or a sheet above it
// change, every column is as wide as in the same list measured afresh each
// time.
class CellSizeDelegateTest : public QObject
{
    Q_OBJECT

private slots:
    void widthsFollowChanges_data();
    void widthsFollowChanges();
    void cellMeasuredAgainWhenItChanges_data();
    void cellMeasuredAgainWhenItChanges();
    void cellsAlikeMeasuredOnce_data();
    void cellsAlikeMeasuredOnce();
};

namespace {

using Change = std::function<void(QFrame *page, QTableView *table, QStandardItemModel *model)>;

// The frame is the root of ownership: the table is its child, and the model and the remembering
// delegate are children of the table. Deleting the frame frees them, and the other two pointers
// must not be used after that.
struct Page
{
    QFrame *frame = nullptr;
    QTableView *table = nullptr;
    QStandardItemModel *model = nullptr;
};

Page makePage(bool remembering)
{
    Page p;
    p.frame = new QFrame;
    p.frame->setStyleSheet(QStringLiteral("QTableView { color: #172033; }"));
    auto *layout = new QVBoxLayout(p.frame);
    p.table = new QTableView(p.frame);
    layout->addWidget(p.table);
    p.model = new QStandardItemModel(300, 3, p.table);
    for (int r = 0; r < 300; ++r) {
        p.model->setItem(r, 0, new QStandardItem(QString::number(r + 1)));
        p.model->setItem(r, 1, new QStandardItem(QStringLiteral("Customer %1").arg(r + 1)));
        // Runs of one to seven letters: row 0 has 1, row 6 has 7 and row 7 has 1 again, so the
        // same texts come back many times in this column.
        p.model->setItem(r, 2, new QStandardItem(QString(r % 7 + 1, QLatin1Char('W'))));
    }
    p.table->setModel(p.model);
    if (remembering)
        p.table->setItemDelegate(new CellSizeDelegate(p.table));
    // The header has its sections once the model is set; a resize mode can be given to a column
    // that exists, so this comes after setModel.
    for (int c = 0; c < 3; ++c)
        p.table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // The table's own sheet, apart from the frame's, so a change can replace either one and leave
    // the other in force.
    p.table->setStyleSheet(QStringLiteral("QTableView::item { padding: 4px; }"));
    p.frame->resize(700, 400);
    p.frame->show();
    QApplication::processEvents();
    return p;
}

QList<int> widths(const QTableView *table)
{
    QList<int> out;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        out << table->horizontalHeader()->sectionSize(c);
    return out;
}

} // namespace

// Test columns hold their values as metatypes, so the callable's type must be declared as one, at
// global scope and before addColumn names it.
Q_DECLARE_METATYPE(Change)

void CellSizeDelegateTest::widthsFollowChanges_data()
{
    QTest::addColumn<Change>("change");

    QTest::newRow("nothing") << Change([](QFrame *, QTableView *, QStandardItemModel *) {});
    QTest::newRow("a longer text in a cell") << Change([](QFrame *, QTableView *, QStandardItemModel *m) {
        // Row 3 held "Customer 4"; the new text is longer than the others in the column, so the
        // column must grow.
        m->item(3, 1)->setText(QStringLiteral("A customer with a much longer name than the rest"));
    });
    QTest::newRow("a bold cell") << Change([](QFrame *, QTableView *, QStandardItemModel *m) {
        QFont bold;
        bold.setBold(true);
        bold.setPointSize(16);
        m->item(6, 2)->setFont(bold); // one of the longest texts
    });
    QTest::newRow("the list's sheet") << Change([](QFrame *, QTableView *t, QStandardItemModel *) {
        t->setStyleSheet(QStringLiteral("QTableView::item { padding: 3px 30px; } QTableView { font-size: 17px; }"));
    });
    // Replaces the frame's sheet from makePage and leaves the table's padding alone: the new font
    // reaches the view from above, with no call on the table itself.
    QTest::newRow("a sheet above the list") << Change([](QFrame *f, QTableView *, QStandardItemModel *) {
        f->setStyleSheet(QStringLiteral("QTableView { font-weight: 900; letter-spacing: 3px; }"));
    });
    // The same texts in another order, then a hide and a show: nothing here is meant to alter a
    // width.
    QTest::newRow("rows sorted and hidden again") << Change([](QFrame *f, QTableView *t, QStandardItemModel *) {
        t->sortByColumn(2, Qt::DescendingOrder);
        f->hide();
        QApplication::processEvents();
        f->show();
    });
}

void CellSizeDelegateTest::widthsFollowChanges()
{
    QFETCH(Change, change);
    Page plain = makePage(false);
    Page remembering = makePage(true);
    QCOMPARE(widths(remembering.table), widths(plain.table));
    const QList<int> before = widths(plain.table);

    change(plain.frame, plain.table, plain.model);
    change(remembering.frame, remembering.table, remembering.model);
    QApplication::processEvents();

    QCOMPARE(widths(remembering.table), widths(plain.table));
    // Two pages that both stayed as they were would agree as well. Rows meant to alter a width
    // must therefore show it in the plain page; the two named here are not meant to.
    if (QByteArray(QTest::currentDataTag()) != "nothing"
        && QByteArray(QTest::currentDataTag()) != "rows sorted and hidden again")
        QVERIFY2(widths(plain.table) != before, "the change should have changed a width");
    delete plain.frame;
    delete remembering.frame;
}

using CellChange = std::function<void(QStandardItem *item)>;
Q_DECLARE_METATYPE(CellChange)

void CellSizeDelegateTest::cellMeasuredAgainWhenItChanges_data()
{
    QTest::addColumn<CellChange>("change");
    QTest::newRow("text") << CellChange([](QStandardItem *i) { i->setText(QStringLiteral("Much longer text")); });
    QTest::newRow("font") << CellChange([](QStandardItem *i) {
        QFont font;
        font.setPointSize(20);
        i->setFont(font);
    });
    QTest::newRow("check box") << CellChange([](QStandardItem *i) {
        i->setCheckable(true);
        i->setCheckState(Qt::Checked);
    });
}

// Asked directly with the same option, as a view asks in one measure.
void CellSizeDelegateTest::cellMeasuredAgainWhenItChanges()
{
    QFETCH(CellChange, change);
    QTableView table;
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Short")));
    table.setModel(&model);
    auto *remembering = new CellSizeDelegate(&table);
    QStyledItemDelegate plain;
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.widget = &table;
    const QModelIndex cell = model.index(0, 0);

    const QSize before = remembering->sizeHint(option, cell);
    QCOMPARE(before, plain.sizeHint(option, cell));
    QCOMPARE(remembering->sizeHint(option, cell), before);
    change(model.item(0, 0));
    // The plain delegate proves that the change alters the size, so an old size kept by the other
    // one would fail the next comparison.
    QVERIFY(plain.sizeHint(option, cell) != before);
    QCOMPARE(remembering->sizeHint(option, cell), plain.sizeHint(option, cell));
}

namespace {

// Counts the cells the style is asked to measure.
class CountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    // A styled item delegate asks the style for CT_ItemViewItem when it works out a size hint, so
    // these calls are the measures. They are passed on unchanged, and the sizes stay those of the
    // base style.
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

void CellSizeDelegateTest::cellsAlikeMeasuredOnce_data()
{
    QTest::addColumn<CellChange>("change");
    QTest::addColumn<int>("measures");
    QTest::newRow("same text") << CellChange([](QStandardItem *) {}) << 1;
    // As long as "B2B" and one letter apart, so a match by length would show up as a single
    // measure.
    QTest::newRow("other text") << CellChange([](QStandardItem *i) { i->setText(QStringLiteral("B2C")); }) << 2;
    QTest::newRow("same text, larger font") << CellChange([](QStandardItem *i) {
        QFont font;
        font.setPointSize(20);
        i->setFont(font);
    }) << 2;
    QTest::newRow("same text, check box") << CellChange([](QStandardItem *i) {
        i->setCheckable(true);
        i->setCheckState(Qt::Checked);
    }) << 2;
    QTest::newRow("same text, aligned right") << CellChange([](QStandardItem *i) {
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }) << 2;
}

// Two cells of a column, the second measured after the first: alike, they
// share one measure; any difference measures the second on its own, to the
// size a plain delegate gives it.
void CellSizeDelegateTest::cellsAlikeMeasuredOnce()
{
    QFETCH(CellChange, change);
    QFETCH(int, measures);
    QTableView table;
    auto *style = new CountingStyle;
    // setStyle leaves the style with the caller; as a child of the table it is freed with the
    // table.
    style->setParent(&table);
    table.setStyle(style);
    QStandardItemModel model(2, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("B2B")));
    model.setItem(1, 0, new QStandardItem(QStringLiteral("B2B")));
    // Done before anything is measured, so the delegate meets two cells that already differ and
    // sees no change happen.
    change(model.item(1, 0));
    table.setModel(&model);
    auto *remembering = new CellSizeDelegate(&table);
    QStyledItemDelegate plain;
    QStyleOptionViewItem option;
    option.initFrom(&table);
    // The delegate takes its style from the option's widget, which initFrom does not fill in;
    // without it the counting style would not be asked.
    option.widget = &table;
    const QModelIndex first = model.index(0, 0);
    const QModelIndex second = model.index(1, 0);

    style->measures = 0;
    const QSize firstSize = remembering->sizeHint(option, first);
    const QSize secondSize = remembering->sizeHint(option, second);
    // Compared before the plain delegate is asked, because its measures go through the same style
    // and would be counted too.
    QCOMPARE(style->measures, measures);
    QCOMPARE(firstSize, plain.sizeHint(option, first));
    QCOMPARE(secondSize, plain.sizeHint(option, second));
    // Each remembered now, whichever cell gave its measure.
    style->measures = 0;
    remembering->sizeHint(option, first);
    remembering->sizeHint(option, second);
    QCOMPARE(style->measures, 0);
}

QTEST_MAIN(CellSizeDelegateTest)
#include "tst_cellsizedelegate.moc"
