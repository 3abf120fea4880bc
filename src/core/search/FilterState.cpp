/*
 * Holds the main window's one filter mode and turns it into a ViewFilter on demand. Each setter
 * switches every other mode off, either field by field or through Clear, so at most one of
 * template, clash, place, missing and list view is set at a time. The filter and the maintenance
 * view share templ_ and differ only in maintenance_. MakeViewFilter builds a new filter on each
 * call from the collection as it is then.
 */
#include "core/search/FilterState.h"

#include "core/companion/PlaceViews.h"
#include "core/roster/AddressClashes.h"
#include "core/search/MaintenanceRules.h"
#include "core/view/TemplateViewFilter.h"
#include "core/view/ViewState.h"

namespace kv {

std::unique_ptr<TDaten> FilterState::NewFilterTemplate() {
    auto t = std::make_unique<TDaten>();
    t->Kategorie = 0;
    return t;
}

void FilterState::SetFilter(const TDatenFelder& edited, const MatchOptions& page) {
    templ_ = std::make_unique<TDaten>();
    // Only the TDatenFelder part is copied; the other members keep their defaults.
    static_cast<TDatenFelder&>(*templ_) = edited;
    // kFilterNoDate is the date a filter-kind TemplateMatcher treats as neutral, so these two
    // dates take no part in the comparison.
    templ_->Angelegt = kFilterNoDate;
    templ_->Geaendert = kFilterNoDate;
    options_ = page;
    // The options page never sets dateLimit, and forcing it off keeps dates compared for equality,
    // unlike in the maintenance view.
    options_.dateLimit = false;
    label_ = std::string(kFilterLabel);
    maintenance_ = false;
    onlyVehicles_ = false;
    clashes_ = false;
    place_ = kNoPlace;
    missing_ = false;
    listTag_.clear();
    listPick_ = nullptr;
}

void FilterState::SetMaintenance(double today, int64_t days, bool onlyVehicles) {
    templ_ = MaintenanceTemplate(today, days);
    // The options start from their defaults and every flag is then set, so nothing from an earlier
    // filter page carries over.
    options_ = MatchOptions{};
    options_.allMustMatch = true;
    // With a filter-kind matcher this turns the one maintenance-date comparison into "before the
    // limit date or never serviced".
    options_.dateLimit = true;
    options_.matchCase = false;
    options_.exactOnly = false;
    // Every yes/no field is ignored, so the maintenance date is left as the only criterion.
    options_.ignore.fill(true);
    options_.noteText.clear();
    label_ = std::string(kMaintenanceLabel);
    maintenance_ = true;
    onlyVehicles_ = onlyVehicles;
    clashes_ = false;
    place_ = kNoPlace;
    missing_ = false;
    listTag_.clear();
    listPick_ = nullptr;
}

void FilterState::SetAddressClashes() {
    // Clear drops any template, place or list view first; only the clash flag and the label are
    // then set.
    Clear();
    label_ = std::string(kAddressClashLabel);
    clashes_ = true;
}

void FilterState::SetPlaceView(PlaceId place, std::string label) {
    Clear();
    label_ = std::move(label);
    // place_ also serves as the on switch: kNoPlace means the place view is off.
    place_ = place;
}

void FilterState::SetMissingView() {
    Clear();
    label_ = std::string(kMissingLabel);
    missing_ = true;
}

void FilterState::SetListView(std::string tag, std::string label, ListPick pick) {
    Clear();
    label_ = std::move(label);
    listTag_ = std::move(tag);
    // The pick is kept and called again on each MakeViewFilter, so the list follows later edits of
    // the collection.
    listPick_ = std::move(pick);
}

void FilterState::Clear() {
    templ_.reset();
    label_.clear();
    // The options are reset so that Options reports no page left over from an earlier filter.
    options_ = MatchOptions{};
    maintenance_ = false;
    onlyVehicles_ = false;
    clashes_ = false;
    place_ = kNoPlace;
    missing_ = false;
    listTag_.clear();
    listPick_ = nullptr;
}

std::unique_ptr<ViewFilter> FilterState::MakeViewFilter(int32_t currentView,
                                                        const Collection* collection) const {
    // The modes are tried in the order clash, place, missing, list, template. The views that need
    // the collection give null, and so no filtering, when none is passed.
    if (clashes_) return collection ? std::make_unique<AddressClashFilter>(*collection) : nullptr;
    if (place_ != kNoPlace) return collection ? MakePlaceFilter(*collection, place_) : nullptr;
    if (missing_) return collection ? MakeMissingFilter(*collection) : nullptr;
    if (!listTag_.empty()) return collection && listPick_ ? listPick_(*collection) : nullptr;
    if (!templ_) return nullptr;
    // The filter is told whether the current view is the all-articles view.
    return std::make_unique<TemplateViewFilter>(*templ_, options_,
                                                TemplateViewFilter::Maintenance{maintenance_, onlyVehicles_},
                                                IsAllArticlesView(currentView));
}

} // namespace kv
