#pragma once
// How a search or filter template is compared with the articles: the choices of the edit
// window's options page and the yes/no fields the user left grey.
#include <array>
#include <cstddef>
#include <string>

namespace kv {

// The seven yes/no fields a template may ignore, in the order of the comparisons.
enum class YesNoField : std::size_t {
    Kinematik,
    Lieferbar,
    Originalverpackung,
    Alterung,
    IstRauchgenerator,
    IBVorhanden,
    SBVorhanden,
};
inline constexpr std::size_t kYesNoFieldCount = 7;

struct MatchOptions {
    bool allMustMatch = true; // AND; false: OR (one property must match)
    bool matchCase = false;   // texts compare case-sensitively
    bool exactOnly = false;   // texts must be equal; otherwise the template text may occur anywhere
    bool dateLimit = false;   // dates match when the article date lies before the template date
    std::array<bool, kYesNoFieldCount> ignore{true, true, true, true, true, true, true};
    std::string noteText; // looked for in the article's text block

    bool Ignores(YesNoField f) const { return ignore[static_cast<std::size_t>(f)]; }
};

// What the edit window's options page reports after OK in search or filter mode.
struct SearchPage {
    MatchOptions options;      // dateLimit is never set by the page
    bool allCategories = true; // "Kategoriefrei"; search only
};

} // namespace kv
