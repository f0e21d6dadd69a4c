#ifndef INVOICEDOCUMENT_H
#define INVOICEDOCUMENT_H

#include <QList>
#include <QString>

// The tax invoice of one saved sale (one sales_ledgers row), as read from
// the database with the figures the document prints.
struct InvoiceDocumentData
{
    QString companyName = QStringLiteral("YOUR BUSINESS NAME");
    QString companyAddress = QStringLiteral("N/A");
    QString companyPhone = QStringLiteral("N/A");
    QString companyEmail = QStringLiteral("N/A");
    QString companyGstin = QStringLiteral("URD");
    QString companyPan = QStringLiteral("N/A");
    QString customerName = QStringLiteral("Cash Customer");
    QString customerPhone = QStringLiteral("N/A");
    QString customerGstin = QStringLiteral("URD");
    QString customerAddress = QStringLiteral("N/A");
    QString customerEmail = QStringLiteral("N/A");
    QString invoiceNo;
    QString invoiceDate; // "dd-MM-yyyy", or the stored text when it is no date
    QString paymentMode;

    struct Line
    {
        QString productName;
        QString hsn;
        double quantity = 0.0;
        double rate = 0.0;
        double total = 0.0;
        double taxable = 0.0;
        double gst = 0.0;
    };
    QList<Line> lines;

    double subTotal = 0.0;
    double gstTotal = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double grandTotal = 0.0;
    QString amountWords;
};

// Reads the sale and works out its figures. On failure errorMessage holds
// the reason shown to the user.
bool loadInvoiceDocument(int salesLedgerId, InvoiceDocumentData *data, QString *errorMessage);

// The filled invoice template. Stored texts are escaped; the template is
// filled in one pass, so a stored text that looks like a placeholder is
// printed as typed.
QString invoiceDocumentHtml(const InvoiceDocumentData &data);

// Writes the sale's tax invoice as an A4 PDF at outputPath (a file there is
// replaced; a link there is replaced, never written through). True when a
// non-empty file exists afterwards; otherwise errorMessage says why.
bool generateInvoicePdf(int salesLedgerId, const QString &outputPath, QString &errorMessage);

// The program's own folder for invoice PDFs under the temporary directory:
// one folder, reused while it is a real folder (not a link) owned by the
// user running the program, its rights kept to the owner where the system
// has them; created when missing. Empty when no such folder can be had.
QString invoicePdfFolder();

// Where an invoice's PDF goes: "OrviQ_Invoice_<number>_<yyyyMMdd_hhmmss>.pdf"
// in invoicePdfFolder(), the number cut down to letters, digits, "-" and
// "_" (the sale's id when nothing is left). Empty when no folder.
QString invoicePdfPath(const QString &invoiceNo, int salesLedgerId);

#endif // INVOICEDOCUMENT_H
