#include "bench.h"
#include "tenyearbook.h"

#include "books/documentprefixes.h"
#include "books/paymentmethods.h"
#include "core/schema.h"
#include "sales/gstsaleposting.h"
#include "sales/invoicelist.h"
#include "sales/invoiceregistermodel.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableView>

// The invoice register of 100,000 sales and the posting of a sale.
static BenchRegistrar invoiceListCase(QStringLiteral("invoice-list"), [] {
    BenchTable::pageRow(QStringLiteral("Invoice register"),
                        timePage([] { return new InvoiceList; }, clickButton("btnRefresh")),
                        timeSql(InvoiceRegisterModel::registerQuery()));

    InvoiceList page;
    page.resize(1400, 900);
    page.show();
    auto *view = page.findChild<QTableView *>(QStringLiteral("tableWidget"));
    BenchTable::row(QStringLiteral("Invoice register"),
                    QStringLiteral("scrolled to the end 50 times, each reading a page, repainted"), timeMs([view] {
                        for (int step = 0; step < 50; ++step) {
                            view->scrollToBottom();
                            QApplication::processEvents();
                            view->viewport()->repaint();
                        }
                    }));
});

static BenchRegistrar salePostingCase(QStringLiteral("sale-posting"), [] {
    // Enough stock for the sale.
    QSqlQuery(appDatabase()).exec(QStringLiteral("UPDATE product_master SET opening_stock = 500 WHERE id = 2"));
    GstSaleRequest request;
    request.invoiceNo = drawSalesDocumentNumber(kInvoicePrefix).number;
    request.customerId = 17;
    request.productId = 2;
    request.quantityText = QStringLiteral("3");
    request.rateText = QStringLiteral("120.50");
    request.invoiceDate = TenYearBook::lastDay();
    request.paymentMode = kPaymentCredit;
    request.slabText = QStringLiteral("GST 18%");
    request.businessType = TenYearBook::businessType();
    GstSaleResult result;
    const double ms = timeMs([&] { result = postGstSale(request); });
    BenchTable::row(QStringLiteral("GST sale"),
                    result.ok() ? QStringLiteral("post a one-line credit sale")
                                : QStringLiteral("post a sale FAILED: ") + result.text,
                    ms);
});
