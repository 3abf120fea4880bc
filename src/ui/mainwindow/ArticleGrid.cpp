#include "ui/mainwindow/ArticleGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "core/view/LayoutEditing.h"
#include "ui/history/UndoCommands.h"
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
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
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
    new HeaderSortClicks(*grid_->horizontalHeader(), *model_, *doc_, [this] { hooks_.sortedByHeader(); });
    grid_->setEnabled(false);
}

void ArticleGrid::RebuildList() {
    if (doc_->Loaded()) hooks_.sortPending();
    rebuilding_ = true;
    // The selected article stays selected while it is in the new list, otherwise the first row
    // is; after a removal the row of the removed article is (its follower).
    const int removedRow = rowAfterRebuild_;
    rowAfterRebuild_ = -1;
    const ArticleHandle keep =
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
    if (model_->rowCount() > 0) {
        int row = keep ? model_->RowOf(keep) : -1;
        if (row < 0) row = removedRow >= 0 ? std::min(removedRow, model_->rowCount() - 1) : 0;
        grid_->selectRow(row);
        grid_->scrollTo(model_->index(row, 0));
    }
    rebuilding_ = false;
    hooks_.rebuilt();
}

void ArticleGrid::Clear() {
    model_->Rebuild(nullptr, settings_, locale_, kNoPseudoMask);
}

ArticleHandle ArticleGrid::CurrentArticle() const {
    return model_->ArticleAt(grid_->currentIndex().row());
}

void ArticleGrid::SelectArticle(ArticleHandle a) {
    const int row = a ? model_->RowOf(a) : -1;
    if (row < 0) return;
    grid_->selectRow(row);
    grid_->scrollTo(model_->index(row, 0));
}

void ArticleGrid::ArticleRemoved() {
    // The grid must not show the article while it is freed; the rebuild that follows comes back
    // to the same row.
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
    Collection& c = undo_->Begin();
    if (MoveColumn(ActiveLayout(c), static_cast<std::size_t>(oldVisual),
                   static_cast<std::size_t>(newVisual))) {
        c.RecomputeMarks();
        undo_->End("move of a column");
    }
    RebuildList();
}

void ArticleGrid::OnSectionResized(int logical, int, int newSize) {
    if (rebuilding_ || !model_->Formatter()) return;
    const ColumnLayout& layout = ActiveLayout(doc_->collection);
    if (logical < 0 || static_cast<std::size_t>(logical) >= layout.size()) return;
    if (layout[static_cast<std::size_t>(logical)].Spaltenbreite == newSize) return;
    undo_->ColumnResize(
        [&](Collection& c) { ActiveLayout(c)[static_cast<std::size_t>(logical)].Spaltenbreite = newSize; });
    resized_ = true;
}

void ArticleGrid::ApplyEqualisingRule(Collection& c) {
    bool copy = EqualisesLayouts(settings_);
    if (copy && AsksBeforeEqualising(settings_, c))
        copy = hooks_.prompter().Ask(kEqualiseQuestion, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
    if (copy) {
        EqualiseLayouts(c); // part of the step of the column change that asked for it
    } else {
        c.equalLayout = false;
    }
}

void ArticleGrid::ShowDataPopup(const QPoint& pos) {
    // Only below the header row (the viewport starts there); the row under the mouse becomes current.
    QModelIndex index = grid_->indexAt(pos);
    if (index.isValid()) grid_->setCurrentIndex(index);
    if (dataPopup_) dataPopup_->exec(grid_->viewport()->mapToGlobal(pos));
}

bool ArticleGrid::eventFilter(QObject* watched, QEvent* event) {
    // The mouse button let go after resizing a column: the new width goes to every layout when
    // the options say so.
    if (event->type() == QEvent::MouseButtonRelease && watched == grid_->horizontalHeader()->viewport() &&
        resized_) {
        resized_ = false;
        undo_->ColumnResize([this](Collection& c) { ApplyEqualisingRule(c); }); // joins the drag's step
        RebuildList();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kv
