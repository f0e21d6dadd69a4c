/*
 * Gives the pages their payment choices and tells whether a stored text means credit or cash, both
 * in C++ and as an SQL condition; the two forms of a test have to change together.
 */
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

bool isCashMode(const QString &mode)
{
    return mode.contains(QLatin1String("cash"), Qt::CaseInsensitive);
}

bool isCashMethod(const QString &method)
{
    // " cash " passes once trimmed, while "Petty cash" fails here and passes isCashMode, which
    // looks for the word anywhere.
    return method.trimmed().compare(kPaymentCash, Qt::CaseInsensitive) == 0;
}

QString creditTestSql(const QString &column)
{
    return column + QStringLiteral(CREDIT_TEST_SQL(""));
}

QString cashTestSql(const QString &column)
{
    return column + QStringLiteral(" LIKE '%cash%'");
}

QString cashMethodTestSql(const QString &column)
{
    return QStringLiteral("LOWER(TRIM(%1)) = 'cash'").arg(column);
}
