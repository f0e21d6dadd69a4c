#include "keptcustomermonths.h"
#include "keptregistry.h"

#include "documentprefixes.h"
#include "money.h"
#include "paymentmethods.h"

namespace {

// ----- the sales by customer and month ---------------------------------------

const char kSaleMonthsTableSql[] = R"(CREATE TABLE customer_sale_months (customer_id INTEGER NOT NULL,
    month NOT NULL, lines, odd_lines, credit_lines, credit_paise, listed_lines, listed_paise,
    PRIMARY KEY (customer_id, month)) WITHOUT ROWID)";

// ROW stands for the sale. An amount counts only above 0 and finite; one of
// a fraction of a paisa, or a date not stored as text, makes the sale odd.
const char kSalePartColumns[] = R"(ROW.customer_id AS customer_id,
      CASE WHEN typeof(ROW.date) = 'text' THEN substr(ROW.date, 1, 7) ELSE '' END AS month,
      CASE WHEN typeof(ROW.date) <> 'text' OR typeof(ROW.total_amount) NOT IN ('integer', 'real', 'null') THEN 1
        WHEN ROW.total_amount > 0 AND ROW.total_amount < 9e999 AND (ROW.total_amount >= 1e12
          OR ABS(ROUND(ROW.total_amount, 2) - ROW.total_amount) > 0.000001) THEN 1 ELSE 0 END AS odd,
      CASE WHEN ROW.total_amount > 0 AND ROW.total_amount < 9e999 AND CREDIT_TEST
        THEN 1 ELSE 0 END AS credit,
      CASE WHEN ROW.total_amount > 0 AND ROW.total_amount < 9e999 AND INVOICE_TEST THEN 1 ELSE 0 END AS listed,
      CASE WHEN ROW.total_amount > 0 AND ROW.total_amount < 9e999 AND ROW.total_amount < 1e12
        THEN CAST(ROUND(ROW.total_amount * 100) AS INTEGER) ELSE 0 END AS paise)";

// A trigger's step: the sale's part added (SIGN 1) or taken off (SIGN -1).
// Whole paise add up exactly in any order.
const char kSalePartStepSql[] = R"(
  INSERT INTO customer_sale_months (customer_id, month, lines, odd_lines, credit_lines, credit_paise,
      listed_lines, listed_paise)
    SELECT customer_id, month, SIGN, SIGN * odd, SIGN * credit, SIGN * credit * paise, SIGN * listed,
        SIGN * listed * paise
    FROM (SELECT PART) WHERE customer_id IS NOT NULL
    ON CONFLICT (customer_id, month) DO UPDATE SET lines = lines + excluded.lines,
      odd_lines = odd_lines + excluded.odd_lines, credit_lines = credit_lines + excluded.credit_lines,
      credit_paise = credit_paise + excluded.credit_paise, listed_lines = listed_lines + excluded.listed_lines,
      listed_paise = listed_paise + excluded.listed_paise;)";
// After a part is taken off, its month goes once it holds no sale.
const char kSaleMonthGoneSql[] = R"(
  DELETE FROM customer_sale_months WHERE customer_id = ROW.customer_id
    AND month = (CASE WHEN typeof(ROW.date) = 'text' THEN substr(ROW.date, 1, 7) ELSE '' END) AND lines = 0;)";

// The months as the sales give them; the fill and the check read the same.
const char kSaleMonthsFromRowsSql[] = R"(SELECT customer_id, month, COUNT(*),
    SUM(odd), SUM(credit), SUM(credit * paise), SUM(listed), SUM(listed * paise)
  FROM (SELECT PART FROM sales_ledgers AS s) WHERE customer_id IS NOT NULL GROUP BY customer_id, month)";

const char kSaleMonthsKeptSql[] = R"(SELECT customer_id, month, lines, odd_lines, credit_lines, credit_paise,
    listed_lines, listed_paise FROM customer_sale_months ORDER BY customer_id, month)";

QString salePartStep(const QString &row, const char *sign)
{
    QString step = QString::fromLatin1(kSalePartStepSql);
    if (sign[0] == '-')
        step += QString::fromLatin1(kSaleMonthGoneSql);
    return step.replace(QStringLiteral("PART"), customerSalePartSql(row))
        .replace(QStringLiteral("SIGN"), QLatin1String(sign))
        .replace(QStringLiteral("ROW."), row + QLatin1Char('.'));
}

QStringList saleMonthsTriggers()
{
    return {QStringLiteral("CREATE TRIGGER customer_sale_months_added AFTER INSERT ON sales_ledgers BEGIN")
                + salePartStep(QStringLiteral("NEW"), "1") + QStringLiteral("\nEND"),
            QStringLiteral("CREATE TRIGGER customer_sale_months_changed AFTER UPDATE OF customer_id, date, "
                           "total_amount, payment_method, invoice_no ON sales_ledgers BEGIN")
                + salePartStep(QStringLiteral("OLD"), "-1") + salePartStep(QStringLiteral("NEW"), "1")
                + QStringLiteral("\nEND"),
            QStringLiteral("CREATE TRIGGER customer_sale_months_removed AFTER DELETE ON sales_ledgers BEGIN")
                + salePartStep(QStringLiteral("OLD"), "-1") + QStringLiteral("\nEND")};
}

KeptFigure saleMonths()
{
    const QString fromRows = QString::fromLatin1(kSaleMonthsFromRowsSql)
                                 .replace(QStringLiteral("PART"), customerSalePartSql(QStringLiteral("s")));
    KeptFigure f;
    f.name = kCustomerSaleMonths;
    f.follows = {QStringLiteral("sales_ledgers(customer_id, date, total_amount, payment_method, invoice_no)")};
    f.tables = {QString::fromLatin1(kSaleMonthsTableSql)};
    f.fill = {QStringLiteral("INSERT INTO customer_sale_months ") + fromRows};
    f.triggers = saleMonthsTriggers();
    f.check = {QString::fromLatin1(kSaleMonthsKeptSql), fromRows + QStringLiteral(" ORDER BY customer_id, month")};
    return f;
}

// ----- the item lines by customer, product and month -------------------------

const char kProductMonthsTableSql[] = R"(CREATE TABLE customer_product_months (customer_id INTEGER NOT NULL,
    product NOT NULL, month NOT NULL, lines, listed_rows, PRIMARY KEY (customer_id, product, month)) WITHOUT ROWID)";

// A sale's month and whether its rows are the sales history's (an INV-
// number, an amount above 0), SALE standing for the sale. An amount stored
// as text counts as none here: the report reads such a customer's lines
// whole, as a text amount's reading would make every trigger many times
// longer to prepare with each posting.
const char kSaleMonthSql[] = "(CASE WHEN typeof(SALE.date) = 'text' THEN substr(SALE.date, 1, 7) ELSE '' END)";
const char kSaleListedSql[] = "(CASE WHEN typeof(SALE.total_amount) IN ('integer', 'real') AND SALE.total_amount > 0 "
                              "AND SALE.total_amount < 9e999 AND INVOICE_TEST THEN 1 ELSE 0 END)";

// Adds SIGN times the selected (customer_id, product, month, lines, listed_rows).
const char kProductMonthsAddSql[] = R"(
  INSERT INTO customer_product_months (customer_id, product, month, lines, listed_rows)
    SELECTED
    ON CONFLICT (customer_id, product, month) DO UPDATE SET lines = lines + excluded.lines,
      listed_rows = listed_rows + excluded.listed_rows;)";

// A sale's lines as the report joins them (one without a product when it
// has none): a step's cost is that of one sale's lines.
const char kSaleLinesSql[] = R"(SELECT SALE.customer_id, COALESCE(i.product_name, X''), MONTH, SIGN * COUNT(*),
      SIGN * COUNT(*) * LISTED
    FROM (SELECT 1) LEFT JOIN invoice_items_history AS i
      ON TRIM(COALESCE(SALE.invoice_no, '')) <> '' AND i.invoice_no = SALE.invoice_no
    WHERE SALE.customer_id IS NOT NULL GROUP BY 2)";
const char kSaleLinesGoneSql[] = R"(
  DELETE FROM customer_product_months WHERE customer_id = SALE.customer_id AND month = MONTH AND lines = 0
    AND product IN (SELECT COALESCE(i.product_name, X'') FROM (SELECT 1) LEFT JOIN invoice_items_history AS i
      ON TRIM(COALESCE(SALE.invoice_no, '')) <> '' AND i.invoice_no = SALE.invoice_no);)";

// A line (LINE) joined to each sale of its number; and the line-less row of
// those sales, when WHEN holds.
const char kLineSalesSql[] = R"(SELECT s.customer_id, PRODUCT, MONTH, SIGN, SIGN * LISTED
    FROM sales_ledgers AS s WHERE s.invoice_no = LINE.invoice_no AND TRIM(COALESCE(s.invoice_no, '')) <> ''
      AND s.customer_id IS NOT NULL AND WHEN)";
// Each part of the key looked up on its own, so the whole key is used.
const char kLineSalesGoneSql[] = R"(
  DELETE FROM customer_product_months WHERE lines = 0
    AND customer_id IN (SELECT s.customer_id FROM sales_ledgers AS s WHERE s.invoice_no = LINE.invoice_no)
    AND product = PRODUCT
    AND month IN (SELECT MONTH FROM sales_ledgers AS s WHERE s.invoice_no = LINE.invoice_no);)";

// The months as the lines give them; the fill and the check read the same.
const char kProductMonthsFromRowsSql[] = R"(SELECT SALE.customer_id AS customer_id,
    COALESCE(i.product_name, X'') AS product, MONTH AS month, COUNT(*) AS lines, SUM(LISTED) AS listed_rows
  FROM sales_ledgers AS s LEFT JOIN invoice_items_history AS i
    ON TRIM(COALESCE(SALE.invoice_no, '')) <> '' AND i.invoice_no = SALE.invoice_no
  WHERE SALE.customer_id IS NOT NULL GROUP BY 1, 2, 3)";

const char kProductMonthsKeptSql[] = R"(SELECT customer_id, quote(product), month, lines, listed_rows
  FROM customer_product_months ORDER BY customer_id, product, month)";
const char kProductMonthsCheckSql[] = R"(SELECT customer_id, quote(product), month, lines, listed_rows
  FROM (FROM_ROWS) ORDER BY customer_id, product, month)";

QString forSale(QString sql, const QString &sale)
{
    return sql.replace(QStringLiteral("MONTH"), QString::fromLatin1(kSaleMonthSql))
        .replace(QStringLiteral("LISTED"), QString::fromLatin1(kSaleListedSql))
        .replace(QStringLiteral("INVOICE_TEST"), invoiceNumberAsReadTestSql(QStringLiteral("SALE.invoice_no")))
        .replace(QStringLiteral("SALE."), sale + QLatin1Char('.'));
}

QString productMonthsAdd(const QString &selected)
{
    return QString::fromLatin1(kProductMonthsAddSql).replace(QStringLiteral("SELECTED"), selected);
}

// A trigger's steps for a sale (NEW or OLD) added (SIGN 1) or taken off.
QString saleLinesStep(const QString &sale, const char *sign)
{
    return forSale(productMonthsAdd(QString::fromLatin1(kSaleLinesSql)) + QString::fromLatin1(kSaleLinesGoneSql),
                   sale)
        .replace(QStringLiteral("SIGN"), QLatin1String(sign));
}

// A trigger's steps for a line (NEW or OLD) joined to its sales; with the
// line-less rows of those sales taken off (first line of the number) or
// added back (last line gone) when `lineless` holds.
QString lineSalesStep(const QString &line, const char *sign, const QString &lineless, const char *linelessSign)
{
    const QString joined = QString::fromLatin1(kLineSalesSql)
                               .replace(QStringLiteral("PRODUCT"), QStringLiteral("COALESCE(LINE.product_name, X'')"))
                               .replace(QStringLiteral("SIGN"), QLatin1String(sign))
                               .replace(QStringLiteral("WHEN"), QStringLiteral("1"));
    const QString bare = QString::fromLatin1(kLineSalesSql)
                             .replace(QStringLiteral("PRODUCT"), QStringLiteral("X''"))
                             .replace(QStringLiteral("SIGN"), QLatin1String(linelessSign))
                             .replace(QStringLiteral("WHEN"), lineless);
    QString out = productMonthsAdd(joined) + productMonthsAdd(bare)
                  + QString::fromLatin1(kLineSalesGoneSql).replace(QStringLiteral("PRODUCT"),
                                                                   QStringLiteral("COALESCE(LINE.product_name, X'')"))
                  + QString::fromLatin1(kLineSalesGoneSql).replace(QStringLiteral("PRODUCT"), QStringLiteral("X''"));
    return forSale(out, QStringLiteral("s")).replace(QStringLiteral("LINE."), line + QLatin1Char('.'));
}

QStringList productMonthsTriggers()
{
    const QString count =
        QStringLiteral("(SELECT COUNT(*) FROM invoice_items_history WHERE invoice_no = %1.invoice_no)");
    const QString renumbered = QStringLiteral("OLD.invoice_no IS NOT NEW.invoice_no AND ");
    const QString end = QStringLiteral("\nEND");
    return {QStringLiteral("CREATE TRIGGER customer_product_months_sale_added AFTER INSERT ON sales_ledgers BEGIN")
                + saleLinesStep(QStringLiteral("NEW"), "1") + end,
            QStringLiteral("CREATE TRIGGER customer_product_months_sale_changed AFTER UPDATE OF customer_id, date, "
                           "total_amount, invoice_no ON sales_ledgers BEGIN")
                + saleLinesStep(QStringLiteral("OLD"), "-1") + saleLinesStep(QStringLiteral("NEW"), "1") + end,
            QStringLiteral("CREATE TRIGGER customer_product_months_sale_removed AFTER DELETE ON sales_ledgers BEGIN")
                + saleLinesStep(QStringLiteral("OLD"), "-1") + end,
            QStringLiteral("CREATE TRIGGER customer_product_months_line_added AFTER INSERT ON invoice_items_history "
                           "BEGIN")
                + lineSalesStep(QStringLiteral("NEW"), "1", count.arg(QStringLiteral("NEW")) + QStringLiteral(" = 1"),
                                "-1")
                + end,
            QStringLiteral("CREATE TRIGGER customer_product_months_line_changed AFTER UPDATE OF invoice_no, "
                           "product_name ON invoice_items_history BEGIN")
                + lineSalesStep(QStringLiteral("OLD"), "-1",
                                renumbered + count.arg(QStringLiteral("OLD")) + QStringLiteral(" = 0"), "1")
                + lineSalesStep(QStringLiteral("NEW"), "1",
                                renumbered + count.arg(QStringLiteral("NEW")) + QStringLiteral(" = 1"), "-1")
                + end,
            QStringLiteral("CREATE TRIGGER customer_product_months_line_removed AFTER DELETE ON invoice_items_history "
                           "BEGIN")
                + lineSalesStep(QStringLiteral("OLD"), "-1", count.arg(QStringLiteral("OLD")) + QStringLiteral(" = 0"),
                                "1")
                + end};
}

KeptFigure productMonths()
{
    const QString fromRows = forSale(QString::fromLatin1(kProductMonthsFromRowsSql), QStringLiteral("s"));
    KeptFigure f;
    f.name = kCustomerProductMonths;
    f.version = 2;
    f.follows = {QStringLiteral("sales_ledgers(customer_id, date, total_amount, invoice_no)"),
                 QStringLiteral("invoice_items_history(invoice_no, product_name)")};
    f.tables = {QString::fromLatin1(kProductMonthsTableSql)};
    f.fill = {QStringLiteral("INSERT INTO customer_product_months ") + fromRows};
    f.triggers = productMonthsTriggers();
    f.check = {QString::fromLatin1(kProductMonthsKeptSql),
               QString::fromLatin1(kProductMonthsCheckSql).replace(QStringLiteral("FROM_ROWS"), fromRows)};
    return f;
}

} // namespace

QString customerSalePartSql(const QString &row)
{
    return QString::fromLatin1(kSalePartColumns)
        .replace(QStringLiteral("CREDIT_TEST"), creditTestSql(QStringLiteral("ROW.payment_method")))
        .replace(QStringLiteral("INVOICE_TEST"), invoiceNumberAsReadTestSql(QStringLiteral("ROW.invoice_no")))
        .replace(QStringLiteral("ROW."), row + QLatin1Char('.'));
}

QList<KeptFigure> customerMonthFigures()
{
    return {saleMonths(), productMonths()};
}
