/*
 * Forwards undo and redo to the document and keeps their menu and toolbar actions in step. After
 * Attach, Undo and Redo, Update rereads the document's history. It sets the text of the first
 * action, and the tooltip and enabled state of every action. The host hooks are optional and are
 * skipped when empty.
 */
#include "ui/history/UndoCommands.h"

#include <QAction>

#include "ui/platform/QtText.h"

namespace kv {

UndoCommands::UndoCommands(Document& doc, QObject* parent, UndoHost host)
    : QObject(parent), doc_(doc), host_(std::move(host)) {}

// Update runs at once, so the new actions show the current history.
void UndoCommands::Attach(QList<QAction*> undo, QList<QAction*> redo) {
    undo_ = std::move(undo);
    redo_ = std::move(redo);
    Update();
}

UndoCommands::~UndoCommands() = default;

ArticleView UndoCommands::Selection() {
    return host_.selected ? host_.selected() : nullptr;
}

void UndoCommands::BeforeStep() {
    if (host_.forgetArticles) host_.forgetArticles();
}

void UndoCommands::StepApplied(int32_t view, ArticleView selected) {
    if (host_.show) host_.show(view, selected);
}

void UndoCommands::Update() {
    const bool undo = doc_.CanUndo();
    const bool redo = doc_.CanRedo();
    // "&&" shows one ampersand of an article's name in a menu.
    const QString undoText = ToQt(doc_.UndoText()).replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QString redoText = ToQt(doc_.RedoText()).replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (QAction* a : undo_) {
        // Only the first action, the menu item, gets the step's name as its text; the buttons keep
        // theirs.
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

void UndoCommands::Undo() {
    doc_.Undo();
    Update();
}

void UndoCommands::Redo() {
    doc_.Redo();
    Update();
}

} // namespace kv
