/*
 * Holds the tables that name the default address lists and lookup lists, each with whether it
 * keeps abbreviations and the section names it had in old INI files. CreateDefaultLists creates
 * empty lists in table order, and ImportOldSubsidiaryData relies on that order to pair each list
 * index with its old sections. AddStandardLookupValues adds fixed entries to chosen lookup lists
 * by index, again within that order. The tables are built on first use and shared afterwards.
 */
#include "core/subsidiary/DefaultLists.h"

#include "core/subsidiary/OldIniFile.h"

namespace kv {

namespace {

// Fixed lists come first (a list set made by CreateDefaultLists numbers them from 0), followed by
// one list per gauge and kind, gauge by gauge.
std::vector<DefaultListInfo> BuildLookupTable() {
    std::vector<DefaultListInfo> t = {
        {"Epochs", false, {"Epochen"}},
        {"European Railroads", true, {"Bahngesellschaften"}},
        {"American Railroads", true, {"Railroads"}},
        {"Model kinds", false, {"Modellarten"}},
        {"Kinds of locos", false, {"Arten Loks"}},
        {"Kinds of railcars", false, {"Arten Triebwagen"}},
        {"Kinds of coaches", false, {"Arten Personenwagen"}},
        {"Kinds of freight cars", false, {"Arten Gueterwagen"}},
        {"Kinds of special cars", false, {"Arten Sonderfahrzeuge"}},
        {"Kinds of tracks", false, {"Arten Gleise"}},
        {"Kinds of overhead contact lines", false, {"Arten Oberleitung"}},
        {"Kinds of accessories", false, {"Arten Zubehoer"}},
        {"Kinds of electronics", false, {"Arten Elektronik"}},
        {"Kinds of lanterns", false, {"Arten Laternen"}},
        {"Kinds of signals", false, {"Arten Signale"}},
        {"Kinds of cars", false, {"Arten Autos"}},
        {"Signal lights", false, {"Begriffe Signale"}},
        {"Pre-Signal lights", false, {"Begriffe Vorsignale"}},
        {"Axial successions", false, {"Achsfolgen"}},
        {"Axial succ. of tender", false, {"Achsfolgen Tender"}},
        {"Kinds of tender", false, {"Tenderarten"}},
        {"Kinds of pantographs", false, {"Stromabnehmertypen"}},
        {"Colors", false, {"Farbgebungen"}},
        {"Storage places", false, {"Aufbewahrungsorte"}},
        {"Kinds of couplings", false, {"Kupplungsarten"}},
        {"Fittings", false, {"Verbesserungen"}},
        {"Digital interfaces", false, {"Schnittstellen"}},
        {"Digital decoders", false, {"Digitaldecoder"}},
        {"Light rotation", false, {"Lichtwechsel"}},
    };
    const char* gauges[kGauges] = {"2m (LGB)", "1", "0", "H0", "TT", "N", "Z", "S", "Other gauges"};
    // Gauge "S" came later and has no old sections.
    const char* oldGauges[kGauges] = {"2m (LGB)", "1", "0", "H0", "TT", "N", "Z", nullptr, "Sonstige"};
    const char* kinds[kListsPerGauge] = {"Interiour lights", "Tail-lights", "Substitute bulbs",
                                         "Middle wipers", "Couplings"};
    const char* oldKinds[kListsPerGauge] = {"Innenbeleuchtungen", "Schlussbeleuchtungen", "Birnen",
                                            "Mittelschleifer", "Kupplungen"};
    for (int g = 0; g < kGauges; ++g) {
        for (int k = 0; k < kListsPerGauge; ++k) {
            // For example, g 3 and k 0 make "Interiour lights H0", with the old section
            // "Innenbeleuchtungen H0".
            DefaultListInfo info{std::string(kinds[k]) + " " + gauges[g], false, {}};
            // The H0 couplings list gets no old section of the "Kupplungen H0" form.
            bool h0Couplings = g == 3 && k == static_cast<int>(GaugeListKind::Couplings);
            if (oldGauges[g] && !h0Couplings)
                info.oldSections.push_back(std::string(oldKinds[k]) + " " + oldGauges[g]);
            // The oldest files named the large-scale couplings section without the maker's name.
            if (g == 0 && k == static_cast<int>(GaugeListKind::Couplings))
                info.oldSections.push_back("Kupplungen 2m");
            t.push_back(std::move(info));
        }
    }
    return t;
}

} // namespace

const std::vector<DefaultListInfo>& DefaultLookupLists() {
    // Built once, on the first call; later calls return the same vector.
    static const std::vector<DefaultListInfo> table = BuildLookupTable();
    return table;
}

const std::vector<DefaultListInfo>& DefaultAddressLists() {
    static const std::vector<DefaultListInfo> table = {
        {"Manufacturers", true, {"Hersteller"}},
        {"Dealers", false, {"Haendler"}},
    };
    return table;
}

void CreateDefaultLists(TAddressLists& addresses, THilfsDBLists& lookups) {
    // Both sets are emptied first, so any lists and entries already there are dropped.
    addresses.Clear();
    lookups.Clear();
    // Address lists are created by name alone; their hasKuerzel is only passed on when old
    // sections are imported.
    for (const auto& info : DefaultAddressLists()) addresses.AddList(info.name);
    for (const auto& info : DefaultLookupLists()) lookups.AddList(info.name, info.hasKuerzel);
}

namespace {

struct StandardValue {
    const char* name;
    const char* kuerzel;
};
struct StandardList {
    // The list's index in a lookup set made by CreateDefaultLists: 0 epochs, 1 European railroads,
    // 2 American railroads, 3 model kinds, 18 axial successions and 26 digital interfaces.
    int list;
    std::vector<StandardValue> values;
};

// Texts are Windows-1252: \xD6 Ö, \xF6 ö, \xE4 ä, \xE9 é, \xC1 Á, \xDF ß.
const std::vector<StandardList>& StandardValues() {
    static const std::vector<StandardList> lists = {
        {0,
         {{"I", ""}, {"II", ""}, {"III", ""}, {"IIIa", ""}, {"IIIb", ""}, {"IV", ""}, {"V", ""}, {"VI", ""}}},
        {1,
         {{"Deutsche Bahn AG", "DB AG"},
          {"Deutsche Bundesbahn", "DB"},
          {"Deutsche Reichsbahn", "DR"},
          {"Deutsche Reichsbahn-Gesellschaft", "DRG"},
          {"K\xF6niglich Bayerische Staatseisenbahnen", "K.Bay.Sts.B."},
          {"K\xF6niglich Preu\xDFische Eisenbahn-Verwaltung", "K.P.E.V."},
          {"\xD6sterreichische Bundesbahnen", "\xD6"
                                              "BB"},
          {"Schweizerische Bundesbahnen", "SBB"},
          {"Soci\xE9t\xE9 nationale des chemins de fer fran\xE7"
           "ais",
           "SNCF"},
          {"Nationale Maatschappij der Belgische Spoorwegen", "SNCB"},
          {"Nederlandse Spoorwegen", "NS"},
          {"Danske Statsbaner", "DSB"},
          {"Ferrovie dello Stato", "FS"},
          {"Statens J\xE4rnv\xE4gar", "SJ"},
          {"Norges Statsbaner", "NSB"},
          {"Red Nacional de los Ferrocarriles Espa\xF1oles", "RENFE"},
          {"Soci\xE9t\xE9 Nationale des Chemins de Fer Luxembourgeois", "CFL"},
          {"Magyar \xC1llamvasutak", "M\xC1V"},
          {"British Railways", "BR"}}},
        {2,
         {{"Amtrak", "AMTK"},
          {"Atchison, Topeka and Santa Fe Railway", "ATSF"},
          {"Baltimore and Ohio Railroad", "B&O"},
          {"Burlington Northern Santa Fe", "BNSF"},
          {"Canadian National Railway", "CN"},
          {"Canadian Pacific Railway", "CP"},
          {"Chesapeake and Ohio Railway", "C&O"},
          {"CSX Transportation", "CSX"},
          {"Denver and Rio Grande Western Railroad", "D&RGW"},
          {"Great Northern Railway", "GN"},
          {"New York Central Railroad", "NYC"},
          {"Norfolk Southern Railway", "NS"},
          {"Pennsylvania Railroad", "PRR"},
          {"Southern Pacific Railroad", "SP"},
          {"Union Pacific Railroad", "UP"}}},
        {3,
         {{"Standard model", ""}, {"Special model", ""}, {"Limited special model", ""}, {"Set model", ""}}},
        {18,
         {{"B", ""},
          {"C", ""},
          {"D", ""},
          {"E", ""},
          {"1'C", ""},
          {"2'C", ""},
          {"1'D", ""},
          {"1'E", ""},
          {"1'C1'", ""},
          {"2'C1'", ""},
          {"1'D1'", ""},
          {"2'D1'", ""},
          {"B'B'", ""},
          {"C'C'", ""},
          {"Bo'Bo'", ""},
          {"Co'Co'", ""},
          {"Bo'2'Bo'", ""},
          {"1'Do1'", ""}}},
        {26,
         {{"NEM 651", ""},
          {"NEM 652", ""},
          {"PluX12", ""},
          {"PluX16", ""},
          {"PluX22", ""},
          {"Next18", ""},
          {"21MTC", ""}}},
    };
    return lists;
}

} // namespace

void AddStandardLookupValues(THilfsDBLists& lookups) {
    for (const StandardList& standard : StandardValues()) {
        // Indices past the end of the current set are skipped rather than created.
        if (standard.list >= lookups.Count()) continue;
        THilfsDBList& list = lookups.Items(standard.list);
        bool added = false;
        for (const StandardValue& v : standard.values) {
            // A name already in the list is skipped, so a second call adds nothing.
            if (list.ContainsName(v.name)) continue;
            THilfsDB& entry = list.AddNew();
            entry.Name = v.name;
            // Lists without abbreviations get an empty one, whatever the table holds.
            entry.Kuerzel = list.HasKuerzel ? v.kuerzel : "";
            added = true;
        }
        // Sorting runs only when something was added, so an unchanged list keeps its order.
        if (added) list.Sort();
    }
}

void ImportOldSubsidiaryData(const OldIniFile& ini, TAddressLists& addresses, THilfsDBLists& lookups) {
    const auto& addressTable = DefaultAddressLists();
    // Table entry i is imported into list i, up to the shorter of the table and the set, so the
    // lists must be in table order.
    for (int i = 0; i < static_cast<int>(addressTable.size()) && i < addresses.Count(); ++i)
        for (const auto& section : addressTable[static_cast<std::size_t>(i)].oldSections)
            addresses.Items(i).ImportIniSection(ini, section,
                                                addressTable[static_cast<std::size_t>(i)].hasKuerzel);
    const auto& lookupTable = DefaultLookupLists();
    // The old sections of one list are imported into it one after another, in table order.
    for (int i = 0; i < static_cast<int>(lookupTable.size()) && i < lookups.Count(); ++i)
        for (const auto& section : lookupTable[static_cast<std::size_t>(i)].oldSections)
            lookups.Items(i).ImportIniSection(ini, section,
                                              lookupTable[static_cast<std::size_t>(i)].hasKuerzel);
}

} // namespace kv
