#include "indexregistry.h"

namespace {

struct CoreIndex
{
    const char *follows; // "table(column, ...)"
    const char *sql;
};

// Lookups by document number, party and date on a book of many years.
const CoreIndex kCoreIndexes[] = {
    {"sales_ledgers(date)", "CREATE INDEX idx_sales_ledgers_date ON sales_ledgers(date)"},
    {"purchase_ledgers(date)", "CREATE INDEX idx_purchase_ledgers_date ON purchase_ledgers(date)"},
    // A year's supplier payments summed per supplier from the index alone,
    // however many years the book holds.
    {"payment_records(party_type, date, party_id, amount)",
     "CREATE INDEX idx_payment_records_type_date ON payment_records(party_type, date, party_id, amount)"},
    // One supplier's payments in passbook order, without passing over every
    // other supplier's.
    {"payment_records(party_id, party_type, date, amount)",
     "CREATE INDEX idx_payment_records_party_type_date ON payment_records(party_id, party_type, date, amount)"},
    // The cash flow cards sum by method from these alone, without the
    // ledgers' rows; the dashboard's total of all sales reads the first.
    {"sales_ledgers(payment_method, total_amount)",
     "CREATE INDEX idx_sales_ledgers_method_total ON sales_ledgers(payment_method, total_amount)"},
    {"purchase_ledgers(payment_method, total_amount)",
     "CREATE INDEX idx_purchase_ledgers_method_total ON purchase_ledgers(payment_method, total_amount)"},
    // One customer's sales in date order from the index alone: the customer
    // report and the communication centre read years of them, and sum them
    // by method (customerSalesFiguresStatement); the aging walk reads the
    // credit sales of the customers with a due from it.
    {"sales_ledgers(customer_id, date, id, invoice_no, total_amount, payment_method)",
     "CREATE INDEX idx_sales_ledgers_customer_date "
     "ON sales_ledgers(customer_id, date, id, invoice_no, total_amount, payment_method)"},
    // The communication centre's directory in name order from the index
    // alone, without sorting every customer at each show; names equal but
    // for case stay in the order of their ids, as the sort left them.
    {"customers(name, id, phone, opening_balance)",
     "CREATE INDEX idx_customers_directory ON customers(name COLLATE NOCASE, id, phone, opening_balance)"},
};

} // namespace

QList<BookIndex> coreIndexes()
{
    QList<BookIndex> indexes;
    for (const CoreIndex &index : kCoreIndexes) {
        BookIndex f;
        const QString sql = QString::fromLatin1(index.sql);
        f.name = sql.section(QLatin1Char(' '), 2, 2);
        f.follows = {QString::fromLatin1(index.follows)};
        f.sql = sql;
        indexes << f;
    }
    return indexes;
}
