#pragma once
// Which article owns each companion key: the numbers exactly one article holds, looked up in
// constant time (for questions about every article at once).
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/records/Collection.h"
#include "core/text/Cp1252.h"

namespace kv {

class OwnedKeys {
public:
    explicit OwnedKeys(const Collection& c) {
        byNumber_.reserve(c.articles.Count());
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
            auto& [holder, count] = byNumber_[a->Inventarnummer.view()];
            holder = a;
            ++count;
        }
    }
    // The owner of a row's key (UTF-8), or null.
    ArticleHandle ByKey(std::string_view key) const {
        const std::string number = Utf8ToCp1252(key);
        if (Cp1252ToUtf8(number) != key || number.empty()) return nullptr;
        const auto it = byNumber_.find(number);
        return it != byNumber_.end() && it->second.second == 1 ? it->second.first : nullptr;
    }

private:
    std::unordered_map<std::string_view, std::pair<ArticleHandle, long>> byNumber_;
};

} // namespace kv
