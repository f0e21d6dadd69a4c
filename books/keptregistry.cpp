#include "keptregistry.h"

QList<KeptFigure> keptRegistry()
{
    return {};
}

QStringList formerKeptParts()
{
    QStringList names{
        // Each supplier's yearly sums of bills: the log sums the year's bills.
        QStringLiteral("supplier_year_sums"),
        QStringLiteral("idx_supplier_year_sums_order"),
        QStringLiteral("supplier_year_sums_bill_added"),
        QStringLiteral("supplier_year_sums_bill_changed"),
        QStringLiteral("supplier_year_sums_bill_removed"),
        // The stock statement's count and total by class: it adds the products.
        QStringLiteral("stock_status_totals"),
        QStringLiteral("stock_status_totals_product_added"),
        QStringLiteral("stock_status_totals_product_changed"),
        QStringLiteral("stock_status_totals_product_removed"),
        // The attendance history's days: it groups the date and status index.
        QStringLiteral("staff_attendance_days"),
        QStringLiteral("staff_attendance_days_added"),
        QStringLiteral("staff_attendance_days_changed"),
        QStringLiteral("staff_attendance_days_removed"),
    };
    return names;
}
