/*
 * Fills the application database with 20,000 products, then times the product page's work on them.
 * The rows go in before the page is built, through one prepared insert in a single transaction,
 * which spares a commit per row. One stopwatch serves all the steps and is restarted before each
 * of them.
 */
#include "bench.h"

#include "core/schema.h"
#include "masters/productmaster.h"
#include "masters/producttables.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>

// A shop with 20,000 GST products: the list load, a search keystroke and a
// code proposal.
static BenchRegistrar productsCase(QStringLiteral("products"), [] {
    QSqlDatabase db = appDatabase();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS company_profile (id INTEGER PRIMARY KEY, "
                          "company_name TEXT, business_type TEXT)"));
    q.exec(QStringLiteral("INSERT OR REPLACE INTO company_profile (id, company_name, business_type) "
                          "VALUES (1, 'Bench Traders', 'Grocery / Retail')"));
    ensureGstProductTable();

    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO product_master (product_code, product_name, brand, category, sale_price, "
        "opening_stock, min_stock_alert, business_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < 20000; ++i) {
        insert.addBindValue(QStringLiteral("ITM-%1").arg(1001 + i));
        insert.addBindValue(QStringLiteral("Product %1").arg(i));
        insert.addBindValue(QStringLiteral("Brand %1").arg(i % 50));
        insert.addBindValue(QStringLiteral("Category %1").arg(i % 20));
        insert.addBindValue(10.0 + i % 500);
        // Runs from -5 to 34, so 11 products in every 40 (-5 to 5) are at or below the alert level
        // of 5 bound next.
        insert.addBindValue(double(i % 40 - 5));
        insert.addBindValue(5.0);
        // Every tenth product belongs to another trade than the company profile: 2,000 Hardware
        // rows against 18,000 Grocery / Retail.
        insert.addBindValue(i % 10 == 0 ? QStringLiteral("Hardware") : QStringLiteral("Grocery / Retail"));
        insert.exec();
    }
    db.commit();

    QElapsedTimer timer;
    timer.start();
    ProductMaster page;
    reportTiming(QStringLiteral("page built with 18,000 listed products"), timer.elapsed());

    auto *search = page.findChild<QLineEdit *>(QStringLiteral("txtSearchProduct"));
    timer.restart();
    // 1,111 names begin with this text (12, 120 to 129, 1200 to 1299, 12000 to 12999), and 111 of
    // them are Hardware.
    search->setText(QStringLiteral("Product 12"));
    reportTiming(QStringLiteral("search keystroke (list query and table fill)"), timer.elapsed());

    timer.restart();
    page.loadProductData();
    reportTiming(QStringLiteral("refresh with upkeep and cards"), timer.elapsed());

    timer.restart();
    const QString code = nextProductCode(kGstProductTable);
    reportTiming(QStringLiteral("next product code ") + code, timer.elapsed());
});
