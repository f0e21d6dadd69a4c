#ifndef GSTAUDIT_H
#define GSTAUDIT_H

#include "gst/gstcomputation.h"

#include <QString>
#include <QVector>

// What the audit statement counts: every number but "EST-" and empty ones,
// any positive bill, the figures summed per number as the audit reads them.
// The page shows the tax unsplit; its heads (by the parties' states) are
// what the month's credit notes are netted by, as in GSTR-3B.
GstComputationOptions gstAuditOptions();

struct GstAuditStatement
{
    GstComputation::Failure failure = GstComputation::Failure::None;
    QString driverError;
    QVector<GstSaleRow> rows; // one per counted voucher, by date
    GstHeads outputHeads;     // the vouchers' GST less the month's credit notes, by head
    GstHeads inputHeads;      // the month's input tax credit, by head
    double output = 0.0;      // the output heads together
    double input = 0.0;       // the input heads together
    double net = 0.0;         // output less input, never below 0

    bool ok() const { return failure == GstComputation::Failure::None; }
    int count() const { return int(rows.size()); }
};

// The audit of one month (1 to 12): the vouchers with their taxable value,
// rate and tax, the output GST, and the credit of the month set against it.
GstAuditStatement computeGstAudit(int year, int month);

// A rate as the audit shows it: "18%", "12.5%", "5.26%"; "0%" below 0.0001.
QString auditRateText(double rate);

// Output less input; 0 when that is not above 0.
double netPayable(double output, double input);

#endif // GSTAUDIT_H
