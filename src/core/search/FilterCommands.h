#pragma once
// The commands of search, filter and maintenance view, with the user's part behind ports. After
// each toggle the caller refreshes the view (select view with the refresh code) and sets the
// buttons and menu items from FilterState::FilterOn / MaintenanceOn.
#include <cstdint>

#include "core/platform/MaintenanceDialog.h"
#include "core/platform/Prompter.h"
#include "core/platform/TemplateEditor.h"
#include "core/records/Collection.h"
#include "core/search/ArticleSearch.h"
#include "core/search/FilterState.h"
#include "core/view/ViewState.h"

namespace kv {

// SpeedFilterClick: a filter that is on goes off; otherwise the user fills in a new template
// (any maintenance view ends first). Cancelling leaves no filter.
void ToggleFilter(FilterState& filter, TemplateEditor& editor);
// MenuExtrasWartungClick: a maintenance view that is on goes off; otherwise the dialog runs and
// OK replaces any filter by the maintenance view. Cancelling leaves the previous state.
void ToggleMaintenance(FilterState& filter, MaintenanceDialog& dialog, double today);

struct SearchOutcome {
    bool confirmed = false;      // the user confirmed a template (or continued)
    ArticleHandle hit = nullptr; // null after confirming: "Item not found" was shown
    // In a category view the hit's category becomes the current view (the all-articles view
    // when that number names no category of the list).
    int32_t viewToSelect = kRefreshView;
};

// MenuExtrasSuchenClick: the template from the edit window, then a search from the head of the
// stored chain; "Item not found" (error) when nothing matches.
SearchOutcome NewSearch(ArticleSearch& search, TemplateEditor& editor, const Collection& c,
                        Prompter& prompter);
// MenuExtrasWeitersuchenClick: from the continue position with the last template.
SearchOutcome ContinueSearch(ArticleSearch& search, const Collection& c, Prompter& prompter);

} // namespace kv
