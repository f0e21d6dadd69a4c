/*
 * Drives a page that shows one party's ledger for a date range: a picker and two dates go in, and
 * a card, summary figures and a table come out. Showing the page refreshes the picker and the
 * card, while the table and figures are filled only by a fetch, which opens the ledger through
 * readLedger and hands its first rows and a cursor to the table model. The picker entry's key is
 * the shared state: kind and id are parsed from it each time they are needed, not kept in members.
 * The reminder is built from the texts on the card, so whatever last wrote the card decides what
 * is sent.
 */
#include "partyledgerstatement.h"
#include "ui_partyledgerstatement.h"

#include "books/financialyear.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/combolistmodel.h"
#include "core/pagewidgets.h"
#include "core/pickerwidth.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "documents/whatsapp.h"
#include "payments/partyledger.h"
#include "payments/partyledgertablemodel.h"

#include <QDebug>
#include <QHeaderView>
#include <QStandardItem>
#include <QTableView>

namespace {

// The page's looks.
QString pageStyle()
{
    // The selectors match the object names in the form, so a widget renamed there silently loses
    // its look. The colour given here to txtCurrentBalance is only the starting one: the card and
    // each successful fetch put a style sheet on the label itself, which wins over this one.
    PageStyle style;
    style.rule(QStringLiteral("QWidget#PartyLedgerStatement"), QStringLiteral("background:#f5f7fb; color:#172033;"))
        .rule(QStringLiteral("QScrollArea#ledgerScroll, QWidget#scrollContent"),
              QStringLiteral("border:none; background:transparent;"))
        .cards({QStringLiteral("headerCard"), QStringLiteral("filterCard"), QStringLiteral("partyCard"), QStringLiteral("tableCard"), QStringLiteral("statusCard")}, CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e1e7ef"), 17})
        .cards({QStringLiteral("metricOpening"), QStringLiteral("metricDebit"), QStringLiteral("metricCredit"), QStringLiteral("metricClosing")}, CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e1e7ef"), 14})
        .rule(QStringLiteral("QLabel#headerIcon"),
              QStringLiteral("background:#e8f1ff; color:#2563eb; border-radius:15px; font-size:23px; font-weight:800;"))
        .labels({QStringLiteral("pageTitle")}, TextLook{27, 800, QStringLiteral("#172033")})
        .labels({QStringLiteral("pageSubtitle")}, TextLook{12, 0, QStringLiteral("#718096")})
        .rule(QStringLiteral("QLabel#ledgerBadge"),
              QStringLiteral("background:#e8f1ff; color:#1d4ed8; border-radius:10px; padding:8px 13px; font-size:10px; "
                             "font-weight:800;"))
        .labels({QStringLiteral("fieldLabelParty"), QStringLiteral("fieldLabelFrom"), QStringLiteral("fieldLabelTo")}, TextLook{10, 800, QStringLiteral("#526174")})
        .rule(QStringLiteral("QComboBox#cmbParty, QDateEdit#dateFrom, QDateEdit#dateTo"),
              QStringLiteral("background:#f8fafc; border:1px solid #d8e0ea; border-radius:9px; padding:8px 11px; "
                             "min-height:22px; color:#172033; font-size:12px;"))
        .rule(QStringLiteral("QComboBox#cmbParty:focus, QDateEdit#dateFrom:focus, QDateEdit#dateTo:focus"),
              QStringLiteral("background:#ffffff; border:2px solid #2563eb;"))
        .rule(QStringLiteral("QComboBox#cmbParty QAbstractItemView"),
              QStringLiteral("background:#ffffff; selection-background-color:#e8f1ff; selection-color:#172033;"));
    style.rule(QStringLiteral("QPushButton#btnFetchLedger"),
               QStringLiteral("background:#2563eb; color:#ffffff; border:none; border-radius:9px; min-height:38px; "
                              "padding:0 20px; font-size:11px; font-weight:800;"))
        .rule(QStringLiteral("QPushButton#btnFetchLedger:hover"), QStringLiteral("background:#1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnFetchLedger:pressed"), QStringLiteral("background:#1e40af;"))
        .rule(QStringLiteral("QPushButton#btnSendWhatsAppReminder"),
              QStringLiteral("background:#16a34a; color:#ffffff; border:none; border-radius:9px; min-height:38px; "
                             "padding:0 17px; font-size:11px; font-weight:800;"))
        .rule(QStringLiteral("QPushButton#btnSendWhatsAppReminder:hover"), QStringLiteral("background:#15803d;"));
    return style
        .rule(QStringLiteral("QLabel#partyAvatar"),
              QStringLiteral("background:#eff6ff; color:#2563eb; border-radius:16px; font-size:22px; font-weight:800;"))
        .labels({QStringLiteral("lblPartyName")}, TextLook{19, 800, QStringLiteral("#172033")})
        .labels({QStringLiteral("lblPartyType")}, TextLook{11, 600, QStringLiteral("#64748b")})
        .labels({QStringLiteral("partyPhoneLabel"), QStringLiteral("balanceCaption")},
                TextLook{9, 800, QStringLiteral("#94a3b8")})
        .labels({QStringLiteral("txtPartyPhone")}, TextLook{11, 700, QStringLiteral("#334155")})
        .labels({QStringLiteral("txtCurrentBalance")}, TextLook{20, 800, QStringLiteral("#dc2626")})
        .labels({QStringLiteral("lblPartyBalanceStatus")}, TextLook{10, 700, QStringLiteral("#64748b")})
        .labels({QStringLiteral("metricOpeningLabel"), QStringLiteral("metricDebitLabel"), QStringLiteral("metricCreditLabel"), QStringLiteral("metricClosingLabel")}, TextLook{9, 800, QStringLiteral("#718096")})
        .labels({QStringLiteral("lblOpeningBalance")}, TextLook{16, 800, QStringLiteral("#475569")})
        .labels({QStringLiteral("lblTotalDebit")}, TextLook{16, 800, QStringLiteral("#dc2626")})
        .labels({QStringLiteral("lblTotalCredit")}, TextLook{16, 800, QStringLiteral("#059669")})
        .labels({QStringLiteral("lblClosingBalance")}, TextLook{16, 800, QStringLiteral("#2563eb")})
        .rule(QStringLiteral("QLabel#lblTransactionCount"),
              QStringLiteral("background:#f1f5f9; color:#526174; border-radius:8px; padding:6px 10px; font-size:10px; "
                             "font-weight:700;"))
        .rule(QStringLiteral("QTableView#tableLedger"),
              QStringLiteral("background:#ffffff; border:none; color:#172033; alternate-background-color:#f8fafc; "
                             "selection-background-color:#e8f1ff; selection-color:#172033; font-size:11px;"))
        .rule(QStringLiteral("QTableView#tableLedger::item"), QStringLiteral("padding:8px 7px; border-bottom:1px solid #edf1f6;"))
        .rule(QStringLiteral("QTableView#tableLedger::item:hover"), QStringLiteral("background:#f1f6ff;"))
        .rule(QStringLiteral("QHeaderView::section"),
              QStringLiteral("background:#172033; color:#ffffff; padding:11px 8px; border:none; font-size:10px; "
                             "font-weight:800;"))
        .labels({QStringLiteral("lblLedgerStatus"), QStringLiteral("footerText")}, TextLook{10, 0, QStringLiteral("#94a3b8")})
        .labels({QStringLiteral("statusDot")}, TextLook{13, 0, QStringLiteral("#16a34a")})
        .sheet();
}

// Begins with neither party prefix, so with the placeholder picked selectedPartyKind gives an
// empty string and selectedPartyId gives -1.
const QString kNoParty = QStringLiteral("none_0");
const QString kNoPartyText = QStringLiteral("Select Customer / Supplier");
// Both prefixes must stay the same length, five characters: selectedPartyId cuts a supplier's key
// by the size of the customer prefix too. They must also match the keys made by
// loadLedgerPartyChoices and ledgerPartySource.
const QString kCustomerKey = QStringLiteral("cust_");
const QString kSupplierKey = QStringLiteral("supp_");

} // namespace

// The order matters: setupUi creates the widgets that everything after it touches, and setupTable
// creates the model that clearLedgerSummary, readLedger and hideEvent use without a null check.
PartyLedgerStatement::PartyLedgerStatement(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PartyLedgerStatement)
{
    // The page's sheet goes on before the form builds its widgets, so
    // building them does not restyle the widgets already made.
    setObjectName(QStringLiteral("PartyLedgerStatement"));
    setStyleSheet(pageStyle());
    ui->setupUi(this);
    setupTable();
    const QDate today = Clock::today();
    ui->dateFrom->setDate(financialYearStart(today));
    ui->dateTo->setDate(today);
    // The party list is read when the page is shown; until then only the
    // placeholder, and the card waits for a party.
    {
        // Clearing and adding entries changes the current index. With signals blocked,
        // on_cmbParty_currentIndexChanged does not run for this setup.
        const QSignalBlocker blocker(ui->cmbParty);
        ui->cmbParty->clear();
        ui->cmbParty->addItem(kNoPartyText, kNoParty);
    }
    // The entries that could widen the picker are asked of the book, so the
    // list is not read whole for its width.
    m_pickerWidth = new PickerWidth(ui->cmbParty, [](EntryWidthBounds &bounds, int width, QStringList *texts) {
        // The smallest character bound over the prefixes, with -1 meaning none measured yet. If
        // one prefix leaves room for 30 characters and the other for 28, chars ends at 28, so no
        // name that could be too wide beside the longer prefix is missed.
        int chars = -1;
        for (const QString &prefix : ledgerPartyPrefixes()) {
            const int within = bounds.plainCharsWithin(width, prefix);
            // A negative result gives no usable bound, so the callback reports failure rather than
            // query the book with a meaningless length.
            if (within < 0)
                return false;
            chars = chars < 0 ? within : std::min(chars, within);
        }
        QString error;
        if (!readLedgerPartyTextsBeyond(chars, texts, &error)) {
            qDebug() << "Party width query error:" << error;
            return false;
        }
        // The placeholder is not in the book, so the query cannot return it, yet it has to fit in
        // the picker as well.
        texts->prepend(kNoPartyText);
        return true;
    });
    // Called directly because the signals were blocked above. With only the placeholder present it
    // takes the no-party branch and reads nothing from the book.
    updatePartyHeader();
}

// The form object is a plain struct outside Qt's parent tree, so it has to be deleted by hand.
PartyLedgerStatement::~PartyLedgerStatement()
{
    delete ui;
}

// Runs on every show, not just the first, so a party added or a balance changed on another page
// appears on return. The party list itself is read again only when the book's change mark differs.
void PartyLedgerStatement::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadParties();
}

// A fetch reads only the first page of movements. Finishing the rest here keeps rows the user
// never scrolled to consistent with the totals already on screen.
void PartyLedgerStatement::hideEvent(QHideEvent *event)
{
    // The ledger on screen is the book as it was fetched: its last rows are
    // read before anything can be posted or edited elsewhere.
    m_ledgerModel->fetchAll();
    QWidget::hideEvent(event);
}

// Needs the form's table to exist, and must run once before any ledger is fetched or cleared.
void PartyLedgerStatement::setupTable()
{
    QTableView *table = ui->tableLedger;
    m_ledgerModel = new PartyLedgerTableModel(this);
    // Set before the header is configured: a header has sections only for its model's columns, and
    // setSectionResizeMode needs the section to exist.
    table->setModel(m_ledgerModel);
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < PartyLedgerTableModel::ColumnCount; ++c)
        header->setSectionResizeMode(c, c == PartyLedgerTableModel::ColParticulars ? QHeaderView::Stretch
                                                                                   : QHeaderView::ResizeToContents);
    // Widths fit the rows near the view, never every row of ten years.
    header->setResizeContentsPrecision(100);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(41);
    table->setShowGrid(false);
    table->setWordWrap(false);
    // Each row's balance is the running one after the row above it, so the rows make sense only in
    // the order they were read.
    table->setSortingEnabled(false);
}

// Gives "cust", "supp" or an empty string. Callers test for the empty string before choosing a
// LedgerParty, since their choice treats anything but "cust" as a supplier.
QString PartyLedgerStatement::selectedPartyKind() const
{
    const QString key = ui->cmbParty->currentData().toString();
    if (key.startsWith(kCustomerKey))
        return QStringLiteral("cust");
    if (key.startsWith(kSupplierKey))
        return QStringLiteral("supp");
    return QString();
}

// Gives the number after the prefix: "supp_12" becomes "12" and then 12. No party gives -1 and an
// unreadable number gives 0, so callers must accept only ids above 0.
int PartyLedgerStatement::selectedPartyId() const
{
    const QString key = ui->cmbParty->currentData().toString();
    if (!key.startsWith(kCustomerKey) && !key.startsWith(kSupplierKey))
        return -1;
    bool ok = false;
    const int id = key.mid(kCustomerKey.size()).toInt(&ok);
    return ok ? id : 0;
}

// Refreshes the picker if the book has changed, keeping the picked party where it still exists,
// then reads the card again in either case. An empty change mark is treated as unknown and forces
// a reading.
void PartyLedgerStatement::loadParties()
{
    // Taken before the read: a write meanwhile has the list read again.
    const QString mark = bookChangeMark();
    // Nothing written to the book since the list was read whole: its
    // entries, and the one picked, are the book's still.
    if (mark.isEmpty() || mark != m_partiesMark) {
        // The pick is remembered by key, not by index, because added, removed or renamed parties
        // shift the positions.
        const QString remembered = ui->cmbParty->currentData().toString();
        // Held until the end of this block, so neither replacing the entries nor restoring the
        // pick reaches on_cmbParty_currentIndexChanged, which would empty the ledger on screen.
        const QSignalBlocker blocker(ui->cmbParty);
        bool whole = false;
        // Read a page at a time as the picker asks; else whole.
        auto *list = new ComboListModel(ui->cmbParty);
        // The placeholder goes in first so that it is index 0, the index used below when the
        // remembered party is not found. The fallback list keeps the same order.
        list->append(kNoPartyText, kNoParty);
        std::unique_ptr<ComboListSource> source = ledgerPartySource();
        QString error;
        if (source && list->appendSource(std::move(source), &error)) {
            replaceComboItems(ui->cmbParty, list);
            whole = true;
        } else {
            // The picker has not been given this list on this path, so it is dropped here before
            // the plain items are built. An empty error means there was no paged source to use,
            // which is not logged as a failure.
            delete list;
            if (!error.isEmpty())
                qDebug() << "Party count error:" << error;
            QList<QStandardItem *> items{comboItem(kNoPartyText, kNoParty)};
            const QList<LedgerPartyChoice> parties = loadLedgerPartyChoices(&whole);
            for (const LedgerPartyChoice &p : parties)
                items << comboItem(p.text, p.key);
            replaceComboItems(ui->cmbParty, items);
        }
        const int found = remembered.isEmpty() ? -1 : ui->cmbParty->findData(remembered);
        // A remembered party that is no longer listed falls back to the placeholder.
        ui->cmbParty->setCurrentIndex(found < 0 ? 0 : found);
        // The mark is stored only after a complete reading. If customers were read but suppliers
        // failed, it stays empty, matches no real mark, and the next show tries again.
        m_partiesMark = whole ? mark : QString();
    }
    m_pickerWidth->firstShown();
    // The ledger on screen stays: only the card is read again.
    updatePartyHeader();
}

// Fills the card from the stored balance, not from a ledger. It therefore replaces the closing
// that a fetch may have put there.
void PartyLedgerStatement::updatePartyHeader()
{
    const QString kind = selectedPartyKind();
    const int id = selectedPartyId();
    if (kind.isEmpty() || id <= 0) {
        // The reminder takes its number from this label, so the previous party's phone must not
        // remain in it.
        ui->txtPartyPhone->clear();
        ui->lblPartyName->setText(QStringLiteral("No party selected"));
        ui->lblPartyType->setText(QStringLiteral("Select a customer or supplier"));
        ui->txtCurrentBalance->setText(formatCurrency(0.0));
        ui->lblPartyBalanceStatus->setText(QStringLiteral("Waiting for party selection"));
        return;
    }
    const LedgerParty party = kind == QLatin1String("cust") ? LedgerParty::Customer : LedgerParty::Supplier;
    const LedgerPartyDetails details = loadLedgerPartyDetails(party, id);
    ui->txtPartyPhone->setText(details.phone.isEmpty() ? QStringLiteral("Not available") : details.phone);
    ui->lblPartyName->setText(details.name.isEmpty() ? QStringLiteral("Unknown Party") : details.name);
    const bool customer = party == LedgerParty::Customer;
    ui->lblPartyType->setText(customer ? QStringLiteral("Customer Ledger") : QStringLiteral("Supplier Ledger"));
    ui->partyAvatar->setText(customer ? QStringLiteral("C") : QStringLiteral("S"));
    const double balance = rupeesOf(details.balance);
    ui->txtCurrentBalance->setText(formatCurrency(balance));
    ui->txtCurrentBalance->setStyleSheet(ledgerBalanceStyle(balance));
    // Balances are whole paise, so the smallest non-zero one is 0.01 rupee, well above the 0.0001
    // tolerance. The settled words passed here thus appear only for a balance of exactly zero.
    ui->lblPartyBalanceStatus->setText(ledgerBalanceStatus(party, balance, QStringLiteral("No opening balance")));
}

// Empties the rows and the figures together, so totals of one party never stand beside another's
// table. The card is left to the caller.
void PartyLedgerStatement::clearLedgerSummary()
{
    m_ledgerModel->clear();
    const QString zero = formatCurrency(0.0);
    ui->lblOpeningBalance->setText(zero);
    ui->lblTotalDebit->setText(zero);
    ui->lblTotalCredit->setText(zero);
    ui->lblClosingBalance->setText(zero);
    ui->lblTransactionCount->setText(ledgerTransactionCountText(0));
}

void PartyLedgerStatement::updateLedgerSummary(const PartyLedger &ledger)
{
    ui->lblOpeningBalance->setText(formatCurrency(rupeesOf(ledger.opening)));
    ui->lblTotalDebit->setText(formatCurrency(rupeesOf(ledger.totalDebit)));
    ui->lblTotalCredit->setText(formatCurrency(rupeesOf(ledger.totalCredit)));
    ui->lblClosingBalance->setText(formatCurrency(rupeesOf(ledger.closing)));
    // The count comes from the ledger, not from the size of rows, which starts with the opening
    // row and may hold only the first page of movements.
    ui->lblTransactionCount->setText(ledgerTransactionCountText(ledger.transactionCount()));
}

// The index is not needed because the helpers read the picked entry's key. The new party's ledger
// is not fetched here; the user has to ask for it.
void PartyLedgerStatement::on_cmbParty_currentIndexChanged(int index)
{
    Q_UNUSED(index);
    clearLedgerSummary();
    updatePartyHeader();
    ui->lblLedgerStatus->setText(QStringLiteral("Select the date range and click Fetch Ledger."));
}

void PartyLedgerStatement::on_btnFetchLedger_clicked()
{
    const QString kind = selectedPartyKind();
    const int id = selectedPartyId();
    if (kind.isEmpty() || id <= 0) {
        Prompts::warning(this, QStringLiteral("Party Required"),
                         QStringLiteral("Please select a Customer or Supplier first."));
        return;
    }
    const QDate from = ui->dateFrom->date();
    const QDate to = ui->dateTo->date();
    // Equal dates pass and give a one-day ledger, since both ends are included.
    if (from > to) {
        Prompts::warning(this, QStringLiteral("Invalid Date Range"),
                         QStringLiteral("From Date cannot be greater than To Date."));
        return;
    }
    const LedgerParty party = kind == QLatin1String("cust") ? LedgerParty::Customer : LedgerParty::Supplier;
    const PartyLedger ledger = readLedger(party, id, from, to);
    if (!ledger.ok) {
        // No figures of the ledger fetched before stay beside the emptied table.
        clearLedgerSummary();
        ui->lblLedgerStatus->setText(QStringLiteral("Select the date range and click Fetch Ledger."));
        Prompts::critical(this, QStringLiteral("Database Error"), ledger.errorText);
        return;
    }

    updateLedgerSummary(ledger);
    const double closing = rupeesOf(ledger.closing);
    // The card now carries the period's closing instead of the stored balance; the two agree when
    // the period ends today. It stays until updatePartyHeader next runs, on another pick or when
    // the page is shown again.
    ui->txtCurrentBalance->setText(formatCurrency(closing));
    ui->txtCurrentBalance->setStyleSheet(ledgerBalanceStyle(closing));
    ui->lblPartyBalanceStatus->setText(ledgerBalanceStatus(party, closing, QStringLiteral("Account settled")));
    ui->lblLedgerStatus->setText(ledgerResultLine(party, ledger.transactionCount(), from, to));
}

// Empties the table before reading, so a failed read leaves no old rows behind. On success the
// model gets the first page and the cursor from which later rows continue the running balance.
PartyLedger PartyLedgerStatement::readLedger(LedgerParty party, int id, const QDate &from, const QDate &to)
{
    m_ledgerModel->clear();
    LedgerPageCursor cursor;
    const PartyLedger ledger = openPartyLedger(party, id, from, to, PartyLedgerTableModel::kPageRows, &cursor);
    if (ledger.ok)
        m_ledgerModel->setLedger(ledger.rows, cursor);
    return ledger;
}

void PartyLedgerStatement::on_btnSendWhatsAppReminder_clicked()
{
    // Covers both -1 for the placeholder and 0 for an unreadable key.
    if (selectedPartyId() < 1) {
        Prompts::warning(this, QStringLiteral("Party Required"),
                         QStringLiteral("Please select a customer or supplier first."));
        return;
    }
    const ReminderNumber number = reminderNumber(ui->txtPartyPhone->text());
    if (!number.ok) {
        Prompts::warning(this, number.title, number.text);
        return;
    }
    const LedgerParty party =
        selectedPartyKind() == QLatin1String("cust") ? LedgerParty::Customer : LedgerParty::Supplier;
    // The message quotes the balance text as displayed, so after a fetch it names the period's
    // closing, and before one the stored balance.
    const QString message = reminderMessage(party, ui->lblPartyName->text().trimmed(),
                                            ui->txtCurrentBalance->text().trimmed());
    if (!openWhatsAppChat(number.number, message))
        Prompts::warning(this, QStringLiteral("WhatsApp"), QStringLiteral("WhatsApp link open nahi ho saka."));
}
