#include "customeraccount.h"
#include "salecolumns.h"

#include "books/documentprefixes.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "books/paymentmethods.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/searchpattern.h"

#include <QDate>
#include <QDebug>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Statements of the report. Column names come only from the probes below;
// "%n" marks where a probed name (or a constant for a missing one) goes.

// The customer's sales from the first day of the period on; the last column
// tells whether the row lies inside the period.
const char kSalesFromSql[] = R"(SELECT date, %1, %2, %3, %4, (date <= ?)
    FROM sales_ledgers WHERE customer_id = ? AND date >= ? ORDER BY date ASC%5)";

// The item lines of the customer's sales of the period, in one indexed join.
const char kItemLinesSql[] = R"(SELECT %1 FROM invoice_items_history
    WHERE %2 IN (SELECT %3 FROM sales_ledgers WHERE customer_id = ? AND date BETWEEN ? AND ?))";

const char kReceiptsFromSql[] = R"(SELECT date, amount, %1, %2, %3, %4, (date <= ?)
    FROM payment_records WHERE customer_id = ? AND date >= ?%5 ORDER BY date ASC%6)";

const char kCustomerReceiptClause[] = " AND party_type = 'Customer'";

const char kCreditNotesFromSql[] = R"(SELECT %1, %2, %3, %4, (%1 <= ?)
    FROM customer_credit_notes WHERE customer_id = ? AND %1 >= ? ORDER BY %1 ASC%5)";

const char kStoredBalanceSql[] = "SELECT COALESCE(opening_balance, 0) FROM customers WHERE id = ?";

const char kCustomerHeaderSql[] = "SELECT %1 FROM customers WHERE id = ?";

const char kCustomerChoicesSql[] = "SELECT id, name, phone, address FROM customers%1"
                                   " ORDER BY name COLLATE NOCASE ASC";

const QString kSales = QStringLiteral("sales_ledgers");
const QString kItems = QStringLiteral("invoice_items_history");
const QString kPayments = QStringLiteral("payment_records");
const QString kNotes = QStringLiteral("customer_credit_notes");
const QString kCustomers = QStringLiteral("customers");


bool hasTable(const QString &table)
{
    return tableExists(appDatabase(), table);
}

bool hasColumns(const QString &table, const QStringList &columns)
{
    if (!hasTable(table))
        return false;
    for (const QString &c : columns) {
        if (!columnExists(table, c))
            return false;
    }
    return true;
}

QString pick(const QString &table, const QStringList &candidates)
{
    return firstExistingColumn(table, candidates);
}

QString orConstant(const QString &column, const char *constant = "''")
{
    return column.isEmpty() ? QString::fromLatin1(constant) : column;
}

// A stored amount; anything that is no finite number reads 0.
double readNumber(const QVariant &value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double readPositive(const QVariant &value)
{
    const double v = readNumber(value);
    return v > 0 ? v : 0.0;
}

QString readText(const QVariant &value)
{
    return value.toString().trimmed();
}

QString plainAmount(double amount)
{
    return QString::number(amount, 'f', 2);
}

AccountCell text(const QString &t)
{
    return AccountCell{t, false};
}

AccountCell money(double amount)
{
    return AccountCell{formatCurrency(amount), true};
}

AccountCell amountText(const QString &t)
{
    return AccountCell{t, true};
}

// ----- rows as read --------------------------------------------------------

struct SaleRow
{
    QString date;
    double amount = 0; // not above 0 reads 0
    QString invoice;
    QString id;
    QString method;
    bool inPeriod = false;
};

struct ReceiptRow
{
    QString date;
    double amount = 0; // as stored
    QString id;
    QString receiptNo;
    QString mode;
    QString remarks;
    bool inPeriod = false;
};

struct NoteRow
{
    QString date;
    double amount = 0; // as stored
    QString id;
    QString invoice;
    bool inPeriod = false;
};

struct ItemLine
{
    QString product;
    QString hsn;
    double qty = 0;
    double rate = 0;
    double lineTotal = 0;
    double taxable = 0;
    double gst = 0;
    double gstRate = 0;
    QString taxType;
};

struct BookRead
{
    bool salesReadable = false;   // sales_ledgers with customer_id and date
    bool salesHaveAmount = false; // ... and total_amount
    bool salesHaveInvoice = false;
    QList<SaleRow> sales;         // from the period's first day on, in date order
    bool receiptsReadable = false;
    QList<ReceiptRow> receipts;
    bool notesReadable = false;
    QList<NoteRow> notes;
    bool itemsReadable = false;
    bool itemsHaveTaxable = false;
    bool itemsHaveGst = false;
    QHash<QString, QList<ItemLine>> items; // by invoice number, database order
};

void readSales(const AccountPeriod &p, BookRead *book)
{
    if (!hasColumns(kSales, {QStringLiteral("customer_id"), QStringLiteral("date")}))
        return;
    book->salesReadable = true;
    book->salesHaveAmount = columnExists(kSales, QStringLiteral("total_amount"));
    const QString invoice = pick(kSales, kInvoiceNumberColumns);
    const QString id = pick(kSales, {QStringLiteral("id")});
    const QString method = pick(kSales, kSaleMethodColumns);
    book->salesHaveInvoice = !invoice.isEmpty();

    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    const QString sql = QString::fromLatin1(kSalesFromSql)
                            .arg(book->salesHaveAmount ? QStringLiteral("total_amount") : QStringLiteral("0"),
                                 orConstant(invoice), orConstant(id), orConstant(method),
                                 id.isEmpty() ? QString() : QStringLiteral(", ") + id + QStringLiteral(" ASC"));
    if (!q.prepare(sql)) {
        qDebug() << "Sales query error:" << q.lastError().text();
        return;
    }
    q.addBindValue(p.to);
    q.addBindValue(p.customerId);
    q.addBindValue(p.from);
    if (!q.exec()) {
        qDebug() << "Sales query error:" << q.lastError().text();
        return;
    }
    while (q.next()) {
        SaleRow r;
        r.date = readText(q.value(0));
        r.amount = readPositive(q.value(1));
        r.invoice = readText(q.value(2));
        r.id = readText(q.value(3));
        r.method = readText(q.value(4));
        r.inPeriod = q.value(5).toInt() == 1;
        book->sales << r;
    }
}

void readItems(const AccountPeriod &p, BookRead *book)
{
    if (!book->salesHaveInvoice || !hasTable(kItems))
        return;
    const QString invoice = pick(kItems, kInvoiceNumberColumns);
    const QString product = pick(kItems, {QStringLiteral("product_name"), QStringLiteral("product"),
                                          QStringLiteral("item_name"), QStringLiteral("description")});
    if (invoice.isEmpty() || product.isEmpty())
        return;
    const QString hsn = pick(kItems, {QStringLiteral("hsn"), QStringLiteral("hsn_code")});
    const QString qty = pick(kItems, {QStringLiteral("qty"), QStringLiteral("quantity")});
    const QString rate = pick(kItems, {QStringLiteral("rate"), QStringLiteral("selling_price"),
                                       QStringLiteral("price")});
    const QString total = pick(kItems, {QStringLiteral("total_amount"), QStringLiteral("amount"),
                                        QStringLiteral("line_total"), QStringLiteral("total")});
    book->itemsHaveTaxable = columnExists(kItems, QStringLiteral("taxable_amount"));
    book->itemsHaveGst = columnExists(kItems, QStringLiteral("gst_amount"));
    const bool hasRate = columnExists(kItems, QStringLiteral("gst_rate"));
    const bool hasType = columnExists(kItems, QStringLiteral("tax_type"));
    const QString salesInvoice = pick(kSales, kInvoiceNumberColumns);

    const QStringList columns = {
        invoice, product, orConstant(hsn), orConstant(qty, "0"), orConstant(rate, "0"),
        orConstant(total, "0"),
        book->itemsHaveTaxable ? QStringLiteral("taxable_amount") : QStringLiteral("0"),
        book->itemsHaveGst ? QStringLiteral("gst_amount") : QStringLiteral("0"),
        hasRate ? QStringLiteral("gst_rate") : QStringLiteral("0"),
        hasType ? QStringLiteral("tax_type") : QStringLiteral("''"),
    };
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    const QString sql = QString::fromLatin1(kItemLinesSql)
                            .arg(columns.join(QStringLiteral(", ")), invoice, salesInvoice);
    if (!q.prepare(sql)) {
        qDebug() << "Sales item query error:" << q.lastError().text();
        return;
    }
    q.addBindValue(p.customerId);
    q.addBindValue(p.from);
    q.addBindValue(p.to);
    if (!q.exec()) {
        qDebug() << "Sales item query error:" << q.lastError().text();
        return;
    }
    book->itemsReadable = true;
    while (q.next()) {
        ItemLine line;
        line.product = readText(q.value(1));
        line.hsn = accountDisplayText(q.value(2));
        line.qty = readNumber(q.value(3));
        line.rate = readPositive(q.value(4));
        line.lineTotal = readPositive(q.value(5));
        line.taxable = readPositive(q.value(6));
        line.gst = readPositive(q.value(7));
        line.gstRate = readPositive(q.value(8));
        line.taxType = readText(q.value(9));
        if (line.taxType.isEmpty())
            line.taxType = QStringLiteral("Exclusive");
        book->items[readText(q.value(0))] << line;
    }
}

void readReceipts(const AccountPeriod &p, BookRead *book)
{
    // Receipts exist once the receipts page has added customer_id.
    if (!hasColumns(kPayments, {QStringLiteral("customer_id"), QStringLiteral("date"),
                                QStringLiteral("amount")}))
        return;
    const QString id = pick(kPayments, {QStringLiteral("id")});
    const QString receipt = pick(kPayments, {QStringLiteral("receipt_no"), QStringLiteral("receipt_number"),
                                             QStringLiteral("receipt")});
    const QString mode = pick(kPayments, {QStringLiteral("payment_mode"), QStringLiteral("mode")});
    const QString remarks = pick(kPayments, {QStringLiteral("remarks"), QStringLiteral("remark"),
                                             QStringLiteral("narration"), QStringLiteral("description")});
    const bool customerRowsOnly = columnExists(kPayments, QStringLiteral("party_type"));

    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    const QString sql = QString::fromLatin1(kReceiptsFromSql)
                            .arg(orConstant(id), orConstant(receipt), orConstant(mode), orConstant(remarks),
                                 customerRowsOnly ? QString::fromLatin1(kCustomerReceiptClause) : QString(),
                                 id.isEmpty() ? QString() : QStringLiteral(", ") + id + QStringLiteral(" ASC"));
    if (!q.prepare(sql)) {
        qDebug() << "Customer payment query error:" << q.lastError().text();
        return;
    }
    q.addBindValue(p.to);
    q.addBindValue(p.customerId);
    q.addBindValue(p.from);
    if (!q.exec()) {
        qDebug() << "Customer payment query error:" << q.lastError().text();
        return;
    }
    book->receiptsReadable = true;
    while (q.next()) {
        ReceiptRow r;
        r.date = readText(q.value(0));
        r.amount = readNumber(q.value(1));
        r.id = readText(q.value(2));
        r.receiptNo = readText(q.value(3));
        r.mode = readText(q.value(4));
        r.remarks = readText(q.value(5));
        r.inPeriod = q.value(6).toInt() == 1;
        book->receipts << r;
    }
}

void readCreditNotes(const AccountPeriod &p, BookRead *book)
{
    if (!hasColumns(kNotes, {QStringLiteral("customer_id")}))
        return;
    const QString date = pick(kNotes, {QStringLiteral("voucher_date"), QStringLiteral("date")});
    const QString amount = pick(kNotes, {QStringLiteral("total_amount"), QStringLiteral("amount")});
    if (date.isEmpty() || amount.isEmpty())
        return;
    const QString id = pick(kNotes, {QStringLiteral("id")});
    const QString invoice = pick(kNotes, kInvoiceNumberColumns);

    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    const QString sql = QString::fromLatin1(kCreditNotesFromSql)
                            .arg(date, amount, orConstant(id), orConstant(invoice),
                                 id.isEmpty() ? QString() : QStringLiteral(", ") + id + QStringLiteral(" ASC"));
    if (!q.prepare(sql)) {
        qDebug() << "Customer return query error:" << q.lastError().text();
        return;
    }
    q.addBindValue(p.to);
    q.addBindValue(p.customerId);
    q.addBindValue(p.from);
    if (!q.exec()) {
        qDebug() << "Customer return query error:" << q.lastError().text();
        return;
    }
    book->notesReadable = true;
    while (q.next()) {
        NoteRow r;
        r.date = readText(q.value(0));
        r.amount = readNumber(q.value(1));
        r.id = readText(q.value(2));
        r.invoice = readText(q.value(3));
        r.inPeriod = q.value(4).toInt() == 1;
        book->notes << r;
    }
}

// ----- identity keys -------------------------------------------------------

QString saleKey(const SaleRow &r)
{
    if (!r.invoice.isEmpty())
        return QStringLiteral("INV|") + r.invoice;
    if (!r.id.isEmpty())
        return QStringLiteral("ID|") + r.id;
    return QStringLiteral("ROW|") + r.date + QLatin1Char('|') + plainAmount(r.amount);
}

QString receiptKey(const ReceiptRow &r)
{
    if (!r.id.isEmpty())
        return QStringLiteral("PAY_ID|") + r.id;
    if (!r.receiptNo.isEmpty())
        return QStringLiteral("PAY_REC|") + r.receiptNo;
    return QStringLiteral("PAY_ROW|") + r.date + QLatin1Char('|') + plainAmount(r.amount)
           + QLatin1Char('|') + r.mode + QLatin1Char('|') + r.remarks;
}

QString noteKey(const NoteRow &r)
{
    if (!r.id.isEmpty())
        return QStringLiteral("RET_ID|") + r.id;
    return QStringLiteral("RET|") + r.invoice + QLatin1Char('|') + r.date + QLatin1Char('|')
           + plainAmount(r.amount);
}

// Credit sales (INV- and MEMO- alike, as the sale postings raised the
// balance for them) counted once per document number: those of the period,
// and the amounts of all from the period's first day on. The sales come in
// date order, so the period's come first and one pass keys each sale once.
struct CreditSales
{
    QList<SaleRow> period;
    QList<double> fromFirstDay;
};

CreditSales creditSales(const BookRead &book)
{
    CreditSales out;
    if (!book.salesHaveAmount)
        return out;
    QSet<QString> seen;
    for (const SaleRow &r : book.sales) {
        if (r.amount <= 0 || !isCreditMethod(r.method))
            continue;
        const QString key = saleKey(r);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.fromFirstDay << r.amount;
        if (r.inPeriod)
            out.period << r;
    }
    return out;
}

QList<ReceiptRow> periodReceipts(const BookRead &book)
{
    QList<ReceiptRow> out;
    QSet<QString> seen;
    for (const ReceiptRow &r : book.receipts) {
        if (!r.inPeriod || r.amount <= 0)
            continue;
        const QString key = receiptKey(r);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out << r;
    }
    return out;
}

QList<NoteRow> periodReturns(const BookRead &book)
{
    QList<NoteRow> out;
    QSet<QString> seen;
    for (const NoteRow &r : book.notes) {
        if (!r.inPeriod || r.amount <= 0)
            continue;
        const QString key = noteKey(r);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out << r;
    }
    return out;
}

double openingFrom(int customerId, const BookRead &book, const QList<double> &creditFromFirstDay)
{
    double balance = storedCustomerBalance(customerId);
    for (double amount : creditFromFirstDay)
        balance -= amount;
    for (const ReceiptRow &r : book.receipts)
        balance += r.amount;
    for (const NoteRow &r : book.notes)
        balance += r.amount;
    return balance;
}

BookRead readBook(const AccountPeriod &p, bool withItems)
{
    BookRead book;
    readSales(p, &book);
    if (withItems)
        readItems(p, &book);
    readReceipts(p, &book);
    readCreditNotes(p, &book);
    return book;
}

// ----- sections ------------------------------------------------------------

struct Settled
{
    double taxable = 0;
    double gst = 0;
    double lineTotal = 0;
};

Settled settle(const ItemLine &line, bool hasTaxable, bool hasGst)
{
    Settled s;
    if (hasTaxable && hasGst && (line.taxable > 0 || line.gst > 0)) {
        s.taxable = line.taxable;
        s.gst = line.gst;
        s.lineTotal = line.taxable + line.gst;
    } else if (line.lineTotal > 0) {
        // A line saved before the GST columns existed reads taxable and GST 0:
        // its stored total is its value, never ₹ 0.00.
        s.lineTotal = line.lineTotal;
        if (hasTaxable && !hasGst) {
            s.taxable = line.taxable;
            s.gst = std::max(0.0, line.lineTotal - line.taxable);
        } else if (hasTaxable && hasGst) {
            s.taxable = line.lineTotal;
        } else {
            s.taxable = line.lineTotal;
            s.gst = hasGst ? line.gst : 0.0;
        }
    }
    return s;
}

void buildSalesHistory(const BookRead &book, const QString &filter, CustomerAccount *out)
{
    if (!book.salesHaveAmount)
        return;
    QList<SaleLine> lines;
    QSet<QString> seen;
    for (const SaleRow &sale : book.sales) {
        if (!sale.inPeriod || sale.invoice.isEmpty() || sale.amount <= 0)
            continue;
        if (!isInvoiceNumber(sale.invoice))
            continue;
        const QString key = QStringLiteral("INV|") + sale.invoice;
        if (seen.contains(key))
            continue;
        seen.insert(key);

        SaleLine shared;
        shared.date = accountDisplayDate(sale.date);
        shared.invoice = sale.invoice;
        shared.method = accountDisplayText(sale.method);
        double shownSum = 0;
        bool shown = false;
        for (const ItemLine &line : book.items.value(sale.invoice)) {
            if (!filter.isEmpty() && !line.product.contains(filter, Qt::CaseInsensitive))
                continue;
            const Settled s = settle(line, book.itemsHaveTaxable, book.itemsHaveGst);
            SaleLine l = shared;
            l.product = line.product.isEmpty() ? QStringLiteral("-") : line.product;
            l.hsn = line.hsn;
            l.taxType = line.taxType;
            l.qty = line.qty;
            l.rate = line.rate;
            l.taxable = s.taxable;
            l.gstRate = line.gstRate;
            l.gst = s.gst;
            l.lineTotal = s.lineTotal;
            lines << l;
            shownSum += s.lineTotal;
            shown = true;
        }
        if (shown) {
            out->totalSales += filter.isEmpty() ? sale.amount : shownSum;
        } else if (filter.isEmpty()) {
            SaleLine l = shared;
            l.product = QStringLiteral("N/A");
            l.hsn = QStringLiteral("-");
            l.taxType = QStringLiteral("-");
            l.taxable = sale.amount;
            l.lineTotal = sale.amount;
            l.withoutLines = true;
            lines << l;
            out->totalSales += sale.amount;
        }
    }
    out->salesHistory = AccountRows(std::move(lines));
}

void buildPaymentHistory(const QList<ReceiptRow> &receipts, CustomerAccount *out)
{
    for (const ReceiptRow &r : receipts) {
        out->paymentHistory << AccountRow{
            text(accountDisplayDate(r.date)),
            text(r.receiptNo.isEmpty() ? QStringLiteral("-") : r.receiptNo),
            money(r.amount),
            text(accountDisplayText(r.mode)),
            text(r.remarks.isEmpty() ? QStringLiteral("-") : r.remarks),
        };
        out->totalReceived += r.amount;
    }
}

struct ProductEntry
{
    double quantity = 0;
    double amount = 0;
    QString lastSaleDate;
};

void buildProductSummary(const BookRead &book, const QString &filter, CustomerAccount *out)
{
    // Every sale of the period counts here, whatever its method or prefix.
    QHash<QString, QString> invoiceDates;
    for (const SaleRow &sale : book.sales) {
        if (sale.inPeriod && !sale.invoice.isEmpty() && !invoiceDates.contains(sale.invoice))
            invoiceDates.insert(sale.invoice, sale.date);
    }
    QMap<QString, ProductEntry> products;
    for (auto it = book.items.cbegin(); it != book.items.cend(); ++it) {
        const auto date = invoiceDates.constFind(it.key());
        if (date == invoiceDates.cend())
            continue;
        for (const ItemLine &line : it.value()) {
            if (line.product.isEmpty())
                continue;
            if (!filter.isEmpty() && !line.product.contains(filter, Qt::CaseInsensitive))
                continue;
            ProductEntry &e = products[line.product];
            e.quantity += line.qty > 0 ? line.qty : 0.0;
            e.amount += line.lineTotal;
            if (e.lastSaleDate.isEmpty() || date.value() > e.lastSaleDate)
                e.lastSaleDate = date.value();
        }
    }
    // By name first (the map's order), so products of one date keep that order.
    QList<std::pair<QString, ProductEntry>> sorted;
    sorted.reserve(products.size());
    for (auto it = products.cbegin(); it != products.cend(); ++it)
        sorted.append({it.key(), it.value()});
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.second.lastSaleDate > b.second.lastSaleDate;
    });
    for (const auto &[name, e] : sorted) {
        out->productSummary << AccountRow{
            text(name),
            text(quantityText(e.quantity)),
            money(e.amount),
            text(accountDisplayDate(e.lastSaleDate)),
        };
    }
}

struct LedgerEntry
{
    QString date;
    QString particular;
    QString reference;
    double debit = 0;
    double credit = 0;
    QString sortKey;
};

void buildLedger(const QList<SaleRow> &sales, const QList<ReceiptRow> &receipts,
                 const QList<NoteRow> &returns, double opening, CustomerAccount *out)
{
    QList<LedgerEntry> entries;
    for (const SaleRow &r : sales) {
        entries << LedgerEntry{r.date,
                               QStringLiteral("Sales Invoice %1").arg(r.invoice.isEmpty() ? QStringLiteral("-") : r.invoice),
                               r.method, r.amount, 0, r.date + QStringLiteral("|1|") + r.invoice};
    }
    for (const ReceiptRow &r : receipts) {
        entries << LedgerEntry{r.date,
                               r.receiptNo.isEmpty() ? QStringLiteral("Payment Received")
                                                     : QStringLiteral("Payment Received ") + r.receiptNo,
                               r.mode, 0, r.amount, r.date + QStringLiteral("|2|") + r.receiptNo};
    }
    for (const NoteRow &r : returns) {
        entries << LedgerEntry{r.date,
                               QStringLiteral("Sales Return %1").arg(r.invoice.isEmpty() ? QStringLiteral("-") : r.invoice),
                               QStringLiteral("-"), 0, r.amount, r.date + QStringLiteral("|3|") + r.invoice};
    }
    std::stable_sort(entries.begin(), entries.end(), [](const LedgerEntry &a, const LedgerEntry &b) {
        return a.sortKey < b.sortKey;
    });

    double balance = opening;
    for (const LedgerEntry &e : entries) {
        balance += e.debit;
        balance -= e.credit;
        out->ledger << AccountRow{
            text(accountDisplayDate(e.date)),
            text(e.particular),
            e.debit > 0 ? money(e.debit) : amountText(QStringLiteral("-")),
            e.credit > 0 ? money(e.credit) : amountText(QStringLiteral("-")),
            money(balance),
            text(accountDisplayText(e.reference)),
        };
    }
    if (out->ledger.isEmpty()) {
        out->ledger << AccountRow{
            text(QStringLiteral("-")),
            text(QStringLiteral("Opening Balance / No transactions")),
            text(QStringLiteral("-")),
            text(QStringLiteral("-")),
            money(opening),
            text(QStringLiteral("-")),
        };
    }
}

} // namespace

AccountCell AccountRows::cell(qsizetype row, int column) const
{
    if (!m_saleLines) {
        const AccountRow &cells = m_rows.at(row);
        return column >= 0 && column < cells.size() ? cells.at(column) : AccountCell{};
    }
    const SaleLine &l = m_lines.at(row);
    switch (column) {
    case 0:
        return text(l.date);
    case 1:
        return text(l.invoice);
    case 2:
        return text(l.product);
    case 3:
        return text(l.hsn);
    case 4:
        return text(l.qty > 0 ? quantityText(l.qty) : QStringLiteral("-"));
    case 5:
        return l.withoutLines ? text(QStringLiteral("-")) : money(l.rate);
    case 6:
        return money(l.taxable);
    case 7:
        return text(l.gstRate > 0 ? plainAmount(l.gstRate) + QLatin1Char('%') : QStringLiteral("-"));
    case 8:
        return money(l.gst);
    case 9:
        return money(l.lineTotal);
    case 10:
        return text(l.taxType);
    case 11:
        return text(l.method);
    default:
        return AccountCell{};
    }
}

bool AccountRows::isAmount(qsizetype row, int column) const
{
    if (!m_saleLines) {
        const AccountRow &cells = m_rows.at(row);
        return column >= 0 && column < cells.size() && cells.at(column).amount;
    }
    switch (column) {
    case 5:
        return !m_lines.at(row).withoutLines;
    case 6:
    case 8:
    case 9:
        return true;
    default:
        return false;
    }
}

AccountRow AccountRows::at(qsizetype row) const
{
    if (!m_saleLines)
        return m_rows.at(row);
    AccountRow cells;
    cells.reserve(12);
    for (int c = 0; c < 12; ++c)
        cells << cell(row, c);
    return cells;
}

QStringList salesHistoryHeaders()
{
    return {QStringLiteral("Date"),       QStringLiteral("Invoice No."), QStringLiteral("Product"),
            QStringLiteral("HSN"),        QStringLiteral("Qty"),         QStringLiteral("Rate (\u20B9)"),
            QStringLiteral("Taxable (\u20B9)"), QStringLiteral("GST Rate"), QStringLiteral("GST (\u20B9)"),
            QStringLiteral("Line Total (\u20B9)"), QStringLiteral("Tax Type"), QStringLiteral("Payment")};
}

QStringList paymentHistoryHeaders()
{
    return {QStringLiteral("Date"), QStringLiteral("Receipt No."), QStringLiteral("Amount (\u20B9)"),
            QStringLiteral("Payment Mode"), QStringLiteral("Remarks")};
}

QStringList ledgerHeaders()
{
    return {QStringLiteral("Date"),          QStringLiteral("Particular"),
            QStringLiteral("Debit (\u20B9)"), QStringLiteral("Credit (\u20B9)"),
            QStringLiteral("Balance (\u20B9)"), QStringLiteral("Mode / Receipt")};
}

QStringList productSummaryHeaders()
{
    return {QStringLiteral("Product"), QStringLiteral("Qty"), QStringLiteral("Amount (\u20B9)"),
            QStringLiteral("Last Sale")};
}

QString accountDisplayText(const QVariant &value)
{
    const QString t = value.toString().trimmed();
    return t.isEmpty() ? QStringLiteral("-") : t;
}

QString accountDisplayDate(const QVariant &value)
{
    return accountDisplayDate(value.toString());
}

QString accountDisplayDate(const QString &value)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return QStringLiteral("-");
    // The stored form first, without the format parser and with one text
    // made: ten years of lines pass through here.
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-')) {
        const QChar *c = t.constData();
        bool digits = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            digits = digits && c[i].unicode() >= '0' && c[i].unicode() <= '9';
        const auto number = [c](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i)
                n = n * 10 + (c[i].unicode() - '0');
            return n;
        };
        if (digits && QDate(number(0, 4), number(5, 2), number(8, 2)).isValid()) {
            QString shown(10, Qt::Uninitialized);
            QChar *o = shown.data();
            o[0] = c[8];
            o[1] = c[9];
            o[2] = QLatin1Char('-');
            o[3] = c[5];
            o[4] = c[6];
            o[5] = QLatin1Char('-');
            o[6] = c[0];
            o[7] = c[1];
            o[8] = c[2];
            o[9] = c[3];
            return shown;
        }
    }
    const QString head = t.left(10);
    static const char *const kFormats[] = {"yyyy-MM-dd", "dd-MM-yyyy", "dd/MM/yyyy", "yyyy/MM/dd"};
    for (const char *format : kFormats) {
        const QDate d = QDate::fromString(head, QLatin1String(format));
        if (d.isValid())
            return d.toString(QStringLiteral("dd-MM-yyyy"));
    }
    return t;
}

double storedCustomerBalance(int customerId)
{
    if (customerId < 1 || !hasColumns(kCustomers, {QStringLiteral("opening_balance")}))
        return 0.0;
    QSqlQuery q(appDatabase());
    if (!runQuery(q, QString::fromLatin1(kStoredBalanceSql), {customerId}) || !q.next())
        return 0.0;
    return readNumber(q.value(0));
}

double periodOpeningBalance(int customerId, const QString &from)
{
    if (customerId < 1)
        return 0.0;
    AccountPeriod p;
    p.customerId = customerId;
    p.from = from;
    p.to = from;
    const BookRead book = readBook(p, false);
    return openingFrom(customerId, book, creditSales(book).fromFirstDay);
}

CustomerAccount loadCustomerAccount(const AccountPeriod &period)
{
    CustomerAccount out;
    if (period.customerId < 1)
        return out;
    const BookRead book = readBook(period, true);
    const QString filter = period.productFilter.trimmed();

    buildSalesHistory(book, filter, &out);
    const QList<ReceiptRow> receipts = periodReceipts(book);
    buildPaymentHistory(receipts, &out);
    const QList<NoteRow> returns = periodReturns(book);
    for (const NoteRow &r : returns)
        out.totalReturns += r.amount;
    buildProductSummary(book, filter, &out);

    const CreditSales credit = creditSales(book);
    for (const SaleRow &r : credit.period)
        out.creditSales += r.amount;
    out.opening = openingFrom(period.customerId, book, credit.fromFirstDay);
    out.outstanding = out.opening + out.creditSales - out.totalReceived - out.totalReturns;
    buildLedger(credit.period, receipts, returns, out.opening, &out);
    return out;
}

QString outstandingColour(double outstanding)
{
    if (outstanding > 0.0001)
        return QStringLiteral("#dc2626");
    if (outstanding < -0.0001)
        return QStringLiteral("#059669");
    return QStringLiteral("#2563eb");
}

QString accountStatusLine(int customerId, const QString &fromShown, const QString &toShown,
                          const CustomerAccount &account)
{
    return QStringLiteral("Customer ID %1 \u2022 %2 to %3 \u2022 Sales %4 \u2022 Payments %5 \u2022 "
                          "Ledger %6 \u2022 Products %7")
        .arg(QString::number(customerId), fromShown, toShown,
             QString::number(account.salesHistory.size()), QString::number(account.paymentHistory.size()),
             QString::number(account.ledger.size()), QString::number(account.productSummary.size()));
}

CustomerHeader loadCustomerHeader(int customerId)
{
    CustomerHeader out;
    if (customerId < 1 || !hasTable(kCustomers))
        return out;
    QStringList columns;
    for (const char *c : {"name", "phone", "address", "gstin", "state", "customer_type"}) {
        const QString column = QString::fromLatin1(c);
        columns << (columnExists(kCustomers, column) ? column : QStringLiteral("''"));
    }
    QSqlQuery q(appDatabase());
    QString error;
    if (!runQuery(q, QString::fromLatin1(kCustomerHeaderSql).arg(columns.join(QStringLiteral(", "))),
                  {customerId}, &error)) {
        qDebug() << "Customer header error:" << error;
        return out;
    }
    if (!q.next())
        return out;
    out.found = true;
    out.name = accountDisplayText(q.value(0));
    out.info = QStringLiteral("Customer ID: %1    |    Mobile: %2    |    Address: %3    |    "
                              "GSTIN: %4    |    State: %5    |    Type: %6")
                   .arg(QString::number(customerId), accountDisplayText(q.value(1)),
                        accountDisplayText(q.value(2)), accountDisplayText(q.value(3)),
                        accountDisplayText(q.value(4)), accountDisplayText(q.value(5)));
    return out;
}

bool loadCustomerChoices(const QString &filter, QList<CustomerChoice> *choices, QString *error)
{
    choices->clear();
    if (!hasTable(kCustomers))
        return true;
    const QString typed = filter.trimmed();
    QString where;
    if (!typed.isEmpty()) {
        // The typed text matches as plain text in any searchable column.
        const QString like = QStringLiteral(" LIKE :textFilter") + likeEscapeClause();
        QStringList conditions = {QStringLiteral("CAST(id AS TEXT) LIKE :idFilter") + likeEscapeClause()};
        for (const char *c : {"name", "phone", "address", "gstin", "state", "customer_type"}) {
            const QString column = QString::fromLatin1(c);
            if (columnExists(kCustomers, column))
                conditions << column + like;
        }
        where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" OR "));
    }
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    bool ok = q.prepare(QString::fromLatin1(kCustomerChoicesSql).arg(where));
    if (ok && !typed.isEmpty()) {
        q.bindValue(QStringLiteral(":idFilter"), likeContainsPattern(typed));
        q.bindValue(QStringLiteral(":textFilter"), likeContainsPattern(typed));
    }
    ok = ok && q.exec();
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        choices->append(CustomerChoice{
            q.value(0).toInt(),
            QStringLiteral("#%1  %2  \u2022  %3  \u2022  %4")
                .arg(q.value(0).toString(), accountDisplayText(q.value(1)), accountDisplayText(q.value(2)),
                     accountDisplayText(q.value(3)))});
    }
    return true;
}
