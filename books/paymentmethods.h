#ifndef PAYMENTMETHODS_H
#define PAYMENTMETHODS_H

#include <QString>
#include <QStringList>

// The payment-method texts as the entry pages store them.
inline const QString kPaymentCash = QStringLiteral("Cash");
inline const QString kPaymentCredit = QStringLiteral("Credit (Udhaar)");
inline const QString kPaymentBankOnline = QStringLiteral("Bank / UPI / Online"); // sales
inline const QString kPaymentBankUpi = QStringLiteral("Bank / UPI");             // purchases

// The choices of the sale and purchase pages, in their order.
QStringList salePaymentMethods();
QStringList purchasePaymentMethods();

// The one credit test: a sale or purchase is on credit (it changes the party's
// running balance) when its method contains "Credit", in any letter case.
bool isCreditMethod(const QString &method);

#endif // PAYMENTMETHODS_H
