#ifndef CUSTOMERACCOUNT_H
#define CUSTOMERACCOUNT_H

// One customer's account for a period, read from the books without widgets:
// sale lines with GST, receipts, the dated ledger, the product summary and
// the card figures of the customer report. Every table and column is probed
// first; what an older file lacks reads as empty or 0.

#include "core/combolistmodel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>

// One cell as the report shows it; amount cells align right.
struct AccountCell
{
    QString text;
    bool amount = false;
};
using AccountRow = QList<AccountCell>;

// One line of the sales history as read: texts already as shown, amounts
// in paise, so ten years of lines cost no cell texts until a list paints
// them or a document writes them.
struct SaleLine
{
    QString date;    // as shown
    QString invoice;
    QString product; // as shown ("-" for none, "N/A" for an invoice without lines)
    QString hsn;     // as shown
    QString taxType; // as shown
    QString method;  // as shown
    double qty = 0;
    qint64 rate = 0;
    qint64 taxable = 0;
    double gstRate = 0;
    qint64 gst = 0;
    qint64 lineTotal = 0;
    bool withoutLines = false; // the invoice's own row: no quantity, rate or GST rate
};

// One row of the product summary as read; its cells are made when asked for.
struct ProductLine
{
    QString name;
    double quantity = 0;
    qint64 amount = 0; // paise
    QString lastSaleDate; // as stored
};

// One line of the account ledger as read; its cells are made when asked for.
struct LedgerLine
{
    QString date; // as stored
    // 1 a credit sale, 2 a receipt, 3 a sales return; 0 the one line of a
    // ledger without movements.
    int kind = 0;
    QString number;    // as stored, trimmed
    QString reference; // the method or mode, as stored, trimmed; "-" for a return
    qint64 debit = 0;  // paise, as are the credit and the balance after the line
    qint64 credit = 0;
    qint64 balance = 0;
};

// The rows of one report list: either cells as made, or sale, product or
// ledger lines whose cells are made when asked for.
class AccountRows
{
public:
    AccountRows() = default;
    AccountRows(QList<AccountRow> rows) : m_rows(std::move(rows)) {}
    AccountRows(std::initializer_list<AccountRow> rows) : m_rows(rows) {}
    explicit AccountRows(QList<SaleLine> lines) : m_lines(std::move(lines)), m_kind(Kind::SaleLines) {}
    explicit AccountRows(QList<ProductLine> products) : m_products(std::move(products)), m_kind(Kind::Products) {}
    explicit AccountRows(QList<LedgerLine> ledger) : m_ledger(std::move(ledger)), m_kind(Kind::Ledger) {}

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    AccountCell cell(qsizetype row, int column) const;
    // Whether the cell is an amount (aligned right), without making its text.
    bool isAmount(qsizetype row, int column) const;
    AccountRow at(qsizetype row) const;
    AccountRow first() const { return at(0); }
    AccountRow last() const { return at(size() - 1); }
    // Row after row, each made when reached.
    class const_iterator
    {
    public:
        const_iterator(const AccountRows *rows, qsizetype row) : m_rows(rows), m_row(row) {}
        AccountRow operator*() const { return m_rows->at(m_row); }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_row != other.m_row; }

    private:
        const AccountRows *m_rows;
        qsizetype m_row;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    void append(AccountRow row) { m_rows << std::move(row); }
    void append(const SaleLine &line) { m_lines << line; }

private:
    enum class Kind { Cells, SaleLines, Products, Ledger };
    QList<AccountRow> m_rows;
    QList<SaleLine> m_lines;
    QList<ProductLine> m_products;
    QList<LedgerLine> m_ledger;
    Kind m_kind = Kind::Cells;
};

struct AccountPeriod
{
    int customerId = -1;
    QString from; // "yyyy-MM-dd", both ends included
    QString to;
    QString productFilter; // trimmed; empty for none
};

// Every figure is in paise: an integer sum of the paise of the rows it
// counts, each stored amount read by the one rule (storedPaise).
struct CustomerAccount
{
    AccountRows salesHistory;
    QList<AccountRow> paymentHistory;
    AccountRows ledger;
    AccountRows productSummary;
    qint64 salesPaise = 0;    // INV- invoices of any method; with a filter the shown lines
    qint64 receivedPaise = 0;
    qint64 returnsPaise = 0;
    qint64 creditPaise = 0;   // INV- and MEMO- sales on credit
    qint64 openingPaise = 0;
    qint64 outstandingPaise = 0; // opening + credit sales - receipts - returns
};

// Column headers of the four tables.
QStringList salesHistoryHeaders();
QStringList paymentHistoryHeaders();
QStringList ledgerHeaders();
QStringList productSummaryHeaders();

// The text trimmed, or "-" when empty.
QString accountDisplayText(const QVariant &value);

// A stored date as "dd-MM-yyyy" (read as yyyy-MM-dd, dd-MM-yyyy, dd/MM/yyyy
// or yyyy/MM/dd from its first ten characters); "-" when blank; any other
// text unchanged.
QString accountDisplayDate(const QVariant &value);
QString accountDisplayDate(const QString &value);

// customers.opening_balance of the customer in paise, 0 when unknown.
qint64 storedCustomerPaise(int customerId);

// What the customer owed at the start of the day `from`, in paise: the
// stored running balance with every credit sale, receipt and credit note
// from then on taken back.
qint64 periodOpeningPaise(int customerId, const QString &from);

// Reads the whole account of the period. Nothing for a customer id below 1.
CustomerAccount loadCustomerAccount(const AccountPeriod &period);

// The colour of the outstanding card (paise): red when due, green when in
// advance, blue when settled.
QString outstandingColour(qint64 outstandingPaise);

// "Customer ID %1 • %2 to %3 • Sales %4 • ..." with the dates as shown.
QString accountStatusLine(int customerId, const QString &fromShown, const QString &toShown,
                          const CustomerAccount &account);
QString accountStatusLine(int customerId, const QString &fromShown, const QString &toShown, qsizetype salesRows,
                          qsizetype paymentRows, qsizetype ledgerRows, qsizetype productRows);

enum class AccountTable { Sales, Payments, Ledger, Products };

// The report's statements on the open book, prepared once and kept while
// the book stays as it was (bookChangeMark): the page keeps one for all its
// fetches, so a fetch only runs them. The columns they read are probed once
// with them.
class AccountStatements
{
public:
    AccountStatements();
    ~AccountStatements();
    AccountStatements(const AccountStatements &) = delete;
    AccountStatements &operator=(const AccountStatements &) = delete;

    struct Ready;
    // The statements and the columns they read, made ready for the book
    // as it is now.
    Ready &ready();

private:
    std::unique_ptr<Ready> d;
};

// The account of a period as the report page shows it: the cards and the
// counts from aggregate statements, the three long lists read a page at a
// time in the order of the whole read, and the product summary read whole
// at its first fetch, so a customer of many years shows at once. A product
// filter, or a book whose tables lack the columns the pages are read by,
// reads every row at once (loadCustomerAccount). Rows and figures agree
// with loadCustomerAccount. The statements are the given ones (kept by the
// caller between accounts), or the account's own.
class CustomerAccountPages
{
public:
    explicit CustomerAccountPages(const AccountPeriod &period, AccountStatements *statements = nullptr);
    ~CustomerAccountPages();
    CustomerAccountPages(const CustomerAccountPages &) = delete;
    CustomerAccountPages &operator=(const CustomerAccountPages &) = delete;

    // The cards; its lists stay empty.
    const CustomerAccount &figures() const { return m_figures; }
    // Rows of the whole list as counted when read, and those read so far.
    qsizetype total(AccountTable list) const;
    const AccountRows &rows(AccountTable list) const;
    // Whether the list's reading has ended; the total is then the rows read.
    bool atEnd(AccountTable list) const;
    // Reads the list's next rows: at least count of them unless it ends first.
    void fetch(AccountTable list, qsizetype count);
    void fetchAll(AccountTable list);
    // Whether the lists are read a page at a time.
    bool paged() const;

private:
    struct Reader;
    std::unique_ptr<AccountStatements> m_ownStatements;
    std::unique_ptr<Reader> d;
    CustomerAccount m_figures;
    AccountRows m_sales;
    AccountRows m_payments;
    AccountRows m_ledger;
    AccountRows m_products;
    qsizetype m_totals[4] = {0, 0, 0, 0};
    bool m_productsRead = false;
};

// The customer's profile card texts; found is false when no row came back.
struct CustomerHeader
{
    bool found = false;
    QString name;
    QString info;
};
CustomerHeader loadCustomerHeader(int customerId);

// The picker's entries for a search text (id, name, phone, address, GSTIN,
// state or type containing it as plain text), ordered by name.
struct CustomerChoice
{
    int id = 0;
    QString text;
};
bool loadCustomerChoices(const QString &filter, QList<CustomerChoice> *choices, QString *error);

// The entries for no search text a page at a time (each entry's data its
// id), in the order loadCustomerChoices gives them; null when the database
// would not give the pages in that order.
std::unique_ptr<ComboListSource> customerChoicesSource();

#endif // CUSTOMERACCOUNT_H
