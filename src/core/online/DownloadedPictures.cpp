/*
 * Tracks the pictures one edit downloaded and, when the edit ends, deletes those no picture field
 * or other article still names. Deletion is limited to plain "inet_" names whose regular file lies
 * directly in the picture folder's real path. PictureTextNames decides whether a field names a
 * file: by bare name, or by comparing normalised full paths. CollectionNamesPicture asks that of
 * every article's first two pictures and of the companion picture files.
 */
#include "core/online/DownloadedPictures.h"

#include <algorithm>
#include <system_error>

#include "core/companion/ArticlePictures.h"
#include "core/online/OnlinePictureNames.h"
#include "core/records/PictureNames.h"

namespace kv {

namespace fs = std::filesystem;

// Empty names and names already listed are ignored, so each download is removed at most once.
void DownloadedPictures::Add(const std::string& name) {
    if (!name.empty() && std::find(names_.begin(), names_.end(), name) == names_.end())
        names_.push_back(name);
}

std::vector<std::string>
DownloadedPictures::RemoveUnused(const fs::path& pictureFolder, const std::vector<std::string>& kept,
                                 const std::function<bool(const std::string& name)>& namedElsewhere) {
    std::vector<std::string> removed;
    for (const std::string& name : names_) {
        // A download stays when any kept field text names it, whether as a bare name or as a full
        // path.
        const bool keep = std::any_of(kept.begin(), kept.end(), [&](const std::string& text) {
            return PictureTextNames(text, pictureFolder, name);
        });
        if (keep || (namedElsewhere && namedElsewhere(name))) continue;
        if (RemoveDownloadedPicture(pictureFolder, name)) removed.push_back(name);
    }
    // The list is emptied even for names whose removal failed, so each list serves one edit only.
    names_.clear();
    return removed;
}

bool RemoveDownloadedPicture(const fs::path& pictureFolder, std::string_view name) {
    if (pictureFolder.empty() || name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name == "." || name == ".." || !name.starts_with(kOnlinePicturePrefix))
        return false;
    std::error_code ec;
    // When the folder does not exist or cannot be resolved, nothing is removed.
    const fs::path folder = fs::canonical(pictureFolder, ec);
    if (ec) return false;
    const fs::path file = folder / std::string(name);
    // symlink_status looks at the entry itself, so a link (even one to a picture) fails the
    // regular-file test.
    if (!fs::is_regular_file(fs::symlink_status(file, ec)) || ec) return false;
    // The resolved file must sit directly in the resolved folder; any other place it resolves to
    // leaves it in place.
    if (fs::canonical(file, ec).parent_path() != folder || ec) return false;
    return fs::remove(file, ec) && !ec;
}

bool PictureTextNames(std::string_view fieldText, const fs::path& pictureFolder, std::string_view name) {
    if (fieldText.empty()) return false;
    // A bare name must match exactly, case included.
    if (!HasFolderPart(fieldText)) return fieldText == name;
    if (PictureFileName(fieldText) != name) return false;
    std::error_code e1, e2;
    // weakly_canonical also works for files that do not exist; for example "/pics/./inet_x.jpg"
    // and folder "/pics" with name "inet_x.jpg" both come out as "/pics/inet_x.jpg".
    const fs::path a = fs::weakly_canonical(ResolvePicture(fieldText, pictureFolder), e1);
    const fs::path b = fs::weakly_canonical(pictureFolder / std::string(name), e2);
    return !e1 && !e2 && a == b;
}

bool CollectionNamesPicture(const Collection& c, const fs::path& pictureFolder, std::string_view name) {
    // Walks the storage chain (Naechster), not the display chain, and stops at the first field
    // that names the file.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (PictureTextNames(a->Bild1, pictureFolder, name) ||
            PictureTextNames(a->Bild2, pictureFolder, name))
            return true;
    // The pictures beyond the first two of every article.
    const PictureIndex index(c);
    for (const std::string& file : index.CompanionFiles())
        if (PictureTextNames(file, pictureFolder, name)) return true;
    return false;
}

} // namespace kv
