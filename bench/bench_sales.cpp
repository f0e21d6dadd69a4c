/*
 * Times the sales side of the program: scrolling the invoice register, reaching for the pickers of
 * the sales return page, opening the new-sale dialogs and posting a GST sale. The posting case
 * runs the same sale twice over, first with the book's triggers in place and then with them
 * dropped, and reports the ratio of the two medians. It changes the application database as it
 * goes, adding sales, setting a product's stock and removing triggers, so its steps must keep
 * their order.
 */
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

#include <algorithm>
#include <vector>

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
                            // Each step goes to the end of the rows the view has at that moment.
                            // Handling the events lets rows that were added reach the view, and
                            // repaint draws at once where update would only queue a paint, so the
                            // drawing is part of the measured time.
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
        // In an editable combo box the line edit inside takes the focus, so the event has to go
        // there; otherwise it goes to the box itself. The cast gives both branches the common type
        // QWidget.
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
    // show returns at once, where exec would wait for a user to close the dialog. The events
    // handled next include the first paint, and the dialog made by the callback is deleted here,
    // so the callback must return one created with new.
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

// The median of several postings of the same sale, each under a number of
// its own, so that one slow write does not stand for all.
static double medianPosting(GstSaleRequest request, GstSaleResult *result)
{
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        // The number is drawn outside the timed call, so only the posting counts. The request is a
        // copy, and the caller's own keeps no number from here.
        request.invoiceNo = drawSalesDocumentNumber(kInvoicePrefix).number;
        times.push_back(timeMs([&] { *result = postGstSale(request); }));
        // The first failure ends the series with -1, which no real time can be, and leaves its
        // text in the result for the caller's row.
        if (!result->ok())
            return -1;
    }
    std::sort(times.begin(), times.end());
    // With seven times the index is 3, the fourth smallest: 4, 5, 5, 6, 7, 9 and 30 ms give 6, and
    // the slow 30 has no weight.
    return times[times.size() / 2];
}

static BenchRegistrar salePostingCase(QStringLiteral("sale-posting"), [] {
    // Enough stock for the sales.
    QSqlQuery(appDatabase()).exec(QStringLiteral("UPDATE product_master SET opening_stock = 500 WHERE id = 2"));
    // One sale is 3 units at 120.50, or 361.50 by quantity and rate. Both series together make 14
    // sales and take 42 units, well within the 500 set above.
    GstSaleRequest request;
    request.customerId = 17;
    request.productId = 2;
    request.quantityText = QStringLiteral("3");
    request.rateText = QStringLiteral("120.50");
    request.invoiceDate = TenYearBook::lastDay();
    request.paymentMode = kPaymentCredit;
    request.slabText = QStringLiteral("GST 18%");
    request.businessType = TenYearBook::businessType();
    GstSaleResult result;
    const double ms = medianPosting(request, &result);
    BenchTable::row(QStringLiteral("GST sale"),
                    result.ok() ? QStringLiteral("post a one-line credit sale (median of 7)")
                                : QStringLiteral("post a sale FAILED: ") + result.text,
                    ms);
    // The same sales on the book with nothing kept beside its rows.
    QSqlQuery q(appDatabase());
    // The names are collected before the first drop because the same query object runs the drops,
    // and a new exec discards the result being read.
    QStringList triggers;
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
    while (q.next())
        triggers << q.value(0).toString();
    for (const QString &trigger : std::as_const(triggers))
        q.exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger));
    // Must come after the first series: the triggers are not put back here, so nothing later in
    // this case could be timed with them.
    const double bare = medianPosting(request, &result);
    BenchTable::row(QStringLiteral("GST sale"),
                    result.ok() ? QStringLiteral("the same sale, nothing kept beside the rows (median of 7)")
                                : QStringLiteral("post a sale FAILED: ") + result.text,
                    bare);
    // The ratio needs both medians; if either series failed, its -1 makes the value -1 too.
    // Medians of 6 and 4 ms would give 1.5 times.
    BenchTable::valueRow(QStringLiteral("GST sale"), QStringLiteral("its cost kept over nothing kept"),
                         bare > 0 && ms > 0 ? ms / bare : -1, QStringLiteral("times"));
});
