/*
 * Fills the editable combo boxes of the product forms with suggestions and dresses them with a
 * drop-down arrow. Values come from the business catalog, the units kept by category, the products
 * already stored and built-in or caller-given lists, and they pass through one helper that trims
 * them and drops repeats. The sources are read in order of preference, because the first spelling
 * of a value is the one shown. A database that is closed or a statement that fails only shortens
 * the list, and the user can still type a value of their own.
 */
#include "productsuggestions.h"

#include "masters/builtincatalog.h"
#include "masters/businesscatalog.h"
#include "core/schema.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// %1 is a column name put in with arg(), since a column cannot be bound. DISTINCT still tells
// letter case apart, so "Pcs" and "pcs" both come back and addComboItemUnique drops the second.
const auto kProductValues = QLatin1String(
    "SELECT DISTINCT TRIM(%1) AS value FROM product_master "
    "WHERE TRIM(COALESCE(business_type, '')) = TRIM(:business_type) "
    "AND TRIM(COALESCE(%1, '')) <> '' ORDER BY value COLLATE NOCASE");

const auto kCategoryUnits = QLatin1String(
    "SELECT unit_value FROM business_category_units "
    "WHERE TRIM(business_type) = TRIM(:business_type) AND TRIM(category) = TRIM(:category) "
    "AND TRIM(COALESCE(unit_value, '')) <> '' ORDER BY unit_value COLLATE NOCASE");

const auto kCatalogUnits = QLatin1String(
    "SELECT entry_value FROM business_product_catalog "
    "WHERE TRIM(business_type) = TRIM(:business_type) AND entry_type IN ('unit', 'uom') "
    "AND TRIM(COALESCE(entry_value, '')) <> '' ORDER BY entry_value COLLATE NOCASE");

// Runs a prepared statement and offers its first column; a statement that
// does not run offers nothing.
void addQueryValues(SeenTexts &seen, QComboBox *combo, QSqlQuery &q)
{
    if (!q.exec())
        return;
    while (q.next())
        addComboItemUnique(seen, combo, q.value(0).toString());
}

// Works only after setUpEditableCombo: Qt gives a combo its completer when it becomes editable,
// and before that there is none to set. Matching anywhere in the text lets "ice" find "Rice".
void setUpCompleter(QComboBox *combo, int visibleItems)
{
    if (QCompleter *completer = combo->completer()) {
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setMaxVisibleItems(visibleItems);
    }
}

void setUpEditableCombo(QComboBox *combo, int minimumLength)
{
    combo->setEditable(true);
    // Typed text stays in the edit field and is not added to the list when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setDuplicatesEnabled(false);
    combo->setMaxVisibleItems(15);
    combo->setMinimumContentsLength(minimumLength);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->lineEdit()->setClearButtonEnabled(false);
}

} // namespace

// The lower-case key is only for comparing; the trimmed text is what gets added. After "Pcs", a
// later " pcs " is skipped. The set must start empty whenever the combo is cleared, or values
// would be missing from the new list.
void addComboItemUnique(SeenTexts &seen, QComboBox *combo, const QString &text)
{
    const QString value = text.trimmed();
    if (!combo || value.isEmpty())
        return;
    const QString key = value.toLower();
    if (seen.contains(key))
        return;
    seen.insert(key);
    combo->addItem(value);
}

// The wrapper is returned without a parent, so the caller has to place it in a layout or give it
// one. The combo becomes the wrapper's child through the grid and is destroyed with it.
QWidget *wrapWithDropdownArrow(QComboBox *combo)
{
    auto *wrapper = new QWidget;
    wrapper->setObjectName(QStringLiteral("dropdownFieldWrapper"));
    wrapper->setMinimumHeight(38);
    // Grows with the form like the line edits, so long texts show whole.
    wrapper->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    combo->setSizePolicy(QSizePolicy::Expanding, combo->sizePolicy().verticalPolicy());
    auto *grid = new QGridLayout(wrapper);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(combo, 0, 0);

    auto *arrow = new QToolButton(wrapper);
    arrow->setObjectName(QStringLiteral("dropdownArrow"));
    arrow->setText(QStringLiteral("▼"));
    arrow->setCursor(Qt::PointingHandCursor);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRaise(false);
    arrow->setFixedSize(32, 36);
    arrow->setToolTip(QStringLiteral("Open dropdown"));
    QObject::connect(arrow, &QToolButton::clicked, combo, [combo] { combo->showPopup(); });
    // Shares cell 0,0 with the combo, so the arrow lies over its right end; raise() keeps it on
    // top and clickable.
    grid->addWidget(arrow, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    arrow->raise();
    return wrapper;
}

// Clears the combo, its text included, and leaves it with nothing selected. The fallback is used
// only when neither catalog nor products gave a value; it is not mixed in with them.
void fillSuggestionCombo(QComboBox *combo, const QString &businessType, const QString &field,
                         const QStringList &fallback)
{
    if (!combo)
        return;
    combo->clear();
    SeenTexts seen;

    // Catalog entries go in before the products' own texts, so the catalog's spelling wins.
    // Product names have no catalog step.
    if (field == QLatin1String("category") || field == QLatin1String("brand")) {
        const auto type = field == QLatin1String("category") ? CatalogEntryType::Category
                                                             : CatalogEntryType::Brand;
        for (const QString &value : catalogEntries(businessType, type))
            addComboItemUnique(seen, combo, value);
    }

    // The column name goes into the statement text: only these three.
    if (field == QLatin1String("product_name") || field == QLatin1String("brand")
        || field == QLatin1String("category")) {
        const QSqlDatabase db = appDatabase();
        if (db.isValid() && db.isOpen()) {
            QSqlQuery q(db);
            if (q.prepare(QString(kProductValues).arg(field))) {
                q.bindValue(QStringLiteral(":business_type"), businessType);
                addQueryValues(seen, combo, q);
            }
        }
    }

    if (combo->count() == 0) {
        for (const QString &value : fallback)
            addComboItemUnique(seen, combo, value);
    }

    setUpEditableCombo(combo, 12);
    if (field == QLatin1String("product_name"))
        combo->lineEdit()->setPlaceholderText(QStringLiteral("Select or type product name"));
    else if (field == QLatin1String("brand"))
        combo->lineEdit()->setPlaceholderText(QStringLiteral("Select or type company / brand"));
    else
        combo->lineEdit()->setPlaceholderText(QStringLiteral("Select or type product category"));
    setUpCompleter(combo, 12);

    // Qt selects the first item added to an empty combo; without this the form would open with a
    // value nobody chose.
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

void reloadUnitSuggestions(QComboBox *unit, const QString &businessType, const QString &category,
                           const QString &unitToKeep)
{
    if (!unit)
        return;
    // Must be read before clear(), which wipes the current text. A unit passed in wins over the
    // one in the field.
    const QString keep = unitToKeep.trimmed().isEmpty() ? unit->currentText().trimmed()
                                                        : unitToKeep.trimmed();
    const QString cat = category.trimmed();
    const QString type = businessType.trimmed();

    // Keeps the combo's own signals quiet until the function returns, so slots connected to it do
    // not run on the half-built list, nor on the final selection.
    const QSignalBlocker blocker(unit);
    unit->clear();
    SeenTexts seen;

    const QSqlDatabase db = appDatabase();
    if (db.isValid() && db.isOpen()) {
        // Most specific first: units of this category, then of the business, then those its
        // products use. The built-in units follow in every case, unlike the fallback in
        // fillSuggestionCombo.
        QSqlQuery stored(db);
        if (stored.prepare(kCategoryUnits)) {
            stored.bindValue(QStringLiteral(":business_type"), type);
            stored.bindValue(QStringLiteral(":category"), cat);
            addQueryValues(seen, unit, stored);
        }
        QSqlQuery catalog(db);
        if (catalog.prepare(kCatalogUnits)) {
            catalog.bindValue(QStringLiteral(":business_type"), type);
            addQueryValues(seen, unit, catalog);
        }
        QSqlQuery used(db);
        if (used.prepare(QString(kProductValues).arg(QStringLiteral("uom")))) {
            used.bindValue(QStringLiteral(":business_type"), type);
            addQueryValues(seen, unit, used);
        }
    }
    for (const QString &value : builtInUnits(type, cat))
        addComboItemUnique(seen, unit, value);

    setUpEditableCombo(unit, 10);
    unit->lineEdit()->setPlaceholderText(cat.isEmpty() ? QStringLiteral("Select or type unit")
                                                       : QStringLiteral("Select unit for ") + cat);
    setUpCompleter(unit, 15);

    if (keep.isEmpty()) {
        unit->setCurrentIndex(-1);
        unit->clearEditText();
        return;
    }
    // The unit as stored or typed, letter case included ("pcs" stays "pcs").
    const int index = unit->findText(keep, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // If the list holds "Pcs" and the kept unit is "pcs", nothing matches and "pcs" is set as free
    // text, so the field's text, not the index, carries the unit.
    if (index >= 0)
        unit->setCurrentIndex(index);
    else
        unit->setEditText(keep);
}
