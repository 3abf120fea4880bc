#pragma once
// How the edit window lays itself out for an article's category: which boxes are shown (each
// with its label and its unit, currency or picker companions), where the catalogue-number box
// sits and how wide it is, the caption of the shared tender/collector box and the captions of the
// extra fields. Pure data: the window applies it to its controls by objectName.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/TDaten.h"
#include "core/records/TKategorie.h"

namespace kv {

// Further conditions besides a control's own field flag.
enum class LayoutCondition {
    None,
    WithNummer,             // catalogue-number prefix and suffix need the number itself
    WithLieferbarkeit,      // "Lieferbar seit:"
    WithLieferbarkeitClear, // "bis:" also only while the "Lieferbar" box is clear
    WithSammlerkatalog,     // the collection's collector-catalogue switch
    WithMittelleiter,       // the collection's centre-conductor switch
};

// One field control of the window. Its label, where it has one, is named `control` + "Text".
struct EditControlRule {
    std::string_view control;
    bool hasLabel;
    bool TKategorie::*flag;
    LayoutCondition condition = LayoutCondition::None;
    std::array<std::string_view, 2> companions{}; // unit, currency or picker controls
};
std::span<const EditControlRule> EditControlRules();

struct CollectionSwitches {
    bool mittelleiterAktiv = false;
    bool sammlerkatalogAktiv = false;
};

// `EingabeNummer` starts `gap` pixels right of the right edge of its anchor.
struct NumberBoxGeometry {
    enum class Anchor { PrefixBox, Label };
    Anchor anchor = Anchor::Label;
    int gap = 7;
    int width = 121;
    bool operator==(const NumberBoxGeometry&) const = default;
};

inline constexpr const char* kTenderCaption = "Tender:";
inline constexpr const char* kCollectorCaption = "Collector:";
inline constexpr const char* kTenderCollectorCaption = "Tender/Collector:"; // search and filter templates

struct EditLayout {
    // A search or filter template (no category): everything is shown but the category choice;
    // the window also clears "Originalverpackung" and shows and checks `Zust_Ignorieren`.
    bool templateLayout = false;
    // objectName and visibility of every control the layout decides.
    std::vector<std::pair<std::string, bool>> visibility;
    // Decided only for a category; a template keeps what the window has.
    std::optional<NumberBoxGeometry> numberBox;
    std::optional<std::string> tenderCaption;
    std::optional<std::array<std::string, kExtraFieldCount>> extraCaptions; // "Caption:"
    // The tender box edits `Pantographentyp` instead of `Tendertyp`.
    bool tenderIsPantograph = false;

    // Whether the layout shows `name`; nothing when it does not decide that control.
    std::optional<bool> Visible(std::string_view name) const;
};

// `category` is the category chosen for the article, or null for a search or filter template;
// `lieferbarChecked` is the state of the "Lieferbar" box.
EditLayout LayOutEditWindow(const TKategorie* category, const CollectionSwitches& switches,
                            bool lieferbarChecked);

// Clicking "Lieferbar" (outside search and filter mode) shows "bis:" exactly when this holds.
bool LieferbarBisVisible(const TKategorie& category, bool lieferbarChecked);

// The label of the collector-number box: the name of the collectors' catalogue followed by
// "number:", or "Catalogue no.:" without a name.
std::string CollectorNumberCaption(std::string_view sammlerkatalog);

} // namespace kv
