/*
 * Checks that the edit window's caption and help context follow the edit mode, the cut flag and
 * the category name. It also checks that the template's extra captions use a category caption only
 * where every category agrees.
 */
#include <gtest/gtest.h>

#include "core/article/EditWindowSetup.h"

namespace kv {
namespace {

TEST(EditWindowSetup, CaptionsAndHelpContexts) {
    const struct {
        EditMode mode;
        bool cut;
        const char* caption;
        int help;
    } cases[] = {
        {EditMode::New, false, "New article - Loks", 1000},
        {EditMode::Change, false, "Change article - Loks", 1002},
        {EditMode::Confirm, false, "Delete article - Loks", 1002},
        {EditMode::Confirm, true, "Cut and copy of an article - Loks", 1002},
        {EditMode::Search, false, "Search article", 1003},
        {EditMode::Filter, false, "Define filter", 1004},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditWindowCaption(c.mode, c.cut, "Loks"), c.caption);
        EXPECT_EQ(EditWindowHelpContext(c.mode), c.help);
    }
}

TEST(EditWindowSetup, TemplateExtraCaptionsFollowTheAgreementOfTheCategories) {
    Collection c;
    c.categories.resize(2);
    c.categories[0].ZusatzB[0] = "Heizer";
    c.categories[1].ZusatzB[0] = "Heizer ";
    c.categories[0].ZusatzB[1] = "A";
    c.categories[1].ZusatzB[1] = "B";
    c.categories[0].ZusatzB[2] = "  ";
    c.categories[1].ZusatzB[2] = "";
    // Trace: the first pair counts as agreeing despite the trailing space, giving "Heizer:". A and
    // B differ and the third pair is blank, so both fall back to "Extra n:", with n the index plus
    // 1, as index 10 of an empty collection shows.
    c.RecomputeExtraCaptions();
    auto captions = TemplateExtraCaptions(c);
    EXPECT_EQ(captions[0], "Heizer:");
    EXPECT_EQ(captions[1], "Extra 2:");
    EXPECT_EQ(captions[2], "Extra 3:");
    EXPECT_EQ(TemplateExtraCaptions(Collection())[10], "Extra 11:");
}

} // namespace
} // namespace kv
