#pragma once
// Header and cell texts of the article list by field id, computed for one cell when it is
// asked for. The composite Art-Number and Description cells leave out what the active layout
// already shows in columns of their own; a field the article's own category does not use gives
// an empty cell (Created and Changed are always shown).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/Collection.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"
#include "core/text/MoneyFormat.h"

namespace kv {

class CompanionCells;

// Condition grades 0..10; other numbers have no name.
std::string_view ConditionName(int32_t zustand);

class CellFormatter {
public:
    // `loc` carries the short date format in force (see ApplyDateFormat). The collection and the
    // settings are read on every call; a change of the view or of the layouts needs no new object,
    // a change of the currency or the locale does.
    CellFormatter(const Collection& c, const Settings& s, const LocaleFormats& loc);

    std::string Header(int id) const;
    std::string Text(const TDaten& a, int id) const;
    // Caption of extra field n (1..11) in the current view.
    std::string ExtraCaption(int n) const;

    const MoneyFormat& Money() const { return money_; }
    // Formats as in view `view` (a category number or kAllCategories) instead of the view the
    // collection shows, without touching the collection (the web catalogue writes every view).
    void FormatAsView(int32_t view) { view_ = view; }

    // The view the cells are formatted for.
    int32_t View() const { return view_ ? *view_ : c_.currentCategory; }

private:
    std::string ArtNumber(const TDaten& a) const;
    std::string Description(const TDaten& a, const TKategorie& k) const;
    std::string Date(double d, std::string_view pattern) const;

    const Collection& c_;
    // The loan and service columns' cells, read at their first cell.
    mutable std::shared_ptr<const CompanionCells> companionCells_;
    std::optional<int32_t> view_;
    const Settings& s_;
    LocaleFormats loc_;
    MoneyFormat money_;
};

} // namespace kv
