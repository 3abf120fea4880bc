// The document's pictures: copying them into the folder of a collection saved under another name
// (Save As), the question before, and the picture names the undo history keeps across such a move.
#include <cstdio>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "core/companion/ArticlePictures.h"
#include "core/companion/ArticleRows.h"
#include "core/companion/ChangesetRewrite.h"
#include "core/document/Document.h"
#include "core/fileio/FileCopy.h"
#include "core/history/History.h"
#include "core/records/PictureNames.h"
#include "core/text/Cp1252.h"

namespace fs = std::filesystem;

namespace kv {

namespace {

constexpr const char* kAskCopyPictures = "The file may refer to pictures of its items. "
                                         "Should these pictures be copied into a separate "
                                         "folder that holds all the pictures the file uses?";
// Used for FileCopyError::InputOutput; kCopyGeneral is used for every other copy error.
constexpr const char* kCopyDiskFull =
    "The file could not be written (error: disk full)! Please free some space, then choose \"Retry\" to "
    "write it again, \"Ignore\" to skip it or \"Abort\" to stop copying.\n";
constexpr const char* kCopyGeneral = "General error while copying a file.\n";
constexpr const char* kCopyPictureFile = "Picture: ";
// Asked once the user answers Ignore. A Yes sets ignoreAll for the rest of the run.
constexpr const char* kAskIgnoreAllPictures =
    "Skip every further picture that cannot be copied without asking?\n"
    "(They keep their old place and are listed at the end.)";

std::string PathText(const fs::path& p) {
    return Utf8ToCp1252(p.string());
}

// `fmt` may use at most two long long conversions. snprintf cuts the output at 255 characters.
std::string Printf(const char* fmt, long long a, long long b = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

} // namespace

// When a collection's picture folder moves, undo steps that hold bare picture names would
// otherwise name files in the new folder. Each such name becomes an absolute name in the old
// folder, unless it was copied and the file now exists in the new folder. Empty names and names
// with a folder part are left as they are.
void Document::RebaseHistoryPictures(const fs::path& oldFolder, const fs::path& newFolder, bool copied) {
    if (oldFolder.empty() || oldFolder == newFolder) return;
    // A bare name that was not copied names the picture in the old folder from now on.
    auto rebased = [&](std::string_view name) -> std::optional<std::string> {
        if (name.empty() || HasFolderPart(name)) return std::nullopt;
        std::error_code ec;
        if (copied && fs::is_regular_file(newFolder / Cp1252ToUtf8(name), ec)) return std::nullopt;
        return AbsolutePictureName(name, oldFolder);
    };
    history_.ForEachPictureName([&](CompactString& name) {
        if (std::optional<std::string> r = rebased(name.view())) name = *r;
    });
    // The further pictures the steps bring back: the file column of the picture table (UTF-8).
    history_.ForEachCompanionChangeset([&](std::string& changeset) {
        changeset = RewriteChangesetText(
            changeset, "picture", 3, [&](std::string_view utf8) -> std::optional<std::string> {
                const std::optional<std::string> r = rebased(Utf8ToCp1252(utf8));
                return r ? std::optional<std::string>(Cp1252ToUtf8(*r)) : std::nullopt;
            });
    });
}

// --- pictures ------------------------------------------------------------------------------------

bool Document::CopyPictureFile(const fs::path& source, const fs::path& target) {
    // Nothing to copy when source and target are the same file. The loop repeats the copy for as
    // long as the user answers Retry; Abort and Ignore both return false.
    if (SameFile(source, target)) return true;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    for (;;) {
        FileCopyResult r = CopyFileInBlocks(source, target);
        if (r.Ok()) return true;
        std::string text = std::string(r.error == FileCopyError::InputOutput ? kCopyDiskFull : kCopyGeneral) +
                           "\n" + kCopyPictureFile + PathText(source) + "\n" + r.message;
        if (prompter_.Ask(text, MessageKind::Warning, Buttons::AbortRetryIgnore) != Answer::Retry)
            return false;
    }
}

// `ignoreAll` lasts for one CopyPictures run; once it is set, failed copies are skipped without
// asking. A missing source is skipped silently and ends up in the list of pictures not copied.
Document::PictureCopyOutcome Document::CopyCollectionPicture(const fs::path& source, const fs::path& target,
                                                             bool& ignoreAll) {
    if (SameFile(source, target)) return PictureCopyOutcome::Copied;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return PictureCopyOutcome::Skipped; // listed at the end
    fs::create_directories(target.parent_path(), ec);
    for (;;) {
        FileCopyResult r = CopyFileInBlocks(source, target);
        if (r.Ok()) return PictureCopyOutcome::Copied;
        if (ignoreAll) return PictureCopyOutcome::Skipped;
        std::string text = std::string(r.error == FileCopyError::InputOutput ? kCopyDiskFull : kCopyGeneral) +
                           "\n" + kCopyPictureFile + PathText(source) + "\n" + r.message;
        const Answer a = prompter_.Ask(text, MessageKind::Warning, Buttons::AbortRetryIgnore);
        if (a == Answer::Retry) continue;
        // Any answer other than Retry or Ignore ends the whole copying.
        if (a != Answer::Ignore) return PictureCopyOutcome::Abort;
        ignoreAll =
            prompter_.Ask(kAskIgnoreAllPictures, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
        return PictureCopyOutcome::Skipped;
    }
}

namespace {

// Appending "" gives both paths a trailing separator, so "a/b" and "a/b/" compare equal. The
// comparison is purely lexical: two different spellings of the same folder do not match.
bool SameFolder(const fs::path& a, const fs::path& b) {
    return (a / "").lexically_normal() == (b / "").lexically_normal();
}

// Where a stored picture name lies before the copy; empty when it cannot be told (a bare name
// while there was no picture folder yet).
fs::path PictureSource(std::string_view name, const fs::path& oldFolder) {
    if (name.empty() || (oldFolder.empty() && !HasFolderPart(name))) return {};
    return ResolvePicture(name, oldFolder);
}

} // namespace

// Builds the list for the question before copying: Bild1 and Bild2 of every article, then the
// companion's pictures. It leaves out pictures whose target already is the same file, and lists
// each source path once.
std::vector<fs::path> Document::PicturesToCopy(const fs::path& oldFolder, const fs::path& newFolder) const {
    std::vector<fs::path> out;
    if (newFolder.empty() || (!oldFolder.empty() && SameFolder(oldFolder, newFolder))) return out;
    auto take = [&](std::string_view picture) {
        const fs::path source = PictureSource(picture, oldFolder);
        if (source.empty() || SameFile(source, newFolder / Cp1252ToUtf8(PictureFileName(picture)))) return;
        if (std::find(out.begin(), out.end(), source) == out.end()) out.push_back(source);
    };
    for (ArticleHandle a = data_.articles.First(); a; a = a->Naechster)
        for (const CompactString* picture : {&a->Bild1, &a->Bild2}) take(picture->view());
    for (const CompanionPictureFile& p : CompanionPictureFiles(data_.companion)) take(p.file);
    return out;
}

// With several pictures only the count and the first one are shown, for example "3 pictures, the
// first: …". An empty list gives the bare question with no target line.
std::string CopyPicturesQuestion(const std::vector<fs::path>& pictures, const fs::path& newFolder) {
    std::string text = kAskCopyPictures;
    if (pictures.empty()) return text;
    text += pictures.size() == 1
                ? "\n\nPicture: " + PathText(pictures.front())
                : "\n\n" + Printf("%lld pictures, the first: ", static_cast<long long>(pictures.size())) +
                      PathText(pictures.front());
    return text + "\nCopy to: " + PathText(newFolder);
}

// Walks the articles in order and rewrites each stored picture name. A copied picture gets its
// bare file name; any other picture gets the absolute path of its old place. After an abort no
// more copies are tried, but the remaining names are still made absolute.
void Document::CopyPictures(const fs::path& oldFolder, const fs::path& newFolder) {
    if (newFolder.empty() || (!oldFolder.empty() && SameFolder(oldFolder, newFolder))) return;
    const long long count = static_cast<long long>(data_.ArticleCount());
    long long number = 0, copiedCount = 0;
    std::vector<std::string> notCopied;
    bool ignoreAll = false, aborted = false;
    ProgressScope shown(progress, ""); // ends also when a question or a copy throws
    // One picture name: copied (it becomes the bare name) or not (it names its old place).
    auto copy = [&](const std::string& picture, const std::string& what) -> std::optional<std::string> {
        fs::path source = PictureSource(picture, oldFolder);
        // When the old place cannot be told, nullopt leaves the stored name unchanged.
        if (source.empty()) return std::nullopt;
        std::string bare = PictureFileName(picture);
        PictureCopyOutcome outcome = PictureCopyOutcome::Skipped;
        if (!aborted) {
            shown.Show(what);
            outcome = CopyCollectionPicture(source, newFolder / Cp1252ToUtf8(bare), ignoreAll);
            if (outcome == PictureCopyOutcome::Abort) aborted = true;
        }
        // A picture that was not copied keeps pointing at its old place.
        if (outcome == PictureCopyOutcome::Copied) {
            ++copiedCount;
            return bare;
        }
        // Only failures before an abort are listed; the summary reports the abort separately.
        if (!aborted) notCopied.push_back(PathText(source));
        return Utf8ToCp1252(source.string());
    };
    // The companion's pictures go with the first article of their number; those of numbers no
    // article holds come last.
    std::vector<CompanionPictureFile> further = CompanionPictureFiles(data_.companion);
    std::unordered_map<std::string, std::vector<std::size_t>> furtherOf;
    // Indices are grouped by item number. A group is erased once an article has claimed it, so a
    // later article with the same key copies nothing again, and the loop after the articles sees
    // only unclaimed numbers.
    for (std::size_t i = 0; i < further.size(); ++i) furtherOf[further[i].number].push_back(i);
    auto copyFurther = [&](std::size_t i, const std::string& what) {
        // The companion row is renamed only when the name changed.
        if (std::optional<std::string> name = copy(further[i].file, what); name && *name != further[i].file)
            RenameCompanionPictureFile(data_.companion, further[i].row, *name);
    };
    for (ArticleHandle a = data_.articles.First(); a; a = a->Naechster) {
        ++number;
        if (!aborted) shown.Show(Printf("Searching pictures. Item %lld of %lld. Please wait", number, count));
        const std::string what =
            Printf("Copy picture of item %lld", number) + " (" + a->Beschreibung + " " + a->Nummer + ")";
        for (CompactString* picture : {&a->Bild1, &a->Bild2})
            if (std::optional<std::string> name = copy(picture->str(), what)) *picture = *name;
        if (furtherOf.empty()) continue;
        auto it = furtherOf.find(CompanionKey(*a));
        if (it == furtherOf.end()) continue;
        for (std::size_t i : it->second) copyFurther(i, what);
        furtherOf.erase(it);
    }
    for (const auto& [numberText, rows] : furtherOf)
        for (std::size_t i : rows) copyFurther(i, "Copy picture of item " + Utf8ToCp1252(numberText));
    shown.End();
    // No message at all when no picture had a source to copy.
    if (copiedCount == 0 && notCopied.empty() && !aborted) return;
    std::string summary = copiedCount == 1 ? std::string("1 picture was copied to ")
                                           : Printf("%lld pictures were copied to ", copiedCount);
    summary += PathText(newFolder) + ".";
    if (aborted) summary += "\nThe copying was aborted: the pictures not copied keep their old place.";
    if (!notCopied.empty()) {
        summary += notCopied.size() == 1
                       ? std::string("\n\n1 picture could not be copied and keeps its old place:")
                       : Printf("\n\n%lld pictures could not be copied and keep their old place:",
                                static_cast<long long>(notCopied.size()));
        // For example, 20 failures list the first 15 and end with "... and 5 more."
        constexpr std::size_t kListed = 15;
        for (std::size_t i = 0; i < notCopied.size() && i < kListed; ++i) summary += "\n" + notCopied[i];
        if (notCopied.size() > kListed)
            summary += Printf("\n... and %lld more.", static_cast<long long>(notCopied.size() - kListed));
    }
    // A warning whenever a picture was left behind or the copying was aborted.
    prompter_.Tell(summary, notCopied.empty() && !aborted ? MessageKind::Information : MessageKind::Warning);
}

} // namespace kv
