#pragma once
// A bounded little-endian reader over bytes already in memory. Every read checks what remains;
// running past the end or meeting an impossible length throws EReadError, so no count read from
// a file ever decides an allocation on its own.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/data/FileErrors.h"

namespace kv {

class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    std::size_t Remaining() const { return data_.size() - pos_; }
    std::size_t Position() const { return pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    std::string_view Bytes(std::size_t n) {
        Need(n);
        std::string_view v = data_.substr(pos_, n);
        pos_ += n;
        return v;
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
        int32_t n = I32();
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
    void Need(std::size_t n) const {
        if (n > Remaining()) Fail();
    }
    template <typename T> T Fixed() {
        std::string_view b = Bytes(sizeof(T));
        T v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<unsigned char>(b[i])) << (8 * i);
        return v;
    }

    std::string_view data_;
    std::size_t pos_ = 0;
};

// The writing counterpart: appends little-endian values to a buffer.
class ByteWriter {
public:
    std::string& Buffer() { return buf_; }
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
    std::string buf_;
};

} // namespace kv
