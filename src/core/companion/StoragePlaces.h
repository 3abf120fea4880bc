#pragma once
// "Where is it?": the storage places of a collection as a tree in the companion (tables place,
// article_place and stocktake), the commands that change it and the questions the windows ask.
//
// Each article stands in at most one place. Its record's storage-place text (Aufbewahrungsort)
// is the place's path, written by these commands, so the collection file, the exports and older
// readers keep showing where it is: renaming or moving a place rewrites the texts of every
// article in it and below, in the same undo step. When another command gives an article another
// text (the edit window, a bulk change), the article follows its text at that command's end: to
// the place whose path the text names, or out of the tree.
//
// Only an article whose inventory number is its own (not empty, held by no other article) can be
// placed; the commands report the others and can give them the next free numbers in the same step.
// Every command is one step of the history; a command refused (EPlaceError) changes nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/companion/PlaceTree.h"
#include "core/records/Collection.h"

namespace kv {

class Document;

// A command refused: the message (Windows-1252, like every text shown) says why; nothing was
// changed.
class EPlaceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- reading ---------------------------------------------------------------------------------------

// The articles that stand in a place: the one article that owns each row's number.
class PlacedArticles {
public:
    explicit PlacedArticles(const Collection& c);
    // kNoPlace when the article stands nowhere (or cannot own rows).
    PlaceId PlaceOf(const TDaten& a) const;
    // The articles right in the place (not below it), in the order of the stored chain.
    std::vector<ArticleView> In(PlaceId place) const;
    // The articles in any of the places, in the order of the stored chain.
    std::vector<ArticleView> InAny(std::span<const PlaceId> places) const;
    // How many articles stand right in each place.
    std::unordered_map<PlaceId, std::size_t> Counts() const;
    std::size_t Size() const { return placeOf_.size(); }

private:
    const Collection& c_;
    std::unordered_map<ArticleView, PlaceId> placeOf_;
};

// The number of articles in each place with the places inside it (by place id).
std::unordered_map<PlaceId, std::size_t> CountsWithin(const PlaceTree& tree, const PlacedArticles& placed);

// The articles among `articles` (by id) that cannot be placed: their inventory number is empty
// or another article holds it too.
std::vector<ArticleId> WithoutOwnNumber(const Collection& c, std::span<const ArticleId> articles);
// The articles that stand in no place but have a storage-place text: what PlacesFromTexts takes,
// and how many of them have no number of their own.
struct UnplacedCount {
    std::size_t articles = 0;
    std::size_t withoutOwnNumber = 0;
};
UnplacedCount UnplacedTexts(const Collection& c);

// --- stocktake -------------------------------------------------------------------------------------

enum class StocktakeState : int { None = 0, Present = 1, Missing = 2 };
struct StocktakeMark {
    ArticleId article = kNoArticle;
    StocktakeState state = StocktakeState::None; // None takes the article's mark away
};
// The article's mark of the last stocktake.
StocktakeState StocktakeOf(const Collection& c, const TDaten& a);
// The marks of every article that has one.
std::unordered_map<ArticleView, StocktakeState> StocktakeMarks(const Collection& c);
// The articles marked missing at a stocktake, in the order of the stored chain.
std::vector<ArticleView> MissingArticles(const Collection& c);

// --- commands (each one step of the history) ---------------------------------------------------------

// A new place inside `parent` (kNoPlace: at the top), after the places already there. Refused
// for an empty name, a name of more than kPlaceNameMax characters or one that holds " / ", and
// for a name a sibling has already (letters compared without case).
PlaceId AddPlace(Document& doc, PlaceId parent, std::string_view name);
// The place gets a new name; its articles and those of every place inside it get the new path.
void RenamePlace(Document& doc, PlaceId id, std::string_view name);
// The place with everything inside it goes into `parent` (kNoPlace: the top) at `index` among
// the places there (at the end when beyond them). Refused into itself or a place inside it.
void MovePlace(Document& doc, PlaceId id, PlaceId parent, std::size_t index = SIZE_MAX);
// The place and every place inside it go. Their articles go into `articlesTo` (which must not be
// one of them), or with kNoPlace into no place: their storage-place text is emptied.
void DeletePlace(Document& doc, PlaceId id, PlaceId articlesTo);

struct PutResult {
    std::size_t placed = 0;                  // articles now in the place (or taken out of theirs)
    std::vector<ArticleId> withoutOwnNumber; // left as they were
    std::vector<ArticleId> numbered;         // given the next free number first
};
// The articles go into `place` (kNoPlace: into no place, their text emptied). An article that
// changes its place loses its stocktake mark, which was about the place it left. With
// `giveNumbers`, articles without a number of their own get the next free numbers first.
PutResult PutArticles(Document& doc, std::span<const ArticleId> articles, PlaceId place,
                      bool giveNumbers = false);

struct SeedResult {
    std::size_t places = 0;   // places made
    std::size_t articles = 0; // articles placed
    std::vector<ArticleId> withoutOwnNumber;
    std::vector<ArticleId> numbered;
};
// The storage-place texts of the articles that stand in no place become places: "A / B / C" a
// path of three levels, found (letters compared without case) or made; the articles go into them
// and their texts become the paths as the tree writes them. Blank texts are left alone.
SeedResult PlacesFromTexts(Document& doc, bool giveNumbers = false);

// A stocktake of places (a place and those inside it): each is marked "checked on `date`" (ISO,
// "2025-03-01"; empty takes the mark away) and the articles given get their marks (present or
// missing, dated the same). Returns how many marks were set; articles without a number of their
// own get none.
std::size_t Stocktake(Document& doc, std::span<const PlaceId> places, std::string_view date,
                      std::span<const StocktakeMark> marks);

// --- keeping the record and the tree together ----------------------------------------------------------

// At the end of every command that changed articles: an article whose storage-place text is no
// longer its place's text goes into the place that text names, or out of the tree. `only`: the
// articles the command changed (null: any article, for a change that does not say which).
void FollowStorageTexts(Collection& c, const std::unordered_set<const TDaten*>* only = nullptr);

} // namespace kv
