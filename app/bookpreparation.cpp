#include "bookpreparation.h"

#include "app/companyprofilesave.h"
#include "books/coretables.h"
#include "books/indexregistry.h"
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

namespace {

// The room a change of the book needs beyond what it adds: the log keeps
// every page the transaction writes until it is taken into the file.
qint64 withLog(qint64 bytes)
{
    return 2 * bytes + 4 * 1024 * 1024;
}

void declareRegistry()
{
    BookIndexes::declare(indexRegistry());
    BookIndexes::declareFormerParts(formerDerivedParts());
}

// Every table of the program and the columns each lacks, the shared tables
// first, in one fixed order; a step that does not take is noted.
QStringList makeTables(QSqlDatabase db)
{
    QStringList failures = createAllCoreTables(db);
    failures += addAllMissingCoreColumns(db);
    failures += missingCoreColumns(db);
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
    declareRegistry();
    const IndexPlan plan = BookIndexes::plan(db);
    return plan.read && (plan.bytesNeeded > 0 || !plan.drop.isEmpty());
}

BookPreparation prepareBooks(QSqlDatabase db, const QString &path,
                             const std::function<void(int done, int total)> &step)
{
    BookPreparation out;
    declareRegistry();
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
    const qint64 needed = withLog(plan.bytesNeeded);
    const qint64 free = freeBytesAt(path);
    if (!plan.nothingToDo() && free >= 0 && free < needed) {
        out.outcome = BookPreparation::Outcome::NotEnoughSpace;
        out.title = QStringLiteral("Not Enough Disk Space");
        out.text = QStringLiteral("Orvi-Q needs about %1 MB of free space beside the books to prepare their "
                                  "tables and indexes; %2 MB are free:\n%3\n\nNothing was changed. Until there is "
                                  "room the pages read the books' rows, which is slower; entries are saved while "
                                  "there is space.")
                       .arg(megabytesText(needed), megabytesText(free), QDir::toNativeSeparators(path));
        out.failures.clear();
        return out;
    }
    QString error;
    if (!BookIndexes::carryOutWithin(db, plan, &error, step)) {
        out.title = QStringLiteral("Books Not Prepared");
        out.text = QStringLiteral("Orvi-Q could not prepare the books' tables and indexes:\n%1\n\nNothing was "
                                  "changed; the pages read the books' rows, which is slower. Preparing them needs "
                                  "about %2 MB of free space beside the books.")
                       .arg(error, megabytesText(needed));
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
