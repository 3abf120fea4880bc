#pragma once
// The recent collections in the File menu: one numbered entry per collection ("&1 name.fvd"),
// its folder in the tooltip, followed by a separator; nothing shows while the list is empty.
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QMenu;

namespace kv {

class RecentCollections;

class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    // The entries go into `menu` before `before`; choosing one hands its index to `recent`.
    RecentFilesMenu(QMenu* menu, QAction* before, RecentCollections& recent, QObject* parent);
    // Shows the list as it is now.
    void Refresh();
    // Runs a chosen entry's command; the window sets its command boundary here.
    std::function<void(const std::function<void()>&)> guard = [](const std::function<void()>& command) {
        command();
    };

private:
    RecentCollections& recent_;
    QList<QAction*> entries_; // "MenuDateiZuletzt1" .. "MenuDateiZuletzt8"
    QAction* separator_ = nullptr;
};

} // namespace kv
