#pragma once
// Where the per-user options live: one settings group holding typed values by name, with child
// groups ("Tools", "Bars"). Texts are Windows-1252 bytes like every text of core.
//
// A read reports "absent" (nothing) when the value is missing or does not hold the asked type;
// the callers decide what absent means. Writes never delete a value.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Opens the settings group, creating it when absent. False when the store cannot be used;
    // the program then runs on its defaults.
    virtual bool Open() = 0;

    virtual std::optional<std::string> ReadString(std::string_view name) = 0;
    virtual std::optional<int> ReadInteger(std::string_view name) = 0;
    // False when the value could not be written.
    virtual bool WriteString(std::string_view name, std::string_view value) = 0;
    virtual bool WriteInteger(std::string_view name, int value) = 0;

    // Name and text of every value of a child group, in no particular order; empty when the
    // group is absent. The group is only read, never created.
    virtual std::vector<std::pair<std::string, std::string>> ReadGroupValues(std::string_view group) = 0;

    // Makes what was written durable. False when that failed.
    virtual bool Flush() = 0;

    // Yes/no values are stored as the integers 0 and 1 and read back as true when not zero.
    std::optional<bool> ReadBool(std::string_view name) {
        std::optional<int> v = ReadInteger(name);
        if (!v) return std::nullopt;
        return *v != 0;
    }
    bool WriteBool(std::string_view name, bool value) { return WriteInteger(name, value ? 1 : 0); }
};

} // namespace kv
