#pragma once
// The companion database in the JSON form of `dump` and `build`: after the articles, a member
// "companion" with the rows of each article (by inventory number), the other tables' rows, and
// the numbers whose rows belong to no article.
//
//   "companion": {"schema": 1,
//     "articles": {"2": {"picture": [{"id": 1, "position": 1, "file": "", "caption": "front"}]}},
//     "tables": {"place": [{"id": 1, "parent": null, "name": "Attic", ...}]},
//     "unowned": ["77"]}
#include <nlohmann/json.hpp>

#include "core/records/Collection.h"

namespace kv::cli {

// Nothing (null) when the collection has no companion values.
nlohmann::ordered_json CompanionToJson(const Collection& c);
// Puts the rows of a "companion" member into the collection's companion (made empty first).
// Only tables and columns the companion has are accepted; throws std::runtime_error with a
// readable message otherwise.
void CompanionFromJson(const nlohmann::json& j, Collection& c);

} // namespace kv::cli
