#pragma once
// An article's pictures, in order, each with a caption. The first two are the record's Bild1 and
// Bild2 (the collection file and every older reader keep them there); their captions, and every
// further picture with its caption, live in the companion's `picture` table: positions 1 and 2
// hold only a caption (the file is the record's), positions 3, 4, ... a file and a caption.
//
// After every change the record holds the first two files (empty when there are fewer) and the
// companion the rest at positions 3, 4, ... without gaps. A first or second picture without a
// caption has no row, so an article with at most two pictures and no captions has no rows at
// all. Only an article with its own number (ArticleRows.h) can have rows: for any other a change
// that needs them is refused, and the window offers the next free number instead.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/document/EditCommand.h"
#include "core/platform/Prompter.h"
#include "core/records/Collection.h"
#include "core/settings/Settings.h"

namespace kv {

class Document;

struct ArticlePicture {
    // As a picture field holds it (Windows-1252): a bare name in the picture folder or a full path.
    std::string file;
    std::string caption; // UTF-8
    bool operator==(const ArticlePicture&) const = default;
};
using PictureList = std::vector<ArticlePicture>;

// The article's pictures in order: Bild1 and Bild2 (those not empty) with their captions, then
// the companion's further pictures.
PictureList PicturesOf(const Collection& c, const TDaten& a);

// The same for many articles (a printout, the web catalogue, Save As): the companion is read once.
class PictureIndex {
public:
    explicit PictureIndex(const Collection& c);
    PictureList Of(const TDaten& a) const;
    // Every file the companion names for an article that owns its number (positions 3, ...), in
    // the order of the rows, as picture fields hold them (Windows-1252).
    const std::vector<std::string>& CompanionFiles() const { return files_; }

private:
    struct Row {
        int64_t position = 0;
        std::string file; // Windows-1252
        std::string caption;
    };
    std::unordered_map<std::string, std::vector<Row>> rows_; // by number (UTF-8)
    std::unordered_map<std::string_view, long> holders_;     // articles per record number
    std::vector<std::string> files_;
};

// Every picture file the companion names (positions 3, ...; of any number, also of numbers no
// article holds), for work on all picture files of a collection (Save As): its row, the number
// it belongs to (UTF-8) and its name as a picture field holds it (Windows-1252). In the order of
// the numbers and positions.
struct CompanionPictureFile {
    int64_t row = 0;
    std::string number;
    std::string file;
};
std::vector<CompanionPictureFile> CompanionPictureFiles(const Companion& c);
// The row's file is `file` (Windows-1252) from now on; outside any step (as Save As changes the
// record's picture names).
void RenameCompanionPictureFile(Companion& c, int64_t row, std::string_view file);

// More than two pictures, or any caption: the list needs companion rows.
bool NeedsCompanion(const PictureList& pictures);

// What a picture change reports when the article has no number of its own.
inline constexpr const char* kMsgPicturesNeedOwnNumber =
    "This item has no inventory number of its own (it is empty or another item has it as well), so "
    "it can keep only two pictures and no captions.";
// The window's offer then.
inline constexpr const char* kAskGiveNextFreeNumber =
    "This item has no inventory number of its own (it is empty or another item has it as well). "
    "More than two pictures and captions need one.\n\nGive it the next free number (%1)?";

struct PictureWrite {
    bool changed = false;
    std::optional<std::string> refused; // nothing was changed
};
// Writes `pictures` (those without a file are left out) into the article's record and the
// companion; inside a command that watches the article. `previousKey`: the number the list was
// read under when the article's number changed since (the rows of that number go; without it
// they would follow the article to its new number when the command commits).
PictureWrite WritePictures(Collection& c, TDaten& a, PictureList pictures,
                           const std::optional<std::string>& previousKey = std::nullopt);

// --- changes of a list (the edit window and the commands below share them) ---------------------
// Each returns false and leaves the list as it is for an index outside it.
bool RemovePictureAt(PictureList& pictures, std::size_t index);
// The picture at `from` goes to `to` (an index of the list after it was taken out).
bool MovePictureTo(PictureList& pictures, std::size_t from, std::size_t to);
bool MakeMainPictureAt(PictureList& pictures, std::size_t index);
bool SetPictureCaptionAt(PictureList& pictures, std::size_t index, std::string caption);

// --- one change as one step -----------------------------------------------------------------------
// Changes the article's list as `change` says, as one step named `name`. Refused (Refused(), no
// step) when the result needs the companion and the article has no number of its own; with
// `takeNextNumber` the article gets the next free number in the same step instead.
class PictureCommand : public EditCommand {
public:
    PictureCommand(ArticleView article, std::string name, std::function<void(PictureList&)> change,
                   bool takeNextNumber = false);
    void Watch(StepRecorder& step) override;
    void Apply(Collection& c, StepRecorder& step) override;
    std::string Name() const override { return name_; }
    ArticleId Selected() const override { return id_; }
    const std::optional<std::string>& Refused() const { return refused_; }

private:
    ArticleId id_;
    std::string name_;
    std::function<void(PictureList&)> change_;
    bool takeNextNumber_;
    std::optional<std::string> refused_;
};

// The commands: each one step, or the reason it was refused (nothing changed). An index outside
// the list changes nothing (and is no refusal).
// Appends picture files; each is first taken into the picture folder as the picture fields'
// files are (copied as the setting says, asking through `prompter`; see PictureCopy.h).
std::optional<std::string> AddPictures(Document& doc, ArticleView a,
                                       const std::vector<std::filesystem::path>& files, Prompter& prompter,
                                       bool takeNextNumber = false);
std::optional<std::string> RemovePicture(Document& doc, ArticleView a, std::size_t index,
                                         bool takeNextNumber = false);
std::optional<std::string> MovePicture(Document& doc, ArticleView a, std::size_t from, std::size_t to,
                                       bool takeNextNumber = false);
std::optional<std::string> SetPictureCaption(Document& doc, ArticleView a, std::size_t index,
                                             const std::string& caption, bool takeNextNumber = false);
std::optional<std::string> MakeMainPicture(Document& doc, ArticleView a, std::size_t index,
                                           bool takeNextNumber = false);

} // namespace kv
