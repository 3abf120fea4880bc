#pragma once
// Search by example: the last search template with its own options, and the position from which
// "continue" goes on. The walk follows the stored chain; the wish-model state, the filter and the
// maintenance view play no part.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/records/Collection.h"
#include "core/search/MatchOptions.h"
#include "core/search/TemplateMatcher.h"

namespace kv {

inline constexpr std::string_view kMsgItemNotFound = "Item not found";

class ArticleSearch {
public:
    // A new search template for the edit window: the defaults of a new record, category 0, no text block.
    static std::unique_ptr<TDaten> NewSearchTemplate();

    // The template the user confirmed and the options page; the template's created and changed
    // dates become neutral and its category the current view.
    void SetTemplate(const TDatenFelder& edited, const SearchPage& page, int32_t currentView);
    bool HasTemplate() const { return templ_ != nullptr; }
    const TDaten* Template() const { return templ_.get(); }

    // Walks the stored chain from `start` (inclusive). On a hit the continue position becomes the
    // hit's successor; without one continuing is no longer possible. Null: "Item not found".
    ArticleHandle SearchFrom(ArticleHandle start);
    // From the head of the stored chain.
    ArticleHandle Search(const Collection& c) { return SearchFrom(c.articles.First()); }
    // From the continue position with the last template; null when there is none, when the article
    // there has left the collection meanwhile (an undo), or when nothing is found.
    ArticleHandle Continue(const Collection& c);

    bool CanContinue() const { return templ_ && continueAt_ != kNoArticle; } // MenuExtrasWeitersuchen enabled
    // The article the next continue starts at (by id: it may have gone meanwhile).
    ArticleId ContinuePosition() const { return continueAt_; }

    // An article is about to leave the chains (a delete or cut): a continue position on it moves
    // on to its successor in the stored chain.
    void ArticleRemoved(ArticleView gone);
    // The collection was replaced or closed: no template, no position.
    void Reset();

private:
    bool IsCandidate(const TDaten& a) const;

    std::unique_ptr<TDaten> templ_;
    std::optional<TemplateMatcher> matcher_;
    bool allCategories_ = true;
    ArticleId continueAt_ = kNoArticle;
};

} // namespace kv
