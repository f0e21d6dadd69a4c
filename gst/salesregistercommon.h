#ifndef SALESREGISTERCOMMON_H
#define SALESREGISTERCOMMON_H

#include "core/printing.h"
#include "documents/reportoutput.h"
#include "gst/registerfilter.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QDate;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;
struct SectionCardSpec;

// What the GST and non-GST sales registers build alike; each page keeps its
// own texts and looks.

// The page header (badge "reportBadge", margins 20/14/20/14), added to the page.
void addSalesRegisterHeader(QWidget *content, QVBoxLayout *pageLayout, const QString &title,
                            const QString &subtitle, const QString &badgeText);

// The card "filterCard" titled "Report Filters" with the page's subtitle,
// margins 20/14/20/16, and the filter row inside it, added to the page.
RegisterFilter addSalesRegisterFilterCard(QWidget *content, QVBoxLayout *pageLayout, const QString &subtitle,
                                          const RegisterFilterLook &look);

// The card "tableCard" (margins 18/14/18/14) from the page's titles, its
// word-wrapped subtitle and the register table "tableReport".
struct SalesRegisterTableCard
{
    QFrame *card = nullptr;
    QLabel *subtitle = nullptr;
    QTableWidget *table = nullptr;
};
SalesRegisterTableCard buildSalesRegisterTableCard(QWidget *content, SectionCardSpec cardLook);

// The card "summaryCard" with its row of metric cards (16/14/16/14, 12 apart).
QFrame *buildSummaryStrip(QWidget *content, QHBoxLayout **row);

// A metric card: its caption above the value label, which it adopts.
QFrame *registerMetricCard(const QString &objectName, const QString &captionName,
                           const QString &caption, QLabel *value, QWidget *parent);

// The read-only register table: the headers, the given columns stretched and
// the others sized on the first rows only, whole rows picked one at a time.
void setupRegisterTable(QTableWidget *table, const QStringList &headers,
                        const QList<int> &stretchColumns);

// "Report Actions" (under the page's label name), then Print, Export PDF and
// Export Excel ("btnPrint", "btnPdf", "btnExcel") at the end of the row.
struct ReportActionButtons
{
    QPushButton *print = nullptr;
    QPushButton *pdf = nullptr;
    QPushButton *excel = nullptr;
};
ReportActionButtons addReportActionButtons(QWidget *bar, QHBoxLayout *row, const QString &labelName);

// "dd/MM/yyyy to dd/MM/yyyy  •  N <countWord>  •  <customer>": the chosen
// customer for an id other than -1, else "All Customers".
QString registerFilterSummary(const QDate &from, const QDate &to, int count, const QString &countWord,
                              const QComboBox *customer, int customerId);

// The save dialogs' set-up: PDF ("PDF Files (*.pdf)", "PDF Export") and
// .xls ("Excel Files (*.xls)", "Excel Export" on success and failure).
FileOutput registerPdfOutput(const QString &caption, const QString &defaultName, SuffixRule rule,
                             const QString &successText);
FileOutput registerExcelOutput(const QString &caption, const QString &defaultName, SuffixRule rule,
                               const QString &successText, const QString &failureText);

// A4 landscape, 8 units on every side in the given unit, document margin 0.
Printing::Job salesRegisterJob(const QString &html, const QString &dialogTitle, QPageLayout::Unit unit);

#endif // SALESREGISTERCOMMON_H
