#pragma once
// The Edit menu's "Undo ..." and "Redo ..." with their toolbar buttons, kept in step with the
// open collection's history. The changes themselves are commands of core the document runs.
#include <QList>
#include <QObject>
#include <cstdint>
#include <functional>

#include "core/document/Document.h"

class QAction;

namespace kv {

// What undo and redo need of the main window.
struct UndoHost {
    std::function<ArticleView()> selected; // the article of the grid's current row
    // Before a step is applied: forget every article (grid rows, search position).
    std::function<void()> forgetArticles;
    // After: the step's view with the article selected (null: none); menus, list and status bar
    // rebuilt.
    std::function<void(int32_t view, ArticleView selected)> show;
};

class UndoCommands : public QObject {
    Q_OBJECT
public:
    UndoCommands(Document& doc, QObject* parent, UndoHost host);
    ~UndoCommands() override;

    // The actions of the two commands (menu item first, then its buttons), made by the window's
    // command table: their texts name the next step, their enabled state follows the history.
    void Attach(QList<QAction*> undo, QList<QAction*> redo);

    // The main window's DocumentView hooks, passed on.
    ArticleView Selection();
    void BeforeStep();
    void StepApplied(int32_t view, ArticleView selected);
    // Names and enabled state after the history or the write protection changed.
    void Update();

    void Undo();
    void Redo();

private:
    Document& doc_;
    UndoHost host_;
    QList<QAction*> undo_;
    QList<QAction*> redo_;
};

} // namespace kv
