#pragma once
// What the text import checks before and while it reads a file, so that nothing is taken in
// silently wrong: the file must be text in the expected encoding, is read with a bound on its
// size, and every line or value that could not be read is named by its line.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// Reads the file, stopping as soon as it grows past `maxBytes`; only a regular file is read (a
// device or a named pipe is refused at once). Throws EImportRefused "The file is too large to be
// imported." and EReadError.
std::string ReadImportFile(const std::filesystem::path& file, std::size_t maxBytes);

// Throws EImportRefused when `bytes` is not text the import can read: empty, UTF-16, holding zero
// bytes or other control characters (a program, a picture), or for CSV (UTF-8) not valid UTF-8.
// The message names the first line at fault.
void CheckImportIsText(std::string_view bytes, bool csvUtf8);

// The line ending of a file: '\n' (also for "\r\n"), or '\r' for a file with carriage returns only.
char LineEndOf(std::string_view bytes);

// The 1-based line of the byte at `offset`.
std::size_t LineAt(std::string_view bytes, std::size_t offset, char lineEnd);

// Problems found while importing, each naming its line; only the first few lines are kept as
// texts, in the order of the file.
struct ImportProblems {
    static constexpr std::size_t kListed = 10;
    std::vector<std::pair<std::size_t, std::string>> listed; // line, message
    std::size_t count = 0;
    std::size_t rowsDropped = 0;
    // Whether a problem of `line` would be listed (so its message is worth making).
    bool Wants(std::size_t line) const { return listed.size() < kListed || line < listed.back().first; }
    void Add(std::size_t line, std::string message);
    // The listed problems, one a line, and how many more there were.
    std::string Summary() const;
};

// A decimal value that the plain reading took only in part or not at all: exponent forms are
// read whole ("1.2E+05" is 120000); a value beyond the range of numbers ("1e309") or not a number
// reads as 0. Gives the value to store, and a description of the fault when there was one.
struct NumberCheck {
    double value = 0;
    std::optional<std::string> problem;
};
NumberCheck CheckDecimalValue(std::string_view text, double readValue);
// A whole number (a quantity, a year) that is not one or lies outside the 32-bit range.
std::optional<std::string> WholeValueProblem(std::string_view text);

} // namespace kv
