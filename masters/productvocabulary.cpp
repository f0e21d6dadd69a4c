/*
 * Chooses the category and brand lists for non-GST products from words in the business type's
 * name. Both public functions go through groupFor, which returns the first group with a matching
 * keyword, or the fallback group when none matches, so a business type gets its categories and
 * brands from the same group. The groups are built once, on first use, and the first of them takes
 * its lists from the built-in fertilizer catalog.
 */
#include "productvocabulary.h"

#include "masters/builtincatalog.h"

#include <QList>
#include <QRegularExpression>

namespace {

// Keywords must be lower-case, since they are looked up in lower-cased text.
struct VocabularyGroup
{
    QStringList keywords;
    QStringList categories;
    QStringList brands;
};

const QString kGenericBrand = QStringLiteral("Generic / Local Brand");
const QString kOther = QStringLiteral("Other");

// The agro group shares the fertilizer catalog's categories and firms.
VocabularyGroup agroGroup()
{
    const BuiltInCatalog fertilizer = builtInCatalog(QStringLiteral("Fertilizer & Agro"));
    QStringList firms = fertilizer.brands;
    // "Other" is taken out here so that it can be put back once, as the last entry after the
    // generic brand.
    firms.removeAll(kOther);
    // With the two entries added below, the list holds at most 16; a shorter catalog list is taken
    // whole.
    firms = firms.mid(0, 14);
    // last() must not be called on an empty list.
    if (!firms.isEmpty())
        firms.last() = firms.last().toUpper();
    firms << kGenericBrand << kOther;
    return {{"fertil", "agro", "agriculture", "krishi"}, fertilizer.categories, firms};
}

const QList<VocabularyGroup> &groups()
{
    // Order decides when several groups match: "Computer Hardware" gets the hardware lists because
    // that group stands before the software one, and "Food Retail" gets grocery, not restaurant.
    static const QList<VocabularyGroup> all = {
        agroGroup(),
        {{"grocery", "retail", "fmcg"},
         {"Grocery", "Food & Beverages", "Dairy", "Packaged Food", "Personal Care", "Home Care",
          "Household", "Beverages", "Snacks", "Other"},
         {"Hindustan Unilever", "ITC", "Nestle", "Britannia", "Parle", "Dabur", "Amul", "Tata Consumer",
          "Marico", kGenericBrand, kOther}},
        {{"hardware", "electrical"},
         {"Hardware", "Electrical", "Plumbing", "Tools", "Paint", "Building Material", "Fasteners",
          "Safety Equipment", "Other"},
         {"Asian Paints", "Havells", "Polycab", "Finolex", "Anchor", "Crompton", "Supreme", "Astral",
          kGenericBrand, kOther}},
        {{"pharmacy", "medical"},
         {"Medicine", "OTC", "Surgical", "Medical Device", "Healthcare", "Personal Care", "Other"},
         {"Sun Pharma", "Cipla", "Dr. Reddy's", "Lupin", "Mankind", "Zydus", kGenericBrand, kOther}},
        {{"electronic"},
         {"Mobile & Accessories", "Computer & IT", "Home Appliances", "Consumer Electronics",
          "Cables & Chargers", "Other"},
         {"Samsung", "LG", "Sony", "Xiaomi", "Apple", "Philips", "Panasonic", "boAt", kGenericBrand,
          kOther}},
        {{"garment", "fashion", "cloth"},
         {"Mens Wear", "Womens Wear", "Kids Wear", "Ethnic Wear", "Footwear", "Accessories", "Other"},
         {"Raymond", "Peter England", "Allen Solly", "Van Heusen", "Levi's", kGenericBrand, kOther}},
        {{"automobile", "auto"},
         {"Auto Parts", "Engine Parts", "Electrical Parts", "Lubricants", "Tyres", "Accessories",
          "Tools", "Other"},
         {"Bosch", "Minda", "Exide", "Amaron", "Castrol", "MRF", "Apollo Tyres", "Lumax",
          kGenericBrand, kOther}},
        {{"stationery", "book"},
         {"Stationery", "Books", "School Supplies", "Office Supplies", "Printing Material", "Other"},
         {"Classmate", "Camlin", "DOMS", "Navneet", "Reynolds", kGenericBrand, kOther}},
        {{"restaurant", "food"},
         {"Food", "Beverages", "Snacks", "Raw Material", "Packaged Food", "Other"},
         {kGenericBrand, kOther}},
        {{"software", "it", "computer"},
         {"Software", "Computer Hardware", "IT Accessories", "Services", "Subscriptions", "Other"},
         {"Microsoft", "Adobe", "Tally", "Quick Heal", "Kaspersky", "Oracle", "Zoho", kGenericBrand,
          kOther}},
    };
    return all;
}

// Also serves an empty business type, in which no keyword can be found. Its own keyword list is
// empty because groupFor does not search it.
const VocabularyGroup &fallbackGroup()
{
    static const VocabularyGroup fallback = {
        {},
        {"General", "Product", "Service", "Consumable", "Accessories", "Other"},
        {"Generic", "Local Brand", "Other"}};
    return fallback;
}

// "it" counts only as a word of its own, so "Furniture" does not match it.
bool containsKeyword(const QString &text, const QString &keyword)
{
    // Other keywords may match inside a word, which is how "Retailer" is found by "retail".
    if (keyword != QLatin1String("it"))
        return text.contains(keyword);
    // The neighbours are tested against a-z alone, so the text must already be lower-cased, as
    // groupFor does. "it services" and "it-services" match.
    static const QRegularExpression word(QStringLiteral("(?<![a-z])it(?![a-z])"));
    return word.match(text).hasMatch();
}

// The result refers to static storage and stays valid after the call; the public functions hand
// out copies of its lists.
const VocabularyGroup &groupFor(const QString &businessType)
{
    const QString text = businessType.trimmed().toLower();
    for (const VocabularyGroup &group : groups()) {
        for (const QString &keyword : group.keywords) {
            if (containsKeyword(text, keyword))
                return group;
        }
    }
    return fallbackGroup();
}

} // namespace

QStringList builtInNonGstCategories(const QString &businessType)
{
    return groupFor(businessType).categories;
}

QStringList builtInNonGstBrands(const QString &businessType)
{
    return groupFor(businessType).brands;
}
