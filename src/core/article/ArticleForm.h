#pragma once
// What the edit window's boxes hold for an article, and back: which text each box shows for a
// record in each mode of the window, and how the texts, check states and the condition choice
// are read into the record again (with the neutral values of filter templates). The window
// copies these values to and from its controls by objectName and keeps no rule of its own.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/records/TDaten.h"
#include "core/records/TKategorie.h"
#include "core/text/LocaleFormats.h"

namespace kv {

enum class EditMode { New, Change, Confirm, Search, Filter };

// Search and filter templates: three-state check boxes, neutral values, no category.
inline bool IsTemplateMode(EditMode m) {
    return m == EditMode::Search || m == EditMode::Filter;
}

// A check box; grey (partially checked) means "ignore" in a template and reads as clear.
enum class CheckState { Clear, Checked, Grey };

// The three data pages, in order; ReadArticleForm reads the pages given.
enum FormPage : unsigned { kPageDaten = 1, kPageWeitere = 2, kPageErsatzteile = 4, kAllFormPages = 7 };

struct ArticleForm {
    // Edit and combo-box texts by objectName (Windows-1252).
    std::map<std::string, std::string, std::less<>> texts;
    // Check boxes by objectName.
    std::map<std::string, CheckState, std::less<>> checks;
    // The tag of the checked condition button.
    int32_t zustand = 0;
    // The quantity box and its up/down buttons take part only for an article with a category;
    // then the box shows `stueck`.
    bool withQuantity = false;
    int32_t stueck = 0;

    const std::string& Text(std::string_view name) const;
    CheckState Check(std::string_view name) const;
    bool operator==(const ArticleForm&) const = default;
};

// "Abbruch" (or Esc) in the edit window after something was changed.
inline constexpr const char* kMsgDiscardChanges = "The item was changed. Discard the changes?";

struct ArticleFormOptions {
    EditMode mode = EditMode::New;
    // The category whose flags decide the tender box: the record's category when showing, the
    // one chosen in the category box when reading. Null for a template.
    const TKategorie* category = nullptr;
    LocaleFormats locale; // separators and the short date format in force
    // New articles start with these (settings "Manufacturer", "Epoche", "Bahn_1").
    std::string standardHersteller;
    std::string standardEpoche;
    std::string standardBahngesellschaft;
};

// The seven yes/no boxes of an article, which templates show in three states.
std::span<const std::string_view> YesNoBoxes();

// Fills the boxes of all three pages from `record`. In new mode the defaults are put in once per
// article: `defaultsApplied` is set when they were.
ArticleForm ShowArticleForm(const TDaten& record, const ArticleFormOptions& options, bool& defaultsApplied);

// Copies the boxes of `pages` into `record`. `chosenCategory` is the position (0-based) chosen in
// the category box; an article with a category moves to it.
void ReadArticleForm(const ArticleForm& form, const ArticleFormOptions& options, int chosenCategory,
                     TDaten& record, unsigned pages = kAllFormPages);

// A date field as the edit window shows it: "?" for no date or a value that cannot be written.
std::string DateBoxText(double date, std::string_view shortDateFormat);

// Leaving the catalogue-value box: "-" becomes "0", and outside change mode empty purchase-price
// and estimate boxes take a copy of the catalogue value.
void LeaveCatalogueValue(ArticleForm& form, EditMode mode);

// Leaving a date box: the repaired text, and whether to warn. Templates keep an empty box empty,
// so a date left out stays out of the comparison.
struct DateLeave {
    std::string text;
    bool warn = false;
};
DateLeave LeaveDateBox(std::string_view text, std::string_view shortDateFormat, EditMode mode);

} // namespace kv
