#pragma once
// Opening the edit window for an article of a collection in any mode, and the modal run with its
// category switches. The main window's commands and the tests use these; the commands then put
// the result into the collection.
#include <functional>
#include <memory>
#include <string>

#include "core/article/ArticleForm.h"
#include "core/article/EditWindowSetup.h"
#include "core/records/Collection.h"
#include "ui/article/TFensterEingabeFenster.h"

namespace kv {

struct EditRequest {
    EditMode mode = EditMode::New;
    bool confirmCut = false; // confirm mode: cut instead of delete
    // The category chosen at the start (1-based); 0 takes the article's own.
    int32_t category = 0;
};
// A search or filter template is an article prepared with PrepareTemplate (no category); the
// window then gets the captions "Search article"/"Define filter" and the template extra labels.

// Creates the window for `article` (a copy is edited), ready for exec(). The collection's
// switches, currency and gauge go into the context.
std::unique_ptr<TFensterEingabeFenster> PrepareEditWindow(const Collection& collection, const TDaten& article,
                                                          const EditRequest& request,
                                                          EditWindowContext context,
                                                          QWidget* parent = nullptr);

struct EditOutcome {
    bool accepted = false;
    bool next = false;             // "Weiterer Artikel"
    bool categorySwitched = false; // the category was switched at least once
    int32_t category = 0;          // the category chosen last
};

// Runs the window modally, showing it again after every category switch (`switched` is told the
// new category each time). When accepted, `article` takes the edited values (text included).
EditOutcome RunEditWindow(TFensterEingabeFenster& window, TDaten& article,
                          const std::function<void(int32_t category)>& switched = {});

} // namespace kv
