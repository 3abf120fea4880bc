#pragma once
// The ClipboardPort on the system clipboard. The private format is a MIME type of its own; on
// Windows it is the clipboard format registered under the name "KV Rolvenda". The block of several
// articles has a MIME type (a registered name on Windows) of its own.
#include "core/platform/ClipboardPort.h"

namespace kv {

class QtClipboard : public ClipboardPort {
public:
    void PutArticleBlock(const std::string& bytes) override;
    std::optional<std::string> ArticleBlock() override;
    void PutArticlesBlock(const std::string& bytes) override;
    std::optional<std::string> ArticlesBlock() override;
    // The clipboard holds a block of either private format (nothing is copied out).
    bool HasArticle() const;
};

} // namespace kv
