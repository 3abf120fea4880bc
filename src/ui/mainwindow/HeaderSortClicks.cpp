#include "ui/mainwindow/HeaderSortClicks.h"

#include <QHeaderView>

#include "core/document/Document.h"
#include "core/sort/HeaderSort.h"
#include "ui/mainwindow/ArticleTableModel.h"

namespace kv {

HeaderSortClicks::HeaderSortClicks(QHeaderView& header, const ArticleTableModel& model, const Document& doc,
                                   std::function<void(const std::array<int32_t, 3>&)> sortBy)
    : QObject(&header), header_(header), model_(model), doc_(doc), sortBy_(std::move(sortBy)) {
    setObjectName(QStringLiteral("HeaderSortClicks"));
    header_.setSectionsClickable(true);
    header_.setSortIndicatorShown(true);
    // The header reports a click only when the mouse went down and up on the same section without
    // a drag; a drag is a column move.
    connect(&header_, &QHeaderView::sectionClicked, this, &HeaderSortClicks::Clicked);
    // Every rebuild of the list resets the model: the columns may have moved or changed.
    connect(&model_, &QAbstractItemModel::modelReset, this, &HeaderSortClicks::ShowArrow);
    ShowArrow();
}

void HeaderSortClicks::ShowArrow() {
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (doc_.Loaded() && model_.Formatter()) {
        if (std::optional<HeaderArrow> arrow = HeaderArrowOf(doc_.collection.sortKeys)) {
            for (int i = 0; i < model_.columnCount() && column < 0; ++i)
                if (model_.FieldOfColumn(i) == arrow->fieldId) column = i;
            order = arrow->descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
    }
    if (header_.sortIndicatorSection() != column || header_.sortIndicatorOrder() != order)
        header_.setSortIndicator(column, order);
}

void HeaderSortClicks::Clicked(int column) {
    std::optional<std::array<int32_t, 3>> keys;
    if (doc_.Loaded() && model_.Formatter())
        keys = KeysAfterHeaderClick(doc_.collection.sortKeys, model_.FieldOfColumn(column));
    if (!keys) {
        ShowArrow(); // the header has moved its arrow to the clicked column by itself
        return;
    }
    sortBy_(*keys);
    ShowArrow();
}

} // namespace kv
