#pragma once
// A document over a collection in a temporary folder whose articles carry the numbers 1..n, for
// tests of what the companion database keeps beside the collection.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/fileio/FileIo.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

namespace kv::test {

// The rows a statement gives, columns joined by "," and rows ended by ";" (NULL as "-").
inline std::string CompanionRows(const Companion& c, const std::string& sql) {
    std::string out;
    if (!c.Open()) return out;
    CompanionQuery q(const_cast<Companion&>(c).Db(), sql);
    while (q.Next()) {
        for (int i = 0; i < q.ColumnCount(); ++i) out += (i ? "," : "") + (q.IsNull(i) ? "-" : q.Text(i));
        out += ";";
    }
    return out;
}

class CompanionDocument : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    DocumentView view;
    Document doc{prompter, dialogs, view, Options()};

    DocumentOptions Options() {
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = dir.path();
        o.backup = false;
        return o;
    }
    // Saves a collection of `articles` sample articles numbered 1..n, each first given to `shape`
    // with its index (0-based), and returns its path.
    std::filesystem::path SaveNumbered(const std::string& name, int articles,
                                       const std::function<void(TDaten&, int)>& shape = {}) {
        Collection c;
        c.version = 250;
        c.categories.emplace_back();
        AddSampleArticles(c, articles, 5);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster, ++n) {
            a->Inventarnummer = std::to_string(n + 1);
            if (shape) shape(*a, n);
        }
        c.highestItemNumber = articles;
        SaveCollection(dir / name, c);
        return dir / name;
    }
    // The article of the open document that holds `number`, or null.
    ArticleHandle Numbered(std::string_view number) {
        for (ArticleHandle a = doc.ForTesting().articles.First(); a; a = a->Naechster)
            if (a->Inventarnummer.view() == number) return a;
        return nullptr;
    }
    const Companion& companion() const { return doc.collection.companion; }
};

} // namespace kv::test
