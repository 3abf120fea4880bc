#pragma once
// The main window's article grid ("Datenbereich"): the table view and its model, the rebuild of
// the list for the view chosen (the selected articles kept selected), selecting rows (one, or
// several with Shift and Ctrl, kept in an ArticleSelection whose focused row is "the selected
// article"), column moves
// and widths written to the active layout (with the options' rule that equalises the layouts),
// and the popup menu of the rows.
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "core/bulk/Selection.h"
#include "core/document/Document.h"
#include "core/platform/Prompter.h"
#include "core/search/FilterState.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"
#include "core/view/ViewState.h"
#include "ui/mainwindow/ArticleTableModel.h"

class QMenu;
class QTableView;
class QWidget;

namespace kv {

struct ArticleGridHooks {
    std::function<Prompter&()> prompter;
    // Sorts the collection when a sort is pending (before each rebuild).
    std::function<void()> sortPending;
    // A click on a column header asks to sort by these keys (and rebuild the view).
    std::function<void(const std::array<int32_t, 3>& keys)> sortByHeader;
    // After each rebuild: the status texts, the pictures and the commands follow the list.
    std::function<void()> rebuilt;
    // The selected rows changed (not the focused row alone: the grid's current row signal tells that).
    std::function<void()> selectionChanged;
};

class ArticleGrid : public QObject {
    Q_OBJECT
public:
    ArticleGrid(QWidget* parent, Document& doc, Settings& settings, const LocaleFormats& locale,
                const ViewState& viewState, const FilterState& filter, ArticleGridHooks hooks);

    QTableView* View() const { return grid_; }
    ArticleTableModel* Model() const { return model_; }
    // The popup menu of the rows (made with the commands).
    void SetPopup(QMenu* popup) { dataPopup_ = popup; }

    // Fills the list for the collection's current view.
    void RebuildList();
    // Lets go of every article (the model shows nothing until the next rebuild).
    void Clear();
    // The article of the current row, or null.
    ArticleView CurrentArticle() const;
    // Selects only the article's row (when the list shows it) and focuses it.
    void SelectArticle(ArticleView a);
    // Selects only `row` and focuses it, whatever keys are held.
    void SelectOnlyRow(int row);
    // Selects the rows of these articles (those the list shows), the first of them focused.
    void SelectArticles(std::span<const ArticleView> articles);
    // Moves the focus to `row`; the selection stays as it is.
    void FocusRow(int row);
    // Selects every row of the view; the focused row stays.
    void SelectAll();
    // The selected rows and the focused row, as the grid shows them.
    const ArticleSelection& Selection() const { return selection_; }
    // An article of the list is about to be freed: the list lets go of it, and the next rebuild
    // comes back to the same row.
    void ArticleRemoved();
    // The equalising rule for a change of the active layout, asked before it is made: whether to
    // copy it to all layouts (the options say so, and the user agrees when they ask first).
    bool EqualisingAnswer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSectionMoved(int logical, int oldVisual, int newVisual);
    void OnSectionResized(int logical, int oldSize, int newSize);
    void ShowDataPopup(const QPoint& pos);
    // The grid's selection changed: the ArticleSelection follows it.
    void ReadSelection();
    // Shows the ArticleSelection in the grid (after a rebuild).
    void ShowSelection();

    Document* doc_;
    Settings& settings_;
    const LocaleFormats& locale_;
    const ViewState& viewState_;
    const FilterState& filter_;
    ArticleGridHooks hooks_;
    QTableView* grid_ = nullptr;
    ArticleTableModel* model_ = nullptr;
    QMenu* dataPopup_ = nullptr;
    // The widths of one column drag, until the mouse rests, are one undo step.
    Document::StepSeries widthDrag_;
    QTimer resizeRest_;
    bool rebuilding_ = false;
    bool resized_ = false;     // a column was resized while the mouse button is down
    int rowAfterRebuild_ = -1; // the row to select after the next rebuild (an article was removed)
    ArticleSelection selection_;
    bool resetting_ = false; // the model is being reset: the grid's selection means nothing yet
};

} // namespace kv
