// The typed command table: the board gives a menu item, its tool button and its popup item one
// state from the rules, runs each handler once and inside the command boundary; the main window's
// table has an action for every command, no object name twice and no key twice.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <stdexcept>

#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/MainWindowCommands.h"

using namespace kv;
using namespace kv::test;

class TestCommandBoard : public QObject {
    Q_OBJECT

private slots:
    void RulesReachEveryActionOfACommand() {
        QMainWindow window;
        ScriptedPrompter prompter;
        CommandBoard board(window, [&]() -> Prompter& { return prompter; });
        int runs = 0;
        const std::vector<CommandEntry> table = {
            {CommandId::FileNew, MenuId::File, "MenuDateiNeu", "&Neu", "Ctrl+N", 0, nullptr, nullptr, nullptr,
             [&] { ++runs; }},
            {CommandId::ExtrasFilter, MenuId::Extras, "MenuExtrasFilter", "&Filter...", "Ctrl+I",
             kSeparatorBefore | kCheckable, [](const CommandState& s) { return s.loaded; },
             [](const CommandState& s) { return s.filterOn; },
             [](const CommandState& s) { return !s.clashesOn; },
             [] { throw std::runtime_error("filter broke"); }},
            {CommandId::HelpTopics, MenuId::Help, "MenuHilfeHilfethemen", "&Hilfethemen", "", kOutsideMenu,
             nullptr, nullptr, nullptr, [] {}},
        };
        board.Build(table,
                    {{"Datei", "SpeedNeueDatei", "Neue Datei", CommandId::FileNew, false},
                     {"Extras", "SpeedFilter", "Filter", CommandId::ExtrasFilter, false}},
                    {{"DatenPopUpFilter", "&Filter", CommandId::ExtrasFilter}});

        const QList<QAction*>& filter = board.Actions(CommandId::ExtrasFilter);
        QCOMPARE(filter.size(), 3); // the menu item, the button, the popup item
        // The button stays down with the menu item; a popup item shows no check mark.
        QVERIFY(filter[1]->isCheckable());
        QVERIFY(!filter[2]->isCheckable());
        CommandState s;
        s.loaded = true;
        s.filterOn = true;
        board.Update(s);
        for (QAction* a : filter) {
            QVERIFY(a->isEnabled());
            QCOMPARE(a->isChecked(), a->isCheckable());
            QVERIFY(a->isVisible());
        }
        s.loaded = false;
        s.filterOn = false;
        s.clashesOn = true;
        board.Update(s);
        for (QAction* a : filter) {
            QVERIFY(!a->isEnabled());
            QVERIFY(!a->isChecked());
            QVERIFY(!a->isVisible());
        }
        QCOMPARE(board.Find("SpeedFilter"), filter[1]);

        // The button runs the menu item's handler, once.
        board.Find("SpeedNeueDatei")->trigger();
        QCOMPARE(runs, 1);
        QCOMPARE(board.Action(CommandId::FileNew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));

        // An error a handler lets out is shown and ends that command only.
        s.loaded = true;
        s.clashesOn = false;
        board.Update(s);
        filter[2]->trigger();
        QVERIFY(prompter.Saw("filter broke"));

        // Places: the separator before the filter, the topics outside the help menu.
        const QList<QAction*> extras = board.Menu(MenuId::Extras)->actions();
        QCOMPARE(extras.size(), 2);
        QVERIFY(extras[0]->isSeparator());
        QVERIFY(board.Menu(MenuId::Help)->actions().isEmpty());
        QVERIFY(window.actions().contains(board.Action(CommandId::HelpTopics)));
        QCOMPARE(board.Toolbars().size(), 2);
    }

    void MainWindowTableIsComplete() {
        QTemporaryDir tmp;
        NoFiles noFiles;
        ScriptedPrompter prompter;
        ScriptedDialogs dialogs;
        THauptfenster w(TestStart({}, tmp.path().toStdString(), prompter, dialogs, noFiles));
        const CommandBoard& board = w.commandBoard();
        QSet<QString> names;
        QHash<QKeySequence, QString> keys;
        for (std::size_t i = 0; i < kCommandCount; ++i) {
            const auto id = static_cast<CommandId>(i);
            QVERIFY2(board.Action(id), qPrintable(QString::number(i)));
            for (QAction* a : board.Actions(id)) {
                QVERIFY2(!names.contains(a->objectName()), qPrintable(a->objectName()));
                names.insert(a->objectName());
                QCOMPARE(w.Command(a->objectName()), a);
            }
            // A key given twice would start neither command.
            const QKeySequence key = board.Action(id)->shortcut();
            if (key.isEmpty()) continue;
            QVERIFY2(!keys.contains(key), qPrintable(key.toString() + " " + keys.value(key)));
            keys.insert(key, board.Action(id)->objectName());
        }
        QVERIFY(keys.size() > 20);
    }
};

QTEST_MAIN(TestCommandBoard)
#include "TestCommandBoard.moc"
