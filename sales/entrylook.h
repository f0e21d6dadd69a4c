#ifndef ENTRYLOOK_H
#define ENTRYLOOK_H

#include "core/pagewidgets.h"

#include <QString>

class QFormLayout;
class QScrollArea;

// The thin scroll bars of the memo and sales-return entry pages: a 9px track
// in trackBackground, a grey handle that darkens under the mouse, no arrows.
PageStyle &addThinScrollBars(PageStyle &style, const QString &trackBackground);

// The width the fields of `form` are given when `window` is at its
// minimum width: the form lies in the widget of `scroll`, which spans the
// window's layout, and grows its fields to the column; 0 when the form
// lays out otherwise. Polishes the window, as its first show would.
int formFieldLeastWidth(QWidget *window, const QScrollArea *scroll, const QFormLayout *form);

#endif // ENTRYLOOK_H
