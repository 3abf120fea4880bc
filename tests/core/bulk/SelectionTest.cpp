// The grid's selection of several articles: click, Ctrl+click, Shift extension, select all, the
// sums of the status bar, and keeping the selection across a rebuild of the rows.
#include <gtest/gtest.h>

#include <vector>

#include "core/bulk/Selection.h"
#include "core/view/StatusTexts.h"
#include "core/view/ViewRows.h"
#include "core/view/ViewState.h"

namespace kv {
namespace {

struct Rows {
    Collection c;
    std::vector<ArticleHandle> a;
    ViewRows rows;

    explicit Rows(int n) {
        c.categories.resize(2);
        for (int i = 0; i < n; ++i) {
            ArticleHandle h = c.AppendArticle();
            h->Kategorie = 1 + i % 2;
            h->Stueck = i + 1;
            h->Preis = 10.0 * (i + 1);
            h->Kaufpreis = 5;
            a.push_back(h);
        }
        c.currentCategory = kAllCategories;
        rows.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
    }
};

TEST(Selection, ClickToggleAndShiftExtendKeepRowOrderAndFocus) {
    Rows f(6);
    ArticleSelection s;
    s.Attach(f.rows);
    EXPECT_EQ(s.FocusedArticle(), nullptr);
    EXPECT_EQ(s.Count(), 0);

    s.SelectOnly(4);
    s.ExtendTo(2); // Shift+click above the anchor
    EXPECT_EQ(s.SelectedRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(s.FocusedArticle(), f.a[2]);
    s.ExtendTo(5); // the range follows the anchor, the rows above are let go
    EXPECT_EQ(s.SelectedRows(), (std::vector<int>{4, 5}));

    s.Toggle(0); // Ctrl+click adds and anchors
    s.Toggle(5); // and takes away
    EXPECT_EQ(s.SelectedArticles(), (std::vector<ArticleView>{f.a[0], f.a[4]}));
    EXPECT_EQ(s.Focus(), 5); // the focus stays on a row even when it was just let go
    s.ExtendTo(2);
    EXPECT_EQ(s.SelectedRows(), (std::vector<int>{2, 3, 4, 5}));
    // The detail view steps through the selected rows only; the export asks by article.
    s.Toggle(3);
    EXPECT_EQ(s.NextSelected(2, true), 4);
    EXPECT_EQ(s.NextSelected(4, false), 2);
    EXPECT_EQ(s.NextSelected(5, true), -1);
    EXPECT_EQ(s.NextSelected(-1, true), 2);
    const auto member = s.Membership();
    EXPECT_TRUE(member(*f.a[4]));
    EXPECT_FALSE(member(*f.a[3]));
    s.Toggle(3);

    // Rows outside the list change nothing.
    for (int bad : {-1, 6, 1000}) {
        s.Toggle(bad);
        s.ExtendTo(bad);
        EXPECT_FALSE(s.IsSelected(bad));
    }
    EXPECT_EQ(s.Count(), 4);
    s.SelectOnly(99);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Focus(), -1);
}

TEST(Selection, SelectAllSumsAsTheStatusBarAndManyRowsOrTheView) {
    Rows f(5);
    ArticleSelection s;
    s.Attach(f.rows);
    s.SelectOnly(1);
    // One row: a command for many articles works on the whole view; the status bar shows the view.
    EXPECT_EQ(s.SelectionOrView(), std::vector<ArticleView>(f.rows.Rows().begin(), f.rows.Rows().end()));
    MoneyFormat money(LocaleFormats{}, "EUR");
    EXPECT_FALSE(SelectionStatusTexts(s, kStatusPieces, kStatusCatalogue, money, LocaleFormats{}));

    s.SelectAll();
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.Focus(), 1);
    const ViewSums all = s.Sums(), view = f.rows.Sums();
    EXPECT_EQ(all.positions, view.positions);
    EXPECT_EQ(all.pieces, view.pieces);
    EXPECT_DOUBLE_EQ(all.catalogue, view.catalogue);

    s.Assign(std::vector<int>{0, 3, 3, 17}, 3); // a repeated row and one off the list
    const ViewSums two = s.Sums();
    EXPECT_EQ(two.positions, 2);
    EXPECT_EQ(two.pieces, 1 + 4);
    EXPECT_DOUBLE_EQ(two.catalogue, 1 * 10.0 + 4 * 40.0);
    EXPECT_DOUBLE_EQ(two.purchase, 5 * 5.0);
    EXPECT_EQ(s.SelectionOrView(), (std::vector<ArticleView>{f.a[0], f.a[3]}));
    auto texts = SelectionStatusTexts(s, kStatusPositions, kStatusPurchase, money, LocaleFormats{});
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->count, CountStatusText(two, kStatusPositions, LocaleFormats{}));
    EXPECT_EQ(texts->money, PriceStatusText(two, kStatusPurchase, money, LocaleFormats{}));
}

TEST(Selection, RebaseKeepsTheArticlesStillShownAndTheFocus) {
    Rows f(6);
    ArticleSelection s;
    s.Attach(f.rows);
    s.Assign(std::vector<int>{1, 2, 4}, 2);
    // The view goes to category 1: rows a0, a2, a4. a1 is no longer shown.
    f.c.currentCategory = 1;
    f.rows.Rebuild(f.c, ViewPredicate(f.c, kNoPseudoMask));
    s.Rebase(f.rows);
    EXPECT_EQ(s.SelectedArticles(), (std::vector<ArticleView>{f.a[2], f.a[4]}));
    EXPECT_EQ(s.FocusedArticle(), f.a[2]);

    // The focused article goes away: the nearest selected row takes the focus.
    f.c.currentCategory = kAllCategories;
    f.rows.Rebuild(f.c, ViewPredicate(f.c, kNoPseudoMask));
    s.Rebase(f.rows);
    EXPECT_EQ(s.SelectedRows(), (std::vector<int>{2, 4}));
    f.a[2]->Kategorie = 2;
    f.c.currentCategory = 1;
    f.rows.Rebuild(f.c, ViewPredicate(f.c, kNoPseudoMask));
    s.Rebase(f.rows);
    EXPECT_EQ(s.FocusedArticle(), f.a[4]);

    // Nothing selected is left: no focus.
    f.c.currentCategory = 2;
    f.rows.Rebuild(f.c, ViewPredicate(f.c, kNoPseudoMask));
    f.rows.Keep({f.a[1]});
    s.Rebase(f.rows);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.FocusedArticle(), nullptr);
}

} // namespace
} // namespace kv
