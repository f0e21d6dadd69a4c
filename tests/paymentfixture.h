#ifndef PAYMENTFIXTURE_H
#define PAYMENTFIXTURE_H

// Small books for the receipts and payments tests: parties with a running
// balance, the page with its widgets, and one transaction typed in.

#include "payments/paymentrecord.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVariant>

#include <memory>

inline int addPaymentSupplier(const TestDatabase &db, const QString &name, const QVariant &balance)
{
    db.exec("INSERT INTO suppliers (name, opening_bal) VALUES (?, ?)", {name, balance});
    return db.scalar("SELECT MAX(id) FROM suppliers").toInt();
}

inline int addPaymentCustomer(const TestDatabase &db, const QString &name, const QVariant &balance)
{
    db.exec("INSERT INTO customers (name, customer_type, opening_balance) VALUES (?, 'B2C', ?)",
            {name, balance});
    return db.scalar("SELECT MAX(id) FROM customers").toInt();
}

// The receipts and payments page as a person uses it.
struct PaymentPage
{
    std::unique_ptr<PaymentRecord> page = std::make_unique<PaymentRecord>();

    template<typename T> T *w(const char *name) const
    {
        return page->findChild<T *>(QLatin1String(name));
    }
    void show() { page->show(); }
    // Picks the type (0 supplier, 1 customer, 2 office) and the list entry
    // whose text starts with the icon and the party name.
    bool pick(int type, const QString &party)
    {
        w<QComboBox>("cmbPaymentType")->setCurrentIndex(type);
        QComboBox *parties = w<QComboBox>("cmbPartyOrExpense");
        for (int i = 0; i < parties->count(); ++i) {
            if (parties->itemText(i).mid(parties->itemText(i).indexOf(QLatin1Char(' ')) + 1).startsWith(party)) {
                parties->setCurrentIndex(i);
                return true;
            }
        }
        return false;
    }
    void enter(const QString &amount, const QString &mode = QStringLiteral("Cash"),
               const QString &remarks = QString())
    {
        w<QLineEdit>("txtAmount")->setText(amount);
        w<QComboBox>("cmbPaymentMode")->setCurrentText(mode);
        w<QLineEdit>("txtRemarks")->setText(remarks);
    }
    void save() { w<QPushButton>("btnSavePayment")->click(); }
    QString card(const char *name) const { return w<QLabel>(name)->text(); }
    // The logbook as listed.
    const QAbstractItemModel *logbook() const { return w<QTableView>("tablePayments")->model(); }
    QString cell(int row, int column) const { return logbook()->index(row, column).data().toString(); }
};

#endif // PAYMENTFIXTURE_H
