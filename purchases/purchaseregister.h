#ifndef PURCHASEREGISTER_H
#define PURCHASEREGISTER_H

#include <QDate>
#include <QList>
#include <QString>

// One purchase bill as the register lists it.
struct PurchaseRegisterRow
{
    qint64 id = 0;
    QString invoiceNo;
    QString date;         // as stored ("yyyy-MM-dd")
    QString supplierName; // "Direct Cash Vendor" without a supplier row or name
    QString gstin;        // as stored; "URD" when missing
    double taxable = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    double gst = 0.0;
    double grandTotal = 0.0;
};

Q_DECLARE_TYPEINFO(PurchaseRegisterRow, Q_RELOCATABLE_TYPE);

struct PurchaseRegister
{
    bool ok = false;
    QString error; // the driver's text when the query failed
    QList<PurchaseRegisterRow> rows;
    // The sums of the rows' figures as shown, each to the paisa.
    double taxable = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    double gst = 0.0;
    double grandTotal = 0.0;
};

// The bills dated from..to (both included), newest first, for one supplier
// or all (supplierId below 1), in one query. A bill's total and each of its
// lines' taxable value and GST are read as storedPaise reads them (an odd
// value counts 0), its taxable value and GST the sums of its lines' (none
// below 0); its GST is IGST when the supply is inter-state (supplier's and
// company's state codes differ) or a line is marked IGST; else CGST the half
// rounded and SGST the rest.
PurchaseRegister loadPurchaseRegister(const QDate &from, const QDate &to, int supplierId);

// Its statement: :fromDate and :toDate, and :supplierId for one supplier.
QString purchaseRegisterSql(bool oneSupplier);

// A stored date as the register shows it: "dd/MM/yyyy", or the text unchanged.
QString purchaseRegisterDate(const QString &stored);

struct PurchaseBillLine
{
    QString productName;
    QString hsn;
    double qty = 0.0;
    double rate = 0.0;
    double total = 0.0;
    double taxable = 0.0;
    double gstRate = 0.0;
    double gst = 0.0;
    QString taxType;
};

// The item lines of one bill in entry order, each amount as storedPaise
// reads it, the quantity and GST rate as storedNumber does; false with the
// driver's text on failure.
bool loadPurchaseBillLines(const QString &billNo, QList<PurchaseBillLine> *lines, QString *error);

#endif // PURCHASEREGISTER_H
