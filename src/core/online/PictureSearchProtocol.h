#pragma once
// The picture-search endpoint's request and reply: the form encoding of the request body and
// the reply lines (a status, then picture addresses).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Byte by byte: "*", "-", ".", "@", "A"-"Z", "_", "a"-"z" stay; a blank becomes "+"; every other
// byte, digits included, becomes "%" and two upper-case hexadecimal digits ("4000" is
// "%34%30%30%30").
std::string FormEncode(std::string_view bytes);

// "id=<id>&item=<item>&version=4000&program=RV&", every value form-encoded. Nothing that
// identifies the user is sent.
std::string PictureSearchBody(std::string_view id, std::string_view item);

struct PictureSearchReply {
    bool empty = true;                  // no lines at all: nothing found
    std::string status;                 // line 1, "OK" when all is well
    std::vector<std::string> addresses; // the following lines, in order
};

// Splits the reply text into lines at LF, dropping a CR before it. An empty text has no lines;
// a final line break does not start another line. With `cut` (the text was cut at the size
// limit) the last, unfinished line is dropped. Empty address lines are skipped.
PictureSearchReply ParsePictureSearchReply(std::string_view text, bool cut = false);

} // namespace kv
