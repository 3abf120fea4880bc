#include "ui/history/UndoCommands.h"

#include <QAction>
#include <QWidget>

#include "ui/mainwindow/CommandIcons.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

QAction* MakeCommand(QWidget* window, const char* name, const QList<QKeySequence>& keys) {
    auto* a = new QAction(CommandIcon(QLatin1String(name)), QString(), window);
    a->setObjectName(QLatin1String(name));
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

} // namespace

UndoCommands::UndoCommands(Document& doc, QWidget* window, UndoHost host)
    : QObject(window), doc_(doc), host_(std::move(host)) {
    undo_ = MakeCommand(window, "MenuBearbeitenUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo_ = MakeCommand(window, "MenuBearbeitenRedo",
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo_, &QAction::triggered, this, &UndoCommands::Undo);
    connect(redo_, &QAction::triggered, this, &UndoCommands::Redo);
    resizeRest_.setSingleShot(true);
    resizeRest_.setInterval(700);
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
    undo_->setText(undoText);
    undo_->setToolTip(ToQt(doc_.UndoText()));
    undo_->setEnabled(undo);
    redo_->setText(redoText);
    redo_->setToolTip(ToQt(doc_.RedoText()));
    redo_->setEnabled(redo);
}

void UndoCommands::Begin(std::vector<NumberField> numbers) {
    pending_ = std::make_unique<StepRecorder>(doc_);
    if (!numbers.empty()) pending_->WatchNumbers(std::move(numbers));
    pendingGeneration_ = doc_.Generation();
}

bool UndoCommands::End(const std::string& name) {
    std::unique_ptr<StepRecorder> step = std::move(pending_);
    // Another collection replaced the one noted: nothing to compare with.
    if (!step || pendingGeneration_ != doc_.Generation()) return false;
    return step->Commit(name);
}

void UndoCommands::ColumnResize(const std::function<void()>& change) {
    const bool sameDrag = resizeRest_.isActive() && resizeStep_ && doc_.Steps().NextUndo() == resizeStep_ &&
                          !doc_.Steps().CanRedo();
    resizeRest_.start();
    if (sameDrag) {
        change(); // the step's layout before the drag stays what undo brings back
        return;
    }
    resizeStep_ = nullptr;
    Begin();
    change();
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
