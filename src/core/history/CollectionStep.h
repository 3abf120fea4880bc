#pragma once
// The step every command of a collection records, and the recorder that makes it. The recorder
// notes the collection before a command (its header values and the order of its articles, and
// on request some numbers of every article or every field of some articles); Commit compares
// with the collection after the command and keeps only what differs: a sort keeps the old order
// (8 bytes an article), a price change the old prices, a delete the deleted article itself,
// unlinked but alive, so that undo puts it back at its place with its number and its text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/history/History.h"
#include "core/records/Collection.h"

namespace kv {

class Document;

// The values of a collection outside its articles that commands change. The view (current
// category and wish-model filter) and the file version are no change of the collection.
struct CollectionHeader {
    int16_t protectionMode = kNoProtection;
    std::string password;
    int key = 0;
    std::string currency;
    std::string gauge;
    int gaugeIndex = 8;
    bool MittelleiterAktiv = false;
    bool SammlerkatalogAktiv = false;
    int32_t highestItemNumber = 0;
    ColumnLayout allArticlesLayout;
    TKatMarke allArticlesMarke;
    std::vector<TKategorie> categories;
    bool equalLayout = false;
    std::array<int32_t, 3> sortKeys{};
    std::array<bool, kExtraFieldCount> extraCaptionSame{};

    static CollectionHeader Of(const Collection& c);
    void SwapWith(Collection& c);
    bool SameAs(const Collection& c) const;
    std::size_t Bytes() const;
};

// A number of an article a step may keep for every article: a double or an int32 field.
struct NumberField {
    double TDatenFelder::*real = nullptr;
    int32_t TDatenFelder::*whole = nullptr;
};
std::vector<NumberField> PriceFields();    // Preis
std::vector<NumberField> CurrencyFields(); // Preis, Kaufpreis, Schaetzwert
std::vector<NumberField> CategoryField();  // Kategorie

class CollectionStep : public HistoryStep {
public:
    void Apply(Collection& c) override;
    void Release(Collection& c) override;
    std::size_t Bytes() const override;
    void ForEachPictureName(const std::function<void(CompactString&)>& visit) override;
    void ForEachCompanionChangeset(const std::function<void(std::string&)>& visit) override;
    // A later step that changed only header values: this step keeps the values before both.
    bool Absorb(HistoryStep& later) override;

    std::optional<CollectionHeader> header;
    // The order: the part between an unchanged head (`prefix` articles) and an unchanged tail
    // (`suffix` articles) of the other state.
    bool orderChanged = false;
    std::size_t prefix = 0, suffix = 0;
    std::vector<ArticleHandle> segment;
    std::size_t otherSize = 0; // length of the collection's own middle part
    // Articles only the state before holds (deleted) and only the state after holds (new).
    std::vector<ArticleHandle> removed, added;
    // Numbers: for each article the values of every field in turn.
    std::vector<NumberField> numberFields;
    std::vector<ArticleHandle> numberArticles;
    std::vector<double> numbers;
    // Most articles changed and the order stayed: the values of every article in the order of the
    // chain, without handles (8 bytes an article for one field).
    bool numbersInOrder = false;
    // Whole articles: every field and the text.
    struct ArticleCopy {
        ArticleHandle article = nullptr;
        TDatenFelder fields;
        bool hasText = false;
        std::string text;
    };
    std::vector<ArticleCopy> articles;
    bool done = true; // the collection is in the state after the step
    // A change the command made with its own way of reversing it (a bulk change keeps only the
    // fields it wrote), applied along with the rest.
    std::unique_ptr<HistoryStep> inner;
    // The companion database's changes (an SQLite changeset of the state after the step).
    std::string companionChanges;

    bool Empty() const {
        return !header && !orderChanged && numbers.empty() && articles.empty() && !inner &&
               companionChanges.empty();
    }
};

// One command's change of the collection, from the note of its state before to its commit. While
// it lives the document's command is open (the autosave waits; a second recorder is refused). A
// recorder that ends without Commit (the command threw, or was abandoned) puts back everything
// it watches: header values, the order of the articles, the numbers and the articles noted, and
// frees the articles made meanwhile; no step is recorded.
class StepRecorder {
public:
    // Notes the document's collection, its view and selected article. Throws std::logic_error
    // when another command is open.
    explicit StepRecorder(Document& doc);
    ~StepRecorder();
    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;

    // Also keep these numbers of every article.
    void WatchNumbers(std::vector<NumberField> fields);
    // Also keep every field and the text of this article (an article the command may change).
    void WatchArticle(ArticleHandle a);
    // The same for many articles at once (a bulk change): each kept once, in linear time.
    void WatchArticles(std::span<const ArticleHandle> articles);
    // The collection to change while this step records.
    Collection& Edit();
    // The source of the valuations the step gives articles whose estimated value the command
    // wrote into their records (core/companion/Valuations.h); none by default. Nothing: the
    // records' estimates change without valuations.
    void SetValuationSource(std::optional<std::string> source) { valuationSource_ = std::move(source); }
    // The article of the collection being edited that `view` shows, to change through this step;
    // null when it is not (or no longer) in the collection.
    ArticleHandle Article(ArticleView view);
    // A change made through Edit() that reverses itself (its Apply undoes it first, then does it
    // again, and so on): it becomes part of this step. Empty when it changed nothing.
    void Include(std::unique_ptr<HistoryStep> change);

    // After the command: records a step named `name` when the collection changed (true), else
    // nothing. Articles the command unlinked are freed when no step keeps them. `selected`: the
    // article to select when the step is done again (else the one selected now).
    bool Commit(const std::string& name, ArticleView selected = nullptr);

private:
    friend class Document;
    // Commit into the document's newest step (Document::Run with a StepSeries).
    bool CommitJoined();
    // Compares with the collection now and fills the step with what differs. `commit`: the
    // companion's rows first follow the articles whose number changed or that were deleted.
    void Compare(bool commit);
    void Close();

    Document& doc_;
    bool open_ = true;
    std::unique_ptr<CollectionStep> step_ = std::make_unique<CollectionStep>();
    CollectionHeader headerBefore_;
    std::vector<ArticleHandle> orderBefore_;
    std::vector<ArticleHandle> numbersBefore_;
    std::vector<double> valuesBefore_;
    std::vector<double> estimatesBefore_; // Schaetzwert of orderBefore_'s articles
    std::optional<std::string> valuationSource_ = std::string();
};

// How a step names an article: manufacturer, article number and description ("GR 10231 Tenderlok").
std::string ArticleLabel(const TDaten& a);
// "price change (37 articles)", "price change (1 article)".
std::string CountedName(const std::string& what, std::size_t count);

} // namespace kv
