#pragma once
// Category and article records of the collection file, shared by reader, writer and clipboard.
#include <string>
#include <string_view>

#include "core/fileio/ByteReader.h"
#include "core/records/TDaten.h"
#include "core/records/TKategorie.h"

namespace kv {

// Reads a string and unscrambles it. With a key, a decoded 0 is read as 255: the wrap of the
// scrambling at 255 turns a 255 into 0, and texts never hold NUL.
void ReadString(ByteReader& r, std::string& out, int key);
void ReadString(ByteReader& r, CompactString& out, int key);
void WriteString(ByteWriter& w, std::string_view s, int key);

void ReadCategoryRecord(ByteReader& r, TKategorie& k, int key, int version);
void WriteCategoryRecord(ByteWriter& w, const TKategorie& k, int key, int version);

// Reads an article record field by field; when it ends early the fields read so far stay and
// EReadError is thrown.
void ReadArticleRecord(ByteReader& r, TDaten& d, int key, int version);
void WriteArticleRecord(ByteWriter& w, const TDaten& d, int key, int version);

// Field ids in a version-170 file are one lower; ids 77 to 100 did not exist there.
// The shift by one wraps like the unsigned numbers the file holds, so no id overflows.
int32_t FieldIdTo170(int32_t id);
inline int32_t FieldIdFrom170(int32_t id) {
    return static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
}
inline int32_t SortKeyFrom170(int32_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(key) + 1u);
}
inline int32_t SortKeyTo170(int32_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(key) - 1u);
}

} // namespace kv
