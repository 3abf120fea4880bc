// An article's pictures: the first two in the record, the rest and every caption in the companion;
// each change one step that undo takes back whole (record and companion) and redo makes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/companion/ArticlePictures.h"
#include "core/companion/ArticleRows.h"
#include "core/companion/ChangesetRewrite.h"
#include "core/document/Document.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/history/CollectionStep.h"
#include "core/records/PictureNames.h"
#include "core/support/CompanionDocument.h"
#include "core/text/Cp1252.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

struct PictureFlow : test::CompanionDocument {
    PictureFlow() { doc.options.pictureCopy = GraphikKopieren::Immer; }
    // A saved and opened collection whose articles have the numbers 1..n and no pictures.
    void Open(int articles = 4) {
        SaveNumbered("c.fvd", articles, [](TDaten& a, int) {
            a.Bild1.clear();
            a.Bild2.clear();
        });
        ASSERT_TRUE(doc.OpenFile(dir / "c.fvd"));
    }
    fs::path Picture(const std::string& name) {
        const fs::path p = dir / "elsewhere" / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << name;
        return p;
    }
    // The record's two names and the companion's rows of the number, exactly as stored.
    std::string Stored(std::string_view number) {
        ArticleHandle a = Numbered(number);
        std::string out = a ? a->Bild1.str() + "|" + a->Bild2.str() : std::string("(gone)");
        const Companion& c = doc.collection.companion;
        if (!c.Open()) return out;
        CompanionQuery q(
            const_cast<Companion&>(c).Db(),
            "SELECT position, file, caption FROM picture WHERE article = ?1 ORDER BY position, id");
        q.Bind(1, number);
        while (q.Next()) out += " " + std::to_string(q.Int(0)) + ":" + q.Text(1) + ":" + q.Text(2);
        return out;
    }
    std::string Listed(std::string_view number) {
        std::string out;
        for (const ArticlePicture& p : PicturesOf(doc.collection, *Numbered(number)))
            out += (out.empty() ? "" : " ") + p.file + (p.caption.empty() ? "" : "=" + p.caption);
        return out;
    }
};

} // namespace

// Every command changes record and companion together as one step; undo brings both back, redo
// makes the change again. Positions stay without gaps; the first two files are the record's.
TEST_F(PictureFlow, EachChangeIsOneStepOfRecordAndCompanion) {
    Open();
    ArticleHandle a = Numbered("2");
    ASSERT_FALSE(AddPictures(doc, a, {Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg"), Picture("d.jpg")},
                             prompter));
    ASSERT_FALSE(SetPictureCaption(doc, a, 0, "front"));
    ASSERT_FALSE(SetPictureCaption(doc, a, 2, "box, \"quoted\""));
    const std::string start = Stored("2");
    ASSERT_EQ(start, "a.jpg|b.jpg 1::front 3:c.jpg:box, \"quoted\" 4:d.jpg:");
    ASSERT_EQ(Listed("2"), "a.jpg=front b.jpg c.jpg=box, \"quoted\" d.jpg");
    // Copied into the picture folder (the setting says always) under their own names.
    EXPECT_TRUE(fs::exists(dir / "c" / "d.jpg"));

    struct Case {
        const char* what;
        std::function<std::optional<std::string>()> change;
        const char* after;
    };
    const std::vector<Case> cases{
        {"add one", [&] { return AddPictures(doc, a, {Picture("e.jpg")}, prompter); },
         "a.jpg|b.jpg 1::front 3:c.jpg:box, \"quoted\" 4:d.jpg: 5:e.jpg:"},
        {"remove the first", [&] { return RemovePicture(doc, a, 0); },
         "b.jpg|c.jpg 2::box, \"quoted\" 3:d.jpg:"},
        {"remove the third", [&] { return RemovePicture(doc, a, 2); }, "a.jpg|b.jpg 1::front 3:d.jpg:"},
        {"move the last to the second place", [&] { return MovePicture(doc, a, 3, 1); },
         "a.jpg|d.jpg 1::front 3:b.jpg: 4:c.jpg:box, \"quoted\""},
        {"move the first to the end", [&] { return MovePicture(doc, a, 0, 3); },
         "b.jpg|c.jpg 2::box, \"quoted\" 3:d.jpg: 4:a.jpg:front"},
        {"make the fourth the main one", [&] { return MakeMainPicture(doc, a, 3); },
         "d.jpg|a.jpg 2::front 3:b.jpg: 4:c.jpg:box, \"quoted\""},
        {"caption of the second", [&] { return SetPictureCaption(doc, a, 1, "side \xc3\xa4"); },
         "a.jpg|b.jpg 1::front 2::side \xc3\xa4 3:c.jpg:box, \"quoted\" 4:d.jpg:"},
        {"caption of the first removed", [&] { return SetPictureCaption(doc, a, 0, ""); },
         "a.jpg|b.jpg 3:c.jpg:box, \"quoted\" 4:d.jpg:"},
    };
    for (const Case& c : cases) {
        const std::size_t steps = doc.Steps().Done();
        EXPECT_EQ(c.change(), std::nullopt) << c.what;
        EXPECT_EQ(doc.Steps().Done(), steps + 1) << c.what;
        EXPECT_EQ(Stored("2"), c.after) << c.what;
        doc.Undo();
        EXPECT_EQ(Stored("2"), start) << c.what << " undone";
        doc.Redo();
        EXPECT_EQ(Stored("2"), c.after) << c.what << " redone";
        doc.Undo();
    }
    // An index outside the list changes nothing and records no step.
    const std::size_t steps = doc.Steps().Done();
    EXPECT_EQ(RemovePicture(doc, a, 4), std::nullopt);
    EXPECT_EQ(MovePicture(doc, a, 0, 9), std::nullopt);
    EXPECT_EQ(doc.Steps().Done(), steps);
    EXPECT_EQ(Stored("2"), start);
}

// An article with at most two pictures and no captions lives in its record alone: no companion
// is made for it, and one that falls back to two pictures leaves no rows behind.
TEST_F(PictureFlow, TwoPicturesWithoutCaptionsNeedNoCompanion) {
    Open();
    ArticleHandle a = Numbered("1");
    ASSERT_FALSE(AddPictures(doc, a, {Picture("a.jpg")}, prompter));
    ASSERT_FALSE(AddPictures(doc, a, {Picture("b.jpg")}, prompter));
    ASSERT_FALSE(MakeMainPicture(doc, a, 1));
    EXPECT_EQ(Stored("1"), "b.jpg|a.jpg");
    EXPECT_FALSE(doc.collection.companion.Open());
    ASSERT_FALSE(RemovePicture(doc, a, 0));
    EXPECT_EQ(Stored("1"), "a.jpg|");
    EXPECT_FALSE(doc.collection.companion.Open());

    ASSERT_FALSE(AddPictures(doc, a, {Picture("c.jpg"), Picture("d.jpg")}, prompter));
    EXPECT_EQ(Stored("1"), "a.jpg|c.jpg 3:d.jpg:");
    ASSERT_FALSE(RemovePicture(doc, a, 1));
    EXPECT_EQ(Stored("1"), "a.jpg|d.jpg");
    EXPECT_FALSE(doc.collection.companion.HasValues());
    // A record with only a second picture is read as one picture, and written back in place one.
    a->Bild1.clear();
    EXPECT_EQ(Listed("1"), "d.jpg");
    ASSERT_FALSE(SetPictureCaption(doc, a, 0, "x"));
    EXPECT_EQ(Stored("1"), "d.jpg| 1::x");
}

// An article without a number of its own (empty, or held by another one as well) can keep two
// pictures in its record, but nothing that needs the companion: such a change is refused and
// changes nothing, or takes the next free number in the same step.
TEST_F(PictureFlow, AnArticleWithoutItsOwnNumberIsRefusedOrNumbered) {
    Open(3);
    ArticleHandle shared = Numbered("3");
    shared->Inventarnummer = "2";
    ArticleHandle empty = Numbered("1");
    empty->Inventarnummer = "";
    const std::int32_t highest = doc.collection.highestItemNumber;
    for (ArticleHandle a : {shared, empty}) {
        ASSERT_FALSE(AddPictures(doc, a, {Picture("a.jpg"), Picture("b.jpg")}, prompter));
        const std::string before = a->Bild1.str() + "|" + a->Bild2.str();
        const std::size_t steps = doc.Steps().Count();
        EXPECT_EQ(AddPictures(doc, a, {Picture("refused.jpg")}, prompter),
                  std::optional<std::string>(kMsgPicturesNeedOwnNumber));
        EXPECT_EQ(SetPictureCaption(doc, a, 0, "front"),
                  std::optional<std::string>(kMsgPicturesNeedOwnNumber));
        EXPECT_EQ(doc.Steps().Count(), steps);
        EXPECT_EQ(a->Bild1.str() + "|" + a->Bild2.str(), before);
        EXPECT_FALSE(fs::exists(dir / "c" / "refused.jpg")) << "nothing copied for a refused change";
        // Reordering two pictures needs no companion.
        EXPECT_EQ(MovePicture(doc, a, 1, 0), std::nullopt);
        EXPECT_EQ(a->Bild1.str(), "b.jpg");
    }
    EXPECT_FALSE(doc.collection.companion.HasValues());

    // Offered the next free number: number, highest number and rows in one step.
    const std::size_t steps = doc.Steps().Count();
    ASSERT_EQ(SetPictureCaption(doc, empty, 0, "front", true), std::nullopt);
    EXPECT_EQ(doc.Steps().Count(), steps + 1);
    const std::string next = std::to_string(highest + 1);
    EXPECT_EQ(empty->Inventarnummer.view(), next);
    EXPECT_EQ(doc.collection.highestItemNumber, highest + 1);
    EXPECT_EQ(Stored(next), "b.jpg|a.jpg 1::front");
    doc.Undo();
    EXPECT_EQ(empty->Inventarnummer.view(), "");
    EXPECT_EQ(doc.collection.highestItemNumber, highest);
    EXPECT_FALSE(doc.collection.companion.HasValues());
    doc.Redo();
    EXPECT_EQ(Stored(next), "b.jpg|a.jpg 1::front");
}

// Rows another program wrote (gaps, twice the same position, a file at position 1, a picture
// without a file, rows of numbers two articles hold) are read as well as they can be; the index
// for many articles reads the same as one article at a time; the next change tidies the rows.
TEST_F(PictureFlow, RowsAreReadToleratingWhatOthersWrote) {
    Open(3);
    Numbered("1")->Bild1 = "one.jpg";
    Numbered("3")->Inventarnummer = "2";
    {
        StepRecorder step(doc);
        Companion& c = step.Edit().companion;
        c.Exec("INSERT INTO picture(article, position, file, caption) VALUES "
               "('1', 9, 'z.jpg', 'last'), ('1', 4, 'x.jpg', ''), ('1', 4, 'y.jpg', 'twice'), "
               "('1', 1, 'ignored.jpg', 'front'), ('1', 1, '', 'second caption of 1'), "
               "('1', 5, '', 'no file'), ('1', -3, 'w.jpg', ''), "
               "('2', 1, '', 'shared'), ('2', 3, 'shared.jpg', '')");
        step.Commit("rows");
    }
    EXPECT_EQ(Listed("1"), "one.jpg=front x.jpg y.jpg=twice z.jpg=last");
    EXPECT_EQ(Listed("2"), "") << "a shared number has no rows of its own";
    const PictureIndex index(doc.collection);
    for (const char* n : {"1", "2"})
        for (ArticleHandle a = doc.ForTesting().articles.First(); a; a = a->Naechster)
            if (a->Inventarnummer.view() == n) {
                EXPECT_EQ(index.Of(*a), PicturesOf(doc.collection, *a)) << n;
            }
    EXPECT_EQ(index.CompanionFiles(), (std::vector<std::string>{"x.jpg", "y.jpg", "z.jpg"}));

    ASSERT_FALSE(SetPictureCaption(doc, Numbered("1"), 3, "end"));
    EXPECT_EQ(Stored("1"), "one.jpg|x.jpg 1::front 3:y.jpg:twice 4:z.jpg:end");
}

// The edit window writes its list after the article took a new number in the same step: the rows
// of the old number go, the new number gets the list, and undo brings back both.
TEST_F(PictureFlow, AListWrittenUnderANewNumberLeavesNoRowsBehind) {
    Open();
    ArticleHandle a = Numbered("2");
    ASSERT_FALSE(AddPictures(doc, a, {Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg")}, prompter));
    ASSERT_FALSE(SetPictureCaption(doc, a, 0, "front"));
    const std::string start = Stored("2");
    {
        StepRecorder step(doc);
        step.WatchArticle(a);
        PictureList list = PicturesOf(doc.collection, *a);
        const std::optional<std::string> key = OwnCompanionKey(doc.collection, *a);
        a->Inventarnummer = "20";
        RemovePictureAt(list, 1);
        const PictureWrite w = WritePictures(step.Edit(), *a, list, key);
        EXPECT_TRUE(w.changed);
        EXPECT_FALSE(w.refused);
        step.Commit("change");
    }
    EXPECT_EQ(Stored("20"), "a.jpg|c.jpg 1::front");
    EXPECT_EQ(Stored("2"), "(gone)");
    EXPECT_EQ(doc.collection.companion.RowsOf("2"), 0);
    doc.Undo();
    EXPECT_EQ(Stored("2"), start);
    EXPECT_EQ(doc.collection.companion.RowsOf("20"), 0);

    // Writing the list as it is changes nothing.
    StepRecorder step(doc);
    step.WatchArticle(a);
    EXPECT_FALSE(WritePictures(step.Edit(), *a, PicturesOf(doc.collection, *a)).changed);
    EXPECT_FALSE(step.Commit("nothing"));
}

// Save As takes the further pictures along as it takes the record's: copied into the new
// picture folder, or named with their full path where they are; the steps of the history bring
// back names that still find them.
TEST_F(PictureFlow, SaveAsCopiesOrKeepsFindingEveryPicture) {
    Open();
    ArticleHandle a = Numbered("2");
    ASSERT_FALSE(AddPictures(doc, a, {Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg")}, prompter));
    ASSERT_FALSE(SetPictureCaption(doc, a, 2, "box"));
    // A row of a number no article holds is a picture of the collection as well.
    {
        StepRecorder step(doc);
        CompanionQuery(step.Edit().companion.Db(),
                       "INSERT INTO picture(article, position, file) VALUES ('99', 3, 'lost.jpg')")
            .Run();
        step.Commit("row");
    }
    std::ofstream(dir / "c" / "lost.jpg") << "lost";
    const fs::path oldFolder = doc.PictureFolder();
    EXPECT_EQ(doc.PicturesToCopy(oldFolder, dir / "d"),
              (std::vector<fs::path>{oldFolder / "a.jpg", oldFolder / "b.jpg", oldFolder / "c.jpg",
                                     oldFolder / "lost.jpg"}));
    ASSERT_TRUE(doc.SaveAsChosen({dir / "d.fvd", SaveFormat::Current}));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "lost.jpg"})
        EXPECT_TRUE(fs::exists(dir / "d" / name)) << name;
    EXPECT_EQ(Stored("2"), "a.jpg|b.jpg 3:c.jpg:box");
    EXPECT_TRUE(prompter.Saw("4 pictures were copied to"));

    // Without copying, every name keeps naming the picture in the folder it lies in.
    doc.options.pictureCopy = GraphikKopieren::Nie;
    const fs::path d = doc.PictureFolder();
    ASSERT_TRUE(doc.SaveAsChosen({dir / "e.fvd", SaveFormat::Current}));
    const std::string c = AbsolutePictureName("c.jpg", d);
    EXPECT_EQ(Stored("2"), AbsolutePictureName("a.jpg", d) + "|" + AbsolutePictureName("b.jpg", d) +
                               " 3:" + Cp1252ToUtf8(c) + ":box");
    EXPECT_EQ(CompanionPictureFiles(doc.collection.companion).back().file,
              AbsolutePictureName("lost.jpg", d));
    // Undo and redo of the step that added the pictures bring back names that find them.
    doc.Undo(); // the row of no article
    doc.Undo(); // the caption
    doc.Undo(); // the pictures
    EXPECT_EQ(Stored("2"), "|");
    doc.Redo();
    EXPECT_EQ(Stored("2"), AbsolutePictureName("a.jpg", d) + "|" + AbsolutePictureName("b.jpg", d) +
                               " 3:" + Cp1252ToUtf8(c) + ":");
    doc.Redo();
    EXPECT_EQ(Stored("2"), AbsolutePictureName("a.jpg", d) + "|" + AbsolutePictureName("b.jpg", d) +
                               " 3:" + Cp1252ToUtf8(c) + ":box");
}

// A recorded changeset is read and written back byte for byte; only the values of the one column
// change.
TEST(ChangesetRewrite, ChangesOnlyTheValuesOfItsColumn) {
    Companion c;
    c.Exec("INSERT INTO picture(article, position, file, caption) VALUES ('1', 3, 'a.jpg', 'x'), "
           "('1', 4, 'b.jpg', ''), ('2', 3, 'c.jpg', 'y')");
    c.Exec("INSERT INTO place(name, position) VALUES ('Shelf', 1)");
    c.BeginChanges();
    c.Exec("INSERT INTO picture(article, position, file, caption) VALUES ('3', 3, 'new.jpg', 'n')");
    c.Exec("UPDATE picture SET file = 'moved.jpg' WHERE file = 'a.jpg'");
    c.Exec("UPDATE picture SET caption = 'only the caption' WHERE file = 'b.jpg'");
    c.Exec("DELETE FROM picture WHERE file = 'c.jpg'");
    c.Exec("UPDATE place SET name = 'a.jpg', position = 1234567890123 WHERE name = 'Shelf'");
    c.Exec("INSERT INTO stocktake(article, state, date) VALUES ('1', -7, '2024-01-01')");
    const std::string changes = c.TakeChanges();
    ASSERT_FALSE(changes.empty());

    // Every value passed through unchanged: the very same bytes.
    std::vector<std::string> seen;
    const std::string same = RewriteChangesetText(changes, "picture", 3, [&](std::string_view v) {
        seen.emplace_back(v);
        return std::optional<std::string>(std::string(v));
    });
    EXPECT_TRUE(same == changes);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"a.jpg", "c.jpg", "moved.jpg", "new.jpg"}))
        << "the old and new files of the changes; the place's name is another table";

    const std::string rewritten = RewriteChangesetText(changes, "picture", 3, [](std::string_view v) {
        return std::optional<std::string>("/old/folder/" + std::string(v));
    });
    // Undone against the rows as they stand after the rewrite (what Save As does to them).
    c.Exec("UPDATE picture SET file = '/old/folder/' || file");
    c.ApplyChanges(rewritten, true);
    std::string rows;
    CompanionQuery q(c.Db(), "SELECT article, position, file, caption FROM picture ORDER BY id");
    while (q.Next()) rows += q.Text(0) + ":" + q.Text(2) + ":" + q.Text(3) + " ";
    EXPECT_EQ(rows, "1:/old/folder/a.jpg:x 1:/old/folder/b.jpg: 2:/old/folder/c.jpg:y ");
    CompanionQuery place(c.Db(), "SELECT name, position FROM place");
    ASSERT_TRUE(place.Next());
    EXPECT_EQ(place.Text(0), "Shelf");
    EXPECT_EQ(place.Int(1), 1);

    EXPECT_EQ(RewriteChangesetText("", "picture", 3,
                                   [](std::string_view) { return std::optional<std::string>("x"); }),
              "");
}
