/*
 * Gives the dues reports one appearance and one table behaviour. A page starts from the base
 * style, adds its own rules, and has the list rules appended to the same object before it makes
 * the sheet. Tables are set up separately: an item table first gets its columns and captions and
 * then joins the path used by views over a model. Either way the columns must exist before the
 * shared view setup runs, as it sizes them one by one.
 */
#include "duesreportlook.h"

#include "core/pagewidgets.h"

#include <QHeaderView>
#include <QTableWidget>

// The page is matched by object name, so "AgingAnalysis" gives "QWidget#AgingAnalysis" and the
// widget must carry exactly that name.
PageStyle duesReportStyle(const QString &pageName, const QStringList &cardNames,
                          const DuesBadgeLook &badge, const QStringList &mutedLabelNames)
{
    PageStyle style;
    style.rule(QStringLiteral("QWidget#") + pageName, QStringLiteral("background:#f5f7fb; color:#172033;"))
        .cards(cardNames, CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e4e9f1"), 16})
        .labels({QStringLiteral("pageTitle")}, TextLook{26, 800, QStringLiteral("#172033")})
        .labels({QStringLiteral("pageSubtitle")}, TextLook{13, 0, QStringLiteral("#69778c")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background:%1; color:%2; border:1px solid %3; border-radius:10px; padding:7px 12px; "
                             "font-size:11px; font-weight:800;")
                  .arg(badge.background, badge.color, badge.border))
        .labels({QStringLiteral("sectionTitle")}, TextLook{16, 800, QStringLiteral("#172033")})
        .labels(mutedLabelNames, TextLook{12, 0, QStringLiteral("#718096")})
        .labels({QStringLiteral("metricCaption")}, TextLook{11, 700, QStringLiteral("#718096")});
    return style;
}

// Changes the caller's style and returns that same object for chaining. "::item" is appended to
// tableSelector, so it must be a single selector: in a comma list only the last would get the item
// rule. A sheet set on lblStatus itself overrides the chip colours given here.
PageStyle &addDuesListLooks(PageStyle &style, const QString &tableSelector)
{
    return style
        .rule(QStringLiteral("QLabel#lblStatus"),
              QStringLiteral("color:#2463d4; background:#eaf2ff; border:1px solid #cfe0ff; border-radius:8px; "
                             "padding:6px 10px; font-weight:700;"))
        .rule(tableSelector,
              QStringLiteral("background:#ffffff; border:none; gridline-color:#edf1f6; alternate-background-color:#f8faff; "
                             "selection-background-color:#eaf2ff; selection-color:#172033; font-size:12px;"))
        .rule(tableSelector + QStringLiteral("::item"), QStringLiteral("padding:8px; border-bottom:1px solid #f0f2f6;"))
        .rule(QStringLiteral("QHeaderView::section"),
              QStringLiteral("background:#f4f7fb; color:#526174; border:none; border-bottom:1px solid #e2e8f0; "
                             "padding:10px 8px; font-size:11px; font-weight:800;"))
        .rule(QStringLiteral("QScrollBar:vertical"), QStringLiteral("background:transparent; width:8px;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical"), QStringLiteral("background:#c8d2e0; border-radius:4px;"))
        .rule(QStringLiteral("QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"),
              QStringLiteral("height:0px;"));
}

void setupDuesTable(QTableWidget *table, const QStringList &headers, int stretchColumn)
{
    // The count goes first, because captions are only given to columns that already exist.
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    setupDuesView(table, stretchColumn);
}

void setupDuesView(QTableView *table, int stretchColumn)
{
    QHeaderView *header = table->horizontalHeader();
    // With six columns and stretchColumn 0, columns 1 to 5 are fitted to their contents; the
    // skipped one gets its sizing from keepSpareWidthColumn below.
    for (int c = 0; c < header->count(); ++c) {
        if (c != stretchColumn)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    // Thousands of parties: fitted columns are measured on the rows near the view.
    header->setResizeContentsPrecision(kSizedListRows);
    // The name takes the spare width, its caption whole in a half-width table.
    keepSpareWidthColumn(table, stretchColumn, 0);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->verticalHeader()->setVisible(false);
    // A default height of 42 pixels spares measuring each row's contents.
    table->verticalHeader()->setDefaultSectionSize(42);
    // Highest first, as the report gives them, until the user clicks a header.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the header's current indicator, so the indicator has
    // to be cleared before this call or the report's order would be lost.
    table->setSortingEnabled(true);
}
