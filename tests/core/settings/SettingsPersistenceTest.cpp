/*
 * Loading and saving the program's options, window positions and main window placement through an
 * in-memory settings store and an in-memory credential store. Most tests save NonDefaults, then
 * change or erase single stored values, load, and compare against a Settings built from
 * LoadedDefaults or NonDefaults. Values are read in groups, and each group has its own rule for an
 * absent value. A final run of values stops at the first absent one. The proxy password is checked
 * to end up in the credential store, with only an empty text in the plain store.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/settings/MemoryCredentialStore.h"
#include "core/settings/MemorySettingsStore.h"
#include "core/settings/SettingsPersistence.h"

namespace kv {
namespace {

// Documents folder handed to every load; the default subsidiary database path is built below it.
const std::string kDocs = "/home/u/Documents";

// Defaults as a fresh load yields them.
Settings LoadedDefaults() {
    Settings s;
    // The default subsidiary database lies below the documents folder given to LoadSettings.
    s.Hilfsdatenbanken = kDocs + "/Kovantis/KV Rolvenda/subsidiarydata.rvh";
    // When no address is stored, the web address is kMakerUrl.
    s.URL = std::string(kMakerUrl);
    return s;
}

// Every stored option away from its default.
Settings NonDefaults() {
    // Starts from the loaded defaults so the address stays kMakerUrl; every option that is written
    // is then moved off its default.
    Settings s = LoadedDefaults();
    s.OnlineBildsucheNeu = false;
    s.OnlineBildsucheAendern = true;
    s.OnlineAutoCheckUpdates = false;
    s.OnlineAutoCheckUpdatesBeta = false;
    s.StatusPrice = 6;
    s.StatusCount = 2;
    s.Hilfsdatenbanken = "/data/hilfs.rvh";
    s.Sicherungsdatei = false;
    s.OptStueck = false;
    s.OptPreis = false;
    s.OptSchaetzwert = true;
    s.OptKaufpreis = false;
    s.OptWertsteig = false;
    s.OptLaenge = false;
    s.OptZustand = true;
    s.OptAUK = true;
    // Stored in tens (see WrittenForms), so 550 is chosen to survive the round trip exactly.
    s.MaxGrafikHoehe = 550;
    s.OnlineVerbindungNichtPruefen = true;
    s.OnlineProxyServer = "proxy.local";
    s.OnlineProxyPort = "3128";
    s.OnlineProxyUser = "m\xfcller";
    // This value must reach only the credential store, never the plain one.
    s.OnlineProxyPasswort = "s3cr\xe9t";
    s.Kontinent = Bahnen::Amerika;
    s.Measure = Laengen::Amerika;
    s.Intervall = "90";
    s.ChkFzg = true;
    s.KategorienGleich = false;
    s.KategorienGleichFrage = false;
    s.AutoSaveEnd = true;
    s.AutoSaveTime = "15";
    s.AutoSave = true;
    s.AnfrageProgrammEnde = true;
    s.Bildschrift = true;
    s.DateiAutoLaden = true;
    s.Dateiname = "/data/bahn.fvd";
    s.DatumFormat = "yyyy-mm-dd";
    s.DatumAusSystemsteuerung = false;
    s.DruckGraphikOben = false;
    s.DruckerSchrift = 12;
    s.Standardhersteller = "M\xe4rklin";
    s.Standardbahngesellschaft = "DB";
    s.StandardEpoche = "III";
    s.Sammlerkatalog = "Katalog";
    s.BahnInText = false;
    s.BRInText = false;
    s.TypeInText = false;
    s.FarbeInText = true;
    s.WappenInText = true;
    s.NameInText = true;
    s.TippsLetzter = 5;
    s.TippdesTages = false;
    s.GraphikSlideshow = true;
    s.GraphikAnzAutoGroesse = false;
    s.GraphikFocusInAnzeige = true;
    s.GraphikAuto = GraphikZeige::Automatisch;
    s.GraphikPos = GraphikPosition::Unten;
    s.GraphikCopy = GraphikKopieren::Nie;
    return s;
}

// Each test gets a fresh, empty settings store and credential store.
struct SettingsPersistence : ::testing::Test {
    MemorySettingsStore store;
    MemoryCredentialStore secrets;

    Settings Load() {
        Settings s;
        // Every load through this helper must report success.
        EXPECT_TRUE(LoadSettings(s, store, secrets, kDocs));
        return s;
    }
    // An ASSERT in a void helper returns only from the helper, so a failed save still lets the
    // calling test run on.
    void StoreNonDefaults() { ASSERT_EQ(SaveSettings(NonDefaults(), store, secrets), StoreOutcome::Done); }
};

TEST_F(SettingsPersistence, FreshStoreGivesTheDefaults) {
    Settings s = Load();
    EXPECT_EQ(s, LoadedDefaults());
    // With nothing stored, the last tip index comes up as 9999.
    EXPECT_EQ(s.TippsLetzter, 9999);
    EXPECT_TRUE(s.Tools.empty());
}

TEST_F(SettingsPersistence, EveryOptionSurvivesSaveAndLoad) {
    StoreNonDefaults();
    EXPECT_EQ(Load(), NonDefaults());
}

TEST_F(SettingsPersistence, WrittenForms) {
    Settings s = NonDefaults();
    ASSERT_EQ(SaveSettings(s, store, secrets), StoreOutcome::Done);
    using V = MemorySettingsStore::Value;
    EXPECT_EQ(store.values["Online_Bild_Aendern"], V(1));
    EXPECT_EQ(store.values["Online_Bild_Neu"], V(0));
    // The picture height is written divided by ten: 550 becomes 55, and 709 becomes 70 (see the
    // last case below).
    EXPECT_EQ(store.values["Opt_MaxGrafikHoehe"], V(55));
    EXPECT_EQ(store.values["Kontinent"], V(1));
    EXPECT_EQ(store.values["Measure"], V(1));
    // The picture auto-size flag and the show choice are written as three-digit texts: Manuell
    // "000", Automatisch "001", Immer "002".
    EXPECT_EQ(store.values["Graphik_Autoformat"], V(std::string("000")));
    EXPECT_EQ(store.values["Graphik_Auto"], V(std::string("001")));
    // Picture positions are written as single bits: ObenLinks 1, Frei 2, Rechts 4, Links 8, Oben
    // 16, Unten 32. Copy choices are Immer 1, Nie 2, Aufforderung 4.
    EXPECT_EQ(store.values["Graphik_Pos"], V(32));
    EXPECT_EQ(store.values["Graphik_Copy"], V(2));
    EXPECT_EQ(store.values["AutoSaveTime"], V(std::string("15")));
    // The web address is never written back, even though it can be read.
    EXPECT_FALSE(store.Contains("URL")) << "the address is only read";

    struct Case {
        std::function<void(Settings&)> change;
        const char* name;
        V written;
    };
    const Case cases[] = {
        {[](Settings& x) { x.GraphikAnzAutoGroesse = true; }, "Graphik_Autoformat", V(std::string("001"))},
        {[](Settings& x) { x.GraphikAuto = GraphikZeige::Manuell; }, "Graphik_Auto", V(std::string("000"))},
        {[](Settings& x) { x.GraphikAuto = GraphikZeige::Immer; }, "Graphik_Auto", V(std::string("002"))},
        {[](Settings& x) { x.GraphikPos = GraphikPosition::ObenLinks; }, "Graphik_Pos", V(1)},
        {[](Settings& x) { x.GraphikPos = GraphikPosition::Frei; }, "Graphik_Pos", V(2)},
        {[](Settings& x) { x.GraphikPos = GraphikPosition::Rechts; }, "Graphik_Pos", V(4)},
        {[](Settings& x) { x.GraphikPos = GraphikPosition::Links; }, "Graphik_Pos", V(8)},
        {[](Settings& x) { x.GraphikPos = GraphikPosition::Oben; }, "Graphik_Pos", V(16)},
        {[](Settings& x) { x.GraphikCopy = GraphikKopieren::Immer; }, "Graphik_Copy", V(1)},
        {[](Settings& x) { x.GraphikCopy = GraphikKopieren::Aufforderung; }, "Graphik_Copy", V(4)},
        {[](Settings& x) { x.Kontinent = Bahnen::Europa; }, "Kontinent", V(0)},
        {[](Settings& x) { x.Measure = Laengen::Metrisch; }, "Measure", V(0)},
        {[](Settings& x) { x.MaxGrafikHoehe = 709; }, "Opt_MaxGrafikHoehe", V(70)},
    };
    // Each case saves over the same store without resetting it; only the name the case changed is
    // checked.
    for (const Case& c : cases) {
        Settings x = NonDefaults();
        c.change(x);
        ASSERT_EQ(SaveSettings(x, store, secrets), StoreOutcome::Done);
        EXPECT_EQ(store.values[c.name], c.written) << c.name;
    }
}

TEST_F(SettingsPersistence, ReadForms) {
    StoreNonDefaults();
    struct Case {
        const char* name;
        MemorySettingsStore::Value stored;
        std::function<bool(const Settings&)> check;
    };
    using V = MemorySettingsStore::Value;
    // "000" reads as Manuell, while "005" and an empty text both read as Immer.
    const Case cases[] = {
        {"Graphik_Auto", V(std::string("005")),
         [](const Settings& s) { return s.GraphikAuto == GraphikZeige::Immer; }},
        {"Graphik_Auto", V(std::string("")),
         [](const Settings& s) { return s.GraphikAuto == GraphikZeige::Immer; }},
        {"Graphik_Auto", V(std::string("000")),
         [](const Settings& s) { return s.GraphikAuto == GraphikZeige::Manuell; }},
        {"Graphik_Autoformat", V(std::string("")), [](const Settings& s) { return s.GraphikAnzAutoGroesse; }},
        {"Opt_MaxGrafikHoehe", V(55), [](const Settings& s) { return s.MaxGrafikHoehe == 550; }},
        {"Opt_MaxGrafikHoehe", V(2147483647),
         [](const Settings& s) { return s.MaxGrafikHoehe == 2147483647; }},
        // Numbers outside the choices leave the stored-before choice (here the default).
        {"Graphik_Pos", V(3), [](const Settings& s) { return s.GraphikPos == GraphikPosition::ObenLinks; }},
        {"Graphik_Copy", V(0),
         [](const Settings& s) { return s.GraphikCopy == GraphikKopieren::Aufforderung; }},
        {"Kontinent", V(7), [](const Settings& s) { return s.Kontinent == Bahnen::Europa; }},
        {"Measure", V(1), [](const Settings& s) { return s.Measure == Laengen::Amerika; }},
        {"Online_Bild_Neu", V(5), [](const Settings& s) { return s.OnlineBildsucheNeu; }},
        {"HilfsdatenbankenOrt", V(std::string("")),
         [](const Settings& s) { return s.Hilfsdatenbanken == LoadedDefaults().Hilfsdatenbanken; }},
        {"URL", V(std::string("https://mirror.example/")),
         [](const Settings& s) { return s.URL == "https://mirror.example/"; }},
        {"URL", V(std::string("")), [](const Settings& s) { return s.URL == kMakerUrl; }},
        {"Printer_Font_Size", V(500), [](const Settings& s) { return s.DruckerSchrift == 72; }},
        {"Printer_Font_Size", V(0), [](const Settings& s) { return s.DruckerSchrift == 3; }},
    };
    for (const Case& c : cases) {
        // Copying the store and assigning the copy back keeps each case from seeing the previous
        // case's value.
        MemorySettingsStore saved = store;
        store.values.insert_or_assign(c.name, c.stored);
        EXPECT_TRUE(c.check(Load())) << c.name;
        store = saved;
    }
}

// One value absent from (or of the wrong type in) a complete store, and what the load makes of it.
TEST_F(SettingsPersistence, GroupRulesForAbsentValues) {
    // Every case erases one name from a full NonDefaults store. The expected result is NonDefaults
    // with the case's fields reset.
    StoreNonDefaults();
    const Settings d = LoadedDefaults();
    struct Case {
        const char* name;
        std::function<void(Settings&)> expect; // applied to NonDefaults()
    };
    // In group A, a missing Online_Bild_Aendern resets itself and the update check, while
    // Online_Bild_Neu and the beta check keep their stored values.
    const Case cases[] = {
        // A keeps what was read before the gap.
        {"Online_Bild_Aendern",
         [&](Settings& s) {
             s.OnlineBildsucheAendern = d.OnlineBildsucheAendern;
             s.OnlineAutoCheckUpdates = d.OnlineAutoCheckUpdates;
         }},
        {"Online_Update_Check_Beta",
         [&](Settings& s) { s.OnlineAutoCheckUpdatesBeta = d.OnlineAutoCheckUpdatesBeta; }},
        // B, C, D and E fall back as a whole.
        {"Status_Count", [&](Settings& s) { s.StatusPrice = s.StatusCount = 1; }},
        {"Opt_AUK",
         [&](Settings& s) {
             s.OptStueck = s.OptPreis = s.OptKaufpreis = s.OptWertsteig = s.OptLaenge = true;
             s.OptSchaetzwert = s.OptZustand = s.OptAUK = false;
         }},
        {"Opt_CheckIfOnline",
         [&](Settings& s) {
             s.MaxGrafikHoehe = 700;
             s.OnlineVerbindungNichtPruefen = false;
             s.OnlineProxyServer = s.OnlineProxyPort = s.OnlineProxyUser = s.OnlineProxyPasswort = "";
         }},
        {"ChkFzg",
         [&](Settings& s) {
             s.Intervall = "180";
             s.ChkFzg = false;
         }},
        // An absent text is no failure: the group goes on.
        {"Intervall", [&](Settings& s) { s.Intervall = "180"; }},
        {"Online_Proxy", [&](Settings& s) { s.OnlineProxyServer = ""; }},
        // F, G and H keep what was read.
        {"KatGlFrage", [&](Settings& s) { s.KategorienGleichFrage = true; }},
        {"AutoSave",
         [&](Settings& s) {
             s.AutoSave = false;
             s.AnfrageProgrammEnde = false;
         }},
        {"AutoSaveEnd",
         [&](Settings& s) {
             s.AutoSaveEnd = false;
             s.AutoSaveTime = "10";
             s.AutoSave = false;
             s.AnfrageProgrammEnde = false;
         }},
        {"DatumAuto", [&](Settings& s) { s.DatumAusSystemsteuerung = true; }},
        {"Backup", [&](Settings& s) { s.Sicherungsdatei = true; }},
        {"HilfsdatenbankenOrt", [&](Settings& s) { s.Hilfsdatenbanken = d.Hilfsdatenbanken; }},
    };
    // The store is copied and restored around each case, as in ReadForms.
    for (const Case& c : cases) {
        MemorySettingsStore saved = store;
        store.values.erase(c.name);
        Settings expected = NonDefaults();
        c.expect(expected);
        EXPECT_EQ(Load(), expected) << c.name << " absent";
        store = saved;
    }

    // A number stored as text counts as absent.
    store.values["Status_Price"] = std::string("2");
    // The other values are back at NonDefaults, so only the text-typed Status_Price causes group
    // B's fallback to 1.
    Settings s = Load();
    EXPECT_EQ(s.StatusPrice, 1);
    EXPECT_EQ(s.StatusCount, 1);
}

TEST_F(SettingsPersistence, TheLastRunEndsAtTheFirstAbsentValue) {
    StoreNonDefaults();
    const Settings d = LoadedDefaults();
    // Erases one name, loads, and restores the store before returning the loaded settings.
    auto loadWithout = [&](const char* name) {
        MemorySettingsStore saved = store;
        store.values.erase(name);
        Settings s = Load();
        store = saved;
        return s;
    };

    // Ends at "Tipps": the tip index read before becomes 9999, nothing after it is read.
    Settings s = loadWithout("Tipps");
    Settings expected = NonDefaults();
    // The tip index becomes 9999 whenever the run ends early, even when only the last value is
    // missing.
    expected.TippsLetzter = 9999;
    // Every value after "Tipps" keeps its default: the tip of the day and all picture options.
    expected.TippdesTages = d.TippdesTages;
    expected.GraphikSlideshow = d.GraphikSlideshow;
    expected.GraphikAnzAutoGroesse = d.GraphikAnzAutoGroesse;
    expected.GraphikFocusInAnzeige = d.GraphikFocusInAnzeige;
    expected.GraphikAuto = d.GraphikAuto;
    expected.GraphikPos = d.GraphikPos;
    expected.GraphikCopy = d.GraphikCopy;
    EXPECT_EQ(s, expected);

    // Ends at the very last value: everything else was read.
    expected = NonDefaults();
    expected.TippsLetzter = 9999;
    expected.GraphikCopy = d.GraphikCopy;
    EXPECT_EQ(loadWithout("Graphik_Copy"), expected);

    // The slide show is guarded on its own, absent texts keep their defaults: the run goes on.
    expected = NonDefaults();
    // A missing slide show value reads as false, and the values after it are still read.
    expected.GraphikSlideshow = false;
    EXPECT_EQ(loadWithout("Graphik_Slideshow"), expected);
    expected = NonDefaults();
    // An absent Graphik_Auto gives Manuell, although a stored empty text gives Immer (see
    // ReadForms).
    expected.GraphikAuto = GraphikZeige::Manuell;
    EXPECT_EQ(loadWithout("Graphik_Auto"), expected);
    expected = NonDefaults();
    expected.Standardhersteller = "";
    EXPECT_EQ(loadWithout("Manufacturer"), expected);
}

TEST_F(SettingsPersistence, ToolsAreSortedByText) {
    // Entries are stored out of order and in mixed case to check the sorting on load.
    store.SetGroupValue("Tools", "B", "/usr/bin/b");
    store.SetGroupValue("Tools", "a", "/usr/bin/a");
    store.SetGroupValue("Tools", "C", "c \"x y\"");
    Settings s = Load();
    ASSERT_EQ(s.Tools.size(), 3u);
    EXPECT_EQ(s.Tools[0], (ToolEntry{"a", "/usr/bin/a"}));
    EXPECT_EQ(s.Tools[1], (ToolEntry{"B", "/usr/bin/b"}));
    EXPECT_EQ(s.Tools[2], (ToolEntry{"C", "c \"x y\""}));
    // FindTool ignores letter case as well: "b" finds the entry "B", and an unknown name gives
    // nullptr.
    ASSERT_NE(FindTool(s.Tools, "b"), nullptr);
    EXPECT_EQ(FindTool(s.Tools, "b")->command, "/usr/bin/b");
    EXPECT_EQ(FindTool(s.Tools, "D"), nullptr);

    // The system never writes the tools.
    ASSERT_EQ(SaveSettings(s, store, secrets), StoreOutcome::Done);
    // Saving the settings leaves the Tools group exactly as it was: three entries.
    EXPECT_EQ(store.groups["Tools"].size(), 3u);
}

TEST_F(SettingsPersistence, ReloadBringsBackTheStoredState) {
    StoreNonDefaults();
    // With Graphik_Pos missing, Graphik_Copy is not read, so the load gives the default
    // Aufforderung instead of the stored Nie.
    store.values.erase("Graphik_Pos"); // ends the last run before the copy choice
    Settings s = Load();
    s.StatusPrice = 3;
    s.GraphikCopy = GraphikKopieren::Immer;
    s.Positions.GesamtHoehe = 600;
    s.Tools.push_back(ToolEntry{"x", "y"});
    // Loading into filled settings replaces the options and empties the tools list, but leaves
    // Positions as they were. The return value is not checked here.
    LoadSettings(s, store, secrets, kDocs);
    EXPECT_EQ(s.StatusPrice, 6);
    EXPECT_EQ(s.GraphikCopy, GraphikKopieren::Aufforderung);
    EXPECT_EQ(s.Positions.GesamtHoehe, 600) << "positions are not options";
    EXPECT_TRUE(s.Tools.empty());
}

TEST_F(SettingsPersistence, ProxyPasswordStaysOutOfThePlainStore) {
    Settings s = NonDefaults();
    ASSERT_EQ(SaveSettings(s, store, secrets), StoreOutcome::Done);
    // The plain store keeps an empty text under the password name.
    EXPECT_EQ(store.values["Online_Proxy_Password"], MemorySettingsStore::Value(std::string()));
    EXPECT_EQ(secrets.secrets["Online_Proxy_Password"], "s3cr\xe9t");
    // No text value under any name may equal the password.
    for (const auto& [name, value] : store.values) {
        if (const std::string* text = std::get_if<std::string>(&value)) {
            EXPECT_NE(*text, "s3cr\xe9t") << name;
        }
    }

    // A password left in plain text by an older version is taken over and moved on the next save.
    MemorySettingsStore old = store;
    MemoryCredentialStore empty;
    // Plain-text password with an empty credential store: the load takes the plain value.
    old.values["Online_Proxy_Password"] = std::string("alt");
    Settings t;
    ASSERT_TRUE(LoadSettings(t, old, empty, kDocs));
    EXPECT_EQ(t.OnlineProxyPasswort, "alt");
    // The first save moves the password into the credential store and blanks the plain entry.
    ASSERT_EQ(SaveSettings(t, old, empty), StoreOutcome::Done);
    EXPECT_EQ(old.values["Online_Proxy_Password"], MemorySettingsStore::Value(std::string()));
    EXPECT_EQ(empty.secrets["Online_Proxy_Password"], "alt");

    // An emptied password is removed from the credential store.
    t.OnlineProxyPasswort.clear();
    ASSERT_EQ(SaveSettings(t, old, empty), StoreOutcome::Done);
    // Saving an empty password erases the credential entry instead of storing an empty one.
    EXPECT_EQ(empty.secrets.count("Online_Proxy_Password"), 0u);
}

TEST_F(SettingsPersistence, StoreThatCannotBeOpenedOrWritten) {
    StoreNonDefaults();
    store.openable = false;
    Settings s = NonDefaults();
    // The failed load also resets the passed settings to the loaded defaults, although they held
    // NonDefaults.
    EXPECT_FALSE(LoadSettings(s, store, secrets, kDocs));
    EXPECT_EQ(s, LoadedDefaults());
    EXPECT_EQ(SaveSettings(s, store, secrets), StoreOutcome::CannotOpen);
    EXPECT_EQ(SaveWindowPositions(s.Positions, store), StoreOutcome::CannotOpen);
    // An unopenable store gives a default placement.
    EXPECT_EQ(LoadMainWindowPlacement(store), MainWindowPlacement{});

    store.openable = true;
    // The store opens but every write fails, so both saves report WriteFailed.
    store.failWrites = true;
    EXPECT_EQ(SaveSettings(s, store, secrets), StoreOutcome::WriteFailed);
    EXPECT_EQ(SaveMainWindowPlacement(MainWindowPlacement{}, s.Positions, store), StoreOutcome::WriteFailed);
}

TEST_F(SettingsPersistence, WindowPositions) {
    WindowPositions p;
    // An empty store still loads successfully and yields the defaults.
    ASSERT_TRUE(LoadWindowPositions(p, store));
    EXPECT_EQ(p, WindowPositions{});

    // Nineteen values in member order; the last one, 73, is the total height stored under
    // WdGesamtHoehe.
    WindowPositions changed{11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 41, 42, 51, 52, 61, 62, 71, 72, 73};
    ASSERT_EQ(SaveWindowPositions(changed, store), StoreOutcome::Done);
    EXPECT_EQ(store.values["WdGesamtHoehe"], MemorySettingsStore::Value(73));
    ASSERT_TRUE(LoadWindowPositions(p, store));
    EXPECT_EQ(p, changed);

    // One absent value: every position falls back, the picture window sizes keep what was read.
    store.values.erase("WdObenUeber");
    WindowPositions q;
    // Preset to check that the load overwrites it with the stored 24.
    q.Graphik2Breite = 999;
    ASSERT_TRUE(LoadWindowPositions(q, store));
    // All positions fall back, while the four picture window sizes keep the stored 13, 14, 23 and
    // 24.
    WindowPositions expected;
    expected.GraphikHoehe = 13;
    expected.GraphikBreite = 14;
    expected.Graphik2Hoehe = 23;
    expected.Graphik2Breite = 24;
    EXPECT_EQ(q, expected);

    // Now the second picture window's height falls back as well, while the first keeps its stored
    // 13.
    store.values.erase("Graphik2_Hoehe");
    WindowPositions r;
    ASSERT_TRUE(LoadWindowPositions(r, store));
    EXPECT_EQ(r.GraphikHoehe, 13);
    EXPECT_EQ(r.Graphik2Hoehe, WindowPositions{}.Graphik2Hoehe);
    EXPECT_EQ(r.GraphikLinks, 1);
}

TEST_F(SettingsPersistence, MainWindowPlacement) {
    EXPECT_EQ(LoadMainWindowPlacement(store), MainWindowPlacement{});

    MainWindowPlacement m{100, 50, 800, 600, WindowState::Maximized, true};
    WindowPositions p;
    p.UeberLinks = 7;
    ASSERT_EQ(SaveMainWindowPlacement(m, p, store), StoreOutcome::Done);
    // The window state is written as a three-digit text: Maximized "002", Minimized "003".
    EXPECT_EQ(store.values["WdStatus"], MemorySettingsStore::Value(std::string("002")));
    // SaveMainWindowPlacement also saves the positions passed to it.
    EXPECT_EQ(store.values["WdLinksUeber"], MemorySettingsStore::Value(7)) << "positions are saved first";
    EXPECT_EQ(LoadMainWindowPlacement(store), m);

    m.State = WindowState::Minimized;
    ASSERT_EQ(SaveMainWindowPlacement(m, p, store), StoreOutcome::Done);
    EXPECT_EQ(store.values["WdStatus"], MemorySettingsStore::Value(std::string("003")));

    // "004" is no known state, so StateKnown is false while the other fields, such as the width
    // 800, are still read.
    store.values["WdStatus"] = std::string("004");
    MainWindowPlacement unknown = LoadMainWindowPlacement(store);
    EXPECT_FALSE(unknown.StateKnown);
    EXPECT_EQ(unknown.Breite, 800);

    // With the height missing, the whole placement falls back to its default.
    store.values.erase("WdHoehe");
    EXPECT_EQ(LoadMainWindowPlacement(store), MainWindowPlacement{});
}

} // namespace
} // namespace kv
