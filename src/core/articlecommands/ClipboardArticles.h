#pragma once
// The clipboard format of several articles, which the clipboard carries beside the one-article
// block (ClipboardArticle.h) under its own name. One article alone still goes in the one-article
// block only, so programs that read that block keep working; several go in this one:
//
//   8 bytes  "KVRArt\x01\x00" (the name and the version of this layout)
//   4 bytes  the number of articles n (little endian, 1 to kMaxClipboardArticles)
//   n times  4 bytes the length of the block, then one one-article block (record and text)
//   zero bytes only (the padding of a system memory block)
//
// The articles stand in the order of the selection.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/TDaten.h"

namespace kv {

// The name the format is registered under with the system's clipboard.
inline constexpr std::string_view kClipboardArticlesFormat = "KV Rolvenda articles";
// At most this many articles go through the clipboard at once; a block that claims more is refused.
inline constexpr std::size_t kMaxClipboardArticles = 1000000;

// Empty when `articles` is empty or holds more than kMaxClipboardArticles.
std::string EncodeClipboardArticles(std::span<const ArticleView> articles,
                                    const std::filesystem::path& pictureFolder);

// Reads a block as outside input: the count and every length are checked against what remains
// before anything is taken, each article is read as the one-article block is, and one bad article
// refuses the whole block. The articles come back with their texts, unlinked and owned by the
// caller; nothing when the block is refused.
std::optional<std::vector<std::unique_ptr<TDaten>>> DecodeClipboardArticles(std::string_view block);

} // namespace kv
