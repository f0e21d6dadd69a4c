/*
 * Runs the expense voucher page: it builds the widgets in code, shows the vouchers with summary
 * cards, takes new vouchers through a dialog and exports the register. Showing the page, pressing
 * Refresh and saving a voucher all end in loadExpensesHistory, which fills the cards from one
 * totals read and the list from the model. The cards' labels are shared state: the export reads
 * its summary lines back from their text. The widgets must exist before the model and the button
 * connections are set up, so the constructor's order matters.
 */
#include "expenditures.h"

#include "books/money.h"
#include "core/clock.h"
#include "core/newestfirst.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "documents/csvexport.h"
#include "finance/expenseregistermodel.h"
#include "finance/expensetables.h"
#include "finance/expensevouchers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // The selectors match the object names given in buildForm and openAddExpenseDialog, so
    // renaming a widget there without changing it here silently drops its look. The QDialog rules
    // at the end reach the voucher dialog because it is created as a child of this page and
    // inherits its sheet.
    return PageStyle()
        .rule(QStringLiteral("QWidget#Expenditures"),
              QStringLiteral("background:#f4f7fb; color:#172033; font-family:\"Segoe UI\";"))
        .rule(QStringLiteral("QScrollArea#mainScrollArea"),
              QStringLiteral("border:none; background:transparent;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:#f4f7fb;"))
        .cards({QStringLiteral("headerCard"), QStringLiteral("summaryCard"), QStringLiteral("summaryCard2"), QStringLiteral("summaryCard3"), QStringLiteral("summaryCard4"), QStringLiteral("tableCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e3e9f2"), 16})
        .labels({QStringLiteral("pageTitle")}, TextLook{24, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("lblTableHint")}, TextLook{12, 0, QStringLiteral("#718096")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background:#eaf2ff; color:#1769e0; border-radius:10px; padding:6px 12px; font-size:11px; font-weight:700;"))
        .labels({QStringLiteral("cardCaption1"), QStringLiteral("cardCaption2"), QStringLiteral("cardCaption3"), QStringLiteral("cardCaption4")}, TextLook{11, 700, QStringLiteral("#718096")})
        .labels({QStringLiteral("cardHint1"), QStringLiteral("cardHint2"), QStringLiteral("cardHint3"), QStringLiteral("cardHint4")}, TextLook{11, 0, QStringLiteral("#a0aec0")})
        .labels({QStringLiteral("txtTotalExpense"), QStringLiteral("lblVoucherCount"), QStringLiteral("lblAverageExpense")}, TextLook{22, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("lblStatus")}, TextLook{15, 700, QStringLiteral("#1769e0")})
        .labels({QStringLiteral("tableTitle")}, TextLook{16, 700, QStringLiteral("#172033")})
        .rule(QStringLiteral("QPushButton#btnAddExpensePopup"),
              QStringLiteral("background:#1769e0; color:#ffffff; font-weight:700; border:none; border-radius:10px; padding:8px 16px;"))
        .rule(QStringLiteral("QPushButton#btnAddExpensePopup:hover"),
              QStringLiteral("background:#1257bd;"))
        .rule(QStringLiteral("QPushButton#btnRefresh, QPushButton#btnExport"),
              QStringLiteral("background:#ffffff; color:#24548d; border:1px solid #d5deea; border-radius:9px; padding:6px 14px; font-weight:600;"))
        .rule(QStringLiteral("QTableView#tableExpenses"),
              QStringLiteral("background:#ffffff; alternate-background-color:#f8fafc; border:none; selection-background-color:#e8f1ff; selection-color:#172033;"))
        .rule(QStringLiteral("QTableView#tableExpenses QHeaderView::section"),
              QStringLiteral("background:#f1f5fb; color:#4a5568; font-weight:700; border:none; padding:7px;"))
        .rule(QStringLiteral("QDialog QLineEdit, QDialog QDateEdit, QDialog QComboBox, QDialog QPlainTextEdit"),
              QStringLiteral("min-height:36px; border:1px solid #d5deea; border-radius:8px; padding:0 8px; background:#ffffff;"))
        .sheet();
}


} // namespace

Expenditures::Expenditures(QWidget *parent)
    : QWidget(parent)
{
    // Has to come first: it creates the table view that setupTable configures and the three
    // buttons connected below. No data is read here; that waits for showEvent.
    buildForm();
    setupTable();
    connect(btnAddExpensePopup, &QPushButton::clicked, this, &Expenditures::openAddExpenseDialog);
    connect(btnRefresh, &QPushButton::clicked, this, &Expenditures::loadExpensesHistory);
    connect(btnExport, &QPushButton::clicked, this, &Expenditures::exportCsv);
}

Expenditures::~Expenditures() = default;

void Expenditures::buildForm()
{
    // The sheet's QWidget#Expenditures rule matches this name, so it is set before the sheet is
    // applied.
    setObjectName(QStringLiteral("Expenditures"));
    setWindowTitle(QStringLiteral("Expenditures"));
    setStyleSheet(pageStyle());

    const ScrollPage page = buildScrollPage(this, QStringLiteral("mainScrollArea"), QMargins(24, 24, 24, 24), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;
    // When the window is smaller than this, the scroll area scrolls instead of squeezing the cards
    // and the table.
    content->setMinimumSize(1000, 900);

    PageHeaderSpec headerSpec;
    headerSpec.cardName = QStringLiteral("headerCard");
    headerSpec.title = QStringLiteral("Office Expenditures");
    headerSpec.subtitle = QStringLiteral("Manage outward expense vouchers, payment sources and office spending in one place.");
    headerSpec.badgeName = QStringLiteral("reportBadge");
    headerSpec.badgeText = QStringLiteral("EXPENSE \u2022 OUTWARD");
    headerSpec.margins = QMargins(22, 18, 22, 18);
    headerSpec.titleSpacing = 4;
    const PageHeader pageHeader = buildPageHeader(content, headerSpec);
    QFrame *header = pageHeader.card;
    QHBoxLayout *headerLayout = pageHeader.row;
    btnAddExpensePopup = namedButton(QStringLiteral("btnAddExpensePopup"), QStringLiteral("+ New Expense Voucher"),
                                     header, QSize(190, 42));
    headerLayout->addWidget(btnAddExpensePopup);
    page.layout->addWidget(header);

    // What one summary card needs. The target is the address of the page's label pointer, so a
    // single loop can both build a card and store its value label in the member that
    // updateSummaryCards writes to later.
    struct Card
    {
        QString frame;
        QString caption;
        QString valueName;
        QString value;
        QString hint;
        QLabel **target;
    };
    // The values are placeholders, shown until the first load replaces them. The first frame is
    // named without a number, and the sheet lists these four names exactly.
    const QList<Card> cards = {
        {QStringLiteral("summaryCard"), QStringLiteral("TOTAL EXPENDITURE"), QStringLiteral("txtTotalExpense"),
         QStringLiteral("₹ 0.00"), QStringLiteral("All recorded vouchers"), &txtTotalExpense},
        {QStringLiteral("summaryCard2"), QStringLiteral("EXPENSE VOUCHERS"), QStringLiteral("lblVoucherCount"),
         QStringLiteral("0"), QStringLiteral("Total outward entries"), &lblVoucherCount},
        {QStringLiteral("summaryCard3"), QStringLiteral("AVERAGE EXPENSE"), QStringLiteral("lblAverageExpense"),
         QStringLiteral("₹ 0.00"), QStringLiteral("Average per voucher"), &lblAverageExpense},
        {QStringLiteral("summaryCard4"), QStringLiteral("REGISTER STATUS"), QStringLiteral("lblStatus"),
         QStringLiteral("Ready"), QStringLiteral("Live database register"), &lblStatus},
    };
    auto *cardRow = new QHBoxLayout;
    cardRow->setSpacing(14);
    int n = 0;
    for (const Card &c : cards) {
        // Counted before use, so the first card gets cardCaption1 and cardHint1 and the fourth
        // cardCaption4 and cardHint4, the names the sheet styles. A fifth card would also need its
        // frame, caption, hint and value names added in pageStyle.
        ++n;
        QFrame *card = namedCard(c.frame, content);
        card->setMinimumHeight(112);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(18, 14, 18, 14);
        layout->addWidget(namedLabel(QStringLiteral("cardCaption%1").arg(n), c.caption, card));
        *c.target = namedLabel(c.valueName, c.value, card);
        // Reads the member that was assigned just above through the pointer, so the label in the
        // layout and the one the page updates are the same object.
        layout->addWidget(*c.target);
        layout->addWidget(namedLabel(QStringLiteral("cardHint%1").arg(n), c.hint, card));
        cardRow->addWidget(card);
    }
    page.layout->addLayout(cardRow);

    QFrame *tableCard = namedCard(QStringLiteral("tableCard"), content);
    auto *tableLayout = new QVBoxLayout(tableCard);
    tableLayout->setContentsMargins(18, 16, 18, 16);
    tableLayout->setSpacing(10);
    auto *tableHeader = new QHBoxLayout;
    auto *tableTitles = new QVBoxLayout;
    tableTitles->addWidget(namedLabel(QStringLiteral("tableTitle"), QStringLiteral("Expenditure Register"), tableCard));
    lblTableHint = namedLabel(QStringLiteral("lblTableHint"),
                              QStringLiteral("Latest outward expenditure vouchers are shown first."), tableCard);
    tableTitles->addWidget(lblTableHint);
    tableHeader->addLayout(tableTitles);
    tableHeader->addStretch();
    btnRefresh = namedButton(QStringLiteral("btnRefresh"), QStringLiteral("Refresh"), tableCard, QSize(90, 36));
    btnExport = namedButton(QStringLiteral("btnExport"), QStringLiteral("Export CSV"), tableCard, QSize(110, 36));
    tableHeader->addWidget(btnRefresh);
    tableHeader->addWidget(btnExport);
    tableLayout->addLayout(tableHeader);
    tableExpenses = new QTableView(tableCard);
    tableExpenses->setObjectName(QStringLiteral("tableExpenses"));
    tableExpenses->setMinimumHeight(430);
    tableLayout->addWidget(tableExpenses);
    // The stretch of 1 gives the table card the spare height, while the header and the cards keep
    // to their own.
    page.layout->addWidget(tableCard, 1);
}

void Expenditures::setupTable()
{
    // The view does not take ownership of a model passed to setModel; making the view its parent
    // is what ties the model's lifetime to the table.
    registerModel = new ExpenseRegisterModel(tableExpenses);
    tableExpenses->setModel(registerModel);
    QHeaderView *header = tableExpenses->horizontalHeader();
    // Must follow setModel, because a header has no sections to configure until a model supplies
    // its columns. The name and remarks columns share the leftover width, and the others fit their
    // contents.
    for (int c = 0; c < ExpenseRegisterModel::ColumnCount; ++c)
        header->setSectionResizeMode(c, (c == ExpenseRegisterModel::ColName || c == ExpenseRegisterModel::ColRemarks)
                                            ? QHeaderView::Stretch
                                            : QHeaderView::ResizeToContents);
    tableExpenses->verticalHeader()->setVisible(false);
    // The table is only for reading: vouchers are added through the dialog, and a click selects a
    // whole row, one at a time.
    tableExpenses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableExpenses->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableExpenses->setSelectionMode(QAbstractItemView::SingleSelection);
    tableExpenses->setAlternatingRowColors(true);
    tableExpenses->setShowGrid(false);
    // Keeps a long name or remark on one line rather than wrapping it within its row.
    tableExpenses->setWordWrap(false);
}

// Reloads at every showing, not just the first, so vouchers recorded elsewhere while the page was
// hidden appear when the user returns to it.
void Expenditures::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureTables();
    // A load renews the number only when it succeeds, so it is also renewed here, whatever happens
    // to the load that follows.
    generateVoucherNo();
    loadExpensesHistory();
}

// Called on showing, before every load and before the dialog opens, so ensureExpenseTables has to
// bear being run repeatedly.
void Expenditures::ensureTables()
{
    ensureExpenseTables();
}

// Keeps the number the dialog will display. It is not handed to saveExpenseVoucher, so within this
// page it serves for display only.
void Expenditures::generateVoucherNo()
{
    nextVoucherNo = nextExpenseVoucherNo();
}

// A count below 1 selects the status for an empty register. Loads that fail pass zeros, which
// clears the previous figures instead of leaving them on the cards. exportCsv takes these texts as
// its summary, so a change of format here also changes what it has to convert.
void Expenditures::updateSummaryCards(double total, int count, double average)
{
    txtTotalExpense->setText(formatRupees(total));
    lblVoucherCount->setText(QString::number(count));
    lblAverageExpense->setText(formatRupees(average));
    lblStatus->setText(count < 1 ? QStringLiteral("No expenditure vouchers found")
                                 : QStringLiteral("Expense register loaded"));
}

// Refills the page from the database in a fixed order: tables, connection check, empty list,
// totals, rows, then the cards and the hint. Each failure zeroes the cards and returns early, so
// the hint with the voucher count and the new voucher number are set only after both reads
// succeed.
void Expenditures::loadExpensesHistory()
{
    ensureTables();
    if (!databaseAvailable()) {
        registerModel->clear();
        updateSummaryCards(0, 0, 0);
        lblTableHint->setText(QStringLiteral("Database connection is not available."));
        return;
    }
    // Emptied before the reads, so if the totals fail the list is empty as well and agrees with
    // the zeroed cards.
    registerModel->clear();
    // The cards from their own sums; the register's first vouchers now and
    // the rest as the list is scrolled.
    const ExpenseRegisterTotals totals = loadExpenseRegisterTotals();
    // Starts as the totals' error. If the totals failed, the condition below stops there and the
    // model is not loaded, so that text is the one shown; if they succeeded, load can put its own
    // error here.
    QString error = totals.error;
    if (!totals.ok || !registerModel->load(&error)) {
        qDebug() << "Load expenditure history error:" << error;
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Unable to load expenditure history.\n\n") + error);
        updateSummaryCards(0, 0, 0);
        return;
    }

    // Comes from the totals, not from the model's row count, which covers just the vouchers read
    // so far. With 0 the hint invites a first voucher; with 3 it reads "3 expenditure voucher(s)"
    // followed by the note on order.
    const qint64 count = totals.count;
    updateSummaryCards(totals.total, int(count), totals.average);
    lblTableHint->setText(count > 0
                              ? QStringLiteral("%1 expenditure voucher(s) • Latest vouchers shown first").arg(count)
                              : QStringLiteral("Add a new outward expenditure voucher to start the register."));
    generateVoucherNo();
}

// Collects one voucher in a modal dialog and passes it to saveExpenseVoucher, which does the
// checking. A refused entry is reported after the dialog has closed, so the user opens a new
// dialog to try again. The list is reloaded only after a successful save.
void Expenditures::openAddExpenseDialog()
{
    ensureTables();
    // Renewed at each opening, since the number left from the last load may be out of date by now.
    generateVoucherNo();

    // Lives on the stack until the method returns, so the fields can still be read after it
    // closes, and its child widgets are deleted with it. Having the page as parent also brings in
    // the page's QDialog styles.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("expenseVoucherDialog"));
    dialog.setWindowTitle(QStringLiteral("New Outward Expenditure Voucher"));
    dialog.setMinimumWidth(540);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(22, 22, 22, 18);
    layout->setSpacing(14);
    layout->addWidget(namedLabel(QStringLiteral("dialogTitle"), QStringLiteral("Create Expenditure Voucher"), &dialog,
                                 QStringLiteral("font-size:18px;font-weight:700;color:#172033;")));
    layout->addWidget(namedLabel(QStringLiteral("dialogSubtitle"),
                                 QStringLiteral("Record an office expense with payment source and remarks."), &dialog,
                                 QStringLiteral("font-size:12px;color:#718096;")));

    auto *form = new QFormLayout;
    form->setSpacing(11);
    form->setLabelAlignment(Qt::AlignLeft);
    // Read-only, because the user sees the proposed number but does not choose it.
    auto *voucherEdit = new QLineEdit(nextVoucherNo, &dialog);
    voucherEdit->setObjectName(QStringLiteral("txtVoucherNo"));
    voucherEdit->setReadOnly(true);
    auto *dateEdit = new QDateEdit(Clock::today(), &dialog);
    dateEdit->setObjectName(QStringLiteral("dateExpense"));
    dateEdit->setCalendarPopup(true);
    dateEdit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto *categoryCombo = new QComboBox(&dialog);
    categoryCombo->setObjectName(QStringLiteral("cmbCategory"));
    categoryCombo->addItems(expenseHeads());
    auto *nameEdit = new QLineEdit(&dialog);
    nameEdit->setObjectName(QStringLiteral("txtExpenseName"));
    // Takes free text without a validator; the text goes unchanged to saveExpenseVoucher, which
    // answers InvalidAmount when it cannot accept it.
    auto *amountEdit = new QLineEdit(&dialog);
    amountEdit->setObjectName(QStringLiteral("txtAmount"));
    amountEdit->setPlaceholderText(QStringLiteral("Enter expense amount"));
    auto *sourceCombo = new QComboBox(&dialog);
    sourceCombo->setObjectName(QStringLiteral("cmbPaymentSource"));
    sourceCombo->addItems(expensePaymentSources());
    auto *remarksEdit = new QPlainTextEdit(&dialog);
    remarksEdit->setObjectName(QStringLiteral("txtRemarks"));
    remarksEdit->setPlaceholderText(QStringLiteral("Optional remarks..."));
    remarksEdit->setMaximumHeight(82);
    form->addRow(QStringLiteral("Voucher No:"), voucherEdit);
    form->addRow(QStringLiteral("Expense Date:"), dateEdit);
    form->addRow(QStringLiteral("Category:"), categoryCombo);
    form->addRow(QStringLiteral("Expense Name / Paid To:"), nameEdit);
    form->addRow(QStringLiteral("Amount (₹):"), amountEdit);
    form->addRow(QStringLiteral("Paid From:"), sourceCombo);
    form->addRow(QStringLiteral("Remarks:"), remarksEdit);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // A button box only emits signals and does not close its dialog, so without these two
    // connections Save and Cancel would do nothing. Save accepts at once, whatever the fields
    // hold.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Cancel, Escape and closing the window all end here, with nothing saved and nothing reloaded.
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;

    // Carries what the user entered but not the voucher number. The amount stays text, so it is
    // interpreted in one place, by saveExpenseVoucher.
    ExpenseVoucherEntry entry;
    entry.date = dateEdit->date();
    entry.category = categoryCombo->currentText();
    entry.name = nameEdit->text();
    entry.amountText = amountEdit->text();
    entry.paymentSource = sourceCombo->currentText();
    entry.remarks = remarksEdit->toPlainText();
    const ExpenseVoucherResult result = saveExpenseVoucher(entry);
    // Every outcome but Saved shows its message and returns. There is no default case, so an
    // outcome added later without its own case would run on to the success message below.
    switch (result.outcome) {
    case ExpenseVoucherResult::MissingName:
        Prompts::warning(this, QStringLiteral("Validation"),
                         QStringLiteral("Expense Name / Paid To field fill karna zaroori hai!"));
        return;
    case ExpenseVoucherResult::InvalidAmount:
        Prompts::warning(this, QStringLiteral("Invalid Amount"),
                         QStringLiteral("Please enter a valid expense amount greater than zero."));
        return;
    case ExpenseVoucherResult::NoDatabase:
        Prompts::critical(this, QStringLiteral("Database Error"), QStringLiteral("Database connection is not available."));
        return;
    case ExpenseVoucherResult::Failed:
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to save expenditure voucher.\n\n") + result.error);
        return;
    case ExpenseVoucherResult::Saved:
        break;
    }
    Prompts::information(this, QStringLiteral("Saved Successfully"),
                         QStringLiteral("Expenditure Outward Voucher successfully logged."));
    generateVoucherNo();
    // Reads the totals and the first rows afresh, so the cards and the list both take in the new
    // voucher.
    loadExpensesHistory();
}

// Gathers the file's wording and summary, has the model fetch its remaining rows, then hands over
// to the shared export function. That call needs its leading :: because this method has the same
// name and would otherwise hide the free function.
void Expenditures::exportCsv()
{
    CsvExportSettings settings;
    settings.emptyTitle = QStringLiteral("Empty Register");
    settings.emptyText = QStringLiteral("There is no expenditure data to export.");
    settings.caption = QStringLiteral("Export Expenditure Register");
    // The date is written year first without separators, so files sort by day: on 5 March 2025 the
    // name is Expenditure_Register_20250305.csv.
    settings.proposedName = QStringLiteral("Expenditure_Register_%1.csv")
                                .arg(Clock::today().toString(QStringLiteral("yyyyMMdd")));
    settings.appendExtension = true;
    // Each summary line is a caption, a comma and a value, making two columns. The values are the
    // cards' displayed text, so they date from the last load and go through csvNumberField because
    // they are formatted for reading, as in "₹ 0.00". The empty string at the end leaves a blank
    // line before the table.
    settings.linesBefore = {QStringLiteral("EXPENDITURE REGISTER"),
                            QStringLiteral("Total Expense,") + csvNumberField(txtTotalExpense->text()),
                            QStringLiteral("Voucher Count,") + csvNumberField(lblVoucherCount->text()),
                            QStringLiteral("Average Expense,") + csvNumberField(lblAverageExpense->text()),
                            QString()};
    // Named by the model's own column constant, so the setting still points at the amount if the
    // columns are rearranged.
    settings.numberColumns = {ExpenseRegisterModel::ColAmount};
    settings.failureTitle = QStringLiteral("Export Error");
    settings.failureText = QStringLiteral("Could not create the CSV file.\n\n");
    settings.appendFileError = true;
    settings.successTitle = QStringLiteral("Export Complete");
    settings.successText = QStringLiteral("Expenditure Register exported successfully.");
    // Every voucher, not only those the list has read so far.
    fetchAllRows(registerModel);
    ::exportCsv(this, registerModel, settings);
}
