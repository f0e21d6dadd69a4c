#include "customeraccount.h"
#include "salecolumns.h"

#include "books/documentprefixes.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "books/paymentmethods.h"
#include "core/connectionrows.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/searchpattern.h"

#include <QDate>
#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringBuilder>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Statements of the report. Column names come only from the probes below;
// "%n" marks where a probed name (or a constant for a missing one) goes.

// The customer's sales from the first day of the period on; the last column
// tells whether the row lies inside the period.
const char kSalesFromSql[] = R"(SELECT date, %1, %2, %3, %4, (date <= ?),
      CAST(date AS BLOB), CAST(%2 AS BLOB), CAST(%4 AS BLOB)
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
                                   " ORDER BY name COLLATE NOCASE ASC, id ASC";
// The keys of that order, as the directory's index begins.
const char kCustomerChoicesKeys[] = "name COLLATE NOCASE, id";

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

// A stored amount's paise that count only above 0.
qint64 positivePaise(const QVariant &value)
{
    return std::max<qint64>(storedPaise(value), 0);
}

QString readText(const QVariant &value)
{
    return value.toString().trimmed();
}

AccountCell text(const QString &t)
{
    return AccountCell{t, false};
}

AccountCell money(qint64 paise)
{
    return AccountCell{formatCurrency(rupeesOf(paise)), true};
}

AccountCell amountCell(const QString &t)
{
    return AccountCell{t, true};
}

// Runs a statement of the whole read with its values bound in order and
// hands its rows to read: straight from the book's connection where the
// book is open that way (no row cache of values the read does not keep),
// else through Qt's driver. False, its reason logged, when it cannot run.
#ifdef ORVIQ_SHARED_SQLITE
// The statement run on the book's own connection with its values bound in
// order; null where the book is not open that way or it did not run, for
// the caller to run it through Qt's driver.
std::unique_ptr<ConnectionRows> bookRows(const QString &sql, const QVariantList &values)
{
    sqlite3 *connection = bookConnection();
    if (!connection)
        return nullptr;
    auto q = std::make_unique<ConnectionRows>(connection, sql);
    bool bound = q->prepared();
    for (int i = 0; bound && i < values.size(); ++i)
        bound = q->bind(i + 1, values.at(i));
    if (!bound || !q->exec())
        return nullptr;
    return q;
}
#endif

template<typename Read>
bool readRows(const QString &sql, const QVariantList &values, const char *what, Read read)
{
#ifdef ORVIQ_SHARED_SQLITE
    if (const auto q = bookRows(sql, values)) {
        read(*q);
        return true;
    }
#endif
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        qDebug() << what << q.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qDebug() << what << q.lastError().text();
        return false;
    }
    read(q);
    return true;
}

// Printable ASCII from end to end, with no blank at either end: bytes that
// are their own text, trimmed.
bool plainAscii(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.front() == ' ' || bytes.back() == ' ')
        return false;
    for (const char ch : bytes) {
        if (ch < ' ' || ch > '~')
            return false;
    }
    return true;
}

#ifdef ORVIQ_SHARED_SQLITE
// A number taken without a value made of it.
qint64 paiseAt(const ConnectionRows &q, int i)
{
    const int type = q.type(i);
    return type == SQLITE_FLOAT || type == SQLITE_INTEGER ? storedPaise(QVariant(q.real(i, type)))
                                                          : storedPaise(q.value(i));
}

qint64 integerAt(const ConnectionRows &q, int i)
{
    return q.integer(i);
}

double numberAt(const ConnectionRows &q, int i)
{
    const int type = q.type(i);
    return type == SQLITE_FLOAT || type == SQLITE_INTEGER ? storedNumber(QVariant(q.real(i, type)))
                                                          : storedNumber(q.value(i));
}

// The trimmed text of column i, with `bytes` the same column cast to a BLOB:
// a text stored as plain ASCII is made from its bytes, without SQLite's own
// conversion of it.
QString textAt(const ConnectionRows &q, int i, int bytes)
{
    QByteArrayView raw;
    if (q.type(i) == SQLITE_TEXT && q.bytes(bytes, &raw) && plainAscii(raw))
        return QString::fromLatin1(raw);
    return readText(q.value(i));
}
#endif

qint64 paiseAt(const QSqlQuery &q, int i)
{
    return storedPaise(q.value(i));
}

double numberAt(const QSqlQuery &q, int i)
{
    return storedNumber(q.value(i));
}

QString textAt(const QSqlQuery &q, int i, int)
{
    return readText(q.value(i));
}

// Method texts a read of sales shares among its rows at most.
constexpr qsizetype kSharedMethods = 16;

// ----- rows as read --------------------------------------------------------

struct SaleRow
{
    QString date;
    qint64 amount = 0; // paise; not above 0 reads 0
    QString invoice;
    QVariant id; // as stored: made text only for a sale without a number
    QString method;
    bool inPeriod = false;
};

struct ReceiptRow
{
    QString date;
    qint64 amount = 0; // paise, as stored
    QString id;
    QString receiptNo;
    QString mode;
    QString remarks;
    bool inPeriod = false;
};

struct NoteRow
{
    QString date;
    qint64 amount = 0; // paise, as stored
    QString id;
    QString invoice;
    bool inPeriod = false;
};

// The money of an item line in paise, each above 0 or 0.
struct ItemLine
{
    QString product;
    QString hsn;
    double qty = 0;
    qint64 rate = 0;
    qint64 lineTotal = 0;
    qint64 taxable = 0;
    qint64 gst = 0;
    double gstRate = 0;
    QString taxType;
    qsizetype next = -1; // the place of the number's next line; -1 after its last
};

// The places of a number's first and last item lines.
struct ItemLines
{
    qsizetype first = -1;
    qsizetype last = -1;
};

// Equal texts made one: HSN codes and tax types repeat from line to line.
class SharedTexts
{
public:
    void share(QString *text)
    {
        const auto known = std::find(m_texts.cbegin(), m_texts.cend(), *text);
        if (known != m_texts.cend())
            *text = *known;
        else if (m_texts.size() < kShared)
            m_texts.append(*text);
    }

private:
    static constexpr qsizetype kShared = 32;
    QList<QString> m_texts;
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
    // Every item line read, and where the lines of each trimmed invoice
    // number begin and end: each line leads to the number's next.
    QList<ItemLine> itemLines;
    QHash<QString, ItemLines> items;

    // Calls use(line) for each line of the number, in the order read.
    template<typename Use>
    void forLinesOf(const QString &number, Use use) const
    {
        const auto found = items.constFind(number);
        if (found == items.cend())
            return;
        for (qsizetype i = found->first; i >= 0; i = itemLines.at(i).next)
            use(itemLines.at(i));
    }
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

    const QString sql = QString::fromLatin1(kSalesFromSql)
                            .arg(book->salesHaveAmount ? QStringLiteral("total_amount") : QStringLiteral("0"),
                                 orConstant(invoice), orConstant(id), orConstant(method),
                                 id.isEmpty() ? QString() : QStringLiteral(", ") + id + QStringLiteral(" ASC"));
    readRows(sql, {p.to, p.customerId, p.from}, "Sales query error:", [book](auto &q) {
        // Days and methods repeat from sale to sale: equal texts share one copy.
        QString lastDate;
        QList<QString> methods;
        while (q.next()) {
            SaleRow r;
            r.date = textAt(q, 0, 6);
            if (r.date == lastDate)
                r.date = lastDate;
            else
                lastDate = r.date;
            r.amount = std::max<qint64>(paiseAt(q, 1), 0);
            r.invoice = textAt(q, 2, 7);
            r.id = q.value(3);
            r.method = textAt(q, 4, 8);
            const auto known = std::find(methods.cbegin(), methods.cend(), r.method);
            if (known != methods.cend())
                r.method = *known;
            else if (methods.size() < kSharedMethods)
                methods.append(r.method);
            r.inPeriod = q.value(5).toInt() == 1;
            book->sales.append(std::move(r));
        }
    });
}

// An item line as the item statements read it: number, product, HSN,
// quantity, rate, line total, taxable value, GST, GST rate, tax type.
// Columns past the ten may hold the number, product, HSN and tax type cast
// to BLOBs (kItemBytes), which a read from the book's connection makes texts
// of.
template<typename Rows>
ItemLine itemLineFrom(const Rows &q)
{
    const auto positive = [&q](int i) { return std::max<qint64>(paiseAt(q, i), 0); };
    ItemLine line;
    line.product = textAt(q, 1, 11);
    line.hsn = textAt(q, 2, 12);
    if (line.hsn.isEmpty())
        line.hsn = QStringLiteral("-");
    line.qty = numberAt(q, 3);
    line.rate = positive(4);
    line.lineTotal = positive(5);
    line.taxable = positive(6);
    line.gst = positive(7);
    const double gstRate = numberAt(q, 8);
    line.gstRate = gstRate > 0 ? gstRate : 0.0;
    line.taxType = textAt(q, 9, 13);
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
    QStringList read = columns;
    for (int i : {0, 1, 2, 9})
        read << QStringLiteral("CAST(%1 AS BLOB)").arg(columns.at(i));
    const QString sql = QString::fromLatin1(kItemLinesSql)
                            .arg(read.join(QStringLiteral(", ")), invoice, salesInvoice);
    book->itemsReadable = readRows(sql, {p.customerId, p.from, p.to}, "Sales item query error:", [book](auto &q) {
        SharedTexts shared;
        while (q.next()) {
            ItemLine line = itemLineFrom(q);
            shared.share(&line.hsn);
            shared.share(&line.taxType);
            const qsizetype at = book->itemLines.size();
            ItemLines &lines = book->items[textAt(q, 0, 10)];
            if (lines.first < 0)
                lines.first = at;
            else
                book->itemLines[lines.last].next = at;
            lines.last = at;
            book->itemLines.append(std::move(line));
        }
    });
}

// A receipt as the receipt statements read it: date, amount, id, receipt
// number, mode, remarks.
ReceiptRow receiptRowFrom(const QSqlQuery &q)
{
    ReceiptRow r;
    r.date = readText(q.value(0));
    r.amount = storedPaise(q.value(1));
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
        r.amount = storedPaise(q.value(1));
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
    const QString id = readText(r.id);
    if (!id.isEmpty())
        return QStringLiteral("ID|") + id;
    return QStringLiteral("ROW|") + r.date + QLatin1Char('|') + QString::number(r.amount);
}

QString receiptKey(const ReceiptRow &r)
{
    if (!r.id.isEmpty())
        return QStringLiteral("PAY_ID|") + r.id;
    if (!r.receiptNo.isEmpty())
        return QStringLiteral("PAY_REC|") + r.receiptNo;
    return QStringLiteral("PAY_ROW|") + r.date + QLatin1Char('|') + QString::number(r.amount)
           + QLatin1Char('|') + r.mode + QLatin1Char('|') + r.remarks;
}

QString noteKey(const NoteRow &r)
{
    if (!r.id.isEmpty())
        return QStringLiteral("RET_ID|") + r.id;
    return QStringLiteral("RET|") + r.invoice + QLatin1Char('|') + r.date + QLatin1Char('|')
           + QString::number(r.amount);
}

// Credit sales (INV- and MEMO- alike, as the sale postings raised the
// balance for them) counted once per document number: those of the period,
// and the paise of all from the period's first day on. The sales come in
// date order, so the period's come first and one pass keys each sale once.
struct CreditSales
{
    QList<const SaleRow *> period; // rows of the book read
    qint64 fromFirstDay = 0;
};

CreditSales creditSales(const BookRead &book)
{
    CreditSales out;
    if (!book.salesHaveAmount)
        return out;
    // Sales with a number are keyed by it alone; the others by saleKey,
    // whose keys never equal a number's.
    QSet<QString> seenNumbers;
    QSet<QString> seen;
    // Rows share one text for each method: each shared text is tested once.
    QList<std::pair<QString, bool>> tested;
    for (const SaleRow &r : book.sales) {
        if (r.amount <= 0)
            continue;
        const auto known = std::find_if(tested.cbegin(), tested.cend(), [&r](const std::pair<QString, bool> &t) {
            return t.first.constData() == r.method.constData() && t.first.size() == r.method.size();
        });
        bool credit = false;
        if (known != tested.cend()) {
            credit = known->second;
        } else {
            credit = isCreditMethod(r.method);
            if (tested.size() < kSharedMethods)
                tested.append({r.method, credit});
        }
        if (!credit)
            continue;
        QSet<QString> &keys = r.invoice.isEmpty() ? seen : seenNumbers;
        const qsizetype before = keys.size();
        keys.insert(r.invoice.isEmpty() ? saleKey(r) : r.invoice);
        if (keys.size() == before)
            continue;
        out.fromFirstDay += r.amount;
        if (r.inPeriod)
            out.period.append(&r);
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

// The stored balance with the credit sales from the first day on taken off
// and every receipt and credit note from then on added back, in paise.
qint64 openingFrom(int customerId, const BookRead &book, qint64 creditFromFirstDay)
{
    qint64 balance = storedCustomerPaise(customerId) - creditFromFirstDay;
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
    qint64 taxable = 0;
    qint64 gst = 0;
    qint64 lineTotal = 0;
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
            s.gst = std::max<qint64>(0, line.lineTotal - line.taxable);
        } else if (hasTaxable && hasGst) {
            s.taxable = line.lineTotal;
        } else {
            s.taxable = line.lineTotal;
            s.gst = hasGst ? line.gst : 0;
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

// The same for sale after sale in date order: the shown day of the sale
// before is kept for the next of that day.
class InvoiceLines
{
public:
    SaleLine operator()(const SaleRow &sale)
    {
        if (!m_started || sale.date != m_stored) {
            m_started = true;
            m_stored = sale.date;
            m_shown = accountDisplayDate(sale.date);
        }
        SaleLine shared;
        shared.date = m_shown;
        shared.invoice = sale.invoice;
        // The method is read trimmed.
        shared.method = sale.method.isEmpty() ? QStringLiteral("-") : sale.method;
        return shared;
    }

private:
    bool m_started = false;
    QString m_stored;
    QString m_shown;
};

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
SaleLine invoiceWithoutLines(const SaleLine &shared, qint64 amount)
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
    lines.reserve(std::max(book.sales.size(), book.itemLines.size()));
    // Each invoice number once.
    QSet<QString> seen;
    seen.reserve(book.sales.size());
    InvoiceLines invoiceLineOf;
    for (const SaleRow &sale : book.sales) {
        if (!sale.inPeriod || sale.invoice.isEmpty() || sale.amount <= 0)
            continue;
        if (!isInvoiceNumber(sale.invoice))
            continue;
        const qsizetype before = seen.size();
        seen.insert(sale.invoice);
        if (seen.size() == before)
            continue;

        const SaleLine shared = invoiceLineOf(sale);
        qint64 shownSum = 0;
        bool shown = false;
        book.forLinesOf(sale.invoice, [&](const ItemLine &line) {
            if (!filter.isEmpty() && !line.product.contains(filter, Qt::CaseInsensitive))
                return;
            lines.append(itemSaleLine(shared, line, book.itemsHaveTaxable, book.itemsHaveGst));
            shownSum += lines.constLast().lineTotal;
            shown = true;
        });
        if (shown) {
            out->salesPaise += filter.isEmpty() ? sale.amount : shownSum;
        } else if (filter.isEmpty()) {
            lines.append(invoiceWithoutLines(shared, sale.amount));
            out->salesPaise += sale.amount;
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
        out->receivedPaise += r.amount;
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
    // Each number's lines once, with the day of its first sale: the sales
    // come in date order. A number is known by its first line's place.
    QSet<qsizetype> counted;
    // Each product's place in the list; the list is put in its order after.
    QHash<QString, qsizetype> places;
    QList<ProductLine> products;
    for (const SaleRow &sale : book.sales) {
        if (!sale.inPeriod || sale.invoice.isEmpty())
            continue;
        const auto found = book.items.constFind(sale.invoice);
        if (found == book.items.cend())
            continue;
        const qsizetype before = counted.size();
        counted.insert(found->first);
        if (counted.size() == before)
            continue;
        const QString *date = &sale.date;
        book.forLinesOf(sale.invoice, [&](const ItemLine &line) {
            if (line.product.isEmpty())
                return;
            if (!filter.isEmpty() && !line.product.contains(filter, Qt::CaseInsensitive))
                return;
            auto place = places.find(line.product);
            if (place == places.end()) {
                place = places.insert(line.product, products.size());
                products.append(ProductLine{line.product, 0, 0, QString()});
            }
            ProductLine &e = products[place.value()];
            e.quantity += line.qty > 0 ? line.qty : 0.0;
            e.amount += line.lineTotal;
            if (e.lastSaleDate.isEmpty() || *date > e.lastSaleDate)
                e.lastSaleDate = *date;
        });
    }
    out->productSummary = AccountRows(productsInOrder(std::move(products)));
}

struct LedgerEntry
{
    LedgerLine line;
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

// A ledger line: its debit or credit and the balance after it, in paise;
// the balance's change is the amount shown beside it.
AccountRow ledgerCells(const QString &date, const QString &particular, qint64 debit, qint64 credit,
                       qint64 balance, const QString &reference)
{
    return AccountRow{
        text(accountDisplayDate(date)),
        text(particular),
        debit > 0 ? money(debit) : amountCell(QStringLiteral("-")),
        credit > 0 ? money(credit) : amountCell(QStringLiteral("-")),
        money(balance),
        text(accountDisplayText(reference)),
    };
}

// The one line of a ledger without movements.
AccountRow openingLedgerCells(qint64 opening)
{
    return AccountRow{
        text(QStringLiteral("-")),
        text(QStringLiteral("Opening Balance / No transactions")),
        text(QStringLiteral("-")),
        text(QStringLiteral("-")),
        money(opening),
        text(QStringLiteral("-")),
    };
}

void buildLedger(const QList<const SaleRow *> &sales, const QList<ReceiptRow> &receipts,
                 const QList<NoteRow> &returns, qint64 opening, CustomerAccount *out)
{
    QList<LedgerEntry> entries;
    entries.reserve(sales.size() + receipts.size() + returns.size());
    for (const SaleRow *sale : sales) {
        const SaleRow &r = *sale;
        entries.append(LedgerEntry{{r.date, 1, r.invoice, r.method, r.amount, 0, 0}, r.date % u"|1|" % r.invoice});
    }
    for (const ReceiptRow &r : receipts)
        entries.append(LedgerEntry{{r.date, 2, r.receiptNo, r.mode, 0, r.amount, 0}, r.date % u"|2|" % r.receiptNo});
    for (const NoteRow &r : returns) {
        entries.append(LedgerEntry{{r.date, 3, r.invoice, QStringLiteral("-"), 0, r.amount, 0},
                                   r.date % u"|3|" % r.invoice});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const LedgerEntry &a, const LedgerEntry &b) {
        return a.sortKey < b.sortKey;
    });

    QList<LedgerLine> lines;
    lines.reserve(std::max<qsizetype>(entries.size(), 1));
    qint64 balance = opening;
    for (LedgerEntry &e : entries) {
        balance += e.line.debit - e.line.credit;
        e.line.balance = balance;
        lines.append(std::move(e.line));
    }
    if (lines.isEmpty()) {
        LedgerLine only;
        only.balance = opening;
        lines.append(only);
    }
    out->ledger = AccountRows(std::move(lines));
}

} // namespace

qsizetype AccountRows::size() const
{
    switch (m_kind) {
    case Kind::SaleLines:
        return m_lines.size();
    case Kind::Products:
        return m_products.size();
    case Kind::Ledger:
        return m_ledger.size();
    case Kind::Cells:
        break;
    }
    return m_rows.size();
}

AccountCell AccountRows::cell(qsizetype row, int column) const
{
    if (m_kind == Kind::Ledger) {
        const LedgerLine &l = m_ledger.at(row);
        if (l.kind == 0) {
            const AccountRow cells = openingLedgerCells(l.balance);
            return column >= 0 && column < cells.size() ? cells.at(column) : AccountCell{};
        }
        switch (column) {
        case 0:
            return text(accountDisplayDate(l.date));
        case 1:
            return text(ledgerParticular(l.kind, l.number));
        case 2:
            return l.debit > 0 ? money(l.debit) : amountCell(QStringLiteral("-"));
        case 3:
            return l.credit > 0 ? money(l.credit) : amountCell(QStringLiteral("-"));
        case 4:
            return money(l.balance);
        case 5:
            return text(l.reference.isEmpty() ? QStringLiteral("-") : l.reference);
        default:
            return AccountCell{};
        }
    }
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
        return text(l.gstRate > 0 ? amountText(l.gstRate) + QLatin1Char('%') : QStringLiteral("-"));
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
    if (m_kind == Kind::Ledger)
        return column == 4 || (m_ledger.at(row).kind != 0 && (column == 2 || column == 3));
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
    const int columns = m_kind == Kind::Products ? 4 : m_kind == Kind::Ledger ? 6 : 12;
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


qint64 storedCustomerPaise(int customerId)
{
    if (customerId < 1 || !hasColumns(kCustomers, {QStringLiteral("opening_balance")}))
        return 0;
    QSqlQuery q(appDatabase());
    QString error;
    if (!runQuery(q, QString::fromLatin1(kStoredBalanceSql), {customerId}, &error)) {
        qDebug() << "Customer balance error:" << error;
        return 0;
    }
    return q.next() ? storedPaise(q.value(0)) : 0;
}

qint64 periodOpeningPaise(int customerId, const QString &from)
{
    if (customerId < 1)
        return 0;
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
        out.returnsPaise += r.amount;
    buildProductSummary(book, filter, &out);

    const CreditSales credit = creditSales(book);
    for (const SaleRow *r : credit.period)
        out.creditPaise += r->amount;
    out.openingPaise = openingFrom(period.customerId, book, credit.fromFirstDay);
    out.outstandingPaise = out.openingPaise + out.creditPaise - out.receivedPaise - out.returnsPaise;
    buildLedger(credit.period, receipts, returns, out.openingPaise, &out);
    return out;
}

QString outstandingColour(qint64 outstandingPaise)
{
    if (outstandingPaise > 0)
        return QStringLiteral("#dc2626");
    if (outstandingPaise < 0)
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
    // Without the index of names each page would sort every customer.
    if (!hasTable(kCustomers) || !bookHoldsIndexLeading(kCustomers, QString::fromLatin1(kCustomerChoicesKeys)))
        return nullptr;
    return std::make_unique<CustomerChoicesSource>();
}

// ----- the report's pages ----------------------------------------------------

namespace {

// Statements of the paged report. Column names come only from the probes;
// "%n" marks where a probed name goes, and PAISE(column) the column's paise
// as storedPaiseSql reads them. SQLite's parser nests only so deep: a
// statement holds PAISE at most one subquery down, where each amount's
// paise are worked out once per row (a subquery with LIMIT is not merged
// into the statement around it). Amounts read row by row are read by
// storedPaise as they come.

// The customer's sales from the period's first day on, with the item lines
// of those of the period (a row per line, one for a sale without lines):
// each sale's id, number and amount, whether it is on credit, whether its
// number is an invoice's and whether it lies in the period, and the line's
// product; the number and the product also as their bytes, so that a plain
// one is told apart with no text made of it. One pass gives the cards' sums
// of the sales, the sales history's row count and the product summary's
// products.
const char kSalesPassSql[] = R"(SELECT s.id, s.%1, s.total_amount, (%2) AS credit, (%3) AS invoice,
      (s.date <= ?) AS inPeriod, %4, CAST(s.%1 AS BLOB), CAST(%4 AS BLOB)
    FROM sales_ledgers AS s%5
    WHERE s.customer_id = ? AND s.date >= ?)";
const char kPassLinesJoin[] = R"( LEFT JOIN invoice_items_history AS i
      ON s.date <= ? AND TRIM(COALESCE(s.%1, '')) <> '' AND i.%2 = s.%1)";

// Receipts from the first day on, all as stored, and those of the period above 0.
const char kReceiptFiguresSql[] = R"(SELECT
    COALESCE(SUM(paise), 0),
    COUNT(CASE WHEN date <= ? AND paise > 0 THEN 1 END),
    COALESCE(SUM(CASE WHEN date <= ? AND paise > 0 THEN paise END), 0)
  FROM (SELECT date, PAISE(amount) AS paise FROM payment_records
        WHERE customer_id = ? AND date >= ?%1 LIMIT -1 OFFSET 0))";

const char kReturnFiguresSql[] = R"(SELECT
    COALESCE(SUM(paise), 0),
    COUNT(CASE WHEN %1 <= ? AND paise > 0 THEN 1 END),
    COALESCE(SUM(CASE WHEN %1 <= ? AND paise > 0 THEN paise END), 0)
  FROM (SELECT %1, PAISE(%2) AS paise FROM customer_credit_notes
        WHERE customer_id = ? AND %1 >= ? LIMIT -1 OFFSET 0))";

// The item lines of the product summary: every sale of the period with a
// number counts, each once. They are summed by name as they are read, so
// the database sorts nothing. The same pass counts the sales history's
// rows: a row per item line of an invoice (INV- number, amount above 0),
// one for an invoice without lines.
const char kProductSummarySql[] = R"(SELECT i.%1, %2, %3, s.date, s.total_amount, %6
  FROM sales_ledgers AS s LEFT JOIN invoice_items_history AS i
    ON TRIM(COALESCE(s.%4, '')) <> '' AND i.%5 = s.%4
  WHERE s.customer_id = ? AND s.date BETWEEN ? AND ?)";

// Sales of the period in the whole read's order, from after the last one read.
const char kSalesPageSql[] = R"(SELECT date, total_amount, %1, id, %2 FROM sales_ledgers
    WHERE customer_id = ? AND date BETWEEN ? AND ?%3 ORDER BY date ASC, id ASC LIMIT ?)";

const char kAfterLastRead[] = " AND (date > ? OR (date = ? AND id > ?))";

// The lines of a batch of sales: as many numbers as a batch holds, those
// not needed bound to no value.
const char kPageItemsSql[] = "SELECT %1 FROM invoice_items_history WHERE %2 IN (%3)";

const char kReceiptsPageSql[] = R"(SELECT date, amount, id, %1, %2, %3 FROM payment_records
    WHERE customer_id = ? AND date BETWEEN ? AND ?%4%5 ORDER BY date ASC, id ASC LIMIT ?)";

// The ledger's three kinds of line in the order of their sort keys (date,
// kind, number; then as read): one part for each kind, each with the part's
// conditions of where the lines begin and end (%n). A line counts above 0
// paise only: those read that do not are passed over.
const char kLedgerSalesPart[] = R"(SELECT 1 AS kind, id, date, COALESCE(%1, '') AS number, total_amount AS amount,
      %2 AS reference, TRIM(COALESCE(date, '')) || '|1|' || TRIM(COALESCE(%1, '')) AS sort_key
    FROM sales_ledgers WHERE customer_id = ? AND date BETWEEN ? AND ? AND %3%4)";
const char kLedgerReceiptsPart[] = R"(SELECT 2, id, date, COALESCE(%1, ''), amount, %2,
      TRIM(COALESCE(date, '')) || '|2|' || TRIM(COALESCE(%1, '')) AS sort_key
    FROM payment_records WHERE customer_id = ? AND date BETWEEN ? AND ?%3%4)";
const char kLedgerReturnsPart[] = R"(SELECT 3, id, %1, COALESCE(%2, ''), %3, '',
      TRIM(COALESCE(%1, '')) || '|3|' || TRIM(COALESCE(%2, '')) AS sort_key
    FROM customer_credit_notes WHERE customer_id = ? AND %1 BETWEEN ? AND ?%4)";
const char kLedgerOrderSql[] = " ORDER BY sort_key, kind, date, id LIMIT ?";

// Lines after the last one read, so a line posted meanwhile is never shown
// twice; %1 the part's kind, %2 its date column.
const char kAfterLastLine[] = " AND (sort_key, %1, %2, id) > (?, ?, ?, ?)";
// Lines up to the first page's bound.
const char kUpToKey[] = " AND sort_key <= ?";

// The ledger's first page lies among the lines whose sort key is at most
// the largest of the first credit sales' keys (those sales alone fill the
// page), and no such line is dated after that sale's day followed by the
// highest character: the first page reads and sorts only those, not every
// line of the period. The sales are read in stored date order, which need
// not be the key's order; that is why the largest of their keys bounds it.
const char kLedgerFirstSalesSql[] = R"(SELECT TRIM(COALESCE(date, '')) || '|1|' || TRIM(COALESCE(%1, '')),
      TRIM(COALESCE(date, '')), total_amount, date, id FROM sales_ledgers
    WHERE customer_id = ? AND date BETWEEN ? AND ? AND %2%3
    ORDER BY date ASC, id ASC LIMIT ?)";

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

// The statement with each PAISE(column) made the column's paise as
// storedPaise reads them, so a sum or test in SQL takes every stored amount
// as the rows read one by one take it.
QString withPaise(QString sql)
{
    static const QRegularExpression paise(QStringLiteral("PAISE\\(([A-Za-z_.%0-9]+)\\)"));
    for (;;) {
        const QRegularExpressionMatch m = paise.match(sql);
        if (!m.hasMatch())
            return sql;
        sql.replace(m.capturedStart(), m.capturedLength(), storedPaiseSql(m.captured(1)));
    }
}

// A prepared statement as run: its rows, and the read let go of (no lock held
// on the book) once it goes out of scope.
class Ran
{
public:
    explicit Ran(QSqlQuery *q = nullptr)
        : m_q(q)
    {
    }
    Ran(const Ran &) = delete;
    Ran &operator=(const Ran &) = delete;
    ~Ran()
    {
        if (m_q)
            m_q->finish();
    }
    explicit operator bool() const { return m_q != nullptr; }
    bool next() { return m_q->next(); }
    QVariant value(int i) const { return m_q->value(i); }
    const QSqlQuery &query() const { return *m_q; }

private:
    QSqlQuery *m_q;
};

// Texts told apart exactly, kept as their UTF-8 bytes in one block: years
// of numbers and names cost no copy of each.
class DistinctTexts
{
public:
    void add(QByteArrayView utf8)
    {
        m_texts.push_back({m_bytes.size(), utf8.size()});
        m_bytes.append(utf8);
    }
    // How many of them differ from every other.
    qsizetype count()
    {
        sort();
        qsizetype out = 0;
        for (size_t i = 0; i < m_texts.size(); ++i)
            out += i == 0 || !same(m_texts[i - 1], m_texts[i]) ? 1 : 0;
        return out;
    }
    bool anyTwice()
    {
        return count() < qsizetype(m_texts.size());
    }

private:
    struct Text
    {
        qsizetype from;
        qsizetype size;
    };
    QByteArrayView view(const Text &t) const { return QByteArrayView(m_bytes).sliced(t.from, t.size); }
    bool same(const Text &a, const Text &b) const { return view(a) == view(b); }
    void sort()
    {
        std::sort(m_texts.begin(), m_texts.end(),
                  [this](const Text &a, const Text &b) { return view(a).compare(view(b)) < 0; });
    }

    QByteArray m_bytes;
    std::vector<Text> m_texts;
};

// A row's columns as the pass reads them, from Qt's driver or straight from
// the book's connection.
qint64 paiseAt(const Ran &q, int i)
{
    return storedPaise(q.value(i));
}

qint64 integerAt(const Ran &q, int i)
{
    return q.value(i).toLongLong();
}

double numberAt(const Ran &q, int i)
{
    return storedNumber(q.value(i));
}

// The trimmed text of a column as the rows read it, in UTF-8, with `bytes`
// the column cast to a BLOB; empty for no value.
QByteArray trimmedAt(const Ran &q, int i, int bytes)
{
    const QVariant stored = q.value(i);
    if (stored.typeId() == QMetaType::QString) {
        const QByteArray raw = q.value(bytes).toByteArray();
        if (plainAscii(raw))
            return raw;
    }
    return stored.toString().trimmed().toUtf8();
}

#ifdef ORVIQ_SHARED_SQLITE

// A text stored as plain ASCII is read as its bytes: no text is made of it.
QByteArray trimmedAt(const ConnectionRows &q, int i, int bytes)
{
    const int type = q.type(i);
    if (type == SQLITE_NULL)
        return QByteArray();
    QByteArrayView raw;
    if (type == SQLITE_TEXT && q.bytes(bytes, &raw) && plainAscii(raw))
        return raw.toByteArray();
    return q.value(i).toString().trimmed().toUtf8();
}
#endif

// The cards' sums of the sales in paise, the sales history's row count
// and the product summary's products, from the rows of kSalesPassSql.
class SalesPass
{
public:
    qint64 creditFromFirstDay = 0;
    qint64 creditSales = 0;
    qsizetype creditLines = 0;
    qint64 totalSales = 0;
    qsizetype listedLines = 0;
    qsizetype salesRows = 0;

    // False when two sales carry one number as the rows read it: each
    // sale counts once only in the whole read.
    template<typename Rows>
    bool read(Rows &q)
    {
        qint64 saleId = 0;
        bool started = false;
        bool listed = false;
        bool inPeriod = false;
        DistinctTexts numbers;
        while (q.next()) {
            const qint64 id = integerAt(q, 0);
            if (!started || id != saleId) {
                started = true;
                saleId = id;
                const QByteArray number = trimmedAt(q, 1, 7);
                if (!number.isEmpty())
                    numbers.add(number);
                const qint64 paise = paiseAt(q, 2);
                const bool credit = integerAt(q, 3) == 1;
                const bool invoice = integerAt(q, 4) == 1;
                inPeriod = integerAt(q, 5) == 1;
                listed = paise > 0 && invoice && inPeriod;
                if (paise > 0 && credit) {
                    creditFromFirstDay += paise;
                    if (inPeriod) {
                        creditSales += paise;
                        ++creditLines;
                    }
                }
                if (listed) {
                    totalSales += paise;
                    ++listedLines;
                }
            }
            if (listed)
                ++salesRows;
            // Stored names that read alike once trimmed are one product.
            if (inPeriod) {
                const QByteArray name = trimmedAt(q, 6, 8);
                if (!name.isEmpty())
                    m_names.add(name);
            }
        }
        return !numbers.anyTwice();
    }

    qsizetype products() { return m_names.count(); }

private:
    DistinctTexts m_names;
};

// The columns the paged statements read, as the open book names them.
struct AccountColumns
{
    bool pageable = false; // every list can be read a page at a time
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
    bool balanceReadable = false;
};

AccountColumns probeColumns()
{
    AccountColumns c;
    if (!hasColumns(kSales, {QStringLiteral("customer_id"), QStringLiteral("date"), QStringLiteral("total_amount"),
                             QStringLiteral("id")}))
        return c;
    c.saleInvoice = pick(kSales, kInvoiceNumberColumns);
    c.saleMethod = pick(kSales, kSaleMethodColumns);
    if (c.saleInvoice.isEmpty() || c.saleMethod.isEmpty())
        return c;

    c.receiptsReadable = hasColumns(kPayments, {QStringLiteral("customer_id"), QStringLiteral("date"),
                                                QStringLiteral("amount")});
    if (c.receiptsReadable) {
        if (!columnExists(kPayments, QStringLiteral("id")))
            return c;
        c.receiptNo = orConstant(pick(kPayments, {QStringLiteral("receipt_no"), QStringLiteral("receipt_number"),
                                                  QStringLiteral("receipt")}));
        c.receiptMode = orConstant(pick(kPayments, {QStringLiteral("payment_mode"), QStringLiteral("mode")}));
        c.receiptRemarks = orConstant(pick(kPayments, {QStringLiteral("remarks"), QStringLiteral("remark"),
                                                       QStringLiteral("narration"), QStringLiteral("description")}));
        if (columnExists(kPayments, QStringLiteral("party_type")))
            c.receiptClause = QString::fromLatin1(kCustomerReceiptClause);
    }

    if (hasColumns(kNotes, {QStringLiteral("customer_id")})) {
        c.noteDate = pick(kNotes, {QStringLiteral("voucher_date"), QStringLiteral("date")});
        c.noteAmount = pick(kNotes, {QStringLiteral("total_amount"), QStringLiteral("amount")});
        c.notesReadable = !c.noteDate.isEmpty() && !c.noteAmount.isEmpty();
        if (c.notesReadable && !columnExists(kNotes, QStringLiteral("id")))
            return c;
        c.noteInvoice = orConstant(pick(kNotes, kInvoiceNumberColumns));
    }

    if (hasTable(kItems)) {
        c.itemInvoice = pick(kItems, kInvoiceNumberColumns);
        c.itemProduct = pick(kItems, {QStringLiteral("product_name"), QStringLiteral("product"),
                                      QStringLiteral("item_name"), QStringLiteral("description")});
        c.itemsReadable = !c.itemInvoice.isEmpty() && !c.itemProduct.isEmpty();
    }
    if (c.itemsReadable) {
        const QString hsn = pick(kItems, {QStringLiteral("hsn"), QStringLiteral("hsn_code")});
        c.itemQty = pick(kItems, {QStringLiteral("qty"), QStringLiteral("quantity")});
        const QString rate = pick(kItems, {QStringLiteral("rate"), QStringLiteral("selling_price"),
                                           QStringLiteral("price")});
        c.itemTotal = pick(kItems, {QStringLiteral("total_amount"), QStringLiteral("amount"),
                                    QStringLiteral("line_total"), QStringLiteral("total")});
        c.itemsHaveTaxable = columnExists(kItems, QStringLiteral("taxable_amount"));
        c.itemsHaveGst = columnExists(kItems, QStringLiteral("gst_amount"));
        c.itemColumns = {
            c.itemInvoice, c.itemProduct, orConstant(hsn), orConstant(c.itemQty, "0"), orConstant(rate, "0"),
            orConstant(c.itemTotal, "0"),
            c.itemsHaveTaxable ? QStringLiteral("taxable_amount") : QStringLiteral("0"),
            c.itemsHaveGst ? QStringLiteral("gst_amount") : QStringLiteral("0"),
            columnExists(kItems, QStringLiteral("gst_rate")) ? QStringLiteral("gst_rate") : QStringLiteral("0"),
            columnExists(kItems, QStringLiteral("tax_type")) ? QStringLiteral("tax_type") : QStringLiteral("''"),
        };
    }
    c.balanceReadable = hasColumns(kCustomers, {QStringLiteral("opening_balance")});
    c.pageable = true;
    return c;
}

} // namespace

struct AccountStatements::Ready
{
    // The book as it was when the columns were probed and the statements
    // prepared.
    QString mark;
    AccountColumns columns;
    // By their text as written (PAISE(...) not yet made SQL): each stays
    // where it is while others are added.
    std::map<QString, std::unique_ptr<QSqlQuery>> statements;

    // The statement prepared; null (its reason logged) when it cannot be.
    QSqlQuery *statement(const QString &sql, const char *what)
    {
        auto found = statements.find(sql);
        if (found == statements.end()) {
            auto q = std::make_unique<QSqlQuery>(appDatabase());
            q->setForwardOnly(true);
            if (!q->prepare(withPaise(sql))) {
                qDebug() << what << q->lastError().text();
                return nullptr;
            }
            found = statements.emplace(sql, std::move(q)).first;
        }
        return found->second.get();
    }

    // The statement run with its values bound in order; its rows are read
    // through the Ran.
    QSqlQuery *run(const QString &sql, const QVariantList &values, const char *what)
    {
        QSqlQuery *q = statement(sql, what);
        if (!q)
            return nullptr;
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values.at(i));
        if (!q->exec()) {
            qDebug() << what << q->lastError().text();
            q->finish();
            return nullptr;
        }
        return q;
    }
};

AccountStatements::AccountStatements() = default;

AccountStatements::~AccountStatements() = default;

AccountStatements::Ready &AccountStatements::ready()
{
    if (!d)
        d = std::make_unique<Ready>();
    // A book changed since (another connection's commit, a write, a column
    // added, the file opened again) is probed and prepared for anew.
    const QString mark = bookChangeMark();
    if (mark.isEmpty() || mark != d->mark) {
        d->statements.clear();
        d->columns = probeColumns();
        d->mark = mark;
    }
    return *d;
}

struct CustomerAccountPages::Reader
{
    AccountPeriod period;
    AccountStatements *statements = nullptr;
    // The statements as made ready for the book at the start of the
    // account's reading and of each fetch.
    AccountStatements::Ready *ready = nullptr;
    // The columns as probed when the account was read.
    AccountColumns c;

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
    // The last ledger line read, shown or passed over.
    QString lastLineKey;
    int lastLineKind = 0;
    QVariant lastLineDate;
    qint64 lastLineId = 0;
    qint64 balance = 0;

    // One of the prepared statements run.
    QSqlQuery *run(const QString &sql, const QVariantList &values, const char *what) const
    {
        return ready->run(sql, values, what);
    }
    // The ledger's lines from lastLineKey on (when from the last line) up
    // to the bound (when bounded), dated up to lastDay.
    QString ledgerPage(const QString &lastDay, bool afterLastLine, const QString &bound, QVariantList *values) const;
    // The bound of the ledger's first page of count lines: its last day and
    // largest sort key; false when the first lines must all be sorted.
    bool ledgerFirstPageBound(qsizetype count, QString *lastDay, QString *largestKey) const;
    // False when the sales carry repeated numbers: those books are read
    // whole. The product summary's count and the sales history's with them.
    bool readFigures(CustomerAccount *out, qsizetype totals[4]);
    bool readSalesPass(SalesPass *pass) const;
    // The product summary, and the sales history's row count where the
    // invoices have item lines; false when it could not be read.
    bool readProductSummary(QList<ProductLine> *out, qsizetype *salesRows) const;
    bool fetchSales(qsizetype count, AccountRows *rows);
    bool fetchReceipts(qsizetype count, AccountRows *rows);
    bool fetchLedger(qsizetype count, AccountRows *rows);
};

QString CustomerAccountPages::Reader::ledgerPage(const QString &lastDay, bool afterLastLine, const QString &bound,
                                                QVariantList *values) const
{
    const QVariantList bounds = {period.customerId, period.from, lastDay};
    QVariantList begins;
    if (afterLastLine)
        begins << lastLineKey << lastLineKind << lastLineDate << lastLineId;
    if (!bound.isEmpty())
        begins << bound;
    const auto begin = [&](int kind, const QString &date) {
        QString out;
        if (afterLastLine)
            out += QString::fromLatin1(kAfterLastLine).arg(QString::number(kind), date);
        if (!bound.isEmpty())
            out += QString::fromLatin1(kUpToKey);
        return out;
    };
    QStringList parts = {QString::fromLatin1(kLedgerSalesPart)
                             .arg(c.saleInvoice, c.saleMethod, creditTestSql(c.saleMethod),
                                  begin(1, QStringLiteral("date")))};
    *values << bounds << begins;
    if (c.receiptsReadable) {
        parts << QString::fromLatin1(kLedgerReceiptsPart)
                     .arg(c.receiptNo, c.receiptMode, c.receiptClause, begin(2, QStringLiteral("date")));
        *values << bounds << begins;
    }
    if (c.notesReadable) {
        parts << QString::fromLatin1(kLedgerReturnsPart)
                     .arg(c.noteDate, c.noteInvoice, c.noteAmount, begin(3, c.noteDate));
        *values << bounds << begins;
    }
    return parts.join(QStringLiteral("\n    UNION ALL ")) + QString::fromLatin1(kLedgerOrderSql);
}

bool CustomerAccountPages::Reader::ledgerFirstPageBound(qsizetype count, QString *lastDay,
                                                        QString *largestKey) const
{
    // The first count credit sales above 0, read on past those that are not.
    qsizetype found = 0;
    QByteArray largest; // as SQLite orders texts: their UTF-8 bytes
    QString day;
    bool after = false;
    QVariant afterDate;
    qint64 afterId = 0;
    while (found < count) {
        const qsizetype wanted = count - found;
        QVariantList values = {period.customerId, period.from, period.to};
        if (after)
            values << afterDate << afterDate << afterId;
        values << wanted;
        Ran q(run(QString::fromLatin1(kLedgerFirstSalesSql)
                      .arg(c.saleInvoice, creditTestSql(c.saleMethod),
                           after ? QString::fromLatin1(kAfterLastRead) : QString()),
                  values, "Ledger bound error:"));
        if (!q)
            return false;
        qsizetype read = 0;
        while (q.next()) {
            ++read;
            afterDate = q.value(3);
            afterId = q.value(4).toLongLong();
            if (storedPaise(q.value(2)) <= 0)
                continue;
            const QByteArray key = q.value(0).toString().toUtf8();
            if (found++ == 0 || key > largest) {
                largest = key;
                day = q.value(1).toString();
            }
        }
        if (read < wanted)
            break;
        after = true;
    }
    if (found < count)
        return false;
    // A day holding a character below the space could sort a later, spaced
    // day before it once trimmed.
    for (const QChar ch : day) {
        if (ch.unicode() < 0x20)
            return false;
    }
    const QString dayEnd = day + QString::fromUcs4(U"\U0010FFFF", 1);
    *largestKey = QString::fromUtf8(largest);
    *lastDay = period.to.toUtf8() < dayEnd.toUtf8() ? period.to : dayEnd;
    return true;
}

bool CustomerAccountPages::Reader::readSalesPass(SalesPass *pass) const
{
    const QString join = c.itemsReadable ? QString::fromLatin1(kPassLinesJoin).arg(c.saleInvoice, c.itemInvoice)
                                         : QString();
    const QString sql =
        QString::fromLatin1(kSalesPassSql)
            .arg(c.saleInvoice, creditTestSql(QStringLiteral("s.") + c.saleMethod),
                 invoiceNumberAsReadTestSql(QStringLiteral("s.") + c.saleInvoice),
                 c.itemsReadable ? QStringLiteral("i.") + c.itemProduct : QStringLiteral("NULL"), join);
    QVariantList values = {period.to};
    if (c.itemsReadable)
        values << period.to;
    values << period.customerId << period.from;
#ifdef ORVIQ_SHARED_SQLITE
    // Years of sales and lines read straight from the book's connection:
    // no value is made of a column the pass does not need as one.
    if (const auto q = bookRows(sql, values))
        return pass->read(*q);
#endif
    Ran q(run(sql, values, "Sales figures error:"));
    return q && pass->read(q);
}

bool CustomerAccountPages::Reader::readFigures(CustomerAccount *out, qsizetype totals[4])
{
    const AccountPeriod &p = period;
    SalesPass sales;
    if (!readSalesPass(&sales))
        return false;
    out->creditPaise = sales.creditSales;
    qsizetype ledgerRows = sales.creditLines;
    out->salesPaise = sales.totalSales;
    // Without item lines every invoice of the history is one row.
    totals[int(AccountTable::Sales)] = c.itemsReadable ? sales.salesRows : sales.listedLines;
    totals[int(AccountTable::Products)] = sales.products();
    qint64 receiptsFromFirstDay = 0;
    if (c.receiptsReadable) {
        Ran q(run(QString::fromLatin1(kReceiptFiguresSql).arg(c.receiptClause), {p.to, p.to, p.customerId, p.from},
                  "Customer payment figures error:"));
        if (q && q.next()) {
            receiptsFromFirstDay = q.value(0).toLongLong();
            totals[int(AccountTable::Payments)] = q.value(1).toLongLong();
            out->receivedPaise = q.value(2).toLongLong();
            ledgerRows += q.value(1).toLongLong();
        }
    }
    qint64 returnsFromFirstDay = 0;
    if (c.notesReadable) {
        Ran q(run(QString::fromLatin1(kReturnFiguresSql).arg(c.noteDate, c.noteAmount),
                  {p.to, p.to, p.customerId, p.from}, "Customer return figures error:"));
        if (q && q.next()) {
            returnsFromFirstDay = q.value(0).toLongLong();
            ledgerRows += q.value(1).toLongLong();
            out->returnsPaise = q.value(2).toLongLong();
        }
    }
    qint64 stored = 0;
    if (c.balanceReadable) {
        Ran q(run(QString::fromLatin1(kStoredBalanceSql), {p.customerId}, "Customer balance error:"));
        if (q && q.next())
            stored = storedPaise(q.value(0));
    }
    // The stored balance holds every movement posted: those from the
    // period's first day on are taken back.
    out->openingPaise = stored - sales.creditFromFirstDay + receiptsFromFirstDay + returnsFromFirstDay;
    out->outstandingPaise = out->openingPaise + out->creditPaise - out->receivedPaise - out->returnsPaise;
    // An empty ledger shows its opening line.
    totals[int(AccountTable::Ledger)] = std::max<qsizetype>(ledgerRows, 1);
    balance = out->openingPaise;
    return true;
}

namespace {

// The product summary from the rows of kProductSummarySql: stored names
// that read alike once trimmed are one product, its last sale the latest of
// its lines' days; and the sales history's rows.
template<typename Rows>
QList<ProductLine> productSummaryOf(Rows &q, qsizetype *salesRows)
{
    *salesRows = 0;
    QHash<QString, ProductLine> products;
    while (q.next()) {
        if (integerAt(q, 5) == 1 && paiseAt(q, 4) > 0)
            ++*salesRows;
        const QVariant stored = q.value(0);
        if (stored.isNull())
            continue;
        const QString name = readText(stored);
        if (name.isEmpty())
            continue;
        ProductLine &e = products[name];
        e.name = name;
        e.quantity += std::max(numberAt(q, 1), 0.0);
        e.amount += std::max<qint64>(paiseAt(q, 2), 0);
        const QString date = readText(q.value(3));
        if (e.lastSaleDate.isEmpty() || date > e.lastSaleDate)
            e.lastSaleDate = date;
    }
    return productsInOrder(products.values());
}

} // namespace

bool CustomerAccountPages::Reader::readProductSummary(QList<ProductLine> *out, qsizetype *salesRows) const
{
    // Without item lines every invoice of the history is one row.
    if (!c.itemsReadable)
        return true;
    const auto line = [](const QString &column) {
        return column.isEmpty() ? QStringLiteral("0") : QStringLiteral("i.") + column;
    };
    const QString sql = QString::fromLatin1(kProductSummarySql)
                            .arg(c.itemProduct, line(c.itemQty), line(c.itemTotal), c.saleInvoice, c.itemInvoice,
                                 invoiceNumberAsReadTestSql(QStringLiteral("s.") + c.saleInvoice));
    const QVariantList values = {period.customerId, period.from, period.to};
#ifdef ORVIQ_SHARED_SQLITE
    // Years of lines read straight from the book's connection.
    if (const auto q = bookRows(sql, values)) {
        *out = productSummaryOf(*q, salesRows);
        return true;
    }
#endif
    Ran q(run(sql, values, "Product summary error:"));
    if (!q)
        return false;
    *out = productSummaryOf(q, salesRows);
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
        QList<SaleRow> batch;
        QVariantList numbers;
        int read = 0;
        {
            Ran q(run(QString::fromLatin1(kSalesPageSql)
                          .arg(c.saleInvoice, c.saleMethod,
                               salesStarted ? QString::fromLatin1(kAfterLastRead) : QString()),
                      values, "Sales query error:"));
            if (!q) {
                salesDone = true;
                return false;
            }
            while (q.next()) {
                ++read;
                lastSaleDate = q.value(0).toString();
                lastSaleId = q.value(3).toLongLong();
                SaleRow r;
                r.date = readText(q.value(0));
                r.amount = positivePaise(q.value(1));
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
        }
        salesStarted = true;
        // A short batch ends the list.
        if (read < kSalesBatch)
            salesDone = true;

        QHash<QString, QList<ItemLine>> items;
        if (c.itemsReadable && !numbers.isEmpty()) {
            while (numbers.size() < kSalesBatch)
                numbers << QVariant();
            Ran iq(run(QString::fromLatin1(kPageItemsSql)
                           .arg(c.itemColumns.join(QStringLiteral(", ")), c.itemInvoice, placeholders(kSalesBatch)),
                       numbers, "Sales item query error:"));
            while (iq && iq.next())
                items[readText(iq.value(0))] << itemLineFrom(iq.query());
        }
        for (const SaleRow &sale : batch) {
            const SaleLine shared = invoiceLine(sale);
            const QList<ItemLine> lines = items.value(sale.invoice);
            for (const ItemLine &line : lines)
                rows->append(itemSaleLine(shared, line, c.itemsHaveTaxable, c.itemsHaveGst));
            if (lines.isEmpty())
                rows->append(invoiceWithoutLines(shared, sale.amount));
        }
    }
    return true;
}

bool CustomerAccountPages::Reader::fetchReceipts(qsizetype count, AccountRows *rows)
{
    const qsizetype wanted = rows->size() + count;
    while (c.receiptsReadable && !receiptsDone && rows->size() < wanted) {
        const qsizetype batchSize = std::max<qsizetype>(wanted - rows->size(), kSalesBatch);
        QVariantList values = {period.customerId, period.from, period.to};
        if (receiptsStarted)
            values << lastReceiptDate << lastReceiptDate << lastReceiptId;
        values << batchSize;
        Ran q(run(QString::fromLatin1(kReceiptsPageSql)
                      .arg(c.receiptNo, c.receiptMode, c.receiptRemarks, c.receiptClause,
                           receiptsStarted ? QString::fromLatin1(kAfterLastRead) : QString()),
                  values, "Customer payment query error:"));
        if (!q) {
            receiptsDone = true;
            return false;
        }
        qsizetype read = 0;
        while (q.next()) {
            ++read;
            lastReceiptDate = q.value(0).toString();
            lastReceiptId = q.value(2).toLongLong();
            const ReceiptRow r = receiptRowFrom(q.query());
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
    const bool first = !ledgerStarted;
    QString lastDay = period.to;
    QString bound;
    if (first && !ledgerFirstPageBound(count, &lastDay, &bound))
        lastDay = period.to;
    qsizetype shown = 0;
    // Lines are read until count of them are shown or the ledger ends;
    // those not above 0 paise are passed over.
    while (shown < count && !ledgerDone) {
        QVariantList values;
        const QString sql = ledgerPage(lastDay, ledgerStarted, bound, &values);
        const qsizetype wanted = count - shown;
        values << wanted;
        Ran q(run(sql, values, "Ledger query error:"));
        if (!q) {
            ledgerDone = true;
            return false;
        }
        qsizetype read = 0;
        while (q.next()) {
            ++read;
            const int kind = q.value(0).toInt();
            lastLineKind = kind;
            lastLineId = q.value(1).toLongLong();
            lastLineDate = q.value(2);
            lastLineKey = q.value(6).toString();
            const qint64 amount = storedPaise(q.value(4));
            if (amount <= 0)
                continue;
            ++shown;
            // Sales raise the balance, receipts and returns lower it; a
            // return's reference is "-".
            const qint64 debit = kind == 1 ? amount : 0;
            const qint64 credit = kind == 1 ? 0 : amount;
            balance += debit - credit;
            rows->append(ledgerCells(readText(q.value(2)), ledgerParticular(kind, readText(q.value(3))), debit,
                                     credit, balance, kind == 3 ? QStringLiteral("-") : readText(q.value(5))));
        }
        ledgerStarted = read > 0 || ledgerStarted;
        if (read < wanted) {
            // The bounded first lines hold at least count shown: past them
            // the ledger is read on to its end.
            if (bound.isEmpty())
                ledgerDone = true;
            bound.clear();
            lastDay = period.to;
        }
    }
    ledgerStarted = true;
    if (first && shown == 0)
        rows->append(openingLedgerCells(balance));
    return true;
}

CustomerAccountPages::CustomerAccountPages(const AccountPeriod &period, AccountStatements *statements)
    : m_sales(QList<SaleLine>())
{
    if (period.customerId < 1)
        return;
    if (period.productFilter.trimmed().isEmpty()) {
        if (!statements) {
            m_ownStatements = std::make_unique<AccountStatements>();
            statements = m_ownStatements.get();
        }
        auto reader = std::make_unique<Reader>();
        reader->period = period;
        reader->statements = statements;
        reader->ready = &statements->ready();
        reader->c = reader->ready->columns;
        // The product rows wait until they are shown; their count and the
        // sales history's are known with the figures.
        if (reader->c.pageable && reader->readFigures(&m_figures, m_totals)) {
            d = std::move(reader);
            return;
        }
        m_figures = CustomerAccount();
    }
    CustomerAccount whole = loadCustomerAccount(period);
    m_sales = std::move(whole.salesHistory);
    m_payments = AccountRows(std::move(whole.paymentHistory));
    m_ledger = AccountRows(std::move(whole.ledger));
    m_products = AccountRows(std::move(whole.productSummary));
    m_figures = std::move(whole);
    m_figures.salesHistory = AccountRows(QList<SaleLine>());
    m_figures.paymentHistory.clear();
    m_figures.ledger = AccountRows();
    m_figures.productSummary = AccountRows();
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
        return d->receiptsDone || !d->c.receiptsReadable;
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
    d->ready = &d->statements->ready();
    // A list ends where its reading ends, whatever its count said.
    switch (list) {
    case AccountTable::Sales:
        d->fetchSales(count, &m_sales);
        if (d->salesDone)
            m_totals[int(list)] = m_sales.size();
        break;
    case AccountTable::Payments:
        d->fetchReceipts(count, &m_payments);
        if (d->receiptsDone || !d->c.receiptsReadable)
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
