/*
 * Registers three bench cases through static BenchRegistrar objects, each pairing a name with a
 * lambda that does the work. The first sets the time of each register page beside its list query
 * run alone, then times single actions on the GST products page and first visits in a
 * RunningProgram. The second seeds one catalog twice, and the third sorts the customer and
 * supplier views and prints checksum lines. Many rows start from the state the row above left, so
 * moving one changes what the next measures.
 */
#include "bench.h"

#include "books/companyprofilestore.h"
#include "masters/businesscatalog.h"
#include "masters/customerpage.h"
#include "masters/nongstproductmaster.h"
#include "masters/partylistmodel.h"
#include "masters/productlistmodel.h"
#include "masters/productmaster.h"
#include "masters/producttables.h"
#include "masters/suppliers.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <cstdio>

// The party and product registers on the ten-year book.
static BenchRegistrar mastersCase(QStringLiteral("masters"), [] {
    // Bound to both party queries, so customers and suppliers must go on taking the same single
    // value, the page's row count.
    const QVariantList firstPartyPage = {PartyListModel::kPageRows};
    BenchTable::pageRow(QStringLiteral("Customers"),
                        timePage([] { return new CustomerPage; }, clickButton("btnRefreshCustomers")),
                        timeSql(customerListQuery(), firstPartyPage));
    BenchTable::pageRow(QStringLiteral("Suppliers"),
                        timePage([] { return new Suppliers; }, clickButton("btnRefreshSuppliers")),
                        timeSql(supplierListQuery(), firstPartyPage));

    const QString type = currentBusinessType();
    // Shared by both product queries; the values go in by position, so their order has to match
    // the placeholders in the text from listQuery().
    const QVariantList firstPage = {type, ProductListModel::kPageRows, 0};
    QString gstSql;
    // The query text comes from the page itself and fills gstSql while timePage runs. The result
    // is kept in a local first because C++ leaves the order of arguments open: with both calls
    // inside pageRow, timeSql could run while gstSql is still empty.
    const PageTimes gst = timePage(
        [&gstSql] {
            auto *page = new ProductMaster;
            gstSql = page->listQuery();
            return page;
        },
        clickButton("btnRefreshList"));
    BenchTable::pageRow(QStringLiteral("GST products"), gst, timeSql(gstSql, firstPage));

    QString nonGstSql;
    const PageTimes nonGst = timePage(
        [&nonGstSql] {
            auto *page = new NonGstProductMaster;
            nonGstSql = page->listQuery();
            return page;
        },
        clickButton("btnRefreshList"));
    BenchTable::pageRow(QStringLiteral("Non-GST products"), nonGst, timeSql(nonGstSql, firstPage));

    ProductMaster page;
    page.show();
    auto *search = page.findChild<QLineEdit *>(QStringLiteral("txtSearchProduct"));
    // setText puts in the whole text at once, so the search field reports one change, not one for
    // each letter.
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("search keystroke"),
                    timeMs([search] { search->setText(QStringLiteral("Item 12")); }));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("next product code"),
                    timeMs([] { nextProductCode(kGstProductTable); }));
    // Lifts the filter so that the sorts and scrolls below work on the full list, not on the
    // matches for "Item 12".
    search->clear();
    auto *list = page.findChild<QTableView *>(QStringLiteral("tableProduct"));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("sorted by product name"),
                    timeMs([list] { list->sortByColumn(2, Qt::AscendingOrder); }));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("then by sell rate, largest first"),
                    timeMs([list] { list->sortByColumn(9, Qt::DescendingOrder); }));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("scrolled to the end 20 times"),
                    timeMs([list] {
                        // The maximum is read afresh on each pass, because it grows when a view
                        // loads more rows at its end. A value read once before the loop would stop
                        // at the first end reached.
                        for (int i = 0; i < 20; ++i)
                            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
                    }));
    list->sortByColumn(0, Qt::DescendingOrder);

    // After the rows above, so that their first shows still count the
    // process's first window and sheet.
    RunningProgram program;
    // The queries are timed again beside each visit. gstSql and nonGstSql still hold the texts
    // taken above, so these rows must stay after the two product page timings.
    const QString firstVisit = QStringLiteral("first show in the running program");
    BenchTable::row(QStringLiteral("Customers"), firstVisit, program.visit(program.page<CustomerPage>()),
                    timeSql(customerListQuery(), firstPartyPage));
    BenchTable::row(QStringLiteral("Suppliers"), firstVisit, program.visit(program.page<Suppliers>()),
                    timeSql(supplierListQuery(), firstPartyPage));
    BenchTable::row(QStringLiteral("GST products"), firstVisit, program.visit(program.page<ProductMaster>()),
                    timeSql(gstSql, firstPage));
    BenchTable::row(QStringLiteral("Non-GST products"), firstVisit,
                    program.visit(program.page<NonGstProductMaster>()), timeSql(nonGstSql, firstPage));
});

// Both rows make the same call and differ only by order: the second finds what the first has put
// in, so swapping them would make both labels wrong.
static BenchRegistrar catalogSeedCase(
    QStringLiteral("catalog-seed"),
    [] {
        BenchTable::row(QStringLiteral("Built-in catalog"), QStringLiteral("first seeding (largest catalog)"),
                        timeMs([] { seedBusinessCatalog(QStringLiteral("Fertilizer & Agro")); }));
        BenchTable::row(QStringLiteral("Built-in catalog"), QStringLiteral("seeding again (nothing missing)"),
                        timeMs([] { seedBusinessCatalog(QStringLiteral("Fertilizer & Agro")); }));
    },
    true);

// The customer and supplier registers sorted by a column from their first
// page and refreshed so sorted, timed; then the order after a header click,
// for every column and direction, from the list as first read (by id either
// way), from sorts by name and by balance, and from sorts read again
// (refreshed, searched, shown again): one line each with the ids' order and
// the first rows' cells as checksums, to compare builds.
static BenchRegistrar partySortOrdersCase(QStringLiteral("party-sort-orders"), [] {
    CustomerPage customers;
    Suppliers suppliers;
    // The casts give both pointers one type, which the braced list needs before the loop can run
    // over it.
    for (QWidget *page : {static_cast<QWidget *>(&customers), static_cast<QWidget *>(&suppliers)}) {
        const bool isCustomers = page == &customers;
        const QString register_ = isCustomers ? QStringLiteral("Customers") : QStringLiteral("Suppliers");
        // A fixed size keeps the number of visible rows alike between runs, and processEvents gets
        // the first layout and paint done before anything is timed.
        page->resize(1180, 820);
        page->show();
        QApplication::processEvents();
        auto *view = page->findChild<QTableView *>(isCustomers ? QStringLiteral("tableCustomers")
                                                               : QStringLiteral("tableSuppliers"));
        auto *refresh = page->findChild<QPushButton *>(isCustomers ? QStringLiteral("btnRefreshCustomers")
                                                                   : QStringLiteral("btnRefreshSuppliers"));
        QAbstractItemModel *model = view->model();
        // The balance is taken as the last column, so the sorts below follow it if columns are
        // added before it.
        const int balance = model->columnCount() - 1;
        BenchTable::row(register_, QStringLiteral("sorted by name from the first page"),
                        timeMs([view] { view->sortByColumn(1, Qt::AscendingOrder); }));
        BenchTable::row(register_, QStringLiteral("then by balance, largest first"),
                        timeMs([view, balance] { view->sortByColumn(balance, Qt::DescendingOrder); }));
        BenchTable::row(register_, QStringLiteral("refreshed while sorted by balance"),
                        timeMs([refresh] { refresh->click(); }));
        // A start read again while sorted by its column: refreshed, searched
        // for "1" or shown again after a hide.
        struct Start
        {
            int column;
            Qt::SortOrder order;
            char readAgain; // 0, 'r', 's' or 'v'
        };
        // Eight starts, each tried with every column in both directions, give sixteen printed
        // lines a column for each register.
        const QList<Start> starts = {{0, Qt::DescendingOrder, 0},     {0, Qt::AscendingOrder, 0},
                                     {1, Qt::AscendingOrder, 0},      {balance, Qt::DescendingOrder, 0},
                                     {1, Qt::AscendingOrder, 'r'},    {balance, Qt::DescendingOrder, 'v'},
                                     {2, Qt::DescendingOrder, 's'},   {balance - 2, Qt::AscendingOrder, 'r'}};
        auto *search = page->findChild<QLineEdit *>(isCustomers ? QStringLiteral("txtSearchCustomer")
                                                                : QStringLiteral("txtSearchSupplier"));
        for (const Start &start : starts) {
            for (int column = 0; column < model->columnCount(); ++column) {
                for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                    // Every combination begins from an id order read again by the refresh, so
                    // nothing carries over from the one before. For a start on column 0 this
                    // already is the start order; the others get theirs from the header below.
                    view->sortByColumn(0, start.column == 0 ? start.order : Qt::DescendingOrder);
                    refresh->click();
                    if (start.column != 0)
                        view->horizontalHeader()->setSortIndicator(start.column, start.order);
                    if (start.readAgain == 'r') {
                        refresh->click();
                    } else if (start.readAgain == 's') {
                        // The filter stays on through the sort and the digest, and is cleared only
                        // after the line is printed, so the next combination begins unfiltered.
                        search->setText(QStringLiteral("1"));
                    } else if (start.readAgain == 'v') {
                        page->hide();
                        page->show();
                    }
                    // Moves the sort through the header's indicator, as a click does. When column
                    // and order equal the start's, the indicator does not change and the line
                    // shows the start order itself.
                    view->horizontalHeader()->setSortIndicator(column, order);
                    const ListDigest digest = readListDigest(model, 300);
                    // A start on column 1 ascending, refreshed, then sorted by column 2
                    // descending, prints "from 1ar by 2d"; without a second read the letter is
                    // left out, as in "from 0d by 2d".
                    std::printf("order %s from %d%c%s by %d%c rows %d ids %s cells %s\n", qPrintable(register_),
                                start.column, start.order == Qt::AscendingOrder ? 'a' : 'd',
                                start.readAgain ? QByteArray(1, start.readAgain).constData() : "", column,
                                order == Qt::AscendingOrder ? 'a' : 'd', digest.rows, digest.ids.constData(),
                                digest.cells.constData());
                    if (start.readAgain == 's')
                        search->clear();
                }
            }
        }
        page->hide();
    }
    std::fflush(stdout);
});
