/*
 * Writes files through AtomicFile, reads whole files through ReadRegularFile with no size limit,
 * and names and recognises backup copies by a marker put before the extension.
 * WriteNewFileAtomically writes the bytes once to a temporary file and then offers it names from
 * the caller's generator until one is free. The backup helpers are inverses: BackupSourceName
 * undoes what BackupNameFor adds.
 */
#include <limits>

#include "core/fileformat/CollectionFile.h"
#include "core/fileio/AtomicFile.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/FileIo.h"
#include "core/fileio/RegularFile.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace fs = std::filesystem;

namespace kv {

namespace {
constexpr std::string_view kBackupMarker = ".sicherungskopie";
constexpr std::string_view kBackupMarkers[] = {".sicherungskopie.", ".backup."};

} // namespace

std::string ReadWholeFile(const fs::path& path) {
    // The largest size_t as the limit means no file is refused for its size.
    return ReadRegularFile(path, std::numeric_limits<std::size_t>::max());
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, const fs::path* backupName) {
    AtomicFile file(path);
    // Each step runs only when the one before it succeeded; DiskFull() decides whether the user
    // sees the save message or the detail.
    if (!file.Open() || !file.Write(bytes) || !file.Commit(backupName))
        throw EWriteError(Utf8ToCp1252(file.Message()), file.DiskFull());
}

std::optional<std::string>
WriteNewFileAtomically(const fs::path& folder, std::string_view bytes,
                       const std::function<std::optional<std::string>(int)>& names) {
    std::optional<std::string> name = names(0);
    // With no first name nothing is written at all.
    if (!name) return std::nullopt;
    AtomicFile file(folder / *name, AtomicFile::Existing::Keep);
    if (!file.Open() || !file.Write(bytes)) throw EWriteError(Utf8ToCp1252(file.Message()), file.DiskFull());
    // Name 0 was fetched above, so the count goes on from 1; a taken name moves on to the next,
    // and any other failure throws.
    for (int attempt = 1; name; name = names(attempt++)) {
        if (file.CommitNew(*name)) return name;
        if (!file.NameTaken()) throw EWriteError(Utf8ToCp1252(file.Message()), file.DiskFull());
    }
    return std::nullopt;
}

fs::path BackupNameFor(const fs::path& file) {
    fs::path out = file;
    // For example, "data.db" becomes "data.sicherungskopie.db"; stem() keeps every dot but the
    // last.
    out.replace_filename(file.stem().string() + std::string(kBackupMarker) + file.extension().string());
    return out;
}

bool IsBackupName(const fs::path& file) {
    std::string name = file.filename().string();
    for (std::string_view m : kBackupMarkers)
        if (AsciiLowerCase(name).find(m) != std::string::npos) return true;
    return false;
}

fs::path BackupSourceName(const fs::path& backup) {
    std::string name = backup.filename().string();
    std::string lower = AsciiLowerCase(name);
    for (std::string_view m : kBackupMarkers) {
        auto pos = lower.find(m);
        if (pos != std::string::npos) {
            fs::path out = backup;
            // The lowered copy is searched but the original is cut, so letter case survives:
            // "Data.BACKUP.db" gives "Data.db".
            out.replace_filename(name.substr(0, pos) + backup.extension().string());
            return out;
        }
    }
    // A name without a marker is returned as it is.
    return backup;
}

std::string BackupRecoveryQuestion(const fs::path& sourceName) {
    return "You try to open a backup of your database. This includes all data of your next-to-last saving "
           "(if "
           "automatic backup enabled). Should I recover this old version?\n\nWARNING: The original database "
           "will be overwritten within your next saving!\nFollowing file will be recovered: " +
           Utf8ToCp1252(sourceName.string());
}

} // namespace kv
