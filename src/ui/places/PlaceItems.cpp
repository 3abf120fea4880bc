/*
 * Builds the tree widget items for the places and stores each place's id in the UserRole data of
 * column 0, which PlaceOfItem reads back.
 */
#include "ui/places/PlaceItems.h"

#include <QTreeWidget>

namespace kv {

QHash<PlaceId, QTreeWidgetItem*> FillPlaceItems(QTreeWidget& widget, const PlaceTree& places,
                                                QTreeWidgetItem* top) {
    QHash<PlaceId, QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(places.Size()));
    for (const Place& p : places.Places()) {
        // Places come in tree order, so a parent's item normally exists already; a parent missing
        // from items makes the place go under top.
        QTreeWidgetItem* parent = p.parent == kNoPlace ? top : items.value(p.parent, top);
        // With no top, the item becomes a top-level item of the widget.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&widget);
        item->setText(0, PlaceText(p.name));
        SetPlaceOfItem(*item, p.id);
        items.insert(p.id, item);
    }
    return items;
}

PlaceId PlaceOfItem(const QTreeWidgetItem* item) {
    // A null item gives kNoPlace.
    return item ? item->data(0, Qt::UserRole).toLongLong() : kNoPlace;
}

void SetPlaceOfItem(QTreeWidgetItem& item, PlaceId id) {
    item.setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(id));
}

} // namespace kv
