#pragma once
// The questions of the text import: which element an unknown column is, which order the file
// writes its dates in, and which category an article with an unknown category goes to. The windows
// answer them in the program; scripts and tests answer them without a window.
#include <optional>
#include <string>
#include <vector>

#include "core/text/DatePatterns.h"

namespace kv {

struct CategoryQuestion {
    std::string unknownName; // may be empty: the line named no category
    std::string railway;     // the article's `Bahngesell`
    std::string description; // the article's `Beschreibung`
    // The categories to choose from, by position; an entry may carry a name an earlier answer
    // gave it for this import.
    const std::vector<std::string>* names = nullptr;
};

struct CategoryAnswer {
    int index = -1;                // position in `names`; -1: none chosen
    bool ignoreCategories = false; // "put everything into one category"
};

// A date column whose values do not all read in the short date format in force, but read with
// day and month the other way round: the file's order must be settled before anything is stored.
struct DateOrderQuestion {
    std::string column;                // the column's name in the file's header
    std::string expectedFormat;        // the short date format in force
    std::vector<std::string> examples; // one or two values of the column, the first a telling one
    char separator = '/';              // between the parts of the examples
};

class ImportDialogs {
public:
    virtual ~ImportDialogs() = default;
    // The element (position in the element list) an unknown column stands for; -1 when none was
    // chosen, which adds the column to the text. `firstValues` are the column's first values.
    virtual int ChooseElement(const std::string& columnName, const std::vector<std::string>& firstValues) = 0;
    virtual CategoryAnswer ChooseCategory(const CategoryQuestion& question) = 0;
    // Day before month or month before day, for every date column of the file; nothing when the
    // user would rather not import the file.
    virtual std::optional<DateOrder> ChooseDateOrder(const DateOrderQuestion& question) = 0;
};

// Answers without asking: unknown columns go to the text, unknown categories to one category
// "Without category"; an unsettled date order is never guessed, so such a file is not imported.
class UnattendedImportDialogs : public ImportDialogs {
public:
    int ChooseElement(const std::string&, const std::vector<std::string>&) override { return -1; }
    CategoryAnswer ChooseCategory(const CategoryQuestion&) override { return {-1, true}; }
    std::optional<DateOrder> ChooseDateOrder(const DateOrderQuestion&) override { return std::nullopt; }
};

} // namespace kv
