#pragma once
// The designed (German) caption of every value label of the detail view, by the label's
// objectName; the detail view's panels and the article printout both take their captions from
// here. The language file translates the view's captions; the printout's captions that depend on
// the category and the options (tender, collector number, extra fields) come from DetailCaptions.
#include <optional>
#include <string_view>

namespace kv {

// The caption of value label `label` (Windows-1252; empty for the extra fields, whose captions
// are set for each article), or nothing for a label without a caption of its own (the railway
// company, the heading of its panel) and for unknown labels.
std::optional<std::string_view> PairCaption(std::string_view label);

} // namespace kv
