#include "core/fileio/FileCopy.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "core/fileio/AtomicFile.h"
#include "core/fileio/RegularFile.h"
#include "core/text/Cp1252.h"

namespace fs = std::filesystem;

namespace kv {

namespace {

constexpr std::size_t kBlock = 2048;

std::string SystemText(int error) {
    return Utf8ToCp1252(std::strerror(error));
}

} // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
    if (a.lexically_normal() == b.lexically_normal()) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

FileCopyResult CopyFileInBlocks(const fs::path& source, const fs::path& target) {
    try {
        // Only a regular file is copied: a named pipe or a device would keep the copy waiting.
        std::optional<RegularFileReader> in;
        try {
            in.emplace(source);
        } catch (const EUnreadableFile& e) {
            return {FileCopyError::SourceUnreadable, Utf8ToCp1252(e.Reason())};
        }

        AtomicFile out(target);
        bool ok = out.Open();
        char buffer[kBlock];
        std::size_t n = 0;
        try {
            while (ok && (n = in->Read(buffer, sizeof buffer)) > 0)
                ok = out.Write(std::string_view(buffer, n));
        } catch (const EUnreadableFile& e) {
            return {FileCopyError::SourceUnreadable, Utf8ToCp1252(e.Reason())};
        }
        if (ok && out.Commit()) return {};
        // A full disk has a message of its own; anything else names the file and the reason.
        if (out.DiskFull()) return {FileCopyError::InputOutput, SystemText(out.Error())};
        return {FileCopyError::Other, Utf8ToCp1252(out.Message())};
    } catch (const std::bad_alloc&) {
        return {FileCopyError::Other, "out of memory"};
    } catch (const std::exception& e) {
        return {FileCopyError::Other, Utf8ToCp1252(e.what())};
    }
}

} // namespace kv
