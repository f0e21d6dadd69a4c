#ifndef GSTCOMPUTATION_H
#define GSTCOMPUTATION_H

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The tax of the sales of a period, as every GST page counts it: the sales
// rows with their party, and for each counted row its taxable value and GST
// from the item lines. The pages differ only in the options below.
//
// A line's figures:
// - a "MEMO-" number or a line with HSN "Non-GST" is never taxed: its line
//   total is its value, with no GST;
// - a line keeps its stored taxable value and GST; with no GST stored it
//   derives the GST from its own stored rate;
// - only a line stored before the tax columns existed (taxable, GST and rate
//   all 0) takes the current rate of its product (the highest id of the
//   name), and then the GST is taken out of the line total, which always
//   includes it, whatever the tax type.
// Each line's figures depend on that line alone, so their order never
// changes a total. Every stored amount (a bill, a line's figures, a credit
// note's GST) is read as storedPaise reads it, none below 0, and a row counts
// only when its bill reads a paisa or more.

// Stored "yyyy-MM-dd" date texts, compared as text: a row belongs when its
// date is at least `from` and below `until`.
struct GstPeriod
{
    QString from;
    QString until;
    QDate first; // the period's first and last day
    QDate last;

    // Every date text that begins "yyyy-MM-" (what a LIKE 'yyyy-MM-%' keeps).
    static GstPeriod month(int year, int month);
    // The days from..to, both whole (a stored time of day included).
    static GstPeriod days(const QDate &from, const QDate &to);

    // A stored date text within the range, or, read by parseStoredDate,
    // a day from first to last.
    bool contains(const QString &storedDate) const;
};

// A date text in any of the forms older books hold: its first ten
// characters as "yyyy-MM-dd", "yyyy/MM/dd", "dd-MM-yyyy", "dd/MM/yyyy",
// "MM-dd-yyyy" or "MM/dd/yyyy" (day-first before month-first, so 05/03/2024
// is 5 March), else the whole text as an ISO date-time; invalid otherwise.
QDate parseStoredDate(const QString &text);

// The SQL condition on a date column (one of the program's own names) that
// keeps a period's rows: the range on the stored text (bound as :from and
// :until) and, with otherForms, every text not stored as "yyyy-MM-dd", for
// GstPeriod::contains to decide in code.
QString gstPeriodCondition(const QString &column, bool otherForms);
// The same condition on a table of the program's own with a date index
// (sales_ledgers, purchase_ledgers, customer_credit_notes, supplier_debit_notes;
// alias the name the statement gives it):
// with otherForms the rows are found by rowid, from the date index and the
// index of other forms the book keeps.
QString gstPeriodRowsCondition(const QString &table, const QString &alias, const QString &column, bool otherForms);

struct GstComputationOptions
{
    // Which document numbers count.
    enum class Numbers {
        AllButEstimates, // every number except those beginning "EST-"
        InvoicesOnly,    // numbers beginning "INV-"
    };
    Numbers numbers = Numbers::AllButEstimates;
    bool skipEmptyNumbers = false;

    // How a row's figures come from its number's lines.
    enum class LineSums {
        PerLine, // each line by the line rule above, then summed
        // The audit statement's reading: the stored taxable values and GST
        // summed (a number whose lines carry only totals is untaxed, with
        // taxable 0); with no stored figures at all, the line totals with the
        // highest line rate added on top when that stays within the bill +
        // 0.01; else the bill, untaxed. The fit and empty-line options below
        // do not apply.
        Audit,
    };
    LineSums lineSums = LineSums::PerLine;

    // A row whose lines carry nothing (none, or no value and no GST).
    enum class EmptyLines {
        Bill, // the bill is the taxable value, with no GST
        Zero, // taxable value and GST 0
    };
    EmptyLines emptyLines = EmptyLines::Bill;

    // How the line figures meet the bill.
    enum class BillFit {
        None,
        Snap, // a taxable value above the bill by less than 0.01 becomes the bill
        Cap,  // taxable + GST above the bill + 0.05: both scaled down to the bill
    };
    BillFit billFit = BillFit::None;

    // How a row's GST is split into IGST, CGST and SGST.
    enum class Split {
        None,    // all three 0; the GST stays unsplit
        ByState, // IGST for an inter-state party, else CGST and SGST halves
        Halves,  // always CGST and SGST halves
    };
    Split split = Split::None;

    // One customer's rows only (by id); negative: every customer.
    int customerId = -1;

    // Also the rows whose date is not stored as "yyyy-MM-dd" (older books),
    // each kept when parseStoredDate puts it within the period.
    bool otherDateForms = false;

    // Also the output tax by head net of the period's credit notes.
    bool netOfCreditNotes = false;
};

// Tax by head.
struct GstHeads
{
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;

    double total() const { return igst + cgst + sgst; }
};

// Each row's figures are rounded to paise as its page shows them (a row's
// CGST the half of its GST rounded, SGST the rest), and every total is the
// sum of those rounded figures.
struct GstSaleRow
{
    qint64 id = 0;
    QString date;       // as stored
    QString documentNo; // trimmed
    int customerId = 0;
    QString partyName;  // trimmed; empty when no customer or no name
    QString partyGstin; // trimmed, letter case as stored; empty when none
    double bill = 0.0;  // the row's total_amount, as storedPaise reads it
    double taxable = 0.0;
    double tax = 0.0;
    double rate = 0.0; // percent: tax / taxable, or the audit's line rate
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    bool interState = false;
};

struct GstTotals
{
    int count = 0;
    int sameState = 0;
    int interState = 0;
    double taxable = 0.0;
    double tax = 0.0;
    double bill = 0.0;
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
};

struct GstComputation
{
    enum class Failure {
        None,
        NoDatabase,     // connection not valid or not open
        NoSalesTable,   // sales_ledgers missing
        MissingColumns, // sales_ledgers without date or total_amount
        PrepareFailed,  // the sales statement could not be prepared
        FetchFailed,    // the sales statement failed to run
    };
    Failure failure = Failure::None;
    QString driverError;

    QVector<GstSaleRow> rows; // by date, then by entry order
    GstTotals totals;

    // With netOfCreditNotes: the GST of the period's credit notes by head,
    // each note split by its customer's state as a sale would be, and the
    // output heads less those notes, no head below 0.
    GstHeads creditNotes;
    GstHeads netOutput;

    bool ok() const { return failure == Failure::None; }
};

// Reads the period in a fixed number of statements (the sales rows, their
// lines, and the product rates only when a line needs them) and works out
// every counted row. Only reads; never writes or alters a table.
GstComputation computeGstSales(const GstPeriod &period, const GstComputationOptions &options);

#endif // GSTCOMPUTATION_H
