#pragma once
// Which article the companion's rows belong to. A row names its article by inventory number; an
// article owns the rows of its number while no other article holds that number. Commands keep
// the rows with their articles: a changed number takes its rows along, a deleted article's rows
// go with it (and come back with undo, as the step holds them).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

// The article's number as the companion stores it (UTF-8).
std::string CompanionKey(const TDaten& a);
// The key when the article owns it: not empty and held by no other article of the collection.
// Nothing otherwise: the article cannot have companion values until it gets its own number.
std::optional<std::string> OwnCompanionKey(const Collection& c, const TDaten& a);

// After a command: articles deleted (their records as they were) and articles whose number
// changed (the number before, the article now). The rows follow: those of a deleted owner go,
// those of an owner with a new number of its own take that number. Numbers that were shared
// before, or a new number that is empty or shared, leave the rows where they are (they keep
// their number and may belong to no article: never dropped).
struct NumberChange {
    std::string before; // record bytes, as Inventarnummer holds them
    ArticleView article = nullptr;
};
void FollowArticleNumbers(Collection& c, const std::vector<ArticleView>& removed,
                          const std::vector<NumberChange>& changed, const std::vector<ArticleView>& added);

// Rows whose number no article of the collection holds: how many, and their numbers.
struct UnownedRows {
    std::size_t rows = 0;
    std::vector<std::string> numbers; // UTF-8, sorted
};
UnownedRows FindUnownedRows(const Collection& c);
// "12 entries belong to no article" (1: "1 entry belongs to no article").
std::string UnownedRowsText(std::size_t rows);

} // namespace kv
