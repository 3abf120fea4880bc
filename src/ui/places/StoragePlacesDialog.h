#pragma once
// Extras > Storage places: the tree of places with the number of articles in each (with the places
// inside it) and the date of its last stocktake. Places are made, renamed, deleted (the articles
// of a deleted place go where the user says) and moved by dragging; a stocktake, the list of a
// place's articles and labels start from here. Each change is one step of the history.
#include <QDialog>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "core/companion/StoragePlaces.h"

class QPushButton;

namespace kv {

class Document;
class Prompter;

// The tree widget of the dialog: a place dropped on another goes into it, dropped on the upper or
// lower edge of another it goes before or after it, dropped below every place it goes to the top
// level's end. The dialog moves it; the widget itself moves nothing.
class PlaceTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    enum class Drop { Before, Into, After };
    using QTreeWidget::QTreeWidget;
    // Where a drop at `pos` (in the viewport) puts a place: next to or into the place returned
    // (kNoPlace: after the last place at the top).
    std::pair<PlaceId, Drop> DropTarget(QPoint pos) const;
    // What a drop of the current place at `pos` does (the drop event comes here).
    void DropCurrentAt(QPoint pos);

signals:
    void PlaceDropped(PlaceId moved, PlaceId target, PlaceTreeWidget::Drop where);

protected:
    void dropEvent(QDropEvent* event) override;
};

struct StoragePlacesHost {
    std::function<void()> changed;                                // after each change: the list follows
    std::function<void(PlaceId)> showArticles;                    // the list shows the place's articles
    std::function<void(const std::vector<PlaceId>&)> printLabels; // none: no labels button
};

class StoragePlacesDialog : public QDialog {
    Q_OBJECT
public:
    StoragePlacesDialog(Document& doc, Prompter& prompter, StoragePlacesHost host, QWidget* parent = nullptr);

    // When no place exists yet but articles have storage-place texts: asks whether the texts
    // become places, and makes them.
    void OfferFirstUse();
    // The tree as the companion holds it now, the place `select` (or the one selected before) current.
    void Refresh(PlaceId select = kNoPlace);
    PlaceId Current() const;
    PlaceTreeWidget* Tree() const { return tree_; }

    void NewClick(bool atTop);
    void RenameClick();
    void DeleteClick();
    void StocktakeClick();
    void ShowArticlesClick();
    void LabelsClick();
    void FromTextsClick();
    // The move a drop asks for.
    void MoveByDrop(PlaceId moved, PlaceId target, PlaceTreeWidget::Drop where);

private:
    // Runs a command of the companion: a refusal is told, the tree and the list follow.
    void Change(const std::function<void()>& command, PlaceId select = kNoPlace);
    // Asks for a name; empty when cancelled.
    QString AskName(const QString& title, const QString& label, const QString& name);
    void MakeFromTexts(bool firstUse);
    void UpdateButtons();

    Document& doc_;
    Prompter& prompter_;
    StoragePlacesHost host_;
    PlaceTreeWidget* tree_;
    QPushButton* new_;
    QPushButton* newTop_;
    QPushButton* rename_;
    QPushButton* delete_;
    QPushButton* stocktake_;
    QPushButton* show_;
    QPushButton* labels_;
    QPushButton* fromTexts_;
};

} // namespace kv
