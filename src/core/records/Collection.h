#pragma once
// One open collection: the values its file carries (header, layouts, categories, view state,
// sort keys) and the articles with their texts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/companion/Companion.h"
#include "core/records/ArticleChain.h"
#include "core/records/TKategorie.h"
#include "core/records/TZelle.h"

namespace kv {

// Which articles the wish-model state lets through.
enum class WishFilter : int32_t { All = -2, OnlyWishModels = 0, NoWishModels = -1 };

inline constexpr int32_t kAllCategories = 0x7FFFFFFF;
inline constexpr int32_t kNoSortKey = 65535;

enum ProtectionMode : int16_t { kNoProtection = 0, kPasswordProtection = -1, kWriteProtection = 255 };

// Format versions: 250 and 170 are read and written, 110..150 come from an old import,
// 100 before any file.
inline constexpr int16_t kVersion250 = 250;
inline constexpr int16_t kVersion170 = 170;
inline constexpr int16_t kVersionNone = 100;

int GaugeIndexOf(const std::string& gauge);

class Collection {
public:
    Collection();

    int16_t version = kVersionNone;
    int16_t protectionMode = kNoProtection;
    std::string password;
    int key = 0; // collection key derived from the password
    std::string currency;
    std::string gauge;
    int gaugeIndex = 8;
    bool MittelleiterAktiv = false;
    bool SammlerkatalogAktiv = false;
    WishFilter wishFilter = WishFilter::All;
    int32_t highestItemNumber = 0;
    ColumnLayout allArticlesLayout;
    TKatMarke allArticlesMarke;
    std::vector<TKategorie> categories;
    int32_t currentCategory = kAllCategories;
    bool equalLayout = false;
    std::array<int32_t, 3> sortKeys{kNoSortKey, kNoSortKey, kNoSortKey};
    // Set by commands that add or remove articles: the next rebuild of the list sorts first.
    bool sortPending = false;
    ArticleChain articles;
    // Per extra field: every category gives it the same caption (after trimming blanks).
    std::array<bool, kExtraFieldCount> extraCaptionSame{};
    // What the articles have beyond their records (more pictures, storage places): the companion
    // database beside the collection file.
    Companion companion;

    bool StandardSort() const;
    // Stores the password and derives the key; a non-empty password protects the collection.
    void SetPassword(const std::string& pw);

    // The category an article belongs to. A number outside the list counts as category 1, so
    // no article ever indexes past the list.
    const TKategorie& CategoryOf(const TDaten& d) const;
    const TKategorie& CategoryAt(int32_t number) const; // 1-based, same safety rule

    // A new article appended at the end of both chains.
    ArticleHandle AppendArticle();
    std::size_t ArticleCount() const { return articles.Count(); }

    void RecomputeMarks();
    void RecomputeExtraCaptions();
    // Next inventory number for a new article.
    int32_t NextInventoryNumber() const { return highestItemNumber + 1; }

    // Forgets articles and categories; header values go back to those of a new collection.
    void Clear();

private:
    ArticleHandle last_ = nullptr;
};

} // namespace kv
