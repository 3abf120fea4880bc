/*
 * Records one command's change to a collection and replays it in both directions. StepRecorder
 * notes the header, the article order, the estimates and any watched numbers or articles when the
 * command opens. Compare then cuts each note down to what actually differs and moves it into a
 * CollectionStep. The header, article copies, numbers and order are kept as the values of the
 * state the collection is not in, so Apply swaps them with the live values: the same call serves
 * undo and redo, and it flips `done` each time. Release frees the articles only the step keeps
 * alive, and a recorder destroyed without Commit applies and releases its step to restore the
 * noted state.
 */
#include "core/history/CollectionStep.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "core/companion/ArticleRows.h"
#include "core/companion/StoragePlaces.h"
#include "core/companion/Valuations.h"
#include "core/document/Document.h"
#include "core/sort/CollectionSort.h"
#include "core/text/DateTime.h"

namespace kv {

// ---- header -------------------------------------------------------------------------------------

CollectionHeader CollectionHeader::Of(const Collection& c) {
    CollectionHeader h;
    h.protectionMode = c.protectionMode;
    h.password = c.password;
    h.key = c.key;
    h.currency = c.currency;
    h.gauge = c.gauge;
    h.gaugeIndex = c.gaugeIndex;
    h.MittelleiterAktiv = c.MittelleiterAktiv;
    h.SammlerkatalogAktiv = c.SammlerkatalogAktiv;
    h.highestItemNumber = c.highestItemNumber;
    h.allArticlesLayout = c.allArticlesLayout;
    h.allArticlesMarke = c.allArticlesMarke;
    h.categories = c.categories;
    h.equalLayout = c.equalLayout;
    h.sortKeys = c.sortKeys;
    h.extraCaptionSame = c.extraCaptionSame;
    return h;
}

// Exchanging rather than copying lets one call restore the kept header and keep the current one
// for the opposite direction.
void CollectionHeader::SwapWith(Collection& c) {
    using std::swap;
    swap(protectionMode, c.protectionMode);
    swap(password, c.password);
    swap(key, c.key);
    swap(currency, c.currency);
    swap(gauge, c.gauge);
    swap(gaugeIndex, c.gaugeIndex);
    swap(MittelleiterAktiv, c.MittelleiterAktiv);
    swap(SammlerkatalogAktiv, c.SammlerkatalogAktiv);
    swap(highestItemNumber, c.highestItemNumber);
    swap(allArticlesLayout, c.allArticlesLayout);
    swap(allArticlesMarke, c.allArticlesMarke);
    swap(categories, c.categories);
    swap(equalLayout, c.equalLayout);
    swap(sortKeys, c.sortKeys);
    swap(extraCaptionSame, c.extraCaptionSame);
}

// Compare uses this to decide whether the step needs a header at all, so it has to cover the same
// fields that Of and SwapWith handle.
bool CollectionHeader::SameAs(const Collection& c) const {
    return protectionMode == c.protectionMode && password == c.password && key == c.key &&
           currency == c.currency && gauge == c.gauge && gaugeIndex == c.gaugeIndex &&
           MittelleiterAktiv == c.MittelleiterAktiv && SammlerkatalogAktiv == c.SammlerkatalogAktiv &&
           highestItemNumber == c.highestItemNumber && allArticlesLayout == c.allArticlesLayout &&
           allArticlesMarke == c.allArticlesMarke && categories == c.categories &&
           equalLayout == c.equalLayout && sortKeys == c.sortKeys && extraCaptionSame == c.extraCaptionSame;
}

// Counts capacities rather than sizes, because capacity is what stays allocated. The result feeds
// the step's Bytes(), which the history checks against its byte limit.
std::size_t CollectionHeader::Bytes() const {
    std::size_t n = sizeof(*this) + password.capacity() + currency.capacity() + gauge.capacity() +
                    allArticlesLayout.capacity() * sizeof(TZelle) +
                    categories.capacity() * sizeof(TKategorie);
    for (const TKategorie& k : categories) {
        n += k.Zellen.capacity() * sizeof(TZelle) + k.Name.capacity() + k.Kurz.capacity() +
             k.Piktogramm.capacity();
        for (const std::string& s : k.ZusatzB) n += s.capacity();
    }
    return n;
}

// ---- numbers ------------------------------------------------------------------------------------

std::vector<NumberField> PriceFields() {
    // Each entry sets exactly one of the two member pointers. Read and Write take the double one
    // when it is set.
    return {{&TDatenFelder::Preis, nullptr}};
}

std::vector<NumberField> CurrencyFields() {
    return {{&TDatenFelder::Preis, nullptr},
            {&TDatenFelder::Kaufpreis, nullptr},
            {&TDatenFelder::Schaetzwert, nullptr}};
}

std::vector<NumberField> CategoryField() {
    return {{nullptr, &TDatenFelder::Kategorie}};
}

namespace {

// Int fields are widened to double so that every watched number fits in one vector of doubles.
double Read(const TDaten& a, const NumberField& f) {
    return f.real ? a.*(f.real) : static_cast<double>(a.*(f.whole));
}

// For an int32 field the cast truncates. Values read from the same field convert back unchanged.
void Write(TDaten& a, const NumberField& f, double v) {
    if (f.real)
        a.*(f.real) = v;
    else
        a.*(f.whole) = static_cast<int32_t>(v);
}

// Same value, also for two NaNs (a NaN read from a file must not count as a change).
bool Same(double a, double b) {
    // A NaN is the only value for which a != a holds.
    return a == b || (a != a && b != b);
}

// Afterwards the article carries the kept text, or none when hasText was false. hasText and text
// now describe what the article had before, ready for the opposite direction.
void SwapText(TDaten& a, bool& hasText, std::string& text) {
    const bool had = a.Text != nullptr;
    std::string mine = had ? std::move(a.Text->Text) : std::string();
    if (hasText)
        a.EnsureText().Text = std::move(text);
    else
        a.Text.reset();
    hasText = had;
    text = std::move(mine);
}

// Compares the plain fields through the TDatenFelder base, then whether each side has a text, and
// the texts themselves only when both do.
bool SameArticle(const TDaten& a, const CollectionStep::ArticleCopy& copy) {
    const TDatenFelder& fields = a;
    if (!(fields == copy.fields)) return false;
    if ((a.Text != nullptr) != copy.hasText) return false;
    return !copy.hasText || a.Text->Text == copy.text;
}

} // namespace

// ---- the step -----------------------------------------------------------------------------------

void CollectionStep::Apply(Collection& c) {
    if (header) header->SwapWith(c);
    for (ArticleCopy& copy : articles) {
        TDatenFelder& fields = *copy.article;
        std::swap(fields, copy.fields);
        SwapText(*copy.article, copy.hasText, copy.text);
    }
    // Holder i owns numbers[i*width] up to numbers[i*width+width-1]. For every field, the live
    // value and the kept one trade places.
    const std::size_t width = numberFields.size();
    std::vector<ArticleHandle> inOrder;
    if (numbersInOrder) {
        inOrder = c.articles.InStoredOrder();
        // With `inOrder` cleared, the loop below does nothing instead of indexing past the end of
        // `numbers`.
        if (inOrder.size() * width != numbers.size()) inOrder.clear(); // never so: the order is the step's
    }
    const std::vector<ArticleHandle>& holders = numbersInOrder ? inOrder : numberArticles;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        TDaten& a = *holders[i];
        for (std::size_t f = 0; f < width; ++f) {
            double& kept = numbers[i * width + f];
            const double now = Read(a, numberFields[f]);
            Write(a, numberFields[f], kept);
            kept = now;
        }
    }
    if (orderChanged) {
        const std::vector<ArticleHandle> order = c.articles.InStoredOrder();
        // When done, Apply goes back: the added articles leave and the removed ones return. When
        // undone, it is the reverse.
        const std::vector<ArticleHandle>& leaving = done ? added : removed;
        const std::vector<ArticleHandle>& coming = done ? removed : added;
        std::vector<ArticleHandle> next;
        std::vector<ArticleHandle> middle;
        // Invariant: `segment` is the middle of the state the collection is not in, and otherSize
        // is the length of the middle it is in. Example: before A B C D and after A C B D give
        // prefix 1, suffix 1, segment B C, otherSize 2. Undo cuts out C B, inserts B C, and keeps
        // C B as the new segment.
        if (order.size() == prefix + otherSize + suffix) {
            const auto head = order.begin() + static_cast<std::ptrdiff_t>(prefix);
            const auto tail = order.end() - static_cast<std::ptrdiff_t>(suffix);
            middle.assign(head, tail);
            next.reserve(prefix + segment.size() + suffix);
            next.insert(next.end(), order.begin(), head);
            next.insert(next.end(), segment.begin(), segment.end());
            next.insert(next.end(), tail, order.end());
            // Set before `segment` is replaced: the segment just inserted is now the collection's
            // middle.
            otherSize = segment.size();
            segment = std::move(middle);
        } else {
            // The order was changed outside the history: the articles still come and go, the
            // order stays as it is (no article is lost or doubled).
            next.reserve(order.size() + coming.size());
            // binary_search needs `leaving` sorted by address, which is the order set_difference
            // in Compare leaves it in.
            for (ArticleHandle h : order)
                if (!std::binary_search(leaving.begin(), leaving.end(), h)) next.push_back(h);
            next.insert(next.end(), coming.begin(), coming.end());
            // From here on the whole previous order is the step's middle, so the next Apply
            // replaces the entire chain.
            prefix = suffix = 0;
            segment = order;
            otherSize = next.size();
        }
        // Articles the other state lacks leave the chains (and stay alive: this step holds them).
        for (ArticleHandle h : leaving) c.articles.Unlink(h);
        c.articles.Relink(next);
    }
    if (inner) inner->Apply(c);
    // Done, the step takes its changes back; undone, it makes them again.
    c.companion.ApplyChanges(companionChanges, done);
    // The restored order is the recorded one, so no pending sort is carried over.
    c.sortPending = false;
    done = !done;
}

// An article still in a chain belongs to the collection and is kept. The lists are cleared, so a
// second call frees nothing.
void CollectionStep::Release(Collection& c) {
    // Done, the step holds the articles it deleted; undone, the articles it created.
    for (ArticleHandle h : (done ? removed : added))
        if (!c.articles.IsLinked(h)) c.articles.Destroy(h);
    removed.clear();
    added.clear();
    if (inner) inner->Release(c);
}

// Reaches the picture names the step keeps outside the collection: the copies' old values and the
// articles it holds aside.
void CollectionStep::ForEachPictureName(const std::function<void(CompactString&)>& visit) {
    for (ArticleCopy& copy : articles) {
        visit(copy.fields.Bild1);
        visit(copy.fields.Bild2);
    }
    // Only the articles the step keeps aside (done: those it deleted; undone: those it made); the
    // others are in the collection.
    for (ArticleHandle h : done ? removed : added) {
        visit(h->Bild1);
        visit(h->Bild2);
    }
    if (inner) inner->ForEachPictureName(visit);
}

void CollectionStep::ForEachCompanionChangeset(const std::function<void(std::string&)>& visit) {
    if (!companionChanges.empty()) visit(companionChanges);
    if (inner) inner->ForEachCompanionChangeset(visit);
}

// Merges only when both steps are done and the later one changed nothing but header values, so
// dropping it loses nothing else. If this step already has a header, that header holds the values
// before both steps, and the later one's header is discarded.
bool CollectionStep::Absorb(HistoryStep& later) {
    auto* l = dynamic_cast<CollectionStep*>(&later);
    if (!l || !done || !l->done || l->orderChanged || !l->numbers.empty() || !l->articles.empty() ||
        l->inner || !l->companionChanges.empty())
        return false;
    // Without a header of its own this step left the header as the later one found it.
    if (!header) header = std::move(l->header);
    l->header.reset();
    return true;
}

// The result changes after each Apply, because the swapped vectors and texts have different
// capacities.
std::size_t CollectionStep::Bytes() const {
    std::size_t n = sizeof(*this) + name.capacity();
    if (header) n += header->Bytes();
    n += (segment.capacity() + removed.capacity() + added.capacity() + numberArticles.capacity()) *
             sizeof(ArticleHandle) +
         numbers.capacity() * sizeof(double) + numberFields.capacity() * sizeof(NumberField);
    for (const ArticleCopy& copy : articles) n += sizeof(ArticleCopy) + copy.text.capacity();
    if (inner) n += inner->Bytes();
    n += companionChanges.capacity();
    return n;
}

// ---- the recorder -------------------------------------------------------------------------------

StepRecorder::StepRecorder(Document& doc) : doc_(doc) {
    doc.OpenCommand();
    const Collection& c = doc.collection;
    headerBefore_ = CollectionHeader::Of(c);
    orderBefore_ = c.articles.InStoredOrder();
    estimatesBefore_.reserve(orderBefore_.size());
    // estimatesBefore_[i] belongs to orderBefore_[i]; Compare pairs them by index.
    for (ArticleHandle a : orderBefore_) estimatesBefore_.push_back(a->Schaetzwert);
    step_->view = c.currentCategory;
    const ArticleView selected = doc.SelectedArticle();
    step_->selectedBefore = selected ? selected->id : kNoArticle;
    // Companion changes made from here on are collected, and Compare moves them into the step.
    doc.data_.companion.BeginChanges();
}

void StepRecorder::WatchNumbers(std::vector<NumberField> fields) {
    step_->numberFields = std::move(fields);
    const std::size_t width = step_->numberFields.size();
    // Values are laid out article by article. With two fields, valuesBefore_[2*i] and
    // valuesBefore_[2*i+1] belong to numbersBefore_[i]. A second call replaces both the fields and
    // the values.
    numbersBefore_ = orderBefore_;
    valuesBefore_.clear();
    valuesBefore_.reserve(numbersBefore_.size() * width);
    for (ArticleHandle a : numbersBefore_)
        for (const NumberField& f : step_->numberFields) valuesBefore_.push_back(Read(*a, f));
}

void StepRecorder::WatchArticle(ArticleHandle a) {
    // Null handles and articles already copied are ignored, so the earliest copy is kept. The
    // check scans every copy, so WatchArticles suits many articles.
    if (!a) return;
    for (const CollectionStep::ArticleCopy& copy : step_->articles)
        if (copy.article == a) return;
    CollectionStep::ArticleCopy copy;
    copy.article = a;
    copy.fields = *a;
    copy.hasText = a->Text != nullptr;
    if (copy.hasText) copy.text = a->Text->Text;
    step_->articles.push_back(std::move(copy));
}

void StepRecorder::WatchArticles(std::span<const ArticleHandle> articles) {
    // Holds every handle already copied, so each article is checked in constant time and
    // duplicates within `articles` are skipped too.
    std::unordered_set<ArticleHandle> kept;
    kept.reserve(step_->articles.size() + articles.size());
    for (const CollectionStep::ArticleCopy& copy : step_->articles) kept.insert(copy.article);
    step_->articles.reserve(step_->articles.size() + articles.size());
    for (ArticleHandle a : articles) {
        if (!a || !kept.insert(a).second) continue;
        CollectionStep::ArticleCopy copy;
        copy.article = a;
        copy.fields = *a;
        copy.hasText = a->Text != nullptr;
        if (copy.hasText) copy.text = a->Text->Text;
        step_->articles.push_back(std::move(copy));
    }
}

Collection& StepRecorder::Edit() {
    return doc_.data_;
}

ArticleHandle StepRecorder::Article(ArticleView view) {
    // Looks the article up by id among linked articles only, so a view of an article the command
    // unlinked gives null.
    return view ? Edit().articles.FindLinked(view->id) : nullptr;
}

void StepRecorder::Include(std::unique_ptr<HistoryStep> change) {
    // Replaces any change included earlier.
    step_->inner = std::move(change);
}

StepRecorder::~StepRecorder() {
    // Commit and CommitJoined close the recorder, so after them nothing is undone here.
    if (!open_) return;
    // Ended without Commit: back to the state noted, and no step.
    try {
        Collection& c = doc_.data_;
        // Compare(false) skips the companion follow-ups. Apply then returns the collection to the
        // noted state. Since `done` is false afterwards, Release frees the articles the command
        // created.
        Compare(false);
        if (!step_->Empty()) {
            step_->Apply(c);
            step_->Release(c);
        }
    } catch (...) {
        // Out of memory while comparing: what was changed stays changed, and is no step.
    }
    step_.reset();
    Close();
}

void StepRecorder::Close() {
    if (!open_) return;
    // open_ is cleared first, so CloseCommand runs only once.
    open_ = false;
    doc_.CloseCommand();
}

bool StepRecorder::Commit(const std::string& name, ArticleView selected) {
    if (!open_) return false;
    Collection& c = doc_.data_;
    CollectionStep& s = *step_;
    s.name = name;
    SortIfPending(c); // the order a command asked for is part of its step
    Compare(true);
    // An unchanged collection records nothing, but the command is closed all the same.
    if (s.Empty()) {
        Close();
        return false;
    }
    if (!selected) selected = doc_.SelectedArticle();
    s.selectedAfter = selected ? selected->id : kNoArticle;
    s.viewAfter = c.currentCategory;
    Close();
    return doc_.Record(std::move(step_));
}

// Sets no name, selection or view on the step, unlike Commit.
bool StepRecorder::CommitJoined() {
    if (!open_) return false;
    SortIfPending(doc_.data_);
    Compare(true);
    if (step_->Empty()) {
        Close();
        return false;
    }
    Close();
    return doc_.JoinNewest(std::move(step_));
}

void StepRecorder::Compare(bool commit) {
    Collection& c = doc_.data_;
    CollectionStep& s = *step_;
    // The numbers before the copies of unchanged articles go.
    std::vector<NumberChange> numberChanges;
    // Pairs each old inventory number with its article; this is only gathered when the companion
    // is open.
    if (commit && c.companion.Open())
        for (const CollectionStep::ArticleCopy& copy : s.articles)
            if (copy.fields.Inventarnummer.view() != copy.article->Inventarnummer.view())
                numberChanges.push_back({std::string(copy.fields.Inventarnummer.view()), copy.article});
    // Articles whose estimated value changed: it becomes a dated valuation (those deleted are
    // passed over later, new articles are added below).
    std::vector<ArticleView> estimated;
    // Bounded by both sizes in case the two notes differ in length. Deleted articles are still
    // alive here, so their estimates can be read.
    if (commit)
        for (std::size_t i = 0; i < orderBefore_.size() && i < estimatesBefore_.size(); ++i)
            if (!Same(orderBefore_[i]->Schaetzwert, estimatesBefore_[i]))
                estimated.push_back(orderBefore_[i]);
    estimatesBefore_ = {};
    // Moved in only when it differs. The step keeps the values before, and the collection holds
    // those after.
    if (!headerBefore_.SameAs(c)) s.header = std::move(headerBefore_);

    // Copies of unchanged articles are dropped. shrink_to_fit returns the spare room, since the
    // step may stay in the history for a long time.
    std::erase_if(s.articles,
                  [](const CollectionStep::ArticleCopy& copy) { return SameArticle(*copy.article, copy); });
    s.articles.shrink_to_fit();

    const std::size_t width = s.numberFields.size();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < numbersBefore_.size(); ++i) {
        bool same = true;
        for (std::size_t f = 0; f < width && same; ++f)
            same = Same(Read(*numbersBefore_[i], s.numberFields[f]), valuesBefore_[i * width + f]);
        if (!same) ++changed;
    }
    const std::vector<ArticleHandle> after = c.articles.InStoredOrder();
    // Either all values are kept in stored order without handles, or a handle plus values for each
    // changed article. The first is chosen only when it is smaller and the order is unchanged,
    // because Apply indexes it by the order. With one field and 8-byte handles, over 100 articles:
    // 51 changed cost 816 bytes against 800, so all are kept; 50 changed cost 800, not more, so
    // only those are kept.
    if (changed > 0 &&
        changed * (sizeof(ArticleHandle) + width * sizeof(double)) > valuesBefore_.size() * sizeof(double) &&
        after == numbersBefore_) {
        s.numbersInOrder = true;
        s.numbers = std::move(valuesBefore_);
    } else if (changed > 0) {
        s.numberArticles.reserve(changed);
        s.numbers.reserve(changed * width);
        // Repeats the comparison of the counting pass, this time to copy only the rows of changed
        // articles.
        for (std::size_t i = 0; i < numbersBefore_.size(); ++i) {
            bool same = true;
            for (std::size_t f = 0; f < width && same; ++f)
                same = Same(Read(*numbersBefore_[i], s.numberFields[f]), valuesBefore_[i * width + f]);
            if (same) continue;
            s.numberArticles.push_back(numbersBefore_[i]);
            s.numbers.insert(s.numbers.end(), valuesBefore_.begin() + static_cast<std::ptrdiff_t>(i * width),
                             valuesBefore_.begin() + static_cast<std::ptrdiff_t>((i + 1) * width));
        }
    }
    numbersBefore_ = {};
    valuesBefore_ = {};

    const std::vector<ArticleHandle>& before = orderBefore_;
    std::size_t p = 0;
    while (p < before.size() && p < after.size() && before[p] == after[p]) ++p;
    std::size_t q = 0;
    // The tail is counted only within what the head leaves, so head and tail never overlap.
    // Example: before A B C and after A C give p = 1 and q = 1, segment B, otherSize 0, and B in
    // `removed`.
    while (q < before.size() - p && q < after.size() - p &&
           before[before.size() - 1 - q] == after[after.size() - 1 - q])
        ++q;
    // The order is unchanged only when the common head covers both orders completely.
    if (p != before.size() || p != after.size()) {
        s.orderChanged = true;
        s.prefix = p;
        s.suffix = q;
        s.segment.assign(before.begin() + static_cast<std::ptrdiff_t>(p),
                         before.end() - static_cast<std::ptrdiff_t>(q));
        s.otherSize = after.size() - p - q;
        // Which articles only one side holds: both middles, sorted by address, compared.
        std::vector<ArticleHandle> was = s.segment;
        std::vector<ArticleHandle> is(after.begin() + static_cast<std::ptrdiff_t>(p),
                                      after.end() - static_cast<std::ptrdiff_t>(q));
        std::sort(was.begin(), was.end());
        std::sort(is.begin(), is.end());
        std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(s.removed));
        std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(s.added));
    }
    orderBefore_ = {};
    if (commit)
        FollowArticleNumbers(c, std::vector<ArticleView>(s.removed.begin(), s.removed.end()), numberChanges,
                             std::vector<ArticleView>(s.added.begin(), s.added.end()));
    // A nullopt source turns valuations off. New articles count only when their estimate is
    // nonzero.
    if (commit && valuationSource_) {
        for (ArticleHandle a : s.added)
            if (a->Schaetzwert != 0) estimated.push_back(a);
        RecordTypedEstimates(c, estimated, Today(), *valuationSource_);
    }
    // Articles whose storage-place text the command changed follow it in the tree (a change of its
    // own kind does not say which articles it changed: all are looked at).
    if (commit && c.companion.Open() && (!s.articles.empty() || s.inner)) {
        std::unordered_set<const TDaten*> changed;
        for (const CollectionStep::ArticleCopy& copy : s.articles) changed.insert(copy.article);
        FollowStorageTexts(c, s.inner ? nullptr : &changed);
    }
    // Taken last, so the changeset also holds the companion edits that the follow-ups above made.
    s.companionChanges = c.companion.TakeChanges();
}

// ---- names --------------------------------------------------------------------------------------

std::string ArticleLabel(const TDaten& a) {
    // Non-empty parts are joined by single spaces. Prefix, number and suffix form one part with no
    // spaces between them. When every part is empty, the inventory number names the article.
    std::string label;
    auto add = [&](std::string_view part) {
        if (part.empty()) return;
        if (!label.empty()) label += ' ';
        label += part;
    };
    add(a.Firma.view());
    add(std::string(a.NummerPraefix.view()) + std::string(a.Nummer.view()) +
        std::string(a.NummerSuffix.view()));
    add(a.Beschreibung.view());
    if (label.empty()) label = "article " + std::string(a.Inventarnummer.view());
    return label;
}

std::string CountedName(const std::string& what, std::size_t count) {
    return what + " (" + std::to_string(count) + (count == 1 ? " article)" : " articles)");
}

} // namespace kv
