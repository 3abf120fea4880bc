#pragma once
// The companion database's file beside a collection file: "<name>.fvdc" beside "<name>.fvd". A
// collection without a password gets a plain SQLite file; one with the format's password gets
// its companion sealed with a key from that password (never in the clear on disk).
#include <filesystem>
#include <string>

#include "core/companion/Companion.h"
#include "core/fileformat/CollectionFile.h"

namespace kv {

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

// A damaged companion file that would be written over is first renamed aside, to
// "<name>.fvdc.damaged" (or "... 2"...): the user keeps it. Returns the new name (empty: nothing
// was there, or it could not be moved: then the caller must not write).
std::filesystem::path MoveDamagedCompanionAside(const std::filesystem::path& companionFile);

} // namespace kv
