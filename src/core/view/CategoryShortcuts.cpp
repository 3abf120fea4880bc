/*
 * Maps category numbers to digit-key shortcuts and back: the digit is the number's last decimal
 * digit and the tens group picks the modifier.
 */
#include "core/view/CategoryShortcuts.h"

namespace kv {

std::string CategoryShortcut::Text() const {
    const std::string key(1, static_cast<char>('0' + digit));
    switch (modifier) {
    case Ctrl:
        return "Ctrl+" + key;
    case Alt:
        return "Alt+" + key;
    case None:
        break;
    }
    return key;
}

std::optional<CategoryShortcut> ShortcutOfCategory(int number) {
    if (number < 1 || number > 30) return std::nullopt;
    const int group = (number - 1) / 10;
    const CategoryShortcut::Modifier m = group == 0   ? CategoryShortcut::None
                                         : group == 1 ? CategoryShortcut::Ctrl
                                                      : CategoryShortcut::Alt;
    // Category 10 gives plain 0, 20 gives Ctrl+0 and 30 gives Alt+0.
    return CategoryShortcut{m, number % 10};
}

std::optional<int32_t> CategoryOfDigitKey(int digit, std::size_t categoryCount) {
    if (digit < 0 || digit > 9) return std::nullopt;
    // Key 0 stands for category 10, so it selects nothing when there are fewer than ten
    // categories.
    const int32_t number = digit == 0 ? 10 : digit;
    if (static_cast<std::size_t>(number) > categoryCount) return std::nullopt;
    return number;
}

} // namespace kv
