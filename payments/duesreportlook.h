#ifndef DUESREPORTLOOK_H
#define DUESREPORTLOOK_H

#include "core/pagewidgets.h"

#include <QString>
#include <QStringList>

class QTableView;
class QTableWidget;

// The looks the dues reports (outstanding, ageing) share.

struct DuesBadgeLook
{
    QString background;
    QString color;
    QString border;
};

// The page's ground, white cards, title and subtitle, the report badge in
// the page's colours, section titles, muted texts and metric captions, in
// that order; the page then adds its own rules.
PageStyle duesReportStyle(const QString &pageName, const QStringList &cardNames,
                          const DuesBadgeLook &badge, const QStringList &mutedLabelNames);

// The status chip's first look, the list (tableSelector, e.g.
// "QTableWidget#tableAging"), its header sections and scroll bars.
PageStyle &addDuesListLooks(PageStyle &style, const QString &tableSelector);

// A dues list: read-only whole rows, the given headers, stretchColumn taking
// the spare width and the others fitted, alternating colours, no grid and
// no row numbers; sortable by a click, first in the order it is filled.
void setupDuesTable(QTableWidget *table, const QStringList &headers, int stretchColumn);
// The same for a list over a model already set, its headers the model's.
void setupDuesView(QTableView *table, int stretchColumn);

#endif // DUESREPORTLOOK_H
