#pragma once
// The two questions of the text import: which element an unknown column is, and which category an
// article with an unknown category goes to. The windows answer them in the program; scripts and
// tests answer them without a window.
#include <string>
#include <vector>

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

class ImportDialogs {
public:
    virtual ~ImportDialogs() = default;
    // The element (position in the element list) an unknown column stands for; -1 when none was
    // chosen, which adds the column to the text. `firstValues` are the column's first values.
    virtual int ChooseElement(const std::string& columnName, const std::vector<std::string>& firstValues) = 0;
    virtual CategoryAnswer ChooseCategory(const CategoryQuestion& question) = 0;
};

// Answers without asking: unknown columns go to the text, unknown categories to one category
// "Without category".
class UnattendedImportDialogs : public ImportDialogs {
public:
    int ChooseElement(const std::string&, const std::vector<std::string>&) override { return -1; }
    CategoryAnswer ChooseCategory(const CategoryQuestion&) override { return {-1, true}; }
};

} // namespace kv
