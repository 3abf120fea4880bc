/*
 * Builds the web catalogue into a CatalogueFolder. For each catalogue article it decides which
 * pictures are shown, reads each one through the given reader, turns JPEGs upright, and writes a
 * scaled picture and a thumbnail. Then it adds the data scripts built from the articles, and the
 * static assets. AddCatalogue does this under a prefix, so the estate pack can place a catalogue
 * in a subfolder; PublishCatalogue writes one at the folder's root and commits it. A picture that
 * fails is left out with a message and does not stop the run.
 */
#include "core/publish/WebCatalogue.h"

#include <algorithm>
#include <new>
#include <set>

#include "core/article/DetailTexts.h"
#include "core/article/TPCXBitmap.h"
#include "core/companion/ArticlePictures.h"
#include "core/fileio/RegularFile.h"
#include "core/publish/CatalogueFolder.h"
#include "core/records/PictureNames.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

// At most this many left-out pictures are named one by one; the rest are counted in one closing
// message.
constexpr std::size_t kMaxListedMessages = 10;
// A JPEG file's Exif block comes before its picture data, within its first 64 KiB.
constexpr std::size_t kExifHead = 128 * 1024;

// The file name of picture `n` (1 or 2) of an article when the catalogue shows it, empty otherwise.
std::string ShownPicture(const TDaten& a, const TKategorie& k, int n) {
    std::string name = n == 1 ? a.Bild1.str() : a.Bild2.str();
    // Empty when the name is blank, is the "." entry, or sits in a slot the category hides.
    if (Trim(name).empty() || name == "." || !(n == 1 ? k.Bild1 : k.Bild2)) return {};
    return name;
}

// Every picture of an article the catalogue shows, in order, with its number: 1 and 2 the
// record's (as the category shows them), 3... those after them, shown where the category shows a
// picture at all.
struct ShownPictureOf {
    int number;
    std::string name; // Windows-1252
    std::string caption;
};
// A caption is taken from the list only when its next entry has the same name as the record's
// picture, and `next` then moves past that entry. Example: with Bild1 "a.jpg", an empty Bild2, the
// list a.jpg, b.jpg, ".", c.jpg and a category showing picture 1, the result is (1, a.jpg), (3,
// b.jpg), (4, c.jpg).
std::vector<ShownPictureOf> ShownPictures(const TDaten& a, const TKategorie& k, const PictureList& list) {
    std::vector<ShownPictureOf> out;
    std::size_t next = 0; // the first place of the list after the record's pictures
    for (int n = 1; n <= 2; ++n) {
        const std::string name = n == 1 ? a.Bild1.str() : a.Bild2.str();
        if (Trim(name).empty()) continue;
        std::string caption;
        if (next < list.size() && list[next].file == name) caption = list[next++].caption;
        if (!ShownPicture(a, k, n).empty()) out.push_back({n, name, caption});
    }
    // A category that shows neither of the record's pictures shows no later pictures either.
    if (!k.Bild1 && !k.Bild2) return out;
    int number = 3;
    for (; next < list.size(); ++next)
        if (list[next].file != ".") out.push_back({number++, list[next].file, list[next].caption});
    return out;
}

} // namespace

// An estimate in bytes for progress: a fixed amount per article plus one per picture that
// AddCatalogue will try, counted with the same ShownPictures.
std::uint64_t PublishWorkSize(const Collection& c) {
    std::uint64_t bytes = 0;
    const PictureIndex index(c);
    for (const TDaten* a : CatalogueArticles(c)) {
        bytes += kPublishArticleBytes;
        bytes += kPublishPictureBytes * ShownPictures(*a, c.CategoryOf(*a), index.Of(*a)).size();
    }
    return bytes;
}

// Index 5, picture 2 as a thumbnail gives "pictures/5-2s.jpg"; the estate pages build these names
// again to show thumbnails.
std::string CataloguePictureName(std::size_t index, int picture, bool thumbnail) {
    return "pictures/" + std::to_string(index) + "-" + std::to_string(picture) + (thumbnail ? "s" : "") +
           ".jpg";
}

CatalogueContents AddCatalogue(CatalogueFolder& folder, std::string_view prefix, const Collection& c,
                               const std::filesystem::path& pictureFolder, const Settings& s,
                               const LocaleFormats& loc, const PublishOptions& options,
                               CataloguePictureReader& pictures, ProgressSink& progress) {
    const std::string at(prefix);
    CatalogueContents result;
    result.articles = CatalogueArticles(c);
    const std::vector<const TDaten*>& articles = result.articles;

    ProgressScope publishing(&progress, "Publishing");
    publishing.Total(static_cast<long long>(articles.size()));
    // One byte per article, in which bits 1 and 2 record that picture 1 or 2 was written; pictures
    // from 3 on are recorded only in shownLists.
    std::vector<uint8_t>& shown = result.shown;
    shown.assign(articles.size(), 0);
    std::vector<std::vector<CataloguePicture>> shownLists(articles.size());
    std::size_t leftOut = 0;
    const PictureIndex index(c);
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const TDaten& a = *articles[i];
        const TKategorie& k = c.CategoryOf(a);
        for (const ShownPictureOf& picture : ShownPictures(a, k, index.Of(a))) {
            const int n = picture.number;
            const std::string& name = picture.name;
            try {
                // The extension decides whether the Exif orientation is read: only .jpg and .jpeg,
                // compared in lower case, have the head of their file read.
                const std::string jpeg =
                    AsciiLowerCase(std::filesystem::path(PictureFileName(name)).extension().string());
                const std::filesystem::path file = ResolvePicture(name, pictureFolder);
                RgbImage img = pictures.Read(file);
                if (jpeg == ".jpg" || jpeg == ".jpeg")
                    img = Upright(img, JpegOrientation(RegularFileHead(file, kExifHead)));
                img = ScaledToFit(img, kCataloguePictureSide);
                folder.Add(at + CataloguePictureName(i, n, false), EncodeJpeg(img));
                // The thumbnail is scaled from the picture already scaled, not from the file as
                // read.
                folder.Add(at + CataloguePictureName(i, n, true),
                           EncodeJpeg(ScaledToFit(img, kCatalogueThumbnailSide)));
                // Marked only after both files were added, so a picture that failed never reaches
                // the catalogue data.
                if (n <= 2) shown[i] |= static_cast<uint8_t>(n);
                shownLists[i].push_back({n, picture.caption});
                ++result.pictures;
            } catch (const EPictureError& e) {
                if (++leftOut <= kMaxListedMessages)
                    result.messages.push_back("Left out: picture \"" + Cp1252ToUtf8(name) + "\" of item " +
                                              Cp1252ToUtf8(ArticleNumberText(a)) + " (" +
                                              Cp1252ToUtf8(e.what()) + ")");
            } catch (const std::bad_alloc&) {
                // A picture too large to hold in memory is left out in the same way as an
                // unreadable one.
                if (++leftOut <= kMaxListedMessages)
                    result.messages.push_back("Left out: picture \"" + Cp1252ToUtf8(name) + "\" (too large)");
            }
        }
        publishing.Step();
    }
    // With 13 failures, 10 are named and this adds "3 more pictures were left out."
    if (leftOut > kMaxListedMessages)
        result.messages.push_back(std::to_string(leftOut - kMaxListedMessages) +
                                  " more pictures were left out.");

    CatalogueInput in;
    in.title = options.title;
    in.publishedAt = options.publishedAt;
    in.privacy = options.privacy;
    in.language = options.language;
    in.textBefore = options.textBefore;
    // n is 1 or 2 and serves as the bit to test; an index outside the list has no picture.
    in.hasPicture = [&](std::size_t i, int n) { return i < shown.size() && (shown[i] & n) != 0; };
    in.picturesOf = [&](std::size_t i) {
        return i < shownLists.size() ? shownLists[i] : std::vector<CataloguePicture>();
    };
    // The list script, the key script and the numbered detail parts are written under the same
    // prefix as the pictures, followed by every static asset.
    const CatalogueScripts scripts = BuildCatalogueData(c, articles, s, loc, in);
    folder.Add(at + "data.js", scripts.list);
    folder.Add(at + "keys.js", scripts.keys);
    for (std::size_t part = 0; part < scripts.details.size(); ++part)
        folder.Add(at + CatalogueDetailsName(part), scripts.details[part]);
    for (const WebAsset& asset : WebCatalogueAssets()) folder.Add(at + std::string(asset.name), asset.bytes);
    return result;
}

PublishResult PublishCatalogue(const Collection& c, const std::filesystem::path& pictureFolder,
                               const std::filesystem::path& target, const Settings& s,
                               const LocaleFormats& loc, const PublishOptions& options,
                               CataloguePictureReader& pictures, ProgressSink& progress) {
    // Writes at the target's root with an empty prefix; the old catalogue is replaced only at
    // Commit.
    CatalogueFolder folder(target);
    PublishResult result;
    result.folder = folder.Target();
    CatalogueContents contents =
        AddCatalogue(folder, "", c, pictureFolder, s, loc, options, pictures, progress);
    result.articles = contents.articles.size();
    result.pictures = contents.pictures;
    result.messages = std::move(contents.messages);
    // The last moment a Cancel leaves the old catalogue: once the new one is swapped in it stays.
    ThrowIfCancelled(&progress);
    folder.Commit();
    for (const std::string& note : folder.Notes()) result.messages.push_back(note);
    return result;
}

} // namespace kv
