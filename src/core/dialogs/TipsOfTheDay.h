#pragma once
// The tip of the day: the tips file "tips.fvb" (INI style, one tip per line of its section
// "Tips", numbered from 0 in file order) and the rule that picks the next tip.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr int kNoTipShownYet = 9999;

// The tips of the file, texts as its Windows-1252 bytes. A missing or unreadable file has none.
std::vector<std::string> LoadTips(const std::filesystem::path& file);
std::vector<std::string> TipsFromBytes(std::string_view bytes);

// The index of the tip after `last`: the next one, or the first after the last one (or after
// any index outside the list, 9999 included).
int NextTipIndex(int last, int count);
// "Tip No. <index + 1> (of <count>)"; without tips "Tip No. 1 (of 0)".
std::string TipCounterText(int index, int count);
// The text of tip `index`, empty outside the list.
std::string TipText(const std::vector<std::string>& tips, int index);

} // namespace kv
