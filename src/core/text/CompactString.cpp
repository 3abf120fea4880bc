/*
 * Implements the out-of-line parts of CompactString. `SetOnHeap` stores text in a heap block
 * holding a 32-bit size, the bytes and a terminator, and keeps the block's address in `word_`.
 * `resize` and `+=` build the result in a std::string and assign it back.
 */
#include "core/text/CompactString.h"

#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace kv {

void CompactString::SetOnHeap(std::string_view s) {
    const std::size_t n = s.size();
    // Keeps the length within the block's 32-bit size field.
    if (n > std::numeric_limits<uint32_t>::max() - sizeof(Block)) throw std::length_error("text too long");
    // Allocates room for the header up to `bytes`, the n bytes and one terminator.
    Block* b = static_cast<Block*>(::operator new(offsetof(Block, bytes) + n + 1));
    b->size = static_cast<uint32_t>(n);
    std::memcpy(b->bytes, s.data(), n);
    b->bytes[n] = '\0';
    word_ = reinterpret_cast<std::uintptr_t>(b);
}

CompactString& CompactString::AssignLong(std::string_view s) {
    // `s` may point into this string: build the new form before letting the old one go.
    CompactString fresh;
    fresh.Set(s);
    // Puts the new form in place; the old one leaves with `fresh`.
    swap(fresh);
    return *this;
}

void CompactString::resize(size_type n, char fill) {
    // Goes through a full copy, so each resize costs the whole length.
    std::string s(view());
    s.resize(n, fill);
    assign(s);
}

CompactString& CompactString::operator+=(std::string_view s) {
    if (s.empty()) return *this;
    std::string joined;
    joined.reserve(size() + s.size());
    // The joined text is complete before `assign`, so `s` may point into this string.
    joined.append(view()).append(s);
    return assign(joined);
}

std::ostream& operator<<(std::ostream& os, const CompactString& s) {
    return os << s.view();
}

} // namespace kv
