#include "bookpreparation.h"

#include "app/companyprofilesave.h"
#include "books/coretables.h"
#include "books/indexregistry.h"
#include "bookfile/booklog.h"
#include "core/diskspace.h"
#include "core/bookindexes.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "finance/expensetables.h"
#include "masters/producttables.h"
#include "payments/paymenttables.h"
#include "payroll/stafftables.h"
#include "purchases/debitnoteposting.h"
#include "purchases/purchaseposting.h"
#include "sales/creditnoteposting.h"
#include "sales/salesposting.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// The room a change of the book needs beside it: a book with its
// write-ahead log holds every page the change writes in the log until it is
// written back into the file; a book without (a first start) adds the pages
// to the file, its journal keeping only the few pages the change rewrites.
qint64 roomBeside(const QSqlDatabase &db, qint64 bytes)
{
    return (keepsWriteAheadLog(db) ? 2 * bytes : bytes) + 2 * 1024 * 1024;
}

qint64 sortingMemory(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT cache_size, page_size FROM pragma_cache_size, pragma_page_size")) || !q.next())
        return 0;
    const qint64 cache = q.value(0).toLongLong();
    return cache < 0 ? -cache * 1024 : cache * q.value(1).toLongLong();
}

QString notEnoughSpaceText(qint64 needed, qint64 free, const QString &where, const QString &folder)
{
    return QStringLiteral("Orvi-Q needs about %1 MB of free space %2 to prepare the books' tables and indexes; "
                          "%3 MB are free there:\n%4\n\nNothing was changed. Until there is room the pages "
                          "read the books' rows, which is slower; entries are saved while there is space.")
        .arg(megabytesText(needed), where, freeMegabytesText(free), QDir::toNativeSeparators(folder));
}

// Every table of the program and the columns each lacks, the shared tables
// first, in one fixed order; a step that does not take is noted.
QStringList makeTables(QSqlDatabase db)
{
    QStringList failures = createAllCoreTables(db);
    failures += addAllMissingCoreColumns(db);
    ensureCompanyProfileTables();
    const auto note = [&failures](bool made, const char *table) {
        if (!made)
            failures << QStringLiteral("The table %1 could not be prepared.").arg(QLatin1String(table));
    };
    note(ensureGstProductTable(), "product_master");
    note(ensureNonGstProductTable(), "product_master_nongst");
    QString error;
    if (!ensureInvoiceItemsTable(&error))
        failures << error;
    ensureCreditNoteTable();
    note(ensurePurchaseTables(), "purchase_items_history");
    note(ensureDebitNoteTable(), "supplier_debit_notes");
    ensurePaymentTables();
    ensureExpenseTables();
    note(createStaffMasterTable(&error), "staff_master");
    note(addMissingStaffMasterColumns(&error) == StaffColumnsResult::Done, "staff_master");
    note(createStaffAttendanceTable(&error), "staff_attendance");
    note(ensureStaffAdvancesTable(&error), "staff_advances");
    note(ensureSalaryStatementTables(), "staff_salary_vouchers");
    note(ensureSalaryHistoryTables(), "staff_salary_vouchers");
    failures.removeDuplicates();
    return failures;
}

} // namespace

bool preparationTakesTime(const QSqlDatabase &db)
{
    declareBookParts();
    const IndexPlan plan = BookIndexes::plan(db);
    return plan.read && (plan.bytesNeeded > 0 || !plan.drop.isEmpty());
}

BookPreparation prepareBooks(QSqlDatabase db, const QString &path,
                             const std::function<void(int done, int total)> &step)
{
    BookPreparation out;
    declareBookParts();
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Start-up"));
    if (!transaction.begun()) {
        out.title = QStringLiteral("Books Not Prepared");
        out.text = QStringLiteral("Orvi-Q could not prepare the books' tables and indexes:\n%1\n\nNothing was "
                                  "changed; the pages read what the books hold.")
                       .arg(transaction.beginError());
        return out;
    }
    out.failures = makeTables(db);

    // The plan is read after the tables, so the indexes of a table made just
    // now are made with it.
    const IndexPlan plan = BookIndexes::plan(db);
    if (!plan.read) {
        out.title = QStringLiteral("Books Not Prepared");
        out.text = QStringLiteral("Orvi-Q could not read the layout of the books, so it did not prepare their "
                                  "tables and indexes. The pages read what the books hold.");
        return out;
    }
    if (plan.nothingToDo()) {
        QString error;
        if (!transaction.commit(&error)) {
            out.title = QStringLiteral("Books Not Prepared");
            out.text = QStringLiteral("Orvi-Q could not prepare the books' tables:\n%1\n\nNothing was changed; "
                                      "the pages read what the books hold.")
                           .arg(error);
            out.failures.clear();
            return out;
        }
        out.outcome = BookPreparation::Outcome::Prepared;
        return out;
    }
    // The indexes' pages beside the book, and SQLite's sorting of the
    // largest of them in its temporary folder where it outgrows the memory
    // SQLite sorts in (its page cache).
    out.roomNeeded = roomBeside(db, plan.bytesNeeded);
    out.sortRoomNeeded = plan.largestIndexBytes > sortingMemory(db) ? plan.largestIndexBytes : 0;
    const QString sortFolder = sqliteTemporaryFolder();
    // The room is the folder's, where the file is only one thing among many.
    const QString folder = QFileInfo(path).absolutePath();
    const qint64 free = freeBytesAt(path);
    const qint64 sortFree = freeBytesAt(sortFolder);
    if ((free >= 0 && free < out.roomNeeded) || (sortFree >= 0 && sortFree < out.sortRoomNeeded)) {
        out.outcome = BookPreparation::Outcome::NotEnoughSpace;
        out.title = QStringLiteral("Not Enough Disk Space");
        out.text = free >= 0 && free < out.roomNeeded
                       ? notEnoughSpaceText(out.roomNeeded, free, QStringLiteral("beside the books"), folder)
                       : notEnoughSpaceText(out.sortRoomNeeded, sortFree,
                                            QStringLiteral("in the temporary folder, where the indexes are sorted"),
                                            sortFolder);
        out.failures.clear();
        return out;
    }
    QString error;
    if (!BookIndexes::carryOutWithin(db, plan, &error, step)) {
        out.title = QStringLiteral("Books Not Prepared");
        out.text = QStringLiteral("Orvi-Q could not prepare the books' tables and indexes:\n%1\n\nNothing was "
                                  "changed; the pages read the books' rows, which is slower. Preparing them needs "
                                  "about %2 MB of free space beside the books, in the folder:\n%3")
                       .arg(error, megabytesText(out.roomNeeded), QDir::toNativeSeparators(folder));
        // The indexes sorted in memory need no room in the temporary folder.
        if (out.sortRoomNeeded > 0)
            out.text += QStringLiteral("\nand about %1 MB in the temporary folder, where the indexes are sorted:\n%2")
                            .arg(megabytesText(out.sortRoomNeeded), QDir::toNativeSeparators(sortFolder));
        out.failures.clear();
        return out;
    }
    if (!transaction.commit(&error)) {
        out.title = QStringLiteral("Books Not Prepared");
        out.text = QStringLiteral("Orvi-Q could not prepare the books' tables and indexes:\n%1\n\nNothing was "
                                  "changed; the pages read the books' rows, which is slower.")
                       .arg(error);
        out.failures.clear();
        return out;
    }
    out.outcome = BookPreparation::Outcome::Prepared;
    out.indexesMade = int(plan.make.size());
    return out;
}
