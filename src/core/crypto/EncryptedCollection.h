#pragma once
// Encrypted collections (".fvdx"): the collection file's bytes, exactly as the format writes them,
// and the companion database of the collection, sealed together in one file (SealedFile.h, magic
// "KVRCOLL1") under a key derived from a passphrase with Argon2id. Nothing of the collection is
// ever on disk in the clear: the companion lives inside the file (no ".fvdc" beside it), the
// temporary file of a save and the backup copy hold sealed bytes only.
//
// The sealed plaintext is a small container of the two images (integers little-endian):
//
//   offset size
//        0    8  "KVRCIMG2"
//        8    8  length D of the companion database's image (0: the collection has none)
//       16    D  the companion database's image
//     16+D       the collection file's bytes, to the end
//
// The companion comes first so that the collection file's bytes can be sealed and written as the
// format's writer makes them, and read as they are unsealed, without holding the whole file. A
// reader refuses another start and a length that runs past the end: the plaintext was
// authenticated, so these mean a writer's fault, never an attacker's edit, but they are refused
// all the same.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/crypto/SealedFile.h"
#include "core/fileformat/CollectionFile.h"

namespace kv {

inline constexpr std::string_view kEncryptedCollectionMagic = "KVRCOLL1";
inline constexpr std::string_view kEncryptedCollectionExtension = ".fvdx";

// The key an encrypted collection is sealed with: derived once when the collection is opened or
// encrypted, then kept while it is open, so saving never pays the key derivation again.
struct EncryptionKey {
    std::mutex lock;
    SealKey key;
};

// How costly the key derivation of a new passphrase is: libsodium's moderate limits.
const KdfParams& EncryptedCollectionKdf();
// Tests make it cheap.
void SetEncryptedCollectionKdfForTesting(const KdfParams& params);

// The two images of an encrypted collection, held in one buffer.
class CollectionImages {
public:
    CollectionImages() = default;
    std::string_view Collection() const {
        return std::string_view(inner_).substr(collectionAt_, collectionSize_);
    }
    std::string_view Companion() const {
        return std::string_view(inner_).substr(companionAt_, companionSize_);
    }
    bool HasCompanion() const { return companionSize_ > 0; }

private:
    friend CollectionImages UnpackCollectionImages(std::string&& inner);
    std::string inner_;
    std::size_t collectionAt_ = 0, collectionSize_ = 0;
    std::size_t companionAt_ = 0, companionSize_ = 0;
};

// The container of the two images (empty companion: none).
std::string PackCollectionImages(std::string_view collection, std::string_view companion);
// The images in a container; throws ESealError when it is no such container.
CollectionImages UnpackCollectionImages(std::string&& inner);

// The file name ends in ".fvdx" (in any case).
bool HasEncryptedCollectionExtension(const std::filesystem::path& file);
// The bytes start like an encrypted collection.
bool IsEncryptedCollection(std::string_view bytes);
// The file starts like an encrypted collection (false when it cannot be read).
bool IsEncryptedCollectionFile(const std::filesystem::path& file);

// A fresh key for a new passphrase (EncryptedCollectionKdf's cost). Throws ESealError when the
// derivation fails.
SealKey NewEncryptionKey(std::string_view passphrase);

// The sealed file's bytes of a collection file's bytes and its companion's image.
std::string SealCollectionImages(std::string_view collection, std::string_view companion, const SealKey& key);

// The images in an encrypted collection's bytes. `key` is used when it fits the file's header and
// `passphrase`; otherwise a key is derived from the passphrase with the header's salt and
// parameters and left in `key` (for the saves that follow). Throws EWrongSealPassword for a wrong
// passphrase (or a first chunk that is damaged) and ESealError for any other damage.
CollectionImages OpenCollectionImages(std::string_view sealed, std::string_view passphrase, SealKey& key);
// The same for a file on disk (a file too large for a collection, or that cannot be read, throws
// ESealError too).
CollectionImages ReadEncryptedCollection(const std::filesystem::path& file, std::string_view passphrase,
                                         SealKey& key);

// Writes an encrypted collection through the one writer as its bytes are made: the companion's
// image (empty: none), then the collection file's bytes, which `produce` hands to the sink it is
// given, a window at a time. Each window is sealed and written on a second thread while the next
// one is made; nothing of the plaintext reaches the disk. Throws EWriteError, or what `produce`
// throws (EOperationCancelled): the previous file then stays as it was.
using ByteSink = std::function<void(std::string_view)>;
void WriteEncryptedCollection(const std::filesystem::path& file, std::string_view companion,
                              const std::function<void(const ByteSink&)>& produce, const SealKey& key,
                              bool backup);

// Reads an encrypted collection file into `out` (the companion's image into `companion`): the file
// is unsealed chunk by chunk on a second thread while the collection is read from what is
// unsealed, and nothing is taken before the whole file has passed its authentication. The key and
// the errors as in ReadEncryptedCollection; the collection's own errors as in LoadCollection.
LoadResult LoadEncryptedCollection(const std::filesystem::path& file, std::string_view passphrase,
                                   SealKey& key, Collection& out, std::string& companion,
                                   const LoadOptions& options = {});

// Writes sealed bytes through the one writer (complete temporary file, then renamed; the previous
// file kept as its backup copy when `backup`). Throws EWriteError.
void WriteEncryptedCollection(const std::filesystem::path& file, std::string_view sealed, bool backup);

// The message a wrong passphrase gives (the user sees it).
inline constexpr const char* kMsgWrongPassphrase =
    "The passphrase is not the one this encrypted collection was saved with, or the file is damaged. "
    "Nothing was opened.";
// The message a damaged encrypted collection gives, before the reason.
inline constexpr const char* kMsgEncryptedDamaged = "The encrypted collection cannot be read: ";

} // namespace kv
