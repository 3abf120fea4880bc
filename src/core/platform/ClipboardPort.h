#pragma once
// The system clipboard with the program's private format "KV Rolvenda" (one article).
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
};

} // namespace kv
