/*
 * Fills a new SQLite file with a made-up shop's accounts, the same ones on every run at a given
 * scale. build() opens the file as the default connection, creates the tables, then has fill()
 * insert the rows in one transaction. Products, invoice numbers and bill suppliers stay in memory
 * as they are written, so later sections can refer to them without reading back. The statements go
 * through a Writer that remembers the first failure, and build() looks at it only before the
 * commit. Random values come from one seeded generator, so adding, removing or moving a draw
 * changes the rows written after it. The scale must be set before build(), since counts and dates
 * read it as they are needed.
 */
#include "tenyearbook.h"

#include "app/startup.h"
#include "books/companyprofilestore.h"
#include "books/documentprefixes.h"
#include "books/gsthelpers.h"
#include "books/paymentmethods.h"
#include "masters/producttables.h"
#include "purchases/debitnoteposting.h"
#include "purchases/purchaseposting.h"
#include "sales/creditnoteposting.h"
#include "sales/salesposting.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <random>

namespace TenYearBook {

namespace {
// Read through scale() by both scaled() and firstDay(), so a change in the middle of a build would
// put counts and dates out of step. It has no lock.
int g_scale = 1;
} // namespace

int scale()
{
    return g_scale;
}

// A value below 1 becomes 1, which keeps the scaled counts above zero; fill() and day() divide by
// them.
void setScale(int scale)
{
    g_scale = scale < 1 ? 1 : scale;
}

namespace {

// The receipts and payments logbook and the two columns it adds to
// payment_records, as the receipts page creates them.
const char kCreateLogbook[] =
    "CREATE TABLE IF NOT EXISTS business_payments_out (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "category TEXT, party_or_head TEXT, amount REAL, payment_mode TEXT, payment_date TEXT, "
    "remarks TEXT)";
// SQLite has no "IF NOT EXISTS" for a new column, so this fails on a table that already has it,
// and the Writer then makes the whole build fail. The same holds for the next statement.
const char kAddReceiptCustomer[] = "ALTER TABLE payment_records ADD COLUMN customer_id INTEGER";
const char kAddReceiptNumber[] = "ALTER TABLE payment_records ADD COLUMN receipt_no TEXT";

const char kInsertProfile[] =
    "INSERT OR REPLACE INTO company_profile (id, company_name, owner_name, gstin, phone, address, "
    "business_type, tax_system, currency_symbol) VALUES (1, 'Bench Traders', 'R. Sharma', "
    "'21AAAAA0000A1Z5', '9437000000', 'Market Road, Cuttack', ?, 'GST', '₹')";
// The placeholders in these statements are bound by position, so a column added or moved here
// needs the same change in the value list in fill().
const char kInsertCustomer[] =
    "INSERT INTO customers (name, customer_type, phone, gstin, state, address, opening_balance) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)";
const char kInsertSupplier[] =
    "INSERT INTO suppliers (name, phone, gstin, email, opening_bal, address) VALUES (?, ?, ?, ?, ?, ?)";
const char kInsertGstProduct[] =
    "INSERT INTO product_master (product_code, product_name, brand, category, uom, hsn_code, gst_rate, "
    "tax_type, purchase_price, sale_price, mrp, opening_stock, min_stock_alert, status, business_type) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Active', ?)";
const char kInsertNonGstProduct[] =
    "INSERT INTO product_master_nongst (product_code, product_name, category, brand, uom, purchase_price, "
    "sale_price, mrp, opening_stock, min_stock_alert, status, business_type) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Active', ?)";
const char kInsertSale[] =
    "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
    "VALUES (?, ?, ?, ?, ?)";
const char kInsertSaleLine[] =
    "INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, total_amount, "
    "taxable_amount, gst_amount, gst_rate, tax_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// A memo line names no tax columns, so they take whatever default the table gives them.
const char kInsertMemoLine[] =
    "INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, total_amount) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)";
const char kInsertBill[] =
    "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, date, "
    "payment_method) VALUES (?, ?, ?, ?, 0, ?, ?)";
const char kInsertBillLine[] =
    "INSERT INTO purchase_items_history (invoice_no, product_id, product_name, hsn, qty, rate, total_amount, "
    "taxable_amount, gst_amount, gst_rate, tax_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char kInsertDebitNote[] =
    "INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, taxable_amount, gst_rate, "
    "gst_amount, total_amount, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
const char kInsertCreditNote[] =
    "INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, gst_amount, "
    "total_amount, remarks) VALUES (?, ?, ?, ?, ?, ?, ?)";
const char kInsertReceipt[] =
    "INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode, remarks) "
    "VALUES (?, ?, ?, 'Customer', ?, ?, 'Received from Customer')";
const char kInsertSupplierPayment[] =
    "INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
    "VALUES (?, ?, 'Supplier', ?, ?, 'Paid to Supplier')";
const char kInsertLogbook[] =
    "INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, payment_date, remarks) "
    "VALUES (?, ?, ?, ?, ?, 'Financial Transaction')";

// Runs parallel to kStateCodes: one index picks both the state and the first two digits of the tax
// number. Index 0 is the shop's home state.
const char *const kStates[] = {"Odisha", "West Bengal", "Jharkhand", "Bihar", "Maharashtra"};
const char *const kStateCodes[] = {"21", "19", "20", "10", "27"};
const char *const kCategories[] = {"Rice & Grains", "Pulses", "Edible Oil", "Spices", "Snacks",
                                   "Beverages", "Personal Care", "Detergents", "Dairy", "Bakery"};
const char *const kUnits[] = {"PCS", "KG", "LTR", "BOX", "PKT"};
// The zero rate must stay first, because debit notes skip it by drawing from index 1 upwards.
const double kGstRates[] = {0, 5, 12, 18, 28};
const char *const kPayModes[] = {"Cash", "Bank / UPI", "Cheque", "Card"};
const char *const kExpenseHeads[] = {"Office Rent", "Electricity Bill", "Internet & Telecom",
                                     "Office Tea & Refreshment", "Stationery & Logistics",
                                     "Miscellaneous Expenses"};

// Rounds to two decimals, halves away from zero: 12.346 gives 12.35. Amounts are rounded at each
// step, so stored parts add up as they would on paper.
double paise(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// What sales and bill lines need from a product row, kept so that they carry the name, rate and
// tax type that product_master holds.
struct Product
{
    QString name;
    QString category;
    QString hsn;
    double rate = 0;
    double gstRate = 0;
    QString taxType;
};

// Lets fill() run without testing each statement. A failure doesn't stop later statements; it only
// settles that build() will roll back.
class Writer
{
public:
    explicit Writer(QSqlDatabase db) : m_db(db) {}

    bool ok() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

    // One prepared statement run with its values; the first failure is kept.
    void exec(QSqlQuery &q, std::initializer_list<QVariant> values)
    {
        // Positions count from 0 in the order of the list, and the same prepared query is bound
        // afresh for each row.
        int i = 0;
        for (const QVariant &v : values)
            q.bindValue(i++, v);
        // The statement stands first in the condition so that it runs even after an earlier
        // failure; only the recording is skipped.
        if (!q.exec() && m_failure.isEmpty())
            m_failure = q.lastQuery() + QStringLiteral(": ") + q.lastError().text();
    }
    // Hands the query back even when preparing failed. Running it then fails too, but the message
    // kept is this one, with the SQL text in it. SQLite checks table and column names here, so the
    // tables must exist first.
    QSqlQuery prepare(const char *sql)
    {
        QSqlQuery q(m_db);
        if (!q.prepare(QString::fromUtf8(sql)) && m_failure.isEmpty())
            m_failure = QString::fromUtf8(sql) + QStringLiteral(": ") + q.lastError().text();
        return q;
    }
    void fail(const QString &text)
    {
        if (m_failure.isEmpty())
            m_failure = text;
    }
    void run(const char *sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(QString::fromUtf8(sql)) && m_failure.isEmpty())
            m_failure = QString::fromUtf8(sql) + QStringLiteral(": ") + q.lastError().text();
    }

private:
    QSqlDatabase m_db;
    // Empty means that nothing has failed: ok() looks at nothing else.
    QString m_failure;
};

// Spreads `count` documents evenly over the book's days, in order. At scale 1 the span is 3651
// days, so day(50000, 100000) adds 1825 days to 2016-04-01 and gives 2021-03-31. The division
// rounds down, so the last index falls just short of lastDay(). `count` must not be zero. The
// 64-bit product leaves room for larger scales, and the text form sorts in date order.
QString day(int index, int count)
{
    const qint64 span = firstDay().daysTo(lastDay());
    return firstDay().addDays(qint64(index) * span / count).toString(QStringLiteral("yyyy-MM-dd"));
}

// The table helpers come before the ALTER statements, which need payment_records to exist. Some
// helpers take no connection, and build() has opened the default one by then.
void createTables(QSqlDatabase db, Writer &w)
{
    createCoreTables(db);
    ensureCompanyProfileTable();
    QSqlQuery profile = w.prepare(kInsertProfile);
    w.exec(profile, {businessType()});
    ensureGstProductTable();
    ensureNonGstProductTable();
    QString error;
    if (!ensureInvoiceItemsTable(&error))
        w.fail(error);
    ensurePurchaseTables();
    ensureDebitNoteTable();
    ensureCreditNoteTable();
    w.run(kCreateLogbook);
    w.run(kAddReceiptCustomer);
    w.run(kAddReceiptNumber);
}

// Sections run in a fixed order: products before the sales and bills that draw on them, and those
// before the notes raised against them.
void fill(Writer &w, std::mt19937 &rng)
{
    // Gives 0 to n - 1; n must be above zero. The standard fixes the output of mt19937 but not
    // that of uniform_int_distribution, so the plain remainder keeps the book the same with every
    // standard library.
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // The book's counts at the bench's scale.
    const int kCustomers = scaled(TenYearBook::kCustomers);
    // These locals hide the header's constants of the same names. The qualifier is needed: without
    // it the right-hand side would read the local itself before it has a value.
    const int kSuppliers = scaled(TenYearBook::kSuppliers);
    const int kGstProducts = scaled(TenYearBook::kGstProducts);
    const int kNonGstProducts = scaled(TenYearBook::kNonGstProducts);
    const int kSales = scaled(TenYearBook::kSales);
    const int kBills = scaled(TenYearBook::kBills);
    const int kDebitNotes = scaled(TenYearBook::kDebitNotes);
    const int kCreditNotes = scaled(TenYearBook::kCreditNotes);
    const int kReceipts = scaled(TenYearBook::kReceipts);
    const int kSupplierPayments = scaled(TenYearBook::kSupplierPayments);
    const int kExpenses = scaled(TenYearBook::kExpenses);

    QSqlQuery customer = w.prepare(kInsertCustomer);
    for (int c = 1; c <= kCustomers; ++c) {
        // Every seventh customer lives outside the home state, at index 1 to 4. Only those
        // customers use up a draw here.
        const int state = c % 7 == 0 ? 1 + pick(4) : 0;
        // Every fourth customer is a business with a tax number built from state code and customer
        // number: customer 4 gets 21CCCCC0004C1Z5.
        const bool b2b = c % 4 == 0;
        w.exec(customer, {QStringLiteral("Customer %1").arg(c, 4, 10, QLatin1Char('0')),
                          b2b ? QStringLiteral("B2B") : QStringLiteral("B2C"),
                          QStringLiteral("9%1").arg(437000000 + c),
                          b2b ? QStringLiteral("%1CCCCC%2C1Z5").arg(QLatin1String(kStateCodes[state])).arg(c, 4, 10, QLatin1Char('0'))
                              : QString(),
                          QLatin1String(kStates[state]), QStringLiteral("Lane %1, Ward %2").arg(c % 90).arg(c % 30),
                          paise(c % 3 == 0 ? pick(5000000) / 100.0 : 0.0)});
    }

    QSqlQuery supplier = w.prepare(kInsertSupplier);
    for (int s = 1; s <= kSuppliers; ++s) {
        // Every third supplier is in the state at index 4, the others in the home state.
        const int state = s % 3 == 0 ? 4 : 0;
        w.exec(supplier, {QStringLiteral("Supplier %1 Distributors").arg(s, 3, 10, QLatin1Char('0')),
                          QStringLiteral("9%1").arg(861000000 + s),
                          QStringLiteral("%1BBBBB%2B1Z5").arg(QLatin1String(kStateCodes[state])).arg(s, 4, 10, QLatin1Char('0')),
                          QStringLiteral("supplier%1@example.in").arg(s), paise(pick(20000000) / 100.0),
                          QStringLiteral("Godown %1, %2").arg(s).arg(QLatin1String(kStates[state]))});
    }

    // A product's place here plus one is what bill lines store as product_id, which relies on the
    // table numbering its rows from 1 in the order of insertion.
    std::vector<Product> products(kGstProducts);
    QSqlQuery gst = w.prepare(kInsertGstProduct);
    for (int i = 0; i < kGstProducts; ++i) {
        Product &p = products[size_t(i)];
        p.category = QLatin1String(kCategories[i % 10]);
        // Takes the category's first word, so the first product is "Rice Item 00001". The running
        // number keeps names distinct.
        p.name = QStringLiteral("%1 Item %2").arg(p.category.section(' ', 0, 0)).arg(i + 1, 5, 10, QLatin1Char('0'));
        p.hsn = QString::number(1000 + (i % 10) * 437);
        p.rate = paise(5.0 + pick(200000) / 100.0);
        // Category goes by i % 10 and rate by i % 5, so a category has one rate throughout:
        // "Spices", at index 3, is at 18. The tax type goes by i % 6 and so varies within a
        // category.
        p.gstRate = kGstRates[i % 5];
        p.taxType = i % 6 == 0 ? QStringLiteral("Inclusive") : QStringLiteral("Exclusive");
        // The purchase price is 80% of the sale price and the MRP 110%. Opening stock runs from
        // -10 to 189, so some products start below zero. Every tenth product belongs to another
        // business type than the shop's own.
        w.exec(gst, {QStringLiteral("ITM-%1").arg(1001 + i), p.name, QStringLiteral("Brand %1").arg(i % 60), p.category,
                     QLatin1String(kUnits[i % 5]), p.hsn, p.gstRate, p.taxType, paise(p.rate * 0.8), p.rate,
                     paise(p.rate * 1.1), double(pick(200) - 10), 5.0,
                     i % 10 == 9 ? QStringLiteral("Hardware & Electrical") : businessType()});
    }
    QSqlQuery nonGst = w.prepare(kInsertNonGstProduct);
    // Codes start at ITM-1001 here as well, so a code tells products apart only within its own
    // table.
    for (int i = 0; i < kNonGstProducts; ++i) {
        const double rate = paise(5.0 + pick(50000) / 100.0);
        w.exec(nonGst, {QStringLiteral("ITM-%1").arg(1001 + i),
                        QStringLiteral("Loose Item %1").arg(i + 1, 4, 10, QLatin1Char('0')),
                        QLatin1String(kCategories[i % 10]), QStringLiteral("Local"), QLatin1String(kUnits[i % 5]),
                        paise(rate * 0.8), rate, paise(rate * 1.1), double(pick(100)), 5.0, businessType()});
    }

    // Sales: GST invoices and, every fifth, a memo; one sequence for both.
    std::vector<QString> invoiceNumbers;
    // Runs parallel to invoiceNumbers. Memos enter neither list, so credit notes are raised only
    // against GST invoices and carry the customer of the invoice.
    std::vector<int> invoiceCustomers;
    QSqlQuery sale = w.prepare(kInsertSale);
    QSqlQuery saleLine = w.prepare(kInsertSaleLine);
    QSqlQuery memoLine = w.prepare(kInsertMemoLine);
    const QString methods[] = {kPaymentCash, kPaymentCredit, kPaymentBankOnline};
    for (int i = 1; i <= kSales; ++i) {
        const QString date = day(i - 1, kSales);
        const bool memo = i % 5 == 0;
        // The year comes from the sale's own date, while the sequence number runs on through the
        // whole book and does not restart with a year.
        const QString number = formatSalesDocumentNumber(memo ? kMemoPrefix : kInvoicePrefix,
                                                         date.left(4).toInt(), i);
        const int customerId = 1 + pick(kCustomers);
        const Product &p = products[size_t(pick(kGstProducts))];
        const int qty = 1 + pick(10);
        const double gross = paise(qty * p.rate);
        double total = gross;
        if (memo) {
            w.exec(memoLine, {number, p.name, p.category, p.hsn, qty, p.rate, gross});
        } else {
            double taxable = gross;
            double tax = 0;
            // An inclusive price already holds the tax: a gross of 118.00 at 18% splits into
            // 100.00 and 18.00, and the total stays 118.00. Taking the tax as the remainder makes
            // the two parts add up to the gross.
            if (p.taxType == QLatin1String("Inclusive")) {
                taxable = paise(gross / (1.0 + p.gstRate / 100.0));
                tax = paise(gross - taxable);
            } else {
                // An exclusive price has the tax added: a gross of 100.00 at 18% gives a total of
                // 118.00.
                tax = paise(gross * p.gstRate / 100.0);
                total = paise(gross + tax);
            }
            w.exec(saleLine, {number, p.name, p.category, p.hsn, qty, p.rate, total, taxable, tax, p.gstRate,
                              p.taxType});
            invoiceNumbers.push_back(number);
            invoiceCustomers.push_back(customerId);
        }
        w.exec(sale, {number, customerId, total, date, methods[pick(3)]});
    }

    // Purchases: five lines a voucher.
    QSqlQuery bill = w.prepare(kInsertBill);
    QSqlQuery billLine = w.prepare(kInsertBillLine);
    const QString buyMethods[] = {kPaymentCash, kPaymentBankUpi, kPaymentCredit};
    // Indexed by voucher number, which starts at 1, so slot 0 stays unused. Debit notes look up
    // the supplier here.
    std::vector<int> billSuppliers(kBills + 1);
    for (int b = 1; b <= kBills; ++b) {
        // Three digits are the least, not the most: M001, then M1000. Debit notes build the same
        // text again, so the two patterns must stay alike.
        const QString number = QStringLiteral("M%1").arg(b, 3, 10, QLatin1Char('0'));
        double total = 0;
        for (int l = 0; l < kLinesPerBill; ++l) {
            const int productIndex = pick(kGstProducts);
            const Product &p = products[size_t(productIndex)];
            const int qty = 5 + pick(50);
            // The same 80% as the purchase price stored with the product.
            const double rate = paise(p.rate * 0.8);
            const double lineTotal = paise(qty * rate);
            const LineTax tax = lineTax(lineTotal, p.gstRate, p.taxType);
            w.exec(billLine, {number, productIndex + 1, p.name, p.hsn, qty, rate, lineTotal, tax.taxable, tax.gst,
                              p.gstRate, p.taxType});
            // The voucher's total adds up the taxable and tax parts from lineTax(), not the line
            // totals stored above.
            total += tax.taxable + tax.gst;
        }
        total = paise(total);
        const QString method = buyMethods[pick(3)];
        billSuppliers[size_t(b)] = 1 + pick(kSuppliers);
        // A credit voucher is stored with nothing paid, one of another method as paid in full.
        w.exec(bill, {number, billSuppliers[size_t(b)], total, isCreditMethod(method) ? 0.0 : total,
                      day(b - 1, kBills), method});
    }

    QSqlQuery debit = w.prepare(kInsertDebitNote);
    for (int d = 0; d < kDebitNotes; ++d) {
        // Cuts the vouchers into equal runs and picks one from each, so no voucher gets two notes.
        // With 20000 bills and 1000 notes a run is 20: the first note falls on 1 to 20, the last
        // on 19981 to 20000. There must be at least as many bills as notes, or pick() would divide
        // by zero.
        const int b = 1 + d * (kBills / kDebitNotes) + pick(kBills / kDebitNotes);
        const double taxable = paise(100.0 + pick(500000) / 100.0);
        const double rate = kGstRates[1 + pick(4)];
        const double tax = paise(taxable * rate / 100.0);
        w.exec(debit, {billSuppliers[size_t(b)], QStringLiteral("M%1").arg(b, 3, 10, QLatin1Char('0')),
                       day(b - 1, kBills), taxable, rate, tax, paise(taxable + tax),
                       QStringLiteral("Damaged goods returned")});
    }

    QSqlQuery credit = w.prepare(kInsertCreditNote);
    const int invoices = int(invoiceNumbers.size());
    for (int c = 0; c < kCreditNotes; ++c) {
        // The same cutting into runs, over positions from 0: 80000 invoices and 2000 notes give
        // runs of 40.
        const int i = c * (invoices / kCreditNotes) + pick(invoices / kCreditNotes);
        const double taxable = paise(20.0 + pick(100000) / 100.0);
        const double tax = paise(taxable * 0.18);
        // Turns a position among the invoices back into one among the sales, where every fifth is
        // a memo, so the note bears its invoice's date. Position 3 gives 3, and position 4 gives
        // 5, stepping over the memo at 4. The factor has to follow the memo rule in the sales
        // loop.
        w.exec(credit, {invoiceCustomers[size_t(i)], invoiceNumbers[size_t(i)],
                        day(i * 5 / 4, kSales), taxable, tax, paise(taxable + tax),
                        QStringLiteral("Sales return")});
    }

    // Receipts, supplier payments and office expenses in date order; each
    // leaves its logbook row.
    QSqlQuery receipt = w.prepare(kInsertReceipt);
    QSqlQuery payment = w.prepare(kInsertSupplierPayment);
    QSqlQuery logbook = w.prepare(kInsertLogbook);
    const int total = kReceipts + kSupplierPayments + kExpenses;
    int receipts = 0;
    for (int t = 0; t < total; ++t) {
        const QString date = day(t, total);
        // The split yields the intended counts only while they stand at 7 to 5 to 2 and the total
        // divides by 14: 28000 rows make 2000 rounds, so 14000 receipts, 10000 payments and 4000
        // expenses.
        const int kind = t % 14; // 7 receipts, 5 payments, 2 expenses in every 14
        const QString mode = QLatin1String(kPayModes[pick(4)]);
        // Drawn before the kind is looked at, from 100.00 to 50099.99. Expenses use a tenth of it.
        const double amount = paise(100.0 + pick(5000000) / 100.0);
        if (kind < 7) {
            const int c = 1 + pick(kCustomers);
            // Receipts have a count of their own, so their numbers run without gaps past the
            // payments and expenses between them.
            ++receipts;
            w.exec(receipt, {date, c, kReceiptPrefix + QStringLiteral("%1").arg(receipts, 4, 10, QLatin1Char('0')),
                             amount, mode});
            // The logbook holds the party as text, not as an id, so this pattern must match the
            // name given to the customer above. The supplier's row below follows the same rule.
            w.exec(logbook, {QStringLiteral("Receipt from Customer (Inward)"),
                             QStringLiteral("Customer %1").arg(c, 4, 10, QLatin1Char('0')), amount, mode, date});
        } else if (kind < 12) {
            const int s = 1 + pick(kSuppliers);
            w.exec(payment, {date, s, amount, mode});
            w.exec(logbook, {QStringLiteral("Payment to Supplier (Outward)"),
                             QStringLiteral("Supplier %1 Distributors").arg(s, 3, 10, QLatin1Char('0')), amount,
                             mode, date});
        } else {
            w.exec(logbook, {QStringLiteral("Office Expense (Outward)"), QLatin1String(kExpenseHeads[pick(6)]),
                             paise(amount / 10.0), mode, date});
        }
    }
}

} // namespace

// `failure` must point to a string: it is written without a test, and only when the result is
// false.
bool build(const QString &path, QString *failure)
{
    QFile::remove(path);
    bool ok = false;
    {
        QString openFailure;
        if (!openDefaultDatabase(path, &openFailure)) {
            *failure = openFailure;
        } else {
            QSqlDatabase db = QSqlDatabase::database();
            Writer w(db);
            // Both settings must come before the transaction, as SQLite won't change them inside
            // one. They trade safety in a crash for speed, which costs no more than building the
            // file again.
            w.run("PRAGMA synchronous = OFF");
            w.run("PRAGMA journal_mode = MEMORY");
            createTables(db, w);
            std::mt19937 rng(20160401u);
            // One transaction around the rows; otherwise each insert would be a commit of its own.
            db.transaction();
            fill(w, rng);
            // Commits only if no statement failed, those of createTables() included.
            ok = w.ok() && db.commit();
            if (!ok) {
                db.rollback();
                *failure = w.ok() ? db.lastError().text() : w.failure();
            } else {
                // Has to wait for the commit, since the journal mode can't change while a
                // transaction is open.
                w.run("PRAGMA journal_mode = DELETE");
            }
            db.close();
        }
    }
    // Runs after the block above so that `db` and the Writer's copy are gone; Qt warns of a
    // connection still in use otherwise. It is reached after a failed open too.
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return ok;
}

} // namespace TenYearBook
