#include "productpage.h"

#include "core/pagewidgets.h"
#include "core/schema.h"
#include "masters/productlist.h"
#include "masters/productlistmodel.h"
#include "masters/producttables.h"

#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

#include <algorithm>

ProductPage::ProductPage(const ProductPageTexts &texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
{
}

ProductPage::~ProductPage() = default;

void ProductPage::connectControls()
{
    connect(m_search, &QLineEdit::textChanged, this, &ProductPage::filterProducts);
    connect(m_refresh, &QPushButton::clicked, this, &ProductPage::loadProductData);
    connect(m_add, &QPushButton::clicked, this, &ProductPage::on_btnAddProduct_clicked);
    connect(m_edit, &QPushButton::clicked, this, &ProductPage::on_btnEditProduct_clicked);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { handleRowDoubleClick(index.row(), index.column()); });
}

void ProductPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The table upkeep has just made the business type column and linked
    // unassigned products, so the list does not do them a second time.
    showProductData(ensureTable());
    restoreViewScrollPosition(m_table, m_hiddenAt);
}

void ProductPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every show reads the products again: a hidden page holds no rows, and
    // its list comes back where it was left.
    m_hiddenAt = viewScrollPosition(m_table);
    m_hiddenRows = m_model->rowCount();
    m_model->clear();
}

void ProductPage::loadProductData()
{
    showProductData(false);
}

void ProductPage::showProductData(bool upkeepDone)
{
    if (!databaseAvailable()) {
        qWarning().noquote() << m_texts.notOpenLog;
        return;
    }
    if (!upkeepDone)
        ensureBusinessTypeColumn(m_texts.table);
    const QString businessType = productBusinessType(m_texts.table);
    if (businessType.isEmpty()) {
        m_model->clear();
        refreshSummaryCards(businessType);
        qWarning().noquote() << m_texts.noBusinessLog;
        return;
    }
    if (!upkeepDone)
        linkUnassignedProducts(m_texts.table);
    fillProductList(businessType);
    refreshSummaryCards(businessType);
}

void ProductPage::filterProducts()
{
    if (!databaseAvailable())
        return;
    const QString businessType = productBusinessType(m_texts.table);
    if (businessType.isEmpty()) {
        m_model->clear();
        return;
    }
    fillProductList(businessType);
}

QString ProductPage::listQuery() const
{
    return m_model->pageSql(m_texts.listSql.arg(QString(), m_texts.table));
}

void ProductPage::fillProductList(const QString &businessType)
{
    const QString search = m_search->text().trimmed();
    ProductListQuery query;
    // A search tests the products of the type (no index serves a LIKE on
    // five columns), reading the table in its own order rather than through
    // an index of the type.
    query.sql = search.isEmpty() ? m_texts.listSql.arg(QString(), m_texts.table)
                                 : m_texts.listSql.arg(m_texts.searchSql,
                                                       m_texts.table + QStringLiteral(" NOT INDEXED"));
    query.values.insert(QStringLiteral(":business_type"), businessType);
    if (!search.isEmpty())
        query.values.insert(QStringLiteral(":search"), QStringLiteral("%") + search + QStringLiteral("%"));
    query.readRow = [this](const QSqlQuery &q) { return readRow(q); };
    // As many rows as were shown are read again, so the list stays where
    // it was scrolled.
    const int shown = std::max(m_model->rowCount(), m_hiddenRows);
    m_hiddenRows = 0;
    QString error;
    const ProductListModel::Failure failure = m_model->load(query, shown, &error);
    switch (failure) {
    case ProductListModel::Failure::None:
        break;
    case ProductListModel::Failure::Prepare:
        qWarning().noquote() << m_texts.prepareLog << error;
        break;
    case ProductListModel::Failure::Execute:
        Prompts::critical(this, QStringLiteral("Database Error"), m_texts.loadFailed + error);
        break;
    }
}

void ProductPage::refreshSummaryCards(const QString &businessType)
{
    showProductCounts(m_texts.table, businessType, {m_total, m_active, m_outOfStock, m_lowStock},
                      m_texts.summaryContext);
}

void ProductPage::on_btnAddProduct_clicked()
{
    openProductDialog(0);
}

void ProductPage::on_btnEditProduct_clicked()
{
    if (const int id = productIdToEdit(this, m_table, m_model))
        openProductDialog(id);
}

void ProductPage::handleRowDoubleClick(int row, int column)
{
    Q_UNUSED(column);
    if (const int id = int(m_model->productIdAt(row)))
        openProductDialog(id);
}

bool ProductPage::openProductDialog(int productId)
{
    QString businessType;
    QString companyName;
    if (!readyForProductDialog(this, m_texts.table, &businessType, &companyName))
        return false;
    if (!execProductDialog(productId, businessType, companyName))
        return false;
    loadProductData();
    return true;
}
