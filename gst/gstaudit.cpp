/*
 * Computes a month's GST audit: sales first, then the input credit, then the payable difference.
 * The options fix which vouchers count, and the sales result supplies both the rows and the output
 * heads.
 */
#include "gstaudit.h"

#include "books/money.h"
#include "gst/gstr3bcomputation.h"

GstComputationOptions gstAuditOptions()
{
    GstComputationOptions options;
    options.numbers = GstComputationOptions::Numbers::AllButEstimates;
    options.skipEmptyNumbers = true;
    options.lineSums = GstComputationOptions::LineSums::Audit;
    options.billFit = GstComputationOptions::BillFit::None;
    options.split = GstComputationOptions::Split::ByState;
    options.netOfCreditNotes = true;
    return options;
}

double netPayable(double output, double input)
{
    const double net = roundToPaise(output - input);
    return net > 0 ? net : 0.0;
}

GstAuditStatement computeGstAudit(int year, int month)
{
    GstAuditStatement statement;
    const GstComputation sales = computeGstSales(GstPeriod::month(year, month), gstAuditOptions());
    // On failure the credit is not computed and the totals stay 0, so check ok() before reading a
    // zero as a result.
    if (!sales.ok()) {
        statement.failure = sales.failure;
        statement.driverError = sales.driverError;
        return statement;
    }
    statement.rows = sales.rows;
    statement.outputHeads = sales.netOutput;
    statement.output = roundToPaise(sales.netOutput.total());
    // The credit is the one GSTR-3B nets; here one total against the output.
    const InputTaxCredit credit = monthInputTaxCredit(year, month);
    statement.inputHeads = GstHeads{credit.igst, credit.cgst, credit.sgst};
    statement.input = roundToPaise(credit.total());
    // Uses whole totals, so credit under one head offsets tax under another: output 1000 against
    // input 1200 gives 0.
    statement.net = netPayable(statement.output, statement.input);
    return statement;
}

QString auditRateText(double rate)
{
    if (rate >= 0 && rate < 0.0001)
        return QStringLiteral("0%");
    // 12.5 becomes "12.50", then "12.5"; 100 becomes "100.00", then "100." and "100". The point
    // stops the loop before it eats zeros of the whole number.
    QString text = QString::number(rate, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('%');
}
