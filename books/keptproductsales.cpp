#include "keptregistry.h"

namespace {

// Triggers running a statement on the row (%1 in it: NEW or OLD) after
// each insert into table, update of the columns, and delete; named
// prefix_added, _changed and _removed.
QStringList rowTriggers(const QString &prefix, const QString &table, const QString &columns, const QString &statement)
{
    const QString added = statement.arg(QStringLiteral("NEW"));
    const QString removed = statement.arg(QStringLiteral("OLD"));
    return {QStringLiteral("CREATE TRIGGER %1_added AFTER INSERT ON %2 BEGIN%3 END").arg(prefix, table, added),
            QStringLiteral("CREATE TRIGGER %1_changed AFTER UPDATE OF %2 ON %3 BEGIN%4%5 END")
                .arg(prefix, columns, table, removed, added),
            QStringLiteral("CREATE TRIGGER %1_removed AFTER DELETE ON %2 BEGIN%3 END").arg(prefix, table, removed)};
}

// The sales lines summed per product name, HSN, line rate and whether the
// line stores its split: what the product-wise summary groups. Amounts are
// kept in whole paise and quantities in whole units; a line of a fraction of
// a paisa or of a unit, or of a value that is no number, is counted in
// odd_lines or odd_qty, and the summary sums the lines of such a group.

// Whether the line (i, NEW or OLD) stores its split: the summary's test.
QString splitOf(const QString &line)
{
    return QStringLiteral("(COALESCE(%1.taxable_amount,0) <> 0 OR COALESCE(%1.gst_amount,0) <> 0)").arg(line);
}

QString paiseOf(const QString &value)
{
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 100) AS INTEGER)").arg(value);
}

QString notANumber(const QString &value)
{
    return QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(value);
}

// 1 where an amount of the line is not whole paise or no number, else 0.
QString oddAmountsOf(const QString &line)
{
    QStringList tests;
    for (const char *column : {"total_amount", "taxable_amount", "gst_amount"}) {
        const QString value = QStringLiteral("%1.%2").arg(line, QLatin1String(column));
        tests << notANumber(value)
              << QStringLiteral("COALESCE(ABS(ROUND(%1, 2) - %1) > 0.000001, 0)").arg(value);
    }
    return QStringLiteral("(%1)").arg(tests.join(QStringLiteral(" OR ")));
}

// 1 where the line's quantity is no whole number, else 0.
QString oddQtyOf(const QString &line)
{
    const QString qty = line + QStringLiteral(".qty");
    return QStringLiteral("(%1 OR COALESCE(%2 <> CAST(%2 AS INTEGER), 0))").arg(notANumber(qty), qty);
}

QString wholeQtyOf(const QString &line)
{
    return QStringLiteral("CAST(COALESCE(%1.qty, 0) AS INTEGER)").arg(line);
}

// The kept group of the line.
QString groupOf(const QString &line)
{
    return QStringLiteral("product_name IS %1.product_name AND hsn IS %1.hsn AND gst_rate IS %1.gst_rate "
                          "AND split = %2")
        .arg(line, splitOf(line));
}

// The line's count and sums added to its group (sign "+") or taken from it ("-").
QString shareOf(const QString &line, const QString &sign)
{
    QString sql;
    if (sign == QLatin1String("+"))
        sql += QStringLiteral(" INSERT INTO product_sales_totals (product_name, hsn, gst_rate, split, lines, odd_lines, "
                              "odd_qty, qty, total_paise, taxable_paise, gst_paise) SELECT %1.product_name, %1.hsn, "
                              "%1.gst_rate, %2, 0, 0, 0, 0, 0, 0, 0 WHERE NOT EXISTS "
                              "(SELECT 1 FROM product_sales_totals WHERE %3);")
                   .arg(line, splitOf(line), groupOf(line));
    sql += QStringLiteral(" UPDATE product_sales_totals SET lines = lines %1 1, odd_lines = odd_lines %1 %2, "
                          "odd_qty = odd_qty %1 %3, qty = qty %1 %4, total_paise = total_paise %1 %5, "
                          "taxable_paise = taxable_paise %1 %6, gst_paise = gst_paise %1 %7 WHERE %8;")
               .arg(sign, oddAmountsOf(line), oddQtyOf(line), wholeQtyOf(line),
                    paiseOf(line + QStringLiteral(".total_amount")), paiseOf(line + QStringLiteral(".taxable_amount")),
                    paiseOf(line + QStringLiteral(".gst_amount")), groupOf(line));
    if (sign == QLatin1String("-"))
        sql += QStringLiteral(" DELETE FROM product_sales_totals WHERE %1 AND lines <= 0;").arg(groupOf(line));
    return sql;
}

// Every line's group, count and sums, in the order of the lines' index.
QString linesGroupedSql()
{
    const QString i = QStringLiteral("i");
    return QStringLiteral("SELECT i.product_name, i.hsn, i.gst_rate, %1, COUNT(*), SUM(%2), SUM(%3), SUM(%4), "
                          "SUM(%5), SUM(%6), SUM(%7) FROM invoice_items_history i "
                          "GROUP BY i.product_name, i.hsn, i.gst_rate, %1")
        .arg(splitOf(i), oddAmountsOf(i), oddQtyOf(i), wholeQtyOf(i), paiseOf(QStringLiteral("i.total_amount")),
             paiseOf(QStringLiteral("i.taxable_amount")), paiseOf(QStringLiteral("i.gst_amount")));
}

const QString kGroupOrder = QStringLiteral(" ORDER BY 1, 2, 3, 4");

KeptFigure productSalesTotals()
{
    KeptFigure f;
    f.name = QStringLiteral("product_sales_totals");
    f.version = 1;
    f.follows = {QStringLiteral("invoice_items_history(product_name, hsn, gst_rate, qty, total_amount, "
                                "taxable_amount, gst_amount)")};
    f.tables = {QStringLiteral("CREATE TABLE product_sales_totals (product_name, hsn, gst_rate, split INTEGER NOT NULL, "
                               "lines INTEGER NOT NULL, odd_lines INTEGER NOT NULL, odd_qty INTEGER NOT NULL, "
                               "qty INTEGER NOT NULL, total_paise INTEGER NOT NULL, taxable_paise INTEGER NOT NULL, "
                               "gst_paise INTEGER NOT NULL)")};
    // The summary and the check read the groups in their order from this
    // index alone.
    f.indexes = {QStringLiteral("CREATE INDEX idx_product_sales_totals_group ON product_sales_totals(product_name, hsn, "
                                "gst_rate, split, lines, odd_lines, odd_qty, qty, total_paise, taxable_paise, "
                                "gst_paise)")};
    f.fill = {QStringLiteral("INSERT INTO product_sales_totals (product_name, hsn, gst_rate, split, lines, odd_lines, "
                             "odd_qty, qty, total_paise, taxable_paise, gst_paise) ")
              + linesGroupedSql()};
    const QString added = shareOf(QStringLiteral("NEW"), QStringLiteral("+"));
    const QString removed = shareOf(QStringLiteral("OLD"), QStringLiteral("-"));
    f.triggers = {
        QStringLiteral("CREATE TRIGGER product_sales_totals_line_added AFTER INSERT ON invoice_items_history BEGIN%1 END")
            .arg(added),
        QStringLiteral("CREATE TRIGGER product_sales_totals_line_changed AFTER UPDATE OF product_name, hsn, gst_rate, "
                       "qty, total_amount, taxable_amount, gst_amount ON invoice_items_history BEGIN%1%2 END")
            .arg(removed, added),
        QStringLiteral("CREATE TRIGGER product_sales_totals_line_removed AFTER DELETE ON invoice_items_history BEGIN%1 END")
            .arg(removed),
    };
    f.check = {QStringLiteral("SELECT product_name, hsn, gst_rate, split, lines, odd_lines, odd_qty, qty, total_paise, "
                              "taxable_paise, gst_paise FROM product_sales_totals")
                   + kGroupOrder,
               linesGroupedSql() + kGroupOrder};
    return f;
}

// The summary reads the lines in the order it groups them (split or not
// into taxable value and tax), and a product name's latest rate, from these
// indexes alone.
KeptFigure productSalesIndexes()
{
    KeptFigure f;
    f.name = QStringLiteral("product_sales_lines_index");
    f.follows = {QStringLiteral("invoice_items_history(product_name, hsn, gst_rate, qty, total_amount, "
                                "taxable_amount, gst_amount)")};
    // Its fourth column is the split test, spelled as the summary spells it.
    f.indexes = {QStringLiteral("CREATE INDEX idx_invoice_items_history_product_sales ON invoice_items_history("
                                "product_name, hsn, gst_rate, (COALESCE(taxable_amount,0) <> 0 OR "
                                "COALESCE(gst_amount,0) <> 0), qty, total_amount, taxable_amount, gst_amount)")};
    return f;
}

KeptFigure productRateIndex()
{
    KeptFigure f;
    f.name = QStringLiteral("product_rate_index");
    f.follows = {QStringLiteral("product_master(product_name, gst_rate)")};
    f.indexes = {QStringLiteral("CREATE INDEX idx_product_master_name_rate ON product_master(product_name, id, gst_rate)")};
    return f;
}

// The product-wise page's rows, kept by the file: one per product and rate
// as written, as the summary makes them from the kept totals, so a visit
// reads the rows it shows in their order from an index. A name whose lines
// or product change is noted as stale, and its rows are made again from the
// totals at the next visit; a fresh figure notes every name. The two cards
// (the GST rows' gross and the others') are kept beside the rows.
//
// name_order holds the name's UTF-16 code units, big end first: its bytes
// compare as the list compares names. lead_* place a row as the summary
// lists it.
const QString kRowsTableSql = QStringLiteral(
    "CREATE TABLE product_sales_rows (name TEXT, name_order BLOB, gst INTEGER, label TEXT, rate REAL, qty REAL, "
    "net REAL, tax REAL, gross REAL, gross_paise INTEGER, lead_total REAL, lead_key, lead_sub INTEGER)");

// One row's share of its card added (+) or taken back (-).
QString cardShare(const QString &row, const QString &sign)
{
    QString sql;
    if (sign == QLatin1String("+"))
        sql += QStringLiteral(" INSERT INTO product_sales_cards SELECT NEW.gst, 0, 0 WHERE NOT EXISTS "
                              "(SELECT 1 FROM product_sales_cards WHERE gst IS NEW.gst);");
    return sql + QStringLiteral(" UPDATE product_sales_cards SET gross_paise = gross_paise %1 COALESCE(%2.gross_paise, 0), "
                                "rows = rows %1 1 WHERE gst IS %2.gst;")
                     .arg(sign, row);
}

// A name of the lines whose rows are not to be compared: noted as stale
// (made again at the next visit), empty, other than text, or holding a line
// of a fraction of a paisa or of a unit (its row sums those as read; the
// kept totals, compared before, count such lines). %1 is the name.
QString uncomparedName(const QString &name)
{
    return QStringLiteral("(%1 IS NULL OR %1 = '' OR typeof(%1) <> 'text' OR EXISTS (SELECT 1 FROM "
                          "product_sales_rows_stale s WHERE s.product_name IS %1) OR %1 IN (SELECT t.product_name "
                          "FROM product_sales_totals t WHERE t.odd_lines <> 0 OR t.odd_qty <> 0))")
        .arg(name);
}

// Whether the row's label is not the one its GST flag and rate write (the
// rate to six digits, as the page writes it), or its flag is neither.
QString labelApart(const QString &row)
{
    const QString r = row + QLatin1Char('.');
    return r + QStringLiteral("gst NOT IN (0, 1) OR ") + r + QStringLiteral("label IS NOT (CASE WHEN ") + r
           + QStringLiteral("gst THEN 'GST (' || printf('%g', ") + r
           + QStringLiteral("rate) || '%)' ELSE 'Non-GST' END)");
}

// The text's UTF-16 code units, big end first, in hex: the name order's
// bytes as the rows store them. One step a character.
QString utf16HexOf(const QString &text)
{
    // Put together rather than with arg(): printf's own % signs stay as they are.
    return QStringLiteral("(WITH RECURSIVE u(rest, hex) AS (SELECT ") + text
           + QStringLiteral(", '' UNION ALL SELECT substr(rest, 2), hex || CASE WHEN unicode(rest) < 65536 THEN "
                            "printf('%04X', unicode(rest)) ELSE printf('%04X%04X', 55296 + ((unicode(rest) - 65536) "
                            ">> 10), 56320 + ((unicode(rest) - 65536) & 1023)) END FROM u WHERE rest <> '') "
                            "SELECT hex FROM u WHERE rest = '')");
}

// Whether the name order's bytes are not the name's UTF-16 code units, big
// end first. A name of printable ASCII, as nearly all are, is looked at
// whole without a step a character: every high byte nought, and the hex
// without its "00"s the name's own hex (a low byte ending in 0 before the
// next "00" loses the same digits either way).
QString nameOrderApart(const QString &order, const QString &name)
{
    return QStringLiteral("(CASE WHEN length(%2) < 10000 AND %2 NOT GLOB '*[^ -~]*' THEN hex(%1) NOT LIKE "
                          "replace(hex(zeroblob(length(%2))), '00', '00__') OR replace(hex(%1), '00', '') IS NOT "
                          "hex(%2) ELSE hex(%1) IS NOT ")
               .arg(order, name)
           + utf16HexOf(name) + QStringLiteral(" END)");
}

KeptFigure productSalesRows()
{
    KeptFigure f;
    f.name = QStringLiteral("product_sales_rows");
    f.version = 3;
    f.follows = {QStringLiteral("invoice_items_history(product_name, hsn, gst_rate, qty, total_amount, "
                                "taxable_amount, gst_amount)"),
                 QStringLiteral("product_master(product_name, gst_rate)")};
    f.tables = {kRowsTableSql, QStringLiteral("CREATE TABLE product_sales_rows_stale (product_name)"),
                QStringLiteral("CREATE TABLE product_sales_cards (gst, gross_paise INTEGER NOT NULL, "
                               "rows INTEGER NOT NULL)")};
    f.indexes = {
        // The list's first order, a name's rows, the cards from the rows, and a
        // name's note.
        QStringLiteral("CREATE INDEX idx_product_sales_rows_listed ON product_sales_rows(label DESC, lead_total DESC, "
                       "lead_key, lead_sub)"),
        QStringLiteral("CREATE INDEX idx_product_sales_rows_name ON product_sales_rows(name, qty, net)"),
        QStringLiteral("CREATE INDEX idx_product_sales_rows_cards ON product_sales_rows(gst, gross_paise)"),
        QStringLiteral("CREATE INDEX idx_product_sales_rows_stale ON product_sales_rows_stale(product_name)")};
    f.fill = {QStringLiteral("INSERT INTO product_sales_rows_stale SELECT DISTINCT product_name FROM "
                             "invoice_items_history")};
    // A name is noted once, however many lines are written between visits.
    const QString note = QStringLiteral(" INSERT INTO product_sales_rows_stale SELECT %1.product_name WHERE NOT EXISTS "
                                        "(SELECT 1 FROM product_sales_rows_stale WHERE product_name IS %1.product_name);");
    const QString added = cardShare(QStringLiteral("NEW"), QStringLiteral("+"));
    const QString removed = cardShare(QStringLiteral("OLD"), QStringLiteral("-"));
    f.triggers = rowTriggers(QStringLiteral("product_sales_rows_line"), QStringLiteral("invoice_items_history"),
                             QStringLiteral("product_name, hsn, gst_rate, qty, total_amount, taxable_amount, gst_amount"),
                             note)
                 + rowTriggers(QStringLiteral("product_sales_rows_product"), QStringLiteral("product_master"),
                               QStringLiteral("product_name, gst_rate"), note);
    f.triggers += {
        QStringLiteral("CREATE TRIGGER product_sales_cards_row_added AFTER INSERT ON product_sales_rows BEGIN%1 END")
            .arg(added),
        QStringLiteral("CREATE TRIGGER product_sales_cards_row_changed AFTER UPDATE OF gst, gross_paise ON "
                       "product_sales_rows BEGIN%1%2 END")
            .arg(removed, added),
        QStringLiteral("CREATE TRIGGER product_sales_cards_row_removed AFTER DELETE ON product_sales_rows BEGIN%1 END")
            .arg(removed),
    };
    // Each name's quantity and net in paise, as its rows hold them and as
    // its lines give them (a row's net is its lines' taxable value where
    // they store a split, else their total), with the count of its rows not
    // as their own values make them (their label, name order, lead) or
    // whose lead is no total of a group of the name's lines of one kind and
    // rate, as the summary joins them (a memo's lines, a stored split's by
    // its rate, the older lines by their product's one rate); then the cards
    // as the rows add up.
    const QString i = QStringLiteral("i");
    // A row's lead is the total of one of its name's groups of one kind and
    // rate: its name's lines looked up by the lines' index.
    const QString leadApart =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM invoice_items_history i WHERE i.product_name = r.name "
                       "GROUP BY CASE WHEN i.hsn = 'Non-GST' THEN 0 WHEN %1 THEN 1 ELSE 2 END, "
                       "CASE WHEN i.hsn IS NOT 'Non-GST' AND %1 THEN i.gst_rate END "
                       "HAVING SUM(%2) = CAST(ROUND(r.lead_total * 100) AS INTEGER))")
            .arg(splitOf(i), paiseOf(QStringLiteral("i.total_amount")));
    const QString apart = QStringLiteral("(%1 OR %2 OR %3 OR %4 OR %5)")
                              .arg(QStringLiteral("CAST(ROUND(r.net * 100) AS INTEGER) + CAST(ROUND(r.tax * 100) AS "
                                                  "INTEGER) IS NOT r.gross_paise OR CAST(ROUND(r.gross * 100) AS "
                                                  "INTEGER) IS NOT r.gross_paise"),
                                   labelApart(QStringLiteral("r")), QStringLiteral("r.lead_key IS NOT r.name"),
                                   nameOrderApart(QStringLiteral("r.name_order"), QStringLiteral("r.name")),
                                   leadApart);
    f.check = {QStringLiteral("SELECT 0, r.name, SUM(r.qty), SUM(CAST(ROUND(r.net * 100) AS INTEGER)), SUM(%2) "
                              "FROM product_sales_rows r WHERE NOT %1 GROUP BY r.name "
                              "UNION ALL SELECT 1, gst, rows, gross_paise, 0 FROM product_sales_cards WHERE rows <> 0 "
                              "ORDER BY 1, 2")
                   .arg(uncomparedName(QStringLiteral("r.name")), apart),
               QStringLiteral("SELECT 0, i.product_name, SUM(i.qty), SUM(CASE WHEN i.hsn = 'Non-GST' THEN %1 "
                              "WHEN %2 THEN %3 ELSE %1 END), 0 FROM invoice_items_history i GROUP BY i.product_name "
                              "HAVING NOT %4 "
                              "UNION ALL SELECT 1, gst, COUNT(*), SUM(gross_paise), 0 FROM product_sales_rows GROUP BY gst "
                              "ORDER BY 1, 2")
                   .arg(paiseOf(QStringLiteral("i.total_amount")), splitOf(i), paiseOf(QStringLiteral("i.taxable_amount")),
                        uncomparedName(QStringLiteral("i.product_name")))};
    return f;
}

// The stock list read in name order (letter case aside, then by id) from
// this index alone.
KeptFigure stockListNameIndex()
{
    KeptFigure f;
    f.name = QStringLiteral("stock_list_name_index");
    f.follows = {QStringLiteral("inventory_stocks(id, product_name)")};
    f.indexes = {QStringLiteral("CREATE INDEX idx_inventory_stocks_name_nocase ON inventory_stocks(product_name "
                                "COLLATE NOCASE, id)")};
    return f;
}

// The name without the blanks a trimmed text loses at either end (every
// space, line and paragraph separator, and the controls tab to return).
QString trimmedSql(const QString &name)
{
    return QStringLiteral("trim(%1, char(32, 9, 10, 11, 12, 13, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, "
                          "8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))")
        .arg(name);
}

// The sales movement page's stock rows, kept by the file with their sold
// quantity and movement, so a visit reads its cards and rows from indexes.
// A stock row written, or a product name whose lines change, is noted as
// stale; the page makes the rows it touches again from the stock list and
// the kept totals (all of them where the rows are empty, as a fresh figure
// leaves them).
//   sales_movement_names: per name of the kept totals, its sold quantity,
//     its trimmed text, and whether every kept quantity of it is whole;
//   sales_movement_rows: per stock row, its name as stored, its UTF-16
//     code units big end first (the list's text order), the trimmed name it
//     sold under, stock, sold, wealth, movement (0 fast moving, 1 dead
//     stock, else NULL) and its wealth in whole paise (NULL where it is none);
//   sales_movement_cards: one row, the counts, the blocked capital, and the
//     dead stock's whole paise and its rows of none.
KeptFigure salesMovementRows()
{
    KeptFigure f;
    f.name = QStringLiteral("sales_movement_rows");
    f.version = 2;
    f.follows = {QStringLiteral("inventory_stocks(id, product_name, purchase_price, current_stock)"),
                 QStringLiteral("invoice_items_history(product_name, qty)")};
    f.tables = {
        QStringLiteral("CREATE TABLE sales_movement_names (product_name, trimmed TEXT, sold INTEGER, whole INTEGER)"),
        QStringLiteral("CREATE TABLE sales_movement_rows (stock_id INTEGER PRIMARY KEY, product_name, name_order BLOB, "
                       "trimmed TEXT, stock INTEGER, sold INTEGER, wealth REAL, movement INTEGER, paise INTEGER)"),
        QStringLiteral("CREATE TABLE sales_movement_stale_stocks (stock_id)"),
        QStringLiteral("CREATE TABLE sales_movement_stale_names (product_name)"),
        QStringLiteral("CREATE TABLE sales_movement_cards (total INTEGER, fast INTEGER, dead INTEGER, blocked REAL, "
                       "paise INTEGER, odd INTEGER)")};
    f.indexes = {
        QStringLiteral("CREATE INDEX idx_sales_movement_names_name ON sales_movement_names(product_name)"),
        QStringLiteral("CREATE INDEX idx_sales_movement_names_trimmed ON sales_movement_names(trimmed)"),
        QStringLiteral("CREATE INDEX idx_sales_movement_names_whole ON sales_movement_names(whole)"),
        // A view by id, and its count.
        QStringLiteral("CREATE INDEX idx_sales_movement_rows_by_id ON sales_movement_rows(movement, stock_id)"),
        // A view in name order: the blocked capital and the ties of a sort.
        QStringLiteral("CREATE INDEX idx_sales_movement_rows_named ON sales_movement_rows(movement, "
                       "product_name COLLATE NOCASE, stock_id, wealth)"),
        QStringLiteral("CREATE INDEX idx_sales_movement_rows_top ON sales_movement_rows(movement, sold DESC, "
                       "product_name COLLATE NOCASE, stock_id)"),
        QStringLiteral("CREATE INDEX idx_sales_movement_rows_trimmed ON sales_movement_rows(trimmed)"),
        // A stock's or a name's note.
        QStringLiteral("CREATE INDEX idx_sales_movement_stale_stocks_id ON sales_movement_stale_stocks(stock_id)"),
        QStringLiteral("CREATE INDEX idx_sales_movement_stale_names_name ON sales_movement_stale_names(product_name)")};
    // Every stock stale and no rows: the page makes them all at its visit.
    f.fill = {QStringLiteral("INSERT INTO sales_movement_cards (total, fast, dead, blocked, paise, odd) "
                             "VALUES (0, 0, 0, 0, 0, 0)"),
              QStringLiteral("INSERT INTO sales_movement_stale_stocks SELECT id FROM inventory_stocks")};
    // A stock or name is noted once, however often it is written between
    // visits.
    const QString stock = QStringLiteral(" INSERT INTO sales_movement_stale_stocks SELECT %1.id WHERE NOT EXISTS "
                                         "(SELECT 1 FROM sales_movement_stale_stocks WHERE stock_id IS %1.id);");
    const QString name = QStringLiteral(" INSERT INTO sales_movement_stale_names SELECT %1.product_name WHERE NOT EXISTS "
                                        "(SELECT 1 FROM sales_movement_stale_names WHERE product_name IS %1.product_name);");
    f.triggers = rowTriggers(QStringLiteral("sales_movement_stock"), QStringLiteral("inventory_stocks"),
                             QStringLiteral("id, product_name, purchase_price, current_stock"), stock)
                 + rowTriggers(QStringLiteral("sales_movement_line"), QStringLiteral("invoice_items_history"),
                               QStringLiteral("product_name, qty"), name);
    // Each stock row not noted as stale (nor sold under a stale name), with
    // a whole stock, as kept and as the stock list and the kept totals give
    // it; then the cards as the kept rows add up.
    const QString uncompared = QStringLiteral(
        "(%1 IN (SELECT stock_id FROM sales_movement_stale_stocks) OR %2 IN (SELECT %3 FROM "
        "sales_movement_stale_names) OR EXISTS (SELECT 1 FROM inventory_stocks o WHERE o.id = %1 AND "
        "typeof(o.current_stock) <> 'integer'))");
    const QString staleName = trimmedSql(QStringLiteral("product_name"));
    const QString keptUncompared =
        uncompared.arg(QStringLiteral("r.stock_id"), trimmedSql(QStringLiteral("r.product_name")), staleName);
    const QString rowsUncompared =
        uncompared.arg(QStringLiteral("s.id"), trimmedSql(QStringLiteral("s.product_name")), staleName);
    const QString sold = QStringLiteral("(CASE WHEN %1 <> '' AND COALESCE(g.qty, 0) >= 1 THEN g.qty ELSE 0 END)")
                             .arg(trimmedSql(QStringLiteral("s.product_name")));
    // A row's trimmed name and name order are its name's own, whether or
    // not it is stale: a visit finds a name's rows by the one and sorts by
    // the other.
    const QString rowApart = QStringLiteral("COALESCE(r.trimmed, '') IS NOT COALESCE(%1, '') OR %2")
                                 .arg(trimmedSql(QStringLiteral("r.product_name")),
                                      nameOrderApart(QStringLiteral("r.name_order"),
                                                     QStringLiteral("COALESCE(r.product_name, '')")));
    // The cards' blocked capital, where no dead stock's wealth is off whole
    // paise, is their paise.
    const QString keptBlocked = QStringLiteral("CASE WHEN odd = 0 THEN CAST(ROUND(blocked * 100) AS INTEGER) END");
    const QString rowsBlocked = QStringLiteral("CASE WHEN COALESCE(SUM(movement = 1 AND paise IS NULL), 0) = 0 THEN "
                                               "COALESCE(SUM(CASE WHEN movement = 1 THEN paise END), 0) END");
    // The names a visit reads sold quantities from, not noted as stale,
    // once the rows are made: as the kept totals give them.
    const QString keptNames = QStringLiteral(
        "SELECT 3, n.product_name, COALESCE(n.trimmed, ''), n.sold, n.whole, NULL, NULL FROM sales_movement_names n "
        "WHERE EXISTS (SELECT 1 FROM sales_movement_rows) AND NOT EXISTS (SELECT 1 FROM sales_movement_stale_names s "
        "WHERE s.product_name IS n.product_name)");
    const QString rowsNames = QStringLiteral(
        "SELECT 3, t.product_name, COALESCE(%1, ''), COALESCE(SUM(t.qty), 0), MIN(t.odd_qty = 0), NULL, NULL "
        "FROM product_sales_totals t WHERE EXISTS (SELECT 1 FROM sales_movement_rows) GROUP BY t.product_name "
        "HAVING NOT EXISTS (SELECT 1 FROM sales_movement_stale_names s WHERE s.product_name IS t.product_name)")
                                  .arg(trimmedSql(QStringLiteral("t.product_name")));
    f.check = {
        QStringLiteral("SELECT 0, r.stock_id, r.product_name, r.stock, r.sold, r.movement, "
                       "CAST(ROUND(r.wealth * 100) AS INTEGER) FROM sales_movement_rows r WHERE NOT %1 "
                       "UNION ALL SELECT 1, total, fast, dead, paise, odd, %2 FROM sales_movement_cards "
                       "UNION ALL SELECT 2, COUNT(*), NULL, NULL, NULL, NULL, NULL FROM sales_movement_rows r "
                       "WHERE %3 UNION ALL %4 "
                       "ORDER BY 1, 2")
            .arg(keptUncompared, keptBlocked, rowApart, keptNames),
        QStringLiteral("SELECT 0, s.id, s.product_name, s.current_stock, %1, CASE WHEN %1 >= 1 THEN 0 "
                       "WHEN s.current_stock > 0 THEN 1 END, "
                       "CAST(ROUND(s.current_stock * COALESCE(s.purchase_price, 0) * 100) AS INTEGER) "
                       "FROM inventory_stocks s LEFT JOIN (SELECT %2 AS trimmed, SUM(qty) AS qty FROM "
                       "product_sales_totals WHERE product_name IS NOT NULL GROUP BY 1) g ON g.trimmed = %3 "
                       "WHERE typeof(s.id) = 'integer' AND NOT %4 "
                       "UNION ALL SELECT 1, COUNT(*), COALESCE(SUM(movement = 0), 0), COALESCE(SUM(movement = 1), 0), "
                       "COALESCE(SUM(CASE WHEN movement = 1 THEN paise END), 0), "
                       "COALESCE(SUM(movement = 1 AND paise IS NULL), 0), %5 FROM sales_movement_rows "
                       "UNION ALL SELECT 2, 0, NULL, NULL, NULL, NULL, NULL UNION ALL %6 "
                       "ORDER BY 1, 2")
            .arg(sold, staleName, trimmedSql(QStringLiteral("s.product_name")), rowsUncompared, rowsBlocked, rowsNames)};
    return f;
}

} // namespace

QList<KeptFigure> productSalesFigures()
{
    return {productSalesIndexes(), productRateIndex(), productSalesTotals(), productSalesRows(), stockListNameIndex(),
            salesMovementRows()};
}
