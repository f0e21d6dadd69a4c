#ifndef CASHFLOWSTATEMENT_H
#define CASHFLOWSTATEMENT_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <Qt>

#include <memory>

// Every money movement that was not on credit: sales and purchases paid in
// cash or through the bank, the receipts and payments logbook, the expense
// vouchers and the released salaries. Tables that their pages have not
// created yet simply add nothing.

// The cards, in paise: every amount by its size, read by the one rule of
// stored amounts, cash or bank by its mode.
struct CashFlowSummary
{
    qint64 cashInPaise = 0;
    qint64 cashOutPaise = 0;
    qint64 bankInPaise = 0;
    qint64 bankOutPaise = 0;

    qint64 inflowPaise() const { return cashInPaise + bankInPaise; }
    qint64 outflowPaise() const { return cashOutPaise + bankOutPaise; }
    qint64 cashBalancePaise() const { return cashInPaise - cashOutPaise; }
    qint64 bankBalancePaise() const { return bankInPaise - bankOutPaise; }
    qint64 netBalancePaise() const { return cashBalancePaise() + bankBalancePaise(); }
    qint64 netFlowPaise() const { return inflowPaise() - outflowPaise(); }
    // Shares of the bars, 0 to 100 (0 when nothing moved).
    int inflowPercent() const;
    int outflowPercent() const;
};

// Summed with grouped statements: a handful of rows, whatever the book.
CashFlowSummary readCashFlowSummary();

// The register's rows under a filter and the cards, read together.
struct CashFlowTotals
{
    bool ok = false; // false: a statement failed (its text in error), rows is -1
    QString error;
    qint64 rows = 0;
    CashFlowSummary summary; // of the tables that could be read
};

// part / whole in percent, rounded half away from zero, within 0..100; 0
// when whole is not above 0.
int flowPercent(double part, double whole);

// The register's three filters, in the order the page offers them.
inline const QString kCashFlowAllMethods = QStringLiteral("All Payment Methods");
inline const QString kCashFlowCash = QStringLiteral("Cash");
inline const QString kCashFlowBank = QStringLiteral("Bank Current Account / UPI");

// Whether a movement paid by `mode` shows under the filter text: every row,
// the cash rows, or every other row (those without a mode included).
bool cashFlowRowShown(const QString &filterText, const QString &mode);

// Kinds of movement, in the register's order for rows of one date.
enum class CashFlowKind : quint8 { Sale, Purchase, Receipt, Payment, Expense, Salary };

// One movement, kept small: years of them may be read. Texts shared by many
// rows are numbers into the register's tables.
struct CashFlowRow
{
    QString text;      // the description; for sales and purchases the document number alone (null when none)
    qint64 paise = 0;  // read by the one rule of stored amounts; money in for sales and receipts, else out
    int date = 0;      // in dates
    int type = 0;      // in types
    int mode = 0;      // in modes
    CashFlowKind kind = CashFlowKind::Sale;
    bool unnumbered = false; // a sale or purchase without a document number: no description
};
Q_DECLARE_TYPEINFO(CashFlowRow, Q_RELOCATABLE_TYPE);

// Texts shared by many rows, each kept once and known by its number.
class CashFlowTexts
{
public:
    int number(const QString &text);
    const QString &at(int number) const { return m_texts.at(number); }
    qsizetype size() const { return m_texts.size(); }

private:
    QVector<QString> m_texts;
    QHash<QString, int> m_numbers;
    int m_last = -1;
};

struct CashFlowRegister
{
    bool ok = false;
    QString error;
    // Latest date text first; rows of one date in a fixed order: sales,
    // purchases, receipts, payments, expenses, salaries, and within each
    // kind the newest record first. Rows without a date come last.
    QVector<CashFlowRow> rows;
    CashFlowTexts dates; // as stored, trimmed
    CashFlowTexts types;
    CashFlowTexts modes; // trimmed; empty when none

    const QString &date(int row) const { return dates.at(rows.at(row).date); }
    QString description(int row) const;
    const QString &type(int row) const { return types.at(rows.at(row).type); }
    const QString &mode(int row) const { return modes.at(rows.at(row).mode); }
    qint64 inflowPaise(int row) const;
    qint64 outflowPaise(int row) const;
};

// The register's columns, as the page shows them.
enum CashFlowColumn { CashFlowDate, CashFlowDescription, CashFlowType, CashFlowInflow, CashFlowOutflow,
                      CashFlowMode, CashFlowColumnCount };

// A column the register is sorted by, and which way.
struct CashFlowSortKey
{
    int column = CashFlowDate;
    Qt::SortOrder order = Qt::DescendingOrder;
};

// Reads the register under a filter a page at a time, in the register's
// order from each table's date index (no sort, no row read twice), or
// sorted by columns in the database. Tables that do not exist add nothing.
class CashFlowReader
{
public:
    explicit CashFlowReader(const QString &filterText);
    ~CashFlowReader();
    CashFlowReader(const CashFlowReader &) = delete;
    CashFlowReader &operator=(const CashFlowReader &) = delete;

    // Sorted by these columns, the first deciding and each later one
    // ordering the rows the earlier ones leave equal, then in the
    // register's order; none for the register's order. Reading starts
    // again from the first row.
    void setSortKeys(const QList<CashFlowSortKey> &keys);

    // Appends up to `count` more rows to `rows`, their texts numbered in the
    // register's tables. False when a statement failed (its text in
    // reg->error); nothing more is read then.
    bool readMore(CashFlowRegister *reg, QVector<CashFlowRow> *rows, int count);
    bool atEnd() const;

    // The rows the register holds under the filter and the cards, from the
    // same grouped statements, one a table.
    CashFlowTotals totals() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The whole register under a filter, over the tables that exist.
CashFlowRegister readCashFlowRegister(const QString &filterText);

// The statements of the register's first page under a filter, one a kind
// of movement (for timing).
QStringList cashFlowRegisterQueries(const QString &filterText = kCashFlowAllMethods);

#endif // CASHFLOWSTATEMENT_H
