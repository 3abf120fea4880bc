/*
 * Steps the spinner by matching the whole status text exactly; any unrecognised text restarts at
 * the dashes.
 */
#include "core/sort/SortSpinner.h"

namespace kv {

std::string SortSpinner::Next(std::string_view current) {
    const std::string base(kText);
    if (current == base + "\\") return base + "|";
    if (current == base + "|") return base + "/";
    if (current == base + "--") return base + "\\";
    return base + "--";
}

} // namespace kv
