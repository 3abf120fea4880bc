// Passwords that stay out of the process list: from a file, from standard input, and typed on
// the terminal without echo.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/fileformat/CollectionFile.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Runs the tool through the shell with standard input from `input` and standard error going to
// stderr.txt in dir, which each call overwrites; standard output is read to its end. The arguments
// go to the shell unquoted, and the code is -1 unless the tool exited normally.
CliRun Cli(const std::string& args, const fs::path& dir, const std::string& input = "/dev/null") {
    const fs::path errFile = dir / "stderr.txt";
    const std::string cmd = std::string(KV_CLI) + " " + args + " <" + input + " 2>" + errFile.string();
    CliRun r{};
    std::FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 65536> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadWholeFile(errFile);
    return r;
}

// Everything the terminal shows until the tool ends; `typed` is typed once the tool asks.
struct TerminalRun {
    int code = -1;
    std::string screen;
};

TerminalRun OnTerminal(const std::vector<std::string>& args, const std::string& typed) {
    int master = -1;
    // forkpty makes a new terminal the child's standard streams, so the tool sees a terminal and
    // may ask for the password; the parent reads and writes the other end through master.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(KV_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KV_CLI, argv.data());
        // Reached only when execv fails; _exit ends the child without running the test process's
        // exit handlers.
        _exit(127);
    }
    TerminalRun r;
    bool answered = false;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        // Each read waits at most 20 seconds for new output.
        if (poll(&p, 1, 20000) <= 0) break; // the tool hangs: give up
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break; // the tool ended (EIO once the terminal's other end is closed)
        r.screen.append(buf, static_cast<std::size_t>(n));
        // The typed text is written once, and only when the screen holds both "Password for" and
        // ": ", so the tool is already asking; a run that never asks just reads until the tool
        // ends.
        if (!answered && r.screen.find(": ") != std::string::npos &&
            r.screen.find("Password for") != std::string::npos) {
            answered = true;
            if (write(master, typed.data(), typed.size()) < 0) break;
        }
    }
    int status = 0;
    // After a normal end, the child has exited but not yet been reaped, so the kill changes
    // nothing; waitpid then collects the status.
    kill(child, SIGKILL); // only when it still runs after a failure above
    waitpid(child, &status, 0);
    close(master);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TEST(CliPassword, FromAFileOrStandardInput) {
    test::TempDir dir;
    const fs::path d = dir.path();
    const std::string file = (d / "p.fvd").string();
    WriteFileAtomically(d / "pw", "Geheim\n");
    // generate protects the file with the pw file's first line, without its newline, as the dump
    // with the plain option proves.
    ASSERT_EQ(Cli("generate " + file + " --articles 3 --password-file " + (d / "pw").string(), d).code, 0);
    ASSERT_EQ(Cli("dump " + file + " --password Geheim", d).code, 0); // the file's password is the line

    WriteFileAtomically(d / "crlf", "Geheim\r\nsecond line\r\n");
    WriteFileAtomically(d / "bare", "Geheim");
    WriteFileAtomically(d / "wrong", "geheim\n");
    WriteFileAtomically(d / "empty", "");
    WriteFileAtomically(d / "long", std::string(5000, 'x'));
    // Each case gives the options, the file fed to standard input, the expected exit code and a
    // text that standard error must contain; an empty message matches any output.
    const struct {
        std::string options;
        std::string input;
        int code;
        std::string message; // in stderr
    } cases[] = {
        {"--password-file " + (d / "pw").string(), "/dev/null", 0, ""},
        {"--password-file " + (d / "crlf").string(), "/dev/null", 0, ""},
        {"--password -", (d / "pw").string(), 0, ""},
        {"--password -", (d / "bare").string(), 0, ""},
        {"--password-file " + (d / "wrong").string(), "/dev/null", 4, "protected by a password"},
        {"--password-file " + (d / "missing").string(), "/dev/null", 4, "Cannot read the password file"},
        {"--password -", (d / "empty").string(), 4, "No password in standard input."},
        {"--password -", (d / "long").string(), 4, "longer than 4096 bytes"},
        // Not on a terminal and no password given: no question, the missing password fails.
        {"", "/dev/null", 4, "protected by a password"},
        {"--password Geheim --password-file " + (d / "pw").string(), "/dev/null", 2, "not both"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli("dump " + file + " " + c.options, d, c.input);
        EXPECT_EQ(r.code, c.code) << c.options << " < " << c.input << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.options << ": " << r.err;
    }
    // An unprotected file never reads standard input.
    const std::string open = (d / "open.fvd").string();
    ASSERT_EQ(Cli("generate " + open + " --articles 1", d).code, 0);
    // Without protection, the missing password file is never opened, so dump still succeeds.
    EXPECT_EQ(Cli("dump " + open + " --password-file " + (d / "missing").string(), d).code, 0);
}

TEST(CliPassword, AskedOnTheTerminalWithoutEcho) {
    test::TempDir dir;
    const std::string file = (dir.path() / "p.fvd").string();
    ASSERT_EQ(Cli("generate " + file + " --articles 2 --password Geheim", dir.path()).code, 0);

    // The prompt names the file. With echo off, the typed password never appears in the screen
    // text, and the dump's JSON follows.
    const TerminalRun ok = OnTerminal({"dump", file}, "Geheim\n");
    EXPECT_EQ(ok.code, 0) << ok.screen;
    EXPECT_NE(ok.screen.find("Password for " + file + ": "), std::string::npos) << ok.screen;
    EXPECT_EQ(ok.screen.find("Geheim"), std::string::npos) << ok.screen; // never shown
    EXPECT_NE(ok.screen.find("\"articles\""), std::string::npos);

    const TerminalRun wrong = OnTerminal({"dump", file}, "falsch\n");
    EXPECT_EQ(wrong.code, 4) << wrong.screen;
    EXPECT_EQ(wrong.screen.find("falsch"), std::string::npos) << wrong.screen;

    // An unprotected file asks nothing.
    const std::string open = (dir.path() / "open.fvd").string();
    ASSERT_EQ(Cli("generate " + open + " --articles 1", dir.path()).code, 0);
    // No prompt appears here, so the empty typed text is never written.
    const TerminalRun quiet = OnTerminal({"dump", open}, "");
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.screen.find("Password"), std::string::npos);
}

TEST(CliPassword, HelpWarnsAboutThePasswordOnTheCommandLine) {
    test::TempDir dir;
    const CliRun help = Cli("--help", dir.path());
    // The help names the visibility of --password and offers --password-file instead.
    EXPECT_NE(help.out.find("--password P on the command line can be seen by every user"), std::string::npos);
    EXPECT_NE(help.out.find("--password-file FILE"), std::string::npos);
    // The password is said to be no encryption, and where protection is.
    EXPECT_NE(help.out.find("It is NOT encryption"), std::string::npos);
    EXPECT_NE(help.out.find("encrypt the collection"), std::string::npos);
}
