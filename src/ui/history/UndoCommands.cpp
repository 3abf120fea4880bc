#include "ui/history/UndoCommands.h"

#include <QAction>

#include "ui/platform/QtText.h"

namespace kv {

UndoCommands::UndoCommands(Document& doc, QObject* parent, UndoHost host)
    : QObject(parent), doc_(doc), host_(std::move(host)) {
    resizeRest_.setSingleShot(true);
    resizeRest_.setInterval(700);
}

void UndoCommands::Attach(QList<QAction*> undo, QList<QAction*> redo) {
    undo_ = std::move(undo);
    redo_ = std::move(redo);
    Update();
}

UndoCommands::~UndoCommands() = default;

ArticleHandle UndoCommands::Selection() {
    return host_.selected ? host_.selected() : nullptr;
}

void UndoCommands::BeforeStep() {
    if (host_.forgetArticles) host_.forgetArticles();
}

void UndoCommands::StepApplied(int32_t view, ArticleHandle selected) {
    if (host_.show) host_.show(view, selected);
}

void UndoCommands::Update() {
    const bool undo = doc_.CanUndo();
    const bool redo = doc_.CanRedo();
    // "&&" shows one ampersand of an article's name in a menu.
    const QString undoText = ToQt(doc_.UndoText()).replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QString redoText = ToQt(doc_.RedoText()).replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (QAction* a : undo_) {
        if (a == undo_.front()) a->setText(undoText);
        a->setToolTip(ToQt(doc_.UndoText()));
        a->setEnabled(undo);
    }
    for (QAction* a : redo_) {
        if (a == redo_.front()) a->setText(redoText);
        a->setToolTip(ToQt(doc_.RedoText()));
        a->setEnabled(redo);
    }
}

Collection& UndoCommands::Begin(std::vector<NumberField> numbers) {
    pending_.reset(); // a Begin without End: its change is put back
    pending_ = std::make_unique<StepRecorder>(doc_);
    if (!numbers.empty()) pending_->WatchNumbers(std::move(numbers));
    pendingGeneration_ = doc_.Generation();
    return pending_->Edit();
}

bool UndoCommands::End(const std::string& name) {
    std::unique_ptr<StepRecorder> step = std::move(pending_);
    // Another collection replaced the one noted: nothing to compare with.
    if (!step || pendingGeneration_ != doc_.Generation()) return false;
    return step->Commit(name);
}

void UndoCommands::ColumnResize(const std::function<void(Collection&)>& change) {
    const bool sameDrag = resizeRest_.isActive() && resizeStep_ && doc_.Steps().NextUndo() == resizeStep_ &&
                          !doc_.Steps().CanRedo();
    resizeRest_.start();
    if (sameDrag) {
        // The step's layout before the drag stays what undo brings back.
        change(doc_.AmendNewestStep());
        return;
    }
    resizeStep_ = nullptr;
    change(Begin());
    if (End("change of a column width")) resizeStep_ = doc_.Steps().NextUndo();
}

void UndoCommands::Undo() {
    resizeRest_.stop();
    doc_.Undo();
    Update();
}

void UndoCommands::Redo() {
    resizeRest_.stop();
    doc_.Redo();
    Update();
}

} // namespace kv
