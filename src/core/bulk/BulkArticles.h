#pragma once
// Pasting several articles (read from the clipboard block of several articles) into the open
// collection, and taking them out again for undo.
//
// Undo. InsertArticles returns what RemoveInserted needs: the articles it put into the chains and
// the highest inventory number before them. RemoveInserted unlinks and frees exactly those
// articles and sets the counter back, so the next new article gets the number it would have got.
// The redo decodes the same clipboard block again (the undo step keeps the block, which is far
// smaller than the records) and inserts once more: the articles get the same numbers.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

struct InsertUndo {
    std::vector<ArticleHandle> inserted; // in the order given
    int32_t highestBefore = 0;
};

// Each article, in the order given, becomes an article of `c` with the next inventory number and
// the category `categoryFor(its own category)` gives (the paste rule, which may ask once for all);
// without `categoryFor` an article keeps its category, or goes to 1 when that is off the list;
// `prepare` (may be empty) then sees it, for the picture-folder rule. The articles go to the head
// of the stored chain, in the given order, and the collection's sortPending is set. `articles`
// is emptied.
InsertUndo InsertArticles(Collection& c, std::vector<std::unique_ptr<TDaten>>& articles,
                          const std::function<int32_t(int32_t)>& categoryFor,
                          const std::function<void(TDaten&)>& prepare = {});
// Unlinks and frees the inserted articles (the caller first tells the view that they go).
void RemoveInserted(Collection& c, const InsertUndo& undo);

} // namespace kv
