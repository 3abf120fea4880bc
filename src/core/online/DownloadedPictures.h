#pragma once
// The pictures one edit of an article downloaded. A search stores its picture in the picture
// folder at once; when the edit ends (the article is stored, or the edit is cancelled) every
// download that no picture field kept is removed again, so that pictures the user turned down
// do not pile up in the folder:
//
//     DownloadedPictures downloads;
//     downloads.Add("inet_maerkel_3001.jpg");            // a search stored it
//     downloads.RemoveUnused(folder, {bild1, bild2}, namedElsewhere); // OK: keeps what the fields name
//     downloads.RemoveUnused(folder, {}, namedElsewhere);             // cancelled: keeps nothing
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

class DownloadedPictures {
public:
    // A picture a search of this edit stored in the picture folder (its bare name).
    void Add(const std::string& name);
    const std::vector<std::string>& Names() const { return names_; }

    // Removes each download that none of `kept` (picture field texts: bare names or full paths)
    // names and that `namedElsewhere` does not claim (another article names it), then forgets
    // every download. Returns the names removed.
    std::vector<std::string> RemoveUnused(const std::filesystem::path& pictureFolder,
                                          const std::vector<std::string>& kept,
                                          const std::function<bool(const std::string& name)>& namedElsewhere);

private:
    std::vector<std::string> names_;
};

// Removes the downloaded picture `name` from `pictureFolder`: only a plain file name with the
// prefix of downloaded pictures, only a regular file (a symbolic link is never followed nor
// removed) whose real folder is the picture folder's real path. True when it was removed.
bool RemoveDownloadedPicture(const std::filesystem::path& pictureFolder, std::string_view name);

// Whether a picture field text names the file `name` of `pictureFolder`: the bare name, or a
// full path to that file.
bool PictureTextNames(std::string_view fieldText, const std::filesystem::path& pictureFolder,
                      std::string_view name);

// Whether an article of `c` names the file `name` of `pictureFolder` as one of its pictures.
bool CollectionNamesPicture(const Collection& c, const std::filesystem::path& pictureFolder,
                            std::string_view name);

} // namespace kv
