#ifndef PAYMENTMETHODS_H
#define PAYMENTMETHODS_H

#include <QString>
#include <QStringList>

// The payment-method texts as the entry pages store them.
inline const QString kPaymentCash = QStringLiteral("Cash");
inline const QString kPaymentCredit = QStringLiteral("Credit (Udhaar)");
inline const QString kPaymentBankOnline = QStringLiteral("Bank / UPI / Online"); // sales
inline const QString kPaymentBankUpi = QStringLiteral("Bank / UPI");             // purchases

inline const QString kPaymentCheque = QStringLiteral("Cheque");
inline const QString kPaymentCard = QStringLiteral("Card");

// The transaction types of the receipts and payments logbook, stored as its
// category; readers classify logbook rows by these exact texts.
inline const QString kLogbookSupplierPayment = QStringLiteral("Payment to Supplier (Outward)");
inline const QString kLogbookCustomerReceipt = QStringLiteral("Receipt from Customer (Inward)");
inline const QString kLogbookOfficeExpense = QStringLiteral("Office Expense (Outward)");

// The choices of the sale and purchase pages, in their order.
QStringList salePaymentMethods();
QStringList purchasePaymentMethods();
// The modes of receipts, supplier payments and office payments.
QStringList settlementPaymentModes();

// The one credit test: a sale or purchase is on credit (it changes the party's
// running balance) when its method contains "Credit", in any letter case.
bool isCreditMethod(const QString &method);

// A cash movement of the cash flow: its method or mode contains "cash", in
// any letter case ("Cash", "Petty cash").
bool isCashMode(const QString &mode);
// Paid at the counter: the method is "Cash" itself, in any letter case and
// whatever spaces stand around it. The customer's own account reads so.
bool isCashMethod(const QString &method);

// The same tests as SQL conditions on a column, for statements, indexes and
// triggers. LIKE folds the case of ASCII letters only, which the stored
// methods are.
QString creditTestSql(const QString &column);
// The credit test for statements put together at compile time: the column
// is a string literal.
#define CREDIT_TEST_SQL(column) column " LIKE '%credit%'"
// isCashMode's test.
QString cashTestSql(const QString &column);
// isCashMethod's test (SQL trims the spaces around the method).
QString cashMethodTestSql(const QString &column);

#endif // PAYMENTMETHODS_H
