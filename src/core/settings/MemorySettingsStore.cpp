/*
 * Values of both types share one map keyed by name, so writing a number under a text's name
 * replaces the text. Reads check the type held. Group values live in a separate map that is filled
 * only through SetGroupValue.
 */
#include "core/settings/MemorySettingsStore.h"

namespace kv {

std::optional<std::string> MemorySettingsStore::ReadString(std::string_view name) {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    // A number stored under this name reads as absent, exactly like a missing name.
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

std::optional<int> MemorySettingsStore::ReadInteger(std::string_view name) {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return std::nullopt;
}

bool MemorySettingsStore::WriteString(std::string_view name, std::string_view value) {
    // With failWrites set, nothing is stored and any earlier value stays readable.
    if (failWrites) return false;
    values.insert_or_assign(std::string(name), Value(std::string(value)));
    return true;
}

bool MemorySettingsStore::WriteInteger(std::string_view name, int value) {
    if (failWrites) return false;
    values.insert_or_assign(std::string(name), Value(value));
    return true;
}

std::vector<std::pair<std::string, std::string>>
MemorySettingsStore::ReadGroupValues(std::string_view group) {
    std::vector<std::pair<std::string, std::string>> out;
    auto it = groups.find(group);
    if (it == groups.end()) return out;
    // Pairs come back in name order, since the inner map is sorted; an unknown group gives an
    // empty list.
    for (const auto& [name, value] : it->second) out.emplace_back(name, value);
    return out;
}

} // namespace kv
