#ifndef PRODUCTSEARCH_H
#define PRODUCTSEARCH_H

#include <QSqlDatabase>
#include <QString>

// The texts a product list's search looks through (code, name, brand,
// category, HSN), kept by the file in a trigram index for each product
// table whatever writes a product, so a search reads the products holding
// the typed text instead of testing every product. Each table's index is a
// virtual table and three triggers:
//
//   product_master_search_words, product_master_nongst_search_words (words)
//
// with the product's id as row id. The index only narrows: the list tests
// the products it gives as before.

// Builds each product table's index (table, triggers, first words) when a
// part is missing; once at start-up, as a book of many products takes a
// moment.
void ensureProductSearchWords();

// Whether the index of the product table is whole in the file.
bool productSearchWordsWhole(const QSqlDatabase &db, const QString &table);

// What the index is asked for a typed search text: each run of three or more
// characters between the search's wildcards ('%', '_') as a phrase, all of
// them; empty when the text has no such run and the index cannot narrow.
QString productSearchWordsQuery(const QString &search);

// What a list's statement reads instead of the table for a search: the
// products the index gives for the query (bound as :search_words) in the
// order of their ids, each with its own columns; "id" names the product's id.
QString productSearchWordsSource(const QString &table);

#endif // PRODUCTSEARCH_H
