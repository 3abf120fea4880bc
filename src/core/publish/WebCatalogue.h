#pragma once
// Publishing a collection as a web catalogue: a folder with the page (index.html), its script
// and style sheet, the data script and two JPEG sizes of every article picture, readable from
// the file system or any static web server, with nothing fetched from elsewhere.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Progress.h"
#include "core/publish/CatalogueData.h"
#include "core/publish/CataloguePictures.h"
#include "core/records/Collection.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

namespace kv {

class CatalogueFolder;

// The longest side of a thumbnail and of a full picture in the catalogue.
inline constexpr int kCatalogueThumbnailSide = 320;
inline constexpr int kCataloguePictureSide = 1600;

// Asked before a password-protected collection is published.
inline constexpr const char* kMsgPublishProtected =
    "This collection is protected by a password. The web catalogue is not: anyone who can open its "
    "folder can read it. Publish it anyway?";

// The page, script and style sheet, as compiled into the program: name and contents.
struct WebAsset {
    std::string_view name;
    std::string_view bytes;
};
const std::vector<WebAsset>& WebCatalogueAssets();

struct PublishOptions {
    CataloguePrivacy privacy;
    std::string title;                 // Windows-1252
    std::string publishedAt;           // Windows-1252
    const TLocale* language = nullptr; // section "Ansicht" chosen; null: designed captions
    // Lines put before an article's accompanying text on its sheet (see CatalogueInput).
    std::function<std::string(const TDaten&)> textBefore;
};

struct PublishResult {
    std::filesystem::path folder;
    std::size_t articles = 0;
    std::size_t pictures = 0;          // article pictures written (each in two sizes)
    std::vector<std::string> messages; // pictures left out, files kept (UTF-8 file names)
};

// The picture file of `name` under `pictureFolder` (the folder beside the collection).
// `progress` counts articles; its Cancel stops the publish with EOperationCancelled before the new
// catalogue takes the old one's place (the new folder is removed). Throws EPublishError when the
// folder cannot be written. In both cases the old catalogue stays as it was. Only reads `c`.
PublishResult PublishCatalogue(const Collection& c, const std::filesystem::path& pictureFolder,
                               const std::filesystem::path& target, const Settings& s,
                               const LocaleFormats& loc, const PublishOptions& options,
                               CataloguePictureReader& pictures, ProgressSink& progress);

// What a catalogue written into a folder holds: its articles in the catalogue's order, and which
// of the record's pictures (bit 1, bit 2) each has there.
struct CatalogueContents {
    std::vector<const TDaten*> articles;
    std::vector<uint8_t> shown;
    std::size_t pictures = 0;
    std::vector<std::string> messages;
};
// Writes a whole catalogue (pictures, data scripts, page) into `folder` under `prefix` ("" or a
// folder name ending in "/"), as PublishCatalogue does before it commits.
CatalogueContents AddCatalogue(CatalogueFolder& folder, std::string_view prefix, const Collection& c,
                               const std::filesystem::path& pictureFolder, const Settings& s,
                               const LocaleFormats& loc, const PublishOptions& options,
                               CataloguePictureReader& pictures, ProgressSink& progress);

// About how many bytes publishing `c` reads and writes, to decide whether it is long work: each
// article's share of the data scripts, and for each picture shown what takes as long as reading
// that many bytes of a collection (decoding, scaling and two JPEG encodings).
inline constexpr std::uint64_t kPublishArticleBytes = 1024;
inline constexpr std::uint64_t kPublishPictureBytes = 1u << 20;
std::uint64_t PublishWorkSize(const Collection& c);

// Relative names of an article's pictures in the catalogue (index from 0, picture 1 or 2 for the
// record's, 3... for those after them).
std::string CataloguePictureName(std::size_t index, int picture, bool thumbnail);

} // namespace kv
