#ifndef SUPPLIERS_H
#define SUPPLIERS_H

#include <QWidget>

namespace Ui {
class Suppliers;
}
class PartyListModel;
struct PartyListCards;

// The statement of the supplier list's first page without a search.
QString supplierListQuery();

// The supplier register: list with live search, summary cards, add dialog.
class Suppliers : public QWidget
{
    Q_OBJECT

public:
    explicit Suppliers(QWidget *parent = nullptr);
    ~Suppliers() override;

public slots:
    void openAddSupplierDialog();
    void filterSuppliers(const QString &text);
    void refreshSuppliers();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupTable();
    void refreshSummaryCards(const PartyListCards &cards);
    void loadSuppliersData();

    Ui::Suppliers *ui;
    PartyListModel *m_model = nullptr;
};

#endif // SUPPLIERS_H
