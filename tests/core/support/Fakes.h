#pragma once
// Scripted fakes of the ports, for testing command flows without windows.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/DocumentDialogs.h"
#include "core/platform/Prompter.h"

namespace kv::test {

// Answers questions from a script, in order, and records every text it was shown.
class ScriptedPrompter : public Prompter {
public:
    std::deque<Answer> answers;
    std::vector<std::string> shown;
    Answer Ask(std::string_view text, MessageKind, Buttons buttons) override {
        shown.emplace_back(text);
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No : Answer::OK;
    }
    bool Saw(std::string_view part) const {
        for (const std::string& s : shown)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
};

class ScriptedDialogs : public DocumentDialogs {
public:
    std::deque<std::optional<OpenChoice>> opens;
    std::deque<std::optional<SaveChoice>> saves;
    std::deque<PasswordResult> passwords;
    GaugeChoice gauge; // what the user picks in the gauge dialog
    int gaugeShown = 0;
    std::function<void()> whileGaugeShown; // runs while the dialog is open
    std::optional<OpenChoice> ChooseCollectionToOpen(const std::filesystem::path&) override { return Next(opens); }
    std::optional<SaveChoice> ChooseSaveTarget(const std::filesystem::path&) override { return Next(saves); }
    void ChooseGauge(GaugeChoice& c) override {
        ++gaugeShown;
        if (whileGaugeShown) whileGaugeShown();
        std::string name = c.collectorCatalogueName;
        c = gauge;
        c.collectorCatalogueName = name;
    }
    PasswordResult AskPassword(PasswordUse, int16_t) override {
        if (passwords.empty()) return {};
        PasswordResult r = passwords.front();
        passwords.pop_front();
        return r;
    }

private:
    template <typename T> static std::optional<T> Next(std::deque<std::optional<T>>& q) {
        if (q.empty()) return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

} // namespace kv::test
