#pragma once
// Driving the real main window and its modal windows in Qt tests: answering each modal window
// as it comes up, typing into controls by name, a file chooser that cancels.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/FileChooser.h"
#include "ui/mainwindow/THauptfenster.h"

namespace kv::test {

// Every file dialog is cancelled.
struct NoFiles : FileChooser {
    std::optional<std::filesystem::path> ChooseOpen(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<std::filesystem::path> ChooseSave(const FileDialogOptions&) override { return std::nullopt; }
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
