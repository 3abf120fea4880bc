/*
 * Checks sealed files end to end: a key is derived from a password with Argon2id, used to seal
 * text into a 64-byte header followed by authenticated chunks, and opened again either by key or
 * by password. The helpers sit between the tests and the code under test. They compute the
 * expected sealed size, build deterministic plaintexts, and reduce each Unseal to one of three
 * outcomes: "ok", "password" or "damaged". The tests pin down the header layout byte by byte and
 * the bounds on the parameters, and they check that damage is reported as damage. A wrong key, or
 * a failure of the first chunk, is reported as a wrong password instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/crypto/SealedFile.h"

namespace kv {
namespace {

// Exactly eight bytes; the programming-error test shows that shorter or longer magics are refused
// with std::invalid_argument.
constexpr std::string_view kMagic = "KVRTEST1";
constexpr std::string_view kPassword = "Lokschuppen 42";
// The cheapest Argon2id libsodium takes (one pass over 8 KiB), so the tests stay fast.
constexpr KdfParams kTiny{crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
// The chunk length the format fixes; written out so a change of the constant shows here.
constexpr std::size_t kChunk = 65536;
// Bytes that each stored chunk adds to its plaintext, so a full stored chunk takes kChunk + kTag =
// 65553 bytes.
constexpr std::size_t kTag = 17;

// Derived once and shared by most tests; it has a random salt, so it only fits files sealed with
// this very key.
const SealKey& TestKey() {
    static const SealKey key = DeriveSealKey(kPassword, kTiny);
    return key;
}

// Bytes that do not repeat, so a chunk put in another place would not decrypt to the same.
std::string Pattern(std::size_t n, unsigned seed = 1) {
    // A fixed seed makes every run produce the same bytes, and different seeds give different
    // files.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Sealed length is the 64-byte header, plus the plaintext, plus one tag per chunk. An empty
// plaintext still gets one chunk. For example, 65537 bytes need 2 chunks, giving 64 + 65537 + 34 =
// 65635.
std::size_t SealedSize(std::size_t plain) {
    const std::size_t chunks = plain == 0 ? 1 : (plain + kChunk - 1) / kChunk;
    return 64 + plain + chunks * kTag;
}

// Reads two hex digits at a time; a trailing odd digit is ignored.
std::vector<unsigned char> Hex(std::string_view hex) {
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// The outcome of opening `sealed`: "ok", "password" (EWrongSealPassword), "damaged" (any other
// ESealError); anything else thrown fails the test through gtest.
std::string Outcome(std::string_view sealed, const SealKey& key, std::string* plain = nullptr) {
    try {
        std::string p = Unseal(sealed, key, kMagic);
        if (plain) *plain = std::move(p);
        return "ok";
    } catch (const EWrongSealPassword&) {
        return "password";
    } catch (const ESealError& e) {
        // Every damage message must begin with this prefix, so the check also covers the wording
        // that users see.
        EXPECT_EQ(std::string(e.what()).rfind("The file is damaged: ", 0), 0u) << e.what();
        return "damaged";
    }
}

// The same through the password, deriving with the header's parameters; only for headers that do
// not ask for more than a little memory (others are refused before any derivation anyway).
std::string OutcomeByPassword(std::string_view sealed, std::string_view password = kPassword) {
    try {
        (void)Unseal(sealed, password, kMagic);
        return "ok";
    } catch (const EWrongSealPassword&) {
        return "password";
    } catch (const ESealError&) {
        return "damaged";
    }
}

// Tells whether deriving a key from this header is cheap enough to try, that is, at most 1 MiB of
// memory. A flipped bit can raise the memory to a sane but large value, and these tests avoid
// deriving with such a header.
bool CheapToDerive(std::string_view sealed) {
    try {
        return ReadSealHeader(sealed, kMagic).params.memLimit <= 1024 * 1024;
    } catch (const ESealError&) {
        return true; // refused before deriving
    }
}

// The lengths sit on both sides of each chunk boundary, plus the empty case and a file of several
// MiB.
TEST(SealedFile, RoundTripsEveryLengthAroundTheChunks) {
    const SealKey& key = TestKey();
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{100}, kChunk - 1, kChunk, kChunk + 1,
                          2 * kChunk, 3 * kChunk + 5, std::size_t{3} * 1024 * 1024 + 7}) {
        SCOPED_TRACE(n);
        const std::string plain = Pattern(n, static_cast<unsigned>(n));
        const std::string sealed = Seal(plain, key, kMagic);
        EXPECT_EQ(sealed.size(), SealedSize(n));
        EXPECT_TRUE(LooksSealed(sealed, kMagic));
        // If the first 64 plaintext bytes turn up anywhere in the output, the data was not
        // encrypted.
        if (n >= 64) {
            EXPECT_EQ(sealed.find(plain.substr(0, 64)), std::string::npos) << "the plaintext shows";
        }
        std::string back;
        EXPECT_EQ(Outcome(sealed, key, &back), "ok");
        EXPECT_TRUE(back == plain);
        // The password path is checked only for the shorter lengths; the longer ones go through
        // the key alone.
        if (n <= kChunk + 1) {
            EXPECT_EQ(Unseal(sealed, kPassword, kMagic), plain);
        }
    }
}

TEST(SealedFile, SealingTwiceGivesOtherBytesUnderTheSameKey) {
    const std::string a = Seal("gleich", TestKey(), kMagic);
    const std::string b = Seal("gleich", TestKey(), kMagic);
    // Bytes 0–39 are the magic, version, derivation, parameters and salt, all of which come from
    // the key. The remaining header bytes differ on each seal.
    EXPECT_EQ(a.substr(0, 40), b.substr(0, 40)); // the same salt and parameters
    EXPECT_NE(a.substr(40), b.substr(40));       // a fresh stream
    EXPECT_EQ(Unseal(a, TestKey(), kMagic), Unseal(b, TestKey(), kMagic));
}

TEST(SealedFile, HeaderLayoutIsFixed) {
    const auto salt = Hex("000102030405060708090a0b0c0d0e0f");
    // A fixed salt and odd parameters (3 passes, 66560 bytes) make every header byte predictable.
    const SealKey key = DeriveSealKey(kPassword, {3, 65536 + 1024}, std::span<const unsigned char>(salt));
    const std::string sealed = Seal("x", key, "KVRCOMP1");
    // Integers are little-endian: the memory 66560 = 0x10400 is written as 00 04 01 00 followed by
    // four zero bytes.
    const auto expected = Hex("4b5652434f4d5031" // magic
                              "0100"             // version 1
                              "0200"             // Argon2id 1.3
                              "03000000"         // passes
                              "0004010000000000" // memory 66560 bytes
                              "000102030405060708090a0b0c0d0e0f");
    ASSERT_GE(sealed.size(), expected.size());
    EXPECT_EQ(std::string(sealed.data(), expected.size()), std::string(expected.begin(), expected.end()));
    const SealHeader header = ReadSealHeader(sealed, "KVRCOMP1");
    EXPECT_EQ(header.version, 1);
    EXPECT_EQ(header.kdf, 2);
    EXPECT_EQ(header.params, (KdfParams{3, 66560}));
    // A key fits a header when its parameters and salt agree; TestKey has a random salt and other
    // parameters, so it does not fit.
    EXPECT_TRUE(SealKeyFits(key, header));
    EXPECT_FALSE(SealKeyFits(TestKey(), header));
}

// Sealed once (password kPassword, the tiny parameters, salt 00..0f): what was written must stay
// readable.
TEST(SealedFile, ReadsAFileSealedEarlier) {
    // These fixed bytes must keep opening under kPassword, whatever the sealing code later writes.
    const auto bytes = Hex("4b565254455354310100020001000000002000000000000000010203040506070809"
                           "0a0b0c0d0e0fc6ed5db230251f3133a6cd8153bd4017650c79d2a0af3d0cc3bef76c"
                           "640b18c2f4e54910e27103a55c65005612b2f7de2f68");
    const std::string sealed(bytes.begin(), bytes.end());
    EXPECT_EQ(Unseal(sealed, kPassword, kMagic), "Rolvenda\n");
    // Only the case of one letter differs, and it is still reported as a wrong password.
    EXPECT_EQ(OutcomeByPassword(sealed, "lokschuppen 42"), "password");
}

TEST(SealedFile, WrongPasswordOrKeyIsTold) {
    const std::string sealed = Seal(Pattern(3 * kChunk), TestKey(), kMagic);
    EXPECT_EQ(OutcomeByPassword(sealed, "Lokschuppen 43"), "password");
    // An empty password is just another wrong password, not a separate error.
    EXPECT_EQ(OutcomeByPassword(sealed, ""), "password");
    try {
        (void)Unseal(sealed, "falsch", kMagic);
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const EWrongSealPassword& e) {
        EXPECT_STREQ(e.what(), "The password is wrong, or the file is damaged.");
    }
    // Another password with the file's salt, and the right password with another salt.
    const SealHeader header = ReadSealHeader(sealed, kMagic);
    const SealKey other = DeriveSealKey("Lokschuppen 43", kTiny, std::span<const unsigned char>(header.salt));
    // Fitting compares only salt and parameters, so this key fits the header, yet it still fails
    // to authenticate.
    EXPECT_TRUE(SealKeyFits(other, header));
    EXPECT_EQ(Outcome(sealed, other), "password");
    const SealKey otherSalt = DeriveSealKey(kPassword, kTiny);
    EXPECT_FALSE(SealKeyFits(otherSalt, header));
    EXPECT_EQ(Outcome(sealed, otherSalt), "password");
    // The same password and salt derive the same key.
    const SealKey again = DeriveSealKey(kPassword, kTiny, std::span<const unsigned char>(header.salt));
    EXPECT_EQ(Outcome(sealed, again), "ok");
}

TEST(SealedFile, KeyKnowsItsPasswordWithoutKeepingIt) {
    const SealKey& key = TestKey();
    EXPECT_TRUE(SealKeyMatches(key, kPassword));
    for (std::string_view wrong : {"", "Lokschuppen 4", "Lokschuppen 42 ", "lokschuppen 42"}) {
        EXPECT_FALSE(SealKeyMatches(key, wrong)) << wrong;
    }
    // A default-constructed key matches no password, not even the empty one.
    EXPECT_FALSE(SealKeyMatches(SealKey(), ""));
}

TEST(SealedFile, MovedKeyLeavesAnEmptyOne) {
    SealKey a = DeriveSealKey(kPassword, kTiny);
    const std::string sealed = Seal("inhalt", a, kMagic);
    SealKey b = std::move(a);
    EXPECT_FALSE(a.Valid()); // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(b.Valid());
    EXPECT_FALSE(SealKeyMatches(a, kPassword));
    // Using an emptied key is a caller error, so it throws std::invalid_argument rather than
    // ESealError.
    EXPECT_THROW((void)Seal("x", a, kMagic), std::invalid_argument);
    EXPECT_THROW((void)Unseal(sealed, a, kMagic), std::invalid_argument);
    EXPECT_EQ(Unseal(sealed, b, kMagic), "inhalt");
    EXPECT_TRUE(SealKeyMatches(b, kPassword));
    // Move assignment hands the key back and empties b in turn.
    a = std::move(b);
    EXPECT_EQ(Unseal(sealed, a, kMagic), "inhalt");
    EXPECT_FALSE(b.Valid()); // NOLINT(bugprone-use-after-move)
}

TEST(SealedFile, ProgrammingErrorsAreNoFileErrors) {
    const std::string sealed = Seal("x", TestKey(), kMagic);
    for (std::string_view magic : {"", "KVRTEST", "KVRTEST12"}) {
        EXPECT_THROW((void)LooksSealed(sealed, magic), std::invalid_argument);
        EXPECT_THROW((void)ReadSealHeader(sealed, magic), std::invalid_argument);
        EXPECT_THROW((void)Seal("x", TestKey(), magic), std::invalid_argument);
        EXPECT_THROW((void)Unseal(sealed, TestKey(), magic), std::invalid_argument);
    }
    // A salt one byte short of the 16 the header stores is refused.
    const std::vector<unsigned char> shortSalt(15);
    EXPECT_THROW((void)DeriveSealKey("p", kTiny, std::span<const unsigned char>(shortSalt)),
                 std::invalid_argument);
}

// Parameters a header may name: the writer refuses what the reader would refuse.
TEST(SealedFile, KdfParameterBounds) {
    struct Case {
        std::uint32_t ops;
        std::uint64_t mem;
        bool sane;
    };
    // Sane passes run from 1 to 10, and sane memory from 8192 bytes to 1 GiB inclusive; the edge
    // values on both sides are checked.
    const Case cases[] = {
        {1, 8192, true},
        {10, 1024 * 1024 * 1024, true},
        {3, 256 * 1024 * 1024, true},
        {2, 8193, true},
        {0, 8192, false},
        {11, 8192, false},
        {0xffffffff, 8192, false},
        {1, 8191, false},
        {1, 0, false},
        {1, 1024 * 1024 * 1024 + 1ull, false},
        {1, 1ull << 40, false},
        {1, 1ull << 63, false},
        {0xffffffff, ~0ull, false},
    };
    const std::string good = Seal("x", TestKey(), kMagic);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ops) + " passes, " + std::to_string(c.mem) + " bytes");
        const KdfParams params{c.ops, c.mem};
        EXPECT_EQ(params.Sane(), c.sane);
        std::string sealed = good;
        // Passes are patched into bytes 12–15 and memory into bytes 16–23, little-endian, in an
        // otherwise valid file.
        for (int i = 0; i < 4; ++i) sealed[12 + i] = static_cast<char>(c.ops >> (8 * i));
        for (int i = 0; i < 8; ++i) sealed[16 + i] = static_cast<char>(c.mem >> (8 * i));
        if (c.sane) {
            EXPECT_EQ(ReadSealHeader(sealed, kMagic).params, params);
            // The header is authenticated: other parameters do not open the file with the old key.
            if (params != kTiny) {
                // Authentication covers the parameters, so a changed header is reported as a wrong
                // key rather than damage.
                EXPECT_EQ(Outcome(sealed, TestKey()), "password");
            }
        } else {
            EXPECT_THROW((void)ReadSealHeader(sealed, kMagic), ESealError);
            // Out-of-range parameters are refused before any derivation, so no huge memory is ever
            // allocated here.
            EXPECT_EQ(OutcomeByPassword(sealed), "damaged");
            EXPECT_EQ(Outcome(sealed, TestKey()), "damaged");
            EXPECT_THROW((void)DeriveSealKey(kPassword, params), std::invalid_argument);
        }
    }
    EXPECT_TRUE(KdfParams::Moderate().Sane());
    EXPECT_TRUE(KdfParams::Interactive().Sane());
}

TEST(SealedFile, ForeignOrUnknownHeadersAreRefused) {
    const std::string good = Seal("x", TestKey(), kMagic);
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    // Version and derivation are 16-bit little-endian at offsets 8 and 10, so "\0\1" reads as 256.
    // Only version 1 and derivation 2 are accepted.
    const Case cases[] = {
        {"another magic", 0, "KVRCOMP1"},
        {"version 0", 8, std::string("\0\0", 2)},
        {"version 2", 8, std::string("\2\0", 2)},
        {"version 256", 8, std::string("\0\1", 2)},
        {"no derivation", 10, std::string("\0\0", 2)},
        {"Argon2i", 10, std::string("\1\0", 2)},
        {"derivation 3", 10, std::string("\3\0", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string sealed = good;
        sealed.replace(c.at, c.bytes.size(), c.bytes);
        EXPECT_THROW((void)ReadSealHeader(sealed, kMagic), ESealError);
        EXPECT_EQ(Outcome(sealed, TestKey()), "damaged");
        EXPECT_EQ(OutcomeByPassword(sealed), "damaged");
    }
    EXPECT_FALSE(LooksSealed(good, "KVRCOMP1"));
    EXPECT_FALSE(LooksSealed("KVRTEST", kMagic));
    // LooksSealed only compares the magic prefix, so eight bytes with nothing after them still
    // pass.
    EXPECT_TRUE(LooksSealed("KVRTEST1", kMagic));
    for (std::string_view tooShort :
         {std::string_view(), std::string_view("KVRTEST1"), std::string_view(good).substr(0, 63)}) {
        EXPECT_THROW((void)ReadSealHeader(tooShort, kMagic), ESealError);
        EXPECT_EQ(Outcome(tooShort, TestKey()), "damaged");
    }
}

TEST(SealedFile, EveryFlippedBitOfASmallFileIsRefused) {
    // 300 bytes of plaintext make a single short chunk, so the file is 64 + 300 + 17 = 381 bytes,
    // giving 3048 single-bit flips.
    const std::string good = Seal(Pattern(300), TestKey(), kMagic);
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string sealed = good;
            sealed[at] = static_cast<char>(sealed[at] ^ (1 << bit));
            const std::string outcome = Outcome(sealed, TestKey());
            ASSERT_NE(outcome, "ok") << "byte " << at << " bit " << bit;
            // Magic, version, derivation, out-of-range parameters: damaged; anything the first
            // chunk's authentication catches: wrong password or damage.
            if (at >= 24) {
                EXPECT_EQ(outcome, "password") << "byte " << at << " bit " << bit;
            }
            // A flip in the memory field can give a sane value up to 1 GiB, so the password path
            // is tried only on cheap headers.
            if (CheapToDerive(sealed)) {
                EXPECT_NE(OutcomeByPassword(sealed), "ok") << "byte " << at << " bit " << bit;
            }
        }
    }
}

// A file of four chunks: damage after the first one is damage, not a wrong password.
class SealedFileDamage : public ::testing::Test {
protected:
    // 3 × 65536 + 300 bytes make three whole chunks and a short fourth one of 300 bytes.
    const std::string plain = Pattern(3 * kChunk + 300, 7);
    const std::string good = Seal(plain, TestKey(), kMagic);
    static constexpr std::size_t kStored = kChunk + kTag;
    // Stored chunk i starts at 64 + i × kStored; the last call returns only what remains of the
    // file.
    std::string Chunk(std::size_t i) const { return good.substr(64 + i * kStored, kStored); }
};

TEST_F(SealedFileDamage, CutOffAnywhere) {
    ASSERT_EQ(good.size(), 64 + 3 * kStored + 300 + kTag);
    std::set<std::size_t> cuts;
    // The cuts cover every length through the header and first tag, a band of ±17 bytes around
    // each later chunk boundary, a sparse sweep and the last byte.
    for (std::size_t at = 0; at <= 64 + 2 * kTag; ++at) cuts.insert(at);
    for (std::size_t i = 1; i <= 3; ++i) {
        for (std::size_t d = 0; d <= 2 * kTag; ++d) cuts.insert(64 + i * kStored - kTag + d);
    }
    for (std::size_t at = 0; at < good.size(); at += 4099) cuts.insert(at);
    cuts.insert(good.size() - 1);
    for (std::size_t at : cuts) {
        const std::string sealed = good.substr(0, at);
        const std::string outcome = Outcome(sealed, TestKey());
        ASSERT_NE(outcome, "ok") << "cut at " << at;
        // Once the first chunk is whole and authentic, any cut after it is damage. A cut inside
        // the first chunk may instead read as a wrong password.
        if (at > 64 + kStored) {
            EXPECT_EQ(outcome, "damaged") << "cut at " << at;
        }
    }
    // Cut at a chunk's end: every chunk there is whole and authentic, only the last is missing.
    for (std::size_t i = 1; i <= 3; ++i) {
        try {
            (void)Unseal(std::string_view(good).substr(0, 64 + i * kStored), TestKey(), kMagic);
            ADD_FAILURE() << "opened without its last chunk";
        } catch (const EWrongSealPassword&) {
            ADD_FAILURE() << "a cut-off file is told as a wrong password";
        } catch (const ESealError& e) {
            EXPECT_NE(std::string(e.what()).find("ends early"), std::string::npos) << e.what();
        }
    }
    // Neither a bare header nor a header with only its first chunk opens through the password
    // path.
    EXPECT_EQ(OutcomeByPassword(good.substr(0, 64)), "damaged");
    EXPECT_EQ(OutcomeByPassword(good.substr(0, 64 + kStored)), "damaged");
}

TEST_F(SealedFileDamage, FlippedBitsAfterTheFirstChunkAreDamage) {
    std::set<std::size_t> flips;
    // Flips start at the second chunk; they include the first, second and last byte of each later
    // chunk and the start of the final tag.
    for (std::size_t at = 64 + kStored; at < good.size(); at += 499) flips.insert(at);
    for (std::size_t i = 1; i <= 3; ++i) {
        for (std::size_t at : {64 + i * kStored, 64 + i * kStored + 1, 64 + (i + 1) * kStored - 1}) {
            if (at < good.size()) flips.insert(at);
        }
    }
    flips.insert(good.size() - kTag);
    for (std::size_t at : flips) {
        std::string sealed = good;
        sealed[at] = static_cast<char>(sealed[at] ^ 0x10);
        EXPECT_EQ(Outcome(sealed, TestKey()), "damaged") << "byte " << at;
    }
    // A flip inside the first chunk is indistinguishable from a wrong key and is reported that
    // way.
    for (std::size_t at : {std::size_t{64}, std::size_t{64 + 1000}, 64 + kStored - 1}) {
        std::string sealed = good;
        sealed[at] = static_cast<char>(sealed[at] ^ 0x80);
        EXPECT_EQ(Outcome(sealed, TestKey()), "password") << "byte " << at;
    }
    std::string last = good;
    last.back() = static_cast<char>(last.back() ^ 1);
    EXPECT_EQ(Outcome(last, TestKey()), "damaged");
}

TEST_F(SealedFileDamage, ChunksMovedDroppedOrForeign) {
    const std::string head = good.substr(0, 64);
    const std::string tail = good.substr(64 + 3 * kStored);
    // The same key means the same salt and parameters, but the stream differs, so the other file's
    // chunks do not authenticate in this file.
    const std::string other = Seal(plain, TestKey(), kMagic); // same key and plaintext, another stream
    const struct {
        const char* what;
        std::string sealed;
    } cases[] = {
        {"second and third swapped", head + Chunk(0) + Chunk(2) + Chunk(1) + tail},
        {"second dropped", head + Chunk(0) + Chunk(2) + tail},
        {"second twice", head + Chunk(0) + Chunk(1) + Chunk(1) + Chunk(2) + tail},
        {"last dropped", head + Chunk(0) + Chunk(1) + Chunk(2)},
        {"last of another file", head + Chunk(0) + Chunk(1) + Chunk(2) + other.substr(64 + 3 * kStored)},
        {"second of another file", head + Chunk(0) + other.substr(64 + kStored, kStored) + Chunk(2) + tail},
    };
    // In every case the first chunk is intact, so a reordered, missing, repeated or foreign later
    // chunk counts as damage.
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.sealed, TestKey()), "damaged") << c.what;
    // Another file's header before this file's chunks.
    EXPECT_EQ(Outcome(other.substr(0, 64) + good.substr(64), TestKey()), "password");
}

// The chunks are found by counting, so bytes after a short last chunk make it fail its
// authentication; after a whole one they are told as such.
TEST_F(SealedFileDamage, BytesAfterTheEnd) {
    // Exactly two chunks of plaintext, so the file ends with a whole chunk.
    const std::string whole = Seal(plain.substr(0, 2 * kChunk), TestKey(), kMagic);
    const std::string empty = Seal("", TestKey(), kMagic);
    const struct {
        const std::string& sealed;
        const char* expected;
    } bases[] = {{good, "damaged"}, {whole, "damaged"}, {empty, "password"}};
    for (const auto& base : bases) {
        // The extras are a single byte, a tag's length, a whole stored chunk, another sealed file
        // and the file itself again.
        for (const std::string& extra :
             {std::string(1, '\0'), std::string(kTag, 'x'), std::string(kStored, 'y'),
              Seal("more", TestKey(), kMagic), base.sealed}) {
            EXPECT_EQ(Outcome(base.sealed + extra, TestKey()), base.expected)
                << base.sealed.size() << " + " << extra.size();
        }
    }
    try {
        (void)Unseal(whole + "!", TestKey(), kMagic);
        ADD_FAILURE() << "opened with a byte after its end";
    } catch (const ESealError& e) {
        // After a whole final chunk, the reader reports the extra bytes explicitly rather than as
        // a failed tag.
        EXPECT_NE(std::string(e.what()).find("after its end"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace kv
