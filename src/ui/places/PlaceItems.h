#pragma once
// The storage places as items of a tree widget, shared by the storage places dialog and the place
// chooser: one item per place under its parent's item, the place's id in the item's data.
#include <QHash>
#include <QString>

#include "core/companion/PlaceTree.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

// Adds the places to `widget` in tree order, the name in column 0; returns the
// item of each place. `top` (may be null) is the item the top places go under.
QHash<PlaceId, QTreeWidgetItem*> FillPlaceItems(QTreeWidget& widget, const PlaceTree& places,
                                                QTreeWidgetItem* top = nullptr);
// The place an item stands for (kNoPlace for none, or for an item that is no place).
PlaceId PlaceOfItem(const QTreeWidgetItem* item);
void SetPlaceOfItem(QTreeWidgetItem& item, PlaceId id);
// A path or name of the companion (UTF-8) for a window.
inline QString PlaceText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace kv
