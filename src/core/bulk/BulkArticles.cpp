/*
 * Puts decoded articles into the collection as new records and takes them out again. Each new
 * record copies the fields and the text, takes its category from the callback or the fallback
 * rule, takes the next inventory number and goes through `prepare`. Only then are all of them put
 * at the chain head. RemoveInserted reverses this with the returned handles and the saved counter.
 */
#include "core/bulk/BulkArticles.h"

#include <string>

#include "core/records/InventoryNumbers.h"

namespace kv {

InsertUndo InsertArticles(Collection& c, std::vector<std::unique_ptr<TDaten>>& articles,
                          const std::function<int32_t(int32_t)>& categoryFor,
                          const std::function<void(TDaten&)>& prepare) {
    InsertUndo u;
    u.highestBefore = c.highestItemNumber;
    u.inserted.reserve(articles.size());
    for (const std::unique_ptr<TDaten>& from : articles) {
        ArticleHandle a = c.articles.Create();
        a->Assign(*from);
        a->EnsureText().Text = from->TextOrEmpty();
        const int32_t own = from->Kategorie;
        const bool onList = own >= 1 && static_cast<std::size_t>(own) <= c.categories.size();
        // Without a callback, and with 5 categories: an article of category 7 goes to 1, an
        // article of category 3 stays in 3.
        a->Kategorie = categoryFor ? categoryFor(own) : (onList ? own : 1);
        a->Inventarnummer = std::to_string(TakeNextItemNumber(c));
        if (prepare) prepare(*a);
        u.inserted.push_back(a);
    }
    articles.clear();
    // Put first from the last one on, so that the articles lead the chain in the order given.
    for (auto it = u.inserted.rbegin(); it != u.inserted.rend(); ++it) c.articles.PutFirst(*it);
    // Nothing is marked for sorting when the list was empty.
    if (!u.inserted.empty()) c.sortPending = true;
    return u;
}

void RemoveInserted(Collection& c, const InsertUndo& u) {
    for (ArticleHandle a : u.inserted) {
        c.articles.Unlink(a);
        c.articles.Destroy(a);
    }
    c.highestItemNumber = u.highestBefore;
    if (!u.inserted.empty()) c.sortPending = true;
}

} // namespace kv
