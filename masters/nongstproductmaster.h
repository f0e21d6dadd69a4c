#ifndef NONGSTPRODUCTMASTER_H
#define NONGSTPRODUCTMASTER_H

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableWidget;

// The products sold without GST of the company's business type: list,
// search, stock colours, summary cards, and the add / edit dialog.
class NonGstProductMaster : public QWidget
{
    Q_OBJECT

public:
    explicit NonGstProductMaster(QWidget *parent = nullptr);
    ~NonGstProductMaster() override;

    // Opens the product dialog (0: a new product); true when it saved.
    bool openProductDialog(int productId);

public slots:
    void on_btnAddProduct_clicked();
    void on_btnEditProduct_clicked();
    void handleRowDoubleClick(int row, int column);
    // Upkeep of the table and its linking, then the list and the cards.
    void loadProductData();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    // A keystroke in the search box: only the list query runs again.
    void filterProducts();

private:
    void buildUi();
    void setupTable();
    void fillProductList(const QString &businessType);
    void refreshSummaryCards(const QString &businessType);

    QLabel *m_businessProfile = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_active = nullptr;
    QLabel *m_outOfStock = nullptr;
    QLabel *m_lowStock = nullptr;
};

#endif // NONGSTPRODUCTMASTER_H
