#ifndef NONGSTPRODUCTMASTER_H
#define NONGSTPRODUCTMASTER_H

#include "masters/productlistmodel.h"
#include "masters/productpage.h"

// The products sold without GST of the company's business type: list,
// search, stock colours, summary cards, and the add / edit dialog.
class NonGstProductMaster : public ProductPage
{
    Q_OBJECT

public:
    explicit NonGstProductMaster(QWidget *parent = nullptr);
    ~NonGstProductMaster() override;

protected:
    // The list as ProductPage fills it, and the header's business profile.
    void showEvent(QShowEvent *event) override;
    bool ensureTable() override;
    ProductListRow readRow(const QSqlQuery &q) const override;
    bool execProductDialog(int productId, const QString &businessType,
                           const QString &companyName) override;

private:
    void buildUi();
    void setupTable();

    QLabel *m_businessProfile = nullptr;
};

#endif // NONGSTPRODUCTMASTER_H
