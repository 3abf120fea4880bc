/*
 * Keeps the last search-by-example template with its compiled matcher, walks the stored article
 * chain through the Naechster links to the next match, and remembers by id where a continue
 * resumes. SetTemplate must run before SearchFrom or Continue can find anything, and Reset drops
 * the template and the position together.
 */
#include "core/search/ArticleSearch.h"

namespace kv {

std::unique_ptr<TDaten> ArticleSearch::NewSearchTemplate() {
    auto t = std::make_unique<TDaten>();
    t->Kategorie = 0;
    return t;
}

void ArticleSearch::SetTemplate(const TDatenFelder& edited, const SearchPage& page, int32_t currentView) {
    templ_ = std::make_unique<TDaten>();
    // Only the TDatenFelder part is copied; the other members of the fresh TDaten keep their
    // defaults.
    static_cast<TDatenFelder&>(*templ_) = edited;
    templ_->Angelegt = kNoDate;
    templ_->Geaendert = kNoDate;
    templ_->Kategorie = currentView;
    MatchOptions o = page.options;
    o.dateLimit = false;
    matcher_.emplace(*templ_, o, TemplateKind::Search);
    allCategories_ = page.allCategories;
    // A new template forgets the old continue position, so CanContinue stays false until this
    // template has a hit.
    continueAt_ = kNoArticle;
}

bool ArticleSearch::IsCandidate(const TDaten& a) const {
    // With all categories every article is a candidate; otherwise only those in the view that was
    // current at SetTemplate.
    return allCategories_ || a.Kategorie == templ_->Kategorie;
}

ArticleHandle ArticleSearch::SearchFrom(ArticleHandle start) {
    // Cleared first so that a miss, or having no template, leaves nothing to continue from.
    continueAt_ = kNoArticle;
    if (!templ_) return nullptr;
    for (ArticleHandle a = start; a; a = a->Naechster)
        if (IsCandidate(*a) && matcher_->Matches(*a)) {
            // The position is kept as an id, so Continue can see through FindLinked that the
            // article has left; a hit on the last article ends continuing.
            continueAt_ = a->Naechster ? a->Naechster->id : kNoArticle;
            return a;
        }
    return nullptr;
}

ArticleHandle ArticleSearch::Continue(const Collection& c) {
    ArticleHandle at = c.articles.FindLinked(continueAt_);
    if (!at) {
        continueAt_ = kNoArticle;
        return nullptr;
    }
    return SearchFrom(at);
}

void ArticleSearch::ArticleRemoved(ArticleView gone) {
    // Chain A, B, C with the position on B: removing B moves it to C, while removing C would end
    // continuing.
    if (gone && continueAt_ == gone->id) continueAt_ = gone->Naechster ? gone->Naechster->id : kNoArticle;
}

void ArticleSearch::Reset() {
    templ_.reset();
    matcher_.reset();
    allCategories_ = true;
    continueAt_ = kNoArticle;
}

} // namespace kv
