#ifndef BOOKPAGES_H
#define BOOKPAGES_H

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

// The pages of an SQLite file read from its bytes, never through SQLite, so
// that a damaged page can be told as a page of a table's rows, of an index,
// or of nothing: what SQLite's check names by number alone.
class BookPages
{
public:
    // Other: free, overflow or garbled; Unreadable: the file did not give
    // the page's bytes.
    enum class Kind { TableInterior, TableLeaf, IndexInterior, IndexLeaf, Other, Unreadable };

    // Reads the file's header; false where it is not a whole SQLite file.
    bool open(const QString &path);

    // Follows each tree from its first page (name -> root page), with the
    // pages its cells overflow to; a page the tree points at belongs to it
    // even where the page itself cannot be read. A damaged page ends its
    // branch.
    void readTrees(const QHash<QString, quint32> &roots);
    // The tree that reaches page; empty where none does.
    QString ownerOf(quint32 page) const { return m_owner.value(page); }

    Kind kindOf(quint32 page) const;
    // The row ids a table page holds, or the pages below it hold, at most
    // limit of them; whole is false where a page below or a cell could not
    // be read.
    QList<qint64> rowIdsOn(quint32 page, int limit = 64, bool *whole = nullptr) const;
    // The number of columns in the first row a table page holds (or the
    // first leaf below it), 0 where none can be read.
    int columnsOfFirstRow(quint32 page) const;

    quint32 pageCount() const { return m_pageCount; }

private:
    QByteArray page(quint32 number) const;
    int headerOffset(quint32 number) const { return number == 1 ? 100 : 0; }
    void walk(quint32 root, const QString &owner);
    void followOverflow(const QByteArray &bytes, int cell, bool tableLeaf, bool index, const QString &owner);
    quint32 firstLeafBelow(quint32 page) const;

    mutable QFile m_file;
    quint32 m_pageSize = 0;
    quint32 m_usable = 0;
    quint32 m_pageCount = 0;
    QHash<quint32, QString> m_owner;
};

#endif // BOOKPAGES_H
