#pragma once
// What "export" and "import" refuse before they change anything: an export over a collection, an
// import into a template, a file that names no column the import knows.
#include <filesystem>
#include <optional>
#include <string>

#include "core/exchange/TextImport.h"
#include "core/fileformat/CollectionFile.h"

namespace kv::cli {

// Why the text export may not be written to `out`: it is the collection `in` itself, or a
// collection or template file (recognised by its first bytes, whatever its name). Nothing when it may.
std::optional<std::string> ExportTargetRefusal(const std::filesystem::path& in,
                                               const std::filesystem::path& out);

// Why articles may not be imported into the file just loaded: it is a template, which every new
// collection starts from.
std::optional<std::string> ImportTargetRefusal(const LoadResult& loaded);

// Why an import result may not be kept: its header line named no column the import knows (a
// program, a picture, text of another kind), so every value would have gone to the text.
std::optional<std::string> ImportResultRefusal(const ImportResult& result);

} // namespace kv::cli
