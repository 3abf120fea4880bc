#pragma once
// The maintenance of the subsidiary data: private copies of the address lists and lookup lists
// that the maintenance dialog edits and hands back only on OK, the chooser over both (address
// lists first), adding, deleting, backups and the import of old data files. Loading a backup
// reads into temporary lists first, so a damaged backup changes nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"

namespace kv {

inline constexpr const char* kBackupFileName = "Sicherungskopie Hilfsdatenbanken.rvh";
inline constexpr const char* kBackupFilter = "Hilfsdatenbanken (*.rvh)|*.rvh|Alle Dateien (*.*)|*.*";
inline constexpr const char* kBackupExtension = "rvh";
inline constexpr const char* kOldLookupFileName = "db.fvb";
inline constexpr const char* kOldLookupFilter = "Alte Hilfsdatenbankendateien(*.fvb)|*.fvb";
inline constexpr const char* kMsgNoItemSelected = "No item selected!";
inline constexpr const char* kMsgDeleteItemQuestion = "Deleting selected item?";
inline constexpr const char* kMsgBackupDamaged =
    "The backup could not be read completely; the lists were left as they were.";

class LookupMaintenance {
public:
    // Copies of the program's lists; sets without lists get the default lists.
    LookupMaintenance(const TAddressLists& addresses, const THilfsDBLists& lookups);

    TAddressLists addresses;
    THilfsDBLists lookups;

    // The chooser: the names of the address lists, then those of the lookup lists.
    std::vector<std::string> ChooserNames() const;
    bool IsAddressList(int chooserIndex) const { return chooserIndex < addresses.Count(); }
    // The list behind a chooser position (null when there is none).
    TAddressList* AddressListAt(int chooserIndex);
    THilfsDBList* LookupListAt(int chooserIndex);
    // What the list box shows for the list at a chooser position: display names or names.
    std::vector<std::string> EntryNames(int chooserIndex) const;

    // Deletes the entry and returns the position to select afterwards (the one before, or 0;
    // -1 when the list is empty). An index out of range deletes nothing.
    int DeleteEntry(int chooserIndex, int entryIndex);

    // Writes both sets like the subsidiary database file (temporary file, then rename).
    void SaveBackup(const std::filesystem::path& file) const;
    // Reads a backup into temporary lists and takes them only when the whole file was read.
    // False (with the reason in `error`) leaves the lists as they were.
    bool LoadBackup(const std::filesystem::path& file, std::string& error);
    // Adds the entries of an old data file; what the lists hold already stays. False (with the
    // reason) when the file cannot be read.
    bool ImportOldFile(const std::filesystem::path& file, std::string& error);

    // Hands the copies back to the program's lists.
    void HandBack(TAddressLists& targetAddresses, THilfsDBLists& targetLookups) const;
};

} // namespace kv
