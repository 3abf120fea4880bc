#pragma once
// Sorting the list by a click on a column header. The clicked column's field becomes the first sort
// key of the collection (a second click on it reverses the order), the collection is sorted and
// counts as changed, as after the sort dialog. The header shows an arrow at the column of the
// first key, put back after every rebuild of the list. A drag of a header moves the column and
// does not sort; a column whose field has no sort rule does not react.
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>

class QHeaderView;

namespace kv {

class ArticleTableModel;
class Document;

class HeaderSortClicks : public QObject {
public:
    // `header` shows the columns of `model`; `sortBy` runs the sort with the keys the click chose
    // and shows the list again. The object lives as long as the header.
    HeaderSortClicks(QHeaderView& header, const ArticleTableModel& model, const Document& doc,
                     std::function<void(const std::array<int32_t, 3>&)> sortBy);

    // Puts the arrow at the column of the first key that orders the list (none when that field is
    // not a column of the view).
    void ShowArrow();

private:
    void Clicked(int column);

    QHeaderView& header_;
    const ArticleTableModel& model_;
    const Document& doc_;
    std::function<void(const std::array<int32_t, 3>&)> sortBy_;
};

} // namespace kv
