#include "partylist.h"

#include "books/pageindexes.h"
#include "core/cellsizedelegate.h"
#include "core/schema.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "books/money.h"
#include "masters/partylistmodel.h"
#include "masters/partyrecords.h"
#include "core/searchpattern.h"

#include <QBrush>
#include <QColor>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFont>
#include <QFormLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const kTableStyle = R"(
QTableView { background: #ffffff; border: none; color: #172033; alternate-background-color: #f8fafc;
    selection-background-color: #e8f1ff; selection-color: #172033; font-size: 12px; }
QTableView::item { padding: 8px 7px; border-bottom: 1px solid #edf1f6; }
QTableView::item:hover { background: #f1f6ff; }
QTableView::item:selected { background: #e8f1ff; color: #172033; }
QHeaderView::section { background: #f8fafc; color: #526174; padding: 11px 8px; border: none;
    border-bottom: 1px solid #dfe6ef; font-size: 11px; font-weight: 800; }
QTableCornerButton::section { background: #f8fafc; border: none; }
)";

const char *const kDialogStyle = R"(
QDialog { background: #f5f7fb; }
QLabel { color: #334155; font-size: 12px; font-weight: 600; }
QLabel#dialogTitle { color: #172033; font-size: 21px; font-weight: 800; }
QLabel#dialogSubtitle { color: #64748b; font-size: 12px; font-weight: 400; }
QLineEdit, QComboBox { background: #ffffff; border: 1px solid #cbd5e1; border-radius: 8px;
    padding: 9px 11px; min-height: 21px; font-size: 13px; color: #0f172a; }
QLineEdit:focus, QComboBox:focus { border: 2px solid #2563eb; }
QComboBox::drop-down { width: 28px; border: none; }
QDialogButtonBox QPushButton { min-width: 105px; min-height: 36px; padding: 7px 18px;
    border-radius: 8px; font-size: 12px; font-weight: 700; }
QPushButton[text="Save"] { background: #2563eb; color: #ffffff; border: none; }
QPushButton[text="Save"]:hover { background: #1d4ed8; }
QPushButton[text="Cancel"] { background: #e2e8f0; color: #334155; border: none; }
QPushButton[text="Cancel"]:hover { background: #cbd5e1; }
)";

const char *const kBlueNote = R"(
QLabel#dialogInfo { background: #eff6ff; border: 1px solid #bfdbfe; border-radius: 8px; padding: 9px;
    color: #1e40af; font-size: 11px; font-weight: 600; }
)";

const char *const kOrangeNote = R"(
QLabel#dialogInfo { background: #fff7ed; border: 1px solid #fed7aa; border-radius: 8px; padding: 9px;
    color: #9a3412; font-size: 11px; font-weight: 600; }
)";

// The search's condition, empty without one: the typed text found as plain
// text in any of the columns, bound as :p1, :p2 ...
QString searchCondition(const QStringList &searchColumns, const QString &search)
{
    if (search.isEmpty())
        return QString();
    const QString like = QStringLiteral(" LIKE :p%1") + likeEscapeClause();
    QString condition;
    for (int i = 0; i < searchColumns.size(); ++i)
        condition += (i == 0 ? QString() : QStringLiteral(" OR ")) + searchColumns.at(i) + like.arg(i + 1);
    return condition;
}

void bindSearch(QSqlQuery &query, int searchColumns, const QString &search)
{
    if (search.isEmpty())
        return;
    const QString pattern = likeContainsPattern(search);
    for (int i = 1; i <= searchColumns; ++i)
        query.bindValue(QStringLiteral(":p%1").arg(i), pattern);
}

// A page of rows in the order of their ids (the rowid: no sorting), those
// after :after_id when asked, :page_rows of them.
QString partyRowsSql(const PartyListSource &source, const QString &condition, bool after,
                     Qt::SortOrder order)
{
    const bool descending = order == Qt::DescendingOrder;
    QStringList terms;
    if (!condition.isEmpty())
        terms << QStringLiteral("(") + condition + QStringLiteral(")");
    if (after)
        terms << (descending ? QStringLiteral("id < :after_id") : QStringLiteral("id > :after_id"));
    return QStringLiteral("SELECT ") + source.columns + QStringLiteral(" FROM ") + source.party.table
        + (terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")))
        + (descending ? QStringLiteral(" ORDER BY id DESC") : QStringLiteral(" ORDER BY id ASC"))
        + QStringLiteral(" LIMIT :page_rows");
}

// The list's sort column of field; null where the list does not sort by it.
const PartySortColumn *sortColumnOf(const PartyListSource &source, PartyField field)
{
    for (const PartySortColumn &c : source.sortColumns) {
        if (c.field == field)
            return &c;
    }
    return nullptr;
}

// A column's value as the list compares its cells; NULL where the database
// could order it otherwise than the list does (a balance that is no number;
// a text of other than printable ASCII, which the list trims and compares
// by its UTF-16 letters; a real or a blob, which it writes otherwise), and
// the list is then sorted in memory. The book's indexes of the registers
// hold the same keys.
QString sortKey(const PartySortColumn &column)
{
    if (column.field == PartyField::Balance)
        return storedFigureKeySql(column.column);
    return plainTextKeySql(column.column, column.placeholder);
}

// A row whose key the database does not order as the list does: none, or a
// balance the list reads as no number (a magnitude of kStoredLimit or more,
// an infinity) and shows as 0. Each test reads a range of the column's index.
QString unorderedKeySql(const QString &table, const PartySortColumn &column)
{
    const QString key = sortKey(column);
    QStringList tests{QStringLiteral("%1 IS NULL").arg(key)};
    if (column.field == PartyField::Balance)
        tests << QStringLiteral("%1 >= %2").arg(key).arg(kStoredLimit)
              << QStringLiteral("%1 <= -%2").arg(key).arg(kStoredLimit);
    for (QString &test : tests)
        test = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, test);
    return tests.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1");
}

// A row's key as sortKey gives it.
QVariant rowKey(const PartyListRow &row, PartyField field)
{
    switch (field) {
    case PartyField::Name:
        return row.name;
    case PartyField::Type:
        return row.type;
    case PartyField::Phone:
        return row.phone;
    case PartyField::Gstin:
        return row.gstin;
    case PartyField::State:
        return row.state;
    case PartyField::Address:
        return row.address;
    case PartyField::Balance:
        return row.balance;
    case PartyField::Id:
        break;
    }
    return row.id;
}

// A page of rows sorted by a column, those the condition finds (every row
// without one), after the row of :key and :after_id when asked.
QString sortedRowsSql(const PartyListSource &source, const PartySortColumn &column, const QString &condition,
                      Qt::SortOrder order, bool idAscending, bool after)
{
    const QString key = sortKey(column);
    const bool ascending = order == Qt::AscendingOrder;
    QStringList terms;
    if (!condition.isEmpty())
        terms << QStringLiteral("(") + condition + QStringLiteral(")");
    if (after)
        terms << QStringLiteral("%1 %2= :key AND (%1 %2 :key OR id %3 :after_id)")
                     .arg(key, ascending ? QStringLiteral(">") : QStringLiteral("<"),
                          idAscending ? QStringLiteral(">") : QStringLiteral("<"));
    return QStringLiteral("SELECT ") + source.columns + QStringLiteral(" FROM ") + source.party.table
        + (terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")))
        + QStringLiteral(" ORDER BY %1 %2, id %3 LIMIT :page_rows")
              .arg(key, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"),
                   idAscending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

// The places of rows alike under a column in the whole read's order: by
// name without regard to case, then by id, as the database orders them.
PartyWholeOrder wholeReadPlaces(const PartyListSource &source)
{
    return [source](PartyField field, const PartyListRow &row, QHash<qint64, int> *places) {
        const PartySortColumn *column = sortColumnOf(source, field);
        if (!column)
            return false;
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("SELECT id FROM %1 WHERE %2 = :key ORDER BY name COLLATE NOCASE, id")
                           .arg(source.party.table, sortKey(*column))))
            return false;
        q.bindValue(QStringLiteral(":key"), rowKey(row, field));
        if (!q.exec())
            return false;
        while (q.next())
            places->insert(q.value(0).toLongLong(), int(places->size()));
        return !q.lastError().isValid();
    };
}

QList<PartyListSource> sortedRegisters()
{
    PartyListSource customers;
    customers.party = customerCardColumns();
    customers.sortColumns = customerSortColumns();
    PartyListSource suppliers;
    suppliers.party = supplierCardColumns();
    suppliers.sortColumns = supplierSortColumns();
    return {customers, suppliers};
}

// Whether a row's type reads B2B as the list shows it (trimmed, any letter
// case); the usual texts are told apart with few functions, which cost per
// row.
QString businessShareSql(const PartyCardColumns &party)
{
    const QString &t = party.typeColumn;
    if (t.isEmpty())
        return QStringLiteral("0");
    return QStringLiteral("(CASE WHEN %1 IN ('B2B', 'B2C') THEN %1 = 'B2B' "
                          "ELSE COALESCE(TRIM(%1, %2) = 'B2B' COLLATE NOCASE, 0) END)")
        .arg(t, sqlTrimmedBlanks());
}

// The cards of the rows a condition finds (every row without one): count,
// B2B, paise due, paise in advance, each balance read in paise by the one
// rule, as its cell shows it. The balance's reading stands once, in a read
// of its own ("OFFSET 0" keeps it from being folded into the sums, which
// would work it out for each).
QString partyCardsSql(const PartyCardColumns &party, const QString &condition)
{
    return QStringLiteral("SELECT COUNT(*), COALESCE(SUM(b2b), 0), COALESCE(SUM(MAX(p, 0)), 0), "
                          "COALESCE(SUM(MAX(-p, 0)), 0) FROM (SELECT %1 AS b2b, %2 AS p FROM %3%4 LIMIT -1 OFFSET 0)")
        .arg(businessShareSql(party), storedPaiseSql(party.balanceColumn), party.table,
             condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition);
}

// The cards of the rows the search finds; false when they cannot be read.
bool readPartyCards(const PartyListSource &source, const QString &condition, const QString &search,
                    PartyListCards *cards)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(partyCardsSql(source.party, condition)))
        return false;
    bindSearch(q, int(source.searchColumns.size()), search);
    if (!q.exec() || !q.next())
        return false;
    cards->rows = q.value(0).toInt();
    cards->business = q.value(1).toInt();
    cards->totals.due = q.value(2).toLongLong();
    cards->totals.advance = q.value(3).toLongLong();
    return true;
}

} // namespace

void setupPartyTable(QTableView *table, PartyListModel *model, const QList<int> &stretchColumns)
{
    table->setModel(model);
    // Fitted columns are measured on the rows near the view several times
    // while a filled list is laid out; each cell is shaped once.
    table->setItemDelegate(new CellSizeDelegate(table));
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < model->columnCount(); ++c)
        header->setSectionResizeMode(c, stretchColumns.contains(c) ? QHeaderView::Stretch
                                                                  : QHeaderView::ResizeToContents);
    // Widths fit the rows near the view, never every row of many years.
    header->setResizeContentsPrecision(kSizedListRows);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(42);
    // Newest first until the user clicks a header: the id column, descending.
    header->setSortIndicator(0, Qt::DescendingOrder);
    table->setSortingEnabled(true);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setStyleSheet(QString::fromUtf8(kTableStyle));
}

QString textOrPlaceholder(const QVariant &value, const QString &placeholder)
{
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? placeholder : text;
}

bool startPartyList(QWidget *page, PartyListModel *model, QSqlQuery &query, const char *sql,
                    const QStringList &searchColumns, const QString &search,
                    const PartyListTexts &texts)
{
    const QString condition = searchCondition(searchColumns, search);
    const QString where = condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition;
    if (!query.prepare(QString::fromLatin1(sql).arg(where))) {
        model->setRows({});
        Prompts::critical(page, QStringLiteral("Database Error"),
                          texts.prepareFailed + query.lastError().text());
        return false;
    }
    bindSearch(query, int(searchColumns.size()), search);
    if (!query.exec()) {
        const QString error = query.lastError().text();
        model->setRows({});
        Prompts::critical(page, QStringLiteral("Database Error"), texts.loadFailed + error);
        qDebug() << texts.logLabel << error;
        return false;
    }
    return true;
}

PartyCardColumns customerCardColumns()
{
    return {QStringLiteral("customers"), QStringLiteral("customer_type"), QStringLiteral("opening_balance")};
}

PartyCardColumns supplierCardColumns()
{
    return {QStringLiteral("suppliers"), QString(), QStringLiteral("opening_bal")};
}

QList<PartySortColumn> customerSortColumns()
{
    return {{PartyField::Name, QStringLiteral("name"), QStringLiteral("Unnamed Customer")},
            {PartyField::Type, QStringLiteral("customer_type"), QStringLiteral("B2C")},
            {PartyField::Phone, QStringLiteral("phone"), QStringLiteral("-")},
            {PartyField::Gstin, QStringLiteral("gstin"), QStringLiteral("URD")},
            {PartyField::State, QStringLiteral("state"), QStringLiteral("-")},
            {PartyField::Address, QStringLiteral("address"), QStringLiteral("-")},
            {PartyField::Balance, QStringLiteral("opening_balance"), QString()}};
}

QList<PartySortColumn> supplierSortColumns()
{
    // The GSTIN is shown as the form reads it: sorted in memory.
    return {{PartyField::Name, QStringLiteral("name"), QStringLiteral("Unnamed Supplier")},
            {PartyField::Phone, QStringLiteral("phone"), QStringLiteral("-")},
            {PartyField::Balance, QStringLiteral("opening_bal"), QString()}};
}

QString partySortedSql(const PartyListSource &source, const PartySortColumn &column, Qt::SortOrder order,
                       bool idAscending, bool after)
{
    return sortedRowsSql(source, column, QString(), order, idAscending, after);
}

int rowsAboveScroll(const QTableView *table, int scrollValue)
{
    if (table->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        return scrollValue;
    return scrollValue / std::max(1, table->verticalHeader()->defaultSectionSize());
}

QString partyFirstPageSql(const PartyListSource &source)
{
    return partyRowsSql(source, QString(), false, Qt::DescendingOrder);
}

bool loadPartyPages(PartyListModel *model, const PartyListSource &source, const QString &search,
                    int minRows, PartyListCards *cards)
{
    Qt::SortOrder order = Qt::DescendingOrder;
    PartyField sortField = PartyField::Id;
    const bool byId = model->sortedById(&order);
    if (!byId && !model->sortedByColumn(&sortField, &order))
        return false;
    const QString condition = searchCondition(source.searchColumns, search);
    const int searchColumns = int(source.searchColumns.size());
    if (!byId && !sortColumnOf(source, sortField))
        return false;

    PartyListCards read;
    if (!readPartyCards(source, condition, search, &read))
        return false;

    const auto readRows = [source, condition, search, searchColumns](Qt::SortOrder order, const qint64 *afterId,
                                                                     int count, QVector<PartyListRow> *rows) {
        QSqlQuery page(appDatabase());
        page.setForwardOnly(true);
        if (!page.prepare(partyRowsSql(source, condition, afterId != nullptr, order)))
            return false;
        bindSearch(page, searchColumns, search);
        if (afterId)
            page.bindValue(QStringLiteral(":after_id"), *afterId);
        page.bindValue(QStringLiteral(":page_rows"), count);
        if (!page.exec())
            return false;
        while (page.next())
            rows->append(source.readRow(page));
        return !page.lastError().isValid();
    };
    // Sorted by a column the database orders as the list compares its cells,
    // or by the id.
    const auto readSorted = [source, condition, search, searchColumns, readRows](
                                PartyField field, Qt::SortOrder order, bool idAscending, const PartyListRow *after,
                                int count, QVector<PartyListRow> *rows) {
        if (field == PartyField::Id)
            return readRows(order, after ? &after->id : nullptr, count, rows);
        const PartySortColumn *column = sortColumnOf(source, field);
        if (!column)
            return false;
        QSqlQuery page(appDatabase());
        page.setForwardOnly(true);
        if (!after) {
            // Every row's key must be one the database orders as the list does.
            if (!page.exec(unorderedKeySql(source.party.table, *column)) || page.next())
                return false;
        }
        if (!page.prepare(sortedRowsSql(source, *column, condition, order, idAscending, after != nullptr)))
            return false;
        bindSearch(page, searchColumns, search);
        if (after) {
            page.bindValue(QStringLiteral(":key"), rowKey(*after, field));
            page.bindValue(QStringLiteral(":after_id"), after->id);
        }
        page.bindValue(QStringLiteral(":page_rows"), count);
        if (!page.exec())
            return false;
        while (page.next())
            rows->append(source.readRow(page));
        return !page.lastError().isValid();
    };
    // Counts up to count rows alike to row under a column after it, from the
    // column's index without the rows.
    const auto runs = [source, condition, search, searchColumns](PartyField field, const PartyListRow &row,
                                                                 int count, bool *runsOn) {
        const PartySortColumn *column = sortColumnOf(source, field);
        if (!column)
            return false;
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 = :key AND id > :after_id%3 "
                                      "LIMIT :rows)")
                           .arg(source.party.table, sortKey(*column),
                                condition.isEmpty() ? QString() : QStringLiteral(" AND (") + condition + QLatin1Char(')'))))
            return false;
        bindSearch(q, searchColumns, search);
        q.bindValue(QStringLiteral(":key"), rowKey(row, field));
        q.bindValue(QStringLiteral(":after_id"), row.id);
        q.bindValue(QStringLiteral(":rows"), count);
        if (!q.exec() || !q.next())
            return false;
        *runsOn = q.value(0).toInt() >= count;
        return true;
    };
    QVector<PartyListRow> rows;
    const int wanted = std::max(int(PartyListModel::kPageRows), minRows);
    if (!byId) {
        // As the whole read shows them: by the column, rows alike in the
        // read's order.
        const PartyWholeOrder places = wholeReadPlaces(source);
        const PartyRowsReader byValue = PartyListModel::readInWholeOrder(readSorted, sortField, order, places, runs);
        if (!byValue(nullptr, wanted, &rows))
            return false;
        const bool ended = rows.size() < wanted;
        model->setFirstRows(std::move(rows), ended, byValue, readSorted, places, runs);
        *cards = read;
        return true;
    }
    if (!readRows(order, nullptr, wanted, &rows))
        return false;
    const bool ended = rows.size() < wanted;
    model->setFirstRows(
        std::move(rows), ended,
        [readRows, order](const PartyListRow *after, int count, QVector<PartyListRow> *more) {
            return readRows(order, after ? &after->id : nullptr, count, more);
        },
        readSorted, {}, runs);
    *cards = read;
    return true;
}

void showPartyListStatus(QLabel *recordCount, QLabel *tableStatus, int count, bool searching,
                         const QString &noun)
{
    const QString capitalNoun = noun.left(1).toUpper() + noun.mid(1);
    recordCount->setText(QStringLiteral("%1 %2%3").arg(count).arg(noun, pluralSuffix(count)));
    if (searching)
        tableStatus->setText(
            QStringLiteral("Showing %1 matching %2%3.").arg(count).arg(noun, pluralSuffix(count)));
    else if (count > 0)
        tableStatus->setText(capitalNoun + QStringLiteral(" master is up to date."));
    else
        tableStatus->setText(QStringLiteral("No %1 records available.").arg(noun));
}

QString pluralSuffix(int count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

QString partyDialogStyleSheet(bool orangeNote)
{
    return QString::fromUtf8(kDialogStyle) + QString::fromUtf8(orangeNote ? kOrangeNote : kBlueNote);
}

QFormLayout *startPartyDialog(QDialog *dialog, const PartyDialogTexts &texts)
{
    dialog->setWindowTitle(texts.windowTitle);
    dialog->setModal(true);
    dialog->resize(texts.size);
    dialog->setStyleSheet(partyDialogStyleSheet(texts.orangeNote));

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(10);

    auto *title = new QLabel(texts.heading, dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(title);
    auto *subtitle = new QLabel(texts.subtitle, dialog);
    subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignTop);
    form->setHorizontalSpacing(18);
    form->setVerticalSpacing(11);
    layout->addLayout(form);
    return form;
}

PartyContactFields addPartyContactFields(QDialog *dialog, QFormLayout *form,
                                         const QString &phoneLabel,
                                         const QString &addressPlaceholder)
{
    PartyContactFields f;
    f.phone = new QLineEdit(dialog);
    f.phone->setObjectName(QStringLiteral("txtPhone"));
    f.phone->setPlaceholderText(QStringLiteral("Mobile / phone number"));
    f.phone->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9+()\\- ]{0,20}$")), f.phone));
    f.gstin = new QLineEdit(dialog);
    f.gstin->setObjectName(QStringLiteral("txtGstin"));
    f.gstin->setMaxLength(15);
    f.gstin->setPlaceholderText(QStringLiteral("Example: 21ABCDE1234F1Z5"));
    f.state = new QLineEdit(dialog);
    f.state->setObjectName(QStringLiteral("txtState"));
    f.state->setPlaceholderText(QStringLiteral("Example: Odisha"));
    f.address = new QLineEdit(dialog);
    f.address->setObjectName(QStringLiteral("txtAddress"));
    f.address->setPlaceholderText(addressPlaceholder);
    f.balance = new QLineEdit(dialog);
    f.balance->setObjectName(QStringLiteral("txtOpeningBalance"));
    f.balance->setText(QStringLiteral("0.00"));
    auto *balanceValidator = new QDoubleValidator(-999999999.99, 999999999.99, 2, f.balance);
    balanceValidator->setNotation(QDoubleValidator::StandardNotation);
    f.balance->setValidator(balanceValidator);

    form->addRow(phoneLabel, f.phone);
    form->addRow(QStringLiteral("GSTIN"), f.gstin);
    form->addRow(QStringLiteral("State"), f.state);
    form->addRow(QStringLiteral("Address"), f.address);
    form->addRow(QStringLiteral("Opening Balance \u20B9"), f.balance);
    return f;
}

bool execPartyDialog(QDialog *dialog, const QString &note, QWidget *firstField)
{
    auto *layout = qobject_cast<QVBoxLayout *>(dialog->layout());
    auto *info = new QLabel(note, dialog);
    info->setObjectName(QStringLiteral("dialogInfo"));
    info->setWordWrap(true);
    layout->addWidget(info);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel,
                                         Qt::Horizontal, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);

    firstField->setFocus();
    return Prompts::execDialog(dialog) == QDialog::Accepted;
}

bool reportPartySave(QWidget *page, const PartySaveResult &result)
{
    if (result.ok)
        return true;
    if (result.databaseError)
        Prompts::critical(page, result.title, result.text);
    else
        Prompts::warning(page, result.title, result.text);
    return false;
}
