#ifndef GSTSALESENTRY_H
#define GSTSALESENTRY_H

#include "sales/salescart.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "GST Sales Entry": bills GST sales one invoice at a time through the
// new-sale dialog and lists those saved since the last lock with their
// running summary.
class GstSalesEntry : public QWidget
{
    Q_OBJECT

public:
    explicit GstSalesEntry(QWidget *parent = nullptr);
    ~GstSalesEntry() override;

    // The number the next save uses; empty when it could not be drawn.
    QString currentInvoiceNumber() const { return currentInvoiceNo; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void openNewSaleDialog();
    void removeCartItem();
    void clearMainForm();

private:
    void buildUi();
    void setupTable();
    void generateInvoiceNumber();
    void updateTotalBadgeStyle();
    void refreshCompanyContext();
    void appendCartRow(const GstCartLine &line);
    void setCartCell(int row, int column, const QString &text, Qt::Alignment alignment);
    void recalculateSummary();

    // The saved invoices on screen as typed lines; the table only shows them.
    QList<GstCartLine> m_cart;

    QString currentInvoiceNo;
    QString m_invoiceNoError;
    QString m_companyName;
    QString m_businessType;

    QLabel *m_pageSubtitle = nullptr;
    QPushButton *m_btnNewSaleTop = nullptr;
    QPushButton *m_btnSubmit = nullptr;
    QTableWidget *m_tableCart = nullptr;
    QLineEdit *m_txtSubTotal = nullptr;
    QLineEdit *m_txtCGST = nullptr;
    QLineEdit *m_txtSGST = nullptr;
    QLineEdit *m_txtIGST = nullptr;
    QLineEdit *m_txtGrand = nullptr;
};

#endif // GSTSALESENTRY_H
