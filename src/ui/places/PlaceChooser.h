#pragma once
// Choosing storage places: one (where the selected articles go, where a deleted place's articles
// go, which place the list shows) or several (the places to print labels for).
#include <QDialog>
#include <QHash>
#include <unordered_set>
#include <vector>

#include "core/companion/PlaceTree.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

struct PlaceChoice {
    bool many = false;                    // check boxes: several places
    bool offerNone = false;               // "No storage place" first (one place only)
    PlaceId current = kNoPlace;           // chosen at the start
    std::unordered_set<PlaceId> excluded; // shown but not to be chosen
};

class PlaceChooserDialog : public QDialog {
    Q_OBJECT
public:
    PlaceChooserDialog(const PlaceTree& tree, const QString& title, const QString& prompt, PlaceChoice choice,
                       QWidget* parent = nullptr);

    // The place chosen (kNoPlace: "No storage place"); only with a one-place choice.
    PlaceId Chosen() const;
    // The places checked, in tree order; only with a several-place choice.
    std::vector<PlaceId> ChosenMany() const;
    QTreeWidget* Tree() const { return tree_; }

private:
    void UpdateOk();

    PlaceChoice choice_;
    QTreeWidget* tree_;
    QPushButton* ok_;
    QHash<PlaceId, QTreeWidgetItem*> items_;
    QTreeWidgetItem* none_ = nullptr;
};

} // namespace kv
