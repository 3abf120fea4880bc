/*
 * Loads the subsidiary database at program start and falls back step by step until something
 * usable is in the two sets. Each failed attempt is counted in the result, pauses through the
 * clock port and switches to the default path. When the attempts are spent, the user is told
 * through the prompter and asked for a file through the chooser, and a chosen file restarts the
 * count. Cancelling the choice fills both sets with the default lists.
 */
#include "core/subsidiary/SubsidiaryStartup.h"

#include <chrono>
#include <exception>

#include "core/platform/Clock.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/subsidiary/SubsidiaryErrors.h"

namespace kv {

namespace {
constexpr const char* kVersionSuffix = " 4.0.0";
} // namespace

SubsidiaryStartupResult LoadSubsidiaryAtStartup(const SubsidiaryStartupInput& input, TAddressLists& addresses,
                                                THilfsDBLists& lookups, Prompter& prompter,
                                                FileChooser& chooser, Clock& clock) {
    SubsidiaryStartupResult result;
    std::filesystem::path path = ResolveSubsidiaryPath(input.storedPath, input.documentsFolder);
    // Counts down from 10; reaching 0 ends this round of attempts and opens the file dialog.
    int attempts = kSubsidiaryLoadAttempts;
    std::string lastMessage;
    for (;;) {
        try {
            LoadSubsidiaryDatabase(path, addresses, lookups);
            result.loaded = true;
            result.path = path;
            return result;
        } catch (const std::exception& e) {
            // Only the last failure's text is kept; it is what the user sees once the attempts are
            // spent.
            lastMessage = e.what();
        }
        ++result.failedAttempts;
        --attempts;
        clock.Sleep(std::chrono::milliseconds(kSubsidiaryRetryPauseMs));
        // Set after every failure, including failure of a file the user picked, so a chosen file
        // is tried once and the default path takes the remaining nine attempts.
        path = input.defaultPath;
        if (attempts > 0) continue;

        // The fixed text, the exception text and the version suffix are joined with no separator
        // between the first two.
        prompter.Tell(std::string(kMsgSubsidiaryReadError) + lastMessage + kVersionSuffix,
                      MessageKind::Information);
        FileDialogOptions dialog;
        dialog.title = "Hilfsdatenbankdatei ausw\xE4hlen";
        dialog.fileName = "*.rvh";
        dialog.filter = "Hilfsdatenbanken (*.rvh)|*.rvh";
        dialog.initialDir = input.programFolder;
        auto chosen = chooser.ChooseOpen(dialog);
        // Cancel leaves the loop with `loaded` still false.
        if (!chosen) break;
        path = *chosen;
        attempts = kSubsidiaryLoadAttempts;
    }
    CreateDefaultLists(addresses, lookups);
    return result;
}

} // namespace kv
