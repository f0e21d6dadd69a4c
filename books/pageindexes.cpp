#include "pageindexes.h"

#include "money.h"

#include "core/searchpattern.h"

const NumberedCodes kPurchaseVoucherCodes{"purchase_ledgers", "invoice_no", "M", 9};
const NumberedCodes kGstProductCodes{"product_master", "product_code", "ITM-", 18};
const NumberedCodes kNonGstProductCodes{"product_master_nongst", "product_code", "ITM-", 18};

QString plainTextKeySql(const QString &column, const QString &missing)
{
    return QStringLiteral("(CASE WHEN %1 IS NULL THEN '%2' WHEN typeof(%1) = 'integer' OR (typeof(%1) = 'text' "
                          "AND %1 NOT GLOB '*[^ -~]*') THEN COALESCE(NULLIF(TRIM(%1), ''), '%2') END)")
        .arg(column, missing);
}

QString storedFigureKeySql(const QString &column)
{
    return QStringLiteral("(CASE typeof(%1) WHEN 'integer' THEN %1 + 0.0 WHEN 'real' THEN %1 "
                          "WHEN 'null' THEN 0.0 END)")
        .arg(column);
}

QString otherDateFormsSql(const QString &column)
{
    return QStringLiteral("%1 NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'").arg(column);
}

QString lineSplitTestSql(const QString &prefix)
{
    return QStringLiteral("(COALESCE(%1taxable_amount,0) <> 0 OR COALESCE(%1gst_amount,0) <> 0)").arg(prefix);
}

QString lineOddAmountsSql(const QString &prefix)
{
    return QStringLiteral("(typeof(%1total_amount) IN ('text', 'blob') OR typeof(%1taxable_amount) IN ('text', 'blob') "
                          "OR typeof(%1gst_amount) IN ('text', 'blob'))")
        .arg(prefix);
}

QString oddProductNamesSql()
{
    return QStringLiteral("(typeof(product_name) <> 'text' OR product_name GLOB '*[^ -~]*' OR product_name GLOB ' *' "
                          "OR product_name GLOB '* ' OR length(CAST(product_name AS BLOB)) <> length(product_name))");
}

// Plain are no value, a whole number (an id one that fits an int) and a
// text of printable ASCII alone.
QString directoryOddRowsSql(const QString &id, const QStringList &texts)
{
    QStringList plain;
    if (id != QLatin1String("NULL")) {
        plain << QStringLiteral("(%1 IS NULL OR (typeof(%1) = 'integer' AND %1 BETWEEN -2147483648 AND 2147483647))")
                     .arg(id);
    }
    for (const QString &column : texts) {
        if (column == QLatin1String("NULL"))
            continue;
        plain << QStringLiteral("(%1 IS NULL OR typeof(%1) = 'integer' OR (typeof(%1) = 'text' AND %1 NOT GLOB "
                                "'*[^ -~]*' AND length(CAST(%1 AS BLOB)) = length(%1)))")
                     .arg(column);
    }
    return plain.isEmpty() ? QStringLiteral("0") : QStringLiteral("NOT (%1)").arg(plain.join(QStringLiteral(" AND ")));
}

QString productListBusinessKeySql()
{
    return QStringLiteral("COALESCE(TRIM(business_type), '')");
}

QString productListSortSql(const QString &column, bool number)
{
    return number ? storedNumberSql(column) : QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(column);
}

QString stockNameKeySql()
{
    return QStringLiteral("COALESCE(CAST(product_name AS TEXT), '')");
}

// "typeof(id) = 'integer'", true of every row (the id is the rowid), is
// said by the count's read only, so no other read is planned on its index.
QString stockFiguresConditionSql()
{
    return QStringLiteral("status = 'Active' AND typeof(id) = 'integer'");
}

const PickerIndex kPurchasablePicker{QLatin1String("product_master"),
                                     QLatin1String("product_name"),
                                     QLatin1String("COALESCE(status, 'Active') = 'Active'"),
                                     true,
                                     QLatin1String("idx_product_master_purchase_picker"),
                                     QLatin1String("product_name COLLATE NOCASE, id")};
const PickerIndex kReturnablePicker{QLatin1String("product_master"),
                                    QLatin1String("product_name"),
                                    QLatin1String("status = 'Active'"),
                                    true,
                                    QLatin1String("idx_product_master_return_picker"),
                                    QLatin1String("product_name, id")};
const PickerIndex kCustomerPicker{QLatin1String("customers"), QLatin1String("name"), QLatin1String(), true,
                                  QLatin1String("idx_customers_picker"), QLatin1String("name, id")};
// A condition true of every row keeps the index to its list, so the plans
// of the other statements on the table stay as they were.
const PickerIndex kEveryCustomerPicker{QLatin1String("customers"), QLatin1String("name"),
                                       QLatin1String("+id IS NOT NULL"), false,
                                       QLatin1String("idx_customers_every_picker"), QLatin1String("name, id")};
const PickerIndex kSupplierPicker{QLatin1String("suppliers"), QLatin1String("name"), QLatin1String("+id IS NOT NULL"),
                                  false, QLatin1String("idx_suppliers_picker"),
                                  QLatin1String("name COLLATE NOCASE, id")};
const PickerIndex kGstSalePicker{QLatin1String("product_master"),
                                 QLatin1String("product_name"),
                                 QLatin1String("status = 'Active' AND +id IS NOT NULL"),
                                 false,
                                 QLatin1String("idx_product_master_sale_picker"),
                                 QLatin1String("TRIM(COALESCE(business_type, '')), product_name, id"),
                                 true};
const PickerIndex kNonGstSalePicker{QLatin1String("product_master_nongst"),
                                    QLatin1String("product_name"),
                                    QLatin1String("status = 'Active' AND +id IS NOT NULL"),
                                    false,
                                    QLatin1String("idx_product_master_nongst_sale_picker"),
                                    QLatin1String("TRIM(COALESCE(business_type, '')), product_name, id"),
                                    true};

QString pickerBusinessTypeSql()
{
    return QStringLiteral("TRIM(COALESCE(business_type, ''))");
}

// "+id": the rowid is no way into the list.
QString pickerListedSql(const PickerIndex &picker)
{
    QStringList terms;
    if (!picker.status.isEmpty())
        terms << QString(picker.status);
    if (picker.named)
        terms << QStringLiteral("+id > 0 AND TRIM(%1, %2) <> ''").arg(picker.nameColumn, sqlTrimmedBlanks());
    return terms.join(QLatin1String(" AND "));
}

// Text of printable ASCII alone, as many characters as bytes.
QString pickerPlainNameSql(const PickerIndex &picker)
{
    return QStringLiteral("(typeof(%1) = 'text' AND %1 NOT GLOB '*[^ -~]*' AND length(CAST(%1 AS BLOB)) = length(%1))")
        .arg(picker.nameColumn);
}

// The listed rows, with a condition true of every row that keeps other
// statements to their own indexes.
QString pickerWidthsSql(const PickerIndex &picker)
{
    return pickerListedSql(picker) + QStringLiteral(" AND typeof(id) IS NOT NULL");
}

namespace {

struct PageIndex
{
    QString follows; // "table(column, ...)"
    QString sql;
};

QString index(const QString &name, const QString &on, const QString &columns, const QString &where = QString())
{
    QString sql = QStringLiteral("CREATE INDEX %1 ON %2(%3)").arg(name, on, columns);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

QList<PageIndex> plainIndexes()
{
    return {
        // The ledgers select a customer's notes by customer and date.
        {QStringLiteral("customer_credit_notes(customer_id, voucher_date)"),
         QStringLiteral("CREATE INDEX idx_customer_credit_notes_customer "
                        "ON customer_credit_notes(customer_id, voucher_date)")},
        // A bill's lines joined to it by number; numbers checked before saving.
        {QStringLiteral("purchase_ledgers(invoice_no)"),
         QStringLiteral("CREATE INDEX idx_purchase_ledgers_invoice_no ON purchase_ledgers(invoice_no)")},
        {QStringLiteral("purchase_items_history(invoice_no)"),
         QStringLiteral("CREATE INDEX idx_purchase_items_history_invoice_no ON purchase_items_history(invoice_no)")},
        // A sale's item lines found by its number and read from the index
        // alone: the invoice, the customer pages and the returns.
        {QStringLiteral("invoice_items_history(invoice_no, id, product_name, qty, taxable_amount, gst_amount)"),
         QStringLiteral("CREATE INDEX idx_invoice_items_history_lines ON invoice_items_history"
                        "(invoice_no, id, product_name, qty, taxable_amount, gst_amount)")},
        // A product looked up by name, and the product-wise summary's latest
        // rate of a name, from this alone.
        {QStringLiteral("product_master(product_name, gst_rate)"),
         QStringLiteral("CREATE INDEX idx_product_master_name_rate ON product_master(product_name, id, gst_rate)")},
        // The sales movement reads the stock list in name order from this
        // alone.
        {QStringLiteral("inventory_stocks(id, product_name, purchase_price, current_stock)"),
         QStringLiteral("CREATE INDEX idx_inventory_stocks_name_nocase ON inventory_stocks(product_name "
                        "COLLATE NOCASE, id, purchase_price, current_stock)")},
        // The aging walk reads every customer's receipts in date order from
        // this alone; the balance cards sum a customer's receipts through it.
        {QStringLiteral("payment_records(customer_id, date, id, amount, party_type)"),
         QStringLiteral("CREATE INDEX idx_payment_records_customer_date "
                        "ON payment_records(customer_id, date, id, amount, party_type)")},
        // The logbook lists newest first, a page at a time.
        {QStringLiteral("business_payments_out(payment_date)"),
         QStringLiteral("CREATE INDEX idx_business_payments_out_date ON business_payments_out(payment_date)")},
        // The cash flow cards sum the logbook by mode from this alone.
        {QStringLiteral("business_payments_out(payment_mode, category, amount)"),
         QStringLiteral("CREATE INDEX idx_business_payments_out_mode_category "
                        "ON business_payments_out(payment_mode, category, amount)")},
        // The month analysis reads one month of years of vouchers.
        {QStringLiteral("office_expenditures(date)"),
         QStringLiteral("CREATE INDEX idx_office_expenditures_date ON office_expenditures(date)")},
        // The cash flow cards sum the vouchers by source from this alone.
        {QStringLiteral("office_expenditures(payment_source, amount)"),
         QStringLiteral("CREATE INDEX idx_office_expenditures_source_amount "
                        "ON office_expenditures(payment_source, amount)")},
        // A member's days of a month: the salary statement's attendance.
        {QStringLiteral("staff_attendance(staff_id, attendance_date)"),
         QStringLiteral("CREATE INDEX idx_staff_attendance_staff_date ON staff_attendance(staff_id, attendance_date)")},
        // The history's days with their status counts, from the index alone.
        {QStringLiteral("staff_attendance(attendance_date, status)"),
         QStringLiteral("CREATE INDEX idx_staff_attendance_date_status ON staff_attendance(attendance_date, status)")},
        // The advances still owed, newest first: the advances page lists and
        // sums them at every show. The condition is the page's own text.
        {QStringLiteral("staff_advances(id, status)"),
         QStringLiteral("CREATE INDEX idx_staff_advances_unpaid ON staff_advances(id) "
                        "WHERE COALESCE(status,'Unpaid') = 'Unpaid'")},
        // A member's advances not yet settled: the salary statement, the
        // release and the advances page.
        {QStringLiteral("staff_advances(staff_id, id, status)"),
         QStringLiteral("CREATE INDEX idx_staff_advances_open ON staff_advances(staff_id, id) "
                        "WHERE LOWER(TRIM(COALESCE(status,''))) NOT IN ('paid','closed','cancelled')")},
        // The advances of one month, for the advances page's month figure.
        {QStringLiteral("staff_advances(issue_date, amount)"),
         QStringLiteral("CREATE INDEX idx_staff_advances_issue_date ON staff_advances(issue_date, amount)")},
        // The cash flow register lists the released salaries newest first.
        {QStringLiteral("staff_salary_vouchers(processed_date)"),
         QStringLiteral("CREATE INDEX idx_staff_salary_vouchers_processed_date "
                        "ON staff_salary_vouchers(processed_date)")},
        // The salary history lists a year's vouchers by the year as text.
        {QStringLiteral("staff_salary_vouchers(salary_year, salary_month)"),
         QStringLiteral("CREATE INDEX idx_staff_salary_vouchers_year "
                        "ON staff_salary_vouchers(CAST(salary_year AS TEXT), salary_month)")},
        // A member's voucher of a month: the salary statement looks for it
        // at every change of employee, month or year.
        {QStringLiteral("staff_salary_vouchers(staff_id, salary_month, salary_year)"),
         QStringLiteral("CREATE INDEX idx_staff_salary_vouchers_staff_period "
                        "ON staff_salary_vouchers(staff_id, salary_month, salary_year)")},
        // A supplier's bills and notes in passbook order from these alone.
        {QStringLiteral("purchase_ledgers(supplier_id, date, id, total_amount, paid_amount, payment_method)"),
         QStringLiteral("CREATE INDEX idx_purchase_ledgers_supplier_date ON purchase_ledgers(supplier_id, date, id, "
                        "total_amount, paid_amount, payment_method)")},
        {QStringLiteral("supplier_debit_notes(supplier_id, voucher_date, id, total_amount)"),
         QStringLiteral("CREATE INDEX idx_supplier_debit_notes_supplier_date "
                        "ON supplier_debit_notes(supplier_id, voucher_date, id, total_amount)")},
        // The salesman audit's month of another program's invoices.
        {QStringLiteral("gst_invoice(invoice_date)"),
         QStringLiteral("CREATE INDEX idx_gst_invoice_invoice_date ON gst_invoice(invoice_date)")},
        {QStringLiteral("nongst_invoice(invoice_date)"),
         QStringLiteral("CREATE INDEX idx_nongst_invoice_invoice_date ON nongst_invoice(invoice_date)")},
    };
}

// The product-wise summary (productSalesSql) groups every sales line by
// name, HSN, rate and split in the first index's order and adds the paise of
// its amounts stored as numbers as the index holds them, so a visit neither
// sorts nor works out each line's paise (the raw tax columns tell a group's
// kind); the few lines holding an amount stored otherwise come from the
// second (productOddLinesSql). The sales movement sums the lines' quantities
// by name from the first.
QList<PageIndex> productSalesIndexes()
{
    const QString follows = QStringLiteral(
        "invoice_items_history(id, product_name, hsn, gst_rate, qty, total_amount, taxable_amount, gst_amount)");
    const QString table = QStringLiteral("invoice_items_history");
    const QString columns =
        QStringLiteral("product_name, hsn, gst_rate, %1, qty, %2, %3, %4, taxable_amount, gst_amount")
            .arg(lineSplitTestSql(QString()), storedNumberPaiseSql(QStringLiteral("total_amount")),
                 storedNumberPaiseSql(QStringLiteral("taxable_amount")),
                 storedNumberPaiseSql(QStringLiteral("gst_amount")));
    return {{follows, index(QStringLiteral("idx_invoice_items_history_product_sales"), table, columns)},
            {follows, index(QStringLiteral("idx_invoice_items_history_odd_amounts"), table, QStringLiteral("id"),
                            lineOddAmountsSql(QString()))}};
}

// The GST returns read a period from the date index and the dates of other
// forms from an index holding only them; the notes of a period by date.
QList<PageIndex> gstIndexes()
{
    QList<PageIndex> out;
    const struct
    {
        const char *table;
        const char *column;
        bool dateIndex;
    } dated[] = {{"sales_ledgers", "date", false},
                 {"purchase_ledgers", "date", false},
                 {"customer_credit_notes", "voucher_date", true},
                 {"supplier_debit_notes", "voucher_date", true}};
    for (const auto &d : dated) {
        const QString table = QLatin1String(d.table);
        const QString column = QLatin1String(d.column);
        const QString follows = QStringLiteral("%1(%2)").arg(table, column);
        if (d.dateIndex)
            out << PageIndex{follows, index(QStringLiteral("idx_%1_%2").arg(table, column), table, column)};
        out << PageIndex{follows, index(QStringLiteral("idx_%1_other_date_forms").arg(table), table, column,
                                        otherDateFormsSql(column))};
    }
    out << PageIndex{QStringLiteral("product_master(id, product_name)"),
                     index(QStringLiteral("idx_product_master_odd_names"), QStringLiteral("product_master"),
                           QStringLiteral("id"), oddProductNamesSql())};
    return out;
}

// The next purchase voucher and product code: the highest plain number
// from the first (highestPlainCodeSql), the other codes read one by one
// from the second.
QList<PageIndex> numberedCodeIndexes()
{
    QList<PageIndex> out;
    for (const NumberedCodes *codes : {&kPurchaseVoucherCodes, &kGstProductCodes, &kNonGstProductCodes}) {
        const QString follows = QStringLiteral("%1(%2)").arg(QLatin1String(codes->table), QLatin1String(codes->column));
        for (const QString &sql : numberedCodeIndexSql(*codes))
            out << PageIndex{follows, sql};
    }
    return out;
}

// The customer directory reads every customer whole only when one holds a
// value it cannot search in the database: those few from this index.
QList<PageIndex> directoryIndexes()
{
    return {{QStringLiteral("customers(id, name, phone)"),
             index(QStringLiteral("idx_customers_directory_odd"), QStringLiteral("customers"), QStringLiteral("id"),
                   directoryOddRowsSql(QStringLiteral("id"),
                                       {QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("NULL")}))}};
}

// The pickers read a page of their list, and its widest names, from these.
QList<PageIndex> pickerIndexes()
{
    QList<PageIndex> out;
    const auto follows = [](const PickerIndex &p) {
        QStringList columns{QStringLiteral("id"), QString(p.nameColumn)};
        if (p.byBusinessType)
            columns << QStringLiteral("business_type");
        if (p.status.contains(QLatin1String("status")))
            columns << QStringLiteral("status");
        return QStringLiteral("%1(%2)").arg(p.table, columns.join(QStringLiteral(", ")));
    };
    for (const PickerIndex *p : {&kPurchasablePicker, &kReturnablePicker, &kCustomerPicker, &kEveryCustomerPicker,
                                 &kSupplierPicker, &kGstSalePicker, &kNonGstSalePicker})
        out << PageIndex{follows(*p), index(p->index, p->table, p->indexColumns, pickerListedSql(*p))};
    for (const PickerIndex *p : {&kEveryCustomerPicker, &kSupplierPicker, &kGstSalePicker, &kNonGstSalePicker}) {
        QString columns = QStringLiteral("%1, length(%2)").arg(pickerPlainNameSql(*p), p->nameColumn);
        if (p->byBusinessType)
            columns.prepend(pickerBusinessTypeSql() + QStringLiteral(", "));
        out << PageIndex{follows(*p),
                         index(p->index + QStringLiteral("_widths"), p->table, columns, pickerWidthsSql(*p))};
    }
    return out;
}

// The product pages' lists within the business type: newest first from the
// type's own index, and sorted by each column (ProductListModel::pageSqlFor)
// from that column's, ties newest first.
QList<PageIndex> productListIndexes()
{
    QList<PageIndex> out;
    const struct
    {
        const char *table;
        QList<QPair<const char *, bool>> columns; // column, read as a number
    } lists[] = {
        {"product_master",
         {{"product_code", false}, {"product_name", false}, {"brand", false}, {"category", false},
          {"hsn_code", false}, {"gst_rate", true}, {"tax_type", false}, {"purchase_price", true},
          {"sale_price", true}, {"opening_stock", true}, {"status", false}}},
        {"product_master_nongst",
         {{"product_code", false}, {"product_name", false}, {"category", false}, {"brand", false}, {"uom", false},
          {"purchase_price", true}, {"sale_price", true}, {"opening_stock", true}, {"status", false}}},
    };
    const QString key = productListBusinessKeySql();
    for (const auto &list : lists) {
        const QString table = QLatin1String(list.table);
        out << PageIndex{QStringLiteral("%1(business_type)").arg(table),
                         index(QStringLiteral("idx_%1_list_business_type").arg(table), table, key)};
        for (const auto &column : list.columns) {
            const QString name = QLatin1String(column.first);
            out << PageIndex{QStringLiteral("%1(id, business_type, %2)").arg(table, name),
                             index(QStringLiteral("idx_%1_list_%2%3")
                                       .arg(table, name, column.second ? QStringLiteral("_number") : QString()),
                                   table,
                                   QStringLiteral("%1, %2, id DESC").arg(key, productListSortSql(name, column.second)))};
        }
    }
    return out;
}

// The customers' and suppliers' registers sorted by a column, either way
// of the ids, a page at a time.
QList<PageIndex> partyListIndexes()
{
    QList<PageIndex> out;
    const struct
    {
        const char *table;
        QList<QPair<const char *, const char *>> columns; // column, text of a missing value (null: a figure)
    } registers[] = {
        {"customers",
         {{"name", "Unnamed Customer"}, {"customer_type", "B2C"}, {"phone", "-"}, {"gstin", "URD"}, {"state", "-"},
          {"address", "-"}, {"opening_balance", nullptr}}},
        {"suppliers", {{"name", "Unnamed Supplier"}, {"phone", "-"}, {"opening_bal", nullptr}}},
    };
    for (const auto &r : registers) {
        const QString table = QLatin1String(r.table);
        for (const auto &column : r.columns) {
            const QString name = QLatin1String(column.first);
            const QString key = column.second ? plainTextKeySql(name, QLatin1String(column.second))
                                              : storedFigureKeySql(name);
            const QString stem = QStringLiteral("idx_%1_list_%2").arg(table, name);
            const QString follows = QStringLiteral("%1(id, %2)").arg(table, name);
            out << PageIndex{follows, index(stem, table, key + QStringLiteral(", id"))}
                << PageIndex{follows, index(stem + QStringLiteral("_newest"), table, key + QStringLiteral(", id DESC"))};
        }
    }
    return out;
}

// The dues in paise, highest first and names ignoring letter case: the
// outstanding report's lists a page at a time (payments/outstandingdues.cpp
// statementsOf) and the aging's customers with a due (payments/agingreport.cpp
// dueCustomersSql); and the phone as the report's lists sort it.
QList<PageIndex> duesIndexes()
{
    QList<PageIndex> out;
    for (const auto &[table, balance] : {QPair<const char *, const char *>{"customers", "opening_balance"},
                                         QPair<const char *, const char *>{"suppliers", "opening_bal"}}) {
        const QString t = QLatin1String(table);
        const QString b = QLatin1String(balance);
        out << PageIndex{QStringLiteral("%1(%2, name)").arg(t, b),
                         index(QStringLiteral("idx_%1_due_order").arg(t), t,
                               QStringLiteral("%1 DESC, name COLLATE NOCASE").arg(storedPaiseSql(b)))}
            << PageIndex{QStringLiteral("%1(phone)").arg(t),
                         index(QStringLiteral("idx_%1_due_phone").arg(t), t,
                               plainTextKeySql(QStringLiteral("phone"), QStringLiteral("Not available")))};
    }
    return out;
}

// The stock statement's active products by each key, keys alike in either
// id order; the rates carry the stock for a filter by stock; and the count
// and total under a filter from the stock and rate alone.
QList<PageIndex> stockIndexes()
{
    const QString follows = QStringLiteral("product_master(id, product_name, status, opening_stock, purchase_price)");
    const QString table = QStringLiteral("product_master");
    const QString active = QStringLiteral("status = 'Active'");
    const QString name = stockNameKeySql();
    const QString stock = storedFigureKeySql(QStringLiteral("opening_stock"));
    const QString rate = storedFigureKeySql(QStringLiteral("purchase_price"));
    const auto keyed = [&](const char *suffix, const QString &columns) {
        return PageIndex{follows, index(QStringLiteral("idx_product_master_stock_") + QLatin1String(suffix), table,
                                        columns, active)};
    };
    return {keyed("name", name + QStringLiteral(", id")),
            keyed("name_newest", name + QStringLiteral(", id DESC")),
            keyed("quantity", stock + QStringLiteral(", id")),
            keyed("quantity_newest", stock + QStringLiteral(", id DESC")),
            keyed("rate", rate + QStringLiteral(", id, opening_stock")),
            keyed("rate_newest", rate + QStringLiteral(", id DESC, opening_stock")),
            PageIndex{follows, index(QStringLiteral("idx_product_master_stock_figures"), table,
                                     QStringLiteral("opening_stock, purchase_price"), stockFiguresConditionSql())}};
}

} // namespace

QList<BookIndex> pageIndexes()
{
    QList<BookIndex> indexes;
    const QList<PageIndex> all = plainIndexes() + productSalesIndexes() + gstIndexes() + numberedCodeIndexes()
                                 + directoryIndexes()
                                 + pickerIndexes() + productListIndexes() + partyListIndexes() + duesIndexes()
                                 + stockIndexes();
    for (const PageIndex &page : all) {
        BookIndex f;
        f.name = page.sql.section(QLatin1Char(' '), 2, 2);
        f.follows = {page.follows};
        f.sql = page.sql;
        indexes << f;
    }
    return indexes;
}
