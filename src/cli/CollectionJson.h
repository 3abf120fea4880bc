#pragma once
// The JSON form of a collection that `dump` prints and `build` reads (texts in UTF-8).
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "core/fileformat/CollectionFile.h"
#include "core/records/Collection.h"

namespace kv::cli {

nlohmann::ordered_json CategoryToJson(const TKategorie& k);
nlohmann::ordered_json ArticleToJson(const TDaten& d);
nlohmann::ordered_json CollectionToJson(const Collection& c, std::string_view signature, bool isTemplate,
                                        int categoriesRepaired, bool damaged);

// The same text as ArticleToJson(d).dump(), written straight onto the end of `out`.
void AppendArticleJson(std::string& out, const TDaten& d);
// Writes the same text as CollectionToJson(...).dump(), article by article: the memory it takes
// is that of one article's text, not of the whole tree.
// `companion`: the member "companion" after the articles (none: left out).
void WriteCollectionJson(std::ostream& out, const Collection& c, std::string_view signature, bool isTemplate,
                         int categoriesRepaired, bool damaged,
                         const nlohmann::ordered_json* companion = nullptr);

// Builds a collection from the JSON form. Members that are missing keep their defaults; a
// category may list "used" (only these field flags set) or "unused" (these cleared) instead of
// a full "flags" object. Throws std::runtime_error with a readable message on bad input. Returns
// one note per text field that held characters Windows-1252 cannot store (they became "?"),
// naming the record (collection, category or article) and the field.
std::vector<std::string> CollectionFromJson(const nlohmann::json& j, Collection& c);

} // namespace kv::cli
