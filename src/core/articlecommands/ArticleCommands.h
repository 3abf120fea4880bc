#pragma once
// The article commands of the main window: new, change (with "next"), delete, copy, cut and
// paste. They work on the open document's collection and talk to the user through the edit
// window, the Prompter and the clipboard; the main window provides the list, view and sort.
#include <string>
#include <string_view>

#include "core/articlecommands/ArticleCommandHost.h"
#include "core/document/Document.h"
#include "core/platform/ArticleEditor.h"
#include "core/platform/ClipboardPort.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"

namespace kv {

inline constexpr std::string_view kTitleNewArticle = "New article";
inline constexpr std::string_view kTitleChangeArticle = "Change article";
inline constexpr std::string_view kTitleDeleteArticle = "Delete article";
inline constexpr std::string_view kTitleCutArticle = "Cut and copy of an article";
inline constexpr std::string_view kMsgPasteOtherCategory =
    "The article is not of the displayed category. Should the article be inserted? If you choose 'No', "
    "the article will be inserted in the original category.";
inline constexpr std::string_view kMsgCopyPicture =
    "Should this picture be copied into the separate folder that holds all the pictures of the collection?";

class ArticleCommands {
public:
    ArticleCommands(Document& document, ArticleCommandHost& host, ArticleEditor& editor, Prompter& prompter,
                    Clock& clock, ClipboardPort& clipboard);

    // MenuBearbeitenNeuClick: new articles in the current category until the user stops asking
    // for another. Returns the last article stored, or null (also outside a category view, where
    // the command is not offered).
    ArticleHandle New();
    // MenuBearbeitenAendernClick on the selected article; with "next" the following articles of
    // the view. Returns the last article edited.
    ArticleHandle Change(ArticleView selected);
    // MenuBearbeitenLoeschenClick: true when the user confirmed and the article is gone.
    bool Delete(ArticleView selected) { return DeleteArticle(selected, false); }
    // MenuBearbeitenKopierenClick: false when nothing was put on the clipboard.
    bool Copy(ArticleView selected);
    // MenuBearbeitenAusschneidenClick: copy, then delete with the cut caption; a cancelled delete
    // leaves the article in place and on the clipboard. True when the article is gone.
    bool Cut(ArticleView selected);
    // MenuBearbeitenEinfuegenClick: the pasted article, or null (no article on the clipboard, or
    // an unreadable block, which is reported).
    ArticleHandle Paste();

    // The detail view's ">" and "<": the next or previous article of the display chain that is a
    // row of the current view, or null.
    ArticleView NeighbourInView(ArticleView a, bool forward);

    // The category rule of pasting: the category the pasted article goes to (asks when needed).
    int32_t PasteCategory(int32_t articleCategory);
    // What a pasted article goes through once it is in the collection: the picture-folder rule,
    // and a picture name without a file is dropped.
    void PreparePasted(TDaten& a);

private:
    bool DeleteArticle(ArticleView a, bool cut);
    std::string Caption(std::string_view title);
    // Copies a picture named with another folder into the picture folder when the setting says
    // so (or the user agrees); afterwards only the file name is kept.
    void ApplyPictureFolderRule(CompactString& picture);
    void ApplyPictureFolderRule(TDaten& a);
    // After the edit window's OK: the picture strip's list (when it changed) into record and
    // companion, the picture-folder rule applied to its files; otherwise the rule on the two
    // picture fields. `before`: the list the window was given, read under `keyBefore`. True when
    // the companion or the record's pictures changed.
    bool TakePictures(Collection& c, TDaten& a, const PictureList& before,
                      const std::optional<std::string>& keyBefore);
    // The edit window's valuations into the companion and the record (true when they changed);
    // `keyBefore`: the number they were read under.
    bool TakeValuations(Collection& c, TDaten& a, const std::optional<std::string>& keyBefore);
    bool IsPictureFolder(std::string_view name) const;

    Document& doc_;
    ArticleCommandHost& host_;
    ArticleEditor& editor_;
    Prompter& prompter_;
    Clock& clock_;
    ClipboardPort& clipboard_;
};

} // namespace kv
