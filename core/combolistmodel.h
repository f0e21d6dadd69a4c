#ifndef COMBOLISTMODEL_H
#define COMBOLISTMODEL_H

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;

// A picker's list held as plain values rather than an item object each, so
// that tens of thousands of names are put in quickly and take little memory.
// To the combo each entry answers as comboItem() makes it: its text for
// display and edit, its data under Qt::UserRole, the same flags, and any
// other role set on it afterwards.
class ComboListModel : public QAbstractListModel
{
public:
    // `extraRole`: one more role each entry may carry (Qt::UserRole aside).
    explicit ComboListModel(QObject *parent, int extraRole = -1);

    void reserve(qsizetype rows) { m_rows.reserve(rows); }
    // Before the model is given to a combo.
    void append(const QString &text, const QVariant &data, const QVariant &extra = QVariant());

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    struct Row
    {
        QVariant text; // display and edit
        QVariant data;
        QVariant extra;
        QHash<int, QVariant> others; // roles set later, rarely any
    };
    QList<Row> m_rows;
    int m_extraRole;
};

// Gives the combo the model's entries in place of its own list; as
// replaceComboItems, the current entry becomes the first.
void replaceComboItems(QComboBox *combo, ComboListModel *model);

#endif // COMBOLISTMODEL_H
