// Rebuilds an SQLite session changeset byte by byte so that the text values of one column of one
// table can be replaced. RewriteChangesetText walks the changeset with SQLite's changeset
// iterator, writes a table header whenever the table changes, then for each change its operation,
// its indirect flag and its old and/or new record. PutValue encodes each value, with PutVarint and
// PutBigEndian for the numbers inside it. The rebuilt copy comes back only when the callback
// replaced at least one value. The two defines come before sqlite3.h so that it declares the
// session API.
#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "core/companion/ChangesetRewrite.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

#include "core/companion/Companion.h"

namespace kv {

namespace {

// The changeset format (SQLite's session extension): per table a header ('T', the column count,
// a primary-key flag per column, the name and a zero byte), then its changes: the operation, the
// indirect flag and the old values (delete, update) and the new values (insert, update). A value
// is a type byte and its bytes; "undefined" (0) stands for the columns an update leaves alone.
void PutVarint(std::string& out, std::uint64_t v) {
    // SQLite's variable-length integer: big-endian groups of 7 bits, the high bit set on all but
    // the last; the ninth byte, when needed, carries 8 bits.
    if (v > 0x00FFFFFFFFFFFFFFull) {
        // Values above 56 bits take all nine bytes: the last byte holds the low 8 bits whole, the
        // eight before it hold 7-bit groups, each with its high bit set.
        unsigned char buf[9];
        buf[8] = static_cast<unsigned char>(v);
        v >>= 8;
        for (int i = 7; i >= 0; --i) {
            buf[i] = static_cast<unsigned char>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        out.append(reinterpret_cast<const char*>(buf), 9);
        return;
    }
    // Shorter values are cut into 7-bit groups from the low end, all flagged; the flag is then
    // cleared on the lowest group, which is written last. Example: 300 gives 0x82, 0x2C.
    unsigned char buf[10];
    int n = 0;
    do {
        buf[n++] = static_cast<unsigned char>((v & 0x7F) | 0x80);
        v >>= 7;
    } while (v != 0);
    buf[0] &= 0x7F;
    for (int i = n - 1; i >= 0; --i) out += static_cast<char>(buf[i]);
}

// Eight bytes, most significant first, for integers and for the bits of a double.
void PutBigEndian(std::string& out, std::uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void PutValue(std::string& out, sqlite3_value* value, const std::optional<std::string>& text) {
    // A null value is what the iterator gives for a column an update leaves alone.
    if (!value) {
        out += '\0'; // undefined
        return;
    }
    // A replacement goes out as text with its new length, in place of the original value.
    if (text) {
        out += '\3';
        PutVarint(out, text->size());
        out += *text;
        return;
    }
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        out += '\1';
        PutBigEndian(out, static_cast<std::uint64_t>(sqlite3_value_int64(value)));
        break;
    case SQLITE_FLOAT: {
        out += '\2';
        const double d = sqlite3_value_double(value);
        std::uint64_t bits = 0;
        // memcpy takes the double's bits without breaking aliasing rules; they are then stored
        // like an integer.
        std::memcpy(&bits, &d, sizeof bits);
        PutBigEndian(out, bits);
        break;
    }
    case SQLITE_TEXT: {
        out += '\3';
        const int n = sqlite3_value_bytes(value);
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        PutVarint(out, static_cast<std::uint64_t>(n));
        if (p) out.append(p, static_cast<std::size_t>(n));
        break;
    }
    case SQLITE_BLOB: {
        out += '\4';
        const int n = sqlite3_value_bytes(value);
        const void* p = sqlite3_value_blob(value);
        PutVarint(out, static_cast<std::uint64_t>(n));
        if (p) out.append(static_cast<const char*>(p), static_cast<std::size_t>(n));
        break;
    }
    default:
        out += '\5'; // NULL
        break;
    }
}

// Finalizes the iterator on every way out, including the exceptions thrown by Fail.
struct Iterator {
    sqlite3_changeset_iter* it = nullptr;
    ~Iterator() {
        if (it) sqlite3changeset_finalize(it);
    }
};

[[noreturn]] void Fail() {
    throw ECompanionError("Companion changes: a recorded change cannot be read");
}

} // namespace

std::string RewriteChangesetText(const std::string& changeset, std::string_view table, int column,
                                 const std::function<std::optional<std::string>(std::string_view)>& rewrite) {
    // An empty changeset holds no table, so it comes back without starting an iterator.
    if (changeset.empty()) return changeset;
    Iterator iter;
    if (sqlite3changeset_start(&iter.it, static_cast<int>(changeset.size()),
                               const_cast<char*>(changeset.data())) != SQLITE_OK)
        Fail();
    std::string out;
    out.reserve(changeset.size() + 64);
    bool replaced = false;
    // current and first decide when a header is due: a new 'T' header is written only when the
    // table name differs from the last one written.
    std::string current; // the table of the last header written
    bool first = true;
    int rc;
    while ((rc = sqlite3changeset_next(iter.it)) == SQLITE_ROW) {
        const char* name = nullptr;
        int columns = 0, op = 0, indirect = 0;
        if (sqlite3changeset_op(iter.it, &name, &columns, &op, &indirect) != SQLITE_OK || !name) Fail();
        unsigned char* pk = nullptr;
        int pkColumns = 0;
        // The header writes one key flag per column, so the key flags must cover exactly the
        // change's column count.
        if (sqlite3changeset_pk(iter.it, &pk, &pkColumns) != SQLITE_OK || pkColumns != columns) Fail();
        if (first || current != name) {
            out += 'T';
            PutVarint(out, static_cast<std::uint64_t>(columns));
            for (int i = 0; i < columns; ++i) out += static_cast<char>(pk[i] ? 1 : 0);
            out += name;
            out += '\0';
            current = name;
            first = false;
        }
        // op is SQLite's operation code, written as the change's first byte.
        out += static_cast<char>(op);
        out += static_cast<char>(indirect ? 1 : 0);
        const bool ours = current == table;
        auto record = [&](bool old) {
            for (int i = 0; i < columns; ++i) {
                sqlite3_value* v = nullptr;
                if ((old ? sqlite3changeset_old(iter.it, i, &v) : sqlite3changeset_new(iter.it, i, &v)) !=
                    SQLITE_OK)
                    Fail();
                std::optional<std::string> text;
                // Only a defined text value of the chosen column in the chosen table passes
                // through rewrite; a NULL, number or undefined value there stays as it is.
                if (ours && i == column && v && sqlite3_value_type(v) == SQLITE_TEXT) {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    // The view spans all of the value's bytes, so an embedded zero does not cut it
                    // short.
                    text = rewrite(
                        std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))));
                    if (text) replaced = true;
                }
                PutValue(out, v, text);
            }
        };
        // Deletes carry old values only, inserts new ones only, updates both with the old first,
        // as the format lays them out.
        if (op == SQLITE_DELETE || op == SQLITE_UPDATE) record(true);
        if (op == SQLITE_INSERT || op == SQLITE_UPDATE) record(false);
    }
    if (rc != SQLITE_DONE) Fail();
    // When nothing was replaced, the original bytes come back and the rebuilt copy is dropped.
    return replaced ? out : changeset;
}

} // namespace kv
