/*
 * Runs the payroll page where an active employee is given a salary advance and the unpaid advances
 * are listed, printed and exported. The widgets are built once by the constructor, while the data
 * is read when the page is shown. A saved entry goes through issueAdvance and then
 * loadAdvanceLedger, which refills the table and also brings the cards, the selected employee's
 * balance and the status line up to date. staffIdByIndex ties positions in the employee box to
 * staff ids, so the box and the map have to be refilled together. Stored amounts arrive as whole
 * paise and are turned into rupees for display.
 */
#include "staffadvances.h"

#include "books/money.h"
#include "books/rupeetext.h"
#include "core/cellsizedelegate.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/sortableitem.h"
#include "documents/reportoutput.h"
#include "payroll/advancerecords.h"
#include "payroll/payrolldocuments.h"
#include "payroll/payrollwidgets.h"
#include "payroll/stafftables.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // The rules find their widgets by object name, so a name given in buildUi and its selector
    // here must change together, or the widget falls back to the general look. The four summary
    // cards have names of their own but share one card look; what tells them apart is the colour
    // of the value label, picked through metricValue, metricBlue, metricOrange and metricGreen.
    return PageStyle()
        .rule(QStringLiteral("QWidget#StaffAdvances"), QStringLiteral("background:#f5f7fb;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("formCard"), QStringLiteral("summaryCard"), QStringLiteral("summaryCard2"), QStringLiteral("summaryCard3"), QStringLiteral("summaryCard4"), QStringLiteral("tableCard"), QStringLiteral("infoCard"), QStringLiteral("statusCard")},
               CardLook{QStringLiteral("white"), QStringLiteral("#e5eaf2"), 14})
        .labels({QStringLiteral("pageTitle")}, TextLook{25, 800, QStringLiteral("#172033")})
        .labels({QStringLiteral("pageSubtitle")}, TextLook{13, 0, QStringLiteral("#667085")})
        .rule(QStringLiteral("QLabel#badgeLabel"),
              QStringLiteral("background:#eaf2ff; color:#1769d1; border-radius:10px; padding:7px 12px; font-size:11px; font-weight:800;"))
        .labels({QStringLiteral("sectionTitle")}, TextLook{16, 800, QStringLiteral("#172033")})
        .labels({QStringLiteral("sectionHint"), QStringLiteral("fieldLabel")}, TextLook{12, 600, QStringLiteral("#667085")})
        .labels({QStringLiteral("metricTitle")}, TextLook{11, 700, QStringLiteral("#667085")})
        .rule(QStringLiteral("QLabel#metricValue"),
              QStringLiteral("color:#172033; font-size:21px; font-weight:800;"))
        .rule(QStringLiteral("QLabel#metricBlue"),
              QStringLiteral("color:#1769d1; font-size:21px; font-weight:800;"))
        .rule(QStringLiteral("QLabel#metricOrange"),
              QStringLiteral("color:#d97706; font-size:21px; font-weight:800;"))
        .rule(QStringLiteral("QLabel#metricGreen"),
              QStringLiteral("color:#14804a; font-size:21px; font-weight:800;"))
        .rule(QStringLiteral("QLabel#infoValue"),
              QStringLiteral("color:#172033; font-size:14px; font-weight:800;"))
        .rule(QStringLiteral("QLineEdit, QComboBox, QDateEdit"),
              QStringLiteral("background:#fbfcfe; border:1px solid #d8dee9; border-radius:9px; padding:9px 11px; color:#172033; min-height:20px;"))
        .rule(QStringLiteral("QLineEdit:focus, QComboBox:focus, QDateEdit:focus"),
              QStringLiteral("border-color:#3182ce; background:white;"))
        .rule(QStringLiteral("QTableWidget"),
              QStringLiteral("background:white; border:none; gridline-color:#edf0f5; color:#344054; font-size:12px; selection-background-color:#eaf2ff; selection-color:#172033;"))
        .rule(QStringLiteral("QHeaderView::section"),
              QStringLiteral("background:#f7f9fc; color:#475467; border:none; border-bottom:1px solid #e5eaf2; padding:11px 8px; font-size:11px; font-weight:800;"))
        .rule(QStringLiteral("QScrollArea#mainScrollArea"),
              QStringLiteral("border:none; background:transparent;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:transparent;"))
        .rule(QStringLiteral("QFrame#statusCard QLabel#lblStatus"),
              QStringLiteral("color:#14804a; font-weight:700;"))
        .sheet();
}

// The action bar above the advances list.
QString actionBarStyle()
{
    // This sheet is set on the bar itself, so it takes precedence over the page's sheet for the
    // widgets inside the bar. The general button rule fixes height, padding and font, and the
    // rules by button name add colours, so the two kinds do not compete for the same property.
    return PageStyle()
        .cards({QStringLiteral("advanceActionBar")}, CardLook{QStringLiteral("#f7f9fc"), QStringLiteral("#e2e8f0"), 10})
        .rule(QStringLiteral("QLabel#advanceActionTitle"),
              QStringLiteral("color:#475467; font-size:11px; font-weight:800; padding-left:3px;"))
        .rule(QStringLiteral("QFrame#advanceActionBar QPushButton"),
              QStringLiteral("min-height:34px; max-height:34px; padding:0 12px; border-radius:8px; font-size:11px; font-weight:800;"))
        .rule(QStringLiteral("QPushButton#actionIssue, QPushButton#actionPrint"),
              QStringLiteral("background:#1769d1; color:white; border:1px solid #1769d1;"))
        .rule(QStringLiteral("QPushButton#actionIssue:hover, QPushButton#actionPrint:hover"),
              QStringLiteral("background:#1259b5;"))
        .rule(QStringLiteral("QPushButton#actionClear, QPushButton#actionRefresh"),
              QStringLiteral("background:white; color:#344054; border:1px solid #d0d7e2;"))
        .rule(QStringLiteral("QPushButton#actionClear:hover, QPushButton#actionRefresh:hover"),
              QStringLiteral("background:#f2f5f9;"))
        .rule(QStringLiteral("QPushButton#actionPdf"),
              QStringLiteral("background:#fff7f5; color:#c4320a; border:1px solid #f1b7a6;"))
        .rule(QStringLiteral("QPushButton#actionPdf:hover"),
              QStringLiteral("background:#fff0eb;"))
        .rule(QStringLiteral("QPushButton#actionExcel"),
              QStringLiteral("background:#f1fbf5; color:#137333; border:1px solid #b8dfc4;"))
        .rule(QStringLiteral("QPushButton#actionExcel:hover"),
              QStringLiteral("background:#e8f7ed;"))
        .sheet();
}

// setStatusMessage switches the status label between these two. The normal one repeats the green
// of the page's own lblStatus rule, so the label looks the same before the first message and after
// a successful one.
const QString kErrorStyle = QStringLiteral("color:#b42318; font-weight:700;");
const QString kOkStyle = QStringLiteral("color:#14804a; font-weight:700;");

// The object name decides the button's colours through the selectors in actionBarStyle. The
// vertical policy is fixed because that sheet pins the height at 34 pixels, while the width may
// still follow the caption and the space in the bar.
QPushButton *barButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setMinimumWidth(0);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Builds one register cell. A caller whose text is formatted passes the raw value as well, because
// text order misleads for numbers: as text "1000" comes before "900". Without a sort value the
// item is made from the text alone.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment, const QVariant &sortValue = {})
{
    // The default QVariant is invalid, and that is what tells "no sort value" from a real value
    // such as 0, which is valid and is handed on.
    auto *item = sortValue.isValid() ? new SortableItem(text, sortValue) : new SortableItem(text);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

// Sets up the page without reading any staff or advances; that waits for showEvent, so creating
// the page early costs no queries. The order inside matters, since the date, the validator and the
// connection below all use widgets that buildUi creates.
StaffAdvances::StaffAdvances(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StaffAdvances"));
    setWindowTitle(QStringLiteral("Staff Advances"));
    resize(1200, 820);
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    dateIssue->setDate(Clock::today());

    // A point as decimal separator and no grouping, whatever the machine's
    // locale; the save reads the text with the strict amount reader again.
    auto *validator = new QDoubleValidator(0.01, 999999999.99, 2, txtAmount);
    // The C locale alone would still take grouping commas, so the number options refuse them as
    // well: "5000.50" can be typed, "5,000.50" cannot. The validator holds back impossible
    // keystrokes but lets unfinished text such as an empty field or "0" stand, which is why
    // saveAdvanceEntry checks the amount once more.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    validator->setLocale(c);
    validator->setNotation(QDoubleValidator::StandardNotation);
    txtAmount->setValidator(validator);

    // From here on a changed selection refreshes the employee line and balance by itself. The
    // signal comes only when the index really changes, so code that needs a refresh for an
    // unchanged selection has to call updateStaffInfo directly, as loadAdvanceLedger does.
    connect(cmbStaffList, &QComboBox::currentIndexChanged, this, &StaffAdvances::updateStaffInfo);
}

StaffAdvances::~StaffAdvances() = default;

// Creates the whole widget tree and fills the member pointers that the other methods use without a
// null check, so it must run once and before any of them. The header and the summary cards sit
// outside the scroll area and stay in view while the form, the register and the status line
// scroll.
void StaffAdvances::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setObjectName(QStringLiteral("rootLayout"));
    root->setSpacing(14);
    root->setContentsMargins(18, 18, 18, 18);

    QFrame *header = namedCard(QStringLiteral("pageHeader"), this);
    header->setMinimumHeight(78);
    auto *headerLayout = new QHBoxLayout(header);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(textLabel(QStringLiteral("Staff Advances"), QStringLiteral("pageTitle"), header));
    titles->addWidget(textLabel(QStringLiteral("Issue salary advances and track unpaid employee balances"),
                            QStringLiteral("pageSubtitle"), header));
    headerLayout->addLayout(titles);
    headerLayout->addStretch();
    headerLayout->addWidget(textLabel(QStringLiteral("PAYROLL \u2022 ADVANCE LEDGER"),
                                  QStringLiteral("badgeLabel"), header));
    root->addWidget(header);

    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(12);
    // One row of the table that drives the card loop. The value member is the address of a QLabel
    // pointer of the page, so the loop can create the label and store it in the right member in a
    // single step.
    struct Metric
    {
        const char *card;
        const char *title;
        QLabel **value;
        const char *name; // the value's look, shared with the sheet's rule
        QString initial;
    };
    // The object names differ from card to card because the sheet lists them one by one. The
    // starting texts show zero until refreshSummaryMetrics writes the real figures.
    const Metric cards[] = {
        {"summaryCard", "ACTIVE STAFF", &lblActiveStaff, "metricBlue", "0"},
        {"summaryCard2", "UNPAID ENTRIES", &lblPendingEntries, "metricValue", "0"},
        {"summaryCard3", "OUTSTANDING ADVANCE", &lblOutstanding, "metricOrange",
         formatCurrencyUnspaced(0)},
        {"summaryCard4", "THIS MONTH ISSUED", &lblMonthIssued, "metricGreen",
         formatCurrencyUnspaced(0)},
    };
    for (const Metric &m : cards) {
        auto *card = new QFrame(this);
        card->setObjectName(QLatin1String(m.card));
        card->setMinimumHeight(82);
        auto *box = new QVBoxLayout(card);
        box->addWidget(textLabel(QLatin1String(m.title), QStringLiteral("metricTitle"), card));
        *m.value = textLabel(m.initial, QLatin1String(m.name), card);
        box->addWidget(*m.value);
        metrics->addWidget(card);
    }
    root->addLayout(metrics);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("mainScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget at the end of this method hands it to the scroll
    // area, which then owns and deletes it together with the cards inside.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("contentLayout"));
    contentLayout->setSpacing(14);
    contentLayout->setContentsMargins(0, 0, 0, 0);

    // The entry form.
    QFrame *form = namedCard(QStringLiteral("formCard"), content);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->addWidget(textLabel(QStringLiteral("Issue New Salary Advance"),
                                QStringLiteral("sectionTitle"), form));
    formLayout->addWidget(textLabel(
        QStringLiteral("Only active employees are available. New entries are stored as Unpaid."),
        QStringLiteral("sectionHint"), form));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    grid->addWidget(textLabel(QStringLiteral("Employee"), QStringLiteral("fieldLabel"), form), 0, 0);
    grid->addWidget(textLabel(QStringLiteral("Advance Amount"), QStringLiteral("fieldLabel"), form), 0, 1);
    grid->addWidget(textLabel(QStringLiteral("Issue Date"), QStringLiteral("fieldLabel"), form), 0, 2);
    // The box starts empty and is filled by loadActiveStaff. Its entries carry just the name; the
    // staff id is kept beside it in staffIdByIndex under the same position.
    cmbStaffList = new QComboBox(form);
    cmbStaffList->setObjectName(QStringLiteral("cmbStaffList"));
    cmbStaffList->setMinimumWidth(230);
    txtAmount = new QLineEdit(form);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtAmount->setPlaceholderText(QStringLiteral("Enter amount, e.g. 5000"));
    dateIssue = new QDateEdit(form);
    dateIssue->setObjectName(QStringLiteral("dateIssue"));
    dateIssue->setCalendarPopup(true);
    dateIssue->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    grid->addWidget(cmbStaffList, 1, 0);
    grid->addWidget(txtAmount, 1, 1);
    grid->addWidget(dateIssue, 1, 2);
    // Spans the three columns of the grid, so a long name followed by the "Active Employee" note
    // does not widen the Employee column. updateStaffInfo rewrites this label and the balance
    // label below it together.
    lblStaffInfo = textLabel(QStringLiteral("No active staff selected"), QStringLiteral("infoValue"), form);
    grid->addWidget(lblStaffInfo, 2, 0, 1, 3);
    grid->addWidget(textLabel(QStringLiteral("Current Unpaid Advance"), QStringLiteral("fieldLabel"), form),
                    3, 0);
    lblStaffAdvanceTotal = textLabel(formatCurrencyUnspaced(0), QStringLiteral("infoValue"), form);
    grid->addWidget(lblStaffAdvanceTotal, 3, 1, 1, 2);
    grid->addWidget(textLabel(QStringLiteral("Remarks"), QStringLiteral("fieldLabel"), form), 4, 0, 1, 3);
    txtRemarks = new QLineEdit(form);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setPlaceholderText(QStringLiteral("Optional note / reason for advance"));
    grid->addWidget(txtRemarks, 5, 0, 1, 3);
    formLayout->addLayout(grid);
    contentLayout->addWidget(form);

    QFrame *info = namedCard(QStringLiteral("infoCard"), content);
    auto *infoLayout = new QHBoxLayout(info);
    QLabel *icon = textLabel(QStringLiteral("\u25CF"), QStringLiteral("infoIcon"), info);
    icon->setStyleSheet(QStringLiteral("color:#1769d1;font-size:18px;"));
    QLabel *infoText = textLabel(QStringLiteral("Unpaid advances remain visible in this register and are "
                                            "intended for payroll deduction / settlement workflows."),
                             QStringLiteral("infoText"), info);
    infoText->setStyleSheet(QStringLiteral("color:#475467;font-size:12px;"));
    infoLayout->addWidget(icon);
    infoLayout->addWidget(infoText, 1);
    contentLayout->addWidget(info);

    // The register with its action bar.
    QFrame *tableCard = namedCard(QStringLiteral("tableCard"), content);
    auto *tableLayout = new QVBoxLayout(tableCard);
    auto *titleLayout = new QVBoxLayout;
    titleLayout->setSpacing(2);
    titleLayout->addWidget(textLabel(QStringLiteral("Unpaid Advance Register"),
                                 QStringLiteral("sectionTitle"), tableCard));
    QLabel *subtitle = textLabel(QStringLiteral("Latest employee advances pending settlement"),
                             QStringLiteral("tableSubtitle"), tableCard);
    subtitle->setStyleSheet(QStringLiteral("color:#667085;font-size:12px;"));
    titleLayout->addWidget(subtitle);
    tableLayout->addLayout(titleLayout);

    auto *bar = new QFrame(tableCard);
    bar->setObjectName(QStringLiteral("advanceActionBar"));
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->setStyleSheet(actionBarStyle());
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(9, 7, 9, 7);
    barLayout->setSpacing(7);
    QLabel *actions = textLabel(QStringLiteral("Actions"), QStringLiteral("advanceActionTitle"), bar);
    actions->setMinimumWidth(48);
    actions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    barLayout->addWidget(actions);
    QPushButton *issue = barButton(QStringLiteral("actionIssue"), QStringLiteral("Issue Advance"), bar);
    QPushButton *clear = barButton(QStringLiteral("actionClear"), QStringLiteral("Clear"), bar);
    QPushButton *refresh = barButton(QStringLiteral("actionRefresh"), QStringLiteral("Refresh"), bar);
    QPushButton *print = barButton(QStringLiteral("actionPrint"), QStringLiteral("Print"), bar);
    QPushButton *pdf = barButton(QStringLiteral("actionPdf"), QStringLiteral("PDF"), bar);
    QPushButton *excel = barButton(QStringLiteral("actionExcel"), QStringLiteral("Excel"), bar);
    for (QPushButton *b : {issue, clear, refresh, print, pdf, excel})
        barLayout->addWidget(b);
    barLayout->addStretch();
    tableLayout->addWidget(bar);
    // Issue, Clear and Refresh run the slots directly. Refresh reloads the register and the
    // figures but not the employee box, which is filled again when the page is next shown.
    connect(issue, &QPushButton::clicked, this, &StaffAdvances::saveAdvanceEntry);
    connect(clear, &QPushButton::clicked, this, &StaffAdvances::clearAdvanceForm);
    connect(refresh, &QPushButton::clicked, this, &StaffAdvances::loadAdvanceLedger);
    // The three output buttons share one method, and the word passed here picks the branch.
    // exportAdvanceRegister tests for "print" and "pdf" and treats any other word as Excel, so a
    // new mode needs a test of its own there.
    connect(print, &QPushButton::clicked, this, [this] { exportAdvanceRegister(QStringLiteral("print")); });
    connect(pdf, &QPushButton::clicked, this, [this] { exportAdvanceRegister(QStringLiteral("pdf")); });
    connect(excel, &QPushButton::clicked, this, [this] { exportAdvanceRegister(QStringLiteral("excel")); });

    tableAdvances = new QTableWidget(tableCard);
    tableAdvances->setObjectName(QStringLiteral("tableAdvances"));
    tableAdvances->setMinimumHeight(300);
    tableAdvances->setColumnCount(5);
    tableAdvances->setHorizontalHeaderLabels({QStringLiteral("Log ID"), QStringLiteral("Staff Name"),
                                              QStringLiteral("Advance Amount"),
                                              QStringLiteral("Issue Date"), QStringLiteral("Remarks")});
    // The fitted columns are measured several times at every show and
    // amounts, names and dates repeat down the register: each cell is
    // shaped once.
    tableAdvances->setItemDelegate(new CellSizeDelegate(tableAdvances));
    QHeaderView *head = tableAdvances->horizontalHeader();
    // The first four columns, id, name, amount and date, take the width of their contents. Remarks
    // vary most in length, so that last column gets whatever width is left.
    for (int c = 0; c < 4; ++c)
        head->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    head->setSectionResizeMode(4, QHeaderView::Stretch);
    tableAdvances->verticalHeader()->setVisible(false);
    tableAdvances->setAlternatingRowColors(true);
    tableAdvances->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableAdvances->setSelectionMode(QAbstractItemView::SingleSelection);
    tableAdvances->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Set before sorting is switched on, because enabling it sorts at once by the indicator's
    // column. Log ID descending puts the highest ids at the top; with no indicator chosen the
    // first order would be left to the header's default.
    head->setSortIndicator(0, Qt::DescendingOrder);
    tableAdvances->setSortingEnabled(true);
    tableLayout->addWidget(tableAdvances);
    contentLayout->addWidget(tableCard);

    QFrame *statusCard = namedCard(QStringLiteral("statusCard"), content);
    auto *statusLayout = new QHBoxLayout(statusCard);
    QLabel *statusCaption = textLabel(QStringLiteral("Status"), QStringLiteral("statusLabel"), statusCard);
    statusCaption->setStyleSheet(QStringLiteral("color:#667085;font-size:11px;font-weight:800;"));
    lblStatus = textLabel(QStringLiteral("Ready"), QStringLiteral("lblStatus"), statusCard);
    statusLayout->addWidget(statusCaption);
    statusLayout->addWidget(lblStatus);
    statusLayout->addStretch();
    contentLayout->addWidget(statusCard);
    contentLayout->addStretch();

    // The content is handed over after it has been filled, and the stretch factor of 1 gives the
    // scroll area the height that the header and the cards leave over.
    scroll->setWidget(content);
    root->addWidget(scroll, 1);
}

// Runs whenever the page is shown, so employees and advances changed elsewhere turn up on
// returning to it. The staff come before the register because loadAdvanceLedger ends by refreshing
// the balance of the selected employee, which needs the box and the id map already filled.
void StaffAdvances::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QString error;
    // If the table cannot be prepared, the method stops before touching the box or the register,
    // and the page keeps what it showed before, with the reason for the stop in the status line.
    if (!ensureStaffAdvancesTable(&error)) {
        setStatusMessage(QStringLiteral("Advance ledger table could not be prepared."), true);
        return;
    }
    loadActiveStaff();
    loadAdvanceLedger();
}

void StaffAdvances::setStatusMessage(const QString &text, bool error)
{
    lblStatus->setText(Prompts::statusLineText(text));
    // A sheet set on the label itself outranks the page's rule for lblStatus. That is why a normal
    // message sets its style too: without it the red of an earlier error would stay on the label.
    lblStatus->setStyleSheet(error ? kErrorStyle : kOkStyle);
}

// Refills the employee box and its id map while holding on to the selected person by staff id, not
// by position, since positions shift when staff are added or leave.
void StaffAdvances::loadActiveStaff()
{
    const int index = cmbStaffList->currentIndex();
    // With nothing selected the index is -1, which the map does not hold, so the result is 0. The
    // test for remembered > 0 further down then keeps 0 from matching any employee.
    const int remembered = staffIdByIndex.value(index, 0);
    int rememberedIndex = -1;
    {
        // Clearing and refilling would otherwise fire currentIndexChanged midway: the first
        // addItem makes row 0 current before its id is in the map, and updateStaffInfo would
        // report that no one is selected. The braces end the blocking before the selection is
        // restored, so that change is announced.
        const QSignalBlocker blocker(cmbStaffList);
        cmbStaffList->clear();
        staffIdByIndex.clear();
        QList<AdvanceStaffChoice> staff;
        QString error;
        if (!loadAdvanceStaff(&staff, &error)) {
            setStatusMessage(QStringLiteral("Unable to load active staff: ") + error, true);
            return;
        }
        // The position in the list serves as box index and map key alike, so the box must keep the
        // order in which it is filled. If id 7 stood at index 2 and a new name now comes before
        // it, id 7 is found at index 3 and selected there.
        for (int i = 0; i < staff.size(); ++i) {
            cmbStaffList->addItem(staff.at(i).name);
            staffIdByIndex.insert(i, staff.at(i).id);
            if (remembered > 0 && staff.at(i).id == remembered)
                rememberedIndex = i;
        }
    }
    // Filling has already made row 0 current with signals blocked, so choosing index 0 here is no
    // change and sends no signal. The employee line is then brought up to date by the
    // loadAdvanceLedger call that follows in showEvent. An empty box has no index to choose, so
    // the labels are reset directly.
    if (rememberedIndex >= 0)
        cmbStaffList->setCurrentIndex(rememberedIndex);
    else if (cmbStaffList->count() == 0)
        updateStaffInfo(-1);
    else
        cmbStaffList->setCurrentIndex(0);
}

// Serves both the box's signal and direct calls. Any index without an entry in the map, including
// -1 for an empty box, falls through to the neutral text and a zero balance, so no other
// employee's figure is left standing.
void StaffAdvances::updateStaffInfo(int index)
{
    if (index >= 0 && staffIdByIndex.contains(index)) {
        // The balance is asked for by staff id on each call and not cached, so calling this after
        // a save is enough to show the new advance in it.
        const qint64 owed = staffUnpaidAdvancePaise(staffIdByIndex.value(index));
        lblStaffInfo->setText(cmbStaffList->itemText(index)
                              + QStringLiteral(" \u2022 Active Employee"));
        lblStaffAdvanceTotal->setText(formatCurrencyUnspaced(rupeesOf(owed)));
        return;
    }
    lblStaffInfo->setText(QStringLiteral("No active staff selected"));
    lblStaffAdvanceTotal->setText(formatCurrencyUnspaced(0));
}

void StaffAdvances::refreshSummaryMetrics()
{
    // The figures come from a read of their own, not from the rows in the table. Passing today's
    // date from Clock ties the monthly figure to the same clock that fills the issue date of the
    // form.
    const AdvanceFigures f = readAdvanceFigures(Clock::today());
    lblActiveStaff->setText(QString::number(f.activeStaff));
    lblPendingEntries->setText(QString::number(f.unpaidEntries));
    lblOutstanding->setText(formatCurrencyUnspaced(rupeesOf(f.outstandingPaise)));
    lblMonthIssued->setText(formatCurrencyUnspaced(rupeesOf(f.monthIssuedPaise)));
}

// The one place where the page is brought into line with the database: register, cards, selected
// employee's balance and status line. It prepares the table itself because Refresh and a save
// reach it without going through showEvent.
void StaffAdvances::loadAdvanceLedger()
{
    QString error;
    if (!ensureStaffAdvancesTable(&error)) {
        setStatusMessage(QStringLiteral("Could not access staff advance ledger."), true);
        return;
    }
    // With sorting on, setItem on the sorted column may move the row at once, and the remaining
    // cells of row r would land on another advance. Sorting therefore stays off until the rows are
    // complete.
    tableAdvances->setSortingEnabled(false);
    tableAdvances->setRowCount(0);
    QList<AdvanceRegisterRow> rows;
    if (!loadAdvanceRegister(&rows, &error)) {
        setStatusMessage(QStringLiteral("Unable to load advance ledger: ") + error, true);
        return;
    }
    // Painting is held back while the cells are created, so the table is redrawn once and not row
    // by row.
    tableAdvances->setUpdatesEnabled(false);
    tableAdvances->setRowCount(int(rows.size()));
    // Summed in whole paise, so adding many rows brings no rounding error; the conversion to
    // rupees happens once, on the total.
    qint64 outstanding = 0;
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < rows.size(); ++r) {
        const AdvanceRegisterRow &row = rows.at(r);
        // The id goes in as a number beside its text, and the amount two lines down as paise
        // beside the formatted rupees. Name and remarks have no second value, as their text is
        // what they are ordered by.
        tableAdvances->setItem(r, 0, cell(QString::number(row.id), centred, row.id));
        tableAdvances->setItem(r, 1, cell(row.staffName, Qt::AlignLeft | Qt::AlignVCenter));
        tableAdvances->setItem(r, 2, cell(formatCurrencyUnspaced(rupeesOf(row.amountPaise)), right, row.amountPaise));
        tableAdvances->setItem(r, 3, cell(row.issueDate, centred, row.issueDate));
        tableAdvances->setItem(r, 4, cell(row.remarks, Qt::AlignLeft | Qt::AlignVCenter));
        // This adds what is still owed, whereas the amount column shows what was issued. An
        // advance of 5000 with 2000 still open shows 5000 in its row and adds 2000 to the total,
        // so the status line need not equal the sum of the column.
        outstanding += row.outstandingPaise;
    }
    // Switching sorting back on sorts the new rows by the column and direction currently marked in
    // the header, so an order the user picked survives a reload.
    tableAdvances->setSortingEnabled(true);
    tableAdvances->setUpdatesEnabled(true);
    refreshSummaryMetrics();
    // The selection has not changed here, so no signal would refresh the balance; after a save
    // this direct call is what makes the new advance count in it.
    updateStaffInfo(cmbStaffList->currentIndex());
    // The count picks the word ending: 1 gives "entry", while 0 and 3 give "entries". The texts go
    // in with a single arg call, so nothing inserted is searched for further placeholders.
    const qsizetype count = rows.size();
    setStatusMessage(QStringLiteral("%1 unpaid advance entr%2 \u2022 Total outstanding %3")
                         .arg(QString::number(count),
                              count == 1 ? QStringLiteral("y") : QStringLiteral("ies"),
                              formatCurrencyUnspaced(rupeesOf(outstanding))),
                     false);
}

// Checks the form, stores the advance through issueAdvance and reloads the page's figures. Each
// refused or failed step returns before the fields are cleared, so the user can correct the entry
// or try again without retyping it.
void StaffAdvances::saveAdvanceEntry()
{
    const int index = cmbStaffList->currentIndex();
    // The map is checked as well as the index, because the staff id comes from the map and a
    // missing key would quietly yield 0.
    if (index < 0 || !staffIdByIndex.contains(index)) {
        Prompts::warning(this, QStringLiteral("Staff Required"),
                         QStringLiteral("Advance issue karne ke liye active employee select karein."));
        return;
    }
    double amount = 0;
    // The text is read again here because the validator on the field accepts unfinished input; the
    // double it yields is in rupees, unlike the paise that the register works with. On a refusal
    // the focus goes back to the field at fault.
    if (!readAdvanceAmount(txtAmount->text(), &amount)) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("Valid advance amount enter kijiye."));
        txtAmount->setFocus();
        return;
    }
    const int staffId = staffIdByIndex.value(index);
    const QString name = cmbStaffList->currentText().trimmed();
    // Starts as None, and the switch below gives None the same message as Commit. A false result
    // that carries no reason is therefore still reported to the user.
    AdvanceSaveFailure failure = AdvanceSaveFailure::None;
    QString error;
    if (!issueAdvance(staffId, amount, dateIssue->date(), txtRemarks->text(), &failure, &error)) {
        switch (failure) {
        case AdvanceSaveFailure::NoDatabase:
            Prompts::critical(this, QStringLiteral("Database Error"),
                              QStringLiteral("Database connection available nahi hai."));
            break;
        case AdvanceSaveFailure::Begin:
            Prompts::critical(this, QStringLiteral("Database Error"),
                              QStringLiteral("Transaction start nahi ho saka: ") + error);
            break;
        case AdvanceSaveFailure::Write:
            Prompts::critical(this, QStringLiteral("Database Write Error"),
                              QStringLiteral("Advance save nahi ho saka:\n") + error);
            break;
        case AdvanceSaveFailure::Commit:
        case AdvanceSaveFailure::None:
            Prompts::critical(this, QStringLiteral("Database Commit Error"),
                              QStringLiteral("Advance transaction commit nahi ho saka:\n") + error);
            break;
        }
        return;
    }
    // One pass, so a name holding "%2" reads as typed.
    Prompts::information(this, QStringLiteral("Orvi-Q Payroll"),
                         QStringLiteral("%1 ko %2 ka advance successfully issue ho gaya hai.")
                             .arg(name, formatCurrencyUnspaced(amount)));
    // The employee stays selected, which suits several entries for one person and lets the reload
    // show that person's new balance. clearAdvanceForm differs here, as it goes back to the first
    // employee.
    txtAmount->clear();
    txtRemarks->clear();
    dateIssue->setDate(Clock::today());
    loadAdvanceLedger();
}

// Resets the entry fields without reading the register again; the table and the cards keep their
// contents.
void StaffAdvances::clearAdvanceForm()
{
    txtAmount->clear();
    txtRemarks->clear();
    dateIssue->setDate(Clock::today());
    // An empty box has no row 0, so it gets -1. If the selection moves, the box's signal refreshes
    // the employee line; if it was on the first row already, nothing is sent and the labels still
    // fit.
    cmbStaffList->setCurrentIndex(cmbStaffList->count() > 0 ? 0 : -1);
    txtAmount->setFocus();
    setStatusMessage(QStringLiteral("New advance entry form is ready."), false);
}

// Builds the report from what the page is showing and not from a new query, so the output has the
// rows in the order the user sorted them and the same figures as the cards. A reload beforehand is
// needed if newer advances should be in it.
void StaffAdvances::exportAdvanceRegister(const QString &mode)
{
    AdvanceRegisterInputs in;
    // With no employee selected, selectedStaff stays as the inputs object made it. The balance
    // passed further down belongs to this selected employee; it is not the outstanding total of
    // the whole register.
    if (cmbStaffList->currentIndex() >= 0)
        in.selectedStaff = cmbStaffList->currentText().trimmed();
    in.activeStaff = lblActiveStaff->text();
    in.pendingEntries = lblPendingEntries->text();
    in.selectedOutstanding = lblStaffAdvanceTotal->text();
    in.monthIssued = lblMonthIssued->text();
    for (int r = 0; r < tableAdvances->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < tableAdvances->columnCount(); ++c) {
            // A missing cell is passed on as an empty text, so each row has as many entries as the
            // table has columns and later values do not slide into the wrong one.
            const QTableWidgetItem *item = tableAdvances->item(r, c);
            row << (item ? item->text() : QString());
        }
        in.rows << row;
    }
    // One job serves the three outputs, which keeps them alike: printing and PDF take the job, and
    // the Excel branch takes its HTML.
    const Printing::Job job = advanceRegisterJob(buildAdvanceRegisterHtml(in, loadCompanyDetails()));

    // Printing needs no file name or result texts, so it leaves before the output description is
    // filled in. The PDF branch returns as well, and what remains is the Excel export.
    if (mode == QLatin1String("print")) {
        printReport(this, job);
        return;
    }
    FileOutput output;
    if (mode == QLatin1String("pdf")) {
        output.caption = QStringLiteral("Export Staff Advance Register to PDF");
        output.defaultName = advanceRegisterFileName(Clock::today(), QStringLiteral(".pdf"));
        output.filter = QStringLiteral("PDF Files (*.pdf)");
        output.successTitle = QStringLiteral("PDF Export");
        output.successText = QStringLiteral("Staff Advance Register PDF successfully exported.");
        exportPdf(this, job, output);
        return;
    }
    output.caption = QStringLiteral("Export Staff Advance Register to Excel");
    output.defaultName = advanceRegisterFileName(Clock::today(), QStringLiteral(".xls"));
    output.filter = QStringLiteral("Excel Files (*.xls)");
    output.successTitle = QStringLiteral("Excel Export");
    output.successText = QStringLiteral("Staff Advance Register Excel file successfully exported.");
    output.failureTitle = QStringLiteral("Excel Export");
    // The placeholder is left unfilled here, since the detail of a failure is not known until the
    // export runs.
    output.failureText = QStringLiteral("File create nahi ho saki:\n%1");
    exportExcel(this, job.html, output);
}
