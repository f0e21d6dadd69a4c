/*
 * Builds the page that records payments and receipts and connects its widgets to the posting,
 * balance and logbook code. The constructor makes the widgets and signal connections; the party
 * list and logbook are loaded when the page is shown. Choosing a transaction type refills
 * m_parties and the party box in step, so one position means the same party in both, and choosing
 * a party shows its balance card. Saving copies the form into a PaymentInput and leaves the checks
 * and database writes to postPayment; only a posted result clears the form and reloads the logbook
 * and the party's entry.
 */
#include "paymentrecord.h"

#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "payments/paymentlogbook.h"
#include "payments/paymenttables.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // The selectors match widgets by the object names set in buildForm and its helpers, so a name
    // changed in one place only loses its look without an error. Names such as summaryCard2 and
    // metricCaption2 come from the suffix that addSummary appends. The outstanding amount gets an
    // empty colour here, and showBalanceCard puts the card's own sheet on that label.
    return PageStyle()
        .rule(QStringLiteral("QWidget#PaymentRecord"),
              QStringLiteral("background:#f4f7fb; color:#172033; font-family:\"Segoe UI\";"))
        .rule(QStringLiteral("QScrollArea"),
              QStringLiteral("border:none; background:transparent;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:#f4f7fb;"))
        .cards({QStringLiteral("headerCard"), QStringLiteral("entryCard"), QStringLiteral("partyCard"), QStringLiteral("summaryCard"), QStringLiteral("summaryCard2"), QStringLiteral("summaryCard3"), QStringLiteral("summaryCard4"), QStringLiteral("tableCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e3e9f2"), 16})
        .labels({QStringLiteral("pageTitle")}, TextLook{25, 700, QStringLiteral("#14233b")})
        .labels({QStringLiteral("pageSubtitle")}, TextLook{13, 0, QStringLiteral("#718096")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background:#e8f1ff; color:#1769e0; border-radius:10px; padding:7px 12px; font-size:11px; font-weight:700;"))
        .labels({QStringLiteral("sectionTitle"), QStringLiteral("tableTitle")}, TextLook{15, 700, QStringLiteral("#1b2b44")})
        .labels({QStringLiteral("sectionHint")}, TextLook{12, 0, QStringLiteral("#8190a5")})
        .labels({QStringLiteral("fieldLabel"), QStringLiteral("fieldLabel2"), QStringLiteral("fieldLabel3"), QStringLiteral("fieldLabel4"), QStringLiteral("fieldLabel5"), QStringLiteral("fieldLabel6")}, TextLook{11, 700, QStringLiteral("#536174")})
        .labels({QStringLiteral("lblOutstandingBal")}, TextLook{20, 700, QString()})
        .labels({QStringLiteral("lblTotalPaidHistory")}, TextLook{12, 0, QStringLiteral("#718096")})
        .labels({QStringLiteral("metricCaption"), QStringLiteral("metricCaption2"), QStringLiteral("metricCaption3"), QStringLiteral("metricCaption4")}, TextLook{11, 700, QStringLiteral("#7a879a")})
        .labels({QStringLiteral("lblTotalOutward"), QStringLiteral("lblSupplierPaid"), QStringLiteral("lblCustomerReceived"), QStringLiteral("lblTransactionCount")}, TextLook{21, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("metricHint"), QStringLiteral("metricHint2"), QStringLiteral("metricHint3"), QStringLiteral("metricHint4")}, TextLook{11, 0, QStringLiteral("#8793a5")})
        .rule(QStringLiteral("QComboBox, QDateEdit, QLineEdit"),
              QStringLiteral("min-height:38px; padding:0 10px; border:1px solid #cbd5e1; border-radius:8px; background:#ffffff; color:#1e293b;"))
        .rule(QStringLiteral("QComboBox:focus, QDateEdit:focus, QLineEdit:focus"),
              QStringLiteral("border:1px solid #4285e5;"))
        .rule(QStringLiteral("QPushButton#btnSavePayment"),
              QStringLiteral("min-height:43px; padding:0 20px; border:none; border-radius:9px; background:#1769e0; color:#ffffff; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnSavePayment:hover"),
              QStringLiteral("background:#1257bd;"))
        .rule(QStringLiteral("QPushButton#btnRefresh, QPushButton#btnExport"),
              QStringLiteral("min-height:39px; padding:0 15px; border:1px solid #cbd7e8; border-radius:9px; background:#ffffff; color:#24548d; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnRefresh:hover, QPushButton#btnExport:hover"),
              QStringLiteral("background:#f2f7fd; border:1px solid #8db5ef;"))
        .rule(QStringLiteral("QTableView#tablePayments"),
              QStringLiteral("border:1px solid #e2e8f0; border-radius:10px; background:#ffffff; gridline-color:#edf1f6; alternate-background-color:#f8fafc; selection-background-color:#eaf2ff; selection-color:#172033;"))
        .rule(QStringLiteral("QTableView#tablePayments QHeaderView::section"),
              QStringLiteral("background:#f4f7fb; color:#526277; border:none; border-bottom:1px solid #dfe6ef; padding:10px 8px; font-size:11px; font-weight:700;"))
        .rule(QStringLiteral("QTableView#tablePayments::item"),
              QStringLiteral("padding:7px;"))
        .sheet();
}

} // namespace

// The order matters: buildForm gives the widget pointers their values, setupTable needs the table
// view, and the connections come last. The party list and the logbook rows wait for showEvent,
// which first makes sure the tables exist.
PaymentRecord::PaymentRecord(QWidget *parent)
    : QWidget(parent)
{
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // Until this returns the widget members are null, so nothing that touches a widget may move
    // above it.
    buildForm();
    setupTable();
    datePayment->setDate(Clock::today());

    {
        // An empty combo box selects position 0 when its first items arrive and would announce
        // that. The blocker, together with connecting only afterwards, keeps the party list from
        // being read before the page is shown.
        const QSignalBlocker blocker(cmbPaymentType);
        cmbPaymentType->clear();
        // The position of these texts is what currentType hands to paymentTypeAt, so the two must
        // keep the same order.
        cmbPaymentType->addItems(paymentTypeTexts());
    }

    // The slot takes no argument, so Qt drops the index and the slot asks currentType instead.
    // That also lets showEvent and showPostedParty call it directly to read the list anew.
    connect(cmbPaymentType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PaymentRecord::onPaymentTypeChanged);
    connect(cmbPartyOrExpense, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PaymentRecord::onPartySelectionChanged);
    connect(btnSavePayment, &QPushButton::clicked, this, &PaymentRecord::saveTransaction);
    connect(btnRefresh, &QPushButton::clicked, this, &PaymentRecord::loadPaymentLogbook);
    connect(btnExport, &QPushButton::clicked, this, [this] { exportCsv(); });
}

// Nothing is freed by hand: the widgets and the logbook model belong to the page through their Qt
// parents, and m_parties holds plain values.
PaymentRecord::~PaymentRecord() = default;

// Lays out the page from top to bottom: header, summary cards, entry form, logbook. It runs once,
// from the constructor, and stores in members the widgets that other methods read or change later;
// the rest are reached only through their object names in the style sheet.
void PaymentRecord::buildForm()
{
    setObjectName(QStringLiteral("PaymentRecord"));
    setWindowTitle(QStringLiteral("Payment & Receipt Records"));
    resize(1200, 820);

    const ScrollPage page =
        buildScrollPage(this, QStringLiteral("mainScrollArea"), QMargins(24, 24, 24, 24), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;
    // The content does not shrink below this size; a smaller window scrolls instead. At the
    // starting height of 820 the 960 of content already needs vertical scrolling.
    content->setMinimumSize(1000, 960);

    // Header.
    PageHeaderSpec headerSpec;
    headerSpec.cardName = QStringLiteral("headerCard");
    headerSpec.title = QStringLiteral("Payment & Receipt Records");
    headerSpec.subtitle = QStringLiteral("Manage supplier payments, customer receipts and office financial transactions.");
    headerSpec.badgeName = QStringLiteral("reportBadge");
    headerSpec.badgeText = QStringLiteral("PAYMENTS \u2022 RECEIPTS");
    headerSpec.margins = QMargins(22, 17, 22, 17);
    headerSpec.minimumHeight = 96;
    headerSpec.titleSpacing = 3;
    QFrame *header = buildPageHeader(content, headerSpec).card;
    page.layout->addWidget(header);

    // Summary cards.
    auto *summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(14);
    // Builds one metric card and hands its value label back through the pointer to the member,
    // which updateLogbookSummary fills later. The suffix makes the object names unique: an empty
    // one gives summaryCard and metricCaption, "2" gives summaryCard2 and metricCaption2. The
    // value label's name does not follow that pattern and is passed whole. The lambda captures
    // local variables by reference, so it must not outlive this function.
    auto addSummary = [&](const QString &suffix, const QString &caption, QLabel **value,
                          const QString &valueName, const QString &valueText, const QString &hint) {
        QFrame *card = namedCard(QStringLiteral("summaryCard") + suffix, content);
        card->setMinimumHeight(108);
        QVBoxLayout *layout = cardLayout(card, QStringLiteral("summaryLayout") + suffix, QMargins(18, 15, 18, 15));
        layout->addWidget(namedLabel(QStringLiteral("metricCaption") + suffix, caption, card));
        *value = namedLabel(valueName, valueText, card);
        layout->addWidget(*value);
        layout->addWidget(namedLabel(QStringLiteral("metricHint") + suffix, hint, card));
        summaryRow->addWidget(card);
    };
    addSummary(QString(), QStringLiteral("TOTAL OUTWARD"), &lblTotalOutward, QStringLiteral("lblTotalOutward"),
               QStringLiteral("₹ 0.00"), QStringLiteral("Payments + office expenses"));
    addSummary(QStringLiteral("2"), QStringLiteral("SUPPLIER PAID"), &lblSupplierPaid,
               QStringLiteral("lblSupplierPaid"), QStringLiteral("₹ 0.00"), QStringLiteral("Supplier outward payments"));
    addSummary(QStringLiteral("3"), QStringLiteral("CUSTOMER RECEIVED"), &lblCustomerReceived,
               QStringLiteral("lblCustomerReceived"), QStringLiteral("₹ 0.00"),
               QStringLiteral("Customer inward receipts"));
    addSummary(QStringLiteral("4"), QStringLiteral("TRANSACTIONS"), &lblTransactionCount,
               QStringLiteral("lblTransactionCount"), QStringLiteral("0"), QStringLiteral("Recorded logbook entries"));
    page.layout->addLayout(summaryRow);

    // Entry form.
    QFrame *entry = namedCard(QStringLiteral("entryCard"), content);
    QVBoxLayout *entryLayout = cardLayout(entry, QStringLiteral("entryLayout"), QMargins(20, 18, 20, 20));
    entryLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("New Financial Transaction"), entry));
    entryLayout->addWidget(namedLabel(QStringLiteral("sectionHint"),
                                      QStringLiteral("Choose the transaction type, party/account and payment details."),
                                      entry));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("entryGrid"));
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Transaction Type"), entry), 0, 0);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel2"), QStringLiteral("Account / Party / Expense"), entry), 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel3"), QStringLiteral("Payment Mode"), entry), 0, 2);
    grid->addWidget(namedLabel(QStringLiteral("fieldLabel4"), QStringLiteral("Date"), entry), 0, 3);

    cmbPaymentType = new QComboBox(entry);
    cmbPaymentType->setObjectName(QStringLiteral("cmbPaymentType"));
    grid->addWidget(cmbPaymentType, 1, 0);
    cmbPartyOrExpense = new QComboBox(entry);
    cmbPartyOrExpense->setObjectName(QStringLiteral("cmbPartyOrExpense"));
    // Sized to a long party name rather than to its longest entry, so the
    // name shows whole and the row still fits a laptop screen.
    cmbPartyOrExpense->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbPartyOrExpense->setMinimumContentsLength(50);
    grid->addWidget(cmbPartyOrExpense, 1, 1);
    cmbPaymentMode = new QComboBox(entry);
    cmbPaymentMode->setObjectName(QStringLiteral("cmbPaymentMode"));
    // The chosen text itself, not its position, goes into the posting as the payment mode.
    cmbPaymentMode->addItems(settlementPaymentModes());
    grid->addWidget(cmbPaymentMode, 1, 2);
    datePayment = new QDateEdit(entry);
    datePayment->setObjectName(QStringLiteral("datePayment"));
    datePayment->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datePayment->setCalendarPopup(true);
    grid->addWidget(datePayment, 1, 3);
    // A party's name with its balance is the longest text of the row.
    grid->setColumnStretch(0, 1);
    // Columns 0 to 2 share the width in the ratio 1:2:1. The date column has no stretch set, so it
    // claims no share of the spare width.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    auto *amountCell = new QVBoxLayout;
    amountCell->addWidget(namedLabel(QStringLiteral("fieldLabel5"), QStringLiteral("Amount (₹)"), entry));
    // No validator is set, so any text can be typed here; postPayment judges it and the page
    // reacts to its InvalidAmount.
    txtAmount = new QLineEdit(entry);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtAmount->setPlaceholderText(QStringLiteral("Enter amount"));
    amountCell->addWidget(txtAmount);
    grid->addLayout(amountCell, 2, 0);
    auto *remarksCell = new QVBoxLayout;
    remarksCell->addWidget(namedLabel(QStringLiteral("fieldLabel6"), QStringLiteral("Remarks"), entry));
    txtRemarks = new QLineEdit(entry);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setPlaceholderText(QStringLiteral("Optional remarks..."));
    remarksCell->addWidget(txtRemarks);
    grid->addLayout(remarksCell, 2, 1);

    QFrame *partyCard = namedCard(QStringLiteral("partyCard"), entry);
    QVBoxLayout *partyLayout = cardLayout(partyCard, QStringLiteral("partyInfoLayout"), QMargins(14, 10, 14, 10));
    // These three texts are placeholders that last until the first showEvent, when the selected
    // type and party replace them.
    lblTitleOut = namedLabel(QStringLiteral("lblTitleOut"), QStringLiteral("ACCOUNT STATUS"), partyCard);
    lblOutstandingBal = namedLabel(QStringLiteral("lblOutstandingBal"), QStringLiteral("₹ 0.00"), partyCard);
    lblTotalPaidHistory = namedLabel(QStringLiteral("lblTotalPaidHistory"),
                                     QStringLiteral("Select an account to view balance."), partyCard);
    partyLayout->addWidget(lblTitleOut);
    partyLayout->addWidget(lblOutstandingBal);
    // Billed and paid in crores take two lines rather than the party's width.
    lblTotalPaidHistory->setWordWrap(true);
    partyLayout->addWidget(lblTotalPaidHistory);
    // Row 2, column 2, two rows high and one column wide: the card stands beside both the amount
    // and remarks row and the save button below it, which spans columns 0 and 1.
    grid->addWidget(partyCard, 2, 2, 2, 1);

    btnSavePayment = namedButton(QStringLiteral("btnSavePayment"), QStringLiteral("Save Financial Transaction"),
                                 entry, QSize(0, 43));
    grid->addWidget(btnSavePayment, 3, 0, 1, 2);
    entryLayout->addLayout(grid);
    page.layout->addWidget(entry);

    // Logbook.
    QFrame *tableCard = namedCard(QStringLiteral("tableCard"), content);
    QVBoxLayout *tableLayout = cardLayout(tableCard, QStringLiteral("tableLayout"), QMargins(18, 17, 18, 18));
    auto *tableHeader = new QHBoxLayout;
    auto *tableTitles = new QVBoxLayout;
    tableTitles->addWidget(namedLabel(QStringLiteral("tableTitle"), QStringLiteral("Transaction Logbook"), tableCard));
    lblTableHint = namedLabel(QStringLiteral("lblTableHint"),
                              QStringLiteral("Latest payment and receipt entries appear first."), tableCard);
    tableTitles->addWidget(lblTableHint);
    tableHeader->addLayout(tableTitles);
    tableHeader->addStretch();
    // Shows "Ready" until loadPaymentLogbook first succeeds and reports whether there are entries.
    lblStatus = namedLabel(QStringLiteral("lblStatus"), QStringLiteral("Ready"), tableCard);
    tableHeader->addWidget(lblStatus);
    btnRefresh = namedButton(QStringLiteral("btnRefresh"), QStringLiteral("Refresh"), tableCard, QSize(0, 39));
    tableHeader->addWidget(btnRefresh);
    btnExport = namedButton(QStringLiteral("btnExport"), QStringLiteral("Export CSV"), tableCard, QSize(0, 39));
    tableHeader->addWidget(btnExport);
    tableLayout->addLayout(tableHeader);
    tablePayments = new QTableView(tableCard);
    tablePayments->setObjectName(QStringLiteral("tablePayments"));
    tableLayout->addWidget(tablePayments);
    page.layout->addWidget(tableCard);
    page.layout->addStretch();
}

// Needs the table view from buildForm. The model is a child of the page and lives as long as it;
// refreshing clears and reloads this same model, so the view's settings are made only once.
void PaymentRecord::setupTable()
{
    m_logbook = new PaymentLogbookModel(this);
    tablePayments->setModel(m_logbook);
    QHeaderView *header = tablePayments->horizontalHeader();
    // The model must already be set, because a header has no sections to configure until a model
    // supplies its columns. Column 2, the third counted from zero, takes the spare width while the
    // others fit their contents.
    for (int c = 0; c < m_logbook->columnCount(); ++c)
        header->setSectionResizeMode(c, c == 2 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    tablePayments->verticalHeader()->setVisible(false);
    // The logbook is for viewing only: new rows come from a posting followed by a reload, not from
    // editing cells.
    tablePayments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablePayments->setSelectionBehavior(QAbstractItemView::SelectRows);
    tablePayments->setSelectionMode(QAbstractItemView::SingleSelection);
    tablePayments->setAlternatingRowColors(true);
    tablePayments->setShowGrid(false);
    tablePayments->setWordWrap(false);
    tablePayments->setMinimumHeight(260);
}

// Runs on each showing, not just the first, so balances and entries changed elsewhere are picked
// up when the user returns. ensurePaymentTables goes first because it creates the logbook table if
// it is absent. Refilling the party list also puts the selection back on its first entry.
void PaymentRecord::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensurePaymentTables();
    onPaymentTypeChanged();
    loadPaymentLogbook();
}

// paymentTypeAt treats any position other than 0 and 1 as an office expense, so the -1 of a box
// without a selection also gives that type rather than an error.
PaymentType PaymentRecord::currentType() const
{
    return paymentTypeAt(cmbPaymentType->currentIndex());
}

// Rebuilds the party box for the selected type and then shows the card of its first entry.
// m_parties and the box must be filled from the same list in the same order, since saving and
// balance lookup use the box position as an index into m_parties.
void PaymentRecord::onPaymentTypeChanged()
{
    const PaymentType type = currentType();
    {
        // Clearing moves the box to position -1 and refilling moves it to 0. Without the blocker
        // both moves would call onPartySelectionChanged, the first while m_parties still holds the
        // previous type's parties, and the card would be worked out more often than needed.
        const QSignalBlocker blocker(cmbPartyOrExpense);
        cmbPartyOrExpense->clear();
        m_parties = loadPaymentParties(type);
        // All at once: two thousand customers one by one cost a list change each.
        QStringList texts;
        texts.reserve(m_parties.size());
        for (const PaymentParty &party : m_parties)
            texts << party.text;
        cmbPartyOrExpense->addItems(texts);
        // For suppliers and customers the title set here remains only when the list is empty. With
        // entries present, the card shown further down brings its own title.
        switch (type) {
        case PaymentType::SupplierPayment:
            lblTitleOut->setText(QStringLiteral("SUPPLIER OUTSTANDING"));
            break;
        case PaymentType::CustomerReceipt:
            lblTitleOut->setText(QStringLiteral("CUSTOMER OUTSTANDING"));
            break;
        case PaymentType::OfficeExpense:
            showBalanceCard(expenseAccountCard());
            lblTotalPaidHistory->setText(
                QStringLiteral("Select an expense head and enter the amount to record."));
            break;
        }
    }
    // The box already stands at position 0, but its signal was blocked, so the card must be asked
    // for here.
    if (cmbPartyOrExpense->count() > 0) {
        onPartySelectionChanged(0);
    } else {
        // loadPaymentParties also gives an empty list when its query fails, so this text appears
        // in that case as well as when there are no parties.
        lblOutstandingBal->setText(QStringLiteral("No account found"));
        lblTotalPaidHistory->setText(QStringLiteral("Create a supplier/customer before recording this transaction."));
    }
}

// Looks the party up by box position and asks partyBalanceCard for its figures by id, instead of
// using the balance kept in m_parties. Expense heads have no due, and a position outside the list,
// such as -1 after clearing, has no party, so both get the general expense card.
void PaymentRecord::onPartySelectionChanged(int index)
{
    const PaymentType type = currentType();
    if (type != PaymentType::OfficeExpense && index >= 0 && index < m_parties.size())
        showBalanceCard(partyBalanceCard(type, m_parties.at(index).id));
    else
        showBalanceCard(expenseAccountCard());
}

void PaymentRecord::showBalanceCard(const PaymentBalanceCard &card)
{
    lblTitleOut->setText(card.title);
    // A sheet set on the label itself wins over the page's rule for it. Setting it with every card
    // also replaces the style left by the party shown before.
    lblOutstandingBal->setStyleSheet(card.amountStyle);
    lblOutstandingBal->setText(card.amountText);
    lblTotalPaidHistory->setText(card.history);
}

// Gathers the form, lets postPayment check and write it, and reacts to the outcome. Any refusal or
// failure returns early with the fields as typed, so the user can correct them and save again.
void PaymentRecord::saveTransaction()
{
    // Kept for after the posting, when showPostedParty needs the position of the party that was
    // paid.
    const int index = cmbPartyOrExpense->currentIndex();
    PaymentInput input;
    input.type = currentType();
    // Without a valid selection the id stays 0 and the name empty, and this flag tells postPayment
    // that no party was chosen.
    input.hasParty = index >= 0 && index < m_parties.size();
    if (input.hasParty) {
        input.partyId = m_parties.at(index).id;
        // The clean name is taken from m_parties because the text shown in the box also carries an
        // icon and possibly a due suffix, which must not reach the stored row.
        input.partyOrHead = m_parties.at(index).name;
    }
    input.amountText = txtAmount->text();
    input.mode = cmbPaymentMode->currentText();
    input.date = datePayment->date();
    input.remarks = txtRemarks->text();

    const PaymentResult result = postPayment(input);
    // Only Posted leaves the switch and goes on to the success steps. Failed is shown as critical,
    // and InvalidAmount also puts the cursor back in the amount field. The default covers NoParty,
    // NoPendingDues and ExcessAmount, and would show any outcome added later as a warning.
    switch (result.outcome) {
    case PaymentResult::Posted:
        break;
    case PaymentResult::Failed:
        Prompts::critical(this, result.title, result.text);
        return;
    case PaymentResult::InvalidAmount:
        Prompts::warning(this, result.title, result.text);
        txtAmount->setFocus();
        return;
    default:
        Prompts::warning(this, result.title, result.text);
        return;
    }

    Prompts::information(this, result.title, result.text);
    // Type and payment mode stay as chosen for the next entry, while amount and remarks are
    // emptied and the date returns to today.
    txtAmount->clear();
    txtRemarks->clear();
    datePayment->setDate(Clock::today());
    // The posting is already committed here, so an error while reloading gives its own message but
    // does not undo the payment.
    loadPaymentLogbook();
    // Passes the type that was posted rather than the current one, so that showPostedParty can
    // tell whether the box still lists the same kind of party.
    showPostedParty(input.type, index);
}

void PaymentRecord::showPostedParty(PaymentType type, int index)
{
    // A posting changes its own party's balance alone: that entry is read
    // again, and the list shows from its first entry as when it was read
    // whole. The whole list is read again when the entry cannot be.
    PaymentParty party;
    // The position is checked before m_parties is indexed, and the database is asked last. An
    // office expense ends up here as well, because loadPaymentParty gives false for an expense
    // head, so its list is simply read again.
    if (type != currentType() || index < 0 || index >= m_parties.size()
        || !loadPaymentParty(type, m_parties.at(index).id, &party)) {
        onPaymentTypeChanged();
        return;
    }
    {
        // The entry in m_parties and its text in the box change together to stay in step. For
        // example, a due of 50000 paise less a payment of 20000 becomes 30000, and both must show
        // it.
        const QSignalBlocker blocker(cmbPartyOrExpense);
        m_parties[index] = party;
        cmbPartyOrExpense->setItemText(index, party.text);
        cmbPartyOrExpense->setCurrentIndex(0);
    }
    // Called directly because the signal was blocked, and because a box already at position 0
    // would not signal at all, leaving the card with the due from before the payment.
    onPartySelectionChanged(0);
}

// Reloads the rows first and the totals after. If the rows cannot be read, the user gets the
// database's message and the method returns before the cards, the hint and the status text are
// touched.
void PaymentRecord::loadPaymentLogbook()
{
    m_logbook->clear();
    QString error;
    if (!m_logbook->load(&error)) {
        qDebug() << "Payment logbook error:" << error;
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Unable to load transaction logbook.\n\n") + error);
        return;
    }

    // The count is the logbook's, not the rows read so far.
    const qint64 count = updateLogbookSummary();
    lblTableHint->setText(QStringLiteral("%1 transaction(s) • Latest entries shown first").arg(count));
    lblStatus->setText(count == 0 ? QStringLiteral("No payment/receipt transactions found")
                                  : QStringLiteral("Transaction logbook loaded"));
}

// The figures come from loadLogbookSummary rather than from adding up the model's rows, since the
// model may have read only part of the logbook. The count is returned so that the caller needs no
// second query.
qint64 PaymentRecord::updateLogbookSummary()
{
    const LogbookSummary summary = loadLogbookSummary();
    lblTotalOutward->setText(formatRupees(summary.outward));
    lblSupplierPaid->setText(formatRupees(summary.supplierPaid));
    lblCustomerReceived->setText(formatRupees(summary.customerReceived));
    lblTransactionCount->setText(QString::number(summary.count));
    return summary.count;
}

// The totals are exported as the cards show them, so they date from the last successful logbook
// load, and their order in the list must match what logbookCsvSettings expects. The leading :: on
// the last call picks the free function; without it the name would resolve to this member, which
// takes no arguments.
void PaymentRecord::exportCsv()
{
    const QStringList cards = {lblTotalOutward->text(), lblSupplierPaid->text(), lblCustomerReceived->text(),
                               lblTransactionCount->text()};
    // Every row, not only those the list has read so far.
    fetchAllRows(m_logbook);
    ::exportCsv(this, m_logbook, logbookCsvSettings(cards, Clock::today()));
}
