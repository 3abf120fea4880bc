#pragma once
// `kvrolvenda-cli subsidiary ...`: the subsidiary database file (lookup lists and address book).

namespace kv {

// argv[1] is "subsidiary". Returns the process exit code: 0 success, 1 the file could not be
// written, 2 usage, 3 the file cannot be read.
int RunSubsidiary(int argc, char** argv);

} // namespace kv
