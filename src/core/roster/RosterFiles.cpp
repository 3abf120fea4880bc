/*
 * Shared helpers for the roster readers and writers: whole-file writes through AtomicFile, copying
 * an entry's picture into an export folder with a note in the ExportSummary when that fails, a
 * containment test on resolved paths, and lenient reading and formatting of dates and amounts
 * taken from other programs' files. Text from files is UTF-8 and FromFile turns it into the
 * articles' Windows-1252. Messages for the user are built in UTF-8, with the Cp1252 ids converted.
 */
#include "core/roster/RosterFiles.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "core/fileio/AtomicFile.h"
#include "core/fileio/FileCopy.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "core/text/NumberFormat.h"

namespace kv {

void WriteRosterFile(const std::filesystem::path& file, std::string_view bytes) {
    AtomicFile f(file);
    // The checks short-circuit, so Message() describes the first of the three steps that failed.
    if (!f.Open() || !f.Write(bytes) || !f.Commit()) throw RosterError(f.Message());
}

std::string CopyExportPicture(const RosterEntry& e, const std::filesystem::path& folder,
                              const std::string& stem, ExportSummary& summary, const PngConverter& toPng) {
    if (e.picture.empty()) return {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(e.picture, ec)) {
        summary.notes.push_back("Picture of \"" + Cp1252ToUtf8(e.id) + "\" not found: " + e.picture.string());
        return {};
    }
    const std::string ext = AsciiLowerCase(e.picture.extension().string());
    std::filesystem::create_directories(folder, ec);
    // Conversion is tried only when a converter is given and only for extensions other than .png
    // and .gif. When it returns false, the picture is copied below with its own extension, so a
    // ".JPG" picture becomes stem.png, or stem.jpg if conversion fails.
    if (toPng && ext != ".png" && ext != ".gif" && toPng(e.picture, folder / (stem + ".png"))) {
        ++summary.picturesCopied;
        return stem + ".png";
    }
    const std::string name = stem + ext;
    const FileCopyResult r = CopyFileInBlocks(e.picture, folder / name);
    if (!r.Ok()) {
        summary.notes.push_back("Picture of \"" + Cp1252ToUtf8(e.id) +
                                "\" not copied: " + Cp1252ToUtf8(r.message));
        return {};
    }
    ++summary.picturesCopied;
    return name;
}

bool LiesInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec1, ec2;
    const std::filesystem::path f = std::filesystem::canonical(file, ec1);
    const std::filesystem::path d = std::filesystem::canonical(folder, ec2);
    // A path that cannot be resolved, for example one that does not exist, counts as outside.
    if (ec1 || ec2) return false;
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi)
        if (fi == f.end() || *fi != *di) return false;
    // Every component of the folder must match in turn, and the file must then have at least one
    // more component, so a folder does not lie inside itself.
    return fi != f.end();
}

std::string IsoDate(double date) {
    const CivilDate d = DecodeDate(date);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::optional<double> LenientDate(std::string_view text) {
    const std::string t = Trim(text);
    int a = 0, b = 0, c = 0;
    char s1 = 0, s2 = 0;
    // Both separators must be the same character. Anything after the third number, such as a time,
    // is not read.
    if (std::sscanf(t.c_str(), "%d%c%d%c%d", &a, &s1, &b, &s2, &c) != 5 || s1 != s2) return std::nullopt;
    int y = a, m = b, d = c;
    // A "." means day.month.year and a "/" means month/day/year, while "-" keeps year-month-day as
    // read.
    if (s1 == '.')
        y = c, m = b, d = a;
    else if (s1 == '/')
        y = c, m = a, d = b;
    else if (s1 != '-')
        return std::nullopt;
    // Impossible days are refused, and so are years before 1800.
    if (!IsValidCivilDate(y, m, d) || y < 1800) return std::nullopt;
    return EncodeDate(y, m, d);
}

std::string AmountText(double amount) {
    return FixedDecimal(amount, 2);
}

std::optional<double> LenientAmount(std::string_view text) {
    std::string digits;
    std::size_t i = 0;
    const std::string t = Trim(text);
    while (i < t.size() && !(t[i] >= '0' && t[i] <= '9')) ++i;
    // Leading text such as a currency sign is skipped. The number ends at the first character that
    // is no digit, point or comma, and commas become points.
    for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.' || t[i] == ','); ++i)
        digits += t[i] == ',' ? '.' : t[i];
    // Only the last point is the decimal point ("1.234,50").
    const std::size_t last = digits.rfind('.');
    std::string clean;
    for (std::size_t k = 0; k < digits.size(); ++k)
        if (digits[k] != '.' || k == last) clean += digits[k];
    if (clean.empty() || clean == ".") return std::nullopt;
    double v = 0;
    // from_chars, not strtod: the C library's locale (German under Qt) must not turn "12.50" into 12.
    std::from_chars(clean.data(), clean.data() + clean.size(), v, std::chars_format::fixed);
    // Non-finite values, negative values and amounts above 1e12 are refused.
    if (!std::isfinite(v) || v < 0 || v > 1e12) return std::nullopt;
    return v;
}

std::string FromFile(std::string_view utf8) {
    return Trim(Utf8ToCp1252(utf8));
}

} // namespace kv
