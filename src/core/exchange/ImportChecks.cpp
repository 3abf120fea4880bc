/*
 * Checks a file before and during a text import. It reads the file under a size limit and refuses
 * UTF-16 files, blank files, files with control characters and, for UTF-8 CSV, invalid byte
 * sequences, throwing EImportRefused with the offending line. Line numbers come from LineEndOf and
 * LineAt, which count the file's own line-end character. ImportProblems counts every problem but
 * keeps a short list sorted by line. The value checks produce a message whenever a cell was read
 * as something other than its text.
 */
#include "core/exchange/ImportChecks.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/exchange/TextImport.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/RegularFile.h"
#include "core/text/Ascii.h"
#include "core/text/DecimalInput.h"

namespace kv {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Accepts an optional sign, digits and at most one point, with at least one digit: "-.5" passes,
// while "." and "1e3" do not.
bool IsPlainDecimal(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view s = trimmed;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    std::size_t digits = 0;
    bool point = false;
    for (char ch : s) {
        if (ch >= '0' && ch <= '9')
            ++digits;
        else if (ch == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

// The length of a valid UTF-8 sequence at the start of `s`, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    // Lead bytes C0 and C1 could only encode values below 0x80.
    if (n == 2 && b < 0xC2) return 0; // overlong
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    if (n == 3) {
        // The first two bytes settle the range. E0 80 gives 0, which is overlong, and ED A0 gives
        // 0xD800, a surrogate.
        const unsigned cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[1]) & 0x3Fu) << 6);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    }
    if (n == 4) {
        // F4 90 gives 0x110000, which is beyond the last code point.
        const unsigned cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(s[1]) & 0x3Fu) << 12);
        if (cp < 0x10000 || cp > 0x10FFFF) return 0;
    }
    return n;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

} // namespace

std::string ReadImportFile(const std::filesystem::path& file, std::size_t maxBytes) {
    try {
        return ReadRegularFile(file, maxBytes);
    } catch (const EFileTooLarge&) {
        throw EImportRefused("The file is too large to be imported.");
    }
}

// '\r' is used only when there is no '\n' at all; CRLF files are counted by '\n'.
char LineEndOf(std::string_view bytes) {
    return bytes.find('\n') == std::string_view::npos && bytes.find('\r') != std::string_view::npos ? '\r'
                                                                                                    : '\n';
}

std::size_t LineAt(std::string_view bytes, std::size_t offset, char lineEnd) {
    offset = std::min(offset, bytes.size());
    return 1 + static_cast<std::size_t>(
                   std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), lineEnd));
}

void CheckImportIsText(std::string_view bytes, bool csvUtf8) {
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        throw EImportRefused(
            "The file is UTF-16 text, which the import does not read. Please save it as UTF-8 (CSV) "
            "or as ANSI text and import it again.");
    // The UTF-8 byte order mark holds no line end, so the line numbers stay the same after it is
    // skipped.
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    if (Trim(bytes).empty()) throw EImportRefused("The file is empty; nothing was imported.");
    const char lineEnd = LineEndOf(bytes);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F)
            throw EImportRefused("The file is not a text file: line " +
                                 std::to_string(LineAt(bytes, i, lineEnd)) +
                                 " holds control characters. Nothing was imported.");
        // Only for UTF-8 CSV is each multi-byte sequence checked and skipped whole; otherwise
        // bytes from 0x80 up count as single-byte text.
        if (csvUtf8 && b >= 0x80) {
            const std::size_t n = Utf8SequenceLength(bytes.substr(i));
            if (n == 0)
                throw EImportRefused(
                    "The file is not UTF-8 text: line " + std::to_string(LineAt(bytes, i, lineEnd)) +
                    " holds other bytes. Please save it as CSV (UTF-8), or import it as a text "
                    "file. Nothing was imported.");
            i += n;
            continue;
        }
        ++i;
    }
}

// Every problem is counted, but only those Wants accepts are listed. A new entry goes after
// existing ones on the same line, and above kListed entries the highest line is dropped.
void ImportProblems::Add(std::size_t line, std::string message) {
    ++count;
    if (!Wants(line)) return;
    const auto at = std::upper_bound(listed.begin(), listed.end(), line,
                                     [](std::size_t l, const auto& entry) { return l < entry.first; });
    listed.emplace(at, line, std::move(message));
    if (listed.size() > kListed) listed.pop_back();
}

std::string ImportProblems::Summary() const {
    std::string out;
    for (const auto& [line, m] : listed) out += m + "\n";
    if (count > listed.size()) out += "... and " + std::to_string(count - listed.size()) + " more.\n";
    return out;
}

// Returns readValue unchanged and without a problem for a blank or plain decimal text. Otherwise
// it tries the exponent form, which must use the whole text.
NumberCheck CheckDecimalValue(std::string_view text, double readValue) {
    NumberCheck r{readValue, std::nullopt};
    const std::string normalised = NormaliseDecimalText(text);
    if (Trim(normalised).empty() || IsPlainDecimal(normalised)) return r;
    // An exponent form, as spreadsheets write large and small numbers.
    const std::string trimmed = Trim(normalised);
    const std::string_view s = trimmed;
    // from_chars does not take a leading '+', so it is skipped.
    const char* first = s.data() + (!s.empty() && s.front() == '+' ? 1 : 0);
    double value = 0;
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), value, std::chars_format::general);
    // "1.5e3" gives 1500 with no problem; "1e999" is out of range and gives 0 with a message.
    if (end == s.data() + s.size() && first != end) {
        if (ec == std::errc() && std::isfinite(value)) {
            r.value = value;
            return r;
        }
        r.value = 0;
        r.problem = Quoted(text) + " lies beyond the range of numbers and was read as 0";
        return r;
    }
    // to_chars, not snprintf: the C library's locale would write "3,5" under German settings.
    char shown[64];
    // Fifteen significant digits. If to_chars fails, the value part of the message is left empty.
    const auto written =
        std::to_chars(shown, shown + sizeof shown, readValue, std::chars_format::general, 15);
    r.problem = Quoted(text) + " is not a number and was read as " +
                std::string(shown, written.ec == std::errc() ? written.ptr : shown);
    return r;
}

std::optional<std::string> WholeValueProblem(std::string_view text) {
    if (Trim(text).empty() || ParseWholeInteger(text)) return std::nullopt;
    return Quoted(text) + " is not a whole number between -2147483648 and 2147483647 and was read as 0";
}

} // namespace kv
