/*
 * Shared building blocks for a register page: its cards, table set-up, action buttons, summary
 * text, and the settings for saving and printing. The header and filter card are put into the page
 * layout here, while the table card, summary strip and metric cards are returned for the caller to
 * place. No signals are connected, so the page wires up the returned widgets itself. The output
 * and print functions only fill in settings and write nothing.
 */
#include "salesregistercommon.h"

#include "core/pagewidgets.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

void addSalesRegisterHeader(QWidget *content, QVBoxLayout *pageLayout, const QString &title,
                            const QString &subtitle, const QString &badgeText)
{
    PageHeaderSpec header;
    header.title = title;
    header.subtitle = subtitle;
    header.badgeName = QStringLiteral("reportBadge");
    header.badgeText = badgeText;
    header.margins = QMargins(20, 14, 20, 14);
    pageLayout->addWidget(buildPageHeader(content, header).card);
}

// The section card is built first because buildRegisterFilter adds its grid to the layout the card
// already has. The returned struct is the page's handle on the inputs.
RegisterFilter addSalesRegisterFilterCard(QWidget *content, QVBoxLayout *pageLayout, const QString &subtitle,
                                          const RegisterFilterLook &look)
{
    SectionCardSpec cardLook;
    cardLook.cardName = QStringLiteral("filterCard");
    cardLook.title = QStringLiteral("Report Filters");
    cardLook.subtitle = subtitle;
    cardLook.margins = QMargins(20, 14, 20, 16);
    const SectionCard section = buildSectionCard(content, cardLook);
    section.layout->setObjectName(QStringLiteral("filterLayout"));
    const RegisterFilter filter = buildRegisterFilter(section.card, look);
    pageLayout->addWidget(section.card);
    return filter;
}

// The look is taken by value, so the name and margins set here override the caller's without
// changing its copy. The table gets no columns until setupRegisterTable is called.
SalesRegisterTableCard buildSalesRegisterTableCard(QWidget *content, SectionCardSpec cardLook)
{
    cardLook.cardName = QStringLiteral("tableCard");
    cardLook.margins = QMargins(18, 14, 18, 14);
    const SectionCard section = buildSectionCard(content, cardLook);
    section.layout->setObjectName(QStringLiteral("tableCardLayout"));
    section.subtitle->setWordWrap(true);
    SalesRegisterTableCard built;
    built.card = section.card;
    built.subtitle = section.subtitle;
    built.table = new QTableWidget(section.card);
    built.table->setObjectName(QStringLiteral("tableReport"));
    section.layout->addWidget(built.table);
    return built;
}

// The row is handed back through the pointer, which must not be null, so that the caller can add
// its metric cards. The layout belongs to the returned frame.
QFrame *buildSummaryStrip(QWidget *content, QHBoxLayout **row)
{
    QFrame *summary = namedCard(QStringLiteral("summaryCard"), content);
    auto *cards = new QHBoxLayout(summary);
    cards->setContentsMargins(16, 14, 16, 14);
    cards->setSpacing(12);
    *row = cards;
    return summary;
}

QFrame *registerMetricCard(const QString &objectName, const QString &captionName,
                           const QString &caption, QLabel *value, QWidget *parent)
{
    QFrame *card = namedCard(objectName, parent);
    QVBoxLayout *layout = cardLayout(card, objectName + QStringLiteral("Layout"),
                                     QMargins(14, 10, 14, 10));
    layout->addWidget(namedLabel(captionName, caption, card));
    // The caller makes the label and may keep its pointer to update the figure, but from here the
    // card owns it and deletes it with itself.
    value->setParent(card);
    layout->addWidget(value);
    return card;
}

void setupRegisterTable(QTableWidget *table, const QStringList &headers,
                        const QList<int> &stretchColumns)
{
    // Clearing drops items and header texts but keeps the table's dimensions, hence the separate
    // reset of the row count.
    table->clear();
    table->setRowCount(0);
    // The columns must exist before the labels and resize modes are set, since both address
    // columns by index.
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    // Stretch columns are zero-based positions in the headers: with five headers and the list {1},
    // column 1 takes the spare width and the other four fit their contents.
    for (int c = 0; c < headers.size(); ++c)
        header->setSectionResizeMode(c, stretchColumns.contains(c) ? QHeaderView::Stretch
                                                                   : QHeaderView::ResizeToContents);
    // Years of rows are never measured cell by cell.
    header->setResizeContentsPrecision(kSizedListRows);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    // Rows stay in the order they are filled in; with sorting on, a row could move while its cells
    // are still being set.
    table->setSortingEnabled(false);
}

ReportActionButtons addReportActionButtons(QWidget *bar, QHBoxLayout *row, const QString &labelName)
{
    row->addWidget(namedLabel(labelName, QStringLiteral("Report Actions"), bar));
    // The stretch sits between the label and the buttons, which pushes the buttons to the right
    // end.
    row->addStretch();
    const QSize size(110, 34);
    ReportActionButtons buttons;
    buttons.print = namedButton(QStringLiteral("btnPrint"), QStringLiteral("Print"), bar, size);
    buttons.pdf = namedButton(QStringLiteral("btnPdf"), QStringLiteral("Export PDF"), bar, size);
    buttons.excel = namedButton(QStringLiteral("btnExcel"), QStringLiteral("Export Excel"), bar, size);
    for (QPushButton *button : {buttons.print, buttons.pdf, buttons.excel})
        row->addWidget(button);
    return buttons;
}

// The id alone picks the wording, but the name comes from the combo's current entry, so the id
// must belong to that entry. An id of -1 with 12 and "memos" ends in "12 memos" and "All
// Customers", whatever the combo shows; an id of 0 would still use the combo's text.
QString registerFilterSummary(const QDate &from, const QDate &to, int count, const QString &countWord,
                              const QComboBox *customer, int customerId)
{
    const QString dateFormat = QStringLiteral("dd/MM/yyyy");
    const QString customerText = customerId != -1 ? customer->currentText().trimmed()
                                                  : QStringLiteral("All Customers");
    // One call with five texts fills the places in a single pass, so a customer name that contains
    // "%1" is left as it is.
    return QStringLiteral("%1 to %2  \u2022  %3 %4  \u2022  %5")
        .arg(from.toString(dateFormat), to.toString(dateFormat), QString::number(count), countWord,
             customerText);
}

// The failure title and text are not set here and keep the defaults of FileOutput, unlike in the
// Excel variant.
FileOutput registerPdfOutput(const QString &caption, const QString &defaultName, SuffixRule rule,
                             const QString &successText)
{
    FileOutput output;
    output.caption = caption;
    output.defaultName = defaultName;
    output.filter = QStringLiteral("PDF Files (*.pdf)");
    output.suffixRule = rule;
    output.suffix = QStringLiteral(".pdf");
    output.successTitle = QStringLiteral("PDF Export");
    output.successText = successText;
    return output;
}

// The failure text comes from the page, and its title matches the success title.
FileOutput registerExcelOutput(const QString &caption, const QString &defaultName, SuffixRule rule,
                               const QString &successText, const QString &failureText)
{
    FileOutput output;
    output.caption = caption;
    output.defaultName = defaultName;
    output.filter = QStringLiteral("Excel Files (*.xls)");
    output.suffixRule = rule;
    output.suffix = QStringLiteral(".xls");
    output.successTitle = QStringLiteral("Excel Export");
    output.successText = successText;
    output.failureTitle = QStringLiteral("Excel Export");
    output.failureText = failureText;
    return output;
}

// The unit decides how wide the margins really are: 8 in millimetres is 8 mm, but 8 in points is
// 8/72 inch, about 2.8 mm. Changing the unit therefore changes the room left for the table.
Printing::Job salesRegisterJob(const QString &html, const QString &dialogTitle, QPageLayout::Unit unit)
{
    Printing::Job job;
    job.html = html;
    job.dialogTitle = dialogTitle;
    job.pageSize = QPageSize::A4;
    job.orientation = QPageLayout::Landscape;
    job.margins = QMarginsF(8, 8, 8, 8);
    job.unit = unit;
    job.documentMargin = 0;
    return job;
}
