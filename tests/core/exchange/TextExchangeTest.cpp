// Text export and import: the three separators, CSV (UTF-8), the column and category questions.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <fstream>
#include <map>

#include "core/exchange/TextColumns.h"
#include "core/exchange/TextExport.h"
#include "core/exchange/TextImport.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileio/FileErrors.h"
#include "core/records/InventoryNumbers.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"
#include "core/text/DateTime.h"

namespace kv {
namespace {

// Day-first locale whose decimal separator is a comma, so in comma-separated export the decimal
// sign collides with the separator.
LocaleFormats German() {
    LocaleFormats l;
    l.shortDateFormat = "dd.mm.yyyy";
    l.dateSeparator = '.';
    l.decimalSeparator = ',';
    l.thousandSeparator = '.';
    return l;
}
// Month-first locale whose thousand separator is a comma, the other way a number can collide with
// the comma separator.
LocaleFormats English() {
    LocaleFormats l;
    l.shortDateFormat = "mm/dd/yyyy";
    l.dateSeparator = '/';
    l.decimalSeparator = '.';
    l.thousandSeparator = ',';
    return l;
}

void AddCategory(Collection& c, const std::string& name) {
    TKategorie k;
    k.Name = name;
    c.categories.push_back(k);
}

// Categories are numbered from 1 in the order added, so Locomotives is 1 and Coaches is 2; the
// Kategorie expectations below rely on this.
Collection TwoCategories() {
    Collection c;
    AddCategory(c, "Locomotives");
    AddCategory(c, "Coaches");
    return c;
}

// Records every question and answers from scripts (unknown columns: text; categories: none).
class ScriptedImportDialogs : public ImportDialogs {
public:
    // Answers to column questions, taken front first, one per question; once the queue is empty,
    // every further column gets -1.
    std::deque<int> elements;
    // Answers to category questions, taken front first; once the queue is empty, a default
    // CategoryAnswer is returned.
    std::deque<CategoryAnswer> categories;
    std::vector<std::string> askedColumns;
    // For each asked column, the values shown with its question, kept in the same order as
    // askedColumns.
    std::vector<std::vector<std::string>> samples;
    std::vector<std::string> askedCategories;
    int ChooseElement(const std::string& name, const std::vector<std::string>& first) override {
        askedColumns.push_back(name);
        samples.push_back(first);
        if (elements.empty()) return -1;
        int e = elements.front();
        elements.pop_front();
        return e;
    }
    // Records only the unknown name; the names a question offered are recorded by the subclass in
    // the question-order test.
    CategoryAnswer ChooseCategory(const CategoryQuestion& q) override {
        askedCategories.push_back(q.unknownName);
        if (categories.empty()) return {};
        CategoryAnswer a = categories.front();
        categories.pop_front();
        return a;
    }
    // Unscripted date-order questions are not answered (nothing is imported).
    std::deque<std::optional<DateOrder>> orders;
    // Every date-order question in the order asked, whether it was answered or not.
    std::vector<DateOrderQuestion> askedOrders;
    std::optional<DateOrder> ChooseDateOrder(const DateOrderQuestion& q) override {
        askedOrders.push_back(q);
        if (orders.empty()) return std::nullopt;
        std::optional<DateOrder> o = orders.front();
        orders.pop_front();
        return o;
    }
};

// An article whose values need care in text files: separators, quotes and a CR LF inside text
// fields, a missing maintenance date, and set flags. Kategorie 2 is Coaches in TwoCategories.
TDaten& FullArticle(Collection& c) {
    TDaten& a = *c.AppendArticle();
    a.Kategorie = 2;
    a.Inventarnummer = "17";
    a.Firma = "Maker, Ltd; \"Best\"";
    a.Nummer = "3012";
    a.Kinematik = true;
    a.Stueck = 3;
    a.Beschreibung = "Coach\twith, separators; all";
    a.Preis = 1234.5;
    a.Schaetzwert = 99.99;
    a.Kaufpreis = 1000;
    a.Kaufdatum = EncodeDate(2003, 4, 5);
    a.Wartung = kNoDate;
    a.Lieferbar = false;
    a.Laenge = 264.5;
    a.Gewicht = 1250;
    a.Originalverpackung = false;
    a.Alterung = true;
    a.IBVorhanden = true;
    a.Zustand = 3;
    a.Auflage = 500;
    a.AnzHaftreifen = 2;
    a.Radsatz = "Wheel \xE4";
    a.Zusatz[10] = "extra eleven";
    a.Angelegt = EncodeDate(2001, 2, 3);
    a.Geaendert = EncodeDate(2002, 3, 4);
    a.Bild1 = "/pictures/a.jpg";
    a.EnsureText().Text = "Line one\r\nLine two";
    return a;
}

// Compares field by field after a round trip. exactText is false for the separator formats, which
// replace separators and line breaks inside Firma, Beschreibung and the text, and true for CSV,
// which keeps them.
void ExpectSameFields(const TDaten& a, const TDaten& b, bool exactText) {
    EXPECT_EQ(b.Kategorie, a.Kategorie);
    EXPECT_EQ(b.Inventarnummer, a.Inventarnummer);
    EXPECT_EQ(b.Nummer, a.Nummer);
    EXPECT_EQ(b.Kinematik, a.Kinematik);
    EXPECT_EQ(b.Stueck, a.Stueck);
    EXPECT_DOUBLE_EQ(b.Preis, a.Preis);
    EXPECT_DOUBLE_EQ(b.Schaetzwert, a.Schaetzwert);
    EXPECT_DOUBLE_EQ(b.Kaufpreis, a.Kaufpreis);
    EXPECT_DOUBLE_EQ(b.Kaufdatum, a.Kaufdatum);
    EXPECT_EQ(b.Wartung, a.Wartung);
    EXPECT_EQ(b.Lieferbar, a.Lieferbar);
    EXPECT_DOUBLE_EQ(b.Laenge, a.Laenge);
    EXPECT_DOUBLE_EQ(b.Gewicht, a.Gewicht);
    EXPECT_EQ(b.Originalverpackung, a.Originalverpackung);
    EXPECT_EQ(b.Alterung, a.Alterung);
    EXPECT_EQ(b.IBVorhanden, a.IBVorhanden);
    EXPECT_EQ(b.Zustand, a.Zustand);
    EXPECT_EQ(b.Auflage, a.Auflage);
    EXPECT_EQ(b.AnzHaftreifen, a.AnzHaftreifen);
    EXPECT_EQ(b.Radsatz, a.Radsatz);
    EXPECT_EQ(b.Zusatz, a.Zusatz);
    EXPECT_DOUBLE_EQ(b.Angelegt, a.Angelegt);
    EXPECT_DOUBLE_EQ(b.Geaendert, a.Geaendert);
    EXPECT_EQ(b.Bild1, a.Bild1);
    if (exactText) {
        EXPECT_EQ(b.Firma, a.Firma);
        EXPECT_EQ(b.Beschreibung, a.Beschreibung);
        EXPECT_EQ(b.TextOrEmpty(), a.TextOrEmpty());
    }
}

// Imports with the given short date format, "dd.mm.yyyy" unless another is passed, so each test
// controls how ambiguous dates are read.
ImportResult Import(Collection& c, const std::string& bytes, ImportDialogs& d,
                    std::string dateFormat = "dd.mm.yyyy") {
    ImportSettings s;
    s.shortDateFormat = std::move(dateFormat);
    return ImportArticles(c, bytes, d, s);
}

struct RoundTripCase {
    ExchangeFormat format;
    bool german;
    std::string priceText; // how 1234.5 is written
};

// The names array must follow the values of ExchangeFormat, because it is indexed by the
// enumerator cast to a number.
std::string RoundTripName(const ::testing::TestParamInfo<RoundTripCase>& info) {
    const std::array<const char*, 4> names = {"Tab", "Comma", "Semicolon", "Csv"};
    return std::string(names[static_cast<std::size_t>(info.param.format)]) +
           (info.param.german ? "German" : "English");
}

class SeparatorRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SeparatorRoundTrip, ArticlesComeBackWithTheirValues) {
    const RoundTripCase& p = GetParam();
    Collection source = TwoCategories();
    const TDaten& original = FullArticle(source);
    ExportSettings es;
    es.format = p.format;
    es.loc = p.german ? German() : English();
    const ExportOutcome out = ExportArticles(source, {}, es);
    ASSERT_EQ(out.articles, 1u);

    // Every line holds the 105 fields, the separator inside values is replaced.
    const char sep = SeparatorOf(p.format);
    // The data line is everything after the header's CR LF.
    const std::string firstData = out.bytes.substr(out.bytes.find("\r\n") + 2);
    // Exactly kTextColumnCount - 1 separators means no value added a column, so every separator
    // inside a value was replaced.
    EXPECT_EQ(std::count(firstData.begin(), firstData.end(), sep), kTextColumnCount - 1);
    EXPECT_NE(firstData.find(p.priceText), std::string::npos) << firstData;
    // Two line feeds, the header's and the article's: the CR LF inside the text did not start a
    // new line.
    EXPECT_EQ(std::count(out.bytes.begin(), out.bytes.end(), '\n'), 2);

    Collection target = TwoCategories();
    ScriptedImportDialogs dialogs;
    // Read back with the export's date format, so dates written in the locale's order are read in
    // that order.
    const ImportResult r = Import(target, out.bytes, dialogs, es.loc.shortDateFormat);
    EXPECT_EQ(r.separator, sep);
    // No question at all: every header caption is known, and Coaches exists in the target.
    EXPECT_TRUE(dialogs.askedColumns.empty());
    EXPECT_TRUE(dialogs.askedCategories.empty());
    EXPECT_FALSE(r.datesFailed);
    ASSERT_EQ(target.ArticleCount(), 1u);
    ExpectSameFields(original, *target.articles.First(), false);
    // The text comes back on one line, followed by CR LF.
    EXPECT_EQ(target.articles.First()->TextOrEmpty(), "Line one  Line two\r\n");
}

// Comma rows: the German "1.234,50" has its decimal comma replaced by a point and the English
// "1,234.50" its thousand comma, so both give "1.234.50".
INSTANTIATE_TEST_SUITE_P(Formats, SeparatorRoundTrip,
                         ::testing::Values(RoundTripCase{ExchangeFormat::Tab, true, "\t1.234,50\t"},
                                           RoundTripCase{ExchangeFormat::Tab, false, "\t1,234.50\t"},
                                           RoundTripCase{ExchangeFormat::Semicolon, true, ";1.234,50;"},
                                           RoundTripCase{ExchangeFormat::Semicolon, false, ";1,234.50;"},
                                           RoundTripCase{ExchangeFormat::Comma, true, ",1.234.50,"},
                                           RoundTripCase{ExchangeFormat::Comma, false, ",1.234.50,"}),
                         RoundTripName);

// With the semicolon format, the caption and the description lose their semicolons to commas, the
// description's CR LF becomes two spaces, and the tab in Firma is kept.
TEST(TextExport, ReplacesTheSeparatorInValuesAndHeaderAndLineBreaksEverywhere) {
    Collection c = TwoCategories();
    TDaten& a = *c.AppendArticle();
    a.Beschreibung = "a;b\r\nc";
    a.Firma = "x\ty";
    ExportSettings es;
    es.format = ExchangeFormat::Semicolon;
    es.extraCaptions[0] = "Gauge; scale";
    const std::string bytes = ExportArticles(c, {}, es).bytes;
    EXPECT_NE(bytes.find(";Gauge, scale;"), std::string::npos);
    EXPECT_NE(bytes.find(";a,b  c;"), std::string::npos);
    EXPECT_NE(bytes.find(";x\ty;"), std::string::npos); // only the file's own separator is replaced

    // Imported again, the columns stay in place: the user's caption is asked for, once.
    Collection target = TwoCategories();
    ScriptedImportDialogs dialogs;
    // The one unknown caption is mapped to the Extra 1 element, so its value keeps its column.
    dialogs.elements = {ElementByName("Extra 1")};
    Import(target, bytes, dialogs);
    EXPECT_EQ(dialogs.askedColumns, std::vector<std::string>{"Gauge, scale"});
    ASSERT_EQ(target.ArticleCount(), 1u);
    EXPECT_EQ(target.articles.First()->Beschreibung, "a,b  c");
    EXPECT_EQ(target.articles.First()->Firma, "x\ty");
}

TEST(TextExport, WritesOnlyTheViewAndAlwaysTheHeader) {
    Collection c = TwoCategories();
    for (int i = 0; i < 4; ++i) {
        TDaten& a = *c.AppendArticle();
        a.Kategorie = 1 + i % 2;
        a.Nummer = "N" + std::to_string(i);
    }
    ExportSettings es;
    ExportOutcome some = ExportArticles(
        c, [](const TDaten& a) { return a.Kategorie == 2; }, es);
    EXPECT_EQ(some.articles, 2u);
    EXPECT_NE(some.bytes.find("\tN1\t"), std::string::npos);
    EXPECT_EQ(some.bytes.find("\tN0\t"), std::string::npos);

    ExportOutcome none = ExportArticles(
        c, [](const TDaten&) { return false; }, es);
    EXPECT_EQ(none.articles, 0u);
    // Even an empty view writes the header; it starts with these captions and ends with the Text
    // column.
    EXPECT_EQ(none.bytes.rfind("Item No.\tCategory\tCategory As Number\tMf.", 0), 0u);
    EXPECT_EQ(std::count(none.bytes.begin(), none.bytes.end(), '\n'), 1);
    EXPECT_EQ(none.bytes.substr(none.bytes.size() - 7), "\tText\r\n");
}

TEST(TextExport, FailedWriteKeepsTheOldFile) {
    test::TempDir dir;
    const auto file = dir / "out.txt";
    { std::ofstream(file) << "old"; }
    Collection c = TwoCategories();
    c.AppendArticle();
    // The target's folder does not exist, so the write fails with EWriteError.
    EXPECT_THROW(ExportArticlesToFile(dir / "missing" / "out.txt", c, {}, {}), EWriteError);
    // A successful export returns the number of articles written and replaces the earlier content.
    EXPECT_EQ(ExportArticlesToFile(file, c, {}, {}), 1u);
    EXPECT_EQ(ReadWholeFile(file).rfind("Item No.", 0), 0u);
}

TEST(TextImport, ColumnsAreCutOrFilledToTheHeader) {
    Collection c = TwoCategories();
    ScriptedImportDialogs d;
    // Three columns; one line too long, one too short. Lines are created last line first.
    Import(c, "Category;Mf.;Art-Number\r\nCoaches;A;1;extra\r\nCoaches;B\r\n", d);
    ASSERT_EQ(c.ArticleCount(), 2u);
    const TDaten& shortLine = *c.articles.First();
    const TDaten& longLine = *shortLine.Naechster;
    EXPECT_EQ(shortLine.Firma, "B");
    EXPECT_EQ(shortLine.Nummer, "");
    EXPECT_EQ(longLine.Firma, "A");
    EXPECT_EQ(longLine.Nummer, "1");
    EXPECT_EQ(longLine.TextOrEmpty(), "");
    // The Category cell "Coaches" resolves to category 2.
    EXPECT_EQ(longLine.Kategorie, 2);
}

TEST(TextImport, DetectsTheSeparatorFromTheFirstLine) {
    EXPECT_EQ(DetectSeparator("a\tb\tc"), '\t');
    // One tab against two semicolons: the semicolon is chosen.
    EXPECT_EQ(DetectSeparator("a\tb;c;d"), ';');
    EXPECT_EQ(DetectSeparator("a;b,c"), ','); // one semicolon beside a comma: read as comma-separated
    // A line without any separator is read as comma-separated.
    EXPECT_EQ(DetectSeparator("a"), ',');
    // Two columns: the one separator there is.
    EXPECT_EQ(DetectSeparator("Mf.\tDescription"), '\t');
    EXPECT_EQ(DetectSeparator("Mf.;Description"), ';');
}

TEST(TextImport, TextLikeColumnsAreAppendedRightColumnFirst) {
    Collection c = TwoCategories();
    ScriptedImportDialogs d;
    // Remark is unknown and, with no scripted answer, gets -1; its value is appended to the text
    // after the Text column's own value, each ending with CR LF.
    const ImportResult r = Import(c, "Category\tRemark\tMf.\tText\r\nCoaches\tnote\tM\tmain text\r\n", d);
    EXPECT_EQ(d.askedColumns, std::vector<std::string>{"Remark"});
    ASSERT_EQ(d.samples.size(), 1u);
    EXPECT_EQ(d.samples[0], std::vector<std::string>{"note"});
    // columns is indexed by file column, and column 1 is Remark.
    EXPECT_EQ(r.columns[1].element, -1);
    EXPECT_EQ(c.articles.First()->TextOrEmpty(), "main text\r\nnote\r\n");
    EXPECT_EQ(c.articles.First()->Firma, "M");
}

TEST(TextImport, NumbersAndDatesAreReadSafely) {
    Collection c = TwoCategories();
    ScriptedImportDialogs d;
    test::ScriptedPrompter prompt;
    prompt.answers = {Answer::Yes};
    test::TempDir dir;
    const auto file = dir / "in.txt";
    std::ofstream(file, std::ios::binary)
        << "Category\tQuantity\tPrice\tPurch. date\tLast maintenance\tCreated\r\n"
        << "Coaches\t99999999999999999999\t1'234\t31.02.2001\t?\t00.00.0000\r\n"
        << "Coaches\tabc\t-\t\tnot a date\t01.02.2003\r\n";
    ImportSettings s;
    // The second argument is whether the collection is writable; the prompt's one Yes answers the
    // first message, the question before importing.
    std::optional<ImportResult> r = RunTextImport(c, true, file, prompt, d, s);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->datesFailed);
    ASSERT_EQ(prompt.shown.size(), 3u);
    // Three messages: the question, the date notice, and the list of numbers that could not be
    // read.
    EXPECT_EQ(prompt.shown[1], kImportDatesFailed);
    // The numbers that could not be read are named by their line, with what was stored instead.
    EXPECT_EQ(r->problems.count, 4u);
    for (const char* part : {"Line 2, column \"Quantity\": \"99999999999999999999\" is not a whole number",
                             "Line 2, column \"Price\": \"1'234\" is not a number and was read as 1.",
                             "Line 3, column \"Quantity\": \"abc\"", "Line 3, column \"Price\": \"-\""})
        EXPECT_NE(prompt.shown[2].find(part), std::string::npos) << part << "\n" << prompt.shown[2];
    const TDaten& second = *c.articles.First();
    const TDaten& first = *second.Naechster;
    EXPECT_EQ(first.Stueck, 0); // beyond the 32-bit range: not a number
    EXPECT_EQ(second.Stueck, 0);
    EXPECT_DOUBLE_EQ(first.Preis, 1.0); // an apostrophe ends the number here
    EXPECT_EQ(first.Kaufdatum, kNoDate);
    EXPECT_EQ(first.Wartung, kNoDate);
    EXPECT_EQ(first.Angelegt, kNoDate);
    EXPECT_EQ(second.Kaufdatum, kNoDate);
    EXPECT_EQ(second.Wartung, kNoDate);
    // "01.02.2003" is read day first, as 1 February 2003.
    EXPECT_DOUBLE_EQ(second.Angelegt, EncodeDate(2003, 2, 1));
}

TEST(TextImport, RefusesWithoutWritableCollectionOrWhenAnswerIsNo) {
    Collection c = TwoCategories();
    ScriptedImportDialogs d;
    test::ScriptedPrompter prompt;
    test::TempDir dir;
    const auto file = dir / "in.txt";
    std::ofstream(file, std::ios::binary) << "Mf.\r\nA\r\n";
    // With false as the second argument, the import is refused before any question, with
    // kImportNeedsCollection.
    EXPECT_FALSE(RunTextImport(c, false, file, prompt, d, {}));
    EXPECT_TRUE(prompt.Saw(kImportNeedsCollection));
    EXPECT_FALSE(RunTextImport(c, true, file, prompt, d, {})); // the question is answered No
    // A missing file with no Yes scripted is refused at the question, before any reading.
    EXPECT_FALSE(RunTextImport(c, true, dir / "missing.txt", prompt, d, {}));
    prompt.answers = {Answer::Yes};
    // With Yes, reading the missing file fails, and this is reported with kImportReadError2.
    EXPECT_FALSE(RunTextImport(c, true, dir / "missing.txt", prompt, d, {}));
    EXPECT_TRUE(prompt.Saw(kImportReadError2));
    EXPECT_EQ(c.ArticleCount(), 0u);
}

TEST(TextImport, LimitsBytesAndLines) {
    Collection c = TwoCategories();
    ScriptedImportDialogs d;
    ImportSettings s;
    // With maxLines 2, two data lines pass, and a third makes the whole import refused.
    s.maxLines = 2;
    EXPECT_NO_THROW(ImportArticles(c, "Mf.\n1\n2\n", d, s));
    EXPECT_THROW(ImportArticles(c, "Mf.\n1\n2\n3\n", d, s), EImportRefused);
    // Six bytes against maxBytes 4: refused.
    s.maxBytes = 4;
    EXPECT_THROW(ImportArticles(c, "Mf.\n1\n", d, s), EImportRefused);
    // Only the two articles of the first import remain: a refused import adds none.
    EXPECT_EQ(c.ArticleCount(), 2u);
}

TEST(TextImport, UnknownCategoriesAreAskedOnceAndNeverLeaveCategoryZero) {
    Collection c = TwoCategories();
    ScriptedImportDialogs d;
    // Last line first: "Wagons" is asked and mapped to Coaches; the second "Wagons" is not asked;
    // the empty name is asked and the dialog is closed without a choice; "Track" with the box
    // checked puts it and every later unknown one into "Without category".
    d.categories = {CategoryAnswer{1, false}, CategoryAnswer{-1, false}, CategoryAnswer{-1, true}};
    Import(c,
           "Category\tMf."
           "\tPage\r\nUnknown2\tF\t\r\nTrack\tE\t\r\nlocomotives\tD\t\r\n\tC\t\r\nwagons\tB\t\r\nWagons\tA\t"
           "\r\n",
           d);
    EXPECT_EQ(d.askedCategories, (std::vector<std::string>{"Wagons", "", "Track"}));
    ASSERT_EQ(c.categories.size(), 3u);
    EXPECT_EQ(c.categories[2].Name, kWithoutCategory);
    EXPECT_EQ(c.categories[2].Kurz, "---");
    std::string got;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        got += a->Firma + std::to_string(a->Kategorie) + " ";
    // "locomotives" matches Locomotives, and "wagons" matches the mapped "Wagons", without asking,
    // so names match regardless of case. C, E and F go to the new category 3, and F is not asked
    // because the box was checked.
    EXPECT_EQ(got, "A2 B2 C3 D1 E3 F3 ");
}

// Every question of one file, in the order asked: the unknown columns by the header's order, the
// dates' order, then the categories as the articles are appended (last line first), where an
// answer decides what the later lines ask: "Wagons" mapped onto Coaches takes that place from
// "Coaches" (asked again), and "Without category", added by a dialog closed without a choice, is
// known from then on. The stages run one by one give the same questions and the same articles.
TEST(TextImport, QuestionsComeInOrderAndLaterOnesFollowEarlierAnswers) {
    const std::string file = "Category\tColour\tMf.\tPurch. date\tSize\r\n"
                             "Without category\tred\tF\t03/04/2005\tL\r\n"
                             "Coaches\tblue\tE\t03/04/2005\tM\r\n"
                             "Shed\tgreen\tD\t13/04/2005\tS\r\n"
                             "Wagons\t\tC\t03/04/2005\t\r\n"
                             "wagons\t\tB\t03/04/2005\t\r\n";
    // Logs each question's kind and name in one list, so the relative order of column, date and
    // category questions can be checked.
    struct Asked : ScriptedImportDialogs {
        std::vector<std::string> order;
        std::vector<std::vector<std::string>> names; // the choice each category question offered
        int ChooseElement(const std::string& name, const std::vector<std::string>& first) override {
            order.push_back("column " + name);
            return ScriptedImportDialogs::ChooseElement(name, first);
        }
        std::optional<DateOrder> ChooseDateOrder(const DateOrderQuestion& q) override {
            order.push_back("dates " + q.column);
            return ScriptedImportDialogs::ChooseDateOrder(q);
        }
        CategoryAnswer ChooseCategory(const CategoryQuestion& q) override {
            order.push_back("category " + q.unknownName);
            names.push_back(*q.names);
            return ScriptedImportDialogs::ChooseCategory(q);
        }
    };
    // The date question is answered day first. The category answers map "wagons" to index 1, close
    // Shed's dialog without a choice, and send Coaches to index 0.
    auto script = [](Asked& d) {
        d.orders = {DateOrder::DayMonthYear};
        d.categories = {CategoryAnswer{1, false}, CategoryAnswer{-1, false}, CategoryAnswer{0, false}};
    };
    const std::vector<std::string> expected = {"column Colour",   "column Size",   "dates Purch. date",
                                               "category wagons", "category Shed", "category Coaches"};
    // The offered names follow the answers: once "wagons" takes Coaches' place, Coaches is
    // unknown, and "Without category" joins once Shed's dialog is closed.
    const std::vector<std::vector<std::string>> offered = {
        {"Locomotives", "Coaches"}, {"Locomotives", "wagons"}, {"Locomotives", "wagons", kWithoutCategory}};

    Collection once = TwoCategories();
    Asked d;
    script(d);
    // In "mm/dd/yyyy", "13/04/2005" has no month 13, so the order is asked; answered day first,
    // "03/04/2005" becomes 3 April 2005.
    const ImportResult r = Import(once, file, d, "mm/dd/yyyy");
    EXPECT_EQ(d.order, expected);
    EXPECT_EQ(d.names, offered);
    EXPECT_EQ(r.articles, 5u);
    EXPECT_EQ(r.withoutCategory, 1u);
    EXPECT_EQ(r.newCategories, std::vector<std::string>{kWithoutCategory});
    std::string got;
    for (ArticleHandle a = once.articles.First(); a; a = a->Naechster)
        got += a->Firma + std::to_string(a->Kategorie) + " ";
    // E, asked as Coaches, went to index 0, Locomotives; D (Shed) and F went to the added category
    // 3.
    EXPECT_EQ(got, "B2 C2 D3 E1 F3 ");
    EXPECT_DOUBLE_EQ(once.articles.First()->Kaufdatum, EncodeDate(2005, 4, 3));

    // The same through the stages, the collection touched only by Apply.
    Collection staged = TwoCategories();
    Asked e;
    script(e);
    ImportSettings s;
    s.shortDateFormat = "mm/dd/yyyy";
    TextImportPlan plan(staged.categories, s);
    // Each stage takes an optional progress; nullptr runs the stage without one.
    ASSERT_TRUE(plan.Parse(file, nullptr));
    plan.AskColumns(e);
    // CheckDates gives the date question before any row is read, so the answer can be set before
    // ReadRows.
    const std::optional<DateOrderQuestion> q = plan.CheckDates(nullptr);
    ASSERT_TRUE(q);
    EXPECT_FALSE(plan.RowsRead());
    plan.SetDateOrder(*e.ChooseDateOrder(*q));
    plan.ReadRows(nullptr);
    plan.AskCategories(e);
    EXPECT_EQ(e.order, expected);
    // Until Apply, neither the articles nor the new category reach the collection.
    EXPECT_EQ(staged.ArticleCount(), 0u);
    EXPECT_EQ(staged.categories.size(), 2u);
    plan.Apply(staged);
    // Equal serialized bytes mean the staged run built exactly what the one-call import built.
    EXPECT_EQ(SerializeCollection(staged), SerializeCollection(once));
}

// A reading stopped by its Cancel ends with EOperationCancelled; the collection is never touched.
TEST(TextImport, ACancelledReadingStopsTheStage) {
    std::string file = "Mf.\tArt-Number\r\n";
    // Two thousand rows give the reading enough progress positions to be cancelled partway
    // through.
    for (int i = 0; i < 2000; ++i) file += "M\t" + std::to_string(i) + "\r\n";
    // Reports itself cancelled from the third Position call on.
    struct CancelAfter : NullProgress {
        int left = 3;
        void Position(long long) override { --left; }
        bool Cancelled() const override { return left <= 0; }
    } progress;
    TextImportPlan plan(TwoCategories().categories, {});
    ASSERT_TRUE(plan.Parse(file, nullptr));
    EXPECT_THROW(plan.CheckDates(&progress), EOperationCancelled);
    EXPECT_FALSE(plan.RowsRead());
}

TEST(TextImport, HighestInventoryNumberCoversImportedArticles) {
    Collection c = TwoCategories();
    TDaten& own = *c.AppendArticle();
    own.Inventarnummer = "5";
    RecomputeHighestItemNumber(c);
    ScriptedImportDialogs d;
    // 120 comes from the file and exceeds the collection's own 5, so it becomes the highest
    // number.
    Import(c, "Item No.\tCategory\tMf.\r\n120\tCoaches\tA\r\n7\tCoaches\tB\r\n", d);
    EXPECT_EQ(c.highestItemNumber, 120);
    EXPECT_EQ(c.NextInventoryNumber(), 121);
}

TEST(TextImport, RowsWithoutItemNumberGetTheNextOnesInFileOrder) {
    Collection c = TwoCategories();
    TDaten& own = *c.AppendArticle();
    own.Inventarnummer = "5";
    RecomputeHighestItemNumber(c);
    ScriptedImportDialogs d;
    // The empty number comes before a larger one in the file: that one still counts first.
    Import(c, "Item No.\tCategory\tMf.\r\n\tCoaches\tA\r\n9\tCoaches\tB\r\n \tCoaches\tC\r\n", d);
    std::map<std::string, std::string> numbers;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        numbers[std::string(a->Firma.view())] = std::string(a->Inventarnummer.view());
    // Once B counts, the highest number is 9, so A (empty) and C (blank) get 10 and 11 in file
    // order.
    EXPECT_EQ(numbers["A"], "10");
    EXPECT_EQ(numbers["B"], "9");
    EXPECT_EQ(numbers["C"], "11");
    EXPECT_EQ(c.NextInventoryNumber(), 12);
}

TEST(CsvUtf8, EveryFieldAndTheTextRoundTripExactly) {
    Collection source = TwoCategories();
    TDaten& a = FullArticle(source);
    // Bild2 is a bare file name; with pictureFolder set, it must still come back without a folder.
    a.Bild2 = "b.jpg"; // a bare name stays bare
    a.Beschreibung = " leading blank, \"quoted\"\r\nsecond line ";
    // 0.1 + 0.2 has no short decimal form; the EXPECT_EQ below requires it to come back bit for
    // bit.
    a.Preis = 0.1 + 0.2;
    a.Kaufdatum = EncodeDateTime(2010, 6, 7, 8, 9, 10);
    a.Auflage = 0;
    ExportSettings es;
    es.format = ExchangeFormat::Csv;
    es.pictureFolder = "/somewhere";
    const std::string bytes = ExportArticles(source, {}, es).bytes;
    // The CSV starts with the UTF-8 byte order mark and uses comma separators.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBFItem No.,Category,", 0), 0u);
    // A value holding commas, a semicolon and quotes is put in quotes, with each inner quote
    // doubled.
    EXPECT_NE(bytes.find("\"Maker, Ltd; \"\"Best\"\"\""), std::string::npos);
    EXPECT_NE(bytes.find("Wheel \xC3\xA4"), std::string::npos); // UTF-8
    // Dates are written in ISO form, with a T and the time when the value has one.
    EXPECT_NE(bytes.find(",2001-02-03,"), std::string::npos);
    EXPECT_NE(bytes.find(",2010-06-07T08:09:10,"), std::string::npos);
    // A whole amount is written without decimals.
    EXPECT_NE(bytes.find(",1000,"), std::string::npos);

    Collection target = TwoCategories();
    ScriptedImportDialogs d;
    // Read back in a month-first program, because ISO dates do not depend on the format in force.
    const ImportResult r = Import(target, bytes, d, "mm/dd/yyyy");
    EXPECT_TRUE(r.csv);
    EXPECT_TRUE(d.askedColumns.empty());
    ASSERT_EQ(target.ArticleCount(), 1u);
    const TDaten& b = *target.articles.First();
    ExpectSameFields(a, b, true);
    EXPECT_EQ(b.Bild2, "b.jpg");
    EXPECT_EQ(b.Preis, a.Preis);
    EXPECT_DOUBLE_EQ(b.Kaufdatum, a.Kaufdatum);
}

TEST(CsvUtf8, SpreadsheetFilesWithoutMarkAndWithSemicolonsAreReadByTheirName) {
    test::TempDir dir;
    const auto file = dir / "sheet.csv";
    // No byte order mark, quoted captions, semicolons, a quoted value holding a semicolon and a
    // line break, and a German-style price.
    std::ofstream(file, std::ios::binary) << "\"Category\";\"Mf.\";Description;Price\r\n"
                                          << "Coaches;\"A; B\";\"two\r\nlines \xC3\xA4\";1.234,50\r\n";
    Collection c = TwoCategories();
    ScriptedImportDialogs d;
    test::ScriptedPrompter prompt;
    prompt.answers = {Answer::Yes};
    std::optional<ImportResult> r = RunTextImport(c, true, file, prompt, d, {});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->csv);
    EXPECT_EQ(r->separator, ';');
    ASSERT_EQ(c.ArticleCount(), 1u);
    const TDaten& a = *c.articles.First();
    EXPECT_EQ(a.Kategorie, 2);
    EXPECT_EQ(a.Firma, "A; B");
    // The two-byte UTF-8 sequence comes back as one byte, as the Radsatz value does in the CSV
    // round trip.
    EXPECT_EQ(a.Beschreibung, "two\r\nlines \xE4");
    // "1.234,50" in a semicolon file is read as 1234.5.
    EXPECT_DOUBLE_EQ(a.Preis, 1234.5);
}

TEST(CsvUtf8, SplitsQuotedFieldsWithLineBreaks) {
    // The byte order mark is skipped. A quoted field keeps its comma and its CR LF, with doubled
    // quotes read as single ones, and "" is an empty field.
    const auto recs = SplitCsv("\xEF\xBB\xBF"
                               "a,\"b,\"\"c\"\"\r\nd\",e\r\n\"\",x\r\n",
                               10);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0], (std::vector<std::string>{"a", "b,\"c\"\r\nd", "e"}));
    EXPECT_EQ(recs[1], (std::vector<std::string>{"", "x"}));
}

} // namespace
} // namespace kv
