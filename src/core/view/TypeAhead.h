#pragma once
// Find as you type: narrows the rows of the current view to the articles whose shown texts (the
// cell of every column of the layout, as the list shows it, and the description) contain the
// typed text. Only the ASCII letters A-Z/a-z are compared without case; umlauts and every other
// byte match only themselves.
//
// Prepare() reads the texts of every row once per view and keeps them folded in one buffer; a
// keystroke then only scans that buffer, and a text that only grew is looked for only among the
// rows the shorter text left.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Collection.h"
#include "core/records/TZelle.h"
#include "core/view/CellFormatter.h"

namespace kv {

class TypeAhead {
public:
    // Takes the rows of the view in the list's order and their texts. The handles must stay valid
    // until the next Prepare() or Clear().
    void Prepare(const std::vector<ArticleHandle>& rows, const CellFormatter& cells,
                 const ColumnLayout& layout);
    void Clear();
    bool Prepared() const { return prepared_; }

    // The prepared rows that contain `typed`, in their order (an empty text: all of them).
    const std::vector<ArticleHandle>& Narrow(std::string_view typed);
    // The text of the last Narrow(), as typed.
    const std::string& Typed() const { return typed_; }

private:
    bool prepared_ = false;
    std::vector<ArticleHandle> all_;
    // The folded texts of row i are texts_[starts_[i] .. starts_[i + 1]); the cells are separated
    // by a zero byte, so a match never spans two cells.
    std::string texts_;
    std::vector<uint32_t> starts_;
    std::string typed_;          // as typed
    std::string folded_;         // lower-cased in the ASCII letters
    std::vector<uint32_t> hits_; // indexes of the matching rows
    std::vector<ArticleHandle> rows_;
};

} // namespace kv
