#pragma once
// Loading and storing the settings object, the window positions and the main window's
// placement through the settings store. The proxy password goes to the credential store.
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/CredentialStore.h"
#include "core/platform/SettingsStore.h"
#include "core/settings/Settings.h"

namespace kv {

// The maker's web site, used when "URL" is absent or empty.
inline constexpr std::string_view kMakerUrl = "https://www.kovantis.example/rolvenda/";
// Name of the proxy password in the credential store (and of the old plain-text value).
inline constexpr std::string_view kProxyPasswordName = "Online_Proxy_Password";

// The subsidiary database below the common documents folder.
std::string DefaultSubsidiaryPath(std::string_view documentsFolder);

// Reads every option into `s` (window positions and the currency request stay as they are).
// Values absent from the store take their defaults, following the group rules of the store's
// layout; the tools list is read from the child group "Tools" and sorted by text. Returns false
// when the store could not be opened: the options then hold their defaults, and the caller
// sounds the information beep.
bool LoadSettings(Settings& s, SettingsStore& store, CredentialStore& secrets,
                  std::string_view documentsFolder);

enum class StoreOutcome {
    Done,
    CannotOpen,  // the caller beeps
    WriteFailed, // the save ended at the first failed write, silently
};

// Writes every option ("URL" excepted, it is only read). The proxy password goes to the
// credential store; the plain value of the same name is written empty so that no password from
// an older version stays readable.
StoreOutcome SaveSettings(const Settings& s, SettingsStore& store, CredentialStore& secrets);

// When any value is absent, every position takes its default; the picture windows' sizes keep
// what was read. Returns false when the store could not be opened.
bool LoadWindowPositions(WindowPositions& p, SettingsStore& store);
StoreOutcome SaveWindowPositions(const WindowPositions& p, SettingsStore& store);

// Any absent bound gives the default placement in normal state.
MainWindowPlacement LoadMainWindowPlacement(SettingsStore& store);
// Stores the window positions first, then the main window's normal bounds and state.
StoreOutcome SaveMainWindowPlacement(const MainWindowPlacement& placement, const WindowPositions& positions,
                                     SettingsStore& store);

// The first tool whose caption equals `caption` ignoring case, or nullptr.
const ToolEntry* FindTool(const std::vector<ToolEntry>& tools, std::string_view caption);

} // namespace kv
