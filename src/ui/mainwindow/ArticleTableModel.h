#pragma once
// A plain table of the current view's articles for the grid `Datenbereich`: one row per article
// of the view in display order, the columns of the active layout.
#include <QAbstractTableModel>
#include <vector>

#include "core/data/Collection.h"

namespace kv {

class ArticleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArticleTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Recomputes the rows and columns from the collection (null: empty grid).
    void Rebuild(const Collection* collection);
    ArticleHandle ArticleAt(int row) const;
    const ColumnLayout& Layout() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Collection* collection_ = nullptr;
    std::vector<ArticleHandle> rows_;
};

} // namespace kv
