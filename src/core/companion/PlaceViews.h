#pragma once
// The main list's views of the storage places: the articles of one place (with the places inside
// it), and the articles marked missing at a stocktake. Both plug into the view predicate as a
// filter, like the address clash view.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/companion/PlaceTree.h"
#include "core/view/ViewPredicate.h"

namespace kv {

inline constexpr std::string_view kMissingLabel = "[missing at stocktake]";
// "[storage place: Attic / Box 14]" (Windows-1252, like every caption part).
std::string PlaceViewLabel(const PlaceTree& tree, PlaceId place);

// Lets through the articles of a set (and the wish-model state).
class ArticleSetFilter : public ViewFilter {
public:
    explicit ArticleSetFilter(std::unordered_set<const TDaten*> articles) : articles_(std::move(articles)) {}
    bool Accepts(const TDaten& article, const TKategorie&, bool wishOk) const override {
        return wishOk && articles_.count(&article) != 0;
    }

private:
    std::unordered_set<const TDaten*> articles_;
};

// The articles in the place and in every place inside it (none for a place that is gone).
std::unique_ptr<ViewFilter> MakePlaceFilter(const Collection& c, PlaceId place);
// The articles marked missing at a stocktake.
std::unique_ptr<ViewFilter> MakeMissingFilter(const Collection& c);

} // namespace kv
