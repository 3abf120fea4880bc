/*
 * Three checks that export and import run before changing anything. Each returns the message to
 * print when the step must be refused, and nothing when it may go ahead.
 */
#include "cli/ExchangeChecks.h"

#include <algorithm>
#include <system_error>

namespace kv::cli {

namespace fs = std::filesystem;

std::optional<std::string> ExportTargetRefusal(const fs::path& in, const fs::path& out) {
    std::error_code ec;
    // With an error_code, equivalent returns false instead of throwing, for example when out does
    // not exist yet, so that case is not refused.
    if (fs::equivalent(in, out, ec))
        return "The export would be written over the collection \"" + in.string() +
               "\" it reads; nothing was written.";
    // An existing file is refused when its first bytes carry any known collection or template
    // signature, whatever its name.
    if (fs::exists(out, ec) && ReadFileSignature(out) != FileSignature::Unknown)
        return "\"" + out.string() +
               "\" is a collection file; the export does not write over it. Nothing was written.";
    return std::nullopt;
}

std::optional<std::string> ImportTargetRefusal(const LoadResult& loaded) {
    if (loaded.isTemplate || loaded.signature == FileSignature::Template250 ||
        loaded.signature == FileSignature::Template170)
        return "Articles are not imported into a template: every new collection starts from it. Nothing was "
               "changed.";
    return std::nullopt;
}

std::optional<std::string> ImportResultRefusal(const ImportResult& result) {
    // It is enough that one column mapped to an element without asking. An empty column list is
    // not refused.
    const bool known = std::any_of(result.columns.begin(), result.columns.end(),
                                   [](const ImportedColumn& c) { return !c.asked && c.element >= 0; });
    if (known || result.columns.empty()) return std::nullopt;
    return "The first line of the file names no column the import knows (such as \"Item No.\" or "
           "\"Category\"); it "
           "is not a text export. Nothing was changed.";
}

} // namespace kv::cli
