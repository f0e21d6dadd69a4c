/*
 * Builds the page for backing up, restoring and deleting the database file, and runs the dialogs
 * around those three operations. The file work itself is done by calls such as copyDatabaseTo and
 * restoreDatabaseFrom, which return success as a bool and put the cause of a failure into a
 * string. A click handler checks its preconditions, asks the user, runs the call under a wait
 * cursor, reports the outcome and then refreshes the status card. The database path is looked up
 * again through activeDatabasePath whenever it is needed, so the card and the handlers share the
 * widgets but no stored path.
 */
#include "backuprestore.h"

#include "bookfile/databasefiles.h"
#include "core/elidedlabel.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Returns the label it was given, so that it can wrap a namedLabel call inside an addWidget
// argument.
QLabel *wrapped(QLabel *label)
{
    label->setWordWrap(true);
    return label;
}

// The object name is what ties a frame to its look: applyPageStyle selects frames by id, so a name
// without a matching rule there gives a frame with none of the card styling. The name is read as
// Latin-1, which suits the plain ASCII names used here.
QFrame *makeFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

// Shows the wait cursor while a file operation runs.
struct WaitCursor
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Pairing them in
    // constructor and destructor keeps the balance however the scope is left. The handlers close
    // that scope before opening a result box, so the user does not get a wait cursor over a dialog
    // that expects a click.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The system's or the check's own words after a failure's fixed text.
QString withReason(const QString &reason)
{
    // An empty reason yields an empty string, so callers can append the result without testing it
    // first and no bare "Reason:" heading appears.
    return reason.isEmpty() ? QString() : QStringLiteral("\n\nReason:\n") + reason;
}

// The system's and SQLite's words for a disk with no room left.
bool saysDiskFull(const QString &reason)
{
    // These are fragments to look for, not whole messages, because the reason may carry other text
    // around them. For example, "Cannot write: no space left on device" matches the second entry,
    // as case is ignored.
    for (const char *words : {"The disk is full", "No space left on device", "database or disk is full",
                              "Disk quota exceeded",
                              "There is not enough space on the disk"}) {
        if (reason.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    }
    // Wording that is not in the list counts as some other failure; the caller then shows its
    // general text, still followed by the reason.
    return false;
}

} // namespace

// The order of the steps matters. buildForm sets the button and label pointers, and both the
// connects and refreshDatabaseStatus use them without a null check, so neither may move ahead of
// it.
BackupRestore::BackupRestore(QWidget *parent)
    : QWidget(parent)
{
    // The page's sheet goes on before its widgets are built, so building
    // them does not restyle the widgets already made; its rules name the page.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BackupRestore"));
    applyPageStyle();
    buildForm();
    for (QPushButton *button : {m_btnBackup, m_btnRestore, m_btnDeleteAll})
        button->setCursor(Qt::PointingHandCursor);
    // The buttons are linked to their handlers by these explicit connects. The handler names also
    // fit the pattern used by QMetaObject::connectSlotsByName, so adding a call to that could make
    // one click run a handler twice.
    connect(m_btnBackup, &QPushButton::clicked, this, &BackupRestore::on_btnBackup_clicked);
    connect(m_btnRestore, &QPushButton::clicked, this, &BackupRestore::on_btnRestore_clicked);
    connect(m_btnDeleteAll, &QPushButton::clicked, this, &BackupRestore::on_btnDeleteAll_clicked);
    refreshDatabaseStatus();
}

// There is nothing to release by hand: the widgets built here have this page as their ancestor,
// and Qt deletes children with their parent.
BackupRestore::~BackupRestore() = default;

// Creates the widgets from top to bottom in the order they appear: header, status card, three
// action cards, warning and explanation. It is meant to run once per page, since a second run
// would build another set and redirect the member pointers to it.
void BackupRestore::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BackupRestore"));
    setWindowTitle(tr("Backup & Data Management"));

    const ScrollPage page
        = buildScrollPage(this, QStringLiteral("backupScroll"), QMargins(22, 22, 22, 22), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;
    QVBoxLayout *contentLayout = page.layout;

    // Header.
    QFrame *header = makeFrame("headerCard", content);
    header->setMinimumHeight(92);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setObjectName(QStringLiteral("headerLayout"));
    headerLayout->setContentsMargins(22, 18, 22, 18);
    // Created without a parent on purpose; the addLayout call below hands it to the header's
    // layout, which then owns it. The other nested layouts on this page are handled in the same
    // way.
    auto *headerText = new QVBoxLayout;
    headerText->setObjectName(QStringLiteral("headerTextLayout"));
    headerText->addWidget(
        namedLabel(QStringLiteral("pageTitle"), tr("Backup & Data Management"), header));
    headerText->addWidget(
        namedLabel(QStringLiteral("pageSubtitle"),
                   tr("Protect, restore and safely reset your Orvi-Q business database."), header));
    headerLayout->addLayout(headerText);
    // The expanding spacer takes up the spare width, which keeps the text at the left edge and the
    // badge at the right.
    headerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel *badge
        = namedLabel(QStringLiteral("pageBadge"), tr("DATA \u2022 CONTROL CENTER"), header);
    // The height goes with the style sheet: the badge has a border radius of 17px there, half of
    // 34, which rounds its ends into semicircles. Change the two together.
    badge->setMinimumSize(180, 34);
    badge->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(badge);
    contentLayout->addWidget(header);

    // Status card.
    QFrame *status = makeFrame("statusCard", content);
    auto *statusLayout = new QHBoxLayout(status);
    statusLayout->setObjectName(QStringLiteral("statusLayout"));
    statusLayout->setContentsMargins(16, 12, 16, 12);
    // The texts given to the status labels here are placeholders. The constructor calls
    // refreshDatabaseStatus after the build, which overwrites them before the page is first shown.
    m_statusIcon = namedLabel(QStringLiteral("statusIcon"), tr("\u2713"), status);
    statusLayout->addWidget(m_statusIcon);
    auto *statusText = new QVBoxLayout;
    statusText->setObjectName(QStringLiteral("statusTextLayout"));
    m_statusTitle = namedLabel(QStringLiteral("statusTitle"), tr("Database Ready"), status);
    m_statusText
        = namedLabel(QStringLiteral("statusText"), tr("Checking active database..."), status);
    statusText->addWidget(m_statusTitle);
    statusText->addWidget(m_statusText);
    statusLayout->addLayout(statusText);
    statusLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // A long path gives up its middle rather than widen the card.
    m_dbPathLabel = new ElidedLabel(tr("Active database: orviq_core.db"), status);
    m_dbPathLabel->setObjectName(QStringLiteral("dbPathLabel"));
    m_dbPathLabel->setMinimumSize(420, 36);
    m_dbPathLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLayout->addWidget(m_dbPathLabel);
    contentLayout->addWidget(status);

    // The three action cards side by side.
    auto *cards = new QHBoxLayout;
    cards->setObjectName(QStringLiteral("actionCardsLayout"));
    cards->setSpacing(14);
    // One row describes one action card. The name fields become object names that the style sheet
    // refers to, while the text fields are what the user reads.
    struct CardText
    {
        const char *card, *layout, *icon, *iconText, *title, *titleText, *subtitle,
            *subtitleText, *button, *buttonText;
    };
    // The order of the rows is significant. The loop stores buttons by row index and the code
    // after it assigns them to members by position, so swapping two rows without changing those
    // assignments would connect a button to the wrong action, for example "Create Backup" to the
    // delete handler.
    const CardText cardTexts[] = {
        {"backupCard", "backupCardLayout", "backupIcon", "\u2193", "backupTitle", "Backup Data",
         "backupSubtitle",
         "Create a complete timestamped copy of the active Orvi-Q database and save it anywhere "
         "you choose.",
         "btnBackup", "\u2193  Create Backup"},
        {"restoreCard", "restoreCardLayout", "restoreIcon", "\u2191", "restoreTitle",
         "Restore Data", "restoreSubtitle",
         "Replace the active database with a previous backup. The current database is backed up "
         "automatically first.",
         "btnRestore", "\u2191  Restore Backup"},
        {"deleteCard", "deleteCardLayout", "deleteIcon", "\u00D7", "deleteTitle",
         "Delete All Data", "deleteSubtitle",
         "Delete the active database after two confirmations. A safety backup is created before "
         "deletion.",
         "btnDeleteAll", "\u00D7  Delete All Data"},
    };
    // Holds the buttons until the loop is done. Its size, the loop limit and the number of rows in
    // cardTexts must stay equal; a fourth card needs all three changed as well as a member to
    // receive its button.
    QPushButton *buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        const CardText &t = cardTexts[i];
        QFrame *card = makeFrame(t.card, content);
        card->setMinimumHeight(245);
        auto *layout = new QVBoxLayout(card);
        layout->setObjectName(QLatin1String(t.layout));
        layout->setContentsMargins(18, 18, 18, 18);
        // Names and texts are converted differently for a reason. The names are ASCII, but the
        // icons are characters such as an arrow, which take several bytes; tr reads those as
        // UTF-8, whereas QLatin1String would turn each byte into a separate wrong character.
        layout->addWidget(namedLabel(QLatin1String(t.icon), tr(t.iconText), card));
        layout->addWidget(namedLabel(QLatin1String(t.title), tr(t.titleText), card));
        layout->addWidget(wrapped(namedLabel(QLatin1String(t.subtitle), tr(t.subtitleText), card)));
        // Absorbs the height left over in the card, so the buttons line up along the bottom even
        // when the subtitles wrap to different numbers of lines.
        layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
        buttons[i] = new QPushButton(tr(t.buttonText), card);
        buttons[i]->setObjectName(QLatin1String(t.button));
        layout->addWidget(buttons[i]);
        cards->addWidget(card);
    }
    // Positions follow the rows of cardTexts: 0 is backup, 1 is restore and 2 is delete.
    m_btnBackup = buttons[0];
    m_btnRestore = buttons[1];
    m_btnDeleteAll = buttons[2];
    contentLayout->addLayout(cards);

    // Warning box.
    QFrame *warning = makeFrame("warningBox", content);
    auto *warningLayout = new QVBoxLayout(warning);
    warningLayout->setObjectName(QStringLiteral("warningLayout"));
    warningLayout->setContentsMargins(16, 12, 16, 12);
    warningLayout->addWidget(
        namedLabel(QStringLiteral("warningTitle"), tr("\u26A0  IMPORTANT DATA SAFETY"), warning));
    warningLayout->addWidget(wrapped(namedLabel(
        QStringLiteral("warningText"),
        tr("Backup is non-destructive. Restore replaces the active database. Delete All Data "
           "creates a safety backup first and then removes the active database."),
        warning)));
    contentLayout->addWidget(warning);

    // How it works.
    QFrame *info = makeFrame("infoCard", content);
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->setObjectName(QStringLiteral("infoLayout"));
    infoLayout->setContentsMargins(18, 15, 18, 15);
    infoLayout->addWidget(
        namedLabel(QStringLiteral("infoTitle"), tr("How Data Protection Works"), info));
    infoLayout->addWidget(wrapped(namedLabel(
        QStringLiteral("infoText"),
        tr("1. Backup: saves a timestamped database copy.   \u2022   2. Restore: closes SQL "
           "connections, creates a before-restore safety copy, then replaces the database.   "
           "\u2022   3. Delete All: closes SQL connections, creates a before-delete safety copy, "
           "then removes the database.   \u2022   Restart Orvi-Q after Restore or Delete All."),
        info)));
    contentLayout->addWidget(info);

    // Takes the remaining height at the end of the page, so that on a tall window the cards stay
    // together at the top instead of being stretched.
    contentLayout->addItem(new QSpacerItem(20, 35, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Most rules select by object name, so renaming a widget in buildForm without renaming it here
// drops its styling with no error. The plain QLabel rule covers the labels in general, and the id
// rules override it where they set the same property. A label may collect several rules:
// dbPathLabel takes its colour and font size from one and its background, border and padding from
// another.
void BackupRestore::applyPageStyle()
{
    setStyleSheet(QStringLiteral(
        "QWidget#BackupRestore { background: #f5f7fb; color: #172033; }"
        "QScrollArea#backupScroll { border: none; background: transparent; }"
        "QWidget#scrollContent { background: transparent; }"
        "QFrame#headerCard, QFrame#statusCard, QFrame#backupCard, QFrame#restoreCard, "
        "QFrame#deleteCard, QFrame#infoCard { background: white; border: 1px solid #e3e8f0; "
        "border-radius: 18px; }"
        "QLabel { background: transparent; border: none; }"
        "QLabel#pageTitle { font-size: 28px; font-weight: 800; color: #172033; }"
        "QLabel#pageSubtitle { color: #6b778c; font-size: 13px; }"
        "QLabel#pageBadge { color: #2563eb; background: #eaf2ff; border-radius: 17px; "
        "font-weight: 800; padding: 0 12px; }"
        "QLabel#statusIcon { color: #16a34a; font-size: 22px; font-weight: 800; }"
        "QLabel#statusTitle { color: #172033; font-size: 13px; font-weight: 800; }"
        "QLabel#statusText, QLabel#dbPathLabel, QLabel#infoText { color: #718096; "
        "font-size: 12px; }"
        "QLabel#dbPathLabel { background: #f8fafc; border: 1px dashed #b7c2d0; "
        "border-radius: 9px; padding: 8px; }"
        "QLabel#backupIcon, QLabel#restoreIcon, QLabel#deleteIcon { font-size: 28px; "
        "font-weight: 800; }"
        "QLabel#backupIcon { color: #16a34a; }"
        "QLabel#restoreIcon { color: #2563eb; }"
        "QLabel#deleteIcon { color: #dc2626; }"
        "QLabel#backupTitle, QLabel#restoreTitle, QLabel#deleteTitle, QLabel#infoTitle { "
        "font-size: 17px; font-weight: 800; color: #172033; }"
        "QPushButton#btnBackup, QPushButton#btnRestore, QPushButton#btnDeleteAll { "
        "min-height: 46px; border: none; border-radius: 10px; color: white; font-size: 12px; "
        "font-weight: 800; }"
        "QPushButton#btnBackup { background: #16a34a; }"
        "QPushButton#btnBackup:hover { background: #15803d; }"
        "QPushButton#btnRestore { background: #2563eb; }"
        "QPushButton#btnRestore:hover { background: #1d4ed8; }"
        "QPushButton#btnDeleteAll { background: #dc2626; }"
        "QPushButton#btnDeleteAll:hover { background: #b91c1c; }"
        "QFrame#warningBox { background: #fff7ed; border: 1px solid #fed7aa; "
        "border-radius: 12px; }"
        "QLabel#warningTitle { color: #9a3412; font-size: 12px; font-weight: 800; }"
        "QLabel#warningText { color: #7c2d12; font-size: 11px; }"));
}

// The file can change while the page is hidden, so the card is read afresh whenever the page is
// shown, in addition to the refresh in the constructor and those after an operation.
void BackupRestore::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshDatabaseStatus();
}

// Sets the path, icon, title and text together in both branches, so nothing from an earlier state
// remains when the database appears or disappears between two calls. It reads the file's details
// and updates labels, and changes nothing on disk.
void BackupRestore::refreshDatabaseStatus()
{
    const QString path = activeDatabasePath();
    m_dbPathLabel->setText(QStringLiteral("Active database: ") + QDir::toNativeSeparators(path));

    // Made anew on each call because QFileInfo caches what it has read; one kept between calls
    // could go on showing an old size or date.
    const QFileInfo info(path);
    if (holdsBooks(path)) {
        m_statusIcon->setText(QStringLiteral("\u2713"));
        m_statusTitle->setText(QStringLiteral("Database Ready"));
        // Dividing by 1024.0 keeps the fraction, so 1536 bytes is shown as "1.5 KB". Both values
        // go into a single arg call, which fills %1 and %2 in one pass, so text inserted for the
        // first is never searched for the second.
        m_statusText->setText(
            QStringLiteral("Connected database file found \u2022 %1 KB \u2022 Modified %2")
                .arg(QString::number(info.size() / 1024.0, 'f', 1),
                     info.lastModified().toString(QStringLiteral("dd MMM yyyy, hh:mm:ss"))));
    } else {
        m_statusIcon->setText(QStringLiteral("!"));
        m_statusTitle->setText(QStringLiteral("Database File Not Found"));
        m_statusText->setText(QStringLiteral(
            "The active SQL connection points to a database file that does not exist."));
    }
}

// Copies the active database to a place the user picks. The check for a database comes before the
// file dialog, so nobody chooses a target for a copy that cannot be made.
void BackupRestore::on_btnBackup_clicked()
{
    const QString database = activeDatabasePath();
    if (!holdsBooks(database)) {
        Prompts::critical(this, QStringLiteral("Backup Failed"),
                          QStringLiteral("Active database file was not found.\n\nExpected file:\n")
                              + QDir::toNativeSeparators(database));
        // The card may still show the result of an earlier check, so it is brought into line with
        // the failure just reported.
        refreshDatabaseStatus();
        return;
    }

    // Only a suggestion: the dialog opens in the home folder with a name made of "orvi_backup_",
    // the timestamp and ".db", and the user may change both folder and name.
    const QString proposed = QDir::homePath() + QStringLiteral("/orvi_backup_") + backupTimestamp()
                             + QStringLiteral(".db");
    const QString target = Prompts::getSaveFileName(
        this, QStringLiteral("Save Orvi-Q Database Backup"), proposed,
        QStringLiteral("Orvi-Q Database (*.db);;SQLite Database (*.sqlite *.sqlite3);;"
                       "All Files (*.*)"));
    // An empty path means the dialog was cancelled. That is not a failure, so the handler leaves
    // without a message.
    if (target.isEmpty())
        return;

    // Declared outside the block below because the result is needed after the wait cursor has
    // gone.
    bool ok = false;
    QString reason;
    {
        WaitCursor wait;
        ok = copyDatabaseTo(target, &reason);
    }
    if (ok) {
        Prompts::information(this, QStringLiteral("Backup Successful"),
                             QStringLiteral("Database backup created successfully.\n\nSaved to:\n")
                                 + QDir::toNativeSeparators(target));
    } else {
        // A full disk calls for different action from the user than other failures, so it gets its
        // own advice. Everything else gets the hint about folder permissions, and in both cases
        // the reported reason follows, so the actual cause can still be read.
        const QString text = saysDiskFull(reason)
                                 ? QStringLiteral("Backup could not be created: the disk of the selected folder "
                                                  "is full.\n\nFree some space on it, or choose a folder on "
                                                  "another disk.")
                                 : QStringLiteral("Backup could not be created.\n\nPlease check the selected "
                                                  "folder permissions.");
        Prompts::critical(this, QStringLiteral("Backup Failed"), text + withReason(reason));
    }
    refreshDatabaseStatus();
}

// Unlike the other two handlers, this one does not first require holdsBooks to accept the active
// path, so a restore can be attempted when the current database is missing. The checks on the
// chosen file come before the confirmations, so the user is asked to agree only to a file that
// passed them.
void BackupRestore::on_btnRestore_clicked()
{
    const QString source = Prompts::getOpenFileName(
        this, QStringLiteral("Select Orvi-Q Backup"), QDir::homePath(),
        QStringLiteral("Database Backup (*.db *.sqlite *.sqlite3);;All Files (*.*)"));
    if (source.isEmpty())
        return;

    if (!QFileInfo(source).isFile()) {
        Prompts::critical(this, QStringLiteral("Restore Failed"),
                          QStringLiteral("Selected backup file does not exist."));
        return;
    }
    // Tested separately from validity, because the active database could well pass as a valid file
    // while restoring it over itself would be pointless. Comparing with isSameFile rather than by
    // string leaves room for one file being written as two different paths.
    if (isSameFile(source, activeDatabasePath())) {
        Prompts::warning(this, QStringLiteral("Invalid Backup"),
                         QStringLiteral("You selected the active database itself.\n\nPlease select "
                                        "a previously created backup."));
        return;
    }
    QString invalid;
    // On refusal the check's own explanation is added to the message through withReason; nothing
    // has been changed at this point.
    if (!checkDatabaseFile(source, true, &invalid)) {
        Prompts::warning(this, QStringLiteral("Invalid Backup"),
                         QStringLiteral("The selected file is not a valid Orvi-Q database backup.")
                             + withReason(invalid));
        return;
    }

    // Both questions use these buttons with No as the default, so pressing Enter without reading
    // declines. The tests below compare with Yes, so any other answer ends the handler with the
    // database untouched.
    const auto yesNo = Prompts::Buttons(QMessageBox::Yes | QMessageBox::No);
    if (Prompts::warning(this, QStringLiteral("Confirm Restore"),
                         QStringLiteral("RESTORE WILL REPLACE THE CURRENT DATABASE.\n\nA safety copy "
                                        "of the current database will be created automatically "
                                        "before replacement.\n\nContinue?"),
                         yesNo, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (Prompts::warning(this, QStringLiteral("Final Restore Confirmation"),
                         QStringLiteral("All data currently stored in Orvi-Q will be replaced by the "
                                        "selected backup.\n\nAfter successful restore, Orvi-Q must "
                                        "be restarted.\n\nProceed with restore?"),
                         yesNo, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    bool ok = false;
    QString reason;
    {
        WaitCursor wait;
        // The first call in this handler that can alter the active database; everything before it
        // can be abandoned without effect.
        ok = restoreDatabaseFrom(source, &reason);
    }
    if (ok) {
        Prompts::information(this, QStringLiteral("Restore Successful"),
                             QStringLiteral("Backup restored successfully.\n\nA safety copy of the "
                                            "previous database was created beside the database "
                                            "file.\n\nPlease close and restart Orvi-Q before using "
                                            "the software."));
    } else {
        // The bool does not tell how far the restore got, so the text is worded to hold whether it
        // stopped before or after the replacement.
        Prompts::critical(this, QStringLiteral("Restore Failed"),
                          QStringLiteral("Restore could not be completed.\n\nIf the current database "
                                         "was already replaced, the automatic safety copy can be "
                                         "used for recovery.")
                              + withReason(reason));
    }
    // Runs after failure as well as success, since a failed restore may also have changed the
    // file. The early returns above skip it because they happen before anything is touched.
    refreshDatabaseStatus();
}

// Follows the same course as the restore: a precondition, two confirmations that default to No,
// then one call that does the work. No file is chosen here, so the active path is the sole target.
void BackupRestore::on_btnDeleteAll_clicked()
{
    const QString database = activeDatabasePath();
    if (!holdsBooks(database)) {
        Prompts::critical(this, QStringLiteral("Delete Failed"),
                          QStringLiteral("Active database file was not found.\n\nExpected file:\n")
                              + QDir::toNativeSeparators(database));
        refreshDatabaseStatus();
        return;
    }

    const auto yesNo = Prompts::Buttons(QMessageBox::Yes | QMessageBox::No);
    if (Prompts::warning(this, QStringLiteral("DELETE ALL DATA"),
                         QStringLiteral("This is a destructive operation.\n\nThe complete active "
                                        "Orvi-Q database will be deleted.\n\nA safety backup will "
                                        "be created automatically before deletion.\n\nContinue?"),
                         yesNo, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The second question is raised as a critical box instead of a warning, which sets it apart
    // from the first and makes it harder to click through both by habit.
    if (Prompts::critical(this, QStringLiteral("FINAL CONFIRMATION"),
                          QStringLiteral("FINAL WARNING\n\nALL CURRENT Orvi-Q DATA WILL BE "
                                         "DELETED.\n\nMake sure you have a backup before "
                                         "continuing.\n\nAre you absolutely sure?"),
                          yesNo, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    bool ok = false;
    QString reason;
    {
        WaitCursor wait;
        // The safety backup is left to this call, not made by the handler, so a failure reported
        // here may come from the backup step or from the deletion; the reason text tells them
        // apart where it is filled in.
        ok = deleteActiveDatabase(&reason);
    }
    if (ok) {
        Prompts::information(this, QStringLiteral("All Data Deleted"),
                             QStringLiteral("The active Orvi-Q database was deleted successfully.\n\n"
                                            "A safety backup was created beside the database file."
                                            "\n\nPlease restart Orvi-Q. On restart, the database and "
                                            "required tables will be initialized again by main."));
    } else {
        Prompts::critical(this, QStringLiteral("Delete Failed"),
                          QStringLiteral("The database could not be deleted.\n\nThe operation stops "
                                         "if the safety backup cannot be created.")
                              + withReason(reason));
    }
    // The card now shows what is really at the path. If holdsBooks no longer accepts it, the card
    // reports the file as not found, and another click on backup or delete is turned away by the
    // check at the top of its handler.
    refreshDatabaseStatus();
}
