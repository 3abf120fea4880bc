/*
 * Links articles to the companion's rows by inventory number and keeps those rows with their
 * articles after a command. CompanionKey turns the record's Windows-1252 number into the UTF-8 key
 * the companion stores, and OwnCompanionKey adds an ownership test that scans every article.
 * FollowArticleNumbers counts how many articles hold each number after the command and works back
 * to the counts before it, so that only numbers held by exactly one article lose or move their
 * rows. FindUnownedRows compares the companion's numbers with the keys of all articles.
 */
#include "core/companion/ArticleRows.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/text/Cp1252.h"

namespace kv {

std::string CompanionKey(const TDaten& a) {
    return Cp1252ToUtf8(a.Inventarnummer.view());
}

std::optional<std::string> OwnCompanionKey(const Collection& c, const TDaten& a) {
    const std::string_view number = a.Inventarnummer.view();
    if (number.empty()) return std::nullopt;
    // A linear scan of every article: any second holder of the same raw record bytes makes the
    // number shared, so no key comes back.
    for (ArticleHandle other = c.articles.First(); other; other = other->Naechster)
        if (other != &a && other->Inventarnummer.view() == number) return std::nullopt;
    return CompanionKey(a);
}

void FollowArticleNumbers(Collection& c, const std::vector<ArticleView>& removed,
                          const std::vector<NumberChange>& changed, const std::vector<ArticleView>& added) {
    // Additions alone free or rename no number, so only removals and changed numbers give work; a
    // closed companion has no rows to follow.
    if (!c.companion.Open() || (removed.empty() && changed.empty())) return;
    // How many articles hold each number now, and how many held it before the command.
    std::unordered_map<std::string_view, long> after;
    after.reserve(c.articles.Count());
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) ++after[a->Inventarnummer.view()];
    auto count = [](const std::unordered_map<std::string_view, long>& m, std::string_view n) {
        auto it = m.find(n);
        return it == m.end() ? 0L : it->second;
    };
    // delta undoes the command per number. Example: A renamed from 5 to 7 while B keeps 7 gives
    // after[7]=2 and delta[7]=-1, delta[5]=+1, so before(7)=1 and before(5)=1; the move is then
    // skipped because 7 is held twice now.
    std::unordered_map<std::string_view, long> delta; // before = after + delta
    for (const NumberChange& ch : changed) {
        --delta[ch.article->Inventarnummer.view()];
        ++delta[ch.before];
    }
    for (ArticleView a : removed) ++delta[a->Inventarnummer.view()];
    for (ArticleView a : added) --delta[a->Inventarnummer.view()];
    auto before = [&](std::string_view n) { return count(after, n) + count(delta, n); };

    std::unordered_set<std::string> gone;
    for (ArticleView a : removed) {
        const std::string_view n = a->Inventarnummer.view();
        // Only a number its removed article held alone loses its rows; an empty number is never
        // dropped.
        if (!n.empty() && before(n) == 1) gone.insert(Cp1252ToUtf8(n));
    }
    std::vector<std::pair<std::string, std::string>> moves;
    for (const NumberChange& ch : changed) {
        const std::string_view to = ch.article->Inventarnummer.view();
        // A move needs the old number held by this article alone before and the new one held by it
        // alone after; otherwise the rows keep their old number.
        if (ch.before.empty() || before(ch.before) != 1 || to.empty() || count(after, to) != 1) continue;
        moves.emplace_back(Cp1252ToUtf8(ch.before), Cp1252ToUtf8(to));
    }
    Companion& companion = c.companion;
    // Deletions run before the renames, so a removed owner's rows are gone before other rows are
    // renamed onto its number.
    for (const std::string& n : gone) companion.DeleteArticle(n);
    // Through names no article can hold, so that two articles may swap their numbers.
    for (std::size_t i = 0; i < moves.size(); ++i)
        companion.RenameArticle(moves[i].first, "\x01moving " + std::to_string(i));
    for (std::size_t i = 0; i < moves.size(); ++i)
        companion.RenameArticle("\x01moving " + std::to_string(i), moves[i].second);
}

UnownedRows FindUnownedRows(const Collection& c) {
    UnownedRows out;
    if (!c.companion.Open()) return out;
    std::unordered_set<std::string> held;
    held.reserve(c.articles.Count());
    // Every article's key, shared or not: a number any article holds counts as held.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) held.insert(CompanionKey(*a));
    // NumbersWithRows comes back ordered by number, which keeps out.numbers sorted.
    for (std::string& n : c.companion.NumbersWithRows()) {
        if (held.count(n)) continue;
        // RowsOf counts rows over every article table, so rows sums rows of all kinds, not
        // numbers.
        out.rows += static_cast<std::size_t>(c.companion.RowsOf(n));
        out.numbers.push_back(std::move(n));
    }
    return out;
}

std::string UnownedRowsText(std::size_t rows) {
    return rows == 1 ? "1 entry belongs to no article"
                     : std::to_string(rows) + " entries belong to no article";
}

} // namespace kv
