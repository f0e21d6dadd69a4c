#ifndef HTMLESCAPE_H
#define HTMLESCAPE_H

#include <QString>

// Text put into report or invoice HTML: ampersand, angle brackets and the
// double quote become character references; the apostrophe stays; NUL
// characters are dropped.
QString htmlEscape(const QString &text);

// The same, with the apostrophe as "&#39;" too, for documents whose
// attributes are quoted with apostrophes.
QString htmlEscapeWithApostrophe(const QString &text);

#endif // HTMLESCAPE_H
