#include "cashflowmodel.h"

#include "finance/financialstatements.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

const QString kNotSpecified = QStringLiteral("Not Specified");

// Below a millionth of a rupee a side of the row is empty.
bool moved(double amount)
{
    return std::fabs(amount) > 0.000001;
}

QString amountText(double amount)
{
    return moved(amount) ? formatCurrencyAccounting(amount) : QStringLiteral("-");
}

bool inflowType(const QString &type)
{
    return type.contains(QLatin1String("Sales"), Qt::CaseInsensitive)
           || type.contains(QLatin1String("Receipt"), Qt::CaseInsensitive)
           || type.contains(QLatin1String("Inward"), Qt::CaseInsensitive);
}

QString modeText(const CashFlowRow &row)
{
    return row.mode.isEmpty() ? kNotSpecified : row.mode;
}

QFont amountFont()
{
    QFont font(QStringLiteral("Segoe UI"), 10);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

CashFlowModel::CashFlowModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CashFlowModel::setRows(QVector<CashFlowRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_sortColumn = ColDate;
    m_sortOrder = Qt::DescendingOrder;
    endResetModel();
}

void CashFlowModel::clear()
{
    setRows({});
}

int CashFlowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CashFlowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CashFlowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const CashFlowRow &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColDate:
            return r.date;
        case ColDescription:
            return r.description;
        case ColType:
            return r.type;
        case ColInflow:
            return amountText(r.inflow);
        case ColOutflow:
            return amountText(r.outflow);
        case ColMode:
            return modeText(r);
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
            return QColor(inflowType(r.type) ? QStringLiteral("#047857") : QStringLiteral("#be123c"));
        case ColInflow:
            return r.inflow > 0 ? QVariant(QColor(QStringLiteral("#059669"))) : QVariant();
        case ColOutflow:
            return r.outflow > 0 ? QVariant(QColor(QStringLiteral("#e11d48"))) : QVariant();
        case ColMode:
            return QColor(isCashMode(r.mode) ? QStringLiteral("#059669") : QStringLiteral("#4f46e5"));
        }
        break;
    case Qt::FontRole:
        if ((index.column() == ColInflow && r.inflow > 0) || (index.column() == ColOutflow && r.outflow > 0))
            return amountFont();
        break;
    }
    return QVariant();
}

QVariant CashFlowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList headers{QStringLiteral("Date"),       QStringLiteral("Account / Description"),
                                     QStringLiteral("Type"),       QStringLiteral("Inflow (+)"),
                                     QStringLiteral("Outflow (-)"), QStringLiteral("Payment Mode")};
    return headers.value(section);
}

Qt::ItemFlags CashFlowModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void CashFlowModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // The rows are read newest first: nothing to do for that order.
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    const bool descending = order == Qt::DescendingOrder;
    const auto less = [column](const CashFlowRow &a, const CashFlowRow &b) {
        switch (column) {
        case ColDate:
            return a.date < b.date;
        case ColDescription:
            return a.description < b.description;
        case ColType:
            return a.type < b.type;
        case ColInflow:
            return a.inflow < b.inflow;
        case ColOutflow:
            return a.outflow < b.outflow;
        default:
            return modeText(a) < modeText(b);
        }
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const CashFlowRow &a, const CashFlowRow &b) {
        return descending ? less(b, a) : less(a, b);
    });
    m_sortColumn = column;
    m_sortOrder = order;
    // Selections are dropped rather than followed to the rows' new places.
    const QModelIndexList persistent = persistentIndexList();
    changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
