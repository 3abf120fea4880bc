#pragma once
// The default address lists and lookup lists, and the import of the INI-style data files of
// older versions into them. The lookup lists are addressed by position, so their order is fixed.
#include <string>
#include <vector>

#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"

namespace kv {

class OldIniFile;

struct DefaultListInfo {
    std::string name;
    bool hasKuerzel = false;              // entries (addresses: keys of the old file) carry short forms
    std::vector<std::string> oldSections; // sections of an old data file imported into the list
};

inline constexpr int kGeneralLookupLists = 29;
inline constexpr int kGauges = 9;
inline constexpr int kListsPerGauge = 5;
inline constexpr int kDefaultLookupLists = kGeneralLookupLists + kGauges * kListsPerGauge; // 74

// Gauges 0..8 and the kinds of per-gauge list 0..4.
enum class GaugeListKind { InteriourLights, TailLights, SubstituteBulbs, MiddleWipers, Couplings };
// Position of the per-gauge lookup list of `gauge` (0 to 8) and `kind`: 29 + 5 * gauge + kind.
constexpr int GaugeListIndex(int gauge, GaugeListKind kind) {
    return kGeneralLookupLists + kListsPerGauge * gauge + static_cast<int>(kind);
}

// The 74 lookup lists in their fixed order.
const std::vector<DefaultListInfo>& DefaultLookupLists();
// "Manufacturers" (list 0) and "Dealers" (list 1).
const std::vector<DefaultListInfo>& DefaultAddressLists();

// Empties both sets and fills them with the default lists, all without entries.
void CreateDefaultLists(TAddressLists& addresses, THilfsDBLists& lookups);

// Puts the standard values into the lookup lists a first start makes: epochs, the European and
// American railway companies with their short forms, model kinds, axle arrangements and digital
// interfaces. Values a list holds already (ignoring ASCII case) are not added again; each list
// that gets values is sorted. Lists the set does not have are skipped.
void AddStandardLookupValues(THilfsDBLists& lookups);

// Runs ImportIniSection for every list and its old sections; lists the sets do not have are
// skipped. Existing entries stay, so importing the same file twice adds nothing the second time.
void ImportOldSubsidiaryData(const OldIniFile& ini, TAddressLists& addresses, THilfsDBLists& lookups);

} // namespace kv
