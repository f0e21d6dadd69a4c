#ifndef GSTR3BCOMPUTATION_H
#define GSTR3BCOMPUTATION_H

#include "gst/gstcomputation.h"

#include <QString>

// Input tax credit of one month, per head.
struct InputTaxCredit
{
    enum class Source {
        None,            // nothing could be read: no credit
        PurchaseEntries, // the purchase tax table, where a book has one
        PurchaseBills,   // the purchase bills less the debit notes
    };
    Source source = Source::None;
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;

    double total() const { return igst + cgst + sgst; }
};

// The credit of the month. A book with a purchase_entries table (a date and
// at least one tax column) gives its rows of the month. Otherwise the GST of
// the month's purchase bills from suppliers with a GSTIN of the standard
// shape, each bill the paise of its lines' GST and split as the purchase register splits it
// (IGST for an inter-state supplier or a line marked IGST, else CGST the half
// rounded and SGST the rest), less the GST of the month's debit notes to such
// suppliers split by their state; no head below 0. Every stored amount is
// read as storedPaise reads it (an odd value counts 0; no row below 0). A
// read that fails gives no credit.
InputTaxCredit monthInputTaxCredit(int year, int month);

// What GSTR-3B counts: every number but "EST-", bills of a paisa or more,
// the lines' own figures capped at the bill + 0.05, split by the parties'
// states, dates in older forms too.
GstComputationOptions gstr3bOptions();

struct Gstr3bFigures
{
    int invoiceCount = 0;
    double taxableTotal = 0.0;
    double grossTotal = 0.0;
    double outputIgst = 0.0;
    double outputCgst = 0.0;
    double outputSgst = 0.0;
    double itcIgst = 0.0;
    double itcCgst = 0.0;
    double itcSgst = 0.0;
    double netIgst = 0.0;
    double netCgst = 0.0;
    double netSgst = 0.0;

    double outputTotal() const { return outputIgst + outputCgst + outputSgst; }
    double itcTotal() const { return itcIgst + itcCgst + itcSgst; }
    double netTotal() const { return netIgst + netCgst + netSgst; }
};

struct Gstr3bResult
{
    GstComputation::Failure failure = GstComputation::Failure::None;
    QString driverError;
    Gstr3bFigures figures;

    bool ok() const { return failure == GstComputation::Failure::None; }
};

// Output tax by head (the invoices less the month's credit notes, no head
// below 0), the credit and the net payable of one month (1 to 12). Each
// head nets on its own: no set-off between heads, no credit carried on.
// Only reads.
Gstr3bResult computeGstr3b(int month, int year);

#endif // GSTR3BCOMPUTATION_H
