#ifndef SHEETCELLS_H
#define SHEETCELLS_H

#include <QString>

// Cells of the spreadsheets the program writes (the CSV files and the .xls
// HTML tables). A text someone typed (a name, a document number, a remark)
// is written so the spreadsheet keeps it as text and never runs it as a
// formula; the program's own figures (amounts, quantities, counts) stay
// numbers, and only the writer that made a figure says it is one.

// Whether a spreadsheet would read the text as a formula: it begins with
// "=", "+", "-", "@", a tab or a carriage return (a lone "-" does not).
bool readsAsFormula(const QString &text);

// The text as a spreadsheet text cell holds it: an apostrophe first when it
// reads as a formula, otherwise unchanged.
QString sheetText(const QString &text);

// Marks an .xls table cell (put into its <td> or <th> tag) as one of the
// program's figures, so it stays a number; every other cell is text. Printed
// documents ignore it.
inline const QString kSheetNumber = QStringLiteral(" data-sheet='number'");

// The .xls form of a report's HTML: every table cell not marked kSheetNumber
// carries the text number format (Excel reads the style, LibreOffice the
// sdnum), a marked cell is written as it stands, without its mark, text outside
// the cells that begins a block and reads as a formula gets an apostrophe,
// and NUL characters are dropped.
QString sheetHtml(const QString &html);

#endif // SHEETCELLS_H
