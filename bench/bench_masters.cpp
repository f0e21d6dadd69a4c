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

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

// The party and product registers on the ten-year book.
static BenchRegistrar mastersCase(QStringLiteral("masters"), [] {
    const QVariantList firstPartyPage = {PartyListModel::kPageRows};
    BenchTable::pageRow(QStringLiteral("Customers"),
                        timePage([] { return new CustomerPage; }, clickButton("btnRefreshCustomers")),
                        timeSql(customerListQuery(), firstPartyPage));
    BenchTable::pageRow(QStringLiteral("Suppliers"),
                        timePage([] { return new Suppliers; }, clickButton("btnRefreshSuppliers")),
                        timeSql(supplierListQuery(), firstPartyPage));

    const QString type = currentBusinessType();
    const QVariantList firstPage = {type, ProductListModel::kPageRows, 0};
    QString gstSql;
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
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("search keystroke"),
                    timeMs([search] { search->setText(QStringLiteral("Item 12")); }));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("next product code"),
                    timeMs([] { nextProductCode(kGstProductTable); }));
    search->clear();
    auto *list = page.findChild<QTableView *>(QStringLiteral("tableProduct"));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("sorted by product name"),
                    timeMs([list] { list->sortByColumn(2, Qt::AscendingOrder); }));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("then by sell rate, largest first"),
                    timeMs([list] { list->sortByColumn(9, Qt::DescendingOrder); }));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("scrolled to the end 20 times"),
                    timeMs([list] {
                        for (int i = 0; i < 20; ++i)
                            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
                    }));
    list->sortByColumn(0, Qt::DescendingOrder);

    // After the rows above, so that their first shows still count the
    // process's first window and sheet.
    RunningProgram program;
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

static BenchRegistrar catalogSeedCase(
    QStringLiteral("catalog-seed"),
    [] {
        BenchTable::row(QStringLiteral("Built-in catalog"), QStringLiteral("first seeding (largest catalog)"),
                        timeMs([] { seedBusinessCatalog(QStringLiteral("Fertilizer & Agro")); }));
        BenchTable::row(QStringLiteral("Built-in catalog"), QStringLiteral("seeding again (nothing missing)"),
                        timeMs([] { seedBusinessCatalog(QStringLiteral("Fertilizer & Agro")); }));
    },
    true);
