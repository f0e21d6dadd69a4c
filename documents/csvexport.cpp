/*
 * Turns a table widget or an item model into quoted CSV lines and saves them as UTF-8 text. Both
 * exportCsv overloads wrap their table in a callback and share exportLines, which checks for an
 * empty table, asks for a path, builds the lines, writes the file and reports the result. Cell
 * texts pass through sheetText before quoting, while columns listed as numbers skip it.
 */
#include "csvexport.h"

#include "core/filewriter.h"
#include "core/prompts.h"
#include "core/tabletexts.h"
#include "documents/sheetcells.h"

#include <QAbstractItemModel>
#include <QTableWidget>

#include <functional>

namespace {

// Doubles inner quotes, the CSV way to keep them inside a quoted field: 5" pipe becomes "5""
// pipe".
QString quotedField(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QString csvField(const QString &text)
{
    return quotedField(sheetText(text));
}

QString csvNumberField(const QString &figure)
{
    return quotedField(figure);
}

// numberColumns holds zero-based positions within cells; commas inside a cell do no harm because
// each field is quoted.
QString csvRow(const QStringList &cells, const QList<int> &numberColumns)
{
    QStringList quoted;
    quoted.reserve(cells.size());
    for (int c = 0; c < cells.size(); ++c)
        quoted << (numberColumns.contains(c) ? csvNumberField(cells.at(c)) : csvField(cells.at(c)));
    return quoted.join(QLatin1Char(','));
}

QStringList tableCsvLines(const QTableWidget *table, const QList<int> &numberColumns)
{
    QStringList lines;
    if (!table)
        return lines;
    const QList<QStringList> rows = tableRowTexts(table);
    lines.reserve(rows.size() + 1);
    // No number columns are passed here, so captions above figures are still treated as text.
    lines << csvRow(tableHeaderTexts(table));
    for (const QStringList &cells : rows)
        lines << csvRow(cells, numberColumns);
    return lines;
}

QStringList modelCsvLines(const QAbstractItemModel *model, const QList<int> &numberColumns)
{
    QStringList lines;
    if (!model)
        return lines;
    const int columns = model->columnCount();
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << csvRow(cells);
    // Takes the rows the model reports now; fetchMore is not called, so a list that loads as it
    // scrolls gives only the rows read so far.
    const int rows = model->rowCount();
    lines.reserve(rows + 1);
    for (int r = 0; r < rows; ++r) {
        cells.clear();
        for (int c = 0; c < columns; ++c)
            cells << model->index(r, c).data(Qt::DisplayRole).toString();
        lines << csvRow(cells, numberColumns);
    }
    return lines;
}

bool writeCsvFile(const QString &path, const QStringList &lines, QString *errorText)
{
    // The byte order mark lets spreadsheet programs such as Excel recognise the file as UTF-8 and
    // show non-English names correctly.
    QString text(QChar(0xFEFF));
    for (const QString &line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    // A NUL typed into a name has no place in a spreadsheet's text: some
    // readers end the cell, or the whole file, at it.
    text.remove(QChar(0));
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
    // Checked before the file dialog, so nobody picks a name for nothing. With emptyTitle unset
    // the check is off, and an empty table is still written with its header line.
    if (!settings.emptyTitle.isEmpty() && empty) {
        Prompts::warning(parent, settings.emptyTitle, settings.emptyText);
        return CsvExportOutcome::EmptyTable;
    }

    QString path = Prompts::getSaveFileName(parent, settings.caption, settings.proposedName,
                                            settings.filter);
    if (path.isEmpty())
        return CsvExportOutcome::Cancelled;
    // The comparison ignores case: "Sales.CSV" stays as it is, while "Sales" becomes "Sales.csv".
    if (settings.appendExtension && !path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");

    QStringList lines = settings.linesBefore;
    // The table is read only now, so a cancelled dialog costs no formatting of rows.
    lines += tableLines();
    lines += settings.linesAfter;

    QString error;
    if (!writeCsvFile(path, lines, &error)) {
        Prompts::critical(parent, settings.failureTitle,
                          settings.appendFileError ? settings.failureText + error
                                                   : settings.failureText);
        return CsvExportOutcome::Failed;
    }
    // Set only after a successful write; on the other outcomes the caller's string is left
    // untouched.
    if (writtenPath)
        *writtenPath = path;
    Prompts::information(parent, settings.successTitle, settings.successText);
    return CsvExportOutcome::Written;
}

} // namespace

CsvExportOutcome exportCsv(QWidget *parent, const QTableWidget *table,
                           const CsvExportSettings &settings, QString *writtenPath)
{
    // A null table counts as empty. Capturing settings by reference works because exportLines runs
    // the callback before it returns.
    return exportLines(
        parent, !table || table->rowCount() == 0,
        [table, &settings] { return tableCsvLines(table, settings.numberColumns); }, settings,
        writtenPath);
}

CsvExportOutcome exportCsv(QWidget *parent, const QAbstractItemModel *model,
                           const CsvExportSettings &settings, QString *writtenPath)
{
    return exportLines(
        parent, !model || model->rowCount() == 0,
        [model, &settings] { return modelCsvLines(model, settings.numberColumns); }, settings,
        writtenPath);
}
