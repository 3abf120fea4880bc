#include "core/view/TypeAhead.h"

#include <algorithm>
#include <cstring>

#include "core/text/Ascii.h"

namespace kv {

namespace {

void AppendFolded(std::string& out, std::string_view s) {
    const std::size_t at = out.size();
    out.append(s);
    for (std::size_t i = at; i < out.size(); ++i) out[i] = AsciiLower(out[i]);
}

// Whether `needle` (not empty, folded) occurs in `hay` (folded). The first byte is found with
// memchr, which is what makes a scan over all rows fast.
bool Contains(std::string_view hay, std::string_view needle) {
    if (needle.size() > hay.size()) return false;
    const char first = needle.front();
    const std::string_view rest = needle.substr(1);
    const char* p = hay.data();
    const char* const last = hay.data() + (hay.size() - needle.size()); // last possible start
    while (p <= last) {
        p = static_cast<const char*>(std::memchr(p, first, static_cast<std::size_t>(last - p) + 1));
        if (!p) return false;
        if (std::memcmp(p + 1, rest.data(), rest.size()) == 0) return true;
        ++p;
    }
    return false;
}

} // namespace

void TypeAhead::Prepare(const std::vector<ArticleHandle>& rows, const CellFormatter& cells,
                        const ColumnLayout& layout) {
    Clear();
    all_ = rows;
    starts_.reserve(rows.size() + 1);
    texts_.reserve(rows.size() * 64);
    for (ArticleHandle a : rows) {
        starts_.push_back(static_cast<uint32_t>(texts_.size()));
        for (const TZelle& z : layout) {
            AppendFolded(texts_, cells.Text(*a, z.Feld));
            texts_.push_back('\0');
        }
        AppendFolded(texts_, std::string_view(a->Beschreibung));
    }
    starts_.push_back(static_cast<uint32_t>(texts_.size()));
    prepared_ = true;
}

void TypeAhead::Clear() {
    prepared_ = false;
    all_.clear();
    texts_.clear();
    texts_.shrink_to_fit();
    starts_.clear();
    typed_.clear();
    folded_.clear();
    hits_.clear();
    rows_.clear();
}

const std::vector<ArticleHandle>& TypeAhead::Narrow(std::string_view typed) {
    std::string folded;
    AppendFolded(folded, typed);
    // A zero byte never belongs to a shown text; a text holding one finds nothing.
    const bool none = folded.find('\0') != std::string::npos;
    // Rows the previous text did not contain cannot contain a longer text that includes it.
    const bool grew =
        !folded_.empty() && folded.size() > folded_.size() && folded.find(folded_) != std::string::npos;
    std::vector<uint32_t> hits;
    if (folded.empty()) {
        hits.resize(all_.size());
        for (std::size_t i = 0; i < hits.size(); ++i) hits[i] = static_cast<uint32_t>(i);
    } else if (!none) {
        auto test = [&](uint32_t i) {
            const std::string_view hay(texts_.data() + starts_[i], starts_[i + 1] - starts_[i]);
            if (Contains(hay, folded)) hits.push_back(i);
        };
        if (grew) {
            hits.reserve(hits_.size());
            for (uint32_t i : hits_) test(i);
        } else {
            for (uint32_t i = 0; i < all_.size(); ++i) test(i);
        }
    }
    hits_ = std::move(hits);
    typed_.assign(typed);
    folded_ = std::move(folded);
    rows_.clear();
    rows_.reserve(hits_.size());
    for (uint32_t i : hits_) rows_.push_back(all_[i]);
    return rows_;
}

} // namespace kv
