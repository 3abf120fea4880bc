/*
 * Wraps one-article blocks into the block of several articles: the signature, the count, then each
 * article's block behind its length. Decoding cuts each inner block out by its length prefix and
 * hands it to the one-article decoder, so that decoder's trailing-zero check applies within that
 * slice only. Any refusal, from a bad article or a read error, returns nothing at all, never part
 * of the list.
 */
#include "core/articlecommands/ClipboardArticles.h"

#include "core/articlecommands/ClipboardArticle.h"
#include "core/fileio/ByteReader.h"

namespace kv {

namespace {
constexpr std::string_view kSignature("KVRArt\x01\x00", 8);
// The smallest one-article block: every field of the record and the text, all empty. Checked
// against the bytes that remain before the count is trusted.
constexpr std::size_t kMinArticleBytes = 4 + 64;
} // namespace

std::string EncodeClipboardArticles(std::span<const ArticleView> articles,
                                    const std::filesystem::path& pictureFolder) {
    // Refused here as the decoder refuses it, so a block is never written that this program could
    // not read back; this limit also keeps the count within int32_t below.
    if (articles.empty() || articles.size() > kMaxClipboardArticles) return {};
    ByteWriter w;
    w.Bytes(kSignature);
    w.I32(static_cast<int32_t>(articles.size()));
    for (ArticleView a : articles) {
        const std::string one = EncodeClipboardArticle(*a, pictureFolder);
        w.I32(static_cast<int32_t>(one.size()));
        w.Bytes(one);
    }
    return std::move(w.Buffer());
}

std::optional<std::vector<std::unique_ptr<TDaten>>> DecodeClipboardArticles(std::string_view block) {
    std::vector<std::unique_ptr<TDaten>> out;
    try {
        ByteReader r(block);
        // A block shorter than the signature is refused before anything is read.
        if (r.Remaining() < kSignature.size() || r.Bytes(kSignature.size()) != kSignature)
            return std::nullopt;
        const int32_t n = r.I32();
        // The range check comes before Count, so a negative or oversized count is refused before
        // it becomes a size.
        if (n < 1 || static_cast<std::size_t>(n) > kMaxClipboardArticles) return std::nullopt;
        const std::size_t count = r.Count(n, kMinArticleBytes);
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view one = r.LengthPrefixed();
            auto a = std::make_unique<TDaten>();
            if (!DecodeClipboardArticle(one, *a)) return std::nullopt;
            out.push_back(std::move(a));
        }
        // Only zero padding may follow the last article; any other byte refuses the whole block.
        for (char c : r.Bytes(r.Remaining()))
            if (c != '\0') return std::nullopt;
    } catch (const EReadError&) {
        return std::nullopt;
    }
    return out;
}

} // namespace kv
