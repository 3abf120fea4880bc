#pragma once
// The main window's filter: either a filter template the user filled in ("[filtered]") or the
// maintenance view's preset template ("[to be serviced]"), with the options they are compared by,
// or the list of locomotives that share a digital address ("[address clashes]"), or the articles
// of a storage place ("[storage place: Attic / Box 14]") or those missing at a stocktake.
// It stays in force across view changes, sorting and editing until it is switched off or the
// collection is closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/companion/PlaceTree.h"
#include "core/records/TDaten.h"
#include "core/search/MatchOptions.h"
#include "core/view/ViewPredicate.h"

namespace kv {

inline constexpr std::string_view kFilterLabel = "[filtered]";
inline constexpr std::string_view kMaintenanceLabel = "[to be serviced]";

class FilterState {
public:
    // --- state (read by the caption, the buttons and the menu items) ---------------------------
    bool Active() const {
        return templ_ != nullptr || clashes_ || place_ != kNoPlace || missing_ || !listTag_.empty();
    }
    bool FilterOn() const { return templ_ && !maintenance_; } // SpeedFilter down, MenuExtrasFilter checked
    bool MaintenanceOn() const {
        return templ_ && maintenance_;
    }                                           // SpeedWartung down, MenuExtrasWartung checked
    bool ClashesOn() const { return clashes_; } // MenuExtrasAddressClashes checked
    bool PlaceViewOn() const { return place_ != kNoPlace; }
    PlaceId ViewedPlace() const { return place_; }
    bool MissingOn() const { return missing_; }
    // The list of articles a question picks (see SetListView) is on, by its tag.
    bool ListViewOn(std::string_view tag) const { return !tag.empty() && listTag_ == tag; }
    const std::string& Label() const { return label_; } // "" without a filter
    const MatchOptions& Options() const { return options_; }
    bool OnlyVehicles() const { return onlyVehicles_; }
    const TDaten* Template() const { return templ_.get(); }

    // A new filter template for the edit window: the defaults of a new record, category 0.
    static std::unique_ptr<TDaten> NewFilterTemplate();

    // The filter the user confirmed: the edited template and the options page. Dates compare for
    // equality; the template's created and changed dates become neutral.
    void SetFilter(const TDatenFelder& edited, const MatchOptions& page);
    // The maintenance view: every field neutral but the last maintenance date, today - |days|;
    // AND, date-limit mode, not case-sensitive, not exact, all yes/no fields ignored.
    void SetMaintenance(double today, int64_t days, bool onlyVehicles);
    // The address clash view: the locomotives and railcars sharing a digital address with another.
    void SetAddressClashes();
    // The articles of a storage place and the places inside it, under the caption label given.
    void SetPlaceView(PlaceId place, std::string label);
    // The articles marked missing at a stocktake.
    void SetMissingView();
    // A list of the articles a question about the collection picks ("lent out", "due for
    // service"): `pick` makes the filter for the collection as it is whenever the list is built.
    // `tag` tells the lists apart (ListViewOn).
    using ListPick = std::function<std::unique_ptr<ViewFilter>(const Collection&)>;
    void SetListView(std::string tag, std::string label, ListPick pick);
    // Filter, maintenance, clash, storage-place or list view off.
    void Clear();

    // The plug-in for the view predicate in the given view; null without a filter. The clash view
    // works out the clashes of `collection` (none without one).
    std::unique_ptr<ViewFilter> MakeViewFilter(int32_t currentView,
                                               const Collection* collection = nullptr) const;

private:
    std::unique_ptr<TDaten> templ_;
    std::string label_;
    MatchOptions options_;
    bool maintenance_ = false;
    bool onlyVehicles_ = false;
    bool clashes_ = false;
    PlaceId place_ = kNoPlace;
    bool missing_ = false;
    std::string listTag_;
    ListPick listPick_;
};

} // namespace kv
