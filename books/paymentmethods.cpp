#include "paymentmethods.h"

QStringList salePaymentMethods()
{
    return {kPaymentCash, kPaymentCredit, kPaymentBankOnline};
}

QStringList purchasePaymentMethods()
{
    return {kPaymentCash, kPaymentBankUpi, kPaymentCredit};
}

bool isCreditMethod(const QString &method)
{
    return method.contains(QLatin1String("Credit"), Qt::CaseInsensitive);
}
