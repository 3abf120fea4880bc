/*
 * Gets a password from the command-line options, from the first line of a file or standard input,
 * or from a terminal prompt without echo. PasswordSource holds the two options, and the
 * constructor refuses both together. Given reads the file or standard input through FirstLine and
 * keeps the line in read_, so after the first successful read every later call returns the same
 * text without reading again. ForFile defers to Given whenever an option was given. Otherwise it
 * prompts only when standard input is a terminal, and EchoOff hides the typed characters until the
 * function returns.
 */
#include "cli/PasswordSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace kv::cli {

namespace {

// Switches the terminal's echo off for as long as it lives.
class EchoOff {
public:
    // When tcgetattr fails nothing is changed and active_ stays false. With ECHO cleared and
    // ECHONL set, typed characters stay hidden while the newline is still echoed, so the output
    // moves on after Enter. TCSAFLUSH also discards any input typed before the switch.
    explicit EchoOff(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    // Restores only when the constructor changed the settings, so a failed switch never writes
    // back the zeroed saved_.
    ~EchoOff() {
        if (active_) tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    // saved_ holds the terminal settings from before the switch. active_ records whether they were
    // changed and must be put back.
    termios saved_{};
    bool active_ = false;
};

} // namespace

// Reads byte by byte up to the first LF and leaves the rest of the stream unread. `any` tells an
// empty line (a lone LF, giving "") apart from input with no bytes at all, which throws. The
// length check comes after the LF test and before each push, so up to kMaxPasswordLine bytes plus
// the LF pass and one byte more throws. A trailing CR counts toward that limit before it is
// stripped.
std::string FirstLine(std::FILE* in, const std::string& what) {
    std::string line;
    bool any = false;
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
        any = true;
        if (c == '\n') break;
        if (line.size() >= kMaxPasswordLine)
            throw EPasswordSourceError("The password in " + what + " is longer than " +
                                       std::to_string(kMaxPasswordLine) + " bytes.");
        line.push_back(static_cast<char>(c));
    }
    if (!any) throw EPasswordSourceError("No password in " + what + ".");
    // Only one CR directly before the end is removed, so a CR LF line gives the same text as an LF
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

PasswordSource::PasswordSource(std::optional<std::string> password, std::optional<std::string> passwordFile)
    : password_(std::move(password)), passwordFile_(std::move(passwordFile)) {
    if (password_ && passwordFile_)
        throw EPasswordSourceError("Give --password or --password-file, not both.");
}

// A cached read_ wins, so the file or standard input is read only until one read succeeds; a read
// that throws leaves read_ empty, and the next call tries again. "-" means standard input; any
// other --password value is returned as it is, and with neither option the result is nullopt.
std::optional<std::string> PasswordSource::Given() {
    if (read_) return read_;
    if (passwordFile_) {
        // fclose as the deleter closes the file on every path out of this block, including when
        // FirstLine throws.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(passwordFile_->c_str(), "rb"),
                                                          &std::fclose);
        if (!f)
            throw EPasswordSourceError("Cannot read the password file \"" + *passwordFile_ +
                                       "\": " + std::strerror(errno) + ".");
        read_ = FirstLine(f.get(), "the password file \"" + *passwordFile_ + "\"");
        return read_;
    }
    if (password_ && *password_ == "-") {
        read_ = FirstLine(stdin, "standard input");
        return read_;
    }
    return password_;
}

std::optional<std::string> PasswordSource::ForFile(const std::filesystem::path& file) {
    // Any given option settles the answer without a prompt. Without options, and with standard
    // input not a terminal, the result is no password and nothing is read.
    if (password_ || passwordFile_) return Given();
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    // Echo goes off before the question shows, so nothing typed after it is ever shown.
    EchoOff quiet(STDIN_FILENO);
    std::cerr << promptName_ << " for " << file.string() << ": " << std::flush;
    // FirstLine throws on input that ends with no bytes (Ctrl+D at the prompt) and on a line
    // longer than kMaxPasswordLine; both give no password here. EchoOff restores echo as the
    // function returns.
    try {
        return FirstLine(stdin, "the terminal");
    } catch (const EPasswordSourceError&) {
        return std::nullopt; // Ctrl+D: no password
    }
}

} // namespace kv::cli
