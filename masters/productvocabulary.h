#ifndef PRODUCTVOCABULARY_H
#define PRODUCTVOCABULARY_H

#include <QString>
#include <QStringList>

// Categories and brands offered to non-GST products, picked by words found in
// the business type's name ("Retailer" goes with grocery, "Mobile & Computer"
// with software and IT). Never empty.
QStringList builtInNonGstCategories(const QString &businessType);
QStringList builtInNonGstBrands(const QString &businessType);

#endif // PRODUCTVOCABULARY_H
