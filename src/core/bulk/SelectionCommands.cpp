/*
 * Removes, copies, cuts and pastes several articles at once. Remove and Paste each record their
 * whole change in one StepRecorder, so a single undo step covers it. Remove asks once, resolves
 * the views to the step's handles, tells the host before unlinking, resorts, commits and refreshes
 * the view. Copy encodes the articles into one clipboard block. Cut chains Copy and Remove, and
 * Paste decodes such a block and inserts it with a category chosen for each article.
 */
#include "core/bulk/SelectionCommands.h"

#include <optional>
#include <vector>

#include "core/articlecommands/ClipboardArticle.h"
#include "core/articlecommands/ClipboardArticles.h"
#include "core/history/CollectionStep.h"
#include "core/records/InventoryNumbers.h"
#include "core/view/ViewState.h"

namespace kv {

std::string DeleteSeveralQuestion(std::size_t count, bool cut) {
    const std::string n = std::to_string(count);
    // The count is used as is, so one article reads as "1 articles".
    if (cut) return "Cut " + n + " articles? They are on the clipboard and leave the collection.";
    return "Delete " + n + " articles?";
}

SelectionCommands::SelectionCommands(Document& document, ArticleCommandHost& host, Prompter& prompter,
                                     ClipboardPort& clipboard, ArticleCommands& single)
    : doc_(document), host_(host), prompter_(prompter), clipboard_(clipboard), single_(single) {}

bool SelectionCommands::Remove(std::span<const ArticleView> articles, bool cut) {
    // An empty span returns false without asking.
    if (articles.empty()) return false;
    if (prompter_.Ask(DeleteSeveralQuestion(articles.size(), cut), MessageKind::Question, Buttons::YesNo) !=
        Answer::Yes)
        return false;
    // One undo step, which keeps the articles (unlinked) to bring them back at their places.
    StepRecorder step(doc_);
    Collection& c = step.Edit();
    // Every article is forgotten by the window (its list lets go of them all at the first) before
    // any leaves the chains.
    std::vector<ArticleHandle> gone;
    gone.reserve(articles.size());
    for (ArticleView a : articles)
        if (const ArticleHandle h = step.Article(a)) gone.push_back(h);
    for (ArticleHandle a : gone) host_.ArticleRemoved(a);
    for (ArticleHandle a : gone) c.articles.Unlink(a);
    // Recomputed once, after every unlink, rather than per article.
    RecomputeHighestItemNumber(c);
    host_.Resort();
    // Articles no step keeps (a write-protected collection records none) are freed here.
    step.Commit(CountedName(cut ? "cut" : "delete", articles.size()));
    host_.SelectView(kRefreshView);
    return true;
}

bool SelectionCommands::Copy(std::span<const ArticleView> articles) {
    const std::string block =
        EncodeClipboardArticles(articles, doc_.Named() ? doc_.PictureFolder() : std::filesystem::path());
    // An empty block leaves the clipboard untouched and reports failure.
    if (block.empty()) return false;
    clipboard_.PutArticlesBlock(block);
    host_.ClipboardFilled();
    return true;
}

bool SelectionCommands::Cut(std::span<const ArticleView> articles) {
    // The short circuit removes only after a successful copy. A declined question still leaves the
    // block on the clipboard.
    return Copy(articles) && Remove(articles, true);
}

InsertUndo SelectionCommands::Paste() {
    const std::optional<std::string> block = clipboard_.ArticlesBlock();
    // No block of several on the clipboard returns an empty result with no message and no undo
    // step.
    if (!block) return {};
    std::optional<std::vector<std::unique_ptr<TDaten>>> articles = DecodeClipboardArticles(*block);
    if (!articles) {
        prompter_.Tell(kMsgClipboardUnreadable, MessageKind::Error);
        return {};
    }
    StepRecorder step(doc_);
    Collection& c = step.Edit();
    const int32_t view = c.currentCategory;
    const bool categoryView = IsCategoryView(c, view);
    const auto count = static_cast<int64_t>(c.categories.size());
    // The paste rule of one article, with its question asked once for all the articles.
    std::optional<bool> intoView;
    // Only in a category view, for a pasted category that is another valid one, is the answer of
    // the first call cached in `intoView` for all later articles. Example: view 2, articles of
    // categories 3, 3 and 5. The first call decides, and then all go to 2, or each keeps 3, 3 and
    // 5. Every other category goes through the single-article rule per article.
    auto categoryFor = [&](int32_t cat) {
        const bool asks = categoryView && cat != view && cat >= 1 && cat <= count;
        if (!asks) return single_.PasteCategory(cat);
        if (!intoView) intoView = single_.PasteCategory(cat) == view;
        return *intoView ? view : cat;
    };
    InsertUndo inserted =
        InsertArticles(c, *articles, categoryFor, [this](TDaten& a) { single_.PreparePasted(a); });
    host_.Resort();
    // The step takes the first inserted article, or null when nothing was inserted.
    step.Commit(CountedName("paste", inserted.inserted.size()),
                inserted.inserted.empty() ? nullptr : inserted.inserted.front());
    host_.SelectView(kRefreshView);
    return inserted;
}

} // namespace kv
