#ifndef TENYEARBOOK_H
#define TENYEARBOOK_H

#include <QDate>
#include <QString>

// The figures of a busy shop's ten years of books. The same seed gives the
// same book on every run. At a scale of 2 the shop has kept its books for
// twenty years at the same pace: twice the documents, parties and products,
// over twice the days, ending on the same day.
namespace TenYearBook {

// 1 for the ten-year book (the default), 2 for the twenty-year book.
int scale();
void setScale(int scale);

constexpr int kSales = 100000;           // one line each; every fifth a memo
constexpr int kBills = 20000;            // purchase vouchers
constexpr int kLinesPerBill = 5;         // 100,000 purchase lines
constexpr int kDebitNotes = 1000;
constexpr int kCreditNotes = 2000;
constexpr int kReceipts = 14000;         // customer receipts
constexpr int kSupplierPayments = 10000;
constexpr int kExpenses = 4000;          // logbook only; 28,000 logbook rows in all
constexpr int kCustomers = 2000;
constexpr int kSuppliers = 300;
constexpr int kGstProducts = 20000;
constexpr int kNonGstProducts = 2000;

// A count of the ten-year book at the bench's scale.
inline int scaled(int tenYearCount) { return tenYearCount * scale(); }

inline QDate lastDay() { return QDate(2026, 3, 31); } // the bench's today
inline QDate firstDay() { return lastDay().addYears(-10 * scale()).addDays(1); }
inline QString businessType() { return QStringLiteral("Grocery / Retail"); }

// Writes the book into a new file at `path` through its own connection,
// using the program's table creation: its rows only, as a book of an earlier
// build stands before this build first opens it (no index, nothing kept).
// False with the reason on failure.
bool build(const QString &path, QString *failure);

} // namespace TenYearBook

#endif // TENYEARBOOK_H
