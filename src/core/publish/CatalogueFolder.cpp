#include "core/publish/CatalogueFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

namespace kv {

namespace fs = std::filesystem;

namespace {

bool SafeRelative(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    for (const auto& part : fs::path(name))
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw EPublishError("Cannot write \"" + file.string() + "\": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = errno;
            ::close(fd);
            throw EPublishError("Cannot write \"" + file.string() + "\": " + std::strerror(e));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        throw EPublishError("Cannot write \"" + file.string() + "\": " + std::strerror(errno));
}

void SyncFolder(const fs::path& folder, bool wholeFileSystem = false) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)(wholeFileSystem ? ::syncfs(fd) : ::fsync(fd));
    ::close(fd);
}

bool FolderEmpty(const fs::path& folder) {
    std::error_code ec;
    return fs::is_empty(folder, ec) && !ec;
}

} // namespace

std::vector<std::string> ReadCatalogueManifest(const fs::path& folder) {
    std::vector<std::string> out;
    std::ifstream in(folder / std::string(kCatalogueManifest));
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line) && ++lines < 10'000'000) {
        if (line.starts_with("#")) continue;
        if (SafeRelative(line)) out.push_back(line);
    }
    return out;
}

CatalogueFolder::CatalogueFolder(fs::path target) {
    target = target.lexically_normal();
    if (!target.has_filename()) target = target.parent_path();
    if (target.empty() || target == target.root_path())
        throw EPublishError("Choose a folder for the web catalogue.");
    std::error_code ec;
    // A link to a folder is published where it leads; the link stays.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        target = fs::canonical(target, ec);
        if (ec)
            throw EPublishError("The folder \"" + target.string() + "\" cannot be reached: " + ec.message());
    }
    target_ = fs::absolute(target, ec);
    const auto st = fs::status(target_, ec);
    if (fs::exists(st)) {
        if (!fs::is_directory(st))
            throw EPublishError("\"" + target_.string() + "\" is a file, not a folder.");
        if (!FolderEmpty(target_) && !fs::exists(target_ / std::string(kCatalogueManifest)))
            throw EPublishError(
                "The folder \"" + target_.string() +
                "\" is not empty and holds no web catalogue. Choose a new or an empty folder: "
                "publishing never writes over other files.");
    }
    const fs::path parent = target_.parent_path();
    if (!fs::is_directory(parent, ec))
        throw EPublishError("The folder \"" + parent.string() + "\" does not exist.");
    std::string pattern = (parent / ("." + target_.filename().string() + ".kvpublish-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw EPublishError("Cannot write in \"" + parent.string() + "\": " + std::strerror(errno));
    staging_ = pattern;
    fs::permissions(staging_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
}

CatalogueFolder::~CatalogueFolder() {
    if (committed_ || staging_.empty()) return;
    RemoveListedFiles(staging_, written_);
}

void CatalogueFolder::Add(std::string_view relative, std::string_view bytes) {
    if (!SafeRelative(relative) || relative == kCatalogueManifest)
        throw EPublishError("bad file name in the catalogue");
    const fs::path file = staging_ / fs::path(relative);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw EPublishError("Cannot write \"" + file.parent_path().string() + "\": " + ec.message());
    written_.emplace_back(relative);
    WriteFile(file, bytes);
}

void CatalogueFolder::RemoveListedFiles(const fs::path& folder, const std::vector<std::string>& listed) {
    std::error_code ec;
    std::set<fs::path> parents;
    for (const std::string& name : listed) {
        const fs::path file = folder / fs::path(name);
        if (fs::is_regular_file(fs::symlink_status(file, ec))) fs::remove(file, ec);
        for (fs::path p = fs::path(name).parent_path(); !p.empty(); p = p.parent_path()) parents.insert(p);
    }
    fs::remove(folder / std::string(kCatalogueManifest), ec);
    // Deepest folders first; only empty ones go.
    std::vector<fs::path> ordered(parents.begin(), parents.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const fs::path& a, const fs::path& b) { return a.string().size() > b.string().size(); });
    for (const fs::path& p : ordered)
        if (FolderEmpty(folder / p)) fs::remove(folder / p, ec);
    if (FolderEmpty(folder)) fs::remove(folder, ec);
}

void CatalogueFolder::Commit() {
    std::string manifest = "# Files of a KV Rolvenda web catalogue; publishing again replaces only these.\n";
    for (const std::string& name : written_) manifest += name + "\n";
    WriteFile(staging_ / std::string(kCatalogueManifest), manifest);
    // Every file on the disk before the new folder takes the old one's place (one call for the
    // thousands of files a large catalogue has).
    SyncFolder(staging_, true);

    std::error_code ec;
    if (!fs::exists(target_, ec)) {
        if (::rename(staging_.c_str(), target_.c_str()) != 0)
            throw EPublishError("Cannot put the catalogue in place at \"" + target_.string() +
                                "\": " + std::strerror(errno));
        committed_ = true;
        SyncFolder(target_.parent_path());
        return;
    }
    const std::vector<std::string> oldFiles = ReadCatalogueManifest(target_);
    // Both folders trade places in one step; where the file system cannot do that, the old one
    // steps aside first.
    fs::path old = staging_;
    if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
        std::string aside =
            (target_.parent_path() / ("." + target_.filename().string() + ".kvold-XXXXXX")).string();
        if (!::mkdtemp(aside.data()))
            throw EPublishError("Cannot write in \"" + target_.parent_path().string() +
                                "\": " + std::strerror(errno));
        old = fs::path(aside) / "catalogue";
        if (::rename(target_.c_str(), old.c_str()) != 0) {
            fs::remove(aside, ec);
            throw EPublishError("Cannot replace \"" + target_.string() + "\": " + std::strerror(errno));
        }
        if (::rename(staging_.c_str(), target_.c_str()) != 0) {
            const int e = errno;
            (void)::rename(old.c_str(), target_.c_str());
            fs::remove(aside, ec);
            throw EPublishError("Cannot replace \"" + target_.string() + "\": " + std::strerror(e));
        }
    }
    committed_ = true;
    SyncFolder(target_.parent_path());

    // Files of others go over into the new catalogue; the old catalogue's own files go away.
    std::set<std::string> listed(oldFiles.begin(), oldFiles.end());
    std::set<std::string> topLevelOurs;
    for (const std::string& name : oldFiles) topLevelOurs.insert(fs::path(name).begin()->string());
    std::vector<fs::path> foreign;
    for (const auto& entry : fs::directory_iterator(old, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == kCatalogueManifest) continue;
        if (topLevelOurs.count(name) && (listed.count(name) || entry.is_directory(ec))) continue;
        foreign.push_back(entry.path());
    }
    // Inside our own subfolders, whatever the manifest does not list is someone else's too.
    for (const std::string& top : topLevelOurs) {
        if (!fs::is_directory(old / top, ec) || fs::is_symlink(old / top, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(old / top, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
            const std::string rel = fs::relative(it->path(), old, ec).generic_string();
            if (!listed.count(rel)) foreign.push_back(it->path());
        }
    }
    for (const fs::path& f : foreign) {
        const fs::path rel = fs::relative(f, old, ec);
        const fs::path to = target_ / rel;
        if (fs::exists(fs::symlink_status(to, ec))) {
            notes_.push_back("\"" + rel.string() +
                             "\" was not written by the publisher and has the name of a new "
                             "catalogue file: it was kept in \"" +
                             old.string() + "\".");
            continue;
        }
        fs::create_directories(to.parent_path(), ec);
        if (::rename(f.c_str(), to.c_str()) != 0)
            notes_.push_back("\"" + rel.string() +
                             "\" could not be moved into the new catalogue: it was kept in \"" +
                             old.string() + "\".");
    }
    RemoveListedFiles(old, oldFiles);
    if (old.filename() == "catalogue" && FolderEmpty(old.parent_path())) fs::remove(old.parent_path(), ec);
    if (fs::exists(old, ec))
        notes_.push_back("The earlier catalogue's folder \"" + old.string() + "\" was kept.");
}

} // namespace kv
