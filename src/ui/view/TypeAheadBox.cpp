/*
 * Puts a find-as-you-type line edit into a toolbar and ties it to the article grid and its model.
 * Each text change runs Narrow, which passes the text to the model, reselects the previously
 * current article or else row 0, and then calls the narrowed callback. The event filter prepares
 * the model on focus-in, and it consumes Esc to clear the box and give focus back to the grid.
 * Clear resets both the box and the model while the box's signals are blocked, so no narrowing
 * runs.
 */
#include "ui/view/TypeAheadBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolBar>

#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/platform/QtText.h"

namespace kv {

TypeAheadBox::TypeAheadBox(QMainWindow* window, QToolBar* bar, QTableView* grid, ArticleTableModel* model,
                           std::function<void()> narrowed)
    : QObject(window), box_(new QLineEdit(bar)), grid_(grid), model_(model), narrowed_(std::move(narrowed)) {
    box_->setObjectName(QStringLiteral("Schnellsuche"));
    box_->setPlaceholderText(QStringLiteral("Find as you type (Ctrl+E)"));
    box_->setToolTip(QStringLiteral("Schnellsuche"));
    box_->setClearButtonEnabled(true);
    box_->setFixedWidth(box_->fontMetrics().horizontalAdvance(QStringLiteral("Find as you type (Ctrl+E)")) +
                        48);
    bar->addWidget(box_);
    box_->installEventFilter(this);
    auto* focus = new QShortcut(QKeySequence(QStringLiteral("Ctrl+E")), window);
    focus->setObjectName(QStringLiteral("SchnellsucheTaste"));
    focus->setContext(Qt::WindowShortcut);
    connect(focus, &QShortcut::activated, this, [this] {
        box_->setFocus(Qt::ShortcutFocusReason);
        box_->selectAll();
    });
    connect(box_, &QLineEdit::textChanged, this, &TypeAheadBox::Narrow);
}

bool TypeAheadBox::eventFilter(QObject* watched, QEvent* event) {
    // Every focus-in calls PrepareTypeAhead, so the model is prepared before the first keystroke
    // can narrow it.
    if (watched == box_ && event->type() == QEvent::FocusIn) model_->PrepareTypeAhead();
    if (watched == box_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        box_->clear();
        if (grid_->isEnabled()) grid_->setFocus(Qt::OtherFocusReason);
        // Returning true swallows Esc, so the line edit never sees it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TypeAheadBox::Clear() {
    // Blocking signals keeps clear() from reaching Narrow; the model is reset directly on the next
    // line instead.
    const QSignalBlocker block(box_);
    box_->clear();
    model_->SetTypedText({});
}

void TypeAheadBox::Narrow(const QString& text) {
    const int current = grid_->currentIndex().row();
    // The article is captured before SetTypedText changes the rows, because the old row number no
    // longer points at it afterwards; without a Formatter no article is looked up.
    const ArticleView keep = model_->Formatter() ? model_->ArticleAt(current) : nullptr;
    model_->SetTypedText(FromQt(text));
    if (model_->rowCount() > 0) {
        int row = keep ? model_->RowOf(keep) : -1;
        // RowOf gives a negative row when the kept article no longer matches, and so does a null
        // keep, so the first row is chosen.
        if (row < 0) row = 0;
        grid_->selectRow(row);
        grid_->scrollTo(model_->index(row, 0));
    }
    if (narrowed_) narrowed_();
}

} // namespace kv
