/*
 * Copies one file over another by way of a temporary file beside the target, so the target is
 * either replaced whole or left as it was. The source is read and written in 2048-byte blocks. The
 * copy is flushed, synced on non-Windows systems, closed, and only then renamed over the target.
 * Any failure removes the temporary file and returns an error kind with the system's message
 * converted to Windows-1252. SameFile tells whether two paths name one file.
 */
#include "core/data/FileCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "core/text/Cp1252.h"

namespace fs = std::filesystem;

namespace kv {

namespace {

constexpr std::size_t kBlock = 2048;

std::string SystemText(int error) { return Utf8ToCp1252(std::strerror(error)); }

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

} // namespace

// Normalised paths that match, such as "a/./b" and "a/b", count as the same without touching the
// disk. Otherwise the filesystem decides, and the error_code turns a missing file into false
// instead of an exception.
bool SameFile(const fs::path& a, const fs::path& b) {
    if (a.lexically_normal() == b.lexically_normal()) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

FileCopyResult CopyFileInBlocks(const fs::path& source, const fs::path& target) {
    try {
        std::unique_ptr<std::FILE, FileCloser> in(std::fopen(source.c_str(), "rb"));
        if (!in) return {FileCopyError::SourceUnreadable, SystemText(errno)};

        const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        std::random_device rd;
        // The name is hidden and randomised in the target's own folder, for example
        // ".a.fvd.tmp123456" for "a.fvd", so the final rename stays within one folder.
        const fs::path temp = dir / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
        // This handle is closed by hand below, so that a failing close can still count as a write
        // error.
        std::FILE* out = std::fopen(temp.c_str(), "wb");
        if (!out) return {FileCopyError::InputOutput, SystemText(errno)};

        int error = 0;
        char buffer[kBlock];
        std::size_t n = 0;
        // The loop ends at the first short write, or when fread returns 0 at end of file or on a
        // read error.
        while (error == 0 && (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
            if (std::fwrite(buffer, 1, n, out) != n) error = errno ? errno : EIO;
        // ferror separates a read error from a normal end of file; errno may be 0, so EIO stands
        // in.
        if (error == 0 && std::ferror(in.get())) error = errno ? errno : EIO;
        if (error == 0 && std::fflush(out) != 0) error = errno;
#ifndef _WIN32
        if (error == 0 && fsync(fileno(out)) != 0) error = errno;
#endif
        // The file is always closed; a close failure is kept only when no earlier error was
        // recorded.
        if (std::fclose(out) != 0 && error == 0) error = errno;
        std::error_code ec;
        if (error == 0) {
            // On success the target is replaced in one step. On failure the temporary copy is
            // removed and the filesystem's message is returned.
            fs::rename(temp, target, ec);
            if (!ec) return {};
            fs::remove(temp, ec);
            return {FileCopyError::InputOutput, Utf8ToCp1252(ec.message())};
        }
        // On a copy error the target is untouched and only the temporary file goes.
        fs::remove(temp, ec);
        return {FileCopyError::InputOutput, SystemText(error ? error : EIO)};
    } catch (const std::bad_alloc&) {
        return {FileCopyError::Other, "out of memory"};
    } catch (const std::exception& e) {
        return {FileCopyError::Other, Utf8ToCp1252(e.what())};
    }
}

} // namespace kv
