/*
 * Builds the picture-search request body and splits the reply text into a status and addresses.
 * FormEncode escapes each value byte by byte, PictureSearchBody joins the four fields with it, and
 * ParsePictureSearchReply cuts the text into lines, then takes the first as the status and the
 * rest as addresses.
 */
#include "core/online/PictureSearchProtocol.h"

namespace kv {

std::string FormEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        // The cast keeps bytes above 0x7F positive, so the shifts below index kHex with 0 to 15;
        // byte 0xE9 becomes "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (c == '*' || c == '-' || c == '.' || c == '@' || c == '_' || (c >= 'A' && c <= 'Z') ||
            (c >= 'a' && c <= 'z')) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string PictureSearchBody(std::string_view id, std::string_view item) {
    std::string body;
    body += "id=" + FormEncode(id) + "&";
    body += "item=" + FormEncode(item) + "&";
    body += "version=" + FormEncode("4000") + "&";
    body += "program=" + FormEncode("RV") + "&";
    return body;
}

PictureSearchReply ParsePictureSearchReply(std::string_view text, bool cut) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line without a line feed; with `cut` it may be incomplete and is dropped. A
        // text ending in a line feed never gets here, because `start` then equals the size.
        if (end == std::string_view::npos) {
            std::string_view last = text.substr(start);
            if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
            if (!cut) lines.emplace_back(last);
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines are kept here so that an empty first line still becomes the status; later
        // empty lines are filtered below.
        lines.emplace_back(line);
        start = end + 1;
    }
    PictureSearchReply r;
    // "OK\nA\n\nB" gives status "OK" and addresses A, B; with `cut`, "OK\nA\nB" gives only A.
    if (lines.empty()) return r;
    r.empty = false;
    r.status = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty()) r.addresses.push_back(std::move(lines[i]));
    return r;
}

} // namespace kv
