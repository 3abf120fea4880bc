#pragma once
// Changing values inside a recorded companion changeset: a history step keeps the companion's
// changes as an SQLite changeset, and some of its values name files (the pictures' files) that a
// move of the picture folder must rewrite, as it rewrites the record's picture names.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// `changeset` is one the companion recorded (Companion::TakeChanges), never bytes from elsewhere:
// SQLite does not guard its reader against every malformed changeset.
// The changeset with every text value of column `column` (0-based) of table `table` passed through
// `rewrite`, in the old and the new values of every change: its result replaces the value,
// nothing keeps it. Every other byte stays as it was; a changeset with nothing replaced comes back
// unchanged. Throws ECompanionError for a changeset SQLite cannot read.
std::string RewriteChangesetText(const std::string& changeset, std::string_view table, int column,
                                 const std::function<std::optional<std::string>(std::string_view)>& rewrite);

} // namespace kv
