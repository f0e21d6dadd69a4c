#ifndef RETURNSFIXTURE_H
#define RETURNSFIXTURE_H

// Helpers for the memo and credit note tests: the company record and
// non-GST products, beside the customers and GST products of SalesFixture.

#include "app/companyprofilesave.h"
#include "masters/producttables.h"
#include "salesfixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace ReturnsFixture {

inline bool setCompany(const QVariant &name, const QVariant &businessType)
{
    ensureCompanyProfileTables();
    QSqlQuery q(QSqlDatabase::database());
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO company_profile (id, company_name, "
                             "business_type) VALUES (1, ?, ?)"));
    q.addBindValue(name);
    q.addBindValue(businessType);
    return q.exec();
}

struct NonGstProduct
{
    QString name = QStringLiteral("Rice 1kg");
    QString category = QStringLiteral("Grocery");
    double salePrice = 60;
    QVariant stock = 10.0;
    QString status = QStringLiteral("Active");
    QVariant businessType = SalesFixture::kBusinessType;
};

inline int addNonGstProduct(const NonGstProduct &p)
{
    static int code = 5000;
    ensureNonGstProductTable();
    return SalesFixture::insertRow(
        QStringLiteral("INSERT INTO product_master_nongst (product_code, product_name, category, "
                       "sale_price, opening_stock, status, business_type) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("ITM-%1").arg(++code), p.name, p.category, p.salePrice, p.stock, p.status,
         p.businessType});
}

// Makes the next write to a table fail, as a full disk or a broken file would.
inline bool failWritesTo(const QString &table, const QString &event)
{
    QSqlQuery q(QSqlDatabase::database());
    return q.exec(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                      .arg(table, event));
}

// Closes the connection without removing it, as a restore does.
inline void closeConnection()
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    db.close();
}

inline bool connectionOpen()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen();
}

} // namespace ReturnsFixture

#endif // RETURNSFIXTURE_H
