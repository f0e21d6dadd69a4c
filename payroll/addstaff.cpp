/*
 * Builds a scrolling form for one new staff member and writes it to the database when the register
 * button is clicked. The constructor sets the style sheet, creates the widgets, fills in their
 * defaults and then connects the button slots by object name, so the names given in buildUi tie
 * the buttons to their code. Registering checks the entries, makes sure the table and its columns
 * are there, inserts the record and, on success, empties the form. The chosen photo waits in
 * photoBytes between its selection and the insert.
 */
#include "addstaff.h"

#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "payroll/payrollwidgets.h"
#include "payroll/staffphoto.h"
#include "payroll/staffrecords.h"
#include "payroll/stafftables.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The rules pick widgets by object name, so a widget renamed in buildUi loses its look without any
// error. Numbered names such as fieldLabel_2 have to be listed one by one, as a # selector matches
// the whole name.
const QString kPageStyle = QStringLiteral(R"(
QWidget#AddStaff { background:#f4f7fb; color:#172033; font-family:"Segoe UI"; font-size:10pt; }
QScrollArea#scrollArea, QWidget#scrollContent { background:transparent; border:none; }
QFrame#pageHeader, QFrame#formCard, QFrame#photoCard, QFrame#infoCard, QFrame#actionCard {
  background:white; border:1px solid #e1e8f0; border-radius:14px; }
QLabel#pageTitle { color:#102a43; font-size:22pt; font-weight:700; }
QLabel#pageSubtitle { color:#6b7c93; font-size:10pt; }
QLabel#staffBadge { color:#1769aa; background:#eaf3ff; border:1px solid #cfe4fb; border-radius:12px;
  padding:7px 12px; font-weight:700; }
QLabel#sectionTitle { color:#102a43; font-size:13pt; font-weight:700; }
QLabel#sectionSubtitle { color:#7a8a9f; font-size:9pt; }
QLabel#fieldLabel, QLabel#fieldLabel_2, QLabel#fieldLabel_3, QLabel#fieldLabel_4 {
  color:#34495e; font-size:9pt; font-weight:600; }
QLabel#hintLabel { color:#7a8a9f; font-size:8.5pt; }
QLineEdit, QComboBox, QDateEdit { min-height:40px; padding:0 12px; border:1px solid #d6e0eb;
  border-radius:9px; background:#fbfdff; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus { border:2px solid #4b9bea; background:white; }
QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled { color:#94a3b8; background:#f1f5f9; }
QLabel#lblPhotoPreview { color:#8796a8; font-size:9pt; font-weight:600; background:#f5f8fc;
  border:2px dashed #c9d6e5; border-radius:12px; }
QPushButton#btnSelectPhoto, QPushButton#btnClearForm { min-height:40px; border-radius:9px; font-weight:700; }
QPushButton#btnSelectPhoto { color:#1769aa; background:#edf5ff; border:1px solid #c9e1fb; }
QPushButton#btnSelectPhoto:hover { background:#dceeff; }
QPushButton#btnClearForm { color:#52657a; background:white; border:1px solid #d6e0eb; }
QPushButton#btnClearForm:hover { background:#f4f7fb; }
QPushButton#btnRegisterStaff { color:white; background:#2563eb; border:none; border-radius:10px;
  font-size:11pt; font-weight:700; min-height:46px; }
QPushButton#btnRegisterStaff:hover { background:#1d4ed8; }
QPushButton#btnRegisterStaff:pressed { background:#1e40af; }
QPushButton#btnRegisterStaff:disabled { color:white; background:#cbd5e1; }
QLabel#infoTitle { color:#1769aa; font-size:10pt; font-weight:700; }
QLabel#infoText { color:#63758a; font-size:9pt; }
QFrame#accentLine { background:#2563eb; border-radius:2px; }
)");

const QString kTitle = QStringLiteral("Check Staff Details");
const QString kColumnsFailed = QStringLiteral("Could not update staff_master schema.\n\n");

// A maxLength of 0 or less keeps Qt's own limit of 32767 characters. The calls here pass 0 and an
// empty placeholder; initializeForm sets the placeholders afterwards, and the limits of phone,
// Aadhaar and salary.
QLineEdit *namedEdit(const QString &name, const QString &placeholder, int maxLength,
                     QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setMinimumHeight(40);
    return edit;
}

} // namespace

// The order matters: initializeForm writes through the member pointers that buildUi fills, and the
// slots can be connected only once the named buttons exist.
AddStaff::AddStaff(QWidget *parent)
    : QWidget(parent)
{
    // The sheet's QWidget#AddStaff rule, with the page's background, text colour and font, applies
    // only under this name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AddStaff"));
    setWindowTitle(QStringLiteral("Add Staff Member"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    applyPageStyle();
    buildUi();
    initializeForm();
    photoBytes.clear();
    // Looks among the children for the object name in the middle of a slot's name:
    // on_btnClearForm_clicked goes to the clicked signal of btnClearForm. A button renamed on one
    // side only stays unconnected, which Qt reports as a warning at run time and not when
    // compiling.
    QMetaObject::connectSlotsByName(this);
}

AddStaff::~AddStaff() = default;

// Lays the page out as a header over two columns: the form and action cards on the left, the photo
// and checklist cards on the right. Widgets are made with a parent, so Qt deletes them with the
// page; members keep just those that other methods read or change.
void AddStaff::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("scrollArea"), QMargins(22, 22, 22, 22),
                                      14);

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Add Staff Member");
    headerSpec.subtitle = QStringLiteral("Create a complete staff profile with joining details, salary and photo.");
    headerSpec.badgeName = QStringLiteral("staffBadge");
    headerSpec.badgeText = QStringLiteral("STAFF \u2022 MASTER PROFILE");
    headerSpec.minimumHeight = 90;
    headerSpec.titleSpacing = 2;
    const PageHeader pageHeader = buildPageHeader(page.content, headerSpec);
    QFrame *header = pageHeader.card;
    pageHeader.badge->setMinimumSize(180, 40);
    page.layout->addWidget(header);

    auto *columns = new QHBoxLayout;
    columns->setObjectName(QStringLiteral("mainColumnsLayout"));
    columns->setSpacing(14);
    auto *left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("leftColumnLayout"));
    left->setSpacing(14);
    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("rightColumnLayout"));
    right->setSpacing(14);

    // Form card.
    QFrame *formCard = namedCard(QStringLiteral("formCard"), page.content);
    auto *formLayout = new QVBoxLayout(formCard);
    formLayout->setObjectName(QStringLiteral("formCardLayout"));
    formLayout->setSpacing(12);
    formLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"),
                                     QStringLiteral("Personal & Employment Details"), formCard));
    formLayout->addWidget(namedLabel(
        QStringLiteral("sectionSubtitle"),
        QStringLiteral("Enter accurate information for the staff master record."), formCard));
    auto *accent = new QFrame(formCard);
    accent->setObjectName(QStringLiteral("accentLine"));
    accent->setFrameShape(QFrame::NoFrame);
    accent->setFixedHeight(4);
    formLayout->addWidget(accent);

    // Column 0 holds the labels, columns 1 and 2 the fields. Aadhaar and salary share the rows of
    // phone and designation and have no label of their own.
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("formGrid"));
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    m_name = namedEdit(QStringLiteral("txtStaffName"), QString(), 0, formCard);
    m_phone = namedEdit(QStringLiteral("txtStaffPhone"), QString(), 0, formCard);
    m_aadhar = namedEdit(QStringLiteral("txtStaffAadhar"), QString(), 0, formCard);
    m_salary = namedEdit(QStringLiteral("txtSalary"), QString(), 0, formCard);
    m_designation = new QComboBox(formCard);
    m_designation->setObjectName(QStringLiteral("cmbDesignation"));
    m_designation->setMinimumHeight(40);
    m_joining = new QDateEdit(formCard);
    m_joining->setObjectName(QStringLiteral("dateJoining"));
    m_joining->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    m_joining->setCalendarPopup(true);
    m_joining->setMinimumHeight(40);
    QLabel *hint = namedLabel(QStringLiteral("hintLabel"),
                              QStringLiteral("All fields are stored in the existing staff_master database."),
                              formCard);
    hint->setWordWrap(true);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Staff Name *"), formCard),
                    0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel_2"), QStringLiteral("Phone Number"),
                               formCard), 1, 0);
    grid->addWidget(m_phone, 1, 1);
    grid->addWidget(m_aadhar, 1, 2);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel_3"), QStringLiteral("Designation *"),
                               formCard), 2, 0);
    grid->addWidget(m_designation, 2, 1);
    grid->addWidget(m_salary, 2, 2);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel_4"), QStringLiteral("Joining Date"),
                               formCard), 3, 0);
    grid->addWidget(m_joining, 3, 1);
    grid->addWidget(hint, 3, 2);
    formLayout->addLayout(grid);

    auto *hints = new QHBoxLayout;
    hints->setObjectName(QStringLiteral("fieldHintLayout"));
    // phoneHint and salaryHint have no rule in the page's sheet, so they carry their style
    // themselves; photoTitle and photoSubtitle do the same.
    const QString hintStyle = QStringLiteral("color:#7a8a9f;font-size:9pt;");
    hints->addWidget(namedLabel(QStringLiteral("phoneHint"), QStringLiteral("Phone: 10 digits"),
                                formCard, hintStyle));
    hints->addStretch();
    hints->addWidget(namedLabel(QStringLiteral("salaryHint"),
                                QStringLiteral("Salary is optional; stored as numeric value."),
                                formCard, hintStyle));
    formLayout->addLayout(hints);
    left->addWidget(formCard);

    // Action card.
    QFrame *actionCard = namedCard(QStringLiteral("actionCard"), page.content);
    actionCard->setMinimumHeight(82);
    auto *actions = new QHBoxLayout(actionCard);
    actions->setObjectName(QStringLiteral("actionLayout"));
    actions->addWidget(namedButton(QStringLiteral("btnClearForm"), QStringLiteral("Clear Form"),
                                   actionCard, QSize(0, 0)));
    actions->addStretch();
    actions->addWidget(namedButton(QStringLiteral("btnRegisterStaff"),
                                   QStringLiteral("Register Staff Member"), actionCard,
                                   QSize(210, 46)));
    left->addWidget(actionCard);
    left->addStretch();

    // Photo card.
    QFrame *photoCard = namedCard(QStringLiteral("photoCard"), page.content);
    photoCard->setMinimumSize(280, 400);
    auto *photoLayout = new QVBoxLayout(photoCard);
    photoLayout->setObjectName(QStringLiteral("photoLayout"));
    photoLayout->setSpacing(8);
    photoLayout->addWidget(namedLabel(QStringLiteral("photoTitle"), QStringLiteral("Staff Photo"),
                                      photoCard,
                                      QStringLiteral("color:#102a43;font-size:13pt;font-weight:700;")));
    photoLayout->addWidget(namedLabel(QStringLiteral("photoSubtitle"),
                                      QStringLiteral("Optional \u2022 PNG / JPG / JPEG"), photoCard,
                                      QStringLiteral("color:#7a8a9f;font-size:9pt;")));
    m_preview = namedLabel(QStringLiteral("lblPhotoPreview"), QStringLiteral("No Photo Selected"),
                           photoCard);
    // The minimum keeps a box to scale into while no picture is set; updatePhotoPreview fits a
    // photo to whatever size the label has then.
    m_preview->setMinimumSize(240, 240);
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_preview->setAlignment(Qt::AlignCenter);
    photoLayout->addWidget(m_preview);
    photoLayout->addWidget(namedButton(QStringLiteral("btnSelectPhoto"),
                                       QStringLiteral("Select Photo"), photoCard, QSize(0, 46)));
    right->addWidget(photoCard);

    QFrame *infoCard = namedCard(QStringLiteral("infoCard"), page.content);
    infoCard->setMinimumHeight(190);
    auto *infoLayout = new QVBoxLayout(infoCard);
    infoLayout->setObjectName(QStringLiteral("infoLayout"));
    infoLayout->addWidget(namedLabel(QStringLiteral("infoTitle"),
                                     QStringLiteral("Profile Checklist"), infoCard));
    QLabel *info = namedLabel(
        QStringLiteral("infoText"),
        QStringLiteral("\u2022 Staff name is required\n\u2022 Phone and Aadhaar are validated when "
                       "entered\n\u2022 Salary is stored as a numeric value\n\u2022 Staff status "
                       "is registered as Active\n\u2022 Photo is optional and stored in the "
                       "database"),
        infoCard);
    info->setWordWrap(true);
    infoLayout->addWidget(info);
    right->addWidget(infoCard);
    right->addStretch();

    // Only the left column has a stretch factor, so spare width goes to the form while the photo
    // column keeps the width it asks for.
    columns->addLayout(left, 1);
    columns->addLayout(right);
    page.layout->addLayout(columns);
}

void AddStaff::applyPageStyle()
{
    setStyleSheet(kPageStyle);
}

void AddStaff::initializeForm()
{
    m_joining->setDate(Clock::today());
    // Cleared first, so that running this again would not list the designations twice.
    m_designation->clear();
    m_designation->addItems(kStaffDesignations);
    m_name->setPlaceholderText(QStringLiteral("Enter full staff name"));
    m_phone->setPlaceholderText(QStringLiteral("10 digit mobile number"));
    // This limit and the one for Aadhaar stop typing past 10 and 12 characters but let letters and
    // shorter entries through, which leaves those to validateInput.
    m_phone->setMaxLength(10);
    m_aadhar->setPlaceholderText(QStringLiteral("12 digit Aadhaar number"));
    m_aadhar->setMaxLength(12);
    m_salary->setPlaceholderText(QStringLiteral("0.00"));
    m_salary->setMaxLength(15);
    m_preview->setText(QStringLiteral("No Photo Selected"));
    m_preview->setAlignment(Qt::AlignCenter);
}

// Brings the page up to date each time it is shown: the joining date returns to today, replacing a
// date picked earlier, while the other entries stay. The results of the table and column checks
// are not used here, because on_btnRegisterStaff_clicked runs both again before it writes.
void AddStaff::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_joining->setDate(Clock::today());
    m_name->setFocus();
    m_name->selectAll();
    ensureStaffTableShown(this);
    ensureStaffColumnsShown(this, kColumnsFailed);
}

// Hands the typed texts to checkStaffRegistration and takes an empty message as a pass. The salary
// comes out of that same call, so the number saved later is the one that was checked. Joining date
// and photo are left out of the form here and so play no part in the check.
bool AddStaff::validateInput(QString *message, double *salary)
{
    StaffRegistration form;
    form.name = m_name->text();
    form.phone = m_phone->text();
    form.aadhar = m_aadhar->text();
    form.designation = m_designation->currentText();
    form.salaryText = m_salary->text();
    *message = checkStaffRegistration(form, salary);
    return message->isEmpty();
}

// Goes from the simplest test to the write: name, then the other entries, then table and columns,
// then the insert. Each failed step returns with the entries untouched, so the user can correct
// them and try again.
void AddStaff::on_btnRegisterStaff_clicked()
{
    if (m_name->text().trimmed().isEmpty()) {
        m_name->setFocus();
        Prompts::warning(this, kTitle, QStringLiteral("Staff name is required."));
        return;
    }
    QString message;
    double salary = 0;
    if (!validateInput(&message, &salary)) {
        Prompts::warning(this, kTitle, message);
        return;
    }
    // The || stops at the first failure, so the columns are not looked at without a table. Nothing
    // more is shown from here when either check fails.
    if (!ensureStaffTableShown(this) || !ensureStaffColumnsShown(this, kColumnsFailed))
        return;

    // A new record, not the one validateInput built: this one adds joining date and photo, and
    // leaves salaryText empty since the checked number goes along as its own argument. An empty
    // photoBytes means a profile without a photo.
    StaffRegistration form;
    form.name = m_name->text();
    form.phone = m_phone->text();
    form.aadhar = m_aadhar->text();
    form.designation = m_designation->currentText();
    form.joinDate = m_joining->date();
    form.photo = photoBytes;
    StaffWriteFailure failure = StaffWriteFailure::None;
    QString error;
    if (!insertStaffMember(form, salary, &failure, &error)) {
        if (failure == StaffWriteFailure::Prepare)
            Prompts::critical(this, QStringLiteral("Database Error"),
                              QStringLiteral("Could not prepare staff registration.\n\n") + error);
        else
            Prompts::critical(this, QStringLiteral("Registration Failed"),
                              QStringLiteral("Staff profile could not be registered.\n\n") + error);
        return;
    }
    Prompts::information(this, QStringLiteral("Orvi-Q"),
                         QStringLiteral("Staff profile registered successfully."));
    // Reached only after a successful insert. Emptying the form also keeps a second click from
    // registering the same person again, since the empty name stops it.
    on_btnClearForm_clicked();
}

void AddStaff::on_btnSelectPhoto_clicked()
{
    const QString path = Prompts::getOpenFileName(this, QStringLiteral("Select Staff Photo"),
                                                  QString(),
                                                  QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp)"));
    // An empty path means the dialog was cancelled; an earlier photo stays.
    if (path.isEmpty())
        return;
    // A separate buffer, so an unreadable file leaves the photo chosen before, and its preview, as
    // they were.
    QByteArray png;
    switch (prepareStaffPhoto(path, &png)) {
    case StaffPhotoResult::Ok:
        photoBytes = png;
        updatePhotoPreview(photoBytes);
        return;
    case StaffPhotoResult::Unreadable:
        Prompts::warning(this, QStringLiteral("Photo Error"),
                         QStringLiteral("The selected image could not be loaded."));
        return;
    case StaffPhotoResult::NotEncoded:
        photoBytes.clear();
        Prompts::warning(this, QStringLiteral("Photo Error"),
                         QStringLiteral("The selected photo could not be prepared."));
        return;
    }
}

// Shows bytes in the label without changing photoBytes. It draws from the encoded bytes and not
// from the picked file, so what appears is what would be stored.
void AddStaff::updatePhotoPreview(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        m_preview->clear();
        m_preview->setText(QStringLiteral("No Photo Selected"));
        return;
    }
    QImage image;
    if (!image.loadFromData(bytes)) {
        m_preview->clear();
        m_preview->setText(QStringLiteral("Preview Unavailable"));
        return;
    }
    // Fits the whole picture into the label with its proportions kept: in a 240 by 240 label a 600
    // by 400 photo becomes 240 by 160. A label without a usable size yet falls back to 250 by 250,
    // as scaling to an empty size would leave nothing to see.
    QSize box = m_preview->size();
    if (!box.isValid() || box.isEmpty())
        box = QSize(250, 250);
    m_preview->setText(QString());
    m_preview->setPixmap(QPixmap::fromImage(
        image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void AddStaff::on_btnClearForm_clicked()
{
    m_name->clear();
    m_phone->clear();
    m_aadhar->clear();
    m_salary->clear();
    if (m_designation->count() > 0)
        m_designation->setCurrentIndex(0);
    m_joining->setDate(Clock::today());
    // Cleared before the preview is redrawn: updatePhotoPreview shows "No Photo Selected" for
    // empty bytes, and a photo left here would go into the next member's record.
    photoBytes.clear();
    updatePhotoPreview(photoBytes);
    m_name->setFocus();
}
