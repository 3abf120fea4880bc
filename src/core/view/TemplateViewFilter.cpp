/*
 * Applies the template filter and the maintenance-view rules to one article, with the cheapest
 * checks first.
 */
#include "core/view/TemplateViewFilter.h"

namespace kv {

// Vehicle narrowing needs the maintenance view to be active, onlyVehicles to be set and the view
// to show all articles.
TemplateViewFilter::TemplateViewFilter(const TDatenFelder& templ, const MatchOptions& options, Maintenance m,
                                       bool allArticlesView)
    : matcher_(templ, options, TemplateKind::Filter), maintenance_(m.active),
      onlyVehicles_(m.active && m.onlyVehicles && allArticlesView) {}

bool TemplateViewFilter::Accepts(const TDaten& a, const TKategorie& k, bool wishOk) const {
    if (!wishOk) return false;
    if (maintenance_ && !k.Wartung) return false;
    if (onlyVehicles_ && (k.KatArt & kVehicleKindBits) == 0) return false;
    // This is reached only when every earlier check has passed.
    return matcher_.Matches(a);
}

} // namespace kv
