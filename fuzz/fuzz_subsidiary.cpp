// Fuzz target for the subsidiary database reader (address and lookup sections) and the reader of
// the INI-style data files of older versions. Whatever the bytes, reading may only succeed or
// throw one of the reader's own errors. A file that reads completely is written again: reading
// that gives the same bytes once more.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fileio/FileErrors.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/OldIniFile.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/subsidiary/TAddress.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_subsidiary: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    kv::TAddressLists addresses;
    kv::THilfsDBLists lookups;
    bool complete = false;
    try {
        kv::ParseSubsidiaryDatabase(bytes, addresses, lookups);
        complete = true;
    } catch (const kv::EReadError&) {
    } catch (const kv::EAddressListsError&) {
    } catch (const kv::EHilfsDBListsError&) {
    }
    if (complete) {
        std::string again = kv::SerializeSubsidiaryDatabase(addresses, lookups);
        kv::TAddressLists a2;
        kv::THilfsDBLists l2;
        try {
            kv::ParseSubsidiaryDatabase(again, a2, l2);
        } catch (...) {
            Fail("a written file does not read back");
        }
        if (kv::SerializeSubsidiaryDatabase(a2, l2) != again) Fail("a round trip changed the file");
    }

    // The same bytes as an old INI-style data file, imported into the default lists.
    kv::OldIniFile ini = kv::OldIniFile::Parse(bytes);
    kv::TAddressLists defaultsA;
    kv::THilfsDBLists defaultsL;
    kv::CreateDefaultLists(defaultsA, defaultsL);
    kv::ImportOldSubsidiaryData(ini, defaultsA, defaultsL);

    (void)kv::IsValidEmail(bytes);
    (void)kv::NormaliseWebAddress(bytes);
    return 0;
}
