#include "productpage.h"

#include "core/schema.h"
#include "masters/productlist.h"
#include "masters/producttables.h"

#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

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
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &ProductPage::handleRowDoubleClick);
}

void ProductPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureTable();
    loadProductData();
}

void ProductPage::loadProductData()
{
    if (!databaseAvailable()) {
        qWarning().noquote() << m_texts.notOpenLog;
        return;
    }
    ensureBusinessTypeColumn(m_texts.table);
    const QString businessType = productBusinessType(m_texts.table);
    if (businessType.isEmpty()) {
        m_table->setRowCount(0);
        refreshSummaryCards(businessType);
        qWarning().noquote() << m_texts.noBusinessLog;
        return;
    }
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
        m_table->setRowCount(0);
        return;
    }
    fillProductList(businessType);
}

QString ProductPage::listQuery() const
{
    return m_texts.listSql.arg(QString());
}

void ProductPage::fillProductList(const QString &businessType)
{
    const QString search = m_search->text().trimmed();
    QSqlQuery q(appDatabase());
    if (!q.prepare(m_texts.listSql.arg(search.isEmpty() ? QString() : m_texts.searchSql))) {
        qWarning().noquote() << m_texts.prepareLog << q.lastError().text();
        return;
    }
    q.bindValue(QStringLiteral(":business_type"), businessType);
    if (!search.isEmpty())
        q.bindValue(QStringLiteral(":search"), QStringLiteral("%") + search + QStringLiteral("%"));
    if (!q.exec()) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          m_texts.loadFailed + q.lastError().text());
        return;
    }

    const QSignalBlocker blocker(m_table);
    m_table->setUpdatesEnabled(false);
    m_table->setSortingEnabled(false);
    m_table->setRowCount(0);
    while (q.next()) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        fillRow(row, q);
    }
    m_table->setSortingEnabled(true);
    m_table->setUpdatesEnabled(true);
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
    if (const int id = productIdToEdit(this, m_table))
        openProductDialog(id);
}

void ProductPage::handleRowDoubleClick(int row, int column)
{
    Q_UNUSED(column);
    if (const int id = productIdOfRow(m_table, row))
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
