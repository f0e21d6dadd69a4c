#ifndef KEPTCUSTOMERMONTHS_H
#define KEPTCUSTOMERMONTHS_H

#include <QString>

// The customer report's kept months, as KeptFigures::ready() names them.
// customer_sale_months: per customer and month (the first seven characters
// of a date stored as text; '' for any other), the sales, those whose amount
// or date cannot be added in whole paise (odd_lines), and the credit sales
// and the INV- sales with amounts above 0, counted and summed in paise.
inline const QString kCustomerSaleMonths = QStringLiteral("customer sale months");
// customer_product_months: per customer, stored product name (an empty blob
// for a sale without lines or a line without a name) and month, the item
// lines joined to the sales and those that are rows of the sales history.
inline const QString kCustomerProductMonths = QStringLiteral("customer product months");

// One sale's part of its customer's kept month over the row named (s, NEW or
// OLD): the columns customer_id, month, odd, credit, listed and paise.
QString customerSalePartSql(const QString &row);

#endif // KEPTCUSTOMERMONTHS_H
