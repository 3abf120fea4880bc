/*
 * Turns a collection into the bytes of the collection file, either as one string in memory, as
 * windows handed to a callback, or into a file on disk. Every path ends in WriteCollection, which
 * writes the header, protection and settings, the layout, the categories, the article records and
 * finally the article texts, with each list followed by a 0 or -1 continuation marker. A
 * collection below version 250 is written in the 170 layout, with field ids and sort keys shifted
 * down by one. Callers of the "Prepared" functions must first run PrepareSave, which fixes the
 * version and stores the key in the collection; SaveCollection does both steps.
 */
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/CollectionRecords.h"
#include "core/fileformat/Scrambler.h"
#include "core/fileio/AtomicFile.h"
#include "core/fileio/FileErrors.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

// One layout cell is written as three 32-bit values; only the field id depends on the version.
void WriteCell(ByteWriter& w, const TZelle& z, int version) {
    w.I32(version < 250 ? FieldIdTo170(z.Feld) : z.Feld);
    w.I32(z.Spaltenbreite);
    w.I32(z.Ausrichtung);
}

} // namespace

void WriteArticleRecord250(ByteWriter& w, const TDaten& d, int key) {
    WriteArticleRecord(w, d, key, 250);
}
void ReadArticleRecord250(ByteReader& r, TDaten& d, int key) {
    ReadArticleRecord(r, d, key, 250);
}

namespace {

// A collection without a password uses key 0, so its strings are written unscrambled.
int KeyFor(const Collection& c) {
    return c.password.empty() ? 0 : DeriveKey(c.password);
}

void WriteCollection(ByteWriter& w, const Collection& c, ProgressSink* progressSink, bool asTemplate) {
    NullProgress noProgress;
    ProgressSink& progress = progressSink ? *progressSink : noProgress;
    const int version = c.version < 250 ? 170 : 250;
    const long long count = static_cast<long long>(c.articles.Count());
    progress.Start("Save data. Done:");
    // One step for the header and categories, one per article record and one per text: with 3
    // articles the total is 7.
    progress.Total(2 * count + 1);
    progress.Position(0);

    if (asTemplate)
        w.Bytes(version >= 250 ? "KV-Zugo_300V" : "KVZugo98V170");
    else
        w.Bytes(version >= 250 ? "KV-Zugo__300" : "KVZugo98D170");

    const int key = KeyFor(c);
    // The stored mode is ignored when there is no password, so an empty password can never be
    // written with a protection mode.
    int16_t mode = c.password.empty() ? int16_t(kNoProtection) : c.protectionMode;
    if (mode == kWriteProtection) mode = kPasswordProtection; // write protection is never written now
    w.I16(mode);
    if (mode != kNoProtection) w.Bytes(Encode(c.password, key));

    WriteString(w, c.currency.substr(0, 4), key);
    WriteString(w, c.gauge, key);
    int32_t sw = 0;
    if (c.MittelleiterAktiv) sw |= 1;
    if (c.SammlerkatalogAktiv) sw |= 2;
    // Bits 4 and 8 exclude each other because the wish filter holds only one value; with both
    // other flags set and only wish models shown the value is 1 | 2 | 8 = 11.
    if (c.wishFilter == WishFilter::NoWishModels) sw |= 4;
    if (c.wishFilter == WishFilter::OnlyWishModels) sw |= 8;
    w.I32(sw);
    w.I32(static_cast<int32_t>(count));
    if (version >= 250) w.I32(c.highestItemNumber);

    // The layout count is stored as the last index, so an empty layout writes -1.
    w.I32(static_cast<int32_t>(c.allArticlesLayout.size()) - 1);
    for (const TZelle& z : c.allArticlesLayout) WriteCell(w, z, version);

    // A collection is never written without a category: the reader always expects one.
    static const TKategorie kStandard;
    if (c.categories.empty()) {
        WriteCategoryRecord(w, kStandard, key, version);
        w.I16(-1);
    }
    for (std::size_t i = 0; i < c.categories.size(); ++i) {
        WriteCategoryRecord(w, c.categories[i], key, version);
        w.I16(i + 1 < c.categories.size() ? 0 : -1);
    }
    progress.Step();

    w.I32(c.currentCategory);
    w.Bool(c.equalLayout);
    for (int32_t s : c.sortKeys) w.I32(version < 250 ? SortKeyTo170(s) : s);

    // A leading -1 marks an empty article list; otherwise each record is followed by 0 while
    // another one comes and -1 after the last.
    w.I16(c.articles.Empty() ? -1 : 0);
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        WriteArticleRecord(w, *a, key, version);
        w.I16(a->Naechster ? 0 : -1);
        w.MaybeFlush();
        ThrowIfCancelled(&progress);
        progress.Step();
    }
    // The texts follow all records in the same article order, so the reader can match them by
    // position alone.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        WriteString(w, a->TextOrEmpty(), key);
        w.MaybeFlush();
        ThrowIfCancelled(&progress);
        progress.Step();
    }
    w.Flush();
}

} // namespace

std::string SerializeCollection(Collection& c, ProgressSink* progress, bool asTemplate) {
    ByteWriter w;
    // A typical article takes some 550 bytes; reserving avoids most regrowth of the buffer.
    w.Buffer().reserve(static_cast<std::size_t>(4096 + c.articles.Count() * 600));
    // The key is stored in the collection before writing, as PrepareSave does for the other paths.
    c.key = KeyFor(c);
    WriteCollection(w, c, progress, asTemplate);
    return std::move(w.Buffer());
}

std::string SerializePreparedCollection(const Collection& c, const SaveOptions& options) {
    ProgressScope progress(options.progress, "");
    ByteWriter w;
    w.Buffer().reserve(static_cast<std::size_t>(4096 + c.articles.Count() * 600));
    WriteCollection(w, c, options.progress, options.asTemplate);
    return std::move(w.Buffer());
}

void StreamPreparedCollection(const Collection& c, const SaveOptions& options,
                              const std::function<void(std::string_view)>& sink) {
    ProgressScope progress(options.progress, "");
    ByteWriter w(sink);
    WriteCollection(w, c, options.progress, options.asTemplate);
}

void PrepareSave(Collection& c, const SaveOptions& options) {
    // The upgrade question is asked only for a collection below version 250 and only when a
    // callback is set; older versions are raised to at least 170.
    if (c.version < 250 && options.askUpgrade && options.askUpgrade()) c.version = 250;
    if (c.version < 170) c.version = 170;
    c.key = KeyFor(c);
}

void SaveCollection(const std::filesystem::path& path, Collection& c, const SaveOptions& options) {
    PrepareSave(c, options);
    WritePreparedCollection(path, c, options);
}

void WritePreparedCollection(const std::filesystem::path& path, const Collection& c,
                             const SaveOptions& options) {
    // The writer shows its own caption; the display ends however the save ends.
    ProgressScope progress(options.progress, "");
    // The bytes go to the temporary file as they are made, a window at a time.
    AtomicFile file(path);
    // Every failure of the temporary file becomes an EWriteError carrying the file's message in
    // Windows-1252 and whether the disk was full.
    auto fail = [&file] { throw EWriteError(Utf8ToCp1252(file.Message()), file.DiskFull()); };
    if (!file.Open()) fail();
    ByteWriter w([&](std::string_view bytes) {
        if (!file.Write(bytes)) fail();
    });
    WriteCollection(w, c, options.progress, options.asTemplate);
    std::filesystem::path backup = BackupNameFor(path);
    // The backup name is passed to Commit only when a backup is requested.
    if (!file.Commit(options.backup ? &backup : nullptr)) fail();
}

} // namespace kv
