/*
 * Finds, reads, unseals, seals and writes the companion database's file beside a collection file.
 * Loading reads the file straight into SQLite-owned memory and unseals it when it carries the seal
 * magic. Any failure becomes a damaged result, not an exception. Saving goes the other way: the
 * image is sealed when there is a password, then written through AtomicFile. The CompanionKeys
 * held by the collection let later saves reuse the derived key until the password or KDF
 * parameters change. A planned save first moves unreadable companion files aside and runs before
 * the collection file is written.
 */
#include "core/companion/CompanionFile.h"

#include <system_error>

#include "core/fileformat/CollectionFile.h"
#include "core/fileio/AtomicFile.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/FileIo.h"
#include "core/fileio/RegularFile.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace fs = std::filesystem;

namespace {
// A companion larger than this is no companion of ours (300,000 pictures take some 30 MB).
constexpr std::size_t kMaxCompanionBytes = std::size_t(1) << 30;
} // namespace

// replace_extension swaps only the last extension: "a.fvd" gives "a.fvdc", "a.bak.fvd" gives
// "a.bak.fvdc", and a name without an extension gets ".fvdc" appended.
fs::path CompanionPathFor(const fs::path& collectionFile) {
    fs::path out = collectionFile;
    out.replace_extension(".fvdc");
    return out;
}

namespace {
// Passed to every seal call here, so only files sealed with this same magic are taken as sealed
// companions.
constexpr std::string_view kSealMagic = "KVRCOMP1";
// Process-wide KDF cost read by every seal here. A change makes the next save derive a new key,
// because a kept key whose Params differ is not reused.
KdfParams g_kdf = KdfParams::Moderate();
} // namespace

const KdfParams& CompanionKdf() {
    return g_kdf;
}
void SetCompanionKdfForTesting(const KdfParams& params) {
    g_kdf = params;
}

bool IsSealedCompanion(std::string_view bytes) {
    return LooksSealed(bytes, kSealMagic);
}

// With no password the image goes to disk as it is. Otherwise the kept key is reused only when it
// is valid, matches the password and was derived with the current KDF parameters; any mismatch
// pays for a full derivation. The mutex makes the check and the derivation one step when two saves
// share the keys. Seal failures become EWriteError with the disk-full flag false.
std::string CompanionFileBytes(const std::string& image, const std::string& password, CompanionKeys& keys) {
    if (password.empty()) return image;
    std::lock_guard<std::mutex> hold(keys.lock);
    try {
        if (!keys.key.Valid() || !SealKeyMatches(keys.key, password) ||
            !(keys.key.Params() == CompanionKdf()))
            keys.key = DeriveSealKey(password, CompanionKdf());
        return Seal(image, keys.key, kSealMagic);
    } catch (const ESealError& e) {
        throw EWriteError(Utf8ToCp1252(std::string("The companion file cannot be encrypted: ") + e.what()),
                          false);
    }
}

// Parameters and salt come from the file's own header, so a file sealed with other KDF settings
// still opens. The kept key is reused only when it fits that header and the password.
std::string UnsealCompanion(std::string_view bytes, const std::string& password, CompanionKeys& keys) {
    if (password.empty()) throw ECompanionDamaged("it is encrypted, and the collection has no password");
    std::lock_guard<std::mutex> hold(keys.lock);
    try {
        const SealHeader header = ReadSealHeader(bytes, kSealMagic);
        if (!keys.key.Valid() || !SealKeyFits(keys.key, header) || !SealKeyMatches(keys.key, password))
            keys.key = DeriveSealKey(password, header.params, header.salt);
        return Unseal(bytes, keys.key, kSealMagic);
    } catch (const EWrongSealPassword&) {
        // A wrong password is reported as damage, like any other seal error, so LoadCompanionFile
        // shows it as an unreadable companion.
        throw ECompanionDamaged("it is encrypted with another password, or damaged");
    } catch (const ESealError& e) {
        throw ECompanionDamaged(e.what());
    }
}

CompanionLoad LoadCompanionFile(const fs::path& collectionFile, const std::string& password) {
    CompanionLoad out;
    const fs::path path = CompanionPathFor(collectionFile);
    std::error_code ec;
    // A missing path, or one whose status cannot be read, counts as no companion. symlink_status
    // looks at a link itself, so a dangling link still counts as found.
    if (!fs::exists(fs::symlink_status(path, ec)) || ec) return out;
    out.found = true;
    try {
        // Read straight into the memory the database takes over: no copy of a large companion.
        RegularFileReader reader(path);
        // Checked before allocating, so a huge file never asks SQLite's allocator for its size.
        if (reader.Size() > kMaxCompanionBytes) throw ECompanionDamaged("it is far too large");
        CompanionImage image(reader.Size());
        std::size_t got = 0;
        while (got < image.Size()) {
            const std::size_t n = reader.Read(image.Data() + got, image.Size() - got);
            // A read of zero bytes ends the loop early; the length check below turns that into
            // damage.
            if (n == 0) break;
            got += n;
        }
        if (got != image.Size()) throw ECompanionDamaged("it became shorter while it was read");
        // Fresh keys for this collection; unsealing leaves the derived key in them, so the first
        // save need not derive it again.
        auto keys = std::make_shared<CompanionKeys>();
        if (IsSealedCompanion(image.View()))
            out.companion = Companion::FromImage(UnsealCompanion(image.View(), password, *keys));
        else
            out.companion = Companion::FromImage(std::move(image));
        out.companion.Keys() = std::move(keys);
        if (out.companion.ReadOnly())
            out.message = "The companion file \"" + path.string() + "\" was written by a newer version of " +
                          "KV Rolvenda. The collection opens write-protected, so that nothing of it is lost.";
    } catch (const std::exception& e) {
        out.damaged = true;
        out.companion = Companion();
        out.message = "The companion file \"" + path.string() +
                      "\" (more pictures, storage places) cannot be " + "read: " + e.what() +
                      ". The collection opens without it; the file is kept as it is.";
    }
    return out;
}

void WriteCompanionFile(const fs::path& collectionFile, const std::string& fileBytes, bool backup) {
    const fs::path path = CompanionPathFor(collectionFile);
    AtomicFile file(path);
    // Each failed step throws with AtomicFile's message and disk-full flag, so Commit is never
    // reached after a failed Open or Write.
    auto fail = [&file] { throw EWriteError(Utf8ToCp1252(file.Message()), file.DiskFull()); };
    if (!file.Open()) fail();
    if (!file.Write(fileBytes)) fail();
    const fs::path backupName = BackupNameFor(path);
    if (!file.Commit(backup ? &backupName : nullptr)) fail();
}

void SaveCollectionAndCompanion(const fs::path& path, Collection& c, const SaveOptions& options) {
    std::error_code ec;
    // Templates never get a companion. An existing file beside the target is rewritten even when
    // the database holds nothing, so the file there matches the saved collection.
    if (!options.asTemplate &&
        (c.companion.HasValues() || fs::exists(fs::symlink_status(CompanionPathFor(path), ec)))) {
        if (!c.companion.Keys()) c.companion.Keys() = std::make_shared<CompanionKeys>();
        WriteCompanionFile(path, CompanionFileBytes(c.companion.Image(), c.password, *c.companion.Keys()),
                           options.backup);
    }
    // Written after the companion: a failed companion write throws first and the collection is not
    // written.
    SaveCollection(path, c, options);
}

void WritePlannedCompanion(CompanionSave& plan, const fs::path& collectionFile, const std::string& password,
                           bool backup) {
    std::error_code ec;
    switch (plan.action) {
    case CompanionSave::Action::None:
        return;
    case CompanionSave::Action::KeepBackup:
        // The old backup is removed and replaced by a hard link to the current file, or by a full
        // copy when linking fails. Errors go into ec, so a failed backup does not fail the save.
        if (backup) {
            // The file stays; its backup copy is made again beside the collection's.
            const fs::path backupName = BackupNameFor(plan.file);
            fs::remove(backupName, ec);
            fs::create_hard_link(plan.file, backupName, ec);
            if (ec) fs::copy_file(plan.file, backupName, fs::copy_options::overwrite_existing, ec);
        }
        return;
    case CompanionSave::Action::Write:
        break;
    }
    // Each unreadable file still present must be renamed away before the new one is written; if
    // one cannot be, the save stops before anything is written.
    for (const fs::path& aside : plan.aside)
        if (fs::exists(fs::symlink_status(aside, ec)) && MoveDamagedCompanionAside(aside).empty())
            throw EWriteError(Utf8ToCp1252("The companion file \"" + aside.string() +
                                           "\" cannot be read and cannot be moved aside; nothing was saved."),
                              false);
    if (!plan.keys) plan.keys = std::make_shared<CompanionKeys>();
    WriteCompanionFile(collectionFile, CompanionFileBytes(plan.image, password, *plan.keys), backup);
    // The written image is dropped to free its memory.
    plan.image = std::string();
}

fs::path MoveDamagedCompanionAside(const fs::path& companionFile) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(companionFile, ec))) return {};
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = companionFile;
        aside += n == 1 ? ".damaged" : ".damaged " + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(companionFile, aside, ec);
        return ec ? fs::path() : aside;
    }
    return {};
}

} // namespace kv
