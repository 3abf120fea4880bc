#pragma once
// Dates of a text file being imported. Every date column is read whole before anything is stored:
// a file that writes day and month the other way round than the short date format in force is
// noticed and its order asked for, instead of being stored with day and month swapped wherever
// both are 12 or less. Dates written year first ("2016-05-08") read the same in every import.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/ImportDialogs.h"
#include "core/text/DatePatterns.h"

namespace kv {

// The values that mean "no date": empty, "?", "-" and "00.00.0000".
bool IsNoDateText(std::string_view value);

// Reads one date value written in `order`. A value whose first number has four digits is read as
// year, month, day whatever the order, also with a time of day ("2016-05-08T10:30:00").
std::optional<double> ReadTextDate(std::string_view value, DateOrder order);

// How `value` reads in `order`, written in `format` (the short date format in force); empty when it
// is no date in that order. Shown beside the question, so the user sees what each answer stores.
std::string DateReadingText(std::string_view value, DateOrder order, std::string_view format);

// How the dates of a question read instead of in `expectedFormat`: "with day and month the other
// way round", or, for a year-first format, "with the day or the month first".
std::string_view OtherOrderText(std::string_view expectedFormat);

// Collects the values of the date columns and tells whether their order needs a question.
class DateOrderCheck {
public:
    // `expectedFormat`: the short date format in force; a format without a numeric order counts as
    // year first.
    explicit DateOrderCheck(std::string expectedFormat);

    DateOrder Expected() const { return expected_; }
    // One value of the date column at position `column` of the file, whose header is `name`.
    void Add(std::size_t column, std::string_view name, std::string_view value);
    // The question for the leftmost column holding a value that does not read in the expected
    // order but does read with day and month the other way round (with a year-first format: as
    // day/month/year or month/day/year); nothing when the expected order holds for every column.
    std::optional<DateOrderQuestion> Question() const;

private:
    struct Column {
        std::size_t position = 0;
        std::string name;
        std::vector<std::string> telling; // values that read only in another order (two at most)
        std::string ambiguous;            // a value that reads both ways
    };
    std::string expectedFormat_;
    DateOrder expected_;
    std::vector<Column> columns_;
};

} // namespace kv
