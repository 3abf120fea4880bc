#pragma once
// A stocktake of a storage place: its articles and those of the places inside it, each with a box
// to tick when it is found. OK marks the places checked on the date chosen, the ticked articles
// present and the others missing.
#include <QDialog>
#include <string>
#include <vector>

#include "core/companion/StoragePlaces.h"

class QDateEdit;
class QListWidget;

namespace kv {

class StocktakeDialog : public QDialog {
    Q_OBJECT
public:
    StocktakeDialog(const Collection& c, const PlaceTree& tree, PlaceId place, QWidget* parent = nullptr);

    // The place and those inside it.
    const std::vector<PlaceId>& Places() const { return places_; }
    // "2025-03-01"
    std::string Date() const;
    std::vector<StocktakeMark> Marks() const;
    QListWidget* List() const { return list_; }

private:
    std::vector<PlaceId> places_;
    QDateEdit* date_;
    QListWidget* list_;
};

} // namespace kv
