/*
 * Shows one employee's salary for a chosen month, lets the adjustments be typed and releases the
 * result. A change of employee, month or year runs onStaffSelectionChanged, which reads the
 * database and settles on one of three views: the saved voucher, a month before joining, or an
 * editable calculation. Typing in an adjustment runs calculateNetSalary, which works from
 * baseSalary, pendingAdvance and attendanceCut, so these must be set before it is called. The
 * release hands over the selection and the raw texts, not the figures on display; releaseSalary
 * reads and computes everything again. buildUi must run before any other method touches a widget.
 */
#include "salarystatement.h"

#include "books/money.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "payroll/payrollwidgets.h"
#include "payroll/salaryrelease.h"
#include "payroll/stafftables.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A NULL status counts as active, while an empty one does not: COALESCE replaces NULL alone, and
// '' is not 'ACTIVE'. loadActiveStaff reads the columns by position as id, name and designation.
const QString kActiveStaffSql = QStringLiteral(
    R"(SELECT id, COALESCE(name,''), COALESCE(designation,'') FROM staff_master WHERE UPPER(TRIM(COALESCE(status,'Active')))='ACTIVE' ORDER BY name COLLATE NOCASE ASC)");

const QString kZeroAmount = QStringLiteral("0.00");
const QString kEmptyWarning =
    QStringLiteral("Select an employee to fetch Staff Master, Attendance and Advance data.");
const QString kLiveWarning = QStringLiteral(
    "Bonus and other deductions are manual. Advance Recovery is linked to Staff Advances.");
// The amount is appended directly, so the trailing space belongs to the text.
const QString kBalanceAfter = QStringLiteral("Advance balance after this release: ");
const QString kShownJoinDate = QStringLiteral("dd-MM-yyyy");

// The page's looks.
QString pageStyle()
{
    // The selectors are the object names given in buildUi and its helpers, so renaming a widget
    // there without its rule here drops its look. The four metric values share one size and weight
    // and then get a colour each.
    return PageStyle()
        .rule(QStringLiteral("QWidget#SalaryStatement"),
              QStringLiteral("background:#f5f7fb; color:#172033; font-family:\"Segoe UI\";"))
        .rule(QStringLiteral("QScrollArea#mainScrollArea"),
              QStringLiteral("border:none; background:transparent;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:transparent;"))
        .cards({QStringLiteral("card")}, CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e2e8f0"), 12})
        .cards({QStringLiteral("metricCard1"), QStringLiteral("metricCard2"), QStringLiteral("metricCard3"), QStringLiteral("metricCard4")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e2e8f0"), 11})
        .labels({QStringLiteral("pageTitle")}, TextLook{23, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("sectionHint")}, TextLook{11, 0, QStringLiteral("#718096")})
        .rule(QStringLiteral("QLabel#badge"),
              QStringLiteral("background:#eaf2ff; color:#1769d1; border-radius:9px; padding:7px 10px; font-size:10px; font-weight:700;"))
        .labels({QStringLiteral("sectionTitle")}, TextLook{15, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("fieldLabel"), QStringLiteral("metricLabel")}, TextLook{10, 600, QStringLiteral("#667085")})
        .rule(QStringLiteral("QLabel#metricLabel"),
              QStringLiteral("letter-spacing:0.5px;"))
        .labels({QStringLiteral("metricValue1"), QStringLiteral("metricValue2"), QStringLiteral("metricValue3"), QStringLiteral("metricValue4")}, TextLook{18, 700, QString()})
        .labels({QStringLiteral("metricValue1")}, TextLook{0, 0, QStringLiteral("#1769d1")})
        .labels({QStringLiteral("metricValue2")}, TextLook{0, 0, QStringLiteral("#c56b00")})
        .labels({QStringLiteral("metricValue3")}, TextLook{0, 0, QStringLiteral("#c43c45")})
        .labels({QStringLiteral("metricValue4")}, TextLook{0, 0, QStringLiteral("#17854b")})
        .labels({QStringLiteral("rateValue")}, TextLook{12, 700, QStringLiteral("#1769d1")})
        .rule(QStringLiteral("QLabel#smallInfo"),
              QStringLiteral("color:#596579; font-size:11px;"))
        .rule(QStringLiteral("QLabel#summaryValue"),
              QStringLiteral("color:#334155; font-size:13px; font-weight:700;"))
        .rule(QStringLiteral("QLabel#summaryNet"),
              QStringLiteral("color:#17854b; font-size:15px; font-weight:800;"))
        .rule(QStringLiteral("QComboBox, QDateEdit, QLineEdit"),
              QStringLiteral("min-height:38px; background:#fbfcfe; border:1px solid #d8e0eb; border-radius:8px; padding:0px 9px; color:#172033; font-size:12px;"))
        .rule(QStringLiteral("QComboBox:focus, QDateEdit:focus, QLineEdit:focus"),
              QStringLiteral("border-color:#2878d7; background:#ffffff;"))
        .rule(QStringLiteral("QLineEdit[readOnly=\"true\"]"),
              QStringLiteral("background:#f8fafc; color:#344054;"))
        .rule(QStringLiteral("QPushButton#btnRefresh, QPushButton#btnClear"),
              QStringLiteral("background:#ffffff; color:#334155; border:1px solid #d8e0eb; border-radius:8px; min-height:38px; padding:0px 14px; font-size:11px; font-weight:600;"))
        .rule(QStringLiteral("QPushButton#btnRefresh:hover, QPushButton#btnClear:hover"),
              QStringLiteral("background:#f6f8fc; border-color:#b9c4d3;"))
        .rule(QStringLiteral("QPushButton#btnProcessSalary"),
              QStringLiteral("background:#1769d1; color:#ffffff; border:none; border-radius:9px; padding:0px 18px; font-size:12px; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnProcessSalary:hover"),
              QStringLiteral("background:#125bb8;"))
        .rule(QStringLiteral("QPushButton#btnProcessSalary:disabled"),
              QStringLiteral("background:#aab4c3; color:#ffffff;"))
        .rule(QStringLiteral("QProgressBar"),
              QStringLiteral("background:#edf1f7; border:none; border-radius:5px; max-height:9px; min-height:9px; text-align:center;"))
        .rule(QStringLiteral("QProgressBar::chunk"),
              QStringLiteral("background:#2878d7; border-radius:5px;"))
        .rule(QStringLiteral("QLabel#warningLabel"),
              QStringLiteral("background:#fff7e8; color:#a85d00; border:1px solid #f1dfba; border-radius:8px; padding:8px 10px; font-size:10px;"))
        .rule(QStringLiteral("QLabel#statusLabel"),
              QStringLiteral("background:#eef7f2; color:#17854b; border:1px solid #d5eddf; border-radius:8px; padding:8px 10px; font-size:10px; font-weight:600;"))
        .sheet();
}

// For figures that code alone fills in. The read-only property also selects the grey QLineEdit
// rule of the style sheet.
QLineEdit *createReadOnlyField(const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return field;
}

// The name "card" picks the white rounded look. The metric cards take the frame from here and are
// renamed afterwards, which moves them to their own rule.
QFrame *createCard(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return frame;
}

// A section card's column: 18 on every side, its title on top.
QVBoxLayout *sectionColumn(QFrame *card, int spacing, const QString &title)
{
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(spacing);
    column->addWidget(textLabel(title, QStringLiteral("sectionTitle"), card));
    return column;
}

// An input that starts at 0.00 and limits what can be typed. The validator still lets unfinished
// text such as an empty field stand, and setText is not held back by it, so calculateNetSalary and
// releaseSalary each read the text again through Salary::readAdjustment.
QLineEdit *createAdjustmentField(const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(kZeroAmount, parent);
    field->setObjectName(objectName);
    field->setMinimumHeight(40);
    // A point as decimal separator and no grouping, whatever the machine's
    // locale: "1,000" never reads as one thousand.
    auto *validator = new QDoubleValidator(0.0, Salary::kAdjustmentTop, 2, field);
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    validator->setLocale(c);
    // Without this the validator would also take exponents, its default notation being scientific:
    // "1e5" could be typed as an amount.
    validator->setNotation(QDoubleValidator::StandardNotation);
    field->setValidator(validator);
    return field;
}

// Rounds for display: 88.333 becomes "88.3". The decimal point is the same on each machine, as
// QString::number does not use the locale.
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

SalaryStatement::SalaryStatement(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SalaryStatement"));
    setWindowTitle(QStringLiteral("Salary Statement"));
    setMinimumWidth(760);
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    applyPageStyle();
    buildUi();
    // The combos and the date get their first values before the connects below, so the signals
    // they send while being filled reach no slot.
    setupPeriodCombos();
    dateProcess->setDate(Clock::today());
    progressAttendance->setRange(0, 100);
    progressAttendance->setValue(0);

    // Employee, month and year share one slot, because the salary, the attendance cut and the lock
    // all depend on the three together. The slot ignores the index it could be given and reads the
    // combos itself.
    connect(cmbEmployee, &QComboBox::currentIndexChanged, this,
            &SalaryStatement::onStaffSelectionChanged);
    connect(cmbSalaryMonth, &QComboBox::currentIndexChanged, this,
            &SalaryStatement::onStaffSelectionChanged);
    connect(cmbSalaryYear, &QComboBox::currentIndexChanged, this,
            &SalaryStatement::onStaffSelectionChanged);
    connect(txtBonus, &QLineEdit::textChanged, this, &SalaryStatement::calculateNetSalary);
    connect(txtOtherDeductions, &QLineEdit::textChanged, this,
            &SalaryStatement::calculateNetSalary);
    connect(txtAdvanceRecovery, &QLineEdit::textChanged, this,
            &SalaryStatement::calculateNetSalary);
    connect(btnProcessSalary, &QPushButton::clicked, this, &SalaryStatement::releaseAndLockSalary);
    connect(btnClear, &QPushButton::clicked, this, &SalaryStatement::clearSalaryInputs);
    connect(btnRefresh, &QPushButton::clicked, this, &SalaryStatement::refreshStaff);

    // Puts the empty state on the page. The employees come later, in showEvent, after the tables
    // have been prepared.
    resetSalaryView();
}

SalaryStatement::~SalaryStatement() = default;

// Builds the cards from top to bottom into one column inside a scroll area and stores the widgets
// used later in members. The cards are the header, period and employee, metrics, attendance,
// adjustments, calculation and process, with the status line last. It connects nothing and reads
// no data; amounts start as a formatted 0.
void SalaryStatement::buildUi()
{
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("mainScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized to the width of the view and has no horizontal bar, so a row too wide
    // for the page could not be scrolled to. The minimum width of 760 set in the constructor
    // leaves the columns their room.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pageLayout->addWidget(scroll);

    // Created without a parent; setWidget at the end of this method hands it to the scroll area,
    // which owns it from then on.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollContent"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *box = new QVBoxLayout(content);
    box->setContentsMargins(18, 18, 18, 24);
    box->setSpacing(14);

    // Header.
    QFrame *header = createCard(content);
    auto *headerBox = new QHBoxLayout(header);
    headerBox->setContentsMargins(20, 16, 20, 16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(textLabel(QStringLiteral("Salary Statement"),
                                  QStringLiteral("pageTitle"), header));
    titles->addWidget(
        textLabel(QStringLiteral("Attendance-based payroll, advance recovery and salary locking"),
                    QStringLiteral("pageSubtitle"), header));
    headerBox->addLayout(titles, 1);
    QLabel *badge = textLabel(QStringLiteral("PAYROLL \u2022 SALARY CONTROL"),
                                QStringLiteral("badge"), header);
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumWidth(175);
    headerBox->addWidget(badge);
    box->addWidget(header);

    // Period and employee.
    QFrame *period = createCard(content);
    auto *grid = new QGridLayout(period);
    grid->setContentsMargins(18, 16, 18, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(7);
    grid->addWidget(textLabel(QStringLiteral("Salary Period & Employee"),
                                QStringLiteral("sectionTitle"), period),
                    0, 0, 1, 3);
    btnRefresh = new QPushButton(QStringLiteral("\u21BB  Refresh Staff"), period);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setMinimumHeight(38);
    grid->addWidget(btnRefresh, 0, 3);
    grid->addWidget(textLabel(QStringLiteral("EMPLOYEE"), QStringLiteral("fieldLabel"), period), 1, 0);
    grid->addWidget(textLabel(QStringLiteral("MONTH"), QStringLiteral("fieldLabel"), period), 1, 1);
    grid->addWidget(textLabel(QStringLiteral("YEAR"), QStringLiteral("fieldLabel"), period), 1, 2);
    cmbEmployee = new QComboBox(period);
    cmbEmployee->setObjectName(QStringLiteral("cmbEmployee"));
    cmbEmployee->setMinimumHeight(38);
    cmbEmployee->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmbSalaryMonth = new QComboBox(period);
    cmbSalaryMonth->setObjectName(QStringLiteral("cmbSalaryMonth"));
    cmbSalaryMonth->setMinimumHeight(38);
    // The position and the text both matter. currentMonthDate takes index + 1 as the month number,
    // so January must stay first, and the text is the salary_month that vouchers are stored and
    // looked up by. Names from the machine's locale would miss vouchers stored under the English
    // ones.
    for (int m = 1; m <= 12; ++m)
        cmbSalaryMonth->addItem(QLocale::c().standaloneMonthName(m));
    cmbSalaryYear = new QComboBox(period);
    cmbSalaryYear->setObjectName(QStringLiteral("cmbSalaryYear"));
    cmbSalaryYear->setMinimumHeight(38);
    grid->addWidget(cmbEmployee, 2, 0);
    grid->addWidget(cmbSalaryMonth, 2, 1);
    grid->addWidget(cmbSalaryYear, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 0);
    box->addWidget(period);

    // Metric strip.
    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(10);
    // The order fixes what metricValue holds throughout the page: 0 base salary, 1 pending
    // advance, 2 attendance cut, 3 net payable. Other methods write to them by these numbers, and
    // the colours in the style sheet follow the same order counted from 1.
    const QStringList captions = {QStringLiteral("BASE SALARY"), QStringLiteral("PENDING ADVANCE"),
                                  QStringLiteral("ATTENDANCE CUT"), QStringLiteral("NET PAYABLE")};
    for (int n = 0; n < 4; ++n) {
        QFrame *card = createCard(content);
        // Replaces the name "card" set by createCard, so that the rule for the metric cards
        // applies.
        card->setObjectName(QStringLiteral("metricCard%1").arg(n + 1));
        auto *cardBox = new QVBoxLayout(card);
        cardBox->setContentsMargins(14, 12, 14, 12);
        cardBox->setSpacing(5);
        cardBox->addWidget(textLabel(captions.at(n), QStringLiteral("metricLabel"), card));
        metricValue[n] = textLabel(formatCurrency(0),
                                     QStringLiteral("metricValue%1").arg(n + 1), card);
        cardBox->addWidget(metricValue[n]);
        metrics->addWidget(card, 1);
    }
    box->addLayout(metrics);

    // Attendance.
    QFrame *attendance = createCard(content);
    QVBoxLayout *attendanceBox = sectionColumn(attendance, 12, QStringLiteral("Attendance Summary"));
    attendanceBox->addWidget(
        textLabel(QStringLiteral("Fetched from Staff Attendance for the selected employee and month."),
                    QStringLiteral("sectionHint"), attendance));
    auto *days = new QGridLayout;
    days->setHorizontalSpacing(10);
    days->setVerticalSpacing(6);
    const QStringList dayCaptions = {QStringLiteral("PRESENT"), QStringLiteral("ABSENT"),
                                     QStringLiteral("HALF-DAY"), QStringLiteral("PAID LEAVE")};
    txtPresentDays = createReadOnlyField(QStringLiteral("txtPresentDays"), attendance);
    txtAbsentDays = createReadOnlyField(QStringLiteral("txtAbsentDays"), attendance);
    txtHalfDays = createReadOnlyField(QStringLiteral("txtHalfDays"), attendance);
    txtPaidLeaveDays = createReadOnlyField(QStringLiteral("txtPaidLeaveDays"), attendance);
    // Paired by index with dayCaptions in the loop below; a different order here would put a count
    // under the wrong caption.
    const QList<QLineEdit *> dayFields = {txtPresentDays, txtAbsentDays, txtHalfDays,
                                          txtPaidLeaveDays};
    for (int c = 0; c < 4; ++c) {
        days->addWidget(textLabel(dayCaptions.at(c), QStringLiteral("fieldLabel"), attendance), 0, c);
        days->addWidget(dayFields.at(c), 1, c);
        days->setColumnStretch(c, 1);
    }
    attendanceBox->addLayout(days);
    auto *rateRow = new QHBoxLayout;
    rateRow->addWidget(textLabel(QStringLiteral("Attendance Rate"), QStringLiteral("fieldLabel"),
                                   attendance));
    rateRow->addStretch();
    rateValue = textLabel(QStringLiteral("0.0%"), QStringLiteral("rateValue"), attendance);
    rateRow->addWidget(rateValue);
    attendanceBox->addLayout(rateRow);
    progressAttendance = new QProgressBar(attendance);
    progressAttendance->setObjectName(QStringLiteral("progressAttendance"));
    progressAttendance->setRange(0, 100);
    progressAttendance->setValue(0);
    progressAttendance->setTextVisible(false);
    attendanceBox->addWidget(progressAttendance);
    // The shared names "smallInfo", "summaryValue" and "summaryNet" select
    // the sheet's rules; the page keeps its own pointers to these labels.
    const QString smallInfo = QStringLiteral("smallInfo");
    lblAttendanceCounts = textLabel(
        QStringLiteral("0 present \u2022 0 absent \u2022 0 half-day \u2022 0 paid leave \u2022 0 saved"),
        smallInfo, attendance);
    lblPayableDays = textLabel(QStringLiteral("0.0 / 0 payable days"), smallInfo, attendance);
    lblPerDaySalary = textLabel(QStringLiteral("Per-day salary: \u20B9 0.00"), smallInfo, attendance);
    lblAttendanceDeduction =
        textLabel(QStringLiteral("Attendance deduction: \u20B9 0.00"), smallInfo, attendance);
    attendanceBox->addWidget(lblAttendanceCounts);
    attendanceBox->addWidget(lblPayableDays);
    attendanceBox->addWidget(lblPerDaySalary);
    attendanceBox->addWidget(lblAttendanceDeduction);
    box->addWidget(attendance);

    // Adjustments.
    QFrame *adjustments = createCard(content);
    QVBoxLayout *adjustBox = sectionColumn(adjustments, 8, QStringLiteral("Salary Adjustments"));
    adjustBox->addWidget(textLabel(QStringLiteral("Bonus, other deductions and advance recovery."),
                                     QStringLiteral("sectionHint"), adjustments));
    auto *inputs = new QGridLayout;
    inputs->setHorizontalSpacing(12);
    inputs->setVerticalSpacing(6);
    inputs->addWidget(textLabel(QStringLiteral("BONUS"), QStringLiteral("fieldLabel"), adjustments), 0, 0);
    inputs->addWidget(textLabel(QStringLiteral("OTHER DEDUCTIONS"), QStringLiteral("fieldLabel"),
                                  adjustments), 0, 1);
    inputs->addWidget(textLabel(QStringLiteral("ADVANCE RECOVERY"), QStringLiteral("fieldLabel"),
                                  adjustments), 0, 2);
    txtBonus = createAdjustmentField(QStringLiteral("txtBonus"), adjustments);
    txtOtherDeductions = createAdjustmentField(QStringLiteral("txtOtherDeductions"), adjustments);
    txtAdvanceRecovery = createAdjustmentField(QStringLiteral("txtAdvanceRecovery"), adjustments);
    inputs->addWidget(txtBonus, 1, 0);
    inputs->addWidget(txtOtherDeductions, 1, 1);
    inputs->addWidget(txtAdvanceRecovery, 1, 2);
    for (int c = 0; c < 3; ++c)
        inputs->setColumnStretch(c, 1);
    adjustBox->addLayout(inputs);
    warningLabel = textLabel(
        QStringLiteral("Advance recovery is automatically capped at the employee's pending advance."),
        QStringLiteral("warningLabel"), adjustments);
    warningLabel->setWordWrap(true);
    adjustBox->addWidget(warningLabel);
    box->addWidget(adjustments);

    // Calculation.
    QFrame *calculation = createCard(content);
    QVBoxLayout *calcBox = sectionColumn(calculation, 8, QStringLiteral("Payroll Calculation"));
    auto *calcGrid = new QGridLayout;
    calcGrid->setHorizontalSpacing(16);
    calcGrid->setVerticalSpacing(10);
    const QString zero = formatCurrency(0);
    // Makes a new label at each call, all showing the same zero text. The lambda captures local
    // variables by reference, so it must not be kept beyond this method.
    auto summary = [&] { return textLabel(zero, QStringLiteral("summaryValue"), calculation); };
    lblSummaryBaseSalary = summary();
    lblSummaryAttendanceCut = summary();
    lblSummaryBonus = summary();
    lblSummaryOtherDeduction = summary();
    lblSummaryAdvanceRecovery = summary();
    lblSummaryNet = textLabel(zero, QStringLiteral("summaryNet"), calculation);
    auto caption = [&](const QString &text) {
        return textLabel(text, QStringLiteral("fieldLabel"), calculation);
    };
    calcGrid->addWidget(caption(QStringLiteral("Base Salary")), 0, 0);
    calcGrid->addWidget(lblSummaryBaseSalary, 0, 1);
    calcGrid->addWidget(caption(QStringLiteral("Other Deduction")), 0, 2);
    calcGrid->addWidget(lblSummaryOtherDeduction, 0, 3);
    calcGrid->addWidget(caption(QStringLiteral("Attendance Cut")), 1, 0);
    calcGrid->addWidget(lblSummaryAttendanceCut, 1, 1);
    calcGrid->addWidget(caption(QStringLiteral("Advance Recovery")), 1, 2);
    calcGrid->addWidget(lblSummaryAdvanceRecovery, 1, 3);
    calcGrid->addWidget(caption(QStringLiteral("Bonus")), 2, 0);
    calcGrid->addWidget(lblSummaryBonus, 2, 1);
    calcGrid->addWidget(caption(QStringLiteral("NET PAYABLE")), 2, 2);
    calcGrid->addWidget(lblSummaryNet, 2, 3);
    calcGrid->setColumnStretch(1, 1);
    calcGrid->setColumnStretch(3, 1);
    calcBox->addLayout(calcGrid);
    lblAdvanceBalanceAfter = textLabel(kBalanceAfter + zero, smallInfo, calculation);
    calcBox->addWidget(lblAdvanceBalanceAfter);
    box->addWidget(calculation);

    // Process.
    QFrame *process = createCard(content);
    auto *processBox = new QVBoxLayout(process);
    processBox->setContentsMargins(18, 14, 18, 14);
    processBox->setSpacing(10);
    auto *processTop = new QHBoxLayout;
    auto *processTitles = new QVBoxLayout;
    processTitles->setSpacing(2);
    processTitles->addWidget(textLabel(QStringLiteral("Process Salary"),
                                         QStringLiteral("sectionTitle"), process));
    processTitles->addWidget(textLabel(
        QStringLiteral("Once locked, the selected employee/month cannot be released again."),
        QStringLiteral("sectionHint"), process));
    processTop->addLayout(processTitles, 1);
    auto *dateBox = new QVBoxLayout;
    dateBox->setSpacing(3);
    dateBox->addWidget(textLabel(QStringLiteral("PROCESS DATE"), QStringLiteral("fieldLabel"), process));
    // This date is only recorded in the voucher as its processed date. The month being paid comes
    // from the month and year combos, so changing the date here recalculates nothing.
    dateProcess = new QDateEdit(process);
    dateProcess->setObjectName(QStringLiteral("dateProcess"));
    dateProcess->setCalendarPopup(true);
    dateProcess->setMinimumHeight(38);
    dateBox->addWidget(dateProcess);
    processTop->addLayout(dateBox, 0);
    processBox->addLayout(processTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnClear = new QPushButton(QStringLiteral("Clear"), process);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setMinimumHeight(40);
    // The doubled "&&" shows as one ampersand; a single one would be taken as the mark of a
    // keyboard shortcut and vanish from the text.
    btnProcessSalary = new QPushButton(QStringLiteral("\u2713  Process && Lock Salary"), process);
    btnProcessSalary->setObjectName(QStringLiteral("btnProcessSalary"));
    btnProcessSalary->setMinimumHeight(42);
    btnProcessSalary->setMinimumWidth(210);
    buttons->addWidget(btnClear);
    buttons->addWidget(btnProcessSalary);
    processBox->addLayout(buttons);
    box->addWidget(process);

    statusLabel = textLabel(QStringLiteral("Ready \u2022 Select an employee and salary period"),
                              QStringLiteral("statusLabel"), content);
    statusLabel->setWordWrap(true);
    box->addWidget(statusLabel);
    box->addStretch(1);

    // The layout is complete by now, which QScrollArea needs to size the widget it is given.
    scroll->setWidget(content);
}

void SalaryStatement::applyPageStyle()
{
    setStyleSheet(pageStyle());
}

// Offers the years from five back to two ahead and selects today's month and year. In 2024 that is
// 2019 to 2026, eight entries with 2024 at index 5. The year combo is filled with its signals
// blocked, but the month combo is not, so a call made after the constructor's connects would
// reload the selection from the month change.
void SalaryStatement::setupPeriodCombos()
{
    const QDate today = Clock::today();
    {
        const QSignalBlocker blocker(cmbSalaryYear);
        cmbSalaryYear->clear();
        for (int year = today.year() - 5; year <= today.year() + 2; ++year)
            cmbSalaryYear->addItem(QString::number(year));
        cmbSalaryYear->setCurrentIndex(cmbSalaryYear->findText(QString::number(today.year())));
    }
    const QString month = QLocale::c().standaloneMonthName(today.month());
    for (int i = 0; i < cmbSalaryMonth->count(); ++i) {
        if (cmbSalaryMonth->itemText(i).compare(month, Qt::CaseInsensitive) == 0) {
            cmbSalaryMonth->setCurrentIndex(i);
            break;
        }
    }
}

// Sets the three texts with their signals blocked; otherwise calculateNetSalary would run after
// each one, on a mix of old and new values, and could rewrite the recovery midway. As nothing is
// recalculated, the caller must follow up: with calculateNetSalary for a live month, or with the
// stored figures for a locked one.
void SalaryStatement::setInputs(const QString &bonus, const QString &other,
                                const QString &recovery)
{
    const QSignalBlocker b1(txtBonus);
    const QSignalBlocker b2(txtOtherDeductions);
    const QSignalBlocker b3(txtAdvanceRecovery);
    txtBonus->setText(bonus);
    txtOtherDeductions->setText(other);
    txtAdvanceRecovery->setText(recovery);
}

// Switches the three inputs together with Process and Clear. calculateNetSalary looks at the
// read-only state of the recovery field too and leaves its text alone while it is locked.
void SalaryStatement::setInputsEditable(bool editable)
{
    for (QLineEdit *field : {txtBonus, txtOtherDeductions, txtAdvanceRecovery}) {
        field->setReadOnly(!editable);
        // The read-only rule of the style sheet follows the property.
        field->style()->unpolish(field);
        // Qt does not apply property selectors again by itself when a property changes, so without
        // this pair the field would keep the look of its former state.
        field->style()->polish(field);
    }
    btnProcessSalary->setEnabled(editable);
    btnClear->setEnabled(editable);
}

// Returns the page to the state of no employee. The three amounts are cleared first because
// calculateNetSalary at the end computes from them. The status line is left to the caller, which
// knows why the page was emptied. Process stays enabled; releaseAndLockSalary answers a click
// without an employee with a warning.
void SalaryStatement::resetSalaryView()
{
    baseSalary = 0;
    pendingAdvance = 0;
    attendanceCut = 0;
    for (QLabel *label : metricValue)
        label->setText(formatCurrency(0));
    for (QLineEdit *field : {txtPresentDays, txtAbsentDays, txtHalfDays, txtPaidLeaveDays})
        field->setText(QStringLiteral("0"));
    setInputsEditable(true);
    setInputs(kZeroAmount, kZeroAmount, kZeroAmount);
    warningLabel->setText(kEmptyWarning);
    showAttendanceSummary(AttendanceTotals());
    calculateNetSalary();
}

// Reloads on each show, so staff, attendance or advances changed elsewhere are picked up. The
// employee selected before is kept when still active, but an editable month gets its adjustments
// set back to 0.00, since the reload ends in onStaffSelectionChanged. If the tables cannot be
// prepared, the method stops before any of them is read.
void SalaryStatement::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!ensureSalaryStatementTables()) {
        statusLabel->setText(
            QStringLiteral("Payroll database preparation failed. Check database connection."));
        return;
    }
    loadActiveStaff();
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("mainScrollArea")))
        scroll->verticalScrollBar()->setValue(0);
}

// The id of the selected employee, or 0 for none, which the callers test for. An empty combo has
// index -1. The map is keyed by position in the combo, so the two must be emptied and filled
// together, as loadActiveStaff does.
int SalaryStatement::currentStaffId() const
{
    const int index = cmbEmployee->currentIndex();
    if (index < 0 || !staffIdByIndex.contains(index))
        return 0;
    return staffIdByIndex.value(index);
}

// The first day of the selected month: index 2 with "2024" gives 1 March 2024. A year that is no
// number becomes 0 and a missing month selection gives month 0; QDate knows neither, so the result
// is invalid and the callers can test for that.
QDate SalaryStatement::currentMonthDate() const
{
    bool ok = false;
    const int year = cmbSalaryYear->currentText().trimmed().toInt(&ok);
    return QDate(ok ? year : 0, cmbSalaryMonth->currentIndex() + 1, 1);
}

// Fills the employee combo and its id map again, selects an employee and loads the page for that
// selection. The selection is remembered by id, not by position, because names added or changed
// since can move an employee within the sorted list.
void SalaryStatement::loadActiveStaff()
{
    const int remembered = currentStaffId();
    int rememberedIndex = -1;
    {
        // Clearing the combo and adding its first item both change the current index. Unblocked,
        // each would run onStaffSelectionChanged while the list and the map are only partly
        // filled.
        const QSignalBlocker blocker(cmbEmployee);
        cmbEmployee->clear();
        staffIdByIndex.clear();
        QSqlQuery q(appDatabase());
        if (!q.exec(kActiveStaffSql)) {
            statusLabel->setText(QStringLiteral("Unable to load active staff: ")
                                 + q.lastError().text());
            return;
        }
        int index = 0;
        while (q.next()) {
            const int id = q.value(0).toInt();
            QString name = q.value(1).toString().trimmed();
            // Gives the entry something to show when the name is blank: id 7 becomes "Staff #7".
            // The same entry later serves as the employee's name on the page and in the release.
            if (name.isEmpty())
                name = QStringLiteral("Staff #%1").arg(id);
            const QString designation = q.value(2).toString().trimmed();
            cmbEmployee->addItem(designation.isEmpty()
                                     ? name
                                     : name + QStringLiteral("  \u2022  ") + designation);
            // Must stay in step with addItem above: one entry and one id for each row, under the
            // same index.
            staffIdByIndex.insert(index, id);
            if (id == remembered)
                rememberedIndex = index;
            ++index;
        }
    }
    if (cmbEmployee->count() > 0) {
        const QSignalBlocker blocker(cmbEmployee);
        // An employee who is no longer active was not found above, so rememberedIndex is still -1
        // and the first entry is taken instead.
        cmbEmployee->setCurrentIndex(rememberedIndex >= 0 ? rememberedIndex : 0);
    } else {
        resetSalaryView();
        statusLabel->setText(QStringLiteral("No active employee found in Staff Master."));
        return;
    }
    // Called directly because the signal was blocked above. It would not be reliable anyway:
    // adding the first item already selects index 0, so setting 0 again sends nothing.
    onStaffSelectionChanged();
}

void SalaryStatement::refreshStaff()
{
    loadActiveStaff();
    statusLabel->setText(QStringLiteral("Staff data refreshed from Staff Master."));
}

// Loads everything for the selected employee and month. The live figures are read and shown first;
// then a stored voucher replaces them, a month before joining empties the salary, or the inputs
// open for editing. The voucher is looked for before the joining date is compared, so a locked
// month shows its snapshot even if the joining date has since been moved past it. releaseSalary
// makes its checks in the same order.
void SalaryStatement::onStaffSelectionChanged()
{
    const int staffId = currentStaffId();
    if (staffId == 0) {
        resetSalaryView();
        statusLabel->setText(QStringLiteral("Ready \u2022 Select an active employee and salary period."));
        return;
    }
    const QDate monthDate = currentMonthDate();
    if (!monthDate.isValid())
        return;

    SalaryStaff staff;
    QString error;
    // On a failure the whole view is reset, so the salary of the employee shown before does not
    // stay on the page beside the new selection.
    if (!readSalaryStaff(staffId, &staff, &error)) {
        resetSalaryView();
        statusLabel->setText(Prompts::statusLineText(QStringLiteral("Unable to read Staff Master: ") + error));
        return;
    }
    // Falls back to the combo's entry when the master name is blank, as releaseSalary does, so the
    // messages of both use the same name.
    const QString name = staff.name.isEmpty() ? cmbEmployee->currentText().trimmed() : staff.name;
    baseSalary = staff.salary;
    metricValue[0]->setText(formatCurrency(baseSalary));

    QString readError;
    // A failed read of advances or attendance does not stop here, since a locked month can still
    // be shown from its voucher. The two results are kept and reported further down for an
    // editable month. The release itself refuses to go on when either read fails.
    const bool advancesRead = fetchPendingAdvance(staffId, &pendingAdvance, &readError);
    metricValue[1]->setText(formatCurrency(pendingAdvance));

    AttendanceTotals totals;
    const bool attendanceRead =
        aggregateAttendance(staffId, monthDate, staff.joinDate, baseSalary, &totals, &readError);
    attendanceCut = totals.attendanceDeduction;
    txtPresentDays->setText(QString::number(totals.presentDays));
    txtAbsentDays->setText(QString::number(totals.absentDays));
    txtHalfDays->setText(QString::number(totals.halfDays));
    txtPaidLeaveDays->setText(QString::number(totals.paidLeaveDays));
    metricValue[2]->setText(formatCurrency(attendanceCut));
    showAttendanceSummary(totals);

    const QString month = cmbSalaryMonth->currentText().trimmed();
    const QString year = cmbSalaryYear->currentText().trimmed();
    // Only Found locks the view. A check that fails goes on as if no voucher existed, and
    // releaseSalary repeats the check inside its transaction, where a failure ends the release.
    if (findSalaryVoucher(staffId, month, year) == VoucherCheck::Found) {
        setInputsEditable(false);
        // The voucher's figures overwrite the live ones shown above. This branch returns without
        // calling calculateNetSalary, so the net, the recovery and the remaining balance stay as
        // they were stored instead of being worked out again.
        const bool ok = loadSavedVoucher(staffId, month, year);
        warningLabel->setText(
            ok ? QStringLiteral("Salary is locked for %1 \u2022 %2 %3. Saved payroll snapshot is shown.")
                     .arg(name, month, year)
               : QStringLiteral("Salary is locked, but its saved snapshot could not be read."));
        const QString designation = staff.designation.isEmpty()
                                        ? QString()
                                        : QStringLiteral(" \u2022 ") + staff.designation;
        statusLabel->setText(QStringLiteral("\U0001F512 Locked \u2022 %1 \u2022 %2 %3%4")
                                 .arg(name, month, year, designation));
        return;
    }

    // Valid only when the month ends before the joining date: for someone who joined on 10 May,
    // April gives that date, while May itself counts as a salary month.
    const QDate joinedOn = joiningAfterMonth(monthDate, staff.joinDate);
    if (joinedOn.isValid()) {
        // A month before joining has no salary: nothing to adjust; Process
        // stays to say why it releases nothing.
        baseSalary = 0;
        metricValue[0]->setText(formatCurrency(0));
        setInputs(kZeroAmount, kZeroAmount, kZeroAmount);
        setInputsEditable(false);
        // Undoes one part of setInputsEditable(false). A click then reaches releaseSalary, which
        // answers with BeforeJoining and stores nothing.
        btnProcessSalary->setEnabled(true);
        warningLabel->setText(QStringLiteral("%1 joined on %2: %3 %4 ends before joining and has no salary.")
                                  .arg(name, joinedOn.toString(kShownJoinDate), month, year));
        statusLabel->setText(QStringLiteral("No salary before joining \u2022 %1 \u2022 %2 %3")
                                 .arg(name, month, year));
        calculateNetSalary();
        return;
    }

    setInputsEditable(true);
    // Adjustments belong to one employee and one month. Starting from 0.00 after each change of
    // selection keeps a bonus typed for one person from being released with the salary of the
    // next.
    setInputs(kZeroAmount, kZeroAmount, kZeroAmount);
    warningLabel->setText(kLiveWarning);
    // A failed read is reported ahead of the entry count, because a count of 0 would otherwise
    // look like a month without saved attendance.
    if (!advancesRead || !attendanceRead)
        statusLabel->setText(Prompts::statusLineText(QStringLiteral("Unable to read attendance or advances: ") + readError));
    else if (totals.savedEntries > 0)
        statusLabel->setText(QStringLiteral("Attendance linked \u2713 \u2022 %1 saved entries \u2022 %2 \u2022 %3")
                                 .arg(QString::number(totals.savedEntries), month, year));
    else
        statusLabel->setText(
            QStringLiteral("No saved attendance entries found \u2022 %1 \u2022 %2").arg(month, year));
    // setInputs sent no signals, so the net and the summary still show the former selection until
    // this call.
    calculateNetSalary();
}

// Shows a locked month from its voucher alone. It returns false before any widget is touched, so
// the caller can word the warning to suit. Every amount comes from the stored row; none is derived
// from the others, so later changes to salary or attendance do not alter the page.
bool SalaryStatement::loadSavedVoucher(int staffId, const QString &month, const QString &year)
{
    SalaryVoucher v;
    if (!readSalaryVoucher(staffId, month, year, &v))
        return false;
    baseSalary = v.baseSalary;
    // The balance before the release, not what is pending today: the recovery shown beside it was
    // taken from this amount.
    pendingAdvance = v.advanceBalanceBefore;
    setInputs(amountText(v.bonus), amountText(v.otherDeductions),
              amountText(v.advanceDeduction));
    metricValue[0]->setText(formatCurrency(v.baseSalary));
    metricValue[1]->setText(formatCurrency(v.advanceBalanceBefore));
    metricValue[2]->setText(formatCurrency(v.attendanceDeductions));
    metricValue[3]->setText(formatCurrency(v.netPaid));
    txtPresentDays->setText(QString::number(v.presentDays));
    txtAbsentDays->setText(QString::number(v.absentDays));
    txtHalfDays->setText(QString::number(v.halfDays));
    txtPaidLeaveDays->setText(QString::number(v.paidLeaveDays));

    const double paidDays = v.paidDays();
    double rate = 0;
    // Counts below 1 leave the rate at 0 and avoid a division by zero. With 24 present, 2 paid
    // leave, 1 half-day and 30 payable days, 26.5 / 30 gives 88.33. The clamp keeps the rate
    // within the bar's range should the stored counts exceed the period.
    if (v.payableDays >= 1)
        rate = std::clamp(paidDays / v.payableDays * 100.0, 0.0, 100.0);
    rateValue->setText(QStringLiteral("%1%").arg(oneDecimal(rate)));
    // Adding 0.5 before the cut to int rounds to the nearest whole percent: 88.33 becomes 88 and
    // 88.5 becomes 89.
    progressAttendance->setValue(int(rate + 0.5));
    lblPayableDays->setText(QStringLiteral("%1 / %2 payable days")
                                .arg(oneDecimal(paidDays), QString::number(v.payableDays)));
    lblPerDaySalary->setText(QStringLiteral("Per-day salary: ")
                             + formatCurrency(v.perDaySalary));
    // Ends in "saved payroll snapshot" where the live view gives the number of saved entries, as a
    // voucher carries no such number.
    lblAttendanceCounts->setText(
        QStringLiteral("%1 present \u2022 %2 absent \u2022 %3 half-day \u2022 %4 paid leave \u2022 saved payroll snapshot")
            .arg(QString::number(v.presentDays), QString::number(v.absentDays),
                 QString::number(v.halfDays), QString::number(v.paidLeaveDays)));
    lblAttendanceDeduction->setText(QStringLiteral("Attendance deduction: ")
                                    + formatCurrency(v.attendanceDeductions));
    lblSummaryBaseSalary->setText(formatCurrency(v.baseSalary));
    lblSummaryAttendanceCut->setText(formatCurrency(v.attendanceDeductions));
    lblSummaryBonus->setText(formatCurrency(v.bonus));
    lblSummaryOtherDeduction->setText(formatCurrency(v.otherDeductions));
    lblSummaryAdvanceRecovery->setText(formatCurrency(v.advanceDeduction));
    lblSummaryNet->setText(formatCurrency(v.netPaid));
    lblAdvanceBalanceAfter->setText(kBalanceAfter + formatCurrency(v.advanceBalanceAfter));
    return true;
}

// Shows live attendance totals in the same labels and number formats that loadSavedVoucher uses
// for a stored month, so a change of format belongs in both. The four day fields are not set here;
// the callers fill them in themselves.
void SalaryStatement::showAttendanceSummary(const AttendanceTotals &totals)
{
    const double rate = totals.attendanceRate();
    rateValue->setText(QStringLiteral("%1%").arg(oneDecimal(rate)));
    progressAttendance->setValue(int(rate + 0.5));
    lblPayableDays->setText(QStringLiteral("%1 / %2 payable days")
                                .arg(oneDecimal(totals.payableDays()),
                                     QString::number(totals.periodDays)));
    lblPerDaySalary->setText(QStringLiteral("Per-day salary: ")
                             + formatCurrency(totals.perDaySalary));
    lblAttendanceCounts->setText(
        QStringLiteral("%1 present \u2022 %2 absent \u2022 %3 half-day \u2022 %4 paid leave \u2022 %5 saved")
            .arg(QString::number(totals.presentDays), QString::number(totals.absentDays),
                 QString::number(totals.halfDays), QString::number(totals.paidLeaveDays),
                 QString::number(totals.savedEntries)));
    lblAttendanceDeduction->setText(QStringLiteral("Attendance deduction: ")
                                    + formatCurrency(totals.attendanceDeduction));
}

// Works out the preview from the three loaded amounts and the three typed ones through
// computeSalary, the same function the release uses. It runs on each change of text, so unfinished
// input is normal here and counts as 0 without a message; releaseSalary answers such text with
// InvalidAmount.
void SalaryStatement::calculateNetSalary()
{
    // Read as the release reads it; what it refuses counts 0 here.
    auto input = [](const QLineEdit *field) {
        double value = 0;
        return Salary::readAdjustment(field->text(), &value) ? value : 0.0;
    };
    SalaryFigures figures;
    figures.baseSalary = baseSalary;
    figures.attendanceCut = attendanceCut;
    figures.bonus = input(txtBonus);
    figures.otherDeductions = input(txtOtherDeductions);
    figures.enteredRecovery = input(txtAdvanceRecovery);
    figures.pendingAdvance = pendingAdvance;
    const SalaryBreakdown b = computeSalary(figures);

    // Puts the recovery that computeSalary allows back into the field: if 500.00 is typed and
    // 300.00 comes back, the field changes to 300.00. The amounts are compared, not the texts, so
    // "300" is not turned into "300.00" under the cursor.
    if (!txtAdvanceRecovery->isReadOnly()
        && !samePaise(figures.enteredRecovery, b.recovery)) {
        // Without the blocker the new text would send textChanged and start this method again from
        // within itself.
        const QSignalBlocker blocker(txtAdvanceRecovery);
        txtAdvanceRecovery->setText(amountText(b.recovery));
    }
    metricValue[3]->setText(formatCurrency(b.net));
    showPayrollSummary(attendanceCut, figures.bonus, figures.otherDeductions, b);
}

// The base salary comes from the member and the rest from the arguments, so baseSalary must belong
// to the same calculation as the breakdown passed in.
void SalaryStatement::showPayrollSummary(double cut, double bonus, double otherDeductions,
                                         const SalaryBreakdown &b)
{
    lblSummaryBaseSalary->setText(formatCurrency(baseSalary));
    lblSummaryAttendanceCut->setText(formatCurrency(cut));
    lblSummaryBonus->setText(formatCurrency(bonus));
    lblSummaryOtherDeduction->setText(formatCurrency(otherDeductions));
    lblSummaryAdvanceRecovery->setText(formatCurrency(b.recovery));
    lblSummaryNet->setText(formatCurrency(b.net));
    lblAdvanceBalanceAfter->setText(kBalanceAfter + formatCurrency(b.balanceAfter));
}

// Sets the three adjustments back to 0.00 and the process date to today, leaving the selection and
// the loaded figures alone. The calculation is run by hand because setInputs sends no signals.
void SalaryStatement::clearSalaryInputs()
{
    const int staffId = currentStaffId();
    // Clear is disabled while a locked month is shown, but a voucher may have been stored since
    // the page was loaded, so the database is asked again. Without an employee there is no month
    // to check and the fields are simply reset.
    if (staffId > 0
        && findSalaryVoucher(staffId, cmbSalaryMonth->currentText().trimmed(),
                             cmbSalaryYear->currentText().trimmed())
               == VoucherCheck::Found) {
        statusLabel->setText(
            QStringLiteral("This salary is already locked; saved adjustments cannot be cleared."));
        return;
    }
    setInputs(kZeroAmount, kZeroAmount, kZeroAmount);
    dateProcess->setDate(Clock::today());
    calculateNetSalary();
    statusLabel->setText(QStringLiteral(
        "Salary adjustments cleared \u2022 Staff Master and Attendance data remain linked."));
}

// Gathers the selection and the typed texts, leaves the whole release to releaseSalary and turns
// its status into a message. The amounts are passed as text, so their range is judged there. Every
// status but Released returns from the switch, so the code below it runs only after the voucher
// has been committed.
void SalaryStatement::releaseAndLockSalary()
{
    const int staffId = currentStaffId();
    if (staffId == 0) {
        Prompts::warning(this, QStringLiteral("Staff Required"),
                         QStringLiteral("Active employee select karein."));
        return;
    }
    SalaryReleaseRequest request;
    request.staffId = staffId;
    request.employeeText = cmbEmployee->currentText().trimmed();
    // The month and year texts are what the voucher is stored under, while monthDate drives the
    // attendance and joining checks. All three are read from the same two combos and must name the
    // same month.
    request.monthText = cmbSalaryMonth->currentText().trimmed();
    request.yearText = cmbSalaryYear->currentText().trimmed();
    request.monthDate = currentMonthDate();
    request.bonusText = txtBonus->text();
    request.otherDeductionsText = txtOtherDeductions->text();
    request.recoveryText = txtAdvanceRecovery->text();
    request.processedDate = dateProcess->date();

    const SalaryReleaseOutcome out = releaseSalary(request);
    switch (out.status) {
    case SalaryReleaseStatus::InvalidPeriod:
        return;
    case SalaryReleaseStatus::InvalidAmount:
        Prompts::warning(this, QStringLiteral("Invalid Amount"),
                         QStringLiteral("Bonus, other deductions and advance recovery must each "
                                        "be an amount from 0.00 to 999999999.99."));
        return;
    case SalaryReleaseStatus::TransactionError:
        Prompts::critical(this, QStringLiteral("Transaction Error"),
                          QStringLiteral("Database transaction start nahi ho saka:\n") + out.error);
        return;
    case SalaryReleaseStatus::StaffDataError:
        Prompts::critical(this, QStringLiteral("Staff Data Error"),
                          QStringLiteral("Employee master data could not be read:\n\n") + out.error);
        return;
    case SalaryReleaseStatus::LockCheckFailed:
        Prompts::critical(this, QStringLiteral("Database Error"), out.error);
        return;
    case SalaryReleaseStatus::AlreadyLocked:
        Prompts::warning(this, QStringLiteral("Salary Already Locked"),
                         QStringLiteral("%1 ki %2 %3 salary pehle se process/locked hai.")
                             .arg(out.name, request.monthText, request.yearText));
        // The voucher was stored after this page loaded the month. Process goes off here, and the
        // next change of selection or refresh shows the saved snapshot.
        btnProcessSalary->setEnabled(false);
        return;
    case SalaryReleaseStatus::BeforeJoining:
        Prompts::warning(this, QStringLiteral("No Salary"),
                         QStringLiteral("%1 joined on %2. %3 %4 ends before the joining date, so it "
                                        "has no salary; nothing was saved.")
                             .arg(out.name, out.joinedOn.toString(kShownJoinDate),
                                  request.monthText, request.yearText));
        return;
    case SalaryReleaseStatus::ProcessingFailed:
        Prompts::critical(this, QStringLiteral("Salary Processing Failed"),
                          QStringLiteral("Salary save nahi hua. Database rollback kar diya gaya.\n\n")
                              + out.error);
        return;
    case SalaryReleaseStatus::Released:
        break;
    }

    // The message quotes the voucher that was stored, not the labels on the page, since the
    // release read salary, attendance and advances afresh and may have reached other figures than
    // the preview.
    const SalaryVoucher &v = out.voucher;
    // Both buttons go off before the message opens, so the month cannot be released or cleared
    // again while the page still shows the editable view.
    btnProcessSalary->setEnabled(false);
    btnClear->setEnabled(false);
    // One pass, so a name holding "%2" stays as typed.
    const QString text =
        QStringLiteral("%1 ki %2 %3 salary successfully process aur lock ho gayi.\n\nBase Salary: "
                       "%4\nGross Salary: %5\nPresent: %6\nAbsent: %7\nHalf-Day: %8\nPaid Leave: "
                       "%9\nAttendance Deduction: %10\nBonus: %11\nOther Deduction: %12\nAdvance "
                       "Recovered: %13\nNet Payable: %14")
            .arg(out.name, request.monthText, request.yearText,
                 formatCurrency(v.baseSalary), formatCurrency(v.grossSalary),
                 QString::number(v.presentDays), QString::number(v.absentDays),
                 QString::number(v.halfDays), QString::number(v.paidLeaveDays),
                 formatCurrency(v.attendanceDeductions), formatCurrency(v.bonus),
                 formatCurrency(v.otherDeductions),
                 formatCurrency(v.advanceDeduction), formatCurrency(v.netPaid));
    Prompts::information(this, QStringLiteral("Salary Successfully Locked"), text);
    // Loads the same selection again. The new voucher is found this time, so the page changes to
    // the locked view with the stored figures.
    onStaffSelectionChanged();
}
