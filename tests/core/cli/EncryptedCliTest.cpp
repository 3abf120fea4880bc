// The command-line tool and encrypted collections: encrypt and decrypt, the reading commands
// taking a passphrase (never from the command line itself), and refusals that write nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "core/crypto/EncryptedCollection.h"
#include "core/fileio/FileIo.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Result of one tool run: its exit code, captured standard output and standard error.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Standard input comes from input, /dev/null by default, so a tool wanting a passphrase finds no
// terminal and nothing to read. Standard error goes to stderr.txt in dir, overwritten by each run,
// and standard output is read through the pipe.
CliRun Cli(const std::string& args, const fs::path& dir, const std::string& input = "/dev/null") {
    const fs::path errFile = dir / "stderr.txt";
    const std::string cmd = std::string(KV_CLI) + " " + args + " <" + input + " 2>" + errFile.string();
    CliRun r{};
    std::FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 65536> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    // pclose returns a wait status; the code is -1 when the tool did not exit normally, for
    // example when killed by a signal.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the tool, so the error file is complete.
    r.err = ReadWholeFile(errFile);
    return r;
}

} // namespace

// Encrypted and decrypted again, the collection file is the same byte for byte; dump and export
// read the encrypted one as they read the plain one.
TEST(CliEncrypted, EncryptDecryptAndTheReadingCommands) {
    test::TempDir dir;
    const fs::path d = dir.path();
    // Both named "plain": the picture folder, which the export names, is the same.
    const std::string plain = (d / "plain.fvd").string(), sealed = (d / "plain.fvdx").string();
    const std::string pf = "--passphrase-file " + (d / "pf").string();
    // Every command in this test takes its passphrase from this one file, so the trailing newline
    // is treated the same way each time.
    WriteFileAtomically(d / "pf", "Stellwerk am Nordkopf\n");
    ASSERT_EQ(Cli("generate " + plain + " --articles 40 --seed 3", d).code, 0);

    const CliRun enc = Cli("encrypt " + plain + " " + sealed + " " + pf, d);
    ASSERT_EQ(enc.code, 0) << enc.err;
    // Besides succeeding, encrypt tells on standard error what it leaves unencrypted.
    EXPECT_NE(enc.err.find("not encrypted"), std::string::npos) << "it says what stays in the clear";
    EXPECT_TRUE(IsEncryptedCollection(ReadWholeFile(sealed)));
    EXPECT_FALSE(fs::exists(d / "s.fvdc"));

    const CliRun dumpPlain = Cli("dump " + plain, d);
    const CliRun dumpSealed = Cli("dump " + sealed + " " + pf, d);
    ASSERT_EQ(dumpSealed.code, 0) << dumpSealed.err;
    // The dumps must match byte for byte, so reading the encrypted collection differs only by the
    // passphrase option.
    EXPECT_EQ(dumpSealed.out, dumpPlain.out);
    // The passphrase may come from standard input too.
    EXPECT_EQ(Cli("dump " + sealed + " --passphrase -", d, (d / "pf").string()).out, dumpPlain.out);
    ASSERT_EQ(Cli("export " + sealed + " " + (d / "s.txt").string() + " " + pf, d).code, 0);
    ASSERT_EQ(Cli("export " + plain + " " + (d / "p.txt").string(), d).code, 0);
    EXPECT_EQ(ReadWholeFile(d / "s.txt"), ReadWholeFile(d / "p.txt"));

    const std::string back = (d / "back.fvd").string();
    const CliRun dec = Cli("decrypt " + sealed + " " + back + " " + pf, d);
    ASSERT_EQ(dec.code, 0) << dec.err;
    // Decrypting restores the original collection bytes exactly, not just an equal dump.
    EXPECT_TRUE(ReadWholeFile(back) == ReadWholeFile(plain));
}

TEST(CliEncrypted, RefusalsWriteNothing) {
    test::TempDir dir;
    const fs::path d = dir.path();
    const std::string plain = (d / "plain.fvd").string(), sealed = (d / "s.fvdx").string();
    WriteFileAtomically(d / "pf", "Stellwerk am Nordkopf\n");
    WriteFileAtomically(d / "wrong", "Stellwerk am Suedkopf\n");
    ASSERT_EQ(Cli("generate " + plain + " --articles 5", d).code, 0);
    ASSERT_EQ(Cli("encrypt " + plain + " " + sealed + " --passphrase-file " + (d / "pf").string(), d).code,
              0);
    const std::string good = ReadWholeFile(sealed);
    // Three damaged copies: the last five bytes cut off, one bit flipped in the middle byte, and
    // only the first 30 bytes kept.
    WriteFileAtomically(d / "cut.fvdx", good.substr(0, good.size() - 5));
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 1;
    WriteFileAtomically(d / "flip.fvdx", flipped);
    WriteFileAtomically(d / "head.fvdx", good.substr(0, 30));
    const std::string out = (d / "out.fvd").string();
    // Each case gives the arguments, the expected exit code and a piece of the expected standard
    // error. Every case writes to out or o.fvdx, and neither may exist after any case. The codes
    // here are 2 for misused options or file kinds, 4 for passphrase trouble and damage that
    // cannot be told from it, and 3 for the 30-byte head.
    const struct {
        std::string args;
        int code;
        std::string message;
    } cases[] = {
        {"decrypt " + sealed + " " + out + " --passphrase Stellwerk", 2, "never taken from the command line"},
        {"decrypt " + sealed + " " + out + " --passphrase-file " + (d / "wrong").string(), 4,
         kMsgWrongPassphrase},
        {"decrypt " + sealed + " " + out, 4, "give its passphrase"}, // no terminal, nothing given
        // A small file is one chunk: its damage cannot be told from a wrong passphrase.
        {"decrypt " + (d / "cut.fvdx").string() + " " + out + " --passphrase-file " + (d / "pf").string(), 4,
         "or the file is damaged"},
        {"decrypt " + (d / "flip.fvdx").string() + " " + out + " --passphrase-file " + (d / "pf").string(), 4,
         "or the file is damaged"},
        {"decrypt " + (d / "head.fvdx").string() + " " + out + " --passphrase-file " + (d / "pf").string(), 3,
         kMsgEncryptedDamaged},
        {"decrypt " + plain + " " + out + " --passphrase-file " + (d / "pf").string(), 2,
         "no encrypted collection"},
        {"decrypt " + sealed + " " + (d / "o.fvdx").string() + " --passphrase-file " + (d / "pf").string(), 2,
         "plain collection"},
        {"encrypt " + plain + " " + out + " --passphrase-file " + (d / "pf").string(), 2, "ends in .fvdx"},
        {"encrypt " + sealed + " " + (d / "o.fvdx").string() + " --passphrase-file " + (d / "pf").string(), 2,
         "encrypted already"},
        {"encrypt " + plain + " " + (d / "o.fvdx").string(), 4, "needs a passphrase"},
    };
    // The existence checks run after every case, so one stray output fails that case and each
    // later one.
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args, d);
        EXPECT_EQ(r.code, c.code) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.args;
        EXPECT_FALSE(fs::exists(d / "o.fvdx")) << c.args;
    }
    // None of the refusals touched the sealed source.
    EXPECT_TRUE(ReadWholeFile(sealed) == good);
    // A weak passphrase is taken, with a warning.
    WriteFileAtomically(d / "weak", "passwort1\n");
    // The weak passphrase still encrypts with exit code 0; the only difference is the warning on
    // standard error.
    const CliRun weak = Cli("encrypt " + plain + " " + (d / "w.fvdx").string() + " --passphrase-file " +
                                (d / "weak").string(),
                            d);
    EXPECT_EQ(weak.code, 0);
    EXPECT_NE(weak.err.find("most common passwords"), std::string::npos) << weak.err;
}
