#ifndef PRODUCTMASTER_H
#define PRODUCTMASTER_H

#include "masters/productlistmodel.h"
#include "masters/productpage.h"

// The GST products of the company's business type: list, search, stock
// colours, summary cards, and the add / edit dialog.
class ProductMaster : public ProductPage
{
    Q_OBJECT

public:
    explicit ProductMaster(QWidget *parent = nullptr);
    ~ProductMaster() override;

protected:
    bool ensureTable() override;
    ProductListRow readRow(const QSqlQuery &q) const override;
    bool execProductDialog(int productId, const QString &businessType,
                           const QString &companyName) override;

private:
    void buildUi();
    void setupTable();
};

#endif // PRODUCTMASTER_H
