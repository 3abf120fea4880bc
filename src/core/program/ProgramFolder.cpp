/*
 * Finds the folder of the read-only data files and reports which required ones are missing.
 * FindProgramFolder prefers the executable's folder when it holds the template, then the installed
 * data folder. The template and message functions all take that result as their base. Their file
 * checks use the error_code overloads, so a check that fails counts as an absent file.
 */
#include "core/program/ProgramFolder.h"

#ifndef KV_DATA_FROM_BIN
// The build can define its own data folder relative to the executable's folder.
#define KV_DATA_FROM_BIN "../share/kvrolvenda"
#endif

namespace kv {

namespace fs = std::filesystem;

namespace {
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
} // namespace

fs::path InstalledDataFolderFromBin() {
    return fs::path(KV_DATA_FROM_BIN);
}

fs::path FindProgramFolder(const fs::path& executableFolder, const fs::path& installedFromBin) {
    // The template decides, so a folder holding the data beside the executable wins over an
    // installation.
    if (IsFile(executableFolder / "normally.fvv")) return executableFolder;
    // lexically_normal folds "bin/../share/kvrolvenda" into "share/kvrolvenda" without touching
    // the file system.
    const fs::path installed = (executableFolder / installedFromBin).lexically_normal();
    if (IsFolder(installed)) return installed;
    // With neither found, the executable's folder is used, and MissingDataFilesMessage then names
    // that folder.
    return executableFolder;
}

fs::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    // Where /proc/self/exe cannot be resolved, argv0 is made absolute against the working folder;
    // a null argv0 is treated as empty.
    fs::path self = fs::canonical("/proc/self/exe", ec);
    if (ec || self.empty()) self = fs::absolute(fs::path(argv0 ? argv0 : ""), ec);
    return self.parent_path();
}

fs::path TemplateFile(const fs::path& programFolder, InterfaceLanguage language) {
    if (language == InterfaceLanguage::English && IsFile(programFolder / kEnglishTemplate))
        return programFolder / kEnglishTemplate;
    return programFolder / kGermanTemplate;
}

std::optional<fs::path> OtherLanguageTemplate(const fs::path& programFolder, InterfaceLanguage language) {
    const fs::path own = TemplateFile(programFolder, language);
    const fs::path other =
        programFolder / (language == InterfaceLanguage::English ? kGermanTemplate : kEnglishTemplate);
    // When the English template is missing, the English language already uses the German one, so
    // no other template is offered.
    if (other == own || !IsFile(other)) return std::nullopt;
    return other;
}

const std::vector<std::string>& RequiredDataFiles() {
    static const std::vector<std::string> files = {"normally.fvv", "english.lng"};
    return files;
}

std::vector<std::string> MissingDataFiles(const fs::path& programFolder) {
    std::vector<std::string> missing;
    for (const std::string& f : RequiredDataFiles())
        if (!IsFile(programFolder / f)) missing.push_back(f);
    return missing;
}

std::optional<std::string> MissingDataFilesMessage(const fs::path& programFolder) {
    const std::vector<std::string> missing = MissingDataFiles(programFolder);
    if (missing.empty()) return std::nullopt;
    std::string names, effects;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        // Separators give "a", "a and b" and "a, b and c".
        if (i > 0) names += i + 1 == missing.size() ? " and " : ", ";
        names += "\"" + missing[i] + "\"";
        if (missing[i] == "normally.fvv")
            effects += "Without the template there are no standard categories and no new collections. ";
        if (missing[i] == "english.lng")
            effects += "Without the language file the windows keep their German texts. ";
    }
    const bool one = missing.size() == 1;
    // Example: with only english.lng missing, the message begins "The program's data file
    // "english.lng" is missing."
    return "The program's data file" + std::string(one ? " " : "s ") + names + (one ? " is" : " are") +
           " missing.\nFolder searched: " + programFolder.string() + "\n" + effects +
           "Please install KV Rolvenda again.";
}

} // namespace kv
