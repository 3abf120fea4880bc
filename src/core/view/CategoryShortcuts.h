#pragma once
// Keys that pick a category: categories 1..9 and 10 the plain digits 1..9 and 0, 11..20 the
// same with Ctrl, 21..30 with Alt; later categories have none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kv {

struct CategoryShortcut {
    enum Modifier { None, Ctrl, Alt };
    Modifier modifier = None;
    int digit = 0; // 0..9

    bool operator==(const CategoryShortcut&) const = default;
    // "5", "Ctrl+1", "Alt+0": a key sequence text in the portable form.
    std::string Text() const;
};

// The shortcut of category `number` (from 1).
std::optional<CategoryShortcut> ShortcutOfCategory(int number);
// The category a digit key without Ctrl selects among `categoryCount` categories, if any.
std::optional<int32_t> CategoryOfDigitKey(int digit, std::size_t categoryCount);

} // namespace kv
