/*
 * Turns the result of opening or mending the books' file, or a log held back by a full disk, into
 * the title, text and details of a message box. The helpers in the unnamed namespace word the
 * single parts: a path, the first finding, the reason a mend stopped, a shortened list. The box
 * functions choose by outcome, join those parts and return a finished BookBox; showing it is left
 * to the caller. They keep no state between calls, so what a box says rests on the arguments and
 * on the room figure asked for while a full-disk box is built. Long lists are cut twice, to a few
 * lines in the text and to a larger limit in the details.
 */
#include "bookboxes.h"

#include "core/diskspace.h"

#include <QDir>

namespace {

// Shared by openingBox and notMendedBox, so damage carries the same title whether it was met on
// opening or after a mend that was not done.
const QString kDamagedTitle = QStringLiteral("Database Damaged");

// Lines shown in a box's text before the rest go to its details.
constexpr int kLinesInText = 5;
// Findings, and entries, a box's details hold before counting the rest.
constexpr int kFindingsInDetails = 300;
constexpr int kEntriesInDetails = 1000;

// For display only: on Windows the forward slashes Qt uses become backslashes, so the user can
// paste the path into the file manager. The result goes into box texts, not back into file calls.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The first finding in a line, and how many more the details hold.
QString firstFinding(const QStringList &findings, const QString &otherwise)
{
    // With no findings the caller's fallback is returned as it is, neither cut nor counted.
    if (findings.isEmpty())
        return otherwise;
    QString first = findings.first();
    // Cut before the count is added, so the count stays readable however long the finding is. A
    // finding of 300 characters becomes its first 240 and three dots.
    if (first.size() > 240)
        first = first.left(240) + QStringLiteral("...");
    // The finding itself is not counted: 4 findings give "and 3 more", and a single one gets no
    // such line.
    if (findings.size() > 1)
        first += QStringLiteral("\n(and %1 more findings, in the details)").arg(findings.size() - 1);
    return first;
}

// The words are set between quotes in mendReason's sentence on a failed step, so each is a phrase
// without a capital or full stop. The switch has no default, which lets a compiler that checks
// enum switches point out a step added without words; until then such a step gets the general
// phrase at the end.
QString stepText(BookMend::Step step)
{
    switch (step) {
    case BookMend::Step::None:
        break;
    case BookMend::Step::ReadHeader:
        return QStringLiteral("reading the file's header");
    case BookMend::Step::OpenNewFile:
        return QStringLiteral("making the new file beside the books");
    case BookMend::Step::ReadLayout:
        return QStringLiteral("reading the books' layout");
    case BookMend::Step::CheckBook:
        return QStringLiteral("checking the books' file");
    case BookMend::Step::ReadPages:
        return QStringLiteral("reading the file's pages");
    case BookMend::Step::LookUpRows:
        return QStringLiteral("looking up the entries of a page no table reaches");
    case BookMend::Step::MakeTables:
        return QStringLiteral("making the tables");
    case BookMend::Step::CopyRows:
        return QStringLiteral("copying the entries");
    case BookMend::Step::ReadIndexList:
        return QStringLiteral("reading the list of a table's indexes");
    case BookMend::Step::ProveIndex:
        return QStringLiteral("reading an index to prove that every entry is kept");
    case BookMend::Step::CopySequence:
        return QStringLiteral("copying the numbering of the entries");
    case BookMend::Step::MakeIndexes:
        return QStringLiteral("making the indexes");
    case BookMend::Step::KeepFigures:
        return QStringLiteral("keeping the planner's figures");
    case BookMend::Step::WriteSettings:
        return QStringLiteral("writing the file's settings");
    case BookMend::Step::CheckNewFile:
        return QStringLiteral("checking the new file");
    case BookMend::Step::CloseBooks:
        return QStringLiteral("closing the books");
    case BookMend::Step::WriteBackLog:
        return QStringLiteral("writing the books' log into their file");
    case BookMend::Step::KeepBook:
        return QStringLiteral("keeping the books as they were");
    case BookMend::Step::PutInPlace:
        return QStringLiteral("putting the new file in the books' place");
    case BookMend::Step::RemoveKept:
        return QStringLiteral("removing the copy kept before the mend");
    case BookMend::Step::ReadEntries:
        return QStringLiteral("reading the entries the index disagreed with");
    case BookMend::Step::MakeIndexAgain:
        return QStringLiteral("making the index again");
    }
    return QStringLiteral("mending the books");
}

// Why a mend was not done, in a sentence or two.
QString mendReason(const BookMend &mend)
{
    // The cause decides which other fields of the mend are read: page and finding for damage on a
    // page, table and index for missing entries, error for a failed read. A new cause needs its
    // own sentence here, or the user sees only the bare error text.
    switch (mend.cause) {
    case BookMend::Cause::FindingsNotAllRead:
        // Two cases share this cause. An error text means the check broke off early; without one,
        // the check reached the limit of findings, and count gives that number.
        if (!mend.error.isEmpty())
            return QStringLiteral("The check of the file stopped on the damage before its end (%1), so Orvi-Q "
                                  "cannot see the whole of the damage.")
                .arg(mend.error);
        return QStringLiteral("The check of the file gave %1 findings, the most Orvi-Q reads, so it cannot see the "
                              "whole of the damage.")
            .arg(mend.count);
    // The page number is filled in first and the two texts together in one call. Chained calls
    // would search the table's name too, and a "%3" in it would be taken for the next place to
    // fill.
    case BookMend::Cause::DamageOnRows:
        return QStringLiteral("The damage lies on page %1, a page of the entries of the table %2 (%3).")
            .arg(mend.page)
            .arg(mend.table, mend.finding);
    case BookMend::Cause::HiddenRows:
        return QStringLiteral("Page %1 holds entries that no table reaches any more (%2): entries of the table %3 "
                              "are hidden by the damage.")
            .arg(mend.page)
            .arg(mend.finding, mend.table);
    case BookMend::Cause::HiddenRowsUnowned:
        return QStringLiteral("Page %1 is a page of rows no table reaches (%2); Orvi-Q cannot tell whose.")
            .arg(mend.page)
            .arg(mend.finding);
    case BookMend::Cause::IndexHoldsMore:
        return QStringLiteral("The table %1 gives fewer entries than its index %2 holds: %3 of them cannot be read "
                              "from the table's own pages, which the damage hides.")
            .arg(mend.table, mend.index)
            .arg(mend.count);
    case BookMend::Cause::RowsUnreadable:
        return QStringLiteral("The rows of the table %1 cannot be read whole: %2").arg(mend.table, mend.error);
    case BookMend::Cause::ForeignVirtualTable:
        return QStringLiteral("The table %1 is a virtual table, which Orvi-Q cannot make again.").arg(mend.table);
    // The place is named as closely as the mend knows it: index and table, the table alone, or
    // nothing. For an index idx_a of a table items the sentence reads: The step "making the
    // indexes" (the index idx_a of the table items) could not be done, followed by the error.
    case BookMend::Cause::StepFailed: {
        QString where;
        if (!mend.index.isEmpty())
            where = QStringLiteral(" (the index %1 of the table %2)").arg(mend.index, mend.table);
        else if (!mend.table.isEmpty())
            where = QStringLiteral(" (the table %1)").arg(mend.table);
        return QStringLiteral("The step \"%1\"%2 could not be done: %3").arg(stepText(mend.step), where, mend.error);
    }
    // No sentence of its own: the error text stands alone, and may be empty. The box for the
    // outcome NoRoom does not come here, as notMendedBox words the room needed and free itself.
    case BookMend::Cause::NoRoom:
    case BookMend::Cause::None:
        break;
    }
    return mend.error;
}

// A kept copy a mend not done could not remove again.
QString keptLeftText(const BookMend &mend)
{
    // After a mend that succeeded the kept file is wanted and named by the box for that case, so
    // it must not be offered for deletion here. An empty keptFile means there is no copy to name.
    if (mend.mended() || mend.keptFile.isEmpty())
        return QString();
    return QStringLiteral("\n\nA copy of the books as they are, made before the mend, could not be removed; it "
                          "may be deleted:\n")
           + native(mend.keptFile);
}

// Joins at most the given number of lines, then counts the rest under the given noun. With a limit
// of 300, a list of 450 findings gives 300 lines and "... and 150 more findings"; a list of
// exactly 300 is shown whole, and an empty list gives an empty string.
QString detailsOf(const QStringList &lines, int most, const QString &noun)
{
    QString details = lines.mid(0, most).join(QLatin1Char('\n'));
    if (lines.size() > most)
        details += QStringLiteral("\n... and %1 more %2").arg(lines.size() - most).arg(noun);
    return details;
}

// The short form for a box's text: 7 lines give the first 5 and "... and 2 more, in the details".
// That line promises details, so a caller must fill them whenever the list is longer than
// kLinesInText, as indexesMendedBox does.
QString linesAndRest(const QStringList &lines)
{
    QString text = lines.mid(0, kLinesInText).join(QLatin1Char('\n'));
    if (lines.size() > kLinesInText)
        text += QStringLiteral("\n... and %1 more, in the details").arg(lines.size() - kLinesInText);
    return text;
}

} // namespace

QString findingsDetails(const QStringList &findings)
{
    return detailsOf(findings, kFindingsInDetails, QStringLiteral("findings"));
}

// Ends with the problem and no closing line break, so notMendedBox can add its own paragraph on
// why no mend was done. The problems text goes in uncut; callers here shorten it through
// firstFinding first.
QString damagedBookText(const QString &path, const QString &problems)
{
    return QStringLiteral("The database file is damaged, so Orvi-Q will not use it:\n") + native(path)
           + QStringLiteral("\n\nRestore the latest backup: copy it in place of this "
                            "file (keep the damaged file aside), then start Orvi-Q "
                            "again.\n\nProblem found:\n")
           + problems;
}

// The last part need not come from the driver: openingBox also passes its own sentence here for a
// file that holds another program's tables.
QString databaseOpenFailureText(const QString &path, const QString &driverError)
{
    return QStringLiteral("Database file open nahi ho payi.\n\nPath:\n") + native(path) + QStringLiteral("\n\nError:\n")
           + driverError;
}

// Only the damaged case fills the details; the others say everything in the text.
BookBox openingBox(const QString &path, const BookOpening &opening)
{
    BookBox box;
    switch (opening.outcome) {
    case BookOpening::Outcome::Damaged:
        box.title = kDamagedTitle;
        // Damage can be reported by an error alone, without a list of findings; the words for that
        // error then stand in as the problem, and the details stay empty.
        box.text = damagedBookText(path, firstFinding(opening.findings, SqliteCode::words(opening.error)));
        box.details = findingsDetails(opening.findings);
        break;
    case BookOpening::Outcome::Foreign:
        box.title = QStringLiteral("Database Connection Error");
        box.text = databaseOpenFailureText(
            path, QStringLiteral("The file holds another program's tables and none of the Orvi-Q tables."));
        break;
    case BookOpening::Outcome::DiskFull:
        box.title = QStringLiteral("Disk Full");
        // All five texts are filled in one call, so a percent sign in a path or folder name is not
        // mistaken for a place to fill.
        box.text = QStringLiteral("The disk is full, so Orvi-Q could not open the books:\n%1\n\nFree some room on "
                                  "that disk (about %2 MB; %3 MB are free in the folder %4), then start Orvi-Q "
                                  "again: it opens the books with nothing lost.\n\nError:\n%5")
                       .arg(native(path), megabytesText(roomToOpen()), freeMegabytesText(opening.roomFree),
                            native(opening.folder), SqliteCode::words(opening.error));
        break;
    // Opened is listed so that the switch covers it, but it still yields an error box: call this
    // only when the books were not opened.
    case BookOpening::Outcome::Unopened:
    case BookOpening::Outcome::Opened:
        box.title = QStringLiteral("Database Connection Error");
        box.text = databaseOpenFailureText(path, opening.error.text());
        break;
    }
    return box;
}

BookBox notMendedBox(const QString &path, const QStringList &findings, const BookMend &mend)
{
    BookBox box;
    box.title = kDamagedTitle;
    // Set before the outcome is looked at, so all the refusals carry the findings. The text for
    // NoRoom quotes none of them, which leaves the details as the one place to read them.
    box.details = findingsDetails(findings);
    switch (mend.outcome) {
    case BookMend::Outcome::NoRoom:
        box.text = QStringLiteral("Part of the books' file outside their entries is damaged. Orvi-Q can mend the "
                                  "books with nothing lost once there is room: it needs about %1 MB of free space "
                                  "in the books' folder, and %2 MB are free there:\n%3\n\nFree that room (move "
                                  "other files off that disk), then start Orvi-Q again. Nothing was changed.\n\n"
                                  "Database file:\n%4")
                       .arg(megabytesText(mend.roomNeeded), freeMegabytesText(mend.roomFree), native(mend.folder),
                            native(path));
        break;
    case BookMend::Outcome::RowsDamaged:
        box.text = damagedBookText(path, firstFinding(findings, mend.error))
                   + QStringLiteral("\n\nOrvi-Q did not mend it, as it cannot prove that every entry would be kept; "
                                    "nothing was changed:\n")
                   + mendReason(mend);
        break;
    // Takes every outcome but the two above. The wording differs from theirs on purpose of
    // meaning: RowsDamaged says that keeping every entry could not be proved, this one that the
    // work itself could not be done.
    default:
        box.text = damagedBookText(path, firstFinding(findings, mend.error))
                   + QStringLiteral("\n\nOrvi-Q could not mend the books from their entries; nothing was changed:\n")
                   + mendReason(mend);
        break;
    }
    // Added after the switch so that it applies to every outcome; it is empty unless a copy was
    // left behind.
    box.text += keptLeftText(mend);
    return box;
}

BookBox booksMendedBox(const BookMend &mend, bool closing)
{
    // Names the damaged parts for the sentence below. One damaged index and a damaged free list
    // give "an index and the list of free pages"; with neither, the damage is described as pages
    // that hold no entry.
    QStringList parts;
    if (!mend.damagedIndexes.isEmpty())
        parts << (mend.damagedIndexes.size() == 1 ? QStringLiteral("an index") : QStringLiteral("indexes"));
    if (mend.freeListDamaged)
        parts << QStringLiteral("the list of free pages");
    const QString what = parts.isEmpty() ? QStringLiteral("pages that hold no entry")
                                         : parts.join(QStringLiteral(" and "));
    BookBox box;
    box.title = QStringLiteral("Books Mended");
    box.text = QStringLiteral("Part of the books' file outside their entries (%1) was damaged. Orvi-Q made the "
                              "books again from their entries and checked each against the books' indexes: "
                              "nothing saved was lost.\n\nThe file as it was is kept beside the books:\n")
                   .arg(what)
               + native(mend.keptFile);
    if (closing)
        box.text += QStringLiteral("\n\nOrvi-Q closes now: start it again to go on working.");
    box.text += QStringLiteral("\n\nA damaged file can be the first sign of a failing disk: take a backup to "
                               "another disk soon.");
    // Each part is added only when it has content, and the blank line comes from the join, so a
    // missing part leaves no empty heading or gap.
    QStringList details;
    if (!mend.damagedIndexes.isEmpty())
        details << QStringLiteral("Indexes made again: ") + mend.damagedIndexes.join(QStringLiteral(", "));
    if (!mend.findings.isEmpty())
        details << QStringLiteral("What the check found:\n") + findingsDetails(mend.findings);
    box.details = details.join(QStringLiteral("\n\n"));
    return box;
}

// Unlike booksMendedBox, this does not say that nothing was lost: the index and the stored entries
// disagreed, and the stored ones were kept, so the user is asked to compare them with the papers.
BookBox indexesMendedBox(const BookMend &mend)
{
    BookBox box;
    box.title = QStringLiteral("Books Mended");
    box.text = QStringLiteral("An index of the books disagreed with entries of the table %1: the entries as "
                              "stored differ from what the index held of them.\n\n")
                   .arg(mend.tables.join(QStringLiteral(", ")));
    if (!mend.entries.isEmpty())
        box.text += QStringLiteral("The entries:\n") + linesAndRest(mend.entries) + QStringLiteral("\n\n");
    box.text += QStringLiteral("The entries were kept as they are stored, and the index was made again from them. "
                               "Compare them with your papers: a failing disk can change a stored figure.\n\nThe "
                               "file as it was is kept beside the books:\n")
                + native(mend.keptFile)
                + QStringLiteral("\n\nA damaged file can be the first sign of a failing disk: take a backup to "
                                 "another disk soon.");
    // The same limit as in linesAndRest, so details exist exactly when the text points to them.
    // They repeat the list from its first entry, up to kEntriesInDetails, so the user can read it
    // in one place.
    if (mend.entries.size() > kLinesInText)
        box.details = QStringLiteral("The entries:\n")
                      + detailsOf(mend.entries, kEntriesInDetails, QStringLiteral("entries"));
    return box;
}

// Both texts ask the user to keep the log beside the database file, since the latest entries are
// in the log alone. They differ in when the entries are written back: at the next start when
// closing, otherwise by the running program once there is room.
BookBox logHeldBox(const QString &logPath, bool closing)
{
    BookBox box;
    box.title = QStringLiteral("Disk Full");
    const QString log = native(logPath);
    if (closing) {
        box.text = QStringLiteral("The disk is still full: the latest entries are not in the database file yet but "
                                  "in its log beside it:\n\n%1\n\nKeep that file beside the database file (copy "
                                  "both together) until space is freed on the disk; Orvi-Q writes the entries into "
                                  "the database file at its next start.")
                       .arg(log);
        return box;
    }
    box.text = QStringLiteral("The disk is full, so Orvi-Q could not write the latest entries into the database "
                              "file: they are kept in its log beside it:\n\n%1\n\nKeep that file beside the "
                              "database file until space is freed on the disk; Orvi-Q then writes the entries into "
                              "the database file by itself. Until then a copy of the database file alone lacks "
                              "them.")
                   .arg(log);
    return box;
}
