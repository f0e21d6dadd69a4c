#ifndef CSVEXPORT_H
#define CSVEXPORT_H

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QTableWidget;
class QWidget;

// One CSV text cell: always in double quotes, inner double quotes doubled,
// with an apostrophe first when the text would run as a formula (sheetText).
QString csvField(const QString &text);

// One CSV number cell: a figure the program wrote (an amount, a quantity, a
// count, as shown), in double quotes and otherwise unchanged, so a
// spreadsheet reads "-250.00" as a number.
QString csvNumberField(const QString &figure);

// Cells joined by commas (no line end): those of numberColumns through
// csvNumberField, the others through csvField.
QString csvRow(const QStringList &cells, const QList<int> &numberColumns = {});

// The table as shown: the header line, then one line per row (cells and
// headers without an item count as empty text); the cells of numberColumns
// are numbers.
QStringList tableCsvLines(const QTableWidget *table, const QList<int> &numberColumns = {});

// The same for a view's model: horizontal header texts, then the display
// text of every cell, row by row.
QStringList modelCsvLines(const QAbstractItemModel *model, const QList<int> &numberColumns = {});

// Writes the lines (each ended by a line feed, in text mode) as UTF-8 after
// the byte-order mark to a temporary file beside the target and then puts it
// in place, so the target is either the whole new file or untouched. Every
// CSV of the program starts so: without the mark a spreadsheet on Windows
// reads the file in the system's code page and shows the rupee sign as three
// letters. True only when every byte was written and the file is in place;
// otherwise errorText gets the reason.
bool writeCsvFile(const QString &path, const QStringList &lines, QString *errorText = nullptr);

// How one report page exports its table.
struct CsvExportSettings
{
    // Warning when the table has no rows; an empty title exports empty tables too.
    QString emptyTitle = QStringLiteral("Empty Report");
    QString emptyText;
    // Save dialog.
    QString caption;
    QString proposedName;
    QString filter = QStringLiteral("CSV Files (*.csv)");
    bool appendExtension = false; // add ".csv" when the chosen name lacks it
    // File content around the table lines.
    QList<int> numberColumns; // the table's columns of amounts or quantities

    QStringList linesBefore;
    QStringList linesAfter;
    // Messages.
    QString failureTitle = QStringLiteral("Export Error");
    QString failureText;
    bool appendFileError = false; // failureText followed by the file's error text
    QString successTitle = QStringLiteral("Export Complete");
    QString successText;
};

enum class CsvExportOutcome { EmptyTable, Cancelled, Failed, Written };

// The export flow of a report table: empty check, save dialog, whole-file
// write, and the closing message, all through Prompts.
CsvExportOutcome exportCsv(QWidget *parent, const QTableWidget *table,
                           const CsvExportSettings &settings, QString *writtenPath = nullptr);
// The same flow for a register shown through a model.
CsvExportOutcome exportCsv(QWidget *parent, const QAbstractItemModel *model,
                           const CsvExportSettings &settings, QString *writtenPath = nullptr);

#endif // CSVEXPORT_H
