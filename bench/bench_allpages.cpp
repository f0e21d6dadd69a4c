#include "bench.h"
#include "tenyearbook.h"

#include "app/pageregistry.h"
#include "app/startup.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "customers/communicationcenter.h"
#include "customers/customerreport.h"
#include "payments/partyledgerstatement.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QMetaObject>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

// Lets a callgrind run write out each page's visit on its own; without
// valgrind's header the marks do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

#include <cstdio>
#include <malloc.h>

namespace {

// The heap the program holds, in MB: what its pages keep, apart from freed
// memory the allocator has not handed back to the system.
double heapInUseMb()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

QString pageName(QWidget *page)
{
    for (const PageRow &row : pageRegistry()) {
        if (row.pageClass == page->metaObject())
            return row.text.isEmpty() ? QString::fromLatin1(page->metaObject()->className()) : row.text.trimmed();
    }
    return QString::fromLatin1(page->metaObject()->className());
}

// The customer holding a fifth of the book, ten years of it, on the three
// pages that list one customer's whole history; false on any other page.
bool showStressCustomer(QWidget *page)
{
    const QDate from = TenYearBook::firstDay();
    const QDate to = TenYearBook::lastDay();
    if (auto *report = qobject_cast<CustomerReport *>(page)) {
        report->findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(from);
        report->findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(to);
        report->selectCustomerById(1);
    } else if (auto *centre = qobject_cast<CommunicationCenter *>(page)) {
        auto *table = centre->findChild<QTableView *>(QStringLiteral("customerTable"));
        for (int row = 0; table && row < table->model()->rowCount(); ++row) {
            if (table->model()->index(row, 0).data().toString() == QLatin1String("1")) {
                table->selectRow(row);
                break;
            }
        }
    } else if (auto *ledger = qobject_cast<PartyLedgerStatement *>(page)) {
        auto *combo = ledger->findChild<QComboBox *>(QStringLiteral("cmbParty"));
        combo->setCurrentIndex(combo->findData(QStringLiteral("cust_1")));
        ledger->findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(from);
        ledger->findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(to);
        ledger->findChild<QPushButton *>(QStringLiteral("btnFetchLedger"))->click();
    } else {
        return false;
    }
    return true;
}

} // namespace

// Every page of the running program visited in three rounds, on the book
// with a customer holding a fifth of it (moved there before the program
// starts, as another program would; start-up's indexes are made on the
// moved rows: its own row), that customer shown on the customer
// report, the communication centre and the party ledger in each round and
// those three pages then left on their own (so the next page's visit is only
// its show); the resident memory after each round (and after each page, with
// the heap the pages hold, on the error stream, with ORVIQ_BENCH_PAGE_MEMORY=1).
static BenchRegistrar allPagesCase(QStringLiteral("all-pages"), [] {
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("UPDATE sales_ledgers SET customer_id = 1 WHERE id % 5 = 1"));
    q.exec(QStringLiteral("UPDATE payment_records SET customer_id = 1 WHERE customer_id IS NOT NULL AND id % 5 = 1"));
    BenchTable::row(QStringLiteral("All pages"), QStringLiteral("start-up's indexes after the move"),
                    timeMs([] { createCoreIndexes(appDatabase()); }));
    LookingRound prompts;
    Prompts::setHandler(&prompts);
    BenchTable::memoryRow(QStringLiteral("All pages"), QStringLiteral("resident memory before the window"),
                          residentMb());
    {
        RunningProgram program;
        BenchTable::memoryRow(QStringLiteral("All pages"), QStringLiteral("resident memory, window on screen"),
                              residentMb());
        const QList<QWidget *> pages = program.pages();
        QVector<PageTimes> times(pages.size());
        QVector<PageTimes> leaving(pages.size());
        const bool perPage = qEnvironmentVariableIntValue("ORVIQ_BENCH_PAGE_MEMORY") == 1;
        for (int round = 1; round <= 3; ++round) {
            for (int i = 0; i < pages.size(); ++i) {
                const double ms = program.visit(pages.at(i));
                if (round == 1)
                    times[i].firstShow = ms;
                else if (round == 2)
                    times[i].laterVisit = ms;
                const double before = residentMb();
                const double heapBefore = heapInUseMb();
                const bool busy = showStressCustomer(pages.at(i));
                if (perPage)
                    fprintf(stderr,
                            "round %d %s: %.1f MB after the visit, %.1f MB with the busy customer "
                            "(heap in use %.1f / %.1f MB)\n",
                            round, qPrintable(pageName(pages.at(i))), before, residentMb(), heapBefore,
                            heapInUseMb());
                // A page holding the busy customer's history lets it go when
                // left: timed on its own row, not in the next page's visit.
                if (busy) {
                    const double left = program.leave(pages.at(i));
                    if (round == 1)
                        leaving[i].firstShow = left;
                    else if (round == 2)
                        leaving[i].laterVisit = left;
                }
            }
            BenchTable::memoryRow(QStringLiteral("All pages"),
                                  QStringLiteral("resident memory after round %1").arg(round), residentMb());
        }
        // First show in the running program and the second round's visit.
        for (int i = 0; i < pages.size(); ++i)
            BenchTable::pageRow(pageName(pages.at(i)), times.at(i));
        for (int i = 0; i < pages.size(); ++i) {
            if (leaving.at(i).firstShow >= 0)
                BenchTable::pageRow(pageName(pages.at(i)), QStringLiteral("left, busy customer shown"),
                                    leaving.at(i));
        }
    }
    Prompts::setHandler(nullptr);
});

// The entry pages' first show and later visit in the running program, one
// page after another in sidebar-registry order, the other pages unvisited.
// ORVIQ_BENCH_PAGES=name,name limits it to pages whose sidebar text holds one
// of the names. Under callgrind each visit is written out on its own.
static BenchRegistrar entryPagesCase(QStringLiteral("entry-pages"), [] {
    LookingRound prompts;
    Prompts::setHandler(&prompts);
    QStringList wanted = qEnvironmentVariable("ORVIQ_BENCH_PAGES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        wanted = {QStringLiteral("Sales Entry"), QStringLiteral("Expenditures"), QStringLiteral("Company Profile"),
                  QStringLiteral("Print / View Invoices"), QStringLiteral("Customer Sales Report"),
                  QStringLiteral("Purchase Bill Entry")};
    {
        RunningProgram program;
        QList<QWidget *> pages;
        for (QWidget *page : program.pages()) {
            const QString name = pageName(page);
            for (const QString &w : wanted) {
                if (name.contains(w)) {
                    pages.append(page);
                    break;
                }
            }
        }
        QVector<PageTimes> times(pages.size());
        for (int round = 1; round <= 2; ++round) {
            for (int i = 0; i < pages.size(); ++i) {
                CALLGRIND_ZERO_STATS;
                const double ms = program.visit(pages.at(i));
                const QByteArray dump = QStringLiteral("round %1 %2").arg(round).arg(pageName(pages.at(i))).toUtf8();
                CALLGRIND_DUMP_STATS_AT(dump.constData());
                (round == 1 ? times[i].firstShow : times[i].laterVisit) = ms;
            }
        }
        for (int i = 0; i < pages.size(); ++i)
            BenchTable::pageRow(pageName(pages.at(i)), times.at(i));
    }
    Prompts::setHandler(nullptr);
});
