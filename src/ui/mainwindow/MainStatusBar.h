#pragma once
// The main window's status bar ("Statuszeile"): five panels (hints, the count, the sum, the
// password protection, "Changed") sized to the window, the progress text that takes their place
// while a collection is loaded or saved, and the popup that chooses what the count and sum panels
// show. A double click near the window's right edge saves a changed collection.
#include <QLabel>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "core/bulk/Selection.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"
#include "ui/mainwindow/ArticleTableModel.h"

class QMainWindow;
class QMenu;
class QPushButton;
class QStatusBar;

namespace kv {

class MainStatusBar : public QObject {
    Q_OBJECT
public:
    // `mayQuickSave` tells whether there is something to save; `save` saves it.
    MainStatusBar(QMainWindow& window, std::function<bool()> mayQuickSave, std::function<void()> save);

    QStatusBar* Bar() const { return bar_; }
    // The popup of the bar (the status line menu of the commands).
    void SetPopup(QMenu* popup) { popup_ = popup; }

    QLabel* Panel(int panel) const { return panels_[panel]; }
    void SetPanelText(int panel, const QString& text) { Panel(panel)->setText(text); }
    // The text of a panel; out of range: the progress text while it shows.
    QString PanelText(int panel) const;
    // The count and the sum of the list shown, as the settings choose them; with more than one
    // row of `selection` selected, those of the selection.
    void ShowSums(const ArticleTableModel& model, const Settings& settings, const LocaleFormats& locale,
                  const ArticleSelection* selection = nullptr);
    // How many articles are lent and overdue ("3 lent, 1 overdue"), at the bar's right end;
    // empty hides it.
    void ShowLoans(const QString& text);
    // Empty: the panels again; otherwise the text in place of the panels.
    void ShowProgressText(const QString& text);
    // The Cancel button at the right of the progress text ("StatusCancel"), calling `cancel`.
    void ShowCancel(std::function<void()> cancel);
    void HideCancel();
    // A button that shows now and then (the picture search's cancel button) stands at the right
    // end of the hints panel and takes its room from it alone: the other panels keep their places
    // and the bar its height when it appears.
    void AddHintButton(QWidget* button);
    void SizePanels();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& window_;
    std::function<bool()> mayQuickSave_;
    std::function<void()> save_;
    QStatusBar* bar_ = nullptr;
    QList<QLabel*> panels_;
    QLabel* progressLabel_ = nullptr;
    QLabel* loans_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::function<void()> onCancel_;
    QMenu* popup_ = nullptr;
};

} // namespace kv
