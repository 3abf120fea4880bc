// The document commands with scripted dialogs: discarding, new, open, save, save as, password,
// picture copying and the structure standardisation.
#include <gtest/gtest.h>

#include <fstream>

#include "core/categories/CategoryAdoption.h"
#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/fileio/FileErrors.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;
using kv::test::ScriptedDialogs;
using kv::test::ScriptedPrompter;
namespace fs = std::filesystem;

namespace {

// Records what Document reports to its view: the last title, the modified flag, how often the
// collection was replaced, and whether autosave was switched off.
struct View : DocumentView {
    std::string title;
    bool modified = false, autosaveDisabled = false;
    int replaced = 0;
    void TitleChanged(const std::string& t) override { title = t; }
    void ModifiedChanged(bool m) override { modified = m; }
    void CollectionReplaced() override { ++replaced; }
    void DisableAutosave() override { autosaveDisabled = true; }
};

// Fixture: a Document wired to a scripted prompter and scripted dialogs, whose answers are queued
// in advance, and to the recording view, with its data in a fresh temporary folder.
struct DocumentFlow : ::testing::Test {
    test::TempDir dir;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    View view;
    // doc must stay declared after dir, prompter, dialogs and view. Members are built in
    // declaration order, and Options() reads dir.path() while doc is being constructed.
    Document doc{prompter, dialogs, view, Options()};

    // Options shared by the tests: program data from KV_DATA_DIR, the temporary folder as default
    // data folder, "$" as system currency, and picture copying set to Nie unless a test changes
    // doc.options.
    DocumentOptions Options() {
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = dir.path();
        o.systemCurrency = "$";
        o.pictureCopy = GraphikKopieren::Nie;
        return o;
    }
    fs::path Path(const char* name) { return dir.path() / name; }
    // A saved collection with a few articles.
    fs::path Saved(const char* name, int articles = 3) {
        // A version 250 collection with one empty category; AddSampleArticles adds `articles`
        // articles, so reopening the file gives that count (3 by default).
        Collection c;
        c.version = 250;
        c.categories.emplace_back();
        AddSampleArticles(c, articles, 5);
        SaveCollection(Path(name), c);
        return Path(name);
    }
    // Builds the standard category templates that New and the standardisation copy from; the tests
    // that follow rely on startupComplete being set.
    void StartUp() {
        doc.BuildStandardCategories();
        ASSERT_TRUE(doc.startupComplete);
    }
};

} // namespace

// Table over the flags MayDiscard reads. Unmodified with askOnQuit: only a closing call asks, and
// No refuses. Modified: Cancel refuses, No goes on, Yes succeeds only if the save does. With
// autoSaveOnEnd while closing, No refuses and Yes goes on. Without askOnQuit and not closing, it
// goes on with no question.
TEST_F(DocumentFlow, MayDiscardInAllItsBranches) {
    struct Case {
        bool modified, autoSaveEnd, askOnQuit, closing;
        std::vector<Answer> answers;
        bool named; // a save goes to the file, else to Save As (cancelled here)
        bool expected;
    };
    const Case cases[] = {
        {false, false, true, true, {Answer::Yes}, true, true}, // "Do you really want to quit?" Yes
        {false, false, true, true, {Answer::No}, true, false},
        {false, false, true, false, {}, true, true}, // not closing: no question
        {false, false, false, true, {}, true, true},
        {true, false, true, false, {Answer::Cancel}, true, false},
        {true, false, true, false, {Answer::No}, true, true},    // go on without saving
        {true, false, true, false, {Answer::Yes}, true, true},   // saved
        {true, false, true, false, {Answer::Yes}, false, false}, // Save As cancelled: stop
        {true, true, true, true, {Answer::No}, true, false},
        {true, true, true, true, {Answer::Yes}, true, true},
        {true, true, false, false, {}, true, true},
    };
    for (const Case& c : cases) {
        // Each case builds its own prompter, dialogs, view and Document, so queued answers and
        // options never carry over between cases.
        ScriptedPrompter p;
        ScriptedDialogs d;
        View v;
        DocumentOptions o = Options();
        o.autoSaveOnEnd = c.autoSaveEnd;
        o.askOnQuit = c.askOnQuit;
        Document doc2(p, d, v, o);
        // Gives the collection one category, like every collection these tests write, before a
        // branch may save it.
        doc2.ForTesting().categories.emplace_back();
        // Named cases save straight to m.fvd. Unnamed cases queue no save choice, so the Save As
        // they fall into is cancelled.
        if (c.named) doc2.SetFileName(Path("m.fvd"));
        doc2.SetModified(c.modified);
        p.answers.assign(c.answers.begin(), c.answers.end());
        // &c - cases is the case's index in the table, printed on failure; afterwards every queued
        // answer must have been consumed.
        EXPECT_EQ(doc2.MayDiscard(c.closing), c.expected) << &c - cases;
        EXPECT_TRUE(p.answers.empty()) << &c - cases;
        // When MayDiscard refuses, the changes must still count as unsaved.
        if (!c.expected && c.modified) {
            EXPECT_TRUE(doc2.Modified());
        }
    }
}

// The file name points into a folder that does not exist, so the save after Yes fails. MayDiscard
// refuses and the document stays modified. The message names the file with the system's reason,
// and the view is told to disable autosave.
TEST_F(DocumentFlow, MayDiscardStopsWhenTheSaveFails) {
    doc.ForTesting().categories.emplace_back();
    doc.SetFileName(dir.path() / "missing-folder" / "x.fvd");
    doc.SetModified(true);
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(doc.MayDiscard());
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(prompter.Saw("x.fvd\" could not be written: No such file or directory."));
    EXPECT_TRUE(view.autosaveDisabled);
}

// New shows the gauge dialog once and copies every standard category. Gauge "N" gives index 5, the
// two flags follow the choice and EuroIso stores "EUR". The new collection is unnamed and
// unmodified, and its title is the bare program name.
TEST_F(DocumentFlow, NewTakesTheTemplateAndTheGaugeChoice) {
    StartUp();
    ASSERT_GT(doc.standardCategories.size(), 5u);
    dialogs.gauge.gauge = "N";
    dialogs.gauge.mittelleiter = false;
    dialogs.gauge.sammlerkatalog = true;
    dialogs.gauge.currency = CurrencyChoice::EuroIso;
    doc.New();
    EXPECT_EQ(dialogs.gaugeShown, 1);
    EXPECT_EQ(doc.collection.gauge, "N");
    EXPECT_EQ(doc.collection.gaugeIndex, 5);
    EXPECT_TRUE(doc.collection.SammlerkatalogAktiv);
    EXPECT_FALSE(doc.collection.MittelleiterAktiv);
    EXPECT_EQ(doc.collection.currency, "EUR");
    EXPECT_EQ(doc.collection.categories.size(), doc.standardCategories.size());
    EXPECT_FALSE(doc.Named());
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Title(), "KV Rolvenda");

    // A default GaugeChoice must give gauge index 3 and the one-byte currency the test expects.
    dialogs.gauge = GaugeChoice{}; // H0/00, euro sign
    doc.New();
    EXPECT_EQ(doc.collection.gaugeIndex, 3);
    EXPECT_EQ(doc.collection.currency, "\x80");
    // The Windows choice takes the currency from DocumentOptions.systemCurrency, set to "$" in the
    // fixture.
    dialogs.gauge.currency = CurrencyChoice::Windows;
    doc.New();
    EXPECT_EQ(doc.collection.currency, "$");
}

// Save on an unnamed collection goes through the save dialog; cancelling it returns false and
// keeps the modified flag.
TEST_F(DocumentFlow, SaveOnAnUnnamedCollectionAsksForANameAndKeepsTheBackup) {
    StartUp();
    doc.New();
    doc.SetModified(true);
    dialogs.saves = {std::nullopt};
    EXPECT_FALSE(doc.Save()); // cancelled: still modified
    EXPECT_TRUE(doc.Modified());

    // Once saved, the title is the program name plus the file's stem (Loks) and the modified flag
    // clears.
    dialogs.saves = {SaveChoice{Path("Loks.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.Save());
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Title(), "KV Rolvenda - Loks");
    // Keeps the bytes of the first save to compare with the backup made by the next one.
    std::string first = ReadWholeFile(Path("Loks.fvd"));

    AddSampleArticles(doc.ForTesting(), 2, 1);
    doc.SetModified(true);
    // The second save of a named file keeps the previous contents as <stem>.sicherungskopie.fvd
    // beside it. So the backup equals the first save, while the file itself now differs.
    EXPECT_TRUE(doc.Save());
    EXPECT_EQ(ReadWholeFile(Path("Loks.sicherungskopie.fvd")), first);
    EXPECT_NE(ReadWholeFile(Path("Loks.fvd")), first);
}

// Ctrl+S on a new collection asks for its name even before anything was changed, and the save
// dialog proposes a name: the collection's own, or a free "Collection" name for a new one.
TEST_F(DocumentFlow, SavingANewCollectionProposesAName) {
    StartUp();
    doc.New();
    ASSERT_FALSE(doc.Modified());
    // Collection.fvd is already taken, so the proposed name becomes "Collection 2.fvd".
    std::ofstream(Path("Collection.fvd")) << "taken";
    // Even unmodified, Save on a new collection opens the dialog; cancelling it leaves the
    // collection unnamed.
    dialogs.saves = {std::nullopt};
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(dialogs.presetName, "Collection 2.fvd");
    EXPECT_FALSE(doc.Named());

    dialogs.saves = {SaveChoice{Path("Wagen.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.Save());
    EXPECT_TRUE(fs::exists(Path("Wagen.fvd")));
    EXPECT_TRUE(doc.Named());
    dialogs.saves = {std::nullopt};
    EXPECT_TRUE(doc.Save()); // named and unchanged: nothing to do, no dialog
    // The cancel queued above is still waiting, which shows that no dialog was opened.
    EXPECT_EQ(dialogs.saves.size(), 1u);
    // SaveAs opens the dialog even when nothing changed. It consumes the queued cancel, returns
    // false, and proposes the file's own name.
    EXPECT_FALSE(doc.SaveAs());
    EXPECT_EQ(dialogs.presetName, "Wagen.fvd");
}

// The picture question of Save As: asked only when there is a picture to copy, naming it.
TEST_F(DocumentFlow, SaveAsAsksAboutPicturesOnlyWhenThereAreAny) {
    // Aufforderung makes Save As ask before copying pictures; the opened file has two articles.
    doc.options.pictureCopy = GraphikKopieren::Aufforderung;
    ASSERT_TRUE(doc.OpenFile(Saved("Loks.fvd", 2)));
    // Clears both picture fields of every article, so the first Save As has nothing to copy and
    // must show no box.
    for (ArticleHandle a = doc.collection.articles.First(); a; a = a->Naechster) a->Bild1 = a->Bild2 = "";
    doc.SetModified(true);
    dialogs.saves = {SaveChoice{Path("Ohne.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.SaveAs());
    EXPECT_TRUE(prompter.shown.empty());

    // A picture given by a bare name is looked up in the folder named after the open file's stem,
    // here Ohne for Ohne.fvd. The file exists there, so the next Save As asks.
    fs::create_directories(Path("Ohne"));
    std::ofstream(Path("Ohne") / "a.jpg") << "jpeg";
    doc.collection.articles.First()->Bild1 = "a.jpg";
    // No declines the copy. The question names the picture's full path and the target folder,
    // which is Mit for Mit.fvd.
    prompter.answers = {Answer::No};
    dialogs.saves = {SaveChoice{Path("Mit.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.SaveAs());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.Saw("Should these pictures be copied"));
    EXPECT_TRUE(prompter.Saw("Picture: " + (Path("Ohne") / "a.jpg").string()));
    EXPECT_TRUE(prompter.Saw("Copy to: " + Path("Mit").string()));
    EXPECT_EQ(doc.collection.articles.First()->Bild1, (Path("Ohne") / "a.jpg").string()); // No: kept findable

    // Several pictures: their number and the first of them.
    doc.collection.articles.First()->Naechster->Bild2 = (Path("Ohne") / "b.jpg").string();
    // Clears shown so that only this Save As's question is checked. With two pictures the question
    // gives their count and the first of them.
    prompter.shown.clear();
    prompter.answers = {Answer::No};
    dialogs.saves = {SaveChoice{Path("Zwei.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.SaveAs());
    EXPECT_TRUE(prompter.Saw("2 pictures, the first: " + (Path("Ohne") / "a.jpg").string()));
}

// A new collection's pictures were chosen with their full paths: Save As can copy them.
TEST_F(DocumentFlow, SaveAsOfANewCollectionCopiesItsPictures) {
    // A new collection has no file and so no picture folder; its picture is set with a full path.
    StartUp();
    doc.New();
    fs::create_directories(Path("bilder"));
    std::ofstream(Path("bilder") / "lok.jpg") << "jpeg";
    AddSampleArticles(doc.ForTesting(), 1, 1);
    doc.ForTesting().articles.First()->Bild1 = (Path("bilder") / "lok.jpg").string();
    doc.ForTesting().articles.First()->Bild2 = "";
    // Save on the unnamed collection falls through to Save As. Yes copies lok.jpg into Neu beside
    // Neu.fvd, and the field becomes the bare name.
    doc.options.pictureCopy = GraphikKopieren::Aufforderung;
    prompter.answers = {Answer::Yes};
    dialogs.saves = {SaveChoice{Path("Neu.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.Save());
    EXPECT_TRUE(prompter.Saw("Picture: " + (Path("bilder") / "lok.jpg").string()));
    EXPECT_TRUE(fs::exists(Path("Neu") / "lok.jpg"));
    EXPECT_EQ(doc.collection.articles.First()->Bild1, "lok.jpg");
}

// Choosing the Version170 format brings up a data-loss warning; No cancels Save As and nothing is
// written.
TEST_F(DocumentFlow, SavingInTheOlderFormatAsksFirst) {
    StartUp();
    doc.New();
    doc.SetModified(true);
    dialogs.saves = {SaveChoice{Path("a.fvd"), SaveFormat::Version170}};
    prompter.answers = {Answer::No};
    EXPECT_FALSE(doc.SaveAs());
    EXPECT_FALSE(fs::exists(Path("a.fvd")));
    EXPECT_TRUE(
        prompter.Saw("CAUTION! If you save in an older file format, some data can be lost. Save anyway?"));

    dialogs.saves = {SaveChoice{Path("a.fvd"), SaveFormat::Version170}};
    prompter.answers = {Answer::Yes, Answer::No}; // the format warning, then "save in the current format?" No
    // After Yes to the warning and No to switching formats, the file carries the Data170 signature
    // and a note says it was saved in the old format.
    EXPECT_TRUE(doc.SaveAs());
    EXPECT_EQ(ReadFileSignature(Path("a.fvd")), FileSignature::Data170);
    EXPECT_TRUE(prompter.Saw("The data are saved in an old file format."));
}

TEST_F(DocumentFlow, OpeningReadOnlyABackupAndWrongPasswords) {
    fs::path file = Saved("Samml.fvd");
    // A collection opened read-only ignores SetModified(true).
    ASSERT_TRUE(doc.OpenFile(file, /*readOnly=*/true));
    EXPECT_EQ(doc.collection.ArticleCount(), 3u);
    doc.SetModified(true);
    EXPECT_FALSE(doc.Modified()); // a read-only collection never becomes modified

    // Opening a file named .sicherungskopie warns first. Yes switches the document's file name to
    // the original; No keeps the backup's own name.
    fs::copy_file(file, Path("Samml.sicherungskopie.fvd"));
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(doc.OpenFile(Path("Samml.sicherungskopie.fvd")));
    EXPECT_TRUE(prompter.Saw("You try to open a backup of your database."));
    EXPECT_EQ(doc.FileName(), file); // the next save overwrites the original

    prompter.answers = {Answer::No};
    ASSERT_TRUE(doc.OpenFile(Path("Samml.sicherungskopie.fvd")));
    EXPECT_EQ(doc.FileName(), Path("Samml.sicherungskopie.fvd"));

    // A protected file opened with the wrong password fails with the password message.
    // LastOpenUnreadable stays false because the file itself could be read.
    Collection c;
    c.categories.emplace_back();
    c.SetPassword("Geheim");
    SaveCollection(Path("p.fvd"), c);
    dialogs.passwords = {PasswordResult{PasswordAnswer::OK, "falsch"}};
    EXPECT_FALSE(doc.OpenFile(Path("p.fvd")));
    EXPECT_TRUE(prompter.Saw("The file is protected by a password."));
    EXPECT_FALSE(doc.LastOpenUnreadable());
    // The collection that was open stays open.
    EXPECT_EQ(doc.FileName(), Path("Samml.sicherungskopie.fvd"));
    EXPECT_EQ(doc.collection.ArticleCount(), 3u);
    // The right password opens the file and the password stays on the collection.
    dialogs.passwords = {PasswordResult{PasswordAnswer::OK, "Geheim"}};
    EXPECT_TRUE(doc.OpenFile(Path("p.fvd")));
    EXPECT_EQ(doc.collection.password, "Geheim");

    // Contents without a valid signature fail with the "no KV Rolvenda file" message and set
    // LastOpenUnreadable.
    WriteFileAtomically(Path("junk.fvd"), "nothing");
    EXPECT_FALSE(doc.OpenFile(Path("junk.fvd")));
    EXPECT_TRUE(prompter.Saw("This file is no KV Rolvenda file or was saved by a newer version!"));
    EXPECT_TRUE(doc.LastOpenUnreadable());
}

TEST_F(DocumentFlow, AFileThatCannotBeReadLeavesTheOpenCollectionOpen) {
    // "No" to saving the changes, then a file that fails: the open collection (changes and all)
    // is still there rather than an empty window.
    const fs::path file = Saved("Samml.fvd", 4);
    // A changed price and the modified flag mark the pending work. Generation() and view.replaced
    // must both be unchanged after each failed open.
    ASSERT_TRUE(doc.OpenFile(file));
    doc.collection.articles.First()->Preis = 77;
    doc.SetModified(true);
    const std::uint64_t generation = doc.Generation();
    WriteFileAtomically(Path("junk.fvd"), "nothing");
    // cut.fvd is a valid collection file cut to its first 40 bytes.
    std::string cut = ReadWholeFile(file);
    cut.resize(40);
    WriteFileAtomically(Path("cut.fvd"), cut);
    // Three kinds of failure: wrong contents, a truncated file and no file. Each time No answers
    // the question about the pending changes.
    for (const char* bad : {"junk.fvd", "cut.fvd", "missing.fvd"}) {
        view.replaced = 0;
        prompter.answers = {Answer::No};
        doc.OpenWithoutDialog(Path(bad));
        EXPECT_TRUE(doc.LastOpenUnreadable()) << bad;
        EXPECT_TRUE(doc.Loaded()) << bad;
        EXPECT_EQ(doc.FileName(), file) << bad;
        EXPECT_EQ(doc.collection.ArticleCount(), 4u) << bad;
        EXPECT_EQ(doc.collection.articles.First()->Preis, 77) << bad;
        EXPECT_TRUE(doc.Modified()) << bad;
        EXPECT_EQ(doc.Generation(), generation) << bad;
        EXPECT_EQ(view.replaced, 0) << bad;
    }
}

// Ten articles with the last 300 bytes cut off. The file still opens, with an "ends early"
// warning. Save must then ask for a new name rather than write the file; cancelling leaves the
// damaged bytes untouched.
TEST_F(DocumentFlow, ADamagedFileIsNotSilentlyOverwritten) {
    fs::path file = Saved("d.fvd", 10);
    std::string bytes = ReadWholeFile(file);
    WriteFileAtomically(file, bytes.substr(0, bytes.size() - 300));
    std::string damaged = ReadWholeFile(file);
    ASSERT_TRUE(doc.OpenFile(file));
    EXPECT_TRUE(prompter.Saw("The file ends early"));
    doc.SetModified(true);
    dialogs.saves = {std::nullopt};
    EXPECT_FALSE(doc.Save()); // asks for a name instead of writing over the original
    EXPECT_EQ(ReadWholeFile(file), damaged);
}

// A version 170 file brings the offer to standardise, answered Yes. The first category takes the
// template's Farbgebung and Zellen but keeps its number 42 and extra field 3 with its label.
TEST_F(DocumentFlow, OlderVersionsOfferTheStandardisationWhichKeepsExtraFieldsAndNumbers) {
    StartUp();
    Collection c;
    c.version = 170;
    TKategorie k = doc.standardCategories[0];
    k.KatNummer = 42;
    k.Zusatz[3] = true;
    k.ZusatzB[3] = "Mein Feld";
    k.Farbgebung = !k.Farbgebung;
    k.Zellen = {{1, 10, 0}};
    TKategorie other;
    other.Name = "lokomotiven"; // differs in case: stays as it is
    other.Farbgebung = false;
    c.categories = {k, other};
    // One explicit sort key and two kNoSortKey; after standardising, StandardSort() must be true.
    c.sortKeys = {12, kNoSortKey, kNoSortKey};
    SaveCollection(Path("old.fvd"), c);

    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(doc.OpenFile(Path("old.fvd")));
    EXPECT_TRUE(prompter.Saw("You have opened a file from an older KV Rolvenda version."));
    const TKategorie& s = doc.collection.categories[0];
    EXPECT_EQ(s.KatNummer, 42);
    EXPECT_TRUE(s.Zusatz[3]);
    EXPECT_EQ(s.ZusatzB[3], "Mein Feld");
    EXPECT_EQ(s.Farbgebung, doc.standardCategories[0].Farbgebung);
    EXPECT_EQ(s.Zellen, doc.standardCategories[0].Zellen);
    // The second category matches no template by exact name, so its Farbgebung stays false.
    EXPECT_FALSE(doc.collection.categories[1].Farbgebung);
    EXPECT_TRUE(doc.collection.StandardSort());
    EXPECT_TRUE(prompter.Saw("The standardization is finished."));
}

// The interface language picks the template of New: the English one has the German one's
// categories (order, kinds, field flags, layouts, pictograms) under English names. A collection
// made in the other language keeps its names: it lacks no standard category, and the
// standardisation leaves its names as they are.
TEST_F(DocumentFlow, NewTakesTheTemplateOfTheInterfaceLanguage) {
    StartUp();
    doc.New();
    const std::vector<TKategorie> german = doc.collection.categories;
    // The German template holds 13 categories; the first is "Lokomotiven", short "Lok".
    ASSERT_EQ(german.size(), 13u);
    EXPECT_EQ(german[0].Name, "Lokomotiven");
    EXPECT_EQ(german[0].Kurz, "Lok");

    // A second Document with the English language option; it shares the prompter, dialogs and view
    // with the fixture's doc.
    DocumentOptions o = Options();
    o.language = InterfaceLanguage::English;
    Document english(prompter, dialogs, view, o);
    english.BuildStandardCategories();
    english.New();
    const std::vector<TKategorie>& en = english.collection.categories;
    ASSERT_EQ(en.size(), german.size());
    EXPECT_EQ(en[0].Name, "Locomotives");
    EXPECT_EQ(en[0].Kurz, "Loc");
    EXPECT_EQ(english.standardCategories[0].Name, "Locomotives");
    // At each index the English name differs, and standardCategoryOtherNames holds the German
    // name. Swapping Name and Kurz back makes the two categories equal.
    for (std::size_t i = 0; i < en.size(); ++i) {
        EXPECT_NE(en[i].Name, german[i].Name) << i;
        EXPECT_EQ(english.standardCategoryOtherNames.at(i), german[i].Name) << i;
        TKategorie renamed = en[i];
        renamed.Name = german[i].Name;
        renamed.Kurz = german[i].Kurz;
        EXPECT_TRUE(renamed == german[i]) << "category " << i << " differs apart from its names";
    }
    EXPECT_EQ(english.collection.allArticlesLayout, doc.collection.allArticlesLayout);

    // A German collection in the English interface: nothing to adopt, names kept on standardising.
    EXPECT_TRUE(
        AdoptionCandidates(english.standardCategories, german, english.standardCategoryOtherNames).empty());
    // With the other-language names passed, no German category is offered for adoption; without
    // them, all of them are.
    EXPECT_EQ(AdoptionCandidates(english.standardCategories, german).size(), german.size());
    Collection c;
    c.version = 250;
    c.categories = german;
    // A changed layout on the first category gives the standardisation something to reset. It
    // takes the English template's Zellen, while Name and Kurz stay German.
    c.categories[0].Zellen = {{1, 10, 0}};
    SaveCollection(Path("deutsch.fvd"), c);
    ASSERT_TRUE(english.OpenFile(Path("deutsch.fvd")));
    english.Standardise(false);
    EXPECT_EQ(english.collection.categories[0].Name, "Lokomotiven");
    EXPECT_EQ(english.collection.categories[0].Kurz, "Lok");
    EXPECT_EQ(english.collection.categories[0].Zellen, en[0].Zellen);
    EXPECT_EQ(english.collection.categories.size(), german.size());
}

// a.jpg exists in Loks beside Loks.fvd; missing.jpg names no existing file.
TEST_F(DocumentFlow, SaveAsCopiesPicturesOrKeepsThemFindable) {
    fs::path file = Saved("Loks.fvd", 1);
    ASSERT_TRUE(doc.OpenFile(file));
    fs::create_directories(Path("Loks"));
    std::ofstream(Path("Loks") / "a.jpg") << "jpeg";
    doc.collection.articles.First()->Bild1 = "a.jpg";
    doc.collection.articles.First()->Bild2 = "missing.jpg";
    doc.SetModified(true);

    // Same folder: nothing is copied and nothing asked.
    doc.options.pictureCopy = GraphikKopieren::Immer;
    // Saving to the same file keeps the same picture folder, so nothing is copied and no error
    // appears.
    dialogs.saves = {SaveChoice{file, SaveFormat::Current}};
    EXPECT_TRUE(doc.SaveAs());
    EXPECT_FALSE(prompter.Saw("could not be written"));

    // Another folder: the picture is copied; the missing one keeps its old place without a box
    // of its own, and one summary names it.
    prompter.shown.clear();
    // missing.jpg cannot be copied, so it keeps its full old path. It is reported only inside the
    // single summary box, together with the count of copied pictures.
    doc.SetModified(true);
    dialogs.saves = {SaveChoice{Path("Neu.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.SaveAs());
    EXPECT_TRUE(fs::exists(Path("Neu") / "a.jpg"));
    EXPECT_EQ(doc.collection.articles.First()->Bild1, "a.jpg");
    EXPECT_EQ(doc.collection.articles.First()->Bild2, (Path("Loks") / "missing.jpg").string());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.Saw("1 picture was copied to " + Path("Neu").string()));
    EXPECT_TRUE(prompter.Saw("1 picture could not be copied and keeps its old place:\n" +
                             (Path("Loks") / "missing.jpg").string()));

    // Not copying: relative names get the old picture folder.
    doc.options.pictureCopy = GraphikKopieren::Nie;
    // With copying off, the bare name a.jpg is rewritten to its full path in Neu, the folder of
    // the file it was saved from.
    doc.SetModified(true);
    dialogs.saves = {SaveChoice{Path("Dritte.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.SaveAs());
    EXPECT_EQ(doc.collection.articles.First()->Bild1, (Path("Neu") / "a.jpg").string());

    // A folder that differs only in letter case is another folder on this file system.
    doc.options.pictureCopy = GraphikKopieren::Immer;
    doc.SetModified(true);
    // The copy lands in "neu" and the field goes back to the bare name.
    dialogs.saves = {SaveChoice{Path("neu.fvd"), SaveFormat::Current}};
    EXPECT_TRUE(doc.SaveAs());
    EXPECT_EQ(doc.collection.articles.First()->Bild1, "a.jpg");
    EXPECT_TRUE(fs::exists(Path("neu") / "a.jpg"));
}

// Pictures that exist but cannot be written (here: a folder stands where the copy would go).
TEST_F(DocumentFlow, SaveAsPictureFailuresNameTheFileAndAbortOrIgnoreAll) {
    // Each case lists the prompter's answers, the failure boxes before the summary, how many of
    // the last article's two pictures get copied, and a phrase of the summary. Ignore then No asks
    // again at the second failure (4 boxes). Ignore then Yes skips the second question (2 boxes).
    // Abort stops at once, so nothing is copied.
    struct Case {
        const char* what;
        std::deque<Answer> answers;
        std::size_t boxes; // failure boxes and questions before the summary
        long long copied;  // of the two good pictures (the last article's)
        const char* summary;
    } cases[] = {
        {"ignore each",
         {Answer::Ignore, Answer::No, Answer::Ignore, Answer::No},
         4,
         2,
         "2 pictures could not be copied"},
        {"ignore all", {Answer::Ignore, Answer::Yes}, 2, 2, "2 pictures could not be copied"},
        {"abort", {Answer::Abort}, 1, 0, "The copying was aborted"},
    };
    // Each case starts from a fresh folder and a freshly saved two-article file, so copies left by
    // an earlier case cannot interfere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir here;
        fs::path file = here.path() / "Loks.fvd";
        Collection col;
        col.version = 250;
        col.categories.emplace_back();
        AddSampleArticles(col, 2, 5);
        SaveCollection(file, col);
        ASSERT_TRUE(doc.OpenFile(file));
        fs::create_directories(here.path() / "Loks");
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            std::ofstream(here.path() / "Loks" / n) << "jpeg";
        ArticleHandle first = doc.collection.articles.First();
        first->Bild1 = "a.jpg";
        first->Bild2 = "b.jpg";
        first->Naechster->Bild1 = "c.jpg";
        first->Naechster->Bild2 = "d.jpg";
        // Folders named a.jpg and b.jpg inside Neu block the first article's two copies; c.jpg and
        // d.jpg can still be copied.
        fs::create_directories(here.path() / "Neu" / "a.jpg");
        fs::create_directories(here.path() / "Neu" / "b.jpg");
        doc.options.pictureCopy = GraphikKopieren::Immer;
        prompter.shown.clear();
        prompter.answers = c.answers;
        dialogs.saves = {SaveChoice{here.path() / "Neu.fvd", SaveFormat::Current}};
        EXPECT_TRUE(doc.SaveAs());
        // shown holds the failure boxes followed by one summary; the first box names the blocked
        // picture by its full path.
        ASSERT_EQ(prompter.shown.size(), c.boxes + 1);
        EXPECT_NE(prompter.shown[0].find("Picture: " + (here.path() / "Loks" / "a.jpg").string()),
                  std::string::npos);
        EXPECT_NE(prompter.shown.back().find(std::to_string(c.copied) + " pictures were copied"),
                  std::string::npos);
        EXPECT_NE(prompter.shown.back().find(c.summary), std::string::npos);
        // Whatever was not copied still points at its old place.
        EXPECT_EQ(first->Bild1, (here.path() / "Loks" / "a.jpg").string());
        // d.jpg becomes a bare name only if copying went on. After Abort it keeps its full old
        // path and no copy exists.
        EXPECT_EQ(first->Naechster->Bild2,
                  c.copied ? std::string("d.jpg") : (here.path() / "Loks" / "d.jpg").string());
        EXPECT_EQ(fs::exists(here.path() / "Neu" / "d.jpg"), c.copied > 0);
    }
}

// OK with a password sets kPasswordProtection and marks the document modified; Delete sets
// kNoProtection again.
TEST_F(DocumentFlow, PasswordCommandAndDialogRules) {
    doc.ForTesting().categories.emplace_back();
    dialogs.passwords = {PasswordResult{PasswordAnswer::OK, "abc"}};
    doc.PasswordCommand();
    EXPECT_EQ(doc.collection.protectionMode, kPasswordProtection);
    EXPECT_TRUE(doc.Modified());
    dialogs.passwords = {PasswordResult{PasswordAnswer::Delete, ""}};
    doc.PasswordCommand();
    EXPECT_EQ(doc.collection.protectionMode, kNoProtection);

    // With the third argument true, OK needs both fields non-empty; with false, only the first.
    EXPECT_FALSE(PasswordOkEnabled("", "", true));
    EXPECT_FALSE(PasswordOkEnabled("a", "", true));
    EXPECT_TRUE(PasswordOkEnabled("a", "b", true));
    EXPECT_TRUE(PasswordOkEnabled("a", "", false)); // opening: no confirmation field
    // With confirmation, the comparison is case-sensitive ("Abc" vs "abc" fails). No message comes
    // when the two match, or when there is no confirmation.
    EXPECT_EQ(PasswordOkCheck("Abc", "abc", true), "The two passwords are not the same, please retry!");
    EXPECT_EQ(PasswordOkCheck("abc", "abc", true), std::nullopt);
    EXPECT_EQ(PasswordOkCheck("abc", "", false), std::nullopt);
}

// dialogs.folders records each file dialog's start folder. It is the default data folder while
// nothing is open, then the open file's folder for both Open and Save As.
TEST_F(DocumentFlow, OpenSaveAndExportDialogsStartInTheOpenCollectionsFolder) {
    dialogs.opens.push_back(std::nullopt);
    doc.Open(); // nothing open yet: the default data folder
    fs::create_directories(Path("Sammlung"));
    // Saved takes a sub-path; its folder is created first.
    const fs::path file = Saved("Sammlung/Loks.fvd");
    ASSERT_TRUE(doc.OpenFile(file));
    dialogs.opens.push_back(std::nullopt);
    doc.Open();
    dialogs.saves.push_back(std::nullopt); // Save As (the export asks the same folder of the document)
    doc.SaveAs();
    EXPECT_EQ(dialogs.folders, (std::vector<fs::path>{dir.path(), Path("Sammlung"), Path("Sammlung")}));
}
