#include "core/search/FilterCommands.h"

#include "core/view/ViewState.h"

namespace kv {

void ToggleFilter(FilterState& filter, TemplateEditor& editor) {
    if (filter.FilterOn()) {
        filter.Clear();
        return;
    }
    filter.Clear(); // a maintenance view ends here
    const auto start = FilterState::NewFilterTemplate();
    std::optional<TemplateEntry> e = editor.EnterTemplate(TemplateMode::Filter, *start);
    if (e) filter.SetFilter(e->values, e->page.options);
}

void ToggleMaintenance(FilterState& filter, MaintenanceDialog& dialog, double today) {
    if (filter.MaintenanceOn()) {
        filter.Clear();
        return;
    }
    std::optional<MaintenanceChoice> m = dialog.Run();
    if (m) filter.SetMaintenance(today, m->days, m->onlyVehicles);
}

namespace {

SearchOutcome Outcome(ArticleHandle hit, const Collection& c, Prompter& prompter) {
    SearchOutcome o;
    o.confirmed = true;
    o.hit = hit;
    if (!hit) {
        prompter.Tell(kMsgItemNotFound, MessageKind::Error);
        return o;
    }
    // In a category view the hit's category is shown. An article whose category number lies
    // beyond the list (files may hold such numbers) is a row of no category view: the
    // all-articles view shows it instead of a view code that names no category.
    if (IsCategoryView(c, c.currentCategory))
        o.viewToSelect = IsCategoryView(c, hit->Kategorie) ? hit->Kategorie : kAllCategories;
    else
        o.viewToSelect = kRefreshView;
    return o;
}

} // namespace

SearchOutcome NewSearch(ArticleSearch& search, TemplateEditor& editor, const Collection& c,
                        Prompter& prompter) {
    const auto start = ArticleSearch::NewSearchTemplate();
    std::optional<TemplateEntry> e = editor.EnterTemplate(TemplateMode::Search, *start);
    if (!e) return {};
    search.SetTemplate(e->values, e->page, c.currentCategory);
    return Outcome(search.Search(c), c, prompter);
}

SearchOutcome ContinueSearch(ArticleSearch& search, const Collection& c, Prompter& prompter) {
    return Outcome(search.Continue(c), c, prompter);
}

} // namespace kv
