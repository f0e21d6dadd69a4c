#ifndef SHEETCELLS_H
#define SHEETCELLS_H

#include <QString>

// Cells of the spreadsheets the program writes (the CSV files and the .xls
// HTML tables). A text someone typed (a name, a document number, a remark)
// is written so the spreadsheet keeps it as text and never runs it as a
// formula; the program's own figures (amounts, quantities, counts) stay
// numbers, and only the writer that made a figure says it is one.

// The text without NUL and the other control characters, which have no
// place in a spreadsheet's cell; a tab, a line feed and a carriage return
// stay.
QString withoutControls(const QString &text);

// Whether a spreadsheet would read the text as a formula: its first
// character after any blanks (any Unicode blank, line feed, tab), control
// and format characters is "=", "+", "-" or "@" (a lone "-" is not), or it
// begins with a tab or a carriage return.
bool readsAsFormula(const QString &text);

// The text as a spreadsheet text cell holds it: without its control
// characters, and then an apostrophe first when it reads as a formula.
QString sheetText(const QString &text);

// Marks an .xls table cell (put into its <td> or <th> tag) as one of the
// program's figures, so it stays a number; every other cell is text. Printed
// documents ignore it.
inline const QString kSheetNumber = QStringLiteral(" data-sheet='number'");

// The .xls form of a report's HTML: every table cell not marked kSheetNumber
// carries the text number format (Excel reads the style, LibreOffice the
// sdnum), a marked cell is written as it stands, without its mark, text outside
// the cells that begins a block and reads as a formula gets an apostrophe
// before its first character after blanks (written or as character
// references), and NUL and the other control characters are dropped first.
QString sheetHtml(const QString &html);

#endif // SHEETCELLS_H
