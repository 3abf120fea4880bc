/*
 * Maps the settings object, the window positions and the main window's placement to named values
 * in a SettingsStore and back. Reader turns an absent yes/no or number value into an AbsentValue
 * exception, so each try block in ReadOptions makes a run of values fall back together; texts and
 * single values never throw. Writer turns a failed write into WriteFailure, which ends a save
 * before Flush is called. LoadSettings first resets the options to defaults and only then lets
 * ReadOptions overwrite what the store holds, so reading relies on that reset. Every public load
 * or save opens the store itself.
 */
#include "core/settings/SettingsPersistence.h"

#include <algorithm>
#include <climits>

#include "core/text/Ascii.h"

namespace kv {
namespace {

// A yes/no or number value that a run of values needs is absent.
struct AbsentValue {};

// A write that failed: the save ends there.
struct WriteFailure {};

// Offers two styles of reading. Int and Bool throw AbsentValue, so a caller can treat a run of
// reads as one unit inside a try block. Text and Single never throw and leave the field alone when
// the value is absent.
class Reader {
public:
    explicit Reader(SettingsStore& store) : store_(store) {}

    int Int(std::string_view name) {
        std::optional<int> v = store_.ReadInteger(name);
        if (!v) throw AbsentValue{};
        return *v;
    }
    bool Bool(std::string_view name) {
        std::optional<bool> v = store_.ReadBool(name);
        if (!v) throw AbsentValue{};
        return *v;
    }
    // An absent text keeps the value it has (its default).
    void Text(std::string_view name, std::string& field) {
        if (std::optional<std::string> v = store_.ReadString(name)) field = std::move(*v);
    }
    // Returns the optional as it is, for callers that treat an empty text like an absent one or
    // map the text to another type.
    std::optional<std::string> Text(std::string_view name) { return store_.ReadString(name); }

    // A value read on its own: when absent the field keeps its default.
    void Single(std::string_view name, bool& field) {
        if (std::optional<bool> v = store_.ReadBool(name)) field = *v;
    }
    void Single(std::string_view name, int& field) {
        if (std::optional<int> v = store_.ReadInteger(name)) field = *v;
    }

private:
    SettingsStore& store_;
};

// Each store call that reports failure throws WriteFailure, so a save's single try block stops at
// the first failed value. Values written before it stay written, and the callers return without
// calling Flush.
class Writer {
public:
    explicit Writer(SettingsStore& store) : store_(store) {}
    void Bool(std::string_view name, bool v) {
        if (!store_.WriteBool(name, v)) throw WriteFailure{};
    }
    void Int(std::string_view name, int v) {
        if (!store_.WriteInteger(name, v)) throw WriteFailure{};
    }
    void Text(std::string_view name, std::string_view v) {
        if (!store_.WriteString(name, v)) throw WriteFailure{};
    }

private:
    SettingsStore& store_;
};

// The store holds a tenth of the settings value, and SaveSettings divides by 10. The product is
// formed in 64 bits and clamped: 48 gives 480, and a stored 300000000 gives INT_MAX instead of
// overflowing.
int TimesTen(int millimetres) {
    long long tenths = static_cast<long long>(millimetres) * 10;
    return static_cast<int>(std::clamp<long long>(tenths, INT_MIN, INT_MAX));
}

// Expects `s` to hold defaults already, as LoadSettings arranges. Runs that keep what was read
// leave their later fields at whatever `s` holds, and `defaults` supplies the values that
// all-or-nothing runs fall back to.
void ReadOptions(Settings& s, SettingsStore& store, CredentialStore& secrets,
                 std::string_view documentsFolder) {
    const Settings defaults;
    Reader r(store);

    // A: keeps what was read.
    try {
        // If Online_Bild_Aendern is absent, Online_Bild_Neu stays as read and both later values
        // keep their defaults. Values after the first absent one are never read, even when
        // present.
        s.OnlineBildsucheNeu = r.Bool("Online_Bild_Neu");
        s.OnlineBildsucheAendern = r.Bool("Online_Bild_Aendern");
        s.OnlineAutoCheckUpdates = r.Bool("Online_Update_Check");
    } catch (const AbsentValue&) {
    }
    // These reads stand alone: an absent value leaves only its own field unchanged.
    r.Single("Online_Update_Check_Beta", s.OnlineAutoCheckUpdatesBeta);
    r.Single("Online_Picture_Search_Asked", s.OnlinePictureSearchAsked);
    r.Text("Last_Picture_Folder", s.LastPictureFolder);
    r.Text("Web_Catalogue_Address", s.WebCatalogueAddress);

    // B: all or nothing.
    try {
        // If Status_Count is absent, the price already read is put back as well, so both values
        // always come from the same source.
        s.StatusPrice = r.Int("Status_Price");
        s.StatusCount = r.Int("Status_Count");
    } catch (const AbsentValue&) {
        s.StatusPrice = defaults.StatusPrice;
        s.StatusCount = defaults.StatusCount;
    }

    // An empty stored path counts as absent and gives the default path below the documents folder.
    std::optional<std::string> subsidiary = r.Text("HilfsdatenbankenOrt");
    s.Hilfsdatenbanken =
        subsidiary && !subsidiary->empty() ? *subsidiary : DefaultSubsidiaryPath(documentsFolder);
    r.Single("Backup", s.Sicherungsdatei);

    // C: all or nothing.
    try {
        s.OptStueck = r.Bool("Opt_Stueck");
        s.OptPreis = r.Bool("Opt_Preis");
        s.OptSchaetzwert = r.Bool("Opt_Schaetzwert");
        s.OptKaufpreis = r.Bool("Opt_Kaufpreis");
        s.OptWertsteig = r.Bool("Opt_Wertsteig");
        s.OptLaenge = r.Bool("Opt_Laenge");
        s.OptZustand = r.Bool("Opt_Zustand");
        s.OptAUK = r.Bool("Opt_AUK");
    } catch (const AbsentValue&) {
        s.OptStueck = defaults.OptStueck;
        s.OptPreis = defaults.OptPreis;
        s.OptSchaetzwert = defaults.OptSchaetzwert;
        s.OptKaufpreis = defaults.OptKaufpreis;
        s.OptWertsteig = defaults.OptWertsteig;
        s.OptLaenge = defaults.OptLaenge;
        s.OptZustand = defaults.OptZustand;
        s.OptAUK = defaults.OptAUK;
    }

    // D: all or nothing. The password comes from the credential store; a plain-text password
    // left by an older version is taken over until the next save moves it there.
    try {
        // Only the two Int and Bool reads can throw, and they come first. So the proxy texts and
        // the password are read only when both are present. If either is absent, every field of
        // the run returns to its default, the password included.
        s.MaxGrafikHoehe = TimesTen(r.Int("Opt_MaxGrafikHoehe"));
        s.OnlineVerbindungNichtPruefen = r.Bool("Opt_CheckIfOnline");
        r.Text("Online_Proxy", s.OnlineProxyServer);
        r.Text("Online_Proxy_Port", s.OnlineProxyPort);
        r.Text("Online_Proxy_Username", s.OnlineProxyUser);
        // The credential store wins. Only when it has no secret is the plain value of the same
        // name read, and SaveSettings writes that plain value as empty text.
        if (std::optional<std::string> secret = secrets.ReadSecret(kProxyPasswordName))
            s.OnlineProxyPasswort = std::move(*secret);
        else
            r.Text(kProxyPasswordName, s.OnlineProxyPasswort);
    } catch (const AbsentValue&) {
        s.MaxGrafikHoehe = defaults.MaxGrafikHoehe;
        s.OnlineVerbindungNichtPruefen = defaults.OnlineVerbindungNichtPruefen;
        s.OnlineProxyServer = defaults.OnlineProxyServer;
        s.OnlineProxyPort = defaults.OnlineProxyPort;
        s.OnlineProxyUser = defaults.OnlineProxyUser;
        s.OnlineProxyPasswort = defaults.OnlineProxyPasswort;
    }

    // A stored 1 selects the American variant and any other number the European one. An absent
    // value keeps the default. SaveSettings writes 0 or 1 to match.
    if (std::optional<int> v = store.ReadInteger("Kontinent"))
        s.Kontinent = *v == 1 ? Bahnen::Amerika : Bahnen::Europa;
    if (std::optional<int> v = store.ReadInteger("Measure"))
        s.Measure = *v == 1 ? Laengen::Amerika : Laengen::Metrisch;

    // E: all or nothing.
    try {
        // The Intervall read cannot throw, so only an absent ChkFzg resets the run. Intervall is
        // then put back even though it was read.
        r.Text("Intervall", s.Intervall);
        s.ChkFzg = r.Bool("ChkFzg");
    } catch (const AbsentValue&) {
        s.Intervall = defaults.Intervall;
        s.ChkFzg = defaults.ChkFzg;
    }

    // SaveSettings never writes URL. An empty or absent value gives kMakerUrl.
    std::optional<std::string> url = r.Text("URL");
    s.URL = url && !url->empty() ? *url : std::string(kMakerUrl);
    // Unlike the texts above, an absent host gives an empty text, not the field's default.
    // SaveSettings does not write this value either.
    s.OnlineServiceHost = r.Text("Online_Service_Host").value_or(std::string());

    // F and G: keep what was read.
    try {
        s.KategorienGleich = r.Bool("KatGl");
        s.KategorienGleichFrage = r.Bool("KatGlFrage");
    } catch (const AbsentValue&) {
    }
    try {
        // AutoSaveTime sits between Bool reads. It is read only when AutoSaveEnd is present, and
        // it stays as read if AutoSave or Anfrage is absent.
        s.AutoSaveEnd = r.Bool("AutoSaveEnd");
        r.Text("AutoSaveTime", s.AutoSaveTime);
        s.AutoSave = r.Bool("AutoSave");
        s.AnfrageProgrammEnde = r.Bool("Anfrage");
    } catch (const AbsentValue&) {
    }
    // Stored and read as a yes/no value, matching SaveSettings.
    r.Single("Printer_Font", s.Bildschrift);

    // H: keeps what was read.
    try {
        s.DateiAutoLaden = r.Bool("AutoDatei");
        r.Text("AutoDatei_Name", s.Dateiname);
        r.Text("DatumFormat", s.DatumFormat);
        s.DatumAusSystemsteuerung = r.Bool("DatumAuto");
    } catch (const AbsentValue&) {
    }
    r.Single("Printer_Pic_Top", s.DruckGraphikOben);
    // The clamp below applies whether the size was read or kept its default: 100 becomes 72 and 0
    // becomes 3.
    r.Single("Printer_Font_Size", s.DruckerSchrift);
    // The font size control offers 3 to 72 points.
    s.DruckerSchrift = std::clamp(s.DruckerSchrift, 3, 72);

    // The last run has no guard of its own: the first absent yes/no or number value ends the
    // load; what is not read yet keeps its default and the last tip shown becomes 9999.
    try {
        // The four texts lead the run and never throw, so they are read even when a yes/no value
        // later in the run is absent.
        r.Text("Manufacturer", s.Standardhersteller);
        r.Text("Bahn_1", s.Standardbahngesellschaft);
        r.Text("Epoche", s.StandardEpoche);
        r.Text("Sammelkatalog", s.Sammlerkatalog);
        s.BahnInText = r.Bool("BahninText");
        s.BRInText = r.Bool("BRinText");
        s.TypeInText = r.Bool("TypeInText");
        s.FarbeInText = r.Bool("FarbeinText");
        s.WappenInText = r.Bool("WappenInText");
        s.NameInText = r.Bool("NameInText");
        // The 9999 set in the handler below overwrites this value even when it was read and the
        // absent value comes later in the run.
        s.TippsLetzter = r.Int("Tipps_Letzter");
        s.TippdesTages = r.Bool("Tipps");
        // Single and the two Text reads below never throw. An absent Graphik_Slideshow,
        // Graphik_Autoformat or Graphik_Auto therefore neither ends the run nor sets 9999.
        r.Single("Graphik_Slideshow", s.GraphikSlideshow);
        // Any stored text other than "000" turns the option on. SaveSettings writes "001" or
        // "000".
        if (std::optional<std::string> v = r.Text("Graphik_Autoformat"))
            s.GraphikAnzAutoGroesse = *v != "000";
        s.GraphikFocusInAnzeige = r.Bool("Graphik_Focus");
        // "000" and "001" select the first two choices, while "002" and any unknown text give
        // Immer.
        if (std::optional<std::string> v = r.Text("Graphik_Auto")) {
            s.GraphikAuto = *v == "000"   ? GraphikZeige::Manuell
                            : *v == "001" ? GraphikZeige::Automatisch
                                          : GraphikZeige::Immer;
        }
        // The number is read before the switch, so an absent Graphik_Pos ends the run before
        // Graphik_Copy is read.
        switch (r.Int("Graphik_Pos")) {
        case 1:
            s.GraphikPos = GraphikPosition::ObenLinks;
            break;
        case 2:
            s.GraphikPos = GraphikPosition::Frei;
            break;
        case 4:
            s.GraphikPos = GraphikPosition::Rechts;
            break;
        case 8:
            s.GraphikPos = GraphikPosition::Links;
            break;
        case 16:
            s.GraphikPos = GraphikPosition::Oben;
            break;
        case 32:
            s.GraphikPos = GraphikPosition::Unten;
            break;
        default:
            break; // other numbers leave the choice as it is
        }
        switch (r.Int("Graphik_Copy")) {
        case 1:
            s.GraphikCopy = GraphikKopieren::Immer;
            break;
        case 2:
            s.GraphikCopy = GraphikKopieren::Nie;
            break;
        case 4:
            s.GraphikCopy = GraphikKopieren::Aufforderung;
            break;
        default:
            break;
        }
    } catch (const AbsentValue&) {
        s.TippsLetzter = 9999;
    }
}

// Builds one entry from each name/value pair of the child group "Tools".
std::vector<ToolEntry> ReadTools(SettingsStore& store) {
    std::vector<ToolEntry> tools;
    for (auto& [name, value] : store.ReadGroupValues("Tools")) tools.push_back(ToolEntry{name, value});
    // Sorted by the entry's text "caption=command", ignoring case.
    auto text = [](const ToolEntry& t) { return t.caption + "=" + t.command; };
    // Ties in the case-insensitive compare are broken by a plain byte compare. So "A=x" sorts
    // before "a=x" ('A' is 65, 'a' is 97), and the result does not depend on the order the store
    // returned. Only fully equal entries keep their read order.
    std::stable_sort(tools.begin(), tools.end(), [&](const ToolEntry& a, const ToolEntry& b) {
        std::string x = text(a), y = text(b);
        int c = CompareIgnoringCase(x, y);
        return c != 0 ? c < 0 : x < y;
    });
    return tools;
}

// Writes in the same order that LoadWindowPositions reads. The first failed write throws out of
// here to the caller's handler.
void WritePositions(const WindowPositions& p, Writer& w) {
    w.Int("Graphik_Links", p.GraphikLinks);
    w.Int("Graphik_Oben", p.GraphikOben);
    w.Int("Graphik_Hoehe", p.GraphikHoehe);
    w.Int("Graphik_Breite", p.GraphikBreite);
    w.Int("Graphik2_Links", p.Graphik2Links);
    w.Int("Graphik2_Oben", p.Graphik2Oben);
    w.Int("Graphik2_Hoehe", p.Graphik2Hoehe);
    w.Int("Graphik2_Breite", p.Graphik2Breite);
    w.Int("WdLinksAnzeige", p.AnzeigeLinks);
    w.Int("WdObenAnzeige", p.AnzeigeOben);
    w.Int("WdObenOptionen", p.OptionenOben);
    w.Int("WdLinksOptionen", p.OptionenLinks);
    w.Int("WdLinksEingabe", p.EingabeLinks);
    w.Int("WdObenEingabe", p.EingabeOben);
    w.Int("WdLinksUeber", p.UeberLinks);
    w.Int("WdObenUeber", p.UeberOben);
    w.Int("WdGesamtOben", p.GesamtOben);
    w.Int("WdGesamtLinks", p.GesamtLinks);
    w.Int("WdGesamtHoehe", p.GesamtHoehe);
}

} // namespace

// Adds '/' only when the folder is not empty and does not already end in a separator. "docs" and
// "docs/" both become "docs/" followed by the fixed relative path; an empty folder gives the
// relative path alone.
std::string DefaultSubsidiaryPath(std::string_view documentsFolder) {
    std::string path(documentsFolder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path + "Kovantis/KV Rolvenda/subsidiarydata.rvh";
}

bool LoadSettings(Settings& s, SettingsStore& store, CredentialStore& secrets,
                  std::string_view documentsFolder) {
    // Every option starts from its default, so a reload brings back the stored state even for
    // values the store lacks. Window positions and the currency request are not options.
    Settings fresh;
    // These fields are not options, so they survive the reset. The subsidiary path and the URL get
    // their defaults from the folder and kMakerUrl.
    fresh.Positions = s.Positions;
    fresh.WaehrungAendern = s.WaehrungAendern;
    fresh.UmrNeu = s.UmrNeu;
    fresh.UmrAlt = s.UmrAlt;
    fresh.Hilfsdatenbanken = DefaultSubsidiaryPath(documentsFolder);
    fresh.URL = std::string(kMakerUrl);
    s = std::move(fresh);

    // The reset comes before opening, so a store that cannot be opened still leaves `s` at
    // defaults plus the kept fields, and Tools is not read.
    if (!store.Open()) return false;
    ReadOptions(s, store, secrets, documentsFolder);
    // The tools list is replaced whole, not merged.
    s.Tools = ReadTools(store);
    return true;
}

StoreOutcome SaveSettings(const Settings& s, SettingsStore& store, CredentialStore& secrets) {
    if (!store.Open()) return StoreOutcome::CannotOpen;
    Writer w(store);
    try {
        w.Bool("Online_Bild_Neu", s.OnlineBildsucheNeu);
        w.Bool("Online_Bild_Aendern", s.OnlineBildsucheAendern);
        w.Bool("Online_Update_Check", s.OnlineAutoCheckUpdates);
        w.Bool("Online_Update_Check_Beta", s.OnlineAutoCheckUpdatesBeta);
        w.Bool("Online_Picture_Search_Asked", s.OnlinePictureSearchAsked);
        w.Text("Last_Picture_Folder", s.LastPictureFolder);
        w.Text("Web_Catalogue_Address", s.WebCatalogueAddress);
        w.Int("Status_Price", s.StatusPrice);
        w.Int("Status_Count", s.StatusCount);
        w.Text("HilfsdatenbankenOrt", s.Hilfsdatenbanken);
        w.Bool("Backup", s.Sicherungsdatei);
        w.Bool("Opt_Stueck", s.OptStueck);
        w.Bool("Opt_Preis", s.OptPreis);
        w.Bool("Opt_Schaetzwert", s.OptSchaetzwert);
        w.Bool("Opt_Kaufpreis", s.OptKaufpreis);
        w.Bool("Opt_Wertsteig", s.OptWertsteig);
        w.Bool("Opt_Laenge", s.OptLaenge);
        w.Bool("Opt_Zustand", s.OptZustand);
        w.Bool("Opt_AUK", s.OptAUK);
        // Divides by 10 to match TimesTen. Integer division drops the last digit, so 485 is stored
        // as 48 and loads back as 480.
        w.Int("Opt_MaxGrafikHoehe", s.MaxGrafikHoehe / 10);
        w.Bool("Opt_CheckIfOnline", s.OnlineVerbindungNichtPruefen);
        w.Text("Online_Proxy", s.OnlineProxyServer);
        w.Text("Online_Proxy_Port", s.OnlineProxyPort);
        w.Text("Online_Proxy_Username", s.OnlineProxyUser);
        // WriteSecret is not wrapped by Writer, so its outcome does not change the returned
        // StoreOutcome.
        secrets.WriteSecret(kProxyPasswordName, s.OnlineProxyPasswort);
        w.Text(kProxyPasswordName, "");
        w.Int("Kontinent", s.Kontinent == Bahnen::Europa ? 0 : 1);
        w.Int("Measure", s.Measure == Laengen::Metrisch ? 0 : 1);
        w.Text("Intervall", s.Intervall);
        w.Bool("ChkFzg", s.ChkFzg);
        w.Bool("KatGl", s.KategorienGleich);
        w.Bool("KatGlFrage", s.KategorienGleichFrage);
        w.Bool("AutoSaveEnd", s.AutoSaveEnd);
        w.Text("AutoSaveTime", s.AutoSaveTime);
        w.Bool("AutoSave", s.AutoSave);
        w.Bool("Anfrage", s.AnfrageProgrammEnde);
        w.Bool("Printer_Font", s.Bildschrift);
        w.Bool("AutoDatei", s.DateiAutoLaden);
        w.Text("AutoDatei_Name", s.Dateiname);
        w.Text("DatumFormat", s.DatumFormat);
        w.Bool("DatumAuto", s.DatumAusSystemsteuerung);
        w.Bool("Printer_Pic_Top", s.DruckGraphikOben);
        w.Int("Printer_Font_Size", s.DruckerSchrift);
        w.Text("Manufacturer", s.Standardhersteller);
        w.Text("Bahn_1", s.Standardbahngesellschaft);
        w.Text("Epoche", s.StandardEpoche);
        w.Text("Sammelkatalog", s.Sammlerkatalog);
        w.Bool("BahninText", s.BahnInText);
        w.Bool("BRinText", s.BRInText);
        w.Bool("TypeInText", s.TypeInText);
        w.Bool("FarbeinText", s.FarbeInText);
        w.Bool("WappenInText", s.WappenInText);
        w.Bool("NameInText", s.NameInText);
        w.Int("Tipps_Letzter", s.TippsLetzter);
        w.Bool("Tipps", s.TippdesTages);
        w.Bool("Graphik_Slideshow", s.GraphikSlideshow);
        w.Text("Graphik_Autoformat", s.GraphikAnzAutoGroesse ? "001" : "000");
        w.Bool("Graphik_Focus", s.GraphikFocusInAnzeige);
        w.Text("Graphik_Auto", s.GraphikAuto == GraphikZeige::Manuell       ? "000"
                               : s.GraphikAuto == GraphikZeige::Automatisch ? "001"
                                                                            : "002");
        // Written as the enum's underlying number. ReadOptions maps only 1, 2, 4, 8, 16 and 32
        // back and leaves the choice unchanged for other numbers; the same holds for Graphik_Copy
        // with 1, 2 and 4.
        w.Int("Graphik_Pos", static_cast<int>(s.GraphikPos));
        w.Int("Graphik_Copy", static_cast<int>(s.GraphikCopy));
    } catch (const WriteFailure&) {
        return StoreOutcome::WriteFailed;
    }
    // Flush runs only after every write succeeded, and a failed flush is reported like a failed
    // write.
    return store.Flush() ? StoreOutcome::Done : StoreOutcome::WriteFailed;
}

bool LoadWindowPositions(WindowPositions& p, SettingsStore& store) {
    if (!store.Open()) return false;
    Reader r(store);
    try {
        p.GraphikLinks = r.Int("Graphik_Links");
        p.GraphikOben = r.Int("Graphik_Oben");
        p.GraphikHoehe = r.Int("Graphik_Hoehe");
        p.GraphikBreite = r.Int("Graphik_Breite");
        p.Graphik2Links = r.Int("Graphik2_Links");
        p.Graphik2Oben = r.Int("Graphik2_Oben");
        p.Graphik2Hoehe = r.Int("Graphik2_Hoehe");
        p.Graphik2Breite = r.Int("Graphik2_Breite");
        p.AnzeigeLinks = r.Int("WdLinksAnzeige");
        p.AnzeigeOben = r.Int("WdObenAnzeige");
        p.OptionenOben = r.Int("WdObenOptionen");
        p.OptionenLinks = r.Int("WdLinksOptionen");
        p.EingabeLinks = r.Int("WdLinksEingabe");
        p.EingabeOben = r.Int("WdObenEingabe");
        p.UeberLinks = r.Int("WdLinksUeber");
        p.UeberOben = r.Int("WdObenUeber");
        p.GesamtOben = r.Int("WdGesamtOben");
        p.GesamtLinks = r.Int("WdGesamtLinks");
        p.GesamtHoehe = r.Int("WdGesamtHoehe");
    } catch (const AbsentValue&) {
        // An absent value resets every position, but the four picture sizes keep what `p` holds at
        // that moment. A size already read in this call stays, and one not yet reached keeps the
        // caller's value. Example: if Graphik2_Links is absent, GraphikHoehe and GraphikBreite
        // keep the stored sizes, while Graphik2Hoehe and Graphik2Breite keep the earlier ones.
        WindowPositions defaults;
        defaults.GraphikHoehe = p.GraphikHoehe;
        defaults.GraphikBreite = p.GraphikBreite;
        defaults.Graphik2Hoehe = p.Graphik2Hoehe;
        defaults.Graphik2Breite = p.Graphik2Breite;
        p = defaults;
    }
    // Returns true even when values were absent. Only a failed open gives false.
    return true;
}

StoreOutcome SaveWindowPositions(const WindowPositions& p, SettingsStore& store) {
    if (!store.Open()) return StoreOutcome::CannotOpen;
    Writer w(store);
    try {
        WritePositions(p, w);
    } catch (const WriteFailure&) {
        return StoreOutcome::WriteFailed;
    }
    return store.Flush() ? StoreOutcome::Done : StoreOutcome::WriteFailed;
}

MainWindowPlacement LoadMainWindowPlacement(SettingsStore& store) {
    MainWindowPlacement m;
    // A store that cannot be opened gives the default placement, as an absent bound does.
    if (!store.Open()) return m;
    Reader r(store);
    try {
        m.Links = r.Int("WdLinks");
        m.Oben = r.Int("WdOben");
        m.Breite = r.Int("WdBreite");
        m.Hoehe = r.Int("WdHoehe");
    } catch (const AbsentValue&) {
        // The whole result is the default, so bounds read before the absent one are dropped and
        // StateKnown is true.
        return MainWindowPlacement{};
    }
    // An absent state reads as empty text and falls into the last case below: State stays Normal
    // and StateKnown becomes false.
    std::string state = r.Text("WdStatus").value_or("");
    if (state == "001")
        m.State = WindowState::Normal;
    else if (state == "002")
        m.State = WindowState::Maximized;
    else if (state == "003")
        m.State = WindowState::Minimized;
    else
        m.StateKnown = false;
    return m;
}

StoreOutcome SaveMainWindowPlacement(const MainWindowPlacement& m, const WindowPositions& positions,
                                     SettingsStore& store) {
    // SaveWindowPositions opens and flushes the store itself. The main window's values are written
    // only when it returned Done, and a second Flush follows.
    StoreOutcome outcome = SaveWindowPositions(positions, store);
    if (outcome != StoreOutcome::Done) return outcome;
    Writer w(store);
    try {
        w.Int("WdLinks", m.Links);
        w.Int("WdOben", m.Oben);
        w.Int("WdBreite", m.Breite);
        w.Int("WdHoehe", m.Hoehe);
        w.Text("WdStatus", m.State == WindowState::Normal      ? "001"
                           : m.State == WindowState::Maximized ? "002"
                                                               : "003");
    } catch (const WriteFailure&) {
        return StoreOutcome::WriteFailed;
    }
    return store.Flush() ? StoreOutcome::Done : StoreOutcome::WriteFailed;
}

// Searches the vector in order, which after LoadSettings is the sorted tool order. The returned
// pointer points into `tools` and is valid only while the vector is unchanged.
const ToolEntry* FindTool(const std::vector<ToolEntry>& tools, std::string_view caption) {
    for (const ToolEntry& t : tools)
        if (EqualsIgnoringCase(t.caption, caption)) return &t;
    return nullptr;
}

} // namespace kv
