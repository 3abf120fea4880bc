#pragma once
// The article edit window as the article commands use it: new, change and confirm (delete or
// cut) mode. The window works on a working record of its own; the caller hands in its article
// with LoadArticle and takes the edited values back with TakeArticle after the user confirmed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/companion/ArticlePictures.h"
#include "core/companion/LoanServiceEdits.h"
#include "core/companion/Valuations.h"
#include "core/records/Collection.h"
#include "core/records/TDaten.h"

namespace kv {

enum class EditorMode { New, Change, ConfirmDelete, ConfirmCut };

// What the window reports after it closed.
struct EditorResult {
    bool accepted = false;        // OK, "Delete", "Cut" or "Weiterer Artikel"
    bool nextRequested = false;   // "Weiterer Artikel"
    bool categoryChanged = false; // another category was picked: the window closed to be shown again
    int32_t category = 1;         // the category chosen in `Kategoriewahl` (1-based)
};

class ArticleEditor {
public:
    virtual ~ArticleEditor() = default;
    // Before the first LoadArticle of a command: the mode (help context 1002 for change and
    // confirm), `Kategoriewahl` filled with the category names, the search options page removed.
    virtual void SetMode(EditorMode mode) = 0;
    virtual void SetCaption(const std::string& caption) = 0; // Windows-1252
    // Selects the category in `Kategoriewahl` and sets the window's category number.
    virtual void SetCategory(int32_t category) = 0;
    // New mode: the default manufacturer, epoch and railway company go into the next new article.
    virtual void ClearDefaultsApplied() = 0;
    // A working record as a copy of `article`, text included, shown in the controls. Not called
    // when the window is shown again after a category switch, so that the user's input survives.
    virtual void LoadArticle(const TDaten& article) = 0;
    // After LoadArticle: the article's pictures (PicturesOf) for the window's picture strip; the
    // first two are the record's picture fields. Not called again after a category switch.
    virtual void LoadPictures(const PictureList& pictures) { (void)pictures; }
    // After LoadArticle: the article's dated valuations (ValuationsOf). Not called again after a
    // category switch.
    virtual void LoadValuations(const ValuationList& valuations) { (void)valuations; }
    // Shows the window modally and reports how it was closed.
    virtual EditorResult ShowModal() = 0;
    // After acceptance: assigns the working record to `target` (its text block included; `target`
    // has one) and frees the working record.
    virtual void TakeArticle(TDaten& target) = 0;
    // After acceptance: the pictures as the strip holds them when they changed beyond what the
    // two picture fields tell (order, captions, further pictures); nothing when the fields say
    // everything, so that the record takes them as they are.
    virtual std::optional<PictureList> TakePictures() { return std::nullopt; }
    // After LoadPictures in change mode: the article's loans and service log for the window's page
    // of them, read from `c` (the collection as it is before the change).
    virtual void LoadLoanService(const Collection& c, const TDaten& article) {
        (void)c;
        (void)article;
    }
    // After acceptance: what that page changed; nothing when it changed nothing.
    virtual std::optional<LoanServiceEdits> TakeLoanService() { return std::nullopt; }
    // After acceptance: the valuations when they changed; nothing when they are the ones loaded.
    virtual std::optional<ValuationList> TakeValuations() { return std::nullopt; }
    // After acceptance: the decoder snapshots (their companion rows) removed in the window; they go
    // in the same step as the article's change.
    virtual std::vector<int64_t> TakeRemovedSnapshots() { return {}; }
};

} // namespace kv
