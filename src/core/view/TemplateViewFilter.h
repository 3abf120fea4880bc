#pragma once
// The filter and the maintenance view as the view predicate's plug-in: the wish-model verdict,
// then the template comparisons (AND: all must match; OR: one must), then, in the maintenance
// view, the category must use the field "Last maintenance" and, with only vehicles in the
// all-articles view, be a kind of vehicle.
#include <cstdint>

#include "core/search/TemplateMatcher.h"
#include "core/view/ViewPredicate.h"

namespace kv {

class TemplateViewFilter : public ViewFilter {
public:
    struct Maintenance {
        bool active = false;
        bool onlyVehicles = false; // narrows only the all-articles view
    };
    TemplateViewFilter(const TDatenFelder& templ, const MatchOptions& options, Maintenance maintenance,
                       bool allArticlesView);

    bool Accepts(const TDaten& article, const TKategorie& category, bool wishOk) const override;

private:
    TemplateMatcher matcher_;
    bool maintenance_;
    bool onlyVehicles_;
};

// Kind bits of categories that hold vehicles: locomotive, railcar, coach, freight car, special vehicle.
inline constexpr int32_t kVehicleKindBits =
    kKatArtLok | kKatArtTriebwagen | kKatArtPersonenwagen | kKatArtGueterwagen | kKatArtSonderfzg;

} // namespace kv
