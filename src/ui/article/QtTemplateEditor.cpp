/*
 * Runs the edit window in search or filter mode on a copy of the starting record and turns an
 * accepted window into a template entry: the entered field values, plus the options page
 * translated by PageOf into the comparison's terms. A cancelled window gives no entry.
 */
#include "ui/article/QtTemplateEditor.h"

#include "core/article/EditWindowSetup.h"
#include "ui/article/EditWindowRun.h"

namespace kv {

SearchPage QtTemplateEditor::PageOf(const SearchOptions& o) {
    SearchPage p;
    p.allCategories = o.allCategories;
    p.options.allMustMatch = o.allMustMatch;
    p.options.exactOnly = o.exactOnly;
    p.options.matchCase = o.matchCase;
    // The date limit is always off in the result, whatever the options page reported.
    p.options.dateLimit = false;
    p.options.noteText = o.noteText;
    // The position of each flag in this list is the index it takes in p.options.ignore.
    const bool ignore[kYesNoFieldCount] = {
        o.ignore.kinematik, o.ignore.lieferbar,      o.ignore.originalverpackung,
        o.ignore.alterung,  o.ignore.rauchgenerator, o.ignore.ib,
        o.ignore.sb};
    for (std::size_t i = 0; i < kYesNoFieldCount; ++i) p.options.ignore[i] = ignore[i];
    return p;
}

std::optional<TemplateEntry> QtTemplateEditor::EnterTemplate(TemplateMode mode, const TDaten& start) {
    TDaten t;
    t.Assign(start);
    PrepareTemplate(t);
    EditRequest request;
    request.mode = mode == TemplateMode::Search ? EditMode::Search : EditMode::Filter;
    auto w = PrepareEditWindow(collection_, t, request, context_, parent_.data());
    w->SetHooks(hooks_);
    w->exec();
    // A cancelled window yields nullopt, so the caller can tell "no template" apart from an empty
    // one.
    if (!w->IsAccepted()) return std::nullopt;
    TemplateEntry e;
    e.values = static_cast<const TDatenFelder&>(w->TakeArticle());
    e.page = PageOf(w->SearchOptionsResult());
    w->ReleaseArticle();
    return e;
}

} // namespace kv
