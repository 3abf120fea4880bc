#pragma once
// Driving the real main window and its modal windows in Qt tests: starting and showing the window,
// answering each modal window as it comes up, typing into controls by name, a file chooser that
// cancels.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fileformat/CollectionFile.h"
#include "core/platform/FileChooser.h"
#include "core/support/Fakes.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

namespace kv::test {

// Every file dialog is cancelled.
struct NoFiles : FileChooser {
    std::optional<std::filesystem::path> ChooseOpen(const FileDialogOptions&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> ChooseSave(const FileDialogOptions&) override {
        return std::nullopt;
    }
};

// A main window's start for a test: the command line `arguments`, the build's program folder,
// `documents` as the documents folder, the given fakes, and no open dialog when nothing loads.
inline MainWindowStart TestStart(std::vector<std::string> arguments, const std::filesystem::path& documents,
                                 Prompter& prompter, DocumentDialogs& dialogs, FileChooser& chooser) {
    MainWindowStart s;
    s.arguments = std::move(arguments);
    s.programFolder = KV_DATA_DIR;
    s.documentsFolder = documents;
    s.prompter = &prompter;
    s.dialogs = &dialogs;
    s.chooser = &chooser;
    s.openDialogWhenNothingLoaded = false;
    s.tipAtStart = false;
    return s;
}

// The real main window on `start`, shown (at `size` when given) with its start-up run to the end;
// a start-up that never ends stops the test program.
inline std::unique_ptr<THauptfenster> ShowMainWindow(MainWindowStart start,
                                                     std::optional<QSize> size = std::nullopt) {
    auto w = std::make_unique<THauptfenster>(std::move(start));
    if (size) w->resize(*size);
    w->show();
    if (!QTest::qWaitFor([&] { return w->StartupDone(); })) qFatal("no start-up");
    return w;
}

// Makes `w` the active window: keys reach a window's shortcuts only then. False when it did not
// become active.
inline bool Activate(QWidget& w) {
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

// Closes the main window without the question about unsaved changes; false when it stayed open.
inline bool CloseMainWindow(std::unique_ptr<THauptfenster>& w) {
    w->document().SetModified(false);
    const bool closed = w->close();
    w.reset();
    return closed;
}

// What a test of the real main window holds: a temporary folder (the documents folder and the
// settings' place), the scripted message boxes and document dialogs, a file chooser that cancels,
// and the window. A test class derives from QObject and from this.
struct MainWindowFixture {
    QTemporaryDir tmp;
    NoFiles noFiles;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    std::unique_ptr<THauptfenster> w;

    std::filesystem::path Dir() const { return std::filesystem::path(tmp.path().toStdString()); }
    // Settings of this run only: nothing read from earlier runs (call from initTestCase).
    void UseOwnSettings() const {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }
    // The standard template's categories, version 250, all categories shown: a collection for the
    // test to fill and then save with SaveInDir.
    static Collection FromTemplate() {
        Collection c;
        LoadCollection(std::filesystem::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = 250;
        c.currentCategory = kAllCategories;
        return c;
    }
    std::filesystem::path SaveInDir(Collection& c, const std::string& name) const {
        const std::filesystem::path file = Dir() / name;
        SaveCollection(file, c);
        return file;
    }
    // Shows the window on the command line `arguments` and makes it the active window.
    bool Open(std::vector<std::string> arguments, std::optional<QSize> size = std::nullopt) {
        w = ShowMainWindow(TestStart(std::move(arguments), Dir(), prompter, dialogs, noFiles), size);
        return Activate(*w);
    }
    bool Close() { return CloseMainWindow(w); }

    QTableView* Grid() const { return w->findChild<QTableView*>(QStringLiteral("Datenbereich")); }
    // The article numbers of the list, top to bottom.
    QStringList Numbers() const {
        QStringList l;
        auto* model = static_cast<ArticleTableModel*>(Grid()->model());
        for (int r = 0; r < model->rowCount(); ++r) l << QString::fromStdString(model->ArticleAt(r)->Nummer);
        return l;
    }
    // The selected article's number, empty when none is selected.
    QString Selected() const {
        ArticleView a = w->SelectedArticle();
        return a ? QString::fromStdString(a->Nummer) : QString();
    }
};

// Answers the modal windows as they come up, one step per showing; each step closes its window.
class ModalSteps {
public:
    using Step = std::function<void(QWidget&)>;
    explicit ModalSteps(std::deque<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || steps_.empty()) return;
            Step s = std::move(steps_.front());
            steps_.pop_front();
            s(*w);
        });
        timer_.start();
    }
    bool Done() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
    QTimer timer_;
};

inline void Type(QWidget& w, const char* name, const QString& text) {
    QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    if (auto* combo = qobject_cast<QComboBox*>(c)) c = combo->lineEdit();
    c->setFocus(Qt::TabFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(c)) e->selectAll();
    QTest::keyClicks(c, text);
}

inline void Click(QWidget& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b) qFatal("no button %s", name);
    b->click();
}

} // namespace kv::test
