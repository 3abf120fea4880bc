// Fuzz target for sealed files (the encrypted companion database and encrypted collections). The
// first byte says what the rest is:
//   2 mod 4  the plaintext of an encrypted collection: the container of the collection file's bytes
//         and the companion's image is read. It may only give two parts that pack back into the
//         same bytes, or throw ESealError.
//   0 mod 4  the bytes of a sealed file as read from disk: its header is read, and it is opened with
//         the fixed key and, when its header asks for little enough memory, the fixed password.
//         Whatever the bytes, that may only succeed or throw ESealError.
//   odd   an edit of a sealed file: plaintext length (u32 LE, taken modulo 3 chunks + 64 bytes),
//         position (u32 LE), a byte, the kind of edit (0 xor the byte at the position, 1 cut off
//         at the position, 2 append the pattern, 3 insert the byte at the position), then the
//         pattern. The pattern repeated to the length is sealed with the fixed key, edited and
//         opened again: an edit that changes the bytes must be refused with ESealError, and
//         unchanged bytes must give the plaintext back; the same through the password.
// The key is derived once from the password "fuzz" with the smallest parameters and a salt of
// zeros; the chunks are 64 KiB, so lengths above that cross chunks.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/crypto/EncryptedCollection.h"
#include "core/crypto/SealedFile.h"

namespace {

constexpr std::string_view kMagic = "KVRFUZZ1";
constexpr std::string_view kPassword = "fuzz";
constexpr kv::KdfParams kTiny{kv::kSealOpsLimitMin, kv::kSealMemLimitMin};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_sealed: %s\n", what);
    std::abort();
}

const kv::SealKey& Key() {
    static const std::array<unsigned char, kv::kSealSaltBytes> salt{};
    static const kv::SealKey key = kv::DeriveSealKey(kPassword, kTiny, std::span<const unsigned char>(salt));
    return key;
}

std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

void OpenAsRead(std::string_view bytes) {
    bool cheap = false;
    try {
        const kv::SealHeader header = kv::ReadSealHeader(bytes, kMagic);
        if (!header.params.Sane()) Fail("a header out of bounds was read");
        cheap = header.params.opsLimit <= 2 && header.params.memLimit <= 64 * 1024;
    } catch (const kv::ESealError&) {
    }
    try {
        (void)kv::Unseal(bytes, Key(), kMagic);
    } catch (const kv::ESealError&) {
    }
    if (!cheap) return;
    try {
        (void)kv::Unseal(bytes, kPassword, kMagic);
    } catch (const kv::ESealError&) {
    }
}

void SealEditOpen(std::string_view in) {
    if (in.size() < 10) return;
    const std::size_t length = U32(in, 0) % (3 * kv::kSealChunkBytes + 65);
    const std::size_t position = U32(in, 4);
    const char byte = in[8];
    const int kind = static_cast<unsigned char>(in[9]) % 4;
    const std::string_view pattern = in.substr(10);

    std::string plain(length, '\0');
    if (!pattern.empty()) {
        for (std::size_t i = 0; i < length; ++i) plain[i] = pattern[i % pattern.size()];
    }
    const std::string sealed = kv::Seal(plain, Key(), kMagic);
    std::string edited = sealed;
    switch (kind) {
    case 0:
        edited[position % edited.size()] ^= byte;
        break;
    case 1:
        edited.resize(position % (edited.size() + 1));
        break;
    case 2:
        edited += pattern;
        break;
    default:
        edited.insert(position % (edited.size() + 1), 1, byte);
        break;
    }

    std::string back;
    bool opened = false;
    try {
        back = kv::Unseal(edited, Key(), kMagic);
        opened = true;
    } catch (const kv::ESealError&) {
    }
    // Through the password the same must come out (its key is derived from the edited header).
    bool openedByPassword = false;
    try {
        openedByPassword = kv::Unseal(edited, kPassword, kMagic) == back;
    } catch (const kv::ESealError&) {
    }
    if (openedByPassword != opened) Fail("the password and the key disagree");
    if (edited == sealed) {
        if (!opened) Fail("an unchanged sealed file was refused");
        if (back != plain) Fail("a sealed file gave other bytes back");
    } else if (opened) {
        Fail("a changed sealed file was opened");
    }
}

void ReadContainer(std::string_view bytes) {
    try {
        const kv::CollectionImages images = kv::UnpackCollectionImages(std::string(bytes));
        if (kv::PackCollectionImages(images.Collection(), images.Companion()) != bytes)
            Fail("a container read gave other parts than it holds");
    } catch (const kv::ESealError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if ((data[0] & 3) == 2) {
        ReadContainer(bytes.substr(1));
    } else if ((data[0] & 1) == 0) {
        OpenAsRead(bytes.substr(1));
    } else {
        SealEditOpen(bytes.substr(1));
    }
    return 0;
}
