#ifndef STATEMENTLOOK_H
#define STATEMENTLOOK_H

#include "core/pagewidgets.h"

#include <QString>
#include <QStringList>

// The looks the financial statement pages share: the page's ground, white
// cards, the title, muted texts and the report badge, in that order; each
// page then adds its own rules.
PageStyle statementPageStyle(const QString &pageName, const QStringList &cardNames,
                             const QStringList &mutedLabelNames);

// The statements' blue action buttons, darker under the mouse. They set no
// border, so each keeps the style's own frame.
PageStyle &addStatementButtons(PageStyle &style, const QStringList &buttonNames);

#endif // STATEMENTLOOK_H
