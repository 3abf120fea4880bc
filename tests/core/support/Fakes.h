#pragma once
// Scripted fakes of the ports, for testing command flows without windows.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/Clock.h"
#include "core/platform/DocumentDialogs.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/platform/Shell.h"

namespace kv::test {

// Answers questions from a script, in order, and records every text it was shown.
class ScriptedPrompter : public Prompter {
public:
    std::deque<Answer> answers;
    std::vector<std::string> shown;
    Answer Ask(std::string_view text, MessageKind, Buttons buttons) override {
        shown.emplace_back(text);
        // The text is recorded above even when the script answers it. An empty script answers No
        // to questions that offer No among their buttons, so unscripted questions decline, and OK
        // to the rest.
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No : Answer::OK;
    }
    // Substring match over all texts shown so far.
    bool Saw(std::string_view part) const {
        for (const std::string& s : shown)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
};

class ScriptedDialogs : public DocumentDialogs {
public:
    // Each entry answers one dialog call; a scripted nullopt and an empty queue both act as
    // cancelling.
    std::deque<std::optional<OpenChoice>> opens;
    std::deque<std::optional<SaveChoice>> saves;
    std::deque<PasswordResult> passwords;
    GaugeChoice gauge; // what the user picks in the gauge dialog
    int gaugeShown = 0;
    std::function<void()> whileGaugeShown;      // runs while the dialog is open
    std::vector<std::filesystem::path> folders; // where each open or save dialog started
    std::size_t offeredSelection = 0;           // the last save dialog offered a selection this large
    void OfferSelection(std::size_t selected) override { offeredSelection = selected; }
    std::string presetName; // the name the last save dialog proposed
    void PresetSaveName(const std::string& name) override { presetName = name; }
    std::optional<OpenChoice> ChooseCollectionToOpen(const std::filesystem::path& folder) override {
        folders.push_back(folder);
        return Next(opens);
    }
    std::optional<SaveChoice> ChooseSaveTarget(const std::filesystem::path& folder) override {
        folders.push_back(folder);
        return Next(saves);
    }
    // The result replaces the whole choice with `gauge` except the collector catalogue name, which
    // keeps the caller's value; whileGaugeShown runs first and so sees the choice as passed in.
    void ChooseGauge(GaugeChoice& c) override {
        ++gaugeShown;
        if (whileGaugeShown) whileGaugeShown();
        std::string name = c.collectorCatalogueName;
        c = gauge;
        c.collectorCatalogueName = name;
    }
    PasswordResult AskPassword(PasswordUse, int16_t) override {
        // An empty queue gives a default-constructed result.
        if (passwords.empty()) return {};
        PasswordResult r = passwords.front();
        passwords.pop_front();
        return r;
    }
    // The passphrases typed, in turn (nothing: cancelled); each question is noted.
    std::deque<std::optional<std::string>> passphrases;
    std::vector<PassphraseUse> passphraseAsked;
    std::optional<std::string> AskPassphrase(PassphraseUse use, const std::filesystem::path&) override {
        passphraseAsked.push_back(use);
        return Next(passphrases);
    }
    std::optional<SaveFormat> presetFormat; // the type the last save dialog was to start with
    void PresetSaveFormat(SaveFormat format) override { presetFormat = format; }

private:
    template <typename T> static std::optional<T> Next(std::deque<std::optional<T>>& q) {
        if (q.empty()) return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

struct Message {
    std::string text;
    MessageKind kind;
};

class RecordingPrompter : public Prompter {
public:
    // Only YesNo questions get yesNoAnswer; every other button set gets OK.
    Answer Ask(std::string_view text, MessageKind kind, Buttons buttons) override {
        messages.push_back({std::string(text), kind});
        return buttons == Buttons::YesNo ? yesNoAnswer : Answer::OK;
    }
    std::vector<Message> messages;
    Answer yesNoAnswer = Answer::No;
};

class ScriptedChooser : public FileChooser {
public:
    // Options are recorded before the queue is checked, so `asked` grows even when the call
    // returns nullopt.
    std::optional<std::filesystem::path> ChooseOpen(const FileDialogOptions& o) override {
        asked.push_back(o);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::filesystem::path> ChooseSave(const FileDialogOptions& o) override {
        // Save dialogs draw from the same queue and record into the same list as open dialogs, so
        // a test scripts both in the order the flow asks.
        return ChooseOpen(o);
    }
    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<FileDialogOptions> asked;
};

class FakeClock : public Clock {
public:
    // A fixed time, so anything stamped with it is the same in every run.
    double Now() override { return 45000.5; }
    // Does not wait; each pause is only recorded.
    void Sleep(std::chrono::milliseconds d) override { sleeps.push_back(d); }
    std::vector<std::chrono::milliseconds> sleeps;
};

class RecordingShell : public Shell {
public:
    // Records each URL and reports success; nothing is opened.
    bool OpenUrl(std::string_view url) override {
        urls.emplace_back(url);
        return true;
    }
    bool OpenFile(const std::filesystem::path&) override { return true; }
    bool StartProgram(const std::filesystem::path&, const std::vector<std::string>&) override { return true; }
    std::vector<std::string> urls;
};

} // namespace kv::test
