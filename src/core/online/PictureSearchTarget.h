#pragma once
// The picture search for an article of the open collection: the two search texts, what is
// remembered of the article while the search runs, and entering the found picture.
#include <string>

#include "core/records/Collection.h"
#include "core/subsidiary/TAddressLists.h"

namespace kv {

struct PictureSearchTexts {
    std::string id;   // the manufacturer's display name, or the article's short code
    std::string item; // prefix, number and suffix joined, surrounding blanks removed
};

// `id` is the display name of the manufacturer (address list 0) whose short code equals the
// article's `Firma`, or `Firma` itself when there is none.
PictureSearchTexts SearchTextsFor(const TDaten& article, const TAddressLists& addresses);

// What identifies the article when the search ends: its id, trusted only while the article still
// is in the collection and still has the creation time and number it had.
struct SearchedArticle {
    ArticleId id = kNoArticle;
    double created = 0;
    std::string firma;
    std::string nummer;
};
SearchedArticle RememberArticle(ArticleView article);

// The remembered article when it is still in `c` and unchanged in what identifies it; otherwise
// null.
ArticleView FindSearchedArticle(const Collection& c, const SearchedArticle& searched);

// The found picture's name goes into `Bild1` when it is empty, else into `Bild2` when that is
// empty; with both set nothing changes. True when a field changed.
bool EnterFoundPicture(TDaten& article, const std::string& localName);

} // namespace kv
