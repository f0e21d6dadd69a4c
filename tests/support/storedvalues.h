#ifndef STOREDVALUES_H
#define STOREDVALUES_H

// Amounts as another program may leave them in a book, as a test's table of
// cases: the columns "stored" (QVariant, the value as written to the row)
// and "paise" (qint64, what the one rule reads it as). A REAL off whole
// paise, the text forms, the infinities, NaN (stored as NULL), bytes, a
// text that is no number and a magnitude beyond any book.
void addStoredValueRows();

#endif // STOREDVALUES_H
