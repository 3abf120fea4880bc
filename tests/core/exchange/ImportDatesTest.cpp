// Dates of an imported text file: every date column is read whole first, and an order that does
// not fit the date format in force is asked for instead of stored with day and month swapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "core/exchange/ImportDates.h"
#include "core/exchange/TextImport.h"
#include "core/text/DateTime.h"

namespace kv {
namespace {

// Test double for the import dialogs: each date-order question is recorded in asked and gets the
// same scripted answer, while the other questions are handled by UnattendedImportDialogs.
class OrderDialogs : public UnattendedImportDialogs {
public:
    // Returned for every date-order question; std::nullopt stands for a dialog left without an
    // answer, and then the import keeps nothing.
    std::optional<DateOrder> answer;
    // Each question in the order asked; the cases expect at most one per file, because the order
    // chosen for one column is applied to the whole file.
    std::vector<DateOrderQuestion> asked;
    std::optional<DateOrder> ChooseDateOrder(const DateOrderQuestion& q) override {
        asked.push_back(q);
        return answer;
    }
};

// One data line's two date cells, written into the file verbatim; "?" and "" are cells that hold
// no date.
struct Row {
    const char* purchase;
    const char* maintenance;
};

struct Case {
    const char* name;
    const char* format;                // the short date format in force
    std::vector<Row> rows;             // the file's two date columns
    std::optional<DateOrder> answer;   // to the question, when one comes
    const char* askedColumn;           // nullptr: no question
    std::vector<std::string> examples; // shown with the question
    std::vector<std::string> stored; // per row: purchase, maintenance ("" = no date); empty: nothing imported
    // Expected ImportResult::datesFailed: set when a cell could not be read as a date and was left
    // without one.
    bool datesFailed;
};

// Turns a stored date into the form used in Case::stored: kNoDate becomes "", and EncodeDate(2016,
// 8, 5) becomes "2016-08-05".
std::string Iso(double d) {
    return d == kNoDate ? std::string() : FormatDate(d, kIsoDatePattern);
}

TEST(ImportDates, ColumnsAreReadWholeAndAnOrderThatDoesNotFitIsAsked) {
    constexpr auto DMY = DateOrder::DayMonthYear;
    constexpr auto MDY = DateOrder::MonthDayYear;
    // Worked case: in "dd.mm.yyyy", "11/29/2017" has no month 29, so Purch. date is asked with
    // that value shown first. Answered MonthDayYear, "05/08/2016" reads as 8 May 2016. Answered
    // DayMonthYear, it reads as 5 August, and "11/29/2017" is left without a date, which sets
    // datesFailed.
    const std::vector<Case> cases = {
        {"all ambiguous: read in the format in force",
         "dd.mm.yyyy",
         {{"05/08/2016", "03/04/2017"}, {"?", "12/01/2015"}},
         std::nullopt,
         nullptr,
         {},
         {"2016-08-05", "2017-04-03", "", "2015-01-12"},
         false},
        {"month first in a day-first program: asked, month first chosen",
         "dd.mm.yyyy",
         {{"05/08/2016", ""}, {"11/29/2017", ""}},
         MDY,
         "Purch. date",
         {"11/29/2017", "05/08/2016"},
         {"2016-05-08", "", "2017-11-29", ""},
         false},
        {"the same, day first chosen: what does not read is not set",
         "dd.mm.yyyy",
         {{"05/08/2016", ""}, {"11/29/2017", ""}},
         DMY,
         "Purch. date",
         {"11/29/2017", "05/08/2016"},
         {"2016-08-05", "", "", ""},
         true},
        {"the same, not answered: nothing is imported",
         "dd.mm.yyyy",
         {{"05/08/2016", ""}, {"11/29/2017", ""}},
         std::nullopt,
         "Purch. date",
         {"11/29/2017", "05/08/2016"},
         {},
         false},
        {"the order is the file's: a telling value in one column settles the other",
         "dd.mm.yyyy",
         {{"05/08/2016", "01/02/2003"}, {"03/04/2005", "12/31/2019"}},
         MDY,
         "Last maintenance",
         {"12/31/2019", "01/02/2003"},
         {"2016-05-08", "2003-01-02", "2005-03-04", "2019-12-31"},
         false},
        {"ISO dates read in every program, with or without a time",
         "mm/dd/yyyy",
         {{"2016-05-08", "2017-11-29T10:30:00"}, {"2016/12/01", "?"}},
         std::nullopt,
         nullptr,
         {},
         {"2016-05-08", "2017-11-29", "2016-12-01", ""},
         false},
        {"day first in a month-first program",
         "mm/dd/yyyy",
         {{"29.11.2017", "05.08.2016"}, {"01.02.2003", "?"}},
         DMY,
         "Purch. date",
         {"29.11.2017", "01.02.2003"},
         {"2017-11-29", "2016-08-05", "2003-02-01", ""},
         false},
        {"an ISO program asks for any date written day or month first",
         "yyyy-mm-dd",
         {{"05/08/2016", "2016-05-08"}},
         MDY,
         "Purch. date",
         {"05/08/2016"},
         {"2016-05-08", "2016-05-08"},
         false},
        {"garbage is not set and told, nothing asked",
         "dd.mm.yyyy",
         {{"31.02.2001", "abc"}, {"05.08.2016", "00.00.0000"}},
         std::nullopt,
         nullptr,
         {},
         {"", "", "2016-08-05", ""},
         true},
        {"garbage beside a telling value: still asked",
         "dd.mm.yyyy",
         {{"31.02.2001", "13/13/2013"}, {"12/25/2016", ""}},
         MDY,
         "Purch. date",
         {"12/25/2016"},
         {"", "", "2016-12-25", ""},
         true},
    };
    // Each case builds a tab-separated file whose Mf. column holds the row index, so rows can be
    // matched after the import whatever order the list keeps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = "Mf.\tPurch. date\tLast maintenance\tCategory\r\n";
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            file += std::to_string(i) + "\t" + c.rows[i].purchase + "\t" + c.rows[i].maintenance +
                    "\tCoaches\r\n";
        Collection coll;
        // A category named like the file's Category cells, so no category question comes between
        // the date questions counted below.
        coll.categories.emplace_back().Name = "Coaches";
        OrderDialogs dialogs;
        dialogs.answer = c.answer;
        ImportSettings s;
        s.shortDateFormat = c.format;
        const ImportResult r = ImportArticles(coll, file, dialogs, s);

        if (c.askedColumn) {
            ASSERT_EQ(dialogs.asked.size(), 1u);
            EXPECT_EQ(dialogs.asked[0].column, c.askedColumn);
            EXPECT_EQ(dialogs.asked[0].expectedFormat, c.format);
            EXPECT_EQ(dialogs.asked[0].examples, c.examples);
        } else {
            EXPECT_TRUE(dialogs.asked.empty());
        }
        // An empty stored list marks the unanswered question: no article reaches the collection,
        // and unsettledDates names the column that was asked.
        if (c.stored.empty()) {
            EXPECT_EQ(coll.ArticleCount(), 0u);
            EXPECT_EQ(r.articles, 0u);
            ASSERT_TRUE(r.unsettledDates);
            EXPECT_EQ(r.unsettledDates->column, c.askedColumn);
            continue;
        }
        EXPECT_FALSE(r.unsettledDates);
        std::vector<const TDaten*> rows;
        for (ArticleHandle a = coll.articles.First(); a; a = a->Naechster) rows.push_back(&*a);
        // The article list is not in file order, so rows are put back in order by their Mf. value;
        // string order equals row order only while there are fewer than ten rows.
        std::sort(rows.begin(), rows.end(),
                  [](const TDaten* x, const TDaten* y) { return x->Firma < y->Firma; });
        std::vector<std::string> stored;
        for (const TDaten* a : rows) {
            stored.push_back(Iso(a->Kaufdatum));
            stored.push_back(Iso(a->Wartung));
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(r.datesFailed, c.datesFailed);
    }
}

TEST(ImportDates, TheQuestionShowsWhatEachAnswerStores) {
    // The preview of an answer is the value as it would be stored, in the format in force, or ""
    // when it does not read in that order: read day first, "11/29/2017" has month 29.
    EXPECT_EQ(DateReadingText("11/29/2017", DateOrder::MonthDayYear, "dd.mm.yyyy"), "29.11.2017");
    EXPECT_EQ(DateReadingText("11/29/2017", DateOrder::DayMonthYear, "dd.mm.yyyy"), "");
    EXPECT_EQ(DateReadingText("05/08/2016", DateOrder::DayMonthYear, "yyyy-mm-dd"), "2016-08-05");
}

} // namespace
} // namespace kv
