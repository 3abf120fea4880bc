/*
 * Builds the captions and the article-set filters of the place and missing views; each filter
 * holds the set of articles found when it is made.
 */
#include "core/companion/PlaceViews.h"

#include "core/companion/StoragePlaces.h"
#include "core/text/Cp1252.h"

namespace kv {

std::string PlaceViewLabel(const PlaceTree& tree, PlaceId place) {
    return "[storage place: " + Utf8ToCp1252(tree.Path(place)) + "]";
}

std::unique_ptr<ViewFilter> MakePlaceFilter(const Collection& c, PlaceId place) {
    const PlaceTree tree = PlaceTree::Read(c.companion);
    // A place that is gone has an empty subtree, so its filter accepts no article.
    const std::vector<PlaceId> within = tree.Subtree(place);
    std::unordered_set<const TDaten*> articles;
    for (ArticleView a : PlacedArticles(c).InAny(within)) articles.insert(a);
    return std::make_unique<ArticleSetFilter>(std::move(articles));
}

std::unique_ptr<ViewFilter> MakeMissingFilter(const Collection& c) {
    std::unordered_set<const TDaten*> articles;
    for (ArticleView a : MissingArticles(c)) articles.insert(a);
    return std::make_unique<ArticleSetFilter>(std::move(articles));
}

} // namespace kv
