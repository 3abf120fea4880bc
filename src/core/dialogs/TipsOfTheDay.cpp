/*
 * Reads the tips file through TLocale and keeps the texts of section "Tips" in file order,
 * dropping their keys. Small helpers step through those tips and format their counter, tolerating
 * any index.
 */
#include "core/dialogs/TipsOfTheDay.h"

#include "core/settings/TLocale.h"

namespace kv {

std::vector<std::string> TipsFromBytes(std::string_view bytes) {
    TLocale file;
    file.LoadFromBytes(bytes);
    std::vector<std::string> tips;
    for (auto& [key, text] : file.SectionLines("Tips")) tips.push_back(std::move(text));
    return tips;
}

std::vector<std::string> LoadTips(const std::filesystem::path& file) {
    TLocale reader;
    reader.LocaleFile = file;
    try {
        // A file the locale reader cannot load yields no tips instead of an exception.
        reader.Load();
    } catch (const ELocaleException&) {
        return {};
    }
    std::vector<std::string> tips;
    for (auto& [key, text] : reader.SectionLines("Tips")) tips.push_back(std::move(text));
    return tips;
}

int NextTipIndex(int last, int count) {
    // Examples with count 5: last 2 gives 3, last 4 gives 0, last 9999 or -1 gives 0; with count 0
    // the result is always 0.
    if (last >= 0 && last < count - 1) return last + 1;
    return 0;
}

std::string TipCounterText(int index, int count) {
    // An index outside the list shows as 1, and a negative count shows as 0.
    const int shown = count > 0 && index >= 0 && index < count ? index + 1 : 1;
    return "Tip No. " + std::to_string(shown) + " (of " + std::to_string(count < 0 ? 0 : count) + ")";
}

std::string TipText(const std::vector<std::string>& tips, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tips.size()) return {};
    return tips[static_cast<std::size_t>(index)];
}

} // namespace kv
