#ifndef SALECOLUMNS_H
#define SALECOLUMNS_H

#include <QString>
#include <QStringList>

// The names that older files give the document number (sales, item lines,
// credit notes) and the payment method of a sale, in the order tried.
inline const QStringList kInvoiceNumberColumns = {QStringLiteral("invoice_no"), QStringLiteral("invoice_number"),
                                                  QStringLiteral("invoice")};
inline const QStringList kSaleMethodColumns = {QStringLiteral("payment_method"), QStringLiteral("payment_mode"),
                                               QStringLiteral("mode")};

#endif // SALECOLUMNS_H
