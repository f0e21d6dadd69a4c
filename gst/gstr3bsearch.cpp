#include "gstr3bsearch.h"

#include "core/placeholderpage.h"

Gstr3bSearch::Gstr3bSearch(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("GSTR-3B Summary"));
}

Gstr3bSearch::~Gstr3bSearch() = default;
