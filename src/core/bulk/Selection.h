#pragma once
// The articles selected in the grid: a set of rows of the current view, kept in row order, and
// the focused row. The focused row's article is "the selected article" of every command that
// works on one article (change, open, the quick price change...); the commands for many articles
// take the whole set. The selection keeps the rows it was given (the handles, in order) and one
// flag per row, so selecting all rows of a large view and summing them is one pass over the rows.
//
// After the view's rows were rebuilt (a new view, a sort, a filter, a deletion), Rebase() keeps
// the articles that are still shown. Until then the selection still names the rows it was given:
// call Rebase() after every rebuild, before an article of the old rows may have been freed.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/text/LocaleFormats.h"
#include "core/text/MoneyFormat.h"
#include "core/view/ViewRows.h"

namespace kv {

class ArticleSelection {
public:
    // Works on the rows of `rows` from now on, with nothing selected.
    void Attach(const ViewRows& rows);
    // `rows` holds new rows: the articles selected before stay selected where they are still
    // rows; the focus stays on its article, else goes to the nearest selected row (or none).
    void Rebase(const ViewRows& rows);

    // A plain click or arrow key: only `row` is selected and focused; it anchors a later Extend.
    void SelectOnly(int row);
    // Ctrl+click: `row` changes its state and gets the focus and the anchor.
    void Toggle(int row);
    // Shift+click or Shift+arrow: the rows from the anchor to `row` are selected (the rest not),
    // and `row` gets the focus. Without an anchor it acts as SelectOnly.
    void ExtendTo(int row);
    // Every row of the view; the focus stays (or goes to the first row when there was none).
    void SelectAll();
    // Sets the selection as the grid reports it (rows outside the list are left out).
    void Assign(std::span<const int> rows, int focus);
    void Clear();

    bool IsSelected(int row) const;
    int Count() const { return count_; }
    // The focused row, or -1.
    int Focus() const { return focus_; }
    // The focused row's article ("the selected article"), or null.
    ArticleView FocusedArticle() const;
    // The selected rows and their articles in row order.
    std::vector<int> SelectedRows() const;
    std::vector<ArticleView> SelectedArticles() const;
    // What a command for many articles works on: the selected articles when more than one row is
    // selected, otherwise every row of the view.
    std::vector<ArticleView> SelectionOrView() const;
    // The detail view's ">" and "<" inside a selection: the next (or previous) selected row after
    // `row`, or -1.
    int NextSelected(int row, bool forward) const;
    // Whether an article is selected, for the export's choice of articles ("only the selection");
    // the printout takes SelectedArticles() as its rows.
    std::function<bool(const TDaten&)> Membership() const;
    // Count, pieces and money sums of the selected articles, as the status bar sums a view.
    ViewSums Sums() const;

private:
    bool Valid(int row) const;

    std::vector<ArticleView> shown_;  // the rows given
    std::vector<std::uint8_t> flags_; // one per row: 1 = selected
    int count_ = 0;
    int focus_ = -1;
    int anchor_ = -1;
};

// The status bar's two panels for a selection of more than one row (count and the chosen money
// display, as for the view); nothing for one row or none, where the panels show the view.
struct SelectionStatus {
    std::string count;
    std::string money;
};
std::optional<SelectionStatus> SelectionStatusTexts(const ArticleSelection& s, int countChoice,
                                                    int priceChoice, const MoneyFormat& money,
                                                    const LocaleFormats& loc);

} // namespace kv
