#pragma once
// The rules of the category definition dialog. The dialog works on copies of the categories
// (one TKategorieCache each) and on copies of the collection-wide switches and the gauge; the
// collection changes only in Apply, which renumbers the categories and lets every article follow
// its category. The window shows what this class holds and turns clicks into its calls.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Prompter.h"
#include "core/records/Collection.h"

namespace kv {

inline constexpr const char* kDefineCaption = "Define categories: %s";
inline constexpr const char* kNewCategoryName = "New category";
inline constexpr const char* kCannotDeleteCategory = "This category contains data and could not be deleted!";
inline constexpr const char* kForAllOverwriteQuestion =
    "This extra field will be used in some other categories. Do you want to overwrite this field in those "
    "categories?";
inline constexpr const char* kForAllActivateQuestion =
    "Should this extra field be activated in all categories?";
inline constexpr const char* kForAllDefined =
    "The extra field was defined in all categories. Now you can select this field as \"to ask\" in the other "
    "categories, if you want to use it in them.";
inline constexpr const char* kForAllActivated =
    "The extra field was defined and activated in all categories.";
inline constexpr std::size_t kShortNameLength = 3;

// The kind checkboxes and the bit each one stands for.
struct KindCheckbox {
    std::string_view name;
    int32_t bit;
};
std::span<const KindCheckbox> KindCheckboxes();

// The pictogram file a category names: a name with a folder part (absolute, or a Windows drive
// or server name) as it is, otherwise relative to the program folder. Backslashes of names
// written on Windows become separators.
std::filesystem::path PictogramPath(std::string_view name, const std::filesystem::path& programFolder);
// The name to store for a chosen bitmap: relative to the program folder when it lies inside it
// (written the Windows way, "ICO\\lok.bmp"), the full name otherwise. Paths compare exactly on
// this system; Windows compares them ignoring case.
std::string StoredPictogramName(const std::filesystem::path& chosen,
                                const std::filesystem::path& programFolder);

class CategoryDefinition {
public:
    // Opening: one copy per category of `c`, in order, with its position as old number, marked
    // when an article belongs to it. Without categories one entry "Standard" in new-category
    // mode. `step` advances a progress display once for the list and once per article.
    explicit CategoryDefinition(const Collection& c, const std::function<void()>& step = {});

    // --- entries ---------------------------------------------------------------------------------
    const std::vector<TKategorieCache>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    int Current() const { return current_; }
    TKategorie& CurrentCategory() { return *entries_[static_cast<std::size_t>(current_)].Kategorie; }
    const TKategorie& CurrentCategory() const {
        return *entries_[static_cast<std::size_t>(current_)].Kategorie;
    }
    bool NewCategoryMode() const { return newCategoryMode_; }
    // Makes `index` the current entry (clamped into the list).
    void Select(int index);
    std::string Caption() const; // "Define categories: <name>"
    bool CanMoveUp() const { return current_ > 0; }
    bool CanMoveDown() const { return current_ + 1 < static_cast<int>(entries_.size()); }
    // Swaps the current entry with its neighbour (old number and article mark go along); the
    // moved entry stays current.
    void MoveUp();
    void MoveDown();

    // New and deleted categories. A new entry "New category" is appended and becomes current.
    // An entry that holds articles, or the only one, is not deleted.
    void AddEntry();
    bool CanDeleteCurrent() const;
    bool DeleteCurrent();

    // --- editing the current entry ---------------------------------------------------------------
    // Writes a field flag. Tender and pantograph type exclude each other: setting one clears
    // the other.
    void SetFlag(bool TKategorie::*flag, bool on);
    // Whether a field checkbox can be used: the prefix and suffix need the number, the dates of
    // availability need availability, the centre-rail pick-up needs the centre-rail switch and
    // the collector's number the collector's-catalogue switch.
    bool FlagEnabled(bool TKategorie::*flag) const;
    // Writes the short name (at most three characters). The button flag can only stay set while
    // there is a picture or a short name: returns whether the button checkbox is enabled and
    // clears the flag when it is not.
    bool SetShortName(std::string_view text, bool pictureShown);
    bool ButtonerzAllowed(bool pictureShown) const;
    // Extra field n (1..11): its flag, and its caption. A caption of one blank is not written;
    // an emptied caption is stored empty and the edit shows one blank: the text the edit is to
    // show is returned.
    void SetExtraUsed(int n, bool on);
    std::string SetExtraCaption(int n, std::string_view text);
    // "Für Alle": the caption of extra field n into every other entry, after asking whether
    // captions there may be overwritten; then asks whether to activate the field everywhere.
    void ForAll(int n, std::string_view caption, Prompter& prompter);

    // The chosen bitmap becomes the pictogram; removing it leaves the entry without one.
    void ChooseIcon(const std::filesystem::path& file, const std::filesystem::path& programFolder);
    void RemoveIcon();
    // Leaving the name edit: the name goes into the entry (an empty name keeps the old one). In
    // new-category mode this ends the mode, gives an empty short name the first three characters
    // of the name and sets the button flag.
    void NameExit(std::string_view name);
    // The name as it is typed (a blank name is not written).
    void SetName(std::string_view name);

    // --- collection-wide settings (written on Apply only) ---------------------------------------
    bool mittelleiter = false;
    bool sammlerkatalog = false;
    // The entry of the gauge list shown, -1 for none. At opening it is the collection's gauge
    // (by text, else by its index); left as it was, Apply keeps gauge and index unchanged.
    int gaugeSelection = -1;
    int InitialGaugeSelection() const { return initialGauge_; }

    // OK: switches and gauge, the name exit, then the categories in list order with numbers 1..n,
    // and every article moved to its category's new number. `step` as at opening.
    void Apply(Collection& c, const std::function<void()>& step = {});

private:
    void Swap(int a, int b);

    std::vector<TKategorieCache> entries_;
    int current_ = 0;
    bool newCategoryMode_ = false;
    int initialGauge_ = -1;
    std::string gauge_;
    int gaugeIndex_ = 8;
};

} // namespace kv
