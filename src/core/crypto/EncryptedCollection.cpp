/*
 * Seals a collection file's bytes and its companion image into one authenticated file, and opens
 * such a file again, either whole in memory or streamed. The in-memory path packs both images
 * behind a 16-byte prefix (start marker plus little-endian companion length) and hands the buffer
 * to Seal or Unseal. The streaming paths run the cipher on a second thread, joined to the caller
 * by a bounded BlockQueue. When writing, `produce` pushes windows while the sealer thread feeds a
 * SealStream that writes into an AtomicFile, committed only after a clean join. When loading, the
 * unsealer thread pulls chunks while the collection reader consumes plaintext through
 * UnsealedSource, and exceptions cross threads as exception_ptr kept in the queue.
 */
#include "core/crypto/EncryptedCollection.h"

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "core/fileformat/CollectionFile.h"
#include "core/fileio/AtomicFile.h"
#include "core/fileio/ByteReader.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/RegularFile.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// ImagesPrefix appends an eight-byte length to this marker, so the container's prefix is always
// this size plus 8; LoadEncryptedCollection relies on that with its fixed 16-byte buffer.
constexpr std::string_view kImagesStart = "KVRCIMG2";
// Far beyond any collection (a million articles take some 600 MB with their companion).
constexpr std::uint64_t kMaxEncryptedBytes = std::uint64_t(3) << 30;

// Read only by NewEncryptionKey; opening a file takes its parameters from the file's header, so
// changing this affects only keys made for new passphrases.
KdfParams g_kdf = KdfParams::Moderate();

// Lowest byte first: 300 becomes 2C 01 followed by six zero bytes.
void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Inverse of PutU64. `in[]` is not bounds-checked, so the caller must have verified that at + 8 <=
// in.size().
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

namespace {

// Both PackCollectionImages and the streaming writer build their prefix here, so the whole-buffer
// and streamed files share one plaintext layout.
std::string ImagesPrefix(std::size_t companionSize) {
    std::string out(kImagesStart);
    PutU64(out, companionSize);
    return out;
}

// Blocks of bytes handed from one thread to another, at most `capacity` waiting. Either side may
// stop it: the producer with Close (all is handed on) or Abort (it gave up), the consumer with
// Fail (its error is kept for the producer) or Abort.
class BlockQueue {
public:
    // The producer blocks in Push once `capacity` blocks are waiting, which bounds the plaintext
    // held in memory. With capacity 0, Push could only return after a stop.
    explicit BlockQueue(std::size_t capacity) : capacity_(capacity) {}
    // False when the other side stopped: nothing more is taken.
    bool Push(std::string block) {
        std::unique_lock<std::mutex> hold(lock_);
        // A stop wins even when there is room, so nothing is queued after Fail or Abort and the
        // producer learns to give up.
        changed_.wait(hold, [this] { return blocks_.size() < capacity_ || stopped_; });
        if (stopped_) return false;
        blocks_.push_back(std::move(block));
        // Producer and consumer wait on the same condition variable, so notify_all is needed to
        // reach whichever side is waiting.
        changed_.notify_all();
        return true;
    }
    // False at the end (closed and empty) or when stopped; then Error() may tell why.
    bool Pop(std::string& block) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return !blocks_.empty() || closed_ || stopped_; });
        // After Close, queued blocks are still delivered and the end is reported only once the
        // queue is empty. A stop ends delivery at once, and the blocks left behind wait for the
        // destructor.
        if (stopped_ || blocks_.empty()) return false;
        block = std::move(blocks_.front());
        blocks_.pop_front();
        changed_.notify_all();
        return true;
    }
    void Close() {
        std::lock_guard<std::mutex> hold(lock_);
        closed_ = true;
        changed_.notify_all();
    }
    void Fail(std::exception_ptr error) {
        std::lock_guard<std::mutex> hold(lock_);
        // Only the first error is kept. A later Fail, or Abort with its null error, cannot replace
        // it, so the sealer's write error survives the producer's Abort.
        if (!error_) error_ = error;
        stopped_ = true;
        changed_.notify_all();
    }
    void Abort() { Fail(nullptr); }
    std::exception_ptr Error() {
        std::lock_guard<std::mutex> hold(lock_);
        return error_;
    }
    ~BlockQueue() {
        // Blocks still queued at a stop hold plaintext, so they are zeroed before the deque frees
        // them.
        for (std::string& b : blocks_) sodium_memzero(b.data(), b.size());
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::string> blocks_;
    std::size_t capacity_;
    bool closed_ = false;
    bool stopped_ = false;
    std::exception_ptr error_;
};

// The plaintext of an encrypted collection as it is unsealed on the other thread.
class UnsealedSource : public ByteSource {
public:
    // Holds a reference, so the queue must outlive this source.
    explicit UnsealedSource(BlockQueue& queue) : queue_(queue) {}
    ~UnsealedSource() override { sodium_memzero(block_.data(), block_.size()); }
    // Copies from the current block and pops the next one when the current one is used up.
    // Example: queued blocks of 5 and 3 bytes and n = 6 take all 5 bytes, pop the second block and
    // take 1 byte from it, leaving at_ = 1. The result is short only at the end or at a stop, and
    // a kept error is rethrown instead of returning.
    std::size_t Read(char* out, std::size_t n) override {
        std::size_t got = 0;
        while (got < n) {
            if (at_ == block_.size()) {
                // Each used block is zeroed before its storage receives the next block.
                sodium_memzero(block_.data(), block_.size());
                block_.clear();
                at_ = 0;
                if (!queue_.Pop(block_)) {
                    if (std::exception_ptr e = queue_.Error()) std::rethrow_exception(e);
                    break;
                }
            }
            const std::size_t take = std::min(n - got, block_.size() - at_);
            std::memcpy(out + got, block_.data() + at_, take);
            at_ += take;
            got += take;
        }
        return got;
    }
    // Reads exactly `n` bytes; throws ESealError when the plaintext ends before.
    void ReadAll(char* out, std::size_t n) {
        if (Read(out, n) != n)
            throw ESealError(std::string(kMsgEncryptedDamaged) + "its content ends early.");
    }
    // After the collection: what the reader left is passed over, and the stream must have ended
    // with its final chunk.
    void Finish() {
        // Drains what the collection reader left unread, so the unsealer must reach the final
        // chunk and authenticate it before the load counts as done.
        char rest[4096];
        while (Read(rest, sizeof rest) != 0) {
        }
        // A clean end comes from Close and leaves no error; any error kept by then means the
        // stream did not end with its final chunk.
        if (std::exception_ptr e = queue_.Error()) std::rethrow_exception(e);
    }

private:
    BlockQueue& queue_;
    std::string block_;
    std::size_t at_ = 0;
};

} // namespace

// The companion goes first, as in the streamed layout. The reserve covers the exact total, so the
// string allocates once.
std::string PackCollectionImages(std::string_view collection, std::string_view companion) {
    std::string out;
    out.reserve(kImagesStart.size() + 8 + collection.size() + companion.size());
    out += ImagesPrefix(companion.size());
    out += companion;
    out += collection;
    return out;
}

// Keeps the moved buffer and records offsets instead of copying the parts, so the views from
// Collection() and Companion() stay valid as long as the CollectionImages object lives. Example: a
// 30-byte container with length 10 gives a companion at 16..26 and a 4-byte collection at 26..30.
CollectionImages UnpackCollectionImages(std::string&& inner) {
    CollectionImages out;
    const std::string_view in(inner);
    auto damaged = [](const char* what) { return ESealError(std::string(kMsgEncryptedDamaged) + what); };
    // substr of a shorter buffer yields fewer bytes, so a buffer of under 8 bytes fails here as an
    // unknown layout rather than as ending early.
    if (in.substr(0, kImagesStart.size()) != kImagesStart)
        throw damaged("its content has an unknown layout.");
    if (in.size() < kImagesStart.size() + 8) throw damaged("its content ends early.");
    const std::uint64_t length = GetU64(in, kImagesStart.size());
    const std::size_t at = kImagesStart.size() + 8;
    // Comparing against in.size() - at cannot overflow, unlike at + length, and that subtraction
    // cannot underflow because the previous line guaranteed at least 16 bytes.
    if (length > in.size() - at) throw damaged("its content ends early.");
    out.companionAt_ = at;
    out.companionSize_ = static_cast<std::size_t>(length);
    out.collectionAt_ = at + out.companionSize_;
    out.collectionSize_ = in.size() - out.collectionAt_;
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
        // Reads only the magic's length from the head of the file. Any exception, such as a
        // missing or unreadable file, yields false.
        return IsEncryptedCollection(RegularFileHead(file, kSealMagicBytes));
    } catch (const std::exception&) {
        return false;
    }
}

SealKey NewEncryptionKey(std::string_view passphrase) {
    // DeriveSealKey is called without a salt, so it draws a fresh random salt for the new key.
    return DeriveSealKey(passphrase, EncryptedCollectionKdf());
}

std::string SealCollectionImages(std::string_view collection, std::string_view companion,
                                 const SealKey& key) {
    std::string inner = PackCollectionImages(collection, companion);
    std::string sealed = Seal(inner, key, kEncryptedCollectionMagic);
    // `inner` is a plaintext copy of both images, so it is zeroed once the sealed bytes exist.
    sodium_memzero(inner.data(), inner.size());
    return sealed;
}

CollectionImages OpenCollectionImages(std::string_view sealed, std::string_view passphrase, SealKey& key) {
    try {
        const SealHeader header = ReadSealHeader(sealed, kEncryptedCollectionMagic);
        // A kept key is reused only if it is valid, has this header's parameters and salt, and its
        // check value matches the passphrase. Any other key, for example one from another file, is
        // replaced by a fresh derivation.
        if (!key.Valid() || !SealKeyFits(key, header) || !SealKeyMatches(key, passphrase))
            key = DeriveSealKey(passphrase, header.params, header.salt);
        return UnpackCollectionImages(Unseal(sealed, key, kEncryptedCollectionMagic));
    } catch (const EWrongSealPassword&) {
        throw;
    } catch (const ESealError& e) {
        const std::string text = e.what();
        // Unpack errors already start with kMsgEncryptedDamaged; the prefix is added only to
        // errors that lack it, so it never appears twice.
        if (text.starts_with(kMsgEncryptedDamaged)) throw;
        throw ESealError(kMsgEncryptedDamaged + text);
    }
}

CollectionImages ReadEncryptedCollection(const fs::path& file, std::string_view passphrase, SealKey& key) {
    std::string bytes;
    try {
        RegularFileReader reader(file);
        // The size is checked before the buffer is allocated, so an oversized file costs no
        // memory.
        if (reader.Size() > kMaxEncryptedBytes)
            throw ESealError(std::string(kMsgEncryptedDamaged) + "it is far too large.");
        bytes.resize(reader.Size());
        std::size_t got = 0;
        while (got < bytes.size()) {
            const std::size_t n = reader.Read(bytes.data() + got, bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
        // If the file shrank while being read, the buffer is trimmed to what arrived, and
        // unsealing then rejects it as damaged.
        bytes.resize(got);
    } catch (const ESealError&) {
        throw;
    } catch (const std::exception& e) {
        // Any other failure while reading is reported as damage, with the system's message
        // appended.
        throw ESealError(std::string(kMsgEncryptedDamaged) + e.what());
    }
    return OpenCollectionImages(bytes, passphrase, key);
}

void WriteEncryptedCollection(const fs::path& file, std::string_view sealed, bool backup) {
    AtomicFile out(file);
    // Every failing step throws the AtomicFile's own message, converted to CP1252, together with
    // its disk-full flag.
    auto fail = [&out] { throw EWriteError(Utf8ToCp1252(out.Message()), out.DiskFull()); };
    if (!out.Open()) fail();
    if (!out.Write(sealed)) fail();
    // The backup copy is the previous sealed file: it stays encrypted.
    const fs::path name = BackupNameFor(file);
    // Commit happens only after the whole sealed buffer was written. With `backup`, the file it
    // replaces is kept under BackupNameFor's name.
    if (!out.Commit(backup ? &name : nullptr)) fail();
}

void WriteEncryptedCollection(const fs::path& file, std::string_view companion,
                              const std::function<void(const ByteSink&)>& produce, const SealKey& key,
                              bool backup) {
    AtomicFile out(file);
    auto fail = [&out] { throw EWriteError(Utf8ToCp1252(out.Message()), out.DiskFull()); };
    if (!out.Open()) fail();
    // A few windows of the writer (1 MiB each) wait at most.
    BlockQueue queue(4);
    bool written = true;
    // The lambda captures locals by reference, so every path below joins the thread before `out`,
    // `queue` or `key` go out of scope.
    std::thread sealer([&] {
        try {
            // The SealStream constructor already emits the file header through this callback, so
            // the header is the first thing written to the temporary file.
            SealStream seal(key, kEncryptedCollectionMagic, [&](std::string_view bytes) {
                if (!out.Write(bytes)) {
                    written = false;
                    // Throwing here ends the sealer. The catch below stores the error in the
                    // queue, and the producer's next Push is refused.
                    throw EWriteError(Utf8ToCp1252(out.Message()), out.DiskFull());
                }
            });
            seal.Write(ImagesPrefix(companion.size()));
            seal.Write(companion);
            std::string block;
            while (queue.Pop(block)) {
                seal.Write(block);
                sodium_memzero(block.data(), block.size());
            }
            if (std::exception_ptr e = queue.Error()) std::rethrow_exception(e);
            seal.Finish();
        } catch (...) {
            // Fail both stores the error and stops the queue, which wakes a producer blocked in
            // Push.
            queue.Fail(std::current_exception());
        }
    });
    try {
        produce([&queue](std::string_view window) {
            // The window is copied into the queue, so `produce` may reuse its buffer as soon as
            // the sink returns.
            if (!queue.Push(std::string(window))) {
                if (std::exception_ptr e = queue.Error()) std::rethrow_exception(e);
                // A refused Push with no kept error means the other side only aborted; an empty
                // EWriteError stops `produce`.
                throw EWriteError("", false);
            }
        });
        // Tells the sealer that every window has been handed on, so it may seal its final chunk.
        queue.Close();
    } catch (...) {
        // Abort, then join, before reading the queue's error, so the sealer has finished writing
        // and no longer touches `out`.
        queue.Abort();
        sealer.join();
        // The sealer's failure (a full disk) says more than the producer's stop.
        if (std::exception_ptr e = queue.Error()) std::rethrow_exception(e);
        throw;
    }
    sealer.join();
    if (std::exception_ptr e = queue.Error()) {
        try {
            // A kept ESealError is reported as EWriteError. A kept error of any other type leaves
            // this handler unchanged and propagates as it is.
            std::rethrow_exception(e);
        } catch (const ESealError& s) {
            throw EWriteError(Utf8ToCp1252(std::string("The collection cannot be encrypted: ") + s.what()),
                              false);
        }
    }
    (void)written;
    const fs::path name = BackupNameFor(file);
    // Reached only after the sealer joined with no error, so the temporary file holds every chunk
    // through the final one.
    if (!out.Commit(backup ? &name : nullptr)) fail();
}

LoadResult LoadEncryptedCollection(const fs::path& file, std::string_view passphrase, SealKey& key,
                                   Collection& out, std::string& companion, const LoadOptions& options) {
    // Every failure built here carries the kMsgEncryptedDamaged prefix.
    auto damaged = [](const std::string& what) { return ESealError(kMsgEncryptedDamaged + what); };
    std::unique_ptr<RegularFileReader> reader;
    try {
        reader = std::make_unique<RegularFileReader>(file);
    } catch (const std::exception& e) {
        // A file that cannot be opened is reported as damage with the system's message, as in
        // ReadEncryptedCollection.
        throw damaged(e.what());
    }
    const std::uint64_t size = reader->Size();
    if (size > kMaxEncryptedBytes) throw damaged("it is far too large.");
    // Reads exactly n bytes (fewer only at the end of the file).
    auto readSome = [&reader](char* to, std::size_t n) {
        std::size_t got = 0;
        while (got < n) {
            const std::size_t k = reader->Read(to + got, n - got);
            if (k == 0) break;
            got += k;
        }
        return got;
    };
    std::string header(kSealHeaderBytes, '\0');
    // A file shorter than the header leaves a short string, and ReadSealHeader then rejects it.
    header.resize(readSome(header.data(), header.size()));
    SealHeader h;
    try {
        h = ReadSealHeader(header, kEncryptedCollectionMagic);
    } catch (const ESealError& e) {
        throw damaged(e.what());
    }
    if (!key.Valid() || !SealKeyFits(key, h) || !SealKeyMatches(key, passphrase))
        key = DeriveSealKey(passphrase, h.params, h.salt);
    // The chunks are found by counting: all but the last hold kSealChunkBytes.
    const std::uint64_t body = size - kSealHeaderBytes;
    // ReadSealHeader succeeded, so size >= kSealHeaderBytes and `body` cannot underflow. With C =
    // kSealChunkBytes and O = kSealChunkOverhead, every chunk but the last is C + O bytes.
    // Example: body = 2(C+O) + O + 5 gives 3 chunks, a last chunk of O + 5 bytes and plainSize =
    // 2C + 5. A body of exactly 2(C+O) gives (2(C+O) - 1)/(C+O) + 1 = 2 chunks, both full.
    const std::uint64_t sealedChunk = kSealChunkBytes + kSealChunkOverhead;
    const std::uint64_t chunks = body == 0 ? 0 : (body - 1) / sealedChunk + 1;
    if (chunks == 0 || body - (chunks - 1) * sealedChunk < kSealChunkOverhead)
        throw damaged("it ends early (its last part is missing).");
    const std::uint64_t plainSize = body - chunks * kSealChunkOverhead;

    // Built before the thread starts, so a header or key failure throws here, where there is no
    // thread to join.
    UnsealStream unseal(header, key, kEncryptedCollectionMagic);
    BlockQueue queue(8);
    std::thread unsealer([&] {
        try {
            // One buffer serves every chunk; only the last read may be shorter than C + O.
            std::string sealed(sealedChunk, '\0');
            for (std::uint64_t i = 0; i < chunks; ++i) {
                const std::size_t length =
                    static_cast<std::size_t>(std::min<std::uint64_t>(sealedChunk, body - i * sealedChunk));
                if (readSome(sealed.data(), length) != length)
                    throw ESealError("The file is damaged: it became shorter while it was read.");
                std::string plain;
                plain.reserve(kSealChunkBytes);
                const bool final = unseal.Pull(std::string_view(sealed.data(), length), plain);
                // The final tag must fall exactly on the last counted chunk. A final tag earlier
                // means bytes follow the end; no final tag on the last chunk means the file was
                // cut.
                if (final != (i + 1 == chunks)) {
                    throw ESealError(final
                                         ? "The file is damaged: there are bytes after its end."
                                         : "The file is damaged: it ends early (its last part is missing).");
                }
                // A refused Push means the reader aborted. Returning without Fail leaves the
                // reader's own exception as the one reported.
                if (!queue.Push(std::move(plain))) return;
            }
            queue.Close();
        } catch (...) {
            queue.Fail(std::current_exception());
        }
    });
    UnsealedSource source(queue);
    try {
        char prefix[16];
        source.ReadAll(prefix, sizeof prefix);
        if (std::string_view(prefix, kImagesStart.size()) != kImagesStart)
            throw damaged("its content has an unknown layout.");
        const std::uint64_t length = GetU64(std::string_view(prefix, sizeof prefix), kImagesStart.size());
        // The comparison is written so it cannot overflow with a huge length. plainSize >= 16
        // holds because 16 plaintext bytes were just read.
        if (length > plainSize - sizeof prefix) throw damaged("its content ends early.");
        companion.assign(static_cast<std::size_t>(length), '\0');
        source.ReadAll(companion.data(), companion.size());
        // The collection reader gets exactly the bytes after the companion: plainSize - 16 - D.
        LoadResult result = LoadCollectionFromSource(
            source, static_cast<std::size_t>(plainSize - sizeof prefix - length), out, options);
        // Nothing is taken before the whole file has passed its authentication.
        source.Finish();
        // Finish saw the clean end, so the unsealer has called Close and the join does not block.
        unsealer.join();
        return result;
    } catch (...) {
        // Abort wakes an unsealer blocked in Push. The join must come before the queue's error is
        // read.
        queue.Abort();
        unsealer.join();
        // A partly read companion is plaintext, so it is zeroed before the exception leaves.
        sodium_memzero(companion.data(), companion.size());
        companion.clear();
        // A part that failed its authentication explains whatever the reading made of it.
        if (std::exception_ptr e = queue.Error()) {
            try {
                std::rethrow_exception(e);
            } catch (const EWrongSealPassword&) {
                throw;
            } catch (const ESealError& s) {
                const std::string text = s.what();
                if (text.starts_with(kMsgEncryptedDamaged)) throw;
                throw damaged(text);
            }
        }
        throw;
    }
}

} // namespace kv
