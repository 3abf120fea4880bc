#include "core/articlecommands/ArticleCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/articlecommands/ClipboardArticle.h"
#include "core/companion/ArticleRows.h"
#include "core/companion/DecoderSettings.h"
#include "core/history/CollectionStep.h"
#include "core/records/InventoryNumbers.h"
#include "core/records/PictureNames.h"
#include "core/search/ArticleSearch.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "core/view/ViewState.h"

namespace fs = std::filesystem;

namespace kv {

ArticleCommands::ArticleCommands(Document& document, ArticleCommandHost& host, ArticleEditor& editor,
                                 Prompter& prompter, Clock& clock, ClipboardPort& clipboard)
    : doc_(document), host_(host), editor_(editor), prompter_(prompter), clock_(clock),
      clipboard_(clipboard) {}

std::string ArticleCommands::Caption(std::string_view title) {
    return std::string(title) + " - " + host_.ViewTitle();
}

// ---- new ----------------------------------------------------------------------------------------

ArticleHandle ArticleCommands::New() {
    const Collection& c = doc_.collection;
    const int32_t view = c.currentCategory;
    if (!IsCategoryView(c, view)) return nullptr;
    editor_.SetMode(EditorMode::New);
    editor_.SetCategory(view);
    ArticleHandle last = nullptr;
    EditorResult r;
    do {
        StepRecorder step(doc_);
        Collection& e = step.Edit();
        ArticleHandle a = e.articles.Create();
        a->EnsureText();
        a->Inventarnummer = std::to_string(static_cast<int64_t>(c.highestItemNumber) + 1);
        a->Kategorie = view;
        // The record is made now: the text window shows this time as its creation until the
        // article is stored, instead of midnight of a bare date.
        a->Angelegt = a->Geaendert = clock_.Now();
        editor_.ClearDefaultsApplied();
        editor_.LoadArticle(*a);
        const PictureList picturesBefore = PicturesOf(c, *a);
        editor_.LoadPictures(picturesBefore);
        editor_.LoadValuations({});
        for (;;) {
            editor_.SetCaption(Caption(kTitleNewArticle));
            r = editor_.ShowModal();
            if (!r.categoryChanged) break;
            a->Kategorie = r.category;
            editor_.SetCategory(r.category);
        }
        if (!r.accepted) {
            e.articles.Destroy(a);
            break;
        }
        editor_.TakeArticle(*a);
        a->Kategorie = r.category;
        TakePictures(e, *a, picturesBefore, std::nullopt);
        TakeValuations(e, *a, std::nullopt);
        const double now = clock_.Now();
        a->Angelegt = now;
        a->Geaendert = now;
        e.articles.PutFirst(a);
        RaiseHighestItemNumber(e, *a);
        host_.Resort();
        step.Commit("new article " + ArticleLabel(*a), a);
        last = a;
    } while (r.nextRequested);
    // Each new article was sorted in inside its own step.
    host_.SelectView(kRefreshView);
    if (last) host_.SelectArticle(last);
    return last;
}

// ---- change -------------------------------------------------------------------------------------

ArticleHandle ArticleCommands::Change(ArticleView selected) {
    if (!selected) return nullptr;
    const Collection& c = doc_.collection;
    editor_.SetMode(EditorMode::Change);
    ArticleView next = selected;
    ArticleHandle last = nullptr;
    for (;;) {
        StepRecorder step(doc_);
        const ArticleHandle a = step.Article(next);
        if (!a) break;
        last = a;
        a->EnsureText();
        const int32_t oldCategory = a->Kategorie;
        const int32_t oldView = c.currentCategory;
        const bool categoryView = !IsAllArticlesView(oldView);
        step.WatchArticle(a);
        Collection& e = step.Edit();
        // The article as it was: the category box writes a switched category at once.
        const TDatenFelder fieldsBefore = *a;
        const std::string textBefore = a->TextOrEmpty();
        editor_.SetCategory(a->Kategorie);
        editor_.LoadArticle(*a);
        // The rows of the number the article has now: a new number takes them along at Commit,
        // unless the list is written under the new number (then they go).
        const std::optional<std::string> keyBefore = OwnCompanionKey(c, *a);
        const PictureList picturesBefore = PicturesOf(c, *a);
        editor_.LoadPictures(picturesBefore);
        editor_.LoadLoanService(c, *a);
        editor_.LoadValuations(ValuationsOf(c, *a));
        host_.SelectArticle(a);
        EditorResult r;
        for (;;) {
            editor_.SetCaption(Caption(kTitleChangeArticle));
            r = editor_.ShowModal();
            if (!r.categoryChanged) break;
            a->Kategorie = r.category;
            if (categoryView) host_.SelectView(r.category);
            editor_.SetCategory(r.category);
        }
        if (!r.accepted) {
            a->Kategorie = oldCategory;
            if (categoryView) host_.SelectView(oldView);
            break;
        }
        editor_.TakeArticle(*a);
        a->Kategorie = r.category;
        bool companionChanged = TakePictures(e, *a, picturesBefore, keyBefore);
        // The page of loans and service names the rows by the number the article had (they follow
        // a new one at Commit).
        if (const std::optional<LoanServiceEdits> ls = editor_.TakeLoanService(); ls && keyBefore)
            companionChanged = ApplyLoanServiceEdits(e, *a, *keyBefore, *ls) || companionChanged;
        companionChanged = TakeValuations(e, *a, keyBefore) || companionChanged;
        // Rows still carry the number before; a new one takes them along at Commit.
        for (int64_t id : editor_.TakeRemovedSnapshots())
            if (keyBefore) {
                RemoveDecoderSnapshot(e.companion, *keyBefore, id);
                companionChanged = true;
            }
        ArticleHandle follower = a->Naechster;
        // OK with nothing changed changes nothing: no stamp, no move to the head, no step.
        const bool changed = companionChanged || !(static_cast<const TDatenFelder&>(*a) == fieldsBefore) ||
                             a->TextOrEmpty() != textBefore;
        if (changed) {
            e.articles.Unlink(a);
            e.articles.PutFirst(a);
            host_.Resort();
        }
        host_.SelectView(IsAllArticlesView(c.currentCategory) ? kRefreshView : c.currentCategory);
        host_.SelectArticle(a);
        if (changed) {
            a->Geaendert = clock_.Now();
            RaiseHighestItemNumber(e, *a);
        }
        step.Commit((a->Kategorie != oldCategory ? "move to another category of " : "change of ") +
                        ArticleLabel(*a),
                    a);
        if (!r.nextRequested) break;
        // The next article of the view, from the one that followed the changed article.
        next = follower;
        if (next && !host_.IsRow(*next)) next = NeighbourInView(follower, true);
        if (!next) {
            prompter_.Tell(kMsgItemNotFound, MessageKind::Information);
            break;
        }
    }
    if (!last) return nullptr;
    // Each change sorted inside its own step; a sort here would change the order outside any.
    if (IsAllArticlesView(c.currentCategory))
        host_.SelectView(kRefreshView);
    else
        host_.SelectView(last->Kategorie);
    host_.SelectArticle(last);
    return last;
}

ArticleView ArticleCommands::NeighbourInView(ArticleView a, bool forward) {
    if (!a) return nullptr;
    do a = forward ? a->AnzeigeNaechster : a->AnzeigeVorheriger;
    while (a && !host_.IsRow(*a));
    return a;
}

// ---- delete, copy, cut --------------------------------------------------------------------------

bool ArticleCommands::DeleteArticle(ArticleView view, bool cut) {
    if (!view) return false;
    const TDaten* a = view;
    editor_.SetMode(cut ? EditorMode::ConfirmCut : EditorMode::ConfirmDelete);
    editor_.SetCategory(a->Kategorie);
    editor_.LoadArticle(*a);
    editor_.LoadPictures(PicturesOf(doc_.collection, *a));
    editor_.LoadValuations(ValuationsOf(doc_.collection, *a));
    editor_.SetCaption(Caption(cut ? kTitleCutArticle : kTitleDeleteArticle));
    const EditorResult r = editor_.ShowModal();
    if (!r.accepted) return false;
    StepRecorder step(doc_);
    Collection& c = step.Edit();
    const ArticleHandle gone = step.Article(view);
    if (!gone) return false;
    const std::string name = (cut ? "cut of " : "delete of ") + ArticleLabel(*gone);
    host_.ArticleRemoved(gone);
    // The article stays alive, unlinked, while the step holds it (freed when no step does).
    c.articles.Unlink(gone);
    RecomputeHighestItemNumber(c);
    host_.Resort();
    step.Commit(name);
    host_.SelectView(kRefreshView);
    return true;
}

bool ArticleCommands::Copy(ArticleView a) {
    if (!a) return false;
    const fs::path folder = doc_.Named() ? doc_.PictureFolder() : fs::path();
    std::string block = EncodeClipboardArticle(*a, folder);
    if (block.empty()) return false;
    clipboard_.PutArticleBlock(block);
    host_.ClipboardFilled();
    return true;
}

bool ArticleCommands::Cut(ArticleView a) {
    if (!a || !Copy(a)) return false;
    return DeleteArticle(a, true);
}

// ---- paste --------------------------------------------------------------------------------------

int32_t ArticleCommands::PasteCategory(int32_t cat) {
    const Collection& c = doc_.collection;
    const auto count = static_cast<int64_t>(c.categories.size());
    const int32_t view = c.currentCategory;
    // A number off the list (also one below 1, which a loaded article never has) cannot index it.
    const bool offList = cat < 1 || cat > count;
    if (IsCategoryView(c, view)) {
        if (cat == view) return cat;
        if (offList) return view;
        const Answer a = prompter_.Ask(kMsgPasteOtherCategory, MessageKind::Question, Buttons::YesNo);
        return a == Answer::Yes ? view : cat;
    }
    return offList ? 1 : cat;
}

ArticleHandle ArticleCommands::Paste() {
    std::optional<std::string> block = clipboard_.ArticleBlock();
    if (!block) return nullptr;
    StepRecorder step(doc_);
    Collection& c = step.Edit();
    ArticleHandle a = c.articles.Create();
    if (!DecodeClipboardArticle(*block, *a)) {
        c.articles.Destroy(a);
        prompter_.Tell(kMsgClipboardUnreadable, MessageKind::Error);
        return nullptr;
    }
    a->Kategorie = PasteCategory(a->Kategorie);
    a->Inventarnummer = std::to_string(TakeNextItemNumber(c));
    c.articles.PutFirst(a);
    PreparePasted(*a);
    host_.Resort();
    host_.SelectView(a->Kategorie);
    host_.SelectArticle(a);
    step.Commit("paste of " + ArticleLabel(*a), a);
    return a;
}

void ArticleCommands::PreparePasted(TDaten& a) {
    ApplyPictureFolderRule(a);
    for (CompactString* p : {&a.Bild1, &a.Bild2})
        if (Trim(PictureFileName(*p)).empty()) p->clear();
}

// ---- pictures -----------------------------------------------------------------------------------

bool ArticleCommands::IsPictureFolder(std::string_view name) const {
    const std::string bare = PictureFileName(name);
    const std::string folder = Trim(name.substr(0, name.size() - bare.size()));
    const fs::path a = (fs::path(Cp1252ToUtf8(folder)) / "").lexically_normal();
    const fs::path b = (doc_.PictureFolder() / "").lexically_normal();
#ifdef _WIN32
    return EqualsIgnoringCase(Utf8ToCp1252(a.string()), Utf8ToCp1252(b.string()));
#else
    return a == b; // file names are case-sensitive here
#endif
}

void ArticleCommands::ApplyPictureFolderRule(CompactString& picture) {
    if (!HasFolderPart(picture) || IsPictureFolder(picture)) return;
    const GraphikKopieren mode = doc_.options.pictureCopy;
    bool copy = mode == GraphikKopieren::Immer;
    if (mode == GraphikKopieren::Aufforderung)
        copy = prompter_.Ask(kMsgCopyPicture, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
    if (!copy) return;
    const std::string bare = PictureFileName(picture);
    if (Trim(bare).empty()) return;
    if (doc_.CopyPictureFile(ResolvePicture(picture, doc_.PictureFolder()),
                             doc_.PictureFolder() / Cp1252ToUtf8(bare)))
        picture = bare;
}

bool ArticleCommands::TakePictures(Collection& c, TDaten& a, const PictureList& before,
                                   const std::optional<std::string>& keyBefore) {
    std::optional<PictureList> pictures = editor_.TakePictures();
    if (!pictures) {
        ApplyPictureFolderRule(a);
        return false;
    }
    // The first two as the picture fields' names always are; a further picture only when it was
    // added now (one kept outside the folder is not asked about again).
    if (doc_.Named())
        for (std::size_t i = 0; i < pictures->size(); ++i) {
            ArticlePicture& p = (*pictures)[i];
            const bool known = std::any_of(before.begin(), before.end(),
                                           [&p](const ArticlePicture& b) { return b.file == p.file; });
            if (i >= 2 && known) continue;
            CompactString name(p.file);
            ApplyPictureFolderRule(name);
            p.file = name.str();
        }
    const PictureWrite w = WritePictures(c, a, std::move(*pictures), keyBefore);
    if (w.refused) {
        // The window offers a number of its own first; should the article still have none, the
        // picture fields are kept as typed.
        prompter_.Tell(*w.refused, MessageKind::Warning);
        ApplyPictureFolderRule(a);
    }
    return w.changed;
}

bool ArticleCommands::TakeValuations(Collection& c, TDaten& a, const std::optional<std::string>& keyBefore) {
    const std::optional<ValuationList> valuations = editor_.TakeValuations();
    if (!valuations) return false;
    // The estimate field shows the newest valuation; a value typed over it is a valuation of
    // today (made when the step is recorded).
    const double typed = a.Schaetzwert;
    try {
        WriteValuations(c, a, *valuations, Today(), keyBefore);
    } catch (const EValuationError& e) {
        prompter_.Tell(e.what(), MessageKind::Warning);
        return false;
    }
    // The field shows cents: a newest value with more places reads back rounded, and is no new value.
    const Valuation* newest = NewestOf(*valuations);
    if (newest && std::fabs(newest->value - typed) >= 0.005) a.Schaetzwert = typed;
    return true;
}

void ArticleCommands::ApplyPictureFolderRule(TDaten& a) {
    // Without a file the collection has no picture folder to copy into.
    if (!doc_.Named()) return;
    ApplyPictureFolderRule(a.Bild1);
    ApplyPictureFolderRule(a.Bild2);
}

} // namespace kv
