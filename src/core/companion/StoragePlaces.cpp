/*
 * Keeps the storage places of a collection's articles in the companion database: a tree of places
 * (table place), one place per article (table article_place, keyed by the article's inventory
 * number as UTF-8 text) and stocktake marks (table stocktake). Rows are matched to records through
 * Owners, which accepts only a number held by exactly one article, so an article without a number
 * of its own can be neither placed nor marked. The commands start with Require and throw their
 * refusals before opening a StepRecorder. They do their companion writes inside the step, then
 * bring the records' storage texts (Aufbewahrungsort) in line with the tree through SetTexts or
 * WriteTexts before Commit. FollowStorageTexts works the other way, moving a row to the place an
 * edited text names.
 */
#include "core/companion/StoragePlaces.h"

#include <algorithm>
#include <unordered_set>

#include "core/companion/ArticleRows.h"
#include "core/companion/Companion.h"
#include "core/document/Document.h"
#include "core/history/CollectionStep.h"
#include "core/records/FieldTable.h"
#include "core/records/InventoryNumbers.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

// The numbers that exactly one article holds, and that article.
class Owners {
public:
    // Counts the holders of each number; a number held twice keeps its last holder but a count of
    // 2, which ByNumber treats as no owner. The keys are views of the records' number texts, so an
    // Owners is built anew once numbers change, as PutArticles does after giving numbers.
    explicit Owners(const Collection& c) {
        byNumber_.reserve(c.articles.Count());
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
            auto& [holder, count] = byNumber_[a->Inventarnummer.view()];
            holder = a;
            ++count;
        }
    }
    // The owner of a row's number (UTF-8), or null.
    ArticleHandle ByKey(std::string_view key) const {
        // A key with a character Windows-1252 cannot hold does not come back unchanged from the
        // round trip, so it cannot equal any record's number and is refused rather than matched
        // after its conversion altered it.
        const std::string number = Utf8ToCp1252(key);
        if (Cp1252ToUtf8(number) != key) return nullptr; // no record can hold this number
        return ByNumber(number);
    }
    ArticleHandle ByNumber(std::string_view number) const {
        // An empty number is never an owner, even when only one article has it, so articles with
        // empty numbers count as without a number of their own.
        if (number.empty()) return nullptr;
        const auto it = byNumber_.find(number);
        return it != byNumber_.end() && it->second.second == 1 ? it->second.first : nullptr;
    }
    // True only when no other article holds the same number; an article with an empty or shared
    // number is not its owner.
    bool Owns(const TDaten& a) const { return ByNumber(a.Inventarnummer.view()) == &a; }

private:
    // Number (Windows-1252, as in the record) to its last holder and the number of articles
    // holding it.
    std::unordered_map<std::string_view, std::pair<ArticleHandle, long>> byNumber_;
};

// One row of article_place as read: the article's companion key (its number in UTF-8) and the
// place id as stored, which may name a place no longer in the tree.
struct Row {
    std::string article;
    PlaceId place = kNoPlace;
};

// Empty when the companion is not open, so the readers and FollowStorageTexts find nothing placed
// instead of failing; the const_cast only reaches the database handle for a read.
std::vector<Row> ArticlePlaceRows(const Companion& companion) {
    std::vector<Row> rows;
    if (!companion.Open()) return rows;
    CompanionQuery q(const_cast<Companion&>(companion).Db(), "SELECT article, place FROM article_place");
    while (q.Next()) rows.push_back({q.Text(0), q.Int(1)});
    return rows;
}

// Throws before any step is opened, so a refused command leaves the collection and its history
// untouched; the last check keeps a companion file of a newer version from being written.
void Require(const Document& doc) {
    if (!doc.Loaded()) throw EPlaceError("No collection is open.");
    if (!doc.Writable())
        throw EPlaceError("The collection is write-protected: its storage places cannot be changed.");
    if (doc.collection.companion.ReadOnly())
        throw EPlaceError("The companion file of this collection comes from a newer version of the program: "
                          "its storage places cannot be changed here.");
}

const Place& Existing(const PlaceTree& tree, PlaceId id) {
    const Place* p = tree.Find(id);
    if (!p) throw EPlaceError("That storage place does not exist (any more).");
    return *p;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "Küche" is six bytes but
// five characters, so kPlaceNameMax limits characters, not bytes.
std::size_t Characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// The name as given, cleaned, or the reason why it cannot be one.
std::string CheckedName(std::string_view name) {
    // The checks run on the cleaned name, so a name that cleaning empties is refused as having no
    // name.
    std::string clean = CleanPlaceName(name);
    if (clean.empty()) throw EPlaceError("A storage place needs a name.");
    if (Characters(clean) > kPlaceNameMax)
        throw EPlaceError("The name of a storage place can have at most " + std::to_string(kPlaceNameMax) +
                          " characters.");
    if (clean.find(kPlaceSeparator) != std::string::npos)
        throw EPlaceError(
            "The name of a storage place cannot hold \" / \": that separates the places of a path.");
    return clean;
}

// self is the place being renamed or moved, so finding itself under the name is no clash; AddPlace
// passes kNoPlace, so any sibling of that name refuses. The message shows the names in
// Windows-1252.
void RefuseSibling(const PlaceTree& tree, PlaceId parent, std::string_view name, PlaceId self) {
    const PlaceId other = tree.ChildNamed(parent, name);
    if (other == kNoPlace || other == self) return;
    const std::string shown = Utf8ToCp1252(name);
    throw EPlaceError(parent == kNoPlace ? "There is already a storage place \"" + shown + "\" at the top."
                                         : "There is already a storage place \"" + shown + "\" in \"" +
                                               Utf8ToCp1252(tree.Path(parent)) + "\".");
}

// Takes the position of the parent's last child plus one: children at positions 0, 1 and 4 give 5,
// no children give 0.
int64_t NextPosition(const PlaceTree& tree, PlaceId parent) {
    const std::vector<PlaceId>& kids = tree.Children(parent);
    return kids.empty() ? 0 : tree.Find(kids.back())->position + 1;
}

constexpr const char* kInsertPlace =
    "INSERT INTO place(parent, name, position) VALUES (?1, ?2, ?3) RETURNING id";

// A top-level place gets a NULL parent. The Reset after reading the id lets PlacesFromTexts reuse
// one prepared insert for many places; a missing RETURNING row is a companion error, not a
// refusal.
PlaceId InsertPlace(CompanionQuery& insert, PlaceId parent, std::string_view name, int64_t position) {
    if (parent == kNoPlace)
        insert.BindNull(1);
    else
        insert.Bind(1, parent);
    insert.Bind(2, name).Bind(3, position);
    if (!insert.Next()) throw ECompanionError("Companion statement: no id for the new place");
    const PlaceId id = insert.Int(0);
    insert.Reset();
    return id;
}

// Gives the records their new texts, each article noted by the step before it changes.
void SetTexts(StepRecorder& step, std::vector<std::pair<ArticleHandle, std::string>>& texts) {
    // Pairs whose record already has the text are dropped first, so unchanged articles are neither
    // watched nor touched, and a command that changes no text adds no article changes to its step.
    std::erase_if(texts, [](const auto& t) { return t.first->Aufbewahrungsort.view() == t.second; });
    if (texts.empty()) return;
    std::vector<ArticleHandle> articles;
    articles.reserve(texts.size());
    for (const auto& t : texts) articles.push_back(t.first);
    step.WatchArticles(articles);
    for (auto& [a, text] : texts) a->Aufbewahrungsort = text;
    // Sorted by the storage place, the changed articles move to their places in the step.
    Collection& c = step.Edit();
    // Looked up once for the process; sortPending is set only when the list is sorted by the
    // storage field, since only that order depends on these texts.
    static const int storageKey = FindArticleField("Aufbewahrungsort")->listId;
    if (std::find(c.sortKeys.begin(), c.sortKeys.end(), storageKey) != c.sortKeys.end()) c.sortPending = true;
}

// The articles of the places (all places: null) get their places' texts as the tree is now.
void WriteTexts(StepRecorder& step, const std::unordered_set<PlaceId>* only) {
    // The tree is read from the companion as the step has already changed it, so renamed or moved
    // places give their new paths; memo computes each place's text once however many articles it
    // holds. Rows whose key has no single owner or whose place is gone are left alone.
    Collection& c = step.Edit();
    const PlaceTree tree = PlaceTree::Read(c.companion);
    const Owners owners(c);
    std::unordered_map<PlaceId, std::string> memo;
    std::vector<std::pair<ArticleHandle, std::string>> texts;
    for (const Row& row : ArticlePlaceRows(c.companion)) {
        if (only && !only->count(row.place)) continue;
        ArticleHandle a = owners.ByKey(row.article);
        if (!a || !tree.Find(row.place)) continue;
        auto [it, fresh] = memo.try_emplace(row.place);
        if (fresh) it->second = tree.RecordText(row.place);
        texts.emplace_back(a, it->second);
    }
    SetTexts(step, texts);
}

std::unordered_set<PlaceId> AsSet(const std::vector<PlaceId>& ids) {
    return std::unordered_set<PlaceId>(ids.begin(), ids.end());
}

std::string StepPlaceName(std::string_view name) {
    return Utf8ToCp1252(name);
}

// The statements that set and take away an article's place and its stocktake mark, made once for
// a command that places many articles.
class RowWriter {
public:
    // set_ writes only when the place differs and drop_ takes the row away for kNoPlace; the three
    // statements are prepared once per command and bound again for each article.
    explicit RowWriter(Companion& c)
        : set_(c.Db(),
               "INSERT INTO article_place(article, place) VALUES (?1, ?2) "
               "ON CONFLICT(article) DO UPDATE SET place = excluded.place WHERE place <> excluded.place"),
          drop_(c.Db(), "DELETE FROM article_place WHERE article = ?1"),
          forget_(c.Db(), "DELETE FROM stocktake WHERE article = ?1") {}
    void SetPlace(std::string_view key, PlaceId place) {
        if (place == kNoPlace)
            drop_.Bind(1, key).Run();
        else
            set_.Bind(1, key).Bind(2, place).Run();
    }
    // PutArticles and FollowStorageTexts call this whenever they change an article's place, so the
    // mark of the old place is not carried to the new one.
    void ForgetStocktake(std::string_view key) { forget_.Bind(1, key).Run(); }

private:
    CompanionQuery set_, drop_, forget_;
};

// Gives the articles (that have no number of their own) the next free numbers.
std::vector<ArticleId> GiveNumbers(StepRecorder& step, const std::vector<ArticleHandle>& articles) {
    // Each article gets its own TakeNextItemNumber, in the order given, after being watched so the
    // step keeps the old numbers. No articles return at once without opening an edit; the result
    // lists the numbered articles' ids.
    std::vector<ArticleId> numbered;
    if (articles.empty()) return numbered;
    step.WatchArticles(articles);
    Collection& c = step.Edit();
    for (ArticleHandle a : articles) {
        a->Inventarnummer = std::to_string(TakeNextItemNumber(c));
        numbered.push_back(a->id);
    }
    return numbered;
}

} // namespace

// --- reading ---------------------------------------------------------------------------------------

PlacedArticles::PlacedArticles(const Collection& c) : c_(c) {
    // Only rows whose key has a single owning article are kept; the place id is taken as stored,
    // without checking that the tree still has it.
    const std::vector<Row> rows = ArticlePlaceRows(c.companion);
    if (rows.empty()) return;
    const Owners owners(c);
    placeOf_.reserve(rows.size());
    for (const Row& row : rows)
        if (ArticleHandle a = owners.ByKey(row.article)) placeOf_[a] = row.place;
}

PlaceId PlacedArticles::PlaceOf(const TDaten& a) const {
    const auto it = placeOf_.find(&a);
    return it == placeOf_.end() ? kNoPlace : it->second;
}

std::vector<ArticleView> PlacedArticles::In(PlaceId place) const {
    return InAny(std::span<const PlaceId>(&place, 1));
}

// Walks the collection rather than the map, so the articles come in list order; a place given
// twice counts once.
std::vector<ArticleView> PlacedArticles::InAny(std::span<const PlaceId> places) const {
    std::vector<ArticleView> out;
    if (placeOf_.empty()) return out;
    const std::unordered_set<PlaceId> wanted(places.begin(), places.end());
    for (ArticleHandle a = c_.articles.First(); a; a = a->Naechster) {
        const auto it = placeOf_.find(a);
        if (it != placeOf_.end() && wanted.count(it->second)) out.push_back(a);
    }
    return out;
}

// Direct counts only: an article counts for the place it is in, not for the places above it.
std::unordered_map<PlaceId, std::size_t> PlacedArticles::Counts() const {
    std::unordered_map<PlaceId, std::size_t> counts;
    for (const auto& [a, place] : placeOf_) ++counts[place];
    return counts;
}

std::unordered_map<PlaceId, std::size_t> CountsWithin(const PlaceTree& tree, const PlacedArticles& placed) {
    std::unordered_map<PlaceId, std::size_t> within = placed.Counts();
    // From the last place of the tree order back to the first: each place's children are done
    // when it is reached.
    const std::vector<Place>& places = tree.Places();
    // Example: A holds B holds C, each with one article: C stays 1, B becomes 2, A becomes 3.
    // operator[] also gives places without articles an entry of zero.
    for (auto it = places.rbegin(); it != places.rend(); ++it)
        if (it->parent != kNoPlace) within[it->parent] += within[it->id];
    return within;
}

// Ids that link to no article are left out; the rest are those whose number is empty or shared
// with another article.
std::vector<ArticleId> WithoutOwnNumber(const Collection& c, std::span<const ArticleId> articles) {
    std::vector<ArticleId> out;
    const Owners owners(c);
    for (ArticleId id : articles) {
        ArticleHandle a = c.articles.FindLinked(id);
        if (a && !owners.Owns(*a)) out.push_back(id);
    }
    return out;
}

// Counts the articles PlacesFromTexts would take: not placed yet, a text of at most
// kStorageTextMax bytes that names at least one place; withoutOwnNumber counts those among them
// that need a new number to be placed.
UnplacedCount UnplacedTexts(const Collection& c) {
    UnplacedCount n;
    const PlacedArticles placed(c);
    const Owners owners(c);
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (placed.PlaceOf(*a) == kNoPlace && a->Aufbewahrungsort.size() <= kStorageTextMax &&
            !SplitPlacePath(Cp1252ToUtf8(a->Aufbewahrungsort.view())).empty()) {
            ++n.articles;
            if (!owners.Owns(*a)) ++n.withoutOwnNumber;
        }
    return n;
}

// --- stocktake -------------------------------------------------------------------------------------

StocktakeState StocktakeOf(const Collection& c, const TDaten& a) {
    // None covers a closed companion, an article OwnCompanionKey gives no key for, a missing row
    // and any stored state other than 1 (Present) or 2 (Missing).
    if (!c.companion.Open()) return StocktakeState::None;
    const std::optional<std::string> key = OwnCompanionKey(c, a);
    if (!key) return StocktakeState::None;
    CompanionQuery q(const_cast<Companion&>(c.companion).Db(),
                     "SELECT state FROM stocktake WHERE article = ?1");
    q.Bind(1, *key);
    if (!q.Next()) return StocktakeState::None;
    const int64_t state = q.Int(0);
    return state == 1 ? StocktakeState::Present : state == 2 ? StocktakeState::Missing : StocktakeState::None;
}

// Rows with other states or whose key has no single owner are skipped, so the map holds only
// Present and Missing.
std::unordered_map<ArticleView, StocktakeState> StocktakeMarks(const Collection& c) {
    std::unordered_map<ArticleView, StocktakeState> marks;
    if (!c.companion.Open()) return marks;
    const Owners owners(c);
    CompanionQuery q(const_cast<Companion&>(c.companion).Db(), "SELECT article, state FROM stocktake");
    while (q.Next()) {
        const int64_t state = q.Int(1);
        if (state != 1 && state != 2) continue;
        if (ArticleHandle a = owners.ByKey(q.Text(0)))
            marks[a] = state == 1 ? StocktakeState::Present : StocktakeState::Missing;
    }
    return marks;
}

// The inner scope ends the query and the Owners before the walk, which gives the missing articles
// in list order.
std::vector<ArticleView> MissingArticles(const Collection& c) {
    std::vector<ArticleView> out;
    if (!c.companion.Open()) return out;
    std::unordered_set<ArticleView> missing;
    {
        const Owners owners(c);
        CompanionQuery q(const_cast<Companion&>(c.companion).Db(),
                         "SELECT article FROM stocktake WHERE state = 2");
        while (q.Next())
            if (ArticleHandle a = owners.ByKey(q.Text(0))) missing.insert(a);
    }
    if (missing.empty()) return out;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (missing.count(a)) out.push_back(a);
    return out;
}

// --- commands --------------------------------------------------------------------------------------

PlaceId AddPlace(Document& doc, PlaceId parent, std::string_view name) {
    // Name, parent and siblings are checked on the tree as read, before the step opens; the new
    // place goes after its siblings.
    Require(doc);
    const std::string clean = CheckedName(name);
    const PlaceTree tree = PlaceTree::Read(doc.collection.companion);
    if (parent != kNoPlace) Existing(tree, parent);
    RefuseSibling(tree, parent, clean, kNoPlace);
    StepRecorder step(doc);
    CompanionQuery insert(step.Edit().companion.Db(), kInsertPlace);
    const PlaceId id = InsertPlace(insert, parent, clean, NextPosition(tree, parent));
    step.Commit("new storage place " + StepPlaceName(clean));
    return id;
}

// Every place below takes this name into its path, so the texts of the articles in the whole
// subtree are rewritten.
void RenamePlace(Document& doc, PlaceId id, std::string_view name) {
    Require(doc);
    const std::string clean = CheckedName(name);
    const PlaceTree tree = PlaceTree::Read(doc.collection.companion);
    const Place& place = Existing(tree, id);
    // An unchanged name returns without a step; the comparison is exact, so a change of case alone
    // is still written.
    if (place.name == clean) return;
    RefuseSibling(tree, place.parent, clean, id);
    StepRecorder step(doc);
    CompanionQuery(step.Edit().companion.Db(), "UPDATE place SET name = ?2 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, clean)
        .Run();
    const std::unordered_set<PlaceId> within = AsSet(tree.Subtree(id));
    WriteTexts(step, &within);
    step.Commit("renaming of storage place " + StepPlaceName(place.name));
}

// index counts among the new parent's other children and is clamped: with siblings a, b, c and
// index 7 the place goes last. IsWithin also refuses moving a place into itself.
void MovePlace(Document& doc, PlaceId id, PlaceId parent, std::size_t index) {
    Require(doc);
    const PlaceTree tree = PlaceTree::Read(doc.collection.companion);
    const Place& place = Existing(tree, id);
    if (parent != kNoPlace) Existing(tree, parent);
    if (tree.IsWithin(parent, id))
        throw EPlaceError("A storage place cannot go into itself or into a place inside it.");
    RefuseSibling(tree, parent, place.name, id);
    std::vector<PlaceId> siblings = tree.Children(parent);
    std::erase(siblings, id);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), id);

    StepRecorder step(doc);
    Companion& companion = step.Edit().companion;
    if (parent != place.parent) {
        CompanionQuery q(companion.Db(), "UPDATE place SET parent = ?2 WHERE id = ?1");
        q.Bind(1, id);
        if (parent == kNoPlace)
            q.BindNull(2);
        else
            q.Bind(2, parent);
        q.Run();
    }
    // The siblings are numbered 0 to n-1 in their new order; the WHERE skips places that already
    // have their position, so only changed rows are written.
    CompanionQuery position(companion.Db(),
                            "UPDATE place SET position = ?2 WHERE id = ?1 AND position <> ?2");
    for (std::size_t i = 0; i < siblings.size(); ++i)
        position.Bind(1, siblings[i]).Bind(2, static_cast<int64_t>(i)).Run();
    // Only a change of parent changes paths; a reorder among siblings leaves every text as it is.
    if (parent != place.parent) {
        const std::unordered_set<PlaceId> within = AsSet(tree.Subtree(id));
        WriteTexts(step, &within);
    }
    step.Commit("move of storage place " + StepPlaceName(place.name));
}

// With articlesTo kNoPlace the articles leave any place and their texts are emptied; otherwise the
// target must exist outside the deleted subtree. The articles' stocktake marks stay.
void DeletePlace(Document& doc, PlaceId id, PlaceId articlesTo) {
    Require(doc);
    const PlaceTree tree = PlaceTree::Read(doc.collection.companion);
    const Place& place = Existing(tree, id);
    if (articlesTo != kNoPlace) {
        Existing(tree, articlesTo);
        if (tree.IsWithin(articlesTo, id))
            throw EPlaceError("The articles cannot go into a place that is deleted with them.");
    }
    // The place and every place below it go, and every article row in any of them is moved or
    // dropped.
    const std::vector<PlaceId> gone = tree.Subtree(id);
    const std::unordered_set<PlaceId> goneSet = AsSet(gone);

    StepRecorder step(doc);
    Collection& c = step.Edit();
    Companion& companion = c.companion;
    // One text for all moved articles, computed from the tree before the deletion.
    const std::string text = articlesTo == kNoPlace ? std::string() : tree.RecordText(articlesTo);
    std::vector<std::pair<ArticleHandle, std::string>> texts;
    {
        const Owners owners(c);
        CompanionQuery move(companion.Db(), "UPDATE article_place SET place = ?2 WHERE article = ?1");
        CompanionQuery drop(companion.Db(), "DELETE FROM article_place WHERE article = ?1");
        for (const Row& row : ArticlePlaceRows(companion)) {
            if (!goneSet.count(row.place)) continue;
            if (articlesTo == kNoPlace)
                drop.Bind(1, row.article).Run();
            else
                move.Bind(1, row.article).Bind(2, articlesTo).Run();
            // Rows are moved or dropped whatever their key; only articles that own their key get
            // the new text.
            if (ArticleHandle a = owners.ByKey(row.article)) texts.emplace_back(a, text);
        }
    }
    CompanionQuery remove(companion.Db(), "DELETE FROM place WHERE id = ?1");
    for (PlaceId p : gone) remove.Bind(1, p).Run();
    SetTexts(step, texts);
    step.Commit("deletion of storage place " + StepPlaceName(place.name));
}

// Unknown ids are skipped and duplicates count once. Numbers are given only with giveNumbers and a
// target place; otherwise the articles without a number of their own are reported in
// withoutOwnNumber and left as they are.
PutResult PutArticles(Document& doc, std::span<const ArticleId> articles, PlaceId place, bool giveNumbers) {
    Require(doc);
    PutResult result;
    const PlaceTree tree = PlaceTree::Read(doc.collection.companion);
    if (place != kNoPlace) Existing(tree, place);

    StepRecorder step(doc);
    Collection& c = step.Edit();
    std::vector<ArticleHandle> chosen;
    std::unordered_set<ArticleHandle> seen;
    for (ArticleId id : articles)
        if (ArticleHandle a = c.articles.FindLinked(id); a && seen.insert(a).second) chosen.push_back(a);
    {
        const Owners owners(c);
        std::vector<ArticleHandle> unnumbered;
        for (ArticleHandle a : chosen)
            if (!owners.Owns(*a)) unnumbered.push_back(a);
        if (giveNumbers && place != kNoPlace) // numbers only to go into a place
            result.numbered = GiveNumbers(step, unnumbered);
        else
            for (ArticleHandle a : unnumbered) result.withoutOwnNumber.push_back(a->id);
    }
    const Owners owners(c); // with the new numbers
    Companion& companion = c.companion;
    // The old place of each key, so an article already in the target place keeps its row and its
    // stocktake mark.
    std::unordered_map<std::string, PlaceId> was;
    for (Row& row : ArticlePlaceRows(companion)) was.emplace(std::move(row.article), row.place);
    const std::string text = place == kNoPlace ? std::string() : tree.RecordText(place);
    std::vector<std::pair<ArticleHandle, std::string>> texts;
    RowWriter rows(companion);
    for (ArticleHandle a : chosen) {
        if (!owners.Owns(*a)) {
            // With numbers given, the articles still unowned were not reported above, so listing
            // them here reports each once; without numbers they are already in withoutOwnNumber.
            if (giveNumbers && place != kNoPlace) result.withoutOwnNumber.push_back(a->id); // no number left
            continue;
        }
        const std::string key = CompanionKey(*a);
        const auto before = was.find(key);
        const PlaceId old = before == was.end() ? kNoPlace : before->second;
        if (old != place) {
            rows.SetPlace(key, place);
            rows.ForgetStocktake(key);
        }
        // The text is set even when the place is unchanged, and SetTexts drops it when the record
        // already has it; placed counts these articles too.
        texts.emplace_back(a, text);
        ++result.placed;
    }
    SetTexts(step, texts);
    step.Commit(CountedName(place == kNoPlace ? "removal from storage places" : "move to storage place",
                            result.placed));
    return result;
}

// Each text of an article not yet placed is split into a path of names, the places missing along
// it are made, and the article goes to the last place of the path.
SeedResult PlacesFromTexts(Document& doc, bool giveNumbers) {
    Require(doc);
    SeedResult result;
    StepRecorder step(doc);
    Collection& c = step.Edit();
    // Read inside the step before any change, so articles already placed keep their place whatever
    // their text says.
    const PlacedArticles placedBefore(c);

    // The articles to place, each with the names of its text.
    struct Candidate {
        ArticleHandle article;
        std::vector<std::string> names;
    };
    std::vector<Candidate> candidates;
    std::vector<ArticleHandle> unnumbered;
    {
        const Owners owners(c);
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
            if (a->Aufbewahrungsort.size() > kStorageTextMax || placedBefore.PlaceOf(*a) != kNoPlace)
                continue;
            std::vector<std::string> names = SplitPlacePath(Cp1252ToUtf8(a->Aufbewahrungsort.view()));
            if (names.empty()) continue;
            if (!owners.Owns(*a)) unnumbered.push_back(a);
            candidates.push_back({a, std::move(names)});
        }
    }
    if (giveNumbers)
        result.numbered = GiveNumbers(step, unnumbered);
    else
        for (ArticleHandle a : unnumbered) result.withoutOwnNumber.push_back(a->id);

    // Found in the tree or made: the places made here are looked up by their parent and name too.
    Companion& companion = c.companion;
    const PlaceTree tree = PlaceTree::Read(companion);
    std::unordered_map<std::string, PlaceId> made;
    std::unordered_map<PlaceId, int64_t> nextPosition;
    CompanionQuery insert(companion.Db(), kInsertPlace);
    // ChildNamed sees only places that existed before the command; places made here are found
    // through made, keyed by parent id, "/" and folded name, so two articles with the same new
    // path share one place.
    auto child = [&](PlaceId parent, const std::string& name) {
        if (const PlaceId found = tree.ChildNamed(parent, name); found != kNoPlace) return found;
        const std::string key = std::to_string(parent) + '/' + FoldPlaceName(name);
        if (const auto it = made.find(key); it != made.end()) return it->second;
        // Positions under a parent start after its existing children and go up by one for each
        // place made under it.
        auto [pos, fresh] = nextPosition.try_emplace(parent);
        if (fresh) pos->second = NextPosition(tree, parent);
        const PlaceId id = InsertPlace(insert, parent, name, pos->second++);
        made.emplace(key, id);
        ++result.places;
        return id;
    };
    // Built after the numbers were given, so newly numbered articles own their numbers here.
    const Owners owners(c);
    RowWriter rows(companion);
    for (const Candidate& candidate : candidates) {
        PlaceId at = kNoPlace;
        // Walks the path from the top, each name looked up or made under the place found before
        // it.
        for (const std::string& name : candidate.names) at = child(at, name);
        if (!owners.Owns(*candidate.article)) {
            if (giveNumbers) result.withoutOwnNumber.push_back(candidate.article->id);
            continue;
        }
        rows.SetPlace(CompanionKey(*candidate.article), at);
        ++result.articles;
    }
    // Every placed article's text is rewritten to its place's text as the tree now has it, so
    // texts written differently from the place names take the tree's form.
    WriteTexts(step, nullptr);
    step.Commit("storage places from the texts");
    return result;
}

// The places must exist and be at least one; each gets date as its checked date. Each mark of an
// owned article sets or clears its stocktake row; the result counts the marks set, not those
// cleared.
std::size_t Stocktake(Document& doc, std::span<const PlaceId> places, std::string_view date,
                      std::span<const StocktakeMark> marks) {
    Require(doc);
    const PlaceTree tree = PlaceTree::Read(doc.collection.companion);
    for (PlaceId place : places) Existing(tree, place);
    if (places.empty()) throw EPlaceError("No storage place was chosen.");
    // The step is named after the first place chosen.
    const std::string name = tree.Find(places.front())->name;
    StepRecorder step(doc);
    Collection& c = step.Edit();
    Companion& companion = c.companion;
    CompanionQuery checked(companion.Db(), "UPDATE place SET checked = ?2 WHERE id = ?1 AND checked <> ?2");
    for (PlaceId place : places) checked.Bind(1, place).Bind(2, date).Run();
    std::size_t set = 0;
    const Owners owners(c);
    RowWriter rows(companion);
    CompanionQuery mark(companion.Db(),
                        "INSERT INTO stocktake(article, state, date) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(article) DO UPDATE SET state = excluded.state, "
                        "date = excluded.date WHERE state <> excluded.state OR date <> excluded.date");
    for (const StocktakeMark& m : marks) {
        ArticleHandle a = c.articles.FindLinked(m.article);
        if (!a || !owners.Owns(*a)) continue;
        const std::string key = CompanionKey(*a);
        if (m.state == StocktakeState::None) {
            rows.ForgetStocktake(key);
            continue;
        }
        // The state is stored as the enum's integer, which the readers above take as 1 for Present
        // and 2 for Missing.
        mark.Bind(1, key).Bind(2, static_cast<int64_t>(m.state)).Bind(3, date).Run();
        ++set;
    }
    step.Commit("stocktake of " + StepPlaceName(name));
    return set;
}

// --- keeping the record and the tree together ----------------------------------------------------------

void FollowStorageTexts(Collection& c, const std::unordered_set<const TDaten*>* only) {
    std::vector<Row> rows = ArticlePlaceRows(c.companion);
    if (rows.empty()) return;
    const Owners owners(c);
    const PlaceTree tree = PlaceTree::Read(c.companion);
    std::unordered_map<PlaceId, std::string> memo;
    RowWriter writer(c.companion);
    for (const Row& row : rows) {
        ArticleHandle a = owners.ByKey(row.article);
        if (!a || !tree.Find(row.place)) continue; // rows of no article, or of no place: kept as they are
        if (only && !only->count(a)) continue;
        auto [it, fresh] = memo.try_emplace(row.place);
        if (fresh) it->second = tree.RecordText(row.place);
        const std::string_view text = a->Aufbewahrungsort.view();
        // A text equal to its place's text needs nothing.
        if (text == it->second) continue;
        // The text names a place (without regard to case): the article goes there.
        PlaceId to = kNoPlace;
        // A text longer than kStorageTextMax or naming no place of the tree leaves to at kNoPlace,
        // so the row is taken away; a text naming the current place in another form keeps it.
        if (text.size() <= kStorageTextMax) to = tree.FindPath(SplitPlacePath(Cp1252ToUtf8(text)));
        if (to == row.place) continue;
        writer.SetPlace(row.article, to);
        writer.ForgetStocktake(row.article);
    }
}

} // namespace kv
