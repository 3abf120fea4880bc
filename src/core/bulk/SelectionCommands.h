#pragma once
// Delete, cut, copy and paste of several articles at once (the grid's selection). Each command is
// one call, so that an undo step can wrap it whole. One article alone goes through the article
// commands as before (its confirmation window, the one-article clipboard block).
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/articlecommands/ArticleCommandHost.h"
#include "core/articlecommands/ArticleCommands.h"
#include "core/bulk/BulkArticles.h"
#include "core/document/Document.h"
#include "core/platform/ClipboardPort.h"
#include "core/platform/Prompter.h"

namespace kv {

// The one question before several articles leave the collection, e.g. "Delete 3 articles?".
std::string DeleteSeveralQuestion(std::size_t count, bool cut);

class SelectionCommands {
public:
    // `single` is the article commands of the same window (the paste rules of one article).
    SelectionCommands(Document& document, ArticleCommandHost& host, Prompter& prompter,
                      ClipboardPort& clipboard, ArticleCommands& single);

    // Asks once, naming how many; true when the user agreed and every article is gone.
    bool Delete(std::span<const ArticleView> articles) { return Remove(articles, false); }
    // Puts every article with its text on the clipboard in the block of several; false when
    // nothing was put there (none given, or more than the block takes).
    bool Copy(std::span<const ArticleView> articles);
    // Copy, then the delete with its own question; a cancelled delete leaves the articles in place
    // and on the clipboard. True when they are gone.
    bool Cut(std::span<const ArticleView> articles);
    // Pastes the block of several from the clipboard: every article gets the next inventory
    // number, the category of the paste rule (asked once for all) and the picture-folder rule.
    // The inserted articles (none when the clipboard holds no such block, or an unreadable one,
    // which is reported).
    InsertUndo Paste();
    // The clipboard holds a block of several articles.
    bool HasSeveral() { return clipboard_.ArticlesBlock().has_value(); }

private:
    bool Remove(std::span<const ArticleView> articles, bool cut);

    Document& doc_;
    ArticleCommandHost& host_;
    Prompter& prompter_;
    ClipboardPort& clipboard_;
    ArticleCommands& single_;
};

} // namespace kv
