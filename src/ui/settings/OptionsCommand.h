#pragma once
// "Einstellungen...": shows the options dialog on a copy of the settings; after OK the settings
// are stored, the currency is converted when asked for, and the window picks everything up.
#include <filesystem>
#include <functional>

#include "core/document/Document.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Progress.h"
#include "core/platform/Prompter.h"
#include "core/platform/SettingsStore.h"
#include "core/settings/Settings.h"

class QWidget;

namespace kv {

struct OptionsHost {
    std::filesystem::path programFolder;   // "waehrung.umr"
    std::function<void()> settingsChanged; // timer, document options, formats
    std::function<void(const std::string& oldSubsidiaryPath)> subsidiaryPathChanged;
    std::function<void()> refresh; // category view, list, status bar
    std::function<void()> help;
    ProgressSink* progress = nullptr;
    ProgressView* progressView = nullptr;
};

class OptionsCommand {
public:
    OptionsCommand(Settings& settings, SettingsStore& store, CredentialStore& secrets, Document& doc,
                   Prompter& prompter, FileChooser& chooser, QWidget* parent, OptionsHost host);
    void Run();

private:
    Settings& settings_;
    SettingsStore& store_;
    CredentialStore& secrets_;
    Document& doc_;
    Prompter& prompt_;
    FileChooser& chooser_;
    QWidget* parent_;
    OptionsHost host_;
};

} // namespace kv
