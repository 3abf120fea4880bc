#include "core/crypto/EncryptedCollection.h"

#include <cstdint>

#include "core/fileformat/CollectionFile.h"
#include "core/fileio/AtomicFile.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/RegularFile.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kImagesStart = "KVRCIMG1";
// Far beyond any collection (a million articles take some 600 MB with their companion).
constexpr std::uint64_t kMaxEncryptedBytes = std::uint64_t(3) << 30;

KdfParams g_kdf = KdfParams::Moderate();

void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t GetU64(std::string_view in, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

} // namespace

const KdfParams& EncryptedCollectionKdf() {
    return g_kdf;
}
void SetEncryptedCollectionKdfForTesting(const KdfParams& params) {
    g_kdf = params;
}

std::string PackCollectionImages(std::string_view collection, std::string_view companion) {
    std::string out;
    out.reserve(kImagesStart.size() + 16 + collection.size() + companion.size());
    out += kImagesStart;
    PutU64(out, collection.size());
    out += collection;
    PutU64(out, companion.size());
    out += companion;
    return out;
}

CollectionImages UnpackCollectionImages(std::string&& inner) {
    CollectionImages out;
    const std::string_view in(inner);
    auto damaged = [](const char* what) { return ESealError(std::string(kMsgEncryptedDamaged) + what); };
    if (in.substr(0, kImagesStart.size()) != kImagesStart)
        throw damaged("its content has an unknown layout.");
    std::size_t at = kImagesStart.size();
    auto part = [&](std::size_t& from, std::size_t& size) {
        if (in.size() - at < 8) throw damaged("its content ends early.");
        const std::uint64_t length = GetU64(in, at);
        at += 8;
        if (length > in.size() - at) throw damaged("its content ends early.");
        from = at;
        size = static_cast<std::size_t>(length);
        at += size;
    };
    part(out.collectionAt_, out.collectionSize_);
    part(out.companionAt_, out.companionSize_);
    if (at != in.size()) throw damaged("its content has bytes after its end.");
    out.inner_ = std::move(inner);
    return out;
}

bool HasEncryptedCollectionExtension(const fs::path& file) {
    return EqualsIgnoringCase(file.extension().string(), std::string(kEncryptedCollectionExtension));
}

bool IsEncryptedCollection(std::string_view bytes) {
    return LooksSealed(bytes, kEncryptedCollectionMagic);
}

bool IsEncryptedCollectionFile(const fs::path& file) {
    try {
        return IsEncryptedCollection(RegularFileHead(file, kSealMagicBytes));
    } catch (const std::exception&) {
        return false;
    }
}

SealKey NewEncryptionKey(std::string_view passphrase) {
    return DeriveSealKey(passphrase, EncryptedCollectionKdf());
}

std::string SealCollectionImages(std::string_view collection, std::string_view companion,
                                 const SealKey& key) {
    std::string inner = PackCollectionImages(collection, companion);
    std::string sealed = Seal(inner, key, kEncryptedCollectionMagic);
    sodium_memzero(inner.data(), inner.size());
    return sealed;
}

CollectionImages OpenCollectionImages(std::string_view sealed, std::string_view passphrase, SealKey& key) {
    try {
        const SealHeader header = ReadSealHeader(sealed, kEncryptedCollectionMagic);
        if (!key.Valid() || !SealKeyFits(key, header) || !SealKeyMatches(key, passphrase))
            key = DeriveSealKey(passphrase, header.params, header.salt);
        return UnpackCollectionImages(Unseal(sealed, key, kEncryptedCollectionMagic));
    } catch (const EWrongSealPassword&) {
        throw;
    } catch (const ESealError& e) {
        const std::string text = e.what();
        if (text.starts_with(kMsgEncryptedDamaged)) throw;
        throw ESealError(kMsgEncryptedDamaged + text);
    }
}

CollectionImages ReadEncryptedCollection(const fs::path& file, std::string_view passphrase, SealKey& key) {
    std::string bytes;
    try {
        RegularFileReader reader(file);
        if (reader.Size() > kMaxEncryptedBytes)
            throw ESealError(std::string(kMsgEncryptedDamaged) + "it is far too large.");
        bytes.resize(reader.Size());
        std::size_t got = 0;
        while (got < bytes.size()) {
            const std::size_t n = reader.Read(bytes.data() + got, bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
    } catch (const ESealError&) {
        throw;
    } catch (const std::exception& e) {
        throw ESealError(std::string(kMsgEncryptedDamaged) + e.what());
    }
    return OpenCollectionImages(bytes, passphrase, key);
}

void WriteEncryptedCollection(const fs::path& file, std::string_view sealed, bool backup) {
    AtomicFile out(file);
    auto fail = [&out] { throw EWriteError(Utf8ToCp1252(out.Message()), out.DiskFull()); };
    if (!out.Open()) fail();
    if (!out.Write(sealed)) fail();
    // The backup copy is the previous sealed file: it stays encrypted.
    const fs::path name = BackupNameFor(file);
    if (!out.Commit(backup ? &name : nullptr)) fail();
}

} // namespace kv
