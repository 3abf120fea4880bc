#pragma once
// The text import into the open document as one command: its questions are asked while its step
// records, the imported articles are sorted in, and the whole import is one undo step ("text
// import"); an import that ends without articles leaves no step.
//
// A large file is read through the document's background work: the reading runs away from the
// window with its progress and Cancel, the questions come between the readings on the caller's
// thread, and the articles are appended there at the end. The step stands from the first question
// to the end, so no other command starts meanwhile; a cancelled import changes nothing.
#include <filesystem>
#include <functional>
#include <optional>

#include "core/document/Document.h"
#include "core/exchange/TextImport.h"

namespace kv {

// `onKey` as SortCollection calls it. The result when the import ended before the return (nothing
// when nothing was imported or the file is still being read); `finished` (when given) is told the
// outcome in every case, once the import has ended. `prompter` and `dialogs` must live until then.
std::optional<ImportResult>
ImportTextFile(Document& doc, const std::filesystem::path& file, Prompter& prompter, ImportDialogs& dialogs,
               const ImportSettings& settings, const std::function<void()>& onKey = {},
               std::function<void(const std::optional<ImportResult>&)> finished = {});

} // namespace kv
