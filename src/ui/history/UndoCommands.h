#pragma once
// The Edit menu's "Undo ..." and "Redo ..." with their toolbar buttons, kept in step with the
// open collection's history, and the steps the main window makes itself (column layout, sort
// dialog, category definition and adoption): Begin before such a change, End after it.
#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/history/CollectionStep.h"

class QAction;

namespace kv {

// What undo and redo need of the main window.
struct UndoHost {
    std::function<ArticleHandle()> selected; // the article of the grid's current row
    // Before a step is applied: forget every article (grid rows, search position).
    std::function<void()> forgetArticles;
    // After: the step's view with the article selected (null: none); menus, list and status bar
    // rebuilt.
    std::function<void(int32_t view, ArticleHandle selected)> show;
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
    ArticleHandle Selection();
    void BeforeStep();
    void StepApplied(int32_t view, ArticleHandle selected);
    // Names and enabled state after the history or the write protection changed.
    void Update();

    // A change the main window makes itself: Begin notes the collection and gives it to change,
    // End records the step (nothing when nothing changed). A Begin without End is dropped by the
    // next Begin. `numbers`: numbers of every article the change may touch (category numbers).
    Collection& Begin(std::vector<NumberField> numbers = {});
    bool End(const std::string& name);
    // A column width change (`change` makes it): the widths dragged until the mouse rests are one
    // step (it keeps the layout before the drag; later widths of the same drag add nothing).
    void ColumnResize(const std::function<void(Collection&)>& change);

    void Undo();
    void Redo();

private:
    Document& doc_;
    UndoHost host_;
    QList<QAction*> undo_;
    QList<QAction*> redo_;
    std::unique_ptr<StepRecorder> pending_;
    std::uint64_t pendingGeneration_ = 0;
    const HistoryStep* resizeStep_ = nullptr; // the step of the drag going on
    QTimer resizeRest_;
};

} // namespace kv
