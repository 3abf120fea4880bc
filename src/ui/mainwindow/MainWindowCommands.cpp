/*
 * CommandBoard turns tables of commands, tool buttons and popup entries into QActions. Build
 * creates the menus, then one main action per command with its icon, shortcuts, place and guarded
 * handler, then tool buttons and popup items that forward to that action. Every list in actions_
 * holds the main action first and its copies after it. SetEnabled, SetChecked and Update therefore
 * act on all of a command's actions together, while Action returns the main one. Build must run
 * before any other method finds actions or menus.
 */
#include "ui/mainwindow/MainWindowCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "ui/mainwindow/CommandIcons.h"
#include "ui/platform/CommandBoundary.h"

namespace kv {

namespace {

// A menu's id, the objectName that the menu and its menu action both get, and its caption with the
// & mnemonic.
struct MenuEntry {
    MenuId id;
    const char* objectName;
    const char* caption;
};

// In the order of the menu bar.
constexpr MenuEntry kMenus[] = {
    {MenuId::File, "MenuDatei", "&Datei"},
    {MenuId::Edit, "MenuBearbeiten", "&Bearbeiten"},
    {MenuId::Category, "MenuKategorie", "&Kategorie"},
    {MenuId::View, "MenuAnsicht", "&Ansicht"},
    {MenuId::StatusLine, "StatuszeilenPopUp", "S&tatus line"},
    {MenuId::Extras, "MenuExtras", "E&xtras"},
    {MenuId::Tools, "MenuTools", "&Tools"},
    {MenuId::Online, "MenuOnline", "&Online"},
    {MenuId::Help, "MenuHilfe", "&Hilfe"},
};

} // namespace

CommandBoard::CommandBoard(QMainWindow& window, std::function<Prompter&()> prompter)
    : window_(window), prompter_(std::move(prompter)) {}

void CommandBoard::Build(const std::vector<CommandEntry>& table, const std::vector<ToolButtonEntry>& buttons,
                         const std::vector<PopupEntry>& popup) {
    for (const MenuEntry& m : kMenus) {
        QMenu* menu = nullptr;
        // The status line menu is created as a free menu owned by the window and is not added to
        // the menu bar.
        if (m.id == MenuId::StatusLine)
            menu = new QMenu(QString::fromUtf8(m.caption), &window_);
        else
            menu = window_.menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromLatin1(m.objectName));
        menu->menuAction()->setObjectName(QString::fromLatin1(m.objectName));
        // Stored by the numeric value of its MenuId, which is how Menu(e.menu) finds it.
        menus_[static_cast<std::size_t>(m.id)] = menu;
    }

    // Action groups are exclusive by default, so at most one count choice and one price choice is
    // checked at a time.
    auto* countGroup = new QActionGroup(&window_);
    auto* priceGroup = new QActionGroup(&window_);
    for (const CommandEntry& e : table) {
        const QString name = QString::fromLatin1(e.objectName);
        auto* a = new QAction(CommandIcon(name), QString::fromUtf8(e.text), &window_);
        a->setObjectName(name);
        // A null or empty key text gives no shortcut. "Ctrl+O; Ctrl+Shift+O" gives two sequences,
        // trimmed and read in portable text form.
        if (e.keys && *e.keys) {
            // Several keys for one command are separated by ";".
            QList<QKeySequence> keys;
            for (const QString& k : QString::fromLatin1(e.keys).split(QLatin1Char(';')))
                keys.append(QKeySequence(k.trimmed(), QKeySequence::PortableText));
            a->setShortcuts(keys);
            // A window shortcut fires anywhere in the main window, including for actions that sit
            // in no menu.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        QMenu* menu = Menu(e.menu);
        if (e.flags & kSeparatorBefore) menu->addSeparator();
        // kOutsideMenu actions are added to the window itself, so their shortcuts still work
        // without a menu item.
        if (e.flags & kOutsideMenu)
            window_.addAction(a);
        else
            menu->addAction(a);
        // Any of the three flags makes the action checkable; the choice flags also put it in its
        // group.
        if (e.flags & (kCheckable | kCountChoice | kPriceChoice)) a->setCheckable(true);
        if (e.flags & kCountChoice) countGroup->addAction(a);
        if (e.flags & kPriceChoice) priceGroup->addAction(a);
        if (e.flags & kHidden) a->setVisible(false);
        if (e.handler)
            QObject::connect(a, &QAction::triggered, &window_, Guarded(&window_, prompter_, e.handler));
        // The main action starts the command's list; tool buttons and popup items are appended
        // after it.
        actions_[Index(e.id)] = {a};
        // Kept for Update; a rule that is not set leaves that aspect alone.
        rules_[Index(e.id)] = {e.enabled, e.checked, e.visible};
    }

    // Toolbars, docked at the top; their layout is kept in the settings.
    QToolBar* bar = nullptr;
    for (const ToolButtonEntry& b : buttons) {
        const QString toolbar = QString::fromLatin1(b.toolbar);
        // Consecutive buttons with the same toolbar name share one bar, and a change of name
        // starts a new bar. The name serves as both objectName and title.
        if (!bar || bar->objectName() != toolbar) bar = AddToolBar(toolbar, toolbar);
        QAction* same = Action(b.command);
        // A tool button shows the picture of the menu item it stands for.
        const QString hint = QString::fromUtf8(b.hint);
        auto* a = new QAction(same->icon(), hint, &window_);
        a->setObjectName(QString::fromLatin1(b.objectName));
        a->setToolTip(hint);
        bar->addAction(a);
        actions_[Index(b.command)].append(a);
        // A button with its own handler is kept in the list, so it is enabled and disabled with
        // the command, but it is not connected here.
        if (b.ownHandler) continue;
        // Triggering the main action runs the handler once, through the main action.
        QObject::connect(a, &QAction::triggered, same, &QAction::trigger);
        a->setCheckable(same->isCheckable());
    }

    popup_ = new QMenu(&window_);
    popup_->setObjectName(QStringLiteral("DatenPopUpMenu"));
    for (const PopupEntry& p : popup) {
        QAction* same = Action(p.command);
        auto* a = new QAction(same->icon(), QString::fromUtf8(p.text), &window_);
        a->setObjectName(QString::fromLatin1(p.objectName));
        popup_->addAction(a);
        actions_[Index(p.command)].append(a);
        QObject::connect(a, &QAction::triggered, same, &QAction::trigger);
    }
}

QToolBar* CommandBoard::AddToolBar(const QString& name, const QString& title) {
    QToolBar* bar = window_.addToolBar(title);
    bar->setObjectName(name);
    // Icon-only buttons at 20×20.
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbars_.append(bar);
    return bar;
}

QAction* CommandBoard::Action(CommandId id) const {
    const QList<QAction*>& list = actions_[Index(id)];
    // Null for a command without any action.
    return list.isEmpty() ? nullptr : list.front();
}

QAction* CommandBoard::Find(const QString& objectName) const {
    // Walks every action, copies included, and returns the first with that objectName.
    for (const QList<QAction*>& list : actions_)
        for (QAction* a : list)
            if (a->objectName() == objectName) return a;
    return nullptr;
}

void CommandBoard::SetEnabled(CommandId id, bool enabled) {
    for (QAction* a : actions_[Index(id)]) a->setEnabled(enabled);
}

void CommandBoard::SetChecked(CommandId id, bool checked) {
    for (QAction* a : actions_[Index(id)]) a->setChecked(checked);
}

void CommandBoard::Update(const CommandState& state) {
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const Rules& r = rules_[i];
        // While state.working is set, every action is disabled; otherwise a command without an
        // enabled rule is enabled.
        const bool enabled = !state.working && (!r.enabled || r.enabled(state));
        for (QAction* a : actions_[i]) {
            // Visibility and check marks change only for commands that have those rules; the
            // others keep their current values.
            if (r.visible) a->setVisible(r.visible(state));
            a->setEnabled(enabled);
            if (r.checked) a->setChecked(r.checked(state));
        }
    }
}

} // namespace kv
