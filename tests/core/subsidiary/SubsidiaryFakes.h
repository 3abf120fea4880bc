/*
 * Prompter, file chooser, clock and shell classes that record each call in public vectors and
 * answer from fields the test sets, plus a temporary folder class.
 */
#pragma once
// Scripted stand-ins for the ports the subsidiary data talks through.
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/Clock.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/platform/Shell.h"

namespace kv::test {

struct Message {
    std::string text;
    MessageKind kind;
};

// Records each message with its kind; yes/no questions get yesNoAnswer, No unless a test sets it,
// and every other button set gets OK.
class RecordingPrompter : public Prompter {
public:
    Answer Ask(std::string_view text, MessageKind kind, Buttons buttons) override {
        messages.push_back({std::string(text), kind});
        return buttons == Buttons::YesNo ? yesNoAnswer : Answer::OK;
    }
    std::vector<Message> messages;
    Answer yesNoAnswer = Answer::No;
};

// Records the options of every dialog and hands out the queued answers front first; once the queue
// is empty it returns no path.
class ScriptedChooser : public FileChooser {
public:
    std::optional<std::filesystem::path> ChooseOpen(const FileDialogOptions& o) override {
        asked.push_back(o);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    // Save dialogs share the queue and the record with open dialogs.
    std::optional<std::filesystem::path> ChooseSave(const FileDialogOptions& o) override { return ChooseOpen(o); }
    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<FileDialogOptions> asked;
};

// Now always returns the same value, and Sleep only records the duration without waiting.
class FakeClock : public Clock {
public:
    double Now() override { return 45000.5; }
    void Sleep(std::chrono::milliseconds d) override { sleeps.push_back(d); }
    std::vector<std::chrono::milliseconds> sleeps;
};

// Records the URLs passed to OpenUrl; all three calls report success.
class RecordingShell : public Shell {
public:
    bool OpenUrl(std::string_view url) override {
        urls.emplace_back(url);
        return true;
    }
    bool OpenFile(const std::filesystem::path&) override { return true; }
    bool StartProgram(const std::filesystem::path&, const std::vector<std::string>&) override { return true; }
    std::vector<std::string> urls;
};

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace kv::test
