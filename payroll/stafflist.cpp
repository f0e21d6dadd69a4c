/*
 * Shows the staff register as a table with photos, four summary figures, a search box and a status
 * filter, and edits one member through a chain of prompts. Showing the page, changing a filter,
 * pressing Refresh or finishing an edit all lead to loadStaffData, which rebuilds the table from
 * the database. Table row r, m_rows[r] and m_photoShown[r] describe the same member, so the three
 * must be replaced together and the table must not be sorted by itself. Photos are decoded later,
 * as scrolling or resizing brings their rows into view.
 */
#include "stafflist.h"

#include "books/money.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "payroll/payrollwidgets.h"
#include "payroll/staffrecords.h"
#include "payroll/stafftables.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Most rules select by object name, so each name here has to match the one given in buildUi,
// metricCard or loadStaffData. A renamed widget still works but silently loses its look.
const QString kPageStyle = QStringLiteral(R"(
QWidget#StaffList { background:#f5f8fc; color:#172033; font-family:"Segoe UI"; font-size:10pt; }
QScrollArea#mainScrollArea, QWidget#scrollContent { background:transparent; border:none; }
QFrame#pageHeader, QFrame#filterCard, QFrame#summaryCard, QFrame#summaryCard2, QFrame#summaryCard3,
QFrame#summaryCard4, QFrame#tableCard, QFrame#statusCard {
  background:white; border:1px solid #e1e9f2; border-radius:14px; }
QLabel#pageTitle { color:#102a43; font-size:22pt; font-weight:700; }
QLabel#pageSubtitle { color:#6b7c93; font-size:10pt; }
QLabel#staffBadge { color:#1769aa; background:#eaf3ff; border:1px solid #cfe4fb; border-radius:12px;
  padding:7px 12px; font-weight:700; }
QLabel#sectionTitle { color:#102a43; font-size:12pt; font-weight:700; }
QLabel#sectionSubtitle { color:#7a8a9f; font-size:9pt; }
QLabel#fieldLabel { color:#52657a; font-size:9pt; font-weight:600; }
QLineEdit, QComboBox { min-height:40px; padding:0 12px; border:1px solid #d5e0eb; border-radius:9px;
  background:#fbfdff; }
QLineEdit:focus, QComboBox:focus { border:2px solid #4b9bea; background:white; }
QPushButton#btnRefreshList, QPushButton#btnEditStaff { min-height:40px; border-radius:9px;
  padding:0 18px; font-weight:700; }
QPushButton#btnRefreshList { color:#1769aa; background:#edf5ff; border:1px solid #c9e1fb; }
QPushButton#btnRefreshList:hover { background:#dceeff; }
QPushButton#btnEditStaff { color:white; background:#1769aa; border:none; }
QPushButton#btnEditStaff:hover { background:#125a91; }
QLabel#metricLabel { color:#728398; font-size:9pt; font-weight:600; }
QLabel#metricValue { color:#102a43; font-size:19pt; font-weight:700; }
QLabel#metricAccent { color:#1769aa; font-size:8pt; font-weight:700; }
QLabel#statusText { color:#52657a; font-size:9pt; }
QLabel#tableCount { color:#1769aa; background:#edf5ff; border:1px solid #cfe4fb; border-radius:10px;
  padding:5px 10px; font-weight:700; }
QTableWidget#tableStaff { background:white; alternate-background-color:#f8fbfe;
  border:1px solid #e0e8f1; border-radius:10px; selection-background-color:#dceeff;
  selection-color:#102a43; }
QTableWidget#tableStaff::item { padding:7px; border-bottom:1px solid #edf1f5; }
QHeaderView::section { color:#34495e; font-weight:700; background:#f1f6fb; border:none;
  border-bottom:1px solid #dce5ee; padding:10px 8px; }
QLabel#emptyHint { color:#8a99aa; font-size:9pt; }
QLabel#photoCell { background:#f1f6fb; border-radius:10px; color:#8a99aa; font-size:22px; padding:2px; }
)");


// Shared by the four prompts of one edit, so they read as steps of a single dialog.
const QString kEditTitle = QStringLiteral("Edit Staff Profile");

// A summary card; its value label carries the shared name "metricValue" that
// the style sheet dresses (the page keeps the label itself).
QLabel *metricCard(QHBoxLayout *row, const QString &frameName, const QString &title,
                   const QString &value, const QString &caption, QWidget *parent)
{
    QFrame *card = namedCard(frameName, parent);
    card->setMinimumHeight(96);
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(namedLabel(QStringLiteral("metricLabel"), title, card));
    QLabel *valueLabel = namedLabel(QStringLiteral("metricValue"), value, card);
    layout->addWidget(valueLabel);
    layout->addWidget(namedLabel(QStringLiteral("metricAccent"), caption, card));
    // The layout places the card, while the parent passed in owns it, so the returned label lives
    // as long as the page content.
    row->addWidget(card);
    return valueLabel;
}

// The item has no owner until setItem hands it to the table, which then deletes it when its row is
// removed or replaced.
QTableWidgetItem *textItem(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

StaffList::StaffList(QWidget *parent)
    : QWidget(parent)
{
    // The page's own background and font rule selects QWidget#StaffList, so it needs this name to
    // apply.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("StaffList"));
    setWindowTitle(QStringLiteral("Staff List"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(kPageStyle);
    // The widgets must exist before setupTable and the connections below, which use m_table,
    // m_search and m_statusFilter without a null check. No data is read here; the first load comes
    // with showEvent.
    buildUi();
    setupTable();

    // Connected after buildUi, because filling the status box already changes its current index
    // and would start a load too early. From here on each change of the search text runs a fresh
    // query.
    connect(m_search, &QLineEdit::textChanged, this, &StaffList::loadStaffData);
    connect(m_statusFilter, &QComboBox::currentIndexChanged, this, &StaffList::loadStaffData);
    // The two buttons are not kept as members but looked up by the object names buildUi gave them.
    // If a name changes there, the lookup gives null and the button does nothing.
    connect(findChild<QPushButton *>(QStringLiteral("btnRefreshList")), &QPushButton::clicked, this,
            &StaffList::loadStaffData);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &StaffList::showVisiblePhotos);
    // A taller viewport uncovers rows without moving the scroll bar, so the connection above would
    // miss them. The filter sits on the viewport, since that is the widget whose height decides
    // which rows show.
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &StaffList::handleStaffRowEdit);
    connect(findChild<QPushButton *>(QStringLiteral("btnEditStaff")), &QPushButton::clicked, this,
            &StaffList::editSelectedStaff);
}

StaffList::~StaffList() = default;

// Stacks the page from top to bottom: header, summary cards, filters, status line, table. The
// widgets get a parent as they are made and Qt deletes them with the page, so the members are
// plain pointers that must not be deleted by hand.
void StaffList::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("mainScrollArea"),
                                      QMargins(18, 18, 18, 18), 14);
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *content = page.content;

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Staff Directory");
    headerSpec.subtitle = QStringLiteral("Manage staff profiles, employment status and monthly payroll overview.");
    headerSpec.badgeName = QStringLiteral("staffBadge");
    headerSpec.badgeText = QStringLiteral("STAFF \u2022 MASTER DIRECTORY");
    headerSpec.minimumHeight = 86;
    headerSpec.titleSpacing = 2;
    QFrame *header = buildPageHeader(content, headerSpec).card;
    page.layout->addWidget(header);

    auto *summary = new QHBoxLayout;
    summary->setObjectName(QStringLiteral("summaryLayout"));
    summary->setSpacing(12);
    // The four cards start with placeholder figures. The labels kept here are the ones
    // updateSummaryCards overwrites after a successful load.
    m_total = metricCard(summary, QStringLiteral("summaryCard"), QStringLiteral("TOTAL STAFF"),
                         QStringLiteral("0"),
                         QStringLiteral("All registered profiles"), content);
    m_active = metricCard(summary, QStringLiteral("summaryCard2"), QStringLiteral("ACTIVE STAFF"),
                          QStringLiteral("0"),
                          QStringLiteral("Currently employed"), content);
    m_left = metricCard(summary, QStringLiteral("summaryCard3"), QStringLiteral("LEFT STAFF"),
                        QStringLiteral("0"),
                        QStringLiteral("Inactive profiles"), content);
    m_payroll = metricCard(summary, QStringLiteral("summaryCard4"),
                           QStringLiteral("MONTHLY PAYROLL"),
                           QStringLiteral("\u20B9 0.00"), QStringLiteral("Active staff salary total"),
                           content);
    page.layout->addLayout(summary);

    QFrame *filterCard = namedCard(QStringLiteral("filterCard"), content);
    auto *filterLayout = new QHBoxLayout(filterCard);
    filterLayout->setObjectName(QStringLiteral("filterLayout"));
    auto *searchLayout = new QVBoxLayout;
    searchLayout->setObjectName(QStringLiteral("searchLayout"));
    searchLayout->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Search Staff"),
                                       filterCard));
    m_search = new QLineEdit(filterCard);
    m_search->setObjectName(QStringLiteral("txtSearchStaff"));
    m_search->setPlaceholderText(QStringLiteral("Search by name, phone or designation..."));
    searchLayout->addWidget(m_search);
    // Stretch 1 gives the search column the spare width, while the status column stays at its
    // natural size.
    filterLayout->addLayout(searchLayout, 1);
    auto *statusLayout = new QVBoxLayout;
    statusLayout->setObjectName(QStringLiteral("statusLayout"));
    statusLayout->addWidget(namedLabel(QStringLiteral("fieldLabel"),
                                       QStringLiteral("Employment Status"), filterCard));
    m_statusFilter = new QComboBox(filterCard);
    m_statusFilter->setObjectName(QStringLiteral("cmbStatusFilter"));
    // The first entry stands for no status filter. Both loadStaffData and loadStaffDirectory
    // compare with the exact text "All Staff", so a new wording has to be changed in all three
    // places.
    m_statusFilter->addItems({QStringLiteral("All Staff"), kStaffActive, kStaffLeft});
    statusLayout->addWidget(m_statusFilter);
    filterLayout->addLayout(statusLayout);
    filterLayout->addStretch();
    // Aligned to the bottom, so the buttons stand level with the input fields rather than with the
    // labels above them.
    filterLayout->addWidget(namedButton(QStringLiteral("btnRefreshList"),
                                        QStringLiteral("Refresh List"), filterCard, QSize(0, 0)),
                            0, Qt::AlignBottom);
    filterLayout->addWidget(namedButton(QStringLiteral("btnEditStaff"),
                                        QStringLiteral("Edit Selected"), filterCard, QSize(0, 0)),
                            0, Qt::AlignBottom);
    page.layout->addWidget(filterCard);

    QFrame *statusCard = namedCard(QStringLiteral("statusCard"), content);
    auto *statusRow = new QHBoxLayout(statusCard);
    statusRow->setObjectName(QStringLiteral("statusLayout2"));
    // The dot carries its own style because the page's sheet has no rule for the name statusIcon.
    statusRow->addWidget(namedLabel(QStringLiteral("statusIcon"), QStringLiteral("\u25CF"),
                                    statusCard, QStringLiteral("color:#1769aa;font-size:14pt;")));
    // This text stays until loadStaffData reaches its end and replaces it with the number of rows
    // shown.
    m_status = namedLabel(QStringLiteral("statusText"), QStringLiteral("Loading staff records..."),
                          statusCard);
    statusRow->addWidget(m_status);
    statusRow->addStretch();
    // Written by updateSummaryCards with the total of all staff, not the number of matches; the
    // matches are reported by m_status on the left.
    m_count = namedLabel(QStringLiteral("tableCount"), QStringLiteral("0 Staff Records"), statusCard);
    statusRow->addWidget(m_count);
    page.layout->addWidget(statusCard);

    QFrame *tableCard = namedCard(QStringLiteral("tableCard"), content);
    auto *tableLayout = new QVBoxLayout(tableCard);
    tableLayout->setObjectName(QStringLiteral("tableCardLayout"));
    auto *tableTitles = new QVBoxLayout;
    tableTitles->setObjectName(QStringLiteral("tableTitleLayout"));
    tableTitles->addWidget(namedLabel(QStringLiteral("sectionTitle"),
                                      QStringLiteral("Staff Master Register"), tableCard));
    tableTitles->addWidget(namedLabel(
        QStringLiteral("sectionSubtitle"),
        QStringLiteral("Double-click any staff row to update profile details."), tableCard));
    auto *tableHeader = new QHBoxLayout;
    tableHeader->setObjectName(QStringLiteral("tableHeaderLayout"));
    tableHeader->addLayout(tableTitles);
    tableHeader->addStretch();
    tableLayout->addLayout(tableHeader);
    m_table = new QTableWidget(tableCard);
    m_table->setObjectName(QStringLiteral("tableStaff"));
    // Inside a scrolling page the table could be squeezed; this minimum keeps several 64-pixel
    // rows visible.
    m_table->setMinimumHeight(330);
    tableLayout->addWidget(m_table);
    tableLayout->addWidget(namedLabel(
        QStringLiteral("emptyHint"),
        QStringLiteral("Tip: Use the search box for quick staff lookup, then select a row and "
                       "choose Edit Selected."),
        tableCard));
    page.layout->addWidget(tableCard);
    page.layout->addStretch();
}

// The column numbers set here are used as plain indexes elsewhere: loadStaffData fills 0 to 6,
// showVisiblePhotos finds the photo label in 1, and handleStaffRowEdit reads 0, 2, 3, 5 and 6.
// Moving a column means changing all of them.
void StaffList::setupTable()
{
    m_table->setColumnCount(7);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("Photo"), QStringLiteral("Staff Name"),
         QStringLiteral("Phone No"), QStringLiteral("Designation"),
         QStringLiteral("Monthly Salary (\u20B9)"), QStringLiteral("Status")});
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Fixed, because the photo arrives after the row is made and must not shift the layout. 72
    // pixels leave room for the label's minimum of 60.
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    m_table->setColumnWidth(1, 72);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int c = 3; c < 7; ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one row selected at most, editSelectedStaff can rely on the current row alone.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be typed into, so a double-click is free to open the edit prompts and every
    // change goes through their checks.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    // Sorting would move table rows but not m_rows and m_photoShown, and photos would then land
    // beside the wrong members. The order comes from the query, newest id first.
    m_table->setSortingEnabled(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(64);
}

// Reloads at each show, so changes made elsewhere while the page was hidden appear. When the staff
// table cannot be ensured, the page is left as it was.
void StaffList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!ensureStaffTableShown(this))
        return;
    ensureStaffColumnsShown(this, QString());
    loadStaffData();
}

// Rebuilds the whole list: it reads the filters, queries the rows, fills the cells, refreshes the
// cards, then starts the visible photos. The table checks are repeated here because the filter
// signals, the Refresh button and the edit call it without passing through showEvent.
void StaffList::loadStaffData()
{
    if (!ensureStaffTableShown(this))
        return;
    ensureStaffColumnsShown(this, QString());

    // Painting is off while rows are removed and added one by one, which avoids flicker and
    // repeated layout work. Every way out below this line has to turn it on again.
    m_table->setUpdatesEnabled(false);
    // Dropping the rows also deletes their items and photo labels. m_rows is emptied with them, so
    // a scroll signal fired during the refill finds no member to decode a photo for.
    m_table->setRowCount(0);
    m_rows.clear();
    m_photoShown.clear();

    const QString search = m_search->text().trimmed();
    const QString status = m_statusFilter->currentText().trimmed();
    QList<StaffDirectoryRow> rows;
    QString error;
    if (!loadStaffDirectory(search, status, &rows, &error)) {
        // Painting returns before the message is shown, so the page behind it is drawn, with the
        // table already empty.
        m_table->setUpdatesEnabled(true);
        Prompts::critical(this, QStringLiteral("Database Error"), error);
        return;
    }

    const Qt::Alignment centred = Qt::AlignCenter;
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const StaffDirectoryRow &row = rows.at(r);
        m_table->setRowHeight(r, 64);
        m_table->setItem(r, 0, textItem(QString::number(row.id), centred));

        // Made without a parent, as setCellWidget below hands the label over to the table.
        auto *photo = new QLabel;
        photo->setMinimumSize(60, 60);
        photo->setAlignment(Qt::AlignCenter);
        // Styled by the page's sheet: a sheet of its own per cell is slow.
        photo->setObjectName(QStringLiteral("photoCell"));
        // A placeholder that remains for members with no photo or with bytes that are not an
        // image; showVisiblePhotos swaps it for the thumbnail.
        photo->setText(QStringLiteral("\U0001F464"));
        m_table->setCellWidget(r, 1, photo);

        QTableWidgetItem *name = textItem(row.name, Qt::AlignLeft | Qt::AlignVCenter);
        QFont font(QStringLiteral("Segoe UI"), 10);
        font.setWeight(QFont::DemiBold);
        name->setFont(font);
        m_table->setItem(r, 2, name);

        // The stored phone rides along, so the edit offers an empty field
        // rather than the "-" shown.
        QTableWidgetItem *phone = textItem(row.phone.isEmpty() ? QStringLiteral("-") : row.phone,
                                           centred);
        phone->setData(Qt::UserRole, row.phone);
        m_table->setItem(r, 3, phone);
        m_table->setItem(r, 4, textItem(row.designation.isEmpty() ? QStringLiteral("-")
                                                                  : row.designation,
                                        Qt::AlignLeft | Qt::AlignVCenter));
        // handleStaffRowEdit offers this very text as the starting salary and passes the answer to
        // readStaffSalary, so its format must stay one that function can read.
        m_table->setItem(r, 5, textItem(paiseText(row.salaryPaise),
                                        Qt::AlignRight | Qt::AlignVCenter));
        const QString shownStatus = row.status.trimmed().isEmpty() ? kStaffActive
                                                                   : row.status.trimmed();
        QTableWidgetItem *statusItem = textItem(shownStatus, centred);
        statusItem->setForeground(isActiveStaffStatus(row.status) ? QColor(0x17, 0x72, 0x45)
                                                                  : QColor(0xc2, 0x41, 0x0c));
        m_table->setItem(r, 6, statusItem);
    }

    // The cards describe all staff whatever the filters say. Without a filter the loaded rows are
    // the whole table and can be counted directly; with one, a second query is needed. If 3 of 40
    // members match a search, the cards still say 40 while the status line says 3. The condition
    // must agree with the one in loadStaffDirectory.
    if (search.isEmpty() && (status.isEmpty() || status == QLatin1String("All Staff"))) {
        const StaffSummary s = tallyStaff(rows);
        updateSummaryCards(s.total, s.active, s.left, s.payrollPaise);
    } else {
        const StaffSummary s = readStaffSummary();
        updateSummaryCards(s.total, s.active, s.left, s.payrollPaise);
    }

    // Set together, and only once the table is full, because showVisiblePhotos uses one row number
    // for the table and both lists.
    m_rows = rows;
    m_photoShown = QList<bool>(rows.size(), false);
    // Called directly, since a reload need not move the scroll bar or resize the viewport and the
    // first rows would keep their placeholders.
    showVisiblePhotos();

    const int shown = int(rows.size());
    // The plural "s" is dropped for exactly one row, so an empty result reads "Showing 0 matching
    // records".
    m_status->setText(QStringLiteral("Showing %1 matching record%2 \u2022 Double-click a row to edit")
                          .arg(shown)
                          .arg(shown == 1 ? QString() : QStringLiteral("s")));
    m_table->setUpdatesEnabled(true);
    m_table->viewport()->update();
}

bool StaffList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        showVisiblePhotos();
    // The resize is only observed; passing it to the base class lets the viewport handle it as
    // usual.
    return QWidget::eventFilter(watched, event);
}

// Decodes photos just for the rows in view, which keeps a long list quick to open. At the top of
// the list, a viewport 320 pixels high with rows of 64 covers rows 0 to 4; scrolling down one row
// then adds only row 5.
void StaffList::showVisiblePhotos()
{
    int first = 0;
    int last = -1;
    visibleTableRows(m_table, &first, &last);
    // The second bound matters during a reload, when the table may already have rows while m_rows
    // is still empty.
    for (int r = first; r <= last && r < m_rows.size(); ++r) {
        if (m_photoShown.at(r))
            continue;
        // Marked before decoding, so a row whose photo is empty or unreadable is not tried again
        // at each scroll step, but only after the next load.
        m_photoShown[r] = true;
        // The cache goes by staff id and compares the bytes, so reloading unchanged photos reuses
        // their thumbnails.
        const QPixmap thumbnail = m_photos.thumbnail(m_rows.at(r).id, m_rows.at(r).photo);
        auto *cell = qobject_cast<QLabel *>(m_table->cellWidget(r, 1));
        if (cell && !thumbnail.isNull()) {
            cell->setText(QString());
            cell->setPixmap(thumbnail);
        }
    }
}

// payrollPaise counts hundredths of a rupee, so 4500050 means 45,000.50 rupees; it is turned into
// rupees only here, for display. The total is written twice, on its card and in the badge beside
// the status line.
void StaffList::updateSummaryCards(int total, int active, int left, qint64 payrollPaise)
{
    m_total->setText(QString::number(total));
    m_active->setText(QString::number(active));
    m_left->setText(QString::number(left));
    m_payroll->setText(formatRupees(rupeesOf(payrollPaise)));
    m_count->setText(QStringLiteral("%1 Staff Record%2")
                         .arg(total)
                         .arg(total == 1 ? QString() : QStringLiteral("s")));
}

void StaffList::editSelectedStaff()
{
    // Gives -1 while no cell is current, for example before the user has clicked a row.
    const int row = m_table->currentRow();
    if (row < 0) {
        Prompts::information(this, QStringLiteral("Select Staff"),
                             QStringLiteral("Please select a staff member first."));
        return;
    }
    handleStaffRowEdit(row, m_table->currentColumn());
}

// Asks for name, phone, salary and status in turn and writes them with one update at the end, so
// cancelling any prompt leaves the stored profile unchanged. The starting values come from the
// table's cells. Double-clicks and the Edit Selected button both arrive here.
void StaffList::handleStaffRowEdit(int row, int column)
{
    Q_UNUSED(column);
    if (row < 0 || row >= m_table->rowCount() || !m_table->item(row, 0) || !m_table->item(row, 2))
        return;
    // Every cell value is copied before the first prompt opens. Nothing after that touches the
    // items, which a reload would delete.
    const QString idText = m_table->item(row, 0)->text();
    const QString nameText = m_table->item(row, 2)->text();
    const QTableWidgetItem *phoneItem = m_table->item(row, 3);
    const QString phoneText = phoneItem ? phoneItem->data(Qt::UserRole).toString() : QString();
    const QTableWidgetItem *salaryItem = m_table->item(row, 5);
    const QString salaryText = salaryItem ? salaryItem->text() : QStringLiteral("0.00");
    const QTableWidgetItem *statusItem = m_table->item(row, 6);
    const QString statusText = statusItem ? statusItem->text() : kStaffActive;

    bool ok = false;
    const QString name = Prompts::getText(this, kEditTitle, QStringLiteral("Staff Name:"),
                                          nameText, &ok).trimmed();
    // A name that is blank after trimming ends the edit just as Cancel does.
    if (!ok || name.isEmpty())
        return;
    const QString phone = Prompts::getText(this, kEditTitle, QStringLiteral("Phone Number:"),
                                           phoneText, &ok);
    // Only Cancel stops here; an empty answer is accepted, which lets a stored phone number be
    // removed.
    if (!ok)
        return;
    const QString salaryAnswer = Prompts::getText(this, kEditTitle,
                                                  QStringLiteral("Monthly Salary (\u20B9):"),
                                                  salaryText, &ok);
    if (!ok)
        return;
    double salary = 0;
    // An amount that cannot be read ends the whole edit, before the status is asked and before
    // anything is written.
    if (!readStaffSalary(salaryAnswer, &salary)) {
        Prompts::warning(this, QStringLiteral("Invalid Salary"),
                         QStringLiteral("Please enter a valid salary amount."));
        return;
    }
    const QStringList statuses = {kStaffActive, kStaffLeft};
    // indexOf gives -1 for a status text outside the list; qMax lifts it to 0, so the first
    // choice, kStaffActive, is preselected.
    const int current = qMax(0, int(statuses.indexOf(statusText)));
    const QString status = Prompts::getItem(this, kEditTitle, QStringLiteral("Employment Status:"),
                                            statuses, current, &ok);
    if (!ok)
        return;

    StaffProfileEdit edit;
    edit.id = idText.toInt();
    edit.name = name;
    edit.phone = phone;
    edit.salary = salary;
    edit.status = status;
    StaffWriteFailure failure = StaffWriteFailure::None;
    QString error;
    // The failure kind only chooses the title: a statement that could not be prepared points to
    // the database itself, any other failure to this update.
    if (!updateStaffProfile(edit, &failure, &error)) {
        Prompts::critical(this,
                          failure == StaffWriteFailure::Prepare ? QStringLiteral("Database Error")
                                                                : QStringLiteral("Update Failed"),
                          error);
        return;
    }
    Prompts::information(this, QStringLiteral("Orvi-Q"),
                         QStringLiteral("Staff profile updated successfully."));
    // Reading everything again keeps cells, cards and row order in step with the database. The
    // edited member may leave the list, for instance when the status filter no longer matches.
    loadStaffData();
}
