#include "core/settings/OptionsRules.h"

#include <algorithm>

#include "core/text/Ascii.h"
#include "core/text/DecimalInput.h"

namespace kv {

int ClampPrinterFontSize(int points) {
    return std::clamp(points, kPrinterFontMin, kPrinterFontMax);
}

int ReadPrinterFontSize(std::string_view text) {
    return ClampPrinterFontSize(ParseWholeInteger(Trim(text)).value_or(kPrinterFontMin));
}

std::optional<int> ReadPictureHeightMm(std::string_view text) {
    std::optional<int32_t> v = ParseWholeInteger(Trim(text));
    if (!v) return std::nullopt;
    // Stored in tenths of a millimetre: the height is kept where ten times it still fits.
    return std::clamp<int32_t>(*v, 1, 9999);
}

} // namespace kv
