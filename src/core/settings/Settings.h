#pragma once
// The one settings object of the process: every per-user option, the tools list and the last
// positions of the windows. Field names are those of the options dialog's controls; the
// comments name the stored value. Every default is the value in force when the stored value is
// absent.
#include <string>
#include <vector>

#include "core/settings/WindowPositions.h"

namespace kv {

// "Graphik_Auto": when full pictures are shown.
enum class GraphikZeige { Manuell, Automatisch, Immer };
// "Graphik_Pos": where picture windows appear; the numbers are the stored ones.
enum class GraphikPosition { ObenLinks = 1, Frei = 2, Rechts = 4, Links = 8, Oben = 16, Unten = 32 };
// "Graphik_Copy": whether a picture attached to an article is copied into the picture folder.
enum class GraphikKopieren { Immer = 1, Nie = 2, Aufforderung = 4 };
// "Kontinent": which railway companies the edit window offers.
enum class Bahnen { Europa, Amerika };
// "Measure": metric or Anglo-Saxon lengths.
enum class Laengen { Metrisch, Amerika };

// One entry of the Tools menu: the caption is the stored value's name, the command its text.
struct ToolEntry {
    std::string caption;
    std::string command;
    bool operator==(const ToolEntry&) const = default;
};

struct Settings {
    // Online services
    bool OnlineBildsucheNeu = true;         // "Online_Bild_Neu"
    bool OnlineBildsucheAendern = false;    // "Online_Bild_Aendern"
    bool OnlineAutoCheckUpdates = true;     // "Online_Update_Check"
    bool OnlineAutoCheckUpdatesBeta = true; // "Online_Update_Check_Beta"
    // The user has answered whether the automatic picture search may go online (the answer is
    // in the two switches above); until then the edit window asks before its first search.
    bool OnlinePictureSearchAsked = false; // "Online_Picture_Search_Asked"

    // Status bar: 1 catalogue prices, 2 purchase prices, 3 estimates, 4/5 value increase against
    // catalogue/estimate (absolute), 6/7 the same in per cent.
    int StatusPrice = 1; // "Status_Price"
    // 1 quantity (sum of piece counts), 2 positions (number of articles).
    int StatusCount = 1; // "Status_Count"

    std::string Hilfsdatenbanken; // "HilfsdatenbankenOrt": subsidiary database path
    bool Sicherungsdatei = true;  // "Backup"

    // Statistics
    bool OptStueck = true;       // "Opt_Stueck"
    bool OptPreis = true;        // "Opt_Preis"
    bool OptSchaetzwert = false; // "Opt_Schaetzwert"
    bool OptKaufpreis = true;    // "Opt_Kaufpreis"
    bool OptWertsteig = true;    // "Opt_Wertsteig"
    bool OptLaenge = true;       // "Opt_Laenge"
    bool OptZustand = false;     // "Opt_Zustand"
    bool OptAUK = false;         // "Opt_AUK": hide categories without articles

    // Largest picture height on the article printout in tenths of a millimetre; stored in
    // millimetres ("Opt_MaxGrafikHoehe").
    int MaxGrafikHoehe = 700;
    bool OnlineVerbindungNichtPruefen = false; // "Opt_CheckIfOnline"
    std::string OnlineProxyServer;             // "Online_Proxy"
    std::string OnlineProxyPort;               // "Online_Proxy_Port"
    std::string OnlineProxyUser;               // "Online_Proxy_Username"
    // Kept in the credential store, never in the plain settings.
    std::string OnlineProxyPasswort;

    Bahnen Kontinent = Bahnen::Europa;   // "Kontinent"
    Laengen Measure = Laengen::Metrisch; // "Measure"

    std::string Intervall = "180"; // "Intervall": maintenance interval in days
    bool ChkFzg = false;           // "ChkFzg": maintenance view only vehicles
    std::string URL;               // "URL": read only, never written
    // Base address of the online services ("Online_Service_Host"): read only, never written;
    // empty means the built-in default.
    std::string OnlineServiceHost;

    bool KategorienGleich = true;      // "KatGl"
    bool KategorienGleichFrage = true; // "KatGlFrage"

    bool AutoSaveEnd = false;         // "AutoSaveEnd"
    std::string AutoSaveTime = "10";  // "AutoSaveTime": minutes as decimal text
    bool AutoSave = false;            // "AutoSave"
    bool AnfrageProgrammEnde = false; // "Anfrage"
    bool Bildschrift = false;         // "Printer_Font": print with the screen font

    bool DateiAutoLaden = false;         // "AutoDatei"
    std::string Dateiname;               // "AutoDatei_Name"
    std::string DatumFormat;             // "DatumFormat"
    bool DatumAusSystemsteuerung = true; // "DatumAuto"

    bool DruckGraphikOben = true; // "Printer_Pic_Top"
    int DruckerSchrift = 8;       // "Printer_Font_Size": points

    std::string Standardhersteller;       // "Manufacturer"
    std::string Standardbahngesellschaft; // "Bahn_1"
    std::string StandardEpoche;           // "Epoche"
    std::string Sammlerkatalog;           // "Sammelkatalog"
    bool BahnInText = true;               // "BahninText"
    bool BRInText = true;                 // "BRinText"
    bool TypeInText = true;               // "TypeInText"
    bool FarbeInText = false;             // "FarbeinText"
    bool WappenInText = false;            // "WappenInText"
    bool NameInText = false;              // "NameInText"
    int TippsLetzter = 9999;              // "Tipps_Letzter": index (from 0) of the last tip
    bool TippdesTages = true;             // "Tipps"

    bool GraphikSlideshow = false;                               // "Graphik_Slideshow"
    bool GraphikAnzAutoGroesse = true;                           // "Graphik_Autoformat": "000" off, else on
    bool GraphikFocusInAnzeige = false;                          // "Graphik_Focus"
    GraphikZeige GraphikAuto = GraphikZeige::Manuell;            // "Graphik_Auto"
    GraphikPosition GraphikPos = GraphikPosition::ObenLinks;     // "Graphik_Pos"
    GraphikKopieren GraphikCopy = GraphikKopieren::Aufforderung; // "Graphik_Copy"
    // The folder a picture was last chosen from in the edit window ("Last_Picture_Folder").
    std::string LastPictureFolder;
    // Where the user puts the web catalogue on the web ("Web_Catalogue_Address"): the QR code of
    // a storage place's label leads to the place's page there; empty: it holds the place's path.
    std::string WebCatalogueAddress;

    // Only in memory: the Tools menu, sorted by text, and the currency change the options
    // dialog asked for with its two conversion amounts.
    std::vector<ToolEntry> Tools;
    bool WaehrungAendern = false;
    double UmrNeu = 0.0;
    double UmrAlt = 0.0;

    WindowPositions Positions;

    bool operator==(const Settings&) const = default;
};

} // namespace kv
