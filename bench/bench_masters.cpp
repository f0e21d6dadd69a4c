#include "bench.h"

#include "books/companyprofilestore.h"
#include "masters/businesscatalog.h"
#include "masters/customerpage.h"
#include "masters/nongstproductmaster.h"
#include "masters/productmaster.h"
#include "masters/producttables.h"
#include "masters/suppliers.h"

#include <QLineEdit>

// The party and product registers on the ten-year book.
static BenchRegistrar mastersCase(QStringLiteral("masters"), [] {
    BenchTable::pageRow(QStringLiteral("Customers"),
                        timePage([] { return new CustomerPage; }, clickButton("btnRefreshCustomers")),
                        timeSql(customerListQuery()));
    BenchTable::pageRow(QStringLiteral("Suppliers"),
                        timePage([] { return new Suppliers; }, clickButton("btnRefreshSuppliers")),
                        timeSql(supplierListQuery()));

    const QString type = currentBusinessType();
    QString gstSql;
    const PageTimes gst = timePage(
        [&gstSql] {
            auto *page = new ProductMaster;
            gstSql = page->listQuery();
            return page;
        },
        clickButton("btnRefreshList"));
    BenchTable::pageRow(QStringLiteral("GST products"), gst, timeSql(gstSql, {type}));

    QString nonGstSql;
    const PageTimes nonGst = timePage(
        [&nonGstSql] {
            auto *page = new NonGstProductMaster;
            nonGstSql = page->listQuery();
            return page;
        },
        clickButton("btnRefreshList"));
    BenchTable::pageRow(QStringLiteral("Non-GST products"), nonGst, timeSql(nonGstSql, {type}));

    ProductMaster page;
    page.show();
    auto *search = page.findChild<QLineEdit *>(QStringLiteral("txtSearchProduct"));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("search keystroke"),
                    timeMs([search] { search->setText(QStringLiteral("Item 12")); }));
    BenchTable::row(QStringLiteral("GST products"), QStringLiteral("next product code"),
                    timeMs([] { nextProductCode(kGstProductTable); }));

    // After the rows above, so that their first shows still count the
    // process's first window and sheet.
    RunningProgram program;
    const QString firstVisit = QStringLiteral("first show in the running program");
    BenchTable::row(QStringLiteral("Customers"), firstVisit, program.visit(program.page<CustomerPage>()),
                    timeSql(customerListQuery()));
    BenchTable::row(QStringLiteral("Suppliers"), firstVisit, program.visit(program.page<Suppliers>()),
                    timeSql(supplierListQuery()));
    BenchTable::row(QStringLiteral("GST products"), firstVisit, program.visit(program.page<ProductMaster>()),
                    timeSql(gstSql, {type}));
    BenchTable::row(QStringLiteral("Non-GST products"), firstVisit,
                    program.visit(program.page<NonGstProductMaster>()), timeSql(nonGstSql, {type}));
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
