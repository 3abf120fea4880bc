/*
 * Runs the command-line program whose path is given by KV_CLI and checks its subsidiary commands:
 * writing a default file, dumping files as JSON, and the exit codes for an unreadable file and a
 * missing argument. Output is read through a pipe and parsed with nlohmann::json.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;

namespace {

// Runs the command through the shell with stderr discarded, appends stdout to out if one is given,
// and returns the exit status, or -1 when the pipe cannot be opened or the program does not exit
// normally.
int RunCli(const std::string& args, std::string* out = nullptr) {
    std::string cmd = std::string(KV_CLI) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        if (out) out->append(buf.data(), n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SubsidiaryCli, WritesDefaultsAndDumpsFilesAsJson) {
    test::TempDir dir;
    std::string out;
    // Paths are wrapped in single quotes so the shell passes them as one argument.
    ASSERT_EQ(RunCli("subsidiary defaults '" + (dir / "d.rvh").string() + "'"), 0);
    ASSERT_EQ(RunCli("subsidiary dump '" + (dir / "d.rvh").string() + "'", &out), 0);
    auto j = nlohmann::json::parse(out);
    ASSERT_EQ(j["addressLists"].size(), 2u);
    EXPECT_EQ(j["addressLists"][1]["name"], "Dealers");
    // The default file holds all 74 default lookup lists; list 1 has short forms and list 0 has no
    // entries.
    ASSERT_EQ(j["lookupLists"].size(), 74u);
    EXPECT_EQ(j["lookupLists"][1]["Name"], "European Railroads");
    EXPECT_EQ(j["lookupLists"][1]["HasKuerzel"], true);
    EXPECT_TRUE(j["lookupLists"][0]["entries"].empty());

    TAddressLists a;
    THilfsDBLists l;
    TAddress& m = a.AddList("Manufacturers").AddNew();
    m.Anzeigename = "M\xE4rklin";
    m.SetEmail(EmailField::Email_2, "service@example.de");
    l.AddList("Colors", false).AddNew() = THilfsDB("Gr\xFCn", "g");
    SaveSubsidiaryDatabase(dir / "m.rvh", a, l);
    out.clear();
    ASSERT_EQ(RunCli("subsidiary dump '" + (dir / "m.rvh").string() + "'", &out), 0);
    j = nlohmann::json::parse(out);
    const auto& address = j["addressLists"][0]["addresses"][0];
    // Every address is dumped as an object with 19 keys.
    EXPECT_EQ(address.size(), 19u);
    // A single high byte in a stored name comes out as a two-byte UTF-8 sequence, which
    // nlohmann::json needs in order to parse the output.
    EXPECT_EQ(address["Anzeigename"], "M\xC3\xA4rklin");
    EXPECT_EQ(address["Email_2"], "service@example.de");
    EXPECT_EQ(j["lookupLists"][0]["entries"][0]["Name"], "Gr\xC3\xBCn");
    EXPECT_EQ(j["lookupLists"][0]["entries"][0]["Kuerzel"], "g");

    std::FILE* f = std::fopen((dir / "bad.rvh").c_str(), "wb");
    std::fputs("nothing", f);
    std::fclose(f);
    // An unreadable file exits with 3, and a dump without a file name exits with 2.
    EXPECT_EQ(RunCli("subsidiary dump '" + (dir / "bad.rvh").string() + "'"), 3);
    EXPECT_EQ(RunCli("subsidiary dump"), 2);
}
