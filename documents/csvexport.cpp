#include "csvexport.h"

#include "core/filewriter.h"
#include "core/prompts.h"
#include "core/tabletexts.h"

#include <QAbstractItemModel>
#include <QTableWidget>

#include <functional>

QString csvField(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString csvRow(const QStringList &cells)
{
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const QString &cell : cells)
        quoted << csvField(cell);
    return quoted.join(QLatin1Char(','));
}

QStringList tableCsvLines(const QTableWidget *table)
{
    QStringList lines;
    if (!table)
        return lines;
    const QList<QStringList> rows = tableRowTexts(table);
    lines.reserve(rows.size() + 1);
    lines << csvRow(tableHeaderTexts(table));
    for (const QStringList &cells : rows)
        lines << csvRow(cells);
    return lines;
}

QStringList modelCsvLines(const QAbstractItemModel *model)
{
    QStringList lines;
    if (!model)
        return lines;
    const int columns = model->columnCount();
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << csvRow(cells);
    const int rows = model->rowCount();
    lines.reserve(rows + 1);
    for (int r = 0; r < rows; ++r) {
        cells.clear();
        for (int c = 0; c < columns; ++c)
            cells << model->index(r, c).data(Qt::DisplayRole).toString();
        lines << csvRow(cells);
    }
    return lines;
}

bool writeCsvFile(const QString &path, const QStringList &lines, bool byteOrderMark,
                  QString *errorText)
{
    QString text;
    if (byteOrderMark)
        text += QChar(0xFEFF);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
#ifdef Q_OS_WIN
    // Text mode: the system's line ends.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
#endif
    return FileWriter::writeFile(path, text.toUtf8(), errorText);
}

namespace {

// The flow around a table's lines, whatever holds the table.
CsvExportOutcome exportLines(QWidget *parent, bool empty, const std::function<QStringList()> &tableLines,
                             const CsvExportSettings &settings, QString *writtenPath)
{
    if (!settings.emptyTitle.isEmpty() && empty) {
        Prompts::warning(parent, settings.emptyTitle, settings.emptyText);
        return CsvExportOutcome::EmptyTable;
    }

    QString path = Prompts::getSaveFileName(parent, settings.caption, settings.proposedName,
                                            settings.filter);
    if (path.isEmpty())
        return CsvExportOutcome::Cancelled;
    if (settings.appendExtension && !path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");

    QStringList lines = settings.linesBefore;
    lines += tableLines();
    lines += settings.linesAfter;

    QString error;
    if (!writeCsvFile(path, lines, settings.byteOrderMark, &error)) {
        Prompts::critical(parent, settings.failureTitle,
                          settings.appendFileError ? settings.failureText + error
                                                   : settings.failureText);
        return CsvExportOutcome::Failed;
    }
    if (writtenPath)
        *writtenPath = path;
    Prompts::information(parent, settings.successTitle, settings.successText);
    return CsvExportOutcome::Written;
}

} // namespace

CsvExportOutcome exportCsv(QWidget *parent, const QTableWidget *table,
                           const CsvExportSettings &settings, QString *writtenPath)
{
    return exportLines(
        parent, !table || table->rowCount() == 0, [table] { return tableCsvLines(table); }, settings,
        writtenPath);
}

CsvExportOutcome exportCsv(QWidget *parent, const QAbstractItemModel *model,
                           const CsvExportSettings &settings, QString *writtenPath)
{
    return exportLines(
        parent, !model || model->rowCount() == 0, [model] { return modelCsvLines(model); }, settings,
        writtenPath);
}
