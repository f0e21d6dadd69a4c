#include "partylist.h"

#include "masters/money.h"
#include "masters/sortableitem.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

const char *const kTableStyle = R"(
QTableWidget { background: #ffffff; border: none; color: #172033; alternate-background-color: #f8fafc;
    selection-background-color: #e8f1ff; selection-color: #172033; font-size: 12px; }
QTableWidget::item { padding: 8px 7px; border-bottom: 1px solid #edf1f6; }
QTableWidget::item:hover { background: #f1f6ff; }
QTableWidget::item:selected { background: #e8f1ff; color: #172033; }
QHeaderView::section { background: #f8fafc; color: #526174; padding: 11px 8px; border: none;
    border-bottom: 1px solid #dfe6ef; font-size: 11px; font-weight: 800; }
QTableCornerButton::section { background: #f8fafc; border: none; }
)";

const char *const kDialogStyle = R"(
QDialog { background: #f5f7fb; }
QLabel { color: #334155; font-size: 12px; font-weight: 600; }
QLabel#dialogTitle { color: #172033; font-size: 21px; font-weight: 800; }
QLabel#dialogSubtitle { color: #64748b; font-size: 12px; font-weight: 400; }
QLineEdit, QComboBox { background: #ffffff; border: 1px solid #cbd5e1; border-radius: 8px;
    padding: 9px 11px; min-height: 21px; font-size: 13px; color: #0f172a; }
QLineEdit:focus, QComboBox:focus { border: 2px solid #2563eb; }
QComboBox::drop-down { width: 28px; border: none; }
QDialogButtonBox QPushButton { min-width: 105px; min-height: 36px; padding: 7px 18px;
    border-radius: 8px; font-size: 12px; font-weight: 700; }
QPushButton[text="Save"] { background: #2563eb; color: #ffffff; border: none; }
QPushButton[text="Save"]:hover { background: #1d4ed8; }
QPushButton[text="Cancel"] { background: #e2e8f0; color: #334155; border: none; }
QPushButton[text="Cancel"]:hover { background: #cbd5e1; }
)";

const char *const kBlueNote = R"(
QLabel#dialogInfo { background: #eff6ff; border: 1px solid #bfdbfe; border-radius: 8px; padding: 9px;
    color: #1e40af; font-size: 11px; font-weight: 600; }
)";

const char *const kOrangeNote = R"(
QLabel#dialogInfo { background: #fff7ed; border: 1px solid #fed7aa; border-radius: 8px; padding: 9px;
    color: #9a3412; font-size: 11px; font-weight: 600; }
)";

QFont boldFont(int pointSize)
{
    QFont font(QStringLiteral("Segoe UI"), pointSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

void setupPartyTable(QTableWidget *table, const QStringList &headers, const QList<int> &stretchColumns)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < headers.size(); ++c)
        header->setSectionResizeMode(c, stretchColumns.contains(c) ? QHeaderView::Stretch
                                                                  : QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(42);
    // Newest first until the user clicks a header: the id column, descending.
    header->setSortIndicator(0, Qt::DescendingOrder);
    table->setSortingEnabled(true);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setStyleSheet(QString::fromUtf8(kTableStyle));
}

QTableWidgetItem *partyIdItem(qint64 id)
{
    auto *item = new SortableItem(QString::number(id), id);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QTableWidgetItem *partyTextItem(const QString &text, bool centred)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

QTableWidgetItem *partyGstinItem(const QString &shown)
{
    QTableWidgetItem *item = partyTextItem(shown, true);
    if (shown != QLatin1String("URD")) {
        item->setForeground(QColor(QStringLiteral("#0f766e")));
        item->setFont(boldFont(9));
    } else {
        item->setForeground(QColor(QStringLiteral("#64748b")));
    }
    return item;
}

QTableWidgetItem *partyBalanceItem(double balance)
{
    auto *item = new SortableItem(formatCurrency(balance), balance);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (balance > 0.0001) {
        item->setForeground(QColor(QStringLiteral("#dc2626")));
        item->setFont(boldFont(10));
    } else if (balance < -0.0001) {
        item->setForeground(QColor(QStringLiteral("#059669")));
        item->setFont(boldFont(10));
    } else {
        item->setForeground(QColor(QStringLiteral("#64748b")));
    }
    return item;
}

double amountFromCurrencyText(const QString &text)
{
    static const QRegularExpression notNumber(QStringLiteral("[^0-9.\\-]"));
    QString digits = text;
    digits.remove(notNumber);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0.0;
}

QString pluralSuffix(int count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

QString partyDialogStyleSheet(bool orangeNote)
{
    return QString::fromUtf8(kDialogStyle) + QString::fromUtf8(orangeNote ? kOrangeNote : kBlueNote);
}
