#include "core/publish/CatalogueFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "core/fileio/FolderTree.h"
#include "core/fileio/StagedFolder.h"
#include "core/publish/WebCatalogue.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// No name in a manifest is longer; longer lines are skipped without being kept.
constexpr std::size_t kMaxManifestLine = 4096;
constexpr std::size_t kMaxManifestLines = 10'000'000;
constexpr std::string_view kKeptManifest =
    "# Files of others from an earlier KV Rolvenda web catalogue; none of them is the publisher's.\n";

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

void SyncWholeFileSystem(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::syncfs(fd);
    ::close(fd);
}

bool FolderEmpty(const fs::path& folder) {
    std::error_code ec;
    return fs::is_empty(folder, ec) && !ec;
}

bool HasManifest(int folderFd) {
    struct stat st {};
    return ::fstatat(folderFd, std::string(kCatalogueManifest).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name the publisher writes: the page's files, "details/N.js" (and the one "details.js" of earlier
// versions), "pictures/N-P.jpg", "pictures/N-Ps.jpg" and the list's part file.
bool PublisherName(std::string_view rel) {
    if (rel == "data.js" || rel == "keys.js" || rel == "details.js" || rel == kCatalogueManifestPart)
        return true;
    if (rel.starts_with("details/") && rel.ends_with(".js") && Digits(rel.substr(8, rel.size() - 11)))
        return true;
    for (const WebAsset& asset : WebCatalogueAssets())
        if (rel == asset.name) return true;
    if (!rel.starts_with("pictures/") || !rel.ends_with(".jpg")) return false;
    std::string_view stem = rel.substr(9, rel.size() - 13);
    if (stem.ends_with("s")) stem.remove_suffix(1);
    const std::size_t dash = stem.find('-');
    return dash != std::string_view::npos && Digits(stem.substr(0, dash)) && Digits(stem.substr(dash + 1));
}

// The files of a folder without a manifest (left by a publish killed while writing, or kept by an
// earlier version of the program) that bear a name the publisher writes: the rest is not ours.
std::vector<std::string> PublisherFilesIn(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code e;
        const std::string rel = it->path().lexically_relative(dir).generic_string();
        if (it->is_directory(e) && !it->is_symlink(e)) {
            // The folders the publisher makes before it writes into them: a publish killed in
            // between leaves them empty.
            if (rel == "pictures" || rel == "details") out.push_back(rel);
            continue;
        }
        if (PublisherName(rel)) out.push_back(rel);
    }
    return out;
}

// True when the folder holds nothing but its manifest.
bool OnlyManifestLeft(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != kCatalogueManifest) return false;
    return !ec;
}

} // namespace

std::vector<std::string> ReadCatalogueManifest(int folderFd) {
    std::vector<std::string> out;
    UniqueFd fd(::openat(folderFd, std::string(kCatalogueManifest).c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return out;
    std::string line;
    bool tooLong = false;
    std::size_t lines = 0;
    auto take = [&] {
        if (!tooLong && !line.starts_with("#") && SafeRelative(line)) out.push_back(line);
        line.clear();
        tooLong = false;
        return ++lines < kMaxManifestLines;
    };
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                if (!take()) return out;
            } else if (line.size() < kMaxManifestLine) {
                line += buffer[i];
            } else {
                tooLong = true;
            }
        }
    }
    if (!line.empty()) take();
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
    ClearLeftovers();
    staging_ = std::make_unique<StagedFolder>(target_);
    if (!staging_->Open()) throw EPublishError(staging_->Message());
}

// The staged folder removes itself unless it took the target's place.
CatalogueFolder::~CatalogueFolder() = default;

const fs::path& CatalogueFolder::Staging() const {
    return staging_->Path();
}

void CatalogueFolder::ClearLeftovers() {
    std::error_code ec;
    const bool targetExists = fs::is_directory(fs::symlink_status(target_, ec));
    // A leftover is a new catalogue never finished or never swapped in, or an earlier one swapped
    // out: each is cleared like the old folder of a publish, files of others going into the
    // current catalogue (once there is one).
    for (LockedFolder& left : ClaimStaleStagedFolders(target_)) {
        if (targetExists)
            ClearOldCatalogue(left);
        else
            pendingLeftovers_.push_back(std::move(left));
    }
}

void CatalogueFolder::Add(std::string_view relative, std::string_view bytes) {
    if (!SafeRelative(relative) || relative == kCatalogueManifest)
        throw EPublishError("bad file name in the catalogue");
    const fs::path file = staging_->Path() / fs::path(relative);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw EPublishError("Cannot write \"" + file.parent_path().string() + "\": " + ec.message());
    written_.emplace_back(relative);
    WriteFile(file, bytes);
}

void CatalogueFolder::ClearOldCatalogue(LockedFolder& old) {
    const fs::path dir = old.path;
    const bool manifest = HasManifest(old.fd.Get());
    const std::vector<std::string> oldFiles =
        manifest ? ReadCatalogueManifest(old.fd.Get()) : PublisherFilesIn(dir);
    std::error_code ec;

    // Files of others go over into the new catalogue; the old catalogue's own files go away. A link
    // is never ours to enter: where one of our folders was it goes as a link, elsewhere it goes over.
    std::set<std::string> listed(oldFiles.begin(), oldFiles.end());
    std::set<std::string> parents; // the folders the listed files lie in
    for (const std::string& name : oldFiles)
        for (fs::path p = fs::path(name).parent_path(); !p.empty(); p = p.parent_path())
            parents.insert(p.generic_string());
    auto ours = [&](const std::string& rel, const fs::directory_entry& entry) {
        std::error_code e;
        if (listed.count(rel)) return true;
        return parents.count(rel) && (entry.is_symlink(e) || entry.is_directory(e));
    };
    std::vector<fs::path> foreign;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != kCatalogueManifest && !ours(name, *it)) foreign.push_back(it->path());
    }
    // Inside our own subfolders, whatever the manifest does not list is someone else's too.
    for (const std::string& top : parents) {
        if (top.find('/') != std::string::npos || !fs::is_directory(fs::symlink_status(dir / top, ec)))
            continue;
        for (auto it = fs::recursive_directory_iterator(dir / top, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string rel = it->path().lexically_relative(dir).generic_string();
            if (!ours(rel, *it)) {
                foreign.push_back(it->path());
                it.disable_recursion_pending(); // a folder of others goes over whole
            }
        }
    }
    for (const fs::path& f : foreign) {
        const fs::path rel = f.lexically_relative(dir); // never through a link
        const fs::path to = target_ / rel;
        if (fs::exists(fs::symlink_status(to, ec))) {
            notes_.push_back("\"" + rel.string() +
                             "\" was not written by the publisher and has the name of a new "
                             "catalogue file: it was kept in \"" +
                             dir.string() + "\".");
            continue;
        }
        fs::create_directories(to.parent_path(), ec);
        if (::rename(f.c_str(), to.c_str()) != 0)
            notes_.push_back("\"" + rel.string() +
                             "\" could not be moved into the new catalogue: it was kept in \"" +
                             dir.string() + "\".");
    }

    // The listed files, reached through real folders only; then the folders they leave empty,
    // deepest first.
    for (const std::string& name : oldFiles) RemoveBelow(old.fd.Get(), name);
    std::vector<std::string> ordered(parents.begin(), parents.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& p : ordered) RemoveBelow(old.fd.Get(), p);
    // A folder that keeps files of others keeps its manifest too, so that the next publish knows
    // them for what they are and tries again to move them.
    if (OnlyManifestLeft(dir)) {
        RemoveBelow(old.fd.Get(), kCatalogueManifest);
    } else if (!manifest) {
        const UniqueFd list(::openat(old.fd.Get(), std::string(kCatalogueManifest).c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (list.Valid()) (void)!::write(list.Get(), kKeptManifest.data(), kKeptManifest.size());
    }
    if (::rmdir(dir.c_str()) != 0 && errno != ENOENT)
        notes_.push_back("The earlier catalogue's folder \"" + dir.string() + "\" was kept.");
    old.fd.Reset();
}

void CatalogueFolder::Commit() {
    std::string manifest = "# Files of a KV Rolvenda web catalogue; publishing again replaces only these.\n";
    for (const std::string& name : written_) manifest += name + "\n";
    // The list takes its name only once it is whole: a publish killed while writing it leaves the
    // part file, and its folder is then judged by the names the publisher writes, not by half a list.
    const fs::path part = staging_->Path() / std::string(kCatalogueManifestPart);
    WriteFile(part, manifest);
    const fs::path list = staging_->Path() / std::string(kCatalogueManifest);
    if (::rename(part.c_str(), list.c_str()) != 0)
        throw EPublishError("Cannot write \"" + list.string() + "\": " + std::strerror(errno));
    // Every file on the disk before the new folder takes the old one's place (one call for the
    // thousands of files a large catalogue has).
    SyncWholeFileSystem(staging_->Path());

    if (!staging_->Commit(0755)) throw EPublishError(staging_->Message());
    if (staging_->Previous().Valid()) ClearOldCatalogue(staging_->Previous());
    for (LockedFolder& left : pendingLeftovers_) ClearOldCatalogue(left);
    pendingLeftovers_.clear();
}

} // namespace kv
