#pragma once
// The find-as-you-type box in its own toolbar ("Schnellsuche"): every change of its text narrows
// the grid to the rows whose shown texts contain it; Ctrl+E puts the keys into it, Esc clears it
// and hands the keys back to the grid. The selected article stays selected while it still
// matches, otherwise the first row is.
#include <QObject>
#include <functional>

class QLineEdit;
class QMainWindow;
class QTableView;
class QToolBar;

namespace kv {

class ArticleTableModel;

class TypeAheadBox : public QObject {
    Q_OBJECT
public:
    // The box goes into `bar`; `narrowed` runs after every change of the rows it made.
    TypeAheadBox(QMainWindow* window, QToolBar* bar, QTableView* grid, ArticleTableModel* model,
                 std::function<void()> narrowed);

    QLineEdit* Box() const { return box_; }
    // Empties the box and forgets the text, without narrowing anything: for a collection that is
    // being replaced (the grid is empty then).
    void Clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Narrow(const QString& text);

    QLineEdit* box_;
    QTableView* grid_;
    ArticleTableModel* model_;
    std::function<void()> narrowed_;
};

} // namespace kv
