#include "core/text/CompactString.h"

#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace kv {

void CompactString::Set(std::string_view s) {
    const std::size_t n = s.size();
    if (n == 0) {
        word_ = 0;
    } else if (n <= kInlineCapacity) {
        std::uintptr_t w = 0;
        char* bytes = reinterpret_cast<char*>(&w);
        bytes[0] = static_cast<char>((n << 1) | 1u);
        std::memcpy(bytes + 1, s.data(), n);
        word_ = w;
    } else {
        if (n > std::numeric_limits<uint32_t>::max() - sizeof(Block)) throw std::length_error("text too long");
        void* raw = ::operator new(offsetof(Block, bytes) + n + 1);
        Block* b = static_cast<Block*>(raw);
        b->size = static_cast<uint32_t>(n);
        std::memcpy(b->bytes, s.data(), n);
        b->bytes[n] = '\0';
        word_ = reinterpret_cast<std::uintptr_t>(b);
    }
}

void CompactString::Release() noexcept {
    if (word_ != 0 && !IsInline()) ::operator delete(reinterpret_cast<void*>(word_));
    word_ = 0;
}

CompactString& CompactString::assign(std::string_view s) {
    // `s` may point into this string: build the new form before letting the old one go.
    CompactString fresh;
    fresh.Set(s);
    swap(fresh);
    return *this;
}

void CompactString::resize(size_type n, char fill) {
    std::string s(view());
    s.resize(n, fill);
    assign(s);
}

CompactString& CompactString::operator+=(std::string_view s) {
    if (s.empty()) return *this;
    std::string joined;
    joined.reserve(size() + s.size());
    joined.append(view()).append(s);
    return assign(joined);
}

std::ostream& operator<<(std::ostream& os, const CompactString& s) { return os << s.view(); }

} // namespace kv
