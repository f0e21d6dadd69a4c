#ifndef PRODUCTPAGE_H
#define PRODUCTPAGE_H

#include "core/prompts.h"

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QSqlQuery;
class QTableView;
class ProductListModel;
struct ProductListRow;

// What differs between the GST and the non-GST product pages' lists.
struct ProductPageTexts
{
    QString table;          // product_master / product_master_nongst
    QString listSql;        // the list's rows without an order, "%1" where the search condition
                            // goes, "%2" where the table is read (as itself or through the search words)
    QString searchSql;      // the search condition, one :search for every column
    QString notOpenLog;     // logged when the database is not open
    QString noBusinessLog;  // logged when the company has no business type
    QString prepareLog;     // logged when the list query does not prepare
    QString loadFailed;     // shown before the error when it does not run
    QString summaryContext; // what a failed count is logged under
};

// A product page: the list of the company's business type with its search,
// the summary cards, and the add / edit dialog. The page builds its own
// widgets into the members below, then calls connectControls().
class ProductPage : public QWidget
{
    Q_OBJECT

public:
    ~ProductPage() override;

    // The statement of the list's first rows without a search; binds
    // :business_type, :page_rows and :page_offset.
    QString listQuery() const;

    // Opens the product dialog (0: a new product); true when it saved.
    bool openProductDialog(int productId);

public slots:
    void on_btnAddProduct_clicked();
    void on_btnEditProduct_clicked();
    void handleRowDoubleClick(int row, int column);
    // Upkeep of the table and its linking, then the list and the cards.
    void loadProductData();

protected:
    ProductPage(const ProductPageTexts &texts, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void connectControls();

    // Creates or upgrades the page's table; true when it is usable.
    virtual bool ensureTable() = 0;
    // One product from the current row of the list query.
    virtual ProductListRow readRow(const QSqlQuery &q) const = 0;
    // Runs the page's dialog; true when it saved.
    virtual bool execProductDialog(int productId, const QString &businessType,
                                   const QString &companyName) = 0;

    // The dialog of a page: editing loads the product first (false, after its
    // message, when it cannot be edited here).
    template<class Dialog>
    bool execDialogOf(int productId, const QString &businessType, const QString &companyName)
    {
        Dialog dialog(productId, businessType, companyName, this);
        return dialog.loadProduct() && Prompts::execDialog(&dialog) == QDialog::Accepted;
    }

    QLineEdit *m_search = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QTableView *m_table = nullptr;
    ProductListModel *m_model = nullptr; // made by the page with its columns
    QPoint m_hiddenAt; // where the list was scrolled when the page was left
    int m_hiddenRows = 0; // how many rows it had read then
    QLabel *m_total = nullptr;
    QLabel *m_active = nullptr;
    QLabel *m_outOfStock = nullptr;
    QLabel *m_lowStock = nullptr;

private slots:
    // A keystroke in the search box: only the list query runs again.
    void filterProducts();

private:
    // The list and the cards; the column and linking upkeep first unless
    // the table upkeep has just done it.
    void showProductData(bool upkeepDone);
    void fillProductList(const QString &businessType);
    void refreshSummaryCards(const QString &businessType);

    const ProductPageTexts &m_texts;
};

#endif // PRODUCTPAGE_H
