#pragma once
// The block of the private clipboard format: one article record as the collection file writes
// it in format version 250, followed by the article's text as one string, and nothing else. The
// picture names are made absolute with the picture folder of the collection copied from.
//
// The strings are written unscrambled, as a collection without password writes them, whatever
// the password of the collection copied from: the block names no key of its own, so only a
// fixed key lets a collection with another password read the texts back.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/records/TDaten.h"

namespace kv {

inline constexpr std::string_view kMsgClipboardUnreadable =
    "The clipboard holds no readable KV Rolvenda article (the data are damaged or come from another "
    "program). Nothing was pasted.";

std::string EncodeClipboardArticle(const TDaten& article, const std::filesystem::path& pictureFolder);

// Reads a block as outside input: every length is checked against what remains; only zero bytes
// may follow the text (the padding of a system memory block). On success `out` holds the record's
// fields and a text block with the text; otherwise false and `out` is unchanged.
bool DecodeClipboardArticle(std::string_view block, TDaten& out);

} // namespace kv
