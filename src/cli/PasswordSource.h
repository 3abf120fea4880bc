#pragma once
// Where the command-line tool gets the password of a protected collection. A password given as
// `--password P` is visible to every user of the machine in the process list, so it may also
// come from the first line of a file (`--password-file FILE`), from standard input
// (`--password -`), or, when none of these is given and standard input is a terminal, it is
// asked for there without echo, and only when a file turns out to need one.
//
//     PasswordSource passwords(args.Get("--password"), args.Get("--password-file"));
//     options.askPassword = [&](int16_t) { return passwords.ForFile(file); };
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace kv::cli {

// A password option that cannot be used (both options, an unreadable file, no line on input).
class EPasswordSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The longest password line read from a file or standard input.
inline constexpr std::size_t kMaxPasswordLine = 4096;

class PasswordSource {
public:
    PasswordSource() = default;
    // Throws EPasswordSourceError when both are given.
    PasswordSource(std::optional<std::string> password, std::optional<std::string> passwordFile);
    // What the terminal question calls it ("Password", "Passphrase").
    void SetPromptName(std::string name) { promptName_ = std::move(name); }

    // The password the options give (read once from the file or standard input), or none.
    // Never asks.
    std::optional<std::string> Given();
    // For a file that needs a password: the one the options give, else one typed on the
    // terminal when standard input is one, else none.
    std::optional<std::string> ForFile(const std::filesystem::path& file);

private:
    std::optional<std::string> password_;
    std::optional<std::string> passwordFile_;
    std::optional<std::string> read_; // what the file or standard input gave, read once
    std::string promptName_ = "Password";
};

// The first line of `in` without its line end (LF or CR LF); throws EPasswordSourceError when
// there is no line or it is longer than kMaxPasswordLine. `what` names the source in messages.
std::string FirstLine(std::FILE* in, const std::string& what);

} // namespace kv::cli
