#pragma once
// The grid's model: the rows of the current view in display order and the columns of the active
// layout. Cell texts are computed only for the cells Qt asks for; a rebuild only walks the chain
// once for the row list and the sums.
#include <QAbstractTableModel>
#include <memory>
#include <span>

#include "core/records/Collection.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"
#include "core/view/CellFormatter.h"
#include "core/view/TypeAhead.h"
#include "core/view/ViewPredicate.h"
#include "core/view/ViewRows.h"

namespace kv {

class ArticleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArticleTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Recomputes rows, columns and sums (null collection: an empty grid that holds no article).
    // `filter` is the filter or maintenance view in force, or null. A typed text in force narrows
    // the new rows too.
    void Rebuild(const Collection* collection, const Settings& settings, const LocaleFormats& locale,
                 int32_t pseudoMask, const ViewFilter* filter = nullptr);
    // Find as you type: shows only the rows of the view whose shown texts contain `typed`
    // (Windows-1252; empty: the whole view again).
    void SetTypedText(const std::string& typed);
    // Reads the view's texts for find as you type ahead of the first letter (when the search box
    // gets the focus), so that the first keystroke only has to scan them.
    void PrepareTypeAhead();
    const std::string& TypedText() const { return typed_; }
    ArticleView ArticleAt(int row) const { return rows_.At(row); }
    int RowOf(ArticleView a) const { return rows_.RowOf(a); }
    const ViewSums& Sums() const { return rows_.Sums(); }
    // Every row's article, in the grid's order.
    std::span<const ArticleView> Rows() const { return rows_.Rows(); }
    // The rows as the view keeps them (what a selection of the grid is attached to).
    const ViewRows& ShownRows() const { return rows_; }
    const ColumnLayout& Layout() const;
    const CellFormatter* Formatter() const { return formatter_.get(); }
    // The field id of a column, 0 outside the layout.
    int FieldOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Collection* collection_ = nullptr;
    ViewRows rows_;
    std::unique_ptr<CellFormatter> formatter_;
    std::string typed_;
    // Prepared for the whole view while a text narrows it; rows_ then holds what it left.
    TypeAhead typeAhead_;
};

} // namespace kv
