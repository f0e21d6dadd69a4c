/*
 * Shows saved salary vouchers as a read-only table with filters, totals and a print. The
 * constructor builds the widgets, sets up the table, fills the year list and then connects the
 * filters; rows are first read when the page is shown. loadSalaryHistoryLogs takes them from the
 * database to the screen: it fills the table and passes the sums to updateSummary, which writes
 * the cards, the filter line and the status. Printing reads those widgets back and runs no query,
 * so it follows the last load. Amounts stay in whole paise until they are formatted.
 */
#include "salaryhistory.h"

#include "books/money.h"
#include "core/prompts.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/wrappedheader.h"
#include "core/schema.h"
#include "core/tabletexts.h"
#include "documents/reportoutput.h"
#include "payroll/payrolldocuments.h"
#include "payroll/payrollwidgets.h"
#include "payroll/salaryhistoryrecords.h"
#include "payroll/stafftables.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // The names after # are the object names set in buildUi, setupTable's table aside; a widget
    // renamed there loses its look here without any error. The coloured metricValue rules name the
    // card as well as the label, which makes them more specific than the plain metricValue rule,
    // so they win over it.
    return PageStyle()
        .rule(QStringLiteral("QWidget#SalaryHistory"),
              QStringLiteral("background:#f3f6fb; color:#172033; font-family:\"Segoe UI\";"))
        .rule(QStringLiteral("QScrollArea#salaryHistoryScroll"),
              QStringLiteral("border:none; background:transparent;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:transparent;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("tableCard"), QStringLiteral("footerCard"), QStringLiteral("metricVoucherCard"), QStringLiteral("metricBaseCard"), QStringLiteral("metricCutCard"), QStringLiteral("metricAdvanceCard"), QStringLiteral("metricBonusCard"), QStringLiteral("metricNetCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#dfe6f0"), 15})
        .rule(QStringLiteral("QLabel#pageIcon"),
              QStringLiteral("background:#eaf2ff; color:#2563eb; border-radius:14px; font-size:27px; font-weight:800;"))
        .labels({QStringLiteral("pageTitle")}, TextLook{26, 800, QStringLiteral("#152238")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("sectionSubtitle"), QStringLiteral("tableSubtitle"), QStringLiteral("lblFilterSummary"), QStringLiteral("footerText"), QStringLiteral("footerRight")}, TextLook{11, 0, QStringLiteral("#68758a")})
        .rule(QStringLiteral("QLabel#historyBadge"),
              QStringLiteral("background:#edf4ff; color:#2563eb; border:1px solid #d5e5ff; border-radius:10px; padding:7px 12px; font-size:10px; font-weight:800;"))
        .labels({QStringLiteral("sectionTitle"), QStringLiteral("tableTitle")}, TextLook{16, 800, QStringLiteral("#172033")})
        .labels({QStringLiteral("fieldLabel")}, TextLook{11, 700, QStringLiteral("#58667b")})
        .rule(QStringLiteral("QComboBox"),
              QStringLiteral("background:#fbfcfe; border:1px solid #d5deea; border-radius:8px; padding:7px 10px; color:#172033; font-size:12px;"))
        .rule(QStringLiteral("QComboBox:focus"),
              QStringLiteral("border-color:#3b82f6; background:#ffffff;"))
        .rule(QStringLiteral("QPushButton#btnRefreshLogs"),
              QStringLiteral("background:#2563eb; color:#ffffff; border:none; border-radius:8px; min-height:38px; padding:0 16px; font-size:11px; font-weight:800;"))
        .rule(QStringLiteral("QPushButton#btnRefreshLogs:hover"),
              QStringLiteral("background:#1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnPrintHistory"),
              QStringLiteral("background:#ffffff; color:#2563eb; border:1px solid #bfd2f5; border-radius:8px; min-height:38px; padding:0 16px; font-size:11px; font-weight:800;"))
        .rule(QStringLiteral("QPushButton#btnPrintHistory:hover"),
              QStringLiteral("background:#edf4ff; border-color:#9dbbe9;"))
        .rule(QStringLiteral("QFrame#metricVoucherCard"),
              QStringLiteral("border-top:3px solid #64748b;"))
        .rule(QStringLiteral("QFrame#metricBaseCard"),
              QStringLiteral("border-top:3px solid #2563eb;"))
        .rule(QStringLiteral("QFrame#metricCutCard"),
              QStringLiteral("border-top:3px solid #dc2626;"))
        .rule(QStringLiteral("QFrame#metricAdvanceCard"),
              QStringLiteral("border-top:3px solid #d97706;"))
        .rule(QStringLiteral("QFrame#metricBonusCard"),
              QStringLiteral("border-top:3px solid #0f766e;"))
        .rule(QStringLiteral("QFrame#metricNetCard"),
              QStringLiteral("border-top:3px solid #2563eb;"))
        .labels({QStringLiteral("metricLabel")}, TextLook{9, 800, QStringLiteral("#7a8799")})
        .labels({QStringLiteral("metricHint")}, TextLook{9, 0, QStringLiteral("#9aa6b6")})
        .rule(QStringLiteral("QLabel#metricValue"),
              QStringLiteral("color:#172033; font-size:19px; font-weight:800;"))
        .rule(QStringLiteral("QFrame#metricBaseCard QLabel#metricValue"),
              QStringLiteral("color:#2563eb;"))
        .rule(QStringLiteral("QFrame#metricCutCard QLabel#metricValue"),
              QStringLiteral("color:#dc2626;"))
        .rule(QStringLiteral("QFrame#metricAdvanceCard QLabel#metricValue"),
              QStringLiteral("color:#d97706;"))
        .rule(QStringLiteral("QFrame#metricBonusCard QLabel#metricValue"),
              QStringLiteral("color:#0f766e;"))
        .rule(QStringLiteral("QFrame#metricNetCard QLabel#metricValue"),
              QStringLiteral("color:#2563eb; font-size:21px;"))
        .rule(QStringLiteral("QTableWidget"),
              QStringLiteral("background:#ffffff; border:1px solid #e4eaf2; border-radius:8px; gridline-color:#edf1f6; selection-background-color:#eaf2ff; selection-color:#172033; alternate-background-color:#fafbfd; font-size:10px;"))
        .rule(QStringLiteral("QHeaderView::section"),
              QStringLiteral("background:#f3f6fa; color:#4e5e75; border:none; border-bottom:1px solid #dfe6ef; padding:9px 7px; font-size:9px; font-weight:800;"))
        .rule(QStringLiteral("QTableCornerButton::section"),
              QStringLiteral("background:#f3f6fa; border:none;"))
        .labels({QStringLiteral("lblStatus")}, TextLook{11, 700, QStringLiteral("#2563eb")})
        .rule(QStringLiteral("QFrame#footerCard"),
              QStringLiteral("border-radius:10px; background:#f9fbfe;"))
        .labels({QStringLiteral("footerRight")}, TextLook{0, 700, QStringLiteral("#2563eb")})
        .sheet();
}

// The position in this list is the column number. loadSalaryHistoryLogs writes its cells by fixed
// numbers 0 to 14 and setupTable treats columns 1 and 2 specially, so a caption moved or added
// here needs the same change in both.
const QStringList kHeaders = {
    QStringLiteral("Voucher ID"), QStringLiteral("Staff Name"),  QStringLiteral("Designation"),
    QStringLiteral("Pay Period"), QStringLiteral("Base Pay"),    QStringLiteral("Present"),
    QStringLiteral("Absent"),     QStringLiteral("Half-Day"),    QStringLiteral("Paid Leave"),
    QStringLiteral("Att. Cut"),   QStringLiteral("Advance Ded."), QStringLiteral("Bonus"),
    QStringLiteral("Other Ded."), QStringLiteral("Net Paid"),    QStringLiteral("Release Date"),
};

// The register's columns: the least width any takes, the designation's, the
// least the staff name yields to, and the captions' type size.
constexpr int kLeastColumnWidth = 40;
constexpr int kDesignationWidth = 80;
constexpr int kLeastNameWidth = 80;
// The same 9 px that pageStyle gives QHeaderView::section; change the two together.
constexpr int kCaptionPixels = 9;

// A cell's alignment is set as one value, so left and right name the vertical centre too;
// AlignCenter already holds both directions.
const Qt::Alignment kCentre = Qt::AlignCenter;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The cell has no owner yet; the table takes it over in setItem, so each result must be placed in
// a table and in one place only.
QTableWidgetItem *item(const QString &text, Qt::Alignment alignment)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setTextAlignment(alignment);
    return cell;
}

// A money cell, coloured when the amount is above 0.
QTableWidgetItem *moneyItem(qint64 paise, const char *colour = nullptr)
{
    // Rupees are made here for the text alone; the caller goes on adding the whole paise.
    QTableWidgetItem *cell = item(formatRupees(rupeesOf(paise)), kRight);
    if (colour && paise > 0)
        cell->setForeground(QBrush(QColor(QLatin1String(colour))));
    return cell;
}

// The value label carries the shared name "metricValue" that the page's
// sheet styles; its card's own name tells the cards apart.
QLabel *createMetricCard(QHBoxLayout *strip, QWidget *parent, const QString &caption,
                         const QString &hint, const QString &cardName)
{
    auto *card = new QFrame(parent);
    card->setObjectName(cardName);
    card->setMinimumHeight(92);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(14, 11, 14, 11);
    box->setSpacing(2);
    box->addWidget(textLabel(caption, QStringLiteral("metricLabel"), card));
    // Every card starts with a zero amount, the voucher card too; updateSummary later puts a plain
    // count there.
    QLabel *value = textLabel(formatRupees(0), QStringLiteral("metricValue"), card);
    value->setMinimumHeight(27);
    box->addWidget(value);
    box->addWidget(textLabel(hint, QStringLiteral("metricHint"), card));
    strip->addWidget(card);
    // The card belongs to its parent; the caller keeps just this label, to write new figures into
    // it.
    return value;
}

} // namespace

// The order counts: buildUi creates the table and the combo boxes that the later steps use, and
// the filters are connected last, so filling them reads nothing from the database.
SalaryHistory::SalaryHistory(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SalaryHistory"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    setupTable();
    {
        // The inner braces end the blocker once the list is filled; the combo box must be free to
        // emit again when the user changes the year.
        const QSignalBlocker blocker(cmbFilterYear);
        cmbFilterYear->clear();
        const int year = Clock::today().year();
        // Ten years back to two ahead: in 2025 the list runs from 2015 to 2027, thirteen entries.
        for (int y = year - 10; y <= year + 2; ++y)
            cmbFilterYear->addItem(QString::number(y));
        // Without this the first entry, the oldest year, would stay selected.
        cmbFilterYear->setCurrentText(QString::number(year));
    }
    // The signal comes only when the selection changes. Picking the same month again reads
    // nothing; the Refresh button is there for that.
    connect(cmbFilterMonth, &QComboBox::currentIndexChanged, this,
            &SalaryHistory::loadSalaryHistoryLogs);
    connect(cmbFilterYear, &QComboBox::currentIndexChanged, this,
            &SalaryHistory::loadSalaryHistoryLogs);
}

// Nothing to free by hand: the widgets are children of the page and Qt deletes them with it.
SalaryHistory::~SalaryHistory() = default;

// Creates every widget of the page from top to bottom and sets the member pointers. The other
// methods use those pointers without a null check, so this must run once and before any of them.
void SalaryHistory::buildUi()
{
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("salaryHistoryScroll"));
    // Lets the content widen and grow with the page; otherwise it would keep its own size and
    // leave the rest of a large window empty.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(scroll);
    // Made without a parent; the scroll area takes it over at the end of this method.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollContent"));
    auto *box = new QVBoxLayout(content);
    box->setContentsMargins(22, 20, 22, 20);
    box->setSpacing(14);

    auto *header = new QFrame(content);
    header->setObjectName(QStringLiteral("pageHeader"));
    header->setMinimumHeight(84);
    auto *headerBox = new QHBoxLayout(header);
    headerBox->setContentsMargins(22, 17, 22, 17);
    headerBox->setSpacing(14);
    QLabel *icon = textLabel(QStringLiteral("\u20B9"), QStringLiteral("pageIcon"), header);
    icon->setFixedSize(48, 48);
    icon->setAlignment(Qt::AlignCenter);
    headerBox->addWidget(icon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(textLabel(QStringLiteral("Salary History"), QStringLiteral("pageTitle"), header));
    QLabel *subtitle = textLabel(QStringLiteral("Processed salary releases linked directly with Staff "
                                            "Master, Attendance and Staff Advances."),
                             QStringLiteral("pageSubtitle"), header);
    // Wrapping lets the long sentence break on a narrow window and not force the whole page wider.
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    headerBox->addLayout(titles, 1);
    headerBox->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel *badge = textLabel(QStringLiteral("PAYROLL  \u2022  HISTORY"), QStringLiteral("historyBadge"),
                          header);
    badge->setMinimumSize(155, 34);
    badge->setAlignment(Qt::AlignCenter);
    headerBox->addWidget(badge);
    box->addWidget(header);

    auto *filter = new QFrame(content);
    filter->setObjectName(QStringLiteral("filterCard"));
    auto *filterBox = new QVBoxLayout(filter);
    filterBox->setContentsMargins(18, 14, 18, 14);
    filterBox->setSpacing(8);
    auto *filterRow = new QHBoxLayout;
    filterRow->setSpacing(12);
    auto *filterTitles = new QVBoxLayout;
    filterTitles->setSpacing(2);
    filterTitles->addWidget(textLabel(QStringLiteral("History Filter"), QStringLiteral("sectionTitle"), filter));
    filterTitles->addWidget(textLabel(QStringLiteral("View salary releases processed from Salary Statement."),
                                  QStringLiteral("sectionSubtitle"), filter));
    filterRow->addLayout(filterTitles, 1);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(textLabel(QStringLiteral("Month"), QStringLiteral("fieldLabel"), filter));
    cmbFilterMonth = new QComboBox(filter);
    cmbFilterMonth->setObjectName(QStringLiteral("cmbFilterMonth"));
    cmbFilterMonth->setMinimumSize(135, 38);
    // Added first, so it is the selection at the start. loadSalaryHistory compares with this same
    // constant to leave out the month condition.
    cmbFilterMonth->addItem(kAllMonths);
    // The names come from the C locale, so they are English on every system. They are bound as
    // they stand against the stored month, and the query's sort knows the English names too;
    // translated names would find no vouchers.
    for (int m = 1; m <= 12; ++m)
        cmbFilterMonth->addItem(QLocale::c().standaloneMonthName(m));
    controls->addWidget(cmbFilterMonth);
    controls->addWidget(textLabel(QStringLiteral("Year"), QStringLiteral("fieldLabel"), filter));
    // Left empty here; the constructor fills it with years.
    cmbFilterYear = new QComboBox(filter);
    cmbFilterYear->setObjectName(QStringLiteral("cmbFilterYear"));
    cmbFilterYear->setMinimumSize(105, 38);
    controls->addWidget(cmbFilterYear);
    auto *refresh = new QPushButton(QStringLiteral("\u21BB  Refresh"), filter);
    refresh->setObjectName(QStringLiteral("btnRefreshLogs"));
    refresh->setMinimumSize(105, 38);
    controls->addWidget(refresh);
    auto *print = new QPushButton(QStringLiteral("Print"), filter);
    print->setObjectName(QStringLiteral("btnPrintHistory"));
    print->setMinimumSize(95, 38);
    print->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    controls->addWidget(print);
    filterRow->addLayout(controls, 0);
    filterBox->addLayout(filterRow);
    // A placeholder until the first load, when updateSummary writes the real selection.
    lblFilterSummary = textLabel(QStringLiteral("All Months \u2022 Current Year"),
                             QStringLiteral("lblFilterSummary"), filter);
    filterBox->addWidget(lblFilterSummary);
    box->addWidget(filter);
    // Both buttons act on the current state: Refresh reads again with the chosen filters, Print
    // takes what the table holds at that moment.
    connect(refresh, &QPushButton::clicked, this, &SalaryHistory::loadSalaryHistoryLogs);
    connect(print, &QPushButton::clicked, this, &SalaryHistory::printSalaryHistory);

    auto *metrics = new QFrame(content);
    metrics->setObjectName(QStringLiteral("metricsContainer"));
    auto *strip = new QHBoxLayout(metrics);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(10);
    // Each call adds one card to the right of the last and leaves its value label in a member. The
    // card name selects the accent colour in pageStyle.
    lblVouchersValue = createMetricCard(strip, metrics, QStringLiteral("VOUCHERS"),
                                        QStringLiteral("Processed payroll"),
                                        QStringLiteral("metricVoucherCard"));
    lblBasePayValue = createMetricCard(strip, metrics, QStringLiteral("BASE PAY"),
                                       QStringLiteral("Salary processed"),
                                       QStringLiteral("metricBaseCard"));
    lblAttendanceCutValue = createMetricCard(strip, metrics, QStringLiteral("ATTENDANCE CUT"),
                                             QStringLiteral("Saved deduction"),
                                             QStringLiteral("metricCutCard"));
    lblAdvanceDedValue = createMetricCard(strip, metrics, QStringLiteral("ADVANCE DED."),
                                          QStringLiteral("Recovery processed"),
                                          QStringLiteral("metricAdvanceCard"));
    lblBonusValue = createMetricCard(strip, metrics, QStringLiteral("BONUS"),
                                     QStringLiteral("Saved earnings"),
                                     QStringLiteral("metricBonusCard"));
    // The stored net, not a result of the other cards. Other deductions have a table column but no
    // card: base 20000, cut 1000, advance 500, bonus 300 and other deductions 200 give a net of
    // 18600, while the cards alone would suggest 18800.
    lblNetPaidValue = createMetricCard(strip, metrics, QStringLiteral("NET PAID"),
                                       QStringLiteral("Actual release"),
                                       QStringLiteral("metricNetCard"));
    box->addWidget(metrics);

    auto *tableCard = new QFrame(content);
    tableCard->setObjectName(QStringLiteral("tableCard"));
    auto *tableBox = new QVBoxLayout(tableCard);
    tableBox->setContentsMargins(18, 14, 18, 16);
    tableBox->setSpacing(9);
    auto *tableHead = new QHBoxLayout;
    tableHead->setSpacing(12);
    auto *tableTitles = new QVBoxLayout;
    tableTitles->setSpacing(2);
    tableTitles->addWidget(textLabel(QStringLiteral("Salary Release Register"),
                                 QStringLiteral("tableTitle"), tableCard));
    QLabel *tableSubtitle = textLabel(
        QStringLiteral("Read-only saved payroll snapshot. Changing Staff Master or current "
                       "attendance will not alter a locked salary record."),
        QStringLiteral("tableSubtitle"), tableCard);
    tableSubtitle->setWordWrap(true);
    tableTitles->addWidget(tableSubtitle);
    tableHead->addLayout(tableTitles, 1);
    lblStatus = textLabel(QStringLiteral("Ready"), QStringLiteral("lblStatus"), tableCard);
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Messages vary in length, a driver's error most of all; a fixed least width with wrapping
    // gives them room beside the titles.
    lblStatus->setMinimumWidth(260);
    lblStatus->setWordWrap(true);
    tableHead->addWidget(lblStatus);
    tableBox->addLayout(tableHead);
    tableSalaryHistory = new QTableWidget(tableCard);
    tableSalaryHistory->setObjectName(QStringLiteral("tableSalaryHistory"));
    // On a low window the table keeps this height and the page scrolls; on a high one the stretch
    // factors below give it the spare space.
    tableSalaryHistory->setMinimumHeight(430);
    tableSalaryHistory->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tableBox->addWidget(tableSalaryHistory, 1);
    box->addWidget(tableCard, 1);

    auto *footer = new QFrame(content);
    footer->setObjectName(QStringLiteral("footerCard"));
    footer->setMinimumHeight(40);
    auto *footerBox = new QHBoxLayout(footer);
    footerBox->setContentsMargins(14, 8, 14, 8);
    footerBox->addWidget(textLabel(QStringLiteral("Salary History \u2022 Read-only payroll records from "
                                              "staff_salary_vouchers."),
                               QStringLiteral("footerText"), footer));
    footerBox->addSpacerItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel *right = textLabel(QStringLiteral("Linked with Salary Statement"),
                          QStringLiteral("footerRight"), footer);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footerBox->addWidget(right);
    box->addWidget(footer);

    // Handed over last, when the layout and all children are in place; from here the scroll area
    // owns the content.
    scroll->setWidget(content);
}

// Prepares the empty table once; later loads change only its rows. The steps build on each other:
// header, columns, resize modes, then widths.
void SalaryHistory::setupTable()
{
    QTableWidget *t = tableSalaryHistory;
    // Captions of two words on two lines, so all fifteen columns, the net paid
    // and its date at the end, stay in view on a laptop screen.
    WrappedHeader::install(t);
    // The columns must exist before the labels and the resize modes are set, as both apply to
    // existing columns.
    t->setColumnCount(int(kHeaders.size()));
    t->setHorizontalHeaderLabels(kHeaders);
    // Fetched after WrappedHeader::install, so the settings below go to the header in place from
    // then on.
    QHeaderView *head = t->horizontalHeader();
    head->setStretchLastSection(false);
    head->setMinimumSectionSize(kLeastColumnWidth);
    // Every column first follows its contents; the designation and the staff name get their own
    // rule afterwards, so those lines must stay below this loop.
    for (int c = 0; c < kHeaders.size(); ++c)
        head->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // A column that follows its contents would not keep a width set by hand. Interactive mode lets
    // the 80 pixels below hold and the user drag the edge.
    head->setSectionResizeMode(2, QHeaderView::Interactive);
    t->setColumnWidth(2, kDesignationWidth);
    // The name takes what the figures leave; it is cut short before they are.
    keepSpareWidthColumn(t, 1, kLeastNameWidth);
    // Fifteen columns share a laptop screen: cells and captions keep narrow
    // margins, the captions in the register's small type.
    t->setStyleSheet(QStringLiteral(
        "QTableWidget#tableSalaryHistory::item { padding: 0; }"
        "QTableWidget#tableSalaryHistory QHeaderView::section { padding: 6px 3px; }"));
    // The header's current font is copied and only its size changed, so family and weight stay as
    // they are.
    QFont captions = head->font();
    captions.setPixelSize(kCaptionPixels);
    head->setFont(captions);
    // Contents are measured on the rows near the view, never on years of rows.
    head->setResizeContentsPrecision(200);
    // With no edit trigger a click or key never opens an editor; the register shows saved records
    // and writes nothing back.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->setShowGrid(false);
    t->verticalHeader()->setVisible(false);
    // The hidden row header still decides the row height, so this gives every row 39 pixels.
    t->verticalHeader()->setDefaultSectionSize(39);
    // The row height is fixed, so a long name is cut short on one line and not wrapped out of
    // sight.
    t->setWordWrap(false);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Signals are blocked because showEvent loads right after this call; otherwise a changed year
// would read the database twice. The list reaches two years ahead, so the new year is found even
// when the program runs past New Year.
void SalaryHistory::selectCurrentYear()
{
    const QSignalBlocker blocker(cmbFilterYear);
    cmbFilterYear->setCurrentText(QString::number(Clock::today().year()));
}

// Each show puts the year back to the current one and reads again, so vouchers released meanwhile
// appear. The chosen month is left as it was.
void SalaryHistory::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tables must be there before the query runs. When they are not, only the status changes:
    // the filters and any rows from an earlier load stay.
    if (!ensureSalaryHistoryTables()) {
        setStatusMessage(QStringLiteral("Salary voucher database is not available."), true);
        return;
    }
    selectCurrentYear();
    loadSalaryHistoryLogs();
    // The scroll area is a local of buildUi and not a member, so it is found by its object name;
    // the two strings must stay the same.
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("salaryHistoryScroll")))
        scroll->verticalScrollBar()->setValue(0);
}

void SalaryHistory::setStatusMessage(const QString &text, bool error)
{
    lblStatus->setText(Prompts::statusLineText(text));
    // The label's own sheet goes over the page's rule for it. The normal blue is therefore set
    // each time as well, or the red of an earlier error would stay.
    lblStatus->setStyleSheet(error ? QStringLiteral("color:#dc2626;font-size:11px;font-weight:700;")
                                   : QStringLiteral("color:#2563eb;font-size:11px;font-weight:700;"));
}

// Writes the cards, the filter line and the status together, so they speak of the same load. It
// replaces the status text, so a caller with an error must report it after this call.
void SalaryHistory::updateSummary(int count, qint64 basePay, qint64 attendanceCut,
                                  qint64 advanceDeduction, qint64 bonus, qint64 netPaid)
{
    lblVouchersValue->setText(QString::number(count));
    lblBasePayValue->setText(formatRupees(rupeesOf(basePay)));
    lblAttendanceCutValue->setText(formatRupees(rupeesOf(attendanceCut)));
    lblAdvanceDedValue->setText(formatRupees(rupeesOf(advanceDeduction)));
    lblBonusValue->setText(formatRupees(rupeesOf(bonus)));
    lblNetPaidValue->setText(formatRupees(rupeesOf(netPaid)));
    const QString month = cmbFilterMonth->currentText().trimmed();
    lblFilterSummary->setText((month.isEmpty() ? kAllMonths : month) + QStringLiteral(" \u2022 ")
                              + cmbFilterYear->currentText().trimmed());
    // One voucher reads "1 salary voucher loaded", three read "3 salary vouchers loaded". Both
    // parts go in with a single arg call, which fills %1 and %2 in one pass.
    if (count != 0)
        setStatusMessage(QStringLiteral("%1 salary voucher%2 loaded from Salary Statement.")
                             .arg(QString::number(count),
                                  count == 1 ? QString() : QStringLiteral("s")),
                         false);
    else
        setStatusMessage(QStringLiteral("No processed salary vouchers found for the selected period."),
                         false);
}

// The slot behind both filters and the Refresh button, also called by showEvent. It replaces all
// rows with the vouchers of the chosen period and adds up their amounts on the way.
void SalaryHistory::loadSalaryHistoryLogs()
{
    // Leaves silently, with the rows and figures of the last load still on the page.
    if (!databaseAvailable() || !ensureSalaryHistoryTables())
        return;
    QTableWidget *t = tableSalaryHistory;
    // Stops repainting while hundreds of cells are set. Each way out below this line has to switch
    // it on again, or the table stays frozen.
    t->setUpdatesEnabled(false);
    // Clearing first deletes the old cells, so a failed read leaves an empty table and not the
    // rows of another period.
    t->setRowCount(0);
    QList<SalaryHistoryRow> rows;
    QString error;
    if (!loadSalaryHistory(cmbFilterMonth->currentText(), cmbFilterYear->currentText(), &rows,
                           &error)) {
        // The zeros go first: updateSummary would otherwise overwrite the error with its own
        // message that nothing was found.
        updateSummary(0, 0, 0, 0, 0, 0);
        setStatusMessage(QStringLiteral("Unable to load salary history: ") + error, true);
        t->setUpdatesEnabled(true);
        return;
    }
    // The rows must exist before setItem, which places cells only within the table's size.
    t->setRowCount(int(rows.size()));
    // Whole paise add up exactly, where sums of rupees in floating point could drift. Other
    // deductions are shown per row but have no total.
    qint64 base = 0, cut = 0, advance = 0, bonus = 0, net = 0;
    QFont bold = t->font();
    bold.setWeight(QFont::Bold);
    for (int r = 0; r < rows.size(); ++r) {
        const SalaryHistoryRow &v = rows.at(r);
        // The space goes in only between two present parts: "March" and "2025" give "March 2025",
        // a missing month gives "2025".
        QString period = v.month;
        if (!v.month.isEmpty() && !v.year.isEmpty())
            period += QLatin1Char(' ');
        period += v.year;
        // The prefix is for display; the stored id is the bare number, so voucher 42 reads SAL-42.
        t->setItem(r, 0, item(QStringLiteral("SAL-") + QString::number(v.id), kCentre));
        t->setItem(r, 1, item(v.staffName.isEmpty() ? QStringLiteral("Unknown Staff") : v.staffName,
                              kLeft));
        t->setItem(r, 2, item(v.designation.isEmpty() ? QStringLiteral("-") : v.designation, kLeft));
        t->setItem(r, 3, item(period, kCentre));
        t->setItem(r, 4, moneyItem(v.baseSalaryPaise));
        t->setItem(r, 5, item(QString::number(v.presentDays), kCentre));
        t->setItem(r, 6, item(QString::number(v.absentDays), kCentre));
        t->setItem(r, 7, item(QString::number(v.halfDays), kCentre));
        t->setItem(r, 8, item(QString::number(v.paidLeaveDays), kCentre));
        t->setItem(r, 9, moneyItem(v.attendanceDeductionsPaise, "#dc2626"));
        t->setItem(r, 10, moneyItem(v.advanceDeductionPaise, "#d97706"));
        t->setItem(r, 11, moneyItem(v.bonusPaise, "#0f766e"));
        t->setItem(r, 12, moneyItem(v.otherDeductionsPaise, "#dc2626"));
        // Made without a colour and then painted here, so the net is blue even at zero, while the
        // other coloured amounts need more than 0.
        QTableWidgetItem *netCell = moneyItem(v.netPaidPaise);
        netCell->setFont(bold);
        netCell->setForeground(QBrush(QColor(QStringLiteral("#2563eb"))));
        t->setItem(r, 13, netCell);
        t->setItem(r, 14, item(formatDisplayDate(v.processedDate), kCentre));
        base += v.baseSalaryPaise;
        cut += v.attendanceDeductionsPaise;
        advance += v.advanceDeductionPaise;
        bonus += v.bonusPaise;
        net += v.netPaidPaise;
    }
    // Runs after the loop, when the sums are complete; the count is that of the rows just shown.
    updateSummary(int(rows.size()), base, cut, advance, bonus, net);
    t->setUpdatesEnabled(true);
    // A new selection starts at its newest voucher, as the query sorts the latest period first.
    if (t->rowCount() > 0)
        t->scrollToTop();
}

// Hands the shown texts to the report: filter line, status, captions and cells. The print thus has
// the same formatting and order as the screen, and a voucher released since the last load is
// absent until a refresh.
void SalaryHistory::printSalaryHistory()
{
    const QString html = buildSalaryHistoryHtml(lblFilterSummary->text(), lblStatus->text(),
                                                tableHeaderTexts(tableSalaryHistory),
                                                tableRowTexts(tableSalaryHistory));
    printReport(this, salaryHistoryJob(html));
}
