#ifndef GSTSALESREGISTER_H
#define GSTSALESREGISTER_H

#include "gst/gstcomputation.h"

#include <QDate>

// What the GST sales register counts: numbers beginning "INV-" only, bills
// above 0, the bill as taxable value when the lines carry nothing, and the
// GST always in two equal halves, CGST and SGST (IGST 0), as the tax invoice
// shows it. A negative customer id takes every customer.
GstComputationOptions gstSalesRegisterOptions(int customerId);

// The register of the days from..to (both whole) through the one GST
// computation, its rows newest first (by date, then the later entry first).
GstComputation loadGstSalesRegister(const QDate &from, const QDate &to, int customerId);

#endif // GSTSALESREGISTER_H
