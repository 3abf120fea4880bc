/*
 * Reads the program's arguments: a "-nothemes" switch, and a collection name whose extension and
 * folder are completed.
 */
#include "core/program/CommandLine.h"

#include "core/records/PictureNames.h"
#include "core/text/Ascii.h"

namespace kv {

bool WantsPlainStyle(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (EqualsIgnoringCase(a, "-nothemes")) return true;
    return false;
}

std::optional<std::filesystem::path> CollectionFromCommandLine(const std::vector<std::string>& arguments,
                                                               const std::filesystem::path& programFolder) {
    std::optional<std::string> name;
    // Later names replace earlier ones, so the last counts; empty arguments and switches are
    // ignored.
    for (const std::string& a : arguments)
        if (!a.empty() && a[0] != '-') name = a;
    if (!name) return std::nullopt;
    std::filesystem::path p(*name);
    std::string ext = AsciiLowerCase(p.extension().string());
    // The extension is compared in lower case: "stock.txt" becomes "stock.fvd", and "stock" gets
    // ".fvd" added.
    if (ext != ".fvd" && ext != ".fvv" && ext != ".fvdx") p.replace_extension(".fvd");
    bool folderPart = HasFolderPart(*name) || name->find_first_of("/\\") != std::string::npos;
    // Names of two characters or fewer are kept as given, without the program folder.
    if (name->size() > 2 && !folderPart) p = programFolder / p;
    return p;
}

} // namespace kv
