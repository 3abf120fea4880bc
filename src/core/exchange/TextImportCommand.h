#pragma once
// The text import into the open document as one command: its questions (RunTextImport) are asked
// while its step records, the imported articles are sorted in, and the whole import is one undo
// step ("text import"); an import that ends without articles leaves no step.
#include <filesystem>
#include <functional>
#include <optional>

#include "core/document/Document.h"
#include "core/exchange/TextImport.h"

namespace kv {

// `onKey` as SortCollection calls it. Nothing when nothing was imported.
std::optional<ImportResult> ImportTextFile(Document& doc, const std::filesystem::path& file,
                                           Prompter& prompter, ImportDialogs& dialogs,
                                           const ImportSettings& settings,
                                           const std::function<void()>& onKey = {});

} // namespace kv
