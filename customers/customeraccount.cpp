#include "customeraccount.h"
#include "salecolumns.h"

#include "books/documentprefixes.h"
#include "books/keptcustomermonths.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "books/paymentmethods.h"
#include "core/keptfigures.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/searchpattern.h"
#include "core/transaction.h"

#include <QDate>
#include <QDebug>
#include <QHash>
#include <QRegularExpression>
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
    return storedNumber(value);
}

// The statement with each NUM(column) made the column's value as
// readNumber reads it, so a sum or test in SQL takes a number stored as
// text as the rows read one by one take it.
QString withNumbers(QString sql)
{
    static const QRegularExpression number(QStringLiteral("NUM\\(([A-Za-z_.%0-9]+)\\)"));
    for (;;) {
        const QRegularExpressionMatch m = number.match(sql);
        if (!m.hasMatch())
            return sql;
        sql.replace(m.capturedStart(), m.capturedLength(), storedNumberSql(m.captured(1)));
    }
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

// An item line as the item statements read it: number, product, HSN,
// quantity, rate, line total, taxable value, GST, GST rate, tax type.
ItemLine itemLineFrom(const QSqlQuery &q)
{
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
    return line;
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
    while (q.next())
        book->items[readText(q.value(0))] << itemLineFrom(q);
}

// A receipt as the receipt statements read it: date, amount, id, receipt
// number, mode, remarks.
ReceiptRow receiptRowFrom(const QSqlQuery &q)
{
    ReceiptRow r;
    r.date = readText(q.value(0));
    r.amount = readNumber(q.value(1));
    r.id = readText(q.value(2));
    r.receiptNo = readText(q.value(3));
    r.mode = readText(q.value(4));
    r.remarks = readText(q.value(5));
    return r;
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
        ReceiptRow r = receiptRowFrom(q);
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

// The stored balance with each credit sale taken off in turn and each
// receipt added back in turn, then the credit notes' sum added back: the
// one order every reading of the opening follows, so they agree to the bit.
double openingFrom(int customerId, const BookRead &book, const QList<double> &creditFromFirstDay)
{
    double balance = storedCustomerBalance(customerId);
    for (double amount : creditFromFirstDay)
        balance -= amount;
    for (const ReceiptRow &r : book.receipts)
        balance += r.amount;
    double notes = 0;
    for (const NoteRow &r : book.notes)
        notes += r.amount;
    return balance + notes;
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

// What every line of one invoice shows of the sale.
SaleLine invoiceLine(const SaleRow &sale)
{
    SaleLine shared;
    shared.date = accountDisplayDate(sale.date);
    shared.invoice = sale.invoice;
    shared.method = accountDisplayText(sale.method);
    return shared;
}

SaleLine itemSaleLine(const SaleLine &shared, const ItemLine &line, bool hasTaxable, bool hasGst)
{
    const Settled s = settle(line, hasTaxable, hasGst);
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
    return l;
}

// The invoice's own row when none of its lines is shown.
SaleLine invoiceWithoutLines(const SaleLine &shared, double amount)
{
    SaleLine l = shared;
    l.product = QStringLiteral("N/A");
    l.hsn = QStringLiteral("-");
    l.taxType = QStringLiteral("-");
    l.taxable = amount;
    l.lineTotal = amount;
    l.withoutLines = true;
    return l;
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

        const SaleLine shared = invoiceLine(sale);
        double shownSum = 0;
        bool shown = false;
        for (const ItemLine &line : book.items.value(sale.invoice)) {
            if (!filter.isEmpty() && !line.product.contains(filter, Qt::CaseInsensitive))
                continue;
            const SaleLine l = itemSaleLine(shared, line, book.itemsHaveTaxable, book.itemsHaveGst);
            lines << l;
            shownSum += l.lineTotal;
            shown = true;
        }
        if (shown) {
            out->totalSales += filter.isEmpty() ? sale.amount : shownSum;
        } else if (filter.isEmpty()) {
            lines << invoiceWithoutLines(shared, sale.amount);
            out->totalSales += sale.amount;
        }
    }
    out->salesHistory = AccountRows(std::move(lines));
}

AccountRow receiptCells(const ReceiptRow &r)
{
    return AccountRow{
        text(accountDisplayDate(r.date)),
        text(r.receiptNo.isEmpty() ? QStringLiteral("-") : r.receiptNo),
        money(r.amount),
        text(accountDisplayText(r.mode)),
        text(r.remarks.isEmpty() ? QStringLiteral("-") : r.remarks),
    };
}

void buildPaymentHistory(const QList<ReceiptRow> &receipts, CustomerAccount *out)
{
    for (const ReceiptRow &r : receipts) {
        out->paymentHistory << receiptCells(r);
        out->totalReceived += r.amount;
    }
}

// The products newest sale first; by name within one date (no two share a
// name).
QList<ProductLine> productsInOrder(QList<ProductLine> products)
{
    std::sort(products.begin(), products.end(), [](const ProductLine &a, const ProductLine &b) {
        return a.lastSaleDate != b.lastSaleDate ? a.lastSaleDate > b.lastSaleDate : a.name < b.name;
    });
    return products;
}

void buildProductSummary(const BookRead &book, const QString &filter, CustomerAccount *out)
{
    // Every sale of the period counts here, whatever its method or prefix.
    QHash<QString, QString> invoiceDates;
    for (const SaleRow &sale : book.sales) {
        if (sale.inPeriod && !sale.invoice.isEmpty() && !invoiceDates.contains(sale.invoice))
            invoiceDates.insert(sale.invoice, sale.date);
    }
    QMap<QString, ProductLine> products;
    for (auto it = book.items.cbegin(); it != book.items.cend(); ++it) {
        const auto date = invoiceDates.constFind(it.key());
        if (date == invoiceDates.cend())
            continue;
        for (const ItemLine &line : it.value()) {
            if (line.product.isEmpty())
                continue;
            if (!filter.isEmpty() && !line.product.contains(filter, Qt::CaseInsensitive))
                continue;
            ProductLine &e = products[line.product];
            e.name = line.product;
            e.quantity += line.qty > 0 ? line.qty : 0.0;
            e.amount += line.lineTotal;
            if (e.lastSaleDate.isEmpty() || date.value() > e.lastSaleDate)
                e.lastSaleDate = date.value();
        }
    }
    const AccountRows rows(productsInOrder(products.values()));
    for (qsizetype r = 0; r < rows.size(); ++r)
        out->productSummary << rows.at(r);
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

// The kinds of ledger line, in their same-day order: 1 a credit sale, 2 a
// receipt, 3 a sales return.
QString ledgerParticular(int kind, const QString &number)
{
    const QString shown = number.isEmpty() ? QStringLiteral("-") : number;
    switch (kind) {
    case 1:
        return QStringLiteral("Sales Invoice %1").arg(shown);
    case 2:
        return number.isEmpty() ? QStringLiteral("Payment Received") : QStringLiteral("Payment Received ") + number;
    default:
        return QStringLiteral("Sales Return %1").arg(shown);
    }
}

AccountRow ledgerCells(const QString &date, const QString &particular, double debit, double credit,
                       double balance, const QString &reference)
{
    return AccountRow{
        text(accountDisplayDate(date)),
        text(particular),
        debit > 0 ? money(debit) : amountText(QStringLiteral("-")),
        credit > 0 ? money(credit) : amountText(QStringLiteral("-")),
        money(roundToPaise(balance)),
        text(accountDisplayText(reference)),
    };
}

// The one line of a ledger without movements.
AccountRow openingLedgerCells(double opening)
{
    return AccountRow{
        text(QStringLiteral("-")),
        text(QStringLiteral("Opening Balance / No transactions")),
        text(QStringLiteral("-")),
        text(QStringLiteral("-")),
        money(roundToPaise(opening)),
        text(QStringLiteral("-")),
    };
}

void buildLedger(const QList<SaleRow> &sales, const QList<ReceiptRow> &receipts,
                 const QList<NoteRow> &returns, double opening, CustomerAccount *out)
{
    QList<LedgerEntry> entries;
    for (const SaleRow &r : sales) {
        entries << LedgerEntry{r.date, ledgerParticular(1, r.invoice), r.method, r.amount, 0,
                               r.date + QStringLiteral("|1|") + r.invoice};
    }
    for (const ReceiptRow &r : receipts) {
        entries << LedgerEntry{r.date, ledgerParticular(2, r.receiptNo), r.mode, 0, r.amount,
                               r.date + QStringLiteral("|2|") + r.receiptNo};
    }
    for (const NoteRow &r : returns) {
        entries << LedgerEntry{r.date, ledgerParticular(3, r.invoice), QStringLiteral("-"), 0, r.amount,
                               r.date + QStringLiteral("|3|") + r.invoice};
    }
    std::stable_sort(entries.begin(), entries.end(), [](const LedgerEntry &a, const LedgerEntry &b) {
        return a.sortKey < b.sortKey;
    });

    double balance = opening;
    for (const LedgerEntry &e : entries) {
        balance += e.debit;
        balance -= e.credit;
        out->ledger << ledgerCells(e.date, e.particular, e.debit, e.credit, balance, e.reference);
    }
    if (out->ledger.isEmpty())
        out->ledger << openingLedgerCells(opening);
}

} // namespace

qsizetype AccountRows::size() const
{
    switch (m_kind) {
    case Kind::SaleLines:
        return m_lines.size();
    case Kind::Products:
        return m_products.size();
    case Kind::Cells:
        break;
    }
    return m_rows.size();
}

AccountCell AccountRows::cell(qsizetype row, int column) const
{
    if (m_kind == Kind::Products) {
        const ProductLine &p = m_products.at(row);
        switch (column) {
        case 0:
            return text(p.name);
        case 1:
            return text(quantityText(p.quantity));
        case 2:
            return money(p.amount);
        case 3:
            return text(accountDisplayDate(p.lastSaleDate));
        default:
            return AccountCell{};
        }
    }
    if (m_kind == Kind::Cells) {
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
    if (m_kind == Kind::Products)
        return column == 2;
    if (m_kind == Kind::Cells) {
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
    if (m_kind == Kind::Cells)
        return m_rows.at(row);
    const int columns = m_kind == Kind::Products ? 4 : 12;
    AccountRow cells;
    cells.reserve(columns);
    for (int c = 0; c < columns; ++c)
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
    return accountStatusLine(customerId, fromShown, toShown, account.salesHistory.size(),
                             account.paymentHistory.size(), account.ledger.size(), account.productSummary.size());
}

QString accountStatusLine(int customerId, const QString &fromShown, const QString &toShown, qsizetype salesRows,
                          qsizetype paymentRows, qsizetype ledgerRows, qsizetype productRows)
{
    return QStringLiteral("Customer ID %1 \u2022 %2 to %3 \u2022 Sales %4 \u2022 Payments %5 \u2022 "
                          "Ledger %6 \u2022 Products %7")
        .arg(QString::number(customerId), fromShown, toShown, QString::number(salesRows),
             QString::number(paymentRows), QString::number(ledgerRows), QString::number(productRows));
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

namespace {

// A picker entry's text from a row of id, name, phone and address.
QString customerChoiceText(const QSqlQuery &q)
{
    return QStringLiteral("#%1  %2  \u2022  %3  \u2022  %4")
        .arg(q.value(0).toString(), accountDisplayText(q.value(1)), accountDisplayText(q.value(2)),
             accountDisplayText(q.value(3)));
}

} // namespace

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
    while (q.next())
        choices->append(CustomerChoice{q.value(0).toInt(), customerChoiceText(q)});
    return true;
}

namespace {

class CustomerChoicesSource : public ComboListSource
{
public:
    static QString pageSql()
    {
        return QString::fromLatin1(kCustomerChoicesSql).arg(QString()) + QStringLiteral(" LIMIT :limit OFFSET :first");
    }

    bool count(int *entries, QString *error) override
    {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!runQuery(q, QStringLiteral("SELECT COUNT(*) FROM customers"), {}, error) || !q.next())
            return false;
        *entries = q.value(0).toInt();
        return true;
    }

    bool read(int first, int limit, const QVariant &, QList<ComboEntry> *out, QString *error) override
    {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!runNamedQuery(q, pageSql(), {{QStringLiteral(":limit"), limit}, {QStringLiteral(":first"), first}},
                           error))
            return false;
        while (q.next())
            out->append(ComboEntry{customerChoiceText(q), q.value(0).toInt(), QVariant(), QVariant()});
        return true;
    }
};

} // namespace

std::unique_ptr<ComboListSource> customerChoicesSource()
{
    if (!hasTable(kCustomers) || !pagedInWholeOrder(QString::fromLatin1(kCustomerChoicesSql).arg(QString()),
                                                    CustomerChoicesSource::pageSql()))
        return nullptr;
    return std::make_unique<CustomerChoicesSource>();
}

// ----- the report's pages ----------------------------------------------------

namespace {

// Statements of the paged report. Column names come only from the probes;
// "%n" marks where a probed name goes. A stored amount counts only when it
// is a number, as the whole read takes any other value for 0.

// The customer's sales from the period's first day on, as the cards count
// them: credit sales from the first day and of the period (with their
// count, the ledger's sale lines), and the sales history's invoices (INV-
// numbers of the period) with their count. Each sale counts once: the last
// column counts the other sales carrying a number of these, whose books are
// read whole instead (the sums are then not used). Each sale's kind is
// worked out once, as bits (1 on credit, 2 of the period, 4 listed), in a
// subquery that is not merged into the sums, so its tests are not repeated
// for every sum. A stored amount counts as it reads as a number, above 0.
const char kSalesFiguresSql[] = R"(SELECT
    COALESCE(SUM(CASE WHEN kind & 1 THEN amount END), 0),
    COALESCE(SUM(CASE WHEN kind & 3 = 3 THEN amount END), 0),
    COUNT(CASE WHEN kind & 3 = 3 THEN 1 END),
    COALESCE(SUM(CASE WHEN kind & 4 THEN amount END), 0),
    COUNT(CASE WHEN kind & 4 THEN 1 END),
    %4
  FROM (SELECT id, NUM(total_amount) AS amount, %1 AS number,
          CASE WHEN NUM(total_amount) > 0 THEN
            CASE WHEN %2 THEN 1 ELSE 0 END
            + CASE WHEN date <= ? THEN 2 + CASE WHEN %3 THEN 4 ELSE 0 END ELSE 0 END
          ELSE 0 END AS kind
        FROM sales_ledgers WHERE customer_id = ? AND date >= ? LIMIT -1 OFFSET 0) AS s%5)";

// The twins of the cards' sales, each looked up by its number.
const char kSaleTwinsJoin[] = R"(
    LEFT JOIN sales_ledgers AS e ON e.%1 = s.number AND e.id <> s.id AND s.number <> '')";

// The same test of a twin before any sum: the customer's sales from the
// period's first day, from the index by customer and day, each number looked
// up in the index of numbers until one is found on another sale.
const char kSaleTwinsSql[] = R"(SELECT EXISTS (SELECT 1 FROM sales_ledgers AS s
    WHERE s.customer_id = ? AND s.date >= ? AND s.invoice_no <> ''
      AND EXISTS (SELECT 1 FROM sales_ledgers AS e WHERE e.invoice_no = s.invoice_no AND e.id <> s.id)))";

// The kept months after the period's first, and those between its first
// and last, of one customer; with every odd sale of the customer.
const char kKeptSaleFiguresSql[] = R"(SELECT
    COALESCE(SUM(CASE WHEN month > :first THEN credit_paise END), 0),
    COALESCE(SUM(CASE WHEN month > :first AND month < :last THEN credit_paise END), 0),
    COALESCE(SUM(CASE WHEN month > :first AND month < :last THEN credit_lines END), 0),
    COALESCE(SUM(CASE WHEN month > :first AND month < :last THEN listed_paise END), 0),
    COALESCE(SUM(CASE WHEN month > :first AND month < :last THEN listed_lines END), 0),
    COALESCE(SUM(odd_lines), 0)
  FROM customer_sale_months WHERE customer_id = :customer)";

// The sales of the period's first and last months as their parts, in paise:
// kind 8 marks the first month's (from the first day on), 2 those of the
// period, 1 credit and 4 listed as in the cards' statement.
const char kEdgeSaleFiguresSql[] = R"(SELECT
    COALESCE(SUM(CASE WHEN kind & 9 = 9 THEN paise END), 0),
    COALESCE(SUM(CASE WHEN kind & 3 = 3 THEN paise END), 0),
    COUNT(CASE WHEN kind & 3 = 3 THEN 1 END),
    COALESCE(SUM(CASE WHEN kind & 6 = 6 THEN paise END), 0),
    COUNT(CASE WHEN kind & 6 = 6 THEN 1 END),
    COALESCE(SUM(odd), 0)
  FROM (SELECT odd, paise, credit + 4 * listed + CASE WHEN date <= :to THEN 2 ELSE 0 END
          + CASE WHEN date < :next THEN 8 ELSE 0 END AS kind
        FROM (SELECT date, PART FROM sales_ledgers AS s
              WHERE customer_id = :customer AND date >= :from AND date < :next
              UNION ALL SELECT date, PART FROM sales_ledgers AS s
              WHERE customer_id = :customer AND date >= :last AND date <= :to)))";

// The period's first and last months, and the text just after every date
// of its first month; false when the period lies within one month or is
// given in another form (its lines are then read).
bool periodMonths(const AccountPeriod &p, QString *first, QString *next, QString *last)
{
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!day.match(p.from).hasMatch() || !day.match(p.to).hasMatch())
        return false;
    *first = p.from.left(7);
    *last = p.to.left(7);
    *next = *first;
    (*next)[6] = QChar(next->at(6).unicode() + 1);
    return *first < *last;
}

// The kept months serve once they have been compared with the sales.
bool saleMonthsKept()
{
    return KeptFigures::ready(kCustomerSaleMonths);
}

bool runNamed(QSqlQuery &q, const QString &sql, const QList<QPair<QString, QVariant>> &values, const char *what)
{
    q.setForwardOnly(true);
    if (!q.prepare(withNumbers(sql))) {
        qDebug() << what << q.lastError().text();
        return false;
    }
    for (const auto &[name, value] : values)
        q.bindValue(name, value);
    if (!q.exec()) {
        qDebug() << what << q.lastError().text();
        return false;
    }
    return true;
}

// Receipts from the first day on, all as stored, and those of the period above 0.
const char kReceiptFiguresSql[] = R"(SELECT
    COALESCE(SUM(NUM(amount)), 0),
    COUNT(CASE WHEN date <= ? AND NUM(amount) > 0 THEN 1 END),
    COALESCE(SUM(CASE WHEN date <= ? AND NUM(amount) > 0 THEN NUM(amount) END), 0)
  FROM payment_records WHERE customer_id = ? AND date >= ?%1)";

const char kReturnFiguresSql[] = R"(SELECT
    COALESCE(SUM(NUM(%2)), 0),
    COUNT(CASE WHEN %1 <= ? AND NUM(%2) > 0 THEN 1 END),
    COALESCE(SUM(CASE WHEN %1 <= ? AND NUM(%2) > 0 THEN NUM(%2) END), 0)
  FROM customer_credit_notes WHERE customer_id = ? AND %1 >= ?)";

// The item lines of the product summary: every sale of the period with a
// number counts, each once. They are summed by name as they are read, so
// the database sorts nothing. The same pass counts the sales history's
// rows: a row per item line of an invoice (INV- number, amount above 0),
// one for an invoice without lines.
const char kProductSummarySql[] = R"(SELECT i.%1, %2, %3, s.date,
    NUM(s.total_amount) > 0 AND %6
  FROM sales_ledgers AS s LEFT JOIN invoice_items_history AS i
    ON TRIM(COALESCE(s.%4, '')) <> '' AND i.%5 = s.%4
  WHERE s.customer_id = ? AND s.date BETWEEN ? AND ?)";

// The lines of the product summary with only what counts its rows and the
// sales history's: the names, and whether the line is a history row.
const char kProductCountsSql[] = R"(SELECT i.%1, NUM(s.total_amount) > 0 AND %4
  FROM sales_ledgers AS s LEFT JOIN invoice_items_history AS i
    ON TRIM(COALESCE(s.%2, '')) <> '' AND i.%3 = s.%2
  WHERE s.customer_id = ? AND %5)";
const char kWholePeriod[] = "s.date BETWEEN ? AND ?";
const char kFirstMonth[] = "s.date >= ? AND s.date < ?";

// The kept products of one customer's months between the period's first and
// last, each stored name once with the sales history's rows of its lines.
const char kKeptProductsSql[] = R"(SELECT product, SUM(listed_rows) FROM customer_product_months
  WHERE customer_id = ? AND month > ? AND month < ? GROUP BY product)";
// The kept products count no sale whose amount is stored as text.
const char kTextAmountSql[] = R"(SELECT EXISTS (SELECT 1 FROM sales_ledgers
  WHERE customer_id = ? AND typeof(total_amount) = 'text'))";

// The kept products serve once they have been compared with the lines.
bool productMonthsKept()
{
    return KeptFigures::ready(kCustomerProductMonths);
}

const char kPositiveOrZero[] = "CASE WHEN NUM(i.%1) > 0 THEN NUM(i.%1) ELSE 0 END";

// Sales of the period in the whole read's order, from after the last one read.
const char kSalesPageSql[] = R"(SELECT date, total_amount, %1, id, %2 FROM sales_ledgers
    WHERE customer_id = ? AND date BETWEEN ? AND ?%3 ORDER BY date ASC, id ASC LIMIT ?)";

const char kAfterLastRead[] = " AND (date > ? OR (date = ? AND id > ?))";

const char kPageItemsSql[] = "SELECT %1 FROM invoice_items_history WHERE %2 IN (%3)";

const char kReceiptsPageSql[] = R"(SELECT date, amount, id, %1, %2, %3 FROM payment_records
    WHERE customer_id = ? AND date BETWEEN ? AND ?%4%5 ORDER BY date ASC, id ASC LIMIT ?)";

// The ledger's three kinds of line, each once, in the order of their sort
// keys (date, kind, number; then as read).
const char kLedgerSalesPart[] = R"(SELECT 1 AS kind, id, date, COALESCE(%1, '') AS number,
        NUM(total_amount) AS amount, %2 AS reference FROM sales_ledgers
      WHERE customer_id = ? AND date BETWEEN ? AND ?
        AND NUM(total_amount) > 0 AND %3)";
const char kLedgerReceiptsPart[] = R"(SELECT 2, id, date, COALESCE(%1, ''), NUM(amount), %2 FROM payment_records
      WHERE customer_id = ? AND date BETWEEN ? AND ?%3 AND NUM(amount) > 0)";
const char kLedgerReturnsPart[] = R"(SELECT 3, id, %1, COALESCE(%2, ''), NUM(%3), '' FROM customer_credit_notes
      WHERE customer_id = ? AND %1 BETWEEN ? AND ? AND NUM(%3) > 0)";
const char kLedgerPageSql[] = R"(SELECT kind, date, number, amount, reference, sort_key, id FROM (
      SELECT kind, id, date, number, amount, reference,
        TRIM(COALESCE(date, '')) || '|' || kind || '|' || TRIM(number) AS sort_key FROM (%1))%2
    ORDER BY sort_key, kind, date, id LIMIT ?)";

// A page goes on after the last line read, so a line posted meanwhile is
// never shown twice.
const char kAfterLastLine[] = " WHERE (sort_key, kind, date, id) > (?, ?, ?, ?)";

// The ledger's first page lies among the lines whose sort key is at most
// the largest of the first credit sales' keys (those sales alone fill the
// page), and no such line is dated after that sale's day followed by the
// highest character: the first page reads and sorts only those, not every
// line of the period. The sales are read in stored date order, which need
// not be the key's order; that is why the largest of their keys bounds it.
const char kLedgerFirstPageBoundSql[] = R"(SELECT COUNT(*), MAX(sort_key), MIN(?, day || char(1114111)), day FROM (
    SELECT TRIM(COALESCE(date, '')) || '|1|' || TRIM(COALESCE(%1, '')) AS sort_key,
        TRIM(COALESCE(date, '')) AS day FROM sales_ledgers
      WHERE customer_id = ? AND date BETWEEN ? AND ?
        AND NUM(total_amount) > 0 AND %2
      ORDER BY date ASC, id ASC LIMIT ?))";

const char kUpToKey[] = " WHERE sort_key <= ?";

// Sales rows read at a time while a page of lines is gathered.
constexpr int kSalesBatch = 200;

QString placeholders(qsizetype count)
{
    QString out;
    out.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return out;
}

bool runBound(QSqlQuery &q, const QString &sql, const QVariantList &values, const char *what)
{
    q.setForwardOnly(true);
    if (!q.prepare(withNumbers(sql))) {
        qDebug() << what << q.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qDebug() << what << q.lastError().text();
        return false;
    }
    return true;
}

} // namespace

struct CustomerAccountPages::Reader
{
    AccountPeriod period;
    // Probed columns.
    QString saleInvoice;
    QString saleMethod;
    bool receiptsReadable = false;
    QString receiptNo;
    QString receiptMode;
    QString receiptRemarks;
    QString receiptClause;
    bool notesReadable = false;
    QString noteDate;
    QString noteAmount;
    QString noteInvoice;
    bool itemsReadable = false;
    bool itemsHaveTaxable = false;
    bool itemsHaveGst = false;
    QString itemInvoice;
    QString itemProduct;
    QString itemQty;
    QString itemTotal;
    QStringList itemColumns;

    // Where each list goes on.
    bool salesStarted = false;
    bool salesDone = false;
    QString lastSaleDate;
    qint64 lastSaleId = 0;
    QSet<QString> listedInvoices;
    bool receiptsStarted = false;
    bool receiptsDone = false;
    QString lastReceiptDate;
    qint64 lastReceiptId = 0;
    QSet<QString> listedReceipts;
    bool ledgerStarted = false;
    bool ledgerDone = false;
    QString lastLineKey;
    int lastLineKind = 0;
    QString lastLineDate;
    qint64 lastLineId = 0;
    double balance = 0;

    // Whether every list can be read a page at a time from this book.
    bool probe();
    // The ledger's parts, dated up to lastDay.
    QString ledgerUnion(const QString &lastDay, QVariantList *values) const;
    // The bound of the ledger's first page of count lines: its last day and
    // largest sort key; false when the first lines must all be sorted.
    bool ledgerFirstPageBound(qsizetype count, QString *lastDay, QString *largestKey) const;
    // False when the sales carry repeated numbers: those books are read whole.
    bool readFigures(CustomerAccount *out, qsizetype totals[4]);
    // The cards' sums of the sales, from the sales themselves or (false
    // when they cannot serve) from the kept months.
    struct SaleFigures
    {
        double creditFromFirstDay = 0;
        double creditSales = 0;
        qsizetype creditLines = 0;
        double totalSales = 0;
        qsizetype listedLines = 0;
    };
    bool readSaleFigures(bool twinsTested, SaleFigures *out) const;
    bool readKeptSaleFigures(SaleFigures *out) const;
    // The product summary, and the sales history's row count where the
    // invoices have item lines; false when it could not be read.
    bool readProductSummary(QList<ProductLine> *out, qsizetype *salesRows);
    // The product summary's row count and the sales history's, where the
    // product rows can wait until they are shown; false when they cannot.
    bool readProductCounts(qsizetype *products, qsizetype *salesRows);
    bool hasTextAmounts();
    bool fetchSales(qsizetype count, AccountRows *rows);
    bool fetchReceipts(qsizetype count, AccountRows *rows);
    bool fetchLedger(qsizetype count, AccountRows *rows);
};

bool CustomerAccountPages::Reader::probe()
{
    if (!period.productFilter.trimmed().isEmpty())
        return false;
    if (!hasColumns(kSales, {QStringLiteral("customer_id"), QStringLiteral("date"), QStringLiteral("total_amount"),
                             QStringLiteral("id")}))
        return false;
    saleInvoice = pick(kSales, kInvoiceNumberColumns);
    saleMethod = pick(kSales, kSaleMethodColumns);
    if (saleInvoice.isEmpty() || saleMethod.isEmpty())
        return false;

    receiptsReadable = hasColumns(kPayments, {QStringLiteral("customer_id"), QStringLiteral("date"),
                                              QStringLiteral("amount")});
    if (receiptsReadable) {
        if (!columnExists(kPayments, QStringLiteral("id")))
            return false;
        receiptNo = orConstant(pick(kPayments, {QStringLiteral("receipt_no"), QStringLiteral("receipt_number"),
                                                QStringLiteral("receipt")}));
        receiptMode = orConstant(pick(kPayments, {QStringLiteral("payment_mode"), QStringLiteral("mode")}));
        receiptRemarks = orConstant(pick(kPayments, {QStringLiteral("remarks"), QStringLiteral("remark"),
                                                     QStringLiteral("narration"), QStringLiteral("description")}));
        if (columnExists(kPayments, QStringLiteral("party_type")))
            receiptClause = QString::fromLatin1(kCustomerReceiptClause);
    }

    if (hasColumns(kNotes, {QStringLiteral("customer_id")})) {
        noteDate = pick(kNotes, {QStringLiteral("voucher_date"), QStringLiteral("date")});
        noteAmount = pick(kNotes, {QStringLiteral("total_amount"), QStringLiteral("amount")});
        notesReadable = !noteDate.isEmpty() && !noteAmount.isEmpty();
        if (notesReadable && !columnExists(kNotes, QStringLiteral("id")))
            return false;
        noteInvoice = orConstant(pick(kNotes, kInvoiceNumberColumns));
    }

    if (hasTable(kItems)) {
        itemInvoice = pick(kItems, kInvoiceNumberColumns);
        itemProduct = pick(kItems, {QStringLiteral("product_name"), QStringLiteral("product"),
                                    QStringLiteral("item_name"), QStringLiteral("description")});
        itemsReadable = !itemInvoice.isEmpty() && !itemProduct.isEmpty();
    }
    if (itemsReadable) {
        const QString hsn = pick(kItems, {QStringLiteral("hsn"), QStringLiteral("hsn_code")});
        itemQty = pick(kItems, {QStringLiteral("qty"), QStringLiteral("quantity")});
        const QString rate = pick(kItems, {QStringLiteral("rate"), QStringLiteral("selling_price"),
                                           QStringLiteral("price")});
        itemTotal = pick(kItems, {QStringLiteral("total_amount"), QStringLiteral("amount"),
                                  QStringLiteral("line_total"), QStringLiteral("total")});
        itemsHaveTaxable = columnExists(kItems, QStringLiteral("taxable_amount"));
        itemsHaveGst = columnExists(kItems, QStringLiteral("gst_amount"));
        itemColumns = {
            itemInvoice, itemProduct, orConstant(hsn), orConstant(itemQty, "0"), orConstant(rate, "0"),
            orConstant(itemTotal, "0"),
            itemsHaveTaxable ? QStringLiteral("taxable_amount") : QStringLiteral("0"),
            itemsHaveGst ? QStringLiteral("gst_amount") : QStringLiteral("0"),
            columnExists(kItems, QStringLiteral("gst_rate")) ? QStringLiteral("gst_rate") : QStringLiteral("0"),
            columnExists(kItems, QStringLiteral("tax_type")) ? QStringLiteral("tax_type") : QStringLiteral("''"),
        };
    }
    return true;
}

QString CustomerAccountPages::Reader::ledgerUnion(const QString &lastDay, QVariantList *values) const
{
    const QVariantList bounds = {period.customerId, period.from, lastDay};
    QStringList parts = {QString::fromLatin1(kLedgerSalesPart).arg(saleInvoice, saleMethod, creditTestSql(saleMethod))};
    *values << bounds;
    if (receiptsReadable) {
        parts << QString::fromLatin1(kLedgerReceiptsPart).arg(receiptNo, receiptMode, receiptClause);
        *values << bounds;
    }
    if (notesReadable) {
        parts << QString::fromLatin1(kLedgerReturnsPart).arg(noteDate, noteInvoice, noteAmount);
        *values << bounds;
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

bool CustomerAccountPages::Reader::ledgerFirstPageBound(qsizetype count, QString *lastDay,
                                                        QString *largestKey) const
{
    QSqlQuery q(appDatabase());
    if (!runBound(q, QString::fromLatin1(kLedgerFirstPageBoundSql).arg(saleInvoice, creditTestSql(saleMethod)),
                  {period.to, period.customerId, period.from, period.to, count}, "Ledger bound error:")
        || !q.next() || q.value(0).toLongLong() < count)
        return false;
    // A day holding a character below the space could sort a later, spaced
    // day before it once trimmed.
    const QString day = q.value(3).toString();
    for (const QChar c : day) {
        if (c.unicode() < 0x20)
            return false;
    }
    *largestKey = q.value(1).toString();
    *lastDay = q.value(2).toString();
    return true;
}

bool CustomerAccountPages::Reader::readFigures(CustomerAccount *out, qsizetype totals[4])
{
    const AccountPeriod &p = period;
    qsizetype ledgerRows = 0;
    // Books whose sales carry a number twice are read whole.
    const bool twinsTested = saleInvoice == QLatin1String("invoice_no");
    if (twinsTested) {
        QSqlQuery q(appDatabase());
        if (!runBound(q, QString::fromLatin1(kSaleTwinsSql), {p.customerId, p.from}, "Sales twins error:")
            || !q.next() || q.value(0).toLongLong() > 0)
            return false;
    }
    // From the kept months where they serve, else from the sales.
    SaleFigures sales;
    const bool kept = twinsTested && saleMethod == QLatin1String("payment_method") && readKeptSaleFigures(&sales);
    if (!kept && !readSaleFigures(twinsTested, &sales))
        return false;
    out->creditSales = sales.creditSales;
    ledgerRows += sales.creditLines;
    out->totalSales = sales.totalSales;
    totals[int(AccountTable::Sales)] = sales.listedLines;
    double receiptsFromFirstDay = 0;
    if (receiptsReadable) {
        QSqlQuery q(appDatabase());
        if (runBound(q, QString::fromLatin1(kReceiptFiguresSql).arg(receiptClause),
                     {p.to, p.to, p.customerId, p.from}, "Customer payment figures error:")
            && q.next()) {
            receiptsFromFirstDay = readNumber(q.value(0));
            totals[int(AccountTable::Payments)] = q.value(1).toLongLong();
            out->totalReceived = readNumber(q.value(2));
            ledgerRows += q.value(1).toLongLong();
        }
    }
    double returnsFromFirstDay = 0;
    if (notesReadable) {
        QSqlQuery q(appDatabase());
        if (runBound(q, QString::fromLatin1(kReturnFiguresSql).arg(noteDate, noteAmount),
                     {p.to, p.to, p.customerId, p.from}, "Customer return figures error:")
            && q.next()) {
            returnsFromFirstDay = readNumber(q.value(0));
            ledgerRows += q.value(1).toLongLong();
            out->totalReturns = readNumber(q.value(2));
        }
    }
    const double stored = storedCustomerBalance(p.customerId);
    // The kept sums are whole paise, the sales' own sums only near them:
    // beside a part that is not whole paise the two could round apart.
    if (kept) {
        for (double part : {stored, receiptsFromFirstDay, out->totalReceived, returnsFromFirstDay, out->totalReturns}) {
            if (std::abs(part * 100 - std::round(part * 100)) > 0.0001) {
                if (!readSaleFigures(twinsTested, &sales))
                    return false;
                out->creditSales = sales.creditSales;
                out->totalSales = sales.totalSales;
                break;
            }
        }
    }
    // The opening movement by movement, as the whole read takes it: sums
    // taken first land on the other side of a half paisa.
    out->opening = periodOpeningBalance(p.customerId, p.from);
    out->outstanding = out->opening + out->creditSales - out->totalReceived - out->totalReturns;
    // An empty ledger shows its opening line.
    totals[int(AccountTable::Ledger)] = std::max<qsizetype>(ledgerRows, 1);
    balance = out->opening;
    return true;
}

bool CustomerAccountPages::Reader::readSaleFigures(bool twinsTested, SaleFigures *out) const
{
    const AccountPeriod &p = period;
    QSqlQuery q(appDatabase());
    if (!runBound(q,
                  QString::fromLatin1(kSalesFiguresSql)
                      .arg(saleInvoice, creditTestSql(saleMethod), invoiceNumberAsReadTestSql(saleInvoice),
                           twinsTested ? QStringLiteral("0") : QStringLiteral("COUNT(e.id)"),
                           twinsTested ? QString() : QString::fromLatin1(kSaleTwinsJoin).arg(saleInvoice)),
                  {p.to, p.customerId, p.from}, "Sales figures error:")
        || !q.next() || q.value(5).toLongLong() > 0)
        return false;
    out->creditFromFirstDay = readNumber(q.value(0));
    out->creditSales = readNumber(q.value(1));
    out->creditLines = q.value(2).toLongLong();
    out->totalSales = readNumber(q.value(3));
    out->listedLines = q.value(4).toLongLong();
    return true;
}

bool CustomerAccountPages::Reader::readKeptSaleFigures(SaleFigures *out) const
{
    const AccountPeriod &p = period;
    QString first;
    QString next;
    QString last;
    if (!periodMonths(p, &first, &next, &last) || !saleMonthsKept())
        return false;

    qint64 paise[3] = {0, 0, 0}; // credit from the first day, credit of the period, listed
    qsizetype creditLines = 0;
    qsizetype listedLines = 0;
    {
        QSqlQuery q(appDatabase());
        if (!runNamed(q, QString::fromLatin1(kKeptSaleFiguresSql),
                      {{QStringLiteral(":first"), first}, {QStringLiteral(":last"), last},
                       {QStringLiteral(":customer"), p.customerId}},
                      "Kept sales figures error:")
            || !q.next() || q.value(5).toLongLong() != 0)
            return false;
        paise[0] = q.value(0).toLongLong();
        paise[1] = q.value(1).toLongLong();
        creditLines = q.value(2).toLongLong();
        paise[2] = q.value(3).toLongLong();
        listedLines = q.value(4).toLongLong();
    }
    {
        QSqlQuery q(appDatabase());
        const QString edges = QString::fromLatin1(kEdgeSaleFiguresSql)
                                  .replace(QStringLiteral("PART"), customerSalePartSql(QStringLiteral("s")));
        if (!runNamed(q, edges,
                      {{QStringLiteral(":to"), p.to}, {QStringLiteral(":next"), next},
                       {QStringLiteral(":customer"), p.customerId}, {QStringLiteral(":from"), p.from},
                       {QStringLiteral(":last"), last}},
                      "Sales figures error:")
            || !q.next() || q.value(5).toLongLong() != 0)
            return false;
        paise[0] += q.value(0).toLongLong();
        paise[1] += q.value(1).toLongLong();
        creditLines += q.value(2).toLongLong();
        paise[2] += q.value(3).toLongLong();
        listedLines += q.value(4).toLongLong();
    }
    out->creditFromFirstDay = double(paise[0]) / 100;
    out->creditSales = double(paise[1]) / 100;
    out->creditLines = creditLines;
    out->totalSales = double(paise[2]) / 100;
    out->listedLines = listedLines;
    return true;
}

bool CustomerAccountPages::Reader::readProductSummary(QList<ProductLine> *out, qsizetype *salesRows)
{
    // Without item lines every invoice of the history is one row.
    if (!itemsReadable)
        return true;
    const auto positive = [](const QString &column) {
        return column.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(kPositiveOrZero).arg(column);
    };
    QSqlQuery q(appDatabase());
    if (!runBound(q,
                  QString::fromLatin1(kProductSummarySql)
                      .arg(itemProduct, positive(itemQty), positive(itemTotal), saleInvoice, itemInvoice,
                           invoiceNumberAsReadTestSql(QStringLiteral("s.") + saleInvoice)),
                  {period.customerId, period.from, period.to}, "Product summary error:"))
        return false;
    *salesRows = 0;
    // Stored names that read alike once trimmed are one product; its last
    // sale is the latest of its lines' days.
    QHash<QString, ProductLine> products;
    while (q.next()) {
        *salesRows += q.value(4).toLongLong();
        const QVariant stored = q.value(0);
        if (stored.isNull())
            continue;
        const QString name = readText(stored);
        if (name.isEmpty())
            continue;
        ProductLine &e = products[name];
        e.name = name;
        e.quantity += readNumber(q.value(1));
        e.amount += readNumber(q.value(2));
        const QString date = readText(q.value(3));
        if (e.lastSaleDate.isEmpty() || date > e.lastSaleDate)
            e.lastSaleDate = date;
    }
    *out = productsInOrder(products.values());
    return true;
}

// Whether a sale of the customer stores its amount as text; true when that
// cannot be read, so the lines are read whole.
bool CustomerAccountPages::Reader::hasTextAmounts()
{
    QSqlQuery q(appDatabase());
    return !runBound(q, QString::fromLatin1(kTextAmountSql), {period.customerId}, "Kept products error:") || !q.next()
           || q.value(0).toBool();
}

bool CustomerAccountPages::Reader::readProductCounts(qsizetype *products, qsizetype *salesRows)
{
    if (!itemsReadable)
        return false;
    // The names as the summary merges them (readProductSummary), with the
    // history rows of their lines.
    QSet<QString> names;
    qsizetype rows = 0;
    const auto count = [&names, &rows](QSqlQuery &q) {
        while (q.next()) {
            rows += q.value(1).toLongLong();
            const QVariant stored = q.value(0);
            if (stored.isNull())
                continue;
            const QString name = readText(stored);
            if (!name.isEmpty())
                names.insert(name);
        }
    };
    const QString lines = QString::fromLatin1(kProductCountsSql)
                              .arg(itemProduct, saleInvoice, itemInvoice,
                                   invoiceNumberAsReadTestSql(QStringLiteral("s.") + saleInvoice),
                                   QStringLiteral("%1"));
    QString first;
    QString next;
    QString last;
    // The months between the period's first and last from the kept
    // products, the first and last months from the lines.
    if (itemProduct == QLatin1String("product_name") && itemInvoice == QLatin1String("invoice_no")
        && saleInvoice == QLatin1String("invoice_no") && periodMonths(period, &first, &next, &last)
        && productMonthsKept() && !hasTextAmounts()) {
        QSqlQuery kept(appDatabase());
        QSqlQuery firstMonth(appDatabase());
        QSqlQuery lastMonth(appDatabase());
        if (runBound(kept, QString::fromLatin1(kKeptProductsSql), {period.customerId, first, last},
                     "Kept products error:")
            && runBound(firstMonth, lines.arg(QString::fromLatin1(kFirstMonth)),
                        {period.customerId, period.from, next}, "Product count error:")
            && runBound(lastMonth, lines.arg(QString::fromLatin1(kWholePeriod)), {period.customerId, last, period.to},
                        "Product count error:")) {
            count(kept);
            count(firstMonth);
            count(lastMonth);
            *products = names.size();
            *salesRows = rows;
            return true;
        }
    }
    QSqlQuery q(appDatabase());
    if (!runBound(q, lines.arg(QString::fromLatin1(kWholePeriod)), {period.customerId, period.from, period.to},
                  "Product count error:"))
        return false;
    count(q);
    *products = names.size();
    *salesRows = rows;
    return true;
}

bool CustomerAccountPages::Reader::fetchSales(qsizetype count, AccountRows *rows)
{
    const qsizetype wanted = rows->size() + count;
    while (!salesDone && rows->size() < wanted) {
        QVariantList values = {period.customerId, period.from, period.to};
        if (salesStarted)
            values << lastSaleDate << lastSaleDate << lastSaleId;
        values << kSalesBatch;
        QSqlQuery q(appDatabase());
        if (!runBound(q,
                      QString::fromLatin1(kSalesPageSql)
                          .arg(saleInvoice, saleMethod,
                               salesStarted ? QString::fromLatin1(kAfterLastRead) : QString()),
                      values, "Sales query error:")) {
            salesDone = true;
            return false;
        }
        QList<SaleRow> batch;
        QStringList numbers;
        int read = 0;
        while (q.next()) {
            ++read;
            lastSaleDate = q.value(0).toString();
            lastSaleId = q.value(3).toLongLong();
            SaleRow r;
            r.date = readText(q.value(0));
            r.amount = readPositive(q.value(1));
            const QString stored = q.value(2).toString();
            r.invoice = stored.trimmed();
            r.method = readText(q.value(4));
            if (r.invoice.isEmpty() || r.amount <= 0 || !isInvoiceNumber(r.invoice))
                continue;
            if (listedInvoices.contains(r.invoice))
                continue;
            listedInvoices.insert(r.invoice);
            batch << r;
            if (!numbers.contains(stored))
                numbers << stored;
        }
        salesStarted = true;
        // A short batch ends the list.
        if (read < kSalesBatch)
            salesDone = true;

        QHash<QString, QList<ItemLine>> items;
        if (itemsReadable && !numbers.isEmpty()) {
            QSqlQuery iq(appDatabase());
            QVariantList numberValues;
            for (const QString &n : numbers)
                numberValues << n;
            if (runBound(iq,
                         QString::fromLatin1(kPageItemsSql)
                             .arg(itemColumns.join(QStringLiteral(", ")), itemInvoice, placeholders(numbers.size())),
                         numberValues, "Sales item query error:")) {
                while (iq.next())
                    items[readText(iq.value(0))] << itemLineFrom(iq);
            }
        }
        for (const SaleRow &sale : batch) {
            const SaleLine shared = invoiceLine(sale);
            const QList<ItemLine> lines = items.value(sale.invoice);
            for (const ItemLine &line : lines)
                rows->append(itemSaleLine(shared, line, itemsHaveTaxable, itemsHaveGst));
            if (lines.isEmpty())
                rows->append(invoiceWithoutLines(shared, sale.amount));
        }
    }
    return true;
}

bool CustomerAccountPages::Reader::fetchReceipts(qsizetype count, AccountRows *rows)
{
    const qsizetype wanted = rows->size() + count;
    while (receiptsReadable && !receiptsDone && rows->size() < wanted) {
        const qsizetype batchSize = std::max<qsizetype>(wanted - rows->size(), kSalesBatch);
        QVariantList values = {period.customerId, period.from, period.to};
        if (receiptsStarted)
            values << lastReceiptDate << lastReceiptDate << lastReceiptId;
        values << batchSize;
        QSqlQuery q(appDatabase());
        if (!runBound(q,
                      QString::fromLatin1(kReceiptsPageSql)
                          .arg(receiptNo, receiptMode, receiptRemarks, receiptClause,
                               receiptsStarted ? QString::fromLatin1(kAfterLastRead) : QString()),
                      values, "Customer payment query error:")) {
            receiptsDone = true;
            return false;
        }
        qsizetype read = 0;
        while (q.next()) {
            ++read;
            lastReceiptDate = q.value(0).toString();
            lastReceiptId = q.value(2).toLongLong();
            const ReceiptRow r = receiptRowFrom(q);
            if (r.amount <= 0)
                continue;
            const QString key = receiptKey(r);
            if (listedReceipts.contains(key))
                continue;
            listedReceipts.insert(key);
            rows->append(receiptCells(r));
        }
        receiptsStarted = true;
        if (read < batchSize)
            receiptsDone = true;
    }
    return true;
}

bool CustomerAccountPages::Reader::fetchLedger(qsizetype count, AccountRows *rows)
{
    if (ledgerDone)
        return true;
    QString lastDay = period.to;
    QString largestKey;
    const bool bounded = !ledgerStarted && ledgerFirstPageBound(count, &lastDay, &largestKey);
    QVariantList values;
    const QString parts = ledgerUnion(lastDay, &values);
    if (ledgerStarted)
        values << lastLineKey << lastLineKind << lastLineDate << lastLineId;
    if (bounded)
        values << largestKey;
    values << count;
    QSqlQuery q(appDatabase());
    const QString after = ledgerStarted ? QString::fromLatin1(kAfterLastLine)
                          : bounded     ? QString::fromLatin1(kUpToKey)
                                        : QString();
    if (!runBound(q, QString::fromLatin1(kLedgerPageSql).arg(parts, after), values, "Ledger query error:")) {
        ledgerDone = true;
        return false;
    }
    qsizetype read = 0;
    while (q.next()) {
        ++read;
        const int kind = q.value(0).toInt();
        lastLineKind = kind;
        lastLineDate = q.value(1).toString();
        lastLineKey = q.value(5).toString();
        lastLineId = q.value(6).toLongLong();
        const double amount = readNumber(q.value(3));
        // Sales raise the balance, receipts and returns lower it; a return's
        // reference is "-".
        const double debit = kind == 1 ? amount : 0.0;
        const double credit = kind == 1 ? 0.0 : amount;
        balance += debit;
        balance -= credit;
        rows->append(ledgerCells(readText(q.value(1)), ledgerParticular(kind, readText(q.value(2))), debit, credit,
                                 balance, kind == 3 ? QStringLiteral("-") : readText(q.value(4))));
    }
    const bool first = !ledgerStarted;
    ledgerStarted = true;
    if (read < count)
        ledgerDone = true;
    if (first && read == 0)
        rows->append(openingLedgerCells(balance));
    return true;
}

CustomerAccountPages::CustomerAccountPages(const AccountPeriod &period)
    : m_sales(QList<SaleLine>())
{
    if (period.customerId < 1)
        return;
    auto reader = std::make_unique<Reader>();
    reader->period = period;
    if (reader->probe() && reader->readFigures(&m_figures, m_totals)) {
        // The product rows wait until they are shown; their count and the
        // sales history's are known now.
        if (reader->readProductCounts(&m_totals[int(AccountTable::Products)], &m_totals[int(AccountTable::Sales)])) {
            d = std::move(reader);
            return;
        }
        QList<ProductLine> products;
        if (reader->readProductSummary(&products, &m_totals[int(AccountTable::Sales)])) {
            d = std::move(reader);
            m_products = AccountRows(std::move(products));
            m_totals[int(AccountTable::Products)] = m_products.size();
            m_productsRead = true;
            return;
        }
    }
    CustomerAccount whole = loadCustomerAccount(period);
    m_sales = std::move(whole.salesHistory);
    m_payments = AccountRows(std::move(whole.paymentHistory));
    m_ledger = AccountRows(std::move(whole.ledger));
    m_products = AccountRows(std::move(whole.productSummary));
    m_figures = std::move(whole);
    m_figures.salesHistory = AccountRows(QList<SaleLine>());
    m_figures.paymentHistory.clear();
    m_figures.ledger.clear();
    m_figures.productSummary.clear();
    m_totals[int(AccountTable::Sales)] = m_sales.size();
    m_totals[int(AccountTable::Payments)] = m_payments.size();
    m_totals[int(AccountTable::Ledger)] = m_ledger.size();
    m_totals[int(AccountTable::Products)] = m_products.size();
}

CustomerAccountPages::~CustomerAccountPages() = default;

bool CustomerAccountPages::paged() const
{
    return d != nullptr;
}

qsizetype CustomerAccountPages::total(AccountTable list) const
{
    return m_totals[int(list)];
}

const AccountRows &CustomerAccountPages::rows(AccountTable list) const
{
    switch (list) {
    case AccountTable::Sales:
        return m_sales;
    case AccountTable::Payments:
        return m_payments;
    case AccountTable::Products:
        return m_products;
    case AccountTable::Ledger:
        break;
    }
    return m_ledger;
}

bool CustomerAccountPages::atEnd(AccountTable list) const
{
    if (!d)
        return true;
    switch (list) {
    case AccountTable::Sales:
        return d->salesDone;
    case AccountTable::Payments:
        return d->receiptsDone || !d->receiptsReadable;
    case AccountTable::Ledger:
        return d->ledgerDone;
    case AccountTable::Products:
        return m_productsRead;
    }
    return true;
}

void CustomerAccountPages::fetch(AccountTable list, qsizetype count)
{
    if (!d || count < 1 || atEnd(list))
        return;
    // A list ends where its reading ends, whatever its count said.
    switch (list) {
    case AccountTable::Sales:
        d->fetchSales(count, &m_sales);
        if (d->salesDone)
            m_totals[int(list)] = m_sales.size();
        break;
    case AccountTable::Payments:
        d->fetchReceipts(count, &m_payments);
        if (d->receiptsDone || !d->receiptsReadable)
            m_totals[int(list)] = m_payments.size();
        break;
    case AccountTable::Ledger:
        d->fetchLedger(count, &m_ledger);
        if (d->ledgerDone)
            m_totals[int(list)] = m_ledger.size();
        break;
    case AccountTable::Products: {
        // Read whole: the summary is in its own order, not the book's.
        QList<ProductLine> products;
        qsizetype salesRows = 0;
        if (d->readProductSummary(&products, &salesRows))
            m_products = AccountRows(std::move(products));
        m_productsRead = true;
        m_totals[int(list)] = m_products.size();
        break;
    }
    }
}

void CustomerAccountPages::fetchAll(AccountTable list)
{
    while (!atEnd(list)) {
        const qsizetype before = rows(list).size();
        fetch(list, 1000);
        if (rows(list).size() == before)
            break;
    }
}
