/*
 * Implements a passphrase-sealed file: a fixed header (magic, version, KDF id, Argon2id limits,
 * salt and secretstream header) followed by XChaCha20-Poly1305 secretstream chunks. The first
 * chunk carries the whole header as additional data, and the last is tagged FINAL. SealKey holds
 * the derived key with its parameters, salt and a keyed BLAKE2b check value, so SealKeyFits and
 * SealKeyMatches decide whether a kept key can be reused without running Argon2id again. Seal and
 * Unseal handle whole buffers; SealStream and UnsealStream produce and read the same layout chunk
 * by chunk. Key state and plaintext buffers are wiped with sodium_memzero when released.
 */
#include "core/crypto/SealedFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kv {

namespace {

// A wrong key and a damaged first chunk fail in the same way, so both are reported with this one
// message.
constexpr const char* kMsgWrongPassword = "The password is wrong, or the file is damaged.";

// Offsets of the header's fields (see the layout in the header file).
constexpr std::size_t kVersionAt = kSealMagicBytes;
// Field widths follow from the steps: the version takes 2 bytes, the KDF id 2, opsLimit 4 and
// memLimit 8, then the salt and the stream header follow. The static_assert ties the sum to
// kSealHeaderBytes.
constexpr std::size_t kKdfAt = kVersionAt + 2;
constexpr std::size_t kOpsAt = kKdfAt + 2;
constexpr std::size_t kMemAt = kOpsAt + 4;
constexpr std::size_t kSaltAt = kMemAt + 8;
constexpr std::size_t kStreamHeaderAt = kSaltAt + kSealSaltBytes;
static_assert(kStreamHeaderAt + kSealStreamHeaderBytes == kSealHeaderBytes);

void EnsureSodium() {
    // sodium_init is safe to call from several threads; the static makes it once per program.
    static const int started = sodium_init();
    // A failed sodium_init stays in the static, so every later call throws again.
    if (started < 0) throw ESealError("The encryption library could not be started.");
}

void CheckMagic(std::string_view magic) {
    if (magic.size() != kSealMagicBytes) throw std::invalid_argument("a sealed file's magic has 8 bytes");
}

void CheckKey(const SealKey& key) {
    if (!key.Valid()) throw std::invalid_argument("sealing needs a derived key");
}

template <typename T> void PutLe(unsigned char* at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

template <typename T> T GetLe(const unsigned char* at) {
    T value = 0;
    // Casting each byte to T before shifting keeps the shift in T's width. For a uint64_t, byte 7
    // shifted by 56 would be lost in an int.
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(at[i]) << (8 * i));
    return value;
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The check value kept in a key: BLAKE2b keyed with the derived key, over salt and password.
template <typename Key, typename Salt>
void PasswordCheck(unsigned char* out, const Key& key, const Salt& salt, std::string_view password) {
    // Derivation and SealKeyMatches both call this, so the two stay consistent only while this
    // computation is unchanged.
    crypto_generichash_state state;
    crypto_generichash_init(&state, key.data(), key.size(), crypto_generichash_BYTES);
    crypto_generichash_update(&state, salt.data(), salt.size());
    crypto_generichash_update(&state, Bytes(password), password.size());
    crypto_generichash_final(&state, out, crypto_generichash_BYTES);
    sodium_memzero(&state, sizeof state);
}

// The stream state holds key material: wiped when it goes, however the function is left.
struct StreamState {
    crypto_secretstream_xchacha20poly1305_state state;
    StreamState() = default;
    // Copying is deleted so that no unwiped duplicate of the state can exist.
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;
    ~StreamState() { sodium_memzero(&state, sizeof state); }
};

} // namespace

EWrongSealPassword::EWrongSealPassword() : ESealError(kMsgWrongPassword) {}

KdfParams KdfParams::Moderate() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MODERATE, crypto_pwhash_argon2id_MEMLIMIT_MODERATE};
}

KdfParams KdfParams::Interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

bool KdfParams::Sane() const {
    // Checked both when deriving and on every header read, so a file cannot demand limits outside
    // these bounds.
    return opsLimit >= kSealOpsLimitMin && opsLimit <= kSealOpsLimitMax && memLimit >= kSealMemLimitMin &&
           memLimit <= kSealMemLimitMax;
}

SealKey::~SealKey() {
    Wipe();
}

SealKey::SealKey(SealKey&& other) noexcept {
    *this = std::move(other);
}

SealKey& SealKey::operator=(SealKey&& other) noexcept {
    if (this == &other) return *this;
    Wipe();
    valid_ = other.valid_;
    params_ = other.params_;
    salt_ = other.salt_;
    key_ = other.key_;
    check_ = other.check_;
    // The source is wiped after the arrays are copied, so the key material lives only in the
    // destination.
    other.Wipe();
    return *this;
}

void SealKey::Wipe() noexcept {
    sodium_memzero(key_.data(), key_.size());
    sodium_memzero(check_.data(), check_.size());
    salt_.fill(0);
    params_ = {};
    valid_ = false;
}

SealKey DeriveSealKey(std::string_view password, const KdfParams& params,
                      std::optional<std::span<const unsigned char>> salt) {
    // The parameters and salt length are validated before sodium is started or anything is
    // derived.
    if (!params.Sane()) throw std::invalid_argument("key derivation parameters out of bounds");
    if (salt && salt->size() != kSealSaltBytes) throw std::invalid_argument("a salt has 16 bytes");
    EnsureSodium();
    SealKey key;
    if (salt) {
        std::copy(salt->begin(), salt->end(), key.salt_.begin());
    } else {
        // With no salt given, a fresh random one is drawn; this is the path for new keys.
        randombytes_buf(key.salt_.data(), key.salt_.size());
    }
    if (crypto_pwhash(key.key_.data(), key.key_.size(), password.data(), password.size(), key.salt_.data(),
                      params.opsLimit, static_cast<std::size_t>(params.memLimit),
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        // A nonzero result from crypto_pwhash is reported as lack of memory.
        throw ESealError("There is not enough memory to derive the key from the password.");
    }
    PasswordCheck(key.check_.data(), key.key_, key.salt_, password);
    key.params_ = params;
    key.valid_ = true;
    return key;
}

bool SealKeyMatches(const SealKey& key, std::string_view password) {
    // An invalid key returns false without hashing anything.
    if (!key.Valid()) return false;
    EnsureSodium();
    std::array<unsigned char, crypto_generichash_BYTES> check{};
    PasswordCheck(check.data(), key.key_, key.salt_, password);
    // sodium_memcmp compares in constant time, and the temporary check value is wiped afterward.
    const bool same = sodium_memcmp(check.data(), key.check_.data(), check.size()) == 0;
    sodium_memzero(check.data(), check.size());
    return same;
}

bool SealKeyFits(const SealKey& key, const SealHeader& header) {
    // Compares only the parameters and salt against the header; whether the password is right is
    // SealKeyMatches's question.
    return key.Valid() && key.Params() == header.params &&
           std::equal(header.salt.begin(), header.salt.end(), key.Salt().begin(), key.Salt().end());
}

bool LooksSealed(std::string_view bytes, std::string_view magic) {
    CheckMagic(magic);
    // A shorter input yields a shorter substr, which cannot equal the magic, so it returns false
    // without reading past the end.
    return bytes.substr(0, kSealMagicBytes) == magic;
}

SealHeader ReadSealHeader(std::string_view bytes, std::string_view magic) {
    CheckMagic(magic);
    if (!LooksSealed(bytes, magic)) throw ESealError("The file is damaged: it is not a sealed file.");
    // Only the header's bytes are read, so a prefix of the file is enough, as
    // LoadEncryptedCollection passes.
    if (bytes.size() < kSealHeaderBytes) throw ESealError("The file is damaged: it ends within its header.");
    const unsigned char* b = Bytes(bytes);
    SealHeader header;
    header.version = GetLe<std::uint16_t>(b + kVersionAt);
    header.kdf = GetLe<std::uint16_t>(b + kKdfAt);
    header.params.opsLimit = GetLe<std::uint32_t>(b + kOpsAt);
    header.params.memLimit = GetLe<std::uint64_t>(b + kMemAt);
    std::copy_n(b + kSaltAt, kSealSaltBytes, header.salt.begin());
    if (header.version != kSealFormatVersion) {
        throw ESealError("The file is damaged: its format version " + std::to_string(header.version) +
                         " is unknown (a newer version of the program may read it).");
    }
    if (header.kdf != kSealKdfArgon2id13) {
        throw ESealError("The file is damaged: its key derivation " + std::to_string(header.kdf) +
                         " is unknown.");
    }
    if (!header.params.Sane()) {
        throw ESealError("The file is damaged: its key derivation parameters are out of range.");
    }
    return header;
}

std::string Seal(std::string_view plain, const SealKey& key, std::string_view magic) {
    CheckMagic(magic);
    CheckKey(key);
    EnsureSodium();
    // Empty input still gets one chunk, so every file has a FINAL chunk. Example: 2C + 5 bytes,
    // with C = kSealChunkBytes, give 3 chunks, and the output is the header plus 2C + 5 plus 3
    // times the overhead.
    const std::size_t chunks = plain.empty() ? 1 : (plain.size() - 1) / kSealChunkBytes + 1;
    std::string out(kSealHeaderBytes + plain.size() + chunks * kSealChunkOverhead, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());

    std::memcpy(o, magic.data(), kSealMagicBytes);
    PutLe<std::uint16_t>(o + kVersionAt, kSealFormatVersion);
    PutLe<std::uint16_t>(o + kKdfAt, kSealKdfArgon2id13);
    PutLe<std::uint32_t>(o + kOpsAt, static_cast<std::uint32_t>(key.params_.opsLimit));
    PutLe<std::uint64_t>(o + kMemAt, key.params_.memLimit);
    std::copy(key.salt_.begin(), key.salt_.end(), o + kSaltAt);
    StreamState s;
    // init_push writes the stream header before the first push. That push uses the complete
    // header, stream header included, as additional data, so a change to any header byte fails
    // chunk 1.
    crypto_secretstream_xchacha20poly1305_init_push(&s.state, o + kStreamHeaderAt, key.key_.data());

    const unsigned char* in = Bytes(plain);
    std::size_t at = kSealHeaderBytes;
    for (std::size_t i = 0; i < chunks; ++i) {
        const std::size_t from = i * kSealChunkBytes;
        const std::size_t length = std::min(kSealChunkBytes, plain.size() - from);
        const bool last = i + 1 == chunks;
        unsigned long long written = 0;
        crypto_secretstream_xchacha20poly1305_push(&s.state, o + at, &written, in + from, length,
                                                   i == 0 ? o : nullptr, i == 0 ? kSealHeaderBytes : 0,
                                                   last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                                        : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        // Each push writes the chunk's length plus the overhead, so `at` ends exactly at the size
        // allocated above.
        at += static_cast<std::size_t>(written);
    }
    return out;
}

std::string Unseal(std::string_view sealed, const SealKey& key, std::string_view magic) {
    CheckKey(key);
    const SealHeader header = ReadSealHeader(sealed, magic);
    // A key for another salt or other parameters cannot open this file, so it is refused before
    // any decryption.
    if (!SealKeyFits(key, header)) throw EWrongSealPassword();
    EnsureSodium();
    const unsigned char* in = Bytes(sealed);
    StreamState s;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&s.state, in + kStreamHeaderAt, key.key_.data()) !=
        0) {
        throw EWrongSealPassword();
    }

    // The plaintext is shorter than what follows the header; the buffer is never grown, so no
    // copy of the plaintext is left behind in freed memory. On a failure it is wiped.
    std::string out(sealed.size() - kSealHeaderBytes, '\0');
    struct WipeUnlessKept {
        std::string& s;
        bool keep = false;
        ~WipeUnlessKept() {
            if (!keep) sodium_memzero(s.data(), s.size());
        }
    } wipe{out};
    auto* o = reinterpret_cast<unsigned char*>(out.data());

    std::size_t at = kSealHeaderBytes;
    std::size_t written = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t left = sealed.size() - at;
        if (left < kSealChunkOverhead) {
            // Nothing at all after the header is as much a cut-off file as a missing last chunk.
            throw ESealError("The file is damaged: it ends early (its last part is missing).");
        }
        // Full chunks are C + O bytes; only the remainder at the end is shorter.
        const std::size_t length = std::min(left, kSealChunkBytes + kSealChunkOverhead);
        unsigned long long got = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&s.state, o + written, &got, &tag, in + at, length,
                                                       i == 0 ? in : nullptr,
                                                       i == 0 ? kSealHeaderBytes : 0) != 0) {
            // Chunk 1 authenticates the header too, so its failure is reported as a wrong
            // password, as is a cut first chunk.
            if (i == 0) throw EWrongSealPassword();
            throw ESealError("The file is damaged: its part " + std::to_string(i + 1) +
                             " fails its authentication.");
        }
        at += length;
        written += static_cast<std::size_t>(got);
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) break;
        if (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE) {
            throw ESealError("The file is damaged: its part " + std::to_string(i + 1) +
                             " is of an unknown kind.");
        }
        // A MESSAGE chunk that uses up the input without a FINAL tag means the file was cut.
        if (at == sealed.size())
            throw ESealError("The file is damaged: it ends early (its last part is missing).");
    }
    if (at != sealed.size()) throw ESealError("The file is damaged: there are bytes after its end.");
    out.resize(written);
    wipe.keep = true;
    return out;
}

std::string Unseal(std::string_view sealed, std::string_view password, std::string_view magic) {
    const SealHeader header = ReadSealHeader(sealed, magic);
    // Runs one full Argon2id derivation on every call, since no key is kept.
    const SealKey key = DeriveSealKey(password, header.params, std::span<const unsigned char>(header.salt));
    return Unseal(sealed, key, magic);
}

} // namespace kv

namespace kv {

namespace {

// Writes the same fields in the same order as Seal, so streamed and whole-buffer files have
// identical headers.
void PutHeader(unsigned char* o, const SealKey& key, std::string_view magic, const KdfParams& params,
               std::span<const unsigned char> salt) {
    (void)key;
    std::memcpy(o, magic.data(), kSealMagicBytes);
    PutLe<std::uint16_t>(o + kVersionAt, kSealFormatVersion);
    PutLe<std::uint16_t>(o + kKdfAt, kSealKdfArgon2id13);
    PutLe<std::uint32_t>(o + kOpsAt, static_cast<std::uint32_t>(params.opsLimit));
    PutLe<std::uint64_t>(o + kMemAt, params.memLimit);
    std::copy(salt.begin(), salt.end(), o + kSaltAt);
}

} // namespace

// The constructor already emits the header through `out`, so the callback must be ready to write
// when the stream is built.
SealStream::SealStream(const SealKey& key, std::string_view magic, std::function<void(std::string_view)> out)
    : out_(std::move(out)) {
    CheckMagic(magic);
    CheckKey(key);
    EnsureSodium();
    PutHeader(header_.data(), key, magic, key.params_, key.salt_);
    crypto_secretstream_xchacha20poly1305_init_push(&state_, header_.data() + kStreamHeaderAt,
                                                    key.key_.data());
    pending_.reserve(kSealChunkBytes);
    // Sized once for the largest sealed chunk, so Push never has to grow it.
    sealed_.resize(kSealChunkBytes + kSealChunkOverhead);
    out_(std::string_view(reinterpret_cast<const char*>(header_.data()), header_.size()));
}

SealStream::~SealStream() {
    sodium_memzero(&state_, sizeof state_);
    sodium_memzero(pending_.data(), pending_.size());
}

// Seals the pending bytes as one chunk and attaches the header as additional data only to the
// first. `out_` receives a view into sealed_ that is valid only during the call.
void SealStream::Push(bool last) {
    unsigned long long written = 0;
    auto* o = reinterpret_cast<unsigned char*>(sealed_.data());
    crypto_secretstream_xchacha20poly1305_push(
        &state_, o, &written, reinterpret_cast<const unsigned char*>(pending_.data()), pending_.size(),
        first_ ? header_.data() : nullptr, first_ ? kSealHeaderBytes : 0,
        last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
             : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    first_ = false;
    // The pending plaintext is zeroed before `out_` runs, so a throwing callback leaves no
    // plaintext behind.
    sodium_memzero(pending_.data(), pending_.size());
    pending_.clear();
    out_(std::string_view(sealed_.data(), static_cast<std::size_t>(written)));
}

void SealStream::Write(std::string_view plain) {
    if (finished_) throw std::logic_error("a finished seal stream was written to");
    while (!plain.empty()) {
        // A full chunk is sealed only now that more bytes follow it: the last one is Finish's.
        if (pending_.size() == kSealChunkBytes) Push(false);
        const std::size_t take = std::min(plain.size(), kSealChunkBytes - pending_.size());
        pending_.append(plain.substr(0, take));
        plain.remove_prefix(take);
    }
}

void SealStream::Finish() {
    // Repeated calls do nothing. With nothing written, the first call seals one empty FINAL chunk,
    // matching Seal on empty input.
    if (finished_) return;
    Push(true);
    finished_ = true;
}

UnsealStream::UnsealStream(std::string_view header, const SealKey& key, std::string_view magic) {
    CheckKey(key);
    const SealHeader h = ReadSealHeader(header, magic);
    if (!SealKeyFits(key, h)) throw EWrongSealPassword();
    EnsureSodium();
    // Keeps its own copy of the header, because the first chunk needs it as additional data and
    // the caller's buffer may not outlive this object.
    std::copy_n(Bytes(header), kSealHeaderBytes, header_.begin());
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state_, header_.data() + kStreamHeaderAt,
                                                        key.key_.data()) != 0)
        throw EWrongSealPassword();
}

UnsealStream::~UnsealStream() {
    sodium_memzero(&state_, sizeof state_);
}

bool UnsealStream::Pull(std::string_view sealedChunk, std::string& plain) {
    if (finished_) throw ESealError("The file is damaged: there are bytes after its end.");
    // A chunk shorter than the overhead, or longer than a full sealed chunk, cannot be valid and
    // is refused before decryption.
    if (sealedChunk.size() < kSealChunkOverhead || sealedChunk.size() > kSealChunkBytes + kSealChunkOverhead)
        throw ESealError("The file is damaged: it ends early (its last part is missing).");
    const std::size_t at = plain.size();
    plain.resize(at + sealedChunk.size() - kSealChunkOverhead);
    unsigned long long got = 0;
    unsigned char tag = 0;
    const bool first = chunk_ == 0;
    if (crypto_secretstream_xchacha20poly1305_pull(
            &state_, reinterpret_cast<unsigned char*>(plain.data() + at), &got, &tag, Bytes(sealedChunk),
            sealedChunk.size(), first ? header_.data() : nullptr, first ? kSealHeaderBytes : 0) != 0) {
        // On failure, the bytes appended to `plain` are zeroed and its size is restored, so the
        // caller's earlier content stays intact.
        sodium_memzero(plain.data() + at, plain.size() - at);
        plain.resize(at);
        if (first) throw EWrongSealPassword();
        throw ESealError("The file is damaged: its part " + std::to_string(chunk_ + 1) +
                         " fails its authentication.");
    }
    plain.resize(at + static_cast<std::size_t>(got));
    ++chunk_;
    if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
        finished_ = true;
        return true;
    }
    if (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)
        throw ESealError("The file is damaged: its part " + std::to_string(chunk_) +
                         " is of an unknown kind.");
    // false means more chunks must follow; true comes only with FINAL, after which any further
    // Pull throws.
    return false;
}

} // namespace kv
