#include "lowstockreport.h"

#include "analytics/lowstock.h"
#include "books/quantitytext.h"
#include "core/pagewidgets.h"
#include "core/reporttablemodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kPageStyle = QStringLiteral(
    "QWidget { background-color:#f4f6f9; }"
    "QLabel { font-weight:bold; color:#475569; font-size:13px; }"
    "QTableView { background-color:white; border:1px solid #cbd5e1; gridline-color:#f1f5f9; border-radius:8px; "
    "font-size:13px; }"
    "QHeaderView::section { background-color:#0f172a; color:white; font-weight:bold; border:none; "
    "padding:12px 10px; font-size:12px; }"
    "QSpinBox { background-color:white; border:1px solid #cbd5e1; padding:6px 10px; border-radius:6px; "
    "font-size:13px; color:#0f172a; }");
} // namespace

LowStockReport::LowStockReport(QWidget *parent)
    : QWidget(parent)
{
    buildUi();
    setupTable();
    connect(spinThreshold, &QSpinBox::valueChanged, this, &LowStockReport::scanLowStockItems);
    connect(btnRefresh, &QPushButton::clicked, this, &LowStockReport::scanLowStockItems);
}

LowStockReport::~LowStockReport() = default;

void LowStockReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    scanLowStockItems();
}

void LowStockReport::buildUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LowStockReport"));
    resize(1150, 780);
    setStyleSheet(kPageStyle);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(20);
    mainLayout->setContentsMargins(30, 25, 30, 30);
    mainLayout->addWidget(namedLabel(QStringLiteral("lblTitle"),
                                     QStringLiteral("\u26A0\uFE0F Low Stock Warnings & Automated Reorder Dashboard"),
                                     this, QStringLiteral("font-size: 20px; font-weight: 900; color: #0f172a;")));

    auto *controlLayout = new QHBoxLayout;
    controlLayout->setObjectName(QStringLiteral("controlLayout"));
    controlLayout->setSpacing(15);
    controlLayout->addWidget(namedLabel(QStringLiteral("lblThreshold"), QStringLiteral("Trigger Alert If Stock Below:"),
                                        this));
    spinThreshold = new QSpinBox(this);
    spinThreshold->setObjectName(QStringLiteral("spinThreshold"));
    spinThreshold->setMinimumSize(100, 36);
    spinThreshold->setRange(0, kMaxLowStockThreshold);
    spinThreshold->setValue(kDefaultLowStockThreshold);
    controlLayout->addWidget(spinThreshold);
    controlLayout->addWidget(namedLabel(QStringLiteral("lblUnits"), QStringLiteral("Units"), this));
    controlLayout->addStretch();
    btnRefresh = namedButton(QStringLiteral("btnRefresh"), QStringLiteral("\u26A0 Scan Stock"), this,
                             QSize(140, 36));
    btnRefresh->setStyleSheet(QStringLiteral(
        "background-color: #ef4444; color: white; font-weight: bold; border-radius: 6px; border: none; font-size: 13px;"));
    controlLayout->addWidget(btnRefresh);
    mainLayout->addLayout(controlLayout);

    tableLowStock = new QTableView(this);
    tableLowStock->setObjectName(QStringLiteral("tableLowStock"));
    mainLayout->addWidget(tableLowStock);
}

void LowStockReport::setupTable()
{
    m_model = new ReportTableModel({QStringLiteral("Type"), QStringLiteral("Product Name"),
                                    QStringLiteral("Current Stock"), QStringLiteral("Unit"),
                                    QStringLiteral("Reorder Status")},
                                   this);
    tableLowStock->setModel(m_model);
    tableLowStock->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tableLowStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void LowStockReport::scanLowStockItems()
{
    const QVector<LowStockRow> found = readLowStock(spinThreshold->value());
    QVector<ReportRow> rows;
    rows.reserve(found.size());
    for (const LowStockRow &row : found)
        rows.append({ReportCell{row.type, {}, {}}, ReportCell{row.name, {}, {}},
                     ReportCell{quantityText(row.stock), {}, {}}, ReportCell{row.unit, {}, {}},
                     ReportCell{QStringLiteral("Low Stock Alert"), {}, {}}});
    m_model->setRows(std::move(rows));
}
