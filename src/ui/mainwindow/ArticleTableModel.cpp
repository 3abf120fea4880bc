/*
 * Presents the rows of the collection's current view as a Qt table model, with one column per
 * entry of the active layout. Rebuild resets the model around every change: with a collection it
 * refills the rows through the view predicate, makes a CellFormatter and narrows the rows again by
 * any typed text. Without a collection it empties the rows and drops the formatter, so data and
 * headerData return nothing. SetTypedText narrows the rows when the typed text changes.
 */
#include "ui/mainwindow/ArticleTableModel.h"

#include "core/view/ViewState.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {
// Returned by reference when no view is chosen, so Layout always refers to a live object and
// columnCount is 0.
const ColumnLayout kEmptyLayout;
}

void ArticleTableModel::Rebuild(const Collection* c, const Settings& settings, const LocaleFormats& locale,
                                int32_t pseudoMask, const ViewFilter* filter) {
    beginResetModel();
    collection_ = c;
    if (c) {
        rows_.Rebuild(*c, ViewPredicate(*c, pseudoMask, filter));
        formatter_ = std::make_unique<CellFormatter>(*c, settings, locale);
        // The type-ahead was prepared over the old rows; it is prepared again from the new rows
        // only when typed text is pending.
        typeAhead_.Clear();
        if (!typed_.empty()) {
            typeAhead_.Prepare(rows_.Rows(), *formatter_, Layout());
            rows_.Keep(typeAhead_.Narrow(typed_));
        }
    } else {
        typeAhead_.Clear();
        rows_.Clear();
        formatter_.reset();
    }
    endResetModel();
}

void ArticleTableModel::SetTypedText(const std::string& typed) {
    // Typing the same text again causes no model reset.
    if (typed == typed_) return;
    typed_ = typed;
    // Without a formatter the text is only stored, and the next Rebuild with a collection applies
    // it.
    if (!formatter_) return;
    beginResetModel();
    // Until the first letter the rows are the whole view: that is what gets prepared.
    if (!typeAhead_.Prepared()) typeAhead_.Prepare(rows_.Rows(), *formatter_, Layout());
    rows_.Keep(typeAhead_.Narrow(typed_));
    endResetModel();
}

void ArticleTableModel::PrepareTypeAhead() {
    // Preparing only while nothing is typed keeps the prepared rows the whole view, not an already
    // narrowed list.
    if (formatter_ && typed_.empty() && !typeAhead_.Prepared())
        typeAhead_.Prepare(rows_.Rows(), *formatter_, Layout());
}

const ColumnLayout& ArticleTableModel::Layout() const {
    return collection_ && collection_->currentCategory != kNoView ? ActiveLayout(*collection_) : kEmptyLayout;
}

int ArticleTableModel::FieldOfColumn(int column) const {
    const ColumnLayout& l = Layout();
    // A column outside the layout gives field 0, which headerData shows as an empty header.
    return column >= 0 && static_cast<std::size_t>(column) < l.size()
               ? l[static_cast<std::size_t>(column)].Feld
               : 0;
}

int ArticleTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.Count();
}

int ArticleTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Layout().size());
}

QVariant ArticleTableModel::data(const QModelIndex& index, int role) const {
    // Checking against columnCount keeps the layout lookup below in range.
    if (!formatter_ || !index.isValid() || index.column() >= columnCount()) return {};
    const TZelle& z = Layout()[static_cast<std::size_t>(index.column())];
    if (role == Qt::DisplayRole) {
        ArticleView a = rows_.At(index.row());
        // A row without an article gives an empty cell, not text.
        return a ? ToQt(formatter_->Text(*a, z.Feld)) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        // Any alignment other than right or centred is drawn left, and every cell is centred
        // vertically.
        Qt::Alignment h = z.Ausrichtung == kRechtsbuendig ? Qt::AlignRight
                          : z.Ausrichtung == kZentriert   ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    return {};
}

QVariant ArticleTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers, other roles and the state without a formatter fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !formatter_)
        return QAbstractTableModel::headerData(section, orientation, role);
    int id = FieldOfColumn(section);
    return id ? ToQt(formatter_->Header(id)) : QVariant();
}

} // namespace kv
