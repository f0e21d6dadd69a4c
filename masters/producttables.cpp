/*
 * Keeps the two product tables ready for use and works out the next item code for each. Setup runs
 * in a fixed order: check the connection, create the table, add missing columns, then give blank
 * products the company's business type, which needs the business_type column from the steps
 * before. One template does this for both tables, driven by a column list and a set of texts per
 * table. Code numbering is separate from setup: it merges the highest plain code with the highest
 * among codes spelled otherwise and adds one, with ITM-1001 as the lowest result.
 */
#include "producttables.h"

#include "masters/businesscatalog.h"
#include "books/pageindexes.h"
#include "core/numberedcodes.h"
#include "core/preparedquery.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "masters/productlistmodel.h"
#include "masters/pickersources.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace {

// The columns of a product table after its id, in order, with the type an
// older file gets a missing one added with; a new table also carries the
// constraint.
struct ProductColumn
{
    // Must be lower-case here: upgradeColumns compares it with the lower-cased names read from the
    // file, and a capital letter would make a present column look missing.
    const char *name;
    // Used for both CREATE and ALTER, so a default written here also fills the rows that exist
    // when the column is added.
    const char *type;
    // Starts with a blank because it is pasted straight after the type. ALTER leaves it out:
    // SQLite refuses to add a UNIQUE column, or a NOT NULL one without a default.
    const char *constraint;
};

// The order holds for a newly created table. ALTER TABLE appends at the end, so an upgraded file
// can have the same columns in another order; address them by name, not by position.
const ProductColumn kGstColumns[] = {
    {"product_code", "TEXT", " UNIQUE"},
    {"product_name", "TEXT", " NOT NULL"},
    {"brand", "TEXT", ""},
    {"category", "TEXT", ""},
    {"uom", "TEXT", ""},
    {"hsn_code", "TEXT", ""},
    {"gst_rate", "REAL DEFAULT 0", ""},
    {"tax_type", "TEXT DEFAULT 'Exclusive'", ""},
    {"purchase_price", "REAL DEFAULT 0", ""},
    {"sale_price", "REAL DEFAULT 0", ""},
    {"mrp", "REAL DEFAULT 0", ""},
    {"opening_stock", "REAL DEFAULT 0", ""},
    {"min_stock_alert", "REAL DEFAULT 0", ""},
    {"status", "TEXT DEFAULT 'Active'", ""},
    {"business_type", "TEXT", ""},
};

// Differs from the GST list by leaving out hsn_code, gst_rate and tax_type and by placing category
// before brand.
const ProductColumn kNonGstColumns[] = {
    {"product_code", "TEXT", " UNIQUE"},
    {"product_name", "TEXT", " NOT NULL"},
    {"category", "TEXT", ""},
    {"brand", "TEXT", ""},
    {"uom", "TEXT", ""},
    {"purchase_price", "REAL DEFAULT 0", ""},
    {"sale_price", "REAL DEFAULT 0", ""},
    {"mrp", "REAL DEFAULT 0", ""},
    {"opening_stock", "REAL DEFAULT 0", ""},
    {"min_stock_alert", "REAL DEFAULT 0", ""},
    {"status", "TEXT DEFAULT 'Active'", ""},
    {"business_type", "TEXT", ""},
};

// Builds the whole CREATE statement from the column list; N is deduced from the array, so a new
// entry needs no count changed. The entry for product_code, for example, becomes "product_code
// TEXT UNIQUE".
template<std::size_t N>
QString createTableSql(const QString &table, const ProductColumn (&columns)[N])
{
    // IF NOT EXISTS leaves a table from an older file as it is, which is why upgradeColumns has to
    // run afterwards.
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n    id INTEGER PRIMARY KEY AUTOINCREMENT")
                      .arg(table);
    for (const ProductColumn &c : columns)
        sql += QStringLiteral(",\n    %1 %2%3")
                   .arg(QLatin1String(c.name), QLatin1String(c.type), QLatin1String(c.constraint));
    return sql + QLatin1Char(')');
}

// The log texts and statements that differ between the two tables.
struct TableTexts
{
    // Pasted into statement text, since SQL cannot bind a table name as a value.
    QString table;
    QString context;          // "ProductMaster" / "NonGstProductMaster"
    QString migrationFailed;
    QString createFailedText; // shown in the "Database Error" box
    QString columnFailed;
    QString emptyBusinessType;
    // The default log text for a failed link; a caller of linkUnassignedProducts can replace it
    // with its own.
    QString linkFailed;
    // Prefix and suffix stand on either side of the number of linked rows, with the business type
    // after them.
    QString linkedPrefix;
    QString linkedSuffix;
    QString profileRead; // a failed read of the company's business type
    QString countFailed; // a failed count before linking; empty: not logged
};

// The texts are matched to the fields by position, so a field added to TableTexts needs its text
// at the same place here and in nonGstTexts. The two empty ones at the end are profileRead and
// countFailed, so a failed count on the GST table is not logged.
const TableTexts &gstTexts()
{
    static const TableTexts t{kGstProductTable,
                              QStringLiteral("ProductMaster"),
                              QStringLiteral("ProductMaster migration failed:"),
                              QStringLiteral("Unable to create Product Master table.\n\n"),
                              QStringLiteral("Unable to add business_type column:"),
                              QStringLiteral("ProductMaster: Company Profile business type is empty."),
                              QStringLiteral("ProductMaster: Unable to assign blank products:"),
                              QStringLiteral("ProductMaster:"),
                              QStringLiteral("unassigned products linked to:"),
                              QString(),
                              QString()};
    return t;
}

// Fills countFailed as well, so a failed probe in linkUnassignedProducts leaves a line in the log
// for this table.
const TableTexts &nonGstTexts()
{
    static const TableTexts t{kNonGstProductTable,
                              QStringLiteral("NonGstProductMaster"),
                              QStringLiteral("Non-GST migration failed for:"),
                              QStringLiteral("Unable to create Non-GST Product Master table.\n\n"),
                              QStringLiteral("Non-GST business_type column creation failed:"),
                              QStringLiteral("NonGstProductMaster: Company Profile Business Type is empty."),
                              QStringLiteral("NonGstProductMaster: Non-GST product business linking failed:"),
                              QStringLiteral("NonGstProductMaster: Non-GST:"),
                              QStringLiteral("old unassigned products linked to:"),
                              nonGstProfileReadContext(),
                              QStringLiteral("Non-GST linked-product count failed:")};
    return t;
}

// Only the two product tables are accepted: the name goes into statement text.
const TableTexts *textsFor(const QString &table)
{
    if (table == kGstProductTable)
        return &gstTexts();
    if (table == kNonGstProductTable)
        return &nonGstTexts();
    // Callers must test for this: the schema functions stop on it, and productBusinessType falls
    // back to an empty log text.
    return nullptr;
}

// Checks the connection but does not open it. An invalid connection and one that is not open are
// logged apart, because the second also has a driver error to report.
bool openDatabase(QSqlDatabase &db, const TableTexts &t)
{
    db = appDatabase();
    if (!db.isValid()) {
        qWarning().noquote() << t.context + QStringLiteral(": Invalid database connection.");
        return false;
    }
    if (!db.isOpen()) {
        qWarning().noquote() << t.context + QStringLiteral(": Database open failed:")
                             << db.lastError().text();
        return false;
    }
    return true;
}

// Adds each listed column the table lacks. A failed ALTER is logged and the loop goes on, so one
// bad column does not keep the others from being added.
template<std::size_t N>
void upgradeColumns(const QSqlDatabase &db, const TableTexts &t, const ProductColumn (&columns)[N])
{
    QSet<QString> existing;
    QSqlQuery info(db);
    // If this read fails, the set stays empty and an ALTER is tried for each column; those already
    // present are then refused by SQLite and logged.
    if (info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(t.table))) {
        // Column 1 of a table_info row is the column's name; column 0 is its position.
        while (info.next())
            existing.insert(info.value(1).toString().trimmed().toLower());
    }
    for (const ProductColumn &c : columns) {
        const QString name = QLatin1String(c.name);
        if (existing.contains(name))
            continue;
        QSqlQuery alter(db);
        if (!alter.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(t.table, name, QLatin1String(c.type)))) {
            qWarning().noquote() << t.migrationFailed << name << alter.lastError().text();
        }
    }
}

// Item codes "ITM-" and up to 18 digits are counted from an index; any
// other code is read and judged one by one.
const NumberedCodes &kGstCodes = kGstProductCodes;
const NumberedCodes &kNonGstCodes = kNonGstProductCodes;

// The floor of the numbering as well as the answer for an empty table: the scans start at 1000, so
// a table holding only ITM-5 still gets ITM-1001.
constexpr qint64 kFirstCode = 1001;
const QString kCodePrefix = QStringLiteral("ITM-");

// Writes the number without padding and the prefix in capitals, whatever spelling the stored codes
// use.
QString codeText(qint64 number)
{
    return kCodePrefix + QString::number(number);
}

// A code number counts when it can still be followed by another one.
bool countableCode(bool ok, qint64 number, qint64 highest)
{
    // ok is false for text that is no number or does not fit 64 bits. Leaving out the maximum
    // itself keeps the later highest + 1 from overflowing. With highest at 1000, 1005 counts and
    // 999 does not.
    return ok && number > highest && number < std::numeric_limits<qint64>::max();
}

// GST codes: "ITM-" in any case, the rest trimmed and read as an integer, and
// a taken code (letter case and blanks ignored) makes the next one be tried.
QString nextGstCode(const QSqlDatabase &db)
{
    qint64 candidate = kFirstCode;
    qint64 plain = 0;
    bool found = false;
    QSqlQuery scan(db);
    scan.setForwardOnly(true);
    // The condition in the scan leaves out the plain codes that highestPlainCode covers, so just
    // the odd spellings are read row by row. If either read fails, the candidate stays at
    // ITM-1001.
    if (highestPlainCode(db, kGstCodes, &plain, &found)
        && scan.exec(QStringLiteral("SELECT product_code FROM product_master WHERE %1 "
                                 "AND UPPER(TRIM(COALESCE(product_code, ''))) LIKE 'ITM-%'")
                      .arg(otherCodeCondition(kGstCodes)))) {
        qint64 highest = kFirstCode - 1;
        while (scan.next()) {
            const QString code = scan.value(0).toString().trimmed();
            // The cut below removes a fixed four characters, which is right just for text that
            // starts with the prefix.
            if (!code.startsWith(kCodePrefix, Qt::CaseInsensitive))
                continue;
            bool ok = false;
            // " itm- 1007 " is trimmed, loses its prefix and is trimmed again, giving 1007.
            // "ITM-12A" fails to convert and is skipped.
            const qint64 number = code.mid(kCodePrefix.size()).trimmed().toLongLong(&ok, 10);
            if (countableCode(ok, number, highest))
                highest = number;
        }
        // Merged under the same test as the scanned codes: with 1010 from the scan and 1024 from
        // the plain codes, the candidate becomes 1025.
        if (countableCode(found, plain, highest))
            highest = plain;
        candidate = highest + 1;
    }

    // A plain code can only equal a number above the highest if it were that
    // number itself: only the other codes can be the candidate's spelling.
    QSqlQuery probe(db);
    // Prepared once and bound anew for each candidate. If it cannot be prepared, the candidate is
    // returned without the check for other spellings.
    if (!prepareQuery(probe, QStringLiteral("SELECT 1 FROM product_master WHERE %1 "
                                            "AND LOWER(TRIM(product_code)) = LOWER(TRIM(:code)) LIMIT 1")
                                 .arg(otherCodeCondition(kGstCodes))))
        return codeText(candidate);
    // A row means the code is taken and the next number is tried; no row, or a failed run, ends
    // the search with the current one. Stopping below the maximum keeps ++candidate from
    // overflowing.
    for (; candidate < std::numeric_limits<qint64>::max(); ++candidate) {
        probe.bindValue(QStringLiteral(":code"), codeText(candidate));
        if (!probe.exec() || !probe.next())
            return codeText(candidate);
    }
    return codeText(candidate);
}

// Non-GST codes: exactly "ITM-" and digits, in any case; no probe.
QString nextNonGstCode(const QSqlDatabase &db)
{
    qint64 plain = 0;
    bool found = false;
    QSqlQuery scan(db);
    scan.setForwardOnly(true);
    // Without both reads the highest number is unknown, so the first code is returned.
    if (!highestPlainCode(db, kNonGstCodes, &plain, &found)
        || !scan.exec(QStringLiteral("SELECT product_code FROM product_master_nongst "
                                  "WHERE %1 AND product_code IS NOT NULL AND TRIM(product_code) <> ''")
                       .arg(otherCodeCondition(kNonGstCodes))))
        return codeText(kFirstCode);

    // The anchors make this stricter than the GST reading: "itm-1007" counts, while "ITM- 1007"
    // and "ITM-1007A" do not. Being static, the pattern is built once.
    static const QRegularExpression pattern(QStringLiteral("^ITM-(\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    qint64 highest = kFirstCode - 1;
    while (scan.next()) {
        const QRegularExpressionMatch m = pattern.match(scan.value(0).toString().trimmed());
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qint64 number = m.captured(1).toLongLong(&ok, 10);
        if (countableCode(ok, number, highest))
            highest = number;
    }
    if (countableCode(found, plain, highest))
        highest = plain;
    // With no countable code, highest is still 1000 and the result is ITM-1001.
    return codeText(highest + 1);
}

// Runs the setup steps for one table and returns false when the connection is unusable or the
// create fails. Failures in the later steps do not change the result, so true means the table is
// there, not that each column was added.
template<std::size_t N>
bool ensureProductTable(QWidget *messageParent, const TableTexts &t, const ProductColumn (&columns)[N],
                        bool withCatalog)
{
    QSqlDatabase db;
    if (!openDatabase(db, t))
        return false;
    // Once schema steps are closed, nothing is created, altered or linked here; the result just
    // tells whether the table exists.
    if (schemaStepsClosed())
        return tableExists(db, t.table);

    QSqlQuery q(db);
    if (!q.exec(createTableSql(t.table, columns))) {
        Prompts::critical(messageParent, QStringLiteral("Database Error"),
                          t.createFailedText + q.lastError().text());
        return false;
    }
    upgradeColumns(db, t, columns);
    if (withCatalog)
        ensureCatalogTables();
    // Normally finds the column that upgradeColumns added and returns at once. Linking comes after
    // it because its statements name this column.
    ensureBusinessTypeColumn(t.table);
    linkUnassignedProducts(t.table);
    return true;
}

} // namespace

bool ensureGstProductTable(QWidget *messageParent)
{
    return ensureProductTable(messageParent, gstTexts(), kGstColumns, true);
}

bool ensureNonGstProductTable(QWidget *messageParent)
{
    return ensureProductTable(messageParent, nonGstTexts(), kNonGstColumns, false);
}

bool ensureBusinessTypeColumn(const QString &table)
{
    const TableTexts *t = textsFor(table);
    const QSqlDatabase db = appDatabase();
    if (!t || !db.isValid() || !db.isOpen())
        return false;
    // Asks the open file rather than a remembered flag, so repeated calls are harmless and do no
    // second ALTER.
    if (db.record(t->table).contains(QStringLiteral("business_type")))
        return true;
    if (schemaStepsClosed())
        return false;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN business_type TEXT").arg(t->table)))
        return true;
    qWarning().noquote() << t->columnFailed << q.lastError().text();
    return false;
}

void linkUnassignedProducts(const QString &table, const QString &failureLogText)
{
    const TableTexts *t = textsFor(table);
    const QSqlDatabase db = appDatabase();
    if (!t || !db.isValid() || !db.isOpen())
        return;
    const QString businessType = currentBusinessType(t->profileRead);
    if (businessType.isEmpty()) {
        // A new book has no profile yet: nothing to link and nothing amiss.
        // A profile kept without its business type is worth a line.
        if (companyProfileExists())
            qWarning().noquote() << t->emptyBusinessType;
        return;
    }
    // Both probes and the update below use business_type, so without the column there is nothing
    // to run.
    if (!ensureBusinessTypeColumn(t->table))
        return;

    // Linking happens only while no product has a business type and some
    // lack one. Each probe stops at its first match: on a linked catalog of
    // many thousand products the first row answers.
    const auto anyProduct = [&db, t](const char *condition, bool *found) {
        // The return value tells whether the probe ran and *found what it saw, so a failed read is
        // not mistaken for "no such product" and stops the linking.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1 WHERE TRIM(COALESCE(business_type, '')) %2)")
                            .arg(t->table, QLatin1String(condition)))) {
            if (!t->countFailed.isEmpty())
                qWarning().noquote() << t->countFailed << probe.lastError().text();
            return false;
        }
        if (!probe.next())
            return false;
        *found = probe.value(0).toBool();
        return true;
    };
    bool assigned = false;
    // One product with a type is enough to stop: in a table of 500 with a single typed product,
    // the other 499 stay blank.
    if (!anyProduct("<> ''", &assigned) || assigned)
        return;
    bool unassigned = false;
    // Avoids a write when the table is empty.
    if (!anyProduct("= ''", &unassigned) || !unassigned)
        return;

    // Takes in NULL, empty and blank-only values, the same rows the second probe looks for.
    QSqlQuery update(db);
    QString error;
    if (!runNamedQuery(update,
                  QStringLiteral("UPDATE %1 SET business_type = :business_type "
                                 "WHERE business_type IS NULL OR TRIM(business_type) = ''")
                      .arg(t->table),
                  {{QStringLiteral(":business_type"), businessType}}, &error)) {
        qWarning().noquote() << (failureLogText.isEmpty() ? t->linkFailed : failureLogText) << error;
        return;
    }
    if (update.numRowsAffected() > 0)
        qDebug().noquote() << t->linkedPrefix << update.numRowsAffected() << t->linkedSuffix
                           << businessType;
}

QString productBusinessType(const QString &table)
{
    const TableTexts *t = textsFor(table);
    return currentBusinessType(t ? t->profileRead : QString());
}

// Reads the tables but reserves nothing: two calls with no insert between them give the same code.
// A closed database or an unknown table gives ITM-1001.
QString nextProductCode(const QString &table)
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return codeText(kFirstCode);
    if (table == kNonGstProductTable)
        return nextNonGstCode(db);
    if (table == kGstProductTable)
        return nextGstCode(db);
    return codeText(kFirstCode);
}
