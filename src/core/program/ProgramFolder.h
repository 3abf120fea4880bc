#pragma once
// The program folder: where the program's own read-only files lie (template, language file,
// pictograms, manual, tips and currency files). In a build tree and on Windows that is the
// executable's folder; an installed program finds them in its data folder beside the bin folder
// (for example /usr/bin/kvrolvenda and /usr/share/kvrolvenda). The working folder never counts.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// The data folder of an installed program, relative to the folder of its executables
// ("../share/kvrolvenda" for the standard layout).
std::filesystem::path InstalledDataFolderFromBin();

// The program folder for an executable in executableFolder: the executable's folder when it
// holds the template "normally.fvv", otherwise the installed data folder when that exists,
// otherwise the executable's folder. installedFromBin is the data folder relative to the
// executable's folder.
std::filesystem::path
FindProgramFolder(const std::filesystem::path& executableFolder,
                  const std::filesystem::path& installedFromBin = InstalledDataFolderFromBin());

// The folder of the running executable (from /proc/self/exe where there is one, else from argv0).
std::filesystem::path ExecutableFolder(const char* argv0);

// The language of the windows: English when the language file "english.lng" translated the main
// window, German (the designed texts) otherwise.
enum class InterfaceLanguage { German, English };

// The templates of new collections: "normally.fvv" with German category names and
// "normally-english.fvv", the same categories with English names.
inline constexpr const char* kGermanTemplate = "normally.fvv";
inline constexpr const char* kEnglishTemplate = "normally-english.fvv";

// The template of the program folder for the language; the German one when the English one is
// missing (an older installation).
std::filesystem::path TemplateFile(const std::filesystem::path& programFolder, InterfaceLanguage language);
// The template of the other language, for recognising the standard categories under their other
// names; nothing when that is the same file or missing.
std::optional<std::filesystem::path> OtherLanguageTemplate(const std::filesystem::path& programFolder,
                                                           InterfaceLanguage language);

// The files the program cannot do without.
const std::vector<std::string>& RequiredDataFiles();

// The required files missing from the program folder.
std::vector<std::string> MissingDataFiles(const std::filesystem::path& programFolder);

// The message about missing data files, naming each file and the folder searched (UTF-8, as the
// path is); nothing when none is missing.
std::optional<std::string> MissingDataFilesMessage(const std::filesystem::path& programFolder);

} // namespace kv
