#include "cashflowmodel.h"

#include "finance/financialstatements.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <numeric>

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

CashFlowModel::CashFlowModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CashFlowModel::setRegister(CashFlowRegister reg)
{
    beginResetModel();
    m_reg = std::move(reg);
    m_sortColumn = ColDate;
    m_sortOrder = Qt::DescendingOrder;
    endResetModel();
}

void CashFlowModel::clear()
{
    setRegister({});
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
            return amountText(m_reg.inflow(row));
        case ColOutflow:
            return amountText(m_reg.outflow(row));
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
            return m_reg.inflow(row) > 0 ? QVariant(QColor(QStringLiteral("#059669"))) : QVariant();
        case ColOutflow:
            return m_reg.outflow(row) > 0 ? QVariant(QColor(QStringLiteral("#e11d48"))) : QVariant();
        case ColMode:
            return QColor(isCashMode(m_reg.mode(row)) ? QStringLiteral("#059669") : QStringLiteral("#4f46e5"));
        }
        break;
    case Qt::FontRole:
        if ((index.column() == ColInflow && m_reg.inflow(row) > 0)
            || (index.column() == ColOutflow && m_reg.outflow(row) > 0))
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
    const int count = int(m_reg.rows.size());
    // Descriptions are made once for the sort, not at every comparison.
    QVector<QString> descriptions;
    if (column == ColDescription) {
        descriptions.reserve(count);
        for (int i = 0; i < count; ++i)
            descriptions.append(m_reg.description(i));
    }
    const auto less = [&](int a, int b) {
        switch (column) {
        case ColDate:
            return m_reg.date(a) < m_reg.date(b);
        case ColDescription:
            return descriptions.at(a) < descriptions.at(b);
        case ColType:
            return m_reg.type(a) < m_reg.type(b);
        case ColInflow:
            return m_reg.inflow(a) < m_reg.inflow(b);
        case ColOutflow:
            return m_reg.outflow(a) < m_reg.outflow(b);
        default:
            return modeText(m_reg.mode(a)) < modeText(m_reg.mode(b));
        }
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<int> places(count);
    std::iota(places.begin(), places.end(), 0);
    std::stable_sort(places.begin(), places.end(), [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
    QVector<CashFlowRow> sorted;
    sorted.reserve(count);
    for (const int i : std::as_const(places))
        sorted.append(std::move(m_reg.rows[i]));
    m_reg.rows = std::move(sorted);
    m_sortColumn = column;
    m_sortOrder = order;
    // Selections are dropped rather than followed to the rows' new places.
    const QModelIndexList persistent = persistentIndexList();
    changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
