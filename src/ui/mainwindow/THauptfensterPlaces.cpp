// THauptfenster: the storage places. The dialog of the tree, the selected articles into a place,
// the list of a place's articles (with the places inside it) and of the articles missing at a
// stocktake, and the labels of places. Each change is one call into core
// (core/companion/StoragePlaces.h).
#include <QTimer>

#include "core/companion/PlaceViews.h"
#include "core/companion/StoragePlaces.h"
#include "core/printing/PlaceLabels.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/places/PlaceChooser.h"
#include "ui/places/StoragePlacesDialog.h"
#include "ui/platform/QtText.h"
#include "ui/printing/BoxLabelsDialog.h"

namespace kv {

namespace {

std::string Articles(std::size_t n) {
    return n == 1 ? "1 article" : std::to_string(n) + " articles";
}

} // namespace

void THauptfenster::MenuExtrasLagerorteClick() {
    if (!doc_->Loaded()) return;
    StoragePlacesHost host;
    host.changed = [this] {
        // The list of a place follows its new name, and ends with the place.
        if (filter_.PlaceViewOn()) {
            const PlaceTree tree = PlaceTree::Read(doc_->collection.companion);
            if (tree.Find(filter_.ViewedPlace()))
                filter_.SetPlaceView(filter_.ViewedPlace(), PlaceViewLabel(tree, filter_.ViewedPlace()));
            else
                filter_.Clear();
        }
        SelectView(kRefreshView);
        UpdateCommands();
    };
    host.showArticles = [this](PlaceId place) { ShowPlaceArticles(place); };
    host.printLabels = [this](const std::vector<PlaceId>& places) { PrintPlaceLabels(places); };
    StoragePlacesDialog dialog(*doc_, *prompt_, std::move(host), this);
    // On first use the texts the articles have may become the places: asked once the tree shows.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.OfferFirstUse(); });
    dialog.exec();
}

void THauptfenster::MenuBearbeitenLagerortClick() {
    if (!doc_->Loaded() || !doc_->Writable()) return;
    std::vector<ArticleView> articles = articleGrid_->Selection().SelectedArticles();
    if (articles.empty())
        if (ArticleView a = SelectedArticle()) articles.push_back(a);
    if (articles.empty()) return;
    const Collection& c = doc_->collection;
    const PlaceTree tree = PlaceTree::Read(c.companion);
    if (tree.Empty()) {
        prompt_->Tell("There are no storage places yet. Make them in Extras > Storage places.",
                      MessageKind::Information);
        return;
    }
    // Where they stand now, when they all stand in the same place.
    const PlacedArticles placed(c);
    PlaceChoice choice;
    choice.offerNone = true;
    choice.current = placed.PlaceOf(*articles.front());
    for (ArticleView a : articles)
        if (placed.PlaceOf(*a) != choice.current) choice.current = kNoPlace;
    PlaceChooserDialog dialog(
        tree, QStringLiteral("Move to storage place"),
        ToQt("Move " +
             (articles.size() == 1 ? std::string("the article") : "the " + Articles(articles.size())) +
             " to:"),
        choice, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const PlaceId place = dialog.Chosen();

    std::vector<ArticleId> ids;
    for (ArticleView a : articles) ids.push_back(a->id);
    bool numbers = false;
    const std::vector<ArticleId> without = WithoutOwnNumber(c, ids);
    if (place != kNoPlace && !without.empty()) {
        const Answer a = prompt_->Ask(
            (without.size() == 1 && articles.size() == 1
                 ? std::string("The article has")
                 : Articles(without.size()) + (without.size() == 1 ? " has" : " have")) +
                " no inventory number of its own (it is empty, or another article has it too) and cannot "
                "stand "
                "in a place without one. Give " +
                (without.size() == 1 ? "it the next free number?" : "them the next free numbers?"),
            MessageKind::Question, Buttons::YesNoCancel);
        if (a == Answer::Cancel) return;
        numbers = a == Answer::Yes;
    }
    PutArticles(*doc_, ids, place, numbers);
    SelectView(kRefreshView);
    UpdateCommands();
}

void THauptfenster::ShowPlaceArticles(PlaceId place) {
    const PlaceTree tree = PlaceTree::Read(doc_->collection.companion);
    if (!tree.Find(place)) return;
    filter_.SetPlaceView(place, PlaceViewLabel(tree, place));
    // A place holds articles of every category: its list is the all-articles view.
    SelectAllArticles();
    UpdateCommands();
}

void THauptfenster::MenuExtrasLagerortAnsichtClick() {
    if (!doc_->Loaded()) return;
    if (filter_.PlaceViewOn()) {
        filter_.Clear();
        SelectView(kRefreshView);
        UpdateCommands();
        return;
    }
    const PlaceTree tree = PlaceTree::Read(doc_->collection.companion);
    if (tree.Empty()) {
        prompt_->Tell("There are no storage places yet. Make them in Extras > Storage places.",
                      MessageKind::Information);
        UpdateCommands();
        return;
    }
    PlaceChooserDialog dialog(tree, QStringLiteral("Articles by storage place"),
                              QStringLiteral("Show the articles in the place (and in the places inside it):"),
                              PlaceChoice{}, this);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == kNoPlace) {
        UpdateCommands(); // the item's check follows the view, not the click
        return;
    }
    ShowPlaceArticles(dialog.Chosen());
}

void THauptfenster::MenuDateiEtikettenClick() {
    if (!doc_->Loaded()) return;
    const PlaceTree tree = PlaceTree::Read(doc_->collection.companion);
    if (tree.Empty()) {
        prompt_->Tell("There are no storage places yet. Make them in Extras > Storage places.",
                      MessageKind::Information);
        return;
    }
    PlaceChoice choice;
    choice.many = true;
    choice.current = filter_.ViewedPlace(); // the place the list shows, ticked already
    PlaceChooserDialog dialog(tree, QStringLiteral("Labels for storage places"),
                              QStringLiteral("Tick the places that get a label:"), choice, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintPlaceLabels(dialog.ChosenMany());
}

void THauptfenster::PrintPlaceLabels(const std::vector<PlaceId>& places) {
    if (places.empty()) return;
    BoxLabelsDialog dialog(PlaceLabels(doc_->collection, places, settings_.WebCatalogueAddress), *prompt_,
                           *choose_, this,
                           QString::fromStdString((start_.programFolder / "english.lng").string()));
    dialog.exec();
}

void THauptfenster::MenuExtrasFehlendClick() {
    if (!doc_->Loaded()) return;
    if (filter_.MissingOn()) {
        filter_.Clear();
        SelectView(kRefreshView);
    } else {
        filter_.SetMissingView();
        SelectAllArticles();
    }
    UpdateCommands();
}

} // namespace kv
