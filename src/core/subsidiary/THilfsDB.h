#pragma once
// One entry of a lookup list: a text and, in lists that use them, its short form.
#include <string>
#include <string_view>

namespace kv {

class ByteReader;
class ByteWriter;

class THilfsDB {
public:
    THilfsDB() = default;
    THilfsDB(std::string name, std::string kuerzel) : Name(std::move(name)), Kuerzel(std::move(kuerzel)) {}
    // Reads `Name`, then `Kuerzel`.
    explicit THilfsDB(ByteReader& r) { LoadFromStream(r); }

    std::string Name;    // e.g. "Deutsche Bahn AG"
    std::string Kuerzel; // e.g. "DB"; everything from the first ';' on is not shown

    // The short form as shown: the text before the first ';', or all of it.
    std::string_view DisplayKuerzel() const;

    void Assign(const THilfsDB& other) {
        Name = other.Name;
        Kuerzel = other.Kuerzel;
    }
    void SaveToStream(ByteWriter& w) const;
    void LoadFromStream(ByteReader& r);
    // This entry's name sorts after the other's, ignoring ASCII case.
    bool IsGreater(const THilfsDB& other) const;
};

} // namespace kv
