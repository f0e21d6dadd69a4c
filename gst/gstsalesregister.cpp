#include "gstsalesregister.h"

#include "core/schema.h"

#include <algorithm>

GstComputationOptions gstSalesRegisterOptions(int customerId)
{
    GstComputationOptions options;
    options.numbers = GstComputationOptions::Numbers::InvoicesOnly;
    options.skipEmptyNumbers = true;
    options.emptyLines = GstComputationOptions::EmptyLines::Bill;
    options.billFit = GstComputationOptions::BillFit::None;
    options.split = GstComputationOptions::Split::Halves;
    options.customerId = customerId < 0 ? -1 : customerId;
    return options;
}

GstComputation loadGstSalesRegister(const QDate &from, const QDate &to, int customerId)
{
    GstComputation result =
        computeGstSales(GstPeriod::days(from, to), gstSalesRegisterOptions(customerId));
    // Without numbers no row could be told to be an invoice.
    if (result.ok() && !columnExists(QStringLiteral("sales_ledgers"), QStringLiteral("invoice_no"))) {
        GstComputation missing;
        missing.failure = GstComputation::Failure::MissingColumns;
        return missing;
    }
    // The computation reads oldest first; the register shows the newest first.
    std::reverse(result.rows.begin(), result.rows.end());
    return result;
}
