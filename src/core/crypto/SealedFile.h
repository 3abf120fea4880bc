#pragma once
// Sealed files: a whole file encrypted and authenticated under a password (the companion database
// beside a protected collection, encrypted collections). The key comes from the password through
// Argon2id; the bytes go through libsodium's secretstream (XChaCha20-Poly1305) in chunks, so a
// changed, reordered, dropped or cut off part is noticed.
//
// Layout (all integers little-endian), 64 bytes of header, then the stream:
//
//   offset size
//        0    8  magic, given by the caller (e.g. "KVRCOMP1" for the companion database)
//        8    2  format version, 1
//       10    2  key derivation, 2 = Argon2id version 1.3
//       12    4  Argon2id operations limit (passes), 1..10
//       16    8  Argon2id memory limit in bytes, 8 KiB..1 GiB
//       24   16  salt (crypto_pwhash_SALTBYTES)
//       40   24  secretstream header (crypto_secretstream_xchacha20poly1305_HEADERBYTES)
//       64       chunks
//
// The plaintext is cut into chunks of 64 KiB (kSealChunkBytes); the last one may be shorter and
// may be a whole 64 KiB. Each chunk is pushed into the stream and is stored as its ciphertext,
// plaintext length + 17 bytes (crypto_secretstream_xchacha20poly1305_ABYTES). So every chunk but
// the last is exactly 64 KiB + 17 bytes long, and a reader finds the chunks by counting. The first
// chunk carries the whole 64-byte header as additional data: a changed header fails its
// authentication. The last chunk, and only that one, carries TAG_FINAL; an empty plaintext gives
// one empty final chunk. Every other chunk carries TAG_MESSAGE.
//
// A reader refuses a wrong magic, an unknown version or key derivation, parameters outside the
// bounds above (a hostile header must not make it allocate or compute without bound), a chunk that
// fails authentication, a stream that ends without its final chunk and bytes after the final chunk.
// A failing first chunk means a wrong password as much as damage, so that one is reported as
// EWrongSealPassword; everything else is plain damage (ESealError).
//
// Sealing the same plaintext twice gives different bytes: each stream starts from a fresh random
// secretstream header, so one key (one salt) may seal any number of files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sodium.h>

namespace kv {

// The file is damaged (or no sealed file), or sealing is impossible (no memory for the key
// derivation, the encryption library does not start). The message is the one the user sees.
class ESealError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first chunk fails its authentication: the password is wrong, or the file is damaged there.
class EWrongSealPassword : public ESealError {
public:
    EWrongSealPassword();
};

inline constexpr std::size_t kSealMagicBytes = 8;
inline constexpr std::uint16_t kSealFormatVersion = 1;
inline constexpr std::uint16_t kSealKdfArgon2id13 = 2;
inline constexpr std::size_t kSealSaltBytes = crypto_pwhash_SALTBYTES;
inline constexpr std::size_t kSealStreamHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
inline constexpr std::size_t kSealHeaderBytes =
    kSealMagicBytes + 2 + 2 + 4 + 8 + kSealSaltBytes + kSealStreamHeaderBytes;
inline constexpr std::size_t kSealChunkBytes = 64 * 1024;
inline constexpr std::size_t kSealChunkOverhead = crypto_secretstream_xchacha20poly1305_ABYTES;
// The key derivation parameters a sealed file may name; both the writer and the reader hold to them.
inline constexpr std::uint64_t kSealOpsLimitMin = 1;
inline constexpr std::uint64_t kSealOpsLimitMax = 10;
inline constexpr std::uint64_t kSealMemLimitMin = 8 * 1024;
inline constexpr std::uint64_t kSealMemLimitMax = 1024 * 1024 * 1024;
static_assert(kSealOpsLimitMin >= crypto_pwhash_argon2id_OPSLIMIT_MIN);
static_assert(kSealMemLimitMin >= crypto_pwhash_argon2id_MEMLIMIT_MIN);
static_assert(kSealHeaderBytes == 64);

// Argon2id's cost: passes over the memory and the memory in bytes.
struct KdfParams {
    std::uint64_t opsLimit = 0;
    std::uint64_t memLimit = 0;
    // libsodium's moderate (3 passes, 256 MiB: about a second) and interactive (2 passes, 64 MiB).
    static KdfParams Moderate();
    static KdfParams Interactive();
    // Within the bounds above.
    bool Sane() const;
    friend bool operator==(const KdfParams&, const KdfParams&) = default;
};

// A key derived from a password, with the salt and parameters it was derived with. The key is
// wiped when the object goes (and when it is moved from: the source is left empty). Beside the
// key it keeps a check value of the password (BLAKE2b keyed with the derived key, over salt and
// password) so SealKeyMatches can tell a cached key's password without keeping the password.
class SealKey {
public:
    SealKey() = default;
    ~SealKey();
    SealKey(SealKey&& other) noexcept;
    SealKey& operator=(SealKey&& other) noexcept;
    SealKey(const SealKey&) = delete;
    SealKey& operator=(const SealKey&) = delete;

    // False for a default-constructed or moved-from key.
    bool Valid() const { return valid_; }
    const KdfParams& Params() const { return params_; }
    std::span<const unsigned char> Salt() const { return salt_; }

private:
    friend SealKey DeriveSealKey(std::string_view, const KdfParams&,
                                 std::optional<std::span<const unsigned char>>);
    friend bool SealKeyMatches(const SealKey&, std::string_view);
    friend std::string Seal(std::string_view, const SealKey&, std::string_view);
    friend std::string Unseal(std::string_view, const SealKey&, std::string_view);
    friend class SealStream;
    friend class UnsealStream;
    void Wipe() noexcept;

    bool valid_ = false;
    KdfParams params_;
    std::array<unsigned char, kSealSaltBytes> salt_{};
    std::array<unsigned char, crypto_secretstream_xchacha20poly1305_KEYBYTES> key_{};
    std::array<unsigned char, crypto_generichash_BYTES> check_{};
};

// Argon2id over the password with a fresh random salt, or the given one (kSealSaltBytes long).
// Throws std::invalid_argument for parameters outside the bounds or a salt of another length, and
// ESealError when the derivation fails (not enough memory).
SealKey DeriveSealKey(std::string_view password, const KdfParams& params,
                      std::optional<std::span<const unsigned char>> salt = {});

// True when `key` was derived from `password` (with the key's own salt and parameters). Cheap: no
// derivation, a keyed hash and a constant-time compare. False for an empty key.
bool SealKeyMatches(const SealKey& key, std::string_view password);

// The readable part of a sealed file's header: what deriving its key needs.
struct SealHeader {
    std::uint16_t version = 0;
    std::uint16_t kdf = 0;
    KdfParams params;
    std::array<unsigned char, kSealSaltBytes> salt{};
};

// True when the key was derived with the header's salt and parameters (and so may open the file).
bool SealKeyFits(const SealKey& key, const SealHeader& header);

// Every function taking a magic throws std::invalid_argument when it is not kSealMagicBytes long.

// The bytes start with the magic (nothing else is looked at).
bool LooksSealed(std::string_view bytes, std::string_view magic);

// The header of sealed bytes: magic, version and key derivation checked, parameters within the
// bounds. Throws ESealError otherwise.
SealHeader ReadSealHeader(std::string_view bytes, std::string_view magic);

// The sealed bytes of `plain` under `key` (its salt and parameters go into the header). Throws
// std::invalid_argument for an empty key.
std::string Seal(std::string_view plain, const SealKey& key, std::string_view magic);

// The plaintext of sealed bytes. Throws EWrongSealPassword when the key does not fit the header or
// the first chunk fails its authentication, ESealError for any other damage; nothing of the
// plaintext is left in memory then. Throws std::invalid_argument for an empty key.
std::string Unseal(std::string_view sealed, const SealKey& key, std::string_view magic);

// The same, deriving the key from the password with the header's salt and parameters.
std::string Unseal(std::string_view sealed, std::string_view password, std::string_view magic);

// Seal as the plaintext comes, a piece at a time: the same layout as Seal gives (a chunk is sealed
// once the next byte shows that it is not the last one). The sealed bytes go to `out` as they are
// made, the header first. The stream state is wiped when the object goes.
class SealStream {
public:
    SealStream(const SealKey& key, std::string_view magic, std::function<void(std::string_view)> out);
    ~SealStream();
    SealStream(const SealStream&) = delete;
    SealStream& operator=(const SealStream&) = delete;
    void Write(std::string_view plain);
    // Seals the last chunk (TAG_FINAL); nothing may be written after it.
    void Finish();

private:
    void Push(bool last);
    crypto_secretstream_xchacha20poly1305_state state_{};
    std::function<void(std::string_view)> out_;
    std::array<unsigned char, kSealHeaderBytes> header_{};
    std::string pending_; // the plaintext of the chunk not yet sealed
    std::string sealed_;  // the buffer of a sealed chunk
    bool first_ = true;
    bool finished_ = false;
};

// Unseal a chunk at a time: the header (kSealHeaderBytes) is checked like Unseal checks it
// (EWrongSealPassword for a key that does not fit it); then each chunk's sealed bytes, as a reader
// finds them by counting, give its plaintext.
class UnsealStream {
public:
    UnsealStream(std::string_view header, const SealKey& key, std::string_view magic);
    ~UnsealStream();
    UnsealStream(const UnsealStream&) = delete;
    UnsealStream& operator=(const UnsealStream&) = delete;
    // Appends the plaintext of the next chunk to `plain`; true when it was the final chunk. Throws
    // EWrongSealPassword when the first chunk fails its authentication, ESealError for any other
    // failure.
    bool Pull(std::string_view sealedChunk, std::string& plain);

private:
    crypto_secretstream_xchacha20poly1305_state state_{};
    std::array<unsigned char, kSealHeaderBytes> header_{};
    std::size_t chunk_ = 0;
    bool finished_ = false;
};

} // namespace kv
