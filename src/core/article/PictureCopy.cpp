/*
 * Decides for each of an article's two picture names whether it keeps its full path, shortens to
 * its bare file name, or has its file copied into the collection's picture folder.
 * TakePicturesIntoFolder runs the rule on Bild1 and then Bild2. For each name,
 * TakePictureIntoFolder chooses a case and calls CopyPictureToFolder only when a copy is wanted.
 * CopyPictureToFolder repeats the block copy for as long as the user answers Retry.
 */
#include "core/article/PictureCopy.h"

#include "core/fileio/FileCopy.h"
#include "core/records/PictureNames.h"
#include "core/text/Cp1252.h"

namespace fs = std::filesystem;

namespace kv {

namespace {
// The message boxes put the system's text and ours on lines of their own.
constexpr const char* kLineBreak = "\n";

// Appending an empty element adds a trailing separator and normalising removes "." parts, so two
// spellings of one folder come out alike before SameFile compares them.
fs::path FolderOf(const fs::path& p) {
    return (p / "").lexically_normal();
}
} // namespace

bool CopyPictureToFolder(const fs::path& source, const fs::path& target, Prompter& prompter) {
    if (SameFile(source, target)) return true;
    for (;;) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec); // a failure shows when the copy fails
        FileCopyResult r = CopyFileInBlocks(source, target);
        if (r.Ok()) return true;
        if (r.error == FileCopyError::SourceUnreadable) {
            prompter.Tell(kMsgSourceNotOpened, MessageKind::Warning);
            return false;
        }
        // A disk-full failure puts the system's text first and our advice under it; any other
        // failure puts our general line first and the system's text under it.
        const std::string text = r.error == FileCopyError::InputOutput
                                     ? r.message + kLineBreak + kMsgCopyDiskFull
                                     : std::string(kMsgCopyGeneral) + kLineBreak + r.message;
        // Only Retry goes round the loop again; Abort, Ignore or any other answer gives up and
        // leaves the picture where it is.
        if (prompter.Ask(text, MessageKind::Warning, Buttons::AbortRetryIgnore) != Answer::Retry)
            return false;
    }
}

std::string TakePictureIntoFolder(const std::string& name, const fs::path& pictureFolder,
                                  GraphikKopieren mode, Prompter& prompter) {
    // Without a picture folder, or for a name without a folder part, there is nothing to copy and
    // the name stays unchanged.
    if (pictureFolder.empty() || !HasFolderPart(name)) return name;
    const fs::path source = ResolvePicture(name, pictureFolder);
    const std::string bare = PictureFileName(name);
    if (bare.empty()) return name;
    // The stored name is Windows-1252; only the path handed to the file system is converted, while
    // `bare` is returned unconverted.
    const fs::path target = pictureFolder / Cp1252ToUtf8(bare);
    // This check comes before the mode check, so a picture already in the folder is shortened even
    // when the mode is Nie.
    if (SameFile(FolderOf(source.parent_path()), FolderOf(pictureFolder))) return bare;
    if (mode == GraphikKopieren::Nie) return name;
    if (mode == GraphikKopieren::Aufforderung &&
        prompter.Ask(kAskCopyPicture, MessageKind::Question, Buttons::YesNo) != Answer::Yes)
        return name;
    // A failed or refused copy keeps the full name, so the article still points at the original
    // file.
    return CopyPictureToFolder(source, target, prompter) ? bare : name;
}

void TakePicturesIntoFolder(TDaten& article, const fs::path& pictureFolder, GraphikKopieren mode,
                            Prompter& prompter) {
    if (pictureFolder.empty()) return;
    article.Bild1 = TakePictureIntoFolder(article.Bild1, pictureFolder, mode, prompter);
    article.Bild2 = TakePictureIntoFolder(article.Bild2, pictureFolder, mode, prompter);
}

} // namespace kv
