#include "bench.h"
#include "tenyearbook.h"

#include "books/documentprefixes.h"
#include "books/paymentmethods.h"
#include "core/schema.h"
#include "sales/creditnote.h"
#include "sales/gstsaleposting.h"
#include "sales/invoicelist.h"
#include "sales/invoiceregistermodel.h"
#include "sales/newgstsaledialog.h"
#include "sales/newmemodialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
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

// The sales return page with every customer and product of the book to pick:
// the show, then the pickers' lists read when the user first reaches for them.
static BenchRegistrar creditNoteCase(QStringLiteral("credit-note"), [] {
    BenchTable::pageRow(QStringLiteral("Credit note"), timePage([] { return new CreditNote; }));
    CreditNote page;
    page.resize(1400, 900);
    page.show();
    QApplication::processEvents();
    const std::pair<const char *, QString> pickers[] = {{"cmbCustomerList", QStringLiteral("customer")},
                                                         {"cmbProduct", QStringLiteral("product")}};
    for (const auto &[name, what] : pickers) {
        auto *picker = page.findChild<QComboBox *>(QLatin1String(name));
        QWidget *target = picker->isEditable() ? static_cast<QWidget *>(picker->lineEdit()) : picker;
        const double ms = timeMs([target] {
            QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(target, &focus);
        });
        BenchTable::row(QStringLiteral("Credit note"),
                        QStringLiteral("%1 picker reached: its whole list read").arg(what), ms);
    }
});

// The new-sale dialogs of the sales entry pages, whose customer picker lists
// every customer of the book: built, first shown and closed.
static Q_NEVER_INLINE void openSaleDialog(const std::function<QDialog *()> &make)
{
    QDialog *dialog = make();
    dialog->show();
    QApplication::processEvents();
    dialog->close();
    delete dialog;
}

static BenchRegistrar saleDialogsCase(QStringLiteral("sale-dialogs"), [] {
    const QString type = TenYearBook::businessType();
    BenchTable::row(QStringLiteral("GST sales entry"), QStringLiteral("new sale dialog shown"), timeMs([type] {
                        openSaleDialog([type] {
                            return new NewGstSaleDialog(QStringLiteral("INV-X"), QStringLiteral("Shop"), type);
                        });
                    }));
    BenchTable::row(QStringLiteral("Non-GST sales entry"), QStringLiteral("new memo dialog shown"), timeMs([type] {
                        openSaleDialog([type] {
                            return new NewMemoDialog(QStringLiteral("MEMO-X"), QStringLiteral("Shop"), type);
                        });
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
