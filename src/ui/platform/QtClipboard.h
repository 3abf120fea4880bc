#pragma once
// The ClipboardPort on the system clipboard. The private format is a MIME type of its own; on
// Windows it is the clipboard format registered under the name "KV Rolvenda".
#include "core/platform/ClipboardPort.h"

namespace kv {

class QtClipboard : public ClipboardPort {
public:
    void PutArticleBlock(const std::string& bytes) override;
    std::optional<std::string> ArticleBlock() override;
    // The clipboard holds a block of the private format (nothing is copied out).
    bool HasArticle() const;
};

} // namespace kv
