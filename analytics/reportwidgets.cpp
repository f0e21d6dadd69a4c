/*
 * Supplies report pages with a card frame, a bold font and a table model that can write a column's
 * figures at display time. A writer set for a column turns a cell's sort value into text when
 * asked.
 */
#include "reportwidgets.h"

#include "core/pagewidgets.h"

#include <QFrame>

QFrame *reportCard(const QString &objectName, QWidget *parent, int minimumHeight)
{
    QFrame *frame = namedCard(objectName, parent);
    if (minimumHeight > 0)
        frame->setMinimumHeight(minimumHeight);
    return frame;
}

QFont boldSegoe(const QFont &base)
{
    QFont font = base;
    font.setFamily(QStringLiteral("Segoe UI"));
    font.setWeight(QFont::Bold);
    return font;
}

void FigureTableModel::setFigureWriter(int column, Writer writer)
{
    if (column < 0)
        return;
    // Grows on demand; columns skipped over get an empty writer, which data() passes by.
    if (m_writers.size() <= column)
        m_writers.resize(column + 1);
    m_writers[column] = writer;
}

QVariant FigureTableModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.column() < m_writers.size()) {
        const Writer writer = m_writers.at(index.column());
        const ReportCell &c = cell(index.row(), index.column());
        // A cell's own text wins over the writer.
        if (writer && c.text.isEmpty() && c.sortValue.isValid())
            return writer(c.sortValue.toDouble());
    }
    return ReportTableModel::data(index, role);
}
