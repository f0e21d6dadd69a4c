#ifndef PRODUCTSUGGESTIONS_H
#define PRODUCTSUGGESTIONS_H

#include <QSet>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// The texts one combo box already offers, lower-cased, so that a text is
// offered once whatever its letter case.
using SeenTexts = QSet<QString>;

// Appends the trimmed text unless it is empty or already offered.
void addComboItemUnique(SeenTexts &seen, QComboBox *combo, const QString &text);

// Holds the combo beside an arrow button that opens its list, for the
// product dialogs; the caller puts the returned wrapper into its layout.
QWidget *wrapWithDropdownArrow(QComboBox *combo);

// Fills a GST product field ("product_name", "brand" or "category") with the
// catalog entries of the business type and then the values its products
// use, each once; the fallback texts when both give nothing. Leaves the
// field editable and empty, with a completer that matches anywhere.
void fillSuggestionCombo(QComboBox *combo, const QString &businessType, const QString &field,
                         const QStringList &fallback = {});

// Rebuilds the unit list of the GST product dialog for a category: units
// stored for the category, unit entries of the catalog, units the business's
// products use, then the built-in units. Keeps unitToKeep (or, when empty,
// what the field shows) as the field's text. Emits no change signal.
void reloadUnitSuggestions(QComboBox *unit, const QString &businessType, const QString &category,
                           const QString &unitToKeep = QString());

#endif // PRODUCTSUGGESTIONS_H
