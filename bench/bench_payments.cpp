#include "bench.h"
#include "tenyearbook.h"

#include "core/prompts.h"
#include "payments/paymentlogbook.h"
#include "payments/paymentrecord.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Closes every box with OK, as a person would after a posting.
class OkPrompts : public Prompts::Handler
{
public:
    int answer(const Prompts::Request &) override { return QMessageBox::Ok; }
    QString answerPath(const Prompts::Request &) override { return QString(); }
};

} // namespace

// The receipts and payments page on 28,000 logbook rows: show, Refresh, and a
// customer receipt posted through the page with the reload that follows.
static BenchRegistrar paymentRecordCase(QStringLiteral("receipts-payments"), [] {
    const double sql = timeMs([] {
        QList<LogbookRow> rows;
        QString error;
        loadPaymentLogbook(&rows, &error);
        loadLogbookSummary();
    });
    BenchTable::pageRow(QStringLiteral("Receipts & payments"),
                        timePage([] { return new PaymentRecord; }, clickButton("btnRefresh")), sql);

    OkPrompts prompts;
    Prompts::setHandler(&prompts);
    {
        PaymentRecord page;
        page.show();
        page.findChild<QComboBox *>(QStringLiteral("cmbPaymentType"))->setCurrentIndex(1);
        QComboBox *parties = page.findChild<QComboBox *>(QStringLiteral("cmbPartyOrExpense"));
        // The first customer with a due, so the receipt is accepted.
        for (int i = 0; i < parties->count(); ++i) {
            if (parties->itemText(i).contains(QStringLiteral("(Due:"))) {
                parties->setCurrentIndex(i);
                break;
            }
        }
        page.findChild<QLineEdit *>(QStringLiteral("txtAmount"))->setText(QStringLiteral("1.00"));
        const QAbstractItemModel *logbook = page.findChild<QTableView *>(QStringLiteral("tablePayments"))->model();
        const int before = logbook->rowCount();
        const double ms = timeMs([&] { page.findChild<QPushButton *>(QStringLiteral("btnSavePayment"))->click(); });
        BenchTable::row(QStringLiteral("Receipts & payments"),
                        logbook->rowCount() == before + 1 ? QStringLiteral("post a receipt and reload")
                                                          : QStringLiteral("post a receipt FAILED"),
                        ms);
    }
    Prompts::setHandler(nullptr);
});
