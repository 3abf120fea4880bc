/*
 * Turns one article into the private clipboard block and back. Encoding writes a copy of the
 * record, with the two picture names made absolute when a picture folder is given, then the text,
 * both under a fixed key and version. Decoding reads the same two parts into scratch values and
 * touches the caller's record only once everything has been read.
 */
#include "core/articlecommands/ClipboardArticle.h"

#include "core/fileformat/CollectionRecords.h"
#include "core/records/PictureNames.h"

namespace kv {

namespace {
constexpr int kClipboardKey = 0;
constexpr int kClipboardVersion = 250;
} // namespace

std::string EncodeClipboardArticle(const TDaten& a, const std::filesystem::path& pictureFolder) {
    TDaten copy;
    copy.Assign(a);
    if (!pictureFolder.empty()) {
        copy.Bild1 = AbsolutePictureName(a.Bild1, pictureFolder);
        copy.Bild2 = AbsolutePictureName(a.Bild2, pictureFolder);
    }
    ByteWriter w;
    WriteArticleRecord(w, copy, kClipboardKey, kClipboardVersion);
    WriteString(w, a.TextOrEmpty(), kClipboardKey);
    return std::move(w.Buffer());
}

bool DecodeClipboardArticle(std::string_view block, TDaten& out) {
    // Scratch values, so that a refused block leaves `out` exactly as it was.
    TDaten d;
    std::string text;
    try {
        ByteReader r(block);
        ReadArticleRecord(r, d, kClipboardKey, kClipboardVersion);
        ReadString(r, text, kClipboardKey);
        for (char c : r.Bytes(r.Remaining()))
            if (c != '\0') return false;
    } catch (const EReadError&) {
        return false;
    }
    out.Assign(d);
    out.EnsureText().Text = std::move(text);
    return true;
}

} // namespace kv
