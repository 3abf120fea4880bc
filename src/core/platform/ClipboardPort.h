#pragma once
// The system clipboard with the program's private formats: "KV Rolvenda" (one article) and the
// block of several articles beside it (ClipboardArticles.h).
#include <optional>
#include <string>

namespace kv {

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    // Replaces the clipboard's content with one block of the private format.
    virtual void PutArticleBlock(const std::string& bytes) = 0;
    // The block of the private format, or nothing when the clipboard holds none.
    virtual std::optional<std::string> ArticleBlock() = 0;
    // The same for the block of several articles. A clipboard that knows only the one-article
    // format keeps nothing and holds none.
    virtual void PutArticlesBlock(const std::string& bytes) { (void)bytes; }
    virtual std::optional<std::string> ArticlesBlock() { return std::nullopt; }
};

} // namespace kv
