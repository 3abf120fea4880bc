#pragma once
// The checks the options dialog applies when it is confirmed.
#include <optional>
#include <string_view>

namespace kv {

inline constexpr int kPrinterFontMin = 3;
inline constexpr int kPrinterFontMax = 72;

// The printer font size kept within 3..72 points.
int ClampPrinterFontSize(int points);
// The printer font size as typed: a whole number, kept within 3..72; an unreadable text gives the
// smallest size.
int ReadPrinterFontSize(std::string_view text);
// The largest picture height in millimetres as typed: a whole number, at least 1. Nothing when
// the text is no whole number (the dialog then stores nothing).
std::optional<int> ReadPictureHeightMm(std::string_view text);

} // namespace kv
