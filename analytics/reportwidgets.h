#ifndef ANALYTICS_REPORTWIDGETS_H
#define ANALYTICS_REPORTWIDGETS_H

// Small builders the analytics report pages share.

#include "core/reporttablemodel.h"

#include <QFont>
#include <QString>
#include <QVector>

class QFrame;
class QWidget;

// A named card (see namedCard), at least minimumHeight tall when above 0.
QFrame *reportCard(const QString &objectName, QWidget *parent, int minimumHeight = 0);

// The bold Segoe UI of a list's own font, for its stressed columns.
QFont boldSegoe(const QFont &base);

// A report list whose figure cells keep only their figure (their sort value,
// no text) and are written by their column's writer when a cell is asked
// for, so a load of years formats only the rows looked at or measured.
class FigureTableModel : public ReportTableModel
{
public:
    using Writer = QString (*)(double);
    using ReportTableModel::ReportTableModel;

    void setFigureWriter(int column, Writer writer);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QVector<Writer> m_writers;
};

#endif // ANALYTICS_REPORTWIDGETS_H
