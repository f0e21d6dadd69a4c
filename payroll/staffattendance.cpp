/*
 * Keeps the daily attendance of active staff: a sheet with four radio buttons per person, a
 * history of saved days and a dialog for a single entry. The date field drives the sheet, since
 * changing the day by button, history row or dialog sets the date and its signal loads that day.
 * Marks live in the radio buttons until Save collects them and writes the day, after which the
 * sheet and the history are read again. m_sheetRows, m_iconShown and m_groups run parallel to the
 * rows of the sheet, so they must be filled and cleared together with it. Photos are loaded just
 * for rows in view.
 */
#include "staffattendance.h"

#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "payroll/attendancerecords.h"
#include "payroll/stafftables.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The counter cards first share the white card look, and the later rules replace the top border
// with a coloured one. Both selectors are equally specific, so the later one wins and the order
// must stay. The names come from the helpers below and from buildUi, and renaming a widget cuts it
// off from its rule.
const QString kPageStyle = QStringLiteral(R"(
QWidget#StaffAttendance { background:#f4f7fb; color:#162033; font-family:"Segoe UI"; font-size:9pt; }
QScrollArea, QWidget#attendanceContent { background:transparent; }
QFrame#pageHeader, QFrame#controlCard, QFrame#metricTotal, QFrame#metricPresent, QFrame#metricAbsent,
QFrame#metricHalfDay, QFrame#metricPaidLeave, QFrame#metricRate, QFrame#tableCard, QFrame#historyCard,
QFrame#statusCard { background:white; border:1px solid #dfe6ef; border-radius:12px; }
QFrame#metricTotal { border-top:3px solid #4a78c9; }
QFrame#metricPresent { border-top:3px solid #229565; }
QFrame#metricAbsent { border-top:3px solid #d35b36; }
QFrame#metricHalfDay { border-top:3px solid #c88b11; }
QFrame#metricPaidLeave { border-top:3px solid #3d72bd; }
QFrame#metricRate { border-top:3px solid #5d69c7; }
QLabel#pageTitle { font-size:20pt; font-weight:700; color:#102a43; }
QLabel#metricValue { font-size:17pt; font-weight:800; color:#13243b; }
QDateEdit, QPushButton { min-height:36px; border-radius:8px; }
QPushButton#btnPrimary { background:#2864df; color:white; }
QPushButton#btnPrimary:hover { background:#1f55c4; }
QPushButton#btnSecondary { background:#eef4ff; color:#245fd1; }
QPushButton#btnManual { background:#eef9f4; color:#18734f; }
QPushButton#btnManual:hover { background:#e2f4eb; }
QPushButton#btnLight { background:white; color:#4c6178; }
QPushButton#btnLight:hover { background:#f5f8fc; }
QHeaderView::section { background:#172a42; color:white; font-weight:700; }
QTableWidget { alternate-background-color:#f8fafc; selection-background-color:#eaf2ff; }
QWidget#attendanceChoiceBox { background:#f3f6fa; border-radius:6px; }
QDialog { background:#f6f9fc; }
QDialog QComboBox, QDialog QDateEdit { min-height:34px; background:white; }
)");

// The history's dates are parsed in this form and shown in the other one. Keep them apart: text in
// the shown form would not parse as a stored date, and loadHistoryDate would then ignore the row.
const QString kStoredDate = QStringLiteral("yyyy-MM-dd");
const QString kShownDate = QStringLiteral("dd MMM yyyy");

// Made without a parent; the layout that takes the label gives it one once that layout belongs to
// a widget. A label that is never added to a layout would have no owner.
QLabel *createLabel(const QString &text, const QString &objectName)
{
    return namedLabel(objectName, text, nullptr);
}

// The frame has no parent until it is added to a layout. It grows with the page in width, while
// its height follows its contents, so stacked cards do not stretch apart.
QFrame *createCard(const QString &objectName)
{
    auto *frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return frame;
}

// Puts one counter card into the grid and returns just the label of the number, as the caption and
// the line below it stay fixed. The caller keeps that pointer for updateSummaryCounters; the card
// itself is owned through the layout.
QLabel *createMetricCard(QGridLayout *grid, const QString &caption, const QString &value,
                         const QString &accent, const QString &frameName, int row, int column)
{
    QFrame *card = createCard(frameName);
    card->setMinimumHeight(86);
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(12, 9, 12, 9);
    box->setSpacing(2);
    box->addWidget(createLabel(caption, QStringLiteral("metricLabel")));
    QLabel *valueLabel = createLabel(value, QStringLiteral("metricValue"));
    box->addWidget(valueLabel);
    box->addWidget(createLabel(accent, QStringLiteral("metricAccent")));
    grid->addWidget(card, row, column);
    return valueLabel;
}

QTableWidgetItem *createCenteredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The object name selects a look and not a particular button: Previous, Today and Next share
// btnLight. The constructor therefore tells the buttons apart by caption.
QPushButton *pageButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Builds the widgets, prepares the tables and then connects them. No attendance is read here; the
// first load comes with showEvent, when a failure can be reported on a visible page.
StaffAttendance::StaffAttendance(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StaffAttendance"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(kPageStyle);
    buildUi();
    setupTable();
    // The date is set before dateChanged is connected further down, so this first change does not
    // start a load.
    m_date->setDate(Clock::today());
    m_date->setCalendarPopup(true);

    // The buttons are matched by the exact caption, symbols included. A caption changed in buildUi
    // must be changed here too, otherwise the button is left without an action.
    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        const QString text = button->text();
        if (text == QStringLiteral("\u2039 Previous"))
            connect(button, &QPushButton::clicked, this, &StaffAttendance::loadPreviousDay);
        else if (text == QStringLiteral("Today"))
            connect(button, &QPushButton::clicked, this, &StaffAttendance::loadToday);
        else if (text == QStringLiteral("Next \u203A"))
            connect(button, &QPushButton::clicked, this, &StaffAttendance::loadNextDay);
        else if (text == QStringLiteral("\u21BB Reload"))
            connect(button, &QPushButton::clicked, this, &StaffAttendance::loadAttendanceSheet);
        else if (text == QStringLiteral("\uFF0B Manual Entry"))
            connect(button, &QPushButton::clicked, this,
                    &StaffAttendance::openManualAttendanceDialog);
        else if (text == QStringLiteral("\u2713 Save Attendance"))
            connect(button, &QPushButton::clicked, this, &StaffAttendance::saveAttendanceSheet);
    }
    // This connection is how Previous, Next, Today and the history reach the sheet: they set the
    // date and leave the loading to it. Setting the day already shown sends no signal, so that
    // case loads nothing.
    connect(m_date, &QDateEdit::dateChanged, this, &StaffAttendance::loadAttendanceSheet);
    // Rows come into view in two ways, by scrolling, which is caught here, and by a larger
    // viewport, which the event filter on the next line catches. Both lead to showVisiblePhotos.
    connect(m_sheet->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &StaffAttendance::showVisiblePhotos);
    m_sheet->viewport()->installEventFilter(this);
    connect(m_history, &QTableWidget::cellDoubleClicked, this, &StaffAttendance::loadHistoryDate);
    // The history reads on as it is scrolled to its end.
    connect(m_history->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == m_history->verticalScrollBar()->maximum())
            readMoreHistory();
    });
}

// The groups are children of the page and would be deleted with it; removing them here does it
// while the page and its table still exist.
StaffAttendance::~StaffAttendance()
{
    clearButtonGroups();
}

// The radio buttons belong to the cell widgets, but their groups belong to the page, so emptying
// the table does not remove them. Without this call every rebuild of the sheet would leave a set
// of old groups behind.
void StaffAttendance::clearButtonGroups()
{
    // qDeleteAll deletes the objects but leaves the pointers in the list. The clear that follows
    // is needed because other methods use the list's size to decide which rows have a group.
    qDeleteAll(m_groups);
    m_groups.clear();
}

// Builds the page from top to bottom inside one scroll area and stores the widgets that change
// later in members. Columns, header texts and selection modes of the two tables are left to
// setupTable, which has to run after this.
void StaffAttendance::buildUi()
{
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(12, 12, 12, 12);
    pageLayout->setSpacing(10);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal scroll bar, whatever is wider than the page would be cut off. That is why
    // the long hints wrap and the card columns share the width evenly.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pageLayout->addWidget(scroll, 1);

    // Has no parent until setWidget at the end passes it to the scroll area, which owns it from
    // then on.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("attendanceContent"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 4, 0);
    contentLayout->setSpacing(10);

    // Header.
    QFrame *header = createCard(QStringLiteral("pageHeader"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(14, 12, 14, 12);
    headerLayout->setSpacing(10);
    QLabel *icon = createLabel(QStringLiteral("\u2713"), QStringLiteral("headerIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(48, 48);
    headerLayout->addWidget(icon, 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    titles->addWidget(createLabel(QStringLiteral("Staff Attendance"), QStringLiteral("pageTitle")));
    QLabel *subtitle = createLabel(
        QStringLiteral("Daily attendance \u2022 Manual entry \u2022 Attendance history"),
        QStringLiteral("pageSubtitle"));
    subtitle->setWordWrap(true);
    subtitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    titles->addWidget(subtitle);
    headerLayout->addLayout(titles, 1);
    QLabel *badge = createLabel(QStringLiteral("DAILY SHEET"), QStringLiteral("attendanceBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumWidth(105);
    badge->setMaximumWidth(125);
    headerLayout->addWidget(badge, 0, Qt::AlignVCenter);
    contentLayout->addWidget(header);

    // Controls.
    QFrame *controls = createCard(QStringLiteral("controlCard"));
    auto *controlLayout = new QVBoxLayout(controls);
    controlLayout->setContentsMargins(14, 12, 14, 12);
    controlLayout->setSpacing(8);
    controlLayout->addWidget(createLabel(QStringLiteral("Daily Attendance Sheet"),
                                         QStringLiteral("sectionTitle")));
    QLabel *controlHint = createLabel(
        QStringLiteral("Select any date to add or edit attendance. Previous/Next changes the day; "
                       "Manual Entry saves one staff record."),
        QStringLiteral("sectionSubtitle"));
    controlHint->setWordWrap(true);
    controlLayout->addWidget(controlHint);
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(7);
    dateRow->addWidget(createLabel(QStringLiteral("ATTENDANCE DATE"), QStringLiteral("fieldLabel")),
                       0, Qt::AlignVCenter);
    // The field shows the date with the month's name, but code reads it as a QDate, so changing
    // the display form does not affect loading or saving.
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("dateAttendance"));
    m_date->setDisplayFormat(kShownDate);
    m_date->setCalendarPopup(true);
    m_date->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    dateRow->addWidget(m_date, 1);
    QPushButton *previous = pageButton(QStringLiteral("btnLight"), QStringLiteral("\u2039 Previous"));
    previous->setMinimumWidth(82);
    QPushButton *today = pageButton(QStringLiteral("btnLight"), QStringLiteral("Today"));
    today->setMinimumWidth(62);
    QPushButton *next = pageButton(QStringLiteral("btnLight"), QStringLiteral("Next \u203A"));
    next->setMinimumWidth(72);
    dateRow->addWidget(previous);
    dateRow->addWidget(today);
    dateRow->addWidget(next);
    controlLayout->addLayout(dateRow);
    auto *actionRow = new QHBoxLayout;
    actionRow->setSpacing(7);
    // These buttons are not kept in variables, because the constructor finds them among the page's
    // children by caption and connects them there.
    actionRow->addWidget(pageButton(QStringLiteral("btnSecondary"), QStringLiteral("\u21BB Reload")), 1);
    actionRow->addWidget(pageButton(QStringLiteral("btnManual"),
                                    QStringLiteral("\uFF0B Manual Entry")), 1);
    actionRow->addWidget(pageButton(QStringLiteral("btnPrimary"),
                                    QStringLiteral("\u2713 Save Attendance")), 1);
    controlLayout->addLayout(actionRow);
    contentLayout->addWidget(controls);

    // Counters.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // The six counters fill two rows of three, and equal stretch keeps the three columns the same
    // width whatever the length of their captions.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    m_total = createMetricCard(grid, QStringLiteral("TOTAL STAFF"), QStringLiteral("0"),
                               QStringLiteral("Active staff"), QStringLiteral("metricTotal"), 0, 0);
    m_present = createMetricCard(grid, QStringLiteral("PRESENT"), QStringLiteral("0"),
                                 QStringLiteral("Working today"), QStringLiteral("metricPresent"),
                                 0, 1);
    m_absent = createMetricCard(grid, QStringLiteral("ABSENT"), QStringLiteral("0"),
                                QStringLiteral("Needs attention"), QStringLiteral("metricAbsent"),
                                0, 2);
    m_halfDay = createMetricCard(grid, QStringLiteral("HALF-DAY"), QStringLiteral("0"),
                                 QStringLiteral("Partial attendance"),
                                 QStringLiteral("metricHalfDay"), 1, 0);
    m_paidLeave = createMetricCard(grid, QStringLiteral("PAID LEAVE"), QStringLiteral("0"),
                                   QStringLiteral("Approved leave"),
                                   QStringLiteral("metricPaidLeave"), 1, 1);
    m_rate = createMetricCard(grid, QStringLiteral("PRESENT RATE"), QStringLiteral("0.0%"),
                              QStringLiteral("Current date"), QStringLiteral("metricRate"), 1, 2);
    contentLayout->addLayout(grid);

    // Register.
    QFrame *tableCard = createCard(QStringLiteral("tableCard"));
    auto *tableLayout = new QVBoxLayout(tableCard);
    tableLayout->setContentsMargins(12, 11, 12, 11);
    tableLayout->setSpacing(7);
    auto *tableHeader = new QHBoxLayout;
    auto *tableTitles = new QVBoxLayout;
    tableTitles->setSpacing(1);
    tableTitles->addWidget(createLabel(QStringLiteral("Attendance Register"),
                                       QStringLiteral("sectionTitle")));
    QLabel *tableHint = createLabel(
        QStringLiteral("Mark P / A / HD / PL directly. Use Manual Entry for one staff record."),
        QStringLiteral("sectionSubtitle"));
    tableHint->setWordWrap(true);
    tableTitles->addWidget(tableHint);
    tableHeader->addLayout(tableTitles, 1);
    m_staffCount = createLabel(QStringLiteral("0 Staff"), QStringLiteral("tableCount"));
    m_staffCount->setAlignment(Qt::AlignCenter);
    tableHeader->addWidget(m_staffCount, 0, Qt::AlignTop);
    tableLayout->addLayout(tableHeader);
    m_sheet = new QTableWidget;
    m_sheet->setObjectName(QStringLiteral("tableAttendance"));
    m_sheet->setMinimumHeight(150);
    m_sheet->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tableLayout->addWidget(m_sheet);
    contentLayout->addWidget(tableCard);

    // History.
    QFrame *historyCard = createCard(QStringLiteral("historyCard"));
    auto *historyLayout = new QVBoxLayout(historyCard);
    historyLayout->setContentsMargins(12, 11, 12, 11);
    historyLayout->setSpacing(7);
    auto *historyHeader = new QHBoxLayout;
    auto *historyTitles = new QVBoxLayout;
    historyTitles->setSpacing(1);
    historyTitles->addWidget(createLabel(QStringLiteral("Attendance History"),
                                         QStringLiteral("sectionTitle")));
    QLabel *historyHint = createLabel(
        QStringLiteral("All saved dates remain separate. Double-click any date to reopen and edit "
                       "that day's sheet."),
        QStringLiteral("sectionSubtitle"));
    historyHint->setWordWrap(true);
    historyTitles->addWidget(historyHint);
    historyHeader->addLayout(historyTitles, 1);
    m_dayCount = createLabel(QStringLiteral("0 Days"), QStringLiteral("tableCount"));
    m_dayCount->setAlignment(Qt::AlignCenter);
    historyHeader->addWidget(m_dayCount, 0, Qt::AlignTop);
    historyLayout->addLayout(historyHeader);
    m_history = new QTableWidget;
    m_history->setObjectName(QStringLiteral("tableHistory"));
    m_history->setMinimumHeight(120);
    // The height limit makes the history scroll within its own frame when it grows long. Reading
    // further days hangs on that scroll bar reaching its end, so a table that grew with its rows
    // would not trigger it.
    m_history->setMaximumHeight(260);
    m_history->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    historyLayout->addWidget(m_history);
    contentLayout->addWidget(historyCard);

    // Status.
    QFrame *statusCard = createCard(QStringLiteral("statusCard"));
    auto *statusLayout = new QVBoxLayout(statusCard);
    statusLayout->setContentsMargins(12, 9, 12, 9);
    statusLayout->setSpacing(3);
    m_statusLine = createLabel(QStringLiteral("Ready"), QStringLiteral("statusText"));
    m_statusLine->setWordWrap(true);
    m_summaryLine = createLabel(
        QStringLiteral("0 Present \u2022 0 Absent \u2022 0 Half-Day \u2022 0 Paid Leave"),
        QStringLiteral("statusText"));
    m_summaryLine->setWordWrap(true);
    statusLayout->addWidget(m_statusLine);
    statusLayout->addWidget(m_summaryLine);
    contentLayout->addWidget(statusCard);

    scroll->setWidget(content);
}

// Fixes the column order that the rest of the code addresses by number. In the sheet, column 0
// carries the staff id as data, 1 the photo, 4 the radio buttons and 5 the state; in the history,
// column 0 carries the stored date. Moving a column means changing those numbers as well.
void StaffAttendance::setupTable()
{
    m_sheet->setColumnCount(6);
    m_sheet->setHorizontalHeaderLabels({QStringLiteral("STAFF ID"), QStringLiteral("PHOTO"),
                                        QStringLiteral("STAFF NAME"), QStringLiteral("DESIGNATION"),
                                        QStringLiteral("MARK ATTENDANCE"),
                                        QStringLiteral("CURRENT STATE")});
    QHeaderView *header = m_sheet->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // A width of 0 marks a column that stretches. The fixed ones add up to 58 + 58 + 230 + 105 =
    // 451 pixels, so at a table width of 1001 the name and the designation share the remaining
    // 550, or 275 each.
    const int widths[6] = {58, 58, 0, 0, 230, 105};
    for (int c = 0; c < 6; ++c) {
        if (widths[c] > 0) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            m_sheet->setColumnWidth(c, widths[c]);
        } else {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
    keepCaptionsWhole(header);
    m_sheet->verticalHeader()->setVisible(false);
    m_sheet->verticalHeader()->setDefaultSectionSize(64);
    // Marks are set through the radio buttons, so cells can be neither edited nor selected and the
    // table itself takes no keyboard focus.
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sheet->setSelectionMode(QAbstractItemView::NoSelection);
    m_sheet->setFocusPolicy(Qt::NoFocus);
    m_sheet->setAlternatingRowColors(true);
    m_sheet->setWordWrap(false);
    // The icon has to fit the photo column of 58 pixels and the row height of 64.
    m_sheet->setIconSize(QSize(45, 45));

    m_history->setColumnCount(7);
    m_history->setHorizontalHeaderLabels({QStringLiteral("DATE"), QStringLiteral("TOTAL"),
                                          QStringLiteral("PRESENT"), QStringLiteral("ABSENT"),
                                          QStringLiteral("HALF-DAY"), QStringLiteral("PAID LEAVE"),
                                          QStringLiteral("PRESENT RATE")});
    m_history->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_history->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_history->verticalHeader()->setVisible(false);
    m_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_history->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_history->setSelectionMode(QAbstractItemView::SingleSelection);
    m_history->setAlternatingRowColors(true);
    m_history->setCursor(Qt::PointingHandCursor);
    m_history->setWordWrap(false);
}

// Checks the connection and prepares both tables, staff first. It reports a failure itself, so
// callers just return on false and must not show a second message.
bool StaffAttendance::ensureTables()
{
    QString error;
    if (!databaseAvailable()) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Database connection is not open."));
        return false;
    }
    if (!createStaffMasterTable(&error)) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Unable to access staff_master table.\n\n") + error);
        return false;
    }
    // Tested again after the first table was handled, so a connection lost in between is reported
    // as such and not as trouble with the attendance table.
    if (!databaseAvailable()) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Database connection is not open."));
        return false;
    }
    if (!createStaffAttendanceTable(&error)) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Unable to create staff_attendance table.\n\n") + error);
        return false;
    }
    return true;
}

// Reads the sheet and the history whenever the page is shown, so changes to staff or attendance
// made elsewhere appear. The check comes first because the history load does not prepare the
// tables itself.
void StaffAttendance::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!ensureTables())
        return;
    loadAttendanceSheet();
    loadAttendanceHistory();
}

void StaffAttendance::loadPreviousDay()
{
    // Setting the date is enough, as dateChanged loads the sheet. A direct load here as well would
    // read the day twice.
    m_date->setDate(m_date->date().addDays(-1));
}

void StaffAttendance::loadNextDay()
{
    m_date->setDate(m_date->date().addDays(1));
}

void StaffAttendance::loadToday()
{
    // If today is already shown, the date does not change and nothing is read; Reload is the way
    // to read the same day again.
    m_date->setDate(Clock::today());
}

// Reopens the day of a double-clicked history row by setting the date field. The date is taken
// from the data kept in column 0 and not from the visible text, which is in the shown form. A date
// that does not parse leaves the page as it is.
void StaffAttendance::loadHistoryDate(int row, int column)
{
    Q_UNUSED(column);
    if (row < 0 || row >= m_history->rowCount() || !m_history->item(row, 0))
        return;
    const QDate day = QDate::fromString(m_history->item(row, 0)->data(Qt::UserRole).toString(),
                                        kStoredDate);
    if (day.isValid())
        m_date->setDate(day);
}

// Reads the chosen day and shows it, either by refilling the present rows or by building them
// anew. In both cases the radio buttons are set from the stored marks, so marks that were clicked
// but not saved are replaced.
void StaffAttendance::loadAttendanceSheet()
{
    if (!ensureTables())
        return;
    const QDate day = m_date->date();
    QList<AttendanceSheetRow> rows;
    SheetLoadFailure failure = SheetLoadFailure::None;
    QString error;
    // The rows are read before the table is touched, so the new list can be compared with the one
    // on screen.
    const bool loaded = loadAttendanceSheetRows(day, &rows, &failure, &error);

    m_sheet->setUpdatesEnabled(false);
    // The rows may be kept only if the load worked and the new list, the remembered list, the
    // groups and the table agree in length. The loop then compares ids by position: 3, 5, 8
    // against 3, 5, 8 keeps the rows, while 3, 8, 5 differs at the second place and leads to a
    // rebuild. Building four buttons per person is the costly part that this saves when days are
    // changed.
    bool sameStaff = loaded && rows.size() == m_sheetRows.size()
        && m_groups.size() == m_sheet->rowCount() && rows.size() == m_sheet->rowCount();
    for (int r = 0; sameStaff && r < rows.size(); ++r)
        sameStaff = rows.at(r).staffId == m_sheetRows.at(r).staffId;
    if (sameStaff) {
        // The same members as shown: only the day's marks change, so the rows
        // and their buttons are kept and set from the database.
        for (int r = 0; r < rows.size(); ++r)
            fillSheetRow(r, rows.at(r));
    } else {
        // A failed load ends up here too, because sameStaff is then false. The groups, the rows,
        // the remembered staff and the icon marks go together, so no list outlives the rows it
        // describes.
        clearButtonGroups();
        m_sheet->setRowCount(0);
        m_sheetRows.clear();
        m_iconShown.clear();
    }
    if (!loaded) {
        // Painting has to be switched on again before this early return, or the table would stay
        // frozen on screen.
        m_sheet->setUpdatesEnabled(true);
        // The text is kept and not just shown, as saveAttendanceSheet refuses to save while it is
        // set. A later successful load clears it.
        m_sheetFailure = (failure == SheetLoadFailure::Prepare
                              ? QStringLiteral("Unable to prepare staff list.\n\n")
                              : QStringLiteral("Unable to load active staff.\n\n"))
            + error;
        Prompts::critical(this, QStringLiteral("Database Error"), m_sheetFailure);
        return;
    }
    m_sheetFailure.clear();

    const QStringList texts = {QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("HD"),
                               QStringLiteral("PL")};
    if (!sameStaff) {
        // Both lists are filled before the table gets its rows. A scroll or resize may call
        // showVisiblePhotos at any time after that, and it indexes the two lists by the same row
        // number.
        m_sheetRows = rows;
        m_iconShown = QList<bool>(rows.size(), false);
        m_sheet->setRowCount(int(rows.size()));
    }
    for (int r = 0; !sameStaff && r < rows.size(); ++r) {
        m_sheet->setRowHeight(r, 64);
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("attendanceChoiceBox"));
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(4, 2, 4, 2);
        boxLayout->setSpacing(7);
        // One group per row makes the four buttons exclude each other within that row. The page is
        // the parent, not the cell widget, so clearButtonGroups is responsible for deleting it.
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        // The button ids run from 1 to 4 while the captions are counted from 0, so id 3 takes the
        // caption at index 2, "HD". updateSummaryCounters relies on the same numbers, and
        // attendanceStatusForId turns them into the stored words.
        for (int id = 1; id <= 4; ++id) {
            auto *radio = new QRadioButton(texts.at(id - 1), box);
            radio->setToolTip(attendanceStatusForId(id));
            boxLayout->addWidget(radio);
            group->addButton(radio, id);
        }
        connect(group, &QButtonGroup::idClicked, this, &StaffAttendance::updateSummaryCounters);
        // Appended in row order, so the group at index r belongs to row r. The save and the
        // counters depend on that.
        m_groups.append(group);
        m_sheet->setCellWidget(r, 4, box);
        // Shows the clicked status in the last column at once, although nothing is stored until
        // Save. The captured row number stays right because the sheet is not sortable, and a
        // rebuild deletes the group together with this connection. The signal comes from user
        // clicks, so setting a button while loading does not run it.
        connect(group, &QButtonGroup::idClicked, this, [this, r](int id) {
            if (r < m_sheet->rowCount() && m_sheet->item(r, 5)) {
                m_sheet->item(r, 5)->setText(attendanceStatusForId(id));
                updateSummaryCounters();
            }
        });
        // Comes after the group and its buttons are in place, because fillSheetRow checks one of
        // those buttons.
        fillSheetRow(r, rows.at(r));
    }
    // Called here directly because new rows at an unchanged scroll position and size cause neither
    // of the events that otherwise bring in the photos.
    showVisiblePhotos();
    m_sheet->setUpdatesEnabled(true);
    m_staffCount->setText(QStringLiteral("%1 Staff").arg(m_sheet->rowCount()));
    updateSummaryCounters();
    m_statusLine->setText(QStringLiteral("Sheet loaded for %1").arg(day.toString(kShownDate)));
}

// Writes one person's data into row r, for new and kept rows alike. The row must already have its
// group and its places in m_sheetRows and m_iconShown. Placing a new item in a cell deletes the
// old one, so refilling leaves nothing behind.
void StaffAttendance::fillSheetRow(int r, const AttendanceSheetRow &row)
{
    QTableWidgetItem *idItem = createCenteredItem(QString::number(row.staffId));
    // The id is stored as data beside the text, and saveAttendanceSheet reads it from there, so
    // the shown text could be formatted differently without harm.
    idItem->setData(Qt::UserRole, row.staffId);
    m_sheet->setItem(r, 0, idItem);
    // The photo cell is kept if it exists, since a new item would lose an icon that has already
    // been loaded.
    if (!m_sheet->item(r, 1))
        m_sheet->setItem(r, 1, createCenteredItem(QString()));
    // The comparison needs the old row, so it stands before m_sheetRows is overwritten. A changed
    // photo drops the icon and clears the mark, and showVisiblePhotos fetches the new one when the
    // row is in view. For a freshly built row both sides are equal and the mark is already false.
    if (m_sheetRows.at(r).photo != row.photo) {
        m_sheet->item(r, 1)->setIcon(QIcon());
        m_iconShown[r] = false;
    }
    m_sheetRows[r] = row;
    auto *name = new QTableWidgetItem(row.name.isEmpty() ? QStringLiteral("Unnamed Staff")
                                                         : row.name);
    name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sheet->setItem(r, 2, name);
    auto *designation = new QTableWidgetItem(row.designation.isEmpty() ? QStringLiteral("\u2014")
                                                                       : row.designation);
    designation->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sheet->setItem(r, 3, designation);
    // Setting a button this way is no click.
    m_groups.at(r)->button(attendanceIdForStatus(row.savedStatus))->setChecked(true);
    // Without a stored mark the state reads "Not Saved", even though a radio button is checked.
    // That tells a preset choice from a recorded one, and it turns into the stored word when the
    // sheet is read again after a save.
    m_sheet->setItem(r, 5, createCenteredItem(row.savedStatus.isEmpty() ? QStringLiteral("Not Saved")
                                                                        : row.savedStatus));
}

// A taller viewport uncovers rows without moving the scroll bar, so the resize has to be caught
// separately. The event is passed on in every case, and the table still handles its own resize.
bool StaffAttendance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sheet->viewport() && event->type() == QEvent::Resize)
        showVisiblePhotos();
    return QWidget::eventFilter(watched, event);
}

// Loads thumbnails for the rows in view that have not been handled yet, so a long staff list does
// not read every picture on opening.
void StaffAttendance::showVisiblePhotos()
{
    int first = 0;
    // Starting with last below first makes the loop run zero times if no row is reported as
    // visible.
    int last = -1;
    visibleTableRows(m_sheet, &first, &last);
    for (int r = first; r <= last && r < m_sheetRows.size(); ++r) {
        // The item can be missing while the table is being emptied or filled, when m_sheetRows is
        // already or still longer than the finished rows. Such a row is skipped without being
        // marked, so a later call can still serve it.
        if (m_iconShown.at(r) || !m_sheet->item(r, 1))
            continue;
        // Marked before the picture is fetched and whatever the result, so a missing photo is not
        // tried again on each scroll. The mark is cleared when the row's photo changes or the
        // sheet is rebuilt.
        m_iconShown[r] = true;
        const QPixmap thumbnail = m_photos.thumbnail(m_sheetRows.at(r).staffId,
                                                     m_sheetRows.at(r).photo);
        if (!thumbnail.isNull())
            m_sheet->item(r, 1)->setIcon(QIcon(thumbnail));
    }
}

// Counts the radio buttons as they stand, saved or not, so the cards follow each click. For the
// same reason the figures can differ from the history until the day is saved.
void StaffAttendance::updateSummaryCounters()
{
    const int total = m_sheet->rowCount();
    int present = 0, absent = 0, halfDay = 0, paidLeave = 0;
    for (int r = 0; r < total && r < m_groups.size(); ++r) {
        // The cases are the button ids given when the row was built. Present has no case of its
        // own: id 1 goes to the default, and so would a group with nothing checked.
        switch (m_groups.at(r)->checkedId()) {
        case 2:
            ++absent;
            break;
        case 3:
            ++halfDay;
            break;
        case 4:
            ++paidLeave;
            break;
        default:
            ++present;
            break;
        }
    }
    // With no rows the rate is set to 0 to avoid dividing by zero. Half-days and paid leave do not
    // count as present: 8 staff with 6 present, 1 absent and 1 half-day give 6 * 100 / 8 = 75.0%.
    const double rate = total < 1 ? 0.0 : present * 100.0 / total;
    m_total->setText(QString::number(total));
    m_present->setText(QString::number(present));
    m_absent->setText(QString::number(absent));
    m_halfDay->setText(QString::number(halfDay));
    m_paidLeave->setText(QString::number(paidLeave));
    m_rate->setText(QStringLiteral("%1%").arg(QString::number(rate, 'f', 1)));
    m_summaryLine->setText(
        QStringLiteral("%1 Present \u2022 %2 Absent \u2022 %3 Half-Day \u2022 %4 Paid Leave")
            .arg(present)
            .arg(absent)
            .arg(halfDay)
            .arg(paidLeave));
}

// Collects one mark for each row of the sheet and passes the whole day to saveAttendanceDay. Rows
// nobody clicked are included with their preset button, so a save covers the full list. On failure
// the method returns without reloading, and the marks stay on screen for another try.
void StaffAttendance::saveAttendanceSheet()
{
    if (!ensureTables())
        return;
    // An empty sheet that failed to load is not a day without staff.
    if (!m_sheetFailure.isEmpty()) {
        Prompts::critical(this, QStringLiteral("Save Failed"),
                          QStringLiteral("Attendance could not be saved.\n\n") + m_sheetFailure);
        return;
    }
    const QDate day = m_date->date();
    QList<AttendanceMark> marks;
    for (int r = 0; r < m_sheet->rowCount(); ++r) {
        AttendanceMark mark;
        QTableWidgetItem *idItem = m_sheet->item(r, 0);
        // A row without its id or its group is still added, but flagged as invalid and not
        // silently left out, so saveAttendanceDay learns that the sheet was incomplete.
        if (!idItem || r >= m_groups.size()) {
            mark.valid = false;
        } else {
            mark.staffId = idItem->data(Qt::UserRole).toInt();
            mark.status = attendanceStatusForId(m_groups.at(r)->checkedId());
        }
        marks.append(mark);
    }
    SheetSaveFailure failure = SheetSaveFailure::None;
    QString error;
    if (!saveAttendanceDay(day, marks, &failure, &error)) {
        switch (failure) {
        case SheetSaveFailure::Begin:
            Prompts::critical(this, QStringLiteral("Database Error"),
                              QStringLiteral("Could not start attendance transaction.\n\n") + error);
            break;
        case SheetSaveFailure::Commit:
            Prompts::critical(this, QStringLiteral("Database Error"),
                              QStringLiteral("Attendance transaction could not be committed.\n\n")
                                  + error);
            break;
        // Reasons without a message of their own end here, so a failed save does not pass without
        // a word.
        default:
            Prompts::critical(this, QStringLiteral("Save Failed"),
                              QStringLiteral("Attendance could not be saved.\n\n") + error);
            break;
        }
        return;
    }
    // Reading the day back turns the "Not Saved" states into the stored ones, and the history
    // picks up the new counts. The staff are normally unchanged, so the rows and their buttons are
    // kept.
    loadAttendanceSheet();
    loadAttendanceHistory();
    const QString shown = day.toString(kShownDate);
    // Has to follow the reload, because loadAttendanceSheet writes its own text to the same line.
    m_statusLine->setText(QStringLiteral("Attendance saved for %1").arg(shown));
    Prompts::information(this, QStringLiteral("Attendance Saved"),
                         QStringLiteral("Attendance saved successfully for %1.").arg(shown));
}

void StaffAttendance::loadAttendanceHistory()
{
    // The days shown are read again, at least a page of them: an unchanged
    // history keeps its rows and the place it was scrolled to.
    const int wanted = std::max(kSizedListRows, int(m_historyRows.size()));
    // A fresh reader starts again from the beginning and replaces m_historyReader only after a
    // successful read. Scrolling later goes on from where this read stopped.
    AttendanceHistoryReader reader;
    QList<AttendanceHistoryRow> rows;
    qint64 days = 0;
    QString error;
    // The tests run from left to right and stop at the first failure, so no query is tried without
    // a connection. The total and the rows are read separately, since the rows are just the part
    // read so far.
    if (!databaseAvailable() || !countAttendanceDays(&days, &error)
        || !reader.readDays(wanted, &rows, &error)) {
        // Table, remembered rows and reader are reset together. An empty m_historyRows also stops
        // readMoreHistory, so scrolling cannot go on from a list that failed to load.
        m_history->setRowCount(0);
        m_historyRows.clear();
        m_historyReader = AttendanceHistoryReader();
        // Without a connection the error text would be empty, and the callers have already run
        // ensureTables, which reports that case, so the status line is left alone.
        if (databaseAvailable())
            m_statusLine->setText(Prompts::statusLineText(QStringLiteral("History could not be loaded: ") + error));
        return;
    }
    m_historyReader = reader;
    if (rows == m_historyRows && m_history->rowCount() == rows.size()) {
        // The same days with the same counts as shown: the rows stay, and the
        // table is left as a fresh fill leaves it (nothing selected or current).
        m_history->selectionModel()->clear();
    } else {
        m_history->setUpdatesEnabled(false);
        m_history->setRowCount(0);
        // appendHistoryRows adds to both the table and this list, so both have to be empty first
        // or the days would appear twice.
        m_historyRows.clear();
        appendHistoryRows(rows);
        m_history->setUpdatesEnabled(true);
    }
    // This is the number of all saved days, which can be larger than the number of rows read into
    // the table so far.
    m_dayCount->setText(QStringLiteral("%1 Days").arg(days));
}

// Adds the next page when the history is scrolled to its end. It does nothing once the reader is
// finished or while no rows are shown. If reading fails, the days already listed stay and the
// reason goes to the status line.
void StaffAttendance::readMoreHistory()
{
    if (m_historyReader.atEnd() || m_historyRows.isEmpty())
        return;
    QList<AttendanceHistoryRow> rows;
    QString error;
    if (!m_historyReader.readDays(kSizedListRows, &rows, &error)) {
        m_statusLine->setText(Prompts::statusLineText(QStringLiteral("History could not be loaded: ") + error));
        return;
    }
    appendHistoryRows(rows);
}

// Adds days below the existing ones and records them in m_historyRows, which has to match the
// table row for row because loadAttendanceHistory compares against it. It serves both the first
// fill and the pages read while scrolling.
void StaffAttendance::appendHistoryRows(const QList<AttendanceHistoryRow> &rows)
{
    // Taken before the table grows, so it is the index of the first new row: with 40 rows present,
    // the new days start at row 40.
    const int first = m_history->rowCount();
    m_history->setRowCount(first + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const int r = first + i;
        const AttendanceHistoryRow &row = rows.at(i);
        // A stored text that is not a valid date is shown as it stands, so the row is still
        // visible. The stored text is kept as data in either case, and loadHistoryDate refuses it
        // if it does not parse.
        const QDate day = QDate::fromString(row.date, kStoredDate);
        QTableWidgetItem *date = createCenteredItem(day.isValid() ? day.toString(kShownDate)
                                                                  : row.date);
        date->setData(Qt::UserRole, row.date);
        m_history->setItem(r, 0, date);
        m_history->setItem(r, 1, createCenteredItem(QString::number(row.total)));
        m_history->setItem(r, 2, createCenteredItem(QString::number(row.present)));
        m_history->setItem(r, 3, createCenteredItem(QString::number(row.absent)));
        m_history->setItem(r, 4, createCenteredItem(QString::number(row.halfDay)));
        m_history->setItem(r, 5, createCenteredItem(QString::number(row.paidLeave)));
        // The same rule as in updateSummaryCounters, so a saved day shows the same rate in both
        // places: 17 present out of 20 gives 85.0%. A day without entries gives 0.0%.
        const double rate = row.total < 1 ? 0.0 : row.present * 100.0 / row.total;
        m_history->setItem(r, 6, createCenteredItem(
                                     QStringLiteral("%1%").arg(QString::number(rate, 'f', 1))));
    }
    m_historyRows += rows;
}

// Stores one person's mark for one day without saving the rest of the sheet. The dialog lives on
// the stack and owns its widgets, so each way out of this method removes them. The page is read
// again only after a successful save.
void StaffAttendance::openManualAttendanceDialog()
{
    if (!ensureTables())
        return;
    QList<ActiveStaffChoice> staff;
    QString error;
    if (!loadActiveStaffChoices(&staff, &error)) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Unable to load staff list.\n\n") + error);
        return;
    }

    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Manual Attendance Entry"));
    dialog.setMinimumSize(430, 280);
    dialog.resize(500, 320);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);
    layout->addWidget(createLabel(QStringLiteral("Manual Attendance Entry"),
                                  QStringLiteral("sectionTitle")));
    QLabel *hint = createLabel(QStringLiteral("Choose date, staff and status. Existing entry for "
                                              "the same date will be updated."),
                               QStringLiteral("sectionSubtitle"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);

    // Starts on the day shown on the page, but may be changed to any other; the page then moves to
    // that day after the save.
    auto *date = new QDateEdit(m_date->date(), &dialog);
    date->setObjectName(QStringLiteral("dateManualAttendance"));
    date->setCalendarPopup(true);
    date->setDisplayFormat(kShownDate);
    auto *staffBox = new QComboBox(&dialog);
    staffBox->setObjectName(QStringLiteral("cmbManualStaff"));
    staffBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The staff id goes in as the item's data, so the selection does not depend on the visible
    // text. A person with id 7 and neither name nor designation appears as "7", a dot and "Unnamed
    // Staff". Name and designation are inserted in one arg call, so a percent sign and digit in a
    // name are left as typed.
    for (const ActiveStaffChoice &choice : staff) {
        const QString name = choice.name.isEmpty() ? QStringLiteral("Unnamed Staff") : choice.name;
        const QString designation = choice.designation.isEmpty()
            ? QString()
            : QStringLiteral("  \u2022  ") + choice.designation;
        staffBox->addItem(QStringLiteral("%1  \u2022  %2%3").arg(choice.id).arg(name, designation),
                          choice.id);
    }
    // Checked before the dialog is run, so the user does not meet a form that could not be
    // completed.
    if (staffBox->count() == 0) {
        Prompts::warning(this, QStringLiteral("No Staff"),
                         QStringLiteral("No active staff member is available."));
        return;
    }
    auto *statusBox = new QComboBox(&dialog);
    statusBox->setObjectName(QStringLiteral("cmbManualStatus"));
    // Each word is stored as text and as data, and the save reads the data. The visible text could
    // be changed without changing what is stored.
    for (const QString &word : {kAttendancePresent, kAttendanceAbsent, kAttendanceHalfDay,
                                kAttendancePaidLeave})
        statusBox->addItem(word, word);
    form->addRow(QStringLiteral("Date"), date);
    form->addRow(QStringLiteral("Staff"), staffBox);
    form->addRow(QStringLiteral("Status"), statusBox);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);

    // The button box does not close the dialog by itself, so this handler decides. It accepts
    // after a successful save and otherwise leaves the dialog open with the choices intact.
    // Capturing by reference works because the dialog runs and ends within this method, while the
    // captured variables still exist.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&]() {
        const int staffId = staffBox->currentData().toInt();
        // An item without usable data converts to 0, so this test also covers the case where
        // nothing is selected.
        if (staffId < 1) {
            Prompts::warning(&dialog, QStringLiteral("Invalid Staff"),
                             QStringLiteral("Please select a staff member."));
            return;
        }
        ManualSaveFailure failure = ManualSaveFailure::None;
        QString saveError;
        if (saveManualAttendance(staffId, date->date(), statusBox->currentData().toString(),
                                 &failure, &saveError)) {
            dialog.accept();
            return;
        }
        switch (failure) {
        case ManualSaveFailure::Begin:
            Prompts::critical(&dialog, QStringLiteral("Database Error"),
                              QStringLiteral("Could not start transaction.\n\n") + saveError);
            break;
        case ManualSaveFailure::Prepare:
            Prompts::critical(&dialog, QStringLiteral("Save Failed"),
                              QStringLiteral("Unable to prepare attendance entry.\n\n") + saveError);
            break;
        case ManualSaveFailure::Execute:
            Prompts::critical(&dialog, QStringLiteral("Save Failed"),
                              QStringLiteral("Manual attendance could not be saved.\n\n")
                                  + saveError);
            break;
        // Whatever is not Begin, Prepare or Execute is reported as a failed commit, the remaining
        // step of the save.
        default:
            Prompts::critical(&dialog, QStringLiteral("Database Error"),
                              QStringLiteral("Transaction could not be committed.\n\n") + saveError);
            break;
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Cancelling returns here without a reload, so marks clicked on the page but not yet saved
    // stay as they are.
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QDate saved = date->date();
    // Moving to another day already loads it through dateChanged, but an entry for the day on
    // screen changes no date and sends no signal. The direct load below makes sure the new mark is
    // shown in that case too.
    m_date->setDate(saved);
    loadAttendanceSheet();
    loadAttendanceHistory();
    // Written last, because loading the sheet and a failed history read use the same status line
    // and would cover this message.
    m_statusLine->setText(
        QStringLiteral("Manual attendance saved for %1").arg(saved.toString(kShownDate)));
}
