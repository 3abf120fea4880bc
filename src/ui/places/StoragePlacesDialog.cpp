/*
 * Shows the storage-place tree read anew from the collection's companion, with each place's
 * article count from CountsWithin and its stored stocktake date, beside a column of buttons that
 * act on the current place or on the selection. Each action first asks for what it needs: a name,
 * where a deleted place's articles go, or a stocktake's marks. It then goes through Change, which
 * runs the companion command inside RunCommand, rebuilds the tree with a chosen place current, and
 * calls the host's changed callback. A drag is handled in two stages: PlaceTreeWidget turns the
 * drop into a queued PlaceDropped signal and moves nothing, and MoveByDrop works out the parent
 * and index and issues the move. UpdateButtons allows changes only while the document is loaded
 * and writable and its companion is not read-only.
 */
#include "ui/places/StoragePlacesDialog.h"

#include <QDate>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/document/Document.h"
#include "core/platform/Prompter.h"
#include "core/text/Cp1252.h"
#include "ui/places/PlaceChooser.h"
#include "ui/places/PlaceItems.h"
#include "ui/places/StocktakeDialog.h"
#include "ui/platform/CommandBoundary.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

// Column indices shared by the header's resize modes and each item's setText calls.
enum Column { kName = 0, kCount = 1, kChecked = 2 };

// The place's whole path is passed through Utf8ToCp1252 and put in double quotes, because the
// prompter's messages are std::string.
std::string Quoted(const PlaceTree& tree, PlaceId id) {
    return "\"" + Utf8ToCp1252(tree.Path(id)) + "\"";
}

// Only exactly 1 takes the singular: 0 gives "0 articles" and 3 gives "3 articles".
std::string Articles(std::size_t n) {
    return n == 1 ? "1 article" : std::to_string(n) + " articles";
}

} // namespace

// --- the tree widget ------------------------------------------------------------------------------

std::pair<PlaceId, PlaceTreeWidget::Drop> PlaceTreeWidget::DropTarget(QPoint pos) const {
    // No item under pos, as in the empty space below the last row, yields kNoPlace, which
    // MoveByDrop turns into the end of the top level.
    QTreeWidgetItem* item = itemAt(pos);
    if (!item) return {kNoPlace, Drop::After};
    const QRect r = visualItemRect(item);
    // Each edge band is a quarter of the row height, at least 2 pixels. For a 20-pixel row, the
    // top 5 pixels give Before, the bottom 5 give After and the middle 10 give Into.
    const int edge = std::max(2, r.height() / 4);
    if (pos.y() < r.top() + edge) return {PlaceOfItem(item), Drop::Before};
    if (pos.y() > r.bottom() - edge) return {PlaceOfItem(item), Drop::After};
    return {PlaceOfItem(item), Drop::Into};
}

void PlaceTreeWidget::dropEvent(QDropEvent* event) {
    // The widget moves nothing itself: the dialog moves the place in the companion and shows the
    // tree anew once the drag has ended.
    event->setDropAction(Qt::IgnoreAction);
    // IgnoreAction keeps the drag's source from removing the dragged item as a move would. Because
    // the base dropEvent is not called, QTreeWidget does not rearrange anything itself.
    event->accept();
    // Drop events reach the tree through its viewport, so this position is in the viewport
    // coordinates that itemAt in DropTarget expects.
    DropCurrentAt(event->position().toPoint());
}

void PlaceTreeWidget::DropCurrentAt(QPoint pos) {
    // Only the current item moves, even when several places are selected. A drag with no current
    // place does nothing.
    const PlaceId moved = PlaceOfItem(currentItem());
    if (moved == kNoPlace) return;
    const auto [target, where] = DropTarget(pos);
    // Queued so that the dialog's move, and the tree_->clear() in its Refresh, run after the drop
    // event has returned rather than while the view's drag handling is still on the stack.
    QMetaObject::invokeMethod(
        this, [this, moved, target = target, where = where] { emit PlaceDropped(moved, target, where); },
        Qt::QueuedConnection);
}

// --- the dialog ------------------------------------------------------------------------------------

StoragePlacesDialog::StoragePlacesDialog(Document& doc, Prompter& prompter, StoragePlacesHost host,
                                         QWidget* parent)
    : QDialog(parent), doc_(doc), prompter_(prompter), host_(std::move(host)) {
    setObjectName(QStringLiteral("StoragePlacesDialog"));
    setWindowTitle(QStringLiteral("Storage places"));
    auto* layout = new QHBoxLayout(this);

    tree_ = new PlaceTreeWidget(this);
    tree_->setObjectName(QStringLiteral("PlaceTree"));
    // Three columns, as in Column: the name, the count of articles and the checked date.
    tree_->setColumnCount(3);
    tree_->setHeaderLabels(
        {QStringLiteral("Storage place"), QStringLiteral("Articles"), QStringLiteral("Checked")});
    // Only the name column stretches; the count and date columns take the width of their contents.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(kCount, QHeaderView::ResizeToContents);
    tree_->header()->setSectionResizeMode(kChecked, QHeaderView::ResizeToContents);
    // Extended selection lets several places be chosen for labels, while every other action uses
    // Current alone.
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Drags start and land only within this tree, and dropEvent turns each drop into PlaceDropped.
    tree_->setDragDropMode(QAbstractItemView::InternalMove);
    tree_->setDefaultDropAction(Qt::MoveAction);
    layout->addWidget(tree_, 1);

    auto* side = new QVBoxLayout;
    // Each side button has the dialog as parent and gets an objectName. With autoDefault off, a
    // button that takes the focus does not become the one Enter presses.
    auto button = [this, side](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        side->addWidget(b);
        return b;
    };
    new_ = button("PlaceNew", QStringLiteral("&New place inside..."));
    newTop_ = button("PlaceNewTop", QStringLiteral("New place at the &top..."));
    rename_ = button("PlaceRename", QStringLiteral("&Rename..."));
    delete_ = button("PlaceDelete", QStringLiteral("&Delete..."));
    side->addSpacing(12);
    stocktake_ = button("PlaceStocktake", QStringLiteral("&Stocktake..."));
    show_ = button("PlaceShowArticles", QStringLiteral("Show &articles"));
    labels_ = button("PlaceLabels", QStringLiteral("&Labels..."));
    // Without a printLabels callback the labels button stays hidden, and LabelsClick checks the
    // callback again.
    labels_->setVisible(static_cast<bool>(host_.printLabels));
    fromTexts_ = button("PlaceFromTexts", QStringLiteral("Places from the te&xts..."));
    side->addStretch();
    QPushButton* close = button("PlaceClose", QStringLiteral("Close"));
    layout->addLayout(side);

    connect(new_, &QPushButton::clicked, this, [this] { NewClick(false); });
    connect(newTop_, &QPushButton::clicked, this, [this] { NewClick(true); });
    connect(rename_, &QPushButton::clicked, this, &StoragePlacesDialog::RenameClick);
    connect(delete_, &QPushButton::clicked, this, &StoragePlacesDialog::DeleteClick);
    connect(stocktake_, &QPushButton::clicked, this, &StoragePlacesDialog::StocktakeClick);
    connect(show_, &QPushButton::clicked, this, &StoragePlacesDialog::ShowArticlesClick);
    connect(labels_, &QPushButton::clicked, this, &StoragePlacesDialog::LabelsClick);
    connect(fromTexts_, &QPushButton::clicked, this, &StoragePlacesDialog::FromTextsClick);
    // Close only accepts the dialog, because every change has already gone into the document
    // through Change.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &StoragePlacesDialog::UpdateButtons);
    // A double-click reaches RenameClick even while the rename button is disabled, so RenameClick
    // checks that button itself.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { RenameClick(); });
    connect(tree_, &PlaceTreeWidget::PlaceDropped, this, &StoragePlacesDialog::MoveByDrop);

    // Refresh ends with UpdateButtons, which sets the first enabled states.
    Refresh();
    resize(620, 460);
}

PlaceId StoragePlacesDialog::Current() const {
    QTreeWidgetItem* item = tree_->currentItem();
    // The item must be both current and selected. After a Ctrl-click deselects it, the item stays
    // current but no place counts as current, and the one-place buttons grey out.
    return item && item->isSelected() ? PlaceOfItem(item) : kNoPlace;
}

// Every refresh reads the tree anew from the companion and rebuilds all the items, so the view
// never keeps state of its own; the place to make current is looked up by id among the new items.
void StoragePlacesDialog::Refresh(PlaceId select) {
    // Read before clear(), which destroys the items that Current looks at.
    if (select == kNoPlace) select = Current();
    const Collection& c = doc_.collection;
    const PlaceTree tree = PlaceTree::Read(c.companion);
    const auto counts = CountsWithin(tree, PlacedArticles(c));
    tree_->clear();
    const QHash<PlaceId, QTreeWidgetItem*> items = FillPlaceItems(*tree_, tree);
    const QLocale locale;
    for (const Place& p : tree.Places()) {
        QTreeWidgetItem* item = items.value(p.id);
        const auto count = counts.find(p.id);
        // A place missing from counts has no placed article and shows 0.
        item->setText(kCount, QString::number(count == counts.end() ? 0 : count->second));
        item->setTextAlignment(kCount, Qt::AlignRight | Qt::AlignVCenter);
        const QDate checked = QDate::fromString(QString::fromStdString(p.checked), Qt::ISODate);
        // A checked text that parses as an ISO date, such as "2025-03-01", is shown in the
        // locale's short format; any other text is shown as stored.
        item->setText(kChecked, checked.isValid() ? locale.toString(checked, QLocale::ShortFormat)
                                                  : QString::fromStdString(p.checked));
    }
    tree_->expandAll();
    // An id missing from the new tree, such as a deleted place, finds no item, and nothing is made
    // current.
    if (QTreeWidgetItem* item = items.value(select)) tree_->setCurrentItem(item);
    UpdateButtons();
}

void StoragePlacesDialog::UpdateButtons() {
    // Changes need a loaded, writable document whose companion is not read-only; otherwise only
    // showing articles and labels remain.
    const bool changeable = doc_.Loaded() && doc_.Writable() && !doc_.collection.companion.ReadOnly();
    const bool one = Current() != kNoPlace;
    new_->setEnabled(changeable && one);
    newTop_->setEnabled(changeable);
    rename_->setEnabled(changeable && one);
    delete_->setEnabled(changeable && one);
    stocktake_->setEnabled(changeable && one);
    show_->setEnabled(one && static_cast<bool>(host_.showArticles));
    // Labels depend only on a selection, and they take every selected place rather than just the
    // current one.
    labels_->setEnabled(!tree_->selectedItems().isEmpty());
    fromTexts_->setEnabled(changeable);
    // Drag and drop follow the same rule, and MoveByDrop checks acceptDrops again before it moves
    // anything.
    tree_->setDragEnabled(changeable);
    tree_->setAcceptDrops(changeable);
}

void StoragePlacesDialog::Change(const std::function<void()>& command, PlaceId select) {
    RunCommand(prompter_, command);
    // The tree and the host follow even when the command failed and RunCommand has already shown
    // its message.
    Refresh(select);
    if (host_.changed) host_.changed();
}

QString StoragePlacesDialog::AskName(const QString& title, const QString& label, const QString& name) {
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("PlaceName"));
    ask.setWindowTitle(title);
    ask.setLabelText(label);
    ask.setTextValue(name);
    // A cancel returns empty, and callers treat an accepted empty text the same way, so no place
    // is ever given an empty name.
    if (ask.exec() != QDialog::Accepted) return {};
    return ask.textValue();
}

void StoragePlacesDialog::NewClick(bool atTop) {
    const PlaceId parent = atTop ? kNoPlace : Current();
    // A new place inside needs a current place to be its parent.
    if (!atTop && parent == kNoPlace) return;
    const PlaceTree tree = PlaceTree::Read(doc_.collection.companion);
    const QString label =
        parent == kNoPlace ? QStringLiteral("Name of the new place at the top:")
                           : QStringLiteral("Name of the new place in %1:").arg(PlaceText(tree.Path(parent)));
    const QString name = AskName(QStringLiteral("New storage place"), label, {});
    if (name.isEmpty()) return;
    PlaceId made = kNoPlace;
    // The new id is known only once the command has run, so it cannot be Change's select. A second
    // Refresh makes the new place current, and it is skipped when AddPlace failed and made stayed
    // kNoPlace.
    Change([&] { made = AddPlace(doc_, parent, name.toStdString()); });
    if (made != kNoPlace) Refresh(made);
}

void StoragePlacesDialog::RenameClick() {
    const PlaceId id = Current();
    // The enabled check covers the double-click path, which bypasses the button.
    if (id == kNoPlace || !rename_->isEnabled()) return;
    const PlaceTree tree = PlaceTree::Read(doc_.collection.companion);
    // The old name is offered for editing.
    const QString name = AskName(QStringLiteral("Rename storage place"), QStringLiteral("New name:"),
                                 PlaceText(tree.Find(id)->name));
    if (name.isEmpty()) return;
    Change([&] { RenamePlace(doc_, id, name.toStdString()); }, id);
}

void StoragePlacesDialog::DeleteClick() {
    const PlaceId id = Current();
    if (id == kNoPlace) return;
    const Collection& c = doc_.collection;
    const PlaceTree tree = PlaceTree::Read(c.companion);
    // gone holds the place and every place inside it. A size of 3 gives " and the 2 places inside
    // it", a size of 2 gives " and the 1 place inside it", and a size of 1 gives nothing.
    const std::vector<PlaceId> gone = tree.Subtree(id);
    const auto counts = CountsWithin(tree, PlacedArticles(c));
    const auto count = counts.find(id);
    // The count for id already includes the articles in the places inside it.
    const std::size_t articles = count == counts.end() ? 0 : count->second;
    const std::string inside = gone.size() > 1 ? " and the " + std::to_string(gone.size() - 1) +
                                                     (gone.size() == 2 ? " place" : " places") + " inside it"
                                               : std::string();
    PlaceId to = kNoPlace;
    // An empty place only needs a yes or no, and to stays kNoPlace.
    if (articles == 0) {
        if (prompter_.Ask("Delete the storage place " + Quoted(tree, id) + inside + "?",
                          MessageKind::Question, Buttons::YesNo) != Answer::Yes)
            return;
    } else {
        // The chooser offers "none", starts at the deleted place's parent, and excludes the place
        // and everything inside it, since the articles cannot move into a place that is going
        // away.
        PlaceChoice choice;
        choice.offerNone = true;
        choice.current = tree.Find(id)->parent;
        choice.excluded.insert(gone.begin(), gone.end());
        PlaceChooserDialog where(tree, QStringLiteral("Delete storage place"),
                                 ToQt(Articles(articles) + (articles == 1 ? " stands" : " stand") + " in " +
                                      Quoted(tree, id) + inside + ". Where do they go when it is deleted?"),
                                 choice, this);
        if (where.exec() != QDialog::Accepted) return;
        to = where.Chosen();
    }
    // The chosen destination becomes current. With kNoPlace, Refresh falls back to the old current
    // place, which no longer exists, so nothing is current.
    Change([&] { DeletePlace(doc_, id, to); }, to);
}

void StoragePlacesDialog::StocktakeClick() {
    const PlaceId id = Current();
    if (id == kNoPlace) return;
    const PlaceTree tree = PlaceTree::Read(doc_.collection.companion);
    // The dialog is a local that lives until after Change, so Places and Date can still be read
    // inside the command.
    StocktakeDialog dialog(doc_.collection, tree, id, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::vector<StocktakeMark> marks = dialog.Marks();
    Change([&] { Stocktake(doc_, dialog.Places(), dialog.Date(), marks); }, id);
}

void StoragePlacesDialog::ShowArticlesClick() {
    const PlaceId id = Current();
    if (id == kNoPlace || !host_.showArticles) return;
    // The dialog closes so the host's list of the place's articles is what remains in view.
    host_.showArticles(id);
    accept();
}

void StoragePlacesDialog::LabelsClick() {
    if (!host_.printLabels) return;
    std::vector<PlaceId> chosen;
    const PlaceTree tree = PlaceTree::Read(doc_.collection.companion);
    // In the order of the tree, whatever the order of selecting.
    QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    // The outer loop runs over the tree, so chosen follows the tree's order; each selected item is
    // matched against each place.
    for (const Place& p : tree.Places())
        for (QTreeWidgetItem* item : selected)
            if (PlaceOfItem(item) == p.id) chosen.push_back(p.id);
    if (!chosen.empty()) host_.printLabels(chosen);
}

void StoragePlacesDialog::FromTextsClick() {
    MakeFromTexts(false);
}

void StoragePlacesDialog::OfferFirstUse() {
    // Offered only when changes are allowed and no place exists yet.
    if (!fromTexts_->isEnabled() || !PlaceTree::Read(doc_.collection.companion).Empty()) return;
    if (UnplacedTexts(doc_.collection).articles == 0) return;
    MakeFromTexts(true);
}

void StoragePlacesDialog::MakeFromTexts(bool firstUse) {
    const UnplacedCount unplaced = UnplacedTexts(doc_.collection);
    // Reached from the button even when there is nothing to do, so the user is told why nothing
    // happens.
    if (unplaced.articles == 0) {
        prompter_.Tell("Every article with a storage-place text stands in its place already.",
                       MessageKind::Information);
        return;
    }
    const std::string question =
        (firstUse ? "There are no storage places yet. " : std::string()) + Articles(unplaced.articles) +
        (unplaced.articles == 1 ? " has" : " have") +
        " a storage-place text but no place. Make places from these texts and put the articles into them? "
        "A text \"Attic / Cupboard 2 / Box 14\" becomes the place Box 14 in Cupboard 2 in Attic.";
    if (prompter_.Ask(question, MessageKind::Question, Buttons::YesNo) != Answer::Yes) return;
    bool numbers = false;
    if (unplaced.withoutOwnNumber > 0) {
        const Answer a = prompter_.Ask(
            Articles(unplaced.withoutOwnNumber) +
                " of them have no inventory number of their own (it is empty, or another article has it too) "
                "and cannot stand in a place without one. Give them the next free numbers?",
            MessageKind::Question, Buttons::YesNoCancel);
        // Cancel drops the whole action. No goes on without new numbers, and the articles without
        // a number of their own stay out, as the summary reports.
        if (a == Answer::Cancel) return;
        numbers = a == Answer::Yes;
    }
    SeedResult result;
    Change([&] { result = PlacesFromTexts(doc_, numbers); });
    // For 2 places, 5 articles and 1 numbered article, the summary reads "Made 2 places and put 5
    // articles into their places. 1 article got new numbers."
    std::string told = "Made " + std::to_string(result.places) + (result.places == 1 ? " place" : " places") +
                       " and put " + Articles(result.articles) + " into their places.";
    if (!result.numbered.empty()) told += " " + Articles(result.numbered.size()) + " got new numbers.";
    if (!result.withoutOwnNumber.empty())
        told += " " + Articles(result.withoutOwnNumber.size()) + " without a number of their own stayed out.";
    prompter_.Tell(told, MessageKind::Information);
}

void StoragePlacesDialog::MoveByDrop(PlaceId moved, PlaceId target, PlaceTreeWidget::Drop where) {
    // A place dropped on itself does nothing, and acceptDrops is false whenever changes are not
    // allowed.
    if (moved == target || !tree_->acceptDrops()) return;
    const PlaceTree tree = PlaceTree::Read(doc_.collection.companion);
    // A dragged place that the companion no longer holds ends the move.
    if (!tree.Find(moved)) return;
    PlaceId parent = kNoPlace;
    // SIZE_MAX is passed when the drop is into a place or below every place, giving no position
    // among siblings.
    std::size_t index = SIZE_MAX;
    if (target != kNoPlace && tree.Find(target)) {
        if (where == PlaceTreeWidget::Drop::Into) {
            parent = target;
        } else {
            parent = tree.Find(target)->parent;
            // The index counts among the siblings without the moved place. With A, B, C, D: moving
            // B after D leaves A, C, D, where D is at 2, so After gives 3; moving D before B
            // leaves A, B, C, where B is at 1, so Before gives 1.
            std::vector<PlaceId> siblings = tree.Children(parent);
            std::erase(siblings, moved);
            const auto at = std::find(siblings.begin(), siblings.end(), target);
            index = static_cast<std::size_t>(at - siblings.begin()) +
                    (where == PlaceTreeWidget::Drop::After ? 1 : 0);
        }
    }
    // The moved place stays current.
    Change([&] { MovePlace(doc_, moved, parent, index); }, moved);
}

} // namespace kv
