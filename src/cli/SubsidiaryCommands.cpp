/*
 * Runs the subsidiary subcommands on one file. dump loads the address lists and lookup lists and
 * prints them as one line of JSON on standard output. defaults fills both with the built-in lists
 * and saves them to the file. ToJson builds an insertion-ordered JSON object from the loaded lists
 * and converts every text from Cp1252 to UTF-8. RunSubsidiary checks the argument count, maps
 * write failures to exit 1 and maps any other exception to exit 3.
 */
#include "cli/SubsidiaryCommands.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

constexpr int kExitOk = 0, kExitWrite = 1, kExitUsage = 2, kExitRead = 3;

const char* const kSubsidiaryUsage =
    "usage:\n"
    "  kvrolvenda-cli subsidiary dump FILE      prints a subsidiary database file (.rvh) as JSON\n"
    "  kvrolvenda-cli subsidiary defaults OUT   writes a file with the default lists\n";

// The shape is {"addressLists":[{"name","addresses":[{field: text, ...}]}],
// "lookupLists":[{"Name","HasKuerzel","entries":[{"Name","Kuerzel"}]}]}. ordered_json keeps keys
// in insertion order, so each address lists its fields in index order 0 .. kFieldCount-1 under the
// names FieldNames gives.
nlohmann::ordered_json ToJson(const TAddressLists& addresses, const THilfsDBLists& lookups) {
    using nlohmann::ordered_json;
    ordered_json j;
    ordered_json addressLists = ordered_json::array();
    for (int i = 0; i < addresses.Count(); ++i) {
        const TAddressList& list = addresses.Items(i);
        ordered_json items = ordered_json::array();
        for (int k = 0; k < list.Count(); ++k) {
            ordered_json a;
            for (int f = 0; f < TAddress::kFieldCount; ++f)
                a[std::string(TAddress::FieldNames()[static_cast<std::size_t>(f)])] =
                    Cp1252ToUtf8(list.Items(k).Field(f));
            items.push_back(std::move(a));
        }
        addressLists.push_back({{"name", Cp1252ToUtf8(list.Name)}, {"addresses", std::move(items)}});
    }
    ordered_json lookupLists = ordered_json::array();
    for (int i = 0; i < lookups.Count(); ++i) {
        const THilfsDBList& list = lookups.Items(i);
        ordered_json entries = ordered_json::array();
        for (int k = 0; k < list.Count(); ++k)
            entries.push_back({{"Name", Cp1252ToUtf8(list.Items(k).Name)},
                               {"Kuerzel", Cp1252ToUtf8(list.Items(k).Kuerzel)}});
        lookupLists.push_back({{"Name", Cp1252ToUtf8(list.Name)},
                               {"HasKuerzel", list.HasKuerzel},
                               {"entries", std::move(entries)}});
    }
    j["addressLists"] = std::move(addressLists);
    j["lookupLists"] = std::move(lookupLists);
    return j;
}

} // namespace

int RunSubsidiary(int argc, char** argv) {
    std::string sub = argc > 2 ? argv[2] : "";
    // Exactly four arguments are taken: the program, "subsidiary", the subcommand and one file.
    // Anything else prints the usage and exits 2 before any file is touched.
    if (argc != 4 || (sub != "dump" && sub != "defaults")) {
        std::cerr << kSubsidiaryUsage;
        return kExitUsage;
    }
    std::string file = argv[3];
    TAddressLists addresses;
    THilfsDBLists lookups;
    try {
        if (sub == "dump") {
            LoadSubsidiaryDatabase(file, addresses, lookups);
            std::cout << ToJson(addresses, lookups).dump() << "\n";
        } else {
            CreateDefaultLists(addresses, lookups);
            SaveSubsidiaryDatabase(file, addresses, lookups);
        }
        return kExitOk;
    } catch (const ESubsidiaryWriteError& e) {
        std::cerr << Cp1252ToUtf8(e.what()) << (e.detail().empty() ? "" : " (" + e.detail() + ")") << "\n";
        return kExitWrite;
    } catch (const std::exception& e) {
        std::cerr << Cp1252ToUtf8(e.what()) << "\n";
        return kExitRead;
    }
}

} // namespace kv
