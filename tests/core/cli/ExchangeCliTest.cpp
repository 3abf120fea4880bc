// kvrolvenda-cli export and import: fixed conventions, the summary, and a round trip.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include <cmath>
#include <map>

#include "core/exchange/TextExport.h"
#include "core/exchange/TextImport.h"
#include "core/fileformat/CollectionFile.h"
#include "core/settings/DateFormatSetup.h"
#include "core/support/CliRun.h"
#include "core/support/TempDir.h"
#include "core/text/DateTime.h"

using namespace kv;
namespace fs = std::filesystem;
using test::CliRun;
using test::RunCli;

TEST(CliExchange, ExportsWithItsConventionsAndImportsBack) {
    test::TempDir dir;
    const std::string file = (dir.path() / "g.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 30 --seed 3", dir.path()).code, 0);
    // Gives the first article a fixed price and purchase date so the export has known values to
    // search for.
    Collection c;
    LoadCollection(file, c);
    c.articles.First()->Preis = 1234.5;
    c.articles.First()->Kaufdatum = 37000; // 19 April 2001
    SaveCollection(file, c);

    const std::string txt = (dir.path() / "g.txt").string();
    // With semicolon as the field separator, the amount keeps the comma thousands mark and the
    // point decimal, as ";1,234.50;" shows below.
    CliRun e = RunCli("export " + file + " " + txt + " --separator semicolon", dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_NE(e.err.find("Exported 30 articles."), std::string::npos);
    const std::string bytes = ReadWholeFile(txt);
    // rfind at position 0 succeeds only when the file starts with these header columns.
    EXPECT_EQ(bytes.rfind("Item No.;Category;Category As Number;", 0), 0u);
    EXPECT_NE(bytes.find(";1,234.50;"), std::string::npos);
    EXPECT_NE(bytes.find(";2001-04-19;"),
              std::string::npos); // ISO dates: nobody reads them the wrong way round

    // An unknown column goes to the text, an unknown category to "Without category".
    std::ofstream(dir.path() / "more.txt", std::ios::binary)
        << "Category\tMf.\tRemark\tPrice\r\nNo such\tAcme\tnice\t2,000.25\r\n";
    const std::string out = (dir.path() / "out.fvd").string();
    // With --out, file keeps its 30 articles and out holds them plus the one imported line, 31 in
    // all.
    CliRun i =
        RunCli("import " + file + " " + (dir.path() / "more.txt").string() + " --out " + out, dir.path());
    ASSERT_EQ(i.code, 0) << i.err;
    EXPECT_NE(i.err.find("Imported 1 articles (tab)."), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("Column \"Remark\" went to the text."), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("1 articles went to \"Without category\"."), std::string::npos) << i.err;
    Collection r;
    LoadCollection(out, r);
    ASSERT_EQ(r.ArticleCount(), 31u);
    bool found = false;
    for (ArticleHandle a = r.articles.First(); a; a = a->Naechster)
        if (a->Firma == "Acme") {
            found = true;
            EXPECT_EQ(a->Preis, 2000.25);
            // The unknown column's value lands in the article text, followed by CRLF.
            EXPECT_EQ(a->TextOrEmpty(), "nice\r\n");
            EXPECT_EQ(r.CategoryOf(*a).Name, "Without category");
        }
    EXPECT_TRUE(found);

    // The exported file imports again: all 30 articles, every category known.
    CliRun back = RunCli("import " + out + " " + txt, dir.path());
    ASSERT_EQ(back.code, 0) << back.err;
    // No "went to" line means no column went to the text and no article lost its category.
    EXPECT_EQ(back.err.find("went to"), std::string::npos) << back.err;
    Collection twice;
    LoadCollection(out, twice);
    EXPECT_EQ(twice.ArticleCount(), 61u);

    // "pipe" is not an accepted separator, and wrong usage exits with 2.
    EXPECT_EQ(RunCli("export " + file + " " + txt + " --separator pipe", dir.path()).code, 2);
}

TEST(CliExchange, DateFormatDecimalAndThousandsOptions) {
    test::TempDir dir;
    const std::string file = (dir.path() / "g.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 3 --seed 5", dir.path()).code, 0);
    Collection c;
    LoadCollection(file, c);
    c.articles.First()->Preis = 1234.5;
    // Exported under dd.mm.yyyy, this date is written as 08.05.2016.
    c.articles.First()->Kaufdatum = EncodeDate(2016, 5, 8);
    SaveCollection(file, c);

    const std::string txt = (dir.path() / "g.txt").string();
    CliRun e = RunCli("export " + file + " " + txt + " --date-format dd.mm.yyyy --decimal , --thousands .",
                      dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    const std::string bytes = ReadWholeFile(txt);
    // No --separator was given, so fields are tab-separated; the amount uses a point for thousands
    // and a comma for decimals.
    EXPECT_NE(bytes.find("\t1.234,50\t"), std::string::npos);
    EXPECT_NE(bytes.find("\t08.05.2016\t"), std::string::npos);

    // Read back with the same options (capitals mean the same): the same amount and date.
    const std::string out = (dir.path() / "out.fvd").string();
    // out holds the 3 generated articles plus 3 imported copies. Exactly two, the changed first
    // article and its copy, must carry both the price and the date.
    CliRun i = RunCli("import " + file + " " + txt + " --out " + out +
                          " --date-format DD.MM.YYYY --decimal , --thousands .",
                      dir.path());
    ASSERT_EQ(i.code, 0) << i.err;
    Collection r;
    LoadCollection(out, r);
    std::size_t both = 0;
    for (ArticleHandle a = r.articles.First(); a; a = a->Naechster)
        if (a->Preis == 1234.5 && a->Kaufdatum == EncodeDate(2016, 5, 8)) ++both;
    EXPECT_EQ(both, 2u);

    // Wrong usage: a pattern with names or without a year, equal separators, the field separator,
    // csv with its own fixed conventions.
    for (const char* bad :
         {"--date-format \"dd mmm yyyy\"", "--date-format dd.mm", "--decimal , --thousands ,", "--decimal x",
          "--separator comma --decimal ,", "--separator csv --date-format dd.mm.yyyy"}) {
        CliRun u = RunCli("export " + file + " " + txt + " " + bad, dir.path());
        EXPECT_EQ(u.code, 2) << bad;
        EXPECT_NE(u.err.find("--"), std::string::npos) << u.err;
    }
    // The import checks its date pattern as well: "yyyy" alone is refused as wrong usage.
    EXPECT_EQ(RunCli("import " + file + " " + txt + " --date-format yyyy", dir.path()).code, 2);
}

// The defaults give way to the field separator and to the options given; only an option given
// that collides is refused.
TEST(CliExchange, DefaultSeparatorsNeverCollideWithTheFieldSeparator) {
    test::TempDir dir;
    const std::string file = (dir.path() / "g.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 3 --seed 5", dir.path()).code, 0);
    Collection c;
    LoadCollection(file, c);
    // Only the price is set; each export is searched for this amount between two field separators.
    c.articles.First()->Preis = 1234.5;
    SaveCollection(file, c);
    const std::string txt = (dir.path() / "g.txt").string();

    struct Case {
        const char* options;
        int code;
        const char* amount; // as written between two field separators
    };
    // With comma as field separator, the default thousands mark is dropped: ",1234.50,". With the
    // default tab, --decimal , turns the thousands mark into a point, and --thousands . turns the
    // decimal mark into a comma, both giving "\t1.234,50\t". The refused cases are those where a
    // given mark equals the field separator or the other mark, or leaves only the point for the
    // decimal.
    const Case cases[] = {
        {"--separator comma", 0, ",1234.50,"},
        {"--separator comma --thousands none", 0, ",1234.50,"},
        {"--separator comma --decimal ';'", 0, ",1234;50,"},
        {"--separator comma --thousands ' '", 0, ",1 234.50,"},
        {"--decimal ,", 0, "\t1.234,50\t"},
        {"--thousands .", 0, "\t1.234,50\t"},
        {"--separator semicolon --decimal ,", 0, ";1.234,50;"},
        {"--separator comma --decimal ,", 2, ""},
        {"--separator comma --thousands ,", 2, ""},
        {"--separator comma --thousands .", 2, ""}, // no decimal mark left but the point
        {"--separator semicolon --thousands ';'", 2, ""},
    };
    for (const Case& k : cases) {
        // Removing the old export makes a successful case find only the amount written by this
        // run.
        std::filesystem::remove(txt);
        const CliRun e = RunCli("export " + file + " " + txt + " " + k.options, dir.path());
        ASSERT_EQ(e.code, k.code) << k.options << ": " << e.err;
        if (k.code == 0) {
            EXPECT_NE(ReadWholeFile(txt).find(k.amount), std::string::npos) << k.options;
        } else {
            EXPECT_NE(e.err.find("--"), std::string::npos) << k.options << ": " << e.err;
        }
    }

    // A comma-separated file written with the defaults comes back with the same price.
    ASSERT_EQ(RunCli("export " + file + " " + txt + " --separator comma", dir.path()).code, 0);
    const std::string out = (dir.path() / "out.fvd").string();
    const CliRun i = RunCli("import " + file + " " + txt + " --out " + out, dir.path());
    ASSERT_EQ(i.code, 0) << i.err;
    Collection r;
    LoadCollection(out, r);
    std::size_t found = 0;
    for (ArticleHandle a = r.articles.First(); a; a = a->Naechster) found += a->Preis == 1234.5;
    EXPECT_EQ(found, 2u);
}

// A file written on the window's side under one locale comes into the collection through the
// command-line tool: every date as it was, or, when the orders do not fit, nothing at all.
TEST(CliExchange, WindowExportImportsWithEveryDateEqual) {
    test::TempDir dir;
    Collection demo;
    // The demo collection must have over 100 articles so the date comparison below has substance.
    LoadCollection(fs::path(KV_DATA_DIR) / "demo.fvd", demo);
    ASSERT_GT(demo.ArticleCount(), 100u);
    // The target: the demo's categories without articles.
    const fs::path target = dir.path() / "target.fvd";
    {
        Collection empty;
        LoadCollection(fs::path(KV_DATA_DIR) / "demo.fvd", empty);
        empty.articles.Clear();
        SaveCollection(target, empty);
    }
    // Derives the locale settings from a system short-date pattern through ApplyDateFormat,
    // exports all demo articles with them, and returns the pattern used. An empty pattern yields
    // "yyyy-mm-dd" and "m/d/yy" yields "m/d/yyyy", as checked below.
    auto exportUnder = [&](const char* systemPattern, const fs::path& file) {
        LocaleFormats system;
        system.shortDateFormat = systemPattern;
        ExportSettings s;
        s.loc = ApplyDateFormat(Settings{}, system);
        ExportArticlesToFile(file, demo, {}, s);
        return s.loc.shortDateFormat;
    };
    // Matches articles by inventory number, which therefore must be unique, as the map size check
    // requires. Purchase and service dates must be equal exactly, while the created time comes
    // back as the demo's value floored, that is without its time of day.
    auto expectSameDates = [&](const fs::path& collection) {
        Collection back;
        LoadCollection(collection, back);
        ASSERT_EQ(back.ArticleCount(), demo.ArticleCount());
        std::map<std::string, const TDaten*> byNumber;
        for (ArticleHandle a = back.articles.First(); a; a = a->Naechster)
            byNumber[a->Inventarnummer.str()] = &*a;
        ASSERT_EQ(byNumber.size(), demo.ArticleCount());
        std::size_t dates = 0;
        for (ArticleHandle a = demo.articles.First(); a; a = a->Naechster) {
            const TDaten& b = *byNumber.at(a->Inventarnummer.str());
            EXPECT_EQ(b.Kaufdatum, a->Kaufdatum) << a->Inventarnummer.str();
            EXPECT_EQ(b.Wartung, a->Wartung) << a->Inventarnummer.str();
            EXPECT_EQ(b.Angelegt, std::floor(a->Angelegt)) << a->Inventarnummer.str();
            // At least 100 articles must carry a purchase date, so the equality checks above are
            // not all on empty dates.
            dates += a->Kaufdatum != kNoDate;
        }
        EXPECT_GT(dates, 100u);
    };

    // The C locale: ISO dates, which the tool reads with its default settings.
    const fs::path iso = dir.path() / "c-locale.txt";
    EXPECT_EQ(exportUnder("", iso), "yyyy-mm-dd");
    const fs::path out1 = dir.path() / "out1.fvd";
    CliRun plain =
        RunCli("import " + target.string() + " " + iso.string() + " --out " + out1.string(), dir.path());
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.err.find(kImportDatesFailed), std::string::npos) << plain.err;
    expectSameDates(out1);

    // en_US: month first. The default settings stop and name the column and the way out.
    const fs::path us = dir.path() / "en-us.txt";
    EXPECT_EQ(exportUnder("m/d/yy", us), "m/d/yyyy");
    const fs::path out2 = dir.path() / "out2.fvd";
    CliRun stop =
        RunCli("import " + target.string() + " " + us.string() + " --out " + out2.string(), dir.path());
    // Refusing takes exit code 1 with a message naming the column, the option that would read it,
    // and that nothing was imported; no output file is written.
    EXPECT_EQ(stop.code, 1);
    EXPECT_NE(stop.err.find("The column \"Purch. date\""), std::string::npos) << stop.err;
    EXPECT_NE(stop.err.find("--date-format mm/dd/yyyy"), std::string::npos) << stop.err;
    EXPECT_NE(stop.err.find("Nothing was imported."), std::string::npos) << stop.err;
    EXPECT_FALSE(fs::exists(out2));
    // The option the message suggested makes the same file import with every date equal.
    CliRun told = RunCli("import " + target.string() + " " + us.string() + " --out " + out2.string() +
                             " --date-format mm/dd/yyyy",
                         dir.path());
    ASSERT_EQ(told.code, 0) << told.err;
    EXPECT_EQ(told.err.find(kImportDatesFailed), std::string::npos) << told.err;
    expectSameDates(out2);
}

// Misused exports and imports are refused with a message and change nothing: neither the
// collection nor the template.
TEST(CliExchange, RefusesMisuseAndChangesNothing) {
    test::TempDir dir;
    const fs::path d = dir.path();
    const std::string file = (d / "c.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 5 --seed 1", d).code, 0);
    const std::string other = (d / "other.fvd").string();
    ASSERT_EQ(RunCli("generate " + other + " --articles 2 --seed 2", d).code, 0);
    const fs::path templ = d / "normally.fvv";
    fs::copy_file(fs::path(KV_DATA_DIR) / "normally.fvv", templ);
    // Writes bytes to a file in d and returns its path for the command line.
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(d / name, std::ios::binary) << bytes;
        return (d / name).string();
    };
    std::string noise(4096, '\0');
    // Index arithmetic fills 4096 bytes with varied values, so the file is neither empty nor text.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string good = write("good.txt", "Mf.\tDescription\r\nAcme\tLoco\r\n");
    // Larger than the import takes, without taking the disk space (a device is no file at all).
    const std::string sparse = write("sparse.txt", "Mf.\r\n");
    // 256 << 20 is 268,435,456, so the file is one byte above that.
    fs::resize_file(sparse, (std::uintmax_t{256} << 20) + 1);

    struct Case {
        std::string args;
        std::string message;
    };
    // Two exports whose target is a collection file, then imports of a program binary, a
    // collection, UTF-16 bytes, noise, a CSV refused at its second line, prose, a file with only a
    // line end, the oversized file, and an import into a template.
    const Case cases[] = {
        {"export " + file + " " + file, "written over the collection"},
        {"export " + file + " " + other + " --separator csv", "is a collection file"},
        {"import " + file + " /bin/ls", "not a text file"},
        {"import " + file + " " + file, "not a text file"},
        {"import " + file + " " + write("u16.txt", std::string("\xFF\xFEM\0f\0.\0", 8)), "UTF-16"},
        {"import " + file + " " + write("noise.txt", noise), "not a text file"},
        {"import " + file + " " + write("bad.csv", "\xEF\xBB\xBFMf.,Description\r\nA\xE4,b\r\n"), "line 2"},
        {"import " + file + " " + write("prose.txt", "Dear collector,\r\nhere are my models.\r\n"),
         "names no column the import knows"},
        {"import " + file + " " + write("empty.txt", "\r\n"), "The file is empty"},
        {"import " + file + " " + sparse, "too large"},
        {"import " + templ.string() + " " + good, "not imported into a template"},
    };
    // Snapshots are taken once, so a write by any case also fails every later case.
    const std::string before = ReadWholeFile(file), otherBefore = ReadWholeFile(other),
                      templBefore = ReadWholeFile(templ);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = RunCli(c.args, d);
        // All these refusals exit with 1, unlike wrong usage, which exits with 2.
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadWholeFile(file), before);
        EXPECT_EQ(ReadWholeFile(other), otherBefore);
        EXPECT_EQ(ReadWholeFile(templ), templBefore);
    }
}

// Lines and values the import cannot take are named by their line, and the tool's exit code says
// so; line ends and separators of every kind are read.
TEST(CliExchange, NamesEveryLineItCouldNotRead) {
    test::TempDir dir;
    const fs::path d = dir.path();
    const std::string file = (d / "c.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 1 --seed 1", d).code, 0);
    struct Case {
        std::string name, bytes;
        int code;
        // Articles added by the import, beyond the one generated article.
        std::size_t articles; // added
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"cr.txt", "Mf.\tDescription\rAcme\tLoco\rBeta\tWagon\r", 0, 2, {}},
        {"two.txt", "Mf.\tDescription\r\nAcme\tLoco, red\r\n", 0, 1, {}},
        {"semi.txt", "Mf.;Description\r\nAcme;Loco, red\r\n", 0, 1, {}},
        {"quote.csv",
         "\xEF\xBB\xBFMf.,Description\r\nA,\"x\r\nB,y\r\nC,z\r\nD,\"w\"\"\r\n",
         1,
         2,
         {"Line 2: a quote", "Line 5: a quote"}},
        {"numbers.txt",
         "Mf.\tPrice\tQuantity\r\nA\t1.2E+05\t1\r\nB\t1e309\t1\r\nC\t1\t99999999999\r\nD\t3x\t2\r\n",
         1,
         4,
         {"Line 3, column \"Price\": \"1e309\"", "Line 4, column \"Quantity\": \"99999999999\"",
          "Line 5, column \"Price\": \"3x\" is not a number and was read as 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(d / c.name, std::ios::binary) << c.bytes;
        const std::string out = (d / ("out-" + c.name + ".fvd")).string();
        const CliRun run = RunCli("import " + file + " " + (d / c.name).string() + " --out " + out, d);
        EXPECT_EQ(run.code, c.code) << run.err;
        for (const std::string& m : c.messages) EXPECT_NE(run.err.find(m), std::string::npos) << run.err;
        Collection r;
        LoadCollection(out, r);
        // One generated article plus those the case adds.
        EXPECT_EQ(r.ArticleCount(), 1 + c.articles);
        for (ArticleHandle a = r.articles.First(); a; a = a->Naechster) {
            if (a->Firma == "A") {
                // "1.2E+05" is read as 120000.
                EXPECT_EQ(a->Preis, 120000.0);
            }
            // cr.txt's Acme has only "Loco", so the comma check applies to the other files.
            if (std::string(a->Firma) == "Acme" && c.name != "cr.txt") {
                EXPECT_EQ(std::string(a->Beschreibung), "Loco, red");
            }
        }
    }
}

// The CSV (UTF-8) export comes back exactly: extra fields under the captions all categories share
// (twice the same caption, a caption that is another column's name), conditions without a name,
// dates before 1900 with a time of day, the last day of year 9999.
TEST(CliExchange, CsvRoundTripKeepsEveryEdge) {
    test::TempDir dir;
    const fs::path d = dir.path();
    const std::string source = (d / "source.fvd").string(), target = (d / "target.fvd").string();
    // Generated with no articles; only its categories are used.
    ASSERT_EQ(RunCli("generate " + source + " --articles 0 --seed 4", d).code, 0);
    Collection c;
    LoadCollection(source, c);
    ASSERT_GE(c.categories.size(), 2u);
    // Every category gets the same captions: "Notes" and " Notes" twice, and "Price", which is
    // also another column's name.
    for (TKategorie& k : c.categories) {
        k.ZusatzB[2] = "Scale";
        k.ZusatzB[4] = "Notes";
        k.ZusatzB[5] = " Notes";
        k.ZusatzB[6] = "Price";
    }
    SaveCollection(target, c);
    struct Edge {
        int32_t condition;
        double bought, serviced;
    };
    // Conditions 99, -1, 3 and 0, with purchase and service dates as day numbers including
    // fractions, and kNoDate for no service date.
    const Edge edges[] = {
        {99, -1000.25, 2958465.75}, {-1, -0.5, 0.25}, {3, 37000.5, kNoDate}, {0, -693593, 1.0}};
    int n = 0;
    for (const Edge& e : edges) {
        TDaten& a = *c.AppendArticle();
        // n runs from 1 to 4, so categories alternate 2, 1, 2, 1, and the inventory number tells
        // on return which edge an article came from.
        a.Kategorie = 1 + n % 2;
        a.Inventarnummer = std::to_string(++n);
        a.Zustand = e.condition;
        a.Kaufdatum = e.bought;
        a.Wartung = e.serviced;
        // Each extra field gets a value like "x1-0", so a field that lands in the wrong place
        // shows up after the round trip.
        for (std::size_t i = 0; i < a.Zusatz.size(); ++i)
            a.Zusatz[i] = "x" + std::to_string(n) + "-" + std::to_string(i);
    }
    SaveCollection(source, c);

    const std::string csv = (d / "all.csv").string(), out = (d / "out.fvd").string();
    const CliRun e = RunCli("export " + source + " " + csv + " --separator csv", d);
    ASSERT_EQ(e.code, 0) << e.err;
    const std::string bytes = ReadWholeFile(csv);
    EXPECT_NE(bytes.find(",Scale,"), std::string::npos);
    EXPECT_NE(bytes.find(",Extra 7,"), std::string::npos); // "Price" would be taken for the price
    // The import goes into target, which has the same captions and no articles, so out holds
    // exactly the four edges.
    const CliRun i = RunCli("import " + target + " " + csv + " --out " + out, d);
    ASSERT_EQ(i.code, 0) << i.err;
    EXPECT_EQ(i.err.find("went to"), std::string::npos) << i.err;

    Collection back;
    LoadCollection(out, back);
    ASSERT_EQ(back.ArticleCount(), std::size(edges));
    for (ArticleHandle b = back.articles.First(); b; b = b->Naechster) {
        // Inventory numbers 1 to 4 become indexes 0 to 3 into edges.
        const int k = std::stoi(std::string(b->Inventarnummer)) - 1;
        SCOPED_TRACE(k);
        const Edge& want = edges[k];
        EXPECT_EQ(b->Zustand, want.condition);
        // -0.5 and 0.5 are the same moment, 30 December 1899 at noon.
        EXPECT_DOUBLE_EQ(b->Kaufdatum, want.bought == -0.5 ? 0.5 : want.bought);
        EXPECT_DOUBLE_EQ(b->Wartung, want.serviced);
        EXPECT_EQ(b->Kategorie, 1 + k % 2);
        for (std::size_t f = 0; f < b->Zusatz.size(); ++f)
            EXPECT_EQ(std::string(b->Zusatz[f]), "x" + std::to_string(k + 1) + "-" + std::to_string(f));
        // An empty text shows that no extra field went to the text.
        EXPECT_EQ(b->TextOrEmpty(), "");
    }
}
