/*
 * Supplies the starting categories, brands and units for a kind of business from tables compiled
 * into the program. Both lookups work alike: normalise the caller's text, walk an ordered table,
 * return the first match and otherwise a general list. builtInCatalog compares the whole business
 * type with the keys of each group, while builtInUnits also searches the category for fragments of
 * words, so the order of its rules decides the outcome. The tables are built when first asked for
 * and stay unchanged afterwards.
 */
#include "builtincatalog.h"

namespace {

// One row of the catalogue table: business types and the lists they share. Several types may use
// one row, as "trading" and "retailer" do.
struct CatalogGroup
{
    // Whole business types, trimmed and in lower case, because builtInCatalog normalises its input
    // that way and then compares exactly; a key with a capital letter would not be found.
    QStringList keys;
    QStringList categories;
    QStringList brands;
};

// The function-local static is built once, at the first call, and lives until the program ends, so
// the returned reference stays valid while callers iterate over it.
const QList<CatalogGroup> &catalogGroups()
{
    // Keep a key in a single row, since the search stops at the first row holding it. Categories
    // are more than display text: builtInUnits looks for word fragments in them, so renaming one
    // can change its units. "Soil Conditioner" under "fertilizer & agro" fits no rule and gets the
    // default units; "Soil Fertilizer" would get the agro units through "fertil".
    static const QList<CatalogGroup> groups = {
        {{"fertilizer & agro"},
         {"Fertilizer", "Bio Fertilizer", "Nano Fertilizer", "Seeds", "Insecticide / Pesticide",
          "Fungicide", "Herbicide / Weedicide", "Bio Products", "Micro Nutrient",
          "Plant Growth Promoter", "Water Soluble Fertilizer", "Soil Conditioner",
          "Agricultural Equipment", "Other Agro Input"},
         {"IFFCO", "Coromandel International", "Chambal Fertilisers", "National Fertilizers",
          "RCF", "Deepak Fertilisers", "Zuari Agro Chemicals", "GSFC", "Rallis India", "UPL",
          "Dhanuka Agritech", "PI Industries", "Bayer CropScience", "Syngenta", "Other"}},
        {{"grocery / retail"},
         {"Grocery", "Food & Beverages", "Dairy", "Snacks", "Biscuit", "Personal Care",
          "Home Care", "Cleaning Products", "Beverages", "Packaged Food", "Other"},
         {"HUL", "ITC", "Nestle", "Britannia", "Parle", "Dabur", "Amul", "Tata Consumer",
          "Marico", "Patanjali", "Godrej Consumer", "Other"}},
        {{"hardware & electrical"},
         {"Electrical", "Hardware", "Plumbing", "Tools", "Paint", "Pipes & Fittings",
          "Switches & Sockets", "Lighting", "Fasteners", "Safety Items", "Other"},
         {"Havells", "Polycab", "Anchor", "Finolex", "Legrand", "Philips", "Crompton",
          "Asian Paints", "Supreme", "Astral", "Other"}},
        {{"pharmacy / medical"},
         {"Medicine", "OTC", "Surgical", "Medical Devices", "Personal Care", "Baby Care",
          "Health Supplements", "Other"},
         {"Sun Pharma", "Cipla", "Dr. Reddy's", "Lupin", "Mankind", "Zydus", "Alkem", "Abbott",
          "Other"}},
        {{"electronics"},
         {"Mobile", "Computer", "Laptop", "Television", "Home Appliances", "Accessories", "Audio",
          "Networking", "Cables & Chargers", "Other"},
         {"Samsung", "LG", "Sony", "Panasonic", "Philips", "Whirlpool", "Bajaj", "boAt",
          "Xiaomi", "Realme", "Other"}},
        {{"mobile & computer"},
         {"Mobile", "Laptop", "Desktop", "Computer Parts", "Printer", "Monitor",
          "Keyboard & Mouse", "Networking", "Cables & Chargers", "Storage", "Software",
          "Accessories", "Other"},
         {"Dell", "HP", "Lenovo", "Asus", "Acer", "Apple", "Samsung", "Xiaomi", "Vivo", "Oppo",
          "Logitech", "TP-Link", "SanDisk", "Other"}},
        {{"garments / fashion"},
         {"Mens Wear", "Womens Wear", "Kids Wear", "Ethnic Wear", "Formal Wear", "Casual Wear",
          "Footwear", "Accessories", "Other"},
         {"Peter England", "Louis Philippe", "Van Heusen", "Allen Solly", "Raymond", "Levi's",
          "Biba", "W", "Other"}},
        {{"footwear"},
         {"Mens Footwear", "Womens Footwear", "Kids Footwear", "Sports Shoes", "Sandals",
          "Slippers", "School Shoes", "Safety Shoes", "Accessories", "Other"},
         {"Bata", "Sparx", "Campus", "Relaxo", "Liberty", "Paragon", "Red Chief", "Woodland",
          "Other"}},
        {{"furniture & home"},
         {"Furniture", "Chair", "Table", "Bed", "Sofa", "Mattress", "Office Furniture",
          "Home Decor", "Other"},
         {"Godrej", "Nilkamal", "Durian", "Sleepwell", "Kurl-on", "Featherlite", "Local Brand",
          "Other"}},
        {{"automobile / auto parts"},
         {"Engine Parts", "Electrical Parts", "Brake Parts", "Clutch Parts", "Lubricants",
          "Tyres", "Batteries", "Accessories", "Filters", "Other"},
         {"Bosch", "Exide", "Amaron", "MRF", "Apollo Tyres", "CEAT", "Castrol", "Servo",
          "Minda", "Other"}},
        {{"stationery / books"},
         {"Books", "Notebooks", "Writing Instruments", "Office Supplies", "School Supplies",
          "Art & Craft", "Files & Folders", "Printing Supplies", "Other"},
         {"Classmate", "Navneet", "Camlin", "Reynolds", "Cello", "Faber-Castell", "JK Paper",
          "Other"}},
        {{"restaurant / food"},
         {"Food Ingredients", "Beverages", "Snacks", "Dairy", "Bakery", "Packaging",
          "Kitchen Supplies", "Other"},
         {"Amul", "Nestle", "ITC", "Mother Dairy", "Tata Consumer", "MDH", "Everest", "Other"}},
        {{"bakery / confectionery"},
         {"Bread", "Cake", "Biscuits", "Pastry", "Sweets", "Chocolate", "Ingredients",
          "Packaging", "Other"},
         {"Britannia", "Parle", "ITC", "Cadbury", "Amul", "Local Brand", "Other"}},
        {{"beauty / cosmetics"},
         {"Cosmetics", "Skin Care", "Hair Care", "Makeup", "Perfume", "Personal Care",
          "Salon Products", "Other"},
         {"Lakme", "Loreal", "Maybelline", "Nivea", "Himalaya", "Lotus Herbals", "Biotique",
          "Other"}},
        {{"construction / building"},
         {"Cement", "Steel", "Sand", "Aggregate", "Bricks", "Tiles", "Pipes", "Paint",
          "Hardware", "Other"},
         {"Ultratech", "ACC", "Ambuja", "Shree Cement", "Tata Steel", "JSW Steel", "Kajaria",
          "Asian Paints", "Other"}},
        {{"agriculture / seeds"},
         {"Seeds", "Fertilizer", "Pesticide", "Fungicide", "Herbicide", "Farm Equipment",
          "Drip Irrigation", "Other"},
         {"Syngenta", "Bayer", "UPL", "Mahyco", "Nuziveedu Seeds", "Rasi Seeds",
          "Jain Irrigation", "Other"}},
        {{"software reseller", "software manufacturer", "it / software services"},
         {"Software", "License", "Subscription", "Antivirus", "Cloud Service", "IT Hardware",
          "Accessories", "IT Service", "Other"},
         {"Microsoft", "Adobe", "Kaspersky", "Quick Heal", "Tally Solutions", "Autodesk",
          "Quenmark Technology", "Other"}},
        {{"service provider"},
         {"Service", "Repair", "Maintenance", "Installation", "Consulting", "Labour",
          "Annual Service", "Other"},
         {"Local Service", "Authorized Service", "Other"}},
        {{"trading", "retailer", "wholesaler", "distributor"},
         {"General", "Consumer Goods", "Industrial Goods", "Electrical", "Hardware", "Food",
          "Beverage", "Office Supplies", "Other"},
         {"Generic", "Local Brand", "National Brand", "Other"}},
        {{"product manufacturer", "manufacturing"},
         {"Finished Goods", "Raw Material", "Consumable", "Component", "Packing Material",
          "Spare Parts", "Other"},
         {"Own Brand", "OEM", "Generic", "Other"}},
    };
    return groups;
}

const CatalogGroup &fallbackGroup()
{
    // The keys stay empty because this group is not searched: builtInCatalog takes it once the
    // keyed groups have all failed.
    static const CatalogGroup fallback = {
        {},
        {"General", "Product", "Service", "Consumable", "Accessories", "Other"},
        {"Generic", "Local Brand", "Other"}};
    return fallback;
}

// One row of the units table. It applies when either the business type or a fragment of the
// category fits; the two are alternatives, not joint conditions.
struct UnitRule
{
    // An empty list means the rule can be reached through its keywords alone.
    QStringList businessTypes;
    // Lower-case fragments looked for anywhere in the category, so "fertil" covers "Fertilizer"
    // and "Bio Fertilizer". Don't add an empty one: every string contains it, and the rule would
    // take whatever reaches it.
    QStringList keywords;
    QStringList units;
};

const QList<UnitRule> &unitRules()
{
    // Order is part of the data, as the first rule that fits wins. A keyword in an early rule
    // beats the business type of a later one: "Accessories" under "automobile / auto parts" hits
    // "accessor" in the electronics rule and gets Meter and Roll among its units, while "Tyres"
    // passes on to the automobile rule with Ltrs and Kgs. Moving a rule or adding a short keyword
    // can therefore change the units of unrelated businesses.
    static const QList<UnitRule> rules = {
        {{},
         {"fertil", "pesticide", "insecticide", "fungicide", "herbicide", "seed", "agro"},
         {"Bag", "Pkd", "Bottle", "Quintal", "Kgs", "Ltrs", "Box", "Pcs", "Nos", "Ton", "Packet",
          "Sack", "Drum", "Can"}},
        {{"pharmacy / medical"},
         {"medicine", "medical", "surgical", "otc"},
         {"Strip", "Box", "Bottle", "Tube", "Vial", "Ampoule", "Pcs", "Pack", "Nos"}},
        {{"grocery / retail", "restaurant / food", "bakery / confectionery"},
         {"grocery", "food", "beverage", "dairy", "bakery", "snack"},
         {"Pcs", "Packet", "Box", "Bottle", "Jar", "Tin", "Kgs", "Ltrs", "Pack", "Dozen", "Nos"}},
        {{"garments / fashion", "footwear"},
         {"wear", "footwear", "shoe", "sandal", "slipper"},
         {"Pcs", "Pair", "Box", "Set", "Dozen", "Nos"}},
        {{"electronics", "mobile & computer"},
         {"mobile", "computer", "laptop", "printer", "monitor", "network", "cable", "accessor"},
         {"Pcs", "Box", "Set", "Pair", "Nos", "Meter", "Roll"}},
        {{"automobile / auto parts"},
         {"engine", "brake", "clutch", "tyre", "battery", "filter", "lubricant"},
         {"Pcs", "Set", "Pair", "Box", "Ltrs", "Kgs", "Nos"}},
        {{"hardware & electrical", "construction / building"},
         {"electrical", "hardware", "plumbing", "paint", "cement", "steel", "pipe", "tile"},
         {"Pcs", "Box", "Packet", "Bag", "Kgs", "Ltrs", "Mtrs", "Meter", "Roll", "Nos", "Ton",
          "Quintal"}},
        {{"furniture & home"},
         {"furniture", "chair", "table", "bed", "sofa", "mattress"},
         {"Pcs", "Set", "Pair", "Box", "Nos"}},
        {{"stationery / books"},
         {"book", "notebook", "stationery", "printing"},
         {"Pcs", "Box", "Packet", "Pack", "Dozen", "Ream", "Nos"}},
        {{"software reseller", "software manufacturer", "it / software services",
          "service provider"},
         {"software", "license", "subscription", "service", "repair", "consulting"},
         {"Pcs", "License", "User", "Seat", "Subscription", "Month", "Year", "Hour", "Day",
          "Job", "Project", "Nos"}},
    };
    return rules;
}

const QStringList &defaultUnits()
{
    static const QStringList units = {"Pcs", "Box", "Packet", "Bag", "Kgs", "Ltrs", "Mtrs",
                                      "Meter", "Set", "Pair", "Bottle", "Drum", "Can",
                                      "Quintal", "Ton", "Nos"};
    return units;
}

// Expects both texts trimmed and lower-cased already, because both comparisons are case-sensitive.
// An empty category contains none of the keywords, so the business type alone decides then.
bool ruleMatches(const UnitRule &rule, const QString &businessType, const QString &category)
{
    // Compares whole list elements, not parts of them. The category plays no role once this fits:
    // even "Other" under "footwear" gets the units with Pair and Dozen this way.
    if (rule.businessTypes.contains(businessType))
        return true;
    for (const QString &keyword : rule.keywords) {
        if (category.contains(keyword))
            return true;
    }
    return false;
}

} // namespace

BuiltInCatalog builtInCatalog(const QString &businessType)
{
    // " Trading " becomes "trading" and is found. Spaces inside the text are left alone, so
    // "grocery/retail" misses the key "grocery / retail" and ends at the fallback.
    const QString key = businessType.trimmed().toLower();
    for (const CatalogGroup &group : catalogGroups()) {
        if (group.keys.contains(key))
            return {group.categories, group.brands};
    }
    // A blank type ends here like an unknown one, as no group holds an empty key.
    return {fallbackGroup().categories, fallbackGroup().brands};
}

// The category can outweigh the business type: "IT Hardware" under "software reseller" is taken by
// the "hardware" keyword before the software rule is tried, so its units include Bag and Mtrs but
// not License or Seat.
QStringList builtInUnits(const QString &businessType, const QString &category)
{
    const QString bt = businessType.trimmed().toLower();
    const QString cat = category.trimmed().toLower();
    // The lists of several fitting rules are not merged; the first one is returned as it stands.
    for (const UnitRule &rule : unitRules()) {
        if (ruleMatches(rule, bt, cat))
            return rule.units;
    }
    // "Agricultural Equipment" under "fertilizer & agro" arrives here, since "agro" is not part of
    // "agricultural" and no other fragment fits.
    return defaultUnits();
}
