#pragma once
// Failures of reading and writing collection files. The messages are the ones the user sees.
#include <stdexcept>
#include <string>

namespace kv {

inline constexpr const char* kMsgUnknownSignature =
    "This file is no KV Rolvenda file or was saved by a newer version!";
inline constexpr const char* kMsgWrongPassword = "The file is protected by a password. You've typed in a "
                                                 "wrong or no password, please try again. Please note "
                                                 "the case-sensitivity of the password!";
inline constexpr const char* kMsgSaveError =
    "An error occurred while saving. Possibly the disk is full. Please free some space and save again.";
inline constexpr const char* kMsgStreamRead = "Stream read error";
inline constexpr const char* kMsgCategoriesRepaired =
    "%d items without category found. Those items were put into the first category; please check them and "
    "edit them if required. This can happen when the computer crashed while the file was being written. "
    "There is no need to worry unless it happens again and again. ";

// The file is no collection file (or a companion text file has a foreign signature), or an
// old-format text file does not match its data file.
class EFileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The password typed on opening was wrong, missing or the dialog was left otherwise.
class EWrongPassword : public std::runtime_error {
public:
    EWrongPassword() : std::runtime_error(kMsgWrongPassword) {}
};

// The file ended early or holds a length that cannot be right, or it cannot be opened.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The collection could not be written; the previous file is untouched. A full disk gives the
// save error above; any other failure says what happened and names the file (`detail`, which the
// full disk gets too).
class EWriteError : public std::runtime_error {
public:
    explicit EWriteError(const std::string& detail = {}, bool diskFull = true)
        : std::runtime_error(diskFull ? std::string(kMsgSaveError) : detail), detail_(detail) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

std::string CategoriesRepairedMessage(int count);

} // namespace kv
