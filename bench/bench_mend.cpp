// A mend of years of books: an index page damaged (made again, every row
// proven there) and a page of the sales' rows damaged (refused).
#include "bench.h"

#include "app/startup.h"
#include "bookfile/bookcheck.h"
#include "bookfile/bookmend.h"
#include "bookfile/bookpages.h"
#include "core/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// The inner block ends the local handle before removeDatabase, since Qt warns about a connection
// still in use when a handle to it is alive.
void closeTheBook()
{
    {
        QSqlDatabase db = appDatabase();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// A page of that tree and kind from the middle of its pages.
quint32 pageOf(const QString &path, const QString &owner, BookPages::Kind kind)
{
    // SQLite's schema table does not list itself, so its root, page 1, is put in by hand. Views
    // and triggers have no root page and are left out by the query.
    QHash<QString, quint32> roots{{QStringLiteral("sqlite_master"), 1}};
    QSqlQuery q(appDatabase());
    q.exec(QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE rootpage > 0"));
    while (q.next())
        roots.insert(q.value(0).toString(), q.value(1).toUInt());
    q.finish();
    BookPages pages;
    if (!pages.open(path))
        return 0;
    pages.readTrees(roots);
    QList<quint32> found;
    for (quint32 page = 1; page <= pages.pageCount(); ++page) {
        if (pages.ownerOf(page) == owner && pages.kindOf(page) == kind)
            found << page;
    }
    // Pages count from 1, so 0 can mean that none was found. Of five matches this takes the third,
    // of four also the third.
    return found.isEmpty() ? 0 : found.at(found.size() / 2);
}

// Overwrites the first eight bytes of a page, where a b-tree page keeps its header: page 3 of 4096
// bytes starts at byte 8192. The cast to 64 bits comes before the multiplication, so offsets in
// large books do not overflow.
bool garble(const QString &path, quint32 page, int pageSize)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek(qint64(page - 1) * pageSize)
           && f.write(QByteArray(8, char(0x5a))) == 8;
}

// NOT INDEXED makes SQLite count and add from the table's own rows, so the figures do not lean on
// an index. A count of 3 and a total of 450.5 give "3/450.5".
QString sums()
{
    QSqlQuery q(appDatabase());
    return q.exec(QStringLiteral("SELECT COUNT(*), SUM(total_amount) FROM sales_ledgers NOT INDEXED")) && q.next()
               ? q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()
               : QString();
}

void timeMend(const QString &what, const QString &owner, BookPages::Kind kind)
{
    const QString book = appDatabase().databaseName();
    // The sums, page size and page number are all read through the open connection, so they must
    // come before closeTheBook.
    const QString before = sums();
    QSqlQuery q(appDatabase());
    const int pageSize = q.exec(QStringLiteral("PRAGMA page_size")) && q.next() ? q.value(0).toInt() : 4096;
    q.finish();
    const quint32 page = pageOf(book, owner, kind);
    closeTheBook();
    QString failure;
    // The tests run left to right: nothing is written without a page, and the book is opened again
    // only once the damage is in.
    if (page == 0 || !garble(book, page, pageSize) || !openDefaultDatabase(book, &failure)) {
        BenchTable::row(QStringLiteral("Mend"), what + QStringLiteral(": FAILED to damage"), -1);
        return;
    }
    BenchTable::row(QStringLiteral("Mend"), what + QStringLiteral(": the whole check, every finding read"),
                    timeMs([] { checkBook(appDatabase(), CheckDepth::Quick); }));
    BookMend mend;
    const double ms = timeMs([&mend, &book] { mend = mendBookFromRows(book); });
    const bool mended = mend.mended();
    BenchTable::row(QStringLiteral("Mend"),
                    what + (mended ? QStringLiteral(": mended, proven") : QStringLiteral(": refused")), ms);
    if (mended) {
        // The connection is made anew so that the sums are read from the book as the mend left it.
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        openDefaultDatabase(book, &failure);
        BenchTable::valueRow(QStringLiteral("Mend"), what + QStringLiteral(": every sale and its sum there"),
                             sums() == before ? 1 : 0, QStringLiteral("(1: the same)"));
        QFile::remove(mend.keptFile);
    }
}

} // namespace

static BenchRegistrar mendIndexCase(QStringLiteral("mend-index"), [] {
    timeMend(QStringLiteral("an index page of the sales damaged"), QStringLiteral("idx_sales_ledgers_date"),
             BookPages::Kind::IndexLeaf);
});

// The row's label follows mended(), so a mend that went through here would show as "mended,
// proven".
static BenchRegistrar mendRowsCase(QStringLiteral("mend-rows"), [] {
    timeMend(QStringLiteral("a page of the sales' rows damaged"), QStringLiteral("sales_ledgers"),
             BookPages::Kind::TableLeaf);
});
