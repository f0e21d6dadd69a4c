#ifndef COMBOLISTMODEL_H
#define COMBOLISTMODEL_H

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QComboBox;

// One entry of a picker's list as its source reads it. `key` is the
// source's own mark of where the entry stands, for reading on after it.
struct ComboEntry
{
    QString text;
    QVariant data;
    QVariant extra;
    QVariant key;
};

// Where a long picker list is read from, a page at a time, in the order the
// picker shows it.
class ComboListSource
{
public:
    virtual ~ComboListSource() = default;
    // How many entries the list holds; false with the reason when unknown.
    virtual bool count(int *entries, QString *error) = 0;
    // Up to `limit` entries from position `first` on. `after` is the key of
    // the entry just before `first` when it has been read, else null.
    virtual bool read(int first, int limit, const QVariant &after, QList<ComboEntry> *out,
                      QString *error) = 0;
};

// A picker's list held as plain values rather than an item object each, so
// that tens of thousands of names are put in quickly and take little memory.
// To the combo each entry answers as comboItem() makes it: its text for
// display and edit, its data under Qt::UserRole, the same flags, and any
// other role set on it afterwards.
// The entries after the appended ones may come from a source: only their
// number is read at first, each page of them when a row of it is asked for.
class ComboListModel : public QAbstractListModel
{
public:
    // `extraRole`: one more role each entry may carry (Qt::UserRole aside).
    explicit ComboListModel(QObject *parent, int extraRole = -1);
    ~ComboListModel() override;

    // Before the model is given to a combo.
    void append(const QString &text, const QVariant &data, const QVariant &extra = QVariant());
    // Before the model is given to a combo, after the appended entries:
    // the source's entries follow them. False with the reason when they
    // cannot be counted; the model then holds the appended ones alone.
    bool appendSource(std::unique_ptr<ComboListSource> source, QString *error);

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
        QVariant key; // a source's entry: where it stands
    };
    const Row *rowAt(int row) const;
    Row *rowAt(int row);
    void readPage(qsizetype page) const;
    // Every entry of the source read into the plain rows: rows are about
    // to be put in or taken out among them.
    void readWholeSource();

    QList<Row> m_rows;
    int m_extraRole;
    std::unique_ptr<ComboListSource> m_source;
    int m_sourceRows = 0;
    mutable QList<QList<Row>> m_pages; // an empty page is not read yet
};

// Gives the combo the model's entries in place of its own list; as
// replaceComboItems, the current entry becomes the first.
void replaceComboItems(QComboBox *combo, ComboListModel *model);

// The texts of a list's entries after its first `skip`, for a completer
// offering the names a picker holds without its placeholder. Entries of a
// source are read as the completer asks for them. Goes with the list.
class ComboTextsModel : public QAbstractListModel
{
public:
    ComboTextsModel(QAbstractItemModel *list, int skip);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QAbstractItemModel *m_list;
    int m_skip;
};

#endif // COMBOLISTMODEL_H
