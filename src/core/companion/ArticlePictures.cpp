/*
 * Reads and writes an article's picture list, which is split between the record's two picture
 * names and rows of the companion's picture table keyed by the article's companion key. Assemble
 * joins the two sources: rows at positions 1 and 2 give captions to the record's pictures, and
 * later rows with a file add pictures. RowsFor splits a list back into rows, and WritePictures
 * rewrites rows only when they differ. PictureIndex reads the whole table once for many articles.
 * The editing functions wrap a list change in a PictureCommand run by the document, which reads
 * the list, changes it, writes it back and keeps any refusal text.
 */
#include "core/companion/ArticlePictures.h"

#include <algorithm>
#include <tuple>

#include "core/article/EditLookups.h"
#include "core/article/PictureCopy.h"
#include "core/companion/ArticleRows.h"
#include "core/document/Document.h"
#include "core/history/CollectionStep.h"
#include "core/records/InventoryNumbers.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

// The companion of a collection that is only read: its database when it has one. Db() makes
// nothing on an open companion.
sqlite3* ReadDb(const Companion& c) {
    // A closed companion gives nullptr, so readers see no rows.
    return c.Open() ? const_cast<Companion&>(c).Db() : nullptr;
}

bool NoFile(const ArticlePicture& p) {
    // A file name that is blank after trimming counts as no picture and is dropped before writing.
    return Trim(p.file).empty();
}

// One row of the picture table as it should be.
struct WantedRow {
    int64_t position;
    std::string file; // UTF-8
    std::string caption;
    // Defaulted equality lets WritePictures compare wanted and stored rows in one step.
    bool operator==(const WantedRow&) const = default;
};

std::vector<WantedRow> RowsFor(const PictureList& pictures) {
    std::vector<WantedRow> rows;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto position = static_cast<int64_t>(i + 1);
        // The first two pictures live in Bild1 and Bild2, so they get a row only for a caption,
        // with an empty file. Example: [a, b "side", c] gives rows (2, "", "side") and (3, "c",
        // "").
        if (i < 2) {
            if (!pictures[i].caption.empty()) rows.push_back({position, "", pictures[i].caption});
        } else {
            rows.push_back({position, Cp1252ToUtf8(pictures[i].file), pictures[i].caption});
        }
    }
    return rows;
}

std::vector<WantedRow> RowsOf(sqlite3* db, std::string_view key) {
    std::vector<WantedRow> rows;
    // Without a database the stored rows are empty, which equals an empty wanted list.
    if (!db) return rows;
    CompanionQuery q(db,
                     "SELECT position, file, caption FROM picture WHERE article = ?1 ORDER BY position, id");
    q.Bind(1, key);
    while (q.Next()) rows.push_back({q.Int(0), q.Text(1), q.Text(2)});
    return rows;
}

void DeleteRows(Companion& c, std::string_view key) {
    // There is nothing to delete without an open companion.
    if (!c.Open()) return;
    CompanionQuery(c.Db(), "DELETE FROM picture WHERE article = ?1").Bind(1, key).Run();
}

// The list from the record's two names and the rows of the article's number (in the order of
// position and row). A row at position 1 or 2 gives its caption only; a further row without a
// file is no picture.
template <typename RowRange> PictureList Assemble(const TDaten& a, const RowRange& rows) {
    std::string captions[2];
    PictureList extra;
    for (const auto& r : rows) {
        if (r.position == 1 || r.position == 2) {
            std::string& caption = captions[r.position - 1];
            // The first non-empty caption at each of the two positions is kept.
            if (caption.empty()) caption = r.caption;
        } else if (r.position > 2 && !Trim(r.file).empty()) {
            extra.push_back({r.file, r.caption});
        }
    }
    PictureList out;
    // A blank record name makes no entry, and its caption is dropped. With Bild1 blank, Bild2
    // comes first with the caption from position 2.
    if (!Trim(a.Bild1.view()).empty()) out.push_back({a.Bild1.str(), captions[0]});
    if (!Trim(a.Bild2.view()).empty()) out.push_back({a.Bild2.str(), captions[1]});
    // Extra pictures follow the record's pictures in row order.
    for (ArticlePicture& p : extra) out.push_back(std::move(p));
    return out;
}

} // namespace

// --- reading ---------------------------------------------------------------------------------------

PictureList PicturesOf(const Collection& c, const TDaten& a) {
    // The same fields as WantedRow, but with the file already converted back to CP1252; Assemble
    // reads only the members.
    struct Row {
        int64_t position;
        std::string file;
        std::string caption;
    };
    std::vector<Row> rows;
    // An article without an open companion or its own key gets its record pictures only.
    if (sqlite3* db = ReadDb(c.companion))
        if (std::optional<std::string> key = OwnCompanionKey(c, a))
            for (WantedRow& r : RowsOf(db, *key))
                rows.push_back({r.position, Utf8ToCp1252(r.file), std::move(r.caption)});
    return Assemble(a, rows);
}

PictureIndex::PictureIndex(const Collection& c) {
    // Counts the articles holding each inventory number; rows are used only for numbers held once.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) ++holders_[a->Inventarnummer.view()];
    sqlite3* db = ReadDb(c.companion);
    if (!db) return;
    CompanionQuery q(db,
                     "SELECT article, position, file, caption FROM picture ORDER BY article, position, id");
    while (q.Next()) {
        // File names are converted to CP1252 once here, so Of and files_ use the record's
        // encoding.
        Row r{q.Int(1), Utf8ToCp1252(q.Text(2)), q.Text(3)};
        rows_[q.Text(0)].push_back(std::move(r));
    }
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        const std::string_view number = a->Inventarnummer.view();
        // Articles with an empty or shared number contribute no files.
        if (number.empty() || holders_[number] != 1) continue;
        auto it = rows_.find(CompanionKey(*a));
        if (it == rows_.end()) continue;
        for (const Row& r : it->second)
            if (r.position > 2 && !Trim(r.file).empty()) files_.push_back(r.file);
    }
}

PictureList PictureIndex::Of(const TDaten& a) const {
    // An empty range for Assemble when an article has no rows.
    static const std::vector<Row> kNone;
    const std::string_view number = a.Inventarnummer.view();
    auto held = holders_.find(number);
    // An article of another collection, or one that shares its number: its record only.
    if (number.empty() || held == holders_.end() || held->second != 1) return Assemble(a, kNone);
    auto it = rows_.find(CompanionKey(a));
    return Assemble(a, it == rows_.end() ? kNone : it->second);
}

std::vector<CompanionPictureFile> CompanionPictureFiles(const Companion& c) {
    std::vector<CompanionPictureFile> out;
    sqlite3* db = ReadDb(c);
    if (!db) return out;
    // Caption-only rows at positions 1 and 2 are left out; the row id lets
    // RenameCompanionPictureFile address each entry.
    CompanionQuery q(db, "SELECT id, article, file FROM picture WHERE position > 2 AND file <> '' "
                         "ORDER BY article, position, id");
    while (q.Next()) out.push_back({q.Int(0), q.Text(1), Utf8ToCp1252(q.Text(2))});
    return out;
}

void RenameCompanionPictureFile(Companion& c, int64_t row, std::string_view file) {
    if (!c.Open()) return;
    // The table stores UTF-8, while the given name is CP1252.
    CompanionQuery(c.Db(), "UPDATE picture SET file = ?2 WHERE id = ?1")
        .Bind(1, row)
        .Bind(2, Cp1252ToUtf8(file))
        .Run();
}

bool NeedsCompanion(const PictureList& pictures) {
    // Only pictures with a file count. Any caption needs a row, and more than two files exceed
    // Bild1 and Bild2; two files without captions need no companion.
    std::size_t files = 0;
    for (const ArticlePicture& p : pictures) {
        if (NoFile(p)) continue;
        ++files;
        if (!p.caption.empty()) return true;
    }
    return files > 2;
}

// --- writing ---------------------------------------------------------------------------------------

PictureWrite WritePictures(Collection& c, TDaten& a, PictureList pictures,
                           const std::optional<std::string>& previousKey) {
    PictureWrite out;
    // Blank entries are removed first, so they neither take a record slot nor count toward the
    // need for a companion.
    std::erase_if(pictures, NoFile);
    const std::optional<std::string> key = OwnCompanionKey(c, a);
    if (NeedsCompanion(pictures) && !key) {
        // The refusal comes before anything is written, so the record and the rows stay as they
        // were.
        out.refused = kMsgPicturesNeedOwnNumber;
        return out;
    }
    const std::string bild1 = pictures.size() > 0 ? pictures[0].file : std::string();
    const std::string bild2 = pictures.size() > 1 ? pictures[1].file : std::string();
    // changed is set only when the names differ, so an unchanged list reports no change.
    if (a.Bild1.view() != bild1 || a.Bild2.view() != bild2) {
        a.Bild1 = bild1;
        a.Bild2 = bild2;
        out.changed = true;
    }
    Companion& companion = c.companion;
    // When the article's key has changed, its rows under the old key are removed. changed is set
    // only if such rows existed.
    if (previousKey && previousKey != key && !RowsOf(ReadDb(companion), *previousKey).empty()) {
        DeleteRows(companion, *previousKey);
        out.changed = true;
    }
    // Without its own key only the record names are written; the check above allows that only when
    // no rows are needed.
    if (!key) return out;
    const std::vector<WantedRow> wanted = RowsFor(pictures);
    // When the stored rows already match, nothing is written and changed keeps its value.
    if (RowsOf(ReadDb(companion), *key) == wanted) return out;
    // The rows are rewritten by deleting all rows under the key and inserting the wanted ones,
    // numbered from the list.
    DeleteRows(companion, *key);
    if (!wanted.empty()) {
        CompanionQuery insert(
            companion.Db(), "INSERT INTO picture(article, position, file, caption) VALUES (?1, ?2, ?3, ?4)");
        for (const WantedRow& r : wanted)
            insert.Bind(1, *key).Bind(2, r.position).Bind(3, r.file).Bind(4, r.caption).Run();
    }
    out.changed = true;
    return out;
}

// --- list changes -------------------------------------------------------------------------------------

bool RemovePictureAt(PictureList& pictures, std::size_t index) {
    // An index out of range leaves the list unchanged and returns false.
    if (index >= pictures.size()) return false;
    pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool MovePictureTo(PictureList& pictures, std::size_t from, std::size_t to) {
    if (from >= pictures.size() || to >= pictures.size()) return false;
    // `to` is the index in the resulting list: moving index 2 to 0 in [a, b, c] gives [c, a, b].
    ArticlePicture p = std::move(pictures[from]);
    pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(from));
    pictures.insert(pictures.begin() + static_cast<std::ptrdiff_t>(to), std::move(p));
    return true;
}

bool MakeMainPictureAt(PictureList& pictures, std::size_t index) {
    // The main picture is the first one, which goes into Bild1.
    return MovePictureTo(pictures, index, 0);
}

bool SetPictureCaptionAt(PictureList& pictures, std::size_t index, std::string caption) {
    if (index >= pictures.size()) return false;
    pictures[index].caption = std::move(caption);
    return true;
}

// --- commands -------------------------------------------------------------------------------------------

PictureCommand::PictureCommand(ArticleView article, std::string name,
                               std::function<void(PictureList&)> change, bool takeNextNumber)
    : id_(article ? article->id : kNoArticle), name_(std::move(name)), change_(std::move(change)),
      takeNextNumber_(takeNextNumber) {}

void PictureCommand::Watch(StepRecorder& step) {
    // Watches the article whose picture names and inventory number Apply may change.
    step.WatchArticle(step.Edit().articles.FindLinked(id_));
}

void PictureCommand::Apply(Collection& c, StepRecorder&) {
    // Cleared so each run reports only its own refusal.
    refused_.reset();
    const ArticleHandle a = c.articles.FindLinked(id_);
    // If no article has the stored id any more, nothing changes.
    if (!a) return;
    PictureList pictures = PicturesOf(c, *a);
    change_(pictures);
    // When asked, an article that now needs rows but lacks its own key takes the next inventory
    // number first, so WritePictures stores the rows instead of refusing.
    if (takeNextNumber_ && NeedsCompanion(pictures) && !OwnCompanionKey(c, *a))
        a->Inventarnummer = std::to_string(TakeNextItemNumber(c));
    refused_ = WritePictures(c, *a, std::move(pictures)).refused;
}

namespace {

std::optional<std::string> RunPictureCommand(Document& doc, ArticleView a, const std::string& what,
                                             std::function<void(PictureList&)> change, bool takeNextNumber) {
    if (!a) return std::nullopt;
    // The command's name reads, for example, "new picture of " followed by the article label.
    PictureCommand command(a, what + " of " + ArticleLabel(*a), std::move(change), takeNextNumber);
    doc.Run(command);
    // Returns the refusal text from the run, or nullopt when the list was written.
    return command.Refused();
}

} // namespace

std::optional<std::string> AddPictures(Document& doc, ArticleView a,
                                       const std::vector<std::filesystem::path>& files, Prompter& prompter,
                                       bool takeNextNumber) {
    if (!a || files.empty()) return std::nullopt;
    const Collection& c = doc.collection;
    // Refused before any file is copied.
    PictureList after = PicturesOf(c, *a);
    for (const std::filesystem::path& f : files) after.push_back({Utf8ToCp1252(f.string()), {}});
    // When a number will be taken, the command itself handles the missing key.
    if (!takeNextNumber && NeedsCompanion(after) && !OwnCompanionKey(c, *a)) return kMsgPicturesNeedOwnNumber;
    // An unnamed document has no picture folder; an empty path is passed instead.
    const std::filesystem::path folder = doc.Named() ? doc.PictureFolder() : std::filesystem::path();
    std::vector<std::string> names;
    for (const std::filesystem::path& f : files) {
        const std::string name = Utf8ToCp1252(PictureFieldValue(f, folder));
        // Each file is taken into the folder according to the copy option; the returned name is
        // what the list stores.
        names.push_back(TakePictureIntoFolder(name, folder, doc.options.pictureCopy, prompter));
    }
    return RunPictureCommand(
        doc, a, files.size() == 1 ? "new picture" : "new pictures",
        [&names](PictureList& pictures) {
            // Each copied name is appended after the existing pictures, without a caption.
            for (std::string& n : names) pictures.push_back({std::move(n), {}});
        },
        takeNextNumber);
}

std::optional<std::string> RemovePicture(Document& doc, ArticleView a, std::size_t index,
                                         bool takeNextNumber) {
    return RunPictureCommand(
        doc, a, "removal of a picture", [index](PictureList& p) { RemovePictureAt(p, index); },
        takeNextNumber);
}

std::optional<std::string> MovePicture(Document& doc, ArticleView a, std::size_t from, std::size_t to,
                                       bool takeNextNumber) {
    return RunPictureCommand(
        doc, a, "new order of the pictures", [from, to](PictureList& p) { MovePictureTo(p, from, to); },
        takeNextNumber);
}

std::optional<std::string> SetPictureCaption(Document& doc, ArticleView a, std::size_t index,
                                             const std::string& caption, bool takeNextNumber) {
    return RunPictureCommand(
        doc, a, "caption of a picture",
        [index, &caption](PictureList& p) { SetPictureCaptionAt(p, index, caption); }, takeNextNumber);
}

std::optional<std::string> MakeMainPicture(Document& doc, ArticleView a, std::size_t index,
                                           bool takeNextNumber) {
    // The picture at index moves to the front, and the pictures before it shift back by one.
    return RunPictureCommand(
        doc, a, "new main picture", [index](PictureList& p) { MakeMainPictureAt(p, index); }, takeNextNumber);
}

} // namespace kv
