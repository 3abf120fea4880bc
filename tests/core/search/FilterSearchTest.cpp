/*
 * Tests the filter, the maintenance view and the article search against one fixture: three
 * categories and six articles whose makers differ by case and by Windows-1252 umlauts. Rows()
 * builds a view filter from FilterState for the current category, rebuilds ViewRows and turns the
 * visible articles into sorted positions in the stored chain. The filter tests set a template and
 * MatchOptions, or toggle them through scripted dialogs. The search tests reuse the fixture with a
 * scripted editor and prompter and check hits, the view to select, and how the continue position
 * behaves when articles are removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/search/ArticleSearch.h"
#include "core/search/FilterCommands.h"
#include "core/search/FilterState.h"
#include "core/search/MaintenanceRules.h"
#include "core/support/Fakes.h"
#include "core/view/ViewRows.h"
#include "core/view/ViewState.h"

namespace kv {
namespace {

constexpr double kToday = 46000.0;
// The collection keeps Windows-1252 bytes, so ä and Ä are single bytes; folding case must leave
// them distinct, as the "mä" and "mÄ" cases expect.
const std::string kae = "\xe4"; // ä in Windows-1252
const std::string kAe = "\xc4"; // Ä

// Categories: 1 locomotives (uses "Last maintenance"), 2 accessories (uses it), 3 track (does not).
// Articles, by position in the stored chain:
//   0 cat 1 "mär"         1 piece  serviced 180 days ago (on the limit: not due)
//   1 cat 1 "Mäx"         wish     200 days ago
//   2 cat 2 "xMÄy"        3 pieces never
//   3 cat 2 "mÄ"          5 pieces 400 days ago
//   4 cat 3 "ma"          2 pieces 500 days ago, extra field 1 "dunkelrot"
//   5 cat 1 "Fleischmann" 4 pieces 181 days ago, kinematics, text "needs oil", bought on day 45000
struct FilterFixture : ::testing::Test {
    Collection c;
    FilterState filter;

    FilterFixture() {
        // Category 3 (index 2) has Wartung switched off, so article 4's service date is never
        // considered due.
        for (int32_t kind : {kKatArtLok, kKatArtZubehoer, kKatArtGleis}) {
            c.categories.emplace_back();
            c.categories.back().KatArt = kind;
        }
        c.categories[2].Wartung = false;
        Add(1, "m" + kae + "r", 1, kToday - 180);
        Add(1, "M" + kae + "x", 0, kToday - 200);
        Add(2, "xM" + kAe + "y", 3, kNoDate);
        Add(2, "m" + kAe, 5, kToday - 400);
        Add(3, "ma", 2, kToday - 500)->Zusatz[0] = "dunkelrot";
        ArticleHandle f = Add(1, "Fleischmann", 4, kToday - 181);
        f->Kinematik = true;
        f->EnsureText().Text = "needs oil\r\n";
        f->Kaufdatum = 45000;
    }
    // Every article gets purchase date 44000, so only article 5, changed to 45000, can match the
    // date-equality case.
    ArticleHandle Add(int32_t cat, const std::string& maker, int32_t pieces, double serviced) {
        ArticleHandle a = c.AppendArticle();
        a->Kategorie = cat;
        a->Firma = maker;
        a->Stueck = pieces;
        a->Wartung = serviced;
        a->Kaufdatum = 44000;
        return a;
    }
    // Positions are sorted, so the comparison depends only on which articles are shown, not on the
    // view's own sort order.
    std::vector<int> Rows() {
        std::unique_ptr<ViewFilter> vf = filter.MakeViewFilter(c.currentCategory);
        ViewRows r;
        r.Rebuild(c, ViewPredicate(c, kNoPseudoMask, vf.get()));
        const auto all = c.articles.InStoredOrder();
        std::vector<int> out;
        for (ArticleHandle a : r.Rows())
            out.push_back(static_cast<int>(std::find(all.begin(), all.end(), a) - all.begin()));
        std::sort(out.begin(), out.end());
        return out;
    }
};

// A filter template as the edit window returns it in filter mode with every box left empty.
TDatenFelder EmptyFilterTemplate() {
    // The neutral values come from the maintenance template at limit 0. Its Wartung is overwritten
    // with kFilterNoDate, since the maintenance template would otherwise keep a service-date limit
    // (kToday minus the days, as checked in the toggle test).
    TDatenFelder t = *MaintenanceTemplate(kToday, 0);
    t.Wartung = kFilterNoDate;
    return t;
}

// Each case starts from the empty template and default MatchOptions. The quantity coding follows
// from the expected rows: 0 selects wish models, -2 means "not 0" and -4 means "3 or more". In OR
// mode a neutral field never counts as a match, so with everything neutral no row is shown.
TEST_F(FilterFixture, FilterTable) {
    struct Case {
        const char* what;
        std::function<void(TDatenFelder&, MatchOptions&)> set;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"AND, all neutral: everything", [](TDatenFelder&, MatchOptions&) {}, {0, 1, 2, 3, 4, 5}},
        {"OR, all neutral: nothing", [](TDatenFelder&, MatchOptions& o) { o.allMustMatch = false; }, {}},
        {"mä ignoring case: the m folds, ä and Ä stay apart",
         [](TDatenFelder& t, MatchOptions&) { t.Firma = "m" + kae; },
         {0, 1}},
        {"mÄ ignoring case", [](TDatenFelder& t, MatchOptions&) { t.Firma = "m" + kAe; }, {2, 3}},
        {"mä with match case",
         [](TDatenFelder& t, MatchOptions& o) {
             t.Firma = "m" + kae;
             o.matchCase = true;
         },
         {0}},
        {"exact only, case folded",
         [](TDatenFelder& t, MatchOptions& o) {
             t.Firma = "M" + kAe;
             o.exactOnly = true;
         },
         {3}},
        {"exact only is no substring",
         [](TDatenFelder& t, MatchOptions& o) {
             t.Firma = "ma";
             o.exactOnly = true;
         },
         {4}},
        {"quantity 0: wish models", [](TDatenFelder& t, MatchOptions&) { t.Stueck = 0; }, {1}},
        {"quantity -2: not 0", [](TDatenFelder& t, MatchOptions&) { t.Stueck = -2; }, {0, 2, 3, 4, 5}},
        {"quantity -4: 3 or more", [](TDatenFelder& t, MatchOptions&) { t.Stueck = -4; }, {2, 3, 5}},
        {"note text ignoring case", [](TDatenFelder&, MatchOptions& o) { o.noteText = "OIL"; }, {5}},
        {"yes/no field not ignored",
         [](TDatenFelder& t, MatchOptions& o) {
             // Yes/no fields take part only when their ignore flag is cleared; setting Kinematik
             // alone would leave every row.
             t.Kinematik = true;
             o.ignore[static_cast<std::size_t>(YesNoField::Kinematik)] = false;
         },
         {5}},
        {"date compares for equality", [](TDatenFelder& t, MatchOptions&) { t.Kaufdatum = 45000; }, {5}},
        {"extra field", [](TDatenFelder& t, MatchOptions&) { t.Zusatz[0] = "ROT"; }, {4}},
        {"window inset, cardan shaft and gearing take no part",
         [](TDatenFelder& t, MatchOptions&) { t.Fenstereinsatz = t.Kardanwelle = t.Getriebe = "zz"; },
         {0, 1, 2, 3, 4, 5}},
        {"OR: maker contains ma, or 5 pieces",
         [](TDatenFelder& t, MatchOptions& o) {
             // OR mode picks article 3 for its 5 pieces, and articles 4 ("ma") and 5 (its maker
             // contains "ma" inside the word) for the maker.
             t.Firma = "ma";
             t.Stueck = 5;
             o.allMustMatch = false;
         },
         {3, 4, 5}},
        {"AND: both must match",
         [](TDatenFelder& t, MatchOptions&) {
             // AND mode needs both fields: article 5 contains "ma" but has 4 pieces, so only
             // article 4 (2 pieces) is left.
             t.Firma = "ma";
             t.Stueck = 2;
         },
         {4}},
    };
    for (const Case& k : cases) {
        TDatenFelder t = EmptyFilterTemplate();
        MatchOptions o;
        k.set(t, o);
        filter.SetFilter(t, o);
        EXPECT_EQ(Rows(), k.rows) << k.what;
    }
}

// The wish filter applies before the template. In OR mode "Mä" matches articles 0 and 1, but
// article 1 has quantity 0 and stays hidden.
TEST_F(FilterFixture, WishStateComesFirstInBothModes) {
    c.wishFilter = WishFilter::NoWishModels;
    TDatenFelder t = EmptyFilterTemplate();
    MatchOptions o;
    filter.SetFilter(t, o);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 2, 3, 4, 5}));
    t.Firma = "M" + kae;
    o.allMustMatch = false;
    filter.SetFilter(t, o);
    EXPECT_EQ(Rows(), (std::vector<int>{0})); // article 1 matches but is a wish model
}

TEST_F(FilterFixture, MaintenanceView) {
    // Worked through the articles: article 0 at exactly 180 days is not due, article 5 at 181 is
    // due, article 2 was never serviced, and article 4 at 500 days is left out by its category.
    filter.SetMaintenance(kToday, -180, false); // -180 acts like 180
    EXPECT_EQ(filter.Label(), "[to be serviced]");
    EXPECT_TRUE(filter.MaintenanceOn());
    EXPECT_FALSE(filter.FilterOn());
    // Due: more than 180 days back or never; category 3 does not use the field.
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 3, 5}));

    // With only vehicles on, the all-articles view drops category 2 (articles 2 and 3), leaving 1
    // and 5.
    filter.SetMaintenance(kToday, 180, true);
    EXPECT_EQ(Rows(), (std::vector<int>{1, 5})) << "only vehicles hides the accessories";
    c.currentCategory = 2;
    EXPECT_EQ(Rows(), (std::vector<int>{2, 3})) << "only vehicles narrows the all-articles view only";
}

// The edit window in search or filter mode, scripted.
struct ScriptedTemplateEditor : TemplateEditor {
    // next is what EnterTemplate returns, and an empty optional stands for a cancelled window.
    // modes records one entry per call, so the test can count how often the window was opened.
    std::optional<TemplateEntry> next;
    std::vector<TemplateMode> modes;
    std::optional<TemplateEntry> EnterTemplate(TemplateMode mode, const TDaten& start) override {
        modes.push_back(mode);
        // The window must be started from a blank article: category 0 and no note text.
        EXPECT_EQ(start.Kategorie, 0);
        EXPECT_FALSE(start.Text);
        return next;
    }
};
struct ScriptedMaintenanceDialog : MaintenanceDialog {
    std::optional<MaintenanceChoice> next;
    // An empty next makes Run report a cancelled dialog.
    std::optional<MaintenanceChoice> Run() override { return next; }
};

// Filter and maintenance behave as one button group: turning one on replaces the other, and a
// cancelled dialog leaves the current state as it is.
TEST_F(FilterFixture, FilterAndMaintenanceToggleAsOneButtonGroup) {
    ScriptedTemplateEditor editor;
    ScriptedMaintenanceDialog dialog;
    TemplateEntry e{EmptyFilterTemplate(), {}};
    e.values.Firma = "ma";
    editor.next = e;

    ToggleFilter(filter, editor);
    EXPECT_TRUE(filter.FilterOn());
    EXPECT_EQ(filter.Label(), "[filtered]");
    EXPECT_EQ(filter.Template()->Angelegt, kFilterNoDate);

    dialog.next.reset(); // cancelled: the filter stays
    ToggleMaintenance(filter, dialog, kToday);
    EXPECT_TRUE(filter.FilterOn());

    dialog.next = MaintenanceChoice{30, false};
    ToggleMaintenance(filter, dialog, kToday);
    EXPECT_TRUE(filter.MaintenanceOn());
    EXPECT_FALSE(filter.FilterOn());
    // Thirty days give a limit date of kToday - 30 in the template's Wartung.
    EXPECT_EQ(filter.Template()->Wartung, kToday - 30);

    editor.next.reset(); // filter on from the maintenance view, cancelled: nothing is left
    ToggleFilter(filter, editor);
    EXPECT_FALSE(filter.Active());
    EXPECT_EQ(filter.Label(), "");

    editor.next = e;
    ToggleFilter(filter, editor);
    ToggleFilter(filter, editor); // off again without asking
    EXPECT_FALSE(filter.Active());
    // The window was opened three times (the first filter, the cancelled one and the last
    // turn-on); the final turn-off did not ask.
    EXPECT_EQ(editor.modes.size(), 3u);
}

// MaintenanceDays drops a minus sign and trims blanks. It returns 0 for empty or partly
// non-numeric text, accepts the locale's thousands separator ("1.095" gives 1095) and caps
// overlong numbers at kMaxMaintenanceDays.
TEST(MaintenanceRules, DaysAndCalendarMoveTogether) {
    LocaleFormats loc; // thousands separator '.'
    struct Case {
        const char* text;
        int64_t days;
    };
    for (const Case& k :
         {Case{"180", 180}, Case{"-30", 30}, Case{" 12 ", 12}, Case{"", 0}, Case{"abc", 0}, Case{"12x", 0},
          Case{"1.095", 1095}, Case{"99999999999999999999", kMaxMaintenanceDays}})
        EXPECT_EQ(MaintenanceDays(k.text, loc), k.days) << k.text;
    // A negative count is treated as its absolute value, so -30 gives the same limit as 30.
    EXPECT_EQ(MaintenanceLimitDate(kToday, -30), kToday - 30);
    EXPECT_EQ(MaintenanceDaysText(kToday, kToday - 1095, loc), "1.095");
    EXPECT_EQ(MaintenanceDays(MaintenanceDaysText(kToday, kToday - 1095, loc), loc), 1095);
    // A service date after today shows as "0" days, never as a negative count.
    EXPECT_EQ(MaintenanceDaysText(kToday, kToday + 3, loc), "0");
}

// ---- search --------------------------------------------------------------------------------------

struct SearchFixture : FilterFixture {
    ArticleSearch search;
    test::ScriptedPrompter prompter;
    ScriptedTemplateEditor editor;

    // A search template as the edit window returns it in search mode: defaults, empty boxes 0.
    static TDatenFelder EmptySearchTemplate() {
        // In a search template, quantity 0 and category 0 are neutral and condition and dates are
        // set to their "ignore" values, unlike the filter template, where quantity 0 selects wish
        // models.
        TDatenFelder t;
        t.Kategorie = 0;
        t.Stueck = 0;
        t.Zustand = kZustandIgnorieren;
        t.Kaufdatum = t.Wartung = kNoDate;
        return t;
    }
    // Pos gives the stored-chain index of a hit, and -1 for a null handle, which is how the tables
    // write "not found".
    int Pos(ArticleHandle h) {
        const auto all = c.articles.InStoredOrder();
        return h ? static_cast<int>(std::find(all.begin(), all.end(), h) - all.begin()) : -1;
    }
};

// In the category 1 view with allCategories off, "M" matches articles 0, 1 and 5 in turn; articles
// 2 to 4 lie in other categories and are passed over.
TEST_F(SearchFixture, SearchAndContinueInACategoryView) {
    c.currentCategory = 1;
    TemplateEntry e{EmptySearchTemplate(), {}};
    e.values.Firma = "M";
    e.page.allCategories = false;
    editor.next = e;
    SearchOutcome o = NewSearch(search, editor, c, prompter);
    EXPECT_EQ(Pos(o.hit), 0);
    EXPECT_EQ(o.viewToSelect, 1);
    EXPECT_TRUE(search.CanContinue());
    EXPECT_EQ(Pos(ContinueSearch(search, c, prompter).hit), 1);
    EXPECT_EQ(Pos(ContinueSearch(search, c, prompter).hit), 5); // skips categories 2 and 3
    EXPECT_FALSE(search.CanContinue()) << "the hit was the last article of the chain";
    EXPECT_TRUE(prompter.shown.empty());
    // Continuing once more reports "Item not found" through the prompter and returns no hit.
    EXPECT_EQ(ContinueSearch(search, c, prompter).hit, nullptr);
    EXPECT_EQ(prompter.shown, std::vector<std::string>{"Item not found"});
}

TEST_F(SearchFixture, NotFoundCases) {
    struct Case {
        const char* what;
        int32_t view;
        bool allCategories;
        std::function<void(TDatenFelder&)> set;
        int hit;
    };
    // Each case sets the view and the allCategories choice. A hit of -1 means the prompter must
    // show "Item not found" and continuing must be off afterwards.
    const Case cases[] = {
        {"all-articles view without all categories", kAllCategories, false,
         [](TDatenFelder& t) { t.Firma = "m"; }, -1},
        {"all-articles view with all categories", kAllCategories, true,
         [](TDatenFelder& t) { t.Firma = "xm"; }, 2},
        {"quantity 0 is neutral in a search", kAllCategories, true, [](TDatenFelder& t) { t.Firma = "ma"; },
         4},
        {"quantity 3", kAllCategories, true, [](TDatenFelder& t) { t.Stueck = 3; }, 2},
        {"no such maker", 1, true, [](TDatenFelder& t) { t.Firma = "Zz"; }, -1},
        {"created and changed dates never take part", 2, false,
         [](TDatenFelder& t) { t.Angelegt = t.Geaendert = 1; }, 2},
    };
    for (const Case& k : cases) {
        prompter.shown.clear();
        c.currentCategory = k.view;
        TemplateEntry e{EmptySearchTemplate(), {}};
        k.set(e.values);
        e.page.allCategories = k.allCategories;
        editor.next = e;
        SearchOutcome o = NewSearch(search, editor, c, prompter);
        EXPECT_EQ(Pos(o.hit), k.hit) << k.what;
        EXPECT_EQ(prompter.Saw("Item not found"), k.hit < 0) << k.what;
        if (k.hit < 0) {
            EXPECT_FALSE(search.CanContinue()) << k.what;
        }
    }
    // A cancelled search window gives an outcome that is not confirmed.
    editor.next.reset();
    EXPECT_FALSE(NewSearch(search, editor, c, prompter).confirmed);
}

TEST_F(SearchFixture, AHitInAnotherCategoryBecomesTheView) {
    c.articles.InStoredOrder()[4]->Kategorie = 9; // a number the file kept beyond the three categories
    const struct {
        const char* maker;
        int hit;
        int32_t view;
    } cases[] = {{"xm", 2, 2}, {"ma", 4, kAllCategories}}; // no view code that names no category
    // "xm" hits article 2 and selects its category 2 view. "ma" hits article 4, now in category 9,
    // which has no view, so the all-articles view is selected.
    for (const auto& k : cases) {
        c.currentCategory = 1;
        TemplateEntry e{EmptySearchTemplate(), {}};
        e.values.Firma = k.maker;
        editor.next = e;
        const SearchOutcome o = NewSearch(search, editor, c, prompter);
        EXPECT_EQ(Pos(o.hit), k.hit) << k.maker;
        EXPECT_EQ(o.viewToSelect, k.view) << k.maker;
    }
}

// A search for "m" from the head finds the first article; the article where it would go on.
ArticleHandle SearchFirstM(SearchFixture& f) {
    // After the hit at article 0, ContinuePosition names the next article to look at, article 1,
    // which the caller gets back as a handle.
    TemplateEntry e{SearchFixture::EmptySearchTemplate(), {}};
    e.values.Firma = "m";
    f.search.SetTemplate(e.values, e.page, kAllCategories);
    EXPECT_EQ(f.Pos(f.search.Search(f.c)), 0);
    return f.c.articles.FindLinked(f.search.ContinuePosition());
}

TEST_F(SearchFixture, RemovingTheContinuePositionMovesItOn) {
    ArticleHandle gone = SearchFirstM(*this);
    ASSERT_NE(gone, nullptr);
    // ArticleRemoved has to come before Destroy so the search can move its position on. The next
    // continue then skips the removed article 1 and finds article 2 ("xMÄy").
    search.ArticleRemoved(gone);
    c.articles.Destroy(gone);
    EXPECT_EQ(search.Continue(c)->Firma, "xM" + kAe + "y");
}

// The position is kept by id: an article that left without notice (an undo of its paste), even
// with another made in its memory, ends the continue instead of walking from a stranger.
TEST_F(SearchFixture, AContinuePositionThatLeftWithoutNoticeEndsTheSearch) {
    ArticleHandle gone = SearchFirstM(*this);
    ASSERT_NE(gone, nullptr);
    // The article is destroyed without telling the search, and a new one is put at the head of the
    // chain. Since the position is kept by id, Continue returns nothing and continuing is switched
    // off.
    c.articles.Destroy(gone);
    ArticleHandle stranger = c.articles.Create();
    c.articles.PutFirst(stranger);
    EXPECT_EQ(search.Continue(c), nullptr);
    EXPECT_FALSE(search.CanContinue());
}

} // namespace
} // namespace kv
