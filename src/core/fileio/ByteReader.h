#pragma once
// A bounded little-endian reader over bytes in memory or streamed from a file. Every read checks what
// remains; running past the end or meeting an impossible length throws EReadError, so no count read from a
// file ever decides an allocation on its own.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/fileio/FileErrors.h"

namespace kv {

// Where a streamed ByteReader gets its bytes: up to `n` bytes into `out`, 0 at the end.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* out, std::size_t n) = 0;
};

// Reads bytes already in memory, or streams them from a source whose total size is known up
// front (a file): then only a window of the bytes is held, so reading a large file costs the
// window, not the file. A view returned by Bytes() or LengthPrefixed() stays valid until the
// next read.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data), total_(data.size()) {}
    ByteReader(ByteSource& source, std::size_t totalSize) : source_(&source), total_(totalSize) {}

    std::size_t Remaining() const { return total_ - Position(); }
    std::size_t Position() const { return consumed_ + pos_; }
    bool AtEnd() const { return Position() >= total_; }

    std::string_view Bytes(std::size_t n) {
        Need(n);
        const char* p = data_.data() + pos_; // Need() made sure the n bytes are at hand
        pos_ += n;
        return {p, n};
    }
    uint8_t U8() { return static_cast<uint8_t>(Bytes(1)[0]); }
    bool Bool() { return U8() != 0; }
    int16_t I16() { return static_cast<int16_t>(Fixed<uint16_t>()); }
    int32_t I32() { return static_cast<int32_t>(Fixed<uint32_t>()); }
    double Double() {
        uint64_t u = Fixed<uint64_t>();
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    // int32 byte count, then the bytes.
    std::string_view LengthPrefixed() {
        // The common case, the count and its bytes both in the bytes at hand, with one check.
        const std::size_t at = data_.size() - pos_;
        if (at >= 4) {
            const int32_t n = Decode<int32_t>(data_.data() + pos_);
            if (n >= 0 && static_cast<std::size_t>(n) <= at - 4) {
                const char* p = data_.data() + pos_ + 4;
                pos_ += 4 + static_cast<std::size_t>(n);
                return {p, static_cast<std::size_t>(n)};
            }
        }
        const int32_t n = I32();
        if (n < 0 || static_cast<std::size_t>(n) > Remaining()) Fail();
        return Bytes(static_cast<std::size_t>(n));
    }
    // A count of records of at least `minRecordSize` bytes each; checked against what remains.
    std::size_t Count(int64_t n, std::size_t minRecordSize) const {
        if (n < 0 || static_cast<uint64_t>(n) * minRecordSize > Remaining()) Fail();
        return static_cast<std::size_t>(n);
    }

    [[noreturn]] static void Fail() { throw EReadError(kMsgStreamRead); }

private:
    static constexpr std::size_t kWindow = std::size_t(1) << 20;

    void Need(std::size_t n) {
        if (n <= data_.size() - pos_) [[likely]]
            return;
        NeedMore(n);
    }
    // Outside the inlined path: refills a streaming window or fails.
    [[gnu::noinline]] void NeedMore(std::size_t n) {
        if (!source_ || n > Remaining()) Fail();
        Refill(n);
    }
    // Keeps the unread bytes and reads on until at least `n` are there (at most the window more).
    void Refill(std::size_t n) {
        const std::size_t unread = data_.size() - pos_;
        const std::size_t want = std::min(std::max(n, kWindow), Remaining());
        if (unread > 0) std::memmove(window_.data(), data_.data() + pos_, unread); // data_ lies in window_
        if (window_.size() < want) window_.resize(want);
        consumed_ += pos_;
        pos_ = 0;
        std::size_t have = unread;
        while (have < want) {
            std::size_t got = source_->Read(window_.data() + have, want - have);
            if (got == 0) break;
            have += got;
        }
        data_ = std::string_view(window_.data(), have);
        if (have < n) Fail(); // the source ended before its announced size
    }
    template <typename T> T Fixed() { return Decode<T>(Bytes(sizeof(T)).data()); }
    // A little-endian value from `sizeof(T)` bytes (one load on the little-endian machines built for).
    template <typename T> static T Decode(const char* b) {
        static_assert(std::endian::native == std::endian::little, "the file's values are little-endian");
        T v;
        std::memcpy(&v, b, sizeof v);
        return v;
    }

    std::string_view data_; // the bytes at hand: all of them, or the current window
    std::size_t pos_ = 0;   // read position in data_
    ByteSource* source_ = nullptr;
    std::size_t total_ = 0;    // size of everything to be read
    std::size_t consumed_ = 0; // bytes before data_ (streaming only)
    std::string window_;
};

// The writing counterpart: appends little-endian values to a buffer. With a sink the buffer is
// handed on whenever it has grown past a window, so writing a large file costs the window.
class ByteWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    ByteWriter() = default;
    explicit ByteWriter(Sink sink) : sink_(std::move(sink)) { buf_.reserve(kWindow + kWindow / 4); }

    std::string& Buffer() { return buf_; }
    // Hands what is buffered to the sink now (when there is one).
    void Flush() {
        if (sink_ && !buf_.empty()) {
            sink_(buf_);
            buf_.clear();
        }
    }
    // Hands the buffer on when it has grown past the window (between records, say).
    void MaybeFlush() {
        if (sink_ && buf_.size() >= kWindow) Flush();
    }
    void U8(uint8_t v) { buf_.push_back(static_cast<char>(v)); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void I16(int16_t v) { Fixed(static_cast<uint16_t>(v)); }
    void I32(int32_t v) { Fixed(static_cast<uint32_t>(v)); }
    void Double(double d) {
        uint64_t u;
        std::memcpy(&u, &d, sizeof d);
        Fixed(u);
    }
    void Bytes(std::string_view b) { buf_.append(b); }

private:
    template <typename T> void Fixed(T v) {
        char b[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        buf_.append(b, sizeof(T));
    }
    static constexpr std::size_t kWindow = std::size_t(1) << 20;
    std::string buf_;
    Sink sink_;
};

} // namespace kv
