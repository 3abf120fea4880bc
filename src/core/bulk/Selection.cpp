/*
 * Keeps a copy of the view's row handles with one byte flag per row, a count of set flags, and a
 * focus row and an anchor row. The click-style methods edit the flags and keep `count_` equal to
 * the number of set flags. SelectedArticles relies on that count to return all rows at once. The
 * queries walk the flags in row order. Rebase carries the selection across a rebuild by matching
 * article ids rather than rows, since the same row index may hold another article afterwards.
 */
#include "core/bulk/Selection.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "core/view/StatusTexts.h"

namespace kv {

// Clears everything: no flags, no focus, no anchor.
void ArticleSelection::Attach(const ViewRows& rows) {
    shown_.assign(rows.Rows().begin(), rows.Rows().end());
    flags_.assign(shown_.size(), 0);
    count_ = 0;
    focus_ = -1;
    anchor_ = -1;
}

void ArticleSelection::Rebase(const ViewRows& rows) {
    // The selected articles and the focused one, by id, before the old rows are forgotten: an
    // article that left and another made in its memory are never taken for each other.
    std::unordered_set<ArticleId> kept;
    kept.reserve(static_cast<std::size_t>(count_));
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (flags_[i]) kept.insert(shown_[i]->id);
    const ArticleView focusedArticle = FocusedArticle();
    const ArticleId focused = focusedArticle ? focusedArticle->id : kNoArticle;
    // The anchor's id has to be read now, because Attach below resets `anchor_`.
    const ArticleId anchored = Valid(anchor_) ? shown_[static_cast<std::size_t>(anchor_)]->id : kNoArticle;
    // The old focus row is kept only to measure distances when picking a fallback focus.
    const int oldFocus = focus_;

    Attach(rows);
    // With nothing to carry over, the fresh state from Attach stands.
    if (kept.empty() && focused == kNoArticle && anchored == kNoArticle) return;
    int nearest = -1;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const ArticleId a = shown_[i]->id;
        const int row = static_cast<int>(i);
        if (!kept.empty() && kept.count(a)) {
            flags_[i] = 1;
            ++count_;
            // The nearest selected row to the old focus wins, and ties keep the earlier row.
            // Example: old focus 5, kept articles now at rows 2 and 7, distances 3 and 2, so 7.
            // With no old focus (-1) this is the first selected row.
            if (nearest < 0 || std::abs(row - oldFocus) < std::abs(nearest - oldFocus)) nearest = row;
        }
        if (a == focused) focus_ = row;
        if (a == anchored) anchor_ = row;
    }
    // The fallback is used only when the focused article is no longer shown, and it stays -1 when
    // no selected article remains either.
    if (focus_ < 0) focus_ = nearest;
    // Without its own article the anchor follows the focus, so a later ExtendTo has a start.
    if (anchor_ < 0) anchor_ = focus_;
}

bool ArticleSelection::Valid(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < shown_.size();
}

void ArticleSelection::Clear() {
    std::fill(flags_.begin(), flags_.end(), 0);
    count_ = 0;
    focus_ = -1;
    anchor_ = -1;
}

void ArticleSelection::SelectOnly(int row) {
    Clear();
    if (!Valid(row)) return;
    flags_[static_cast<std::size_t>(row)] = 1;
    count_ = 1;
    focus_ = anchor_ = row;
}

void ArticleSelection::Toggle(int row) {
    if (!Valid(row)) return;
    std::uint8_t& f = flags_[static_cast<std::size_t>(row)];
    // A flip adjusts the count by one in either direction, so `count_` stays equal to the set
    // flags.
    f = f ? 0 : 1;
    count_ += f ? 1 : -1;
    focus_ = anchor_ = row;
}

void ArticleSelection::ExtendTo(int row) {
    if (!Valid(row)) return;
    if (!Valid(anchor_)) {
        SelectOnly(row);
        return;
    }
    // The anchor is left unchanged, so repeated Shift moves all extend from the same row.
    const int anchor = anchor_;
    std::fill(flags_.begin(), flags_.end(), 0);
    const int from = std::min(anchor, row), to = std::max(anchor, row);
    // The range is inclusive. Example: anchor 3 and row 6 select rows 3 to 6, a count of 4.
    std::fill(flags_.begin() + from, flags_.begin() + to + 1, 1);
    count_ = to - from + 1;
    focus_ = row;
}

void ArticleSelection::SelectAll() {
    std::fill(flags_.begin(), flags_.end(), 1);
    count_ = static_cast<int>(flags_.size());
    if (!Valid(focus_)) focus_ = shown_.empty() ? -1 : 0;
    if (!Valid(anchor_)) anchor_ = focus_;
}

void ArticleSelection::Assign(std::span<const int> rows, int focus) {
    Clear();
    for (int r : rows) {
        // Duplicate and out-of-range rows are skipped, so `count_` counts distinct rows.
        if (!Valid(r) || flags_[static_cast<std::size_t>(r)]) continue;
        flags_[static_cast<std::size_t>(r)] = 1;
        ++count_;
    }
    focus_ = Valid(focus) ? focus : -1;
    anchor_ = focus_;
}

bool ArticleSelection::IsSelected(int row) const {
    return Valid(row) && flags_[static_cast<std::size_t>(row)] != 0;
}

ArticleView ArticleSelection::FocusedArticle() const {
    return Valid(focus_) ? shown_[static_cast<std::size_t>(focus_)] : nullptr;
}

std::vector<int> ArticleSelection::SelectedRows() const {
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(count_));
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (flags_[i]) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<ArticleView> ArticleSelection::SelectedArticles() const {
    // When every row is selected, the whole row list is returned without walking the flags.
    if (static_cast<std::size_t>(count_) == shown_.size()) return shown_;
    std::vector<ArticleView> out;
    out.reserve(static_cast<std::size_t>(count_));
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (flags_[i]) out.push_back(shown_[i]);
    return out;
}

std::vector<ArticleView> ArticleSelection::SelectionOrView() const {
    // With one row or none selected, the command works on every row of the view.
    return count_ > 1 ? SelectedArticles() : shown_;
}

int ArticleSelection::NextSelected(int row, bool forward) const {
    const int n = static_cast<int>(flags_.size());
    // The search starts next to `row`, so -1 going forward begins at row 0. It does not wrap at
    // either end.
    for (int r = row + (forward ? 1 : -1); r >= 0 && r < n; r += forward ? 1 : -1)
        if (flags_[static_cast<std::size_t>(r)]) return r;
    return -1;
}

std::function<bool(const TDaten&)> ArticleSelection::Membership() const {
    // The set is shared by every copy of the returned function. It holds the selection as it is
    // now, matched by address, and later selection changes do not affect it.
    auto set = std::make_shared<std::unordered_set<const TDaten*>>();
    set->reserve(static_cast<std::size_t>(count_));
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (flags_[i]) set->insert(shown_[i]);
    return [set](const TDaten& a) { return set->count(&a) != 0; };
}

ViewSums ArticleSelection::Sums() const {
    ViewSums s;
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (flags_[i]) AddToSums(s, *shown_[i]);
    return s;
}

std::optional<SelectionStatus> SelectionStatusTexts(const ArticleSelection& s, int countChoice,
                                                    int priceChoice, const MoneyFormat& money,
                                                    const LocaleFormats& loc) {
    // Below two selected rows there is nothing of the selection's own to show.
    if (s.Count() < 2) return std::nullopt;
    const ViewSums sums = s.Sums();
    return SelectionStatus{CountStatusText(sums, countChoice, loc),
                           PriceStatusText(sums, priceChoice, money, loc)};
}

} // namespace kv
