#include "core/fileio/FileCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/fileio/AtomicFile.h"
#include "core/text/Cp1252.h"

namespace fs = std::filesystem;

namespace kv {

namespace {

constexpr std::size_t kBlock = 2048;

std::string SystemText(int error) {
    return Utf8ToCp1252(std::strerror(error));
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

} // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
    if (a.lexically_normal() == b.lexically_normal()) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

FileCopyResult CopyFileInBlocks(const fs::path& source, const fs::path& target) {
    try {
        std::unique_ptr<std::FILE, FileCloser> in(std::fopen(source.c_str(), "rb"));
        if (!in) return {FileCopyError::SourceUnreadable, SystemText(errno)};

        AtomicFile out(target);
        bool ok = out.Open();
        char buffer[kBlock];
        std::size_t n = 0;
        while (ok && (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
            ok = out.Write(std::string_view(buffer, n));
        if (ok && std::ferror(in.get()))
            return {FileCopyError::SourceUnreadable, SystemText(errno ? errno : EIO)};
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
