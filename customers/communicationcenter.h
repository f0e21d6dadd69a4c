#ifndef COMMUNICATIONCENTER_H
#define COMMUNICATIONCENTER_H

#include "customercommunication.h"

#include <QList>
#include <QWidget>

#include <memory>

class QTableView;
class QTimer;
class TextRowsModel;

namespace Ui {
class CommunicationCenter;
}

// Finds a customer in the directory, shows the account figures and both
// histories, and opens the composed message in WhatsApp. The figures,
// histories and message are customercommunication's; the page reads the
// widgets, calls it and shows the result.
class CommunicationCenter : public QWidget
{
    Q_OBJECT

public:
    explicit CommunicationCenter(QWidget *parent = nullptr);
    ~CommunicationCenter() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void loadCustomers();
    void filterCustomers(const QString &text);
    void customerSelectionChanged();
    void sendWhatsApp();

private:
    void applyPageStyle();
    void showDirectory();
    void clearCustomerDetails();
    void showCustomerDetails(int customerId);
    // The figures, both histories and the message of the history read.
    void showHistory();
    // The directory entry on that row of the list as filtered; null past it.
    const DirectoryEntry *shownEntry(int row) const;
    int selectedCustomerId() const;
    QString selectedCustomerPhone() const;
    // The message from the shown name and histories with the given figures;
    // empty when no customer is selected.
    QString composeWhatsAppMessage(const CustomerFigures &figures) const;
    // The message's parts from the shown name and histories; false when no
    // customer is selected.
    bool whatsAppMessage(const CustomerFigures &figures, CustomerMessage *message) const;
    // The name the message greets; false when no customer is selected.
    bool messageName(QString *name) const;
    // The histories of a page being left, freed a part at a time as events
    // are handled: leaving does not wait for years of rows to be freed.
    void releaseHistoriesLater();
    void releaseHistoryPart();
    void showPreview(const QString &text);
    // A long message shows its first part at once and the rest in parts,
    // written while the page stays responsive.
    void showMessagePreview();
    void appendPreviewPart();

    Ui::CommunicationCenter *ui;
    TextRowsModel *m_directoryModel = nullptr;
    TextRowsModel *m_invoiceModel = nullptr;
    TextRowsModel *m_paymentModel = nullptr;
    // What the search finds, read on the last show, Refresh or keystroke.
    DirectoryStatus m_directoryStatus = DirectoryStatus::Loaded;
    CustomerDirectoryPages m_directory;
    // What the two history tables show for the selected customer, read as
    // they are scrolled and the message is written.
    CustomerHistory m_history;
    // The message still being written into the preview, if any.
    std::unique_ptr<CustomerMessageWriter> m_previewWriter;
    QTimer *m_previewTimer = nullptr;
    // Histories let go of and not yet freed, each as it was read.
    QList<QList<InvoiceHistoryRow>> m_releasedInvoices;
    QList<QList<PaymentHistoryRow>> m_releasedPayments;
    QTimer *m_releaseTimer = nullptr;
};

#endif // COMMUNICATIONCENTER_H
