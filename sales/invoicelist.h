#ifndef INVOICELIST_H
#define INVOICELIST_H

#include <QWidget>

class InvoiceActionDelegate;
class InvoiceRegisterModel;
class QPushButton;
class QTableView;

// "Print / View Invoices": every saved sale, newest first, with its print
// and WhatsApp actions.
class InvoiceList : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceList(QWidget *parent = nullptr);
    ~InvoiceList() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void loadInvoices();
    void printInvoice(int invoiceId);
    void sendInvoiceOnWhatsApp(int invoiceId);

private:
    void buildUi();
    // Shows "Database Error" when the database is closed.
    bool databaseReady();
    // The invoice's PDF in our folder; empty (after a critical message
    // under failureTitle) when it could not be written.
    QString writeInvoicePdf(int invoiceId, const QString &invoiceNo, const QString &failureTitle);

    QPushButton *m_btnRefresh = nullptr;
    QTableView *m_table = nullptr;
    InvoiceRegisterModel *m_model = nullptr;
    InvoiceActionDelegate *m_delegate = nullptr;
};

#endif // INVOICELIST_H
