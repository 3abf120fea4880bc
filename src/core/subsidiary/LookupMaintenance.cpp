/*
 * Keeps private copies of the address and lookup sets for the maintenance dialog and maps one
 * chooser index onto both. Positions 0 to addresses.Count()-1 are address lists, and later
 * positions are lookup lists counted from there. Editing goes through AddressListAt, LookupListAt
 * and DeleteEntry on the copies; backups and old-file imports also act on them. HandBack copies
 * them into the program's sets, so nothing reaches the program before that call.
 */
#include "core/subsidiary/LookupMaintenance.h"

#include <exception>

#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/OldIniFile.h"
#include "core/subsidiary/SubsidiaryDatabase.h"

namespace kv {

// Both default sets are built every time but used only for an empty input; each set is decided
// alone, so empty address lists with filled lookup lists gives the default address lists beside
// the caller's lookups.
LookupMaintenance::LookupMaintenance(const TAddressLists& a, const THilfsDBLists& l) {
    TAddressLists defaultAddresses;
    THilfsDBLists defaultLookups;
    CreateDefaultLists(defaultAddresses, defaultLookups);
    addresses.Assign(a.Count() > 0 ? a : defaultAddresses);
    lookups.Assign(l.Count() > 0 ? l : defaultLookups);
}

std::vector<std::string> LookupMaintenance::ChooserNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < addresses.Count(); ++i) names.push_back(addresses.Items(i).Name);
    for (int i = 0; i < lookups.Count(); ++i) names.push_back(lookups.Items(i).Name);
    return names;
}

TAddressList* LookupMaintenance::AddressListAt(int c) {
    return c >= 0 && c < addresses.Count() ? &addresses.Items(c) : nullptr;
}

THilfsDBList* LookupMaintenance::LookupListAt(int c) {
    // The lookup index is the chooser index minus the address count: with 2 address lists, chooser
    // 2 is lookup 0 and chooser 1 gives null here.
    const int i = c - addresses.Count();
    return c >= 0 && i >= 0 && i < lookups.Count() ? &lookups.Items(i) : nullptr;
}

std::vector<std::string> LookupMaintenance::EntryNames(int c) const {
    std::vector<std::string> out;
    // The non-const lookups are reused; the lists are only read below.
    auto& self = const_cast<LookupMaintenance&>(*this);
    if (const TAddressList* a = self.AddressListAt(c))
        for (int i = 0; i < a->Count(); ++i) out.push_back(a->Items(i).Anzeigename);
    else if (const THilfsDBList* l = self.LookupListAt(c))
        for (int i = 0; i < l->Count(); ++i) out.push_back(l->Items(i).Name);
    return out;
}

int LookupMaintenance::DeleteEntry(int c, int entry) {
    int count = 0;
    if (TAddressList* a = AddressListAt(c)) {
        // Nothing is deleted for an index out of range: a negative one comes back unchanged (-1
        // gives -1), a too-large one gives the last index (5 in a 3-entry list gives 2, in an
        // empty list -1).
        if (entry < 0 || entry >= a->Count()) return entry < a->Count() ? entry : a->Count() - 1;
        a->Delete(entry);
        count = a->Count();
    } else if (THilfsDBList* l = LookupListAt(c)) {
        if (entry < 0 || entry >= l->Count()) return entry < l->Count() ? entry : l->Count() - 1;
        l->Delete(entry);
        count = l->Count();
    } else {
        return -1;
    }
    if (count == 0) return -1;
    // Deleting entry 3 selects 2; deleting entry 0 selects the new first entry.
    return entry > 0 ? entry - 1 : 0;
}

void LookupMaintenance::SaveBackup(const std::filesystem::path& file) const {
    SaveSubsidiaryDatabase(file, addresses, lookups);
}

bool LookupMaintenance::LoadBackup(const std::filesystem::path& file, std::string& error) {
    TAddressLists a;
    THilfsDBLists l;
    try {
        // Loads into the local sets so a throw leaves the copies untouched.
        LoadSubsidiaryDatabase(file, a, l);
    } catch (const std::exception& e) {
        error = std::string(kMsgBackupDamaged) + "\n" + e.what();
        return false;
    }
    addresses.Assign(a);
    lookups.Assign(l);
    return true;
}

bool LookupMaintenance::ImportOldFile(const std::filesystem::path& file, std::string& error) {
    try {
        ImportOldSubsidiaryData(OldIniFile::Load(file), addresses, lookups);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

void LookupMaintenance::HandBack(TAddressLists& targetAddresses, THilfsDBLists& targetLookups) const {
    targetAddresses.Assign(addresses);
    targetLookups.Assign(lookups);
}

} // namespace kv
