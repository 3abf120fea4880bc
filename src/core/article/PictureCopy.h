#pragma once
// Copying a picture chosen from elsewhere into the collection's picture folder, with the user's
// choices when it fails, and the rule that decides which pictures of an article are copied.
#include <filesystem>
#include <string>

#include "core/platform/Prompter.h"
#include "core/records/TDaten.h"
#include "core/settings/Settings.h"

namespace kv {

inline constexpr const char* kAskCopyPicture =
    "Should this picture be copied into the separate folder that holds all the pictures of the collection?";
inline constexpr const char* kMsgSourceNotOpened = "The source file could not be opened. Probably it is in "
                                                   "use by another program or it cannot be found. Please "
                                                   "check path- and filename.";
inline constexpr const char* kMsgCopyDiskFull =
    "The file could not be written (error: disk full)! Please free some space, then choose \"Retry\" to "
    "write it again, or \"Ignore\" or \"Abort\" to leave the picture where it is.";
inline constexpr const char* kMsgCopyGeneral = "Allgemeiner Fehler beim Kopieren einer Datei.";

// Copies `source` to `target`, creating the target's folder when needed. Two names of one file
// count as copied without touching it. A source that cannot be opened is reported and the copy
// fails; a failure while copying asks Abort/Retry/Ignore: Retry copies again, Abort and Ignore
// give up. True when the picture is at `target` afterwards.
bool CopyPictureToFolder(const std::filesystem::path& source, const std::filesystem::path& target,
                         Prompter& prompter);

// The picture-folder rule for one stored picture name (Windows-1252) of an article of a named
// collection: a name with a folder part is copied into `pictureFolder` as `mode` says (always,
// never, or after asking) and the article keeps the bare file name once the copy succeeded. A name
// that already lies in the picture folder becomes its bare file name without a question. Returns
// the name the article keeps.
std::string TakePictureIntoFolder(const std::string& name, const std::filesystem::path& pictureFolder,
                                  GraphikKopieren mode, Prompter& prompter);

// The rule for both pictures of an article, picture 1 first. Nothing happens without a picture
// folder (an unnamed collection).
void TakePicturesIntoFolder(TDaten& article, const std::filesystem::path& pictureFolder, GraphikKopieren mode,
                            Prompter& prompter);

} // namespace kv
