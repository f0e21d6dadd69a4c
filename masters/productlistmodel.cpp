#include "productlistmodel.h"

#include "books/money.h"
#include "books/quantitytext.h"
#include "masters/productlist.h"

#include <QBrush>
#include <QFont>

namespace {

QStringList headersOf(const QVector<ProductColumn> &columns)
{
    QStringList headers;
    for (const ProductColumn &column : columns)
        headers << column.header;
    return headers;
}

bool isNumberField(ProductField field)
{
    switch (field) {
    case ProductField::Id:
    case ProductField::GstRate:
    case ProductField::Buy:
    case ProductField::Sell:
    case ProductField::Stock:
        return true;
    default:
        return false;
    }
}

double numberOf(const ProductListRow &row, ProductField field)
{
    switch (field) {
    case ProductField::Id:
        return double(row.id);
    case ProductField::GstRate:
        return row.gstRate;
    case ProductField::Buy:
        return row.buy;
    case ProductField::Sell:
        return row.sell;
    case ProductField::Stock:
        return row.stock;
    default:
        return 0.0;
    }
}

// An emphasised cell keeps the list's font and changes only its weight.
QFont weightFont(bool bold)
{
    QFont font;
    font.setBold(bold);
    return font;
}

} // namespace

ProductListModel::ProductListModel(const QVector<ProductColumn> &columns,
                                   const ProductListColours &colours, QObject *parent)
    : SortedRowsModel(headersOf(columns), parent)
    , m_columns(columns)
    , m_colours(colours)
{
}

void ProductListModel::setRows(QVector<ProductListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    rowsReplaced(int(m_rows.size()));
    endResetModel();
}

void ProductListModel::clear()
{
    setRows({});
}

qint64 ProductListModel::productIdAt(int viewRow) const
{
    const int stored = storedRow(viewRow);
    return stored < 0 || m_rows.at(stored).id <= 0 ? 0 : m_rows.at(stored).id;
}

QString ProductListModel::text(const ProductListRow &row, ProductField field) const
{
    switch (field) {
    case ProductField::Id:
        return QString::number(row.id);
    case ProductField::Code:
        return row.code;
    case ProductField::Name:
        return row.name;
    case ProductField::Brand:
        return row.brand;
    case ProductField::Category:
        return row.category;
    case ProductField::Hsn:
        return row.hsn;
    case ProductField::GstRate:
        return QString::number(row.gstRate, 'f', 2);
    case ProductField::TaxType:
        return row.taxType;
    case ProductField::Uom:
        return row.uom;
    case ProductField::Buy:
        return formatRupees(row.buy);
    case ProductField::Sell:
        return formatRupees(row.sell);
    case ProductField::Stock:
        return quantityText(row.stock);
    case ProductField::Status:
        return row.status;
    }
    return QString();
}

QVariant ProductListModel::cell(int storedRow, int column, int role) const
{
    const ProductListRow &row = m_rows.at(storedRow);
    const ProductColumn &shownColumn = m_columns.at(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(row, shownColumn.field);
    case Qt::TextAlignmentRole:
        return int(shownColumn.alignment | Qt::AlignVCenter);
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        QColor colour;
        bool bold = false;
        if (shownColumn.field == ProductField::Stock) {
            switch (stockState(row.stock, row.minStockAlert)) {
            case StockState::OutOfStock:
                colour = m_colours.outOfStock;
                bold = true;
                break;
            case StockState::Low:
                colour = m_colours.lowStock;
                bold = true;
                break;
            case StockState::Fine:
                colour = m_colours.fineStock;
                bold = m_colours.fineStockBold;
                break;
            }
        } else if (shownColumn.field == ProductField::Status) {
            const bool active = isActiveStatus(row.status);
            colour = active ? m_colours.active : m_colours.inactive;
            bold = active || m_colours.inactiveBold;
        } else {
            return QVariant();
        }
        if (role == Qt::ForegroundRole)
            return QBrush(colour);
        return weightFont(bold);
    }
    default:
        return QVariant();
    }
}

bool ProductListModel::lessThan(int a, int b, int column) const
{
    const ProductField field = m_columns.at(column).field;
    const ProductListRow &x = m_rows.at(a);
    const ProductListRow &y = m_rows.at(b);
    if (isNumberField(field))
        return numberOf(x, field) < numberOf(y, field);
    return textLess(text(x, field), text(y, field));
}
