#pragma once
// Runs the command-line tool of the build (KV_CLI) through the shell with `args` as the shell
// should see them, standard input empty, and returns its exit code and what it printed. A run that
// outlasts `timeoutSeconds` is stopped, so a tool that waits forever fails its test instead of
// hanging the suite.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/fileio/FileIo.h"

namespace kv::test {

struct CliRun {
    int code;
    std::string out, err;
};

inline CliRun RunCli(const std::string& args, const std::filesystem::path& dir, int timeoutSeconds = 60) {
    const std::filesystem::path out = dir / "cli-stdout.txt", err = dir / "cli-stderr.txt";
    const std::string cmd = "timeout " + std::to_string(timeoutSeconds) + " " + std::string(KV_CLI) + " " +
                            args + " </dev/null >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(out), ReadWholeFile(err)};
}

} // namespace kv::test
