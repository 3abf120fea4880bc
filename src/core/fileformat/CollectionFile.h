#pragma once
// Reading and writing collection files (".fvd") and templates (".fvv"), versions 250 and 170.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/fileio/FileIo.h"
#include "core/platform/Progress.h"
#include "core/records/Collection.h"

namespace kv {

enum class FileSignature {
    Unknown,
    Current250,  // "KV-Zugo__300"
    Template250, // "KV-Zugo_300V"
    Data170,     // "KVZugo98D170"
    Template170, // "KVZugo98V170"
    Early170,    // "KVZugo98_170"
    OldFormat,   // one of the oldest data files (versions 110 to 150)
};

FileSignature ClassifySignature(std::string_view firstBytes);
FileSignature ReadFileSignature(const std::filesystem::path& path);
std::string_view SignatureText(FileSignature s);

struct LoadOptions {
    // Asked for the password of a protected file with its protection mode. Nothing means the
    // dialog was cancelled or "read only" was chosen: the file then is not opened.
    std::function<std::optional<std::string>(int16_t mode)> askPassword;
    ProgressSink* progress = nullptr;
    // Currency symbol of the system, used when the file holds "?".
    std::string systemCurrency = "\x80";
    // Short date format of the system, for the dates the oldest files store as text.
    std::string shortDateFormat = "dd.mm.yyyy";
};

struct LoadResult {
    FileSignature signature = FileSignature::Unknown;
    bool isTemplate = false;      // the collection is to be treated as new and unnamed
    int categoriesRepaired = 0;   // articles without category, moved to category 1
    bool damaged = false;         // article or text records ended early
    int32_t declaredArticles = 0; // the count the file claims
    std::size_t articlesRead = 0; // articles in the collection after loading
    std::size_t textsRead = 0;    // texts read completely
    std::string damageMessage;    // plain-English account of what was lost
};

// The protection mode a version 250 or 170 file gives after its signature (kNoProtection when it
// has no password); nothing when the file is no such file or cannot be read. Reads only the first
// bytes: the password can be asked for before the file is loaded.
std::optional<int16_t> ReadProtectionMode(const std::filesystem::path& path);
// The same for a file's first bytes.
std::optional<int16_t> ProtectionModeOf(std::string_view head);

// Loads a version 250 or 170 file into `out` (which is cleared first). Throws EFileFormatError
// for an unknown signature (an old-format file included: see OldFormatImport.h), EWrongPassword,
// and EReadError when the header or a category ends early or the file cannot be opened.
LoadResult LoadCollection(const std::filesystem::path& path, Collection& out,
                          const LoadOptions& options = {});
LoadResult LoadCollectionFromBytes(std::string_view bytes, Collection& out, const LoadOptions& options = {});
// The same for `size` bytes streamed from `source` (an encrypted collection as it is unsealed).
LoadResult LoadCollectionFromSource(class ByteSource& source, std::size_t size, Collection& out,
                                    const LoadOptions& options = {});

struct SaveOptions {
    // Asked when the collection has an old version: whether to save in the current format.
    std::function<bool()> askUpgrade;
    ProgressSink* progress = nullptr;
    // Keep the previous file as "<name>.sicherungskopie.<ext>".
    bool backup = false;
    // Write the template signature of the version instead of the data signature.
    bool asTemplate = false;
};

// Writes the collection in its version (170 when the version is 170, else 250; older versions
// are first offered the upgrade). The file is written beside the target and renamed over it, so a
// failed save leaves the previous file untouched. Throws EWriteError.
void SaveCollection(const std::filesystem::path& path, Collection& c, const SaveOptions& options = {});
// SaveCollection in two parts: the question and what changes in `c` (its version, its key),
// then the writing, which only reads `c` and may run on another thread meanwhile (the progress's
// Cancel stops it: EOperationCancelled, and the previous file stays).
void PrepareSave(Collection& c, const SaveOptions& options);
void WritePreparedCollection(const std::filesystem::path& path, const Collection& c,
                             const SaveOptions& options);
// The bytes WritePreparedCollection writes, in memory, or handed to `sink` a window at a time (an
// encrypted collection seals them).
std::string SerializePreparedCollection(const Collection& c, const SaveOptions& options);
void StreamPreparedCollection(const Collection& c, const SaveOptions& options,
                              const std::function<void(std::string_view)>& sink);
// The file's bytes without touching the disk.
std::string SerializeCollection(Collection& c, ProgressSink* progress = nullptr, bool asTemplate = false);

// One article record in version 250 and its text, as the clipboard carries it.
void WriteArticleRecord250(class ByteWriter& w, const TDaten& d, int key);
// Reads one version-250 article record; throws EReadError when it ends early.
void ReadArticleRecord250(class ByteReader& r, TDaten& d, int key);

// Backup copies: "<name>.sicherungskopie.<ext>".
std::filesystem::path BackupNameFor(const std::filesystem::path& file);
bool IsBackupName(const std::filesystem::path& file);
// The file a backup copy was made of.
std::filesystem::path BackupSourceName(const std::filesystem::path& backup);
// The question asked when a backup copy is opened.
std::string BackupRecoveryQuestion(const std::filesystem::path& sourceName);

} // namespace kv
