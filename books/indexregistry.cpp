#include "indexregistry.h"

#include "pageindexes.h"

QList<BookIndex> indexRegistry()
{
    return coreIndexes() + pageIndexes();
}

QStringList formerDerivedParts()
{
    QStringList names{
        // Indexes whose columns begin a wider one made beside them: the wider
        // one serves their lookups.
        QStringLiteral("idx_sales_ledgers_customer_id"),
        QStringLiteral("idx_payment_records_party_id"),
        QStringLiteral("idx_invoice_items_history_invoice_no"),
        QStringLiteral("idx_purchase_ledgers_supplier_id"),
        QStringLiteral("idx_payment_records_customer_id"),
        QStringLiteral("idx_product_master_name"),
        // A supplier's payments in date order: the index of payments by
        // party, type and date gives them so.
        QStringLiteral("idx_payment_records_supplier_date"),
        // Counts, cards and search words: the pages read them from the rows.
        QStringLiteral("sales_ledger_count"),
        QStringLiteral("customer_receipt_count"),
        QStringLiteral("customer_list_stamp"),
        QStringLiteral("party_list_cards"),
        QStringLiteral("product_card_counts"),
        QStringLiteral("product_card_replaced"),
        QStringLiteral("picker_counts"),
        QStringLiteral("sale_list_counts"),
        QStringLiteral("product_master_search_words"),
        QStringLiteral("product_master_search_words_replaced"),
        QStringLiteral("product_master_nongst_search_words"),
        QStringLiteral("product_master_nongst_search_words_replaced"),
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
        // The party ledger's kept months, mark of edits and customers of
        // repeated sale numbers: the ledger sums and tests its rows.
        QStringLiteral("party_ledger_months"),
        QStringLiteral("party_ledger_edits"),
        QStringLiteral("sales_number_twins"),
        QStringLiteral("sales_number_twins_added"),
        QStringLiteral("sales_number_twins_changed"),
        // The communication centre's search texts: a search tests the
        // customers' own values in the directory's order.
        QStringLiteral("customer_directory_words"),
        QStringLiteral("idx_customer_directory_words"),
        QStringLiteral("customer_directory_words_added"),
        QStringLiteral("customer_directory_words_changed"),
        QStringLiteral("customer_directory_words_removed"),
        // Each sale's summary of its lines: the communication centre joins
        // a customer's sales to their lines.
        QStringLiteral("customer_sale_history"),
        QStringLiteral("idx_customer_sale_history"),
        QStringLiteral("idx_customer_sale_history_number"),
        // The sale numbers carried twice: the customer report tests its
        // customer's own sales.
        QStringLiteral("sales_number_repeats"),
        QStringLiteral("sales_number_repeats_added"),
        QStringLiteral("sales_number_repeats_changed"),
        // Each customer's first and last months of its kept products: the
        // report counts a period's products from the kept products and lines.
        QStringLiteral("customer_product_firsts"),
        QStringLiteral("customer_product_firsts_added"),
        QStringLiteral("customer_product_firsts_removed"),
        QStringLiteral("customer_product_firsts_leaving"),
        QStringLiteral("customer_product_firsts_moved"),
        QStringLiteral("customer_product_firsts_rows"),
        // The lines' head indexes that served triggers summing period heads:
        // the statements group the rows by their date indexes.
        QStringLiteral("idx_business_payments_out_head_category"),
        QStringLiteral("idx_office_expenditures_head_category"),
        // The ledgers' whole-history sums: the readers add a kind's months.
        QStringLiteral("sales_all_totals"),
        QStringLiteral("purchase_all_totals"),
        QStringLiteral("logbook_all_totals"),
        QStringLiteral("expense_all_totals"),
        // The cash flow register's columns read the other way: one index
        // a column serves both ways.
        QStringLiteral("idx_cash_flow_rows_type_down"),
        QStringLiteral("idx_cash_flow_rows_mode_down"),
        QStringLiteral("idx_cash_flow_rows_inflow_down"),
        QStringLiteral("idx_cash_flow_rows_outflow_down"),
        // The product-wise rows' notes from the kept totals: the lines and
        // the products note their names.
        QStringLiteral("product_sales_rows_group_added"),
        QStringLiteral("product_sales_rows_group_changed"),
        QStringLiteral("product_sales_rows_group_removed"),
        // The sales movement rows' notes from the kept totals: the lines
        // note their names; and their view index by movement alone, which
        // the view index by movement and id begins with.
        QStringLiteral("sales_movement_totals_added"),
        QStringLiteral("sales_movement_totals_changed"),
        QStringLiteral("sales_movement_totals_removed"),
        QStringLiteral("idx_sales_movement_rows_view"),
        // The product lists' figures by the bare column, where a text figure
        // sorts as 0: their number keys' indexes serve them.
        QStringLiteral("idx_product_master_list_gst_rate"),
        QStringLiteral("idx_product_master_list_purchase_price"),
        QStringLiteral("idx_product_master_list_sale_price"),
        QStringLiteral("idx_product_master_list_opening_stock"),
        QStringLiteral("idx_product_master_nongst_list_purchase_price"),
        QStringLiteral("idx_product_master_nongst_list_sale_price"),
        QStringLiteral("idx_product_master_nongst_list_opening_stock"),
        // Sums that a wider index beside them serves: all sales' total (by
        // method and total) and one customer's by method (by customer and
        // date).
        QStringLiteral("idx_sales_ledgers_total"),
        QStringLiteral("idx_sales_ledgers_customer_method"),
        // Lookups no statement makes: sales by number (a sale's number is
        // drawn from the count of sales), the products of a business type
        // by the bare column (the lists read it trimmed).
        QStringLiteral("idx_sales_ledgers_invoice_no"),
        QStringLiteral("idx_product_master_business_type"),
        QStringLiteral("idx_product_master_nongst_business_type"),
        // The credit sales of a customer: the index of a customer's sales by
        // date holds them, with the method to tell them.
        QStringLiteral("idx_sales_ledgers_credit_customer_date"),
        // The dues' odd balances: the due order holds every balance's paise.
        QStringLiteral("idx_customers_due_odd"),
        QStringLiteral("idx_suppliers_due_odd"),
        // Lookups no statement makes: notes by their sale's number, Non-GST
        // products by name, a member's advances whatever their status (the
        // open advances' index serves every read by member).
        QStringLiteral("idx_customer_credit_notes_invoice"),
        QStringLiteral("idx_product_master_nongst_name"),
        QStringLiteral("idx_staff_advances_staff_id"),
    };
    // Tables filled from the rows and kept by triggers: the pages read the
    // rows. Their indexes go with them; so do their triggers, named after
    // them or found writing to them.
    const char *const derivedTables[] = {
        "sales_month_totals", "purchase_month_totals", "logbook_month_totals", "expense_month_totals",
        "stock_value_blocks", "sales_flow_totals", "purchase_flow_totals", "logbook_flow_totals",
        "expense_flow_totals", "salary_flow_totals", "logbook_head_totals", "expense_head_totals",
        "cash_flow_rows", "product_sales_totals", "product_sales_rows", "product_sales_rows_stale",
        "product_sales_cards", "sales_movement_names", "sales_movement_rows", "sales_movement_stale_stocks",
        "sales_movement_stale_names", "sales_movement_cards", "customer_sale_months", "customer_product_months",
        "customer_open_credit", "customer_open_credit_runs", "customer_open_credit_receipts",
        "customer_open_credit_basis",
    };
    for (const char *table : derivedTables)
        names << QLatin1String(table);
    const char *const derivedTriggers[] = {
        "sales_month_totals_line", "purchase_month_totals_line", "logbook_month_totals_line",
        "expense_month_totals_line", "stock_value_blocks_line", "sales_flow_totals_line",
        "purchase_flow_totals_line", "logbook_flow_totals_line", "expense_flow_totals_line",
        "salary_flow_totals_line", "logbook_head_totals_line", "expense_head_totals_line",
        "cash_flow_rows_business_payments_out", "cash_flow_rows_office_expenditures",
        "cash_flow_rows_purchase_ledgers", "cash_flow_rows_sales_ledgers", "cash_flow_rows_staff_salary_vouchers",
        "product_sales_totals_line", "product_sales_rows_line", "product_sales_rows_product",
        "product_sales_cards_row", "sales_movement_line", "sales_movement_stock", "customer_sale_months",
        "customer_product_months_line", "customer_product_months_sale", "customer_open_credit_sale",
        "customer_open_credit_receipt", "customer_open_credit_basis_sales", "customer_open_credit_basis_receipts",
    };
    for (const char *trigger : derivedTriggers) {
        for (const char *step : {"added", "changed", "removed"})
            names << QStringLiteral("%1_%2").arg(QLatin1String(trigger), QLatin1String(step));
    }
    for (const char *kind : {"sales", "purchase", "logbook", "expense"}) {
        names << QStringLiteral("idx_%1_all_totals_group").arg(QLatin1String(kind));
        for (const char *step : {"added", "changed", "removed"})
            names << QStringLiteral("%1_all_totals_month_%2").arg(QLatin1String(kind), QLatin1String(step));
    }
    for (const char *kind : {"sales", "receipts", "credit_notes", "bills", "payments", "debit_notes"})
        for (const char *step : {"added", "changed", "removed"})
            names << QStringLiteral("party_ledger_months_%1_%2").arg(QLatin1String(kind), QLatin1String(step));
    for (const char *table :
         {"sales_ledgers", "payment_records", "customer_credit_notes", "purchase_ledgers", "supplier_debit_notes"})
        for (const char *step : {"added", "changed", "removed"})
            names << QStringLiteral("%1_ledger_edit_%2").arg(QLatin1String(table), QLatin1String(step));
    for (const char *step : {"sale_added", "sale_changed", "sale_removed", "line_added", "line_changed", "line_removed"})
        names << QStringLiteral("customer_sale_history_%1").arg(QLatin1String(step));
    return names;
}
