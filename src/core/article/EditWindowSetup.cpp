/*
 * Builds the edit window's caption and help context from the edit mode, and readies search and
 * filter templates: their extra-field labels and their starting record values.
 */
#include "core/article/EditWindowSetup.h"

#include "core/text/Ascii.h"

namespace kv {

std::string EditWindowCaption(EditMode mode, bool confirmCut, const std::string& categoryName) {
    switch (mode) {
    case EditMode::New:
        return "New article - " + categoryName;
    case EditMode::Change:
        return "Change article - " + categoryName;
    case EditMode::Confirm:
        // Confirm covers both cut-and-copy and delete: confirmCut picks the wording, and the
        // category name follows either one.
        return (confirmCut ? "Cut and copy of an article - " : "Delete article - ") + categoryName;
    case EditMode::Search:
        return "Search article";
    case EditMode::Filter:
        return "Define filter";
    }
    return {};
}

int EditWindowHelpContext(EditMode mode) {
    switch (mode) {
    case EditMode::New:
        return 1000;
    case EditMode::Search:
        return 1003;
    case EditMode::Filter:
        return 1004;
    case EditMode::Change:
    case EditMode::Confirm:
        break;
    }
    // Change and Confirm break out of the switch to here, as does any mode value the switch does
    // not list.
    return 1002;
}

std::array<std::string, kExtraFieldCount> TemplateExtraCaptions(const Collection& c) {
    std::array<std::string, kExtraFieldCount> out;
    for (std::size_t n = 0; n < out.size(); ++n) {
        std::string caption;
        // A shared caption is taken from the first category, and only when the collection has a
        // category and the flag for field n is set; otherwise the caption stays empty.
        if (!c.categories.empty() && c.extraCaptionSame[n]) caption = c.categories.front().ZusatzB[n];
        // A blank or spaces-only caption falls back to a number counted from one: field 0 gives
        // "Extra 1", so its label becomes "Extra 1:".
        if (Trim(caption).empty()) caption = "Extra " + std::to_string(n + 1);
        out[n] = caption + ":";
    }
    return out;
}

void PrepareTemplate(TDaten& t) {
    t.Kategorie = 0;
    t.Zustand = kZustandIgnorieren;
    t.Originalverpackung = false;
}

} // namespace kv
