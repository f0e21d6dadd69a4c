#ifndef DATABASESORTEDMODEL_H
#define DATABASESORTEDMODEL_H

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <functional>

// A list whose sort the database does, read a page at a time: a new order
// is read afresh, and the rows the view holds (selection, current cell)
// stay on their records.
template <typename Base>
class DatabaseSortedModel : public Base
{
protected:
    using Base::Base;

    // How a list reads its rows again in a new order, and takes them.
    template <typename Row, typename Key>
    struct Resort
    {
        int pageRows = 256;
        // The record of a row the view shows now.
        std::function<Key(int viewRow)> shownKey;
        // The record of a row read.
        std::function<Key(const Row &)> keyOf;
        // Appends up to count rows of the new order after those in *rows;
        // *ended when the list has none after them. False when they could
        // not be read.
        std::function<bool(QVector<Row> *rows, int count, bool *ended)> readOn;
        // Adds rows after those shown, which stay in the order shown.
        std::function<void(QVector<Row> tail)> append;
        // Takes the rows read, in the new order, as the list's own.
        std::function<void(QVector<Row> rows, bool ended)> take;
    };

    // Reads the list again in a new order, as many rows as are shown and on
    // a page at a time until the rows the view holds are among them, and
    // shows them with the view's rows on their records. False, the rows
    // shown untouched, when the rows could not be read.
    template <typename Row, typename Key>
    bool showResorted(const Resort<Row, Key> &resort)
    {
        const int shown = this->rowCount();
        QSet<Key> held;
        for (const QModelIndex &index : this->persistentIndexList()) {
            if (index.row() < shown)
                held.insert(resort.shownKey(index.row()));
        }
        QVector<Row> rows;
        bool ended = false;
        bool read = resort.readOn(&rows, std::max(resort.pageRows, shown), &ended);
        const auto holdsAll = [&rows, &held, &resort] {
            QSet<Key> missing = held;
            for (int r = 0; r < rows.size() && !missing.isEmpty(); ++r)
                missing.remove(resort.keyOf(rows.at(r)));
            return missing.isEmpty();
        };
        while (read && !ended && !holdsAll())
            read = resort.readOn(&rows, resort.pageRows, &ended);
        if (!read)
            return false;

        if (rows.size() < shown) {
            // Records went away since the rows were read.
            this->beginResetModel();
            resort.take(std::move(rows), ended);
            this->endResetModel();
            return true;
        }
        if (rows.size() > shown) {
            this->beginInsertRows(QModelIndex(), shown, int(rows.size()) - 1);
            resort.append(rows.mid(shown));
            this->endInsertRows();
        }
        emit this->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = this->persistentIndexList();
        QHash<Key, int> rowOf;
        rowOf.reserve(rows.size());
        for (int r = 0; r < rows.size(); ++r)
            rowOf.insert(resort.keyOf(rows.at(r)), r);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before) {
            const auto found = index.row() < rows.size() ? rowOf.constFind(resort.shownKey(index.row()))
                                                         : rowOf.cend();
            after << (found == rowOf.cend() ? QModelIndex() : this->createIndex(*found, index.column()));
        }
        resort.take(std::move(rows), ended);
        this->changePersistentIndexList(before, after);
        emit this->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return true;
    }
};

#endif // DATABASESORTEDMODEL_H
