#include "keptregistry.h"

QList<KeptFigure> keptRegistry()
{
    return {};
}

QStringList formerKeptParts()
{
    // Counts, cards and search words an earlier build kept beside the rows;
    // the pages read them from the rows now. Their triggers go with them.
    return {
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
    };
}
