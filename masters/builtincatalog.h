#ifndef BUILTINCATALOG_H
#define BUILTINCATALOG_H

#include <QString>
#include <QStringList>

// The categories and brands a business of a given type deals in.
struct BuiltInCatalog
{
    QStringList categories;
    QStringList brands;
};

// Matched on the type trimmed and lower-cased; an unknown type (also "Other")
// gets the general fallback lists. Both lists are never empty.
BuiltInCatalog builtInCatalog(const QString &businessType);

// The units in which goods of a category are counted within a business type.
// Never empty.
QStringList builtInUnits(const QString &businessType, const QString &category);

#endif // BUILTINCATALOG_H
