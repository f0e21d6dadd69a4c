#ifndef GSTHELPERS_H
#define GSTHELPERS_H

#include <QString>

// A GSTIN in comparable form: trimmed, upper case, blanks and hyphens removed.
QString normalizeGstin(const QString &gstin);

// The business's own GSTIN from the company profile, normalised; empty when
// there is none or it cannot be read.
QString businessGstin();

// The state code of a GSTIN of the standard shape: 15 letters and digits
// (blanks and hyphens aside) that begin with 01 to 38, 97 or 99. Empty for
// anything else ("URD", "N/A", a short or mistyped number): no state.
QString gstinStateCode(const QString &gstin);

// Inter-state when both GSTINs carry a state code and the codes differ;
// otherwise, a side without a state included, within the state (CGST and
// SGST halves).
bool isInterStateSupply(const QString &partyGstin);
// The same against a business GSTIN already read, for lists of many parties.
bool isInterStateSupply(const QString &partyGstin, const QString &ownGstin);

// The tax of one line. An "Inclusive" tax type (any letter case) with a rate
// above 0 takes the tax out of the amount; anything else adds it on top.
// Figures are not rounded; a negative figure becomes 0.
struct LineTax
{
    double taxable = 0.0;
    double gst = 0.0;
    double total = 0.0;
};
bool isInclusiveTax(const QString &taxType);
LineTax lineTax(double amount, double ratePercent, const QString &taxType);

// The heads a new voucher's GST is worked out in: CGST and SGST, each half
// the rate on the taxable value rounded to paise, so the two are equal; or
// IGST, the whole rate rounded once.
enum class TaxHeads { CentralAndState, Integrated };

// The line as it is stored and printed: taxable value and GST in paise,
// half a paisa away from zero, and the total their sum. Within the state
// the GST is the sum of its two equal heads. An inclusive line keeps its
// amount as the total: its taxable value is the one next to the exact value
// whose heads make up the amount; where no value's heads make it up exactly,
// the GST is twice the exact tax's half rounded to the paisa.
LineTax roundedLineTax(double amount, double ratePercent, const QString &taxType, TaxHeads heads);

// A stored GST split for display: CGST the half rounded to paise, SGST the
// rest, so the two always make up the tax to the paisa (equal for any tax
// worked out by head; a stored odd paisa goes to CGST).
struct TaxHalves
{
    double cgst = 0.0;
    double sgst = 0.0;
};
TaxHalves taxHalves(double gst);

// The first number in a slab text ("GST 18%" gives 18, "Exempted (0%)" 0).
double gstSlabRate(const QString &slabText);

#endif // GSTHELPERS_H
