#include "bench.h"

#include "core/clock.h"
#include "core/schema.h"
#include "gst/gstcomputation.h"
#include "books/financialyear.h"
#include "gst/gstr1report.h"
#include "gst/gstaudit.h"
#include "gst/gstcompliance.h"
#include "gst/gstr3bcomputation.h"
#include "gst/gstreports.h"
#include "gst/gstr3bsearch.h"
#include "gst/gstsalesregister.h"
#include "gst/gstsalesreport.h"
#include "gst/nongstsalesregister.h"
#include "gst/nongstsalesreport.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

// GSTR-1 of the book's last month: the page's first show (which generates),
// Generate again, and the computation alone.
static BenchRegistrar gstr1Case(QStringLiteral("gstr1"), [] {
    const QDate today = Clock::today();
    const GstPeriod month = GstPeriod::month(today.year(), today.month());
    BenchTable::pageRow(QStringLiteral("GSTR-1"),
                        timePage([] { return new GSTR1Report; }, clickButton("btnGenerate")),
                        timeMs([&] { computeGstSales(month, gstr1Options()); }));

    // The same month when its lines were stored before the tax columns, so
    // every GST line takes its product's rate (read once for the run).
    QSqlQuery(appDatabase())
        .exec(QStringLiteral("UPDATE invoice_items_history SET taxable_amount = 0, gst_amount = 0, "
                             "gst_rate = 0 WHERE invoice_no IN (SELECT invoice_no FROM "
                             "sales_ledgers WHERE date LIKE '%1%')")
                  .arg(month.from));
    GstComputation result;
    const double ms = timeMs([&] { result = computeGstSales(month, gstr1Options()); });
    BenchTable::row(QStringLiteral("GSTR-1"),
                    QStringLiteral("%1 rows, lines without tax figures (product rates read)")
                        .arg(result.totals.count),
                    ms);
});

// GSTR-3B of the book's last month: the page (which computes on every show
// and on "Audit Tax"), the computation with the purchase credit, the credit
// alone and the document with its recount.
static BenchRegistrar gstr3bCase(QStringLiteral("gstr3b"), [] {
    const QDate today = Clock::today();
    BenchTable::pageRow(QStringLiteral("GSTR-3B"),
                        timePage([] { return new Gstr3bSearch; }, clickButton("btnAuditTax")),
                        timeMs([&] { computeGstr3b(today.month(), today.year()); }));
    BenchTable::row(QStringLiteral("GSTR-3B"), QStringLiteral("input tax credit alone"),
                    timeMs([&] { monthInputTaxCredit(today.year(), today.month()); }));
    Gstr3bSearch page;
    page.show();
    BenchTable::row(QStringLiteral("GSTR-3B"), QStringLiteral("document with its recount"),
                    timeMs([&] { page.buildReportHtml(); }));
});

// The audit statement and the compliance dashboard of the book's last
// month: each computes on every show (not when built).
static BenchRegistrar gstAuditCase(QStringLiteral("gstaudit"), [] {
    const QDate today = Clock::today();
    BenchTable::pageRow(QStringLiteral("GST audit"),
                        timePage([] { return new GstReports; }, clickButton("btnAudit")),
                        timeMs([&] { computeGstAudit(today.year(), today.month()); }));
    BenchTable::pageRow(QStringLiteral("GST compliance"),
                        // Recalculate ends on a box; a later visit recomputes the same way.
                        timePage([] { return new gstcompliance; }),
                        timeMs([&] {
                            computeGstSales(GstPeriod::month(today.year(), today.month()),
                                            complianceOptions());
                        }));
});

namespace {

// The register's page over the whole financial year of the book's last day:
// the dates set and Refresh clicked, rows and the time.
template<typename Page>
void timeFinancialYear(const QString &name, const QString &countLabel)
{
    const QDate today = Clock::today();
    Page page;
    page.resize(1400, 900);
    page.show();
    QApplication::processEvents();
    page.template findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(financialYearStart(today));
    auto *refresh = page.template findChild<QPushButton *>(QStringLiteral("btnFetchReport"));
    const double ms = timeMs([refresh] { refresh->click(); });
    const auto *count = page.template findChild<QLabel *>(countLabel);
    BenchTable::row(name,
                    QStringLiteral("financial year %1 (%2 rows): Refresh")
                        .arg(QString::number(financialYearOf(today)), count ? count->text() : QStringLiteral("?")),
                    ms);
}

} // namespace

// The GST sales register: this month at first show, Refresh and a later
// visit (which keeps its rows), then the whole financial year; the
// computation alone for the month.
static BenchRegistrar gstSalesRegisterCase(QStringLiteral("gst-sales-register"), [] {
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    BenchTable::pageRow(QStringLiteral("GST sales register"),
                        timePage([] { return new GstSalesReport; }, clickButton("btnFetchReport")),
                        timeMs([&] { loadGstSalesRegister(first, today, -1); }));
    timeFinancialYear<GstSalesReport>(QStringLiteral("GST sales register"),
                                      QStringLiteral("lblInvoiceCount"));
});

// The non-GST register: this month (every show reloads), then the whole
// financial year; the register statement alone for the month.
static BenchRegistrar nonGstSalesRegisterCase(QStringLiteral("nongst-sales-register"), [] {
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    BenchTable::pageRow(QStringLiteral("Non-GST sales register"),
                        timePage([] { return new NonGstSalesReport; }, clickButton("btnFetchReport")),
                        timeMs([&] { loadNonGstSalesRegister(first, today, -1); }));
    timeFinancialYear<NonGstSalesReport>(QStringLiteral("Non-GST sales register"),
                                         QStringLiteral("metricValueBlue"));
});
