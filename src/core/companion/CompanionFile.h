#pragma once
// The companion database's file beside a collection file: "<name>.fvdc" beside "<name>.fvd". A
// collection without a password gets a plain SQLite file; one with the format's password gets
// its companion sealed with a key from that password (never in the clear on disk).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <memory>
#include <mutex>

#include "core/companion/Companion.h"
#include "core/crypto/SealedFile.h"
#include "core/fileformat/CollectionFile.h"

namespace kv {

// The key a protected collection's companion is sealed with (derived once, then kept while the
// collection is open; a changed password derives a new one).
struct CompanionKeys {
    std::mutex lock;
    SealKey key;
};
// How costly the key derivation is: libsodium's moderate limits (about half a second, 256 MiB).
const KdfParams& CompanionKdf();
// Tests make it cheap.
void SetCompanionKdfForTesting(const KdfParams& params);

// The companion file of a collection file (of its backup copy: the backup of the companion).
std::filesystem::path CompanionPathFor(const std::filesystem::path& collectionFile);

// What reading a collection's companion found.
struct CompanionLoad {
    Companion companion;
    bool found = false;   // a companion file exists beside the collection
    bool damaged = false; // it exists but cannot be read: the collection opens without it
    std::string message;  // why it cannot be read, or why it opens read-only (UTF-8)
};

// Reads the companion beside `collectionFile`; `password` is the collection's (empty: none).
// Never throws for the file's content: a damaged file is reported in the result and left alone.
CompanionLoad LoadCompanionFile(const std::filesystem::path& collectionFile, const std::string& password);

// The bytes of the companion file for a database image: the image itself, or sealed with the
// password's key.
std::string CompanionFileBytes(const std::string& image, const std::string& password);
// The bytes are a companion sealed with a password's key.
bool IsSealedCompanion(std::string_view bytes);
// The database image in the bytes of a companion file (throws ECompanionDamaged when they cannot be
// read with this password).
std::string CompanionImageOf(const std::string& bytes, const std::string& password);

// Writes the companion file of `collectionFile` through the one writer (complete new file, then
// renamed; the previous file kept as its backup when `backup`). Throws EWriteError.
void WriteCompanionFile(const std::filesystem::path& collectionFile, const std::string& fileBytes,
                        bool backup);

// Saves a collection with its companion (the command-line tool): the companion first, when the
// collection has companion values or a companion file is already beside the target (a template
// has none). Throws EWriteError.
void SaveCollectionAndCompanion(const std::filesystem::path& path, Collection& c, const SaveOptions& options);

// What one save does with the companion file beside the collection.
struct CompanionSave {
    enum class Action {
        None,       // no companion values and no companion file: nothing beside the collection
        KeepBackup, // unchanged since the file beside the target was read or written: only the
                    // backup copy is made again (when backups are on), so that it pairs with the
                    // collection's backup
        Write,      // the companion is written whole
    };
    Action action = Action::None;
    std::string image;                        // Write: the database's bytes
    int64_t changes = 0;                      // the companion's Changes() count the image holds
    std::filesystem::path file;               // the companion file
    std::vector<std::filesystem::path> aside; // companion files that cannot be read: moved aside first
    std::string damage;                  // the database in memory failed its check (it is written anyway,
                                         // and the file it came from is kept aside)
    std::shared_ptr<CompanionKeys> keys; // Write: the companion's keys
    std::string password;                // Write: the password it is sealed for (empty: plain)
};
// Writes what the plan says (on the thread that writes the collection, before it). Throws
// EWriteError; the collection file is then not written either.
void WritePlannedCompanion(CompanionSave& plan, const std::filesystem::path& collectionFile,
                           const std::string& password, bool backup);

// A damaged companion file that would be written over is first renamed aside, to
// "<name>.fvdc.damaged" (or "... 2"...): the user keeps it. Returns the new name (empty: nothing
// was there, or it could not be moved: then the caller must not write).
std::filesystem::path MoveDamagedCompanionAside(const std::filesystem::path& companionFile);

} // namespace kv
