/*
 * Tests the language-file reader TLocale, which loads a file named by LocaleFile or raw bytes,
 * lists its sections, and answers LookUp for one section chosen case-insensitively. The order the
 * tests need is load, then SelectSection, then LookUp. LookUp falls back to the caller's designed
 * text when no section is chosen, the key is missing or its value is empty. Errors come as
 * ELocaleException messages. The last test checks the shipped english.lng: each section must name
 * a known window, and no section or key may appear twice when upper-cased.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "core/settings/TLocale.h"
#include "core/support/TempDir.h"
#include "core/text/Ascii.h"

namespace kv {
namespace {

// Binary mode writes the bytes exactly as given, so the "\r\n" endings and the high bytes reach
// the reader unchanged.
void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An ELocaleException is turned into its message. Any other exception type propagates and fails
// the test. A call that throws nothing returns a marker text, so the following EXPECT_EQ fails
// with a readable value.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ELocaleException& e) {
        return e.what();
    }
    return "(no exception)";
}

TEST(TLocale, LooksUpSectionsAndKeysIgnoringCase) {
    test::TempDir dir;
    // The file mixes CRLF lines with a final LF-only line and covers several cases: spaces around
    // '=' and the value, an empty value, a line without '=', a ';' line, two keys differing only
    // in case, and an empty last section.
    WriteFile(dir.path() / "english.lng",
              "[Hauptfenster]\r\n"
              "Hauptfenster=Main window\r\n"
              "MenuDatei=&File\r\n"
              "\r\n"
              "[OPTIONEN]\r\n"
              "optionen = Options \r\n"
              "LabelMM=\r\n"
              "OkBtn_HINTENTRY=Store the settings|Stores every setting at once\r\n"
              "Waehrung=W\xe4hrung = currency\r\n"
              "Doppelt=first\r\n"
              "doppelt=second\r\n"
              "ohne Gleichheitszeichen\r\n"
              ";Kommentar=no\r\n"
              "[Leer]\n");
    TLocale loc;
    loc.LocaleFile = dir.path() / "english.lng";
    loc.Load();
    // Sections keep file order and their original spelling, and a section with no lines is still
    // listed.
    EXPECT_EQ(loc.Sections(), (std::vector<std::string>{"Hauptfenster", "OPTIONEN", "Leer"}));

    loc.SelectSection("optionen");
    // "optionen = Options " is matched by the upper-case key and yields "Options", so the spaces
    // around the key and the value do not reach the result.
    EXPECT_EQ(loc.LookUp("OPTIONEN", "Einstellungen"), "Options");
    EXPECT_EQ(loc.LookUp("okbtn_hintentry", ""), "Store the settings|Stores every setting at once");
    // Empty or missing values keep the designed text.
    EXPECT_EQ(loc.LookUp("LabelMM", "mm"), "mm");
    EXPECT_EQ(loc.LookUp("MenuDatei", "&Datei"), "&Datei") << "keys of other sections do not count";
    // Text gives no value for an empty entry, which is why LookUp falls back to "mm" above.
    EXPECT_FALSE(loc.Text("LabelMM"));
    // The text runs to the end of the line, equals signs and Windows-1252 bytes included.
    EXPECT_EQ(loc.LookUp("Waehrung", ""), "W\xe4hrung = currency");
    // Of two keys differing only in case, the first line wins.
    EXPECT_EQ(loc.LookUp("DOPPELT", ""), "first");
    // A ';' line cannot be found under its literal key, so the fallback comes back.
    EXPECT_EQ(loc.LookUp(";Kommentar", "-"), "-");

    loc.SelectSection("HAUPTFENSTER");
    EXPECT_EQ(loc.LookUp("menudatei", "&Datei"), "&File");

    // Loading again replaces everything, the chosen section included.
    WriteFile(loc.LocaleFile, "[Tippform]\nTippform=Tip of the day\n");
    loc.Load();
    EXPECT_EQ(loc.Sections(), std::vector<std::string>{"Tippform"});
    // After the reload no section is selected, so even a key that names a section yields the
    // fallback.
    EXPECT_EQ(loc.LookUp("Hauptfenster", "x"), "x");
}

TEST(TLocale, Errors) {
    test::TempDir dir;
    TLocale loc;
    // SelectSection before any load is refused with an exception rather than leaving the locale
    // empty.
    EXPECT_EQ(MessageOf([&] { loc.SelectSection("Optionen"); }), "Error: Please load language file first");
    // An empty LocaleFile is refused by Load with a message in three languages, joined by CRLF.
    EXPECT_EQ(MessageOf([&] { loc.Load(); }), "No language file stated.\r\nKeine Sprachdatei "
                                              "angegeben.\r\nN'est pas donner un ensemble de langue.");
    loc.LocaleFile = dir.path() / "missing.lng";
    EXPECT_EQ(
        MessageOf([&] { loc.Load(); }),
        "Language file not found.\r\nSprachdatei nicht gefunden.\r\nN'est pas trouver l'ensemble de langue.");
    // A directory counts as not found; only the English first line of the message is compared.
    loc.LocaleFile = dir.path();
    EXPECT_EQ(MessageOf([&] { loc.Load(); }).substr(0, 24), "Language file not found.");

    // LoadFromBytes needs no file and makes the locale count as loaded, so SelectSection now fails
    // for another reason.
    loc.LoadFromBytes("[Optionen]\nOptionen=Options\n");
    EXPECT_EQ(MessageOf([&] { loc.SelectSection("DefKat"); }), "Error: Formular not localized");
    // The failed SelectSection leaves no section chosen, so even a key present in the data falls
    // back.
    EXPECT_EQ(loc.LookUp("Optionen", "Einstellungen"), "Einstellungen") << "no section chosen";
}

TEST(TLocale, OddBytesNeverBreakTheReader) {
    TLocale loc;
    for (std::string_view bytes :
         {std::string_view(""), std::string_view("[", 1), std::string_view("]\n=\n[]\n=x"),
          std::string_view("no section=1\n[a]"), std::string_view("\0[\0]\0=\0", 8)}) {
        // Each input must load without throwing and leave IsLoaded true. The inputs are empty
        // data, a lone '[', stray ']' and '=', a key before any section, and embedded zero bytes;
        // the last string gets its length of 8 explicitly so the zeros are kept.
        loc.LoadFromBytes(bytes);
        EXPECT_TRUE(loc.IsLoaded());
    }
    // An empty section name and an empty key are stored like any other, so selecting "" and
    // looking up "" finds "x".
    loc.LoadFromBytes("[]\n=x\n");
    loc.SelectSection("");
    EXPECT_EQ(loc.LookUp("", "d"), "x");
}

// The delivered language file: every section belongs to a window that translates itself, and no
// section or key appears twice (a second one would never be read).
TEST(TLocale, DeliveredEnglishFile) {
    // The names are upper case because every section is upper-cased with AsciiUpperCase before the
    // check, so the file's own spelling does not matter.
    const std::set<std::string> windows = {"HAUPTFENSTER",
                                           "FENSTEREINGABEFENSTER",
                                           "ANSICHT",
                                           "OPTIONEN",
                                           "DEFKAT",
                                           "KATZUF",
                                           "KATEGORIEFENSTER",
                                           "ERSATZFENSTER",
                                           "DATANZ",
                                           "SORTFENSTER",
                                           "WARTUNGFORM",
                                           "PREISFENSTER",
                                           "SPURWAHL",
                                           "PASSWORT",
                                           "GESAMTFENSTER",
                                           "GESAMTOPTION",
                                           "HILFSDBPFLEGEFORMULAR",
                                           "HILFSDBFORMULAR",
                                           "ADDRESSFORMULAR",
                                           "TIPPFORM",
                                           "DATEFORM",
                                           "DIALOGUEBER",
                                           "DIALOGDATEIOEFFNEN",
                                           "DIALOGDATEISPEICHERN",
                                           "WEBKATALOG",
                                           "BOXLABELSDIALOG",
                                           "INSURANCEINVENTORYDIALOG",
                                           "ESTATEDIALOG",
                                           "ESTATEPACKDIALOG"};
    TLocale loc;
    // KV_DATA_DIR comes from the build, so the test reads the delivered file rather than a copy.
    loc.LocaleFile = std::filesystem::path(KV_DATA_DIR) / "english.lng";
    ASSERT_NO_THROW(loc.Load());
    std::set<std::string> seen;
    for (const std::string& section : loc.Sections()) {
        std::string upper = AsciiUpperCase(section);
        EXPECT_TRUE(windows.count(upper)) << "unknown window " << section;
        // insert().second is false when the upper-cased name was already seen, which catches
        // duplicates differing only in case.
        EXPECT_TRUE(seen.insert(upper).second) << "section twice: " << section;
        std::set<std::string> keys;
        for (const auto& [key, text] : loc.SectionLines(section)) {
            EXPECT_FALSE(key.empty()) << section;
            // Keys are compared upper-cased because lookup ignores case; a second spelling of a
            // key would never be reached.
            EXPECT_TRUE(keys.insert(AsciiUpperCase(key)).second) << section << ": key twice: " << key;
        }
    }
}

} // namespace
} // namespace kv
