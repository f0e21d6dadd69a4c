#ifndef VIEWCELLS_H
#define VIEWCELLS_H

// Reading a list's cells as the user sees them, whether the list is a table
// widget or a view over a model.

#include <QAbstractItemModel>
#include <QBrush>
#include <QFont>
#include <QStringList>
#include <QTableView>

struct ViewCell
{
    QModelIndex index;
    QString text() const { return index.data(Qt::DisplayRole).toString(); }
    QBrush foreground() const { return index.data(Qt::ForegroundRole).value<QBrush>(); }
    QFont font() const { return index.data(Qt::FontRole).value<QFont>(); }
    Qt::ItemFlags flags() const { return index.flags(); }
    int textAlignment() const { return index.data(Qt::TextAlignmentRole).toInt(); }
};

inline ViewCell viewCell(const QTableView *view, int row, int column)
{
    return {view->model()->index(row, column)};
}

inline int viewRowCount(const QTableView *view)
{
    return view->model()->rowCount();
}

inline QStringList viewColumnTexts(const QTableView *view, int column)
{
    QStringList out;
    for (int r = 0; r < viewRowCount(view); ++r)
        out << viewCell(view, r, column).text();
    return out;
}

// A row's texts, column by column.
inline QStringList viewRowTexts(const QTableView *view, int row)
{
    QStringList out;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        out << viewCell(view, row, c).text();
    return out;
}

// Makes a cell current, as a click on it would.
inline void setViewCurrentCell(QTableView *view, int row, int column)
{
    view->setCurrentIndex(view->model()->index(row, column));
}

// What a double-click on a cell sends.
inline void doubleClickViewCell(QTableView *view, int row, int column)
{
    emit view->doubleClicked(view->model()->index(row, column));
}

// A cell's text, font, colour and alignment in one string, to compare two
// lists' looks cell by cell.
inline QString cellLook(const QModelIndex &index)
{
    const QVariant font = index.data(Qt::FontRole);
    const QVariant brush = index.data(Qt::ForegroundRole);
    return QStringLiteral("%1|%2|%3|%4")
        .arg(index.data().toString(), font.isValid() ? font.value<QFont>().toString() : QString(),
             brush.isValid() ? brush.value<QBrush>().color().name() : QString())
        .arg(index.data(Qt::TextAlignmentRole).toInt());
}

#endif // VIEWCELLS_H
