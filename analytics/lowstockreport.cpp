/*
 * Shows a page of products whose stock is below a threshold and lets the user change that
 * threshold or scan again. Showing the page, changing the spin box and pressing the button all end
 * in one slot, which hands the spin box value to the model. The model reads the first page of rows
 * through the low stock reader, then continues from the place it keeps as the view asks for more.
 * A new scan starts again from the first table.
 */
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

ReportRow reportRow(const LowStockRow &row)
{
    // The cells stand in the order of the model's headings, so a change to one needs the same
    // change in the other. The status is a fixed text because the reader has already dropped rows
    // at or above the threshold.
    return {ReportCell{row.type, {}, {}}, ReportCell{row.name, {}, {}}, ReportCell{quantityText(row.stock), {}, {}},
            ReportCell{row.unit, {}, {}}, ReportCell{QStringLiteral("Low Stock Alert"), {}, {}}};
}

QVector<ReportRow> reportRows(const QVector<LowStockRow> &found)
{
    QVector<ReportRow> rows;
    rows.reserve(found.size());
    for (const LowStockRow &row : found)
        rows.append(reportRow(row));
    return rows;
}
} // namespace

// The rows found so far: the list's first page at a scan, the rest read as
// the view scrolls to them. Where the tables cannot be read in pages in the
// list's order, every row at once.
class LowStockModel : public ReportTableModel
{
public:
    // Counts listed rows, not rows read: a page goes on into the second table until 256 are listed
    // or both tables are read through.
    static constexpr int kPageRows = 256;

    explicit LowStockModel(QObject *parent)
        : ReportTableModel({QStringLiteral("Type"), QStringLiteral("Product Name"), QStringLiteral("Current Stock"),
                            QStringLiteral("Unit"), QStringLiteral("Reorder Status")},
                           parent)
    {
    }

    void scan(int threshold)
    {
        m_threshold = threshold;
        m_place = LowStockPlace();
        QVector<LowStockRow> found;
        // The place must be fresh here, as the first page moves it on. If that page fails partway,
        // the full read below replaces whatever it had found.
        m_paged = lowStockPageable(threshold) && readLowStockPage(threshold, kPageRows, &m_place, &found);
        if (!m_paged)
            found = readLowStock(threshold);
        setRows(reportRows(found));
    }

    bool canFetchMore(const QModelIndex &parent) const override
    {
        // A page that fills exactly leaves the place not ended, so one more fetch may follow and
        // find nothing.
        return !parent.isValid() && m_paged && !m_place.ended();
    }

    void fetchMore(const QModelIndex &parent) override
    {
        if (!canFetchMore(parent))
            return;
        QVector<LowStockRow> found;
        if (!readLowStockPage(m_threshold, kPageRows, &m_place, &found)) {
            m_paged = false; // the rows shown stay
            return;
        }
        // An empty insert would give a last row before the first, so it is skipped; the place has
        // still moved on.
        if (found.isEmpty())
            return;
        // Both ends are inclusive: with 256 rows held and 40 found, rows 256 to 295 are announced
        // before they are added.
        beginInsertRows(QModelIndex(), rowCount(), int(rowCount() + found.size() - 1));
        heldRows() += reportRows(found);
        endInsertRows();
    }

private:
    // Kept from the scan so that later pages use the same threshold as the first.
    int m_threshold = kDefaultLowStockThreshold;
    LowStockPlace m_place;
    bool m_paged = false;
};

LowStockReport::LowStockReport(QWidget *parent)
    : QWidget(parent)
{
    // The slot uses the model made in setupTable, so the signals are connected last; setting the
    // spin box's starting value then triggers no scan.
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
    // At 0 only negative stocks are listed, since a stock equal to the threshold is left out.
    spinThreshold->setRange(0, kMaxLowStockThreshold);
    spinThreshold->setValue(kDefaultLowStockThreshold);
    controlLayout->addWidget(spinThreshold);
    controlLayout->addWidget(namedLabel(QStringLiteral("lblUnits"), QStringLiteral("Units"), this));
    controlLayout->addStretch();
    btnRefresh = namedButton(QStringLiteral("btnRefresh"), QStringLiteral("\U0001F6A8 Scan Stock"), this,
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
    m_model = new LowStockModel(this);
    tableLowStock->setModel(m_model);
    // The name column takes the spare width. The section exists only once the model is set.
    tableLowStock->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tableLowStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void LowStockReport::scanLowStockItems()
{
    m_model->scan(spinThreshold->value());
}
