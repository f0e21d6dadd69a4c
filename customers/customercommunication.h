#ifndef CUSTOMERCOMMUNICATION_H
#define CUSTOMERCOMMUNICATION_H

// What the communication centre shows of a customer, read from the books
// without widgets: the directory, the account figures, the sales and payment
// histories and the WhatsApp message composed from them. Every table and
// column is probed first; what an older file lacks reads as empty or 0.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// ----- directory -------------------------------------------------------------

struct DirectoryEntry
{
    int id = 0;        // 0 when the table has no id column
    QString name;      // trimmed; empty when missing
    QString phone;
    QString email;     // the core schema has no e-mail: always empty there
    qint64 balancePaise = 0;
    QString searchText; // "id name phone email", lower-cased, from the trimmed values

    // The five cells: id, name or "Unnamed Customer", phone or "-", e-mail
    // or "-", the balance through formatRupees.
    QStringList cells() const;
    // One of those cells; empty past the last column.
    QString cell(int column) const;
    static constexpr int kColumns = 5;
};

enum class DirectoryStatus { Loaded, NoDatabase, NoTable, Failed };

// Every customer, ordered by name without regard to case; names equal but
// for case in the order of their ids.
DirectoryStatus loadCustomerDirectory(QList<DirectoryEntry> *entries);

// The statement loadCustomerDirectory reads the open book's customers with.
QString customerDirectoryStatement();

// The typed search as the directory compares it: trimmed and lower-cased; a
// search of blanks only is no filter.
QString directoryFilter(const QString &typed);
bool directoryEntryMatches(const DirectoryEntry &entry, const QString &filter);

// "%1 customer%2": "1 customer", "0 customers".
QString customerCountText(int shown);

// The directory's entries a search finds, read a page at a time as the view
// scrolls, in the directory's order; the database searches and counts them.
// A book holding an id, name, phone or e-mail that the database would not
// compare as directoryEntryMatches does (anything but a whole number or a
// text of printable ASCII) is read whole and searched here.
class CustomerDirectoryPages
{
public:
    // Reads the directory for a filter (as directoryFilter gives it): the
    // count of what it finds and the first rows, firstRows of them when
    // there are so many.
    DirectoryStatus load(const QString &filter, int firstRows);
    // The directory loaded last, searched anew for another filter.
    DirectoryStatus search(const QString &filter, int firstRows);
    void clear();

    // Whether the rows come from the database a page at a time.
    bool paged() const { return m_paged; }
    // Every entry the filter finds, read or not.
    int count() const { return m_count; }
    int rowsRead() const { return int(m_paged ? m_rows.size() : m_found.size()); }
    // The entry on that row of the rows read; null past them.
    const DirectoryEntry *entry(int row) const;
    bool atEnd() const { return rowsRead() >= m_count; }
    // Reads up to rows more; false when they could not be read, and then
    // no more are read.
    bool fetch(int rows);

private:
    DirectoryStatus readWhole(const QString &filter);

    bool m_paged = false;
    int m_count = 0;
    // Paged: the statement of the next page, the search's values and the
    // rows read so far.
    QString m_pageSql;
    QVariantList m_searchValues;
    QList<DirectoryEntry> m_rows;
    // Read whole: every entry, and the places of those the filter finds.
    QList<DirectoryEntry> m_whole;
    QList<int> m_found;
};

// The statement the directory's pages are read with for a filter (as
// directoryFilter gives it): its LIKE pattern bound to every "?" but the
// last two, which take the rows to read and the rows before them.
QString customerDirectoryPageStatement(const QString &filter = QString());

// The statement that tells whether the directory is read whole.
QString customerDirectoryOddStatement();

// ----- figures -----------------------------------------------------------------

// Each figure in paise: the integer sum of the paise of its rows, every
// stored amount read by the one rule (storedPaise), as the histories show
// them.
struct CustomerFigures
{
    qint64 salesPaise = 0;    // every sale row of the customer
    qint64 creditPaise = 0;   // rows whose method is on credit
    qint64 receivedPaise = 0; // cash sales plus the customer's receipts
    qint64 openingPaise = 0;  // the stored running balance

    // The stored running balance already holds every credit sale, receipt
    // and credit note: it is the due, never below 0. Adding the other
    // figures to it would count the same movements twice.
    qint64 duePaise() const;
};

// Computed in two statements; 0 for whatever cannot be read.
CustomerFigures loadCustomerFigures(int customerId);

// The statement loadCustomerFigures sums the open book's sales of one
// customer with (the customer bound to its "?"): all of them, those on
// credit and those in cash.
QString customerSalesFiguresStatement();

// "Sales: %1   |   Credit: %2   |   Received: %3   |   Due: %4".
QString customerSummaryLine(const CustomerFigures &figures);

// ----- contact ---------------------------------------------------------------

struct CustomerContact
{
    bool found = false;
    QString name; // trimmed, as stored
    QString phone;
    QString email;
    QString state;
};

CustomerContact loadCustomerContact(int customerId);

// The name, or "Unnamed Customer" when it is empty.
QString customerDisplayName(const QString &name);

// "Mobile: …   |   Email: …   |   State: …" of the parts that are not empty;
// "No phone or email available." when none is.
QString customerContactLine(const CustomerContact &contact);

// ----- histories ---------------------------------------------------------------

struct InvoiceHistoryRow
{
    QString date;   // dd-MM-yyyy when readable
    QString number; // trimmed; empty when none
    QString items;  // "name (qty), …"; "-" when no item line was found
    double qty = 0;
    qint64 taxable = 0; // paise, as are the GST and the total
    qint64 gst = 0;
    qint64 total = 0;
    QString method; // trimmed; "-" when empty

    // Date, Invoice No, Items Sold, Qty, Taxable, GST, Total, Payment Mode.
    QStringList cells() const;
    // One of those cells; empty past the last column.
    QString cell(int column) const;
    static constexpr int kColumns = 8;
};

struct PaymentHistoryRow
{
    QString date;
    QString number; // "-" when empty
    QString mode;   // "Payment" when empty
    qint64 amount = 0; // paise

    // Date, Receipt No, Payment Mode, Amount.
    QStringList cells() const;
    QString cell(int column) const;
    static constexpr int kColumns = 4;
};

// Every sale row of the customer, newest first, each with the item lines of
// its number (read for all rows in one statement).
QList<InvoiceHistoryRow> loadInvoiceHistory(int customerId);

// The one joined statement loadInvoiceHistory reads the open book's sales
// and item lines with (the customer bound to its "?"); empty when the book
// lacks a column the join needs.
QString invoiceHistoryStatement();

// The customer's receipts above 0, newest first.
QList<PaymentHistoryRow> loadPaymentHistory(int customerId);

// The sales and receipts of one customer as the communication centre shows
// them, with the figures and the message's sums over every sale. Where the
// book is read through its own connection and has the columns of the joined
// statement, every sale is read in one pass over it that gives the sales'
// figures and the message's sums with the rows, and the receipts a part at
// a time as they are asked for, from a statement kept open until its last
// row; elsewhere everything is read whole.
class CustomerHistory
{
public:
    CustomerHistory();
    ~CustomerHistory();
    CustomerHistory(const CustomerHistory &) = delete;
    CustomerHistory &operator=(const CustomerHistory &) = delete;

    // Reads the customer's figures, every sale and at least firstRows
    // receipts, where there are so many.
    void load(int customerId, int firstRows);
    void clear();

    int customerId() const { return m_customerId; }
    const CustomerFigures &figures() const { return m_figures; }
    // The GST and the cash sales of every sale in paise, as the message
    // adds them up from the rows.
    qint64 gstSum() const { return m_gstSum; }
    qint64 cashTotal() const { return m_cashTotal; }
    const QList<InvoiceHistoryRow> &invoices() const { return m_invoices; }
    const QList<PaymentHistoryRow> &payments() const { return m_payments; }
    bool paymentsAtEnd() const;
    // Reads up to rows more receipts.
    void fetchPayments(int rows);
    void fetchAll();
    // The rows as read, let go of: the history is empty after.
    QList<InvoiceHistoryRow> takeInvoices();
    QList<PaymentHistoryRow> takePayments();

private:
    class Parts;
    void readWhole();

    int m_customerId = 0;
    CustomerFigures m_figures;
    qint64 m_gstSum = 0;
    qint64 m_cashTotal = 0;
    QList<InvoiceHistoryRow> m_invoices;
    QList<PaymentHistoryRow> m_payments;
    // The receipts' statement while still open.
    std::unique_ptr<Parts> m_parts;
};

// ----- message ---------------------------------------------------------------

// The name that signs the message: the first company_profile row's company,
// business or store name, else "Orvi-Q".
QString greetingCompanyName();

struct CustomerMessage
{
    QString name; // as the page shows it
    CustomerFigures figures;
    QList<InvoiceHistoryRow> invoices;
    QList<PaymentHistoryRow> payments;
    QString company;
};

// The WhatsApp message: salutation, figures, the sales and payment history,
// the closing sentence chosen by the due, and the greeting.
QString composeCustomerMessage(const CustomerMessage &message);

// The same message written a part at a time, so a long one can be shown
// while the rest is still being written. Every part ends at a line break
// except the last.
class CustomerMessageWriter
{
public:
    explicit CustomerMessageWriter(CustomerMessage message);
    // The message of a history: its receipts not yet read are read on from
    // it as they are written.
    CustomerMessageWriter(const QString &name, const QString &company, CustomerHistory *history);

    bool atEnd() const { return m_stage == Stage::Done; }
    // Appends the next lines to text, at least minimum characters of them
    // unless the message ends first.
    void write(QString *text, int minimum);

private:
    enum class Stage { Figures, Sales, Payments, Closing, Done };

    const QList<InvoiceHistoryRow> &invoices() const;
    const QList<PaymentHistoryRow> &payments() const;

    CustomerMessage m_message;
    CustomerHistory *m_history = nullptr;
    qint64 m_gstSum = 0;
    qint64 m_cashTotal = 0;
    Stage m_stage = Stage::Figures;
    int m_next = 0; // the next history row of the current stage
};

#endif // CUSTOMERCOMMUNICATION_H
