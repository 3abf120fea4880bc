/*
 * Holds the category dialog's working copies and writes them back into a collection. The
 * constructor copies each category into a TKategorieCache, with its 1-based position as old number
 * and a mark when articles use it. The editing calls change only the current entry, which Select,
 * the moves, AddEntry and DeleteCurrent choose. Apply writes the switches and the gauge, builds
 * the renumbered list and remaps each article's category through an old-to-new table. The free
 * helpers convert between stored Windows-style pictogram names and file paths.
 */
#include "core/categories/CategoryDefinition.h"

#include <algorithm>
#include <cstdio>

#include "core/document/Document.h"
#include "core/records/PictureNames.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// Backs KindCheckboxes, which returns the pairs in this order.
constexpr KindCheckbox kKinds[] = {
    {"KatArtLok", kKatArtLok},
    {"KatArtTriebwagen", kKatArtTriebwagen},
    {"KatArtPersonenwagen", kKatArtPersonenwagen},
    {"KatArtGueterwagen", kKatArtGueterwagen},
    {"KatArtSonderfzg", kKatArtSonderfzg},
    {"KatArtSchmalspur", kKatArtSchmalspur},
    {"KatArtGleis", kKatArtGleis},
    {"KatArtOberleitung", kKatArtOberleitung},
    {"KatArtZubehoer", kKatArtZubehoer},
    {"KatArtElektronik", kKatArtElektronik},
    {"KatArtAutos", kKatArtAutos},
    {"KatSignale", kKatSignale},
    {"KatLaternen", kKatLaternen},
};

// Extra fields are numbered from 1, so callers subtract 1 for the array index; 0 and anything
// above kExtraFieldCount are rejected.
bool ValidExtra(int n) {
    return n >= 1 && n <= static_cast<int>(kExtraFieldCount);
}

// Windows file names ignore case, so a program folder typed in another case still counts as a
// prefix there.
bool SamePathPart(std::string_view a, std::string_view b) {
#ifdef _WIN32
    return EqualsIgnoringCase(a, b);
#else
    return a == b;
#endif
}

} // namespace

std::span<const KindCheckbox> KindCheckboxes() {
    return kKinds;
}

fs::path PictogramPath(std::string_view name, const fs::path& programFolder) {
    // Stored names are CP1252; a name with a folder part is returned unchanged, so its backslashes
    // stay as they are.
    std::string utf8 = Cp1252ToUtf8(name);
    if (HasFolderPart(name)) return fs::path(utf8);
    // For example, "ICO\lok.bmp" becomes programFolder / "ICO/lok.bmp".
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return programFolder / utf8;
}

std::string StoredPictogramName(const fs::path& chosen, const fs::path& programFolder) {
    // Both paths are normalised and use forward slashes, so the prefix test compares like with
    // like.
    const std::string full = chosen.lexically_normal().generic_string();
    std::string folder = programFolder.lexically_normal().generic_string();
    // The trailing slash keeps "/opt/kv" from matching "/opt/kvx/lok.bmp".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // size > 1 rules out an empty folder and a bare root; the longer full path guarantees a file
    // part remains. Example: folder "/opt/kv/" and chosen "/opt/kv/ICO/lok.bmp" give
    // "ICO\lok.bmp".
    if (folder.size() > 1 && full.size() > folder.size() &&
        SamePathPart(std::string_view(full).substr(0, folder.size()), folder)) {
        std::string rest = full.substr(folder.size());
        std::replace(rest.begin(), rest.end(), '/', '\\');
        return Utf8ToCp1252(rest);
    }
    // Outside the program folder, the native full path is stored, converted to CP1252.
    return Utf8ToCp1252(chosen.string());
}

// --- opening -------------------------------------------------------------------------------------

CategoryDefinition::CategoryDefinition(const Collection& c, const std::function<void()>& step) {
    // At least one slot is reserved, for the entry added when the collection has no categories.
    entries_.reserve(std::max<std::size_t>(1, c.categories.size()));
    for (std::size_t i = 0; i < c.categories.size(); ++i) {
        TKategorieCache e;
        // The entry holds its own copy, so edits in the dialog leave the collection untouched
        // until Apply.
        e.Kategorie->Assign(c.categories[i]);
        // Articles name their category by its position: the position is the number they follow.
        e.AlteNummer = static_cast<int32_t>(i) + 1;
        entries_.push_back(std::move(e));
    }
    if (entries_.empty()) {
        entries_.emplace_back(); // "Standard"
        // New-category mode makes the first NameExit derive the short name and set the button
        // flag.
        newCategoryMode_ = true;
    }
    if (step) step();
    const auto n = static_cast<int32_t>(c.categories.size());
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        // Article numbers outside 1..n mark no entry.
        if (a->Kategorie >= 1 && a->Kategorie <= n)
            entries_[static_cast<std::size_t>(a->Kategorie) - 1].HatArtikel = true;
        if (step) step();
    }
    mittelleiter = c.MittelleiterAktiv;
    sammlerkatalog = c.SammlerkatalogAktiv;
    gauge_ = c.gauge;
    gaugeIndex_ = c.gaugeIndex;
    // The gauge is found by its exact text in the offered list first, then by the stored index if
    // that index is in range, then by GaugeIndexOf clamped into the list. With an empty gauge and
    // an invalid index, it stays -1.
    const auto& gauges = OfferedGauges();
    const int count = static_cast<int>(gauges.size());
    auto it = std::find(gauges.begin(), gauges.end(), c.gauge);
    if (it != gauges.end())
        initialGauge_ = static_cast<int>(it - gauges.begin());
    else if (c.gaugeIndex >= 0 && c.gaugeIndex < count)
        initialGauge_ = c.gaugeIndex;
    else if (!c.gauge.empty())
        initialGauge_ = std::clamp(GaugeIndexOf(c.gauge), 0, count - 1);
    // The selection starts equal to initialGauge_, so Apply keeps the gauge unless the user picks
    // another.
    gaugeSelection = initialGauge_;
}

void CategoryDefinition::Select(int index) {
    // No call empties entries_: the constructor adds one entry when none exist, and DeleteCurrent
    // keeps one. The clamp therefore always yields a valid index.
    current_ = std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
}

std::string CategoryDefinition::Caption() const {
    std::string caption = kDefineCaption;
    caption.replace(caption.find("%s"), 2, CurrentCategory().Name);
    return caption;
}

void CategoryDefinition::Swap(int a, int b) {
    // Whole cache entries are swapped, so AlteNummer and HatArtikel travel with their category and
    // Apply still maps articles correctly.
    std::swap(entries_[static_cast<std::size_t>(a)], entries_[static_cast<std::size_t>(b)]);
}

void CategoryDefinition::MoveUp() {
    if (!CanMoveUp()) return;
    Swap(current_, current_ - 1);
    --current_;
}

void CategoryDefinition::MoveDown() {
    if (!CanMoveDown()) return;
    Swap(current_, current_ + 1);
    ++current_;
}

void CategoryDefinition::AddEntry() {
    TKategorieCache e;
    e.Kategorie->Name = kNewCategoryName;
    entries_.push_back(std::move(e));
    // The appended entry becomes current, so the window shows it for editing.
    current_ = static_cast<int>(entries_.size()) - 1;
}

bool CategoryDefinition::CanDeleteCurrent() const {
    // An entry marked at opening as used by articles cannot be deleted, and at least one entry
    // must remain.
    return entries_.size() > 1 && !entries_[static_cast<std::size_t>(current_)].HatArtikel;
}

bool CategoryDefinition::DeleteCurrent() {
    if (!CanDeleteCurrent()) return false;
    entries_.erase(entries_.begin() + current_);
    // After deleting the last entry, current moves to the new last one; otherwise the following
    // entry slides into the current position.
    current_ = std::min(current_, static_cast<int>(entries_.size()) - 1);
    return true;
}

// --- editing -------------------------------------------------------------------------------------

void CategoryDefinition::SetFlag(bool TKategorie::*flag, bool on) {
    TKategorie& k = CurrentCategory();
    k.*flag = on;
    // Only setting a flag excludes the other; clearing one leaves the other unchanged.
    if (on && flag == &TKategorie::Tendertyp) k.Pantographentyp = false;
    if (on && flag == &TKategorie::Pantographentyp) k.Tendertyp = false;
}

bool CategoryDefinition::FlagEnabled(bool TKategorie::*flag) const {
    const TKategorie& k = CurrentCategory();
    // Dependent checkboxes follow their master. The centre-rail and collector's flags follow the
    // dialog's own switches, so toggling those switches changes enablement before Apply.
    if (flag == &TKategorie::NummerPraefix || flag == &TKategorie::NummerSuffix) return k.Nummer;
    if (flag == &TKategorie::LieferbarAb || flag == &TKategorie::LieferbarBis) return k.Lieferbarkeit;
    if (flag == &TKategorie::Mittelschleifer) return mittelleiter;
    if (flag == &TKategorie::Sammlernummer) return sammlerkatalog;
    return true;
}

bool CategoryDefinition::ButtonerzAllowed(bool pictureShown) const {
    return pictureShown || !CurrentCategory().Kurz.empty();
}

bool CategoryDefinition::SetShortName(std::string_view text, bool pictureShown) {
    TKategorie& k = CurrentCategory();
    // Longer text is cut to kShortNameLength characters; shorter text is kept whole.
    k.Kurz = std::string(text.substr(0, kShortNameLength));
    const bool allowed = ButtonerzAllowed(pictureShown);
    // The flag is cleared, not just disabled, so a category without picture or short name does not
    // keep the button flag from this edit.
    if (!allowed) k.Buttonerz = false;
    return allowed;
}

void CategoryDefinition::SetExtraUsed(int n, bool on) {
    if (ValidExtra(n)) CurrentCategory().Zusatz[static_cast<std::size_t>(n) - 1] = on;
}

std::string CategoryDefinition::SetExtraCaption(int n, std::string_view text) {
    // For an invalid field number, the text is echoed back and nothing is stored.
    if (!ValidExtra(n)) return std::string(text);
    std::string& caption = CurrentCategory().ZusatzB[static_cast<std::size_t>(n) - 1];
    if (text.empty()) {
        caption.clear();
        return " ";
    }
    // The lone blank is what the edit shows for an empty caption, so writing it back would replace
    // the empty caption with a blank.
    if (text != " ") caption = std::string(text);
    return std::string(text);
}

void CategoryDefinition::ForAll(int n, std::string_view caption, Prompter& prompter) {
    if (!ValidExtra(n)) return;
    const auto field = static_cast<std::size_t>(n) - 1;
    // The blank the edit shows for an empty caption becomes an empty caption before copying.
    const std::string text = caption == " " ? std::string() : std::string(caption);
    // Visits every entry except the current one.
    auto others = [this](const std::function<void(TKategorie&)>& f) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (static_cast<int>(i) != current_) f(*entries_[i].Kategorie);
    };
    bool usedElsewhere = false;
    // Only captions that are non-blank after trimming count as in use; when none are, the
    // overwrite question is not asked.
    others([&](TKategorie& k) { usedElsewhere = usedElsewhere || !Trim(k.ZusatzB[field]).empty(); });
    if (usedElsewhere &&
        prompter.Ask(kForAllOverwriteQuestion, MessageKind::Error, Buttons::YesNo) != Answer::Yes)
        return;
    // Captions are copied even if the next question is declined; only the Zusatz flags depend on
    // the second answer.
    others([&](TKategorie& k) { k.ZusatzB[field] = text; });
    if (prompter.Ask(kForAllActivateQuestion, MessageKind::Error, Buttons::YesNo) != Answer::Yes) {
        prompter.Tell(kForAllDefined, MessageKind::Plain);
        return;
    }
    others([&](TKategorie& k) { k.Zusatz[field] = true; });
    prompter.Tell(kForAllActivated, MessageKind::Plain);
}

void CategoryDefinition::ChooseIcon(const fs::path& file, const fs::path& programFolder) {
    // Inside the program folder the name is stored relative, so it still resolves after the folder
    // moves.
    CurrentCategory().Piktogramm = StoredPictogramName(file, programFolder);
}

void CategoryDefinition::RemoveIcon() {
    CurrentCategory().Piktogramm.clear();
}

void CategoryDefinition::SetName(std::string_view name) {
    // A blank or whitespace name is ignored, and the entry keeps its old name.
    if (!Trim(name).empty()) CurrentCategory().Name = std::string(name);
}

void CategoryDefinition::NameExit(std::string_view name) {
    SetName(name);
    TKategorie& k = CurrentCategory();
    // The name is always written. The rest runs once, on the first exit after opening a collection
    // without categories.
    if (!newCategoryMode_) return;
    newCategoryMode_ = false;
    // For example, "Locomotives" gives "Loc"; an existing short name is kept.
    if (k.Kurz.empty()) k.Kurz = k.Name.substr(0, kShortNameLength);
    k.Buttonerz = true;
}

// --- apply ---------------------------------------------------------------------------------------

void CategoryDefinition::Apply(Collection& c, const std::function<void()>& step) {
    const auto& gauges = OfferedGauges();
    // The gauge is written only when the selection differs from the one at opening and is a valid
    // index into the offered list.
    if (gaugeSelection != initialGauge_ && gaugeSelection >= 0 &&
        gaugeSelection < static_cast<int>(gauges.size())) {
        c.gauge = gauges[static_cast<std::size_t>(gaugeSelection)];
        c.gaugeIndex = gaugeSelection;
    }
    c.MittelleiterAktiv = mittelleiter;
    c.SammlerkatalogAktiv = sammlerkatalog;
    // Completes new-category mode even when OK is pressed while the name edit still has focus.
    NameExit(CurrentCategory().Name);

    const auto oldCount = static_cast<int32_t>(c.categories.size());
    std::vector<TKategorie> categories;
    categories.reserve(entries_.size());
    // Old number -> new number; 0 where the old category is gone.
    std::vector<int32_t> moved(static_cast<std::size_t>(oldCount) + 1, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        TKategorie k;
        k.Assign(*entries_[i].Kategorie);
        // The category's new number is its position in the dialog's list.
        k.KatNummer = static_cast<int32_t>(i) + 1;
        categories.push_back(std::move(k));
        const int32_t old = entries_[i].AlteNummer;
        // Only the first entry carrying an old number claims it. Example: old A, B, C reordered to
        // C, A with B deleted gives moved[3]=1, moved[1]=2, moved[2]=0.
        if (old >= 1 && old <= oldCount && moved[static_cast<std::size_t>(old)] == 0)
            moved[static_cast<std::size_t>(old)] = static_cast<int32_t>(i) + 1;
        if (step) step();
    }
    // The collection's list is replaced only after the whole new list is built.
    c.categories = std::move(categories);
    // Numbers outside the old list, and of categories no longer there, stay as they are.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        // Continuing the example: articles of C get 1 and those of A get 2; numbers 0 or above
        // oldCount stay unchanged.
        if (a->Kategorie >= 1 && a->Kategorie <= oldCount &&
            moved[static_cast<std::size_t>(a->Kategorie)] != 0)
            a->Kategorie = moved[static_cast<std::size_t>(a->Kategorie)];
        if (step) step();
    }
    // The list was rebuilt, so the first entry becomes current.
    Select(0);
}

} // namespace kv
