#include "paymentmethods.h"

QStringList salePaymentMethods()
{
    return {kPaymentCash, kPaymentCredit, kPaymentBankOnline};
}

QStringList purchasePaymentMethods()
{
    return {kPaymentCash, kPaymentBankUpi, kPaymentCredit};
}

QStringList settlementPaymentModes()
{
    return {kPaymentCash, kPaymentBankUpi, kPaymentCheque, kPaymentCard};
}

bool isCreditMethod(const QString &method)
{
    return method.contains(QLatin1String("Credit"), Qt::CaseInsensitive);
}
