#pragma once
// The article edit window in search or filter mode, where the user fills in a template.
#include <optional>

#include "core/records/TDaten.h"
#include "core/search/MatchOptions.h"

namespace kv {

enum class TemplateMode { Search, Filter };

struct TemplateEntry {
    TDatenFelder values; // empty inputs hold the mode's neutral values; no text block
    SearchPage page;     // the options page and the grey yes/no boxes
};

class TemplateEditor {
public:
    virtual ~TemplateEditor() = default;
    // Search: caption "Search article", help context 1003. Filter: caption "Define filter", help
    // context 1004, options page "Filter Options", `Kategoriefrei` hidden. Both: condition preset
    // "Ignorieren" (-1), `EingabeOriginalverpackung` unchecked, the extra-field labels from the
    // list's extra-field captions followed by ":". Nothing when the user cancelled.
    virtual std::optional<TemplateEntry> EnterTemplate(TemplateMode mode, const TDaten& start) = 0;
};

} // namespace kv
