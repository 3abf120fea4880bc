#pragma once
// A string that takes the room of one pointer. An article record holds some eighty texts of which
// most are empty and many are a few characters long (a year, an epoch, a short number): here the
// empty string costs nothing beyond the pointer's 8 bytes, up to six characters live inside those
// bytes, and a longer text is one exactly sized block on the heap holding its length and bytes.
//
// It reads like a std::string_view (and converts to one, and to std::string when a function wants
// a std::string); changes go through assignment, `+=`, `assign`, `clear` and `resize`. The bytes
// are always followed by a NUL, so c_str() works in every form.
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <new>
#include <string>
#include <string_view>

namespace kv {

class CompactString {
public:
    using value_type = char;
    using size_type = std::size_t;
    using const_iterator = const char*;
    using iterator = const char*;
    static constexpr size_type npos = std::string_view::npos;
    // The longest text kept inside the pointer's bytes (one byte holds the length, one the NUL).
    static constexpr size_type kInlineCapacity = sizeof(void*) - 2;

    CompactString() noexcept = default;
    CompactString(std::string_view s) { Set(s); }
    CompactString(const std::string& s) { Set(s); }
    CompactString(const char* s) { Set(s ? std::string_view(s) : std::string_view()); }
    CompactString(const CompactString& o) { Set(o.view()); }
    CompactString(CompactString&& o) noexcept : word_(o.word_) { o.word_ = 0; }
    ~CompactString() { Release(); }

    CompactString& operator=(const CompactString& o) {
        if (this != &o) assign(o.view());
        return *this;
    }
    CompactString& operator=(CompactString&& o) noexcept {
        if (this != &o) {
            Release();
            word_ = o.word_;
            o.word_ = 0;
        }
        return *this;
    }
    CompactString& operator=(std::string_view s) { return assign(s); }
    CompactString& operator=(const std::string& s) { return assign(s); }
    CompactString& operator=(const char* s) { return assign(s ? std::string_view(s) : std::string_view()); }
    CompactString& operator=(char c) { return assign(std::string_view(&c, 1)); }

    CompactString& assign(std::string_view s) {
        // A short text is made in a local word before the old form goes (`s` may point into it).
        if (s.size() > kInlineCapacity) return AssignLong(s);
        const std::uintptr_t w = InlineWord(s);
        Release();
        word_ = w;
        return *this;
    }
    CompactString& assign(size_type count, char c) { return assign(std::string(count, c)); }
    void clear() noexcept { Release(); }
    void resize(size_type n, char fill = '\0');
    CompactString& operator+=(std::string_view s);
    CompactString& operator+=(const std::string& s) { return *this += std::string_view(s); }
    CompactString& operator+=(const char* s) { return *this += std::string_view(s); }
    CompactString& operator+=(char c) { return *this += std::string_view(&c, 1); }
    void push_back(char c) { *this += c; }
    void swap(CompactString& o) noexcept { std::swap(word_, o.word_); }

    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }

    const char* data() const noexcept {
        if (IsInline()) return reinterpret_cast<const char*>(&word_) + 1;
        return word_ == 0 ? "" : HeapBlock()->bytes;
    }
    const char* c_str() const noexcept { return data(); }
    size_type size() const noexcept {
        if (IsInline()) return static_cast<size_type>((word_ & 0xFF) >> 1);
        return word_ == 0 ? 0 : HeapBlock()->size;
    }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return word_ == 0; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](size_type i) const noexcept { return data()[i]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }

    size_type find(std::string_view s, size_type pos = 0) const noexcept { return view().find(s, pos); }
    size_type find(char c, size_type pos = 0) const noexcept { return view().find(c, pos); }
    size_type rfind(char c, size_type pos = npos) const noexcept { return view().rfind(c, pos); }
    size_type find_first_of(std::string_view s, size_type pos = 0) const noexcept {
        return view().find_first_of(s, pos);
    }
    size_type find_first_not_of(std::string_view s, size_type pos = 0) const noexcept {
        return view().find_first_not_of(s, pos);
    }
    size_type find_last_not_of(std::string_view s, size_type pos = npos) const noexcept {
        return view().find_last_not_of(s, pos);
    }
    std::string substr(size_type pos = 0, size_type count = npos) const {
        return std::string(view().substr(pos, count));
    }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
    int compare(std::string_view s) const noexcept { return view().compare(s); }

    friend bool operator==(const CompactString& a, const CompactString& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const CompactString& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactString& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactString& a, const char* b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const CompactString& a, const CompactString& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const CompactString& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    friend std::strong_ordering operator<=>(const CompactString& a, const std::string& b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const CompactString& a, const char* b) noexcept {
        return a.view() <=> std::string_view(b);
    }

    friend std::string operator+(const CompactString& a, std::string_view b) { return Join(a.view(), b); }
    friend std::string operator+(const CompactString& a, const std::string& b) { return Join(a.view(), b); }
    friend std::string operator+(const CompactString& a, const char* b) { return Join(a.view(), b); }
    friend std::string operator+(const CompactString& a, char b) {
        return Join(a.view(), std::string_view(&b, 1));
    }
    friend std::string operator+(std::string_view a, const CompactString& b) { return Join(a, b.view()); }
    friend std::string operator+(const std::string& a, const CompactString& b) { return Join(a, b.view()); }
    friend std::string operator+(std::string&& a, const CompactString& b) {
        return std::move(a.append(b.view()));
    }
    friend std::string operator+(const char* a, const CompactString& b) { return Join(a, b.view()); }
    friend std::string operator+(char a, const CompactString& b) {
        return Join(std::string_view(&a, 1), b.view());
    }
    friend std::string operator+(const CompactString& a, const CompactString& b) {
        return Join(a.view(), b.view());
    }

    friend std::ostream& operator<<(std::ostream& os, const CompactString& s);

private:
    static_assert(std::endian::native == std::endian::little,
                  "the inline form keeps its length in the low byte");
    struct Block {
        uint32_t size;
        char bytes[1]; // `size` bytes and a NUL
    };

    bool IsInline() const noexcept { return (word_ & 1u) != 0; }
    const Block* HeapBlock() const noexcept { return reinterpret_cast<const Block*>(word_); }
    // On an empty string only.
    void Set(std::string_view s) {
        if (s.size() > kInlineCapacity) return SetOnHeap(s);
        word_ = InlineWord(s);
    }
    // The word of a text of at most kInlineCapacity bytes (0 for the empty one).
    static std::uintptr_t InlineWord(std::string_view s) noexcept {
        const std::size_t n = s.size();
        if (n == 0) return 0;
        std::uintptr_t w = 0;
        char* bytes = reinterpret_cast<char*>(&w);
        bytes[0] = static_cast<char>((n << 1) | 1u);
        // Copies of fixed sizes, overlapping in the middle, instead of a call for 1 to 6 bytes.
        const char* from = s.data();
        if (n >= 4) {
            std::memcpy(bytes + 1, from, 4);
            std::memcpy(bytes + 1 + n - 4, from + n - 4, 4);
        } else if (n >= 2) {
            std::memcpy(bytes + 1, from, 2);
            std::memcpy(bytes + 1 + n - 2, from + n - 2, 2);
        } else {
            bytes[1] = from[0];
        }
        return w;
    }
    void SetOnHeap(std::string_view s);
    CompactString& AssignLong(std::string_view s);
    void Release() noexcept {
        if (word_ != 0 && !IsInline()) ::operator delete(reinterpret_cast<void*>(word_));
        word_ = 0;
    }
    static std::string Join(std::string_view a, std::string_view b) {
        std::string r;
        r.reserve(a.size() + b.size());
        r.append(a).append(b);
        return r;
    }

    // 0: empty. Low bit set: inline, the low byte is (length << 1) | 1 and the bytes follow.
    // Otherwise the address of a heap Block (always at least 2-aligned).
    std::uintptr_t word_ = 0;
};

} // namespace kv

template <> struct std::hash<kv::CompactString> {
    std::size_t operator()(const kv::CompactString& s) const noexcept {
        return std::hash<std::string_view>{}(s.view());
    }
};
