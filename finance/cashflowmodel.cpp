/*
 * Serves the cash flow register to a table view page by page. load() opens a reader for the
 * filter, takes the totals and the first page from it, and hands both to reset(); the view then
 * asks canFetchMore() and fetchMore() for further pages as it scrolls. sort() does not reorder the
 * rows in memory but gives the reader new sort keys and reads the shown number of rows again. The
 * register, the reader and the sort keys describe one reading position, so they have to be
 * replaced together.
 */
#include "cashflowmodel.h"

#include "books/money.h"
#include "finance/financialstatements.h"

#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

// Display text only; the stored mode stays empty, and data() colours the cell by that stored
// value.
const QString kNotSpecified = QStringLiteral("Not Specified");

// A side of the row without a paisa is empty.
QString flowSideText(qint64 paise)
{
    return paise != 0 ? formatCurrencyAccounting(rupeesOf(paise)) : QStringLiteral("-");
}

// Matches the words anywhere in the type and in any letter case. It only picks the colour of the
// type cell; the side an amount stands on comes from the register.
bool inflowType(const QString &type)
{
    return type.contains(QLatin1String("Sales"), Qt::CaseInsensitive)
           || type.contains(QLatin1String("Receipt"), Qt::CaseInsensitive)
           || type.contains(QLatin1String("Inward"), Qt::CaseInsensitive);
}

// Returns a reference to its argument or to the constant, so the result must not outlive the
// string passed in.
const QString &modeText(const QString &mode)
{
    return mode.isEmpty() ? kNotSpecified : mode;
}

QFont amountFont()
{
    QFont font(QStringLiteral("Segoe UI"), 10);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

// The key list is never left empty, because sort() reads its first entry without checking. The
// default key stands for the order in which a new reader delivers rows.
CashFlowModel::CashFlowModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_keys{CashFlowSortKey{}}
{
}

CashFlowModel::~CashFlowModel() = default;

// Swaps everything inside one model reset, so the view drops its old indexes before it sees the
// new rows. The summary is not touched; callers set it afterwards.
void CashFlowModel::reset(CashFlowRegister reg, std::unique_ptr<CashFlowReader> reader, qint64 total)
{
    beginResetModel();
    m_reg = std::move(reg);
    m_reader = std::move(reader);
    m_keys = {CashFlowSortKey{}};
    // This is the count taken with the totals, so it can be larger than rowCount() while pages
    // remain unread.
    m_total = total;
    endResetModel();
}

// Works on a local reader and register until both reads succeed. On failure the model ends up
// empty, with only the summary that came with the totals.
bool CashFlowModel::load(const QString &filterText, QString *error)
{
    auto reader = std::make_unique<CashFlowReader>(filterText);
    const CashFlowTotals totals = reader->totals();
    CashFlowRegister reg;
    // The rows are read only if the totals succeeded, and the error below is taken from whichever
    // step failed.
    if (!totals.ok || !reader->readMore(&reg, &reg.rows, kPageRows)) {
        if (error)
            *error = totals.ok ? reg.error : totals.error;
        // clear() also wipes the summary, so the summary must be assigned after it.
        clear();
        m_summary = totals.summary;
        return false;
    }
    reset(std::move(reg), std::move(reader), totals.rows);
    m_summary = totals.summary;
    return true;
}

// Without a reader, canFetchMore() answers false and sort() returns at once, so an empty model
// makes no reads.
void CashFlowModel::clear()
{
    reset({}, nullptr, 0);
    m_summary = {};
}

bool CashFlowModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_reader && !m_reader->atEnd();
}

void CashFlowModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The page is read into a separate list first, because the view must be told the exact range
    // before the rows are added. A failed or empty read leaves the shown rows as they are.
    QVector<CashFlowRow> rows;
    if (!m_reader->readMore(&m_reg, &rows, kPageRows) || rows.isEmpty())
        return;
    // With 200 rows held and 50 read, the announced range is 200 to 249, both ends included.
    const int first = int(m_reg.rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_reg.rows.append(std::move(rows));
    endInsertRows();
}

int CashFlowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_reg.rows.size());
}

int CashFlowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CashFlowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_reg.rows.size())
        return QVariant();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColDate:
            return m_reg.date(row);
        case ColDescription:
            return m_reg.description(row);
        case ColType:
            return m_reg.type(row);
        case ColInflow:
            return flowSideText(m_reg.inflowPaise(row));
        case ColOutflow:
            return flowSideText(m_reg.outflowPaise(row));
        case ColMode:
            return modeText(m_reg.mode(row));
        }
        break;
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case ColDescription:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case ColInflow:
        case ColOutflow:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignCenter);
        }
    case Qt::ForegroundRole:
        switch (index.column()) {
        case ColType:
            return QColor(inflowType(m_reg.type(row)) ? QStringLiteral("#047857") : QStringLiteral("#be123c"));
        case ColInflow:
            // An empty value leaves the view's own text colour, so the dash of an unused side
            // stays plain.
            return m_reg.inflowPaise(row) > 0 ? QVariant(QColor(QStringLiteral("#059669"))) : QVariant();
        case ColOutflow:
            return m_reg.outflowPaise(row) > 0 ? QVariant(QColor(QStringLiteral("#e11d48"))) : QVariant();
        case ColMode:
            return QColor(isCashMode(m_reg.mode(row)) ? QStringLiteral("#059669") : QStringLiteral("#4f46e5"));
        }
        break;
    case Qt::FontRole:
        if ((index.column() == ColInflow && m_reg.inflowPaise(row) > 0)
            || (index.column() == ColOutflow && m_reg.outflowPaise(row) > 0))
            return amountFont();
        break;
    }
    return QVariant();
}

QVariant CashFlowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The order must follow the column numbers, since the section is used directly as the index.
    static const QStringList headers{QStringLiteral("Date"),       QStringLiteral("Account / Description"),
                                     QStringLiteral("Type"),       QStringLiteral("Inflow (+)"),
                                     QStringLiteral("Outflow (-)"), QStringLiteral("Payment Mode")};
    return headers.value(section);
}

Qt::ItemFlags CashFlowModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Called by the view for a header click and also when the page sets the sort indicator after a
// load.
void CashFlowModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount || !m_reader)
        return;
    // The rows are read newest first: nothing to do for that order.
    const CashFlowSortKey &last = m_keys.first();
    if (column == last.column && order == last.order)
        return;
    // As sorting the rows shown in place would: the column decides, rows it
    // leaves equal keep the order they had.
    QList<CashFlowSortKey> keys = m_keys;
    // A column appears at most once, with the latest choice in front. From date descending,
    // sorting by type and then by mode gives mode, type, date; sorting by type again moves it back
    // to the front.
    keys.removeIf([column](const CashFlowSortKey &k) { return k.column == column; });
    keys.prepend(CashFlowSortKey{column, order});
    m_reader->setSortKeys(keys);
    m_keys = keys;
    // As many rows as were shown, so the view stays where it was.
    CashFlowRegister sorted;
    const int shown = int(m_reg.rows.size());
    // A layout change may not alter the number of rows. If the read fails or returns fewer than
    // shown, the model is reset to what was read instead. With no rows shown, nothing is read.
    if ((shown > 0 && !m_reader->readMore(&sorted, &sorted.rows, shown)) || sorted.rows.size() != shown) {
        beginResetModel();
        m_reg = std::move(sorted);
        endResetModel();
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_reg = std::move(sorted);
    // Selections are dropped rather than followed to the rows' new places.
    const QModelIndexList persistent = persistentIndexList();
    // Mapping each persistent index to an invalid one must happen before layoutChanged, or
    // selections would stay on their old row numbers and point to different entries.
    changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
