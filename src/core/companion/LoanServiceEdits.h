#pragma once
// What the edit window's page "Loans and service" changed of one article: service entries added
// and removed, loans removed from its history, its own service rules. The window collects them;
// the command that changes the article applies them in its own step, with the record.
#include <cstdint>
#include <string>
#include <vector>

#include "core/companion/ServiceLog.h"

namespace kv {

struct LoanServiceEdits {
    std::vector<ServiceEntry> addedEntries; // ids not used
    std::vector<int64_t> removedEntries;
    std::vector<int64_t> removedLoans;
    // The article's rules as they are to be, by kind (a kind without limits loses its rule); only
    // when the rules were edited.
    bool rulesEdited = false;
    std::vector<ServiceRule> rules;
    bool Empty() const {
        return addedEntries.empty() && removedEntries.empty() && removedLoans.empty() && !rulesEdited;
    }
};

// Applies the edits to the collection a command changes (inside its step; `a` must be watched by
// it already): the rows name the article by `key`. The record's last-maintenance date follows the
// log. Returns true when a row or the date changed. Throws EServiceError for an entry or a rule
// that cannot be (nothing is half done: the command's step rolls back).
bool ApplyLoanServiceEdits(Collection& c, TDaten& a, const std::string& key, const LoanServiceEdits& edits);

} // namespace kv
