#pragma once
// Failures of the lookup lists, the address book and their file. The messages are the ones the
// user sees (Windows-1252 bytes).
#include <stdexcept>
#include <string>

namespace kv {

inline constexpr const char* kMsgListIndex = "Listenindex \xFC"
                                             "berschreitet das Maximum (%d)";
inline constexpr const char* kMsgRecordNotFound = "Datensatz nicht gefunden";
inline constexpr const char* kMsgNoSubsidiaryFile = "Error while reading: No subsidiary database file";
inline constexpr const char* kMsgInvalidEmail = "Keine g\xFC"
                                                "ltige Emailadresse!";
inline constexpr const char* kMsgNoWebsite = "Keine Webseite vorhanden!";
inline constexpr const char* kMsgNoEmail = "Keine Emailadresse vorhanden!";
inline constexpr const char* kMsgSubsidiaryReadError =
    "Error while reading subsidiary database. Creating an empty one.";
inline constexpr const char* kMsgSubsidiaryWriteError =
    "Error while writing subsidiary database file. Please check your write permission and the free disk "
    "space.";

// "Listenindex überschreitet das Maximum (<index>)".
std::string ListIndexMessage(int index);

// A lookup list: index out of range, entry not found.
class EHilfsDBListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The set of lookup lists: index out of range, wrong signature.
class EHilfsDBListsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One address: invalid e-mail, nothing to open.
class EAddressException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An address list: index out of range, address not found.
class EAddressListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The set of address lists: index out of range, wrong signature.
class EAddressListsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The subsidiary database file could not be written; the previous file is untouched.
class ESubsidiaryWriteError : public std::runtime_error {
public:
    explicit ESubsidiaryWriteError(const std::string& detail = {})
        : std::runtime_error(kMsgSubsidiaryWriteError), detail_(detail) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

} // namespace kv
