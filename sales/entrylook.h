#ifndef ENTRYLOOK_H
#define ENTRYLOOK_H

#include "core/pagewidgets.h"

#include <QString>

// The thin scroll bars of the memo and sales-return entry pages: a 9px track
// in trackBackground, a grey handle that darkens under the mouse, no arrows.
PageStyle &addThinScrollBars(PageStyle &style, const QString &trackBackground);

#endif // ENTRYLOOK_H
