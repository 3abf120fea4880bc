/*
 * Identifies collection files by their first bytes and loads version 250 and 170 files into a
 * Collection. The three LoadCollection entry points each wrap their input in a ByteReader and hand
 * it to one Load. Load reads in a fixed order: signature, protection mode and password check,
 * currency and gauge, switches, declared count and layout, categories, current category and sort
 * keys, then articles and their texts. Everything goes into a local Collection that is moved into
 * `out` only at the end, so a throw before then leaves `out` as it was. Article and text records
 * that end early are kept as far as they were read and reported in LoadResult instead of thrown.
 */
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/CollectionRecords.h"
#include "core/fileformat/Scrambler.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/RegularFile.h"
#include "core/records/InventoryNumbers.h"
#include "core/text/Ascii.h"

namespace kv {

// Formats kMsgCategoriesRepaired with the count into a 512-byte buffer; snprintf cuts a longer
// text short instead of writing past the buffer.
std::string CategoriesRepairedMessage(int count) {
    char buf[512];
    std::snprintf(buf, sizeof buf, kMsgCategoriesRepaired, count);
    return buf;
}

namespace {

// Pairs a twelve-byte signature with the kind it identifies; ClassifySignature and SignatureText
// both walk kSignatures.
struct SignatureEntry {
    std::string_view text;
    FileSignature kind;
};
constexpr SignatureEntry kSignatures[] = {
    {"KV-Zugo__300", FileSignature::Current250}, {"KV-Zugo_300V", FileSignature::Template250},
    {"KVZugo98D170", FileSignature::Data170},    {"KVZugo98V170", FileSignature::Template170},
    {"KVZugo98_170", FileSignature::Early170},
};
// Ten-byte signatures of the oldest files; a match on any of them classifies as OldFormat, which
// Load refuses.
constexpr std::string_view kOldSignatures[] = {"FV98-V1.10", "FV98-V1.20", "FV98-V1.21", "FVWG-V1.50",
                                               "FVPRO-V100"};

// The integer value of an inventory number: its leading whole number, else 0.
int32_t InventoryValue(const std::string& s) {
    return InventoryNumberValue(s);
}

} // namespace

// Tries the twelve-byte signatures first and the ten-byte old ones second, each only when enough
// bytes are given. A head of 10 or 11 bytes can still match an old signature, and anything shorter
// than ten bytes is Unknown.
FileSignature ClassifySignature(std::string_view b) {
    if (b.size() >= 12)
        for (const SignatureEntry& e : kSignatures)
            if (b.substr(0, 12) == e.text) return e.kind;
    if (b.size() >= 10)
        for (std::string_view s : kOldSignatures)
            if (b.substr(0, 10) == s) return FileSignature::OldFormat;
    return FileSignature::Unknown;
}

// The reverse lookup: the stored text for each twelve-byte kind, "old format" for OldFormat, and
// an empty view for Unknown.
std::string_view SignatureText(FileSignature s) {
    for (const SignatureEntry& e : kSignatures)
        if (e.kind == s) return e.text;
    return s == FileSignature::OldFormat ? "old format" : "";
}

// Twelve bytes suffice for every kind, since the old signatures are matched on the first ten of
// them.
FileSignature ReadFileSignature(const std::filesystem::path& path) {
    return ClassifySignature(RegularFileHead(path, 12));
}

// Looks at most at 14 bytes: the 12-byte signature and the 16-bit mode after it. A head shorter
// than 14 bytes, or one whose signature is unknown or old-format, gives nothing.
std::optional<int16_t> ProtectionModeOf(std::string_view head) {
    head = head.substr(0, 14);
    const FileSignature sig = ClassifySignature(head);
    if (head.size() < 14 || sig == FileSignature::Unknown || sig == FileSignature::OldFormat)
        return std::nullopt;
    ByteReader r(head.substr(12));
    return r.I16();
}

std::optional<int16_t> ReadProtectionMode(const std::filesystem::path& path) {
    try {
        return ProtectionModeOf(RegularFileHead(path, 14));
    } catch (const std::exception&) {
        return std::nullopt; // the load itself says what is wrong with the file
    }
}

namespace {

// A file read in pieces by the streaming ByteReader; only a regular file is read (a named pipe
// or a device is refused instead of waited for).
class FileSource : public ByteSource {
public:
    // The file is opened here, and Size tells the ByteReader where the stream ends.
    explicit FileSource(const std::filesystem::path& path) : file_(path) {}
    std::size_t Size() const { return file_.Size(); }
    std::size_t Read(char* out, std::size_t n) override { return file_.Read(out, n); }

private:
    RegularFileReader file_;
};

LoadResult Load(ByteReader& r, Collection& out, const LoadOptions& options);

} // namespace

LoadResult LoadCollection(const std::filesystem::path& path, Collection& out, const LoadOptions& options) {
    // The file is streamed: loading holds the collection and a small window of the file.
    FileSource source(path);
    ByteReader r(source, source.Size());
    return Load(r, out, options);
}

LoadResult LoadCollectionFromSource(ByteSource& source, std::size_t size, Collection& out,
                                    const LoadOptions& options) {
    ByteReader r(source, size);
    return Load(r, out, options);
}

LoadResult LoadCollectionFromBytes(std::string_view bytes, Collection& out, const LoadOptions& options) {
    ByteReader r(bytes);
    return Load(r, out, options);
}

namespace {

// A missing or unknown signature throws before anything else is read. The version is 250 only for
// the two 250 signatures, so every 170 kind, Early170 included, reads the shorter records.
LoadResult Load(ByteReader& r, Collection& out, const LoadOptions& options) {
    LoadResult result;

    FileSignature sig = ClassifySignature(r.Bytes(std::min<std::size_t>(12, r.Remaining())));
    if (sig == FileSignature::Unknown || sig == FileSignature::OldFormat)
        throw EFileFormatError(kMsgUnknownSignature);
    result.signature = sig;
    result.isTemplate = sig == FileSignature::Template250 || sig == FileSignature::Template170;
    const int version = (sig == FileSignature::Current250 || sig == FileSignature::Template250) ? 250 : 170;

    // Everything is read into a fresh collection first, so a failure leaves nothing half-loaded.
    Collection c;
    c.version = static_cast<int16_t>(version);

    // Protection and password.
    int16_t mode = r.I16();
    int key = 0;
    // For write protection the stored password length and a key come before the check bytes; for
    // any other nonzero mode neither is stored. No password, an empty one, a length that differs
    // from the encoded password's, or check bytes that differ all throw EWrongPassword.
    if (mode != kNoProtection) {
        int32_t storedLength = 0;
        if (mode == kWriteProtection) {
            storedLength = r.I32();
            key = r.I32();
            // A negative stored length fails the read here, before it is cast to size_t in the
            // comparison below.
            if (storedLength < 0) ByteReader::Fail();
        }
        std::optional<std::string> typed = options.askPassword ? options.askPassword(mode) : std::nullopt;
        if (!typed || typed->empty()) throw EWrongPassword();
        // The key read for write protection is replaced by the one derived from the typed
        // password; reading it only moved the reader past it.
        key = DeriveKey(*typed);
        std::string expected = Encode(*typed, key);
        if (mode == kWriteProtection && static_cast<std::size_t>(storedLength) != expected.size())
            throw EWrongPassword();
        if (r.Remaining() < expected.size() || r.Bytes(expected.size()) != expected) throw EWrongPassword();
        c.password = *typed;
        c.protectionMode = mode;
    }
    // Stays 0 for an unprotected file, so every later string is read as stored.
    c.key = key;

    ReadString(r, c.currency, key);
    // The currency is cut to four bytes; a stored "?" becomes the system symbol, also cut to four.
    if (c.currency.size() > 4) c.currency.resize(4);
    if (c.currency == "?") c.currency = options.systemCurrency.substr(0, 4);
    ReadString(r, c.gauge, key);
    c.gaugeIndex = GaugeIndexOf(c.gauge);

    // Early170 stores one byte for the first switch and always turns the second on. Other kinds
    // store a bit word: value 1 and value 2 are the two switches, value 8 (only wish models) wins
    // over value 4 (no wish models). Example: sw = 13 gives the first switch on, the second off,
    // OnlyWishModels.
    if (sig == FileSignature::Early170) {
        c.MittelleiterAktiv = r.U8() != 0;
        c.SammlerkatalogAktiv = true;
    } else {
        int32_t sw = r.I32();
        c.MittelleiterAktiv = sw & 1;
        c.SammlerkatalogAktiv = sw & 2;
        c.wishFilter = (sw & 8)   ? WishFilter::OnlyWishModels
                       : (sw & 4) ? WishFilter::NoWishModels
                                  : WishFilter::All;
    }

    result.declaredArticles = r.I32();
    // A negative declared count counts as 0, both for the progress total and for the damage
    // message.
    const long long declared = result.declaredArticles > 0 ? result.declaredArticles : 0;
    // The display ends however the reading ends: a file that fails from here on leaves no
    // progress text behind.
    ProgressScope progress(options.progress, "Load data. Done:");
    // The categories take one step, each article record one and each text one, so the total is two
    // per declared article plus three. Example: 10 declared articles give a total of 23.
    progress.Total(2 * declared + 3);
    progress.Position(0);
    // This stored value does not last: it is set to 0 before the articles and rebuilt from them.
    if (version >= 250) c.highestItemNumber = r.I32();

    int32_t layoutHigh = r.I32();
    // The cell count is high + 1, formed in 64 bits so the largest int32 cannot overflow; each
    // cell is three 32-bit values, the 12 bytes passed with it.
    std::size_t cells = r.Count(static_cast<int64_t>(layoutHigh) + 1, 12);
    c.allArticlesLayout.assign(cells, TZelle{});
    for (TZelle& z : c.allArticlesLayout) {
        z.Feld = r.I32();
        z.Spaltenbreite = r.I32();
        z.Ausrichtung = r.I32();
        if (version < 250) z.Feld = FieldIdFrom170(z.Feld);
    }

    // Each category is followed by a 16-bit marker: 0 means another follows, anything else ends
    // the list, so at least one category is always read.
    for (;;) {
        TKategorie k;
        ReadCategoryRecord(r, k, key, version);
        if (sig == FileSignature::Early170 && k.Name == "H\xE4user") {
            k.Name = "Geb\xE4ude";
            k.Kurz = "Geb";
        }
        c.categories.push_back(std::move(k));
        if (r.I16() != 0) break;
    }
    progress.Step();

    int32_t current = r.I32();
    // A negative stored category means all categories are shown.
    c.currentCategory = current < 0 ? kAllCategories : current;
    c.equalLayout = r.Bool();
    for (int32_t& s : c.sortKeys) {
        s = r.I32();
        if (version < 250) s = SortKeyFrom170(s);
    }

    // Articles. From here on a record that ends early is kept as far as it was read.
    c.highestItemNumber = 0;
    // Each article record is preceded by a 0 marker; any other marker ends the list. A failure
    // inside a record keeps the article as far as it was filled and stops the loop, while a
    // failure reading a marker is caught by the outer handler.
    bool articlesComplete = true;
    try {
        int16_t marker = r.I16();
        while (marker == 0) {
            ArticleHandle a = c.AppendArticle();
            try {
                ReadArticleRecord(r, *a, key, version);
            } catch (const EReadError&) {
                articlesComplete = false;
            }
            // An article with a category below 1 is moved to category 1 and counted in the result.
            if (a->Kategorie < 1) {
                a->Kategorie = 1;
                ++result.categoriesRepaired;
            }
            // In 250 files the highest number is the largest leading whole number among the
            // inventory numbers. 170 records carry none, so articles are numbered 1, 2, 3 in file
            // order.
            if (version >= 250) {
                c.highestItemNumber = std::max(c.highestItemNumber, InventoryValue(a->Inventarnummer));
            } else {
                ++c.highestItemNumber;
                a->Inventarnummer = std::to_string(c.highestItemNumber);
            }
            progress.Step();
            if (!articlesComplete) break;
            marker = r.I16();
        }
    } catch (const EReadError&) {
        articlesComplete = false; // the marker after an article is missing
    }

    // An article gets a text block only when it has a text.
    bool textsComplete = articlesComplete;
    std::string text;
    // Texts follow all articles, one string per article in the same order. They are read only when
    // every article record was complete, and the first failure stops the rest.
    for (ArticleHandle a = c.articles.First(); a && textsComplete; a = a->Naechster) {
        try {
            ReadString(r, text, key);
            ++result.textsRead;
            if (!text.empty()) a->EnsureText().Text = std::move(text);
            text.clear();
        } catch (const EReadError&) {
            textsComplete = false;
        }
        progress.Step();
    }

    // Example: 10 declared, the fourth article cut short: 4 of 10 items and 0 of their texts are
    // reported, with the note that the last item may be incomplete.
    result.articlesRead = c.articles.Count();
    result.damaged = !articlesComplete || !textsComplete;
    if (result.damaged) {
        result.damageMessage = "The file ends early: " + std::to_string(result.articlesRead) + " of " +
                               std::to_string(declared) + " items and " + std::to_string(result.textsRead) +
                               " of their texts could be read; the rest is lost.";
        if (!articlesComplete) result.damageMessage += " The last item read may be incomplete.";
    }

    // Marks and extra captions are derived from the loaded articles and categories before the
    // collection replaces `out`.
    c.RecomputeMarks();
    c.RecomputeExtraCaptions();
    out = std::move(c);
    return result;
}

} // namespace

} // namespace kv
