#pragma once
// A settings store held in memory, typed like the registry: a number read of a text value (or
// a text read of a number value) counts as absent. For tests and for running without a store.
#include <map>
#include <string>
#include <variant>

#include "core/platform/SettingsStore.h"

namespace kv {

class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<std::string, int>;

    bool Open() override { return openable; }
    std::optional<std::string> ReadString(std::string_view name) override;
    std::optional<int> ReadInteger(std::string_view name) override;
    bool WriteString(std::string_view name, std::string_view value) override;
    bool WriteInteger(std::string_view name, int value) override;
    std::vector<std::pair<std::string, std::string>> ReadGroupValues(std::string_view group) override;
    bool Flush() override { return !failWrites; }

    void SetGroupValue(const std::string& group, const std::string& name, const std::string& value) {
        groups[group][name] = value;
    }
    bool Contains(const std::string& name) const { return values.count(name) != 0; }

    // Test switches: the store cannot be opened; every write fails.
    bool openable = true;
    bool failWrites = false;

    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::map<std::string, std::string>, std::less<>> groups;
};

} // namespace kv
