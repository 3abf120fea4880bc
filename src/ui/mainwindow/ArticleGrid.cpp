#include "ui/mainwindow/ArticleGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "core/view/LayoutCommands.h"
#include "core/view/LayoutEditing.h"
#include "ui/mainwindow/HeaderSortClicks.h"

namespace kv {

namespace {

// A negative increase in value is drawn red, magenta in the selected row.
class IncreaseDelegate : public QStyledItemDelegate {
public:
    IncreaseDelegate(const ArticleTableModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (model_.FieldOfColumn(index.column()) == 74 && option->text.startsWith(QLatin1Char('-'))) {
            option->palette.setColor(QPalette::Text, QColor(0xFF, 0x00, 0x00));
            option->palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0x00, 0xFF));
        }
    }

private:
    const ArticleTableModel& model_;
};

} // namespace

ArticleGrid::ArticleGrid(QWidget* parent, Document& doc, Settings& settings, const LocaleFormats& locale,
                         const ViewState& viewState, const FilterState& filter, ArticleGridHooks hooks)
    : QObject(parent), doc_(&doc), settings_(settings), locale_(locale), viewState_(viewState),
      filter_(filter), hooks_(std::move(hooks)) {
    grid_ = new QTableView(parent);
    grid_->setObjectName(QStringLiteral("Datenbereich"));
    model_ = new ArticleTableModel(grid_);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shift+click and Shift+arrows extend the selection, Ctrl+click toggles a row.
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTextElideMode(Qt::ElideNone); // texts are clipped at the cell, as in a plain grid
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    grid_->horizontalHeader()->setHighlightSections(false);
    QFont headerFont = grid_->horizontalHeader()->font();
    headerFont.setBold(true);
    grid_->horizontalHeader()->setFont(headerFont);
    grid_->setItemDelegate(new IncreaseDelegate(*model_, grid_));
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->viewport()->installEventFilter(this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &ArticleGrid::ShowDataPopup);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionMoved, this, &ArticleGrid::OnSectionMoved);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, &ArticleGrid::OnSectionResized);
    // A click on a column header sorts by its field, as the sort dialog does.
    new HeaderSortClicks(*grid_->horizontalHeader(), *model_, *doc_,
                         [this](const std::array<int32_t, 3>& keys) { hooks_.sortByHeader(keys); });
    resizeRest_.setSingleShot(true);
    resizeRest_.setInterval(700);
    grid_->setEnabled(false);
    // The selection follows every reset of the rows at once, before any article of the old rows
    // can be freed (a removal resets the rows to none first).
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting_ = true; });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        selection_.Rebase(model_->ShownRows());
        resetting_ = false;
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ArticleGrid::ReadSelection);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ArticleGrid::ReadSelection);
}

void ArticleGrid::ReadSelection() {
    if (resetting_) return;
    const int before = selection_.Count();
    std::vector<int> rows;
    for (const QItemSelectionRange& range : grid_->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    selection_.Assign(rows, grid_->currentIndex().row());
    if ((before > 1 || selection_.Count() > 1 || before != selection_.Count()) && hooks_.selectionChanged)
        hooks_.selectionChanged();
}

void ArticleGrid::ShowSelection() {
    QItemSelection shown;
    const std::vector<int> rows = selection_.SelectedRows();
    const int columns = std::max(1, model_->columnCount()) - 1;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        shown.select(model_->index(rows[i], 0), model_->index(rows[j], columns));
        i = j + 1;
    }
    const int focus = selection_.Focus();
    grid_->selectionModel()->setCurrentIndex(model_->index(focus, 0), QItemSelectionModel::NoUpdate);
    grid_->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(model_->index(focus, 0));
}

void ArticleGrid::SelectOnlyRow(int row) {
    const QModelIndex index = model_->index(row, 0);
    if (!index.isValid()) return;
    grid_->selectionModel()->setCurrentIndex(index,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
}

void ArticleGrid::SelectArticles(std::span<const ArticleView> articles) {
    std::vector<int> rows;
    for (ArticleView a : articles)
        if (const int row = model_->RowOf(a); row >= 0) rows.push_back(row);
    if (rows.empty()) return;
    const int focus = rows.front();
    std::sort(rows.begin(), rows.end());
    selection_.Assign(rows, focus);
    ShowSelection();
}

void ArticleGrid::FocusRow(int row) {
    const QModelIndex index = model_->index(row, 0);
    if (!index.isValid()) return;
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    grid_->scrollTo(index);
}

void ArticleGrid::SelectAll() {
    if (model_->rowCount() == 0) return;
    if (!grid_->currentIndex().isValid())
        grid_->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
    grid_->selectAll();
}

void ArticleGrid::RebuildList() {
    if (doc_->Loaded()) hooks_.sortPending();
    rebuilding_ = true;
    // The selected article stays selected while it is in the new list, otherwise the first row
    // is; after a removal the row of the removed article is (its follower).
    const int removedRow = rowAfterRebuild_;
    rowAfterRebuild_ = -1;
    const ArticleView keep =
        removedRow < 0 && model_->Formatter() ? model_->ArticleAt(grid_->currentIndex().row()) : nullptr;
    const bool loaded = doc_->Loaded() && doc_->collection.currentCategory != kNoView;
    const std::unique_ptr<ViewFilter> filter =
        loaded ? filter_.MakeViewFilter(doc_->collection.currentCategory, &doc_->collection) : nullptr;
    model_->Rebuild(loaded ? &doc_->collection : nullptr, settings_, locale_, viewState_.pseudoMask,
                    filter.get());
    const ColumnLayout& layout = model_->Layout();
    for (std::size_t i = 0; i < layout.size(); ++i)
        grid_->setColumnWidth(static_cast<int>(i), std::max(8, layout[i].Spaltenbreite));
    grid_->setEnabled(loaded);
    // The grid is the window's only input: it takes the keys as soon as there is something to show.
    if (loaded) grid_->setFocus();
    // Several selected articles still shown stay selected, the focus on its article or the
    // nearest of them.
    if (model_->rowCount() > 0 && selection_.Count() > 1 && selection_.Focus() >= 0) {
        ShowSelection();
    } else if (model_->rowCount() > 0) {
        int row = keep ? model_->RowOf(keep) : -1;
        if (row < 0) row = removedRow >= 0 ? std::min(removedRow, model_->rowCount() - 1) : 0;
        SelectOnlyRow(row);
    }
    rebuilding_ = false;
    hooks_.rebuilt();
}

void ArticleGrid::Clear() {
    model_->Rebuild(nullptr, settings_, locale_, kNoPseudoMask);
}

ArticleView ArticleGrid::CurrentArticle() const {
    return model_->ArticleAt(grid_->currentIndex().row());
}

void ArticleGrid::SelectArticle(ArticleView a) {
    const int row = a ? model_->RowOf(a) : -1;
    if (row >= 0) SelectOnlyRow(row);
}

void ArticleGrid::ArticleRemoved() {
    // The grid must not show the article while it is freed; the rebuild that follows comes back
    // to the same row. Of several articles removed at once the first empties the list: the rest
    // find nothing left to let go of.
    if (!model_->Formatter()) return;
    rowAfterRebuild_ = grid_->currentIndex().row();
    model_->Rebuild(nullptr, settings_, locale_, kNoPseudoMask);
}

void ArticleGrid::OnSectionMoved(int, int oldVisual, int newVisual) {
    if (rebuilding_ || !model_->Formatter()) return;
    {
        // The layout takes the move; the header goes back to showing columns in layout order.
        QSignalBlocker block(grid_->horizontalHeader());
        grid_->horizontalHeader()->moveSection(newVisual, oldVisual);
    }
    SimpleEditCommand move =
        MoveColumnCommand(static_cast<std::size_t>(oldVisual), static_cast<std::size_t>(newVisual));
    doc_->Run(move);
    RebuildList();
}

void ArticleGrid::OnSectionResized(int logical, int, int newSize) {
    if (rebuilding_ || !model_->Formatter()) return;
    const ColumnLayout& layout = ActiveLayout(doc_->collection);
    if (logical < 0 || static_cast<std::size_t>(logical) >= layout.size()) return;
    if (layout[static_cast<std::size_t>(logical)].Spaltenbreite == newSize) return;
    // A width after the mouse rested starts a step of its own.
    if (!resizeRest_.isActive()) widthDrag_.End();
    resizeRest_.start();
    SimpleEditCommand width = ColumnWidthCommand(static_cast<std::size_t>(logical), newSize);
    doc_->Run(width, widthDrag_);
    resized_ = true;
}

bool ArticleGrid::EqualisingAnswer() {
    bool copy = EqualisesLayouts(settings_);
    if (copy && AsksBeforeEqualising(settings_, doc_->collection))
        copy = hooks_.prompter().Ask(kEqualiseQuestion, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
    return copy;
}

void ArticleGrid::ShowDataPopup(const QPoint& pos) {
    // Only below the header row (the viewport starts there); the row under the mouse becomes current.
    // A row of the selection takes the focus and the selection stays; another row is selected alone.
    QModelIndex index = grid_->indexAt(pos);
    if (index.isValid()) {
        if (selection_.IsSelected(index.row()))
            grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else
            SelectOnlyRow(index.row());
    }
    if (dataPopup_) dataPopup_->exec(grid_->viewport()->mapToGlobal(pos));
}

bool ArticleGrid::eventFilter(QObject* watched, QEvent* event) {
    // The mouse button let go after resizing a column: the new width goes to every layout when
    // the options say so.
    if (event->type() == QEvent::MouseButtonRelease && watched == grid_->horizontalHeader()->viewport() &&
        resized_) {
        resized_ = false;
        if (!resizeRest_.isActive()) widthDrag_.End();
        const bool equalise = EqualisingAnswer();
        SimpleEditCommand rule = ColumnWidthEqualiseCommand(equalise);
        doc_->Run(rule, widthDrag_); // joins the drag's step
        RebuildList();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kv
