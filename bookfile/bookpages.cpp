/*
 * Reads SQLite b-tree pages from the raw bytes, so that a page number can be tied to a tree, to
 * row ids or to a column count. open must succeed first, since it sets the page size, usable size
 * and page count the rest calculate with. readTrees then fills m_owner, which is both the answer
 * ownerOf gives and the mark that stops a page being walked twice. The row-reading methods do not
 * use m_owner and go to the file themselves. Damage shortens an answer rather than ending the
 * reading.
 */
#include "bookpages.h"

#include "bookfile/bookcheck.h"

#include <QSet>

namespace {

// SQLite's variable-length integer at `at`; its length in *length, 0 where
// it runs off the page.
qint64 varint(const QByteArray &bytes, int at, int *length)
{
    // Eight bytes give seven bits each, the high bit meaning that more follow; a ninth gives all
    // eight, which makes 64. The bytes 0x81 0x00 give (1 << 7) | 0 = 128 with length 2.
    quint64 value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= bytes.size()) {
            *length = 0;
            return 0;
        }
        const quint8 byte = quint8(bytes.at(at + i));
        if (i == 8) {
            value = (value << 8) | byte;
            *length = 9;
            return qint64(value);
        }
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) {
            *length = i + 1;
            return qint64(value);
        }
    }
    *length = 0;
    return 0;
}

BookPages::Kind kindOfByte(quint8 flag)
{
    // Only the flag byte is looked at, so a garbled page that happens to start with 0x0d still
    // counts as a table leaf. walk and rowIdsOn therefore check cell counts and offsets
    // themselves.
    switch (flag) {
    case 0x02:
        return BookPages::Kind::IndexInterior;
    case 0x05:
        return BookPages::Kind::TableInterior;
    case 0x0a:
        return BookPages::Kind::IndexLeaf;
    case 0x0d:
        return BookPages::Kind::TableLeaf;
    default:
        return BookPages::Kind::Other;
    }
}

} // namespace

bool BookPages::open(const QString &path)
{
    // Owners found in an earlier file would otherwise block the walk of this one, as a claimed
    // page is not entered again.
    m_owner.clear();
    m_file.close();
    const BookHeader header = readBookHeader(path);
    if (!header.whole())
        return false;
    m_pageSize = header.pageSize;
    m_usable = m_pageSize - header.reservedBytes;
    m_pageCount = header.pages;
    m_file.setFileName(path);
    // 480 is the least usable size SQLite's format allows; it also keeps the smallest local
    // payload in followOverflow positive (35 bytes at 480).
    return m_usable >= 480 && m_file.open(QIODevice::ReadOnly);
}

QByteArray BookPages::page(quint32 number) const
{
    if (number == 0 || number > m_pageCount)
        return QByteArray();
    // Pages count from 1: with 4096-byte pages, page 3 starts at byte 8192. The multiplication is
    // done in 64 bits, as a large book passes 4 GB.
    if (!m_file.seek(qint64(number - 1) * m_pageSize))
        return QByteArray();
    QByteArray bytes = m_file.read(m_pageSize);
    return bytes.size() == int(m_pageSize) ? bytes : QByteArray();
}

BookPages::Kind BookPages::kindOf(quint32 number) const
{
    const QByteArray bytes = page(number);
    return bytes.isEmpty() ? Kind::Unreadable : kindOfByte(quint8(bytes.at(headerOffset(number))));
}

void BookPages::readTrees(const QHash<QString, quint32> &roots)
{
    // A page that two damaged trees both point at stays with the one walked first, and a QHash
    // gives no fixed order.
    for (auto it = roots.constBegin(); it != roots.constEnd(); ++it)
        walk(it.value(), it.key());
}

void BookPages::walk(quint32 root, const QString &owner)
{
    if (root == 0 || root > m_pageCount || m_owner.contains(root))
        return;
    m_owner.insert(root, owner);
    QList<quint32> pending{root};
    while (!pending.isEmpty()) {
        const quint32 number = pending.takeLast();
        const QByteArray bytes = page(number);
        if (bytes.isEmpty())
            continue;
        const int h = headerOffset(number);
        const Kind kind = kindOfByte(quint8(bytes.at(h)));
        if (kind == Kind::Other)
            continue;
        const bool interior = kind == Kind::TableInterior || kind == Kind::IndexInterior;
        const int cells = int(bigEndianAt(bytes, h + 3, 2));
        const int pointers = h + (interior ? 12 : 8);
        // A garbled cell count would send the loop past the page. With 4096 usable bytes a leaf
        // can list at most (4096 - 8) / 2 = 2044 cells.
        if (pointers + 2 * cells > int(m_usable))
            continue;
        const auto child = [&](quint32 next) {
            // Claimed when pointed at, before it is read: an unreadable page still gets its owner,
            // and a pointer back up the tree cannot make the walk run for ever.
            if (next > 0 && next <= m_pageCount && !m_owner.contains(next)) {
                m_owner.insert(next, owner);
                pending << next;
            }
        };
        // An interior page has one child more than it has cells; the rightmost stands in the page
        // header.
        if (interior)
            child(bigEndianAt(bytes, h + 8, 4));
        for (int i = 0; i < cells; ++i) {
            const int cell = int(bigEndianAt(bytes, pointers + 2 * i, 2));
            if (cell < pointers || cell >= int(m_usable))
                continue;
            if (interior)
                child(bigEndianAt(bytes, cell, 4));
            // Interior table cells hold just a child and a key, so nothing overflows. Interior
            // index cells have a payload after the four-byte child number.
            if (kind != Kind::TableInterior)
                followOverflow(bytes, interior ? cell + 4 : cell, kind == Kind::TableLeaf,
                               kind != Kind::TableLeaf, owner);
        }
    }
}

// The pages a cell's payload overflows to, as SQLite lays them out.
void BookPages::followOverflow(const QByteArray &bytes, int cell, bool tableLeaf, bool index, const QString &owner)
{
    int length = 0;
    const qint64 payload = varint(bytes, cell, &length);
    if (length == 0 || payload < 0)
        return;
    int at = cell + length;
    // A table leaf cell has the row id between the payload's size and the payload; it is read only
    // to step over it.
    if (tableLeaf) {
        varint(bytes, at, &length);
        if (length == 0)
            return;
        at += length;
    }
    const qint64 usable = m_usable;
    // The most payload a cell keeps on its own page: with 4096 usable bytes, 4061 for a table leaf
    // and 1002 for an index.
    const qint64 most = index ? (usable - 12) * 64 / 255 - 23 : usable - 35;
    if (payload <= most)
        return;
    const qint64 least = (usable - 12) * 32 / 255 - 23;
    // The local part is chosen so that the last overflow page is filled where possible. A table
    // row of 5000 bytes at 4096 usable: least 489, fitted 489 + 4511 % 4092 = 908, leaving 4092
    // bytes for exactly one overflow page.
    const qint64 fitted = least + (payload - least) % (usable - 4);
    const qint64 local = fitted <= most ? fitted : least;
    qint64 pages = (payload - local + usable - 5) / (usable - 4);
    quint32 next = bigEndianAt(bytes, at + int(local), 4);
    // Each overflow page starts with the number of the next. The calculated count bounds the
    // chain, so a garbled link cannot claim more pages than the payload needs.
    while (pages-- > 0 && next > 0 && next <= m_pageCount && !m_owner.contains(next)) {
        m_owner.insert(next, owner);
        next = bigEndianAt(page(next), 0, 4);
    }
}

quint32 BookPages::firstLeafBelow(quint32 number) const
{
    // The depth limit ends a descent through pages that point at each other.
    for (int depth = 0; depth < 32; ++depth) {
        const QByteArray bytes = page(number);
        if (bytes.isEmpty())
            return 0;
        const int h = headerOffset(number);
        const Kind kind = kindOfByte(quint8(bytes.at(h)));
        if (kind == Kind::TableLeaf)
            return number;
        if (kind != Kind::TableInterior)
            return 0;
        const int cells = int(bigEndianAt(bytes, h + 3, 2));
        const int cell = cells > 0 ? int(bigEndianAt(bytes, h + 12, 2)) : 0;
        // Takes the leftmost child, or the rightmost where the page has no cells or its first
        // offset is unusable.
        number = cells > 0 && cell > h + 12 && cell + 4 <= int(m_usable) ? bigEndianAt(bytes, cell, 4)
                                                                         : bigEndianAt(bytes, h + 8, 4);
    }
    return 0;
}

QList<qint64> BookPages::rowIdsOn(quint32 number, int limit, bool *whole) const
{
    bool read = true;
    QList<qint64> ids;
    QList<quint32> pending{number};
    QSet<quint32> seen;
    // Reaching the limit also ends the loop and leaves whole true: whole speaks of what was read,
    // not of all the rows there are.
    while (!pending.isEmpty() && ids.size() < limit) {
        const quint32 current = pending.takeFirst();
        if (seen.contains(current))
            continue;
        seen.insert(current);
        const QByteArray bytes = page(current);
        if (bytes.isEmpty()) {
            read = false;
            continue;
        }
        const int h = headerOffset(current);
        const Kind kind = kindOfByte(quint8(bytes.at(h)));
        const int cells = int(bigEndianAt(bytes, h + 3, 2));
        const int pointers = h + (kind == Kind::TableInterior ? 12 : 8);
        if ((kind != Kind::TableInterior && kind != Kind::TableLeaf) || pointers + 2 * cells > int(m_usable)) {
            read = false;
            continue;
        }
        if (kind == Kind::TableInterior) {
            for (int i = 0; i < cells; ++i) {
                const int cell = int(bigEndianAt(bytes, pointers + 2 * i, 2));
                if (cell >= pointers + 2 * cells && cell + 4 <= int(m_usable))
                    pending << bigEndianAt(bytes, cell, 4);
                else
                    read = false;
            }
            pending << bigEndianAt(bytes, h + 8, 4);
        } else {
            for (int i = 0; i < cells && ids.size() < limit; ++i) {
                const int cell = int(bigEndianAt(bytes, pointers + 2 * i, 2));
                int length = 0;
                int idLength = 0;
                qint64 id = 0;
                // Cells lie behind the pointer array, so an offset into the header or the array is
                // damage. idLength then stays 0 and the cell counts as unread, while the others
                // still give their ids.
                if (cell >= pointers + 2 * cells && cell < int(m_usable)) {
                    varint(bytes, cell, &length);
                    if (length > 0)
                        id = varint(bytes, cell + length, &idLength);
                }
                if (idLength > 0)
                    ids << id;
                else
                    read = false;
            }
        }
    }
    if (whole)
        *whole = read;
    return ids;
}

int BookPages::columnsOfFirstRow(quint32 number) const
{
    const quint32 leaf = firstLeafBelow(number);
    const QByteArray bytes = page(leaf);
    if (bytes.isEmpty())
        return 0;
    const int h = headerOffset(leaf);
    if (bigEndianAt(bytes, h + 3, 2) == 0)
        return 0;
    const int cell = int(bigEndianAt(bytes, h + 8, 2));
    if (cell <= h + 8 || cell >= int(m_usable))
        return 0;
    int length = 0;
    varint(bytes, cell, &length);
    int at = cell + length;
    varint(bytes, at, &length);
    if (length == 0)
        return 0;
    at += length;
    // The record's header: its size, then one type per column.
    int headerLength = 0;
    const qint64 headerSize = varint(bytes, at, &headerLength);
    if (headerLength == 0 || headerSize <= 0 || at + headerSize > bytes.size())
        return 0;
    int columns = 0;
    // The header's size counts its own bytes: a size of 4 with a one-byte size field and one-byte
    // types gives 3 columns. A row stored before a column was added to its table can give fewer
    // than the table has now.
    for (int i = at + headerLength; i < at + int(headerSize);) {
        varint(bytes, i, &length);
        if (length == 0)
            return 0;
        i += length;
        ++columns;
    }
    return columns;
}
